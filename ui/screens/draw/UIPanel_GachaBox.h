#pragma once
// The result of a box draw as face-down cards the player turns over one by
// one or all at once, each opening with an effect by the item's grade; after
// the last one the player leaves or draws again.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"
#include "ui/screens/draw/DrawRules.h"

namespace engine {
template <class T>
class WidgetFields;
template <class T>
class TemplateParts;
class Image;
class Text;
}  // namespace engine

namespace VORN {

namespace tbl {
struct cItemBasicTable_Record;
}
class UIPanel_GachaBox;

class UIGachaCard : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UIGachaCard, Arvelin::UISlot)

 public:
  static constexpr const char* kClickSound = "SE_CUTSCENE_GACHA_BACKCARD_CLICK";
  static constexpr const char* kBurnSound = "SE_CUTSCENE_GACHA_BACKCARD_BURN";
  static void DeclareFields(engine::WidgetFields<UIGachaCard>& f);

  // [item index].
  void Setup(const engine::AnyArgs& args_) override;
  void OpenCard();
  void ShowFx();
  void HideFx();
  void HideFxAll();
  bool IsOpen() const { return _isOpen; }
  int64_t ItemIndex() const { return _itemIndex; }
  void SetPanel(UIPanel_GachaBox* panel) { _panelGachaBox = panel; }

  engine::Ref<Arvelin::UIButton> _btn;
  engine::Ref<engine::Image> _normalCard;
  engine::Ref<engine::Image> _rareCard;
  engine::Ref<engine::Image> _objCardFace;
  engine::Ref<engine::Image> _imgItemBG;
  engine::Ref<engine::Image> _imgItemNew;
  engine::Ref<engine::Image> _imgItemIcon;
  engine::Ref<engine::Text> _txtItemName;
  engine::Ref<engine::Image> _psNormalOpen;
  engine::Ref<engine::Image> _psRareOpen;
  engine::Ref<engine::Image> _psEpicOpen;
  engine::Ref<engine::Image> _psLegendOpen;
  engine::Ref<engine::Image> _psCardFace;

 private:
  void Wire();
  engine::Routine Opening();
  engine::Image* EffectOf(draw::eCardOpenFx fx) const;

  engine::Ref<UIPanel_GachaBox> _panelGachaBox;
  int64_t _itemIndex = 0;
  std::shared_ptr<const tbl::cItemBasicTable_Record> _table;
  int64_t _petIndex = 0;
  bool _isOpen = false;
  bool _wired = false;
};

class UIPanel_GachaBox : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_GachaBox, Arvelin::UIPanel)

 public:
  // The grid's cards: the largest box draw. A larger one gets more copies
  // of the first card, so no drawn item goes unshown.
  static constexpr size_t kGridCards = 11;
  static void DeclareParts(engine::TemplateParts<UIPanel_GachaBox>& p);
  static void RegisterTemplate();

  // [drawn item indexes, the shop record (or none), whether the cards show].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Hide() override;
  // A card counts itself open.
  void OpenCard(UIGachaCard* card);
  void SetActiveParent(bool active);
  void AgainOpenAll();
  void ShowCardListFx();
  void OnClickAllOpen();
  void OnClickAgain();

  const std::vector<int64_t>& ResultItemIdxs() const { return _resultItemIdxs; }
  bool IsAlreadyOpenPanel() const { return _isAlreadyOpenPanel; }
  bool IsAllCardOpening() const { return _isAllCardOpening; }
  int32_t OpenCardCount() const { return _openCardCount; }
  const std::vector<engine::Ref<UIGachaCard>>& UsingCards() const { return _usingCardList; }

  engine::Ref<Arvelin::UIButton> _btnAllOpen;
  engine::Ref<Arvelin::UIButton> _btnQuitGacha;
  engine::Ref<Arvelin::UIButton> _btnReGacha;
  engine::Ref<engine::Text> _txtAllOpen;
  engine::Ref<engine::Text> _txtQuitGacha;
  engine::Ref<engine::Text> _txtReGacha;
  std::vector<engine::Ref<UIGachaCard>> _gachaCards;
  engine::Ref<UIGachaCard> _singleGachaCard;
  engine::Ref<engine::GameObject> _tfGridList11;
  engine::Ref<engine::GameObject> _tfGridList1;
  engine::Ref<engine::GameObject> _parent;

 protected:
  void OnDestroy() override;

 private:
  void Wire();
  void SetCards();
  void Completion();
  engine::Routine OpenAll();
  void StopOpenAll();

  std::vector<int64_t> _resultItemIdxs;
  std::vector<engine::Ref<UIGachaCard>> _usingCardList;
  int32_t _maxCardListCount = 0;
  int32_t _openCardCount = 0;
  bool _isAlreadyOpenPanel = false;
  bool _isAllCardOpening = false;
  bool _isReGacha = false;
  bool _openAllRan = false;
  engine::RoutineHandle _corOpenAll;
  draw::ShopRecordPtr _gachaItem;
};

}  // namespace VORN
