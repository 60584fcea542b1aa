/*
 * Draws the mailbox, the reading popup, the writing popup and the reward popup, and carries the
 * player's taps to the server. List rows and the reading popup do not send anything themselves:
 * they raise events on the EventManager, and the mailbox panel, which subscribes in Awake, checks
 * them and makes the request. A MAIL_UI_UPDATE event makes the panel redraw its list from the
 * model. Since replies arrive later, callbacks hold Refs and copied values and test them before
 * use. RegisterMailTemplates supplies the layouts.
 */
#include "ui/screens/mail/MailWindows.h"

#include <algorithm>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Mail_records.h"
#include "net/http/NetHttpClient.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "state/models/cGuildData.h"
#include "state/models/cMailData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIShow.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UITabSet.h"

namespace VORN {

namespace mail_window_types {
VORN_REGISTER_TYPE(UISlot_MailLetter)
VORN_REGISTER_TYPE(UIEntry_ScrollLetters)
VORN_REGISTER_TYPE(UISlot_MailItem)
VORN_REGISTER_TYPE(UIEntry_ScrollItems)
VORN_REGISTER_TYPE(UIPopup_Mail_Reward)
VORN_REGISTER_TYPE(UIPanel_MailMain)
VORN_REGISTER_TYPE(UIPopup_Mail_Message)
VORN_REGISTER_TYPE(UISlot_Mail_ReplyTarget)
VORN_REGISTER_TYPE(UIPopup_Mail_Reply)
}  // namespace mail_window_types

namespace {

// Length given to the reward popup's clip when RegisterMailTemplates adds it.
constexpr float kRewardClipSeconds = 1.0f;

// Everything under a row's part fills that part, never its neighbours.
void FitInside(engine::Transform* part) {
  for (int i = 0; i < part->childCount(); ++i) {
    engine::Transform* child = part->GetChild(i);
    if (auto* rect = child->gameObject()->GetComponent<engine::RectTransform>()) {
      // Anchors at the parent's corners with a zero size delta make the child exactly as large as
      // its parent. A child without a RectTransform is not resized, but its own children are still
      // visited.
      rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
      rect->SetPivot({0.5f, 0.5f});
      rect->SetSizeDelta({0.0f, 0.0f});
      rect->SetAnchoredPosition({0.0f, 0.0f});
    }
    FitInside(child);
  }
}

// A list row of a fixed size whose parts sit side by side inside it.
template <class TRow>
void RegisterMailRow(float width, float height) {
  engine::Templates::RegisterDefault<TRow>(
      [width, height](engine::TemplateContext& t) {
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({width, height});
        // The preferred size is set as well as the size delta, so a layout group that reads
        // LayoutElement gets the same row size.
        auto* le = t.root().AddComponent<engine::LayoutElement>();
        le->preferredWidth = width;
        le->preferredHeight = height;
      },
      [width, height](engine::TemplateContext&, TRow& row) {
        engine::Transform* root = row.transform();
        const int n = root->childCount();
        // The width is shared equally. A row 560 wide and 40 high with four parts has a step of
        // 140: the parts are 138 by 36 and start at 0, 140, 280 and 420, which leaves a gap of 2
        // between them.
        const float w = n > 0 ? width / static_cast<float>(n) : width;
        for (int i = 0; i < n; ++i) {
          auto* rect = root->GetChild(i)->gameObject()->GetComponent<engine::RectTransform>();
          // A child without a RectTransform is skipped but keeps its column, because the position
          // is counted from i.
          if (!rect) continue;
          rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
          rect->SetPivot({0.0f, 0.5f});
          rect->SetSizeDelta({w - 2.0f, height - 4.0f});
          rect->SetAnchoredPosition({static_cast<float>(i) * w, 0.0f});
          FitInside(root->GetChild(i));
        }
      });
}

template <class T>
void RegisterMailWindow(std::function<void(T&)> more = {}) {
  // The grid is laid out first and the extra step runs after it, so that step can override the
  // grid's placement, as the reading popup does for its scrolling body.
  RegisterWindowTemplate<T>([more](engine::TemplateContext&, T& w) {
    LayOutPartsOnGrid(w.transform());
    if (more) more(w);
  });
}

// The action is a plain function pointer, so handlers passed here cannot capture; what they need
// comes in through the C& argument. The listener tests its Ref before the call, and an unbound
// button is skipped.
template <class C>
void OnClick(const engine::Ref<Arvelin::UIButton>& button, engine::Ref<C> self, void (*act)(C&)) {
  if (!button) return;
  button->onClick().AddListener([self, act] {
    if (self) act(*self.Get());
  });
}

void SetLabel(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// Player text shows as written: a letter's fields never carry markup.
void SetPlayerLabel(const engine::Ref<engine::Text>& label, std::string text, eNetMailCategory category) {
  if (!label) return;
  // Set in both directions on each call, because a reused row may show a letter now and system
  // mail, which may carry markup, the next time.
  label->SetSupportRichText(category != eNetMailCategory::LETTER);
  label->SetText(std::move(text));
}

std::string MailText(std::string_view key) { return TableManager::GetLocalizeString(key); }

int32_t SystemValue(const char* key, int32_t fallback) {
  const auto* values = TableManager::systemValueTable();
  // The fallback covers both a missing table and, passed on to TryGetInt32, a missing key.
  return values ? values->TryGetInt32(key, fallback) : fallback;
}

cMailData* Model() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->MailData() : nullptr;
}

// The pointer belongs to the model. It is null without a DataManager or when the category has no
// entry, so look it up again after a wait instead of keeping it.
cMailData::cMailListInfo* ListOf(eNetMailCategory category) {
  cMailData* model = Model();
  if (!model) return nullptr;
  auto it = model->MailListDic().find(category);
  return it == model->MailListDic().end() ? nullptr : it->second.get();
}

void OpenConfirm(const std::string& titleKey, const std::string& contentsKey, std::function<void()> onOk) {
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = MailText(titleKey);
  params->contents = MailText(contentsKey);
  // Cancel is on the left and OK on the right, in the order of the texts below; the action runs
  // for the right button alone.
  params->buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  params->buttonTexts = {MailText("UI_BTN_STRING_CANCEL"), MailText("UI_BTN_STRING_OK")};
  params->onClickAction = [onOk = std::move(onOk)](eDialogButtonType pressed) {
    // The dialog closes before onOk runs. In the other order, a second common popup opened by onOk
    // would be closed again right here.
    UIManager::CloseWindow<UIPopup_Common>(false);
    if (pressed == eDialogButtonType::RightButton && onOk) onOk();
  };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

void OpenMailNotice(const std::string& contentsKey) {
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = MailText("UI_STRING_MAIL_CATEGORY_LETTER");
  params->contents = MailText(contentsKey);
  params->buttonType = eDialogButtonType::MiddleButton;
  params->buttonTexts = {MailText("UI_BTN_STRING_OK")};
  params->onClickAction = [](eDialogButtonType) { UIManager::CloseWindow<UIPopup_Common>(false); };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

void ShowMessagePanel(std::string text) {
  Utils::Popups().OpenMessagePanel(std::move(text), std::nullopt);
}

template <class Strings>
std::vector<cJsonMailItemInfo> ParseAttachments(const Strings& documents) {
  std::vector<cJsonMailItemInfo> out;
  // Unreadable documents are dropped, so positions can shift: of three documents with a bad second
  // one, two items come back and the third is now at index 1.
  for (const std::string& d : documents)
    if (auto item = cJsonMailItemInfo::Parse(d)) out.push_back(*item);
  return out;
}

}  // namespace

std::string MailSendCountText() {
  DataManager* dm = DataManager::inst();
  // Gives text such as "3 / 20": the sends left, then the daily maximum. Either number is 0 when
  // its source is missing.
  return runtime::Format("{0} / {1}", {dm ? dm->PossibleMailSendCount : 0, SystemValue("MAIL_SEND_DAY_SEND_MAX", 0)});
}

// ---- List line ----------------------------------------------------------------------

void UISlot_MailLetter::DeclareFields(engine::WidgetFields<UISlot_MailLetter>& f) {
  f.Field("_txtSender", &UISlot_MailLetter::_txtSender);
  f.Field("_txtMailTitle", &UISlot_MailLetter::_txtMailTitle);
  f.Field("_txtMailTime", &UISlot_MailLetter::_txtMailTime);
  // A path with a slash names a part that sits under another one, here the label inside the
  // receive button.
  f.Field("_btnReceive/_txtReceive", &UISlot_MailLetter::_txtReceive);
  f.Field("_btnMessage", &UISlot_MailLetter::_btnMessage);
  f.Field("_btnReceive", &UISlot_MailLetter::_btnReceive);
  f.Field("_btnLock", &UISlot_MailLetter::_btnLock);
  f.Field("_imgClock", &UISlot_MailLetter::_imgClock);
  f.Field("_btnLock/_imgLockOn", &UISlot_MailLetter::_imgLockOn);
  f.Field("_imgRedDot", &UISlot_MailLetter::_imgRedDot);
  f.Field("_mailItemArray", &UISlot_MailLetter::_mailItemArray);
}

void UISlot_MailLetter::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_MailLetter> self(this);
  OnClick<UISlot_MailLetter>(_btnMessage, self, [](UISlot_MailLetter& s) {
    // The handlers read _mailListInfo at the time of the tap, so a row that Setup reuses for
    // another mail needs no new listeners. Before the first Setup a tap does nothing.
    if (!s._mailListInfo) return;
    // The row's dot goes out at the tap; the mail's IsRead flag follows later, when the panel gets
    // a successful view reply.
    ui::Show(s._imgRedDot, false);
    if (auto* bus = EventManager::inst()) bus->OnMailMessageOpen(s._mailListInfo->Uid);
  });
  OnClick<UISlot_MailLetter>(_btnReceive, self, [](UISlot_MailLetter& s) {
    if (!s._mailListInfo) return;
    auto* bus = EventManager::inst();
    if (!bus) return;
    // One button has two jobs. With attachments it collects them, provided the mail has not
    // expired, and an expired one ignores the tap; without attachments it asks for deletion.
    if (!s._mailListInfo->AttachItems.Items().empty()) {
      if (MailRemainSeconds(s._mailListInfo->ExpireTime) >= 0) bus->OnMailAttach(s._mailListInfo->Uid, false);
    } else {
      bus->OnMailDelete(s._mailListInfo->Uid);
    }
  });
  OnClick<UISlot_MailLetter>(_btnLock, self, [](UISlot_MailLetter& s) {
    if (!s._mailListInfo) return;
    // The lock picture travels with the event as a Ref, so the panel can switch it after its own
    // checks. The event carries the wanted state, the opposite of the current one.
    engine::Ref<engine::GameObject> image(s._imgLockOn ? s._imgLockOn->gameObject() : nullptr);
    if (auto* bus = EventManager::inst()) bus->OnMailLock(s._mailListInfo->Uid, !s._mailListInfo->IsLock, image);
  });
}

void UISlot_MailLetter::Setup(const engine::AnyArgs& args_) {
  MailListPtr mail;
  // A row needs the mail and its category, in that order. If either is missing, the method returns
  // before the widgets are touched.
  if (!args_ || args_->size() < 2 || !(*args_)[0].TryGet(mail) || !mail || !(*args_)[1].TryGet(_category)) return;
  _mailListInfo = mail;
  ui::Show(_btnLock, _category == eNetMailCategory::LETTER);
  ui::Show(_imgLockOn, mail->IsLock);
  ui::Show(_imgRedDot, !mail->IsRead);
  const std::string sender = mail->SenderName.value_or(std::string());
  const std::string title = mail->Title.value_or(std::string());
  SetPlayerLabel(_txtSender, ComposeMailText(_category, eMailField::Sender, sender, false), _category);
  SetPlayerLabel(_txtMailTitle, ComposeMailText(_category, eMailField::Title, title, false), _category);
  ApplyTime(MailRemainSeconds(mail->ExpireTime));

  // The cells are hidden before the new ones are filled; otherwise a reused row with fewer
  // attachments would still show icons of the mail before it.
  for (auto& cell : _mailItemArray) ui::Show(cell, false);
  const auto& documents = mail->AttachItems.Items();
  // Stops at the shorter of the two: with five attachments and three cells, the last two are not
  // drawn on the line.
  for (size_t i = 0; i < documents.size() && i < _mailItemArray.size(); ++i) {
    const auto item = cJsonMailItemInfo::Parse(documents[i]);
    // Unlike ParseAttachments, this keeps positions: an unreadable document leaves its own cell
    // hidden and the later ones where they were.
    if (!item || !_mailItemArray[i]) continue;
    // A stack of 0, which is also what a missing member gives, is shown as one item.
    auto data = cItemData::WithRefine(item->idx, item->stack == 0 ? 1 : item->stack, item->refine);
    if (item->expiredTime > 0) data->SetPeriodTime(item->expiredTime);
    _mailItemArray[i]->Setup(engine::AnyList{engine::Any(data)});
    ui::Show(_mailItemArray[i], true);
  }
  // Decided by the raw documents, the same test the receive button's handler makes, so the label
  // and the action agree even if a document cannot be read.
  SetLabel(_txtReceive, MailText(documents.empty() ? "UI_STRING_MAIL_DELETE" : "UI_STRING_MAIL_GET"));
}

void UISlot_MailLetter::ApplyTime(int64_t spanSeconds) {
  const MailRemainLook look = RemainLookOf(spanSeconds);
  // White stays in place if the colour text cannot be parsed. Clock and label share the result.
  engine::Color colour = engine::Color::white();
  engine::ColorUtility::TryParseHtmlString(look.colour, colour);
  if (_imgClock) _imgClock->SetColor(colour);
  if (_txtMailTime) _txtMailTime->SetColor(colour);
  // Under an hour RemainLookOf gives no number, and the key is then localised without an argument.
  SetLabel(_txtMailTime, look.arg ? TableManager::GetLocalizeString(look.key, {*look.arg}) : MailText(look.key));
}

void UIEntry_ScrollLetters::DeclareFields(engine::WidgetFields<UIEntry_ScrollLetters>& f) {
  LoopListField(f, "_loopScroll", &UIEntry_ScrollLetters::_loopScroll, {"UISlot_MailLetter", {560.0f, 300.0f}});
}

void UIEntry_ScrollLetters::Setup(const engine::AnyArgs& args_) {
  std::vector<MailListPtr> mails;
  eNetMailCategory category = eNetMailCategory::NONE;
  if (!args_ || args_->size() < 2 || !(*args_)[0].TryGet(mails) || !(*args_)[1].TryGet(category)) return;
  Setup(mails, category);
}

void UIEntry_ScrollLetters::Setup(const std::vector<MailListPtr>& mails, eNetMailCategory category) {
  if (!_loopScroll) return;
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(mails.size());
  // The order of the two values is the one UISlot_MailLetter::Setup reads: the mail first, then
  // its category.
  for (const MailListPtr& m : mails) rows.push_back(UILoopScrollRect::Row{engine::Any(m), engine::Any(category)});
  _loopScroll->InitItemSetupArguments(rows);
}

// ---- Attachment strip ---------------------------------------------------------------

void UISlot_MailItem::DeclareFields(engine::WidgetFields<UISlot_MailItem>& f) {
  f.Field("_img_BackGround", &UISlot_MailItem::_img_BackGround);
  f.Field("_img_ItemIcon", &UISlot_MailItem::_img_ItemIcon);
  f.Field("_txt_countValue", &UISlot_MailItem::_txt_countValue);
  f.Field("_animBG", &UISlot_MailItem::_animBG);
}

void UISlot_MailItem::Setup(const engine::AnyArgs& args_) {
  cJsonMailItemInfo item;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(item)) return;
  LoadItemData(item.idx);
  // The count appears from 2 upward; a single item shows its icon alone.
  ui::Show(_txt_countValue, item.stack >= 2);
  if (item.stack >= 2) SetLabel(_txt_countValue, std::to_string(item.stack));
}

void UISlot_MailItem::LoadItemData(int64_t itemIndex) {
  _itemIndex = itemIndex;
  std::shared_ptr<const tbl::cItemBasicTable_Record> record = detail::Row(TableManager::itemBasicTable(), itemIndex);
  engine::Ref<UISlot_MailItem> self(this);
  // The grade animation waits for the picture's callback. The callback keeps the record alive
  // through its shared_ptr and tests the Ref, since the row may be gone by then.
  _picture.Load(record, _img_ItemIcon, _img_BackGround, [self, record, itemIndex] {
    if (self) self->PlayGradeAnimation(record, itemIndex);
  });
}

void UISlot_MailItem::PlayGradeAnimation(const std::shared_ptr<const tbl::cItemBasicTable_Record>& record, int64_t) {
  if (_animBG && record) _animBG->Play(record->GetGradeAniKey(), 0, 0.0f);
}

void UISlot_MailItem::OnDestroy() {
  // The load is stopped before the base class tears the row down.
  _picture.Stop();
  Arvelin::UISlot::OnDestroy();
}

void UIEntry_ScrollItems::DeclareFields(engine::WidgetFields<UIEntry_ScrollItems>& f) {
  LoopListField(f, "_loopScroll", &UIEntry_ScrollItems::_loopScroll, {"UISlot_MailItem", {400.0f, 60.0f}, LoopScrollRectDirection::Horizontal});
}

void UIEntry_ScrollItems::Setup(const engine::AnyArgs& args_) {
  std::vector<cJsonMailItemInfo> items;
  // A missing or mistyped argument leaves items empty, so the strip is cleared; the letter list,
  // by contrast, keeps its old rows in that case.
  if (args_ && !args_->empty()) (*args_)[0].TryGet(items);
  Setup(items);
}

void UIEntry_ScrollItems::Setup(const std::vector<cJsonMailItemInfo>& items) {
  if (_loopScroll) _loopScroll->InitItemSetupArguments(items);
}

// ---- Collected items ----------------------------------------------------------------

void UIPopup_Mail_Reward::DeclareFields(engine::WidgetFields<UIPopup_Mail_Reward>& f) {
  f.Field("_btnScreenEnter", &UIPopup_Mail_Reward::_btnScreenEnter);
  f.Field("_txtmailReward", &UIPopup_Mail_Reward::_txtmailReward);
  f.Field("_rectFxEffect", &UIPopup_Mail_Reward::_rectFxEffect);
  f.Field("_anim", &UIPopup_Mail_Reward::_anim);
  LoopListField(f, "_scrollRect", &UIPopup_Mail_Reward::_scrollRect, {"UISlot_ItemIcon"});
}

void UIPopup_Mail_Reward::Awake() {
  Arvelin::UIPopup::Awake();
  OnClick<UIPopup_Mail_Reward>(_btnScreenEnter, engine::Ref<UIPopup_Mail_Reward>(this),
                               [](UIPopup_Mail_Reward& s) { s.Back(std::nullopt); });
}

VORN_OPEN_SHAPE(UIPopup_Mail_Reward, Opt<std::vector<std::pair<int64_t, int64_t>>>)
void UIPopup_Mail_Reward::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  ui::Show(_rectFxEffect, true);
  if (engine::Animation* anim = _anim.Get()) {
    // Rewound before it plays, so a popup opened again starts its clip from the beginning.
    anim->Rewind();
    anim->Play();
  }
  SetLabel(_txtmailReward, MailText("UI_STRING_MAIL_REWARD_TEXT"));
  std::vector<std::pair<int64_t, int64_t>> rewards;
  // Without an argument the list stays empty and the popup opens with no items.
  if (args_ && !args_->empty()) (*args_)[0].TryGet(rewards);
  std::vector<std::shared_ptr<cItemData>> items;
  for (const auto& [index, count] : rewards)
    items.push_back(std::make_shared<cItemData>(index, static_cast<int64_t>(static_cast<int32_t>(count))));
  InitScrollData(items);
}

void UIPopup_Mail_Reward::Close(engine::AnyArgs args_) {
  StopEffect();
  Arvelin::UIPopup::Close(args_);
}

void UIPopup_Mail_Reward::Hide() {
  StopEffect();
  Arvelin::UIPopup::Hide();
}

void UIPopup_Mail_Reward::OnDisable() {
  StopEffect();
  Arvelin::UIPopup::OnDisable();
}

// Called from Close, Hide and OnDisable, so it can run more than once for one closing and must
// stay harmless when repeated.
void UIPopup_Mail_Reward::StopEffect() {
  ui::Show(_rectFxEffect, false);
  // Stopping also sets the clip back to its start.
  if (_anim) _anim->Stop();
}

void UIPopup_Mail_Reward::InitScrollData(const std::vector<std::shared_ptr<cItemData>>& items) {
  if (_scrollRect) _scrollRect->InitItemSetupArguments(items);
}

// ---- Mailbox ------------------------------------------------------------------------

void UIPanel_MailMain::DeclareFields(engine::WidgetFields<UIPanel_MailMain>& f) {
  f.Field("_tglNormalMail", &UIPanel_MailMain::_tglNormalMail);
  f.Field("_tglAccountMail", &UIPanel_MailMain::_tglAccountMail);
  f.Field("_tglLetterMail", &UIPanel_MailMain::_tglLetterMail);
  f.Field("_tglNormalMail/_imgNormalDot", &UIPanel_MailMain::_imgNormalDot);
  f.Field("_tglAccountMail/_imgAccountDot", &UIPanel_MailMain::_imgAccountDot);
  f.Field("_tglLetterMail/_imgLetterDot", &UIPanel_MailMain::_imgLetterDot);
  f.Field("_btnClose", &UIPanel_MailMain::_btnClose);
  f.Field("_btnHome", &UIPanel_MailMain::_btnHome);
  f.Field("_btnAllDelete", &UIPanel_MailMain::_btnAllDelete);
  f.Field("_btnWriteLetter", &UIPanel_MailMain::_btnWriteLetter);
  f.Field("_btnWriteLetter/_txtWriteLetter", &UIPanel_MailMain::_txtWriteLetter);
  f.Field("_txtTotalLetterCount", &UIPanel_MailMain::_txtTotalLetterCount);
  f.Field("_entry_ScrollLetters", &UIPanel_MailMain::_entry_ScrollLetters);
}

void UIPanel_MailMain::Awake() {
  Arvelin::UIPanel::Awake();
  engine::Ref<UIPanel_MailMain> self(this);
  const auto tab = [&self](const engine::Ref<Arvelin::UIToggle>& toggle, eNetMailCategory category) {
    if (!toggle) return;
    toggle->onValueChanged().AddListener([self, category](bool on) {
      // A tab change raises one event for the toggle going off and one for the toggle going on;
      // only the latter switches the list. Before the first Open has finished, _isToggleReady
      // holds the handler back.
      if (!self || !on || !self->_isToggleReady) return;
      self->_curMailType = category;
      self->UpdateMailData();
    });
  };
  tab(_tglNormalMail, eNetMailCategory::NORMAL);
  tab(_tglAccountMail, eNetMailCategory::ACCOUNT);
  tab(_tglLetterMail, eNetMailCategory::LETTER);
  OnClick<UIPanel_MailMain>(_btnClose, self, [](UIPanel_MailMain& s) { s.Back(std::nullopt); });
  OnClick<UIPanel_MailMain>(_btnHome, self, [](UIPanel_MailMain& s) { s.Back(std::nullopt); });
  OnClick<UIPanel_MailMain>(_btnWriteLetter, self, [](UIPanel_MailMain& s) {
    // The button's meaning is whatever UpdateMailData stored last: write a letter on the letter
    // tab, collect everything on the others.
    if (s._typeAction) s._typeAction();
  });
  OnClick<UIPanel_MailMain>(_btnAllDelete, self, [](UIPanel_MailMain& s) {
    // The category is fixed at the tap, so the confirmation deletes from the tab it was asked
    // about even if another one is selected when the answer comes.
    const eNetMailCategory category = s._curMailType;
    OpenConfirm("UI_OPTION_NOTIFICATION_TITLE", "UI_MSG_MAIL_ALL_DELETE_CHECK", [category] {
      if (cMailData* model = Model()) model->SendPkt_MailDeleteAll(category);
    });
  });

  // Ties each subscription to this panel, so it is disposed along with the panel and need not be
  // removed by hand.
  const auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), this); };
  add(EventManager::OnEventAsObservable<cEventBase>(eEventType::MAIL_UI_UPDATE)
          .Subscribe([self](const std::shared_ptr<cEventBase>&) {
            if (self) self->OnMailUiUpdate();
          }));
  add(EventManager::OnEventAsObservable<cMailMessageOpenEvent>(eEventType::MAIL_OPEN_MESSAGE)
          .Subscribe([self](const std::shared_ptr<cMailMessageOpenEvent>& e) {
            if (self && e) self->GetMailViewInfo(e->_mailUid);
          }));
  add(EventManager::OnEventAsObservable<cMailAttachEvent>(eEventType::MAIL_ATTACH)
          .Subscribe([self](const std::shared_ptr<cMailAttachEvent>& e) {
            if (self && e) self->OnAttach(e->_mailUid, e->_overLimit);
          }));
  add(EventManager::OnEventAsObservable<cMailDeleteEvent>(eEventType::MAIL_DELETE)
          .Subscribe([self](const std::shared_ptr<cMailDeleteEvent>& e) {
            if (self && e) self->OnDelete(e->_mailUid);
          }));
  add(EventManager::OnEventAsObservable<cMailLockEvent>(eEventType::MAIL_LOCK)
          .Subscribe([self](const std::shared_ptr<cMailLockEvent>& e) {
            if (self && e) self->OnLock(e->_mailUid, e->_isLock, e->_imgLock.Get());
          }));
}

void UIPanel_MailMain::OnDestroy() {
  // Both are callbacks: _typeAction captures this, and the red-dot one comes from whoever opened
  // the panel. Neither should be kept past this point.
  _runmainRedDotControl = nullptr;
  _typeAction = nullptr;
  Arvelin::UIPanel::OnDestroy();
}

VORN_OPEN_SHAPE(UIPanel_MailMain, Opt<std::function<void()>>)
void UIPanel_MailMain::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(args_);
  // Marks view requests from an earlier opening as stale; GetMailViewInfo compares the number when
  // its reply arrives.
  ++_viewSerial;
  // Cleared first, so that an opening without an argument does not run the callback of the
  // previous one.
  _runmainRedDotControl = nullptr;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_runmainRedDotControl);
  _curMailType = eNetMailCategory::NORMAL;
  // The toggles are set without notice, so the tab handlers stay quiet and the one call to
  // UpdateMailData below sets up the tab.
  if (_tglNormalMail) _tglNormalMail->SetIsOnWithoutNotify(true);
  if (_tglAccountMail) _tglAccountMail->SetIsOnWithoutNotify(false);
  if (_tglLetterMail) _tglLetterMail->SetIsOnWithoutNotify(false);
  UpdateMailData();
  for (eNetMailCategory c : {eNetMailCategory::NORMAL, eNetMailCategory::ACCOUNT, eNetMailCategory::LETTER})
    CheckNewMail(c);
  // Drawn a second time because CheckNewMail has run SetupMailDictionary for the three categories
  // since UpdateMailData drew the list.
  ShowCategory(_curMailType);
  _isToggleReady = true;
}

void UIPanel_MailMain::ShowCategory(eNetMailCategory category) {
  const cMailData::cMailListInfo* info = ListOf(category);
  // A lasting empty list for a category without an entry. It lets the reference below bind without
  // a copy of the mails, and the count then reads 0.
  static const std::vector<MailListPtr> kNone;
  const auto& mails = info ? info->_mailList : kNone;
  SetLabel(_txtTotalLetterCount, std::to_string(mails.size()));
  if (_entry_ScrollLetters) _entry_ScrollLetters->Setup(mails, category);
}

void UIPanel_MailMain::UpdateMailData() {
  if (_curMailType == eNetMailCategory::LETTER) {
    SetLabel(_txtWriteLetter, MailText("UI_STRING_MAIL_WRITE_POPUP_TITLE"));
    // Label and action are changed together, so the button does what it says. Capturing this is
    // fine as long as OnDestroy drops the action.
    _typeAction = [this] { WriteLetter(); };
  } else {
    SetLabel(_txtWriteLetter, MailText("UI_STRING_MAIL_ALL_GET"));
    _typeAction = [this] {
      // Read at the tap, then copied into the confirmation, so a later tab change does not alter
      // what is collected.
      const eNetMailCategory category = _curMailType;
      OpenConfirm("UI_OPTION_NOTIFICATION_TITLE", "UI_MSG_MAIL_ALLATTACH", [category] {
        if (cMailData* model = Model()) model->SendPkt_MailAttachAll(category);
      });
    };
  }
  ShowCategory(_curMailType);
}

engine::Image* UIPanel_MailMain::DotOf(eNetMailCategory category) const {
  switch (category) {
    case eNetMailCategory::NORMAL: return _imgNormalDot.Get();
    case eNetMailCategory::ACCOUNT: return _imgAccountDot.Get();
    case eNetMailCategory::LETTER: return _imgLetterDot.Get();
    default: return nullptr;
  }
}

void UIPanel_MailMain::CheckNewMail(eNetMailCategory category) {
  cMailData* model = Model();
  if (!model) return;
  // The dictionary is set up before ListOf reads it, since the dot depends on the _newMailUpdate
  // flag found there.
  model->SetupMailDictionary(category);
  const cMailData::cMailListInfo* info = ListOf(category);
  if (engine::Image* dot = DotOf(category)) dot->gameObject()->SetActive(info && info->_newMailUpdate);
}

void UIPanel_MailMain::RunRedDotAction() const {
  if (_runmainRedDotControl) _runmainRedDotControl();
}

void UIPanel_MailMain::CheckRedDotByMessageOpen(eNetMailCategory category) {
  cMailData::cMailListInfo* info = ListOf(category);
  const bool unread =
      info && std::any_of(info->_mailList.begin(), info->_mailList.end(), [](const MailListPtr& m) { return m && !m->IsRead; });
  // This only ever puts a dot out; lighting one is left to CheckNewMail. A missing list counts as
  // having nothing unread, and null entries are ignored.
  if (!unread) {
    if (engine::Image* dot = DotOf(category)) dot->gameObject()->SetActive(false);
    if (info) info->_newMailUpdate = false;
  }
  RunRedDotAction();
}

void UIPanel_MailMain::GetMailViewInfo(uint64_t mailUid) {
  DataManager* dm = DataManager::inst();
  // The category and the serial are copied now because the reply comes later, when the player may
  // be on another tab or in a new opening of the panel.
  const eNetMailCategory category = _curMailType;
  const uint32_t serial = _viewSerial;
  engine::Ref<UIPanel_MailMain> self(this);
  NetworkManager::inst().Http().SendMailView(
      dm ? dm->WorldId() : 0, static_cast<int8_t>(category), mailUid,
      [self, category, mailUid, serial](const NetPacket::BaseHttpClient::PPResult& result) {
        if (NetworkManager::IsHttpErrorCode("SendMailView", result)) return;
        auto reply = result.Get<NetPacket::C2WB::sNetRecv_MailViewT>();
        if (!reply) return;
        // A refused view holds no mail: nothing opens and nothing reads as read.
        if (reply->ResultType != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(reply->ResultType);
          return;
        }
        // A late reply is dropped if the panel is gone, hidden or opened again. A request sent at
        // serial 4 finds 5 after a reopening and shows nothing. Server errors, handled above, are
        // still reported.
        if (!self || serial != self->_viewSerial || !self->IsShow()) return;
        UIManager::OpenWindow<UIPopup_Mail_Message>(engine::AnyList{engine::Any(reply), engine::Any(category)});
        // The list is looked up again here instead of being captured, since it may have changed
        // during the wait. A mail that is no longer in it still opens but has nothing to mark.
        if (cMailData::cMailListInfo* info = ListOf(category)) {
          for (const MailListPtr& m : info->_mailList)
            if (m && m->Uid == mailUid) {
              // Marked before the check below, which would otherwise still count this mail as
              // unread and leave the dot on.
              m->IsRead = true;
              self->CheckRedDotByMessageOpen(category);
              break;
            }
        }
      },
      [](const NetPacket::BaseHttpClient::PPResult& result) { NetworkManager::IsHttpErrorCode("SendMailView", result); });
}

void UIPanel_MailMain::OnMailUiUpdate() {
  // An emptied list cannot hold new mail, so its flag goes down before the dot is checked.
  if (cMailData::cMailListInfo* info = ListOf(_curMailType); info && info->_mailList.empty()) info->_newMailUpdate = false;
  ShowCategory(_curMailType);
  CheckRedDotByMessageOpen(_curMailType);
  RunRedDotAction();
}

void UIPanel_MailMain::OnAttach(uint64_t mailUid, bool overLimit) {
  if (cMailData* model = Model()) model->SendPkt_MailAttach(mailUid, _curMailType, overLimit);
}

void UIPanel_MailMain::OnDelete(uint64_t mailUid) {
  cMailData* model = Model();
  if (!model) return;
  const auto& locked = model->LockMailList();
  // Two sources are asked: the model's list of locked uids, which OnLock edits at once, and then
  // the IsLock flag on the mail itself. Either one refuses the deletion.
  if (std::find(locked.begin(), locked.end(), mailUid) != locked.end()) {
    Utils::OpenMsg("ERRMSG_LOCK_MAIL_NOT_DELETE");
    return;
  }
  // A letter locked before this login is refused too: the server keeps it.
  if (const cMailData::cMailListInfo* info = ListOf(_curMailType))
    for (const MailListPtr& m : info->_mailList)
      if (m && m->Uid == mailUid && m->IsLock) {
        Utils::OpenMsg("ERRMSG_LOCK_MAIL_NOT_DELETE");
        return;
      }
  const eNetMailCategory category = _curMailType;
  // The uid and category are copied, and the model is fetched again when the player confirms,
  // since time passes in between.
  OpenConfirm("UI_OPTION_NOTIFICATION_TITLE", "UI_MSG_MAIL_DELETE_CHECK", [mailUid, category] {
    if (cMailData* m = Model()) m->SendPkt_MailDelete(mailUid, category);
    // The deletion may have been asked for from the reading popup, so that popup is closed too.
    UIManager::CloseWindow<UIPopup_Mail_Message>(false);
  });
}

void UIPanel_MailMain::OnLock(uint64_t mailUid, bool isLock, engine::GameObject* imgLock) {
  cMailData* model = Model();
  if (!model) return;
  auto& locked = model->LockMailList();
  if (isLock) {
    // Compared before the uid is added: with a limit of 3, a lock passes while two are held and is
    // refused at three. A missing limit counts as 0 and refuses any lock.
    if (static_cast<int64_t>(locked.size()) >= SystemValue("MAIL_LOCK_MAX_COUNT", 0)) {
      OpenMailNotice("ERRMSG_MAIL_LOCK_MAX");
      return;
    }
    // The uid list and the picture change without waiting for a reply to the packet.
    locked.push_back(mailUid);
    model->SendPkt_MailLock(mailUid, _curMailType, true);
    if (imgLock) imgLock->SetActive(true);
    return;
  }
  // Removes all copies of the uid, so one that was added twice does not stay locked.
  std::erase(locked, mailUid);
  model->SendPkt_MailLock(mailUid, _curMailType, false);
  if (imgLock) imgLock->SetActive(false);
}

void UIPanel_MailMain::WriteLetter() {
  DataManager* dm = DataManager::inst();
  const int64_t price = SystemValue("MAIL_SEND_REQUIRE_MONEY", 1000);
  // Checked before the writing popup opens, so a player who cannot pay does not type a letter in
  // vain. Having exactly the price is enough, and a missing DataManager counts as too little.
  if (!dm || dm->GetCurrencyCount(eNetCurrencyType::VIS) < price) {
    const std::string currency = MailText("ITEM_TYPE2_VIS");
    ShowMessagePanel(TableManager::GetLocalizeString("ERRMSG_MAIL_SEND_MONEY_LACK", {currency}));
    return;
  }
  UIManager::OpenWindow<UIPopup_Mail_Reply>(std::nullopt);
}

// ---- Reading popup ------------------------------------------------------------------

void UIPopup_Mail_Message::DeclareFields(engine::WidgetFields<UIPopup_Mail_Message>& f) {
  f.Field("_txt_Title", &UIPopup_Mail_Message::_txt_Title);
  f.Field("_txt_Sender", &UIPopup_Mail_Message::_txt_Sender);
  f.Field("_scrollText", &UIPopup_Mail_Message::_scrollText);
  f.Field("_scrollText/_txt_Content", &UIPopup_Mail_Message::_txt_Content);
  f.Field("_btn_Enter/_txt_Enter", &UIPopup_Mail_Message::_txt_Enter);
  f.Field("_entry_scrollItems", &UIPopup_Mail_Message::_entry_scrollItems);
  f.Field("_btn_Close", &UIPopup_Mail_Message::_btn_Close);
  f.Field("_btn_Enter", &UIPopup_Mail_Message::_btn_Enter);
  f.Field("_btn_Reply", &UIPopup_Mail_Message::_btn_Reply);
}

void UIPopup_Mail_Message::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_Mail_Message> self(this);
  OnClick<UIPopup_Mail_Message>(_btn_Enter, self, [](UIPopup_Mail_Message& s) {
    // The action is copied before it runs, so the function being executed survives even if its
    // events lead to _enterAction being replaced or cleared.
    if (auto act = s._enterAction) act();
    UIManager::CloseWindow<UIPopup_Mail_Message>(false);
  });
  OnClick<UIPopup_Mail_Message>(_btn_Close, self, [](UIPopup_Mail_Message&) { UIManager::CloseWindow<UIPopup_Mail_Message>(false); });
  OnClick<UIPopup_Mail_Message>(_btn_Reply, self, [](UIPopup_Mail_Message& s) { s.ReplyMail(); });
}

void UIPopup_Mail_Message::OnDestroy() {
  _mailInfo.reset();
  _enterAction = nullptr;
  Arvelin::UIPopup::OnDestroy();
}

VORN_OPEN_SHAPE(UIPopup_Mail_Message, OneOf<Args<>, Args<MailViewPtr, eNetMailCategory>>)
void UIPopup_Mail_Message::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  MailViewPtr mail;
  eNetMailCategory category = eNetMailCategory::NONE;
  if (args_ && args_->size() >= 2) {
    (*args_)[0].TryGet(mail);
    (*args_)[1].TryGet(category);
  }
  _mailInfo = mail;
  // An opening without a mail shows blank fields from an empty reply instead of testing for null
  // at each use. _mailInfo, stored above, stays null in that case.
  if (!mail) mail = std::make_shared<NetPacket::C2WB::sNetRecv_MailViewT>();
  SetPlayerLabel(_txt_Sender, ComposeMailText(category, eMailField::Sender, mail->SenderName.value_or(""), true), category);
  SetPlayerLabel(_txt_Title, ComposeMailText(category, eMailField::Title, mail->Title.value_or(""), true), category);
  SetPlayerLabel(_txt_Content, ComposeMailText(category, eMailField::Body, mail->Content.value_or(""), true), category);
  // The body's height follows its text at once, and the body starts at its top.
  if (engine::RectTransform* body = _txt_Content ? engine::RectOf(_txt_Content.Get()) : nullptr)
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(body);
  // 1 is the top of the scroll range. It is set after the rebuild because the position depends on
  // the body's final height.
  if (_scrollText) _scrollText->SetVerticalNormalizedPosition(1.0f);
  ui::Show(_btn_Reply, category == eNetMailCategory::LETTER);
  const std::vector<std::string> documents(mail->AttachItems.Items().begin(), mail->AttachItems.Items().end());
  // The actions below capture this number alone, so they do not depend on the reply object.
  const uint64_t uid = mail->Uid;
  // The same rule as on the list line: attachments make the button collect, none makes it delete.
  // Here too the popup only raises the event and the panel does the rest.
  if (!documents.empty()) {
    SetLabel(_txt_Enter, MailText("UI_STRING_MAIL_GET"));
    _enterAction = [uid] {
      if (auto* bus = EventManager::inst()) bus->OnMailAttach(uid, false);
    };
  } else {
    SetLabel(_txt_Enter, MailText("UI_STRING_MAIL_DELETE"));
    _enterAction = [uid] {
      if (auto* bus = EventManager::inst()) bus->OnMailDelete(uid);
    };
  }
  if (_entry_scrollItems) _entry_scrollItems->Setup(ParseAttachments(documents));
}

void UIPopup_Mail_Message::ReplyMail() {
  // Copied out of the label before the popup closes. The reply button is shown for letters only,
  // whose sender is the raw name, so the text can serve as the receiver.
  const std::string sender = _txt_Sender ? _txt_Sender->text() : std::string();
  UIManager::CloseWindow<UIPopup_Mail_Message>(false);
  UIManager::OpenWindow<UIPopup_Mail_Reply>(engine::AnyList{engine::Any(sender)});
}

// ---- Writing popup ------------------------------------------------------------------

void UISlot_Mail_ReplyTarget::DeclareFields(engine::WidgetFields<UISlot_Mail_ReplyTarget>& f) {
  f.Field("_txtTargetLevelName", &UISlot_Mail_ReplyTarget::_txtTargetLevelName);
  f.Field("_selectBtn", &UISlot_Mail_ReplyTarget::_selectBtn);
}

void UISlot_Mail_ReplyTarget::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(_targetData)) return;
  if (_txtTargetLevelName) {
    // The name was typed by a player and is shown literally, without markup.
    _txtTargetLevelName->SetSupportRichText(false);
    _txtTargetLevelName->SetText(runtime::Format("Lv.{0} {1}", {_targetData._userLv, _targetData._userName}));
  }
  if (!_selectBtn) return;
  // Setup runs again when the row is reused. Without this, one tap would run the listeners of the
  // earlier targets as well.
  _selectBtn->onClick().RemoveAllListeners();
  const sMailReplyList target = _targetData;
  _selectBtn->onClick().AddListener([target] {
    // An entry without a uid or a name cannot be written to, so its tap is ignored. FillGuild can
    // produce one when a member has no family name.
    if (target._userUid == 0 || target._userName.empty()) return;
    if (auto* popup = UIManager::GetWindow<UIPopup_Mail_Reply>(); popup && popup->IsShow()) popup->SetMailInfo(target._userName);
  });
}

void UIPopup_Mail_Reply::DeclareFields(engine::WidgetFields<UIPopup_Mail_Reply>& f) {
  f.Field("_btnClose", &UIPopup_Mail_Reply::_btnClose);
  f.Field("_btnSend", &UIPopup_Mail_Reply::_btnSend);
  f.Field("_btnSend/_txtSendMail", &UIPopup_Mail_Reply::_txtSendMail);
  f.Field("_tglFriend", &UIPopup_Mail_Reply::_tglFriend);
  f.Field("_tglGuild", &UIPopup_Mail_Reply::_tglGuild);
  f.Field("_inputField_Receiver", &UIPopup_Mail_Reply::_inputField_Receiver);
  f.Field("_inputField_Title", &UIPopup_Mail_Reply::_inputField_Title);
  f.Field("_inputField_Content", &UIPopup_Mail_Reply::_inputField_Content);
  f.Field("_txtSendMailCount", &UIPopup_Mail_Reply::_txtSendMailCount);
  LoopListField(f, "_loopScroll", &UIPopup_Mail_Reply::_loopScroll, {"UISlot_Mail_ReplyTarget", {400.0f, 200.0f}});
}

void UIPopup_Mail_Reply::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_Mail_Reply> self(this);
  OnClick<UIPopup_Mail_Reply>(_btnClose, self, [](UIPopup_Mail_Reply& s) { s.Back(std::nullopt); });
  OnClick<UIPopup_Mail_Reply>(_btnSend, self, [](UIPopup_Mail_Reply& s) { s.OnSend(); });
  SetLabel(_txtSendMail, MailText("UI_STRING_MAIL_SEND_BUTTON"));
  const int32_t titleLimit = SystemValue("MAIL_SEND_TITLE_LIMIT_COUNT", 0);
  const int32_t textLimit = SystemValue("MAIL_SEND_TEXT_LIMIT_COUNT", 0);
  if (_inputField_Title) _inputField_Title->SetCharacterLimit(titleLimit);
  if (_inputField_Content) {
    // A letter's body takes line breaks; its end of editing keeps the allowed lines.
    _inputField_Content->SetLineType(engine::InputField::LineType::MultiLineNewline);
    _inputField_Content->SetCharacterLimit(textLimit);
  }
  if (_inputField_Receiver)
    _inputField_Receiver->onValueChanged().AddListener([self](const std::string& text) {
      // The field is passed along with the text, so the helper can write the trimmed name back
      // into it.
      if (self && self->_inputField_Receiver) Utils::TrimNameInputFieldString(text, *self->_inputField_Receiver);
    });
  // A missing limit leaves the field uncut (a cut to nothing would lose the text).
  if (_inputField_Title)
    _inputField_Title->onEndEdit().AddListener([self](const std::string& text) {
      if (!self || !self->_inputField_Title) return;
      // Here -1 stands for a missing key, so it can be told apart from a limit of 0 set in the
      // table.
      const int32_t limit = SystemValue("MAIL_SEND_TITLE_LIMIT_COUNT", -1);
      self->_inputField_Title->SetTextWithoutNotify(limit < 0 ? text : Utils::CheckLimitStringAndEmoji(limit, text, false));
      self->_inputField_Title->ActivateInputField();
    });
  if (_inputField_Content)
    _inputField_Content->onEndEdit().AddListener([self](const std::string& text) {
      if (!self || !self->_inputField_Content) return;
      const int32_t limit = SystemValue("MAIL_SEND_TEXT_LIMIT_COUNT", -1);
      // Lines are trimmed first and the length is cut afterwards, so the character limit applies
      // to the text that is really kept.
      const std::string lines =
          Utils::TrimStringUntilExceedingCount(text, u'\n', SystemValue("MAIL_INPUT_LINE_LIMIT_COUNT", 0));
      // Written back without notice, so the correction does not raise a change event of its own.
      self->_inputField_Content->SetTextWithoutNotify(limit < 0 ? lines : Utils::CheckLimitStringAndEmoji(limit, lines, false));
      self->_inputField_Content->ActivateInputField();
    });
  if (_tglFriend)
    _tglFriend->onValueChanged().AddListener([self](bool on) {
      if (!self || !on) return;
      self->_replyList.clear();
      self->ShowList();
    });
  if (_tglGuild)
    _tglGuild->onValueChanged().AddListener([self](bool on) {
      if (self && on) self->FillGuild();
    });
}

VORN_OPEN_SHAPE(UIPopup_Mail_Reply, Opt<std::string>)
void UIPopup_Mail_Reply::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  std::string receiver;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(receiver);
  // SetText, unlike the two calls below, lets the change handler run, so a name handed in by a
  // reply is trimmed like a typed one.
  if (_inputField_Receiver) _inputField_Receiver->SetText(receiver);
  if (_inputField_Title) _inputField_Title->SetTextWithoutNotify("");
  if (_inputField_Content) _inputField_Content->SetTextWithoutNotify("");
  SetLabel(_txtSendMailCount, MailSendCountText());
  // When this switches the tab on, the toggle's handler calls FillGuild, which loads the list.
  if (_tglGuild) _tglGuild->SetIsOn(true);
}

void UIPopup_Mail_Reply::FillGuild() {
  _replyList.clear();
  if (DataManager* dm = DataManager::inst())
    for (const auto& member : dm->GuildData().MemberDatas()) {
      // The player's own entry is left out, as nobody picks themselves as receiver here.
      if (!member || member->UserUid == dm->FamilyUid()) continue;
      _replyList.push_back({member->FamilyName.value_or(std::string()), member->UserUid, static_cast<int32_t>(member->FamilyLevel)});
    }
  ShowList();
}

void UIPopup_Mail_Reply::ShowList() {
  if (_loopScroll) _loopScroll->InitItemSetupArguments(_replyList);
}

void UIPopup_Mail_Reply::SetMailInfo(const std::string& receiverName) {
  if (_inputField_Receiver) _inputField_Receiver->SetText(receiverName);
}

void UIPopup_Mail_Reply::OnSend() {
  const std::string receiver = _inputField_Receiver ? _inputField_Receiver->text() : std::string();
  const std::string title = _inputField_Title ? _inputField_Title->text() : std::string();
  const std::string body = _inputField_Content ? _inputField_Content->text() : std::string();
  DataManager* dm = DataManager::inst();
  // Without a DataManager the remaining count is 0, and the check ends at the daily limit unless
  // the receiver was refused first.
  const MailSendVerdict verdict = CheckMailSend(receiver, title, body, dm ? dm->PossibleMailSendCount : 0);
  switch (verdict.check) {
    case eMailSendCheck::SpecialCharacter: Utils::OpenMsg("ERRMSG_NOT_USE_TEXT"); return;
    case eMailSendCheck::BadReceiver: Utils::OpenMsg("ERRMSG_MAIL_TITLE_WORD_UNABLE"); return;
    case eMailSendCheck::DailyLimit: OpenMailNotice("ERRMSG_MAIL_DAY_SEND_MAX"); return;
    case eMailSendCheck::CensoredAway: Utils::OpenMsg("ERRMSG_MAIL_CONTENTS_WORD_UNABLE"); return;
    case eMailSendCheck::Send: break;
  }
  // Title and body go out in their censored form from the verdict, not as typed; the receiver is
  // sent unchanged.
  SendPkt_MailSend(receiver, verdict.title, verdict.body);
}

void UIPopup_Mail_Reply::SendPkt_MailSend(const std::string& target, const std::string& title, const std::string& contents) {
  MyDebug::LogNet("SendPkt_MailSend");
  engine::Ref<UIPopup_Mail_Reply> self(this);
  // The success message and the close wait for the server's yes: a refused
  // letter keeps its popup and its text.
  NetworkManager::inst().SendMailSend(target, title, contents, [self](std::shared_ptr<NetPacket::C2S::sNetRecv_MailSendT> reply) {
    // Without a reply nothing is shown or changed, and the popup stays open with its text.
    if (!reply) return;
    switch (reply->Result) {
      case eNetResultType::SUCCESS: {
        MyDebug::LogNet(runtime::Format("RecvPkt_MailSend ({0})", {EnumText(reply->Result)}));
        // The count is lowered here and must go down before the label is rebuilt: "5 / 20" becomes
        // "4 / 20". The test keeps it from falling below zero.
        if (DataManager* dm = DataManager::inst(); dm && dm->PossibleMailSendCount > 0) --dm->PossibleMailSendCount;
        ShowMessagePanel(MailText("MSG_MAIL_SEND_SUCCESS"));
        // The popup may be gone by now. The count and the success message above do not depend on
        // it; only the label and the close do.
        if (self) {
          SetLabel(self->_txtSendMailCount, MailSendCountText());
          UIManager::CloseWindow<UIPopup_Mail_Reply>(false);
        }
        return;
      }
      case eNetResultType::NOT_FOUND_USER_UID: Utils::OpenMsg("ERRMSG_MAIL_USER_NOT_FIND"); return;
      case eNetResultType::INVALID_STRING_LENGTH:
        MyDebug::LogNet("SendPkt_MailSend (INVALID_STRING_LENGTH)");
        Utils::OpenMsg("ERRMSG_MAIL_INPUT_MAX");
        return;
      default:
        // Results without a message of their own are logged by name and then shown through the
        // common error text.
        MyDebug::LogError(runtime::Format("RecvPkt_MailSend ({0})", {EnumText(reply->Result)}));
        Utils::OpenErrorMsg(reply->Result);
    }
  });
}

void RegisterMailTemplates() {
  // The width equals the 560 given to the list in UIEntry_ScrollLetters::DeclareFields, just as
  // the reply rows below match their list's 400. Change them together.
  RegisterMailRow<UISlot_MailLetter>(560.0f, 40.0f);
  RegisterMailRow<UISlot_MailItem>(60.0f, 60.0f);
  RegisterMailRow<UISlot_Mail_ReplyTarget>(400.0f, 40.0f);
  // The three tabs are one choice.
  RegisterMailWindow<UIPanel_MailMain>([](UIPanel_MailMain& w) {
    BuildTabSet(*w.gameObject(), {w._tglNormalMail.Get(), w._tglAccountMail.Get(), w._tglLetterMail.Get()}, std::nullopt);
  });
  RegisterMailWindow<UIPopup_Mail_Message>([](UIPopup_Mail_Message& w) {
    // The body scrolls up and down in its view, its label as tall as its text.
    engine::ScrollRect* view = w._scrollText.Get();
    engine::RectTransform* body = w._txt_Content ? engine::RectOf(w._txt_Content.Get()) : nullptr;
    // The body needs both parts; if either is unbound, the popup keeps its plain grid layout.
    if (!view || !body) return;
    // What lies below the view is cut off, for the eye and for taps.
    view->gameObject()->AddComponent<engine::Mask>();
    // Stretched across the view's width and pinned to its top edge, so the body grows downward as
    // its text gets longer.
    body->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    body->SetPivot({0.5f, 1.0f});
    body->SetSizeDelta({0.0f, 0.0f});
    body->SetAnchoredPosition({0.0f, 0.0f});
    // Makes the label as tall as its preferred height. Open forces this layout at once, before it
    // sets the scroll position.
    body->gameObject()->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    view->SetContent(body);
    view->SetHorizontal(false);
  });
  RegisterMailWindow<UIPopup_Mail_Reply>([](UIPopup_Mail_Reply& w) {
    BuildTabSet(*w.gameObject(), {w._tglFriend.Get(), w._tglGuild.Get()}, std::nullopt);
  });
  RegisterMailWindow<UIPopup_Mail_Reward>([](UIPopup_Mail_Reward& w) {
    // Gives the popup the clip that Open rewinds and plays; with no animation bound, both steps
    // are skipped.
    if (w._anim) w._anim->AddClip({"Mail_Reward", kRewardClipSeconds, {}});
  });
}

}  // namespace VORN
