/*
 * Shows both teams' members during a guild battle in two lists and keeps them current. Open fills
 * both lists from the battle model, and later member state events refresh only the list of the
 * guild they name. The order of the two lists depends on which side the player's team is on, and
 * it is settled once, as soon as the model knows the side.
 */
#include "ui/screens/guildbattle/UIPopup_GuildBattleSituation.h"

#include <string>

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/guildbattle/GuildBattleRules.h"
#include "ui/screens/guildbattle/GuildBattleUi.h"

namespace VORN {

namespace guild_battle_situation_types {
VORN_REGISTER_TYPE(UIPopup_GuildBattleSituation)
}  // namespace guild_battle_situation_types

namespace {

using Members = std::vector<cGuildBattleData::MemberPtr>;

// Builds one row for each member in display order; a null team gives an empty list.
std::vector<UILoopScrollRect::Row> MemberRows(cGuildBattleData::cTeamInfo* team) {
  std::vector<UILoopScrollRect::Row> rows;
  if (!team) return rows;
  // The sort works in place, so it is given this local copy and the model's own member order stays
  // untouched.
  Members members = team->MemberList();
  for (const auto& m : UIPopup_GuildBattleSituation::GetSortList(members))
    rows.push_back(engine::AnyList{engine::Any(int32_t{2}), engine::Any(m)});
  return rows;
}

}  // namespace

void UIPopup_GuildBattleSituation::DeclareFields(engine::WidgetFields<UIPopup_GuildBattleSituation>& f) {
  using P = UIPopup_GuildBattleSituation;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_ScrollRoot", &P::_ScrollRoot);
  LoopListField(f, "_ScrollRoot/_MyTeamScroll", &P::_MyTeamScroll, {"UISlot_GuildBattleMemberResultItem", {700.0f, 600.0f}});
  // Both lists sit under _ScrollRoot, which makes them siblings; SetTeamScrollLayOut relies on
  // that to order them.
  LoopListField(f, "_ScrollRoot/_EnemyScroll", &P::_EnemyScroll, {"UISlot_GuildBattleMemberResultItem", {700.0f, 600.0f}});
}

void UIPopup_GuildBattleSituation::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_GuildBattleSituation> self(this);
  if (_btnClose)
    _btnClose->onClick().AddListener([] { Arvelin::BaseUIManager::CloseWindow<UIPopup_GuildBattleSituation>(false); });
  // AddTo ties the subscription to this popup, so it ends when the popup is destroyed.
  rx::AddTo(EventManager::OnEventAsObservable<cGvGUpdateEvent>(eEventType::GUILD_BATTLE_UPDATE_MEMBER_STATE)
                .Subscribe([self](const std::shared_ptr<cGvGUpdateEvent>& e) {
                  // Events are skipped while the popup is inactive; nothing is lost, because Open
                  // rebuilds both lists from the model.
                  if (self && e && self->isActiveAndEnabled()) self->UpdateMemberState(e->guildUid);
                }),
            this);
}

void UIPopup_GuildBattleSituation::Init(engine::AnyArgs args_) {
  Arvelin::UIPopup::Init(std::move(args_));
  // The team may not be known yet at this point, so Open and UpdateMemberState try the layout
  // again.
  SetTeamScrollLayOut();
}

VORN_OPEN_SHAPE(UIPopup_GuildBattleSituation, Args<>)
void UIPopup_GuildBattleSituation::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(std::move(args_));
  SetTeamScrollLayOut();
  cGuildBattleData* model = guild_battle::BattleModel();
  if (!model) return;
  if (_MyTeamScroll) _MyTeamScroll->InitItemSetupArguments(MemberRows(model->MyTeamInfo()));
  if (_EnemyScroll) _EnemyScroll->InitItemSetupArguments(MemberRows(model->EnemyTeamInfo()));
}

void UIPopup_GuildBattleSituation::UpdateMemberState(uint64_t guildUid) {
  SetTeamScrollLayOut();
  cGuildBattleData* model = guild_battle::BattleModel();
  if (!model) return;
  cGuildBattleData::cTeamInfo* mine = model->MyTeamInfo();
  cGuildBattleData::cTeamInfo* enemy = model->EnemyTeamInfo();
  // An event for a guild that is neither team changes no list.
  if (mine && mine->GuildUid() == guildUid) {
    if (_MyTeamScroll) _MyTeamScroll->RefreshItemSetupArguments(MemberRows(mine));
  } else if (enemy && enemy->GuildUid() == guildUid) {
    if (_EnemyScroll) _EnemyScroll->RefreshItemSetupArguments(MemberRows(enemy));
  }
}

// Sorts the caller's vector and returns that same vector, so the result lives only as long as the
// argument.
std::vector<cGuildBattleData::MemberPtr>& UIPopup_GuildBattleSituation::GetSortList(Members& members) {
  guild_battle::SortSituation(members);
  return members;
}

void UIPopup_GuildBattleSituation::SetTeamScrollLayOut() {
  cGuildBattleData* model = guild_battle::BattleModel();
  cGuildBattleData::cTeamInfo* mine = model ? model->MyTeamInfo() : nullptr;
  // Once a side has been applied the later calls end here, and the lists are not moved again.
  if (!mine || _IsCompleteLayOutSetting) return;
  _IsCompleteLayOutSetting = true;
  const auto last = [](UILoopVerticalScrollRect* list) {
    if (list) list->transform()->SetAsLastSibling();
  };
  // Each call moves a list to the end, so the one moved last comes second. For TEAM_A the player's
  // list goes first and the enemy's follows; for TEAM_B it is the reverse, which puts team A on
  // top in both cases.
  if (mine->TeamType() == eNetInfluenceType::TEAM_A) {
    last(_MyTeamScroll.Get());
    last(_EnemyScroll.Get());
  } else if (mine->TeamType() == eNetInfluenceType::TEAM_B) {
    last(_EnemyScroll.Get());
    last(_MyTeamScroll.Get());
  } else {
    // The side is neither A nor B yet, so the flag is taken back and the next call tries again.
    _IsCompleteLayOutSetting = false;
  }
}

void RegisterGuildBattleSituationTemplates() {
  RegisterWindowTemplate<UIPopup_GuildBattleSituation>([](engine::TemplateContext&, UIPopup_GuildBattleSituation& p) {
    // The list fills the middle, where the close button sat under its view.
    CloseInCorner(p._btnClose.Get());
  });
}

}  // namespace VORN
