// The program's own message boxes, and the placing of every dialog over the main window.
#pragma once
#include "win16.h"

// The kinds: names of the dialog templates.
#define STOPBOX "STOPBOX"
#define EXCLBOX "EXCLBOX"
#define INFOBOX "INFOBOX"
#define YESNO "YESNO"
#define YESNOCANCEL "YESNOCANCEL"

// The one buffer every message text is formatted into.
extern char MessageText[255];

int ShowMessage(HWND owner, LPCSTR text, LPCSTR kind);
void PlaceDialog(HWND dialog, HWND owner);
