#pragma once
// The dress room's window over its side world: the hero list, the clothes
// and weapon tabs, the weapon tab's stance choice, the costume list, a
// toggle that hides most of the interface, back, home and scouting. Picking
// a hero, tab, stance or card only changes what the stage shows; the costume
// list's button commits, and a purchase goes out from here.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "messages/common/CostumeRecords_generated.h"
#include "messages/common/ItemEnums_generated.h"
#include "rx/Disposable.h"
#include "tables/gen/TableForward.h"
#include "ui/screens/character/hero/UIEntry_CharacterList.h"

namespace engine {
template <class T>
class WidgetFields;
template <class T>
class TemplateParts;
}  // namespace engine

namespace VORN {

class MAP_DressRoom_01;
class UIEntry_CostumeInfo;
class UIEntry_CostumeAbilityInfo;
class UIEntry_CostumeInfoPopup;
class ZiredToggle;

class UIPanel_DressRoom : public UIPanel_CharacterListBase {
  VORN_ENGINE_TYPE(UIPanel_DressRoom, UIPanel_CharacterListBase)

 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_DressRoom>& f);
  static void DeclareParts(engine::TemplateParts<UIPanel_DressRoom>& p);

  // [0] hero index, [1] an optional action (the stage's camera set-up).
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  void Show() override;
  void InitCharacterList() override;
  void SelectPlayerCharacterSlot(UISlot_CharacterBase* slot, int64_t characterIndex) override;
  virtual void OnPointerDown() {}

  void ActiveUI(bool active);
  void ChangeStance(int64_t stance);
  void LoadStanceImage();
  void RefreshScoutBtn();
  void OpenScoutScene();
  void SendPkt_CostumeBuy(const std::shared_ptr<tbl::cShopBasicTable_Record>& record, eNetPriceFixBuyType buyType);
  engine::Routine WaitNewCharacter();

  eNetCostumeType CurCostumeType() const { return _curCostumeCategory; }
  uint64_t CurCharUid() const { return _curCharUid; }
  int64_t CurSelectCharacterIndex() const { return _curSelectCharacterIndex; }
  int64_t CurSelectCostumeIndex() const { return _curSelectCostumeIndex; }
  void SetCurSelectCostumeIdx(int64_t index) { _curSelectCostumeIndex = index; }
  int64_t CurClothesCostumeIdx() const { return _curSelectCostumeIndex_Clothes; }
  int64_t CurWpnCostumeIdx() const { return _curSelectCostumeIndex_Weapon; }
  int64_t CurSelectItemIndex() const { return _curSelectItemIndex; }
  int64_t CurStanceIndex() const { return _curStanceIndex; }
  bool IsInterfaceHidden() const { return _isHide; }
  MAP_DressRoom_01* DressWorld() const;
  UIEntry_CostumeInfo* CostumeInfo() const { return _costumeInfo.Get(); }
  UIEntry_CostumeAbilityInfo* CostumeAbilityInfo() const { return _costumeAbilityInfo.Get(); }
  UIEntry_CostumeInfoPopup* CostumeInfoPopup() const { return _costumeInfoPopup.Get(); }
  // A card's info button: the hero's illustration, stats and stances over the stage.
  void ShowHeroInfo(int64_t characterIndex);

  engine::Ref<Arvelin::UIButton> _backBtn;
  engine::Ref<Arvelin::UIButton> _homeBtn;
  engine::Ref<Arvelin::UIToggle> _tglHideUI;
  engine::Ref<Arvelin::UIToggle> _tglChangeType_Clothes;
  engine::Ref<Arvelin::UIToggle> _tglChangeType_Weapon;
  engine::Ref<engine::RectTransform> _tfStanceTglGroup;
  engine::Ref<Arvelin::UIToggle> _tglCharacterStance01;
  engine::Ref<Arvelin::UIToggle> _tglCharacterStance02;
  engine::Ref<Arvelin::UIImage> _imgStance01;
  engine::Ref<Arvelin::UIImage> _imgStance02;
  engine::Ref<Arvelin::UITextTMP> _txtTglCostume_Clothes;
  engine::Ref<Arvelin::UITextTMP> _txtTglCostume_Weapon;
  engine::Ref<Arvelin::UITextTMP> _hideUIStr;
  engine::Ref<UIEntry_CostumeInfo> _costumeInfo;
  std::vector<engine::Ref<engine::RectTransform>> _contensUIArr;
  engine::Ref<ZiredToggle> _tabZired;
  engine::Ref<ZiredToggle> _stanceZired;
  engine::Ref<Arvelin::UIButton> _btnScout;
  // The shown hero's base stats and stance skills.
  engine::Ref<UIEntry_CostumeAbilityInfo> _costumeAbilityInfo;
  engine::Ref<UIEntry_CostumeInfoPopup> _costumeInfoPopup;

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  void OnClothesTab();
  void OnWeaponTab();
  void OnClickCostumeCard(int64_t characterIndex, int64_t costumeIndex);
  void SetHideUI(bool hide);
  void LeaveToField(bool home);
  void SetupAbilityInfo();
  void HideHeroInfo();
  // The stage's model (and, on the weapon tab, its weapon) is still being built.
  bool IsModelPending() const;

  eNetCostumeType _curCostumeCategory = eNetCostumeType::CLOTHES;
  uint64_t _curCharUid = 0;
  int64_t _curSelectCharacterIndex = 0;
  int64_t _curSelectCostumeIndex = 0;
  int64_t _curSelectCostumeIndex_Clothes = 0;
  int64_t _curSelectCostumeIndex_Weapon = 0;
  int64_t _curSelectItemIndex = 0;
  int64_t _tabClothesCostumeIndex = 0;
  int64_t _tabWeaponCostumeIndex = 0;
  int64_t _stanceIndex01 = 0;
  int64_t _stanceIndex02 = 0;
  int64_t _curStanceIndex = 0;
  bool _isReady = false;
  bool _isHide = false;
  bool _isAbleBack = false;
  engine::Ref<MAP_DressRoom_01> _dressWorld;
  engine::RoutineHandle _stanceIconLoad[2];
  uint64_t _stanceIconGeneration = 0;
  std::vector<rx::Disposable> _subscriptions;
};

void RegisterDressRoomTemplates();

}  // namespace VORN
