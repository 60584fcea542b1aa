#pragma once
// The diplomacy tab of the guild lobby: the guilds the player's guild stands
// with (friendly, hostile, proclaimed hostile), one guild's profile with the
// relation actions, and the management panel with a guild search and the
// relation requests waiting for an answer. The panels are entries of the
// tab, shown over it; every request goes through the guild model.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "messages/common/GuildRecords_generated.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/screens/guild/GuildPages.h"

namespace engine {
template <class T>
class WidgetFields;
class TemplateContext;
}

namespace VORN {

namespace NetPacket {
struct sNetGuildDiplomacyT;
struct sNetApiGuildDiplomacyInfoT;
struct sNetApiGuildListT;
}  // namespace NetPacket

namespace guild {
// Whether a member of `position` may act on diplomacy: the dungeon opening
// position of the guild settings, the leader alone without it.
bool MayManageDiplomacy(eNetGuildMemberPosition position);
// A rank as the lists show it: "-" past the shown ranks.
std::string DiplomacyRankText(int32_t ranking);
}  // namespace guild

// One relation of the tab's list.
class UISlot_GuildDiplomacyScrollItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildDiplomacyScrollItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_GuildDiplomacyScrollItem>& f);
  // [relation (sNetGuildDiplomacyT)].
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateUI();
  uint64_t GuildUid() const;

  engine::Ref<engine::Text> _txtRank;
  engine::Ref<engine::Image> _imgMarkBG;
  engine::Ref<engine::Image> _imgMark;
  engine::Ref<engine::Text> _txtName;
  engine::Ref<engine::Text> _txtLevel;
  engine::Ref<engine::Text> _txtMemberCount;
  engine::Ref<engine::Text> _txtRelationship;
  engine::Ref<Arvelin::UIButton> _btnSelct;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<NetPacket::sNetGuildDiplomacyT> _guildData;
  uint32_t _markSeq = 0;
};

// One guild found by name.
class UISlot_GuildDiplomacySearchScrollItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildDiplomacySearchScrollItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_GuildDiplomacySearchScrollItem>& f);
  // [guild (sNetApiGuildListT)].
  void Setup(const engine::AnyArgs& args_) override;
  uint64_t GuildUid() const { return _guildUid; }

  engine::Ref<engine::Text> _txtRank;
  engine::Ref<engine::Image> _imgMarkBG;
  engine::Ref<engine::Image> _imgMark;
  engine::Ref<engine::Text> _txtName;
  engine::Ref<engine::Text> _txtMasterName;
  engine::Ref<engine::Text> _txtLevel;
  engine::Ref<engine::Text> _txtMemberCount;
  engine::Ref<Arvelin::UIButton> _btnInfo;

 protected:
  void Awake() override;

 private:
  uint64_t _guildUid = 0;
  uint32_t _markSeq = 0;
};

// One relation another guild asked for, with its answer.
class UISlot_GuildDiplomacyWaitingScrollItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildDiplomacyWaitingScrollItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_GuildDiplomacyWaitingScrollItem>& f);
  // [request (sNetGuildDiplomacyT)].
  void Setup(const engine::AnyArgs& args_) override;
  using Arvelin::UISlot::Init;
  void Init();
  void UpdateUI();
  void Approve(bool accept);
  uint64_t GuildUid() const;

  engine::Ref<engine::Image> _friendly;
  engine::Ref<engine::Image> _antagonistic;
  engine::Ref<engine::Image> _imgMarkBG;
  engine::Ref<engine::Image> _imgMark;
  engine::Ref<engine::Text> _txtName;
  engine::Ref<engine::Text> _txtLevel;
  engine::Ref<engine::Text> _txtMemberCount;
  engine::Ref<Arvelin::UIButton> _btnRefusal;
  engine::Ref<Arvelin::UIButton> _btnAccept;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<NetPacket::sNetGuildDiplomacyT> _guildData;
  uint32_t _markSeq = 0;
};

// One other guild's profile and what the player may do about it.
class UIPopup_GuildDiplomacyInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIPopup_GuildDiplomacyInfo, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_GuildDiplomacyInfo>& f);
  // [guild uid (uint64_t)].
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateUI(const std::shared_ptr<NetPacket::sNetApiGuildDiplomacyInfoT>& info);
  void SetButtonUI();
  void SetButtonActive();
  void Request(eNetGuildDiplomacy diplomacy);
  void Force();
  void Cancel();
  uint64_t ShownGuildUid() const { return _guildUid; }

  engine::Ref<engine::RectTransform> _content;
  engine::Ref<engine::Image> _imgMarkBg;
  engine::Ref<engine::Image> _imgMark;
  engine::Ref<engine::Text> _txtLevel;
  engine::Ref<engine::Text> _txtName;
  engine::Ref<engine::Slider> _sldExp;
  engine::Ref<engine::Text> _txtExp;
  engine::Ref<engine::Text> _txtExpPer;
  engine::Ref<engine::Text> _txtMasterName;
  engine::Ref<engine::Text> _txtMember;
  engine::Ref<engine::Text> _txtPower;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnForceAntagonicstic;
  engine::Ref<Arvelin::UIButton> _btnAntagonicstic;
  engine::Ref<Arvelin::UIButton> _btnFriendly;
  engine::Ref<Arvelin::UIButton> _btnAntagonicsticCancel;
  engine::Ref<Arvelin::UIButton> _btnFriendlyCancel;
  engine::Ref<engine::Text> _txtBtnNotice;

 protected:
  void Awake() override;

 private:
  void ShowActions(bool request);
  void OpenForceDialog();

  uint64_t _guildUid = 0;
  std::string _guildName;
  uint32_t _markSeq = 0;
};

// The guild search and the relation requests waiting for an answer.
class UIPopup_GuildDiplomacyManage : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIPopup_GuildDiplomacyManage, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_GuildDiplomacyManage>& f);
  void Setup(const engine::AnyArgs& args_) override;
  using Arvelin::UIEntry::Init;
  void Init();
  void InitSearch();
  void InitWaiting(bool on);
  void Send_GuildSearch(const std::string& name);
  void Send_GuildDiplomacyRequestList();
  void RefreshWaitingScroll();

  engine::Ref<Arvelin::UIToggle> _tglSerch;
  engine::Ref<Arvelin::UIToggle> _tglWaiting;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<engine::RectTransform> _serach;
  engine::Ref<engine::InputField> _ipfSearch;
  engine::Ref<Arvelin::UIButton> _btnSearch;
  engine::Ref<engine::Image> _searchWait;
  engine::Ref<UILoopVerticalScrollRect> _searchScroll;
  engine::Ref<engine::Image> _searchEmpty;
  engine::Ref<engine::RectTransform> _waiting;
  engine::Ref<UILoopVerticalScrollRect> _waitingScroll;
  engine::Ref<engine::Image> _waitingRedDot;

 protected:
  void Awake() override;

 private:
  void FillWaiting();
  void SearchDone();

  std::string _preSearchName;
};

// The tab: the relation list, the management button and the two panels.
class UIEntry_GuildDiplomacy : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildDiplomacy, UIEntry_GuildPage)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildDiplomacy>& f);
  // [a flag the lobby passes, not read].
  void Setup(const engine::AnyArgs& args_) override;
  void ClearData() override;
  void SendHttp_GuildDiplomacyList();
  void RefreshDiplomacyScroll();
  UIPopup_GuildDiplomacyInfo* Info() const { return _info.Get(); }

  engine::Ref<UILoopVerticalScrollRect> _scroll;
  engine::Ref<Arvelin::UIButton> _btnDiplomacyManage;
  engine::Ref<engine::Image> _loading;
  engine::Ref<engine::Image> _empty;
  engine::Ref<engine::Image> _manageRedDot;
  engine::Ref<UIPopup_GuildDiplomacyManage> _manage;
  engine::Ref<UIPopup_GuildDiplomacyInfo> _info;

 protected:
  void Awake() override;
};

void RegisterGuildDiplomacyTemplates();
// The tab's parts once the lobby's template built it at `path`.
void FinishGuildDiplomacyPage(engine::TemplateContext& t, UIEntry_GuildDiplomacy& page, const std::string& path);

}  // namespace VORN
