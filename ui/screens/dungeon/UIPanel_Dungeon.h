#pragma once
// The dungeon screen: the list face and the lobbies it hosts, the selection
// (mode, table index, difficulty) every lobby reads, the title line and the
// currency strip. The selection outlives closing.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cInstanceDungeonTable.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/screens/dungeon/UIEntry_DungeonList.h"

namespace VORN {

class UIPanel_Dungeon;
struct LoadSpriteData;

// A lobby the panel hosts: the party, limited-time, daily and tower lobbies
// are built on it.
class UIEntry_DungeonLobbyBase : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_DungeonLobbyBase, Arvelin::UIEntry)
 public:
  void Setup(const engine::AnyArgs& args_) override;
  void Show() override;
  void Hide() override;
  virtual void Close();
  UIPanel_Dungeon* panel() const { return _panel; }

 protected:
  UIEntry_DungeonLobbyBase() = default;
  UIPanel_Dungeon* _panel = nullptr;
};

class UIEntry_DungeonLobby;
class UIEntry_DemonicLobby;
class UIEntry_DailyLobby;
class UIEntry_VevirureLobby;

class UIPanel_Dungeon : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_Dungeon, Arvelin::UIPanel)
 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_Dungeon>& f);

  // Empty, or [64-bit index].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Back(engine::AnyArgs args_) override;
  void Show() override;
  void Hide() override;

  void SelectedDungeonIndex(eBountyHuterModeType mode, int64_t tableIndex, eNetMapDifficulty difficulty);
  void SelectedDungeonIndex(const std::shared_ptr<tbl::cInstanceBasicTable_Record>& record);
  void SetSelected(eBountyHuterModeType mode, int64_t tableIndex, eNetMapDifficulty difficulty);
  void SetSelected(eBountyHuterModeType mode, const tbl::cInstanceDungeonTable_Record& record);
  void UpdateUICurrency();
  void SetContents(std::string_view key);

  eBountyHuterModeType Mode() const { return _mode; }
  int64_t TableIndex() const { return _tableIndex; }
  eNetMapDifficulty Difficulty() const { return _difficulty; }
  const std::function<void(std::string)>& ContentsTextAct() const { return contentsTextAct; }

  engine::Ref<UITextTMPEx> _title;
  engine::Ref<UITextTMPEx> _contents;
  engine::Ref<Arvelin::UIButton> _backBtn;
  engine::Ref<Arvelin::UIButton> _homeBtn;
  engine::Ref<Arvelin::UIButton> _noticeBtn;
  engine::Ref<UIEntry_DungeonList> _list;
  engine::Ref<UIEntry_DungeonLobby> _dungeonLobby;
  engine::Ref<UIEntry_VevirureLobby> _vevirureLobby;
  engine::Ref<UIEntry_DemonicLobby> _demonicLobby;
  engine::Ref<UIEntry_DemonicLobby> _deadmanLobby;
  engine::Ref<UIEntry_DailyLobby> _dailyLobby;
  std::array<engine::Ref<UICurrency>, 3> _currencyCounts;
  engine::Ref<Arvelin::UIToggle> _tglCurrencyDrop;
  engine::Ref<engine::RectTransform> _goCurrencyDropList;
  std::array<engine::Ref<engine::Image>, 3> _currencyDropIcons;
  std::array<engine::Ref<UITextTMPEx>, 3> _currencyDropNames;
  std::array<engine::Ref<UITextTMPEx>, 3> _currencyDropCounts;

 protected:
  void Awake() override;

 private:
  void SelectPartyInstance();
  void SetCurrency(int slot, int64_t item1, int64_t item2);
  void SetDropIcon(size_t slot, int64_t item);
  void HideFacesBut(const engine::Component* target);
  void SetTitle(std::string_view key);

  eBountyHuterModeType _mode = eBountyHuterModeType::NONE;
  int64_t _tableIndex = 0;
  eNetMapDifficulty _difficulty = eNetMapDifficulty::NONE;
  std::function<void(std::string)> contentsTextAct;
  // Each drop row's icon load and the item it is for: a strip redrawn for
  // the same item keeps its picture, another item drops the load under way.
  std::array<std::shared_ptr<LoadSpriteData>, 3> _dropIconLoads;
  std::array<int64_t, 3> _dropIconItems{};
};

void RegisterDungeonScreenTemplates();

}  // namespace VORN
