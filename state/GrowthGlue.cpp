// Growth notices of heroes and currencies, the family requests and notices,
// the family rename applied everywhere it shows, the outlaw field notice and
// a collection registration.
#include <algorithm>

#include "framework/MyDebug.h"
#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/Costume_records.h"
#include "messages/c2s/Family_records.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/common/FamilyRecords_records.h"
#include "messages/common/GrowthRecords_records.h"
#include "messages/common/GuildRecords_records.h"
#include "messages/common/OutlawRecords_records.h"
#include "messages/common/Records_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/RequestGlue.h"
#include "state/StateHelpers.h"
#include "state/cItemData.h"
#include "state/cOtherPawnData.h"
#include "state/models/cGuildData.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemCollectionTable.h"

namespace VORN {

using namespace statedetail;
namespace C2S = NetPacket::C2S;

namespace {

// The number is cast straight to the enum, so the compiler gives no warning if the enum is
// renumbered; the two have to be kept in step by hand.
constexpr auto kSavingModeGetExp = static_cast<UIPanel_SavingMode_eSavingModeEventType>(6);

// Surrounding white space as the runtime's Trim sees it (ASCII and the
// Unicode spaces the family names may carry).
std::string TrimName(std::string_view s) {
  // The last two entries are longer than one byte. They are matched as whole sequences and removed
  // by their own size, so the trim never takes only a part of one.
  static constexpr std::string_view kSpaces[] = {" ", "\t", "\n", "\r", "\v", "\f", "\xC2\xA0", "\xE3\x80\x80"};
  bool trimmed = true;
  // Passes repeat until one removes nothing, because taking off one kind of space can uncover
  // another that was already tested. With space, tab, space, "A" the first pass removes the space
  // and the tab, the second the remaining space, and the third finds nothing and ends the loop. A
  // name made only of spaces ends as an empty string.
  while (trimmed && !s.empty()) {
    trimmed = false;
    for (auto sp : kSpaces) {
      if (s.starts_with(sp)) {
        s.remove_prefix(sp.size());
        trimmed = true;
      }
      // Tested on the view as the prefix step left it, so a lone space is removed once at the
      // front and the end test then sees an empty view.
      if (s.ends_with(sp)) {
        s.remove_suffix(sp.size());
        trimmed = true;
      }
    }
  }
  // Until here s is only a view of the caller's bytes; the result is a copy of its own and may
  // outlive them.
  return std::string(s);
}

}  // namespace

// --- Growth notices ------------------------------------------------------------------

void DataManager::SetupNtfyPkt_UpdateCharExp(const C2S::sNetRecv_NtfyUpdateCharExpT& pkt) {
  for (const auto& e : pkt.UpdateList.Items()) {
    // A missing entry or a hero the player does not have skips that entry only; the rest of the
    // list is still applied.
    if (!e) continue;
    const auto hero = GetHaveCharacterData(e->CharUid);
    if (!hero) continue;
    // The packet carries the new total, not the gain, so the gain is the difference from the
    // stored value: 1200 stored and 1500 received give 300. It must be taken before RefreshExp
    // receives the new total.
    const int64_t gain = runtime::WrapSub(e->Exp, hero->Exp());
    hero->RefreshExp(e->Exp, gain, true);
    if (auto* bus = Bus()) bus->OnSavingModeEvent(kSavingModeGetExp, gain, 0);
  }
}

// The packet names a pawn, not a hero, so the hero is reached in two steps: actor id to own pawn,
// then the pawn's CharUid to the hero's data. The new level is written to the hero, the new
// maximum HP and SP to the pawn.
void DataManager::SetupNtfyPkt_CharLevelUpToMe(const C2S::sNetRecv_NtfyCharLevelUpToMeT& pkt) {
  uint64_t heroUid = 0;
  if (const auto own = GetUserPawnData(pkt.ActorId)) {
    if (const auto hero = GetHaveCharacterData(own->CharUid())) {
      hero->RefreshLevel(pkt.Level, true);
      heroUid = hero->Uid();
    }
    // A dead pawn's maximum status is left alone, while the hero's level and the sound do not
    // depend on the pawn being alive.
    if (!own->IsDead()) own->RefreshMaxStatus(pkt.MaxHp, pkt.MaxSp, true);
    if (_services.sound) _services.sound->PlaySE("SE_UI_CHARACTER_LVUP", false);
  }
  // Sent even when no own pawn or hero was found; the hero uid is then 0, which listeners have to
  // expect.
  if (auto* bus = Bus()) bus->OnUserCharacterLvUpEvent(pkt.ActorId, heroUid, pkt.Level);
}

// Looks for the actor in three places in turn: the player's own pawns, the other pawns shown, and
// the other pawns still waiting to appear. The first place that holds it handles the notice, and
// an actor found in none of them is ignored.
void DataManager::SetupNtfyPkt_CharLevelUp(const C2S::sNetRecv_NtfyCharLevelUpT& pkt) {
  if (const auto own = GetUserPawnData(pkt.ActorId)) {
    if (const auto hero = GetHaveCharacterData(own->CharUid())) {
      hero->RefreshLevel(pkt.Level, true);
      const auto* exps = TableManager::characterExpTable();
      std::shared_ptr<tbl::cCharacterExpTable_Record> exp;
      const auto* heroes = TableManager::characterBasicTable();
      std::shared_ptr<tbl::cCharacterBasicTable_Record> basic;
      // The voice plays only when the record of the new level has a TIER_LEVEL above 1. The order
      // of the tests matters: each lookup fills its record before the next test or the call reads
      // it, and a missing table, record or sound service just leaves the voice out.
      if (exps && exps->TryGetRecord(pkt.Level, exp) && exp && exp->TIER_LEVEL > 1 && _services.sound && heroes &&
          heroes->TryGetRecord(hero->TableIndex(), basic) && basic)
        _services.sound->PlayVoiceCharacterLevelUp(pkt.ActorId, basic->CHARACTER_CODE);
    }
    if (_services.sound) _services.sound->PlaySE("SE_UI_CHARACTER_LVUP", false);
    return;
  }
  // Find gives a pointer to the map's entry, so both the pointer and the shared pointer behind it
  // are tested. The event carries hero uid 0, since the hero does not belong to the player.
  if (const auto* shown = _otherPawnDatas.Find(pkt.ActorId); shown && *shown) {
    (*shown)->SetLevel(pkt.Level);
    if (auto* bus = Bus()) bus->OnUserCharacterLvUpEvent(pkt.ActorId, 0, pkt.Level);
    return;
  }
  if (const auto* waiting = _waitAppearOtherPawnDatas.Find(pkt.ActorId); waiting && *waiting)
    (*waiting)->SetLevel(pkt.Level);
}

void DataManager::SetupNtfyPkt_CharacterAcquire(const C2S::sNetRecv_NtfyCharacterAcquireT& pkt) {
  bool added = false;
  for (const auto& e : pkt.CharList.Items()) {
    // When Create does not take the hero in, the costume and collection data are left untouched as
    // well, so the three stay in step, and such an entry raises no menu alarm.
    if (!e || !cCharacterData::Create(_haveCharacterDatas, haveCharacterIndexs, *e)) continue;
    _costumeData->DataSetAcquireCharacter(e->Uid, e->Idx);
    _collectionData->AddAcquireHero(e->Idx);
    added = true;
    const int64_t stanceHero = TableManager::tutorialRequiredStanceHeroIndex();
    // The effect starts only for the one hero the tutorial table names, and only between two saved
    // steps: UnlockStanceQuestSucces already reached and UnlockStance not yet.
    if (e->Idx == stanceHero && !IsTutorialState(Types::eTutorialSaveType::UnlockStance) &&
        IsTutorialState(Types::eTutorialSaveType::UnlockStanceQuestSucces) && _services.ui) {
      const auto* heroes = TableManager::characterBasicTable();
      constexpr std::string_view kWindow = "UITutorial_001_7thStart";
      std::shared_ptr<tbl::cCharacterBasicTable_Record> record;
      // The tutorial needs the hero's record to find the stance it unlocks.
      // Heroes later in the same push are still taken in: stopping here lost
      // them until the next sign-in.
      if (heroes && heroes->TryGetRecord(e->Idx, record) && record && !_services.ui->IsUIEffectEvent(kWindow))
        _services.ui->SetTutorialUIEffectEvent(kWindow, Types::eTutorialSaveType::UnlockStance,
                                               engine::AnyList{engine::Any(record)});
    }
  }
  // Raised once after the loop, however many heroes came in, and not at all when none was added.
  if (added) {
    ShowRunMainPanelMenuAlarm(ePanelBtnType::HERO);
    ShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION);
  }
}

void DataManager::RecvPkt_CharacterCostumeUpdate(const C2S::sNetRecv_NtfyCharacterCostumeUpdateT& pkt) {
  if (const auto other = GetOtherPawnData(pkt.ActorId, true)) other->SetCostumeTableIndex(pkt.CostumeType, pkt.CostumeIdx);
}

void DataManager::RecvPkt_CharacterItemUpdate(const C2S::sNetRecv_NtfyCharacterItemUpdateT& pkt) {
  if (const auto other = GetOtherPawnData(pkt.ActorId, true)) other->SetCostumeOtherPawn(pkt);
}

void DataManager::RecvPkt_CharacterPromotion(const C2S::sNetRecv_CharacterPromotionT& reply) {
  const auto hero = GetHaveCharacterData(reply.CharUid);
  if (!hero) {
    MyDebug::LogErrorFormat("RecvPkt_CharacterPromotion : no hero {0}", {reply.CharUid});
    return;
  }
  hero->ApplyPromotion(reply);
  // Stays 0 when the hero has no pawn among the player's own; the level event still goes out then,
  // and listeners have to go by the hero uid.
  int32_t pawnId = 0;
  if (const auto slot = GetUserPawnData(reply.CharUid)) {
    if (slot->IsDead()) return;
    slot->RefreshMaxStatus(reply.MaxHp, reply.MaxSp, true);
    pawnId = slot->PawnId();
  }
  if (auto* bus = Bus()) bus->OnUserCharacterLvUpEvent(pawnId, reply.CharUid, reply.Level);
}

void DataManager::RecvPkt_SkillLevelUp(const C2S::sNetRecv_SkillLevelUpT& reply) {
  if (const auto hero = GetHaveCharacterData(reply.CharUid))
    hero->SetupSkillLevel(reply.SkillIdx, reply.SkillLevel);
  else
    MyDebug::LogErrorFormat("RecvPkt_SkillLevelUp : no hero {0}", {reply.CharUid});
}

void DataManager::SetupNtfyPkt_UpdateCurrency(const C2S::sNetRecv_NtfyUpdateCurrencyT& pkt) {
  UpdateCurrency(pkt.PaidType, pkt.PaidValue, pkt.FreeType, pkt.FreeValue);
}

// --- Family requests ---------------------------------------------------------------------

void DataManager::SendPkt_FamilyDetailInfo(bool isReset) {
  if (_familyData->initDetailInfo && !isReset) return;
  // Set when the request goes out, not when the reply comes, so further calls made while waiting
  // send nothing. A failed reply clears it again, and isReset gets past it.
  _familyData->initDetailInfo = true;
  // Captures nothing and fetches the DataManager again through inst(), because the object may be
  // gone by the time the reply arrives.
  auto onReply = [](std::shared_ptr<C2S::sNetRecv_FamilyDetailInfoT> reply) {
    auto* self = DataManager::inst();
    if (!self) return;
    if (!reply || reply->Result != eNetResultType::SUCCESS) {
      MyDebug::LogErrorFormat("RecvPkt_FamilyDetailInfo ({0}) : BattlePower = {1}",
                              {EnumNameeNetResultType(reply ? reply->Result : eNetResultType::FAIL),
                               reply ? reply->BattlePower : 0});
      // A later request asks again.
      self->_familyData->initDetailInfo = false;
      return;
    }
    auto& family = *self->_familyData;
    family.battlePowerRewardStep = reply->BattlePowerRewardStep;
    // An absent or empty introduction is replaced by the localized default text, so readers of
    // introduce need no fallback of their own.
    family.introduce = reply->Introduce && !reply->Introduce->empty()
                           ? *reply->Introduce
                           : TableManager::GetLocalizeString("UI_FAMILY_SELF_INTRODUCTION");
    family.pepresentativeCharIdxList = reply->PepresentativeCharIdxList.ToVector();
    MyDebug::LogNet(runtime::Format("RecvPkt_FamilyDetailInfo (SUCCESS) : BattlePower = {0}", {reply->BattlePower}));
    // Raised after the fields are stored, so that listeners reading _familyData find the new
    // values.
    if (auto* bus = Bus()) bus->OnUpdateFamilyDetailInfo();
  };
  SendOrRefuse<C2S::sNetRecv_FamilyDetailInfoT>(
      [&](NetworkManager& nm, auto cb) { nm.SendFamilyDetailInfo(std::move(cb)); }, std::move(onReply));
}

void DataManager::SendPkt_CheckDuplicateFamilyName(const std::string& name, OnItemResult onResult) {
  // In these requests the sending lambda captures by reference and so has to run before the method
  // returns. The reply lambda runs later and therefore owns what it needs, here the moved
  // onResult.
  SendOrRefuse<C2S::sNetRecv_FamilyNameDuplicateCheckT>(
      [&](NetworkManager& nm, auto cb) { nm.SendFamilyNameDuplicateCheck(name, std::move(cb)); },
      [onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_FamilyNameDuplicateCheckT> reply) {
        // The result goes to the caller only: nothing is stored and no message is shown here, so
        // the caller has to tell the player.
        if (onResult) onResult(reply->Result);
      });
}

// Common end of both SendPkt_ChangeFamilyName overloads. A refusal shows its message and changes
// no name.
void DataManager::ApplyOwnRename(eNetResultType result, const std::string& newName) {
  if (result != eNetResultType::SUCCESS) {
    Utils::OpenErrorMsg(result);
    return;
  }
  // The false marks this as the player's own rename, which allows ChangeFamilyName to close the
  // chat window when it rewrote lines there.
  ChangeFamilyName(FamilyUid(), FamilyName(), newName, false);
  Utils::OpenMsg("MSG_FAMILY_NICKNAME_CHANGE_SUCCESS");
  if (_services.ui) _services.ui->CloseWindow("UIPopup_ChangeGroupName");
  _familyData->name = newName;
}

void DataManager::SendPkt_ChangeFamilyName(const std::shared_ptr<cItemData>& item, const std::string& newName,
                                           OnItemResult onResult) {
  // A null item does not stop the request; it is passed on with uid 0.
  const uint64_t uid = item ? item->Uid() : 0;
  SendOrRefuse<C2S::sNetRecv_ItemUseChangeFamilyNameT>(
      [&](NetworkManager& nm, auto cb) { nm.SendItemUseChangeFamilyName(uid, newName, std::move(cb)); },
      [onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_ItemUseChangeFamilyNameT> reply) {
        // The name applied is the one in the reply, not the one asked for, and it is applied
        // before onResult runs, so the caller's callback already works with the outcome in place.
        if (auto* self = DataManager::inst()) self->ApplyOwnRename(reply->Result, reply->FamilyName.value_or(""));
        if (onResult) onResult(reply->Result);
      });
}

// Renames without an item. It differs from the overload above in the request sent and in the reply
// field that holds the name; the handling after that is shared.
void DataManager::SendPkt_ChangeFamilyName(const std::string& newName, OnItemResult onResult) {
  SendOrRefuse<C2S::sNetRecv_ChangeFamilyNameInBarrackT>(
      [&](NetworkManager& nm, auto cb) { nm.SendChangeFamilyNameInBarrack(newName, std::move(cb)); },
      [onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_ChangeFamilyNameInBarrackT> reply) {
        if (auto* self = DataManager::inst()) self->ApplyOwnRename(reply->Result, reply->NewFamilyName.value_or(""));
        if (onResult) onResult(reply->Result);
      });
}

void DataManager::SendPkt_BattlePowerReward(std::function<void(bool)> onResult) {
  SendOrRefuse<C2S::sNetRecv_FamilyBattlePowerRewardT>(
      [&](NetworkManager& nm, auto cb) { nm.SendFamilyBattlePowerReward(std::move(cb)); },
      [onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_FamilyBattlePowerRewardT> reply) {
        if (reply->Result != eNetResultType::SUCCESS) {
          if (onResult) onResult(false);
          Utils::OpenErrorMsg(reply->Result);
          MyDebug::LogErrorFormat("RecvPkt_BattlePowerReward ({0}) : BattlePower = {1}",
                                  {EnumNameeNetResultType(reply->Result), reply->BattlePower});
          return;
        }
        // The caller hears of the success before the new reward step is stored below, so its
        // callback must not read battlePowerRewardStep and expect the new value.
        if (onResult) onResult(true);
        const auto& steps = reply->BattlePowerRewardStepList.Items();
        int64_t top = 0;
        // The highest step counts, whatever the order of the list: 3, 5, 4 gives 5. An empty list
        // leaves top at 0.
        for (const int64_t s : steps) top = std::max(top, s);
        auto* self = DataManager::inst();
        // With no step of 1 or more the stored step is kept, and neither the event nor the reward
        // window follows, although the caller was already told true.
        if (!self || top < 1) return;
        self->_familyData->battlePowerRewardStep = top;
        if (auto* bus = Bus()) bus->OnUpdateFamilyDetailInfo();
        // The window receives the whole list of steps, not just the highest one that was stored.
        if (self->_services.ui) self->_services.ui->OpenFamilyBattlePowerReward(steps);
      });
}

void DataManager::SendPkt_FamilyAbilityPresetBuy(OnItemResult onResult) {
  SendOrRefuse<C2S::sNetRecv_FamilyAbilityPresetBuyT>(
      [&](NetworkManager& nm, auto cb) { nm.SendFamilyAbilityPresetBuy(std::move(cb)); },
      [onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_FamilyAbilityPresetBuyT> reply) {
        auto* self = DataManager::inst();
        if (reply->Result != eNetResultType::SUCCESS || !self) {
          Utils::OpenErrorMsg(reply->Result);
          MyDebug::LogErrorFormat("RecvPkt_FamilyAbilityPresetBuy ({0})", {EnumNameeNetResultType(reply->Result)});
        } else {
          // Only the preset number comes from the reply. The points and ability lists keep the
          // defaults of a fresh record, which is added to the family data before the event tells
          // listeners to look.
          auto preset = std::make_shared<NetPacket::sNetFamilyAbilityPresetInfoT>();
          preset->PresetNum = reply->PresetNum;
          preset->PresetName = std::string();
          self->_familyData->SetFamilyAbilityInfo(preset);
          if (auto* bus = Bus()) bus->OnUserFamilyAbilityPresetBuyEvent();
        }
        if (onResult) onResult(reply->Result);
      });
}

void DataManager::SendPkt_FamilyAbilityPresetChange(int32_t presetNum, OnItemResult onResult) {
  SendOrRefuse<C2S::sNetRecv_FamilyAbilityPresetChangeT>(
      [&](NetworkManager& nm, auto cb) {
        // The request carries a 16-bit number, so presetNum has to fit in int16_t; 70000 would go
        // out as 4464. The name change and the reset below narrow it in the same way.
        nm.SendFamilyAbilityPresetChange(static_cast<int16_t>(presetNum), std::move(cb));
      },
      [onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_FamilyAbilityPresetChangeT> reply) {
        auto* self = DataManager::inst();
        if (reply->Result != eNetResultType::SUCCESS || !self) {
          Utils::OpenErrorMsg(reply->Result);
          MyDebug::LogErrorFormat("RecvPkt_FamilyAbilityPresetChange ({0})", {EnumNameeNetResultType(reply->Result)});
        } else {
          // The number confirmed by the reply is set first, so that the battle power refresh and
          // the event's listeners already work with the new preset.
          self->SetFamilyAbilityPresetNum(reply->PresetNum);
          self->RefreshTeamBattlePower(true);
          if (auto* bus = Bus()) bus->OnUserFamilyAbilityPresetChangeEvent();
          Utils::OpenMsg("MSG_FAMILY_ABILITY_PRESET_APPLY");
        }
        if (onResult) onResult(reply->Result);
      });
}

// A successful name change raises no event, unlike the purchase, change and reset of a preset. A
// screen that shows the name has to refresh itself from onResult.
void DataManager::SendPkt_FamilyAbilityPresetNameChange(int32_t presetNum, const std::string& name,
                                                        OnItemResult onResult) {
  SendOrRefuse<C2S::sNetRecv_FamilyAbilityPresetNameChangeT>(
      [&](NetworkManager& nm, auto cb) {
        nm.SendFamilyAbilityPresetNameChange(static_cast<int16_t>(presetNum), name, std::move(cb));
      },
      [onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_FamilyAbilityPresetNameChangeT> reply) {
        auto* self = DataManager::inst();
        if (reply->Result != eNetResultType::SUCCESS || !self) {
          Utils::OpenErrorMsg(reply->Result);
          MyDebug::LogErrorFormat("RecvPkt_FamilyAbilityPresetNameChange ({0})", {EnumNameeNetResultType(reply->Result)});
        } else if (const auto* preset = self->_familyData->abilityPresetInfos.Find(reply->PresetNum); preset && *preset) {
          (*preset)->PresetName = reply->PresetName;
        }
        if (onResult) onResult(reply->Result);
      });
}

void DataManager::SendPkt_FamilyAbilityPresetReset(int32_t presetNum, OnItemResult onResult) {
  SendOrRefuse<C2S::sNetRecv_FamilyAbilityPresetResetT>(
      [&](NetworkManager& nm, auto cb) { nm.SendFamilyAbilityPresetReset(static_cast<int16_t>(presetNum), std::move(cb)); },
      [onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_FamilyAbilityPresetResetT> reply) {
        auto* self = DataManager::inst();
        if (reply->Result != eNetResultType::SUCCESS || !self) {
          Utils::OpenErrorMsg(reply->Result);
          MyDebug::LogErrorFormat("RecvPkt_FamilyAbilityPresetReset ({0})", {EnumNameeNetResultType(reply->Result)});
        } else {
          // The stored record is emptied in place, keeping its number and name. The used points
          // and the three lists are cleared together, since points without abilities would not add
          // up. If the number is not found nothing is cleared, but the event below still goes out.
          if (const auto* preset = self->_familyData->abilityPresetInfos.Find(reply->PresetNum); preset && *preset) {
            (*preset)->UsingPoint = 0;
            (*preset)->AttackList = {};
            (*preset)->DefenseList = {};
            (*preset)->UtilityList = {};
          }
          if (auto* bus = Bus()) bus->OnUserFamilyAbilityInfoUpdateEvent(true);
        }
        if (onResult) onResult(reply->Result);
      });
}

void DataManager::SendPkt_FamilyAbilityPresetSave(std::shared_ptr<NetPacket::sNetFamilyAbilityPresetInfoT> preset,
                                                  OnItemResult onResult) {
  // A null preset is replaced by a default record, so the network call is never handed a null one
  // from here.
  if (!preset) preset = std::make_shared<NetPacket::sNetFamilyAbilityPresetInfoT>();
  SendOrRefuse<C2S::sNetRecv_FamilyAbilityPresetSaveT>(
      [&](NetworkManager& nm, auto cb) { nm.SendFamilyAbilityPresetSave(preset, std::move(cb)); },
      [onResult = std::move(onResult)](std::shared_ptr<C2S::sNetRecv_FamilyAbilityPresetSaveT> reply) {
        auto* self = DataManager::inst();
        // A reply that arrives after the DataManager is gone takes this branch too, even with
        // SUCCESS; that is why the result given to the caller is turned into FAIL in that case.
        if (reply->Result != eNetResultType::SUCCESS || !self) {
          Utils::OpenErrorMsg(reply->Result);
          MyDebug::LogErrorFormat("RecvPkt_FamilyAbilityPresetSave ({0})", {EnumNameeNetResultType(reply->Result)});
          // The caller's next step waits for a success only.
          if (onResult) onResult(reply->Result == eNetResultType::SUCCESS ? eNetResultType::FAIL : reply->Result);
          return;
        }
        // Here the caller is told before the stored preset is updated, so its callback must not
        // read the saved preset from _familyData. Listeners of the event below do see it.
        if (onResult) onResult(reply->Result);
        if (reply->PresetInfo)
          self->_familyData->UpdateAbilityPresetInfo(reply->PresetInfo);
        else
          MyDebug::LogError("RecvPkt_FamilyAbilityPresetSave (SUCCESS) : PresetNum == null");
        if (auto* bus = Bus()) bus->OnUserFamilyAbilityInfoUpdateEvent(true);
      });
}

// --- Family and field-boss notices ---------------------------------------------------

void DataManager::SetupNtfyPkt_UpdateFamilyExp(const C2S::sNetRecv_NtfyUpdateFamilyExpT& pkt) {
  // Exp is the new total and replaces the stored value; it is not added to it.
  _familyData->exp = pkt.Exp;
  if (auto* bus = Bus()) bus->OnUserFamilyUpdateExpEvent(pkt.Exp);
}

void DataManager::SetupNtfyPkt_FamilyLevelUp(const C2S::sNetRecv_NtfyFamilyLevelUpT& pkt) {
  // Level, points and experience are stored before anything else is told, so the pet and quest
  // checks and the listeners that follow see one consistent state.
  _familyData->level = pkt.Level;
  _familyData->abilityPoint = pkt.FamilyAbilityPoint;
  _familyData->exp = pkt.Exp;
  _petData->CheckFamilyLevel(pkt.Level);
  _questDatas->UpdateQuestStateByFamilyLevel(pkt.Level);
  // Both events are needed: the packet also brings a new experience value, and displays of
  // experience listen to an event of their own.
  if (auto* bus = Bus()) {
    bus->OnUserFamilyLevelUpEvent(pkt.Level);
    bus->OnUserFamilyUpdateExpEvent(pkt.Exp);
  }
  _partyData->RefreshFamilyLv(_familyData->userUid, pkt.Level);
  if (_services.analytics) _services.analytics->FamilyLevelUp(pkt.Level);
}

void DataManager::SetupNtfyPkt_FieldBossList(const C2S::sNetRecv_NtfyFieldBossListT& pkt) {
  // This notice hands over a list of bosses at once; the spawn and death notices below then add or
  // remove single ones by the same index.
  _bossData->SetupFieldBossList(pkt.BossIdx.ToVector());
  MyDebug::LogNet(runtime::Format("SetupNtfyPkt_FieldBossList : {0}", {static_cast<int32_t>(pkt.BossIdx.Items().size())}));
}

void DataManager::SetupNtfyPkt_FieldBossSpawn(const C2S::sNetRecv_NtfyFieldBossSpawnT& pkt) {
  _bossData->AddFieldBoss(pkt.BossIdx);
  MyDebug::LogNet(runtime::Format("SetupNtfyPkt_FieldBossSpawn : {0}", {pkt.BossIdx}));
}

void DataManager::SetupNtfyPkt_FieldBossDead(const C2S::sNetRecv_NtfyFieldBossDeadT& pkt) {
  _bossData->RemoveFieldBoss(pkt.BossIdx);
  MyDebug::LogNet(runtime::Format("SetupNtfyPkt_FieldBossDead : {0}", {pkt.BossIdx}));
}

// --- Rename, outlaw field notice, collection registration -------------------------

void DataManager::ChangeFamilyName(uint64_t familyUid, const std::string& prevName, const std::string& newName,
                                   bool isNtfy) {
  // The holders of the name are found in two ways. Those that keep a uid are matched by familyUid;
  // the guild leader and the arena data are matched by the previous name. Callers therefore have
  // to pass both, and prevName has to be the name those two still hold.
  if (_familyData->userUid == familyUid) _familyData->name = newName;
  if (auto* member = _partyData->FindMember(familyUid)) member->_familyName = newName;
  // The guild keeps its leader as a name here, so the comparison is by name and has to match
  // exactly, without the trimming used for the event at the end.
  if (_guildData->Leader() == prevName) _guildData->SetLeader(newName);
  for (const auto& member : _guildData->MemberDatas())
    if (member && member->UserUid == familyUid) {
      member->FamilyName = newName;
      break;
    }
  _arenaData->ChangeFamilyName(prevName, newName);
  // Find points into the block list itself, so the assignment changes the stored entry; a family
  // that is not blocked gives null.
  if (std::string* blocked = _chatLog._blockUsers.Find(familyUid)) *blocked = newName;
  // Set once at least one line of any chat type was rewritten; the chat window is closed only
  // then.
  bool chatRebuilt = false;
  for (auto& [type, lines] : _chatLog._chatTypeLog)
    for (auto& line : lines)
      if (line._userUid == familyUid) {
        line._name = newName;
        line._chatTime = runtime::DateTime::Now();
        chatRebuilt = true;
      }
  // Lines already on the chat screen still show the old name; a rename seen
  // through a notice leaves the player's screen alone.
  if (!isNtfy && chatRebuilt && _services.ui && _services.ui->IsWindowOpen("UIPopup_ChatMain"))
    _services.ui->CloseWindow("UIPopup_ChatMain");
  // The history list is keyed by uid, so one lookup is enough, and the shared record is changed in
  // place.
  if (const auto* history = _baronData->histories.Find(familyUid); history && *history) (*history)->FamilyName = newName;
  for (const auto& [id, waiting] : _waitAppearOtherPawnDatas)
    if (waiting && waiting->FamilyUid() == familyUid) {
      waiting->SetFamilyName(newName);
      break;
    }
  // The loop goes on after a match, so each shown pawn of the family takes the new name.
  for (const auto& [id, shown] : _otherPawnDatas)
    if (shown && shown->FamilyUid() == familyUid) shown->SetFamilyName(newName);
  // Raised last, when the stores above have been updated. Only the event gets trimmed names; the
  // stored ones keep the text as it came.
  if (auto* bus = Bus()) bus->OnChangeFamilyNameEvent(familyUid, TrimName(prevName), TrimName(newName));
}

void DataManager::ShowBaronNoticeUI(bool isEnter, const std::string& familyName, int32_t level) {
  // Outside a field zone, or with no UI service, the notice is dropped and not kept for later.
  if (!IsCurZoneField() || !_services.ui) return;
  _services.ui->AddBaronNotice(isEnter, familyName, level);
}

void DataManager::RegistCollectionItem(int64_t collectionIndex, const std::shared_ptr<tbl::cItemCollectionTable_Record>& record,
                                       int64_t registItemIndex, int32_t totalCount) {
  // The collection, the item record and the toast are handled separately: a row missing from one
  // table logs an error and skips its own part, and the others still run.
  const auto* collections = TableManager::collectionBasicTable();
  std::shared_ptr<tbl::cCollectionBasicTable_Record> basic;
  if (collections && collections->TryGetRecord(collectionIndex, basic) && basic)
    _collectionData->AddRegistItemData(*basic, totalCount);
  else
    MyDebug::LogErrorFormat("Not Found collectionBasicTable Key : {0}", {collectionIndex});
  // The record may be null. The event at the end passes it on as it is, so listeners have to
  // expect that.
  if (record) _collectionData->RegistItemCollectionData(*record);
  const auto* items = TableManager::itemBasicTable();
  std::shared_ptr<tbl::cItemBasicTable_Record> item;
  if (items && items->TryGetRecord(registItemIndex, item) && item) {
    // The text is built in two layers: the localized item name is first wrapped in the colour of
    // its grade, and the result is then put into the success message.
    const std::string name = TableManager::GetGradeColorStringFormat(
        item->ITEM_GRADE_TYPE, {runtime::FormatArg(TableManager::GetLocalizeString(item->ITEM_NAME_STRKEY))});
    if (_services.ui)
      _services.ui->OpenRewardToast(
          TableManager::GetLocalizeString("MSG_COLLECTION_SUB_REGISTER_SUCCESS", {runtime::FormatArg(name)}), {});
  } else {
    MyDebug::LogErrorFormat("Not Found itemBasicTable Key : {0}", {registItemIndex});
  }
  // Goes out even when a lookup above failed, and after the collection data has been updated.
  if (auto* bus = Bus()) bus->OnRegisterCollectionItem(collectionIndex, record, registItemIndex);
}

}  // namespace VORN
