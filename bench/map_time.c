/* How long a program takes from its start to its first window being mapped on the X server:
   the time from just before fork() to the MapNotify of a new top-level window, which the X
   server sends to whoever watches the root window's substructure, so nothing is polled.

     map_time PROGRAM [ARGUMENTS...]

   Prints the milliseconds and, once the program has stood shown for a moment, the most memory it
   held (its peak resident set, in KiB), then ends it (SIGTERM, and SIGKILL if it lingers). Meant for
   an X server without a window manager (Xvfb), where the program's own window is the first
   top-level window to be mapped; under a window manager the first map is the frame it puts
   around the window. Exit status 1 when the program ended, or nothing was mapped within 30 s. */
#include <X11/Xlib.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

/* Ends the child; its peak resident set in KiB, or -1. */
static long end_child(pid_t child) {
  struct rusage usage;
  kill(child, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (wait4(child, NULL, WNOHANG, &usage) == child) return usage.ru_maxrss;
    usleep(10000);
  }
  kill(child, SIGKILL);
  return wait4(child, NULL, 0, &usage) == child ? usage.ru_maxrss : -1;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: map_time PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "map_time: cannot open the display\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  const double start = now_ms();
  pid_t child = fork();
  if (child < 0) {
    perror("map_time: fork");
    return 1;
  }
  if (child == 0) {
    close(ConnectionNumber(display));
    execvp(argv[1], argv + 1);
    fprintf(stderr, "map_time: cannot start %s\n", argv[1]);
    _exit(127);
  }
  struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
  for (;;) {
    while (XPending(display)) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type == MapNotify && !e.xmap.override_redirect) {
        const double mapped = now_ms() - start;
        usleep(300000); /* the first picture shown, and whatever the program does right after */
        printf("%.1f %ld\n", mapped, end_child(child));
        XCloseDisplay(display);
        return 0;
      }
    }
    if (waitpid(child, NULL, WNOHANG) == child) {
      fprintf(stderr, "map_time: %s ended before it mapped a window\n", argv[1]);
      XCloseDisplay(display);
      return 1;
    }
    if (now_ms() - start > 30000) {
      fprintf(stderr, "map_time: no window within 30 seconds\n");
      goto done;
    }
    /* Wakes for the X server's next event, or every 50 ms to see whether the child ended. */
    if (poll(&fd, 1, 50) < 0 && errno != EINTR) break;
  }
done:
  end_child(child);
  XCloseDisplay(display);
  return 1;
}
