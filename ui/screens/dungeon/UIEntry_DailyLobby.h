#pragma once
// The daily dungeon tab: a weekly group's stages (the limited-time lobby's
// rows), the selected stage with its open day, powers, remaining time, price
// and the team that may enter, and the weekday popup of the allowed heroes.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "tables/gen/cWaypointTable.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/screens/dungeon/UIEntry_DemonicLobby.h"

namespace engine {
class Image;
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class UISlot_CharacterItem;
class UIEntry_PetIcon;

class UIEntry_DailyLobby : public UIEntry_DungeonLobbyBase {
  VORN_ENGINE_TYPE(UIEntry_DailyLobby, UIEntry_DungeonLobbyBase)
 public:
  static constexpr size_t kTeamSlots = 3;
  static void DeclareFields(engine::WidgetFields<UIEntry_DailyLobby>& f);
  // [panel].
  void Setup(const engine::AnyArgs& args_) override;
  void Close() override;
  void OnSelectedMap(const StageRecord& record_);
  void UpdateTeamCharInfo();
  void OnClickEnter();
  const std::vector<int64_t>& LimitChars() const { return _limitChars; }
  const std::vector<int64_t>& DropIdxs() const { return _dropIdxs; }

  engine::Ref<engine::Image> _imgBG;
  engine::Ref<UILoopVerticalScrollRect> _items;
  engine::Ref<UITextTMPEx> _txtDungeonName;
  engine::Ref<UITextTMPEx> _txtRequireLv;
  engine::Ref<UITextTMPEx> _txtRequirePow;
  engine::Ref<UITextTMPEx> _txtUserPow;
  engine::Ref<UITextTMPEx> _txtDescription;
  engine::Ref<UITextTMPEx> _txtRemainTime;
  engine::Ref<UITextTMPEx> _txtPrice;
  std::array<engine::Ref<UISlot_CharacterItem>, kTeamSlots> _curTeamChars;
  engine::Ref<UIEntry_PetIcon> _curTeamPet;
  engine::Ref<Arvelin::UIButton> _btnEditAbility;
  engine::Ref<Arvelin::UIButton> _btnRewardInfo;
  engine::Ref<Arvelin::UIButton> _btnAvailableChar;
  engine::Ref<Arvelin::UIButton> _btnEnter;
  std::shared_ptr<StageKeyHolder> _currentKey = std::make_shared<StageKeyHolder>(1);

 protected:
  void Awake() override;

 private:
  void OpenTeamManage();
  std::string _currentBGAssetKey;
  std::vector<int64_t> _limitChars;
  std::vector<int64_t> _dropIdxs;
  std::shared_ptr<tbl::cWaypointTable_Record> _waypointTable;
};

// The heroes each weekday's dungeon lets in, Monday first.
class UIPopup_DungeonDaily : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_DungeonDaily, Arvelin::UIPopup)
 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_DungeonDaily>& f);
  // [optional 64-bit map-limit index].
  void Open(engine::AnyArgs args_) override;
  void OnClickTap(bool isClick_, int32_t tapIdx_);
  int64_t MapLimitIdx() const { return _mapLimitIdx; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  std::array<engine::Ref<Arvelin::UIToggle>, 7> _tglDays;
  engine::Ref<UILoopVerticalScrollRect> _chars;

 protected:
  void Awake() override;

 private:
  int64_t _mapLimitIdx = 0;
};

void RegisterDailyLobbyTemplates();
// The tab's parts inside the dungeon screen's template.
void BuildDailyLobbyParts(UIEntry_DailyLobby& lobby);

}  // namespace VORN
