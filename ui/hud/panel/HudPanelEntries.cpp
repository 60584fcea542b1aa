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

void UIEntry_ItemAcquisitionHud::AddItemData(std::pair<int64_t, int64_t> item) {
  Record("AddItemData " + std::to_string(item.first) + " " + std::to_string(item.second));
}

void UIEntry_ItemAcquisitionHud::Setup(engine::AnyArgs args_) {
  std::shared_ptr<runtime::Dictionary<int64_t, int64_t>> totals;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(totals);
  std::string line = "Setup";
  if (totals) {
    for (const auto& entry : *totals) line += " " + std::to_string(entry.key) + ":" + std::to_string(entry.value);
  }
  Record(std::move(line));
}

UIRunMainTimeLimitCount* UIEntry_RunMainSubMenuMinimap::CountOf(eTimeLimitUIType type) const {
  if (type == eTimeLimitUIType::TIMELIMIT) return _timeLimitCount.Get();
  if (type == eTimeLimitUIType::HOTTIME) return _hotTimeTimeLimitCount.Get();
  return nullptr;
}

void UIEntry_RunMainSubMenuMinimap::Show() {
  UIEntry_HudCalls::Show();
  if (!_isFirstShow) return;
  _isFirstShow = false;
  if (UIEntry_ChannelList* channels = _entryChannelList.Get()) channels->InitChannelList();
  if (UIEntry_TargetRange* ranges = _entryTargetRange.Get()) {
    ranges->_TargetRangeTxt = _TargetRangeTxt;
    ranges->InitTargetRangeList(_TargetRangeTxt.Get());
    if (Arvelin::UIButton* button = _BtnTargetRange.Get()) {
      engine::Ref<UIEntry_TargetRange> list(ranges);
      button->onClick().AddListener([list] {
        if (list) list->OpenTargetRangeList();
      });
    }
  }
  if (Arvelin::UIButton* button = _BtnChannel.Get()) {
    engine::Ref<UIEntry_ChannelList> channels = _entryChannelList;
    button->onClick().AddListener([channels] {
      if (UIEntry_ChannelList* c = channels.Get()) c->OpenChannelList();
    });
  }
}

void UIEntry_RunMainSubMenuMinimap::ReFreshSubMenuMinimapData() {
  Record("ReFreshSubMenuMinimapData");
  if (UIEntry_ChannelList* channels = _entryChannelList.Get()) channels->Hide();
}

bool UIEntry_RunMainSubMenuMinimap::ShowTimeLimitCount(eTimeLimitCountType countType, float seconds, std::string atlas,
                                                       std::string sprite, eTimeLimitUIType type) {
  UIRunMainTimeLimitCount* count = CountOf(type);
  if (!count) return false;
  count->gameObject()->SetActive(true);
  count->Setup(countType, seconds, std::move(atlas), std::move(sprite), type);
  return true;
}

bool UIEntry_RunMainSubMenuMinimap::HideTimeLimitCount(eTimeLimitUIType type) {
  if (type != eTimeLimitUIType::TIMELIMIT && type != eTimeLimitUIType::HOTTIME) return false;
  Record(type == eTimeLimitUIType::TIMELIMIT ? "HideTimeLimitCount TIMELIMIT" : "HideTimeLimitCount HOTTIME");
  if (UIRunMainTimeLimitCount* count = CountOf(type)) {
    count->Stop();
    count->gameObject()->SetActive(false);
  }
  return true;
}

bool UIEntry_RunMainSubMenuMinimap::AddTimeLimitCount(float seconds, eTimeLimitUIType type) {
  UIRunMainTimeLimitCount* count = CountOf(type);
  if (!count) return false;
  count->AddTime(seconds);
  return true;
}

bool UIEntry_RunMainSubMenuMinimap::IsPlayTimeLimitCount(eTimeLimitUIType type) {
  UIRunMainTimeLimitCount* count = CountOf(type);
  return count && count->gameObject()->activeInHierarchy() && count->enabled() && count->IsRunning();
}

bool UIEntry_RunMainSubMenuMinimap::PlayTimeLimitCount(std::function<void()> onEnd, eTimeLimitUIType type) {
  UIRunMainTimeLimitCount* count = CountOf(type);
  if (!count) return false;
  if (type == eTimeLimitUIType::HOTTIME)
    count->PlayHotTime(std::move(onEnd));
  else
    count->Play(std::move(onEnd));
  return true;
}

engine::Routine UIEntry_RunMainSubMenuRadar::SetupAsync() {
  Record("SetupAsync");
  co_return;
}

engine::Routine UIEntry_AreaNotice::NoticeMapName(int64_t mapIndex) {
  Record("NoticeMapName " + std::to_string(mapIndex));
  co_return;
}

bool UIEntry_Community::IsOpenWhisperChat() const { return _newChatAlarm && _newChatAlarm->activeSelf(); }

}  // namespace VORN
