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

}  // namespace ordax
