#pragma once
// The channel list of the minimap: how crowded each channel of the map is,
// the player's own channel marked, and a move of the heroes to the channel
// chosen. The requests go through the client state.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/math/Color.h"
#include "framework/UIControl.h"

namespace engine {
class GridLayoutGroup;
class ScrollRect;
class Text;
}  // namespace engine

namespace Arvelin {
class UIButton;
}

namespace VORN {

namespace NetPacket::C2S {
struct sNetRecv_TerrainChannelInfoT;
struct sNetRecv_MoveChannelT;
}  // namespace NetPacket::C2S

class UISlot_Channel;

class UIEntry_ChannelList : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ChannelList, Arvelin::UIEntry)

 public:
  enum class ChannelState : int32_t { SMOOTH = 0, NORMAL = 1, CONGESTED = 2, SATURATED = 3, MAX = 4 };
  struct ChannelStateData {
    ChannelState _State = ChannelState::SMOOTH;
    engine::Color _Color;
    std::string _ChannelStateKey;
    float _CrowdMaxRate = 0.0f;
  };
  // Rows built from one reply; the rest are dropped with a log line.
  static constexpr size_t kMaxRows = 100;

  static void RegisterTemplate();

  void Setup(const engine::AnyArgs&) override {}
  void InitChannelList();
  void OpenChannelList();
  void Hide() override;
  void SetChannelList(const std::shared_ptr<NetPacket::C2S::sNetRecv_TerrainChannelInfoT>& reply);
  // The first state whose maximum covers the rate in percent; -1 for no rate.
  static int32_t GetChannelStateIndex(float crowdRate);
  void MoveScrollPosition();
  void SelectChannel(UISlot_Channel* row);
  void MoveChannel();
  void ReadyMoveChannel();
  void RecvPkt_MoveChannel(const std::shared_ptr<NetPacket::C2S::sNetRecv_MoveChannelT>& reply);
  void ClearScroll();

  const std::vector<engine::Ref<UISlot_Channel>>& Rows() const { return _lstChannelList; }
  UISlot_Channel* CurrentSelectChannel() const { return _CurrentSelectChannel.Get(); }
  bool IsListShown() const;

  engine::Ref<engine::ScrollRect> _ChannelScrollList;
  engine::Ref<engine::GridLayoutGroup> _channelContentsGrid;
  engine::Ref<engine::GameObject> _ChannelItemPrototype;
  engine::Ref<Arvelin::UIButton> _BtnChannelMove;

 private:
  engine::Ref<UISlot_Channel> _CurrentSelectChannel;
  std::vector<engine::Ref<UISlot_Channel>> _lstChannelList;
  std::array<ChannelStateData, 4> _ChannelStateData{};
  bool _stateDataBuilt = false;
  int64_t _CurMapIndex = 0;
};

class UISlot_Channel : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_Channel, Arvelin::UISlot)

 public:
  using ClickHandler = std::function<void(UISlot_Channel*)>;

  void Setup(const engine::AnyArgs&) override {}
  void InitChannelData(int32_t channelId, const UIEntry_ChannelList::ChannelStateData& state, ClickHandler onClick);
  void SelectChannel();
  void UnSelectChannel();
  int32_t ChannelID() const { return _ChannelID; }
  UIEntry_ChannelList::ChannelState State() const { return _ChannelState; }
  bool IsPossibleMoveChannel() const { return _ChannelState != UIEntry_ChannelList::ChannelState::SATURATED; }

  engine::Ref<engine::Text> _TxtChannelNumber;
  engine::Ref<engine::Text> _TxtCahnnelState;
  engine::Ref<engine::GameObject> _SelectImgObj;
  engine::Ref<Arvelin::UIButton> _BtnChannel;

 protected:
  void OnDestroy() override;

 private:
  UIEntry_ChannelList::ChannelState _ChannelState = UIEntry_ChannelList::ChannelState::SMOOTH;
  int32_t _ChannelID = 0;
  ClickHandler _onClick;
};

}  // namespace VORN
