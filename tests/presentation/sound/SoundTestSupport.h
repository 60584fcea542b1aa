/*
 * Gives each sound test a fresh world and the means to drive it by hand. SoundTest resets the
 * static state before and after a test, puts its fakes behind the sound services and points the
 * engine at a temporary data directory. A test registers clips and settings, calls Start to bring
 * up the asset and sound managers, and then steps frames, since the routines move on only with
 * them. The fakes are shared between fixture and services, so a test changes options or draws by
 * writing their fields. The pool helpers then report what was played.
 */
#pragma once
// The sound tests' world: the engine stepped by hand, clips with lengths in
// the catalogue, the settings document as text, scripted draws, the options
// and pawns as plain fields, and popups recorded.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/storage/ApplicationData.h"
#include "framework/BaseAssetManager.h"
#include "presentation/sound/JukeBoxSoundManager.h"
#include "presentation/sound/SoundManager.h"
#include "presentation/sound/SoundServices.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "tests/shell/TableRows.h"
#include "tests/shell/fakes/FakePopups.h"

namespace soundtest {

class SoundTestAssets : public Arvelin::BaseAssetManager {
  VORN_ENGINE_TYPE(SoundTestAssets, Arvelin::BaseAssetManager)
};

// Draws in order; once a queue is empty, its fallback.
class ScriptedSoundRandom final : public VORN::ISoundRandom {
 public:
  std::deque<float> values;
  std::deque<int32_t> ints;
  float valueFallback = 0.5f;
  float Value() override {
    if (values.empty()) return valueFallback;
    const float v = values.front();
    values.pop_front();
    return v;
  }
  // Takes its draw from the same queue as Value, so one scripted number serves either call. A
  // queued 0.25 turns Range(0.8, 1.2) into 0.9.
  float Range(float min, float max) override { return min + (max - min) * Value(); }
  int32_t Range(int32_t min, int32_t max) override {
    if (ints.empty()) return min;
    const int32_t v = ints.front();
    ints.pop_front();
    // Scripted numbers are held inside the range, whose upper end is exclusive: a queued 7 for
    // Range(1, 4) gives 3. With nothing queued the answer is min.
    return v < min ? min : (v >= max ? max - 1 : v);
  }
};

class FakeSoundState final : public VORN::ISoundGameState {
 public:
  int32_t flags = 0;
  std::map<VORN::eOptionSoundSlider, int32_t> sliders;
  bool gvg = false;
  int32_t leaderPawn = 0;
  std::set<std::string> japaneseVoices;
  int64_t mapIndex = 0;

  int32_t SoundOptionFlags() override { return flags; }
  int32_t SliderValue(VORN::eOptionSoundSlider slider) override {
    // A slider the test has not set counts as 100, so a test names only the sliders it wants to
    // lower.
    auto it = sliders.find(slider);
    return it == sliders.end() ? 100 : it->second;
  }
  bool IsCurZoneGvg() override { return gvg; }
  // Pawn 0 is never the leader, although leaderPawn itself starts at 0.
  bool IsLeaderPawn(int32_t pawnId) override { return pawnId != 0 && pawnId == leaderPawn; }
  void AttachVoiceLocaleSuffix(std::string& name) override {
    // The set holds full names with the suffix: "A" becomes "A_JP" only if "A_JP" is listed.
    if (japaneseVoices.count(name + "_JP")) name += "_JP";
  }
  int64_t curMapIndex() override { return mapIndex; }
};

// These settings are static and outlive a test, so a new static switch in the sound code needs a
// line here, or its value leaks into the next test.
inline void ResetSoundWorld() {
  engine::Engine::Reset();
  VORN::SoundManager::ResetForTests();
  VORN::TableManager::ResetForTests();
  VORN::SoundServices::SetGameState(nullptr);
  VORN::SoundServices::SetRandom(nullptr);
  VORN::Utils::SetPopupServices(nullptr);
  VORN::JukeBoxSoundManager::SetSaveInterruptForTests(false);
  Arvelin::BaseSoundManager::isAutoPlayingParam = false;
}

class SoundTest : public ::testing::Test {
 protected:
  // One step is a sixtieth of a second, so Tick(60) with the default step is one second of play.
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    ResetSoundWorld();
    VORN::SoundServices::SetGameState(state);
    VORN::SoundServices::SetRandom(random);
    VORN::Utils::SetPopupServices(popups);
    const std::string pattern = (std::filesystem::temp_directory_path() / "vorn-sound-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer that ends
    // in a null character; that is why the string is copied first.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    ASSERT_NE(::mkdtemp(buf.data()), nullptr);
    dataDir = buf.data();
    engine::ApplicationData::SetPersistentDataPath(dataDir);
    VORN::SoundManager::RegisterEngineAssets();
  }
  void TearDown() override {
    ResetSoundWorld();
    engine::ApplicationData::ResetForTests();
    // With an error code, remove_all reports a failure instead of throwing out of the tear-down.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  static void Tick(int frames = 1, float dt = kDt) { engine::Engine::RunFrames(frames, dt); }
  static void Seconds(float seconds, float dt = kDt) {
    // Adding one half rounds to the nearest frame. 0.6 s is 36 frames, and a quotient just below
    // 36 would otherwise be cut to 35.
    Tick(static_cast<int>(seconds / dt + 0.5f), dt);
  }
  static void Clip(const std::string& name, float seconds) { engine::AudioClip::Register(name, seconds); }
  static void Settings(const std::string& json) { engine::AssetCatalogue::RegisterText("SoundController", json); }

  // The asset manager (which lists the catalogue's keys) and the sound
  // manager, both initialised; with `loadSettings` the settings too.
  VORN::SoundManager* Start(bool loadSettings = true) {
    // Clips and settings are registered before this call, because the asset manager lists the
    // catalogue's keys while it initialises.
    engine::GameObject* main = engine::GameObject::Create("GAME_MAIN");
    auto* assets = main->AddComponent<SoundTestAssets>();
    assets->StartRoutine(assets->Initialize());
    engine::GameObject* go = engine::GameObject::Create("SoundManager");
    sound = go->AddComponent<VORN::SoundManager>();
    sound->StartRoutine(sound->Initialize());
    Tick(4);
    if (loadSettings) {
      VORN::SoundManager::OnLoadSoundController();
      Tick(4);
    }
    return sound;
  }
  static engine::Transform* Target(const char* name = "Pawn", engine::Vector3 at = {}) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    return go->transform();
  }
  // Clips started on every pooled source.
  static size_t PooledPlays() {
    size_t n = 0;
    for (engine::AudioSource* s : VORN::SoundManager::PooledSources())
      if (s) n += s->playCount();
    return n;
  }
  static std::vector<std::string> PooledPlayNames() {
    // The names are grouped by source in pool order, which is not always the order in which they
    // were started.
    std::vector<std::string> names;
    for (engine::AudioSource* s : VORN::SoundManager::PooledSources())
      if (s)
        for (const std::string& n : s->playLog()) names.push_back(n);
    return names;
  }
  static engine::AudioSource* SourcePlaying(const std::string& clipName) {
    for (engine::AudioSource* s : VORN::SoundManager::PooledSources()) {
      // Inactive sources and those that have never played are passed over. The match is on the
      // last clip started, so a source whose clip has already ended can still be returned.
      if (!s || !s->gameObject()->activeSelf() || s->playCount() == 0) continue;
      const auto log = s->playLog();
      if (!log.empty() && log.back() == clipName) return s;
    }
    return nullptr;
  }
  std::vector<std::string> PanelTexts() const {
    std::vector<std::string> texts;
    for (const auto& p : popups->panels) texts.push_back(p.text);
    return texts;
  }

  std::shared_ptr<FakeSoundState> state = std::make_shared<FakeSoundState>();
  std::shared_ptr<ScriptedSoundRandom> random = std::make_shared<ScriptedSoundRandom>();
  std::shared_ptr<shelltest::FakePopups> popups = std::make_shared<shelltest::FakePopups>();
  std::filesystem::path dataDir;
  // Null until Start has run; the pointer refers to a component of an engine object and is not
  // owned by the fixture.
  VORN::SoundManager* sound = nullptr;
};

}  // namespace soundtest
