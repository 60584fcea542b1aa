#pragma once
// The settings tab's tax page: the guild battle's tax reward split among the
// members (evenly among the entitled, among the ticked, or by per-position
// rates entered in the rate popup) and sent to the server.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/UIWindow.h"
#include "ui/screens/guild/GuildPages.h"
#include "ui/screens/guild/GuildTabRules.h"

namespace VORN {

struct cTaxMemBerData;
class UISlot_Commom_Calculator;

// One member of the split.
class UISlot_GuildTaxMemberSlot : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildTaxMemberSlot, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_GuildTaxMemberSlot>& f);
  // [cTaxMemBerData].
  void Setup(const engine::AnyArgs& args_) override;
  const std::shared_ptr<cTaxMemBerData>& SlotData() const { return _slotData; }
  Arvelin::UIToggle* UITgl() const { return _uiTgl.Get(); }

  engine::Ref<Arvelin::UIToggle> _uiTgl;
  engine::Ref<engine::Text> _positionTMP;
  engine::Ref<engine::Text> _nameTEXT;
  engine::Ref<engine::Text> _costValueTMP;
  engine::Ref<engine::Image> _dim;

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::shared_ptr<cTaxMemBerData> _slotData;
  // The toggle's state as last seen: a change, in code or by a tap, counts
  // on the frame that sees it.
  std::optional<bool> _seenTgl;
};

class UIEntry_GuildTaxMemberInfo : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildTaxMemberInfo, UIEntry_GuildPage)

 public:
  using eDistributionType = guildtab::eDistributionType;
  static constexpr size_t kModes = 3;
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildTaxMemberInfo>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void UIRefresh();
  void ScrollUpdate();
  void RefreshTaxMemberData();
  void SetupPrizeCalculrate();
  void TaxMemberListUpdate();
  // (position, percent) pairs; the first pair of each of the four positions counts.
  void UpdateRateData(const std::vector<std::pair<eNetGuildMemberPosition, int32_t>>& rates);
  void OnMemberToggle(uint64_t userUid, bool on);
  void OnClickDetail();
  void OnClickSend();
  // The model's successful distribution: the member lines go, the amount reads 0.
  void ClearMembers();

  const std::vector<std::shared_ptr<cTaxMemBerData>>& MemberData() const { return _memberData; }
  eDistributionType CurType() const { return _curTglType; }
  const guildtab::TaxRates& Rates() const { return _rateDic; }
  static const std::array<eNetGuildMemberPosition, 4>& Positions() { return _positions; }

  engine::Ref<UILoopVerticalScrollRect> _scroll;
  engine::Ref<engine::Text> _seasonRewardAmountTMP;
  std::array<engine::Ref<Arvelin::UIToggle>, kModes> _distributionTgl;
  engine::Ref<Arvelin::UIButton> _changeDetailBTN;
  engine::Ref<UIButtonColor> _sendBTN;
  engine::Ref<Arvelin::UIToggle> _allSelectedTgl;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void OnMode(size_t idx);
  void OnAllSelected(bool on);

  // The positions a rate is entered for, in the rate popup's order.
  static constexpr std::array<eNetGuildMemberPosition, 4> _positions{
      eNetGuildMemberPosition::LEADER, eNetGuildMemberPosition::SUBLEADER, eNetGuildMemberPosition::ELITE,
      eNetGuildMemberPosition::NORMAL};
  eDistributionType _curTglType = eDistributionType::ALL;
  std::vector<std::shared_ptr<cTaxMemBerData>> _memberData;
  guildtab::TaxRates _rateDic;
  std::array<bool, kModes> _seenMode{};
  std::optional<bool> _seenAll;
};

// The per-position rates of a POSITION split, entered on the number pad.
class UIPopup_GuildRewardRate : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_GuildRewardRate, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_GuildRewardRate>& f);
  void Open(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  void SetTMP(int64_t value);
  void OnClickPosition(eNetGuildMemberPosition position);
  void OnClickEnter();
  void OnClickSetUp();
  eNetGuildMemberPosition CurPosition() const { return _curPosition; }

  engine::Ref<Arvelin::UIButton> _closeBTN;
  engine::Ref<UISlot_Commom_Calculator> _calculator;
  engine::Ref<Arvelin::UIButton> _leaderBTN;
  engine::Ref<engine::Text> _leaderTMP;
  engine::Ref<Arvelin::UIButton> _subLeaderBTN;
  engine::Ref<engine::Text> _subLeaderTMP;
  engine::Ref<Arvelin::UIButton> _eliteBTN;
  engine::Ref<engine::Text> _eliteTMP;
  engine::Ref<Arvelin::UIButton> _normalBTN;
  engine::Ref<engine::Text> _normalTMP;
  engine::Ref<Arvelin::UIButton> _setUpBTN;

 protected:
  void Awake() override;

 private:
  engine::Text* LabelOf(eNetGuildMemberPosition position) const;
  int32_t RateOf(eNetGuildMemberPosition position) const;

  eNetGuildMemberPosition _curPosition = eNetGuildMemberPosition::NORMAL;
};

}  // namespace VORN
