/*
 * Runs a program on a thread of its own against a headless host, and feeds it input, window events
 * and time that moves only when the session advances it. The driving thread and the program's
 * thread take turns: program_turn_ says whose turn it is, under mutex_ and turn_changed_. Inject
 * queues an event and Resume hands over the turn until the program waits again or ends, so the
 * windows and the screen stand still while they are looked at. Start comes before the rest, and
 * End joins the thread. Failures leave their message in error_ through Fail.
 */
#include "driver/session.h"

#include "driver/key_chord.h"
#include "gdi/gdi_internal.h"
#include "host/run_on_host.h"
#include "kernel/codepage.h"
#include "user/user_internal.h"
#include "win16.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace driver {

namespace {

// One platform per process, so one session at a time.
std::atomic<Session*> active_session{nullptr};

// The program thread's stack: nested modal loops under the sanitizers need more than a default
// thread stack may give.
constexpr size_t kProgramStack = 16u << 20;

// The mask keeps the result to six digits, which fit the buffer together with the terminating
// zero.
std::string Hex6(uint32_t rgb) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return buffer;
}

std::string DescribeRect(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

}  // namespace

Session::~Session() { End(); }

// Returns false so that a caller can store the message and fail in a single return statement.
bool Session::Fail(const std::string& message) {
  error_ = message;
  return false;
}

// Returns once the program waits for input for the first time, or has ended. False means that no
// program is left running by this call.
bool Session::Start(const platform::Program& program, const std::vector<std::string>& args, int w, int h) {
  error_.clear();
  lost_reported_ = false;
  if (thread_started_) return Fail("this session is already running a program");
  if (w < 64 || h < 64 || w > 16384 || h > 16384)
    return Fail("a screen of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is not possible");
  if (!program.entry) return Fail("the program has no entry");
  // Claims the process for this session only if no other holds it. End gives the claim back, and
  // so does the failure path after pthread_create.
  Session* expected = nullptr;
  if (!active_session.compare_exchange_strong(expected, this))
    return Fail("another session is running a program in this process");

  // The host, the program, the outcome and the turn must be set before pthread_create, because the
  // new thread uses them as soon as it runs.
  user::SetIntegratedMode(integrated_);
  host_ = std::make_unique<host::HeadlessHost>();
  host_->SetController(this);
  host_->RequestScale(scale_);
  program_ = program;
  command_line_ = platform::CommandLineFromArguments(args);
  width_ = w;
  height_ = h;
  outcome_ = {};
  done_ = false;
  // The program has the first turn. If this were false, the wait below would return before the
  // program had done anything.
  program_turn_ = true;
  // -1 lies outside the screen, so the first press, release or wheel turn sends a move to its
  // position first.
  pointer_x_ = pointer_y_ = -1;
  last_press_.reset();

  pthread_attr_t attr;
  // A pthread is used directly because std::thread offers no way to choose the stack size.
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kProgramStack);
  int rc = pthread_create(&thread_, &attr, &Session::ThreadMain, this);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    active_session = nullptr;
    return Fail("the program's thread could not be started (error " + std::to_string(rc) + ")");
  }
  thread_started_ = true;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // The turn comes back from ProgramWaiting or from the end of RunProgramThread; the predicate
    // also covers spurious wake-ups.
    turn_changed_.wait(lock, [this] { return !program_turn_; });
  }
  // The thread is over but the program did not start: End joins it and frees the process for
  // another session before the failure is reported.
  if (done_ && !outcome_.started) {
    std::string why = outcome_.error;
    End();
    return Fail("the program could not start: " + why);
  }
  return true;
}

void* Session::ThreadMain(void* self) {
  static_cast<Session*>(self)->RunProgramThread();
  return nullptr;
}

// Body of the program's thread. The lock is taken only after the run, because ProgramWaiting needs
// the same mutex during it. The outcome and done_ are set under the same lock as the turn, so the
// driver sees them when it wakes.
void Session::RunProgramThread() {
  platform::RunOutcome outcome = platform::RunOnHost(*host_, program_, command_line_, width_, height_);
  std::lock_guard<std::mutex> lock(mutex_);
  outcome_ = outcome;
  done_ = true;
  program_turn_ = false;
  turn_changed_.notify_all();
}

// The program thread's half of the hand-over: gives up the turn, wakes the driver and sleeps until
// Resume sets program_turn_ again.
void Session::ProgramWaiting() {
  std::unique_lock<std::mutex> lock(mutex_);
  program_turn_ = false;
  turn_changed_.notify_all();
  turn_changed_.wait(lock, [this] { return program_turn_; });
}

// The driver's half of the hand-over: lets the program run and blocks until it waits again or
// ends.
void Session::Resume() {
  // With the program ended, nothing would give the turn back and the wait below would not return.
  // While AllAtOnce holds the input, events just gather in the host.
  if (!Running() || holding_) return;
  std::unique_lock<std::mutex> lock(mutex_);
  program_turn_ = true;
  turn_changed_.notify_all();
  turn_changed_.wait(lock, [this] { return !program_turn_; });
}

// Ends the run if it is still going. Calling it again does nothing more, so the destructor can
// follow an explicit End.
void Session::End() {
  // Cleared first, because Resume below does nothing while input is held.
  holding_ = false;
  if (!thread_started_) return;
  if (!done_) {
    // The request has to be in place before the program gets its turn, so that it finds it on
    // waking.
    host_->RequestShutdown();
    Resume();
  }
  pthread_join(thread_, nullptr);
  // done_ and outcome_ are kept, so ExpectExit can still be asked after End.
  thread_started_ = false;
  user::SetIntegratedMode(false);
  active_session = nullptr;
}

// True only for a program that started and ended by itself, not for one that was shut down or
// failed to start.
bool Session::ProgramExited() const { return done_ && outcome_.started && !outcome_.shut_down; }

// Guards the calls that need a live program and tells three failures apart: none was started, it
// ended with an exit code, or the run ended in another way.
bool Session::NeedProgram() {
  if (!thread_started_ && !done_) return Fail("no program is running");
  if (done_) {
    if (ProgramExited()) return Fail("the program has ended (exit code " + std::to_string(outcome_.exit_code) + ")");
    return Fail("the run has ended" + (outcome_.error.empty() ? std::string() : ": " + outcome_.error));
  }
  return true;
}

// Coordinates are host pixels, so the limits are the screen's size times the scale: 640x480 at
// scale 2 accepts x from 0 to 1279. It reads the screen, so callers ask NeedProgram first.
bool Session::OnScreen(int x, int y) {
  const gfx::Surface& screen = user::Screen();
  const int w = screen.width() * HostScale(), h = screen.height() * HostScale();
  if (x >= 0 && y >= 0 && x < w && y < h) return true;
  return Fail("(" + std::to_string(x) + "," + std::to_string(y) + ") is outside the " + std::to_string(w) + "x" +
              std::to_string(h) + " screen");
}

// A point in screen coordinates as the host's pixel at its middle.
static void ToHostPixel(int* x, int* y, int scale) {
  // With the origin at 0, x = 10 becomes 31 at scale 3, the middle of host pixels 30 to 32; at
  // scale 1 it stays 10.
  POINT o = user::SurfaceOrigin();
  *x = (*x - o.x) * scale + scale / 2;
  *y = (*y - o.y) * scale + scale / 2;
}

// The common path of keys, mouse and window events: the clock moves by step, the event is queued,
// and the program gets a turn to handle it. During AllAtOnce the turn is put off and the event
// stays queued.
bool Session::Inject(host::Event e, uint32_t step) {
  if (!NeedProgram()) return false;
  host_->Advance(step);
  host_->Push(e);
  Resume();
  return DrawingShown();
}

// Fails once for drawing that the host reports as lost. lost_reported_ then keeps later calls from
// failing for the same loss, until Start clears it.
bool Session::DrawingShown() {
  if (lost_reported_ || !host_ || host_->LostDrawing().empty()) return true;
  lost_reported_ = true;
  return Fail(host_->LostDrawing());
}

std::string Session::LostDrawing() const { return host_ ? host_->LostDrawing() : std::string(); }

// ---- Keys ----

bool Session::KeyDown(int vk) {
  host::Event e;
  e.type = host::EventType::KeyDown;
  e.vk = vk;
  return Inject(e);
}

bool Session::KeyUp(int vk) {
  host::Event e;
  e.type = host::EventType::KeyUp;
  e.vk = vk;
  return Inject(e);
}

bool Session::Key(const std::string& text) {
  std::string why;
  std::optional<KeyChord> chord = ParseKeyChord(text, &why);
  if (!chord) return Fail(why);
  if (!NeedProgram()) return false;
  // The program may end in the middle (alt+f4): the rest of the keys then go nowhere, as they
  // would for a user.
  std::vector<std::pair<bool, int>> strokes;
  // "ctrl+shift+a" becomes ctrl, shift and a down, then a, shift and ctrl up: the modifiers are
  // released in reverse order.
  for (int m : chord->modifiers) strokes.push_back({true, m});
  strokes.push_back({true, chord->vk});
  strokes.push_back({false, chord->vk});
  for (auto m = chord->modifiers.rbegin(); m != chord->modifiers.rend(); ++m) strokes.push_back({false, *m});
  for (auto [down, vk] : strokes) {
    if (!Running()) break;
    if (!(down ? KeyDown(vk) : KeyUp(vk))) return false;
  }
  return true;
}

bool Session::Type(const std::string& text) {
  // The whole text is checked before anything is sent, so a character that cannot be typed leaves
  // the program untouched.
  for (unsigned char c : text) {
    bool key = c == '\n' || c == '\r' || c == '\t' || c == '\b' || c == 0x1B;
    if (!key && (c < 0x20 || c == 0x7F || kernel::Cp1252ToUnicode(c) == 0)) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      return Fail(std::string("cannot type ") + buffer + ": no key gives that character");
    }
  }
  if (!NeedProgram()) return false;
  for (unsigned char c : text) {
    if (!Running()) break;
    // Both line-end characters press Return, so a text with "\r\n" presses it twice.
    int vk = c == '\n' || c == '\r' ? VK_RETURN : c == '\t' ? VK_TAB : c == '\b' ? VK_BACK : c == 0x1B ? VK_ESCAPE : 0;
    if (vk) {
      if (!KeyDown(vk)) return false;
      // The key going down may have ended the program, as Escape can in a dialog; the release is
      // then left out and typing counts as done.
      if (Running() && !KeyUp(vk)) return false;
      continue;
    }
    // Other characters go as Text events that carry the Windows-1252 byte, with no key down or up
    // around them.
    host::Event e;
    e.type = host::EventType::Text;
    e.ch = c;
    if (!Inject(e)) return false;
  }
  return true;
}

// ---- Mouse ----

bool Session::MouseMove(int x, int y) {
  if (!NeedProgram() || !OnScreen(x, y)) return false;
  host::Event e;
  e.type = host::EventType::MouseMove;
  e.x = x;
  e.y = y;
  // The position is remembered so that a press at the same point does not send another move.
  pointer_x_ = x;
  pointer_y_ = y;
  return Inject(e);
}

bool Session::MouseDown(int x, int y, int button) {
  if (button < 1 || button > 3) return Fail("there is no mouse button " + std::to_string(button));
  if (!NeedProgram() || !OnScreen(x, y)) return false;
  // A real pointer arrives before it presses, so the program gets a move first when the position
  // differs.
  if ((x != pointer_x_ || y != pointer_y_) && !MouseMove(x, y)) return false;
  host::Event e;
  e.type = host::EventType::ButtonDown;
  e.button = button;
  e.x = x;
  e.y = y;
  if (!Inject(e)) return false;
  // Kept for SeparateFromLastClick. Releases do not change it, because Windows measures a
  // double-click from press to press.
  last_press_ = host_->Ticks();
  return true;
}

bool Session::MouseUp(int x, int y, int button) {
  if (button < 1 || button > 3) return Fail("there is no mouse button " + std::to_string(button));
  if (!NeedProgram() || !OnScreen(x, y)) return false;
  if ((x != pointer_x_ || y != pointer_y_) && !MouseMove(x, y)) return false;
  host::Event e;
  e.type = host::EventType::ButtonUp;
  e.button = button;
  e.x = x;
  e.y = y;
  return Inject(e);
}

// Lets enough time pass since the last press that the next one cannot make a double-click with
// it, wherever it is.
bool Session::SeparateFromLastClick() {
  if (!NeedProgram()) return false;
  if (!last_press_) return true;
  // The extra 100 ms keeps the next press clear of the limit. With a double-click time of 500 and
  // a last press at 1000, the next one may come at 1600 at the earliest.
  uint32_t gap = static_cast<uint32_t>(GetDoubleClickTime()) + 100;
  // A move and the press itself follow, each one step later.
  uint32_t earliest = *last_press_ + gap;
  uint32_t press_time = host_->Ticks() + kEventStep;
  // Moves the clock without giving the program a turn; it sees the later time with the next event.
  if (press_time < earliest) host_->Advance(earliest - press_time);
  return true;
}

bool Session::Click(int x, int y, int button) {
  // The point is checked before SeparateFromLastClick, so a click off the screen does not move the
  // clock.
  if (!NeedProgram() || !OnScreen(x, y) || !SeparateFromLastClick()) return false;
  if (!MouseDown(x, y, button)) return false;
  // A press that ends the program is a success, and there is nobody left to release the button
  // for.
  return !Running() || MouseUp(x, y, button);
}

bool Session::DoubleClick(int x, int y) {
  if (!NeedProgram() || !OnScreen(x, y) || !SeparateFromLastClick()) return false;
  if (!MouseDown(x, y, 1)) return false;
  if (Running() && !MouseUp(x, y, 1)) return false;
  if (!Running()) return true;
  // The second press is injected here rather than through MouseDown because it needs a time step
  // of its own.
  host::Event e;
  e.type = host::EventType::ButtonDown;
  e.button = 1;
  e.x = x;
  e.y = y;
  // The second press comes kDoubleClickGap after the first; the release took one step.
  if (!Inject(e, kDoubleClickGap - kEventStep)) return false;
  // Counts from the second press, so that a following click does not pair with it.
  last_press_ = host_->Ticks();
  return !Running() || MouseUp(x, y, 1);
}

// Finds a control of the active window or fails with the reason; *out is written only on success.
bool Session::RequireControl(int id, platform::WindowInfo* out) {
  if (!NeedProgram()) return false;
  std::optional<platform::WindowInfo> control = FindControl(id);
  if (!control) {
    if (!ActiveWindow()) return Fail("no window is active, so there is no control #" + std::to_string(id));
    return Fail("the active window " + Quote(ActiveTitle()) + " has no control #" + std::to_string(id));
  }
  *out = *control;
  return true;
}

bool Session::ControlCentre(int id, int* x, int* y) {
  platform::WindowInfo control;
  if (!RequireControl(id, &control)) return false;
  // FindControl returns a hidden control only when no visible one has the id, and a click at its
  // place would reach something else.
  if (!control.visible) return Fail("control #" + std::to_string(id) + " of " + Quote(ActiveTitle()) + " is hidden");
  *x = (control.rect.left + control.rect.right) / 2;
  *y = (control.rect.top + control.rect.bottom) / 2;
  ToHostPixel(x, y, HostScale());
  return true;
}

bool Session::ClickControl(int id) {
  int x, y;
  // The && matters: x and y are set only when ControlCentre succeeds.
  return ControlCentre(id, &x, &y) && Click(x, y);
}

bool Session::DoubleClickControl(int id) {
  int x, y;
  return ControlCentre(id, &x, &y) && DoubleClick(x, y);
}

bool Session::Drag(int x1, int y1, int x2, int y2) {
  if (!NeedProgram() || !OnScreen(x1, y1) || !OnScreen(x2, y2) || !SeparateFromLastClick()) return false;
  if (!MouseDown(x1, y1, 1)) return false;
  // Steps of at most 8 pixels, so that the program sees the pointer travel as a hand moves it.
  int distance = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  // A distance of 100 gives 12 moves, one of 5 is raised to 2, and one of 1000 is held at 32.
  int steps = std::clamp(distance / 8, 2, 32);
  for (int i = 1; i <= steps && Running(); ++i) {
    // Multiplying before dividing makes the last move land exactly on x2, y2, so MouseUp does not
    // need to add one. From 0 to 100 in 12 steps, the first move goes to 8 and the last to 100.
    if (!MouseMove(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps)) return false;
  }
  return !Running() || MouseUp(x2, y2, 1);
}

// Runs steps with the turn held back, so the program finds their events queued together when it
// next runs.
bool Session::AllAtOnce(const std::function<bool()>& steps) {
  if (!NeedProgram()) return false;
  // An inner burst would clear holding_ on its way out and release the outer one too early.
  if (holding_) return Fail("a burst of input cannot hold another");
  holding_ = true;
  const bool given = steps();
  // Done even when steps failed, so the events queued before the failure still reach the program.
  holding_ = false;
  Resume();
  return DrawingShown() && given;
}

bool Session::Wheel(int x, int y, int notches) {
  if (notches == 0) return Fail("a wheel turn of 0 notches is no turn");
  if (!NeedProgram() || !OnScreen(x, y)) return false;
  if ((x != pointer_x_ || y != pointer_y_) && !MouseMove(x, y)) return false;
  host::Event e;
  e.type = host::EventType::Wheel;
  e.wheel = notches;
  e.x = x;
  e.y = y;
  return Inject(e);
}

// ---- Menus ----

bool Session::ClickRect(const RECT& r) {
  int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  ToHostPixel(&x, &y, HostScale());
  return Click(x, y);
}

// Picks from a menu as a user does: one click on the bar item, then one on the item of the popup
// that opened.
bool Session::ChooseMenu(const std::string& popup, const std::string& item) {
  if (!NeedProgram()) return false;
  HWND owner = ActiveWindow();
  if (!owner) return Fail("no window is active, so there is no menu bar");
  RECT r;
  // A null popup asks for an item of the menu bar itself.
  if (!user::MenuItemScreenRect(owner, nullptr, popup.c_str(), &r))
    return Fail("the menu bar of " + Quote(ActiveTitle()) + " has no item " + Quote(popup));
  if (!ClickRect(r)) return false;
  // With no item wanted, the opened popup is left for later commands such as ClickOpenMenuItem.
  if (item.empty() || !Running()) return true;
  // This counts on the first click having been handled already, so it does not work inside
  // AllAtOnce, where that click would still be queued. MenuIsOpen decides which of the two
  // failures is reported.
  if (!user::MenuItemScreenRect(owner, popup.c_str(), item.c_str(), &r))
    return Fail(user::MenuIsOpen() ? "the " + Quote(popup) + " menu has no item " + Quote(item)
                                   : "the " + Quote(popup) + " menu did not open");
  return ClickRect(r);
}

bool Session::ClickOpenMenuItem(const std::string& item) {
  if (!NeedProgram()) return false;
  if (!user::MenuIsOpen()) return Fail("no menu is open");
  RECT r;
  if (!user::OpenMenuItemScreenRect(item.c_str(), &r)) return Fail("no open menu has an item " + Quote(item));
  return ClickRect(r);
}

bool Session::ClickSystemMenu() {
  if (!NeedProgram()) return false;
  HWND owner = ActiveWindow();
  if (!owner) return Fail("no window is active, so there is no system menu");
  RECT r;
  if (!user::SystemMenuBoxScreenRect(owner, &r))
    return Fail("the active window " + Quote(ActiveTitle()) + " has no system menu box");
  return ClickRect(r);
}

// ---- The host window ----

bool Session::Close() {
  host::Event e;
  e.type = host::EventType::Close;
  return Inject(e);
}

bool Session::MoveHostWindow(int x, int y) {
  host::Event e;
  e.type = host::EventType::Moved;
  e.x = x;
  e.y = y;
  // host_ is null before the first Start; the state is then of no account, because Inject fails in
  // NeedProgram.
  e.state = host_ ? host_->State() : host::WindowState::Normal;
  return Inject(e);
}

bool Session::SetHostState(host::WindowState state) {
  host::Event e;
  e.type = host::EventType::State;
  e.state = state;
  if (!Inject(e)) return false;
  if (state != host::WindowState::Maximized) return true;
  // The desktop's window manager then gives the window the whole screen.
  gfx::Rect d = host_->DisplayArea();
  // The display area is multiplied by the scale because move and resize events carry host pixels.
  const int k = HostScale();
  return MoveHostWindow(d.left * k, d.top * k) && Resize(d.width() * k, d.height() * k);
}

bool Session::Terminate() {
  host::Event e;
  e.type = host::EventType::Terminate;
  return Inject(e);
}

bool Session::Resize(int w, int h) {
  // The same limits as in Start, so a resize cannot reach a size that a session could not begin
  // with.
  if (w < 64 || h < 64 || w > 16384 || h > 16384)
    return Fail("a screen of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is not possible");
  host::Event e;
  e.type = host::EventType::Resize;
  e.w = w;
  e.h = h;
  e.state = host_ ? host_->State() : host::WindowState::Normal;
  return Inject(e);
}

// ---- Time ----

bool Session::Idle() {
  // Asks only for a started thread, so idling after the program has ended by itself succeeds and
  // does nothing.
  if (!thread_started_) return Fail("no program is running");
  Resume();
  return DrawingShown();
}

bool Session::Wait(uint32_t ms) {
  if (!thread_started_) return Fail("no program is running");
  // 64 bits keep the sum from wrapping when the 32-bit clock is near its end.
  const uint64_t target = static_cast<uint64_t>(host_->Ticks()) + ms;
  // Time moves to each moment the program asked to wake at, so that a timer comes due as
  // often as it would in real time.
  do {
    uint64_t next = target;
    // Wake times that are past or beyond the target are ignored. From 1000 with a wait of 100 and
    // a program that wakes every 30 ms, the clock stops at 1030, 1060, 1090 and 1100.
    if (std::optional<uint32_t> wake = host_->WakeTime(); wake && *wake > host_->Ticks() && *wake < target)
      next = *wake;
    host_->Advance(static_cast<uint32_t>(next - host_->Ticks()));
    // The body runs at least once, so a wait of 0 ms still gives the program a turn.
    Resume();
  } while (Running() && host_->Ticks() < target);
  return DrawingShown();
}

bool Session::WaitWindow(const std::string& title) {
  if (!thread_started_) return Fail("no program is running");
  // Looks before it waits, so a window that is already there costs no time, and looks once more
  // after the last round.
  for (int round = 0;; ++round) {
    if (FindWindowByText(title)) return true;
    if (!Running() || round == kWaitRounds) break;
    Wait(kWaitRoundMs);
  }
  std::string waited = std::to_string(kWaitRounds * kWaitRoundMs) + " ms";
  if (!Running()) return Fail("no window titled " + Quote(title) + " appeared before the program ended");
  return Fail("no visible window titled " + Quote(title) + " appeared within " + waited + "; " + DescribeWindows());
}

// ---- Looking ----

std::vector<platform::WindowInfo> Session::Windows() const {
  if (!Running()) return {};
  return platform::WindowTree();
}

HWND Session::ActiveWindow() const { return Running() ? platform::ActiveTopLevel() : 0; }

// Empty both for an untitled window and for no active window, so ExpectTitle asks ActiveWindow
// first.
std::string Session::ActiveTitle() const {
  HWND active = ActiveWindow();
  if (!active) return {};
  for (const platform::WindowInfo& w : Windows())
    if (w.hwnd == active) return w.text;
  return {};
}

std::optional<platform::WindowInfo> Session::FindControl(int id) const {
  HWND active = ActiveWindow();
  if (!active) return std::nullopt;
  std::vector<platform::WindowInfo> tree = Windows();
  auto it = std::find_if(tree.begin(), tree.end(), [&](const auto& w) { return w.hwnd == active; });
  if (it == tree.end()) return std::nullopt;
  std::optional<platform::WindowInfo> hidden_match;
  // Relies on the tree listing a window's descendants right after it, with a depth above 0; the
  // next entry at depth 0 is another top-level window.
  for (++it; it != tree.end() && it->depth > 0; ++it) {
    // Ids are words: -1 and 65535 are the same id.
    if ((it->id & 0xFFFF) != (id & 0xFFFF)) continue;
    // A visible control wins over a hidden one with the same id, even when the hidden one comes
    // first.
    if (it->visible) return *it;
    if (!hidden_match) hidden_match = *it;
  }
  return hidden_match;
}

std::string Session::WindowText(HWND w) const {
  // The lower bound of 0 keeps the buffer at one byte or more, room for the terminating zero.
  int length = std::clamp(GetWindowTextLength(w), 0, 65535);
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  int got = GetWindowText(w, buffer.data(), static_cast<int>(buffer.size()));
  return std::string(buffer.data(), static_cast<size_t>(std::clamp(got, 0, length)));
}

// Works for hidden controls too, unlike ControlCentre, because reading a text needs no point to
// click.
bool Session::ControlText(int id, std::string* text) {
  platform::WindowInfo control;
  if (!RequireControl(id, &control)) return false;
  *text = WindowText(control.hwnd);
  return true;
}

// The text must match exactly, including case, and hidden windows are passed over.
HWND Session::FindWindowByText(const std::string& text, bool top_level_only) const {
  for (const platform::WindowInfo& w : Windows()) {
    if (top_level_only && w.depth != 0) continue;
    if (w.visible && w.text == text) return w.hwnd;
  }
  return 0;
}

// Lists the top-level windows as the tail of a failure message, hidden ones marked, to show what
// was there instead.
std::string Session::DescribeWindows() const {
  std::string list;
  for (const platform::WindowInfo& w : Windows()) {
    if (w.depth != 0) continue;
    if (!list.empty()) list += ", ";
    list += Quote(w.text) + (w.visible ? "" : " (hidden)");
  }
  return list.empty() ? "there are no windows" : "the windows are " + list;
}

std::string Session::Dump() const {
  std::string out;
  HWND active = ActiveWindow();
  for (const platform::WindowInfo& w : Windows()) {
    char handle[16];
    std::snprintf(handle, sizeof handle, "0x%04X", static_cast<unsigned>(w.hwnd));
    // Two spaces for each level, so a child's line starts as "  0x0042 Button #1". Quote escapes
    // line ends in the text, which keeps a window to one line.
    out += std::string(static_cast<size_t>(std::max(w.depth, 0)) * 2, ' ');
    out += handle;
    out += " " + w.class_name + " #" + std::to_string(w.id) + " " + Quote(w.text) + " " + DescribeRect(w.rect);
    out += w.visible ? " visible" : " hidden";
    out += w.enabled ? " enabled" : " disabled";
    if (w.hwnd == active) out += " active";
    out += "\n";
  }
  return out;
}

bool Session::Screenshot(const std::string& host_path) {
  if (!NeedProgram()) return false;
  if (!gdi::WritePng(user::Screen(), host_path, nullptr, HostScale()))
    return Fail("the screenshot could not be written to " + host_path);
  return true;
}

// Takes host pixels and scales them down to the screen's own. The 0 for an ended program looks
// like black, so ExpectPixel checks for a live program first.
uint32_t Session::Pixel(int x, int y) const {
  const int k = HostScale();
  return Running() ? user::Screen().get(host::ScaleDown(x, k), host::ScaleDown(y, k)) & 0xFFFFFF : 0;
}

// ---- Checks ----

bool Session::ExpectTitle(const std::string& title) {
  if (!NeedProgram()) return false;
  if (!ActiveWindow())
    return Fail("expected the active window to be titled " + Quote(title) + ", but no window is active");
  std::string found = ActiveTitle();
  if (found != title)
    return Fail("expected the active window to be titled " + Quote(title) + ", found " + Quote(found));
  return true;
}

bool Session::ExpectWindow(const std::string& title) {
  if (!NeedProgram()) return false;
  if (FindWindowByText(title)) return true;
  return Fail("expected a visible window titled " + Quote(title) + "; " + DescribeWindows());
}

bool Session::ExpectNoWindow(const std::string& title) {
  // An ended program has no windows and would pass the check below, so it fails here instead.
  if (!NeedProgram()) return false;
  if (!FindWindowByText(title)) return true;
  return Fail("expected no visible window titled " + Quote(title) + ", but there is one");
}

bool Session::ExpectText(int id, const std::string& text) {
  std::string found;
  if (!ControlText(id, &found)) return false;
  if (found != text)
    return Fail("expected control #" + std::to_string(id) + " of " + Quote(ActiveTitle()) + " to show " + Quote(text) +
                ", found " + Quote(found));
  return true;
}

bool Session::ExpectPixel(int x, int y, uint32_t rgb) {
  if (!NeedProgram() || !OnScreen(x, y)) return false;
  uint32_t found = Pixel(x, y);
  // Both sides are cut to 24 bits, so the top byte of the expected colour has no effect.
  if (found != (rgb & 0xFFFFFF))
    return Fail("expected the pixel at (" + std::to_string(x) + "," + std::to_string(y) + ") to be " + Hex6(rgb) +
                ", found " + Hex6(found));
  return true;
}

bool Session::ExpectExit(std::optional<int> code) {
  if (!thread_started_ && !done_) return Fail("no program was started");
  if (Running()) {
    std::string active = ActiveWindow() ? " (the active window is " + Quote(ActiveTitle()) + ")" : "";
    return Fail("expected the program to have ended, but it is still running" + active);
  }
  // A run stopped by End, or one that failed to start, has no exit of its own to compare.
  if (!ProgramExited()) return Fail("expected the program to have ended by itself, but the run was ended");
  // Without a code, any exit by the program itself is accepted.
  if (code && *code != outcome_.exit_code)
    return Fail("expected exit code " + std::to_string(*code) + ", found " + std::to_string(outcome_.exit_code));
  return true;
}

}  // namespace driver
