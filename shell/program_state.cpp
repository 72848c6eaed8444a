#include "shell/program_state.h"

#include "core/database_file.h"
#include "core/record_store.h"
#include "core/search.h"
#include "core/sort_engine.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/file_names.h"
#include "dialogs/font_dialog.h"
#include "dialogs/record_dialogs.h"
#include "dialogs/search_dialogs.h"
#include "listview/list_view.h"
#include "print/print_job.h"
#include "print/printer_setup.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/message_box.h"
#include "shell/settings.h"
#include "shell/status_bar.h"

#include <cstring>

template <class T>
static void Clear(T& variable) {
  std::memset(&variable, 0, sizeof variable);
}

// The dialogs' own file-local variables are not here: each dialog sets them when it opens.
// MessageHook is not either: whoever sets it takes it away again.
void ResetProgramState() {
  // The record store and its file.
  Clear(RecordTable);
  Clear(BlockTable);
  RecordCount = 0;
  BlockCount = 0;
  for (int i = 0; i < MASK_COUNT; i++) ViewMask[i] = SearchMask[i] = 1;
  for (int i = 0; i < MASK_COUNT; i++) PrintMask[i] = i < 6;
  Clear(CurrentFile);
  Clear(CurrentDir);
  Modified = 0;
  DbFileHandle = HFILE_ERROR;
  Clear(DbOfStruct);
  DbFileSize = 0;
  SortSpec = SortSpecType{{{0, 0}, {SORT_NONE, 0}, {SORT_NONE, 0}}, 0};
  Clear(SearchString);
  CaseSensitive = 0;
  DialogStart = 0;
  GotoRecord = 0;

  // The main window, its menu and the status bar.
  Instance = 0;
  MainWindow = ListWindow = 0;
  MainMenu = 0;
  AccelTable = 0;
  WaitCursor = 0;
  HintId = 0;
  StatusStrip = SeparatorBitmap = 0;
  PanelEdge = 0;
  AllFieldsChecked = TRUE;
  ShowIndex = 0;
  ShowStatusBar = 0;
  ConfirmDelete = 1;
  ConfirmSettings = 0;
  Clear(MessageText);

  // The list and its font.
  TopIndex = MaxTopIndex = LeftColumn = MaxLeftColumn = 0;
  HighlightRow = 1;
  PageRows = ClientWidth = ClientHeight = LineHeight = CharWidth = 0;
  FoundRecord = -1;
  Dragging = DoubleClickMark = 0;
  AutoScrollPending = 0;
  ListRect = RECT{0, 0, 0, 0};
  Clear(FaceTable);
  Clear(SizeTable);
  FaceIndex = SizeIndex = 0;
  FontBold = FontItalic = FontUnderline = 0;

  // The dialogs' lasting choices.
  Clear(LastAdded);
  Clear(WorkFaceTable);
  Clear(WorkSizeTable);
  WorkFaceIndex = ListedFace = WorkSizeIndex = 0;
  WorkBold = WorkItalic = WorkUnderline = 0;
  lstrcpy(FilePattern, "*.SFD");
  lstrcpy(DefaultExt, ".SFD");
  Clear(WorkDir);
  Clear(SearchFaces);

  // Printing.
  PrintFileName = PrintPageNo = 0;
  PrintRange = IDC_PRINT_ALL;
  PrintFirst = PrintLast = 0;
  PrintAborted = 0;
  AbortDlg = 0;
  PrinterSettings = 0;
}
