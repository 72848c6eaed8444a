/*
 * Checks the 16-bit file calls against real files on the host. The tests name files in a temporary
 * directory by their DOS paths on drive C:, open them through the calls, and compare what the
 * calls report with what the host holds. They cover opening styles and error codes, positions and
 * sizes, and handles that are no longer open. The last two tests mix reads, writes and seeks on
 * one handle, where buffering must not show.
 */
#include "kernel_fixture.h"
#include "win16_kernel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class FilesTest : public KernelTest {
 protected:
  // Gives the DOS name of a file in the temporary directory, so that a test can make it by its
  // host path and open it through the DOS calls.
  std::string Dos(const std::string& name) const { return OnDriveC(temp_.file(name)); }
};

TEST_F(FilesTest, CreateWriteReadAndCreateAgainEmpties) {
  OFSTRUCT of;
  HFILE f = OpenFile(Dos("rock.sfd").c_str(), &of, OF_CREATE | OF_PROMPT | OF_CANCEL);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, 0);
  EXPECT_EQ(std::string(of.szPathName), Dos("rock.sfd"));
  EXPECT_EQ(_lwrite(f, "0123456789", 10), 10u);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(_lclose(f), HFILE_ERROR);  // a closed handle is refused

  // Capitals find the file that was created in small letters, even where host names are
  // case-sensitive.
  f = OpenFile(Dos("ROCK.SFD").c_str(), &of, OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(GetFileSize64(f), 10);
  char buf[16] = {};
  EXPECT_EQ(_lread(f, buf, 4), 4u);
  EXPECT_EQ(std::string(buf, 4), "0123");
  EXPECT_EQ(_lread(f, buf, 16), 6u);  // the rest, short of what was asked
  EXPECT_EQ(_lread(f, buf, 16), 0u);
  // The count is unsigned, so failure comes back as -1 cast to UINT, the largest value.
  EXPECT_EQ(_lwrite(f, "x", 1), static_cast<UINT>(-1));  // opened for reading only
  _lclose(f);
  EXPECT_EQ(_lread(f, buf, 1), static_cast<UINT>(-1));

  // OF_CREATE on a file that exists cuts it from 10 bytes to 0.
  f = OpenFile(Dos("rock.sfd").c_str(), &of, OF_CREATE);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(GetFileSize64(f), 0);
  _lclose(f);
}

TEST_F(FilesTest, FailedOpensTellWhy) {
  std::filesystem::create_directories(temp_.file("dir"));
  struct Case {
    std::string name;
    UINT style;
    WORD error;
  } const cases[] = {
      {Dos("missing.sfd"), OF_READ, kernel::kDosFileNotFound},
      {Dos("missing.sfd"), OF_EXIST, kernel::kDosFileNotFound},
      {Dos("nodir\\x.sfd"), OF_READ, kernel::kDosPathNotFound},
      {Dos("nodir\\x.sfd"), OF_CREATE, kernel::kDosPathNotFound},
      {Dos("dir"), OF_READ, kernel::kDosAccessDenied},
      {Dos("dir"), OF_CREATE, kernel::kDosAccessDenied},
      {"Q:\\X.SFD", OF_READ, kernel::kDosInvalidDrive},
      {Dos("missing.sfd"), OF_DELETE, kernel::kDosFileNotFound},
  };
  // A missing last name gives "file not found", a missing directory before it gives "path not
  // found", and naming a directory itself gives "access denied".
  for (const Case& c : cases) {
    // Left unset, so the error code compared below has to come from the call itself.
    OFSTRUCT of;
    EXPECT_EQ(OpenFile(c.name.c_str(), &of, c.style), HFILE_ERROR) << c.name;
    EXPECT_EQ(of.nErrCode, c.error) << c.name;
  }
  // None of the refused opens may leave a file behind.
  EXPECT_FALSE(testing_support::FileExists(temp_.file("missing.sfd")));
}

TEST_F(FilesTest, ExistParseDeleteAndReopen) {
  testing_support::WriteBytes(temp_.file("Rock.sfd"), {1, 2});
  OFSTRUCT of;
  HFILE f = OpenFile(Dos("rock.sfd").c_str(), &of, OF_EXIST);
  EXPECT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lclose(f), HFILE_ERROR) << "OF_EXIST closes what it opened";
  // Asked for as "rock.sfd", but the path comes back with the spelling on disk.
  EXPECT_EQ(std::string(of.szPathName), Dos("Rock.sfd"));

  // OF_PARSE only works out the full path: it returns 0, not an open handle, and makes no file.
  EXPECT_EQ(OpenFile(Dos("new.sfd").c_str(), &of, OF_PARSE), 0);
  EXPECT_EQ(std::string(of.szPathName), Dos("new.sfd"));
  EXPECT_FALSE(testing_support::FileExists(temp_.file("new.sfd")));

  // Parsing fills in the path that the reopen below relies on, since that call is given no name.
  OpenFile(Dos("rock.sfd").c_str(), &of, OF_PARSE);
  f = OpenFile(nullptr, &of, OF_REOPEN | OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(GetFileSize64(f), 2);
  _lclose(f);

  // Success is any value but HFILE_ERROR, although the file is gone afterwards.
  EXPECT_NE(OpenFile(Dos("ROCK.SFD").c_str(), &of, OF_DELETE), HFILE_ERROR);
  EXPECT_FALSE(testing_support::FileExists(temp_.file("Rock.sfd")));
}

TEST_F(FilesTest, SeekingAndTruncating) {
  HFILE f = _lcreat(Dos("seek.bin").c_str(), 0);
  ASSERT_NE(f, HFILE_ERROR);
  _lwrite(f, "abcdefgh", 8);
  // The last argument is the origin: 0 the start, 1 the current position, 2 the end. With 8 bytes
  // this gives 2, then 2 + 3 = 5, then 8 - 1 = 7; 8 - 9 would fall before the start and is
  // refused.
  EXPECT_EQ(_llseek(f, 2, 0), 2);
  EXPECT_EQ(_llseek(f, 3, 1), 5);
  EXPECT_EQ(_llseek(f, -1, 2), 7);
  EXPECT_EQ(_llseek(f, -9, 2), HFILE_ERROR);
  EXPECT_EQ(_llseek(f, 0, 1), 7) << "a refused seek leaves the position";
  EXPECT_EQ(_llseek(f, 4, 0), 4);
  EXPECT_EQ(_lwrite(f, "", 0), 0u);  // writing nothing ends the file here, as under DOS
  EXPECT_EQ(GetFileSize64(f), 4);
  _lclose(f);

  f = _lopen(Dos("seek.bin").c_str(), OF_READWRITE);
  ASSERT_NE(f, HFILE_ERROR);
  char buf[8] = {};
  // Four of the eight zeroed bytes are filled, so buf still ends in a zero for the string
  // comparison.
  EXPECT_EQ(_lread(f, buf, 8), 4u);
  EXPECT_STREQ(buf, "abcd");
  _lclose(f);
  EXPECT_EQ(_lopen(Dos("nothing").c_str(), OF_READ), HFILE_ERROR);
}

TEST_F(FilesTest, FilesOfFourGigabytesAndMoreReportTheirRealSize) {
  // 5 GiB and 123 bytes, 5368709243 in all. Cut to 32 bits that would read as 1073741947, so a
  // lost upper half shows. The 5 is widened first because the shift would overflow an int.
  const off_t size = (off_t{5} << 30) + 123;
  int fd = ::open(temp_.file("big.sfd").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, size), 0);  // sparse: costs no disk
  ::close(fd);
  OFSTRUCT of;
  HFILE f = OpenFile(Dos("big.sfd").c_str(), &of, OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(GetFileSize64(f), static_cast<int64_t>(size));
  // A LONG ends at 2147483647.
  EXPECT_EQ(_llseek(f, 0, 2), HFILE_ERROR) << "the end lies beyond what a LONG can say";
  _lclose(f);
}

TEST_F(FilesTest, AccessAndHostNames) {
  testing_support::WriteBytes(temp_.file("Rock.sfd"), {1});
  EXPECT_EQ(_access(Dos("rock.sfd").c_str(), 0), 0);
  // Mode 0 asks whether the file exists, 6 whether it can be both read and written.
  EXPECT_EQ(_access(Dos("rock.sfd").c_str(), 6), 0);
  EXPECT_EQ(_access(Dos("none.sfd").c_str(), 0), -1);

  char host[256];
  ASSERT_TRUE(GetHostPathName(Dos("ROCK.SFD").c_str(), host, sizeof host));
  EXPECT_EQ(std::string(host), temp_.file("Rock.sfd"));
  char small[8];
  // When the buffer is too small the call fails and leaves an empty string, not a cut path that
  // could name another file.
  EXPECT_FALSE(GetHostPathName(Dos("ROCK.SFD").c_str(), small, sizeof small));
  EXPECT_STREQ(small, "");
}

TEST_F(FilesTest, ResetClosesEveryFile) {
  HFILE f = _lcreat(Dos("open.bin").c_str(), 0);
  ASSERT_NE(f, HFILE_ERROR);
  kernel::Reset();
  // A handle from before the reset must be refused, not reach a file.
  EXPECT_EQ(_lwrite(f, "x", 1), static_cast<UINT>(-1));
  EXPECT_EQ(_lclose(f), HFILE_ERROR);
}

}  // namespace

// Reads and writes pass through a buffer; mixing them with seeks on one handle must still see
// and leave the file exactly as unbuffered calls would.
TEST_F(FilesTest, BufferedReadsAndWritesStayInStepWithSeeksAndSize) {
  OFSTRUCT of;
  HFILE f = OpenFile(Dos("mix.bin").c_str(), &of, OF_CREATE);
  ASSERT_NE(f, HFILE_ERROR);
  _lclose(f);
  f = OpenFile(Dos("mix.bin").c_str(), &of, OF_READWRITE);
  ASSERT_NE(f, HFILE_ERROR);
  std::string block(300, 'a');
  EXPECT_EQ(_lwrite(f, block.data(), 300), 300u);
  EXPECT_EQ(GetFileSize64(f), 300);  // pending writes count
  EXPECT_EQ(_llseek(f, 0, 0), 0);
  char buf[8] = {};
  EXPECT_EQ(_lread(f, buf, 4), 4u);
  EXPECT_EQ(_lwrite(f, "BCD", 3), 3u);  // lands at 4, not where the read-ahead stopped
  // The write began at 4, where the program's reading stopped, and took 3 bytes.
  EXPECT_EQ(_llseek(f, 0, 1), 7);
  EXPECT_EQ(_llseek(f, 2, 0), 2);
  EXPECT_EQ(_lread(f, buf, 6), 6u);
  // Bytes 2 to 7: two old ones, the three written at 4 to 6, and one old one.
  EXPECT_EQ(std::string(buf, 6), "aaBCDa");
  // Writes still in the buffer have to reach the disk by now, so the host file is compared only
  // after the close.
  EXPECT_EQ(_lclose(f), 0);
  std::string all(300, 'a');
  all.replace(4, 3, "BCD");
  auto bytes = testing_support::ReadBytes(temp_.file("mix.bin"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), all);
}

// A file opened only for reading is read ahead by its whole size at once; what the program sees
// is still exactly the file, piece by piece, past the read-ahead, after seeks, at its end.
TEST_F(FilesTest, AFileReadInRecordsShowsEveryByteAcrossTheReadAheadAndSeeks) {
  std::vector<unsigned char> content(300000);
  // The pattern repeats every 251 bytes, which does not divide the record size of 256, so a record
  // repeated or left out changes what is seen.
  for (size_t i = 0; i < content.size(); i++) content[i] = static_cast<unsigned char>((i * 7) % 251);
  ASSERT_TRUE(testing_support::WriteBytes(temp_.file("big.sfd"), content));
  OFSTRUCT of;
  HFILE f = OpenFile(Dos("big.sfd").c_str(), &of, OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  std::vector<unsigned char> seen;
  unsigned char record[256];
  for (;;) {
    UINT got = _lread(f, record, sizeof record);
    ASSERT_NE(got, static_cast<UINT>(-1));
    seen.insert(seen.end(), record, record + got);
    // 300000 is 1171 records of 256 and a rest of 224, so the short last read ends the loop.
    if (got < sizeof record) break;
  }
  EXPECT_EQ(seen.size(), content.size());
  // Compared as a truth value so that a failure does not print both long vectors.
  EXPECT_TRUE(seen == content) << "the bytes read are the file's";
  EXPECT_EQ(_llseek(f, 0, 1), static_cast<LONG>(content.size()));

  EXPECT_EQ(_llseek(f, 1000, 0), 1000);
  ASSERT_EQ(_lread(f, record, 256), 256u);
  EXPECT_TRUE(std::equal(record, record + 256, content.begin() + 1000));
  EXPECT_EQ(_llseek(f, 0, 1), 1256) << "the position is where the program's reads stopped";
  EXPECT_EQ(_llseek(f, 299900, 0), 299900);
  // Only 300000 - 299900 = 100 bytes are left, fewer than asked for.
  EXPECT_EQ(_lread(f, record, 256), 100u);
  EXPECT_TRUE(std::equal(record, record + 100, content.begin() + 299900));
  EXPECT_EQ(_lclose(f), 0);
}
