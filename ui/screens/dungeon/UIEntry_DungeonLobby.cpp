/*
 * Runs the dungeon lobby: the dungeon's information, the open parties, the boss's skills, and the
 * buttons that create, register, cancel, join or match a party. The lobby's Setup finds the record
 * of the panel's index and difficulty and hands it to the information block and both lists, so it
 * has to succeed before the buttons do anything. A difficulty tab goes from the information block
 * up to the lobby's UpdateUI, which passes the new record back down. Party state, the party list
 * and the refresh time live in DataManager and are shared by the parts. Requests pass local checks
 * and mostly a confirm dialog first.
 */
#include "ui/screens/dungeon/UIEntry_DungeonLobby.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <unicode/coll.h>
#include <unicode/locid.h>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "ui/screens/dungeon/DungeonWidgets.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/BaseAssetManager.h"
#include "framework/Extensions.h"
#include "shell/Extensions.h"
#include "framework/MyDebug.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cDropTable.h"
#include "tables/gen/cDungeonResourceTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "ui/framework/RichTextEscape.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonLobbyRules.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace dungeon_lobby_types {
VORN_REGISTER_TYPE(UIDungeonPartySlot)
VORN_REGISTER_TYPE(UISlot_DungeonPartyListItem)
VORN_REGISTER_TYPE(UIDungeonPartyList)
VORN_REGISTER_TYPE(UIDungeonBossSkillItem)
VORN_REGISTER_TYPE(UIDungeonBossSkillList)
VORN_REGISTER_TYPE(UIDungeonInfo)
VORN_REGISTER_TYPE(UIPopup_DungeonDrop)
VORN_REGISTER_TYPE(UIEntry_DungeonLobby)
}  // namespace dungeon_lobby_types

namespace dungeon_local_UIEntry_DungeonLobby {

// Named once because the load in the item's Setup and the release in its OnDestroy have to use the
// same key.
constexpr const char* kBossSkillAtlas = "UIAtlas_Content_DungeonBossSkill";

std::string L(std::string_view key, std::initializer_list<runtime::FormatArg> args = {}) {
  return TableManager::GetLocalizeString(key, args);
}
std::string Grouped(int64_t v) { return runtime::Format("{0:N0}", {v}); }
// The key ends in the enumerator's own name, so renaming a difficulty or adding one also needs a
// string under the matching key.
std::string DifficultyText(eNetMapDifficulty d) {
  return L(std::string("UI_DUNGEON_PARTYDUNGEON_LEVEL_") + EnumNameeNetMapDifficulty(d));
}

void DungeonDialog(std::string text, std::function<void()> onRight) { dungeon_ui::Confirm(std::move(text), std::move(onRight)); }

void Message(std::string_view key) { Utils::OpenMsg(key); }

// Without a DataManager the power counts as 0, so a dungeon's whole recommended power then shows
// up as the shortfall.
int64_t TeamPower() {
  DataManager* dm = DataManager::inst();
  return dm ? dm->TeamBattlePower() : 0;
}

// The difficulties of a dungeon share one INSTANCE_INDEX, so the lookup needs the difficulty as
// well. The result can be null and the callers test it.
std::shared_ptr<tbl::cInstanceBasicTable_Record> InstanceOf(const tbl::cInstanceDungeonTable_Record& d) {
  return detail::Row(TableManager::instanceBasicTable(), d.INSTANCE_INDEX, d.DIFFICULTY_TYPE);
}

}  // namespace dungeon_local_UIEntry_DungeonLobby
using namespace dungeon_local_UIEntry_DungeonLobby;

// --- A member portrait -------------------------------------------------------------------

void UIDungeonPartySlot::DeclareFields(engine::WidgetFields<UIDungeonPartySlot>& f) {
  using S = UIDungeonPartySlot;
  f.Field("_iconFace", &S::_iconFace);
  f.Field("_level", &S::_level);
  f.Field("_name", &S::_name);
}

// Fills or empties one portrait. Null info means a free place: the face is hidden and both texts
// are blanked. The slot is reused when its row is set up again, so a face load still running for
// the previous member is stopped first; otherwise it could finish late and put the wrong face
// here.
void UIDungeonPartySlot::Setup(std::shared_ptr<NetPacket::sNetPartyListMemberInfoT> info) {
  _info = std::move(info);
  StopRoutine(_faceLoad);
  if (!_info) {
    if (_iconFace) {
      _iconFace->SetSprite(nullptr);
      dungeon_ui::Show(_iconFace.Get(), false);
    }
    dungeon_ui::Label(_level.Get(), "");
    dungeon_ui::Label(_name.Get(), "");
    return;
  }
  // The family name arrives in a network packet, so it is escaped to keep markup characters in it
  // from being read as rich text.
  dungeon_ui::Label(_name.Get(), EscapeRichText(_info->FamilyName.value_or("")));
  dungeon_ui::Label(_level.Get(), "LV." + std::to_string(_info->FamilyLevel));
  if (!_iconFace) return;
  dungeon_ui::Show(_iconFace.Get(), true);
  // The load finishes later, when the slot may be gone. The callback therefore holds a Ref and
  // tests it instead of using a bare this.
  engine::Ref<UIDungeonPartySlot> self(this);
  _faceLoad = UIManagerSprites::LoadPCFaceIcon(_info->LeaderCharacterIdx, [self](engine::Sprite* sprite) {
    if (!self) return;
    // The handle is dropped once the load has delivered, so a later StopRoutine has no finished
    // routine to act on.
    self->_faceLoad = {};
    if (self->_iconFace) self->_iconFace->SetSprite(sprite);
  });
}

void UIDungeonPartySlot::OnDestroy() { StopRoutine(_faceLoad); }

// --- A party row -------------------------------------------------------------------------

void UISlot_DungeonPartyListItem::DeclareFields(engine::WidgetFields<UISlot_DungeonPartyListItem>& f) {
  using S = UISlot_DungeonPartyListItem;
  f.Field("_challenge", &S::_challenge);
  f.Field("_slots", &S::_slots);
  f.Field("_count", &S::_count);
  f.Field("_joinBtn", &S::_joinBtn);
  f.Field("_disabled", &S::_disabled);
  f.Field("_recruiting", &S::_recruiting);
  f.Field("_myPartyCheck", &S::_myPartyCheck);
  f.Field("_Lock", &S::_Lock);
  f.Field("_LockIcon", &S::_LockIcon);
}

// Wires the taps once; what they do is decided from the row's state at the moment of the tap. The
// row can be given another party by Setup without being wired again.
engine::Routine UISlot_DungeonPartyListItem::Start() {
  engine::Ref<UISlot_DungeonPartyListItem> self(this);
  dungeon_ui::Click(_joinBtn.Get(), [self] {
    if (self) self->OnClickJoin();
  });
  // The refused state has its own button, which explains the refusal by showing the result code
  // that Setup stored last.
  dungeon_ui::Click(_disabled.Get(), [self] {
    if (self) cInstanceDungeonData::OpenDungeonErrorMsg(self->isJoinResultType);
  });
  co_return;
}

// Fills the row for one party and then picks its state in a fixed order: the player's own party
// first, then a private party, then the join check. The first match hides the controls of the
// later ones, so the join button is offered just for an open party that is not one's own. The
// difficulty text must be set before the lock icon is placed, because the icon is positioned by
// the text's width.
void UISlot_DungeonPartyListItem::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  _arg = Extensions::ParseParameter<std::shared_ptr<InstancePartyListInfo>>(args_, at, nullptr);
  if (!_arg) return;
  DataManager* dm = DataManager::inst();
  dungeon_ui::Label(_challenge.Get(), DifficultyText(_arg->Difficulty));
  const auto& members = _arg->MemberInfos.Items();
  const auto count = static_cast<int32_t>(members.size());
  // The member limit comes from the instance record; when either table record is missing, 4 is
  // used.
  const int32_t max = _arg->dungeonTable && _arg->instanceTable ? _arg->instanceTable->REQUIRE_FAMILY_MAX : 4;
  dungeon_ui::Label(_count.Get(), runtime::Format("{0}/{1}", {count, max}));
  for (size_t i = 0; i < _slots.size(); ++i) {
    UIDungeonPartySlot* slot = _slots[i].Get();
    if (!slot) continue;
    const auto n = static_cast<int32_t>(i);
    // With a dungeon record, places are shown up to the larger of the member count and the limit.
    // With 2 members and a limit of 4, places 0 and 1 get members, 2 and 3 are shown empty, and a
    // fifth would be hidden. Without a record no place is hidden.
    const bool shown = !_arg->dungeonTable || n < count || n < max;
    dungeon_ui::Show(slot, shown);
    if (shown) slot->Setup(n < count ? members[i] : nullptr);
  }
  if (_LockIcon) {
    dungeon_ui::Show(_LockIcon.Get(), _arg->IsPrivate);
    if (_arg->IsPrivate && _challenge) {
      engine::Transform* lock = _LockIcon->transform();
      engine::Vector3 p = lock->localPosition();
      // The lock sits 5 units past the difficulty text: a text 120 wide puts it at x = 125. The y
      // and z values stay as they were.
      p.x = _challenge->preferredWidth() + 5.0f;
      lock->SetLocalPosition(p);
    }
  }
  // HasParty is tested before the ids are compared, so a leftover or default party id cannot mark
  // a row as the player's own.
  const bool own = dm && dm->PartyData().HasParty() && _arg->PartyId == dm->PartyData().PartyId();
  dungeon_ui::Show(_myPartyCheck.Get(), own);
  dungeon_ui::Show(_recruiting.Get(), own);
  if (own) {
    dungeon_ui::Show(_disabled.Get(), false);
    dungeon_ui::Show(_joinBtn.Get(), false);
    dungeon_ui::Show(_Lock.Get(), false);
    return;
  }
  if (_arg->IsPrivate) {
    dungeon_ui::Show(_Lock.Get(), true);
    dungeon_ui::Show(_disabled.Get(), false);
    dungeon_ui::Show(_joinBtn.Get(), false);
    return;
  }
  dungeon_ui::Show(_Lock.Get(), false);
  // Without a DataManager or a dungeon record the check starts as INSTANCE_CHECK_NO_ITEM instead
  // of as a success.
  const eNetResultType check =
      dm && _arg->dungeonTable ? dm->IsJoinDungeon(*_arg->dungeonTable) : eNetResultType::INSTANCE_CHECK_NO_ITEM;
  // The result is kept in a member because the tap on the refused button reads it later. It also
  // shows exactly one of the two buttons that share this place.
  isJoinResultType = JoinDecision(check, count, max);
  dungeon_ui::Show(_joinBtn.Get(), isJoinResultType == eNetResultType::SUCCESS);
  dungeon_ui::Show(_disabled.Get(), isJoinResultType != eNetResultType::SUCCESS);
}

// A ready player is refused at once. The leader of a dungeon party is asked first, since joining
// elsewhere costs that leadership; others go straight on. The power check comes afterwards in
// SendPK_JoinDungeon, so a leader may have to confirm two dialogs in a row.
void UISlot_DungeonPartyListItem::OnClickJoin() {
  DataManager* dm = DataManager::inst();
  if (!dm || !_arg) return;
  cPartyData& party = dm->PartyData();
  if (party.HasParty() && party.IsReady()) {
    cInstanceDungeonData::OpenDungeonErrorMsg(eNetResultType::NOT_LEAVE_READY_STATE);
    return;
  }
  engine::Ref<UISlot_DungeonPartyListItem> self(this);
  if (party.IsLeader() && party.IsDungeonParty()) {
    DungeonDialog(L("UI_POPUP_DUNGEON_JOIN_LOST_PARTY_LEADER_TEXT"), [self] {
      if (self) self->SendPK_JoinDungeon();
    });
    return;
  }
  SendPK_JoinDungeon();
}

void UISlot_DungeonPartyListItem::SendPK_JoinDungeon() {
  DataManager* dm = DataManager::inst();
  if (!dm || !_arg) return;
  // The id is copied because the row can be handed another party while the dialog is open; the
  // confirmed join still goes to the party that was tapped.
  const uint64_t partyId = _arg->PartyId;
  // Recommended power minus the team's power. With 50000 recommended and a team of 42000 the
  // shortfall is 8000 and the dialog names it; at 50000 or more it is 0 or negative and the join
  // is sent without asking. A missing dungeon record counts as 0 recommended.
  const int64_t shortfall = (_arg->dungeonTable ? _arg->dungeonTable->ENCOURAGE_POWER : 0) - TeamPower();
  const auto join = [partyId] {
    if (DataManager* data = DataManager::inst()) data->PartyData().SendPkt_PartyJoin(partyId);
  };
  if (shortfall < 1) {
    join();
    return;
  }
  DungeonDialog(L("UI_POPUP_DUNGEON_POWER_LACK_TEXT", {Grouped(shortfall)}), join);
}

// --- The party list ------------------------------------------------------------------------

void UIDungeonPartyList::Setup(const std::shared_ptr<tbl::cInstanceDungeonTable_Record>& table) {
  // Rebuilds the rows from the party list held in DataManager, without asking the server. The
  // lobby calls it on entry, after a list reply and on the party-list event.
  _table = table;
  _type = table ? table->DIFFICULTY_TYPE : eNetMapDifficulty::NONE;
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // An id of 0 stands for having no party in the sort and the filter below.
  const uint64_t own = dm->PartyData().HasParty() ? dm->PartyData().PartyId() : 0;
  // A reference, not a copy: the sort reorders the shared list itself, so other readers of
  // PartyList see the new order too.
  auto& parties = dm->InstanceDungeonData().PartyList;
  SortDungeonParties(parties, own, table ? table->INSTANCE_INDEX : 0, _type);
  std::vector<engine::AnyList> rows;
  for (const auto& p : parties)
    if (p && IsListedParty(*p, own)) rows.push_back(engine::AnyList{p});
  // Reached with an empty vector as well, so the list is also told when no party passes the
  // filter.
  InitItemSetupArguments(rows);
}

// --- Boss skills ---------------------------------------------------------------------------

void UIDungeonBossSkillItem::DeclareFields(engine::WidgetFields<UIDungeonBossSkillItem>& f) {
  using S = UIDungeonBossSkillItem;
  f.Field("_icon", &S::_icon);
  f.Field("_screenshot", &S::_screenshot);
  f.Field("_title", &S::_title);
  f.Field("_desc", &S::_desc);
  f.Field("_hiden", &S::_hiden);
}

void UIDungeonBossSkillItem::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  _arg = Extensions::ParseParameter<std::shared_ptr<tbl::cBossSkillViewTable_Record>>(args_, at, nullptr);
  if (!_arg) return;
  // The list leaves out DISABLE rows, so what arrives here is either ENABLE or a skill to be kept
  // hidden. For the latter the cover is shown and the method stops before any name, text or
  // picture is looked up.
  if (_arg->SKILL_TYPE != eSkillViewType::ENABLE) {
    dungeon_ui::Show(_hiden.Get(), true);
    return;
  }
  dungeon_ui::Show(_hiden.Get(), false);
  const auto skill = detail::Row(TableManager::skillBasicTable(), _arg->SKILL_INDEX);
  if (!skill) return;
  dungeon_ui::Label(_title.Get(), L(skill->SKILL_NAME_STRKEY));
  dungeon_ui::Label(_desc.Get(), L(skill->SKILL_DESC_STRKEY));
  // The callbacks hold the image itself, not the item, and test it because the load may outlast
  // the cell. A null sprite leaves the icon untouched.
  engine::Ref<engine::Image> icon = _icon;
  UIManagerSprites::LoadSkillIcon(skill, [icon](engine::Sprite* sprite) {
    if (!icon || !sprite) return;
    icon->SetSprite(sprite);
    dungeon_ui::Show(icon.Get(), true);
  });
  const std::string shot = _arg->SKILL_IMAGE_ASSETKEY.str();
  if (shot.empty()) {
    dungeon_ui::Show(_screenshot.Get(), false);
    return;
  }
  engine::Ref<engine::Image> screenshot = _screenshot;
  UIManagerSprites::LoadSprite(kBossSkillAtlas, shot, [screenshot](engine::Sprite* sprite) {
    if (!screenshot) return;
    screenshot->SetSprite(sprite);
    dungeon_ui::Show(screenshot.Get(), true);
  }, true);
}

void UIDungeonBossSkillItem::OnDestroy() { UIManager::ReleaseAsset(kBossSkillAtlas, false); }

// Finds the bosses through the dungeon's clear conditions. Of the three condition and value pairs,
// the value is a boss index just where the condition is MONSTER_KILL; for other kinds it means
// something else and the pair is skipped. With MONSTER_KILL and 501 in the first pair and another
// kind in the second, the rows with BOSS_INDEX 501 are taken.
void UIDungeonBossSkillList::Setup(const std::shared_ptr<tbl::cInstanceDungeonTable_Record>& table) {
  _table = table;
  std::vector<engine::AnyList> rows;
  const auto instance = table ? InstanceOf(*table) : nullptr;
  const auto* skills = TableManager::bossSkillViewTable();
  if (instance && skills) {
    const std::pair<eClearConditionType, int64_t> conditions[] = {
        {instance->CLEAR_CONDITION_01, instance->CLEAR_VALUE_01_01},
        {instance->CLEAR_CONDITION_02, instance->CLEAR_VALUE_02_01},
        {instance->CLEAR_CONDITION_03, instance->CLEAR_VALUE_03_01}};
    for (const auto& condition : conditions) {
      if (condition.first != eClearConditionType::MONSTER_KILL) continue;
      const int64_t boss = condition.second;
      // DISABLE skills get no row, while other types that are not ENABLE do, so that the cell can
      // show them covered.
      for (const auto& r : skills->FindAll([boss](const auto& s) {
             return s && s->BOSS_INDEX == boss && s->SKILL_TYPE != eSkillViewType::DISABLE;
           }))
        rows.push_back(engine::AnyList{r});
    }
  }
  // Also runs without a record or without matches, so that the list receives an empty set of rows
  // instead of being left with those of the previous dungeon.
  InitItemSetupArguments(rows);
}

// --- The dungeon's information ------------------------------------------------------------

void UIDungeonInfo::DeclareFields(engine::WidgetFields<UIDungeonInfo>& f) {
  using I = UIDungeonInfo;
  f.Field("_title", &I::_title);
  f.Field("_content", &I::_content);
  f.Field("_DifficultyTgl", &I::_DifficultyTgl);
  f.Field("_DifficultyTglText", &I::_DifficultyTglText);
  f.Field("_difficultyLockImage", &I::_difficultyLockImage);
  f.Field("_SelcedDifficulty", &I::_SelcedDifficulty);
  f.Field("_DifficultyBtn", &I::_DifficultyBtn);
  f.Field("_RecommendPower", &I::_RecommendPower);
  f.Field("_StatusPower", &I::_StatusPower);
  f.Field("_rewardItems", &I::_rewardItems);
  f.Field("_rareRewardItems", &I::_rareRewardItems);
  f.Field("_rewardDetailBtn", &I::_rewardDetailBtn);
  f.Field("_rareRewardDetailBtn", &I::_rareRewardDetailBtn);
}

engine::Routine UIDungeonInfo::Start() {
  engine::Ref<UIDungeonInfo> self(this);
  for (size_t i = 0; i < _DifficultyTgl.size(); ++i)
    if (_DifficultyTgl[i]) {
      _DifficultyTgl[i]->onValueChanged().RemoveAllListeners();
      // Changing tabs switches one toggle off and another on. Reacting to the switch-on alone
      // makes one tab change load one record. The index i is captured by value and is the position
      // in _tabTables.
      _DifficultyTgl[i]->onValueChanged().AddListener([self, i](bool on) {
        if (self && on) self->FilteringBy(static_cast<int32_t>(i));
      });
    }
  // The record is read at the tap, not at wiring time, so the popup shows the drops of the
  // difficulty selected by then.
  const auto openDrop = [self](bool major) {
    if (!self || !self->_currentTable) return;
    const int64_t drop =
        major ? self->_currentTable->MAJOR_REWARD_DROP_INDEX : self->_currentTable->BASIC_REWARD_DROP_INDEX;
    // The popup parses its arguments by position: the reward type first, then the drop indexes.
    UIManager::OpenWindow<UIPopup_DungeonDrop>(engine::AnyList{
        major ? UIPopup_DungeonDrop::REWARD_DROP_TYPE::MAJOR : UIPopup_DungeonDrop::REWARD_DROP_TYPE::BASIC,
        std::vector<int64_t>{drop}});
  };
  dungeon_ui::Click(_rewardDetailBtn.Get(), [openDrop] { openDrop(false); });
  dungeon_ui::Click(_rareRewardDetailBtn.Get(), [openDrop] { openDrop(true); });
  dungeon_ui::Click(_DifficultyBtn.Get(), [self] {
    if (self) self->OnClickDifficulty();
  });
  co_return;
}

// Builds the difficulty tabs for one dungeon and then shows the given record through SetUI. It
// runs when the lobby is entered; a mere change of difficulty goes to SetUI alone, which leaves
// the tabs standing.
void UIDungeonInfo::Setup(const std::shared_ptr<tbl::cInstanceDungeonTable_Record>& record,
                          UIEntry_DungeonLobby* lobby) {
  _parent = lobby;
  _currentTable = record;
  // Cleared before the null check, so that after a null record FilteringBy finds no tab in range.
  _tabTables.clear();
  if (!record) return;
  // The order of this result is the order of the tabs: the toggles, their names, the lock images
  // and FilteringBy all index it with the same number.
  if (const auto* dungeons = TableManager::InstanceDungeonTable())
    _tabTables = dungeons->FindAll([&](const auto& r) { return r && r->INSTANCE_INDEX == record->INSTANCE_INDEX; });
  DataManager* dm = DataManager::inst();
  const bool inDungeonParty = dm && dm->PartyData().IsDungeonParty();
  const auto partyDungeon = dm ? dm->InstanceDungeonData().DungeonTable() : nullptr;
  for (size_t i = 0; i < kTabs; ++i) {
    // Toggles without a record are hidden. A dungeon with two difficulties uses tabs 0 and 1;
    // records beyond kTabs get no tab.
    if (i >= _tabTables.size()) {
      dungeon_ui::Show(_DifficultyTgl[i].Get(), false);
      continue;
    }
    const auto& tab = _tabTables[i];
    // The records are compared by address, so the mark appears when the party's record is the very
    // object held for this tab.
    dungeon_ui::Show(_SelcedDifficulty[i].Get(), inDungeonParty && partyDungeon && partyDungeon.get() == tab.get());
    dungeon_ui::Show(_DifficultyTgl[i].Get(), true);
    const auto* name = TableManager::dungeonDifficultyTypeString().Find(tab->DIFFICULTY_TYPE);
    dungeon_ui::Label(_DifficultyTglText[i].Get(), name ? *name : DifficultyText(tab->DIFFICULTY_TYPE));
    // Set without notifying: a normal set would run FilteringBy and, through the lobby, UpdateUI
    // while the tabs are still being built.
    if (_DifficultyTgl[i]) _DifficultyTgl[i]->SetIsOnWithoutNotify(tab->DIFFICULTY_TYPE == record->DIFFICULTY_TYPE);
  }
  SetUI(_currentTable);
}

// Shows one difficulty: texts, power, rewards and locks. It relies on _tabTables from an earlier
// Setup for the locks and does not touch which toggle is on.
void UIDungeonInfo::SetUI(const std::shared_ptr<tbl::cInstanceDungeonTable_Record>& record) {
  _currentTable = record;
  if (!record) return;
  if (const auto instance = InstanceOf(*record)) dungeon_ui::Label(_title.Get(), L(instance->TITLE_STRKEY));
  if (const auto res = detail::Row(TableManager::dungeonResourceTable(), record->RESOURCE_INDEX))
    dungeon_ui::Label(_content.Get(), L(res->DETAIL_DESC_STRKEY));
  DataManager* dm = DataManager::inst();
  const bool leadsDungeonParty = dm && dm->PartyData().IsLeader() && dm->PartyData().IsDungeonParty();
  // The change button makes sense when the player leads a dungeon party and is looking at a
  // difficulty other than the party's current one; otherwise it is hidden.
  dungeon_ui::Show(_DifficultyBtn.Get(),
           leadsDungeonParty && dm->InstanceDungeonData().Difficulty() != record->DIFFICULTY_TYPE);
  dungeon_ui::Label(_RecommendPower.Get(), Grouped(record->ENCOURAGE_POWER));
  const int64_t power = TeamPower();
  dungeon_ui::Label(_StatusPower.Get(), L(PowerGapKey(power, record->ENCOURAGE_POWER), {Grouped(power)}));
  SetRewardItems(record->BASIC_REWARD_DROP_INDEX, _rewardItems);
  SetRewardItems(record->MAJOR_REWARD_DROP_INDEX, _rareRewardItems);
  // The locks are cleared first and then set again for tabs whose preceding dungeon is not
  // cleared, so a lock disappears once that condition is met. Without a DataManager none is shown.
  for (auto& lock : _difficultyLockImage) dungeon_ui::Show(lock.Get(), false);
  for (size_t i = 0; i < _tabTables.size() && i < kTabs; ++i)
    if (dm && !dm->IsClearFrontDungeon(*_tabTables[i])) dungeon_ui::Show(_difficultyLockImage[i].Get(), true);
}

// Goes through the lobby instead of calling SetUI directly, because the panel's selection, the
// boss skills and the create button have to follow the new difficulty too. An index without a
// record is ignored.
void UIDungeonInfo::FilteringBy(int32_t tab) {
  if (tab < 0 || static_cast<size_t>(tab) >= _tabTables.size() || !_parent) return;
  _parent->UpdateUI(_tabTables[static_cast<size_t>(tab)]);
}

// Fills the icons from left to right with the items of one drop index. They are all hidden first,
// so a shorter list leaves no icon from the previous record. A skipped item uses up no icon: for
// columns A, monster piece, B and a SHOW_ITEM_COUNT of 3, A goes to icon 0 and B to icon 1.
void UIDungeonInfo::SetRewardItems(int64_t dropIndex, std::array<engine::Ref<UIItemIcon>, kIcons>& icons) {
  for (auto& icon : icons) dungeon_ui::Show(icon.Get(), false);
  const auto* drops = TableManager::dropTable();
  if (!drops) return;
  size_t slot = 0;
  for (const auto& r : drops->FindAll([dropIndex](const auto& d) {
         return d && d->DROP_INDEX == dropIndex && d->SHOW_ITEM_COUNT > 0;
       })) {
    const int64_t columns[] = {r->DROP_ITEM_INDEX_01, r->DROP_ITEM_INDEX_02, r->DROP_ITEM_INDEX_03,
                               r->DROP_ITEM_INDEX_04, r->DROP_ITEM_INDEX_05, r->DROP_ITEM_INDEX_06};
    // The cap is the length of the columns array above; a SHOW_ITEM_COUNT of 8 still reads six
    // columns and stays inside it.
    const int32_t take = std::min<int32_t>(r->SHOW_ITEM_COUNT, 6);
    for (int32_t c = 0; c < take; ++c) {
      // Leaves both loops as soon as the icons are used up; further drops are not shown here.
      if (slot >= icons.size()) return;
      const auto item = detail::Row(TableManager::itemBasicTable(), columns[c]);
      if (!item || item->ITEM_TYPE_02 == eNetItemSubType::MONSTER_PIECE) continue;
      dungeon_ui::Show(icons[slot].Get(), true);
      if (icons[slot]) icons[slot]->Setup(engine::AnyList{columns[c]});
      ++slot;
    }
  }
}

void UIDungeonInfo::OnClickDifficulty() {
  DataManager* dm = DataManager::inst();
  if (!dm || !_currentTable) return;
  if (!dm->PartyData().IsLeader()) {
    Message("ERRMSG_DUNGEON_PARTYDUNGEON_LEVEL_CHANGE_NOT_LEADER");
    return;
  }
  // The shown difficulty must pass the same join check as a party row before the leader is asked
  // to confirm.
  const eNetResultType check = dm->IsJoinDungeon(*_currentTable);
  if (check != eNetResultType::SUCCESS) {
    cInstanceDungeonData::OpenDungeonErrorMsg(check);
    return;
  }
  const int64_t shortfall = _currentTable->ENCOURAGE_POWER - TeamPower();
  // The dialog keeps this record, so picking another tab while it is open does not change what the
  // confirmation sends.
  const auto table = _currentTable;
  DungeonDialog(shortfall < 1 ? L("UI_POPUP_DUNGEON_LEVEL_CHANGE_TEXT")
                              : L("UI_POPUP_DUNGEON_LEVEL_CHANGE_POWER_LACK_TEXT", {Grouped(shortfall)}),
                [table] {
                  if (DataManager* data = DataManager::inst())
                    data->InstanceDungeonData().SendPkt_PartyChangeInstance(eNetPartyType::INSTANCE,
                                                                            table->INSTANCE_INDEX, table->DIFFICULTY_TYPE);
                });
}

// --- The lobby ---------------------------------------------------------------------------------

void UIEntry_DungeonLobby::DeclareFields(engine::WidgetFields<UIEntry_DungeonLobby>& f) {
  using E = UIEntry_DungeonLobby;
  f.Field("_info", &E::_info);
  // The 700 by 420 given here for both lists is also the size BuildDungeonLobbyParts places them
  // at.
  LoopListField(f, "_partyList", &E::_partyList, {"UISlot_DungeonPartyListItem", {700.0f, 420.0f}});
  LoopListField(f, "_bossSkillList", &E::_bossSkillList, {"UIDungeonBossSkillItem", {700.0f, 420.0f}});
  f.Field("_bossBG", &E::_bossBG);
  f.Field("_partyListReflashBtn", &E::_partyListReflashBtn);
  f.Field("_partyCreateBtn", &E::_partyCreateBtn);
  f.Field("_partyRegisterBtn", &E::_partyRegisterBtn);
  f.Field("_partyCancelBtn", &E::_partyCancelBtn);
  f.Field("_partyMatchingBtn", &E::_partyMatchingBtn);
  f.Field("_secretTgl", &E::_secretTgl);
  f.Field("_partyListTgl", &E::_partyListTgl);
  f.Field("_bossInfoTgl", &E::_bossInfoTgl);
  f.Field("_txtReflashCount", &E::_txtReflashCount);
  f.Field("_goReflashRotateCount", &E::_goReflashRotateCount);
}

engine::Routine UIEntry_DungeonLobby::Start() {
  engine::Ref<UIEntry_DungeonLobby> self(this);
  // Wraps a member function as a click handler that checks that the lobby still exists before
  // calling it.
  const auto on = [self](Arvelin::UIButton* b, void (UIEntry_DungeonLobby::*act)()) {
    dungeon_ui::Click(b, [self, act] {
      if (self) (self.Get()->*act)();
    });
  };
  on(_partyListReflashBtn.Get(), &UIEntry_DungeonLobby::SetPartyList);
  on(_partyCreateBtn.Get(), &UIEntry_DungeonLobby::SendPK_CreateDungeon);
  on(_partyRegisterBtn.Get(), &UIEntry_DungeonLobby::SendPK_RegisterInstance);
  on(_partyCancelBtn.Get(), &UIEntry_DungeonLobby::SendPK_PartyCancel);
  on(_partyMatchingBtn.Get(), &UIEntry_DungeonLobby::OnClickMatching);
  // Another source has changed the party's privacy. The toggle is corrected without notifying,
  // because its listener would send the change back as a new request. The cells are refreshed so
  // that the rows can show the new state.
  rx::AddTo(EventManager::OnEventAsObservable<cPartyChangePrivateEvent>(eEventType::PARTY_CHANGE_PRIVATE)
                .Subscribe([self](const std::shared_ptr<cPartyChangePrivateEvent>& e) {
                  if (!self || !e) return;
                  if (self->_secretTgl) self->_secretTgl->SetIsOnWithoutNotify(e->_isPrivate);
                  if (self->_partyList) self->_partyList->RefreshCells();
                }),
            this);
  // Rebuilds the rows with the record selected when the event arrives, not the one from when the
  // lobby was opened.
  rx::AddTo(EventManager::OnEventAsObservable<cEventBase>(eEventType::UPDATE_DUNGEON_PARTY_LIST)
                .Subscribe([self](const std::shared_ptr<cEventBase>&) {
                  if (self && self->_partyList) self->_partyList->Setup(self->_table);
                }),
            this);
  // Drives the refresh countdown once a second, and skips the work while the lobby is not visible.
  rx::AddTo(rx::Interval(1.0f).Subscribe([self](int64_t) {
    if (self && self->gameObject()->activeInHierarchy()) self->UpdateRefreshBtn();
  }),
            this);
  if (_secretTgl)
    _secretTgl->onValueChanged().AddListener([self](bool value) {
      DataManager* dm = DataManager::inst();
      if (!self || !dm) return;
      // Without a party there is nothing to change on the server, so the choice is remembered here
      // and goes out with the create request through IsDungeonPrivate.
      if (!dm->PartyData().HasParty()) {
        self->_isDungeonPrivate = value;
        return;
      }
      // A member cannot change it; the toggle goes back.
      if (!dm->PartyData().SendPkt_PartyChangePrivate(value) && self->_secretTgl)
        self->_secretTgl->SetIsOnWithoutNotify(!value);
    });
  co_return;
}

// An existing party's own flag wins over the toggle's remembered value, which counts only while
// there is no party information.
bool UIEntry_DungeonLobby::IsDungeonPrivate() const {
  DataManager* dm = DataManager::inst();
  if (dm && dm->PartyData().PartyInfo()) return dm->PartyData().PartyInfo()->_isPrivate;
  return _isDungeonPrivate;
}

void UIEntry_DungeonLobby::Setup(const engine::AnyArgs& args_) {
  int at = 0;
  _panel = Extensions::ParseParameter<UIPanel_Dungeon*>(args_, at, nullptr);
  if (!_panel) return;
  // The panel holds the selection; the lobby derives its record from it. When the pair has no
  // record, the method logs and stops before touching the parts.
  _table = FindInstanceDungeon(_panel->TableIndex(), _panel->Difficulty());
  if (!_table) {
    MyDebug::LogError(runtime::Format("UIEntry_DungeonLobby.Setup : no dungeon {0} at {1}",
                                      {_panel->TableIndex(), EnumNameeNetMapDifficulty(_panel->Difficulty())}));
    return;
  }
  if (_info) _info->Setup(_table, this);
  if (_bossSkillList) _bossSkillList->Setup(_table);
  if (const auto res = detail::Row(TableManager::dungeonResourceTable(), _table->RESOURCE_INDEX)) {
    const auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(res->IMAGE_ASSETKEY_02.str()));
    // The background is loaded again just when the asset name differs. The old asset has to be
    // released before the key is overwritten, since the key is the sole record of what to release.
    // Close empties the key, so reopening the same dungeon loads the picture anew.
    if (asset && asset->ASSET_NAME.str() != _currentBGAssetKey) {
      if (!_currentBGAssetKey.empty()) UIManager::ReleaseAsset(_currentBGAssetKey, false);
      _currentBGAssetKey = asset->ASSET_NAME.str();
      engine::Ref<engine::Image> bg = _bossBG;
      StartRoutine(Arvelin::BaseAssetManager::LoadSingleSpriteAsync(_currentBGAssetKey, [bg](engine::Sprite* sprite) {
        if (bg) bg->SetSprite(sprite);
      }));
    }
  }
  if (_secretTgl) _secretTgl->SetIsOnWithoutNotify(IsDungeonPrivate());
  DataManager* dm = DataManager::inst();
  const bool leader = dm && dm->PartyData().HasParty() && dm->PartyData().IsLeader();
  // The three buttons share one decision. The leader of a NORMAL party can register it for a
  // dungeon, the leader of another type can cancel, and a member or a player without a party sees
  // the create button.
  if (leader) {
    const bool normal = dm->PartyData().PartyType() == eNetPartyType::NORMAL;
    dungeon_ui::Show(_partyCreateBtn.Get(), false);
    dungeon_ui::Show(_partyRegisterBtn.Get(), normal);
    dungeon_ui::Show(_partyCancelBtn.Get(), !normal);
  } else {
    dungeon_ui::Show(_partyCreateBtn.Get(), true);
    dungeon_ui::Show(_partyRegisterBtn.Get(), false);
    dungeon_ui::Show(_partyCancelBtn.Get(), false);
  }
  // Setting the toggles silently also skips the listeners that switch between the two lists, so
  // the lists are shown and hidden by hand below.
  if (_partyListTgl) _partyListTgl->SetIsOnWithoutNotify(true);
  if (_bossInfoTgl) _bossInfoTgl->SetIsOnWithoutNotify(false);
  // Shows the parties already known; SetPartyList below asks for new ones, and its reply fills the
  // list again.
  if (_partyList) _partyList->Setup(_table);
  dungeon_ui::Show(_partyList.Get(), true);
  dungeon_ui::Show(_bossSkillList.Get(), false);
  SetPartyList();
  // Called directly so that the countdown is right at once instead of after the next one-second
  // tick.
  UpdateRefreshBtn();
  if (_partyCreateBtn) _partyCreateBtn->SetInteractable(IsCreateDungeon(*_table));
}

void UIEntry_DungeonLobby::Close() {
  UIEntry_DungeonLobbyBase::Close();
  // The image lets go of the sprite before its asset is released, so it does not keep drawing
  // released data.
  if (_bossBG) _bossBG->SetSprite(nullptr);
  if (_currentBGAssetKey.empty()) return;
  UIManager::ReleaseAsset(_currentBGAssetKey, true);
  // With the key emptied, a second Close returns before releasing the asset again.
  _currentBGAssetKey.clear();
}

// Switches the open lobby to another difficulty. The panel is told as well, because Setup takes
// its record from the panel and would otherwise return to the old difficulty. The information
// block gets SetUI instead of Setup, which keeps its tabs.
void UIEntry_DungeonLobby::UpdateUI(const std::shared_ptr<tbl::cInstanceDungeonTable_Record>& record) {
  if (!record) return;
  _table = record;
  if (_panel) _panel->SetSelected(_panel->Mode(), record->INSTANCE_INDEX, record->DIFFICULTY_TYPE);
  if (_info) _info->SetUI(record);
  if (_bossSkillList) _bossSkillList->Setup(_table);
  if (_partyCreateBtn) _partyCreateBtn->SetInteractable(IsCreateDungeon(*_table));
}

// Asks for the dungeon's parties and handles the rest in the reply: it takes over the refresh
// time, blocks the button until then and rebuilds the rows. The index is that of the request,
// while the rows use the record selected when the reply arrives.
void UIEntry_DungeonLobby::SetPartyList() {
  DataManager* dm = DataManager::inst();
  if (!dm || !_table) return;
  engine::Ref<UIEntry_DungeonLobby> self(this);
  const int64_t index = _table->INSTANCE_INDEX;
  dm->InstanceDungeonData().SendPK_InstancePartyList(index, _table->DIFFICULTY_TYPE, [self, index] {
    DataManager* data = DataManager::inst();
    if (!self || !data) return;
    cInstanceDungeonData& instance = data->InstanceDungeonData();
    // Refresh times are stored per dungeon index; the single shared value is replaced by this
    // dungeon's, because UpdateRefreshBtn reads that one.
    if (const float* stored = instance.ReflashPartyListInfoTimeDic.Find(index))
      instance.ReflashPartyListInfoTime = *stored;
    // The stored time is a point on the engine clock, not a duration. A stored 130 at time 125
    // leaves 5, so the button stays off for 5 seconds.
    const float left = instance.ReflashPartyListInfoTime - engine::Time::time();
    if (left > 0.0f && self->_partyListReflashBtn) {
      self->_partyListReflashBtn->SetInteractable(false);
      // The earlier timer is ended first; left running, it would enable the button before the new
      // waiting time is over.
      self->_refreshEnable.Dispose();
      self->_refreshEnable = rx::Timer(left).Subscribe([self](int64_t) {
        if (self && self->_partyListReflashBtn) self->_partyListReflashBtn->SetInteractable(true);
      });
      rx::AddTo(self->_refreshEnable, self.Get());
    }
    if (self->_partyList) self->_partyList->Setup(self->_table);
  });
}

// Updates the countdown display alone; the button itself is enabled by the timer in SetPartyList.
// Below zero both parts are hidden, while exactly zero still counts as waiting.
void UIEntry_DungeonLobby::UpdateRefreshBtn() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const float remaining = dm->InstanceDungeonData().ReflashPartyListInfoTime - engine::Time::time();
  if (remaining < 0.0f) {
    dungeon_ui::Show(_txtReflashCount.Get(), false);
    dungeon_ui::Show(_goReflashRotateCount.Get(), false);
    return;
  }
  dungeon_ui::Show(_goReflashRotateCount.Get(), true);
  dungeon_ui::Show(_txtReflashCount.Get(), true);
  dungeon_ui::Label(_txtReflashCount.Get(), std::to_string(RefreshSeconds(remaining)));
}

// Not a silent test: a failure also shows its message, so calling it to enable a button can tell
// the player something. The ticket is checked before the preceding dungeon, and just the first
// failure is reported.
bool UIEntry_DungeonLobby::IsCreateDungeon(const tbl::cInstanceDungeonTable_Record& record) const {
  DataManager* dm = DataManager::inst();
  if (!dm) return false;
  if (!dm->IsHaveDungeonTicket(record)) {
    Message("ERRMSG_DUNGEON_PARTYDUNGEON_NO_TICKET_SOLO");
    return false;
  }
  if (!dm->IsClearFrontDungeon(record)) {
    Message("ERRMSG_DUNGEON_PARTYDUNGEON_NOT_CLEAR_BEFORESTAGE_SOLO");
    return false;
  }
  return true;
}

// Asks for confirmation before creating or registering and runs onRight on agreement. It reads
// _table without testing it, so callers must have done so. The two texts take their arguments in
// different orders: difficulty, shortfall, privacy with a lack of power, and difficulty, privacy
// without one.
void UIEntry_DungeonLobby::CreateDialog(std::function<void()> onRight) {
  const int64_t shortfall = _table->ENCOURAGE_POWER - TeamPower();
  const bool isPrivate = shortfall > 0 ? IsDungeonPrivate() : (_secretTgl && _secretTgl->isOn());
  const std::string privacy = L(isPrivate ? "UI_DUNGEON_PRIVATE_PARTY" : "UI_DUNGEON_OPEN_PARTY");
  const std::string difficulty = DifficultyText(_table->DIFFICULTY_TYPE);
  DungeonDialog(shortfall > 0 ? L("UI_POPUP_DUNGEON_CREATE_PARTY_POWER_LACK_TEXT", {difficulty, Grouped(shortfall), privacy})
                              : L("UI_POPUP_DUNGEON_CREATE_PARTY_TEXT", {difficulty, privacy}),
                std::move(onRight));
}

void UIEntry_DungeonLobby::SendPK_CreateDungeon() {
  if (!_table || !IsCreateDungeon(*_table)) return;
  engine::Ref<UIEntry_DungeonLobby> self(this);
  // The record is fixed when the dialog opens, but the privacy is read on confirmation, so a
  // change made in between still counts.
  const auto table = _table;
  CreateDialog([self, table] {
    DataManager* dm = DataManager::inst();
    if (!self || !dm) return;
    dm->PartyData().SendPkt_PartyCreate(eNetPartyType::INSTANCE, eNetPartyJoinType::AUTO, eNetPartyInviteType::EVERYONE,
                                        "", table->INSTANCE_INDEX, table->DIFFICULTY_TYPE, self->IsDungeonPrivate(), 0, 0,
                                        200);
  });
}

// Turns the party the player already has into a dungeon party instead of creating one. A leader
// whose party is already registered is sent back without a message.
void UIEntry_DungeonLobby::SendPK_RegisterInstance() {
  DataManager* dm = DataManager::inst();
  if (!dm || !_table) return;
  if (dm->PartyData().IsLeader() && dm->PartyData().IsDungeonParty()) return;
  if (!IsCreateDungeon(*_table)) return;
  const auto table = _table;
  CreateDialog([table] {
    if (DataManager* data = DataManager::inst())
      data->InstanceDungeonData().SendPkt_PartyChangeInstance(eNetPartyType::INSTANCE, table->INSTANCE_INDEX,
                                                              table->DIFFICULTY_TYPE);
  });
}

void UIEntry_DungeonLobby::SendPK_PartyCancel() {
  DataManager* dm = DataManager::inst();
  if (!dm || !dm->PartyData().IsLeader() || !dm->PartyData().IsDungeonParty()) return;
  // Cancelling uses the same request as registering: the party goes back to NORMAL with index 0
  // and no difficulty, and is not disbanded here.
  dm->InstanceDungeonData().SendPkt_PartyChangeInstance(eNetPartyType::NORMAL, 0, eNetMapDifficulty::NONE);
}

// A player without a party is matched for the shown dungeon after the entry check. With a party,
// the player must lead it and it must have room; matching then costs the leadership, which is why
// a dialog comes first.
void UIEntry_DungeonLobby::OnClickMatching() {
  DataManager* dm = DataManager::inst();
  if (!dm || !_table) return;
  cPartyData& party = dm->PartyData();
  if (!party.HasParty()) {
    if (IsCreateDungeon(*_table)) SendPK_Matching(_table);
    return;
  }
  if (!party.IsLeader()) {
    Message("ERRMSG_DUNGEON_PARTYDUNGEON_NOT_PARTY_LEADER");
    return;
  }
  if (dm->InstanceDungeonData().IsDungeonFullParty()) {
    Message("ERRMSG_DUNGEON_PARTYDUNGEON_MATCHING_FULL_PARTY");
    return;
  }
  // A dungeon party is matched for the dungeon it is registered for, even when the lobby shows
  // another difficulty. The shown record is used for a normal party or when the registered record
  // is not known.
  const auto target = party.IsDungeonParty() && dm->InstanceDungeonData().DungeonTable()
                          ? dm->InstanceDungeonData().DungeonTable()
                          : _table;
  if (!IsCreateDungeon(*target)) return;
  engine::Ref<UIEntry_DungeonLobby> self(this);
  DungeonDialog(L("UI_POPUP_DUNGEON_MATCHING_LOST_PARTY_LEADER_TEXT"), [self, target] {
    if (self) self->SendPK_Matching(target);
  });
}

void UIEntry_DungeonLobby::SendPK_Matching(const std::shared_ptr<tbl::cInstanceDungeonTable_Record>& record) {
  if (!record) return;
  const int64_t index = record->INSTANCE_INDEX;
  const eNetMapDifficulty difficulty = record->DIFFICULTY_TYPE;
  // Index and difficulty are copied into the action, so the confirmed request does not depend on
  // the lobby still being open or on its selection.
  const auto send = [index, difficulty] { NetworkManager::inst().SendNtfyInstanceQuickMatching(index, difficulty); };
  const int64_t shortfall = record->ENCOURAGE_POWER - TeamPower();
  if (shortfall < 1) {
    send();
    return;
  }
  DungeonDialog(L("UI_POPUP_DUNGEON_POWER_LACK_TEXT", {Grouped(shortfall)}), send);
}

// --- The reward popup ------------------------------------------------------------------------------

namespace dungeon_local_UIEntry_DungeonLobby {

// One collator per locale, made on first use (the main thread's only).
const icu::Collator* CollatorFor(const char* locale) {
  static std::map<std::string, std::unique_ptr<icu::Collator>> made;
  // A null locale means ICU's default one. Its resolved name is the map key, so naming the default
  // locale explicitly finds the same collator.
  const icu::Locale where = locale ? icu::Locale(locale) : icu::Locale::getDefault();
  auto& slot = made[where.getName()];
  if (!slot) {
    // ICU functions do nothing when the status passed in already holds a failure, so it has to
    // start at U_ZERO_ERROR. Falling back to a more general locale is reported as a warning, which
    // U_FAILURE does not count, so that collator is kept.
    UErrorCode status = U_ZERO_ERROR;
    slot.reset(icu::Collator::createInstance(where, status));
    if (U_FAILURE(status)) {
      MyDebug::LogError(runtime::Format("UIPopup_DungeonDrop : no collation for {0}", {std::string(where.getName())}));
      // The entry stays null after a failure, so the next call tries again and the sort falls back
      // to comparing the plain names.
      slot.reset();
    }
  }
  return slot.get();
}

}  // namespace dungeon_local_UIEntry_DungeonLobby

// Gathers the distinct items of the given drop indexes and returns them by grade, then by name. An
// item keeps its first appearance: rows holding 11, 12, 0 and 12, 13 give 11, 12, 13 before the
// sort. No drop table or no matching row gives an empty result.
std::vector<int64_t> DungeonDropItems(const std::vector<int64_t>& dropIndexes, const char* locale) {
  struct Entry {
    int64_t index;
    eNetGradeType grade;
    std::string name;
  };
  std::vector<Entry> items;
  const auto* drops = TableManager::dropTable();
  const auto* table = TableManager::itemBasicTable();
  if (!drops) return {};
  for (const int64_t drop : dropIndexes)
    for (const auto& r : drops->FindAll([drop](const auto& d) { return d && d->DROP_INDEX == drop; })) {
      // The popup lists all ten columns and ignores SHOW_ITEM_COUNT, unlike the icons in
      // SetRewardItems, so it can show more than they do.
      const int64_t columns[] = {r->DROP_ITEM_INDEX_01, r->DROP_ITEM_INDEX_02, r->DROP_ITEM_INDEX_03,
                                 r->DROP_ITEM_INDEX_04, r->DROP_ITEM_INDEX_05, r->DROP_ITEM_INDEX_06,
                                 r->DROP_ITEM_INDEX_07, r->DROP_ITEM_INDEX_08, r->DROP_ITEM_INDEX_09,
                                 r->DROP_ITEM_INDEX_10};
      for (const int64_t index : columns) {
        // A column holding 0 or less has no item; skipping it here also keeps it out of the error
        // log below.
        if (index <= 0) continue;
        if (std::any_of(items.begin(), items.end(), [index](const Entry& e) { return e.index == index; })) continue;
        std::shared_ptr<tbl::cItemBasicTable_Record> item;
        if (!table || !table->TryGetRecord(tbl::cItemBasicTable_Key(index), item) || !item) {
          MyDebug::LogError(runtime::Format("UIPopup_DungeonDrop.AddItemList : Not Find itemBasicTable : {0}", {index}));
          continue;
        }
        if (item->ITEM_TYPE_02 == eNetItemSubType::MONSTER_PIECE) continue;
        items.push_back({index, item->ITEM_GRADE_TYPE, item->GetItemName("")});
      }
    }
  // Names in the device culture's order; without a collator, in code-point order.
  const icu::Collator* collator = CollatorFor(locale);
  // A stable sort keeps items of equal grade and name in table order. The comparison must return
  // false for equals, as the sort requires, so only UCOL_LESS counts as less.
  std::stable_sort(items.begin(), items.end(), [collator](const Entry& a, const Entry& b) {
    if (a.grade != b.grade) return a.grade < b.grade;
    if (!collator) return a.name < b.name;
    UErrorCode status = U_ZERO_ERROR;
    return collator->compareUTF8(a.name, b.name, status) == UCOL_LESS;
  });
  std::vector<int64_t> out;
  out.reserve(items.size());
  for (const Entry& e : items) out.push_back(e.index);
  return out;
}

void UIPopup_DungeonDrop::DeclareFields(engine::WidgetFields<UIPopup_DungeonDrop>& f) {
  using P = UIPopup_DungeonDrop;
  f.Field("_title", &P::_title);
  f.Field("_closeBtn", &P::_closeBtn);
  LoopListField(f, "_list", &P::_list, {std::string(kDungeonRewardItemCell), {600.0f, 500.0f}});
}

engine::Routine UIPopup_DungeonDrop::Start() {
  dungeon_ui::Click(_closeBtn.Get(), [] { UIManager::CloseWindow<UIPopup_DungeonDrop>(false); });
  co_return;
}

// Declares the arguments Open accepts, in the order in which it parses them. Both are optional:
// without them the popup opens as BASIC with no drop indexes and thus an empty list.
VORN_OPEN_SHAPE(UIPopup_DungeonDrop, Opt<REWARD_DROP_TYPE>, Opt<std::vector<int64_t>>)
void UIPopup_DungeonDrop::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int at = 0;
  _type = Extensions::ParseParameter<REWARD_DROP_TYPE>(args_, at, REWARD_DROP_TYPE::BASIC);
  _dropTableIndexes = Extensions::ParseParameter<std::vector<int64_t>>(args_, at, {});
  dungeon_ui::Label(_title.Get(), L(_type == REWARD_DROP_TYPE::MAJOR ? "UI_DUNGEON_PARTYDUNGEON_MAJOR_REWARD"
                                                            : "UI_DUNGEON_PARTYDUNGEON_BASIC_REWARD"));
  if (!_list) return;
  std::vector<engine::AnyList> rows;
  for (const int64_t index : DungeonDropItems(_dropTableIndexes)) {
    const auto item = detail::Row(TableManager::itemBasicTable(), index);
    // The second value is 0 for a currency and 1 for other items, and also 1 when the item's
    // record is not found.
    rows.push_back(engine::AnyList{index, int32_t{item && item->ITEM_TYPE_01 == eItemType::CURRENCY ? 0 : 1}});
  }
  _list->InitItemSetupArguments(rows);
}

// --- Templates -----------------------------------------------------------------------------------

void RegisterDungeonLobbyTemplates() {
  engine::Templates::RegisterDefault<UISlot_DungeonPartyListItem>(
      [](engine::TemplateContext& t) { engine::EnsureRectTransform(&t.root())->SetSizeDelta({700.0f, 100.0f}); },
      [](engine::TemplateContext&, UISlot_DungeonPartyListItem& row) {
        // Portraits 90 wide are set 100 apart from -250, so the first three stand at -250, -150
        // and -50. A missing slot takes no position.
        float x = -250.0f;
        for (auto& slot : row._slots)
          if (slot) {
            Place(slot.Get(), x, 0.0f, 90.0f, 90.0f);
            x += 100.0f;
          }
        // Both buttons get the same place because Setup shows at most one of them.
        Place(row._joinBtn.Get(), 280.0f, 0.0f, 120.0f, 60.0f);
        Place(row._disabled.Get(), 280.0f, 0.0f, 120.0f, 60.0f);
      });
  engine::Templates::RegisterDefault<UIDungeonBossSkillItem>(
      [](engine::TemplateContext& t) { engine::EnsureRectTransform(&t.root())->SetSizeDelta({700.0f, 100.0f}); });
  RegisterWindowTemplate<UIPopup_DungeonDrop>([](engine::TemplateContext&, UIPopup_DungeonDrop& p) {
    Place(p._closeBtn.Get(), 280.0f, 280.0f, 60.0f, 60.0f);
    Place(p._list.Get(), 0.0f, -20.0f, 600.0f, 500.0f);
  });
}

void BuildDungeonLobbyParts(engine::TemplateContext& /*t*/, UIEntry_DungeonLobby& lobby) {
  // The info on the left, the lists on the right, the buttons along the foot.
  Place(lobby._info.Get(), -350.0f, 0.0f, 500.0f, 500.0f);
  // The two lists share one rectangle; the tabs show one and hide the other.
  Place(lobby._partyList.Get(), 300.0f, 0.0f, 700.0f, 420.0f);
  Place(lobby._bossSkillList.Get(), 300.0f, 0.0f, 700.0f, 420.0f);
  Place(lobby._partyListTgl.Get(), 150.0f, 240.0f, 140.0f, 40.0f);
  Place(lobby._bossInfoTgl.Get(), 300.0f, 240.0f, 140.0f, 40.0f);
  Place(lobby._secretTgl.Get(), 450.0f, 240.0f, 100.0f, 40.0f);
  // Counts the buttons from the left in steps of 130: -100, 30, 160, 290, 420. Hidden buttons keep
  // their position, so nothing moves when Setup swaps create, register and cancel.
  int i = 0;
  for (engine::Component* b : std::initializer_list<engine::Component*>{
           lobby._partyListReflashBtn.Get(), lobby._partyCreateBtn.Get(), lobby._partyRegisterBtn.Get(),
           lobby._partyCancelBtn.Get(), lobby._partyMatchingBtn.Get()})
    Place(b, -100.0f + 130.0f * static_cast<float>(i++), -300.0f, 120.0f, 50.0f);
  if (UIDungeonInfo* info = lobby._info.Get()) {
    for (size_t k = 0; k < UIDungeonInfo::kTabs; ++k)
      Place(info->_DifficultyTgl[k].Get(), -180.0f + 120.0f * static_cast<float>(k), 220.0f, 110.0f, 40.0f);
    Place(info->_DifficultyBtn.Get(), 0.0f, 160.0f, 160.0f, 40.0f);
    Place(info->_rewardDetailBtn.Get(), 200.0f, -120.0f, 80.0f, 40.0f);
    Place(info->_rareRewardDetailBtn.Get(), 200.0f, -200.0f, 80.0f, 40.0f);
    BuildTabSet(*info->gameObject(), info->_DifficultyTgl, std::nullopt);
    for (size_t i = 0; i < UIDungeonInfo::kTabs; ++i) {
      // Each tab's name sits on its tab.
      if (info->_DifficultyTgl[i] && info->_DifficultyTglText[i])
        info->_DifficultyTglText[i]->transform()->SetParent(info->_DifficultyTgl[i]->transform(), false);
    }
  }
  // The list tab shows the parties, the boss tab the boss's skills.
  BuildTabSet(*lobby.gameObject(), {lobby._partyListTgl.Get(), lobby._bossInfoTgl.Get()}, std::nullopt);
  engine::Ref<UIEntry_DungeonLobby> self(&lobby);
  // Each tab's listener sets both lists, so the switch-on alone is enough and the switch-off is
  // ignored. It holds a Ref because the toggle may still fire after the lobby is gone.
  const auto wire = [&](Arvelin::UIToggle* toggle, bool parties) {
    if (!toggle) return;
    toggle->onValueChanged().AddListener([self, parties](bool on) {
      if (!self || !on) return;
      dungeon_ui::Show(self->_partyList.Get(), parties);
      dungeon_ui::Show(self->_bossSkillList.Get(), !parties);
    });
  };
  wire(lobby._partyListTgl.Get(), true);
  wire(lobby._bossInfoTgl.Get(), false);
}

}  // namespace VORN
