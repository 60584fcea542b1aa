#pragma once
// The running battle's board: both teams' members with their kills, those
// on the battle map first. Team A's list always comes first.
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "framework/UIWindow.h"
#include "state/models/cGuildBattleData.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIPopup_GuildBattleSituation : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_GuildBattleSituation, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_GuildBattleSituation>& f);
  void Init(engine::AnyArgs args_) override;
  void Open(engine::AnyArgs args_) override;
  void UpdateMemberState(uint64_t guildUid);
  static std::vector<cGuildBattleData::MemberPtr>& GetSortList(std::vector<cGuildBattleData::MemberPtr>& members);
  void SetTeamScrollLayOut();

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<engine::RectTransform> _ScrollRoot;
  engine::Ref<UILoopVerticalScrollRect> _MyTeamScroll;
  engine::Ref<UILoopVerticalScrollRect> _EnemyScroll;

 protected:
  void Awake() override;

 private:
  bool _IsCompleteLayOutSetting = false;
};

void RegisterGuildBattleSituationTemplates();

}  // namespace VORN
