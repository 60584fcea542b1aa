/*
 * Gives the rest of the game its settings as static calls that need no instance in hand. Each
 * property asks Current for the document in force and returns one field of it, so a value can
 * change between two calls when LoadAsync or SetInst replaces the document. The fields carry their
 * own defaults, and a default-constructed object is therefore also the fallback document.
 */
#pragma once
// Tunable limits, delays and switches of the running game: a document that
// comes with the downloadable content under the asset key
// "SystemSettingDocument" and is loaded during start-up. Each setting is read
// through a static property of the current instance; before a document has
// been loaded the properties answer the defaults.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"
#include "framework/Document.h"

namespace VORN {

class SystemSettingDocument : public Arvelin::Document {
  VORN_ENGINE_TYPE(SystemSettingDocument, Arvelin::Document)

 public:
  SystemSettingDocument() : Arvelin::Document("SystemSettingDocument") {}
  static constexpr const char* kAssetKey = "SystemSettingDocument";

  // Null until a load succeeds or SetInst gives a document, unlike the properties, which then fall
  // back to defaults. The returned pointer keeps its document alive after a replacement.
  static std::shared_ptr<SystemSettingDocument> inst();
  // Passing null brings the defaults back. LoadError is left as it was.
  static void SetInst(std::shared_ptr<SystemSettingDocument> doc);
  // Loads the document by its asset key and makes it the instance; a failed
  // load or a malformed document is logged, keeps the current instance and
  // is kept in LoadError. Ends when the load has completed.
  static engine::Routine LoadAsync();
  // Empty when the last completed load succeeded or none has run. The reference is to the stored
  // string itself, so its text changes with later loads.
  static const std::string& LoadError();
  // Throws DocumentFormatException.
  static std::shared_ptr<SystemSettingDocument> Parse(std::string_view json);
  // Forgets the instance (tests).
  static void ResetForTests();

  // Looked up afresh on each call, as are the properties below; a caller that stores the result
  // keeps the old value after a new document arrives.
  static int32_t GC_COLLECT_CALL_TIME() { return Current()._gcCollectCallTime; }
  static bool IS_PLAYRECUIT_CHARACTER_CUTSCENE() { return Current()._isPlayRecuitCharacterCutscene; }
  static bool IS_PLAY_OPENING_MOVE_FOR_LOWER_ANDROID9() { return Current()._isPlayOpeningMoveForLowerAndroid9; }
  static float ADMINTOOL_INGAME_ANNOUNCEMENT_EPICITEM_SECOND() { return Current()._adminToolIngameAnnouncementEpicItemSecond; }
  static float ADMINTOOL_INGAME_ANNOUNCEMENT_IMPORTANT_SECOND() { return Current()._adminToolIngameAnnouncementImportantSecond; }
  static int32_t LIMIT_OTHER_PAWN_COUNT() { return Current()._limitOtherPawnCount; }
  static bool USE_LIMIT_OTHER_PAWN() { return Current()._useLimitOtherPawn; }
  static int64_t SOUL_CRYSTAL_TABLE_INDEX() { return Current()._soulCrystalTableIndex; }
  static int32_t FACTORY_COUNT_LIMIT_VALUE() { return Current()._factoryCountLimitValue; }
  static int32_t FACTORY_COUNT_HIGH_LIMIT_VALUE() { return Current()._factoryCountHighLimitValue; }
  static int32_t FACTORY_COUNT_VERY_HIGH_LIMIT_VALUE() { return Current()._factoryCountVeryHighLimitValue; }
  static int32_t USERKICK_WAITTIME() { return Current()._userKickWaitTime; }
  static int32_t DAMAGE_FLOATING_LIMIT() { return Current()._damageFloatingLimit; }
  // Refers to the list inside the current document. Copy it before waiting on anything that may
  // replace the document, since the old one can be destroyed then; the same holds for
  // TestAccountIDs.
  static const std::vector<int64_t>& INVISIBLE_CHARACTER_INDEX() { return Current()._invisibleCharacterIndex; }
  static bool IsSkipPatchCheckCache() { return Current()._isSkipPatchCheckCache; }
  static float AUTO_HUNT_TARGET_SEARCH_DELAY() { return Current()._autoHuntTargetSearchDelay; }
  static float AppearPacketDelayTime() { return Current()._appearPacketDelayTime; }
  static int32_t AppearPacketMaxAmount() { return Current()._appearPacketMaxAmount; }
  static int32_t GvGEventMaxRadarMobCount() { return Current()._gvgEventMaxRadarMobCount; }
  static const std::vector<std::string>& TestAccountIDs() { return Current()._testAccountIDs; }
  static bool ALLOW_COLLECT_DEVCIE_ID() { return Current()._allowCollectDeviceId; }
  static float CameraDampingValue() { return Current()._cameraDampingValue; }
  static float CamerDampingOcclueded() { return Current()._cameraDampingWhenOccludedValue; }
  static float InputCameraDampingValue() { return Current()._inputCameraDampingValue; }
  static float InputCamerDampingOcclueded() { return Current()._inputCameraDampingWhenOccludedValue; }
  static float BATTLE_RANGE_EXTRA_LIMIT_VALUE() { return Current()._battleRangeExtraLimitValue; }
  static bool USE_FACEBOOK_LOGIN() { return Current()._useFacebookLogin; }
  static bool USE_SOUND_LANGUAGE() { return Current()._useSoundLanguage; }
  static bool USE_LINE_LOGIN() { return Current()._useLineLogin; }
  static bool USE_X_LOGIN() { return Current()._useXLogin; }

  // The fields must stay public for the BOOST_DESCRIBE_STRUCT list in SystemSettingDocument.cpp to
  // name them. A new field is filled from the document only once it is added to that list as well.
  int32_t _gcCollectCallTime = 0;
  bool _isPlayRecuitCharacterCutscene = false;
  bool _isPlayOpeningMoveForLowerAndroid9 = false;
  float _adminToolIngameAnnouncementEpicItemSecond = 0.0f;
  float _adminToolIngameAnnouncementImportantSecond = 0.0f;
  int32_t _limitOtherPawnCount = 0;
  bool _useLimitOtherPawn = false;
  int64_t _soulCrystalTableIndex = 0;
  int32_t _factoryCountLimitValue = 0;
  int32_t _factoryCountHighLimitValue = 0;
  int32_t _factoryCountVeryHighLimitValue = 0;
  int32_t _userKickWaitTime = 0;
  int32_t _damageFloatingLimit = 0;
  std::vector<int64_t> _invisibleCharacterIndex;
  bool _isSkipPatchCheckCache = false;
  float _autoHuntTargetSearchDelay = 0.0f;
  float _appearPacketDelayTime = 0.0f;
  int32_t _appearPacketMaxAmount = 0;
  // One of the few numbers with a non-zero default: without a document the property answers 30,
  // while LIMIT_OTHER_PAWN_COUNT, for example, answers 0.
  int32_t _gvgEventMaxRadarMobCount = 30;
  std::vector<std::string> _testAccountIDs;
  bool _allowCollectDeviceId = false;
  float _cameraDampingValue = 0.5f;
  // Ten times the default of the three other damping values, which are 0.5.
  float _cameraDampingWhenOccludedValue = 5.0f;
  float _inputCameraDampingValue = 0.5f;
  float _inputCameraDampingWhenOccludedValue = 0.5f;
  float _battleRangeExtraLimitValue = 5.0f;
  bool _useFacebookLogin = false;
  bool _useSoundLanguage = false;
  bool _useLineLogin = false;
  bool _useXLogin = false;

 private:
  // Always yields a usable object: the loaded document, or a default one that is created once and
  // never destroyed.
  static const SystemSettingDocument& Current();
};

}  // namespace VORN
