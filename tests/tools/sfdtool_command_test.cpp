// The tool as a user runs it: its command lines, exit statuses and messages, what it writes and
// what it refuses to write.
#include "test_support.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

using testing_support::FileExists;
using testing_support::TempDir;
using tool_testing::MakeRecord;
using tool_testing::Outcome;
using tool_testing::ReadRecords;
using tool_testing::ReadText;
using tool_testing::RunTool;
using tool_testing::WriteRecords;
using tool_testing::WriteText;

namespace {

// Gives the same records for the same count, so a test can write them to a file and later compare
// the file with a fresh call. The number in the artist makes a lost or moved record show.
std::vector<MusicRecord> Numbered(int count) {
  std::vector<MusicRecord> records;
  for (int i = 0; i < count; ++i) records.push_back(MakeRecord({"Artist " + std::to_string(i), "Title"}));
  return records;
}

// One run of the tool with what it must give. It serves the command-line cases and the files that
// check and export refuse.
struct UsageCase {
  std::vector<std::string> args;
  int status;
  std::string says;  // part of what it prints
};

TEST(SfdtoolCommandLine, HelpAndBadUsage) {
  // Status 2 means the command line itself was wrong; a file that cannot be used gives 1 in the
  // tests below. The file names here are never created, so a status of 1 would mean that the tool
  // went on to open them.
  const std::vector<UsageCase> cases = {
      {{}, 2, "a command is needed"},
      {{"--help"}, 0, "Usage: sfdtool COMMAND"},
      {{"help", "import"}, 0, "Usage: sfdtool import FILE.csv -o COLLECTION.SFD"},
      {{"export", "--help"}, 0, "Usage: sfdtool export"},
      {{"check", "-h"}, 0, "Usage: sfdtool check"},
      {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
      {{"export"}, 2, "export needs the collection to read"},
      {{"export", "a.sfd", "b.sfd"}, 2, "export reads one collection"},
      {{"export", "a.sfd", "--append"}, 2, "unknown option '--append' for export"},
      {{"export", "a.sfd", "-o"}, 2, "'-o' needs a file name"},
      {{"import", "a.csv"}, 2, "import needs '-o COLLECTION.SFD'"},
      {{"import", "a.csv", "-o", "b.sfd", "--append", "--force"}, 2, "choose one"},
      {{"import", "a.csv", "-o", "b.sfd", "--delimiter", "ab"}, 2, "the delimiter must be one character"},
      {{"check", "--force", "a.sfd"}, 2, "unknown option '--force' for check"},
  };
  for (const auto& c : cases) {
    Outcome outcome = RunTool(c.args);
    // Joined again for the failure message, since the loop runs many command lines through the
    // same two checks.
    std::string args;
    for (const auto& a : c.args) args += a + " ";
    EXPECT_EQ(outcome.status, c.status) << args;
    // Searches both outputs together, so a case does not say which of the two carries the text.
    EXPECT_NE((outcome.out + outcome.err).find(c.says), std::string::npos) << args << "\n"
                                                                           << outcome.out << outcome.err;
  }
}

// First a sound file, then one with three kinds of damage: no terminating zero, a control
// character and a line break.
TEST(SfdtoolCheck, TellsWhetherTheProgramLoadsTheFileAndWhichRecordsAreDamaged) {
  TempDir temp;
  const std::string clean = temp.file("clean.sfd");
  WriteRecords(clean, Numbered(3));
  Outcome outcome = RunTool({"check", clean});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, clean + ": 3 records; Sonafile will load it; no damaged fields\n");

  std::vector<MusicRecord> records = Numbered(3);
  // Fills the title to its last byte and so overwrites its terminating zero.
  std::memset(records[1].Title, 'T', sizeof records[1].Title);
  // 0x90 has no character in Windows-1252, and the line break follows three letters, hence
  // character 4 in the message.
  records[2] = MakeRecord({"Artist 2", "Title", "\x90", "", "", "", "", "abc\nd"});
  const std::string damaged = temp.file("damaged.sfd");
  WriteRecords(damaged, records);
  outcome = RunTool({"check", damaged});
  // Damage gives status 1 even though the program would load the file, so a script can tell the
  // two results apart.
  EXPECT_EQ(outcome.status, 1);
  // There are three findings but two damaged records, because record 3 has two of them and counts
  // once. The record without its zero is shown with the 41 letters its title holds.
  EXPECT_EQ(outcome.out, damaged + ": record 2 (Artist 1, " + std::string(41, 'T') +
                             "): Title has no terminating zero\n" + damaged +
                             ": record 3 (Artist 2, Title): Label holds the control character 0x90 at character 1\n" +
                             damaged + ": record 3 (Artist 2, Title): Keywords holds a line break at character 4\n" +
                             damaged + ": 3 records; Sonafile will load it, but 2 records have damaged fields\n");
}

TEST(SfdtoolCheck, FilesTheProgramRefuses) {
  TempDir temp;
  // 300 bytes are one record of 256 and 44 bytes more.
  WriteText(temp.file("short.sfd"), std::string(300, 'x'));
  WriteRecords(temp.file("big.sfd"), Numbered(1001));
  // Zero bytes are a whole number of records, none, so the empty file must be accepted and give
  // status 0.
  WriteText(temp.file("empty.sfd"), "");
  mkdir(temp.file("folder.sfd").c_str(), 0755);
  // Opening a pipe to read blocks until a writer opens it. If this test hangs, the tool opened the
  // path before it looked at what kind of file it is.
  mkfifo(temp.file("pipe.sfd").c_str(), 0644);
  const std::vector<UsageCase> cases = {
      {{"check", temp.file("short.sfd")},
       1,
       "Sonafile will not load it: File contents not recognized (300 bytes is not a whole number of 256-byte records)"},
      {{"check", temp.file("big.sfd")},
       1,
       "Sonafile will not load it: File contents too large to read (1001 records; a collection holds 1000)"},
      {{"check", temp.file("empty.sfd")}, 0, "0 records; Sonafile will load it; no damaged fields"},
      {{"check", temp.file("missing.sfd")}, 1, "cannot open '" + temp.file("missing.sfd") + "': No such file"},
      {{"check", temp.file("folder.sfd")}, 1, "is not a file but a folder"},
      {{"check", temp.file("pipe.sfd")}, 1, "is not a file"},  // and does not wait for a writer
      {{"export", temp.file("big.sfd")}, 1, "is no collection Sonafile will load: File contents too large"},
  };
  for (const auto& c : cases) {
    Outcome outcome = RunTool(c.args);
    EXPECT_EQ(outcome.status, c.status) << c.args[1];
    EXPECT_NE((outcome.out + outcome.err).find(c.says), std::string::npos) << outcome.out << outcome.err;
  }
}

// The CSV goes to standard output and the warning to standard error, so that redirected output
// stays pure CSV. The damaged field is still exported and the status stays 0.
TEST(SfdtoolExport, WritesCsvToStandardOutputAndWarnsOfFieldsWithoutTheirZero) {
  TempDir temp;
  std::vector<MusicRecord> records = {MakeRecord({"Bj\xF6rk", "Post", "", "", "", "", "1995", "a, b"}), MakeRecord({})};
  std::memset(records[1].Keywords, 'k', sizeof records[1].Keywords);
  const std::string path = temp.file("c.sfd");
  WriteRecords(path, records);
  Outcome outcome = RunTool({"export", path});
  EXPECT_EQ(outcome.status, 0);
  // The second record has seven empty fields before its keywords, hence the seven commas.
  EXPECT_EQ(outcome.out,
            "Artist,Title,Label,Class,Format,Sort Name,Year,Keywords\r\n"
            "Bj\xC3\xB6rk,Post,,,,,1995,\"a, b\"\r\n"
            ",,,,,,," +
                std::string(41, 'k') + "\r\n");
  EXPECT_EQ(
      outcome.err,
      path + ": warning: record 2: Keywords has no terminating zero; exported as the 41 characters its width holds\n");
}

// One case each for a character that cannot be stored, a text that is too long, too many records
// and a row of the wrong width. They share one target, which works because no case may create it.
TEST(SfdtoolImport, ErrorsNameLineAndColumnAndWriteNothing) {
  TempDir temp;
  const std::string csv = temp.file("in.csv");
  const std::string target = temp.file("out.sfd");
  std::string many = "Artist\n";
  for (int i = 0; i < 1001; ++i) many += "A\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Artist,Title\nA,\xE6\x97\xA5\n", ":2: error: column 2 (Title): U+65E5"},
      {"Artist,Title\nA," + std::string(41, 't') + "\n", ":2: error: column 2 (Title): Title is 41 characters long"},
      {many, ":1002: error: too many records"},
      {"Artist,Title\nA,B,C\n", ":2: error: the row has 3 fields where the header has 2"},
  };
  for (const auto& [text, says] : cases) {
    WriteText(csv, text);
    Outcome outcome = RunTool({"import", csv, "-o", target});
    EXPECT_EQ(outcome.status, 1);
    // The path is joined directly to the line number, which also checks that the message begins
    // its position with the file the user named.
    EXPECT_NE(outcome.err.find(csv + says), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("nothing written to '" + target + "'"), std::string::npos) << outcome.err;
    EXPECT_FALSE(FileExists(target));
  }
}

// The target already holds two records, and neither --force nor --append is given.
TEST(SfdtoolImport, NeverReplacesAFileUnasked) {
  TempDir temp;
  const std::string csv = temp.file("in.csv");
  const std::string target = temp.file("out.sfd");
  WriteText(csv, "Artist\nA\n");
  WriteRecords(target, Numbered(2));
  Outcome outcome = RunTool({"import", csv, "-o", target});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("exists; --force replaces it, --append adds to it"), std::string::npos);
  // Reads the target again, since the right message alone would not show that the file was left as
  // it was.
  EXPECT_TRUE(tool_testing::SameRecords(ReadRecords(target), Numbered(2)));
}

}  // namespace

namespace {

TEST(SfdtoolRoundTrip, ExportThenImportGivesBackTheSameFile) {
  TempDir temp;
  std::vector<MusicRecord> records;
  // Fills the collection to its limit. The remainders vary the records: record 0 has an empty
  // title and a lone line break as keywords, record 1 a quoted title with a comma and keywords
  // that end in the euro sign.
  for (int i = 0; i < RECORD_LIMIT; ++i)
    // clang-format off
    records.push_back(MakeRecord({"Bj\xF6rk " + std::to_string(i), i % 3 ? "say \"hi\", twice" : "",
                                  "two\r\nlines", "", "CD", "", "1997", i % 2 ? "caf\xE9 \x80" : "\n"}));
  // clang-format on
  const std::string original = temp.file("original.sfd");
  WriteRecords(original, records);
  Outcome exported = RunTool({"export", original, "-o", temp.file("all.csv")});
  ASSERT_EQ(exported.status, 0) << exported.err;
  // The report goes to standard error and must be its whole content, so no warning slipped in.
  EXPECT_EQ(exported.err, "sfdtool: exported 1000 records to '" + temp.file("all.csv") + "'\n");
  Outcome imported = RunTool({"import", temp.file("all.csv"), "-o", temp.file("back.sfd")});
  ASSERT_EQ(imported.status, 0) << imported.err;
  // Compares the files themselves, so a stray byte behind a field's terminating zero would show
  // too.
  EXPECT_EQ(ReadText(temp.file("back.sfd")), ReadText(original));

  // Neither command replaces a file unasked; --force does.
  Outcome again = RunTool({"export", original, "-o", temp.file("all.csv")});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("exists; --force replaces it"), std::string::npos) << again.err;
  // Puts a single record into the file first. Otherwise the comparison below would pass even if
  // the forced import wrote nothing.
  WriteRecords(temp.file("back.sfd"), Numbered(1));
  EXPECT_EQ(RunTool({"import", temp.file("all.csv"), "-o", temp.file("back.sfd"), "--force"}).status, 0);
  EXPECT_EQ(ReadText(temp.file("back.sfd")), ReadText(original));
}

// Walks the limit from both sides on one file: one record too many, exactly enough, then a
// collection that is already full. The steps build on each other, so their order matters.
TEST(SfdtoolImport, AppendFillsTheCollectionUpToTheLimitAndNoFurther) {
  TempDir temp;
  const std::string target = temp.file("c.sfd");
  const std::string csv = temp.file("more.csv");
  // Each call gives the one CSV file n rows. Row i, counted from 0, is on line i + 2.
  auto rows = [&](int n) {
    std::string text = "Artist\n";
    for (int i = 0; i < n; ++i) text += "New " + std::to_string(i) + "\n";
    WriteText(csv, text);
  };
  WriteRecords(target, Numbered(990));

  rows(11);
  Outcome refused = RunTool({"import", csv, "-o", target, "--append"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find(
                csv + ":12: error: too many records: a collection holds 1000 records, and 990 are there already"),
            std::string::npos)
      << refused.err;
  // The ten rows that would have fitted are not added either: an append happens as a whole or not
  // at all.
  EXPECT_TRUE(tool_testing::SameRecords(ReadRecords(target), Numbered(990)));

  rows(10);
  Outcome added = RunTool({"import", csv, "-o", target, "--append"});
  ASSERT_EQ(added.status, 0) << added.err;
  EXPECT_NE(added.err.find("added 10 records to '" + target + "', which now holds 1000"), std::string::npos)
      << added.err;
  std::vector<MusicRecord> full = ReadRecords(target);
  ASSERT_EQ(full.size(), 1000u);
  // The old records must stay in front, unchanged byte for byte. The temporary collection lives
  // until the whole expression ends, so its iterator stays valid during the comparison.
  EXPECT_TRUE(
      std::equal(full.begin(), full.begin() + 990, Numbered(990).begin(),
                 [](const MusicRecord& a, const MusicRecord& b) { return std::memcmp(&a, &b, RECORD_SIZE) == 0; }));
  // The new rows follow the old 990, so "New 9" is at index 990 + 9 = 999.
  EXPECT_STREQ(full[999].Artist, "New 9");

  rows(1);
  Outcome full_already = RunTool({"import", csv, "-o", target, "--append", "--truncate"});
  EXPECT_EQ(full_already.status, 0);
  EXPECT_NE(full_already.err.find(csv + ":2: warning: this record and those after it are not imported"),
            std::string::npos)
      << full_already.err;
  EXPECT_EQ(ReadRecords(target).size(), 1000u);

  // A file the program would not load is not added to.
  WriteText(temp.file("odd.sfd"), std::string(300, 'x'));
  Outcome odd = RunTool({"import", csv, "-o", temp.file("odd.sfd"), "--append"});
  EXPECT_EQ(odd.status, 1);
  EXPECT_NE(odd.err.find("cannot add to '" + temp.file("odd.sfd") + "': File contents not recognized"),
            std::string::npos)
      << odd.err;
  // The 300 bytes must be as they were, neither filled up to a whole record nor extended.
  EXPECT_EQ(ReadText(temp.file("odd.sfd")), std::string(300, 'x'));
}

// Each name is refused for a different reason before anything is written: a missing folder, a
// clash in upper and lower case, and a character outside Windows-1252.
TEST(SfdtoolImport, ANameThatCannotBeWrittenAsGivenIsRefusedAndNothingChanges) {
  TempDir temp;
  WriteText(temp.file("in.csv"), "Artist\nA\n");
  WriteRecords(temp.file("rock.sfd"), Numbered(3));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {temp.file("no-such-folder/c.sfd"), "its folder does not exist"},
      // The platform's names ignore case: this would replace rock.sfd, never named nor forced.
      {temp.file("Rock.sfd"), "Sonafile's file names do not tell it from '" + temp.file("rock.sfd") + "'"},
      {temp.file("\xE6\x97\xA5.sfd"), "Sonafile's file names hold only Windows-1252 characters"},
  };
  for (const auto& [target, says] : cases) {
    Outcome outcome = RunTool({"import", temp.file("in.csv"), "-o", target});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("cannot write '" + target + "': " + says), std::string::npos) << outcome.err;
    // For "Rock.sfd" this needs a temporary folder whose file system tells upper from lower case;
    // elsewhere rock.sfd would answer to the name.
    EXPECT_FALSE(FileExists(target));
  }
  // Checked after the loop because the second case is the one that could have overwritten this
  // collection.
  EXPECT_TRUE(tool_testing::SameRecords(ReadRecords(temp.file("rock.sfd")), Numbered(3)));
}

}  // namespace
