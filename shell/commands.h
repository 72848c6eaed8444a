// Menu commands, the graying of record commands and the question about unsaved changes.
#pragma once
#include "win16.h"

#define IDM_NEW 110
#define IDM_OPEN 120
#define IDM_SAVE 130
#define IDM_SAVEAS 140
#define IDM_PRINT 160
#define IDM_PRINTSETUP 165
#define IDM_EXIT 170
#define IDM_INDEX 210
#define IDM_ALL 220
#define IDM_PARTIAL 230
#define IDM_STATUSBAR 240
#define IDM_ADD 310
#define IDM_DELETE 320
#define IDM_EDIT 330
#define IDM_FIND 410
#define IDM_FINDNEXT 420
#define IDM_GOTO 430
#define IDM_CONFIRM 510
#define IDM_SORT 520
#define IDM_PRINTOPT 530
#define IDM_FONTS 540
#define IDM_HELPINDEX 610
#define IDM_KEYBOARD 620
#define IDM_COMMANDS 630
#define IDM_PROCEDURES 640
#define IDM_USINGHELP 650
#define IDM_ABOUT 660

// Which of View > All (220) and View > Partial... (230) carries the check mark: TRUE for All.
extern BOOL AllFieldsChecked;
// Checks View > All when the view field mask shows every field, else View > Partial...
void CheckViewMenu();

void DoCommand(HWND main_window, WORD command);
// Has the list window recompute its rows and scroll ranges for its stored client size.
void RelayoutList();
void SetRecordMenus(HWND window, HMENU menu, UINT state);
int QuerySaveChanges(HWND window);
