// The process entry: the platform's own options, the choice of host, and the run.
#include "driver/script.h"
#include "driver/session.h"
#include "gdi/gdi_internal.h"
#include "host/run_on_host.h"
#include "kernel/kernel_internal.h"
#include "user/user_internal.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

struct Options {
  bool headless = false;
  bool help = false;
  int desktop = -1;  // 1: a virtual desktop in the window; 0: the main window is the window; -1: the host's own way
  int scale = 0;     // 1 to host::kMaxScale; 0: not given
  std::string script;
  std::string screenshot;
  int width = 1024, height = 768;
  std::vector<std::string> arguments;  // the program's own
};

bool ParseSize(const std::string& text, int* w, int* h) {
  int a = 0, b = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
  *w = a;
  *h = b;
  return true;
}

bool ParseOptions(int argc, char** argv, Options* o, std::string* error) {
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (options_end) {
      o->arguments.push_back(a);
      continue;
    }
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) {
        *error = a + " needs a value";
        return false;
      }
      *out = argv[++i];
      return true;
    };
    if (a == "--") {
      options_end = true;
    } else if (a == "--headless") {
      o->headless = true;
    } else if (a == "--desktop") {
      o->desktop = 1;
    } else if (a == "--no-desktop") {
      o->desktop = 0;
    } else if (a == "--help") {
      o->help = true;
    } else if (a == "--script") {
      if (!value(&o->script)) return false;
      o->headless = true;
    } else if (a == "--screenshot") {
      if (!value(&o->screenshot)) return false;
    } else if (a == "--scale") {
      std::string n;
      if (!value(&n)) return false;
      if (n.size() != 1 || n[0] < '1' || n[0] > '0' + host::kMaxScale) {
        *error = "--scale wants a whole number from 1 to " + std::to_string(host::kMaxScale) + ", not \"" + n + "\"";
        return false;
      }
      o->scale = n[0] - '0';
    } else if (a == "--size") {
      std::string size;
      if (!value(&size)) return false;
      if (!ParseSize(size, &o->width, &o->height)) {
        *error = "--size wants WIDTHxHEIGHT between 64 and 16384 pixels, such as 1024x768, not \"" + size + "\"";
        return false;
      }
    } else if (a.size() > 1 && a[0] == '-') {
      // A mistyped option must not be taken for a file name; "--" makes way for names like it.
      *error = "unknown option " + a;
      return false;
    } else {
      o->arguments.push_back(a);
    }
  }
  return true;
}

// "SONAFILE" -> "Sonafile", for messages; "sonafile" for the usage line.
std::string DisplayName(const char* name, bool lower) {
  std::string s = name ? name : "program";
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<char>(i == 0 && !lower ? std::toupper(static_cast<unsigned char>(s[i]))
                                              : std::tolower(static_cast<unsigned char>(s[i])));
  return s;
}

void PrintUsage(const char* name, std::ostream& out) {
  std::string n = DisplayName(name, true);
  out << "Usage: " << n << " [OPTIONS] [ARGUMENTS...]\n"
      << "  --headless          run without a window, on an in-memory screen\n"
      << "  --script FILE       play the script FILE at the program (implies --headless);\n"
      << "                      see docs/script-language.md\n"
      << "  --screenshot FILE   write the screen to FILE as PNG when the run ends (in a window:\n"
      << "                      when you close it)\n"
      << "  --size WxH          the screen size in pixels (default 1024x768); with --desktop or\n"
      << "                      --headless the desktop's, else the first size of the window\n"
      << "  --desktop           show the program's windows on a desktop of its own inside one\n"
      << "                      window (the default of --headless)\n"
      << "  --no-desktop        the main window is the window (the default in a window; with\n"
      << "                      --headless, --size is the screen it stands on)\n"
      << "  --scale N           show every pixel as an N x N block, for screens of high\n"
      << "                      resolution (1 to " << host::kMaxScale << "); in a window without it, Scale= in the\n"
      << "                      [Display] section of WIN.INI, else chosen from the screen's DPI\n"
      << "  --                  everything after it goes to the program\n"
      << "  --help              this text\n";
}

bool WriteScreenshot(const std::string& path, int scale) {
  if (gdi::WritePng(user::Screen(), path, nullptr, scale)) return true;
  std::cerr << "The screenshot could not be written to " << path << ".\n";
  return false;
}

// Takes the screenshot when the user closes the window, while the program still shows.
class ScreenshotOnClose final : public host::Host {
 public:
  ScreenshotOnClose(host::Host& inner, std::string path) : inner_(inner), path_(std::move(path)) {}
  bool written() const { return written_; }

  bool Open(int w, int h) override { return inner_.Open(w, h); }
  void Present(const gfx::Surface& s, const gfx::Rect& d) override { inner_.Present(s, d); }
  bool WaitEvent(host::Event& out, int timeout_ms) override { return Seen(inner_.WaitEvent(out, timeout_ms), out); }
  bool PollEvent(host::Event& out) override { return Seen(inner_.PollEvent(out), out); }
  uint32_t Ticks() override { return inner_.Ticks(); }
  void SetTitle(const std::string& t) override { inner_.SetTitle(t); }
  void SetIcon(const gfx::Surface& i) override { inner_.SetIcon(i); }
  void SetCursor(host::Cursor c) override { inner_.SetCursor(c); }
  void SetClipboardText(const std::string& t) override { inner_.SetClipboardText(t); }
  std::string ClipboardText() override { return inner_.ClipboardText(); }
  const char* Name() const override { return inner_.Name(); }
  std::string Error() const override { return inner_.Error(); }
  gfx::Rect DisplayArea() override { return inner_.DisplayArea(); }
  void PlaceWindow(const gfx::Rect& r) override { inner_.PlaceWindow(r); }
  void SetWindowState(host::WindowState s) override { inner_.SetWindowState(s); }
  void RequestScale(int scale) override { inner_.RequestScale(scale); }
  int Scale() const override { return inner_.Scale(); }

 private:
  bool Seen(bool got, const host::Event& e) {
    if (got && (e.type == host::EventType::Close || e.type == host::EventType::Terminate) && !written_) {
      WriteScreenshot(path_, inner_.Scale());
      written_ = true;
    }
    return got;
  }
  host::Host& inner_;
  std::string path_;
  bool written_ = false;
};

// The platform's own setting for the scale, WIN.INI's [Display] Scale (0 or missing: from the
// screen's DPI). Read only when the file is there: made afresh, it is the platform's to make,
// with its printers, once it runs.
int ScaleSetting() {
  std::string path = kernel::FindInDirectory(kernel::WindowsDirectory(), "WIN.INI");
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  int n = static_cast<int>(GetProfileInt("Display", "Scale", 0));
  return n >= 1 && n <= host::kMaxScale ? n : 0;
}

int RunInWindow(const Options& o, const Program& program) {
  // The fonts are found and measured while the window system starts and the window is made, by
  // two helper processes where there are cores for them, else on a thread of this process; the
  // helpers are done with, or the thread ended, once this returns. A thread would make SDL's start
  // slower: once a process has had a second thread every stdio read takes a lock, and Xlib reads
  // its compose table a character at a time. Without a session bus to connect to, SDL's start
  // forks D-Bus's launcher, and no other thread may run beside a fork: a thread then starts once
  // SDL's video is up.
  struct FontsReady {
    ~FontsReady() { gdi::FinishPreparingFonts(); }
  } fonts_ready;
  const bool apart = sysconf(_SC_NPROCESSORS_ONLN) >= 3 && gdi::PrepareFontsApart();
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const bool forks = !bus || !*bus || std::strncmp(bus, "autolaunch:", 11) == 0;
  if (!apart && !forks) gdi::PrepareFonts();
  std::unique_ptr<host::Host> sdl = host::CreateSdlHost([apart, forks] {
    if (!apart && forks) gdi::PrepareFonts();
  });
  sdl->RequestScale(o.scale > 0 ? o.scale : ScaleSetting());
  if (!sdl->Open(o.width, o.height)) {
    std::cerr << DisplayName(program.name, false) << " cannot open a window: " << sdl->Error()
              << ". Run with --headless for a window-less run.\n";
    return 1;
  }
  std::unique_ptr<ScreenshotOnClose> wrapper;
  host::Host* h = sdl.get();
  if (!o.screenshot.empty()) {
    wrapper = std::make_unique<ScreenshotOnClose>(*sdl, o.screenshot);
    h = wrapper.get();
  }
  RunOutcome outcome = RunOnHost(*h, program, CommandLineFromArguments(o.arguments), o.width, o.height, [&] {
    if (wrapper && !wrapper->written()) WriteScreenshot(o.screenshot, sdl->Scale());
  });
  if (!outcome.error.empty()) {
    std::cerr << DisplayName(program.name, false) << ": " << outcome.error << "\n";
    return outcome.exit_code != 0 ? outcome.exit_code : 1;
  }
  return outcome.exit_code;
}

int RunHeadless(const Options& o, const Program& program) {
  driver::Script script;
  if (!o.script.empty()) {
    std::string error;
    if (!driver::LoadScript(o.script, &script, &error)) {
      std::cerr << DisplayName(program.name, true) << ": " << error << "\n";
      return 2;
    }
    if (!script.errors.empty()) {
      for (const std::string& e : script.errors) std::cerr << o.script << ":" << e << "\n";
      std::cerr << "The script was not run.\n";
      return 2;
    }
  }
  driver::Session session;
  session.SetIntegrated(user::IntegratedMode());
  session.SetScale(o.scale > 0 ? o.scale : 1);
  if (!session.Start(program, o.arguments, o.width, o.height)) {
    std::cerr << DisplayName(program.name, false) << ": " << session.Error() << "\n";
    return 1;
  }
  bool ok = driver::RunCommands(session, script.commands, o.script, std::cout, std::cerr);
  if (!o.screenshot.empty()) {
    if (session.Running())
      ok = session.Screenshot(o.screenshot) && ok;
    else
      std::cerr << "No screenshot: the program ended before the run did.\n";
  }
  session.End();
  if (!session.Outcome().error.empty()) {
    std::cerr << DisplayName(program.name, false) << ": " << session.Outcome().error << "\n";
    return 1;
  }
  if (!ok) return 1;
  return session.ProgramExited() ? session.ExitCode() : 0;
}

}  // namespace

int RunProgram(int argc, char** argv, const Program& program) {
  Options o;
  std::string error;
  if (!ParseOptions(argc, argv, &o, &error)) {
    std::cerr << DisplayName(program.name, true) << ": " << error << "\n";
    PrintUsage(program.name, std::cerr);
    return 2;
  }
  if (o.help) {
    PrintUsage(program.name, std::cout);
    return 0;
  }
  // In a window the main window is the window itself; headless runs keep the virtual desktop
  // that their scripts and screenshots were written for.
  user::SetIntegratedMode(o.desktop == -1 ? !o.headless : o.desktop == 0);
  return o.headless ? RunHeadless(o, program) : RunInWindow(o, program);
}

}  // namespace platform
