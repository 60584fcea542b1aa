/*
 * Keeps owned costumes in two stores: a flat list that answers whether a costume is owned, and one
 * list per hero kind that the counts are made from. Back costume visibility is kept apart from
 * both, by hero uid instead of hero kind. What a hero wears is not stored here but read from the
 * hero's data in DataManager. A costume change goes out as a request; its reply handler reports
 * the outcome, then brings the hero's slot and pawn in the current zone into line.
 */
#include "state/cCostumeData.h"

#include <algorithm>

#include "framework/MyDebug.h"
#include "messages/c2s/Costume_records.h"
#include "messages/common/Records_records.h"
#include "net/tcp/NetworkManager.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "state/StateHelpers.h"

namespace VORN {

using detail::Row;
using TM = TableManager;

namespace {

using statedetail::Contains;

// Linear search before the append, so the first position of a value is kept and a repeated server
// message leaves the list as it was.
void AddUnlessPresent(std::vector<int64_t>& list, int64_t v) {
  if (!Contains(list, v)) list.push_back(v);
}

}  // namespace

void cCostumeData::Clear() {
  _charCostumeDatas.Clear();
  _charBackCostumeVisible.Clear();
  _hasCostumeIdxs.clear();
}

// Creates an empty list on the first request for a hero kind, so callers can append without a
// test. Code that must not add an entry, such as GetCharCostumeCnt, uses Find instead.
std::vector<int64_t>& cCostumeData::ListOf(int64_t characterIndex) {
  if (auto* list = _charCostumeDatas.Find(characterIndex)) return *list;
  _charCostumeDatas.Add(characterIndex, std::vector<int64_t>{});
  return _charCostumeDatas.At(characterIndex);
}

void cCostumeData::AddOwned(int64_t costumeIndex) { AddUnlessPresent(_hasCostumeIdxs, costumeIndex); }

void cCostumeData::AddHaveCostume(int64_t characterIndex, int64_t costumeIndex) {
  // Zero and negative indexes stand for no costume and enter neither list.
  if (costumeIndex < 1) return;
  _hasCostumeIdxs.push_back(costumeIndex);
  ListOf(characterIndex).push_back(costumeIndex);
}

bool cCostumeData::CheckHaveCostume(int64_t costumeIndex) const { return Contains(_hasCostumeIdxs, costumeIndex); }

// Index 0 skips the table test, so asking for 0 tells whether that place on the hero is empty. A
// positive index without a table row, or an unknown hero, gives false. For a type other than the
// three worn ones, just index 0 gives true.
bool cCostumeData::CheckWearingCostume(uint64_t heroUid, int64_t costumeIndex, eNetCostumeType type) const {
  if (costumeIndex > 0 && !Row(TM::costumeBasicTable(), costumeIndex)) return false;
  const auto hero = DataManager::inst()->GetHaveCharacterData(heroUid);
  if (!hero) return false;
  switch (type) {
    case eNetCostumeType::CLOTHES: return costumeIndex == hero->ClothesCostumeIndex();
    case eNetCostumeType::WEAPON: return costumeIndex == hero->WeaponCostumeIndex();
    case eNetCostumeType::BACK: return costumeIndex == hero->BackCostumeIndex();
    default: return costumeIndex == 0;
  }
}

// Takes the costumes a hero is wearing as owned ones. A worn index of 0 is skipped in both passes,
// but the hero kind gets its list even when both are 0.
void cCostumeData::GetTotalCostumeList(const NetPacket::sNetCharacterBaseInfoT& hero) {
  for (int64_t c : {hero.CostumeClothesIdx, hero.CostumeWeaponIdx})
    if (c != 0) AddOwned(c);
  auto& list = ListOf(hero.Idx);
  for (int64_t c : {hero.CostumeClothesIdx, hero.CostumeWeaponIdx})
    if (c != 0) AddUnlessPresent(list, c);
}

void cCostumeData::DataSetAcquireCharacter(uint64_t heroUid, int64_t characterIndex) {
  auto& list = ListOf(characterIndex);
  // Set overwrites an earlier choice, unlike DataSetCharacter. It comes before the table lookup,
  // so a hero kind without a row still gets its visibility and an empty list.
  _charBackCostumeVisible.Set(heroUid, true);
  const auto r = Row(TM::characterBasicTable(), characterIndex);
  if (!r) return;
  AddOwned(r->CLO_COSTUME_INDEX);
  AddOwned(r->WPN_COSTUME_INDEX);
  AddUnlessPresent(list, r->CLO_COSTUME_INDEX);
  AddUnlessPresent(list, r->WPN_COSTUME_INDEX);
}

void cCostumeData::DataSetCharacter(uint64_t heroUid, bool visible) {
  if (!_charBackCostumeVisible.ContainsKey(heroUid)) _charBackCostumeVisible.Add(heroUid, visible);
}

bool cCostumeData::GetBackCostumeVisible(uint64_t heroUid) const {
  bool v = true;
  _charBackCostumeVisible.TryGetValue(heroUid, v);
  return v;
}

// Counts list entries, with type NONE matching every type. With the list {10, 11, 12}, where 10
// and 11 are the hero's default clothes and weapon and all three have rows, NONE gives 3 with
// includeDefault and 1 without.
int32_t cCostumeData::GetCharCostumeCnt(int64_t characterIndex, eNetCostumeType type, bool includeDefault) const {
  const auto* list = _charCostumeDatas.Find(characterIndex);
  if (!list) return 0;
  const auto hero = Row(TM::characterBasicTable(), characterIndex);
  int32_t n = 0;
  for (int64_t c : *list) {
    const auto r = Row(TM::costumeBasicTable(), c);
    // An entry without a costume row has no type to compare and is not counted, even for NONE.
    if (!r) continue;
    if (type != eNetCostumeType::NONE && type != r->COSTUME_TYPE) continue;
    if (!includeDefault && hero && (c == hero->CLO_COSTUME_INDEX || c == hero->WPN_COSTUME_INDEX)) continue;
    ++n;
  }
  return n;
}

void cCostumeData::SendPkt_CostumeUpdate(uint64_t heroUid, eNetCostumeType type, int64_t costumeIndex,
                                         std::function<void()> onSuccess) {
  NetworkManager::inst().SendCharacterCostumeUpdate(
      heroUid, type, costumeIndex,
      [heroUid, type, costumeIndex, onSuccess = std::move(onSuccess)](
          std::shared_ptr<NetPacket::C2S::sNetRecv_CharacterCostumeUpdateT> reply) {
        // The hero, type and index come from the captured request, as the handler takes just the
        // result from the reply. With a null reply nothing runs, onSuccess included.
        if (reply) RecvPkt_CostumeUpdate(heroUid, type, costumeIndex, *reply, onSuccess);
      });
  MyDebug::LogNet("SendPkt_CharacterCostumeUpdate");
}

void cCostumeData::RecvPkt_CostumeUpdate(uint64_t heroUid, eNetCostumeType type, int64_t costumeIndex,
                                         const NetPacket::C2S::sNetRecv_CharacterCostumeUpdateT& reply,
                                         const std::function<void()>& onSuccess) {
  const auto line = runtime::Format("RecvPkt_CharacterCostumeUpdate ({0})", {EnumNameeNetResultType(reply.Result)});
  // A refusal ends here: error message shown, onSuccess not called, slot and pawn untouched.
  if (reply.Result != eNetResultType::SUCCESS) {
    MyDebug::LogError(line);
    Utils::OpenErrorMsg(reply.Result);
    return;
  }
  MyDebug::LogNet(line);
  if (onSuccess) onSuccess();
  DialogSetup setup;
  setup.title = TM::GetLocalizeString("UI_POPUP_DUNGEON_NOTIFICATION_TOP");
  setup.contents = TM::GetLocalizeString("MSG_DRESSROOM_WEAR");
  setup.buttonType = eDialogButtonType::MiddleButton;
  setup.buttonTexts = {TM::GetLocalizeString("UI_OK_BUTTON")};
  setup.onClickAction = [](eDialogButtonType) { Utils::Popups().CloseDialog(eDialogWindow::Common); };
  Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(setup));

  auto* dm = DataManager::inst();
  const auto& slots = dm->UserPawnDatas();
  // Stays -1 when the hero is in none of the three team slots; the dialog has been opened by then,
  // and there is no pawn to change.
  int32_t s = -1;
  for (int32_t i = 0; i < 3; ++i)
    if (slots[static_cast<size_t>(i)] && !slots[static_cast<size_t>(i)]->IsCharacterEmpty() &&
        slots[static_cast<size_t>(i)]->CharUid() == heroUid) {
      s = i;
      break;
    }
  if (s < 0) return;
  auto* world = dm->Services().world;
  auto* zone = world ? world->curZoneWorld() : nullptr;
  if (!zone) return;
  auto& slot = *slots[static_cast<size_t>(s)];
  // The world lists only the pawns present, so the slot number is no index into it.
  IStatePlayerPawn* pawn = nullptr;
  for (IStatePlayerPawn* p : zone->UserPawns())
    if (p && p->PawnId() == slot.PawnId()) {
      pawn = p;
      break;
    }
  if (!pawn) return;
  switch (type) {
    case eNetCostumeType::CLOTHES:
      // The pawn is made again in the new clothes where the old one stood.
      slot.SetPosition(pawn->Position());
      // The position had to be copied into the slot before this call takes the old pawn away, and
      // the new index is stored before AppearMyPawn builds the next one.
      zone->ReturnUserPawn(s);
      slot.SetClothesCostumeIndex(costumeIndex);
      zone->AppearMyPawn(s, false);
      break;
    case eNetCostumeType::WEAPON:
      slot.SetWeaponCostumeIndex(costumeIndex);
      // In a city the stance passed is 0; elsewhere it is the slot's current one.
      pawn->SetupStanceWeapon(dm->IsCurZoneCity() ? 0 : slot.CurStanceTableIndex(), costumeIndex);
      break;
    case eNetCostumeType::BACK:
      pawn->SetupBackCostume(costumeIndex);
      break;
    default:
      break;
  }
}

// Just tells the server; the stored flag is changed through SetBackCostumeVisible.
void cCostumeData::SendPkt_CharacterBackCostumeVisible(uint64_t heroUid, bool visible) {
  NetworkManager::inst().SendNtfyCharacterBackVisible(heroUid, visible);
}

// Merges into what is stored: costumes absent from the packet stay, and null entries are skipped.
void cCostumeData::RecvPkt_NftyCostumeList(const NetPacket::C2S::sNetRecv_NtfyCostumeListT& pkt) {
  for (const auto& e : pkt.CostumeList.Items()) {
    if (!e) continue;
    AddUnlessPresent(ListOf(e->CharIdx), e->CostumeIdx);
    AddOwned(e->CostumeIdx);
  }
}

void cCostumeData::RecvPkt_NftyCostumeAdd(const NetPacket::C2S::sNetRecv_NtfyCostumeAddT& pkt) { AddOwned(pkt.CostumeIdx); }

}  // namespace VORN
