/*
 * Shows amounts of currencies and items as icon and text, singly, in rows, or as balances that
 * follow DataManager. In UICurrency a Set call records the amount, finds the text and icon,
 * settles which item is meant, starts an icon load and writes the text. UIUpdateCurrency adds a
 * balance listener to that, and UIEntry_UpdateCurrency keeps a group of plain labels current in
 * the same way. UICurrencyListContainer picks the row that fits the number of costs, and the row
 * hands each cost to a UICurrency. Listeners and icon loads outlast the call that starts them, so
 * they are ended on destroy.
 */
#include "ui/framework/UICurrency.h"

#include "engine/FrameWalk.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Time.h"
#include "framework/BaseUIManager.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPointerRelay.h"
#include "ui/framework/UIShow.h"
#include "ui/framework/UITextTMPEx.h"

namespace VORN {

VORN_REGISTER_TYPE(UICurrency)
VORN_REGISTER_TYPE(UIUpdateCurrency)
VORN_REGISTER_TYPE(UIPopup_CashShop_RodoZO)
VORN_REGISTER_TYPE(UIEntry_UpdateCurrency)
VORN_REGISTER_TYPE(UIMaterialCount)
VORN_REGISTER_TYPE(UICurrencyList)
VORN_REGISTER_TYPE(UICurrencyListContainer)

namespace {

using Arvelin::Extensions::ToStringMoney;
using Arvelin::Extensions::ToStringStat;

// A field that is already set is kept, which makes repeated calls cheap. Otherwise a component on
// the object itself wins over one in its children, and inactive children are searched too.
template <class T>
void FindOnSelfOrChild(engine::Behaviour* self, engine::Ref<T>& field) {
  if (field) return;
  T* found = self->GetComponent<T>();
  if (!found) found = self->GetComponentInChildren<T>(true);
  field = found;
}

}  // namespace

// ---- The hold rule.

void CurrencyHold::Begin() { _iconPushSec = engine::Time::realtimeSinceStartup(); }

// Zero is the mark for "no press running", which IsHeldLongEnough and the release handler both
// test.
void CurrencyHold::End() {
  _iconPushSec = 0.0f;
  if (UIManager::HasOpenWindow<UIPopup_CurrencyTooltip>())
    Arvelin::BaseUIManager::CloseWindow<UIPopup_CurrencyTooltip>(false);
}

// Without the test against zero, an idle widget would measure from time zero and soon count as
// held. A press begun at 12.0 has lasted 0.5 at 12.5, and that difference is what is compared with
// kHoldSeconds.
bool CurrencyHold::IsHeldLongEnough() const {
  return _iconPushSec > 0.0f && engine::Time::realtimeSinceStartup() - _iconPushSec > kHoldSeconds;
}

// ---- UICurrency.

std::string UICurrency::OwnedOverNeeded(int64_t value, int64_t max) {
  // Owning exactly what is needed counts as enough: 3 of 5 is red, 5 of 5 is green. Only the owned
  // amount goes through ToStringMoney; the needed one is formatted as a plain number.
  const char* format = value < max ? "<color=#FF1919>{0}</color>/{1}" : "<color=#19FF19>{0}</color>/{1}";
  return runtime::Format(format, {ToStringMoney(value), max});
}

void UICurrency::Awake() {
  engine::Behaviour::Awake();
  // Frame updates are needed only to time a press, so the widget starts idle unless one is already
  // recorded.
  engine::SetFrameIdle(this, _hold._iconPushSec <= 0.0f);
  if (_icon) _IconRTF = _icon->rectTransform();
}

// InitUI has to come before UpdateIcon, which marks the icon as done even when it finds no image
// to put it in.
void UICurrency::OnEnable() {
  engine::Behaviour::OnEnable();
  SetUseCurrencyTooltip();
  InitUI();
  UpdateIcon();
}

void UICurrency::OnDestroy() {
  _isHoldCheck = false;
  StopAllRoutines();
  // A load still running is stopped here; its completion also tests the reference, as it may not
  // touch a destroyed widget.
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  _iconLoad.reset();
  engine::Behaviour::OnDestroy();
}

void UICurrency::InitUI() {
  FindOnSelfOrChild(this, _text);
  FindOnSelfOrChild(this, _icon);
  SetUseCurrencyTooltip();
}

// With the tooltip off, text and icon stop being raycast targets, so they no longer catch the
// pointer themselves. _isHoldCheck carries the same choice to Update and to presses heard through
// a cover.
void UICurrency::SetUseCurrencyTooltip() {
  const bool use = !_isNotUseCurrencyTooltip;
  if (_text) _text->SetRaycastTarget(use);
  if (_icon) _icon->SetRaycastTarget(use);
  _isHoldCheck = use;
}

void UICurrency::Update() {
  if (!_isHoldCheck || !_hold.IsHeldLongEnough()) return;
  const auto record = detail::Row(TableManager::itemBasicTable(), itemIndex);
  // An index with no row in the item table opens no tooltip.
  if (!record) return;
  UIManager::OpenWindow<UIPopup_CurrencyTooltip>(
      engine::AnyList{engine::Any(static_cast<int64_t>(record->ITEM_INDEX)), engine::Any(_IconRTF)});
}

// The hold is watched each frame only while a press lasts.
void UICurrency::OnPressStart() {
  _hold.Begin();
  engine::SetFrameIdle(this, false);
}
void UICurrency::OnPressEnd() {
  _hold.End();
  engine::SetFrameIdle(this, true);
}

// Lets the widget react to presses on another object that lies over it. The relay's present
// handlers are moved into the new ones and called first, so several widgets can share one cover.
void UICurrency::HearPressesOf(engine::GameObject* cover) {
  UIPressRelay* relay = UIPressRelay::On(cover);
  if (!relay) return;
  engine::Ref<UICurrency> self(this);
  // One button may lie over several widgets: each keeps the others' calls.
  relay->onDown = [self, before = std::move(relay->onDown)](const engine::Vector2& at) {
    if (before) before(at);
    // A press starts only on an active widget whose tooltip is allowed.
    if (self && self->isActiveAndEnabled() && self->_isHoldCheck) self->OnPressStart();
  };
  relay->onUp = [self, before = std::move(relay->onUp)](const engine::Vector2& at) {
    if (before) before(at);
    // The release asks only whether a press is running. If the widget was disabled or its tooltip
    // turned off in between, the press must still end, or the tooltip would stay open.
    if (self && self->_hold._iconPushSec > 0.0f) self->OnPressEnd();
  };
}

bool UICurrency::IsLive() const { return isActiveAndEnabled(); }

// The same index returns early and keeps the icon already loaded or pending. For a new one Type
// must be cleared, because UpdateIcon lets a set Type overwrite itemIndex.
void UICurrency::TakeItemIndex(int64_t index) {
  if (index == itemIndex) return;
  itemIndex = index;
  Type = eNetCurrencyType::NONE;
  _isUpdateIcon = false;
  UpdateIcon();
}

// Unlike TakeItemIndex this does not compare with the present value, so each call on an active
// widget loads the icon again, even for the same type.
void UICurrency::TakeType(eNetCurrencyType type) {
  Type = type;
  _isUpdateIcon = false;
  UpdateIcon();
}

// Starts at most one load per change of item: _isUpdateIcon is set when the load begins, not when
// the sprite arrives. A type doubles as an item index, so its number is copied into itemIndex and
// wins over an index set earlier.
void UICurrency::UpdateIcon() {
  if (_isUpdateIcon) return;
  if (Type != eNetCurrencyType::NONE) {
    itemIndex = static_cast<int64_t>(Type);
  } else if (itemIndex == 0) {
    return;
  }
  // Retried by the enable handler.
  if (!IsLive()) return;
  _isUpdateIcon = true;
  if (!_icon) {
    MyDebug::LogError("UICurrency.UpdateIcon : _icon == null");
    return;
  }
  // An older load that finished late would put the previous item's sprite over the new one.
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  engine::Ref<UICurrency> self(this);
  _iconLoad = UIManagerSprites::LoadItemIcon(itemIndex, [self](engine::Sprite* sprite) {
    if (!self) return;
    // The load is over, so its handle is dropped and neither a later change nor OnDestroy tries to
    // stop it.
    self->_iconLoad.reset();
    if (self->_icon) self->_icon->SetSprite(sprite);
  });
}

void UICurrency::ShowAmount(int64_t value, bool isFreeText) {
  // Zero and negative amounts read as the free-product text when the flag is set; without the flag
  // they are written as numbers.
  if (isFreeText && value < 1) {
    SetText(TableManager::GetLocalizeString("UI_SHOP_FREE_PRODUCT"));
  } else {
    SetText(ToStringMoney(value));
  }
}

// A maximum below 1 means that nothing is required: 3 with maximum 5 reads as owned over needed, 3
// with maximum 0 as the amount alone. InitUI runs before the item is taken, so that UpdateIcon
// finds the image.
void UICurrency::Set(int64_t index, int64_t value, int64_t max) {
  _value = value;
  InitUI();
  TakeItemIndex(index);
  SetText(max < 1 ? ToStringMoney(value) : OwnedOverNeeded(value, max));
}

// The localized string receives the amount as its first argument and the maximum as its second.
// With a maximum below 1 the key is not used.
void UICurrency::Set(int64_t index, int64_t value, int64_t max, std::string_view key) {
  _value = value;
  InitUI();
  TakeItemIndex(index);
  if (max < 1) {
    SetText(ToStringMoney(value));
  } else {
    SetText(TableManager::GetLocalizeString(key, {ToStringStat(value), ToStringStat(max)}));
  }
}

void UICurrency::Set(eNetCurrencyType type, int64_t value, std::string_view key) {
  _value = value;
  InitUI();
  TakeType(type);
  SetText(TableManager::GetLocalizeString(key, {ToStringMoney(value)}));
}

void UICurrency::Set(int64_t index, int64_t value, bool isFreeText) {
  _value = value;
  InitUI();
  TakeItemIndex(index);
  ShowAmount(value, isFreeText);
}

void UICurrency::Set(eNetCurrencyType type, int64_t value, bool isFreeText) {
  _value = value;
  InitUI();
  TakeType(type);
  ShowAmount(value, isFreeText);
}

void UICurrency::SetIcon(eNetCurrencyType type) { TakeType(type); }

// Reloads even when the index is unchanged, which TakeItemIndex would skip.
void UICurrency::SetIcon(int64_t index) {
  itemIndex = index;
  Type = eNetCurrencyType::NONE;
  _isUpdateIcon = false;
  UpdateIcon();
}

// Treats the amount from the last Set as a unit price and leaves _value alone, so each call starts
// from the same price: at 200, a total of 3 shows 600 and a following total of 5 shows 1000.
void UICurrency::UpdateCurrency(int64_t total) {
  if (itemIndex == 0 || !IsLive()) return;
  // Quantity × unit price wraps as a 64-bit product, never as signed overflow.
  SetText(ToStringMoney(runtime::WrapMul(total, _value)));
}

// Item and type are kept; with the flag cleared, the next enable loads their icon again.
void UICurrency::Init() {
  FindOnSelfOrChild(this, _text);
  FindOnSelfOrChild(this, _icon);
  _isUpdateIcon = false;
  SetText("0");
}

std::string UICurrency::GetText() const { return _text ? _text->text() : std::string(); }

void UICurrency::SetText(std::string text) {
  if (_text) _text->SetText(std::move(text));
}

void UICurrency::ShowIcon() { ui::Show(_icon.Get(), true); }
void UICurrency::HideIcon() { ui::Show(_icon.Get(), false); }

// ---- UIUpdateCurrency.

void UIUpdateCurrency::Awake() {
  UICurrency::Awake();
  if (_btnGotoShop) {
    _btnGotoShop->onClick().AddListener([] {
      const auto* open = TableManager::contentsOpenTable();
      // A missing table counts as closed, so the button then does nothing.
      if (!open || !open->CheckOpenContents(eContentsType::CASH_SHOP)) return;
      UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_CashShopMain", Arvelin::UIPanel::StaticType()),
                            engine::AnyList{engine::Any(3)});
    });
  }
  AddUpdate();
}

// When the total is wanted, the charged and free kinds are folded into their common one: FESO_FREE
// becomes FESO, while SILVER stays as it is.
eNetCurrencyType UIUpdateCurrency::ResetCurrencyType() const {
  if (!isTotalCount) return Type;
  switch (Type) {
    case eNetCurrencyType::FESO_CHARGED:
    case eNetCurrencyType::FESO_FREE:
    case eNetCurrencyType::FESO: return eNetCurrencyType::FESO;
    case eNetCurrencyType::VIS_CHARGED:
    case eNetCurrencyType::VIS_FREE:
    case eNetCurrencyType::VIS: return eNetCurrencyType::VIS;
    default: return Type;
  }
}

// An earlier registration is removed first, so one widget never holds two. Type is folded before
// it is used, so the listener and the displayed balance refer to the same kind.
void UIUpdateCurrency::AddUpdate() {
  if (_isSetUpdateFunc) DeleteUpdate();
  Type = ResetCurrencyType();
  if (DataManager* data = DataManager::inst()) {
    engine::Ref<UIUpdateCurrency> self(this);
    _token = data->AddCurrencyListener(Type, [self](int64_t v) {
      if (self) self->UpdateCurrencyValue(v);
    });
    // Type can change later through TakeType or SetIcon; removal needs the kind under which the
    // token was issued.
    _registeredType = Type;
  }
  _isSetUpdateFunc = true;
}

// Token 0 stands for no registration. Clearing the token and the flag makes a second call do
// nothing.
void UIUpdateCurrency::DeleteUpdate() {
  if (_isSetUpdateFunc && _token != 0) {
    if (DataManager* data = DataManager::inst()) data->RemoveCurrencyListener(_registeredType, _token);
  }
  _token = 0;
  _isSetUpdateFunc = false;
}

void UIUpdateCurrency::OnEnable() {
  UICurrency::OnEnable();
  const DataManager* data = DataManager::inst();
  // Listeners report changes only, so the present balance is read here. Without a DataManager it
  // shows as 0.
  Set(Type, data ? data->GetCurrencyCount(Type) : 0, false);
  if (_title) {
    if (const auto record = detail::Row(TableManager::itemBasicTable(), static_cast<int64_t>(Type)))
      _title->SetStringKey(record->ITEM_NAME_STRKEY);
  }
}

// The reported value is ignored and the balance of the present Type is read instead, which may
// differ from the kind that was registered.
void UIUpdateCurrency::UpdateCurrencyValue(int64_t) {
  const DataManager* data = DataManager::inst();
  const int64_t amount = data ? data->GetCurrencyCount(Type) : 0;
  // A balance change keeps the kind: when its icon is in, only the amount
  // is written again (a change reaches every display of the kind).
  if (_isUpdateIcon && itemIndex == static_cast<int64_t>(Type)) {
    _value = amount;
    InitUI();
    ShowAmount(amount, false);
    return;
  }
  Set(Type, amount, false);
}

void UIUpdateCurrency::OnDestroy() {
  UICurrency::OnDestroy();
  DeleteUpdate();
}

// Lays a transparent button over the widget, centred on it. It is made once, and not while the
// object is switched off.
void UIUpdateCurrency::SetJPCashBTN() {
  if (_jpCashButton || !gameObject()->activeSelf()) return;
  engine::GameObject* go = engine::GameObject::Create("JPCahshopBTN");
  engine::RectTransform* rect = engine::EnsureRectTransform(go);
  auto* image = go->AddComponent<Arvelin::UIImage>();
  image->SetColor({0, 0, 0, 0});
  auto* button = go->AddComponent<Arvelin::UIButton>();
  button->SetTargetGraphic(image);
  go->transform()->SetParent(transform(), false);
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  go->transform()->SetLocalScale({1, 1, 1});
  rect->SetAnchoredPosition({0, 0});
  engine::RectTransform* own = engine::EnsureRectTransform(gameObject());
  const float ownWidth = own->rect().width;
  // The button spans the widget plus its text: 100 and 40 give 140. If the text adds nothing, a
  // fixed width of 70 is used in place of the widget's own.
  float width = ownWidth + (_text ? _text->rectTransform()->rect().width : 0.0f);
  if (width == ownWidth) width = 70.0f;
  rect->SetSizeDelta({width, own->rect().height});
  _jpCashButton = button;
}

// ---- UIPopup_CashShop_RodoZO.

void UIPopup_CashShop_RodoZO::Awake() {
  Arvelin::UIPopup::Awake();
  if (closeBTN) closeBTN->onClick().AddListener([] { Arvelin::BaseUIManager::CloseWindow<UIPopup_CashShop_RodoZO>(false); });
}

VORN_OPEN_SHAPE(UIPopup_CashShop_RodoZO, Args<>)
void UIPopup_CashShop_RodoZO::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  const DataManager* data = DataManager::inst();
  // The total is read as a balance of its own, not summed from the charged and free parts.
  const auto amount = [data](eNetCurrencyType t) { return ToStringMoney(data ? data->GetCurrencyCount(t) : 0); };
  if (currencyTotalAmount) currencyTotalAmount->SetText(amount(eNetCurrencyType::FESO));
  if (currency_01_Amount) currency_01_Amount->SetText(amount(eNetCurrencyType::FESO_CHARGED));
  if (currency_02_Amount) currency_02_Amount->SetText(amount(eNetCurrencyType::FESO_FREE));
}

// ---- UIEntry_UpdateCurrency.

engine::Routine UIEntry_UpdateCurrency::Start() {
  UpdateCurrencyUI();
  co_return;
}

void UIEntry_UpdateCurrency::UpdateCurrencyUI() {
  DataManager* data = DataManager::inst();
  if (!data) return;
  using Handler = void (UIEntry_UpdateCurrency::*)(int64_t);
  // One label with its currency, its handler and the conditions for serving it, so that the loop
  // below can treat all labels alike.
  struct Row {
    Arvelin::UITextTMP* label;
    eNetCurrencyType type;
    Handler handler;
    bool needsActive;
    // Served only if DataManager already holds a listener entry for this currency.
    bool needsEntry;
  };
  const Row rows[] = {
      {_vis.Get(), eNetCurrencyType::VIS, &UIEntry_UpdateCurrency::OnUpdateVis, false, false},
      {_feso.Get(), eNetCurrencyType::FESO, &UIEntry_UpdateCurrency::OnUpdateFeso, false, false},
      {_silver.Get(), eNetCurrencyType::SILVER, &UIEntry_UpdateCurrency::OnUpdateSilver, false, false},
      {_mileage.Get(), eNetCurrencyType::MILEAGE, &UIEntry_UpdateCurrency::OnUpdateMileage, true, false},
      {_pvpPoint.Get(), eNetCurrencyType::ARENA_POINT, &UIEntry_UpdateCurrency::OnUpdatePvpPoint, true, true},
      {_guildPoint.Get(), eNetCurrencyType::GUILD_POINT, &UIEntry_UpdateCurrency::OnUpdateGuildPoint, true, false},
  };
  engine::Ref<UIEntry_UpdateCurrency> self(this);
  // A skipped row gets neither a first text nor a listener, so the conditions are judged once, at
  // the time of this call.
  for (const Row& row : rows) {
    if (!row.label) continue;
    if (row.needsActive && !row.label->gameObject()->activeInHierarchy()) continue;
    if (row.needsEntry && !data->HasCurrencyListenerEntry(row.type)) continue;
    row.label->SetText(ToStringMoney(data->GetCurrencyCount(row.type)));
    const Handler handler = row.handler;
    const int32_t token = data->AddCurrencyListener(row.type, [self, handler](int64_t v) {
      if (self) (self.Get()->*handler)(v);
    });
    // A zero token means nothing was registered, so there is nothing to remove later.
    if (token != 0) _registrations.push_back({row.type, token});
  }
}

void UIEntry_UpdateCurrency::OnDestroy() {
  if (DataManager* data = DataManager::inst()) {
    // Removal needs the same pair of currency and token that registration gave.
    for (const Registration& r : _registrations) data->RemoveCurrencyListener(r.type, r.token);
  }
  _registrations.clear();
  engine::Behaviour::OnDestroy();
}

void UIEntry_UpdateCurrency::SetActivePointCurrency(bool active) {
  for (Arvelin::UITextTMP* label : {_mileage.Get(), _pvpPoint.Get(), _guildPoint.Get()}) ui::Show(label, active);
}

namespace {
// Repeats the visibility condition on each change, because a label that was visible at
// registration may be hidden by now.
void WriteMoney(Arvelin::UITextTMP* label, int64_t value, bool needsActive) {
  if (!label) return;
  if (needsActive && !label->gameObject()->activeInHierarchy()) return;
  label->SetText(ToStringMoney(value));
}
}  // namespace

void UIEntry_UpdateCurrency::OnUpdateVis(int64_t value) { WriteMoney(_vis.Get(), value, false); }
void UIEntry_UpdateCurrency::OnUpdateFeso(int64_t value) { WriteMoney(_feso.Get(), value, false); }
void UIEntry_UpdateCurrency::OnUpdateSilver(int64_t value) { WriteMoney(_silver.Get(), value, false); }
// The last argument has to agree with needsActive in the rows of UpdateCurrencyUI.
void UIEntry_UpdateCurrency::OnUpdateMileage(int64_t value) { WriteMoney(_mileage.Get(), value, true); }
void UIEntry_UpdateCurrency::OnUpdatePvpPoint(int64_t value) { WriteMoney(_pvpPoint.Get(), value, true); }
void UIEntry_UpdateCurrency::OnUpdateGuildPoint(int64_t value) { WriteMoney(_guildPoint.Get(), value, true); }

// ---- UIMaterialCount.

void UIMaterialCount::Init() {
  if (_text) _text->SetText("0");
}

void UIMaterialCount::Set(int64_t index, int64_t value_, int64_t max_) {
  value = value_;
  max = max_;
  FindOnSelfOrChild(this, _text);
  FindOnSelfOrChild(this, _icon);
  // Index 0 changes only the numbers and keeps the present item and icon; so does the same index.
  // This test is what prevents repeated loads, as UpdateIcon here keeps no flag of its own.
  if (index != itemIndex && index != 0) {
    itemIndex = index;
    UpdateIcon();
  }
  if (_text) _text->SetText(max < 1 ? ToStringMoney(value) : UICurrency::OwnedOverNeeded(value, max));
}

void UIMaterialCount::UpdateIcon() {
  if (!_icon || itemIndex == 0) return;
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  engine::Ref<UIMaterialCount> self(this);
  _iconLoad = UIManagerSprites::LoadItemIcon(itemIndex, [self](engine::Sprite* sprite) {
    if (!self) return;
    self->_iconLoad.reset();
    if (self->_icon) self->_icon->SetSprite(sprite);
  });
}

void UIMaterialCount::OnDestroy() {
  if (_iconLoad) UIManagerSprites::StopLoadAtlasSprite(_iconLoad);
  _iconLoad.reset();
  engine::Behaviour::OnDestroy();
}

// ---- UICurrencyList.

void UICurrencyList::Set(const CurrencyCosts* costs, bool isFreeText) {
  // Null leaves the widgets as they are, unlike in the container, which shows an empty first row.
  if (!costs) return;
  size_t i = 0;
  for (const auto& [index, amount] : *costs) {
    if (i >= currencyList.size()) break;
    // The position moves on even for a missing widget or a zero amount, so costs and widgets stay
    // paired. Costs of 100, 0 and 50 show the first and third widgets and hide the second.
    UICurrency* widget = currencyList[i++].Get();
    if (!widget) continue;
    if (amount == 0) {
      ui::Show(widget, false);
      continue;
    }
    // Shown before it is filled, since UpdateIcon puts off the load for an inactive widget.
    ui::Show(widget, true);
    widget->Set(static_cast<int64_t>(index), static_cast<int64_t>(amount), isFreeText);
  }
}

void UICurrencyList::Set(int64_t index, int64_t amount) {
  for (size_t i = 0; i < currencyList.size(); ++i) {
    UICurrency* widget = currencyList[i].Get();
    if (!widget) continue;
    ui::Show(widget, i == 0);
    // A plain 0 would fit the int64_t and the bool overload equally well and be ambiguous. The
    // typed zero selects the one with a maximum and asks for the amount alone.
    if (i == 0) widget->Set(index, amount, int64_t{0});
  }
}

void UICurrencyList::Init() {
  for (auto& w : currencyList)
    if (w) w->Init();
}

std::vector<UICurrency*> UICurrencyList::GetActiveCurrencylst() const {
  std::vector<UICurrency*> out;
  for (const auto& w : currencyList)
    if (w && w->isActiveAndEnabled()) out.push_back(w.Get());
  return out;
}

// ---- UICurrencyListContainer.

void UICurrencyListContainer::Set(const CurrencyCosts* costs, bool isFreeText) {
  // Without costs the first row stays visible and its widgets read 0.
  if (!costs || costs->Count() == 0) {
    for (size_t i = 0; i < currencyLists.size(); ++i) {
      UICurrencyList* row = currencyLists[i].Get();
      if (!row) continue;
      ui::Show(row, i == 0);
      if (i == 0) row->Init();
    }
    return;
  }
  const size_t count = static_cast<size_t>(costs->Count());
  for (size_t i = 0; i < currencyLists.size(); ++i) {
    UICurrencyList* row = currencyLists[i].Get();
    if (!row) continue;
    // The row at position i is meant for exactly i + 1 costs, so three costs show the third row.
    // Zero amounts are counted too, and the row then hides their widgets. If no row has the right
    // size, all are hidden.
    const bool match = count == i + 1;
    ui::Show(row, match);
    if (match) row->Set(costs, isFreeText);
  }
}

// Returns the widgets of the first row that has active ones. No value means that there are no rows
// at all; an empty list means that there are rows but none has an active widget.
std::optional<std::vector<UICurrency*>> UICurrencyListContainer::ActvieCurrencylst() const {
  if (currencyLists.empty()) return std::nullopt;
  std::vector<UICurrency*> last;
  for (const auto& row : currencyLists) {
    last = row ? row->GetActiveCurrencylst() : std::vector<UICurrency*>{};
    if (!last.empty()) return last;
  }
  return last;
}

}  // namespace VORN
