#pragma once
// The groups of an item tooltip pane other than its buttons: the basic group
// (icon, name, types, main ability, limits, power arrow), the ability group,
// the socket and auction groups, the restriction group with its lines and
// links, the description box, the set-item sub tooltip and the period
// display. The set-item sub tooltip shows nothing yet.
#include "ui/screens/items/tooltip/UIEntry_SetItemTooltip.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "tables/gen/TableForward.h"
#include "runtime/DateTime.h"
#include "ui/framework/UIItemTypes.h"
#include "ui/framework/UIEntry_ItemName.h"
#include "ui/framework/UIItemTooltipRows.h"
#include "ui/framework/UIRectTransformResizeHandle.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/screens/items/tooltip/TooltipRules.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class cItemData;
class cCharacterData;

class UIEntry_ItemTooltipGroupBasic : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ItemTooltipGroupBasic, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_ItemTooltipGroupBasic>& f);
  // [item (, hero, mode (, shop record))].
  void Setup(const engine::AnyArgs& args_) override;
  // The power difference against the worn item; shown only while the
  // compare pane is and the difference is not 0.
  void SetUpArrow(int64_t difference, bool compareShown);
  // The power the item would add over what the hero wears in its slot, on
  // the arrow (only while the compare pane is shown) and the icon.
  void SetEquip(const std::shared_ptr<cCharacterData>& hero);
  // The grade text changed size: the grade area fits it at once and lays out
  // again on the next frame.
  void OnResizeAreaGradeUI();

  engine::Ref<Arvelin::UIImage> _imgBackGradeBG;
  engine::Ref<UISlot_ItemIcon> _itemIcon;
  engine::Ref<UIEntry_Lock> _entryLock;
  engine::Ref<UIEntry_ItemName> _entryItemName;
  engine::Ref<Arvelin::UITextTMP> _txtUpgradeCount;
  // Type or main-ability label; type or limit line; the main ability value;
  // grade and type.
  engine::Ref<Arvelin::UITextTMP> _txtString1;
  engine::Ref<Arvelin::UITextTMP> _txtString2;
  engine::Ref<Arvelin::UITextTMP> _txtMainAbilityValue;
  engine::Ref<Arvelin::UITextTMP> _txtGrade;
  engine::Ref<Arvelin::UIImage> _imgUpArrow;
  engine::Ref<Arvelin::UITextTMP> _txtUpValue;
  engine::Ref<engine::RectTransform> _rtmAreaGrade;  // the grade text's parent by default
  engine::Ref<UIRectTransformResizeHandle> gradeTextResizehandle;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine RebuildAreaGradeNextFrame();
  void SetTypeLines(const cItemData& item, eInventoryMode mode, const std::shared_ptr<const tbl::cShopBasicTable_Record>& shop);
  void SetLimitText(const std::shared_ptr<cItemData>& item, const std::shared_ptr<cCharacterData>& hero);

  std::shared_ptr<cItemData> _itemData;
  std::shared_ptr<cCharacterData> _charInfo;
  engine::RoutineHandle _corAreaGrade;
};

// The item's abilities: basic lines (or the effects of the skill a
// consumable casts), refine lines (inactive with the step-6 values below
// +6), an artefact's skill lines and enchant lines in their quality colour.
class UIEntry_ItemTooltipGroupInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ItemTooltipGroupInfo, Arvelin::UIEntry)

 public:
  struct BasicOption {
    std::string key;  // an ability type's name, or empty for a key in the values
    std::vector<std::string> values;
  };
  // [item, hero].
  void Setup(const engine::AnyArgs& args_) override;
  static std::vector<BasicOption> GetBasicOptionDatas(const cItemData& item);
  // The entry of one skill ability value, added to `list`.
  static void SetBasicOptionData(int64_t skillAbilityValueIndex, std::vector<BasicOption>& list);

  std::vector<engine::Ref<UISlot_ItemOption>> _slotBasicOptions;
  std::vector<engine::Ref<UISlot_ItemOption>> _slotUpgradeOptions;
  std::vector<engine::Ref<UISlot_ItemOption>> _slotEnchantOptions;
  std::vector<engine::Ref<UISlot_ItemArtifactOption>> _slotArtifactOptions;

 private:
  void SetArtifactLines(const std::shared_ptr<cItemData>& item, const std::shared_ptr<cCharacterData>& hero);
  void SetRefineLines(const cItemData& item);
  void SetEnchantLines(const cItemData& item);
  void SetBasicLines(const cItemData& item);
};

// Stays switched off.
class UIEntry_ItemTooltipGroupSoket : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ItemTooltipGroupSoket, Arvelin::UIEntry)

 public:
  void Setup(const engine::AnyArgs& args_) override;

 private:
  std::shared_ptr<cItemData> _itemData;
};

// The item's prices at the auction house: today's lowest, the week's and
// yesterday's averages, asked of the open market window.
class UIEntry_ItemTooltipGroupAuction : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ItemTooltipGroupAuction, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_ItemTooltipGroupAuction>& f);
  // [item].
  void Setup(const engine::AnyArgs& args_) override;
  // The price reply; its result code is not looked at.
  void OnPrices(float todayLow, float weekAverage, float yesterdayAverage);
  static std::string ToStringMoney(double value);

  engine::Ref<Arvelin::UIImage> _imgCurLowestCurrency;
  engine::Ref<Arvelin::UIImage> _imgWeekAverageCurrency;
  engine::Ref<Arvelin::UIImage> _imgYesterDayAverageCurrency;
  engine::Ref<Arvelin::UIImage> _imgSaleCurrency;
  engine::Ref<Arvelin::UITextTMP> _txtCurLowestPrice;
  engine::Ref<Arvelin::UITextTMP> _txtWeekAveragePrice;
  engine::Ref<Arvelin::UITextTMP> _txtYesterDayAveragePrice;
  engine::Ref<Arvelin::UITextTMP> _txtYesterDayAveragePriceVal;
  engine::Ref<Arvelin::UITextTMP> _txtSalePrice;

 private:
  std::shared_ptr<cItemData> _itemData;
};

// The box the pane opens over itself with the item's full description.
class UIEntry_ItemTooltipDescription : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ItemTooltipDescription, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_ItemTooltipDescription>& f);
  // [item, description text].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UITextTMP> _txtTitle;
  engine::Ref<Arvelin::UITextTMP> _txtDescription;

 protected:
  void Awake() override;
};

// The lower block of a pane: description, safe-refine line, the set line,
// the collection line, and the links to where the item is obtained, the
// auction house, the recipes that use it, the compare pane, the description
// box, the collection book and the odds of a random box.
class UIEntry_ItemTooltipGroupRestriction : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ItemTooltipGroupRestriction, Arvelin::UIEntry)

 public:
  using CompareAction = std::function<void(std::shared_ptr<cItemData>)>;
  using SetEffectAction = std::function<void(int64_t, std::vector<std::shared_ptr<cItemData>>)>;
  static void DeclareFields(engine::WidgetFields<UIEntry_ItemTooltipGroupRestriction>& f);
  // [isCompare, item, hero, mode, onCompare, onDescription, onSetEffect].
  void Setup(const engine::AnyArgs& args_) override;
  const std::string& Description() const { return _description; }
  void FindCollectionInfo();
  const std::vector<std::shared_ptr<cItemData>>& ItemSetEffectList() const { return _itemSetEffectList; }

  engine::Ref<Arvelin::UITextTMP> _txtDescription;
  engine::Ref<Arvelin::UITextTMP> _txtSafeUpgrade;
  engine::Ref<Arvelin::UITextTMP> _txtCollectionRegistCnt;
  engine::Ref<Arvelin::UITextTMP> _txtItemSetEffect;
  engine::Ref<Arvelin::UIButton> _btnDropInfo;  // optional
  engine::Ref<Arvelin::UIButton> _btnAuction;
  engine::Ref<Arvelin::UIButton> _btnCraft;  // its parent is the link row
  engine::Ref<Arvelin::UIButton> _btnCompare;
  engine::Ref<Arvelin::UIButton> _btnDescription;
  engine::Ref<UIButtonColor> _btnCollection;
  engine::Ref<Arvelin::UIButton> _btnItemSetEffect;
  engine::Ref<Arvelin::UIButton> _btnProbability;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<cCharacterData> HeroOrLeader();
  void SetSetLine();
  void InitButtons();
  void OnClickDropInfo();
  void OnClickAuction();
  static std::optional<std::string> SkillDurationLine(const tbl::cItemBasicTable_Record& record,
                                                      const tbl::cItemFunctionTable_Record& function);

  std::shared_ptr<cItemData> _itemData;
  std::shared_ptr<cCharacterData> _charData;
  eInventoryMode _mode = eInventoryMode::None;
  std::shared_ptr<tbl::cItemEquipTable_Record> _equipTable;
  std::vector<std::shared_ptr<cItemData>> _itemSetEffectList;
  CompareAction _onCompareFunc;
  CompareAction _onDescriptionFunc;
  SetEffectAction _onItemSetEffectFunc;
  std::vector<std::vector<int64_t>> _collectionBasicRegistIdxs;
  std::string _description;
};

// The period of a period item: an end date, or a duration counting down
// once a second while the item is in the bag.
class UIItemPeriodEndTime : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIItemPeriodEndTime, engine::Behaviour)

 public:
  static void DeclareFields(engine::WidgetFields<UIItemPeriodEndTime>& f);
  void Set(eNetItemPeriodType type_, int64_t time_, bool useTimer);
  void SetUI();
  void SetNoHasItemPeriodEndTime();
  void SetColor(double remainTime);
  bool IsRunOut() const { return _isRunOut; }
  bool IsTimerRunning() const { return _timerOn; }

  engine::Ref<Arvelin::UIImage> _bg;
  engine::Ref<Arvelin::UIImage> _icon;
  engine::Ref<Arvelin::UITextTMP> _txt;

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void WriteDuration(const char* key, double seconds);
  void WriteDate(const runtime::DateTime& local);

  int64_t _time = 0;
  eNetItemPeriodType _type = eNetItemPeriodType::NONE;
  runtime::DateTime _endTime;
  double _remainTime = 0.0;
  bool _isRunOut = false;
  bool _timerOn = false;
  rx::Disposable _periodCooltimeObserver;
};

}  // namespace VORN
