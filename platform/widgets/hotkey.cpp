#include "platform/widgets/hotkey.h"

#include <algorithm>
#include <vector>

#include "platform/core/dispatch.h"
#include "platform/core/service.h"

namespace platform {

namespace {

using detail::KeyCombination;

struct Registration {
  const HotKey* owner;
  KeyCombination combination;
  detail::HotKeyPress press;
  HotKeyBackend* backend;
};

std::vector<Registration>& Registrations() {
  static std::vector<Registration> registrations;
  return registrations;
}

std::vector<HotKeyListener*>& Listeners() {
  static std::vector<HotKeyListener*> listeners;
  return listeners;
}

}  // namespace

namespace detail {

std::optional<KeyCombination> KeyCombinationOf(int32_t macKeyCode, int32_t macModifiers) {
  static constexpr struct {
    int32_t mac;
    KeyCombination::Key key;
  } kKeys[] = {{HotKey::kKeyReturn, KeyCombination::Key::Return}, {HotKey::kKeySpace, KeyCombination::Key::Space}};
  static constexpr struct {
    int32_t mac;
    uint8_t modifier;
  } kModifiers[] = {{HotKey::kCommand, KeyCombination::kSuper},
                    {512, KeyCombination::kShift},
                    {2048, KeyCombination::kAlt},
                    {4096, KeyCombination::kControl}};

  KeyCombination combination;
  const auto key = std::find_if(std::begin(kKeys), std::end(kKeys),
                                [&](const auto& k) { return k.mac == macKeyCode; });
  if (key == std::end(kKeys)) return std::nullopt;
  combination.key = key->key;
  int32_t unmapped = macModifiers;
  for (const auto& m : kModifiers)
    if (macModifiers & m.mac) {
      combination.modifiers |= m.modifier;
      unmapped &= ~m.mac;
    }
  if (unmapped != 0) return std::nullopt;
  return combination;
}

std::optional<HotKeyPress> RegisteredPress(const HotKeyBackend& backend, const KeyCombination& combination) {
  for (const Registration& r : Registrations())
    if (r.combination == combination && r.backend == &backend) return r.press;
  return std::nullopt;
}

void DeliverHotKeyPress(const HotKeyPress& press) {
  // A handler may destroy listeners: each is looked up again before its turn.
  const std::vector<HotKeyListener*> listening = Listeners();
  for (HotKeyListener* listener : listening) {
    const auto& now = Listeners();
    if (std::find(now.begin(), now.end(), listener) == now.end()) continue;
    Dispatch("HotKeyPressed", [&] { listener->Event_HotKeyPressed(press.signature, press.id); });
  }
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
    it->backend->Ungrab(it->combination);
    it = registrations.erase(it);
  }
}

void HotKey::AddKey(int32_t macKeyCode, int32_t macModifiers, int32_t signature, int32_t id) {
  const std::optional<KeyCombination> combination = detail::KeyCombinationOf(macKeyCode, macModifiers);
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
  HotKeyBackend& backend = Service<HotKeyBackend>::Get();
  LastError = backend.Grab(*combination);
  if (LastError == 0) registrations.push_back({this, *combination, {signature, id}, &backend});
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

}  // namespace platform
