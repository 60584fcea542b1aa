/*
 * Guides the player into the leader's level-up popup, adds one experience card and uses it. Step
 * five forecasts from table values whether that card is enough for a level and stores the answer
 * in IsLevelUp on the tutorial window before the button can be pressed. Step six reads the flag to
 * decide between waiting for the player to leave the result and moving straight on. The flag is
 * the only data the steps share, so five must run before six.
 */
#include "ui/tutorial/UITutorial_Quest_24_HeroLevelUP.h"
#include "engine/OpenShape.h"
#include "ui/tutorial/TutorialOpenShape.h"

#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "state/DataManager.h"
#include "state/StateServices.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "ui/framework/UIOtherSlots.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/character/growth/UIEntry_CharacterStatus.h"
#include "ui/screens/character/growth/UIPopup_CharacterLevelUP.h"
#include "ui/screens/character/hero/UIPanel_CharacterManage_New.h"
#include "ui/tutorial/TutorialSteps.h"
#include "ui/tutorial/TutorialTemplates.h"
#include "ui/tutorial/TutorialWait.h"

namespace VORN {

namespace levelup_tutorial {

// Steps four and five both read this key, so the card added and the experience forecast belong to
// the same item.
constexpr const char* kItem = "TUTORIAL_LEVELUP_ITEM_INDEX";

UIEntry_CharacterLevelUp* LevelUpPopupEntry() {
  // Null when the popup is closed or has no such entry among its children; callers test for both
  // at once.
  auto* popup = UIManager::GetWindow<UIPopup_CharacterLevelUP>();
  return popup ? popup->GetComponentInChildren<UIEntry_CharacterLevelUp>() : nullptr;
}

}  // namespace levelup_tutorial

using levelup_tutorial::LevelUpPopupEntry;
using tutorial::eWait;

engine::Routine UITutorial_Quest_24_HeroLevelUPItem01::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::Home);
  co_await Press(tutorial::HudButton(ePanelBtnType::MENU), &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_Quest_24_HeroLevelUPItem02::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  co_await Press(tutorial::HudButton(ePanelBtnType::HERO), &UIPanel_RunMain::StaticType());
}

engine::Routine UITutorial_Quest_24_HeroLevelUPItem03::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::Until, [] { return UIManager::IsLastWindow<UIPanel_CharacterManage_New>(); });
  auto* hero = UIManager::GetWindow<UIPanel_CharacterManage_New>();
  // The level-up button is on the status entry inside the hero screen, so it is reached by a
  // search through the children.
  auto* status = hero ? hero->GetComponentInChildren<UIEntry_CharacterStatus>() : nullptr;
  co_await Press(status ? status->BtnLevelUp() : nullptr, &UIPanel_CharacterManage_New::StaticType());
}

engine::Routine UITutorial_Quest_24_HeroLevelUPItem04::SetUI(engine::RectTransform*) {
  co_await tutorial::Wait(eWait::Until, [] { return UIManager::IsLastWindow<UIPopup_CharacterLevelUP>(); });
  if (!HeldOrClose(levelup_tutorial::kItem)) co_return;
  const int64_t item = tutorial::SystemValue(levelup_tutorial::kItem);
  // A Ref, because the search below suspends between looks and the popup can close while it waits.
  engine::Ref<UIEntry_CharacterLevelUp> entry(LevelUpPopupEntry());
  // The target type and button are set by hand, and the base SetUI called directly, because the
  // button is found over several looks and not in one as in the steps that use Press.
  _targetWindowType = &UIPopup_CharacterLevelUP::StaticType();
  // The card list may fill a moment after the popup shows; the watchdog ends
  // a search that never finds the card.
  while (!_uiButton) {
    // A lost entry counts as no card, so the loop goes on without touching it. The pause also
    // follows a successful look, which leaves 100 ms between finding the button and pointing at
    // it.
    UISlot_LevelUpCard* card = entry ? entry->GetViewExpItemSlot(item) : nullptr;
    _uiButton = card ? card->BtnPlus() : nullptr;
    co_await Consts::WAIT_FOR_100_MSEC;
  }
  co_await UITutorial_BaseItem::SetUI(engine::RectOf(_uiButton.Get()));
}

engine::Routine UITutorial_Quest_24_HeroLevelUPItem05::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  auto* window = UIManager::GetWindow<UITutorial_Quest_24_HeroLevelUP>();
  DataManager* dm = DataManager::inst();
  const std::shared_ptr<cCharacterData> leader = dm ? dm->LeaderCharData() : nullptr;
  const int64_t item = tutorial::SystemValue(levelup_tutorial::kItem);
  const auto function = detail::Row(TableManager::itemFunctionTable(), cItemFunctionTable::Key(item));
  // The row is chosen by the leader's present level; with no leader it is null and the test below
  // closes the tutorial.
  const auto exp = leader ? detail::Row(TableManager::characterExpTable(), leader->Level()) : nullptr;
  if (!window || !function || !exp) {
    // Without the item's experience or the level's, no forecast can be made.
    MyDebug::LogError(runtime::Format("Tutorial hero level-up: no item function for {0} or experience row for the leader",
                                      {item}));
    CloseTutorial();
    co_return;
  }
  // Both are table values: summed wide so that no pair of them overflows.
  const __int128 reached = static_cast<__int128>(leader->Exp()) + function->ITEM_FUNCTION_VALUE_01;
  // Strictly more than the level's value is needed. With 80 experience, an item worth 30 and a
  // level value of 100, 110 gives true; an item worth 20 reaches exactly 100 and gives false. It
  // is set before Press because step six reads it after the button is used.
  window->IsLevelUp = reached > static_cast<__int128>(exp->CHARACTER_EXP);
  UIEntry_CharacterLevelUp* entry = LevelUpPopupEntry();
  co_await Press(entry ? entry->BtnHeroLevelUp() : nullptr, &UIPopup_CharacterLevelUP::StaticType());
}

engine::Routine UITutorial_Quest_24_HeroLevelUPItem06::SetUI(engine::RectTransform* targetRT_) {
  auto* window = UIManager::GetWindow<UITutorial_Quest_24_HeroLevelUP>();
  // A tutorial window that can't be found counts as no level-up, which takes the short path.
  if (window && window->IsLevelUp) {
    // The popup must be on top before the loop below starts, or that loop would end at its first
    // test.
    co_await tutorial::Wait(eWait::Until, [] { return UIManager::IsLastWindow<UIPopup_CharacterLevelUP>(); });
    // The result is the player's: touch on, nothing followed, until the
    // popup is covered by the result or closed.
    co_await UITutorial_BaseItem::SetUI(targetRT_);
    while (UIManager::IsLastWindow<UIPopup_CharacterLevelUP>()) co_await Consts::WAIT_FOR_100_MSEC;
  } else {
    // No level is expected, so there is no result to wait for and the step advances as soon as the
    // base setup is done.
    co_await UITutorial_BaseItem::SetUI(targetRT_);
  }
  // Both paths end here, since neither has a button whose press would advance the step.
  UITutorial_BaseItem::OnClick_Next();
}

engine::Routine UITutorial_Quest_24_HeroLevelUPItem07::SetUI(engine::RectTransform*) {
  co_await Consts::WAIT_FOR_100_MSEC;
  auto* hero = UIManager::GetWindow<UIPanel_CharacterManage_New>();
  co_await Press(hero ? hero->_btnHome.Get() : nullptr, &UIPanel_CharacterManage_New::StaticType());
}

VORN_OPEN_SHAPE(UITutorial_Quest_24_HeroLevelUP, tutorial::OpenShapeArgs)
void UITutorial_Quest_24_HeroLevelUP::RegisterTemplate() {
  tutorial::RegisterTutorialTemplate<UITutorial_Quest_24_HeroLevelUP, UITutorial_Quest_24_HeroLevelUPItem01,
                                     UITutorial_Quest_24_HeroLevelUPItem02, UITutorial_Quest_24_HeroLevelUPItem03,
                                     UITutorial_Quest_24_HeroLevelUPItem04, UITutorial_Quest_24_HeroLevelUPItem05,
                                     UITutorial_Quest_24_HeroLevelUPItem06, UITutorial_Quest_24_HeroLevelUPItem07>();
}

}  // namespace VORN
