/*
 * Links the party window's parts through refs and small pieces of state. The member entry holds a
 * list of cards and the current selection, and a card refers back to its entry, so input on a card
 * can reach shared state. The settings entry keeps earlier values beside the present choices so
 * the two can be compared. Two separate overlays, for invitations and for leader expulsion, pair a
 * ten-second limit with a progress bar and a disposable tween.
 */
#pragma once
// The party window's entries (members and actions, settings, friends), its
// member cards, and the invitation cards over the field screen.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "messages/common/PartyRecords_records.h"
#include "rx/Disposable.h"
#include "ui/framework/UIDoubleSlider.h"
#include "ui/framework/UIWindowKinds.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/party/UIPopup_PartyMain.h"

namespace engine {
template <class T>
class WidgetFields;
class TemplateContext;
class Animation;
class CanvasGroup;
class Image;
}  // namespace engine

namespace VORN {

// An incomplete type is enough for the shared_ptr uses below, but code that reads a member record
// needs the full class.
class cPartyMemberInfo;
// Card and entry refer to each other, so one of them has to be declared ahead of the other.
class UIEntry_PartyInfo;

class UISlot_PartyInfo_UserSlot : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PartyInfo_UserSlot, Arvelin::UISlot)

 public:
  // Sizes both hero arrays, so one index from 0 to 2 is valid in the two of them.
  static constexpr size_t kHeroPositions = 3;
  static void DeclareFields(engine::WidgetFields<UISlot_PartyInfo_UserSlot>& f);
  // [card index, cPartyMemberInfo].
  void Setup(const engine::AnyArgs& args_) override;
  void RefreshAll();
  void RefreshSelectButtonUI();
  void RefreshCharacterUI();
  void RefreshInfoUI();
  bool IsSelectButton(const engine::GameObject* go) const;
  uint64_t UserUid() const;
  int32_t SlotIndex() const { return _slotIndex; }

  engine::Ref<UIEntry_PartyInfo> _partyInfo;
  engine::Ref<Arvelin::UIButton> _btnSelect;
  std::array<engine::Ref<engine::RectTransform>, kHeroPositions> _charSlots;
  std::array<engine::Ref<engine::Image>, kHeroPositions> _imgCharFaces;
  engine::Ref<engine::Text> _txtFamilyLv;
  engine::Ref<engine::Text> _txtFamilyName;
  engine::Ref<engine::Text> _txtBattlePower;
  engine::Ref<engine::Text> _txtArea;
  engine::Ref<engine::RectTransform> _online;
  engine::Ref<Arvelin::UIButton> _btnPartyLeaderDelegation;
  engine::Ref<Arvelin::UIButton> _btnKick;

 protected:
  void Awake() override;

 private:
  // Zero is also a valid index, so SlotIndex() returning 0 does not show that Setup has run.
  int32_t _slotIndex = 0;
  // Shared ownership keeps the record alive for this card even after the list it came from is
  // gone. It starts out null.
  std::shared_ptr<cPartyMemberInfo> _partyMemberInfo;
};

class UIEntry_PartyInfo : public Arvelin::UIEntry, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
  VORN_ENGINE_TYPE(UIEntry_PartyInfo, Arvelin::UIEntry)

 public:
  // The vector of cards does not enforce this count, so loops over _userSlots should go by its
  // size.
  static constexpr size_t kMemberCards = 4;
  static void DeclareFields(engine::WidgetFields<UIEntry_PartyInfo>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void RefreshAll();
  void RefreshButtonUI();
  void RefreshAdvantageUI(float exp, float vis);
  void RefreshMemberUI(const std::vector<std::shared_ptr<cPartyMemberInfo>>& members);
  std::string GetPartyCooltimeSubKey() const;
  void StartPromotionCooltime();
  void SlotSelect(UISlot_PartyInfo_UserSlot* card);
  // The press has no effect of its own; the selection is handled on release.
  void OnPointerDown(engine::PointerEventData&) override {}
  // A pointer released on anything but a card's select button drops the selection.
  void OnPointerUp(engine::PointerEventData& eventData) override;
  // Gives whatever _selected refers to now, so callers must be ready for no card being selected.
  UISlot_PartyInfo_UserSlot* SelectedSlot() const { return _selected.Get(); }

  engine::Ref<UIPopup_PartyMain> _partyMain;
  engine::Ref<Arvelin::UIButton> _btnSetting;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<engine::Text> _txtAdvantage;
  engine::Ref<Arvelin::UIButton> _btnPromotion;
  engine::Ref<engine::RectTransform> _promotion;
  engine::Ref<engine::Text> _txtPromotionCool;
  engine::Ref<Arvelin::UIButton> _btnSummon;
  engine::Ref<engine::Text> _txtSummon;
  engine::Ref<Arvelin::UIButton> _btnInvite;
  engine::Ref<engine::RectTransform> _searchPanel;
  engine::Ref<engine::InputField> _infSearchFamilyName;
  engine::Ref<Arvelin::UIButton> _btnSendInvite;
  engine::Ref<Arvelin::UIButton> _btnLeave;
  std::vector<engine::Ref<UISlot_PartyInfo_UserSlot>> _userSlots;
  int32_t _promotionCooltime = 0;

 protected:
  void Awake() override;

 private:
  // Being a Routine, it can spread its work over time, so fields it reads may change between
  // steps.
  engine::Routine PromotionCooldown();
  void Promote();

  engine::Ref<UISlot_PartyInfo_UserSlot> _selected;
  bool _promotionSending = false;
};

class UIEntry_PartyFriend : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_PartyFriend, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_PartyFriend>&) {}
  // Ignores its arguments, so what the entry is opened with makes no difference.
  void Setup(const engine::AnyArgs&) override {}
};

class UIEntry_PartySetting : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_PartySetting, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_PartySetting>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void Confirm();
  uint8_t ChangeType() const { return _changeType; }

  engine::Ref<Arvelin::UIButton> _btnExit;
  engine::Ref<Arvelin::UIButton> _btnConfirm;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<engine::Text> _txtConfirmBtn;
  // Two pairs of opposing choices come first, one for joining and one for inviting, matching the
  // two enum settings kept below. The level limit toggle stands apart from both pairs.
  engine::Ref<Arvelin::UIToggle> _tglAutoJoin;
  engine::Ref<Arvelin::UIToggle> _tglApprovalJoin;
  engine::Ref<Arvelin::UIToggle> _tglAllInvitation;
  engine::Ref<Arvelin::UIToggle> _tglLeaderOnlyInvitation;
  engine::Ref<Arvelin::UIToggle> _tglLevelLimitApply;
  engine::Ref<UIDoubleSlider> _sldLv;
  engine::Ref<engine::Text> _txtMinLv;
  engine::Ref<engine::Text> _txtMaxLv;
  engine::Ref<engine::InputField> _infPromotionMsg;

 protected:
  engine::Routine Start() override;

 private:
  void Bind();

  // Present and earlier values start out equal, AUTO with AUTO and EVERYONE with EVERYONE, so a
  // fresh entry compares as unchanged.
  eNetPartyJoinType _joinType = eNetPartyJoinType::AUTO;
  eNetPartyJoinType _preJoinType = eNetPartyJoinType::AUTO;
  eNetPartyInviteType _invitationType = eNetPartyInviteType::EVERYONE;
  eNetPartyInviteType _preInvitationType = eNetPartyInviteType::EVERYONE;
  // The level bounds and the message have no present-value field here; their live counterparts are
  // the range slider and the input field.
  uint16_t _preMinLv = 0;
  uint16_t _preMaxLv = 0;
  std::string _prePromotionMsg;
  uint8_t _changeType = 0;
  bool _bound = false;
};

class UISystem_NtfyPartyInvite : public UISystem, public INtfyPartyInvite {
  VORN_ENGINE_TYPE(UISystem_NtfyPartyInvite, UISystem)

 public:
  static constexpr float kAnswerSeconds = 10.0f;
  // None is the default, so a card that was never filled in can be told from a real invitation or
  // join request.
  enum class eType : int32_t { None = 0, Invite = 1, Participate = 2 };
  // Holds its own copy of the name, so a waiting card does not depend on the caller's string.
  struct sNtfyPartyInviteInfo {
    eType Type = eType::None;
    uint64_t partyId = 0;
    uint64_t userUid = 0;
    int16_t familyLv = 0;
    std::string familyName;
  };

  static void DeclareFields(engine::WidgetFields<UISystem_NtfyPartyInvite>& f);
  // The level arrives as 32 bits but a card stores 16, so it must not exceed 32767 to keep its
  // value.
  void Push(eNtfyType type, uint64_t partyId, uint64_t userUid, int32_t familyLevel,
            const std::string& familyName) override;
  void Push(eType type, uint64_t partyId, uint64_t userUid, int16_t familyLv, std::string familyName);
  void ShowInvitationCard(sNtfyPartyInviteInfo card);
  void ShowNextInvitationCard();
  void ClearData();
  void Final(engine::AnyArgs args_) override;
  // Counts the queue alone. With two cards queued it returns 2, whatever the current card member
  // holds.
  size_t Waiting() const { return _ntfyPartyInviteInfos.size(); }
  bool IsRunning() const { return _isRuuning; }

  engine::Ref<engine::Animation> _anim;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::Ref<engine::Text> _txtInfo;
  engine::Ref<Arvelin::UISlider> _sldProgress;
  engine::Ref<Arvelin::UIButton> _btnContirm;
  engine::Ref<Arvelin::UIButton> _btnCancel;

 protected:
  void Awake() override;

 private:
  void Answer(bool accept);
  void TimedOut();
  void Destroy();
  // Static, so it cannot see the current card; the caller must pass the one being closed.
  static void CloseAnswer(const sNtfyPartyInviteInfo& card);

  sNtfyPartyInviteInfo _curNtfyPartyInviteInfo;
  // A deque makes adding at the back and taking from the front cheap, which suits showing cards in
  // order of arrival.
  std::deque<sNtfyPartyInviteInfo> _ntfyPartyInviteInfos;
  bool _isRuuning = false;
  rx::Disposable _tween;
  // Kept apart from the running flag, because having no card on show is not the same as being shut
  // down.
  bool _final = false;
};

// The last ten seconds before the leader of a ready dungeon party is
// expelled; the party model opens and closes it.
class UISystem_LeaderExpulsion : public UISystem {
  VORN_ENGINE_TYPE(UISystem_LeaderExpulsion, UISystem)

 public:
  // A float, so dividing elapsed time by it keeps the fraction: 4 seconds gives 0.4, where whole
  // numbers would give 0.
  static constexpr float kSeconds = 10.0f;
  static void DeclareFields(engine::WidgetFields<UISystem_LeaderExpulsion>& f);
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Final(engine::AnyArgs args_) override;

  engine::Ref<engine::Animation> _anim;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  engine::Ref<engine::Text> _txtInfo;
  // Unlike the invitation card there are no buttons beside the bar, so this overlay offers the
  // player nothing to answer.
  engine::Ref<Arvelin::UISlider> _sldProgress;

 private:
  // One handle tracks one tween, so an earlier countdown has to end before another starts, or both
  // would drive the same bar.
  rx::Disposable _tween;
};

// The settings entry's toggle groups and range picker, in a host's template.
void BuildPartySettingParts(engine::TemplateContext& t, const std::string& path, UIEntry_PartySetting& e);
// Takes and returns nothing, so its effect lies in shared state; it has to run before a party
// template is needed.
void RegisterPartyTemplates();

}  // namespace VORN
