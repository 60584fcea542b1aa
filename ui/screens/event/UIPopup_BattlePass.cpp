/*
 * Runs the battle pass window: a column of pass tabs beside one page that switches between the
 * chosen pass's reward track and its missions. Open selects the first pass, fills the page and
 * gives each tab the same selection observable and callback; a tap travels through that callback
 * to SelectTab, which updates the observable and refills the page. Widgets receive data as
 * positional argument lists, so sender and receiver must agree on the order. Pass state lives in
 * DataManager's cBattlePass, which also sends the claims, while callbacks hold an engine::Ref to
 * their widget and test it before use.
 */
#include "ui/screens/event/UIPopup_BattlePass.h"

#include <span>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/math/Color.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "runtime/IntroSort.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cBattlePassBasicTable.h"
#include "tables/gen/cBattlePassDetailTable.h"
#include "tables/gen/cBattlePassMissionTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/shop/ShopWidgets.h"
#include "ui/screens/shop/UIPopup_NpcShop_Trade.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

VORN_REGISTER_TYPE(UISlot_BattlePassToggleTab)
VORN_REGISTER_TYPE(UISlot_BattlePassItemIcon)
VORN_REGISTER_TYPE(UISlot_BattlePassReward)
VORN_REGISTER_TYPE(UIEntry_BattlePassReward)
VORN_REGISTER_TYPE(UISlot_BattlePassMission)
VORN_REGISTER_TYPE(UIEntry_BattlePassMission)
VORN_REGISTER_TYPE(UIEntry_BattlePass)
VORN_REGISTER_TYPE(UIPopup_BattlePass)

namespace {

using TM = TableManager;
using shopui::Bind;
using shopui::ShowIf;

// A borrowed pointer, null while there is no DataManager. Callers ask again each time and test it,
// rather than store it.
cBattlePass* Passes() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->BattlePassData() : nullptr;
}

std::shared_ptr<tbl::cBattlePassBasicTable_Record> PassRow(int64_t pass) {
  return detail::Row(TM::battlePassBasicTable(), pass);
}

std::shared_ptr<tbl::cBattlePassDetailTable_Record> StepRow(int64_t pass, int32_t step) {
  return detail::Row(TM::battlePassDetailTable(), pass, step);
}


// Keeps the low 32 bits, so 4294967297 becomes 1. The table's 64-bit points are brought to the
// gauge's width this way.
int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
// Subtracts as unsigned, because signed overflow is undefined in C++; the result wraps around
// instead.
int32_t Sub32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

// ---- Rules.

float passui::ScrollPosition(int32_t count, int32_t s) {
  // `s` is the reached step and `count` includes the last step. Up to step 4 the list stays at its
  // start.
  if (s + 1 <= 5) return 0.0f;
  // This test also protects the division below: a step that passes both tests needs a count of at
  // least 12, so `count - 11` is never zero.
  if (s + 1 > count - 6) return 1.0f;
  // The first division is an integer one. With 30 steps, 100 / 19 gives 5, so each step past 5
  // moves the list by 0.05 and step 10 lands at 0.25.
  return static_cast<float>(100 / (count - 11)) * 0.01f * static_cast<float>(s - 5);
}

// Turns the total points `p` and the reached step `s` into progress towards the next step.
// FillSlots moves the slider only when `set` is true, so a missing row yields a text and leaves
// the slider alone.
passui::Gauge passui::StepGauge(int64_t pass, int32_t p, int32_t s, int32_t lastStep) {
  Gauge g;
  // Nothing follows the last step, so the gauge shows zero against that step's own cost.
  if (s == lastStep) {
    if (const auto row = StepRow(pass, s)) {
      const int32_t need = Wrap32(row->STEP_POINT);
      g = {eventui::Fraction(0, need), true, static_cast<float>(need), 0.0f};
    } else {
      g.text = eventui::Fraction(0, 0);
    }
    return g;
  }
  // STEP_POINT is the cost of a single step, not a running total, so the cost of each reached step
  // is taken off. If steps 1 and 2 cost 100 each and step 3 costs 150, 230 points at step 2 leave
  // 30 of 150.
  int32_t rest = p;
  for (int32_t step = 1; step <= s; ++step)
    if (const auto row = StepRow(pass, step)) rest = Sub32(rest, Wrap32(row->STEP_POINT));
  if (const auto next = StepRow(pass, s + 1)) {
    const int32_t need = Wrap32(next->STEP_POINT);
    g = {eventui::Fraction(rest, need), true, static_cast<float>(need), static_cast<float>(rest)};
  } else {
    g.text = eventui::Fraction(rest, 0);
  }
  return g;
}

// Puts missions that have used up their limit behind the others and treats the rest as equal. A
// mission with a limit of 0 never counts as done, so it stays in front.
int32_t passui::SortMission(const cBattlePassMissionInfo& a, const cBattlePassMissionInfo& b) {
  const auto done = [](const cBattlePassMissionInfo& m) {
    return m.missionRecord && m.missionRecord->LIMIT_NUMBER >= 1 && m.dailyCount == m.missionRecord->LIMIT_NUMBER;
  };
  const bool da = done(a), db = done(b);
  if (da == db) return 0;
  return da ? 1 : -1;
}

// ---- Tab cell.

void UISlot_BattlePassToggleTab::DeclareFields(engine::WidgetFields<UISlot_BattlePassToggleTab>& f) {
  f.Field("_txtBattlePassName", &UISlot_BattlePassToggleTab::_txtBattlePassName);
  f.Field("_tglBattlePassSetup", &UISlot_BattlePassToggleTab::_tglBattlePassSetup);
  f.Field("_redDot", &UISlot_BattlePassToggleTab::_redDot);
}

void UISlot_BattlePassToggleTab::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_BattlePassToggleTab> self(this);
  if (Arvelin::UIToggle* toggle = _tglBattlePassSetup.Get())
    toggle->onValueChanged().AddListener([self](bool) {
      // The toggle may report changes before Setup has filled the cell; those are ignored.
      if (!self || !self->_tglReady) return;
      // A tap on the tab already selected would switch its toggle off. It is put back on silently,
      // and the page is not filled again.
      if (self->_selectIdx && self->_selectIdx->Value() == self->_battlePassIndex) {
        self->_tglBattlePassSetup->SetIsOnWithoutNotify(true);
        return;
      }
      // The tab does not select itself. The window's callback changes the shared selection, and
      // the subscription made in Setup then brings the toggle into line.
      if (self->_actBattlePassSet) self->_actBattlePassSet(self->_battlePassIndex);
    });
  // The red dot event carries an index that is compared with this tab's pass. The dot is worked
  // out again from the model, not taken from the event.
  rx::AddTo(EventManager::OnEventAsObservable<cCommonEventRedDotActive>(eEventType::COMMON_EVENT_REDDOT_ACTIVE)
                .Subscribe([self](const std::shared_ptr<cCommonEventRedDotActive>& e) {
                  if (!self || !e || e->_eventIdx <= 0 || e->_eventIdx != self->_battlePassIndex) return;
                  if (!self->isActiveAndEnabled() || !PassRow(e->_eventIdx)) return;
                  const cBattlePass* passes = Passes();
                  ShowIf(self->_redDot.Get(), passes && passes->CheckAbleReward(e->_eventIdx));
                }),
            this);
}

// Arguments are the pass index, the shared selection and the select callback. The fields are
// cleared first, so a cell set up again with fewer arguments does not keep the callback or
// selection of its last pass.
void UISlot_BattlePassToggleTab::Setup(const engine::AnyArgs& args_) {
  _battlePassIndex = 0;
  _selectIdx.reset();
  _actBattlePassSet = {};
  _tglReady = false;
  if (args_) {
    if (!args_->empty()) (*args_)[0].TryGet(_battlePassIndex);
    if (args_->size() > 1) (*args_)[1].TryGet(_selectIdx);
    if (args_->size() > 2) (*args_)[2].TryGet(_actBattlePassSet);
  }
  if (_battlePassIndex < 1) return;
  // Ends the subscription of an earlier Setup; otherwise each further Setup would add one more
  // listener to the shared selection.
  _disposeSelect.Dispose();
  if (_selectIdx) {
    engine::Ref<UISlot_BattlePassToggleTab> self(this);
    // Switching without notifying matters here: a normal change would run the toggle's listener
    // and could start another selection.
    _disposeSelect = rx::AddTo(_selectIdx->Subscribe([self](const int64_t& selected) {
                                 if (self && self->_tglBattlePassSetup)
                                   self->_tglBattlePassSetup->SetIsOnWithoutNotify(selected == self->_battlePassIndex);
                               }),
                               this);
  }
  SetUI(_battlePassIndex);
  // Set last, so toggle changes made while the cell is being filled cannot reach the callback.
  _tglReady = true;
}

void UISlot_BattlePassToggleTab::SetUI(int64_t passIdx) {
  if (_tglBattlePassSetup) _tglBattlePassSetup->SetIsOnWithoutNotify(_selectIdx && _selectIdx->Value() == passIdx);
  const cBattlePass* passes = Passes();
  ShowIf(_redDot.Get(), passes && passes->CheckAbleReward(passIdx));
  if (const auto row = PassRow(passIdx)) shopui::Label(_txtBattlePassName.Get(), TM::GetLocalizeString(row->EVENT_CATEGORY_TITLE_STRKEY.str()));
}

void UISlot_BattlePassToggleTab::OnDestroy() {
  _disposeSelect.Dispose();
  Arvelin::UISlot::OnDestroy();
}

// ---- Track icon.

void UISlot_BattlePassItemIcon::Marks(bool complete, bool lock, bool effect) {
  // The three marks are set together on each call, so one left from an earlier state never stays
  // on.
  ShowIf(_objComplete.Get(), complete);
  ShowIf(_objLock.Get(), lock);
  ShowIf(_fxReward.Get(), effect);
}

// Arguments are the track type, the step's reward info and a callback run after a claim. The type
// picks which of the info's three items and pairs of flags this icon shows.
void UISlot_BattlePassItemIcon::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cBattlePassRewardInfo> info;
  _type = eNetBattlePassType::NONE;
  _rewardAct = {};
  if (args_) {
    if (!args_->empty()) (*args_)[0].TryGet(_type);
    if (args_->size() > 1) (*args_)[1].TryGet(info);
    if (args_->size() > 2) (*args_)[2].TryGet(_rewardAct);
  }
  if (!info) return;
  _passIdx = info->battlePassIndex;
  _step = info->step;
  std::shared_ptr<cItemData> item;
  // The free track has no purchase flag, so `paid` stays true for it and the lock below can appear
  // only on the two bought tracks.
  bool paid = true, rewarded = false;
  switch (_type) {
    case eNetBattlePassType::FREE: item = info->freeItemData; rewarded = info->isFreeRewarded; break;
    case eNetBattlePassType::PREMIUM:
      item = info->premiumItemData;
      paid = info->isPremiumBuy;
      rewarded = info->isPremiumRewarded;
      break;
    case eNetBattlePassType::PREMIUM_PLUS:
      item = info->premiumPlusItemData;
      paid = info->isPremiumPlusBuy;
      rewarded = info->isPremiumPlusRewarded;
      break;
    default: return;
  }
  // Sets up the base icon without a select callback, for states in which there is nothing to
  // claim.
  const auto plain = [&] {
    UISlot_ItemIcon::Setup(engine::AnyList{engine::Any(item), engine::Any(eInventoryMode::Tooltip), engine::Any(false)});
  };
  const cBattlePass* passes = Passes();
  const auto stepInfo = passes ? passes->BattlePassStepInfos().Find(_passIdx) : nullptr;
  // A pass without step info counts as step 0, so none of its steps from 1 up can be claimed.
  const int32_t reached = stepInfo && *stepInfo ? (*stepInfo)->step : 0;
  // The order of the tests decides the look: an unbought track is locked even when its step is
  // reached, and a claimed reward is never offered again. With step 7 reached on a bought track,
  // an unclaimed step 5 glows and can be claimed, while step 8 shows no mark.
  if (!paid) {
    Marks(false, true, false);
    plain();
  } else if (rewarded) {
    Marks(true, false, false);
    plain();
  } else if (reached >= _step) {
    Marks(false, false, true);
    engine::Ref<UISlot_BattlePassItemIcon> self(this);
    const SelectCallback claim = [self](bool selected, std::shared_ptr<cItemData> it) {
      if (self) self->RewardPkt(selected, it);
    };
    // The empty fourth argument holds a place, so that the claim callback arrives as the fifth.
    UISlot_ItemIcon::Setup(engine::AnyList{engine::Any(item), engine::Any(eInventoryMode::Tooltip), engine::Any(false),
                                           engine::Any(), engine::Any(claim)});
  } else {
    Marks(false, false, false);
    plain();
  }
}

// Both parameters are ignored: the claim is identified by the pass, track and step stored in
// Setup.
void UISlot_BattlePassItemIcon::RewardPkt(bool, const std::shared_ptr<cItemData>&) {
  cBattlePass* passes = Passes();
  if (!passes) return;
  engine::Ref<UISlot_BattlePassItemIcon> self(this);
  passes->SendPkt_BattlePassReward(_passIdx, _type, _step, [self] {
    if (!self) return;
    // The icon turns to claimed only when the request's callback runs, so a claim that gets no
    // answer keeps its old look.
    self->Marks(true, false, false);
    if (self->_rewardAct) self->_rewardAct(self->_passIdx);
  });
}

void UISlot_BattlePassItemIcon::OnDestroy() {
  // Drops the callback and whatever it captured before the base class tears the icon down.
  _rewardAct = {};
  UISlot_ItemIcon::OnDestroy();
}

// ---- Step cell.

void UISlot_BattlePassReward::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_BattlePassReward> self(this);
  Bind(_btnNextStep.Get(), [self] {
    if (self) self->SendPkt_NextStep();
  });
}

// Arguments are the step's reward info and the callback to hand on to the icons. The cell combines
// the step's table row, the reached step from the model and the three track items.
void UISlot_BattlePassReward::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cBattlePassRewardInfo> info;
  std::function<void(int64_t)> act;
  if (args_) {
    if (!args_->empty()) (*args_)[0].TryGet(info);
    if (args_->size() > 1) (*args_)[1].TryGet(act);
  }
  if (!info) return;
  const auto row = StepRow(info->battlePassIndex, info->step);
  // The skip price comes from this row, so without it the cell logs and stops before it changes
  // any field or widget.
  if (!row) {
    MyDebug::LogError(runtime::Format("UISlot_BattlePassReward: no step row {0} {1}", {info->battlePassIndex, info->step}));
    return;
  }
  _passIndex = info->battlePassIndex;
  _passStep = info->step;
  _isOpenDay = info->isOpenDay;
  shopui::Label(_btnNextStepCost.Get(), std::to_string(row->SKIP_MONEY));
  const cBattlePass* passes = Passes();
  const auto stepInfo = passes ? passes->BattlePassStepInfos().Find(_passIndex) : nullptr;
  const int32_t reached = stepInfo && *stepInfo ? (*stepInfo)->step : 0;
  // Buying ahead is offered only on the step right after the reached one: with step 4 reached,
  // only the cell of step 5 shows the button.
  const bool next = _passStep == reached + 1;
  ShowIf(_btnNextStep.Get(), next);
  ShowIf(_objNextStep.Get(), next);
  // The table stores the addresses of the item pointers inside `info`, so it must not outlive this
  // call.
  const std::pair<UISlot_BattlePassItemIcon*, std::pair<eNetBattlePassType, const std::shared_ptr<cItemData>*>> icons[] = {
      {_itemIconNormal.Get(), {eNetBattlePassType::FREE, &info->freeItemData}},
      {_itemIconPremium.Get(), {eNetBattlePassType::PREMIUM, &info->premiumItemData}},
      {_itemIconPremiumPlus.Get(), {eNetBattlePassType::PREMIUM_PLUS, &info->premiumPlusItemData}}};
  for (const auto& [icon, track] : icons) {
    if (!icon) continue;
    // A track with no item on this step hides its icon instead of setting up an empty one.
    const bool has = *track.second != nullptr;
    ShowIf(icon, has);
    if (has) icon->Setup(engine::AnyList{engine::Any(track.first), engine::Any(info), engine::Any(act)});
  }
  // A reached step shows the normal level mark and a later one the off mark. Both labels get the
  // number, so whichever is visible is right.
  const bool ahead = _passStep > reached;
  ShowIf(_objLevel.Get(), !ahead);
  ShowIf(_objLevelOff.Get(), ahead);
  shopui::Label(_txtLevel.Get(), std::to_string(_passStep));
  shopui::Label(_txtLevelOff.Get(), std::to_string(_passStep));
}

// Sends nothing by itself. It either explains when the step opens or opens the count popup, whose
// callback makes the request.
void UISlot_BattlePassReward::SendPkt_NextStep() {
  if (!_isOpenDay) {
    const auto row = StepRow(_passIndex, _passStep);
    std::string when = row ? row->PASS_STEP_SKIP_DAY.str() : std::string();
    // `when` is replaced only if the whole conversion succeeds; otherwise the message shows the
    // table's text as it stands.
    try {
      when = Arvelin::Extensions::ToDateTimeUtc(when).ToLocalTime().ToString("G");
    } catch (const std::exception&) {
    }
    // A named object, because the span passed below only points at it.
    const runtime::FormatArg date(when);
    Utils::OpenMsg("ERRMSG_BATTELPASS_REACH_STEP", std::span<const runtime::FormatArg>(&date, 1));
    return;
  }
  const cBattlePass* passes = Passes();
  const auto stepInfo = passes ? passes->BattlePassStepInfos().Find(_passIndex) : nullptr;
  const int32_t reached = stepInfo && *stepInfo ? (*stepInfo)->step : 0;
  auto setup = std::make_shared<UIPopup_NpcShop_Trade::SetupArgs>();
  setup->Type = UIPopup_NpcShop_Trade::TYPE::BattlePass;
  setup->PassIdx = _passIndex;
  engine::Ref<UISlot_BattlePassReward> self(this);
  const int64_t pass = _passIndex;
  // `n` is the number of steps chosen in the popup, and the request takes the step to arrive at: 3
  // steps bought from step 4 ask for step 7. Pass and reached step are captured by value, so they
  // stay as they were when the popup opened.
  setup->ActionCount = [self, pass, reached](int32_t n) {
    if (cBattlePass* p = Passes())
      p->SendPkt_BattlePassNextStepOpen(pass, reached + n, [self] {
        if (self) self->RewardAct();
      });
    // The popup closes right after the request goes out, without waiting for its callback.
    UIManager::CloseWindow<UIPopup_NpcShop_Trade>(false);
  };
  UIManager::OpenWindow<UIPopup_NpcShop_Trade>(engine::AnyList{engine::Any(setup)});
}

// Runs once the next step has been opened. The button stays hidden until a later Setup decides
// again whether this cell is the next step.
void UISlot_BattlePassReward::RewardAct() { ShowIf(_btnNextStep.Get(), false); }

// ---- Rewards part.

void UIEntry_BattlePassReward::Awake() {
  Arvelin::UIEntry::Awake();
  shopui::Label(_txtPremiumBuy.Get(), TM::GetLocalizeString("UI_BATTLEPASS_PAYMENT_PREMIUM_PURCHASE_BUTTON"));
  shopui::Label(_txtPremiumPlusBuy.Get(), TM::GetLocalizeString("UI_BATTLEPASS_PAYMENT_PREMIUMPLUS_PURCHASE_BUTTON"));
  engine::Ref<UIEntry_BattlePassReward> self(this);
  // The pass is read at the time of the tap, so a button bound once here serves whichever pass
  // Setup showed last.
  Bind(_btnRewardAll.Get(), [self] {
    cBattlePass* passes = Passes();
    if (!self || !passes) return;
    passes->SendPkt_BattlePassRewardAll(self->_battlePassIndex, [self] {
      if (self) self->RefreshUI();
    });
  });
  Bind(_btnBuyPremium.Get(), [self] {
    if (self) self->BuyPremium();
  });
  Bind(_btnBuyPremiumPlus.Get(), [self] {
    if (self) self->BuyPremiumPlus();
  });
  // A payment may finish long after its popup has closed, so the purchase is picked up from this
  // event. An inactive part skips it, since the page runs Setup again when it shows the rewards.
  rx::AddTo(EventManager::OnEventAsObservable<cCommonEventPayment>(eEventType::COMMON_EVENT_PAYMENT)
                .Subscribe([self](const std::shared_ptr<cCommonEventPayment>& e) {
                  if (self && e && e->_eventIdx == self->_battlePassIndex && self->isActiveAndEnabled()) self->RefreshUI();
                }),
            this);
}

// The pass's map from step number to reward info, or null when the model or the pass is missing.
const cBattlePass::RewardMap* UIEntry_BattlePassReward::Steps() const {
  const cBattlePass* passes = Passes();
  return passes ? passes->BattlePassInfos().Find(_battlePassIndex) : nullptr;
}

void UIEntry_BattlePassReward::ClaimAllLook(bool able) {
  if (_btnRewardAll) _btnRewardAll->SetInteractable(able);
  engine::Color colour;
  // The bare hex is RRGGBB.
  engine::ColorUtility::TryParseHtmlString(able ? "#F0E6AF" : "#5E5E5E", colour);
  if (_txtRewardAll) _txtRewardAll->SetColor(colour);
}

// Takes the pass index. The order matters: the reached step is refreshed first, then the index is
// stored and the products looked up, and only then are the cells filled from all of them.
void UIEntry_BattlePassReward::Setup(const engine::AnyArgs& args_) {
  int64_t passIdx = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(passIdx);
  // Both products belong to the pass shown: a track never buys the last one's.
  _premiumShopBasic.reset();
  _premiumPlusShopBasic.reset();
  cBattlePass* passes = Passes();
  // The new step is written into the shared model, because FillSlots and every cell read the
  // reached step from there and not from an argument.
  const auto* stepInfo = passes ? passes->BattlePassStepInfos().Find(passIdx) : nullptr;
  if (!stepInfo || !*stepInfo) return;
  (*stepInfo)->step = passes->CalculateStep(passIdx);
  _battlePassIndex = passIdx;
  const auto row = PassRow(passIdx);
  if (!row) return;
  _premiumShopBasic = detail::Row(TM::shopBasicTable(), row->PRODUCT_INDEX_02, int64_t{1});
  if (_premiumShopBasic) shopui::Label(_txtPremiumePrice.Get(), std::to_string(_premiumShopBasic->PRICE_VALUE));
  _premiumPlusShopBasic = detail::Row(TM::shopBasicTable(), row->PRODUCT_INDEX_03, int64_t{1});
  ClaimAllLook(passes->CheckAbleReward(passIdx));
  if (_premiumPlusShopBasic) {
    // The sprite may arrive after the page is gone, so the callback keeps a Ref to the image and
    // tests it.
    engine::Ref<Arvelin::UIImage> price(_imgPrice.Get());
    _priceIcon = UIManagerSprites::LoadItemIcon(_premiumPlusShopBasic->PRICE_ITEM_INDEX, [price](engine::Sprite* s) {
      if (price && s) price->SetSprite(s);
    });
  }
  SetSlotUI();
}

// Rebuilds the track for the stored pass. `keepPosition` separates a refresh, which leaves the
// player where they scrolled, from a first fill, which scrolls to the reached step.
void UIEntry_BattlePassReward::FillSlots(bool keepPosition) {
  const auto* steps = Steps();
  const cBattlePass* passes = Passes();
  if (!steps || steps->Count() == 0 || !passes) {
    MyDebug::LogError(runtime::Format("UIEntry_BattlePassReward: no steps for pass {0}", {_battlePassIndex}));
    return;
  }
  std::vector<std::shared_ptr<cBattlePassRewardInfo>> rest;
  std::shared_ptr<cBattlePassRewardInfo> last;
  int32_t lastStep = 0;
  for (const auto& [step, info] : *steps) {
    // Each pass of the loop pushes the entry before it, so the final one is held back: steps 1, 2
    // and 3 give a list of 1 and 2, while 3 goes to the fixed cell beside the list.
    if (last) rest.push_back(last);
    last = info;
    lastStep = std::max(lastStep, step);
  }
  const auto* stepInfo = passes->BattlePassStepInfos().Find(_battlePassIndex);
  const int32_t reached = stepInfo && *stepInfo ? (*stepInfo)->step : 0;
  const int32_t points = stepInfo && *stepInfo ? (*stepInfo)->point : 0;
  shopui::Label(_txtCurStep.Get(), std::to_string(reached));
  const passui::Gauge gauge = passui::StepGauge(_battlePassIndex, points, reached, lastStep);
  shopui::Label(_txtGaugeCount.Get(), gauge.text);
  if (engine::Slider* s = _sldStep.Get(); s && gauge.set) {
    s->SetMaxValue(gauge.max);
    s->SetValue(gauge.value);
  }
  engine::Ref<UIEntry_BattlePassReward> self(this);
  const std::function<void(int64_t)> act = [self](int64_t pass) {
    if (self) self->RewardAct(pass);
  };
  // Each row's order, info and then callback, must match what UISlot_BattlePassReward::Setup
  // reads.
  std::vector<UILoopScrollRect::Row> rows;
  for (const auto& info : rest) rows.push_back(engine::AnyList{engine::Any(info), engine::Any(act)});
  if (UILoopHorizontalScrollRect* list = _loopScroll.Get()) {
    if (keepPosition) {
      list->RefreshItemSetupArguments(rows);
    } else {
      list->InitItemSetupArguments(rows, 0);
      // The count is that of all steps, with the one held back included. The position is set after
      // the rows are in and before the cells are refreshed.
      list->SetHorizontalNormalizedPosition(passui::ScrollPosition(steps->Count(), reached));
      list->RefreshCells();
    }
  }
  if (UISlot_BattlePassReward* slot = _slotLastReward.Get())
    slot->Setup(engine::AnyList{engine::Any(last), engine::Any(act)});
  // Whether a track is bought is read from step 1 alone. If the map has no entry for step 1, both
  // buy buttons are hidden.
  const auto* first = steps->Find(1);
  ShowIf(_btnBuyPremium.Get(), first && *first && !(*first)->isPremiumBuy);
  ShowIf(_btnBuyPremiumPlus.Get(), first && *first && !(*first)->isPremiumPlusBuy);
}

void UIEntry_BattlePassReward::SetSlotUI() { FillSlots(false); }

void UIEntry_BattlePassReward::RefreshUI() {
  FillSlots(true);
  const cBattlePass* passes = Passes();
  ClaimAllLook(passes && passes->CheckAbleReward());
}

// After a single claim only the claim-all button needs a new look, because the icon has already
// marked itself.
void UIEntry_BattlePassReward::RewardAct(int64_t passIdx) {
  const cBattlePass* passes = Passes();
  ClaimAllLook(passes && passes->CheckAbleReward(passIdx));
}

void UIEntry_BattlePassReward::BuyPremium() {
  const auto* steps = Steps();
  const auto* first = steps ? steps->Find(1) : nullptr;
  // Without a product, or with the track already bought, the tap does nothing.
  if (!_premiumShopBasic || !first || !*first || (*first)->isPremiumBuy) return;
  DataManager* dm = DataManager::inst();
  // The purchase waits for the shop's user data; until that has arrived the player is asked to try
  // again.
  if (!dm || !dm->IsRecvShopUserInfoData()) {
    Utils::OpenMsg("ERRMSG_TRY_AGAIN");
    return;
  }
  auto args = std::make_shared<UIPopup_Common_Cost::SetupArgs>();
  args->title = TM::GetLocalizeString("UI_POPUP_NOTIFICATION_TOP");
  args->contents = TM::GetLocalizeString("UI_MARKET_POPUP_BUY_CHECK_TEXT");
  args->currencies.Add(_premiumShopBasic->PRICE_ITEM_INDEX, _premiumShopBasic->PRICE_VALUE);
  // The callback holds its own reference to the row, so the confirmed product stays the one asked
  // about even if Setup has since replaced the member.
  const std::shared_ptr<tbl::cShopBasicTable_Record> product = _premiumShopBasic;
  // Either answer closes the popup, but only a confirmation sends the purchase.
  args->onClickAction = [product](bool confirmed) {
    UIManager::CloseWindow<UIPopup_Common_Cost>(false);
    if (confirmed)
      if (DataManager* d = DataManager::inst()) d->SendPkt_ShopBuy(*product, 1, nullptr, true);
  };
  UIManager::OpenWindow<UIPopup_Common_Cost>(engine::AnyList{engine::Any(args)});
}

// Follows the same guards as BuyPremium but asks through the plain dialog, which is given no
// currency or price.
void UIEntry_BattlePassReward::BuyPremiumPlus() {
  const auto* steps = Steps();
  const auto* first = steps ? steps->Find(1) : nullptr;
  if (!_premiumPlusShopBasic || !first || !*first || (*first)->isPremiumPlusBuy) return;
  DataManager* dm = DataManager::inst();
  if (!dm || !dm->IsRecvShopUserInfoData()) {
    Utils::OpenMsg("ERRMSG_TRY_AGAIN");
    return;
  }
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = TM::GetLocalizeString("UI_POPUP_NOTIFICATION_TOP");
  params->contents = TM::GetLocalizeString("UI_MARKET_POPUP_BUY_CHECK_TEXT");
  params->buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  // The texts are in button order, left then right, so the confirming button is the right one, as
  // the callback below tests.
  params->buttonTexts = {TM::GetLocalizeString("UI_BTN_STRING_CANCEL"), TM::GetLocalizeString("UI_BTN_STRING_OK")};
  const std::shared_ptr<tbl::cShopBasicTable_Record> product = _premiumPlusShopBasic;
  params->onClickAction = [product](eDialogButtonType pressed) {
    UIManager::CloseWindow<UIPopup_Common>(false);
    if (pressed == eDialogButtonType::RightButton)
      if (DataManager* d = DataManager::inst()) d->SendPkt_ShopBuy(*product, 1, nullptr, true);
  };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

// ---- Missions.

void UISlot_BattlePassMission::DeclareFields(engine::WidgetFields<UISlot_BattlePassMission>& f) {
  using S = UISlot_BattlePassMission;
  f.Field("_txtName", &S::_txtName);
  f.Field("_txtLimit", &S::_txtLimit);
  f.Field("_txtDailyCount", &S::_txtDailyCount);
  f.Field("_txtPoint", &S::_txtPoint);
  f.Field("_sldGauge", &S::_sldGauge);
  f.Field("_txtSliderPoint", &S::_txtSliderPoint);
  f.Field("_imgBlind", &S::_imgBlind);
}

void UISlot_BattlePassMission::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cBattlePassMissionInfo> info;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(info);
  if (!info || !info->missionRecord) return;
  const auto& m = *info->missionRecord;
  shopui::Label(_txtName.Get(), TM::GetLocalizeString(m.PASS_MISSION_DESC.str(), {m.TARGET_COUNT}));
  // Uncovers the cell first, so a reused cell does not keep the cover of a finished mission.
  ShowIf(_imgBlind.Get(), false);
  // A limit of 0 means unlimited. Otherwise the cover appears when the count meets the limit: 3 of
  // 3 is covered, 2 of 3 is not.
  if (m.LIMIT_NUMBER != 0) {
    shopui::Label(_txtLimit.Get(), eventui::Fraction(info->dailyCount, m.LIMIT_NUMBER));
    ShowIf(_imgBlind.Get(), info->dailyCount == m.LIMIT_NUMBER);
  } else {
    shopui::Label(_txtLimit.Get(), TM::GetLocalizeString("UI_BATTELPASS_MISSION_UNLIMITED_TEXT"));
  }
  // The gauge measures nowCount against the target of a single round, apart from the counts used
  // for the limit.
  if (engine::Slider* s = _sldGauge.Get()) {
    s->SetMaxValue(static_cast<float>(m.TARGET_COUNT));
    s->SetValue(static_cast<float>(info->nowCount));
  }
  shopui::Label(_txtPoint.Get(), std::to_string(m.PASS_POINT));
  shopui::Label(_txtDailyCount.Get(), std::to_string(info->totalCount));
  shopui::Label(_txtSliderPoint.Get(), eventui::Fraction(info->nowCount, m.TARGET_COUNT));
}

void UIEntry_BattlePassMission::DeclareFields(engine::WidgetFields<UIEntry_BattlePassMission>& f) {
  // The list creates its cells by this name, which must match the cell type registered in
  // RegisterTemplate.
  LoopListField(f, "_loopScroll", &UIEntry_BattlePassMission::_loopScroll, {"UISlot_BattlePassMission", {700.0f, 900.0f}});
}

void UIEntry_BattlePassMission::Setup(const engine::AnyArgs& args_) {
  int64_t passIdx = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(passIdx);
  const cBattlePass* passes = Passes();
  const auto* missions = passes ? passes->BattlePassMissionInfos().Find(passIdx) : nullptr;
  if (!missions) {
    MyDebug::LogError(runtime::Format("UIEntry_BattlePassMission: no missions for pass {0}", {passIdx}));
    return;
  }
  std::vector<std::shared_ptr<cBattlePassMissionInfo>> list;
  // Empty entries are left out here, because the comparison below dereferences both sides.
  for (const auto& [key, info] : *missions)
    if (info) list.push_back(info);
  runtime::IntroSort(std::span<std::shared_ptr<cBattlePassMissionInfo>>(list),
                     [](const std::shared_ptr<cBattlePassMissionInfo>& a, const std::shared_ptr<cBattlePassMissionInfo>& b) {
                       return passui::SortMission(*a, *b);
                     });
  std::vector<UILoopScrollRect::Row> rows;
  for (const auto& info : list) rows.push_back(engine::AnyList{engine::Any(info)});
  if (UILoopVerticalScrollRect* scroll = _loopScroll.Get()) scroll->InitItemSetupArguments(rows, 0);
}

// ---- Pass page.

void UIEntry_BattlePass::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_BattlePass> self(this);
  // Shared by both toggles. It shows one part, hides the other and fills the shown one again, so a
  // part that missed updates while hidden catches up.
  const auto show = [self](bool rewards) {
    if (!self || !self->_isTglReady) return;
    ShowIf(self->_entryPassReward.Get(), rewards);
    ShowIf(self->_entryPassMission.Get(), !rewards);
    const engine::AnyList args{engine::Any(self->_battlePassIdx)};
    if (rewards && self->_entryPassReward) self->_entryPassReward->Setup(args);
    if (!rewards && self->_entryPassMission) self->_entryPassMission->Setup(args);
  };
  if (Arvelin::UIToggle* t = _tglBattlePass.Get())
    t->onValueChanged().AddListener([show](bool on) {
      if (on) show(true);
    });
  if (Arvelin::UIToggle* t = _tglMisssion.Get())
    t->onValueChanged().AddListener([show](bool on) {
      if (on) show(false);
    });
}

void UIEntry_BattlePass::Setup(const engine::AnyArgs& args_) {
  int64_t passIdx = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(passIdx);
  // Every new pass starts on its rewards tab. The toggles are moved silently, since their
  // listeners would fill a part with the previous pass's index, which is still stored here.
  if (_tglBattlePass) _tglBattlePass->SetIsOnWithoutNotify(true);
  if (_tglMisssion) _tglMisssion->SetIsOnWithoutNotify(false);
  ShowIf(_entryPassReward.Get(), true);
  ShowIf(_entryPassMission.Get(), false);
  _battlePassIdx = passIdx;
  if (_entryPassReward) _entryPassReward->Setup(engine::AnyList{engine::Any(passIdx)});
  const auto row = PassRow(passIdx);
  if (!row) {
    MyDebug::LogError(runtime::Format("UIEntry_BattlePass: no pass row {0}", {passIdx}));
    return;
  }
  shopui::Label(_txtEventPeriod.Get(), TM::GetLocalizeString("UI_BATTLEPASS_PERIOD_TEXT",
                                                         {eventui::LocalDateText(row->DATE_START.str()),
                                                          eventui::LocalDateText(row->DATE_END.str())}));
  shopui::Label(_txtSeaseon.Get(), TM::GetLocalizeString(row->EVENT_TITLE_STRKEY.str()));
  shopui::Label(_txtDesc.Get(), TM::GetLocalizeString(row->EVENT_DESC_STRKEY.str()));
  // The background is hidden when its key has no row in the asset table.
  ShowIf(_imgBg.Get(), detail::Row(TM::assetTable(), row->EVENT_ASSETKEY.str()) != nullptr);
  _background.ShowAsset(_imgBg.Get(), row->EVENT_ASSETKEY.str());
  // Set at the very end, so the tabs do not respond until one Setup has run through.
  _isTglReady = true;
}

void UIEntry_BattlePass::OnDestroy() {
  // The picture is released while the image reference is still there, before the base class cleans
  // up.
  _background.Release(_imgBg.Get());
  Arvelin::UIEntry::OnDestroy();
}

// ---- Window.

void UIPopup_BattlePass::DeclareFields(engine::WidgetFields<UIPopup_BattlePass>& f) {
  using P = UIPopup_BattlePass;
  f.Field("_btnClose", &P::_btnClose);
  // As with the missions, this name must match the registered tab cell.
  LoopListField(f, "_scrollTab", &P::_scrollTab, {"UISlot_BattlePassToggleTab", {300.0f, 800.0f}});
  // Builds the page and its nested parts by hand, joining each child's name to the page's path. A
  // renamed child has to be changed here as well as in any layout that uses it.
  f.Field("_entryBattlePass", &P::_entryBattlePass,
          std::function<UIEntry_BattlePass*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) {
                auto* page = t.Child(path)->AddComponent<UIEntry_BattlePass>();
                const auto at = [&path](const std::string& n) { return path + "/" + n; };
                page->_tglBattlePass = t.Widget<Arvelin::UIToggle>(at("_tabs/_tglBattlePass"));
                page->_tglMisssion = t.Widget<Arvelin::UIToggle>(at("_tabs/_tglMisssion"));
                BuildTabSet(*t.Child(at("_tabs")), {page->_tglBattlePass.Get(), page->_tglMisssion.Get()}, std::nullopt);
                page->_txtSeaseon = t.Widget<Arvelin::UITextTMP>(at("_txtSeaseon"));
                page->_txtDesc = t.Widget<Arvelin::UITextTMP>(at("_txtDesc"));
                page->_txtEventPeriod = t.Widget<Arvelin::UITextTMP>(at("_txtEventPeriod"));
                page->_imgBg = t.Widget<Arvelin::UIImage>(at("_imgBg"));
                page->_entryPassMission = t.Widget<UIEntry_BattlePassMission>(at("_entryPassMission"));
                // The mission part declares its own fields, so one Widget call is enough for it.
                // The reward part is added as a bare component, and its children are wired one by
                // one below.
                auto* reward = t.Child(at("_entryPassReward"))->AddComponent<UIEntry_BattlePassReward>();
                const auto r = [&at](const std::string& n) { return at("_entryPassReward/" + n); };
                reward->_btnRewardAll = t.Widget<Arvelin::UIButton>(r("_btnRewardAll"));
                reward->_txtRewardAll = t.Widget<Arvelin::UITextTMP>(r("_btnRewardAll/_txtRewardAll"));
                reward->_btnBuyPremium = t.Widget<Arvelin::UIButton>(r("_btnBuyPremium"));
                reward->_txtPremiumBuy = t.Widget<Arvelin::UITextTMP>(r("_btnBuyPremium/_txtPremiumBuy"));
                reward->_txtPremiumePrice = t.Widget<Arvelin::UITextTMP>(r("_btnBuyPremium/_txtPremiumePrice"));
                reward->_btnBuyPremiumPlus = t.Widget<Arvelin::UIButton>(r("_btnBuyPremiumPlus"));
                reward->_txtPremiumPlusBuy = t.Widget<Arvelin::UITextTMP>(r("_btnBuyPremiumPlus/_txtPremiumPlusBuy"));
                reward->_imgPrice = t.Widget<Arvelin::UIImage>(r("_btnBuyPremiumPlus/_imgPrice"));
                reward->_sldStep = t.Widget<engine::Slider>(r("_sldStep"));
                reward->_txtGaugeCount = t.Widget<Arvelin::UITextTMP>(r("_txtGaugeCount"));
                reward->_txtCurStep = t.Widget<Arvelin::UITextTMP>(r("_txtCurStep"));
                // The fixed last cell is built from the same parts as the cells in the list, so
                // one Setup serves both.
                reward->_slotLastReward = passui::BuildStepCell(t, r("_slotLastReward"));
                reward->_loopScroll = BuildLoopList<UILoopHorizontalScrollRect>(
                    t, r("_loopScroll"), {"UISlot_BattlePassReward", {1000.0f, 500.0f}});
                page->_entryPassReward = reward;
                return page;
              }));
}

engine::Routine UIPopup_BattlePass::Start() {
  // The base window's start has to finish before the close button is bound.
  co_await Arvelin::UIPopup::Start();
  Bind(_btnClose.Get(), [] { UIManager::CloseWindow<UIPopup_BattlePass>(false); });
}

VORN_OPEN_SHAPE(UIPopup_BattlePass, Args<>)
void UIPopup_BattlePass::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  const cBattlePass* passes = Passes();
  // With no pass to show, the page is hidden and no tabs are made.
  if (!passes || passes->BattlePassIndexList().empty()) {
    if (_entryBattlePass) _entryBattlePass->Hide();
    return;
  }
  const int64_t first = passes->BattlePassIndexList().front();
  // Selected before the tabs are built, so the first tab finds its own index in the selection and
  // comes up switched on.
  _selectIdx->SetValue(first);
  if (UIEntry_BattlePass* page = _entryBattlePass.Get()) {
    page->Show();
    // Filled directly, because the selection observable only drives the tabs' toggles and not the
    // page.
    page->Setup(engine::AnyList{engine::Any(first)});
  }
  engine::Ref<UIPopup_BattlePass> self(this);
  const std::function<void(int64_t)> select = [self](int64_t idx) {
    if (self) self->SelectTab(idx);
  };
  std::vector<UILoopScrollRect::Row> rows;
  // Every tab gets the same observable, so one SetValue switches the new tab on and the old one
  // off.
  for (int64_t pass : passes->BattlePassIndexList())
    rows.push_back(engine::AnyList{engine::Any(pass), engine::Any(_selectIdx), engine::Any(select)});
  if (UILoopVerticalScrollRect* tabs = _scrollTab.Get()) tabs->InitItemSetupArguments(rows, 0);
}

// Reached from a tab's callback. The tabs answer the new value without notifying, so the call does
// not come back here.
void UIPopup_BattlePass::SelectTab(int64_t passIdx) {
  _selectIdx->SetValue(passIdx);
  if (UIEntry_BattlePass* page = _entryBattlePass.Get()) {
    page->Show();
    page->Setup(engine::AnyList{engine::Any(passIdx)});
  }
}

UISlot_BattlePassReward* passui::BuildStepCell(engine::TemplateContext& t, const std::string& path) {
  engine::GameObject* go = t.Child(path);
  auto* cell = go->AddComponent<UISlot_BattlePassReward>();
  // A context rooted at the new cell lets BuildStepCellParts use names relative to the cell,
  // wherever in the window it sits.
  engine::TemplateContext sub("UISlot_BattlePassReward", *go);
  BuildStepCellParts(sub, *cell);
  return cell;
}

// Shared by the list's cell template and the fixed last cell, so a part added here appears in
// both.
void passui::BuildStepCellParts(engine::TemplateContext& t, UISlot_BattlePassReward& cell) {
  const auto icon = [&t](const std::string& name) {
    auto* slot = t.Widget<UISlot_BattlePassItemIcon>(name);
    slot->_objLock = t.Child(name + "/_objLock");
    slot->_objComplete = t.Child(name + "/_objComplete");
    // Lock and completion marks start hidden, and the icon's Setup turns them on through Marks.
    ShowIf(slot->_objLock.Get(), false);
    ShowIf(slot->_objComplete.Get(), false);
    return slot;
  };
  cell._itemIconNormal = icon("_itemIconNormal");
  cell._itemIconPremium = icon("_itemIconPremium");
  cell._itemIconPremiumPlus = icon("_itemIconPremiumPlus");
  cell._btnNextStep = t.Widget<Arvelin::UIButton>("_btnNextStep");
  cell._btnNextStepCost = t.Widget<Arvelin::UITextTMP>("_btnNextStep/_btnNextStepCost");
  cell._objNextStep = t.Child("_objNextStep");
  cell._objLevel = t.Child("_objLevel");
  cell._txtLevel = t.Widget<Arvelin::UITextTMP>("_objLevel/_txtLevel");
  cell._objLevelOff = t.Child("_objLevelOff");
  cell._txtLevelOff = t.Widget<Arvelin::UITextTMP>("_objLevelOff/_txtLevelOff");
}

void UIPopup_BattlePass::RegisterTemplate() {
  engine::Templates::RegisterDefault<UISlot_BattlePassToggleTab>(
      {}, [](engine::TemplateContext& t, UISlot_BattlePassToggleTab& s) {
        SizeCell(t, 300.0f, 80.0f);
        // The red dot a badge in the tab's corner, letting a tap through to
        // the tab's toggle.
        if (s._redDot) PlaceInParent(s._redDot->transform(), {138.0f, 28.0f}, {24.0f, 24.0f});
        LetTapsThroughMarks(s.transform());
        // Hidden until SetUI or a red dot event finds something to claim.
        ShowIf(s._redDot.Get(), false);
      });
  engine::Templates::RegisterDefault<UISlot_BattlePassMission>(
      {}, [](engine::TemplateContext& t, UISlot_BattlePassMission&) { SizeCell(t, 700.0f, 120.0f); });
  engine::Templates::RegisterDefault<UISlot_BattlePassReward>({}, [](engine::TemplateContext& t, UISlot_BattlePassReward& c) {
    // The parts have to exist before the cell can be sized and its parts laid out.
    passui::BuildStepCellParts(t, c);
    SizeCell(t, 120.0f, 450.0f);
    // The three rewards, the step's level and its buy-ahead button each on a
    // place of their own, the labels letting a tap through to the rewards.
    LayOutPartsInCell(c.transform());
    LetTapsThroughMarks(c.transform());
  });
  // The close button over the pass's reward rows, which fill the popup; the
  // rewards and missions tabs above them, the last step's cell beside them
  // and the claim-all button below them, where a tap reaches each.
  RegisterWindowTemplate<UIPopup_BattlePass>([](engine::TemplateContext&, UIPopup_BattlePass& w) {
    CloseInCorner(w._btnClose.Get());
    UIEntry_BattlePass* page = w._entryBattlePass.Get();
    if (page && page->_tglBattlePass) PlaceInParent(page->_tglBattlePass->transform(), {-110.0f, 300.0f}, {200.0f, 60.0f});
    if (page && page->_tglMisssion) PlaceInParent(page->_tglMisssion->transform(), {110.0f, 300.0f}, {200.0f, 60.0f});
    UIEntry_BattlePassReward* rewards = page ? page->_entryPassReward.Get() : nullptr;
    // The placements below all belong to the reward part, so without it there is nothing more to
    // do.
    if (!rewards) return;
    if (UISlot_BattlePassReward* last = rewards->_slotLastReward.Get()) {
      // The same 120 by 450 as a step cell in the list, so the last step lines up with the others.
      PlaceInParent(last->transform(), {560.0f, 0.0f}, {120.0f, 450.0f});
      // This cell is built in place and not from the registered cell template, so it needs its own
      // layout call.
      LayOutPartsInCell(last->transform());
    }
    if (rewards->_btnRewardAll) PlaceInParent(rewards->_btnRewardAll->transform(), {0.0f, -300.0f}, {240.0f, 60.0f});
    LetTapsThroughMarks(rewards->transform());
  });
}

}  // namespace VORN
