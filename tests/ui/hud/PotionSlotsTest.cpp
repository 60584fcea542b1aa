// The field screen's potion row: hold, swipe and tap on a slot, the stored
// item and automatic flag, and the exchange when the bound potion runs out.
#include <gmock/gmock.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "messages/common/Records_generated.h"
#include "shell/ConfigManager.h"
#include "state/cInventoryData.h"
#include "support/RunMainFixture.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/hud/saving/UIPanel_SavingMode.h"
#include "ui/hud/skills/UIEntry_ControlPotion.h"

namespace hudtest {
namespace {

using VORN::UISlot_ControlPotionSlot;

class hud_potion : public hud_panel {
 protected:
  void SeedTables() override {
    hud_panel::SeedTables();
    SeedTable(VORN::TableManager::itemBasicTable(), R"([
      {"ITEM_INDEX":700,"ITEM_TYPE_02":"HP_POTION"},{"ITEM_INDEX":701,"ITEM_TYPE_02":"HP_POTION"},
      {"ITEM_INDEX":702,"ITEM_TYPE_02":"HP_POTION"}])");
  }
  void SetUp() override {
    hud_panel::SetUp();
    EnterMap(1001, VORN::eNetAreaType::ZONE_FIELD);
    ASSERT_TRUE(Panel()->_controlPotion && !Panel()->_controlPotion->PotionSlots().empty());
    slot = Panel()->_controlPotion->PotionSlots()[0].Get();
  }
  // Change slots offering 701 and 702, shown only by a hold.
  void GiveChangeSlots() {
    int64_t item = 701;
    for (const auto& change : slot->_potionChangeSlots) change->_itemIndex = item++;
  }
  void Hold(int64_t item, uint64_t uid, int32_t count) {
    VORN::NetPacket::sNetItemDetailInfoT detail;
    detail.ItemBaseInfo = std::make_shared<VORN::NetPacket::sNetItemBaseInfoT>();
    detail.ItemBaseInfo->Idx = item;
    detail.ItemBaseInfo->Uid = uid;
    detail.ItemBaseInfo->Stack = count;
    dm->inventoryData().SetItem(detail, true);
  }
  size_t ChangeSlotsShown() const {
    size_t n = 0;
    for (const auto& change : slot->_potionChangeSlots) n += change->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }
  UISlot_ControlPotionSlot* slot = nullptr;
};

TEST_F(hud_potion, ThresholdsOfHoldSwipeAndTheStockLabel) {
  using R = VORN::potionslot::eRelease;
  for (auto [dy, want] : {std::pair{5.0f, R::Tap}, std::pair{-5.0f, R::Tap}, std::pair{5.1f, R::AutoOff},
                          std::pair{-5.1f, R::AutoOn}, std::pair{0.0f, R::Tap}})
    EXPECT_EQ(VORN::potionslot::DecideRelease(dy), want) << dy;
  EXPECT_FALSE(VORN::potionslot::HoldFires(0.5f));
  EXPECT_TRUE(VORN::potionslot::HoldFires(0.50001f));
  for (auto [limit, text] : {std::pair{100.0f, "100"}, std::pair{250.0f, "250"}, std::pair{12.5f, "12.5"},
                             std::pair{1e7f, "1E+07"}})
    EXPECT_EQ(VORN::potionslot::CarryLimitText(limit), text);
  using S = VORN::eNetItemSubType;
  EXPECT_FALSE(VORN::potionslot::IsSendPossible(true, 700, S::HP_POTION, true, true)) << "a reply is waiting";
  EXPECT_FALSE(VORN::potionslot::IsSendPossible(false, 0, S::HP_POTION, true, true));
  EXPECT_FALSE(VORN::potionslot::IsSendPossible(false, 700, S::HP_POTION, false, true)) << "everyone is full";
  EXPECT_FALSE(VORN::potionslot::IsSendPossible(false, 700, S::CALL_MOB_SCROLL, true, false));
  EXPECT_TRUE(VORN::potionslot::IsSendPossible(false, 700, S::SP_POTION, false, false));
  EXPECT_EQ(VORN::potionslot::PickAfterRunOut({{701, 3}, {702, 0}, {703, 2}, {0, 9}}), 703);
  EXPECT_EQ(VORN::potionslot::PickAfterRunOut({{701, 0}}), 0);
}

TEST_F(hud_potion, AHoldOfExactlyHalfASecondOpensNoListAndAnyLongerDoes) {
  GiveChangeSlots();
  ASSERT_FALSE(slot->_potionChangeSlots.empty()) << "the template offers change slots";
  slot->OnPointerDown(100.0f);
  slot->TickHold(0.25f);
  slot->TickHold(0.25f);
  EXPECT_EQ(ChangeSlotsShown(), 0u);
  slot->TickHold(0.001f);
  EXPECT_EQ(ChangeSlotsShown(), slot->_potionChangeSlots.size());
  EXPECT_TRUE(slot->_txtPotionCount->gameObject()->activeSelf());
  // Released without a pick: the list closes and nothing changes.
  const int64_t before = slot->TableIndex();
  slot->OnPointerUp(100.0f);
  EXPECT_EQ(ChangeSlotsShown(), 0u);
  EXPECT_EQ(slot->TableIndex(), before);
}

TEST_F(hud_potion, ADownwardSwipeOfMoreThanFiveUnitsSwitchesAutomaticUseAndIsStored) {
  slot->_tableIndex = 700;
  slot->Setup(std::nullopt);
  const engine::Vector2 rest = slot->Rect()->anchoredPosition();
  slot->OnPointerDown(100.0f);
  slot->OnPointerUp(95.0f);
  EXPECT_FALSE(slot->IsAutoUsing()) << "five units is a tap";
  slot->OnPointerDown(100.0f);
  slot->OnPointerUp(94.9f);
  EXPECT_TRUE(slot->IsAutoUsing());
  EXPECT_EQ(VORN::ConfigManager::GetInt(VORN::eConfigCategoryType::USER, slot->GetAutoUsingConfigKey(), -1), 1);
  EXPECT_EQ(slot->GetAutoUsingConfigKey(), "POSTION_AUTO_USING_" + std::to_string(kFamilyUid) + "_0");
  EXPECT_FLOAT_EQ(slot->Rect()->anchoredPosition().y, rest.y - 5.0f);
  EXPECT_TRUE(slot->_autoUsing->activeSelf());
  slot->OnPointerDown(100.0f);
  slot->OnPointerUp(105.1f);
  EXPECT_FALSE(slot->IsAutoUsing());
  EXPECT_FLOAT_EQ(slot->Rect()->anchoredPosition().y, rest.y);
}

TEST_F(hud_potion, ABoundPotionThatRunsOutTakesTheLastChangeSlotInStockAndTellsTheSavingScreen) {
  GiveChangeSlots();
  ASSERT_GE(slot->_potionChangeSlots.size(), 2u);
  Hold(701, 11, 3);
  Hold(702, 12, 4);
  int refreshes = 0;
  auto sub = VORN::EventManager::OnEventAsObservable<VORN::cCommonSavingModeEvent>(
                 VORN::eEventType::COMMON_SAVINGMODE_EVENT)
                 .Subscribe([&](const std::shared_ptr<VORN::cCommonSavingModeEvent>& e) {
                   refreshes += e->_savingModeEventType == VORN::UIPanel_SavingMode_eSavingModeEventType::REFRESH_POTION;
                 });
  slot->_tableIndex = 700;  // none held
  slot->Setup(std::nullopt);
  EXPECT_EQ(slot->TableIndex(), 702);
  EXPECT_EQ(slot->StackCount(), 4);
  EXPECT_EQ(slot->_txtCount->text(), "4");
  EXPECT_EQ(VORN::ConfigManager::GetString(VORN::eConfigCategoryType::USER, slot->GetQuickSlotUniqueKey(), ""), "702");
  EXPECT_EQ(slot->GetQuickSlotUniqueKey(), "ITEM_QUICK_SLOT_" + std::to_string(kFamilyUid) + "_0");
  EXPECT_GE(refreshes, 1);
  // The stored item is what the next set-up binds.
  slot->_tableIndex = 701;
  slot->Setup(std::nullopt);
  EXPECT_EQ(slot->TableIndex(), 702);
  sub.Dispose();
}

}  // namespace
}  // namespace hudtest
