/*
 * Declares the widgets of the collection book and the state they keep between calls.
 * UIPanel_CollectionBookMain sits at the top, holding the lobby covers and the pages, while the
 * pages hold scroll lists for rows and slots. Data travels down as engine::AnyArgs, matched by
 * position, so a caller must pass values in the order and integer width noted above Setup or Open.
 * Taps travel back up as std::function callbacks carrying the slot's own row, so a slot needs no
 * pointer to its page. The tooltip's button group asks the panel for the selected row and
 * registers items through its static send functions.
 */
#pragma once
// The collection book: a lobby of four covers with the total gauge, the
// hero, hero-group, item, pet and monster pages it switches between, and
// the popups that list and announce collection stats.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "shell/Utils.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UIAbilityRevealList.h"
#include "ui/framework/ItemPicture.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UINetPushUI.h"
#include "ui/screens/collection/CollectionRules.h"
#include "ui/screens/collection/ItemCollectionRules.h"
#include "ui/screens/character/hero/UISlot_PlayerCharacter.h"

namespace engine {
// A forward declaration is enough here because DeclareFields takes its argument by reference; the
// source that defines those functions needs the full template.
template <class T>
class WidgetFields;
}

namespace VORN {

// Named in this header just through engine::Ref and raw pointers, so code that calls its methods
// must include the real header itself.
class UIButtonColor;
class UISlot_ItemIcon;

// --- Stat widgets -------------------------------------------------------------

// One growth step: the amount it needs and the one or two stats it grants.
class UISlot_CollectionBookStatus : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CollectionBookStatus, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CollectionBookStatus>& f);
  // [active, reached, needed (int32), type 1, value 1 (int64), type 2, value 2 (int64), kind].
  void Setup(const engine::AnyArgs& args_) override;
  // Reached again from a monster region's level sum.
  void UpdateBuffInfo(int64_t monsterCollectionIndex);
  // Reads the icon's enabled state instead of a stored flag, so the answer is as fresh as the last
  // time the icon was painted. With no icon bound the step counts as not reached.
  bool IsReached() const { return _imgAchieveIcon && _imgAchieveIcon->enabled(); }

  engine::Ref<engine::Text> _txtGrowVal;
  engine::Ref<engine::Text> _txtGrowAbility1;
  engine::Ref<engine::Text> _txtGrowAbility2;
  engine::Ref<engine::Image> _imgAchieveIcon;

 private:
  void Tint(bool reached);

  // Kept in the slot because UpdateBuffInfo receives a monster collection index and nothing else;
  // whatever it needs to know about the step itself has to remain from Setup.
  int32_t _collectionVal = 0;
  // NONE until a kind has been set, so a slot that was never set up belongs to no collection type.
  eCollectionType _buffType = eCollectionType::NONE;
};

// A single line of text. The caller composes the string, and the slot keeps no row or index from
// which it could refresh the line later.
class UISlot_CollectionBuffItemInfo : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CollectionBuffItemInfo, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CollectionBuffItemInfo>& f);
  // [text].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<engine::Text> _txtBuff;
};

// Receives its sums ready-made and has no field to recompute them from, so an open popup shows the
// state at the moment of opening. It has to be opened again to reflect a later registration.
class UIPopup_CollectionBuffInfo : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CollectionBuffInfo, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_CollectionBuffInfo>& f);
  // [collection::AbilitySums, title].
  void Open(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UIButton> _btnBG;
  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<UILoopVerticalScrollRect> _buffItems;

 protected:
  void Awake() override;
};

// The gained abilities of a completed or grown collection, line by line.
class UIPopup_CollectionGrowAchieve : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CollectionGrowAchieve, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_CollectionGrowAchieve>& f);
  // Static, so the name of a type can be asked for without a popup being open.
  static std::string CollectionTypeToString(eCollectionType type);
  // [collection index (int64), shared Utils::StatMap, optional count (int32)].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Hide() override;
  void NextItemAnimation(int32_t idx);
  // This class declares no counter of its own, so the running position is not popup state; it has
  // to be obtained from elsewhere at the moment of the call.
  int32_t GetLoopScrollPlayAnimIdx() const;

  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<engine::Text> _txtCollectionType;
  engine::Ref<UILoopVerticalTextAbilityScrollRect> _abilityItems;
  engine::Ref<Arvelin::UIButton> _btnClose;

 protected:
  void Awake() override;
};

// A hero collection group grown: its gained stats and its heroes.
class UIPopup_CollectionBookComplete : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CollectionBookComplete, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_CollectionBookComplete>& f);
  // [hero collection index (int64), std::vector<HeroGrowAbility>].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Hide() override;
  // The index comes in as an argument because the popup has no field for the line being animated.
  // Whoever drives the sequence must pass the right position.
  void NextItemAnimation(int32_t idx);

  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<UILoopVerticalTextAbilityScrollRect> _abilityItems;
  engine::Ref<UILoopHorizontalScrollRect> _heros;
  engine::Ref<Arvelin::UIButton> _btnClose;

 protected:
  void Awake() override;
};

// --- The book -------------------------------------------------------------------

class UIEntry_BookCoverInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_BookCoverInfo, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_BookCoverInfo>& f);
  // [completed (int32), total (int32)].
  void Setup(const engine::AnyArgs& args_) override;
  eCollectionType Type() const { return _type; }
  // Setup carries just the two counts, so the type has to be given separately through this call. A
  // cover that never got it still answers NONE and cannot be matched to a book.
  void SetType(eCollectionType type) { _type = type; }
  // The image itself is the state: true when it is bound and enabled. The overload below changes
  // the mark, so there is no second flag that could drift from what the player sees.
  bool ShowAlarmMark() const { return _alarmMark && _alarmMark->enabled(); }
  void ShowAlarmMark(bool on);
  int32_t HaveCnt() const { return _itemHaveCnt; }
  int32_t TotalCnt() const { return _itemTotalCnt; }

  engine::Ref<engine::Image> _alarmMark;
  engine::Ref<Arvelin::UIButton> _btnCover;

 protected:
  void Awake() override;

 private:
  eCollectionType _type = eCollectionType::NONE;
  int32_t _itemHaveCnt = 0;
  // Both counts are zero until Setup has run, so a caller that turns them into a ratio must test
  // the total before dividing.
  int32_t _itemTotalCnt = 0;
};

// The page must be defined before its slots, because the region slot stores a
// UIEntry_MonsterCollectionPage::TabAction by value. The slots can therefore be no more than
// announced at this point.
class UISlot_CollectionMonsterRegion;
class UISlot_CollectionMonsterItem;

// Shows one region at a time. The region list picks the current record, and the monster list, the
// growth steps and the gauge belong to that choice, so these parts have to change together when
// the region changes.
class UIEntry_MonsterCollectionPage : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_MonsterCollectionPage, Arvelin::UIEntry)

 public:
  using TabAction = std::function<void(collection::BasicPtr, UIButtonColor*, engine::Image*, int32_t, bool)>;
  static void DeclareFields(engine::WidgetFields<UIEntry_MonsterCollectionPage>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  void ClearData();
  // The flag has its counterpart in the IsInitRegions argument of the region slots, which lets a
  // slot tell a first fill from a later refresh.
  void SetUpRegions(bool isInitRegions);
  void UpdateProgressInfo();
  void UpdateCurTabInfo(bool isChangeTab);
  // Has the same parameters as TabAction, so it can serve as the callback of the region slots. The
  // slot hands over its own button and gauge with its record, which spares the page a search
  // through the scroll list for the widgets that were tapped.
  void OnClickTap(collection::BasicPtr record, UIButtonColor* button, engine::Image* gauge, int32_t tabIdx, bool refresh);
  void OnClickAllRegister();
  void SendPkt_AllRegisterCollectionMonsterItem();
  // Null until a region has been chosen, so test it before use. It is a reference to the member:
  // copy the pointer if it must outlive a tab change or ClearData.
  const collection::BasicPtr& CurBasicCollectionRecord() const { return _basicRecord; }
  const std::vector<collection::BasicPtr>& BasicRecords() const { return _basicRecords; }
  int32_t PrevTapIdx() const { return _prevTapIdx; }

  engine::Ref<UILoopVerticalScrollRect> _regions;
  engine::Ref<UILoopVerticalScrollRect> _monsters;
  engine::Ref<UILoopVerticalScrollRect> _statusBuffs;
  engine::Ref<engine::Slider> _completeGaugeSlider;
  engine::Ref<engine::Text> _txtCompleteGaugeVal;
  engine::Ref<Arvelin::UIButton> _btnTotalStatus;
  engine::Ref<UIButtonColor> _btnAllLevelUP;
  engine::Ref<engine::Image> _imgLvUpAlarmMark;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OpenCheckBoxPopup();
  void SetAllButton(bool registrable);

  std::vector<collection::BasicPtr> _basicRecords;
  collection::BasicPtr _basicRecord;
  // Zero is also a usable tab index, so this value alone cannot tell "nothing chosen yet" from
  // "the first region"; a null _basicRecord can.
  int32_t _prevTapIdx = 0;
  // The button and gauge of the tab chosen last, kept so that their look can be put back when
  // another tab is taken. They belong to a slot in a scroll list, so the refs may be empty and
  // need a test.
  engine::Ref<UIButtonColor> _btnPrevTap;
  engine::Ref<engine::Image> _imgPrevSliderGauge;
  // Holds the page's subscriptions. A handler that reaches into the page must not outlive it, so
  // they have to be ended no later than OnDestroy.
  std::vector<rx::Disposable> _subs;
};

class UISlot_CollectionMonsterRegion : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CollectionMonsterRegion, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CollectionMonsterRegion>& f);
  // [tab index (int32), selected, IsInitRegions, region row, TabAction].
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  void UpdateInfo();
  int32_t TabIdx() const { return _tapIdx; }
  // May be null when the widget was not bound, as may BtnTap below. Both hand out a raw pointer
  // without ownership, so do not store it beyond the call.
  engine::Image* ImgSliderGauge() const { return _imgSliderGauge.Get(); }
  UIButtonColor* BtnTap() const { return _btnTap.Get(); }

  engine::Ref<engine::Text> _txtRegion;
  engine::Ref<engine::Slider> _progressSlider;
  engine::Ref<engine::Image> _imgSliderGauge;
  engine::Ref<engine::Text> _txtProgress;
  engine::Ref<engine::Image> _imgAlarmMark;

 protected:
  void Awake() override;

 private:
  // Private, unlike the other widget refs of this slot, so outside code reaches the button through
  // BtnTap().
  engine::Ref<UIButtonColor> _btnTap;
  int32_t _tapIdx = 0;
  // The region row and its monster rows stay here so that UpdateInfo, which takes no arguments,
  // can redraw progress and alarm mark after a registration without a new Setup.
  collection::BasicPtr _basicRecord;
  std::vector<collection::MonsterRow> _monsterRecords;
  // A copy of the page's callback. It is empty before Setup, and calling an empty std::function
  // throws, so test it first.
  UIEntry_MonsterCollectionPage::TabAction _onClickFunc;
};

class UISlot_CollectionMonsterItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CollectionMonsterItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CollectionMonsterItem>& f);
  // [region row, the monster's level-1 row].
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateInfo();
  // Takes no arguments, so it acts on the rows stored by the last Setup. In a recycled slot those
  // must be the rows of the monster now on screen.
  void OnClickRegist();
  void OnClickGotoZone();
  const collection::MonsterRow& LevelOneRecord() const { return _defaultCollectionRecord; }

  engine::Ref<engine::Image> _imgIcon;
  engine::Ref<engine::Text> _txtName;
  engine::Ref<engine::Text> _txtGrade;
  engine::Ref<engine::Text> _txtCurLv;
  engine::Ref<engine::Text> _txtNextLv;
  engine::Ref<engine::Text> _txtRegistCnt;
  engine::Ref<UIButtonColor> _btnRegist;
  engine::Ref<Arvelin::UIButton> _btnGotoZone;
  engine::Ref<engine::Image> _imgAlarmMark;

 protected:
  void Awake() override;

 private:
  collection::BasicPtr _basicRecord;
  // The level-1 row identifies the monster whatever level it has reached. There is no field for
  // the current level, so UpdateInfo has to find it out anew on each call.
  collection::MonsterRow _defaultCollectionRecord;
  // Shared ownership keeps the map row alive as long as the slot holds it. It is null until set,
  // so test it before going to a zone.
  std::shared_ptr<tbl::cMapBasicTable_Record> _mapBasicRecord;
  int64_t _shownMonster = 0;
};

class UIEntry_HeroCollectionPage : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_HeroCollectionPage, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_HeroCollectionPage>& f);
  // [isShowRedDot, haveHeroCnt (int32), totalHeroCnt (int32)].
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  void OnChangeFillter(int32_t filterVal);
  // Takes the list by value, so sorting or filtering it in here leaves the caller's list as it
  // was.
  void SetupHeroGroupItems(std::vector<collection::BasicPtr> records);
  void ClearData();

  engine::Ref<engine::Slider> _itemGauge;
  engine::Ref<engine::Text> _txtItemCnt;
  engine::Ref<UILoopVerticalScrollRect> _groupItems;
  engine::Ref<Arvelin::UIDropdownTMP> _btnFillter;
  engine::Ref<Arvelin::UIButton> _btnBuffInfo;
  engine::Ref<engine::Text> _txtSelectFillter;

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool _isShowRedDot = false;
  int32_t _watchedFilter = 0;
};

class UISlot_CollectionHeroGroup : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CollectionHeroGroup, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CollectionHeroGroup>& f);
  // [group row].
  void Setup(const engine::AnyArgs& args_) override;
  // False before Setup as well as for an unfinished group, so the answer means something only
  // after Setup has run.
  bool IsComplete() const { return _isComplete; }

  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<Arvelin::UIButton> _btnDetail;
  engine::Ref<engine::Image> _imgRedDot;
  engine::Ref<UILoopHorizontalScrollRect> _chars;
  engine::Ref<engine::Slider> _sliderGauge;
  engine::Ref<engine::Text> _txtSliderVal;

 protected:
  void Awake() override;

 private:
  // Together with _heroCollectionIdx this is exactly the pair that
  // UIPanel_CollectionBookMain::ShowHeroGroupDetailInfoPage takes, so the detail button can open
  // the page without looking the group up again.
  bool _isComplete = false;
  int64_t _heroCollectionIdx = 0;
};

// Gets a character index alone and keeps no data beyond its images. A change in what the player
// owns therefore shows up after another Setup, not by itself.
class UISlot_CollectionHeroGroupElement : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CollectionHeroGroupElement, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CollectionHeroGroupElement>& f);
  // [character index (int64)].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<engine::Image> _imgItemIcon;
  engine::Ref<engine::Image> _imgTypeIcon;
  engine::Ref<engine::Image> _imgNewMark;
  engine::Ref<engine::Image> _imgBlind;
};

class UIEntry_HeroGroupDetailPage : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_HeroGroupDetailPage, Arvelin::UIEntry)

 public:
  // Sizes the toggles, so a tab index runs from 0 to 4. The alarm marks do not follow this
  // constant.
  static constexpr size_t kTabs = 5;
  static void DeclareFields(engine::WidgetFields<UIEntry_HeroGroupDetailPage>& f);
  engine::Ref<engine::Image> _imgBanner;
  // [complete, hero collection index (int64)] and optionally the tab (int32).
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  void OnClickTglTap(bool isClick, int32_t tapIdx);
  // Forwards to the collection rules without touching page state, so it can be called with no page
  // open. The rows come back in a vector of the caller's own.
  static std::vector<collection::HeroGrowRow> GetHeroGrowRecords(int64_t growIdx, eHeroGrowType type) {
    return collection::GetHeroGrowRecords(growIdx, type);
  }
  const std::array<engine::Ref<Arvelin::UIToggle>, kTabs>& UIToggles() const { return _tglTaps; }
  // The counters of the last Setup.
  int32_t TotalCurLv() const { return _totalCurLv; }
  int32_t TotalSkillLv() const { return _totalSkillLv; }
  int32_t TotalHaveCostumeCnt() const { return _totalHaveCostumeCnt; }
  int32_t TotalGrowLvCnt() const { return _totalGrowLvCnt; }

  engine::Ref<engine::Text> _txtTitle;
  std::array<engine::Ref<Arvelin::UIToggle>, kTabs> _tglTaps;
  // One fewer than kTabs. A loop over the tabs must not use the same bound here: tab index 4 is
  // valid for _tglTaps but would read past the end of this array.
  std::array<engine::Ref<engine::Image>, 4> _imgAlarmMarks;
  engine::Ref<engine::Text> _txtContentsTitle;
  engine::Ref<engine::Slider> _gaugeSlider;
  engine::Ref<engine::Text> _txtSliderGauge;
  engine::Ref<engine::Text> _txtStoryLine;
  engine::Ref<engine::Text> _txtContentNotice;
  engine::Ref<engine::Text> _txtBuffListTitle;
  engine::Ref<engine::Image> _imgBlind;
  engine::Ref<UILoopVerticalScrollRect> _buffs;
  engine::Ref<UILoopVerticalScrollRect> _statusItems;
  engine::Ref<UILoopVerticalScrollRect> _heros;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The page stores the group's index and not its row, so the row is fetched on demand from
  // _heroCollectionIdx. That index must be set first, and the returned pointer can be null.
  collection::BasicPtr GroupRow() const;
  // The flag corresponds to the first Setup argument of UISlot_CollectionCharCardInfo, so one list
  // serves both the plain hero cards and the artifact view.
  void FillHeroes(bool artifactView);

  bool _isCompletePage = false;
  int64_t _heroCollectionIdx = 0;
  std::vector<int64_t> heroIdxs;
  // The totals belong to one group and must start from zero at each Setup. Added on top of the old
  // value, heroes at level 10 and 20 would read 60 on a second visit instead of 30.
  int32_t _totalCurLv = 0;
  int32_t _totalGrowLvCnt = 0;
  int32_t _totalSkillLv = 0;
  int32_t _totalGrowSkillLvCnt = 0;
  int32_t _totalHaveCostumeCnt = 0;
  int32_t _totalGrowArtifactCnt = 0;
  // One subscription, not a list: assigning a new one takes the place of the one before, so
  // repeated Setup calls do not pile up handlers here.
  rx::Disposable _costumeSub;
};

// A hero of a group as a card (the hero detail popup opens from it).
// A hero of a group on the hero card base (portrait, background, job icon).
class UISlot_CollectionCharCardInfo : public UISlot_CharacterBase {
  VORN_ENGINE_TYPE(UISlot_CollectionCharCardInfo, UISlot_CharacterBase)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CollectionCharCardInfo>& f);
  // [artifact view, character index (int64)].
  void Setup(const engine::AnyArgs& args_) override;
  // Zero until Setup has stored a character, which lets a tap handler recognise a card that shows
  // nobody.
  int64_t CharIdx() const { return _charIdx; }

  engine::Ref<engine::Image> _imgNew;
  engine::Ref<engine::Text> _txtName;
  engine::Ref<engine::Image> _imgBlind;
  engine::Ref<UISlot_ItemIcon> _artifactItemIcon;
  engine::Ref<engine::Text> _textLv;
  engine::Ref<Arvelin::UIButton> _btnCard;

 protected:
  void Awake() override;

 private:
  // Takes no arguments and so works from _charIdx; Setup has to store the index before this is
  // called, or the card would be drawn for the previous hero.
  void SetupCard();

  int64_t _charIdx = 0;
};

class UIEntry_PetCollectionPage : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_PetCollectionPage, Arvelin::UIEntry)

 public:
  // Sizes four arrays and also enters the position of a grade: grade 1 sits at 7 - 1 = 6 and grade
  // 6 at 7 - 6 = 1. A grade value of 0 would give 7, one past the end, so position 0 must be
  // addressed directly. Changing this constant moves the grades as well.
  static constexpr size_t kTabs = 7;
  static void DeclareFields(engine::WidgetFields<UIEntry_PetCollectionPage>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  // Identified by grade and not by array position, unlike the hero detail page's tab handler.
  // Convert with the kTabs - g rule before indexing the toggles or marks.
  void OnClickTap(bool isClick, eNetGradeType curTapType);

  std::array<engine::Ref<Arvelin::UIToggle>, kTabs> _tglTaps;
  std::array<engine::Ref<engine::Image>, kTabs> _imgAlarmMarks;
  // Position 0 the overall count, grade g at kTabs - g.
  std::array<engine::Ref<engine::Slider>, kTabs> _sliderGauges;
  std::array<engine::Ref<engine::Text>, kTabs> _txtHaveCnts;
  engine::Ref<UILoopVerticalScrollRect> _buffs;
  engine::Ref<engine::RectTransform> _objAllStat;
  engine::Ref<engine::Text> _txtProgressTitle;
  engine::Ref<engine::Slider> _progressSlider;
  engine::Ref<engine::Text> _txtProgressVal;
  engine::Ref<UILoopVerticalScrollRect> _statusBuffs;
  engine::Ref<UILoopVerticalScrollRect> _pets;

 protected:
  void Awake() override;

 private:
  // The page has no counter fields, so the number is worked out when asked for and cannot go stale
  // between two registrations.
  int32_t HeldOfGrade(eNetGradeType grade) const;
};

// Announced early because the callback type below names a pointer to the slot, while the slot in
// turn stores such a callback.
class UISlot_CollectionItemGroupItem;
class UIEntry_ItemTooltip_New;

// What a slot tap hands its list's owner: the slot, its row, the item shown.
using CollectionSlotAction =
    std::function<void(UISlot_CollectionItemGroupItem*, std::shared_ptr<tbl::cItemCollectionTable_Record>, int64_t)>;

// One slot of an item collection row: the item asked for, the refine it
// needs, registered or not, a fitting item held, substitutes enough.
class UISlot_CollectionItemGroupItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CollectionItemGroupItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_CollectionItemGroupItem>& f);
  // [slot row, needed refine (int32), registered, CollectionSlotAction or none].
  void Setup(const engine::AnyArgs& args_) override;
  // Takes the item index separately from the row because the item shown may be the substitute and
  // not the one the row asks for. Changing the picture must not change _record.
  void SetupItemIcon(int64_t itemIndex);
  void ResetItemImg(const collection::BasicPtr& basic);
  // Reports through _openItemTooltipFunc with the slot, its row and the item shown, which are the
  // three things the owner needs to fill its tooltip pane.
  void OnClick();
  const std::shared_ptr<tbl::cItemCollectionTable_Record>& Record() const { return _record; }
  bool IsRegistSubItem() const { return _isRegistSubItem; }

  engine::Ref<engine::Image> _imgIcon;
  engine::Ref<engine::Image> _imgGradeBG;
  engine::Ref<engine::Animator> _aniGradeBG;
  engine::Ref<engine::Text> _txtRefine;
  engine::Ref<engine::Image> _imgAlarmMark;
  engine::Ref<engine::RectTransform> _objSubstitutionFx;
  engine::Ref<engine::Image> _imgBlind;
  engine::Ref<engine::Image> _imgCompleteMark;
  engine::Ref<Arvelin::UIButton> _btnSlot;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<tbl::cItemCollectionTable_Record> _record;
  bool _isRegistSubItem = false;
  // Setup accepts "none" for this callback, as in a list that is just for viewing, so a tap must
  // test it before calling.
  CollectionSlotAction _openItemTooltipFunc;
  // A recycled slot's earlier pictures must not land after its new ones.
  ItemPictureLoad _picture;
  std::vector<rx::Disposable> _subs;
};

// One item collection: name with progress, abilities, period end, bookmark
// and its slots.
class UISlot_CollectionItemGroup : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_CollectionItemGroup, Arvelin::UISlot)

 public:
  // The number of slot widgets in a row, fixed when the program is built. A collection with more
  // item rows than this has no widget for the ones beyond the eighth.
  static constexpr size_t kItemSlots = 8;
  static void DeclareFields(engine::WidgetFields<UISlot_CollectionItemGroup>& f);
  // [basic row, highest grade, CollectionSlotAction (optional)].
  void Setup(const engine::AnyArgs& args_) override;
  // Answers the size of the widget array, which is 8 for every group. A collection with three
  // items also gives 8, so do not take it for the number of items asked for.
  int32_t ItemSlotCnt() const { return static_cast<int32_t>(_itemIcons.size()); }
  int64_t CollectionIdx() const { return _collectionIdx; }

  engine::Ref<Arvelin::UIToggle> _tglBookmark;
  engine::Ref<engine::Text> _txtName;
  engine::Ref<engine::Text> _txtStatus;
  engine::Ref<engine::Text> _txtTimeLimit;
  std::array<engine::Ref<UISlot_CollectionItemGroupItem>, kItemSlots> _itemIcons;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Takes the row by reference, so the caller must have checked _basic for null. The counts come
  // as arguments, which lets a registration update the text without a full Setup.
  void ShowProgress(const collection::BasicRecord& basic, int32_t registered, int32_t total);
  void OnBookmark(bool on);

  int64_t _collectionIdx = 0;
  collection::BasicPtr _basic;
  std::vector<std::shared_ptr<tbl::cItemCollectionTable_Record>> _itemRecords;
  std::vector<rx::Disposable> _subs;
};

// The item book: tabs, filter, search, pages of collection rows and the
// tooltip pane of the tapped slot.
class UIEntry_ItemCollectionPage : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ItemCollectionPage, Arvelin::UIEntry)

 public:
  using SearchList = std::vector<std::vector<int64_t>>;
  // Sizes the toggles, alarm marks and count texts alike, so one tab position is valid in all
  // three arrays.
  static constexpr size_t kTabs = 5;
  static void DeclareFields(engine::WidgetFields<UIEntry_ItemCollectionPage>& f);
  // [SearchList] or none.
  void Setup(const engine::AnyArgs& args_) override;
  void Hide() override;
  void ClearData();
  void OnClickTap(bool isClick, eItemTapType tab);
  void OnChangePage(int32_t page);
  void OnRefreshFilter(int32_t state, int32_t refineMin, int32_t refineMax, int32_t grade,
                       std::shared_ptr<std::vector<eNetAbilityType>> abilities);
  void OnSearchItem(int64_t itemIndex);
  void OnClickResetSearchInfo();
  // Matches CollectionSlotAction, so it can be passed to the rows as their callback. It receives
  // the raw slot pointer; anything kept for later belongs in _selectSlot.
  void OnSlotAction(UISlot_CollectionItemGroupItem* slot, std::shared_ptr<tbl::cItemCollectionTable_Record> row,
                    int64_t itemIndex);
  void OnCloseItemTooltip();
  // Null while no slot is selected. SelectedRecord below returns the same pointer.
  std::shared_ptr<tbl::cItemCollectionTable_Record> GetItemRecord() const { return _selectItemCollectionRecord; }
  collection::BasicPtr GetBasicRecord() const;
  bool IsSubstituteCollectionItem() const;
  void OnClickSubstituteBtn();
  void ResetOriginalSlotItemInfo();
  void UpdateTapAlarmMark();
  void SetupProgressInfo();
  std::shared_ptr<tbl::cItemCollectionTable_Record> SelectedRecord() const { return _selectItemCollectionRecord; }
  // A reference to the live list. Copy it before doing anything that may change tab, filter or
  // search while you iterate.
  const std::vector<collection::BasicPtr>& CurTapRecords() const { return _curTapRecords; }
  eItemTapType CurTapType() const { return _curTapType; }
  int32_t CurPage() const { return _curPage; }
  bool _itemCollectInfoShortCut = false;

  engine::Ref<engine::Slider> _gaugeSlider;
  engine::Ref<engine::Text> _txtGaugeVal;
  std::array<engine::Ref<Arvelin::UIToggle>, kTabs> _tglTaps;
  std::array<engine::Ref<engine::Image>, kTabs> _imgTapAlarmMarks;
  std::array<engine::Ref<engine::Text>, kTabs> _txtTglTapCnts;
  engine::Ref<Arvelin::UIButton> _btnClearTxt;
  engine::Ref<Arvelin::UIButton> _btnSearch;
  engine::Ref<engine::Text> _txtSearchItemName;
  engine::Ref<UILoopVerticalScrollRect> _items;
  engine::Ref<engine::Text> _txtNotice;
  engine::Ref<engine::Text> _txtPage;
  engine::Ref<Arvelin::UIButton> _btnPrev;
  engine::Ref<Arvelin::UIButton> _btnNext;
  engine::Ref<Arvelin::UIButton> _btnFillter;
  engine::Ref<Arvelin::UIButton> _btnTotalBuff;
  engine::Ref<UIEntry_ItemTooltip_New> _itemTooltip;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SelectTab(eItemTapType tab);
  void ShowSearchCounts();
  void ResetData();
  void ShowPane(int64_t itemIndex);
  void HidePane();
  bool PaneShown() const;
  static int32_t PerPage();

  eItemTapType _curTapType = eItemTapType::ATTACK;
  // Pages count from 1, so a page's first record lies at (page - 1) times PerPage(). With 10 rows
  // a page, page 3 would start at position 20; forgetting the - 1 would skip the first page.
  int32_t _curPage = 1;
  collection::ItemFilter _filter;
  std::shared_ptr<std::vector<eNetAbilityType>> _curAbilityFilterTypes;
  // Starts at the same 8 as UISlot_CollectionItemGroup::kItemSlots but is a separate number, so a
  // change to that constant does not reach it.
  int32_t _collectionGroupSlotCnt = 8;
  std::vector<collection::BasicPtr> _itemRecords;
  std::vector<collection::BasicPtr> _curTapRecords;
  // Without a value no search is active. A list that is present but empty is a search without
  // hits, which is a different case, so test has_value() and not just for emptiness.
  std::optional<SearchList> _searchCollectionBasicIdxs;
  std::shared_ptr<tbl::cItemCollectionTable_Record> _selectItemCollectionRecord;
  // Goes with _selectItemCollectionRecord: the two describe one selection and must be set and
  // cleared together. A slot left over from an earlier tap would get its picture changed for
  // somebody else's row.
  engine::Ref<UISlot_CollectionItemGroupItem> _selectSlot;
  std::vector<rx::Disposable> _subs;
};

// The complete collections whose period ended: listed, then taken out of
// the model and deleted on the server once, when the popup goes.
class UIPopup_CollectionBookItemLimit : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_CollectionBookItemLimit, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_CollectionBookItemLimit>& f);
  // [std::vector<collection::BasicPtr>].
  void Open(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnConfirm;
  engine::Ref<UILoopVerticalScrollRect> _itemGroups;

 protected:
  void Awake() override;
  // Hooks the moment the popup goes, whichever button or back action caused it, so the removal
  // need not be repeated in the button handlers.
  void OnDisable() override;

 private:
  // OnDisable can come more than once in the life of one object, so the list must not survive the
  // first removal; otherwise the same collections would be sent for deletion again.
  std::vector<collection::BasicPtr> _removeRecords;
};

// Implements ICollectionBookShownRecord, so other code can ask which slot row is shown while
// knowing the interface alone and not this large header.
class UIPanel_CollectionBookMain : public Arvelin::UIPanel, public ICollectionBookShownRecord {
  VORN_ENGINE_TYPE(UIPanel_CollectionBookMain, Arvelin::UIPanel)

 public:
  // The number of covers, not of pages: the hero group detail is a page of its own without a
  // cover.
  static constexpr size_t kBooks = 4;
  using Result = std::function<void(eNetResultType)>;
  static void DeclareFields(engine::WidgetFields<UIPanel_CollectionBookMain>& f);
  void Open(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;

  void ShowHeroCollectionPage(int32_t haveHeroCnt, int32_t totalHeroCnt);
  // An empty optional opens the book without a search, while a list that is present, even an empty
  // one, is handed on as a search result.
  void ShowItemCollectionPage(std::optional<UIEntry_ItemCollectionPage::SearchList> list);
  void ShowPetCollectionPage();
  void ShowMonsterCollectionPage();
  void ShowHeroGroupDetailInfoPage(bool isComplete, int64_t heroCollectionIdx);
  void HideMark(eCollectionType type);
  void ShowBuffInfoPopup(eCollectionType type, std::string title);
  static collection::AbilitySums HaveBuffList(eCollectionType type);
  // Static, as is the list version below: both work on the rows passed in, so they can be used
  // without an open book.
  static int32_t CompleteGroupCnt(const collection::BasicRecord& row);
  static std::vector<int64_t> CompleteGroupList(eCollectionType type, const std::vector<collection::BasicPtr>& rows);
  void UpdateCompleteGauge();

  // The sequence is the slot's place counted from zero: the tooltip passes ITEM_COLLECTION_KEY -
  // 1, so key 3 goes out as 2. A uid of 0 means that copy is not used, and subItemIdx stays 0
  // unless a substitute pays for the slot. The result arrives later, so the callback must own what
  // it captures.
  static void SendPkt_RegisterCollectionItem(int64_t basicCollectionIdx, int64_t sequence, uint64_t itemUid_1,
                                             uint64_t itemUid_2, int64_t subItemIdx, int32_t itemCnt, Result result);
  static void SendPkt_RegisterCollectionMonster(int64_t basicCollectionIdx, int64_t itemIdx, Result result);
  static void SendPkt_RegisterAllCollectionMonster(std::vector<int64_t> itemIdxs, Result result);
  static void SendPkt_SaveBookmark(std::string text);

  UIEntry_ItemCollectionPage* ItemCollectionPage() const { return _itemCollectionPage.Get(); }
  // Null when no slot is selected; the tooltip's handlers test for that on every click instead of
  // holding on to an earlier row.
  std::shared_ptr<tbl::cItemCollectionTable_Record> GetItemCollectionRecord() const override;
  collection::BasicPtr GetBasicCollectionRecord() const;
  // Decides whether the tooltip lights its substitute mark for a main item that has a substitute
  // defined.
  bool IsSubstituteCollectionItem() const;
  // Called by the tooltip's enchant button to show the substitute; ResetCollectionSlotInfo is the
  // way back when the substitute is already on display.
  void OnSubstituteItem();
  void ResetCollectionSlotInfo();
  int64_t GetMonsterCollectionIdx() const;
  int32_t IsOnTglIndex() const;
  const std::array<engine::Vector2, kBooks>& CompleteGaugeVal() const { return _completeGaugeVal; }
  const std::vector<engine::Ref<UIEntry_BookCoverInfo>>& Books() const { return _books; }
  // The class has no flag for this, so the answer has to come from the widgets themselves and
  // cannot disagree with the screen.
  bool IsLobbyShown() const;

  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<Arvelin::UIButton> _btnBuffTotalInfo;
  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<engine::RectTransform> _bookBtnParent;
  engine::Ref<engine::Slider> _collectionGauge;
  engine::Ref<engine::Text> _txtCollectionValue;
  engine::Ref<engine::RectTransform> _lobbyPage;
  engine::Ref<UIEntry_HeroCollectionPage> _heroCollectionPage;
  engine::Ref<UIEntry_HeroGroupDetailPage> _heroGroupDetailPage;
  engine::Ref<UIEntry_ItemCollectionPage> _itemCollectionPage;
  engine::Ref<UIEntry_PetCollectionPage> _petCollectionPage;
  engine::Ref<UIEntry_MonsterCollectionPage> _monsterCollectionPage;
  // A growing list, unlike the arrays sized by kBooks, so check its size before indexing it with a
  // book number.
  std::vector<engine::Ref<UIEntry_BookCoverInfo>> _books;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowLobby(bool shown);
  void HidePages();
  void SetTitle(std::string_view key);

  std::array<engine::Vector2, kBooks> _completeGaugeVal{};
  // Without a value no bookmarks have been remembered yet; an empty list means they were
  // remembered and there were none. Comparing against the wrong one of the two would mistake a
  // fresh start for a change.
  std::optional<std::vector<int64_t>> _prevBookmarkIdxs;
  std::vector<rx::Disposable> _subs;
};

void RegisterCollectionBookTemplates();

}  // namespace VORN
