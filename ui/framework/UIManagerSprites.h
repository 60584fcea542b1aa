#pragma once
// The window manager's icon loading. The frequent kinds go through one
// queue that loads one atlas sprite at a time and caches every sprite it
// handed out (a list of fifty item icons costs one atlas load); the other
// kinds start the asset manager's icon routines on the manager's object. The
// quest-mark sprites shown over pawns are loaded here once. A caller always
// gets its sprite through its callback, possibly later.
//
// The window manager attaches its object at creation and detaches it when
// destroyed; without it nothing is queued or started.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {

enum class eQuestMarkType : int32_t { NONE = 0, ACCEPTABLE = 1, ONGOING = 2, COMPLETABLE = 3, TARGET = 4 };

// One queued request; the caller keeps it to cancel.
struct LoadSpriteData {
  std::string spriteAtlasName;
  std::string spriteName;
  std::function<void(engine::Sprite*)> result;
  // Set for the skill icons, whose slots and panels stay hidden until they
  // hear: an atlas that cannot be loaded then answers none, not nothing.
  bool answersFailure = false;
  // What this request queued for itself when it answered: a holder stopping
  // this request stops that too.
  std::shared_ptr<LoadSpriteData> fallback;
};

class UIManagerSprites {
 public:
  using SpriteCallback = std::function<void(engine::Sprite*)>;
  using MarkCallback = std::function<void(engine::Sprite*, const engine::Color&)>;
  using Request = std::shared_ptr<LoadSpriteData>;

  static void AttachSpriteHost(engine::Behaviour* host);
  // Drops the quest marks and the queue; the cache stays for the next manager.
  static void DetachSpriteHost(engine::Behaviour* host);

  // Queued; none when nothing was queued.
  static Request LoadAtlasSprite(std::string atlas, std::string spriteName, SpriteCallback callback,
                                 bool isUseAssetTable = false);
  static Request LoadItemIcon(std::shared_ptr<const tbl::cItemBasicTable_Record> record, SpriteCallback callback);
  static Request LoadItemIcon(int64_t itemIndex, SpriteCallback callback);
  static Request LoadItemGradeBG(std::shared_ptr<const tbl::cItemBasicTable_Record> record, SpriteCallback callback);
  static Request LoadItemGradeBG(int64_t itemIndex, SpriteCallback callback);
  static Request LoadItemGradeBG(eNetGradeType grade, SpriteCallback callback);
  static Request LoadTierBg(eNetCharTierType tier, SpriteCallback callback);
  static Request LoadTierBg(int32_t level, SpriteCallback callback);
  static Request LoadSkillIcon(std::shared_ptr<const tbl::cSkillBasicTable_Record> record, SpriteCallback callback);
  static Request LoadSkillIcon(int64_t skillIndex, SpriteCallback callback);
  static Request LoadBuffIcon(std::string spriteName, SpriteCallback callback);
  // A waiting request leaves the queue; the one being served stops its load
  // and the next starts. Its callback is never called.
  static void StopLoadAtlasSprite(const Request& request);

  // Unqueued: each starts one routine on the manager's object.
  static engine::RoutineHandle LoadSprite(std::string atlas, std::string assetName, SpriteCallback callback,
                                          bool isUseAssetTable = false);
  // As LoadSprite, but a missing atlas, asset row or sprite answers none
  // (for callers that count answers).
  static engine::RoutineHandle LoadSpriteOrNone(std::string atlas, std::string assetName, SpriteCallback callback,
                                                bool isUseAssetTable = false);
  static engine::RoutineHandle LoadShopIcon(std::shared_ptr<const tbl::cShopBasicTable_Record> record,
                                            SpriteCallback callback);
  static engine::RoutineHandle LoadGuildMarkIcon(int32_t markIdx, MarkCallback callback);
  static engine::RoutineHandle LoadGuildMarkBG(int32_t markIdx, MarkCallback callback);
  static engine::RoutineHandle LoadAbilityIcon(std::shared_ptr<const tbl::cFamilyAbilityTable_Record> record,
                                               SpriteCallback callback);
  static engine::RoutineHandle LoadExpeditionIcon(std::string key, SpriteCallback callback);
  static engine::RoutineHandle LoadStanceIcon(int64_t stanceIndex, SpriteCallback callback);
  static engine::RoutineHandle LoadStanceIcon(std::shared_ptr<const tbl::cStanceBasicTable_Record> record,
                                              SpriteCallback callback);
  static engine::RoutineHandle LoadPCFaceIcon(int64_t characterIndex, SpriteCallback callback);
  static engine::RoutineHandle LoadPCPortrait(int64_t characterIndex, SpriteCallback callback);
  static engine::RoutineHandle LoadJobIcon(int64_t characterIndex, bool isNPC, SpriteCallback callback);
  static engine::RoutineHandle LoadJobIcon(eJobType jobType, SpriteCallback callback);
  static engine::RoutineHandle LoadMonsterIcon(int64_t monsterIndex, SpriteCallback callback);
  static engine::RoutineHandle LoadMonsterPortrait(int64_t monsterIndex, SpriteCallback callback);
  static engine::RoutineHandle LoadMonsterBackGroundIcon(int64_t monsterIndex, SpriteCallback callback);
  static engine::RoutineHandle LoadExpeditionPortrait(std::string key, SpriteCallback callback);

  // Quest marks.
  static engine::Routine LoadQuestMarks();
  static bool TryGetQuestMark(eQuestType questType, eQuestMarkType markType, engine::Sprite*& sprite);
  static bool TryGetGadgetMark(eGadgetGatherType gatherType, engine::Sprite*& sprite);
  static void ClearQuestMarks();

  // Releases every cached atlas but the quest marks' and empties the cache.
  static void ClearSprites();

  // Inspection and reset for tests and benchmarks.
  static size_t WaitingCount();
  // Requests the cache did not answer at once, since the last reset.
  static uint64_t QueuedCount();
  static bool IsServing();
  static void ResetForTests();

 private:
  static Request Queue(std::string_view atlas, std::string_view spriteName, SpriteCallback callback,
                       bool answersFailure = false);
  static void Serve();
  static void Next();
  // The request is done: the first waiting one becomes current.
  static void Advance(const Request& done);
  static engine::Routine LoadCurrent(Request request, uint64_t generation);
  static engine::RoutineHandle Start(engine::Routine routine);
  static engine::RoutineHandle LoadGuildMark(int32_t markIdx, bool background, MarkCallback callback);
};

}  // namespace VORN
