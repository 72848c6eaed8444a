// The tool's commands, as the command line runs them; kept apart from main() so that the tests
// run them the same way.
#pragma once
#include <cstdio>

namespace sfdtool {

enum ExitStatus {
  EXIT_DONE = 0,    // done; for check: the file is clean
  EXIT_FAILED = 1,  // the work could not be done, or check found a problem; nothing written
  EXIT_USAGE = 2,   // the command line was wrong
};

// Runs one command line. Messages go to err; export writes to out when no file is named.
int Run(int argc, char** argv, std::FILE* out = stdout, std::FILE* err = stderr);

}  // namespace sfdtool
