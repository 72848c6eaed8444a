// Searching the records for a string, and bringing a record into view for Find and Goto.
#include "core/search.h"

#include "listview/list_columns.h"
#include "listview/list_view.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/message_box.h"
#include "shell/status_bar.h"

#include <cstring>

char SearchString[SEARCH_CHARS + 1];
BOOL CaseSensitive;
BOOL DialogStart;
int GotoRecord;

namespace {

constexpr int kWidestField = 41;

// The search string as every field is compared with it. A search that ignores case upper-cases
// it once, not again for each of the thousands of fields one scan may test.
struct Needle {
  char text[SEARCH_CHARS + 1];
  size_t length;
  bool fold;
};

Needle MakeNeedle() {
  Needle needle;
  lstrcpyn(needle.text, SearchString, sizeof needle.text);
  needle.length = std::strlen(needle.text);
  needle.fold = !CaseSensitive;
  if (needle.fold) AnsiUpper(needle.text);
  return needle;
}

bool Contains(const Needle& needle, const MusicRecord* record, int field) {
  // A field of a damaged file may fill its width without a zero: it ends there.
  size_t length = static_cast<size_t>(FieldLength(record, field));
  if (needle.length > length) return false;
  const char* text = FieldPtr(record, field);
  char folded[kWidestField];
  if (needle.fold) {
    std::memcpy(folded, text, length);
    AnsiUpperBuff(folded, static_cast<UINT>(length));
    text = folded;
  }
  return memmem(text, length, needle.text, needle.length) != nullptr;
}

// The fields are tried in the order of the list's columns; only how soon a match is seen depends
// on it.
bool Matches(const Needle& needle, int record) {
  if (record < 0 || record >= RecordCount || !RecordTable[record]) return false;
  for (const ListColumn& column : ListColumns)
    if (SearchMask[column.Mask] && Contains(needle, RecordTable[record], column.Field)) return true;
  return false;
}

void SetFindNext(BOOL enabled) {
  EnableMenuItem(MainMenu, IDM_FINDNEXT, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

}  // namespace

int FieldContains(const MusicRecord* record, int field) {
  if (!record || field < 0 || field >= FIELD_COUNT) return 0;
  return Contains(MakeNeedle(), record, field) ? 1 : 0;
}

int RecordMatches(int record) { return Matches(MakeNeedle(), record) ? 1 : 0; }

void RunSearch() {
  FoundRecord = -1;
  ShowStatus(MainWindow, IDS_SEARCHING);
  HCURSOR previous = SetCursor(WaitCursor);
  const BOOL from_dialog = DialogStart;
  DialogStart = 0;

  if (!SearchString[0]) {
    // Find Next keeps its state: it was enabled only because some earlier Find had a string.
    ShowMessage(MainWindow, "\nSearch string has not been specified", EXCLBOX);
  } else {
    // Without a bar there is no record to start at or after: the scan starts at the first record
    // shown. It never starts below the first record of all.
    int start;
    if (HighlightRow < 1)
      start = TopIndex;
    else
      start = from_dialog ? RowRecord(HighlightRow) : RowRecord(HighlightRow + 1);
    if (start < 0) start = 0;

    const Needle needle = MakeNeedle();
    int found = -1;
    for (int i = start; i < RecordCount; i++)
      if (Matches(needle, i)) {
        found = i;
        break;
      }

    if (found >= 0) {
      FoundRecord = static_cast<short>(found);
      BringRecordIntoView(found);
      SetFindNext(found != RecordCount - 1);
    } else {
      wsprintf(MessageText, "\nCould not find: %s", SearchString);
      ShowMessage(MainWindow, MessageText, EXCLBOX);
      SetFindNext(FALSE);
    }
  }

  ShowStatus(MainWindow, IDS_READY);
  SetCursor(previous);
}

void BringRecordIntoView(int record) {
  if (record < 0) record = 0;
  SetRowHighlight(HighlightRow, FALSE);
  if (TopIndex == 0 && MaxTopIndex == 0) {
    // Everything fits: only the bar moves.
    HighlightRow = static_cast<short>(record + 1);
    InvalidateRect(ListWindow, NULL, FALSE);
  } else if (record <= MaxTopIndex) {
    HighlightRow = 1;
    SendMessage(ListWindow, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(record, 0));
    InvalidateRect(ListWindow, NULL, FALSE);
  } else {
    // On the last page: the row that shows the record once the list is at its end.
    HighlightRow = static_cast<short>(record - MaxTopIndex + 1);
    if (TopIndex != MaxTopIndex)
      SendMessage(ListWindow, WM_VSCROLL, SB_BOTTOM, 0);
    else
      InvalidateRect(ListWindow, NULL, FALSE);
  }
}
