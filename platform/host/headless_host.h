// The window-less host: the screen lives only in memory (user::Screen()), input is injected by
// the test driver or a test, and time is a virtual clock that moves only when it is told to, so
// that every run sees exactly the same times.
#pragma once
#include "host/host.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace host {

// What runs a headless program: the host calls it when the program waits for input that has not
// come, and it returns when the program may go on (input queued, the clock moved, or the run is
// ending).
class HeadlessController {
 public:
  virtual ~HeadlessController() = default;
  virtual void ProgramWaiting() = 0;
};

class HeadlessHost final : public Host {
 public:
  // Where the clock starts: a machine that has been up for a while, so that no "last time"
  // kept as 0 looks recent.
  static constexpr uint32_t kStartTime = 100000;

  bool Open(int w, int h) override;
  void Present(const gfx::Surface& screen, const gfx::Rect& dirty) override;
  bool WaitEvent(Event& out, int timeout_ms) override;
  bool PollEvent(Event& out) override;
  uint32_t Ticks() override { return now_; }
  void SetTitle(const std::string& utf8) override { title_ = utf8; }
  // No pointer and no task bar: the icon and the cursor are not kept.
  void SetIcon(const gfx::Surface&) override {}
  void SetCursor(Cursor) override {}
  void SetClipboardText(const std::string& utf8) override { clipboard_ = utf8; }
  std::string ClipboardText() override { return clipboard_; }
  const char* Name() const override { return "headless"; }
  // The screen it was opened with stands for the real screen; the host window is what the
  // platform last placed and showed.
  gfx::Rect DisplayArea() override { return {0, 0, open_w_, open_h_}; }
  void PlaceWindow(const gfx::Rect& r) override { window_ = r; }
  void SetWindowState(WindowState state) override { state_ = state; }
  // Events pushed are in host pixels, the scale's blocks; they reach the program divided back.
  void RequestScale(int scale) override { scale_ = std::clamp(scale, 1, kMaxScale); }
  int Scale() const override { return scale_; }
  const gfx::Rect& WindowArea() const { return window_; }
  // As the desktop's window manager would know it: what the platform asked for, or the last
  // state handed to the program.
  WindowState State() const { return state_; }

  // Without a controller, a wait with a timeout moves the clock to its end and a wait without
  // one ends the run (nothing could ever come).
  void SetController(HeadlessController* c) { controller_ = c; }

  // For the driver and tests, while the program is not running.
  void Push(Event e);  // stamped with the current time
  void Advance(uint32_t ms) { now_ += ms; }
  // The time at which the program, now waiting, wants to wake without input (a timer); none
  // when it waits for input alone or is not waiting.
  std::optional<uint32_t> WakeTime() const { return wake_; }
  void RequestShutdown() { shutdown_ = true; }

  // What the host was handed is compared with the screen at every present and whenever the
  // program waits: a difference is drawing that was never marked to be shown (the real window
  // would keep stale pixels there). Empty while there was none; else where it was first seen.
  const std::string& LostDrawing() const { return lost_; }

  const std::string& Title() const { return title_; }
  int Width() const { return w_; }
  int Height() const { return h_; }

 private:
  bool Pop(Event& out);
  void CheckShown();

  HeadlessController* controller_ = nullptr;
  std::deque<Event> queue_;
  uint32_t now_ = kStartTime;
  std::optional<uint32_t> wake_;
  bool shutdown_ = false;
  bool open_ = false;
  int w_ = 0, h_ = 0;
  int open_w_ = 0, open_h_ = 0;
  int scale_ = 1;
  gfx::Rect window_;
  WindowState state_ = WindowState::Normal;
  int frames_ = 0;
  const gfx::Surface* screen_ = nullptr;  // the screen last handed over
  gfx::Surface shown_;                    // what the host would show: only the parts handed over
  std::string lost_;
  std::string title_;
  std::string clipboard_;
};

}  // namespace host
