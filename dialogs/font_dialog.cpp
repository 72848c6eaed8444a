// The Select Font dialog and its sample box.
#include "dialogs/font_dialog.h"

#include "dialogs/dialog_parts.h"

#include "core/record_store.h"
#include "shell/main_window.h"
#include "shell/message_box.h"
#include "shell/status_bar.h"

#define IDS_SELECT_FONT 922
#define SAMPLE_RECORDS 5
#define FONT_HELP_CONTEXT 540

FACETABLE WorkFaceTable;
SIZETABLE WorkSizeTable;
short WorkFaceIndex = 0;
short ListedFace = 0;
short WorkSizeIndex = 0;
short WorkBold = 0;
short WorkItalic = 0;
short WorkUnderline = 0;

static HWND FaceList;
static HWND SizeList;
static HWND SampleBox;

int FontPointSize(const TEXTMETRIC* metrics, int display_dpi) {
  int dpi = metrics->tmDigitizedAspectY;
  if (dpi <= 0) dpi = display_dpi;
  if (dpi <= 0) dpi = 96;
  // Twips per pixel, truncated as the sizes were always shown, then rounded to whole points.
  return ((metrics->tmHeight - metrics->tmInternalLeading) * (1440 / dpi) + 10) / 20;
}

int FillSizeList(HWND list, HDC device, LPCSTR face, SIZETABLE* table) {
  table->Count = 0;
  // An empty name would enumerate one font of every face instead of the sizes of one.
  if (face && face[0]) EnumFonts(device, face, ENUMALLSIZES, reinterpret_cast<LPARAM>(table));
  if (table->Count > 0) {
    for (int i = 0; i < table->Count; i++) {
      char entry[16];  // any int the metrics could give
      wsprintf(entry, "%2d", FontPointSize(&table->Metrics[i], table->LogPixelsY));
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    }
  } else {
    // The face at the platform's default size: a description that gives nothing but the name.
    LOGFONT* font = &table->Font[0];
    *font = LOGFONT{};
    if (face) lstrcpyn(font->lfFaceName, face, LF_FACESIZE);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
  }
  return 0;
}

// The working description the sample is drawn from: the chosen size with the style boxes
// written into it.
static LOGFONT* WorkFont() { return &WorkSizeTable.Font[ListedSizeIndex(&WorkSizeTable, WorkSizeIndex)]; }

static void WriteWorkStyle() {
  LOGFONT* font = WorkFont();
  font->lfWeight = WorkBold ? FW_BOLD : FW_NORMAL;
  font->lfItalic = WorkItalic ? 1 : 0;
  font->lfUnderline = WorkUnderline ? 1 : 0;
}

static void RepaintSample() { InvalidateRect(SampleBox, NULL, TRUE); }

// Lists the sizes of the face at the working face index; its first size becomes the chosen one.
static void ListSizes(HDC device) {
  SendMessage(SizeList, LB_RESETCONTENT, 0, 0);
  const char* face = WorkFaceIndex < WorkFaceTable.Count ? WorkFaceTable.Face[WorkFaceIndex] : "";
  WorkSizeIndex = static_cast<short>(FillSizeList(SizeList, device, face, &WorkSizeTable));
}

static void InitFontDialog(HWND dialog) {
  ShowStatus(MainWindow, IDS_SELECT_FONT);
  WorkFaceTable = FaceTable;
  WorkSizeTable = SizeTable;
  WorkBold = FontBold;
  WorkItalic = FontItalic;
  WorkUnderline = FontUnderline;
  FaceList = GetDlgItem(dialog, IDC_FACE_LIST);
  SizeList = GetDlgItem(dialog, IDC_SIZE_LIST);
  SampleBox = GetDlgItem(dialog, IDC_SAMPLE);

  HDC ic = CreateIC("DISPLAY", NULL, NULL, NULL);
  WorkSizeTable.LogPixelsX = static_cast<short>(GetDeviceCaps(ic, LOGPIXELSX));
  WorkSizeTable.LogPixelsY = static_cast<short>(GetDeviceCaps(ic, LOGPIXELSY));
  SendMessage(FaceList, LB_RESETCONTENT, 0, 0);
  WorkFaceTable.Count = 0;
  EnumFonts(ic, NULL, ENUMALLFACES, reinterpret_cast<LPARAM>(&WorkFaceTable));
  for (int i = 0; i < WorkFaceTable.Count; i++)
    SendMessage(FaceList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WorkFaceTable.Face[i]));
  // The display may offer fewer faces than when the font was chosen: the first one then.
  WorkFaceIndex = FaceIndex >= 0 && FaceIndex < WorkFaceTable.Count ? FaceIndex : 0;
  ListedFace = WorkFaceIndex;
  ListSizes(ic);
  if (ic) DeleteDC(ic);

  SendMessage(FaceList, LB_SETCURSEL, WorkFaceIndex, 0);
  // A size that is no longer listed would draw from a stale description: the first size then.
  WorkSizeIndex = static_cast<short>(ListedSizeIndex(&WorkSizeTable, SizeIndex));
  SendMessage(SizeList, LB_SETCURSEL, WorkSizeIndex, 0);

  CheckDlgButton(dialog, IDC_BOLD, WorkBold);
  CheckDlgButton(dialog, IDC_ITALIC, WorkItalic);
  CheckDlgButton(dialog, IDC_UNDERLINE, WorkUnderline);
  WriteWorkStyle();
  RepaintSample();
  PlaceDialog(dialog, MainWindow);
}

static void ChooseFace() {
  int selected = static_cast<int>(SendMessage(FaceList, LB_GETCURSEL, 0, 0));
  if (selected < 0 || selected >= MAX_FACES) return;
  WorkFaceIndex = static_cast<short>(selected);
  // The face already listed keeps its size list and the size chosen in it.
  if (WorkFaceIndex != ListedFace) {
    HDC ic = CreateIC("DISPLAY", NULL, NULL, NULL);
    ListSizes(ic);
    if (ic) DeleteDC(ic);
    SendMessage(FaceList, LB_SETCURSEL, WorkFaceIndex, 0);
    SendMessage(SizeList, LB_SETCURSEL, 0, 0);
    WriteWorkStyle();
    RepaintSample();
  }
  ListedFace = WorkFaceIndex;
}

static void ChooseSize() {
  int selected = static_cast<int>(SendMessage(SizeList, LB_GETCURSEL, 0, 0));
  if (selected < 0 || selected >= MAX_SIZES) return;
  WorkSizeIndex = static_cast<short>(selected);
  SendMessage(SizeList, LB_SETCURSEL, WorkSizeIndex, 0);
  WriteWorkStyle();
  RepaintSample();
}

BOOL FONTDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: InitFontDialog(dialog); return TRUE;
    case WM_COMMAND:
      switch (wparam) {
        case IDC_FACE_LIST:
          if (HIWORD(lparam) != LBN_SELCHANGE) return FALSE;
          ChooseFace();
          return TRUE;
        case IDC_SIZE_LIST:
          if (HIWORD(lparam) != LBN_SELCHANGE) return FALSE;
          ChooseSize();
          return TRUE;
        case IDC_BOLD:
        case IDC_ITALIC:
        case IDC_UNDERLINE: {
          short* flag = wparam == IDC_BOLD ? &WorkBold : wparam == IDC_ITALIC ? &WorkItalic : &WorkUnderline;
          *flag = IsDlgButtonChecked(dialog, wparam) ? 1 : 0;
          WriteWorkStyle();
          RepaintSample();
          return TRUE;
        }
        case IDOK:
          FaceIndex = WorkFaceIndex;
          SizeIndex = WorkSizeIndex;
          FaceTable = WorkFaceTable;
          SizeTable = WorkSizeTable;
          FontBold = WorkBold;
          FontItalic = WorkItalic;
          FontUnderline = WorkUnderline;
          EndDialog(dialog, 1);
          return TRUE;
        default: return CancelOrHelp(dialog, wparam, FONT_HELP_CONTEXT);
      }
    default: return FALSE;
  }
}

// The list's header and first records as the list would draw them in the working font, with
// the list's columns; no bar.
static void PaintSample(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  HFONT font = CreateFontIndirect(WorkFont());
  HGDIOBJ old_font = SelectObject(dc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  int char_width = tm.tmAveCharWidth;
  int line_height = tm.tmHeight + tm.tmExternalLeading;
  RECT client;
  GetClientRect(window, &client);
  PaintHeader(dc, &client, char_width, line_height, 0);
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  for (int i = 0; i < SAMPLE_RECORDS && i < RecordCount; i++)
    PaintRecordRow(dc, i, char_width, (i + 1) * line_height, client.right, char_width);
  SelectObject(dc, old_font);
  EndPaint(window, &ps);
  DeleteObject(font);
}

LRESULT SHOWSAMPLEPROC(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) {
    PaintSample(window);
    return 0;
  }
  return DefWindowProc(window, message, wparam, lparam);
}
