/*
 * Collects the buffs on one pawn, filters them by the chosen tab, groups them by skill and hands
 * the groups to a loop list. Opening, or an update event for the shown pawn, goes through
 * SetBuffView, which reads the pawn afresh and ends in Rebuild. Switching tabs calls Rebuild
 * alone, on the buffs stored by the last read. Two sources set from outside, shared by every
 * instance of the view, supply the outlaw penalties and the arena's pawns.
 */
#include "ui/framework/UIPopup_BuffDetailView.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIPartsGrid.h"

namespace VORN {

namespace buff_view_types {
VORN_REGISTER_TYPE(UIPopup_BuffDetailView)
}  // namespace buff_view_types

namespace {
// Held in a function's static so that it exists on first use, whatever the order of static
// initialisation. It stays empty until a source is set, and callers test for that.
std::function<std::vector<sBuffData>()>& BaronPenalties() {
  static std::function<std::vector<sBuffData>()> source;
  return source;
}
UIPopup_BuffDetailView::ArenaPawnSource& ArenaBattlePawns() {
  static UIPopup_BuffDetailView::ArenaPawnSource source;
  return source;
}
}  // namespace

void UIPopup_BuffDetailView::DeclareFields(engine::WidgetFields<UIPopup_BuffDetailView>& f) {
  LoopListField(f, "_buffDetailScroll", &UIPopup_BuffDetailView::_buffDetailScroll, {"UISlot_BuffDetailInfo", {560, 420}});
  f.Field("_btnCloseBuffDetailView", &UIPopup_BuffDetailView::_btnCloseBuffDetailView);
  f.Field("_tglShowBuff", &UIPopup_BuffDetailView::_tglShowBuff);
  f.Field("_tglShowDebuff", &UIPopup_BuffDetailView::_tglShowDebuff);
  TabSetField(f, "_tabSet", &UIPopup_BuffDetailView::_tabSet, {"_tglShowBuff", "_tglShowDebuff"}, 0);
}

void UIPopup_BuffDetailView::LayOut(engine::TemplateContext&, UIPopup_BuffDetailView& w) {
  const auto place = [](engine::Component* part, engine::Vector2 at, engine::Vector2 size) {
    auto* rect = part ? part->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
  };
  place(w._buffDetailScroll.Get(), {0.0f, -30.0f}, {560.0f, 420.0f});
  place(w._tglShowBuff.Get(), {-90.0f, 215.0f}, {170.0f, 44.0f});
  place(w._tglShowDebuff.Get(), {90.0f, 215.0f}, {170.0f, 44.0f});
  CloseInCorner(w._btnCloseBuffDetailView.Get());
}

void UIPopup_BuffDetailView::SetBaronPenaltySource(std::function<std::vector<sBuffData>()> source) {
  BaronPenalties() = std::move(source);
}

void UIPopup_BuffDetailView::SetArenaBattlePawnSource(ArenaPawnSource source) {
  ArenaBattlePawns() = std::move(source);
}

bool UIPopup_BuffDetailView::HasBaronPenaltySource() { return static_cast<bool>(BaronPenalties()); }

bool UIPopup_BuffDetailView::HasArenaBattlePawnSource() { return static_cast<bool>(ArenaBattlePawns()); }

void UIPopup_BuffDetailView::Awake() {
  Arvelin::UIPopup::Awake();
  // The callbacks below hold this reference and test it before use, because they may be called
  // after the window is gone.
  engine::Ref<UIPopup_BuffDetailView> self(this);
  _buffObserver = EventManager::OnEventAsObservable<cBuffUpdateEvent>(eEventType::BUFF_UPDATE)
                      .Subscribe([self](const std::shared_ptr<cBuffUpdateEvent>& e) {
                        // Updates for other pawns, or while the view is inactive, are dropped;
                        // opening reads the pawn again anyway.
                        if (self && e && self->isActiveAndEnabled() && e->_pawnId == self->_curBuffDetailPawnId)
                          self->SetBuffView();
                      });
  if (_btnCloseBuffDetailView)
    _btnCloseBuffDetailView->onClick().AddListener(
        [] { Arvelin::BaseUIManager::CloseWindow<UIPopup_BuffDetailView>(false); });
  _curShowBuffType = eNetBuffType::BUFF;
  const auto tab = [&self](Arvelin::UIToggle* toggle, eNetBuffType type) {
    if (!toggle) return;
    toggle->onValueChanged().AddListener([self, type](bool on) {
      // The toggle being switched off raises this too; only the one switched on chooses the type.
      if (!self || !on) return;
      self->_curShowBuffType = type;
      // Rebuild assigns to _curBuffDatas, so it is given a copy and not the member itself.
      const std::vector<sBuffData> buffs = self->_curBuffDatas;
      self->Rebuild(&buffs);
    });
  };
  tab(_tglShowBuff.Get(), eNetBuffType::BUFF);
  tab(_tglShowDebuff.Get(), eNetBuffType::DEBUFF);
}

void UIPopup_BuffDetailView::OnDestroy() {
  // Ends the subscription made in Awake, so no further update reaches a destroyed view.
  _buffObserver.Dispose();
  Arvelin::UIPopup::OnDestroy();
}

VORN_OPEN_SHAPE(UIPopup_BuffDetailView, Opt<int32_t>)
void UIPopup_BuffDetailView::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int32_t pawnId = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(pawnId);
  // The same pawn again: the close runs once this opening has completed.
  if (pawnId == _curBuffDetailPawnId) Arvelin::BaseUIManager::CloseWindow<UIPopup_BuffDetailView>(false);
  _curBuffDetailPawnId = pawnId;
  SetBuffView();
}

void UIPopup_BuffDetailView::Close(engine::AnyArgs args_) {
  Arvelin::UIPopup::Close(std::move(args_));
  // Forgets the pawn, so that opening the view for it again after a close shows it instead of
  // counting as a repeat that closes.
  _curBuffDetailPawnId = 0;
}

// Gathers penalties first, then passive buffs, then active ones by start time. Rebuild keeps this
// order, so it decides the order of the rows. If no pawn is found, the list is left as it was.
void UIPopup_BuffDetailView::SetBuffView() {
  DataManager* data = DataManager::inst();
  std::shared_ptr<cBasePawnData> pawn;
  if (!data) return;
  // In the arena the battle world holds the pawns of both teams.
  const bool inArenaBattle =
      data->IsCurArenaWorld() && ArenaBattlePawns() && ArenaBattlePawns()(_curBuffDetailPawnId, pawn);
  // Once the arena source has answered true, its answer stands: a null pawn ends the refresh at
  // the next check, with no second look in the data manager.
  if (!inArenaBattle && !data->TryGetPawnData(_curBuffDetailPawnId, pawn)) return;
  if (!pawn) return;
  pawn->RemoveFinishedBuff(false);
  std::vector<sBuffData> buffs;
  if (data->IsUserPawn(_curBuffDetailPawnId) && BaronPenalties()) {
    for (const sBuffData& b : BaronPenalties()()) buffs.push_back(b);
  }
  for (const auto& [index, buff] : pawn->PassiveBuffDataDic()) buffs.push_back(buff);
  std::vector<sBuffData> active;
  for (const auto& [id, buff] : pawn->BuffDataDic()) active.push_back(buff);
  // Stable, so buffs that started at the same time keep the order they had in the dictionary.
  std::stable_sort(active.begin(), active.end(), [](const sBuffData& a, const sBuffData& b) {
    return a.BuffApplyStartupSec() < b.BuffApplyStartupSec();
  });
  buffs.insert(buffs.end(), active.begin(), active.end());
  Rebuild(&buffs);
}

void UIPopup_BuffDetailView::Rebuild(const std::vector<sBuffData>* buffs) {
  if (!buffs) return;
  _curBuffDatas = *buffs;
  UILoopVerticalScrollRect* list = _buffDetailScroll.Get();
  if (_curBuffDatas.empty()) {
    if (list) list->Clear();
    return;
  }
  std::vector<std::shared_ptr<cBuffDetailData>> groups;
  for (const sBuffData& b : _curBuffDatas) {
    const auto ability = detail::Row(TableManager::skillAbilityTable(), b.AbilityIdx());
    // A buff whose ability has no table row cannot be sorted into a tab and is left out.
    if (!ability) continue;
    const bool isBuff = ability->ABILITY_BUFF_TYPE == eNetBuffType::BUFF;
    // Every type other than BUFF counts as a debuff here, so each remaining buff shows under
    // exactly one tab.
    if (isBuff != (_curShowBuffType == eNetBuffType::BUFF)) continue;
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&b](const auto& g) { return g->_skillIndex == b.SkillTableIndex(); });
    // Groups stand in the order their skill first appears: buffs of skills 7, 9, 7 give a row for
    // 7 with two buffs, then a row for 9 with one.
    if (it == groups.end()) {
      groups.push_back(std::make_shared<cBuffDetailData>(cBuffDetailData{_curBuffDetailPawnId, b.SkillTableIndex(), {}}));
      it = groups.end() - 1;
    }
    (*it)->_buffDatas.push_back(b);
  }
  if (!list) return;
  // The old rows go first, so a tab with no matching buffs ends up empty.
  list->ClearCells();
  if (!groups.empty()) list->InitItemSetupArguments(groups);
}

}  // namespace VORN
