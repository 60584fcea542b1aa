/*
 * Holds the pets of the player's family and turns server pushes, timers and replies into state,
 * stats and alarms. The information push rebuilds the lists; later calls change single pets, pets
 * awaiting confirmation and incubators. Each waiting pet or hatching egg owns a one-shot timer
 * whose callback holds this object by raw pointer, so timers are cancelled before the lists or the
 * object go. A waiting pet's timer sends the confirmation, and the entry leaves the list when the
 * reply succeeds. Summon and release change the equipped pet only after a successful reply, then
 * refresh the user's passive stats.
 */
#include "state/cPetData.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>

#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Pet_records.h"
#include "messages/common/PetRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "rx/MainThreadScheduler.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "runtime/Numbers.h"
#include "state/DataManager.h"
#include "state/StatFormulas.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/PetItemRows.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cBattlePowerTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cPetIncubationTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

using detail::ForEachRow;
using detail::Row;
using TM = TableManager;

// A pet index without a table row still gives a usable object, with the default grade and a battle
// power of 0.
void cPetPawnData::Apply(int64_t petIndex, int32_t count) {
  _petIndex = petIndex;
  _overlapCnt = count;
  const auto r = Row(TM::petBasicTable(), petIndex);
  _petGrade = r ? r->PET_GRADE_TYPE : eNetGradeType{};
  SetBattlePower(petIndex);
}

// The total starts again from 0, so repeated calls do not add up. The overload matters here: a
// 64-bit argument is a pet index and recomputes from the tables, while a 32-bit argument picks the
// setter that stores the number as the battle power itself.
void cPetPawnData::SetBattlePower(int64_t petIndex) {
  _battlePower = 0;
  const auto pet = Row(TM::petBasicTable(), petIndex);
  if (!pet) return;
  for (int64_t skill : {pet->PASSIVE_SKILL_INDEX_01, pet->PASSIVE_SKILL_INDEX_02, pet->SKILL_INDEX_01,
                        pet->SKILL_INDEX_02}) {
    if (skill == 0) continue;
    // Level rows are keyed by skill and level. The level is always 1 here, so pets of one index
    // get the same battle power whatever their count.
    const auto level = Row(TM::skillLevelTable(), skill, int64_t{1});
    if (!level) continue;
    for (int64_t idx : {level->SKILL_ABILITYVALUE_INDEX_01, level->SKILL_ABILITYVALUE_INDEX_02,
                        level->SKILL_ABILITYVALUE_INDEX_03, level->SKILL_ABILITYVALUE_INDEX_04,
                        level->SKILL_ABILITYVALUE_INDEX_05}) {
      if (idx == 0) continue;
      const auto value = Row(TM::skillAbilityValueTable(), idx);
      if (!value) continue;
      const auto ability = Row(TM::skillAbilityTable(), value->SKILL_ABILITY_INDEX);
      if (!ability) continue;
      // The hero road's pairing: the stat whose family holds the ability type;
      // an ability without a pair adds nothing, even where a row is keyed NONE.
      const auto stat = TM::Character::GetAbilityPairStatType(ability->ABILITY_TYPE);
      if (stat == eCharacterStatType::NONE) continue;
      const auto bp = Row(TM::battlePowerTable(), stat);
      if (!bp) continue;
      _battlePower = runtime::WrapAdd(
          _battlePower, statroad::PetTerm(bp->BATTLEPOWER_MULTIPLICATION, static_cast<float>(value->ABILITY_TYPE_VALUE_01)));
    }
  }
}

// The pet made here is not added to the owned pets. The owner is set before the event goes out, so
// that listeners can already read FamilyUid.
std::shared_ptr<cPetPawnData> cPetPawnData::AppearOnMap(uint64_t familyUid, int64_t petIndex,
                                                      const engine::Vector3& summonPos) {
  auto pet = std::make_shared<cPetPawnData>(petIndex, 1);
  pet->_familyUid = familyUid;
  if (auto* bus = EventManager::inst()) bus->OnPetAppearEvent(pet, summonPos);
  return pet;
}

namespace {

// Ticks are 100 ns long, so dividing by 1e7 gives seconds with their fraction: 15,000,000 ticks
// after the epoch read as 1.5.
double NowUnix() {
  return static_cast<double>(runtime::DateTime::UtcNow().Ticks() - runtime::DateTime::UnixEpochTicks) / 1e7;
}

// The timer runs on unscaled time, so a changed game speed does not shift a server deadline. The
// caller must keep the returned handle, which is its means of cancelling the action.
rx::Disposable Once(double seconds, std::function<void()> action) {
  // A moment already past fires on the next frame.
  return rx::MainThreadScheduler::Instance().Schedule(seconds > 0 ? static_cast<float>(seconds) : 0.0f,
                                                      rx::TimeKind::Unscaled, std::move(action));
}

// The UTC moment of that date at the reset time of day; none when the time
// does not read.
std::optional<int64_t> ResetMoment(const runtime::DateTime& day, const std::string& timeOfDay) {
  const auto text = day.ToString("yyyy-MM-dd ") + timeOfDay;
  try {
    return Arvelin::Extensions::DateTimeToUnixTime(Arvelin::Extensions::ToDateTimeUtc(text));
  } catch (const std::exception& e) {
    MyDebug::LogErrorFormat("cPetData : PET_INCUBATION_MAX_COUNT_RESET_TIME does not read ({0})", {e.what()});
    return std::nullopt;
  }
}

void ShowPetAlarm() { DataManager::inst()->ShowRunMainPanelMenuAlarm(ePanelBtnType::PET); }

}  // namespace

// The exchange count is held within 32 bits instead of being cut off. LimitTime is taken as Unix
// seconds, the unit NowUnix gives, since the two are subtracted to arm the timer.
cPetData::cPetFixationData::cPetFixationData(const NetPacket::sNetPetConfirmInfoT& info)
    : index(info.PetIdx),
      sequence(info.Seq),
      exchangeCnt(static_cast<int32_t>(std::clamp<int64_t>(info.ExchangeCnt, INT32_MIN, INT32_MAX))),
      fixationUnixTime(static_cast<double>(info.LimitTime)) {}

// The timer is disposed first, so it cannot fire later and confirm a record whose index is already
// 0. Dropping onCompleteFunc also releases whatever it captured.
void cPetData::cPetFixationData::ClearData() {
  disposable.Dispose();
  disposable = {};
  onCompleteFunc = nullptr;
  index = 0;
  sequence = 0;
  exchangeCnt = 0;
  fixationUnixTime = 0;
  remainTimeSec = 0;
}

// The remaining time is a snapshot taken now and does not count down. It turns negative when the
// hatch time has passed, which Once treats as no delay. The constructor leaves it at 0, so a timer
// must be armed after this call.
void cPetData::cPetIncubationData::Apply(int64_t eggIndex_, double hatchUnixTime_) {
  eggIndex = eggIndex_;
  hatchUnixTime = hatchUnixTime_;
  remainTimeSec = hatchUnixTime_ - NowUnix();
}

void cPetData::cPetIncubationData::ClearData() {
  disposable.Dispose();
  disposable = {};
  index = 0;
  eggIndex = 0;
  hatchUnixTime = 0;
  remainTimeSec = 0;
}

// The callbacks use this object directly, so none may stay scheduled once it is gone.
cPetData::~cPetData() { ClearTimers(); }

// The records are emptied but stay in their lists, and the callers clear the lists afterwards.
// Anyone else sharing a record sees its values drop to zero.
void cPetData::ClearTimers() {
  for (auto& f : _havePetFixationDatas) f->ClearData();
  for (auto& i : _haveIncubationDatas) i->ClearData();
}

void cPetData::Init() {
  _isCompleteHatchAlarm = false;
  _todayHatchCnt = 0;
  _equipPetIdx = 0;
  _resetUnixTime = 0;
  _totalStat.Clear();
  _manageTap = {};
  _mixTap = {};
  // This must come before the lists are cleared, because the timers are reached through the
  // records in them.
  ClearTimers();
  _havePetDatas.Clear();
  _havePetFixationDatas.clear();
  _haveIncubationDatas.clear();
  _newPetIdxs.clear();
}

// The order matters: the equipped index is stored before the totals are built from it, and old
// timers stop before their lists are emptied. Pets listed in the push are not marked as new.
void cPetData::Apply(const NetPacket::C2S::sNetRecv_NtfyPetInfoT& pkt) {
  _todayHatchCnt = pkt.DailyIncubationCnt;
  _equipPetIdx = pkt.EquipIdx;
  const auto* values = TM::systemValueTable();
  const std::string resetTime =
      values ? values->TryGetString("PET_INCUBATION_MAX_COUNT_RESET_TIME", std::string()) : std::string();
  const auto now = runtime::DateTime::UtcNow();
  const auto today = ResetMoment(now.Date(), resetTime);
  // When the time cannot be read, the earlier reset moment stays in place.
  if (today) _resetUnixTime = *today;
  ClearTimers();
  SetTotalStat();
  _havePetDatas.Clear();
  _havePetFixationDatas.clear();
  _haveIncubationDatas.clear();
  // The stored moment is the next reset. With a reset at 05:00, a push at 03:00 keeps today's
  // 05:00, while one at 07:00 moves on to tomorrow's.
  if (today && *today < Arvelin::Extensions::DateTimeToUnixTime(now))
    if (const auto tomorrow = ResetMoment(now.AddDays(1).Date(), resetTime)) _resetUnixTime = *tomorrow;
  for (const auto& p : pkt.PetList.Items()) {
    if (!p) continue;
    // The count is 32-bit here: a larger one is held at the limit.
    const auto count = static_cast<int32_t>(std::clamp<int64_t>(p->StackCount, INT32_MIN, INT32_MAX));
    if (count != p->StackCount)
      MyDebug::LogErrorFormat("cPetData : pet {0} count {1} does not fit, kept at {2}", {p->PetIdx, p->StackCount, count});
    _havePetDatas.Set(p->PetIdx, std::make_shared<cPetPawnData>(p->PetIdx, count));
  }
  // A deadline that passed while the player was away is armed as well, so its confirmation goes
  // out on the next frame.
  for (const auto& c : pkt.ConfirmList.Items())
    if (c) AddPetFixation(std::make_shared<cPetFixationData>(*c));
  for (const auto& i : pkt.IncubationList.Items()) {
    if (!i) continue;
    auto incubator = std::make_shared<cPetIncubationData>(i->IncubationIdx, i->ItemIdx, static_cast<double>(i->LimitTime));
    // The incubator has to be in the list before AddPetEggHatching runs, since that method finds
    // it there by index. An incubator without an egg gets no timer.
    _haveIncubationDatas.push_back(incubator);
    if (i->ItemIdx > 0) AddPetEggHatching(*incubator);
  }
  // The book's pet counts of the grades owned now; other grades keep theirs.
  auto& grades = DataManager::inst()->CollectionData().PetCollectionValues();
  // A grade's count is set to 0 when its first pet turns up and then grows by one per owned index,
  // not per copy. Two RARE pets with 5 copies each and one EPIC pet give RARE 2 and EPIC 1.
  std::vector<eNetGradeType> seen;
  for (const auto& [index, pet] : _havePetDatas) {
    const auto g = pet->PetGrade();
    auto* entry = grades.Find(g);
    if (!entry) {
      grades.Add(g, cCollectionData::cPetCollectionData{});
      // The entry is looked up again because Find returned null before the grade was added.
      entry = grades.Find(g);
    }
    if (std::find(seen.begin(), seen.end(), g) == seen.end()) {
      seen.push_back(g);
      entry->havePetCnt = 0;
    }
    ++entry->havePetCnt;
  }
  DataManager::inst()->RefreshUserPassive();
}

// Only the two passive skills count; the active ones feed the battle power alone. With no pet
// equipped, or one without a table row, the totals stay empty.
void cPetData::SetTotalStat() {
  _totalStat.Clear();
  if (_equipPetIdx == 0) return;
  const auto pet = Row(TM::petBasicTable(), _equipPetIdx);
  if (!pet) return;
  DataManager::AddSkillStat(_totalStat, true, pet->PASSIVE_SKILL_INDEX_01);
  DataManager::AddSkillStat(_totalStat, true, pet->PASSIVE_SKILL_INDEX_02);
}

// The user's passive stats are not refreshed here; the summon and release replies do that
// themselves afterwards.
void cPetData::SetEquipPetIndex(int64_t petIndex) {
  _equipPetIdx = petIndex;
  SetTotalStat();
}

void cPetData::SetIsCompleteHatchAlarm(bool v) {
  _isCompleteHatchAlarm = v;
  if (auto* ui = DataManager::inst()->Services().ui) ui->SetPetHatchAlarm(v);
}

// Adding a pet already held only raises its count. A first copy is also marked as new, entered in
// the collection and announced by the collection alarm.
void cPetData::ModifyPetData(bool add, int64_t petIndex, int32_t count) {
  std::shared_ptr<cPetPawnData>* have = _havePetDatas.Find(petIndex);
  if (add) {
    if (have) {
      (*have)->SetOverlapCnt(runtime::WrapAdd((*have)->OverlapCnt(), count));
      return;
    }
    _havePetDatas.Add(petIndex, std::make_shared<cPetPawnData>(petIndex, count));
    _newPetIdxs.push_back(petIndex);
    auto* dm = DataManager::inst();
    dm->CollectionData().AddAcquirePet(petIndex);
    dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION);
    // The pet must already be in the dictionary, because the collection's totals are handed the
    // whole set.
    dm->CollectionData().SetPetTotalStat(_havePetDatas);
    return;
  }
  if (!have) return;
  // The subtraction is done in 64 bits so that it cannot overflow. Taking 5 from a count of 3
  // gives -2, which is logged and stored as 0. The entry remains at 0, so a later add finds it and
  // does not mark the pet as new.
  const int64_t left = static_cast<int64_t>((*have)->OverlapCnt()) - count;
  if (left < 0)
    MyDebug::LogErrorFormat("ModifyPetData : pet {0} count {1} below 0, kept at 0", {petIndex, left});
  (*have)->SetOverlapCnt(static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX)));
}

void cPetData::AddPetFixation(std::shared_ptr<cPetFixationData> fixation) {
  if (!fixation) return;
  // The record owns its timer, so the callback holds it weakly; a strong pointer would let the
  // pending timer keep its own record alive.
  std::weak_ptr<cPetFixationData> weak = fixation;
  fixation->disposable = Once(fixation->fixationUnixTime - NowUnix(), [this, weak] {
    if (const auto f = weak.lock()) SendPetConfirm(f);
  });
  _havePetFixationDatas.push_back(std::move(fixation));
  ShowPetAlarm();
}

// The record stays listed while the request is under way. The reply goes through DataManager
// instead of this object, so the callback holds no pointer to it.
void cPetData::SendPetConfirm(const std::shared_ptr<cPetFixationData>& fixation) {
  const int64_t itemIndex = detail::PetItemOfPet(fixation->index);
  MyDebug::LogNet([&] {
    return runtime::Format("SendPetConfirm // petIdx : {0}, Sequence : {1}", {fixation->index, fixation->sequence});
  });
  NetworkManager::inst().SendPetConfirm(fixation->index, fixation->sequence, itemIndex,
                                        [](std::shared_ptr<NetPacket::C2S::sNetRecv_PetConfirmT> reply) {
                                          if (reply) DataManager::inst()->PetData().RecvPkt_PetConfirm(*reply);
                                        });
}

// A refused confirmation shows the error and keeps the record.
void cPetData::RecvPkt_PetConfirm(const NetPacket::C2S::sNetRecv_PetConfirmT& reply) {
  MyDebug::LogNet([&] {
    return runtime::Format("SendPetConfirm // Result : {0},  {1},  {2}",
                           {EnumNameeNetResultType(reply.Result), reply.OldPetIdx, reply.OldSeq});
  });
  if (reply.Result != eNetResultType::SUCCESS) {
    Utils::OpenErrorMsg(reply.Result);
    return;
  }
  for (size_t i = 0; i < _havePetFixationDatas.size(); ++i) {
    const auto& f = _havePetFixationDatas[i];
    // Index and sequence must both match, because the same pet can be waiting more than once.
    if (f->index != reply.OldPetIdx || f->sequence != reply.OldSeq) continue;
    if (f->onCompleteFunc) {
      // The copy keeps the function alive while it runs, even if it resets the record's own
      // onCompleteFunc. It runs before the removal, so the record still has its values.
      const auto done = f->onCompleteFunc;
      done();
    }
    RemoveFixation(i);
    return;
  }
}

// The position must be valid. The pet alarm is hidden only once nothing is left waiting.
void cPetData::RemoveFixation(size_t at) {
  _havePetFixationDatas[at]->ClearData();
  _havePetFixationDatas.erase(_havePetFixationDatas.begin() + static_cast<std::ptrdiff_t>(at));
  if (_havePetFixationDatas.empty()) DataManager::inst()->HideRunMainPanelMenuAlarm(ePanelBtnType::PET);
}

void cPetData::ModifyPetFixationCnt(int64_t prevPetIndex, int32_t prevSequence, int64_t newPetIndex,
                                    int32_t newSequence) {
  for (size_t i = 0; i < _havePetFixationDatas.size(); ++i) {
    auto& f = *_havePetFixationDatas[i];
    if (f.index != prevPetIndex || f.sequence != prevSequence) continue;
    // A negative new index or sequence means that the pet no longer waits.
    if (newPetIndex < 0 || newSequence < 0) {
      RemoveFixation(i);
      return;
    }
    // The record is changed in place, so its deadline and running timer carry on. The timer reads
    // these fields when it fires: after (101, 7) becomes (205, 8), it confirms 205 with sequence
    // 8.
    f.index = newPetIndex;
    f.sequence = newSequence;
    ++f.exchangeCnt;
    return;
  }
  MyDebug::LogErrorFormat("********************* Not HavePetFixation // Index : {0} *********************",
                          {newPetIndex});
}

// The argument only carries values; they are copied into the listed incubator with the same index,
// and an unknown index is ignored. The argument may be that listed incubator itself, as in the
// information push.
void cPetData::AddPetEggHatching(const cPetIncubationData& data) {
  for (auto& incubator : _haveIncubationDatas) {
    if (incubator->index != data.index) continue;
    incubator->Apply(data.eggIndex, data.hatchUnixTime);
    // The previous timer goes first, or a replaced egg would still raise the alarm at its old
    // time.
    incubator->disposable.Dispose();
    std::weak_ptr<cPetIncubationData> weak = incubator;
    incubator->disposable = Once(incubator->remainTimeSec, [this, weak] {
      SetIsCompleteHatchAlarm(true);
      ShowPetAlarm();
      if (const auto i = weak.lock()) {
        i->disposable.Dispose();
        i->disposable = {};
      }
    });
    return;
  }
}

// Finishes an egg at once. Its timer is cancelled because the alarm is raised here and would
// otherwise come a second time.
void cPetData::FastHatchingTime(int64_t incubatorIndex) {
  ShowPetAlarm();
  for (auto& incubator : _haveIncubationDatas) {
    if (incubator->index != incubatorIndex) continue;
    incubator->disposable.Dispose();
    incubator->disposable = {};
    SetIsCompleteHatchAlarm(true);
    // Rounding down keeps the hatch time from lying ahead of the clock: 1000.7 becomes 1000.
    incubator->hatchUnixTime = std::floor(NowUnix());
    incubator->remainTimeSec = 0;
    return;
  }
}

// The condition value must equal the level, so a call with level 10 does not open an incubator set
// for level 9. Among several matching rows the first one counts, and the new incubator starts with
// no egg and no timer.
void cPetData::CheckFamilyLevel(int16_t level) {
  std::shared_ptr<tbl::cPetIncubationTable_Record> record;
  ForEachRow(TM::petIncubationTable(), [&](const auto& r) {
    if (!record && r->CONDITION_TYPE_01 == eNetIncubationConditionType::FAMILY_LEVEL && r->CONDITION_VALUE_01 == level)
      record = r;
  });
  if (!record) return;
  // A repeated call for the same level must not add the incubator twice.
  for (const auto& i : _haveIncubationDatas)
    if (i->index == record->PET_INCUBATION_INDEX) return;
  _haveIncubationDatas.push_back(std::make_shared<cPetIncubationData>(record->PET_INCUBATION_INDEX, 0, 0.0));
}

void cPetData::SendPkt_PetSummon(int64_t petIndex, std::function<void(int64_t, bool)> onComplete) {
  // Both replies end here. The equipped pet is stored before onComplete runs, so the callback can
  // already read it; the passive refresh follows the callback. On failure the callback gets index
  // 0 and false.
  auto done = [petIndex, onComplete](const char* name, eNetResultType result) {
    MyDebug::LogNet([&] {
      return runtime::Format(std::string(name) + " // PetIdx : {0} // Result : {1}", {petIndex, EnumNameeNetResultType(result)});
    });
    auto* dm = DataManager::inst();
    if (result != eNetResultType::SUCCESS) {
      Utils::OpenErrorMsg(result);
      if (onComplete) onComplete(0, false);
      return;
    }
    dm->PetData().SetEquipPetIndex(petIndex);
    if (onComplete) onComplete(petIndex, true);
    dm->RefreshUserPassive();
  };
  // Equipping serves an empty place; otherwise the swap request names both the old and the new
  // pet. A null reply counts as FAIL in either case.
  if (_equipPetIdx < 1) {
    NetworkManager::inst().SendPetEquip(petIndex, [done](std::shared_ptr<NetPacket::C2S::sNetRecv_PetEquipT> reply) {
      done("SendPetEquip", reply ? reply->Result : eNetResultType::FAIL);
    });
  } else {
    NetworkManager::inst().SendPetSwap(_equipPetIdx, petIndex,
                                       [done](std::shared_ptr<NetPacket::C2S::sNetRecv_PetSwapT> reply) {
                                         done("SendPetSwap", reply ? reply->Result : eNetResultType::FAIL);
                                       });
  }
}

// Index 0 returns without a request and without calling onComplete. Otherwise the equipped pet is
// cleared only after success, before the callback runs.
void cPetData::SendPkt_PetRelease(int64_t petIndex, std::function<void(bool)> onComplete) {
  if (petIndex == 0) return;
  NetworkManager::inst().SendPetUnEquip(
      petIndex, [petIndex, onComplete](std::shared_ptr<NetPacket::C2S::sNetRecv_PetUnEquipT> reply) {
        const auto result = reply ? reply->Result : eNetResultType::FAIL;
        MyDebug::LogNet([&] {
          return runtime::Format("SendPetUnEquip // PetIdx : {0} // Result : {1}", {petIndex, EnumNameeNetResultType(result)});
        });
        auto* dm = DataManager::inst();
        if (result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(result);
          if (onComplete) onComplete(false);
          return;
        }
        dm->PetData().SetEquipPetIndex(0);
        if (onComplete) onComplete(true);
        dm->RefreshUserPassive();
      });
}

// One pass keeps the pet that SortPetData ranks highest; the result is null when no pet is owned.
std::shared_ptr<cPetPawnData> cPetData::TeamManageGetPetData() const {
  std::shared_ptr<cPetPawnData> best;
  for (const auto& [index, pet] : _havePetDatas)
    if (pet && (!best || SortPetData(*pet, *best))) best = pet;
  return best;
}

// Asking uses up the mark: the first call for a new pet returns true and removes its entry, so the
// answer is meant to be taken once.
bool cPetData::CheckNewPet(int64_t petIndex) {
  const auto it = std::find(_newPetIdxs.begin(), _newPetIdxs.end(), petIndex);
  if (it == _newPetIdxs.end()) return false;
  _newPetIdxs.erase(it);
  return true;
}

// Equal pets give false both ways, as std::sort requires of a comparison. Owned pets have distinct
// indices, so the last step settles each tie between them.
bool cPetData::SortPetData(const cPetPawnData& a, const cPetPawnData& b) {
  if (a.BattlePower() != b.BattlePower()) return a.BattlePower() > b.BattlePower();
  if (a.PetGrade() != b.PetGrade()) return a.PetGrade() > b.PetGrade();
  return a.Index() > b.Index();
}

}  // namespace VORN
