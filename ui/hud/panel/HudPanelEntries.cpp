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

void UIEntry_HudCalls::Setup(engine::AnyArgs) { Record("Setup"); }

void UIEntry_HudCalls::Show() {
  Record("Show");
  UIEntry::Show();
}

void UIEntry_HudCalls::Hide() {
  Record("Hide");
  UIEntry::Hide();
}

void UIEntry_BuffItemFactory::Setup(engine::AnyArgs args_) {
  engine::Transform* parent = nullptr;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(parent);
  Record(std::string("Setup ") + (parent ? parent->gameObject()->name() : std::string("none")));
}

void UIEntry_RunMainSubMenuClearCondition::Setup(engine::AnyArgs args_) {
  std::shared_ptr<tbl::cInstanceBasicTable_Record> record;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(record);
  Record(record ? "Setup " + std::to_string(record->INSTANCE_INDEX) : std::string("Setup none"));
}

void UIEntry_ControlGroup::Setup(engine::AnyArgs args_) {
  UIEntry_HudCalls::Setup(args_);
  if (UIEntry_MainQuickSlot* bar = _quickSlot.Get()) bar->Setup(std::nullopt);
}

void UIEntry_ControlGroup::InvokeInteractionPawnList() {
  Record("InvokeInteractionPawnList");
  if (UIEntry_PawnList* list = _pawnList.Get()) list->InvokeInteractionPawnList();
}

engine::Routine UIEntry_AreaNotice::NoticeMapName(int64_t mapIndex) {
  Record("NoticeMapName " + std::to_string(mapIndex));
  co_return;
}

bool UIEntry_Community::IsOpenWhisperChat() const { return _newChatAlarm && _newChatAlarm->activeSelf(); }

}  // namespace VORN
