#pragma once

#include <xcb/xcb.h>

#include <cstring>
#include <string>
#include <vector>

namespace ordax::test {

// Another program on the test's X server: a connection of its own with the
// windows it makes, as the companion or any other program would have them.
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
  // A round trip: everything sent before has reached the server.
  void Sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

  xcb_connection_t* c_;
  xcb_window_t root_ = 0;
};

}  // namespace ordax::test
