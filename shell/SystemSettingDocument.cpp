#include "shell/SystemSettingDocument.h"

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "shell/DocumentFormatException.h"
#include "shell/detail/DocumentJson.h"

namespace VORN {

namespace {
struct Loaded {
  std::shared_ptr<SystemSettingDocument> doc;
  std::string error;
};
Loaded& L() {
  static Loaded* loaded = [] {
    auto* l = new Loaded();
    engine::Engine::AddResetHook([l] {
      l->doc.reset();
      l->error.clear();
    });
    return l;
  }();
  return *loaded;
}
}  // namespace

std::shared_ptr<SystemSettingDocument> SystemSettingDocument::inst() { return L().doc; }
void SystemSettingDocument::SetInst(std::shared_ptr<SystemSettingDocument> doc) { L().doc = std::move(doc); }
const std::string& SystemSettingDocument::LoadError() { return L().error; }
void SystemSettingDocument::ResetForTests() {
  L().doc.reset();
  L().error.clear();
}

const SystemSettingDocument& SystemSettingDocument::Current() {
  static const SystemSettingDocument* defaults = new SystemSettingDocument();
  const auto& doc = L().doc;
  return doc ? *doc : *defaults;
}

std::shared_ptr<SystemSettingDocument> SystemSettingDocument::Parse(std::string_view json) {
  detail::DocReader r("SystemSettingDocument", json);
  auto d = std::make_shared<SystemSettingDocument>();
  r.Read("_gcCollectCallTime", d->_gcCollectCallTime);
  r.Read("_isPlayRecuitCharacterCutscene", d->_isPlayRecuitCharacterCutscene);
  r.Read("_isPlayOpeningMoveForLowerAndroid9", d->_isPlayOpeningMoveForLowerAndroid9);
  r.Read("_adminToolIngameAnnouncementEpicItemSecond", d->_adminToolIngameAnnouncementEpicItemSecond);
  r.Read("_adminToolIngameAnnouncementImportantSecond", d->_adminToolIngameAnnouncementImportantSecond);
  r.Read("_limitOtherPawnCount", d->_limitOtherPawnCount);
  r.Read("_useLimitOtherPawn", d->_useLimitOtherPawn);
  r.Read("_soulCrystalTableIndex", d->_soulCrystalTableIndex);
  r.Read("_factoryCountLimitValue", d->_factoryCountLimitValue);
  r.Read("_factoryCountHighLimitValue", d->_factoryCountHighLimitValue);
  r.Read("_factoryCountVeryHighLimitValue", d->_factoryCountVeryHighLimitValue);
  r.Read("_userKickWaitTime", d->_userKickWaitTime);
  r.Read("_damageFloatingLimit", d->_damageFloatingLimit);
  r.Read("_invisibleCharacterIndex", d->_invisibleCharacterIndex);
  r.Read("_isSkipPatchCheckCache", d->_isSkipPatchCheckCache);
  r.Read("_autoHuntTargetSearchDelay", d->_autoHuntTargetSearchDelay);
  r.Read("_appearPacketDelayTime", d->_appearPacketDelayTime);
  r.Read("_appearPacketMaxAmount", d->_appearPacketMaxAmount);
  r.Read("_gvgEventMaxRadarMobCount", d->_gvgEventMaxRadarMobCount);
  r.Read("_testAccountIDs", d->_testAccountIDs);
  r.Read("_allowCollectDeviceId", d->_allowCollectDeviceId);
  r.Read("_cameraDampingValue", d->_cameraDampingValue);
  r.Read("_cameraDampingWhenOccludedValue", d->_cameraDampingWhenOccludedValue);
  r.Read("_inputCameraDampingValue", d->_inputCameraDampingValue);
  r.Read("_inputCameraDampingWhenOccludedValue", d->_inputCameraDampingWhenOccludedValue);
  r.Read("_battleRangeExtraLimitValue", d->_battleRangeExtraLimitValue);
  r.Read("_useFacebookLogin", d->_useFacebookLogin);
  r.Read("_useSoundLanguage", d->_useSoundLanguage);
  r.Read("_useLineLogin", d->_useLineLogin);
  r.Read("_useXLogin", d->_useXLogin);
  return d;
}

engine::Routine SystemSettingDocument::LoadAsync() {
  engine::AssetHandle handle = engine::AssetCatalogue::LoadAssetAsync(kAssetKey);
  co_await handle;
  Loaded& l = L();
  const auto* text = handle.ResultAs<engine::TextAsset>();
  if (!text) {
    l.error = handle.Status() == engine::AsyncOperationStatus::Succeeded
                  ? std::string("SystemSettingDocument: the asset is not a text document")
                  : "SystemSettingDocument: the load failed: " +
                        (handle.operation() ? handle.operation()->error() : std::string("no handle"));
  } else {
    try {
      l.doc = Parse(text->text());
      l.error.clear();
    } catch (const DocumentFormatException& e) {
      l.error = e.what();
    }
  }
  engine::AssetCatalogue::Release(handle);
  if (!l.error.empty()) engine::Log::Error(l.error);
}

}  // namespace VORN
