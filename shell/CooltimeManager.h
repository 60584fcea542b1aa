#pragma once
// Named cool-downs: a kind and a caller-chosen sub-key, kept as start and end
// readings of the real-time clock (float seconds since start-up). Nothing runs
// per frame; expiry is found when someone asks. A null sub-key is distinct
// from the empty text. All operations are class-level.
#include <cstdint>
#include <optional>
#include <string>

#include "framework/Manager.h"

namespace VORN {

enum class eCooltimeType : int32_t {
  USE_SKILL = 0,
  CHANGE_STANCE = 1,
  USE_ITEM = 2,
  PARTY_PROMOTION = 3,
};

class BaseCooltimeManager;
using BaseCooltimeManagerParent = Arvelin::Manager<BaseCooltimeManager, Arvelin::ISingletonDontDestroyable>;
class BaseCooltimeManager : public BaseCooltimeManagerParent {
  VORN_ENGINE_TYPE(BaseCooltimeManager, BaseCooltimeManagerParent)
};

class CooltimeManager final : public BaseCooltimeManager {
  VORN_ENGINE_TYPE(CooltimeManager, BaseCooltimeManager)

 public:
  using SubKey = std::optional<std::string>;  // nullopt is the null sub-key

  struct sCooltimeDataKey {
    eCooltimeType _cooltimeType = eCooltimeType::USE_SKILL;
    SubKey _subKey;
    bool operator==(const sCooltimeDataKey&) const = default;
  };
  struct sCooltimeData {
    float _startTime = 0.0f;
    float _endTime = 0.0f;
  };

  // Replaces a running cool-down of the key (never extends it).
  static void StartCooltime(eCooltimeType coolType_, const SubKey& subKey_, float coolTime_);
  // The entry as it is (expired ones too), or 0 and 0.
  static sCooltimeData GetCooltime(eCooltimeType coolType_, const SubKey& subKey_);
  // Seconds left when above 0; at 0 or below the entry is removed and 0 returned.
  static float GetRemainTime(eCooltimeType coolType_, const SubKey& subKey_);
  // Drops every entry whose end is strictly before now, then tells whether
  // the key has one: at the exact end instant it still has.
  static bool HasCooltime(eCooltimeType coolType_, const SubKey& subKey_);
  static void RemoveCooltime(eCooltimeType coolType_, const SubKey& subKey_);
  static void RemoveAllCooltime(eCooltimeType coolType_);
  static size_t Count();

  engine::Routine Initialize() override { co_return; }
  void Terminate() override {}

 private:
  static void ClearEndCooltime();
};

}  // namespace VORN
