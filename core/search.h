// Searching the records for a string, and bringing a record into view for Find and Goto.
#pragma once
#include "core/record_store.h"
#include "win16.h"

#define SEARCH_CHARS 50  // the most the Find dialog takes

// The search state lives for the whole run and is never saved.
extern char SearchString[SEARCH_CHARS + 1];
extern BOOL CaseSensitive;  // the Find dialog's case-sensitive flag
// Set from the Find dialog's result: the search that follows it starts at the highlighted record
// itself instead of the one after it. Cleared by that search.
extern BOOL DialogStart;
// The record index the Goto dialog chose, for the Goto command to bring into view.
extern int GotoRecord;

#define IDS_SEARCHING 908

// 1 when the search string occurs in the field of the record (never read past the field's
// width), compared byte for byte when CaseSensitive is on and upper-cased otherwise; else 0.
int FieldContains(const MusicRecord* record, int field);
// 1 when any field flagged in SearchMask contains the search string; stops at the first that does.
int RecordMatches(int record);
// Find and Find Next: scans forward from the highlighted record (DialogStart) or the one after it
// for the next match, without wrapping; brings the match into view and marks it found, or says
// that nothing was found. Find Next is grayed after a match on the last record or no match.
void RunSearch();
// Scrolls the list so that the record is shown and puts the bar on its row.
void BringRecordIntoView(int record);
