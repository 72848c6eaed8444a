// The file-name rules the dialogs share (the default extension, the pattern's extension), the
// check before a Save As writes, and what the question about unsaved changes does with each
// answer.
#include "core/database_file.h"
#include "core/record_store.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/file_names.h"
#include "platform_runtime.h"
#include "program_test_support.h"
#include "shell/commands.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

using program_testing::BoxRecorder;
using program_testing::DosPath;
using program_testing::ShownBox;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

class FileNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::StartLikeANewProcess();
    dir_ = DosPath(temp_.path());
    lstrcpyn(CurrentDir, dir_.c_str(), sizeof CurrentDir);
  }
  void TearDown() override { testing_support::StartLikeANewProcess(); }
  TempDir temp_;
  std::string dir_;
};

TEST_F(FileNamesTest, TheDefaultExtensionGoesOnlyOnNamesWithoutADotAndOnlyWhereItFits) {
  struct Case {
    const char* name;
    int size;
    const char* result;
    int fitted;
  } cases[] = {
      {"rock", 128, "rock.sfd", 1},  // typed names come in small letters: so does the extension
      {"Rock", 128, "Rock.SFD", 1},
      {"rock.bak", 128, "rock.bak", 1},
      {"rock.", 128, "rock.", 1},
      {"c:\\r.e.m\\rock", 128, "c:\\r.e.m\\rock.sfd", 1},  // a folder's dot is not the file's
      {"..\\Rock", 128, "..\\Rock.SFD", 1},
      {"H:\\Music\\rock", 128, "H:\\Music\\rock.sfd", 1},  // the file's own name decides the case
      {"h:\\caf\xe9 cr\xe8me", 128, "h:\\caf\xe9 cr\xe8me.sfd", 1},
      {"12345", 10, "12345.sfd", 1},  // exactly full
      {"123456", 10, "123456", 0},    // one more would be cut: left as it was
  };
  for (const Case& c : cases) {
    char name[128];
    lstrcpy(name, c.name);
    EXPECT_EQ(AddDefaultExt(name, c.size), c.fitted) << c.name;
    EXPECT_STREQ(name, c.result) << c.name;
  }
}

TEST_F(FileNamesTest, APatternsPlainExtensionBecomesTheDefaultExtension) {
  // clang-format off
  struct Case {
    const char* pattern;
    const char* ext;
  } cases[] = {
      {"*.BAK", ".BAK"}, {"rock*.txt", ".txt"}, {"*.*", ".SFD"},   {"rock.*", ".SFD"},  {"*.S?D", ".SFD"},
      {"*", ".SFD"},     {"*.json", ".SFD"},    {"a*.b.c", ".b.c"}, {"a*.b.cd", ".SFD"},  // more than four: kept
  };
  // clang-format on
  for (const Case& c : cases) {
    lstrcpy(DefaultExt, ".SFD");
    lstrcpy(FilePattern, c.pattern);
    TakePatternExt();
    EXPECT_STREQ(DefaultExt, c.ext) << c.pattern;
  }
}

// The target is looked for where the save will write it, and only a Yes replaces a file.
TEST_F(FileNamesTest, TheSaveTargetIsRefusedForWildcardsAndAskedAboutWhenItExists) {
  ASSERT_TRUE(WriteBytes(temp_.file("rock.sfd"), {}));
  std::filesystem::create_directory(temp_.file("sub"));
  ASSERT_TRUE(WriteBytes(temp_.file("sub/tape.sfd"), {}));
  struct Case {
    const char* name;
    int answer;
    int result;
    std::vector<ShownBox> boxes;
    const char* name_after;
  } cases[] = {
      {"", 6, 0, {}, ""},
      {"ro?k", 6, 0, {{INFOBOX, "\nWildcards not allowed"}}, "ro?k"},
      {"jazz", 6, 1, {}, "jazz.sfd"},
      {"rock", 6, 1, {{YESNO, "Replace existing ROCK.SFD?"}}, "rock.sfd"},
      {"ROCK.SFD", 7, 0, {{YESNO, "Replace existing ROCK.SFD?"}}, "ROCK.SFD"},  // No
      {"rock", 2, 0, {{YESNO, "Replace existing ROCK.SFD?"}}, "rock.sfd"},      // Escape
      {"rock", -1, 0, {{YESNO, "Replace existing ROCK.SFD?"}}, "rock.sfd"},     // no box could be made
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char name[128];
    lstrcpy(name, c.name);
    BoxRecorder boxes(c.answer);
    EXPECT_EQ(CheckSaveTarget(name), c.result);
    EXPECT_EQ(boxes.boxes(), c.boxes);
    EXPECT_STREQ(name, c.name_after);
  }
  // A name with a directory stands for itself, wherever CurrentDir is.
  std::string in_sub = dir_ + "\\sub\\tape";
  char name[128];
  lstrcpy(name, in_sub.c_str());
  BoxRecorder boxes(7);
  EXPECT_EQ(CheckSaveTarget(name), 0);
  std::string upper = in_sub + ".SFD";
  AnsiUpper(upper.data());
  EXPECT_EQ(boxes.boxes(), (std::vector<ShownBox>{{YESNO, "Replace existing " + upper + "?"}}));
}

// A file the user may not read is still there: replacing it is asked about like any other.
TEST_F(FileNamesTest, AnUnreadableFileIsReplacedOnlyAfterTheQuestion) {
  ASSERT_TRUE(WriteBytes(temp_.file("secret.sfd"), {1}));
  chmod(temp_.file("secret.sfd").c_str(), 0);
  chmod(temp_.path().c_str(), 0755);
  int outcome = testing_support::RunUnprivileged([] {
    char name[128] = "secret";
    BoxRecorder boxes(7);
    if (CheckSaveTarget(name) != 0) return 1;
    return boxes.boxes() == std::vector<ShownBox>{{YESNO, "Replace existing SECRET.SFD?"}} ? 0 : 2;
  });
  EXPECT_EQ(outcome, 0);
}

// Every answer to the question about unsaved changes, for a database with a name: the caller
// may go on only after No or a save that wrote the file.
TEST_F(FileNamesTest, TheSaveQuestionLetsTheCallerGoOnOnlyWhenNothingIsLost) {
  std::vector<unsigned char> old_file(RECORD_SIZE, 'o');
  ASSERT_EQ(InitStore(2 * RECORD_SIZE), 1);
  RecordCount = 2;
  ASSERT_EQ(LockStore(), 1);
  UnlockStore();
  // clang-format off
  struct Case {
    int answer;
    bool folder_exists;
    int result;
    bool written;
  } cases[] = {
      {6, true, 1, true},     // Yes, and the save went well
      {6, false, 0, false},   // Yes, and the save failed: the caller must not give the data up
      {7, true, 1, false},    // No
      {2, true, 0, false},    // Cancel
      {-1, true, 0, false},   // a box that could not be made is no answer at all
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    std::filesystem::remove_all(temp_.file("data"));
    if (c.folder_exists) {
      std::filesystem::create_directory(temp_.file("data"));
      ASSERT_TRUE(WriteBytes(temp_.file("data/rock.sfd"), old_file));
    }
    lstrcpy(CurrentDir, (dir_ + "\\data").c_str());
    lstrcpy(CurrentFile, "rock.sfd");
    Modified = 1;
    BoxRecorder boxes(c.answer);
    EXPECT_EQ(QuerySaveChanges(0), c.result);
    ASSERT_FALSE(boxes.boxes().empty());
    EXPECT_EQ(boxes.boxes()[0], (ShownBox{YESNOCANCEL, "\nSave current changes to: 'ROCK.SFD'"}));
    EXPECT_EQ(Modified, c.written ? 0 : 1);
    if (c.folder_exists) {
      EXPECT_EQ(ReadBytes(temp_.file("data/rock.sfd")).size(), c.written ? 2u * RECORD_SIZE : RECORD_SIZE);
    }
  }
  // Nothing changed: no question at all.
  Modified = 0;
  BoxRecorder boxes(2);
  EXPECT_EQ(QuerySaveChanges(0), 1);
  EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
