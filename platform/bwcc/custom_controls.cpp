// Registration of the library's classes, at every start of the window manager.
#include "bwcc/bwcc_internal.h"
#include "user/controls/controls.h"
#include "user/user_internal.h"

namespace bwcc {

LRESULT CallStandardButton(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The standard button's procedure is a function of the platform: it stays the same across
  // restarts of the window manager, so it is looked up once.
  static WNDPROC standard = nullptr;
  if (!standard) {
    WNDCLASS wc{};
    if (GetClassInfo(0, user::controls::kButtonClass, &wc)) standard = wc.lpfnWndProc;
  }
  if (!standard) return DefWindowProc(window, message, wparam, lparam);
  return CallWindowProc(standard, window, message, wparam, lparam);
}

void Install() {
  static const bool installed = [] {
    user::OnInitialize([] {
      RegisterDialogClass();
      RegisterButtonClass();
      RegisterCheckAndRadioClasses();
      RegisterShadeClass();
    });
    return true;
  }();
  (void)installed;
}

}  // namespace bwcc
