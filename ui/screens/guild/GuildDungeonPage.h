#pragma once
// The lobby's guild dungeon tab: the guild's boss dungeons, the chosen one's
// modes, power, experience, weekly clears and rewards; an officer opens a
// dungeon for the guild with a ticket from the guild storage, any member
// enters the open one, and a clear counts and unlocks the next mode.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "messages/common/NetList.h"
#include "messages/common/PartyRecords_generated.h"
#include "shell/events/EventRecords.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/screens/guild/GuildPages.h"
#include "ui/screens/guild/GuildTabRules.h"

namespace VORN {

namespace guild {
// The guild dungeon entered from the dungeon tab, until the instance ends:
// its clear is counted by an owner that lives for the process, since the
// way into the instance destroys the lobby, and the field screen drops the
// model's entered flag at that same clear.
struct EnteredGuildDungeon {
  int64_t dungeon = 0;
  eNetMapDifficulty mode = eNetMapDifficulty::NONE;
};
std::optional<EnteredGuildDungeon>& EnteredDungeon();
// An instance state: a clear of the entered dungeon counts it, as an end
// without one forgets it.
void OnGuildInstanceState(eNetInstanceState state);
}  // namespace guild

class UIItemIcon;
struct MaterialData;
namespace NetPacket {
struct sNetApiGuildInstanceInfoT;
}
namespace tbl {
struct cInstanceDungeonTable_Record;
struct cDropTable_Record;
}

// One dungeon of the list, with the open dungeon's countdown.
class UISlot_GuildDungeonItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildDungeonItem, Arvelin::UISlot)

 public:
  using OnClick = std::function<void(int64_t, engine::Image*)>;
  static void DeclareFields(engine::WidgetFields<UISlot_GuildDungeonItem>& f);
  // [row position, dungeon index, selected dungeon index, valid, selection action].
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateViewInfo();
  void UpdateTimerText(double remainSeconds);
  bool IsSameDungeon(int64_t selectedIdx);
  void OnTap();
  int64_t DungeonIdx() const { return _dungeonIdx; }
  bool IsCounting() const { return static_cast<bool>(_viewTimer); }

  engine::Ref<Arvelin::UIButton> _btnSlot;
  engine::Ref<engine::Image> _imgDungeonBG;
  engine::Ref<engine::Text> _txtBossName;
  engine::Ref<engine::Text> _txtTime;
  engine::Ref<engine::Image> _imgSelect;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void StopTimer();

  int64_t _dungeonIdx = 0;
  OnClick _onClickFunc;
  rx::Disposable _viewTimer;
  UIManagerSprites::Request _load;
  guildtab::TickingPattern _timerPattern;
  std::string _timerText;
};

class UIEntry_GuildDungeon : public UIEntry_GuildPage {
  VORN_ENGINE_TYPE(UIEntry_GuildDungeon, UIEntry_GuildPage)

 public:
  static constexpr size_t kModes = 4;          // NORMAL, HARD, NIGHTMARE, HELL_01
  static constexpr size_t kRewardPositions = 5;
  static void DeclareFields(engine::WidgetFields<UIEntry_GuildDungeon>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void OnClickDungeon(int64_t dungeonIdx, engine::Image* selectMark);
  void OnClickChallengeMode(bool isOn, int64_t dungeonIdx, eNetMapDifficulty mode);
  void UpdateDungeonBtn(int64_t openDungeonIdx);
  bool IsOpenDungeonCondition();
  void UpdateOpenBtnColor();
  void OnClickOpen();
  void OnClickEnter();
  void OnClickDetailInfo();
  // The items of the drop rows of `dropIndex`, each row's slots up to the first empty one.
  static std::vector<MaterialData> GetDungeonRewardItems(int64_t dropIndex);
  // DROP_ITEM_INDEX_01 to _10 for 0 to 9, else 0.
  static int64_t GetDropItemIndex(int32_t idx, const tbl::cDropTable_Record& drop);
  // The dungeon entered from here was cleared: nothing is chosen or open.
  void OnDungeonCleared();
  void OnDungeonOpen(int64_t dungeonIdx);

  int64_t SelectDungeonIdx() const { return _selectDungeonIdx; }
  eNetMapDifficulty CurMode() const { return _curMode; }
  bool HasOpenMaterial() const { return _hasOpenMaterial; }

  engine::Ref<engine::Image> _imgDungeonBG;
  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<engine::Text> _txtContent;
  std::array<engine::Ref<Arvelin::UIToggle>, kModes> _tglChallengeModes;
  engine::Ref<engine::Text> _txtRecommendPower;
  engine::Ref<engine::Text> _txtTeamPower;
  engine::Ref<engine::Text> _txtClearRewardExp;
  engine::Ref<engine::Text> _txtClearCnt;
  engine::Ref<engine::Text> _txtClearCondition;
  engine::Ref<Arvelin::UIButton> _btnDetailInfo;
  // One icon per reward position, built by the template.
  std::array<engine::Ref<UIItemIcon>, kRewardPositions> _rewardItems;
  engine::Ref<UILoopVerticalScrollRect> _dungeonItems;
  engine::Ref<Arvelin::UIButton> _btnDungeonOpen;
  engine::Ref<engine::Text> _txtDungeonOpen;
  engine::Ref<Arvelin::UIButton> _btnDungeonEnter;
  engine::Ref<engine::Image> _imgDungeonEnterBtnBlind;

 protected:
  void Awake() override;

 private:
  using InstanceList = NetPacket::NetList<std::shared_ptr<NetPacket::sNetApiGuildInstanceInfoT>>;
  void OnDungeonList(const InstanceList* list);
  void SetOpenMaterial(bool has);
  void ShowRewardIcons(const tbl::cInstanceDungeonTable_Record& row);
  void SetTogglesInteractable(bool on);
  void RefreshCells();

  int64_t _selectDungeonIdx = 0;
  eNetMapDifficulty _curMode = eNetMapDifficulty::NORMAL;
  engine::Ref<engine::Image> _imgPrevSelect;
  // The last material check: the label shows it white (a ticket) or red.
  bool _hasOpenMaterial = false;
  // The rows are built once at Setup; refreshes set the cells up again.
  std::vector<UILoopScrollRect::Row> _rows;
};

}  // namespace VORN
