#pragma once
// The title stage's world list: a tab of recommended worlds (comfortable
// ones, by order) and a tab of all worlds, one row per world. A row under
// maintenance opens the notice; one that takes no new family refuses.
#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "tables/GameServerInfo.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManagerSprites.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UISlot_ServerListItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ServerListItem, Arvelin::UISlot)

 public:
  static constexpr const char* NEED_BINDING = "바인딩 필요";
  static constexpr int OLD_SERVER_COUNT = 3;
  static const engine::Color COLOR_COMFORT;
  static const engine::Color COLOR_CROWDED;
  static const engine::Color COLOR_FULL;
  static engine::Color CrowdedColor(Types::eCrowdedType type);

  static void DeclareFields(engine::WidgetFields<UISlot_ServerListItem>& f);

  // One argument: the row's world.
  void Setup(const engine::AnyArgs& args_) override;
  void OnClickServerListItem();

  engine::Ref<Arvelin::UIButton> _btnServerListItem;
  engine::Ref<Arvelin::UITextTMP> _textFamilyCount;
  engine::Ref<Arvelin::UITextTMP> _textServerName;
  engine::Ref<Arvelin::UITextTMP> _textFamilyCreatableState;
  engine::Ref<Arvelin::UIImage> _imgDensityStateIcon;
  engine::Ref<Arvelin::UIImage> _imgNewIcon;
  int32_t _worldId = 0;
  std::optional<Types::sGameServerInfo> _serverInfo;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  UIManagerSprites::Request _markRequest;
};

class UIPopup_ServerSelect : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_ServerSelect, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_ServerSelect>& f);

  // One argument, once: the worlds (a list of sGameServerInfo).
  void Init(engine::AnyArgs args_) override;
  void Open(engine::AnyArgs args_) override;
  // Chooses the world for the start screen; connects nothing.
  void ConnectToWorldServer(int32_t worldId);

  // Comfortable worlds by order, ties kept as listed.
  static std::vector<Types::sGameServerInfo> RecommendedWorlds(const std::vector<Types::sGameServerInfo>& worlds);
  const std::vector<Types::sGameServerInfo>& worldServerList() const { return _worldServerList; }
  // The worlds the list shows now, in row order.
  const std::vector<Types::sGameServerInfo>& shownWorlds() const { return _shown; }

  engine::Ref<Arvelin::UIButton> _buttonClose;
  engine::Ref<Arvelin::UIToggle> _toggleRecommendServerTab;
  engine::Ref<Arvelin::UIToggle> _toggleAllServerTab;
  engine::Ref<Arvelin::UIToggle> _toggleMyCharacterServerTab;
  engine::Ref<UILoopScrollRect> _scrollRectServerList;

 protected:
  void Awake() override;

 private:
  void Fill(std::vector<Types::sGameServerInfo> worlds);
  void ShowAll();

  std::vector<Types::sGameServerInfo> _worldServerList;
  std::vector<Types::sGameServerInfo> _shown;
};

// Registers the list's and the row's templates.
void RegisterServerSelectTemplates();

}  // namespace VORN
