/*
 * Asks the player for a new guild or family name and hands it to the caller's callback once it has
 * passed an availability check. Open sets the texts, buttons and cost for the mode.
 * OnClick_Overlap validates the typed name locally, then asks for the availability check, whose
 * answer arrives later in OnChecked. OnClick_Ok accepts the name if _isOverlap is set and the text
 * still equals _prevName. Despite its name, _isOverlap is true when the name was found available,
 * and any edit clears it.
 */
#include "ui/screens/character/family/UIPopup_ChangeGroupName.h"

#include <algorithm>
#include <cctype>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "runtime/Text.h"
#include "shell/Consts.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/GuildConstants.h"
#include "state/models/cGuildData.h"
#include "messages/common/GuildRecords_records.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cBadWordNameTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIShow.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/team/UIPopup_NameSetting.h"
#include "ui/screens/guild/GuildRename.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"

namespace VORN {

namespace change_group_name_types {
VORN_REGISTER_TYPE(UIPopup_ChangeGroupName)

int32_t NameLengthValue(std::string_view key) {
  // A missing table or key gives 0, which as a minimum length refuses nothing.
  const cSystemValueTable* t = TableManager::systemValueTable();
  return t ? t->TryGetInt32(key, 0) : 0;
}
void SetKey(Arvelin::UITextTMP* label, const char* key) {
  if (label) label->SetText(TableManager::GetLocalizeString(key));
}
}  // namespace change_group_name_types

using change_group_name_types::SetKey;

// Returns the first reason to refuse the name, or nullopt if it may go on to the availability
// check. The order decides which message the player sees: unusable text comes first, then the
// unchanged name, then the length.
std::optional<UIPopup_ChangeGroupName::Refusal> UIPopup_ChangeGroupName::ValidateName(eChangeGroupNameType type,
                                                                                      std::string_view text,
                                                                                      std::string_view current) {
  const bool guild = type == eChangeGroupNameType::GUILD;
  // Without the bad word table that one test is skipped and the others still apply.
  auto* badWords = TableManager::badWordNameTable();
  if (text.empty() || Utils::IsIncludeSpecialCharacter(text) || text.find(' ') != std::string_view::npos ||
      (badWords && badWords->DetectBadWordFromName(std::string(text))))
    return Refusal{"ERRMSG_NOT_USE_TEXT"};
  if (text == current) return Refusal{guild ? "ERRMSG_GUILD_NAME_ALREADY_USE" : "ERRMSG_FAMILY_NICKNAME_OVERLAP"};
  // Length is counted in UTF-16 units, not bytes, to match the limit used in OnTextChanged. The
  // maximum depends on the text itself. With limits of 2 and 8, a one-letter name is refused with
  // lengthFault set, and both numbers go along to fill the message.
  const auto length = static_cast<int64_t>(runtime::Utf16Length(text));
  const int32_t minimum = change_group_name_types::NameLengthValue("NICKNAME_MIN_LENGTH");
  const int32_t maximum = Utils::GetMaxNameLength(text);
  if (length < minimum || length > maximum)
    return Refusal{guild ? "ERRMSG_TEXT_LENGTH_FAIL_CONDITION_GUILD" : "ERRMSG_TEXT_LENGTH_FAIL_CONDITION", true, minimum,
                   maximum};
  return std::nullopt;
}

void UIPopup_ChangeGroupName::DeclareFields(engine::WidgetFields<UIPopup_ChangeGroupName>& f) {
  using P = UIPopup_ChangeGroupName;
  f.Field("_txtTitle", &P::_txtTitle);
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_inputName", &P::_inputName);
  f.Field("_txtPlaceholder", &P::_txtPlaceholder);
  f.Field("_btnOverlap", &P::_btnOverlap);
  f.Field("_imgCurrencyIcon", &P::_imgCurrencyIcon);
  f.Field("_txtNotice", &P::_txtNotice);
  f.Field("_txtCost", &P::_txtCost);
  f.Field("_btnOk", &P::_btnOk);
  f.Field("_txtOk", &P::_txtOk);
  f.Field("_btnCancel", &P::_btnCancel);
}

void UIPopup_ChangeGroupName::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_ChangeGroupName> self(this);
  if (_btnOk) {
    _rfBtnOk = engine::EnsureRectTransform(_btnOk->gameObject());
    // The button's laid-out x is remembered once, because FAMILY_BARRACK mode moves the button to
    // the centre and Open needs the original to put it back.
    _orgOkBtnPos_X = _rfBtnOk->anchoredPosition().x;
    _btnOk->onClick().AddListener([self] {
      if (self) self->OnClick_Ok();
    });
  }
  for (Arvelin::UIButton* b : {_btnClose.Get(), _btnCancel.Get()})
    if (b) b->onClick().AddListener([] { Arvelin::BaseUIManager::CloseWindow<UIPopup_ChangeGroupName>(false); });
  if (_btnOverlap)
    _btnOverlap->onClick().AddListener([self] {
      if (self) self->OnClick_Overlap();
    });
  if (_inputName)
    _inputName->onValueChanged().AddListener([self](const std::string& text) {
      if (self) self->OnTextChanged(text);
    });
}

VORN_OPEN_SHAPE(UIPopup_ChangeGroupName,
                Opt<Either<eChangeGroupNameType, int32_t>>, Opt<std::string>, Opt<std::function<void(std::string)>>)
void UIPopup_ChangeGroupName::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  SetIsValidBackWindow(true);
  // The item tooltip passes the mode as its number.
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(_changeType))
    _changeType = static_cast<eChangeGroupNameType>(Extensions::ParameterAt<int32_t>(args_, 0));
  _currentName = Extensions::ParameterAt<std::string>(args_, 1);
  _prevName = _currentName;
  _onChangeNameFunc = Extensions::ParameterAt<std::function<void(std::string)>>(args_, 2);
  if (_inputName) _inputName->SetText("");
  // A check made in an earlier opening must not count for this one.
  _isOverlap = false;
  // The popup may last have been opened in FAMILY_BARRACK mode, which moves the OK button and
  // hides the other two, so each opening first restores the normal layout.
  if (_rfBtnOk) {
    engine::Vector2 at = _rfBtnOk->anchoredPosition();
    at.x = _orgOkBtnPos_X;
    _rfBtnOk->SetAnchoredPosition(at);
  }
  ui::Show(_btnClose.Get(), true);
  ui::Show(_btnCancel.Get(), true);
  // The cost label and the currency icon share a parent, so showing or hiding that parent switches
  // both. The template at the end sets up this grouping.
  engine::Component* costGroup = _txtCost ? static_cast<engine::Component*>(_txtCost->transform()->parent()) : nullptr;
  if (IsGuild()) {
    SetKey(_txtTitle.Get(), "UI_GUILD_NAME_CHANGE");
    SetKey(_txtPlaceholder.Get(), "ERRMSG_GUILD_NAME_EMPTY");
    SetKey(_txtOk.Get(), "UI_GUILD_NAME_CHANGE_BUTTON");
    ui::Show(_txtNotice.Get(), false);
    ui::Show(costGroup, true);
    // The cost arrives through a callback, so the popup is already open when the label and icon
    // are filled in.
    AskGuildCost();
    return;
  }
  SetKey(_txtTitle.Get(), "UI_FAMILY_NICKNAME_CHANGE_TITLE");
  SetKey(_txtPlaceholder.Get(), "ERRMSG_FAMILY_NICKNAME_EMPTY");
  SetKey(_txtOk.Get(), "UI_FAMILY_NICKNAME_CHANGE_BUTTON");
  SetKey(_txtNotice.Get(), "UI_FAMILY_NICKNAME_CAUTION_TEXT");
  ui::Show(_txtNotice.Get(), true);
  ui::Show(costGroup, false);
  if (_changeType == eChangeGroupNameType::FAMILY_BARRACK) {
    // The only way out is a successful rename.
    SetIsValidBackWindow(false);
    // With close and cancel hidden, the OK button stands alone and moves to x 0.
    if (_rfBtnOk) {
      engine::Vector2 at = _rfBtnOk->anchoredPosition();
      at.x = 0.0f;
      _rfBtnOk->SetAnchoredPosition(at);
    }
    ui::Show(_btnClose.Get(), false);
    ui::Show(_btnCancel.Get(), false);
  }
}

void UIPopup_ChangeGroupName::AskGuildCost() {
  engine::Ref<UIPopup_ChangeGroupName> self(this);
  const bool asked = guild::AskRenameCost([self](const guild::RenameCost& cost) {
    // The answer may come after the popup is gone, so the reference is tested here and again when
    // the sprite has loaded, which is a second wait.
    UIPopup_ChangeGroupName* p = self.Get();
    if (!p) return;
    // Without the guild's settings a currency cost stays hidden (and was logged).
    if (!cost.ticket && (!GuildConst::Number(eGuildConst::GUILD_CHANGE_NAME_REQUIRE_CURRENCY_VALUE) ||
                         !GuildConst::Text(eGuildConst::GUILD_CHANGE_NAME_REQUIRE_CURRENCY_TYPE))) {
      if (p->_txtCost) p->_txtCost->SetText("");
      return;
    }
    if (p->_txtCost) p->_txtCost->SetText(cost.text);
    UIManagerSprites::LoadSprite(
        cost.atlas, cost.sprite,
        [self](engine::Sprite* sprite) {
          if (self && self->_imgCurrencyIcon) self->_imgCurrencyIcon->SetSprite(sprite);
        },
        cost.spriteIsAssetKey);
  });
  if (!asked) MyDebug::LogError("UIPopup_ChangeGroupName : no guild lobby to ask for the inventory");
}

void UIPopup_ChangeGroupName::OnTextChanged(const std::string& text) {
  // Any edit voids the earlier check, so the player has to run it again before OK accepts the
  // name.
  _isOverlap = false;
  auto* field = _inputName.Get();
  if (!field) return;
  // The limit depends on the characters typed, so it is worked out again at each change. A text
  // already over the new limit is cut at once, since setting the field's limit isn't relied on to
  // shorten it.
  const int32_t limit = Utils::GetMaxNameLength(text);
  field->SetCharacterLimit(limit);
  if (static_cast<int64_t>(runtime::Utf16Length(text)) > limit) field->SetText(UIPopup_NameSetting::TrimToLimit(text, limit));
}

void UIPopup_ChangeGroupName::OnClick_Overlap() {
  const std::string text = _inputName ? _inputName->text() : std::string();
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // The name to compare with is read from the current data at each click, not taken from the
  // argument given to Open.
  const std::string current = IsGuild() ? dm->GuildData().Name() : dm->FamilyName();
  if (const auto refusal = ValidateName(_changeType, text, current)) {
    if (refusal->lengthFault)
      Utils::OpenMsg(refusal->key, {refusal->minLength, refusal->maxLength});
    else
      Utils::OpenMsg(refusal->key);
    return;
  }
  engine::Ref<UIPopup_ChangeGroupName> self(this);
  if (IsGuild()) {
    // The text is captured by value, so the answer is matched to the name that was sent, whatever
    // the field holds by then.
    const bool asked = guild::CheckRenameName(text, [self, text](bool available) {
      if (!self) return;
      self->OnChecked(text, available);
      Utils::OpenMsg(available ? "MSG_GUILD_POSSIBLE_NAME" : "ERRMSG_GUILD_NAME_ALREADY_USE");
    });
    if (!asked) MyDebug::LogError("UIPopup_ChangeGroupName : no guild lobby to check the name");
    return;
  }
  dm->SendPkt_CheckDuplicateFamilyName(text, [self, text](eNetResultType result) {
    if (!self) return;
    switch (result) {
      case eNetResultType::SUCCESS:
        self->OnChecked(text, true);
        Utils::OpenMsg("MSG_FAMILY_NICKNAME_ABLE");
        break;
      case eNetResultType::ALREADY_USED_FAMAILY_NAME:
        self->OnChecked(text, false);
        Utils::OpenMsg("ERRMSG_FAMILY_NICKNAME_OVERLAP");
        break;
      case eNetResultType::NOT_AVAILABLE_FAMAILY_NAME:
        self->OnChecked(text, false);
        Utils::OpenMsg("ERRMSG_FAMILY_NICKNAME_UNABLE");
        break;
      // Any other result, such as a failed request, also leaves the name unconfirmed and shows its
      // own error.
      default:
        self->OnChecked(text, false);
        Utils::OpenErrorMsg(result);
        break;
    }
  });
}

void UIPopup_ChangeGroupName::OnChecked(const std::string& checked, bool available) {
  // The answer counts if the field still holds the name that was asked about. If "Abc" is sent and
  // the player types "Abcd" before the reply, _isOverlap stays false even though "Abc" is free.
  // Typing back to "Abc" before the reply makes it count again.
  _prevName = checked;
  const std::string now = _inputName ? _inputName->text() : std::string();
  _isOverlap = available && now == checked;
}

void UIPopup_ChangeGroupName::OnClick_Ok() {
  const std::string text = _inputName ? _inputName->text() : std::string();
  // The name handed on is exactly the one that passed the check.
  if (!_isOverlap || text != _prevName) {
    Utils::OpenMsg(IsGuild() ? "ERRMSG_FAMILY_NICKNAME_OVERLAP_CHECK" : "UI_FAMILY_NICKNAME_OVERLAP_CHECK_TEXT");
    return;
  }
  // The callback is copied before the call, so it stays alive even if it closes or reopens this
  // popup and the member is replaced. The popup doesn't close itself here; that is left to the
  // callback. An empty callback does nothing.
  if (auto change = _onChangeNameFunc) change(text);
}

void RegisterChangeGroupNameTemplate() {
  RegisterWindowTemplate<UIPopup_ChangeGroupName>([](engine::TemplateContext& t, UIPopup_ChangeGroupName& p) {
    // The cost's label and icon stand in one group, shown in guild mode.
    engine::GameObject* cost = t.Child("_costGroup");
    engine::EnsureRectTransform(cost);
    for (engine::Component* c : std::initializer_list<engine::Component*>{p._txtCost.Get(), p._imgCurrencyIcon.Get()})
      if (c) c->transform()->SetParent(cost->transform(), false);
    // Labels and the icon are only looked at, so they are kept from catching taps meant for the
    // controls beneath them.
    for (engine::Graphic* g : std::initializer_list<engine::Graphic*>{p._txtTitle.Get(), p._txtPlaceholder.Get(),
                                                                      p._txtNotice.Get(), p._txtCost.Get(), p._txtOk.Get(),
                                                                      p._imgCurrencyIcon.Get()})
      if (g) g->SetRaycastTarget(false);
    int i = 0;
    for (engine::Component* c : std::initializer_list<engine::Component*>{p._inputName.Get(), p._btnOverlap.Get(),
                                                                          p._btnCancel.Get(), p._btnClose.Get()})
      if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
        rt->SetSizeDelta({110, 40});
        // The index grows only for widgets that exist, so a missing one leaves no gap. With all
        // four present, x runs -240, -120, 0 and 120.
        rt->SetAnchoredPosition({-240.0f + 120.0f * static_cast<float>(i++), 100});
      }
    if (auto* rt = p._btnOk ? engine::EnsureRectTransform(p._btnOk->gameObject()) : nullptr) {
      rt->SetSizeDelta({110, 40});
      rt->SetAnchoredPosition({120, -150});
    }
  });
}

}  // namespace VORN
