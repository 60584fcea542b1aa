#pragma once
// The skill lines the pet screens write for a pet's skills: each ability
// value of the skill's first level as its localised description.
#include <cstdint>
#include <string>

namespace VORN {

enum class PetSkillLineStyle {
  ManagePassive,  // description + LF, after the event note for event pets
  ManageActive,   // skill name + LF before each description line
  InfoPassive,    // description + LF
  InfoActive,     // skill name + CR, description + CR
};

// Nothing for skill 0; missing records are logged and skipped.
void AppendPetSkillLines(std::string& out, int64_t skillIdx, PetSkillLineStyle style, bool isEventPet = false);

}  // namespace VORN
