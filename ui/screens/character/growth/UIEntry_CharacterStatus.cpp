/*
 * Fills a hero panel from one character record and keeps its controls in step with that record.
 * Setup stores the hero and calls SetUI, which writes the texts, resets the stance choice, hands
 * the first stance to OnStanceSelected and finally decides which growth button looks live. Awake
 * subscribes to level-up and equipment events and runs SetUI again when they name the shown hero,
 * while Start wires the buttons. Everything hangs on _charInfo and _currentStanceIndex, so the
 * detail popup reports on the stance chosen last. BuildCharacterStatusAt must have linked the
 * slots first, as DeclareFields does not cover them.
 */
#include "ui/screens/character/growth/UIEntry_CharacterStatus.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/PopupServices.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cSkillData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cBattlePowerTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/character/growth/UIPopup_TotalAbilityDetailInfo.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/growth/CharacterInfoWidgets.h"
#include "ui/screens/character/growth/GrowthRules.h"
#include "ui/screens/character/growth/GrowthWidgets.h"
#include "ui/screens/character/growth/UIPopup_CharacterLevelUP.h"
#include "ui/screens/character/growth/UIPopup_CharacterPromotion.h"

namespace VORN {

namespace growth_status_types {
VORN_REGISTER_TYPE(UIEntry_CharacterStatus)
}  // namespace growth_status_types

namespace {

// Tint of a live button; a dead one takes COLOR_UI_DISABLE instead, see SetButtonFace.
const engine::Color kFaceWhite(1, 1, 1, 1);


}  // namespace

void UIEntry_CharacterStatus::DeclareFields(engine::WidgetFields<UIEntry_CharacterStatus>& f) {
  using E = UIEntry_CharacterStatus;
  f.Field("_imgJobIcon", &E::_imgJobIcon);
  f.Field("_txtLevel", &E::_txtLevel);
  f.Field("_txtUserName", &E::_txtUserName);
  f.Field("_txtCharacterType", &E::_txtCharacterType);
  f.Field("_layout", &E::_layout);
  f.Field("_btnDetail", &E::_btnDetail);
  f.Field("_btnCharLevelUp", &E::_btnCharLevelUp);
  // The path has to follow the template's nesting: the animator, image and label of a growth
  // button are children of that button, not of the tab.
  f.Field("_btnCharLevelUp/_animCharacterLevelUpBtn", &E::_animCharacterLevelUpBtn);
  f.Field("_btnCharLevelUp/_imgCharLevelUp", &E::_imgCharLevelUp);
  f.Field("_btnCharLevelUp/_txtCharLevelUp", &E::_txtCharLevelUp);
  f.Field("_txtPromotion", &E::_txtPromotion);
  f.Field("_btnCharPromotion", &E::_btnCharPromotion);
  f.Field("_btnCharPromotion/_animCharacterPromotionBtn", &E::_animCharacterPromotionBtn);
  f.Field("_btnCharPromotion/_imgCharPromotion", &E::_imgCharPromotion);
  f.Field("_btnCharPromotion/_txtCharPromotion", &E::_txtCharPromotion);
}

UIEntry_CharacterStatus::UIEntry_CharacterStatus() = default;
UIEntry_CharacterStatus::~UIEntry_CharacterStatus() = default;

// GroupDetail asks this only for a stat that has no battle-power group: true puts the stat in ETC,
// false drops it from the detail popup.
bool UIEntry_CharacterStatus::IsFamilyStat(eCharacterStatType type) {
  switch (type) {
    case eCharacterStatType::VIS_RATE:
    case eCharacterStatType::HP_POTION_QUANTITY:
    case eCharacterStatType::SP_POTION_QUANTITY:
    case eCharacterStatType::MIX_POTION_QUANTITY: return true;
    default: return false;
  }
}

void UIEntry_CharacterStatus::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_CharacterStatus> self(this);
  // Shared filter of both subscriptions: an event for another hero, or one that arrives while no
  // hero is set, leaves the tab alone. The captured Ref is tested first because the callback may
  // outlive the widget.
  const auto mine = [self](uint64_t uid) { return self && self->_charInfo && self->_charInfo->Uid() == uid; };
  _subscriptions.push_back(
      EventManager::OnEventAsObservable<cUserCharacterLevelUpEvent>(eEventType::USER_CHARACTER_LEVEL_UP)
          .Subscribe([self, mine](const std::shared_ptr<cUserCharacterLevelUpEvent>& e) {
            if (e && mine(e->_charUid)) self->SetUI();
          }));
  _subscriptions.push_back(
      EventManager::OnEventAsObservable<cUserCharEquipDataEvent>(eEventType::USER_CHARACTER_EQUIP_DATA_UPDATE)
          .Subscribe([self, mine](const std::shared_ptr<cUserCharEquipDataEvent>& e) {
            if (e && mine(e->_charUid)) self->SetUI();
          }));
}

engine::Routine UIEntry_CharacterStatus::Start() {
  engine::Ref<UIEntry_CharacterStatus> self(this);
  if (_btnCharLevelUp)
    _btnCharLevelUp->onClick().AddListener([self] {
      // The opener's false result is what raises the notice, so a button drawn as disabled still
      // has to be pressable for the player to learn the reason.
      if (self && !self->OpenUI_CharacterLevelUP()) growth_ui::OpenNotice("ERRMSG_LIMIT_LEVEL");
    });
  if (_btnCharPromotion)
    _btnCharPromotion->onClick().AddListener([self] {
      if (self && !self->OpenUI_CharacterPromotion()) growth_ui::OpenNotice("ERRMSG_SHORT_LEVEL");
    });
  if (_btnDetail)
    _btnDetail->onClick().AddListener([self] {
      if (self) self->OnClickBtn_Detail();
    });
  co_return;
}

void UIEntry_CharacterStatus::OnDestroy() {
  // Disposed before the hero is released and the base class is torn down, so no event reaches a
  // half-destroyed tab.
  for (auto& s : _subscriptions) s.Dispose();
  _subscriptions.clear();
  _charInfo = nullptr;
  Arvelin::UIEntry::OnDestroy();
}

// Without a hero both getters answer 1 rather than 0, so SetUI then writes "LV.1" and looks up the
// tier in the experience row of level 1.
int32_t UIEntry_CharacterStatus::CurrentCharacterLevel() const { return _charInfo ? _charInfo->Level() : 1; }
int64_t UIEntry_CharacterStatus::CurrentCharacterExp() const { return _charInfo ? _charInfo->Exp() : 1; }

// A missing hero argument parses to null, which SetUI accepts: name and type go blank, both stance
// indexes become 0 and the growth buttons are switched off.
void UIEntry_CharacterStatus::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  _charInfo = Extensions::ParseParameter<std::shared_ptr<cCharacterData>>(args_, index, nullptr);
  SetUI();
}

// Redraws the whole tab from _charInfo, and may be called again at any time by the handlers in
// Awake. A refresh also returns the choice to the first stance, whatever the player had selected.
void UIEntry_CharacterStatus::SetUI() {
  const auto hero = _charInfo ? _charInfo->CharacterBasicTableRecord() : nullptr;
  if (_charInfo) {
    engine::Ref<UIEntry_CharacterStatus> self(this);
    const int64_t index = _charInfo->TableIndex();
    // The sprite may arrive after the tab is gone, hence the tests inside. The table index is
    // captured by value so that the tint is worked out for the same hero the icon was requested
    // for.
    UIManagerSprites::LoadJobIcon(index, false, [self, index](engine::Sprite* s) {
      if (!self || !self->_imgJobIcon) return;
      self->_imgJobIcon->SetSprite(s);
      UISettings::inst().ChangeColorFromJob(self->_imgJobIcon.Get(), index);
    });
  }
  if (_txtUserName) _txtUserName->SetText(hero ? TableManager::GetLocalizeString(hero->CHARACTER_NAME_STRKEY) : "");
  if (_txtCharacterType) {
    // A hero type other than these three, or no hero, leaves the key empty and so blanks the label
    // instead of looking up an empty key.
    std::string key;
    if (hero && hero->CHARACTER_TYPE == eNetCharacterType::COLLECT) key = "UI_PILTER_COLLECT";
    if (hero && hero->CHARACTER_TYPE == eNetCharacterType::RECRUIT) key = "UI_PILTER_RECRUIT";
    if (hero && hero->CHARACTER_TYPE == eNetCharacterType::NORMAL) key = "UI_PILTER_NORMAL";
    _txtCharacterType->SetText(key.empty() ? std::string() : TableManager::GetLocalizeString(key));
  }
  engine::Ref<UIEntry_CharacterStatus> self(this);
  const UISlot_CharacterInfoStance::OnSelect onSelect = [self](int64_t stance) {
    if (self) self->OnStanceSelected(stance);
  };
  const int64_t first = hero ? hero->STANCE_INDEX01 : 0;
  const int64_t second = hero ? hero->STANCE_INDEX02 : 0;
  if (auto* slot = _slotStancies[0].Get()) slot->Setup(engine::AnyList{engine::Any(first), engine::Any(onSelect)});
  if (auto* slot = _slotStancies[1].Get()) {
    slot->Setup(engine::AnyList{engine::Any(second), engine::Any(onSelect)});
    // The second slot shows only if its stance has a table row whose use type is exactly "VIEW".
    // With index 0 no lookup is made and the slot is hidden.
    const auto stance = second != 0 ? detail::Row(TableManager::stanceBasicTable(), second) : nullptr;
    slot->gameObject()->SetActive(stance && std::string_view(stance->STANCE_USE_TYPE) == "VIEW");
  }
  // The toggles are set silently so that onSelect does not run from here; the direct
  // OnStanceSelected call below then does the work once.
  if (auto* slot = _slotStancies[0].Get()) slot->SetIsOnWithoutNotify(true);
  if (auto* slot = _slotStancies[1].Get()) slot->SetIsOnWithoutNotify(false);
  OnStanceSelected(first);
  const int32_t level = CurrentCharacterLevel();
  if (_txtLevel) _txtLevel->SetText("LV." + std::to_string(level));
  if (_txtPromotion) {
    // The tier belongs to the level, not to the hero. A level without a row is logged and the
    // label keeps its former text and colour.
    const auto row = detail::Row(TableManager::characterExpTable(), level);
    if (row) {
      _txtPromotion->SetText(TableManager::GetLocalizeString(growth::TierName(row->TIER_TYPE)));
      _txtPromotion->SetColor(UISettings::GetColorFromTier(static_cast<int32_t>(row->TIER_TYPE)));
    } else {
      MyDebug::LogErrorFormat("UIEntry_CharacterStatus : no experience row for level {0}", {level});
    }
  }
  if (_layout) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_layout.Get());
  // A hero with uid 0 is not owned by the family: no equipment is requested for it and its growth
  // buttons stay off.
  if (_charInfo && _charInfo->Uid() != 0) {
    DataManager* dm = DataManager::inst();
    // The request depends on the hero's own received flag, so refreshes after the data has come in
    // do not ask again.
    if (dm && !_charInfo->IsRecvEquipItemData()) dm->SendPkt_EquipList(_charInfo->Uid());
    // Order matters: this call lights both buttons, and the next one dims the one that does not
    // apply. Swapped, both would end up looking live.
    CharacterGrowthButton(true);
    UpdateCharacterGrowthBtn(_charInfo->Level(), _charInfo->Exp());
  } else {
    CharacterGrowthButton(false);
  }
}

// Shows one stance's stats, skills and stat lines. It is reached from a stance slot's callback and
// from SetUI, where the index is 0 if there is no hero.
void UIEntry_CharacterStatus::OnStanceSelected(int64_t stanceIndex) {
  _currentStanceIndex = stanceIndex;
  if (_entryCharacterStatus) _entryCharacterStatus->Setup(engine::AnyList{engine::Any(_charInfo), engine::Any(stanceIndex)});
  const auto skills = _charInfo ? _charInfo->GetSkillDatas(stanceIndex) : std::vector<std::shared_ptr<cSkillData>>{};
  // One lock state covers the whole stance: it holds without a hero, while the hero has not
  // unlocked the stance, or while the hero's level keeps it locked.
  const bool locked = !_charInfo || !_charInfo->IsUnlockStance(stanceIndex) ||
                      TableManager::Stance::IsStanceLock(stanceIndex, CurrentCharacterLevel());
  for (size_t i = 0; i < _slotSkills.size(); ++i) {
    UISlot_SkillIcon* icon = _slotSkills[i].Get();
    if (!icon) continue;
    // Surplus icons are hidden and surplus skills are ignored. With three skills and five icons,
    // icons 0 to 2 are filled and 3 and 4 are switched off.
    const bool shown = i < skills.size();
    icon->gameObject()->SetActive(shown);
    if (!shown) continue;
    icon->Setup(engine::AnyList{engine::Any(skills[i])});
    icon->RefreshSkillLock(locked);
  }
  // The lines share one argument object, since what differs between them is the stat type that
  // BuildCharacterStatusAt stored in each line.
  auto lineArgs = std::make_shared<UISlot_Status::cStatusSlotSetupArgs>();
  lineArgs->characterData = _charInfo;
  lineArgs->stanceIndex = stanceIndex;
  for (const auto& line : _slotStatus)
    if (line) line->Setup(engine::AnyList{engine::Any(lineArgs)});
}

// Changes looks only: colour transition, animation and tint. Whether the button can be pressed is
// set by CharacterGrowthButton, which lets a dimmed button still answer a click.
void UIEntry_CharacterStatus::SetButtonFace(Arvelin::UIButton* button, engine::Animator* anim, Arvelin::UIImage* image,
                                            Arvelin::UITextTMP* label, bool live) {
  if (button)
    button->SetTransition(live ? engine::Selectable::Transition::ColorTint : engine::Selectable::Transition::None);
  if (anim) anim->SetEnabled(live);
  const engine::Color face = live ? kFaceWhite : UISettings::COLOR_UI_DISABLE();
  if (image) image->SetColor(face);
  if (label) label->SetColor(face);
}

// Switches both buttons together, clicks and looks alike. _isPromotionLive keeps its last value
// here, so it tells something only while _isGrowthActive is true.
void UIEntry_CharacterStatus::CharacterGrowthButton(bool active) {
  _isGrowthActive = active;
  for (Arvelin::UIButton* b : {_btnCharLevelUp.Get(), _btnCharPromotion.Get()})
    if (b) b->SetInteractable(active);
  SetButtonFace(_btnCharLevelUp.Get(), _animCharacterLevelUpBtn.Get(), _imgCharLevelUp.Get(), _txtCharLevelUp.Get(),
                active);
  SetButtonFace(_btnCharPromotion.Get(), _animCharacterPromotionBtn.Get(), _imgCharPromotion.Get(),
                _txtCharPromotion.Get(), active);
}

// Level and experience decide between the two: if promotion is possible it is the live one,
// otherwise level-up is, so the two never look live together after this call. It expects
// CharacterGrowthButton(true) to have made them pressable.
void UIEntry_CharacterStatus::UpdateCharacterGrowthBtn(int32_t level, int64_t exp) {
  _isPromotionLive = TableManager::Character::IsPromotionPossible(level, exp);
  // Both stay pressable: the one that looks disabled shows its notice.
  SetButtonFace(_btnCharPromotion.Get(), _animCharacterPromotionBtn.Get(), _imgCharPromotion.Get(),
                _txtCharPromotion.Get(), _isPromotionLive);
  SetButtonFace(_btnCharLevelUp.Get(), _animCharacterLevelUpBtn.Get(), _imgCharLevelUp.Get(), _txtCharLevelUp.Get(),
                !_isPromotionLive);
}

// The VORN:: prefix is required: inside the class the member of the same name hides the free
// function that does the work.
bool UIEntry_CharacterStatus::OpenUI_CharacterLevelUP() { return VORN::OpenUI_CharacterLevelUP(_charInfo); }
bool UIEntry_CharacterStatus::OpenUI_CharacterPromotion() { return VORN::OpenUI_CharacterPromotion(_charInfo); }

// Opens the stat popup for the current stance. Without a hero, or when the hero returns no stats
// for the stance, the click does nothing.
void UIEntry_CharacterStatus::OnClickBtn_Detail() {
  if (!_charInfo) return;
  const auto stats = _charInfo->GetDetailStat(_currentStanceIndex, true);
  if (!stats) return;
  // An empty optional means "no battle-power record", which leaves the choice between ETC and
  // dropping the stat to GroupDetail.
  const auto groups = GroupDetail(*stats, [](eCharacterStatType type) -> std::optional<eCharacterStatGroupType> {
    if (const auto r = detail::Row(TableManager::battlePowerTable(), type)) return r->GROUP_TYPE;
    return std::nullopt;
  });
  auto list = std::make_shared<UIPopup_TotalAbilityDetailInfo::Groups>();
  // The popup's dictionaries are keyed by plain integers, so both enum levels are converted.
  // GroupDetail creates ATK, DEF, ETC and Max up front, so these four are passed on even when they
  // hold no stat.
  for (const auto& [group, stats] : groups) {
    UISlot_SkillAbilityDetailGroupItem::Values values;
    for (const auto& [stat, value] : stats) values.Add(static_cast<int32_t>(stat), value);
    list->Add(static_cast<int32_t>(group), std::move(values));
  }
  UIManager::OpenWindow<UIPopup_TotalAbilityDetailInfo>(
      engine::AnyList{engine::Any(eTotalAbilityDetailType::CharacterDetail), engine::Any(list)});
}

// Links the parts that live in arrays or are nested widgets, then lays the tab out. A slot left
// unlinked is skipped by SetUI and OnStanceSelected without any message.
UIEntry_CharacterStatus* BuildCharacterStatusAt(engine::TemplateContext& t, const std::string& path) {
  auto* status = t.Widget<UIEntry_CharacterStatus>(path);
  status->_entryCharacterStatus = t.Widget<UIEntry_CharacterStatusInfo>(path + "/_entryCharacterStatus");
  for (size_t i = 0; i < status->_slotStancies.size(); ++i) {
    auto* slot = t.Widget<UISlot_CharacterInfoStance>(path + "/_slotStancies/" + std::to_string(i));
    // The slots run left to right 160 apart and are 140 wide: slot 0 is at x -300 and slot 1 at x
    // -140, leaving a gap of 20.
    growth_ui::Place(slot, {-300.0f + 160.0f * static_cast<float>(i), 100.0f}, {140.0f, 60.0f});
    status->_slotStancies[i] = slot;
  }
  // The stances are one choice: lighting one puts the other out.
  auto* stances = t.Child(path + "/_slotStancies")->AddComponent<engine::ToggleGroup>();
  for (const auto& slot : status->_slotStancies)
    if (slot && slot->_toggle) slot->_toggle->SetGroup(stances);
  std::vector<engine::Component*> skills;
  for (size_t i = 0; i < status->_slotSkills.size(); ++i) {
    status->_slotSkills[i] = t.Widget<UISlot_SkillIcon>(path + "/_slotSkills/" + std::to_string(i));
    skills.push_back(status->_slotSkills[i].Get());
  }
  // The skills side by side between the status lines and the level-up and promotion buttons.
  PlaceRowAt(skills, -100.0f, {80.0f, 80.0f}, 90.0f);
  using Typ = UISlot_Status::StatusTyp;
  // Declared with the same kStatusLines as _slotStatus, so kLines[i] stays in range; a new line
  // needs both the count and an entry here.
  constexpr Typ kLines[UIEntry_CharacterStatus::kStatusLines] = {Typ::Attack, Typ::Defence, Typ::MaxHP, Typ::MaxSP};
  for (size_t i = 0; i < status->_slotStatus.size(); ++i) {
    auto* line = t.Widget<UISlot_Status>(path + "/_slotStatus/" + std::to_string(i));
    line->_statusTyp = kLines[i];
    status->_slotStatus[i] = line;
  }
  growth_ui::Place(status->_btnCharLevelUp.Get(), {-150.0f, -200.0f}, {140.0f, 60.0f});
  growth_ui::Place(status->_btnCharPromotion.Get(), {150.0f, -200.0f}, {140.0f, 60.0f});
  growth_ui::Place(status->_btnDetail.Get(), {300.0f, 200.0f}, {60.0f, 60.0f});
  return status;
}

}  // namespace VORN
