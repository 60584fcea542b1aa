/*
 * Leads the player to unlock a hero's second stance, from the HUD through the hero screen and the
 * unlock popup and back. Open takes the hero's record from its arguments and closes the window
 * when there is none; the popup step reads the same record back through CharBasicRecord to check
 * the unlock item. The hero to select comes from the table setting behind StanceHero instead. The
 * steps wait for their window where a press has to open it, then hand their control to the base
 * SetUI.
 */
#include "ui/tutorial/UITutorial_001_7thStart.h"

#include "engine/OpenShape.h"
#include "framework/MyDebug.h"
#include "shell/Consts.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/character/growth/UIEntry_StanceInfo.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/character/hero/UIEntry_CharacterCenterSkill.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

using engine::RectOf;
using tutorial::eWait;

namespace {

// A plain function, so that several steps can pass it to tutorial::Wait as their condition.
bool HeroScreenOpen() { return UIManager::HasOpenWindow<UIPanel_CharacterManage_New>(); }

UIPanel_CharacterManage_New* HeroScreen() { return UIManager::GetWindow<UIPanel_CharacterManage_New>(); }

// The one source of the hero's index, so that the slot SetUI points at and the selection UpdateUI
// waits for belong to the same hero.
int64_t StanceHero() { return TableManager::tutorialRequiredStanceHeroIndex(); }

}  // namespace

// The arguments are passed on by copy, not moved, because the record is read from them afterwards.
// It is the third entry: a list of two fails the size test and ends in the error branch.
VORN_OPEN_SHAPE(UITutorial_001_7thStart, Types::eTutorialSaveType, Rest<Anything>)
void UITutorial_001_7thStart::Open(engine::AnyArgs args_) {
  UITutorial_Base::Open(args_);
  // Cleared first, so that a record left by an earlier Open cannot stand in for one that did not
  // come.
  _charBasicRecord = nullptr;
  if (args_ && args_->size() > 2) (*args_)[2].TryGet(_charBasicRecord);
  if (_charBasicRecord) return;
  MyDebug::LogError("Not Found UITutorial_001_7thStart Record");
  // Without the hero there is no stance to unlock: the tutorial ends here,
  // its bit already set.
  CloseSelf();
}

engine::Routine UITutorial_001_7thStartItem02::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_RunMain* hud = tutorial::Hud();
  _uiButton = hud ? hud->BtnHeroMain() : nullptr;
  _targetWindowType = &UIPanel_RunMain::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

engine::Routine UITutorial_001_7thStartItem03::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::UntilThen100, &HeroScreenOpen);
  UIPanel_CharacterManage_New* hero = HeroScreen();
  _characterList = hero ? hero->CharacterList() : nullptr;
  UICharaterList* list = _characterList.Get();
  if (!list) co_return;
  const int64_t stanceHero = StanceHero();
  // Looked for twice, half a second apart, before the list is scrolled to it.
  UISlot_CharacterIcon* slot = list->GetViewItem(stanceHero);
  if (!slot) {
    co_await engine::WaitForSeconds{static_cast<float>(Consts::TIME_SPAN_500_MSEC.TotalSeconds())};
    // The list can be destroyed during the half second, and the raw pointer would not show it; the
    // Ref does, so it is tested before list is used again.
    if (!_characterList) co_return;
    slot = list->GetViewItem(stanceHero);
  }
  if (!slot) {
    // A hero outside the visible part of the list has no slot to return. Refilling from the hero's
    // own index builds that slot, and the lookup is then repeated.
    list->RefillCells(list->GetCharSlotIdx(stanceHero));
    slot = list->GetViewItem(stanceHero);
  }
  if (!slot) co_return;
  _uiButton = slot->BtnSelected();
  _targetWindowType = &UIPanel_CharacterManage_New::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(slot));
}

// Places the pointer anew each frame, because the slot moves when the list scrolls. The target is
// held as a Ref since it may be destroyed between frames. The loop ends when the stance hero is
// selected or the list is gone, and does not run at all if that hero is selected already.
engine::Routine UITutorial_001_7thStartItem03::UpdateUI(engine::RectTransform* targetRT_) {
  engine::Ref<engine::RectTransform> target(targetRT_);
  const int64_t stanceHero = StanceHero();
  while (_characterList && _characterList->SelectedCharIndex() != stanceHero) {
    PlacePointer(target.Get());
    co_await engine::NextFrame{};
  }
}

engine::Routine UITutorial_001_7thStartItem04::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::UntilThen100, &HeroScreenOpen);
  UIPanel_CharacterManage_New* hero = HeroScreen();
  _uiToggle = hero ? hero->TglSkillTab() : nullptr;
  _targetWindowType = &UIPanel_CharacterManage_New::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiToggle.Get()));
}

engine::Routine UITutorial_001_7thStartItem05::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  UIPanel_CharacterManage_New* hero = HeroScreen();
  // The true argument takes in inactive children, so the skill part is found even if it is not
  // shown yet.
  auto* skills = hero ? hero->GetComponentInChildren<UIEntry_CharacterCenterSkill>(true) : nullptr;
  UISlot_StanceIcon* icon = skills ? skills->stanceIcon2() : nullptr;
  _uiButton = icon ? icon->Btn() : nullptr;
  _targetWindowType = &UIPanel_CharacterManage_New::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(icon));
}

engine::Routine UITutorial_001_7thStartItem06::SetUI(engine::RectTransform*) {
  UIPanel_CharacterManage_New* hero = HeroScreen();
  auto* group = hero ? hero->GetComponentInChildren<UIEntry_StanceInfoGroup>() : nullptr;
  // Index 1 is the second stance. Only the group is tested before indexing, so its list must hold
  // at least two entries.
  UIEntry_StanceInfo* second = group ? group->EntryStanceInfos()[1].Get() : nullptr;
  _uiButton = second ? second->BtnStanceUnlock() : nullptr;
  if (hero) _targetWindowType = &UIPanel_CharacterManage_New::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

// Checks that the unlock can be done before pointing at its button, and ends the whole tutorial if
// it cannot.
engine::Routine UITutorial_001_7thStartItem07::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::UntilThen100, [] { return UIManager::HasOpenWindow<UIPopup_CharacterStanceUnlock>(); });
  auto* tutorialWindow = UIManager::GetWindow<UITutorial_001_7thStart>();
  const std::shared_ptr<tbl::cCharacterBasicTable_Record> hero =
      tutorialWindow ? tutorialWindow->CharBasicRecord() : nullptr;
  if (!hero) {
    CloseTutorial();
    co_return;
  }
  const cStanceBasicTable* stances = TableManager::stanceBasicTable();
  cStanceBasicTable::RecordPtr stance;
  // An item index of 0 means that no item is asked for, so ownership is not checked. With an index
  // of 500, say, the step goes on only if OwnsItem(500) is true. A stance record that is not found
  // does not end the tutorial here.
  if (stances && stances->TryGetRecord(hero->STANCE_INDEX02, stance) && stance && stance->GET_ITEM_INDEX_01 != 0 &&
      !tutorial::OwnsItem(stance->GET_ITEM_INDEX_01)) {
    // Nothing to unlock with: the popup's button would only refuse.
    CloseTutorial();
    co_return;
  }
  auto* popup = UIManager::GetWindow<UIPopup_CharacterStanceUnlock>();
  _uiButton = popup ? popup->BtnUnlock() : nullptr;
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

engine::Routine UITutorial_001_7thStartItem08::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::UntilThen100, &HeroScreenOpen);
  UIPanel_CharacterManage_New* hero = HeroScreen();
  _uiButton = hero ? hero->BtnBack() : nullptr;
  _targetWindowType = &UIPanel_CharacterManage_New::StaticType();
  co_await UITutorial_BaseItem::SetUI(RectOf(_uiButton.Get()));
}

void UITutorial_001_7thStart::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_001_7thStart, UITutorial_001_7thStartItem01,
                                     UITutorial_001_7thStartItem02, UITutorial_001_7thStartItem03,
                                     UITutorial_001_7thStartItem04, UITutorial_001_7thStartItem05,
                                     UITutorial_001_7thStartItem06, UITutorial_001_7thStartItem07,
                                     UITutorial_001_7thStartItem08>();
}

}  // namespace VORN
