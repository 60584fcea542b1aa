#pragma once
// The upgrade popup: equipment at the highest refine step, with the
// ingredients and the price of its upgrade record, becomes the record's
// result item. The info view shows what goes in and comes out; the reward
// view shows the new item's values after a successful reply.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Templates.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "ui/framework/UISlot_ItemIcon.h"

namespace VORN {

class cItemData;
class cInventoryData;
namespace tbl {
struct cUpgradeTable_Record;
}

// The value rows of both views: label, current and after (children 0, 1
// and 2 of each row), and from row 2 on a "new" mark.
struct UpgradeRows {
  std::vector<engine::Ref<engine::GameObject>> rows;
  std::vector<engine::Ref<Arvelin::UITextTMP>> _txtOptions, _txtCurVals, _txtAfterVals;
  std::vector<engine::Ref<Arvelin::UIImage>> _imgNewIcons;
  // Step, main ability and sub-ability rows of `before` against `after`.
  void Fill(const std::string& stepLabel, const cItemData& before, const cItemData& after, const std::string& afterStep);
};

class UIEntry_UpgradeInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_UpgradeInfo, Arvelin::UIEntry)

 public:
  // One ingredient as the view shows it.
  struct Ingredient {
    int64_t displayIndex = 0;                // the item index whose icon shows
    std::shared_ptr<cItemData> shown;        // the chosen item, or a display item
    std::string countText;
    bool present = false;
    uint64_t equipUid = 0;                   // an equipment ingredient's chosen item
  };
  struct Ingredients {
    std::vector<Ingredient> list;
    bool haveIngredient = true;
    std::vector<uint64_t> equipList;  // the upgraded item first
  };
  // The ingredients of a record for the item `itemUid` from the bag.
  // The coin of a price: FESO or VIS, none for another currency.
  static const char* CoinSprite(eNetCurrencyType type);
  static Ingredients FillIngredients(const tbl::cUpgradeTable_Record& record, const cInventoryData& bag,
                                     uint64_t itemUid, int32_t reinMax);

  void Setup(const engine::AnyArgs& args_) override;
  void SetupItem(const std::shared_ptr<cItemData>& item);
  void OnClick_Upgrade();
  const std::vector<uint64_t>& EquipUidIngredients() const { return _equipUidIngredients; }
  bool HaveIngredient() const { return _haveIngredient; }

  UpgradeRows _rows;
  engine::Ref<engine::GameObject> _itemListTF;
  std::vector<engine::Ref<UISlot_ItemIcon>> _ingredients;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnUpgrade;
  engine::Ref<UISlot_ItemIcon> _curItemSlot;
  engine::Ref<UISlot_ItemIcon> _afterItemSlot;
  engine::Ref<Arvelin::UIImage> _imgCurrency;
  engine::Ref<Arvelin::UITextTMP> _txtCost;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<tbl::cUpgradeTable_Record> _record;
  bool _haveIngredient = false;
  std::vector<uint64_t> _equipUidIngredients;
};

class UIEntry_UpgradeReward : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_UpgradeReward, Arvelin::UIEntry)

 public:
  // [item before, item after].
  void Setup(const engine::AnyArgs& args_) override;
  void Setup(const std::shared_ptr<cItemData>& before, const std::shared_ptr<cItemData>& after);

  UpgradeRows _rows;
  engine::Ref<UISlot_ItemIcon> _rewardItem;
  engine::Ref<Arvelin::UIButton> _btnClose;

 protected:
  void Awake() override;
};

class UIPopup_Upgrade : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_Upgrade, Arvelin::UIPopup)

 public:
  static void DeclareParts(engine::TemplateParts<UIPopup_Upgrade>& p);
  // [item].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void SendPkt_ItemUpgrade(int64_t upgradeIdx, const std::shared_ptr<cItemData>& item, std::vector<uint64_t> uids);

  engine::Ref<UIEntry_UpgradeInfo> _upgradeInfo;
  engine::Ref<UIEntry_UpgradeReward> _upgradeReward;
};

void RegisterUpgradeTemplates();

}  // namespace VORN
