#pragma once
// The lobby's members tab: the guild's members sorted online first, then by
// position and battle power; the own memo; for another member's row a menu
// with whisper, position change (leader) and expulsion (of lower positions);
// and the withdrawal from the guild.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/screens/guild/GuildPages.h"

namespace VORN {

namespace NetPacket {
struct sNetApiGuildMemberInfoT;
}

// One member of the list.
class UISlot_GuildMemberScrollItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildMemberScrollItem, Arvelin::UISlot)

 public:
  using Member = std::shared_ptr<NetPacket::sNetApiGuildMemberInfoT>;
  using OnClickSlot = std::function<void(const Member&)>;
  static void DeclareFields(engine::WidgetFields<UISlot_GuildMemberScrollItem>& f);
  // [row index (int32), member record, row action taking the member].
  void Setup(const engine::AnyArgs& args_) override;
  void OnClick();
  const Member& FamilyData() const { return _familyData; }

  engine::Ref<Arvelin::UIButton> _btnSlot;
  engine::Ref<engine::Image> _imgMarkBGIcon;
  engine::Ref<engine::Image> _imgMarkIcon;
  engine::Ref<engine::Text> _txtLevel;
  engine::Ref<engine::Text> _txtResponsibility;
  engine::Ref<engine::Text> _txtMemberName;
  engine::Ref<engine::Text> _txtPower;
  engine::Ref<engine::Text> _txtLoginState;
  engine::Ref<engine::InputField> _inputMemo;

 protected:
  void Awake() override;

 private:
  void OnEndEditMemo(const std::string& text);

  int32_t _index = 0;
  Member _familyData;
  OnClickSlot _onClickSlot;
  uint32_t _setupSeq = 0;
};

class UIEntry_GuildMember : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildMember, UIEntry_GuildPage)

 public:
  using Member = UISlot_GuildMemberScrollItem::Member;
  static constexpr size_t kSorts = 2;      // position, battle power
  static constexpr size_t kPositions = 4;  // LEADER, SUBLEADER, ELITE, NORMAL
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildMember>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void ClearData() override;
  void Hide() override;

  void OnClickSortResponsibility();
  void OnClickSortFamilyPower();
  // Rebuilds the list; a non-zero uid is first taken out of the model's list.
  void OnSort(uint64_t deportedUid);
  void OnClickMemberSlot(const Member& member);
  void OnClickPosition(size_t idx);
  void UpdateMemberList(eNetGuildMemberPosition position);
  void OnClickDeport();
  void OnClickSecession();

  const std::array<bool, kSorts>& IsUpSorts() const { return _isUpSorts; }
  const Member& SelectMemberData() const { return _selectMemberData; }
  bool IsMenuOpen() const;

  std::array<engine::Ref<Arvelin::UIButton>, kSorts> _btnMemberSorts;
  engine::Ref<UILoopVerticalScrollRect> _scrollRect;
  engine::Ref<engine::RectTransform> _dropBoxObj;
  engine::Ref<engine::Text> _txtFamilyName;
  engine::Ref<Arvelin::UIButton> _btnFamilyInfo;
  engine::Ref<Arvelin::UIButton> _btnWhisper;
  engine::Ref<Arvelin::UIButton> _btnPositionGroup;
  engine::Ref<Arvelin::UIButton> _btnDeport;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<engine::RectTransform> _positionGroupObj;
  engine::Ref<Arvelin::UIButton> _btnSecession;
  std::array<engine::Ref<Arvelin::UIButton>, kPositions> _btnPositions;

 protected:
  void Awake() override;

 private:
  void TurnArrow(size_t idx);
  void CloseMenu();
  void UpdateMemberPosition(uint64_t familyUid, eNetGuildMemberPosition position);
  void OnLeaderHandOver(uint64_t familyUid, const std::string& familyName, eNetGuildMemberPosition position);
  void OnPositionEvent(uint64_t familyUid, eNetGuildMemberPosition position);

  std::array<bool, kSorts> _isUpSorts{};
  std::array<engine::Ref<engine::Image>, kSorts> _imgSorts;
  int32_t _familyTotalPower = 0;
  Member _selectMemberData;
};

}  // namespace VORN
