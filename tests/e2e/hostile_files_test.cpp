// What the program opens may be anything: settings files that are folders or pipes, a
// collection that is a pipe or a device. None of it stops, hangs or quiets the program.
#include "core/database_file.h"
#include "core/record_store.h"
#include "program_session.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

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

}  // namespace
