// Dialog templates. Places and sizes are in dialog units; every template is hidden until its
// procedure has placed it over the main window.
#include "resources/resource_tables.h"

#include "win16.h"

#define BOX_STYLE (WS_CAPTION | WS_SYSMENU | DS_MODALFRAME)
#define DIALOG_STYLE (WS_CAPTION | WS_SYSMENU)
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

// The buttons every option dialog ends with, and the frames that are never addressed.
#define PUSH(text, id, x, y, cx, cy) {BUTTON_CLASS, text, id, CONTROL | BS_PUSHBUTTON | WS_TABSTOP, x, y, cx, cy}
#define DEFAULT_PUSH(text, id, x, y, cx, cy) \
  {BUTTON_CLASS, text, id, CONTROL | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, x, y, cx, cy}
#define CHECK(text, id, x, y, cx, cy) {CHECK_CLASS, text, id, CONTROL | BS_AUTOCHECKBOX | WS_TABSTOP, x, y, cx, cy}
#define SHADE(style, id, x, y, cx, cy) {SHADE_CLASS, "", id, CONTROL | style, x, y, cx, cy}
#define LABEL(text, id, x, y, cx, cy) {"static", text, id, CONTROL | SS_LEFT, x, y, cx, cy}

// Find: the search string, the case flag and the picture button that picks the fields. The edit
// does not scroll, so it takes no more than its width shows.
static const res::DialogItem kFind[] = {
    LABEL("&Search string", NO_ID, 20, 9, 49, 8),
    {"edit", "", 2001, CONTROL | ES_LEFT | WS_BORDER | WS_TABSTOP, 20, 17, 163, 12},
    CHECK("C&ase sensitive", 11, 71, 31, 60, 10),
    DEFAULT_PUSH("&Ok", IDOK, 15, 58, 33, 21),
    PUSH("&Cancel", IDCANCEL, 61, 58, 33, 20),
    PUSH("&Help", 998, 109, 58, 33, 21),
    PUSH("", 12, 156, 58, 33, 21),
    SHADE(BSS_GROUP, 13, 12, 7, 179, 36),
    SHADE(BSS_HDIP, 14, 0, 51, 203, 2),
};

// The fields, one box each: from top to bottom in the list's column order, while the ids follow
// the field mask (Year is 5003). Serves the view, search and print fields alike.
static const res::DialogItem kPartial[] = {
    CHECK("&Artist", 5000, 13, 12, 32, 10),
    CHECK("&Title", 5001, 13, 23, 32, 10),
    CHECK("&Label", 5002, 13, 34, 32, 10),
    CHECK("Cla&ss", 5004, 13, 45, 32, 10),
    CHECK("&Format", 5005, 13, 56, 35, 10),
    CHECK("&Year", 5003, 13, 67, 32, 10),
    CHECK("Sort &Name", 5006, 13, 78, 46, 10),
    CHECK("&Keywords", 5007, 13, 89, 45, 10),
    DEFAULT_PUSH("&Ok", IDOK, 89, 12, 33, 20),
    PUSH("&Cancel", IDCANCEL, 89, 45, 33, 19),
    PUSH("&Help", 998, 89, 79, 32, 20),
    SHADE(BSS_GROUP, 101, 8, 9, 63, 94),
    SHADE(BSS_VDIP, 102, 80, 0, 2, 113),
};

// The label starts further left than it once did, so that the system font's bold face shows it
// whole before the edit.
static const res::DialogItem kGoto[] = {
    LABEL("Enter &Index No:", 0, 16, 12, 65, 9),
    {"edit", "", 2001, CONTROL | ES_LEFT | WS_BORDER | WS_TABSTOP, 81, 11, 24, 12},
    DEFAULT_PUSH("&Ok", IDOK, 10, 42, 33, 21),
    PUSH("&Cancel", IDCANCEL, 50, 42, 33, 20),
    PUSH("&Help", 998, 91, 42, 32, 20),
    SHADE(BSS_GROUP, 2002, 12, 6, 108, 22),
    SHADE(BSS_HDIP, 2003, 0, 34, 133, 2),
};

// The two boxes are one group: Tab reaches the first, the arrow keys the second. The first is
// wider than it once was, as the system font's bold face needs it for its whole text.
static const res::DialogItem kConfirm[] = {
    LABEL("Confirm on:", NO_ID, 17, 12, 45, 10),
    {CHECK_CLASS, "&Delete Operations", 4000, CONTROL | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 18, 21, 80, 10},
    {CHECK_CLASS, "&Saving Settings on Exit", 4001, CONTROL | BS_AUTOCHECKBOX, 18, 32, 88, 10},
    DEFAULT_PUSH("&Ok", IDOK, 10, 63, 33, 20),
    PUSH("&Cancel", IDCANCEL, 54, 63, 33, 20),
    PUSH("&Help", 998, 98, 63, 33, 20),
    SHADE(BSS_GROUP, 4002, 11, 10, 119, 36),
    SHADE(BSS_HDIP, 4003, 0, 55, 141, 2),
};

static const res::DialogItem kAboutBox[] = {
    SHADE(BSS_GROUP, 1012, 20, 14, 144, 95),
    {"static", "Sonafile for Windows", NO_ID, CONTROL | SS_CENTER | SS_NOPREFIX, 24, 48, 136, 8},
    {"static", "Version 1.10", NO_ID, CONTROL | SS_CENTER | SS_NOPREFIX, 24, 62, 136, 8},
    {"static", "SonafileIcon", NO_ID, CONTROL | SS_ICON, 140, 20, 16, 16},
    SHADE(BSS_GROUP, 2008, 50, 120, 84, 12),
    {"static", "Total Records: 9999", 1011, CONTROL | SS_CENTER | SS_NOPREFIX, 56, 122, 73, 8},
    SHADE(BSS_HDIP, 1013, 1, 142, 185, 1),
    DEFAULT_PUSH("&Ok", IDOK, 75, 150, 33, 21),
};

// Select Font: the display's faces and their sizes side by side, the style boxes, and a sample
// of the list drawn in the font as it stands.
#define FONT_LIST (CONTROL | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP)
static const res::DialogItem kFonts[] = {
    LABEL("&Font Name", NO_ID, 14, 10, 58, 8),
    {"listbox", "", 6000, FONT_LIST, 14, 20, 62, 55},
    LABEL(" Si&ze", NO_ID, 92, 11, 23, 8),
    {"listbox", "", 6020, FONT_LIST, 94, 20, 35, 55},
    LABEL("Font Style", NO_ID, 143, 9, 57, 9),
    {CHECK_CLASS, "&Bold", 6030, CONTROL | BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 147, 21, 48, 10},
    {CHECK_CLASS, "&Italic", 6040, CONTROL | BS_AUTOCHECKBOX, 147, 32, 48, 10},
    {CHECK_CLASS, "&Underline", 6050, CONTROL | BS_AUTOCHECKBOX, 147, 43, 48, 10},
    DEFAULT_PUSH("&O", IDOK, 219, 18, 37, 25),
    PUSH("&C", IDCANCEL, 219, 60, 37, 25),
    PUSH("&H", 998, 220, 98, 37, 25),
    SHADE(BSS_GROUP, NO_ID, 143, 18, 58, 38),
    SHADE(BSS_GROUP, NO_ID, 10, 89, 191, 45),
    SHADE(BSS_GROUP, 109, 10, 9, 70, 70),
    SHADE(BSS_GROUP, 106, 90, 9, 43, 70),
    SHADE(BSS_VDIP, 107, 211, -3, 1, 146),
    {"Sample Box", "Text", 6060, CONTROL | WS_BORDER, 14, 93, 183, 37},
};

// The Add and Edit dialogs: eight fields in two columns, each label starting a group so that its
// mnemonic reaches the edit behind it. Only the places differ between the two.
#define GROUP_LABEL(text, x, y, cx) {"static", text, NO_ID, CONTROL | SS_LEFT | WS_GROUP, x, y, cx, 8}
#define FIELD(id, x, y, cx) {"edit", "", id, CONTROL | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, x, y, cx, 12}
#define RECORD_FIELDS(left, right, top)                                                           \
  GROUP_LABEL("&Artist", left, top, 20), FIELD(1000, left, top + 9, 140),                         \
  GROUP_LABEL("&Title", left, top + 25, 20), FIELD(1001, left, top + 34, 140),                    \
  GROUP_LABEL("&Label", left, top + 50, 20), FIELD(1002, left, top + 59, 75),                     \
  GROUP_LABEL("&Keywords", left, top + 75, 40), FIELD(1007, left, top + 84, 140),                 \
  GROUP_LABEL("Music Cla&ss", right, top, 45), FIELD(1003, right, top + 9, 50),                   \
  GROUP_LABEL("&Format", right, top + 25, 40), FIELD(1004, right, top + 34, 50),                  \
  GROUP_LABEL("Sort &Name", right, top + 50, 40), FIELD(1005, right, top + 59, 50),               \
  GROUP_LABEL("&Year", right, top + 75, 20), FIELD(1006, right, top + 84, 20)

// The Add and Done buttons show the program's pictures; their texts are what the pictures say.
static const res::DialogItem kAddRecord[] = {
    RECORD_FIELDS(14, 169, 12),
    DEFAULT_PUSH("Add", 100, 244, 14, 33, 21),
    PUSH("Done", 101, 244, 51, 33, 21),
    PUSH("&Help", 998, 244, 88, 33, 21),
    SHADE(BSS_GROUP, 1008, 10, 10, 214, 102),
    SHADE(BSS_VDIP, 1009, 233, 0, 1, 122),
};

static const res::DialogItem kEditRecord[] = {
    RECORD_FIELDS(12, 167, 10),
    DEFAULT_PUSH("&Ok", IDOK, 241, 15, 33, 21),
    PUSH("&Cancel", IDCANCEL, 241, 48, 33, 20),
    PUSH("&Help", 998, 241, 82, 33, 20),
    SHADE(BSS_GROUP, 1008, 8, 8, 214, 102),
    SHADE(BSS_VDIP, 1009, 231, -2, 1, 120),
};

// The Sort dialog: a column per key, its fields above its order. The first radio button of each
// group starts the group and is its tab stop; the frames and lines come last, and those that share
// an id with a control (3008, 3031) are never looked up by it.
#define FIRST_RADIO(text, id, x, y, cx) \
  {RADIO_CLASS, text, id, CONTROL | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, x, y, cx, 10}
#define RADIO(text, id, x, y, cx) {RADIO_CLASS, text, id, CONTROL | BS_AUTORADIOBUTTON, x, y, cx, 10}
#define KEY_FIELDS(first, x)                                                                       \
  FIRST_RADIO("Artist", first, x, 19, 32), RADIO("Title", first + 1, x, 29, 32),                  \
  RADIO("Label", first + 2, x, 39, 32), RADIO("Class", first + 3, x, 49, 32),                      \
  RADIO("Format", first + 4, x, 59, 36), RADIO("Sort Name", first + 5, x, 69, 46),                 \
  RADIO("Year", first + 6, x, 79, 32)
#define KEY_ORDER(label_x, first, x)                                                               \
  {"static", "Sort Order", NO_ID, CONTROL | SS_LEFT | SS_NOPREFIX | WS_GROUP, label_x, 109, 57, 8}, \
  FIRST_RADIO("Ascending", first, x, 120, 46), RADIO("Descending", first + 1, x, 130, 49)

static const res::DialogItem kSortOrder[] = {
    GROUP_LABEL("&1st Field", 8, 7, 57),
    KEY_FIELDS(3001, 14),
    KEY_ORDER(8, 3008, 14),
    GROUP_LABEL("&2nd Field", 78, 7, 56),
    KEY_FIELDS(3011, 84),
    RADIO("None", 3018, 84, 89, 32),
    KEY_ORDER(77, 3019, 83),
    GROUP_LABEL("&3rd Field", 147, 7, 56),
    KEY_FIELDS(3021, 153),
    RADIO("None", 3028, 153, 89, 32),
    KEY_ORDER(146, 3029, 152),
    // As wide as its frame allows: its box and "Auto Sort" in the system font take 84 pixels.
    {CHECK_CLASS, "&Auto Sort", 3031, CONTROL | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 218, 8, 42, 10},
    DEFAULT_PUSH("&Ok", IDOK, 223, 42, 33, 21),
    PUSH("&Cancel", IDCANCEL, 223, 78, 33, 21),
    PUSH("&Help", 998, 223, 113, 33, 21),
    SHADE(BSS_GROUP, 3032, 8, 15, 58, 87),
    SHADE(BSS_GROUP, 3010, 78, 15, 57, 87),
    SHADE(BSS_GROUP, 3008, 8, 117, 58, 26),
    SHADE(BSS_GROUP, 3010, 147, 15, 57, 87),
    SHADE(BSS_GROUP, 3008, 77, 117, 58, 26),
    SHADE(BSS_GROUP, 3008, 146, 117, 58, 26),
    SHADE(BSS_VDIP, 3031, 212, -1, 2, 150),
    SHADE(BSS_HDIP, 3033, 213, 27, 52, 2),
    SHADE(BSS_GROUP, 3034, 217, 5, 44, 16),
};

// File Open and File Save As share one face; Save As sets its own caption. The path line is a
// folder's name, not a label: an '&' in it must show as it is.
#define FILE_LIST (CONTROL | LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP)
static const res::DialogItem kFile[] = {
    LABEL(" File &name", NO_ID, 14, 12, 38, 10),
    {"edit", "", 2001, CONTROL | ES_LOWERCASE | ES_OEMCONVERT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 52, 11, 106, 12},
    LABEL("Path", NO_ID, 16, 35, 25, 8),
    {"static", "X", 2002, CONTROL | SS_LEFT | SS_NOPREFIX, 52, 35, 110, 8},
    LABEL("&Files", NO_ID, 16, 55, 60, 8),
    {"listbox", "", 2003, FILE_LIST, 16, 64, 60, 44},
    LABEL("&Directories", NO_ID, 100, 55, 61, 8),
    {"listbox", "", 2004, FILE_LIST, 100, 64, 60, 45},
    DEFAULT_PUSH("&Ok", IDOK, 187, 17, 33, 21),
    PUSH("&Cancel", IDCANCEL, 187, 49, 32, 20),
    PUSH("&Help", 998, 187, 81, 33, 20),
    SHADE(BSS_GROUP, NO_ID, 10, 8, 156, 18),
    SHADE(BSS_GROUP, NO_ID, 10, 33, 156, 12),
    SHADE(BSS_GROUP, NO_ID, 10, 54, 72, 56),
    SHADE(BSS_GROUP, NO_ID, 94, 54, 72, 56),
    SHADE(BSS_VDIP, NO_ID, 177, 0, 1, 120),
};

#define ITEMS(items) items, sizeof items / sizeof items[0]

// Printing. The labels "&Printers:" and "Printer:" are wider than they once were, and the printer
// line starts a little later, as the system font's bold face needs the room. The Setup button is a picture button that the dialog gives its three faces; the
// printer list keeps its lines sorted, and its one tab stop lies beyond its width, so that the
// part of each line that the dialog parses back is not seen.
static const res::DialogItem kPrinterSetup[] = {
    LABEL("&Printers:", NO_ID, 15, 9, 36, 8),
    {"listbox", "", 120, CONTROL | LBS_SORT | LBS_USETABSTOPS | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 14, 19,
     125, 50},
    DEFAULT_PUSH("&O", IDOK, 13, 92, 33, 22),
    PUSH("&C", IDCANCEL, 59, 92, 33, 21),
    PUSH("", 121, 105, 92, 35, 20),
    SHADE(BSS_GROUP, 122, 9, 8, 135, 65),
    SHADE(BSS_HDIP, 123, 0, 82, 155, 1),
};

static const res::DialogItem kPrint[] = {
    LABEL("Printer:", NO_ID, 9, 8, 28, 8),
    {"static", "", 7006, CONTROL | SS_LEFT | SS_NOPREFIX, 38, 9, 82, 8},
    LABEL("Header/Footer", NO_ID, 8, 25, 65, 8),
    {CHECK_CLASS, "File&Name", 7000, CONTROL | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 14, 37, 45, 10},
    {CHECK_CLASS, "&Page", 7001, CONTROL | BS_AUTOCHECKBOX | WS_TABSTOP, 14, 47, 32, 10},
    LABEL("Range", NO_ID, 8, 68, 98, 8),
    {RADIO_CLASS, "&All", 7002, CONTROL | BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP, 14, 80, 32, 10},
    {RADIO_CLASS, "&From", 7003, CONTROL | BS_RADIOBUTTON, 14, 91, 27, 10},
    {"edit", "", 7004, CONTROL | ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, 42, 90, 20, 12},
    LABEL("&To:", NO_ID, 65, 93, 12, 8),
    {"edit", "", 7005, CONTROL | ES_LEFT | WS_BORDER | WS_TABSTOP, 78, 90, 20, 12},
    DEFAULT_PUSH("&Ok", IDOK, 138, 13, 33, 21),
    PUSH("&Cancel", IDCANCEL, 138, 46, 33, 20),
    PUSH("&Help", 998, 138, 80, 33, 21),
    SHADE(BSS_GROUP, NO_ID, 8, 7, 115, 10),
    SHADE(BSS_GROUP, NO_ID, 8, 33, 66, 27),
    SHADE(BSS_GROUP, NO_ID, 8, 76, 99, 32),
    SHADE(BSS_VDIP, NO_ID, 130, 0, 2, 115),
};

static const res::DialogItem kAbortDlg[] = {
    {"static", "Now printing", 1012, CONTROL | SS_CENTER | SS_NOPREFIX, 25, 15, 90, 8},
    {"static", "file", 1010, CONTROL | SS_CENTER | SS_NOPREFIX, 25, 25, 90, 8},
    {"static", "on the printer", 1013, CONTROL | SS_CENTER | SS_NOPREFIX, 25, 35, 90, 8},
    SHADE(BSS_GROUP, 2001, 12, 9, 119, 40),
    DEFAULT_PUSH("&Abort", IDABORT, 55, 68, 33, 21),
    SHADE(BSS_HDIP, 2002, 0, 59, 143, 2),
};

const res::Dialog SonafileDialogs[] = {
    {"STOPBOX", BOX_STYLE, 0, 0, 164, 101, "Sonafile", BORDLGCLASS, nullptr, 0, ITEMS(kStopBox)},
    {"EXCLBOX", BOX_STYLE, 0, 0, 164, 101, "Sonafile", BORDLGCLASS, nullptr, 0, ITEMS(kExclBox)},
    {"INFOBOX", BOX_STYLE, 0, 0, 164, 101, "Sonafile", BORDLGCLASS, nullptr, 0, ITEMS(kInfoBox)},
    {"YESNO", BOX_STYLE, 0, 0, 164, 104, "Sonafile", BORDLGCLASS, nullptr, 0, ITEMS(kYesNo)},
    {"YESNOCANCEL", BOX_STYLE, 0, 0, 164, 102, "Sonafile", BORDLGCLASS, nullptr, 0, ITEMS(kYesNoCancel)},
    {"FIND", DIALOG_STYLE, 18, 20, 203, 87, "Find", BORDLGCLASS, nullptr, 0, ITEMS(kFind)},
    {"PARTIAL", BOX_STYLE, 15, 29, 130, 111, "Select Fields to View", BORDLGCLASS, nullptr, 0, ITEMS(kPartial)},
    {"GOTO", DIALOG_STYLE, 18, 18, 133, 69, "Goto", BORDLGCLASS, nullptr, 0, ITEMS(kGoto)},
    {"CONFIRM", DIALOG_STYLE, 6, 24, 141, 90, "Confirmation", BORDLGCLASS, nullptr, 0, ITEMS(kConfirm)},
    {"AboutBox", BOX_STYLE, 17, 16, 185, 177, "About Sonafile", BORDLGCLASS, nullptr, 0, ITEMS(kAboutBox)},
    {"FONTS", BOX_STYLE, 21, 41, 258, 142, "Select Font", BORDLGCLASS, nullptr, 0, ITEMS(kFonts)},
    {"ADDRECORD", BOX_STYLE, 9, 48, 286, 122, "Add Music Record", BORDLGCLASS, nullptr, 0, ITEMS(kAddRecord)},
    {"EDITRECORD", BOX_STYLE, 11, 51, 283, 117, "Edit Music Record", BORDLGCLASS, nullptr, 0, ITEMS(kEditRecord)},
    {"SORTORDER", BOX_STYLE, 15, 25, 265, 149, "Sort", BORDLGCLASS, nullptr, 0, ITEMS(kSortOrder)},
    {"FILE", BOX_STYLE, 21, 21, 229, 119, "File Open", BORDLGCLASS, nullptr, 0, ITEMS(kFile)},
    {"PRINTERSETUP", BOX_STYLE, 18, 24, 153, 121, "Printer setup", BORDLGCLASS, nullptr, 0, ITEMS(kPrinterSetup)},
    {"PRINT", DIALOG_STYLE, 29, 32, 178, 114, "Print", BORDLGCLASS, nullptr, 0, ITEMS(kPrint)},
    {"ABORTDLG", BOX_STYLE, 20, 31, 143, 97, "Sonafile", BORDLGCLASS, nullptr, 0, ITEMS(kAbortDlg)},
};
const size_t SonafileDialogCount = sizeof SonafileDialogs / sizeof SonafileDialogs[0];
