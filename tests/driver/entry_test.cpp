// The process entry's own options, as a user meets them at the command line.
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>
#include <sys/wait.h>

namespace {

// Runs the built program as a child process and checks its exit status, what it prints and the PNG
// it writes. RunSonafile takes a whole shell command, so a case can put an environment setting or
// a cd in front of the program. The expected statuses follow a pattern: 0 for success, 2 for
// options or scripts rejected beforehand, 1 for a script that fails or a window that cannot open.
// Scripts and documents are created in a temporary directory.
struct Outcome {
  int status;
  std::string output;  // standard output and error together
};

// Reads the pipe to its end before pclose, so the child can finish writing. A status of -1 stands
// for a pipe that could not be opened or a child that did not exit normally, and so matches no
// expected status.
Outcome RunSonafile(const std::string& command) {
  std::string full = command + " 2>&1";
  Outcome run{-1, {}};
  FILE* pipe = popen(full.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

TEST(Entry, ReportsBadOptionsScriptsAndAMissingDisplayClearly) {
  testing_support::TempDir dir;  // also the Windows directory of every run below
  std::ofstream(dir.file("bad.sfs")) << "# fine\nclik 10 20\nkey ctrl+\n";
  std::ofstream(dir.file("fails.sfs")) << "expect-title Nope\nexpect-title Never reached\n";
  // The script succeeds only if the title shows the file, so a status of 0 proves that the name
  // after "--" was opened and not read as an option.
  std::ofstream(dir.file("odd.sfs")) << "expect-title \"Sonafile - --ODD.SFD\"\n";
  std::ofstream(dir.file("--odd.sfd"), std::ios::binary) << std::string(256, 'a');
  const std::string bin = SONAFILE_BINARY;
  struct Case {
    std::string command;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {bin + " --help", 0, "--script FILE"},
      {bin + " --bogus", 2, "sonafile: unknown option --bogus\nUsage: sonafile [OPTIONS]"},
      {bin + " -x rock.sfd", 2, "unknown option -x\nUsage:"},
      // After "--" a name that looks like an option is the program's file.
      {"cd " + dir.path() + " && " + bin + " --headless --script " + dir.file("odd.sfs") + " -- --odd.sfd", 0, ""},
      {bin + " --size 10x10", 2, "--size wants WIDTHxHEIGHT"},
      {bin + " --size 800", 2, "--size wants WIDTHxHEIGHT"},
      {bin + " --scale 4", 2, "--scale wants a whole number from 1 to 3, not \"4\""},
      {bin + " --scale", 2, "--scale needs a value"},
      {bin + " --script", 2, "--script needs a value"},
      {bin + " --script " + dir.file("missing.sfs"), 2, "cannot read the script " + dir.file("missing.sfs")},
      {bin + " --script " + dir.file("bad.sfs"), 2,
       dir.file("bad.sfs") + ":2: unknown command \"clik\"\n" + dir.file("bad.sfs") +
           ":3: key: \"ctrl+\" has an empty key name\nThe script was not run."},
      {bin + " --headless --script " + dir.file("fails.sfs"), 1,
       dir.file("fails.sfs") + ":1: expect-title Nope\n  expected the active window to be titled \"Nope\", found"},
      {"SDL_VIDEODRIVER=no-such-driver " + bin, 1, "Sonafile cannot open a window: SDL could not start its video: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Outcome run = RunSonafile(c.command);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
  // SDL's own reason stands in the middle of this message and can vary, so the beginning is
  // checked in the table and the end here.
  EXPECT_NE(
      RunSonafile("SDL_VIDEODRIVER=no-such-driver " + bin).output.find(". Run with --headless for a window-less run."),
      std::string::npos);
}

TEST(Entry, WritesTheScreenWhenAHeadlessRunEnds) {
  testing_support::TempDir dir;
  std::string png = dir.file("screen.png");
  // The size from --size, at the scale from --scale: the PNG header's width and height.
  for (auto [scale, w, h] : {std::tuple{1, 640, 480}, std::tuple{2, 1280, 960}}) {
    SCOPED_TRACE(scale);
    Outcome run = RunSonafile(std::string(SONAFILE_BINARY) + " --headless --size 640x480 --scale " +
                              std::to_string(scale) + " --screenshot " + png);
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<unsigned char> bytes = testing_support::ReadBytes(png);
    // A PNG starts with an 8-byte signature, then a 4-byte length and the 4-byte name IHDR. The
    // width follows at 16 and the height at 20, so the reads below need 24 bytes.
    ASSERT_GE(bytes.size(), 24u) << run.output;
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    // PNG numbers have the highest byte first: 1280 is stored as 00 00 05 00.
    auto word = [&](size_t at) {
      return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
    };
    EXPECT_EQ(word(16), w);
    EXPECT_EQ(word(20), h);
  }
}

}  // namespace
