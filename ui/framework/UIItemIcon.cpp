/*
 * Shows an item's icon, grade background, count and hero badge, and handles taps, holds and event
 * reward claims on it. Setup unpacks the argument list and calls Set, which notes what changed and
 * lets SetUI start only the sprite loads that are needed; the load callbacks finish the picture
 * later. For event rewards, EventUISet asks the ItemWidgetSeams hooks for the reward's state,
 * which OnTap then uses to choose between a claim and the tooltip. A finished claim is announced
 * on the event bus, and icons with the same event and sub key refresh from it.
 */
#include "ui/framework/UIItemIcon.h"

#include "engine/FrameWalk.h"
#include "engine/GameObject.h"
#include "framework/Extensions.h"
#include "framework/ExtensionsUI.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterResourceTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/framework/UIEntry_ItemName.h"
#include "ui/framework/UIItemTypes.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPointerRelay.h"

namespace VORN {

namespace {

// Gives null unless the leader has both pawn data and an entry among the owned characters, so
// callers must be ready for no leader at all.
std::shared_ptr<cCharacterData> IconLeaderHero() {
  DataManager* data = DataManager::inst();
  if (!data || !data->GetUserPawnData(data->LeaderUid())) return nullptr;
  const auto* hero = data->HaveCharacterDatas().Find(data->LeaderUid());
  return hero ? *hero : nullptr;
}

// The name in its grade colour; a name the colour format cannot take is shown as it is.
std::string SafeItemName(const tbl::cItemBasicTable_Record& record) {
  try {
    return Utils::GetItemName(record, "");
  } catch (const std::exception&) {
    return TableManager::GetLocalizeString(record.ITEM_NAME_STRKEY);
  }
}

}  // namespace

VORN_REGISTER_TYPE(UIItemIcon)

void UIItemIcon::Setup(const engine::AnyArgs& args_) {
  const size_t n = args_ ? args_->size() : 0;
  // An empty list is a valid call that changes nothing.
  if (n == 0) return;
  // A callback left over from an earlier Setup must not fire for the new item's sprites.
  _imgLoadFunc = nullptr;
  if (_imgItem) _imgItem->gameObject()->SetActive(true);
  if (_txtValue) _txtValue->gameObject()->SetActive(true);
  int64_t index = 0;
  (*args_)[0].TryGet(index);
  int64_t count = 1;
  if (n > 1) {
    // The count is read as a 32-bit value; if the argument does not hold one, the count stays 1.
    int32_t c32 = 1;
    if ((*args_)[1].TryGet(c32)) count = c32;
  }
  _count = count;
  bool isName = false;
  engine::Sprite* sprite = nullptr;
  if (n > 2) {
    const engine::Any& third = (*args_)[2];
    std::function<void()> onLoad;
    // The third argument has three possible meanings, tried in this order: name flag, sprite, load
    // callback. The chain stops at the first that fits, so at most one of them is taken.
    if (!third.TryGet(isName) && !third.TryGet(sprite) && third.TryGet(onLoad)) _imgLoadFunc = std::move(onLoad);
  }
  const auto record = detail::Row(TableManager::itemBasicTable(), index);
  if (!record) return;
  _itemData = std::make_shared<cItemData>(index, count);
  Set(record, count, isName, sprite);
  // The event index and sub key count only as a pair, so a list of four arguments is handled like
  // one of three.
  if (n >= 5) {
    int64_t eventIdx = 0, subKey = 0;
    (*args_)[3].TryGet(eventIdx);
    (*args_)[4].TryGet(subKey);
    _eventIdx = eventIdx;
    _subKeyIdx = subKey;
    EventUISet(eventIdx, subKey);
  }
}

std::string UIItemIcon::CountText() const {
  // Currency shows its amount from 1 upward, other items only from 2. One coin therefore gets a
  // number while one sword gets an empty text. The two kinds also pass different limits to the
  // formatter.
  if (_itemBasicTable && _itemBasicTable->ITEM_TYPE_01 == eItemType::CURRENCY)
    return _count < 1 ? std::string() : Arvelin::Extensions::ToStringItemCount(_count, int64_t{9999999});
  return _count < 2 ? std::string() : Arvelin::Extensions::ToStringItemCount(_count, int64_t{99999999});
}

void UIItemIcon::Set(Record record, int64_t count, bool isName, engine::Sprite* icon) {
  _count = count;
  // A sprite from the caller replaces the icon load: _isSetIcon is set at once so that SetUI skips
  // it. The grade background still comes from the record and is reloaded only if the record
  // changed.
  if (icon) {
    if (_imgItem) _imgItem->SetSprite(icon);
    _isSetIcon = true;
    if (record != _itemBasicTable) {
      _itemBasicTable = record;
      _isSetIconBG = false;
    }
  } else if (record != _itemBasicTable) {
    _itemBasicTable = record;
    Arvelin::Extensions::Null(_imgItem.Get());
    _isSetIcon = false;
    _isSetIconBG = false;
  }
  SetUI();
  // A bound name entry takes over both name and count; _txtValue is written only on icons without
  // one.
  if (_itemName) {
    _itemName->Setup(engine::AnyList{isName ? engine::Any(std::const_pointer_cast<tbl::cItemBasicTable_Record>(record))
                                            : engine::Any(),
                                     engine::Any(count)});
  } else if (_txtValue) {
    const std::string countText = CountText();
    _txtValue->SetText(isName && record ? SafeItemName(*record) + " " + countText : countText);
  }
}

void UIItemIcon::RunLoadFunc() {
  if (!_imgLoadFunc) return;
  // Moved out before the call for two reasons. The icon and the background both end here, and
  // whichever arrives first uses the callback up. The callback may also run Setup again, and a new
  // callback stored then must not be wiped afterwards.
  auto once = std::move(_imgLoadFunc);
  _imgLoadFunc = nullptr;
  once();
}

void UIItemIcon::SetUI() {
  engine::Ref<UIItemIcon> self(this);
  if (!_isSetIcon) {
    // Marked as done when the load starts, not when it ends, so a second SetUI in between does not
    // start the same load again.
    _isSetIcon = true;
    if (_imgItem) {
      _imgItem->gameObject()->SetActive(false);
      if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
      _iconLoad = UIManagerSprites::LoadItemIcon(_itemBasicTable, [self](engine::Sprite* s) {
        if (!self) return;
        self->_iconLoad.reset();
        if (self->_imgItem) {
          self->_imgItem->gameObject()->SetActive(true);
          self->_imgItem->SetSprite(s);
        }
        self->RunLoadFunc();
      });
    }
  }
  if (!_isSetIconBG) {
    _isSetIconBG = true;
    if (_imgBackground) {
      _imgBackground->gameObject()->SetActive(false);
      if (_bgLoad) UIManagerSprites::StopLoadAtlasSprite(_bgLoad);
      _bgLoad = UIManagerSprites::LoadItemGradeBG(_itemBasicTable, [self](engine::Sprite* s) {
        if (!self) return;
        self->_bgLoad.reset();
        if (self->_imgBackground) {
          self->_imgBackground->gameObject()->SetActive(true);
          self->_imgBackground->SetSprite(s);
        }
        self->PlayGradeAnimation();
        self->RunLoadFunc();
      });
    }
  }
  Arvelin::UIImage* hero = _imgExclusiveCharIcon.Get();
  if (!hero || !_itemBasicTable) return;
  engine::Transform* badgeTf = hero->transform()->parent();
  // The whole badge frame is switched, not just the portrait; a portrait without a parent stands
  // for its own frame.
  engine::GameObject* badge = badgeTf ? badgeTf->gameObject() : hero->gameObject();
  const eNetItemSubType sub = _itemBasicTable->ITEM_TYPE_02;
  if (sub != eNetItemSubType::ARTIFACT && sub != eNetItemSubType::ARTIFACT_RISE_PIECE) {
    badge->SetActive(false);
    return;
  }
  badge->SetActive(true);
  const int64_t heroIndex = _itemBasicTable->VARIABLE_VALUE;
  if (_imgCharIconBlind) {
    const auto leader = IconLeaderHero();
    // The blind covers the portrait only for equipment whose hero is not the current leader. With
    // hero 7 on the item and leader 9 it is on; with leader 7, or no leader found, it is off.
    _imgCharIconBlind->SetEnabled(_itemBasicTable->ITEM_TYPE_01 == eItemType::EQUIP && leader &&
                                  leader->TableIndex() != heroIndex);
  }
  if (heroIndex < 1) hero->SetEnabled(false);
  const auto res = detail::Row(TableManager::characterResourceTable(), heroIndex);
  if (!res) return;
  // The portrait load of an earlier item is stopped first, or it could finish last and show the
  // wrong hero.
  StopRoutine(_heroLoad);
  _heroLoad = UIManagerSprites::LoadSprite(
      "UIAtlas_Icon_Character", res->ICON_ASSETKEY,
      [self](engine::Sprite* s) {
        if (!self || !self->_imgExclusiveCharIcon) return;
        self->_imgExclusiveCharIcon->SetSprite(s);
        // Enabled again here because an earlier item without a hero may have switched the image
        // off.
        self->_imgExclusiveCharIcon->SetEnabled(true);
      },
      true);
}

void UIItemIcon::EventUISet(int64_t eventIdx, int64_t subKeyIdx) {
  const ItemWidgetSeams& seams = ItemWidgetSeams::Get();
  const std::optional<int32_t> type = seams.eventType ? seams.eventType(eventIdx) : std::nullopt;
  // With no hook installed or an unknown event, the icon keeps its present state.
  if (!type) return;
  std::optional<ItemWidgetSeams::EventReward> entry;
  switch (*type) {
    case PAYMENT_FIRST:
    case PAYMENT_REWARD:
    case PAYMENT_REWARD_LIMIT:
    case MISSION:
      if (seams.eventReward) entry = seams.eventReward(*type, eventIdx, subKeyIdx);
      break;
    default: break;
  }
  // An event without a reward entry is drawn from a default EventReward, while _day keeps its
  // earlier value.
  const ItemWidgetSeams::EventReward reward = entry.value_or(ItemWidgetSeams::EventReward{});
  if (entry) _day = reward.day;
  _isAbleReward = reward.isAble;
  // Received wins over claimable, so the effect and the received mark are not on together.
  if (reward.isReceived) {
    if (_fxReward) _fxReward->SetActive(false);
    if (_tfAreaComplete) _tfAreaComplete->SetActive(true);
  } else {
    if (_fxReward) _fxReward->SetActive(reward.isAble);
    if (_tfAreaComplete) _tfAreaComplete->SetActive(false);
  }
}

void UIItemIcon::SetComplete() {
  if (_tfAreaComplete) _tfAreaComplete->SetActive(true);
  if (_fxReward) _fxReward->SetActive(false);
}

void UIItemIcon::SetAddCountValue(int32_t value) {
  if (!_txtValue) return;
  // Adds to the present count, wrapping on overflow. The text is the plain number, without the
  // limits of CountText: 5 plus 3 shows 8. Without a text field neither the count nor the display
  // changes.
  _count = runtime::WrapAdd(_count, static_cast<int64_t>(value));
  _txtValue->SetText(std::to_string(_count));
}

void UIItemIcon::PlayGradeAnimation() {
  if (_backgroundAnimator && _itemBasicTable) _backgroundAnimator->Play(_itemBasicTable->GetGradeAniKey(), 0, 0.0f);
}

// The hold is watched each frame only while a press lasts.
void UIItemIcon::OnPointerDown(engine::PointerEventData&) { PressBegin(); }
void UIItemIcon::OnPointerUp(engine::PointerEventData&) { PressEnd(); }
void UIItemIcon::PressBegin() {
  _hold.Begin();
  engine::SetFrameIdle(this, false);
}
void UIItemIcon::PressEnd() {
  _hold.End();
  engine::SetFrameIdle(this, true);
}

// Presses on the cover run the same PressBegin and PressEnd as the icon's own pointer events, so
// the hold behaves alike wherever the finger lands.
void UIItemIcon::HearPressesOf(engine::GameObject* cover) {
  UIPressRelay* relay = UIPressRelay::On(cover);
  if (!relay) return;
  engine::Ref<UIItemIcon> self(this);
  relay->onDown = [self](const engine::Vector2&) {
    if (self) self->PressBegin();
  };
  relay->onUp = [self](const engine::Vector2&) {
    if (self) self->PressEnd();
  };
}

engine::Routine UIItemIcon::Start() {
  // Frame updates start idle unless the hold already has time on it.
  engine::SetFrameIdle(this, _hold._iconPushSec <= 0.0f);
  engine::Ref<UIItemIcon> self(this);
  if (_toolipBtn) {
    _toolipBtn->onClick().AddListener([self] {
      if (self && self->_itemBasicTable) self->OnTap();
    });
    HearPressesOf(_toolipBtn->gameObject());
  }
  _rewardObserver = EventManager::OnEventAsObservable<cCommonEventItemReward>(eEventType::COMMON_EVENT_REWARD)
                        .Subscribe([self](const std::shared_ptr<cCommonEventItemReward>& e) {
                          // Only an active icon tied to an event listens, and both keys must
                          // match, so other rewards of the same event are left alone.
                          if (!self || !e || !self->isActiveAndEnabled() || self->_eventIdx <= 0) return;
                          if (self->_eventIdx != e->_eventIdx || self->_subKeyIdx != e->_subKeyIdx) return;
                          self->EventUISet(e->_eventIdx, e->_subKeyIdx);
                        });
  // Update ignores holds until this is set.
  _started = true;
  co_await Arvelin::UISlot::Start();
}

void UIItemIcon::Update() {
  if (!_started || !_hold.IsHeldLongEnough() || !_itemBasicTable) return;
  if (_itemBasicTable->ITEM_TYPE_01 != eItemType::CURRENCY) return;
  UIManager::OpenWindow<UIPopup_CurrencyTooltip>(
      engine::AnyList{engine::Any(_itemBasicTable->ITEM_INDEX), engine::Any(engine::Ref<engine::RectTransform>(Rect()))});
}

// The record must be set before this is called, since the tooltip path reads it unchecked; the
// click listener in Start tests it first.
void UIItemIcon::OnTap() {
  if (_eventIdx > 0 && _isAbleReward) {
    const ItemWidgetSeams& seams = ItemWidgetSeams::Get();
    const std::optional<int32_t> type = seams.eventType ? seams.eventType(_eventIdx) : std::nullopt;
    if (!type) return;
    // PAYMENT_FIRST is not claimed from the icon and goes on to the tooltip below.
    if (*type != PAYMENT_FIRST) {
      // One claim at a time across every icon.
      if (!seams.noDelayReward || !seams.noDelayReward()) return;
      // Cleared before the request goes out, so another tap while the answer is pending cannot
      // send this claim twice.
      _isAbleReward = false;
      if (seams.setNoDelayReward) seams.setNoDelayReward(false);
      if (seams.sendEventReward) {
        engine::Ref<UIItemIcon> self(this);
        // Copied because the icon may be destroyed or set to another reward before the answer
        // comes. The bus is told about the claimed reward in either case; only SetComplete needs
        // the icon.
        const int64_t eventIdx = _eventIdx, subKey = _subKeyIdx;
        seams.sendEventReward(_eventIdx, _day, static_cast<int32_t>(_subKeyIdx), {_itemData}, [self, eventIdx, subKey] {
          if (EventManager* bus = EventManager::inst()) bus->OnEventItemReward(eventIdx, subKey);
          if (self) self->SetComplete();
        });
      }
      return;
    }
  }
  // Currency has its own tooltip, opened by holding in Update, so a tap does nothing for it.
  if (_itemBasicTable->ITEM_TYPE_01 == eItemType::CURRENCY) return;
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_ItemTooltip_New", Arvelin::UIPopup::StaticType()),
                        engine::AnyList{engine::Any(std::make_shared<cItemData>(_itemBasicTable->ITEM_INDEX))});
}

void UIItemIcon::OnDestroy() {
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  if (_bgLoad) UIManagerSprites::StopLoadAtlasSprite(_bgLoad);
  _iconLoad.reset();
  _bgLoad.reset();
  _rewardObserver.Dispose();
  _itemBasicTable.reset();
  _itemData.reset();
  _imgLoadFunc = nullptr;
  Arvelin::UISlot::OnDestroy();
}

}  // namespace VORN
