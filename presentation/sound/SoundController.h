#pragma once
// The sound control settings asset "SoundController": group entries (a list
// of sound names sharing one eSoundGroupType and one set of values) and unit
// entries (one name each), with the look-up maps built from them. The asset
// is a JSON document of our own, "_soundControlGroupDatas" and
// "_soundControlUnitDatas" arrays of records named as the fields below;
// enumerations are written by member name or value. LegacySoundController is
// the older form, still readable and read by nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/Document.h"
#include "presentation/sound/SoundTypes.h"

namespace VORN {

namespace sound_detail {
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
template <class V>
using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;
struct GroupHash {
  size_t operator()(eSoundGroupType t) const noexcept { return std::hash<int32_t>{}(static_cast<int32_t>(t)); }
};
template <class V>
using GroupMap = std::unordered_map<eSoundGroupType, V, GroupHash>;
}  // namespace sound_detail

class SoundController final : public Arvelin::Document {
  VORN_ENGINE_TYPE(SoundController, Arvelin::Document)

 public:
  static constexpr const char* kAssetKey = "SoundController";
  // Variant counts remembered per (group, format) between two loads.
  static constexpr size_t kVariantCacheLimit = 4096;

  SoundController() : Arvelin::Document("SoundController") {}

  // The document's records; nullptr with the reason in `error` for a text
  // that is not such a document (or is the older form).
  static std::shared_ptr<SoundController> Parse(std::string_view json, std::string& error);

  std::vector<sSoundControlGroupData>& SoundControlGroupDatas() { return _soundControlGroupDatas; }
  std::vector<sSoundControlUnitData>& SoundControlUnitDatas() { return _soundControlUnitDatas; }
  const sound_detail::GroupMap<sSoundControlGroupData>& SoundControlGroupDataDic() const {
    return _soundControlGroupDataDic;
  }
  const sound_detail::NameMap<sSoundControlUnitData>& SoundControlUnitDataDic() const {
    return _soundControlUnitDataDic;
  }

  // Rebuilds the three maps from the arrays. A second entry of a group type
  // or unit name is an authoring slip: it is logged and left out, the first
  // one stays. Returns the number left out.
  int32_t Load();

  eSoundGroupType SoundNameToGroupType(std::string_view soundName_) const;
  const sSoundControlGroupData* FindGroup(eSoundGroupType type) const;
  const sSoundControlUnitData* FindUnit(std::string_view soundName_) const;
  // The names listed for the group that contain `format_` (an ordinal
  // substring test, so "…_Skill_1" also counts "…_Skill_12_01"); 0 for a
  // group the settings lack.
  int32_t VariantCount(eSoundGroupType groupType_, std::string_view format_);

 private:
  std::vector<sSoundControlGroupData> _soundControlGroupDatas;
  std::vector<sSoundControlUnitData> _soundControlUnitDatas;
  sound_detail::NameMap<eSoundGroupType> _soundToGroupType;
  sound_detail::GroupMap<sSoundControlGroupData> _soundControlGroupDataDic;
  sound_detail::NameMap<sSoundControlUnitData> _soundControlUnitDataDic;
  sound_detail::GroupMap<sound_detail::NameMap<int32_t>> _variantCounts;
  size_t _variantCountEntries = 0;
};

class LegacySoundController final : public Arvelin::Document {
  VORN_ENGINE_TYPE(LegacySoundController, Arvelin::Document)

 public:
  LegacySoundController() : Arvelin::Document("LegacySoundController") {}
  static std::shared_ptr<LegacySoundController> Parse(std::string_view json, std::string& error);
  // A document with any block of the older form and neither array of the new one.
  static bool IsLegacyDocument(std::string_view json);

  const sLegacySoundControlData& CharacterFootData() const { return _characterFootData; }
  const sLegacySoundControlData& CharacterSEAttackData() const { return _characterSEAttackData; }
  const sLegacySoundControlData& CharacterSESkillData() const { return _characterSESkillData; }
  const sLegacySoundControlData& CharacterVoiceAttackData() const { return _characterVoiceAttackData; }
  const sLegacySoundControlData& CharacterVoiceSkillData() const { return _characterVoiceSkillData; }
  const sLegacySoundControlData& CharacterVoiceCommonData() const { return _characterVoiceCommonData; }
  const sLegacySoundControlData& MonsterAttackData() const { return _monsterAttackData; }

  sLegacySoundControlData _characterFootData;
  sLegacySoundControlData _characterSEAttackData;
  sLegacySoundControlData _characterSESkillData;
  sLegacySoundControlData _characterVoiceAttackData;
  sLegacySoundControlData _characterVoiceSkillData;
  sLegacySoundControlData _characterVoiceCommonData;
  sLegacySoundControlData _monsterAttackData;
};

}  // namespace VORN
