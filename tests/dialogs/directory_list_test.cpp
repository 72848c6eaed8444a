// Directory lists for the file dialogs: DlgDirList over the DOS-form names of a folder made by
// the test, DlgDirSelect on what it listed, and the wildcard rule they share.
#include "dialog_fixture.h"

#include "kernel/kernel_internal.h"
#include "user/dialog_directory.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace dialog_test {
namespace {

// The extension is what follows the last dot, so "*.SFD" refuses "rock.sfd.bak". "*.*" also takes
// names without a dot, and "*." takes only those. A question mark needs a character: "ROCK?.SFD"
// fits "rocks.sfd" but not "rock.sfd".
TEST(DirectoryPattern, MatchesAsDosDid) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  // clang-format off
  const Case cases[] = {
      {"rock.sfd", "*.SFD", true}, {"ROCK.SFD", "*.sfd", true},  {"rock.sfd.bak", "*.SFD", false},
      {"rock", "*.*", true},       {"rock", "*.", true},         {"rock.sfd", "*.", false},
      {"rock", "ROCK.*", true},    {"rocks.sfd", "ROCK?.SFD", true}, {"rock.sfd", "ROCK?.SFD", false},
      {"r\xC9.sfd", "R\xE9.*", true},  // Windows-1252 letters fold too
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(user::directory::MatchesPattern(c.name, c.pattern), c.match) << c.name << " against " << c.pattern;
}

// Builds the folder but leaves Start to each test, since the scenarios need its DOS path and some
// tests add to the folder first.
class DirectoryListTest : public DialogTest {
 protected:
  void SetUp() override {
    root = dir.path() + "/Music";
    std::filesystem::create_directories(root + "/Sub");
    // Two names fit "*.SFD" in either case, one has another extension, and the dot-file has the
    // right extension but must still be left out.
    for (const char* name : {"Rock.sfd", "jazz.SFD", "notes.txt", ".hidden.sfd"})
      testing_support::WriteBytes(root + "/" + name, {1});
    testing_support::WriteBytes(root + "/Sub/deep.sfd", {1});
    dos_root = kernel::HostPathToDos(root);
  }
  // Runs inside the scenario, while the dialog exists. The lines are sorted by byte value, not in
  // the list box's order, so the expected lists put "Rock.sfd" before "jazz.SFD" and "[-c-]"
  // before "[..]".
  static std::vector<std::string> Lines(HWND dialog) {
    std::vector<std::string> out;
    HWND list = GetDlgItem(dialog, kList);
    for (LRESULT i = 0, n = SendMessage(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
      // LB_GETTEXT takes no size, so the buffer must have room for the longest line.
      char text[OFS_MAXPATHNAME];
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      out.push_back(text);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::string Selected(HWND dialog, const char* line, BOOL* is_directory) {
    // An index of -1 searches from the top of the list.
    SendDlgItemMessage(dialog, kList, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(line));
    // If DlgDirSelect writes nothing, this word shows up in the comparison.
    char out[OFS_MAXPATHNAME] = "unchanged";
    *is_directory = DlgDirSelect(dialog, out, kList);
    return out;
  }
  std::string root, dos_root;
};

TEST_F(DirectoryListTest, ListsFilesDirectoriesAndDrivesAndMovesTheCurrentDirectory) {
  std::vector<std::string> files, directories, deeper;
  std::string spec_after, path_line, cwd, sub_cwd;
  BOOL listed = FALSE;
  std::string selected_dir, selected_drive, selected_file;
  // Each flag starts as the opposite of the expected answer, so DlgDirSelect has to set it.
  BOOL dir_flag = FALSE, drive_flag = FALSE, file_flag = TRUE;
  Start([&] {
    HWND dialog = CreateDialog(seen.instance, "LISTS", seen.main, RecordingProc);
    char spec[OFS_MAXPATHNAME];
    // The pattern needs a writable buffer because DlgDirList rewrites it: the directory part
    // becomes the current directory and "*.SFD" remains. The second call below relies on both.
    lstrcpyn(spec, (dos_root + "\\*.SFD").c_str(), sizeof spec);
    listed = DlgDirList(dialog, spec, kList, kPath, 0);
    files = Lines(dialog);
    spec_after = spec;
    char text[OFS_MAXPATHNAME];
    GetDlgItemText(dialog, kPath, text, sizeof text);
    path_line = text;
    cwd = _getcwd(text, sizeof text) ? text : "";
    // The file has to be selected now, as the next listing replaces the lines.
    selected_file = Selected(dialog, "Rock.sfd", &file_flag);

    // DDL_EXCLUSIVE leaves the ordinary files out, so only drives and directories remain.
    DlgDirList(dialog, spec, kList, kPath, DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY);
    directories = Lines(dialog);
    selected_dir = Selected(dialog, "[Sub]", &dir_flag);
    selected_drive = Selected(dialog, "[-h-]", &drive_flag);

    // Relative to the folder that the first listing made current.
    lstrcpyn(spec, "SUB\\*.*", sizeof spec);  // a directory named without regard to case
    DlgDirList(dialog, spec, kList, kPath, 0);
    deeper = Lines(dialog);
    sub_cwd = _getcwd(text, sizeof text) ? text : "";
    DestroyWindow(dialog);
  });
  EXPECT_TRUE(listed);
  EXPECT_EQ(files, (std::vector<std::string>{"Rock.sfd", "jazz.SFD"})) << "ordinary files matching, no dot-files";
  EXPECT_EQ(spec_after, "*.SFD") << "only the file part stays in the pattern";
  EXPECT_EQ(path_line, dos_root);
  EXPECT_EQ(cwd, dos_root) << "the pattern's directory became the current one";
  EXPECT_EQ(selected_file, "Rock.sfd");
  EXPECT_FALSE(file_flag);

  EXPECT_EQ(directories, (std::vector<std::string>{"[-c-]", "[-h-]", "[..]", "[Sub]"}));
  // The brackets go and a backslash or colon is added, so a pattern can be appended directly:
  // "[Sub]" becomes "Sub\" and "[-h-]" becomes "h:". Both count as directories in the returned
  // flag.
  EXPECT_EQ(selected_dir, "Sub\\");
  EXPECT_TRUE(dir_flag);
  EXPECT_EQ(selected_drive, "h:");
  EXPECT_TRUE(drive_flag);

  EXPECT_EQ(deeper, (std::vector<std::string>{"deep.sfd"}));
  EXPECT_EQ(sub_cwd, dos_root + "\\Sub");
}

TEST_F(DirectoryListTest, AMissingDirectoryChangesNothing) {
  BOOL listed = TRUE;
  std::vector<std::string> before, after;
  std::string spec_after, cwd_before, cwd_after, path_after;
  Start([&] {
    HWND dialog = CreateDialog(seen.instance, "LISTS", seen.main, RecordingProc);
    char spec[OFS_MAXPATHNAME];
    lstrcpyn(spec, (dos_root + "\\*.SFD").c_str(), sizeof spec);
    // A listing that succeeds comes first, so there are lines, a path and a current directory for
    // the failing one to disturb.
    DlgDirList(dialog, spec, kList, kPath, 0);
    before = Lines(dialog);
    char text[OFS_MAXPATHNAME];
    cwd_before = _getcwd(text, sizeof text) ? text : "";
    lstrcpyn(spec, "NOWHERE\\*.SFD", sizeof spec);
    listed = DlgDirList(dialog, spec, kList, kPath, 0);
    spec_after = spec;
    after = Lines(dialog);
    cwd_after = _getcwd(text, sizeof text) ? text : "";
    GetDlgItemText(dialog, kPath, text, sizeof text);
    path_after = text;
    DestroyWindow(dialog);
  });
  EXPECT_FALSE(listed);
  // On failure the pattern keeps its directory part, where a success would have cut it down to
  // "*.SFD".
  EXPECT_EQ(spec_after, "NOWHERE\\*.SFD");
  EXPECT_EQ(after, before);
  EXPECT_EQ(cwd_after, cwd_before);
  EXPECT_EQ(path_after, dos_root);
}

// Names Windows-1252 cannot write are listed by their short aliases, files and folders alike,
// and what is selected from the list opens.
TEST_F(DirectoryListTest, NamesWithoutADosFormAreListedByAliasesThatOpen) {
  std::filesystem::create_directories(root + "/\xE9\x9F\xB3\xE6\xA5\xBD");  // 音楽
  testing_support::WriteBytes(root + "/Live \xF0\x9F\x8E\xB8.sfd", {7});    // Live 🎸.sfd
  std::vector<std::string> files, directories;
  std::string selected;
  BOOL is_directory = TRUE;
  HFILE opened = HFILE_ERROR;
  Start([&] {
    HWND dialog = CreateDialog(seen.instance, "LISTS", seen.main, RecordingProc);
    char spec[OFS_MAXPATHNAME];
    lstrcpyn(spec, (dos_root + "\\*.SFD").c_str(), sizeof spec);
    DlgDirList(dialog, spec, kList, kPath, 0);
    files = Lines(dialog);
    selected = Selected(dialog, "LIVE~1.SFD", &is_directory);
    OFSTRUCT of;
    // The bare alias is enough because the listing made its folder the current directory.
    opened = OpenFile(selected.c_str(), &of, OF_READ);
    if (opened != HFILE_ERROR) _lclose(opened);
    DlgDirList(dialog, spec, kList, kPath, DDL_EXCLUSIVE | DDL_DIRECTORY);
    directories = Lines(dialog);
    DestroyWindow(dialog);
  });
  EXPECT_EQ(files, (std::vector<std::string>{"LIVE~1.SFD", "Rock.sfd", "jazz.SFD"}));
  EXPECT_EQ(selected, "LIVE~1.SFD");
  EXPECT_FALSE(is_directory);
  EXPECT_NE(opened, HFILE_ERROR);
  // Stops the test before the lines are indexed.
  ASSERT_EQ(directories.size(), 3u);
  EXPECT_EQ(directories[0], "[..]");
  // Skips the bracket and the alias's first four characters, which the test leaves open, and
  // checks only the numbered ending.
  EXPECT_EQ(directories[1].substr(5), "~1]") << directories[1];
  EXPECT_EQ(directories[2], "[Sub]");
}

// A folder that was given a drive of its own (too deep for a DOS path) is among the drives, so
// a file dialog that left it can go back.
TEST_F(DirectoryListTest, AFolderWithADriveOfItsOwnIsListedAmongTheDrives) {
  std::vector<std::string> drives;
  std::string path_line;
  Start([&] {
    // The drive has to be assigned before the listing that is to show it.
    std::string drive = kernel::DriveForDeepFolder(root + "/Sub");
    HWND dialog = CreateDialog(seen.instance, "LISTS", seen.main, RecordingProc);
    char spec[OFS_MAXPATHNAME] = "*.*";
    DlgDirList(dialog, spec, kList, kPath, DDL_EXCLUSIVE | DDL_DRIVES);
    drives = Lines(dialog);
    lstrcpyn(spec, (drive + "*.SFD").c_str(), sizeof spec);
    DlgDirList(dialog, spec, kList, kPath, 0);
    char text[OFS_MAXPATHNAME];
    GetDlgItemText(dialog, kPath, text, sizeof text);
    path_line = text;
    DestroyWindow(dialog);
  });
  // Without DDL_DIRECTORY neither "[..]" nor a folder appears.
  EXPECT_EQ(drives, (std::vector<std::string>{"[-c-]", "[-d-]", "[-h-]"}));
  // The deep folder is the root of its drive, so the path line shows no trace of where it really
  // lies.
  EXPECT_EQ(path_line, "D:\\");
}

}  // namespace
}  // namespace dialog_test
