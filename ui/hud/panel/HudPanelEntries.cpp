#include "ui/hud/panel/HudPanelEntries.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "engine/ui/Text.h"
#include "ui/hud/control/UIEntry_ChannelList.h"
#include "ui/hud/control/UIEntry_PawnList.h"
#include "ui/hud/control/UIEntry_TargetRange.h"
#include "ui/hud/skills/UIEntry_MainQuickSlot.h"

namespace VORN {

void UIEntry_HudCalls::Record(std::string call) {
  if (_calls.size() >= kMaxCalls) _calls.erase(_calls.begin());
  _calls.push_back(std::move(call));
}

void UIEntry_HudCalls::Setup(const engine::AnyArgs&) { Record("Setup"); }

void UIEntry_HudCalls::Show() {
  Record("Show");
  UIEntry::Show();
}

void UIEntry_HudCalls::Hide() {
  Record("Hide");
  UIEntry::Hide();
}

engine::Routine UIEntry_AreaNotice::NoticeMapName(int64_t mapIndex) {
  Record("NoticeMapName " + std::to_string(mapIndex));
  co_return;
}

}  // namespace VORN
