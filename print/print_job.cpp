// The print job. Each record prints one line per field chosen for printing, a label and the
// field's text, then a blank line; a page may carry the file name on top and its number at the
// foot. The abort dialog stays up while the job runs, and the abort procedure is the only message
// loop until it ends.
#include "print/print_job.h"

#include "core/database_file.h"
#include "core/record_store.h"
#include "dialogs/dialog_parts.h"
#include "print/printer_setup.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/message_box.h"
#include "shell/status_bar.h"

#include <cstring>

WORD PrintFileName;
WORD PrintPageNo;
WORD PrintRange = IDC_PRINT_ALL;
WORD PrintFirst;
WORD PrintLast;
WORD PrintAborted;
HWND AbortDlg;

#define IDS_PRINT_PREFERENCES 912
#define DOC_NAME_SIZE 80

// The printed lines in print mask order, each with its field and label.
// clang-format off
static const struct {
  int Field;
  LPCSTR Label;
} kPrintedFields[MASK_COUNT] = {
    {FIELD_ARTIST, "Artist:"}, {FIELD_TITLE, "Title:"},   {FIELD_LABEL, "Label:"},         {FIELD_YEAR, "Year:"},
    {FIELD_CLASS, "Class:"},   {FIELD_FORMAT, "Format:"}, {FIELD_SORTNAME, "Sort Name:"}, {FIELD_KEYWORDS, "Keywords:"},
};
// clang-format on

// The dialog's range choice until OK takes it.
static WORD RangeChoice;

// As the C library's atoi reads a number: blanks, a sign, digits; no digits give 0.
static int ReadNumber(LPCSTR text) {
  while (*text == ' ' || *text == '\t') text++;
  int sign = 1;
  if (*text == '-' || *text == '+') sign = *text++ == '-' ? -1 : 1;
  int n = 0;
  while (*text >= '0' && *text <= '9' && n < 100000) n = n * 10 + (*text++ - '0');
  return sign * n;
}

static void ChooseRange(HWND dialog, WORD choice) {
  RangeChoice = choice;
  CheckRadioButton(dialog, IDC_PRINT_ALL, IDC_PRINT_FROM, choice);
  EnableWindow(GetDlgItem(dialog, IDC_PRINT_FIRST), choice == IDC_PRINT_FROM);
  EnableWindow(GetDlgItem(dialog, IDC_PRINT_LAST), choice == IDC_PRINT_FROM);
}

static void EmptyEdit(HWND dialog, int id) {
  SendDlgItemMessage(dialog, id, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
  SendDlgItemMessage(dialog, id, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
}

static BOOL TakePrintOptions(HWND dialog) {
  PrintFileName = IsDlgButtonChecked(dialog, IDC_PRINT_FILENAME) ? 1 : 0;
  PrintPageNo = IsDlgButtonChecked(dialog, IDC_PRINT_PAGE) ? 1 : 0;
  PrintRange = RangeChoice;
  if (RangeChoice == IDC_PRINT_ALL) return TRUE;
  char from_text[5], to_text[5];
  GetDlgItemText(dialog, IDC_PRINT_FIRST, from_text, sizeof from_text);
  GetDlgItemText(dialog, IDC_PRINT_LAST, to_text, sizeof to_text);
  int from = ReadNumber(from_text), to = ReadNumber(to_text);
  // Record numbers as the index column shows them; a range past the last record is no range.
  if (from >= 1 && to >= 1 && from < to && to <= RecordCount) {
    PrintFirst = static_cast<WORD>(from - 1);
    PrintLast = static_cast<WORD>(to - 1);
    return TRUE;
  }
  ShowMessage(dialog, "\nInvalid values entered for Range", EXCLBOX);
  return FALSE;
}

BOOL PRINTDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      ShowStatus(MainWindow, IDS_PRINT_PREFERENCES);
      char device[DEVICE_NAME_SIZE], port[PORT_NAME_SIZE];
      PrinterName(PrinterSettings, device, sizeof device, port, sizeof port);
      wsprintf(MessageText, "%s on %s", device, port);
      SetDlgItemText(dialog, IDC_PRINT_PRINTER, MessageText);
      SendDlgItemMessage(dialog, IDC_PRINT_PRINTER, WM_SETFONT, GetStockObject(ANSI_VAR_FONT), TRUE);
      CheckDlgButton(dialog, IDC_PRINT_FILENAME, PrintFileName);
      CheckDlgButton(dialog, IDC_PRINT_PAGE, PrintPageNo);
      ChooseRange(dialog, PrintRange == IDC_PRINT_FROM ? IDC_PRINT_FROM : IDC_PRINT_ALL);
      SendDlgItemMessage(dialog, IDC_PRINT_FIRST, EM_LIMITTEXT, 4, 0);
      SendDlgItemMessage(dialog, IDC_PRINT_LAST, EM_LIMITTEXT, 4, 0);
      PlaceDialog(dialog, MainWindow);
      return TRUE;
    }
    case WM_COMMAND:
      switch (wparam) {
        case IDC_PRINT_ALL:
          EmptyEdit(dialog, IDC_PRINT_FIRST);
          EmptyEdit(dialog, IDC_PRINT_LAST);
          ChooseRange(dialog, IDC_PRINT_ALL);
          return TRUE;
        case IDC_PRINT_FROM:
          ChooseRange(dialog, IDC_PRINT_FROM);
          SetFocus(GetDlgItem(dialog, IDC_PRINT_FIRST));
          return TRUE;
        case IDOK:
          if (TakePrintOptions(dialog)) EndDialog(dialog, 1);
          return TRUE;
        default: return CancelOrHelp(dialog, wparam, IDM_PRINT);
      }
    default: return FALSE;
  }
}

PageLayout ComputeLayout(const TEXTMETRIC& tm, int page_width, int page_height) {
  PageLayout l;
  l.LineHeight = tm.tmHeight + tm.tmExternalLeading;
  if (l.LineHeight <= 0) l.LineHeight = 1;
  l.CharWidth = tm.tmAveCharWidth;
  l.PageHeight = page_height;
  l.PageWidth = page_width;
  l.Lines = page_height / l.LineHeight - 1 - (PrintFileName ? 3 : 0) - (PrintPageNo ? 4 : 0);
  l.FirstLine = PrintFileName ? 3 : 2;
  l.FieldCount = 0;
  for (int i = 0; i < MASK_COUNT; i++) l.FieldCount += PrintMask[i] ? 1 : 0;
  // A page too short for even its frame prints one record a page rather than past its end.
  l.RecordsPerPage = l.Lines > 0 ? l.Lines / (l.FieldCount + 1) : 0;
  l.LeftX = l.CharWidth;
  l.ValueX = l.LeftX + 11 * l.CharWidth;
  l.HeaderY = l.LineHeight;
  l.FooterY = page_height - 3 * l.LineHeight;
  return l;
}

int CentredX(const PageLayout& layout, int length) {
  long width = static_cast<long>(length) * layout.CharWidth;
  if (width >= layout.PageWidth) return 0;
  return static_cast<int>((layout.PageWidth - width) >> 1);
}

static void PrintCentred(HDC dc, const PageLayout& layout, int y, LPCSTR text) {
  int length = lstrlen(text);
  TextOut(dc, CentredX(layout, length), y, text, length);
}

static void PrintFooter(HDC dc, const PageLayout& layout, int page) {
  if (!PrintPageNo) return;
  char footer[20];
  wsprintf(footer, "Page %d", page);
  PrintCentred(dc, layout, layout.FooterY, footer);
}

static void PrintRecordLines(HDC dc, const PageLayout& layout, const MusicRecord* record, int* line) {
  for (int i = 0; i < MASK_COUNT; i++) {
    if (!PrintMask[i]) continue;
    int y = *line * layout.LineHeight;
    LPCSTR label = kPrintedFields[i].Label;
    TextOut(dc, layout.LeftX, y, label, lstrlen(label));
    // Read within the field's width: a damaged file's field may have no terminating zero.
    int field = kPrintedFields[i].Field;
    TextOut(dc, layout.ValueX, y, FieldPtr(record, field), FieldLength(record, field));
    (*line)++;
  }
}

void PrintRecords() {
  HDC dc = CreatePrinterDC(PrinterSettings);
  if (!dc) {
    ShowMessage(MainWindow, "\nCannot print.", STOPBOX);
    return;
  }
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  PageLayout layout = ComputeLayout(tm, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));

  int first = 0, last = static_cast<int>(RecordCount) - 1;
  if (PrintRange != IDC_PRINT_ALL) {
    first = PrintFirst;
    last = PrintLast < RecordCount ? PrintLast : static_cast<int>(RecordCount) - 1;
  }

  EnableWindow(MainWindow, FALSE);
  PrintAborted = 0;
  FARPROC dialog_proc = MakeProcInstance(reinterpret_cast<FARPROC>(PRINTABORTDLGPROC), Instance);
  AbortDlg = BorCreateDialog(Instance, "ABORTDLG", MainWindow, reinterpret_cast<DLGPROC>(dialog_proc));
  char upper[FILE_NAME_CHARS + 1];
  lstrcpyn(upper, CurrentFile, sizeof upper);
  AnsiUpper(upper);
  char device[DEVICE_NAME_SIZE], port[PORT_NAME_SIZE];
  PrinterName(PrinterSettings, device, sizeof device, port, sizeof port);
  wsprintf(MessageText, "Now printing page %d of", 1);
  SetDlgItemText(AbortDlg, IDC_ABORT_PAGE, MessageText);
  wsprintf(MessageText, "%'%s%' on the", upper);
  SetDlgItemText(AbortDlg, IDC_ABORT_FILE, MessageText);
  wsprintf(MessageText, "%s on %s", device, port);
  SetDlgItemText(AbortDlg, IDC_ABORT_PRINTER, MessageText);

  FARPROC abort_proc = MakeProcInstance(reinterpret_cast<FARPROC>(ABORTPROC), Instance);
  Escape(dc, SETABORTPROC, 0, reinterpret_cast<const void*>(abort_proc), NULL);

  // Held in its 80 bytes, and so is the header it also is.
  char document[DOC_NAME_SIZE];
  wsprintf(document, "%s - %s", "Sonafile", upper);
  BOOL failed = Escape(dc, STARTDOC, lstrlen(document), document, NULL) <= 0;

  if (!failed) {
    int line = layout.FirstLine;
    int on_page = 0;
    int page = 1;
    for (int r = first; r <= last; r++) {
      if (on_page == 0 && PrintFileName) PrintCentred(dc, layout, layout.HeaderY, document);
      PrintRecordLines(dc, layout, RecordTable[r], &line);
      line++;
      on_page++;
      if (on_page >= layout.RecordsPerPage) {
        PrintFooter(dc, layout, page);
        page++;
        on_page = 0;
        line = layout.FirstLine;
        if (Escape(dc, NEWFRAME, 0, NULL, NULL) < 0) {
          failed = TRUE;
          break;
        }
        wsprintf(MessageText, "Now printing page %d of", page);
        SetDlgItemText(AbortDlg, IDC_ABORT_PAGE, MessageText);
      }
      if (PrintAborted) break;
    }
    // The last page, unless the job was given up: an aborted job is never finished.
    if (!failed && !PrintAborted && on_page > 0) {
      PrintFooter(dc, layout, page);
      if (Escape(dc, NEWFRAME, 0, NULL, NULL) < 0) failed = TRUE;
    }
    if (!failed && !PrintAborted) Escape(dc, ENDDOC, 0, NULL, NULL);
  }

  if (!PrintAborted) {
    EnableWindow(MainWindow, TRUE);
    if (AbortDlg) DestroyWindow(AbortDlg);
    AbortDlg = 0;
  }
  if (failed || PrintAborted) {
    wsprintf(MessageText, "\nCould not complete print job for %s", upper);
    ShowMessage(MainWindow, MessageText, STOPBOX);
  }
  DeleteDC(dc);
  FreeProcInstance(abort_proc);
  FreeProcInstance(dialog_proc);
}

BOOL PRINTABORTDLGPROC(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
      PlaceDialog(dialog, MainWindow);
      return TRUE;
    case WM_COMMAND:
      // The Abort button, and Enter or Escape, whatever the command.
      PrintAborted = 1;
      EnableWindow(MainWindow, TRUE);
      DestroyWindow(dialog);
      AbortDlg = 0;
      return TRUE;
    default: return FALSE;
  }
}

BOOL ABORTPROC(HDC, int) {
  MSG msg;
  while (!PrintAborted && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (!AbortDlg || !IsDialogMessage(AbortDlg, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return !PrintAborted;
}

void PrintDatabase(HWND main_window) {
  PrintFileName = 0;
  PrintPageNo = 0;
  PrintRange = IDC_PRINT_ALL;
  // Only OK prints; a dialog that could not be made is no OK.
  if (RunDialog(main_window, "PRINT", PRINTDLGPROC) == 1) PrintRecords();
}
