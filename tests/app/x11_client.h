#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace ordax::test {

// Another program on the test's X server: a connection of its own with the
// windows it makes, as the companion or any other program would have them; and
// what a window manager does for the user: finding a program's windows, giving
// one the focus, and the close button.
class X11Client {
 public:
  explicit X11Client(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
    if (!xcb_connection_has_error(c_))
      root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  }
  ~X11Client() { xcb_disconnect(c_); }
  X11Client(const X11Client&) = delete;
  X11Client& operator=(const X11Client&) = delete;

  bool Connected() const { return root_ != 0; }
  xcb_connection_t* Connection() const { return c_; }
  xcb_window_t Root() const { return root_; }

  // A top-level window, unmapped, with the captions given (null: none set).
  xcb_window_t Window(const char* wmName, const char* netWmName) {
    const xcb_window_t w = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, 10, 10, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    if (wmName) SetText(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, wmName);
    if (netWmName) SetText(w, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), netWmName);
    Sync();
    return w;
  }
  void Map(xcb_window_t w) {
    xcb_map_window(c_, w);
    Sync();
  }
  void Destroy(xcb_window_t w) {
    xcb_destroy_window(c_, w);
    Sync();
  }
  void Focus(xcb_window_t w) {
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, w, XCB_CURRENT_TIME);
    Sync();
  }
  xcb_window_t FocusedWindow() {
    xcb_get_input_focus_reply_t* r =
        xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
    const xcb_window_t w = r ? r->focus : 0;
    std::free(r);
    return w;
  }
  // The top-level windows captioned `caption` (WM_NAME or _NET_WM_NAME), of
  // any program; with `viewableOnly`, those mapped.
  // Under a window manager the programs' windows are in its _NET_CLIENT_LIST
  // (the root's children are its frames); without one, the root's children.
  std::vector<xcb_window_t> TopLevels(std::string_view caption, bool viewableOnly) {
    std::vector<xcb_window_t> found;
    std::vector<xcb_window_t> windows;
    if (WindowManagerChecks()) {
      for (const uint32_t w : Values(root_, "_NET_CLIENT_LIST")) windows.push_back(w);
    } else {
      xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr);
      if (!tree) return found;
      const xcb_window_t* children = xcb_query_tree_children(tree);
      windows.assign(children, children + xcb_query_tree_children_length(tree));
      std::free(tree);
    }
    for (const xcb_window_t w : windows) {
      if (Text(w, XCB_ATOM_WM_NAME) != caption && Text(w, Atom("_NET_WM_NAME")) != caption) {
        continue;
      }
      if (viewableOnly) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        if (!viewable) continue;
      }
      found.push_back(w);
    }
    return found;
  }
  // Whether a window manager runs: the root names it (not a list a test set).
  bool WindowManagerChecks() { return !Values(root_, "_NET_SUPPORTING_WM_CHECK").empty(); }
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // Where `w` is on the screen.
  Rect Geometry(xcb_window_t w) {
    Rect r;
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
    xcb_translate_coordinates_reply_t* t =
        xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, 0, 0), nullptr);
    if (g && t) r = {t->dst_x, t->dst_y, g->width, g->height};
    std::free(g);
    std::free(t);
    return r;
  }
  // The close button of a window manager: WM_DELETE_WINDOW asks the program
  // to close the window, which it may refuse.
  void RequestClose(xcb_window_t w) {
    xcb_client_message_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = Atom("WM_PROTOCOLS");
    e.data.data32[0] = Atom("WM_DELETE_WINDOW");
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c_, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    Sync();
  }
  // The root's _NET_CLIENT_LIST, as a window manager keeps it; empty: removed.
  void SetClientList(const std::vector<xcb_window_t>& windows) {
    const xcb_atom_t list = Atom("_NET_CLIENT_LIST");
    if (windows.empty()) {
      xcb_delete_property(c_, root_, list);
    } else {
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, list, XCB_ATOM_WINDOW, 32,
                          static_cast<uint32_t>(windows.size()), windows.data());
    }
    Sync();
  }

  // A property of 32-bit values (CARDINAL, ATOM, WINDOW); empty when unset.
  std::vector<uint32_t> Values(xcb_window_t w, const char* property) {
    std::vector<uint32_t> values;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, Atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 16),
        nullptr);
    if (r && r->format == 32) {
      const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
      values.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return values;
  }
  // The names of the atoms a property of atoms holds.
  std::vector<std::string> AtomNames(xcb_window_t w, const char* property) {
    std::vector<std::string> names;
    for (const uint32_t atom : Values(w, property)) {
      xcb_get_atom_name_reply_t* r =
          xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, atom), nullptr);
      if (r) {
        names.emplace_back(xcb_get_atom_name_name(r),
                           static_cast<std::size_t>(xcb_get_atom_name_name_length(r)));
      }
      std::free(r);
    }
    return names;
  }
  bool Viewable(xcb_window_t w) {
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
    const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return viewable;
  }

 private:
  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : 0;
    std::free(r);
    return atom;
  }
  void SetText(xcb_window_t w, xcb_atom_t property, xcb_atom_t type, const char* text) {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, property, type, 8,
                        static_cast<uint32_t>(std::strlen(text)), text);
  }
  std::string Text(xcb_window_t w, xcb_atom_t property) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    std::string text;
    if (r && r->format == 8) {
      text.assign(static_cast<const char*>(xcb_get_property_value(r)),
                  static_cast<std::size_t>(xcb_get_property_value_length(r)));
    }
    std::free(r);
    return text;
  }
  // A round trip: everything sent before has reached the server.
  void Sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

  xcb_connection_t* c_;
  xcb_window_t root_ = 0;
};

}  // namespace ordax::test
