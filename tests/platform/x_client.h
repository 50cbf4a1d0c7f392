// A small X client of the test's own: it finds the windows a program shows on a server, looks at their
// pixels and ends their connections, as xkill does.
#pragma once

#include <string>
#include <vector>

class XClient {
 public:
  // Window ids as the server gives them.
  using Window = unsigned long;

  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool Connected() const { return Display != nullptr; }
  // The windows shown on the screen (the root's viewable children), bottom to top.
  std::vector<Window> ShownWindows();
  // The process id a window's owner set on it (_NET_WM_PID), 0 when it set none.
  long OwnerPid(Window window);
  // The brightest colour channel of the window's pixels, 0 to 255; -1 when the window cannot be read.
  int Brightest(Window window);
  // Asks the window's owner to close it, as a window manager's close button does (WM_DELETE_WINDOW).
  void Close(Window window);
  // Destroys the window under its owner, as another client may.
  void Destroy(Window window);
  // Ends the connection of the client that made the window.
  void KillClientOf(Window window);

 private:
  void* Display = nullptr;
};
