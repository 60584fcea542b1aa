#pragma once
// The ranking screen: the peerage ranking of the season, the arena ranking
// and the family battle-power ranking, each a list and the player's own row,
// with the peerage rewards popup one tap away. The lists come from the web
// API through the peerage and ranking models.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Any.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "state/models/cRankData.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UIActiveWindows.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UILoopScrollRect;
class UISlot_ItemIcon;

using eRankCategory = cRankData::eRankCategory;

namespace ranking_ui {
// The rank change: its colour, the text and whether the arrow shows and
// turns over (a fall).
struct ChangeMark {
  bool arrow = false;
  bool turned = false;
  std::string color;
  std::string text;
};
ChangeMark ChangeOf(int32_t change);
// The medal sprite of ranks 1 to 3, none for the others.
const char* MedalOf(int64_t rank);
// "Season {0} : {1} ~ {2}" with the season's start and end as local dates;
// none when a date does not parse.
std::optional<std::string> SeasonLine(int64_t season, const std::string& start, const std::string& end);
// The buff lines of a rank's level-1 skill: each ability's name with its
// value, each line ending in a line break.
std::string BuffText(eNetPeerage rank);
}  // namespace ranking_ui

class UISlot_PeerageRank : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PeerageRank, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_PeerageRank>& f);
  // [category, cBaseRankItemData (battle power) or sNetPeerageRankingInfoT (peerage)].
  void Setup(const engine::AnyArgs& args_) override;
  void ShowRankerMark(int64_t rank);
  void ShowChangeRanker(int32_t change);

  engine::Ref<Arvelin::UIImage> _imgRankIcon;
  engine::Ref<Arvelin::UIImage> _imgRankUpDown;
  engine::Ref<Arvelin::UIImage> _imgPeerageIcon;
  engine::Ref<Arvelin::UIImage> _imgGuildIcon;
  engine::Ref<Arvelin::UIImage> _imgBGGuildIcon;
  engine::Ref<Arvelin::UITextTMP> _txtRank;
  engine::Ref<Arvelin::UITextTMP> _txtChangeRank;
  engine::Ref<Arvelin::UITextTMP> _txtPeerage;
  engine::Ref<Arvelin::UITextTMP> _txtName;
  engine::Ref<Arvelin::UITextTMP> _txtGuildName;
  engine::Ref<Arvelin::UITextTMP> _txtLevel;

 private:
  void ShowGuild(int32_t mark, const std::string& escapedName);
};

// The arena category's entry: a list and an own row that nothing fills.
class UIEntry_PvpRankList : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_PvpRankList, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_PvpRankList>& f);
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<UILoopScrollRect> _loopScroll;
  engine::Ref<UISlot_PeerageRank> _myRank;
};

class UIPanel_RankMain : public UIPanel_Active {
  VORN_ENGINE_TYPE(UIPanel_RankMain, UIPanel_Active)

 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_RankMain>& f);
  void Open(engine::AnyArgs args_) override;
  void SetCategory(eRankCategory category);
  void SetMyUI();
  void ShowRankerMark(int64_t rank);
  // What the reward button opens its popup with: the running or last season's reward index.
  static engine::AnyList RewardArgs();

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<Arvelin::UIButton> _btnShowReward;
  engine::Ref<Arvelin::UIToggle> _tglPeerageRank;
  engine::Ref<Arvelin::UIToggle> _tglFamilyBpRank;
  engine::Ref<Arvelin::UIToggle> _tglPvpRank;
  engine::Ref<Arvelin::UIImage> _imgMyRankIcon;
  engine::Ref<Arvelin::UIImage> _imgMyRankUpDown;
  engine::Ref<Arvelin::UIImage> _imgPeerageIcon;
  engine::Ref<Arvelin::UIImage> _imgMyGuildIcon;
  engine::Ref<Arvelin::UIImage> _imgMyBGGuildIcon;
  engine::Ref<Arvelin::UITextTMP> _txtMyRank;
  engine::Ref<Arvelin::UITextTMP> _txtMyPeerage;
  engine::Ref<Arvelin::UITextTMP> _txtMyName;
  engine::Ref<Arvelin::UITextTMP> _txtMyGuildName;
  engine::Ref<Arvelin::UITextTMP> _txtMyLevel;
  engine::Ref<Arvelin::UITextTMP> _txtSeasonOfPeerage;
  engine::Ref<Arvelin::UITextTMP> _txtNonSeason;
  engine::Ref<engine::RectTransform> _tfMyInfo;
  engine::Ref<engine::RectTransform> _tfScrollInfo;
  engine::Ref<engine::RectTransform> _tfMyBpInfo;
  engine::Ref<engine::RectTransform> _tfBpScrollInfo;
  engine::Ref<UILoopScrollRect> _loopScroll;
  engine::Ref<UILoopScrollRect> _familyBpLoopScroll;
  engine::Ref<UISlot_PeerageRank> _myBpItem;
  engine::Ref<UIEntry_PvpRankList> _pvpRankList;

 protected:
  engine::Routine Start() override;

 private:
  void SetPeerage();
  void SetFamilyBattlePower();
  void SetPvp();
};

class UISlot_SeasonReward : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_SeasonReward, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_SeasonReward>& f);
  // [page, season reward index, rank].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<Arvelin::UIImage> _imgGradeIcon;
  engine::Ref<Arvelin::UITextTMP> _txtGrade;
  engine::Ref<Arvelin::UITextTMP> _txtPoint;
  engine::Ref<Arvelin::UITextTMP> _txtBuff;
  engine::Ref<engine::RectTransform> _tfReward01;
  engine::Ref<Arvelin::UIImage> _imgReward01;
  engine::Ref<Arvelin::UITextTMP> _txtReward01;
  engine::Ref<engine::RectTransform> _tfReward02;
  engine::Ref<UISlot_ItemIcon> _itemIcon;
};

class UIPopup_PeerageReward : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_PeerageReward, Arvelin::UIPopup)

 public:
  enum class ePeerageRewardOption : int32_t { SEASON = 0, BUFF = 1, AURA = 2 };
  static void DeclareFields(engine::WidgetFields<UIPopup_PeerageReward>& f);
  // [season reward index].
  void Open(engine::AnyArgs args_) override;
  void Setup(ePeerageRewardOption option);

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIToggle> _tglSeasonReward;
  engine::Ref<Arvelin::UIToggle> _tglBuffReward;
  engine::Ref<Arvelin::UIToggle> _tglAuraReward;
  engine::Ref<engine::RectTransform> _tfSeason;
  engine::Ref<engine::RectTransform> _tfBuff;
  engine::Ref<engine::RectTransform> _tfAura;
  engine::Ref<UILoopScrollRect> _seasonLoopScroll;
  engine::Ref<UILoopScrollRect> _buffLoopScroll;
  engine::Ref<Arvelin::UITextTMP> _txtMarquessAura;
  engine::Ref<Arvelin::UITextTMP> _txtDukeAura;
  engine::Ref<Arvelin::UITextTMP> _txtGrandPrinceAura;

 protected:
  void Awake() override;

 private:
  int64_t _seasonRewardIndex = 0;
  std::vector<eNetPeerage> _peerageList;
  std::array<bool, 3> _built{};
  bool _isReady = false;
};

void RegisterRankMainTemplates();

}  // namespace VORN
