#pragma once
// A spare hero slot base that no HUD view makes: the hero's level,
// experience, labelled HP and SP bars, leader mark, and buff icons grouped by
// their ability's icon group.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIControl.h"
#include "runtime/Dictionary.h"
#include "shell/BuffData.h"

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace Arvelin {
class UIButton;
}

namespace VORN {

class cUserPawnData;
class UIEntry_BuffItemFactory;
class UISlot_Buff;

class UISlot_TeamCharacterSlotBase : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_TeamCharacterSlotBase, Arvelin::UISlot)

 public:
  struct sMyTeamCharacterUI {
    std::vector<engine::Ref<engine::GameObject>> _selectUI;
    engine::Ref<Arvelin::UIButton> _btnSelect;
    engine::Ref<engine::Image> _imgFace;
    engine::Ref<engine::Text> _txtName;
    engine::Ref<engine::Text> _txtLv;
    engine::Ref<engine::Slider> _sldExp;
    engine::Ref<engine::Text> _txtHp;
    engine::Ref<engine::Slider> _sldHp;
    engine::Ref<engine::Text> _txtMp;
    engine::Ref<engine::Slider> _sldMp;
    engine::Ref<engine::Image> _imgClass;
    engine::Ref<engine::Transform> _buffSlotTM;
    engine::Ref<Arvelin::UIButton> _btnBuffDetailView;
  };
  struct sBuffInfo {
    runtime::Dictionary<int32_t, sBuffData> _buffDataDic;
    engine::Ref<UISlot_Buff> _buffUI;
  };

  void Setup(const engine::AnyArgs&) override {}
  virtual void SetupPawnData(const std::shared_ptr<cUserPawnData>& pawnData);
  virtual void ShowBuffDetailView() {}
  void RefreshLevelUI(int32_t pawnId);
  void RefreshExpUI(uint64_t heroId);
  void RefreshSelectUI(uint64_t heroId);
  void OnBuffAdd(const sBuffData& buff);
  void OnBuffDelete(int32_t buffId);
  // The icon groups in order of their icons' places.
  std::vector<int32_t> IconGroups() const;

  sMyTeamCharacterUI _teamCharUI;
  engine::Ref<UIEntry_BuffItemFactory> _buffItemFactory;

 protected:
  engine::Routine Start() override;

 private:
  void RefreshExp();

  runtime::Dictionary<int32_t, sBuffInfo> _buffInfoDic;
  int32_t _lastInsertDebuffAbilityGroup = 0;
  std::shared_ptr<cUserPawnData> _pawnData;
  int32_t _slotIndex = 0;
  uint64_t _uid = 0;
  int32_t _pawnId = 0;
};

}  // namespace VORN
