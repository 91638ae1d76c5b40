#include "platform/hotkey.h"

#include <X11/keysym.h>
#include <xcb/xproto.h>

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/dispatch.h"
#include "platform/hotkey_x11.h"

namespace platform {

namespace {

using detail::KeyCombination;

struct Registration {
  const HotKey* owner;
  KeyCombination combination;
  int32_t signature;
  int32_t id;
  bool throughTestBackend;
};

std::vector<Registration>& Registrations() {
  static std::vector<Registration> registrations;
  return registrations;
}

std::vector<HotKeyListener*>& Listeners() {
  static std::vector<HotKeyListener*> listeners;
  return listeners;
}

test::HotKeyBackend* g_testBackend = nullptr;
int32_t g_testRefusal = 0;

std::optional<KeyCombination> ToX11(int32_t macKeyCode, int32_t macModifiers) {
  static constexpr struct {
    int32_t mac;
    uint32_t keysym;
  } kKeys[] = {{HotKey::kKeyReturn, XK_Return}, {HotKey::kKeySpace, XK_space}};
  static constexpr struct {
    int32_t mac;
    uint16_t x11;
  } kModifiers[] = {{HotKey::kCommand, XCB_MOD_MASK_4},
                    {512, XCB_MOD_MASK_SHIFT},
                    {2048, XCB_MOD_MASK_1},
                    {4096, XCB_MOD_MASK_CONTROL}};

  KeyCombination combination;
  const auto key = std::find_if(std::begin(kKeys), std::end(kKeys),
                                [&](const auto& k) { return k.mac == macKeyCode; });
  if (key == std::end(kKeys)) return std::nullopt;
  combination.keysym = key->keysym;
  int32_t unmapped = macModifiers;
  for (const auto& m : kModifiers)
    if (macModifiers & m.mac) {
      combination.modifiers |= m.x11;
      unmapped &= ~m.mac;
    }
  if (unmapped != 0) return std::nullopt;
  return combination;
}

// Presses reach the listeners from the event loop, never from inside Qt's
// reading of X events: a handler may open windows and run nested loops.
QObject* Courier() {
  static QPointer<QObject> courier;
  if (!courier && QCoreApplication::instance()) courier = new QObject(QCoreApplication::instance());
  return courier;
}

void PostPress(const Registration& r) {
  QObject* courier = Courier();
  const int32_t signature = r.signature, id = r.id;
  const bool fromX11 = !r.throughTestBackend;
  const auto deliver = [signature, id, fromX11] {
    detail::DeliverHotKeyPress(signature, id);
    if (fromX11) detail::X11HotKeyHandled();
  };
  if (!courier) {
    deliver();
    return;
  }
  QMetaObject::invokeMethod(courier, deliver, Qt::QueuedConnection);
}

const Registration* Find(const KeyCombination& combination, bool throughTestBackend) {
  for (const Registration& r : Registrations())
    if (r.combination == combination && r.throughTestBackend == throughTestBackend) return &r;
  return nullptr;
}

}  // namespace

namespace detail {

void DeliverHotKeyPress(int32_t signature, int32_t id) {
  // A handler may destroy listeners: each is looked up again before its turn.
  const std::vector<HotKeyListener*> listening = Listeners();
  for (HotKeyListener* listener : listening) {
    const auto& now = Listeners();
    if (std::find(now.begin(), now.end(), listener) == now.end()) continue;
    Dispatch("HotKeyPressed", [&] { listener->Event_HotKeyPressed(signature, id); });
  }
}

bool X11HotKeyPressed(const KeyCombination& combination) {
  const Registration* r = Find(combination, false);
  if (r) PostPress(*r);
  return r != nullptr;
}

}  // namespace detail

int32_t OSTypeFromString(std::string_view text) {
  uint32_t code = 0;
  for (size_t i = 0; i < 4; ++i)
    code = (code << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : ' ');
  return static_cast<int32_t>(code);
}

HotKey::~HotKey() {
  auto& registrations = Registrations();
  for (auto it = registrations.begin(); it != registrations.end();) {
    if (it->owner != this) {
      ++it;
      continue;
    }
    if (!it->throughTestBackend) detail::UngrabX11(it->combination);
    it = registrations.erase(it);
  }
}

void HotKey::AddKey(int32_t macKeyCode, int32_t macModifiers, int32_t signature, int32_t id) {
  const std::optional<KeyCombination> combination = ToX11(macKeyCode, macModifiers);
  if (!combination) {
    LastError = kUnknownKey;
    return;
  }
  auto& registrations = Registrations();
  if (std::any_of(registrations.begin(), registrations.end(),
                  [&](const Registration& r) { return r.combination == *combination; })) {
    LastError = kBadAccess;
    return;
  }
  const bool throughTestBackend = g_testBackend != nullptr;
  LastError = throughTestBackend ? g_testRefusal : detail::GrabX11(*combination);
  if (LastError == 0) registrations.push_back({this, *combination, signature, id, throughTestBackend});
}

HotKeyListener::~HotKeyListener() {
  auto& listeners = Listeners();
  listeners.erase(std::remove(listeners.begin(), listeners.end(), this), listeners.end());
}

void HotKeyListener::Listen() {
  auto& listeners = Listeners();
  if (std::find(listeners.begin(), listeners.end(), this) == listeners.end()) listeners.push_back(this);
}

void HotKeyListener::Event_HotKeyPressed(int32_t, int32_t) {}

namespace test {

HotKeyBackend::HotKeyBackend() {
  Q_ASSERT(g_testBackend == nullptr);
  g_testBackend = this;
}

HotKeyBackend::~HotKeyBackend() {
  g_testBackend = nullptr;
  g_testRefusal = 0;
}

void HotKeyBackend::RefuseWith(int32_t error) { g_testRefusal = error; }

bool HotKeyBackend::Press(int32_t macKeyCode, int32_t macModifiers) {
  const std::optional<KeyCombination> combination = ToX11(macKeyCode, macModifiers);
  const Registration* r = combination ? Find(*combination, true) : nullptr;
  if (!r) return false;
  PostPress(*r);
  if (QObject* courier = Courier()) QCoreApplication::sendPostedEvents(courier, QEvent::MetaCall);
  return true;
}

}  // namespace test

}  // namespace platform
