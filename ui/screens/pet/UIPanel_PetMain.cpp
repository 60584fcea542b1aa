/*
 * Runs the pet window: one of four tab entries is visible at a time, a photo stage is loaded for
 * the first of them, and requests go to the server on behalf of the tabs. Awake wires the toggles
 * to OnClickContentsTap; Open makes sure of a stage and then calls UpdateUI, which starts at the
 * first tab. A tab change hides the other entries, shows the chosen one and calls its Setup.
 * Replies pass through Succeeded, and the caller's callback runs only on success. Synthesis and
 * hatching also raise a screen cover, which their callback must lower through the WaitHide it
 * receives.
 */
#include "ui/screens/pet/UIPanel_PetMain.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Pet_records.h"
#include "messages/common/PetRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "presentation/cutscene/CutSceneServices.h"
#include "runtime/Format.h"
#include "shell/AssetManager.h"
#include "shell/GameServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cPetData.h"
#include "tables/TableManager.h"
#include "tables/detail/PetItemRows.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cItemFunctionTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "pawns/core/CharacterPawn.h"
#include "world/zone/PhotoZone.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace pet_main_types {
VORN_REGISTER_TYPE(UIPanel_PetMain)
}  // namespace pet_main_types

namespace pet_local_UIPanel_PetMain {

namespace C2S = NetPacket::C2S;

// A missing widget is skipped, so callers can pass the raw pointer of an unbound field.
void PetMainShow(engine::Component* c, bool show) {
  if (c) c->gameObject()->SetActive(show);
}

// The object is switched on before Show, so Show runs on an active object; on the way out it is
// already inactive when Hide runs.
void PetMainShowEntry(Arvelin::UIEntry* entry, bool show) {
  if (!entry) return;
  entry->gameObject()->SetActive(show);
  if (show)
    entry->Show();
  else
    entry->Hide();
}

// Null while there is no DataManager. Callers test it with pets && ..., which turns an alarm mark
// off in that case.
cPetData* PetMainPets() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->PetData() : nullptr;
}

// A reply that never came (time-out, lost connection) counts as a failure.
template <class R>
eNetResultType ResultOf(const std::shared_ptr<R>& reply) {
  return reply ? reply->Result : eNetResultType::FAIL;
}

void LogResult(const char* line, eNetResultType result) {
  MyDebug::LogNet([&] { return runtime::Format(std::string(line) + " // Result : {0}", {EnumNameeNetResultType(result)}); });
}

// Logs the result and shows the error of a failed one; true on success.
template <class R>
bool Succeeded(const char* line, const std::shared_ptr<R>& reply) {
  const eNetResultType result = ResultOf(reply);
  LogResult(line, result);
  if (result == eNetResultType::SUCCESS) return true;
  // A null reply arrives here as FAIL, so a lost connection also gives the player an error
  // message.
  Utils::OpenErrorMsg(result);
  return false;
}

}  // namespace pet_local_UIPanel_PetMain
using namespace pet_local_UIPanel_PetMain;

// --- The tab entries --------------------------------------------------------------------------------------


// --- The panel -----------------------------------------------------------------------------------------------

void UIPanel_PetMain::DeclareFields(engine::WidgetFields<UIPanel_PetMain>& f) {
  using P = UIPanel_PetMain;
  // The four tab entries are declared together with the function that builds each of them from a
  // path; the plain widgets further down need no builder.
  f.Field("_petManage", &P::_petManage,
          std::function<UIEntry_PetManage*(engine::TemplateContext&, const std::string&)>(&BuildPetManageAt));
  f.Field("_petMix", &P::_petMix,
          std::function<UIEntry_PetMix*(engine::TemplateContext&, const std::string&)>(&BuildPetMixAt));
  f.Field("_petFixation", &P::_petFixation,
          std::function<UIEntry_PetFixation*(engine::TemplateContext&, const std::string&)>(&BuildPetFixationAt));
  f.Field("_petIncubation", &P::_petIncubation,
          std::function<UIEntry_PetIncubation*(engine::TemplateContext&, const std::string&)>(&BuildPetIncubationAt));
  f.Field("_tglTaps", &P::_tglTaps);
  f.Field("_imgAlarmMarks", &P::_imgAlarmMarks);
  f.Field("_btnBack", &P::_btnBack);
  f.Field("_btnHome", &P::_btnHome);
  // Over everything while a draw's cut scene loads.
  f.Field("_imgWaitGachaBG", &P::_imgWaitGachaBG);
}

void UIPanel_PetMain::Awake() {
  UIPanel_Active::Awake();
  engine::Ref<UIPanel_PetMain> self(this);
  for (size_t i = 0; i < _tglTaps.size(); ++i) {
    Arvelin::UIToggle* toggle = _tglTaps[i].Get();
    // An unbound toggle is skipped without shifting the others: i stays the array position, and
    // OnClickContentsTap relies on that position as the tab number.
    if (!toggle) continue;
    toggle->onValueChanged().RemoveAllListeners();
    // The listener holds a Ref and tests it, so an event that comes after the panel is gone does
    // nothing. i is captured by value because the loop variable changes.
    toggle->onValueChanged().AddListener([self, i](bool on) {
      if (self) self->OnClickContentsTap(on, static_cast<int32_t>(i));
    });
  }
  if (_petManage) {
    engine::GraphicRaycaster* raycaster = GetComponent<engine::GraphicRaycaster>();
    _petManage->Init(engine::AnyList{raycaster});
  }
  if (_btnBack) _btnBack->onClick().AddListener([self] {
    if (self) self->Back(engine::AnyList{});
  });
  if (_btnHome) _btnHome->onClick().AddListener([] { UIManager::CloseWindowToHome(false); });
}

// Keeps the stage hidden at first; the manage tab receives it later through Setup. A null zone is
// stored as it is, and the next Open then tries to load again.
void UIPanel_PetMain::StorePetZone(PhotoZone* zone) {
  _objPetZone = zone;
  if (zone) zone->Hide();
}

// The base load finishes before the stage is requested. The callback checks its Ref because the
// panel can disappear while the stage is still loading.
engine::Routine UIPanel_PetMain::Load(engine::AnyArgs args_) {
  co_await UIPanel_Active::Load(std::move(args_));
  engine::Ref<UIPanel_PetMain> self(this);
  auto storeZone = [self](PhotoZone* zone) {
    if (self) self->StorePetZone(zone);
  };
  co_await AssetManager::CreatePhotoZone<PhotoZone>(std::move(storeZone));
}

// With a stage in hand the tabs are set up at once; otherwise that waits for the load callback.
VORN_OPEN_SHAPE(UIPanel_PetMain, Args<>)
void UIPanel_PetMain::Open(engine::AnyArgs args_) {
  UIPanel_Active::Open(std::move(args_));
  if (_objPetZone) {
    UpdateUI();
    return;
  }
  StopAllRoutines();
  engine::Ref<UIPanel_PetMain> self(this);
  // Marks this opening. If the serial becomes 5 here and the panel closes, Close makes it 6; the
  // late callback still holds 5, so it stores the stage for the next opening but leaves the tabs
  // alone.
  const uint32_t showing = ++_showSerial;
  // The tabs come up even without a stage: only the preview is missing then.
  UIManager::StartCor(AssetManager::CreatePhotoZone<PhotoZone>([self, showing](PhotoZone* zone) {
    if (!self) return;
    self->StorePetZone(zone);
    // Closed while the stage loaded: the preview would turn the field's fog off.
    if (showing != self->_showSerial) return;
    self->UpdateUI();
  }));
}

void UIPanel_PetMain::UpdateUI() {
  // Pretends that tab 1 was showing, so the request for tab 0 below gets past the same-tab test.
  // If the value were still 0 from the last visit, OnClickContentsTap would return early and the
  // manage tab would not be set up again.
  _prevTapIdx = 1;
  RefreshFixationAlarm();
  cPetData* pets = PetMainPets();
  PetMainShow(_imgAlarmMarks[kIncubationTab].Get(), pets && pets->IsCompleteHatchAlarm());
  PetMainShow(_imgWaitGachaBG.Get(), false);
  Arvelin::UIToggle* first = _tglTaps[0].Get();
  if (first && !first->isOn()) {
    // Changing the toggle from off to on raises its event, and the listener from Awake opens tab
    // 0. Calling OnClickContentsTap here as well would be redundant.
    first->SetIsOn(true);
    return;
  }
  // A toggle that is already on raises no change event, and a missing one cannot, so the tab is
  // opened directly.
  OnClickContentsTap(true, 0);
  if (first) first->SetIsOnWithoutNotify(true);
}

// The mark shows exactly when pets are waiting in the fixation list; an empty list or absent pet
// data hides it.
void UIPanel_PetMain::RefreshFixationAlarm() {
  cPetData* pets = PetMainPets();
  PetMainShow(_imgAlarmMarks[kFixationTab].Get(), pets && !pets->HavePetFixationDatas().empty());
}

void UIPanel_PetMain::OnClickContentsTap(bool click_, int32_t tapIdx_) {
  // Switching tabs can raise two events, off for the old toggle and on for the new one. The off
  // event must not change the view, and neither must a second on event for the current tab. If the
  // fixation tab is current at that moment, its mark is brought up to date.
  if (!click_ || tapIdx_ == _prevTapIdx) {
    if (_prevTapIdx == kFixationTab) RefreshFixationAlarm();
    return;
  }
  // Set before the entries are touched, so another event for the same tab raised during their
  // setup stops at the test above.
  _prevTapIdx = tapIdx_;
  // Hiding alone is not enough for the manage tab: its view is reset and its routines are stopped,
  // so nothing keeps running behind another tab.
  const auto leaveManage = [this] {
    PetMainShowEntry(_petManage.Get(), false);
    if (_petManage) {
      _petManage->ResetManageView();
      _petManage->StopAllRoutines();
    }
  };
  // The case numbers follow the order of _tglTaps. Entries are shown before their Setup is called.
  // An index without a case leaves the view unchanged, although it has already been stored as the
  // current tab.
  switch (tapIdx_) {
    case 0:
      PetMainShowEntry(_petMix.Get(), false);
      PetMainShowEntry(_petFixation.Get(), false);
      PetMainShowEntry(_petIncubation.Get(), false);
      PetMainShowEntry(_petManage.Get(), true);
      if (_petManage) _petManage->Setup(engine::AnyList{_objPetZone.Get()});
      break;
    case 1:
      leaveManage();
      PetMainShowEntry(_petFixation.Get(), false);
      PetMainShowEntry(_petIncubation.Get(), false);
      PetMainShowEntry(_petMix.Get(), true);
      if (_petMix) _petMix->Setup(engine::AnyList{});
      break;
    case kFixationTab:
      leaveManage();
      PetMainShowEntry(_petMix.Get(), false);
      PetMainShowEntry(_petIncubation.Get(), false);
      PetMainShowEntry(_petFixation.Get(), true);
      if (_petFixation) _petFixation->Setup(engine::AnyList{});
      break;
    case kIncubationTab:
      leaveManage();
      PetMainShowEntry(_petMix.Get(), false);
      PetMainShowEntry(_petFixation.Get(), false);
      // Opening the incubation tab counts as having seen the alarm. UpdateUI and Close work the
      // mark out again from the pet data.
      HatchingAlarm(false);
      PetMainShowEntry(_petIncubation.Get(), true);
      if (_petIncubation) _petIncubation->Setup(engine::AnyList{});
      break;
    default:
      break;
  }
}

void UIPanel_PetMain::HatchingAlarm(bool isComplete_) { PetMainShow(_imgAlarmMarks[kIncubationTab].Get(), isComplete_); }

// Raises the mark without reading the pet data; RefreshFixationAlarm takes it down once the list
// is empty.
void UIPanel_PetMain::AcquireAlarm() { PetMainShow(_imgAlarmMarks[kFixationTab].Get(), true); }

// Only lets go of the pointers and passes the call on to the manage tab. Final then finds no stage
// to destroy, and the next Open loads a new one.
void UIPanel_PetMain::DestroyPhotoZone() {
  _objPetZone = nullptr;
  if (_petManage) _petManage->DestroyPhotoZone();
}

void UIPanel_PetMain::Close(engine::AnyArgs args_) {
  cPetData* pets = PetMainPets();
  PetMainShow(_imgAlarmMarks[kIncubationTab].Get(), pets && pets->IsCompleteHatchAlarm());
  if (_petManage) {
    _petManage->ResetManageView();
    _petManage->StopAllRoutines();
  }
  if (_petFixation) _petFixation->ClearData();
  if (_petIncubation) _petIncubation->ClearData();
  // The stage preview switches the field's fog off, so it has to be back on when the player
  // returns to the field.
  CutSceneServices::World().SetSceneFog(true);
  // Outdates a stage load still under way, so its callback does not run UpdateUI on a closed
  // panel.
  ++_showSerial;
  UIPanel_Active::Close(std::move(args_));
}

void UIPanel_PetMain::Final(engine::AnyArgs args_) {
  UIPanel_Active::Final(std::move(args_));
  if (_petManage) _petManage->Destroy();
  if (_petMix) _petMix->Destroy();
  // Comes after the manage tab's Destroy, because that tab was given this pointer in Setup.
  if (_objPetZone) engine::Object::Destroy(_objPetZone->gameObject());
}

// The returned function may be called late or more than once: it tests its Ref and merely hides
// the cover again.
UIPanel_PetMain::WaitHide UIPanel_PetMain::MakeWaitHide() {
  engine::Ref<UIPanel_PetMain> self(this);
  return [self] {
    if (self) PetMainShow(self->_imgWaitGachaBG.Get(), false);
  };
}

// --- Requests -------------------------------------------------------------------------------------------------

void UIPanel_PetMain::SendPkt_PetMix(
    std::vector<std::shared_ptr<NetPacket::sNetPetBaseInfoT>> petIdxs_,
    std::function<void(std::shared_ptr<C2S::sNetRecv_PetSyntheticT>, WaitHide)> onFunc_) {
  MyDebug::LogNet("SendPkt_PetMix");
  engine::Ref<UIPanel_PetMain> self(this);
  NetworkManager::inst().SendPetSynthetic(
      petIdxs_, [self, onFunc_](std::shared_ptr<C2S::sNetRecv_PetSyntheticT> reply) {
        // Succeeded stands first so that the result is logged and an error shown even when the
        // panel is gone. The cover goes up only after both tests, so a failed request does not
        // leave the screen blocked.
        if (!Succeeded("SendPetSynthetic", reply) || !self) return;
        PetMainShow(self->_imgWaitGachaBG.Get(), true);
        GameServices::Sound().PlaySE("SE_UI_PET_SYNTHETIC");
        // From here the callback is responsible for the cover and must call the function it is
        // given; otherwise taps stay blocked until UpdateUI runs again.
        if (onFunc_) onFunc_(reply, self->MakeWaitHide());
      });
}

// The parameter order differs from the network call, which takes the sequence second and the item
// or cube index third. All are integers, so the compiler would not report a swap. No panel
// reference is held: the callback also runs after the panel is gone and must guard its own
// objects.
void UIPanel_PetMain::SendPkt_PetExchange(int64_t petIdx_, int64_t itemOrCubeIdx_, int32_t petSequence_,
                                          std::function<void(int64_t, int32_t)> onFunc_) {
  MyDebug::LogNet("SendPetConfirmExchange");
  NetworkManager::inst().SendPetConfirmExchange(
      petIdx_, petSequence_, itemOrCubeIdx_, [onFunc_](std::shared_ptr<C2S::sNetRecv_PetConfirmExchangeT> reply) {
        if (!Succeeded("SendPetConfirmExchange", reply)) return;
        if (onFunc_) onFunc_(reply->PetItemIdx, reply->ResultSeq);
      });
}

void UIPanel_PetMain::SendPkt_PetEggRegistration(int64_t incubationIdx_, int64_t eggIdx_, std::function<void()> onFunc_) {
  MyDebug::LogNet("SendPkt_PetEggRegistration");
  NetworkManager::inst().SendPetIncubationRegist(
      incubationIdx_, eggIdx_, [onFunc_](std::shared_ptr<C2S::sNetRecv_PetIncubationRegistT> reply) {
        if (Succeeded("SendPetIncubationRegist", reply) && onFunc_) onFunc_();
      });
}

void UIPanel_PetMain::SendPkt_PetHatchFast(int64_t incubationIdx_, std::function<void()> onFunc_) {
  NetworkManager::inst().SendPetIncubationFast(incubationIdx_,
                                               [onFunc_](std::shared_ptr<C2S::sNetRecv_PetIncubationFastT> reply) {
                                                 if (Succeeded("SendPetIncubationFast", reply) && onFunc_) onFunc_();
                                               });
}

void UIPanel_PetMain::SendPkt_PetHatch(int64_t incubationIdx_,
                                       std::function<void(std::vector<int64_t>, WaitHide)> onFunc_) {
  engine::Ref<UIPanel_PetMain> self(this);
  NetworkManager::inst().SendPetIncubationResult(
      incubationIdx_, [self, onFunc_](std::shared_ptr<C2S::sNetRecv_PetIncubationResultT> reply) {
        if (!Succeeded("SendPetIncubationResult", reply) || !self) return;
        PetMainShow(self->_imgWaitGachaBG.Get(), true);
        const auto& items = reply->PetItemIdx.Items();
        // Copied into a vector of its own, which is moved into the callback, so the list does not
        // depend on the reply staying alive.
        std::vector<int64_t> pets(items.begin(), items.end());
        if (onFunc_) onFunc_(std::move(pets), self->MakeWaitHide());
      });
}

// Finds the item index that belongs to a pet; SendPkt_PetFixed adds it to the request, so its
// callers need only the pet and the sequence.
int64_t UIPanel_PetMain::PetItemIndex(int64_t petIdx_) { return detail::PetItemOfPet(petIdx_); }

void UIPanel_PetMain::SendPkt_PetFixed(int64_t petIdx_, int32_t petSequence_,
                                       std::function<void(bool, int64_t, int32_t)> onFunc_) {
  MyDebug::LogNet([&] { return runtime::Format("SendPkt_PetFixed // petIdx : {0}, petSeq : {1}", {petIdx_, petSequence_}); });
  engine::Ref<UIPanel_PetMain> self(this);
  NetworkManager::inst().SendPetConfirm(
      petIdx_, petSequence_, PetItemIndex(petIdx_),
      [self, petIdx_, onFunc_](std::shared_ptr<C2S::sNetRecv_PetConfirmT> reply) {
        if (!Succeeded("SendPkt_PetFixed", reply)) return;
        // The callback gets true and 1 as fixed values and is not called on failure, so a caller
        // cannot wait for false. The mark is refreshed afterwards and thus reflects what the
        // callback did to the pet data.
        if (onFunc_) onFunc_(true, petIdx_, 1);
        if (self) self->RefreshFixationAlarm();
      });
}

// --- Template ----------------------------------------------------------------------------------------------------

void RegisterPetMainTemplates() {
  RegisterWindowTemplate<UIPanel_PetMain>([](engine::TemplateContext&, UIPanel_PetMain& p) {
    // One tab at a time.
    BuildTabSet(*p.gameObject(), p._tglTaps, std::nullopt);
    // Toggles are 160 wide and 170 apart, which leaves a gap of 10: the first three sit at -450,
    // -280 and -110. A missing toggle does not advance x, so the row closes up without a hole.
    float x = -450.0f;
    for (auto& toggle : p._tglTaps) {
      if (!toggle) continue;
      if (auto* rt = engine::EnsureRectTransform(toggle->gameObject())) {
        rt->SetSizeDelta({160.0f, 50.0f});
        rt->SetAnchoredPosition({x, 300.0f});
      }
      x += 170.0f;
    }
    for (auto& mark : p._imgAlarmMarks) PetMainShow(mark.Get(), false);
    // The whole screen and above every tab and slot: taps while a draw's cut
    // scene loads land on it.
    if (Arvelin::UIImage* wait = p._imgWaitGachaBG.Get()) {
      if (auto* rt = engine::EnsureRectTransform(wait->gameObject())) rt->StretchToParent();
      wait->SetRaycastTarget(true);
      wait->transform()->SetAsLastSibling();
    }
    PetMainShow(p._imgWaitGachaBG.Get(), false);
    // All entries start hidden; the first becomes visible when UpdateUI opens tab 0.
    for (engine::Component* entry : std::initializer_list<engine::Component*>{
             p._petManage.Get(), p._petMix.Get(), p._petFixation.Get(), p._petIncubation.Get()})
      PetMainShow(entry, false);
    if (auto* rt = p._btnBack ? engine::EnsureRectTransform(p._btnBack->gameObject()) : nullptr) {
      rt->SetSizeDelta({80.0f, 50.0f});
      rt->SetAnchoredPosition({-580.0f, 320.0f});
    }
    if (auto* rt = p._btnHome ? engine::EnsureRectTransform(p._btnHome->gameObject()) : nullptr) {
      rt->SetSizeDelta({80.0f, 50.0f});
      rt->SetAnchoredPosition({580.0f, 320.0f});
    }
  });
}

}  // namespace VORN
