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
  EXPECT_EQ(_getcwd(buf, 7), nullptr);                  // too small: nothing cut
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

}  // namespace
