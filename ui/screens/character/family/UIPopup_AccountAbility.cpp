/*
 * Lets the player plan a level change for one family ability and writes it to the caller's preset
 * on apply. Open reads the record and the preset, tests the previous step and finds the starting
 * level. Plus and minus move the pending _addLevel, and SetPointLevel redraws the popup and
 * recomputes the signed cost _point from it. The preset stays untouched until OnClick_Apply, which
 * repeats the checks, edits the preset, raises the update event and closes. The category lists are
 * positional: the entry for a step sits at index STEP - 1, and the checks in OnClick_Apply keep
 * that true.
 */
#include "ui/screens/character/family/UIPopup_AccountAbility.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/common/ContentRecords_records.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cFamilyAbilityLevelTable.h"
#include "tables/gen/cFamilyAbilityTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/screens/character/growth/GrowthWidgets.h"

namespace VORN {

namespace family_ability_types {
VORN_REGISTER_TYPE(UIPopup_AccountAbility)
}  // namespace family_ability_types

namespace {

const engine::Color kContentsLive(1, 1, 1, 1);
const engine::Color kContentsNone(0.5f, 0.5f, 0.5f, 1);

// The preset's point count is 16-bit on the wire.
int16_t AddPoints(int16_t using_, int32_t delta) {
  // The sum is taken in 32 bits and then clamped, so 32760 plus 10 gives 32767 instead of wrapping
  // to a negative count.
  const int32_t sum = static_cast<int32_t>(using_) + delta;
  return static_cast<int16_t>(std::clamp<int32_t>(sum, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

void OpenPanelMessage(const char* key) {
  Utils::Popups().OpenKeyedMessagePanel(key, TableManager::GetLocalizeString(key), std::nullopt);
}

}  // namespace

void UIPopup_AccountAbility::DeclareFields(engine::WidgetFields<UIPopup_AccountAbility>& f) {
  using E = UIPopup_AccountAbility;
  f.Field("_txtName", &E::_txtName);
  f.Field("_txtNotice", &E::_txtNotice);
  f.Field("_txtContents", &E::_txtContents);
  f.Field("_txtPoint", &E::_txtPoint);
  f.Field("_txtLevel", &E::_txtLevel);
  f.Field("_btnClose", &E::_btnClose);
  f.Field("_btnMinus", &E::_btnMinus);
  f.Field("_btnPlus", &E::_btnPlus);
  f.Field("_btnLevelUp", &E::_btnLevelUp);
}

void UIPopup_AccountAbility::DeclareParts(engine::TemplateParts<UIPopup_AccountAbility>& p) {
  p.Part("_icon", &UIPopup_AccountAbility::_icon);
}

engine::Routine UIPopup_AccountAbility::Start() {
  // The listeners hold an engine::Ref and test it before use, since a click handler can outlive
  // the popup. They are added here and not in Open, where a second opening would add them again.
  engine::Ref<UIPopup_AccountAbility> self(this);
  // Closing drops the planned change: it lives in _addLevel and _point, which the next Open
  // resets.
  if (_btnClose) _btnClose->onClick().AddListener([] { UIManager::CloseWindow<UIPopup_AccountAbility>(false); });
  if (_btnMinus)
    _btnMinus->onClick().AddListener([self] {
      if (self) self->OnClick_Minus();
    });
  if (_btnPlus)
    _btnPlus->onClick().AddListener([self] {
      if (self) self->OnClick_Plus();
    });
  if (_btnLevelUp)
    _btnLevelUp->onClick().AddListener([self] {
      if (self) self->OnClick_Apply();
    });
  co_return;
}

VORN_OPEN_SHAPE(UIPopup_AccountAbility,
                Opt<std::shared_ptr<tbl::cFamilyAbilityTable_Record>>, Opt<std::shared_ptr<NetPacket::sNetFamilyAbilityPresetInfoT>>)
void UIPopup_AccountAbility::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  // Everything from the last opening is cleared before the arguments are read. If they are
  // missing, _table or _presetInfo stays null and the click handlers return without doing
  // anything.
  _table = nullptr;
  _presetInfo = nullptr;
  _info = nullptr;
  _levelTables.Clear();
  _curLevel = _addLevel = _point = 0;
  _isEnoughPrevLevel = true;
  std::shared_ptr<tbl::cFamilyAbilityTable_Record> table;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(table);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(_presetInfo);
  _table = table;
  if (!_table || !_presetInfo) {
    MyDebug::LogError("UIPopup_AccountAbility : opened without an ability or a preset");
    return;
  }
  if (const auto* levels = TableManager::customFamilyAbilityLevelTables().Find(_table->FAMILY_ABILITY_INDEX))
    _levelTables = *levels;
  if (_icon) _icon->Setup(engine::AnyList{engine::Any(_table)});
  if (_txtName) _txtName->SetText(TableManager::GetLocalizeString(_table->FAMILY_ABILITY_NAME_STRKEY.view()));

  std::string notice;
  const int32_t step = _table->STEP;
  // Steps count from 1 and the list from 0, so the previous step is at STEP - 2. For step 3 the
  // list needs at least 2 entries, and the one at index 1 must have reached the row count of its
  // own ability's level table. Step 1 has nothing before it and skips this.
  if (step > 1) {
    const Entries* list = GetAbilityInfoList();
    const size_t prev = static_cast<size_t>(step - 2);
    bool met = list && list->size() >= static_cast<size_t>(step - 1);
    if (met) {
      const auto& entry = (*list)[prev];
      const auto* levels = entry ? TableManager::customFamilyAbilityLevelTables().Find(entry->FamilyAbilityIdx) : nullptr;
      met = entry && levels && entry->Level >= levels->Count();
    }
    if (!met) {
      _isEnoughPrevLevel = false;
      notice = _table->FAMILY_ABILITY_REQUIRE_DESC.empty()
                   ? std::string()
                   : TableManager::GetLocalizeString(_table->FAMILY_ABILITY_REQUIRE_DESC.view(), {step - 1});
    }
  }
  if (_txtNotice) _txtNotice->SetText(notice);
  _info = GetAbilityInfo();
  // The entry at this step may belong to another ability; this one then starts from level 0, and
  // OnClick_Apply refuses the change.
  _curLevel = _info && _info->FamilyAbilityIdx == _table->FAMILY_ABILITY_INDEX ? _info->Level : 0;
  SetPointLevel();
}

UIPopup_AccountAbility::Entries* UIPopup_AccountAbility::GetAbilityInfoList() const {
  if (!_table || !_presetInfo) return nullptr;
  switch (_table->FAMILY_ABILITY_CATEGORY) {
    case eFamilyAbilityCategory::ATTACK: return &_presetInfo->AttackList;
    case eFamilyAbilityCategory::DEFENSE: return &_presetInfo->DefenseList;
    // Any category other than attack and defense uses the utility list. The pointer leads into the
    // preset itself, so edits through it change the caller's copy.
    default: return &_presetInfo->UtilityList;
  }
}

std::shared_ptr<NetPacket::sNetFamilyAbilityInfoT> UIPopup_AccountAbility::GetAbilityInfo() const {
  const Entries* list = GetAbilityInfoList();
  // The lookup goes by position and doesn't compare the ability index, so callers must do that
  // themselves.
  if (!list || !_table || _table->STEP < 1 || list->size() < static_cast<size_t>(_table->STEP)) return nullptr;
  return (*list)[static_cast<size_t>(_table->STEP - 1)];
}

std::shared_ptr<tbl::cFamilyAbilityLevelTable_Record> UIPopup_AccountAbility::LevelRow(int32_t level) const {
  // The range is tested before narrowing to the 16-bit key; otherwise level 65537 would become 1
  // and find the wrong row.
  if (level < std::numeric_limits<int16_t>::min() || level > std::numeric_limits<int16_t>::max()) return nullptr;
  const auto* row = _levelTables.Find(static_cast<int16_t>(level));
  return row ? *row : nullptr;
}

int32_t UIPopup_AccountAbility::RequirePoint(int32_t level) const {
  const auto row = LevelRow(level);
  return row ? row->REQUIRE_POINT : 0;
}

void UIPopup_AccountAbility::SetPointLevel() {
  if (!_table) return;
  const int32_t t = totalLevel();
  // The row count serves as the top level, which relies on the level rows running 1, 2, 3 and so
  // on without gaps.
  const int32_t max = MaxLevel();
  if (_txtLevel) _txtLevel->SetText(std::to_string(t));
  const auto row = LevelRow(t);
  if (_txtContents) {
    _txtContents->SetColor(row ? kContentsLive : kContentsNone);
    const std::string value = row ? runtime::Format("{0:N1}", {row->ABILITY_TYPE_VALUE}) : std::string("0");
    _txtContents->SetText(TableManager::GetLocalizeString(_table->FAMILY_ABILITY_DESC_STRKEY.view(), {value}));
  }
  if (_isEnoughPrevLevel) {
    if (_btnLevelUp) _btnLevelUp->SetInteractable(true);
    if (_btnMinus) _btnMinus->SetInteractable(t < max ? t > 0 : true);
    if (_btnPlus) _btnPlus->SetInteractable(t < max);
  } else {
    for (Arvelin::UIButton* b : {_btnMinus.Get(), _btnPlus.Get(), _btnLevelUp.Get()})
      if (b) b->SetInteractable(false);
  }
  // _point is rebuilt from the level rows at each change, not adjusted. From level 1 to 3 it adds
  // the costs of levels 2 and 3; from 3 down to 1 it subtracts those same two, giving a negative
  // value that is a refund.
  _point = 0;
  if (_addLevel < 0) {
    for (int32_t level = t + 1; level <= _curLevel; ++level) _point -= RequirePoint(level);
  } else {
    for (int32_t level = _curLevel + 1; level <= t; ++level) _point += RequirePoint(level);
  }
  // The next level's cost; at the top, the last level's once a change waits.
  std::string cost = "0";
  if (const auto next = LevelRow(t + 1))
    cost = runtime::Format("{0:N0}", {next->REQUIRE_POINT});
  else if (t != _curLevel && row)
    cost = runtime::Format("{0:N0}", {row->REQUIRE_POINT});
  if (_txtPoint) _txtPoint->SetText(TableManager::GetLocalizeString("UI_FAMILY_ABILITY_REQUIRE_POINT", {cost}));
}

void UIPopup_AccountAbility::OnClick_Minus() {
  if (!_table || totalLevel() <= 0) return;
  --_addLevel;
  SetPointLevel();
}

void UIPopup_AccountAbility::OnClick_Plus() {
  DataManager* dm = DataManager::inst();
  if (!_table || !_presetInfo || !dm) return;
  // The family's points are compared with the preset's whole spending, not with what is left. With
  // 10 points in use, 3 pending and a next level costing 2, the family needs 15. The upper level
  // bound is kept by SetPointLevel, which turns the plus button off at the top.
  const int32_t need = _point + _presetInfo->UsingPoint + RequirePoint(totalLevel() + 1);
  if (dm->FamilyAbilityPoint() < need) {
    Utils::OpenErrorMsg(eNetResultType::NOT_ENOUGH_FAMILY_ABILITY_POINT);
    return;
  }
  ++_addLevel;
  SetPointLevel();
}

void UIPopup_AccountAbility::OnClick_Apply() {
  DataManager* dm = DataManager::inst();
  Entries* list = GetAbilityInfoList();
  if (!_table || !_presetInfo || !dm || !list) return;
  if (dm->FamilyAbilityPoint() < _presetInfo->UsingPoint + _point) {
    Utils::OpenErrorMsg(eNetResultType::NOT_ENOUGH_FAMILY_ABILITY_POINT);
    return;
  }
  if (!_isEnoughPrevLevel) {
    Utils::OpenErrorMsg(eNetResultType::NOT_ENOUGH_PREV_FAMILY_ABILITY_LEVEL);
    return;
  }
  // A list longer than STEP means a later step is already taken, and that step depends on this
  // one, so the level is locked until the later entry is gone.
  if (_table->STEP < 0 || static_cast<size_t>(_table->STEP) < list->size()) {
    OpenPanelMessage("ERRMSG_HAVE_NEXT_STEP_FAMILY_ABILITY");
    return;
  }
  if (_info && _info->FamilyAbilityIdx != _table->FAMILY_ABILITY_INDEX) {
    OpenPanelMessage("ERRMSG_DIFFERENT_FAMILY_ABILITY_INDEX");
    return;
  }
  const int32_t t = totalLevel();
  if (_info) {
    // A lowered level has a negative _point, so the same addition returns the points to the
    // preset.
    _presetInfo->UsingPoint = AddPoints(_presetInfo->UsingPoint, _point);
    if (t == 0) {
      auto& items = list->Items();
      // At level 0 the entry is removed, not kept with a zero level. The check above has made sure
      // no later step follows, so the remaining entries keep their positions.
      items.erase(std::remove(items.begin(), items.end(), _info), items.end());
    } else {
      _info->Level = static_cast<int16_t>(std::clamp<int32_t>(t, 0, std::numeric_limits<int16_t>::max()));
    }
  } else if (t > 0) {
    _presetInfo->UsingPoint = AddPoints(_presetInfo->UsingPoint, _point);
    auto entry = std::make_shared<NetPacket::sNetFamilyAbilityInfoT>();
    entry->FamilyAbilityIdx = _table->FAMILY_ABILITY_INDEX;
    entry->Level = static_cast<int16_t>(std::clamp<int32_t>(t, 0, std::numeric_limits<int16_t>::max()));
    list->push_back(std::move(entry));
  }
  // The event goes out after the preset is complete, so a listener that reads it sees the new
  // level and points.
  if (auto* bus = EventManager::inst()) bus->OnUserFamilyAbilityInfoUpdateEvent(false);
  UIManager::CloseWindow<UIPopup_AccountAbility>(false);
}

void RegisterAccountAbilityTemplates() {
  RegisterWindowTemplate<UIPopup_AccountAbility>([](engine::TemplateContext& t, UIPopup_AccountAbility& p) {
    p._icon = t.Widget<UISlot_AbilityIcon>("_icon");
    growth_ui::Place(p._btnMinus.Get(), {-200.0f, -100.0f}, {80.0f, 60.0f});
    growth_ui::Place(p._btnPlus.Get(), {200.0f, -100.0f}, {80.0f, 60.0f});
    growth_ui::Place(p._btnLevelUp.Get(), {0.0f, -250.0f}, {160.0f, 60.0f});
    growth_ui::Place(p._btnClose.Get(), {400.0f, 350.0f}, {60.0f, 60.0f});
  });
}

}  // namespace VORN
