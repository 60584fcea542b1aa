/*
 * Fills two stance icons and their two rows of skill icons from one hero's data, and refills them
 * when that hero changes. Setup stores the hero and the tap callbacks and then runs UpdateInfo,
 * which walks the stances and passes each one's skills to SetSkillInfo. Awake subscribes to skill
 * and stance events, which lead back to UpdateInfo when they carry the shown hero's uid.
 * BuildCharacterCenterSkillAt creates the icons from a template and places them, and it has to
 * fill the icon arrays before a Setup can show anything.
 */
#include "ui/screens/character/hero/UIEntry_CharacterCenterSkill.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "state/cCharacterData.h"
#include "state/cSkillData.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

namespace hero_center_skill_types {
VORN_REGISTER_TYPE(UIEntry_CharacterCenterSkill)

template <class T>
T ArgAt(const engine::AnyArgs& args_, size_t at) {
  // Value-initialized, so a null list or one that is too short yields a null pointer or an empty
  // callback instead of an indeterminate value.
  T value{};
  if (args_ && args_->size() > at) (*args_)[at].TryGet(value);
  return value;
}
}  // namespace hero_center_skill_types

using hero_center_skill_types::ArgAt;

void UIEntry_CharacterCenterSkill::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_CharacterCenterSkill> self(this);
  // Returns the entry itself rather than a bool, so each handler resolves the weak Ref once per
  // event and gets null when the entry is gone, has no hero or shows another one.
  auto isHero = [self](uint64_t uid) {
    UIEntry_CharacterCenterSkill* entry = self.Get();
    return entry && entry->_charInfo && entry->_charInfo->Uid() == uid ? entry : nullptr;
  };
  // A skill change counts while shown; a stance change even while hidden.
  rx::AddTo(EventManager::OnEventAsObservable<cSkillDataEvent>(eEventType::SKILL_UPDATE)
                .Subscribe([isHero](const std::shared_ptr<cSkillDataEvent>& e) {
                  UIEntry_CharacterCenterSkill* entry = e ? isHero(e->_charUid) : nullptr;
                  if (entry && entry->gameObject()->activeInHierarchy()) entry->UpdateInfo();
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cUserCharacterUpdateStanceEvent>(eEventType::USER_CHARACTER_UPDATE_STANCE)
                .Subscribe([isHero](const std::shared_ptr<cUserCharacterUpdateStanceEvent>& e) {
                  if (UIEntry_CharacterCenterSkill* entry = e ? isHero(e->_charUid) : nullptr) entry->UpdateInfo();
                }),
            this);
}

void UIEntry_CharacterCenterSkill::Setup(const engine::AnyArgs& args_) {
  // The hero and both callbacks must be stored before UpdateInfo runs, because it hands them on to
  // the icons.
  _charInfo = ArgAt<std::shared_ptr<cCharacterData>>(args_, 0);
  _onClickStance = ArgAt<OnClickStance>(args_, 1);
  _onClickSkill = ArgAt<OnClickSkill>(args_, 2);
  UpdateInfo();
}

void UIEntry_CharacterCenterSkill::UpdateInfo() {
  if (!_charInfo) return;
  const auto& stances = _charInfo->StanceDatas();
  for (size_t i = 0; i < MAX_STANCE_COUNT; ++i) {
    UISlot_StanceIcon* icon = _stanceIcon[i].Get();
    // A hero with one stance gives null at i = 1, so the second icon and row are set up as empty
    // and keep nothing from the hero shown before.
    const std::shared_ptr<cStanceData> stance = i < stances.size() ? stances[i] : nullptr;
    if (!stance) {
      if (icon) icon->Setup(engine::AnyList{engine::Any(int64_t{0}), engine::Any(std::shared_ptr<cCharacterData>()),
                                            engine::Any(_onClickStance)});
      SetSkillInfo(static_cast<int32_t>(i), nullptr, false);
      continue;
    }
    if (icon) icon->Setup(engine::AnyList{engine::Any(stance->TableIndex()), engine::Any(_charInfo), engine::Any(_onClickStance)});
    const auto skills = _charInfo->GetSkillDatas(stance->TableIndex());
    // The lock is read after the icon's Setup, so it belongs to the stance just given to it.
    // Without an icon the row counts as unlocked. The pointer to the local list is good for this
    // call only.
    SetSkillInfo(static_cast<int32_t>(i), &skills, icon && icon->IsStanceLock());
  }
}

void UIEntry_CharacterCenterSkill::SetSkillInfo(int32_t row, const std::vector<std::shared_ptr<cSkillData>>* skills,
                                                bool isStanceLock) {
  auto& slots = row == 0 ? _skillSlots01 : _skillSlots02;
  for (size_t j = 0; j < slots.size(); ++j) {
    UISlot_SkillIcon* slot = slots[j].Get();
    if (!slot) continue;
    // With three skills, slots 0 to 2 are filled and slot 3 gets an empty list. A null list
    // empties the whole row.
    if (skills && j < skills->size()) {
      slot->Setup(engine::AnyList{engine::Any((*skills)[j]), engine::Any(_onClickSkill)});
      slot->RefreshSkillLock(isStanceLock);
    } else {
      slot->Setup(engine::AnyList{});
    }
  }
}

Arvelin::UIButton* UIEntry_CharacterCenterSkill::GetSkillSlotBtn(size_t position) const {
  return position < _skillSlots01.size() && _skillSlots01[position] ? _skillSlots01[position]->GetButton() : nullptr;
}

UIEntry_CharacterCenterSkill* BuildCharacterCenterSkillAt(engine::TemplateContext& t, const std::string& path) {
  auto* centre = t.Widget<UIEntry_CharacterCenterSkill>(path);
  for (size_t i = 0; i < centre->_stanceIcon.size(); ++i) {
    centre->_stanceIcon[i] = t.Widget<UISlot_StanceIcon>(path + "/_stanceIcon/" + std::to_string(i));
    // A row of their own above the skills, so that a press reaches each icon
    // and not the stance panel or a skill laid over it.
    if (auto* rt = engine::RectOf(centre->_stanceIcon[i].Get()))
      rt->SetAnchoredPosition({-60.0f + 120.0f * static_cast<float>(i), 260.0f});
  }
  // Each stance's skills in a row of their own, one slot beside the other, so
  // that a touch reaches the slot it lands on.
  constexpr float kSlot = 80.0f, kGap = 90.0f, kRow = 50.0f;
  // Centres the row on x = 0: with four skills left is -90 * 3 / 2 = -135, so the slots stand at
  // -135, -45, 45 and 135. Slots 80 wide at a step of 90 leave 10 between them.
  const float left = -kGap * (static_cast<float>(UIEntry_CharacterCenterSkill::MAX_SKILL_COUNT) - 1) / 2;
  for (size_t j = 0; j < UIEntry_CharacterCenterSkill::MAX_SKILL_COUNT; ++j) {
    centre->_skillSlots01[j] = t.Widget<UISlot_SkillIcon>(path + "/_skillSlots01/" + std::to_string(j));
    centre->_skillSlots02[j] = t.Widget<UISlot_SkillIcon>(path + "/_skillSlots02/" + std::to_string(j));
    const float x = left + kGap * static_cast<float>(j);
    for (auto [slot, y] : {std::pair{centre->_skillSlots01[j].Get(), kRow}, std::pair{centre->_skillSlots02[j].Get(), -kRow}})
      if (engine::RectTransform* rt = slot ? slot->gameObject()->GetComponent<engine::RectTransform>() : nullptr) {
        rt->SetSizeDelta({kSlot, kSlot});
        rt->SetAnchoredPosition({x, y});
      }
  }
  return centre;
}

}  // namespace VORN
