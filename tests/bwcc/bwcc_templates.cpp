/*
 * Holds the dialogs that the custom control tests open by name, as constant tables. Each item
 * array lists one dialog's controls, kDialogs joins the arrays to a frame, a caption and a window
 * class, and kModule hands kDialogs to the fixture, which registers it. A new dialog needs an item
 * array and a row in kDialogs; the counts follow from the array sizes.
 */
#include "bwcc_templates.h"

#include "win16.h"

namespace bwcc_test {

namespace {

// WS_VISIBLE is left out, so a modeless dialog stays hidden until BwccTest::Open shows it.
constexpr DWORD kBox = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;

const res::DialogItem kPictures[] = {
    {BUTTON_CLASS, "&O", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 10, 10, 35, 25},
    {BUTTON_CLASS, "&C", IDCANCEL, WS_VISIBLE | kPush, 55, 10, 35, 25},
    {BUTTON_CLASS, "&Y", IDYES, WS_VISIBLE | kPush, 100, 10, 35, 25},
    {BUTTON_CLASS, "&N", IDNO, WS_VISIBLE | kPush, 145, 10, 35, 25},
    {"button", "&Plain", 50, WS_VISIBLE | kPush, 190, 10, 35, 25},
    {BUTTON_CLASS, "", IDSTOP, WS_VISIBLE | BBS_BITMAP, 10, 50, 20, 35},
    {BUTTON_CLASS, "", IDQUESTION, WS_VISIBLE | BBS_BITMAP, 40, 50, 20, 35},
    {BUTTON_CLASS, "", IDEXCLAMATION, WS_VISIBLE | BBS_BITMAP, 70, 50, 20, 35},
    {BUTTON_CLASS, "", IDINFORMATION, WS_VISIBLE | BBS_BITMAP, 100, 50, 20, 35},
    {BUTTON_CLASS, "", 12, WS_VISIBLE | kPush, 140, 50, 40, 25},
    {BUTTON_CLASS, "&Help", 998, WS_VISIBLE | kPush, 190, 50, 35, 25},
};

// Array order matters here: WS_GROUP starts a group that runs to the next item with that style.
// Radio buttons 21 to 23 form one group and 31 to 32 another, so choosing 32 clears 31 and leaves
// the first group alone.
const res::DialogItem kChecks[] = {
    {CHECK_CLASS, "&Bold", 11, WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 10, 10, 60, 10},
    {CHECK_CLASS, "&Italic", 12, WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP, 10, 22, 60, 10},
    {RADIO_CLASS, "&All", 21, WS_VISIBLE | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 10, 40, 60, 10},
    {RADIO_CLASS, "&From", 22, WS_VISIBLE | BS_AUTORADIOBUTTON, 10, 52, 60, 10},
    {RADIO_CLASS, "&Last", 23, WS_VISIBLE | BS_AUTORADIOBUTTON, 10, 64, 60, 10},
    {RADIO_CLASS, "&Up", 31, WS_VISIBLE | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 100, 40, 60, 10},
    {RADIO_CLASS, "&Down", 32, WS_VISIBLE | BS_AUTORADIOBUTTON, 100, 52, 60, 10},
    {BUTTON_CLASS, "&O", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 140, 75, 35, 25},
    {"static", "Label", 60, WS_VISIBLE | SS_LEFT, 100, 10, 40, 8},
};

// IDOK is on two items, the BSS_RGROUP shade and the push button, so that id alone does not tell
// them apart.
const res::DialogItem kShades[] = {
    {SHADE_CLASS, "", 40, WS_VISIBLE | BSS_GROUP, 10, 10, 100, 40},
    {"edit", "", 41, WS_VISIBLE | WS_BORDER | WS_TABSTOP, 20, 20, 60, 12},
    {SHADE_CLASS, "", 42, WS_VISIBLE | BSS_HDIP, 0, 60, 200, 4},
    {SHADE_CLASS, "", 43, WS_VISIBLE | BSS_VDIP, 150, 0, 2, 100},
    {SHADE_CLASS, "", IDOK, WS_VISIBLE | BSS_RGROUP, 120, 10, 20, 20},
    {BUTTON_CLASS, "&O", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, 155, 70, 35, 25},
};

// The smallest standard buttons the program's dialogs have: 33 x 21 and 33 x 20.
const res::DialogItem kSmall[] = {
    {BUTTON_CLASS, "&Ok", IDOK, WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 10, 10, 33, 21},
    {BUTTON_CLASS, "&Cancel", IDCANCEL, WS_VISIBLE | kPush, 50, 10, 33, 20},
};

// Its row in kDialogs names no window class, unlike the others, which makes it the ordinary system
// dialog.
const res::DialogItem kStandard[] = {
    {"static", "Label", 60, WS_VISIBLE | SS_LEFT, 10, 10, 40, 8},
};

// The three button ids are among those for which RecordingProc ends the dialog.
const res::DialogItem kAnswer[] = {
    {BUTTON_CLASS, "&Y", IDYES, WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 10, 60, 35, 25},
    {BUTTON_CLASS, "&N", IDNO, WS_VISIBLE | kPush, 60, 60, 35, 25},
    {BUTTON_CLASS, "&C", IDCANCEL, WS_VISIBLE | kPush, 110, 60, 35, 25},
    {"static", "text", 100, WS_VISIBLE | SS_LEFT, 10, 10, 140, 40},
};

// Takes the length from the array's type, so passing a pointer does not compile.
template <size_t N>
constexpr size_t Count(const res::DialogItem (&)[N]) {
  return N;
}

const res::Dialog kDialogs[] = {
    {"PICTURES", kBox, 10, 10, 240, 100, "Pictures", BORDLGCLASS, nullptr, 0, kPictures, Count(kPictures)},
    {"CHECKS", kBox, 10, 10, 200, 110, "Checks", BORDLGCLASS, nullptr, 0, kChecks, Count(kChecks)},
    {"SHADES", kBox, 10, 10, 200, 100, "Shades", BORDLGCLASS, nullptr, 0, kShades, Count(kShades)},
    {"SMALL", kBox, 10, 10, 100, 40, "Small", BORDLGCLASS, nullptr, 0, kSmall, Count(kSmall)},
    {"STANDARD", kBox, 10, 10, 100, 40, "Standard", nullptr, nullptr, 0, kStandard, Count(kStandard)},
    {"ANSWER", kBox, 10, 10, 160, 95, "Answer", BORDLGCLASS, nullptr, 0, kAnswer, Count(kAnswer)},
};

}  // namespace

// Only the dialog table is filled; the other tables are null with a count of 0.
const res::Module kModule = {nullptr, 0, nullptr, 0, kDialogs, sizeof kDialogs / sizeof kDialogs[0],
                             nullptr, 0, nullptr, 0, nullptr,  0};

}  // namespace bwcc_test
