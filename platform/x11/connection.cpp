#include "platform/x11/connection.h"

#include <xcb/xcb_keysyms.h>

#include <QGuiApplication>
#include <cstring>
#include <map>
#include <string>

namespace platform::x11 {

xcb_connection_t* Connection() {
  if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// Atoms last as long as the server: each is asked for once per connection.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  static xcb_connection_t* known = nullptr;
  static std::map<std::string, xcb_atom_t> atoms;
  if (known != connection) {
    atoms.clear();
    known = connection;
  }
  if (const auto found = atoms.find(name); found != atoms.end()) return found->second;
  const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  if (!reply) return XCB_ATOM_NONE;
  atoms[name] = reply->atom;
  return reply->atom;
}

std::vector<xcb_keycode_t> KeycodesOf(xcb_connection_t* connection, xcb_keysym_t keysym) {
  struct SymbolsDeleter {
    void operator()(xcb_key_symbols_t* p) const { xcb_key_symbols_free(p); }
  };
  static xcb_connection_t* known = nullptr;
  static std::unique_ptr<xcb_key_symbols_t, SymbolsDeleter> symbols;
  if (known != connection) {
    symbols.reset(xcb_key_symbols_alloc(connection));
    known = connection;
  }
  std::vector<xcb_keycode_t> keycodes;
  const Reply<xcb_keycode_t> list(xcb_key_symbols_get_keycode(symbols.get(), keysym));
  for (const xcb_keycode_t* k = list.get(); k && *k != XCB_NO_SYMBOL; ++k) keycodes.push_back(*k);
  return keycodes;
}

}  // namespace platform::x11
