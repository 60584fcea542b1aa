/*
 * Draws one pet as an icon and wraps that icon in two kinds of list cell. A screen fills a
 * parameter record and passes it to a cell's Setup, which keeps its own slot number and callback
 * and hands the same record on to the icon. The icon looks up the pet's table rows, sets the marks
 * and starts two sprite loads that finish later through callbacks. In a cell, Start takes over the
 * icon's button, so taps go to the cell's callback and not to the icon's. The template functions
 * at the end build the widgets and give them their sizes and starting visibility.
 */
#include "ui/screens/pet/UIEntry_PetIcon.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/common/ContentRecords_records.h"
#include "runtime/Format.h"
#include "state/DataManager.h"
#include "state/cPetData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cPetResourceTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIShow.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/pet/PetRules.h"

namespace VORN {

namespace pet_icon_types {
VORN_REGISTER_TYPE(UIEntry_PetIcon)
VORN_REGISTER_TYPE(UISlot_PetIcon)
VORN_REGISTER_TYPE(UISlot_PetIconMix)
}  // namespace pet_icon_types

namespace pet_local_UIEntry_PetIcon {

// Takes the click of an icon's button away from the icon's own action.
void TakeClick(Arvelin::UIButton* button, std::function<void()> act) {
  // A missing button is ignored. Both kinds of listener are removed before the new one is added,
  // so a tap runs this one action and not the icon's as well.
  if (!button) return;
  button->onClick().RemoveAllListeners();
  button->onClick().RemoveAllPersistentListeners();
  button->onClick().AddListener(std::move(act));
}

// Accepts a null component, so callers can pass optional parts without checking them first.
void PlacePart(engine::Component* c, float x, float y, float width, float height) {
  if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
    rt->SetSizeDelta({width, height});
    rt->SetAnchoredPosition({x, y});
  }
}

constexpr float kIconSize = 100.0f;

}  // namespace pet_local_UIEntry_PetIcon
using namespace pet_local_UIEntry_PetIcon;

// Without a DataManager the pet counts as not owned and summonPetIdx stays 0. That value matches
// no drawn pet, because UIEntry_PetIcon::Setup turns away indices of 0 and below.
cPetDataParams::cPetDataParams(int64_t petIdx_) : petIdx(petIdx_) {
  if (DataManager* dm = DataManager::inst()) {
    summonPetIdx = dm->PetData().EquipPetIdx();
    isBlind = !dm->PetData().HavePetDatas().ContainsKey(petIdx_);
  } else {
    isBlind = true;
  }
}

// --- The icon ---------------------------------------------------------------------------------------

void UIEntry_PetIcon::DeclareFields(engine::WidgetFields<UIEntry_PetIcon>& f) {
  using E = UIEntry_PetIcon;
  f.Field("_imgBG", &E::_imgBG,
          std::function<Arvelin::UIImage*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                auto* image = t.Widget<Arvelin::UIImage>(path);
                // The grade effect plays on the frame's own object.
                image->gameObject()->AddComponent<engine::Animator>();
                // Awake later fetches the Animator added here, and the grade load's callback plays
                // the effect on it.
                return image;
              }));
  f.Field("_imgIcon", &E::_imgIcon);
  f.Field("_imgSummonMark", &E::_imgSummonMark);
  f.Field("_imgBlind", &E::_imgBlind);
  f.Field("_objSelect", &E::_objSelect);
  f.Field("_imgNewMark", &E::_imgNewMark);
  // Last, so that the tap lands on the button over the pictures.
  f.Field("_btnSelect", &E::_btnSelect);
}

// The listener reads _onClickFunc at the time of the tap, so Setup can replace the callback
// without touching the button again.
void UIEntry_PetIcon::Awake() {
  Arvelin::UIEntry::Awake();
  if (_imgBG) _animBG = _imgBG->GetComponent<engine::Animator>();
  engine::Ref<UIEntry_PetIcon> self(this);
  TakeClick(_btnSelect.Get(), [self] {
    if (self && self->_onClickFunc) self->_onClickFunc();
  });
}

void UIEntry_PetIcon::OnDisable() {
  StopLoads();
  Arvelin::UIEntry::OnDisable();
}

// Clearing the handles matters as much as stopping the loads, since IsLoading reports true while
// either handle is set.
void UIEntry_PetIcon::StopLoads() {
  if (_loadIconImg) UIManager::StopCor(_loadIconImg);
  if (_loadGradeImg) UIManager::StopCor(_loadGradeImg);
  _loadIconImg = {};
  _loadGradeImg = {};
}

void UIEntry_PetIcon::Setup(const engine::AnyArgs& args_) {
  // An inactive icon ignores the call and keeps its old content, so it must be active before it is
  // set up.
  if (!gameObject()->activeInHierarchy()) return;
  // Undoes the hiding done by SetDefaultImg, which may have run for the previous content.
  if (args_ && !args_->empty()) ui::Show(_imgIcon.Get(), true);
  std::shared_ptr<cPetDataParams> params;
  // No arguments, a record of another type, a null record or an index below 1 all mean an empty
  // icon, drawn with the default frame.
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(params) || !params || params->petIdx <= 0) {
    SetDefaultImg();
    return;
  }
  const auto resource = detail::Row(TableManager::petResourceTable(), params->petIdx);
  const auto basic = detail::Row(TableManager::petBasicTable(), params->petIdx);
  // A pet lacking either table row is logged and the icon keeps its earlier index, marks and
  // callback, because nothing has been assigned yet.
  if (!resource || !basic) {
    MyDebug::LogErrorFormat("UIEntry_PetIcon.Setup : no pet records for {0}", {params->petIdx});
    return;
  }
  _index = params->petIdx;
  _isSelect = params->isSelect;
  _onClickFunc = params->onClickFunc;
  // The summoned mark compares indices, so it follows the summonPetIdx in the record and not the
  // model's current state.
  ui::Show(_imgSummonMark.Get(), _index == params->summonPetIdx);
  SetBlind(params->isBlind);
  if (_btnSelect) _btnSelect->SetTransition(engine::Selectable::Transition::Animation);
  ui::Show(_objSelect.Get(), _isSelect);
  ui::Show(_imgNewMark.Get(), params->isNewPet);

  // Loads for the previous pet must end before new ones start, or a late sprite could overwrite
  // the new pet's picture.
  StopLoads();
  engine::Ref<UIEntry_PetIcon> self(this);
  _loadIconImg = UIManagerSprites::LoadSprite(
      "UIAtlas_Icon_Pet", std::string(resource->ICON_ASSETKEY.view()),
      [self](engine::Sprite* sprite) {
        if (!self) return;
        self->_loadIconImg = {};
        if (self->_imgIcon && sprite) self->_imgIcon->SetSprite(sprite);
      },
      true);
  // Without a frame image there is nothing for the grade sprite or its effect to show on.
  if (!_imgBG) return;
  const auto grade = static_cast<int32_t>(basic->PET_GRADE_TYPE);
  // The grade is padded to two digits, so grade 3 asks for SPR_Frame_GradeBG_03. The effect starts
  // in the callback, together with the frame it belongs to.
  _loadGradeImg = UIManagerSprites::LoadSprite(
      "UIAtlas_Icon_Item", runtime::Format("SPR_Frame_GradeBG_{0:00}", {grade}), [self, grade](engine::Sprite* sprite) {
        if (!self) return;
        self->_loadGradeImg = {};
        if (self->_imgBG) self->_imgBG->SetSprite(sprite);
        if (self->_animBG) self->_animBG->Play(PetGradeEffectState(grade), 0, 0.0f);
      });
}

// Stops a pending grade frame first, so that it can't arrive after the default frame and replace
// it.
void UIEntry_PetIcon::SetDefaultImg() {
  ui::Show(_imgIcon.Get(), false);
  if (!_imgBG) return;
  if (_loadGradeImg) UIManager::StopCor(_loadGradeImg);
  engine::Ref<UIEntry_PetIcon> self(this);
  _loadGradeImg = UIManagerSprites::LoadSprite("UIAtlas_Common_Frame", "SPR_Frame_Base_01", [self](engine::Sprite* sprite) {
    if (!self) return;
    self->_loadGradeImg = {};
    if (self->_imgBG) self->_imgBG->SetSprite(sprite);
  });
}

void UIEntry_PetIcon::SetBlind(bool IsBlind_) { ui::Show(_imgBlind.Get(), IsBlind_); }

// Clears the index and callback too, so a hidden icon reports index 0 and a tap does nothing.
void UIEntry_PetIcon::Hide() {
  Arvelin::UIEntry::Hide();
  InitData();
}

void UIEntry_PetIcon::InitData() {
  _isSelect = false;
  _index = 0;
  // Forgotten, not stopped: an arrival after this only fills the images.
  _loadIconImg = {};
  _loadGradeImg = {};
  _onClickFunc = nullptr;
}

// --- The list cell ------------------------------------------------------------------------------------

void UISlot_PetIcon::DeclareFields(engine::WidgetFields<UISlot_PetIcon>& f) {
  f.Field("_petIcon", &UISlot_PetIcon::_petIcon, PetIconField());
}

// Replaces the listener that the icon's Awake attached. The callback gets the slot number and pet
// index as they are at the time of the tap, which suits a cell that is set up again for other
// pets.
engine::Routine UISlot_PetIcon::Start() {
  engine::Ref<UISlot_PetIcon> self(this);
  TakeClick(BtnSelect(), [self] {
    if (self && self->_onClickFunc) self->_onClickFunc(self->_slotIdx, self->Index());
  });
  return {};
}

// An absent icon reads as pet 0, the same as an icon that has been cleared.
int64_t UISlot_PetIcon::Index() const { return _petIcon ? _petIcon->Index() : 0; }
Arvelin::UIButton* UISlot_PetIcon::BtnSelect() const { return _petIcon ? _petIcon->BtnSelect() : nullptr; }

void UISlot_PetIcon::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cUISlot_PetDataParams> params;
  // Anything other than a slot record goes straight to the icon. The slot number and callback of
  // the cell are then left as they were.
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(params) || !params) {
    if (_petIcon) _petIcon->Setup(args_);
    return;
  }
  _slotIdx = params->slotIdx;
  _onClickFunc = params->onClickFunc;
  if (!_petIcon) return;
  _petIcon->Setup(engine::AnyList{params});
  const auto deckType = static_cast<int32_t>(params->deckType);
  // Only the guild-battle decks need the check below; for other deck types the blind state from
  // the record stands.
  if (deckType < kGuildBattleDeckFirst || deckType > kGuildBattleDeckLast) return;
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // Null deck entries are skipped, and each remaining one is reduced to its slot and pet for the
  // rule to compare.
  std::vector<PetDeckEntry> decks;
  for (const auto& deck : dm->GuildBattleDeckInfo())
    if (deck) decks.push_back({static_cast<int32_t>(deck->Slot), deck->PetIndex});
  // Must follow the icon's Setup, which sets the overlay from the record and would undo this. It
  // only ever adds the overlay, so a pet that is already blind stays so.
  if (IsPetInOtherGuildDeck(deckType, _petIcon->Index(), decks)) _petIcon->SetBlind(true);
}

void UISlot_PetIcon::Hide() {
  Arvelin::UISlot::Hide();
  _onClickFunc = nullptr;
  _slotIdx = 0;
}

// --- The synthesis cell ---------------------------------------------------------------------------------

void UISlot_PetIconMix::DeclareFields(engine::WidgetFields<UISlot_PetIconMix>& f) {
  f.Field("_petIcon", &UISlot_PetIconMix::_petIcon, PetIconField());
  f.Field("_txtHaveCnt", &UISlot_PetIconMix::_txtHaveCnt);
}

engine::Routine UISlot_PetIconMix::Start() {
  engine::Ref<UISlot_PetIconMix> self(this);
  TakeClick(_petIcon ? _petIcon->BtnSelect() : nullptr, [self] {
    // Ignores the tap once no spare copy is left: with 3 spares and 3 in use the difference is 0.
    if (!self || self->_haveCnt - self->_useMixCnt < 1) return;
    // The screen counts the copy on its row and refreshes the cells.
    if (self->_onClickFunc && self->_onClickFunc(self->_slotIdx, self->Index())) self->ShowCount();
  });
  return {};
}

int64_t UISlot_PetIconMix::Index() const { return _petIcon ? _petIcon->Index() : 0; }

// Shows the spares not yet put into the synthesis, for example 2 for 3 spares with 1 in use. The
// subtraction is done in 64 bits so that it can't overflow.
void UISlot_PetIconMix::ShowCount() {
  if (_txtHaveCnt)
    _txtHaveCnt->SetText(Arvelin::Extensions::ToStringItemCount(static_cast<int64_t>(_haveCnt) - _useMixCnt, int64_t{99999999}));
}

void UISlot_PetIconMix::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cUISlot_MixPetDataParams> params;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(params) || !params) {
    if (_petIcon) _petIcon->Setup(args_);
    if (_txtHaveCnt) {
      if (auto* parent = _txtHaveCnt->transform()->parent()) parent->gameObject()->SetActive(false);
    }
    return;
  }
  _slotIdx = params->slotIdx;
  _onClickFunc = params->onClickFunc;
  _useMixCnt = params->useMixCnt;
  if (_petIcon) _petIcon->Setup(engine::AnyList{params});
  // One copy is kept back and doesn't count as spare: an OverlapCnt of 4 gives 3. A count of 0 is
  // raised to 1 first, so the result is 0 and not -1. A pet that isn't owned also gives 0.
  _haveCnt = 0;
  if (DataManager* dm = DataManager::inst()) {
    if (const auto* have = dm->PetData().HavePetDatas().Find(params->petIdx); have && *have)
      _haveCnt = std::max((*have)->OverlapCnt(), 1) - 1;
  }
  // Has to come after the icon's Setup, which switches the button to the Animation transition.
  if (_petIcon && _petIcon->BtnSelect()) _petIcon->BtnSelect()->SetTransition(engine::Selectable::Transition::None);
  ShowCount();
}

// _haveCnt may stay, because Setup works it out again for each mix record.
void UISlot_PetIconMix::Hide() {
  Arvelin::UISlot::Hide();
  _onClickFunc = nullptr;
  _slotIdx = 0;
  _useMixCnt = 0;
}

// --- Templates -------------------------------------------------------------------------------------------

UIEntry_PetIcon* PetIconAt(engine::TemplateContext& t, const std::string& path) {
  auto* icon = t.Widget<UIEntry_PetIcon>(path);
  // The icon and its full-size parts share one square, so the frame, picture, overlay and button
  // cover each other exactly.
  PlacePart(icon, 0.0f, 0.0f, kIconSize, kIconSize);
  for (engine::Component* part : std::initializer_list<engine::Component*>{
           icon->_imgBG.Get(), icon->_imgIcon.Get(), icon->_imgBlind.Get(), icon->_objSelect.Get(), icon->_btnSelect.Get()})
    PlacePart(part, 0.0f, 0.0f, kIconSize, kIconSize);
  // A 30-wide mark centred 35 from the middle ends at 35 + 15 = 50, which is the edge of the
  // 100-wide icon. The two marks take opposite upper corners.
  PlacePart(icon->_imgSummonMark.Get(), -35.0f, 35.0f, 30.0f, 30.0f);
  PlacePart(icon->_imgNewMark.Get(), 35.0f, 35.0f, 30.0f, 30.0f);
  // Marks start hidden: only Setup shows them.
  for (engine::Component* mark : std::initializer_list<engine::Component*>{
           icon->_imgSummonMark.Get(), icon->_imgBlind.Get(), icon->_objSelect.Get(), icon->_imgNewMark.Get()})
    ui::Show(mark, false);
  return icon;
}

std::function<UIEntry_PetIcon*(engine::TemplateContext&, const std::string&)> PetIconField() {
  return [](engine::TemplateContext& t, const std::string& path) { return PetIconAt(t, path); };
}

void RegisterPetIconTemplates() {
  // Sets the size twice: on the rectangle itself and as the preferred size that a layout group
  // reads.
  const auto cell = [](engine::TemplateContext& t) {
    engine::EnsureRectTransform(&t.root())->SetSizeDelta({kIconSize, kIconSize});
    auto* le = t.root().AddComponent<engine::LayoutElement>();
    le->preferredWidth = kIconSize;
    le->preferredHeight = kIconSize;
  };
  engine::Templates::RegisterDefault<UISlot_PetIcon>(cell);
  engine::Templates::RegisterDefault<UISlot_PetIconMix>(cell, [](engine::TemplateContext& t, UISlot_PetIconMix& s) {
    // The count sits on a plate of its own, which a plain icon hides.
    auto* plate = t.Child("_haveCnt");
    PlacePart(plate->GetComponent<engine::RectTransform>(), 0.0f, -40.0f, kIconSize, 24.0f);
    // Passing false keeps the text's local placement relative to its new parent instead of its
    // position on screen.
    if (s._txtHaveCnt) s._txtHaveCnt->transform()->SetParent(plate->transform(), false);
    // The count only shows: a tap on it is the icon's.
    LetTapsThroughMarks(s.transform());
  });
}

}  // namespace VORN
