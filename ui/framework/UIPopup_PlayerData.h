#pragma once
// The card of another player's character on the field: family name with
// guild, hero level and name, and a menu (party invite, outlaw chase, guild
// information, friend request). The zone world opens it with the picked pawn
// (ZoneWorld::SetPickingTargetPawn) when a player pawn becomes the picked
// target; the card then follows later target changes by itself. Names are
// player-written, so they reach the rich-text labels escaped.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Any.h"
#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "state/cBasePawnData.h"

namespace engine {
class GameObject;
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class CharacterPawn;
class cOtherPawnData;

// What the card needs of the pawn layer and of the current zone world, which
// sit beside this layer; the field registers the answers. The defaults are a
// client without pawns, outside any field.
class IPlayerDataWorld {
 public:
  virtual ~IPlayerDataWorld() = default;
  // An argument or event value as a character pawn; none for anything else.
  virtual engine::Ref<CharacterPawn> AsCharacterPawn(const engine::Any& /*value*/) { return {}; }
  // CharacterPawn::PawnType, PawnId and PawnData; a pawn that is gone has none.
  virtual std::optional<ePawnType> PawnType(const engine::Ref<CharacterPawn>& /*pawn*/) { return std::nullopt; }
  virtual int32_t PawnId(const engine::Ref<CharacterPawn>& /*pawn*/) { return 0; }
  virtual std::shared_ptr<cBasePawnData> PawnData(const engine::Ref<CharacterPawn>& /*pawn*/) { return nullptr; }
  // ZoneWorld::RemovePickingTargetPawn of the current zone world.
  virtual void RemovePickingTargetPawn() {}
};

class UIPopup_PlayerData : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_PlayerData, Arvelin::UIPopup)

 public:
  static constexpr const char* CHARACTER_INFO_FORMAT = "<color=#FFAF32>LV.{0}</color> {1}";
  static constexpr const char* GUILD_NAME_FORMAT = "<color=#969696>{0}</color>";

  static void DeclareFields(engine::WidgetFields<UIPopup_PlayerData>& f);
  // Null restores the defaults.
  static void SetWorld(std::shared_ptr<IPlayerDataWorld> world);
  static IPlayerDataWorld& World();

  // [the picked pawn (CharacterPawn)].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  // Fills the card from the shown pawn's data.
  void SetupData();

  const engine::Ref<CharacterPawn>& CurSelectPawn() const { return _curSelectPawn; }
  const std::string& ErrorMsg() const { return _errorMsg; }

  engine::Ref<Arvelin::UITextTMP> _txtFamilyInfo;
  engine::Ref<Arvelin::UITextTMP> _txtCharacterInfo;
  engine::Ref<Arvelin::UIButton> _btnMenu;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<engine::GameObject> _menu;
  engine::Ref<Arvelin::UIButton> _btnGuildInfo;
  engine::Ref<Arvelin::UIButton> _btnPartyInvite;
  engine::Ref<Arvelin::UIButton> _btnFriendReq;
  engine::Ref<Arvelin::UIButton> _btnBaron;

 protected:
  void Awake() override;

 private:
  void OnClickPartyInvite();
  // The invite rule of the player's party for this player.
  void SetInviteAuthority();
  void SetInviteAllowed();
  void SetMenuActive(bool active);
  static void SetTopAreaActive(bool active);

  engine::Ref<CharacterPawn> _curSelectPawn;
  // Shown instead of inviting; empty while inviting is allowed.
  std::string _errorMsg;
};

// The card's template.
void RegisterPlayerDataTemplate();

}  // namespace VORN
