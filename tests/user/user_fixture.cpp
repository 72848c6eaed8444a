/*
 * Records each message sent to windows of the "Logged" class, then lets the test's handler answer
 * it or passes it to DefWindowProc. Log and handler are static because a window procedure gets no
 * fixture pointer, so SetUp must clear what the last test left.
 */
#include "user_fixture.h"

std::vector<Logged> UserTest::log;
std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> UserTest::handler;

LRESULT UserTest::LoggingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Logged before handling, so messages sent from inside the handler follow the one that caused
  // them.
  log.push_back({h, m, w, l});
  LRESULT result = 0;
  if (handler && handler(h, m, w, l, &result)) return result;
  return DefWindowProc(h, m, w, l);
}

void UserTest::SetUp() {
  platform::ResetPlatform();
  log.clear();
  handler = nullptr;
  ASSERT_TRUE(user::Initialize(&host, kScreenW, kScreenH));
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = LoggingProc;
  wc.hInstance = kInstance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  // A system colour index plus one, as zero would mean no brush.
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "Logged";
  ASSERT_NE(RegisterClass(&wc), 0);
}

void UserTest::TearDown() {
  // Handlers may capture the test body's locals by reference, and those are already gone here.
  handler = nullptr;
  platform::ResetPlatform();
}

HWND UserTest::Make(DWORD style, int x, int y, int w, int h, HWND parent, int id, const char* text) {
  return CreateWindow("Logged", text, style, x, y, w, h, parent, static_cast<HMENU>(id), kInstance, nullptr);
}

std::vector<Logged> UserTest::Sent(HWND h, UINT message) const {
  std::vector<Logged> out;
  for (const Logged& l : log)
    if (l.hwnd == h && l.message == message) out.push_back(l);
  return out;
}

std::vector<UINT> UserTest::MessagesOf(HWND h) const {
  std::vector<UINT> out;
  for (const Logged& l : log)
    if (l.hwnd == h) out.push_back(l.message);
  return out;
}
