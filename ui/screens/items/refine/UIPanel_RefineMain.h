/*
 * Declares the window class that holds a refine session: the widgets, the current refine type and
 * target count, and the flags of a request or automatic run in progress. The item handlers take
 * picks from the two slots, and the private half turns them into a request of one equipment type
 * and two uids. The answer comes back as a shared reply with the type and character uid, and may
 * be handed on to a reward popup. Other refine widgets can read the session through the const
 * getters, while the state itself stays private.
 */
#pragma once
// The full-screen refine window: one equipment item and one stack of
// material in two slots, refined one request at a time, automatically up to
// a chosen step (artifacts), lowered with a lowering material, or behind the
// safe material's notice. The server decides; low steps show their result
// here, risky ones through UIPopup_RefineReward.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "rx/Disposable.h"
#include <vector>
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "ui/framework/UIActiveWindows.h"
#include "ui/screens/items/refine/RefineEntries.h"
#include "ui/screens/items/refine/UIEntry_RefineMulti.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace NetPacket::C2S {
// A forward declaration is enough here because the reply is named only through a shared_ptr. A
// source file that reads its members has to include the message record header.
struct sNetRecv_ItemRefineT;
}

class UIPanel_RefineMain : public UIPanel_Active {
  VORN_ENGINE_TYPE(UIPanel_RefineMain, UIPanel_Active)

 public:
  using eRefineType = VORN::eRefineType;
  using sRefineInfo = VORN::sRefineInfo;
  using cFilterData = cRefineFilterData;
  // Sizes all four section arrays, the upward and downward buttons and their active marks, so one
  // index from 0 to 14 is valid in each of them.
  static constexpr size_t kSteps = 15;

  static void DeclareFields(engine::WidgetFields<UIPanel_RefineMain>& f);
  static void DeclareParts(engine::TemplateParts<UIPanel_RefineMain>& p);

  // [equipment or material], [equipment, material], or none to reopen as it was.
  void Open(engine::AnyArgs args_) override;
  void Show() override;
  void Hide() override;
  void Back(engine::AnyArgs args_) override;

  // The pointer is borrowed from the Ref and gives no ownership. It can be null while the widget
  // is unbound, so test it before use.
  UIEntry_RefineInventory* Inventory() const { return _inventory.Get(); }
  Arvelin::UIButton* BtnRefine() const { return _btnRefine.Get(); }
  Arvelin::UIButton* BtnBack() const { return _btnBack.Get(); }
  eRefineType RefineType() const { return _refineType; }
  int32_t ApplyRefineCount() const { return _applyRefineCount; }
  bool IsRefine() const { return _isRefine; }
  bool IsAutoRefining() const { return _isAutoRefining; }
  // The reference is const but the filter object behind it is not: whoever holds this pointer
  // shares the panel's own filter, and a change made through it is seen here too.
  const std::shared_ptr<cFilterData>& CurFilterData() const { return _curFilterData; }

  // The item is taken by value, so the handler keeps its own share of it even if the slot or list
  // lets go of it during the call.
  void OnSelectEquipItem(bool select, std::shared_ptr<cItemData> item);
  void OnSelectMaterialItem(bool select, std::shared_ptr<cItemData> item);
  bool OnReleaseEquipItem(std::shared_ptr<cItemData> item);
  bool OnReleaseMaterialItem(std::shared_ptr<cItemData> item);
  void SetAutoRefineCountUI(const std::shared_ptr<cItemData>& equip);
  void OnClickSection(size_t i);
  void OnClickDownSection(size_t i);
  void OnClick_Refine();

  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<Arvelin::UIButton> _btnNotice;
  engine::Ref<Arvelin::UIButton> _btnPercentInfo;
  engine::Ref<Arvelin::UIButton> _btnRefine;
  engine::Ref<Arvelin::UITextTMP> _txtRefine;
  engine::Ref<engine::GameObject> _sectionParent;
  std::array<engine::Ref<Arvelin::UIButton>, kSteps> _btnSections;
  std::array<engine::Ref<Arvelin::UIImage>, kSteps> _imgSectionsActive;
  engine::Ref<engine::GameObject> _downSectionParent;
  std::array<engine::Ref<Arvelin::UIButton>, kSteps> _btnDownSections;
  std::array<engine::Ref<Arvelin::UIImage>, kSteps> _imgDownSectionsActive;
  engine::Ref<Arvelin::UIToggle> _tglNomalRefine;
  engine::Ref<Arvelin::UIToggle> _tglMultiRefine;
  engine::Ref<UITabSet> _tabSet;
  engine::Ref<UIEntry_RefineItemSlot> _slotEquipItem;
  engine::Ref<UIEntry_RefineItemSlot> _slotMaterialItem;
  engine::Ref<UIEntry_RefineInfo> _refineInfo;
  engine::Ref<engine::GameObject> _refineNormal;
  engine::Ref<engine::GameObject> _refineMulti;
  engine::Ref<UIEntry_RefineMulti> _multiRefine;
  engine::Ref<UIEntry_RefineInventory> _inventory;
  engine::Ref<engine::GameObject> _backGroundEfc;
  engine::Ref<engine::GameObject> _fxParticle;

 protected:
  void Awake() override;

 private:
  using Reply = std::shared_ptr<NetPacket::C2S::sNetRecv_ItemRefineT>;
  void SetupUI(std::shared_ptr<cItemData> equip, std::shared_ptr<cItemData> material, bool afresh);
  void StartRefine(bool fromNotice);
  void SendOne();
  void OpenRefineNotice();
  void OpenSafeNotice();
  void SendPkt_ItemRefine(eNetEquipType type, uint64_t equipUid, uint64_t materialUid);
  void RecvPkt_ItemRefine(const Reply& reply, eNetEquipType type, uint64_t charUid);
  void OpenReward(const Reply& reply, bool destroyed);
  void RevealUpdates(const Reply& reply);
  void UpdateEquipStepInfo();
  void WeaponEffect(eNetEquipType type, uint64_t charUid, bool returned);
  // Returns a routine that has to be started, as UIEntry_RefineMultiInfo::ShowResult does.
  // Anything in it that touches members after a wait needs the panel to be still there.
  engine::Routine AutoRefine();
  void StopAutoRefine();
  void EndAutoRefine();
  void ReleaseEquipSlotItem();
  void SetToggles(bool interactable);
  void SetLabel(std::string_view key);
  int32_t Safety(const cItemData& item) const;

  eRefineType _refineType = eRefineType::NORMAL;
  int32_t _applyRefineCount = 0;
  bool _isRefine = false;
  bool _isRefineCycle = false;
  bool _isAutoRefining = false;
  std::shared_ptr<cItemData> _prevItemData;
  // Created together with the panel, so CurFilterData() has an object to give from the start.
  std::shared_ptr<cFilterData> _curFilterData = std::make_shared<cFilterData>();
  // The two routines have separate handles so that one can be stopped without ending the other.
  engine::RoutineHandle _corAutoRefine;
  engine::RoutineHandle _corRelease;
  std::vector<rx::Disposable> _subscriptions;
};

// The reward and odds popups have their own registration, RegisterRefineRewardTemplates.
void RegisterRefineTemplates();

}  // namespace VORN
