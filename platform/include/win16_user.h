// Windows, messages, input, painting, menus, dialogs, resources: the user interface's surface.
#pragma once
#include "win16_base.h"
#include "win16_gdi.h"

// LRESULT carries the handler's answer, and what it means depends on the message. WNDCLASS,
// SetWindowProc and CallWindowProc share this type, so one handler can be registered, swapped in
// and chained to.
typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Returns whether the message was handled, not the message's result, so it cannot stand in for a
// WNDPROC. A dialog that must hand back a real result stores it at DWL_MSGRESULT and returns TRUE.
typedef BOOL (*DLGPROC)(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// ---- Messages -----------------------------------------------------------------------------------
#define WM_NULL 0x0000
// lParam points to a CREATESTRUCT. Returning -1 abandons the creation, and CreateWindow then gives
// its caller 0.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
// wParam is the buffer size with the terminator included, while WM_GETTEXTLENGTH leaves the
// terminator out. A buffer sized from the length therefore needs one byte more.
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
// Stays due for as long as the window has an update region. A handler must clear it with
// BeginPaint or ValidateRect, or the same message keeps coming back.
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
// Belongs to no window and reaches no window procedure: it makes GetMessage return FALSE, which
// ends the message loop.
#define WM_QUIT 0x0012
#define WM_QUERYOPEN 0x0013
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_CTLCOLOR 0x0019
#define WM_WININICHANGE 0x001A
#define WM_DEVMODECHANGE 0x001B
#define WM_ACTIVATEAPP 0x001C
#define WM_FONTCHANGE 0x001D
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
// lParam points to a MINMAXINFO that already holds defaults, so a handler overwrites just the
// limits it cares about.
#define WM_GETMINMAXINFO 0x0024
#define WM_PAINTICON 0x0026
#define WM_ICONERASEBKGND 0x0027
#define WM_NEXTDLGCTL 0x0028
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NCCREATE 0x0081
// Arrives after WM_DESTROY and is the last message of a window's life, which makes it the place to
// free per-window data that earlier messages still use.
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
// Lower bound for GetMessage and PeekMessage filters. It has the same value as WM_KEYDOWN, so a
// switch with a case for both does not compile.
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
// Made by TranslateMessage out of a WM_KEYDOWN. A loop that leaves that call out delivers keys but
// no characters.
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
// Lower bound of the client mouse range and the same value as WM_MOUSEMOVE. The WM_NC mouse
// messages start at 0x00A0, so a filter from here to WM_MOUSELAST leaves them out.
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
// Takes the place of the second button-down message, and comes just to windows whose class has
// CS_DBLCLKS. Without that style the program sees two plain WM_LBUTTONDOWN messages.
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MOUSEWHEEL 0x020A
// Tied to the highest mouse message above. A new one past 0x020A must raise this too, or range
// filters will miss it.
#define WM_MOUSELAST 0x020A
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
// Control messages are offsets from here and reuse the same numbers: WM_USER + 0 is DM_GETDEFID,
// STM_SETICON, BM_GETCHECK and EM_GETSEL. The receiving window's class decides the meaning, so
// sending one to the wrong kind of control runs a different command.
#define WM_USER 0x0400

// WM_SIZE types
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
// The older spellings share the values of the SIZE_ names above, so a switch may use one set or
// the other but not both.
#define SIZENORMAL 0
#define SIZEICONIC 1
#define SIZEFULLSCREEN 2

// WM_ACTIVATE states
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_SYSCOMMAND
#define SC_SIZE 0xF000
// The system may use the low four bits of wParam for itself, so mask before comparing: 0xF012 &
// 0xFFF0 gives 0xF010, which is SC_MOVE.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_VSCROLL 0xF070
#define SC_HSCROLL 0xF080
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
#define SC_ICON SC_MINIMIZE
#define SC_ZOOM SC_MAXIMIZE

// WM_NCHITTEST results
#define HTERROR (-2)
// Negative, like HTERROR, so the hit-test result has to be compared as a signed value. Kept in an
// unsigned 16-bit variable it would read 65535 and not match.
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTSIZE 4
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTREDUCE HTMINBUTTON
#define HTMAXBUTTON 9
#define HTZOOM HTMAXBUTTON
// The eight resize edges and corners run without a gap from 10 to 17, so a test for HTLEFT up to
// HTBOTTOMRIGHT catches them all.
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18

// WM_MOUSEACTIVATE results
#define MA_ACTIVATE 1
// The two ANDEAT answers also discard the click, so the program never receives the button message
// that caused the activation.
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

// Mouse key state in wParam
#define MK_LBUTTON 0x0001
// The flags are separate bits and several can be set at once: dragging with the left button and
// Shift held gives 0x0005. Test with &, not ==.
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// ---- Window styles --------------------------------------------------------------------------
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// This is WS_BORDER and WS_DLGFRAME together. A plain style & WS_CAPTION is also nonzero for a
// window with just a border, so compare the masked value with WS_CAPTION itself.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// Same bit as WS_GROUP, as WS_MAXIMIZEBOX is the same bit as WS_TABSTOP. On a control they steer
// keyboard movement, on a framed window they add caption buttons, so read them together with the
// kind of window.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
// Works out to 0x00CF0000. WS_OVERLAPPED is 0 and adds no bit, so an overlapped window is
// recognised by having neither WS_POPUP nor WS_CHILD.
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD
// Extended styles number their bits separately from the WS_ values and go into ex_style. Mixed
// into the ordinary style they would set unrelated low bits.
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_TOPMOST 0x00000008L

// Class styles go into WNDCLASS.style and apply to every window of the class. They overlap
// numerically with other flag sets, so they must not be passed as a window style.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000

// The sign is part of the value: -32768 has the bit pattern 0x8000 in 16 bits, but in a wider int
// it is not equal to 0x8000. Compare with this macro and not with the hexadecimal number.
#define CW_USEDEFAULT ((int)-32768)

// ---- Classes and windows ----------------------------------------------------------------------
typedef struct tagWNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  // Extra bytes kept once for the class, while cbWndExtra is reserved for each window. Window
  // bytes are reached through GetWindowLong and GetWindowWord with offsets from 0 up, the negative
  // indexes being the system's own fields.
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  // Either a real brush or a system colour index plus 1, cast to HBRUSH. The 1 is added because
  // COLOR_SCROLLBAR is 0 and would look like no brush: COLOR_WINDOW, 5, is passed as 6.
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASS;

// The fields run in the reverse order of CreateWindowEx's parameters, with height before width and
// y before x. Fill or read them by name, since a positional initialiser in the usual order would
// swap them.
typedef struct tagCREATESTRUCT {
  void* lpCreateParams;
  HINSTANCE hInstance;
  // For a child window this holds the control's id and not a menu, following menu_or_id in
  // CreateWindow.
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  // A signed LONG, although the creation calls take a DWORD. A style with WS_POPUP sets the top
  // bit and reads as negative here, so test bits and avoid comparing sizes.
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCT;

typedef struct tagMINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
} MINMAXINFO;

WORD RegisterClass(const WNDCLASS* wc);  // an atom, 0 on failure
BOOL UnregisterClass(LPCSTR name, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR name, WNDCLASS* wc);
int GetClassName(HWND window, LPSTR buffer, int size);

// menu_or_id is a menu for an overlapped or popup window and the control id for a WS_CHILD window,
// cast to HMENU. param reaches the window procedure as CREATESTRUCT.lpCreateParams.
HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menu_or_id, HINSTANCE instance, void* param);
HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height,
                    HWND parent, HMENU menu_or_id, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsWindowEnabled(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);  // returns TRUE when it was disabled before
BOOL IsChild(HWND parent, HWND window);
HWND GetParent(HWND window);
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
HWND GetWindow(HWND window, UINT relation);
HWND GetTopWindow(HWND window);
HWND GetDesktopWindow();
HWND FindWindow(LPCSTR class_name, LPCSTR title);
// Returning FALSE stops the enumeration, so a callback that wants to see all windows must return
// TRUE each time.
typedef BOOL (*WNDENUMPROC)(HWND window, LPARAM data);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM data);

// These indexes make sense only with their own family of calls: -12 is GWW_ID for a window but
// GCW_HCURSOR for a class. Passing one to the wrong getter reads a different field without any
// compile error.
#define GWL_WNDPROC (-4)
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GCW_HBRBACKGROUND (-10)
#define GCW_HCURSOR (-12)
#define GCW_HICON (-14)
#define GCL_WNDPROC (-24)
#define GCW_STYLE (-26)
LONG GetWindowLong(HWND window, int index);
LONG SetWindowLong(HWND window, int index, LONG value);
WORD GetWindowWord(HWND window, int index);
WNDPROC SetWindowProc(HWND window, WNDPROC proc);  // subclassing without squeezing a pointer into a LONG
WORD GetClassWord(HWND window, int index);
// Changes the value shared by the whole class, so windows that already exist are affected as well
// as later ones.
WORD SetClassWord(HWND window, int index, WORD value);
int GetDlgCtrlID(HWND window);

BOOL SetWindowText(HWND window, LPCSTR text);
// size counts the terminator, which GetWindowTextLength does not: the title "Hello" has length 5
// and needs a size of 6, and with 5 it is cut to "Hell".
int GetWindowText(HWND window, LPSTR buffer, int size);
int GetWindowTextLength(HWND window);

// ---- Placement ----------------------------------------------------------------------------------
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
// Same value as SW_SHOWNORMAL, and SW_MAXIMIZE equals SW_SHOWMAXIMIZED, so these pairs cannot be
// separate cases of one switch.
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
BOOL ShowWindow(HWND window, int command);  // TRUE when the window was visible before
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);

// Where a window is and where it goes back to: rcNormalPosition is its normal rectangle (screen
// coordinates) also while it is minimized or maximized.
typedef struct tagWINDOWPLACEMENT {
  // By Windows convention the caller sets this to sizeof(WINDOWPLACEMENT) before the call.
  UINT length;
  UINT flags;
  UINT showCmd;  // SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
} WINDOWPLACEMENT;
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);

// The NO flags switch parts of SetWindowPos off, so flags of 0 moves, resizes, restacks and
// activates. To apply just a changed frame, combine NOSIZE, NOMOVE, NOZORDER and FRAMECHANGED,
// which is 0x0027.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
// Equal to the null handle, so an insert_after of 0 is a request for the top and not "leave the
// order alone". Use SWP_NOZORDER for that.
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_BROADCAST ((HWND)0xFFFF)  // SendMessage/PostMessage: every top-level window
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int width, int height, UINT flags);
// Takes a width and a height, not right and bottom. For a child window x and y are relative to the
// parent's client area, so a rectangle from GetWindowRect must first be converted with
// ScreenToClient.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND window);
BOOL GetWindowRect(HWND window, RECT* rect);  // screen coordinates
BOOL GetClientRect(HWND window, RECT* rect);  // client coordinates: left and top are 0
void ClientToScreen(HWND window, POINT* point);
void ScreenToClient(HWND window, POINT* point);
// Turns a wanted client rectangle into the window rectangle around it, in place. Starting from 0,
// 0 the left and top can become negative, so the size to give CreateWindow is right - left and
// bottom - top.
void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);

// ---- Messages and the queue -------------------------------------------------------------------
typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *LPMSG;

// Returns after the window procedure has finished, so the caller's code may be re-entered
// meanwhile and pointers to local variables in lparam remain valid for the call.
LRESULT SendMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Queues the message and returns before it is handled. A pointer to a local variable must not
// travel in lparam, because it may be gone when the message is dispatched.
BOOL PostMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Does not end the program on the spot. The exit code comes out later as wParam of WM_QUIT, which
// the message loop should return from WinMain.
void PostQuitMessage(int exit_code);
BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last);  // FALSE on WM_QUIT
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002
// Does not wait, and TRUE means that a message was found. WM_QUIT comes through with TRUE as well,
// so a loop built on this must check for it by itself.
BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
// Leaves msg unchanged and posts the characters as further messages, so DispatchMessage must still
// be called for the key message itself.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL WaitMessage();
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// For a replaced window procedure to pass on what it does not handle: proc is the one that
// SetWindowProc returned. Skipping this loses the control's built-in behaviour.
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LONG GetMessageTime();

typedef void (*TIMERPROC)(HWND window, UINT message, UINT id, DWORD time);
// With a window of 0 the id passed in is not used and the returned one identifies the timer, so
// keep it for KillTimer.
UINT SetTimer(HWND window, UINT id, UINT elapse_ms, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT id);

// ---- Painting -------------------------------------------------------------------------------------
typedef struct tagPAINTSTRUCT {
  HDC hdc;
  // Nonzero when the background still needs erasing, which is then left to the paint code.
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[16];
} PAINTSTRUCT;

// Use this in answer to WM_PAINT, where it supplies the DC and clears the update region. Each call
// needs its EndPaint with the same structure, on early exits too.
HDC BeginPaint(HWND window, PAINTSTRUCT* ps);
void EndPaint(HWND window, const PAINTSTRUCT* ps);
HDC GetDC(HWND window);        // client area of the window, 0 for the whole screen
HDC GetWindowDC(HWND window);  // the whole window, its frame included
// Gives back a DC from GetDC or GetWindowDC, with the same window. One from BeginPaint goes to
// EndPaint instead.
int ReleaseDC(HWND window, HDC dc);
// Draws nothing by itself: it adds to the update region, and several calls can end in a single
// WM_PAINT. Follow it with UpdateWindow when the change must show at once.
void InvalidateRect(HWND window, const RECT* rect, BOOL erase);  // rect 0: the whole client area
void ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
void UpdateWindow(HWND window);
BOOL LockWindowUpdate(HWND window);
void ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
// Inverting the same rectangle twice restores the pixels, so a highlight is removed by repeating
// the call with identical coordinates. DrawFocusRect works the same way.
void InvertRect(HDC dc, const RECT* rect);
void DrawFocusRect(HDC dc, const RECT* rect);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// DT_TOP and DT_LEFT are 0 and cannot be tested with &: they apply when no other alignment bit is
// set. DT_VCENTER and DT_BOTTOM need DT_SINGLELINE, so fully centred text is 0x0025.
#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_TABSTOP 0x0080
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
// Measures instead of drawing and writes the size into rect, so pass a copy if the original
// rectangle is needed afterwards.
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
// A count of -1 means the text ends at its terminator. Without DT_NOPREFIX an & underlines the
// next character, which matters for file names and other user text.
int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format);
BOOL GrayString(HDC dc, HBRUSH brush, void* output_proc, LPARAM data, int count, int x, int y, int w, int h);
LONG TabbedTextOut(HDC dc, int x, int y, LPCSTR text, int count, int tab_count, const int* tabs, int origin);
DWORD GetTabbedTextExtent(HDC dc, LPCSTR text, int count, int tab_count, const int* tabs);

// ---- Rectangles ---------------------------------------------------------------------------------
void SetRect(RECT* rect, int left, int top, int right, int bottom);
void SetRectEmpty(RECT* rect);
void CopyRect(RECT* dest, const RECT* src);
BOOL IsRectEmpty(const RECT* rect);
// Left and top belong to the rectangle, right and bottom do not: with 0, 0, 10, 10 the point 9, 9
// is inside and 10, 10 is outside. Adjoining rectangles therefore never both claim a point.
BOOL PtInRect(const RECT* rect, POINT point);
void OffsetRect(RECT* rect, int dx, int dy);
// Moves each side outwards, so the width grows by twice dx: 10 to 20 inflated by 3 becomes 7 to
// 23, from 10 wide to 16. Negative values shrink it.
void InflateRect(RECT* rect, int dx, int dy);
// Returns FALSE and leaves dest empty when the two do not overlap, so the result can serve
// directly as the test for whether there is anything to draw.
BOOL IntersectRect(RECT* dest, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dest, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);

// ---- System colours and metrics -----------------------------------------------------------------
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
COLORREF GetSysColor(int index);
// indexes and colors run in parallel and both need count entries: colors[i] is the new value for
// the COLOR_ index in indexes[i].
void SetSysColors(int count, const int* indexes, const COLORREF* colors);

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYKANJIWINDOW 18
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
int GetSystemMetrics(int index);
UINT GetDoubleClickTime();
// A dialog unit is a quarter of the width and an eighth of the height. With a base of 8 by 16, 40
// by 20 units come to 40 * 8 / 4 = 80 by 20 * 16 / 8 = 40 pixels.
LONG GetDialogBaseUnits();  // width low word, height high word

// ---- Keyboard, mouse, focus, activation ----------------------------------------------------------
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
// The Alt key. Keys pressed with it arrive as WM_SYSKEYDOWN and not as WM_KEYDOWN.
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
// The digits of the keypad follow in order, so keypad 9 is VK_NUMPAD0 + 9 = 0x69, just below
// VK_MULTIPLY.
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90

HWND SetFocus(HWND window);  // returns the window that had the focus
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
// Sends mouse messages to this window even when the pointer is outside it. Pair it with
// ReleaseCapture on every way out of a drag, or other windows get no clicks.
HWND SetCapture(HWND window);
void ReleaseCapture();
HWND GetCapture();
// Follows the input messages taken from the queue so far, so it matches the message being handled.
// GetAsyncKeyState looks at the key now and may already differ.
int GetKeyState(int virtual_key);       // high bit: down; low bit: toggled
int GetAsyncKeyState(int virtual_key);  // high bit: down now
void GetCursorPos(POINT* point);        // screen coordinates
BOOL MessageBeep(UINT type);

// A number packed into a string pointer, not text, so it must not be read as a string. IDC_ARROW
// and IDI_APPLICATION are both 32512: LoadCursor or LoadIcon decides which is meant.
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);  // instance 0: the system's cursors
HCURSOR SetCursor(HCURSOR cursor);                    // returns the previous cursor
HICON LoadIcon(HINSTANCE instance, LPCSTR name);

// ---- Resources -----------------------------------------------------------------------------------
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);  // by name, or by number with MAKEINTRESOURCE

// ---- Menus and accelerators ----------------------------------------------------------------------
#define MF_INSERT 0x0000
// Several MF_ values share a bit and depend on the call: 0x0080 is MF_CHANGE, MF_HILITE and
// MF_END, 0x0100 is MF_APPEND and MF_OWNERDRAW, 0x0200 is MF_DELETE and MF_USECHECKBITMAPS. Do not
// combine or test them outside their own context.
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
// Zero, so an item is looked up by id unless MF_BYPOSITION is given. Forgetting that flag makes
// position 2 mean the item whose id is 2.
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_USECHECKBITMAPS 0x0200
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
// With this flag the id argument carries the handle of the popup menu, not a command id.
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_UNHILITE 0x0000
#define MF_HILITE 0x0080
#define MF_SYSMENU 0x2000
#define MF_HELP 0x4000
#define MF_MOUSESELECT 0x8000
#define MF_END 0x0080  // in a menu resource: the last item of its level
#define MSGF_DIALOGBOX 0
#define MSGF_MESSAGEBOX 1
#define MSGF_MENU 2
#define MSGF_MOVE 3
#define MSGF_SIZE 4
#define MSGF_SCROLLBAR 5
#define MSGF_NEXTWINDOW 6

HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
HMENU GetMenu(HWND window);
// Does not destroy the menu it replaces. The old one no longer goes away with the window, so the
// program has to keep the handle or destroy it.
BOOL SetMenu(HWND window, HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
HMENU GetSystemMenu(HWND window, BOOL revert);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
int GetMenuString(HMENU menu, UINT id, LPSTR buffer, int size, UINT flags);
BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text);
// Detaches the item but keeps an attached popup alive for reuse, while DeleteMenu destroys the
// popup as well. Both shift later positions down, so remove several by position from the end.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
// The failure value -1 counts as true, and a previous state of MF_ENABLED is 0, so compare with -1
// explicitly and do not test for truth.
BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags);  // previous state, or -1
BOOL CheckMenuItem(HMENU menu, UINT id, UINT flags);   // previous state, or -1
// Needed after changing the items of a window's menu bar, since the bar on screen is not redrawn
// by the change itself.
void DrawMenuBar(HWND window);
#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
// Nonzero means that the key was turned into a command. The loop must then skip TranslateMessage
// and DispatchMessage, or the key is handled a second time.
int TranslateAccelerator(HWND window, HACCEL accel, MSG* msg);

// ---- Dialogs and controls -------------------------------------------------------------------------
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
// Comes back in the high word of DM_GETDEFID's result, with the default button's id in the low
// word. It tells a dialog that has a default button from one that has none.
#define DC_HASDEFID 0x534B

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
// Same bit as DLGC_WANTALLKEYS, so the two names are one answer to WM_GETDLGCODE.
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// The dialog window's extra bytes, as the old dialog class reserved them; a class of its own that
// routes its messages to DefDlgProc (e.g. a custom dialog face) must ask for DLGWINDOWEXTRA.
#define DWL_MSGRESULT 0
// The three slots are 4 bytes apart, one LONG each, so a pointer wider than 32 bits stored in one
// would spill into the next.
#define DWL_DLGPROC 4
#define DWL_USER 8
// A class built on DefDlgProc puts its own window data after these bytes: cbWndExtra is
// DLGWINDOWEXTRA + 4 for one extra LONG, found at offset 30.
#define DLGWINDOWEXTRA 30

// WM_CTLCOLOR: wParam the control's DC, lParam MAKELONG(control, CTLCOLOR_*); returns a brush.
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// Static controls
#define SS_LEFT 0x00L
// The types from SS_LEFT to SS_LEFTNOWORDWRAP are numbers in the low bits, not flags: SS_ICON, 3,
// equals SS_CENTER | SS_RIGHT. Mask with 0x0F and compare. SS_NOPREFIX is a true flag.
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_BLACKRECT 0x04L
#define SS_GRAYRECT 0x05L
#define SS_WHITERECT 0x06L
#define SS_BLACKFRAME 0x07L
#define SS_GRAYFRAME 0x08L
#define SS_WHITEFRAME 0x09L
#define SS_SIMPLE 0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
#define SS_NOPREFIX 0x80L
#define STM_SETICON (WM_USER + 0)
#define STM_GETICON (WM_USER + 1)

// Buttons
#define BS_PUSHBUTTON 0x00L
// The button types are numbers too, so BS_AUTOCHECKBOX, 3, has the bits of both BS_DEFPUSHBUTTON
// and BS_CHECKBOX. Mask with 0x0F before comparing. BS_LEFTTEXT is a separate bit that can be
// added.
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_3STATE 0x05L
#define BS_AUTO3STATE 0x06L
#define BS_GROUPBOX 0x07L
#define BS_USERBUTTON 0x08L
#define BS_AUTORADIOBUTTON 0x09L
#define BS_OWNERDRAW 0x0BL
#define BS_LEFTTEXT 0x20L
#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)  // check state in the low two bits, 0x0004 pushed, 0x0008 focused
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)  // wParam the style, LOWORD(lParam) TRUE to redraw
// Check states are values in the low two bits, the next two are flags. A pushed button in the
// third state reads 0x0006, and 0x0006 & 0x0003 gives BST_INDETERMINATE.
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008
#define BN_CLICKED 0
// Notification codes repeat between control kinds: 1 is also LBN_SELCHANGE. Look at the control's
// id before the code.
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5

// Edit controls (single-line)
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L
// Each position gets 16 bits, and end is the first character after the selection: 2 to 5 packs as
// 0x00050002 and covers three characters. Equal values mean just a caret.
#define EM_GETSEL (WM_USER + 0)  // returns MAKELONG(start, end)
#define EM_SETSEL (WM_USER + 1)  // lParam MAKELONG(start, end); start -1 removes the selection
#define EM_GETRECT (WM_USER + 2)
#define EM_GETMODIFY (WM_USER + 8)
#define EM_SETMODIFY (WM_USER + 9)
#define EM_GETLINECOUNT (WM_USER + 10)
#define EM_LINELENGTH (WM_USER + 17)
#define EM_REPLACESEL (WM_USER + 18)  // lParam the text
#define EM_GETLINE (WM_USER + 20)
#define EM_LIMITTEXT (WM_USER + 21)  // wParam the most characters, 0 for the largest
#define EM_CANUNDO (WM_USER + 22)
#define EM_UNDO (WM_USER + 23)
#define EM_SETPASSWORDCHAR (WM_USER + 28)
#define EM_EMPTYUNDOBUFFER (WM_USER + 29)
#define EM_SETREADONLY (WM_USER + 31)
#define EM_GETPASSWORDCHAR (WM_USER + 34)
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601

// List boxes
#define LBS_NOTIFY 0x0001L
// Sorting decides where LB_ADDSTRING puts an entry, so use the index it returns. LB_INSERTSTRING
// places the entry where it is told and can break the order.
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_DISABLENOSCROLL 0x1000L
// Joins list box bits with general window bits and comes to 0x00A00003. It lacks WS_CHILD and
// WS_VISIBLE, which the caller adds.
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)
#define LB_OKAY 0
// Index 0 is the first entry and counts as false, so check results against LB_ERR as a signed
// value and not for truth.
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)
#define LB_ADDSTRING (WM_USER + 1)
#define LB_INSERTSTRING (WM_USER + 2)
// Later entries move up by one, so a loop that deletes several should run from the last index
// down.
#define LB_DELETESTRING (WM_USER + 3)
#define LB_RESETCONTENT (WM_USER + 5)
#define LB_SETSEL (WM_USER + 6)
// For single-selection lists, while LB_SETSEL serves those with LBS_MULTIPLESEL. Setting the
// selection by message sends no LBN_SELCHANGE, so dependent controls must be updated by the
// caller.
#define LB_SETCURSEL (WM_USER + 7)
#define LB_GETSEL (WM_USER + 8)
#define LB_GETCURSEL (WM_USER + 9)
#define LB_GETTEXT (WM_USER + 10)  // lParam a buffer of at least LB_GETTEXTLEN + 1 bytes
#define LB_GETTEXTLEN (WM_USER + 11)
#define LB_GETCOUNT (WM_USER + 12)
#define LB_SELECTSTRING (WM_USER + 13)
#define LB_DIR (WM_USER + 14)
#define LB_GETTOPINDEX (WM_USER + 15)
// Matches the beginning of an entry without regard to case, so "AB" also finds "ABC".
// LB_FINDSTRINGEXACT requires the whole text.
#define LB_FINDSTRING (WM_USER + 16)
#define LB_GETSELCOUNT (WM_USER + 17)
#define LB_SETTABSTOPS (WM_USER + 19)  // wParam the count, lParam the stops in dialog units
#define LB_SETTOPINDEX (WM_USER + 24)
#define LB_GETITEMRECT (WM_USER + 25)
#define LB_GETITEMDATA (WM_USER + 26)
#define LB_SETITEMDATA (WM_USER + 27)
#define LB_SETCARETINDEX (WM_USER + 31)
#define LB_GETCARETINDEX (WM_USER + 32)
#define LB_GETITEMHEIGHT (WM_USER + 34)
#define LB_FINDSTRINGEXACT (WM_USER + 35)
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// Directory lists (DlgDirList, LB_DIR)
#define DDL_READWRITE 0x0000
#define DDL_READONLY 0x0001
#define DDL_HIDDEN 0x0002
#define DDL_SYSTEM 0x0004
#define DDL_DIRECTORY 0x0010
#define DDL_ARCHIVE 0x0020
#define DDL_POSTMSGS 0x2000
#define DDL_DRIVES 0x4000
// Without it, ordinary files are listed along with the requested kinds. Directories and drives
// alone are DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY, or 0xC010.
#define DDL_EXCLUSIVE 0x8000

// Runs its own message loop and returns after EndDialog, with the result passed there. -1 means
// that the dialog could not be made, so do not use -1 as a result.
int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
// Returns at once and leaves the dialog open. The program's own loop must pass messages through
// IsDialogMessage for Tab and Enter to work, and the dialog is closed with DestroyWindow, not
// EndDialog.
HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
// Marks the dialog as finished and returns, so the dialog procedure still runs to its end before
// the box closes.
BOOL EndDialog(HWND dialog, int result);
// A nonzero result means that the message has been dealt with, so it must not go on to
// TranslateMessage and DispatchMessage.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed);
// Returns 0 both for the text "0" and for text that is no number. translated tells them apart, and
// a signed value needs a cast from UINT.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
// Checks one id and clears the rest between first and last, so the ids of a radio group must be
// consecutive with no other control's id among them.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
UINT IsDlgButtonChecked(HWND dialog, int id);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// Fills the list with the names matching spec's file part (DDL_* attributes) and makes spec's
// drive and directory current; writes the current directory into the static path_id (0: none)
// and leaves only the file part in spec, which needs room for 128 bytes.
int DlgDirList(HWND dialog, LPSTR spec, int list_id, int path_id, UINT attributes);
// The selected entry of the list: a file as listed, a directory as "NAME\", a drive as "C:".
// TRUE when it is a directory or a drive. out needs room for 128 bytes.
BOOL DlgDirSelect(HWND dialog, LPSTR out, int list_id);
void MapDialogRect(HWND dialog, RECT* rect);
// Calls the dialog's DLGPROC first, so a DLGPROC that calls this would recurse. It returns FALSE
// for the default handling instead.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// The window does not own the data behind the handle. Take it out with RemoveProp and free it
// before the window is gone.
BOOL SetProp(HWND window, LPCSTR name, HANDLE data);
HANDLE GetProp(HWND window, LPCSTR name);
HANDLE RemoveProp(HWND window, LPCSTR name);

// ---- Scroll bars ------------------------------------------------------------------------------------
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
// WM_HSCROLL uses the same codes, where LINEUP means left and LINEDOWN means right.
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
// Sent repeatedly while the thumb is dragged, and SB_THUMBPOSITION once when it is let go. Handle
// tracking for live scrolling, or just the final position where redrawing is slow.
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8
// Returns the previous position. It moves the thumb but not the contents, and the program must
// call it when handling a scroll, or the thumb jumps back after a drag.
int SetScrollPos(HWND window, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND window, int bar);
void SetScrollRange(HWND window, int bar, int min_pos, int max_pos, BOOL redraw);
void GetScrollRange(HWND window, int bar, int* min_pos, int* max_pos);
void ShowScrollBar(HWND window, int bar, BOOL show);

// ---- Message boxes and help ----------------------------------------------------------------------
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
// The masks split type into fields holding one value each. 0x0134 gives 4 (MB_YESNO), 0x0030
// (MB_ICONEXCLAMATION) and 0x0100 (MB_DEFBUTTON2). The exclamation icon has the bits of both hand
// and question, so compare the masked field and do not test single bits.
#define MB_TYPEMASK 0x000F
#define MB_ICONMASK 0x00F0
#define MB_DEFMASK 0x0F00
#define MB_MODEMASK 0x3000
// 0 when the box cannot be made (no memory, no screen).
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

#define HELP_CONTEXT 0x0001
// Tells the help program that this window needs it no longer, so send it before the window that
// asked for help is destroyed.
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_KEY 0x0101
BOOL WinHelp(HWND window, LPCSTR help_file, UINT command, DWORD data);

// ---- Clipboard --------------------------------------------------------------------------------
#define CF_TEXT 1
// Copying goes in order: open, EmptyClipboard, SetClipboardData, close. While it is open other
// programs cannot use the clipboard, so close it on failure paths too.
BOOL OpenClipboard(HWND window);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// On success the handle belongs to the clipboard, and the program must not free it or go on
// writing to it. On failure it still belongs to the caller.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The handle stays the clipboard's property: copy the contents before CloseClipboard and do not
// free it. 0 means that the format is not there.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

// ---- Program entry ----------------------------------------------------------------------------------
// The program defines this; the platform's start-up calls it with its command line.
int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);
