#pragma once
// The arena's deck displays: the small hero card every deck shows, the ready
// view's deck card, the ranking's deck preview, and the match view's team
// cards, whose own side can be dragged onto each other to swap two decks.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "messages/common/ContentRecords_records.h"
#include "state/models/cArenaData.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/screens/arena/ArenaOpponentDecks.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class cCharacterData;
class UIEntry_MatchInfo;

class UIPvPPartySlot : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UIPvPPartySlot, Arvelin::UISlot)

 public:
  using OnClick = std::function<void(std::shared_ptr<cCharacterData>)>;
  static void DeclareFields(engine::WidgetFields<UIPvPPartySlot>& f);
  // [hero, click action, chosen mark]; no arguments change nothing, a null
  // or other first argument hides the slot.
  void Setup(const engine::AnyArgs& args_) override;
  void Setup(std::shared_ptr<cCharacterData> hero, OnClick click = {}, std::optional<bool> chosen = std::nullopt);
  void SetSelected(bool on);
  void Init(engine::AnyArgs args_) override;
  void Init() { Init(std::nullopt); }
  const std::shared_ptr<cCharacterData>& CharData() const { return _charData; }

  engine::Ref<Arvelin::UIImage> _tierBg;
  engine::Ref<Arvelin::UIImage> _face;
  engine::Ref<Arvelin::UIImage> _job;
  engine::Ref<Arvelin::UIImage> _stance;
  engine::Ref<Arvelin::UITextTMP> _level;
  engine::Ref<Arvelin::UIImage> _selected;
  engine::Ref<Arvelin::UIButton> _button;

 private:
  std::shared_ptr<cCharacterData> _charData;
};

// The deck's pet on a pet icon: shown with the pet's picture and grade, or
// hidden for none.
struct ArenaPetIcon {
  engine::Ref<UIEntry_PetIcon> icon;
  int64_t pet = 0;
  void Show(int64_t petIndex);
  void Hide();
  int64_t Shown() const;
};

class UISlot_PVPItemDeckSlot : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PVPItemDeckSlot, Arvelin::UISlot)

 public:
  static constexpr size_t kFormationTypes = 3;
  struct Formation {
    engine::Ref<engine::RectTransform> _parent;
    std::array<engine::Ref<engine::RectTransform>, 3> _positionSlotList;
  };
  static void DeclareFields(engine::WidgetFields<UISlot_PVPItemDeckSlot>& f);
  // [team index]; two or more arguments do nothing.
  void Setup(const engine::AnyArgs& args_) override;
  void UIRfresh(int teamIndex);
  void UITeamRefresh();
  void SetSlotPosition(int64_t formationType);
  void FormationSlotInit();
  void Init(engine::AnyArgs args_) override;
  void Init() { Init(std::nullopt); }
  UIButtonColor* FormationBtn() const { return _formationBtn.Get(); }
  int TeamIndex() const { return _teamIndex; }
  int64_t FormationKey() const { return _formationKey; }
  int64_t ShownPet() const { return _slotPet.Shown(); }

  engine::Ref<UITextTMPEx> _teamTitleText;
  engine::Ref<Arvelin::UITextTMP> _teamPowar;
  engine::Ref<Arvelin::UITextTMP> _fromationBtnText;
  engine::Ref<Arvelin::UIImage> _formationIcon;
  std::array<engine::Ref<UIPvPPartySlot>, 3> _uiPVPPartySlot;
  engine::Ref<UIEntry_PetIcon> _slotPetIcon;
  std::array<Formation, kFormationTypes> _formations;
  engine::Ref<UIButtonColor> _teamSetBtn;
  engine::Ref<UIButtonColor> _formationBtn;

 protected:
  void Awake() override;

 private:
  int _teamIndex = 0;
  int64_t _formationKey = 0;
  ArenaPetIcon _slotPet;
};

class UISlot_PvpRankTeamSlot : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PvpRankTeamSlot, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_PvpRankTeamSlot>& f);
  // [cArenaData::RankInfoDeckData]; other arguments are ignored.
  void Setup(const engine::AnyArgs& args_) override;
  void Setup(const cArenaData::RankInfoDeckData& deck);
  int64_t ShownPet() const { return _petIcon.Shown(); }

  engine::Ref<UITextTMPEx> _formationNameTMP;
  engine::Ref<UITextTMPEx> _battlePowerTMP;
  engine::Ref<Arvelin::UIImage> _formationIcon;
  std::array<engine::Ref<UIPvPPartySlot>, 3> uIPvPPartySlots;
  engine::Ref<UIEntry_PetIcon> _petIconEntry;

 private:
  ArenaPetIcon _petIcon;
  cArenaData::RankInfoDeckData _deckData;
};

class UIPopup_PvPDeckPreview : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_PvPDeckPreview, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_PvPDeckPreview>& f);
  // [cArenaData::RankInfo]; anything else changes nothing.
  void Open(engine::AnyArgs args_) override;
  const std::vector<engine::Ref<UISlot_PvpRankTeamSlot>>& Cards() const { return _uISlot_PvpRankTeamSlots; }

  engine::Ref<UISlot_PvpRankTeamSlot> _uISlot_PvpRankTeamSlot;
  engine::Ref<Arvelin::UITextTMP> _userNameText;
  engine::Ref<Arvelin::UIButton> _closeBtn;

 protected:
  void Awake() override;

 private:
  std::vector<engine::Ref<UISlot_PvpRankTeamSlot>> _uISlot_PvpRankTeamSlots;
  std::shared_ptr<cArenaData::RankInfo> _deckData;
};

class UISlot_PvpTeamInfo : public Arvelin::UISlot,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
  VORN_ENGINE_TYPE(UISlot_PvpTeamInfo, Arvelin::UISlot)

 public:
  using Decks = std::vector<std::shared_ptr<NetPacket::sNetDeckInfoT>>;
  using WebDecks = std::vector<std::shared_ptr<NetPacket::sNetWebArenaDeckInfoT>>;
  static void DeclareFields(engine::WidgetFields<UISlot_PvpTeamInfo>& f);
  void Setup(const engine::AnyArgs&) override {}
  void Setup(int index, const Decks* decks, bool isEmeny);
  void Setup(int index, const WebDecks* decks, bool isEmeny);
  void Init(engine::AnyArgs args_) override;
  void Init() { Init(std::nullopt); }
  void UpdateWebDeckData(const WebDecks& decks);
  void ChangeSlot(int target);
  int GetTeamPower(int deck) const;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  int Index() const { return _index; }
  bool IsEnemyTeam() const { return _isEnemyTeam; }
  int64_t ShownPet() const { return _petIcon.Shown(); }
  const Decks& DeckDatas() const { return deckDatas; }

  engine::Ref<UIEntry_MatchInfo> matchInfo;
  engine::Ref<UITextTMPEx> _teamTitleText;
  engine::Ref<UITextTMPEx> _teamPowerText;
  engine::Ref<Arvelin::UIImage> _formationIcon;
  std::array<engine::Ref<UIPvPPartySlot>, 3> _pvpCharacterSlot;
  engine::Ref<UIEntry_PetIcon> _petIconEntry;

 private:
  void ShowDeck(int64_t power);

  int _index = 0;
  bool _isEnemyTeam = false;
  Decks deckDatas;
  int64_t battlePower_ = 0;
  ArenaPetIcon _petIcon;
};

// The parts a card's own template cannot declare: the hero cards' parts, the
// formation layouts and their markers, the link to the match view.
void BuildDeckCardParts(UISlot_PVPItemDeckSlot* card);
// After the grid: the formation layouts over the hero places.
void BuildDeckCardLayouts(UISlot_PVPItemDeckSlot* card);
void BuildTeamCardParts(UISlot_PvpTeamInfo* card, UIEntry_MatchInfo* match);
void RegisterArenaDeckTemplates();

// What the deck displays share.
namespace arena_ui {
struct FormationLook {
  std::string name;
  std::string image;
  int64_t type = 0;
};
std::shared_ptr<cCharacterData> OwnedHero(uint64_t uid);
int64_t FirstFormationIndex();
std::optional<eNetCharTierType> TierOf(int32_t level);
// 1 for a formation the player never received.
int32_t PlayerFormationLevel(int64_t formation);
std::optional<FormationLook> FormationOf(int64_t formation, int64_t level);
void FormationPicture(const engine::Ref<Arvelin::UIImage>& image, const std::string& sprite);
// A new card from the class's template, under the parent of `beside`.
engine::GameObject* CopyTemplate(std::string_view type, engine::Component* beside);
template <class TSlot>
TSlot* CopyCard(TSlot* beside) {
  auto* go = CopyTemplate(TSlot::StaticType().name, beside);
  return go ? go->template GetComponent<TSlot>() : nullptr;
}
}  // namespace arena_ui

}  // namespace VORN
