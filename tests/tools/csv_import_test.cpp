// CSV into records and back: the round trip of every byte a field can hold, the header's names,
// the messages that name a line and column, and the options that cut and replace.
#include "tool_test_support.h"
#include "tools/sfdtool/csv_export.h"
#include "tools/sfdtool/csv_import.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using sfdtool::Diagnostic;
using sfdtool::ImportCsvText;
using sfdtool::ImportOptions;
using sfdtool::ImportResult;
using tool_testing::MakeRecord;

namespace {

// Takes the length from FieldLength and not from a search for a zero, then copies into a string so
// that tests can compare with ==.
std::string Field(const MusicRecord& record, int field) {
  return std::string(FieldPtr(&record, field), static_cast<size_t>(FieldLength(&record, field)));
}

// 1000 records whose fields, taken together, hold every byte from 1 to 255 in every place, at
// every length from empty to full, with separators, quotes and line breaks among them.
std::vector<MusicRecord> EveryByteCollection() {
  std::vector<MusicRecord> records(RECORD_LIMIT);
  // The round trip compares whole records with memcmp, so the bytes behind each text must have a
  // known value too: zero.
  std::memset(records.data(), 0, records.size() * RECORD_SIZE);
  for (size_t i = 0; i < records.size(); ++i) {
    for (int f = 0; f < FIELD_COUNT; ++f) {
      // The remainder is at most Width - 1, which leaves room for the terminating zero. With a
      // width of 41, record 20 gives field 0 a length of 60 % 41 = 19.
      int length = static_cast<int>((i * 3 + static_cast<size_t>(f)) % static_cast<size_t>(FieldLayout[f].Width));
      char* text = reinterpret_cast<char*>(&records[i]) + FieldLayout[f].Offset;
      // Adding 1 after the remainder keeps the byte within 1 to 255; a zero would end the text
      // early. Record 1, field 1, place 2 gives 31 + 17 + 26 = 74, so the byte is 75, 'K'.
      for (int k = 0; k < length; ++k)
        text[k] = static_cast<char>(1 + (i * 31 + static_cast<size_t>(f) * 17 + static_cast<size_t>(k) * 13) % 255);
    }
  }
  // Hand-picked texts for what the formula may not bring together: quotes around a word, a lone
  // separator or line break as the whole field, and spaces at either end. The third record also
  // holds 0x81, 0x8D, 0x8F, 0x90 and 0x9D, the five bytes to which Windows-1252 assigns no
  // character; they must survive the way through UTF-8 as well.
  const std::vector<std::vector<std::string>> chosen = {
      {"Bj\xF6rk", "Hom\xE9genic", "", "", "", "", "", ""},
      {"Sigur R\xF3s", "\"Quoted\" title", "a,b", "line\nbreak", "cr\r\nlf", " lead", "1977", "trail "},
      {"\x80\x8A\x8C\x9C\x9F", "\x81\x8D\x8F\x90\x9D", "\"", ",", "\r", "\n", "\"\"", ""},
  };
  // These take the place of the first three generated records, so the count stays at the limit.
  for (size_t i = 0; i < chosen.size(); ++i) records[i] = MakeRecord(chosen[i]);
  return records;
}

// Puts the errors one to a line for a failure message, so that a failed assertion shows why the
// import refused the text.
std::string Errors(const ImportResult& result) {
  std::string text;
  for (const auto& d : result.errors) text += sfdtool::FormatDiagnostic("in.csv", "error", d) + "\n";
  return text;
}

// Exports a full collection and imports the text again with default options, so nothing may be cut
// or replaced on the way.
TEST(CsvRoundTrip, EveryRecordComesBackByteForByte) {
  std::vector<MusicRecord> records = EveryByteCollection();
  std::vector<std::string> notes;
  std::string csv = sfdtool::CollectionToCsv(records.data(), records.size(), &notes);
  // Notes are for fields without a terminating zero, and the generated lengths leave one in each
  // field.
  EXPECT_TRUE(notes.empty());
  // 57 is the length of the header row: 55 characters and its CR LF.
  EXPECT_EQ(csv.substr(0, 57), "Artist,Title,Label,Class,Format,Sort Name,Year,Keywords\r\n");

  ImportResult back = ImportCsvText(csv, ImportOptions());
  ASSERT_TRUE(back.errors.empty()) << Errors(back);
  // Stops the test on a wrong count, since the loop below indexes both vectors by the same number.
  ASSERT_EQ(back.records.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i)
    ASSERT_EQ(std::memcmp(&records[i], &back.records[i], RECORD_SIZE), 0) << "record " << i + 1;
}

// One field for each reason to quote: a quote, a comma, a line break and a leading space. The
// accented letters, the year and the empty last field stay bare.
TEST(CsvExport, TextIsUtf8AndQuotedOnlyWhereNeeded) {
  std::vector<MusicRecord> records = {
      MakeRecord({"Bj\xF6rk", "Caf\xE9 \x80", "say \"hi\"", "a,b", "two\r\nlines", " x", "1977", ""})};
  std::string csv = sfdtool::CollectionToCsv(records.data(), 1, nullptr);
  // The search skips the header row. Byte 0x80 is the euro sign in Windows-1252 and so becomes the
  // three bytes E2 82 AC.
  EXPECT_EQ(csv.substr(csv.find("\r\n") + 2),
            "Bj\xC3\xB6rk,Caf\xC3\xA9 \xE2\x82\xAC,\"say \"\"hi\"\"\",\"a,b\",\"two\r\nlines\",\" x\",1977,\r\n");
}

TEST(CsvExport, FieldWithoutItsZeroIsExportedWithinItsWidth) {
  MusicRecord record = MakeRecord({"", "Title"});
  // Fills the array to its last byte, so a reader that looks for the zero would run past the
  // field.
  std::memset(record.Artist, 'A', sizeof record.Artist);
  std::vector<std::string> notes;
  std::string csv = sfdtool::CollectionToCsv(&record, 1, &notes);
  // The line break before and the comma after pin the run to exactly 41 letters; a bare search for
  // the letters would also accept a longer run.
  EXPECT_NE(csv.find("\r\n" + std::string(41, 'A') + ",Title,"), std::string::npos) << csv;
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], "record 1: Artist has no terminating zero; exported as the 41 characters its width holds");
}

// The columns stand in another order than the fields, with mixed case, spaces around one name and
// synonyms: album is Title, Genre is Class, Media is Format, Tags is Keywords and Publisher is
// Label.
TEST(CsvImport, ColumnsAreFoundByNameAndSynonymWithoutRegardToCase) {
  ImportResult result = ImportCsvText(
      "Rating, ARTIST ,album,Genre,Media,sort,Date,Tags,Publisher\n"
      "5,Abba,Arrival,Pop,LP,ABBA,1976-10-11,\"gold, vinyl\",Polar\n",
      ImportOptions());
  ASSERT_TRUE(result.errors.empty()) << Errors(result);
  ASSERT_EQ(result.records.size(), 1u);
  // In field order, not column order. The year is what remains of the date 1976-10-11.
  const std::vector<std::string> expected = {"Abba", "Arrival", "Polar", "Pop", "LP", "ABBA", "1976", "gold, vinyl"};
  for (int f = 0; f < FIELD_COUNT; ++f) EXPECT_EQ(Field(result.records[0], f), expected[f]) << FieldNames[f];
  ASSERT_EQ(result.warnings.size(), 1u);
  // A column that matches no field costs a warning and does not stop the import.
  EXPECT_EQ(result.warnings[0].text, "columns not imported: \"Rating\"");
  EXPECT_FALSE(result.catalogue);
}

// Released and Year both lead to the Year field. The exact name wins although it stands further
// right, so the record gets 1999 and not 2001.
TEST(CsvImport, TheBetterNameWinsWhenTwoColumnsNameOneField) {
  ImportResult result = ImportCsvText("Released,Title,Year\n2001-01-01,T,1999\n", ImportOptions());
  ASSERT_TRUE(result.errors.empty()) << Errors(result);
  EXPECT_EQ(Field(result.records[0], FIELD_YEAR), "1999");
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(sfdtool::FormatDiagnostic("in.csv", "warning", result.warnings[0]),
            "in.csv:1: warning: column 1 (Released): not imported: Year comes from column 3 \"Year\"");
}

// The three rows cover a date with a zero day, a bare year and no date at all. They must give
// 1978, 1994 and an empty year, without an error for the missing one.
TEST(CsvImport, OnlineCatalogueExportIsRecognisedAndItsReleaseDateGivesTheYear) {
  ImportResult result = ImportCsvText(
      "Catalog No,Artist,Title,Label,Format,Rating,Released,Added\n"
      "HB-101,The Lamplighters,Night Drive,Harbour,\"LP, Album\",4,1978-05-00,2021-03-04 10:11:12\n"
      "NL 7,Mira Kestrel,Glass Rivers,Northlight,CD,,1994,2021-03-05 09:00:00\n"
      "-,Stone Orchard,Under the Viaduct,Harbour,Cassette,,,2021-03-06 09:00:00\n",
      ImportOptions());
  ASSERT_TRUE(result.errors.empty()) << Errors(result);
  EXPECT_TRUE(result.catalogue);
  ASSERT_EQ(result.records.size(), 3u);
  EXPECT_EQ(Field(result.records[0], FIELD_ARTIST), "The Lamplighters");
  // The comma is inside quotes, so the format stays one field.
  EXPECT_EQ(Field(result.records[0], FIELD_FORMAT), "LP, Album");
  EXPECT_EQ(Field(result.records[0], FIELD_YEAR), "1978");
  EXPECT_EQ(Field(result.records[1], FIELD_YEAR), "1994");
  EXPECT_EQ(Field(result.records[2], FIELD_YEAR), "");
  EXPECT_EQ(Field(result.records[2], FIELD_LABEL), "Harbour");
  // No column of this header supplies Class, so the field is left empty.
  EXPECT_EQ(Field(result.records[2], FIELD_CLASS), "");
}

TEST(CsvImport, SpreadsheetFileWithByteOrderMarkAndCrlf) {
  // The mark is a literal of its own because a hex escape takes in as many hex digits as follow:
  // joined to "artist", \xBF would swallow the "a".
  ImportResult result = ImportCsvText(
      "\xEF\xBB\xBF"
      "artist,title,YEAR,Notes\r\n"
      "Bj\xC3\xB6rk,Homog\xC3\xA9nic,1997,\"first line\r\nsecond, line\"\r\n"
      "\r\n"
      "Motorpsycho,Timothy's Monster,1994,\r\n",
      ImportOptions());
  ASSERT_TRUE(result.errors.empty()) << Errors(result);
  // The blank line between the two rows makes no record and is not taken for a row with too few
  // fields.
  ASSERT_EQ(result.records.size(), 2u);
  EXPECT_EQ(result.column_for_field[FIELD_ARTIST], 1);  // the mark is no part of the name
  EXPECT_EQ(Field(result.records[0], FIELD_ARTIST), "Bj\xF6rk");
  EXPECT_EQ(Field(result.records[0], FIELD_TITLE), "Homog\xE9nic");
  // The line break inside the quotes is kept as CR LF and does not end the row.
  EXPECT_EQ(Field(result.records[0], FIELD_KEYWORDS), "first line\r\nsecond, line");
  EXPECT_EQ(Field(result.records[1], FIELD_TITLE), "Timothy's Monster");
  ASSERT_EQ(result.warnings.size(), 1u);  // the kept line break
  EXPECT_EQ(result.warnings[0].line, 2);
  EXPECT_EQ(result.warnings[0].column, 4);
}

// The name becomes the end of the test's name, where GoogleTest allows only letters, digits and
// underscores, so it holds no spaces.
struct BadFile {
  const char* name;
  std::string csv;
  std::string message;  // the first error as the command line shows it
};

class CsvImportErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(CsvImportErrors, NameTheLineAndColumnAndKeepNoRecords) {
  ImportResult result = ImportCsvText(GetParam().csv, ImportOptions());
  ASSERT_FALSE(result.errors.empty());
  // Compares the complete line, so a change in the wording of a message has to be made in the
  // cases below too.
  EXPECT_EQ(sfdtool::FormatDiagnostic("in.csv", "error", result.errors[0]), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvImportErrors,
    ::testing::Values(
        BadFile{"NotInWindows1252", "Artist,Title\nA,Tokyo \xE6\x97\xA5\n",
                "in.csv:2: error: column 2 (Title): U+65E5 '\xE6\x97\xA5' at character 7 cannot be "
                "stored: a collection's text is Windows-1252 (--replace writes '?')"},
        BadFile{"NotUtf8", "Artist,Title\nCaf\xE9,T\n",
                "in.csv:2: error: column 1 (Artist): the byte 0xE9 at character 4 is not UTF-8 text "
                "(save the file as UTF-8 CSV; --replace writes '?')"},
        BadFile{"TooLong", "Title,Year\n" + std::string(41, 't') + ",1977\n",
                "in.csv:2: error: column 1 (Title): Title is 41 characters long; it holds 40 (--truncate cuts it)"},
        BadFile{"YearTooLong", "Title,Year\nT,19777\n",
                "in.csv:2: error: column 2 (Year): Year is 5 characters long; it holds 4 (--truncate cuts it)"},
        BadFile{"TooFewFields", "Artist,Title\nA,B\nC\n",
                "in.csv:3: error: the row has 1 field where the header has 2"},
        BadFile{"TooManyFields", "Artist,Title\nA,B,C\n",
                "in.csv:2: error: the row has 3 fields where the header has 2"},
        BadFile{"QuoteInsideField", "Artist,Title\r\nA,B\"C\r\n",
                "in.csv:2: error: column 2 (Title): a quote inside a field that does not begin with "
                "one; write it as two quotes inside a quoted field"},
        BadFile{"TextAfterClosingQuote", "Artist,Title\n\"A\" ,B\n",
                "in.csv:2: error: column 1 (Artist): text after the closing quote of a quoted field"},
        // Lines are counted as an editor counts them, across line breaks inside fields.
        BadFile{"AfterLineBreaksInFields", "Artist,Title\r\n\"A\r\n\r\nB\",T\r\nX,\"bad\"y\r\n",
                "in.csv:5: error: column 2 (Title): text after the closing quote of a quoted field"},
        BadFile{"CarriageReturnLineEnds", "Artist,Title\rA,B\rC,D\"\r",
                "in.csv:3: error: column 2 (Title): a quote inside a field that does not begin with "
                "one; write it as two quotes inside a quoted field"},
        BadFile{"UnclosedQuote", "Artist,Title\n\"two\nlines\",ok\nA,\"never closed\n\nstill",
                "in.csv:4: error: column 2 (Title): a quoted field is not closed before the end of the file"},
        BadFile{"NoHeader", "Abba,Arrival\n",
                "in.csv:1: error: the first row names none of the fields; it must be a header row with "
                "column names such as Artist, Title, Label, Class, Format, Sort Name, Year and Keywords"},
        BadFile{"Semicolons", "Artist;Title\nA;B\n",
                "in.csv:1: error: the first row names none of the fields; it must be a header row with "
                "column names such as Artist, Title, Label, Class, Format, Sort Name, Year and Keywords "
                "(the columns seem to be separated by ';': try --delimiter ';')"},
        BadFile{"Empty", "", "in.csv: error: the file is empty: it needs a header row naming the columns"},
        BadFile{"Utf16",
                std::string("\xFF\xFE"
                            "A\0r\0",
                            6),
                "in.csv: error: the file is UTF-16 text; save it as UTF-8 CSV"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST(CsvImport, EveryFaultyFieldIsReportedNotJustTheFirst) {
  ImportResult result =
      ImportCsvText("Artist,Year\n" + std::string(41, 'a') + ",1977\nB,12345\nC,1980\n", ImportOptions());
  ASSERT_EQ(result.errors.size(), 2u);
  EXPECT_EQ(result.errors[0].line, 2);
  EXPECT_EQ(result.errors[1].line, 3);
}

// Gives both options at once: the first row is too long, the second has two characters outside
// Windows-1252 and a stray byte that is not UTF-8.
TEST(CsvImport, TruncateAndReplaceCutAndRewriteWithWarnings) {
  ImportOptions options;
  options.truncate = true;
  options.replace = true;
  ImportResult result =
      ImportCsvText("Title,Year\n" + std::string(45, 't') + ",1977\n\xE6\x97\xA5\xE6\x9C\xAC \xE9,1\n", options);
  ASSERT_TRUE(result.errors.empty()) << Errors(result);
  EXPECT_EQ(Field(result.records[0], FIELD_TITLE), std::string(40, 't'));
  // Each unstorable character becomes one '?', however many bytes it had, and so does the stray
  // byte; the comma after it must still separate the fields.
  EXPECT_EQ(Field(result.records[1], FIELD_TITLE), "?? ?");
  // One warning for each changed field: the three replacements share the second.
  ASSERT_EQ(result.warnings.size(), 2u);
  EXPECT_EQ(result.warnings[0].text, "Title is 45 characters long; it holds 40: cut to its first 40");
  EXPECT_EQ(result.warnings[1].text,
            "3 characters written as '?' (the first: U+65E5 '\xE6\x97\xA5' at character 1 cannot be stored: a "
            "collection's text is Windows-1252)");
}

TEST(CsvImport, RecordLimitCountsTheRecordsAlreadyThere) {
  std::string csv = "Artist\n";
  for (int i = 0; i < 11; ++i) csv += "A" + std::to_string(i) + "\n";
  ImportOptions options;
  options.existing = 990;
  ImportResult refused = ImportCsvText(csv, options);
  ASSERT_EQ(refused.errors.size(), 1u);
  EXPECT_EQ(sfdtool::FormatDiagnostic("in.csv", "error", refused.errors[0]),
            "in.csv:12: error: too many records: a collection holds 1000 records, and 990 are there "
            "already (--truncate imports the first 10)");

  // With truncate the same row turns from an error into a warning, and the ten rows before it are
  // kept.
  options.truncate = true;
  ImportResult cut = ImportCsvText(csv, options);
  EXPECT_TRUE(cut.errors.empty());
  EXPECT_EQ(cut.records.size(), 10u);
  ASSERT_EQ(cut.warnings.size(), 1u);
  EXPECT_EQ(cut.warnings[0].line, 12);

  options.truncate = false;
  // 989 and 11 make exactly 1000, which must still be accepted.
  options.existing = 989;
  EXPECT_TRUE(ImportCsvText(csv, options).errors.empty());
}

TEST(CsvImport, PiecesOfAnySizeReadAsTheWhole) {
  // The command line feeds 64 KiB at a time; a line break (CR LF) split between two pieces must
  // count once.
  std::string csv = "Artist,Title\r\nA,\"x\r\ny\"\r\nB,C\r\nD,E\"\r\n";
  // Size 1 parts each CR LF. Sizes 2 and 4 part the one after "B,C", whose LF is at offset 28, the
  // start of a new piece.
  for (size_t piece = 1; piece <= 4; ++piece) {
    sfdtool::CsvImport import(ImportOptions{});
    // The last piece may be shorter: the text has 35 bytes, so size 4 ends with a piece of 3.
    for (size_t k = 0; k < csv.size(); k += piece) import.Feed(csv.data() + k, std::min(piece, csv.size() - k));
    ImportResult result = import.Finish();
    ASSERT_EQ(result.errors.size(), 1u) << piece;
    EXPECT_EQ(result.errors[0].line, 5) << piece;
    // The two rows ahead of the faulty one are in the result although it carries an error.
    EXPECT_EQ(result.records.size(), 2u) << piece;
  }
}

}  // namespace
