/*
 * Declares the two popups at the end of a scouting purchase and the cell of the friend list. The
 * payment popup is driven by a single record that holds texts, currencies and callbacks for both
 * sides. The friend popup gets its callbacks as open arguments and keeps them, the offer row and
 * the chosen hero as members, since the server's reply is handled after the window has closed.
 * Cells do not store the choice: they report taps through SelectAct, and the popup decides which
 * mark is lit.
 */
#pragma once
// The last step of a scouting purchase: the heroes related to the target and
// the leader, one owned hero picked to go along, and the purchase itself;
// and the two-way payment choice that leads to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

namespace tbl {
struct cShopBasicTable_Record;
}
namespace NetPacket::C2S {
struct sNetRecv_ShopBuyT;
}
class cItemData;
// Declared with its underlying type, which gives the enum a known size and lets it be a member
// below without the full header. The type must match the one in the definition.
enum class eNetPriceFixBuyType : int8_t;

class UIPopup_SemiGachaBuyConfirm : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_SemiGachaBuyConfirm, Arvelin::UIPopup)

 public:
  // The left and right halves mirror each other. An index of 0, an empty text and an empty
  // callback all mean unset; a side without a callback just closes the popup.
  struct sBuyConfirmPopupData {
    std::string _titleStrKey;
    std::string _contentStrKey;
    int64_t _leftCurrencyTableIndex = 0;
    std::string _leftName;
    std::string _leftPrice;
    std::function<void()> _leftCallback;
    int64_t _rightCurrencyTableIndex = 0;
    std::string _rightName;
    std::string _rightPrice;
    std::function<void()> _rightCallback;

    bool IsDefault() const;
  };

  static void DeclareFields(engine::WidgetFields<UIPopup_SemiGachaBuyConfirm>& f);
  // [0] the sBuyConfirmPopupData.
  void Open(engine::AnyArgs args_) override;
  // Returns the left button, so whoever fills the record has to keep persuasion on the left side.
  Arvelin::UIButton* BtnPersuasion() const { return _btnLeftButton.Get(); }

  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<engine::Text> _txtContent;
  engine::Ref<Arvelin::UIButton> _btnLeftButton;
  engine::Ref<engine::Image> _imgLeftCurrency;
  engine::Ref<engine::Text> _txtLeftName;
  engine::Ref<engine::Text> _txtLeftPrice;
  engine::Ref<Arvelin::UIButton> _btnRightButton;
  engine::Ref<engine::Image> _imgRightCurrency;
  engine::Ref<engine::Text> _txtRightName;
  engine::Ref<engine::Text> _txtRightPrice;
  engine::Ref<Arvelin::UIButton> _btnClose;

 protected:
  engine::Routine Start() override;

 private:
  sBuyConfirmPopupData _buyConfirmData;
};

class UIPopup_SemiGachaFriend : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_SemiGachaFriend, Arvelin::UIPopup)

 public:
  struct sGachaFriend {
    int64_t _charIndex = 0;
    // True for a hero taken from the persuasion table, false for the leader. Only a true value
    // makes the cell look up relation bonuses.
    bool _isFriend = false;
  };

  static void DeclareFields(engine::WidgetFields<UIPopup_SemiGachaFriend>& f);
  // [0] eNetPriceFixBuyType, [1] the offer row, [2] the target hero, [3] the
  // step count (int32), [4] the hall's start (bool, long), [5] the hall's
  // choice (long), [6] the hero screen's button switch (bool), optional.
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  Arvelin::UISlot* GetActiveViewFriendSlot() const;
  void SelectCharIndex(int64_t charIndex, engine::Image* selectMark);
  void SendPkt_ShopBuy();
  Arvelin::UIButton* BtnConfirm() const { return _btnConfirm.Get(); }
  // 0 when no hero is chosen.
  int64_t SelectedCharIndex() const { return _selectCharIndex; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnConfirm;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<UILoopVerticalScrollRect> _scroll;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  void OnShopBuy(const std::shared_ptr<NetPacket::C2S::sNetRecv_ShopBuyT>& reply);

  // Called when an attempt was carried out: true for success, false for a failed roll, with the
  // chosen hero or 0. Other results do not reach it.
  std::function<void(bool, int64_t)> _persuadeAct;
  std::function<void(int64_t)> _selectPersuadePawn;
  // Gets false when a purchase is confirmed, and true when the popup closes or the purchase is
  // refused.
  std::function<void(bool)> _act;
  int64_t _selectCharIndex = 0;
  // Holds the enum's zero value until Open sets it.
  eNetPriceFixBuyType _buyType{};
  std::shared_ptr<tbl::cShopBasicTable_Record> _shopBasicTableRecord;
  // The mark lit at present, or null when there is none. It changes together with
  // _selectCharIndex; otherwise the screen and the request would disagree.
  engine::Ref<engine::Image> _imgPrevSelect;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class UISlot_SemiGachaFriend : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_SemiGachaFriend, Arvelin::UISlot)

 public:
  using SelectAct = std::function<void(int64_t, engine::Image*)>;

  static void DeclareFields(engine::WidgetFields<UISlot_SemiGachaFriend>& f);
  // [0] the sGachaFriend, [1] the offer row, [2] the purchase kind, [3] the
  // step count, [4] the select action.
  void Setup(const engine::AnyArgs& args_) override;
  Arvelin::UIButton* BtnSelect() const { return _btnSelect.Get(); }
  bool IsDisabled() const;
  int64_t CharIndex() const { return _charIndex; }
  // Setup clears and refills this list, so a reference to it shows the new hero's items after the
  // next call.
  const std::vector<std::shared_ptr<cItemData>>& ItemList() const { return _itemList; }

  engine::Ref<Arvelin::UIButton> _btnSelect;
  engine::Ref<Arvelin::UIButton> _btnEquip;
  engine::Ref<engine::Image> _imgCharacter;
  engine::Ref<engine::Image> _imgSelect;
  engine::Ref<engine::RectTransform> _objDisable;
  engine::Ref<engine::Text> _txtCharacter;
  engine::Ref<engine::Text> _txtOption;

 protected:
  engine::Routine Start() override;

 private:
  int64_t _charIndex = 0;
  bool _isSelect = false;
  // Copied from the popup's list arguments. The function guards the popup with a Ref, so a tap
  // after the popup is gone does nothing.
  SelectAct _selectAct;
  std::vector<std::shared_ptr<cItemData>> _itemList;
};

void RegisterScoutingPurchaseTemplates();

}  // namespace VORN
