/*
 * Fills the level-up result page from a hero index and two levels, and builds its stat lines from
 * the template. Setup finds the level table row for the tier of the new level, writes levels,
 * battle power and main stats, then starts the animation; without that row it hides the page.
 * BuildCharacterLevelUpRewardAt has to fill the stat lines beforehand, since Setup only walks the
 * ones already there. Confirming hides the page and closes the level-up popup.
 */
#include "ui/screens/character/growth/UIEntry_CharacterLevelUpReward.h"

#include <string>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "runtime/Format.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UIWindowKinds.h"

namespace VORN {

namespace growth_reward_types {
VORN_REGISTER_TYPE(UIEntry_CharacterLevelUpReward)
}  // namespace growth_reward_types

namespace {

// Base and per-level increase of a main stat; none for the other types.
std::optional<std::pair<int32_t, int32_t>> StatColumns(const tbl::cCharacterLevelTable_Record& r, eNetAbilityType type) {
  switch (type) {
    case eNetAbilityType::MHP_IN: return std::pair{r.MHP, r.LEVELUP_MHP};
    case eNetAbilityType::MSP_IN: return std::pair{r.MSP, r.LEVELUP_MSP};
    case eNetAbilityType::ATK_IN: return std::pair{r.ATK, r.LEVELUP_ATK};
    case eNetAbilityType::DEF_IN: return std::pair{r.DEF, r.LEVELUP_DEF};
    default: return std::nullopt;
  }
}

// The base column is the value at level 1: base 100 with 12 per level gives 100 + 12 * 4 = 148 at
// level 5. Widening to 64 bits before multiplying keeps large columns from overflowing.
int64_t StatAt(std::pair<int32_t, int32_t> columns, int32_t level) {
  return int64_t{columns.first} + int64_t{columns.second} * (int64_t{level} - 1);
}

}  // namespace

void UIEntry_CharacterLevelUpReward::DeclareFields(engine::WidgetFields<UIEntry_CharacterLevelUpReward>& f) {
  using E = UIEntry_CharacterLevelUpReward;
  f.Field("_content", &E::_content);
  f.Field("_animation", &E::_animation);
  f.Field("_content/_txtPreLevel", &E::_txtPreLevel);
  f.Field("_content/_txtCurLevel", &E::_txtCurLevel);
  f.Field("_content/_txtPreBattlePoint", &E::_txtPreBattlePoint);
  f.Field("_content/_txtCurBattlePoint", &E::_txtCurBattlePoint);
  f.Field("_btnConfirm", &E::_btnConfirm);
}

engine::Routine UIEntry_CharacterLevelUpReward::Start() {
  engine::Ref<UIEntry_CharacterLevelUpReward> self(this);
  // The listener holds an engine reference and tests it, as the tap may come after the page is
  // gone.
  if (_btnConfirm)
    _btnConfirm->onClick().AddListener([self] {
      if (!self) return;
      self->gameObject()->SetActive(false);
      UIManager::CloseWindow(false, UIManager::ResolveWindowType("UIPopup_CharacterLevelUP", Arvelin::UIPopup::StaticType()),
                             engine::AnyList{});
    });
  co_return;
}

void UIEntry_CharacterLevelUpReward::Setup(const engine::AnyArgs& args_) {
  gameObject()->SetActive(true);
  // Stopped before the texts change and started again at the very end, so a page that hides itself
  // for lack of a row does not play.
  if (_animation) _animation->Stop();
  int index = 0;
  // The three reads share one index, so their order has to match the argument order: hero, old
  // level, new level.
  _characterIndex = Extensions::ParseParameter<int64_t>(args_, index, 0);
  _preLevel = Extensions::ParseParameter<int32_t>(args_, index, 0);
  _curLevel = Extensions::ParseParameter<int32_t>(args_, index, 0);
  // Cleared first because the page can be set up again: a failed lookup must not leave the
  // previous hero's row in use.
  _characterLevelTableRecord = nullptr;
  std::shared_ptr<tbl::cCharacterBasicTable_Record> hero;
  std::shared_ptr<tbl::cCharacterExpTable_Record> exp;
  const auto* heroes = TableManager::characterBasicTable();
  const auto* exps = TableManager::characterExpTable();
  const auto* levels = TableManager::characterLevelTable();
  // Rows the page assumes are looked for; without them it hides.
  if (_characterIndex != 0 && heroes && heroes->TryGetRecord(tbl::cCharacterBasicTable_Key(_characterIndex), hero) &&
      exps && exps->TryGetRecord(tbl::cCharacterExpTable_Key(_curLevel), exp) && exp && levels)
    levels->TryGetRecord(tbl::cCharacterLevelTable_Key(_characterIndex, exp->TIER_TYPE), _characterLevelTableRecord);
  if (!_characterLevelTableRecord) {
    gameObject()->SetActive(false);
    return;
  }
  if (_txtPreLevel) _txtPreLevel->SetText(std::to_string(_preLevel));
  if (_txtCurLevel) _txtCurLevel->SetText(std::to_string(_curLevel));
  float before = TableManager::Character::CalculCharacterBattlePower(_characterIndex, _preLevel);
  float after = TableManager::Character::CalculCharacterBattlePower(_characterIndex, _curLevel);
  std::shared_ptr<cCharacterData> owned;
  if (DataManager* dm = DataManager::inst(); dm && dm->TryGetCharacterData(_characterIndex, owned) && owned) {
    // Skill power is added to both sides, so it changes the two totals but not their difference:
    // 1000 and 1200 with 50 from skills become 1050 and 1250. A hero without owned data is shown
    // without this part.
    const auto skills = static_cast<float>(owned->GetSkillBattlePower());
    before += skills;
    after += skills;
  }
  if (_txtPreBattlePoint) _txtPreBattlePoint->SetText(runtime::Format("{0:N1}", {before}));
  if (_txtCurBattlePoint) _txtCurBattlePoint->SetText(runtime::Format("{0:N1}", {after}));
  for (const auto& line : _status) {
    const auto columns = StatColumns(*_characterLevelTableRecord, line._valueType);
    if (!columns) continue;
    // Old and new value use the same row, the one for the new level's tier, so the difference
    // comes from the per-level column alone.
    const int64_t was = StatAt(*columns, _preLevel), now = StatAt(*columns, _curLevel);
    if (line._txtPreValue) line._txtPreValue->SetText(runtime::Format("{0:N0}", {was}));
    const std::string text = runtime::Format("{0:N0}", {now});
    // Only a real increase is coloured: 148 to 160 turns green, while an unchanged value stays
    // plain.
    if (line._txtCurValue) line._txtCurValue->SetText(now > was ? "<color=#56FF32>" + text + "</color>" : text);
  }
  if (_animation) _animation->Play();
}

void BuildCharacterLevelUpRewardAt(engine::TemplateContext& t, const std::string& path) {
  auto* page = t.Widget<UIEntry_CharacterLevelUpReward>(path);
  const eNetAbilityType types[] = {eNetAbilityType::MHP_IN, eNetAbilityType::MSP_IN, eNetAbilityType::ATK_IN,
                                   eNetAbilityType::DEF_IN};
  for (size_t i = 0; i < std::size(types); ++i) {
    const std::string line = path + "/_content/_status/" + std::to_string(i);
    UIEntry_CharacterLevelUpReward::sStatusUI ui;
    ui._valueType = static_cast<eNetAbilityType>(t.Value("_status/" + std::to_string(i), static_cast<int32_t>(types[i])));
    ui._txtPreValue = t.Widget<Arvelin::UITextTMP>(line + "/_txtPreValue");
    ui._txtCurValue = t.Widget<Arvelin::UITextTMP>(line + "/_txtCurValue");
    // Lines are appended, so a second call on the same page would add the four again.
    page->_status.push_back(std::move(ui));
  }
}

}  // namespace VORN
