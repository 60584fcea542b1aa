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
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "tables/gen/Enums.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

namespace tbl {
struct cShopBasicTable_Record;
struct cCharacterBasicTable_Record;
struct cShopSemiGachaTable_Record;
}  // namespace tbl
class MAP_BarrackHall_02;
enum class eNetPriceFixBuyType : int8_t;

class UIPanel_SemiGachaHero : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_SemiGachaHero, Arvelin::UIPanel)

 public:
  static constexpr int64_t kFesoTableIndex = 11;
  static constexpr int64_t kVisTableIndex = 101;

  static void DeclareFields(engine::WidgetFields<UIPanel_SemiGachaHero>& f);
  // [0] the offer row, [1] the hero, [2] an action run once the view is set.
  void Open(engine::AnyArgs args_) override;
  void Show() override;
  void Close(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  void ActiveBtn(bool on);
  // A least form without the stances and scout list: SetUI
  void SetUI(int64_t characterIndex, std::shared_ptr<tbl::cShopBasicTable_Record> row, bool keepList);
  void SetBuyUI();
  // The five ability bars of stance 1 or 2.
  void ShowAbilityBars(int64_t stance);
  void SetFirstScoutUI();
  void SelectScoutCharacter(int64_t characterIndex);
  void SendPkt_SemiGachaStepInit();
  void OnPersuasion();
  void OnEmployment();
  Arvelin::UIButton* BtnPersuasion() const { return _btnPersuasion.Get(); }

  int64_t CharacterIndex() const { return _characterIndex; }
  int16_t CurPersuasionStep() const { return _curPersuasionStep; }
  bool AbleBack() const { return _ableBack; }
  int64_t PersuasionTicketTableIndex() const { return _persuasionTicketTableIndex; }
  int64_t EmploymentTicketTableIndex() const { return _employmentTicketTableIndex; }
  int64_t PersuasionInitTicketTableIndex() const { return _persuasionInitTicketTableIndex; }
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
  void OpenDressRoom();
  MAP_BarrackHall_02* Hall() const;
  int64_t Held(int64_t itemIndex) const;
  int64_t StepPrice(int32_t step) const;

  std::shared_ptr<tbl::cShopBasicTable_Record> _shopBasicTableRecord;
  int64_t _characterIndex = 0;
  std::shared_ptr<tbl::cCharacterBasicTable_Record> _characterBasicTableRecord;
  std::vector<std::shared_ptr<tbl::cShopSemiGachaTable_Record>> _semiGachaTableRecords;
  int16_t _curPersuasionStep = 0;
  int64_t _persuasionTicketTableIndex = 0;
  int64_t _employmentTicketTableIndex = 0;
  int64_t _persuasionInitTicketTableIndex = 0;
  bool _ableBack = true;
  bool _ableSelectChar = true;
  std::vector<rx::Disposable> _subscriptions;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace VORN
