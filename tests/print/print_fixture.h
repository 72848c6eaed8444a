// What the print tests share: a small program whose scenario runs on the program's thread (so
// that a test can make printer contexts and drive the drivers' dialogs as a user would), and
// helpers that read printed output back with the system's PDF and PostScript tools.
#pragma once
#include "driver/session.h"
#include "new_process.h"
#include "test_support.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace print_test {

// What the scenario saw; written on the program's thread, read by the test between turns.
struct Seen {
  HINSTANCE instance = 0;
  HWND main = 0;
  std::vector<int> results;                  // whatever the scenario wants to report
  std::vector<std::string> devmode_changes;  // lParam of every WM_DEVMODECHANGE the main window got
  std::vector<std::string> win_ini_changes;  // and of every WM_WININICHANGE
  bool done = false;
};
extern Seen seen;

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { session.End(); }
  // Starts the program; the scenario runs once its main window is up, then the message loop.
  void Start(std::function<void()> scenario);
  // Writes WIN.INI before the start, so that no test meets the machine's own print queues.
  void WriteWinIni(const std::string& text);

  testing_support::TempDir dir;
  driver::Session session;
};

// Runs a program (argument list) and returns its standard output; "" when it failed.
std::string Output(const std::vector<std::string>& argv, int* exit_code = nullptr);
bool HaveProgram(const std::string& name);
// The words of a text, one blank between each.
std::string Words(const std::string& text);
// pdftotext -layout of a file, and its page count from pdfinfo.
std::string PdfText(const std::string& path);
int PdfPages(const std::string& path);
// A plain WIN.INI with both drivers on FILE: only.
extern const char kPlainWinIni[];

}  // namespace print_test
