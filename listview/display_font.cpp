// The display font: the tables of the display's raster faces and of the sizes of one face, the
// chosen face, size and style, and the font made from them.
#include "listview/list_view.h"

#include "shell/main_window.h"

FACETABLE FaceTable;
SIZETABLE SizeTable;
short FaceIndex = 0;
short SizeIndex = 0;
short FontBold = 0;
short FontItalic = 0;
short FontUnderline = 0;

int ENUMALLFACES(const LOGFONT* logfont, const TEXTMETRIC* /*metrics*/, int font_type, LPARAM data) {
  FACETABLE* table = reinterpret_cast<FACETABLE*>(data);
  // Only faces of fixed pixel designs are offered: an outline face would look different at
  // every size from what the font sample shows.
  if (!(font_type & RASTER_FONTTYPE)) return 1;
  if (table->Count < 0 || table->Count >= MAX_FACES) return 0;
  lstrcpyn(table->Face[table->Count], logfont->lfFaceName, LF_FACESIZE);
  table->Count++;
  return table->Count < MAX_FACES;
}

int ENUMALLSIZES(const LOGFONT* logfont, const TEXTMETRIC* metrics, int /*font_type*/, LPARAM data) {
  SIZETABLE* table = reinterpret_cast<SIZETABLE*>(data);
  // A strike made for another resolution (the large-font sets) would come out at the wrong size.
  if (metrics->tmDigitizedAspectX != table->LogPixelsX || metrics->tmDigitizedAspectY != table->LogPixelsY) return 1;
  if (table->Count < 0 || table->Count >= MAX_SIZES) return 0;
  table->Font[table->Count] = *logfont;
  table->Font[table->Count].lfFaceName[LF_FACESIZE - 1] = '\0';
  table->Metrics[table->Count] = *metrics;
  table->Count++;
  return table->Count < MAX_SIZES;
}

void FillFontTables(HDC dc, FACETABLE* faces, SIZETABLE* sizes, int face_index) {
  sizes->LogPixelsX = static_cast<short>(GetDeviceCaps(dc, LOGPIXELSX));
  sizes->LogPixelsY = static_cast<short>(GetDeviceCaps(dc, LOGPIXELSY));
  *faces = FACETABLE{};
  EnumFonts(dc, nullptr, ENUMALLFACES, reinterpret_cast<LPARAM>(faces));
  sizes->Count = 0;
  if (face_index < 0 || face_index >= MAX_FACES) face_index = 0;
  // No face at that place: an empty name would enumerate one font of every face, not sizes.
  if (face_index >= faces->Count || !faces->Face[face_index][0]) return;
  EnumFonts(dc, faces->Face[face_index], ENUMALLSIZES, reinterpret_cast<LPARAM>(sizes));
}

int ListedSizeIndex(const SIZETABLE* table, int index) {
  // With no size listed, entry 0 is the face at its default size.
  const int listed = table->Count > 0 && table->Count <= MAX_SIZES ? table->Count : 1;
  return index >= 0 && index < listed ? index : 0;
}

HFONT CreateDisplayFont() {
  LOGFONT* font = &SizeTable.Font[ListedSizeIndex(&SizeTable, SizeIndex)];
  // Bold is always 700 and plain always 400, whatever weight the face's own strikes have.
  font->lfWeight = FontBold ? FW_BOLD : FW_NORMAL;
  font->lfItalic = FontItalic ? 1 : 0;
  font->lfUnderline = FontUnderline ? 1 : 0;
  return CreateFontIndirect(font);
}

void TakeListMetrics(const TEXTMETRIC* font, const TEXTMETRIC* fallback) {
  int line = font->tmHeight + font->tmExternalLeading;
  int width = font->tmAveCharWidth;
  // Rows and columns are counted in these units: an empty measure would leave no list at all.
  if (line < 1) line = fallback->tmHeight + fallback->tmExternalLeading;
  if (width < 1) width = fallback->tmAveCharWidth;
  LineHeight = static_cast<short>(line < 1 ? 1 : line);
  CharWidth = static_cast<short>(width < 1 ? 1 : width);
}

void MeasureDisplayFont() {
  HDC dc = GetDC(ListWindow);
  if (!dc) return;
  TEXTMETRIC own{};
  GetTextMetrics(dc, &own);  // the window's default font, which the list starts out with
  HFONT font = CreateDisplayFont();
  HGDIOBJ old_font = SelectObject(dc, font);
  TEXTMETRIC tm{};
  if (!GetTextMetrics(dc, &tm)) tm = TEXTMETRIC{};
  SelectObject(dc, old_font);
  ReleaseDC(ListWindow, dc);
  DeleteObject(font);
  TakeListMetrics(&tm, &own);
}
