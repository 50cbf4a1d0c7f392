#include "platform/display_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// The process that opened the display; processes forked from it share Xlib's handler.
pid_t DisplayOwner = 0;
using DisplayNameFunction = char* (*)(Display* display);
DisplayNameFunction DisplayName = nullptr;
XErrorHandler SdlErrorHandler = nullptr;
// On Wayland: libwayland's question whether a connection has failed, and SDL's connection, once a window
// has named it.
using ErrorFunction = int (*)(wl_display* display);
ErrorFunction WaylandError = nullptr;
wl_display* WaylandDisplay = nullptr;

// The line of a lost display, written by a thread of its own so that the game waits for it a second at most.
struct PendingLine {
  const char* Text;
  size_t Size;
  sem_t Written;
};

void* WriteLine(void* pending) {
  auto* line = static_cast<PendingLine*>(pending);
  while (write(STDERR_FILENO, line->Text, line->Size) < 0 && errno == EINTR) {
  }
  sem_post(&line->Written);
  return nullptr;
}

// Every file the game writes is written whole within one call of the main loop, and the loss is found in
// another (an event pump, a present), so ending here leaves none half written. Standard error may take
// nothing (a full pipe whose reader has stalled): the line is given up after a second, and the game ends as
// it would have. Its blocking mode stays as it is: whoever started the game shares that open file.
[[noreturn]] void EndOnDisplayLoss(const char* name) {
  char text[512];
  const int length = std::snprintf(text, sizeof text, "%s: the display %s was lost\n", program_invocation_short_name,
                                   name && *name ? name : "(unnamed)");
  if (length > 0) {
    PendingLine line{text, std::min(static_cast<size_t>(length), sizeof text - 1), {}};
    sem_init(&line.Written, 0, 0);
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += 1;
    pthread_t writer;
    if (pthread_create(&writer, nullptr, WriteLine, &line) == 0) {
      while (sem_clockwait(&line.Written, CLOCK_MONOTONIC, &deadline) != 0 && errno == EINTR) {
      }
    }
  }
  _exit(1);
}

// SDL shows a message box from a fork of the game, on a connection of its own. When that connection fails,
// the fork ends alone and silently: the game's own connection, which it shares, is left alone.
int EndOnXlibConnectionLoss(Display* display) {
  if (getpid() != DisplayOwner) _exit(1);
  EndOnDisplayLoss(DisplayName ? DisplayName(display) : nullptr);
}

// A request the server refused. In the game, SDL's handler answers it as before. In a fork it ends the fork
// alone, as a failed connection does: SDL's box makes one when its window is destroyed under it.
int PassRefusalToSdl(Display* display, XErrorEvent* error) {
  if (getpid() != DisplayOwner) _exit(1);
  return SdlErrorHandler ? SdlErrorHandler(display, error) : 0;
}

// SDL loads the display's client library itself, for its driver only. The reference taken here keeps it
// loaded for the rest of the run.
void* LoadedSymbol(const char* library, const char* symbol) {
  void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  return handle ? dlsym(handle, symbol) : nullptr;
}

}  // namespace

void WatchDisplayConnection(const char* driver) {
  if (!driver) return;
  if (std::strcmp(driver, "wayland") == 0) {
    WaylandError = reinterpret_cast<ErrorFunction>(LoadedSymbol("libwayland-client.so.0", "wl_display_get_error"));
    return;
  }
  // Once is enough: the reference taken below keeps Xlib, and the handlers in it, for the rest of the run.
  if (DisplayOwner != 0 || std::strcmp(driver, "x11") != 0) return;
  const auto setHandler =
      reinterpret_cast<XIOErrorHandler (*)(XIOErrorHandler)>(LoadedSymbol("libX11.so.6", "XSetIOErrorHandler"));
  const auto setRefusalHandler =
      reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(LoadedSymbol("libX11.so.6", "XSetErrorHandler"));
  DisplayName = reinterpret_cast<DisplayNameFunction>(LoadedSymbol("libX11.so.6", "XDisplayString"));
  if (!setHandler || !setRefusalHandler) return;
  DisplayOwner = getpid();
  setHandler(EndOnXlibConnectionLoss);
  // SDL put its own in when it started; it swaps others in for a while and puts back whatever it found.
  SdlErrorHandler = setRefusalHandler(PassRefusalToSdl);
}

void EndIfDisplayLost(SDL_Window* window) {
  if (!WaylandError) return;
  if (!WaylandDisplay) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return;
    WaylandDisplay = info.info.wl.display;
  }
  if (WaylandError(WaylandDisplay) == 0) return;
  const char* name = std::getenv("WAYLAND_DISPLAY");
  EndOnDisplayLoss(name && *name ? name : "wayland-0");
}
