// Start-up on the headless host, as a user starts the program: without a file, with one, and
// with a name that cannot be opened.
#include "core/database_file.h"
#include "core/record_store.h"
#include "host/run_on_host.h"
#include "kernel/kernel_internal.h"
#include "program_session.h"
#include "shell/main_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class StartupTest : public ProgramTest {
 protected:
  bool Grayed(UINT item, UINT by = MF_BYCOMMAND) {
    UINT state = GetMenuState(MainMenu, item, by);
    EXPECT_NE(state, static_cast<UINT>(-1)) << "no menu item " << item;
    return (state & MF_GRAYED) != 0;
  }
};

TEST_F(StartupTest, WithoutAFileTheDatabaseIsUntitledAndTheRecordCommandsGray) {
  ASSERT_TRUE(session_.Start(kSonafile, {})) << session_.Error();
  EXPECT_TRUE(session_.ExpectTitle("Sonafile - Untitled")) << session_.Error();
  EXPECT_EQ(RecordCount, 0);

  for (UINT item : {130u, 140u, 160u, 320u, 330u, 420u}) EXPECT_TRUE(Grayed(item)) << item;
  EXPECT_TRUE(Grayed(3, MF_BYPOSITION)) << "Search menu";
  EXPECT_TRUE(Grayed(4, MF_BYPOSITION)) << "Options menu";
  for (UINT item : {110u, 120u, 165u, 170u, 210u, 220u, 240u, 310u, 610u}) EXPECT_FALSE(Grayed(item)) << item;
  EXPECT_TRUE(GetMenuState(MainMenu, 220, MF_BYCOMMAND) & MF_CHECKED) << "View > All";

  // The list window, scroll bars and all, covers the client area (no status bar by default).
  ASSERT_NE(ListWindow, 0);
  EXPECT_EQ(GetDlgCtrlID(ListWindow), LIST_WINDOW_ID);
  RECT client, list;
  GetClientRect(MainWindow, &client);
  POINT origin = {0, 0};
  ClientToScreen(MainWindow, &origin);
  GetWindowRect(ListWindow, &list);
  EXPECT_EQ(list.left, origin.x);
  EXPECT_EQ(list.top, origin.y);
  EXPECT_EQ(list.right - list.left, client.right);
  EXPECT_EQ(list.bottom - list.top, client.bottom);
}

TEST_F(StartupTest, WithAFileTheTitleShowsItsNameAndItsFolderBecomesTheCurrentDirectory) {
  std::filesystem::copy_file(SONAFILE_FIXTURES "/rock.sfd", temp_.file("rock.sfd"));
  ASSERT_TRUE(session_.Start(kSonafile, {temp_.file("rock.sfd")})) << session_.Error();
  EXPECT_TRUE(session_.ExpectTitle("Sonafile - ROCK.SFD")) << session_.Error();
  EXPECT_EQ(RecordCount, 3);
  EXPECT_STREQ(CurrentFile, "rock.sfd");
  std::string dir = kernel::HostPathToDos(temp_.path()) + "\\";
  EXPECT_EQ(std::string(CurrentDir), dir);
  for (UINT item : {130u, 140u, 320u, 330u}) EXPECT_FALSE(Grayed(item)) << item;
  EXPECT_FALSE(Grayed(3, MF_BYPOSITION)) << "Search menu";

  // Closing the window as a user would writes the settings, the directory among them.
  ASSERT_TRUE(session_.Key("alt+f4")) << session_.Error();
  EXPECT_TRUE(session_.ExpectExit(0)) << session_.Error();
  std::ifstream ini(temp_.windows_dir() + "/SONAFILE.INI");
  std::stringstream text;
  text << ini.rdbuf();
  EXPECT_NE(text.str().find("LastDir=" + dir), std::string::npos) << text.str();
}

TEST_F(StartupTest, ANameThatCannotBeOpenedIsReportedAndTheProgramGoesOnUntitled) {
  // Two names are one name to the program: the whole line is taken.
  const std::vector<std::vector<std::string>> command_lines = {
      {temp_.file("missing.sfd")},
      {temp_.file("a.sfd"), temp_.file("b.sfd")},
      {temp_.file(std::string(140, 'x') + ".sfd")},  // longer than a file name can be kept
  };
  std::ofstream(temp_.file("a.sfd")).put('\0');
  for (const auto& args : command_lines) {
    SCOPED_TRACE(args[0]);
    ASSERT_TRUE(session_.Start(kSonafile, args)) << session_.Error();
    std::string line = platform::CommandLineFromArguments(args);
    AnsiUpper(line.data());
    EXPECT_TRUE(HasWindowWithText("\nCan't open '" + line + "'")) << session_.Dump();
    ASSERT_TRUE(session_.Key("return")) << session_.Error();
    EXPECT_TRUE(session_.ExpectTitle("Sonafile - Untitled")) << session_.Error();
    EXPECT_EQ(RecordCount, 0);
    EXPECT_STREQ(CurrentFile, "");
    session_.End();
  }
}

TEST_F(StartupTest, AFileInAFolderTooDeepForADosPathOpensAndSavesThroughADriveOfItsOwn) {
  std::filesystem::path deep = temp_.path();
  for (int i = 0; i < 8; ++i) deep /= "a folder with a rather long name " + std::to_string(i);
  std::filesystem::create_directories(deep);
  std::filesystem::copy_file(SONAFILE_FIXTURES "/rock.sfd", deep / "rock.sfd");
  ASSERT_GT(kernel::HostPathToDos((deep / "rock.sfd").string()).size(), 127u);

  ASSERT_TRUE(session_.Start(kSonafile, {(deep / "rock.sfd").string()})) << session_.Error();
  EXPECT_TRUE(session_.ExpectTitle("Sonafile - ROCK.SFD")) << session_.Error() << session_.Dump();
  EXPECT_EQ(RecordCount, 3);
  EXPECT_STREQ(CurrentFile, "rock.sfd");
  EXPECT_STREQ(CurrentDir, "D:\\");

  // Saved in place: the record deleted here is gone from the file in the deep folder.
  ASSERT_TRUE(session_.Key("delete")) << session_.Error();
  ASSERT_TRUE(session_.Type("y")) << session_.Error();
  ASSERT_TRUE(session_.Key("alt+f")) << session_.Error();
  ASSERT_TRUE(session_.Type("s")) << session_.Error();
  EXPECT_EQ(Modified, 0);
  EXPECT_EQ(std::filesystem::file_size(deep / "rock.sfd"), 2u * 256u);
}

// WinPos as it stands in the file, whatever the numbers: a placement that keeps the caption in
// reach is taken as it is; one off the screen or too small to use is brought back onto the
// 1024 x 768 screen at a usable size, and that is what the next exit writes. Huge numbers
// overflow nothing.
TEST_F(StartupTest, APlacementOutOfReachIsBroughtBackOntoTheScreen) {
  struct Case {
    const char* win_pos;
    RECT expected;  // left, top, right, bottom; all 0: the system's own placement
  } const cases[] = {
      {"100 50 640 480", {100, 50, 740, 530}},
      {"900 700 200 150", {900, 700, 1100, 850}},  // mostly off, but the caption can be taken
      {"-10 0 1044 788", {0, 0, 1024, 768}},       // larger than the screen: cut to it
      {"5000 5000 640 480", {384, 288, 1024, 768}},
      {"-5000 100 640 480", {0, 100, 640, 580}},
      {"300 -40 300 200", {300, 0, 600, 200}},      // the caption above the screen
      {"10 10 1 1", {10, 10, 10 + 768, 10 + 576}},  // the size the system gives a new window
      {"2147483647 2147483647 99999 99999", {0, 0, 1024, 768}},
      {"2147483647 5 2147483647 300", {0, 5, 1024, 305}},
      {"-2147483648 -2147483648 -2147483648 9", {0, 0, 768, 576}},
      {"10 10 0 300", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.win_pos);
    std::ofstream(temp_.windows_dir() + "/SONAFILE.INI") << "[SONAFILE]\nWinPos=" << c.win_pos << "\n";
    ASSERT_TRUE(session_.Start(kSonafile, {})) << session_.Error();
    RECT r;
    GetWindowRect(MainWindow, &r);
    RECT expected = c.expected;
    if (expected.right == 0) {
      EXPECT_EQ(r.right - r.left, 768);
      EXPECT_EQ(r.bottom - r.top, 576);
      expected = r;
    } else {
      EXPECT_EQ(r.left, expected.left);
      EXPECT_EQ(r.top, expected.top);
      EXPECT_EQ(r.right, expected.right);
      EXPECT_EQ(r.bottom, expected.bottom);
    }
    ASSERT_TRUE(session_.Key("alt+f4")) << session_.Error();
    ASSERT_TRUE(session_.ExpectExit(0)) << session_.Error();
    char text[64];
    GetPrivateProfileString("SONAFILE", "WinPos", "", text, sizeof text, "SONAFILE.INI");
    EXPECT_EQ(std::string(text), std::to_string(expected.left) + " " + std::to_string(expected.top) + " " +
                                     std::to_string(expected.right - expected.left) + " " +
                                     std::to_string(expected.bottom - expected.top));
    session_.End();
  }
}

}  // namespace
