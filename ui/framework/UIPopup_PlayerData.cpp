/*
 * Shows the card of a picked player pawn and keeps it current while targets, names and party state
 * change. Open and the target event both choose the pawn, check that it is a player, and let
 * SetupData fill the labels; otherwise the card closes. Pawn facts come through the replaceable
 * world object, while party, zone and table data come from the managers. Party events keep
 * _errorMsg up to date, and the invite button reads it when pressed.
 */
#include "ui/framework/UIPopup_PlayerData.h"

#include <iterator>
#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "framework/MyDebug.h"
#include "rx/Disposable.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/RichTextEscape.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cOtherPawnData.h"
#include "state/models/cBaronData.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplates.h"
#include "ui/framework/UIPartsGrid.h"

namespace VORN {

namespace player_data_types {
VORN_REGISTER_TYPE(UIPopup_PlayerData)
}  // namespace player_data_types

namespace {

// Created on first use, so it does not depend on the order in which static objects are
// initialized. Returning a reference lets SetWorld replace the pointer in place.
std::shared_ptr<IPlayerDataWorld>& PlayerDataWorld() {
  static std::shared_ptr<IPlayerDataWorld> world;
  return world;
}

void ClosePlayerData() { Arvelin::BaseUIManager::CloseWindow<UIPopup_PlayerData>(false); }

}  // namespace

void UIPopup_PlayerData::DeclareFields(engine::WidgetFields<UIPopup_PlayerData>& f) {
  using P = UIPopup_PlayerData;
  f.Field("_txtFamilyInfo", &P::_txtFamilyInfo);
  f.Field("_txtCharacterInfo", &P::_txtCharacterInfo);
  f.Field("_btnMenu", &P::_btnMenu);
  f.Field("_btnCancel", &P::_btnCancel);
  // The path puts these four buttons under the _menu object, so switching that object off hides
  // them together.
  f.Field("_menu/_btnGuildInfo", &P::_btnGuildInfo);
  f.Field("_menu/_btnPartyInvite", &P::_btnPartyInvite);
  f.Field("_menu/_btnFriendReq", &P::_btnFriendReq);
  f.Field("_menu/_btnBaron", &P::_btnBaron);
}

void RegisterPlayerDataTemplate() {
  RegisterWindowTemplate<UIPopup_PlayerData>([](engine::TemplateContext& t, UIPopup_PlayerData& popup) {
    // _menu is no declared field, so the template fetches the child itself.
    popup._menu = t.Child("_menu");
    // The card's lines over its two buttons, the menu's row under them: no
    // button lies over another, so each takes a finger's tap.
    const auto place = [](engine::Component* c, engine::Vector2 at, engine::Vector2 size) {
      if (c) PlaceInParent(c->transform(), at, size);
    };
    place(popup._txtFamilyInfo.Get(), {0.0f, 120.0f}, {480.0f, 40.0f});
    place(popup._txtCharacterInfo.Get(), {0.0f, 80.0f}, {480.0f, 40.0f});
    place(popup._btnMenu.Get(), {-110.0f, 10.0f}, {180.0f, 60.0f});
    place(popup._btnCancel.Get(), {110.0f, 10.0f}, {180.0f, 60.0f});
    if (popup._menu) PlaceInParent(popup._menu->transform(), {0.0f, -80.0f}, {760.0f, 60.0f});
    engine::Component* row[] = {popup._btnGuildInfo.Get(), popup._btnPartyInvite.Get(), popup._btnFriendReq.Get(),
                                popup._btnBaron.Get()};
    // Centres fall at -285, -95, 95 and 285. Buttons 180 wide on a step of 190 leave gaps of 10,
    // and the row spans -375 to 375, inside the menu's width of 760.
    for (size_t i = 0; i < std::size(row); ++i)
      place(row[i], {-285.0f + 190.0f * static_cast<float>(i), 0.0f}, {180.0f, 60.0f});
  });
}

void UIPopup_PlayerData::SetWorld(std::shared_ptr<IPlayerDataWorld> world) { PlayerDataWorld() = std::move(world); }

// Gives a usable object even before a world is set: the fallback answers with the interface's
// defaults. Ask for it at each use instead of keeping the reference, since SetWorld can replace
// the object behind it.
IPlayerDataWorld& UIPopup_PlayerData::World() {
  static IPlayerDataWorld none;
  return PlayerDataWorld() ? *PlayerDataWorld() : none;
}

// Connects the buttons and the event streams once for the window's lifetime. The subscriptions are
// tied to this object and not to one opening, so handlers that need a visible card have to check
// for it themselves.
void UIPopup_PlayerData::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_PlayerData> self(this);
  const auto click = [](const engine::Ref<Arvelin::UIButton>& button, std::function<void()> act) {
    if (button) button->onClick().AddListener(std::move(act));
  };
  click(_btnMenu, [self] {
    // Toggles on the menu's own flag, which is independent of whether its parents are active.
    if (self && self->_menu) self->SetMenuActive(!self->_menu->activeSelf());
  });
  // Cancel also gives up the world's picked target. The other closings in this class leave that
  // target alone.
  click(_btnCancel, [] {
    World().RemovePickingTargetPawn();
    ClosePlayerData();
  });
  click(_btnGuildInfo, [] { Utils::OpenMsg("ERRMSG_DUNGEON_NOT_OPEN_MENU"); });
  click(_btnPartyInvite, [self] {
    if (self) self->OnClickPartyInvite();
  });
  click(_btnFriendReq, [] { Utils::OpenMsg("ERRMSG_DUNGEON_NOT_OPEN_MENU"); });
  click(_btnBaron, [self] {
    if (!self) return;
    self->SetMenuActive(false);
    if (DataManager* data = DataManager::inst()) data->BaronData().TrySetupBaronTarget(self->_curSelectPawn);
  });

  rx::AddTo(EventManager::OnEventAsObservable<cInputPickingUpdateTargetEvent>(eEventType::INPUT_PICKING_UPDATE_TARGET)
                .Subscribe([self](const std::shared_ptr<cInputPickingUpdateTargetEvent>& e) {
                  if (!self) return;
                  // An event without a payload is treated like one without a target, and closes
                  // the card.
                  const engine::Ref<CharacterPawn> target = e ? e->_targetPawn : engine::Ref<CharacterPawn>();
                  if (!target || World().PawnType(target) != ePawnType::PLAYER) {
                    ClosePlayerData();
                    return;
                  }
                  // The pawn is stored before the refill because SetupData reads it from the
                  // member.
                  self->_curSelectPawn = target;
                  self->SetupData();
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cPartyCreateEvent>(eEventType::PARTY_CREATE)
                .Subscribe([self](const std::shared_ptr<cPartyCreateEvent>& e) {
                  // A successfully created party clears the stored refusal without looking at the
                  // invite type.
                  if (self && e && e->_resultType == eNetResultType::SUCCESS) self->SetInviteAllowed();
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cPartyJoinEvent>(eEventType::PARTY_JOIN)
                .Subscribe([self](const std::shared_ptr<cPartyJoinEvent>& e) {
                  if (self && e && e->_resultType == eNetResultType::SUCCESS) self->SetInviteAuthority();
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cPartyLeaveEvent>(eEventType::PARTY_LEAVE)
                .Subscribe([self](const std::shared_ptr<cPartyLeaveEvent>& e) {
                  if (!self || !e || e->_resultType != eNetResultType::SUCCESS) return;
                  DataManager* data = DataManager::inst();
                  // A successful leave does not by itself mean that this player has no party, so
                  // the current state is asked. If a party remains, its invite rule is read again.
                  if (!data || !data->PartyData().HasParty()) {
                    self->_errorMsg = "ERRMSG_NOT_JOIN_PARTY";
                    return;
                  }
                  self->SetInviteAuthority();
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cPartyChangeLeaderEvent>(eEventType::PARTY_CHANGE_LEADER)
                .Subscribe([self](const std::shared_ptr<cPartyChangeLeaderEvent>& e) {
                  if (!self || !e) return;
                  DataManager* data = DataManager::inst();
                  // When the new leader is this player's own family, inviting is allowed whatever
                  // the invite type. For another leader the party's rule decides.
                  if (data && e->_leaderUid == data->FamilyUid()) {
                    self->SetInviteAllowed();
                    return;
                  }
                  self->SetInviteAuthority();
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cFamilyChangeNameEvent>(eEventType::USER_FAMILY_CHANGE_NAME)
                .Subscribe([self](const std::shared_ptr<cFamilyChangeNameEvent>& e) {
                  // The name is changed only on a shown card whose pawn belongs to the renamed
                  // family. The cast also filters out a pawn that is gone or has another kind of
                  // data.
                  if (!self || !e || !self->IsShow()) return;
                  auto other = std::dynamic_pointer_cast<cOtherPawnData>(World().PawnData(self->_curSelectPawn));
                  if (!other || other->FamilyUid() != e->_familyUid) return;
                  // Written into the pawn's data first, since SetupData takes the name from there.
                  // The refill also folds an open menu.
                  other->SetFamilyName(e->_changeName);
                  self->SetupData();
                }),
            this);
}

// Hides the main screen's top area, sets up the menu button for the zone and then takes the pawn
// from the first argument. The top area stays hidden until Close, so a refused pawn has to go
// through Close as well and not merely return.
VORN_OPEN_SHAPE(UIPopup_PlayerData, Opt<Anything>)
void UIPopup_PlayerData::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  SetTopAreaActive(false);
  DataManager* data = DataManager::inst();
  // Without a data manager the zone counts as an ordinary one. In a GvG zone the menu is folded
  // and its button hidden, so the menu's actions can't be reached from the card.
  const bool isGvg = data && data->IsCurZoneGvg();
  if (isGvg) SetMenuActive(false);
  if (_btnMenu) _btnMenu->gameObject()->SetActive(!isGvg);
  _curSelectPawn = args_ && !args_->empty() ? World().AsCharacterPawn((*args_)[0]) : engine::Ref<CharacterPawn>();
  // PawnType is an optional, and an empty one differs from PLAYER. A missing argument, a vanished
  // pawn or the default world therefore all end here.
  if (World().PawnType(_curSelectPawn) != ePawnType::PLAYER) {
    // Runs once this opening has completed.
    ClosePlayerData();
    return;
  }
  SetupData();
}

// Gives back the top area that Open hid, after the base class has closed the window.
void UIPopup_PlayerData::Close(engine::AnyArgs args_) {
  Arvelin::UIPopup::Close(std::move(args_));
  SetTopAreaActive(true);
}

// Reads the pawn's data afresh on each call, so it serves openings, target changes and renames
// alike. A missing pawn or missing data is logged and leaves the old texts standing, while data of
// another kind closes the card.
void UIPopup_PlayerData::SetupData() {
  SetMenuActive(false);
  if (!_curSelectPawn) {
    MyDebug::Log("_curSelectPawn Is Null ");
    return;
  }
  const std::shared_ptr<cBasePawnData> pawnData = World().PawnData(_curSelectPawn);
  if (!pawnData) {
    MyDebug::Log("_curSelectPawn.PawnData Is Null ");
    return;
  }
  const auto other = std::dynamic_pointer_cast<cOtherPawnData>(pawnData);
  if (!other) {
    ClosePlayerData();
    return;
  }
  DataManager* data = DataManager::inst();
  // With no data manager the rule is NONE, which also leaves the chase button disabled.
  const eNetAreaPkType pk = data ? data->curPKType() : eNetAreaPkType::NONE;
  std::string familyLine;
  // In this zone type the family name and the guild give way to one localized placeholder. The
  // level and hero name below are still shown.
  if (pk == eNetAreaPkType::FREE_PK_ALL) {
    familyLine = TableManager::GetLocalizeString("ZONE_LIMIT_UNKNOWN_NAME");
  } else {
    // Names are escaped before they enter the format, so only the format's own tags act as markup.
    // Family Reed in guild Ash gives "Reed" followed by a space and a grey "Ash"; with no guild
    // the line is the family name alone.
    familyLine = EscapeRichText(other->FamilyName());
    if (!other->GuildName().empty())
      familyLine += " " + runtime::Format(GUILD_NAME_FORMAT, {EscapeRichText(other->GuildName())});
  }
  // Only the fighting zones let the player chase another player; an
  // unknown rule counts as a safe zone.
  const bool canChase =
      pk == eNetAreaPkType::FREE_PK || pk == eNetAreaPkType::PK || pk == eNetAreaPkType::FREE_PK_ALL;
  // The button stays visible in the menu outside these zones and merely stops reacting.
  if (_btnBaron) _btnBaron->SetInteractable(canChase);
  if (_txtFamilyInfo) _txtFamilyInfo->SetText(familyLine);

  const auto hero = detail::Row(TableManager::characterBasicTable(), other->GetTableIndex());
  // An index without a table row gives an empty hero name. At level 12 the line then reads "LV.12"
  // and a trailing space.
  const std::string heroName = hero ? TableManager::GetLocalizeString(hero->CHARACTER_NAME_STRKEY) : std::string();
  if (_txtCharacterInfo) _txtCharacterInfo->SetText(runtime::Format(CHARACTER_INFO_FORMAT, {other->Level(), heroName}));
}

// The checks run from general to specific and the first one that fails decides the message: no
// party, pawn already a member, then the stored refusal. The menu is folded only when an invite is
// really sent.
void UIPopup_PlayerData::OnClickPartyInvite() {
  DataManager* data = DataManager::inst();
  if (!data || !data->PartyData().HasParty()) {
    Utils::OpenMsg("ERRMSG_NOT_IN_PARTY");
    return;
  }
  cPartyData& party = data->PartyData();
  if (party.IsPartyMemberPawn(World().PawnId(_curSelectPawn))) {
    Utils::OpenMsg("ERRMSG_ALREADY_HAVE_THIS_PARTY");
    return;
  }
  if (!_errorMsg.empty()) {
    Utils::OpenMsg(_errorMsg);
    return;
  }
  // Looked up again at the press, because the pawn may have gone since the card was filled. In
  // that case nothing is sent and no message appears.
  const auto other = std::dynamic_pointer_cast<cOtherPawnData>(World().PawnData(_curSelectPawn));
  if (!other) return;
  SetMenuActive(false);
  // Sends the name as stored and not the label's text, which is escaped, carries the guild and can
  // be the placeholder.
  party.SendPkt_PartyInvite(other->FamilyName());
}

// Only the invite type LEADER stores a refusal. Another type, or no party information, clears it.
// The result is kept as a message key and turned into a message at the next press.
void UIPopup_PlayerData::SetInviteAuthority() {
  DataManager* data = DataManager::inst();
  const cPartyInfo* info = data ? data->PartyData().PartyInfo() : nullptr;
  _errorMsg = info && info->_partyInviteType == eNetPartyInviteType::LEADER ? "ERRMSG_DONT_HAVE_INVITE_AUTHORITY" : "";
}

// Shared by the two cases that skip the invite type: a party just created, and leadership passing
// to this player.
void UIPopup_PlayerData::SetInviteAllowed() {
  _errorMsg.clear();
  if (_btnPartyInvite) _btnPartyInvite->SetInteractable(true);
}

void UIPopup_PlayerData::SetMenuActive(bool active) {
  if (_menu) _menu->SetActive(active);
}

void UIPopup_PlayerData::SetTopAreaActive(bool active) {
  // The cast of a null window or of one without this interface gives null, so the call does
  // nothing when no main screen is there.
  if (auto* runMain = dynamic_cast<IRunMainMenu*>(UIManager::GetWindow(UIManager::_runMainType)))
    runMain->SetTopAreaActive(active);
}

}  // namespace VORN
