#pragma once
// What the shell's utilities and cut scenes ask of the client state: who owns
// which hero and where the heroes stand in the decks (hero order), the
// current map and the charge-ticket use (dungeon tickets), and the two
// cut-scene flags. The client state registers one implementation at start-up
// (ClientStateServices::Set); until then every question gets a neutral answer.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace VORN {

namespace tbl {
struct cItemFunctionTable_Record;
}

class ClientStateServices {
 public:
  virtual ~ClientStateServices() = default;

  static void Set(std::shared_ptr<ClientStateServices> services);
  static ClientStateServices& Get();

  // Hero order.
  virtual bool IsUserPawnDataFromIdx(int64_t /*idx_*/) { return false; }
  virtual bool IsArenaDeckChar(uint64_t /*charUid_*/) { return false; }
  virtual int32_t ArenaDeckSlotIndex(uint64_t /*charUid_*/) { return -1; }
  // Deck 110 to 112 and the slot in it; false (and -1, -1) in none.
  virtual bool TryFindGuildBattleDeck(uint64_t /*charuid_*/, int32_t& deckNum_, int32_t& slotNum_) {
    deckNum_ = slotNum_ = -1;
    return false;
  }

  // Dungeon charge tickets.
  virtual int64_t curMapIndex() { return 0; }
  virtual void UseChargeItem(int64_t /*limitMapIndex_*/,
                             const std::vector<std::shared_ptr<tbl::cItemFunctionTable_Record>>& /*records*/,
                             std::function<void()> /*action_*/) {}

  // Hero scouting: asked for and not ended; still loading.
  virtual bool IsCutSceneStart() { return isCutSceneStart_; }
  virtual void SetIsCutSceneStart(bool value) { isCutSceneStart_ = value; }
  virtual bool IsCutSceneLoad() { return isCutSceneLoad_; }
  virtual void SetIsCutSceneLoad(bool value) { isCutSceneLoad_ = value; }

 private:
  bool isCutSceneStart_ = false;
  bool isCutSceneLoad_ = false;
};

}  // namespace VORN
