/*
 * Shows what each hero of a finished arena match contributed, one round at a time, with the home
 * and away sides together. Open stores both histories and the round winners, and paging changes
 * _round and redraws from those stored histories without a new request. A redraw first finds the
 * round's largest value, then builds the slot data whose bar lengths are measured against it, so
 * that order matters. A family's name change is written into the stored heroes and redraws the
 * side concerned.
 */
#include "ui/screens/arena/UIPopup_PvPContribution.h"

#include <algorithm>
#include <string>

#include "engine/OpenShape.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Templates.h"
#include "runtime/Format.h"
#include "shell/AssetManager.h"
#include "shell/EventManager.h"
#include "shell/RichTextEscape.h"
#include "state/cOtherPawnData.h"
#include "tables/TableManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/arena/ArenaUi.h"

namespace VORN {

namespace arena_contribution_types {
VORN_REGISTER_TYPE(UIPopup_PvPContribution)
VORN_REGISTER_TYPE(UISlot_PvPContribution_CharSlot)
}  // namespace arena_contribution_types

namespace {

using TM = TableManager;
using UIData = UIPopup_PvPContribution::sContributionUIData;

// The maximum must come from SetMaxValue for the same round, which keeps the ratio of a positive
// value at 1 or less. With a maximum of 2000, a value of 500 gives 0.25.
float ContributionRatio(int32_t value, float max) {
  // A round where nobody did anything never divides.
  return value == 0 ? 0.0f : static_cast<float>(value) / max;
}

}  // namespace

// ---- Hero slot ------------------------------------------------------------------------------

void UISlot_PvPContribution_CharSlot::DeclareFields(engine::WidgetFields<UISlot_PvPContribution_CharSlot>& f) {
  using S = UISlot_PvPContribution_CharSlot;
  f.Field("_imgFace", &S::_imgFace);
  f.Field("_sldAttackDamage", &S::_sldAttackDamage);
  f.Field("_sldHitDamage", &S::_sldHitDamage);
  f.Field("_sldHealValue", &S::_sldHealValue);
  f.Field("_txtAttackDamage", &S::_txtAttackDamage);
  f.Field("_txtHitDamage", &S::_txtHitDamage);
  f.Field("_txtHealValue", &S::_txtHealValue);
  f.Field("_txtContributionValue", &S::_txtContributionValue);
}

void UISlot_PvPContribution_CharSlot::Setup(const engine::AnyArgs& args_) {
  // Missing or wrong arguments leave the slot showing what it had.
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(_uiData)) return;
  engine::Ref<UISlot_PvPContribution_CharSlot> self(this);
  // Only the latest set-up's face lands; a hero without one clears the last.
  const uint64_t load = ++_faceLoad;
  // The number is copied into the callback. If set-up 4 starts while the face for set-up 3 is
  // loading, _faceLoad is 4 when the older face arrives, and that face is ignored.
  StartRoutine(AssetManager::LoadPCFaceIcon(_uiData._characterTableIndex, [self, load](engine::Sprite* s) {
    if (self && self->_imgFace && self->_faceLoad == load) self->_imgFace->SetSprite(s);
  }));
  const auto bar = [](const engine::Ref<Arvelin::UISlider>& slider, float ratio) {
    if (slider) slider->SetValueWithoutNotify(ratio);
  };
  bar(_sldAttackDamage, _uiData._attackDamagePer);
  bar(_sldHitDamage, _uiData._hitDamagePer);
  bar(_sldHealValue, _uiData._healValuePer);
  // The texts carry the full amounts with digit grouping, 12345 as 12,345, while the bars above
  // show shares of the round's maximum.
  arena_ui::Label(_txtAttackDamage.Get(), runtime::Format("{0:N0}", {_uiData._attackDamage}));
  arena_ui::Label(_txtHitDamage.Get(), runtime::Format("{0:N0}", {_uiData._hitDamage}));
  arena_ui::Label(_txtHealValue.Get(), runtime::Format("{0:N0}", {_uiData._healValue}));
  // Despite its name, this label is given the hero's level.
  arena_ui::Label(_txtContributionValue.Get(), TM::GetLocalizeString("UI_PIONEER_REIN_LEVEL", {_uiData._characterLevel}));
}

// ---- Popup ----------------------------------------------------------------------------------

void UIPopup_PvPContribution::DeclareFields(engine::WidgetFields<UIPopup_PvPContribution>& f) {
  using P = UIPopup_PvPContribution;
  // The two team sides are missing here because the template at the end binds them by path.
  f.Field("_txtRound", &P::_txtRound);
  f.Field("_btnLeft", &P::_btnLeft);
  f.Field("_btnRight", &P::_btnRight);
  f.Field("_btnExit", &P::_btnExit);
}

engine::Routine UIPopup_PvPContribution::Start() {
  engine::Ref<UIPopup_PvPContribution> self(this);
  arena_ui::OnClick(_btnRight.Get(), [self] {
    // Paging right asks the home history for a later round and paging left asks the away history
    // for an earlier one. With rounds 0 to 2 on both sides, right does nothing at 2 and left does
    // nothing at 0.
    if (!self || !self->_homeHistoryDatas.contains(self->_round + 1)) return;
    ++self->_round;
    self->RefreshUI();
  });
  arena_ui::OnClick(_btnLeft.Get(), [self] {
    if (!self || !self->_awayHistoryDatas.contains(self->_round - 1)) return;
    --self->_round;
    self->RefreshUI();
  });
  arena_ui::OnClick(_btnExit.Get(), [self] {
    if (self) self->Back(std::nullopt);
  });
  _renamed = EventManager::OnEventAsObservable<cFamilyChangeNameEvent>(eEventType::USER_FAMILY_CHANGE_NAME)
                 .Subscribe([self](const std::shared_ptr<cFamilyChangeNameEvent>& e) {
                   // A change that arrives while the popup isn't showing is skipped.
                   if (!self || !e || !self->IsShow()) return;
                   const auto first = [](const HeroList& list) { return list.empty() || !list[0] ? nullptr : list[0]; };
                   // The side's heroes take the new name in every round, so paging keeps it.
                   const auto rename = [&e](ArenaContributionSide& side) {
                     for (auto& [round, heroes] : side)
                       for (const auto& hero : heroes)
                         if (hero && hero->FamilyUid() == e->_familyUid) hero->SetFamilyName(e->_changeName);
                   };
                   // The first hero of the current round stands for its side's owner. An empty
                   // round, or a null first hero, gives no match for that side.
                   const auto home = first(self->RoundList(self->_homeHistoryDatas));
                   const auto away = first(self->RoundList(self->_awayHistoryDatas));
                   if (home && home->FamilyUid() == e->_familyUid) {
                     rename(self->_homeHistoryDatas);
                     // Redrawing one side is enough and _maxValue still holds, because neither the
                     // round nor the contributions have changed.
                     self->RefreshContributionUI(self->_blueTeamContributionUI, eArenaTeamSide::Home,
                                                 self->RoundList(self->_homeHistoryDatas));
                   } else if (away && away->FamilyUid() == e->_familyUid) {
                     rename(self->_awayHistoryDatas);
                     self->RefreshContributionUI(self->_redTeamContributionUI, eArenaTeamSide::Away,
                                                 self->RoundList(self->_awayHistoryDatas));
                   }
                 });
  // Nothing is awaited; the statement makes this function a coroutine, as its return type
  // requires.
  co_return;
}

void UIPopup_PvPContribution::OnDestroy() {
  _renamed.Dispose();
  Arvelin::UIPopup::OnDestroy();
}

// Takes either no arguments or both histories and the winners. Without them the popup shows the
// match it already holds, starting from the first round again.
VORN_OPEN_SHAPE(UIPopup_PvPContribution,
                OneOf<Args<>, Args<ArenaContributionSide, ArenaContributionSide, ArenaRoundWinners>>)
void UIPopup_PvPContribution::Open(engine::AnyArgs args_) {
  if (args_ && args_->size() >= 3) {
    ArenaContributionSide home, away;
    ArenaRoundWinners winners{};
    (*args_)[0].TryGet(home);
    (*args_)[1].TryGet(away);
    (*args_)[2].TryGet(winners);
    // The histories were taken out of args_ before it is moved into the base call. An argument of
    // another type leaves its local empty, so that side is drawn without heroes.
    _homeHistoryDatas = std::move(home);
    _awayHistoryDatas = std::move(away);
    _winnerTeams = winners;
  }
  Arvelin::UIPopup::Open(std::move(args_));
  _round = 0;
  RefreshUI();
}

// Gives the side's heroes for the current round. A round the side lacks yields one shared empty
// list, so callers can keep a reference and need no null check, and looking it up adds no entry to
// the history.
const UIPopup_PvPContribution::HeroList& UIPopup_PvPContribution::RoundList(const ArenaContributionSide& side) const {
  static const HeroList kNone;
  const auto it = side.find(_round);
  return it == side.end() ? kNone : it->second;
}

void UIPopup_PvPContribution::RefreshUI() {
  // Rounds count from 0 inside and from 1 on screen, so _round 0 reads ROUND 1.
  arena_ui::Label(_txtRound.Get(), runtime::Format("ROUND {0}", {_round + 1}));
  // Has to precede both sides, whose bars are divided by this maximum.
  SetMaxValue();
  RefreshContributionUI(_redTeamContributionUI, eArenaTeamSide::Away, RoundList(_awayHistoryDatas));
  RefreshContributionUI(_blueTeamContributionUI, eArenaTeamSide::Home, RoundList(_homeHistoryDatas));
}

void UIPopup_PvPContribution::SetMaxValue() {
  // Starting from zero keeps a quiet round from being measured against the busier one shown before
  // it.
  _maxValue = 0.0f;
  for (const HeroList* list : {&RoundList(_homeHistoryDatas), &RoundList(_awayHistoryDatas)})
    for (const auto& hero : *list) {
      if (!hero) continue;
      // Both sides and all three kinds share one scale, so bars can be compared across the whole
      // popup. If the round's highest value is a heal of 2000, an attack of 1000 fills half its
      // bar and 400 damage taken fills a fifth.
      for (const auto type : {eContributionType::AttackDamage, eContributionType::HitDamage, eContributionType::HealValue})
        _maxValue = std::max(_maxValue, static_cast<float>(hero->GetContributionValue(type)));
    }
}

UIData UIPopup_PvPContribution::SetupContributionUIData(int64_t tableIndex, int32_t level, int32_t attack, int32_t hit,
                                                        int32_t heal) const {
  UIData d;
  d._characterTableIndex = tableIndex;
  d._characterLevel = level;
  d._attackDamage = attack;
  d._attackDamagePer = ContributionRatio(attack, _maxValue);
  d._hitDamage = hit;
  d._hitDamagePer = ContributionRatio(hit, _maxValue);
  d._healValue = heal;
  d._healValuePer = ContributionRatio(heal, _maxValue);
  return d;
}

std::vector<UIData> UIPopup_PvPContribution::CalculContributionValue(const HeroList& heroes) const {
  std::vector<UIData> out;
  for (const auto& hero : heroes) {
    // Null heroes are dropped and later ones move up, so positions here can differ from those in
    // the history.
    if (!hero) continue;
    out.push_back(SetupContributionUIData(hero->GetTableIndex(), hero->GetLevel(),
                                          hero->GetContributionValue(eContributionType::AttackDamage),
                                          hero->GetContributionValue(eContributionType::HitDamage),
                                          hero->GetContributionValue(eContributionType::HealValue)));
  }
  return out;
}

void UIPopup_PvPContribution::RefreshContributionUI(sContributionUI& ui, eArenaTeamSide team, const HeroList& heroes) {
  // The bounds are tested before the lookup. A round with no recorded winner counts as not won for
  // either side, and both then show the second sprite.
  const bool won = _round >= 0 && static_cast<size_t>(_round) < _winnerTeams.size() &&
                   _winnerTeams[static_cast<size_t>(_round)] == team;
  if (ui._imgResult) ui._imgResult->SetSprite(_sprResult[won ? 0 : 1].Get());
  // The name is escaped so that markup characters in it appear as text. It comes from the first
  // hero, and a missing first hero leaves the label blank.
  arena_ui::Label(ui._txtFamilyName.Get(), heroes.empty() || !heroes[0] ? std::string()
                                                                        : EscapeRichText(heroes[0]->FamilyName()));
  const auto data = CalculContributionValue(heroes);
  for (size_t i = 0; i < ui._charSlots.size(); ++i) {
    UISlot_PvPContribution_CharSlot* slot = ui._charSlots[i].Get();
    if (!slot) continue;
    // Slots beyond the data are hidden instead of keeping heroes from another round; with two
    // heroes the third slot disappears. Heroes beyond the number of slots are not shown.
    arena_ui::ShowPart(slot, i < data.size());
    if (i < data.size()) slot->Setup(engine::AnyList{engine::Any(data[i])});
  }
}

// ---- Template -------------------------------------------------------------------------------

void RegisterArenaContributionTemplates() {
  RegisterWindowTemplate<UIPopup_PvPContribution>([](engine::TemplateContext& t, UIPopup_PvPContribution& w) {
    // Two sides of three hero slots each, the away side first.
    for (auto [name, side] : {std::pair{"_redTeamContributionUI", &w._redTeamContributionUI},
                              std::pair{"_blueTeamContributionUI", &w._blueTeamContributionUI}}) {
      // Path of one side's parts; its slots follow as numbered children, such as
      // _redTeamContributionUI/_charSlots/0.
      const std::string root(name);
      side->_txtFamilyName = t.Widget<Arvelin::UITextTMP>(root + "/_txtFamilyName");
      side->_imgResult = t.Widget<Arvelin::UIImage>(root + "/_imgResult");
      for (size_t i = 0; i < side->_charSlots.size(); ++i)
        side->_charSlots[i] = t.Widget<UISlot_PvPContribution_CharSlot>(root + "/_charSlots/" + std::to_string(i));
    }
    // Static, so the atlas is created once, on the first build, and outlives the windows that use
    // its sprites.
    static engine::SpriteAtlas results("UIPopup_PvPContribution");
    // The order is fixed by RefreshContributionUI, which takes index 0 for a won round and 1
    // otherwise.
    w._sprResult[0] = results.Add("SPR_PvP_Contribution_Win");
    w._sprResult[1] = results.Add("SPR_PvP_Contribution_Lose");
    LayOutPartsOnGrid(w.transform());
  });
}

}  // namespace VORN
