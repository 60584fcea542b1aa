/*
 * Declares a popup that reduces one battle round's two hero lists to plain contribution values,
 * and the slot that shows one hero's value. Opening hands over both sides' rounds and the winners,
 * which stay in the popup as state next to the round index and the round's maximum.
 * RefreshContributionUI takes one side's panel, team and heroes, so the same path serves red and
 * blue. Each slot receives its value boxed in an argument list and keeps its own copy.
 */
#pragma once
// Round by round, what each hero of both sides of an arena battle dealt,
// took and healed, as numbers and as bars against the round's largest value.
// The arena model builds the per-round hero lists; this popup only shows them.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "state/models/ArenaScreens.h"

namespace engine {
class Sprite;
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

// Only named inside shared_ptr and references here, so the incomplete type is enough for this
// header.
class cOtherPawnData;

// Declared ahead because the popup holds references to slots, while the slot's own class needs the
// popup's nested data struct complete and so must come after it.
class UISlot_PvPContribution_CharSlot;

class UIPopup_PvPContribution : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_PvPContribution, Arvelin::UIPopup)

 public:
  // Fixes the array size in sContributionUI, so both sides' panels change together with it.
  static constexpr size_t kCharSlots = 3;
  struct sContributionUI {
    engine::Ref<Arvelin::UITextTMP> _txtFamilyName;
    engine::Ref<Arvelin::UIImage> _imgResult;
    std::array<engine::Ref<UISlot_PvPContribution_CharSlot>, kCharSlots> _charSlots;
  };
  // Amounts are whole numbers and the "Per" fields are floats beside them; a default value is all
  // zeros.
  struct sContributionUIData {
    int64_t _characterTableIndex = 0;
    int32_t _characterLevel = 0;
    int32_t _attackDamage = 0;
    float _attackDamagePer = 0.0f;
    int32_t _hitDamage = 0;
    float _hitDamagePer = 0.0f;
    int32_t _healValue = 0;
    float _healValuePer = 0.0f;
  };
  using HeroList = std::vector<std::shared_ptr<cOtherPawnData>>;

  static void DeclareFields(engine::WidgetFields<UIPopup_PvPContribution>& f);
  // [home rounds, away rounds, winner per round].
  void Open(engine::AnyArgs args_) override;
  void RefreshUI();
  void SetMaxValue();
  std::vector<sContributionUIData> CalculContributionValue(const HeroList& heroes) const;
  // Receives no maximum, so anything measured against the round's largest value must take it from
  // the popup's state, which has to be current by then.
  sContributionUIData SetupContributionUIData(int64_t tableIndex, int32_t level, int32_t attack, int32_t hit,
                                              int32_t heal) const;
  void RefreshContributionUI(sContributionUI& ui, eArenaTeamSide team, const HeroList& heroes);
  int32_t Round() const { return _round; }
  float MaxValue() const { return _maxValue; }

  sContributionUI _redTeamContributionUI;
  sContributionUI _blueTeamContributionUI;
  // [0] the round's winner, [1] its loser.
  std::array<engine::Ref<engine::Sprite>, 2> _sprResult;
  engine::Ref<Arvelin::UITextTMP> _txtRound;
  engine::Ref<Arvelin::UIButton> _btnLeft;
  engine::Ref<Arvelin::UIButton> _btnRight;
  engine::Ref<Arvelin::UIButton> _btnExit;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  // Returns a reference, so the list must outlive the call; don't keep it across a change of the
  // stored sides.
  const HeroList& RoundList(const ArenaContributionSide& side) const;

  int32_t _round = 0;
  ArenaRoundWinners _winnerTeams{};
  ArenaContributionSide _homeHistoryDatas;
  ArenaContributionSide _awayHistoryDatas;
  // Being a float, it divides whole amounts without truncation: 50 / 200.0f is 0.25, where
  // integers would give 0.
  float _maxValue = 0.0f;
  rx::Disposable _renamed;
};

class UISlot_PvPContribution_CharSlot : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PvPContribution_CharSlot, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_PvPContribution_CharSlot>& f);
  // [boxed sContributionUIData].
  void Setup(const engine::AnyArgs& args_) override;
  const UIPopup_PvPContribution::sContributionUIData& Data() const { return _uiData; }

  engine::Ref<Arvelin::UIImage> _imgFace;
  engine::Ref<Arvelin::UISlider> _sldAttackDamage;
  engine::Ref<Arvelin::UISlider> _sldHitDamage;
  engine::Ref<Arvelin::UISlider> _sldHealValue;
  engine::Ref<Arvelin::UITextTMP> _txtAttackDamage;
  engine::Ref<Arvelin::UITextTMP> _txtHitDamage;
  engine::Ref<Arvelin::UITextTMP> _txtHealValue;
  engine::Ref<Arvelin::UITextTMP> _txtContributionValue;

 private:
  // A copy held by value, so the reference from Data() stays valid as long as the slot lives.
  UIPopup_PvPContribution::sContributionUIData _uiData;
  uint64_t _faceLoad = 0;
};

void RegisterArenaContributionTemplates();

}  // namespace VORN
