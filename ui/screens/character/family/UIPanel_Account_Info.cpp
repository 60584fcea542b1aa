/*
 * Fills the family info panel and lets the player rewrite the family introduction in a popup.
 * Opening the panel runs the entry's Setup, which shows baron and combat power figures from the
 * model and requests the details. The update event then drives SetUIDetailInfo, which writes the
 * labels, the guild mark and the reward row. Combat power is cached in _familyCombatPower and must
 * be fresh before the reward row is built from it. The popup sends its text, stores it in the
 * model and passes it back to the entry through a callback. Player-written text stays raw in the
 * model and is escaped where it is shown.
 */
#include "ui/screens/character/family/UIPanel_Account_Info.h"

#include <algorithm>
#include <limits>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "rx/ObservableTriggers.h"
#include "runtime/Text.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/RichTextEscape.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/models/cBaronData.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cFamilyExpTable.h"
#include "tables/gen/cRewardTable.h"
#include "tables/gen/cStringTable.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/family/FamilyWidgets.h"
#include "ui/screens/character/growth/GrowthWidgets.h"
#include "ui/screens/character/family/FamilyPowerReward.h"
#include "ui/screens/character/family/FamilyProfile.h"
#include "ui/screens/character/team/UIPopup_NameSetting.h"

namespace VORN {

namespace account_info_types {
VORN_REGISTER_TYPE(UIEntry_AccountInfo)
VORN_REGISTER_TYPE(UIPanel_Account_Info)
VORN_REGISTER_TYPE(UIPopup_FamilyNotice)

void ShowImage(Arvelin::UIImage* image, bool on) {
  // Switches the whole object rather than just the image, so anything parented under it goes with
  // it.
  if (image) image->gameObject()->SetActive(on);
}
void SetLabel(engine::Text* label, const std::string& text) {
  if (label) label->SetText(text);
}
}  // namespace account_info_types

using account_info_types::SetLabel;
using account_info_types::ShowImage;

// --- UIEntry_AccountInfo ----------------------------------------------------------------------

std::optional<UIEntry_AccountInfo::ExpShown> UIEntry_AccountInfo::ExpRatio(int16_t level, int64_t totalExp) {
  // FAMILY_EXP is read as a running total, so the row below gives the start of this level. With
  // 100 at level 1 and 250 at level 2, a total of 175 at level 2 gives cur 75, need 150 and bar
  // 50. A level without a row gives nullopt; a level with no row below counts from zero.
  const auto row = detail::Row(TableManager::familyExpTable(), static_cast<int32_t>(level));
  if (!row) return std::nullopt;
  int64_t cur = totalExp;
  int64_t need = row->FAMILY_EXP;
  if (const auto below = detail::Row(TableManager::familyExpTable(), static_cast<int32_t>(level) - 1)) {
    cur -= below->FAMILY_EXP;
    need -= below->FAMILY_EXP;
  }
  ExpShown out;
  // The subtraction is done in 64-bit integers first; converting large totals to float before it
  // would lose the small difference.
  out.cur = static_cast<float>(cur);
  out.need = static_cast<float>(need);
  // A level that needs nothing shows an empty bar.
  out.bar = need == 0 ? 0.0f : out.cur / out.need * 100.0f;
  return out;
}

std::string UIEntry_AccountInfo::ProfileKey(uint64_t familyUid) {
  // The uid leads the key, so families sharing one device each keep their own portrait choice. Uid
  // 42 gives "42_" followed by the config key's name.
  return runtime::Format("{0}_{1}", {familyUid, std::string(ConfigKeyName(eConfigKeyType::USER_PROFILE_INDEX))});
}

void UIEntry_AccountInfo::DeclareFields(engine::WidgetFields<UIEntry_AccountInfo>& f) {
  using E = UIEntry_AccountInfo;
  f.Field("_txtUid", &E::_txtUid);
  f.Field("_btnCopy", &E::_btnCopy);
  f.Field("_txtFamilyName", &E::_txtFamilyName);
  f.Field("_btnModFamilyName", &E::_btnModFamilyName);
  f.Field("_btnModFamilyDesc", &E::_btnModFamilyDesc);
  f.Field("_txtFamiliyDesc", &E::_txtFamiliyDesc);
  f.Field("_txtFamilyLevel", &E::_txtFamilyLevel);
  f.Field("_txtLevelRatio", &E::_txtLevelRatio);
  f.Field("_sldrExpBar", &E::_sldrExpBar);
  f.Field("_guildFrameImg", &E::_guildFrameImg);
  f.Field("_guildMarkImg", &E::_guildMarkImg);
  f.Field("_txtGuildName", &E::_txtGuildName);
  f.Field("_txtFamilyCombatPower", &E::_txtFamilyCombatPower);
  // The width and height here repeat the size the template gives this list when placing it, so
  // change the two together.
  LoopListField(f, "_srPowerReward", &E::_srPowerReward,
                {"UISlot_FamilyPowerReward", {900.0f, 320.0f}, LoopScrollRectDirection::Horizontal, 10.0f});
  f.Field("_imgLeqgueIcon", &E::_imgLeqgueIcon);
  f.Field("_imgLeqgueNumber", &E::_imgLeqgueNumber);
  f.Field("_txtLeagueName", &E::_txtLeagueName);
  f.Field("_txtRangPoint", &E::_txtRangPoint);
  f.Field("_baronLevel", &E::_baronLevel);
  f.Field("_baronScore", &E::_baronScore);
}

void UIEntry_AccountInfo::DeclareParts(engine::TemplateParts<UIEntry_AccountInfo>& p) {
  // The template builder at the end puts both of these in place before it switches the entry on.
  p.Part("_slotUserProfile", &UIEntry_AccountInfo::_slotUserProfile);
  p.Part("_baronPanel", &UIEntry_AccountInfo::_baronPanel);
}

void UIEntry_AccountInfo::Awake() {
  Arvelin::UIEntry::Awake();
  // Handlers capture this reference and test it before use, because a callback can outlive the
  // entry.
  engine::Ref<UIEntry_AccountInfo> self(this);
  // The reply to Setup's request reaches the entry here, as does any later update raised under the
  // same event.
  rx::AddTo(EventManager::OnEventAsObservable(eEventType::USER_FAMILY_DETAIL_INFO_UPDATE)
                .Subscribe([self](const EventManager::Record&) {
                  if (self) self->SetUIDetailInfo();
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cFamilyChangeNameEvent>(eEventType::USER_FAMILY_CHANGE_NAME)
                .Subscribe([self](const std::shared_ptr<cFamilyChangeNameEvent>& e) {
                  // The event carries a family uid, and a rename of some other family must not
                  // touch this label. Only the name is rewritten, without a full refresh.
                  DataManager* dm = DataManager::inst();
                  if (!self || !e || !dm || e->_familyUid != dm->FamilyUid()) return;
                  SetLabel(self->_txtFamilyName.Get(), EscapeRichText(e->_changeName));
                }),
            this);
  if (_btnCopy)
    _btnCopy->onClick().AddListener([self] {
      if (self) self->UidCopyToClipboard();
    });
  if (_btnModFamilyName)
    _btnModFamilyName->onClick().AddListener([] {
      constexpr const char* kKey = "ERRMSG_DUNGEON_NOT_OPEN_MENU";
      Utils::Popups().OpenKeyedMessagePanel(kKey, TableManager::GetLocalizeString(kKey), std::nullopt);
    });
  if (_btnModFamilyDesc)
    _btnModFamilyDesc->onClick().AddListener([self] {
      // The popup holds this callback and hands back raw text, so it is escaped here just as
      // SetUIDetailInfo does. Both paths must escape alike, or the label would change look after
      // the next refresh.
      auto args = std::make_shared<UIPopup_FamilyNotice::cFamilyNoticePopupArgs>();
      args->onFamilyIntroduceChanged = [self](std::string text) {
        if (self) SetLabel(self->_txtFamiliyDesc.Get(), EscapeRichText(text));
      };
      UIManager::OpenWindow<UIPopup_FamilyNotice>(engine::AnyList{engine::Any(args)});
    });
}

void UIEntry_AccountInfo::Setup(const engine::AnyArgs&) {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // Blanking comes first because it also clears the combat power label, which is written again a
  // few lines down. When the details were already there, the old texts stay up until the update
  // event arrives.
  if (!dm->FamilyInitDetailInfo()) InitUIDetailInfo();
  ShowBaronInfo();
  _familyCombatPower = dm->FamilyBattlePower();
  SetLabel(_txtFamilyCombatPower.Get(), std::to_string(_familyCombatPower));
  dm->SendPkt_FamilyDetailInfo(false);
}

void UIEntry_AccountInfo::InitUIDetailInfo() {
  // The two baron labels are left out, since Setup writes them straight after this.
  for (engine::Text* t : std::initializer_list<engine::Text*>{_txtUid.Get(), _txtFamilyName.Get(), _txtFamiliyDesc.Get(),
                                                              _txtFamilyLevel.Get(), _txtLevelRatio.Get(),
                                                              _txtGuildName.Get(), _txtFamilyCombatPower.Get()})
    SetLabel(t, "");
  // Set without notifying, so listeners for a changed value do not run for a mere display update.
  if (_sldrExpBar) _sldrExpBar->SetValueWithoutNotify(0.0f);
  ShowImage(_guildFrameImg.Get(), false);
  ShowImage(_guildMarkImg.Get(), false);
}

void UIEntry_AccountInfo::ShowBaronInfo() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  SetLabel(_baronLevel.Get(), std::to_string(dm->BaronData().Level()));
  // Groups thousands: 1234567 shows as 1,234,567, and the closing 0 in the pattern makes zero show
  // as 0 instead of nothing.
  SetLabel(_baronScore.Get(), runtime::Format("{0:###,##0}", {dm->BaronData().Exp()}));
  if (_baronPanel) _baronPanel->SetActive(true);
}

void UIEntry_AccountInfo::UidCopyToClipboard() {
  // Copies the bare digits, without the "UID " prefix the label carries.
  if (DataManager* dm = DataManager::inst()) engine::Clipboard::SetText(std::to_string(dm->FamilyUid()));
}

void UIEntry_AccountInfo::SetUIDetailInfo() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // Read again because the value may have changed since Setup; the label and the reward cells
  // below both use this copy.
  _familyCombatPower = dm->FamilyBattlePower();
  const auto leader = dm->LeaderCharData();
  // The portrait stored in the user's config wins. Without one the leader's table index is used,
  // or 0 when there is no leader.
  const int64_t portrait = ConfigManager::GetLong(ConfigManager::Category::USER, ProfileKey(dm->FamilyUid()),
                                                  leader ? leader->TableIndex() : 0);
  if (_slotUserProfile) _slotUserProfile->Setup(engine::AnyList{engine::Any(portrait)});
  SetLabel(_txtUid.Get(), runtime::Format("UID {0}", {dm->FamilyUid()}));
  SetLabel(_txtFamilyName.Get(), EscapeRichText(dm->FamilyName()));
  SetLabel(_txtFamiliyDesc.Get(), EscapeRichText(dm->FamilyIntroduce()));
  SetLabel(_txtFamilyLevel.Get(), std::to_string(dm->FamilyLevel()));
  // When the level has no table row, the ratio label and the bar keep whatever they showed before.
  if (const auto exp = ExpRatio(dm->FamilyLevel(), dm->FamilyLevelExp())) {
    SetLabel(_txtLevelRatio.Get(), runtime::Format(EXP_PERCENT_FORMAT, {exp->cur, exp->need}));
    if (_sldrExpBar) _sldrExpBar->SetValueWithoutNotify(exp->bar);
  }
  cGuildData& guild = dm->GuildData();
  // Guild uid 0 stands for no guild: both images are hidden, no sprites are requested, and the
  // name label falls back to the table's no-guild text.
  const bool inGuild = guild.Uid() != 0;
  ShowImage(_guildFrameImg.Get(), inGuild);
  ShowImage(_guildMarkImg.Get(), inGuild);
  if (inGuild) {
    engine::Ref<UIEntry_AccountInfo> self(this);
    // The loader answers through a callback, so the entry and its image are both tested again when
    // it runs. The mark icon below follows the same pattern.
    UIManagerSprites::LoadGuildMarkBG(guild._GuildMarkIdx(), [self](engine::Sprite* sprite, const engine::Color& color) {
      if (!self || !self->_guildFrameImg) return;
      self->_guildFrameImg->SetSprite(sprite);
      self->_guildFrameImg->SetColor(color);
    });
    UIManagerSprites::LoadGuildMarkIcon(guild._GuildMarkIdx(), [self](engine::Sprite* sprite, const engine::Color& color) {
      if (!self || !self->_guildMarkImg) return;
      self->_guildMarkImg->SetSprite(sprite);
      self->_guildMarkImg->SetColor(color);
    });
  }
  const auto* strings = TableManager::stringTable();
  // A guild name is typed by players and needs escaping; the fallback comes from the string table
  // and does not. A missing table gives an empty label.
  SetLabel(_txtGuildName.Get(), inGuild ? EscapeRichText(guild.Name()) : (strings ? strings->NoGuildString() : std::string()));
  SetLabel(_txtFamilyCombatPower.Get(), std::to_string(_familyCombatPower));
  InitPowerRewardScrollRect();
}

void UIEntry_AccountInfo::InitPowerRewardScrollRect() {
  DataManager* dm = DataManager::inst();
  if (!_srPowerReward || !dm) return;
  using Args = UISlot_FamilyPowerReward::cFamilyPowerRewardSlotSetupArgs;
  std::vector<UILoopScrollRect::Row> rows;
  const int64_t claimed = dm->FamilyData().battlePowerRewardStep;
  detail::ForEachRow(TableManager::rewardTable(), [&](const auto& r) {
    // The reward table mixes several requirement kinds; only the family battle power rows become
    // cells, in the order the table is walked.
    if (!r || r->REQUIRE_TYPE != eRewardRequireType::FAMILY_BATTLE_POWER) return;
    // Locked and claimed are worked out from the cached power against the row's required value,
    // and the last claimed step against the row's step.
    const auto state = UISlot_FamilyPowerReward::RewardCellState(_familyCombatPower, claimed, r->REQUIRE_VALUE, r->REWARD_STEP);
    // Each row needs its own args object: the list keeps the pointer, so a shared one would make
    // every cell show the last row.
    auto args = std::make_shared<Args>();
    args->rewardIndex = r->REWARD_INDEX;
    args->isLocked = state.locked;
    args->isReciepted = state.claimed;
    rows.push_back(UILoopScrollRect::Row{engine::Any(args)});
  });
  // Passed on even when no row matched, so the list is always handed the current set.
  _srPowerReward->InitItemSetupArguments(rows, 0);
}

// --- UIPanel_Account_Info ---------------------------------------------------------------------

void UIPanel_Account_Info::DeclareFields(engine::WidgetFields<UIPanel_Account_Info>& f) {
  using P = UIPanel_Account_Info;
  f.Field("_btnBack", &P::_btnBack);
  f.Field("_btnQuit", &P::_btnQuit);
  f.Field("_txtPanelTitle", &P::_txtPanelTitle);
}

void UIPanel_Account_Info::DeclareParts(engine::TemplateParts<UIPanel_Account_Info>& p) {
  p.Part("_info", &UIPanel_Account_Info::_info);
}

void UIPanel_Account_Info::Awake() {
  Arvelin::UIPanel::Awake();
  engine::Ref<UIPanel_Account_Info> self(this);
  if (_btnBack)
    _btnBack->onClick().AddListener([self] {
      // Back leaves this window by the normal route, while the quit button below closes through to
      // home and needs no reference to the panel.
      if (self) self->Back(std::nullopt);
    });
  if (_btnQuit) _btnQuit->onClick().AddListener([] { UIManager::CloseWindowToHome(false); });
}

VORN_OPEN_SHAPE(UIPanel_Account_Info, Args<>)
void UIPanel_Account_Info::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(args_);
  SetLabel(_txtPanelTitle.Get(), TableManager::GetLocalizeString("UI_FAMILY_INFO"));
  // Runs on each opening, so the details are requested anew each time; Setup ignores its
  // arguments.
  if (_info) _info->Setup(std::nullopt);
}

void UIPanel_Account_Info::Close(engine::AnyArgs args_) {
  Arvelin::UIPanel::Close(args_);
  // Drops the UI selection so that focus does not stay on a control of the closed panel.
  engine::EventSystem::SetSelectedGameObject(nullptr);
}

// --- UIPopup_FamilyNotice ---------------------------------------------------------------------

void UIPopup_FamilyNotice::DeclareFields(engine::WidgetFields<UIPopup_FamilyNotice>& f) {
  using P = UIPopup_FamilyNotice;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_inputNewName", &P::_inputNewName);
  f.Field("_btnOk", &P::_btnOk);
  f.Field("_btnCancel", &P::_btnCancel);
}

void UIPopup_FamilyNotice::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_FamilyNotice> self(this);
  // Close and cancel both just go back; the typed text is neither sent nor stored.
  family_ui::GoBackOn(*this, {_btnClose.Get(), _btnCancel.Get()});
  if (_btnOk)
    _btnOk->onClick().AddListener([self] {
      if (self) self->OnClickOk();
    });
  if (_inputNewName) _inputNewName->SetCharacterLimit(kIntroduceLength);
}

VORN_OPEN_SHAPE(UIPopup_FamilyNotice, Opt<std::shared_ptr<cFamilyNoticePopupArgs>>)
void UIPopup_FamilyNotice::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  const auto args = Extensions::ParameterAt<std::shared_ptr<cFamilyNoticePopupArgs>>(args_, 0);
  // Replaced on every opening, so opening without arguments clears the callback left by an earlier
  // caller.
  _onFamilyIntroduceChanged = args ? args->onFamilyIntroduceChanged : nullptr;
}

void UIPopup_FamilyNotice::SendPkt_NtfyFamilyIntroduceUPdate(const std::string& text) {
  MyDebug::LogNet("SendPkt_NtfyFamilyIntroduceUPdate");
  NetworkManager::inst().SendNtfyFamilyIntroduceUpdate(text);
  // No reply comes: the model takes the text as sent, so the panel shows it
  // again on its next opening.
  if (DataManager* dm = DataManager::inst()) {
    // The text and its flag must change together: an empty introduction is stored with
    // hasIntroduce false.
    dm->FamilyData().introduce = text;
    dm->FamilyData().hasIntroduce = !text.empty();
  }
}

void UIPopup_FamilyNotice::OnClickOk() {
  std::string text = _inputNewName ? _inputNewName->text() : std::string();
  // Length is counted in UTF-16 units, not bytes: a Korean syllable counts one, an emoji outside
  // the basic plane two. Empty text is not refused and clears the introduction.
  if (static_cast<int64_t>(runtime::Utf16Length(text)) > kIntroduceLength)
    text = UIPopup_NameSetting::TrimToLimit(text, kIntroduceLength);
  SendPkt_NtfyFamilyIntroduceUPdate(text);
  // Calls a local copy, so the function stays alive even if the member is replaced during the
  // call. It gets the trimmed text, the same that was sent.
  if (auto changed = _onFamilyIntroduceChanged) changed(text);
  Back(std::nullopt);
}

// --- Templates --------------------------------------------------------------------------------


void RegisterAccountInfoTemplates() {
  // The panel below relies on both sets: its reward list names the reward slot, and its portrait
  // comes from the profile builder.
  RegisterFamilyPowerRewardTemplates();
  RegisterFamilyProfileTemplates();
  RegisterWindowTemplate<UIPanel_Account_Info>([](engine::TemplateContext& t, UIPanel_Account_Info& p) {
    engine::GameObject* go = t.Child("_info");
    // Kept off until the portrait, baron panel, bar range and positions are set, so the entry does
    // not become active half wired.
    go->SetActive(false);
    auto* info = t.Widget<UIEntry_AccountInfo>("_info");
    info->_slotUserProfile = BuildUserProfileAt(t, "_info/_slotUserProfile");
    growth_ui::Place(info->_slotUserProfile.Get(), {-450, 200}, {120, 120});
    info->_baronPanel = t.Child("_info/_baronPanel");
    // The 0 to 100 range matches the percentage ExpRatio returns; changing one without the other
    // would misdraw the bar.
    info->_sldrExpBar->SetMinValue(0.0f);
    info->_sldrExpBar->SetMaxValue(100.0f);
    // Labels must not catch pointer hits, or they would block the buttons they lie on. The true
    // argument includes inactive objects, which matters because the entry is switched off at this
    // point.
    for (engine::Text* label : go->GetComponentsInChildren<engine::Text>(true)) label->SetRaycastTarget(false);
    // The counter spaces the buttons 100 apart, at x -250, -150 and -50.
    int b = 0;
    for (engine::Component* c : std::initializer_list<engine::Component*>{info->_btnCopy.Get(), info->_btnModFamilyName.Get(),
                                                                          info->_btnModFamilyDesc.Get()})
      growth_ui::Place(c, {-250.0f + 100.0f * static_cast<float>(b++), 200}, {90, 40});
    growth_ui::Place(info->_srPowerReward.Get(), {0, -180}, {900, 320});
    go->SetActive(true);
    p._info = info;
    // Restarted for the second row, which puts back and quit at x -560 and -460.
    b = 0;
    for (engine::Component* c : std::initializer_list<engine::Component*>{p._btnBack.Get(), p._btnQuit.Get()})
      growth_ui::Place(c, {-560.0f + 100.0f * static_cast<float>(b++), 340}, {90, 30});
  });
  RegisterWindowTemplate<UIPopup_FamilyNotice>([](engine::TemplateContext&, UIPopup_FamilyNotice& p) {
    // Lays the input and three buttons in one row, 130 apart: x -200, -70, 60 and 190.
    int b = 0;
    for (engine::Component* c : std::initializer_list<engine::Component*>{p._inputNewName.Get(), p._btnOk.Get(),
                                                                          p._btnCancel.Get(), p._btnClose.Get()})
      growth_ui::Place(c, {-200.0f + 130.0f * static_cast<float>(b++), 0}, {120, 40});
  });
}

}  // namespace VORN
