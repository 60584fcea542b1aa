/*
 * Runs the pioneer screen: a panel lists the pioneers as cards, a tap on an opened one shows its
 * detail with stamps, ability rows and materials, and a popup picks the target of an automatic
 * run. A step-up goes to the server, and its reply is judged by the pioneer rules, stored in the
 * model and announced as an event to the stamps before the detail redraws. The detail's cached
 * level _lv and its flags _isSendStepup and _isPlayAutoUp tie the manual button, the reply handler
 * and the automatic routine together.
 */
#include "ui/screens/pioneer/PioneerWindows.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Transform.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Family_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/ModelTables.h"
#include "state/models/cPioneerData.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cPioneerReinProTable.h"
#include "tables/gen/cPioneerReinTable.h"
#include "tables/gen/cPioneerTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIShow.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/pioneer/PioneerRules.h"

namespace VORN {

namespace pioneer_window_types {
VORN_REGISTER_TYPE(UIEntry_PioneerStemp)
VORN_REGISTER_TYPE(UIPioneerStatusItem)
VORN_REGISTER_TYPE(UISlot_MaterialItem)
VORN_REGISTER_TYPE(UISlot_PioneerListItem)
VORN_REGISTER_TYPE(UIEntry_PioneerMain)
VORN_REGISTER_TYPE(UIPanel_PioneerMain)
VORN_REGISTER_TYPE(UIPopup_Pioneer_Upgrade)
}  // namespace pioneer_window_types

namespace {

constexpr const char* kNoticeSkipKey = "PioneerNoticeSkipDay";
// A step-up the server never answers ends the automatic run after this long.
constexpr float kAutoReplyLimit = 10.0f;

// Switching the object off and on again restarts an effect that is still active from the last
// time; setting it active alone would change nothing then.
template <class C>
void PlayEf(const engine::Ref<C>& c) {
  if (!c) return;
  c->gameObject()->SetActive(false);
  c->gameObject()->SetActive(true);
}
void Label(Arvelin::UITextTMP* label, std::string text) {
  if (label) label->SetText(std::move(text));
}
void Tap(const engine::Ref<Arvelin::UIButton>& b, std::function<void()> act) {
  if (b) b->onClick().AddListener(std::move(act));
}
std::string Localized(std::string_view key, std::initializer_list<runtime::FormatArg> args = {}) {
  return TableManager::GetLocalizeString(key, args);
}
// Null while there is no data manager. LevelOf then answers 0 and StateOf None, so the widgets
// draw an unopened pioneer.
cPioneerData* Model() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->PioneerData() : nullptr;
}
int32_t LevelOf(const PioneerRecord& table) {
  const cPioneerData* model = Model();
  return model && table ? model->GetLevel(*table) : 0;
}
cPioneerData::STATE StateOf(const PioneerRecord& table) {
  const cPioneerData* model = Model();
  return model && table ? model->IsState(*table) : cPioneerData::STATE::None;
}
PioneerReinRecord ReinRow(int64_t pioneer, int32_t step) {
  return models::Row(TableManager::pioneerReinTable(), pioneer, step);
}
std::shared_ptr<const tbl::cPioneerReinProTable_Record> ProRow(int64_t proIndex, int32_t step) {
  return models::Row(TableManager::pioneerReinProTable(), proIndex, step);
}
// NONE and CASH are never reported as lacking, so a pioneer or a step without a price passes this
// test.
bool LacksCurrency(eNetCurrencyType type, int64_t value) {
  const DataManager* dm = DataManager::inst();
  if (!dm || type == eNetCurrencyType::NONE || type == eNetCurrencyType::CASH) return false;
  int64_t shortfall = 0;
  return dm->IsLackCurrency(type, value, shortfall);
}
int64_t Held(int64_t index1, int64_t index2) {
  const DataManager* dm = DataManager::inst();
  return dm ? dm->GetItemTotalCount(index1, index2) : 0;
}

// The picture named by the asset table's row of `assetKey`; the previous
// one is released first, and the same picture is not loaded twice.
void ReleasePicture(Arvelin::UIImage* image, std::string& loaded) {
  // `loaded` names the picture this image currently holds, and empty means none. Clearing it at
  // the end keeps a second call from releasing the same asset twice.
  if (loaded.empty()) return;
  if (image) image->SetSprite(nullptr);
  UIManager::ReleaseAsset(loaded, false);
  loaded.clear();
}
void LoadPicture(Arvelin::UIImage* image, std::string_view assetKey, std::string& loaded) {
  const auto asset = models::Row(TableManager::assetTable(), std::string(assetKey));
  const std::string name = asset ? std::string(asset->ASSET_NAME) : std::string();
  // Also true when the key has no asset row and nothing is loaded, as both names are then empty.
  if (name == loaded) return;
  ReleasePicture(image, loaded);
  if (name.empty()) return;
  // Noted before the load finishes, so a repeated call for the same picture returns early and a
  // release during the load still knows the name.
  loaded = name;
  engine::Ref<Arvelin::UIImage> target(image);
  UIManager::LoadAsset<engine::Sprite>(name, std::function<void(engine::Sprite*)>([target](engine::Sprite* s) {
                                         if (target && s) target->SetSprite(s);
                                       }));
}

struct Ability {
  eNetAbilityType type;
  int64_t value;
};
// The position in the array is the ability's row on the detail: 0 is the main ability and 1 to 5
// are the added ones. The stamps and status rows compare records by this position.
std::array<Ability, 6> AbilitiesOf(const tbl::cPioneerReinTable_Record& r) {
  return {{{r.MAIN_ABILITY_TYPE, r.MAIN_ABILITY_VALUE},
           {r.REIN_ABILITY_TYPE_01, r.REIN_ABILITY_VALUE_01},
           {r.REIN_ABILITY_TYPE_02, r.REIN_ABILITY_VALUE_02},
           {r.REIN_ABILITY_TYPE_03, r.REIN_ABILITY_VALUE_03},
           {r.REIN_ABILITY_TYPE_04, r.REIN_ABILITY_VALUE_04},
           {r.REIN_ABILITY_TYPE_05, r.REIN_ABILITY_VALUE_05}}};
}
struct Material {
  int64_t index1, index2, need;
};
// The three material slots in table order. The users treat a need below 1 as an unused slot.
std::array<Material, 3> MaterialsOf(const tbl::cPioneerReinTable_Record& r) {
  return {{{r.MATERIAL_INDEX_01_01, r.MATERIAL_INDEX_01_02, r.MATERIAL_VALUE_01},
           {r.MATERIAL_INDEX_02_01, r.MATERIAL_INDEX_02_02, r.MATERIAL_VALUE_02},
           {r.MATERIAL_INDEX_03_01, r.MATERIAL_INDEX_03_02, r.MATERIAL_VALUE_03}}};
}

}  // namespace

// ---- Board stamp -------------------------------------------------------------------

void UIEntry_PioneerStemp::DeclareFields(engine::WidgetFields<UIEntry_PioneerStemp>& f) {
  using S = UIEntry_PioneerStemp;
  f.Field("_line", &S::_line);
  f.Field("_Opened", &S::_Opened);
  f.Field("_next1", &S::_next1);
  f.Field("_addRein", &S::_addRein);
  f.Field("_level", &S::_level);
  f.Field("_OpenLine", &S::_OpenLine);
  f.Field("_nextLine", &S::_nextLine);
  f.Field("_nextEF", &S::_nextEF);
  f.Field("_Open", &S::_Open);
  f.Field("_Fail1", &S::_Fail1);
  f.Field("_Fail2", &S::_Fail2);
  f.Field("_FailStepHold", &S::_FailStepHold);
}

void UIEntry_PioneerStemp::OnEnable() {
  Arvelin::UIEntry::OnEnable();
  // The subscription is made on the first enable and lasts through later disables until OnDestroy.
  // Without the flag each new enable would subscribe again.
  if (_subscribed) return;
  _subscribed = true;
  engine::Ref<UIEntry_PioneerStemp> self(this);
  _levelEvents = EventManager::OnEventAsObservable<cCommonUpdatePioneerEvent>(eEventType::COMMON_UPDATE_PIONEER)
                     .Subscribe([self](const std::shared_ptr<cCommonUpdatePioneerEvent>& e) {
                       if (self && e) self->OnLevelChange(e->index, e->level, e->isUseStepHold);
                     });
}

void UIEntry_PioneerStemp::OnDestroy() {
  // Ended before the base tears the entry down, so no level event is delivered to a stamp that is
  // going away.
  _levelEvents.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_PioneerStemp::Setup(const engine::AnyArgs& args_) {
  PioneerRecord table;
  int32_t index = 0, level = 0;
  // Expects the record, the stamp's index and the current level in that order. If one is missing
  // or of another type, the stamp stays as it was.
  if (!args_ || args_->size() < 3 || !(*args_)[0].TryGet(table) || !(*args_)[1].TryGet(index) ||
      !(*args_)[2].TryGet(level))
    return;
  Setup(std::move(table), index, level);
}

void UIEntry_PioneerStemp::Setup(PioneerRecord table, int32_t index, int32_t curLevel) {
  _table = std::move(table);
  _index = index;
  _curLevel = curLevel;
  if (!_table) return;
  // Stamps count from 1 and the index is also the step of the row, so stamp 5 reads step 5 here
  // and step 4 as its predecessor.
  _curReinTable = ReinRow(_table->PIONEER_INDEX, index);
  const PioneerReinRecord prev = ReinRow(_table->PIONEER_INDEX, index - 1);
  if (_curReinTable) {
    transform()->SetLocalPosition({_curReinTable->POS_X, _curReinTable->POS_Y, 0.0f});
    Label(_level.Get(), Localized("UI_POPUP_INVEN_EXP_LEVEL_TEXT", {_curReinTable->REIN_STEP}));
  }
  // The first stamp gets no line even if a row for step 0 exists; later ones need both rows to
  // know the two end points.
  const bool linked = index > 1 && _curReinTable && prev;
  ui::Show(_line, linked);
  if (linked) {
    const pioneer::StampLink link = pioneer::LinkBetween(prev->POS_X, prev->POS_Y, _curReinTable->POS_X, _curReinTable->POS_Y);
    // The line belongs to this stamp and reaches back to the previous one, stretched along x only
    // so that its thickness stays the same.
    _line->gameObject()->transform()->SetLocalEulerAngles({0.0f, 0.0f, link.rotation});
    _line->gameObject()->transform()->SetLocalScale({link.scaleX, 1.0f, 1.0f});
  }
  // The mark shows where a step brings a new ability: a position that is NONE in the previous row
  // and has a type in this one. A higher value of an ability already present does not count.
  bool adds = false;
  if (_curReinTable && prev) {
    const auto now = AbilitiesOf(*_curReinTable), before = AbilitiesOf(*prev);
    for (size_t i = 0; i < now.size(); ++i)
      adds |= before[i].type == eNetAbilityType::NONE && now[i].type != eNetAbilityType::NONE;
  }
  ui::Show(_addRein, adds);
  // One-shot effects left from another pioneer are switched off before the lasting state is drawn.
  HideEF();
  UpdateUI();
}

// Draws the lasting state only. The one-shot effects are left alone, so OnLevelChange can call
// this right after starting one.
void UIEntry_PioneerStemp::UpdateUI() {
  const pioneer::StampState s = pioneer::StampStateOf(_index, _curLevel);
  ui::Show(_Opened, s == pioneer::StampState::Reached);
  ui::Show(_OpenLine, s == pioneer::StampState::Reached);
  ui::Show(_nextLine, s == pioneer::StampState::Next);
  ui::Show(_next1, s != pioneer::StampState::Reached);
  ui::Show(_nextEF, s == pioneer::StampState::Next);
}

void UIEntry_PioneerStemp::HideEF() {
  for (auto* ef : {&_Open, &_Fail1, &_Fail2, &_FailStepHold}) ui::Show(*ef, false);
}

void UIEntry_PioneerStemp::OnLevelChange(int64_t index, int32_t level, bool isUseStepHold) {
  // The stamps receive the level events of all pioneers, and those for another one must not move
  // this board.
  if (!_table || index != _table->PIONEER_INDEX) return;
  switch (pioneer::StampEffectOf(_index, _curLevel, level, isUseStepHold)) {
    case pioneer::StampEffect::Open: PlayEf(_Open); break;
    case pioneer::StampEffect::Fail1: PlayEf(_Fail1); break;
    case pioneer::StampEffect::Fail2: PlayEf(_Fail2); break;
    case pioneer::StampEffect::FailStepHold: PlayEf(_FailStepHold); break;
    case pioneer::StampEffect::None: break;
  }
  // Stored only after the effect was chosen, since that choice compares the old level with the
  // new. Swapping the two would make each change look like an unchanged level.
  _curLevel = level;
  UpdateUI();
}

// ---- Ability row -------------------------------------------------------------------

void UIPioneerStatusItem::DeclareFields(engine::WidgetFields<UIPioneerStatusItem>& f) {
  using S = UIPioneerStatusItem;
  f.Field("_lock", &S::_lock);
  f.Field("_name", &S::_name);
  f.Field("_before", &S::_before);
  f.Field("_next", &S::_next);
  f.Field("_after", &S::_after);
}

// The form for an ability already gained. Type 0 hides the whole row, and a nextType of 0 shows
// the current value alone, without the arrow and the following value. "N0" writes 1500 as 1,500.
void UIPioneerStatusItem::Set(int32_t type, float value, int32_t nextType, float nextValue) {
  if (type == 0) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  ui::Show(_lock, false);
  if (_name) _name->SetStringKey("UI_CHARACTER_" + std::string(EnumNameeNetAbilityType(static_cast<eNetAbilityType>(type))));
  ui::Show(_before, true);
  Label(_before.Get(), runtime::ToString(value, "N0"));
  ui::Show(_next, nextType != 0);
  ui::Show(_after, nextType != 0);
  if (nextType != 0) Label(_after.Get(), runtime::ToString(nextValue, "N0"));
}

// The form for an ability not yet gained: instead of values it names the level at which the
// ability opens.
void UIPioneerStatusItem::Set(int32_t type, int32_t level) {
  if (type == 0) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  ui::Show(_lock, true);
  if (_name) {
    // The row may still carry the string key of the other form, so that is cleared before the
    // finished text is set.
    _name->SetStringKey({});
    _name->SetText(Localized(
        "UI_DEACTIV_PIONEER_ABILITY_" + std::string(EnumNameeNetAbilityType(static_cast<eNetAbilityType>(type))), {level}));
  }
  for (auto* part : {&_before, &_after}) ui::Show(*part, false);
  ui::Show(_next, false);
}

// ---- Material slot -----------------------------------------------------------------

void UISlot_MaterialItem::DeclareFields(engine::WidgetFields<UISlot_MaterialItem>& f) {
  // The inherited icon cell's fields are declared first, as its own drawing code still runs for
  // this slot.
  UISlot_ItemIcon::DeclareFields(f);
  f.Field("_txtActive", &UISlot_MaterialItem::_txtActive);
}

void UISlot_MaterialItem::Setup(const engine::AnyArgs& args_) {
  int64_t a = 0, b = 0, need = 0;
  bool select = false;
  // Arguments that do not start with two indexes and a need are taken as those of a plain item
  // cell and handed to the base.
  if (!args_ || args_->size() < 3 || !(*args_)[0].TryGet(a) || !(*args_)[1].TryGet(b) || !(*args_)[2].TryGet(need)) {
    UISlot_ItemIcon::Setup(args_);
    return;
  }
  // The fourth argument is optional; without it the slot is not selectable.
  if (args_->size() > 3) (*args_)[3].TryGet(select);
  Setup(a, b, need, select);
}

// The icon cell's cooldown shadow serves as a dimmer here: 1 covers the whole picture and 0 clears
// it.
void UISlot_MaterialItem::SetCover(float fill) {
  if (_imgCooltimeShadow) _imgCooltimeShadow->SetFillAmount(fill);
}

// Safe to repeat for the same item, as the detail does on each inventory change. The item data is
// replaced only when index1 differs, so the player's selection, which is kept in that data,
// outlives a refresh of the count.
void UISlot_MaterialItem::Setup(int64_t index1, int64_t index2, int64_t need, bool isUseSelect) {
  _maxCount = need;
  _isUseSelect = isUseSelect;
  _index1 = index1;
  _index2 = index2;
  // The icon cell's own set-up draws the new item's picture and frame.
  if (!_itemData || _itemData->Index() != index1)
    UISlot_ItemIcon::Setup(engine::AnyList{engine::Any(std::make_shared<cItemData>(index1)), engine::Any(_mode)});
  _count = Held(index1, index2);
  const std::string held = runtime::ToString(_count, "###,##0");
  // Nothing is required, so only the held count is shown, and the cover keeps the state it had.
  if (need < 1) {
    if (_txtCount) _txtCount->SetText(held);
    return;
  }
  std::string format;
  // Holding 3 of 10 shows a red 3 followed by /10 on a covered icon; holding 12 of 10 shows a
  // green 12.
  if (_count < need) {
    SetCover(1.0f);
    if (_txtActive) _txtActive->SetText(Localized("UI_PIONEER_REIN_PRE_ITEM_OFF"));
    format = "<color=#FF1919>{0}</color>/{1}";
  } else {
    SetCover(0.0f);
    // A slot with this label is chosen by the player, so its cover follows the selection: enough
    // items that are not selected still look dimmed.
    if (_txtActive) {
      const bool on = _itemData->IsSelected;
      SetCover(on ? 0.0f : 1.0f);
      _txtActive->SetText(Localized(on ? "UI_PIONEER_REIN_PRE_ITEM_ON" : "UI_PIONEER_REIN_PRE_ITEM_OFF"));
    }
    format = "<color=#19FF19>{0}</color>/{1}";
  }
  if (_txtCount) _txtCount->SetText(runtime::Format(format, {held, need}));
}

bool UISlot_MaterialItem::IsSelected() const { return _itemData && _itemData->IsSelected; }

// Changes the selection and redraws the cover and label to match. Without item data there is
// nowhere to keep the choice, so the call does nothing.
void UISlot_MaterialItem::SetSelected(bool value) {
  if (!_itemData) return;
  _itemData->IsSelected = value;
  if (_select) _select->SetActive(value);
  if (value) {
    SetCover(0.0f);
    if (_txtActive) _txtActive->SetText(Localized("UI_PIONEER_REIN_PRE_ITEM_ON"));
    return;
  }
  // A slot without the label is dimmed only when too few are held. For one with the label the
  // block below covers it again, as an unselected item is not in use.
  SetCover(_maxCount >= 1 && _count >= _maxCount ? 0.0f : 1.0f);
  if (_txtActive) {
    SetCover(1.0f);
    _txtActive->SetText(Localized("UI_PIONEER_REIN_PRE_ITEM_OFF"));
  }
}

void UISlot_MaterialItem::OnClick_Select() {
  if (!_isUseSelect) {
    UISlot_ItemIcon::OnClick_Select();
    return;
  }
  // Too few items cannot be selected: the choice is cleared and the item's tooltip opens instead.
  // With enough, each tap switches the selection over.
  if (_count < _maxCount) {
    SetSelected(false);
    UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType()),
                          engine::AnyList{engine::Any(_itemData), engine::Any(_mode)});
  } else {
    SetSelected(!IsSelected());
  }
  if (_select) _select->SetActive(IsSelected());
}

// ---- List card ---------------------------------------------------------------------

void UISlot_PioneerListItem::DeclareFields(engine::WidgetFields<UISlot_PioneerListItem>& f) {
  using S = UISlot_PioneerListItem;
  f.Field("_icon", &S::_icon);
  f.Field("_name", &S::_name);
  f.Field("_level", &S::_level);
  f.Field("_lock", &S::_lock);
  f.Field("_lockText", &S::_lockText);
  f.Field("_price", &S::_price);
  f.Field("_btn", &S::_btn);
  f.Field("_openEffect", &S::_openEffect);
}

void UISlot_PioneerListItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_PioneerListItem> self(this);
  Tap(_btn, [self] {
    if (self) self->OnClick();
  });
  // The card's button lies over its price.
  if (_btn && _price) _price->HearPressesOf(_btn->gameObject());
}

void UISlot_PioneerListItem::OnDisable() {
  // A card scrolled out or hidden gives its picture back. The name is cleared with it, so the next
  // Setup loads the picture anew.
  ReleasePicture(_icon.Get(), _currentBGAssetKey);
  Arvelin::UISlot::OnDisable();
}

void UISlot_PioneerListItem::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(_table) || !_table) return;
  // Cells are reused for other rows, so the earlier row's action is dropped before the optional
  // second argument is read.
  _onClick = {};
  if (args_->size() > 1) (*args_)[1].TryGet(_onClick);
  if (_name) _name->SetStringKey(std::string(_table->PIONEER_NAME_STRKEY));
  // A reused cell could still show the opening effect of the pioneer it held before.
  ui::Show(_openEffect, false);
  LoadPicture(_icon.Get(), std::string(_table->IMAGE_ASSETKEY), _currentBGAssetKey);
  UpdateUI();
}

// Redraws the card from the model's present state, so it can be called again after an opening
// without new arguments.
void UISlot_PioneerListItem::UpdateUI() {
  if (!_table) return;
  const bool priced = _table->PRICE_TYPE != eNetCurrencyType::NONE;
  switch (StateOf(_table)) {
    case cPioneerData::STATE::Opened:
      ui::Show(_lock, false);
      ui::Show(_level, true);
      Label(_level.Get(), Localized("UI_PIONEER_REIN_LEVEL", {LevelOf(_table)}));
      break;
    case cPioneerData::STATE::CanOpen:
      ui::Show(_lock, true);
      Label(_lockText.Get(), Localized("UI_PIONEER_REQUIRE_CLEAR"));
      // The level label has a second use here: for a pioneer that can be opened without a price it
      // says so, and with a price it gives way to the price widget.
      ui::Show(_level, !priced);
      if (!priced) Label(_level.Get(), Localized("UI_PIONEER_PRICE_FREE"));
      break;
    case cPioneerData::STATE::None:
      ui::Show(_lock, true);
      Label(_lockText.Get(), GetRequireDesc(false));
      ui::Show(_level, false);
      break;
  }
  ui::Show(_price, priced);
  if (priced && _price) _price->Set(_table->PRICE_TYPE, _table->PRICE_VALUE, "");
}

// Builds the text for an unmet requirement in two wordings: the short one on the card and, with
// isMessage, the one shown after a tap. The hero's or quest's name goes into the text and stays
// empty if its row is not found; any other requirement type gives an empty text.
std::string UISlot_PioneerListItem::GetRequireDesc(bool isMessage) const {
  if (!_table) return {};
  std::string name;
  const char* key = nullptr;
  if (_table->REQUIRE_TYPE == ePioneerRequireType::CHAR) {
    if (auto hero = models::Row(TableManager::characterBasicTable(), _table->REQUIRE_VALUE))
      name = Localized(hero->CHARACTER_NAME_STRKEY);
    key = isMessage ? "ERRMSG_PIONEER_REQUIRE_CHAR_NOT_CLEAR" : "UI_PIONEER_REQUIRE_CHAR_NOT_CLEAR";
  } else if (_table->REQUIRE_TYPE == ePioneerRequireType::QUEST) {
    if (auto quest = models::Row(TableManager::questBasicTable(), _table->REQUIRE_VALUE))
      name = Localized(quest->QUEST_TITLE);
    key = isMessage ? "ERRMSG_PIONEER_REQUIRE_QUEST_NOT_CLEAR" : "UI_PIONEER_REQUIRE_QUEST_NOT_CRLER";
  } else {
    return {};
  }
  return Localized(key, {name});
}

// Reads the lock mark and not the model, so the answer is as fresh as the last UpdateUI. A card
// without a lock mark counts as open.
bool UISlot_PioneerListItem::IsOpen() const { return !(_lock && _lock->gameObject()->activeSelf()); }

void UISlot_PioneerListItem::OnClick() {
  if (!_table) return;
  switch (StateOf(_table)) {
    case cPioneerData::STATE::Opened:
      if (_onClick) _onClick(_table);
      return;
    case cPioneerData::STATE::CanOpen: {
      // Checked before the confirmation, so the player is not asked to agree to a price that
      // cannot be paid. A free pioneer passes, as its currency type is NONE.
      if (LacksCurrency(_table->PRICE_TYPE, _table->PRICE_VALUE)) {
        Utils::OpenUIPopup_MoveShop(static_cast<int64_t>(_table->PRICE_TYPE));
        return;
      }
      // With no price there is nothing to confirm, so the request goes out at once.
      if (_table->PRICE_TYPE == eNetCurrencyType::NONE) {
        SendOpen();
        return;
      }
      engine::Ref<UISlot_PioneerListItem> self(this);
      CostPopupSetup cost;
      cost.title = Localized("UI_POPUP_PIONEER_NOTIFICATION_TOP");
      cost.contents = Localized("UI_POPUP_PIONEER_SLOT_CHECK_TEXT");
      cost.currencyType = static_cast<int64_t>(_table->PRICE_TYPE);
      cost.amount = _table->PRICE_VALUE;
      // The card may be gone by the time the player answers, hence the test of the reference.
      cost.onClickAction = [self](bool ok) {
        if (ok && self) self->SendOpen();
      };
      Utils::Popups().OpenCostPopup(std::move(cost));
      return;
    }
    case cPioneerData::STATE::None:
      Utils::Popups().OpenMessagePanel(GetRequireDesc(true), std::nullopt);
      return;
  }
}

// Opening uses the same request as a step-up, with the anti-drop item switched off. Callers reach
// it only through OnClick, which has checked _table.
void UISlot_PioneerListItem::SendOpen() {
  const int64_t index = _table->PIONEER_INDEX;
  MyDebug::Log(runtime::Format("SendPioneerStepup : {0}", {index}));
  engine::Ref<UISlot_PioneerListItem> self(this);
  NetworkManager::inst().SendPioneerStepup(
      index, false, [self](std::shared_ptr<NetPacket::C2S::sNetRecv_PioneerStepupT> r) {
        // A reply that never came as an object is treated as a plain failure, so there is a single
        // error path.
        const eNetResultType result = r ? r->Result : eNetResultType::FAIL;
        if (result != eNetResultType::SUCCESS) {
          MyDebug::LogError(runtime::Format("RecvPkt_PioneerStepup ({0})", {EnumNameeNetResultType(result)}));
          Utils::OpenErrorMsg(result);
          return;
        }
        MyDebug::Log(runtime::Format("RecvPkt_PioneerStepup ({0}) : {1}, {2}",
                                     {EnumNameeNetResultType(result), r->Idx, r->Step}));
        // The model is updated before the card is tested, so the opening is kept even if the card
        // has gone. It also has to come before UpdateUI, which reads the state back from the
        // model.
        if (cPioneerData* model = Model()) model->SetData(r->Idx, r->Step, true);
        if (!self) return;
        self->UpdateUI();
        PlayEf(self->_openEffect);
      });
}

// ---- Detail ------------------------------------------------------------------------

void UIEntry_PioneerMain::DeclareFields(engine::WidgetFields<UIEntry_PioneerMain>& f) {
  using E = UIEntry_PioneerMain;
  f.Field("_icon", &E::_icon);
  f.Field("_btnProbability", &E::_btnProbability);
  f.Field("_infoGroupTF", &E::_infoGroupTF);
  f.Field("_level", &E::_level);
  f.Field("_name", &E::_name);
  f.Field("_nextLevel", &E::_nextLevel);
  f.Field("_materialGroup", &E::_materialGroup);
  f.Field("_maxLevelGroup", &E::_maxLevelGroup);
  f.Field("_ingAutoUp", &E::_ingAutoUp);
  f.Field("_cost", &E::_cost);
  f.Field("_btnUp", &E::_btnUp);
  f.Field("_btnAutoUp", &E::_btnAutoUp);
  f.Field("_btnAutoUpStop", &E::_btnAutoUpStop);
  f.Field("_txtReinPro", &E::_txtReinPro);
  f.Field("_txtDoubleReinPro", &E::_txtDoubleReinPro);
  f.Field("_txtDeclinePro", &E::_txtDeclinePro);
  f.Field("_txtDoubleDeclinePro", &E::_txtDoubleDeclinePro);
  f.Field("_efLow", &E::_efLow);
  f.Field("_efMiddle", &E::_efMiddle);
  f.Field("_efHigh", &E::_efHigh);
  f.Field("_efFail", &E::_efFail);
  f.Field("_efNoFail", &E::_efNoFail);
  f.Field("_efGradeDown", &E::_efGradeDown);
  f.Field("_efSuccess", &E::_efSuccess);
}

void UIEntry_PioneerMain::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_PioneerMain> self(this);
  Tap(_btnProbability, [] {});
  Tap(_btnUp, [self] {
    if (self) self->OnClick_StepUp();
  });
  Tap(_btnAutoUp, [self] {
    if (self) self->OnClick_AutoUp();
  });
  Tap(_btnAutoUpStop, [self] {
    if (self) self->InitAutoUpBtn();
  });
  // Item counts can change while the detail is open, and only the visible anti-drop slot is
  // refreshed here. As the item stays the same, the player's selection stays too.
  _inventoryEvents = EventManager::OnEventAsObservable(eEventType::INVENTORY_UPDATE).Subscribe([self](const auto&) {
    if (!self || !self->_nextReinTable || !self->_antiDropMaterial ||
        !self->_antiDropMaterial->gameObject()->activeSelf())
      return;
    const auto& n = *self->_nextReinTable;
    self->_antiDropMaterial->Setup(n.DECLINE_PREVENTION_INDEX_01, n.DECLINE_PREVENTION_INDEX_02,
                                   n.DECLINE_PREVENTION_VALUE, true);
  });
}

void UIEntry_PioneerMain::OnDestroy() {
  _inventoryEvents.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_PioneerMain::Setup(const engine::AnyArgs& args_) {
  PioneerRecord table;
  // Arguments without a record leave the table null, which clears the detail in the call below.
  if (args_ && !args_->empty()) (*args_)[0].TryGet(table);
  Setup(std::move(table));
}

void UIEntry_PioneerMain::Setup(PioneerRecord table) {
  // A null record is the way to empty the detail; the panel passes one whenever it returns to the
  // list.
  if (!table) {
    _table = nullptr;
    Hide();
    return;
  }
  _table = std::move(table);
  if (_name) _name->SetStringKey(std::string(_table->PIONEER_NAME_STRKEY));
  LoadPicture(_icon.Get(), std::string(_table->IMAGE_ASSETKEY), _currentBGAssetKey);
  InitEffect();
  // Ends a run started for the previous pioneer before the level is read anew, so its target is
  // not applied to this one.
  InitAutoUpBtn();
  UpdateUIStemp();
  // Order matters from here: this refreshes _lv and the next step's row, and SetReinInfo then
  // reads _lv to find the chances.
  UpdateUIInfo();
  SetReinInfo();
  // Each pioneer starts with the anti-drop item unselected; it is spent only after the player
  // picks it again.
  if (_antiDropMaterial) _antiDropMaterial->SetSelected(false);
}

void UIEntry_PioneerMain::Hide() {
  ReleasePicture(_icon.Get(), _currentBGAssetKey);
  // The run must not go on spending behind a hidden detail.
  InitAutoUpBtn();
  for (auto& stamp : _stemps)
    if (stamp) stamp->HideEF();
  for (auto* ef : {&_efFail, &_efNoFail, &_efGradeDown, &_efSuccess}) ui::Show(*ef, false);
  Arvelin::UIEntry::Hide();
  gameObject()->SetActive(false);
}

// Covers the level effects as well as the result effects. Hide and the reply handler switch off
// the result ones alone.
void UIEntry_PioneerMain::InitEffect() {
  for (auto* ef : {&_efFail, &_efNoFail, &_efGradeDown, &_efSuccess, &_efLow, &_efMiddle, &_efHigh}) ui::Show(*ef, false);
}

void UIEntry_PioneerMain::UpdateUIStemp() {
  _lv = LevelOf(_table);
  // Position 0 holds the stamp of level 1, hence i + 1.
  for (size_t i = 0; i < _stemps.size(); ++i)
    if (_stemps[i]) _stemps[i]->Setup(_table, static_cast<int32_t>(i + 1), _lv);
}

// Fills each ability row in one of three ways: current value with the next one, the later level
// that opens it, or hidden when no level is found.
void UIEntry_PioneerMain::FillStatusRows() {
  const PioneerReinRecord current = ReinRow(_table->PIONEER_INDEX, _lv);
  // s and r are kept from row to row, so the search goes on where it stopped. At level 3, if one
  // row is found to open at 6, the next row first looks at the record of level 6 and then goes on
  // from 7. This relies on lower rows opening no later than higher ones.
  int32_t s = _lv;
  PioneerReinRecord r;
  for (size_t row = 0; row < _Status.size(); ++row) {
    UIPioneerStatusItem* item = _Status[row].Get();
    if (!item) continue;
    const auto has = [row](const PioneerReinRecord& rec) {
      return rec && AbilitiesOf(*rec)[row].type != eNetAbilityType::NONE;
    };
    if (has(current)) {
      const Ability now = AbilitiesOf(*current)[row];
      // Without a next row the type is NONE and there is no following value to show.
      const Ability next = _nextReinTable ? AbilitiesOf(*_nextReinTable)[row] : Ability{eNetAbilityType::NONE, 0};
      item->Set(static_cast<int32_t>(now.type), static_cast<float>(now.value), static_cast<int32_t>(next.type),
                static_cast<float>(next.value));
      continue;
    }
    // Hidden until a later level is found; both Set calls below switch the row on again for a real
    // type.
    item->gameObject()->SetActive(false);
    if (has(r)) {
      item->Set(static_cast<int32_t>(AbilitiesOf(*r)[row].type), s);
      continue;
    }
    // Later levels are searched up to 14; the highest level's record is never tried.
    for (++s; s < pioneer::kMaxLevel; ++s) {
      r = ReinRow(_table->PIONEER_INDEX, s);
      if (has(r)) {
        item->Set(static_cast<int32_t>(AbilitiesOf(*r)[row].type), s);
        break;
      }
    }
  }
}

void UIEntry_PioneerMain::UpdateUIInfo() {
  // Cleared first, so that at the top level or without a table the inventory listener finds no
  // next step and leaves the anti-drop slot alone.
  _nextReinTable = nullptr;
  if (!_table) return;
  _lv = LevelOf(_table);
  const pioneer::LevelEffect effect = pioneer::LevelEffectOf(_lv);
  const std::pair<pioneer::LevelEffect, engine::Ref<engine::RectTransform>*> effects[] = {
      {pioneer::LevelEffect::Low, &_efLow}, {pioneer::LevelEffect::Middle, &_efMiddle}, {pioneer::LevelEffect::High, &_efHigh}};
  for (const auto& [which, ef] : effects) {
    // At most one level effect shows: levels 7 and 8 use low, 9 to 11 middle and 12 upwards high,
    // and the others are switched off.
    if (which != effect) {
      ui::Show(*ef, false);
      continue;
    }
    // The effect is moved onto the level label before it starts.
    if (*ef && _level) (*ef)->gameObject()->transform()->SetLocalPosition(_level->transform()->localPosition());
    PlayEf(*ef);
  }
  Label(_level.Get(), Localized("UI_PIONEER_REIN_LEVEL_NUMBER", {runtime::ToString(_lv)}));
  // At the top level there is no next step: the rows show current values only, the material group
  // gives way to the maximum-level one and both step-up buttons are disabled.
  if (_lv > 14) {
    if (const PioneerReinRecord current = ReinRow(_table->PIONEER_INDEX, _lv)) {
      const auto abilities = AbilitiesOf(*current);
      for (size_t row = 0; row < _Status.size(); ++row)
        if (_Status[row])
          _Status[row]->Set(static_cast<int32_t>(abilities[row].type), static_cast<float>(abilities[row].value), 0, 0.0f);
    }
    if (_nextLevel) _nextLevel->SetStringKey("UI_PIONEER_APPLY_STATS");
    ui::Show(_materialGroup, false);
    ui::Show(_maxLevelGroup, true);
    for (auto* b : {&_btnUp, &_btnAutoUp})
      if (*b) (*b)->SetIsDisabledState(true);
    return;
  }
  // Costs, materials and protection belong to the step being tried, so they are read from the row
  // of the next level and not the current one.
  _nextReinTable = ReinRow(_table->PIONEER_INDEX, _lv + 1);
  FillStatusRows();
  if (_nextReinTable) {
    const auto& n = *_nextReinTable;
    const auto materials = MaterialsOf(n);
    for (size_t i = 0; i < _materials.size(); ++i) {
      if (!_materials[i]) continue;
      // Slots without a need are hidden and not set up, so their old contents do not show.
      ui::Show(_materials[i], materials[i].need >= 1);
      if (materials[i].need >= 1) _materials[i]->Setup(materials[i].index1, materials[i].index2, materials[i].need);
    }
    ui::Show(_cost, n.REIN_PRICE_VALUE >= 1);
    if (_cost && n.REIN_PRICE_VALUE >= 1) _cost->Set(n.REIN_PRICE_TYPE, n.REIN_PRICE_VALUE, "");
    if (_antiDropMaterial) {
      // The protection slot appears only for steps that name an amount for it. While it is hidden,
      // isUseAntiDropItem answers false.
      ui::Show(_antiDropMaterial, n.DECLINE_PREVENTION_VALUE >= 1);
      if (n.DECLINE_PREVENTION_VALUE >= 1) {
        _antiDropMaterial->Setup(n.DECLINE_PREVENTION_INDEX_01, n.DECLINE_PREVENTION_INDEX_02, n.DECLINE_PREVENTION_VALUE,
                                 true);
        if (!_antiDropMaterial->IsUse()) _antiDropMaterial->SetSelected(false);
      }
    }
  }
  ui::Show(_riseMaterial, false);
  if (_nextLevel) _nextLevel->SetStringKey("UI_PIONEER_NEXT_LEVEL_STATS");
  ui::Show(_materialGroup, true);
  ui::Show(_maxLevelGroup, false);
  for (auto* b : {&_btnUp, &_btnAutoUp})
    if (*b) (*b)->SetIsDisabledState(false);
}

// Writes the chances of the step from _lv to _lv + 1, so it has to run after _lv was refreshed.
// Without a chance row all four labels are hidden.
void UIEntry_PioneerMain::SetReinInfo() {
  const auto pro = _table ? ProRow(_table->REIN_PRO_INDEX, _lv + 1) : nullptr;
  if (!pro) {
    for (auto* l : {_txtReinPro.Get(), _txtDoubleReinPro.Get(), _txtDeclinePro.Get(), _txtDoubleDeclinePro.Get()})
      if (l) l->gameObject()->SetActive(false);
    return;
  }
  const pioneer::Odds odds = pioneer::ReinOdds(pro->REIN_PRO, pro->DOUBLE_REIN_PRO, pro->DECLINE_PRO, pro->DOUBLE_DECLINE_PRO);
  // Captions, visibility and labels share one order, the one OddsText expects: jump, single, drop,
  // double drop. The jump comes first, so the label array starts with _txtDoubleReinPro.
  const char* captions[] = {"UI_PIONEER_REIN_SUCCESS_RATE_02", "UI_PIONEER_REIN_SUCCESS_RATE_01",
                            "UI_PIONEER_REIN_FAIL_RATE_01", "UI_PIONEER_REIN_FAIL_RATE_02"};
  // The single chance always shows; the other three only when the table gives them a chance.
  const bool shown[] = {odds.jump.has_value(), true, odds.drop.has_value(), odds.doubleDrop.has_value()};
  for (int i = 0; i < 4; ++i) {
    Arvelin::UITextTMP* label = std::array{_txtDoubleReinPro.Get(), _txtReinPro.Get(), _txtDeclinePro.Get(),
                                           _txtDoubleDeclinePro.Get()}[i];
    if (!label) continue;
    label->gameObject()->SetActive(shown[i]);
    if (shown[i]) label->SetText(pioneer::OddsText(Localized(captions[i]), odds, i));
  }
}

// Answers 0 when the step can be paid, 1 for lacking currency and 2 for lacking materials.
// Currency is looked at first, so a player short of both gets 1 and is led to the shop.
int32_t UIEntry_PioneerMain::CheckSendPioneerStepup(const tbl::cPioneerReinTable_Record& next) const {
  if (LacksCurrency(next.REIN_PRICE_TYPE, next.REIN_PRICE_VALUE)) return 1;
  const DataManager* dm = DataManager::inst();
  for (const Material& m : MaterialsOf(next))
    if (m.need >= 1 && dm && dm->IsLackItem(m.index1, m.index2, m.need)) return 2;
  return 0;
}

bool UIEntry_PioneerMain::CheckDeclineStep() {
  const auto pro = _table ? ProRow(_table->REIN_PRO_INDEX, _lv + 1) : nullptr;
  if (!pro) {
    for (auto* l : {_txtReinPro.Get(), _txtDeclinePro.Get(), _txtDoubleDeclinePro.Get()})
      if (l) l->gameObject()->SetActive(false);
    return false;
  }
  // True when a failure at the next step can cost one level or two; only then is the warning worth
  // showing.
  return pro->DECLINE_PRO >= 1 || pro->DOUBLE_DECLINE_PRO > 0;
}

bool UIEntry_PioneerMain::CheckPioneerNoticeSkipDay() {
  using C = ConfigManager::Category;
  // No stored text means the player has never silenced the warning.
  if (!ConfigManager::HasKey(C::REVISION, kNoticeSkipKey)) return false;
  return pioneer::IsNoticeSkipped(ConfigManager::GetString(C::REVISION, kNoticeSkipKey), runtime::DateTime::UtcNow());
}

void UIEntry_PioneerMain::OpenCheckBoxPopupPioneerStepup(std::function<void()> action) {
  DialogSetup d;
  d.title = Localized("UI_POPUP_NOTIFICATION_TOP");
  d.contents = Localized("UI_POPUP_PIONEER_REIN_CHECK_TEXT");
  d.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  d.buttonTexts = {Localized("UI_CANCEL_BUTTON"), Localized("UI_PIONEER_REIN_BUTTON")};
  // The tick box and the buttons report through separate callbacks, so the tick lives in a shared
  // value that both keep alive.
  auto ticked = std::make_shared<bool>(false);
  d.onClickCheckBoxFunc = [ticked](bool on) { *ticked = on; };
  d.onClickAction = [ticked, action = std::move(action)](eDialogButtonType b) {
    Utils::Popups().CloseDialog(eDialogWindow::Consent);
    // Only the right button confirms. A cancelled dialog stores nothing, even if the box was
    // ticked.
    if (b != eDialogButtonType::RightButton) return;
    if (*ticked)
      ConfigManager::SetString(ConfigManager::Category::REVISION, kNoticeSkipKey,
                               pioneer::NoticeSkipUntil(runtime::DateTime::UtcNow(),
                                                        Utils::Popups().SystemValueText("SYSTEM_RESET_TIME").value_or("")));
    // Runs after the dialog was closed and the choice stored, so a step sent from here already
    // finds the warning silenced.
    if (action) action();
  };
  d.onClosed = [] { Utils::Popups().CloseDialog(eDialogWindow::Consent); };
  Utils::Popups().OpenDialog(eDialogWindow::Consent, std::move(d));
}

bool UIEntry_PioneerMain::isUseAntiDropItem() const {
  // A selection can remain on a slot that has since been hidden for a step without protection, so
  // the slot must also be active to count.
  return _antiDropMaterial && _antiDropMaterial->gameObject()->activeSelf() && _antiDropMaterial->IsSelected();
}

void UIEntry_PioneerMain::OnClick_StepUp() {
  // A second tap while a step-up is unanswered would spend twice.
  if (!_table || _isSendStepup || _isPlayAutoUp) return;
  if (_lv >= pioneer::kMaxLevel) {
    Utils::OpenMsg("UI_PIONEER_REIN_WARNING_MAX");
    return;
  }
  const PioneerReinRecord next = ReinRow(_table->PIONEER_INDEX, _lv + 1);
  if (!next) return;
  const int32_t lack = CheckSendPioneerStepup(*next);
  // Missing materials only bring a message, while missing currency opens the shop for that
  // currency.
  if (lack == 2) {
    Utils::OpenMsg("ERRMSG_PIONEER_REIN_MATERIAL_LACK");
    return;
  }
  if (lack == 1) {
    Utils::OpenUIPopup_MoveShop(static_cast<int64_t>(next->REIN_PRICE_TYPE));
    return;
  }
  engine::Ref<UIEntry_PioneerMain> self(this);
  // The warning is skipped for the first level, while it is silenced, or when a failure cannot
  // lower the level. The request then goes out directly.
  if (_lv < 1 || CheckPioneerNoticeSkipDay() || !CheckDeclineStep()) {
    SendPioneerStepup();
    return;
  }
  OpenCheckBoxPopupPioneerStepup([self] {
    // Checked again because another request may have started while the dialog was open.
    if (self && !self->_isSendStepup) self->SendPioneerStepup();
  });
}

void UIEntry_PioneerMain::SendPioneerStepup() {
  if (!_table) return;
  const int64_t index = _table->PIONEER_INDEX;
  MyDebug::Log(runtime::Format("SendPioneerStepup : {0}", {index}));
  // Raised before sending and lowered in RecvPkt_PioneerStepup. Until then the button is refused
  // and the automatic run waits.
  _isSendStepup = true;
  engine::Ref<UIEntry_PioneerMain> self(this);
  NetworkManager::inst().SendPioneerStepup(index, isUseAntiDropItem(),
                                           [self](std::shared_ptr<NetPacket::C2S::sNetRecv_PioneerStepupT> r) {
                                             if (!self) return;
                                             if (!r) {
                                               // A missing reply goes through the same handler as a
                                               // failure, so the sending flag is lowered in this
                                               // case too.
                                               self->RecvPkt_PioneerStepup(static_cast<int32_t>(eNetResultType::FAIL), 0, 0);
                                               return;
                                             }
                                             self->RecvPkt_PioneerStepup(static_cast<int32_t>(r->Result), r->Idx, r->Step);
                                           });
}

void UIEntry_PioneerMain::RecvPkt_PioneerStepup(int32_t result, int64_t index, int32_t step) {
  // Lowered first and for every result; an early return below would otherwise leave the button
  // blocked.
  _isSendStepup = false;
  for (auto* ef : {&_efFail, &_efNoFail, &_efGradeDown, &_efSuccess}) ui::Show(*ef, false);
  const std::string resultName = EnumNameeNetResultType(static_cast<eNetResultType>(result));
  // Judged against _lv while it still holds the level before the step; UpdateUIInfo overwrites it
  // further down.
  const std::optional<pioneer::StepOutcome> outcome = pioneer::StepOutcomeOf(result, _lv, step);
  if (!outcome) {
    MyDebug::LogError(runtime::Format("RecvPkt_PioneerStepup ({0})", {resultName}));
    Utils::OpenErrorMsg(static_cast<eNetResultType>(result));
    // A refused step changes nothing: the model, the stamps and the texts keep the old level.
    return;
  }
  MyDebug::Log(runtime::Format("RecvPkt_PioneerStepup ({0}) : {1}, {2}", {resultName, index, step}));
  engine::Ref<engine::RectTransform>* effect = nullptr;
  switch (outcome->effect) {
    case pioneer::ResultEffect::Fail: effect = &_efFail; break;
    case pioneer::ResultEffect::NoFail: effect = &_efNoFail; break;
    case pioneer::ResultEffect::GradeDown: effect = &_efGradeDown; break;
    case pioneer::ResultEffect::Success: effect = &_efSuccess; break;
  }
  if (*effect && _level) (*effect)->gameObject()->transform()->SetLocalPosition(_level->transform()->localPosition());
  PlayEf(*effect);
  // Some outcomes, such as a fall of three levels, have an empty sound name and stay silent.
  if (*outcome->sound) GameServices::Sound().PlaySE(outcome->sound);
  // Has to precede UpdateUIInfo, which reads the level back from the model. A held result is not
  // stored, as the level did not move.
  if (outcome->stored)
    if (cPioneerData* model = Model()) model->SetData(index, step, true);
  // For a held step the old level is announced and not the one in the reply. The stamps then see
  // no change, and with the held flag the next stamp plays its own effect.
  const int32_t shown = outcome->stored ? step : _lv;
  if (EventManager* events = EventManager::inst()) events->OnUpdatePioneerEvent(index, shown, outcome->held);
  UpdateUIInfo();
  SetReinInfo();
}

void UIEntry_PioneerMain::OnClick_AutoUp() {
  if (!_table || _isPlayAutoUp) return;
  if (_lv > 14) {
    Utils::OpenMsg("UI_PIONEER_REIN_WARNING_MAX");
    return;
  }
  engine::Ref<UIEntry_PioneerMain> self(this);
  // Runs when the popup is confirmed, with the chosen level. The warning, if due, comes between
  // the choice and the start of the run.
  UIPopup_Pioneer_Upgrade::Completion done = [self](int32_t target) {
    if (!self) return;
    // A target of 1 is just the first step, which needs no warning, as in the manual path.
    if (target > 1 && !CheckPioneerNoticeSkipDay()) {
      self->OpenCheckBoxPopupPioneerStepup([self, target] {
        if (self) self->StartAutoUp(target);
      });
      return;
    }
    self->StartAutoUp(target);
  };
  // The lowest choice is the next level, so at level 4 the popup starts at 5.
  UIManager::OpenWindow<UIPopup_Pioneer_Upgrade>(engine::AnyList{engine::Any(_lv + 1), engine::Any(std::move(done))});
}

// The start and stop buttons take turns, and the single step-up button does not respond during a
// run.
void UIEntry_PioneerMain::SetAutoUpUI(bool on) {
  ui::Show(_ingAutoUp, on);
  ui::Show(_btnAutoUp, !on);
  ui::Show(_btnAutoUpStop, on);
  if (_btnUp) _btnUp->SetInteractable(!on);
}

void UIEntry_PioneerMain::StartAutoUp(int32_t autoUpLevel) {
  // Tested again here, since a popup and perhaps a dialog have passed since the button was
  // pressed.
  if (_isPlayAutoUp || _isSendStepup) return;
  SetAutoUpUI(true);
  _corAutoUp = StartRoutine(PlayAutoUpLevel_Async(autoUpLevel));
}

// Stops the routine from outside and restores the buttons. A request already sent is not recalled;
// its reply is still handled by RecvPkt_PioneerStepup.
void UIEntry_PioneerMain::StopAutoUp() {
  if (_corAutoUp) StopRoutine(_corAutoUp);
  _corAutoUp = {};
  SetAutoUpUI(false);
}

void UIEntry_PioneerMain::InitAutoUpBtn() {
  MyDebug::Log("InitAutoUpBtn");
  // Only the run's flag is lowered. _isSendStepup is left as it is, so the manual button stays
  // blocked while a step sent by the run is unanswered.
  _isPlayAutoUp = false;
  StopAutoUp();
}

// Each round checks that the next step can be paid, sends it and waits for the reply handler to
// lower _isSendStepup. It ends when the target is reached, something is lacking, the next row is
// missing or no reply comes in time.
engine::Routine UIEntry_PioneerMain::PlayAutoUpLevel_Async(int32_t autoUpLevel) {
  MyDebug::Log(runtime::Format("PlayAutoUpLevel : autoUpLevel = {0}, _lv = {1}", {autoUpLevel, _lv}));
  _isPlayAutoUp = true;
  // Remembered for the whole run, so running out of the item ends it instead of going on
  // unprotected.
  const bool antiDrop = isUseAntiDropItem();
  // For leaving from inside the routine: it drops the handle without stopping the routine, which
  // returns by itself right after.
  const auto stop = [this] {
    _isPlayAutoUp = false;
    _corAutoUp = {};
    SetAutoUpUI(false);
  };
  while (true) {
    if (!_isPlayAutoUp || !_table) {
      stop();
      co_return;
    }
    // Looked up anew each round, because the reply handler has moved _lv in the meantime.
    const PioneerReinRecord next = ReinRow(_table->PIONEER_INDEX, _lv + 1);
    if (!next) {
      stop();
      co_return;
    }
    const int64_t held = _antiDropMaterial ? _antiDropMaterial->Count() : 0;
    const int64_t need = _antiDropMaterial ? _antiDropMaterial->MaxCount() : 0;
    switch (pioneer::AutoStepOf(antiDrop, held, need, CheckSendPioneerStepup(*next))) {
      case pioneer::AutoStep::StopQuietly: stop(); co_return;
      case pioneer::AutoStep::StopLacking:
        Utils::OpenUIPopup_Check(Localized("UI_POPUP_PIONEER_AUTO_REIN_STOP_TEXT"));
        stop();
        co_return;
      case pioneer::AutoStep::Send: SendPioneerStepup(); break;
    }
    float waited = 0.0f;
    while (_isSendStepup) {
      // The wait goes in steps of a tenth of a second, so the limit of 10 is reached after about
      // 100 of them.
      if (waited >= kAutoReplyLimit) {
        // The reply may still come and is applied then; the run does not wait
        // for it, and the buttons answer again.
        MyDebug::LogError("PlayAutoUpLevel : no reply");
        _isSendStepup = false;
        Utils::OpenMsg("ERRMSG_TRY_AGAIN");
        stop();
        co_return;
      }
      co_await engine::WaitForSeconds{0.1f};
      waited += 0.1f;
    }
    // A failure may lower the level, and the run simply goes on: with a target of 8, falling from
    // 7 to 6 needs two more successes or one jump.
    if (autoUpLevel <= _lv) {
      stop();
      co_return;
    }
    co_await engine::WaitForSeconds{1.0f};
  }
}

// ---- Panel -------------------------------------------------------------------------

void UIPanel_PioneerMain::DeclareFields(engine::WidgetFields<UIPanel_PioneerMain>& f) {
  using P = UIPanel_PioneerMain;
  f.Field("_btnBack", &P::_btnBack);
  f.Field("_btnHome", &P::_btnHome);
  LoopListField(f, "_scroll", &P::_scroll, {"UISlot_PioneerListItem", {1000.0f, 420.0f}});
  f.Field("_entry", &P::_entry);
}

void UIPanel_PioneerMain::Awake() {
  UIPanel_Active::Awake();
  engine::Ref<UIPanel_PioneerMain> self(this);
  Tap(_btnBack, [self] {
    if (self) self->Back(std::nullopt);
  });
  Tap(_btnHome, [] { UIManager::CloseWindowToHome(false); });
}

VORN_OPEN_SHAPE(UIPanel_PioneerMain, Args<>)
void UIPanel_PioneerMain::Open(engine::AnyArgs args_) {
  UIPanel_Active::Open(std::move(args_));
  // Each opening starts at the list, even if a detail was showing before.
  UpdateScrollUI();
}

// Rebuilds the list and clears the detail. Open uses it to begin, and Back uses it to return from
// a detail, so the cards show levels gained meanwhile.
void UIPanel_PioneerMain::UpdateScrollUI() {
  std::vector<UILoopScrollRect::Row> rows;
  engine::Ref<UIPanel_PioneerMain> self(this);
  const UISlot_PioneerListItem::ClickAction click = [self](PioneerRecord r) {
    if (self) self->OnClick_ScrollList(std::move(r));
  };
  models::ForEachRow(TableManager::pioneerTable(), [&](const auto& record) {
    // The two values are what the card's Setup reads, in that order: the record and the tap
    // action.
    rows.push_back(UILoopScrollRect::Row{engine::Any(PioneerRecord(record)), engine::Any(click)});
  });
  if (_scroll) _scroll->gameObject()->SetActive(true);
  // The empty record hides the detail, releases its picture and ends an automatic run.
  if (_entry) _entry->Setup(PioneerRecord{});
  if (_scroll) {
    // The old cells are cleared before the new rows are handed over.
    _scroll->ClearCells();
    _scroll->InitItemSetupArguments(rows);
  }
}

void UIPanel_PioneerMain::OnClick_ScrollList(PioneerRecord record) {
  if (_scroll) _scroll->gameObject()->SetActive(false);
  if (!_entry) return;
  // Clearing the detail has switched its object off, so it is activated and shown before the
  // record is set.
  _entry->gameObject()->SetActive(true);
  _entry->Show();
  _entry->Setup(std::move(record));
}

void UIPanel_PioneerMain::Back(engine::AnyArgs args_) {
  // While a detail is showing, going back returns to the list; only from the list does it leave
  // the panel.
  if (_entry && _entry->IsTable()) {
    UpdateScrollUI();
    return;
  }
  UIPanel_Active::Back(std::move(args_));
}

void UIPanel_PioneerMain::Show() {
  UIPanel_Active::Show();
  // The detail's record decides which half comes back, so a panel hidden on a detail reappears
  // there and not at the list.
  const bool detail = _entry && _entry->IsTable();
  if (_scroll) _scroll->gameObject()->SetActive(!detail);
  if (_entry) _entry->gameObject()->SetActive(detail);
}

void UIPanel_PioneerMain::Hide() {
  if (_entry && _entry->IsTable()) {
    // The detail stays set; only its run and effects end.
    _entry->InitAutoUpBtn();
  }
  if (_scroll) _scroll->gameObject()->SetActive(false);
  UIPanel_Active::Hide();
}

UISlot_PioneerListItem* UIPanel_PioneerMain::FirstSlot() const {
  // The list is inactive while a detail is showing, and then there is no first card to return.
  if (!_scroll || !_scroll->gameObject()->activeSelf()) return nullptr;
  // Cells without an active card are passed over, as the view may hold unused ones.
  for (const auto& slot : _scroll->ViewItemList())
    if (auto* card = dynamic_cast<UISlot_PioneerListItem*>(slot.Get()); card && card->gameObject()->activeSelf()) return card;
  return nullptr;
}

// ---- Upgrade popup -----------------------------------------------------------------

void UIPopup_Pioneer_Upgrade::DeclareFields(engine::WidgetFields<UIPopup_Pioneer_Upgrade>& f) {
  using U = UIPopup_Pioneer_Upgrade;
  f.Field("_txtLevel", &U::_txtLevel);
  f.Field("_btnMin", &U::_btnMin);
  f.Field("_btnMinus", &U::_btnMinus);
  f.Field("_btnPlus", &U::_btnPlus);
  f.Field("_btnMax", &U::_btnMax);
  f.Field("_btnCancel", &U::_btnCancel);
  f.Field("_btnEnter", &U::_btnEnter);
  f.Field("_btnClose", &U::_btnClose);
}

void UIPopup_Pioneer_Upgrade::Awake() {
  UIPopup_Active::Awake();
  engine::Ref<UIPopup_Pioneer_Upgrade> self(this);
  // Makes one handler per button. All four move _chosen through the same rule, which keeps it from
  // going below _lowest or above the top level.
  const auto step = [self](pioneer::UpgradeStep s) {
    return [self, s] {
      if (!self) return;
      self->_chosen = pioneer::StepUpgradeLevel(s, self->_chosen, self->_lowest);
      self->UpdateUI();
    };
  };
  Tap(_btnMin, step(pioneer::UpgradeStep::Min));
  Tap(_btnMinus, step(pioneer::UpgradeStep::Minus));
  Tap(_btnPlus, step(pioneer::UpgradeStep::Plus));
  Tap(_btnMax, step(pioneer::UpgradeStep::Max));
  const auto close = [self] {
    if (self) self->Back(std::nullopt);
  };
  Tap(_btnCancel, close);
  Tap(_btnClose, close);
  Tap(_btnEnter, [self] {
    if (!self) return;
    // Callback and level are copied before the popup goes back, so the call below does not depend
    // on its state any more. Closing comes first because the callback may open the warning dialog.
    Completion done = self->_completion;
    const int32_t chosen = self->_chosen;
    self->Back(std::nullopt);
    if (done) done(chosen);
  });
}

VORN_OPEN_SHAPE(UIPopup_Pioneer_Upgrade, Opt<int32_t>, Opt<Completion>)
void UIPopup_Pioneer_Upgrade::Open(engine::AnyArgs args_) {
  // The defaults are restored first, so an opening without arguments does not inherit the level or
  // callback of the last one.
  _lowest = 1;
  _completion = {};
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_lowest);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(_completion);
  // The arguments are read before the base call, because args_ is moved into it and must not be
  // used afterwards.
  _chosen = _lowest;
  UIPopup_Active::Open(std::move(args_));
  UpdateUI();
}

void UIPopup_Pioneer_Upgrade::UpdateUI() {
  // Two digits throughout, so level 7 reads 07.
  Label(_txtLevel.Get(), runtime::ToString(_chosen, "00"));
  const pioneer::UpgradeButtons b = pioneer::UpgradeButtonsOf(_chosen, _lowest);
  for (auto* btn : {&_btnMin, &_btnMinus})
    if (*btn) (*btn)->SetIsDisabledState(!b.minMinus);
  for (auto* btn : {&_btnPlus, &_btnMax})
    if (*btn) (*btn)->SetIsDisabledState(!b.plusMax);
}

// ---- Templates ---------------------------------------------------------------------

void RegisterPioneerTemplates() {
  engine::Templates::RegisterDefault<UISlot_PioneerListItem>({}, [](engine::TemplateContext& t, UISlot_PioneerListItem& s) {
    SizeCell(t, 240.0f, 400.0f);
    Place(s._btn.Get(), 0.0f, 0.0f, 240.0f, 400.0f);
  });
  RegisterWindowTemplate<UIPanel_PioneerMain>([](engine::TemplateContext&, UIPanel_PioneerMain& p) {
    Place(p._btnHome.Get(), 600.0f, 330.0f, 60.0f, 60.0f);
    Place(p._btnBack.Get(), -600.0f, 330.0f, 60.0f, 60.0f);
    UIEntry_PioneerMain& e = *p._entry;
    // A context rooted at the detail's own object, so the paths below are relative to it and not
    // to the panel.
    engine::TemplateContext sub("UIEntry_PioneerMain", *e.gameObject());
    // The stamps, status rows and material slots are not among the declared fields, so they are
    // bound here by numbered paths.
    for (size_t i = 0; i < e._stemps.size(); ++i)
      e._stemps[i] = sub.Widget<UIEntry_PioneerStemp>("_stemps/" + std::to_string(i));
    for (size_t i = 0; i < e._Status.size(); ++i)
      e._Status[i] = sub.Widget<UIPioneerStatusItem>("_Status/" + std::to_string(i));
    const auto slot = [&sub](const std::string& path) { return sub.Widget<UISlot_MaterialItem>(path); };
    for (size_t i = 0; i < e._materials.size(); ++i) e._materials[i] = slot("_materials/" + std::to_string(i));
    e._antiDropMaterial = slot("_antiDropMaterial");
    e._riseMaterial = slot("_riseMaterial");
    Place(e._btnUp.Get(), 300.0f, -300.0f, 120.0f, 60.0f);
    Place(e._btnAutoUp.Get(), 450.0f, -300.0f, 120.0f, 60.0f);
    Place(e._btnAutoUpStop.Get(), 450.0f, -220.0f, 120.0f, 60.0f);
    Place(e._btnProbability.Get(), 150.0f, -300.0f, 120.0f, 60.0f);
    // The detail starts switched off and appears when a card is tapped.
    e.gameObject()->SetActive(false);
  });
  RegisterWindowTemplate<UIPopup_Pioneer_Upgrade>([](engine::TemplateContext&, UIPopup_Pioneer_Upgrade& u) {
    float x = -450.0f;
    // The order in this list is the order on screen: from x = -450 in steps of 130, the seventh
    // button ends up at 330.
    for (auto* b : {u._btnMin.Get(), u._btnMinus.Get(), u._btnPlus.Get(), u._btnMax.Get(), u._btnCancel.Get(),
                    u._btnEnter.Get(), u._btnClose.Get()}) {
      Place(b, x, 0.0f, 100.0f, 60.0f);
      x += 130.0f;
    }
  });
}

}  // namespace VORN
