#pragma once
// The scouting screen over the scouting room: the hero on offer and the two
// ways to win it, persuasion (by chance, paid per attempt in VIS or with a
// ticket) and employment (sure, paid in FESO or replace tickets). Both go on
// through the room to the friend popup.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UIManagerSprites.h"

namespace engine {
template <class T>
class WidgetFields;
template <class T>
class TemplateParts;
}

namespace VORN {

namespace tbl {
struct cShopBasicTable_Record;
struct cCharacterBasicTable_Record;
struct cShopSemiGachaTable_Record;
}  // namespace tbl
class MAP_BarrackHall_02;
class UICharaterList;
class UICurrency;
class UISlot_NewStanceIcon;
class cCharacterData;
enum class eNetPriceFixBuyType : int8_t;

// One skill of a stance on offer: its icon, and its tooltip while pressed.
class UISlot_SemiGachaHeroSkill : public Arvelin::UISlot,
                                  public engine::IPointerDownHandler,
                                  public engine::IPointerUpHandler {
  VORN_ENGINE_TYPE(UISlot_SemiGachaHeroSkill, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_SemiGachaHeroSkill>& f);
  // [skill index (64-bit)].
  void Setup(const engine::AnyArgs& args_) override;
  void OnPointerDown(engine::PointerEventData&) override;
  void OnPointerUp(engine::PointerEventData&) override;
  int64_t SkillIndex() const { return _skillIndex; }

  engine::Ref<engine::Image> _imgSkillIcon;
  engine::Ref<engine::RectTransform> _skillTooltipPivot;

 protected:
  void OnDestroy() override;

 private:
  int64_t _skillIndex = 0;
  UIManagerSprites::Request _curSkillIconLoad;
};

class UIPanel_SemiGachaHero : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_SemiGachaHero, Arvelin::UIPanel)

 public:
  static constexpr int64_t kFesoTableIndex = 11;
  static constexpr int64_t kVisTableIndex = 101;
  static constexpr size_t kStanceSkillSlots = 4;

  // A stance block: its icon, its selected mark and its skills.
  struct sStanceInfoUI {
    engine::Ref<engine::RectTransform> _stance;
    engine::Ref<UISlot_NewStanceIcon> _stanceIcon;
    engine::Ref<engine::RectTransform> _stanceSelect;
    std::array<engine::Ref<UISlot_SemiGachaHeroSkill>, kStanceSkillSlots> _skillSlots;
  };

  static void DeclareFields(engine::WidgetFields<UIPanel_SemiGachaHero>& f);
  // [0] the offer row, [1] the hero, [2] an action run once the view is set.
  void Open(engine::AnyArgs args_) override;
  void Show() override;
  void Close(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  void ActiveBtn(bool on);
  void SetUI(int64_t characterIndex, std::shared_ptr<tbl::cShopBasicTable_Record> row, bool keepList);
  void SetBuyUI();
  // The five ability bars of stance 1 or 2.
  void ShowAbilityBars(int64_t stance);
  void SetFirstScoutUI();
  // A tap on a hero of the scout list.
  void SelectCharSlot(std::shared_ptr<cCharacterData> hero);
  void SendPkt_SemiGachaStepInit();
  void OnPersuasion();
  void OnEmployment();
  Arvelin::UIButton* BtnPersuasion() const { return _btnPersuasion.Get(); }
  static void DeclareParts(engine::TemplateParts<UIPanel_SemiGachaHero>& p);
  // The window's own background, over the world behind it.
  bool IsBackgroundOn() const;

  int64_t CharacterIndex() const { return _characterIndex; }
  int16_t CurPersuasionStep() const { return _curPersuasionStep; }
  bool AbleBack() const { return _ableBack; }
  int64_t PersuasionTicketTableIndex() const { return _persuasionTicketTableIndex; }
  int64_t EmploymentTicketTableIndex() const { return _employmentTicketTableIndex; }
  int64_t PersuasionInitTicketTableIndex() const { return _persuasionInitTicketTableIndex; }
  // The ticket items, the first of each kind in the item table.
  struct TicketItems {
    int64_t employment = 0;
    int64_t persuasion = 0;
    int64_t countReset = 0;
  };
  static TicketItems FindTicketItems();
  // The replace tickets a FESO price stands for: a hundredth, halves to even.
  static int64_t EmploymentTicketNeed(const tbl::cShopBasicTable_Record& row);

  engine::Ref<engine::Image> _imgCharacter;
  engine::Ref<engine::Image> _imgJob;
  engine::Ref<engine::Text> _txtName;
  engine::Ref<Arvelin::UIButton> _btnDetailView;
  engine::Ref<engine::Slider> _sldAtk;
  engine::Ref<engine::Slider> _sldDef;
  engine::Ref<engine::Slider> _sldAtkRange;
  engine::Ref<engine::Slider> _sldSupportAbility;
  engine::Ref<engine::Slider> _sldEnemyCCAbility;
  engine::Ref<engine::Image> _imgAtk;
  engine::Ref<engine::Image> _imgDef;
  engine::Ref<engine::Image> _imgAtkRange;
  engine::Ref<engine::Image> _imgSupportAbility;
  engine::Ref<engine::Image> _imgEnemyCCAbility;
  engine::Ref<Arvelin::UIButton> _btnDressroom;
  engine::Ref<Arvelin::UIButton> _btnPersuasion;
  engine::Ref<engine::Image> _imgPersuasionCurrency;
  engine::Ref<engine::Text> _txtPersuasionStep;
  engine::Ref<engine::Text> _txtPersuasionPrice;
  engine::Ref<engine::Text> _txtCityName;
  engine::Ref<Arvelin::UIButton> _btnEmployment;
  engine::Ref<engine::Image> _imgEmploymentCurrency;
  engine::Ref<engine::Text> _txtEmploymentPrice;
  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<engine::Text> _txtBack;
  std::array<engine::Ref<engine::RectTransform>, 3> _relationCharacters;
  engine::Ref<engine::RectTransform> _animSuccess;
  engine::Ref<engine::RectTransform> _animFail;
  std::array<engine::Ref<UICurrency>, 3> _ticketCurrency;
  sStanceInfoUI _aStanceInfo;
  sStanceInfoUI _bStanceInfo;
  engine::Ref<UICharaterList> _scoutCharList;
  engine::Ref<engine::Image> _imgRelationFriend01;
  engine::Ref<engine::Image> _imgRelationFriend02;
  engine::Ref<engine::Image> _imgRelationFriend03;
  engine::Ref<engine::Image> _imgRelationFriendLock01;
  engine::Ref<engine::Image> _imgRelationFriendLock02;
  engine::Ref<engine::Image> _imgRelationFriendLock03;

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  void Persuade(eNetPriceFixBuyType kind);
  void SetStance(sStanceInfoUI& block, int64_t stanceIndex, int64_t bars);
  void SetScoutList(int64_t characterIndex);
  void SetBackground(bool on);
  void OpenDressRoom();
  MAP_BarrackHall_02* Hall() const;
  int64_t Held(int64_t itemIndex) const;
  int64_t StepPrice(int32_t step) const;

  std::shared_ptr<tbl::cShopBasicTable_Record> _shopBasicTableRecord;
  int64_t _characterIndex = 0;
  std::shared_ptr<tbl::cCharacterBasicTable_Record> _characterBasicTableRecord;
  std::vector<std::shared_ptr<tbl::cShopSemiGachaTable_Record>> _semiGachaTableRecords;
  std::vector<int64_t> _aStanceSkillIndexs;
  std::vector<int64_t> _bStanceSkillIndexs;
  int16_t _curPersuasionStep = 0;
  int64_t _persuasionTicketTableIndex = 0;
  int64_t _employmentTicketTableIndex = 0;
  int64_t _persuasionInitTicketTableIndex = 0;
  bool _ableBack = true;
  bool _ableSelectChar = true;
  std::vector<rx::Disposable> _subscriptions;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The screen's template with its stance blocks, scout list and ticket
// widgets, and the skill cell's.
void RegisterScoutingHeroTemplates();

}  // namespace VORN
