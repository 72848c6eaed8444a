// Dialog templates. Places and sizes are in dialog units; every template is hidden until its
// procedure has placed it over the main window.
#include "resources/resource_tables.h"

#include "win16.h"

#define BOX_STYLE (WS_CAPTION | WS_SYSMENU | DS_MODALFRAME)
#define CONTROL (WS_CHILD | WS_VISIBLE)
#define NO_ID 0xFFFF

// The five message boxes share a frame around the symbol and the text, and a dip line above the
// buttons. The text is a message, not a label: an '&' in a file name must show as it is.
#define MESSAGE_FACE(symbol)                                                                        \
  {SHADE_CLASS, "", NO_ID, CONTROL | BSS_GROUP, 8, 8, 149, 50},                                     \
  {BUTTON_CLASS, "", symbol, CONTROL | BBS_BITMAP, 12, 13, 20, 35},                                 \
  {"static", "Message text, line one\nline two\nline three\nline four\nline five", 100,            \
   CONTROL | SS_LEFT | SS_NOPREFIX, 45, 13, 108, 40},                                               \
  {SHADE_CLASS, "", NO_ID, CONTROL | BSS_HDIP, 0, 66, 164, 4}

#define OK_BUTTON {BUTTON_CLASS, "&O", IDOK, CONTROL | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 64, 74, 35, 25}

static const res::DialogItem kStopBox[] = {MESSAGE_FACE(IDSTOP), OK_BUTTON};
static const res::DialogItem kExclBox[] = {MESSAGE_FACE(IDEXCLAMATION), OK_BUTTON};
static const res::DialogItem kInfoBox[] = {MESSAGE_FACE(IDINFORMATION), OK_BUTTON};

static const res::DialogItem kYesNo[] = {
    MESSAGE_FACE(IDQUESTION),
    {BUTTON_CLASS, "&Y", IDYES, CONTROL | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 34, 75, 35, 25},
    {BUTTON_CLASS, "&N", IDNO, CONTROL | BS_PUSHBUTTON, 94, 76, 35, 25},
};

static const res::DialogItem kYesNoCancel[] = {
    MESSAGE_FACE(IDQUESTION),
    {BUTTON_CLASS, "&Y", IDYES, CONTROL | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 10, 74, 35, 25},
    {BUTTON_CLASS, "&N", IDNO, CONTROL | BS_PUSHBUTTON | WS_TABSTOP, 64, 75, 35, 25},
    {BUTTON_CLASS, "&C", IDCANCEL, CONTROL | BS_PUSHBUTTON | WS_TABSTOP, 121, 75, 35, 25},
};

#define ITEMS(items) items, sizeof items / sizeof items[0]

const res::Dialog SonafileDialogs[] = {
    {"STOPBOX", BOX_STYLE, 0, 0, 164, 101, "Sonafile", BORDLGCLASS, nullptr, 0, ITEMS(kStopBox)},
    {"EXCLBOX", BOX_STYLE, 0, 0, 164, 101, "Sonafile", BORDLGCLASS, nullptr, 0, ITEMS(kExclBox)},
    {"INFOBOX", BOX_STYLE, 0, 0, 164, 101, "Sonafile", BORDLGCLASS, nullptr, 0, ITEMS(kInfoBox)},
    {"YESNO", BOX_STYLE, 0, 0, 164, 104, "Sonafile", BORDLGCLASS, nullptr, 0, ITEMS(kYesNo)},
    {"YESNOCANCEL", BOX_STYLE, 0, 0, 164, 102, "Sonafile", BORDLGCLASS, nullptr, 0, ITEMS(kYesNoCancel)},
};
const size_t SonafileDialogCount = sizeof SonafileDialogs / sizeof SonafileDialogs[0];
