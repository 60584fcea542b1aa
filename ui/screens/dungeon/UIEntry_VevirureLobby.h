/*
 * Declares the tower lobby as a list cell, a round pane, the lobby that owns the selection, and a
 * popup for rewards. Cell and pane are each handed a round record together with the lobby, and
 * keep a raw pointer back to it. The hosting panel drives the lobby from outside: it passes itself
 * to Setup, pushes a sorting order and a canvas switch on show and hide, and asks Back before it
 * leaves the tower. The sweep's reply goes to a free function that carries the instance index from
 * the time of sending, so a selection changed meanwhile does not redirect the rewards.
 */
#pragma once
// The Vevirure tower: the ladder of a tower's rounds at one difficulty, the
// round pane with its boss, rewards, team and start button, the sweep of the
// cleared rounds and the popup of its summed rewards.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"
#include "runtime/Dictionary.h"
#include "tables/gen/cInstanceDungeonTable.h"
#include "tables/gen/cVevirureChallengeTable.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/screens/dungeon/UIPanel_Dungeon.h"

namespace engine {
class Image;
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class cItemData;
class UIEntry_VevirureLobby;
class UIEntry_PetIcon;
class UIParticleSortingOrder;
class UISlot_CharacterIcon;
class UISlot_ItemIcon;
class UISlot_RewardIcon;
namespace NetPacket::C2S {
struct sNetRecv_VevirureSweepT;
}

using RoundRecord = std::shared_ptr<tbl::cInstanceDungeonTable_Record>;

// A cell has no round, no callback and no lobby of its own until Setup delivers all three in one
// argument list, in the order given below.
class UISlot_VevirureItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_VevirureItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_VevirureItem>& f);
  // [round record, click callback, lobby].
  void Setup(const engine::AnyArgs& args_) override;
  void SetSortingOrder(int32_t order_);

  engine::Ref<Arvelin::UIButton> _btn;
  engine::Ref<UIParticleSortingOrder> _Open;
  engine::Ref<engine::RectTransform> _Reward;
  engine::Ref<engine::RectTransform> _Lock;
  engine::Ref<UITextTMPEx> _roundCount;
  engine::Ref<engine::Image> _bg;
  RoundRecord _table;
  std::function<void(const RoundRecord&)> _onClick;
  // A plain pointer, null at first: it neither keeps the lobby alive nor is cleared when the lobby
  // goes, so it may be used only while the lobby exists.
  UIEntry_VevirureLobby* _parent = nullptr;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::RoutineHandle _bgLoad;
};

class UIEntry_VevirureInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_VevirureInfo, Arvelin::UIEntry)
 public:
  // This count is part of the type of the slot array that SetRewardItems and SetUISlot take, so an
  // array of another length does not compile there.
  static constexpr size_t kRewardSlots = 10;
  static constexpr size_t kHeroSlots = 3;
  static constexpr int32_t kRoundItems = 6;
  static void DeclareFields(engine::WidgetFields<UIEntry_VevirureInfo>& f);
  // [round record, lobby].
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  void SetEnableCanvas(bool value_);
  void SetSortingOrder(int32_t order_);
  void SetRewardItems(int64_t dropIndex_, std::array<engine::Ref<UISlot_RewardIcon>, kRewardSlots>& uISlot_,
                      bool isComplete_);
  int32_t SetUISlot(int32_t slot, int64_t itemIndex, int32_t itemCount,
                    std::array<engine::Ref<UISlot_RewardIcon>, kRewardSlots>& uISlot_, bool isComplete_);
  void RefreshPartySlotUI();
  void RefreshPartyPetUI();
  void CheckSendPkt_InstanceEnter();
  // Answers from a stored flag and checks nothing itself, so the answer is as old as the last
  // write to isCanStart. It is false until something sets it.
  bool IsCanStart() const { return isCanStart; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnTeamManage;
  engine::Ref<Arvelin::UIButton> _btnPetManage;
  engine::Ref<Arvelin::UIButton> _btnFamilyManage;
  engine::Ref<Arvelin::UIButton> _btnPrev;
  engine::Ref<Arvelin::UIButton> _btnNext;
  engine::Ref<Arvelin::UIButton> _btnStart;
  std::array<engine::Ref<UISlot_RewardIcon>, kRewardSlots> _rewardItems;
  engine::Ref<UITextTMPEx> _txtTitle;
  engine::Ref<UITextTMPEx> _txtBossPower;
  engine::Ref<UITextTMPEx> _txtTimer;
  std::array<engine::Ref<UISlot_CharacterIcon>, kHeroSlots> _charItems;
  engine::Ref<UIEntry_PetIcon> _petItem;
  engine::Ref<engine::Image> _imgBoss;
  engine::Ref<UITextTMPEx> _txtBossName;
  engine::Ref<UITextTMPEx> _txtBossDesc;
  RoundRecord _table;
  UIEntry_VevirureLobby* _parent = nullptr;
  bool isCanStart = false;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Step(int32_t by);
  engine::RoutineHandle _bossLoad;
};

// Sharing the panel's lobby base lets the panel show, hide and set up the tower like its other
// lobbies. For this one the panel calls Show first and Setup second.
class UIEntry_VevirureLobby : public UIEntry_DungeonLobbyBase {
  VORN_ENGINE_TYPE(UIEntry_VevirureLobby, UIEntry_DungeonLobbyBase)
 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_VevirureLobby>& f);
  // [panel].
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  void Close() override;
  // True when the lobby had nothing of its own to close (its round pane).
  bool Back();
  // The panel passes its canvas's last layer when it is shown and ten less when it is hidden, so
  // 120 becomes 110 behind a window that takes its place.
  void SetSortingOrder(int32_t order_);
  int32_t SortingOrder() const { return _sortingOrder; }
  void SetEnableCanvas(bool value_);
  void OnClick_Item(const RoundRecord& table_);
  void OnClick_AutoReward();
  void SendPkt_VevirureSweep(eNetMapDifficulty difficulty_);
  // Hands out a reference to the lobby's own pointer, so a caller that holds it sees a later
  // selection. Copy the shared pointer to keep one round across a change.
  const RoundRecord& SelectedTable() const { return _selectedTable; }

  engine::Ref<Arvelin::UIButton> _btnAutoReward;
  engine::Ref<UILoopScrollRect> _scroll;
  engine::Ref<UIEntry_VevirureInfo> _info;

 protected:
  void Awake() override;

 private:
  RoundRecord _selectedTable;
  // The order that SortingOrder answers until another one is stored.
  int32_t _sortingOrder = 100;
};

// The reply of a sweep: the rewards of the tower that was selected when the
// sweep was sent, up to the last round swept.
void OnVevirureSweepReply(const NetPacket::C2S::sNetRecv_VevirureSweepT& reply, int64_t sentInstanceIndex,
                          engine::Ref<UIPanel_Dungeon> panel);

class UIPopup_DungeonReward_Vevirure : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_DungeonReward_Vevirure, Arvelin::UIPopup)
 public:
  // Sizes the row of reward widgets, so valid slot numbers run from 0 to 4.
  static constexpr int32_t REWARD_COUNT = 5;
  static void DeclareFields(engine::WidgetFields<UIPopup_DungeonReward_Vevirure>& f);
  // [cVevirureChallengeTable record].
  void Open(engine::AnyArgs args_) override;
  void SetRewardInfo(const tbl::cVevirureChallengeTable_Record& table_);
  void SetRewardItems(int64_t index_, int32_t count_);
  void SetRewardItem(int32_t slot_, const std::shared_ptr<cItemData>& data_);

  engine::Ref<Arvelin::UIButton> _btnClose;
  std::array<engine::Ref<UISlot_ItemIcon>, REWARD_COUNT> _rewards;
  std::shared_ptr<tbl::cVevirureChallengeTable_Record> _table;
  // A key has one entry at most, so amounts that arrive for the same 64-bit key can be added
  // together instead of taking a second widget.
  runtime::Dictionary<int64_t, std::shared_ptr<cItemData>> rewardItmes;

 protected:
  void Awake() override;
};

// RegisterDungeonScreenTemplates calls this before it registers the panel's own template.
void RegisterVevirureTemplates();
// The lobby's parts inside the dungeon screen's template.
void BuildVevirureLobbyParts(UIEntry_VevirureLobby& lobby);

}  // namespace VORN
