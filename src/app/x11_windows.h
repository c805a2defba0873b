#pragma once

#include <xcb/xcb.h>

#include <string_view>

namespace ordax {

// Whether a top-level window captioned `caption` exists on the X server: the
// window manager's _NET_CLIENT_LIST when it keeps one, else the children of the
// root window, each compared by _NET_WM_NAME or WM_NAME. Hidden windows count,
// as they do for the program that owns them.
bool X11TopLevelWindowExists(xcb_connection_t* connection, xcb_window_t root,
                             std::string_view caption);

// The same on the X server this application's windows are on, every screen of
// it. Other Qt platforms (Wayland, offscreen) give no way to see another
// program's windows: there no window is found.
bool TopLevelWindowExists(std::string_view caption);

// Makes `window` the active window with the focus, as a task bar does when the
// user picks it: the window manager is asked through _NET_ACTIVE_WINDOW with
// the pager's source, which its focus-stealing rules let through, and without
// a window manager the input focus is set directly. Both at the server's
// current time: Qt's own request carries the time of the last event it saw,
// which is older than another program's focus change and then ignored.
void X11ActivateWindow(xcb_connection_t* connection, xcb_window_t window);

// The same for a window of this application, on X11 only.
void ActivateWindowOnX11(unsigned long long windowId);

}  // namespace ordax
