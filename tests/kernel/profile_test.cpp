/*
 * Checks reading and writing of INI files by comparing what the profile calls return with the
 * exact bytes on disk. A bare file name leads to the Windows directory, while a name with a path
 * is a DOS name. Some tests cover how lines are matched, replaced and deleted, how small buffers
 * are filled, and which names and values are refused. Others deal with the file itself: it is
 * replaced whole, links are followed, and a file that cannot be read yields the defaults.
 */
#include "kernel_fixture.h"
#include "win16_kernel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Text and Put go straight to the bytes on disk while Get goes through the profile call, so a test
// can prepare a file by hand and check either side on its own. Bytes are kept as they are, line
// ends included.
class ProfileTest : public KernelTest {
 protected:
  std::string Ini() const { return temp_.windows_dir() + "/SONAFILE.INI"; }
  std::string Text(const std::string& path) const {
    auto bytes = testing_support::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
  }
  void Put(const std::string& path, const std::string& text) const {
    testing_support::WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
  }
  std::string Get(const char* section, const char* key, const char* def = "") const {
    char buf[256];
    GetPrivateProfileString(section, key, def, buf, sizeof buf, "SONAFILE.INI");
    return buf;
  }
};

TEST_F(ProfileTest, WritesLandInTheWindowsDirectoryAndReadBack) {
  EXPECT_TRUE(WritePrivateProfileString("SONAFILE", "WinPos", "10 20 640 480", "SONAFILE.INI"));
  EXPECT_TRUE(WritePrivateProfileString("Other", "LastDir", "C:\\DATA\\", "SONAFILE.INI"));
  EXPECT_TRUE(WritePrivateProfileString("SONAFILE", "Index", "1", "SONAFILE.INI"));  // joins its section
  EXPECT_TRUE(WritePrivateProfileString("SONAFILE", "WinPos", "1 2 3 4", "SONAFILE.INI"));
  // The second WinPos replaced the first in its place, and Index was added at the end of its own
  // section although [Other] already followed it.
  EXPECT_EQ(Text(Ini()), "[SONAFILE]\nWinPos=1 2 3 4\nIndex=1\n\n[Other]\nLastDir=C:\\DATA\\\n");
  EXPECT_EQ(Get("SONAFILE", "WinPos"), "1 2 3 4");
  EXPECT_EQ(Get("other", "lastdir"), "C:\\DATA\\");
  EXPECT_EQ(Get("SONAFILE", "Missing", "dflt"), "dflt");
  EXPECT_EQ(Get("Nowhere", "WinPos", "dflt"), "dflt");
  EXPECT_EQ(GetPrivateProfileInt("sonafile", "INDEX", 7, "SONAFILE.INI"), 1u);

  // Another spelling of the same key replaces its line, it adds none.
  EXPECT_TRUE(WritePrivateProfileString("sonafile", "INDEX", "0", "SONAFILE.INI"));
  // The key line takes the new spelling, while the section header keeps the one it had.
  EXPECT_EQ(Text(Ini()), "[SONAFILE]\nWinPos=1 2 3 4\nINDEX=0\n\n[Other]\nLastDir=C:\\DATA\\\n");

  // A null value deletes the key, a null key the section.
  EXPECT_TRUE(WritePrivateProfileString("SONAFILE", "WinPos", nullptr, "SONAFILE.INI"));
  EXPECT_TRUE(WritePrivateProfileString("OTHER", nullptr, nullptr, "SONAFILE.INI"));
  EXPECT_EQ(Text(Ini()), "[SONAFILE]\nINDEX=0\n");
}

// Found by the fuzzer: a section or key given with blanks at its ends wrote a line that reading,
// which trims them, could never find, and every write added another.
TEST_F(ProfileTest, ANameWithBlanksAtItsEndsFindsWhatItWrote) {
  EXPECT_TRUE(WritePrivateProfileString(" Section ", " Key ", "1", "SONAFILE.INI"));
  EXPECT_TRUE(WritePrivateProfileString(" Section ", " Key ", "2", "SONAFILE.INI"));
  EXPECT_EQ(Get(" Section ", " Key "), "2");
  EXPECT_EQ(Get("Section", "Key"), "2");
  // The blanks are stored as given but do not count when names are compared, so the second write
  // found the first line.
  EXPECT_EQ(Text(Ini()), "[ Section ]\n Key =2\n");
}

TEST_F(ProfileTest, ReadingTrimsBlanksAndKeepsTheRestOfAHandWrittenFile) {
  Put(Ini(),
      "; made by hand\r\n[ Sonafile ]\r\n  View =  1 1 0  \r\nQuoted=\"  x \"\r\nIndex=12abc\r\nNeg=-3\r\nEmpty=\r\n");
  EXPECT_EQ(Get("SONAFILE", "view"), "1 1 0");
  EXPECT_EQ(Get("SONAFILE", "Quoted"), "  x ");
  // A number ends at the first character that is no digit: 12abc gives 12 and 1 1 0 gives 1. A key
  // that exists without a usable number gives 0; the default of 42 is for a missing key.
  struct Case {
    const char* key;
    UINT expected;
  } const numbers[] = {{"Index", 12}, {"View", 1}, {"Neg", 0}, {"Empty", 0}, {"Quoted", 0}, {"Missing", 42}};
  for (const Case& c : numbers)
    EXPECT_EQ(GetPrivateProfileInt("Sonafile", c.key, 42, "SONAFILE.INI"), c.expected) << c.key;

  EXPECT_TRUE(WritePrivateProfileString("SONAFILE", "Status", "1", "SONAFILE.INI"));
  EXPECT_EQ(
      Text(Ini()),
      "; made by hand\r\n[ Sonafile ]\r\n  View =  1 1 0  \r\nQuoted=\"  x \"\r\nIndex=12abc\r\nNeg=-3\r\nEmpty=\r\n"
      "Status=1\r\n");
}

TEST_F(ProfileTest, BufferSizeIsHonouredAndKeyListsEndInTwoZeros) {
  Put(Ini(), "[S]\nLong=abcdef\nsecond=2\n");
  // A single value leaves room for one zero, a key list for two. Uncut, the list is 5 + 7 = 12
  // characters and one more zero, 13 bytes. With size 8 it is cut to 6 characters (Long, a zero
  // and s), followed by two zeros.
  struct Case {
    int size;
    const char* key;
    int result;
    std::string bytes;  // what the buffer holds, terminating zeros included
  } const cases[] = {
      {1, "Long", 0, std::string("\0", 1)},
      {4, "Long", 3, std::string("abc\0", 4)},
      {7, "Long", 6, std::string("abcdef\0", 7)},
      {64, nullptr, 12, std::string("Long\0second\0\0", 13)},
      {13, nullptr, 12, std::string("Long\0second\0\0", 13)},
      {8, nullptr, 6, std::string("Long\0s\0\0", 8)},  // cut: size - 2 tells the caller
      {2, nullptr, 0, std::string("\0\0", 2)},
  };
  for (const Case& c : cases) {
    char buf[80];
    // The buffer is larger than the biggest size tried, 64, so buf[c.size] below exists and still
    // shows the filler if the call kept to its size.
    std::memset(buf, '#', sizeof buf);
    int n = GetPrivateProfileString("S", c.key, "", buf, c.size, "SONAFILE.INI");
    EXPECT_EQ(n, c.result) << c.size;
    EXPECT_EQ(std::string(buf, c.bytes.size()), c.bytes) << c.size;
    EXPECT_EQ(buf[c.size], '#') << "nothing past the buffer, size " << c.size;
  }
}

TEST_F(ProfileTest, NothingCanWriteASecondLine) {
  WritePrivateProfileString("SONAFILE", "LastDir", "C:\\", "SONAFILE.INI");
  const std::string before = Text(Ini());
  // clang-format off
  struct Case {
    // Each case would change how the file reads: a line break starts a line of its own, Key=X with
    // value 1 would read as Key with the value X=1, ] would end the header early, [Key would look
    // like a header, and a key of blanks is empty once trimmed.
    const char* section;
    const char* key;
    const char* value;
  } const cases[] = {
      {"SONAFILE", "LastDir", "C:\\\n[evil]"}, {"SONAFILE", "LastDir", "a\rb"}, {"SONAFILE", "Key\nX", "1"},
      {"SONA\nFILE", "Key", "1"},              {"SONAFILE", "Key=X", "1"},      {"SONA]", "Key", "1"},
      {"SONAFILE", "[Key", "1"},               {"SONAFILE", "  ", "1"},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, "SONAFILE.INI")) << c.key;
  EXPECT_EQ(Text(Ini()), before);
}

TEST_F(ProfileTest, EveryWriteReplacesTheFileWhole) {
  WritePrivateProfileString("SONAFILE", "Sort", "0 0 7 0 7 0 0", "SONAFILE.INI");
  std::ifstream reader(Ini(), std::ios::binary);  // a reader that opened the file before the write
  WritePrivateProfileString("SONAFILE", "Sort", "1 1 7 0 7 0 0", "SONAFILE.INI");
  // The open stream still refers to the file it opened, so it shows the old text if the write put
  // a new file under the name, and the new text if it wrote in place.
  std::string seen((std::istreambuf_iterator<char>(reader)), {});
  EXPECT_EQ(seen, "[SONAFILE]\nSort=0 0 7 0 7 0 0\n") << "the old file was replaced, not rewritten in place";
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(temp_.windows_dir())) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"SONAFILE.INI"}) << "no temporary file is left behind";
}

TEST_F(ProfileTest, WinIniIsCreatedWithThePlatformsPrinters) {
  char buf[545];
  EXPECT_EQ(GetProfileString("windows", "device", "", buf, 109), 24);
  EXPECT_STREQ(buf, "PDF Printer,PDFDRV,FILE:");
  GetProfileString("windows", "NullPort", "", buf, 25);
  EXPECT_STREQ(buf, "None");
  int n = GetProfileString("devices", nullptr, "", buf, sizeof buf);
  // n counts the zero after each key but not the final one: 12 + 19 = 31, so n + 1 takes in all 32
  // bytes.
  EXPECT_EQ(std::string(buf, n + 1), std::string("PDF Printer\0PostScript Printer\0\0", 32));
  GetProfileString("devices", "PostScript Printer", "", buf, sizeof buf);
  EXPECT_STREQ(buf, "PSDRV,FILE:");
  GetProfileString("PrinterPorts", "PDF Printer", "", buf, sizeof buf);
  EXPECT_STREQ(buf, "PDFDRV,FILE:,15,45");
  EXPECT_EQ(GetProfileString("ports", nullptr, "", buf, sizeof buf), 6);
  EXPECT_STREQ(buf, "FILE:");
  EXPECT_TRUE(testing_support::FileExists(temp_.windows_dir() + "/WIN.INI"));

  // Once it exists it is the user's: a change stays.
  EXPECT_TRUE(WriteProfileString("windows", "device", "PostScript Printer,PSDRV,FILE:"));
  GetProfileString("windows", "device", "", buf, sizeof buf);
  EXPECT_STREQ(buf, "PostScript Printer,PSDRV,FILE:");
  EXPECT_EQ(GetProfileInt("windows", "Missing", 5), 5u);
}

TEST_F(ProfileTest, TheWindowsDirectoryComesFromTheEnvironment) {
  const std::string t = temp_.path();
  struct Case {
    // SONAFILE_WINDIR wins and is used as it stands; next comes XDG_CONFIG_HOME with /sonafile
    // added, and last HOME with /.config/sonafile.
    std::string windir, xdg, home;  // empty: unset
    std::string expected;
  } const cases[] = {
      {"", "", t + "/h1", t + "/h1/.config/sonafile"},
      {"", t + "/xdg", t + "/h2", t + "/xdg/sonafile"},
      {t + "/win", t + "/xdg", t + "/h3", t + "/win"},
  };
  // The string is taken by reference because the pointer handed out must outlive the call; with a
  // copy it would dangle.
  auto value = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
  for (const Case& c : cases) {
    ScopedEnv windir("SONAFILE_WINDIR", value(c.windir)), xdg("XDG_CONFIG_HOME", value(c.xdg)),
        home("HOME", value(c.home));
    EXPECT_TRUE(WritePrivateProfileString("S", "K", "V", "TEST.INI"));
    EXPECT_TRUE(testing_support::FileExists(c.expected + "/TEST.INI")) << c.expected;
    char buf[OFS_MAXPATHNAME];
    UINT n = GetWindowsDirectory(buf, sizeof buf);
    EXPECT_EQ(std::string(buf, n), kernel::HostPathToDos(c.expected));
    // With enough room the result is the length without the zero, otherwise the size needed with
    // it, hence n + 1.
    EXPECT_EQ(GetWindowsDirectory(buf, 3), n + 1) << "too small: the size needed";
  }
}

TEST_F(ProfileTest, FileNamesWithAPathAreDosNames) {
  std::string dos = OnDriveC(temp_.file("my.ini"));
  EXPECT_TRUE(WritePrivateProfileString("S", "K", "V", dos.c_str()));
  EXPECT_EQ(Text(temp_.file("my.ini")), "[S]\nK=V\n");
  char buf[8];
  GetPrivateProfileString("s", "k", "", buf, sizeof buf, OnDriveC(temp_.file("MY.INI")).c_str());
  EXPECT_STREQ(buf, "V");
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "V", "Q:\\NO.INI"));
}

// Whatever stands at a profile file's name, no call throws, blocks or destroys it: what cannot
// be read reads as empty (the caller's defaults apply) and a write to it fails for the caller.
TEST_F(ProfileTest, AFileThatCannotBeReadReadsAsEmptyAndRefusesWrites) {
  struct Case {
    const char* what;
    // Opening a pipe for reading normally blocks until a writer turns up, so a call that did so
    // here would hang the test.
    void (*make)(const std::string& path);
  } const cases[] = {
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
      {"a pipe", [](const std::string& p) { mkfifo(p.c_str(), 0644); }},
      {"a link to a pipe",
       [](const std::string& p) {
         mkfifo((p + ".pipe").c_str(), 0644);
         symlink((p + ".pipe").c_str(), p.c_str());
       }},
      {"a file far too large",
       [](const std::string& p) {
         // The file starts with a valid K=V, so a call that read even its beginning would return V
         // instead of the default. truncate then stretches it to 64 MiB without writing the data.
         testing_support::WriteBytes(p, {'[', 'S', ']', '\n', 'K', '=', 'V', '\n'});
         truncate(p.c_str(), off_t{64} << 20);
       }},
  };
  for (const char* file : {"SONAFILE.INI", "WIN.INI"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(file) + " is " + c.what);
      const std::string path = temp_.windows_dir() + "/" + file;
      std::filesystem::remove_all(path);
      std::filesystem::remove(path + ".pipe");
      c.make(path);
      // symlink_status looks at the link itself, so a link replaced by a plain file is noticed.
      auto type_before = std::filesystem::symlink_status(path).type();
      char buf[64] = "junk";
      EXPECT_EQ(GetPrivateProfileString("S", "K", "fallback", buf, sizeof buf, file), 8);
      EXPECT_STREQ(buf, "fallback");
      EXPECT_EQ(GetPrivateProfileInt("S", "K", 7, file), 7u);
      EXPECT_FALSE(WritePrivateProfileString("S", "K", "V", file));
      EXPECT_EQ(std::filesystem::symlink_status(path).type(), type_before) << "it was replaced";
    }
  }
  // A file the user may not read: the same, without root's privileges.
  Put(Ini(), "[S]\nK=secret\n");
  // Mode 0200 allows its owner to write but not to read, and the folder is opened to everyone, so
  // a new file could be put in its place. The write has to be refused because the old contents
  // cannot be read.
  chmod(Ini().c_str(), 0200);
  chmod(temp_.path().c_str(), 0755);
  chmod(temp_.windows_dir().c_str(), 0777);
  // The result tells which step went wrong: 1 for the read, 2 for a write that was accepted, 0 for
  // neither.
  int outcome = testing_support::RunUnprivileged([] {
    char buf[16];
    GetPrivateProfileString("S", "K", "fallback", buf, sizeof buf, "SONAFILE.INI");
    if (std::string(buf) != "fallback") return 1;
    return WritePrivateProfileString("S", "K", "V", "SONAFILE.INI") ? 2 : 0;
  });
  EXPECT_EQ(outcome, 0);
  EXPECT_EQ(Text(Ini()), "[S]\nK=secret\n");
}

// A profile file reached through a link is changed where the link leads; the link stays.
TEST_F(ProfileTest, WritingThroughALinkChangesTheFileItNames) {
  Put(temp_.file("shared.ini"), "[Other]\nKeep=1\n");
  // The mode is set explicitly so that a replacement made with other permissions shows in the
  // check at the end.
  chmod(temp_.file("shared.ini").c_str(), 0640);
  ASSERT_EQ(symlink(temp_.file("shared.ini").c_str(), Ini().c_str()), 0);
  EXPECT_TRUE(WritePrivateProfileString("SONAFILE", "Index", "1", "SONAFILE.INI"));
  EXPECT_TRUE(std::filesystem::is_symlink(Ini()));
  EXPECT_EQ(Text(temp_.file("shared.ini")), "[Other]\nKeep=1\n\n[SONAFILE]\nIndex=1\n");
  struct stat st;
  ASSERT_EQ(stat(temp_.file("shared.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace
