// BorDlg, the library's dialog class, and the three dialog calls. The dialog manager does the
// work; the class gives the dialog its grey face and its controls a grey background.
#include "bwcc/bwcc_internal.h"
#include "user/dialog_manager.h"
#include "user/user_internal.h"

namespace bwcc {

namespace {

// Light grey, with a one-pixel raised edge inside the frame: the face stands out of the frame
// as the controls' shades sink into it.
void PaintFace(HWND dialog, HDC dc) {
  RECT rc;
  GetClientRect(dialog, &rc);
  FillRect(dc, &rc, user::SysColorBrush(COLOR_BTNFACE));
  Bevel(dc, rc, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

LRESULT BorDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  // Before the dialog is first seen, its shades go below the controls they surround.
  if (message == WM_SHOWWINDOW && wparam) SinkShades(dialog);
  LRESULT result = 0;
  if (user::dialog::CallDialogProcedure(dialog, message, wparam, lparam, &result)) return result;
  switch (message) {
    case WM_ERASEBKGND: PaintFace(dialog, static_cast<HDC>(wparam)); return 1;
    case WM_CTLCOLOR: {
      // Buttons, check boxes, statics and the face itself stand on grey; edits and lists keep
      // the window colour, so what the user types stays on white.
      int type = HIWORD(lparam);
      if (type == CTLCOLOR_BTN || type == CTLCOLOR_STATIC || type == CTLCOLOR_DLG || type == CTLCOLOR_MSGBOX) {
        HDC dc = static_cast<HDC>(wparam);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return user::SysColorBrush(COLOR_BTNFACE);
      }
      break;
    }
    default: break;
  }
  return user::dialog::DefaultDialogHandling(dialog, message, wparam, lparam);
}

HWND Make(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param, bool modal) {
  const res::Dialog* tpl = user::dialog::FindTemplate(instance, template_name);
  if (!tpl) return 0;
  HWND dialog = user::dialog::CreateFromTemplate(instance, *tpl, owner, proc, param, modal);
  if (dialog) SinkShades(dialog);
  return dialog;
}

}  // namespace

void RegisterDialogClass() {
  user::RegisterPlatformClass(BORDLGCLASS, BorDlgProc, CS_SAVEBITS, IDC_ARROW, DLGWINDOWEXTRA);
}

}  // namespace bwcc

int BorDialogBox(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc) {
  return BorDialogBoxParam(instance, template_name, owner, proc, 0);
}

int BorDialogBoxParam(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param) {
  HWND dialog = bwcc::Make(instance, template_name, owner, proc, param, true);
  if (!dialog) return -1;
  return user::dialog::RunModal(dialog);
}

HWND BorCreateDialog(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc) {
  return BorCreateDialogParam(instance, template_name, owner, proc, 0);
}

HWND BorCreateDialogParam(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param) {
  return bwcc::Make(instance, template_name, owner, proc, param, false);
}
