#include "kernel_fixture.h"
#include "platform_runtime.h"
#include "win16_kernel.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace {

// A home of its own holding Data/Rock.sfd, so that H: and C: both lead somewhere known.
class DosPathTest : public KernelTest {
 protected:
  DosPathTest() : home_(temp_.file("home")), env_("HOME", home_.c_str()) {
    std::filesystem::create_directories(home_ + "/Data/Sub");
    testing_support::WriteBytes(home_ + "/Data/Rock.sfd", {1, 2, 3});
    kernel::Reset();
  }
  std::string home_;
  ScopedEnv env_;
};

TEST_F(DosPathTest, NamesResolveToHostPaths) {
  ASSERT_EQ(_chdrive(8), 0);
  ASSERT_EQ(_chdir("H:\\Data"), 0);
  const std::string rock = home_ + "/Data/Rock.sfd";
  const std::string c_home = OnDriveC(home_);
  struct Case {
    std::string name;
    WORD error;
    std::string host;  // empty: not checked
    std::string dos;
    bool exists;
  };
  // clang-format off
  const Case cases[] = {
      {c_home + "\\Data\\Rock.sfd", 0, rock, c_home + "\\Data\\Rock.sfd", true},
      {"c:" + home_ + "/data/ROCK.SFD", 0, rock, c_home + "\\Data\\Rock.sfd", true},  // case fallback, "/"
      {"H:\\DATA\\ROCK.SFD", 0, rock, "H:\\Data\\Rock.sfd", true},
      {"h:/data/rock.sfd", 0, rock, "H:\\Data\\Rock.sfd", true},
      {"ROCK.SFD", 0, rock, "H:\\Data\\Rock.sfd", true},                              // current directory
      {"H:rock.sfd", 0, rock, "H:\\Data\\Rock.sfd", true},                            // the drive's directory
      {"..\\Data\\.\\rock.sfd", 0, rock, "H:\\Data\\Rock.sfd", true},
      {"Sub\\..\\Rock.sfd", 0, rock, "H:\\Data\\Rock.sfd", true},
      {"\\..\\..\\Data\\Rock.sfd", 0, rock, "H:\\Data\\Rock.sfd", true},            // ".." stops at the root
      {"\\Data\\", 0, home_ + "/Data", "H:\\Data", true},
      {"H:", 0, home_ + "/Data", "H:\\Data", true},
      {"H:\\", 0, home_, "H:\\", true},
      {"C:\\", 0, "/", "C:\\", true},
      {"New.sfd", 0, home_ + "/Data/New.sfd", "H:\\Data\\New.sfd", false},          // may be created
      {"H:\\Nowhere\\New.sfd", kernel::kDosPathNotFound, home_ + "/Nowhere/New.sfd", "", false},
      {"H:\\Data\\Rock.sfd\\x", kernel::kDosPathNotFound, "", "", false},            // a file is no directory
      {"A:\\ROCK.SFD", kernel::kDosInvalidDrive, "", "", false},
      {"", kernel::kDosFileNotFound, "", "", false},
      {"H:\\" + std::string(124, 'n'), 0, "", "H:\\" + std::string(124, 'n'), false},  // 127 characters fit
      {"H:\\" + std::string(125, 'n'), kernel::kDosNameTooLong, "", "", false},
      {"H:\\Data\\..\\" + std::string(122, 'n'), 0, "", "H:\\" + std::string(122, 'n'), false},
  };
  // clang-format on
  for (const Case& c : cases) {
    kernel::ResolvedPath rp;
    WORD error = kernel::ResolveDosPath(c.name.c_str(), &rp);
    EXPECT_EQ(error, c.error) << c.name;
    if (!c.host.empty()) {
      EXPECT_EQ(rp.host, c.host) << c.name;
    }
    if (!c.dos.empty()) {
      EXPECT_EQ(rp.dos, c.dos) << c.name;
    }
    EXPECT_EQ(rp.exists, c.exists) << c.name;
  }
}

TEST_F(DosPathTest, OverLongNamesAreRefusedNotCut) {
  std::string name = "H:\\" + std::string(200, 'x');
  OFSTRUCT of;
  std::memset(&of, 'z', sizeof of);
  EXPECT_EQ(OpenFile(name.c_str(), &of, OF_CREATE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, kernel::kDosNameTooLong);
  EXPECT_STREQ(of.szPathName, "");
  EXPECT_EQ(_lcreat(name.c_str(), 0), HFILE_ERROR);
  EXPECT_FALSE(std::filesystem::exists(home_ + "/" + std::string(125, 'x')));
}

TEST_F(DosPathTest, CurrentDriveAndDirectory) {
  char buf[OFS_MAXPATHNAME];
  ASSERT_EQ(_chdrive(8), 0);
  ASSERT_EQ(_chdir("\\data"), 0);
  EXPECT_EQ(_getdrive(), 8);
  EXPECT_STREQ(_getcwd(buf, sizeof buf), "H:\\Data");  // the spelling found on disk
  EXPECT_EQ(_getcwd(buf, 7), nullptr);                 // too small: nothing cut
  EXPECT_EQ(_chdir("\\Nowhere"), -1);
  EXPECT_EQ(_chdir("\\Data\\Rock.sfd"), -1);
  EXPECT_STREQ(_getcwd(buf, sizeof buf), "H:\\Data");

  // A drive in the name changes that drive's directory, not the current drive.
  ASSERT_EQ(_chdir(OnDriveC(temp_.path()).c_str()), 0);
  EXPECT_EQ(_getdrive(), 8);
  EXPECT_STREQ(_getdcwd(3, buf, sizeof buf), OnDriveC(temp_.path()).c_str());
  ASSERT_EQ(_chdrive(3), 0);
  EXPECT_STREQ(_getcwd(buf, sizeof buf), OnDriveC(temp_.path()).c_str());
  EXPECT_STREQ(_getdcwd(8, buf, sizeof buf), "H:\\Data");
  EXPECT_EQ(_chdrive(4), -1);
  EXPECT_EQ(_getdcwd(4, buf, sizeof buf), nullptr);
}

TEST_F(DosPathTest, StartsInTheProcessDirectoryAndTurnsNativeArgumentsIntoDosNames) {
  struct BackWhenDone {
    std::filesystem::path dir = std::filesystem::current_path();
    ~BackWhenDone() { std::filesystem::current_path(dir); }
  } back;
  ASSERT_EQ(chdir((home_ + "/Data").c_str()), 0);
  kernel::Reset();
  char buf[OFS_MAXPATHNAME];
  EXPECT_EQ(_getdrive(), 8);
  EXPECT_STREQ(_getcwd(buf, sizeof buf), "H:\\Data");

  // clang-format off
  struct Case {
    std::string native, dos;
  } const cases[] = {
      {"Rock.sfd", "H:\\Data\\Rock.sfd"},
      {"../Music/Jazz.SFD", "H:\\Music\\Jazz.SFD"},
      {"./x/../rock.sfd", "H:\\Data\\rock.sfd"},
      {home_, "H:\\"},
      {"/etc/passwd", "C:\\etc\\passwd"},
      {temp_.path() + "/a", OnDriveC(temp_.path()) + "\\a"},
      {"C:\\DATA\\ROCK.SFD", "C:\\DATA\\ROCK.SFD"},
      {"h:rock.sfd", "h:rock.sfd"},
      {"Caf\xC3\xA9.sfd", "H:\\Data\\Caf\xE9.sfd"},  // UTF-8 on the host, Windows-1252 in the program
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(platform::NativeArgumentToDos(c.native), c.dos) << c.native;
}

TEST_F(DosPathTest, HostNamesOutsideAsciiMatchWithoutRegardToCase) {
  testing_support::WriteBytes(home_ + "/Data/Caf\xC3\xA9.sfd", {9});
  kernel::ResolvedPath rp;
  ASSERT_EQ(kernel::ResolveDosPath("H:\\DATA\\CAF\xC9.SFD", &rp), 0);
  EXPECT_TRUE(rp.exists);
  EXPECT_EQ(rp.host, home_ + "/Data/Caf\xC3\xA9.sfd");
  EXPECT_EQ(rp.dos, "H:\\Data\\Caf\xE9.sfd");
}

// Names Windows-1252 cannot write (or that would cut a DOS path) get short aliases that open
// them: readable letters kept where there are any, numbered in byte order past the names already
// there, four hex digits of a hash where no letter is left, the same at every call.
TEST_F(DosPathTest, NamesWithoutADosFormGetShortAliasesThatOpenThem) {
  const std::string music = home_ + "/Data/\xE9\x9F\xB3\xE6\xA5\xBD";  // 音楽
  std::filesystem::create_directories(music);
  const std::string mix_note = "Mix \xF0\x9F\x8E\xB5.sfd";      // Mix 🎵.sfd
  const std::string note_mix = "\xF0\x9F\x8E\xB5 Mix.sfd";      // 🎵 Mix.sfd
  const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC.sfd";  // 日本.sfd
  for (const std::string& name : {mix_note, note_mix, japanese, std::string("MIX~1.SFD"), std::string("a\\b.sfd"),
                                  std::string("Who?.sfd"), std::string("Plain.sfd")})
    testing_support::WriteBytes(music + "/" + name, {static_cast<unsigned char>(name.size())});

  std::vector<kernel::DosEntry> entries = kernel::DirectoryNames(music);
  auto dos_of = [&](const std::string& host) {
    for (const auto& e : entries)
      if (e.host == host) return e.dos;
    return std::string("(none)");
  };
  EXPECT_EQ(dos_of("Plain.sfd"), "Plain.sfd");
  EXPECT_EQ(dos_of("MIX~1.SFD"), "MIX~1.SFD");
  EXPECT_EQ(dos_of(mix_note), "MIX~2.SFD") << "the real MIX~1.SFD keeps its name";
  EXPECT_EQ(dos_of(note_mix), "MIX~3.SFD");
  EXPECT_EQ(dos_of("a\\b.sfd"), "AB~1.SFD");
  EXPECT_EQ(dos_of("Who?.sfd"), "WHO~1.SFD") << "a wildcard would make it a pattern, not a name";
  const std::string hashed = dos_of(japanese);
  ASSERT_EQ(hashed.size(), 10u) << hashed;
  EXPECT_EQ(hashed.substr(4), "~1.SFD");
  EXPECT_EQ(hashed.find_first_not_of("0123456789ABCDEF"), 4u);
  EXPECT_EQ(kernel::DirectoryNames(music).size(), 7u);
  EXPECT_EQ(dos_of(japanese), hashed) << "the same alias at every call";

  // The alias of the folder and of the file lead to the file, for reading and for saving; the
  // host path turns back into the same DOS name.
  std::string folder_alias;
  ASSERT_TRUE(kernel::DosNameOf(home_ + "/Data", "\xE9\x9F\xB3\xE6\xA5\xBD", &folder_alias));
  const std::string dos = "H:\\Data\\" + folder_alias + "\\mix~2.sfd";
  kernel::ResolvedPath rp;
  ASSERT_EQ(kernel::ResolveDosPath(dos.c_str(), &rp), 0);
  EXPECT_TRUE(rp.exists);
  EXPECT_EQ(rp.host, music + "/" + mix_note);
  EXPECT_EQ(rp.dos, "H:\\Data\\" + folder_alias + "\\MIX~2.SFD");
  EXPECT_EQ(platform::NativeArgumentToDos(music + "/" + mix_note), rp.dos);
  OFSTRUCT of;
  HFILE f = OpenFile(dos.c_str(), &of, OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  unsigned char byte = 0;
  EXPECT_EQ(_lread(f, &byte, 1), 1u);
  EXPECT_EQ(byte, mix_note.size());
  _lclose(f);
  f = OpenReplacement(dos.c_str(), &of);
  ASSERT_NE(f, HFILE_ERROR);
  _lwrite(f, "saved", 5);
  ASSERT_TRUE(CommitReplacement(f, nullptr, 0));
  EXPECT_EQ(testing_support::ReadBytes(music + "/" + mix_note), (std::vector<unsigned char>{'s', 'a', 'v', 'e', 'd'}));
}

}  // namespace
