// What the program opens may be anything: settings files that are folders or pipes, a
// collection that is a pipe or a device. None of it stops, hangs or quiets the program.
#include "core/database_file.h"
#include "core/record_store.h"
#include "program_session.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class HostileFilesTest : public ProgramTest {};

// The settings cannot be read: the program starts with the defaults, and closing it with changes
// still reaches the question about them.
TEST_F(HostileFilesTest, UnreadableSettingsGiveTheDefaultsAndClosingStillAsksAboutChanges) {
  struct Case {
    const char* file;
    bool pipe;  // else a folder
  } const cases[] = {{"SONAFILE.INI", false}, {"SONAFILE.INI", true}, {"WIN.INI", false}, {"WIN.INI", true}};
  std::filesystem::copy_file(SONAFILE_FIXTURES "/rock.sfd", temp_.file("rock.sfd"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.pipe ? " is a pipe" : " is a folder"));
    const std::string path = temp_.windows_dir() + "/" + c.file;
    std::filesystem::remove_all(temp_.windows_dir());
    std::filesystem::create_directories(temp_.windows_dir());
    if (c.pipe)
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    else
      std::filesystem::create_directory(path);

    ASSERT_TRUE(session_.Start(kSonafile, {temp_.file("rock.sfd")})) << session_.Error();
    ASSERT_TRUE(session_.ExpectTitle("Sonafile - ROCK.SFD")) << session_.Error();
    ASSERT_TRUE(session_.Key("ctrl+d")) << session_.Error();
    ASSERT_TRUE(session_.Type("y")) << session_.Error();
    ASSERT_EQ(Modified, 1);
    ASSERT_TRUE(session_.Key("alt+f4")) << session_.Error();
    EXPECT_TRUE(HasWindowWithText("\nSave current changes to: 'ROCK.SFD'")) << session_.Dump();
    ASSERT_TRUE(session_.Key("escape")) << session_.Error();
    EXPECT_TRUE(session_.Running()) << session_.Error();
    EXPECT_EQ(RecordCount, 2);
    session_.End();
    EXPECT_EQ(std::filesystem::status(path).type(),
              c.pipe ? std::filesystem::file_type::fifo : std::filesystem::file_type::directory);
  }
}

// Only a plain file is a collection: a pipe, a device or a folder is refused as a name that
// cannot be opened, at once.
TEST_F(HostileFilesTest, AnythingButAPlainFileIsRefusedAsACollection) {
  ASSERT_EQ(mkfifo(temp_.file("pipe.sfd").c_str(), 0644), 0);
  std::filesystem::create_directory(temp_.file("folder.sfd"));
  for (const std::string& name : {temp_.file("pipe.sfd"), std::string("/dev/zero"), temp_.file("folder.sfd")}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(session_.Start(kSonafile, {name})) << session_.Error();
    std::string shown = platform::NativeArgumentToDos(name);
    AnsiUpper(shown.data());
    EXPECT_TRUE(HasWindowWithText("\nCan't open '" + shown + "'")) << session_.Dump();
    ASSERT_TRUE(session_.Key("return")) << session_.Error();
    EXPECT_TRUE(session_.ExpectTitle("Sonafile - Untitled")) << session_.Error();
    EXPECT_EQ(RecordCount, 0);
    session_.End();
  }
}

// A collection whose name Windows-1252 cannot write opens under its short alias, shows it in the
// title and saves back into the same file; a missing one is named readably in the message.
TEST_F(HostileFilesTest, ANameOutsideTheCodePageOpensAndSavesUnderItsAlias) {
  const std::string name = temp_.file("Live \xF0\x9F\x8E\xB8.sfd");  // Live 🎸.sfd
  std::filesystem::copy_file(SONAFILE_FIXTURES "/rock.sfd", name);
  ASSERT_TRUE(session_.Start(kSonafile, {name})) << session_.Error();
  EXPECT_TRUE(session_.ExpectTitle("Sonafile - LIVE~1.SFD")) << session_.Error();
  ASSERT_EQ(RecordCount, 3);
  ASSERT_TRUE(session_.Key("ctrl+d")) << session_.Error();
  ASSERT_TRUE(session_.Type("y")) << session_.Error();
  ASSERT_TRUE(session_.Key("alt+f")) << session_.Error();
  ASSERT_TRUE(session_.Type("s")) << session_.Error();
  EXPECT_EQ(Modified, 0);
  EXPECT_EQ(testing_support::ReadBytes(name).size(), 2u * RECORD_SIZE);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(temp_.path())) left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"Live \xF0\x9F\x8E\xB8.sfd", "windows"}));
  session_.End();

  ASSERT_TRUE(session_.Start(kSonafile, {temp_.file("\xE6\x97\xA5\xE6\x9C\xAC.sfd")})) << session_.Error();  // 日本.sfd
  std::string shown = platform::NativeArgumentToDos(temp_.path()) + "\\??.SFD";
  AnsiUpper(shown.data());
  EXPECT_TRUE(HasWindowWithText("\nCan't open '" + shown + "'")) << session_.Dump();
}

}  // namespace
