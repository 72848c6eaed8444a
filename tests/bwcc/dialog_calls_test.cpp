// The library's three dialog calls: results, the parameter, failures.
#include "bwcc_fixture.h"

TEST_F(BwccTest, ModalCallReturnsWhatTheProcedureGaveEndDialog) {
  struct Case {
    const char* keys;
    int vk;
    int expected;
  } cases[] = {{"N", 'N', IDNO}, {"Y", 'Y', IDYES}, {"Escape", VK_ESCAPE, IDCANCEL}, {"Enter", VK_RETURN, IDYES}};
  for (const Case& c : cases) {
    init_param = 0;
    // The keys are queued before the modal call, which returns only once the dialog has ended.
    host.KeyDown(c.vk);
    // Letters also need their character: 'N' is 78, and 78 + 32 gives 'n'. Escape and Enter work
    // by key code alone.
    if (c.vk >= 'A' && c.vk <= 'Z') host.Type(static_cast<unsigned char>(c.vk + 32));
    host.KeyUp(c.vk);
    int result = -2;
    // The template is asked for in lower case here and in upper case below, so the lookup must
    // ignore case. The -2 in result is no value the call is expected to give.
    ASSERT_NO_THROW(result = BorDialogBoxParam(instance, "answer", owner, RecordingProc, 0x1234)) << c.keys;
    EXPECT_EQ(result, c.expected) << c.keys;
    EXPECT_EQ(init_param, 0x1234) << c.keys;
    EXPECT_TRUE(IsWindowEnabled(owner)) << c.keys;
  }
  host.KeyDown(VK_ESCAPE);
  host.KeyUp(VK_ESCAPE);
  EXPECT_EQ(BorDialogBox(instance, "ANSWER", owner, RecordingProc), IDCANCEL);
}

TEST_F(BwccTest, MissingTemplateGivesTheFailureValues) {
  // The modal calls fail with -1 and the modeless one with 0, a null window handle.
  EXPECT_EQ(BorDialogBox(instance, "NOSUCH", owner, RecordingProc), -1);
  EXPECT_EQ(BorDialogBoxParam(instance, "NOSUCH", owner, RecordingProc, 1), -1);
  EXPECT_EQ(BorCreateDialog(instance, "NOSUCH", owner, RecordingProc), 0);
  EXPECT_EQ(BorDialogBox(0, "ANSWER", owner, RecordingProc), -1) << "no module";
  // A failed modal call must not leave the owner disabled.
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(BwccTest, ModelessCallReturnsTheDialogOfTheTemplatesClass) {
  HWND d = BorCreateDialogParam(instance, "ANSWER", owner, RecordingProc, 77);
  ASSERT_NE(d, 0);
  EXPECT_EQ(init_param, 77);
  char name[16] = "";
  GetClassName(d, name, sizeof name);
  EXPECT_STREQ(name, BORDLGCLASS);
  EXPECT_EQ(GetWindow(d, GW_OWNER), owner);
  EXPECT_FALSE(IsWindowVisible(d)) << "a template without WS_VISIBLE waits to be shown";
  EXPECT_TRUE(IsWindowEnabled(owner));
  char text[16] = "";
  GetDlgItemText(d, 100, text, sizeof text);
  EXPECT_STREQ(text, "text");
}
