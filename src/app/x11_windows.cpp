#include "app/x11_windows.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace ordax {

namespace {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// A reply, or null with the error taken here: on Qt's own connection an error
// left over would reach its event queue as a warning (a window that went away
// between the list and the question is no fault).
template <typename T, typename Cookie>
Reply<T> Take(T* (*reply)(xcb_connection_t*, Cookie, xcb_generic_error_t**), xcb_connection_t* c,
              Cookie cookie) {
  xcb_generic_error_t* error = nullptr;
  Reply<T> r(reply(c, cookie, &error));
  std::free(error);
  return r;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  const auto reply = Take(xcb_intern_atom_reply, c,
                          xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// A caption longer than this cannot be ours; its property is not read whole.
constexpr uint32_t kNameLongs = 64;

bool NameIs(xcb_get_property_reply_t* reply, std::string_view caption) {
  if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8 || reply->bytes_after != 0) {
    return false;
  }
  const auto* text = static_cast<const char*>(xcb_get_property_value(reply));
  const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply));
  return std::string_view(text, length) == caption;
}

// The windows to compare: the client list, or nothing when there is none.
bool ClientList(xcb_connection_t* c, xcb_window_t root, std::vector<xcb_window_t>& windows) {
  const xcb_atom_t list = Atom(c, "_NET_CLIENT_LIST");
  if (list == XCB_ATOM_NONE) return false;
  // A window manager lists thousands at most; the property is read whole.
  const auto reply = Take(xcb_get_property_reply, c,
                          xcb_get_property(c, 0, root, list, XCB_ATOM_WINDOW, 0, 1u << 20));
  if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32) return false;
  const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
  windows.assign(ids, ids + xcb_get_property_value_length(reply.get()) / 4);
  return true;
}

std::vector<xcb_window_t> RootChildren(xcb_connection_t* c, xcb_window_t root) {
  const auto tree = Take(xcb_query_tree_reply, c, xcb_query_tree(c, root));
  if (!tree) return {};
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  return {children, children + xcb_query_tree_children_length(tree.get())};
}

// Whether the window manager takes _NET_ACTIVE_WINDOW requests.
bool ActivatesWindows(xcb_connection_t* c, xcb_window_t root, xcb_atom_t activeWindow) {
  const xcb_atom_t supported = Atom(c, "_NET_SUPPORTED");
  if (supported == XCB_ATOM_NONE || activeWindow == XCB_ATOM_NONE) return false;
  const auto reply = Take(xcb_get_property_reply, c,
                          xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096));
  if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  return std::find(atoms, atoms + count, activeWindow) != atoms + count;
}

}  // namespace

bool X11TopLevelWindowExists(xcb_connection_t* c, xcb_window_t root, std::string_view caption) {
  if (!c || xcb_connection_has_error(c)) return false;
  std::vector<xcb_window_t> windows;
  if (!ClientList(c, root, windows)) windows = RootChildren(c, root);
  const xcb_atom_t netWmName = Atom(c, "_NET_WM_NAME");
  const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");

  // Every request first, then the replies: one round trip for all windows.
  struct Names {
    xcb_get_property_cookie_t net;
    xcb_get_property_cookie_t wm;
  };
  std::vector<Names> cookies;
  cookies.reserve(windows.size());
  for (xcb_window_t w : windows) {
    cookies.push_back(
        {xcb_get_property(c, 0, w, netWmName, utf8, 0, kNameLongs),
         xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, kNameLongs)});
  }
  bool found = false;
  for (const Names& names : cookies) {
    // Every reply is taken, also after a match, so none is left queued.
    const auto net = Take(xcb_get_property_reply, c, names.net);
    const auto wm = Take(xcb_get_property_reply, c, names.wm);
    found = found || NameIs(net.get(), caption) || NameIs(wm.get(), caption);
  }
  return found;
}

namespace {

// The connection of Qt's X11 platform; none on any other.
xcb_connection_t* QtConnection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

}  // namespace

bool TopLevelWindowExists(std::string_view caption) {
  xcb_connection_t* c = QtConnection();
  if (!c) return false;
  for (xcb_screen_iterator_t s = xcb_setup_roots_iterator(xcb_get_setup(c)); s.rem;
       xcb_screen_next(&s)) {
    if (X11TopLevelWindowExists(c, s.data->root, caption)) return true;
  }
  return false;
}

void X11ActivateWindow(xcb_connection_t* c, xcb_window_t window) {
  if (!c || xcb_connection_has_error(c) || window == XCB_WINDOW_NONE) return;
  const auto tree = Take(xcb_query_tree_reply, c, xcb_query_tree(c, window));
  if (!tree) return;
  const xcb_window_t root = tree->root;
  const xcb_atom_t activeWindow = Atom(c, "_NET_ACTIVE_WINDOW");
  if (ActivatesWindows(c, root, activeWindow)) {
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = activeWindow;
    message.data.data32[0] = 2;  // source: a pager, on the user's behalf
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
  } else {
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
  }
  xcb_flush(c);
}

void ActivateWindowOnX11(unsigned long long windowId) {
  if (xcb_connection_t* c = QtConnection()) {
    X11ActivateWindow(c, static_cast<xcb_window_t>(windowId));
  }
}

}  // namespace ordax
