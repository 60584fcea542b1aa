/*
 * Draws a tabbed window with battle history, chase targets and season ranking, plus the three
 * kinds of row its lists hold. Open selects the first tab, and each tab method switches list
 * visibility, then fills its list from the data manager, a short-lived cache or a web reply. Rows
 * are filled through Setup, which advances a counter so that late sprites for an earlier entry can
 * be recognised and dropped. Family name changes arrive as events and patch both the visible rows
 * and the cached chase list. The request wrappers turn replies into callbacks or messages for the
 * player.
 */
#include "ui/screens/outlaw/UIPanel_BaronMain.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/RichTextEscape.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/cBaronData.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/screens/guild/GuildLevelTexts.h"
#include "ui/screens/outlaw/OutlawRules.h"

namespace VORN {

namespace outlaw_main_types {
VORN_REGISTER_TYPE(UIPanel_BaronMain)
VORN_REGISTER_TYPE(UISlot_BaronHistoryItem)
VORN_REGISTER_TYPE(UISlot_BaronTraceItem)
VORN_REGISTER_TYPE(UISlot_BaronRankItem)
}  // namespace outlaw_main_types

namespace {

using TM = TableManager;
using namespace NetPacket;
// Shared by the medals of ShowMedal and the win or lose icon of the history row, so both sprite
// sets must stay in this atlas.
constexpr const char* kFrameAtlas = "UIAtlas_Common_Frame";

// A missing table gives 0, and 0 is also the fallback passed for the key. Callers must accept 0 as
// a value: for the chase limit it means no chase is open, because a count of 0 is not below 0.
int32_t BaronValue(std::string_view key) {
  const auto* values = TM::systemValueTable();
  return values ? values->TryGetInt32(key, 0) : 0;
}

// Whole seconds in UTC. The chase list's freshness limit is both made from this and compared with
// it, so the two uses must keep the same unit and clock.
int64_t BaronNowUnix() { return runtime::DateTime::UtcNow().ToUnixSeconds(); }

// A null label is skipped, so a widget that is not bound costs its text and not the rest of the
// row.
void BaronLabel(Arvelin::UITextTMP* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// Switches the whole game object, not just the component, so whatever is nested under it goes with
// it. Null is skipped.
void BaronShow(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

// The wrappers' one reading of a reply: its result, FAIL for none.
template <class R>
eNetResultType BaronResult(const std::shared_ptr<R>& reply) {
  // Because a missing reply reads as FAIL, a SUCCESS from here also proves the pointer is set, and
  // the wrappers rely on that when they use the reply without another null check.
  return reply ? reply->Result : eNetResultType::FAIL;
}

// The lambda captures the parameters by reference, so it is valid only while this call runs and
// must not be kept for later.
void BaronLogResult(const char* request, eNetResultType result) {
  MyDebug::LogNet([&] { return runtime::Format("{0} : Result = {1}", {request, EnumText(result)}); });
}

// The medal of ranks 1 to 3, enabled once its sprite is there; off for the others.
void ShowMedal(engine::Ref<Arvelin::UIImage> image, uint32_t rank, std::function<bool()> current) {
  // The image is passed on as a Ref and tested again in the callback, since it may be gone by the
  // time the sprite arrives.
  if (!image) return;
  const auto medal = outlaw::RankMedal(rank);
  if (!medal) {
    // Rows are reused, so a medal left from the previous entry has to be switched off here. Say a
    // row goes from rank 2 to rank 7 and its counter from 4 to 5: the image goes off now, and a
    // late sprite for rank 2 still holds 4, fails the check below and cannot switch it on again.
    image->SetEnabled(false);
    return;
  }
  UIManagerSprites::LoadSprite(kFrameAtlas, *medal, [image, current = std::move(current)](engine::Sprite* sprite) {
    // An empty predicate counts as still current, so a caller without reuse may pass none.
    if (!image || !sprite || (current && !current())) return;
    image->SetSprite(sprite);
    image->SetEnabled(true);
  });
}

// The kill, death and point figures of the ranking rows and of the player's own row go through
// here, which keeps their format the same.
std::string Stat(uint32_t value) { return Arvelin::Extensions::ToStringStat(value); }

}  // namespace

namespace outlaw {

// A missing name writes an empty text instead of returning early, so a reused row does not keep
// the name of the entry before it.
void SetName(Arvelin::UITextTMP* label, const std::optional<std::string>& name) {
  if (label) label->SetText(EscapeRichText(name.value_or("")));
}

void ShowGuildLabels(const BaronGuildLabels& labels, uint32_t mark, const std::string& guildName,
                     std::function<bool()> current) {
  // Returns before any sprite is requested. Sprites still on their way for an earlier entry are
  // held off by that entry's own predicate, not by this branch.
  if (mark == 0) {
    BaronShow(labels.name.Get(), false);
    return;
  }
  // Needed even though the label usually shows already: the same row may have been hidden by an
  // entry with mark 0.
  BaronShow(labels.name.Get(), true);
  BaronLabel(labels.name.Get(), EscapeRichText(guildName));
  // A mark whose crest or colour has no record is logged by its keys and not drawn.
  guild::ShowMarkImages(static_cast<int32_t>(mark), engine::Ref<engine::Image>(labels.icon.Get()),
                        engine::Ref<engine::Image>(labels.bg.Get()), std::move(current), guild::eMarkLog::Keys);
}

}  // namespace outlaw

// --- History row ---------------------------------------------------------------------------------

void UISlot_BaronHistoryItem::DeclareFields(engine::WidgetFields<UISlot_BaronHistoryItem>& f) {
  // The strings are the lookup keys of the widgets and must match the names used in the window's
  // layout; the members are null-checked where they are used.
  f.Field("_txtFamilyName", &UISlot_BaronHistoryItem::_txtFamilyName);
  f.Field("_txtGuildName", &UISlot_BaronHistoryItem::_txtGuildName);
  f.Field("_imgGuildMarkIcon", &UISlot_BaronHistoryItem::_imgGuildMarkIcon);
  f.Field("_imgGuildMarkBG", &UISlot_BaronHistoryItem::_imgGuildMarkBG);
  f.Field("_txtState", &UISlot_BaronHistoryItem::_txtState);
  f.Field("_txtRecordTime", &UISlot_BaronHistoryItem::_txtRecordTime);
  f.Field("_imgResult", &UISlot_BaronHistoryItem::_imgResult);
  f.Field("_btnChase", &UISlot_BaronHistoryItem::_btnChase);
  f.Field("_txtChase", &UISlot_BaronHistoryItem::_txtChase);
}

void UISlot_BaronHistoryItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_BaronHistoryItem> self(this);
  // The listener holds a Ref and tests it, so a click that comes after the row is gone does
  // nothing.
  if (_btnChase) _btnChase->onClick().AddListener([self] {
    if (self) self->OnClickChase();
  });
  // The subscription is bound to this component through AddTo, so it ends with the row instead of
  // outliving it.
  rx::AddTo(EventManager::OnEventAsObservable<cFamilyChangeNameEvent>(eEventType::USER_FAMILY_CHANGE_NAME)
                .Subscribe([self](const std::shared_ptr<cFamilyChangeNameEvent>& e) {
                  // Inactive rows are skipped. They get their name from the entry handed to Setup
                  // when they are next used.
                  if (!self || !e || !self->gameObject()->activeInHierarchy()) return;
                  // The match is on the user id, as the old name is no key: it has just changed.
                  if (self->_userUid != e->_familyUid) return;
                  // The unescaped name is kept beside the label, so later uses can escape it once
                  // for their own text.
                  self->_familyName = e->_changeName;
                  outlaw::SetName(self->_txtFamilyName.Get(), e->_changeName);
                }),
            this);
}

void UISlot_BaronHistoryItem::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<sNetBaronHistoryInfoT> data;
  // An argument of the wrong type or a null entry leaves the row as it was, and the counter does
  // not move, so sprites already requested still count as current.
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(data) || !data) return;
  // Must come before the sprite requests below, because their predicates compare against this
  // value.
  const uint64_t setup = ++_setupCount;
  engine::Ref<UISlot_BaronHistoryItem> self(this);
  // The Ref is tested first, so the counter is not read through a row that no longer exists.
  auto current = [self, setup] { return self && self->_setupCount == setup; };
  _userUid = data->TargetUserUid;
  _familyName = data->FamilyName.value_or("");
  outlaw::SetName(_txtFamilyName.Get(), data->FamilyName);
  // The result's enum name is part of the text key: KILL looks up UI_BARON_RANKING_KILL. A new
  // enum value therefore needs a text under its own name.
  BaronLabel(_txtState.Get(), TM::GetLocalizeString("UI_BARON_RANKING_" + EnumText(data->BattleResult)));
  // The limit itself is excluded. With a limit of 3, counts 0, 1 and 2 leave a chase open and 3
  // does not.
  _isValidTraceCnt = static_cast<int32_t>(data->TraceCnt) < BaronValue("BARON_CHASE_HISTORY_MAX_COUNT");
  _isBattleKillType = data->BattleResult == eNetBaronBattleResultType::KILL;
  outlaw::ShowGuildLabels({_txtGuildName, _imgGuildMarkIcon, _imgGuildMarkBG}, data->GuildMark,
                          data->GuildName.value_or(""), current);
  BaronLabel(_txtRecordTime.Get(), outlaw::RecordTimeText(data->RecTimestamp));
  std::string result;
  if (data->BattleResult == eNetBaronBattleResultType::DEAD) result = "Lose";
  if (data->BattleResult == eNetBaronBattleResultType::KILL) result = "Win";
  // DEAD asks for SPR_Icon_Baron_Lose and KILL for SPR_Icon_Baron_Win, seen from the player's
  // side. Any other result leaves the string empty and no sprite is requested.
  if (_imgResult && !result.empty()) {
    engine::Ref<Arvelin::UIImage> image = _imgResult;
    UIManagerSprites::LoadSprite(kFrameAtlas, "SPR_Icon_Baron_" + result, [image, current](engine::Sprite* sprite) {
      if (image && sprite && current()) image->SetSprite(sprite);
    });
  }
  if (Arvelin::UITextTMP* label = _txtChase.Get()) {
    // A chase is offered just for a lost fight with tries left. With a limit of 3, DEAD with count
    // 2 gives the white chase text, DEAD with count 3 the red one, and KILL the red one whatever
    // the count. This sets text and colour only; the button itself is not disabled here.
    if (data->BattleResult == eNetBaronBattleResultType::DEAD && _isValidTraceCnt) {
      label->SetText(TM::GetLocalizeString("UI_BARON_BTN_CHASE"));
      label->SetColor(engine::Color::white());
    } else if (data->BattleResult != eNetBaronBattleResultType::NONE) {
      label->SetText(TM::GetLocalizeString("UI_BARON_BTN_CHASE_NOT"));
      label->SetColor(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    }
  }
}

// --- Chase-list row ------------------------------------------------------------------------------

void UISlot_BaronTraceItem::DeclareFields(engine::WidgetFields<UISlot_BaronTraceItem>& f) {
  f.Field("_txtFamilyName", &UISlot_BaronTraceItem::_txtFamilyName);
  f.Field("_txtGuildName", &UISlot_BaronTraceItem::_txtGuildName);
  f.Field("_imgGuildMarkIcon", &UISlot_BaronTraceItem::_imgGuildMarkIcon);
  f.Field("_imgGuildMarkBG", &UISlot_BaronTraceItem::_imgGuildMarkBG);
  f.Field("_txtLevel", &UISlot_BaronTraceItem::_txtLevel);
  f.Field("_btnChase", &UISlot_BaronTraceItem::_btnChase);
}

void UISlot_BaronTraceItem::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_BaronTraceItem> self(this);
  if (_btnChase) _btnChase->onClick().AddListener([self] {
    if (self) self->OnClickChase();
  });
  rx::AddTo(EventManager::OnEventAsObservable<cFamilyChangeNameEvent>(eEventType::USER_FAMILY_CHANGE_NAME)
                .Subscribe([self](const std::shared_ptr<cFamilyChangeNameEvent>& e) {
                  // The entry is tested as well, because the event can reach a row that has not
                  // been set up yet and so has no user id to compare.
                  if (!self || !e || !self->gameObject()->activeInHierarchy() || !self->_data) return;
                  if (self->_data->TargetUserUid != e->_familyUid) return;
                  // Only the label changes here. The cached entry gets its new name from the
                  // window's own handler for the same event.
                  outlaw::SetName(self->_txtFamilyName.Get(), e->_changeName);
                }),
            this);
}

void UISlot_BaronTraceItem::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<sNetBaronLevelInfoT> data;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(data) || !data) return;
  const uint64_t setup = ++_setupCount;
  engine::Ref<UISlot_BaronTraceItem> self(this);
  // Kept after Setup because the name event compares against its user id, and Data() hands it out.
  _data = data;
  outlaw::SetName(_txtFamilyName.Get(), data->FamilyName);
  BaronLabel(_txtLevel.Get(), std::to_string(data->BaronLevel));
  // The predicate carries this set-up's number, so guild images requested for an earlier entry do
  // not land on this one.
  outlaw::ShowGuildLabels({_txtGuildName, _imgGuildMarkIcon, _imgGuildMarkBG}, data->GuildMark,
                          data->GuildName.value_or(""), [self, setup] { return self && self->_setupCount == setup; });
}

// --- Ranking row ---------------------------------------------------------------------------------

void UISlot_BaronRankItem::DeclareFields(engine::WidgetFields<UISlot_BaronRankItem>& f) {
  f.Field("_imgRank", &UISlot_BaronRankItem::_imgRank);
  f.Field("_txtRank", &UISlot_BaronRankItem::_txtRank);
  f.Field("_txtFamilyName", &UISlot_BaronRankItem::_txtFamilyName);
  f.Field("_txtGuildName", &UISlot_BaronRankItem::_txtGuildName);
  f.Field("_imgGuildMarkIcon", &UISlot_BaronRankItem::_imgGuildMarkIcon);
  f.Field("_imgGuildMarkBG", &UISlot_BaronRankItem::_imgGuildMarkBG);
  f.Field("_txtKill", &UISlot_BaronRankItem::_txtKill);
  f.Field("_txtDead", &UISlot_BaronRankItem::_txtDead);
  f.Field("_txtPoint", &UISlot_BaronRankItem::_txtPoint);
  f.Field("_imgChangeArrow", &UISlot_BaronRankItem::_imgChangeArrow);
  f.Field("_txtChange", &UISlot_BaronRankItem::_txtChange);
}

void UISlot_BaronRankItem::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<sNetBaronRankingInfoT> data;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(data) || !data) return;
  const uint64_t setup = ++_setupCount;
  engine::Ref<UISlot_BaronRankItem> self(this);
  // Has to follow the counter's step, or the medal's predicate would be stale from the start.
  ShowMedal(_imgRank, data->Ranking, [self, setup] { return self && self->_setupCount == setup; });
  BaronLabel(_txtRank.Get(), std::to_string(data->Ranking));
  // An entry without season info is drawn from a default record, so the texts below overwrite the
  // previous entry's figures instead of leaving them or reading through null.
  const sNetBaronSeasonInfoT season = data->SeasonInfo ? *data->SeasonInfo : sNetBaronSeasonInfoT{};
  outlaw::SetName(_txtFamilyName.Get(), season.FamilyName);
  BaronLabel(_txtKill.Get(), Stat(season.Kill));
  BaronLabel(_txtDead.Get(), Stat(season.Dead));
  BaronLabel(_txtPoint.Get(), Stat(season.Point));
  // Written even when the mark is 0; ShowGuildMark then hides the label, so visibility is decided
  // in one place.
  BaronLabel(_txtGuildName.Get(), EscapeRichText(season.GuildName.value_or("")));
  ShowGuildMark(season.GuildMark);
  ShowChangeRanker(data->ChangeRanking);
}

void UISlot_BaronRankItem::ShowGuildMark(uint32_t mark) {
  // Reads the counter without advancing it: this belongs to the set-up in progress, and a step
  // here would void the medal request Setup has just made.
  const uint64_t setup = _setupCount;
  engine::Ref<UISlot_BaronRankItem> self(this);
  if (mark == 0) {
    BaronShow(_txtGuildName.Get(), false);
    return;
  }
  BaronShow(_txtGuildName.Get(), true);
  guild::ShowMarkImages(static_cast<int32_t>(mark), engine::Ref<engine::Image>(_imgGuildMarkIcon.Get()),
                        engine::Ref<engine::Image>(_imgGuildMarkBG.Get()),
                        [self, setup] { return self && self->_setupCount == setup; }, guild::eMarkLog::Keys);
}

void UISlot_BaronRankItem::ShowChangeRanker(int32_t change) {
  const outlaw::RankChangeLook look = outlaw::RankChange(change);
  engine::Color color = engine::Color::white();
  // White is the starting value handed to the parser, and the result tints both the arrow and the
  // text.
  engine::ColorUtility::TryParseHtmlString(look.color, color);
  if (Arvelin::UIImage* arrow = _imgChangeArrow.Get()) {
    arrow->SetEnabled(look.arrow);
    if (look.arrow) {
      arrow->SetColor(color);
      // The rotation is set in both directions, since a reused row may still be turned by 180
      // degrees from an entry that pointed down.
      arrow->transform()->SetLocalRotation(look.pointsDown ? engine::Quaternion::Euler(0.0f, 0.0f, 180.0f)
                                                           : engine::Quaternion::identity());
    }
  }
  if (Arvelin::UITextTMP* text = _txtChange.Get()) {
    text->SetColor(color);
    text->SetText(look.text);
  }
}

// --- The window ----------------------------------------------------------------------------------

void UIPanel_BaronMain::DeclareFields(engine::WidgetFields<UIPanel_BaronMain>& f) {
  using W = UIPanel_BaronMain;
  f.Field("_btnBack", &W::_btnBack);
  f.Field("_btnHome", &W::_btnHome);
  f.Field("_tglTaps", &W::_tglTaps);
  // The row's name comes from its class through StaticType and not from a literal, so list and row
  // class cannot drift apart. The same holds for the two lists below.
  LoopListField(f, "_historyList", &W::_historyList, {UISlot_BaronHistoryItem::StaticType().name, {1000.0f, 600.0f}});
  LoopListField(f, "_baronList", &W::_baronList, {UISlot_BaronTraceItem::StaticType().name, {1000.0f, 600.0f}});
  LoopListField(f, "_rankList", &W::_rankList, {UISlot_BaronRankItem::StaticType().name, {1000.0f, 600.0f}});
  f.Field("_txtHistoryListNotice", &W::_txtHistoryListNotice);
  f.Field("_txtBaronListNotice", &W::_txtBaronListNotice);
  f.Field("_txtRankListNotice", &W::_txtRankListNotice);
  f.Field("_txtBotNotice", &W::_txtBotNotice);
  f.Field("_objMyRankInfo", &W::_objMyRankInfo);
  f.Field("_imgMyRank", &W::_imgMyRank);
  f.Field("_txtMyRank", &W::_txtMyRank);
  f.Field("_txtMyFamilyName", &W::_txtMyFamilyName);
  f.Field("_imgMyGuildMarkIcon", &W::_imgMyGuildMarkIcon);
  f.Field("_imgMyGuildMarkBG", &W::_imgMyGuildMarkBG);
  f.Field("_txtMyGuildName", &W::_txtMyGuildName);
  f.Field("_txtMyKill", &W::_txtMyKill);
  f.Field("_txtMyDead", &W::_txtMyDead);
  f.Field("_txtMyPoint", &W::_txtMyPoint);
}

void UIPanel_BaronMain::Awake() {
  UIPanel_Active::Awake();
  engine::Ref<UIPanel_BaronMain> self(this);
  for (size_t i = 0; i < _tglTaps.size(); ++i) {
    Arvelin::UIToggle* toggle = _tglTaps[i].Get();
    if (!toggle) continue;
    // Clears listeners added in code before, so one change of a toggle leads to one call of
    // OnClickTap.
    toggle->onValueChanged().RemoveAllListeners();
    // The array index is the tab number: 0 is history, 1 the chase list, 2 the ranking. Reordering
    // the toggles means changing the switch in OnClickTap and the indices in ShowLists too.
    toggle->onValueChanged().AddListener([self, i](bool on) {
      if (self) self->OnClickTap(on, static_cast<int32_t>(i));
    });
  }
  if (_btnBack) _btnBack->onClick().AddListener([self] {
    if (self) self->Back(std::nullopt);
  });
  // Closes by window type and so needs no Ref to this instance.
  if (_btnHome) _btnHome->onClick().AddListener([] { Arvelin::BaseUIManager::CloseWindow<UIPanel_BaronMain>(false); });
  rx::AddTo(EventManager::OnEventAsObservable<cFamilyChangeNameEvent>(eEventType::USER_FAMILY_CHANGE_NAME)
                .Subscribe([self](const std::shared_ptr<cFamilyChangeNameEvent>& e) {
                  // Nothing to patch while the window is hidden or the cache is empty; Close
                  // clears the cache in any case.
                  if (!self || !e || !self->IsShow() || self->_levelDatas.empty()) return;
                  for (auto& entry : self->_levelDatas) {
                    if (!entry || entry->TargetUserUid != e->_familyUid) continue;
                    // Writes into the cached entry, so a redraw from the cache shows the new name
                    // without another request.
                    entry->FamilyName = e->_changeName;
                    // Stops at the first match, which assumes one entry per family in the list.
                    break;
                  }
                }),
            this);
}

VORN_OPEN_SHAPE(UIPanel_BaronMain, Args<>)
void UIPanel_BaronMain::Open(engine::AnyArgs args_) {
  UIPanel_Active::Open(std::move(args_));
  // Close empties the cached rows but leaves this time alone. Without the reset, reopening before
  // the old limit had passed could take the empty cache for a fresh list and show no targets.
  _recvbaronListTime = 0;
  Arvelin::UIToggle* first = _tglTaps[0].Get();
  if (!first) return;
  // A toggle that is already on reports no change when set on again, so the tab is drawn by a
  // direct call here. In the other case SetIsOn raises the listener from Awake, which makes the
  // same call; doing both would draw the tab twice.
  if (first->isOn()) {
    first->SetIsOnWithoutNotify(true);
    OnClickTap(true, 0);
    return;
  }
  first->SetIsOn(true);
}

void UIPanel_BaronMain::Close(engine::AnyArgs args_) {
  _levelDatas.clear();
  UIPanel_Active::Close(std::move(args_));
}

void UIPanel_BaronMain::OnClickTap(bool isClick, int32_t tapIdx) {
  // Toggles also report being switched off. Going from tab 0 to tab 1 can give (false, 0) and
  // (true, 1), and just the second one should draw.
  if (!isClick) return;
  switch (tapIdx) {
    case 0: ShowHistoryTab(); break;
    case 1: ShowBaronListTab(); break;
    case 2: ShowRankTab(); break;
    default: MyDebug::LogError(runtime::Format("UIPanel_BaronMain : no tab {0}", {tapIdx})); break;
  }
}

// Hides what belongs to the other tabs but does not show the chosen tab's notice or own row. Each
// tab method decides that afterwards, from its data.
void UIPanel_BaronMain::ShowLists(int32_t tapIdx) {
  BaronShow(_historyList.Get(), tapIdx == 0);
  BaronShow(_baronList.Get(), tapIdx == 1);
  BaronShow(_rankList.Get(), tapIdx == 2);
  // The notices and the own row belong to their lists.
  if (tapIdx != 0) BaronShow(_txtHistoryListNotice.Get(), false);
  if (tapIdx != 1) BaronShow(_txtBaronListNotice.Get(), false);
  if (tapIdx != 2) BaronShow(_txtRankListNotice.Get(), false);
  if (tapIdx != 2) BaronShow(_objMyRankInfo.Get(), false);
}

void UIPanel_BaronMain::ShowHistoryTab() {
  BaronLabel(_txtBotNotice.Get(), TM::GetLocalizeString("UI_BARON_INFO_DESC"));
  ShowLists(0);
  DataManager* dm = DataManager::inst();
  // Without a data manager the history counts as empty, which shows the notice and clears the list
  // instead of leaving old rows.
  const std::vector<outlaw::HistoryPtr> rows =
      dm ? outlaw::HistoryInOrder(dm->BaronData().Histories()) : std::vector<outlaw::HistoryPtr>{};
  BaronShow(_txtHistoryListNotice.Get(), rows.empty());
  if (_historyList) _historyList->InitItemSetupArguments(rows);
}

void UIPanel_BaronMain::ShowBaronListTab() {
  ShowLists(1);
  // On before the rows are known. FillBaronList turns it off once there is something to draw; if
  // the request fails, its callback does not run and the notice stays.
  BaronShow(_txtBaronListNotice.Get(), true);
  BaronLabel(_txtBotNotice.Get(), TM::GetLocalizeString("UI_BARON_CHASE_DESC"));
  // A fresh cache is redrawn without a request, so switching back and forth between tabs does not
  // ask the server each time.
  if (outlaw::IsChaseListFresh(_recvbaronListTime, BaronNowUnix())) {
    FillBaronList();
    return;
  }
  engine::Ref<UIPanel_BaronMain> self(this);
  SendPkt_BaronLevelList([self](const LevelList& list) {
    if (!self) return;
    // The limit counts from the arrival of the reply, not from the request, so a slow answer does
    // not shorten the time the list may be reused.
    self->_recvbaronListTime = outlaw::ChaseListFreshUntil(BaronNowUnix(), BaronValue("BARON_LIST_REFRESH"));
    self->_levelDatas.clear();
    // Null entries are left out here, so the empty test in FillBaronList counts rows that can be
    // drawn: three entries with one null store two. The cache is filled even if the player has
    // changed tabs, ready for the next visit.
    for (const auto& entry : list)
      if (entry) self->_levelDatas.push_back(entry);
    // Drawn only while the chase tab is still the one shown.
    if (self->_baronList && self->_baronList->gameObject()->activeSelf()) self->FillBaronList();
  });
}

void UIPanel_BaronMain::FillBaronList() {
  if (_levelDatas.empty()) {
    BaronShow(_txtBaronListNotice.Get(), true);
    // An empty list is handed over on purpose, to remove rows still held from an earlier fill.
    if (_baronList) _baronList->InitItemSetupArguments(LevelList{});
    return;
  }
  BaronShow(_txtBaronListNotice.Get(), false);
  if (_baronList) _baronList->InitItemSetupArguments(_levelDatas);
}

void UIPanel_BaronMain::ShowRankTab() {
  BaronLabel(_txtBotNotice.Get(), TM::GetLocalizeString("UI_BARON_RANKING_DESC"));
  ShowLists(2);
  BaronShow(_txtRankListNotice.Get(), false);
  // Rows of the last visit are cleared at once, as the new ones come with a later reply.
  if (_rankList) _rankList->InitItemSetupArguments(RankList{});
  // Numbers this visit. If the player leaves and returns, the list is active again, so the active
  // check alone would accept the first visit's answer; its number 1 no longer equals 2 and it is
  // dropped.
  const uint64_t visit = ++_rankVisit;
  engine::Ref<UIPanel_BaronMain> self(this);
  auto current = [self, visit] {
    return self && self->_rankVisit == visit && self->_rankList && self->_rankList->gameObject()->activeSelf();
  };
  // Outside a season the player's own row is hidden and its rank is not requested, while the
  // ranking list is still asked for.
  const bool inSeason = outlaw::CurrentBaronSeason(TM::baronSeasonTable(), runtime::DateTime::UtcNow()) != nullptr;
  BaronShow(_objMyRankInfo.Get(), inSeason);
  if (inSeason)
    SendPkt_BaronMyRanking([self, current](const C2WB::sNetRecv_MyBaronRankingT& reply) {
      if (current()) self->MyRankDataSetup(reply.Rank);
    });
  // Independent of the own-rank request above: the two replies may come in either order, and each
  // checks the visit for itself.
  SendPkt_BaronRankList([self, current](const RankList& list) {
    if (!current()) return;
    // An empty list shows the notice; the rows were already cleared when the tab opened.
    BaronShow(self->_txtRankListNotice.Get(), list.empty());
    if (!list.empty()) self->_rankList->InitItemSetupArguments(list);
  });
}

// The rank comes from the caller, but name, guild and figures come from the data manager's record.
// Without a data manager the row is left as it is.
void UIPanel_BaronMain::MyRankDataSetup(uint32_t rank) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const sNetBaronSeasonInfoT& data = dm->BaronData().MyData();
  // A counter of its own, apart from the visit number, because this method is public and can run
  // more than once in a visit. The latest call owns the medal and guild images.
  const uint64_t setup = ++_myRankSetups;
  engine::Ref<UIPanel_BaronMain> self(this);
  auto current = [self, setup] { return self && self->_myRankSetups == setup; };
  ShowMedal(_imgMyRank, rank, current);
  BaronLabel(_txtMyRank.Get(), std::to_string(rank));
  outlaw::SetName(_txtMyFamilyName.Get(), data.FamilyName);
  BaronLabel(_txtMyKill.Get(), Stat(data.Kill));
  BaronLabel(_txtMyDead.Get(), Stat(data.Dead));
  BaronLabel(_txtMyPoint.Get(), Stat(data.Point));
  outlaw::ShowGuildLabels({_txtMyGuildName, _imgMyGuildMarkIcon, _imgMyGuildMarkBG}, data.GuildMark,
                          data.GuildName.value_or(""), current);
}

// --- Requests ------------------------------------------------------------------------------------

void UIPanel_BaronMain::SendPkt_BaronTargetTraceInfo(const std::string& familyName, uint64_t userUid,
                                                     std::function<void(TraceInfoReply)> callBackFunc) {
  MyDebug::LogNet([&] { return runtime::Format("SendPkt_BaronTargetTraceInfo : TargetUserUid = {0}", {userUid}); });
  // The family name is captured by value, since the caller's string may be gone when the reply
  // comes. It is needed just for the message about a map where the target cannot be traced.
  NetworkManager::inst().SendBaronHistoryTargetTraceInfo(
      userUid, [familyName, callBackFunc = std::move(callBackFunc)](TraceInfoReply reply) {
        const eNetResultType result = BaronResult(reply);
        BaronLogResult("SendPkt_BaronTargetTraceInfo", result);
        switch (result) {
          case eNetResultType::SUCCESS:
            if (callBackFunc) callBackFunc(std::move(reply));
            return;
          // Has its own text in place of the general error message.
          case eNetResultType::UNKNOW_SERVER: Utils::OpenMsg("BARON_CHASE_UNKNOW_SERVER"); return;
          case eNetResultType::BARON_HISTORY_TARGET_IN_CANT_TRACE_MAP:
            Utils::OpenMsg("ERRMSG_BARON_HISTORY_TARGET_IN_CANT_TRACE_MAP",
                           {runtime::FormatArg(EscapeRichText(familyName))});
            return;
          default: Utils::OpenErrorMsg(result); return;
        }
      });
}

void UIPanel_BaronMain::SendPkt_BaronTargetTrace(uint64_t targetUserUid, std::function<void(TraceReply)> callBackFunc) {
  MyDebug::LogNet([&] { return runtime::Format("SendPkt_BaronTargetTrace : TargetUserUid = {0}", {targetUserUid}); });
  NetworkManager::inst().SendBaronHistoryTargetTrace(
      targetUserUid, [callBackFunc = std::move(callBackFunc)](TraceReply reply) {
        const eNetResultType result = BaronResult(reply);
        BaronLogResult("SendPkt_BaronTargetTrace", result);
        // Every failure, a missing reply included, ends in the general error message and skips the
        // callback.
        if (result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(result);
          return;
        }
        if (callBackFunc) callBackFunc(std::move(reply));
      });
}

void UIPanel_BaronMain::SendPkt_BaronLevelList(std::function<void(const LevelList&)> callBackFunc) {
  MyDebug::LogNet("SendPkt_BaronLevelList");
  NetworkManager::inst().SendBaronLevelList(
      [callBackFunc = std::move(callBackFunc)](std::shared_ptr<C2S::sNetRecv_BaronLevelListT> reply) {
        const eNetResultType result = BaronResult(reply);
        BaronLogResult("SendPkt_BaronLevelList", result);
        if (result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(result);
          return;
        }
        const auto& items = reply->BaronLevelList.Items();
        // Copies the entries' pointers into a list of its own, so the callback does not work on
        // the reply's container.
        if (callBackFunc) callBackFunc(LevelList(items.begin(), items.end()));
      });
}

void UIPanel_BaronMain::SendPkt_BaronLevelTrace(
    const sNetBaronLevelInfoT& userData,
    std::function<void(std::shared_ptr<sNetBaronLevelTargetTraceInfoT>)> callBackFunc) {
  // Id and name are copied out before sending, because userData is a reference and the reply comes
  // after this method may have returned.
  const uint64_t target = userData.TargetUserUid;
  const std::string familyName = userData.FamilyName.value_or("");
  MyDebug::LogNet([&] { return runtime::Format("SendPkt_BaronLevelTrace : TargetUserUid = {0}", {target}); });
  NetworkManager::inst().SendBaronLevelTrace(
      target,
      [familyName, callBackFunc = std::move(callBackFunc)](std::shared_ptr<C2S::sNetRecv_BaronLevelTraceT> reply) {
        const eNetResultType result = BaronResult(reply);
        BaronLogResult("SendPkt_BaronLevelTrace", result);
        // Tested before the general failure, which would otherwise catch it and show a message
        // without the family's name.
        if (result == eNetResultType::BARON_HISTORY_TARGET_IN_CANT_TRACE_MAP) {
          Utils::OpenMsg("ERRMSG_BARON_HISTORY_TARGET_IN_CANT_TRACE_MAP",
                         {runtime::FormatArg(EscapeRichText(familyName))});
          return;
        }
        if (result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(result);
          return;
        }
        if (callBackFunc) callBackFunc(reply->TraceInfo);
      });
}

void UIPanel_BaronMain::SendPkt_BaronRankList(std::function<void(const RankList&)> callBackFunc) {
  MyDebug::LogNet("SendPkt_BaronRankList");
  // Both the reply handler and the failure handler may need the callback, so they share one copy
  // through a shared pointer.
  auto shown = std::make_shared<std::function<void(const RankList&)>>(std::move(callBackFunc));
  // No rows to show: the tab says so instead of staying blank.
  auto noRows = [shown] {
    if (*shown) (*shown)(RankList{});
  };
  NetworkManager::inst().SendHttp_BaronRankList(
      [shown, noRows](const std::optional<C2WB::sNetRecv_BaronRankingListT>& reply) {
        // An unreadable reply is logged and passed on as an empty list, so here the callback also
        // runs without a successful read, unlike in the other wrappers.
        if (!reply) {
          MyDebug::LogError("SendPkt_BaronRankList : the reply does not read");
          noRows();
          return;
        }
        const auto& items = reply->List.Items();
        if (*shown) (*shown)(RankList(items.begin(), items.end()));
      },
      // An answer that is no 200 is dropped; one that came but did not read is a missing list.
      [noRows](const NetPacket::BaseHttpClient::PPResult& r) {
        if (r.ErrorCode == 200) noRows();
      });
}

void UIPanel_BaronMain::SendPkt_BaronMyRanking(
    std::function<void(const C2WB::sNetRecv_MyBaronRankingT&)> callBackFunc) {
  MyDebug::LogNet("SendPkt_BaronMyRanking");
  NetworkManager::inst().SendHttp_BaronMyRanking(
      [callBackFunc = std::move(callBackFunc)](const std::optional<C2WB::sNetRecv_MyBaronRankingT>& reply) {
        // Just logged: no message opens and the callback is skipped, so the own row keeps what it
        // showed.
        if (!reply) {
          MyDebug::LogError("SendPkt_BaronMyRanking : the reply does not read");
          return;
        }
        if (callBackFunc) callBackFunc(*reply);
      });
}

}  // namespace VORN
