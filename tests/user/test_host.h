// A host for the window manager's tests: events are queued by the test, the clock moves only
// when the test (or a wait with a timeout) moves it, and what the platform tells the host is
// kept for the test to look at.
#pragma once
#include "host/host.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class TestHost : public host::Host {
 public:
  bool Open(int, int) override { return true; }
  void Present(const gfx::Surface&, const gfx::Rect& dirty) override {
    ++presents;
    last_dirty = dirty;
  }
  bool WaitEvent(host::Event& out, int timeout_ms) override {
    if (PollEvent(out)) return true;
    // Input played in steps: the next one when the program waits for it; none left ends the run.
    if (next_step) {
      if (!next_step()) throw host::Shutdown{};
      return PollEvent(out);
    }
    // Waiting for a timer takes no real time: the clock jumps to it.
    if (timeout_ms >= 0) {
      now += static_cast<uint32_t>(timeout_ms);
      return false;
    }
    throw host::Shutdown{};
  }
  bool PollEvent(host::Event& out) override {
    if (events.empty()) return false;
    out = events.front();
    events.pop_front();
    return true;
  }
  uint32_t Ticks() override { return now; }
  void SetTitle(const std::string& utf8) override { titles.push_back(utf8); }
  void SetIcon(const gfx::Surface& icon) override { icon_width = icon.width(); }
  void SetCursor(host::Cursor c) override { cursor = c; }
  void SetClipboardText(const std::string& utf8) override { clipboard = utf8; }
  std::string ClipboardText() override { return clipboard; }
  const char* Name() const override { return "test"; }
  // A host may lend the platform its own picture to draw the screen in.
  uint32_t* Framebuffer(int w, int h) override {
    return picture && picture_w == w && picture_h == h ? picture->data() : nullptr;
  }
  std::vector<uint32_t>* picture = nullptr;
  int picture_w = 0, picture_h = 0;

  // Input, stamped with the clock as it stands.
  void Push(host::Event e) {
    e.time = now;
    events.push_back(e);
  }
  void KeyDown(int vk, bool repeat = false) {
    host::Event e;
    e.type = host::EventType::KeyDown;
    e.vk = vk;
    e.repeat = repeat;
    Push(e);
  }
  void KeyUp(int vk) {
    host::Event e;
    e.type = host::EventType::KeyUp;
    e.vk = vk;
    Push(e);
  }
  void Key(int vk) {
    KeyDown(vk);
    KeyUp(vk);
  }
  void Type(unsigned char ch) {
    host::Event e;
    e.type = host::EventType::Text;
    e.ch = ch;
    Push(e);
  }
  void Mouse(host::EventType type, int x, int y, int button = 1) {
    host::Event e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = type == host::EventType::MouseMove ? 0 : button;
    Push(e);
  }
  void MoveTo(int x, int y) { Mouse(host::EventType::MouseMove, x, y); }
  void Press(int x, int y, int button = 1) { Mouse(host::EventType::ButtonDown, x, y, button); }
  void Release(int x, int y, int button = 1) { Mouse(host::EventType::ButtonUp, x, y, button); }
  void Click(int x, int y, int button = 1) {
    MoveTo(x, y);
    Press(x, y, button);
    Release(x, y, button);
  }
  void Wheel(int x, int y, int notches) {
    host::Event e;
    e.type = host::EventType::Wheel;
    e.x = x;
    e.y = y;
    e.wheel = notches;
    Push(e);
  }
  void Simple(host::EventType type, int w = 0, int h = 0) {
    host::Event e;
    e.type = type;
    e.w = w;
    e.h = h;
    Push(e);
  }

  std::function<bool()> next_step;  // false when there is no step left
  std::deque<host::Event> events;
  uint32_t now = 10000;
  int presents = 0;
  gfx::Rect last_dirty;
  std::vector<std::string> titles;
  int icon_width = 0;
  host::Cursor cursor = host::Cursor::Arrow;
  std::string clipboard;
};
