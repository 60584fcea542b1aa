/*
 * Lets a test drive the state layer through fake services and read back what it asked the player
 * to see. GlueFixture adds this to a base fixture that supplies dm, world, sound, device and
 * analytics: SetUp runs the base first, then hands dm those services with GlueUI as the window
 * side. Window requests collect in GlueUI, while popup texts collect in the shared FakePopups and
 * are read through Messages. TearDown clears the process-wide popup services and time zone before
 * the base closes.
 */
#pragma once
// Shared set-up of the shop, item, field and guild glue tests: a window
// stand-in that records what the glue asks to show, the popups recorded, and
// a frozen clock in a chosen zone.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "messages/c2s/Shop_records.h"
#include "runtime/DateTime.h"
#include "shell/Utils.h"
#include "state/cItemData.h"
#include "tests/shell/fakes/FakePopups.h"
#include "tables/gen/cStringTable.h"
#include "tests/state/StateTestSupport.h"

namespace statetest {

// Requests whose order matters become text lines in calls, so a test can compare the whole
// sequence. The two questions, HasRunMain and IsWindowOpen, answer from fields the test sets
// beforehand.
struct GlueUI final : VORN::IStateUI {
  std::vector<std::string> calls;
  // A later mark for the same button overwrites the earlier one. A button that was not marked has
  // no entry, which tells "not asked" from "switched off".
  std::map<VORN::ePanelBtnType, bool> alarmMarks;
  bool runMain = true;
  bool HasRunMain() override { return runMain; }
  void SetRunMainAlarmMark(VORN::ePanelBtnType b, bool show) override { alarmMarks[b] = show; }
  // Leaves no trace in calls, so a test cannot learn from the list that this window was asked for.
  void OpenCharacterPowerUpgrade(int32_t, int32_t, const runtime::Dictionary<int32_t, float>&) override {}
  void OpenCashShopFeso(int64_t shortfall) override { calls.push_back("feso " + std::to_string(shortfall)); }
  void ShowShopGachaCutScene(const VORN::NetPacket::C2S::sNetRecv_ShopBuyT& reply, VORN::eRandomBoxSceneType scene,
                             const VORN::tbl::cShopBasicTable_Record&) override {
    calls.push_back("shop cut scene " + std::to_string(reply.ProductIdx) + " " + std::to_string(static_cast<int>(scene)));
  }
  void ShowGachaCutScene(const std::vector<int64_t>& items, VORN::eRandomBoxSceneType) override {
    // Keeps the number of items but neither their ids nor the scene type: three items give "cut
    // scene 3".
    calls.push_back("cut scene " + std::to_string(items.size()));
  }
  void OpenRewardToast(const std::string& text, const std::vector<std::shared_ptr<VORN::cItemData>>& items) override {
    std::string line = "toast " + text;
    // Each item adds its index and stack count, so twelve of 3003 under the text "Got" read "toast
    // Got 3003x12". The pointers must not be null.
    for (const auto& i : items) line += " " + std::to_string(i->Index()) + "x" + std::to_string(i->StackCount());
    calls.push_back(line);
  }
  void CloseWindow(std::string_view name) override { calls.push_back("close " + std::string(name)); }
  void OpenDecompositionReward(std::span<const std::shared_ptr<VORN::NetPacket::sNetItemInfo_BaseT>> list) override {
    calls.push_back("decomposition reward " + std::to_string(list.size()));
  }
  void SetIsWaitChannelMove(bool v) override { calls.push_back(std::string("wait channel move ") + (v ? "on" : "off")); }
  void OpenGuildBattleReady(int32_t type) override { calls.push_back("guild battle ready " + std::to_string(type)); }
  void OpenFamilyBattlePowerReward(std::span<const int64_t> steps) override {
    calls.push_back("battle power reward " + std::to_string(steps.size()));
  }
  void AddBaronNotice(bool isEnter, const std::string& name, int32_t level) override {
    calls.push_back(std::string("baron ") + (isEnter ? "enter " : "level ") + name + " " + std::to_string(level));
  }
  bool IsWindowOpen(std::string_view name) override { return openWindow == name; }
  std::string openWindow;
};

template <class Base>
class GlueFixture : public Base {
 public:
  void SetUp() override {
    Base::SetUp();
    auto* dm = this->dm;
    // The base set-up has to come first, since dm and the fakes belong to it. They need this->
    // because members of a dependent base are not found by their plain name.
    dm->SetServices({&this->world, &glueUi, &this->sound, &this->device, &this->analytics});
    VORN::Utils::SetPopupServices(popups);
  }
  void TearDown() override {
    VORN::Utils::SetPopupServices(nullptr);
    // SetUp chooses no zone; the reset covers tests that set one themselves.
    runtime::ResetLocalTimeZone();
    Base::TearDown();
  }
  // The texts of the message panel, in order.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& p : popups->panels) out.push_back(p.text);
    return out;
  }
  static void Strings(std::string_view json) { Base::Rows(VORN::TableManager::stringTable(), json); }

  GlueUI glueUi;
  std::shared_ptr<shelltest::FakePopups> popups = std::make_shared<shelltest::FakePopups>();
};
using GlueTest = GlueFixture<StateTest>;

}  // namespace statetest
