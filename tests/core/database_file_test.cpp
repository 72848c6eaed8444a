// Loading and saving database files: the size rules, byte-exact round trips, the save path, and
// failures that tell the user and lose nothing.
#include "core/database_file.h"

#include "core/file_save.h"
#include "core/record_store.h"
#include "dialogs/file_names.h"
#include "listview/list_view.h"
#include "platform_runtime.h"
#include "platform_testing.h"
#include "program_test_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using program_testing::BoxRecorder;
using program_testing::DosPath;
using program_testing::ShownBox;
using testing_support::FileExists;
using testing_support::FileSizeLimit;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;
using Bytes = std::vector<unsigned char>;

namespace {

// Records as a damaged or well-used file holds them: text fields followed by leftovers behind
// their zeros, reserved bytes that are not zero, and one Artist that fills its field completely.
Bytes MakeRecords(int count, unsigned seed = 1) {
  // The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes on every
  // run. Tests use different seeds where old and new contents must be told apart.
  std::mt19937 random(seed);
  Bytes bytes(static_cast<size_t>(count) * RECORD_SIZE);
  // The random bytes go in first and the fields are written over them, so whatever follows each
  // terminating zero stays random. A save that tidied the fields would therefore fail a byte
  // comparison.
  for (auto& b : bytes) b = static_cast<unsigned char>(random());
  for (int i = 0; i < count; i++) {
    auto* record = reinterpret_cast<MusicRecord*>(&bytes[static_cast<size_t>(i) * RECORD_SIZE]);
    std::string artist = "Artist " + std::to_string(i);
    std::memcpy(record->Artist, artist.c_str(), artist.size() + 1);
    std::memcpy(record->Title, "Title", 6);
    std::memcpy(record->Year, "1977", 5);
  }
  // This overwrites the first record's Artist, its terminating zero included, so code that looks
  // for the end of the string would run into the next field.
  if (count > 0) std::memset(bytes.data(), 'X', sizeof(MusicRecord::Artist));
  return bytes;
}

// Gives each test a temporary folder and points the program's global state at it. The store,
// CurrentDir, CurrentFile and Modified are shared by all tests of the process, so they are reset
// both before and after each one.
class DatabaseFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::StartLikeANewProcess();
    dir_ = DosPath(temp_.path());
    lstrcpyn(CurrentDir, (dir_ + "\\").c_str(), sizeof CurrentDir);
    // Taken after the reset, so that ExpectUntitledAndEmpty can tell whether a failed load kept
    // any memory block.
    baseline_ = platform::testing::LiveGlobalBlocks();
  }
  void TearDown() override { testing_support::StartLikeANewProcess(); }

  // Opens a file for loading as start-up and the Open dialog do.
  void OpenForLoad(const std::string& name) {
    std::string path = dir_ + "\\" + name;
    DbFileHandle = OpenFile(path.c_str(), &DbOfStruct, OF_READ);
    // A failed ASSERT in a helper ends the helper only; the test that called it goes on.
    ASSERT_NE(DbFileHandle, HFILE_ERROR) << path;
    // The size is taken here, apart from the read. LoadDatabase works from DbFileSize, which lets
    // a test change the file between the two.
    DbFileSize = static_cast<uint64_t>(GetFileSize64(DbFileHandle));
    lstrcpyn(CurrentFile, name.c_str(), sizeof CurrentFile);
  }
  // Puts `records` (whole records) into the store as a load would, named `name`, modified.
  void SetStore(const Bytes& records, const char* name) {
    WORD count = static_cast<WORD>(records.size() / RECORD_SIZE);
    // InitStore takes a size in bytes, not a count. RecordCount is set next, then the store is
    // locked, and only then are the records written through RecordTable.
    ASSERT_EQ(InitStore(static_cast<DWORD>(records.size())), 1);
    RecordCount = count;
    ASSERT_EQ(LockStore(), 1);
    // Each record is copied through its own table entry, so this does not need the records to lie
    // next to each other in memory.
    for (WORD i = 0; i < count; i++) std::memcpy(RecordTable[i], &records[i * RECORD_SIZE], RECORD_SIZE);
    UnlockStore();
    lstrcpyn(CurrentFile, name, sizeof CurrentFile);
    Modified = 1;
  }
  std::string Upper(const std::string& name) const {
    std::string upper = dir_ + "\\" + name;
    // AnsiUpper changes the string in place. Messages show paths in upper case, while the file on
    // disk keeps its own spelling.
    AnsiUpper(upper.data());
    return upper;
  }
  Bytes StoreBytes() const {
    Bytes bytes;
    for (WORD i = 0; i < RecordCount; i++) {
      auto* p = reinterpret_cast<const unsigned char*>(RecordTable[i]);
      bytes.insert(bytes.end(), p, p + RECORD_SIZE);
    }
    return bytes;
  }
  void ExpectUntitledAndEmpty() {
    EXPECT_EQ(RecordCount, 0);
    EXPECT_EQ(BlockCount, 0);
    EXPECT_STREQ(CurrentFile, "");
    EXPECT_EQ(Modified, 0);
    EXPECT_EQ(DbFileHandle, HFILE_ERROR) << "the file was left open";
    EXPECT_EQ(platform::testing::LiveGlobalBlocks(), baseline_);
  }
  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    // Only regular files directly in the folder are listed. The iterator gives them in no fixed
    // order, so they are sorted before tests compare them.
    for (auto& entry : std::filesystem::directory_iterator(temp_.path()))
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir temp_;
  std::string dir_;
  size_t baseline_ = 0;
};

TEST_F(DatabaseFileTest, LoadTakesOnlyWholeRecordsUpToTheLimit) {
  // A record is 256 bytes, so 256000 is exactly 1000 records and the most that loads, 256256 is
  // one record more, and 300 is one record and 44 bytes over.
  struct Case {
    size_t bytes;
    const char* message;  // nullptr: the load succeeds
  } cases[] = {
      {0, nullptr},
      {256000, nullptr},
      {256256, "\nFile contents too large to read"},
      {300, "\nFile contents not recognized"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // The division drops the remainder and resize makes up for it: for 300 bytes it gives one
    // record, then 44 bytes of 0x55.
    Bytes content = MakeRecords(static_cast<int>(c.bytes / RECORD_SIZE));
    content.resize(c.bytes, 0x55);
    ASSERT_TRUE(WriteBytes(temp_.file("rock.sfd"), content));
    OpenForLoad("rock.sfd");
    BoxRecorder boxes;
    // A record found in the database before is none of the new one's, loaded or not.
    FoundRecord = 0;
    if (c.message) {
      EXPECT_EQ(LoadDatabase(), 0);
      EXPECT_EQ(boxes.boxes(), (std::vector<ShownBox>{{STOPBOX, c.message}}));
      ExpectUntitledAndEmpty();
      EXPECT_EQ(FoundRecord, -1);
    } else {
      EXPECT_EQ(LoadDatabase(), 1);
      EXPECT_TRUE(boxes.boxes().empty());
      EXPECT_EQ(RecordCount, c.bytes / RECORD_SIZE);
      EXPECT_EQ(StoreBytes(), content);
      EXPECT_STREQ(CurrentFile, "rock.sfd");
      EXPECT_EQ(DbFileHandle, HFILE_ERROR) << "the file was left open";
      EXPECT_EQ(FoundRecord, -1);
    }
  }
}

TEST_F(DatabaseFileTest, FilesOfFourGibibytesOrMoreAreRefusedNotWrapped) {
  // Sizes that a 32-bit size would take for an empty file and for two records.
  for (uint64_t size : {uint64_t{1} << 32, (uint64_t{1} << 32) + 512}) {
    SCOPED_TRACE(size);
    std::string host = temp_.file("huge.sfd");
    { WriteBytes(host, {}); }
    // Growing the file with truncate leaves a hole, so no four gibibytes have to be written.
    ASSERT_EQ(::truncate(host.c_str(), static_cast<off_t>(size)), 0);
    OpenForLoad("huge.sfd");
    // Makes sure the full 64-bit size reached the global, so that the refusal below is
    // LoadDatabase's answer to that size.
    ASSERT_EQ(DbFileSize, size);
    BoxRecorder boxes;
    EXPECT_EQ(LoadDatabase(), 0);
    EXPECT_EQ(boxes.boxes(), (std::vector<ShownBox>{{STOPBOX, "\nFile contents too large to read"}}));
    ExpectUntitledAndEmpty();
    std::filesystem::remove(host);
  }
}

TEST_F(DatabaseFileTest, AShortReadReportsBothSizesAndLeavesAnUntitledDatabase) {
  ASSERT_TRUE(WriteBytes(temp_.file("rock.sfd"), MakeRecords(4)));
  OpenForLoad("rock.sfd");
  // The file shrinks between the size being taken and the records being read.
  std::filesystem::resize_file(temp_.file("rock.sfd"), 600);
  BoxRecorder boxes;
  EXPECT_EQ(LoadDatabase(), 0);
  // The 600 bytes hold two whole records and 88 bytes more, yet none of them are kept: a short
  // read drops the whole load.
  EXPECT_EQ(boxes.boxes(),
            (std::vector<ShownBox>{{STOPBOX, "Error reading 'ROCK.SFD'\nFile Size = 1024\nBytes Read = 600"}}));
  ExpectUntitledAndEmpty();
}

TEST_F(DatabaseFileTest, LoadAndSaveKeepEveryByte) {
  Bytes original = MakeRecords(3, 7);
  ASSERT_TRUE(WriteBytes(temp_.file("rock.sfd"), original));
  OpenForLoad("rock.sfd");
  ASSERT_EQ(LoadDatabase(), 1);
  // Set by hand so that the check for 0 below shows that saving clears it.
  Modified = 1;
  BoxRecorder boxes;
  EXPECT_EQ(SaveDatabase(), 1);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(Modified, 0);
  EXPECT_EQ(ReadBytes(temp_.file("rock.sfd")), original);
  EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"rock.sfd"})) << "a temporary file was left behind";

  // An empty database saves as a file of no bytes.
  ClearStore();
  // CurrentFile outlives ClearStore, so this save goes to the same file and cuts it to nothing.
  EXPECT_EQ(SaveDatabase(), 1);
  EXPECT_TRUE(ReadBytes(temp_.file("rock.sfd")).empty());
}

TEST_F(DatabaseFileTest, SavePathJoinsDirectoryAndNameOrTakesANameWithItsOwnPath) {
  struct Case {
    const char* dir;
    const char* file;
    const char* path;
    const char* dir_after;
    const char* file_after;
  } cases[] = {
      {"C:\\DATA", "ROCK.SFD", "C:\\DATA\\ROCK.SFD", "C:\\DATA", "ROCK.SFD"},
      {"C:\\DATA\\", "ROCK.SFD", "C:\\DATA\\ROCK.SFD", "C:\\DATA\\", "ROCK.SFD"},
      {"C:\\", "ROCK.SFD", "C:\\ROCK.SFD", "C:\\", "ROCK.SFD"},
      {"", "ROCK.SFD", "\\ROCK.SFD", "", "ROCK.SFD"},
      {"C:\\OLD", "C:\\DATA\\ROCK.SFD", "C:\\DATA\\ROCK.SFD", "C:\\DATA\\", "ROCK.SFD"},
      {"C:\\OLD", "A:ROCK.SFD", "A:ROCK.SFD", "A:", "ROCK.SFD"},
  };
  BoxRecorder boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dir) + " + " + c.file);
    lstrcpyn(CurrentDir, c.dir, sizeof CurrentDir);
    lstrcpyn(CurrentFile, c.file, sizeof CurrentFile);
    char path[OFS_MAXPATHNAME];
    // FormSavePath may rewrite CurrentDir and CurrentFile, so both are set afresh for each case
    // and checked afterwards. A backslash is added only where the directory lacks one. A name with
    // its own path replaces the directory, and "A:" is joined without a backslash, which would
    // turn it into the root of the drive.
    ASSERT_EQ(FormSavePath(path, sizeof path), 1);
    EXPECT_STREQ(path, c.path);
    EXPECT_STREQ(CurrentDir, c.dir_after);
    EXPECT_STREQ(CurrentFile, c.file_after);
  }
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(DatabaseFileTest, APathTooLongForAFileNameIsRefusedBeforeAnythingIsWritten) {
  // The padding brings the directory to 121 characters. With a backslash and the 14 characters of
  // the name the path has 136, more than the 128 of OFS_MAXPATHNAME.
  std::string dir = dir_ + "\\" + std::string(120 - dir_.size(), 'D');
  lstrcpyn(CurrentDir, dir.c_str(), sizeof CurrentDir);
  lstrcpyn(CurrentFile, "collection.sfd", sizeof CurrentFile);
  Modified = 1;
  BoxRecorder boxes;
  EXPECT_EQ(SaveDatabase(), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].kind, STOPBOX);
  std::string upper_path = dir + "\\COLLECTION.SFD";
  AnsiUpper(upper_path.data());
  EXPECT_EQ(boxes.boxes()[0].text, "\nFile name too long:\n'" + upper_path + "'");
  // The changes still count as unsaved, so the user can try again under another name.
  EXPECT_EQ(Modified, 1);
  EXPECT_TRUE(FilesInFolder().empty());
}

TEST_F(DatabaseFileTest, ANameWithItsOwnDirectoryIsSplitBySavingAndSavedAgainInPlace) {
  Bytes records = MakeRecords(2);
  ASSERT_EQ(InitStore(static_cast<DWORD>(records.size())), 1);
  RecordCount = 2;
  ASSERT_EQ(LockStore(), 1);
  // One copy fills both records, which needs the second to follow the first directly in memory.
  std::memcpy(RecordTable[0], records.data(), records.size());
  UnlockStore();
  lstrcpyn(CurrentDir, "C:\\ELSEWHERE", sizeof CurrentDir);
  lstrcpyn(CurrentFile, (dir_ + "\\ROCK.SFD").c_str(), sizeof CurrentFile);

  ASSERT_EQ(SaveDatabase(), 1);
  // Saving moves the directory out of the name and into CurrentDir. The second save below starts
  // from the split pair and has to arrive at the same file.
  EXPECT_EQ(std::string(CurrentDir), dir_ + "\\");
  EXPECT_STREQ(CurrentFile, "ROCK.SFD");
  EXPECT_EQ(ReadBytes(temp_.file("ROCK.SFD")), records);

  RecordTable[1]->Title[0] = 'Z';
  // The same change is made in the expected bytes, one record further on plus the offset of Title.
  // The first save cleared Modified and nothing sets it again, so the second shows that
  // SaveDatabase writes whatever the flag says.
  records[RECORD_SIZE + offsetof(MusicRecord, Title)] = 'Z';
  ASSERT_EQ(SaveDatabase(), 1);
  EXPECT_EQ(ReadBytes(temp_.file("ROCK.SFD")), records);
  EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"ROCK.SFD"}));
}

TEST_F(DatabaseFileTest, AFailedOpenShowsTheErrorAndTheDebugBoxAndKeepsTheChanges) {
  // The folder does not exist, so the save fails at the open. That shows two boxes in this order,
  // the error and then the bare path, where a failed write shows only one.
  lstrcpyn(CurrentDir, (dir_ + "\\missing").c_str(), sizeof CurrentDir);
  lstrcpyn(CurrentFile, "rock.sfd", sizeof CurrentFile);
  Modified = 1;
  BoxRecorder boxes;
  EXPECT_EQ(SaveDatabase(), 0);
  std::string upper = dir_ + "\\MISSING\\ROCK.SFD";
  AnsiUpper(upper.data());
  EXPECT_EQ(boxes.boxes(), (std::vector<ShownBox>{{STOPBOX, "\nError opening '" + upper + "'"}, {"DEBUG", upper}}));
  EXPECT_EQ(Modified, 1);
}

TEST_F(DatabaseFileTest, AFailedWriteKeepsTheOldFileWhole) {
  Bytes old_file = MakeRecords(3, 3);
  ASSERT_TRUE(WriteBytes(temp_.file("rock.sfd"), old_file));
  // Another seed and another length than the old file, so neither a mixture nor a cut copy could
  // equal the old contents.
  Bytes records = MakeRecords(10, 4);
  ASSERT_EQ(InitStore(static_cast<DWORD>(records.size())), 1);
  RecordCount = 10;
  ASSERT_EQ(LockStore(), 1);
  for (int i = 0; i < 10; i++) std::memcpy(RecordTable[i], &records[i * RECORD_SIZE], RECORD_SIZE);
  UnlockStore();
  lstrcpyn(CurrentFile, "rock.sfd", sizeof CurrentFile);
  Modified = 1;

  BoxRecorder boxes;
  int result;
  {
    // Three records take 768 bytes, so the limit leaves 232 of the fourth record's 256. The inner
    // block ends the limit before the files are looked at.
    FileSizeLimit limit(1000);  // the fourth record is cut short
    result = SaveDatabase();
  }
  EXPECT_EQ(result, 0);
  std::string upper = dir_ + "\\ROCK.SFD";
  AnsiUpper(upper.data());
  EXPECT_EQ(boxes.boxes(), (std::vector<ShownBox>{{STOPBOX, "\nError writing to '" + upper + "'"}}));
  EXPECT_EQ(Modified, 1);
  EXPECT_EQ(ReadBytes(temp_.file("rock.sfd")), old_file);
  EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"rock.sfd"})) << "the partial file was left behind";
}

// The new file goes beside the old one under a spare name: a file of the user's that already
// has the first spare name is neither emptied nor replaced, and a target that could not be
// written over (here a folder of that name) fails as an open does.
TEST_F(DatabaseFileTest, SavingLeavesOtherFilesAloneAndRefusesWhatItCouldNotOverwrite) {
  Bytes keep = MakeRecords(1, 7);
  ASSERT_TRUE(WriteBytes(temp_.file("rock.$$$"), keep));
  Bytes records = MakeRecords(2, 5);
  ASSERT_EQ(InitStore(static_cast<DWORD>(records.size())), 1);
  RecordCount = 2;
  ASSERT_EQ(LockStore(), 1);
  for (int i = 0; i < 2; i++) std::memcpy(RecordTable[i], &records[i * RECORD_SIZE], RECORD_SIZE);
  UnlockStore();
  lstrcpyn(CurrentFile, "rock.sfd", sizeof CurrentFile);
  Modified = 1;
  {
    // This recorder ends with its block, so the one for the failing save starts with an empty
    // list.
    BoxRecorder boxes;
    EXPECT_EQ(SaveDatabase(), 1);
    EXPECT_TRUE(boxes.boxes().empty());
  }
  EXPECT_EQ(ReadBytes(temp_.file("rock.sfd")), records);
  EXPECT_EQ(ReadBytes(temp_.file("rock.$$$")), keep);
  EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"rock.$$$", "rock.sfd"}));

  std::filesystem::create_directory(temp_.file("tape.sfd"));
  lstrcpyn(CurrentFile, "tape.sfd", sizeof CurrentFile);
  Modified = 1;
  BoxRecorder boxes;
  EXPECT_EQ(SaveDatabase(), 0);
  std::string upper = dir_ + "\\TAPE.SFD";
  AnsiUpper(upper.data());
  EXPECT_EQ(boxes.boxes(), (std::vector<ShownBox>{{STOPBOX, "\nError opening '" + upper + "'"}, {"DEBUG", upper}}));
  EXPECT_EQ(Modified, 1);
  EXPECT_TRUE(std::filesystem::is_directory(temp_.file("tape.sfd")));
  // The folder tape.sfd does not appear here, because FilesInFolder lists regular files only.
  EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"rock.$$$", "rock.sfd"}));
}

// What earlier saves, or anything else, left under the names a save might use never stops a save
// nor catches its records: 36 spare files, a folder and a link of the old spare names.
TEST_F(DatabaseFileTest, NothingLeftBesideTheFileStopsOrRedirectsASave) {
  struct Setup {
    const char* what;
    void (*make)(const TempDir&);
  } const setups[] = {
      {"36 leftover spares",
       [](const TempDir& t) {
         // The names run from .$$$ for 0 through .$$1 to .$$9, then from .$$A for 10 to .$$Z for
         // 35.
         for (int n = 0; n < 36; n++) {
           char extension[8];
           wsprintf(extension, n == 0 ? ".$$$" : ".$$%c", n < 10 ? '0' + n : 'A' + n - 10);
           WriteBytes(t.file(std::string("rock") + extension), {1});
         }
       }},
      {"a folder", [](const TempDir& t) { std::filesystem::create_directory(t.file("rock.$$$")); }},
      {"a link to elsewhere",
       [](const TempDir& t) { symlink(t.file("stolen.sfd").c_str(), t.file("rock.$$$").c_str()); }},
  };
  for (const Setup& setup : setups) {
    SCOPED_TRACE(setup.what);
    // Every setup gets its own folder, so nothing from the round before can take part in this one.
    TempDir fresh;
    dir_ = DosPath(fresh.path());
    lstrcpyn(CurrentDir, (dir_ + "\\").c_str(), sizeof CurrentDir);
    ASSERT_TRUE(WriteBytes(fresh.file("rock.sfd"), MakeRecords(1, 2)));
    setup.make(fresh);
    Bytes records = MakeRecords(3, 9);
    // Gives up the store of the round before; SetStore then builds a new one.
    ClearStore();
    SetStore(records, "rock.sfd");
    BoxRecorder boxes;
    EXPECT_EQ(SaveDatabase(), 1);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(Modified, 0);
    EXPECT_EQ(ReadBytes(fresh.file("rock.sfd")), records);
    // symlink_status does not follow links, so this also proves that the saved file is not itself
    // a link.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(fresh.file("rock.sfd"))));
    // The link's target does not exist at first, so a write that followed the link would have
    // created it.
    EXPECT_FALSE(std::filesystem::exists(fresh.file("stolen.sfd"))) << "the records went through the link";
  }
}

// A collection opened through a symbolic link is saved into the file the link names: the link
// stays, and so do the file's permissions.
TEST_F(DatabaseFileTest, SavingThroughALinkWritesTheRealFileAndKeepsItsMode) {
  std::filesystem::create_directory(temp_.file("music"));
  ASSERT_TRUE(WriteBytes(temp_.file("music/rock.sfd"), MakeRecords(2, 1)));
  ASSERT_EQ(chmod(temp_.file("music/rock.sfd").c_str(), 0640), 0);
  // A relative target is resolved from the folder that holds the link, so this one leads into
  // music.
  ASSERT_EQ(symlink("music/rock.sfd", temp_.file("rock.sfd").c_str()), 0);
  OpenForLoad("rock.sfd");
  ASSERT_EQ(LoadDatabase(), 1);
  RecordTable[0]->Title[0] = 'Z';
  Modified = 1;
  // Taken after the edit and before the save, so it holds exactly what the file should contain.
  Bytes expected = StoreBytes();

  BoxRecorder boxes;
  EXPECT_EQ(SaveDatabase(), 1);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_TRUE(std::filesystem::is_symlink(temp_.file("rock.sfd")));
  EXPECT_EQ(ReadBytes(temp_.file("music/rock.sfd")), expected);
  struct stat st;
  ASSERT_EQ(stat(temp_.file("music/rock.sfd").c_str(), &st), 0);
  // The mask removes the file type and keeps the permission bits, along with the set-id and sticky
  // bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A folder the user may not write: a collection that may be written is saved in place, one that
// is new there cannot be made and says so; nothing is left anywhere. Without root's privileges.
TEST_F(DatabaseFileTest, AReadOnlyFolderTakesSavesOfItsWritableFilesOnly) {
  std::filesystem::create_directory(temp_.file("locked"));
  ASSERT_TRUE(WriteBytes(temp_.file("locked/rock.sfd"), MakeRecords(2, 1)));
  // The file is open to everyone while its folder allows no new entries, so only writing in place
  // can succeed. The folders above stay passable, and the Windows directory is writable so that a
  // spare file put there would show up in the last check.
  chmod(temp_.file("locked/rock.sfd").c_str(), 0666);
  chmod(temp_.file("locked").c_str(), 0555);
  chmod(temp_.path().c_str(), 0755);
  chmod(temp_.windows_dir().c_str(), 0777);
  Bytes records = MakeRecords(5, 6);
  SetStore(records, "rock.sfd");
  lstrcpyn(CurrentDir, (dir_ + "\\locked\\").c_str(), sizeof CurrentDir);
  const std::string upper_new = Upper("LOCKED\\TAPE.SFD");

  // The outcome comes back as a number: 1 if the save in place went wrong, 2 if the new file did
  // not fail or Modified was lost, 3 if the boxes differ. One recorder serves both saves, since
  // the first must show nothing.
  int outcome = testing_support::RunUnprivileged([&] {
    BoxRecorder boxes;
    if (SaveDatabase() != 1 || !boxes.boxes().empty() || Modified != 0) return 1;
    lstrcpyn(CurrentFile, "tape.sfd", sizeof CurrentFile);
    Modified = 1;
    if (SaveDatabase() != 0 || Modified != 1) return 2;
    std::vector<ShownBox> expected = {{STOPBOX, "\nError opening '" + upper_new + "'"}, {"DEBUG", upper_new}};
    return boxes.boxes() == expected ? 0 : 3;
  });
  // The folder must be writable again before its contents can be deleted with the temporary
  // directory.
  chmod(temp_.file("locked").c_str(), 0755);
  EXPECT_EQ(outcome, 0);
  EXPECT_EQ(ReadBytes(temp_.file("locked/rock.sfd")), records);
  std::vector<std::string> left;
  for (auto& e : std::filesystem::directory_iterator(temp_.file("locked"))) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"rock.sfd"});
  EXPECT_TRUE(std::filesystem::is_empty(temp_.windows_dir()));
}

// Saves killed at random moments: the file is always one whole generation of records, never a
// mixture or a part, and what the kills leave behind never stops the next save.
TEST_F(DatabaseFileTest, AKilledSaveLeavesTheOldFileOrTheNewOneNeverAPart) {
  const std::string dos = dir_ + "\\rock.sfd";
  const std::string host = temp_.file("rock.sfd");
  // Generation g holds 1 + g % 40 records, each with g in its Title and its place in its Artist.
  auto records_of = [](int g) {
    // Generation 41 has 1 + 41 % 40 = 2 records. The lengths change from one generation to the
    // next, and the bytes start as zeros so that a generation can be rebuilt exactly for
    // comparison.
    Bytes bytes(static_cast<size_t>(1 + g % 40) * RECORD_SIZE, 0);
    for (size_t i = 0; i < bytes.size() / RECORD_SIZE; i++) {
      auto* r = reinterpret_cast<MusicRecord*>(&bytes[i * RECORD_SIZE]);
      wsprintf(r->Title, "%d", g);
      wsprintf(r->Artist, "%d", static_cast<int>(i));
    }
    return bytes;
  };
  auto generation_in = [&](const Bytes& file) {
    // An empty file is a failure too, because each generation has at least one record.
    if (file.empty() || file.size() % RECORD_SIZE) return -1;
    // The first record's Title names the generation; that generation is then built again and
    // compared with the whole file, so one foreign or missing record gives -1.
    int g = std::atoi(reinterpret_cast<const MusicRecord*>(file.data())->Title);
    return records_of(g) == file ? g : -1;
  };
  auto save = [&](int g) {
    Bytes bytes = records_of(g);
    // The table points into bytes, which therefore has to stay alive and unchanged until the write
    // returns.
    std::vector<MusicRecord*> table;
    for (size_t i = 0; i < bytes.size() / RECORD_SIZE; i++)
      table.push_back(reinterpret_cast<MusicRecord*>(&bytes[i * RECORD_SIZE]));
    return WriteRecordFile(dos.c_str(), table.data(), static_cast<WORD>(table.size()), nullptr);
  };
  // Puts a whole generation 0 in place, so that even the first kill has an old file to leave
  // behind.
  ASSERT_EQ(save(0), 1);

  std::mt19937 random(13);
  int generation = 0;
  for (int round = 0; round < 60; round++) {
    const int first = generation + 1;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child saves one generation after another until it is killed, so it never returns into
      // the test framework's code.
      for (int g = first;; g++) save(g);
    }
    usleep(std::uniform_int_distribution<int>(0, 20000)(random));
    // SIGKILL cannot be caught, so the child gets no chance to tidy up. The wait that follows
    // makes sure it is gone before the file is read.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    int found = generation_in(ReadBytes(host));
    // The number may stay the same when no save finished in time, but it must not fall. The -1 for
    // a broken file fails here as well.
    ASSERT_GE(found, generation) << "round " << round << ": the file is neither an old nor a new generation";
    generation = found;
  }
  EXPECT_GT(generation, 0) << "no save ever finished";
  ASSERT_EQ(save(generation + 1), 1) << "a leftover stopped the next save";
  EXPECT_EQ(generation_in(ReadBytes(host)), generation + 1);
  // The spares of the killed saves are hidden, and go once they are old enough that no running
  // save can own them.
  for (const std::string& name : FilesInFolder()) {
    if (name == "rock.sfd") continue;
    EXPECT_EQ(name[0], '.') << name;
    // Sets both the access and the modification time back by an hour, so the next save takes the
    // spares for abandoned ones and removes them.
    timespec long_ago[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    utimensat(AT_FDCWD, temp_.file(name).c_str(), long_ago, 0);
  }
  ASSERT_EQ(save(generation + 2), 1);
  EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"rock.sfd"}));
}

TEST(FileNames, SplitPathCutsAtTheLastBackslashOrColon) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
  } cases[] = {
      {"H:\\music\\rock.sfd", "H:\\music\\", "rock.sfd"},
      {"C:\\rock.sfd", "C:\\", "rock.sfd"},
      {"A:rock.sfd", "A:", "rock.sfd"},
      {"rock.sfd", "", "rock.sfd"},
      {"\\rock.sfd", "\\", "rock.sfd"},
      {"C:\\DATA\\", "C:\\DATA\\", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // The buffers start with text in them, so the cases with an empty directory or name prove that
    // SplitPath writes an empty string and does not leave the buffer alone.
    char dir[128] = "junk";
    char name[128] = "junk";
    // The separator stays with the directory, so dir followed by name gives the path again:
    // "A:rock.sfd" splits into "A:" and "rock.sfd".
    SplitPath(dir, name, c.path);
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
  }
}

}  // namespace
