// The main menu "SonafileMenu" and the accelerator table "SonafileAccelerators".
#include "resources/resource_tables.h"

#include "shell/commands.h"
#include "win16.h"

// Lays out the menu bar and the keyboard shortcuts as constant tables that the resource module
// points to. Menu rows and accelerators share the IDM_ ids, so a click and a key reach DoCommand
// as the same command. The menu's nesting comes from flags on a flat list of rows.
#define ITEM(id, text) {MF_STRING, id, text}
// MF_END closes the popup; without it the rows that follow would count as part of the same popup.
#define LAST(id, text) {MF_STRING | MF_END, id, text}
#define SEPARATOR {MF_SEPARATOR, 0, NULL}

// Order matters: SetRecordMenus grays Search and Options by their positions 3 and 4, counted from
// 0, and OnMenuSelect derives a popup's hint from its first item, so IDM_NEW, 110, gives 100 for
// File.
static const res::MenuItem kMainMenu[] = {
    {MF_POPUP, 0, "&File"},
        ITEM(IDM_NEW, "&New"),
        ITEM(IDM_OPEN, "&Open..."),
        ITEM(IDM_SAVE, "&Save"),
        ITEM(IDM_SAVEAS, "Save &As..."),
        SEPARATOR,
        ITEM(IDM_PRINT, "&Print..."),
        ITEM(IDM_PRINTSETUP, "P&rinter setup..."),
        SEPARATOR,
        LAST(IDM_EXIT, "E&xit"),
    {MF_POPUP, 0, "&View"},
        ITEM(IDM_INDEX, "&Index"),
        SEPARATOR,
        ITEM(IDM_ALL, "&All"),
        ITEM(IDM_PARTIAL, "&Partial..."),
        SEPARATOR,
        LAST(IDM_STATUSBAR, "&Status Bar"),
    {MF_POPUP, 0, "&Record"},
        ITEM(IDM_ADD, "&Add...\tCtrl+A"),
        ITEM(IDM_DELETE, "&Delete\tCtrl+D"),
        LAST(IDM_EDIT, "&Edit...\tCtrl+E"),
    {MF_POPUP, 0, "&Search"},
        ITEM(IDM_FIND, "&Find..."),
        ITEM(IDM_FINDNEXT, "Find &Next\tF3"),
        SEPARATOR,
        LAST(IDM_GOTO, "&Goto...\tF4"),
    {MF_POPUP, 0, "&Options"},
        ITEM(IDM_CONFIRM, "&Confirm..."),
        ITEM(IDM_SORT, "&Sort..."),
        ITEM(IDM_PRINTOPT, "&Print..."),
        SEPARATOR,
        LAST(IDM_FONTS, "&Fonts..."),
    {MF_POPUP | MF_END, 0, "&Help"},
        ITEM(IDM_HELPINDEX, "&Index"),
        ITEM(IDM_KEYBOARD, "&Keyboard"),
        ITEM(IDM_COMMANDS, "&Commands"),
        ITEM(IDM_PROCEDURES, "&Procedures"),
        ITEM(IDM_USINGHELP, "&Using Help"),
        SEPARATOR,
        LAST(IDM_ABOUT, "&About Sonafile..."),
};

// The extern declaration in resource_tables.h gives this const array external linkage, which
// resources.cpp needs.
const res::Menu SonafileMenus[] = {
    {"SonafileMenu", kMainMenu, sizeof kMainMenu / sizeof kMainMenu[0]},
};
const size_t SonafileMenuCount = sizeof SonafileMenus / sizeof SonafileMenus[0];

// These rows make the keys work; the text after \t in a menu row is only a label.
static const res::Accelerator kAccelerators[] = {
    {FVIRTKEY | FCONTROL, 'A', IDM_ADD},
    {FVIRTKEY, VK_INSERT, IDM_ADD},
    {FVIRTKEY | FCONTROL, 'D', IDM_DELETE},
    {FVIRTKEY, VK_DELETE, IDM_DELETE},
    {FVIRTKEY | FCONTROL, 'E', IDM_EDIT},
    {FVIRTKEY, VK_RETURN, IDM_EDIT},
    {FVIRTKEY, VK_F3, IDM_FINDNEXT},
    {FVIRTKEY, VK_F4, IDM_GOTO},
};

const res::AcceleratorTable SonafileAcceleratorTables[] = {
    {"SonafileAccelerators", kAccelerators, sizeof kAccelerators / sizeof kAccelerators[0]},
};
const size_t SonafileAcceleratorTableCount =
    sizeof SonafileAcceleratorTables / sizeof SonafileAcceleratorTables[0];
