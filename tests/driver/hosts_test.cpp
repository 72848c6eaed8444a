#include "host/headless_host.h"
#include "win16.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using host::EventType;

TEST(HeadlessHost, KeepsItsOwnClockAndEndsARunThatNothingCanWake) {
  host::HeadlessHost h;
  ASSERT_TRUE(h.Open(640, 480));
  const uint32_t start = h.Ticks();

  host::Event e;
  e.type = EventType::Text;
  e.ch = 'x';
  h.Advance(10);
  h.Push(e);
  host::Event got;
  ASSERT_TRUE(h.WaitEvent(got, -1));
  EXPECT_EQ(got.ch, 'x');
  EXPECT_EQ(got.time, start + 10);

  // Without a driver, a wait for a timer lets exactly that much time pass...
  EXPECT_FALSE(h.WaitEvent(got, 250));
  EXPECT_EQ(h.Ticks(), start + 260);
  EXPECT_FALSE(h.PollEvent(got));
  // ...and a wait for input alone could never end.
  EXPECT_THROW(h.WaitEvent(got, -1), host::Shutdown);

  h.RequestShutdown();
  EXPECT_THROW(h.PollEvent(got), host::Shutdown);
}

class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL itself is under test: name its driver, or it picks whatever display there is.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    sdl_ = host::CreateSdlHost();
    ASSERT_TRUE(sdl_->Open(320, 200)) << sdl_->Error();
    host::Event e;
    while (sdl_->PollEvent(e)) {
    }
  }
  std::vector<host::Event> Drain() {
    std::vector<host::Event> events;
    host::Event e;
    while (sdl_->PollEvent(e)) events.push_back(e);
    return events;
  }
  std::unique_ptr<host::Host> sdl_;
};

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

TEST_F(SdlHostTest, TurnsKeysIntoVirtualKeysAndTextIntoWindows1252) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD!", sizeof text.text.text);  // e-acute, euro, CJK, !
  SDL_Event cyrillic = Key(SDL_KEYDOWN, 0x0441);  // a Cyrillic layout's letter on the C key
  cyrillic.key.keysym.scancode = SDL_SCANCODE_C;
  const SDL_Event pushed[] = {
      Key(SDL_KEYDOWN, SDLK_LCTRL),
      Key(SDL_KEYDOWN, SDLK_c, KMOD_LCTRL, 1),
      Key(SDL_KEYUP, SDLK_c),
      Key(SDL_KEYDOWN, SDLK_RALT),
      Key(SDL_KEYDOWN, SDLK_F12),
      Key(SDL_KEYDOWN, SDLK_PAGEDOWN),
      Key(SDL_KEYDOWN, SDLK_KP_7, KMOD_NUM),
      Key(SDL_KEYDOWN, SDLK_KP_7),
      Key(SDL_KEYDOWN, SDLK_KP_PERIOD),
      Key(SDL_KEYDOWN, SDLK_SEMICOLON),  // no old key of its own: dropped
      cyrillic,
      text,
  };
  for (SDL_Event e : pushed) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();

  std::vector<host::Event> got = Drain();
  struct Want {
    EventType type;
    int vk;
    unsigned char ch;
    bool repeat;
  };
  // clang-format off
  const Want want[] = {
      {EventType::KeyDown, VK_CONTROL, 0, false}, {EventType::KeyDown, 'C', 0, true},
      {EventType::KeyUp, 'C', 0, false},          {EventType::KeyDown, VK_MENU, 0, false},
      {EventType::KeyDown, VK_F12, 0, false},     {EventType::KeyDown, VK_NEXT, 0, false},
      {EventType::KeyDown, VK_NUMPAD0 + 7, 0, false}, {EventType::KeyDown, VK_HOME, 0, false},
      {EventType::KeyDown, VK_DELETE, 0, false},  {EventType::KeyDown, 'C', 0, false},
      {EventType::Text, 0, 0xE9, false},          {EventType::Text, 0, 0x80, false},
      {EventType::Text, 0, '!', false},
  };
  // clang-format on
  ASSERT_EQ(got.size(), std::size(want));
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].type, want[i].type);
    EXPECT_EQ(got[i].vk, want[i].vk);
    EXPECT_EQ(got[i].ch, want[i].ch);
    EXPECT_EQ(got[i].repeat, want[i].repeat);
  }
}

TEST_F(SdlHostTest, TurnsMouseAndWindowEventsIntoPlatformInput) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_RIGHT;
  down.button.clicks = 2;  // SDL's own count is not the platform's business
  down.button.x = 5;
  down.button.y = 6;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
#if SDL_VERSION_ATLEAST(2, 26, 0)
  wheel.wheel.mouseX = 7;
  wheel.wheel.mouseY = 8;
#endif
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_Event resize = close;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.data1 = 640;
  resize.window.data2 = 480;
  for (SDL_Event e : {down, wheel, close, resize}) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();

  std::vector<host::Event> got = Drain();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].type, EventType::ButtonDown);
  EXPECT_EQ(got[0].button, 2);
  EXPECT_EQ(got[0].x, 5);
  EXPECT_EQ(got[0].y, 6);
  EXPECT_EQ(got[1].type, EventType::Wheel);
  EXPECT_EQ(got[1].wheel, -2);
#if SDL_VERSION_ATLEAST(2, 26, 0)
  EXPECT_EQ(got[1].x, 7);
  EXPECT_EQ(got[1].y, 8);
#endif
  EXPECT_EQ(got[2].type, EventType::Close);
  EXPECT_EQ(got[3].type, EventType::Resize);
  EXPECT_EQ(got[3].w, 640);
  EXPECT_EQ(got[3].h, 480);
}

TEST_F(SdlHostTest, PresentsScreensOfAnySizeAndKeepsTheClipboard) {
  // Dirty parts reaching past the screen and a screen that changed size must stay inside the
  // pixels they have.
  gfx::Surface screen(320, 200, 0xC0C0C0);
  sdl_->Present(screen, {-10, -10, 400, 300});
  sdl_->Present(screen, {300, 190, 330, 210});
  gfx::Surface bigger(500, 400, 0x000080);
  sdl_->Present(bigger, {0, 0, 1, 1});
  sdl_->Present(bigger, {});

  gfx::Surface icon(2, 2, 0xFF0000);
  icon.set(0, 0, host::kIconTransparent);
  sdl_->SetIcon(icon);
  sdl_->SetTitle("Sonafile - Untitled");
  sdl_->SetCursor(host::Cursor::Wait);
  sdl_->SetCursor(host::Cursor::UpArrow);

  sdl_->SetClipboardText("caf\xC3\xA9");
  EXPECT_EQ(sdl_->ClipboardText(), "caf\xC3\xA9");
}

}  // namespace

TEST(PixelScale, TheDisplaysDpiChoosesAWholeScaleThatLeavesRoomEnough) {
  // clang-format off
  struct Case {
    float dpi;
    int w, h;
    int scale;
  } cases[] = {
      {0, 3840, 2160, 1},      // not known
      {96, 1920, 1080, 1},     {120, 1920, 1080, 1},
      {144, 2880, 1800, 2},    // half way rounds up
      {192, 3840, 2160, 2},    {192, 1366, 768, 1},  // 2x would leave 683 x 384
      {288, 3840, 2160, 3},    {288, 2560, 1440, 2},  // 3x would leave 853 x 480
      {500, 7680, 4320, 3},    // no more than 3x
      {20000, 3840, 2160, 1},  // a display that tells nonsense
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(host::ScaleForDisplay(c.dpi, c.w, c.h), c.scale) << c.dpi << " " << c.w;
  // Host pixels to the platform's round down, also left of and above the window.
  EXPECT_EQ(host::ScaleDown(5, 2), 2);
  EXPECT_EQ(host::ScaleDown(-1, 2), -1);
  EXPECT_EQ(host::ScaleDown(-4, 3), -2);
}

// At 2x the window is twice the screen, each pixel a crisp 2 x 2 block of the window's picture,
// and the pointer and the window's size reach the platform halved.
TEST(SdlHostScale, ShowsEveryPixelAsABlockAndHalvesWhatItReports) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::unique_ptr<host::Host> sdl = host::CreateSdlHost();
  sdl->RequestScale(2);
  ASSERT_TRUE(sdl->Open(40, 30)) << sdl->Error();
  EXPECT_EQ(sdl->Scale(), 2);
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 1000 && !window; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 80);
  EXPECT_EQ(h, 60);

  // A one-pixel checkerboard: any smoothing would blur it into grey.
  gfx::Surface screen(40, 30, 0);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) screen.set(x, y, (x + y) % 2 ? 0xFFFFFF : 0x000080);
  sdl->Present(screen, screen.bounds());
  SDL_Surface* shown = SDL_GetWindowSurface(window);
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->w, 80);
  ASSERT_EQ(SDL_LockSurface(shown), 0);
  int wrong = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) {
      Uint32 p = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(shown->pixels) + y * shown->pitch + x * 4);
      Uint8 r, g, b;
      SDL_GetRGB(p, shown->format, &r, &g, &b);
      uint32_t rgb = (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
      wrong += rgb != screen.get(x / 2, y / 2);
    }
  SDL_UnlockSurface(shown);
  EXPECT_EQ(wrong, 0);

  host::Event e;
  while (sdl->PollEvent(e)) {
  }
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 11;
  motion.motion.y = 13;
  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.data1 = 101;
  resize.window.data2 = 64;
  for (SDL_Event pushed : {motion, resize}) ASSERT_EQ(SDL_PushEvent(&pushed), 1) << SDL_GetError();
  std::vector<host::Event> got;
  while (sdl->PollEvent(e)) got.push_back(e);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].x, 5);
  EXPECT_EQ(got[0].y, 6);
  EXPECT_EQ(got[1].w, 50);
  EXPECT_EQ(got[1].h, 32);
}

// A desktop may size a 2x window to an odd number of pixels: the column and row beyond the last
// whole block repeat the screen's edge instead of staying black.
TEST(SdlHostScale, AWindowOfNoMultipleOfTheScaleRepeatsTheScreensEdge) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::unique_ptr<host::Host> sdl = host::CreateSdlHost();
  sdl->RequestScale(2);
  ASSERT_TRUE(sdl->Open(40, 30)) << sdl->Error();
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 1000 && !window; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 81, 61);
  gfx::Surface screen(40, 30, 0);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) screen.set(x, y, static_cast<uint32_t>(x * 0x0600 + y * 0x08));
  sdl->Present(screen, screen.bounds());
  SDL_Surface* shown = SDL_GetWindowSurface(window);
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->w, 81);
  ASSERT_EQ(shown->h, 61);
  ASSERT_EQ(SDL_LockSurface(shown), 0);
  auto at = [&](int x, int y) {
    Uint32 p = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(shown->pixels) + y * shown->pitch + x * 4);
    Uint8 r, g, b;
    SDL_GetRGB(p, shown->format, &r, &g, &b);
    return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
  };
  int wrong = 0;
  for (int y = 0; y < 61; ++y) wrong += at(80, y) != screen.get(39, std::min(y / 2, 29));
  for (int x = 0; x < 81; ++x) wrong += at(x, 60) != screen.get(std::min(x / 2, 39), 29);
  SDL_UnlockSurface(shown);
  EXPECT_EQ(wrong, 0);
}
