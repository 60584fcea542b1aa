// Arbitrary bytes as an action-map document and the device events played
// on it: the input is split at its first 0x00 byte into the document (read
// or refused with an InputActionError) and up to 500 events of 6 bytes each
// (kind, index, key, x, y), applied over frames with every notification of
// every action handled, some of them enabling, disabling or re-subscribing
// actions from inside the callback. Playing never fails.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputDevices.h"

namespace {

using engine::input::CallbackContext;
using engine::input::DeviceEvent;
using engine::input::InputAction;
using engine::input::InputActionAsset;

constexpr size_t kEventBytes = 6;
constexpr size_t kMaxEvents = 500;

// A document that parses, so the events always have actions to drive when
// the fuzzed one is refused.
constexpr std::string_view kFallback = R"doc({"name":"F","maps":[{"name":"M","actions":[
{"name":"V","type":"Value","initialStateCheck":true},{"name":"B","type":"Button","interactions":"Hold(duration=0.01)"},
{"name":"P","type":"PassThrough"}],"bindings":[
{"name":"w","path":"2DVector","action":"V","isComposite":true},{"name":"up","path":"<Keyboard>/w","action":"V","isPartOfComposite":true},
{"name":"left","path":"<Keyboard>/a","action":"V","isPartOfComposite":true},{"path":"<Gamepad>/leftStick","action":"V"},
{"path":"<Touchscreen>/touch0/delta","action":"V"},{"name":"c","path":"OneModifier","action":"B","isComposite":true},
{"name":"modifier","path":"<Keyboard>/ctrl","action":"B","isPartOfComposite":true},
{"name":"binding","path":"<Keyboard>/f1","action":"B","isPartOfComposite":true},{"path":"<Mouse>/leftButton","action":"B"},
{"path":"<Mouse>/scroll","action":"P","processors":"InvertVector2(invertX=false)"}]}]})doc";

engine::KeyCode Key(uint8_t b) {
  static constexpr engine::KeyCode kKeys[] = {
      engine::KeyCode::W,      engine::KeyCode::A,        engine::KeyCode::S,           engine::KeyCode::D,
      engine::KeyCode::F1,     engine::KeyCode::F2,       engine::KeyCode::LeftShift,   engine::KeyCode::LeftControl,
      engine::KeyCode::Tab,    engine::KeyCode::Space,    engine::KeyCode::BackQuote,   engine::KeyCode::Alpha1};
  if (b & 0x80) return static_cast<engine::KeyCode>(b);  // also codes no key has
  return kKeys[b % (sizeof kKeys / sizeof kKeys[0])];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEnabled(false);
  const auto* end = data + size;
  const auto* split = data;
  while (split != end && *split != 0) ++split;
  const std::string_view text(reinterpret_cast<const char*>(data), static_cast<size_t>(split - data));
  std::unique_ptr<InputActionAsset> asset;
  try {
    asset = InputActionAsset::FromJson(text);
  } catch (const engine::input::InputActionError&) {
    asset = InputActionAsset::FromJson(kFallback);
  }
  std::vector<InputAction*> actions;
  for (const auto& m : asset->actionMaps())
    for (const auto& a : m->actions()) actions.push_back(a.get());
  uint32_t seen = 0;
  for (InputAction* a : actions) {
    a->started.Add([&seen](const CallbackContext& c) { seen += static_cast<uint32_t>(c.control.id); });
    a->performed.Add([&seen, a](const CallbackContext& c) {
      const engine::Vector2 v = c.ReadValue<engine::Vector2>();
      if (v.x > 0.9f) a->Disable();
      seen += static_cast<uint32_t>(c.control.path().size());
    });
    a->canceled.Add([a, &actions](const CallbackContext&) {
      if (!actions.empty()) actions[(reinterpret_cast<uintptr_t>(a) >> 4) % actions.size()]->Enable();
    });
  }
  asset->Enable();
  const uint8_t* p = split == end ? end : split + 1;
  for (size_t n = 0; n < kMaxEvents && end - p >= static_cast<std::ptrdiff_t>(kEventBytes); ++n, p += kEventBytes) {
    DeviceEvent e;
    e.type = static_cast<DeviceEvent::Type>(p[0] % 10);
    e.index = static_cast<int8_t>(p[1] % 4 - 1);  // -1..2: out of range too
    e.indirect = (p[1] & 0x10) != 0;
    e.key = Key(p[2]);
    e.value = engine::Vector2(static_cast<float>(static_cast<int8_t>(p[3])) * 8.0f,
                              static_cast<float>(static_cast<int8_t>(p[4])) * 8.0f);
    engine::input::InputDevices::QueueEvent(e);
    if (p[5] & 1) engine::Engine::Tick(static_cast<float>(p[5]) / 1024.0f);
    if (p[5] == 0xFF) asset->Disable();
    if (p[5] == 0xFE) asset->Enable();
  }
  engine::Engine::Tick(0.02f);
  asset.reset();
  engine::Engine::Tick(0.02f);
  engine::Engine::Reset();
  return static_cast<int>(seen & 0);
}
