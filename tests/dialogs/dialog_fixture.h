// A small program for the dialog tests: a main window that owns the dialogs, a few templates in
// dialog units, and a dialog procedure that records the commands it hears. The test drives it
// through the driver as a user would; the program runs a scenario on its own thread.
#pragma once
#include "driver/session.h"
#include "new_process.h"
#include "test_support.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dialog_test {

// The "FORM" template: labels, two edits, a check box, three radio buttons and three buttons.
constexpr int kName = 101;    // edit, scrolls sideways, after the label "&Name"
constexpr int kShort = 102;   // edit without horizontal scrolling, after "&Limited"
constexpr int kCheck = 103;   // "&Check", checks itself
constexpr int kRadio1 = 104;  // "Radio &1" .. "Radio &3", choose themselves, one group
constexpr int kRadio2 = 105;
constexpr int kRadio3 = 106;
constexpr int kApply = 107;  // "&Apply", a plain push button that does not end the dialog
// The "LISTS" template: a sorted, notifying list box with a scroll bar, OK, and a path line.
constexpr int kList = 201;
constexpr int kPath = 202;

// Form placement in dialog units, for the placement test.
constexpr int kFormX = 10, kFormY = 20, kFormCx = 160, kFormCy = 100;

struct Command {
  int id;
  int code;
  bool operator==(const Command& o) const { return id == o.id && code == o.code; }
};

// What the program saw; written on the program's thread, read by the test between turns.
struct Seen {
  HINSTANCE instance = 0;
  HWND main = 0;
  std::vector<Command> commands;
  LPARAM init_param = 0;
  HWND init_wparam = 0;
  // Extra work for WM_INITDIALOG; returns what the procedure returns.
  std::function<BOOL(HWND)> on_init;
};
extern Seen seen;

// Records every WM_COMMAND; OK and Cancel end the dialog with their ids.
BOOL RecordingProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::StartLikeANewProcess(); }
  void TearDown() override { session.End(); }
  // Starts the program; the scenario runs on the program's thread once the main window is up.
  void Start(std::function<void()> scenario);
  HWND Control(int id);  // in the active window, 0 when none
  RECT ScreenRect(HWND window);
  POINT Centre(HWND window);
  std::string Text(HWND window);
  int Beeps();
  // The commands heard from buttons (ids below 200 but the edits') and from one control.
  std::vector<Command> ButtonCommands() const;
  std::vector<Command> CommandsOf(int id) const;

  testing_support::TempDir dir;
  driver::Session session;
};

}  // namespace dialog_test
