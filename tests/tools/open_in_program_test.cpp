// What the tool writes is a collection the program opens: a spreadsheet's CSV imported, then
// started with in the program, shows its records in the list.
#include "../e2e/program_session.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ImportedCollection : public ProgramTest {};

TEST_F(ImportedCollection, OpensInTheProgramWithEveryRecord) {
  const std::string target = temp_.file("sheet.sfd");
  tool_testing::Outcome outcome = tool_testing::RunTool({"import", SONAFILE_FIXTURES "/spreadsheet.csv", "-o", target});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.err.find("imported 3 records into '" + target + "'"), std::string::npos) << outcome.err;

  ASSERT_TRUE(session_.Start(kSonafile, {target})) << session_.Error();
  EXPECT_TRUE(HasWindowWithText("Sonafile - SHEET.SFD")) << session_.Dump();
  ASSERT_EQ(RecordCount, 3);
  char text[42];
  GetFieldText(RecordTable[0], FIELD_ARTIST, text, sizeof text);
  EXPECT_STREQ(text, "Bj\xF6rk");
  GetFieldText(RecordTable[1], FIELD_TITLE, text, sizeof text);
  EXPECT_STREQ(text, "\xC1g\xE6tis byrjun");
  GetFieldText(RecordTable[1], FIELD_KEYWORDS, text, sizeof text);
  EXPECT_STREQ(text, "Reykjav\xEDk\r\nfirst pressing");
  GetFieldText(RecordTable[2], FIELD_CLASS, text, sizeof text);
  EXPECT_STREQ(text, "Metal");
}

}  // namespace
