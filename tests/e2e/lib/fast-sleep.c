/* Preloaded into the program by end-to-end tests only: every sleep of 100 seconds or more is
 * shortened a hundredfold, so the screenshot schedule (waits of 120 s and more) runs in seconds
 * while shorter sleeps (the 5-second activity checks, timers of the UI) keep their length.
 * The program itself has no such switch. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <time.h>

static struct timespec shortened(const struct timespec* t) {
  struct timespec out = *t;
  if (t->tv_sec >= 100) {
    long long ns = (long long)t->tv_sec * 10000000LL + t->tv_nsec / 100;
    out.tv_sec = (time_t)(ns / 1000000000LL);
    out.tv_nsec = (long)(ns % 1000000000LL);
  }
  return out;
}

int nanosleep(const struct timespec* request, struct timespec* remaining) {
  static int (*real)(const struct timespec*, struct timespec*);
  if (!real) real = (int (*)(const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "nanosleep");
  const struct timespec t = shortened(request);
  return real(&t, remaining);
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* request,
                    struct timespec* remaining) {
  static int (*real)(clockid_t, int, const struct timespec*, struct timespec*);
  if (!real) {
    real = (int (*)(clockid_t, int, const struct timespec*, struct timespec*))dlsym(
        RTLD_NEXT, "clock_nanosleep");
  }
  if (flags & TIMER_ABSTIME) return real(clock, flags, request, remaining);
  const struct timespec t = shortened(request);
  return real(clock, flags, &t, remaining);
}
