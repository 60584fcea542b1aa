// The mini reward toast as the content models open it (through the window
// services the boot installs) from the boot's template.
#include "tests/ui/screens/support/ScreenBed.h"

#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/StateServices.h"
#include "state/cItemData.h"
#include "state/models/ModelServices.h"
#include "ui/screens/event/UIPopup_Toast_Rewad_Mini.h"

namespace screentest {
namespace {

using namespace VORN;

class screens_event_toast : public ScreenBed {
 protected:
  std::string Pack() const override { return "draw"; }
  static void Notice(std::string text, std::vector<std::shared_ptr<cItemData>> items = {}, bool withItems = false) {
    if (withItems)
      ModelServices::Windows().OpenWindow("UIPopup_Toast_Rewad_Mini", engine::AnyList{engine::Any(std::move(text)),
                                                                                      engine::Any(std::move(items))});
    else
      ModelServices::Windows().OpenWindow("UIPopup_Toast_Rewad_Mini", engine::AnyList{engine::Any(std::move(text))});
    Tick(2);
  }
  static UIPopup_Toast_Rewad_Mini* Toast() {
    auto* w = UIManager::GetWindow<UIPopup_Toast_Rewad_Mini>();
    return w && w->IsShow() ? w : nullptr;
  }
};

// The life is 1.5 s of scaled time from the last opening: a second toast a
// second later is not closed by the first one's life.
TEST_F(screens_event_toast, ASecondToastRestartsTheLife) {
  Notice("first");
  ASSERT_NE(Toast(), nullptr);
  EXPECT_EQ(Text(Toast()->_txtMessage.Get()), "first");
  Advance(1.0f);
  Notice("second");
  Advance(1.0f);
  ASSERT_NE(Toast(), nullptr) << "the first toast's life ended nothing";
  EXPECT_EQ(Text(Toast()->_txtMessage.Get()), "second");
  Advance(0.6f);
  EXPECT_EQ(Toast(), nullptr);
}

TEST_F(screens_event_toast, ItemsShowInOrderAndATextAloneClearsThem) {
  std::vector<std::shared_ptr<cItemData>> items;
  for (int64_t index : {910, 911, 912, 910, 5001}) items.push_back(std::make_shared<cItemData>(index, 1));
  Notice("UI_GET_REWARD", items, true);
  ASSERT_NE(Toast(), nullptr);
  UILoopHorizontalScrollRect* list = Toast()->_loopScroll.Get();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->totalCount, 5);
  Notice("text alone");
  EXPECT_EQ(list->totalCount, 0) << "no icons left from the last toast";
}

// The client state's rewards reach the toast through the seams the boot
// installs: a reward with its items as the item replies give it, a
// collection registration with its text alone.
TEST_F(screens_event_toast, TheStatesRewardsOpenIt) {
  IStateUI* ui = dm->Services().ui;
  ASSERT_NE(ui, nullptr);
  ui->OpenRewardToast("UI_GET_REWARD", {std::make_shared<cItemData>(910, 2), std::make_shared<cItemData>(911, 1)});
  Tick(2);
  ASSERT_NE(Toast(), nullptr);
  EXPECT_EQ(Text(Toast()->_txtMessage.Get()), "UI_GET_REWARD");
  EXPECT_EQ(Toast()->_loopScroll->totalCount, 2);

  EventManager::inst()->OnRegisterCollectionMonsterItem(1);
  Tick(2);
  ASSERT_NE(Toast(), nullptr);
  EXPECT_EQ(Text(Toast()->_txtMessage.Get()), TableManager::GetLocalizeString("MSG_MONSTER_COLLECTION_REGISTER_SUCCESS"));
  EXPECT_EQ(Toast()->_loopScroll->totalCount, 0);
}

}  // namespace
}  // namespace screentest
