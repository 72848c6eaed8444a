// How a program is started on the platform, and what hosts, tests and the driver may ask of it.
#pragma once
#include "resource_module.h"
#include "win16_base.h"
#include <string>
#include <vector>

namespace platform {

typedef int (*ProgramEntry)(HINSTANCE, HINSTANCE, LPSTR, int);

struct Program {
  ProgramEntry entry;  // WinMain
  const res::Module* resources;
  const char* name;  // module name, e.g. "SONAFILE"
};

// The process entry: takes the platform's own options out of argv (--headless, --script FILE,
// --screenshot FILE, --size WxH, --help), turns native paths into DOS form, joins the rest with single
// blanks into the command line, chooses the host and runs the program. Returns the exit code.
int RunProgram(int argc, char** argv, const Program& program);

// Turns a native argument into the DOS form the program sees: "rock.sfd" -> "H:\MUSIC\rock.sfd"
// (case kept). An argument already in DOS form ("C:\..." or "H:...") is kept as it is.
std::string NativeArgumentToDos(const std::string& argument);

// Introspection for the test driver and the screenshots in docs/.
struct WindowInfo {
  HWND hwnd;
  HWND parent;
  HWND owner;
  int depth;  // 0 for top-level windows
  std::string class_name;
  int id;
  std::string text;  // Windows-1252
  RECT rect;         // screen coordinates, the frame included
  bool visible;
  bool enabled;
};
std::vector<WindowInfo> WindowTree();  // top-level windows from the top of the Z order, each followed by its children
HWND ActiveTopLevel();                 // the active top-level window, 0 when none

// Puts the platform back as it was before the program started: every window, GDI object, memory
// block, menu, timer and queued message is dropped without messages. For tests only.
void ResetPlatform();

}  // namespace platform
