/*
 * Plays the end of an instance: a banner, a choice among reward boxes, a summary and a timed exit,
 * or a short notice for hidden and quest instances. The panel's Open picks one of the two, and the
 * staged one is moved on by UIEntry_DungeonClear::Next, which compares the shared instance state
 * with the last one it staged. Events and the banner's timer only call Next again, so the shared
 * state decides what is shown. A reward choice is known by its id, held by the staged entry and
 * released at the end or on hiding. Both variants run a DungeonLeaveCountdown, and the last part
 * builds the animators and templates.
 */
#include "ui/screens/dungeon/UIPanel_DungeonReward.h"

#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "ui/screens/dungeon/DungeonWidgets.h"
#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Reward_records.h"
#include "runtime/Format.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/GameServices.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/StateServices.h"
#include "state/cOptionData.h"
#include "state/models/cPartyData.h"
#include "state/models/cRewardChoiceData.h"
#include "tables/TableManager.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "ui/framework/RichTextEscape.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/dungeon/DungeonResult.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace dungeon_reward_types {
VORN_REGISTER_TYPE(UIDungeonRewardChoiceBox)
VORN_REGISTER_TYPE(UIDungeonRewardActRewardGacha)
VORN_REGISTER_TYPE(UIDungeonRewardActClear)
VORN_REGISTER_TYPE(UIDungeonRewardActFail)
VORN_REGISTER_TYPE(UIDungeonRewardActReward)
VORN_REGISTER_TYPE(UIDungeonRewardContributionChar)
VORN_REGISTER_TYPE(UIDungeonRewardContributionSlot)
VORN_REGISTER_TYPE(UIEntry_DungeonRewardContribution)
VORN_REGISTER_TYPE(UIEntry_DungeonClear)
VORN_REGISTER_TYPE(UIEntry_DungeonHiddenClear)
VORN_REGISTER_TYPE(UIPanel_DungeonReward)
}  // namespace dungeon_reward_types

namespace dungeon_local_UIPanel_DungeonReward {

using eState = UIDungeonRewardChoiceBox::eState;

// The one clock behind the choice deadline, the instance's end time and the leave countdown. Times
// are compared by subtraction, so both sides have to come from here.
float Now() { return engine::Time::time(); }


// Null when there is no data manager, and callers return early on that.
cInstanceDungeonData* Instance() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->InstanceDungeonData() : nullptr;
}

// Seconds until the automatic exit, or 0 when the table is not loaded or has no such value.
int32_t OutTime() {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32("DUNGEON_PARTYDUNGEON_DUNGEON_OUT_TIME", 0) : 0;
}

// The instance's title, with the floor for a tower.
std::string InstanceTitle(const tbl::cInstanceBasicTable_Record& record) {
  // The floor is the last four digits of the instance index: 120037 gives 37.
  if (record.INSTANCE_TYPE == eInstanceType::VEVIRURE)
    return TableManager::GetLocalizeString(record.TITLE_STRKEY, {record.INSTANCE_INDEX % 10000});
  return TableManager::GetLocalizeString(record.TITLE_STRKEY);
}


}  // namespace dungeon_local_UIPanel_DungeonReward
using namespace dungeon_local_UIPanel_DungeonReward;

// --- A reward box ------------------------------------------------------------------

void UIDungeonRewardChoiceBox::DeclareFields(engine::WidgetFields<UIDungeonRewardChoiceBox>& f) {
  using B = UIDungeonRewardChoiceBox;
  f.Field("_goNamePlate", &B::_goNamePlate);
  f.Field("_goBoxRward", &B::_goBoxRward);
  f.Field("_selectBtn", &B::_selectBtn);
  f.Field("_icon", &B::_icon);
  f.Field("_userName", &B::_userName);
  f.Field("_number", &B::_number);
  f.Field("_ani", &B::_ani);
  f.Field("_aniBtn", &B::_aniBtn);
}

engine::Routine UIDungeonRewardChoiceBox::Start() {
  engine::Ref<UIDungeonRewardChoiceBox> self(this);
  dungeon_ui::Click(_selectBtn.Get(), [self] {
    if (self) self->OnClickSelect();
  });
  co_return;
}

void UIDungeonRewardChoiceBox::OnClickSelect() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // Locked before the request goes out, so a second tap cannot send a second pick. It stays locked
  // after an accepted one.
  SetInteractSelectBtn(false);
  if (IStateSound* sound = dm->Services().sound) sound->PlaySE("SE_UI_SELECT_BOX", false);
  engine::Ref<UIDungeonRewardChoiceBox> self(this);
  dm->RewardChoiceData().SendPkt_RewardChoiceSelect(
      _rewardChoiceId, _slot, [self](std::shared_ptr<NetPacket::C2S::sNetRecv_RewardChoiceSelectT> reply) {
        // Refused: the player may pick again.
        if (self && !reply) self->SetInteractSelectBtn(true);
      });
}

void UIDungeonRewardChoiceBox::Setup(std::shared_ptr<NetPacket::sNetRewardChoiceBoxInfoT> data, int32_t rewardChoiceId,
                                     int32_t slot) {
  _data = std::move(data);
  _rewardChoiceId = rewardChoiceId;
  _slot = slot;
  // Id and slot are stored even without data, but the icon and name are then left as they were.
  if (!_data) return;
  if (_icon) {
    // Only the first item of the box is drawn; with none the icon gets an empty list. The stack
    // count is cut to its low 32 bits on the way, so 5000000000 would arrive as 705032704.
    const auto& items = _data->ItemList.Items();
    if (!items.empty() && items.front())
      _icon->Setup(engine::AnyList{items.front()->ItemIdx,
                                   static_cast<int32_t>(static_cast<uint32_t>(items.front()->StackCount)), true});
    else
      _icon->Setup(engine::AnyList{});
  }
  const std::string picker = _data->ChoiceUserName.value_or("");
  // Nobody has taken the box yet. The old plate text may stay, because SetAni hides the plate as
  // long as there is no picker.
  if (picker.empty()) return;
  // A player's name is foreign text, so it is escaped to keep it from being read as rich-text
  // markup.
  if (_userName) _userName->SetText(EscapeRichText(picker));
  // The slot number is only the fallback. A picker found in the party list gets his place counted
  // from one, so the third member shows 3.
  std::string number = std::to_string(_slot);
  if (DataManager* dm = DataManager::inst()) {
    const auto& members = dm->PartyData().PartyMemberInfos();
    for (size_t i = 0; i < members.size(); ++i)
      if (members[i] && members[i]->_familyName == picker) {
        number = std::to_string(i + 1);
        break;
      }
  }
  if (_number) _number->SetText(number);
}

void UIDungeonRewardChoiceBox::SetAni(eState state) {
  // What each of the box's animator states shows: the button while it can be
  // taken, the name plate once taken, the reward once revealed.
  const bool taken = _data && !_data->ChoiceUserName.value_or("").empty();
  dungeon_ui::Show(_selectBtn.Get(), state == eState::Open);
  // A box that nobody took has no plate, not even at the reveal.
  dungeon_ui::Show(_goNamePlate.Get(), state != eState::None && state != eState::Open && taken);
  dungeon_ui::Show(_goBoxRward.Get(), state == eState::Finish);
  const bool on = state != eState::None;
  if (_ani) {
    // The animator is switched on before it receives the state. It gets the enum's numeric value,
    // so reordering the enum changes what the animator sees.
    _ani->SetEnabled(on);
    _ani->SetInteger("State", static_cast<int32_t>(state));
  }
  if (_aniBtn) _aniBtn->SetEnabled(on);
}

// Affects taps only. Whether the button is visible is decided by SetAni.
void UIDungeonRewardChoiceBox::SetInteractSelectBtn(bool value) {
  if (_selectBtn) _selectBtn->SetInteractable(value);
}

// --- The reward choice act -------------------------------------------------------------

void UIDungeonRewardActRewardGacha::DeclareFields(engine::WidgetFields<UIDungeonRewardActRewardGacha>& f) {
  using A = UIDungeonRewardActRewardGacha;
  f.Field("_sliderTimer", &A::_sliderTimer);
  f.Field("_boxes", &A::_boxes);
  f.Field("_ani", &A::_ani);
}

// Fills the boxes from the stored choice and may be repeated for the same id. The event handlers
// do so to bring in new picker names before they change the boxes' state.
void UIDungeonRewardActRewardGacha::Setup(int32_t rewardChoiceId) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  std::shared_ptr<cRewardChoiceData::Info> info;
  // A choice the model no longer holds is not swapped for another one: the
  // picks would go out under the wrong id.
  if (!dm->RewardChoiceData().Infos().TryGetValue(rewardChoiceId, info) || !info) {
    MyDebug::LogError(runtime::Format("UIDungeonRewardActRewardGacha.Setup : no reward choice {0}", {rewardChoiceId}));
    for (auto& box : _boxes) dungeon_ui::Show(box.Get(), false);
    return;
  }
  // Used as a moment on the clock of Now, not as a duration: a limit of 130 at clock time 118
  // leaves 12 on the slider.
  _limitMSecond = info->LimitMSecond;
  if (_sliderTimer) {
    const auto* values = TableManager::systemValueTable();
    _sliderTimer->SetMaxValue(
        static_cast<float>(values ? values->TryGetInt32("DUNGEON_PARTYDUNGEON_REWARD_CHOICE_TIME", 0) : 0));
    _sliderTimer->SetValueWithoutNotify(_limitMSecond - Now());
  }
  const auto& boxes = info->RewardBoxInfoList;
  // Widgets beyond the offer are hidden: with three boxes offered, widget 3 goes.
  // SetEventRewardChoice treats a hidden box as not taking part, so Setup has to come before it.
  for (size_t slot = 0; slot < _boxes.size(); ++slot) {
    UIDungeonRewardChoiceBox* box = _boxes[slot].Get();
    if (!box) continue;
    if (slot < boxes.size()) {
      box->Setup(boxes[slot], rewardChoiceId, static_cast<int32_t>(slot));
      dungeon_ui::Show(box, true);
    } else {
      dungeon_ui::Show(box, false);
    }
  }
}

void UIDungeonRewardActRewardGacha::SetEventRewardChoice(eState newState, int32_t slot, bool isMe) {
  // A pick that arrives after the reveal is dropped, since it would turn a finished box back to
  // the selected look.
  if (newState == eState::Select && state == eState::Finish) return;
  state = newState;
  switch (newState) {
    case eState::Finish:
      // An opening still under way must not end later, because FinishOpenAni would make the
      // revealed boxes open and pickable again.
      _openEnd.Dispose();
      dungeon_ui::Show(_sliderTimer.Get(), false);
      for (auto& box : _boxes)
        if (box && dungeon_ui::IsShown(box.Get())) {
          box->SetAni(eState::Finish);
          box->SetInteractSelectBtn(false);
        }
      break;
    case eState::Select:
      // Slot numbers come from an event, so those outside the row are ignored. The taken box is
      // locked for everyone, whoever picked it.
      if (slot >= 0 && slot < static_cast<int32_t>(_boxes.size())) {
        UIDungeonRewardChoiceBox* box = _boxes[static_cast<size_t>(slot)].Get();
        if (box && dungeon_ui::IsShown(box)) {
          box->SetAni(eState::Select);
          box->SetInteractSelectBtn(false);
        }
      }
      // The player has one pick, so his own choice locks the remaining boxes as well.
      if (isMe)
        for (auto& box : _boxes)
          if (box && dungeon_ui::IsShown(box.Get())) box->SetInteractSelectBtn(false);
      break;
    case eState::Open: {
      dungeon_ui::Show(_sliderTimer.Get(), true);
      // Counts the visible boxes while resetting them. The opening depends on that number, and the
      // boxes stay locked until it has finished.
      int32_t n = 0;
      for (auto& box : _boxes)
        if (box && dungeon_ui::IsShown(box.Get())) {
          box->SetAni(eState::None);
          box->SetInteractSelectBtn(false);
          ++n;
        }
      const std::string clip = OpenStateFor(n);
      // Without a clip name or an animator there is no opening to wait for, so no timer is
      // started.
      if (clip.empty() || !_ani) break;
      // FinishOpenAni switched the animator off after the previous opening, so it is enabled
      // before each play.
      _ani->SetEnabled(true);
      _ani->Play(clip, 0, 0.0f);
      // The clip's end event.
      engine::Ref<UIDungeonRewardActRewardGacha> self(this);
      // A repeated opening drops the earlier timer, which would otherwise unlock the boxes in the
      // middle of the new one.
      _openEnd.Dispose();
      _openEnd = rx::Timer(_openAniTime).Subscribe([self](int64_t) {
        if (self) self->FinishOpenAni();
      });
      rx::AddTo(_openEnd, this);
      break;
    }
    case eState::None: break;
  }
}

// Ends the opening and hands the boxes over to the player. The positions are read while the act's
// animator is still on and written back after it is off, so the boxes stay where the opening put
// them.
void UIDungeonRewardActRewardGacha::FinishOpenAni() {
  std::array<engine::Vector3, 4> at{};
  for (size_t i = 0; i < _boxes.size(); ++i)
    if (_boxes[i] && dungeon_ui::IsShown(_boxes[i].Get())) at[i] = _boxes[i]->transform()->localPosition();
  if (_ani) _ani->SetEnabled(false);
  dungeon_ui::Show(_sliderTimer.Get(), true);
  for (size_t i = 0; i < _boxes.size(); ++i) {
    UIDungeonRewardChoiceBox* box = _boxes[i].Get();
    if (!box || !dungeon_ui::IsShown(box)) continue;
    box->SetAni(eState::Open);
    box->SetInteractSelectBtn(true);
    box->transform()->SetLocalPosition(at[i]);
  }
}

void UIDungeonRewardActRewardGacha::Update() {
  // Zero means that no deadline is running. The negated test also returns for a value that is not
  // a number.
  if (!(_limitMSecond > 0.0f)) return;
  const float left = _limitMSecond - Now();
  if (left <= 0.0f) {
    // Clearing the deadline makes later frames return at once. Nothing is picked on the player's
    // behalf here; the time running out only empties the slider.
    _limitMSecond = 0.0f;
    if (_sliderTimer) _sliderTimer->SetValueWithoutNotify(0.0f);
  } else if (_sliderTimer) {
    _sliderTimer->SetValueWithoutNotify(left);
  }
}

// Puts the act back to its starting state, so the next offer finds no running timer, no Finish
// that would block picks, and a slider that Finish had hidden visible again.
void UIDungeonRewardActRewardGacha::OnDisable() {
  _openEnd.Dispose();
  dungeon_ui::Show(_sliderTimer.Get(), true);
  state = eState::None;
  for (auto& box : _boxes)
    if (box) {
      box->SetAni(eState::None);
      box->SetInteractSelectBtn(false);
    }
}

// --- Clear and fail banners -------------------------------------------------------------

namespace dungeon_local_UIPanel_DungeonReward {
// Gives 0 for a missing animation or one without a default state, so a timer built on it waits for
// nothing.
float ClipLength(const engine::Animation* ani) {
  auto* a = const_cast<engine::Animation*>(ani);
  if (!a) return 0.0f;
  const engine::AnimationState* s = a->defaultState();
  return s ? s->clip.length : 0.0f;
}
}  // namespace dungeon_local_UIPanel_DungeonReward
using namespace dungeon_local_UIPanel_DungeonReward;

void UIDungeonRewardActClear::DeclareFields(engine::WidgetFields<UIDungeonRewardActClear>& f) {
  using A = UIDungeonRewardActClear;
  f.Field("title", &A::title);
  f.Field("tesc", &A::tesc);
  f.Field("ani", &A::ani);
}

// Without a record neither the text nor the animation is touched.
void UIDungeonRewardActClear::Setup(const std::shared_ptr<tbl::cInstanceBasicTable_Record>& record) {
  if (!record) return;
  if (title) title->SetText(InstanceTitle(*record));
  if (tesc) tesc->SetStringKey(record->INSTANCE_TYPE == eInstanceType::VEVIRURE ? "UI_VEVIRURE_CLEAR" : "UI_DUNGEON_CLEAR");
  if (ani) {
    // Stopping first makes a banner that is shown again play from its beginning.
    ani->Stop();
    ani->Play();
  }
}

// UIEntry_DungeonClear::Next uses this as the delay before it checks the state again.
float UIDungeonRewardActClear::AniTime() const { return ClipLength(ani.Get()); }

void UIDungeonRewardActFail::DeclareFields(engine::WidgetFields<UIDungeonRewardActFail>& f) {
  using A = UIDungeonRewardActFail;
  f.Field("title", &A::title);
  f.Field("ani", &A::ani);
}

void UIDungeonRewardActFail::Setup(const std::shared_ptr<tbl::cInstanceBasicTable_Record>& record) {
  if (!record) return;
  if (title) title->SetText(InstanceTitle(*record));
  if (ani) {
    ani->Stop();
    ani->Play();
  }
}

// Sets how long the fail banner stays before the summary replaces it.
float UIDungeonRewardActFail::AniTime() const { return ClipLength(ani.Get()); }

// --- The leave countdown -------------------------------------------------------------------

void DungeonLeaveCountdown::Start(engine::Component* owner, float seconds, Draw draw) {
  Stop();
  _owner = owner;
  _draw = std::move(draw);
  // A fixed end time rather than a counter: a late or skipped tick shortens the next number shown
  // and does not lengthen the wait.
  _exitTime = Now() + seconds;
  // The first number is drawn at once, without waiting a second for the tick, and is marked as the
  // first so that the owner can word it differently.
  if (_draw) _draw(CountdownSeconds(_exitTime, Now()), true);
  // The subscription holds a bare this. The weak flag expires with the countdown and keeps a late
  // tick from touching a destroyed object.
  std::weak_ptr<bool> alive = _alive;
  _tick = rx::Interval(1.0f).Subscribe([this, alive](int64_t) {
    if (!alive.expired()) Tick();
  });
  if (_owner) rx::AddTo(_tick, _owner);
}

void DungeonLeaveCountdown::Stop() { _tick.Dispose(); }

void DungeonLeaveCountdown::Tick() {
  const int32_t left = CountdownSeconds(_exitTime, Now());
  // Zero is still drawn for its tick, and leaving starts only below it. The tick is stopped first,
  // so the request is not sent every second while the answer is awaited.
  if (left < 0) {
    Stop();
    AutoLeave();
    return;
  }
  if (_draw) _draw(left, false);
}

void DungeonLeaveCountdown::AutoLeave() {
  DataManager* dm = DataManager::inst();
  // The flag is shared with LeaveNow, so a countdown that runs out while the exit button's request
  // is pending sends nothing.
  if (!dm || _leaving) return;
  _leaving = true;
  std::weak_ptr<bool> alive = _alive;
  dm->SendPK_InstanceLeave([this, alive](eNetResultType result) {
    // The answer may come when the window is gone, so this test has to precede any use of a
    // member.
    if (alive.expired()) return;
    // Cleared before a retry is armed, because a flag left set would block that retry's own leave.
    _leaving = false;
    // The server moves the player on success; a refusal (or no answer) would
    // strand him behind a window whose Back does nothing, so try again.
    if (result != eNetResultType::SUCCESS && _owner && _owner->gameObject()->activeInHierarchy())
      Start(_owner, retrySeconds, _draw);
  });
}

// The exit button's way out. The countdown keeps running while the request is pending and is
// stopped only by a success.
void DungeonLeaveCountdown::LeaveNow() {
  DataManager* dm = DataManager::inst();
  // One leave at a time, the countdown's or the exit's: a second would reach
  // the server after the player has gone.
  if (!dm || _leaving) return;
  _leaving = true;
  std::weak_ptr<bool> alive = _alive;
  dm->SendPK_InstanceLeave([this, alive](eNetResultType result) {
    if (alive.expired()) return;
    _leaving = false;
    // After a success the tick has to end here, since the cleared flag would otherwise let it send
    // another leave.
    if (result == eNetResultType::SUCCESS) {
      Stop();
      return;
    }
    // A refusal leaves the countdown going; one that ran out meanwhile had
    // its own leave skipped, so it is armed again.
    if (!running() && _owner && _owner->gameObject()->activeInHierarchy()) Start(_owner, retrySeconds, _draw);
  });
}

// --- The reward summary ----------------------------------------------------------------------

void UIDungeonRewardActReward::DeclareFields(engine::WidgetFields<UIDungeonRewardActReward>& f) {
  using A = UIDungeonRewardActReward;
  f.Field("_title", &A::_title);
  f.Field("_currencies", &A::_currencies);
  f.Field("_choiceItem", &A::_choiceItem);
  LoopListField(f, "_scroll", &A::_scroll, {std::string(kDungeonRewardItemCell), {900.0f, 140.0f}});
  f.Field("_timer", &A::_timer);
  f.Field("_exitBtn", &A::_exitBtn);
  f.Field("_performanceBtn", &A::_performanceBtn);
  f.Field("_itemRewardPanel", &A::_itemRewardPanel);
  f.Field("_coinRewardPanel", &A::_coinRewardPanel);
  f.Field("_failPanel", &A::_failPanel);
}

engine::Routine UIDungeonRewardActReward::Start() {
  engine::Ref<UIDungeonRewardActReward> self(this);
  // The exit goes through the countdown, which keeps a tap and the automatic leave from both being
  // sent.
  dungeon_ui::Click(_exitBtn.Get(), [self] {
    if (self) self->_countdown.LeaveNow();
  });
  dungeon_ui::Click(_performanceBtn.Get(), [self] {
    // The parent is set by the staged entry's Start. Until then a tap does nothing.
    if (self && self->_parent) self->_parent->ShowContribution();
  });
  co_return;
}

void UIDungeonRewardActReward::Setup() {
  cInstanceDungeonData* instance = Instance();
  if (!instance) return;
  auto& result = instance->ResultInstanceData;
  // Zero marks an end time not yet taken. It is stamped once, so a second Setup shows the same
  // duration rather than one that has grown.
  if (result.InGameEndTime == 0.0f) result.InGameEndTime = Now();
  const float during = result.InGameDuringTime();
  // Converting a float beyond the 64-bit range is undefined, so negative, huge and not-a-number
  // durations become 0.
  const int64_t s = during > 0.0f && during < 9.0e18f ? static_cast<int64_t>(during) : 0;
  // Minutes and seconds: 125.7 is cut to 125 and shown as 2 and 5.
  if (_title) _title->SetText(TableManager::GetLocalizeString("UI_DUNGEON_PROGRESS_TIME", {s / 60, s % 60}));

  // Filled by the staged entry when a choice finishes, with the box the player picked. Without a
  // pick the item slot is hidden.
  const auto& choice = result.RewardChoice;
  if (choice && !choice->ItemList.Items().empty() && choice->ItemList.Items().front()) {
    const auto& first = choice->ItemList.Items().front();
    dungeon_ui::Show(_choiceItem.Get(), true);
    if (_choiceItem)
      _choiceItem->Setup(
          engine::AnyList{first->ItemIdx, static_cast<int32_t>(static_cast<uint32_t>(first->StackCount))});
  } else {
    dungeon_ui::Show(_choiceItem.Get(), false);
  }
  if (_performanceBtn) {
    const auto& table = instance->InstanceTable();
    // The contribution view is offered for boss instances only.
    dungeon_ui::Show(_performanceBtn.Get(), table && table->INSTANCE_TYPE == eInstanceType::BOSS);
  }

  // All currency widgets are hidden first, so those left from an earlier summary do not remain
  // beside the new ones.
  for (auto& c : _currencies) dungeon_ui::Show(c.Get(), false);
  const RewardSummary summary = SummarizeRewards(result.Basic);
  // Bounded by both lengths: currencies beyond the available widgets are not drawn.
  for (size_t i = 0; i < summary.currencies.size() && i < _currencies.size(); ++i) {
    if (!_currencies[i]) continue;
    dungeon_ui::Show(_currencies[i].Get(), true);
    _currencies[i]->Set(summary.currencies[i].type, summary.currencies[i].amount, false);
  }
  if (_scroll) {
    std::vector<engine::AnyList> rows;
    rows.reserve(summary.items.size());
    // A row carries the item index and then the count, the order in which the cell receives its
    // arguments.
    for (const auto& [index, count] : summary.items) rows.push_back(engine::AnyList{index, count});
    _scroll->InitItemSetupArguments(rows);
    _scroll->SetHorizontal(summary.scrolls);
  }
  // The basic rewards alone decide between the reward panels and the fail panel. The instance's
  // result is not asked.
  const bool empty = result.Basic.empty();
  dungeon_ui::Show(_failPanel.Get(), empty);
  dungeon_ui::Show(_itemRewardPanel.Get(), !empty);
  dungeon_ui::Show(_coinRewardPanel.Get(), !empty);

  // The countdown's drawing function captures the label only, so it does not depend on this
  // object.
  engine::Ref<UITextTMPEx> timer = _timer;
  _countdown.Start(this, static_cast<float>(OutTime()), [timer](int32_t left, bool) {
    if (timer) timer->SetText(TableManager::GetLocalizeString("UI_DUNGEON_RESULT_OUT_TIME", {left}));
  });
}

// A hidden summary must not go on counting, as its end would take the player out of the instance.
void UIDungeonRewardActReward::OnDisable() { _countdown.Stop(); }

// --- Contribution ------------------------------------------------------------------------------

namespace dungeon_local_UIPanel_DungeonReward {
// Tab 1 reads defence, 2 and above healing, the rest attack. TotalOf has to use the same mapping,
// or a share would be measured against another tab's total.
int32_t ValueOf(int32_t tab, const cInstanceDungeonData::ContributionCharInfo& info) {
  if (tab == 1) return info.Def;
  if (tab >= 2) return info.Heal;
  return info.Atk;
}
int32_t TotalOf(int32_t tab) {
  cInstanceDungeonData* instance = Instance();
  if (!instance) return 0;
  const auto& r = instance->ResultInstanceData;
  if (tab == 1) return r.TotalDef;
  if (tab >= 2) return r.TotalHeal;
  return r.TotalAtk;
}
}  // namespace dungeon_local_UIPanel_DungeonReward
using namespace dungeon_local_UIPanel_DungeonReward;

void UIDungeonRewardContributionChar::DeclareFields(engine::WidgetFields<UIDungeonRewardContributionChar>& f) {
  using C = UIDungeonRewardContributionChar;
  f.Field("_face", &C::_face);
  f.Field("_persent", &C::_persent);
  f.Field("_value", &C::_value);
  f.Field("_bars", &C::_bars);
  f.Field("_anims", &C::_anims);
}

void UIDungeonRewardContributionChar::Setup(int32_t tab, const cInstanceDungeonData::ContributionCharInfo& info) {
  // Each tab has a bar of its own. All are hidden here, and SetUI shows just the one for the
  // current tab.
  for (auto& bar : _bars) dungeon_ui::Show(bar.Get(), false);
  SetUI(tab, ValueOf(tab, info));
  engine::Ref<engine::Image> face = _face;
  // Changing tabs sets the row up again, so an older face load is stopped before it can overwrite
  // the new picture.
  StopRoutine(_faceLoad);
  _faceLoad = UIManagerSprites::LoadPCFaceIcon(info.CharIndex, [face](engine::Sprite* sprite) {
    if (face) face->SetSprite(sprite);
  });
  for (auto& a : _anims)
    if (a) a->Play();
  // The stop planned by an earlier Setup would otherwise cut short the animation that has just
  // been started.
  UpdateManager::CancelDelayCall(this);
  engine::Ref<UIDungeonRewardContributionChar> self(this);
  UpdateManager::OnDelayCall(this, 0.5f, [self] {
    if (!self) return;
    for (auto& a : self->_anims)
      if (a) a->Stop();
  });
}

// The tab indexes the value and bar arrays. One beyond them still writes the percentage and leaves
// the rest alone.
void UIDungeonRewardContributionChar::SetUI(int32_t tab, int32_t value) {
  const float p = GetPersent(tab, value);
  const auto at = static_cast<size_t>(tab);
  if (at < _value.size() && _value[at]) _value[at]->SetText(runtime::Format("{0:N0}", {value}));
  if (at < _bars.size() && _bars[at]) {
    // The bar runs to 100, so the percentage goes in directly: 25.6 fills about a quarter, and the
    // text beside it reads 25.60%.
    _bars[at]->SetMaxValue(100.0f);
    _bars[at]->SetValueWithoutNotify(p);
    dungeon_ui::Show(_bars[at].Get(), true);
  }
  if (_persent) _persent->SetText(" " + runtime::Format("{0:F2}", {p}) + "%");
}

float UIDungeonRewardContributionChar::GetPersent(int32_t tab, int32_t value) const {
  return ContributionPercent(value, TotalOf(tab));
}

void UIDungeonRewardContributionChar::OnDestroy() {
  // The load and the delayed call both outlive a single Setup, so they are ended with the row.
  StopRoutine(_faceLoad);
  UpdateManager::CancelDelayCall(this);
}

void UIDungeonRewardContributionSlot::DeclareFields(engine::WidgetFields<UIDungeonRewardContributionSlot>& f) {
  using S = UIDungeonRewardContributionSlot;
  f.Field("_number", &S::_number);
  f.Field("_userName", &S::_userName);
  f.Field("Chars", &S::Chars);
}

void UIDungeonRewardContributionSlot::Setup(int32_t tab, int32_t number, const std::string& userName,
                                            const std::vector<cInstanceDungeonData::ContributionCharInfo>& list) {
  // The number arrives counted from zero. One is added in 64 bits, so even the largest 32-bit
  // value does not overflow.
  if (_number) _number->SetText(std::to_string(static_cast<int64_t>(number) + 1));
  if (_userName) _userName->SetText(EscapeRichText(userName));
  for (size_t j = 0; j < Chars.size(); ++j) {
    UIDungeonRewardContributionChar* row = Chars[j].Get();
    if (!row) continue;
    // A character index of 0 marks an empty place, whose row is hidden like those beyond the list.
    if (j < list.size() && list[j].CharIndex != 0) {
      row->Setup(tab, list[j]);
      dungeon_ui::Show(row, true);
    } else {
      dungeon_ui::Show(row, false);
    }
  }
}

void UIEntry_DungeonRewardContribution::DeclareFields(engine::WidgetFields<UIEntry_DungeonRewardContribution>& f) {
  using E = UIEntry_DungeonRewardContribution;
  f.Field("_closeBtn", &E::_closeBtn);
  f.Field("_tabs", &E::_tabs);
  f.Field("slotMembers", &E::slotMembers);
}

engine::Routine UIEntry_DungeonRewardContribution::Start() {
  engine::Ref<UIEntry_DungeonRewardContribution> self(this);
  dungeon_ui::Click(_closeBtn.Get(), [self] {
    if (self) self->Hide();
  });
  // A tab's position is its type, so the order of the widgets must follow the enum. A tab being
  // switched off also raises the event and is ignored.
  for (size_t i = 0; i < _tabs.size(); ++i)
    if (_tabs[i])
      _tabs[i]->onValueChanged().AddListener([self, i](bool on) {
        if (self && on) self->SetTab(static_cast<TAB_TYPE>(i));
      });
  co_return;
}

void UIEntry_DungeonRewardContribution::Setup(const engine::AnyArgs& /*args_*/) {
  // The first tab is set without notifying and the page is filled by the call below, so it is
  // filled once even if that tab was already on.
  if (_tabs[0]) _tabs[0]->SetIsOnWithoutNotify(true);
  SetTab(TAB_TYPE::Atk);
}

void UIEntry_DungeonRewardContribution::SetTab(TAB_TYPE tab) {
  cInstanceDungeonData* instance = Instance();
  if (!instance) return;
  const auto& infos = instance->ResultInstanceData.contributionInfos;
  // Members without data get their slot hidden, and members beyond the available slots are not
  // shown.
  for (size_t i = 0; i < slotMembers.size(); ++i) {
    UIDungeonRewardContributionSlot* slot = slotMembers[i].Get();
    if (!slot) continue;
    if (i < infos.size()) {
      slot->Setup(static_cast<int32_t>(tab), infos[i].number, infos[i].UserName, infos[i].list);
      dungeon_ui::Show(slot, true);
    } else {
      dungeon_ui::Show(slot, false);
    }
  }
}

// --- The staged flow -----------------------------------------------------------------------------

void UIEntry_DungeonClear::DeclareFields(engine::WidgetFields<UIEntry_DungeonClear>& f) {
  using E = UIEntry_DungeonClear;
  f.Field("_actClear", &E::_actClear);
  f.Field("_actFail", &E::_actFail);
  f.Field("_actRewardGacha", &E::_actRewardGacha);
  f.Field("_actReward", &E::_actReward);
  f.Field("_popupContribution", &E::_popupContribution);
}

// The subscriptions last as long as the entry and not just while it is visible, so each handler
// tests visibility before it acts.
engine::Routine UIEntry_DungeonClear::Start() {
  engine::Ref<UIEntry_DungeonClear> self(this);
  const auto shown = [self] { return self && self->gameObject()->activeInHierarchy(); };
  rx::AddTo(EventManager::OnEventAsObservable<cRewardChoiceEvent>(eEventType::REWARD_CHOICE_START)
                .Subscribe([self, shown](const std::shared_ptr<cRewardChoiceEvent>& e) {
                  if (!shown() || !e) return;
                  // The offer and the REWARD state may come in either order. If the offer is
                  // first, the id waits here for the state change; if the state is first, Next has
                  // returned without recording it and is run again from here.
                  self->_rewardChoiceId = e->rewardChoiceId;
                  cInstanceDungeonData* instance = Instance();
                  if (instance && instance->InstanceState == eNetInstanceState::REWARD) self->Next();
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cRewardChoiceEvent>(eEventType::REWARD_CHOICE)
                .Subscribe([self, shown](const std::shared_ptr<cRewardChoiceEvent>& e) {
                  if (!shown() || !e || !self->_actRewardGacha) return;
                  // The refill brings in the picker's name, without which SetAni would leave the
                  // name plate hidden.
                  self->_actRewardGacha->Setup(e->rewardChoiceId);
                  self->_actRewardGacha->SetEventRewardChoice(eState::Select, e->selectRewardBoxNum, e->isMe);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cRewardChoiceEvent>(eEventType::REWARD_CHOICE_FINISH)
                .Subscribe([self, shown](const std::shared_ptr<cRewardChoiceEvent>& e) {
                  if (!shown() || !e) return;
                  DataManager* dm = DataManager::inst();
                  std::shared_ptr<cRewardChoiceData::Info> info;
                  // The player's own box is found by his family name and kept in the result. This
                  // has to happen now, because the choice is removed from the model before the
                  // summary is drawn.
                  if (dm && dm->RewardChoiceData().Infos().TryGetValue(e->rewardChoiceId, info) && info)
                    for (const auto& box : info->RewardBoxInfoList)
                      if (box && box->ChoiceUserName.value_or("") == dm->FamilyName()) {
                        dm->InstanceDungeonData().ResultInstanceData.RewardChoice = box;
                        break;
                      }
                  if (!self->_actRewardGacha) return;
                  self->_actRewardGacha->Setup(self->_rewardChoiceId);
                  self->_actRewardGacha->SetEventRewardChoice(eState::Finish, -1, false);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cInstanceChangeStateEvent>(eEventType::INSTANCE_CHANGE_STATE)
                .Subscribe([self, shown](const std::shared_ptr<cInstanceChangeStateEvent>&) {
                  if (shown()) self->Next();
                }),
            this);
  // Gives the summary its way back to ShowContribution.
  if (_actReward) _actReward->SetParent(this);
  co_return;
}

void UIEntry_DungeonClear::HideActs() {
  dungeon_ui::Show(_actClear.Get(), false);
  dungeon_ui::Show(_actFail.Get(), false);
  dungeon_ui::Show(_actRewardGacha.Get(), false);
  dungeon_ui::Show(_actReward.Get(), false);
  if (_popupContribution) dungeon_ui::Show(_popupContribution.Get(), false);
}

// Starts a new run: with the last state at NONE, Next stages whatever state the instance is
// already in, so a window opened late still shows the right act.
void UIEntry_DungeonClear::Setup(const engine::AnyArgs& /*args_*/) {
  _rewardChoiceId = -1;
  _curState = eNetInstanceState::NONE;
  HideActs();
  Next();
}

void UIEntry_DungeonClear::Hide() {
  // Hiding the acts runs their OnDisable, which ends the opening timer and the leave countdown.
  HideActs();
  ResetRewardChoiceData();
  Arvelin::UIEntry::Hide();
}

void UIEntry_DungeonClear::ResetRewardChoiceData() {
  // A negative id means that no choice is held, which makes a second call harmless.
  if (_rewardChoiceId < 0) return;
  if (DataManager* dm = DataManager::inst()) dm->RewardChoiceData().RemoveInfo(_rewardChoiceId);
  _rewardChoiceId = -1;
}

// Lies over the summary without hiding it. It is filled anew on each showing and opens on the
// attack tab.
void UIEntry_DungeonClear::ShowContribution() {
  if (!_popupContribution) return;
  dungeon_ui::Show(_popupContribution.Get(), true);
  _popupContribution->Setup(engine::AnyList{});
}

void UIEntry_DungeonClear::Next() {
  cInstanceDungeonData* instance = Instance();
  if (!instance) return;
  const eNetInstanceState s = instance->InstanceState;
  // The guard that makes repeated calls harmless: events and timers may call Next freely, and an
  // act restarts only when the state has moved.
  if (_curState == s) return;
  engine::Ref<UIEntry_DungeonClear> self(this);
  // Captures the Ref and not this, since after a fail banner it runs from a timer.
  const auto showReward = [self] {
    if (!self) return;
    dungeon_ui::Show(self->_actClear.Get(), false);
    dungeon_ui::Show(self->_actFail.Get(), false);
    dungeon_ui::Show(self->_actRewardGacha.Get(), false);
    dungeon_ui::Show(self->_actReward.Get(), true);
    if (self->_actReward) self->_actReward->Setup();
  };
  switch (s) {
    case eNetInstanceState::CLEAR:
      dungeon_ui::Show(_actRewardGacha.Get(), false);
      dungeon_ui::Show(_actReward.Get(), false);
      // Text and animation are set before the banner is shown, so the previous title is not seen.
      if (_actClear) {
        _actClear->Setup(instance->InstanceTable());
        dungeon_ui::Show(_actClear.Get(), true);
        // Not cancelled on hide: a state that has not moved makes Next do nothing.
        rx::AddTo(rx::Timer(_actClear->AniTime()).Subscribe([self](int64_t) {
          if (self) self->Next();
        }),
                  this);
      }
      break;
    case eNetInstanceState::REWARD:
      // The offer's arrival calls again.
      if (_rewardChoiceId == -1) return;
      dungeon_ui::Show(_actClear.Get(), false);
      dungeon_ui::Show(_actReward.Get(), false);
      if (_actRewardGacha) {
        dungeon_ui::Show(_actRewardGacha.Get(), true);
        // The boxes must be filled before the opening, which counts the visible ones to choose its
        // clip.
        _actRewardGacha->Setup(_rewardChoiceId);
        _actRewardGacha->SetEventRewardChoice(eState::Open, -1, false);
      }
      break;
    case eNetInstanceState::REWARD_VIEW:
      if (_actRewardGacha) {
        // Repeats what the finish event does, so the boxes are revealed whether or not that event
        // has come. A second Finish changes nothing more.
        _actRewardGacha->Setup(_rewardChoiceId);
        _actRewardGacha->SetEventRewardChoice(eState::Finish, -1, false);
      }
      break;
    case eNetInstanceState::END:
      // The model can let go of the choice here, because the result holds its own pointer to the
      // player's box.
      ResetRewardChoiceData();
      // A failed instance shows its banner first and the summary when the clip is over. A success,
      // or a window without that banner, goes to the summary at once.
      if (instance->ResultInstanceData.ResultType != eNetInstanceResult::SUCCESS && _actFail) {
        _actFail->Setup(instance->InstanceTable());
        dungeon_ui::Show(_actFail.Get(), true);
        rx::AddTo(rx::Timer(_actFail->AniTime()).Subscribe([showReward](int64_t) { showReward(); }), this);
      } else {
        showReward();
      }
      break;
    // States without an act change nothing on screen but are still recorded below.
    default: break;
  }
  // Written only after staging. The early return in REWARD skips it on purpose, so that the state
  // can be staged once the offer is there.
  _curState = s;
}

// --- The hidden and quest notice ------------------------------------------------------------------

void UIEntry_DungeonHiddenClear::DeclareFields(engine::WidgetFields<UIEntry_DungeonHiddenClear>& f) {
  using E = UIEntry_DungeonHiddenClear;
  f.Field("_title", &E::_title);
  f.Field("_clear", &E::_clear);
  f.Field("_fail", &E::_fail);
  f.Field("_timer", &E::_timer);
  f.Field("_exitBtn", &E::_exitBtn);
}

void UIEntry_DungeonHiddenClear::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_DungeonHiddenClear> self(this);
  // The same guarded exit as in the summary.
  dungeon_ui::Click(_exitBtn.Get(), [self] {
    if (self) self->_countdown.LeaveNow();
  });
}

void UIEntry_DungeonHiddenClear::Setup(const engine::AnyArgs& /*args_*/) {
  cInstanceDungeonData* instance = Instance();
  if (!instance) return;
  if (const auto& record = instance->InstanceTable()) {
    std::string title;
    // Hidden and quest instances take their title from the linked quest, wrapped in a common line.
    // If the quest is not found, the instance's own title stands in.
    if (record->INSTANCE_TYPE == eInstanceType::HIDDEN || record->INSTANCE_TYPE == eInstanceType::QUEST) {
      std::shared_ptr<tbl::cQuestBasicTable_Record> quest;
      const auto* quests = TableManager::questBasicTable();
      if (quests && quests->TryGetRecord(tbl::cQuestBasicTable_Key(record->CHECK_QUEST_INDEX), quest) && quest)
        title = TableManager::GetLocalizeString(
            "UI_HIDDEN_DUNGEON_TITLE", {TableManager::GetLocalizeString(quest->QUEST_TITLE)});
      else
        title = TableManager::GetLocalizeString(record->TITLE_STRKEY);
    } else if (record->INSTANCE_TYPE == eInstanceType::VEVIRURE) {
      // The same last four digits as in InstanceTitle, but put into the round line instead of the
      // record's title.
      title = TableManager::GetLocalizeString("UI_VEVIRURE_ROUND", {record->INSTANCE_INDEX % 10000});
    } else {
      title = TableManager::GetLocalizeString(record->TITLE_STRKEY);
    }
    if (_title) _title->SetText(title);
  }
  // Read once, at this moment. A state other than CLEAR shows the failed face, and a later change
  // does not switch it.
  const bool clear = instance->InstanceState == eNetInstanceState::CLEAR;
  dungeon_ui::Show(_clear.Get(), clear);
  dungeon_ui::Show(_fail.Get(), !clear);
  engine::Ref<UITextTMPEx> timer = _timer;
  // The immediate first draw and the ticks after it use different lines of text.
  _countdown.Start(this, static_cast<float>(OutTime()), [timer](int32_t left, bool first) {
    if (timer)
      timer->SetText(TableManager::GetLocalizeString(first ? "UI_DUNGEON_RESULT_OUT_TIME" : "UI_HIDDEN_DUNGEON_CLEAR",
                                                     {left}));
  });
}

void UIEntry_DungeonHiddenClear::OnDisable() { _countdown.Stop(); }

// --- The panel ----------------------------------------------------------------------------------------

void UIPanel_DungeonReward::DeclareFields(engine::WidgetFields<UIPanel_DungeonReward>& f) {
  using P = UIPanel_DungeonReward;
  f.Field("_Clear", &P::_Clear);
  f.Field("_hiddenClear", &P::_hiddenClear);
}

namespace dungeon_local_UIPanel_DungeonReward {
constexpr const char* kBattleSe = "seBattleVolume";
constexpr const char* kSe = "seVolume";

// Ties a mixer parameter to the two options that govern it, so Open and Close walk the same list
// and what one lowers the other restores.
struct EffectGroup {
  const char* parameter;
  eOptionSoundSlider slider;
  eOptionSoundMute mute;
};
constexpr EffectGroup kEffectGroups[] = {
    {kBattleSe, eOptionSoundSlider::SOUND_SLIDER_BATTLE_SE, eOptionSoundMute::SOUND_MUTE_BATTLE_SE},
    {kSe, eOptionSoundSlider::SOUND_SLIDER_SE, eOptionSoundMute::SOUND_MUTE_SE},
};

// A mute is stored as the presence of a setting in the sound category, not as a level.
bool IsMuted(DataManager& dm, eOptionSoundMute mute) {
  return dm.OptionData().CheckHaveOptionSetting(eOptionCategory::SOUND, static_cast<int32_t>(mute));
}
}  // namespace dungeon_local_UIPanel_DungeonReward
using namespace dungeon_local_UIPanel_DungeonReward;

// Shows exactly one of the two entries. Each is shown before its Setup, and the other is hidden so
// that its countdown does not run as well.
VORN_OPEN_SHAPE(UIPanel_DungeonReward, Args<>)
void UIPanel_DungeonReward::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(std::move(args_));
  IGameWindows& windows = GameServices::Windows();
  if (windows.IsShow("UIPanel_Emergency")) windows.CloseWindow("UIPanel_Emergency");
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // The fight is over, so automatic hunting ends and the player's characters are made to stand.
  dm->UserAutoHunting().SetValue(false);
  if (IStateWorld* world = dm->Services().world)
    if (IStateZoneWorld* zone = world->curZoneWorld()) zone->ForceStandUserPawns();
  const auto& table = dm->InstanceDungeonData().InstanceTable();
  // Without an instance record this is false, and the staged entry is used.
  const bool notice =
      table && (table->INSTANCE_TYPE == eInstanceType::HIDDEN || table->INSTANCE_TYPE == eInstanceType::QUEST);
  if (!notice) {
    if (_Clear) {
      _Clear->Show();
      _Clear->Setup(engine::AnyList{});
    }
    if (_hiddenClear) _hiddenClear->Hide();
    return;
  }
  if (_hiddenClear) {
    _hiddenClear->Show();
    _hiddenClear->Setup(engine::AnyList{});
  }
  if (_Clear) _Clear->Hide();
  // Only the notice silences the effects. The value of -80 decibels is practically silence, and
  // groups that the player has muted himself are left alone.
  if (IStateSound* sound = dm->Services().sound)
    for (const EffectGroup& g : kEffectGroups)
      if (!IsMuted(*dm, g.mute)) sound->SetMixerFloat(g.parameter, -80.0f);
}

void UIPanel_DungeonReward::Close(engine::AnyArgs args_) {
  // Hiding comes first, which stops a running countdown and releases a held reward choice.
  if (_Clear) _Clear->Hide();
  if (_hiddenClear) _hiddenClear->Hide();
  // The level is worked out again from the player's slider, so nothing needs to be remembered from
  // Open. After the staged entry, which lowered nothing, this sets the usual level again.
  if (DataManager* dm = DataManager::inst())
    if (IStateSound* sound = dm->Services().sound)
      for (const EffectGroup& g : kEffectGroups)
        if (!IsMuted(*dm, g.mute))
          sound->SetMixerFloat(g.parameter, SliderDecibels(dm->OptionData().GetSliderOptionValue(g.slider)));
  Arvelin::UIPanel::Close(std::move(args_));
}

// Deliberately does nothing: the window is left through its exit button or the countdown, both of
// which have to tell the server.
void UIPanel_DungeonReward::Back(engine::AnyArgs /*args_*/) {}

// --- Templates -----------------------------------------------------------------------------------------

namespace dungeon_local_UIPanel_DungeonReward {

// These keys link the two halves: a controller is registered under its key here and loaded by the
// same key in UseController.
constexpr const char* kBoxAnimator = "UIDungeonRewardChoiceBox/ani";
constexpr const char* kActAnimator = "UIDungeonRewardActRewardGacha/ani";

// The animators of the boxes and the act: the box's integer "State" and its
// four states, the act's four openings.
void RegisterRewardAnimators(float openSeconds) {
  // Builds two JSON lists from one list of names, giving each clip a state of the same name. For
  // None and Open it yields two clips and two states, joined by commas, with one length for all.
  const auto states = [](std::initializer_list<const char*> names, float length) {
    std::string clips, list;
    for (const char* n : names) {
      if (!clips.empty()) {
        clips += ", ";
        list += ", ";
      }
      clips += std::string(R"({"name": ")") + n + R"(", "length": )" + std::to_string(length) + "}";
      list += std::string(R"({"name": ")") + n + R"(", "clip": ")" + n + R"("})";
    }
    return std::make_pair(clips, list);
  };
  // The default state is None, the one the boxes are put in before an opening.
  const auto [boxClips, boxStates] = states({"None", "Open", "Select", "Finish"}, 0.5f);
  engine::AnimatorController::RegisterJson(
      kBoxAnimator, std::string(R"({"kind": "AnimatorController", "name": "box", "parameters": [{"name": "State", "type": "int"}], "clips": [)") +
                        boxClips + R"(], "layers": [{"name": "Base", "defaultState": "None", "states": [)" + boxStates +
                        R"(], "anyStateTransitions": [], "transitions": []}]})");
  // The act plays its states by name, so these must match what OpenStateFor returns.
  const auto [actClips, actStates] = states({"Idle", "Open", "Open_02", "Open_03", "Open_04"}, openSeconds);
  engine::AnimatorController::RegisterJson(
      kActAnimator, std::string(R"({"kind": "AnimatorController", "name": "act", "parameters": [], "clips": [)") + actClips +
                        R"(], "layers": [{"name": "Base", "defaultState": "Idle", "states": [)" + actStates +
                        R"(], "anyStateTransitions": [], "transitions": []}]})");
}

// An asset that is missing or of another kind ends up as a null controller, because the cast gives
// null for it.
void UseController(engine::Animator* animator, const char* key) {
  if (animator)
    animator->SetRuntimeAnimatorController(
        dynamic_cast<engine::RuntimeAnimatorController*>(engine::AssetCatalogue::LoadAsset(key)));
}

}  // namespace dungeon_local_UIPanel_DungeonReward

void RegisterDungeonRewardTemplates() {
  // The controllers must exist before a window is built, since the builder below loads them by
  // key.
  RegisterRewardAnimators(1.0f);
  RegisterWindowTemplate<UIPanel_DungeonReward>([](engine::TemplateContext& t, UIPanel_DungeonReward& p) {
    UIEntry_DungeonClear* clear = p._Clear.Get();
    // Everything after this concerns the staged entry first, and a template without it is left as
    // it is.
    if (!clear) return;
    // The banners' clips: their lengths set how long each banner stays.
    const auto clip = [&](engine::Animation* ani, const char* field, float fallback) {
      if (!ani) return;
      // The clip has a name and a length but moves nothing. The template may override the length.
      engine::AnimationClip c;
      c.name = field;
      c.length = t.Value<float>(field, fallback);
      ani->AddClip(std::move(c));
    };
    // This length comes back through AniTime as the delay that Next waits.
    if (clear->_actClear) clip(clear->_actClear->ani.Get(), "clearAniTime", 2.0f);
    if (clear->_actFail) clip(clear->_actFail->ani.Get(), "failAniTime", 2.0f);
    if (UIDungeonRewardActRewardGacha* gacha = clear->_actRewardGacha.Get()) {
      // The timer that ends the opening follows the template's value, while the opening clips were
      // registered with a fixed second. Another value here moves only the moment when the boxes
      // unlock.
      gacha->_openAniTime = t.Value<float>("openAniTime", 1.0f);
      UseController(gacha->_ani.Get(), kActAnimator);
      // The boxes stand 300 apart: four of them lie at -450, -150, 150 and 450, centred on the
      // act. A missing box leaves no gap, because x moves on only for those present.
      float x = -450.0f;
      for (auto& box : gacha->_boxes)
        if (box) {
          Place(box.Get(), x, 0.0f, 260.0f, 360.0f);
          x += 300.0f;
          Place(box->_selectBtn.Get(), 0.0f, 0.0f, 240.0f, 300.0f);
          Place(box->_icon.Get(), 0.0f, 200.0f, 100.0f, 100.0f);
          Place(box->_goNamePlate.Get(), 0.0f, -160.0f, 200.0f, 30.0f);
          Place(box->_userName.Get(), 0.0f, -200.0f, 200.0f, 30.0f);
          Place(box->_number.Get(), 0.0f, -240.0f, 200.0f, 30.0f);
          UseController(box->_ani.Get(), kBoxAnimator);
        }
    }
    if (UIEntry_DungeonRewardContribution* contribution = clear->_popupContribution.Get()) {
      BuildTabSet(*contribution->gameObject(), contribution->_tabs, std::nullopt);
      for (auto& slot : contribution->slotMembers) {
        if (!slot) continue;
        for (auto& row : slot->Chars)
          if (row) {
            // The fallback of half a second equals the delay after which a contribution row stops
            // its animations.
            for (auto& a : row->_anims)
              if (a) clip(a.Get(), "contributionAniTime", 0.5f);
          }
      }
    }
    if (UIDungeonRewardActReward* reward = clear->_actReward.Get()) {
      // The wait before another try when the server refuses a leave: with 5, a new countdown of
      // five seconds runs and then asks again.
      reward->_countdown.retrySeconds = t.Value<float>("leaveRetrySeconds", 5.0f);
      Place(reward->_exitBtn.Get(), 300.0f, -300.0f, 200.0f, 60.0f);
      Place(reward->_performanceBtn.Get(), -300.0f, -300.0f, 200.0f, 60.0f);
      Place(reward->_scroll.Get(), 0.0f, 0.0f, 900.0f, 140.0f);
    }
    if (UIEntry_DungeonRewardContribution* contribution = clear->_popupContribution.Get()) {
      Place(contribution->_closeBtn.Get(), 400.0f, 300.0f, 60.0f, 60.0f);
      // The tabs stand 150 apart and are 140 wide, so they do not overlap and each takes its own
      // taps.
      for (size_t i = 0; i < contribution->_tabs.size(); ++i)
        Place(contribution->_tabs[i].Get(), -300.0f + 150.0f * static_cast<float>(i), 300.0f, 140.0f, 50.0f);
    }
    if (p._hiddenClear) {
      // The notice has a countdown of its own and needs the same retry time set separately.
      p._hiddenClear->_countdown.retrySeconds = t.Value<float>("leaveRetrySeconds", 5.0f);
      Place(p._hiddenClear->_exitBtn.Get(), 0.0f, -300.0f, 200.0f, 60.0f);
    }
  });
}

}  // namespace VORN
