#pragma once
// The pages the guild lobby and the matching window host. They are entries
// of their window, shown and hidden with it, set up from arguments.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "messages/common/GuildRecords_generated.h"
#include "rx/Disposable.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UISmallComponents.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

namespace NetPacket {
struct sNetApiGuildViewInfoT;
struct sNetApiGuildListT;
}  // namespace NetPacket
namespace NetPacket::C2S {
struct sNetRecv_GuildCreateT;
}
namespace guild {
enum class eMarkLog;
}

class cGuildData;

// A page the lobby selects: set up on entering, cleared with the lobby's data.
class UIEntry_GuildPage : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_GuildPage, Arvelin::UIEntry)

 public:
  void Setup(const engine::AnyArgs& args_) override;
  virtual void ClearData();

 protected:
  UIEntry_GuildPage() = default;
};

// The information page: the guild view, fetched on the lobby's first tab,
// the experience bar, the day's donations and the benefit text.
class UIEntry_GuildInfo : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildInfo, UIEntry_GuildPage)

 public:
  static constexpr size_t kDonations = 2;  // normal (VIS), paid (FESO)
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildInfo>& f);
  // [force (bool)]: true fetches the view again, false reuses a held one.
  void Setup(const engine::AnyArgs& args_) override;
  void ClearData() override;
  // An attendance's guild experience: added at once when the view is held,
  // else when it arrives.
  void AttendancePoint(int64_t exp);
  void UpdateGuildInfo(cGuildData& guild);
  void OnClickDonation(size_t idx);
  bool HasData() const { return _isDataInit; }

  engine::Ref<engine::Image> _imgMarkBG;
  engine::Ref<engine::Image> _imgMarkIcon;
  engine::Ref<engine::Text> _txtLevel;
  engine::Ref<engine::Text> _txtGuildName;
  engine::Ref<engine::Text> _txtExpPer;
  engine::Ref<engine::Text> _txtExpVal;
  engine::Ref<engine::Text> _txtLeader;
  engine::Ref<engine::Text> _txtMemberCnt;
  engine::Ref<engine::Text> _txtPower;
  engine::Ref<engine::Text> _txtBenefit;
  engine::Ref<engine::Text> _txtNotice;
  engine::Ref<engine::Text> _txtDonationCnt;
  engine::Ref<engine::Slider> _expSlider;
  engine::Ref<Arvelin::UIButton> _btnBenefitInfo;
  std::array<engine::Ref<engine::Text>, kDonations> _txtPointDonations;
  std::array<engine::Ref<engine::Text>, kDonations> _txtExpDonations;
  std::array<engine::Ref<engine::Text>, kDonations> _txtCost;
  std::array<engine::Ref<engine::Image>, kDonations> _imgDonationBlinds;
  std::array<engine::Ref<Arvelin::UIButton>, kDonations> _btnDonations;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void OnView(const std::shared_ptr<NetPacket::sNetApiGuildViewInfoT>& view);
  void ShowMark(int32_t iconIdx, int32_t iconColorIdx, int32_t bgIdx, int32_t bgColorIdx, guild::eMarkLog log);

  bool _isDataInit = false;
  int64_t _attendanceExp = 0;
  std::vector<engine::RoutineHandle> _markLoads;
};

// The members tab (GuildMemberPage.h).
class UIEntry_GuildMember;
// The achievements tab (GuildAchievementPage.h).
class UIEntry_GuildAchievement;
// The guild dungeon tab (GuildDungeonPage.h).
class UIEntry_GuildDungeon;
// The craft tab (GuildCraft.h) and the diplomacy tab (GuildDiplomacy.h).
class UIEntry_GuildCraft;
class UIEntry_GuildDiplomacy;
// The tax distribution page (GuildTaxPage.h).
class UIEntry_GuildTaxMemberInfo;

// One guild of the list pages: rank, mark, leader, level, members and a
// join button, or the waiting mark with its cancel button once requested.
class UISlot_GuildScrollItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildScrollItem, Arvelin::UISlot)

 public:
  using OnUid = std::function<void(uint64_t)>;
  static void DeclareFields(engine::WidgetFields<UISlot_GuildScrollItem>& f);
  // [guild (sNetApiGuildListT), requested (bool), join or cancel completion,
  //  show the waiting mark (optional bool)].
  void Setup(const engine::AnyArgs& args_) override;
  uint64_t GuildUid() const { return _guildUid; }
  bool JoinLooksDisabled() const { return _joinLooksDisabled; }

  engine::Ref<engine::Image> _imgRank;
  engine::Ref<engine::Text> _txtRankOrder;
  engine::Ref<engine::Text> _txtGuildName;
  engine::Ref<engine::Image> _imgGuildMarkBG;
  engine::Ref<engine::Image> _imgGuildMarkIcon;
  engine::Ref<engine::Text> _txtGuildLeader;
  engine::Ref<engine::Text> _txtGuildLevel;
  engine::Ref<engine::Text> _txtGuildMemberCnt;
  engine::Ref<UIButtonColor> _btnJoin;
  engine::Ref<engine::RectTransform> _objWait;
  engine::Ref<Arvelin::UIButton> _btnCancel;

 protected:
  void Awake() override;

 private:
  void OnClickJoin();
  void OnClickCancel();
  void SetJoinLook(bool disabled);
  void ShowMark(int32_t mark);

  uint64_t _guildUid = 0;
  bool _joinLooksDisabled = false;
  // A pooled row is set up again before its sprites arrive: only the
  // latest set-up's sprites are taken.
  uint32_t _setupSeq = 0;
  OnUid _onClickJoinReqFunc;
  OnUid _onClickCancelReqFunc;
};

// The matching window's guild list page: the guilds it holds (the web
// list pages fetched so far, or a search), shown a page at a time.
class UIEntry_GuildList : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildList, UIEntry_GuildPage)

 public:
  using GuildRow = std::shared_ptr<NetPacket::sNetApiGuildListT>;
  using OnFresh = std::function<void(std::vector<GuildRow>&)>;
  using OnJoined = std::function<void(uint64_t)>;
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildList>& f);
  // [OnFresh, OnJoined, force fetch (bool), requested uids (optional)].
  void Setup(const engine::AnyArgs& args_) override;
  void ClearData() override;
  void OnShowGuildList(OnFresh onFresh, OnJoined onJoined, bool force);
  void OnSearchGuild(std::vector<GuildRow> found, OnJoined onJoined);
  // The scroll list's wish for more rows: the next page of the held guilds.
  void AddItemFunc(const OnJoined& onJoined);
  void CompleteAddItem();
  std::vector<GuildRow>& HeldGuilds() { return _guildDatas; }
  // The guilds handed to the scroll list so far, in their order.
  std::vector<GuildRow> ShownGuilds() const;
  const OnJoined& JoinCompletion() const { return _onJoined; }

  engine::Ref<UILoopVerticalScrollRect> _scrollRect;
  engine::Ref<engine::Text> _txtNotice;
  engine::Ref<engine::Image> _imgLoadAnim;
  engine::Ref<Arvelin::UIButton> _btnAutoSignUp;

 protected:
  void Awake() override;

 private:
  void ShowFirstPage();
  void InitFirstPage(bool markRequested);

  int32_t _itemAddCnt = 1;
  std::optional<std::vector<uint64_t>> _joinReqGuildUids;
  std::vector<GuildRow> _guildDatas;
  // The held guilds the pages show, in their order.
  std::vector<GuildRow> _pageDatas;
  OnJoined _onJoined;
  rx::Disposable _completeAdd;
};

// The guild's name, announcement, mark and join type: the creation page of
// the matching window, or the first page of the lobby's settings tab.
class UIEntry_GuildManageMentInfo : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildManageMentInfo, UIEntry_GuildPage)

 public:
  static constexpr size_t kJoinTypes = 4;
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildManageMentInfo>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void SetupMarkImg(int32_t mark);
  // The rename popup's completion.
  void OnChangeGuildName(const std::string& name);
  bool IsValidInputName() const;
  void OnClickApprovalJoin(bool on);
  void OnClickFreeJoin(bool on);
  void OnClickSecretJoin(bool on);
  void OnClickSetPassward(bool on);
  void OnClickNameCheck();
  void OnClickSetup();
  // The matching window's completion of a created guild.
  void OnCreateGuild(const NetPacket::C2S::sNetRecv_GuildCreateT& reply);

  eNetGuildJoinType JoinType() const { return _joinType; }
  bool IsOverlap() const { return _isOverlap; }
  int32_t GuildMark() const { return _guildMark; }

  engine::Ref<engine::Image> _imgGuildMarkBG;
  engine::Ref<engine::Image> _imgGuildMarkIcon;
  engine::Ref<Arvelin::UIButton> _btnMarkChange;
  engine::Ref<engine::InputField> _guildName;
  engine::Ref<Arvelin::UIButton> _btnInputNameCheck;
  engine::Ref<engine::InputField> _introduce;
  engine::Ref<engine::Text> _txtPassword;
  engine::Ref<Arvelin::UIButton> _btnPassword;
  engine::Ref<Arvelin::UIButton> _btnSetup;
  engine::Ref<engine::Text> _txtCreateCost;
  std::array<engine::Ref<Arvelin::UIToggle>, kJoinTypes> _tglJoinStatus;

 protected:
  void Awake() override;

 private:
  void SelectJoinToggle(int32_t idx);
  void SetJoinType(eNetGuildJoinType type, bool keepPassword);

  eNetGuildJoinType _joinType = eNetGuildJoinType::APPROVAL;
  bool _isOverlap = false;
  std::string _prevName;
  // The name whose check is out: the same name is not asked twice.
  std::optional<std::string> _checkingName;
  int32_t _guildMark = 3314669;
  uint32_t _markSeq = 0;
};

// The settings tab: the management form, and the tax page where the tax
// hand-out is open.
class UIEntry_GuildSetting : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildSetting, UIEntry_GuildPage)

 public:
  enum class eGuildContentsType : int32_t { SETTING = 0, TAX = 1 };
  static constexpr size_t kPages = 2;
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildSetting>& f);
  void Setup(const engine::AnyArgs& args_) override;
  Arvelin::UIEntry* GetUIEntry() const;
  eGuildContentsType CurUIType() const { return _curUIType; }

  std::array<engine::Ref<Arvelin::UIToggle>, kPages> _contentsToggle;
  engine::Ref<UIEntry_GuildManageMentInfo> _manageInfo;
  engine::Ref<UIEntry_GuildTaxMemberInfo> _taxInfo;

 protected:
  void Awake() override;
  void Update() override;

 private:
  UIEntry_GuildPage* PageAt(size_t i) const;
  void ShowPage(size_t i);

  eGuildContentsType _curUIType = eGuildContentsType::SETTING;
  std::array<bool, kPages> _seenOn{};
};

// One family's request to join, answered here.
class UISlot_GuildRequestScrollItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildRequestScrollItem, Arvelin::UISlot)

 public:
  using OnUid = std::function<void(uint64_t)>;
  static void DeclareFields(engine::WidgetFields<UISlot_GuildRequestScrollItem>& f);
  // [request (sNetApiGuildJoinReqInfoT), completion taking the family uid].
  void Setup(const engine::AnyArgs& args_) override;
  void OnJoinResponse(bool accept);
  uint64_t FamilyUid() const { return _familyUid; }

  engine::Ref<engine::Text> _txtLevel;
  engine::Ref<engine::Text> _txtFamilyName;
  engine::Ref<engine::Text> _txtPower;
  engine::Ref<Arvelin::UIButton> _btnAccept;
  engine::Ref<Arvelin::UIButton> _btnRefuse;

 protected:
  void Awake() override;

 private:
  uint64_t _familyUid = 0;
  OnUid _onClickFunc;
};

// The guild's join requests; the lobby holds the list.
class UIEntry_GuestRequestList : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuestRequestList, UIEntry_GuildPage)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_GuestRequestList>& f);
  // [requests (vector of sNetApiGuildJoinReqInfoT), completion taking a family uid].
  void Setup(const engine::AnyArgs& args_) override;
  void ClearData() override;

  engine::Ref<UILoopVerticalScrollRect> _scrollRect;
};

// The player's own join requests, each with its cancel.
class UIEntry_JoinRequestList : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_JoinRequestList, UIEntry_GuildPage)

 public:
  using GuildRow = std::shared_ptr<NetPacket::sNetApiGuildListT>;
  using OnUid = std::function<void(uint64_t)>;
  static void DeclareFields(engine::WidgetFields<UIEntry_JoinRequestList>& f);
  // [cancel completion taking a guild uid, fetch again (bool)].
  void Setup(const engine::AnyArgs& args_) override;
  void ClearData() override;
  void OnShowGuildList();
  void OnSearchGuild(const std::string& name);
  const std::optional<std::vector<GuildRow>>& JoinReqDatas() const { return _joinReqDatas; }

  engine::Ref<UILoopVerticalScrollRect> _scrollRect;

 private:
  void ShowRequests(const std::vector<GuildRow>& rows);

  std::optional<std::vector<GuildRow>> _joinReqDatas;
  OnUid _onClickCancelJoinReqFunc;
};

}  // namespace VORN
