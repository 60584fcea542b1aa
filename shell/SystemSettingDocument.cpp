/*
 * Keeps one process-wide slot with the current settings document and the text of the last load
 * error. LoadAsync fetches the text asset, parses it into a new object and puts that into the slot
 * only when parsing succeeds; the static properties read the slot through Current. An engine reset
 * empties the slot, and the properties then answer the defaults until the next load or SetInst.
 */
#include "shell/SystemSettingDocument.h"

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "shell/DocumentFormatException.h"
#include "shell/detail/DocumentJson.h"

namespace VORN {

namespace {
struct LoadedSystem {
  std::shared_ptr<SystemSettingDocument> doc;
  std::string error;
};
// The slot is never deleted, so the pointer captured by the reset hook stays valid. The hook is
// added once, by the initialiser of the static.
LoadedSystem& LoadedSystemDocs() {
  static LoadedSystem* loaded = [] {
    auto* l = new LoadedSystem();
    engine::Engine::AddResetHook([l] {
      l->doc.reset();
      l->error.clear();
    });
    return l;
  }();
  return *loaded;
}
}  // namespace

std::shared_ptr<SystemSettingDocument> SystemSettingDocument::inst() { return LoadedSystemDocs().doc; }
void SystemSettingDocument::SetInst(std::shared_ptr<SystemSettingDocument> doc) { LoadedSystemDocs().doc = std::move(doc); }
const std::string& SystemSettingDocument::LoadError() { return LoadedSystemDocs().error; }
void SystemSettingDocument::ResetForTests() {
  LoadedSystemDocs().doc.reset();
  LoadedSystemDocs().error.clear();
}

const SystemSettingDocument& SystemSettingDocument::Current() {
  static const SystemSettingDocument* defaults = new SystemSettingDocument();
  const auto& doc = LoadedSystemDocs().doc;
  return doc ? *doc : *defaults;
}

// The document's members, described once in the order they are read.
BOOST_DESCRIBE_STRUCT(SystemSettingDocument, (), (_gcCollectCallTime, _isPlayRecuitCharacterCutscene, _isPlayOpeningMoveForLowerAndroid9, _adminToolIngameAnnouncementEpicItemSecond, _adminToolIngameAnnouncementImportantSecond, _limitOtherPawnCount, _useLimitOtherPawn, _soulCrystalTableIndex, _factoryCountLimitValue, _factoryCountHighLimitValue, _factoryCountVeryHighLimitValue, _userKickWaitTime, _damageFloatingLimit, _invisibleCharacterIndex, _isSkipPatchCheckCache, _autoHuntTargetSearchDelay, _appearPacketDelayTime, _appearPacketMaxAmount, _gvgEventMaxRadarMobCount, _testAccountIDs, _allowCollectDeviceId, _cameraDampingValue, _cameraDampingWhenOccludedValue, _inputCameraDampingValue, _inputCameraDampingWhenOccludedValue, _battleRangeExtraLimitValue, _useFacebookLogin, _useSoundLanguage, _useLineLogin, _useXLogin))

std::shared_ptr<SystemSettingDocument> SystemSettingDocument::Parse(std::string_view json) {
  const detail::DocReader r("SystemSettingDocument", json);
  auto d = std::make_shared<SystemSettingDocument>();
  detail::ReadDescribed(r, *d);
  return d;
}

engine::Routine SystemSettingDocument::LoadAsync() {
  engine::AssetHandle handle = engine::AssetCatalogue::LoadAssetAsync(kAssetKey);
  co_await handle;
  LoadedSystem& l = LoadedSystemDocs();
  // Null both when the load failed and when the asset has another type; the status below tells the
  // two apart.
  const auto* text = handle.ResultAs<engine::TextAsset>();
  if (!text) {
    l.error = handle.Status() == engine::AsyncOperationStatus::Succeeded
                  ? std::string("SystemSettingDocument: the asset is not a text document")
                  : "SystemSettingDocument: the load failed: " +
                        (handle.operation() ? handle.operation()->error() : std::string("no handle"));
  } else {
    try {
      // A throw from Parse skips the assignment, so a malformed document leaves the previous one
      // in place.
      l.doc = Parse(text->text());
      l.error.clear();
    } catch (const DocumentFormatException& e) {
      l.error = e.what();
    }
  }
  // Released only after parsing, because text points to the loaded asset.
  engine::AssetCatalogue::Release(handle);
  // Success has cleared the error, so any text here comes from this load.
  if (!l.error.empty()) engine::Log::Error(l.error);
}

}  // namespace VORN
