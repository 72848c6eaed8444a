// Files replaced whole: the file the user named is the one that changes, through links, with its
// mode and hard links kept; nothing beside it can stop or redirect the save; a failure or an
// abandoned replacement leaves the old file as it was and nothing behind.
#include "kernel_fixture.h"
#include "win16_kernel.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

class ReplacementTest : public KernelTest {
 protected:
  std::string Dos(const std::string& name) const { return OnDriveC(temp_.file(name)); }
  std::string Host(const std::string& name) const { return temp_.file(name); }

  // Writes `text` as the new contents of `name` and commits; true when the commit succeeded.
  static bool Replace(const std::string& dos, const std::string& text) {
    OFSTRUCT of;
    HFILE f = OpenReplacement(dos.c_str(), &of);
    if (f == HFILE_ERROR) return false;
    if (_lwrite(f, text.data(), static_cast<UINT>(text.size())) != text.size()) {
      _lclose(f);
      return false;
    }
    return CommitReplacement(f, nullptr, 0);
  }
  // Every entry of a folder, hidden ones included.
  static std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ReplacementTest, TheRealFileChangesThroughLinksWithItsModeAndLinksKept) {
  fs::create_directories(Host("real"));
  struct Case {
    const char* what;
    const char* saved;  // the name saved under
    const char* real;   // the file that must hold the new contents
    const char* link;   // saved is this kind of link (or nullptr), pointing at real
    bool hard;
  } const cases[] = {
      {"a plain file", "plain.sfd", "plain.sfd", nullptr, false},
      {"a relative link", "rel.sfd", "real/rel.sfd", "real/rel.sfd", false},
      {"an absolute link", "abs.sfd", "real/abs.sfd", "", false},
      {"a link to a link", "chain.sfd", "real/chain.sfd", "mid.sfd", false},
      {"a link to a file not made yet", "ahead.sfd", "real/ahead.sfd", "real/ahead.sfd", false},
      {"a hard link", "hard.sfd", "real/hard.sfd", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string real = Host(c.real);
    bool made_ahead = std::string(c.what).find("not made") != std::string::npos;
    if (!made_ahead) {
      ASSERT_TRUE(testing_support::WriteBytes(real, B("old")));
      ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    }
    if (c.hard) {
      ASSERT_EQ(link(real.c_str(), Host(c.saved).c_str()), 0);
    } else if (c.link && std::string(c.link) == "mid.sfd") {
      ASSERT_EQ(symlink(real.c_str(), Host("mid.sfd").c_str()), 0);
      ASSERT_EQ(symlink("mid.sfd", Host(c.saved).c_str()), 0);
    } else if (c.link) {
      ASSERT_EQ(symlink(*c.link ? c.link : real.c_str(), Host(c.saved).c_str()), 0);
    }
    struct stat before {};
    stat(real.c_str(), &before);

    ASSERT_TRUE(Replace(Dos(c.saved), "new contents"));
    EXPECT_EQ(testing_support::ReadBytes(real), B("new contents"));
    EXPECT_EQ(testing_support::ReadBytes(Host(c.saved)), B("new contents"));
    struct stat named {
    }, after{};
    ASSERT_EQ(lstat(Host(c.saved).c_str(), &named), 0);
    ASSERT_EQ(stat(real.c_str(), &after), 0);
    EXPECT_EQ(S_ISLNK(named.st_mode), c.link != nullptr) << "the link stays a link";
    if (!made_ahead) {
      EXPECT_EQ(after.st_mode & 07777, 0640u) << "the mode is kept";
    }
    if (c.hard) {
      EXPECT_EQ(after.st_ino, before.st_ino) << "both names still share one file";
      EXPECT_EQ(after.st_nlink, 2u);
    }
  }
  // Nothing was left beside any of them.
  EXPECT_EQ(Entries(Host("real")),
            (std::vector<std::string>{"abs.sfd", "ahead.sfd", "chain.sfd", "hard.sfd", "rel.sfd"}));
  EXPECT_EQ(Entries(temp_.path()), (std::vector<std::string>{"abs.sfd", "ahead.sfd", "chain.sfd", "hard.sfd", "mid.sfd",
                                                             "plain.sfd", "real", "rel.sfd", "windows"}));
}

// Leftovers of earlier saves, folders and links: none stops the save or catches its records.
// A spare that a killed save left behind is cleared once it is old and no save holds it.
TEST_F(ReplacementTest, NothingBesideTheFileStopsOrRedirectsTheSave) {
  ASSERT_TRUE(testing_support::WriteBytes(Host("rock.sfd"), B("old")));
  fs::create_directories(Host(".rock.sfd.Folder"));
  ASSERT_EQ(symlink(Host("elsewhere").c_str(), Host(".rock.sfd.Linked").c_str()), 0);
  ASSERT_TRUE(testing_support::WriteBytes(Host(".rock.sfd.Recent"), B("a save still running")));
  ASSERT_TRUE(testing_support::WriteBytes(Host(".rock.sfd.Killed"), B("left by a killed save")));
  timespec long_ago[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, Host(".rock.sfd.Killed").c_str(), long_ago, 0), 0);
  ASSERT_TRUE(testing_support::WriteBytes(Host(".rock.sfd.Locked"), B("a save that holds its spare")));
  ASSERT_EQ(utimensat(AT_FDCWD, Host(".rock.sfd.Locked").c_str(), long_ago, 0), 0);
  int held = open(Host(".rock.sfd.Locked").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  ASSERT_TRUE(Replace(Dos("rock.sfd"), "new"));
  close(held);
  EXPECT_EQ(testing_support::ReadBytes(Host("rock.sfd")), B("new"));
  EXPECT_FALSE(fs::exists(Host("elsewhere")));
  EXPECT_EQ(Entries(temp_.path()), (std::vector<std::string>{".rock.sfd.Folder", ".rock.sfd.Linked", ".rock.sfd.Locked",
                                                             ".rock.sfd.Recent", "rock.sfd", "windows"}));
}

TEST_F(ReplacementTest, AnAbandonedOrFailedReplacementLeavesTheOldFileAndNothingBeside) {
  ASSERT_TRUE(testing_support::WriteBytes(Host("rock.sfd"), B("old contents")));
  ASSERT_EQ(link(Host("rock.sfd").c_str(), Host("alias.sfd").c_str()), 0);
  ASSERT_TRUE(testing_support::WriteBytes(Host("solo.sfd"), B("old contents")));
  for (const char* name : {"solo.sfd", "rock.sfd"}) {  // replaced by rename, and in place
    SCOPED_TRACE(name);
    OFSTRUCT of;
    HFILE f = OpenReplacement(Dos(name).c_str(), &of);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(std::string(of.szPathName), Dos(name));
    ASSERT_EQ(_lwrite(f, "never kept", 10), 10u);
    EXPECT_EQ(testing_support::ReadBytes(Host(name)), B("old contents")) << "nothing changes before the commit";
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(testing_support::ReadBytes(Host(name)), B("old contents"));
    EXPECT_FALSE(CommitReplacement(f, nullptr, 0)) << "a closed handle commits nothing";

    // The disk fills: while the spare is written, or while the file is written over in place.
    const bool in_place = std::string(name) == "rock.sfd";
    std::string big(40000, 'n');
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limit = previous;
    limit.rlim_cur = 1000;
    auto handler = std::signal(SIGXFSZ, SIG_IGN);
    f = OpenReplacement(Dos(name).c_str(), &of);
    ASSERT_NE(f, HFILE_ERROR);
    if (!in_place) setrlimit(RLIMIT_FSIZE, &limit);
    _lwrite(f, big.data(), static_cast<UINT>(big.size()));
    if (in_place) setrlimit(RLIMIT_FSIZE, &limit);
    char kept[OFS_MAXPATHNAME] = "junk";
    BOOL committed = CommitReplacement(f, kept, sizeof kept);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, handler);
    EXPECT_FALSE(committed);
    EXPECT_STREQ(kept, "");
    EXPECT_EQ(testing_support::ReadBytes(Host(name)), B("old contents"));
  }
  EXPECT_EQ(testing_support::ReadBytes(Host("alias.sfd")), B("old contents"));
  EXPECT_EQ(Entries(temp_.path()), (std::vector<std::string>{"alias.sfd", "rock.sfd", "solo.sfd", "windows"}));
  EXPECT_EQ(Entries(temp_.windows_dir()), std::vector<std::string>{});
}

TEST_F(ReplacementTest, WhatCannotBeSavedOverIsRefusedWithoutWaiting) {
  fs::create_directories(Host("folder.sfd"));
  ASSERT_EQ(mkfifo(Host("pipe.sfd").c_str(), 0644), 0);
  ASSERT_EQ(symlink(Host("pipe.sfd").c_str(), Host("to-pipe.sfd").c_str()), 0);
  ASSERT_EQ(symlink("loop2.sfd", Host("loop1.sfd").c_str()), 0);
  ASSERT_EQ(symlink("loop1.sfd", Host("loop2.sfd").c_str()), 0);
  // clang-format off
  struct Case {
    std::string name;
    WORD error;
  } const cases[] = {
      {Dos("folder.sfd"), kernel::kDosAccessDenied}, {Dos("pipe.sfd"), kernel::kDosAccessDenied},
      {Dos("to-pipe.sfd"), kernel::kDosAccessDenied}, {Dos("loop1.sfd"), kernel::kDosPathNotFound},
      {Dos("nodir\\x.sfd"), kernel::kDosPathNotFound}, {"Q:\\X.SFD", kernel::kDosInvalidDrive},
  };
  // clang-format on
  for (const Case& c : cases) {
    OFSTRUCT of;
    EXPECT_EQ(OpenReplacement(c.name.c_str(), &of), HFILE_ERROR) << c.name;
    EXPECT_EQ(of.nErrCode, c.error) << c.name;
  }
  // Opening a pipe for reading, as loading would, is refused the same way and never waits for a writer.
  for (UINT style : {OF_READ, OF_WRITE, OF_CREATE, OF_EXIST}) {
    OFSTRUCT of;
    EXPECT_EQ(OpenFile(Dos("pipe.sfd").c_str(), &of, style), HFILE_ERROR) << style;
    EXPECT_EQ(of.nErrCode, kernel::kDosAccessDenied) << style;
  }
  EXPECT_TRUE(fs::is_fifo(Host("pipe.sfd")));
}

// A folder the user may not write: a writable file in it is still saved, in place, after its old
// contents were copied aside; a read-only file and a new file are refused before anything is
// written. Run without root's privileges, which would make every folder writable.
TEST_F(ReplacementTest, AFolderTheUserMayNotWriteTakesSavesInPlaceOnly) {
  fs::create_directories(Host("locked"));
  ASSERT_TRUE(testing_support::WriteBytes(Host("locked/rock.sfd"), B("old contents")));
  ASSERT_TRUE(testing_support::WriteBytes(Host("locked/fixed.sfd"), B("read-only")));
  chmod(Host("locked/rock.sfd").c_str(), 0666);
  chmod(Host("locked/fixed.sfd").c_str(), 0444);
  chmod(Host("locked").c_str(), 0555);
  chmod(temp_.path().c_str(), 0755);
  chmod(temp_.windows_dir().c_str(), 0777);  // the user's own configuration folder
  const std::string rock = Dos("locked\\rock.sfd"), fixed = Dos("locked\\fixed.sfd"), fresh = Dos("locked\\new.sfd");

  int outcome = testing_support::RunUnprivileged([&] {
    if (!Replace(rock, "new contents, longer than the old")) return 1;
    OFSTRUCT of;
    if (OpenReplacement(fixed.c_str(), &of) != HFILE_ERROR || of.nErrCode != kernel::kDosAccessDenied) return 2;
    if (OpenReplacement(fresh.c_str(), &of) != HFILE_ERROR || of.nErrCode != kernel::kDosAccessDenied) return 3;
    return 0;
  });
  chmod(Host("locked").c_str(), 0755);
  EXPECT_EQ(outcome, 0);
  EXPECT_EQ(testing_support::ReadBytes(Host("locked/rock.sfd")), B("new contents, longer than the old"));
  EXPECT_EQ(testing_support::ReadBytes(Host("locked/fixed.sfd")), B("read-only"));
  EXPECT_EQ(Entries(Host("locked")), (std::vector<std::string>{"fixed.sfd", "rock.sfd"}));
  EXPECT_EQ(Entries(temp_.windows_dir()), std::vector<std::string>{}) << "the copy of the old contents went";
}

}  // namespace
