/*
 * Tracks the player's own outlaw state and its countdown, the penalty debuffs that follow from it,
 * and the player family being pursued on the field. State messages write `info` first, then the
 * end moment, and rebuild the debuffs last, because the rebuild reads `info`. A pursuit starts in
 * TrySetupBaronTarget, which either begins it at once or first has the server put the player into
 * the waiting state. `_targets` and `_targetPawnDatas` are matched by index, so they are sized
 * together, and their entries are blanked rather than erased.
 */
#include "state/models/cBaronData.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Time.h"
#include "framework/MyDebug.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/EventManager.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "state/cBasePawnData.h"
#include "state/cOptionData.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "state/models/ModelTables.h"
#include "state/models/cGuildData.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/gen/cBaronTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace C2S = NetPacket::C2S;

namespace {

constexpr const char* kBaronLogColor = "#FF00FFFF";

// "{0}(LV.{1} {2})": family name, level and the hero's localised name.
std::string BaronTargetLabel(const cOtherPawnData& target, std::string_view format) {
  // A hero without a table row leaves the name empty, so the label then reads like "Name(LV.12 )".
  const auto hero = models::Row(TableManager::characterBasicTable(), target.GetTableIndex());
  const std::string heroName = hero ? TableManager::GetLocalizeString(hero->CHARACTER_NAME_STRKEY) : std::string();
  return runtime::Format(format, {target.GetName(), target.GetLevel(), heroName});
}

// The fallback covers both a table that is not there and, through TryGetString, the look-up
// itself. Only one branch of the conditional runs, so the fallback has not been moved from when it
// is returned directly.
std::string BaronSystemString(const char* key, std::string fallback) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetString(key, std::move(fallback)) : fallback;
}

}  // namespace

// --- Own state ----------------------------------------------------------------------

float cBaronData::RemainingTick() const {
  // Turns negative once the end moment has passed; nothing here holds it at 0.
  return static_cast<float>(_baronEndTick - engine::Time::realtimeSinceStartupAsDouble());
}

// The server sends the time left in milliseconds (the penalty debuffs take it
// as a buff's time); the end moment is kept in seconds.
void cBaronData::SetEndTick(int64_t remainingMs) {
  // With the clock at 100 s, 90000 ms left gives an end moment of 190 s.
  _baronEndTick = engine::Time::realtimeSinceStartupAsDouble() + static_cast<double>(remainingMs) * 0.001;
}

// A null record leaves the current state as it is. Otherwise the pointer itself is kept, not a
// copy, so later edits through `info` are seen by whoever else holds the record.
void cBaronData::Apply(std::shared_ptr<NetPacket::sNetBaronInfoT> baronInfo_) {
  if (!baronInfo_) return;
  info = std::move(baronInfo_);
  SetEndTick(info->BaronRemainingTick);
  RefreshBaronPenelty();
}

// Takes the state and the time from the reply and leaves the level as held. The record is created
// on demand, since this can arrive before Apply has set one.
void cBaronData::ChangeBaronState(const C2S::sNetRecv_ChangeBaronStateWaitT& recvPkt_) {
  if (!info) info = std::make_shared<NetPacket::sNetBaronInfoT>();
  info->BaronState = recvPkt_.BaronStateType;
  info->BaronRemainingTick = recvPkt_.RemainingTick;
  SetEndTick(recvPkt_.RemainingTick);
  RefreshBaronPenelty();
}

// Differs from ChangeBaronState in that the level comes along too. It has to be stored before the
// refresh, which picks the penalty row by it.
void cBaronData::UpdateBaronState(const C2S::sNetRecv_NtfyUpdateBaronStateT& recvPkt_) {
  if (!info) info = std::make_shared<NetPacket::sNetBaronInfoT>();
  info->BaronState = recvPkt_.BaronStateType;
  info->BaronRemainingTick = recvPkt_.RemainingTick;
  info->BaronLevel = recvPkt_.Level;
  SetEndTick(recvPkt_.RemainingTick);
  RefreshBaronPenelty();
}

// Changes the level only: the end moment keeps running as it was, while the debuffs are rebuilt
// from the new level's row.
void cBaronData::UpdateBaronLv(int16_t level_) {
  if (!info) info = std::make_shared<NetPacket::sNetBaronInfoT>();
  info->BaronLevel = level_;
  RefreshBaronPenelty();
}

// The penalty applies to the whole family, so the buff event goes out for each filled pawn slot,
// not just for one pawn.
void cBaronData::RaiseOwnBuffUpdates() const {
  auto* dm = DataManager::inst();
  auto* bus = EventManager::inst();
  if (!dm || !bus) return;
  for (const auto& slot : dm->UserPawnDatas())
    if (slot) bus->OnBuffUpdateEvent(slot->PawnId());
}

// Rebuilds the debuffs from nothing, so calling it again does not pile them up. In a state other
// than BARON the list stays empty, and the event still goes out so that listeners can drop what
// they showed.
void cBaronData::RefreshBaronPenelty() {
  _baronPenalty.clear();
  if (CurBaronState() != eNetBaronStateType::BARON) {
    RaiseOwnBuffUpdates();
    return;
  }
  // `info` cannot be null here: without it CurBaronState gives NONE and the branch above has
  // already returned.
  _penaltyLevel = info->BaronLevel;
  const auto level = models::Row(TableManager::baronTable(), static_cast<int64_t>(_penaltyLevel));
  if (!level) {
    MyDebug::LogErrorFormat("cBaronTable has no level {0}", {_penaltyLevel});
    return;
  }
  const int64_t valueIndexes[3] = {level->SKILL_ABILITYVALUE_INDEX_01, level->SKILL_ABILITYVALUE_INDEX_02,
                                   level->SKILL_ABILITYVALUE_INDEX_03};
  for (size_t k = 0; k < 3; ++k) {
    // A missing value row drops only its own debuff. The ids go by `k`, so if the second row is
    // missing the other two still get -6999 and -6997.
    const auto value = models::Row(TableManager::skillAbilityValueTable(), valueIndexes[k]);
    if (!value) continue;
    sBuffData buff;
    ApplyBuff(buff, 0, kPenaltyBuffIds[k], kPenaltySkillIndex, value->SKILL_ABILITY_INDEX,
              static_cast<float>(value->ABILITY_TYPE_VALUE_01), 0, static_cast<float>(info->BaronRemainingTick),
              eBuffPassiveType::NONE);
    _baronPenalty.push_back(std::move(buff));
  }
  // Raised after the loop, so a listener that reads BaronPenalty finds the finished list.
  RaiseOwnBuffUpdates();
}

// --- Pursuit ------------------------------------------------------------------------

void cBaronData::TrySetupBaronTarget(const ModelPawnRef& mainTarget_) {
  // Widens one chosen pawn to the pawns the world finds for its family uid, then hands over to the
  // overload below, which makes the actual checks.
  auto* dm = DataManager::inst();
  const auto target = dm ? dm->GetOtherPawnData(ModelServices::Pawns().PawnId(mainTarget_), false) : nullptr;
  if (!target) return;
  TrySetupBaronTarget(mainTarget_, ModelServices::World().FindOtherTeamPawns(target->FamilyUid()));
}

void cBaronData::TrySetupBaronTarget(const ModelPawnRef& mainTarget_, const std::vector<ModelPawnRef>& targets_) {
  auto* dm = DataManager::inst();
  if (!dm) return;
  const int32_t pawnId = ModelServices::Pawns().PawnId(mainTarget_);
  // Only another player's pawn has other-player data.
  const auto target = dm->GetOtherPawnData(pawnId, false);
  if (!target) return;
  // Safe areas and targets without other-player data end the attempt silently, while a party
  // member or a running resurrection immunity gets a message.
  const auto pk = dm->curPKType();
  if (pk == eNetAreaPkType::SAFE) return;
  if (dm->PartyData().IsPartyMember(target->FamilyUid())) {
    Utils::OpenMsg("UI_BARON_IMPOSSIBLE_ATTACK_PARTY_MEMBER");
    return;
  }
  if (dm->IsApplyResurrectImmunBuff()) {
    Utils::OpenMsg("ERRMSG_PK_ATTACK_NOT");
    return;
  }
  if (!dm->IsTargetAttackPossible(pawnId, true)) return;

  // May run much later, from a dialog click or a server reply. It therefore holds its own copy of
  // the targets and fetches the DataManager again instead of keeping the one found above.
  auto pursue = [targets_] {
    auto* d = DataManager::inst();
    if (!d) return;
    d->BaronData().SetupBaronTarget(targets_);
    ModelServices::World().TargetingMonsterMove(d->curMapIndex());
  };
  // True only if the attack would cost the player a clean state: both sides are NONE, the area is
  // not a free PK one and the guilds are not antagonistic. A target that is already BARON, for
  // example, makes this false and is pursued without a request.
  const bool becomesOutlaw = CurBaronState() == eNetBaronStateType::NONE &&
                             target->BaronState() == eNetBaronStateType::NONE && pk != eNetAreaPkType::FREE_PK &&
                             pk != eNetAreaPkType::FREE_PK_ALL &&
                             !dm->GuildData().IsAntagonisticGuild(target->GuildUid());
  if (!becomesOutlaw) {
    pursue();
    return;
  }
  // With the option off the request goes out without asking; with it on, the dialog below has to
  // be confirmed first.
  if (!dm->OptionData().CheckHaveOptionSetting(eOptionCategory::AUTO_MANUAL, eOptionAutoManual::CHECK_PLAYERATTACK_ON)) {
    SendPkt_ChangeBaronStateWait(pawnId, pursue);
    return;
  }
  DialogSetup setup;
  setup.title = TableManager::GetLocalizeString("UI_OPTION_NOTIFICATION_TITLE");
  setup.contents = TableManager::GetLocalizeString("UI_BARON_PK", {BaronTargetLabel(*target, "{0}(LV.{1} {2})")});
  setup.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  setup.buttonTexts = {TableManager::GetLocalizeString("UI_BTN_STRING_CANCEL"),
                       TableManager::GetLocalizeString("UI_BTN_STRING_OK")};
  // Either button closes the dialog, but only the right one, labelled OK, sends the request. The
  // pursuit then waits for the server's success.
  setup.onClickAction = [pawnId, pursue](eDialogButtonType button) {
    Utils::Popups().CloseDialog(eDialogWindow::Common);
    if (button != eDialogButtonType::RightButton) return;
    if (auto* d = DataManager::inst()) d->BaronData().SendPkt_ChangeBaronStateWait(pawnId, pursue);
  };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(setup));
}

// An empty list keeps the pursuit that is running. A pawn without data keeps a null entry, so the
// two lists stay equally long and the entry counts as not living.
void cBaronData::SetupBaronTarget(const std::vector<ModelPawnRef>& targets_) {
  if (targets_.empty()) return;
  auto* dm = DataManager::inst();
  _targets = targets_;
  _targetPawnDatas.assign(targets_.size(), nullptr);
  for (size_t i = 0; i < targets_.size(); ++i)
    if (dm) _targetPawnDatas[i] = dm->GetPawnData(ModelServices::Pawns().PawnId(targets_[i]));
}

// The one test for a usable target: the index is in range, data is held and Hp is not 0. The loops
// below rely on it to pass over blanked entries.
bool cBaronData::IsLiving(size_t i) const {
  return i < _targetPawnDatas.size() && _targetPawnDatas[i] && _targetPawnDatas[i]->Hp() != 0;
}

bool cBaronData::HasTarget() const {
  for (size_t i = 0; i < _targetPawnDatas.size(); ++i)
    if (IsLiving(i)) return true;
  return false;
}

bool cBaronData::HasTarget(int32_t pawnId_) const {
  for (size_t i = 0; i < _targetPawnDatas.size(); ++i)
    if (IsLiving(i) && _targetPawnDatas[i]->PawnId() == pawnId_) return true;
  return false;
}

// Gives the first living target in list order. If none is left, asking also ends the pursuit,
// which is why this is not const.
bool cBaronData::TryGetBaronTarget(ModelPawnRef& target_) {
  for (size_t i = 0; i < _targetPawnDatas.size(); ++i)
    if (IsLiving(i)) {
      target_ = _targets[i];
      return true;
    }
  ClearTarget();
  target_ = {};
  return false;
}

// Only ever sets the flag; ClearTarget takes it back.
void cBaronData::CheckBaronTargetAttack(const std::vector<int32_t>& pawnIds_) {
  for (size_t i = 0; i < _targetPawnDatas.size(); ++i)
    if (IsLiving(i) && std::find(pawnIds_.begin(), pawnIds_.end(), _targetPawnDatas[i]->PawnId()) != pawnIds_.end()) {
      _isTargetAttack = true;
      return;
    }
}

// Blanks the named pawn and also sweeps out those no longer living. With pawns 11, 12 (dead) and
// 13, removing 11 blanks two entries and 13 goes on; removing 13 afterwards makes it three of
// three and ends the pursuit.
void cBaronData::RemoveTarget(int32_t pawnId_) {
  if (_targetPawnDatas.empty()) return;
  size_t emptied = 0;
  for (size_t i = 0; i < _targetPawnDatas.size(); ++i) {
    if (IsLiving(i) && _targetPawnDatas[i]->PawnId() != pawnId_) continue;
    _targetPawnDatas[i].reset();
    _targets[i] = {};
    ++emptied;
  }
  if (emptied == _targetPawnDatas.size()) ClearTarget();
}

// The lists keep their length with blank entries, so HasTarget turns false without any index
// moving.
void cBaronData::ClearTarget() {
  _isTargetAttack = false;
  for (auto& d : _targetPawnDatas) d.reset();
  for (auto& t : _targets) t = {};
}

void cBaronData::SendPkt_ChangeBaronStateWait(int32_t pawnId_, std::function<void()> successAct_) {
  MyDebug::Log([&] { return runtime::Format("SendPkt_ChangeBaronStateWait : {0}", {pawnId_}); }, kBaronLogColor);
  statedetail::SendOrRefuse<C2S::sNetRecv_ChangeBaronStateWaitT>(
      [&](NetworkManager& nm, auto cb) { nm.SendChangeBaronStateWait(pawnId_, std::move(cb)); },
      [successAct_ = std::move(successAct_)](std::shared_ptr<C2S::sNetRecv_ChangeBaronStateWaitT> reply) {
        // A refusal leaves the state alone and `successAct_` is not run.
        if (reply->Result != eNetResultType::SUCCESS) return;
        auto* dm = DataManager::inst();
        if (!dm) return;
        auto& self = dm->BaronData();
        // Applied before `successAct_`, so the pursuit it starts already sees the new state.
        self.ChangeBaronState(*reply);
        if (successAct_) successAct_();
        MyDebug::Log(
            [&] {
              return runtime::Format("Baron state {0} remaining {1}",
                                     {std::string(EnumNameeNetBaronStateType(reply->BaronStateType)),
                                      reply->RemainingTick});
            },
            kBaronLogColor);
      });
}

// --- Chases and history -------------------------------------------------------------

void cBaronData::MoveTargetTrace(bool isLevelTrace_, uint64_t targetUserUid_) {
  // A level trace skips the history count, but both kinds go on to the free chase count below.
  if (!isLevelTrace_) {
    // A chase of someone the history no longer holds changes no count.
    if (auto* entry = histories.Find(targetUserUid_); entry && *entry)
      (*entry)->TraceCnt = static_cast<uint8_t>((*entry)->TraceCnt + 1);
    else
      MyDebug::LogErrorFormat("MoveTargetTrace : no history of {0}", {targetUserUid_});
  }
  if (!info) return;
  const auto now = runtime::DateTime::UtcNow();
  // A reset time of 0 also counts as past, so a record that never had one starts its count here.
  // With a reset text of "05:00:00", a chase at 14:00 sets the next reset to 05:00 tomorrow.
  if (static_cast<int64_t>(info->FreeChaseResetTime) <= now.ToUnixSeconds()) {
    info->FreeChaseCount = 0;
    // The format ends in a space so that the time of day can be appended directly.
    const auto tomorrow = now.Date().AddDays(1).ToString("yyyy-MM-dd ");
    const auto reset = BaronSystemString("SYSTEM_RESET_TIME", "00:00:00");
    try {
      info->FreeChaseResetTime =
          static_cast<uint64_t>(runtime::DateTime::ParseExact(tomorrow + reset).ToUnixSeconds());
    } catch (const std::exception&) {
      // An unreadable time of day falls back to the start of the next UTC day, so the count still
      // gets a later reset.
      info->FreeChaseResetTime = static_cast<uint64_t>(now.Date().AddDays(1).ToUnixSeconds());
      MyDebug::LogErrorFormat("SYSTEM_RESET_TIME is not a time of day: {0}", {reset});
    }
  }
  const auto* values = TableManager::systemValueTable();
  const int32_t freeChases = values ? values->TryGetInt32("BARON_CHASE_FREE", 0) : 0;
  // The count stops at the table's limit: with 3 free chases it goes 0, 1, 2, 3 and stays. Without
  // the table the limit is 0 and the count does not rise.
  if (info->FreeChaseCount < freeChases) info->FreeChaseCount = static_cast<uint8_t>(info->FreeChaseCount + 1);
}

void cBaronData::ModifyHistoryData(eNetBaronHistoryNtfyType modifyType_, const NetPacket::sNetBaronHistoryInfoT& data_) {
  switch (modifyType_) {
    case eNetBaronHistoryNtfyType::BARON_HISTORY_ADD:
    case eNetBaronHistoryNtfyType::BARON_HISTORY_UPDATE:
      // Adding and updating are the same step: a fresh copy replaces any entry under that uid. A
      // pointer taken earlier keeps showing the old record.
      histories.Set(data_.TargetUserUid, std::make_shared<NetPacket::sNetBaronHistoryInfoT>(data_));
      return;
    case eNetBaronHistoryNtfyType::BARON_HISTORY_DELETE:
      histories.Remove(data_.TargetUserUid);
      return;
  }
  MyDebug::Log([&] { return runtime::Format("InValid Modify Type : {0}", {static_cast<int32_t>(modifyType_)}); },
               kBaronLogColor);
}

// Ends the own state and the pursuit. The chase history and the season figures are kept, and no
// buff event is raised.
void cBaronData::Clear() {
  info.reset();
  _baronEndTick = 0;
  _penaltyLevel = 0;
  _baronPenalty.clear();
  ClearTarget();
}

}  // namespace VORN
