#pragma once
// The pages the guild lobby and the matching window host. They are entries
// of their window, shown and hidden with it, set up from arguments.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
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

// A page the lobby selects: set up on entering, cleared with the lobby's data.
class UIEntry_GuildPage : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_GuildPage, Arvelin::UIEntry)

 public:
  void Setup(const engine::AnyArgs& args_) override;
  virtual void ClearData();

 protected:
  UIEntry_GuildPage() = default;
};

// The information page: the guild view, fetched on the lobby's first tab.
class UIEntry_GuildInfo : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildInfo, UIEntry_GuildPage)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildInfo>& f);
  // [force (bool)]: true fetches the view again, false reuses a held one.
  void Setup(const engine::AnyArgs& args_) override;
  void ClearData() override;
  // An attendance's guild experience: added at once when the view is held,
  // else when it arrives.
  void AttendancePoint(int64_t exp);
  bool HasData() const { return static_cast<bool>(_guildViewInfo); }

  engine::Ref<engine::Text> _txtGuildName;
  engine::Ref<engine::Text> _txtLevel;

 private:
  void ShowView();

  std::shared_ptr<NetPacket::sNetApiGuildViewInfoT> _guildViewInfo;
  int64_t _heldAttendanceExp = 0;
};

// A least form until the members tab is built: UIEntry_GuildMember
class UIEntry_GuildMember : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildMember, UIEntry_GuildPage)
};
// A least form until the achievements tab is built: UIEntry_GuildAchievement
class UIEntry_GuildAchievement : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildAchievement, UIEntry_GuildPage)

 public:
  void ClearDatas() { ClearData(); }
};
// A least form until the guild dungeon tab is built: UIEntry_GuildDungeon
class UIEntry_GuildDungeon : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildDungeon, UIEntry_GuildPage)
};
// A least form until the guild craft tab is built: UIEntry_GuildCraft
class UIEntry_GuildCraft : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildCraft, UIEntry_GuildPage)
};
// A least form until the join-request list is built: UIEntry_GuestRequestList
class UIEntry_GuestRequestList : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuestRequestList, UIEntry_GuildPage)
};
// A least form until the diplomacy tab is built: UIEntry_GuildDiplomacy
class UIEntry_GuildDiplomacy : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildDiplomacy, UIEntry_GuildPage)
};
// A least form until the settings tab is built: UIEntry_GuildSetting
class UIEntry_GuildSetting : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildSetting, UIEntry_GuildPage)
};
// A least form until the trade ships tab is built: UIEntry_GuildTrade
class UIEntry_GuildTrade : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildTrade, UIEntry_GuildPage)
};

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

// A least form until the creation form is built: UIEntry_GuildManageMentInfo
class UIEntry_GuildManageMentInfo : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildManageMentInfo, UIEntry_GuildPage)
};

// A least form until the player's request list is built: UIEntry_JoinRequestList
class UIEntry_JoinRequestList : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_JoinRequestList, UIEntry_GuildPage)

 public:
  using GuildRow = std::shared_ptr<NetPacket::sNetApiGuildListT>;
  void OnShowGuildList();
  void OnSearchGuild(const std::string& name);
};

}  // namespace VORN
