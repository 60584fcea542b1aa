/*
 * Shows a hero's stats or family ability bonuses as titled groups of name and value rows. Open
 * copies the given groups, sets each group's title and hands the values to its group item, whose
 * Setup turns every key into a localized name and a formatted number. Items keep their rows
 * between openings: Row() reuses them or clones another, and Setup hides those left over. This
 * relies on the template builder, which gives each item the first row that later ones are placed
 * beside.
 */
#include "ui/screens/character/growth/UIPopup_TotalAbilityDetailInfo.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/UIButton.h"
#include "messages/common/Enums_generated.h"
#include "runtime/Format.h"
#include "shell/Extensions.h"
#include "tables/TableManager.h"
#include "tables/ext/EnumText.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/growth/CharacterInfoWidgets.h"
#include "ui/screens/character/growth/GrowthWidgets.h"

namespace VORN {

VORN_REGISTER_TYPE(UISlot_SkillAbilityDetailGroupItem)
VORN_REGISTER_TYPE(UIPopup_TotalAbilityDetailInfo)

namespace {

using Stat = eCharacterStatType;
// Used by both the builder and Row(), so a group's first row and its later ones come from the same
// template.
constexpr const char* kRowTemplate = "UIEntry_StatueDetailinfoItem";

// Picks the title key for group 0, 1 or 2 and localizes it. Another number gives an empty title
// without a table lookup.
std::string Title(int32_t group, const char* atk, const char* def, const char* other) {
  const char* key = group == 0 ? atk : group == 1 ? def : group == 2 ? other : nullptr;
  return key ? TableManager::GetLocalizeString(key) : std::string();
}

// The mark may stand anywhere in the name, not just at its end. At least one more character is
// needed: "_RATE" alone has five and fails, while "ASPD_RATE" passes.
bool IsRateName(const std::string& name) { return name.size() > 5 && name.find("_RATE") != std::string::npos; }

// A key without an enum name falls back to its number, so the row still gets a text: an unnamed
// 9999 becomes "9999".
std::string AbilityName(int32_t key) {
  const char* name = EnumNameeNetAbilityType(static_cast<eNetAbilityType>(key));
  return name && *name ? std::string(name) : std::to_string(key);
}

}  // namespace

// --- Group item -----------------------------------------------------------------------

void UISlot_SkillAbilityDetailGroupItem::DeclareFields(engine::WidgetFields<UISlot_SkillAbilityDetailGroupItem>& f) {
  f.Field("_txtName", &UISlot_SkillAbilityDetailGroupItem::_txtName);
}

std::string UISlot_SkillAbilityDetailGroupItem::GetSkillAbilityGroupTitle(int32_t group) {
  return Title(group, "UI_FAMILY_ABILITY_ATTACK_TITLE", "UI_FAMILY_ABILITY_DEFENSE_TITLE", "UI_FAMILY_ABILITY_UTILITY_TITLE");
}

std::string UISlot_SkillAbilityDetailGroupItem::GetCharStatGroupTitle(int32_t group) {
  return Title(group, "UI_CHARACTER_STAT_ATK", "UI_CHARACTER_STAT_DEF", "UI_CHARACTER_STAT_ETC");
}

// Adds a percent sign for rate names but does not scale, unlike GetValueString: 12.5 becomes
// "12.5%" or "12.5". At most two decimals are shown and trailing zeros are dropped.
std::string UISlot_SkillAbilityDetailGroupItem::GetSkillAbilityValueString(int32_t key, float value) {
  // A family bonus is shown as stored.
  const std::string text = runtime::Format("{0:0.##}", {value});
  return IsRateName(AbilityName(key)) ? text + "%" : text;
}

// Prepares name and value so that GetValueString picks the right form. The changed name serves
// that choice alone and is not displayed.
std::string UISlot_SkillAbilityDetailGroupItem::GetCharStatValueString(int32_t key, float value) {
  const auto stat = static_cast<Stat>(key);
  std::string name = EnumText(stat);
  switch (stat) {
    case Stat::CC_HIT_PROB:
    case Stat::ASPD:
    case Stat::CSPD:
    case Stat::CC_RES_PROB:
    // These stats are stored as fractions but their names may lack the rate mark. The suffix
    // brings them into the percent branch, where 0.25 becomes "25%".
    case Stat::MSPD: name += "_RATE"; break;
    // This one is already in percent, so it is divided by 100 to cancel the later multiplication:
    // 35 becomes 0.35 and is shown as "35%".
    case Stat::BLK:
      name += "_RATE";
      value *= 0.01f;
      break;
    case Stat::VIS_RATE: value *= 0.01f; break;
    default: break;
  }
  return GetValueString(name, value);
}

// Treats a rate as a fraction of one, so 0.125 gives "12.5%". Other values are printed unscaled.
std::string UISlot_SkillAbilityDetailGroupItem::GetValueString(const std::string& name, float value) {
  if (IsRateName(name)) return runtime::Format("{0:0.##}", {value * 100.0f}) + "%";
  return runtime::Format("{0:0.##}", {value});
}

// Returns row k, adding one if the list has ended. A new row goes to the end of the list, so k
// must be at most the current count; Setup meets this by asking for 0, 1, 2 and so on. The result
// is null when there is no first row to stand beside or the copy fails.
UIEntry_StatueDetailinfoItem* UISlot_SkillAbilityDetailGroupItem::Row(size_t k) {
  if (k < _DetailItems.size()) return _DetailItems[k].Get();
  if (_DetailItems.empty() || !_DetailItems.front()) return nullptr;
  // Further rows come from the first row's template, beside it, and stay
  // under the group for later openings.
  auto* pattern = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset(kRowTemplate));
  engine::GameObject* copy =
      pattern ? engine::GameObject::Instantiate(pattern, _DetailItems.front()->transform()->parent()) : nullptr;
  // The load is paired with a release, made only after the copy has been created.
  if (pattern) engine::AssetCatalogue::ReleaseAsset(kRowTemplate);
  auto* row = copy ? copy->GetComponent<UIEntry_StatueDetailinfoItem>() : nullptr;
  if (row) _DetailItems.emplace_back(row);
  return row;
}

// Reads the kind, the group number and the values, in that order. Missing values count as an empty
// list, which hides every row. For a kind other than the two known ones the title is blank and no
// row is filled.
void UISlot_SkillAbilityDetailGroupItem::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  _detailType = Extensions::ParseParameter<eType>(args_, index, eType::SkillAbilityDetail);
  const int32_t group = Extensions::ParseParameter<int32_t>(args_, index, 0);
  const auto values = Extensions::ParseParameter<std::shared_ptr<Values>>(args_, index, nullptr);
  _list = values ? *values : Values{};
  const bool ability = _detailType == eType::SkillAbilityDetail;
  const bool stats = _detailType == eType::CharacterDetail;
  if (ability) _skillAbilityGroupType = group;
  if (stats) _charStatGroupType = group;
  if (_txtName) _txtName->SetText(ability ? GetSkillAbilityGroupTitle(group) : stats ? GetCharStatGroupTitle(group) : std::string());
  size_t k = 0;
  if (ability || stats) {
    for (const auto& [key, value] : _list) {
      // The counter moves on for each value, also for those hidden below, so a row's position
      // matches its value's place in the list.
      UIEntry_StatueDetailinfoItem* row = Row(k++);
      if (!row) break;
      // A reused row may have been hidden by an earlier Setup, so it is switched on before it is
      // filled.
      row->gameObject()->SetActive(true);
      // The enum name is first set into a format to form a string key, and that key is then
      // localized for display.
      const std::string name =
          ability ? runtime::Format(ABILITY_DETAIL_FORMAT, {AbilityName(key)})
                  : runtime::Format(CHAR_STAT_FORMAT, {EnumText(static_cast<Stat>(key))});
      row->Setup(engine::AnyList{engine::Any(TableManager::GetLocalizeString(name)),
                                 engine::Any(ability ? GetSkillAbilityValueString(key, value) : GetCharStatValueString(key, value))});
      // The potion amounts keep their place in the order but are not shown.
      if (stats && (key == static_cast<int32_t>(Stat::SP_HEAL_POTION_RATE) ||
                    key == static_cast<int32_t>(Stat::SP_POTION_QUANTITY) ||
                    key == static_cast<int32_t>(Stat::MIX_POTION_QUANTITY)))
        row->gameObject()->SetActive(false);
    }
  }
  // Rows from a longer earlier list are hidden, not destroyed: after five values, a list of three
  // leaves rows 3 and 4 off, ready for reuse.
  for (; k < _DetailItems.size(); ++k)
    if (_DetailItems[k]) _DetailItems[k]->gameObject()->SetActive(false);
}

// --- Popup -------------------------------------------------------------------------------

void UIPopup_TotalAbilityDetailInfo::DeclareFields(engine::WidgetFields<UIPopup_TotalAbilityDetailInfo>& f) {
  f.Field("_btnClose", &UIPopup_TotalAbilityDetailInfo::_btnClose);
}

engine::Routine UIPopup_TotalAbilityDetailInfo::Start() {
  engine::Ref<UIPopup_TotalAbilityDetailInfo> self(this);
  if (_btnClose)
    _btnClose->onClick().AddListener([self] {
      if (self) UIManager::CloseWindow<UIPopup_TotalAbilityDetailInfo>(false);
    });
  co_return;
}

// Both arguments are optional: the kind defaults to family abilities, and without groups every
// item is hidden. Titles are set for each group index, even one without values.
VORN_OPEN_SHAPE(UIPopup_TotalAbilityDetailInfo, Opt<eType>, Opt<std::shared_ptr<Groups>>)
void UIPopup_TotalAbilityDetailInfo::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int index = 0;
  _type = Extensions::ParseParameter<eType>(args_, index, eType::SkillAbilityDetail);
  const auto groups = Extensions::ParseParameter<std::shared_ptr<Groups>>(args_, index, nullptr);
  _list = groups ? *groups : Groups{};
  for (int32_t i = 0; i < kGroups; ++i) {
    if (static_cast<size_t>(i) < _txtTitles.size() && _txtTitles[static_cast<size_t>(i)])
      _txtTitles[static_cast<size_t>(i)]->SetText(_type == eType::CharacterDetail
                                                      ? UISlot_SkillAbilityDetailGroupItem::GetCharStatGroupTitle(i)
                                                      : UISlot_SkillAbilityDetailGroupItem::GetSkillAbilityGroupTitle(i));
    if (static_cast<size_t>(i) >= _DetailGroupItems.size() || !_DetailGroupItems[static_cast<size_t>(i)]) continue;
    // Titles and items are checked separately, so a missing title does not stop its group's rows
    // from being filled.
    auto* item = _DetailGroupItems[static_cast<size_t>(i)].Get();
    // A group without values is hidden, not left with a former opening's rows.
    const auto* values = _list.Find(i);
    item->gameObject()->SetActive(values != nullptr);
    if (!values) continue;
    // Setup expects its values behind a shared pointer, so the group is copied into a new one; the
    // item then keeps its own copy in _list.
    item->Setup(engine::AnyList{engine::Any(_type), engine::Any(i),
                                engine::Any(std::make_shared<UISlot_SkillAbilityDetailGroupItem::Values>(*values))});
  }
}

// Registers the row and the window builder. For each group the builder adds a title and an item,
// in the same order, so that one index in Open addresses both.
void RegisterTotalAbilityDetailTemplates() {
  engine::Templates::RegisterDefault<UIEntry_StatueDetailinfoItem>();
  RegisterWindowTemplate<UIPopup_TotalAbilityDetailInfo>([](engine::TemplateContext& t, UIPopup_TotalAbilityDetailInfo& p) {
    growth_ui::Place(p._btnClose.Get(), {400.0f, 300.0f}, {60.0f, 60.0f});
    for (int32_t i = 0; i < UIPopup_TotalAbilityDetailInfo::kGroups; ++i) {
      const std::string at = "_groups/" + std::to_string(i);
      p._txtTitles.push_back(t.Widget<Arvelin::UITextTMP>(at + "/_txtTitle"));
      auto* item = t.Widget<UISlot_SkillAbilityDetailGroupItem>(at + "/_item");
      auto* pattern = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset(kRowTemplate));
      engine::GameObject* first =
          pattern ? engine::GameObject::Instantiate(pattern, t.Child(at + "/_item/_rows")->transform()) : nullptr;
      if (pattern) engine::AssetCatalogue::ReleaseAsset(kRowTemplate);
      auto* row = first ? first->GetComponent<UIEntry_StatueDetailinfoItem>() : nullptr;
      // Row() cannot add anything to a group that has no first row, so a missing template stops
      // the build here and does not yield a window with empty groups.
      if (!row) throw std::logic_error("UIPopup_TotalAbilityDetailInfo: no row template");
      // The first row starts hidden and appears once Setup gives it a value.
      first->SetActive(false);
      item->_DetailItems.emplace_back(row);
      p._DetailGroupItems.push_back(item);
    }
  });
}

}  // namespace VORN
