// The one message queue: sent messages call the procedure at once; posted messages and input
// wait in order; WM_PAINT is made when nothing else waits and a window needs painting, WM_TIMER
// after that. When there is nothing at all, the screen is shown and the host is asked for input.
#include "user/window_manager.h"

#include <algorithm>

namespace user {

namespace {

constexpr size_t kMaxQueued = 8192;
constexpr size_t kMaxTimers = 256;
constexpr uint32_t kBusyPresentMs = 30;  // how often a busy queue still shows the screen

uint32_t Now() {
  State& s = S();
  return s.host ? s.host->Ticks() : 0;
}

bool InRange(UINT message, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

bool Matches(const MSG& m, HWND filter, UINT first, UINT last) {
  if (m.message == WM_QUIT) return true;
  if (filter && m.hwnd != filter) return false;
  return InRange(m.message, first, last);
}

bool TakeQueued(MSG* out, HWND filter, UINT first, UINT last, bool remove, size_t from) {
  State& s = S();
  for (size_t i = from; i < s.queue.size(); ++i) {
    if (!Matches(s.queue[i], filter, first, last)) continue;
    *out = s.queue[i];
    if (remove) s.queue.erase(s.queue.begin() + static_cast<long>(i));
    return true;
  }
  return false;
}

bool DueTimer(MSG* out, HWND filter, bool remove) {
  State& s = S();
  if (s.timers.empty()) return false;
  uint32_t now = Now();
  Timer* best = nullptr;
  for (Timer& t : s.timers) {
    if (filter && t.window != filter) continue;
    if (static_cast<int32_t>(now - t.due) < 0) continue;
    if (!best || static_cast<int32_t>(t.due - best->due) < 0) best = &t;
  }
  if (!best) return false;
  *out =
      MSG{best->window, WM_TIMER, static_cast<WPARAM>(best->id), reinterpret_cast<LPARAM>(best->proc), now, s.cursor};
  if (remove) best->due = now + best->elapse;
  return true;
}

// How long until a timer that the waiting call can take is due; -1 when there is none, so that
// a timer the call would not take never turns the wait into a busy loop.
int TimeToNextTimer(HWND filter, UINT first, UINT last) {
  State& s = S();
  if (s.timers.empty() || !InRange(WM_TIMER, first, last)) return -1;
  uint32_t now = Now();
  int best = -1;
  for (const Timer& t : s.timers) {
    if (filter && t.window != filter) continue;
    int wait = std::max(0, static_cast<int32_t>(t.due - now));
    if (best < 0 || wait < best) best = wait;
  }
  return best;
}

void Note(const MSG& m) { S().message_time = m.time; }

bool Peek(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  State& s = S();
  if (!s.initialized) return false;
  // Input keeps flowing while posted messages chain one another: what the user did before the
  // oldest of them was posted comes into the queue now, not once the queue runs dry.
  ConvertInputBeforeQueued();
  if (TakeQueued(out, filter, first, last, remove, 0)) {
    // Let the screen be seen now and then while the queue stays busy.
    if (!s.dirty.empty() && s.host && s.host->Ticks() - s.last_present >= kBusyPresentMs) PresentNow();
    Note(*out);
    return true;
  }
  for (;;) {
    size_t before = s.queue.size();
    if (!ConvertNextInput()) break;
    if (TakeQueued(out, filter, first, last, remove, std::min(before, s.queue.size()))) {
      Note(*out);
      return true;
    }
    if (!s.initialized) return false;
  }
  if (InRange(WM_PAINT, first, last)) {
    PaintPendingFrames();
    if (HWND h = FindWindowToPaint(filter)) {
      *out = MSG{h, WM_PAINT, 0, 0, Now(), s.cursor};
      Note(*out);
      return true;
    }
  }
  if (InRange(WM_TIMER, first, last) && DueTimer(out, filter, remove)) {
    Note(*out);
    return true;
  }
  return false;
}

// Waits for the next host event and keeps it for the queue. False when there is no host.
bool WaitForInput(HWND filter = 0, UINT first = 0, UINT last = 0) {
  State& s = S();
  if (!s.host) return false;
  PresentNow();
  host::Event e;
  if (s.host->WaitEvent(e, TimeToNextTimer(filter, first, last))) KeepHostEvent(e);
  return true;
}

}  // namespace

void PurgeMessagesFor(HWND h) {
  auto& q = S().queue;
  q.erase(std::remove_if(q.begin(), q.end(), [h](const MSG& m) { return m.hwnd == h; }), q.end());
}

void KillTimersOf(HWND h) {
  auto& t = S().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [h](const Timer& x) { return x.window == h; }), t.end());
}

bool PostInput(const MSG& m) {
  State& s = S();
  if (s.queue.size() >= kMaxQueued) return false;
  s.queue.push_back(m);
  return true;
}

bool NextMessage(MSG& msg, bool wait) {
  State& s = S();
  for (;;) {
    if (Peek(&msg, 0, 0, 0, true)) {
      if (msg.message == WM_QUIT) {
        s.queue.push_front(msg);
        return false;
      }
      return true;
    }
    if (!wait || !WaitForInput()) {
      msg = MSG{};
      return false;
    }
  }
}

bool NextTrackingMessage(MSG& msg) {
  State& s = S();
  for (;;) {
    if (NextMessage(msg, false)) return true;
    if (!s.queue.empty() && s.queue.front().message == WM_QUIT) return false;
    // Nothing is left to take, so the queue's key state is as late as the host's.
    if (!(s.keys[VK_LBUTTON] & 0x80)) return false;
    if (!WaitForInput()) return false;
  }
}

void RunUntilIdle() {
  // A window that never validates its update region would keep this going for ever.
  for (int guard = 0; guard < 100000; ++guard) {
    MSG m;
    if (!Peek(&m, 0, 0, 0, true)) break;
    if (m.message == WM_QUIT) {
      S().queue.push_front(m);
      break;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  PresentNow();
}

}  // namespace user

using user::S;
using user::W;

LRESULT SendMessage(HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
  if (h == HWND_BROADCAST) {
    user::Window* desk = W(S().desktop);
    if (!desk) return 0;
    std::vector<HWND> tops = desk->children;
    for (HWND t : tops)
      if (W(t)) SendMessage(t, message, wparam, lparam);
    return 0;
  }
  user::Window* w = W(h);
  if (!w) return 0;
  WNDPROC proc = w->proc;
  return proc ? proc(h, message, wparam, lparam) : DefWindowProc(h, message, wparam, lparam);
}

BOOL PostMessage(HWND h, UINT message, WPARAM wparam, LPARAM lparam) {
  user::State& s = S();
  if (!s.initialized) return FALSE;
  MSG m{h, message, wparam, lparam, user::Now(), s.cursor};
  if (h == HWND_BROADCAST) {
    user::Window* desk = W(s.desktop);
    if (!desk) return FALSE;
    for (HWND t : desk->children) {
      m.hwnd = t;
      if (!user::PostInput(m)) return FALSE;
    }
    return TRUE;
  }
  if (h && !W(h)) return FALSE;
  return user::PostInput(m) ? TRUE : FALSE;
}

void PostQuitMessage(int exit_code) {
  user::State& s = S();
  MSG m{0, WM_QUIT, static_cast<WPARAM>(exit_code), 0, user::Now(), s.cursor};
  s.queue.push_back(m);
}

BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last) {
  if (!msg) return FALSE;
  for (;;) {
    if (user::Peek(msg, window, first, last, true)) return msg->message != WM_QUIT;
    if (!user::WaitForInput(window, first, last)) {
      // No host to wait on: nothing can ever arrive, so the loop is over.
      *msg = MSG{0, WM_QUIT, 0, 0, 0, {}};
      return FALSE;
    }
  }
}

BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
  if (!msg) return FALSE;
  if (user::Peek(msg, window, first, last, (remove & PM_REMOVE) != 0)) return TRUE;
  user::PresentNow();
  return FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  // Characters come from the host's text input, never from key codes: keyboard layouts differ.
  // The one exception is the menu mnemonic of Alt+letter, Alt+digit and Alt+Space: hosts give
  // no text for those, and the host's letter keys already follow the layout.
  user::State& s = S();
  bool alt = (msg->lParam & (1L << 29)) != 0;
  bool ctrl = (s.keys[VK_CONTROL] & 0x80) != 0;
  if (msg->message == WM_SYSKEYDOWN && alt && !ctrl) {
    WPARAM vk = msg->wParam;
    char ch = 0;
    if (vk >= 'A' && vk <= 'Z')
      ch = static_cast<char>(vk - 'A' + 'a');
    else if ((vk >= '0' && vk <= '9') || vk == VK_SPACE)
      ch = static_cast<char>(vk);
    if (ch) {
      s.alt_char = static_cast<unsigned char>(ch);
      s.queue.push_front(MSG{msg->hwnd, WM_SYSCHAR, static_cast<WPARAM>(static_cast<unsigned char>(ch)),
                             static_cast<LPARAM>(msg->lParam & 0x3FFFFFFF), msg->time, msg->pt});
    }
  }
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  if (!msg->hwnd) return 0;
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL WaitMessage() {
  MSG m;
  for (;;) {
    if (user::Peek(&m, 0, 0, 0, false)) return TRUE;
    if (!user::WaitForInput()) return FALSE;
  }
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return proc ? proc(window, message, wparam, lparam) : 0;
}

LONG GetMessageTime() { return static_cast<LONG>(S().message_time); }

UINT SetTimer(HWND window, UINT id, UINT elapse_ms, TIMERPROC proc) {
  user::State& s = S();
  if (!s.initialized || (window && !W(window))) return 0;
  uint32_t now = user::Now();
  UINT elapse = std::max(elapse_ms, 1u);
  if (window) {
    for (user::Timer& t : s.timers)
      if (t.window == window && t.id == id) {
        t.elapse = elapse;
        t.proc = proc;
        t.due = now + elapse;
        return id ? id : 1;
      }
  } else {
    // A timer without a window is known by a number of the platform's choosing.
    for (int tries = 0; tries < 0x10000; ++tries) {
      id = s.next_timer_id++;
      if (s.next_timer_id == 0) s.next_timer_id = 1;
      bool taken = false;
      for (const user::Timer& t : s.timers) taken |= !t.window && t.id == id;
      if (id && !taken) break;
    }
  }
  if (s.timers.size() >= user::kMaxTimers) return 0;
  s.timers.push_back(user::Timer{window, id, elapse, proc, now + elapse});
  return id ? id : 1;
}

BOOL KillTimer(HWND window, UINT id) {
  auto& list = S().timers;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->window == window && it->id == id) {
      list.erase(it);
      return TRUE;
    }
  return FALSE;
}
