#include "platform/x11.h"

#include <QGuiApplication>
#include <cstdlib>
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
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  atoms[name] = atom;
  return atom;
}

}  // namespace platform::x11
