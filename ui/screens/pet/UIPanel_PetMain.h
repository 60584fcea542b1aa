#pragma once
// The full-screen pet panel: four tabs (management, synthesis, fixation,
// incubation) with the alarm marks of fixation and hatching, the 3D preview
// stage the management tab shows its pet on, and the pet requests the tabs
// send through it (synthesis, exchange, fixation, egg registration, fast
// hatching, hatching). Summon and release go through the pet model.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "ui/framework/UIActiveWindows.h"
#include "ui/framework/UINetPushUI.h"
#include "ui/screens/pet/UIEntry_PetManage.h"
#include "ui/screens/pet/UIEntry_PetFixation.h"
#include "ui/screens/pet/UIEntry_PetIncubation.h"
#include "ui/screens/pet/UIEntry_PetMix.h"

namespace engine {
class GraphicRaycaster;
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class PhotoZone;
namespace NetPacket {
struct sNetPetBaseInfoT;
namespace C2S {
struct sNetRecv_PetSyntheticT;
}  // namespace C2S
}  // namespace NetPacket

class UIPanel_PetMain : public UIPanel_Active, public IPetMainAlarm {
  VORN_ENGINE_TYPE(UIPanel_PetMain, UIPanel_Active)
 public:
  static constexpr size_t kTabs = 4;
  static constexpr int32_t kFixationTab = 2;
  static constexpr int32_t kIncubationTab = 3;
  using WaitHide = std::function<void()>;

  static void DeclareFields(engine::WidgetFields<UIPanel_PetMain>& f);
  engine::Routine Load(engine::AnyArgs args_) override;
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Final(engine::AnyArgs args_) override;

  void OnClickContentsTap(bool click_, int32_t tapIdx_);
  void UpdateUI();
  void HatchingAlarm(bool isComplete_) override;
  void AcquireAlarm() override;
  void DestroyPhotoZone() override;

  void SendPkt_PetMix(std::vector<std::shared_ptr<NetPacket::sNetPetBaseInfoT>> petIdxs_,
                      std::function<void(std::shared_ptr<NetPacket::C2S::sNetRecv_PetSyntheticT>, WaitHide)> onFunc_);
  void SendPkt_PetExchange(int64_t petIdx_, int64_t itemOrCubeIdx_, int32_t petSequence_,
                           std::function<void(int64_t, int32_t)> onFunc_);
  void SendPkt_PetEggRegistration(int64_t incubationIdx_, int64_t eggIdx_, std::function<void()> onFunc_);
  void SendPkt_PetHatchFast(int64_t incubationIdx_, std::function<void()> onFunc_);
  void SendPkt_PetHatch(int64_t incubationIdx_, std::function<void(std::vector<int64_t>, WaitHide)> onFunc_);
  void SendPkt_PetFixed(int64_t petIdx_, int32_t petSequence_, std::function<void(bool, int64_t, int32_t)> onFunc_);
  // The item that stands for a pet: the first function row naming it that is
  // not a row of a box, a character, a map charge or a skill.
  static int64_t PetItemIndex(int64_t petIdx_);

  Arvelin::UIButton* BtnHome() const { return _btnHome.Get(); }
  UIEntry_PetManage* PetManage() const { return _petManage.Get(); }
  int32_t PrevTapIdx() const { return _prevTapIdx; }
  PhotoZone* PetZone() const { return _objPetZone.Get(); }

  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnHome;
  std::array<engine::Ref<Arvelin::UIToggle>, kTabs> _tglTaps;
  std::array<engine::Ref<Arvelin::UIImage>, kTabs> _imgAlarmMarks;
  engine::Ref<UIEntry_PetManage> _petManage;
  engine::Ref<UIEntry_PetMix> _petMix;
  engine::Ref<UIEntry_PetFixation> _petFixation;
  engine::Ref<UIEntry_PetIncubation> _petIncubation;
  engine::Ref<Arvelin::UIImage> _imgWaitGachaBG;

 protected:
  void Awake() override;

 private:
  void RefreshFixationAlarm();
  void StorePetZone(PhotoZone* zone);
  WaitHide MakeWaitHide();

  int32_t _prevTapIdx = 0;
  // Moved on by every open and close: a stage made for an earlier showing only waits.
  uint32_t _showSerial = 0;
  engine::Ref<PhotoZone> _objPetZone;
};

void RegisterPetMainTemplates();

}  // namespace VORN
