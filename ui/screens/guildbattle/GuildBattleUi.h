#pragma once
// What the guild battle screens share: the battle model and the small
// widget steps every window of them takes.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "shell/RichTextEscape.h"
#include "state/DataManager.h"
#include "state/models/cGuildBattleData.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN::guild_battle {

inline cGuildBattleData* BattleModel() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->GuildBattleData() : nullptr;
}

inline void ShowPart(engine::Component* c, bool show) {
  if (c) c->gameObject()->SetActive(show);
}

inline void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

// A whole-number system value, 0 when the row is missing.
inline int32_t SystemInt(std::string_view key) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32(key, 0) : 0;
}

}  // namespace VORN::guild_battle
