// The platform's plain message box: its buttons and what each key and click answers, its place,
// its text, and the windows it holds while it is open.
#include "dialog_fixture.h"

#include <cstdlib>

namespace dialog_test {
namespace {

// Opens message boxes inside Start and answers them by key or click, checking the result, the
// place and text of the box, and which windows are disabled meanwhile. MessageBox returns only
// once its box is answered, so results arrive one at a time while the test body drives the
// session. Where several boxes follow one another, answering one brings up the next, and a box
// left open would receive the input meant for its successor. The last test swaps in AsksOnApply as
// dialog procedure, to open a box from within a dialog.
TEST_F(DialogTest, MessageBoxesAnswerWithTheButtonChosenByKey) {
  struct Case {
    UINT type;
    const char* key;
    int result;
  };
  const std::vector<Case> cases = {
      {MB_OK, "return", IDOK},
      {MB_OK | MB_ICONHAND, "escape", IDOK},  // an OK box takes Escape as OK
      {MB_OKCANCEL, "escape", IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, "return", IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, "return", IDYES},
      {MB_YESNO | MB_DEFBUTTON2, "return", IDNO},
      {MB_YESNO, "n", IDNO},  // the letter alone: the focus is on a button
      {MB_YESNOCANCEL, "escape", IDCANCEL},
      {MB_YESNOCANCEL, "alt+n", IDNO},
      {MB_RETRYCANCEL | MB_ICONEXCLAMATION, "alt+f4", IDCANCEL},
      {MB_RETRYCANCEL, "r", IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, "return", IDIGNORE},
      {MB_ABORTRETRYIGNORE, "a", IDABORT},
  };
  std::vector<int> results;
  Start([&] {
    for (const Case& c : cases) results.push_back(MessageBox(seen.main, "Question?", "Asking", c.type));
  });
  for (size_t i = 0; i < cases.size(); ++i) {
    HWND box = session.ActiveWindow();
    ASSERT_NE(box, seen.main) << "case " << i;
    EXPECT_EQ(Text(box), "Asking");
    EXPECT_FALSE(IsWindowEnabled(seen.main)) << "case " << i;
    ASSERT_TRUE(session.Key(cases[i].key)) << session.Error();
    // One more result right after the key proves that this box closed. The check is an assertion
    // because otherwise every later key would go to the wrong box.
    ASSERT_EQ(results.size(), i + 1) << "case " << i << " left the box open";
    EXPECT_EQ(results[i], cases[i].result) << "case " << i;
  }
  EXPECT_TRUE(IsWindowEnabled(seen.main));
  EXPECT_EQ(session.ActiveWindow(), seen.main);
}

TEST_F(DialogTest, BoxesWithoutCancelButOKIgnoreEscapeAndAnswerTheMouse) {
  std::vector<int> results;
  Start([&] {
    results.push_back(MessageBox(seen.main, "Delete?", "Asking", MB_YESNO));
    results.push_back(MessageBox(seen.main, "Disk?", "Asking", MB_ABORTRETRYIGNORE));
  });
  ASSERT_TRUE(session.Key("escape"));
  ASSERT_TRUE(session.Key("alt+f4"));
  EXPECT_TRUE(results.empty()) << "Escape and Close do nothing without a Cancel button";
  ASSERT_TRUE(session.ClickControl(IDNO)) << session.Error();
  // No separate check follows this Escape: had it closed the second box, the final list would not
  // hold IDRETRY in second place.
  ASSERT_TRUE(session.Key("escape"));
  ASSERT_TRUE(session.ClickControl(IDRETRY)) << session.Error();
  EXPECT_EQ(results, (std::vector<int>{IDNO, IDRETRY}));
}

TEST_F(DialogTest, TheBoxStandsOverItsOwnerAndWrapsItsText) {
  std::string long_text;
  for (int i = 0; i < 40; ++i) long_text += "word ";
  Start([&] {
    MessageBox(seen.main, long_text.c_str(), nullptr, MB_OK);
    MessageBox(seen.main, "one\ntwo", "Two lines", MB_OK | MB_ICONINFORMATION);
  });
  HWND box = session.ActiveWindow();
  EXPECT_EQ(Text(box), "Error") << "a box without a caption says so";
  RECT owner = ScreenRect(seen.main), r = ScreenRect(box);
  // The sum of two opposite edges is twice the centre, which avoids halves. The tolerance of 1
  // covers odd differences in size: an owner from 0 to 640 sums to 640, a box 101 wide from 269 to
  // 370 to 639.
  EXPECT_LE(std::abs((r.left + r.right) - (owner.left + owner.right)), 1);
  EXPECT_LE(std::abs((r.top + r.bottom) - (owner.top + owner.bottom)), 1);
  HWND text = GetDlgItem(box, 0xFFFF);
  int line = HIWORD(GetDialogBaseUnits());
  RECT tr = ScreenRect(text);
  EXPECT_GE(tr.bottom - tr.top, 2 * line) << "the long text wraps";
  EXPECT_LE(tr.right - tr.left, 800 * 5 / 8 + 8);
  ASSERT_TRUE(session.Key("return"));

  box = session.ActiveWindow();
  tr = ScreenRect(GetDlgItem(box, 0xFFFF));
  EXPECT_GE(tr.bottom - tr.top, 2 * line) << "a line break starts a line";
  // Together with the lower bound this pins the height to two lines, so the text has not been
  // wrapped any further.
  EXPECT_LT(tr.bottom - tr.top, 3 * line);
  ASSERT_TRUE(session.Key("return"));
}

// Answers the Apply button with a box of its own and passes everything else to RecordingProc. The
// recorded command carries MessageBox's result where a notification code would stand, and it is
// added only after the box has closed.
BOOL AsksOnApply(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && wparam == kApply) {
    seen.commands.push_back({kApply, MessageBox(dialog, "Sure?", "Asking", MB_OKCANCEL)});
    return TRUE;
  }
  return RecordingProc(dialog, message, wparam, lparam);
}

TEST_F(DialogTest, ABoxOwnedByADialogHoldsThatDialogAndGivesItBackTheFocus) {
  Start([&] { DialogBox(seen.instance, "FORM", seen.main, AsksOnApply); });
  HWND form = session.ActiveWindow();
  ASSERT_TRUE(session.Key("alt+a"));
  HWND box = session.ActiveWindow();
  ASSERT_NE(box, form);
  EXPECT_FALSE(IsWindowEnabled(form));
  // Two modal levels are at work: the box disables the form, and the form had already disabled the
  // main window. Closing the box must undo only the first.
  EXPECT_FALSE(IsWindowEnabled(seen.main));
  ASSERT_TRUE(session.Key("escape"));
  EXPECT_EQ(CommandsOf(kApply), (std::vector<Command>{{kApply, IDCANCEL}}));
  EXPECT_EQ(session.ActiveWindow(), form);
  EXPECT_TRUE(IsWindowEnabled(form));
  EXPECT_FALSE(IsWindowEnabled(seen.main)) << "the form still holds the main window";
  EXPECT_EQ(GetFocus(), Control(kApply));
}

}  // namespace
}  // namespace dialog_test
