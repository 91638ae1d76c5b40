// The floor under the launcher's window figures: the least an X client can do
// to show a window of the launcher's size. It holds a global key (Super+F12)
// the way the launcher holds its hot key; each press maps its 473 by 276
// window or unmaps it again, and every exposure is filled with one request.
//   floor           waits for the key
//   floor --shown   maps the window at once (a start to a window on screen)
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 2;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;

  const uint16_t width = 473, height = 276;
  const xcb_window_t window = xcb_generate_id(c);
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_EVENT_MASK_EXPOSURE};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, (screen->width_in_pixels - width) / 2,
                    (screen->height_in_pixels - height) / 2, width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
  const xcb_gcontext_t fill = xcb_generate_id(c);
  const uint32_t colour = 0xCCCCCC;
  xcb_create_gc(c, fill, window, XCB_GC_FOREGROUND, &colour);

  xcb_key_symbols_t* keysyms = xcb_key_symbols_alloc(c);
  xcb_keycode_t* key = xcb_key_symbols_get_keycode(keysyms, XK_F12);
  xcb_grab_key(c, 1, screen->root, XCB_MOD_MASK_4, key[0], XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  std::free(key);
  xcb_key_symbols_free(keysyms);

  bool shown = argc > 1 && std::strcmp(argv[1], "--shown") == 0;
  if (shown) xcb_map_window(c, window);
  xcb_flush(c);

  while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
    switch (e->response_type & 0x7f) {
      case XCB_KEY_PRESS:
        shown = !shown;
        shown ? xcb_map_window(c, window) : xcb_unmap_window(c, window);
        break;
      case XCB_EXPOSE: {
        const xcb_rectangle_t all{0, 0, width, height};
        if (reinterpret_cast<xcb_expose_event_t*>(e)->count == 0) xcb_poly_fill_rectangle(c, window, fill, 1, &all);
        break;
      }
      default: break;
    }
    std::free(e);
    xcb_flush(c);
  }
  return 0;
}
