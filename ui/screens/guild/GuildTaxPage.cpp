/*
 * Shows how the guild battle's tax reward is shared out, lets an officer change the split and
 * sends it. The page copies the server's member list into _memberData, has guildtab::SplitTax
 * write each share, and gives the same shared objects to the list's slots, so a new split needs
 * only a redraw. Slots and the rate popup find the page through ShownTaxPage and report changes to
 * it. The page's mode and select-all toggles and the slots' toggles are polled in Update. A change
 * of mode rebuilds the members from the server's list, dropping earlier picks.
 */
#include "ui/screens/guild/GuildTaxPage.h"

#include <algorithm>
#include <charconv>

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "messages/common/TaxRewardRecords_records.h"
#include "runtime/IntroSort.h"
#include "shell/RichTextEscape.h"
#include "shell/Utils.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISmallWidgets.h"
#include "ui/screens/guild/GuildRules.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"

namespace VORN {

namespace {

using TaxMember = std::shared_ptr<cTaxMemBerData>;

// The guild battle's tax reward, when the server listed one.
std::shared_ptr<NetPacket::sNetTaxRewardInfoT> GuildBattleTax() {
  // Null without a guild model, a reward list or an entry of this type. The split and the amount
  // label then use a stack of 0, and sending does nothing.
  cGuildData* g = guild::OwnGuild();
  if (!g || !g->TaxRewardInfo()) return nullptr;
  for (const auto& info : *g->TaxRewardInfo())
    if (info && info->Type == eNetTaxRewardType::GUILD_BATTLE) return info;
  return nullptr;
}

// The tax page on show in the lobby's settings tab, or none.
UIEntry_GuildTaxMemberInfo* ShownTaxPage() {
  // Asked first, so that GetWindow is called only when the lobby window exists.
  if (!UIManager::HasWindow<UIPanel_GuildLobby>()) return nullptr;
  auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
  UIEntry_GuildSetting* setting = lobby ? lobby->GuildSettingInfo() : nullptr;
  // The cast gives null while the settings tab is on another page, so callers can use the result
  // to tell whether the tax page is current.
  return setting ? dynamic_cast<UIEntry_GuildTaxMemberInfo*>(setting->GetUIEntry()) : nullptr;
}

void ShowTaxPart(const engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

}  // namespace

// ---- A member's line ------------------------------------------------------------------------

void UISlot_GuildTaxMemberSlot::DeclareFields(engine::WidgetFields<UISlot_GuildTaxMemberSlot>& f) {
  using S = UISlot_GuildTaxMemberSlot;
  f.Field("_uiTgl", &S::_uiTgl);
  f.Field("_positionTMP", &S::_positionTMP);
  f.Field("_nameTEXT", &S::_nameTEXT);
  f.Field("_costValueTMP", &S::_costValueTMP);
  f.Field("_dim", &S::_dim);
}

void UISlot_GuildTaxMemberSlot::Awake() { Arvelin::UISlot::Awake(); }

void UISlot_GuildTaxMemberSlot::Setup(const engine::AnyArgs& args_) {
  // The slot keeps the shared record itself, so its later toggles and redraws work on the page's
  // own member.
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(_slotData) || !_slotData || !_slotData->memberInfoT) return;
  UIEntry_GuildTaxMemberInfo* page = ShownTaxPage();
  if (!UIManager::HasWindow<UIPanel_GuildLobby>()) return;
  const auto& info = *_slotData->memberInfoT;
  // Without a page the slot acts as in ALL mode, with its toggle locked.
  const bool all = !page || page->CurType() == guildtab::eDistributionType::ALL;
  if (_uiTgl) {
    _uiTgl->SetInteractable(!all);
    // The leader and members without a reward have no toggle to pick with.
    ShowTaxPart(_uiTgl.Get(), info.Position != eNetGuildMemberPosition::LEADER && info.IsReward);
    // Set without notice and then noted in _seenTgl, so filling a line is not mistaken for a tap.
    // Otherwise scrolling could change members' picks.
    _uiTgl->SetIsOnWithoutNotify(_slotData->taxInclude);
    // A line set up again starts watching from what it shows.
    _seenTgl = _slotData->taxInclude;
  }
  ShowTaxPart(_dim.Get(), !info.IsReward);
  if (_costValueTMP) _costValueTMP->SetText(Arvelin::Extensions::ToStringMoney(_slotData->taxStack));
  if (_positionTMP) _positionTMP->SetText(TableManager::GetLocalizeString(guildtab::PositionKey(info.Position)));
  if (_nameTEXT) _nameTEXT->SetText(EscapeRichText(info.FamilyName.value_or("")));
}

void UISlot_GuildTaxMemberSlot::Update() {
  if (!_uiTgl || !_slotData || !_slotData->memberInfoT) return;
  const bool on = _uiTgl->isOn();
  if (_seenTgl && *_seenTgl == on) return;
  // Noted before the page is told, because the page answers by refreshing the cells, which may set
  // this very slot up again.
  _seenTgl = on;
  // The member is named by uid, so the report does not depend on the line's place in the list.
  if (UIEntry_GuildTaxMemberInfo* page = ShownTaxPage()) page->OnMemberToggle(_slotData->memberInfoT->UserUid, on);
}

// ---- The page --------------------------------------------------------------------------------

void UIEntry_GuildTaxMemberInfo::DeclareFields(engine::WidgetFields<UIEntry_GuildTaxMemberInfo>& f) {
  using P = UIEntry_GuildTaxMemberInfo;
  LoopListField(f, "_scroll", &P::_scroll, {"UISlot_GuildTaxMemberSlot", {700, 500}});
  f.Field("_seasonRewardAmountTMP", &P::_seasonRewardAmountTMP);
  f.Field("_distributionTgl", &P::_distributionTgl);
  f.Field("_changeDetailBTN", &P::_changeDetailBTN);
  f.Field("_sendBTN", &P::_sendBTN);
  f.Field("_allSelectedTgl", &P::_allSelectedTgl);
}

void UIEntry_GuildTaxMemberInfo::Awake() {
  UIEntry_GuildPage::Awake();
  engine::Ref<UIEntry_GuildTaxMemberInfo> self(this);
  if (_changeDetailBTN) _changeDetailBTN->onClick().AddListener([self] {
      if (self) self->OnClickDetail();
    });
  if (_sendBTN) _sendBTN->onClick().AddListener([self] {
      if (self) self->OnClickSend();
    });
}

// The toggles are watched a frame at a time: a change made in code counts on
// the next frame, as a tap does.
void UIEntry_GuildTaxMemberInfo::Update() {
  // The index of a toggle is also the eDistributionType value that OnMode takes: 0 for ALL, 1 for
  // DESIGNATION, 2 for POSITION.
  for (size_t i = 0; i < kModes; ++i) {
    const bool on = _distributionTgl[i] && _distributionTgl[i]->isOn();
    if (on && !_seenMode[i]) OnMode(i);
    _seenMode[i] = on;
  }
  // Tested after the modes, so a select-all change made by OnMode is seen in the same Update, once
  // the members have been rebuilt.
  if (_allSelectedTgl) {
    const bool on = _allSelectedTgl->isOn();
    // Empty until the first look, so the first Update passes the toggle's state on whatever it is.
    if (!_seenAll || *_seenAll != on) {
      _seenAll = on;
      OnAllSelected(on);
    }
  }
}

void UIEntry_GuildTaxMemberInfo::Setup(const engine::AnyArgs& /*args_*/) {
  if (_scroll) _scroll->Clear();
  if (_allSelectedTgl) _allSelectedTgl->SetIsOn(false);
  if (_seasonRewardAmountTMP) _seasonRewardAmountTMP->SetText("0");
  // Rates from an earlier visit are dropped. Until the popup gives new ones, POSITION mode gives
  // every other member 0 and the whole stack to the recipient.
  _rateDic = {};
  cGuildData* g = guild::OwnGuild();
  if (!g) return;
  engine::Ref<UIEntry_GuildTaxMemberInfo> self(this);
  g->Send_TaxReawrdGuildMemberList([self](eNetResultType result) {
    // The answer can arrive after the page is gone, so the Ref is tested first.
    if (!self) return;
    if (result == eNetResultType::SUCCESS) self->RefreshTaxMemberData();
    self->UIRefresh();
  });
}

void UIEntry_GuildTaxMemberInfo::UIRefresh() {
  // With no members the amount reads 0, even if the reward itself has a stack.
  if (_memberData.empty()) {
    if (_seasonRewardAmountTMP) _seasonRewardAmountTMP->SetText("0");
    return;
  }
  const auto tax = GuildBattleTax();
  if (_seasonRewardAmountTMP) _seasonRewardAmountTMP->SetText(Arvelin::Extensions::ToStringMoney(tax ? tax->Stack : 0));
  ScrollUpdate();
}

void UIEntry_GuildTaxMemberInfo::ScrollUpdate() {
  if (!_scroll) return;
  // Sorted from NORMAL up: reversed, the leader comes first.
  std::reverse(_memberData.begin(), _memberData.end());
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(_memberData.size());
  for (const auto& m : _memberData) rows.push_back(UILoopScrollRect::Row{engine::Any(m)});
  _scroll->InitItemSetupArguments(rows, 0);
}

void UIEntry_GuildTaxMemberInfo::RefreshTaxMemberData() {
  _memberData.clear();
  if (const auto tax = GuildBattleTax())
    for (const auto& info : tax->MemberList.Items()) {
      if (!info) continue;
      // A new record for each member, starting with the server's reward flag as its pick. Changes
      // made here do not touch the server's own entry.
      auto m = std::make_shared<cTaxMemBerData>();
      m->memberInfoT = info;
      m->taxInclude = info->IsReward;
      _memberData.push_back(std::move(m));
    }
  runtime::IntroSort(std::span<TaxMember>(_memberData), [](const TaxMember& a, const TaxMember& b) {
    const auto pa = static_cast<int32_t>(a->memberInfoT->Position);
    const auto pb = static_cast<int32_t>(b->memberInfoT->Position);
    return pa < pb ? -1 : (pa > pb ? 1 : 0);
  });
  // Comes after the sort, because without a leader SplitTax picks its recipient by place in the
  // list.
  SetupPrizeCalculrate();
}

void UIEntry_GuildTaxMemberInfo::SetupPrizeCalculrate() {
  const auto tax = GuildBattleTax();
  guildtab::SplitTax(_memberData, _curTglType, tax ? tax->Stack : 0, _rateDic);
}

// The slots hold the same records the split writes to, so refreshing the cells shows the new
// shares without new rows or a change of order.
void UIEntry_GuildTaxMemberInfo::TaxMemberListUpdate() {
  SetupPrizeCalculrate();
  if (_scroll) _scroll->RefreshCells();
}

// Takes the popup's rates and splits again at once. A position that is not in `rates` keeps the
// rate it had.
void UIEntry_GuildTaxMemberInfo::UpdateRateData(const std::vector<std::pair<eNetGuildMemberPosition, int32_t>>& rates) {
  std::array<bool, 4> taken{};
  for (const auto& [position, percent] : rates) {
    int32_t* slot = nullptr;
    size_t i = 0;
    switch (position) {
      case eNetGuildMemberPosition::LEADER: slot = &_rateDic.leader, i = 0; break;
      case eNetGuildMemberPosition::SUBLEADER: slot = &_rateDic.subLeader, i = 1; break;
      case eNetGuildMemberPosition::ELITE: slot = &_rateDic.elite, i = 2; break;
      case eNetGuildMemberPosition::NORMAL: slot = &_rateDic.normal, i = 3; break;
      default: break;
    }
    // The first rate for a position wins: LEADER 40 followed by LEADER 10 leaves 40.
    if (!slot || taken[i]) continue;
    taken[i] = true;
    *slot = percent;
  }
  TaxMemberListUpdate();
}

void UIEntry_GuildTaxMemberInfo::OnMemberToggle(uint64_t userUid, bool on) {
  for (const auto& m : _memberData)
    if (m && m->memberInfoT && m->memberInfoT->UserUid == userUid) {
      m->taxInclude = on;
      TaxMemberListUpdate();
      return;
    }
}

void UIEntry_GuildTaxMemberInfo::OnMode(size_t idx) {
  _curTglType = static_cast<eDistributionType>(idx);
  if (_allSelectedTgl) {
    const bool picks = _curTglType != eDistributionType::ALL;
    // Only sets the toggle; the check further down in Update notices the change and calls
    // OnAllSelected.
    _allSelectedTgl->SetIsOn(picks);
    ShowTaxPart(_allSelectedTgl.Get(), picks);
  }
  // The split by position needs rates, so the popup opens as soon as the mode is chosen.
  if (_curTglType == eDistributionType::POSITION) OnClickDetail();
  RefreshTaxMemberData();
  UIRefresh();
}

// Turns the cells' toggles, not the records: each slot's Update then sees its toggle change and
// reports it through OnMemberToggle, the same path as a tap.
void UIEntry_GuildTaxMemberInfo::OnAllSelected(bool on) {
  if (!_scroll) return;
  for (const auto& cell : _scroll->ViewItemList()) {
    auto* slot = dynamic_cast<UISlot_GuildTaxMemberSlot*>(cell.Get());
    if (!slot || !slot->SlotData() || !slot->SlotData()->memberInfoT || !slot->SlotData()->memberInfoT->IsReward) continue;
    // The active test passes over the leader's line, whose toggle its Setup hides.
    if (Arvelin::UIToggle* t = slot->UITgl(); t && t->gameObject()->activeSelf()) t->SetIsOn(on);
  }
}

// Rates matter only in POSITION mode, so in the others the button shows a message.
void UIEntry_GuildTaxMemberInfo::OnClickDetail() {
  if (_curTglType == eDistributionType::POSITION) {
    UIManager::OpenWindow<UIPopup_GuildRewardRate>(std::nullopt);
    return;
  }
  Utils::OpenMsg("UI_GUILD_TAX_NOTTHISTOGGLE");
}

void UIEntry_GuildTaxMemberInfo::OnClickSend() {
  const auto tax = GuildBattleTax();
  cGuildData* g = guild::OwnGuild();
  if (!tax || !g) return;
  // The server decides as well; an officer's position is checked before sending.
  const auto own = g->PositionType();
  if (own != eNetGuildMemberPosition::LEADER && own != eNetGuildMemberPosition::SUBLEADER) {
    Utils::OpenErrorMsg(eNetResultType::GUILD_NOT_HAVE_PERMISSION);
    return;
  }
  // Sends the members with the shares from the last split, so what the lines show and what is sent
  // come from the same records.
  g->Send_TaxRewardGuildDistribute(eNetTaxRewardType::GUILD_BATTLE, tax->ItemIdx, _memberData);
}

void UIEntry_GuildTaxMemberInfo::ClearMembers() {
  // Emptied first, so that UIRefresh takes its branch for no members and shows 0.
  _memberData.clear();
  UIRefresh();
}

// ---- The rate popup ---------------------------------------------------------------------------

void UIPopup_GuildRewardRate::DeclareFields(engine::WidgetFields<UIPopup_GuildRewardRate>& f) {
  using R = UIPopup_GuildRewardRate;
  f.Field("_closeBTN", &R::_closeBTN);
  f.Field("_calculator", &R::_calculator);
  f.Field("_leaderBTN", &R::_leaderBTN);
  f.Field("_leaderBTN/_leaderTMP", &R::_leaderTMP);
  f.Field("_subLeaderBTN", &R::_subLeaderBTN);
  f.Field("_subLeaderBTN/_subLeaderTMP", &R::_subLeaderTMP);
  f.Field("_eliteBTN", &R::_eliteBTN);
  f.Field("_eliteBTN/_eliteTMP", &R::_eliteTMP);
  f.Field("_normalBTN", &R::_normalBTN);
  f.Field("_normalBTN/_normalTMP", &R::_normalTMP);
  f.Field("_setUpBTN", &R::_setUpBTN);
}

void UIPopup_GuildRewardRate::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_GuildRewardRate> self(this);
  // Ties a button to an action on the popup. A button that is not bound is skipped, and a click
  // after the popup is gone does nothing.
  auto bind = [&self](Arvelin::UIButton* b, std::function<void(UIPopup_GuildRewardRate&)> fn) {
    if (b) b->onClick().AddListener([self, fn] {
        if (self) fn(*self);
      });
  };
  bind(_closeBTN.Get(), [](auto& p) { p.Back(std::nullopt); });
  bind(_leaderBTN.Get(), [](auto& p) { p.OnClickPosition(eNetGuildMemberPosition::LEADER); });
  bind(_subLeaderBTN.Get(), [](auto& p) { p.OnClickPosition(eNetGuildMemberPosition::SUBLEADER); });
  bind(_eliteBTN.Get(), [](auto& p) { p.OnClickPosition(eNetGuildMemberPosition::ELITE); });
  bind(_normalBTN.Get(), [](auto& p) { p.OnClickPosition(eNetGuildMemberPosition::NORMAL); });
  bind(_setUpBTN.Get(), [](auto& p) { p.OnClickSetUp(); });
  if (_calculator) {
    // The calculator works in percent, so its limits are 0 and 100.
    _calculator->_maxNum = 100;
    _calculator->_minNum = 0;
    bind(_calculator->EnterBtn(), [](auto& p) { p.OnClickEnter(); });
  }
}

VORN_OPEN_SHAPE(UIPopup_GuildRewardRate, Args<>)
void UIPopup_GuildRewardRate::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(std::move(args_));
  // The calculator stays hidden until a position is chosen.
  ShowTaxPart(_calculator.Get(), false);
  // The labels are where the popup keeps its rates, as RateOf reads them back, so resetting the
  // texts resets the rates.
  for (engine::Text* label : {_leaderTMP.Get(), _subLeaderTMP.Get(), _eliteTMP.Get(), _normalTMP.Get()})
    if (label) label->SetText("0%");
}

engine::Text* UIPopup_GuildRewardRate::LabelOf(eNetGuildMemberPosition position) const {
  switch (position) {
    case eNetGuildMemberPosition::LEADER: return _leaderTMP.Get();
    case eNetGuildMemberPosition::SUBLEADER: return _subLeaderTMP.Get();
    case eNetGuildMemberPosition::ELITE: return _eliteTMP.Get();
    case eNetGuildMemberPosition::NORMAL: return _normalTMP.Get();
    default: return nullptr;
  }
}

// "35%" becomes "35" and then 35. A text without a number leaves 0, as from_chars does not change
// `value` when it fails.
int32_t UIPopup_GuildRewardRate::RateOf(eNetGuildMemberPosition position) const {
  const engine::Text* label = LabelOf(position);
  if (!label) return 0;
  std::string text = label->text();
  std::erase(text, '%');
  int32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void UIPopup_GuildRewardRate::OnClickPosition(eNetGuildMemberPosition position) {
  // Must be set before SetTMP, which writes to the label of the current position. Choosing a
  // position therefore starts its rate again from 0%.
  _curPosition = position;
  SetTMP(0);
}

void UIPopup_GuildRewardRate::SetTMP(int64_t value) {
  if (_calculator) {
    // Setting the calculator up again starts a new entry, so a total that is still needed must be
    // read before this call.
    _calculator->Setup(std::nullopt);
    ShowTaxPart(_calculator.Get(), true);
  }
  if (engine::Text* label = LabelOf(_curPosition)) label->SetText(std::to_string(value) + "%");
}

void UIPopup_GuildRewardRate::OnClickEnter() {
  // The total is read as the argument, before SetTMP sets the calculator up anew. SetTMP also
  // shows the calculator, so it can be hidden only afterwards.
  SetTMP(_calculator ? _calculator->GetTotalCount() : 0);
  ShowTaxPart(_calculator.Get(), false);
}

void UIPopup_GuildRewardRate::OnClickSetUp() {
  if (!UIManager::HasWindow<UIPanel_GuildLobby>()) return;
  std::vector<std::pair<eNetGuildMemberPosition, int32_t>> rates;
  // Positions() has to list the leader first, because the zero-rate test below reads the front
  // entry as the leader's.
  for (eNetGuildMemberPosition p : UIEntry_GuildTaxMemberInfo::Positions()) rates.emplace_back(p, RateOf(p));
  int64_t sum = 0;
  for (const auto& r : rates) sum += r.second;
  // The four rates must make exactly 100: 40, 30, 20 and 10 pass, while 50, 30, 20 and 10 make 110
  // and are refused with the popup still open.
  if (sum != 100) {
    Utils::OpenMsg("UI_POPUP_DISTRIBUTION");
    return;
  }
  // A leader rate below 1 is refused before it reaches the page.
  if (rates.front().second < 1) {
    Utils::OpenMsg("UI_POPUP_DISTRIBUTION_MASTER_ZERO_RATE");
    return;
  }
  // If the settings tab is no longer on the tax page there is nobody to take the rates, and the
  // popup goes on to Back without passing them.
  if (UIEntry_GuildTaxMemberInfo* page = ShownTaxPage()) page->UpdateRateData(rates);
  Back(std::nullopt);
}

void UIPopup_GuildRewardRate::Back(engine::AnyArgs /*args_*/) {
  if (RateOf(eNetGuildMemberPosition::LEADER) < 1) {
    Utils::OpenMsg("UI_POPUP_DISTRIBUTION_MASTER_ZERO_RATE");
    return;
  }
  Arvelin::UIPopup::Back(engine::AnyList{engine::Any(true)});
}

}  // namespace VORN
