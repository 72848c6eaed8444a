/*
 * Runs one program from start to finish on a host: the screen is opened first, then the parts, the
 * clock, the module and the window manager are set up, and the program's entry is called. A step
 * that fails fills in the outcome's error and returns early with started still false. Once the
 * parts are installed, each way out passes through the same clean-up.
 */
#include "host/run_on_host.h"

#include "bwcc/bwcc_internal.h"
#include "kernel/kernel_internal.h"
#include "printing/printing_internal.h"
#include "user/user_internal.h"
#include "win16.h"

#include <exception>

namespace platform {

void InstallPlatformParts() {
  bwcc::Install();
  printing::Install();
}

std::string CommandLineFromArguments(const std::vector<std::string>& native_arguments) {
  std::string line;
  for (const std::string& argument : native_arguments) {
    if (!line.empty()) line += ' ';
    line += NativeArgumentToDos(argument);
  }
  return line;
}

RunOutcome RunOnHost(host::Host& h, const Program& program, const std::string& command_line, int w, int height,
                     const std::function<void()>& before_reset) {
  RunOutcome outcome;
  if (!h.Open(w, height)) {
    outcome.error = "the " + std::string(h.Name()) + " host could not open a " + std::to_string(w) + "x" +
                    std::to_string(height) + " screen" + (h.Error().empty() ? "" : ": " + h.Error());
    return outcome;
  }
  InstallPlatformParts();
  kernel::SetTickSource([&h] { return static_cast<DWORD>(h.Ticks()); });

  // The order matters: before_reset needs the platform still standing, so it runs ahead of the
  // reset. The tick source goes last; it holds a reference to h and must not outlive this call.
  auto finish = [&] {
    if (before_reset) before_reset();
    ResetPlatform();
    kernel::SetTickSource({});
  };

  HINSTANCE instance = kernel::RegisterModule(program.name, program.resources);
  if (instance == 0) {
    outcome.error = std::string("the module ") + program.name + " could not be registered";
    finish();
    return outcome;
  }
  if (!user::Initialize(&h, w, height)) {
    outcome.error = "the window manager could not start on the " + std::string(h.Name()) + " host";
    finish();
    return outcome;
  }

  // The program may change its command line in place, as it always could.
  std::vector<char> line(command_line.begin(), command_line.end());
  // The entry gets a bare char pointer, so the copy needs its own terminator; an empty command
  // line becomes a single zero byte.
  line.push_back('\0');
  outcome.started = true;
  try {
    outcome.exit_code = program.entry(instance, 0, line.data(), SW_SHOWNORMAL);
  } catch (const host::Shutdown&) {
    // A shutdown is a normal end, so error stays empty and exit_code stays 0.
    outcome.shut_down = true;
  } catch (const std::exception& e) {
    outcome.error = std::string("the program stopped on an exception: ") + e.what();
    outcome.exit_code = 1;
  } catch (...) {
    outcome.error = "the program stopped on an unknown exception";
    outcome.exit_code = 1;
  }
  finish();
  return outcome;
}

}  // namespace platform
