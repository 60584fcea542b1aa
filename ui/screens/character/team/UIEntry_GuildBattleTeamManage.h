#pragma once
// The guild battle's three decks (110 to 112) as a row of deck widgets with
// the selected deck kind: the base of the ready room's and the battle's team
// entries, which add their own rules to the click.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "messages/common/Enums_generated.h"

namespace engine {
class GameObject;
class ScrollRect;
class TemplateContext;
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

namespace NetPacket {
struct sNetDeckInfoT;
}
class UISlot_CharacterItem;
class UIEntry_PetIcon;

class UISlot_GuildBattleDeck : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildBattleDeck, Arvelin::UISlot)

 public:
  using Deck = std::shared_ptr<NetPacket::sNetDeckInfoT>;
  using OnClick = std::function<void(Deck)>;

  static void DeclareFields(engine::WidgetFields<UISlot_GuildBattleDeck>& f);
  // [deck, click callback]: either may be missing; without a callback the
  // earlier one stays.
  void Setup(const engine::AnyArgs& args_) override;
  void SetDeck();
  // The owned heroes' battle power in their first stance; others add nothing.
  int64_t CaclBattlePower() const;
  void SetSelcet(eNetDeckContentType type);
  void SetUseableState(bool useable);
  bool IsEmptyDeck() const;
  const Deck& DeckData() const { return _DeckData; }

  std::array<engine::Ref<UISlot_CharacterItem>, 3> _CharDeckSlot;
  engine::Ref<Arvelin::UITextTMP> _DeckName;
  engine::Ref<Arvelin::UIButton> _btnSlot;
  engine::Ref<engine::GameObject> _SelectImgObj;
  engine::Ref<UIEntry_PetIcon> _slotPet;
  engine::Ref<engine::GameObject> _DimmedObj;
  engine::Ref<Arvelin::UITextTMP> _TxtDeckBattlePower;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Deck _DeckData;
  OnClick _CallBackClickSlot;
};

// The ready room hosts both entries derived from it.
class UIEntry_GuildBattleTeamManage : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_GuildBattleTeamManage, Arvelin::UIEntry)

 public:
  using Deck = std::shared_ptr<NetPacket::sNetDeckInfoT>;

  class GuildBattleSlotData {
   public:
    GuildBattleSlotData(eNetDeckContentType type, engine::Ref<UISlot_GuildBattleDeck> slot)
        : _Type(type), _SlotFreeSet(std::move(slot)) {}
    eNetDeckContentType _Type;
    engine::Ref<UISlot_GuildBattleDeck> _SlotFreeSet;
  };

  static void DeclareFields(engine::WidgetFields<UIEntry_GuildBattleTeamManage>& f);
  // The three decks, each the stored one or an empty placeholder; the first
  // call makes the widgets from the prototype, later ones reuse them.
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateSlotSelectState();
  virtual void ClickSlot(Deck deck);
  // Redraws the widget of the deck's kind with it.
  virtual void ApplyDeck(Deck deck);
  eNetDeckContentType CurSelectDeckType() const { return _CurSelectDeckType; }
  const std::vector<GuildBattleSlotData>* FreeSetSlot() const { return _FreeSetSlot.get(); }

  engine::Ref<UISlot_GuildBattleDeck> _GuildBattleDeckPrototype;
  engine::Ref<engine::ScrollRect> _ScrollRect;

 protected:
  std::unique_ptr<std::vector<GuildBattleSlotData>> _FreeSetSlot;
  eNetDeckContentType _CurSelectDeckType = eNetDeckContentType::NONE;
};

// The deck widget's template (its hero cells and pet icon built with it).
void RegisterGuildBattleDeckTemplate();
// The entry with its prototype deck widget and scroll view, for the screens
// that host it.
UIEntry_GuildBattleTeamManage* BuildGuildBattleTeamManageAt(engine::TemplateContext& t, const std::string& path);
// The scroll view, its column and the hidden prototype of an entry at `path`.
void BuildGuildBattleDeckRow(engine::TemplateContext& t, const std::string& path, UIEntry_GuildBattleTeamManage& entry);

}  // namespace VORN
