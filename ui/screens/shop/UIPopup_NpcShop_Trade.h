/*
 * Declares the contract between an opener and the popup: the opener fills one SetupArgs and passes
 * it, shared, to Open, and the popup keeps it beside the chosen count and the totals until the
 * next Open or its destruction. Type decides which fields are read, so the others can stay at
 * their defaults. The item header is a separate component that the popup fills with an item index
 * or a shop record.
 */
#pragma once
// The count popup of item operations: buying from a shop, selling to the NPC
// shop, decomposing, destroying and using a stack, buying battle-pass steps
// ahead and repairing a guild trade ship with kits. Its opener fills the
// set-up with the operation and its operands.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/UIButton.h"
#include "framework/UIWindow.h"
#include "framework/UIWidgets.h"
#include "tables/gen/cShopBasicTable.h"
#include "ui/framework/UICountSlider.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIOtherSlots.h"
#include "ui/framework/UITextTMPEx.h"

namespace VORN {

// Forward declarations are enough here, because this header only holds shared pointers to these
// types.
class cItemData;
class cGuildData_cGuildTradeShip;

class UINpcShopTradeItemInfo : public engine::Behaviour {
  VORN_ENGINE_TYPE(UINpcShopTradeItemInfo, engine::Behaviour)
 public:
  static void DeclareFields(engine::WidgetFields<UINpcShopTradeItemInfo>& f);
  void Setup(int64_t itemIndex, bool tooltip);
  void Setup(const std::shared_ptr<tbl::cShopBasicTable_Record>& record, bool countShow);

  engine::Ref<UISlot_NpcShopIcon> _icon;
  engine::Ref<engine::Text> _txtName;
  engine::Ref<engine::Text> _txtClass;
  engine::Ref<engine::Text> _txtGrade;
  engine::Ref<engine::Text> _txtTotalValue;

 private:
  // False when the index has no item row; the header is then inactive and its icon must not be
  // set.
  bool SetTexts(int64_t itemIndex);
};

class UIPopup_NpcShop_Trade : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_NpcShop_Trade, Arvelin::UIPopup)
 public:
  enum class TYPE : int32_t {
    Buy = 0,
    SellTheSameKindOfItem = 1,
    SellIndividualItems = 2,
    DecompositionItems = 3,
    DestroyItems = 4,
    Use = 5,
    BattlePass = 6,
    GuildTradeRepairKit = 7,
  };
  struct SetupArgs {
    TYPE Type = TYPE::Buy;
    int64_t ShopIdx = 0;
    // Decomposing and destroying also take their item from here, using the first entry only.
    std::vector<std::shared_ptr<cItemData>> SellList;
    std::shared_ptr<tbl::cShopBasicTable_Record> BuyItem;
    // Read by Use and, as the repair kit, by GuildTradeRepairKit.
    std::shared_ptr<cItemData> UseItem;
    std::shared_ptr<cGuildData_cGuildTradeShip> ShipData;
    // The slider's upper limit for buying, decomposing and destroying, not the starting amount.
    int64_t BuyCount = 0;
    int64_t PassIdx = 0;
    // Runs on confirm without waiting for the server's answer, and before ActionCount.
    std::function<void()> Action;
    std::function<void(int32_t)> ActionCount;
    // Runs only after a successful buy reply, with the count that was sent.
    std::function<void(int32_t)> RecvCountAction;
    int64_t LimitMapIndex = 0;
  };

  static void DeclareFields(engine::WidgetFields<UIPopup_NpcShop_Trade>& f);
  // [shared SetupArgs] or [SetupArgs, action run after a successful buy].
  void Open(engine::AnyArgs args_) override;
  void Hide() override;
  static std::string GetSellMessage(eNetCurrencyType type, int64_t value);
  int64_t count() const { return _count; }
  // The reference follows the popup's current totals and changes with each slider move.
  const CurrencyCosts& totalCurrencies() const { return _totalCurrencies; }

  engine::Ref<engine::VerticalLayoutGroup> layout;
  engine::Ref<engine::Text> _title;
  engine::Ref<UINpcShopTradeItemInfo> _itemInfo;
  engine::Ref<engine::RectTransform> _textDescBG;
  engine::Ref<UITextTMPEx> _textDesc;
  engine::Ref<UICountSlider> _countBG;
  engine::Ref<Arvelin::UIButton> _btnclose;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<engine::Text> _textCancel;
  engine::Ref<Arvelin::UIButton> _btnConfirm;
  engine::Ref<engine::Text> _textConfirm;
  engine::Ref<UICurrencyListContainer> _uiTotalCurrency;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetByType();
  void Confirm();
  void Buy();
  void Sell();
  void SellCount(int64_t count);
  void RefreshTotals();
  void SetSlider(int64_t max, std::function<void(int64_t)> onChange);
  void SetDesc(const std::string& key, bool isKey);
  // The steps bought ahead from `current` and their FESO cost.
  void PassStepCount(int32_t current, int64_t count);
  void RepairCount(int64_t count);

  std::shared_ptr<SetupArgs> _args;
  std::function<void()> _recvFunc;
  CurrencyCosts _totalCurrencies;
  // The one value that the slider writes and Confirm reads; SetByType sets it again for each
  // opening with a single operand.
  int64_t _count = 1;
};

void RegisterNpcShopTradeTemplates();

}  // namespace VORN
