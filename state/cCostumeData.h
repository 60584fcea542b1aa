#pragma once
// The family's costumes: which it owns, which belong to which hero kind, and
// whether each hero shows its back costume; the request that puts a costume
// on a hero, which changes the hero's pawn at once when accepted.
#include <cstdint>
#include <functional>
#include <vector>

#include "messages/common/CostumeRecords_generated.h"
#include "runtime/Dictionary.h"

namespace VORN {

namespace NetPacket {
struct sNetCharacterBaseInfoT;
namespace C2S {
struct sNetRecv_NtfyCostumeListT;
struct sNetRecv_NtfyCostumeAddT;
struct sNetRecv_CharacterCostumeUpdateT;
}  // namespace C2S
}  // namespace NetPacket

class cCostumeData {
 public:
  void Clear();
  // Recorded without a repeat test: a costume added twice counts twice.
  void AddHaveCostume(int64_t characterIndex, int64_t costumeIndex);
  bool CheckHaveCostume(int64_t costumeIndex) const;
  bool CheckWearingCostume(uint64_t heroUid, int64_t costumeIndex, eNetCostumeType type) const;
  void GetTotalCostumeList(const NetPacket::sNetCharacterBaseInfoT& hero);
  void DataSetAcquireCharacter(uint64_t heroUid, int64_t characterIndex);
  // Keeps a visibility stored earlier.
  void DataSetCharacter(uint64_t heroUid, bool visible);
  void SetBackCostumeVisible(uint64_t heroUid, bool visible) { _charBackCostumeVisible.Set(heroUid, visible); }
  // True for a hero without an entry.
  bool GetBackCostumeVisible(uint64_t heroUid) const;
  int32_t GetCharCostumeCnt(int64_t characterIndex, eNetCostumeType type, bool includeDefault) const;
  // `onSuccess` runs on an accepted change, before the pawn is dressed anew.
  void SendPkt_CostumeUpdate(uint64_t heroUid, eNetCostumeType type, int64_t costumeIndex,
                             std::function<void()> onSuccess = {});
  static void RecvPkt_CostumeUpdate(uint64_t heroUid, eNetCostumeType type, int64_t costumeIndex,
                                    const NetPacket::C2S::sNetRecv_CharacterCostumeUpdateT& reply,
                                    const std::function<void()>& onSuccess = {});
  void SendPkt_CharacterBackCostumeVisible(uint64_t heroUid, bool visible);
  void RecvPkt_NftyCostumeList(const NetPacket::C2S::sNetRecv_NtfyCostumeListT& pkt);
  void RecvPkt_NftyCostumeAdd(const NetPacket::C2S::sNetRecv_NtfyCostumeAddT& pkt);

  const runtime::Dictionary<int64_t, std::vector<int64_t>>& CharCostumeDatas() const { return _charCostumeDatas; }
  const std::vector<int64_t>& HasCostumeIdxs() const { return _hasCostumeIdxs; }

 private:
  std::vector<int64_t>& ListOf(int64_t characterIndex);
  void AddOwned(int64_t costumeIndex);

  runtime::Dictionary<int64_t, std::vector<int64_t>> _charCostumeDatas;
  runtime::Dictionary<uint64_t, bool> _charBackCostumeVisible;
  std::vector<int64_t> _hasCostumeIdxs;
};

}  // namespace VORN
