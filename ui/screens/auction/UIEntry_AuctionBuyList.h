#pragma once
// The market's buy tab: two rows of category tabs built from the category
// table, and the list of the chosen category's items with the price and
// listing count the auction server reports, paged, cached for a few seconds,
// searched and filtered by refine range and grade. The filter popup and the
// category tab toggle live here too.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "runtime/DateTime.h"
#include "runtime/Dictionary.h"
#include "rx/Disposable.h"
#include "state/cPetData.h"
#include "state/models/cAuctionData.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/screens/auction/AuctionCells.h"

namespace engine {
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class ZiredToggle;
class UIDoubleSlider;
class UIButtonColor;

namespace NetPacket {
struct sNetAuctionRepresentT;
struct sNetAuctionSimpleT;
namespace C2AU {
struct sNetRecv_AuctionListT;
struct sNetRecv_AuctionRecommandT;
struct sNetRecv_AuctionRepresentListT;
struct sNetRecv_AuctionRepresentListByItemIdxT;
}  // namespace C2AU
}  // namespace NetPacket

// One category tab. A main tab reports every change of its toggle with its
// key; a sub tab reports only being switched on, with its order within the
// main key.
class UIEntry_AuctionTapToggle : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_AuctionTapToggle, Arvelin::UIEntry)
 public:
  using MainChanged = std::function<void(int64_t key, bool on)>;
  using SubChosen = std::function<void(int64_t key, int32_t order)>;
  static void DeclareFields(engine::WidgetFields<UIEntry_AuctionTapToggle>& f);
  // [key] or [key, MainChanged]: a main tab; [key, category record, SubChosen]: a sub tab.
  void Init(engine::AnyArgs args_) override;
  void Setup(const engine::AnyArgs& args_) override;
  bool ToggleSetNotify() const { return IsOn(); }
  void SetToggleSetNotify(bool on);
  bool ToggleClick() const { return IsOn(); }
  // True on a tab already on reports it again.
  void SetToggleClick(bool on);
  int64_t Key() const { return _key; }

  engine::Ref<Arvelin::UIToggle> _tglTapType;
  engine::Ref<engine::Text> _txtTapName;

 protected:
  void Awake() override;

 private:
  bool IsOn() const;
  void OnChanged(bool on);
  int64_t _key = 0;
  int32_t _order = 0;
  bool _isSub = false;
  MainChanged _onMain;
  SubChosen _onSub;
};

class UIEntry_AuctionBuyList : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_AuctionBuyList, Arvelin::UIEntry)
 public:
  static constexpr int32_t _filterRefineMaxVal = 10;
  static constexpr int32_t _listUpdateTimeInterval = 10;
  // The first main tab: recommendations and bookmarks.
  static constexpr int64_t kHomeKey = 100;

  class cTapData {
   public:
    int32_t curPage = 0;
    int32_t haveDataCnt = 0;
    int32_t registedTotalDataCnt = 0;
    int32_t filterRefineMinVal = 0;
    int32_t filterRefineMaxVal = _filterRefineMaxVal;
    eGradeFilterType filterGrade = eGradeFilterType::ALL;
    runtime::DateTime nextUpdateTime;
    runtime::Dictionary<int64_t, cAuctionData::sBuySlotTypeData> list;
    // The list's kinds in the type list's order of their item records, the
    // listing aside, with the keys that order reads: a page merged into a
    // large cache walks it instead of looking up and sorting every kind.
    struct OrderedKind {
      int64_t itemIdx = 0;
      int64_t mainAbility = 0;
      int32_t grade = 0;
      bool hasItem = false;
      bool hasEquip = false;
    };
    std::vector<OrderedKind> order;
  };

  // The listings of one item, cached as the item kinds are.
  class cDetailData {
   public:
    int32_t curPage = 0;
    int32_t haveDataCnt = 0;
    int32_t registedTotalDataCnt = 0;
    runtime::DateTime nextUpdateTime;
    runtime::Dictionary<uint64_t, cAuctionData::sBuySlotDetailData> list;
  };
  using Listing = cAuctionData::sBuySlotDetailData;
  // The listings chosen for a multi-buy; the popup gets this very map.
  using BuyItems = std::map<uint64_t, Listing>;
  using MultiBuyResult = std::function<void(bool isCancel, int64_t itemIdx)>;
  static constexpr size_t kBookmarkEdits = 4;

  static void DeclareFields(engine::WidgetFields<UIEntry_AuctionBuyList>& f);
  // [] or [searched item index].
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  void RefreshItemList(bool isOnClickBtnRefresh);
  void SelectTypeItem(int64_t itemIdx);
  // Called when the market window closes: changed bookmarks go to `save`
  // as "a,b,c", then the caches go.
  void ClearData(std::function<void(std::string)> save);
  // The server's bookmarks have come in: a close saves only changes to them.
  void KeepLoadedBookmarks();

  // The listings of an item.
  void UpdateDetailItemList(int64_t itemIdx);
  // One listing gone (bought or refused as no longer listed).
  void UpdateDetailItemList(uint64_t slotUid, int64_t itemIdx, bool isUpdateTypeList);
  void AddScrollDetailItemDatas(int64_t itemIdx);
  std::vector<Listing> AddDetailItemDatas(int64_t itemIdx,
                                          std::span<const std::shared_ptr<NetPacket::sNetAuctionSimpleT>> datas);
  // Listing order: refine then price for single items, unit price for stacks.
  bool CompareItemRecord(const Listing& a, const Listing& b) const;
  // The order a received page enters the cache in.
  static bool CompareItemRecord(const NetPacket::sNetAuctionSimpleT& a, const NetPacket::sNetAuctionSimpleT& b);
  void OnRefreshDetailFilterOption(int32_t refineMinVal, int32_t refineMaxVal, eGradeFilterType gradeType);
  void CompleteAddBuyItems();
  bool UpdateBuyItemDatas(bool isSelect, int32_t slotIdx, const Listing& data);
  bool UpdateBtnAllBuyState();
  bool IsTimeOverSlot(uint64_t slotUid);
  void NotRegistDetailItem(uint64_t slotUid);
  void UpdateBookMarkItemList();
  void ResetEditBookmarkInfo();
  void EditDataOrder(int32_t curOrder, int32_t wantOrder);
  bool IsEditBookmark() const;
  bool IsShowDetailList() const;
  const BuyItems& BuyItemDatas() const { return *_buyItemDatas; }
  const cDetailData* DetailData(int64_t itemIdx) const;
  int64_t SelectedItemIndex() const { return _selectedItemIndex; }

  void ActiveSubTap(int64_t subTapKey, bool isClick);
  void onClickSubTap(int64_t subTapKey, int32_t subTapOrder);
  void UpdateItemList(int64_t subTapKey, int32_t subTapOrder, bool isRegistedShow);
  void OnRefreshFilterOption(int32_t refineMinVal, int32_t refineMaxVal, eGradeFilterType gradeType);
  void UpdateFilterOption();
  void ShowScrollArrow(bool isTypeSlot);
  void CompleteAddTypeItems();

  // Type-list order: listed first, then grade, main ability and index, each
  // higher first.
  bool CompareItemRecord(const cAuctionData::sBuySlotTypeData& a, const cAuctionData::sBuySlotTypeData& b) const;
  static int32_t CompareDatas(const tbl::cItemBasicTable_Record& a, const tbl::cItemBasicTable_Record& b);

  const std::map<int64_t, engine::Ref<UIEntry_AuctionTapToggle>>& MainTaps() const { return _tglMainTaps; }
  const std::map<int64_t, std::vector<engine::Ref<UIEntry_AuctionTapToggle>>>& SubTaps() const { return _tglSubTaps; }
  const cTapData* TapData(int64_t categoryIndex) const;
  int64_t FindItemIdx() const { return _findItemIdx; }
  int32_t RefineMin() const { return _curRefineFilterMinVal; }
  int32_t RefineMax() const { return _curRefineFilterMaxVal; }
  eGradeFilterType GradeFilter() const { return _curGradeFilterType; }

  engine::Ref<UIEntry_AuctionTapToggle> _tglMainTapSample;
  engine::Ref<ZiredToggle> _tglGroupSubTapSample;
  engine::Ref<UILoopVerticalScrollRect> _mainItems;
  engine::Ref<UILoopVerticalScrollRect> _bookmarkItems;
  engine::Ref<UILoopVerticalScrollRect> _typeItems;
  engine::Ref<UILoopVerticalScrollRect> _detailItems;
  engine::Ref<engine::Text> _txtRecommendNotice;
  engine::Ref<engine::Text> _txtBookmarkNotice;
  engine::Ref<engine::Image> _imgTypeItemLoadAnim;
  engine::Ref<engine::Text> _txtTypeListNotice;
  engine::Ref<Arvelin::UIButton> _btnFilterOption;
  engine::Ref<engine::Text> _txtFilterOption;
  engine::Ref<Arvelin::UIToggle> _tglRegistedShowItem;
  engine::Ref<engine::Image> _objTypeScrollArrow;
  engine::Ref<Arvelin::UIButton> _btnBookmarkEdit;
  engine::Ref<engine::Text> _txtBookmarkEditBtnName;
  std::array<engine::Ref<UIButtonColor>, kBookmarkEdits> _btnBookmarkEdits;
  engine::Ref<Arvelin::UIButton> _btnSortDir;
  engine::Ref<engine::RectTransform> _rtSortDir;
  engine::Ref<engine::Image> _imgDetailItemLoadAnim;
  engine::Ref<engine::Text> _txtDetailListNotice;
  engine::Ref<Arvelin::UIButton> _btnBuyFilterOption;
  engine::Ref<engine::Text> _txtItemUnitInfo;
  engine::Ref<engine::Text> _txtBuyFilterOption;
  engine::Ref<engine::Text> _txtAllBuyName;
  engine::Ref<UIButtonColor> _btnAllBuy;
  engine::Ref<Arvelin::UIButton> _btnPrevList;
  engine::Ref<engine::Image> _objDetailScrollArrow;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  using TypeRow = cAuctionData::sBuySlotTypeData;
  void BuildTaps();
  void OnMainTap(int64_t key, bool on);
  void OnSubTap(int64_t key, int32_t order);
  cTapData& TapDataOf(int64_t categoryIndex);
  int8_t RefineOption() const;
  void RequestTypePage(int32_t page, bool firstPage);
  void RecvFirstTypePage(int64_t key, int32_t order, const NetPacket::C2AU::sNetRecv_AuctionRepresentListT& reply);
  void RecvTypePage(int64_t category, const NetPacket::C2AU::sNetRecv_AuctionRepresentListT& reply);
  void RecvFindTypeItem(const NetPacket::C2AU::sNetRecv_AuctionRepresentListByItemIdxT& reply);
  std::vector<TypeRow> ModifyTypeItemDatas(int64_t tapKey, int64_t subTapOrder,
                                           std::span<const std::shared_ptr<NetPacket::sNetAuctionRepresentT>> datas);
  void AddScrollTypeDatasFunc();
  void ShowTypeRows(const std::vector<TypeRow>& rows);
  void AppendTypeRows(const std::vector<TypeRow>& rows);
  void ShowTypeNotice();
  void OpenListError();
  void CompleteAddTypeItemsLater();
  bool PassesGrade(const tbl::cItemBasicTable_Record& item) const;
  bool PassesGrade(int32_t grade) const;
  void SortRows(std::vector<TypeRow>& rows) const;
  // The rows of the tab's cache that `keep` lets through, in the type list's
  // order: listed kinds first, each part in the order of the item records.
  template <class Keep>
  std::vector<TypeRow> OrderedTypeRows(cTapData& tap, Keep keep) const;
  engine::AnyList TypeRowArgs(const TypeRow& row);
  std::vector<engine::AnyList> TypeRowArgList(const std::vector<TypeRow>& rows);
  engine::AnyList ListingRowArgs(int32_t slotIdx, const Listing& listing);
  std::vector<engine::AnyList> ListingRows(const std::vector<Listing>& listings);
  void SortListings(std::vector<Listing>& listings) const;
  void RecvFirstDetailPage(int64_t itemIdx, const NetPacket::C2AU::sNetRecv_AuctionListT& reply);
  void RecvDetailPage(int64_t itemIdx, const NetPacket::C2AU::sNetRecv_AuctionListT& reply);
  void RecvRecommend(const NetPacket::C2AU::sNetRecv_AuctionRecommandT& reply);
  void RedrawTypeCell(const TypeRow& row);
  void OnBookmarkClick(int64_t itemIdx);
  void OnBookmarkOrder(size_t button);
  void SetEdits(std::initializer_list<std::pair<size_t, bool>> enabled);
  void OnAllBuy();
  void OnSortDir();
  void OnPrevList();
  void ShowDetailNotice();
  engine::AnyList BookmarkRowArgs(const cAuctionData::sBookmarkData& mark);

  bool _isUpSortPrice = false;
  int32_t _editChangedBookmarkIdx = 0;
  int64_t _curTypeItemIdx = 0;
  int64_t _findItemIdx = 0;
  int64_t _selectedItemIndex = 0;
  int32_t _curRefineFilterMaxVal = _filterRefineMaxVal;
  int32_t _curRefineFilterMinVal = 0;
  int64_t _prevSubTapKey = 0;
  int32_t _prevSubTapOrder = 0;
  eGradeFilterType _curGradeFilterType = eGradeFilterType::ALL;
  std::map<int64_t, cTapData> _typeTapDatas;
  std::map<int64_t, cDetailData> _detaillDatas;
  std::shared_ptr<BuyItems> _buyItemDatas = std::make_shared<BuyItems>();
  size_t _multiBuyCount = 0;
  std::vector<cAuctionData::sBookmarkData> _prevBookMarkIdxs;
  std::map<int64_t, engine::Ref<UIEntry_AuctionTapToggle>> _tglMainTaps;
  std::map<int64_t, std::vector<engine::Ref<UIEntry_AuctionTapToggle>>> _tglSubTaps;
  std::map<int64_t, engine::Ref<ZiredToggle>> _subTapGroups;
  // The tab a first-page reply belongs to.
  int64_t _requestKey = 0;
  int32_t _requestOrder = 0;
  bool _tapsBuilt = false;
  rx::Disposable _completeLater;
  rx::Disposable _completeBuyLater;
  rx::Disposable _boughtEvents;
};

// The refine range and grade choice of the buy tab's lists.
class UIPopup_AuctionFilterOption : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_AuctionFilterOption, Arvelin::UIPopup)
 public:
  using ApplyFunc = std::function<void(int32_t, int32_t, eGradeFilterType)>;
  static constexpr size_t kGradeToggles = 7;  // all, then NORMAL to MYTHIC
  static void DeclareFields(engine::WidgetFields<UIPopup_AuctionFilterOption>& f);
  // [refine minimum, refine maximum, eGradeFilterType, ApplyFunc].
  void Open(engine::AnyArgs args_) override;
  eGradeFilterType CurGradeType() const { return _curGradeType; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<UIDoubleSlider> _sliderRefineVal;
  std::array<engine::Ref<Arvelin::UIToggle>, kGradeToggles> _tglGrades;
  engine::Ref<Arvelin::UIButton> _btnReset;
  engine::Ref<Arvelin::UIButton> _btnApply;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SelectAll();
  void OnGrade(size_t k);
  eGradeFilterType _curGradeType = eGradeFilterType::ALL;
  ApplyFunc _onApplyFunc;
};

// "{min} ~ {max}…" or "{max}…": the refine part of the filter labels.
std::string AuctionRefineRangeText(int32_t refineMin, int32_t refineMax);

void RegisterAuctionBuyTemplates();

}  // namespace VORN
