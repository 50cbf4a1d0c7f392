/*
 * Implements the test's X client over Xlib. The constructor opens the display and installs
 * handlers so that a lost server or a failed request does not end the test program; when the
 * display cannot be opened every method does nothing, or returns an empty list, 0 or -1. Window
 * listing, owner lookup and pixel reading are plain queries, while Close, Destroy and KillClientOf
 * send their request and then XSync, so it has reached the server and any error has been handled
 * before they return.
 */
#include "x_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace {

// Xlib ends a client whose server goes away; the test's client is closed before its server ends, and
// should a check leave it open, its calls then fail rather than end the test program.
void KeepRunning(::Display*, void*) {}

// A window can go between two requests about it: the request then fails, and the program goes on.
int PassOver(::Display*, XErrorEvent*) { return 0; }

::Display* Of(void* display) { return static_cast<::Display*>(display); }

}  // namespace

XClient::XClient(const std::string& display) {
  ::Display* opened = XOpenDisplay(display.c_str());
  // Display stays null, which Connected reports and every method checks.
  if (!opened) return;
  XSetIOErrorExitHandler(opened, KeepRunning, nullptr);
  // XSetErrorHandler applies to the whole process, not to this display alone.
  XSetErrorHandler(PassOver);
  Display = opened;
}

XClient::~XClient() {
  if (Display) XCloseDisplay(Of(Display));
}

std::vector<XClient::Window> XClient::ShownWindows() {
  std::vector<Window> shown;
  if (!Display) return shown;
  ::Display* display = Of(Display);
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  // On failure there is no child list to free.
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return shown;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    // A window gone since the tree was read fails here and is skipped.
    if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
      shown.push_back(children[i]);
    }
  }
  if (children) XFree(children);
  return shown;
}

long XClient::OwnerPid(Window window) {
  if (!Display) return 0;
  ::Display* display = Of(Display);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom pid = XInternAtom(display, "_NET_WM_PID", False);
  long owner = 0;
  // Xlib returns format-32 data as an array of long, so one long is read; any other type, format
  // or count leaves the owner at 0, and the data is freed whenever Xlib returned some.
  if (XGetWindowProperty(display, window, pid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
          Success &&
      data && format == 32 && items == 1) {
    owner = *reinterpret_cast<long*>(data);
  }
  if (data) XFree(data);
  return owner;
}

int XClient::Brightest(Window window) {
  if (!Display) return -1;
  ::Display* display = Of(Display);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return -1;
  // Reads the whole window from its corner in all planes; a window that cannot be read gives no
  // image and -1.
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return -1;
  unsigned long brightest = 0;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      // Channels are taken from bits 16-23, 8-15 and 0-7: a pixel 0x102030 gives max(0x10, 0x20,
      // 0x30) = 48.
      brightest = std::max({brightest, pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF});
    }
  }
  XDestroyImage(image);
  return static_cast<int>(brightest);
}

void XClient::Close(Window window) {
  if (!Display) return;
  ::Display* display = Of(Display);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  // data.l[0] carries the WM_DELETE_WINDOW atom and data.l[1] the time; sent with no event mask,
  // the message goes to the client that created the window.
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  // Waits until the server has handled the request before the test looks again.
  XSync(display, False);
}

void XClient::Destroy(Window window) {
  if (!Display) return;
  XDestroyWindow(Of(Display), window);
  XSync(Of(Display), False);
}

void XClient::KillClientOf(Window window) {
  if (!Display) return;
  // XKillClient takes any resource id and ends the connection of the client that created it.
  XKillClient(Of(Display), window);
  XSync(Of(Display), False);
}
