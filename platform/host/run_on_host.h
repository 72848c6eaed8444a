// Running a program on a host: the platform's start-up, which the process entry and the test
// driver share.
#pragma once
#include "host/host.h"
#include "platform_runtime.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct RunOutcome {
  bool started = false;    // the program's entry was called
  bool shut_down = false;  // the host ended the run (host::Shutdown); else the entry returned
  int exit_code = 0;       // what the entry returned
  std::string error;       // why the program could not start, or how it failed
};

// The parts of the platform above the window manager (the custom controls, the printer drivers)
// join every start of the window manager from now on. RunOnHost does this; a test that starts the
// window manager itself calls it when it needs them.
void InstallPlatformParts();

// Opens the host `on` (w x h), installs the platform's parts, registers the program's module,
// starts the window manager on the host, lets the kernel's clock follow the host's, and calls the
// program's entry with command_line. Returns when the entry returns, the host ends the run or the program fails;
// before_reset (when given) runs then, while the screen still shows the program, and then the
// platform is put back as it was before.
RunOutcome RunOnHost(host::Host& on, const Program& program, const std::string& command_line, int w, int h,
                     const std::function<void()>& before_reset = {});

// The program's command line from native arguments: each in DOS form, joined by single blanks.
std::string CommandLineFromArguments(const std::vector<std::string>& native_arguments);

}  // namespace platform
