/*
 * Runs one row of the skill order list: icon, name, lock, a dropdown for the order and a picture
 * of the chosen place. Setup loads the stored order into the dropdown, and Update polls the
 * dropdown for changes. A change seen while the team window is active makes the window sort its
 * rows, and the new order is then written to the skill.
 */
#include "ui/screens/arena/UIPopup_PvpTeamSetting.h"

#include <string>
#include <vector>

#include "engine/ui/Templates.h"
#include "state/cSkillData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/screens/arena/ArenaRankWidgets.h"
#include "ui/screens/arena/ArenaTeamRules.h"
#include "ui/screens/arena/ArenaUi.h"

namespace VORN {

namespace arena_skill_types {
VORN_REGISTER_TYPE(UISlot_PvpCharacterSkillSlot)
}  // namespace arena_skill_types

// ---- Skill row ------------------------------------------------------------------------------

void UISlot_PvpCharacterSkillSlot::DeclareFields(engine::WidgetFields<UISlot_PvpCharacterSkillSlot>& f) {
  f.Field("_orderImage", &UISlot_PvpCharacterSkillSlot::_orderImage);
  f.Field("_skillIcon", &UISlot_PvpCharacterSkillSlot::_skillIcon);
  f.Field("_skillName", &UISlot_PvpCharacterSkillSlot::_skillName);
  f.Field("_dropDown", &UISlot_PvpCharacterSkillSlot::_dropDown);
  f.Field("_lock", &UISlot_PvpCharacterSkillSlot::_lock);
}

void UISlot_PvpCharacterSkillSlot::Awake() {
  Arvelin::UISlot::Awake();
  if (!_dropDown) return;
  _dropDown->ClearOptions();
  // The options' positions carry meaning: Setup casts SkillPvpOrderType to an option index, and
  // Update stores the index back as the order. Reordering these strings would change what is
  // stored.
  _dropDown->AddOptions(std::vector<std::string>{
      TableManager::GetLocalizeString("UI_STRING_SKILL_FIRST"), TableManager::GetLocalizeString("UI_STRING_SKILL_SECOND"),
      TableManager::GetLocalizeString("UI_STRING_SKILL_THIRD"), TableManager::GetLocalizeString("UI_STRING_SKILL_NONE")});
  // Taken after the options are filled, so filling them does not count as a change.
  _seenValue = _dropDown->value();
}

void UISlot_PvpCharacterSkillSlot::Setup(int slotIndex, std::shared_ptr<cSkillData> skill) {
  _slotIndex = slotIndex;
  _skill = std::move(skill);
  // With a null skill the icon, name and dropdown keep their content; the order picture is still
  // redrawn and the lock hidden.
  if (_skill) {
    engine::Ref<Arvelin::UIImage> icon = _skillIcon;
    // The callback holds its own Ref to the image and tests it, so it does not rely on the row
    // when the sprite arrives.
    UIManagerSprites::LoadSkillIcon(_skill->TableIndex(), [icon](engine::Sprite* s) {
      if (icon && s) icon->SetSprite(s);
    });
    const auto record = detail::Row(TableManager::skillBasicTable(), _skill->TableIndex());
    arena_ui::Label(_skillName.Get(), record ? TableManager::GetLocalizeString(record->SKILL_NAME_STRKEY) : std::string());
    // Without notice: the poll sees the stored order on the next frame and sorts.
    if (_dropDown) _dropDown->SetValueWithoutNotify(static_cast<int>(_skill->SkillPvpOrderType()));
  }
  // Comes after the dropdown is set, since the picture is chosen from its value.
  OrderSpriteUpdate();
  arena_ui::ShowPart(_lock.Get(), _skill && _skill->IsSkillLock());
}

void UISlot_PvpCharacterSkillSlot::OrderSpriteUpdate() {
  // The name is recorded at the request; if the load yields no sprite, the old picture stays while
  // OrderSprite already gives the new name.
  _orderSprite = ArenaTeamRules::OrderSprite(_dropDown ? _dropDown->value() : 0, _slotIndex);
  engine::Ref<Arvelin::UIImage> image = _orderImage;
  UIManagerSprites::LoadSprite(kPvPIconAtlas, _orderSprite, [image](engine::Sprite* s) {
    if (image && s) image->SetSprite(s);
  });
}

void UISlot_PvpCharacterSkillSlot::Update() {
  if (!_dropDown || _dropDown->value() == _seenValue) return;
  // Recorded before the window is checked, so a change made while it is hidden is used up and not
  // replayed later. Example: seen 0, stored order 2; Setup puts 2 in the dropdown, the next Update
  // sees 2, sorts and writes 2 back.
  _seenValue = _dropDown->value();
  auto* window = UIManager::GetWindow<UIPopup_PvpTeamSetting>();
  // A change while the window is not shown is ignored.
  if (!window || !window->gameObject()->activeInHierarchy()) return;
  // The sort runs before the skill is updated: during it the dropdown holds the new order and the
  // skill still the old one.
  window->SkillSlotListSort();
  if (_skill) _skill->SetPVPSkillOrderType(_seenValue);
}

}  // namespace VORN
