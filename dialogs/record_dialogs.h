// The Add and Edit record dialogs.
#pragma once
#include "core/record_store.h"
#include "win16.h"

// The fields of the record added last, Title aside (never written, always empty): the Add dialog
// starts from them, so that a series of one artist's albums is typed without repeating the rest.
extern MusicRecord LastAdded;

// ADDRECORD: adds a record at each press of Add and stays open; ends with 1 (Done) or 0 (no room
// could be made for a record). EDITRECORD: changes the record under the bar; ends with 1 (Ok) or
// 0 (Cancel, or the store could not be locked).
BOOL ADDRECDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
BOOL EDITRECDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
