/*
 * Lets the player pick a profile face and fill the representative places with heroes. The profile
 * widget opens the face popup with its current hero and a callback; OK returns the chosen index,
 * which is stored in the user's config and shown as the portrait. The popup's face cells share one
 * reactive selection: a tap calls back into the popup, which sets the value, and the cells'
 * subscriptions then update their frames. The representative popup edits its own array of indices,
 * one per place, and sends and reports it on OK. The templates at the end build the cells and
 * place both popups' parts.
 */
#include "ui/screens/character/family/FamilyProfile.h"

#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "rx/Disposable.h"
#include "shell/ConfigManager.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/family/FamilyWidgets.h"
#include "ui/screens/character/family/UIPanel_Account_Info.h"
#include "ui/screens/character/hero/HeroListFilter.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "net/tcp/NetworkManager.h"
#include "framework/MyDebug.h"

namespace VORN {

namespace family_profile_types {
VORN_REGISTER_TYPE(UIEntry_UserProfile)
VORN_REGISTER_TYPE(UISlot_ProfileFace)
VORN_REGISTER_TYPE(UIPopup_ProfileFace)
VORN_REGISTER_TYPE(UISlot_RepresentativeCharacter)
VORN_REGISTER_TYPE(UIPopup_Representative)
}  // namespace family_profile_types

// --- UIEntry_UserProfile ------------------------------------------------------------------------

void UIEntry_UserProfile::DeclareFields(engine::WidgetFields<UIEntry_UserProfile>& f) {
  using E = UIEntry_UserProfile;
  f.Field("_imgFrame", &E::_imgFrame);
  f.Field("_imgCharacterIcon", &E::_imgCharacterIcon);
  f.Field("_imgBackground", &E::_imgBackground);
  f.Field("_btnSelect", &E::_btnSelect);
}

void UIEntry_UserProfile::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_UserProfile> self(this);
  if (_btnSelect)
    _btnSelect->onClick().AddListener([self] {
      // The index is read at the tap, not when the listener is added, so the popup opens on the
      // hero that was set last.
      if (self) self->OnClick(self->_characterIndex);
    });
}

void UIEntry_UserProfile::Setup(const engine::AnyArgs& args_) {
  _characterIndex = Extensions::ParameterAt<int64_t>(args_, 0);
  // Zero or less stands for no hero: the index is kept but no portrait is loaded, and the image
  // stays as it was.
  if (_characterIndex <= 0) return;
  engine::Ref<UIEntry_UserProfile> self(this);
  // The sprite arrives through a callback that may run after the widget is gone, hence the Ref and
  // the test of the image.
  _load = UIManagerSprites::LoadPCPortrait(_characterIndex, [self](engine::Sprite* sprite) {
    if (self && self->_imgCharacterIcon) self->_imgCharacterIcon->SetSprite(sprite);
  });
}

void UIEntry_UserProfile::OnClick(int64_t characterIndex) {
  engine::Ref<UIEntry_UserProfile> self(this);
  const UIPopup_ProfileFace::OnChanged changed = [self](int64_t index) {
    if (self) self->OnSelected(index);
  };
  UIManager::OpenWindow<UIPopup_ProfileFace>(engine::AnyList{engine::Any(characterIndex), engine::Any(changed)});
}

void UIEntry_UserProfile::OnSelected(int64_t characterIndex) {
  // The key is built from the family's uid, so each family keeps its own face. Without a
  // DataManager the choice is not stored, but it is still shown below.
  if (DataManager* dm = DataManager::inst())
    ConfigManager::SetLong(ConfigManager::Category::USER, UIEntry_AccountInfo::ProfileKey(dm->FamilyUid()), characterIndex);
  // Going through Setup updates _characterIndex as well as the portrait, so the next tap opens the
  // popup on the new hero.
  Setup(engine::AnyList{engine::Any(characterIndex)});
}

// --- UISlot_ProfileBase and its face row -------------------------------------------------------

void UISlot_ProfileBase::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_ProfileBase> self(this);
  if (_btnSelect)
    _btnSelect->onClick().AddListener([self] {
      if (self) self->OnClick(self->_characterIndex);
    });
}

void UISlot_ProfileBase::Setup(const engine::AnyArgs& args_) {
  _characterIndex = Extensions::ParameterAt<int64_t>(args_, 0);
  if (_characterIndex <= 0) return;
  engine::Ref<UISlot_ProfileBase> self(this);
  // A list cell can be set up again for another hero. Without stopping the earlier load, its
  // sprite could arrive late and cover the new face.
  if (_load) StopRoutine(_load);
  _load = UIManagerSprites::LoadPCFaceIcon(_characterIndex, [self](engine::Sprite* sprite) {
    if (self && self->_imgCharacterIcon) self->_imgCharacterIcon->SetSprite(sprite);
  });
}

void UISlot_ProfileFace::DeclareFields(engine::WidgetFields<UISlot_ProfileFace>& f) {
  using S = UISlot_ProfileFace;
  f.Field("_imgCharacterIcon", &S::_imgCharacterIcon);
  f.Field("_imgBackground", &S::_imgBackground);
  f.Field("_btnSelect", &S::_btnSelect);
}

void UISlot_ProfileFace::Setup(const engine::AnyArgs& args_) {
  _hero = Extensions::ParameterAt<std::shared_ptr<cCharacterData>>(args_, 0);
  _selection = Extensions::ParameterAt<std::shared_ptr<ProfileSelection>>(args_, 1);
  _onSelect = Extensions::ParameterAt<OnSelect>(args_, 2);
  // A row without a hero passes 0, which makes the base return before loading an icon.
  UISlot_ProfileBase::Setup(engine::AnyList{engine::Any(_hero ? _hero->TableIndex() : int64_t{0})});
  // Ends the subscription of the previous Setup, or a reused cell would react twice. _hero is
  // already set by now, as the new subscription's callback compares with it.
  _watch.Dispose();
  if (!_selection) return;
  engine::Ref<UISlot_ProfileFace> self(this);
  _watch = _selection->Subscribe([self](const std::shared_ptr<cCharacterData>& selected) {
    UISlot_ProfileFace* s = self.Get();
    // Compares the objects, not their indices, so the selection must hold the same shared pointer
    // as the row. The null test keeps a cell without a hero from lighting up when nothing is
    // selected.
    if (s && s->_selectFrame) s->_selectFrame->SetActive(selected && selected == s->_hero);
  });
}

// The index passed by the base's button listener is ignored; the popup needs the hero object
// itself for its selection.
void UISlot_ProfileFace::OnClick(int64_t) {
  if (_onSelect) _onSelect(_hero);
}

void UISlot_ProfileFace::OnDestroy() {
  // The selection belongs to the popup and can outlive this cell, so the subscription has to end
  // with the cell.
  _watch.Dispose();
  UISlot_ProfileBase::OnDestroy();
}

// --- UIPopup_ProfileFace ----------------------------------------------------------------------

void UIPopup_ProfileFace::DeclareFields(engine::WidgetFields<UIPopup_ProfileFace>& f) {
  using P = UIPopup_ProfileFace;
  f.Field("_btnClose", &P::_btnClose);
  LoopListField(f, "_characterList", &P::_characterList, {"UISlot_ProfileFace", {600.0f, 500.0f}});
  LoopListField(f, "_srFrameList", &P::_srFrameList, {"UISlot_ProfileFace", {600.0f, 120.0f}});
  f.Field("_btnOk", &P::_btnOk);
  f.Field("_btnCancel", &P::_btnCancel);
}

void UIPopup_ProfileFace::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_ProfileFace> self(this);
  // Close and cancel share one way back that does not report a choice; the change callback is
  // called from OK.
  family_ui::GoBackOn(*this, {_btnClose.Get(), _btnCancel.Get()});
  if (_btnOk)
    _btnOk->onClick().AddListener([self] {
      UIPopup_ProfileFace* p = self.Get();
      if (!p) return;
      // The callback is copied before the call, so it stays valid even if it leads to the member
      // being replaced. It runs before Back, while the selection is still in place.
      if (auto changed = p->_onProfileImageChanged) changed(p->_newCharacterIndex());
      p->Back(std::nullopt);
    });
}

int64_t UIPopup_ProfileFace::_newCharacterIndex() const {
  const auto& hero = _selectedCharData->Value();
  // Gives 0 when nothing is selected, so whoever receives the index must accept 0 as no hero.
  return hero ? hero->TableIndex() : 0;
}

void UIPopup_ProfileFace::OnClick_Selected(std::shared_ptr<cCharacterData> hero) { _selectedCharData->SetValue(std::move(hero)); }

VORN_OPEN_SHAPE(UIPopup_ProfileFace, Opt<int64_t>, Opt<OnChanged>)
void UIPopup_ProfileFace::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  const int64_t current = Extensions::ParameterAt<int64_t>(args_, 0);
  _onProfileImageChanged = Extensions::ParameterAt<OnChanged>(args_, 1);
  DataManager* dm = DataManager::inst();
  std::vector<std::shared_ptr<cCharacterData>> heroes;
  if (dm) {
    dm->RefreshHaveAllCharBattlePower();
    // Null entries are dropped here, which is why the loops below use the heroes without testing
    // them.
    for (const auto& e : dm->HaveCharacterDatas())
      if (e.value) heroes.push_back(e.value);
  }
  // The team first, then by kind (COLLECT, RECRUIT, NORMAL), then by level.
  HeroSortInputs order;
  order.orderType = 1;  // by level
  order.ascending = true;
  order.useCharacterSort = true;
  SortHeroes(heroes, order);
  // The property lives as long as the popup, so the choice from an earlier opening is cleared
  // first. If the current hero is not owned, the selection stays null.
  _selectedCharData->SetValue(nullptr);
  for (const auto& h : heroes)
    if (h->TableIndex() == current) {
      // Stores the very pointer that also goes into the rows, as the cells light their frame by
      // comparing pointers.
      _selectedCharData->SetValue(h);
      break;
    }
  engine::Ref<UIPopup_ProfileFace> self(this);
  // Declared as OnSelect, not auto: Setup asks for that type, and a bare lambda would be stored
  // under a type of its own.
  const UISlot_ProfileFace::OnSelect select = [self](std::shared_ptr<cCharacterData> hero) {
    if (self) self->OnClick_Selected(std::move(hero));
  };
  std::vector<UILoopScrollRect::Row> rows;
  // The order has to match what UISlot_ProfileFace::Setup reads: hero, shared selection, callback.
  for (const auto& h : heroes) rows.push_back(UILoopScrollRect::Row{engine::Any(h), engine::Any(_selectedCharData), engine::Any(select)});
  if (_characterList) _characterList->InitItemSetupArguments(rows);
}

// --- The representative places ------------------------------------------------------------------

void UISlot_RepresentativeCharacter::DeclareFields(engine::WidgetFields<UISlot_RepresentativeCharacter>& f) {
  f.Field("_btnRegistry", &UISlot_RepresentativeCharacter::_btnRegistry);
}

void UISlot_RepresentativeCharacter::DeclareParts(engine::TemplateParts<UISlot_RepresentativeCharacter>& p) {
  p.Part("_icon", &UISlot_RepresentativeCharacter::_icon);
}

void UISlot_RepresentativeCharacter::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_RepresentativeCharacter> self(this);
  if (_btnRegistry)
    _btnRegistry->onClick().AddListener([self] {
      if (self) self->OnClick_Registry();
    });
}

void UISlot_RepresentativeCharacter::Setup(const engine::AnyArgs& args_) {
  // Kept so that a later tap can tell the popup which place it came from; the callback is the same
  // for all places.
  SlotIndex = Extensions::ParameterAt<int32_t>(args_, 0);
  const int64_t index = Extensions::ParameterAt<int64_t>(args_, 1);
  _onClickRegistry = Extensions::ParameterAt<OnRegistry>(args_, 2);
  UpdateIcon(index);
}

void UISlot_RepresentativeCharacter::UpdateIcon(int64_t characterIndex) {
  // Cleared first, so both an index of 0 and a hero that is not found leave no data and hide the
  // icon. The registry button stays, and the place can still be filled.
  _data = nullptr;
  DataManager* dm = DataManager::inst();
  if (characterIndex != 0 && dm) dm->TryGetCharacterData(characterIndex, _data);
  if (!_icon) return;
  _icon->gameObject()->SetActive(_data != nullptr);
  if (!_data) return;
  engine::Ref<UISlot_RepresentativeCharacter> self(this);
  const UISlot_CharacterIcon::OnClick tap = [self](std::shared_ptr<cCharacterData> hero) {
    if (self) self->OnClick_Icon(std::move(hero));
  };
  // The selection is passed as an empty pointer of the expected type, so the arguments keep their
  // positions while the icon shares no selection.
  _icon->Setup(engine::AnyList{engine::Any(_data), engine::Any(std::shared_ptr<UISlot_CharacterIcon::Selection>()),
                               engine::Any(tap)});
}

void UISlot_RepresentativeCharacter::OnClick_Registry() {
  if (_onClickRegistry) _onClickRegistry(SlotIndex);
}

// The hero under the tap does not matter, because what gets placed is the choice made in the list.
// A filled place thus acts just like its registry button.
void UISlot_RepresentativeCharacter::OnClick_Icon(std::shared_ptr<cCharacterData>) { OnClick_Registry(); }

void UIPopup_Representative::DeclareFields(engine::WidgetFields<UIPopup_Representative>& f) {
  using P = UIPopup_Representative;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnOk", &P::_btnOk);
  f.Field("_btnCancel", &P::_btnCancel);
}

void UIPopup_Representative::DeclareParts(engine::TemplateParts<UIPopup_Representative>& p) {
  p.Part("_characterList", &UIPopup_Representative::_characterList);
}

void UIPopup_Representative::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_Representative> self(this);
  family_ui::GoBackOn(*this, {_btnClose.Get(), _btnCancel.Get()});
  if (_btnOk)
    _btnOk->onClick().AddListener([self] {
      UIPopup_Representative* p = self.Get();
      if (!p) return;
      // Works from a copy, so the packet and the callback get the same values even if the callback
      // changes the popup's array.
      const Indices chosen = p->_selectedIndices;
      p->SendPkt_NtfyPepresentativeCharUpdate(chosen);
      if (auto changed = p->_onRepresentativeChanged) changed(chosen);
      p->Back(std::nullopt);
    });
}

VORN_OPEN_SHAPE(UIPopup_Representative, std::shared_ptr<cRepresentativePopupSetupArgs>)
void UIPopup_Representative::Open(engine::AnyArgs args_) {
  // Returns before the base Open when there are no arguments, so nothing in the popup is set up.
  if (!args_ || args_->empty()) return;
  Arvelin::UIPopup::Open(args_);
  const auto args = Extensions::ParameterAt<std::shared_ptr<cRepresentativePopupSetupArgs>>(args_, 0);
  if (_characterList) {
    _characterList->Setup(engine::AnyList{engine::Any(UISlot_CharacterItem::TYPE::Have),
                                          engine::Any(UICharaterList_Vertical::OnClick{}), engine::Any(true),
                                          engine::Any(int64_t{0}), engine::Any(true)});
    // Starts without a choice, so a hero picked in an earlier opening cannot be placed by the
    // first tap.
    _characterList->SetSelectedChar(nullptr);
  }
  _onRepresentativeChanged = args ? args->onRepresentativeChanged : nullptr;
  engine::Ref<UIPopup_Representative> self(this);
  const UISlot_RepresentativeCharacter::OnRegistry registry = [self](int32_t place) {
    if (self) self->OnClick_Registry(place);
  };
  for (size_t i = 0; i < _selectedIndices.size(); ++i) {
    // Places beyond the given indices are set to 0: with four places, {101, 102} becomes {101,
    // 102, 0, 0}. This also overwrites edits left from an earlier opening.
    _selectedIndices[i] = args && i < args->initCharIndices.size() ? args->initCharIndices[i] : 0;
    if (_slotRepresentativeChars[i])
      _slotRepresentativeChars[i]->Setup(
          engine::AnyList{engine::Any(static_cast<int32_t>(i)), engine::Any(_selectedIndices[i]), engine::Any(registry)});
  }
}

void UIPopup_Representative::OnClick_Registry(int32_t place) {
  // The place is used as an array index below, so anything outside the range is dropped.
  if (place < 0 || place >= MAX_EXHIB_CHAR_COUNT) return;
  const auto at = static_cast<size_t>(place);
  // Read before the place is overwritten, since the swap needs it. From {101, 102, 103, 0},
  // putting 103 on place 0 gives {103, 102, 101, 0}; putting it on the empty place 3 gives {101,
  // 102, 0, 103}.
  const int64_t old = _selectedIndices[at];
  const int64_t chosen = _characterList ? _characterList->SelectedCharIndex() : 0;
  // A choice of 0 empties the place. The search below must then be skipped: in {101, 0, 0, 0} it
  // would take the other empty places for the same hero and write 101 back into them.
  _selectedIndices[at] = chosen;
  // A hero that stands elsewhere swaps places with the one it replaces.
  if (chosen != 0)
    for (size_t i = 0; i < _selectedIndices.size(); ++i)
      if (i != at && _selectedIndices[i] == chosen) {
        _selectedIndices[i] = old;
        if (_slotRepresentativeChars[i]) _slotRepresentativeChars[i]->UpdateIcon(old);
      }
  if (_slotRepresentativeChars[at]) _slotRepresentativeChars[at]->UpdateIcon(chosen);
  // A choice is used up by one placement, so tapping another place does not move the same hero
  // again.
  if (_characterList) _characterList->SetSelectedChar(nullptr);
}

void UIPopup_Representative::SendPkt_NtfyPepresentativeCharUpdate(const Indices& indices) {
  // The whole array goes out in place order, zeros included, so a hero's position in the list is
  // its place.
  NetworkManager::inst().SendNtfyPepresentativeCharUpdate(std::vector<int64_t>(indices.begin(), indices.end()));
  MyDebug::LogNet("SendPkt_NtfyPepresentativeCharUpdate");
}

// --- Templates --------------------------------------------------------------------------------

namespace family_profile_template {
// The place's hero icon, a hero cell with its own parts.
void BuildRepresentativeParts(engine::TemplateContext& t, UISlot_RepresentativeCharacter& s, const std::string& at) {
  // The hero's icon over the place's registry button at its foot: both register the list's choice.
  engine::EnsureRectTransform(s.gameObject())->SetSizeDelta({120, 160});
  PlaceInParent(s._btnRegistry ? s._btnRegistry->transform() : nullptr, {0, -60}, {120, 40});
  // The prefix is empty when the slot is the template's root, and "_slotRepresentativeChars/0/"
  // for the first place inside the popup, so one builder serves both.
  engine::GameObject* go = t.Child(at + "_icon");
  auto* icon = go->AddComponent<UISlot_CharacterItem>();
  // A context rooted at the icon's own object makes the cell's field names resolve below it, apart
  // from the slot's own fields.
  engine::TemplateContext sub("UISlot_CharacterItem", *go);
  engine::WidgetFields<UISlot_CharacterItem> fields;
  UISlot_CharacterItem::DeclareFields(fields);
  fields.Bind(sub, *icon);
  // The icon reaches from -30 to 70 and the button from -80 to -40, which leaves a gap of 10 so
  // their taps do not overlap.
  PlaceInParent(go->transform(), {0, 20}, {100, 100});
  // Hidden until UpdateIcon finds a hero for the place.
  go->SetActive(false);
  s._icon = icon;
}
}  // namespace family_profile_template

using family_profile_template::BuildRepresentativeParts;

UIEntry_UserProfile* BuildUserProfileAt(engine::TemplateContext& t, const std::string& path) {
  auto* profile = t.Widget<UIEntry_UserProfile>(path);
  // The images only decorate; if they took raycasts, they could catch taps meant for _btnSelect.
  for (Arvelin::UIImage* image : {profile->_imgFrame.Get(), profile->_imgCharacterIcon.Get(), profile->_imgBackground.Get()})
    if (image) image->SetRaycastTarget(false);
  if (profile->_btnSelect) engine::EnsureRectTransform(profile->_btnSelect->gameObject())->SetSizeDelta({120, 120});
  return profile;
}

void RegisterFamilyProfileTemplates() {
  engine::Templates::RegisterDefault<UISlot_ProfileFace>(
      [](engine::TemplateContext& t) {
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({100, 100});
        // The list's layout sizes its cells by their preferred size.
        auto* le = t.root().AddComponent<engine::LayoutElement>();
        le->preferredWidth = 100;
        le->preferredHeight = 100;
      },
      [](engine::TemplateContext& t, UISlot_ProfileFace& s) {
    s._selectFrame = t.Child("_selectFrame");
    // Off until the cell's subscription reports that its hero is the selected one.
    s._selectFrame->SetActive(false);
    for (Arvelin::UIImage* image : {s._imgCharacterIcon.Get(), s._imgBackground.Get()})
      if (image) image->SetRaycastTarget(false);
    if (s._btnSelect) engine::EnsureRectTransform(s._btnSelect->gameObject())->SetSizeDelta({100, 100});
  });
  engine::Templates::RegisterDefault<UISlot_RepresentativeCharacter>(
      {}, [](engine::TemplateContext& t, UISlot_RepresentativeCharacter& s) { BuildRepresentativeParts(t, s, ""); });
  RegisterWindowTemplate<UIPopup_Representative>([](engine::TemplateContext& t, UIPopup_Representative& p) {
    p._characterList = BuildHeroListAt<UICharaterList_Vertical>(t, "_characterList");
    // Below the four places, which take their own taps.
    engine::EnsureRectTransform(p._characterList->gameObject())->SetSizeDelta({700, 240});
    // The list spans -260 to -20 in height and the places 120 to 280, so neither takes the other's
    // taps.
    engine::EnsureRectTransform(p._characterList->gameObject())->SetAnchoredPosition({0, -140});
    for (size_t i = 0; i < p._slotRepresentativeChars.size(); ++i) {
      const std::string path = "_slotRepresentativeChars/" + std::to_string(i);
      engine::GameObject* go = t.Child(path);
      // Inactive while the slot and its icon are put together, so that Awake runs at the
      // activation below, with _btnRegistry already bound.
      go->SetActive(false);
      auto* slot = t.Widget<UISlot_RepresentativeCharacter>(path);
      BuildRepresentativeParts(t, *slot, path + "/");
      // For i from 0 to 3 the centres are -240, -80, 80 and 240; places 120 wide leave 40 between
      // neighbours.
      engine::EnsureRectTransform(go)->SetAnchoredPosition({-240.0f + 160.0f * static_cast<float>(i), 200});
      go->SetActive(true);
      p._slotRepresentativeChars[i] = slot;
    }
    // The answers at the foot and the close button in its corner, over the
    // list's cells that scroll under them.
    AnswersAtFoot({p._btnCancel.Get(), p._btnOk.Get()});
    CloseInCorner(p._btnClose.Get());
  });
  RegisterWindowTemplate<UIPopup_ProfileFace>([](engine::TemplateContext&, UIPopup_ProfileFace& p) {
    // The faces above the frames, each list's view clear of the other's rows.
    if (p._characterList) PlaceInParent(p._characterList->transform(), {0, 60}, {600, 380});
    // The faces end at -130 and the frames run from -140 to -260, which leaves 10 between the
    // lists and 20 above the buttons' top edge at -280.
    if (p._srFrameList) PlaceInParent(p._srFrameList->transform(), {0, -200}, {600, 120});
    // Counts just the buttons that exist, so a missing one leaves no gap. With all three present,
    // OK, cancel and close stand at -120, 0 and 120.
    int b = 0;
    for (engine::Component* c : std::initializer_list<engine::Component*>{p._btnOk.Get(), p._btnCancel.Get(), p._btnClose.Get()})
      if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
        rt->SetSizeDelta({100, 40});
        rt->SetAnchoredPosition({-120.0f + 120.0f * static_cast<float>(b++), -300});
      }
  });
}

}  // namespace VORN
