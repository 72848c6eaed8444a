// Drawing: device contexts, pens, brushes, fonts, bitmaps, text.
#pragma once
#include "win16_base.h"

// ---- Stock objects ------------------------------------------------------------------------------
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

HGDIOBJ GetStockObject(int index);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);  // returns the previous object, 0 on failure
BOOL DeleteObject(HGDIOBJ object);             // stock objects are never deleted
int GetObject(HGDIOBJ object, int size, void* buffer);

// ---- Pens and brushes -----------------------------------------------------------------------
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);

// What GetObject reports of a pen and of a brush.
typedef struct tagLOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;
  COLORREF lopnColor;
} LOGPEN;
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_PATTERN 3
typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  int lbHatch;
} LOGBRUSH;

// ---- Device contexts ----------------------------------------------------------------------------
HDC CreateCompatibleDC(HDC dc);  // a memory DC; dc 0 means the screen
BOOL DeleteDC(HDC dc);
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init_data);
HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init_data);
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);

#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define RASTERCAPS 38
#define TECHNOLOGY 2
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define RC_BITBLT 0x0001
#define RC_STRETCHBLT 0x0800
int GetDeviceCaps(HDC dc, int index);

// ---- Colours and modes --------------------------------------------------------------------------
#define TRANSPARENT 1
#define OPAQUE 2
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
#define R2_BLACK 1
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_COPYPEN 13
#define R2_WHITE 16
int SetROP2(HDC dc, int mode);

#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
UINT SetTextAlign(HDC dc, UINT align);

// ---- Lines, shapes, fills -------------------------------------------------------------------------
DWORD MoveTo(HDC dc, int x, int y);  // previous position, packed x low, y high
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Polyline(HDC dc, const POINT* points, int count);
#define CLR_INVALID 0xFFFFFFFFUL
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);  // CLR_INVALID outside the clipping region

#define SRCCOPY 0x00CC0020UL
#define SRCPAINT 0x00EE0086UL
#define SRCAND 0x008800C6UL
#define SRCINVERT 0x00660046UL
#define NOTSRCCOPY 0x00330008UL
#define PATCOPY 0x00F00021UL
#define PATINVERT 0x005A0049UL
#define DSTINVERT 0x00550009UL
#define BLACKNESS 0x00000042UL
#define WHITENESS 0x00FF0062UL
BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);

// ---- Regions and clipping -------------------------------------------------------------------------
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5
HRGN CreateRectRgn(int left, int top, int right, int bottom);
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
BOOL PtInRegion(HRGN region, int x, int y);
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int GetClipBox(HDC dc, RECT* rect);
BOOL PtVisible(HDC dc, int x, int y);
BOOL RectVisible(HDC dc, const RECT* rect);
DWORD SetViewportOrg(HDC dc, int x, int y);
DWORD GetViewportOrg(HDC dc);
DWORD SetWindowOrg(HDC dc, int x, int y);

// ---- Bitmaps --------------------------------------------------------------------------------------
typedef struct tagBITMAP {
  int bmType;
  int bmWidth;
  int bmHeight;
  int bmWidthBytes;
  BYTE bmPlanes;
  BYTE bmBitsPixel;
  void* bmBits;
} BITMAP;
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);

// ---- Fonts and text -------------------------------------------------------------------------------
#define LF_FACESIZE 32
typedef struct tagLOGFONT {
  int lfHeight;
  int lfWidth;
  int lfEscapement;
  int lfOrientation;
  int lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
} LOGFONT, *LPLOGFONT;

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OEM_CHARSET 255
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2

typedef struct tagTEXTMETRIC {
  int tmHeight;
  int tmAscent;
  int tmDescent;
  int tmInternalLeading;
  int tmExternalLeading;
  int tmAveCharWidth;
  int tmMaxCharWidth;
  int tmWeight;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  int tmOverhang;
  int tmDigitizedAspectX;
  int tmDigitizedAspectY;
} TEXTMETRIC, *LPTEXTMETRIC;

// tmPitchAndFamily bits, as the old platform set them.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

// Font types given to an EnumFonts callback.
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004
typedef int (*FONTENUMPROC)(const LOGFONT* logfont, const TEXTMETRIC* metrics, int font_type, LPARAM data);
int EnumFonts(HDC dc, LPCSTR face, FONTENUMPROC proc, LPARAM data);

HFONT CreateFontIndirect(const LOGFONT* logfont);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeout, BYTE charset, BYTE out_precision, BYTE clip_precision, BYTE quality,
                 BYTE pitch_and_family, LPCSTR face);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
int GetTextFace(HDC dc, int size, LPSTR face);
DWORD GetTextExtent(HDC dc, LPCSTR text, int count);  // width low word, height high word
BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE* size);
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx);
int SetTextCharacterExtra(HDC dc, int extra);

// ---- Printing escapes (the print job's calls) ------------------------------------------------------
// The abort procedure a job gives with SETABORTPROC: nonzero goes on, 0 stops the job.
typedef BOOL (*ABORTCALLBACK)(HDC dc, int code);
typedef struct tagDOCINFO {
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;
} DOCINFO;
#define NEWFRAME 1
#define ABORTDOC 2
#define NEXTBAND 3
#define SETABORTPROC 9
#define STARTDOC 10
#define ENDDOC 11
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)
int Escape(HDC dc, int escape, int count, const void* in_data, void* out_data);

// ---- Printer drivers' settings ------------------------------------------------------------------
// A driver's device settings. It starts with the device name; dmSize is the common part's size,
// dmDriverExtra the bytes of the driver's own that follow it, dmFields says which of the common
// members are set. Packed: the block travels inside other packed blocks.
#define CCHDEVICENAME 32
#pragma pack(push, 1)
typedef struct tagDEVMODE {
  char dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  short dmOrientation;
  short dmPaperSize;
  short dmCopies;
} DEVMODE, *LPDEVMODE;
#pragma pack(pop)
#define DM_SPECVERSION 0x0300
#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_COPIES 0x00000100L
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_LETTER 1
#define DMPAPER_LEGAL 5
#define DMPAPER_A4 9

// ExtDeviceMode's modes: 0 asks for the size of the driver's DEVMODE.
#define DM_UPDATE 1
#define DM_COPY 2
#define DM_PROMPT 4
#define DM_MODIFY 8
#define DM_OUT_BUFFER DM_COPY
#define DM_IN_PROMPT DM_PROMPT
#define DM_IN_BUFFER DM_MODIFY
// The drivers' entries, found with GetProcAddress: ExtDeviceMode by ordinal 90, DeviceMode by 13.
// Both return IDOK when the settings were taken, IDCANCEL when the user cancelled the driver's
// dialog, and -1 on failure; ExtDeviceMode with mode 0 returns the DEVMODE's size.
#define ORD_EXTDEVICEMODE 90
#define ORD_DEVICEMODE 13
typedef int (*EXTDEVICEMODEPROC)(HWND window, HMODULE driver, DEVMODE* out, LPSTR device, LPSTR port, DEVMODE* in,
                                 LPSTR profile, WORD mode);
typedef int (*DEVICEMODEPROC)(HWND window, HMODULE driver, LPSTR device, LPSTR port);

// A port's environment: the settings a driver keeps for it, beginning with the device name.
// GetEnvironment copies at most size bytes (a null buffer asks for the size) and returns the
// bytes; 0 when the port has none. SetEnvironment keeps count bytes (0 deletes the environment)
// and returns count, or -1.
int GetEnvironment(LPCSTR port, void* buffer, WORD size);
int SetEnvironment(LPCSTR port, const void* data, WORD count);
