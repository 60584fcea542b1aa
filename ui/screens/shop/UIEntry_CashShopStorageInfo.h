/*
 * Carries shared locker entries from a uid-keyed map to the list rows and the claim popup, passing
 * a results callback along in the argument lists. The row and the popup each keep that callback as
 * a field, so the outcome of a claim can travel back to whoever opened them. The storage entry
 * owns the list and takes the same kind of result list in GainCashItems.
 */
#pragma once
// The locker of bought goods: its entries newest first, a claim per entry and
// a claim-all, both through the claim popup.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/ShopRecords_records.h"
#include "runtime/Dictionary.h"
#include "tables/gen/cShopBasicTable.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace engine {
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

using LockerEntry = std::shared_ptr<NetPacket::sNetCashLockerInfoT>;
using LockerMap = runtime::Dictionary<uint64_t, LockerEntry>;
using LockerResults = std::vector<std::shared_ptr<NetPacket::sNetCashLockerRecvResultT>>;
using OnLockerResults = std::function<void(LockerResults)>;

namespace shop {
// The locker's entries, latest purchase first.
std::vector<LockerEntry> LockerRows(const LockerMap& locker);
}  // namespace shop

class UISlot_CashShopStorageItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CashShopStorageItem, Arvelin::UISlot)
 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CashShopStorageItem>& f);
  // [entry] or [entry, action taking the results].
  void Setup(const engine::AnyArgs& args_) override;

  // A shared pointer, so the row keeps its entry alive even after the entry has left the locker
  // map.
  LockerEntry _lockerData;
  std::shared_ptr<tbl::cShopBasicTable_Record> _shopBasicRecord;
  // Optional second argument of Setup. Calling an empty std::function throws, so test it before
  // use.
  OnLockerResults _onGetCashItem;
  engine::Ref<engine::Image> _imgIcon;
  engine::Ref<Arvelin::UIButton> _btnIcon;
  engine::Ref<engine::Text> _txtName;
  engine::Ref<engine::Text> _txtBuyTime;
  engine::Ref<Arvelin::UIButton> _btnGet;

 protected:
  void Awake() override;
};

class UIEntry_CashShopStorageInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CashShopStorageInfo, Arvelin::UIEntry)
 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_CashShopStorageInfo>& f);
  // The default lets the shop panel call Setup() with no arguments each time the locker tab is
  // chosen.
  void Setup(const engine::AnyArgs& args_ = std::nullopt) override;
  void GainCashItems(const LockerResults& datas);

  engine::Ref<engine::Text> _contentsNotice;
  engine::Ref<Arvelin::UIButton> _btnContractInfo;
  engine::Ref<Arvelin::UIButton> _btnAllGetStorageItem;
  engine::Ref<UILoopVerticalScrollRect> _buyListItems;

 protected:
  void Awake() override;
};

class UIPopup_CashShopGetItemsInfo : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CashShopGetItemsInfo, Arvelin::UIPopup)
 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_CashShopGetItemsInfo>& f);
  // [map of LockerUid to entry, action taking the results].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;

  // Keyed by LockerUid. Copying the map copies the shared pointers and not the entries, so a
  // change made to an entry shows through each copy.
  LockerMap _lockerDatas;
  OnLockerResults _onGainCashItem;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UILoopVerticalScrollRect> _items;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UIButton> _btnConfirm;
  engine::Ref<Arvelin::UIButton> _btnContractInfo;

 protected:
  void Awake() override;
};

void RegisterCashLockerTemplates();

}  // namespace VORN
