// The clipboard holds text only (CF_TEXT). The host's clipboard is where it lives, so that text
// copied here can be pasted in other programs of the desktop and the other way round.
#include "user/window_manager.h"

#include "kernel/codepage.h"

#include <algorithm>
#include <cstring>

namespace user {

namespace {

struct Clipboard {
  bool open = false;
  HWND owner = 0;
  HGLOBAL ours = 0;     // what SetClipboardData was given; the clipboard owns it
  HGLOBAL fetched = 0;  // the copy GetClipboardData made of the host's text
};

Clipboard& C() {
  static Clipboard clipboard;
  return clipboard;
}

void Release(HGLOBAL& h) {
  if (h) GlobalFree(h);
  h = 0;
}

}  // namespace

void ResetClipboard() {
  // The memory manager is reset too; the blocks go with it.
  C() = Clipboard{};
}

}  // namespace user

BOOL OpenClipboard(HWND window) {
  user::Clipboard& c = user::C();
  if (c.open) return FALSE;
  c.open = true;
  c.owner = window;
  return TRUE;
}

BOOL CloseClipboard() {
  user::Clipboard& c = user::C();
  if (!c.open) return FALSE;
  c.open = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  user::Clipboard& c = user::C();
  if (!c.open) return FALSE;
  user::Release(c.ours);
  user::Release(c.fetched);
  if (host::Host* h = user::CurrentHost()) h->SetClipboardText("");
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  user::Clipboard& c = user::C();
  if (!c.open || format != CF_TEXT || !data) return 0;
  const char* text = static_cast<const char*>(GlobalLock(data));
  if (!text) return 0;
  DWORD size = GlobalSize(data);
  size_t n = 0;
  while (n < size && text[n]) ++n;
  std::string copy(text, n);
  GlobalUnlock(data);
  host::Host* h = user::CurrentHost();
  if (!h) return 0;
  h->SetClipboardText(kernel::Cp1252ToUtf8(copy));
  if (c.ours != data) user::Release(c.ours);
  c.ours = data;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  user::Clipboard& c = user::C();
  host::Host* h = user::CurrentHost();
  if (!c.open || format != CF_TEXT || !h) return 0;
  std::string text = kernel::Utf8ToCp1252(h->ClipboardText());
  if (text.empty()) return 0;
  user::Release(c.fetched);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
  if (!block) return 0;
  char* p = static_cast<char*>(GlobalLock(block));
  if (!p) {
    GlobalFree(block);
    return 0;
  }
  std::memcpy(p, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  c.fetched = block;
  return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  host::Host* h = user::CurrentHost();
  return format == CF_TEXT && h && !h->ClipboardText().empty() ? TRUE : FALSE;
}
