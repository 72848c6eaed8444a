// The print job: the PRINT dialog, the job itself with its page layout, the abort dialog and the
// abort procedure that keeps the program answering while pages go out.
#pragma once
#include "win16.h"

#define IDC_PRINT_FILENAME 7000
#define IDC_PRINT_PAGE 7001
#define IDC_PRINT_ALL 7002
#define IDC_PRINT_FROM 7003
#define IDC_PRINT_FIRST 7004
#define IDC_PRINT_LAST 7005
#define IDC_PRINT_PRINTER 7006
#define IDC_ABORT_PAGE 1012
#define IDC_ABORT_FILE 1010
#define IDC_ABORT_PRINTER 1013

// The print options, set afresh by every Print command.
extern WORD PrintFileName;  // 1: the header line with the file name
extern WORD PrintPageNo;    // 1: the footer line with the page number
extern WORD PrintRange;     // IDC_PRINT_ALL or IDC_PRINT_FROM
extern WORD PrintFirst;     // a From/To range, record indexes from 0, inclusive
extern WORD PrintLast;
// The job's state: set by the abort dialog, read by the abort procedure and the page loop.
extern WORD PrintAborted;
extern HWND AbortDlg;

BOOL PRINTDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
void PrintRecords();
BOOL PRINTABORTDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
BOOL ABORTPROC(HDC dc, int code);

// The page layout the job computes from its printer context.
struct PageLayout {
  int LineHeight, CharWidth, PageHeight, PageWidth;
  int Lines;  // lines a page has for records; below 0 when not even the frame fits
  int FirstLine;
  int FieldCount;
  int RecordsPerPage;  // 0: every record on a page of its own
  int LeftX, ValueX, HeaderY, FooterY;
};
PageLayout ComputeLayout(const TEXTMETRIC& tm, int page_width, int page_height);
// Where a line of `length` characters starts when centred; the left edge when it is wider than
// the page.
int CentredX(const PageLayout& layout, int length);
// The Print command.
void PrintDatabase(HWND main_window);
