/*
 * Draws the guild tab's info page and sends the player's donations. Setup asks the lobby for the
 * guild view once, and OnView writes the reply into the shared cGuildData and fills the labels
 * that only the view supplies. UpdateGuildInfo then draws everything that can change between
 * fetches from cGuildData alone, so donations, attendance points and level-ups redraw without
 * another request. _isDataInit tells the two ways apart: while it is false, Setup fetches and
 * attendance experience is held back until the view arrives. Events subscribed in Awake patch
 * single labels or force a new fetch.
 */
#include <algorithm>
#include <cmath>

#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Guild_records.h"
#include "messages/c2wb/Guild_records.h"
#include "messages/common/GuildRecords_records.h"
#include "rx/ObservableTriggers.h"
#include "shell/EventManager.h"
#include "shell/RichTextEscape.h"
#include "shell/Utils.h"
#include "shell/events/EventRecords.h"
#include "state/models/GuildConstants.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cGuildBenefitTable.h"
#include "tables/gen/cGuildExpTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/screens/guild/GuildLevelTexts.h"
#include "ui/screens/guild/GuildPages.h"
#include "ui/screens/guild/GuildRules.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"
#include "ui/screens/guild/UIPopup_GuildBenefit.h"

namespace VORN {

namespace {

std::string GuildCountPair(int64_t a, int64_t b) { return std::to_string(a) + "/" + std::to_string(b); }

// Shown when the guild view came back null. The button's action captures nothing of the page, so
// it still works if the page is gone by the time it is pressed.
void GuildOpenViewFailed() {
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = TableManager::GetLocalizeString("UI_OPTION_NOTIFICATION_TITLE");
  params->contents = TableManager::GetLocalizeString("ERRMSG_TRY_AGAIN");
  params->buttonType = eDialogButtonType::MiddleButton;
  params->buttonTexts = {TableManager::GetLocalizeString("UI_BTN_STRING_OK")};
  params->onClickAction = [](eDialogButtonType) {
    UIManager::CloseWindow<UIPopup_Common>(false);
    // By its type: the lobby under the dialog is not shown again yet, and
    // is not always the window on top.
    if (UIManager::HasOpenWindow<UIPanel_GuildLobby>()) UIManager::CloseWindow<UIPanel_GuildLobby>(false);
  };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

}  // namespace

void UIEntry_GuildInfo::DeclareFields(engine::WidgetFields<UIEntry_GuildInfo>& f) {
  using I = UIEntry_GuildInfo;
  f.Field("_imgMarkBG", &I::_imgMarkBG);
  f.Field("_imgMarkIcon", &I::_imgMarkIcon);
  f.Field("_txtLevel", &I::_txtLevel);
  f.Field("_txtGuildName", &I::_txtGuildName);
  f.Field("_txtExpPer", &I::_txtExpPer);
  f.Field("_txtExpVal", &I::_txtExpVal);
  f.Field("_txtLeader", &I::_txtLeader);
  f.Field("_txtMemberCnt", &I::_txtMemberCnt);
  f.Field("_txtPower", &I::_txtPower);
  f.Field("_txtBenefit", &I::_txtBenefit);
  f.Field("_txtNotice", &I::_txtNotice);
  f.Field("_txtDonationCnt", &I::_txtDonationCnt);
  f.Field("_expSlider", &I::_expSlider);
  f.Field("_btnBenefitInfo", &I::_btnBenefitInfo);
  // These last five fields are arrays indexed by donation kind, 0 for normal and 1 for paid.
  // OnClickDonation and the constant arrays in OnView rely on that same order.
  f.Field("_txtPointDonations", &I::_txtPointDonations);
  f.Field("_txtExpDonations", &I::_txtExpDonations);
  f.Field("_txtCost", &I::_txtCost);
  f.Field("_imgDonationBlinds", &I::_imgDonationBlinds);
  f.Field("_btnDonations", &I::_btnDonations);
}

void UIEntry_GuildInfo::Awake() {
  UIEntry_GuildPage::Awake();
  engine::Ref<UIEntry_GuildInfo> self(this);
  for (size_t i = 0; i < kDonations; ++i)
    if (_btnDonations[i]) _btnDonations[i]->onClick().AddListener([self, i] {
        if (self) self->OnClickDonation(i);
      });
  if (_btnBenefitInfo) _btnBenefitInfo->onClick().AddListener([] { UIManager::OpenWindow<UIPopup_GuildBenefit>(); });
  // Handlers that redraw from cGuildData skip a hidden page. The null test on self comes first,
  // since an event may find the page already destroyed.
  auto shown = [self] { return self && self->gameObject()->activeInHierarchy(); };
  rx::AddTo(EventManager::OnEventAsObservable<cGuildChangeMarkEvent>(eEventType::USER_GUILD_MARK_CHANGE)
                .Subscribe([self](const std::shared_ptr<cGuildChangeMarkEvent>& e) {
                  if (self && e)
                    self->ShowMark(e->_markIconIdx, e->_markIconColorIdx, e->_markBGIdx, e->_markBGColorIdx,
                                   guild::eMarkLog::Keys);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cGuildChangeNameEvent>(eEventType::USER_GUILD_NAME_CHANGE)
                .Subscribe([self](const std::shared_ptr<cGuildChangeNameEvent>& e) {
                  if (self && e && self->_txtGuildName) self->_txtGuildName->SetText(EscapeRichText(e->_changeName));
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cGuildChangePositionEvent>(eEventType::USER_GUILD_POSITION_CHANGE)
                .Subscribe([self, shown](const std::shared_ptr<cGuildChangePositionEvent>& e) {
                  if (!self || !e || e->_changePosition != eNetGuildMemberPosition::LEADER) return;
                  // The flag is dropped even while the page is hidden, so the next Setup fetches
                  // the view again instead of drawing the former leader. Only a page on show asks
                  // at once.
                  self->_isDataInit = false;
                  if (shown()) self->Setup(engine::AnyList{engine::Any(true)});
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::USER_GUILD_LEVELUP).Subscribe([self, shown](const auto&) {
    if (!shown()) return;
    if (cGuildData* guild = guild::OwnGuild()) self->UpdateGuildInfo(*guild);
  }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cFamilyChangeNameEvent>(eEventType::USER_FAMILY_CHANGE_NAME)
                .Subscribe([self, shown](const std::shared_ptr<cFamilyChangeNameEvent>& e) {
                  if (!shown() || !e || !self->_txtLeader) return;
                  // The label holds escaped text, so the old name has to be escaped too before
                  // comparing; a raw name with markup characters would never match. A name change
                  // of anyone but the leader leaves the label alone.
                  if (self->_txtLeader->text() == EscapeRichText(e->_prevName))
                    self->_txtLeader->SetText(EscapeRichText(e->_changeName));
                }),
            this);
}

// Stops the mark images still loading, so that no load paints a page that has been switched off.
void UIEntry_GuildInfo::OnDisable() {
  for (auto& load : _markLoads) UIManager::StopCor(load);
  _markLoads.clear();
  UIEntry_GuildPage::OnDisable();
}

// The first argument, if given, is the force flag. Without it, a page that already has its view is
// only redrawn from cGuildData and nothing is sent.
void UIEntry_GuildInfo::Setup(const engine::AnyArgs& args_) {
  bool force = false;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(force);
  if (_isDataInit && !force) {
    if (cGuildData* guild = guild::OwnGuild()) UpdateGuildInfo(*guild);
    return;
  }
  auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
  if (!lobby) return;
  engine::Ref<UIEntry_GuildInfo> self(this);
  const cGuildData* asked = guild::OwnGuild();
  // The uid is kept by value, because the guild object may be replaced or gone when the reply
  // arrives. 0 stands for no guild at the time of asking.
  const uint64_t askedUid = asked ? asked->Uid() : 0;
  lobby->SendPkt_GuildInfo([self, askedUid](const std::shared_ptr<NetPacket::sNetApiGuildViewInfoT>& view) {
    // A reply that comes after the player left or was expelled describes a
    // guild they are no longer in: applying it would put them back.
    const cGuildData* guild = guild::OwnGuild();
    if (!guild || guild->Uid() != askedUid) {
      MyDebug::LogNet("SendPkt_GuildInfo // the player's guild changed while the view was asked; dropped");
      return;
    }
    if (self) self->OnView(view);
  });
}

// Makes the next Setup fetch again. The held attendance experience goes too, or it would be added
// to whichever guild's view comes next.
void UIEntry_GuildInfo::ClearData() {
  _isDataInit = false;
  _attendanceExp = 0;
}

// Before the view has arrived the experience is only held, because OnView is about to overwrite
// the guild's data; OnView adds it then. Afterwards it goes straight into cGuildData and is drawn.
void UIEntry_GuildInfo::AttendancePoint(int64_t exp) {
  cGuildData* guild = guild::OwnGuild();
  if (!_isDataInit || !guild) {
    _attendanceExp = exp;
    return;
  }
  guild->SetExp(guild::AddExp(guild->Exp(), exp));
  UpdateGuildInfo(*guild);
}

void UIEntry_GuildInfo::OnView(const std::shared_ptr<NetPacket::sNetApiGuildViewInfoT>& view) {
  // _isDataInit is still false on this path, so opening the page again repeats the request.
  if (!view) {
    MyDebug::LogError("SendPkt_GuildInfo // data : null");
    GuildOpenViewFailed();
    return;
  }
  cGuildData* guild = guild::OwnGuild();
  if (!guild) return;
  _isDataInit = true;
  // Must come before Apply, which takes the guild's data from this view. With 50 held and 1000 in
  // the view, the guild starts from 1050.
  view->Exp = guild::AddExp(view->Exp, _attendanceExp);
  // Blanked first, so a level without a benefit row shows no count rather than an old one.
  if (_txtMemberCnt) _txtMemberCnt->SetText("");
  guild->Apply(view.get());
  if (const auto benefit = detail::Row(TableManager::guildBenefitTable(), static_cast<int64_t>(view->Level))) {
    if (_txtMemberCnt) _txtMemberCnt->SetText(GuildCountPair(view->CurMember, benefit->GUILD_FUNCTION_VALUE_01_01));
  } else {
    MyDebug::LogNet("Not Found guildBenefitTable Key : " + std::to_string(view->Level));
  }
  const cGuildData::sGuildMarkData mark = guild->MarkData();
  ShowMark(mark.iconIdx, mark.iconColorIdx, mark.bgIdx, mark.bgColorIdx, guild::eMarkLog::CrestIndex);
  // Spent now; left in place, it would be added a second time by the next forced fetch.
  _attendanceExp = 0;
  if (_txtPower) _txtPower->SetText(Arvelin::Extensions::ToStringStat(view->TotalBattlePower));
  const std::array<eGuildConst, kDonations> points{eGuildConst::GUILD_NORMAL_DONATION_REWARD_POINT,
                                                   eGuildConst::GUILD_PAID_DONATION_REWARD_POINT};
  const std::array<eGuildConst, kDonations> exps{eGuildConst::GUILD_NORMAL_DONATION_REWARD_EXP,
                                                 eGuildConst::GUILD_PAID_DONATION_REWARD_EXP};
  const std::array<eGuildConst, kDonations> costs{eGuildConst::GUILD_DONATION_REQUIRE_VIS,
                                                  eGuildConst::GUILD_DONATION_REQUIRE_FESO};
  // These texts come from constants and do not follow the guild's state, so they are filled here
  // and not in UpdateGuildInfo. A missing constant shows as 0.
  for (size_t i = 0; i < kDonations; ++i) {
    if (_txtPointDonations[i]) _txtPointDonations[i]->SetText(std::to_string(GuildConst::NumberOr(points[i], 0)));
    if (_txtExpDonations[i]) _txtExpDonations[i]->SetText(std::to_string(GuildConst::NumberOr(exps[i], 0)));
    if (_txtCost[i]) _txtCost[i]->SetText(Arvelin::Extensions::ToStringMoney(GuildConst::NumberOr(costs[i], 0)));
  }
  guild->DungeonData().Setup(view->InstanceClearCount, static_cast<double>(view->InstanceClearResetTime));
  guild->SetHighClearDungeonMode(view->InstanceClear);
  // Comes last, since it draws from the cGuildData filled above.
  UpdateGuildInfo(*guild);
}

void UIEntry_GuildInfo::ShowMark(int32_t iconIdx, int32_t iconColorIdx, int32_t bgIdx, int32_t bgColorIdx,
                                 guild::eMarkLog log) {
  // Loads of the former mark are stopped before new ones start; otherwise a slow one could finish
  // late and paint the old crest over the new. That is why no staleness test is passed to
  // ShowMarkImages.
  for (auto& load : _markLoads) UIManager::StopCor(load);
  const auto loads = guild::ShowMarkImages(Utils::PackGuildMark(iconIdx, iconColorIdx, bgIdx, bgColorIdx), _imgMarkIcon,
                                           _imgMarkBG, {}, log);
  _markLoads.assign(loads.begin(), loads.end());
}

void UIEntry_GuildInfo::UpdateGuildInfo(cGuildData& guild) {
  const int32_t level = guild.Level();
  const std::optional<guild::LevelExp> exp = guild::LevelExperience(level, guild.Exp());
  // Tested before any label is written, so when the previous level's experience row is missing the
  // page keeps its last full drawing instead of a half-updated one.
  if (!exp) return;
  // With the constant missing the limit is 0, no count is below it, and both donation buttons stay
  // closed.
  const int64_t limit = GuildConst::NumberOr(eGuildConst::GUILD_DONATION_LIMIT_COUNT, 0);
  if (_txtBenefit) {
    _txtBenefit->SetText("");
    if (const auto benefit = detail::Row(TableManager::guildBenefitTable(), static_cast<int64_t>(level))) {
      _txtBenefit->SetText(guild::BenefitMemberText(*benefit) + "\n" + guild::GetSkillAbilityString(*benefit) +
                           guild::BenefitContentText(*benefit));
    } else {
      MyDebug::LogError("Not Found guildBenefitTable Key : " + std::to_string(level));
    }
  }
  // Names and the announcement are players' text: no markup of theirs is drawn.
  if (_txtGuildName) _txtGuildName->SetText(EscapeRichText(guild.Name()));
  if (_txtLeader) _txtLeader->SetText(EscapeRichText(guild.Leader()));
  if (_txtNotice) _txtNotice->SetText(EscapeRichText(guild.Introduce()));
  if (_txtLevel) _txtLevel->SetText(Arvelin::Extensions::ToStringLevel(level));
  // Clamped at 100, and the redraw goes on at the top level too, so the
  // donation count and buttons follow a donation there.
  const float percent = exp->Percent();
  // Cut, not rounded: 99.9 shows as 99%, and 100% appears only when the level's experience is
  // complete.
  if (_txtExpPer) _txtExpPer->SetText(std::to_string(static_cast<int32_t>(std::trunc(percent))) + "%");
  if (_txtExpVal) _txtExpVal->SetText(GuildCountPair(exp->current, exp->need));
  // The slider is fed the percentage from 0 to 100, not a fraction, and its change listeners are
  // not called.
  if (_expSlider) _expSlider->SetValueWithoutNotify(percent);
  if (_txtDonationCnt) _txtDonationCnt->SetText(GuildCountPair(guild.DonationCnt(), limit));
  const bool open = guild.DonationCnt() < limit;
  for (size_t i = 0; i < kDonations; ++i) {
    if (_imgDonationBlinds[i]) _imgDonationBlinds[i]->gameObject()->SetActive(!open);
    if (_btnDonations[i]) _btnDonations[i]->SetInteractable(open);
  }
}

void UIEntry_GuildInfo::OnClickDonation(size_t idx) {
  cGuildData* guild = guild::OwnGuild();
  // The limit is checked again here, not only through the button state, which dates from the last
  // redraw.
  if (!guild || idx >= kDonations ||
      guild->DonationCnt() >= GuildConst::NumberOr(eGuildConst::GUILD_DONATION_LIMIT_COUNT, 0))
    return;
  auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
  if (!lobby) return;
  engine::Ref<UIEntry_GuildInfo> self(this);
  const auto type = idx == 0 ? eNetGuildDonationType::NORMAL : eNetGuildDonationType::PAID;
  lobby->SendPkt_GuildDonation(type, [self](const NetPacket::C2S::sNetRecv_GuildDonationT& reply) {
    // The guild is looked up anew, as the player may have left it while the request was under way.
    // cGuildData is updated even if the page is gone; only the redraw needs self.
    cGuildData* g = guild::OwnGuild();
    if (!g) return;
    // Without the constant no level counts as the top one, so experience is always added.
    const int64_t top = GuildConst::NumberOr(eGuildConst::GUILD_LIMIT_LEVEL, INT64_MAX);
    if (g->Level() < top) {
      g->SetExp(guild::AddExp(g->Exp(), reply.GuildExp));
    } else if (const auto record = detail::Row(TableManager::guildExpTable(), top)) {
      // At the top level the total is pinned to that level's own GUILD_EXP instead of growing. The
      // bar then reads full: with rows of 9000 and 10000 the total is 10000, shown as 1000/1000.
      g->SetExp(record->GUILD_EXP);
    }
    g->SetDonationCnt(g->DonationCnt() + 1);
    if (self) self->UpdateGuildInfo(*g);
  });
}

}  // namespace VORN
