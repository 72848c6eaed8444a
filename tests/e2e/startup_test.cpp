// Start-up on the headless host, as a user starts the program: without a file, with one, and
// with a name that cannot be opened.
#include "core/database_file.h"
#include "core/record_store.h"
#include "host/entry.h"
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

}  // namespace
