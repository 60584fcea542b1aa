/*
 * Shows a hero's values, stances and skills in two views fed from the game tables.
 * UIEntry_CostumeAbilityInfo is handed ready level and hero records, and its skill buttons open a
 * tooltip; UIEntry_CostumeInfoPopup is handed a hero index, looks up the rest itself and lets tabs
 * choose the stance in detail. Sprites arrive through callbacks, so both views stamp their
 * requests with a generation number and drop an answer whose stamp is out of date. The templates
 * at the end build the button, icon and tab lists on which the setup methods work.
 */
#include "ui/screens/character/costume/UIEntry_CostumeAbilityInfo.h"

#include <string>
#include <utility>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/ui/Templates.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "state/cSkillData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tables/gen/cCharacterResourceTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "ui/framework/SkillStanceTexts.h"
#include "ui/framework/UIEntry_SkillInfoBase.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/screens/character/growth/GrowthWidgets.h"
#include "ui/screens/character/growth/UIEntry_CharacterSkillInfo.h"

namespace VORN {

namespace costume_info_types {
VORN_REGISTER_TYPE(UIEntry_CostumeAbilityInfo)
VORN_REGISTER_TYPE(UIEntry_CostumeInfoPopup)
}  // namespace costume_info_types

namespace costume_info {

// The order matters: the first index belongs to slot 0 and the second to slot 1 in both views. An
// index of 0 stands for a stance the hero doesn't have.
std::pair<int64_t, int64_t> StancesOf(const tbl::cCharacterBasicTable_Record& hero) {
  return {hero.STANCE_INDEX01, hero.STANCE_INDEX02};
}

// Turns an asset key into the name the loader wants. A key without a row gives an empty name, not
// an error.
std::string AssetNameOf(const Arvelin::RecordText& key) {
  const auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(key.str()));
  return asset ? asset->ASSET_NAME.str() : std::string();
}

}  // namespace costume_info

using costume_info::AssetNameOf;
using costume_info::StancesOf;

// --- Ability view ----------------------------------------------------------------------------

void UIEntry_CostumeAbilityInfo::DeclareFields(engine::WidgetFields<UIEntry_CostumeAbilityInfo>& f) {
  using E = UIEntry_CostumeAbilityInfo;
  // The skill buttons and stance icons are missing from this list because the template's builder
  // fills _skillA, _skillB and _skillStanceArr directly.
  f.Field("_atkStr", &E::_atkStr);
  f.Field("_charAtk", &E::_charAtk);
  f.Field("_charDef", &E::_charDef);
  f.Field("_charMaxHP", &E::_charMaxHP);
  f.Field("_charMaxSP", &E::_charMaxSP);
}

void UIEntry_CostumeAbilityInfo::DeclareParts(engine::TemplateParts<UIEntry_CostumeAbilityInfo>& p) {
  // The name is the one the template gives its copy of the tooltip, so the two have to change
  // together.
  p.Part("_skillToolTip", &UIEntry_CostumeAbilityInfo::_skillToolTip);
}

void UIEntry_CostumeAbilityInfo::Awake() {
  Arvelin::UIEntry::Awake();
  BuildSkillInfo();
}

void UIEntry_CostumeAbilityInfo::OnDestroy() {
  // Lets go of the button references before the base class tears the entry down.
  for (auto& slot : _charSkillInfo) slot.skillButtons.clear();
  Arvelin::UIEntry::OnDestroy();
}

// Groups the loose template lists by stance: slot 0 gets _skillA, slot 1 gets _skillB. The button
// lists are copied, so a later change to _skillA or _skillB isn't seen until this runs again.
void UIEntry_CostumeAbilityInfo::BuildSkillInfo() {
  for (size_t i = 0; i < _charSkillInfo.size(); ++i) {
    _charSkillInfo[i] = {};
    _charSkillInfo[i].stanceIcon = _skillStanceArr[i];
    _charSkillInfo[i].skillButtons = i == 0 ? _skillA : _skillB;
  }
}

void UIEntry_CostumeAbilityInfo::Setup(const engine::AnyArgs& args_) {
  // Setup may be called before Awake has run, or after an Awake that found the lists still empty,
  // so the slots are built here if needed.
  if (_charSkillInfo[0].skillButtons.empty() || !_charSkillInfo[0].stanceIcon) BuildSkillInfo();
  std::shared_ptr<tbl::cCharacterLevelTable_Record> level;
  std::shared_ptr<tbl::cCharacterBasicTable_Record> hero;
  // A missing argument leaves its record null. The helper concerned then logs an error and
  // returns, and its part of the view keeps what it showed before.
  if (args_ && !args_->empty()) (*args_)[0].TryGet(level);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(hero);
  SetupCharAbility(level);
  SetupCharSkillData(hero);
}

void UIEntry_CostumeAbilityInfo::SetupCharAbility(const std::shared_ptr<tbl::cCharacterLevelTable_Record>& level) {
  if (!level) {
    MyDebug::LogError("UIEntry_CostumeAbilityInfo : no level record");
    return;
  }
  SetTextOf(_charAtk, std::to_string(level->ATK));
  SetTextOf(_charDef, std::to_string(level->DEF));
  SetTextOf(_charMaxHP, std::to_string(level->MHP));
  SetTextOf(_charMaxSP, std::to_string(level->MSP));
}

void UIEntry_CostumeAbilityInfo::SetupCharSkillData(const std::shared_ptr<tbl::cCharacterBasicTable_Record>& hero) {
  if (!hero) {
    MyDebug::LogError("UIEntry_CostumeAbilityInfo : no hero record");
    return;
  }
  // The length of _skillA bounds both slots; the loop below also checks the slot's own list, so a
  // shorter _skillB isn't overrun.
  const size_t buttons = _skillA.size();
  const auto [first, second] = StancesOf(*hero);
  const int64_t stances[kStanceSlots] = {first, second};
  engine::Ref<UIEntry_CostumeAbilityInfo> self(this);
  for (int i = 0; i < kStanceSlots; ++i) {
    cCharSkillInfo& slot = _charSkillInfo[static_cast<size_t>(i)];
    // A hero with stances 12 and 0 shows the first slot and has the second hidden, icon holder and
    // buttons together.
    if (stances[i] == 0) {
      DisableStanceInfo(i, slot.skillButtons);
      continue;
    }
    slot.stanceIndex = stances[i];
    slot.skillIndexs = TableManager::Stance::GetStanceSkillIndexs(stances[i]);
    // Counted per slot, so a new request outdates only its own slot's older one. If one hero's
    // icon was requested as 4 and the next hero's as 5, the late sprite of 4 finds 5 and is
    // dropped.
    const uint64_t generation = ++_iconGeneration[static_cast<size_t>(i)];
    engine::Ref<Arvelin::UIImage> icon = slot.stanceIcon;
    UIManagerSprites::LoadStanceIcon(stances[i], [self, icon, i, generation](engine::Sprite* sprite) {
      if (!self || !icon || self->_iconGeneration[static_cast<size_t>(i)] != generation) return;
      // DisableStanceInfo may have hidden the holder for an earlier hero. It is shown again only
      // when the new sprite is here, so the earlier picture doesn't appear in between.
      if (!icon->gameObject()->activeSelf() || !icon->gameObject()->activeInHierarchy())
        if (engine::Transform* parent = icon->transform()->parent()) parent->gameObject()->SetActive(true);
      icon->SetSprite(sprite);
    });
    for (size_t j = 0; j < buttons && j < slot.skillButtons.size(); ++j) {
      UISlot_SkillButton* button = slot.skillButtons[j].Get();
      if (!button) continue;
      // A stance with fewer skills than buttons reads as 0 for the rest: with 3 skills, button 3
      // gets 0 and is hidden. The buttons are reused between heroes, so they also have to be
      // switched back on below.
      const int64_t skill = j < slot.skillIndexs.size() ? slot.skillIndexs[j] : 0;
      if (skill < 1) {
        button->gameObject()->SetActive(false);
        continue;
      }
      button->gameObject()->SetActive(true);
      UISlot_SkillButton::cSkillButtonSlotSetupArgs args;
      // Skills are presented at level 1, since this view is given no level for them.
      args.skillData = std::make_shared<cSkillData>(skill, int16_t{1});
      args.onClickSkill = [self](std::shared_ptr<cSkillData> tapped) {
        if (!self || !tapped || !self->_skillToolTip) return;
        // The template leaves the tooltip inactive, so it is shown first and then filled with the
        // tapped skill's index and level.
        self->_skillToolTip->Show();
        self->_skillToolTip->Setup(engine::AnyList{engine::Any(tapped->TableIndex()), engine::Any(tapped->Level())});
      };
      button->Setup(engine::AnyList{engine::Any(std::move(args))});
    }
  }
}

void UIEntry_CostumeAbilityInfo::DisableStanceInfo(int32_t stanceOrder,
                                                   const std::vector<engine::Ref<UISlot_SkillButton>>& skillBtn) {
  if (stanceOrder >= 0 && stanceOrder < kStanceSlots) {
    // Outdates a sprite request still under way. Without this step its callback would pass the
    // generation test and switch the hidden holder on again.
    ++_iconGeneration[static_cast<size_t>(stanceOrder)];
    if (Arvelin::UIImage* icon = _skillStanceArr[static_cast<size_t>(stanceOrder)].Get()) {
      engine::Transform* parent = icon->transform()->parent();
      (parent ? parent->gameObject() : icon->gameObject())->SetActive(false);
    }
  }
  // Runs even when the order is out of range, as the buttons come from the caller and not from an
  // array indexed by it.
  for (const auto& button : skillBtn)
    if (button) button->gameObject()->SetActive(false);
}

void UIEntry_CostumeAbilityInfo::Hide() {
  Arvelin::UIEntry::Hide();
  for (auto& slot : _charSkillInfo) {
    slot.stanceIndex = 0;
    // Zeroes the entries but keeps the list's length; 0 reads as no skill, and the next setup
    // replaces the list for each stance the hero has.
    std::fill(slot.skillIndexs.begin(), slot.skillIndexs.end(), 0);
  }
}

// --- Information card ------------------------------------------------------------------------

void UIEntry_CostumeInfoPopup::DeclareFields(engine::WidgetFields<UIEntry_CostumeInfoPopup>& f) {
  using E = UIEntry_CostumeInfoPopup;
  f.Field("_closeBtn", &E::_closeBtn);
  f.Field("_illust", &E::_illust);
  f.Field("_illustName", &E::_illustName);
  f.Field("_illustJob", &E::_illustJob);
  f.Field("_description", &E::_description);
  f.Field("_atkValue", &E::_atkValue);
  f.Field("_defValue", &E::_defValue);
  f.Field("_maxHPValue", &E::_maxHPValue);
  f.Field("_maxSPValue", &E::_maxSPValue);
  f.Field("_stanceInfo", &E::_stanceInfo);
}

void UIEntry_CostumeInfoPopup::Awake() {
  Arvelin::UIEntry::Awake();
  _stanceIconArr.clear();
  _stanceNameArr.clear();
  engine::Ref<UIEntry_CostumeInfoPopup> self(this);
  for (size_t i = 0; i < _stanceArr.size(); ++i) {
    Arvelin::UIToggle* toggle = _stanceArr[i].Get();
    engine::Transform* icon = toggle ? toggle->transform()->Find("Icon") : nullptr;
    engine::Transform* name = toggle ? toggle->transform()->Find("Name") : nullptr;
    // An entry is added for each toggle, null if the toggle or its child is missing, so that one
    // index means the same stance in the toggle, icon and name lists. That is why the test for a
    // null toggle comes after these two lines.
    _stanceIconArr.emplace_back(icon ? icon->gameObject()->GetComponent<Arvelin::UIImage>() : nullptr);
    _stanceNameArr.emplace_back(name ? name->gameObject()->GetComponent<Arvelin::UITextTMP>() : nullptr);
    if (!toggle) continue;
    // The type picks the overload: SetupStanceInfo with an int32_t shows one tab's details, with
    // an int64_t it sets up the tabs for a hero. Passing the size_t index itself would be
    // ambiguous.
    const auto slot = static_cast<int32_t>(i);
    toggle->onValueChanged().AddListener([self, slot](bool on) {
      // Reacts to the toggle that goes on, not to the one going off. Until Setup has stored a hero
      // index, _charIdx isn't above 0 and a toggle change does nothing.
      if (self && on && self->_charIdx > 0) self->SetupStanceInfo(slot);
    });
  }
  if (_closeBtn)
    _closeBtn->onClick().AddListener([self] {
      if (self) self->Hide();
    });
}

void UIEntry_CostumeInfoPopup::Setup(const engine::AnyArgs& args_) {
  int64_t charIdx = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(charIdx);
  // Stored before the first tab is switched on below, because the toggle's listener reads it to
  // find the hero.
  _charIdx = charIdx;
  // Raised before the loads start, as each of them captures the new number. Sprites still on their
  // way for the previous hero then no longer match.
  ++_generation;
  SetupIllustInfo(charIdx);
  SetupCharInfo(charIdx);
  // The int64_t overload: it sets up the tabs themselves, while the details come from the toggle
  // below.
  SetupStanceInfo(charIdx);
  if (!_stanceArr.empty() && _stanceArr[0]) {
    // Off first, so that a card set up again on its first stance still
    // notifies and shows this hero's details.
    if (_stanceTabs) _stanceTabs->Choose(std::nullopt);
    // Switching the tab on is what fills the details: its listener calls SetupStanceInfo with slot
    // 0. The listener is added in Awake, so that has to have run.
    _stanceArr[0]->SetIsOn(true);
  }
}

void UIEntry_CostumeInfoPopup::SetupIllustInfo(int64_t charIdx) {
  const auto hero = detail::Row(TableManager::characterBasicTable(), charIdx);
  // An unknown hero empties the name, so the last hero's name doesn't stay on the card.
  SetTextOf(_illustName, hero ? TableManager::GetLocalizeString(hero->CHARACTER_NAME_STRKEY.view()) : std::string());
  const auto resource = detail::Row(TableManager::characterResourceTable(), tbl::cCharacterResourceTable_Key(charIdx));
  if (!resource) {
    MyDebug::LogErrorFormat("UIEntry_CostumeInfoPopup : no resource record for {0}", {charIdx});
    return;
  }
  engine::Ref<UIEntry_CostumeInfoPopup> self(this);
  const uint64_t generation = _generation;
  // Makes the callback for either picture. It takes a pointer to the member rather than the image,
  // so the field is read when the sprite arrives, after the popup has been found alive and still
  // on the same hero.
  auto into = [self, generation](engine::Ref<Arvelin::UIImage> UIEntry_CostumeInfoPopup::*image) {
    return [self, generation, image](engine::Sprite* sprite) {
      if (self && self->_generation == generation && (self.Get()->*image)) (self.Get()->*image)->SetSprite(sprite);
    };
  };
  StartRoutine(Arvelin::BaseAssetManager::LoadSingleSpriteAsync(AssetNameOf(resource->IMAGE_ASSETKEY),
                                                                into(&UIEntry_CostumeInfoPopup::_illust)));
  StartRoutine(Arvelin::BaseAssetManager::LoadSingleSpriteAsync(AssetNameOf(resource->JOB_ICON_ASSETKEY),
                                                                into(&UIEntry_CostumeInfoPopup::_illustJob)));
}

void UIEntry_CostumeInfoPopup::SetupCharInfo(int64_t charIdx) {
  const auto hero = detail::Row(TableManager::characterBasicTable(), charIdx);
  if (!hero) {
    MyDebug::LogErrorFormat("UIEntry_CostumeInfoPopup : no hero record for {0}", {charIdx});
    return;
  }
  // Written before the level is looked up, so a hero without a level record still gets the
  // description while the four values stay as they were.
  SetTextOf(_description, TableManager::GetLocalizeString(hero->CHARACTER_DESC_STRKEY.view()));
  // The card shows the values of the NOVICE tier, whatever tier a player's own hero may have.
  const auto level = detail::Row(TableManager::characterLevelTable(), hero->CHARACTER_INDEX, eNetCharTierType::NOVICE);
  if (!level) {
    MyDebug::LogErrorFormat("UIEntry_CostumeInfoPopup : no novice level record for {0}", {hero->CHARACTER_INDEX});
    return;
  }
  SetTextOf(_atkValue, std::to_string(level->ATK));
  SetTextOf(_defValue, std::to_string(level->DEF));
  SetTextOf(_maxHPValue, std::to_string(level->MHP));
  SetTextOf(_maxSPValue, std::to_string(level->MSP));
}

// Sets up the tabs for a hero: one toggle per stance, hidden where the index is below 1, so a hero
// with a single stance shows a single tab.
void UIEntry_CostumeInfoPopup::SetupStanceInfo(int64_t charIdx) {
  const auto hero = detail::Row(TableManager::characterBasicTable(), charIdx);
  if (!hero) return;
  const auto [first, second] = StancesOf(*hero);
  const int64_t stances[kStanceSlots] = {first, second};
  engine::Ref<UIEntry_CostumeInfoPopup> self(this);
  const uint64_t generation = _generation;
  for (size_t i = 0; i < _stanceArr.size() && i < static_cast<size_t>(kStanceSlots); ++i) {
    Arvelin::UIToggle* toggle = _stanceArr[i].Get();
    if (!toggle) continue;
    if (stances[i] < 1) {
      toggle->gameObject()->SetActive(false);
      continue;
    }
    toggle->gameObject()->SetActive(true);
    const int64_t stance = stances[i];
    // Icon and name are both set when the sprite arrives, so a tab never pairs the new name with
    // the previous icon. The index is checked again because the callback runs later, against the
    // lists as they are then.
    UIManagerSprites::LoadStanceIcon(stance, [self, generation, i, stance](engine::Sprite* sprite) {
      if (!self || self->_generation != generation) return;
      if (i < self->_stanceIconArr.size() && self->_stanceIconArr[i]) self->_stanceIconArr[i]->SetSprite(sprite);
      const auto row = detail::Row(TableManager::stanceBasicTable(), stance);
      if (row && i < self->_stanceNameArr.size() && self->_stanceNameArr[i])
        self->_stanceNameArr[i]->SetText(TableManager::GetLocalizeString(row->STANCE_NAME_STRKEY.view()));
    });
  }
}

// Shows one stance's details for the hero in _charIdx: the effects of its passive skill as text,
// and the icons of its skills. Tab 0 means the first stance, any other number the second.
void UIEntry_CostumeInfoPopup::SetupStanceInfo(int32_t stanceNum) {
  const auto hero = detail::Row(TableManager::characterBasicTable(), _charIdx);
  if (!hero) return;
  const int64_t stance = stanceNum == 0 ? hero->STANCE_INDEX01 : hero->STANCE_INDEX02;
  std::string lines;
  const auto row = detail::Row(TableManager::stanceBasicTable(), stance);
  // Looked up at level 1. A stance without a row, or a row whose passive has no level record,
  // gives null and so no effect lines.
  const auto passive = row ? detail::Row(TableManager::skillLevelTable(), row->PASSIVE_SKILL_INDEX, int64_t{1}) : nullptr;
  if (passive) {
    // Up to five effects, one line each in column order. An index without a record is skipped: if
    // only the first and third exist, the text has two lines and no gap.
    for (int64_t valueIndex : {passive->SKILL_ABILITYVALUE_INDEX_01, passive->SKILL_ABILITYVALUE_INDEX_02,
                               passive->SKILL_ABILITYVALUE_INDEX_03, passive->SKILL_ABILITYVALUE_INDEX_04,
                               passive->SKILL_ABILITYVALUE_INDEX_05}) {
      const auto value = detail::Row(TableManager::skillAbilityValueTable(), valueIndex);
      if (!value) continue;
      const auto ability = detail::Row(TableManager::skillAbilityTable(), value->SKILL_ABILITY_INDEX);
      const std::string key = ability ? ability->HUD_NAME_STRKEY.str() : std::string();
      // The amount is put into the localized text as a float, so a table value of 5 is passed as
      // 5.0f.
      lines += TableManager::GetLocalizeString(key, {static_cast<float>(value->ABILITY_TYPE_VALUE_01)}) + "\n";
    }
  }
  // Set even when there are no lines, which clears the text of the stance shown before.
  SetTextOf(_stanceInfo, lines);
  const auto skills = TableManager::Stance::GetStanceSkillIndexs(stance);
  for (size_t j = 0; j < _skillIconArr.size(); ++j) {
    Arvelin::UIImage* icon = _skillIconArr[j].Get();
    if (!icon) continue;
    const int64_t skill = j < skills.size() ? skills[j] : 0;
    // An icon beyond the stance's skills is hidden, and one hidden for an earlier stance comes
    // back if this one has a skill for it.
    icon->gameObject()->SetActive(skill >= 1);
    if (skill < 1) continue;
    engine::Ref<Arvelin::UIImage> target(icon);
    const uint64_t generation = _generation;
    engine::Ref<UIEntry_CostumeInfoPopup> self(this);
    UIManagerSprites::LoadSkillIcon(skill, [self, target, generation](engine::Sprite* sprite) {
      if (self && target && self->_generation == generation) target->SetSprite(sprite);
    });
  }
}

// --- Templates -------------------------------------------------------------------------------

void RegisterCostumeInfoTemplates() {
  engine::Templates::RegisterDefault<UIEntry_CostumeAbilityInfo>({}, [](engine::TemplateContext& t, UIEntry_CostumeAbilityInfo& e) {
    // The button is loaded once and copied for each place. If the asset is missing, the loop below
    // makes no copies and both lists stay empty.
    auto* button = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_SkillButton"));
    for (int column = 0; column < UIEntry_CostumeAbilityInfo::kStanceSlots; ++column) {
      auto& slots = column == 0 ? e._skillA : e._skillB;
      engine::GameObject* parent = t.Child(column == 0 ? "_skillA" : "_skillB");
      for (int j = 0; button && j < UIEntry_CostumeAbilityInfo::kSkillButtons; ++j) {
        engine::GameObject* copy = engine::GameObject::Instantiate(button, parent->transform());
        copy->SetName(std::to_string(j));
        // Buttons stand 100 apart from -150, so j = 0, 1, 2 lie at -150, -50 and 50. The first
        // stance's row is at height 100, the second's at -50.
        growth_ui::Place(copy->GetComponent<Arvelin::UIButton>(),
                         {-150.0f + 100.0f * static_cast<float>(j), column == 0 ? 100.0f : -50.0f}, {90.0f, 90.0f});
        slots.emplace_back(copy->GetComponent<UISlot_SkillButton>());
      }
    }
    // Each stance icon under a holder of its own, which a missing stance hides.
    for (int i = 0; i < UIEntry_CostumeAbilityInfo::kStanceSlots; ++i)
      e._skillStanceArr[static_cast<size_t>(i)] =
          t.Child("_skillStanceArr/" + std::to_string(i) + "/Icon")->AddComponent<Arvelin::UIImage>();
    // The tooltip hangs under the entry's root and starts hidden until a skill is tapped. Without
    // the asset _skillToolTip stays null and the tap handler returns early.
    auto* tooltip = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_SkillInfoBase"));
    engine::GameObject* copy = tooltip ? engine::GameObject::Instantiate(tooltip, t.root().transform()) : nullptr;
    if (copy) {
      copy->SetName("_skillToolTip");
      copy->SetActive(false);
      e._skillToolTip = copy->GetComponent<UIEntry_SkillInfoBase>();
    }
  });
  engine::Templates::RegisterDefault<UIEntry_CostumeInfoPopup>({}, [](engine::TemplateContext& t, UIEntry_CostumeInfoPopup& e) {
    for (int i = 0; i < UIEntry_CostumeInfoPopup::kStanceSlots; ++i) {
      engine::GameObject* go = t.Child("_stanceArr/" + std::to_string(i));
      auto* toggle = go->AddComponent<Arvelin::UIToggle>();
      // Tabs stand 160 apart and are 140 wide, which leaves a gap of 20: tab 0 is at -300 and tab
      // 1 at -140.
      growth_ui::Place(toggle, {-300.0f + 160.0f * static_cast<float>(i), 100.0f}, {140.0f, 60.0f});
      // Awake finds these children by the names "Icon" and "Name"; under other names the tab would
      // stay without picture and title.
      t.Child("_stanceArr/" + std::to_string(i) + "/Icon")->AddComponent<Arvelin::UIImage>();
      t.Child("_stanceArr/" + std::to_string(i) + "/Name")->AddComponent<Arvelin::UITextTMP>();
      e._stanceArr.emplace_back(toggle);
    }
    // One stance's details show at a time.
    e._stanceTabs = BuildTabSet(*t.Child("_stanceArr"), e._stanceArr, 0);
    for (int j = 0; j < UIEntry_CostumeInfoPopup::kSkillIcons; ++j)
      e._skillIconArr.emplace_back(t.Child("_skillIconArr/" + std::to_string(j))->AddComponent<Arvelin::UIImage>());
    growth_ui::Place(e._closeBtn.Get(), {300.0f, 200.0f}, {60.0f, 60.0f});
  });
}

}  // namespace VORN
