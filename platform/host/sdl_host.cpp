// The desktop host: one resizable SDL window whose client area is the platform's screen. The
// window's own picture (SDL's window surface, the X server's shared image) is the screen itself
// whenever it can be, so that a frame exists once and showing it copies nothing; with a scale,
// or a window whose pixels are laid out otherwise, the screen is copied into it.
#include "host/host.h"
#include "host/sdl_keys.h"
#include "host/sdl_x11.h"
#include "kernel/codepage.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <deque>

namespace host {

namespace {

class SdlHost final : public Host {
 public:
  explicit SdlHost(std::function<void()> started) : started_(std::move(started)) {}
  ~SdlHost() override;
  bool Open(int w, int h) override;
  void Present(const gfx::Surface& screen, const gfx::Rect& dirty) override;
  uint32_t* Framebuffer(int w, int h) override;
  bool WaitEvent(Event& out, int timeout_ms) override;
  bool PollEvent(Event& out) override;
  uint32_t Ticks() override { return SDL_GetTicks(); }
  void SetTitle(const std::string& utf8) override;
  void SetIcon(const gfx::Surface& icon) override;
  void SetCursor(Cursor c) override;
  void SetClipboardText(const std::string& utf8) override;
  std::string ClipboardText() override;
  const char* Name() const override { return "sdl"; }
  std::string Error() const override { return error_; }
  gfx::Rect DisplayArea() override;
  void PlaceWindow(const gfx::Rect& client_area) override;
  void SetWindowState(WindowState state) override;
  void RequestScale(int scale) override { requested_scale_ = scale; }
  int Scale() const override { return scale_; }

 private:
  bool Fail(const char* what);
  void Show();
  bool Pop(Event& out);
  void Translate(const SDL_Event& e);
  WindowState CurrentState() const;
  bool FrameMovedTheWindow(int x, int y);
  void Queue(Event ev, uint32_t time) {
    ev.time = time;
    ScaleEventDown(ev, scale_);
    pending_.push_back(ev);
  }
  int ChooseScale() const;
  void FillBeyondTheScreen(SDL_Surface* source, SDL_Surface* shown, const gfx::Rect& part);

  std::function<void()> started_;
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  // The pixels handed to the platform as its screen; nullptr while it draws in its own.
  uint32_t* lent_ = nullptr;
  int requested_scale_ = 0;
  int scale_ = 1;
  bool shown_ = false;
  int unshown_cursor_ = -1;  // the last Cursor asked for before the window showed; -1: none
  bool placed_ = false;      // the platform gave the window a place while it was hidden
  int placed_x_ = 0, placed_y_ = 0;
  int replace_moves_ = 0;  // moves after the first show that may still be the frame's doing
  std::string title_;
  std::array<SDL_Cursor*, 10> cursors_{};
  std::deque<Event> pending_;
  std::string error_;
};

SdlHost::~SdlHost() {
  for (SDL_Cursor*& c : cursors_)
    if (c) SDL_FreeCursor(c);
  if (window_) SDL_DestroyWindow(window_);
  if (video_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }
}

bool SdlHost::Fail(const char* what) {
  error_ = std::string(what) + ": " + SDL_GetError();
  return false;
}

bool SdlHost::Open(int w, int h) {
  if (window_) return true;
  error_.clear();
  // The window's surface in the X server's own shared memory, not a renderer's: without this SDL
  // loads the GL stack for it, twice the start-up time, five times the memory.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Closing the window is the program's decision (it may ask to save first).
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  PassOverSendsToGoneWindows();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail("SDL could not start its video");
  video_ = true;
  if (started_) started_();
  // Without a display SDL quietly takes a window-less driver, and the program would run unseen;
  // only a driver asked for by name may be one of those.
  const char* chosen = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (chosen && (!asked || !*asked) && (SDL_strcmp(chosen, "offscreen") == 0 || SDL_strcmp(chosen, "dummy") == 0)) {
    error_ = "no display was found (SDL could only offer its \"" + std::string(chosen) + "\" driver)";
    return false;
  }
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window_) return Fail("SDL could not create the window");
  // Still hidden: sized for the scale before anyone sees it.
  scale_ = ChooseScale();
  if (scale_ > 1) {
    SDL_SetWindowSize(window_, w * scale_, h * scale_);
    // Placed for its first size; the place of the larger one is chosen afresh.
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  if (!SDL_GetWindowSurface(window_)) return Fail("SDL could not give the window its pixels");
  SDL_StartTextInput();
  // To see the desktop take the keyboard (below).
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return true;
}

int SdlHost::ChooseScale() const {
  if (requested_scale_ > 0) return std::min(requested_scale_, kMaxScale);
  float diagonal = 0, horizontal = 0, vertical = 0;
  SDL_Rect r{0, 0, 0, 0};
  if (SDL_GetDisplayDPI(0, &diagonal, &horizontal, &vertical) != 0) horizontal = ScreenDpiFromX11(window_);
  if (SDL_GetDisplayUsableBounds(0, &r) != 0 && SDL_GetDisplayBounds(0, &r) != 0) return 1;
  return ScaleForDisplay(horizontal, r.w, r.h);
}

gfx::Rect SdlHost::DisplayArea() {
  if (!window_) return {};
  int display = SDL_GetWindowDisplayIndex(window_);
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &r) != 0 && SDL_GetDisplayBounds(0, &r) != 0) return {};
  return {ScaleDown(r.x, scale_), ScaleDown(r.y, scale_), ScaleDown(r.x + r.w, scale_), ScaleDown(r.y + r.h, scale_)};
}

void SdlHost::PlaceWindow(const gfx::Rect& r) {
  if (!window_ || r.width() <= 0 || r.height() <= 0) return;
  int x, y, w, h;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  // Compared in the platform's pixels: a window a pixel or two off the grid of blocks is not
  // moved for it.
  if (ScaleDown(w, scale_) != r.width() || ScaleDown(h, scale_) != r.height())
    SDL_SetWindowSize(window_, r.width() * scale_, r.height() * scale_);
  if (ScaleDown(x, scale_) != r.left || ScaleDown(y, scale_) != r.top)
    SDL_SetWindowPosition(window_, r.left * scale_, r.top * scale_);
  if (!shown_) {
    placed_ = true;
    placed_x_ = r.left * scale_;
    placed_y_ = r.top * scale_;
  }
}

void SdlHost::SetWindowState(WindowState state) {
  if (!window_) return;
  Uint32 flags = SDL_GetWindowFlags(window_);
  switch (state) {
    case WindowState::Minimized:
      if (!(flags & SDL_WINDOW_MINIMIZED)) SDL_MinimizeWindow(window_);
      break;
    case WindowState::Maximized:
      if (!(flags & SDL_WINDOW_MAXIMIZED)) SDL_MaximizeWindow(window_);
      break;
    case WindowState::Normal:
      if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
        SDL_RestoreWindow(window_);
      else if (X11WindowMaximized(window_) == 1)
        X11SetWindowMaximized(window_, false);  // maximized still, though SDL has forgotten it
      break;
  }
}

uint32_t* SdlHost::Framebuffer(int w, int h) {
  // The platform stops drawing in what it was lent before it asks again: the old pixels may go.
  lent_ = nullptr;
  if (!window_ || scale_ != 1) return nullptr;
  SDL_Surface* shown = SDL_GetWindowSurface(window_);
  // XRGB8888 rows one after another is the platform's own layout; anything else is copied.
  if (!shown || shown->w != w || shown->h != h || shown->format->format != SDL_PIXELFORMAT_RGB888 ||
      shown->pitch != w * static_cast<int>(sizeof(uint32_t)) || SDL_MUSTLOCK(shown))
    return nullptr;
  lent_ = static_cast<uint32_t*>(shown->pixels);
  return lent_;
}

void SdlHost::Show() {
  // A window whose size changed has no picture until the platform draws it again at that size.
  SDL_UpdateWindowSurface(window_);
}

void SdlHost::Present(const gfx::Surface& screen, const gfx::Rect& dirty) {
  if (!window_ || screen.width() <= 0 || screen.height() <= 0) return;
  gfx::Rect part = dirty.intersect(screen.bounds());
  if (part.empty() && shown_) return;  // nothing new to show
  const int k = scale_;
  if (!(lent_ && screen.data() == lent_)) {
    // The screen is the platform's own: copied into the window's picture, each pixel a block of
    // k x k, never smoothed into its neighbours.
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(screen.data()), screen.width(), screen.height(), 32,
                                           screen.width() * 4, SDL_PIXELFORMAT_RGB888);
    if (!shown || !source) {
      if (source) SDL_FreeSurface(source);
      return;
    }
    if (!shown_) part = screen.bounds();
    SDL_Rect from{part.left, part.top, part.width(), part.height()};
    SDL_Rect to{part.left * k, part.top * k, part.width() * k, part.height() * k};
    if (k == 1) {
      SDL_BlitSurface(source, &from, shown, &to);
    } else {
      SDL_BlitScaled(source, &from, shown, &to);
      FillBeyondTheScreen(source, shown, part);
    }
    SDL_FreeSurface(source);
  }
  if (!part.empty()) {
    SDL_Rect r{part.left * k, part.top * k, part.width() * k, part.height() * k};
    // The strips beyond the screen's last whole block are shown with the edge they continue.
    if (SDL_Surface* shown = SDL_GetWindowSurface(window_)) {
      if (part.right == screen.width()) r.w = shown->w - r.x;
      if (part.bottom == screen.height()) r.h = shown->h - r.y;
    }
    SDL_UpdateWindowSurfaceRects(window_, &r, 1);
  }
  if (!shown_) {
    // Shown only once there is a picture, so the user never sees an empty window.
    SDL_ShowWindow(window_);
    shown_ = true;
    if (unshown_cursor_ >= 0) SetCursor(static_cast<Cursor>(unshown_cursor_));
    // A window manager places a new window's frame where the window was to be, so its area
    // lands lower by the caption, and every start would creep down the screen. Once the frame
    // is known (below), the place is asked for again.
    replace_moves_ = placed_ ? 8 : 0;
  }
}

// The desktop may give a scaled window a size that is no multiple of the scale: the screen then
// covers all but the last one or two columns and rows, which would stay black. They repeat the
// screen's last column and row instead, so the window's edge looks like the rest of its border.
void SdlHost::FillBeyondTheScreen(SDL_Surface* source, SDL_Surface* shown, const gfx::Rect& part) {
  const int k = scale_, w = source->w, h = source->h;
  const int extra_w = shown->w - w * k, extra_h = shown->h - h * k;
  if (extra_w > 0 && part.right == w) {
    SDL_Rect from{w - 1, part.top, 1, part.height()};
    SDL_Rect to{w * k, part.top * k, extra_w, part.height() * k};
    SDL_BlitScaled(source, &from, shown, &to);
  }
  if (extra_h > 0 && part.bottom == h) {
    SDL_Rect from{part.left, h - 1, part.width(), 1};
    SDL_Rect to{part.left * k, h * k, part.width() * k, extra_h};
    SDL_BlitScaled(source, &from, shown, &to);
    if (extra_w > 0 && part.right == w) {
      SDL_Rect corner_from{w - 1, h - 1, 1, 1};
      SDL_Rect corner_to{w * k, h * k, extra_w, extra_h};
      SDL_BlitScaled(source, &corner_from, shown, &corner_to);
    }
  }
}

// Whether the window, just shown, stands lower and to the right of its place by exactly its
// frame: then it is put back where it was to be, and the move is not the program's news.
bool SdlHost::FrameMovedTheWindow(int x, int y) {
  --replace_moves_;
  if (x == placed_x_ && y == placed_y_) return false;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0 || (top == 0 && left == 0)) return false;
  replace_moves_ = 0;
  if (x != placed_x_ + left || y != placed_y_ + top) return false;  // the window manager chose another place
  SDL_SetWindowPosition(window_, placed_x_, placed_y_);
  return true;
}

// SDL has read every event the desktop sent so far when it hands out the first of them, so the
// window's flags are already what the window manager made them.
WindowState SdlHost::CurrentState() const {
  Uint32 flags = window_ ? SDL_GetWindowFlags(window_) : 0;
  if (flags & SDL_WINDOW_MINIMIZED) return WindowState::Minimized;
  // X's word over SDL's where X can be asked: see X11WindowMaximized.
  const int maximized = X11WindowMaximized(window_);
  if (maximized >= 0) return maximized ? WindowState::Maximized : WindowState::Normal;
  return (flags & SDL_WINDOW_MAXIMIZED) ? WindowState::Maximized : WindowState::Normal;
}

void SdlHost::Translate(const SDL_Event& e) {
  const uint32_t t = e.common.timestamp;
  Event ev;
  switch (e.type) {
    case SDL_QUIT:  // SIGTERM or SIGINT (Ctrl+C in the terminal): SDL's signal handler
      ev.type = EventType::Terminate;
      Queue(ev, t);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          ev.type = EventType::Close;
          Queue(ev, t);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          ev.type = EventType::Resize;
          ev.w = e.window.data1;
          ev.h = e.window.data2;
          ev.state = CurrentState();
          Queue(ev, t);
          break;
        case SDL_WINDOWEVENT_MOVED:
          if (replace_moves_ > 0 && FrameMovedTheWindow(e.window.data1, e.window.data2)) break;
          ev.type = EventType::Moved;
          ev.x = e.window.data1;
          ev.y = e.window.data2;
          ev.state = CurrentState();
          Queue(ev, t);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          ev.type = EventType::State;
          // A maximized window back from the task bar is reported restored, yet shown maximized.
          ev.state = e.window.event == SDL_WINDOWEVENT_MINIMIZED ? WindowState::Minimized : CurrentState();
          Queue(ev, t);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          if (shown_) Show();
          ev.type = EventType::Expose;
          Queue(ev, t);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          ev.type = EventType::FocusGained;
          Queue(ev, t);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          ev.type = EventType::FocusLost;
          Queue(ev, t);
          break;
        default: break;
      }
      break;
    case SDL_SYSWMEVENT:
      // The window manager grabs the keyboard for its own shortcuts (Alt+Space for its window
      // menu, Alt+Tab): the keys that follow go to it, and SDL tells nothing of it. To the
      // program it is the keyboard going elsewhere, so that an Alt that began a shortcut of
      // the desktop is not taken, once released, for an Alt pressed alone (the menu bar).
      if (KeyboardTakenByDesktop(e.syswm.msg)) {
        ev.type = EventType::FocusLost;
        Queue(ev, t);
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int vk = SdlKeyToVk(e.key.keysym.sym, e.key.keysym.scancode, (e.key.keysym.mod & KMOD_NUM) != 0);
      if (vk == 0) break;
      ev.type = e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
      ev.vk = vk;
      ev.repeat = e.key.repeat != 0;
      Queue(ev, t);
      break;
    }
    case SDL_TEXTINPUT: {
      // Characters come only from here, never from key codes: the keyboard layout decides them.
      for (char c : kernel::Utf8ToCp1252(e.text.text)) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
        ev.type = EventType::Text;
        ev.ch = static_cast<unsigned char>(c);
        Queue(ev, t);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      ev.type = EventType::MouseMove;
      ev.x = e.motion.x;
      ev.y = e.motion.y;
      Queue(ev, t);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL's click count is ignored: the platform pairs double-clicks itself.
      int button = e.button.button == SDL_BUTTON_LEFT     ? 1
                   : e.button.button == SDL_BUTTON_RIGHT  ? 2
                   : e.button.button == SDL_BUTTON_MIDDLE ? 3
                                                          : 0;
      if (button == 0) break;
      ev.type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::ButtonDown : EventType::ButtonUp;
      ev.button = button;
      ev.x = e.button.x;
      ev.y = e.button.y;
      Queue(ev, t);
      break;
    }
    case SDL_MOUSEWHEEL: {
      int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      if (notches == 0) break;
      ev.type = EventType::Wheel;
      ev.wheel = notches;
#if SDL_VERSION_ATLEAST(2, 26, 0)
      ev.x = e.wheel.mouseX;
      ev.y = e.wheel.mouseY;
#else
      SDL_GetMouseState(&ev.x, &ev.y);
#endif
      Queue(ev, t);
      break;
    }
    default: break;
  }
}

bool SdlHost::Pop(Event& out) {
  if (pending_.empty()) return false;
  out = pending_.front();
  pending_.pop_front();
  return true;
}

bool SdlHost::WaitEvent(Event& out, int timeout_ms) {
  if (Pop(out)) return true;
  if (!video_) return false;
  const uint32_t start = SDL_GetTicks();
  for (;;) {
    SDL_Event e;
    int got;
    if (timeout_ms < 0) {
      got = SDL_WaitEvent(&e);
    } else {
      uint32_t spent = SDL_GetTicks() - start;
      int left = spent >= static_cast<uint32_t>(timeout_ms) ? 0 : timeout_ms - static_cast<int>(spent);
      got = SDL_WaitEventTimeout(&e, left);
    }
    if (!got) return false;
    Translate(e);
    if (Pop(out)) return true;
    if (timeout_ms >= 0 && SDL_GetTicks() - start >= static_cast<uint32_t>(timeout_ms)) return false;
  }
}

bool SdlHost::PollEvent(Event& out) {
  if (Pop(out)) return true;
  if (!video_) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    Translate(e);
    if (Pop(out)) return true;
  }
  return false;
}

void SdlHost::SetTitle(const std::string& utf8) {
  title_ = utf8;
  if (window_) SDL_SetWindowTitle(window_, title_.c_str());
}

void SdlHost::SetIcon(const gfx::Surface& icon) {
  if (!window_ || icon.width() <= 0 || icon.height() <= 0) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, icon.width(), icon.height(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  for (int y = 0; y < icon.height(); ++y) {
    const uint32_t* src = icon.row(y);
    uint32_t* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
    for (int x = 0; x < icon.width(); ++x)
      dst[x] = src[x] == kIconTransparent ? 0 : (0xFF000000u | (src[x] & 0x00FFFFFFu));
  }
  SDL_SetWindowIcon(window_, s);
  SDL_FreeSurface(s);
}

void SdlHost::SetCursor(Cursor c) {
  if (!video_) return;
  // Nobody sees the pointer over a window not yet shown; finding a themed cursor takes the X
  // library a search of the icon folders, so the start (an hourglass while the file loads) does
  // not wait for one. The last one asked for is set when the window shows.
  if (!shown_) {
    unshown_cursor_ = static_cast<int>(c);
    return;
  }
  static const SDL_SystemCursor kSystem[] = {
      SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_WAIT,     SDL_SYSTEM_CURSOR_IBEAM,
      SDL_SYSTEM_CURSOR_SIZEALL,  SDL_SYSTEM_CURSOR_SIZENS,   SDL_SYSTEM_CURSOR_SIZEWE,
      SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_CROSSHAIR,
      SDL_SYSTEM_CURSOR_ARROW,  // no up arrow among the system's cursors
  };
  size_t i = static_cast<size_t>(c);
  if (i >= cursors_.size()) return;
  if (!cursors_[i]) cursors_[i] = SDL_CreateSystemCursor(kSystem[i]);
  if (cursors_[i]) SDL_SetCursor(cursors_[i]);
}

void SdlHost::SetClipboardText(const std::string& utf8) {
  if (video_) SDL_SetClipboardText(utf8.c_str());
}

std::string SdlHost::ClipboardText() {
  if (!video_) return {};
  char* text = SDL_GetClipboardText();
  std::string result = text ? text : "";
  SDL_free(text);
  return result;
}

}  // namespace

std::unique_ptr<Host> CreateSdlHost(std::function<void()> started) {
  return std::make_unique<SdlHost>(std::move(started));
}

}  // namespace host
