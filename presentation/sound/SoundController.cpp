/*
 * Turns a sound settings document into typed records and answers look-ups on them. Parsing goes
 * through one family of overloaded readers that walk the described members of each record, so a
 * member's name is also its JSON key, and a bad value throws with its path and ends as an error
 * text. SoundController::Parse fills only the arrays; Load must run before the look-ups find
 * anything, and again after the arrays change. The older form has its own class and is refused by
 * the new one.
 */
#include "presentation/sound/SoundController.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace VORN {

// An enumerator left out of this list can be read neither by name nor by number, because
// ReadSoundEnum searches only what is described here.
BOOST_DESCRIBE_ENUM(eSoundGroupType, NONE, CHARACTER_SE_ATTACK, CHARACTER_SE_ATTACK_HIT, CHARACTER_SE_SKILL,
                    CHARACTER_SE_SKILL_HIT, CHARACTER_SE_FOOTSTEP, CHARACTER_VOICE_ATTACK, CHARACTER_VOICE_SKILL,
                    CHARACTER_VOICE, CHARACTER_VOICE_DIE, MONSTER_SE_ATTACK, MONSTER_VOICE_CUTSCENE, NPC_VOICE, ETC)
BOOST_DESCRIBE_ENUM(eSoundContinueOutputType, NONE, OVERRIDE_SOUND, BLOCK_NEW_SOUND)
BOOST_DESCRIBE_STRUCT(cSoundControlDuckingData, (), (_duckingTypes, _duckingVolume))
BOOST_DESCRIBE_STRUCT(sSoundControlValueData, (),
                      (_isFixVolumeValue, _fixVolumeValue, _volumeLowValue, _volumeHighValue, _isFixPitchValue,
                       _fixPitchValue, _pitchLowValue, _pitchHighValue, _duckingData, _muteRate, _replayDelay,
                       _continueOutputType))
BOOST_DESCRIBE_STRUCT(sSoundControlGroupData, (), (_soundGroupType, _soundNames, _valueData))
BOOST_DESCRIBE_STRUCT(sSoundControlUnitData, (), (_soundName, _valueData))
BOOST_DESCRIBE_STRUCT(sLegacySoundControlData, (),
                      (_randomPlayCount, _pitchLowValue, _pitchHighValue, _muteRate, _continueOutputType,
                       _replayDelay))
BOOST_DESCRIBE_STRUCT(LegacySoundController, (),
                      (_characterFootData, _characterSEAttackData, _characterSESkillData, _characterVoiceAttackData,
                       _characterVoiceSkillData, _characterVoiceCommonData, _monsterAttackData))

namespace {

struct SoundControllerBody {
  std::vector<sSoundControlGroupData> _soundControlGroupDatas;
  std::vector<sSoundControlUnitData> _soundControlUnitDatas;
};
BOOST_DESCRIBE_STRUCT(SoundControllerBody, (), (_soundControlGroupDatas, _soundControlUnitDatas))

// Names, values and counts of a document of outside bytes: a member that is
// missing keeps its default, one of the wrong kind fails the whole document.
struct SoundDocError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Arrays longer than this are refused before anything is built from them.
constexpr size_t kMaxSoundDocArray = 100000;

[[noreturn]] void SoundDocFail(const std::string& path, const char* what) {
  throw SoundDocError(path + ": " + what);
}

// Declared ahead so that the vector overload below can call it for elements that are records or
// enumerations.
template <class T>
void ReadSoundField(const nlohmann::json& j, const std::string& path, T& out);

void ReadSoundField(const nlohmann::json& j, const std::string& path, bool& out) {
  if (!j.is_boolean()) SoundDocFail(path, "not true or false");
  out = j.get<bool>();
}
void ReadSoundField(const nlohmann::json& j, const std::string& path, float& out) {
  if (!j.is_number()) SoundDocFail(path, "not a number");
  const double d = j.get<double>();
  // Checked before the cast, since converting a double beyond the float range is undefined: 1e39
  // is a valid double but exceeds the largest float, about 3.4e38.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) SoundDocFail(path, "out of range");
  out = static_cast<float>(d);
}
void ReadSoundField(const nlohmann::json& j, const std::string& path, int32_t& out) {
  if (!j.is_number_integer()) SoundDocFail(path, "not an integer");
  // Values held as unsigned are compared as unsigned first. Read straight into int64_t,
  // 18446744073709551615 would turn into -1 and pass the range check below.
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) SoundDocFail(path, "out of range");
    out = static_cast<int32_t>(u);
    return;
  }
  const int64_t v = j.get<int64_t>();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    SoundDocFail(path, "out of range");
  out = static_cast<int32_t>(v);
}
void ReadSoundField(const nlohmann::json& j, const std::string& path, std::string& out) {
  if (!j.is_string()) SoundDocFail(path, "not a text");
  out = j.get<std::string>();
}

template <class E>
  requires std::is_enum_v<E>
void ReadSoundEnum(const nlohmann::json& j, const std::string& path, E& out) {
  bool found = false;
  if (j.is_string()) {
    const std::string& name = j.get_ref<const std::string&>();
    // The loop over enumerators cannot be left early, so `found` keeps the first match. Names must
    // match exactly, including case; a number such as 1.0 is not an integer to the JSON library
    // and fails.
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
      if (!found && name == d.name) {
        out = d.value;
        found = true;
      }
    });
  } else if (j.is_number_integer()) {
    int32_t v = 0;
    ReadSoundField(j, path, v);
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
      if (!found && static_cast<int32_t>(d.value) == v) {
        out = d.value;
        found = true;
      }
    });
  }
  if (!found) SoundDocFail(path, "not a member of the enumeration");
}

template <class T>
void ReadSoundField(const nlohmann::json& j, const std::string& path, std::vector<T>& out) {
  if (!j.is_array()) SoundDocFail(path, "not an array");
  if (j.size() > kMaxSoundDocArray) SoundDocFail(path, "too many entries");
  out.clear();
  out.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    // Each element starts from a fresh value, so members missing in one entry take their defaults
    // and not the values of the entry before.
    T value{};
    ReadSoundField(j[i], path + "[" + std::to_string(i) + "]", value);
    out.push_back(std::move(value));
  }
}

template <class T>
void ReadSoundField(const nlohmann::json& j, const std::string& path, T& out) {
  if constexpr (std::is_enum_v<T>) {
    ReadSoundEnum(j, path, out);
  } else {
    static_assert(boost::describe::has_describe_members<T>::value, "a described record");
    if (!j.is_object()) SoundDocFail(path, "not an object");
    boost::mp11::mp_for_each<boost::describe::describe_members<T, boost::describe::mod_public>>([&](auto m) {
      auto it = j.find(m.name);
      // The path grows with each level, giving messages such as
      // "_soundControlGroupDatas[2]._valueData._muteRate: not a number". Keys that match no
      // described member are ignored.
      if (it != j.end()) ReadSoundField(*it, path.empty() ? std::string(m.name) : path + "." + m.name, out.*m.pointer);
    });
  }
}

bool ParseSoundJson(std::string_view text, nlohmann::json& out, std::string& error) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value.
  out = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (out.is_discarded()) {
    error = "SoundController: the document is not JSON";
    return false;
  }
  if (!out.is_object()) {
    error = "SoundController: the document is not one JSON object";
    return false;
  }
  return true;
}

const char* const kLegacyBlocks[] = {"_characterFootData",        "_characterSEAttackData",    "_characterSESkillData",
                                     "_characterVoiceAttackData", "_characterVoiceSkillData", "_characterVoiceCommonData",
                                     "_monsterAttackData"};

}  // namespace

std::shared_ptr<SoundController> SoundController::Parse(std::string_view json, std::string& error) {
  nlohmann::json j;
  if (!ParseSoundJson(json, j, error)) return nullptr;
  // Tested before reading because missing arrays are no error: an older document would otherwise
  // pass as a controller with no entries.
  if (LegacySoundController::IsLegacyDocument(json)) {
    error = "SoundController: the document is the older form, which nothing reads";
    return nullptr;
  }
  SoundControllerBody body;
  try {
    ReadSoundField(j, std::string(), body);
  } catch (const SoundDocError& e) {
    error = std::string("SoundController: ") + e.what();
    return nullptr;
  }
  auto c = std::make_shared<SoundController>();
  c->_soundControlGroupDatas = std::move(body._soundControlGroupDatas);
  c->_soundControlUnitDatas = std::move(body._soundControlUnitDatas);
  return c;
}

int32_t SoundController::Load() {
  _soundToGroupType.clear();
  _soundControlGroupDataDic.clear();
  _soundControlUnitDataDic.clear();
  _variantCounts.clear();
  _variantCountEntries = 0;
  int32_t skipped = 0;
  for (const sSoundControlGroupData& g : _soundControlGroupDatas) {
    // The map holds a copy of the entry, so edits made through the array accessors show only after
    // the next Load.
    if (!_soundControlGroupDataDic.emplace(g._soundGroupType, g).second) {
      engine::Log::Error("SoundController: a second group entry of type " +
                         std::to_string(static_cast<int32_t>(g._soundGroupType)) + " is left out");
      ++skipped;
      // Skipping here also keeps the names of the left-out group from being mapped to its type.
      continue;
    }
    // A name listed under two group types stays with the first one; this is neither logged nor
    // counted in the result.
    for (const std::string& name : g._soundNames) _soundToGroupType.emplace(name, g._soundGroupType);
  }
  for (const sSoundControlUnitData& u : _soundControlUnitDatas) {
    if (!_soundControlUnitDataDic.emplace(u._soundName, u).second) {
      engine::Log::Error("SoundController: a second unit entry \"" + u._soundName + "\" is left out");
      ++skipped;
    }
  }
  return skipped;
}

// NONE is the answer for a name in no group, and also for a name listed in a group of type NONE.
eSoundGroupType SoundController::SoundNameToGroupType(std::string_view soundName_) const {
  auto it = _soundToGroupType.find(soundName_);
  return it == _soundToGroupType.end() ? eSoundGroupType::NONE : it->second;
}

// The pointer leads into the map and is dangling once Load runs again.
const sSoundControlGroupData* SoundController::FindGroup(eSoundGroupType type) const {
  auto it = _soundControlGroupDataDic.find(type);
  return it == _soundControlGroupDataDic.end() ? nullptr : &it->second;
}

const sSoundControlUnitData* SoundController::FindUnit(std::string_view soundName_) const {
  auto it = _soundControlUnitDataDic.find(soundName_);
  return it == _soundControlUnitDataDic.end() ? nullptr : &it->second;
}

int32_t SoundController::VariantCount(eSoundGroupType groupType_, std::string_view format_) {
  const sSoundControlGroupData* group = FindGroup(groupType_);
  // Returning before `_variantCounts` is indexed keeps unknown groups from adding empty caches.
  if (!group) return 0;
  auto& cache = _variantCounts[groupType_];
  if (auto it = cache.find(format_); it != cache.end()) return it->second;
  int32_t count = 0;
  for (const std::string& name : group->_soundNames)
    if (name.find(format_) != std::string::npos) ++count;
  // The limit covers all groups together. Once it is reached nothing is evicted: remembered counts
  // are still used, and new formats are counted afresh on each call.
  if (_variantCountEntries < kVariantCacheLimit) {
    cache.emplace(std::string(format_), count);
    ++_variantCountEntries;
  }
  return count;
}

bool LegacySoundController::IsLegacyDocument(std::string_view json) {
  nlohmann::json j = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  // Either array of the new form decides the matter, even when older blocks are present too. An
  // object with neither, such as {}, is not legacy and parses as an empty controller.
  if (j.contains("_soundControlGroupDatas") || j.contains("_soundControlUnitDatas")) return false;
  for (const char* block : kLegacyBlocks)
    if (j.contains(block)) return true;
  return false;
}

std::shared_ptr<LegacySoundController> LegacySoundController::Parse(std::string_view json, std::string& error) {
  nlohmann::json j;
  if (!ParseSoundJson(json, j, error)) return nullptr;
  auto c = std::make_shared<LegacySoundController>();
  try {
    // Reading straight into the result is enough, as a failure drops the whole object. The form is
    // not checked here: an object without any older block gives records with default values.
    ReadSoundField(j, std::string(), *c);
  } catch (const SoundDocError& e) {
    error = std::string("LegacySoundController: ") + e.what();
    return nullptr;
  }
  return c;
}

}  // namespace VORN
