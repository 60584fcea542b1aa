#pragma once
// The party list: the open parties of the world map, region by region and
// area by area, kept current from the server's list pushes; joining one,
// creating a party, or (as a leader) editing its settings.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "messages/common/PartyRecords_records.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/screens/party/PartyRules.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIEntry_PartySetting;
using PartyListPtr = std::shared_ptr<NetPacket::sNetNormalPartyListInfoT>;

class UISlot_PartyListCity : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PartyListCity, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_PartyListCity>& f);
  // [map record, the selected city (int64), the select action].
  void Setup(const engine::AnyArgs& args_) override;
  int64_t MapIndex() const { return _mapIndex; }

  engine::Ref<Arvelin::UIToggle> _tglCity;
  engine::Ref<engine::Image> _imgCity;
  engine::Ref<engine::Image> _imgOn;
  engine::Ref<engine::Text> _txtCityName;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::function<void(int64_t)> _selectAct;
  int64_t _mapIndex = 0;
  rx::Disposable _selectDispose;
};

class UISlot_PartyListArea : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PartyListArea, Arvelin::UISlot)

 public:
  using Selected = std::shared_ptr<rx::ReactiveProperty<int64_t>>;
  static void DeclareFields(engine::WidgetFields<UISlot_PartyListArea>& f);
  // [map record, the selected area (Selected), the list action].
  void Setup(const engine::AnyArgs& args_) override;
  int64_t MapIndex() const { return _mapIndex; }

  engine::Ref<Arvelin::UIToggle> _tglArea;
  engine::Ref<engine::Text> _txtAreaName;
  engine::Ref<engine::Image> _imgSelect;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Selected _reactiveMapIndex;
  rx::Disposable _selectDispose;
  int64_t _mapIndex = 0;
  std::function<void(int64_t)> _partyListAct;
};

class UISlot_PartyListInfo : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PartyListInfo, Arvelin::UISlot)

 public:
  static constexpr size_t kMemberPositions = 4;
  static void DeclareFields(engine::WidgetFields<UISlot_PartyListInfo>& f);
  // [the party, the map index (int64) it is listed under].
  void Setup(const engine::AnyArgs& args_) override;
  uint64_t PartyId() const { return _partyId; }

  engine::Ref<Arvelin::UIButton> _btnJoin;
  std::array<engine::Ref<engine::Image>, kMemberPositions> _imgFaceSlots;
  std::array<engine::Ref<engine::Image>, kMemberPositions> _imgEmpty;
  std::array<engine::Ref<engine::Text>, kMemberPositions> _txtFaceLevel;
  engine::Ref<engine::Text> _txtArea;
  engine::Ref<engine::Text> _txtComment;
  engine::Ref<engine::Text> _txtLevel;
  engine::Ref<engine::Text> _txtJoinType;

 protected:
  void Awake() override;

 private:
  uint64_t _partyId = 0;
  int32_t _leaderLv = 0;
  int32_t _minLv = 0;
  int32_t _maxLv = 0;
};

class UIEntry_PartyList : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_PartyList, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_PartyList>& f);
  // [list of parties, map index (int64)].
  void Setup(const engine::AnyArgs& args_) override;
  void Setup(const std::vector<PartyListPtr>& parties, int64_t mapIndex);
  const std::vector<PartyListPtr>& Parties() const { return _partyListInfo; }
  int64_t ViewMapIndex() const { return _curViewMapIndex_; }

  engine::Ref<engine::Text> _txtNoList;
  engine::Ref<UILoopVerticalScrollRect> _loopScroll;

 protected:
  void Awake() override;

 private:
  PartyListPtr Find(uint64_t partyId) const;
  void Redraw();

  std::vector<PartyListPtr> _partyListInfo;
  int64_t _curViewMapIndex_ = 0;
};

class UIPopup_PartyList : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_PartyList, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_PartyList>& f);
  void Open(engine::AnyArgs args_) override;
  void Hide() override;
  void SetMapInfo(int64_t mapIndex);
  void SetPartyInfo(int64_t mapIndex);
  void SendPkt_PartyList(int64_t mapIndex, std::function<void()> action);
  void SendPkt_PartySearch(const std::string& text);
  void RefreshPartyList();
  void OpenSetMapInfo();
  int64_t SelectedCity() const { return _curSelectCityIndex->Value(); }
  int64_t SelectedArea() const { return _curSelectAreaIndex->Value(); }
  const std::vector<party::MapRecord>& CityRecords() const { return _cityMapRecords; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnCreate;
  engine::Ref<Arvelin::UIButton> _btnSearch;
  engine::Ref<Arvelin::UIButton> _btnRefresh;
  engine::Ref<Arvelin::UIButton> _btnPartySetting;
  engine::Ref<engine::InputField> _infPartyNameKey;
  engine::Ref<engine::Text> _txtRefreshSec;
  engine::Ref<UILoopHorizontalScrollRect> _scrollCity;
  engine::Ref<UILoopVerticalScrollRect> _scrollArea;
  engine::Ref<UIEntry_PartyList> _partyList;
  engine::Ref<UIEntry_PartySetting> _partySetting;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Bumped at each opening: a reply of an earlier one changes nothing.
  uint32_t _openSerial = 0;
  std::vector<party::MapRecord> _cityMapRecords;
  std::shared_ptr<rx::ReactiveProperty<int64_t>> _curSelectCityIndex =
      std::make_shared<rx::ReactiveProperty<int64_t>>(0);
  std::shared_ptr<rx::ReactiveProperty<int64_t>> _curSelectAreaIndex =
      std::make_shared<rx::ReactiveProperty<int64_t>>(0);
  rx::Disposable _refreshDispose;
  int32_t _refreshCoolTime = 0;
};

namespace party {
// The areas listed for a viewed map: its region's cities and fields with
// normal parties, or every normal-party dungeon map; none otherwise.
std::vector<MapRecord> AreasOf(const MapRecord& viewed);
// Whether the player's level is more than 10 from the leader's.
bool LevelFarApart(int32_t myLevel, int32_t leaderLevel);
}  // namespace party

void RegisterPartyListTemplates();

}  // namespace VORN
