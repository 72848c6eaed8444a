/*
 * Holds the dialog templates and the small program that the dialog tests run. DialogTest::Start
 * resets the shared record, stores the scenario and then starts the session, in that order,
 * because TestMain reads both on the program's thread. TestMain shows an owner window, runs the
 * scenario and pumps messages until that window is destroyed. Dialogs opened by the scenario
 * report to RecordingProc, which fills the record that the fixture's helpers filter for the tests.
 */
#include "dialog_fixture.h"

#include "platform_runtime.h"
#include "resource_module.h"
#include "user/user_internal.h"

#include <vector>

namespace dialog_test {

Seen seen;

namespace {

std::function<void()> scenario;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;

// The order matters. Tab and the arrows follow it, and a label's mnemonic goes to the control
// after the label. WS_GROUP on Radio 1 opens the group and the one on OK closes it, so the arrows
// stay among the three radio buttons; only the first of them is a tab stop.
const res::DialogItem kFormItems[] = {
    {"static", "&Name", 0xFFFF, kChild | SS_LEFT | WS_GROUP, 8, 8, 40, 8},
    {"edit", "", kName, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 6, 80, 12},
    {"static", "&Limited", 0xFFFF, kChild | SS_LEFT | WS_GROUP, 8, 24, 40, 8},
    {"edit", "", kShort, kChild | WS_BORDER | WS_TABSTOP, 50, 22, 40, 12},
    {"button", "&Check", kCheck, kChild | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 8, 40, 60, 10},
    {"button", "Radio &1", kRadio1, kChild | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 8, 52, 60, 10},
    {"button", "Radio &2", kRadio2, kChild | BS_AUTORADIOBUTTON, 8, 62, 60, 10},
    {"button", "Radio &3", kRadio3, kChild | BS_AUTORADIOBUTTON, 8, 72, 60, 10},
    {"button", "OK", IDOK, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 110, 40, 40, 14},
    {"button", "Cancel", IDCANCEL, kChild | BS_PUSHBUTTON | WS_TABSTOP, 110, 58, 40, 14},
    {"button", "&Apply", kApply, kChild | BS_PUSHBUTTON | WS_TABSTOP, 110, 76, 40, 14},
};

const res::DialogItem kListItems[] = {
    {"listbox", "", kList, kChild | LBS_STANDARD | WS_TABSTOP, 8, 8, 80, 44},
    {"button", "OK", IDOK, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 8, 40, 14},
    {"static", "", kPath, kChild | SS_LEFT | SS_NOPREFIX, 8, 56, 140, 8},
};

const res::DialogItem kFontedItems[] = {
    {"edit", "", kName, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 4, 4, 60, 12},
};

const res::Dialog kDialogs[] = {
    {"FONTED", kDialogStyle, 0, 0, 100, 40, "Fonted", nullptr, "Helv", 10, kFontedItems, 1},
    {"FORM", kDialogStyle, kFormX, kFormY, kFormCx, kFormCy, "Form", nullptr, nullptr, 0, kFormItems,
     sizeof kFormItems / sizeof kFormItems[0]},
    {"LISTS", kDialogStyle, 10, 10, 150, 68, "Lists", nullptr, nullptr, 0, kListItems,
     sizeof kListItems / sizeof kListItems[0]},
};

const res::Module kModule = {nullptr, 0, nullptr, 0, kDialogs, sizeof kDialogs / sizeof kDialogs[0],
                             nullptr, 0, nullptr, 0, nullptr,  0};

// Destroying the owner posts the quit message that ends the loop in TestMain.
LRESULT OwnerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(window, message, wparam, lparam);
}

int PASCAL TestMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  seen.instance = instance;
  WNDCLASS wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "Owner";
  if (!RegisterClass(&wc)) return 1;
  seen.main = CreateWindow("Owner", "Owner", WS_OVERLAPPEDWINDOW, 100, 80, 600, 400, 0, 0, instance, nullptr);
  if (!seen.main) return 2;
  ShowWindow(seen.main, show);
  UpdateWindow(seen.main);
  // A modal dialog opened here runs its own message loop, so the loop below starts only once the
  // scenario has returned.
  if (scenario) scenario();
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}

}  // namespace

BOOL RecordingProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      seen.init_param = lparam;
      seen.init_wparam = wparam;
      // TRUE lets the dialog manager set the first focus; an on_init that returns FALSE keeps the
      // focus it set itself.
      return seen.on_init ? seen.on_init(dialog) : TRUE;
    case WM_COMMAND:
      // In the 16-bit layout wparam is the control id and the high word of lparam the notification
      // code. Recording comes before EndDialog, so the closing command is in the list too.
      seen.commands.push_back({static_cast<int>(wparam), static_cast<int>(HIWORD(lparam))});
      if (wparam == IDOK || wparam == IDCANCEL) EndDialog(dialog, static_cast<int>(wparam));
      return TRUE;
    default: return FALSE;
  }
}

void DialogTest::Start(std::function<void()> run) {
  // This also drops on_init, so a test that needs one sets it inside its scenario.
  seen = Seen{};
  scenario = std::move(run);
  ASSERT_TRUE(session.Start(platform::Program{TestMain, &kModule, "DLGTEST"}, {}, 800, 600)) << session.Error();
}

HWND DialogTest::Control(int id) {
  HWND active = session.ActiveWindow();
  return active ? GetDlgItem(active, id) : 0;
}

RECT DialogTest::ScreenRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

POINT DialogTest::Centre(HWND window) {
  RECT r = ScreenRect(window);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::string DialogTest::Text(HWND window) { return session.WindowText(window); }

int DialogTest::Beeps() { return user::BeepCount(); }

// The edits and the list box send notifications of their own as the focus and text change; leaving
// them out lets a test compare the exact list of clicks. OK and Cancel pass the filter.
std::vector<Command> DialogTest::ButtonCommands() const {
  std::vector<Command> out;
  for (const Command& c : seen.commands)
    if (c.id != kName && c.id != kShort && c.id != kList) out.push_back(c);
  return out;
}

std::vector<Command> DialogTest::CommandsOf(int id) const {
  std::vector<Command> out;
  for (const Command& c : seen.commands)
    if (c.id == id) out.push_back(c);
  return out;
}

}  // namespace dialog_test
