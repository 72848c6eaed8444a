// The platform's standard window scroll bars: ranges that show and hide them, positions, their
// look, and what a press on their arrows, page areas and thumb sends.
#include "list_fixture.h"

#include "user/user_internal.h"

#include <utility>
#include <vector>

namespace list_testing {
namespace {

using user::ScrollBarPart;

struct Scroll {
  UINT message;
  int code;
  int pos;
};

std::vector<Scroll>* log_;
std::vector<POINT>* sizes_;
constexpr int kLineStep = 1;
constexpr int kPageStep = 10;

// A window that scrolls as programs usually do: it moves its own thumb by the amount asked.
LRESULT BarWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_SIZE && sizes_) sizes_->push_back(POINT{LOWORD(lp), HIWORD(lp)});
  if (m != WM_VSCROLL && m != WM_HSCROLL) return DefWindowProc(w, m, wp, lp);
  const int bar = m == WM_VSCROLL ? SB_VERT : SB_HORZ;
  const int pos = static_cast<short>(LOWORD(lp));
  if (log_) log_->push_back({m, wp, pos});
  int now = GetScrollPos(w, bar);
  switch (wp) {
    case SB_LINEUP: now -= kLineStep; break;
    case SB_LINEDOWN: now += kLineStep; break;
    case SB_PAGEUP: now -= kPageStep; break;
    case SB_PAGEDOWN: now += kPageStep; break;
    case SB_THUMBPOSITION: now = pos; break;
    default: return 0;
  }
  SetScrollPos(w, bar, now, TRUE);
  return 0;
}

class ScrollBarTest : public ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    log_ = &log;
    sizes_ = &sizes;
    WNDCLASS wc{};
    wc.lpfnWndProc = BarWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "BarTest";
    ASSERT_TRUE(RegisterClass(&wc));
    window = CreateWindow("BarTest", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, 0, 0, instance, nullptr);
    ASSERT_TRUE(window);
    SetScrollRange(window, SB_VERT, 0, 100, TRUE);
    Idle();
    log.clear();
    sizes.clear();
  }
  void TearDown() override {
    log_ = nullptr;
    sizes_ = nullptr;
    ListFixture::TearDown();
  }
  RECT Part(ScrollBarPart part, int bar = SB_VERT) {
    RECT r{};
    EXPECT_TRUE(user::ScrollBarPartScreenRect(window, bar, part, &r));
    return r;
  }
  static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  // Presses at `at`, goes through `moves` 100 ms apart, and lets go `hold` ms after the last.
  void Hold(POINT at, uint32_t hold, const std::vector<POINT>& moves = {}) {
    TimedInput input(host);
    input.At(0, MouseEvent(host::EventType::MouseMove, at.x, at.y));
    input.At(10, MouseEvent(host::EventType::ButtonDown, at.x, at.y));
    POINT last = at;
    for (POINT p : moves) {
      input.At(100, MouseEvent(host::EventType::MouseMove, p.x, p.y));
      last = p;
    }
    input.At(hold, MouseEvent(host::EventType::ButtonUp, last.x, last.y));
    RunTimed(input);
    EXPECT_TRUE(input.Done());
  }
  int Count(int code) const {
    int n = 0;
    for (const Scroll& s : log) n += s.code == code;
    return n;
  }
  std::vector<Scroll> log;
  std::vector<POINT> sizes;
  HWND window = 0;
};

TEST_F(ScrollBarTest, AnEmptyRangeHidesTheBarAndAnyOtherShowsIt) {
  const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  RECT c;
  GetClientRect(window, &c);
  EXPECT_EQ(c.right, 300 - cx);
  EXPECT_TRUE(GetWindowLong(window, GWL_STYLE) & WS_VSCROLL);

  SetScrollRange(window, SB_HORZ, 0, 5, TRUE);
  GetClientRect(window, &c);
  EXPECT_EQ(c.bottom, 200 - cy);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back().x, 300 - cx);
  EXPECT_EQ(sizes.back().y, 200 - cy) << "the window hears of its smaller client area";

  SetScrollRange(window, SB_VERT, 0, 0, TRUE);
  GetClientRect(window, &c);
  EXPECT_EQ(c.right, 300);
  EXPECT_FALSE(GetWindowLong(window, GWL_STYLE) & WS_VSCROLL);
  RECT r;
  EXPECT_FALSE(user::ScrollBarPartScreenRect(window, SB_VERT, ScrollBarPart::None, &r));
  int lo = -1, hi = -1;
  GetScrollRange(window, SB_VERT, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);

  ShowScrollBar(window, SB_BOTH, FALSE);
  GetClientRect(window, &c);
  EXPECT_EQ(c.bottom, 200);
  ShowScrollBar(window, SB_VERT, TRUE);
  GetClientRect(window, &c);
  EXPECT_EQ(c.right, 300 - cx);
}

TEST_F(ScrollBarTest, PositionsAreClampedToTheRange) {
  EXPECT_EQ(SetScrollPos(window, SB_VERT, 40, TRUE), 0);
  EXPECT_EQ(SetScrollPos(window, SB_VERT, 500, TRUE), 40) << "the previous position comes back";
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 100);
  SetScrollPos(window, SB_VERT, -3, FALSE);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 0);
  SetScrollPos(window, SB_VERT, 80, FALSE);
  SetScrollRange(window, SB_VERT, 10, 50, TRUE);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 50) << "a narrower range takes the thumb with it";

  HWND made = CreateWindow("BarTest", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 100, 100, 0, 0, instance, nullptr);
  int lo = -1, hi = -1;
  GetScrollRange(made, SB_VERT, &lo, &hi);
  EXPECT_EQ(hi, 100) << "a bar a window is created with has the range 0 to 100";
  GetScrollRange(made, SB_HORZ, &lo, &hi);
  EXPECT_EQ(hi, 0);
  EXPECT_EQ(GetScrollPos(0, SB_VERT), 0) << "no window, no bar";
}

TEST_F(ScrollBarTest, TheBarHasRaisedArrowsAndThumbOnAGreyTrack) {
  const RECT up = Part(ScrollBarPart::LineUp), down = Part(ScrollBarPart::LineDown);
  const RECT thumb = Part(ScrollBarPart::Thumb), page = Part(ScrollBarPart::PageDown);
  const uint32_t frame = SysPixel(COLOR_WINDOWFRAME), light = SysPixel(COLOR_BTNHIGHLIGHT);
  const uint32_t shadow = SysPixel(COLOR_BTNSHADOW), arrow = SysPixel(COLOR_BTNTEXT);

  EXPECT_EQ(thumb.top, up.bottom) << "at position 0 the thumb sits under the up arrow";
  EXPECT_EQ(page.bottom, down.top);
  const POINT track = Centre(page);
  EXPECT_EQ(Pixel(track.x, track.y), SysPixel(COLOR_SCROLLBAR));
  for (const RECT& box : {up, down, thumb}) {
    EXPECT_EQ(Pixel(box.left, box.top), frame);
    EXPECT_EQ(Pixel(box.right - 1, box.bottom - 1), frame);
    EXPECT_EQ(Pixel(box.left + 1, box.top + 1), light);
    EXPECT_EQ(Pixel(box.right - 2, box.bottom - 2), shadow);
  }
  // A solid triangle in each arrow: its tip row is narrower than its base row.
  auto width_of_row = [&](const RECT& box, int y) {
    int n = 0;
    for (int x = box.left + 2; x < box.right - 2; x++) n += Pixel(x, y) == arrow;
    return n;
  };
  int first = -1, last = -1;
  for (int y = up.top + 2; y < up.bottom - 2; y++)
    if (width_of_row(up, y) > 0) {
      if (first < 0) first = y;
      last = y;
    }
  ASSERT_GE(first, 0);
  EXPECT_LT(width_of_row(up, first), width_of_row(up, last)) << "the up arrow points up";
  first = last = -1;
  for (int y = down.top + 2; y < down.bottom - 2; y++)
    if (width_of_row(down, y) > 0) {
      if (first < 0) first = y;
      last = y;
    }
  ASSERT_GE(first, 0);
  EXPECT_GT(width_of_row(down, first), width_of_row(down, last)) << "the down arrow points down";

  SetScrollPos(window, SB_VERT, 100, TRUE);
  EXPECT_EQ(Part(ScrollBarPart::Thumb).bottom, down.top) << "at the end of the range, over the down arrow";
}

TEST_F(ScrollBarTest, AClickOnAnArrowOrAPageAreaSendsOneStepAndTheEnd) {
  struct Case {
    ScrollBarPart part;
    int pos_before;
    int code;
  } cases[] = {
      {ScrollBarPart::LineDown, 0, SB_LINEDOWN},
      {ScrollBarPart::LineUp, 50, SB_LINEUP},
      {ScrollBarPart::PageDown, 0, SB_PAGEDOWN},
      {ScrollBarPart::PageUp, 50, SB_PAGEUP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SetScrollPos(window, SB_VERT, c.pos_before, TRUE);
    log.clear();
    Hold(Centre(Part(c.part)), 30);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].message, static_cast<UINT>(WM_VSCROLL));
    EXPECT_EQ(log[0].code, c.code);
    EXPECT_EQ(log[1].code, SB_ENDSCROLL);
  }
  EXPECT_EQ(GetCapture(), 0) << "the bar lets the mouse go";
}

TEST_F(ScrollBarTest, HoldingAnArrowRepeatsUntilReleasedAndPausesOffIt) {
  Hold(Centre(Part(ScrollBarPart::LineDown)), 1000);
  const int held = Count(SB_LINEDOWN);
  EXPECT_GT(held, 5);
  EXPECT_EQ(log.back().code, SB_ENDSCROLL);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), held);

  // Away from the arrow the repeats stop; back on it, they go on.
  log.clear();
  const POINT on = Centre(Part(ScrollBarPart::LineUp));
  const POINT off{on.x - 100, on.y};
  Hold(on, 0, {off, off, off, off, off, off, off, off, off, off});
  const int away = Count(SB_LINEUP);
  EXPECT_LE(away, 3) << "no repeats while the cursor is off the arrow";
  log.clear();
  Hold(on, 0, {off, on, on, on, on, on, on, on, on, on});
  EXPECT_GT(Count(SB_LINEUP), away + 3);
}

TEST_F(ScrollBarTest, HoldingAPageAreaRepeatsUntilTheThumbReachesTheCursor) {
  const RECT page = Part(ScrollBarPart::PageDown);
  const POINT at{(page.left + page.right) / 2, page.top + (page.bottom - page.top) / 2};
  Hold(at, 3000);
  const int pos = GetScrollPos(window, SB_VERT);
  EXPECT_GT(Count(SB_PAGEDOWN), 1);
  EXPECT_LT(pos, 100) << "the thumb stopped under the cursor instead of running to the end";
  // The last page may carry the thumb past the cursor by at most one step of its travel.
  const RECT thumb = Part(ScrollBarPart::Thumb);
  const RECT bar = Part(ScrollBarPart::None);
  const int step = (bar.bottom - bar.top) / 10 + 1;
  EXPECT_GT(thumb.bottom, at.y);
  EXPECT_LE(thumb.top, at.y + step);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEndsWithItsPosition) {
  const RECT thumb = Part(ScrollBarPart::Thumb);
  const RECT bar = Part(ScrollBarPart::None);
  const POINT grab = Centre(thumb);
  const int arrow = Part(ScrollBarPart::LineUp).bottom - bar.top;
  const int travel = (bar.bottom - bar.top) - 2 * arrow - (thumb.bottom - thumb.top);
  ASSERT_GT(travel, 20);
  const int dy = travel / 2;
  Hold(grab, 50, {{grab.x, grab.y + dy / 2}, {grab.x, grab.y + dy}});

  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(Count(SB_THUMBTRACK), 2);
  EXPECT_LT(log[0].pos, log[1].pos);
  const Scroll& final_pos = log[log.size() - 2];
  EXPECT_EQ(final_pos.code, SB_THUMBPOSITION);
  EXPECT_NEAR(final_pos.pos, 50, 2);
  EXPECT_EQ(log.back().code, SB_ENDSCROLL);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), final_pos.pos);

  // Pulled far off the bar, the thumb goes back to where it was.
  log.clear();
  const POINT grab2 = Centre(Part(ScrollBarPart::Thumb));
  Hold(grab2, 50, {{grab2.x, grab2.y + 30}, {grab2.x - 200, grab2.y + 30}});
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2].code, SB_THUMBPOSITION);
  EXPECT_EQ(log[log.size() - 2].pos, final_pos.pos);
}

// The desktop hands over a whole drag at once when the program comes to it late (a loaded
// machine, a chained command of a test tool): by the time the bar looks, the button is long up.
// Every move is still followed in its order, the release point is the thumb's last place, and a
// move after the release is not the bar's.
TEST_F(ScrollBarTest, ADragHandedOverInOneBurstEndsWhereTheButtonCameUp) {
  struct Case {
    const char* name;
    uint32_t step;  // between the events of the burst
  } cases[] = {{"all at one moment", 0}, {"10 ms apart", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetScrollPos(window, SB_VERT, 0, TRUE);
    Idle();
    log.clear();
    const RECT thumb = Part(ScrollBarPart::Thumb);
    const RECT bar = Part(ScrollBarPart::None);
    const POINT grab = Centre(thumb);
    const int arrow = Part(ScrollBarPart::LineUp).bottom - bar.top;
    const int travel = (bar.bottom - bar.top) - 2 * arrow - (thumb.bottom - thumb.top);
    const int dy = travel / 2;
    Later(1000);
    using host::EventType;
    // clang-format off
    const std::pair<EventType, int> burst[] = {
        {EventType::MouseMove, grab.y},           {EventType::ButtonDown, grab.y},
        {EventType::MouseMove, grab.y + dy / 2},  {EventType::MouseMove, grab.y + dy},
        {EventType::ButtonUp, grab.y + dy},       {EventType::MouseMove, bar.bottom - 1}};
    // clang-format on
    for (auto [type, y] : burst) {
      Push(MouseEvent(type, grab.x, y));
      Later(c.step);
    }
    Idle();

    ASSERT_EQ(Count(SB_THUMBTRACK), 2);
    EXPECT_LT(log[0].pos, log[1].pos);
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[2].code, SB_THUMBPOSITION);
    EXPECT_NEAR(log[2].pos, 50, 2) << "the release point, not where the pointer went after it";
    EXPECT_EQ(log[3].code, SB_ENDSCROLL);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), log[2].pos);
    EXPECT_EQ(GetCapture(), 0);
  }

  // A press whose release never comes (the desktop took the focus while it was held) still
  // ends once everything it was given has been taken.
  log.clear();
  const POINT grab = Centre(Part(ScrollBarPart::Thumb));
  Later(1000);
  Push(MouseEvent(host::EventType::MouseMove, grab.x, grab.y));
  Push(MouseEvent(host::EventType::ButtonDown, grab.x, grab.y));
  Push(MouseEvent(host::EventType::MouseMove, grab.x, grab.y + 10));
  host::Event lost;
  lost.type = host::EventType::FocusLost;
  Push(lost);
  Idle();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().code, SB_ENDSCROLL);
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ScrollBarTest, TheHorizontalBarSendsHorizontalScrolls) {
  SetScrollRange(window, SB_HORZ, 0, 20, TRUE);
  Idle();
  log.clear();
  Hold(Centre(Part(ScrollBarPart::LineDown, SB_HORZ)), 30);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].message, static_cast<UINT>(WM_HSCROLL));
  EXPECT_EQ(log[0].code, SB_LINEDOWN);
  EXPECT_EQ(GetScrollPos(window, SB_HORZ), 1);
  const RECT right = Part(ScrollBarPart::LineDown, SB_HORZ);
  const RECT vbar = Part(ScrollBarPart::None, SB_VERT);
  EXPECT_EQ(right.right, vbar.left) << "the horizontal bar stops where the vertical one begins";
}

// A moved thumb is drawn again only where it was and where it goes: whatever was drawn of the bar
// before (moves without a redraw, a part of it uncovered, a held arrow), it then looks exactly as
// a bar drawn afresh in the same state.
TEST_F(ScrollBarTest, AMovedThumbLeavesTheBarAsAFreshOneInTheSameState) {
  auto bar_pixels = [&](HWND w) {
    RECT r{};
    EXPECT_TRUE(user::ScrollBarPartScreenRect(w, SB_VERT, ScrollBarPart::None, &r));
    std::vector<uint32_t> pixels;
    for (int y = r.top; y < r.bottom; y++)
      for (int x = r.left; x < r.right; x++) pixels.push_back(Pixel(x, y));
    return pixels;
  };
  auto as_fresh = [&](const char* step) {
    Idle();
    HWND fresh = CreateWindow("BarTest", "", WS_POPUP, 450, 100, 300, 200, 0, 0, instance, nullptr);
    SetScrollRange(fresh, SB_VERT, 0, 100, FALSE);
    SetScrollPos(fresh, SB_VERT, GetScrollPos(window, SB_VERT), FALSE);
    ShowWindow(fresh, SW_SHOWNA);
    Idle();
    EXPECT_EQ(bar_pixels(window), bar_pixels(fresh)) << step;
    DestroyWindow(fresh);
    Idle();
  };
  SetScrollPos(window, SB_VERT, 30, TRUE);
  as_fresh("moved with a redraw");
  SetScrollPos(window, SB_VERT, 90, FALSE);
  SetScrollPos(window, SB_VERT, 20, TRUE);
  as_fresh("moved twice, the first time without a redraw");

  SetScrollPos(window, SB_VERT, 70, FALSE);
  const RECT bar = Part(ScrollBarPart::None);
  HWND cover = CreateWindow("BarTest", "", WS_POPUP | WS_VISIBLE, bar.left - 10, (bar.top + bar.bottom) / 2, 40, 60, 0,
                            0, instance, nullptr);
  Idle();
  DestroyWindow(cover);
  Idle();  // the uncovered part is drawn at 70; the rest still shows the thumb at 30
  SetScrollPos(window, SB_VERT, 10, TRUE);
  as_fresh("moved after a part was drawn in a state never shown whole");

  Hold(Centre(Part(ScrollBarPart::LineDown)), 30);
  SetScrollPos(window, SB_VERT, 50, TRUE);
  as_fresh("moved after an arrow was held");
}

}  // namespace
}  // namespace list_testing
