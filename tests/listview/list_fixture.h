// The record list on the headless host, inside a plain window that stands in for the main window:
// the store filled by the test, real mouse input through the host, and the screen's pixels.
#pragma once
#include "host/headless_host.h"
#include "test_support.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <string>
#include <vector>

namespace list_testing {

// Input that arrives at given virtual times while the program waits, as a user's hand would
// give it: the clock runs to each timer the program waits for, then to the next event.
class TimedInput : public host::HeadlessController {
 public:
  explicit TimedInput(host::HeadlessHost& host) : host_(host) {}
  void At(uint32_t delay_ms, host::Event e);  // delay after the previous step
  bool Done() const { return steps_.empty(); }
  void ProgramWaiting() override;

 private:
  struct Step {
    uint32_t at;
    host::Event event;
  };
  host::HeadlessHost& host_;
  std::deque<Step> steps_;
  uint32_t last_ = 0;
};

struct ScriptDone {};  // thrown out of the wait once the input is used up

class ListFixture : public ::testing::Test {
 public:
  std::vector<WPARAM> commands;  // WM_COMMAND ids the stand-in main window received

 protected:
  void SetUp() override;
  void TearDown() override;

  // Records "Artist 1", "Title 1", ... "Keywords n"; count 0 empties the store.
  void FillStore(int count);
  // The list window's outer size; it lays itself out for the client area that is left.
  void SizeWindow(int width, int height);
  // Sizes the window so that its client area, beside the bars it shows, is exactly width x height,
  // and lays the list out for that.
  void SizeClient(int width, int height);

  // Real input through the host, in screen coordinates; each call lets the program run.
  void Press(int x, int y);
  void Release(int x, int y);
  void Move(int x, int y);
  void Click(int x, int y);  // never taken with an earlier click as a double-click
  void DoubleClick(int x, int y);
  void Wheel(int x, int y, int notches);
  void Push(host::Event e);  // queues without running the program
  void Later(uint32_t ms);   // lets time pass on the host's clock
  void Idle();               // runs until nothing is queued or needs painting
  // Dispatches at most `limit` messages, stopping early when the queue runs dry; returns how
  // many it dispatched.
  int DispatchSome(int limit);
  // Runs the program on timed input until the input is used up and the program waits; false
  // when more than `limit` messages went by first (the program never waiting, say).
  bool RunTimed(TimedInput& input, int limit = 1 << 30);

  // A point in a screen row of the list (a third of the way down it), in screen coordinates.
  POINT RowPoint(int row, int x = 60) const;
  uint32_t Pixel(int x, int y) const;  // the screen, 0x00RRGGBB

  testing_support::TempDir dir;
  host::HeadlessHost host;
  HINSTANCE instance = 0;
  HWND parent = 0;
  HWND list = 0;
};

host::Event MouseEvent(host::EventType type, int x, int y);

// The first and last column of ink (pixels not of colour `paper`) in a rectangle of the screen;
// {-1, -1} when there is none.
std::pair<int, int> InkColumns(int left, int top, int right, int bottom, uint32_t paper);
// The colour of a system colour index as a screen pixel.
uint32_t SysPixel(int index);

}  // namespace list_testing
