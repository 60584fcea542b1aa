/*
 * Fetches sprites for UI icons from atlases and hands them to callbacks. Queue lines requests up
 * to be served one at a time: Serve answers from cached sprites and loaded atlases in a loop, and
 * when an atlas must be loaded it starts LoadCurrent on the attached host, after which Next
 * carries on. The icon methods pick an atlas and sprite name from table rows, then use this queue
 * or start a routine of their own. Queue, caches and quest marks share the state behind S(). A
 * host must be attached before requests are accepted, and ClearSprites empties the caches.
 */
#include "ui/framework/UIManagerSprites.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/Ref.h"
#include "framework/BaseAssetManager.h"
#include "runtime/Format.h"
#include "shell/AssetManager.h"
#include "shell/Consts.h"
#include "framework/MyDebug.h"
#include "framework/internal/ResetHooks.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cFamilyAbilityTable.h"
#include "tables/gen/cGuildMarkColor.h"
#include "tables/gen/cGuildResourceTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemResourceTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillResourceTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

namespace {

using TM = TableManager;
using T = Consts::Temp;

// The result of one atlas load, shared by the load callback and the waiting coroutine. The called
// flag tells an answer of no atlas apart from no answer yet.
struct Outcome {
  bool called = false;
  engine::Ref<engine::SpriteAtlas> atlas;
};

// Sprite names are looked up by view: a request answered from the cache
// makes no string.
struct SpriteNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
};
// Lookup by string_view needs both the transparent hash and std::equal_to<>; with either one
// missing, find would want a std::string.
template <class V>
using SpriteNameMap = std::unordered_map<std::string, V, SpriteNameHash, std::equal_to<>>;

struct SpriteState {
  engine::Ref<engine::Behaviour> host;
  // The request being served. It stays set for the whole of an atlas load, which is what makes
  // Queue line new requests up behind it.
  UIManagerSprites::Request curLoadSpriteData;
  std::deque<UIManagerSprites::Request> loadSpriteDatas;
  engine::RoutineHandle load;
  // Raised when a load starts, when the current request is cancelled and when the host detaches. A
  // suspended LoadCurrent compares it with its own number to learn that it has been overtaken.
  uint64_t generation = 0;
  bool serving = false;  // inside Serve: new requests wait their turn
  uint64_t queued = 0;    // requests the cache did not answer at once
  // Atlas name to (sprite name to sprite); a name the atlas lacks is cached as none.
  SpriteNameMap<SpriteNameMap<engine::Ref<engine::Sprite>>> sprites;
  // Every atlas the queue took a use of, released by ClearSprites; the
  // atlas itself once it arrived.
  std::map<std::string, engine::Ref<engine::SpriteAtlas>> loadedAtlases;
  std::map<eQuestType, std::map<int32_t, engine::Ref<engine::Sprite>>> _sprQuestMarks;
};

// The state is allocated once and not deleted, so its references are not torn down by static
// destructors at exit. The hook puts it back to a fresh value in place, so the address stays the
// same.
SpriteState& S() {
  static SpriteState* state = new SpriteState();
  Arvelin::detail::HookReset<SpriteState>([] { *state = SpriteState{}; });
  return *state;
}

std::shared_ptr<const tbl::cAssetTable_Record> AssetRecord(const std::string& key) {
  return detail::Row(TM::assetTable(), tbl::cAssetTable_Key(key));
}

std::optional<std::string> AssetName(const std::string& key) {
  auto record = AssetRecord(key);
  if (!record) return std::nullopt;
  return record->ASSET_NAME;
}

// Consts::ITEM_BG_ASSET_NAME_FORMAT written into the holder's own buffer.
class GradeFrame {
 public:
  // Pads to two digits: 3 gives SPR_Frame_GradeBG_03 and 12 gives SPR_Frame_GradeBG_12. The prefix
  // takes 18 characters and the number at most 5, so 32 are enough; numbers outside 0 to 99999 go
  // through the general formatter instead. The view points into this object and is valid only
  // while the object lives.
  explicit GradeFrame(int32_t number) {
    if (number < 0 || number > 99999) {
      fallback_ = runtime::Format(Consts::ITEM_BG_ASSET_NAME_FORMAT, {number});
      view_ = fallback_;
      return;
    }
    static constexpr std::string_view kPrefix = "SPR_Frame_GradeBG_";
    std::copy(kPrefix.begin(), kPrefix.end(), text_);
    char* at = text_ + kPrefix.size();
    if (number < 10) *at++ = '0';
    at = std::to_chars(at, text_ + sizeof(text_), number).ptr;
    view_ = std::string_view(text_, static_cast<size_t>(at - text_));
  }
  std::string_view view() const { return view_; }

 private:
  char text_[32];
  std::string fallback_;
  std::string_view view_;
};

// Subtypes without a case of their own use the general item atlas.
const char* ItemIconAtlas(eNetItemSubType subType) {
  switch (subType) {
    case eNetItemSubType::CHAR_COMPLETION:
    case eNetItemSubType::CLOTHES_COSTUME:
      return T::UIATLAS_ICON_CHARACTER;
    case eNetItemSubType::MONSTER_PIECE:
      return T::UIATLAS_ICON_MONSTER;
    case eNetItemSubType::PET_COMPLETION:
      return T::UIATLAS_ICON_PET;
    default:
      return T::UIATLAS_ICON_ITEM;
  }
}

// The item's icon name: resource record, then asset record (which holds it).
std::shared_ptr<const tbl::cAssetTable_Record> ItemIconRecord(int64_t itemIndex) {
  auto resource = detail::Row(TM::itemResourceTable(), itemIndex);
  if (!resource) return nullptr;
  return AssetRecord(resource->ITEM_ICON_ASSETKEY);
}

}  // namespace

void UIManagerSprites::AttachSpriteHost(engine::Behaviour* host) { S().host = host; }

void UIManagerSprites::DetachSpriteHost(engine::Behaviour* host) {
  SpriteState& s = S();
  // Only the attached host may detach while it is alive, so a late call from an earlier host does
  // not cut off its successor.
  if (s.host.Get() != host && s.host) return;
  ClearQuestMarks();
  // Makes a load that is still suspended give up when it resumes. Waiting requests are dropped
  // without a callback, while the cached sprites and loaded atlases stay until ClearSprites.
  ++s.generation;
  s.curLoadSpriteData.reset();
  s.loadSpriteDatas.clear();
  s.load = {};
  s.host = nullptr;
}

// Runs a routine on the attached host. With no host the handle is empty and nothing is scheduled.
engine::RoutineHandle UIManagerSprites::Start(engine::Routine routine) {
  engine::Behaviour* host = S().host.Get();
  if (!host) return {};
  return host->StartRoutine(std::move(routine));
}

// Returns the request as a handle for StopLoadAtlasSprite, or null when there is no host or the
// cache answered at once. The callback may run before this returns, so callers cannot count on
// having the handle inside it. With answersFailure the callback also gets null when the atlas
// cannot be loaded.
UIManagerSprites::Request UIManagerSprites::Queue(std::string_view atlas, std::string_view spriteName,
                                                  SpriteCallback callback, bool answersFailure) {
  SpriteState& s = S();
  if (!s.host) return nullptr;
  // With nothing before it, a cached sprite is answered at once, as the
  // queue would; there is then nothing left to cancel.
  if (!s.curLoadSpriteData && !s.serving) {
    if (auto cached = s.sprites.find(atlas); cached != s.sprites.end()) {
      if (auto hit = cached->second.find(spriteName); hit != cached->second.end()) {
        // The hit may be a cached none, in which case the callback gets null.
        if (callback) callback(hit->second.Get());
        return nullptr;
      }
    }
  }
  ++s.queued;
  auto request = std::make_shared<LoadSpriteData>(LoadSpriteData{std::string(atlas), std::string(spriteName),
                                                                 std::move(callback), answersFailure});
  // A request made from inside a callback waits here too, because Serve is then still in its loop
  // or the current request is still set. This keeps the order and avoids recursion.
  if (s.curLoadSpriteData || s.serving) {
    s.loadSpriteDatas.push_back(request);
  } else {
    s.curLoadSpriteData = request;
    Serve();
  }
  return request;
}

void UIManagerSprites::Serve() {
  SpriteState& s = S();
  // Answers what needs no new load in a loop, not by recursion: a long list
  // of icons of loaded atlases costs no stack.
  s.serving = true;
  while (s.curLoadSpriteData) {
    // Holding the pointer keeps the request, and the atlas name referred to below, alive even if a
    // callback cancels it or detaches the host.
    Request request = s.curLoadSpriteData;
    const std::string& atlasName = request->spriteAtlasName;
    bool answered = false;
    engine::Sprite* sprite = nullptr;
    auto atlas = s.sprites.find(atlasName);
    if (atlas != s.sprites.end()) {
      auto hit = atlas->second.find(request->spriteName);
      if (hit != atlas->second.end()) {
        sprite = hit->second.Get();
        answered = true;
      }
    }
    if (!answered) {
      auto loaded = s.loadedAtlases.find(atlasName);
      // An entry without an atlas means that a load was begun but has not delivered, so it cannot
      // answer.
      if (loaded != s.loadedAtlases.end() && loaded->second) {
        sprite = loaded->second->GetSprite(request->spriteName);
        if (request->result) request->result(sprite);
        // Looked up only after the callback, which may have called ClearSprites and so invalidated
        // anything found earlier.
        auto& cached = s.sprites[atlasName];
        if (!cached.contains(request->spriteName)) cached.emplace(request->spriteName, sprite);
        Advance(request);
        continue;
      }
    }
    if (answered) {
      if (request->result) request->result(sprite);
      Advance(request);
      continue;
    }
    if (!Arvelin::BaseAssetManager::ContainsAssetKey(atlasName)) {
      // An atlas that cannot be loaded ends its request without a callback,
      // unless the caller waits for an answer.
      if (request->answersFailure && request->result) request->result(nullptr);
      Advance(request);
      continue;
    }
    // The number is raised before the start because the coroutine carries it, and every later
    // check compares against it.
    const uint64_t generation = ++s.generation;
    s.serving = false;
    engine::RoutineHandle handle = Start(LoadCurrent(request, generation));
    // A load that ended inside the call may have served others already.
    if (s.generation == generation) s.load = handle;
    return;
  }
  s.serving = false;
}

// Moves the line on by one without serving, as the loop in Serve does that. If a callback
// cancelled the request or detached the host, the current request is no longer the one passed in,
// and moving on again would skip one.
void UIManagerSprites::Advance(const Request& done) {
  SpriteState& s = S();
  if (s.curLoadSpriteData != done) return;
  if (s.loadSpriteDatas.empty()) {
    s.curLoadSpriteData.reset();
    return;
  }
  s.curLoadSpriteData = s.loadSpriteDatas.front();
  s.loadSpriteDatas.pop_front();
}

// Moves on after a load or a cancellation and starts serving again, which Advance leaves to its
// caller.
void UIManagerSprites::Next() {
  SpriteState& s = S();
  s.load = {};
  if (s.loadSpriteDatas.empty()) {
    s.curLoadSpriteData.reset();
    return;
  }
  s.curLoadSpriteData = s.loadSpriteDatas.front();
  s.loadSpriteDatas.pop_front();
  Serve();
}

// Loads the atlas for the current request, answers it, caches the sprite and moves on. It holds
// its own request pointer and generation because both can be replaced in the shared state while it
// is suspended.
engine::Routine UIManagerSprites::LoadCurrent(Request request, uint64_t generation) {
  const std::string atlasName = request->spriteAtlasName;
  // Entered before the load is awaited, so that ClearSprites also releases an atlas whose request
  // was cancelled on the way.
  S().loadedAtlases.try_emplace(atlasName);
  // Kept on the heap so that the callback still has somewhere valid to write if the coroutine is
  // stopped first.
  auto outcome = std::make_shared<Outcome>();
  // Awaited as named locals: the compiler destroys temporaries of a
  // co_await expression twice.
  std::function<void(engine::SpriteAtlas*)> arrive = [outcome](engine::SpriteAtlas* atlas) {
    outcome->called = true;
    outcome->atlas = atlas;
  };
  engine::Routine load = Arvelin::BaseAssetManager::LoadAsset<engine::SpriteAtlas>(atlasName, std::move(arrive));
  co_await load;
  // A failed load calls nobody and forgets its entry.
  if (!outcome->called) {
    engine::WaitUntil arrived{[outcome, atlasName] {
      return outcome->called || Arvelin::BaseAssetManager::HandleCount(atlasName) == 0;
    }};
    co_await arrived;
  }
  SpriteState& s = S();
  // After the wait the request may have been cancelled or the host detached. The line then belongs
  // to someone else, so nothing is answered or moved.
  if (s.generation != generation || s.curLoadSpriteData != request) co_return;
  engine::SpriteAtlas* atlas = outcome->atlas.Get();
  if (!atlas) {
    // The none is not cached: the next request tries the atlas again.
    if (request->answersFailure && request->result) request->result(nullptr);
    // Checked again because the callback may have cancelled this request, and the cancellation has
    // already moved the line on.
    if (s.curLoadSpriteData == request) Next();
    co_return;
  }
  s.loadedAtlases[atlasName] = atlas;
  engine::Sprite* sprite = atlas->GetSprite(request->spriteName);
  // Cleared before the callback, so a cancellation from inside it does not try to stop the routine
  // that is running it.
  s.load = {};
  if (request->result) request->result(sprite);
  auto& cached = s.sprites[atlasName];
  if (!cached.contains(request->spriteName)) cached.emplace(request->spriteName, sprite);
  if (s.curLoadSpriteData == request) Next();
}

// Cancels a request, whether it is loading or waiting, without calling its callback. Null and
// already answered requests are accepted and change nothing, except that a fallback still attached
// is cancelled as well.
void UIManagerSprites::StopLoadAtlasSprite(const Request& request) {
  SpriteState& s = S();
  if (!request) return;
  // Moved out first, so the fallback is detached from its owner and cancelled only once.
  if (Request fallback = std::move(request->fallback)) StopLoadAtlasSprite(fallback);
  if (request == s.curLoadSpriteData) {
    if (engine::Behaviour* host = s.host.Get(); host && s.load.IsRunning()) host->StopRoutine(s.load);
    // Stopping the routine is not enough when no handle is held for it; the new number also makes
    // such a load give up.
    ++s.generation;
    Next();
    return;
  }
  auto it = std::find(s.loadSpriteDatas.begin(), s.loadSpriteDatas.end(), request);
  if (it != s.loadSpriteDatas.end()) s.loadSpriteDatas.erase(it);
}

// With isUseAssetTable, spriteName is a key into the asset table and the row's ASSET_NAME is what
// gets loaded. A missing row returns null without calling the callback.
UIManagerSprites::Request UIManagerSprites::LoadAtlasSprite(std::string atlas, std::string spriteName,
                                                            SpriteCallback callback, bool isUseAssetTable) {
  if (isUseAssetTable) {
    auto name = AssetName(spriteName);
    if (!name) return nullptr;
    spriteName = *name;
  }
  return Queue(std::move(atlas), std::move(spriteName), std::move(callback));
}

// Two kinds of failure differ here: a null record is answered with a null sprite, while a record
// without an icon row returns null and leaves the callback uncalled.
UIManagerSprites::Request UIManagerSprites::LoadItemIcon(std::shared_ptr<const tbl::cItemBasicTable_Record> record,
                                                         SpriteCallback callback) {
  if (!S().host) return nullptr;
  if (!record) {
    if (callback) callback(nullptr);
    return nullptr;
  }
  const auto name = ItemIconRecord(record->ITEM_INDEX);
  if (!name) return nullptr;
  return Queue(ItemIconAtlas(record->ITEM_TYPE_02), name->ASSET_NAME, std::move(callback));
}

UIManagerSprites::Request UIManagerSprites::LoadItemIcon(int64_t itemIndex, SpriteCallback callback) {
  if (!S().host) return nullptr;
  auto record = detail::Row(TM::itemBasicTable(), itemIndex);
  if (record) return LoadItemIcon(std::shared_ptr<const tbl::cItemBasicTable_Record>(record), std::move(callback));
  // An item without a basic row can still have an icon row. Its subtype is unknown then, so the
  // general item atlas is used.
  const auto name = ItemIconRecord(itemIndex);
  if (!name) return nullptr;
  return Queue(T::UIATLAS_ICON_ITEM, name->ASSET_NAME, std::move(callback));
}

UIManagerSprites::Request UIManagerSprites::LoadItemGradeBG(std::shared_ptr<const tbl::cItemBasicTable_Record> record,
                                                            SpriteCallback callback) {
  if (!S().host) return nullptr;
  if (!record) {
    if (callback) callback(nullptr);
    return nullptr;
  }
  return LoadItemGradeBG(record->ITEM_GRADE_TYPE, std::move(callback));
}

UIManagerSprites::Request UIManagerSprites::LoadItemGradeBG(int64_t itemIndex, SpriteCallback callback) {
  if (!S().host) return nullptr;
  auto record = detail::Row(TM::itemBasicTable(), itemIndex);
  // A missing row becomes a null record, which the overload answers with a null sprite.
  return LoadItemGradeBG(std::shared_ptr<const tbl::cItemBasicTable_Record>(record), std::move(callback));
}

UIManagerSprites::Request UIManagerSprites::LoadItemGradeBG(eNetGradeType grade, SpriteCallback callback) {
  // The name view lives in a temporary that lasts until the end of this statement; Queue copies
  // the text when it keeps a request.
  return Queue(T::UIATLAS_ICON_ITEM, GradeFrame(static_cast<int32_t>(grade)).view(), std::move(callback));
}

UIManagerSprites::Request UIManagerSprites::LoadTierBg(eNetCharTierType tier, SpriteCallback callback) {
  // Tier values are shifted by one to reach the frame numbers: value 0 uses frame 01 and value 4
  // uses frame 05.
  return Queue(T::UIATLAS_ICON_ITEM, GradeFrame(static_cast<int32_t>(tier) + 1).view(), std::move(callback));
}

UIManagerSprites::Request UIManagerSprites::LoadTierBg(int32_t level, SpriteCallback callback) {
  return LoadTierBg(TableManager::Character::LevelToTier(level), std::move(callback));
}

// Tries the skill atlas first and, if that gives no sprite, the icon named by the skill's resource
// row in the item atlas. Cancelling the returned request cancels whichever of the two is still
// open.
UIManagerSprites::Request UIManagerSprites::LoadSkillIcon(std::shared_ptr<const tbl::cSkillBasicTable_Record> record,
                                                          SpriteCallback callback) {
  if (!S().host || !record) return nullptr;
  const int64_t skillIndex = record->SKILL_INDEX;
  // The item atlas's request is queued from within the first one's answer;
  // the caller holds only the first, so the first owns it.
  struct Link {
    // Weak, because the first request owns the callback, which owns this link; a strong pointer
    // back would keep all three alive for good.
    std::weak_ptr<LoadSpriteData> first;
    Request fallback;
  };
  auto link = std::make_shared<Link>();
  // Queued with answersFailure, since without it an atlas that cannot be loaded would end the
  // request silently and the fallback would not be tried.
  Request first = Queue(
      T::UIATLAS_ICON_SKILL, runtime::Format(Consts::CHARACTER_SKILL_ICON_ASSET_NAME_FORMAT, {record->SKILL_CODE.view()}),
      [skillIndex, link, callback = std::move(callback)](engine::Sprite* sprite) {
        if (sprite) {
          if (callback) callback(sprite);
          return;
        }
        auto resource = detail::Row(TM::skillResourceTable(), skillIndex);
        auto name = resource ? AssetName(resource->SKILL_ICON_ASSETKEY) : std::nullopt;
        if (name && !name->empty()) {
          link->fallback = Queue(T::UIATLAS_ICON_ITEM, *name, callback, true);
          // Covers an answer that comes after this method has returned: the caller already holds
          // the first request, so the fallback is hung on it.
          if (auto owner = link->first.lock()) owner->fallback = link->fallback;
        } else if (callback) {
          callback(nullptr);
        }
      },
      true);
  // A null first request can mean that the cache answered at once with a none. The fallback may
  // then be queued already, and it is what the caller needs for cancelling.
  if (!first) return link->fallback;
  link->first = first;
  // Covers an answer given during Queue itself, when link->first was still empty and the callback
  // could not attach the fallback.
  first->fallback = link->fallback;
  return first;
}

UIManagerSprites::Request UIManagerSprites::LoadSkillIcon(int64_t skillIndex, SpriteCallback callback) {
  auto record = detail::Row(TM::skillBasicTable(), skillIndex);
  if (!record) return nullptr;
  return LoadSkillIcon(std::shared_ptr<const tbl::cSkillBasicTable_Record>(record), std::move(callback));
}

UIManagerSprites::Request UIManagerSprites::LoadBuffIcon(std::string spriteName, SpriteCallback callback) {
  return Queue(T::UIATLAS_ICON_BUFF, std::move(spriteName), std::move(callback));
}

// Unqueued.

engine::RoutineHandle UIManagerSprites::LoadSprite(std::string atlas, std::string assetName, SpriteCallback callback,
                                                   bool isUseAssetTable) {
  // Goes past the queue and its caches, so ClearSprites does not release what is loaded here. If
  // the atlas is missing, an error is logged and the callback is not called; if only the sprite is
  // missing, the callback gets null.
  if (!S().host) return {};
  if (isUseAssetTable) {
    auto name = AssetName(assetName);
    if (!name) return {};
    assetName = *name;
  }
  auto routine = [](std::string atlasName, std::string spriteName, SpriteCallback cb) -> engine::Routine {
    engine::Ref<engine::SpriteAtlas> loaded;
    std::function<void(engine::SpriteAtlas*)> arrive = [&loaded](engine::SpriteAtlas* a) { loaded = a; };
    engine::Routine load = Arvelin::BaseAssetManager::LoadAssetAsync<engine::SpriteAtlas>(atlasName, std::move(arrive));
    co_await load;
    if (!loaded) {
      MyDebug::LogError("LoadSprite : Not find Asset = " + atlasName);
      co_return;
    }
    if (cb) cb(loaded->GetSprite(spriteName));
  };
  return Start(routine(std::move(atlas), std::move(assetName), std::move(callback)));
}

// Unlike LoadSprite, this answers failures as well: a missing host, table row, atlas or sprite
// gives the callback null. Only a routine that is stopped before its end leaves it uncalled.
engine::RoutineHandle UIManagerSprites::LoadSpriteOrNone(std::string atlas, std::string assetName,
                                                         SpriteCallback callback, bool isUseAssetTable) {
  auto routine = [](std::string atlasName, std::string spriteName, bool useTable, SpriteCallback cb) -> engine::Routine {
    // The table lookup happens inside the routine, so a missing row ends in the same log and
    // callback as a failed load.
    engine::Sprite* sprite = nullptr;
    const std::optional<std::string> name = useTable ? AssetName(spriteName) : std::optional<std::string>(spriteName);
    if (name) {
      engine::Ref<engine::SpriteAtlas> loaded;
      std::function<void(engine::SpriteAtlas*)> arrive = [&loaded](engine::SpriteAtlas* a) { loaded = a; };
      engine::Routine load = Arvelin::BaseAssetManager::LoadAssetAsync<engine::SpriteAtlas>(atlasName, std::move(arrive));
      co_await load;
      if (loaded) sprite = loaded->GetSprite(*name);
    }
    if (!sprite) MyDebug::LogError("LoadSprite : Not find Sprite = " + atlasName + "/" + spriteName);
    if (cb) cb(sprite);
  };
  if (!S().host) {
    if (callback) callback(nullptr);
    return {};
  }
  return Start(routine(std::move(atlas), std::move(assetName), isUseAssetTable, std::move(callback)));
}

// A row with its own icon loads that from the goods atlas, otherwise the item's icon is used. The
// item path goes through the queue and returns an empty handle, so the handle does not show
// whether a request is under way.
engine::RoutineHandle UIManagerSprites::LoadShopIcon(std::shared_ptr<const tbl::cShopBasicTable_Record> record,
                                                     SpriteCallback callback) {
  if (!record) return {};
  if (record->ICON_01.empty()) {
    if (detail::Row(TM::itemBasicTable(), record->ITEM_INDEX)) LoadItemIcon(record->ITEM_INDEX, std::move(callback));
    return {};
  }
  return LoadSprite(T::UIATLAS_ICON_GOODS, record->ICON_01, std::move(callback), true);
}

// One number packs both layers of the mark; background picks which image and colour are used.
// Numbers below 1 mean no mark. If the image or colour row is missing, the handle is empty and the
// callback is not called.
engine::RoutineHandle UIManagerSprites::LoadGuildMark(int32_t markIdx, bool background, MarkCallback callback) {
  if (!S().host || markIdx < 1) return {};
  const Utils::GuildMarkParts parts = Utils::UnpackGuildMark(markIdx);
  const int64_t image = background ? parts.bgIdx : parts.iconIdx;
  const int64_t colorIndex = background ? parts.bgColorIdx : parts.iconColorIdx;
  auto resource = detail::Row(TM::guildResourceTable(), image);
  auto colorRecord = detail::Row(TM::guildMarkColorTable(), colorIndex);
  auto name = resource ? AssetName(resource->GUILD_IMAGE_ASSETKEY) : std::nullopt;
  if (!name || !colorRecord) return {};
  engine::Color color = engine::Color::white();
  // Set again after a failed parse, so that nothing the parser may have left in the colour is
  // used.
  if (!engine::ColorUtility::TryParseHtmlString(colorRecord->MARK_COLOR, color)) color = engine::Color::white();
  return LoadSprite(T::UIATLAS_ICON_GUILDMARK, *name, [color, callback = std::move(callback)](engine::Sprite* sprite) {
    if (callback) callback(sprite, color);
  });
}

engine::RoutineHandle UIManagerSprites::LoadGuildMarkIcon(int32_t markIdx, MarkCallback callback) {
  return LoadGuildMark(markIdx, false, std::move(callback));
}

engine::RoutineHandle UIManagerSprites::LoadGuildMarkBG(int32_t markIdx, MarkCallback callback) {
  return LoadGuildMark(markIdx, true, std::move(callback));
}

// A null record is answered with a null sprite, but an asset key without a row ends in LoadSprite
// without an answer.
engine::RoutineHandle UIManagerSprites::LoadAbilityIcon(std::shared_ptr<const tbl::cFamilyAbilityTable_Record> record,
                                                        SpriteCallback callback) {
  if (!S().host) return {};
  if (!record) {
    if (callback) callback(nullptr);
    return {};
  }
  return LoadSprite(T::UIATLAS_ICON_ABILITY, record->FAMILY_ABILITY_ASSETKEY, std::move(callback), true);
}

engine::RoutineHandle UIManagerSprites::LoadExpeditionIcon(std::string key, SpriteCallback callback) {
  return LoadSprite(T::UIATLAS_ICON_EXPEDITION, std::move(key), std::move(callback));
}

engine::RoutineHandle UIManagerSprites::LoadStanceIcon(int64_t stanceIndex, SpriteCallback callback) {
  if (!S().host) return {};
  // The row is checked first so that an unknown stance is answered at once with null instead of
  // starting a routine.
  if (!detail::Row(TM::stanceBasicTable(), stanceIndex)) {
    if (callback) callback(nullptr);
    return {};
  }
  return Start(AssetManager::LoadStanceIcon(stanceIndex, std::move(callback)));
}

engine::RoutineHandle UIManagerSprites::LoadStanceIcon(std::shared_ptr<const tbl::cStanceBasicTable_Record> record,
                                                       SpriteCallback callback) {
  return Start(AssetManager::LoadStanceIcon(std::move(record), std::move(callback)));
}

// This and the portrait, job and monster loads below bypass the queue, so several can run side by
// side. Stopping one is up to the holder of the returned handle.
engine::RoutineHandle UIManagerSprites::LoadPCFaceIcon(int64_t characterIndex, SpriteCallback callback) {
  return Start(AssetManager::LoadPCFaceIcon(characterIndex, std::move(callback)));
}

engine::RoutineHandle UIManagerSprites::LoadPCPortrait(int64_t characterIndex, SpriteCallback callback) {
  return Start(AssetManager::LoadPCPortrait(characterIndex, std::move(callback)));
}

engine::RoutineHandle UIManagerSprites::LoadJobIcon(int64_t characterIndex, bool isNPC, SpriteCallback callback) {
  return Start(AssetManager::LoadJobIcon(characterIndex, std::move(callback), isNPC));
}

engine::RoutineHandle UIManagerSprites::LoadJobIcon(eJobType jobType, SpriteCallback callback) {
  return Start(AssetManager::LoadJobIcon(jobType, std::move(callback)));
}

engine::RoutineHandle UIManagerSprites::LoadMonsterIcon(int64_t monsterIndex, SpriteCallback callback) {
  return Start(AssetManager::LoadMonsterIcon(monsterIndex, std::move(callback)));
}

engine::RoutineHandle UIManagerSprites::LoadMonsterPortrait(int64_t monsterIndex, SpriteCallback callback) {
  return Start(AssetManager::LoadMonsterPortrait(monsterIndex, std::move(callback)));
}

engine::RoutineHandle UIManagerSprites::LoadMonsterBackGroundIcon(int64_t monsterIndex, SpriteCallback callback) {
  return Start(AssetManager::LoadMonsterBackGroundIcon(monsterIndex, std::move(callback)));
}

engine::RoutineHandle UIManagerSprites::LoadExpeditionPortrait(std::string key, SpriteCallback callback) {
  return Start(AssetManager::LoadExpeditionBackGround(std::move(key), std::move(callback)));
}

// Quest marks.

engine::Routine UIManagerSprites::LoadQuestMarks() {
  // Emptied first, so a reload does not mix old marks with new ones. The sixteen sprites, four
  // types by four marks, are then loaded one after another, and a lookup made meanwhile finds only
  // those that have arrived.
  ClearQuestMarks();
  static constexpr eQuestType kTypes[] = {eQuestType::MAIN, eQuestType::SUB, eQuestType::SCOUT, eQuestType::MISSION};
  static constexpr std::pair<eQuestMarkType, char> kMarks[] = {{eQuestMarkType::ACCEPTABLE, 'A'},
                                                               {eQuestMarkType::ONGOING, 'B'},
                                                               {eQuestMarkType::COMPLETABLE, 'C'},
                                                               {eQuestMarkType::TARGET, 'D'}};
  for (eQuestType type : kTypes) {
    S()._sprQuestMarks[type];
    for (const auto& [mark, letter] : kMarks) {
      // The name is the type's number plus one in two digits, followed by the mark's letter: a
      // type with value 0 and letter B gives Fx_QuestMark_01B.
      const std::string name = runtime::Format("Fx_QuestMark_{0:00}{1}", {static_cast<int32_t>(type) + 1, std::string(1, letter)});
      // A structured binding is captured through a copy: clang 14 cannot capture it.
      std::function<void(engine::Sprite*)> arrive = [type, kind = mark](engine::Sprite* sprite) {
        // A sprite that fails to load leaves no entry, so TryGetQuestMark reports it as missing.
        if (sprite) S()._sprQuestMarks[type][static_cast<int32_t>(kind)] = sprite;
      };
      engine::Routine load = AssetManager::LoadSprite_PawnQuestMark(name, std::move(arrive));
      co_await load;
    }
  }
}

// The out parameter is set to null before the lookup, so it does not keep an old value on failure.
// True means that an entry was stored; the sprite itself is not tested.
bool UIManagerSprites::TryGetQuestMark(eQuestType questType, eQuestMarkType markType, engine::Sprite*& sprite) {
  sprite = nullptr;
  auto& marks = S()._sprQuestMarks;
  auto type = marks.find(questType);
  if (type == marks.end()) return false;
  auto mark = type->second.find(static_cast<int32_t>(markType));
  if (mark == type->second.end()) return false;
  sprite = mark->second.Get();
  return true;
}

bool UIManagerSprites::TryGetGadgetMark(eGadgetGatherType gatherType, engine::Sprite*& sprite) {
  return TryGetQuestMark(eQuestType::EVENT, static_cast<eQuestMarkType>(static_cast<int32_t>(gatherType)), sprite);
}

// Only drops the references; no asset is released here.
void UIManagerSprites::ClearQuestMarks() {
  auto& marks = S()._sprQuestMarks;
  for (auto& [type, inner] : marks) {
    for (auto& [mark, sprite] : inner) sprite = nullptr;
    inner.clear();
  }
  marks.clear();
}

void UIManagerSprites::ClearSprites() {
  SpriteState& s = S();
  for (const auto& [atlas, loaded] : s.loadedAtlases) {
    // The quest-mark atlas is left out of the release, though its entry is dropped with the rest.
    // The quest marks themselves and any waiting requests are not touched.
    if (atlas != T::UIATLAS_CONTENT_QUESTMARK) Arvelin::BaseAssetManager::ReleaseAsset(atlas, true);
  }
  s.loadedAtlases.clear();
  s.sprites.clear();
}

// Leaves out the request being served, which IsServing reports.
size_t UIManagerSprites::WaitingCount() { return S().loadSpriteDatas.size(); }
uint64_t UIManagerSprites::QueuedCount() { return S().queued; }
// True for the whole time a request is current, including an atlas load; the serving flag in the
// state covers only the loop in Serve.
bool UIManagerSprites::IsServing() { return static_cast<bool>(S().curLoadSpriteData); }

// Also drops the host, so AttachSpriteHost has to be called again before requests are accepted.
void UIManagerSprites::ResetForTests() {
  SpriteState& s = S();
  s = SpriteState{};
}

}  // namespace VORN
