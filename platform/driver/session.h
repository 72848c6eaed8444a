// The test driver: runs a program on the headless host and plays a user at it, from C++ tests and
// from script files alike.
//
// The program runs its own single-threaded message loop on a thread of its own; the driver runs
// on the caller's thread. The two strictly take turns: the program runs until it waits for input
// that has not come, then the driver looks at the platform (windows, texts, pixels) and queues
// input, then the program runs again. Only one of them ever runs, so the platform is never
// touched by two threads at once.
#pragma once
#include "host/run_on_host.h"
#include "host/headless_host.h"
#include "platform_runtime.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <string>
#include <vector>

namespace driver {

class Session final : private host::HeadlessController {
 public:
  // Virtual time that each injected event takes, and the gap of a double-click's two presses.
  static constexpr uint32_t kEventStep = 10;
  static constexpr uint32_t kDoubleClickGap = 50;
  // The rounds wait-window waits, each advancing the clock this much.
  static constexpr int kWaitRounds = 200;
  static constexpr uint32_t kWaitRoundMs = 50;

  Session() = default;
  ~Session();  // ends a run still going
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Starts the program on a fresh headless host with a w x h screen; args are the program's own
  // native arguments (turned into its command line as the process entry does). Returns once the
  // program first waits for input, or has ended. One session may run at a time in a process.
  bool Start(const platform::Program& program, const std::vector<std::string>& args, int w = 1024, int h = 768);
  // Ends the run where the program waits (it is stopped, not closed) and resets the platform.
  void End();

  bool Running() const { return thread_started_ && !done_; }
  bool ProgramExited() const;  // the program's entry returned by itself
  int ExitCode() const { return outcome_.exit_code; }
  const platform::RunOutcome& Outcome() const { return outcome_; }

  // ---- Input. Each step gives the program its turn after every event. ----
  bool Key(const std::string& chord);  // "ctrl+a": modifiers down, key down and up, modifiers up
  bool KeyDown(int vk);
  bool KeyUp(int vk);
  // Types Windows-1252 characters; '\n' (or '\r'), '\t', '\b' and '\x1b' press Return, Tab,
  // Backspace and Escape, as a keyboard gives no characters for them.
  bool Type(const std::string& text);
  bool MouseMove(int x, int y);
  bool MouseDown(int x, int y, int button = 1);  // 1 left, 2 right, 3 middle
  bool MouseUp(int x, int y, int button = 1);
  bool Click(int x, int y, int button = 1);  // never pairs with an earlier click
  bool DoubleClick(int x, int y);
  bool ClickControl(int id);  // the centre of the control with that id in the active window
  bool DoubleClickControl(int id);
  bool Drag(int x1, int y1, int x2, int y2);  // left button: press, move in steps, release
  bool Wheel(int x, int y, int notches);      // positive: away from the user
  // The input that `steps` gives (keys, text, moves, presses, clicks, drags) in one burst: each
  // event is queued a step after the last on the clock, as usual, but the program does not run
  // in between; it takes its turn once at the end and finds the whole burst waiting, as when
  // the desktop hands over what came while the program was busy (a loaded machine, a chained
  // command of a test tool). Only input whose places are known beforehand belongs in a burst:
  // the program has not seen any of it yet. False when a step failed (see Error).
  bool AllAtOnce(const std::function<bool()>& steps);
  // Menus as the user reaches them with the mouse: the bar item of the active window called
  // popup (compared without '&' and case), then, unless item is empty, its item called item.
  bool ChooseMenu(const std::string& popup, const std::string& item);
  bool ClickOpenMenuItem(const std::string& item);  // in the deepest open popup with that item
  bool ClickSystemMenu();                           // the active window's system menu box
  bool Close();                                     // the host window's close button
  bool Terminate();                                 // SIGTERM to the process
  // The main window as the host window (set before Start): the desktop's window manager moves,
  // sizes, maximizes, minimizes and restores it; Resize sizes it.
  void SetIntegrated(bool integrated) { integrated_ = integrated; }
  // The host shows every pixel as a scale x scale block (set before Start). Every position the
  // session takes or gives (clicks, pixels, sizes, screenshots) is then in the host's pixels,
  // as a user's pointer would be.
  void SetScale(int scale) { scale_ = scale; }
  bool MoveHostWindow(int x, int y);
  bool SetHostState(host::WindowState state);
  bool Resize(int w, int h);                  // the user resized the host window
  bool Idle();                                // the program's turn, until it waits again
  bool Wait(uint32_t ms);                     // lets virtual time pass; timers come due
  bool WaitWindow(const std::string& title);  // until a visible top-level window has that title

  // ---- Looking. Texts are Windows-1252. ----
  std::vector<platform::WindowInfo> Windows() const;
  HWND ActiveWindow() const;
  std::string ActiveTitle() const;                                // empty when no window is active
  std::optional<platform::WindowInfo> FindControl(int id) const;  // in the active window
  bool ControlText(int id, std::string* text);                    // false (see Error) when there is none
  HWND FindWindowByText(const std::string& text, bool top_level_only = true) const;  // visible ones
  std::string WindowText(HWND w) const;
  std::string Dump() const;  // the window tree, one window a line
  bool Screenshot(const std::string& host_path);
  uint32_t Pixel(int x, int y) const;  // 0x00RRGGBB
  host::HeadlessHost* Host() { return host_.get(); }

  // ---- Checks: false with a message that says what was expected and what was found. ----
  bool ExpectTitle(const std::string& title);
  bool ExpectWindow(const std::string& title);
  bool ExpectNoWindow(const std::string& title);
  bool ExpectText(int id, const std::string& text);
  bool ExpectPixel(int x, int y, uint32_t rgb);
  bool ExpectExit(std::optional<int> code);

  const std::string& Error() const { return error_; }
  // Drawing the host was never handed (see HeadlessHost::LostDrawing); empty when none. The
  // first step after it was seen fails with it.
  std::string LostDrawing() const;
  uint32_t Now() const { return host_ ? host_->Ticks() : 0; }

 private:
  void ProgramWaiting() override;
  static void* ThreadMain(void* self);
  void RunProgramThread();
  void Resume();  // gives the program its turn and waits for it to end
  bool Fail(const std::string& message);
  bool DrawingShown();
  bool NeedProgram();
  bool OnScreen(int x, int y);
  bool Inject(host::Event e, uint32_t step = kEventStep);
  bool SeparateFromLastClick();
  bool RequireControl(int id, platform::WindowInfo* out);
  bool ControlCentre(int id, int* x, int* y);
  bool ClickRect(const RECT& r);
  std::string DescribeWindows() const;

  std::unique_ptr<host::HeadlessHost> host_;
  platform::Program program_{};
  std::string command_line_;
  int width_ = 0, height_ = 0;

  std::mutex mutex_;
  std::condition_variable turn_changed_;
  bool program_turn_ = false;
  bool done_ = false;
  bool thread_started_ = false;
  pthread_t thread_{};

  platform::RunOutcome outcome_;
  std::string error_;
  bool lost_reported_ = false;
  bool integrated_ = false;
  int scale_ = 1;
  int HostScale() const { return host_ ? host_->Scale() : 1; }
  int pointer_x_ = -1, pointer_y_ = -1;
  bool holding_ = false;  // inside AllAtOnce: events are queued, the program waits
  std::optional<uint32_t> last_press_;
};

// Windows-1252 text as a script would write it, quoted and escaped, shown in UTF-8.
std::string Quote(const std::string& cp1252);

}  // namespace driver
