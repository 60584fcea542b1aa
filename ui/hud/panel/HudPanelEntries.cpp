/*
 * Logs the calls made of an entry in order, up to a fixed number, and runs the map-name banner,
 * whose routine logs its start, fills the label, waits and then deactivates its own object.
 */
#include "ui/hud/panel/HudPanelEntries.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "ui/hud/control/UIEntry_ChannelList.h"
#include "ui/hud/control/UIEntry_PawnList.h"
#include "ui/hud/control/UIEntry_TargetRange.h"
#include "ui/hud/skills/UIEntry_MainQuickSlot.h"

namespace VORN {

void UIEntry_HudCalls::Record(std::string call) {
  // Dropping the oldest call before the push keeps the log at 512 entries at most; the erase
  // shifts the others down, so their order holds.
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

void UIEntry_AreaNotice::DeclareFields(engine::WidgetFields<UIEntry_AreaNotice>& f) {
  f.Field("_txtMapName", &UIEntry_AreaNotice::_txtMapName);
}

engine::Routine UIEntry_AreaNotice::NoticeMapName(int64_t mapIndex) {
  Record("NoticeMapName " + std::to_string(mapIndex));
  const auto map = detail::Row(TableManager::mapBasicTable(), mapIndex);
  // A map index without a row blanks the label, so an earlier map's name does not stay up.
  if (_txtMapName) _txtMapName->SetText(map ? TableManager::GetLocalizeString(map->MAP_TITLE_STRKEY) : std::string());
  co_await engine::WaitForSeconds{_noticeTime};
  gameObject()->SetActive(false);
}

}  // namespace VORN
