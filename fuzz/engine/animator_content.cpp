// Arbitrary bytes as animation content, then played: the input is split at
// 0x01 bytes into documents (a controller, a clip, an override of the
// controller, a timeline) and the bytes that drive 200 steps of an animator
// on whichever controller was read and of a director playing the timeline
// with its tracks bound, writing parameters, speeds, Play requests and
// director jumps. Every document is read or refused with an
// AnimatorContentError; playing never fails.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayableDirector.h"
#include "engine/Timeline.h"
#include "engine/animation/AnimatorContent.h"
#include "engine/audio/AudioSource.h"

namespace {

// Asks the animator for things from inside its notifications.
class MeddlingBehaviour : public engine::StateMachineBehaviour {
  VORN_ENGINE_TYPE(MeddlingBehaviour, engine::StateMachineBehaviour)

 public:
  // Calls back into the animator while it is still notifying: a Play on the same layer for states
  // with an odd name hash, then SetTrigger on every parameter, whatever its type.
  void OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) override {
    if (info.shortNameHash & 1) a.Play("S", layer, 0.0f);
    for (const auto& p : a.parameters()) a.SetTrigger(p.nameHash);
  }
  void OnStateExit(engine::Animator& a, const engine::AnimatorStateInfo&, int) override {
    // Sets the controller already in use, so the animator has to cope with a controller assignment
    // in the middle of an exit.
    a.SetRuntimeAnimatorController(a.runtimeAnimatorController());
  }
};

// Cuts at the first four 0x01 bytes and leaves any later ones in the last part. The result is one
// to five views into the input, and an empty input gives one empty part.
std::vector<std::string_view> SplitDocuments(std::string_view in) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i < in.size() && parts.size() < 4; ++i) {
    if (in[i] != '\x01') continue;
    parts.push_back(in.substr(start, i - start));
    start = i + 1;
  }
  parts.push_back(in.substr(start));
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Process-wide set-up, done on the first input only.
  static const bool once = [] {
    engine::Log::SetEnabled(false);
    engine::TypeRegistry::Register<MeddlingBehaviour>();
    return true;
  }();
  (void)once;
  engine::Engine::Reset();
  const auto parts = SplitDocuments(std::string_view(reinterpret_cast<const char*>(data), size));
  // Owns the parsed controller and timeline. The animator and director get raw pointers to them,
  // so this list must outlive the playing below.
  std::vector<std::unique_ptr<engine::Object>> controllers;
  using Reader = void (*)(std::string_view, std::vector<std::unique_ptr<engine::Object>>&);
  // Indexed by document position, so the order is part of the input format: controller, clip,
  // override, timeline. A fifth part has no reader, as it holds the driving bytes.
  const Reader readers[] = {
      [](std::string_view json, std::vector<std::unique_ptr<engine::Object>>& out) {
        // Parsing comes first, so a refused document throws before anything is registered as
        // Fuzz/Base.
        auto c = engine::AnimatorContent::ParseController(json);
        engine::AnimatorController::RegisterJson("Fuzz/Base", std::string(json));
        out.push_back(std::make_unique<engine::AnimatorController>("Fuzz", std::move(c)));
      },
      [](std::string_view json, std::vector<std::unique_ptr<engine::Object>>&) {
        auto clip = engine::AnimatorContent::ParseClip(json);
        if (clip->length < 0.0f || clip->events.size() > engine::AnimatorContentLimits::kMaxEvents) __builtin_trap();
      },
      [](std::string_view json, std::vector<std::unique_ptr<engine::Object>>& out) {
        // The override is loaded through the catalogue instead of a direct parser call. A null
        // result is accepted; an object that is no controller is a fault only when the document
        // declares the override kind.
        engine::AssetCatalogue::RegisterText("Fuzz/Override", std::string(json));
        engine::Object* o = engine::AssetCatalogue::LoadAsset("Fuzz/Override");
        if (o && !dynamic_cast<engine::RuntimeAnimatorController*>(o) && engine::AnimatorContent::DocumentKind(json) ==
                                                                              engine::AnimatorContent::kOverrideKind) {
          __builtin_trap();
        }
        (void)out;
      },
      [](std::string_view json, std::vector<std::unique_ptr<engine::Object>>& out) {
        auto timeline = engine::AnimatorContent::ParseTimeline(json);
        // Written as a negated comparison so that a NaN duration traps too; "duration < 0" would
        // let it through.
        if (!(timeline->duration() >= 0.0) || timeline->tracks().size() > 256) __builtin_trap();
        out.push_back(std::move(timeline));
      },
  };
  for (size_t i = 0; i < parts.size() && i < std::size(readers); ++i) {
    try {
      // Each document has its own try, so a refused controller does not keep the timeline from
      // being read.
      readers[i](parts[i], controllers);
    } catch (const engine::AnimatorContentError&) {
    }
  }
  auto* go = engine::GameObject::Create("MODEL");
  auto* animator = go->AddComponent<engine::Animator>();
  animator->SetApplyRootMotion(true);
  auto* source = go->AddComponent<engine::AudioSource>();
  engine::TimelineAsset* timeline = nullptr;
  // Only the controller and timeline readers add to the list, so it holds at most one of each.
  for (auto& o : controllers) {
    if (auto* t = dynamic_cast<engine::TimelineAsset*>(o.get())) timeline = t;
    if (auto* c = dynamic_cast<engine::RuntimeAnimatorController*>(o.get())) animator->SetRuntimeAnimatorController(c);
  }
  auto* stage = engine::GameObject::Create("Stage");
  auto* director = engine::GameObject::Create("Cut")->AddComponent<engine::PlayableDirector>();
  // Null when no timeline was read; the driving bytes still call the director in that case.
  director->SetPlayableAsset(timeline);
  if (timeline) {
    // Every kind of binding the cut scenes make: the model, its animator,
    // its source, and another object.
    size_t k = 0;
    for (engine::TrackAsset* t : timeline->outputTracks()) {
      engine::Object* targets[] = {go, animator, source, stage};
      // Targets rotate in track order: the first four tracks get the model, animator, source and
      // stage, the fifth the model again.
      director->SetGenericBinding(t, targets[k++ % 4]);
    }
    director->SetReferenceValue("Ship", stage);
    director->Play();
  }
  if (auto* o = dynamic_cast<engine::RuntimeAnimatorController*>(engine::AssetCatalogue::LoadAsset("Fuzz/Override"))) {
    // The override replaces the base controller only when the first driving byte is odd, so inputs
    // can reach both cases.
    if (parts.size() > 4 && !parts[4].empty() && (parts[4][0] & 1)) animator->SetRuntimeAnimatorController(o);
  }
  const std::string_view drive = parts.size() > 4 ? parts[4] : std::string_view();
  for (int step = 0; step < 200; ++step) {
    for (size_t k = 0; k < 2 && !drive.empty(); ++k) {
      // Two driving bytes per step, wrapping around at the end: with 5 bytes, step 2 reads indexes
      // 4 and 0.
      const size_t at = (static_cast<size_t>(step) * 2 + k) % drive.size();
      const uint8_t b = static_cast<uint8_t>(drive[at]);
      const auto& params = animator->parameters();
      // Picks one of the controller's parameters by remainder; with none, the byte itself serves
      // as the id. The declared type is not looked at, so setters also meet parameters of another
      // type.
      const int id = params.empty() ? b : params[b % params.size()].nameHash;
      // The top three bits choose the action and the byte's lower bits shape its arguments. 0xC3
      // is case 6: bit 0 selects "S", bit 1 selects layer 0, and the last argument is 3.
      switch (b >> 5) {
        case 0: animator->SetFloat(id, static_cast<float>(b) - 100.0f); break;
        case 1: animator->SetInteger(id, b % 5); break;
        case 2: animator->SetBool(id, b & 1); break;
        case 3: animator->SetTrigger(id); break;
        case 4: animator->ResetTrigger(id); break;
        case 5: animator->SetSpeed(static_cast<float>(b & 7) * 0.5f); break;
        case 6: animator->Play(b & 1 ? "S" : "Idle", (b & 2) ? 0 : -1, static_cast<float>(b & 3)); break;
        default:
          // The three tests are independent, so one byte can do all of them in this order: 0xE7
          // jumps to time 6, stops, then plays.
          if (b & 1) director->SetTime(static_cast<double>(b & 0x1e));
          if (b & 2) director->Stop();
          if (b & 4) director->Play();
          break;
      }
    }
    // Steps 49, 99, 149 and 199 leap 7.5 seconds at once; the others advance a thirtieth of a
    // second.
    engine::Engine::Tick(step % 50 == 49 ? 7.5f : 1.0f / 30.0f);
    for (int l = 0; l < animator->layerCount(); ++l) {
      const auto info = animator->GetCurrentAnimatorStateInfo(l);
      // Checked on each layer after every step; the negated form catches NaN as well as negative
      // lengths.
      if (!(info.length >= 0.0f)) __builtin_trap();
    }
  }
  // Runs while the controllers list is still alive, since that is destroyed only on return, so the
  // engine never resets with its assets already freed.
  engine::Engine::Reset();
  return 0;
}
