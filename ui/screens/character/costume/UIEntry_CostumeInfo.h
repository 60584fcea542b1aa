#pragma once
// The costume side of the dress room: a card for each costume the shown hero
// may wear in the open category, and one button that buys the previewed
// costume, puts it on, or shows that the hero wears it. A tapped card only
// previews; the button commits, and the family's data changes on the
// server's answer.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "messages/common/CostumeRecords_generated.h"
#include "messages/common/ItemEnums_generated.h"
#include "rx/Disposable.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UILoopScrollRect.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIPanel_DressRoom;

enum class CostumeState : int32_t { NONE = 0, HAVE = 1, WEARING = 2 };

struct sCostumeCardInfo {
  int64_t CHARACTER_INDEX = 0;
  int64_t COSTUME_INDEX = 0;
  eNetCostumeType COSTUME_TYPE = eNetCostumeType::NONE;
  // None for the hero's default costume and for one no product sells.
  std::shared_ptr<tbl::cShopBasicTable_Record> SHOPBASIC_RECORD;
  bool SELECT = false;
};

// The list's rules apart from the widgets.
namespace Costume {

using ProductRow = std::shared_ptr<tbl::cShopBasicTable_Record>;

// The default costume first, then the hero's listed costumes of the category
// in table order; the one equal to `current` is selected. Empty for a
// category other than clothes and weapon.
std::vector<sCostumeCardInfo> BuildCards(int64_t characterIndex, eNetCostumeType category, int64_t current);

struct ActionState {
  std::string labelKey;
  bool interactable = false;
};
ActionState ActionButton(bool owned, bool wearing, bool purchasable);

// How a purchase at price `P` is offered, with `H` of the price item held,
// `K` replacement tickets held and `N` needed.
enum class ePayment : int32_t {
  NONE = 0,          // nothing to buy, or free
  SHORT_OF_ITEM,     // an item price not met
  PAY_PRICE,         // the cost popup with the listed price
  PAY_TICKETS,       // the cost popup in tickets
  CHOOSE,            // the two-price popup
  MOVE_SHOP,         // neither is enough
};
ePayment PaymentChoice(const ProductRow& R, int64_t P, int64_t H, int64_t K, int64_t N);
// The tickets a price needs, the quotient truncated (0 when a ticket is worth 0).
int64_t TicketNeed(int64_t price, int32_t ticketValue);
// Whether a price item index names a currency rather than an item.
bool IsCurrencyIndex(int64_t index);
// The name banner's height for a name of `lines` lines.
float BannerHeight(int32_t lines);
// The dress room's one-button notice with a text by key; it closes itself.
void OpenNotice(std::string_view key);

}  // namespace Costume

class UISlot_CostumeCard : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CostumeCard, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CostumeCard>& f);

  // [0] a sCostumeCardInfo.
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  void HideBlind();
  void OnClickCard();
  void SetStringLanguage() {}

  int64_t CostumeIndex() const { return _costumeIndex; }
  int64_t CharacterIndex() const { return _characterIndex; }
  Arvelin::UIToggle* TglCostumeSelect() const { return _costumeSelectBtn.Get(); }
  Arvelin::UIButton* BtnCostumeInfo() const { return _costumeInfoBtn.Get(); }
  bool IsOwnedLook() const;

  engine::Ref<Arvelin::UIToggle> _costumeSelectBtn;
  engine::Ref<Arvelin::UIButton> _costumeInfoBtn;
  engine::Ref<Arvelin::UIImage> _costumeImg;
  engine::Ref<Arvelin::UIImage> _blindImg;
  engine::Ref<Arvelin::UIImage> _costumeJob;
  engine::Ref<Arvelin::UIImage> _imgPriceType;
  engine::Ref<Arvelin::UIImage> _imgAreaCost;
  engine::Ref<Arvelin::UIImage> _imgAreaCostumeName;
  engine::Ref<Arvelin::UITextTMP> _txtCostumeName;
  engine::Ref<Arvelin::UITextTMP> _txtHasDress;
  engine::Ref<Arvelin::UITextTMP> _soldItem;
  engine::Ref<Arvelin::UITextTMP> _txtPriceValue;
  engine::Ref<engine::GameObject> _objHasDress;
  engine::Ref<engine::GameObject> _newIcon;
  std::string VIS_ASSETKEY = "UI_ICON_CURRENCY_VIS_1";
  std::string FESO_ASSETKEY = "UI_ICON_CURRENCY_CASH_2";

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  UIPanel_DressRoom* Panel();
  engine::Routine NameBanner();
  void StopNameBanner();
  void ShowOwned();

  int64_t _costumeIndex = 0;
  int64_t _characterIndex = 0;
  engine::Ref<UIPanel_DressRoom> _panelDressRoom;
  engine::RoutineHandle _corName;
  bool _tglStartClickBlock = true;
  std::string _costumeName;
  // A later setup's loads win over an earlier one's.
  uint64_t _generation = 0;
  std::vector<rx::Disposable> _subscriptions;
};

class UIEntry_CostumeInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CostumeInfo, Arvelin::UIEntry)

 public:
  static constexpr const char* _stringTableKey = "UI_DRESSROOM_COSTUME_";
  static void DeclareFields(engine::WidgetFields<UIEntry_CostumeInfo>& f);

  // [0] hero index, [1] category, [2] the costume the hero shows in it.
  void Setup(const engine::AnyArgs& args_) override;
  void SetupCostumeList(int64_t selectCharIdx, eNetCostumeType costumeType);
  void SetupUITextInfo(int64_t costumeIndex);
  // Puts an owned costume on the panel's hero.
  void ApplyCostume(int64_t costumeIndex, eNetCostumeType costumeType);
  // The same for a hero named apart from the panel's current one (a purchase
  // answered after the player moved on).
  void ApplyCostume(int64_t characterIndex, uint64_t charUid, int64_t costumeIndex, eNetCostumeType costumeType);
  void SuccessBuyCostume(int64_t buyCostumeIndex) { SetupUITextInfo(buyCostumeIndex); }
  bool CheckCurrency(const Costume::ProductRow& record, int64_t price);
  bool CheckSatisfyBuyCostume(const Costume::ProductRow& record);
  bool CheckSatisfyCondition(eNetShopBuyConditionType type, int64_t value);
  void OnClickCostumeState();

  UILoopScrollRect* ScrollRect() const { return _scrollRect.Get(); }
  Arvelin::UIButton* CostumeStateBtn() const { return _costumeStateBtn.Get(); }
  Arvelin::UITextTMP* CostumeBtnLabel() const { return _costumeBtn.Get(); }
  eNetCostumeType CostumeType() const { return _costumeType; }

  engine::Ref<engine::Transform> _cardParent;
  engine::Ref<Arvelin::UIButton> _costumeStateBtn;
  engine::Ref<UILoopScrollRect> _scrollRect;

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  UIPanel_DressRoom* Panel();
  void Buy(const Costume::ProductRow& record, eNetPriceFixBuyType type);

  CostumeState _hasCostumeState = CostumeState::NONE;
  engine::Ref<Arvelin::UITextTMP> _costumeBtn;
  engine::Ref<UIPanel_DressRoom> _panel_DressRoom;
  eNetCostumeType _costumeType = eNetCostumeType::NONE;
  std::vector<rx::Disposable> _subscriptions;
};

void RegisterCostumeListTemplates();

}  // namespace VORN
