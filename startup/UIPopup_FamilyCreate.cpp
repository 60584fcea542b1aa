/*
 * Lets the player name a new family, sends the name to the server and asks for the barrack data
 * once the family exists. A press on create runs the local checks, then turns both buttons off and
 * starts a routine that waits for the reply. A refusal turns the buttons back on; a success keeps
 * them off and goes on to the barrack request, whose good answer sets the flag that IsDoneCreate
 * reports. Cancel and the back key share one way out, which drops the game connection and returns
 * to the title step.
 */
#include "startup/UIPopup_FamilyCreate.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Barrack_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Text.h"
#include "shell/ConfigManager.h"
#include "shell/GameMode.h"
#include "shell/StartGameMode.h"
#include "shell/Utils.h"
#include "startup/AnalyticsManager.h"
#include "startup/BarrackRoad.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cBadWordNameTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"

namespace VORN {

VORN_REGISTER_TYPE(UIPopup_FamilyCreate)

namespace familycreate {

// Gives 0 when the table is not loaded, and a minimum length of 0 rejects nothing at the lower
// end.
int32_t SystemInt(std::string_view key) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetInt32(key, 0) : 0;
}

void OpenLocalizedPanel(std::string_view key) {
  Utils::Popups().OpenKeyedMessagePanel(key, TableManager::GetLocalizeString(key), std::nullopt);
}

}  // namespace familycreate

void UIPopup_FamilyCreate::DeclareFields(engine::WidgetFields<UIPopup_FamilyCreate>& f) {
  f.Field("_inputFamilyName", &UIPopup_FamilyCreate::_inputFamilyName);
  f.Field("_inputFamilyName/_txtInputFieldPlaceHolder", &UIPopup_FamilyCreate::_txtInputFieldPlaceHolder);
  f.Field("_btnCreateFamily", &UIPopup_FamilyCreate::_btnCreateFamily);
  f.Field("_btnCancelFamily", &UIPopup_FamilyCreate::_btnCancelFamily);
}

void UIPopup_FamilyCreate::RegisterTemplate() {
  RegisterWindowTemplate<UIPopup_FamilyCreate>([](engine::TemplateContext&, UIPopup_FamilyCreate& popup) {
    // The name above, cancel and create side by side below it.
    if (popup._inputFamilyName) {
      PlaceInParent(popup._inputFamilyName->transform(), {0.0f, 40.0f}, {480.0f, 64.0f});
      if (popup._txtInputFieldPlaceHolder)
        PlaceInParent(popup._txtInputFieldPlaceHolder->transform(), {0.0f, 0.0f}, {460.0f, 56.0f});
    }
    // Positions 240 apart and widths of 200 leave a gap of 40 between the two buttons.
    if (popup._btnCancelFamily) PlaceInParent(popup._btnCancelFamily->transform(), {-120.0f, -80.0f}, {200.0f, 64.0f});
    if (popup._btnCreateFamily) PlaceInParent(popup._btnCreateFamily->transform(), {120.0f, -80.0f}, {200.0f, 64.0f});
  });
}

void UIPopup_FamilyCreate::Awake() {
  Arvelin::UIPopup::Awake();
  if (auto* input = _inputFamilyName.Get()) {
    input->onValueChanged().AddListener([this](const std::string& text) { OnValueChanged_FamilyName(text); });
  }
  if (auto* b = _btnCreateFamily.Get()) b->onClick().AddListener([this] { OnClickBtn_CreateFamily(); });
  if (auto* b = _btnCancelFamily.Get()) b->onClick().AddListener([this] { StopFamilyCreation(); });
}

VORN_OPEN_SHAPE(UIPopup_FamilyCreate, Args<>)
void UIPopup_FamilyCreate::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(std::move(args_));
  _isDoneCreate = false;
  GameMode::SetIsCompleteLoad(true);
  // A successful creation leaves this set and both buttons off, so a reopened popup has to reset
  // them or it could send nothing.
  _isCreateFamily = false;
  if (auto* t = _txtInputFieldPlaceHolder.Get()) t->SetText(TableManager::GetLocalizeString("LOBBY_FAMILYNAME_INPUTGUIDE_TEXT"));
  if (auto* input = _inputFamilyName.Get()) input->SetText("");
  SetButtons(true, true);
  BarrackRoad::SetStage(BarrackRoad::eStage::FamilyCreate);
}

void UIPopup_FamilyCreate::Hide() {
  Arvelin::UIPopup::Hide();
  // A hidden name field keeps no focus.
  engine::EventSystem::SetSelectedGameObject(nullptr);
}

void UIPopup_FamilyCreate::Back(engine::AnyArgs args_) {
  Arvelin::UIPopup::Back(std::move(args_));
  StopFamilyCreation();
}

std::string UIPopup_FamilyCreate::Name() const {
  auto* input = _inputFamilyName.Get();
  return input ? input->text() : std::string();
}

void UIPopup_FamilyCreate::SetButtons(bool create, bool cancel) {
  if (auto* b = _btnCreateFamily.Get()) b->SetInteractable(create);
  if (auto* b = _btnCancelFamily.Get()) b->SetInteractable(cancel);
}

// The limit is worked out from the text now in the field, so it has to be asked again after each
// edit.
int32_t UIPopup_FamilyCreate::MaxFamilyNameLength() const { return Utils::GetMaxNameLength(Name()); }

// Both limits are inclusive and the length is counted in UTF-16 units, not in the bytes of the
// string, so a Hangul syllable counts as one. With limits of 2 and 8, lengths 2 and 8 would pass
// while 1 and 9 fail.
bool UIPopup_FamilyCreate::IsValidFamilyName() const {
  const auto length = static_cast<int64_t>(runtime::Utf16Length(Name()));
  return familycreate::SystemInt("NICKNAME_MIN_LENGTH") <= length && length <= MaxFamilyNameLength();
}

void UIPopup_FamilyCreate::OnValueChanged_FamilyName(const std::string& text) {
  if (auto* input = _inputFamilyName.Get()) Utils::TrimNameInputFieldString(text, *input);
}

void UIPopup_FamilyCreate::OnClickBtn_CreateFamily() {
  if (_isCreateFamily) return;
  const std::string name = Name();
  // Comes before the length check so that a name such as "a b" gets the message about spaces,
  // whatever its length.
  if (name.find(' ') != std::string::npos) {
    familycreate::OpenLocalizedPanel(FAMILY_CREATE_NAME_CONTAIN_EMPTY);
    return;
  }
  if (!IsValidFamilyName()) {
    Utils::OpenMsg("ERRMSG_TEXT_LENGTH_FAIL_CONDITION",
                   {familycreate::SystemInt("NICKNAME_MIN_LENGTH"), MaxFamilyNameLength()});
    return;
  }
  if (Utils::IsIncludeSpecialCharacter(name)) {
    Utils::OpenMsg("ERRMSG_NOT_USE_TEXT");
    return;
  }
  // Without the table this check is skipped and the server's reply alone decides.
  if (auto* badWords = TableManager::badWordNameTable(); badWords && badWords->DetectBadWordFromName(name)) {
    Utils::OpenMsg("ERRMSG_FAMILY_NICKNAME_UNABLE");
    return;
  }
  SetButtons(false, false);
  _isCreateFamily = true;  // until the reply: a second press sends nothing
  StartRoutine(ProcessFamilyCreate(name));
}

// The name is taken by value because the routine outlives the click handler whose local string it
// came from.
engine::Routine UIPopup_FamilyCreate::ProcessFamilyCreate(std::string name) {
  MyDebug::LogNet("SendPkt_FamilyCreate");
  // Both boxes are shared with the callback, which can then write to them even if the routine is
  // already gone. The separate flag is needed because a null reply is an answer too and must end
  // the wait.
  auto reply = std::make_shared<std::shared_ptr<NetPacket::C2S::sNetRecv_FamilyCreateT>>();
  auto answered = std::make_shared<bool>(false);
  NetworkManager::inst().SendFamilyCreate(name, [reply, answered](std::shared_ptr<NetPacket::C2S::sNetRecv_FamilyCreateT> r) {
    *reply = std::move(r);
    *answered = true;
  });
  // However late: a success taken for a failure would leave the family made
  // and unknown here. The request's own time-out ends the wait, shown.
  const engine::WaitUntil wait{[answered] { return *answered; }};
  co_await wait;
  eNetResultType result = *reply ? (*reply)->Result : eNetResultType::FAIL;
  switch (result) {
    case eNetResultType::SUCCESS:
      MyDebug::LogNet("RecvtPkt_FamilyCreate (SUCCESS)");
      // A null reply was turned into FAIL above, so the reply can be dereferenced here.
      if (DataManager* data = DataManager::inst()) data->RecvtPkt_FamilyCreate(**reply);
      if (AnalyticsManager* analytics = AnalyticsManager::inst()) analytics->CreateFamily();
      ConfigManager::SetInt(eConfigCategoryType::PLAY, eConfigKeyType::PLAY_START_SHOW_OPENING, 1);
      break;
    case eNetResultType::INVALID_STRING_LENGTH:
      MyDebug::LogNet("RecvtPkt_FamilyCreate (INVALID_STRING_LENGTH)");
      Utils::OpenMsg("ERRMSG_NAME_UNABLE");
      break;
    case eNetResultType::ALREADY_USED_FAMAILY_NAME:
      MyDebug::LogNet("RecvtPkt_FamilyCreate (ALREADY_USED_FAMAILY_NAME)");
      familycreate::OpenLocalizedPanel(FAMILY_CREATE_ERROR_KEY);
      break;
    case eNetResultType::NOT_EMPTY_FAMILY_NAME:
      MyDebug::LogNet("RecvtPkt_FamilyCreate (NOT_EMPTY_FAMILY_NAME)");
      familycreate::OpenLocalizedPanel(FAMILY_CREATE_NAME_CONTAIN_EMPTY);
      break;
    case eNetResultType::NOT_CREATE_FAMILY_LIMIT:
      MyDebug::LogNet("RecvtPkt_FamilyCreate (NOT_CREATE_FAMILY_LIMIT)");
      Utils::OpenMsg("ERRMSG_NOT_SERVER_CREATE_FAMILY");
      break;
    default:
      MyDebug::LogErrorFormat("RecvtPkt_FamilyCreate ({0})", {EnumNameeNetResultType(result)});
      break;
  }
  const bool success = result == eNetResultType::SUCCESS;
  // On success the guard stays set, so no second family can be requested while the barrack data
  // loads; on failure it clears and both buttons come back.
  _isCreateFamily = success;
  SetButtons(!success, !_isCreateFamily);
  if (!success) co_return;

  DataManager* data = DataManager::inst();
  if (!data) co_return;
  // Emptied before the request goes out, so nothing held from before the family stays in the lists
  // when the answer comes.
  data->HaveCharacterDatas().Clear();
  data->HaveCharacterIndexs().clear();
  MyDebug::Log("FamilyCreate SendPkt_BarrackInfo");
  // The popup can be gone when the answer comes, so the callback holds a Ref and checks it instead
  // of using this.
  engine::Ref<UIPopup_FamilyCreate> self(this);
  data->SendBarrackInfo([self](eNetResultType barrack) {
    UIPopup_FamilyCreate* popup = self.Get();
    if (!popup) return;
    if (barrack == eNetResultType::SUCCESS || barrack == eNetResultType::GOTO_DRESSROOM) {
      popup->_isDoneCreate = true;
      if (DataManager* d = DataManager::inst()) d->InitTutorial();
      return;
    }
    // The family exists but the barrack did not load: say so. Both buttons
    // stay off; the back key leads to the title, where a new sign-in finds
    // the family.
    Utils::OpenErrorMsg(barrack);
  });
}

// Reached from the cancel button and from Back, which does not look at the buttons' state. The
// window closes before the title step starts.
void UIPopup_FamilyCreate::StopFamilyCreation() {
  if (auto* input = _inputFamilyName.Get()) input->SetText("");
  NetworkManager::inst().Disconnect(eNetServerType::GAME, false);
  UIManager::CloseWindow(false);
  if (StartGameMode* start = GameMode::startMode()) start->StartStepSequence(StartGameMode::eStep::Title);
}

}  // namespace VORN
