#pragma once
// The icon-and-amount widget of prices, costs and balances, its live twins
// that follow the client state's balances, the material-count twin, and the
// rows that show several costs at once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Templates.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "messages/common/Enums_generated.h"
#include "runtime/Dictionary.h"
#include "ui/framework/UIManagerSprites.h"

namespace VORN {

class UITextTMPEx;

// Costs by item index (a currency kind's value or any item), in the order added.
using CurrencyCosts = runtime::Dictionary<int64_t, int64_t>;

// The currency tooltip's hold rule shared by every currency widget and item
// icon: a press held more than half a second of real time.
struct CurrencyHold {
  static constexpr float kHoldSeconds = 0.5f;
  float _iconPushSec = 0.0f;
  void Begin();
  // Clears the press and closes an open currency tooltip.
  void End();
  bool IsHeldLongEnough() const;
};

class UICurrency : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
  VORN_ENGINE_TYPE(UICurrency, engine::Behaviour)

 public:
  // Its amount and icon, built wherever a currency widget (or a
  // subclass's) is placed.
  template <class T>
  static void DeclareFields(engine::WidgetFields<T>& f) {
    f.Field("_text", &UICurrency::_text);
    f.Field("_icon", &UICurrency::_icon);
    f.Field("_icon", &UICurrency::_IconRTF);
  }
  virtual void OnPressStart();
  virtual void OnPressEnd();
  // A button laid over the widget takes the finger alone: its presses are
  // read as the widget's own too, so a hold there still shows the tooltip.
  void HearPressesOf(engine::GameObject* cover);
  // The label and icon catch presses for the widget: a hold shows the tooltip.
  void OnPointerDown(engine::PointerEventData&) override { OnPressStart(); }
  void OnPointerUp(engine::PointerEventData&) override { OnPressEnd(); }
  virtual void InitUI();
  virtual void Set(int64_t itemIndex, int64_t value, int64_t max);
  virtual void Set(int64_t itemIndex, int64_t value, int64_t max, std::string_view key);
  virtual void Set(eNetCurrencyType type, int64_t value, std::string_view key);
  // A literal key would otherwise pick the free-text form (pointer to bool).
  void Set(eNetCurrencyType type, int64_t value, const char* key) { Set(type, value, std::string_view(key)); }
  virtual void Set(int64_t itemIndex, int64_t value, bool isFreeText);
  virtual void Set(eNetCurrencyType type, int64_t value, bool isFreeText);

  void SetIcon(eNetCurrencyType type);
  void SetIcon(int64_t itemIndex);
  // Shows total × the unit price held in the value.
  void UpdateCurrency(int64_t total);
  void Init();
  std::string GetText() const;
  void SetText(std::string text);
  void ShowIcon();
  void HideIcon();

  // Owned over needed: red when short, green when enough.
  static std::string OwnedOverNeeded(int64_t value, int64_t max);

  engine::Ref<Arvelin::UITextTMP> _text;
  engine::Ref<Arvelin::UIImage> _icon;
  bool _isNotUseCurrencyTooltip = false;
  eNetCurrencyType Type = eNetCurrencyType::NONE;
  int64_t itemIndex = 0;
  int64_t _value = 0;
  engine::Ref<engine::RectTransform> _IconRTF;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;
  void UpdateIcon();
  void SetUseCurrencyTooltip();
  void TakeItemIndex(int64_t index);
  void TakeType(eNetCurrencyType type);
  void ShowAmount(int64_t value, bool isFreeText);
  bool IsLive() const;

  bool _isUpdateIcon = false;
  bool _isHoldCheck = false;
  CurrencyHold _hold;
  UIManagerSprites::Request _iconLoad;
};

// A currency widget bound to one kind of the client state's balances.
class UIUpdateCurrency : public UICurrency {
  VORN_ENGINE_TYPE(UIUpdateCurrency, UICurrency)

 public:
  void AddUpdate();
  void DeleteUpdate();
  void UpdateCurrencyValue(int64_t value);
  // A charged or free part becomes its total while isTotalCount is set.
  eNetCurrencyType ResetCurrencyType() const;
  void SetJPCashBTN();
  bool IsSetUpdateFunc() const { return _isSetUpdateFunc; }

  bool isTotalCount = true;
  engine::Ref<UITextTMPEx> _title;
  engine::Ref<Arvelin::UIButton> _btnGotoShop;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  bool _isSetUpdateFunc = false;
  eNetCurrencyType _registeredType = eNetCurrencyType::NONE;
  int32_t _token = 0;
  engine::Ref<Arvelin::UIButton> _jpCashButton;
};

// The popup that breaks the FESO balance into its parts.
class UIPopup_CashShop_RodoZO : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CashShop_RodoZO, Arvelin::UIPopup)

 public:
  void Open(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UIButton> closeBTN;
  engine::Ref<UITextTMPEx> currencyTotalAmount;
  engine::Ref<UITextTMPEx> currency_01_Amount;
  engine::Ref<UITextTMPEx> currency_02_Amount;

 protected:
  void Awake() override;
};

// The top bar's six balances.
class UIEntry_UpdateCurrency : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIEntry_UpdateCurrency, engine::Behaviour)

 public:
  void UpdateCurrencyUI();
  void SetActivePointCurrency(bool active);
  void OnUpdateVis(int64_t value);
  void OnUpdateFeso(int64_t value);
  void OnUpdateSilver(int64_t value);
  void OnUpdateMileage(int64_t value);
  void OnUpdatePvpPoint(int64_t value);
  void OnUpdateGuildPoint(int64_t value);

  engine::Ref<Arvelin::UITextTMP> _mileage;
  engine::Ref<Arvelin::UITextTMP> _pvpPoint;
  engine::Ref<Arvelin::UITextTMP> _guildPoint;
  engine::Ref<Arvelin::UITextTMP> _silver;
  engine::Ref<Arvelin::UITextTMP> _vis;
  engine::Ref<Arvelin::UITextTMP> _feso;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  struct Registration {
    eNetCurrencyType type;
    int32_t token;
  };
  std::vector<Registration> _registrations;
};

// Ingredient-count twin of the currency widget.
class UIMaterialCount : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIMaterialCount, engine::Behaviour)

 public:
  static void DeclareFields(engine::WidgetFields<UIMaterialCount>& f) {
    f.Field("_text", &UIMaterialCount::_text);
    f.Field("_icon", &UIMaterialCount::_icon);
  }
  void Init();
  void Set(int64_t itemIndex, int64_t value, int64_t max);
  void UpdateIcon();

  engine::Ref<Arvelin::UITextTMP> _text;
  engine::Ref<Arvelin::UIImage> _icon;
  int64_t itemIndex = 0;
  int64_t value = 0;
  int64_t max = 0;

 protected:
  void OnDestroy() override;

 private:
  UIManagerSprites::Request _iconLoad;
};

// One ingredient row: either index satisfies it.
struct MaterialData {
  MaterialData(int64_t index1, int64_t index2, int64_t count_) : index_1(index1), index_2(index2), count(count_) {}
  MaterialData(int64_t index1, int64_t index2, int32_t refine, int64_t count_)
      : index_1(index1), index_2(index2), refineVal(refine), count(count_) {}
  int64_t index_1 = 0;
  int64_t index_2 = 0;
  int32_t refineVal = 0;
  int64_t count = 0;
};

class UICurrencyList : public engine::Behaviour {
  VORN_ENGINE_TYPE(UICurrencyList, engine::Behaviour)

 public:
  void Set(const CurrencyCosts* costs, bool isFreeText);
  void Set(int64_t itemIndex, int64_t amount);
  void Init();
  std::vector<UICurrency*> ActvieCurrencylst() const { return GetActiveCurrencylst(); }
  std::vector<UICurrency*> GetActiveCurrencylst() const;

  std::vector<engine::Ref<UICurrency>> currencyList;
};

class UICurrencyListContainer : public engine::Behaviour {
  VORN_ENGINE_TYPE(UICurrencyListContainer, engine::Behaviour)

 public:
  void Set(const CurrencyCosts* costs, bool isFreeText);
  // None for a container without rows.
  std::optional<std::vector<UICurrency*>> ActvieCurrencylst() const;

  std::vector<engine::Ref<UICurrencyList>> currencyLists;
};

}  // namespace VORN
