/*
 * Runs a test's scenario inside a small windowed program and reads printed output back through
 * command-line tools. Start clears the shared `seen`, stores the scenario and launches TestMain,
 * which creates the window, runs the scenario, sets `seen.done` and then pumps messages until the
 * window is destroyed. OwnerProc adds the change notices to the same `seen`. A test that needs
 * another WIN.INI overwrites the one from SetUp before it calls Start.
 */
#include "print_fixture.h"

#include "platform_runtime.h"
#include "printing/printing_internal.h"
#include "resource_module.h"

#include <cstdlib>
#include <fstream>

namespace print_test {

Seen seen;

const char kPlainWinIni[] =
    "[windows]\n"
    "device=PDF Printer,PDFDRV,FILE:\n"
    "NullPort=None\n"
    "\n"
    "[devices]\n"
    "PDF Printer=PDFDRV,FILE:\n"
    "PostScript Printer=PSDRV,FILE:\n";

namespace {

// TestMain is a plain function and cannot carry a capture, so the scenario reaches it through this
// variable.
std::function<void()> scenario;

const res::Module kModule = {nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

LRESULT OwnerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DEVMODECHANGE:
      seen.devmode_changes.push_back(lparam ? reinterpret_cast<const char*>(lparam) : "");
      return 0;
    case WM_WININICHANGE: seen.win_ini_changes.push_back(lparam ? reinterpret_cast<const char*>(lparam) : ""); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(window, message, wparam, lparam);
  }
}

int PASCAL TestMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  seen.instance = instance;
  WNDCLASS wc{};
  wc.lpfnWndProc = OwnerProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "Owner";
  if (!RegisterClass(&wc)) return 1;
  seen.main = CreateWindow("Owner", "Owner", WS_OVERLAPPEDWINDOW, 100, 80, 600, 400, 0, 0, instance, nullptr);
  if (!seen.main) return 2;
  ShowWindow(seen.main, show);
  UpdateWindow(seen.main);
  if (scenario) scenario();
  // Set before the message loop: it means the scenario has returned, not that the program has
  // ended.
  seen.done = true;
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}

}  // namespace

void PrintTest::SetUp() {
  testing_support::StartLikeANewProcess();
  WriteWinIni(kPlainWinIni);
}

void PrintTest::WriteWinIni(const std::string& text) { std::ofstream(dir.windows_dir() + "/WIN.INI") << text; }

void PrintTest::Start(std::function<void()> run) {
  seen = Seen{};
  scenario = std::move(run);
  ASSERT_TRUE(session.Start(platform::Program{TestMain, &kModule, "PRNTEST"}, {}, 800, 600)) << session.Error();
}

std::string Output(const std::vector<std::string>& argv, int* exit_code) {
  std::string out;
  int code = printing::RunCommand(argv, 60000, &out, nullptr);
  if (exit_code) *exit_code = code;
  return code == 0 ? out : std::string();
}

bool HaveProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "";
  size_t i = 0;
  // After the last entry `i` is size + 1, which ends the loop: "/bin:/usr" gives i = 0, 5, then 10
  // against a size of 9.
  while (i <= p.size()) {
    size_t j = p.find(':', i);
    if (j == std::string::npos) j = p.size();
    std::string candidate = p.substr(i, j - i) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    i = j + 1;
  }
  return false;
}

std::string Words(const std::string& text) {
  std::string out;
  bool gap = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\f' || c == '\t' || c == '\r')
      gap = true;
    else {
      // The blank is written only when another word follows, so " a \n b " gives "a b" with
      // nothing at either end.
      if (gap && !out.empty()) out += ' ';
      gap = false;
      out += c;
    }
  }
  return out;
}

std::string PdfText(const std::string& path) { return Output({"pdftotext", "-layout", path, "-"}); }

int PdfPages(const std::string& path) {
  std::string info = Output({"pdfinfo", path});
  size_t at = info.find("Pages:");
  // Skips the 6 characters of "Pages:"; atoi passes over the blanks before the number. A failed
  // pdfinfo gives empty output and so -1.
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

}  // namespace print_test
