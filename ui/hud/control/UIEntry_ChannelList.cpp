/*
 * Shows a map's channels as rows, filled from the server's reply, and sends the chosen one back as
 * a move. Opening records the map index and sends the request; the reply is sorted, capped and
 * turned into row objects that call back into the list when tapped. The list keeps the rows and at
 * most one selection, and hiding it destroys them. A move raises a wait flag on UIManager that
 * blocks opening until the reply lowers it and starts the cool-down. InitChannelList must run
 * before a reply is shown, as rows take label and colour from the table it builds.
 */
#include "ui/hud/control/UIEntry_ChannelList.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/MyDebug.h"
#include "framework/UIButton.h"
#include "messages/c2s/Channel_records.h"
#include "messages/common/FieldRecords_records.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/HudLayout.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

VORN_REGISTER_TYPE(UIEntry_ChannelList)
VORN_REGISTER_TYPE(UISlot_Channel)

namespace {

using ChannelRate = std::shared_ptr<NetPacket::sNetChannelCrowdRateT>;

// Indexed by ChannelState, in percent. The lookup takes the first maximum that covers the rate, so
// the order here decides which state wins.
constexpr float kCrowdMax[4] = {Consts::VORN::CHANNEL_CROWD_SMOOTH_MAX, Consts::VORN::CHANNEL_CROWD_NORMAL_MAX,
                                Consts::VORN::CHANNEL_CROWD_CONGESTED_MAX, Consts::VORN::CHANNEL_CROWD_SATURATED_MAX};

}  // namespace

// ---- Crowd states.

int32_t UIEntry_ChannelList::GetChannelStateIndex(float crowdRate) {
  // NaN has no place on the scale; the -1 makes SetChannelList leave that channel out.
  if (std::isnan(crowdRate)) return -1;
  // In float, as the server's fraction times 100 (0.4 stays smooth).
  const float percent = crowdRate < 0.0f ? 0.0f : std::min(crowdRate, 1.0f) * 100.0f;
  // The rate is clamped first: -0.2 counts as 0 percent and 1.7 as 100. A rate equal to a maximum
  // still belongs to that state, because the comparison includes it.
  for (int32_t i = 0; i < 4; ++i)
    if (kCrowdMax[i] >= percent) return i;
  return -1;
}

void UIEntry_ChannelList::InitChannelList() {
  // The label texts are localized once, on the first call; later calls only hide the list and its
  // prototype again.
  if (!_stateDataBuilt) {
    _stateDataBuilt = true;
    const char* keys[4] = {"UI_SERVER_PEOPLE_COMFORT", "UI_SERVER_PEOPLE_NORMAL", "UI_SERVER_PEOPLE_CROWDED",
                           "UI_SERVER_PEOPLE_FULL"};
    const engine::Color colors[4] = {UISettings::COLOR_CHANNEL_CROWD_SMOOTH(), UISettings::COLOR_CHANNEL_CROWD_NORMAL(),
                                     UISettings::COLOR_CHANNEL_CROWD_CONGESTED(),
                                     UISettings::COLOR_CHANNEL_CROWD_SATURATED()};
    // The loop index serves as enum value, text, colour and maximum at once, so the four arrays
    // must keep the order of ChannelState.
    for (int32_t i = 0; i < 4; ++i)
      _ChannelStateData[static_cast<size_t>(i)] = {static_cast<ChannelState>(i), colors[i],
                                                    TableManager::GetLocalizeString(keys[i]), kCrowdMax[i]};
  }
  Hide();
  if (_ChannelItemPrototype) _ChannelItemPrototype->SetActive(false);
}

bool UIEntry_ChannelList::IsListShown() const { return gameObject()->activeSelf(); }

// ---- Opening and the rows.

void UIEntry_ChannelList::OpenChannelList() {
  // The same call opens and closes: a second press on an open list hides it and sends nothing.
  if (IsListShown()) {
    Hide();
    return;
  }
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  if (dm->isChannelMoveCoolTime()) {
    Utils::OpenMsg("ERRMSG_CHANNEL_MOVE_COOLTIME");
    return;
  }
  const eNetAreaType area = dm->curMapAreaType();
  if (area != eNetAreaType::ZONE_FIELD && area != eNetAreaType::ZONE_LIMIT) {
    Utils::OpenMsg("ERRMSG_NOT_MOVE_CHANNEL_AREA");
    return;
  }
  // A move is still waiting for its reply, so the press is dropped without a message.
  if (UIManager::_IsWaitChannelMove) return;
  // Remembered so that MoveChannel can tell whether the player is still on the map these rows were
  // asked for.
  _CurMapIndex = dm->curMapIndex();
  // The reply may come after the list is destroyed; the reference is tested in the callback before
  // it is used.
  engine::Ref<UIEntry_ChannelList> self(this);
  dm->SendTerrainChannelInfo(_CurMapIndex, [self](std::shared_ptr<NetPacket::C2S::sNetRecv_TerrainChannelInfoT> reply) {
    if (self && reply && reply->Result == eNetResultType::SUCCESS) self->SetChannelList(reply);
  });
  Show();
}

// The rows go first, so a hidden list holds neither rows nor a selection, and the next opening
// starts empty.
void UIEntry_ChannelList::Hide() {
  ClearScroll();
  UIEntry::Hide();
}

void UIEntry_ChannelList::ClearScroll() {
  // The selection refers to one of the rows destroyed below, so it is let go together with them.
  _CurrentSelectChannel = nullptr;
  for (engine::Ref<UISlot_Channel>& row : _lstChannelList)
    if (row) engine::Object::Destroy(row->gameObject());
  _lstChannelList.clear();
}

void UIEntry_ChannelList::SetChannelList(const std::shared_ptr<NetPacket::C2S::sNetRecv_TerrainChannelInfoT>& reply) {
  ClearScroll();
  // A reply that arrives after the player closed the list builds nothing; the old rows are gone by
  // then in either case.
  if (!IsListShown() || !reply) return;
  if (engine::ScrollRect* scroll = _ChannelScrollList.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
  std::vector<ChannelRate> rates;
  if (reply->ChannelCrowdRate)
    for (const ChannelRate& rate : reply->ChannelCrowdRate->List.Items())
      if (rate) rates.push_back(rate);
  // Rows stand in channel order whatever the order of the reply. Sorting before the cap means that
  // of 130 channels the 100 with the lowest ids stay.
  std::stable_sort(rates.begin(), rates.end(),
                   [](const ChannelRate& a, const ChannelRate& b) { return a->ChannelId < b->ChannelId; });
  if (rates.size() > kMaxRows) {
    MyDebug::LogError("UIEntry_ChannelList : " + std::to_string(rates.size()) + " channels, the first " +
                      std::to_string(kMaxRows) + " listed");
    rates.resize(kMaxRows);
  }
  engine::Transform* content = nullptr;
  if (engine::ScrollRect* scroll = _ChannelScrollList.Get(); scroll && scroll->content()) content = scroll->content()->transform();
  for (const ChannelRate& rate : rates) {
    const int32_t state = GetChannelStateIndex(rate->CrowdRate);
    if (state < 0) {
      MyDebug::Log("UIEntry_ChannelList __ SetChannelList : Not Found ChannelStateIndex __ CrowdRate : " +
                            runtime::Format("{0}", {rate->CrowdRate}),
                        "#FF00FFFF");
      continue;
    }
    // Rows are copied from the row template the prototype was made from.
    const auto* rowAsset = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_Channel"));
    // Without the template no later row could be built either, so the loop ends here instead of
    // skipping one channel.
    if (!rowAsset) break;
    engine::GameObject* copy = engine::GameObject::Instantiate(rowAsset, content);
    UISlot_Channel* row = copy ? copy->GetComponent<UISlot_Channel>() : nullptr;
    if (!row) continue;
    _lstChannelList.emplace_back(row);
    // For the player's own channel this call already runs the handler, so the selection can be set
    // before the loop is over.
    row->InitChannelData(rate->ChannelId, _ChannelStateData[static_cast<size_t>(state)],
                         [this](UISlot_Channel* r) { SelectChannel(r); });
  }
  // Each row on its own place in the grid before a tap can look for it.
  if (content) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content->gameObject()->GetComponent<engine::RectTransform>());
  // Comes last, because it looks for the player's channel among the finished rows.
  MoveScrollPosition();
}

void UIEntry_ChannelList::MoveScrollPosition() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  size_t i = 0;
  while (i < _lstChannelList.size() && !(_lstChannelList[i] && _lstChannelList[i]->ChannelID() == dm->ChannelID())) ++i;
  // The first row needs no scrolling, and a channel that is not listed has no place to scroll to;
  // both leave the list at the top, where SetChannelList put it.
  if (i < 1 || i >= _lstChannelList.size()) return;
  engine::ScrollRect* scroll = _ChannelScrollList.Get();
  if (!scroll || !scroll->content()) return;
  // The content's height is read below, so the layout has to be up to date with the new rows.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scroll->content());
  const engine::GridLayoutGroup* grid = _channelContentsGrid.Get();
  const float step = grid ? grid->cellSize.y + grid->spacing.y : 0.0f;
  const float viewport = scroll->viewport() ? scroll->viewport()->rect().height : 0.0f;
  const float range = scroll->content()->rect().height - viewport;
  // The share of the scrollable height above row i. With a step of 44, i = 10 and a range of 880,
  // q is 0.5. A range of 0 under a positive step gives infinity, which the next step turns into 1.
  const float q = step * static_cast<float>(i) / range;
  // A negative or undefined quotient keeps the top.
  const float clamped = std::isfinite(q) ? std::clamp(q, 0.0f, 1.0f) : (q > 0.0f ? 1.0f : 0.0f);
  // The scroll position counts from the bottom, 1 being the top, so the share is turned round.
  scroll->SetVerticalNormalizedPosition(1.0f - clamped);
}

void UIEntry_ChannelList::SelectChannel(UISlot_Channel* row) {
  // The old mark is cleared before the new one is set, so choosing the same row twice leaves it
  // marked. A null row just clears the selection.
  if (UISlot_Channel* previous = _CurrentSelectChannel.Get()) previous->UnSelectChannel();
  _CurrentSelectChannel = row;
  if (row) row->SelectChannel();
}

// ---- Moving.

void UIEntry_ChannelList::MoveChannel() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // Recomputed right before it is read, so that the combat check below sees the present state and
  // not an older one.
  dm->RefreshAnyMyPawnFightMode();
  if (dm->IsMyPawnsAnyFightMode().Value()) {
    Utils::OpenMsg("ERRMSG_DURING_COMBAT_NOT_MOVE_CHANNEL");
    return;
  }
  UISlot_Channel* row = _CurrentSelectChannel.Get();
  // Nothing is chosen, or the map has changed since the list was opened and its channel ids belong
  // to another map.
  if (!row || _CurMapIndex != dm->curMapIndex()) return;
  if (row->ChannelID() == dm->ChannelID()) {
    Utils::OpenMsg("ERRMSG_ALREADY_LOCATED_CHANNEL");
    return;
  }
  // A saturated channel is refused from the state the row was built with, without asking the
  // server again. The list closes, so the next opening fetches new rates.
  if (!row->IsPossibleMoveChannel()) {
    Utils::OpenMsg("ERRMSG_CHANNEL_MAX");
    Hide();
    return;
  }
  // Copied before ReadyMoveChannel, which hides the list and so destroys the rows; `row` must not
  // be used after that call.
  const int32_t channel = row->ChannelID();
  ReadyMoveChannel();
  engine::Ref<UIEntry_ChannelList> self(this);
  dm->SendPkt_MoveChannel(_CurMapIndex, channel, [self](std::shared_ptr<NetPacket::C2S::sNetRecv_MoveChannelT> reply) {
    if (self) {
      self->RecvPkt_MoveChannel(reply);
      return;
    }
    // The list is gone: the wait and the cool-down still follow the reply.
    UIManager::_IsWaitChannelMove = false;
    if (DataManager* data = DataManager::inst()) data->StartChannelMoveTimer();
  });
}

void UIEntry_ChannelList::ReadyMoveChannel() {
  if (WorldManager* world = WorldManager::inst()) world->LeaderMoveStop();
  if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->ClearTargetData();
  // Raised before the request is sent; OpenChannelList refuses to open while it is set.
  UIManager::_IsWaitChannelMove = true;
  DataManager* dm = DataManager::inst();
  if (dm) {
    if (dm->UserAutoHunting().Value()) dm->UserAutoHunting().SetValue(false);
    dm->QuestDatas().CurSelectedQuestIndex(0);
  }
  // Raised after the selected quest is set to 0, so listeners that read the selection find it
  // cleared.
  if (EventManager* bus = EventManager::inst()) bus->OnCallEvent(eEventType::QUEST_SELECT);
  Hide();
}

// The reply's content is not read: a refused move ends the wait and starts the cool-down just as a
// successful one does.
void UIEntry_ChannelList::RecvPkt_MoveChannel(const std::shared_ptr<NetPacket::C2S::sNetRecv_MoveChannelT>&) {
  UIManager::_IsWaitChannelMove = false;
  if (DataManager* dm = DataManager::inst()) dm->StartChannelMoveTimer();
}

// ---- Rows.

void UISlot_Channel::InitChannelData(int32_t channelId, const UIEntry_ChannelList::ChannelStateData& state,
                                     ClickHandler onClick) {
  _ChannelID = channelId;
  if (engine::Text* number = _TxtChannelNumber.Get())
    number->SetText(TableManager::GetLocalizeString("MINIMAP_CHANNEL_NUM", {channelId}));
  if (engine::Text* label = _TxtCahnnelState.Get()) {
    label->SetText(state._ChannelStateKey);
    label->SetColor(state._Color);
  }
  _ChannelState = state._State;
  // Stored before the own-channel test below, which may call it at once.
  _onClick = std::move(onClick);
  if (Arvelin::UIButton* button = _BtnChannel.Get()) {
    // Keeps a row that is initialized again from answering one tap twice.
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener([this] {
      if (_onClick) _onClick(this);
    });
  }
  DataManager* dm = DataManager::inst();
  // The player's own channel goes through the same handler as a tap, so the list records it as the
  // selection as well as showing the mark. Other rows start unmarked.
  if (dm && dm->ChannelID() == channelId) {
    if (_onClick) _onClick(this);
  } else {
    UnSelectChannel();
  }
  Show();
}

void UISlot_Channel::SelectChannel() {
  if (_SelectImgObj) _SelectImgObj->SetActive(true);
}

void UISlot_Channel::UnSelectChannel() {
  if (_SelectImgObj) _SelectImgObj->SetActive(false);
}

void UISlot_Channel::OnDestroy() {
  // The handler captures the list, so it is dropped here together with the widget references,
  // before the base class finishes.
  _onClick = nullptr;
  _TxtChannelNumber = nullptr;
  _TxtCahnnelState = nullptr;
  _SelectImgObj = nullptr;
  _BtnChannel = nullptr;
  UISlot::OnDestroy();
}

// ---- Template.

void UIEntry_ChannelList::RegisterTemplate() {
  // The list's builder further down loads the row by the name UISlot_Channel, so the row's
  // template is registered ahead of it.
  engine::Templates::RegisterDefault<UISlot_Channel>({}, [](engine::TemplateContext& t, UISlot_Channel& slot) {
    slot._TxtChannelNumber = t.Widget<engine::Text>("_TxtChannelNumber");
    slot._TxtCahnnelState = t.Widget<engine::Text>("_TxtCahnnelState");
    slot._SelectImgObj = t.Child("_SelectImgObj");
    slot._BtnChannel = t.Widget<Arvelin::UIButton>("_BtnChannel");
    // The row's button takes the whole row; its labels and mark only show.
    FillWithParts(&t.root());
    for (engine::Component* look :
         std::initializer_list<engine::Component*>{slot._TxtChannelNumber.Get(), slot._TxtCahnnelState.Get()})
      LetTapsThrough(look);
    LetTapsThrough(slot._SelectImgObj.Get());
  });
  engine::Templates::RegisterDefault<UIEntry_ChannelList>({}, [](engine::TemplateContext& t, UIEntry_ChannelList& list) {
    engine::GameObject* scrollGo = t.Child("_ChannelScrollList");
    auto* scroll = scrollGo->AddComponent<engine::ScrollRect>();
    scroll->SetViewport(t.Widget<engine::RectTransform>("_ChannelScrollList/Viewport"));
    engine::RectTransform* content = t.Widget<engine::RectTransform>("_ChannelScrollList/Viewport/Content");
    scroll->SetContent(content);
    list._ChannelScrollList = scroll;
    list._channelContentsGrid = content->gameObject()->AddComponent<engine::GridLayoutGroup>();
    // The defaults of 40 for the cell and 4 for the gap give the step of 44 that
    // MoveScrollPosition works with; it reads both from the grid, so other template values carry
    // over.
    list._channelContentsGrid->cellSize = engine::Vector2(t.Value("cellWidth", 160.0f), t.Value("cellHeight", 40.0f));
    list._channelContentsGrid->spacing = engine::Vector2(0.0f, t.Value("cellSpacing", 4.0f));
    // The row template is an object of its own so that rows can be copied from it.
    auto* rowAsset = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_Channel"));
    engine::GameObject* row = rowAsset ? engine::GameObject::Instantiate(rowAsset, t.root().transform()) : nullptr;
    list._ChannelItemPrototype = row;
    // This copy stays inactive; the visible rows are instantiated from the asset in
    // SetChannelList.
    if (row) row->SetActive(false);
    list._BtnChannelMove = t.Widget<Arvelin::UIButton>("_BtnChannelMove");
    // Beside the minimap it drops from, clear of the team below it: the rows
    // fill the list from its top, the move button beside their foot, clear of
    // the chat lines under the list.
    PlaceRect(scrollGo, {220.0f, -10.0f}, {160.0f, 190.0f});
    FillWithParts(scrollGo);
    PlaceRect(list._BtnChannelMove.Get(), {380.0f, -40.0f}, {140.0f, 40.0f});
    engine::Ref<UIEntry_ChannelList> self(&list);
    list._BtnChannelMove->onClick().AddListener([self] {
      if (self) self->MoveChannel();
    });
  });
}

}  // namespace VORN
