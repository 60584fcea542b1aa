/*
 * Lets the player raise one hero skill by one or more levels, and shows the skill detail panel
 * that opens this popup. The popup hands a hero and a skill index to its level-up panel, which
 * looks up the table rows of the current and target level, sums the cost of the levels between and
 * compares it with what the player holds. A click sends the request; the reply is written to the
 * game data first and then announced as an event, on which the panels reread the hero. Selecting a
 * skill must come before the texts and requirements are refreshed, because both read the records
 * that the selection stores. Templates at the end build the widgets and fill the icon and stance
 * lists.
 */
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP.h"

#include <limits>
#include <string>
#include <utility>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Costume_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/GameServices.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/StateServices.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/cSkillData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cSkillUpgradeTable.h"
#include "tables/gen/cStringTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/growth/GrowthWidgets.h"
#include "ui/screens/character/growth/UIPopup_CharacterSkillLevelUP_ALL.h"

namespace VORN {

namespace growth_skill_types {
VORN_REGISTER_TYPE(UIEntry_CharacterSkillLevelUp)
VORN_REGISTER_TYPE(UIPopup_CharacterSkillLevelUP)
VORN_REGISTER_TYPE(UIEntry_CharacterManageSkillInfo)
}  // namespace growth_skill_types

namespace {

using SkillLevelRow = std::shared_ptr<tbl::cSkillLevelTable_Record>;

// Level rows are keyed by skill and level together. A null result means the skill has no such
// level, which callers use to find the top of the level range.
SkillLevelRow SkillLevelRowOf(int64_t skill, int64_t level) { return detail::Row(TableManager::skillLevelTable(), skill, level); }


// Builds the description for one side of the current and target comparison. Distance, SP and
// cooldown lines are left out when their value is zero, so the two sides can differ in their
// number of lines.
std::string SkillSideText(const tbl::cSkillBasicTable_Record& basic, const tbl::cSkillLevelTable_Record& level) {
  const auto L = [](std::string_view key, std::initializer_list<runtime::FormatArg> args = {}) {
    return TableManager::GetLocalizeString(key, args);
  };
  std::string out;
  if (level.SKILL_USE_DISTANCE != 0.0f)
    out += L("UI_CHARACTER_SKILL_LVUP_USE_TARGET_TYPE_01") +
           L("UI_CHARACTER_SKILL_LVUP_USE_TARGET_TYPE_02", {level.SKILL_USE_DISTANCE}) + "\n";
  if (level.SPEND_SP != 0)
    out += L("UI_CHARACTER_SKILL_LVUP_NEED_SP_01") + L("UI_CHARACTER_SKILL_LVUP_NEED_SP_02", {level.SPEND_SP}) + "\n";
  // The cast to float before the division keeps the fraction: a COOL_TIME of 2500 is shown as 2.5,
  // where integer division would give 2.
  if (basic.COOL_TIME != 0)
    out += L("UI_CHARACTER_SKILL_LVUP_COOLTIME_01") +
           L("UI_CHARACTER_SKILL_LVUP_COOLTIME_02", {static_cast<float>(basic.COOL_TIME) / 1000.0f}) + "\n";
  if (const cStringTable* strings = TableManager::stringTable()) out += strings->GetSkillInfoString(basic, level);
  return out;
}

// Colours the level-up button by whether every requirement is met. If the gold cannot be parsed
// for a live button, no colour is touched and the previous ones stay.
void FaceColours(Arvelin::UIImage* face, Arvelin::UIImage* icon, Arvelin::UITextTMP* caption, bool live) {
  engine::Color gold(1, 1, 1, 1);
  const bool parsed = engine::ColorUtility::TryParseHtmlString("#C8AF7D", gold);
  const engine::Color& off = UISettings::COLOR_UI_DISABLE();
  if (live && parsed) {
    if (face) face->SetColor(engine::Color(1, 1, 1, 1));
    if (icon) icon->SetColor(gold);
    if (caption) caption->SetColor(gold);
  } else if (!live) {
    if (face) face->SetColor(off);
    if (icon) icon->SetColor(off);
    if (caption) caption->SetColor(off);
  }
}

}  // namespace

// Turns the numbered columns of an upgrade row into pairs and counts that can be looped over;
// pairs[i] belongs to counts[i]. The second key is the hero level that the skill level demands, so
// callers must read the skill level row first. An absent row gives nullopt, which CostOfSpan takes
// as a span that cannot be priced.
std::optional<growth::UpgradeRow> SkillUpgradeRowOf(int64_t level, int64_t requireLevel) {
  const auto r = detail::Row(TableManager::skillUpgradeTable(), level, requireLevel);
  if (!r) return std::nullopt;
  growth::UpgradeRow row;
  row.pairs = {growth::ItemPair{r->REQUIRE_ITEM_INDEX_01_01, r->REQUIRE_ITEM_INDEX_01_02},
               growth::ItemPair{r->REQUIRE_ITEM_INDEX_02_01, r->REQUIRE_ITEM_INDEX_02_02},
               growth::ItemPair{r->REQUIRE_ITEM_INDEX_03_01, r->REQUIRE_ITEM_INDEX_03_02}};
  row.counts = {r->REQUIRE_ITEM_COUNT_01, r->REQUIRE_ITEM_COUNT_02, r->REQUIRE_ITEM_COUNT_03};
  row.money = r->REQUIRE_MONEY;
  row.moneyType = r->MONEY_TYPE;
  return row;
}

// Either item of a pair can pay, so their counts are added: 3 of the first and 2 of the second
// give 5. An index of 0 means no item.
int64_t SkillPairHeld(const growth::ItemPair& pair) {
  DataManager* dm = DataManager::inst();
  if (!dm) return 0;
  // Every stack of both items counts.
  const cInventoryData& bag = dm->inventoryData();
  int64_t held = pair.first ? bag.GetInvenItemCnt(pair.first) : 0;
  // A pair naming the same item twice is counted once; otherwise 3 held would pass for 6.
  if (pair.second && pair.second != pair.first) held += bag.GetInvenItemCnt(pair.second);
  return held;
}

// --- Level-up panel ------------------------------------------------------------------

void UIEntry_CharacterSkillLevelUp::DeclareFields(engine::WidgetFields<UIEntry_CharacterSkillLevelUp>& f) {
  using E = UIEntry_CharacterSkillLevelUp;
  // The _requireItemIcons and _stanceUIs lists are not bound here; the window template pushes
  // their entries itself.
  f.Field("_txtSkillName", &E::_txtSkillName);
  f.Field("_txtCurSkillLv", &E::_txtCurSkillLv);
  f.Field("_txtTargetSkillLv", &E::_txtTargetSkillLv);
  f.Field("_btnPreLv", &E::_btnPreLv);
  f.Field("_btnNextLv", &E::_btnNextLv);
  f.Field("_btnMaxLv", &E::_btnMaxLv);
  f.Field("_txtCurSkillInfo", &E::_txtCurSkillInfo);
  f.Field("_txtTargetSkillInfo", &E::_txtTargetSkillInfo);
  f.Field("_txtRequireVis", &E::_txtRequireVis);
  f.Field("_txtRequireLv", &E::_txtRequireLv);
  f.Field("_btnClose", &E::_btnClose);
  f.Field("_btnSkillLevelUp", &E::_btnSkillLevelUp);
  f.Field("_btnSkillLevelUp/_imgSkillLevelUp", &E::_imgSkillLevelUp);
  f.Field("_btnSkillLevelUp/_imgSkillLevelUpIcon", &E::_imgSkillLevelUpIcon);
  f.Field("_btnSkillLevelUp/_txtSkillLevelUp", &E::_txtSkillLevelUp);
  f.Field("_btnSkillLevelUpAll", &E::_btnSkillLevelUpAll);
}

UIEntry_CharacterSkillLevelUp::UIEntry_CharacterSkillLevelUp() = default;
UIEntry_CharacterSkillLevelUp::~UIEntry_CharacterSkillLevelUp() = default;

void UIEntry_CharacterSkillLevelUp::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_CharacterSkillLevelUp> self(this);
  // The subscription lasts until OnDestroy, not just while the panel is shown, so the handler must
  // check that the panel is active. It also ignores events about other heroes.
  _skillUpdate = EventManager::OnEventAsObservable<cSkillDataEvent>(eEventType::SKILL_UPDATE)
                     .Subscribe([self](const std::shared_ptr<cSkillDataEvent>& e) {
                       if (self && e && self->gameObject()->activeInHierarchy() && self->_characterData &&
                           e->_charUid == self->_characterData->Uid())
                         self->OnSkillUpdate();
                     });
}

// Wires the buttons once. The listeners hold a Ref and test it, so a click that arrives after the
// panel is gone does nothing.
engine::Routine UIEntry_CharacterSkillLevelUp::Start() {
  engine::Ref<UIEntry_CharacterSkillLevelUp> self(this);
  if (_btnPreLv)
    _btnPreLv->onClick().AddListener([self] {
      if (self) self->SetTargetLevel(self->_targetSkillLv - 1);
    });
  if (_btnNextLv)
    _btnNextLv->onClick().AddListener([self] {
      if (self) self->SetTargetLevel(self->_targetSkillLv + 1);
    });
  if (_btnMaxLv)
    _btnMaxLv->onClick().AddListener([self] {
      if (self) self->OnClickMaxLevel();
    });
  if (_btnSkillLevelUp)
    _btnSkillLevelUp->onClick().AddListener([self] {
      if (self) self->OnClickLevelUp();
    });
  if (_btnClose)
    _btnClose->onClick().AddListener([self] {
      if (!self) return;
      // Works on a copy of the callback, because closing may lead to OnDestroy, which clears
      // onClose while the call is still running. Without a callback the panel just hides itself.
      if (auto close = self->onClose) {
        close();
      } else {
        self->gameObject()->SetActive(false);
      }
    });
  // Only buttons already in _stanceUIs get a listener, so the rows must be filled before this
  // runs. Row and position are captured by value, as the loop counters are gone by the time of a
  // click.
  for (size_t row = 0; row < _stanceUIs.size(); ++row)
    for (size_t j = 0; j < _stanceUIs[row]._btnSelects.size(); ++j)
      if (const auto& btn = _stanceUIs[row]._btnSelects[j])
        btn->onClick().AddListener([self, row, j] {
          if (self) self->OnClickStanceSkill(row, j);
        });
  if (_btnSkillLevelUpAll)
    _btnSkillLevelUpAll->onClick().AddListener([self] {
      if (self && self->_characterData)
        UIManager::OpenWindow<UIPopup_CharacterSkillLevelUP_ALL>(engine::AnyList{engine::Any(self->_characterData)});
    });
  co_return;
}

// Stops rows that are still waiting for their stance icon, so they don't go on filling a hidden
// panel. The next Setup builds them again.
void UIEntry_CharacterSkillLevelUp::OnDisable() {
  for (const auto& h : _rowBuilds) StopRoutine(h);
  _rowBuilds.clear();
  Arvelin::UIEntry::OnDisable();
}

void UIEntry_CharacterSkillLevelUp::OnDestroy() {
  _skillUpdate.Dispose();
  onClose = nullptr;
  _characterData = nullptr;
  Arvelin::UIEntry::OnDestroy();
}

// Takes the hero, the skill index and optionally a close callback, in that order. State of the
// previous hero is cleared first, so an early return leaves nothing of it to act on.
void UIEntry_CharacterSkillLevelUp::Setup(const engine::AnyArgs& args_) {
  _characterData = nullptr;
  _curSkillLv = 0;
  _pktSendSkillIndex = _curSkillIndex = 0;
  _targetSkillLv = 0;
  _isEnoughRequireItem = _isEnoughRequireVis = _isEnoughRequireLv = false;
  _isStanceUISetttingComplete = false;
  for (const auto& icon : _requireItemIcons)
    if (icon) icon->gameObject()->SetActive(false);
  int index = 0;
  const auto hero = Extensions::ParseParameter<std::shared_ptr<cCharacterData>>(args_, index, nullptr);
  const int64_t skillIndex = Extensions::ParseParameter<int64_t>(args_, index, 0);
  // With only two arguments an onClose set earlier stays in place.
  if (args_ && args_->size() > 2) onClose = Extensions::ParseParameter<std::function<void()>>(args_, index, nullptr);
  if (!hero) {
    gameObject()->SetActive(false);
    return;
  }
  _characterData = hero;
  gameObject()->SetActive(true);
  // The skill is selected before the rows are built, since each row compares its skills with
  // _curSkillIndex to decide which selection marker to light.
  SelectSkill(hero->GetSkillData(skillIndex));
  BuildStanceRows();
  RefreshTexts();
  RefreshRequirements();
}

// Restarts the rows for the current hero. Builds from an earlier Setup are stopped first, or they
// could write into rows that now belong to another hero. Requires _characterData to be set.
void UIEntry_CharacterSkillLevelUp::BuildStanceRows() {
  for (const auto& h : _rowBuilds) StopRoutine(h);
  _rowBuilds.clear();
  _skillSelectUI = nullptr;
  const auto& stances = _characterData->StanceDatas();
  for (size_t i = 0; i < _stanceUIs.size(); ++i) {
    sStanceUI& row = _stanceUIs[i];
    // A hero with fewer stances than the panel has rows leaves the surplus rows hidden: with one
    // stance and two rows, row 1 is switched off and not built.
    const bool shown = i < stances.size() && stances[i];
    if (row._layout) row._layout->gameObject()->SetActive(shown);
    if (!shown) continue;
    row._stanceIndex = stances[i]->TableIndex();
    row._skillDatas = _characterData->GetSkillDatas(row._stanceIndex);
    _rowBuilds.push_back(StartRoutine(BuildStanceRow(i)));
  }
}

// Loads the stance icon and then fills the skill buttons of one row. The row is passed as an index
// and looked up again after the wait, so no reference into _stanceUIs is held across the
// suspension.
engine::Routine UIEntry_CharacterSkillLevelUp::BuildStanceRow(size_t index) {
  engine::Ref<UIEntry_CharacterSkillLevelUp> self(this);
  {
    engine::Ref<Arvelin::UIImage> target = _stanceUIs[index]._imgStance;
    auto showStance = [target](engine::Sprite* s) {
      if (target) target->SetSprite(s);
    };
    co_await UIManagerSprites::LoadStanceIcon(_stanceUIs[index]._stanceIndex, std::move(showStance));
  }
  // The panel may have been destroyed or lost its hero during the wait, so everything used below
  // is checked again.
  if (!self || !_characterData || index >= _stanceUIs.size()) co_return;
  sStanceUI& row = _stanceUIs[index];
  // A stance counts as locked if the hero has not unlocked it or if the table locks it at the
  // hero's level; either is enough. The result also locks every skill in the row.
  const bool stanceLocked = !_characterData->IsUnlockStance(row._stanceIndex) ||
                            TableManager::Stance::IsStanceLock(row._stanceIndex, _characterData->Level());
  if (row._stanceLock) row._stanceLock->gameObject()->SetActive(stanceLocked);
  for (size_t j = 0; j < row._btnSelects.size(); ++j) {
    const bool has = j < row._skillDatas.size() && row._skillDatas[j];
    if (row._btnSelects[j]) row._btnSelects[j]->gameObject()->SetActive(has);
    if (!has) continue;
    const auto& skill = row._skillDatas[j];
    if (j < row._imgSkills.size()) {
      // The icon can arrive after this routine has ended, so the callback keeps its own Ref to the
      // image rather than a reference into the row.
      engine::Ref<Arvelin::UIImage> icon = row._imgSkills[j];
      UIManagerSprites::LoadSkillIcon(skill->TableIndex(), [icon](engine::Sprite* s) {
        if (icon) icon->SetSprite(s);
      });
    }
    if (j < row._txtSkills.size() && row._txtSkills[j]) row._txtSkills[j]->SetText("LV." + std::to_string(skill->Level()));
    if (j < row._select.size() && row._select[j]) {
      const bool current = skill->TableIndex() == _curSkillIndex;
      row._select[j]->gameObject()->SetActive(current);
      // Remembered so that OnClickStanceSkill can switch this marker off when another skill is
      // picked.
      if (current) _skillSelectUI = row._select[j];
    }
    if (j < row._locks.size() && row._locks[j])
      row._locks[j]->gameObject()->SetActive(stanceLocked || skill->IsSkillLock());
  }
  _isStanceUISetttingComplete = true;
}

// Switches the panel to another skill of the same hero. Clicks on empty positions and on the skill
// already shown are ignored.
void UIEntry_CharacterSkillLevelUp::OnClickStanceSkill(size_t index, size_t position) {
  if (!_characterData || index >= _stanceUIs.size()) return;
  sStanceUI& row = _stanceUIs[index];
  if (position >= row._skillDatas.size() || !row._skillDatas[position]) return;
  const auto skill = row._skillDatas[position];
  if (skill->TableIndex() == _curSkillIndex) return;
  // The visible lock marker is the test itself, so whatever BuildStanceRow decided about the lock
  // also decides whether the click is accepted.
  if (position < row._locks.size() && row._locks[position] && row._locks[position]->gameObject()->activeSelf()) {
    Utils::OpenMsg("ERRMSG_SKILL_NOT_HAVE");
    return;
  }
  SelectSkill(skill);
  RefreshTexts();
  RefreshRequirements();
  OnTargetChanged();
  // The old marker goes off before the new one is stored; in the reverse order the reference to
  // the old one would be lost and two markers would stay lit.
  if (_skillSelectUI) _skillSelectUI->gameObject()->SetActive(false);
  _skillSelectUI = position < row._select.size() ? row._select[position] : engine::Ref<engine::RectTransform>();
  if (_skillSelectUI) _skillSelectUI->gameObject()->SetActive(true);
}

// Rewrites just the level labels after a level-up, from the skill objects the rows already hold,
// without reloading icons or rebuilding rows.
void UIEntry_CharacterSkillLevelUp::RewriteRowLevels() {
  for (auto& row : _stanceUIs)
    for (size_t j = 0; j < row._skillDatas.size() && j < row._txtSkills.size(); ++j)
      if (row._skillDatas[j] && row._txtSkills[j]) row._txtSkills[j]->SetText("LV." + std::to_string(row._skillDatas[j]->Level()));
}

// Makes a skill current and aims at its next level. The four records are cleared first, so on each
// failing path the missing target record tells RefreshRequirements that there is nothing to reach.
void UIEntry_CharacterSkillLevelUp::SelectSkill(const std::shared_ptr<cSkillData>& skill) {
  for (const auto& icon : _requireItemIcons)
    if (icon) icon->gameObject()->SetActive(false);
  _curSkillBasicTableRecord = _targetSkillBasicTableRecord = nullptr;
  _curSkillLevelTableRecord = _targetSkillLevelTableRecord = nullptr;
  if (!skill) {
    MyDebug::LogError("UIEntry_CharacterSkillLevelUp : the hero has no such skill");
    return;
  }
  // Two indexes are kept. _pktSendSkillIndex stays the hero's own skill, used for the request and
  // for finding the skill again, while _curSkillIndex may be replaced by a linked area skill and
  // is used for the table lookups.
  _pktSendSkillIndex = _curSkillIndex = skill->TableIndex();
  int64_t link = 0;
  if (const auto row = SkillLevelRowOf(skill->TableIndex(), skill->Level());
      row && TableManager::Skill::TryGetAreaSkillLinkIndex(*row, link))
    _curSkillIndex = link;
  _curSkillLv = skill->Level();
  // The target starts one above the current level, so a skill at 4 aims at 5 even if no row for 5
  // exists; the missing row then marks the highest level.
  _targetSkillLv = _curSkillLv + 1;
  _curSkillBasicTableRecord = detail::Row(TableManager::skillBasicTable(), _curSkillIndex);
  _curSkillLevelTableRecord = SkillLevelRowOf(_curSkillIndex, _curSkillLv);
  if (!_curSkillBasicTableRecord || !_curSkillLevelTableRecord) {
    MyDebug::LogErrorFormat("UIEntry_CharacterSkillLevelUp : no rows of skill {0} at level {1}",
                            {_curSkillIndex, int32_t{_curSkillLv}});
    OnTargetChanged();
    return;
  }
  FindTargetRows(_targetSkillLv);
  OnTargetChanged();
}

// Fetches the basic and level rows of the target. On failure the level record is set to null,
// which the rest of the panel reads as no target.
bool UIEntry_CharacterSkillLevelUp::FindTargetRows(int32_t level) {
  const auto basic = detail::Row(TableManager::skillBasicTable(), _curSkillIndex);
  const auto row = SkillLevelRowOf(_curSkillIndex, level);
  if (!basic || !row) {
    _targetSkillLevelTableRecord = nullptr;
    return false;
  }
  _targetSkillBasicTableRecord = basic;
  _targetSkillLevelTableRecord = row;
  return true;
}

// Keeps the target above the current level and inside the table. With current level 3 and target
// 4, a step down asks for 3 and is refused; a step up past the last row is refused as well, and
// the old target stays.
void UIEntry_CharacterSkillLevelUp::SetTargetLevel(int32_t level) {
  if (level <= _curSkillLv || level == _targetSkillLv) return;
  if (!SkillLevelRowOf(_curSkillIndex, level)) return;
  _targetSkillLv = level;
  FindTargetRows(level);
  OnTargetChanged();
  RefreshTexts();
  RefreshRequirements();
}

void UIEntry_CharacterSkillLevelUp::OnTargetChanged() {
  // Stepping down makes sense only while the result stays above the current level: at level 3,
  // target 4 gives a gap of 1 and hides the button, target 5 gives 2 and shows it.
  if (_btnPreLv) _btnPreLv->gameObject()->SetActive(_targetSkillLv - _curSkillLv > 1);
  if (_btnNextLv) _btnNextLv->gameObject()->SetActive(SkillLevelRowOf(_curSkillIndex, int64_t{_targetSkillLv} + 1) != nullptr);
}

// Sums the price of going from the current level to the given one. Each level is priced by its own
// row, so from 3 to 5 the rows of 4 and 5 are added, not that of 3. If a row is missing, complete
// becomes false and the result covers only the levels before the gap.
growth::UpgradeCost UIEntry_CharacterSkillLevelUp::CostOfSpan(int32_t to, bool& complete) const {
  growth::UpgradeCost cost;
  complete = true;
  for (int32_t level = _curSkillLv + 1; level <= to; ++level) {
    const auto row = SkillLevelRowOf(_curSkillIndex, level);
    // The upgrade table needs the hero level demanded by this skill level, so a missing skill
    // level row also ends the span.
    const auto upgrade = row ? SkillUpgradeRowOf(level, row->REQUIRE_CHARACTER_LEVEL) : std::nullopt;
    if (!upgrade) {
      complete = false;
      break;
    }
    growth::AddUpgradeRow(cost, *upgrade);
  }
  return cost;
}

int64_t UIEntry_CharacterSkillLevelUp::Owned(const growth::ItemPair& pair) const { return SkillPairHeld(pair); }

// Finds the highest level that the hero's level, materials and money allow, and makes it the
// target. The search stops at the first level that fails, as higher ones include its cost.
void UIEntry_CharacterSkillLevelUp::OnClickMaxLevel() {
  DataManager* dm = DataManager::inst();
  if (!_characterData || !dm) return;
  // Starting from the next level means the button falls back to it even when nothing is
  // affordable. If that level has no row, SetTargetLevel ignores the call.
  int32_t best = _curSkillLv + 1;
  // The bound keeps the target within int16_t, the type in which the request sends it.
  for (int32_t level = _curSkillLv + 1; level < std::numeric_limits<int16_t>::max(); ++level) {
    const auto row = SkillLevelRowOf(_curSkillIndex, level);
    if (!row || _characterData->Level() < row->REQUIRE_CHARACTER_LEVEL) break;
    bool complete = false;
    // The whole span is priced anew for each candidate, because costs add up. From level 3, with
    // 250 money and 100 per level, the spans to 4, 5 and 6 cost 100, 200 and 300, so the search
    // ends at 5.
    const auto cost = CostOfSpan(level, complete);
    if (!complete ||
        !growth::MaterialsCheck(cost, [this](const growth::ItemPair& p) { return Owned(p); },
                                dm->GetCurrencyCount(cost.currency)))
      break;
    best = level;
  }
  SetTargetLevel(best);
}

void UIEntry_CharacterSkillLevelUp::RefreshTexts() {
  if (_txtSkillName)
    _txtSkillName->SetText(_curSkillBasicTableRecord
                               ? TableManager::GetLocalizeString(_curSkillBasicTableRecord->SKILL_NAME_STRKEY)
                               : std::string());
  if (_txtCurSkillLv) _txtCurSkillLv->SetText(std::to_string(_curSkillLv));
  if (_txtCurSkillInfo && _curSkillBasicTableRecord && _curSkillLevelTableRecord)
    _txtCurSkillInfo->SetText(SkillSideText(*_curSkillBasicTableRecord, *_curSkillLevelTableRecord));
  // Without a target the right-hand side is left alone here; RefreshRequirements writes the dash
  // and empties the text.
  if (_targetSkillLevelTableRecord && _targetSkillBasicTableRecord) {
    if (_txtTargetSkillLv) _txtTargetSkillLv->SetText(std::to_string(_targetSkillLv));
    if (_txtTargetSkillInfo)
      _txtTargetSkillInfo->SetText(SkillSideText(*_targetSkillBasicTableRecord, *_targetSkillLevelTableRecord));
  }
}

// Compares the cost of the chosen span with what the player holds, and sets the three flags and
// _total that OnClickLevelUp relies on.
void UIEntry_CharacterSkillLevelUp::RefreshRequirements() {
  DataManager* dm = DataManager::inst();
  if (!_targetSkillLevelTableRecord || !dm || !_characterData) {
    // The highest level: nothing more to reach.
    if (_btnSkillLevelUp) _btnSkillLevelUp->gameObject()->SetActive(false);
    if (_btnMaxLv) _btnMaxLv->gameObject()->SetActive(false);
    if (_txtTargetSkillLv) _txtTargetSkillLv->SetText("-");
    if (_txtTargetSkillInfo) _txtTargetSkillInfo->SetText(std::string());
    if (_txtRequireLv) _txtRequireLv->SetText(std::string());
    if (_txtRequireVis) _txtRequireVis->SetText(std::string());
    return;
  }
  if (_btnSkillLevelUp) _btnSkillLevelUp->gameObject()->SetActive(true);
  if (_btnMaxLv) _btnMaxLv->gameObject()->SetActive(true);
  bool complete = false;
  _total = CostOfSpan(_targetSkillLv, complete);
  for (const auto& icon : _requireItemIcons)
    if (icon) icon->gameObject()->SetActive(false);
  // Starts as met and is cleared by the first shortage, so a span that needs no items passes.
  _isEnoughRequireItem = true;
  for (size_t i = 0; i < _total.items.size(); ++i) {
    const auto& [pair, count] = _total.items[i];
    const int64_t owned = Owned(pair);
    const bool enough = owned >= count;
    // Every pair is checked; one past the icons is only not shown.
    if (!enough) _isEnoughRequireItem = false;
    UISlot_ItemIcon* icon = i < _requireItemIcons.size() ? _requireItemIcons[i].Get() : nullptr;
    if (!icon) {
      MyDebug::LogErrorFormat("UIEntry_CharacterSkillLevelUp : no icon for the requirement of item {0}", {pair.first});
      continue;
    }
    icon->gameObject()->SetActive(true);
    // The icon shows the first item of the pair, while the count beside it covers both items.
    icon->Setup(engine::AnyList{engine::Any(std::make_shared<cItemData>(pair.first))});
    // Green text passes the held amount through the item count formatter with its cap; red text
    // prints it plainly, such as 4 / 10 when 10 are needed and 4 are held.
    icon->SetCount(enough ? runtime::Format("<color=green>{0} / {1}</color>",
                                            {Arvelin::Extensions::ToStringItemCount(owned, UISlot_ItemIcon::kItemCountCap),
                                             count})
                          : runtime::Format("<color=red>{0} / {1}</color>", {owned, count}));
  }
  _isEnoughRequireVis = dm->GetCurrencyCount(_total.currency) >= _total.money;
  // The pattern groups thousands, so 12500 reads 12,500, and it still prints 0 for a free span.
  if (_txtRequireVis) _txtRequireVis->SetText(runtime::Format("{0:###,##0}", {_total.money}));
  const int64_t need = _targetSkillLevelTableRecord->REQUIRE_CHARACTER_LEVEL;
  _isEnoughRequireLv = _characterData->Level() >= need;
  if (_txtRequireLv)
    _txtRequireLv->SetText(std::string(_isEnoughRequireLv ? "<color=green>" : "<color=red>") + "LV." +
                           std::to_string(need) + "</color>");
  // The button is only greyed, not disabled, so that a click can still explain which requirement
  // is missing.
  FaceColours(_imgSkillLevelUp.Get(), _imgSkillLevelUpIcon.Get(), _txtSkillLevelUp.Get(),
              _isEnoughRequireItem && _isEnoughRequireVis && _isEnoughRequireLv);
}

// Sends the request for the chosen target if every requirement holds. Checks run in the order hero
// level, items, money, and only the first shortage is reported.
void UIEntry_CharacterSkillLevelUp::OnClickLevelUp() {
  if (!_characterData || !_targetSkillLevelTableRecord) return;
  // Holdings may have changed since the panel was last drawn, so the flags are worked out again
  // before they are trusted.
  RefreshRequirements();
  if (!_isEnoughRequireLv) return growth_ui::OpenNotice("ERRMSG_SHORT_LEVEL");
  if (!_isEnoughRequireItem) return growth_ui::OpenNotice("ERRMSG_HAVE_NOT_ITEM");
  // For currencies other than VIS the message key is built from the enum name, so each such
  // currency needs a string under that key.
  if (!_isEnoughRequireVis) {
    const std::string key = _total.currency == eNetCurrencyType::VIS
                                ? std::string("ERRMSG_HAVE_NOT_VIS")
                                : "ERRMSG_HAVE_NOT_" + std::string(EnumNameeNetCurrencyType(_total.currency));
    return growth_ui::OpenNotice(key);
  }
  // The request carries the level as int16_t; a larger value would change in the cast below.
  if (_targetSkillLv > std::numeric_limits<int16_t>::max()) {
    MyDebug::LogErrorFormat("UIEntry_CharacterSkillLevelUp : target level {0} is out of range", {_targetSkillLv});
    return;
  }
  // The id is copied so that the reply can be handled even if the panel has been closed or has
  // switched to another hero by then.
  const uint64_t uid = _characterData->Uid();
  // One request at a time: the button answers again with the reply.
  if (_btnSkillLevelUp) _btnSkillLevelUp->SetInteractable(false);
  engine::Ref<UIEntry_CharacterSkillLevelUp> self(this);
  NetworkManager::inst().SendSkillLevelUp(
      uid, _pktSendSkillIndex, static_cast<int16_t>(_targetSkillLv),
      [uid, self](std::shared_ptr<NetPacket::C2S::sNetRecv_SkillLevelUpT> reply) {
        if (!reply) return;
        // Comes before the result check so that a refused request also gives the button back.
        if (self && self->_btnSkillLevelUp) self->_btnSkillLevelUp->SetInteractable(true);
        if (reply->Result != eNetResultType::SUCCESS) {
          MyDebug::LogErrorFormat("RecvPkt_SkillLevelUp ({0})", {EnumNameeNetResultType(reply->Result)});
          Utils::OpenErrorMsg(reply->Result);
          return;
        }
        // The data is updated before the event goes out, because the listeners read the new level
        // from the hero. This happens even when the panel no longer exists, so other screens still
        // learn of the change.
        if (DataManager* dm = DataManager::inst()) dm->RecvPkt_SkillLevelUp(*reply);
        if (auto* bus = EventManager::inst()) bus->OnSkillUpdateEvent(uid);
        MyDebug::LogNet("RecvPkt_SkillLevelUp (SUCCESS)");
      });
  GameServices::Sound().PlaySE(_SKILL_LEVELUP_SOUNDKEY);
  MyDebug::LogNet(runtime::Format("SendPkt_SkillLevelUp (SUCCESS) / _characterData.Uid: {0} | _curSkillIndex: {1} | "
                                  "_targetSkillLv: {2}",
                                  {uid, _curSkillIndex, _targetSkillLv}));
}

// Runs on a skill event for the shown hero: presents the change in battle power, then reselects
// the skill so that the target becomes one above the new level.
void UIEntry_CharacterSkillLevelUp::OnSkillUpdate() {
  DataManager* dm = DataManager::inst();
  if (!_characterData) return;
  const int32_t now = _characterData->GetBattlePower(0);
  if (dm && dm->Services().ui)
    dm->Services().ui->OpenCharacterPowerUpgrade(_characterData->PreBattlePower(), now, {});
  // Looks the skill up by the index that was sent, since _curSkillIndex may name a linked skill
  // instead of the hero's own.
  SelectSkill(_characterData->GetSkillData(_pktSendSkillIndex));
  RewriteRowLevels();
  RefreshTexts();
  RefreshRequirements();
}

// --- Popup -----------------------------------------------------------------------------------

void UIPopup_CharacterSkillLevelUP::DeclareFields(engine::WidgetFields<UIPopup_CharacterSkillLevelUP>&) {}

// Both arguments are optional. Without a hero, Setup hides the level-up panel again.
VORN_OPEN_SHAPE(UIPopup_CharacterSkillLevelUP, Opt<std::shared_ptr<cCharacterData>>, Opt<int64_t>)
void UIPopup_CharacterSkillLevelUP::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int index = 0;
  _charInfo = Extensions::ParseParameter<std::shared_ptr<cCharacterData>>(args_, index, nullptr);
  _skillIndex = Extensions::ParseParameter<int64_t>(args_, index, 0);
  if (!_info) return;
  _info->gameObject()->SetActive(true);
  engine::Ref<UIPopup_CharacterSkillLevelUP> self(this);
  // The panel gets the popup's close routine as its callback, so its close button shuts the whole
  // window. The Ref keeps that callback harmless if the popup goes first.
  _info->Setup(engine::AnyList{engine::Any(_charInfo), engine::Any(_skillIndex), engine::Any(std::function<void()>([self] {
                                 if (self) self->OnClick_Close();
                               }))});
}

void UIPopup_CharacterSkillLevelUP::OnClick_Close() {
  // Hiding the panel first triggers its OnDisable, which stops unfinished row builds before the
  // window closes.
  if (_info) _info->gameObject()->SetActive(false);
  UIManager::CloseWindow<UIPopup_CharacterSkillLevelUP>(false);
}

// --- Detail panel -------------------------------------------------------------------------------

void UIEntry_CharacterManageSkillInfo::DeclareFields(engine::WidgetFields<UIEntry_CharacterManageSkillInfo>& f) {
  using E = UIEntry_CharacterManageSkillInfo;
  UIEntry_SkillInfoBase::DeclareFields(f);
  f.Field("_btnSkillLevelUp", &E::_btnSkillLevelUp);
  f.Field("_btnSkillLevelUp/_imgSkillLevelup", &E::_imgSkillLevelup);
  f.Field("_btnSkillLevelUp/_txtSkillLevelup", &E::_txtSkillLevelup);
  f.Field("_drpSkillOrder", &E::_drpSkillOrder);
}

void UIEntry_CharacterManageSkillInfo::Awake() {
  UIEntry_SkillInfoBase::Awake();
  engine::Ref<UIEntry_CharacterManageSkillInfo> self(this);
  if (_btnSkillLevelUp)
    _btnSkillLevelUp->onClick().AddListener([self] {
      // A hero with id 0 cannot open the level-up popup; Setup hides the button for the same case.
      if (self && self->_charInfo && self->_charInfo->Uid() != 0) self->OpenUI_SkillLevelUp();
    });
  if (_drpSkillOrder) {
    // The position of an option is cast straight to eSkillOrderType in Update, so these three must
    // stay in the order of the enum values.
    _drpSkillOrder->ClearOptions();
    _drpSkillOrder->AddOptions(std::vector<std::string>{TableManager::GetLocalizeString("UI_STRING_SKILL_FIRST"),
                                                        TableManager::GetLocalizeString("UI_STRING_SKILL_SECOND"),
                                                        TableManager::GetLocalizeString("UI_STRING_SKILL_THIRD")});
  }
  _skillUpdate = EventManager::OnEventAsObservable<cSkillDataEvent>(eEventType::SKILL_UPDATE)
                     .Subscribe([self](const std::shared_ptr<cSkillDataEvent>& e) {
                       if (!self || !e || !self->gameObject()->activeInHierarchy() || !self->_charInfo ||
                           e->_charUid != self->_charInfo->Uid())
                         return;
                       // A skill event reruns Setup with the level read afresh, falling back to 1
                       // if the hero lacks the skill. The arguments must keep this order, as Setup
                       // reads the hero at position 2 and the stance lock at position 3.
                       const auto skill = self->_charInfo->GetSkillData(self->_defaultSkillTableIndex);
                       self->Setup(engine::AnyList{engine::Any(self->_defaultSkillTableIndex),
                                                   engine::Any(skill ? skill->Level() : int16_t{1}),
                                                   engine::Any(self->_charInfo), engine::Any(self->_isStanceLock)});
                     });
}

void UIEntry_CharacterManageSkillInfo::OnDestroy() {
  _skillUpdate.Dispose();
  _charInfo = nullptr;
  UIEntry_SkillInfoBase::OnDestroy();
}

// The drop-down is watched once a frame, its first value and changes made in
// code included.
void UIEntry_CharacterManageSkillInfo::Update() {
  if (!_drpSkillOrder) return;
  const int value = _drpSkillOrder->value();
  if (value == _watchedOrder) return;
  // Stored before the hero is checked, so a change seen without a hero is not applied later. After
  // Setup moves the drop-down, this writes back the order just read from the skill, which changes
  // nothing.
  _watchedOrder = value;
  if (!_charInfo) return;
  if (const auto skill = _charInfo->GetSkillData(_skillTableIndex))
    skill->SetSkillOrderType(static_cast<eSkillOrderType>(value));
}

void UIEntry_CharacterManageSkillInfo::Setup(const engine::AnyArgs& args_) {
  UIEntry_SkillInfoBase::Setup(args_);
  // Cleared before the optional arguments are read, so a shorter argument list does not keep the
  // previous hero or lock.
  _charInfo = nullptr;
  _isStanceLock = false;
  if (args_ && args_->size() > 2) (*args_)[2].TryGet(_charInfo);
  if (args_ && args_->size() > 3) (*args_)[3].TryGet(_isStanceLock);
  if (!_charInfo) {
    if (_btnSkillLevelUp) _btnSkillLevelUp->gameObject()->SetActive(false);
    return;
  }
  const int64_t require = _skillLevelTableRecord ? _skillLevelTableRecord->REQUIRE_CHARACTER_LEVEL : 0;
  // The hero's level matters only while the skill is at level 1. With a demand of 10 and a hero at
  // 8, a level 1 skill is refused and a level 2 skill is accepted; a locked stance refuses both.
  _isSkillLvUpPossible = !_isStanceLock && (_skillLevel > 1 || require <= _charInfo->Level());
  const engine::Color& face = _isSkillLvUpPossible ? UISettings::COLOR_UI_ENABLE() : UISettings::COLOR_UI_DISABLE();
  if (_imgSkillLevelup) _imgSkillLevelup->SetColor(face);
  if (_txtSkillLevelup) _txtSkillLevelup->SetColor(face);
  // Visibility depends on the hero's id and colour on whether levelling is possible, so a greyed
  // button still answers a click with the message in OpenUI_SkillLevelUp.
  if (_btnSkillLevelUp) _btnSkillLevelUp->gameObject()->SetActive(_charInfo->Uid() != 0);
  if (_drpSkillOrder) {
    const auto skill = _charInfo->GetSkillData(_skillTableIndex);
    _drpSkillOrder->SetValueWithoutNotify(skill ? static_cast<int>(skill->SkillOrderType()) : 0);
  }
}

void UIEntry_CharacterManageSkillInfo::OpenUI_SkillLevelUp() {
  if (!_isSkillLvUpPossible) {
    Utils::OpenMsg("ERRMSG_SKILL_NOT_HAVE");
    return;
  }
  UIManager::OpenWindow<UIPopup_CharacterSkillLevelUP>(
      engine::AnyList{engine::Any(_charInfo), engine::Any(_defaultSkillTableIndex)});
}

// Creates the detail panel at the given path and positions its button and drop-down, then returns
// it so the caller can attach it to its own screen.
UIEntry_CharacterManageSkillInfo* BuildCharacterManageSkillInfoAt(engine::TemplateContext& t, const std::string& path) {
  auto* info = t.Widget<UIEntry_CharacterManageSkillInfo>(path);
  growth_ui::Place(info->_btnSkillLevelUp.Get(), {200.0f, -200.0f}, {140.0f, 60.0f});
  // The order choice apart from the level-up button: its label stood over the button.
  growth_ui::Place(info->_drpSkillOrder.Get(), {0.0f, 180.0f}, {200.0f, 40.0f});
  return info;
}

void RegisterSkillLevelUpTemplates() {
  RegisterWindowTemplate<UIPopup_CharacterSkillLevelUP>([](engine::TemplateContext& t, UIPopup_CharacterSkillLevelUP& p) {
    engine::GameObject* infoGo = t.Child("_info");
    // The panel is kept inactive while its lists are filled, so that Start does not run on
    // half-built rows, and gets its earlier state back at the end.
    const bool wasActive = infoGo->activeSelf();
    infoGo->SetActive(false);
    auto* info = t.Widget<UIEntry_CharacterSkillLevelUp>("_info");
    const int icons = t.Value("materials", UIEntry_CharacterSkillLevelUp::kMaterialIcons);
    auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_ItemIcon"));
    // If the icon asset cannot be loaded, no icons are made; requirements are still checked, but
    // each one is logged instead of shown.
    for (int i = 0; original && i < icons; ++i) {
      engine::GameObject* icon = engine::GameObject::Instantiate(original, t.Child("_info/_requireItemIcons")->transform());
      icon->SetName(std::to_string(i));
      info->_requireItemIcons.push_back(icon->GetComponent<UISlot_ItemIcon>());
    }
    const int rows = t.Value("stances", 2);
    const int buttons = t.Value("buttons", 4);
    for (int i = 0; i < rows; ++i) {
      const std::string row = "_info/_stanceUIs/" + std::to_string(i);
      UIEntry_CharacterSkillLevelUp::sStanceUI ui;
      ui._layout = t.Widget<engine::RectTransform>(row);
      ui._imgStance = t.Widget<Arvelin::UIImage>(row + "/_imgStance");
      ui._stanceLock = t.Widget<engine::RectTransform>(row + "/_stanceLock");
      // The five lists of a row grow together, so position j means the same skill button in all of
      // them; the click handler and the row builder depend on that.
      for (int j = 0; j < buttons; ++j) {
        const std::string at = row + "/" + std::to_string(j);
        auto* btn = t.Widget<Arvelin::UIButton>(at + "/_btnSelect");
        // Buttons step 70 to the right and rows 80 down, so row 1, button 2 lands at (-310, 170).
        // At a size of 60 this leaves gaps of 10 and 20.
        growth_ui::Place(btn, {-450.0f + 70.0f * static_cast<float>(j), 250.0f - 80.0f * static_cast<float>(i)},
                         {60.0f, 60.0f});
        ui._btnSelects.push_back(btn);
        ui._imgSkills.push_back(t.Widget<Arvelin::UIImage>(at + "/_btnSelect/_imgSkill"));
        ui._txtSkills.push_back(t.Widget<Arvelin::UITextTMP>(at + "/_btnSelect/_txtSkill"));
        ui._select.push_back(t.Widget<engine::RectTransform>(at + "/_btnSelect/_select"));
        ui._locks.push_back(t.Widget<engine::RectTransform>(at + "/_btnSelect/_lock"));
      }
      info->_stanceUIs.push_back(std::move(ui));
    }
    growth_ui::Place(info->_btnPreLv.Get(), {-300.0f, 0.0f}, {60.0f, 60.0f});
    growth_ui::Place(info->_btnNextLv.Get(), {-200.0f, 0.0f}, {60.0f, 60.0f});
    growth_ui::Place(info->_btnMaxLv.Get(), {-100.0f, 0.0f}, {60.0f, 60.0f});
    growth_ui::Place(info->_btnSkillLevelUp.Get(), {200.0f, -250.0f}, {160.0f, 60.0f});
    growth_ui::Place(info->_btnSkillLevelUpAll.Get(), {0.0f, -250.0f}, {160.0f, 60.0f});
    growth_ui::Place(info->_btnClose.Get(), {400.0f, 350.0f}, {60.0f, 60.0f});
    // Open does nothing beyond reading its arguments until this link is set.
    p._info = info;
    infoGo->SetActive(wasActive);
  });
}

}  // namespace VORN
