/*
 * Loads, registers and plays cut scenes as routines, and drives the two draw sequences. A draw
 * asks for the camera fade, loads the skip window meanwhile, waits for the fade with a time limit,
 * then loads the scene and hands it the draw's data. Windows are reached only through the
 * registered services, and draw routines run on the manager's own object. Loads of the same name
 * are joined through a shared table of tokens, so the registry in the base has to be filled before
 * a token expires.
 */
#include "shell/CutsceneManager.h"

#include <map>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/BaseSceneManager.h"
#include "messages/c2s/Shop_records.h"
#include "messages/common/ShopRecords_records.h"
#include "shell/AssetManager.h"
#include "shell/CameraManager.h"
#include "shell/ClientStateServices.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterResourceTable.h"

namespace VORN {

namespace {

// Built at first use, so registering services does not depend on the order in which files
// initialise their statics.
std::shared_ptr<CutsceneServices>& CutsceneSlot() {
  static std::shared_ptr<CutsceneServices> services;
  return services;
}

// Loads in flight by name; a load's token lives in its routine, so the entry
// expires when that routine ends or is stopped.
struct LoadToken {};
std::map<std::string, std::weak_ptr<LoadToken>, std::less<>>& Loading() {
  static std::map<std::string, std::weak_ptr<LoadToken>, std::less<>> loading;
  return loading;
}

// Asks the world camera to fade out. The flag is set when the fade reports
// back (at once when the camera has nothing to fade with), or at once when
// there is no world camera.
std::shared_ptr<bool> FadeOut() {
  // Shared with the callback, because a fade may report after WaitForFade has given up and its
  // routine has ended.
  auto done = std::make_shared<bool>(false);
  WorldCamera* cam = CameraManager::IsCamera(CameraManager::kWorldMain)
                         ? CameraManager::GetCamera<WorldCamera>(CameraManager::kWorldMain)
                         : nullptr;
  if (cam)
    cam->FadeInOut(eUICanvasFadeType::OUT, [done] { *done = true; }, false);
  else
    *done = true;
  return done;
}

// Checks the flag once a frame for at most kFadeTimeoutSeconds. Real time is used, so a paused or
// slowed game clock does not stretch the limit.
engine::Routine WaitForFade(std::shared_ptr<bool> done) {
  const double until = engine::Time::realtimeSinceStartupAsDouble() + CutsceneManager::kFadeTimeoutSeconds;
  while (!*done && engine::Time::realtimeSinceStartupAsDouble() < until) co_await engine::NextFrame{};
  if (!*done) engine::Log::Warning("the world camera did not report its fade; going on without it");
}

template <class TRecv>
std::vector<int64_t> ItemIndexes(const TRecv& recvPkt_) {
  // Null entries are skipped: three entries with an empty one in the middle give two indexes, in
  // packet order.
  std::vector<int64_t> list;
  for (const auto& item : recvPkt_.ItemList)
    if (item) list.push_back(item->ItemIdx);
  return list;
}

void Run(const std::function<void()>& action) {
  if (action) action();
}

// The manager's object, on which the draw routines run.
Arvelin::BaseCutsceneManager* Host() { return Arvelin::BaseCutsceneManager::inst(); }

}  // namespace

void CutsceneManager::SetServices(std::shared_ptr<CutsceneServices> services) { CutsceneSlot() = std::move(services); }

// Falls back to neutral services, so callers need no null test. SetServices may free the object
// behind the reference, so the routines ask again after each wait instead of keeping it.
CutsceneServices& CutsceneManager::Services() {
  static CutsceneServices neutral;
  return CutsceneSlot() ? *CutsceneSlot() : neutral;
}

engine::Routine CutsceneManager::Initialize() { co_return; }

engine::Routine CutsceneManager::LoadCutsceneAsync(std::string cutsceneName_,
                                                   std::function<void(Arvelin::CutsceneControl*)> callback) {
  if (Arvelin::CutsceneControl* loaded = GetCutscene(cutsceneName_)) {
    if (callback) callback(loaded);
    co_return;
  }
  auto& loading = Loading();
  // Ended loads must be swept out before the lookup. If a failed load's expired entry were found,
  // the branch below would report no control without waiting, and that name would never be loaded
  // again.
  std::erase_if(loading, [](const auto& entry) { return entry.second.expired(); });
  if (auto it = loading.find(cutsceneName_); it != loading.end()) {
    // A copy, not the iterator: another call may sweep the table while this one waits.
    const std::weak_ptr<LoadToken> other = it->second;
    while (!other.expired()) co_await engine::NextFrame{};
    // Comes from the registry, so it is null when the load waited for has failed.
    if (callback) callback(GetCutscene(cutsceneName_));
    co_return;
  }
  const auto token = std::make_shared<LoadToken>();
  loading[cutsceneName_] = token;
  engine::Ref<Arvelin::CutsceneControl> control;
  // Capturing the local by reference works because this routine stays suspended, with its locals
  // alive, until the load ends.
  co_await AssetManager::LoadAsync_CutsceneScene(cutsceneName_, false, true,
                                                 [&control](Arvelin::CutsceneControl* c) { control = c; });
  // Registered before the callback and before the token goes, so both the callback and the waiting
  // calls find the control by name.
  if (control) AddCutscene(cutsceneName_, control.Get());
  if (callback) callback(control.Get());
}

engine::Routine CutsceneManager::UnloadCutsceneAsync(std::string cutsceneName_) {
  Arvelin::CutsceneControl* control = GetCutscene(cutsceneName_);
  if (!control) co_return;
  // Taken before the wait; the control is not touched afterwards, since unloading its scene may
  // destroy it.
  Arvelin::SceneInstance instance = control->sceneInstance();
  co_await AssetManager::UnloadAsync_CutsceneScene(std::move(instance));
  RemoveCutscene(cutsceneName_);
}

void CutsceneManager::PlayCutscene(std::string_view cutsceneName_) {
  Arvelin::CutsceneControl* control = GetCutscene(cutsceneName_);
  if (!control) return;
  // The scene is made active before the object is switched on, so whatever starts with the object
  // finds its own scene active.
  Arvelin::BaseSceneManager::SetActiveScene(control->sceneInstance().Scene);
  control->gameObject()->SetActive(true);
  SetCurCutsceneName(std::string(cutsceneName_));
}

void CutsceneManager::ShowScene(std::string_view name_) {
  if (Arvelin::CutsceneControl* control = GetCutscene(name_)) control->Show();
}

void CutsceneManager::HideScene(std::string_view name_) {
  if (Arvelin::CutsceneControl* control = GetCutscene(name_)) control->Hide();
}

void CutsceneManager::ShowGachaCutScene(const NetPacket::C2S::sNetRecv_ShopBuyT& recvPkt_,
                                        eRandomBoxSceneType sceneType_, ShopRecord gachaInfo_) {
  ShowGachaCutScene(ItemIndexes(recvPkt_), sceneType_, std::move(gachaInfo_), nullptr);
}

void CutsceneManager::ShowGachaCutScene(const NetPacket::C2S::sNetRecv_NtfyShopBuyT& recvPkt_,
                                        eRandomBoxSceneType sceneType_, ShopRecord gachaInfo_) {
  ShowGachaCutScene(ItemIndexes(recvPkt_), sceneType_, std::move(gachaInfo_), nullptr);
}

void CutsceneManager::ShowGachaCutScene(std::vector<int64_t> list_, eRandomBoxSceneType sceneType_,
                                        ShopRecord gachaInfo_, std::function<void()> openCallFunc) {
  Arvelin::BaseCutsceneManager* host = Host();
  // Without a manager instance nothing runs, openCallFunc included.
  if (!host) return;
  host->StartRoutine(OpenGacha(std::move(list_), sceneType_, std::move(gachaInfo_), std::move(openCallFunc)));
}

void CutsceneManager::ShowCharacterGachaCutSceneNew(eScoutType scoutType_, int64_t charIndex_,
                                                    std::function<void()> startAct_, std::function<void()> endAct_) {
  ClientStateServices& state = ClientStateServices::Get();
  if (state.IsCutSceneStart()) return;
  // Set before the routine starts, so a second call in the same frame is already refused.
  state.SetIsCutSceneStart(true);
  state.SetIsCutSceneLoad(true);
  Arvelin::BaseCutsceneManager* host = Host();
  if (!host) {
    // Nothing can play: as for a hero without a cut scene.
    Run(startAct_);
    Run(endAct_);
    return;
  }
  host->StartRoutine(OpenCharGacha(scoutType_, charIndex_, std::move(startAct_), std::move(endAct_)));
}

engine::Routine CutsceneManager::OpenGacha(std::vector<int64_t> list_, eRandomBoxSceneType sceneType_,
                                           ShopRecord gachaInfo_, std::function<void()> openCallFunc) {
  // The fade is requested first and awaited after the skip window has loaded, so the two waits
  // overlap instead of adding up.
  const std::shared_ptr<bool> faded = FadeOut();
  co_await Services().LoadCutSceneSkip(eCutSceneType::BOXGACHA);
  co_await WaitForFade(faded);
  Services().HideCanvas();
  engine::Ref<Arvelin::CutsceneControl> control;
  co_await LoadCutsceneAsync(std::string(kBoxDrawScene), [&control](Arvelin::CutsceneControl* c) { control = c; });
  // A failed load and a root control of another kind both give null here. Setup and Play are then
  // skipped, while the callback and the result window still follow.
  if (auto* box = dynamic_cast<IBoxDrawCutScene*>(control.Get())) {
    box->Setup(list_, sceneType_, gachaInfo_);
    box->Play();
  }
  Run(openCallFunc);
  if (EndsOnPetReward(sceneType_, gachaInfo_))
    co_await Services().LoadPetReward();
  else
    co_await Services().LoadGachaBox(list_, gachaInfo_);
}

engine::Routine CutsceneManager::OpenCharGacha(eScoutType scoutType_, int64_t charIndex_,
                                               std::function<void()> startAct_, std::function<void()> endAct_) {
  const cCharacterResourceTable* resources = TableManager::characterResourceTable();
  cCharacterResourceTable::RecordPtr resource;
  // A hero needs a resource record with both indexes set: a stance of 5 with a skill of 0 counts
  // as having no cut scene, and both callbacks run straight away.
  if (!resources || !resources->TryGetRecord(cCharacterResourceTable::Key(charIndex_), resource) || !resource ||
      resource->PERSUASION_CUTSCENE_STANCE_INDEX == 0 || resource->PERSUASION_CUTSCENE_SKILL_INDEX == 0) {
    Run(startAct_);
    Run(endAct_);
    co_return;
  }
  const std::shared_ptr<bool> faded = FadeOut();
  Services().HideCanvas();
  co_await Services().LoadCutSceneSkip(eCutSceneType::SEMIGACHA);
  co_await WaitForFade(faded);
  engine::Ref<Arvelin::CutsceneControl> control;
  co_await LoadCutsceneAsync(std::string(kScoutResultScene), [&control](Arvelin::CutsceneControl* c) { control = c; });
  auto* scout = dynamic_cast<IHeroAppearanceCutScene*>(control.Get());
  if (!scout) {
    // Nothing plays: the flags are cleared, or every later scouting is refused.
    Run(startAct_);
    Run(endAct_);
    ClientStateServices::Get().SetIsCutSceneStart(false);
    ClientStateServices::Get().SetIsCutSceneLoad(false);
    co_return;
  }
  control->Show();
  // From here the scene owns both callbacks; this routine no longer runs them.
  scout->InitCutSceneNew(scoutType_, charIndex_, std::move(startAct_), std::move(endAct_));
}

void CutsceneManager::ResetForTests() {
  // Forgets the entries only; a routine still loading keeps its token and goes on.
  Loading().clear();
  SetServices(nullptr);
}

}  // namespace VORN
