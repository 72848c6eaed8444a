// The life of an open database through the keyboard: a record deleted after the question, the
// question about unsaved changes when the window closes, saving, and New.
#include "core/database_file.h"
#include "core/record_store.h"
#include "program_session.h"
#include "shell/main_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using testing_support::ReadBytes;

namespace {

class DocumentLifecycleTest : public ProgramTest {
 protected:
  void StartWithRock() {
    std::filesystem::copy_file(SONAFILE_FIXTURES "/rock.sfd", temp_.file("rock.sfd"));
    ASSERT_TRUE(session_.Start(kSonafile, {temp_.file("rock.sfd")})) << session_.Error();
    ASSERT_EQ(RecordCount, 3);
  }
  std::string Artist(int i) {
    char text[42];
    GetFieldText(RecordTable[i], FIELD_ARTIST, text, sizeof text);
    return text;
  }
};

TEST_F(DocumentLifecycleTest, DeleteAsksThenCloseAsksAboutTheChangesAndSaveWritesThem) {
  StartWithRock();
  // The bar starts on the first record; Delete asks with its artist and title.
  ASSERT_TRUE(session_.Key("delete")) << session_.Error();
  const std::string question = "Delete this Record?\n\nArtist: The Lamplighters\nTitle: Night Drive";
  EXPECT_TRUE(HasWindowWithText(question)) << session_.Dump();
  ASSERT_TRUE(session_.Type("n")) << session_.Error();
  EXPECT_FALSE(HasWindowWithText(question)) << session_.Dump();
  EXPECT_EQ(RecordCount, 3);
  EXPECT_EQ(Modified, 0);

  ASSERT_TRUE(session_.Key("ctrl+d")) << session_.Error();
  EXPECT_TRUE(HasWindowWithText(question)) << session_.Dump();
  ASSERT_TRUE(session_.Type("y")) << session_.Error();
  ASSERT_EQ(RecordCount, 2);
  EXPECT_EQ(Artist(0), "Mira Kestrel");
  EXPECT_EQ(Modified, 1);
  EXPECT_TRUE(session_.ExpectTitle("Sonafile - ROCK.SFD")) << session_.Error();

  // Closing asks about the changes; Cancel keeps the program and the records.
  ASSERT_TRUE(session_.Key("alt+f4")) << session_.Error();
  EXPECT_TRUE(HasWindowWithText("\nSave current changes to: 'ROCK.SFD'")) << session_.Dump();
  ASSERT_TRUE(session_.Key("escape")) << session_.Error();
  EXPECT_FALSE(HasWindowWithText("\nSave current changes to: 'ROCK.SFD'")) << session_.Dump();
  EXPECT_TRUE(session_.Running());
  EXPECT_EQ(RecordCount, 2);

  // File > Save writes the two records left, and the file is no longer modified.
  ASSERT_TRUE(session_.Key("alt+f")) << session_.Error();
  ASSERT_TRUE(session_.Type("s")) << session_.Error();
  EXPECT_EQ(Modified, 0);
  auto saved = ReadBytes(temp_.file("rock.sfd"));
  auto original = ReadBytes(SONAFILE_FIXTURES "/rock.sfd");
  ASSERT_EQ(saved.size(), 2u * RECORD_SIZE);
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), original.begin() + RECORD_SIZE));

  // Nothing left to ask: the window closes at once.
  ASSERT_TRUE(session_.Key("alt+f4")) << session_.Error();
  EXPECT_TRUE(session_.ExpectExit(0)) << session_.Error();
}

TEST_F(DocumentLifecycleTest, CancelAfterExitOrCloseLeavesAMaximizedWindowMaximized) {
  StartWithRock();
  RECT normal;
  GetWindowRect(MainWindow, &normal);
  ASSERT_TRUE(session_.Key("alt+space")) << session_.Error();
  ASSERT_TRUE(session_.Type("x")) << session_.Error();
  ASSERT_TRUE(IsZoomed(MainWindow));
  ASSERT_TRUE(session_.Key("delete")) << session_.Error();
  ASSERT_TRUE(session_.Type("y")) << session_.Error();

  for (const char* how : {"exit", "close"}) {
    SCOPED_TRACE(how);
    if (std::string(how) == "exit") {
      ASSERT_TRUE(session_.Key("alt+f")) << session_.Error();
      ASSERT_TRUE(session_.Type("x")) << session_.Error();
    } else {
      ASSERT_TRUE(session_.Key("alt+f4")) << session_.Error();
    }
    ASSERT_TRUE(HasWindowWithText("\nSave current changes to: 'ROCK.SFD'")) << session_.Dump();
    ASSERT_TRUE(session_.Type("c")) << session_.Error();
    EXPECT_TRUE(session_.Running());
    EXPECT_TRUE(IsZoomed(MainWindow));
    // What was written is the normal rectangle all the same.
    char text[64];
    GetPrivateProfileString("SONAFILE", "WinPos", "", text, sizeof text, "SONAFILE.INI");
    EXPECT_EQ(std::string(text), std::to_string(normal.left) + " " + std::to_string(normal.top) + " " +
                                     std::to_string(normal.right - normal.left) + " " +
                                     std::to_string(normal.bottom - normal.top));
  }
}

TEST_F(DocumentLifecycleTest, ATerminationWhileABoxIsOpenClosesTheProgramOnceTheBoxIsAnswered) {
  StartWithRock();
  ASSERT_TRUE(session_.Key("delete")) << session_.Error();
  const std::string question = "Delete this Record?\n\nArtist: The Lamplighters\nTitle: Night Drive";
  ASSERT_TRUE(HasWindowWithText(question)) << session_.Dump();
  ASSERT_TRUE(session_.Terminate()) << session_.Error();
  // The box stays for its answer; then the program closes as the window's Close would, with
  // the question about the change just made.
  EXPECT_TRUE(HasWindowWithText(question)) << session_.Dump();
  ASSERT_TRUE(session_.Type("y")) << session_.Error();
  EXPECT_EQ(RecordCount, 2);
  ASSERT_TRUE(HasWindowWithText("\nSave current changes to: 'ROCK.SFD'")) << session_.Dump();
  ASSERT_TRUE(session_.Type("n")) << session_.Error();
  EXPECT_TRUE(session_.ExpectExit(0)) << session_.Error();
  EXPECT_EQ(ReadBytes(temp_.file("rock.sfd")).size(), 3u * RECORD_SIZE);
}

TEST_F(DocumentLifecycleTest, NewGivesUpAnUnchangedDatabaseAndGraysTheRecordCommands) {
  StartWithRock();
  ASSERT_TRUE(session_.Key("alt+f")) << session_.Error();
  ASSERT_TRUE(session_.Type("n")) << session_.Error();
  EXPECT_TRUE(session_.ExpectTitle("Sonafile - Untitled")) << session_.Error();
  EXPECT_EQ(RecordCount, 0);
  EXPECT_STREQ(CurrentFile, "");
  EXPECT_TRUE(GetMenuState(MainMenu, 130, MF_BYCOMMAND) & MF_GRAYED);
  // The directory stays for the next file.
  EXPECT_STRNE(CurrentDir, "");
}

}  // namespace
