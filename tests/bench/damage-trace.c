// Records what is drawn on X windows: every rectangle the X server reports as damaged on each
// window named on the command line (through the DAMAGE extension), one line per rectangle,
//   <window index> <milliseconds since the start> <x> <y> <width> <height>
// until SIGTERM or SIGINT, or the given number of seconds. A toolkit window is drawn into its
// own X window, so this is the area the program redraws on the screen, frame by frame.
// Usage: damage-trace SECONDS WINDOW_ID [WINDOW_ID ...]   (ids in decimal or 0x hex)
// Build: cc -O2 -o damage-trace damage-trace.c -lXdamage -lXfixes -lX11
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static volatile sig_atomic_t stopping = 0;

static void on_signal(int signal_number) {
  (void)signal_number;
  stopping = 1;
}

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// A window that goes away while it is watched must not end the trace.
static int ignore_errors(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s SECONDS WINDOW_ID [WINDOW_ID ...]\n", argv[0]);
    return 2;
  }
  const double seconds = atof(argv[1]);
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "damage-trace: cannot open the display\n");
    return 1;
  }
  int event_base = 0;
  int error_base = 0;
  if (!XDamageQueryExtension(display, &event_base, &error_base)) {
    fprintf(stderr, "damage-trace: the X server has no DAMAGE extension\n");
    return 1;
  }
  XSetErrorHandler(ignore_errors);
  const int count = argc - 2;
  Window windows[16];
  if (count > 16) {
    fprintf(stderr, "damage-trace: at most 16 windows\n");
    return 2;
  }
  for (int i = 0; i < count; ++i) {
    windows[i] = (Window)strtoul(argv[i + 2], NULL, 0);
    XDamageCreate(display, windows[i], XDamageReportRawRectangles);
  }
  XSync(display, False);
  signal(SIGTERM, on_signal);
  signal(SIGINT, on_signal);
  setvbuf(stdout, NULL, _IOFBF, 1 << 16);

  const double start = now_ms();
  const double end = seconds > 0 ? start + seconds * 1000.0 : 0;
  struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
  while (!stopping && (end == 0 || now_ms() < end)) {
    if (!XPending(display)) {
      poll(&fd, 1, 200);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != event_base + XDamageNotify) continue;
    const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
    int index = 0;
    while (index < count && windows[index] != damage->drawable) ++index;
    printf("%d %.1f %d %d %u %u\n", index, now_ms() - start, damage->area.x, damage->area.y,
           damage->area.width, damage->area.height);
  }
  fflush(stdout);
  XCloseDisplay(display);
  return 0;
}
