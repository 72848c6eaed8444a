/* What the real-window smoke test asks of the X server, as a window manager or a person at the
   screen would see it:

     x11_probe close WINDOW          asks the window to close as a title bar's close button does
                                     (WM_DELETE_WINDOW; "xdotool windowclose" would destroy it)
     x11_probe maximize WINDOW       asks the window manager to maximize it (_NET_WM_STATE)
     x11_probe restore WINDOW        and to make it normal again
     x11_probe screen                the root window's size: "W H"
     x11_probe wm                    exit status 0 when a window manager runs (it has set
                                     _NET_SUPPORTING_WM_CHECK on the root window)
     x11_probe geometry WINDOW       where the window's own area is on the screen: "X Y W H"
     x11_probe frame WINDOW          the window manager's frame around it (_NET_FRAME_EXTENTS):
                                     "LEFT RIGHT TOP BOTTOM", "0 0 0 0" when it has none
     x11_probe count WINDOW RRGGBB   how many of the window's pixels have that colour
     x11_probe bbox WINDOW RRGGBB    the box around them: "X0 Y0 X1 Y1" (X1, Y1 past the end), or
                                     "none"
     x11_probe lines WINDOW X0 X1    how many runs of pixel rows hold a black pixel between the
                                     columns X0 and X1: the lines of text down that band

   Exit status 0, or 1 with a message on stderr. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static Display* display;

static int fail(const char* what) {
  fprintf(stderr, "x11_probe: %s\n", what);
  return 1;
}

static int send_to(Window to, Window about, const char* type, long a, long b, long c, long mask) {
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = about;
  e.xclient.message_type = XInternAtom(display, type, False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = a;
  e.xclient.data.l[1] = b;
  e.xclient.data.l[2] = c;
  e.xclient.data.l[3] = 1; /* from a normal application */
  Status sent = XSendEvent(display, to, False, mask, &e);
  XSync(display, False);
  return sent ? 0 : fail("the message could not be sent");
}

/* The window's pixels, or NULL. */
static XImage* grab(Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable) return NULL;
  return XGetImage(display, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
}

static unsigned long rgb_at(XImage* image, int x, int y) {
  unsigned long p = XGetPixel(image, x, y);
  /* Xvfb's 24-bit visual: the masks are 0xFF0000, 0xFF00, 0xFF. */
  return p & 0xFFFFFFul;
}

int main(int argc, char** argv) {
  if (argc < 2) return fail("usage: x11_probe COMMAND [WINDOW] [ARGUMENTS]");
  display = XOpenDisplay(NULL);
  if (!display) return fail("cannot open the display");
  const char* command = argv[1];
  Window root = DefaultRootWindow(display);
  int status = 0;
  if (strcmp(command, "wm") == 0) {
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = NULL;
    int found = XGetWindowProperty(display, root, XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                                   XA_WINDOW, &type, &format, &n, &after, &data) == Success &&
                n == 1;
    if (data) XFree(data);
    XCloseDisplay(display);
    return found ? 0 : 1;
  }
  if (strcmp(command, "screen") == 0) {
    printf("%d %d\n", DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display)));
    XCloseDisplay(display);
    return 0;
  }
  if (argc < 3) {
    XCloseDisplay(display);
    return fail("no window given");
  }
  Window w = (Window)strtoul(argv[2], NULL, 0);
  if (strcmp(command, "close") == 0) {
    status = send_to(w, w, "WM_PROTOCOLS", (long)XInternAtom(display, "WM_DELETE_WINDOW", False), CurrentTime, 0,
                     NoEventMask);
  } else if (strcmp(command, "maximize") == 0 || strcmp(command, "restore") == 0) {
    status = send_to(root, w, "_NET_WM_STATE", command[0] == 'm' ? 1 /* add */ : 0 /* remove */,
                     (long)XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                     (long)XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False),
                     SubstructureRedirectMask | SubstructureNotifyMask);
  } else if (strcmp(command, "geometry") == 0) {
    XWindowAttributes a;
    Window child;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(display, w, &a)) {
      status = fail("no such window");
    } else {
      XTranslateCoordinates(display, w, root, 0, 0, &x, &y, &child);
      printf("%d %d %d %d\n", x, y, a.width, a.height);
    }
  } else if (strcmp(command, "frame") == 0) {
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = NULL;
    long e[4] = {0, 0, 0, 0};
    if (XGetWindowProperty(display, w, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL,
                           &type, &format, &n, &after, &data) == Success &&
        data && n == 4 && format == 32)
      memcpy(e, data, sizeof e);
    if (data) XFree(data);
    printf("%ld %ld %ld %ld\n", e[0], e[1], e[2], e[3]);
  } else if (strcmp(command, "count") == 0 || strcmp(command, "bbox") == 0) {
    XImage* image = argc == 4 ? grab(w) : NULL;
    if (!image) {
      status = fail(argc == 4 ? "the window cannot be read (not shown?)" : "no colour given");
    } else {
      unsigned long want = strtoul(argv[3], NULL, 16);
      long count = 0;
      int x0 = image->width, y0 = image->height, x1 = 0, y1 = 0;
      for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
          if (rgb_at(image, x, y) == want) {
            ++count;
            if (x < x0) x0 = x;
            if (y < y0) y0 = y;
            if (x >= x1) x1 = x + 1;
            if (y >= y1) y1 = y + 1;
          }
      if (command[0] == 'c')
        printf("%ld\n", count);
      else if (count == 0)
        printf("none\n");
      else
        printf("%d %d %d %d\n", x0, y0, x1, y1);
      XDestroyImage(image);
    }
  } else if (strcmp(command, "lines") == 0) {
    XImage* image = argc == 5 ? grab(w) : NULL;
    if (!image) {
      status = fail(argc == 5 ? "the window cannot be read (not shown?)" : "no columns given");
    } else {
      int from = atoi(argv[3]), to = atoi(argv[4]);
      if (from < 0) from = 0;
      if (to > image->width) to = image->width;
      int lines = 0, in_line = 0;
      for (int y = 0; y < image->height; ++y) {
        int dark = 0;
        for (int x = from; x < to && !dark; ++x) dark = rgb_at(image, x, y) == 0;
        if (dark && !in_line) ++lines;
        in_line = dark;
      }
      printf("%d\n", lines);
      XDestroyImage(image);
    }
  } else {
    status = fail("unknown command");
  }
  XCloseDisplay(display);
  return status;
}
