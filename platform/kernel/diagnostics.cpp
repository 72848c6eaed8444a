// The platform's diagnostics: what it has to tell a developer rather than the user.
#include "kernel/kernel_internal.h"

#include <cerrno>
#include <cstdio>

namespace kernel {

void Diagnostic(const std::string& part, const std::string& text) {
  // One write of the whole line, so that lines from two threads never run into each other.
  std::string line = program_invocation_short_name;
  line += ": ";
  line += part;
  line += ": ";
  line += text;
  line += '\n';
  std::fputs(line.c_str(), stderr);
}

}  // namespace kernel
