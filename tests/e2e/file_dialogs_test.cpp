// File Open and File Save As as a user meets them, over real files in a folder tree of the
// test's own: H: is its home folder, the process starts in the tree's top (on C:). Names are as
// people give them: long, with spaces, accents, capitals or none, an ampersand, a question mark,
// characters that Windows-1252 lacks.
#include "kernel/kernel_internal.h"
#include "program_session.h"
#include "screen_checks.h"
#include "shell/commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using testing_support::FileSizeLimit;
using testing_support::ReadBytes;

namespace {

std::string Upper(std::string text) {
  AnsiUpper(text.data());
  return text;
}

class FileDialogTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    home_ = temp_.file("home");
    music_ = home_ + "/Music";
    for (const char* folder : {"/Music/Old Tapes", "/Music/Sub/Sub", "/Backups"})
      std::filesystem::create_directories(home_ + folder);
    setenv("HOME", home_.c_str(), 1);
    Collection(music_ + "/rock.sfd", 3);
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    old_cwd_ = cwd;
    ASSERT_EQ(chdir(temp_.path().c_str()), 0);
    top_ = kernel::HostPathToDos(temp_.path());
  }
  void TearDown() override {
    ProgramTest::TearDown();
    if (!old_cwd_.empty()) (void)chdir(old_cwd_.c_str());
  }
  // A collection of `count` records; the first three are the fixture's.
  void Collection(const std::string& path, int count) {
    if (count == 3)
      std::filesystem::copy_file(SONAFILE_FIXTURES "/rock.sfd", path,
                                 std::filesystem::copy_options::overwrite_existing);
    else
      screen_checks::WriteCollection(path, count);
  }
  size_t RecordsIn(const std::string& path) { return ReadBytes(path).size() / RECORD_SIZE; }

  // Starts the program as the last run left it: the folder it ended in, and the status bar.
  void Start(const std::string& last_dir = "H:\\Music", std::vector<std::string> args = {}, bool bar = false) {
    {
      std::ofstream ini(temp_.windows_dir() + "/SONAFILE.INI");
      ini << "[SONAFILE]\nStatus=" << (bar ? 1 : 0) << "\nLastDir=" << last_dir << "\n";
    }
    ASSERT_TRUE(session_.Start(kSonafile, args)) << session_.Error();
  }
  void StartWithRock() {
    Start("H:\\Music", {music_ + "/rock.sfd"});
    ASSERT_EQ(RecordCount, 3);
  }
  // A new collection of two records typed into the Add dialog: untitled, with changes.
  void AddTwo() {
    Key("ctrl+a");
    ASSERT_EQ(session_.ActiveTitle(), "Add Music Record #1") << session_.Dump();
    Type("Vurov\tBlue\n");
    Type("Mira Kestrel\tGlass Rivers\n");
    ASSERT_TRUE(session_.ClickControl(101)) << session_.Error();  // Done
    ASSERT_EQ(RecordCount, 2);
    ASSERT_EQ(Modified, 1);
    ASSERT_STREQ(CurrentFile, "");
  }
  // Deletes the first record, after its question: a change to save.
  void Change() {
    ASSERT_TRUE(session_.Key("delete")) << session_.Error();
    ASSERT_TRUE(session_.Type("y")) << session_.Error();
    ASSERT_EQ(Modified, 1);
  }

  // File > item, which must open the dialog with that caption.
  void Dialog(const char* item, const char* caption) {
    ASSERT_TRUE(session_.ChooseMenu("File", item)) << session_.Error();
    ASSERT_EQ(session_.ActiveTitle(), caption) << session_.Dump();
  }
  void Type(const std::string& text) { ASSERT_TRUE(session_.Type(text)) << session_.Error(); }
  void Key(const std::string& chord) { ASSERT_TRUE(session_.Key(chord)) << session_.Error(); }

  std::string Text(int id) {
    std::string text;
    EXPECT_TRUE(session_.ControlText(id, &text)) << session_.Error();
    return text;
  }
  HWND Control(int id) {
    auto info = session_.FindControl(id);
    return info ? info->hwnd : 0;
  }
  std::vector<std::string> Lines(int id) {
    HWND list = Control(id);
    std::vector<std::string> out;
    for (LRESULT i = 0, n = SendMessage(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
      std::string text(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, '\0');
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
      text.resize(text.size() - 1);
      out.push_back(text);
    }
    return out;
  }
  // Where a line of a list stands on the screen, scrolled into view.
  bool ItemPoint(int id, const std::string& line, POINT* p) {
    HWND list = Control(id);
    LRESULT i = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(line.c_str()));
    if (i < 0) return false;
    SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(i), 0);
    RECT r;
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    *p = POINT{r.left + 8, (r.top + r.bottom) / 2};
    ClientToScreen(list, p);
    return true;
  }
  void ClickItem(int id, const std::string& line) {
    POINT p;
    ASSERT_TRUE(ItemPoint(id, line, &p)) << line << " is not listed in #" << id << "\n" << session_.Dump();
    ASSERT_TRUE(session_.Click(p.x, p.y)) << session_.Error();
  }
  void DoubleClickItem(int id, const std::string& line) {
    POINT p;
    ASSERT_TRUE(ItemPoint(id, line, &p)) << line << " is not listed in #" << id << "\n" << session_.Dump();
    ASSERT_TRUE(session_.DoubleClick(p.x, p.y)) << session_.Error();
  }

  // The message box on top: its text, and that it belongs to the window it should.
  void ExpectBox(const std::string& text, HWND owner) {
    HWND box = session_.ActiveWindow();
    ASSERT_EQ(session_.WindowText(box), "Sonafile") << session_.Dump();
    EXPECT_EQ(Text(100), text);
    EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
  }
  // The status bar shows the hint (the bar must be on).
  void ExpectHint(const std::string& hint) {
    RECT client;
    GetClientRect(MainWindow, &client);
    screen_checks::Ink shown = screen_checks::ScreenInk(session_, screen_checks::BarTextRect());
    screen_checks::Ink expected =
        screen_checks::ExpectedBarInk(client.right, hint, screen_checks::Total(RecordCount), client.right - 10);
    EXPECT_TRUE(shown == expected) << "expected \"" << hint << "\"; " << screen_checks::Compare(shown, expected);
  }

  std::string home_, music_, old_cwd_, top_;
};

// Every file the list shows opens, by its name as listed: with a double-click, or a click and
// Enter; also a file without an extension that only the pattern *.* lists.
TEST_F(FileDialogTest, EveryListedFileOpensUnderTheNameItIsListedBy) {
  struct File {
    std::string host;    // UTF-8, as the disk has it
    std::string listed;  // Windows-1252, as the program shows it
    int records;
  };
  const std::vector<File> files = {
      {"rock.sfd", "rock.sfd", 3},
      {"Rock Classics 1970s.sfd", "Rock Classics 1970s.sfd", 5},
      {"caf\xc3\xa9 cr\xc3\xa8me.sfd", "caf\xe9 cr\xe8me.sfd", 2},
      {"UPPER CASE.SFD", "UPPER CASE.SFD", 1},
      {"Rock & Roll.sfd", "Rock & Roll.sfd", 4},
      {"two  spaces .sfd", "two  spaces .sfd", 0},
      // Names a DOS name cannot hold are listed by a short alias, which opens them.
      {"Are You Experienced?.sfd", "AREYOU~1.SFD", 6},
      {"Live \xf0\x9f\x8e\xb8.sfd", "LIVE~1.SFD", 7},
  };
  for (const File& f : files) Collection(music_ + "/" + f.host, f.records);
  Collection(music_ + "/notes", 1);
  Collection(music_ + "/ignored.txt", 1);
  Start("H:\\Music", {}, true);

  Dialog("Open...", "File Open");
  ExpectHint("Enter the directory and filename information");
  EXPECT_EQ(Text(IDC_PATH), "H:\\Music");
  EXPECT_EQ(Text(IDC_FILENAME), "*.SFD");
  EXPECT_TRUE(IsWindowEnabled(Control(IDOK)));
  std::vector<std::string> listed = Lines(IDC_FILES), expected;
  for (const File& f : files) expected.push_back(f.listed);
  std::sort(listed.begin(), listed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
  std::vector<std::string> folders = Lines(IDC_DIRECTORIES);
  std::sort(folders.begin(), folders.end());
  EXPECT_EQ(folders, (std::vector<std::string>{"[-c-]", "[-h-]", "[..]", "[Old Tapes]", "[Sub]"}));
  screen_checks::KeepScreenshot(session_, temp_, "file-open.png");
  Key("escape");

  for (const File& f : files) {
    const std::string& name = f.listed;
    SCOPED_TRACE(name);
    Dialog("Open...", "File Open");
    bool by_keys = name == "rock.sfd";
    if (by_keys) {
      ClickItem(IDC_FILES, name);
      EXPECT_EQ(Text(IDC_FILENAME), name);
      Key("return");
    } else {
      DoubleClickItem(IDC_FILES, name);
    }
    ASSERT_EQ(session_.ActiveWindow(), MainWindow) << session_.Dump();
    EXPECT_EQ(session_.ActiveTitle(), "Sonafile - " + Upper(name));
    EXPECT_EQ(CurrentFile, name);
    EXPECT_EQ(CurrentDir, std::string("H:\\Music"));
    EXPECT_EQ(RecordCount, f.records);
  }

  // *.* lists everything; a name without an extension, picked from the list, is opened as it
  // is, not with the default extension added. The pattern's wildcard extension changes nothing.
  Dialog("Open...", "File Open");
  Type("*.*\n");
  EXPECT_EQ(session_.ActiveTitle(), "File Open") << "a pattern keeps the dialog open";
  EXPECT_EQ(Text(IDC_FILENAME), "*.*");
  listed = Lines(IDC_FILES);
  EXPECT_NE(std::find(listed.begin(), listed.end(), "notes"), listed.end());
  EXPECT_NE(std::find(listed.begin(), listed.end(), "ignored.txt"), listed.end());
  DoubleClickItem(IDC_FILES, "notes");
  EXPECT_EQ(session_.ActiveTitle(), "Sonafile - NOTES");
  EXPECT_EQ(RecordCount, 1);
  EXPECT_STREQ(DefaultExt, ".SFD");
}

// Typing names, moving through folders and drives by the Directories list and by patterns.
TEST_F(FileDialogTest, OpenByTypingThroughSubfoldersDrivesAndPatterns) {
  Collection(music_ + "/Old Tapes/Live at the Hall.sfd", 2);
  Collection(music_ + "/old.bak", 4);
  Start();

  // Typed in small letters, without the extension.
  Dialog("Open...", "File Open");
  Type("ROCK\n");
  EXPECT_EQ(session_.ActiveTitle(), "Sonafile - ROCK.SFD");
  EXPECT_STREQ(CurrentFile, "rock.sfd");
  EXPECT_EQ(RecordCount, 3);

  // A name with a folder in it is kept whole, so no later move of the current directory can
  // make it name another file.
  Dialog("Open...", "File Open");
  Type("old tapes\\live at the hall\n");
  EXPECT_EQ(RecordCount, 2);
  EXPECT_STREQ(CurrentFile, "H:\\Music\\Old Tapes\\Live at the Hall.sfd");
  EXPECT_STREQ(CurrentDir, "H:\\Music");

  Dialog("Open...", "File Open");
  DoubleClickItem(IDC_DIRECTORIES, "[Old Tapes]");
  EXPECT_EQ(Text(IDC_PATH), "H:\\Music\\Old Tapes");
  EXPECT_EQ(Lines(IDC_FILES), std::vector<std::string>{"Live at the Hall.sfd"});
  EXPECT_EQ(Text(IDC_FILENAME), "*.SFD");
  DoubleClickItem(IDC_DIRECTORIES, "[..]");
  EXPECT_EQ(Text(IDC_PATH), "H:\\Music");
  // A folder picked and then Enter; a pattern typed there lists that folder again, without
  // moving on into a folder of the same name below it.
  ClickItem(IDC_DIRECTORIES, "[Sub]");
  EXPECT_EQ(Text(IDC_FILENAME), "Sub\\*.SFD");
  Key("return");
  EXPECT_EQ(Text(IDC_PATH), "H:\\Music\\Sub");
  Key("alt+n");
  Type("*.sfd\n");
  EXPECT_EQ(Text(IDC_PATH), "H:\\Music\\Sub");
  // The drives: C: where the process started, H: back where it was left.
  DoubleClickItem(IDC_DIRECTORIES, "[-c-]");
  EXPECT_EQ(Text(IDC_PATH), top_);
  DoubleClickItem(IDC_DIRECTORIES, "[-h-]");
  EXPECT_EQ(Text(IDC_PATH), "H:\\Music\\Sub");
  Key("alt+n");
  Type("..\\*.sfd\n");
  EXPECT_EQ(Text(IDC_PATH), "H:\\Music");
  // Cancel keeps the file that was open and its names.
  Key("escape");
  EXPECT_EQ(session_.ActiveWindow(), MainWindow);
  EXPECT_STREQ(CurrentFile, "H:\\Music\\Old Tapes\\Live at the Hall.sfd");
  EXPECT_STREQ(CurrentDir, "H:\\Music");
  EXPECT_EQ(RecordCount, 2);

  // A pattern with a plain extension lists those files and makes it the extension added to
  // names, in both dialogs, for the rest of the run.
  Dialog("Open...", "File Open");
  Type("*.bak\n");
  EXPECT_EQ(Lines(IDC_FILES), std::vector<std::string>{"old.bak"});
  EXPECT_STREQ(DefaultExt, ".bak");
  Type("old\n");
  EXPECT_EQ(session_.ActiveTitle(), "Sonafile - OLD.BAK");
  EXPECT_EQ(RecordCount, 4);
  Dialog("Save As...", "File Save As");
  EXPECT_EQ(Text(IDC_FILENAME), "*.bak");
  EXPECT_EQ(Lines(IDC_FILES), std::vector<std::string>{"old.bak"});
}

// What cannot be opened is said in the dialog's own box, and the collection stays as it was.
TEST_F(FileDialogTest, OpenSaysWhatItCannotOpenAndKeepsTheCollection) {
  StartWithRock();
  Dialog("Open...", "File Open");
  HWND dialog = session_.ActiveWindow();
  struct Case {
    std::string typed;
    std::string message;
  } cases[] = {
      {"nosuch", "\nCan't open 'NOSUCH.SFD'."},
      {"c:\\nowhere\\rock", "\nCan't open 'C:\\NOWHERE\\ROCK.SFD'."},
      {"old tapes", "\nCan't open 'OLD TAPES.SFD'."},
      // The box holds 127 characters: with its extension this name would not fit any more, and
      // four fewer fit exactly.
      {std::string(140, 'x'), "\nFile name too long:\n'" + std::string(127, 'X') + "'"},
      {std::string(123, 'x'), "\nCan't open '" + std::string(123, 'X') + ".SFD'."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.substr(0, 20));
    Key("alt+n");
    Type(c.typed + "\n");
    ExpectBox(c.message, dialog);
    Key("return");
    ASSERT_EQ(session_.ActiveWindow(), dialog) << "the dialog stays open";
    EXPECT_EQ(Text(IDC_FILENAME), c.typed.substr(0, FILE_NAME_CHARS)) << "the name stays to be mended";
  }
  // An empty box: OK can't be chosen.
  Key("alt+n");
  Key("backspace");
  EXPECT_FALSE(IsWindowEnabled(Control(IDOK)));
  Type("r");
  EXPECT_TRUE(IsWindowEnabled(Control(IDOK)));
  Key("escape");
  EXPECT_EQ(session_.ActiveTitle(), "Sonafile - ROCK.SFD");
  EXPECT_EQ(RecordCount, 3);
  EXPECT_STREQ(CurrentFile, "rock.sfd");
}

// Save As: a new name, an existing file (No keeps it, Yes replaces it), another folder by a
// full or a relative name, a pattern, a missing folder, a folder that went away.
TEST_F(FileDialogTest, SaveAsWritesUnderTheChosenNameAndAsksBeforeReplacing) {
  StartWithRock();
  Change();
  const std::string rock = music_ + "/rock.sfd";

  Dialog("Save As...", "File Save As");
  EXPECT_EQ(Text(IDC_PATH), "H:\\Music");
  EXPECT_EQ(Text(IDC_FILENAME), "*.SFD");
  screen_checks::KeepScreenshot(session_, temp_, "file-save-as.png");
  Type("My Backup\n");
  EXPECT_EQ(session_.ActiveTitle(), "Sonafile - MY BACKUP.SFD");
  EXPECT_EQ(RecordsIn(music_ + "/my backup.sfd"), 2u) << "typed in small letters, the extension too";
  EXPECT_EQ(RecordsIn(rock), 3u);
  EXPECT_EQ(Modified, 0);
  EXPECT_STREQ(CurrentDir, "H:\\Music");

  // No: nothing written, the name stays; Yes (from the list): replaced, renamed.
  Dialog("Save As...", "File Save As");
  Type("rock\n");
  ExpectBox("Replace existing ROCK.SFD?", MainWindow);
  Type("n");
  EXPECT_EQ(session_.ActiveTitle(), "Sonafile - MY BACKUP.SFD");
  EXPECT_STREQ(CurrentFile, "my backup.sfd");
  EXPECT_EQ(RecordsIn(rock), 3u);
  Dialog("Save As...", "File Save As");
  DoubleClickItem(IDC_FILES, "rock.sfd");
  ExpectBox("Replace existing ROCK.SFD?", MainWindow);
  Type("y");
  EXPECT_EQ(session_.ActiveTitle(), "Sonafile - ROCK.SFD");
  EXPECT_EQ(RecordsIn(rock), 2u);
  // A file listed by its alias is replaced under its own name, not beside it.
  const std::string guitar = music_ + "/Live \xf0\x9f\x8e\xb8.sfd";
  Collection(guitar, 5);
  Dialog("Save As...", "File Save As");
  DoubleClickItem(IDC_FILES, "LIVE~1.SFD");
  ExpectBox("Replace existing LIVE~1.SFD?", MainWindow);
  Type("y");
  EXPECT_EQ(RecordsIn(guitar), 2u);
  EXPECT_FALSE(testing_support::FileExists(music_ + "/LIVE~1.SFD"));
  std::filesystem::remove(guitar);

  // Into another folder: a full name, then one relative to the folder shown.
  Dialog("Save As...", "File Save As");
  Type("h:\\backups\\copy\n");
  EXPECT_EQ(RecordsIn(home_ + "/Backups/copy.sfd"), 2u);
  EXPECT_EQ(session_.ActiveTitle(), "Sonafile - COPY.SFD");
  EXPECT_STREQ(CurrentDir, "H:\\Backups\\");
  Dialog("Save As...", "File Save As");
  EXPECT_EQ(Text(IDC_PATH), "H:\\Backups");
  Type("..\\music\\old tapes\\second\n");
  EXPECT_EQ(RecordsIn(music_ + "/Old Tapes/second.sfd"), 2u);
  EXPECT_STREQ(CurrentDir, "H:\\Music\\Old Tapes\\");
  EXPECT_STREQ(CurrentFile, "second.sfd");

  // A pattern lists; the dialog stays.
  Dialog("Save As...", "File Save As");
  Type("*.*\n");
  EXPECT_EQ(session_.ActiveTitle(), "File Save As");
  EXPECT_EQ(Lines(IDC_FILES), std::vector<std::string>{"second.sfd"});
  Key("escape");

  // A folder that does not exist: the save says so, and the collection keeps its name.
  Dialog("Save As...", "File Save As");
  Type("nowhere\\third\n");
  ExpectBox("\nError opening '" + Upper("H:\\Music\\Old Tapes\\nowhere\\third.sfd") + "'", MainWindow);
  Key("return");
  Key("return");  // the plain box with the path
  EXPECT_EQ(session_.ActiveTitle(), "Sonafile - SECOND.SFD");
  EXPECT_STREQ(CurrentFile, "second.sfd");
  EXPECT_STREQ(CurrentDir, "H:\\Music\\Old Tapes\\");

  // The folder shown went away while the dialog was open.
  Dialog("Save As...", "File Save As");
  HWND dialog = session_.ActiveWindow();
  std::filesystem::remove_all(music_ + "/Old Tapes");
  Type("fourth\n");
  ExpectBox("Invalid path or directory: H:\\Music\\Old Tapes", dialog);
  Key("return");
  EXPECT_EQ(session_.ActiveWindow(), dialog);
  Key("escape");
  EXPECT_STREQ(CurrentFile, "second.sfd");
}

// A new collection has no name: Save asks for one.
TEST_F(FileDialogTest, SaveOnAnUntitledCollectionAsksForAName) {
  Start();
  AddTwo();
  Dialog("Save", "File Save As");
  Key("escape");
  EXPECT_STREQ(CurrentFile, "");
  EXPECT_EQ(Modified, 1);
  EXPECT_FALSE(testing_support::FileExists(music_ + "/new.sfd"));

  Dialog("Save", "File Save As");
  Type("new\n");
  EXPECT_EQ(session_.ActiveTitle(), "Sonafile - NEW.SFD");
  EXPECT_EQ(RecordsIn(music_ + "/new.sfd"), 2u);
  EXPECT_EQ(Modified, 0);
  // Named and unchanged: Save does nothing at all.
  auto written = std::filesystem::last_write_time(music_ + "/new.sfd");
  ASSERT_TRUE(session_.ChooseMenu("File", "Save")) << session_.Error();
  EXPECT_EQ(session_.ActiveWindow(), MainWindow);
  EXPECT_EQ(std::filesystem::last_write_time(music_ + "/new.sfd"), written);
}

// The question before a collection with changes is given up, on an untitled collection: Cancel
// in its Save As, or No to replacing a file, keeps everything; a name saved under is shown.
TEST_F(FileDialogTest, TheQuestionAboutChangesKeepsEverythingUntilTheyAreSaved) {
  Start();
  AddTwo();
  const std::string question = "\nSave current changes to: ''";

  ASSERT_TRUE(session_.ChooseMenu("File", "New")) << session_.Error();
  ExpectBox(question, MainWindow);
  Type("y");
  ASSERT_EQ(session_.ActiveTitle(), "File Save As");
  Key("escape");
  EXPECT_EQ(session_.ActiveWindow(), MainWindow);
  EXPECT_EQ(RecordCount, 2) << "New went no further";
  EXPECT_EQ(Modified, 1);

  ASSERT_TRUE(session_.ChooseMenu("File", "Open...")) << session_.Error();
  ExpectBox(question, MainWindow);
  Type("y");
  ASSERT_EQ(session_.ActiveTitle(), "File Save As");
  Type("rock\n");
  ExpectBox("Replace existing ROCK.SFD?", MainWindow);
  Type("n");
  EXPECT_EQ(session_.ActiveWindow(), MainWindow) << "Open went no further";
  EXPECT_STREQ(CurrentFile, "");
  EXPECT_EQ(Modified, 1);

  ASSERT_TRUE(session_.ChooseMenu("File", "Open...")) << session_.Error();
  Type("y");
  Type("kept\n");
  ASSERT_EQ(session_.ActiveTitle(), "File Open") << "saved: Open goes on";
  EXPECT_EQ(RecordsIn(music_ + "/kept.sfd"), 2u);
  Key("escape");
  EXPECT_EQ(session_.ActiveTitle(), "Sonafile - KEPT.SFD");
  EXPECT_EQ(Modified, 0);
  EXPECT_EQ(RecordCount, 2);
}

// A save that fails inside the question (the disk is full): the records stay in memory, the
// file on disk stays whole, the program stays, and the question comes again.
TEST_F(FileDialogTest, AFailedSaveInsideTheQuestionGivesNothingUp) {
  StartWithRock();
  Change();
  const std::string rock = music_ + "/rock.sfd";
  auto before = ReadBytes(rock);
  {
    FileSizeLimit limit(RECORD_SIZE + 100);  // room for the settings, not for two records
    Key("alt+f4");
    ExpectBox("\nSave current changes to: 'ROCK.SFD'", MainWindow);
    Type("y");
    ExpectBox("\nError writing to '" + Upper("H:\\Music\\rock.sfd") + "'", MainWindow);
    Key("return");
  }
  EXPECT_TRUE(session_.Running());
  EXPECT_EQ(session_.ActiveWindow(), MainWindow);
  EXPECT_EQ(RecordCount, 2);
  EXPECT_EQ(Modified, 1);
  EXPECT_EQ(ReadBytes(rock), before);

  Key("alt+f4");
  ExpectBox("\nSave current changes to: 'ROCK.SFD'", MainWindow);
  Type("n");
  EXPECT_TRUE(session_.ExpectExit(0)) << session_.Error();
  EXPECT_EQ(ReadBytes(rock), before);
}

// The folder the last collection was saved in is where the dialogs open in the next run; a
// folder that has gone since shows the current directory instead.
TEST_F(FileDialogTest, TheNextRunOpensInTheFolderSavedInLast) {
  Start("");
  Dialog("Open...", "File Open");
  EXPECT_EQ(Text(IDC_PATH), top_) << "with no folder of its own it starts where it was started";
  DoubleClickItem(IDC_DIRECTORIES, "[-h-]");
  EXPECT_EQ(Text(IDC_PATH), "H:\\");
  DoubleClickItem(IDC_DIRECTORIES, "[Music]");
  DoubleClickItem(IDC_FILES, "rock.sfd");
  ASSERT_EQ(session_.ActiveTitle(), "Sonafile - ROCK.SFD");
  Dialog("Save As...", "File Save As");
  Type("h:\\backups\\copy of rock\n");
  ASSERT_EQ(session_.ActiveTitle(), "Sonafile - COPY OF ROCK.SFD");
  ASSERT_TRUE(session_.ChooseMenu("File", "Exit")) << session_.Error();
  ASSERT_TRUE(session_.ExpectExit(0)) << session_.Error();
  EXPECT_EQ(RecordsIn(home_ + "/Backups/copy of rock.sfd"), 3u);
  char last_dir[128];
  GetPrivateProfileString("SONAFILE", "LastDir", "", last_dir, sizeof last_dir, "SONAFILE.INI");
  EXPECT_STREQ(last_dir, "H:\\Backups\\");

  session_.End();
  ResetProgramState();
  ASSERT_TRUE(session_.Start(kSonafile, {})) << session_.Error();
  Dialog("Open...", "File Open");
  EXPECT_EQ(Text(IDC_PATH), "H:\\Backups");
  EXPECT_EQ(Lines(IDC_FILES), std::vector<std::string>{"copy of rock.sfd"});
  Key("escape");

  session_.End();
  ResetProgramState();
  Start("H:\\Gone");
  Dialog("Open...", "File Open");
  EXPECT_EQ(Text(IDC_PATH), top_);
}

}  // namespace
