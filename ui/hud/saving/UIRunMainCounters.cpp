/*
 * Feeds two HUD widgets from live state. The item counter writes the carried amount once, then
 * lets refresh events for that same item rewrite it. The clock must get its span from Setup before
 * Play or PlayHotTime starts it; each tick then works out the time from stored UTC moments instead
 * of adding up ticks, so late ticks cause no drift. Pause keeps those moments, while Stop and
 * Setup forget them, so the next start takes new ones.
 */
#include "ui/hud/saving/UIRunMainCounters.h"

#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "rx/MainThreadScheduler.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/models/cMapLimitTimeInfo.h"
#include "tables/TableManager.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/hud/HudClock.h"

namespace VORN {

VORN_REGISTER_TYPE(UIRunMainItemCount)
VORN_REGISTER_TYPE(UIRunMainTimeLimitCount)

// ---- The item count.

void UIRunMainItemCount::SetUp(int64_t itemIndex) {
  // Dropped before the zero check, so index 0 ends the following while the caption and count last
  // shown stay.
  _refresh.Dispose();
  if (itemIndex == 0) return;
  const cItemBasicTable* items = TableManager::itemBasicTable();
  cItemBasicTable::RecordPtr record;
  if (items && items->TryGetRecord(itemIndex, record) && record) {
    if (engine::Text* caption = _txt_Str.Get())
      caption->SetText(TableManager::GetLocalizeString(
          "UI_DEADMAN_ITEM_INVEN_VALUE", {TableManager::GetLocalizeString(std::string_view(record->ITEM_NAME_STRKEY))}));
  } else {
    // A missing record costs only the caption; the count below is still shown and followed.
    MyDebug::LogError("item count: no item record " + std::to_string(itemIndex));
  }
  DataManager* dm = DataManager::inst();
  ShowCount(dm ? dm->inventoryData().GetInvenItemCnt(itemIndex) : 0);
  _refresh = rx::AddTo(EventManager::OnEventAsObservable<cItemRefresh>(eEventType::ITEM_REFRESH)
                           .Subscribe([this, itemIndex](const std::shared_ptr<cItemRefresh>& e) {
                             if (!e || !e->_itemData || e->_itemData->Index() != itemIndex) return;
                             // The event's kind decides, not the stack the destroyed item still
                             // carries.
                             ShowCount(e->_type == cItemRefresh::eType::Destroy ? 0 : e->_itemData->StackCount());
                           }),
                       this);
}

void UIRunMainItemCount::ShowCount(int64_t count) {
  // Grouped by thousands with at least one digit: 1234567 reads "1,234,567" and 0 reads "0".
  if (engine::Text* label = _txt_ItmeCount.Get()) label->SetText(runtime::Format("{0:###,##0}", {count}));
}

// ---- The clock.

int64_t UIRunMainTimeLimitCount::WholeSeconds(double seconds) {
  if (!std::isfinite(seconds)) return 0;
  // Cut toward zero, so 59.9 gives 59. The range test must come before the cast, since converting
  // a double that does not fit int64_t is undefined.
  const double t = std::trunc(seconds);
  // Beyond the range a span means nothing either.
  if (!(t > -9.2e18 && t < 9.2e18)) return 0;
  return static_cast<int64_t>(t);
}

std::string UIRunMainTimeLimitCount::GetRemainTime(int64_t s) {
  if (s < 1) return "00:00";
  if (DataManager* dm = DataManager::inst()) {
    const cMapBasicTable* maps = TableManager::mapBasicTable();
    cMapBasicTable::RecordPtr map;
    if (maps && maps->TryGetRecord(dm->curMapIndex(), map) && map) {
      if (const auto* info = dm->MapLimitTimeInfoList().Find(map->mapLimitIndex); info && *info)
        (*info)->RemainLimitTimeSec = s;
    }
  }
  if (s < 3600) return runtime::Format("{0:00}:{1:00}", {s / 60, s % 60});
  return runtime::Format("{0:##0}:{1:00}:{2:00}", {s / 3600, s / 60 % 60, s % 60});
}

// Leaves the model alone. From a day up, the hours are what remains after whole days: 90061 gives
// 1 day, "01" and "01". Under a minute the wording carries no number.
std::string UIRunMainTimeLimitCount::GetRemainTimeForHotTime(int64_t s) {
  if (s < 1) return "00:00";
  if (s >= 86400) {
    const std::string hours = runtime::Format("{0:00}", {s / 3600 % 24});
    const std::string minutes = runtime::Format("{0:00}", {s / 60 % 60});
    return TableManager::GetLocalizeString("UI_CASH_SHOP_TEMPORARY_LIMIT_DAY", {s / 86400, hours, minutes});
  }
  if (s < 60) return TableManager::GetLocalizeString("UI_CASH_SHOP_TEMPORARY_LIMIT_SECOND");
  const std::string hours = runtime::Format("{0:00}", {s / 3600});
  const std::string minutes = runtime::Format("{0:00}", {s / 60 % 60});
  return TableManager::GetLocalizeString("UI_CASH_SHOP_TEMPORARY_LIMIT_HOUR", {hours, minutes});
}

std::string UIRunMainTimeLimitCount::Wording(eTimeLimitUIType wording, int64_t seconds) {
  return wording == eTimeLimitUIType::HOTTIME ? GetRemainTimeForHotTime(seconds) : GetRemainTime(seconds);
}

void UIRunMainTimeLimitCount::Setup(eTimeLimitCountType type, float spanSeconds, std::string atlas, std::string resource,
                                    eTimeLimitUIType uiType) {
  if (engine::Button* plus = _plusBtn.Get()) {
    const cContentsOpenTable* gates = TableManager::contentsOpenTable();
    if (gates && gates->IsOpenContents(eContentsType::DUGEON_TIMECHARGE) == 1)
      Utils::OpenPopup_DugeonChargeTicket(*plus, 0, {});
    else
      plus->gameObject()->SetActive(false);
  }
  _type = type;
  _timer = std::isfinite(spanSeconds) ? spanSeconds : 0.0f;
  // The old tick is stopped and the start cleared, since StartClock ignores a running clock and
  // takes new moments only when _startTime is 0.
  Pause();
  _endTime = _startTime = 0.0f;
  SetText(Wording(uiType, type == eTimeLimitCountType::Plus ? 0 : WholeSeconds(_timer)));
  // The default icon is used only when both names are empty; a single given name is passed on as
  // it is.
  if (atlas.empty() && resource.empty()) {
    atlas = Consts::Temp::UIATLAS_COMMON_FRAME;
    resource = "UI_ICON_TIME";
  }
  // The callback holds a Ref to the image instead of this, and checks it, so a sprite that comes
  // after the image is gone is dropped.
  engine::Ref<engine::Image> image = _image;
  UIManagerSprites::LoadSprite(std::move(atlas), std::move(resource),
                               [image](engine::Sprite* sprite) {
                                 if (engine::Image* i = image.Get()) i->SetSprite(sprite);
                               },
                               true);
}

void UIRunMainTimeLimitCount::StartClock(std::function<void()> onEnd, eTimeLimitUIType wording) {
  // A second Play while ticking changes nothing, its onEnd included.
  if (IsRunning()) return;
  // Only a fresh start stamps the moments. After Pause the old ones stand, so paused time counts
  // as elapsed: a 90 s countdown paused after 10 s for 20 s resumes at 60.
  if (_startTime == 0.0f) {
    const float now = static_cast<float>(HudClock::Realtime());
    _endTime = now + _timer;
    _startTime = now;
    _startTime2 = runtime::DateTime::UtcNow();
    _endTime2 = _startTime2.AddSeconds(_timer);
  }
  _onEnd = std::move(onEnd);
  _disposable = rx::AddTo(
      rx::Interval(kTickSeconds, rx::TimeKind::Unscaled).Subscribe([this, wording](int64_t) { Tick(wording); }), this);
}

void UIRunMainTimeLimitCount::Tick(eTimeLimitUIType wording) {
  const runtime::DateTime now = runtime::DateTime::UtcNow();
  const bool past = now > _endTime2;
  if (_type == eTimeLimitCountType::Plus) {
    if (!past) {
      SetText(Wording(wording, WholeSeconds((now - _startTime2).TotalSeconds())));
      return;
    }
    // Counting up comes to rest on the full span, and onEnd is not called.
    _disposable.Dispose();
    SetText(Wording(wording, WholeSeconds(_timer)));
    return;
  }
  if (!past) {
    SetText(Wording(wording, WholeSeconds((_endTime2 - now).TotalSeconds())));
    return;
  }
  // Ended before the action runs, because StartClock refuses while IsRunning holds.
  _disposable.Dispose();
  SetText(Wording(wording, 0));
  // Moved out first: the action may set the clock up again.
  std::function<void()> onEnd = std::move(_onEnd);
  _onEnd = nullptr;
  if (onEnd) onEnd();
}

void UIRunMainTimeLimitCount::Stop() {
  Pause();
  _endTime = _startTime = 0.0f;
}

void UIRunMainTimeLimitCount::AddTime(float seconds) {
  if (!std::isfinite(seconds)) return;
  // Before the start only the changed _timer matters, as StartClock derives the end from it; while
  // running, the shifted _endTime2 is what the next tick sees. A negative value shortens the span.
  _timer += seconds;
  _endTime = _startTime + _timer;
  _endTime2 = _endTime2.AddSeconds(seconds);
}

std::string UIRunMainTimeLimitCount::CurText() const {
  const engine::Text* t = _txt.Get();
  return t ? t->text() : std::string();
}

void UIRunMainTimeLimitCount::SetText(const std::string& text) {
  // Ticks come twice a second while the shown seconds change about once, so an equal text is not
  // set again.
  if (engine::Text* t = _txt.Get(); t && t->text() != text) t->SetText(text);
}

}  // namespace VORN
