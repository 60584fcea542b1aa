#pragma once
// The growth screens' bed: the "growth" table pack, a hero and a bag as the
// game server pushes them, and the dialog's answers.
#include <memory>
#include <vector>

#include "engine/ui/UITestDriver.h"
#include "messages/c2s/Costume_records.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Inventory_records.h"
#include "state/cInventoryData.h"
#include "tests/ui/screens/support/ScreenBed.h"

namespace screentest::growth_bed {

constexpr uint64_t kHero = 9001;
constexpr uint16_t kInventoryListPush = 600;
constexpr uint16_t kCurrencyPush = 205, kSkillReply = 1205;

inline std::shared_ptr<VORN::NetPacket::sNetItemDetailInfoT> Stack(uint64_t uid, int64_t index, int64_t count,
                                                                   bool locked = false) {
  auto d = std::make_shared<VORN::NetPacket::sNetItemDetailInfoT>();
  d->ItemBaseInfo = std::make_shared<VORN::NetPacket::sNetItemBaseInfoT>();
  d->ItemBaseInfo->Uid = uid;
  d->ItemBaseInfo->Idx = index;
  d->ItemBaseInfo->Stack = count;
  d->ItemBaseInfo->IsLock = locked;
  return d;
}

class GrowthBed : public ScreenBed {
 protected:
  std::string Pack() const override { return "growth"; }

  // Hero kHero (table index 101) and the bag, pushed by the game server.
  void Arrange(int16_t level, int64_t exp, std::vector<std::shared_ptr<VORN::NetPacket::sNetItemDetailInfoT>> bag) {
    state.Hero(kHero, 101, level, exp).Apply();
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    VORN::NetPacket::C2S::sNetRecv_NtfyInventoryListT list;
    list.Sequence = 1;
    for (auto& item : bag) list.List.push_back(std::move(item));
    net().Push(kInventoryListPush, list);
  }
  // Hero kHero (table 101) at level 30 with stance 10 and its skill 7001 at
  // level 1, the bag and the money pushed by the game server.
  void ArrangeSkilled(std::vector<std::shared_ptr<VORN::NetPacket::sNetItemDetailInfoT>> bag, int64_t money) {
    using namespace VORN::NetPacket;
    state.Hero(kHero, 101, 30, 30000);
    auto skill = std::make_shared<sNetSkillBaseT>();
    skill->Idx = 7001;
    skill->Level = 1;
    state.Last().ActiveSkillList.push_back(skill);
    auto stance = std::make_shared<sNetStanceInfoT>();
    stance->StanceIdx = 10;
    state.Last().StanceList.push_back(stance);
    state.Apply();
    dm->inventoryData().UpdateInvenMaxCapacity(300);
    C2S::sNetRecv_NtfyInventoryListT list;
    list.Sequence = 1;
    for (auto& item : bag) list.List.push_back(std::move(item));
    net().Push(kInventoryListPush, list);
    C2S::sNetRecv_NtfyUpdateCurrencyT vis;
    vis.PaidType = VORN::eNetCurrencyType::VIS_CHARGED;
    vis.PaidValue = money;
    vis.FreeType = VORN::eNetCurrencyType::VIS_FREE;
    net().Push(kCurrencyPush, vis);
  }
  // The game server's answer to a level-up of skill 7001.
  void ReplySkill(VORN::eNetResultType result, int16_t level) {
    VORN::NetPacket::C2S::sNetRecv_SkillLevelUpT r;
    r.Result = result;
    r.CharUid = kHero;
    r.SkillIdx = 7001;
    r.SkillLevel = level;
    net().Reply(kSkillReply, r);
  }
  // The dialog's answer buttons share one spot in the headless template: a
  // press straight to the button.
  static void Answer(int button) {
    ASSERT_NE(Dialog(), nullptr);
    Advance(kClickGap);
    engine::UITestDriver::Press(Dialog()->_btnAnswers[static_cast<size_t>(button)]->gameObject());
    Tick();
  }
};

}  // namespace screentest::growth_bed
