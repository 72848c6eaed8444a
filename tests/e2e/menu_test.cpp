// The menu at start-up: the commands that need records are gray, drawn so, and out of reach of
// their accelerators until a collection is loaded.
#include "gdi/surface.h"
#include "program_session.h"
#include "screen_checks.h"
#include "shell/settings.h"
#include "shell/status_bar.h"
#include "user/user_internal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class MenuTest : public ProgramTest {
 protected:
  void SetUp() override { ProgramTest::SetUp(); }
  // How the text of a menu bar title is drawn: black, gray, or not at all.
  std::pair<bool, bool> TitleInk(const char* title) {
    RECT r;
    EXPECT_TRUE(user::MenuItemScreenRect(MainWindow, nullptr, title, &r)) << title;
    const uint32_t gray = gfx::PixelFromColorref(GetSysColor(COLOR_GRAYTEXT));
    bool black = false, grayed = false;
    for (int y = r.top; y < r.bottom; y++)
      for (int x = r.left; x < r.right; x++) {
        black |= session_.Pixel(x, y) == 0;
        grayed |= session_.Pixel(x, y) == gray;
      }
    return {black, grayed};
  }
};

TEST_F(MenuTest, AtStartUpTheRecordCommandsAreGrayAndTheirAcceleratorsDoNothing) {
  std::ofstream(temp_.windows_dir() + "/SONAFILE.INI") << "[SONAFILE]\nStatus=1\n";
  ASSERT_TRUE(session_.Start(kSonafile, {})) << session_.Error();

  for (const char* title : {"Search", "Options"}) EXPECT_EQ(TitleInk(title), std::make_pair(false, true)) << title;
  for (const char* title : {"File", "View", "Record", "Help"})
    EXPECT_EQ(TitleInk(title), std::make_pair(true, false)) << title;

  // Delete, Edit, Find Next and Goto would show a box or a dialog if they ran.
  const size_t windows = session_.Windows().size();
  for (const char* chord : {"ctrl+d", "delete", "ctrl+e", "return", "f3", "f4"}) {
    ASSERT_TRUE(session_.Key(chord)) << session_.Error();
    EXPECT_EQ(session_.ActiveWindow(), MainWindow) << chord << "\n" << session_.Dump();
    EXPECT_EQ(session_.Windows().size(), windows) << chord;
  }

  // The open File menu with its gray items, and the popup's hint below.
  RECT file;
  ASSERT_TRUE(user::MenuItemScreenRect(MainWindow, nullptr, "File", &file));
  ASSERT_TRUE(session_.Click((file.left + file.right) / 2, (file.top + file.bottom) / 2)) << session_.Error();
  ASSERT_TRUE(user::MenuIsOpen());
  EXPECT_EQ(HintId, 100);
  screen_checks::KeepScreenshot(session_, temp_, "menu-open.png");
  ASSERT_TRUE(session_.Key("escape")) << session_.Error();
  ASSERT_TRUE(session_.Key("escape")) << session_.Error();
  session_.End();

  // With a collection the same key reaches its command.
  SetUp();
  std::filesystem::copy_file(SONAFILE_FIXTURES "/rock.sfd", temp_.file("rock.sfd"));
  ASSERT_TRUE(session_.Start(kSonafile, {temp_.file("rock.sfd")})) << session_.Error();
  EXPECT_EQ(TitleInk("Search"), std::make_pair(true, false));
  ASSERT_TRUE(session_.Key("delete")) << session_.Error();
  EXPECT_NE(session_.ActiveWindow(), MainWindow);
  EXPECT_EQ(session_.WindowText(session_.ActiveWindow()), "Sonafile");
}

}  // namespace
