// Using menus as a user does: the keyboard and the mouse on a window's menu bar and system menu,
// the messages the owner hears, accelerators, and what the screen shows.
#include "kernel/kernel_internal.h"
#include "platform_runtime.h"
#include "test_host.h"
#include "user/user_internal.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

// Plays keyboard and mouse input into a real message loop and compares the messages a test window
// receives, and sometimes the pixels, with what is expected. A test queues steps; the host runs
// one whenever the program waits for input, and a step checks the outcome of the last input and
// pushes the next. Because a menu runs its own loop, steps also run while a menu is open.
// TestWindowProc records into globals, which SetUp clears before each test. When no step is left
// the run ends with host::Shutdown, which the test's loop catches.
const res::MenuItem kItems[] = {
    {MF_POPUP, 0, "&File"},
    {0, 110, "&New"},
    {0, 120, "&Open..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, 170, "E&xit"},
    {MF_POPUP, 0, "&View"},
    {0, 210, "&Index"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_CHECKED | MF_END, 240, "&Status Bar"},
    {MF_POPUP | MF_END, 0, "&Record"},
    {0, 310, "&Add...\tCtrl+A"},
    {MF_GRAYED | MF_END, 320, "&Delete\tCtrl+D"},
};
const res::Menu kMenus[] = {{"TestMenu", kItems, sizeof kItems / sizeof kItems[0]}};
// The table covers the cases the tests need: two keys for one command, a key for a grayed item,
// and one whose command is in no menu.
const res::Accelerator kKeys[] = {
    {FVIRTKEY | FCONTROL, 'A', 310},
    {FVIRTKEY, VK_INSERT, 310},
    {FVIRTKEY | FCONTROL, 'D', 320},
    {FVIRTKEY, VK_F3, 420},  // a command that no menu item has
};
const res::AcceleratorTable kAccelerators[] = {{"TestKeys", kKeys, sizeof kKeys / sizeof kKeys[0]}};
const res::Module kModule = {kMenus, 1, kAccelerators, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

// One recorded message, with lparam split into its words. For WM_COMMAND the high word is 1 from
// an accelerator and 0 from a menu; for WM_MENUSELECT the low word has the item's flags and the
// high word the menu that holds the item.
struct Heard {
  UINT message;
  WPARAM wparam;
  WORD low, high;
  bool operator==(const Heard&) const = default;
};
// Lets a failed comparison print readable messages. The message and the low word, often flags, are
// in hex, while wparam and the high word, often ids or handles, are in decimal.
std::ostream& operator<<(std::ostream& os, const Heard& h) {
  return os << "{0x" << std::hex << h.message << ", " << std::dec << h.wparam << ", 0x" << std::hex << h.low << ", "
            << std::dec << h.high << "}";
}

// What the test window heard, and what it saw while the menu loop was idle.
std::vector<Heard> g_heard;
// Holds the keys that neither an accelerator nor the menu took, so an empty list means the key was
// swallowed on the way.
std::vector<UINT> g_keys_reaching_window;
int g_idle_count = 0;
HWND g_idle_window = 0;
bool g_f1_down_at_idle = false;

LRESULT TestWindowProc(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_COMMAND: g_heard.push_back({message, wparam, LOWORD(lparam), HIWORD(lparam)}); return 0;
    case WM_SYSCOMMAND:
      // The ones that start a menu are the window manager's way in, not the menu's doing.
      if ((wparam & 0xFFF0) == SC_KEYMENU || (wparam & 0xFFF0) == SC_MOUSEMENU) break;
      // The low four bits are masked off for the comparisons, since the system uses them itself,
      // but wparam is recorded whole. Apart from SC_CLOSE the command goes on to DefWindowProc,
      // and so do the two skipped above.
      g_heard.push_back({message, wparam, LOWORD(lparam), HIWORD(lparam)});
      if ((wparam & 0xFFF0) == SC_CLOSE) return 0;  // kept open: the test looks at it afterwards
      break;
    case WM_ENTERIDLE:
      if (wparam == MSGF_MENU) {
        ++g_idle_count;
        g_idle_window = static_cast<HWND>(lparam);
        // A negative result means the key is down. The flag is set once and stays set, so a test
        // can look at it after the key has been released.
        if (GetKeyState(VK_F1) < 0) g_f1_down_at_idle = true;
      }
      return 0;
    case WM_KEYDOWN: g_keys_reaching_window.push_back(wparam); return 0;
  }
  return DefWindowProc(w, message, wparam, lparam);
}

// Runs the steps of a test one by one, each when the program waits for input; when they are
// used up the run ends.
class Steps {
 public:
  void Add(std::function<void()> step) { steps_.push_back(std::move(step)); }
  bool Next() {
    if (steps_.empty()) return false;
    // The step is taken off the queue before it runs. If it makes the program wait for input
    // again, the next step is run and not the same one a second time.
    std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
    return true;
  }

 private:
  std::deque<std::function<void()>> steps_;
};

// Gives each test a visible window with the menu bar and accelerators from the tables, a host
// whose clock and input the test controls, and helpers that turn keys, characters and clicks into
// host events.
class MenuUse : public ::testing::Test {
 protected:
  void SetUp() override {
    // The globals outlive the fixture, so without this a test would see the messages of the one
    // before it.
    g_heard.clear();
    g_keys_reaching_window.clear();
    g_idle_count = 0;
    g_idle_window = 0;
    g_f1_down_at_idle = false;
    HINSTANCE instance = kernel::RegisterModule("MENUTEST", &kModule);
    ASSERT_TRUE(user::Initialize(&host_, 640, 480));
    host_.next_step = [this] { return steps_.Next(); };
    WNDCLASS wc{};
    wc.lpfnWndProc = TestWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    // A class brush given as a system colour is the colour's index plus one, so that 0 can still
    // mean no brush.
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    // CreateWindow below gets no menu handle, so the bar comes from this name.
    wc.lpszMenuName = "TestMenu";
    wc.lpszClassName = "MenuTestWindow";
    ASSERT_NE(RegisterClass(&wc), 0);
    window_ = CreateWindow("MenuTestWindow", "Menu test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 420, 300, 0, 0,
                           instance, nullptr);
    ASSERT_NE(window_, 0);
    bar_ = GetMenu(window_);
    ASSERT_NE(bar_, 0);
    accel_ = LoadAccelerators(instance, "TestKeys");
    ASSERT_NE(accel_, 0);
    SetActiveWindow(window_);
    // Pending work such as the first paint is finished here, because some tests read the screen
    // straight after SetUp.
    user::RunUntilIdle();
  }
  void TearDown() override { platform::ResetPlatform(); }

  // The program's side: its message loop with the accelerators, until the steps are used up.
  void Run() {
    // Accelerators are tried before the message is dispatched, and one that was taken goes no
    // further, which is why its key does not appear in g_keys_reaching_window. The shutdown
    // exception is the normal end, so a test can go on checking after Run returns.
    try {
      MSG msg;
      while (GetMessage(&msg, 0, 0, 0)) {
        if (TranslateAccelerator(window_, accel_, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    } catch (const host::Shutdown&) {
    }
  }

  // Input for the steps to queue: each event 20 ms after the last.
 public:
  // These helpers are public because the accelerator test calls them through a MenuUse reference,
  // which protected access would not allow from a derived test class. The clock moves before the
  // event is pushed, so no two events share a time.
  void Push(host::EventType type, int vk = 0) {
    host::Event e;
    e.type = type;
    e.vk = vk;
    host_.now += 20;
    host_.Push(e);
  }
  void Key(int vk) {
    Push(host::EventType::KeyDown, vk);
    Push(host::EventType::KeyUp, vk);
  }
  void Chord(int modifier, int vk) {
    Push(host::EventType::KeyDown, modifier);
    Key(vk);
    Push(host::EventType::KeyUp, modifier);
  }
  // Alt with a key that gives a character: the host reports the character as well.
  void AltChord(char c) {
    // Letters are turned into their upper-case virtual key, as 'r' into 'R', and a space into
    // VK_SPACE. Other characters are passed as they are, which fits digits but not punctuation.
    int vk = c == ' ' ? VK_SPACE : c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    Push(host::EventType::KeyDown, VK_MENU);
    Push(host::EventType::KeyDown, vk);
    Type(c);
    Push(host::EventType::KeyUp, vk);
    Push(host::EventType::KeyUp, VK_MENU);
  }
  // Sends the character alone, without a key going down or up. The cast keeps characters above 127
  // from becoming negative.
  void Type(char c) {
    host::Event e;
    e.type = host::EventType::Text;
    e.ch = static_cast<unsigned char>(c);
    host_.now += 20;
    host_.Push(e);
  }
  void Mouse(host::EventType type, POINT p) {
    host::Event e;
    e.type = type;
    e.x = p.x;
    e.y = p.y;
    e.button = 1;
    host_.now += 20;
    host_.Push(e);
  }
  void Click(POINT p) {
    host_.now += 1000;  // never a double-click with the last one
    Mouse(host::EventType::MouseMove, p);
    Mouse(host::EventType::ButtonDown, p);
    Mouse(host::EventType::ButtonUp, p);
  }
  // For a rectangle from 40 to 80 the centre is 60. The halves are rounded to whole pixels, which
  // still lie inside any rectangle that is not empty.
  static POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  // The text is given without its ampersand, and the null popup name asks for the bar itself. If
  // the item is not found the test fails but goes on with the point 0, 0.
  POINT BarItem(const char* text) {
    RECT r{};
    EXPECT_TRUE(user::MenuItemScreenRect(window_, nullptr, text, &r)) << text;
    return Centre(r);
  }
  // Works only while a popup is showing, so it belongs in a step after the one that opened the
  // popup.
  POINT OpenItem(const char* text) {
    RECT r{};
    EXPECT_TRUE(user::OpenMenuItemScreenRect(text, &r)) << text;
    return Centre(r);
  }

  // Positions on the bar are 0 for File, 1 for View and 2 for Record.
  HMENU Popup(int i) const { return GetSubMenu(bar_, i); }

  TestHost host_;
  Steps steps_;
  HWND window_ = 0;
  HMENU bar_ = 0;
  HACCEL accel_ = 0;
};

// The flags word of the last WM_MENUSELECT, sent with no item and no menu when the menu is left.
constexpr WORD kClosed = 0xFFFF;

TEST_F(MenuUse, AcceleratorsSendCommandsOnlyForEnabledItemsAndExactModifiers) {
  // WM_INITMENU comes before the command, which gives the owner a chance to update its items
  // first. The final 1 marks the command as coming from an accelerator.
  const std::vector<Heard> add = {{WM_INITMENU, bar_, 0, 0}, {WM_COMMAND, 310, 0, 1}};
  // clang-format off
  struct Case {
    const char* what;
    std::function<void(MenuUse&)> keys;
    std::vector<Heard> heard;
    std::vector<UINT> keys_reaching_window;
  } cases[] = {
      {"Ctrl+A: the enabled Add", [](MenuUse& t) { t.Chord(VK_CONTROL, 'A'); }, add, {VK_CONTROL}},
      {"Insert, a second key for Add", [](MenuUse& t) { t.Key(VK_INSERT); }, add, {}},
      {"Ctrl+D: Delete is grayed, nothing at all", [](MenuUse& t) { t.Chord(VK_CONTROL, 'D'); }, {}, {VK_CONTROL}},
      {"Ctrl+Shift+A: the modifiers must match exactly",
       [](MenuUse& t) {
         t.Push(host::EventType::KeyDown, VK_SHIFT);
         t.Chord(VK_CONTROL, 'A');
         t.Push(host::EventType::KeyUp, VK_SHIFT);
       },
       {}, {VK_SHIFT, VK_CONTROL, 'A'}},
      {"A alone is just a key", [](MenuUse& t) { t.Key('A'); }, {}, {'A'}},
      {"F3: a command without a menu item is sent", [](MenuUse& t) { t.Key(VK_F3); },
       {{WM_INITMENU, bar_, 0, 0}, {WM_COMMAND, 420, 0, 1}}, {}},
  };
  // clang-format on
  // Each case's keys go in when the program waits, and are checked when it waits again.
  for (size_t i = 0; i <= std::size(cases); ++i)
    steps_.Add([&, i] {
      // There is one step more than there are cases: step 0 only sends keys, step i checks case i
      // - 1 and then sends case i, and the last one only checks. The index is captured by value
      // because the steps run after the loop has ended.
      if (i > 0) {
        const Case& done = cases[i - 1];
        EXPECT_EQ(g_heard, done.heard) << done.what;
        EXPECT_EQ(g_keys_reaching_window, done.keys_reaching_window) << done.what;
      }
      g_heard.clear();
      g_keys_reaching_window.clear();
      if (i < std::size(cases)) cases[i].keys(*this);
    });
  Run();
}

// Add itself stays enabled here; only the popup that holds it is gray. The A is still swallowed,
// as only Ctrl reaches the window.
TEST_F(MenuUse, AnAcceleratorInAGrayedPopupSendsNothing) {
  EnableMenuItem(bar_, 2, MF_BYPOSITION | MF_GRAYED);
  steps_.Add([&] { Chord(VK_CONTROL, 'A'); });
  Run();
  EXPECT_TRUE(g_heard.empty());
  EXPECT_EQ(g_keys_reaching_window, std::vector<UINT>{VK_CONTROL});
}

TEST_F(MenuUse, AGrayedPopupIsDrawnGrayAfterDrawMenuBarAndDoesNotOpen) {
  RECT record{};
  ASSERT_TRUE(user::MenuItemScreenRect(window_, nullptr, "Record", &record));
  // Counts the pixels of one exact colour in Record's place on the bar; the right and bottom edges
  // are outside.
  auto count = [&](uint32_t colour) {
    int n = 0;
    for (int y = record.top; y < record.bottom; ++y)
      for (int x = record.left; x < record.right; ++x) n += user::Screen().get(x, y) == colour;
    return n;
  };
  uint32_t gray = gfx::PixelFromColorref(GetSysColor(COLOR_GRAYTEXT));
  uint32_t black = gfx::PixelFromColorref(GetSysColor(COLOR_MENUTEXT));
  EXPECT_EQ(count(gray), 0);
  int text = count(black);
  EXPECT_GT(text, 10);

  EnableMenuItem(bar_, 2, MF_BYPOSITION | MF_GRAYED);
  EXPECT_EQ(count(gray), 0) << "nothing shows before DrawMenuBar";
  DrawMenuBar(window_);
  // The same letters are drawn in another colour, so as many pixels must be gray now as were black
  // before.
  EXPECT_EQ(count(gray), text);
  EXPECT_EQ(count(black), 0);

  HMENU popup = Popup(2);
  steps_.Add([&] { AltChord('r'); });
  steps_.Add([&] {
    // The menu counts as open although no popup shows, because the bar itself is in use with
    // Record selected.
    EXPECT_TRUE(user::MenuIsOpen());
    Click(Centre(record));  // neither a click opens it
  });
  steps_.Add([&] {
    RECT r;
    EXPECT_FALSE(user::MenuItemScreenRect(window_, "Record", "Add...", &r));
    Key(VK_ESCAPE);
  });
  Run();
  EXPECT_FALSE(user::MenuIsOpen());
  ASSERT_GE(g_heard.size(), 2u);
  // The first message is WM_INITMENU; the second selects the title and carries its gray flag. The
  // owner hears of the selection even though the popup is never announced.
  EXPECT_EQ(g_heard[1], (Heard{WM_MENUSELECT, popup, MF_POPUP | MF_GRAYED, bar_}));
  for (const Heard& h : g_heard) EXPECT_NE(h.message, static_cast<UINT>(WM_INITMENUPOPUP));
}

TEST_F(MenuUse, TheBarTakesItsRowsFromTheClientArea) {
  auto client_height = [&] {
    RECT r;
    GetClientRect(window_, &r);
    return r.bottom;
  };
  int with_bar = client_height();
  // Taking the bar off the window does not destroy it, so the same handle can be put back below.
  ASSERT_TRUE(SetMenu(window_, 0));
  EXPECT_EQ(client_height(), with_bar + GetSystemMetrics(SM_CYMENU));
  ASSERT_TRUE(SetMenu(window_, bar_));
  EXPECT_EQ(client_height(), with_bar);

  // Too narrow for its three items, the bar wraps into more rows.
  RECT file{}, record{};
  ASSERT_TRUE(MoveWindow(window_, 40, 30, 130, 300, TRUE));
  user::RunUntilIdle();
  ASSERT_TRUE(user::MenuItemScreenRect(window_, nullptr, "File", &file));
  ASSERT_TRUE(user::MenuItemScreenRect(window_, nullptr, "Record", &record));
  EXPECT_GT(record.top, file.top);
  POINT origin{0, 0};
  ClientToScreen(window_, &origin);
  // The bottom edge lies outside the rectangle, so the line is drawn on that row and the client
  // area starts one further down: with a bottom of 70 the line is on 70 and the client on 71.
  EXPECT_EQ(origin.y, record.bottom + 1) << "the client area starts under the last row and its line";
}

TEST_F(MenuUse, TheKeyboardWalksTheBarAndPopupsWithItsMessages) {
  bool open_while_idle = false;
  steps_.Add([&] { Key(VK_MENU); });  // Alt alone selects File, nothing opens
  steps_.Add([&] {
    // The result is kept in a variable and checked after the run. The idle message must have come
    // before this step, with the window as its owner.
    open_while_idle = user::MenuIsOpen() && g_idle_count > 0 && g_idle_window == window_;
    Key(VK_RIGHT);   // View
    Key(VK_DOWN);    // opens View on Index
    Key(VK_DOWN);    // over the separator to Status Bar
    Key(VK_UP);      // back to Index
    Key(VK_LEFT);    // File opens at once, on New
    Key(VK_ESCAPE);  // File closes, its title stays selected
  });
  steps_.Add([&] {
    EXPECT_TRUE(user::MenuIsOpen());
    Key(VK_ESCAPE);  // the bar is left
  });
  Run();
  EXPECT_TRUE(open_while_idle);
  EXPECT_FALSE(user::MenuIsOpen());
  // In the rows below a title is named by its popup's handle and an item by its command.
  // WM_INITMENUPOPUP has the popup's position on the bar in its low word, so View gives 1. The
  // move from 210 to 240 shows that the keyboard passes the separator without a message.
  HMENU file = Popup(0), view = Popup(1);
  // clang-format off
  std::vector<Heard> expected = {
      {WM_INITMENU, bar_, 0, 0},
      {WM_MENUSELECT, file, MF_POPUP, bar_},
      {WM_MENUSELECT, view, MF_POPUP, bar_},
      {WM_INITMENUPOPUP, view, 1, 0},
      {WM_MENUSELECT, 210, 0, view},
      {WM_MENUSELECT, 240, MF_CHECKED, view},
      {WM_MENUSELECT, 210, 0, view},
      {WM_MENUSELECT, file, MF_POPUP, bar_},
      {WM_INITMENUPOPUP, file, 0, 0},
      {WM_MENUSELECT, 110, 0, file},
      {WM_MENUSELECT, file, MF_POPUP, bar_},
      {WM_MENUSELECT, 0, kClosed, 0},
  };
  // clang-format on
  EXPECT_EQ(g_heard, expected);
}

TEST_F(MenuUse, F10AndAltEachEnterTheBarAndLeaveItAgain) {
  for (int vk : {VK_F10, VK_MENU}) {
    steps_.Add([&, vk] { Key(vk); });
    steps_.Add([&, vk] {
      EXPECT_TRUE(user::MenuIsOpen()) << vk;
      Key(vk);
    });
    // This needs a step of its own, since the check is only meaningful once the key that left the
    // bar has been handled in full, its release included.
    steps_.Add([&, vk] { EXPECT_FALSE(user::MenuIsOpen()) << "the key that left the bar opened it again: " << vk; });
  }
  Run();
  int closings = 0;
  for (const Heard& h : g_heard) closings += h == Heard{WM_MENUSELECT, 0, kClosed, 0};
  EXPECT_EQ(closings, 2);
}

TEST_F(MenuUse, GrayedItemsAreHighlightedButNotChosenAndAMnemonicChooses) {
  HMENU record = Popup(2);
  steps_.Add([&] {
    AltChord('r');   // Record opens on Add
    Key(VK_DOWN);    // Delete, grayed
    Key(VK_RETURN);  // does nothing
  });
  steps_.Add([&] {
    EXPECT_TRUE(user::MenuIsOpen());
    Type('a');  // Add's mnemonic chooses it
  });
  Run();
  // The mnemonic first moves the highlight from Delete back to Add, so 310 is selected a second
  // time before the menu closes. The Return on Delete leaves no trace in the list.
  std::vector<Heard> expected = {
      {WM_INITMENU, bar_, 0, 0},
      {WM_MENUSELECT, record, MF_POPUP, bar_},
      {WM_INITMENUPOPUP, record, 2, 0},
      {WM_MENUSELECT, 310, 0, record},
      {WM_MENUSELECT, 320, MF_GRAYED, record},
      {WM_MENUSELECT, 310, 0, record},
      {WM_MENUSELECT, 0, kClosed, 0},
      {WM_COMMAND, 310, 0, 0},  // after the menu has closed
  };
  EXPECT_EQ(g_heard, expected);
}

TEST_F(MenuUse, F1IsDownWhileTheMenuIdles) {
  steps_.Add([&] { AltChord('f'); });
  // The key is pressed in one step and released in the next, so the menu has to go idle in between
  // with F1 held down.
  steps_.Add([&] { Push(host::EventType::KeyDown, VK_F1); });
  steps_.Add([&] {
    Push(host::EventType::KeyUp, VK_F1);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
  });
  Run();
  EXPECT_TRUE(g_f1_down_at_idle);
  EXPECT_FALSE(user::MenuIsOpen());
}

TEST_F(MenuUse, TheMouseOpensAPopupAndChoosesAnItem) {
  HMENU file = Popup(0);
  steps_.Add([&] { Click(BarItem("File")); });
  steps_.Add([&] {
    EXPECT_TRUE(user::MenuIsOpen());
    POINT exit = OpenItem("Exit"), open = OpenItem("Open...");
    Mouse(host::EventType::MouseMove, exit);
    // Open and Exit have the separator between them, so the middle of their centres falls on it.
    Mouse(host::EventType::MouseMove, {exit.x, (exit.y + open.y) / 2});  // the separator between
    Click(open);
  });
  Run();
  EXPECT_FALSE(user::MenuIsOpen());
  // Unlike the keyboard, the mouse opens the popup without selecting its first item, and it does
  // report the separator, with 0 as its id.
  std::vector<Heard> expected = {
      {WM_INITMENU, bar_, 0, 0},
      {WM_MENUSELECT, file, MF_POPUP | MF_MOUSESELECT, bar_},
      {WM_INITMENUPOPUP, file, 0, 0},
      {WM_MENUSELECT, 170, MF_MOUSESELECT, file},
      {WM_MENUSELECT, 0, MF_SEPARATOR | MF_MOUSESELECT, file},
      {WM_MENUSELECT, 120, MF_MOUSESELECT, file},
      {WM_MENUSELECT, 0, kClosed, 0},
      {WM_COMMAND, 120, 0, 0},
  };
  EXPECT_EQ(g_heard, expected);
}

TEST_F(MenuUse, DraggingFromTheBarToAnItemChoosesItAndAClickElsewhereChoosesNothing) {
  steps_.Add([&] {
    POINT file = BarItem("File");
    Mouse(host::EventType::MouseMove, file);
    // The button is left down at the end of this step, so the popup opens during a press and the
    // release in the next step makes the choice.
    Mouse(host::EventType::ButtonDown, file);
  });
  steps_.Add([&] {
    POINT exit = OpenItem("Exit");
    Mouse(host::EventType::MouseMove, {exit.x, exit.y - 20});
    Mouse(host::EventType::MouseMove, exit);
    Mouse(host::EventType::ButtonUp, exit);
  });
  steps_.Add([&] {
    EXPECT_FALSE(user::MenuIsOpen());
    // A failed ASSERT leaves only this step and not the test, so the run would go on with the
    // steps after it.
    ASSERT_FALSE(g_heard.empty());
    EXPECT_EQ(g_heard.back(), (Heard{WM_COMMAND, 170, 0, 0}));
    g_heard.clear();
    Click(BarItem("View"));
  });
  steps_.Add([&] {
    EXPECT_TRUE(user::MenuIsOpen());
    // The window covers 40 to 460 across and 30 to 330 down, so this point is outside it as well
    // as outside the menu.
    Click({600, 450});  // nowhere near the menu
  });
  Run();
  EXPECT_FALSE(user::MenuIsOpen());
  ASSERT_FALSE(g_heard.empty());
  EXPECT_EQ(g_heard.back(), (Heard{WM_MENUSELECT, 0, kClosed, 0}));
  for (const Heard& h : g_heard) EXPECT_NE(h.message, static_cast<UINT>(WM_COMMAND));
}

// The same drag off the menu, handed over in one burst: the button is up by the time the menu
// opens, yet the press opened it, so the release off it closes it all the same.
TEST_F(MenuUse, ADragOffTheMenuHandedOverInOneBurstClosesIt) {
  steps_.Add([&] {
    POINT file = BarItem("File");
    Mouse(host::EventType::MouseMove, file);
    Mouse(host::EventType::ButtonDown, file);
    // The pointer first goes down from File's title and then away, so the release happens far from
    // both the bar and the popup.
    Mouse(host::EventType::MouseMove, {file.x, file.y + 150});
    Mouse(host::EventType::MouseMove, {600, 450});
    Mouse(host::EventType::ButtonUp, {600, 450});
  });
  steps_.Add([&] { EXPECT_FALSE(user::MenuIsOpen()) << "the menu waits for another click"; });
  Run();
  EXPECT_FALSE(user::MenuIsOpen());
  ASSERT_FALSE(g_heard.empty());
  EXPECT_EQ(g_heard.back(), (Heard{WM_MENUSELECT, 0, kClosed, 0}));
  for (const Heard& h : g_heard) EXPECT_NE(h.message, static_cast<UINT>(WM_COMMAND));
}

TEST_F(MenuUse, TheBarIsDrawnAndTheScreenComesBackWhenThePopupCloses) {
  gfx::Surface before;
  RECT file{}, bar_item{};
  steps_.Add([&] {
    // This is a copy, not a reference: the screen goes on changing and the saved picture is
    // compared with it later.
    before = user::Screen();
    ASSERT_TRUE(user::MenuItemScreenRect(window_, nullptr, "File", &bar_item));
    Click(Centre(bar_item));
  });
  steps_.Add([&] {
    // Despite its name, this rectangle is that of New, the first item of the popup, while bar_item
    // is the title File. Both are filled in by steps and used by later ones.
    ASSERT_TRUE(user::OpenMenuItemScreenRect("New", &file));
    const gfx::Surface& s = user::Screen();
    uint32_t highlight = gfx::PixelFromColorref(GetSysColor(COLOR_HIGHLIGHT));
    uint32_t menu = gfx::PixelFromColorref(GetSysColor(COLOR_MENU));
    // The selected bar item is in the highlight colour, the open popup's items on white.
    EXPECT_EQ(s.get(bar_item.left + 1, bar_item.top + 1), highlight);
    EXPECT_EQ(s.get(file.left + 2, file.top + 1), menu);
    // Its frame runs over what was the window's white client area.
    uint32_t frame = gfx::PixelFromColorref(GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(s.get(file.left - 1, file.top + 2), frame);
    // Checking the old picture as well shows that the frame was drawn by the popup and was not
    // there already.
    EXPECT_NE(before.get(file.left - 1, file.top + 2), frame);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
  });
  steps_.Add([&] {
    EXPECT_FALSE(user::MenuIsOpen());
    const gfx::Surface& s = user::Screen();
    int differing = 0;
    // The whole screen is compared and not just the popup's area, so a title left highlighted
    // would show up too.
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) differing += s.get(x, y) != before.get(x, y);
    EXPECT_EQ(differing, 0);
  });
  Run();

  // The bar itself: white with black text, the line under it black.
  const gfx::Surface& s = user::Screen();
  uint32_t white = gfx::PixelFromColorref(GetSysColor(COLOR_MENU));
  int text_pixels = 0;
  for (int y = bar_item.top; y < bar_item.bottom; ++y)
    for (int x = bar_item.left; x < bar_item.right; ++x) text_pixels += s.get(x, y) != white;
  // The bound is low on purpose of the check: it asks that text is there, not how the font draws
  // it.
  EXPECT_GT(text_pixels, 10);
  EXPECT_EQ(s.get(bar_item.left + 1, bar_item.top + 1), white);
  EXPECT_EQ(s.get(bar_item.left + 1, bar_item.bottom), gfx::PixelFromColorref(GetSysColor(COLOR_WINDOWFRAME)));
}

TEST_F(MenuUse, TheSystemMenuOpensFromTheKeyboardAndItsItemsFollowTheWindowsState) {
  HMENU system = GetSystemMenu(window_, FALSE);
  ASSERT_NE(system, 0);
  steps_.Add([&] { AltChord(' '); });
  steps_.Add([&] {
    EXPECT_TRUE(user::MenuIsOpen());
    // A restored, sizable window: Restore is gray, the others are not.
    EXPECT_EQ(GetMenuState(system, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    for (UINT sc : {SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE})
      EXPECT_EQ(GetMenuState(system, sc, MF_BYCOMMAND) & MF_GRAYED, 0u) << std::hex << sc;
    Type('c');
  });
  Run();
  ASSERT_GE(g_heard.size(), 3u);
  EXPECT_EQ(g_heard[0], (Heard{WM_INITMENU, system, 0, 0}));
  // The system menu has no bar above it, so its own handle stands both for the popup and for the
  // menu that holds it.
  EXPECT_EQ(g_heard[1], (Heard{WM_MENUSELECT, system, MF_POPUP | MF_SYSMENU, system}));
  // The 1 in the high word tells the owner that this popup is the system menu.
  EXPECT_EQ(g_heard[2], (Heard{WM_INITMENUPOPUP, system, 0, 1}));
  EXPECT_EQ(g_heard[3], (Heard{WM_MENUSELECT, SC_RESTORE, MF_GRAYED | MF_SYSMENU, system}));
  // A system menu item arrives as WM_SYSCOMMAND and not as WM_COMMAND. The window procedure stops
  // SC_CLOSE there, so the window still exists.
  EXPECT_EQ(g_heard.back(), (Heard{WM_SYSCOMMAND, SC_CLOSE, 0, 0}));
}

TEST_F(MenuUse, MovingLeftFromTheFirstBarItemReachesTheSystemMenu) {
  HMENU system = GetSystemMenu(window_, FALSE);
  steps_.Add([&] {
    AltChord('f');
    Key(VK_LEFT);
  });
  steps_.Add([&] {
    RECT r;
    // Close is an item of the system menu alone, so finding it open shows where the Left key led.
    EXPECT_TRUE(user::OpenMenuItemScreenRect("Close", &r));
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
  });
  Run();
  bool reached = false;
  for (const Heard& h : g_heard) reached |= h == Heard{WM_INITMENUPOPUP, system, 0, 1};
  EXPECT_TRUE(reached);
  EXPECT_EQ(g_heard.back(), (Heard{WM_MENUSELECT, 0, kClosed, 0}));
}

TEST_F(MenuUse, ADoubleClickOnTheSystemMenuBoxCloses) {
  RECT box{};
  ASSERT_TRUE(user::SystemMenuBoxScreenRect(window_, &box));
  steps_.Add([&] {
    POINT p = Centre(box);
    // Click is not used because it moves the clock on by a second each time. Here the two presses
    // are 40 ms apart, close enough for a double-click.
    Mouse(host::EventType::MouseMove, p);
    Mouse(host::EventType::ButtonDown, p);
    Mouse(host::EventType::ButtonUp, p);
    Mouse(host::EventType::ButtonDown, p);
    Mouse(host::EventType::ButtonUp, p);
  });
  Run();
  EXPECT_FALSE(user::MenuIsOpen());
  ASSERT_FALSE(g_heard.empty());
  EXPECT_EQ(g_heard.back(), (Heard{WM_SYSCOMMAND, SC_CLOSE, 0, 0}));
}

TEST_F(MenuUse, TrackPopupMenuRunsAPopupOfItsOwn) {
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 901, "&First");
  AppendMenu(popup, MF_STRING | MF_GRAYED, 902, "&Second");
  AppendMenu(popup, MF_STRING, 903, "&Third");
  // The message is only posted, so the popup opens from inside the loop below, where the steps can
  // reach it.
  PostMessage(window_, WM_USER, 0, 0);
  steps_.Add([&] {
    EXPECT_TRUE(user::MenuIsOpen());
    // Nothing is selected at first, so three presses are needed: First, then Second, which is
    // highlighted although gray, then Third.
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
  });
  // The window's procedure is the test's, so the popup is tracked from the loop itself.
  try {
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
      if (msg.message == WM_USER) {
        // The call runs the menu's own loop and returns once the menu has closed, so the step
        // above runs inside it.
        EXPECT_TRUE(TrackPopupMenu(popup, TPM_LEFTALIGN, 100, 120, 0, window_, nullptr));
        continue;
      }
      DispatchMessage(&msg);
    }
  } catch (const host::Shutdown&) {
  }
  ASSERT_FALSE(g_heard.empty());
  EXPECT_EQ(g_heard.back(), (Heard{WM_COMMAND, 903, 0, 0}));
  // No window or other menu holds this popup, so the test has to destroy it itself.
  DestroyMenu(popup);
}

}  // namespace
