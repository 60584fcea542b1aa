/*
 * Draws the guild's achievement list and keeps its total, its completion reward and its
 * receive-all button in step with the cells. The tab's Setup asks the lobby for progress when none
 * is held, OnProgressList puts the answer in table order, and UpdateData works out the totals and
 * hands each cell its position, a shared progress entry and a refresh action. Received steps are
 * kept apart from progress, in the guild model's AchievementRewardDatas, and the two are paired by
 * position, so the list order has to hold. Server replies write the new step into the model first,
 * and the views then redraw from it.
 */
#include "ui/screens/guild/GuildAchievementPage.h"

#include <cmath>

#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/common/GuildRecords_records.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "shell/Utils.h"
#include "state/cItemData.h"
#include "state/models/GuildConstants.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cGuildAchievementTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/guild/GuildRules.h"
#include "ui/screens/guild/GuildTabRules.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"
#include "ui/screens/items/tooltip/UIPopup_ItemTooltip_New.h"

namespace VORN {

namespace {

using Progress = UIEntry_GuildAchievement::Progress;
using RewardEntry = std::shared_ptr<NetPacket::sNetGuildAchievementRewardT>;
constexpr int64_t kShownCountMax = 99999999;

// The achievements of the tab: the first steps, in table order.
std::vector<std::shared_ptr<tbl::cGuildAchievementTable_Record>> FirstSteps() {
  // The order of this list fixes the position of each achievement: OnProgressList builds one entry
  // per row here, and position i is later looked up as RewardAt(i + 1).
  std::vector<std::shared_ptr<tbl::cGuildAchievementTable_Record>> out;
  detail::ForEachRow(TableManager::guildAchievementTable(), [&](const auto& r) {
    if (r && r->STEP == 1) out.push_back(r);
  });
  return out;
}

// The targets of steps 1 to N of an achievement.
std::vector<int64_t> Targets(int64_t idx) {
  std::vector<int64_t> out;
  // Steps are read upwards from 1 until a row is not found, so a gap ends the list: with rows for
  // steps 1, 2 and 4 only two targets come back. The size of the result is also the step total
  // shown in the cell.
  for (int32_t step = 1;; ++step) {
    auto row = detail::Row(TableManager::guildAchievementTable(), idx, step);
    if (!row) break;
    out.push_back(row->ACHIEVEMENT_CONDITION_COUNT);
  }
  return out;
}

// The model's received steps: entry 0 the completion reward, entry i + 1 the
// i-th achievement.
RewardEntry RewardAt(size_t i) {
  cGuildData* g = guild::OwnGuild();
  // An index past the model's list gives null, which callers treat as step 0. The pointer returned
  // is the model's own entry, so setting Step through it changes the model.
  if (!g || i >= g->AchievementRewardDatas().size()) return nullptr;
  return g->AchievementRewardDatas()[i];
}

// Sets the state flag and swaps the two looks together. The flag is read back by OnClickReward and
// OnClickAllReceive, which answer a click on a disabled button with a message instead of a
// request.
void SetDisabledLook(UIButtonColor* b, bool disabled) {
  if (!b) return;
  b->SetIsDisabledState(disabled);
  if (b->m_DisableObject) b->m_DisableObject->SetActive(disabled);
  if (b->m_NormalObject) b->m_NormalObject->SetActive(!disabled);
}

void LoadItemIconInto(int64_t itemIdx, engine::Ref<engine::Image> image, std::function<void()> then) {
  // The sprite comes through a callback, so the image is tested there before use. The follow-up
  // action runs only after the sprite is set, and an empty one is allowed.
  UIManager::LoadItemIcon(itemIdx, [image, then = std::move(then)](engine::Sprite* s) {
    if (!image) return;
    image->SetSprite(s);
    if (then) then();
  });
}

}  // namespace

// ---- An achievement's cell ------------------------------------------------------------------

void UISlot_GuildAchievementScrollItem::DeclareFields(engine::WidgetFields<UISlot_GuildAchievementScrollItem>& f) {
  using S = UISlot_GuildAchievementScrollItem;
  f.Field("_txtStageCnt", &S::_txtStageCnt);
  f.Field("_txtContentName", &S::_txtContentName);
  f.Field("_txtProgressCnt", &S::_txtProgressCnt);
  f.Field("_gaugeSlider", &S::_gaugeSlider);
  f.Field("_point/_imgRewardPointIcon", &S::_imgRewardPointIcon);
  f.Field("_point/_txtRewardPointCnt", &S::_txtRewardPointCnt);
  f.Field("_item/_imgRewardItemIcon", &S::_imgRewardItemIcon);
  f.Field("_item/_txtRewardItemCnt", &S::_txtRewardItemCnt);
  f.Field("_txtProgressState", &S::_txtProgressState);
  f.Field("_btnRewardReceive", &S::_btnRewardReceive);
  f.Field("_imgReceiveBlind", &S::_imgReceiveBlind);
}

void UISlot_GuildAchievementScrollItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_GuildAchievementScrollItem> self(this);
  if (_btnRewardReceive) _btnRewardReceive->onClick().AddListener([self] {
      if (self) self->OnClickReceive();
    });
}

void UISlot_GuildAchievementScrollItem::OnDestroy() {
  // Drops the cell's share of the progress entry and the refresh action, which itself holds a
  // reference to the tab.
  _progressData = nullptr;
  _onUpdateDataFunc = nullptr;
  Arvelin::UISlot::OnDestroy();
}

void UISlot_GuildAchievementScrollItem::Setup(const engine::AnyArgs& args_) {
  if (args_ && !args_->empty()) {
    (*args_)[0].TryGet(_idx);
    // Each argument is optional. OnClickReceive passes none at all, and the cell then redraws from
    // the position, entry and action it already holds.
    if (args_->size() > 1) (*args_)[1].TryGet(_progressData);
    if (args_->size() > 2) (*args_)[2].TryGet(_onUpdateDataFunc);
  }
  if (!_progressData) return;
  // The position is shifted by one because the model's first entry belongs to the completion
  // reward: the cell at position 0 reads entry 1.
  const RewardEntry received = RewardAt(static_cast<size_t>(_idx) + 1);
  const std::vector<int64_t> targets = Targets(_progressData->Idx);
  // StepOf combines the last received step, the targets and the score into the step to show, its
  // score and the receivable and allDone flags. UpdateData makes the same call, so the cell and
  // the receive-all button agree.
  const guildtab::AchievementStep step = guildtab::StepOf(received ? received->Step : 0, targets, _progressData->Score);
  // The row is the one for the step being shown, so the target, title and rewards below all belong
  // to the same step.
  const auto row = detail::Row(TableManager::guildAchievementTable(), _progressData->Idx, step.shownStep);
  if (!row) {
    MyDebug::LogError(runtime::Format("Not Found guildAchievementTable Key : {0} , SubKey : {1}",
                                      {_progressData->Idx, step.shownStep}));
    return;
  }
  _progressScore = step.shownScore;
  const int32_t n = static_cast<int32_t>(targets.size());
  if (_txtProgressCnt) _txtProgressCnt->SetText(runtime::Format("{0}/{1}", {_progressScore, row->ACHIEVEMENT_CONDITION_COUNT}));
  if (_txtStageCnt) _txtStageCnt->SetText(TableManager::GetLocalizeString("UI_GUILD_ACHIEVEMENT_STEP", {step.shownStep, n}));
  if (_txtContentName) _txtContentName->SetText(TableManager::GetLocalizeString(row->GUILD_ACHIEVEMENT_TITLE));
  if (_gaugeSlider) {
    // The range goes in before the value, so the score is placed on this step's scale and not on
    // that of a step shown earlier.
    _gaugeSlider->SetMaxValue(static_cast<float>(row->ACHIEVEMENT_CONDITION_COUNT));
    _gaugeSlider->SetValue(static_cast<float>(_progressScore));
  }
  // Fills one reward of the step. An item index below 1 means no reward, and the icon's parent is
  // hidden so that icon and count disappear together; otherwise the count is written once the icon
  // has arrived.
  auto reward = [](int64_t idx, int64_t count, engine::Ref<engine::Image> icon, engine::Ref<engine::Text> label) {
    engine::Transform* group = icon ? icon->transform()->parent() : nullptr;
    if (group) group->gameObject()->SetActive(idx >= 1);
    if (idx < 1) return;
    LoadItemIconInto(idx, icon, [label, count] {
      if (label) label->SetText(Arvelin::Extensions::ToStringItemCount(count, kShownCountMax));
    });
  };
  reward(row->GET_ITEM_INDEX_01, row->GET_ITEM_COUNT_01, _imgRewardPointIcon, _txtRewardPointCnt);
  reward(row->GET_ITEM_INDEX_02, row->GET_ITEM_COUNT_02, _imgRewardItemIcon, _txtRewardItemCnt);
  // allDone is tested first, so a finished achievement shows the all-steps text whatever
  // receivable says. The button and the blind below follow receivable alone.
  const char* state = step.allDone    ? "UI_GUILD_ACHIEVEMENT_ACHIEVE_ALL_STEPS"
                      : step.receivable ? "UI_GUILD_ACHIEVEMENT_RECEIVE_REWARD_BUTTON"
                                        : "UI_GUILD_ACHIEVEMENT_ONGOING";
  if (_txtProgressState) _txtProgressState->SetText(TableManager::GetLocalizeString(state));
  if (_btnRewardReceive) _btnRewardReceive->SetInteractable(step.receivable);
  if (_imgReceiveBlind) _imgReceiveBlind->gameObject()->SetActive(!step.receivable);
}

void UISlot_GuildAchievementScrollItem::OnClickReceive() {
  auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
  if (!lobby || !_progressData) return;
  engine::Ref<UISlot_GuildAchievementScrollItem> self(this);
  // The entry index is copied for the reply, so the right achievement is updated even if this cell
  // is gone or shows another row by then.
  const size_t entry = static_cast<size_t>(_idx) + 1;
  lobby->SendPkt_ReceiveAchievementReward(_progressData->Idx,
                                          [self, entry](const NetPacket::C2S::sNetRecv_GuildAchievementRewardT& r) {
                                            // The model is updated before anything is redrawn,
                                            // because both Setup and the tab's UpdateData read the
                                            // received step from it. This happens even when the
                                            // cell no longer exists.
                                            if (RewardEntry e = RewardAt(entry); e && r.Info) e->Step = r.Info->Step;
                                            if (!self) return;
                                            self->Setup(std::nullopt);
                                            // Lets the tab recount its total and its buttons,
                                            // which depend on the step just received.
                                            if (self->_onUpdateDataFunc) self->_onUpdateDataFunc();
                                          });
}

// ---- The tab ------------------------------------------------------------------------------------

void UIEntry_GuildAchievement::DeclareFields(engine::WidgetFields<UIEntry_GuildAchievement>& f) {
  using A = UIEntry_GuildAchievement;
  f.Field("_txtRate", &A::_txtRate);
  f.Field("_slider", &A::_slider);
  f.Field("_imgRewardIcon", &A::_imgRewardIcon);
  f.Field("_imgRewardIcon/_btnRewardItemIcon", &A::_btnRewardItemIcon);
  f.Field("_txtRewardCnt", &A::_txtRewardCnt);
  f.Field("_btnReward", &A::_btnReward);
  f.Field("_imgBlindComplete", &A::_imgBlindComplete);
  f.Field("_btnAllReceive", &A::_btnAllReceive);
  LoopListField(f, "_scrollRect", &A::_scrollRect, {"UISlot_GuildAchievementScrollItem", {900, 400}});
}

void UIEntry_GuildAchievement::Awake() {
  UIEntry_GuildPage::Awake();
  engine::Ref<UIEntry_GuildAchievement> self(this);
  if (_btnReward) _btnReward->onClick().AddListener([self] {
      if (self) self->OnClickReward();
    });
  if (_btnAllReceive) _btnAllReceive->onClick().AddListener([self] {
      if (self) self->OnClickAllReceive();
    });
  if (_btnRewardItemIcon) _btnRewardItemIcon->onClick().AddListener([self] {
      if (self) self->OnClickRewardIcon();
    });
}

// Leaves the list unset, which differs from an empty list: the next Setup sees that nothing is
// held and asks the server again.
void UIEntry_GuildAchievement::ClearDatas() { _progressDatas.reset(); }

// Draws the completion reward from the guild constants, then takes one of two ways. Without held
// progress it sends a request and ends, leaving the drawing to OnProgressList; with held progress
// it adds new donations and draws at once.
void UIEntry_GuildAchievement::Setup(const engine::AnyArgs& /*args_*/) {
  const int64_t rewardCount = GuildConst::NumberOr(eGuildConst::GUILD_AHCIEVEMENT_COMPLETE_REWARD_COUNT, 0);
  if (_txtRewardCnt) _txtRewardCnt->SetText(Arvelin::Extensions::ToStringItemCount(rewardCount, kShownCountMax));
  LoadItemIconInto(GuildConst::NumberOr(eGuildConst::GUILD_AHCIEVEMENT_COMPLETE_REWARD, 0), _imgRewardIcon, {});
  auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
  if (!_progressDatas) {
    cGuildData* g = guild::OwnGuild();
    // Nothing is stored when this gives up, so a later Setup tries the request again.
    if (!lobby || !g) return;
    engine::Ref<UIEntry_GuildAchievement> self(this);
    lobby->SendPkt_GuildAchievementInfo(g->Uid(), [self](const UIPanel_GuildLobby::List<NetPacket::sNetGuildAchievementT>& list) {
      if (self) self->OnProgressList(std::span<const Progress>(list.Items().data(), list.Items().size()));
    });
    return;
  }
  // The donations made since the last showing count once towards the
  // donation achievement.
  if (lobby) {
    std::shared_ptr<tbl::cGuildAchievementTable_Record> donation;
    // Finds the first table row of the donation type; its achievement index picks the progress
    // entry to raise.
    detail::ForEachRow(TableManager::guildAchievementTable(), [&](const auto& r) {
      if (!donation && r && r->ACHIEVEMENT_TYPE == eNetGuildAchievementType::DONATION) donation = r;
    });
    if (donation)
      for (const auto& p : *_progressDatas)
        if (p && p->Idx == donation->GUILD_ACHIEVEMENT_INDEX) {
          // With a score of 40 and 3 donations the entry becomes 43, and clearing the lobby's
          // count keeps the next Setup from adding the same 3 again. The count is cleared only
          // when a matching entry was found.
          p->Score += lobby->DonationCnt();
          lobby->SetDonationCnt(0);
          break;
        }
  }
  UpdateData();
}

// Rebuilds the answer in table order, one entry per first step. If the table holds 10, 20 and 30
// and the server sends 30 and 10, the result is 10, a new entry for 20, then 30. Entries without a
// first step in the table are dropped.
void UIEntry_GuildAchievement::OnProgressList(std::span<const Progress> list) {
  std::vector<Progress> out;
  for (const auto& first : FirstSteps()) {
    Progress found;
    for (const auto& p : list)
      if (p && p->Idx == first->GUILD_ACHIEVEMENT_INDEX) {
        // Takes a copy, so the donations added later in Setup change the tab's entry and not the
        // one in the reply.
        found = std::make_shared<NetPacket::sNetGuildAchievementT>(*p);
        break;
      }
    if (!found) {
      // An achievement the server did not list still needs its place, or the ones after it would
      // be paired with the wrong reward entries.
      found = std::make_shared<NetPacket::sNetGuildAchievementT>();
      found->Idx = first->GUILD_ACHIEVEMENT_INDEX;
    }
    out.push_back(std::move(found));
  }
  _progressDatas = std::move(out);
  UpdateData();
}

// Recounts everything from the held progress and the model's received steps, then refills the
// list. It sends no request and adds no donations, so cells and replies can call it as often as
// they need.
void UIEntry_GuildAchievement::UpdateData() {
  if (!_progressDatas) return;
  int64_t receivedTotal = 0;
  bool someReceivable = false;
  for (size_t i = 0; i < _progressDatas->size(); ++i) {
    const Progress& p = (*_progressDatas)[i];
    if (!p) continue;
    const RewardEntry e = RewardAt(i + 1);
    const std::vector<int64_t> targets = Targets(p->Idx);
    const guildtab::AchievementStep step = guildtab::StepOf(e ? e->Step : 0, targets, p->Score);
    // Adds up received steps, not finished achievements: one at step 3 and one at step 1 give 4. A
    // negative step counts as 0.
    receivedTotal += std::max(e ? e->Step : 0, 0);
    someReceivable = someReceivable || step.receivable;
  }
  const int64_t need = GuildConst::NumberOr(eGuildConst::GUILD_ACHIEVEMENT_COMPLETE_REQUIRE_COUNT, 0);
  // With 10 steps received and 40 required the rate is 0.25, shown as 25%. A requirement of 0
  // gives a rate of 0, which avoids the division and keeps the completion reward locked. The rate
  // is not capped at 1.
  _rate = need > 0 ? static_cast<double>(receivedTotal) / static_cast<double>(need) : 0.0;
  const RewardEntry complete = RewardAt(0);
  const bool reached = _rate >= 1.0;
  // The reward counts as received only while the rate is reached too. The button is therefore
  // enabled in one case: rate reached and entry 0 still below step 1.
  const bool received = reached && complete && complete->Step >= 1;
  SetDisabledLook(_btnReward.Get(), !reached || received);
  if (_imgBlindComplete) _imgBlindComplete->gameObject()->SetActive(received);
  SetDisabledLook(_btnAllReceive.Get(), !someReceivable);
  if (_slider) _slider->SetValue(static_cast<float>(_rate));
  if (_txtRate) _txtRate->SetText(runtime::Format("{0}%", {runtime::DoubleToInt64(_rate * 100.0)}));
  if (!_scrollRect) return;
  engine::Ref<UIEntry_GuildAchievement> self(this);
  const std::function<void()> refresh = [self] {
    if (self) self->UpdateData();
  };
  std::vector<UILoopScrollRect::Row> rows;
  // The order and types of these values must match what the cell's Setup reads. The progress
  // pointer is shared, so the cell works on the same entry as the tab.
  for (size_t i = 0; i < _progressDatas->size(); ++i)
    rows.push_back(UILoopScrollRect::Row{engine::Any(static_cast<int32_t>(i)), engine::Any((*_progressDatas)[i]), engine::Any(refresh)});
  _scrollRect->InitItemSetupArguments(rows);
}

void UIEntry_GuildAchievement::OnClickAllReceive() {
  if (_btnAllReceive && _btnAllReceive->IsDisabledState()) {
    Utils::OpenMsg("UI_GUILD_AHCIEVEMENT_ACQUIRE_REWARD_MAX");
    return;
  }
  auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
  if (!lobby) return;
  engine::Ref<UIEntry_GuildAchievement> self(this);
  lobby->SendPkt_ReceiveAllAchievementReward([self](const NetPacket::C2S::sNetRecv_GuildAllAchievementRewardT& r) {
    if (cGuildData* g = guild::OwnGuild())
      for (const auto& info : r.Info.Items())
        for (const auto& e : g->AchievementRewardDatas())
          if (info && e && e->Idx == info->Idx) e->Step = info->Step;
    if (self) self->UpdateData();
  });
}

void UIEntry_GuildAchievement::OnClickReward() {
  if (_btnReward && _btnReward->IsDisabledState()) {
    Utils::OpenMsg("UI_GUILD_AHCIEVEMENT_ACQUIRE_REWARD_MAX");
    return;
  }
  auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
  if (!lobby) return;
  engine::Ref<UIEntry_GuildAchievement> self(this);
  lobby->SendPkt_CompleteAchievementReward([self](const NetPacket::C2S::sNetRecv_GuildCompleteAchievementRewardT&) {
    // Nothing is read from the reply; the step is set to 1, the value from which UpdateData
    // regards the reward as received.
    if (RewardEntry e = RewardAt(0)) e->Step = 1;
    if (self) self->UpdateData();
  });
}

void UIEntry_GuildAchievement::OnClickRewardIcon() {
  // The item exists only for the tooltip and is built from the same two constants as the reward
  // drawn in Setup.
  auto item = std::make_shared<cItemData>(GuildConst::NumberOr(eGuildConst::GUILD_AHCIEVEMENT_COMPLETE_REWARD, 0),
                                          GuildConst::NumberOr(eGuildConst::GUILD_AHCIEVEMENT_COMPLETE_REWARD_COUNT, 0));
  UIManager::OpenWindow<UIPopup_ItemTooltip_New>(engine::AnyList{engine::Any(item)});
}

}  // namespace VORN
