// State a part of the platform keeps for each window of a kind (a control's contents, a dialog's
// default button, a picture button's faces): made on first use, found by the window's handle, and
// gone with the window, so that a stale handle finds nothing and nothing outlives the window.
#pragma once
#include "win16.h"

#include <memory>

namespace user {

struct WindowData {
  virtual ~WindowData() = default;
};

// What `keeper` keeps for a live window; nullptr for a bad handle or when it keeps nothing there.
WindowData* FindWindowData(HWND window, const void* keeper);
// Hands the window `data` for `keeper`, in place of what it kept; nullptr for a bad handle.
WindowData* AttachWindowData(HWND window, const void* keeper, std::unique_ptr<WindowData> data);
void DropWindowData(HWND window, const void* keeper);

// One kind of state, T, per window; each object of this class keeps its own.
template <class T>
class PerWindow {
 public:
  PerWindow() = default;
  PerWindow(const PerWindow&) = delete;
  PerWindow& operator=(const PerWindow&) = delete;

  T* Get(HWND window) const {
    auto* held = static_cast<Held*>(FindWindowData(window, this));
    return held ? &held->value : nullptr;
  }
  // Made on first use; nullptr when the window is gone.
  T* Ensure(HWND window) {
    if (T* state = Get(window)) return state;
    auto* held = static_cast<Held*>(AttachWindowData(window, this, std::make_unique<Held>()));
    return held ? &held->value : nullptr;
  }
  void Drop(HWND window) { DropWindowData(window, this); }
  // For a window procedure: the state, made on the first message and dropped at the last
  // (WM_NCDESTROY, which gets nullptr, as every message does once the window cannot hold it).
  T* ForMessage(HWND window, UINT message) {
    if (message != WM_NCDESTROY) return Ensure(window);
    Drop(window);
    return nullptr;
  }

 private:
  struct Held final : WindowData {
    T value{};
  };
};

}  // namespace user
