#include "presentation/cutscene/GachaPlayCutscene.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/Animator.h"
#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/PlayableDirector.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraBrain.h"
#include "framework/BaseSoundManager.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Shop_records.h"
#include "messages/common/ShopRecords_records.h"
#include "pawns/model/DrawTimelineTracks.h"
#include "presentation/sound/SoundManager.h"
#include "runtime/Format.h"
#include "shell/CutsceneManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterResourceTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemFunctionTable.h"

namespace VORN {

namespace {

constexpr std::string_view kTimelineKey = "Cutscene/CUT_GachaPlay_01";
const std::string kShipStern = "ShipStern";
const std::string kLanding = "Landing";
const std::string kEventTrack = "Event Track";

// A missing item record counts as a normal grade and not a complete hero.
eNetGradeType GradeOf(int64_t item) {
  const auto r = detail::Row(TableManager::itemBasicTable(), item);
  return r ? r->ITEM_GRADE_TYPE : eNetGradeType::NONE;
}
bool IsCompleteHero(int64_t item) {
  const auto r = detail::Row(TableManager::itemBasicTable(), item);
  return r && r->ITEM_TYPE_02 == eNetItemSubType::CHAR_COMPLETION;
}
int64_t HeroOf(int64_t item) {
  const auto r = detail::Row(TableManager::itemFunctionTable(), item);
  return r ? r->ITEM_FUNCTION_VALUE_01 : 0;
}
std::string_view Trimmed(std::string_view s) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}
bool HasAppearanceScene(int64_t hero) {
  const auto r = detail::Row(TableManager::characterResourceTable(), cCharacterResourceTable::Key(hero));
  return r && !Trimmed(r->GACHA_MAP_ASSETKEY.view()).empty();
}

engine::Object* ObjectOrNull(engine::Animator* a, bool asObject) {
  if (!a) return nullptr;
  return asObject ? static_cast<engine::Object*>(a->gameObject()) : static_cast<engine::Object*>(a);
}

}  // namespace

// ---- Set-up.

void GachaPlayCutscene::Init(engine::AnyArgs args_) {
  CutsceneControl::Init(args_);
  _cinemaMap = CachedGameObject()->GetComponent<MapRecruitCinemaData>();
  engine::GameObject* camObject = nullptr;
  if (args_ && args_->size() > 1) {
    engine::Component* c = nullptr;
    engine::GameObject* go = nullptr;
    if ((*args_)[1].TryGet(c) && c) camObject = c->gameObject();
    else if ((*args_)[1].TryGet(go)) camObject = go;
  }
  _cinemaCam = camObject ? camObject->GetComponent<engine::CameraBrain>() : nullptr;
  _gachaResultCutscenes.clear();
  Unsubscribe();
  engine::PlayableDirector* d = director();
  if (d) {
    engine::Ref<GachaPlayCutscene> self(this);
    _played = d->AddPlayed([self](engine::PlayableDirector&) {
      if (GachaPlayCutscene* s = self.Get()) s->OnTimelinePlay();
    });
    _stopped = d->AddStopped([](engine::PlayableDirector&) {});
  }
  _itemInfoArr = {};
  if (d && d->playableAsset()) {
    _shipEfcClip = nullptr;
    _landingEfcClip = nullptr;
    const auto controlOf = [](const engine::TimelineClip* clip) {
      return clip ? clip->As<engine::ControlPlayableAsset>() : nullptr;
    };
    _shipEfcClip = controlOf(DrawTimelineTracks::FindClip(
        DrawTimelineTracks::FindTrack<engine::ControlTrack>(*d, &kShipStern), "GachaGradeEffect"));
    _landingEfcClip = controlOf(DrawTimelineTracks::FindClip(
        DrawTimelineTracks::FindTrack<engine::ControlTrack>(*d, &kLanding), "Gacha_Effect_Landing"));
    if (MapRecruitCinemaData* map = _cinemaMap.Get()) _shipSternEfcs[1] = map->EagleStatue();
    if (engine::SignalTrack* events = DrawTimelineTracks::FindTrack<engine::SignalTrack>(*d, &kEventTrack)) {
      for (const engine::TimelineMarker& m : events->markers()) {
        if (m.handler.find("SummonEvent") == std::string::npos) continue;
        if (_playTimeSectionArr.empty()) _playTimeSectionArr.push_back(0.0f);
        _playTimeSectionArr.back() = static_cast<float>(m.time - 0.01);
        break;
      }
    }
  }
  CachedGameObject()->SetActive(false);
  CutSceneServices::RecruitWindows().ShopReady();
}

// ---- One draw.

std::vector<GachaPlayCutscene::ItemInfo> GachaPlayCutscene::Drawn() const {
  std::vector<ItemInfo> drawn;
  for (const ItemInfo& i : _itemInfoArr)
    if (i.idx > 0) drawn.push_back(i);
  return drawn;
}

void GachaPlayCutscene::CutScenePlay(const NetPacket::C2S::sNetRecv_ShopBuyT& pktData) {
  const size_t n = pktData.ItemList.size();
  if (n > kMaxResults)
    MyDebug::LogError(runtime::Format("GachaPlayCutscene : {0} results, the first {1} are shown",
                                      {static_cast<int64_t>(n), static_cast<int64_t>(kMaxResults)}));
  _recruitCnt = static_cast<int32_t>(std::min(n, kMaxResults));
  _curRecruitOrder = 0;
  _eventOrder = 0;
  _result = false;
  engine::PlayableDirector* d = director();
  // The last draw's timeline was left playing when its place hid it: a new
  // draw starts its own from the beginning.
  if (d && d->state() == engine::PlayState::Playing) d->Stop();
  if (d) d->SetInitialTime(0.0);
  _itemInfoArr = {};
  for (size_t i = 0; i < static_cast<size_t>(_recruitCnt); ++i) {
    const auto& item = pktData.ItemList[i];
    if (item) _itemInfoArr[i] = ItemInfo{item->OriginalItemIdx, item->ItemIdx, item->ItemCnt};
  }
  const std::vector<ItemInfo> drawn = Drawn();
  ActiveCinemaCam(true);
  NullTrackCheck(d);
  const bool heroDrawn = std::any_of(drawn.begin(), drawn.end(), [](const ItemInfo& i) { return IsCompleteHero(i.orgIdx); });
  SetControlTrackClip(_shipEfcClip.Get(), _shipSternEfcs, !heroDrawn);
  SetControlTrackClip(_landingEfcClip.Get(), _itemGradeEfcs, IsNormalLanding(_itemInfoArr[0]));
  if (engine::AudioSource* se = Arvelin::BaseSoundManager::audioSourceSE()) se->SetEnabled(false);
  if (engine::AudioSource* voice = Arvelin::BaseSoundManager::audioSourceVoice()) voice->SetEnabled(false);
  SoundManager::PlayBGM(_bgmIdx, 0.75f, 1.0f);
  if (d) d->Play();
  CutsceneManager::PlayCutscene(CachedGameObject()->name());
}

bool GachaPlayCutscene::IsNormalLanding(const ItemInfo& item) const { return GradeOf(item.orgIdx) < eNetGradeType::EPIC; }

void GachaPlayCutscene::SetControlTrackClip(engine::ControlPlayableAsset* trackClip_,
                                            const std::array<engine::Ref<engine::GameObject>, 2>& gradeEfcs_,
                                            bool isNormal_) {
  if (trackClip_) trackClip_->SetSourceGameObject(gradeEfcs_[isNormal_ ? 0 : 1].Get());
}

void GachaPlayCutscene::NullTrackCheck(engine::PlayableDirector* director_) {
  if (!director_ || !director_->playableAsset()) return;
  engine::TimelineAsset* timeline = director_->playableAsset();
  const std::string& name = timeline->name();
  const bool recruit = name.find("Gacha_Scenes") != std::string::npos;
  const bool character = !recruit && name.find(kCharTimelineWord) != std::string::npos;
  if (!recruit && !character) return;
  for (engine::TrackAsset* track : timeline->outputTracks()) {
    if (dynamic_cast<engine::SignalTrack*>(track) || director_->GetGenericBinding(track)) continue;
    if (recruit) {
      SetupTrackBinding(*director_, *track);
    } else if (track->name().find("BrainCamera") != std::string::npos) {
      director_->SetGenericBinding(track, _cinemaCam.Get());
    }
  }
}

// The name tests run in order: "ShipStern" is a "Ship" track, and as a
// control track it is left.
void GachaPlayCutscene::SetupTrackBinding(engine::PlayableDirector& director, engine::TrackAsset& track) {
  MapRecruitCinemaData* map = _cinemaMap.Get();
  const std::string& name = track.name();
  engine::Animator* prop = nullptr;
  bool isProp = false;
  if (name.find("Ship") != std::string::npos) {
    prop = map ? map->TrackShipAnimator() : nullptr;
    isProp = true;
  } else if (name.find("Tree_A") != std::string::npos) {
    prop = map ? map->TrackTreeAnimatorA() : nullptr;
    isProp = true;
  } else if (name.find("Tree_B") != std::string::npos) {
    prop = map ? map->TrackTreeAnimatorB() : nullptr;
    isProp = true;
  } else if (name.find("BrainCamera") != std::string::npos) {
    director.SetGenericBinding(&track, _cinemaCam.Get());
    return;
  }
  if (!isProp || !prop) return;
  if (dynamic_cast<engine::ActivationTrack*>(&track)) {
    director.SetGenericBinding(&track, ObjectOrNull(prop, true));
  } else if (dynamic_cast<engine::AnimationTrack*>(&track)) {
    director.SetGenericBinding(&track, ObjectOrNull(prop, false));
  }
}

// ---- Signals.

void GachaPlayCutscene::OnTimelineSignal(engine::PlayableDirector&, const engine::TimelineMarker& marker) {
  if (marker.handler == "OnCutSceneEvent") OnCutSceneEvent();
  else if (marker.handler == "OnSummonEvent") OnSummonEvent();
}

void GachaPlayCutscene::OnCutSceneEvent() {
  IRecruitDrawWindows& window = CutSceneServices::RecruitWindows();
  switch (_eventOrder) {
    case 0: {
      _eventOrder = 1;
      const std::vector<ItemInfo> drawn = Drawn();
      if (drawn.empty()) return;
      window.FindOverlapItem(drawn);
      std::vector<ItemInfo> high;
      for (const ItemInfo& i : drawn)
        if (GradeOf(i.orgIdx) > eNetGradeType::RARE) high.push_back(i);
      if (!high.empty()) StartRoutine(CreateCharCutScene(std::move(high)));
      return;
    }
    case 1:
      window.ActiveSkipBtn(false, false);
      _eventOrder = 2;
      return;
    case 2:
      window.ActiveSkipBtn(true, _result);
      if (_curRecruitOrder == _recruitCnt) _eventOrder = 3;
      return;
    default:
      return;
  }
}

void GachaPlayCutscene::OnSummonEvent() {
  IRecruitDrawWindows& window = CutSceneServices::RecruitWindows();
  if (_result) {
    window.ActiveGetItemResult(_itemInfoArr, _curRecruitOrder, _rewardCharParent.Get());
    return;
  }
  if (_curRecruitOrder < 0 || static_cast<size_t>(_curRecruitOrder) >= kMaxResults) return;
  window.ActiveGetItem(true, _curRecruitOrder, _itemInfoArr[static_cast<size_t>(_curRecruitOrder)],
                       _rewardCharParent.Get());
  ++_curRecruitOrder;
}

// ---- From the draw cut-scene window.

void GachaPlayCutscene::SkipCutScenePlay(bool result) {
  engine::PlayableDirector* d = director();
  if (!d || _playTimeSectionArr.empty()) return;
  const double t = d->time();
  if (t < _summonStartTime) {
    for (float boundary : _playTimeSectionArr) {
      if (boundary > t) {
        d->SetTime(boundary);
        return;
      }
    }
    return;
  }
  d->SetTime(_playTimeSectionArr.back());
  _result = result;
  if (result) CutSceneServices::RecruitWindows().SetSkipButton(false);
}

void GachaPlayCutscene::OnSummonSectionPlay() {
  if (_curRecruitOrder >= 0 && static_cast<size_t>(_curRecruitOrder) < kMaxResults)
    SetControlTrackClip(_landingEfcClip.Get(), _itemGradeEfcs,
                        IsNormalLanding(_itemInfoArr[static_cast<size_t>(_curRecruitOrder)]));
  if (engine::PlayableDirector* d = director()) {
    d->SetTime(_summonStartTime);
    d->Play();
  }
}

// ---- Appearance scenes.

engine::Routine GachaPlayCutscene::CreateCharCutScene(std::vector<ItemInfo> list) {
  engine::Ref<GachaPlayCutscene> self(this);
  for (const ItemInfo& item : list) {
    if (_gachaResultCutscenes.count(item.orgIdx)) continue;
    if (!HasAppearanceScene(HeroOf(item.orgIdx))) continue;
    engine::Ref<CharGachaCutScene> scene;
    co_await CutsceneManager::LoadCutsceneAsync(std::string(CutsceneManager::kScoutResultScene),
                                                [&scene](Arvelin::CutsceneControl* c) {
                                                  scene = dynamic_cast<CharGachaCutScene*>(c);
                                                });
    if (!self) co_return;
    CharGachaCutScene* s = scene.Get();
    if (!s) continue;
    _gachaResultCutscenes[item.orgIdx] = s;
    s->Init(this, this, HeroOf(item.orgIdx));
    s->SetActive(false);
    co_await s->PrepareDirector();
    if (!self) co_return;
  }
}

void GachaPlayCutscene::CharCutScenePlay(int64_t itemIdx_) {
  _itemIdx = itemIdx_;
  auto it = _gachaResultCutscenes.find(itemIdx_);
  CharGachaCutScene* s = it != _gachaResultCutscenes.end() ? it->second.Get() : nullptr;
  if (!s) return;
  NullTrackCheck(s->Director());
  ActiveCharCutScene(true);
  // The shared scene presents the hero of the result being shown.
  s->Init(this, this, HeroOf(itemIdx_));
  s->Play();
}

void GachaPlayCutscene::ActiveCharCutScene(bool active, bool /*lastRecruit*/) {
  auto it = _gachaResultCutscenes.find(_itemIdx);
  if (CharGachaCutScene* s = it != _gachaResultCutscenes.end() ? it->second.Get() : nullptr) {
    s->SetActive(active);
    // The skip layer the scene opened goes with it: left open it would lie
    // over the draw and take the back key.
    if (!active) CutsceneManager::Services().CloseCutSceneSkip();
  }
  engine::PlayableDirector* d = director();
  if (d) d->gameObject()->SetActive(!active);
  CutSceneServices::World().SetSceneFog(!active);
  if (active) return;
  _itemIdx = 0;
  if (d) {
    d->SetTime(std::max(0.0, d->duration() - 0.01));
    d->Play();
  }
}

void GachaPlayCutscene::OnCharCutSceneEvent(int32_t eventOrder_, int64_t /*itemIdx_*/) {
  if (eventOrder_ == 0) CutSceneServices::RecruitWindows().ActiveGachaCutSceneBG(false);
  else if (eventOrder_ == 1) CutSceneServices::RecruitWindows().SetIsPlayCharCutScene(false);
}

// The reveal waits for the scene's end; a skipped scene never reaches it.
void GachaPlayCutscene::OnCharCutSceneCancel() { CutSceneServices::RecruitWindows().SetIsPlayCharCutScene(false); }

bool GachaPlayCutscene::ActiveCinemaCam() const {
  const engine::CameraBrain* brain = _cinemaCam.Get();
  return brain && brain->enabled();
}

void GachaPlayCutscene::ActiveCinemaCam(bool on) {
  if (engine::CameraBrain* brain = _cinemaCam.Get()) brain->SetEnabled(on);
}

void GachaPlayCutscene::OnTimelinePlay() {
  IRecruitDrawWindows& window = CutSceneServices::RecruitWindows();
  if (window.IsDrawWindowLoaded()) window.CutSceneSetup();
}

void GachaPlayCutscene::Unsubscribe() {
  engine::PlayableDirector* d = director();
  if (d && _played != 0) d->RemovePlayed(_played);
  if (d && _stopped != 0) d->RemoveStopped(_stopped);
  _played = _stopped = 0;
}

void GachaPlayCutscene::OnDestroy() {
  for (auto& [idx, scene] : _gachaResultCutscenes)
    if (CharGachaCutScene* s = scene.Get()) engine::Object::Destroy(s->gameObject());
  Unsubscribe();
  _gachaResultCutscenes.clear();
  _cinemaCam = nullptr;
  _cinemaMap = nullptr;
  SetDirector(nullptr);
  CutsceneControl::OnDestroy();
}

void RegisterGachaPlayScene() {
  engine::SceneManager::RegisterScene("CUT_GachaPlay_01", [](engine::Scene) {
    engine::GameObject* root = engine::GameObject::Create("CUT_GachaPlay_01");
    auto* director = root->AddComponent<engine::PlayableDirector>();
    if (auto* timeline = dynamic_cast<engine::TimelineAsset*>(engine::AssetCatalogue::LoadAsset(kTimelineKey)))
      director->SetPlayableAsset(timeline);
    const auto child = [root](const std::string& name) {
      engine::GameObject* go = engine::GameObject::Create(name);
      go->transform()->SetParent(root->transform(), false);
      return go;
    };
    auto* map = root->AddComponent<MapRecruitCinemaData>();
    map->ship = child("Ship")->AddComponent<engine::Animator>();
    map->treeA = child("Tree_A")->AddComponent<engine::Animator>();
    map->treeB = child("Tree_B")->AddComponent<engine::Animator>();
    map->eagleStatue = child("EagleStatue");
    auto* play = root->AddComponent<GachaPlayCutscene>();
    play->SetDirector(director);
    play->_summonStartTime = 6.0f;
    play->_playTimeSectionArr = {2.0f, 4.0f, 0.0f};
    play->_rewardCharParent = child("RewardChar")->transform();
    play->_shipSternEfcs = {child("FX_ShipStern_Normal"), nullptr};
    play->_itemGradeEfcs = {child("FX_Landing_Normal"), child("FX_Landing_Special")};
  });
}

}  // namespace VORN
