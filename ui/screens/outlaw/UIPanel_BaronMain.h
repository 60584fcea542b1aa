#pragma once
// The outlaw screen: the player's outlaw history, the outlaws that can be
// chased now (a cached list) and the season ranking with the player's own
// row. Its request wrappers are what the rows' chases send through.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "messages/c2s/Outlaw_records.h"
#include "messages/c2wb/Ranking_records.h"
#include "messages/common/OutlawRecords_records.h"
#include "ui/framework/UIActiveWindows.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace engine {
template <class T>
class WidgetFields;
class Image;
}

namespace VORN {

class UILoopScrollRect;

// The guild name and both mark images of a row; a mark of 0 hides the name
// and leaves the images as they were.
struct BaronGuildLabels {
  engine::Ref<Arvelin::UITextTMP> name;
  engine::Ref<Arvelin::UIImage> icon;
  engine::Ref<Arvelin::UIImage> bg;
};

class UISlot_BaronHistoryItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_BaronHistoryItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_BaronHistoryItem>& f);
  // [sNetBaronHistoryInfoT].
  void Setup(const engine::AnyArgs& args_) override;
  // The chase of the family the player lost to.
  void OnClickChase();
  uint64_t UserUid() const { return _userUid; }
  bool IsValidTraceCnt() const { return _isValidTraceCnt; }

  engine::Ref<Arvelin::UITextTMP> _txtFamilyName;
  engine::Ref<Arvelin::UITextTMP> _txtGuildName;
  engine::Ref<Arvelin::UIImage> _imgGuildMarkIcon;
  engine::Ref<Arvelin::UIImage> _imgGuildMarkBG;
  engine::Ref<Arvelin::UITextTMP> _txtState;
  engine::Ref<Arvelin::UITextTMP> _txtRecordTime;
  engine::Ref<Arvelin::UIImage> _imgResult;
  engine::Ref<Arvelin::UIButton> _btnChase;
  engine::Ref<Arvelin::UITextTMP> _txtChase;

 protected:
  void Awake() override;

 private:
  uint64_t _userUid = 0;
  // The family's name as typed (its label holds it escaped).
  std::string _familyName;
  bool _isValidTraceCnt = false;
  bool _isBattleKillType = false;
  // Counts the set-ups, so that a sprite asked for an earlier entry is dropped.
  uint64_t _setupCount = 0;
};

class UISlot_BaronTraceItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_BaronTraceItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_BaronTraceItem>& f);
  // [sNetBaronLevelInfoT].
  void Setup(const engine::AnyArgs& args_) override;
  // The chase of the outlaw of this row.
  void OnClickChase();
  const std::shared_ptr<NetPacket::sNetBaronLevelInfoT>& Data() const { return _data; }

  engine::Ref<Arvelin::UITextTMP> _txtFamilyName;
  engine::Ref<Arvelin::UITextTMP> _txtGuildName;
  engine::Ref<Arvelin::UIImage> _imgGuildMarkIcon;
  engine::Ref<Arvelin::UIImage> _imgGuildMarkBG;
  engine::Ref<Arvelin::UITextTMP> _txtLevel;
  engine::Ref<Arvelin::UIButton> _btnChase;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<NetPacket::sNetBaronLevelInfoT> _data;
  uint64_t _setupCount = 0;
};

class UISlot_BaronRankItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_BaronRankItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_BaronRankItem>& f);
  // [sNetBaronRankingInfoT].
  void Setup(const engine::AnyArgs& args_) override;
  void ShowGuildMark(uint32_t mark);
  void ShowChangeRanker(int32_t change);

  engine::Ref<Arvelin::UIImage> _imgRank;
  engine::Ref<Arvelin::UITextTMP> _txtRank;
  engine::Ref<Arvelin::UITextTMP> _txtFamilyName;
  engine::Ref<Arvelin::UITextTMP> _txtGuildName;
  engine::Ref<Arvelin::UIImage> _imgGuildMarkIcon;
  engine::Ref<Arvelin::UIImage> _imgGuildMarkBG;
  engine::Ref<Arvelin::UITextTMP> _txtKill;
  engine::Ref<Arvelin::UITextTMP> _txtDead;
  engine::Ref<Arvelin::UITextTMP> _txtPoint;
  engine::Ref<Arvelin::UIImage> _imgChangeArrow;
  engine::Ref<Arvelin::UITextTMP> _txtChange;

 private:
  uint64_t _setupCount = 0;
};

class UIPanel_BaronMain : public UIPanel_Active {
  VORN_ENGINE_TYPE(UIPanel_BaronMain, UIPanel_Active)

 public:
  static constexpr size_t kTaps = 3;
  static void DeclareFields(engine::WidgetFields<UIPanel_BaronMain>& f);
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void OnClickTap(bool isClick, int32_t tapIdx);
  void MyRankDataSetup(uint32_t rank);

  // --- The requests; each callback runs on success only, the failures end
  // in the player's messages.
  using TraceInfoReply = std::shared_ptr<NetPacket::C2S::sNetRecv_BaronHistoryTargetTraceInfoT>;
  using TraceReply = std::shared_ptr<NetPacket::C2S::sNetRecv_BaronHistoryTargetTraceT>;
  using LevelList = std::vector<std::shared_ptr<NetPacket::sNetBaronLevelInfoT>>;
  using RankList = std::vector<std::shared_ptr<NetPacket::sNetBaronRankingInfoT>>;
  void SendPkt_BaronTargetTraceInfo(const std::string& familyName, uint64_t userUid,
                                    std::function<void(TraceInfoReply)> callBackFunc);
  void SendPkt_BaronTargetTrace(uint64_t targetUserUid, std::function<void(TraceReply)> callBackFunc);
  void SendPkt_BaronLevelList(std::function<void(const LevelList&)> callBackFunc);
  void SendPkt_BaronLevelTrace(const NetPacket::sNetBaronLevelInfoT& userData,
                               std::function<void(std::shared_ptr<NetPacket::sNetBaronLevelTargetTraceInfoT>)> callBackFunc);
  // The web lists: a failed exchange calls nothing back.
  void SendPkt_BaronRankList(std::function<void(const RankList&)> callBackFunc);
  void SendPkt_BaronMyRanking(std::function<void(const NetPacket::C2WB::sNetRecv_MyBaronRankingT&)> callBackFunc);

  int64_t RecvBaronListTime() const { return _recvbaronListTime; }
  const LevelList& LevelDatas() const { return _levelDatas; }

  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnHome;
  std::array<engine::Ref<Arvelin::UIToggle>, kTaps> _tglTaps;
  engine::Ref<UILoopVerticalScrollRect> _historyList;
  engine::Ref<UILoopVerticalScrollRect> _baronList;
  engine::Ref<UILoopVerticalScrollRect> _rankList;
  engine::Ref<Arvelin::UITextTMP> _txtHistoryListNotice;
  engine::Ref<Arvelin::UITextTMP> _txtBaronListNotice;
  engine::Ref<Arvelin::UITextTMP> _txtRankListNotice;
  engine::Ref<Arvelin::UITextTMP> _txtBotNotice;
  engine::Ref<engine::RectTransform> _objMyRankInfo;
  engine::Ref<Arvelin::UIImage> _imgMyRank;
  engine::Ref<Arvelin::UITextTMP> _txtMyRank;
  engine::Ref<Arvelin::UITextTMP> _txtMyFamilyName;
  engine::Ref<Arvelin::UIImage> _imgMyGuildMarkIcon;
  engine::Ref<Arvelin::UIImage> _imgMyGuildMarkBG;
  engine::Ref<Arvelin::UITextTMP> _txtMyGuildName;
  engine::Ref<Arvelin::UITextTMP> _txtMyKill;
  engine::Ref<Arvelin::UITextTMP> _txtMyDead;
  engine::Ref<Arvelin::UITextTMP> _txtMyPoint;

 protected:
  void Awake() override;

 private:
  void ShowHistoryTab();
  void ShowBaronListTab();
  void ShowRankTab();
  void FillBaronList();
  void ShowLists(int32_t tapIdx);

  int64_t _recvbaronListTime = 0;
  LevelList _levelDatas;
  // Counts the ranking tab's visits, so that a late answer of an earlier one is dropped.
  uint64_t _rankVisit = 0;
  uint64_t _myRankSetups = 0;
};

namespace outlaw {
// A row's guild name and mark images; the sprites paint only while `current` holds.
void ShowGuildLabels(const BaronGuildLabels& labels, uint32_t mark, const std::string& guildName,
                     std::function<bool()> current);
// Family and guild names as typed: shown literally on the rich-text labels.
void SetName(Arvelin::UITextTMP* label, const std::optional<std::string>& name);
}  // namespace outlaw

void RegisterOutlawScreenTemplates();

}  // namespace VORN
