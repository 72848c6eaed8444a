// Buttons under the mouse and Space: a press that comes up inside clicks, one dragged away does
// not; auto check boxes and radio buttons set themselves; a disabled button takes nothing.
#include "dialog_fixture.h"

namespace dialog_test {
namespace {

// Each test starts with the FORM dialog open and the focus on its first edit. DialogBox does not
// return until the dialog ends, so the scenario stays inside it while the test sends input.
class ButtonTest : public DialogTest {
 protected:
  void SetUp() override {
    Start([] { DialogBox(seen.instance, "FORM", seen.main, RecordingProc); });
    dialog = session.ActiveWindow();
  }
  UINT Checked(int id) { return IsDlgButtonChecked(dialog, id); }
  HWND dialog = 0;
};

TEST_F(ButtonTest, AutoStylesFollowTheMouse) {
  ASSERT_TRUE(session.ClickControl(kCheck));
  EXPECT_EQ(Checked(kCheck), 1u);
  EXPECT_EQ(GetFocus(), Control(kCheck));
  ASSERT_TRUE(session.ClickControl(kCheck));
  EXPECT_EQ(Checked(kCheck), 0u);
  // RecordingProc only records commands, so the check mark changed through the button's own style;
  // the program merely hears one BN_CLICKED for each click.
  EXPECT_EQ(ButtonCommands(), (std::vector<Command>{{kCheck, BN_CLICKED}, {kCheck, BN_CLICKED}}));

  // The third button is chosen first so that the click on the first has something to clear.
  ASSERT_TRUE(session.ClickControl(kRadio3));
  ASSERT_TRUE(session.ClickControl(kRadio1));
  EXPECT_EQ(Checked(kRadio1), 1u);
  EXPECT_EQ(Checked(kRadio3), 0u) << "choosing one radio button clears the others of its group";
  EXPECT_EQ(Checked(kCheck), 0u) << "the check box is not of the group";
  CheckRadioButton(dialog, kRadio1, kRadio3, kRadio2);
  // The weights 1, 2 and 4 give each button its own bit: 2 means the second alone is checked,
  // while the first and second together would give 3.
  EXPECT_EQ(Checked(kRadio1) + Checked(kRadio2) * 2 + Checked(kRadio3) * 4, 2u);
}

TEST_F(ButtonTest, APressDraggedAwayDoesNotClickAndAHeldOneLooksPressed) {
  HWND check = Control(kCheck);
  POINT c = Centre(check);
  ASSERT_TRUE(session.MouseDown(c.x, c.y));
  // BM_GETSTATE also returns the check state and the focus, hence the mask.
  EXPECT_TRUE(SendMessage(check, BM_GETSTATE, 0, 0) & BST_PUSHED);
  RECT r = ScreenRect(check);
  ASSERT_TRUE(session.MouseMove(r.right + 30, c.y));
  EXPECT_FALSE(SendMessage(check, BM_GETSTATE, 0, 0) & BST_PUSHED) << "outside it comes up again";
  ASSERT_TRUE(session.MouseUp(r.right + 30, c.y));
  EXPECT_EQ(Checked(kCheck), 0u);
  EXPECT_TRUE(ButtonCommands().empty());
}

TEST_F(ButtonTest, SpacePressesTheFocusedButtonWhenItComesUp) {
  ASSERT_TRUE(session.Key("alt+l"));
  ASSERT_TRUE(session.Key("tab"));  // to the check box
  ASSERT_EQ(GetFocus(), Control(kCheck));
  ASSERT_TRUE(session.KeyDown(VK_SPACE));
  // Space going down only pushes the button; the check mark waits for the key to come up.
  EXPECT_EQ(Checked(kCheck), 0u);
  EXPECT_TRUE(SendMessage(Control(kCheck), BM_GETSTATE, 0, 0) & BST_PUSHED);
  ASSERT_TRUE(session.KeyUp(VK_SPACE));
  EXPECT_EQ(Checked(kCheck), 1u);
}

TEST_F(ButtonTest, ADisabledButtonTakesNeitherMouseNorEnter) {
  // OK is the default button, so disabling it as well leaves Enter with nothing to press.
  EnableWindow(Control(kCheck), FALSE);
  EnableWindow(Control(IDOK), FALSE);
  ASSERT_TRUE(session.ClickControl(kCheck));
  EXPECT_EQ(Checked(kCheck), 0u);
  int beeps = Beeps();
  ASSERT_TRUE(session.Key("return"));
  EXPECT_TRUE(IsWindow(dialog)) << "Enter does not press a disabled default button";
  EXPECT_GT(Beeps(), beeps);
  ASSERT_TRUE(session.Key("tab"));
  ASSERT_EQ(GetFocus(), Control(kShort));
  ASSERT_TRUE(session.Key("tab"));
  EXPECT_EQ(GetFocus(), Control(kRadio1)) << "Tab passes over the disabled check box";
}

}  // namespace
}  // namespace dialog_test
