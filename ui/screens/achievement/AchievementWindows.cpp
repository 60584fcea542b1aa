/*
 * Runs the achievement book: a main panel with category tabs, a rank-up header and a looping list,
 * plus popups for a group's steps and for received rewards. Opening the panel marks dots from the
 * progress already held, then asks the server to renew it; the reply stores the data in
 * DataManager, picks the header record and fills the list. Receiving a reward follows a similar
 * path, with the reward popup opened before the redraw. Cells read progress from DataManager when
 * set up, so data must be stored before lists are rebuilt.
 */
#include "ui/screens/achievement/AchievementWindows.h"

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Mission_records.h"
#include "messages/common/ItemRecords_records.h"
#include "messages/common/MissionRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAchievementBasicTable.h"
#include "tables/gen/cAchievementDetailTable.h"
#include "tables/gen/cAchievementResourceTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "shell/Consts.h"
#include "shell/UISettings.h"
#include "tables/gen/cAssetTable.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIShow.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace achievement_types {
VORN_REGISTER_TYPE(UIEntry_AchievementTap)
VORN_REGISTER_TYPE(UISlot_AchievementItem)
VORN_REGISTER_TYPE(UIPanel_AchievementMain)
VORN_REGISTER_TYPE(UIPopup_AchievementDetail)
VORN_REGISTER_TYPE(UIPopup_AchievementReward)
}  // namespace achievement_types

namespace {

using achievement::DetailPtr;
using achievement::Progress;
using Basic = std::shared_ptr<const tbl::cAchievementBasicTable_Record>;
constexpr int32_t kRankUp = 1;
// Template name of the cell variant without a gauge. The detail popup's list asks for it by this
// name, so RegisterAchievementTemplates has to register the same string.
constexpr const char* kStepCell = "UISlot_AchievementItem_Step";

// Tests the part's own active flag, not that of its parents, so the answer holds while the window
// around it is hidden. A missing part counts as not shown.
template <class C>
bool PartShown(const engine::Ref<C>& part) {
  return part && part->gameObject()->activeSelf();
}
void Label(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}
std::string Loc(std::string_view key) { return TableManager::GetLocalizeString(key); }

// Adds a listener that holds its owner through an engine::Ref and tests it at the click, so a
// click arriving after the owner is gone does nothing. Listeners add up, so this belongs in Awake
// and not in code that runs again at an opening or a Setup.
template <class C>
void Click(const engine::Ref<Arvelin::UIButton>& button, C* owner, std::function<void(C&)> act) {
  if (!button) return;
  engine::Ref<C> self(owner);
  button->onClick().AddListener([self, act = std::move(act)] {
    if (self) act(*self.Get());
  });
}

Progress ProgressOf(int64_t group) {
  DataManager* dm = DataManager::inst();
  return dm ? dm->GetAchievementData(group) : nullptr;
}

// Walks the whole detail table for one group and keeps the table's order, which need not be step
// order. Null rows are dropped here, which lets StepOf read its entries unchecked.
std::vector<DetailPtr> StepsOf(int64_t group) {
  std::vector<DetailPtr> out;
  detail::ForEachRow(TableManager::achievementDetailTable(), [&](const DetailPtr& d) {
    if (d && d->ACHIEVEMENT_GROUP_INDEX == group) out.push_back(d);
  });
  return out;
}

Basic BasicOf(int64_t group) { return detail::Row(TableManager::achievementBasicTable(), group); }

Basic RankUpGroup() {
  Basic found;
  detail::ForEachRow(TableManager::achievementBasicTable(), [&](const Basic& b) {
    if (!found && b && static_cast<int32_t>(b->ACHIEVEMENT_TYPE) == kRankUp) found = b;
  });
  return found;
}

// Null when no record has that step, as for a current step past the last; the renew reply relies
// on this to reach the fallback in UpdatePointInfo.
DetailPtr StepOf(const std::vector<DetailPtr>& steps, int32_t step) {
  for (const auto& d : steps)
    if (d->ACHIEVEMENT_STEP == step) return d;
  return nullptr;
}

// The groups a category lists: shown, and not the rank-up track.
std::vector<Basic> GroupsOf(eAchievementCategoryType category) {
  std::vector<Basic> out;
  detail::ForEachRow(TableManager::achievementBasicTable(), [&](const Basic& b) {
    if (b && b->CATEGORY == category && b->ACHIEVEMENT_SHOW && static_cast<int32_t>(b->ACHIEVEMENT_TYPE) != kRankUp)
      out.push_back(b);
  });
  return out;
}

// A zero target divides by 1, so a counter of 0 gives 0 and 3 gives 3, which avoids a division by
// zero and still reads as reached. The result is not capped at 1.
float Ratio(int32_t value, int32_t target) {
  return static_cast<float>(value) / static_cast<float>(target == 0 ? 1 : target);
}

// An index below 1, such as the 0 RewardAt gives outside its positions, hides the icon and skips
// its Setup.
void SetItem(const engine::Ref<UISlot_ItemIcon>& icon, int64_t index, int64_t count) {
  if (!icon) return;
  const bool shown = index >= 1;
  ui::Show(icon, shown);
  if (shown) icon->Setup(engine::AnyList{engine::Any(std::make_shared<cItemData>(index, count))});
}

// An item icon from the icon's own template, under the part at `path`.
UISlot_ItemIcon* IconAt(engine::TemplateContext& t, const std::string& path) {
  auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_ItemIcon"));
  engine::GameObject* part = t.Child(path);
  if (!original || !part) return nullptr;
  return engine::GameObject::Instantiate(original, part->transform())->GetComponent<UISlot_ItemIcon>();
}

const engine::Color& TintOf(achievement::eNumeralTint tint) {
  using T = achievement::eNumeralTint;
  switch (tint) {
    case T::FIFTY: return UISettings::COLOR_ROMANNUMERAL_FIFTY();
    case T::FORTY: return UISettings::COLOR_ROMANNUMERAL_FORTY();
    case T::THIRTY: return UISettings::COLOR_ROMANNUMERAL_THIRTY();
    case T::TWENTY: return UISettings::COLOR_ROMANNUMERAL_TWENTY();
    case T::TEN: return UISettings::COLOR_ROMANNUMERAL_TEN();
    default: return UISettings::COLOR_ROMANNUMERAL_ONE();
  }
}

// The sprite lands on a later frame, and only on an image still alive.
void LoadAchievementSprite(const engine::Ref<engine::Image>& target, std::string sprite, const engine::Color* tint) {
  if (!target) return;
  engine::Ref<engine::Image> image = target;
  // Copied because the callback runs after this function has returned, when tint may no longer
  // point at a live colour.
  std::optional<engine::Color> colour;
  if (tint) colour = *tint;
  UIManagerSprites::LoadAtlasSprite(Consts::Temp::UIATLAS_ICON_ACHIEVEMENT, std::move(sprite),
                                    [image, colour](engine::Sprite* s) {
                                      engine::Image* i = image.Get();
                                      if (!i) return;
                                      i->SetSprite(s);
                                      if (colour) i->SetColor(*colour);
                                    });
}

}  // namespace

// ---- Tab ---------------------------------------------------------------------------

void UIEntry_AchievementTap::DeclareFields(engine::WidgetFields<UIEntry_AchievementTap>& f) {
  f.Field("_tglTap", &UIEntry_AchievementTap::_tglTap);
  f.Field("_objNoticeAlarm", &UIEntry_AchievementTap::_objNoticeAlarm);
}

void UIEntry_AchievementTap::Init(engine::AnyArgs args_) {
  if (!args_ || args_->size() < 2 || !(*args_)[0].TryGet(_category) || !(*args_)[1].TryGet(_onTap)) return;
  ui::Show(_objNoticeAlarm, false);
  // Init may run again: the category and callback are replaced, but the listener is added once. It
  // reads both fields when the toggle changes, so it uses the latest values.
  if (!_tglTap || _bound) return;
  _bound = true;
  engine::Ref<UIEntry_AchievementTap> self(this);
  _tglTap->onValueChanged().AddListener([self](bool on) {
    if (self && self->_onTap) self->_onTap(on, self->_category);
  });
}

void UIEntry_AchievementTap::Setup(const engine::AnyArgs& args_) {
  bool shown = false;
  if (args_ && !args_->empty() && (*args_)[0].TryGet(shown)) ui::Show(_objNoticeAlarm, shown);
}

bool UIEntry_AchievementTap::IsOnClickTgl() const { return _tglTap && _tglTap->isOn(); }
void UIEntry_AchievementTap::SetIsOnClickTgl(bool on) {
  if (_tglTap) _tglTap->SetIsOn(on);
}
bool UIEntry_AchievementTap::IsNoticeShown() const { return PartShown(_objNoticeAlarm); }

// ---- Cell --------------------------------------------------------------------------

void UISlot_AchievementItem::DeclareFields(engine::WidgetFields<UISlot_AchievementItem>& f) {
  using S = UISlot_AchievementItem;
  f.Field("_imgAchievement", &S::_imgAchievement);
  f.Field("_txtTitle", &S::_txtTitle);
  f.Field("_txtContent", &S::_txtContent);
  // The steps popup's cells carry no gauge: their state is a text.
  f.Optional("_sliderGauge", &S::_sliderGauge);
  f.Field("_txtGauge", &S::_txtGauge);
  f.Field("_objProgress", &S::_objProgress);
  f.Field("_txtProgress", &S::_txtProgress);
  f.Field("_btnProgress", &S::_btnProgress);
  f.Field("_btnComplete", &S::_btnComplete);
  f.Field("_txtState", &S::_txtState);
  f.Field("_imgBlind", &S::_imgBlind);
}

// The listeners read _record at the click, not when they are added, so a cell the looping list
// reuses for another row acts on the row it shows now.
void UISlot_AchievementItem::Awake() {
  Arvelin::UISlot::Awake();
  Click<UISlot_AchievementItem>(_btnProgress, this, [](UISlot_AchievementItem& s) {
    if (s._record && s._onProgressFunc) s._onProgressFunc(s._record->ACHIEVEMENT_GROUP_INDEX);
  });
  Click<UISlot_AchievementItem>(_btnComplete, this, [](UISlot_AchievementItem& s) {
    auto* main = UIManager::GetWindow<UIPanel_AchievementMain>();
    if (s._record && main) main->SendPkt_RecvRewardItem(eNetAchievementRewardType::ACHIEVEMENT, s._record->ACHIEVEMENT_INDEX);
  });
}

void UISlot_AchievementItem::ShowGauge(float ratio, bool finished) {
  if (ratio < 1.0f) {
    Label(_txtProgress, Loc("UI_ACHIEVEMENT_PROGRESS"));
    ui::Show(_objProgress, true);
    ui::Show(_btnComplete, false);
  } else if (!finished) {
    ui::Show(_objProgress, false);
    ui::Show(_btnComplete, true);
  } else {
    Label(_txtProgress, Loc("UI_ACHIEVEMENT_COMPLETION_BTN"));
    ui::Show(_objProgress, true);
    ui::Show(_btnComplete, false);
  }
}

void UISlot_AchievementItem::Setup(const engine::AnyArgs& args_) {
  DetailPtr record;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(record) || !record) return;
  _record = record;
  const Progress p = ProgressOf(record->ACHIEVEMENT_GROUP_INDEX);
  // The gauge tells the two cell kinds apart: with one, this is a row of the panel's list and
  // stands for a whole group; without one, it is a single step in the detail popup.
  if (_sliderGauge) {
    if (args_->size() > 1) (*args_)[1].TryGet(_onProgressFunc);
    const int32_t v = p ? p->GetValue(record->ACHIEVEMENT_STEP - 1) : 0;
    const bool finished = p && achievement::IsFinished(*p);
    ui::Show(_imgBlind, finished);
    Label(_txtGauge, runtime::Format("{0} / {1}", {v, record->TARGET_COUNT}));
    const float ratio = Ratio(v, record->TARGET_COUNT);
    _sliderGauge->SetValueWithoutNotify(ratio);
    ShowGauge(ratio, finished);
  } else if (p) {
    // With a current step of 3, step 2 is done and gets the blind, step 3 is in progress and step
    // 4 is next.
    const bool done = record->ACHIEVEMENT_STEP < p->CurStep();
    ui::Show(_imgBlind, done);
    Label(_txtState, Loc(done                                   ? "UI_ACHIEVEMENT_COMPLETION_BTN"
                         : record->ACHIEVEMENT_STEP == p->CurStep() ? "UI_ACHIEVEMENT_PROGRESS"
                                                                    : "UI_ACHIEVEMENT_NEXT"));
  } else {
    ui::Show(_imgBlind, false);
    Label(_txtState, Loc("UI_ACHIEVEMENT_NEXT"));
  }
  const Basic basic = BasicOf(record->ACHIEVEMENT_GROUP_INDEX);
  Label(_txtTitle, basic ? Loc(basic->ACHIEVEMENT_TITLE) : std::string());
  const std::string desc = Loc(record->ACHIEVEMENT_DESC);
  // Texts without a value skip Format, so braces in them are not read as placeholders.
  Label(_txtContent, record->ACHIEVEMENT_DESC_VALUE > 0 ? runtime::Format(desc, {record->ACHIEVEMENT_DESC_VALUE}) : desc);
  LoadAchievementSprite(_imgAchievement, GetRomanNumeralStrKey(),
                        &TintOf(achievement::NumeralTint(record->ACHIEVEMENT_STEP)));
  // The icons stand in the order of the reward positions. A position whose item index is below 1
  // hides its icon, which also clears what a reused cell showed for its earlier row.
  for (size_t i = 0; i < _rewardItems.size(); ++i) {
    const auto [index, count] = IsValidIndex(static_cast<int32_t>(i));
    SetItem(_rewardItems[i], index, count);
  }
}

const char* UISlot_AchievementItem::GetRomanNumeralStrKey() const {
  return achievement::RomanNumeralStrKey(_record ? _record->ACHIEVEMENT_STEP : 0);
}

std::pair<int64_t, int32_t> UISlot_AchievementItem::IsValidIndex(int32_t position) const {
  return _record ? achievement::RewardAt(*_record, position) : std::pair<int64_t, int32_t>{0, 0};
}

// Reports what ShowGauge last decided: the button is shown for a reward that is reached and not
// yet received. GetViewAchievementSlot picks its cell by this.
bool UISlot_AchievementItem::IsReceiveReward() const {
  return PartShown(_btnComplete) && _btnComplete->interactable();
}

// ---- Main window -------------------------------------------------------------------

void UIPanel_AchievementMain::DeclareFields(engine::WidgetFields<UIPanel_AchievementMain>& f) {
  using W = UIPanel_AchievementMain;
  f.Field("_btnBack", &W::_btnBack);
  f.Field("_btnHome", &W::_btnHome);
  f.Field("_btnTutorial03", &W::_btnTutorial03);
  f.Field("_btnTutorial04", &W::_btnTutorial04);
  f.Field("_imgGradeIcon", &W::_imgGradeIcon);
  f.Field("_txtGrade", &W::_txtGrade);
  f.Field("_sliderGauge", &W::_sliderGauge);
  f.Field("_txtTitle", &W::_txtTitle);
  f.Field("_txtContent", &W::_txtContent);
  f.Field("_txtGauge", &W::_txtGauge);
  f.Field("_objProgress", &W::_objProgress);
  f.Field("_txtProgress", &W::_txtProgress);
  f.Field("_btnProgress", &W::_btnProgress);
  f.Field("_btnComplet", &W::_btnComplet);
  f.Field("_rewardItem", &W::_rewardItem);
  f.Field("_btnReceveAllReward", &W::_btnReceveAllReward);
  f.Field("_imgReceveAllBtnBlind", &W::_imgReceveAllBtnBlind);
  LoopListField(f, "_scrollItems", &W::_scrollItems, {"UISlot_AchievementItem", {720.0f, 400.0f}});
}

void UIPanel_AchievementMain::Awake() {
  Arvelin::UIPanel::Awake();
  Click<UIPanel_AchievementMain>(_btnBack, this, [](UIPanel_AchievementMain& w) { w.Back(std::nullopt); });
  Click<UIPanel_AchievementMain>(_btnHome, this, [](UIPanel_AchievementMain&) { UIManager::CloseWindowToHome(false); });
  Click<UIPanel_AchievementMain>(_btnProgress, this, [](UIPanel_AchievementMain& w) {
    if (w._targetPointRecord) w.OnClickProgressInfoBtn(w._targetPointRecord->ACHIEVEMENT_GROUP_INDEX);
  });
  Click<UIPanel_AchievementMain>(_btnComplet, this, [](UIPanel_AchievementMain& w) {
    if (w._targetPointRecord)
      w.SendPkt_RecvRewardItem(eNetAchievementRewardType::ACHIEVEMENT, w._targetPointRecord->ACHIEVEMENT_INDEX);
  });
  // The blind doubles as the state: RefreshTabs shows it when no listed group has a reward ready,
  // and the click then opens a message instead of sending a request.
  Click<UIPanel_AchievementMain>(_btnReceveAllReward, this, [](UIPanel_AchievementMain& w) {
    if (!PartShown(w._imgReceveAllBtnBlind))
      w.SendPkt_RecvRewardItem(eNetAchievementRewardType::ALL, 0);
    else
      Utils::Popups().OpenMessagePanel(Loc("ERRMSG_ACHIEVEMENT_REWARD_ALL_FAIL"), std::nullopt);
  });
  engine::Ref<UIPanel_AchievementMain> self(this);
  for (size_t i = 0; i < _tglTaps.size(); ++i) {
    if (!_tglTaps[i]) continue;
    UIEntry_AchievementTap::OnTap tap = [self](bool on, eAchievementCategoryType c) {
      if (self) self->OnClickCategoryTap(on, c);
    };
    // Tab i stands for category value i + 1, so tab 0 is category 1. Open and RefreshTabs use the
    // same mapping, and a change here has to be made in all three.
    _tglTaps[i]->Init(engine::AnyList{engine::Any(static_cast<eAchievementCategoryType>(i + 1)), engine::Any(tap)});
  }
}

VORN_OPEN_SHAPE(UIPanel_AchievementMain, Args<>)
void UIPanel_AchievementMain::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(std::move(args_));
  // Only turns dots on, so the walk's order does not matter.
  detail::ForEachRow(TableManager::achievementBasicTable(), [&](const Basic& basic) {
    const Progress p = basic ? ProgressOf(basic->ACHIEVEMENT_GROUP_INDEX) : nullptr;
    if (!p) return;
    const auto tab = static_cast<int32_t>(basic->CATEGORY) - 1;
    // A category outside the tabs, such as value 0 giving tab -1, has no dot to turn on and must
    // not index the vector.
    if (tab < 0 || tab >= static_cast<int32_t>(_tglTaps.size()) || !_tglTaps[tab]) return;
    if (achievement::PreMarks(StepsOf(basic->ACHIEVEMENT_GROUP_INDEX), *p))
      _tglTaps[tab]->Setup(engine::AnyList{engine::Any(true)});
  });
  SendPkt_DataRenew();
}

void UIPanel_AchievementMain::Back(engine::AnyArgs args_) {
  Arvelin::UIPanel::Back(std::move(args_));
  if (DataManager* dm = DataManager::inst()) dm->CheckCompleteAchievement();
}

void UIPanel_AchievementMain::SendPkt_DataRenew() {
  engine::Ref<UIPanel_AchievementMain> self(this);
  NetworkManager::inst().SendAchievementRenew([self](std::shared_ptr<NetPacket::C2S::sNetRecv_AchievementRenewT> r) {
    MyDebug::LogNet("************************* SendAchievementRenew **********************");
    DataManager* dm = DataManager::inst();
    if (!r || !dm) return;
    // Stored before the window is tested, so the renewed progress is kept even if the panel went
    // away while the request was under way.
    if (r->List) dm->AchievementDataUpdate(std::span(r->List->GroupList.Items()), std::span(r->List->AchievementList.Items()));
    if (!self) return;
    if (const Basic rank = RankUpGroup()) {
      const auto steps = StepsOf(rank->ACHIEVEMENT_GROUP_INDEX);
      const Progress p = ProgressOf(rank->ACHIEVEMENT_GROUP_INDEX);
      // Without progress the header starts at step 1. After the last step no record matches, the
      // target becomes null and UpdatePointInfo falls back to the last step done.
      self->_targetPointRecord = StepOf(steps, p ? p->CurStep() : 1);
    }
    self->UpdatePointInfo();
    if (!self->_tglTaps.empty() && self->_tglTaps[0]) {
      // A toggle that is already on would report no change when set on again, so the list is
      // filled directly. Otherwise switching it on reaches OnClickCategoryTap through the listener
      // from Init.
      if (self->_tglTaps[0]->IsOnClickTgl())
        self->OnClickCategoryTap(true, eAchievementCategoryType::GROWTH);
      else
        self->_tglTaps[0]->SetIsOnClickTgl(true);
    }
    self->RefreshTabs();
  });
}

// Type ALL comes with index 0, type ACHIEVEMENT with the record's own index. The panel is held by
// a Ref and tested inside the reply, so storing a category group's progress and opening the reward
// popup do not depend on it still being there.
void UIPanel_AchievementMain::SendPkt_RecvRewardItem(eNetAchievementRewardType type, int64_t achievementIndex) {
  engine::Ref<UIPanel_AchievementMain> self(this);
  NetworkManager::inst().SendAchievementReward(
      type, achievementIndex, [self, achievementIndex](std::shared_ptr<NetPacket::C2S::sNetRecv_AchievementRewardT> r) {
        if (!r) return;
        MyDebug::LogNet(runtime::Format("SendAchievementReward Result : {0} , Type : {1}, Idx : {2}",
                                        {static_cast<int32_t>(r->Result), static_cast<int32_t>(r->RewardType), achievementIndex}));
        if (r->Result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(r->Result);
          return;
        }
        DataManager* dm = DataManager::inst();
        // The server's list drives the update, since the reply to a receive-all request can cover
        // several groups. Indexes without a detail or basic row are skipped.
        for (int64_t idx : r->RewardIdxList) {
          DetailPtr d;
          detail::ForEachRow(TableManager::achievementDetailTable(), [&](const DetailPtr& row) {
            if (!d && row && row->ACHIEVEMENT_INDEX == idx) d = row;
          });
          if (!d) continue;
          const Basic basic = BasicOf(d->ACHIEVEMENT_GROUP_INDEX);
          if (!basic) continue;
          const int64_t group = d->ACHIEVEMENT_GROUP_INDEX;
          if (static_cast<int32_t>(basic->ACHIEVEMENT_TYPE) != kRankUp) {
            const Progress p = ProgressOf(group);
            // Passes the received step as a zero-based index with the current counter carried
            // over, so receiving step 2 writes index 1. Without progress the counter is 0.
            if (dm) dm->SetAchievementData(group, d->ACHIEVEMENT_STEP - 1, p ? p->GetValue(-1) : 0, d->ACHIEVEMENT_INDEX);
            continue;
          }
          if (!self || !self->_targetPointRecord || self->_targetPointRecord->ACHIEVEMENT_STEP != d->ACHIEVEMENT_STEP) continue;
          const Progress p = ProgressOf(group);
          // The header moves to the following step while there is one: after step 4 of 5 it shows
          // 5, and after 5 it stays.
          if (p && d->ACHIEVEMENT_STEP < p->AllStep())
            if (DetailPtr next = StepOf(StepsOf(group), d->ACHIEVEMENT_STEP + 1)) self->_targetPointRecord = next;
          break;
        }
        UIManager::OpenWindow<UIPopup_AchievementReward>(
            engine::AnyList{engine::Any(UIPopup_AchievementReward::RewardList(r->RewardList.begin(), r->RewardList.end()))});
        if (!self) return;
        // Header, list and dots are redrawn from the progress stored above. The list is rebuilt
        // because a received group may now show another step and sort to another place.
        self->UpdatePointInfo();
        self->OnClickCategoryTap(true, self->_curTapType);
        self->RefreshTabs();
      });
}

void UIPanel_AchievementMain::UpdatePointInfo() {
  const Basic rank = RankUpGroup();
  DetailPtr record = _targetPointRecord;
  std::shared_ptr<const tbl::cAchievementResourceTable_Record> resource;
  if (record) {
    // The row is keyed by the group and the step before the target: while step 3 is the target,
    // the resource row of step 2 is read.
    resource = detail::Row(TableManager::achievementResourceTable(), record->ACHIEVEMENT_GROUP_INDEX,
                           int64_t{record->ACHIEVEMENT_STEP - 1});
  } else {
    // Reached when no target record is set, as after the last step. With a current step of 6 the
    // record becomes step 5, kept in _targetPointRecord for the header's buttons.
    const Progress p = rank ? ProgressOf(rank->ACHIEVEMENT_GROUP_INDEX) : nullptr;
    if (!p) return;
    record = StepOf(StepsOf(rank->ACHIEVEMENT_GROUP_INDEX), p->CurStep() - 1);
    if (!record) return;
    _targetPointRecord = record;
    resource = detail::Row(TableManager::achievementResourceTable(), record->ACHIEVEMENT_GROUP_INDEX,
                           int64_t{record->ACHIEVEMENT_STEP});
  }
  const Progress p = ProgressOf(record->ACHIEVEMENT_GROUP_INDEX);
  const int32_t v = p ? p->GetValue(-1) : 0;
  // A missing resource row leaves the grade blank instead of stopping the header.
  Label(_txtGrade, resource ? Loc(resource->ACHIEVEMENT_GRADE) : std::string());
  const Basic basic = BasicOf(record->ACHIEVEMENT_GROUP_INDEX);
  Label(_txtTitle, basic ? Loc(basic->ACHIEVEMENT_TITLE) : std::string());
  Label(_txtContent, Loc(record->ACHIEVEMENT_DESC));
  Label(_txtGauge, runtime::Format("{0} / {1}", {v, record->TARGET_COUNT}));
  const float ratio = Ratio(v, record->TARGET_COUNT);
  if (_sliderGauge) _sliderGauge->SetValueWithoutNotify(ratio);
  SetItem(_rewardItem, record->ITEM_INDEX_01, record->ITEM_COUNT_01);
  if (resource) {
    // The icon takes two lookups: the resource row holds an asset key, whose asset row holds the
    // sprite name. If either row is missing the earlier icon stays. No tint is passed, so the
    // image keeps its colour.
    const auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(std::string(resource->ACHIEVEMENT_ICON_ASSETKEY.view())));
    if (asset) LoadAchievementSprite(_imgGradeIcon, std::string(asset->ASSET_NAME.view()), nullptr);
  }
  const bool finished = p && achievement::IsFinished(*p);
  Label(_txtProgress, Loc(ratio < 1.0f ? "UI_ACHIEVEMENT_PROGRESS" : "UI_ACHIEVEMENT_COMPLETION_BTN"));
  // One of the two parts shows at a time: the receive button when the target is reached and the
  // group is unfinished, otherwise the progress part with its text.
  const bool ready = ratio >= 1.0f && !finished;
  ui::Show(_objProgress, !ready);
  ui::Show(_btnComplet, ready);
}

std::vector<DetailPtr> UIPanel_AchievementMain::ListRows(eAchievementCategoryType category) const {
  std::vector<DetailPtr> rows;
  // One row per group; a group without a matching step record is left out, so SortList can
  // dereference the rows it gets.
  for (const Basic& b : GroupsOf(category))
    if (DetailPtr d = achievement::ShownStep(StepsOf(b->ACHIEVEMENT_GROUP_INDEX), ProgressOf(b->ACHIEVEMENT_GROUP_INDEX)))
      rows.push_back(d);
  achievement::SortList(rows, ProgressOf);
  return rows;
}

void UIPanel_AchievementMain::OnClickCategoryTap(bool isOn, eAchievementCategoryType category) {
  // Switching tabs reports off for the old tab and on for the new one; acting on the off call as
  // well would fill the list twice.
  if (!isOn) return;
  _curTapType = category;
  // Kept beside the list in the same order, as GetScrollFindSlot uses a position in _rows as a
  // position in the list.
  _rows = ListRows(category);
  if (!_scrollItems) return;
  engine::Ref<UIPanel_AchievementMain> self(this);
  UISlot_AchievementItem::OnProgress progress = [self](int64_t group) {
    if (self) self->OnClickProgressInfoBtn(group);
  };
  std::vector<UILoopScrollRect::Row> rows;
  for (const auto& d : _rows) rows.push_back(UILoopScrollRect::Row{engine::Any(d), engine::Any(progress)});
  _scrollItems->InitItemSetupArguments(rows, 0);
}

void UIPanel_AchievementMain::OnClickProgressInfoBtn(int64_t groupIndex) {
  UIManager::OpenWindow<UIPopup_AchievementDetail>(engine::AnyList{engine::Any(groupIndex)});
}

bool UIPanel_AchievementMain::IsCompleteAchievement(eAchievementCategoryType category) const {
  for (const Basic& b : GroupsOf(category))
    if (achievement::HasReceivable(StepsOf(b->ACHIEVEMENT_GROUP_INDEX), ProgressOf(b->ACHIEVEMENT_GROUP_INDEX))) return true;
  return false;
}

void UIPanel_AchievementMain::RefreshTabs() {
  bool any = false;
  for (size_t i = 0; i < _tglTaps.size(); ++i) {
    // The walk goes on after a ready tab is found, since the other dots have to be set too. The
    // rank-up track has no part in this, as GroupsOf leaves it out.
    const bool ready = IsCompleteAchievement(static_cast<eAchievementCategoryType>(i + 1));
    any = any || ready;
    if (_tglTaps[i]) _tglTaps[i]->Setup(engine::AnyList{engine::Any(ready)});
  }
  ui::Show(_imgReceveAllBtnBlind, !any);
}

UISlot_AchievementItem* UIPanel_AchievementMain::GetViewAchievementSlot() const {
  if (!_scrollItems) return nullptr;
  std::vector<UISlot_AchievementItem*> cells;
  for (const auto& s : _scrollItems->ViewItemList())
    if (auto* cell = dynamic_cast<UISlot_AchievementItem*>(s.Get()); cell && cell->gameObject()->activeInHierarchy())
      cells.push_back(cell);
  // Display order is the rows' order, whatever the pool's order of cells.
  std::stable_sort(cells.begin(), cells.end(), [](auto* a, auto* b) {
    return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex();
  });
  for (auto* cell : cells)
    if (cell->IsReceiveReward()) return cell;
  return nullptr;
}

UISlot_AchievementItem* UIPanel_AchievementMain::GetScrollFindSlot() {
  // FindReceivableRow searches the whole category, while the visible cells may be a part of it, so
  // the list is first moved to the found row. Without a match it stays where it is and the visible
  // cells are searched as they stand. OnClickCategoryTap must have filled _rows before.
  if (const auto row = achievement::FindReceivableRow(_rows, ProgressOf); row && _scrollItems)
    _scrollItems->RefillCells(static_cast<int>(*row));
  return GetViewAchievementSlot();
}

// ---- Popups ------------------------------------------------------------------------

void UIPopup_AchievementDetail::DeclareFields(engine::WidgetFields<UIPopup_AchievementDetail>& f) {
  f.Field("_btnClose", &UIPopup_AchievementDetail::_btnClose);
  LoopListField(f, "_scrollItems", &UIPopup_AchievementDetail::_scrollItems, {kStepCell, {720.0f, 400.0f}});
}

void UIPopup_AchievementDetail::Awake() {
  Arvelin::UIPopup::Awake();
  Click<UIPopup_AchievementDetail>(_btnClose, this, [](UIPopup_AchievementDetail& w) { w.Back(std::nullopt); });
}

VORN_OPEN_SHAPE(UIPopup_AchievementDetail, int64_t)
void UIPopup_AchievementDetail::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int64_t group = 0;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(group)) return;
  auto steps = StepsOf(group);
  achievement::SortDetailSteps(steps, ProgressOf(group));
  // A row carries a record alone; the step cells have no gauge, so their Setup does not look for a
  // callback.
  if (_scrollItems) _scrollItems->InitItemSetupArguments(steps, 0);
}

void UIPopup_AchievementReward::DeclareFields(engine::WidgetFields<UIPopup_AchievementReward>& f) {
  f.Field("_btnClose", &UIPopup_AchievementReward::_btnClose);
  f.Field("_animEfcObj", &UIPopup_AchievementReward::_animEfcObj);
  // The rewards a strip of icons, each its own size.
  LoopListField(f, "_rewardItems", &UIPopup_AchievementReward::_rewardItems,
                {"UISlot_ItemIcon", {600.0f, 120.0f}, LoopScrollRectDirection::Horizontal, 10.0f, 1, {100.0f, 100.0f}});
}

void UIPopup_AchievementReward::Awake() {
  Arvelin::UIPopup::Awake();
  Click<UIPopup_AchievementReward>(_btnClose, this, [](UIPopup_AchievementReward& w) { w.Back(std::nullopt); });
}

VORN_OPEN_SHAPE(UIPopup_AchievementReward, RewardList)
void UIPopup_AchievementReward::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  RewardList list;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(list)) return;
  // Runs before the items are built, as it both changes counts and appends pieces. An item without
  // a table row does not count as equipment and keeps its stack in one icon.
  achievement::ExpandEquipment(list, [](int64_t index) {
    const auto item = detail::Row(TableManager::itemBasicTable(), index);
    return item && item->ITEM_TYPE_01 == eItemType::EQUIP;
  });
  // Hide and OnDisable switch the effect off, so at the next opening this is a change from off to
  // on and the effect can start anew.
  ui::Show(_animEfcObj, true);
  std::vector<std::shared_ptr<cItemData>> items;
  for (const auto& e : list)
    if (e) items.push_back(std::make_shared<cItemData>(e->ItemIdx, e->ItemCnt));
  if (_rewardItems) _rewardItems->InitItemSetupArguments(items, 0);
}

void UIPopup_AchievementReward::Hide() {
  ui::Show(_animEfcObj, false);
  Arvelin::UIPopup::Hide();
}

// Covers the ways out that do not pass through Hide, such as the object being disabled together
// with a parent.
void UIPopup_AchievementReward::OnDisable() {
  ui::Show(_animEfcObj, false);
  Arvelin::UIPopup::OnDisable();
}

// ---- Templates ---------------------------------------------------------------------

namespace {

// Shared by both cell templates; gauge decides whether the slider exists, and with it how Setup
// treats the cell. Icons and slider are made before the layout calls, so that these find them
// among the cell's parts.
void BuildCell(engine::TemplateContext& t, UISlot_AchievementItem& s, bool gauge) {
  engine::EnsureRectTransform(&t.root())->SetSizeDelta({720.0f, 100.0f});
  auto* le = t.root().AddComponent<engine::LayoutElement>();
  le->preferredWidth = 720.0f;
  le->preferredHeight = 100.0f;
  // A null icon still takes its place in _rewardItems, which keeps the vector in step with the
  // reward positions; SetItem passes over it.
  for (size_t i = 0; i < UISlot_AchievementItem::kRewards; ++i)
    s._rewardItems.emplace_back(IconAt(t, "_rewardItems/" + std::to_string(i)));
  if (gauge) s._sliderGauge = t.Widget<engine::Slider>("_sliderGauge");
  LayOutPartsInCell(s.transform());
  // Each reward icon on its place whole, its select button over its marks.
  for (size_t i = 0; i < UISlot_AchievementItem::kRewards; ++i)
    FillWithItsParts(t.Child("_rewardItems/" + std::to_string(i))->transform());
}

}  // namespace

void RegisterAchievementTemplates() {
  engine::Templates::RegisterDefault<UISlot_AchievementItem>(
      {}, [](engine::TemplateContext& t, UISlot_AchievementItem& s) { BuildCell(t, s, true); });
  // Registered under a name of its own for the same class, so the component is added and its
  // fields are bound by hand before BuildCell completes the cell.
  engine::Templates::Register(std::string(kStepCell), [](engine::TemplateContext& t) {
    auto* s = t.root().AddComponent<UISlot_AchievementItem>();
    engine::WidgetFields<UISlot_AchievementItem> fields;
    UISlot_AchievementItem::DeclareFields(fields);
    fields.Bind(t, *s);
    BuildCell(t, *s, false);
  });
  RegisterWindowTemplate<UIPanel_AchievementMain>([](engine::TemplateContext& t, UIPanel_AchievementMain& w) {
    // A template value may change the number of tabs, with kTabs as the default. Loops over
    // _tglTaps therefore go by its size and not by the constant.
    const int tabs = t.Value("tabs", static_cast<int>(UIPanel_AchievementMain::kTabs));
    // The category tabs are one choice.
    std::vector<engine::Toggle*> toggles;
    for (int i = 0; i < tabs; ++i) {
      auto* tab = t.Widget<UIEntry_AchievementTap>("_tglTaps/" + std::to_string(i));
      toggles.push_back(tab->_tglTap.Get());
      w._tglTaps.emplace_back(tab);
    }
    BuildTabSet(*w.gameObject(), toggles, std::nullopt);
    ui::Show(w._imgReceveAllBtnBlind, false);
    // The achievement tutorial shows these for its steps and hides them again.
    for (Arvelin::UIButton* pointed : {w._btnTutorial03.Get(), w._btnTutorial04.Get()})
      if (pointed) pointed->gameObject()->SetActive(false);
    LayOutPartsOnGrid(w.transform());
    if (w._rewardItem) FillWithItsParts(w._rewardItem->transform());
  });
  RegisterWindowTemplate<UIPopup_AchievementDetail>(
      [](engine::TemplateContext&, UIPopup_AchievementDetail& w) { LayOutPartsOnGrid(w.transform()); });
  RegisterWindowTemplate<UIPopup_AchievementReward>([](engine::TemplateContext&, UIPopup_AchievementReward& w) {
    ui::Show(w._animEfcObj, false);
    LayOutPartsOnGrid(w.transform());
  });
}

}  // namespace VORN
