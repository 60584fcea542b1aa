/*
 * Declares the widgets that share one cInstanceDungeonTable record and pass it down from the lobby
 * entry. The entry holds references to an info pane, a party list and a boss skill list, whose
 * Setup methods take the record typed. The row widgets take untyped argument lists read by
 * position, in the order given beside their Setup. Control can also run upwards, since the info
 * pane keeps a plain pointer to its lobby. The reward popup stands apart and gets its drop indexes
 * through Open.
 */
#pragma once
// The party lobby of a boss dungeon: the dungeon's information with its
// difficulty tabs and rewards, the boss's skills, the open parties, and the
// party requests (create, register, cancel, quick matching, privacy). Also
// the reward popup its reward rows open.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "messages/common/PartyRecords_records.h"
#include "tables/gen/cBossSkillViewTable.h"
#include "tables/gen/cInstanceDungeonTable.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/framework/ZiredToggle.h"
#include "ui/screens/dungeon/UIPanel_Dungeon.h"

namespace engine {
class TemplateContext;
template <class T>
class WidgetFields;
class Image;
}  // namespace engine

namespace VORN {

class InstancePartyListInfo;
class UIEntry_DungeonLobby;

// One member portrait of a party row.
class UIDungeonPartySlot : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIDungeonPartySlot, engine::Behaviour)
 public:
  static void DeclareFields(engine::WidgetFields<UIDungeonPartySlot>& f);
  // The member info comes as a shared pointer, so the portrait can hold on to it without depending
  // on the list it came from.
  void Setup(std::shared_ptr<NetPacket::sNetPartyListMemberInfoT> info);

  engine::Ref<engine::Image> _iconFace;
  engine::Ref<UITextTMPEx> _level;
  engine::Ref<UITextTMPEx> _name;
  std::shared_ptr<NetPacket::sNetPartyListMemberInfoT> _info;

 protected:
  void OnDestroy() override;

 private:
  // Handle of a routine that can run on after the call that started it; it is a member so that a
  // later method can still stop it.
  engine::RoutineHandle _faceLoad;
};

// One row of the open party list, with a portrait for each member place and the widgets for
// joining.
class UISlot_DungeonPartyListItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_DungeonPartyListItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_DungeonPartyListItem>& f);
  // [InstancePartyListInfo].
  void Setup(const engine::AnyArgs& args_) override;
  void OnClickJoin();
  void SendPK_JoinDungeon();

  engine::Ref<UITextTMPEx> _challenge;
  // Fixed at four, so a row has no portrait for a fifth member; DeclareFields and any loop over
  // the members must stay within this size.
  std::array<engine::Ref<UIDungeonPartySlot>, 4> _slots;
  engine::Ref<UITextTMPEx> _count;
  engine::Ref<Arvelin::UIButton> _joinBtn;
  // A button of its own beside _joinBtn, not a state of it, so the two have to be shown and hidden
  // as a pair.
  engine::Ref<Arvelin::UIButton> _disabled;
  engine::Ref<engine::RectTransform> _recruiting;
  engine::Ref<engine::RectTransform> _myPartyCheck;
  engine::Ref<engine::RectTransform> _Lock;
  engine::Ref<engine::RectTransform> _LockIcon;
  std::shared_ptr<InstancePartyListInfo> _arg;
  // Holds a result code and not a yes or no, in spite of its prefix; SUCCESS is the starting
  // value, before anything has been found against joining.
  eNetResultType isJoinResultType = eNetResultType::SUCCESS;

 protected:
  engine::Routine Start() override;
};

// The scroll of open parties. It keeps the record it was set up with next to a difficulty, which
// stays NONE until one is assigned.
class UIDungeonPartyList : public UILoopVerticalScrollRect {
  VORN_ENGINE_TYPE(UIDungeonPartyList, UILoopVerticalScrollRect)
 public:
  void Setup(const std::shared_ptr<tbl::cInstanceDungeonTable_Record>& table);
  std::shared_ptr<tbl::cInstanceDungeonTable_Record> _table;
  eNetMapDifficulty _type = eNetMapDifficulty::NONE;
};

// One row of the boss skill list; its single argument is the skill's table record, kept in _arg.
class UIDungeonBossSkillItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UIDungeonBossSkillItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UIDungeonBossSkillItem>& f);
  // [cBossSkillViewTable record].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Image> _screenshot;
  engine::Ref<UITextTMPEx> _title;
  engine::Ref<UITextTMPEx> _desc;
  engine::Ref<engine::RectTransform> _hiden;
  std::shared_ptr<tbl::cBossSkillViewTable_Record> _arg;

 protected:
  void OnDestroy() override;
};

// The scroll of boss skills, set up from the dungeon's record and not from the skill records
// themselves.
class UIDungeonBossSkillList : public UILoopVerticalScrollRect {
  VORN_ENGINE_TYPE(UIDungeonBossSkillList, UILoopVerticalScrollRect)
 public:
  void Setup(const std::shared_ptr<tbl::cInstanceDungeonTable_Record>& table);
  std::shared_ptr<tbl::cInstanceDungeonTable_Record> _table;
};

class UIDungeonInfo : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIDungeonInfo, engine::Behaviour)
 public:
  // Sizes the four parallel tab arrays below: index i is the same tab in the toggles, their texts,
  // the lock images and the selection marks, so valid indexes run from 0 to 3.
  static constexpr size_t kTabs = 4;
  // Sizes both reward rows and is part of the parameter type of SetRewardItems, so one change here
  // moves all three together.
  static constexpr size_t kIcons = 6;
  static void DeclareFields(engine::WidgetFields<UIDungeonInfo>& f);
  void Setup(const std::shared_ptr<tbl::cInstanceDungeonTable_Record>& record, UIEntry_DungeonLobby* lobby);
  void SetUI(const std::shared_ptr<tbl::cInstanceDungeonTable_Record>& record);
  void FilteringBy(int32_t tab);
  // The icon row is passed by reference, so the same method can fill either the basic or the rare
  // rewards.
  void SetRewardItems(int64_t dropIndex, std::array<engine::Ref<UIItemIcon>, kIcons>& icons);
  void OnClickDifficulty();

  engine::Ref<UITextTMPEx> _title;
  engine::Ref<UITextTMPEx> _content;
  std::array<engine::Ref<Arvelin::UIToggle>, kTabs> _DifficultyTgl;
  std::array<engine::Ref<UITextTMPEx>, kTabs> _DifficultyTglText;
  std::array<engine::Ref<engine::Image>, kTabs> _difficultyLockImage;
  std::array<engine::Ref<engine::RectTransform>, kTabs> _SelcedDifficulty;
  engine::Ref<Arvelin::UIButton> _DifficultyBtn;
  engine::Ref<UITextTMPEx> _RecommendPower;
  engine::Ref<UITextTMPEx> _StatusPower;
  std::array<engine::Ref<UIItemIcon>, kIcons> _rewardItems;
  std::array<engine::Ref<UIItemIcon>, kIcons> _rareRewardItems;
  engine::Ref<Arvelin::UIButton> _rewardDetailBtn;
  engine::Ref<Arvelin::UIButton> _rareRewardDetailBtn;
  // A vector, unlike the fixed tab arrays, so it may hold fewer than kTabs records; compare a tab
  // number with its size before indexing.
  std::vector<std::shared_ptr<tbl::cInstanceDungeonTable_Record>> _tabTables;
  std::shared_ptr<tbl::cInstanceDungeonTable_Record> _currentTable;
  // A plain pointer that owns nothing and is null until a lobby is given.
  UIEntry_DungeonLobby* _parent = nullptr;

 protected:
  engine::Routine Start() override;
};

class UIEntry_DungeonLobby : public UIEntry_DungeonLobbyBase {
  VORN_ENGINE_TYPE(UIEntry_DungeonLobby, UIEntry_DungeonLobbyBase)
 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_DungeonLobby>& f);
  // [panel].
  void Setup(const engine::AnyArgs& args_) override;
  void Close() override;
  void UpdateUI(const std::shared_ptr<tbl::cInstanceDungeonTable_Record>& record);
  void SetPartyList();
  void UpdateRefreshBtn();
  // Takes the record by reference, so a caller holding a shared pointer must check it for null
  // first.
  bool IsCreateDungeon(const tbl::cInstanceDungeonTable_Record& record) const;
  void SendPK_CreateDungeon();
  void SendPK_RegisterInstance();
  void SendPK_PartyCancel();
  void OnClickMatching();
  void SendPK_Matching(const std::shared_ptr<tbl::cInstanceDungeonTable_Record>& record);
  bool IsDungeonPrivate() const;
  // Changes the flag alone; the _secretTgl toggle is not moved by it.
  void SetIsDungeonPrivate(bool value) { _isDungeonPrivate = value; }
  // Returns a reference to the member, which may be null and which follows later changes of
  // _table. Copy the pointer to keep one record across a delayed action.
  const std::shared_ptr<tbl::cInstanceDungeonTable_Record>& table() const { return _table; }

  engine::Ref<UIDungeonInfo> _info;
  engine::Ref<UIDungeonPartyList> _partyList;
  engine::Ref<UIDungeonBossSkillList> _bossSkillList;
  engine::Ref<engine::Image> _bossBG;
  engine::Ref<Arvelin::UIButton> _partyListReflashBtn;
  engine::Ref<Arvelin::UIButton> _partyCreateBtn;
  engine::Ref<Arvelin::UIButton> _partyRegisterBtn;
  engine::Ref<Arvelin::UIButton> _partyCancelBtn;
  engine::Ref<Arvelin::UIButton> _partyMatchingBtn;
  engine::Ref<Arvelin::UIToggle> _secretTgl;
  engine::Ref<Arvelin::UIToggle> _partyListTgl;
  engine::Ref<Arvelin::UIToggle> _bossInfoTgl;
  engine::Ref<UITextTMPEx> _txtReflashCount;
  engine::Ref<engine::RectTransform> _goReflashRotateCount;

 protected:
  engine::Routine Start() override;

 private:
  // The action is handed over as a callback, so whatever it captures must still be valid when the
  // dialog is answered.
  void CreateDialog(std::function<void()> onRight);
  std::shared_ptr<tbl::cInstanceDungeonTable_Record> _table;
  std::string _currentBGAssetKey;
  bool _isDungeonPrivate = false;
  // A subscription held as a member, so it can be ended or replaced from any method of the lobby.
  rx::Disposable _refreshEnable;
};

// The items a dungeon's drops can give, by grade and name.
class UIPopup_DungeonDrop : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_DungeonDrop, Arvelin::UIPopup)
 public:
  enum class REWARD_DROP_TYPE : int32_t { BASIC = 0, MAJOR = 1 };
  static void DeclareFields(engine::WidgetFields<UIPopup_DungeonDrop>& f);
  // [REWARD_DROP_TYPE, vector of 64-bit drop indexes].
  void Open(engine::AnyArgs args_) override;

  engine::Ref<UITextTMPEx> _title;
  engine::Ref<Arvelin::UIButton> _closeBtn;
  engine::Ref<UILoopVerticalScrollRect> _list;
  // Several drop indexes may be listed at once; DungeonDropItems takes the same kind of vector and
  // merges them into one item list.
  std::vector<int64_t> _dropTableIndexes;
  REWARD_DROP_TYPE _type = REWARD_DROP_TYPE::BASIC;

 protected:
  engine::Routine Start() override;
};

// The items of the drops in order: merged, duplicates and monster pieces
// dropped, by grade then display name in the collation of `locale` (the
// device's when none).
std::vector<int64_t> DungeonDropItems(const std::vector<int64_t>& dropIndexes, const char* locale = nullptr);

void RegisterDungeonLobbyTemplates();
// The lobby's parts inside the dungeon screen's template: the reward icons,
// the difficulty tabs' group, and the two list tabs.
void BuildDungeonLobbyParts(engine::TemplateContext& t, UIEntry_DungeonLobby& lobby);

}  // namespace VORN
