/*
 * Runs the party browser window: picking a city tab chooses a region, the region fills the area
 * list, and the chosen area decides which parties are requested and shown. Two shared reactive
 * values, the selected city and the selected area, are handed to the rows, so a change made by the
 * window relights them without a rebuild. Replies replace the listed parties, while event
 * subscriptions edit the same shared party records in place and refresh the cells. Opening resets
 * the selections and the refresh countdown before it sends requests, and bumps a serial that
 * replies are checked against.
 */
#include "ui/screens/party/UIPopup_PartyList.h"

#include <algorithm>
#include <cstdlib>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/math/Color.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "rx/MainThreadScheduler.h"
#include "engine/ui/Toggle.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Party_records.h"
#include "messages/common/PartyChange.h"
#include "messages/common/PartyRecords_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITabSet.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/map/TabListTemplate.h"
#include "ui/screens/party/PartyWindows.h"

namespace VORN {

namespace party_list_types {
VORN_REGISTER_TYPE(UISlot_PartyListCity)
VORN_REGISTER_TYPE(UISlot_PartyListArea)
VORN_REGISTER_TYPE(UISlot_PartyListInfo)
VORN_REGISTER_TYPE(UIEntry_PartyList)
VORN_REGISTER_TYPE(UIPopup_PartyList)
}  // namespace party_list_types

namespace {

// A part that was not bound is skipped, so callers pass their fields without testing them first.
template <class C>
void ListShow(const engine::Ref<C>& part, bool shown) {
  if (part) part->gameObject()->SetActive(shown);
}

void ListLabel(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// The action is a plain function pointer, so a handler cannot capture anything and reaches its
// state through the owner it is given. The owner is held as a Ref and tested at the click, not at
// registration.
template <class C>
void ListClick(const engine::Ref<Arvelin::UIButton>& button, C* owner, void (*act)(C&)) {
  if (!button) return;
  engine::Ref<C> self(owner);
  button->onClick().AddListener([self, act] {
    if (self) act(*self.Get());
  });
}

std::string ListText(std::string_view key) { return TableManager::GetLocalizeString(key); }

// Looks the row up by map index; callers test the result before reading it, since an index such as
// 0 need not have a row.
party::MapRecord ListMap(int64_t mapIndex) {
  return detail::Row(TableManager::mapBasicTable(), tbl::cMapBasicTable_Key(mapIndex));
}

// Null when there is no data manager. The address points into the manager's own party data, so it
// is fetched anew at each use here and not kept.
cPartyData* ListParty() {
  DataManager* dm = DataManager::inst();
  return dm ? &dm->PartyData() : nullptr;
}

int64_t ListCurMap() {
  DataManager* dm = DataManager::inst();
  return dm ? dm->curMapIndex() : 0;
}

bool IsCityOrField(eNetAreaType area) { return area == eNetAreaType::ZONE_CITY || area == eNetAreaType::ZONE_FIELD; }

// The table's region type and the network enum are compared as numbers. A null record is not a
// dungeon.
bool IsDungeonRegion(const party::MapRecord& map) {
  return map && static_cast<int32_t>(map->CITY_TYPE) == static_cast<int32_t>(eNetCityType::DUNGEON);
}

}  // namespace

// ---- Rules ---------------------------------------------------------------------------

namespace party {

// Walks the whole map table for each call and keeps the table's order, which matters because
// SetMapInfo falls back to the first entry.
std::vector<MapRecord> AreasOf(const MapRecord& viewed) {
  std::vector<MapRecord> out;
  if (!viewed) return out;
  // City or field is decided first, so such a map is matched by its region even if that region is
  // the dungeon one. Only other maps can take the dungeon branch, and they must allow normal
  // parties themselves.
  const bool region = IsCityOrField(viewed->AREA_TYPE);
  const bool dungeon = !region && IsDungeonRegion(viewed) && viewed->PARTY_TYPE == ePartyType::NORMAL;
  if (!region && !dungeon) return out;
  detail::ForEachRow(TableManager::mapBasicTable(), [&](const MapRecord& row) {
    if (!row || row->PARTY_TYPE != ePartyType::NORMAL) return;
    // In a region the row must share the viewed map's region type and be a city or field; in the
    // dungeon case every dungeon row passes, whatever map was viewed.
    if (region ? (row->CITY_TYPE == viewed->CITY_TYPE && IsCityOrField(row->AREA_TYPE)) : IsDungeonRegion(row))
      out.push_back(row);
  });
  return out;
}

bool LevelFarApart(int32_t myLevel, int32_t leaderLevel) {
  // Widened to 64 bits so the subtraction cannot overflow. The bound is exclusive: levels 30 and
  // 40 differ by 10 and are not far apart, 30 and 41 are.
  return std::abs(static_cast<int64_t>(myLevel) - static_cast<int64_t>(leaderLevel)) > 10;
}

}  // namespace party

// ---- City and area rows --------------------------------------------------------------

void UISlot_PartyListCity::DeclareFields(engine::WidgetFields<UISlot_PartyListCity>& f) {
  f.Field("_tglCity", &UISlot_PartyListCity::_tglCity);
  // The paths nest the picture, mark and name under the toggle, which is why the template can size
  // the toggle to the row and fill it with these parts.
  f.Field("_tglCity/_imgCity", &UISlot_PartyListCity::_imgCity);
  f.Field("_tglCity/_imgOn", &UISlot_PartyListCity::_imgOn);
  f.Field("_tglCity/_txtCityName", &UISlot_PartyListCity::_txtCityName);
}

// The listener is added once here and reads the map index and action when it fires, so Setup can
// give the row another city without registering again.
void UISlot_PartyListCity::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_PartyListCity> self(this);
  if (_tglCity)
    _tglCity->onValueChanged().AddListener([self](bool on) {
      // Only the toggle turning on selects; the one its group turns off is ignored. An index of 0
      // means the row has not been set up yet.
      if (self && on && self->_mapIndex != 0 && self->_selectAct) self->_selectAct(self->_mapIndex);
    });
}

void UISlot_PartyListCity::Setup(const engine::AnyArgs& args_) {
  party::MapRecord map;
  std::shared_ptr<rx::ReactiveProperty<int64_t>> selected;
  // Without three arguments and a map record the row keeps what it showed. The other two arguments
  // may hold nothing usable: the tab is then drawn unlit, or its tap does nothing.
  if (!args_ || args_->size() < 3 || !(*args_)[0].TryGet(map) || !map) return;
  (*args_)[1].TryGet(selected);
  // Cleared before reading, so the action of an earlier setup is not left behind when this
  // argument yields none.
  _selectAct = nullptr;
  (*args_)[2].TryGet(_selectAct);
  _mapIndex = map->MAP_INDEX;
  if (const auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(map->TAP_IMAGE_ASSETKEY.str()))) {
    engine::Ref<UISlot_PartyListCity> self(this);
    // The sprite arrives through a callback, so the row and its image are tested again before it
    // is set.
    UIManagerSprites::LoadSprite(Consts::Temp::UIATLAS_COMMON_FRAME, asset->ASSET_NAME.str(), [self](engine::Sprite* s) {
      if (self && self->_imgCity) self->_imgCity->SetSprite(s);
    });
  }
  ListLabel(_txtCityName, ListText(map->AREA_NAME));
  // The cities are one choice, and the lit one follows the region shown.
  JoinParentToggleGroup(_tglCity.Get(), transform());
  ShowChosen(_tglCity.Get(), selected && selected->Value() == _mapIndex);
  // A row can be set up more than once. The earlier subscription is dropped first, also when no
  // selection was given, so the row does not react twice to one change.
  _selectDispose.Dispose();
  if (selected) {
    engine::Ref<UISlot_PartyListCity> self(this);
    _selectDispose = selected->Subscribe([self](const int64_t& index) {
      // A row that is not active skips the change; its next Setup reads the current value and
      // lights it correctly.
      if (self && self->gameObject()->activeInHierarchy()) ShowChosen(self->_tglCity.Get(), index == self->_mapIndex);
    });
  }
}

void UISlot_PartyListCity::OnDestroy() {
  // Ends the subscription to the window's shared value, which the row does not own and which may
  // live longer than the row.
  _selectDispose.Dispose();
  _selectAct = nullptr;
  Arvelin::UISlot::OnDestroy();
}

void UISlot_PartyListArea::DeclareFields(engine::WidgetFields<UISlot_PartyListArea>& f) {
  f.Field("_tglArea", &UISlot_PartyListArea::_tglArea);
  f.Field("_tglArea/_txtAreaName", &UISlot_PartyListArea::_txtAreaName);
  f.Field("_tglArea/_imgSelect", &UISlot_PartyListArea::_imgSelect);
}

void UISlot_PartyListArea::Awake() {
  Arvelin::UISlot::Awake();
  engine::Ref<UISlot_PartyListArea> self(this);
  if (_tglArea)
    _tglArea->onValueChanged().AddListener([self](bool on) {
      // Calls the window's SetPartyInfo through the action given in Setup, which moves the shared
      // selection and requests the parties of this area.
      if (self && on && self->_partyListAct) self->_partyListAct(self->_mapIndex);
    });
}

void UISlot_PartyListArea::Setup(const engine::AnyArgs& args_) {
  party::MapRecord map;
  // Only the map record is required here, unlike the city row. A missing selection leaves the area
  // unmarked, and a missing action makes its tap do nothing.
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(map) || !map) return;
  // Both are emptied before the optional arguments are read, so a shorter argument list cannot
  // leave the values of an earlier setup in use.
  _reactiveMapIndex = nullptr;
  _partyListAct = nullptr;
  if (args_->size() > 1) (*args_)[1].TryGet(_reactiveMapIndex);
  if (args_->size() > 2) (*args_)[2].TryGet(_partyListAct);
  _mapIndex = map->MAP_INDEX;
  ListLabel(_txtAreaName, ListText(map->MAP_TITLE_STRKEY));
  const bool selected = _reactiveMapIndex && _reactiveMapIndex->Value() == _mapIndex;
  // The areas are one choice: the lit one and its mark follow the area listed.
  JoinParentToggleGroup(_tglArea.Get(), transform());
  ShowChosen(_tglArea.Get(), selected);
  ListShow(_imgSelect, selected);
  _selectDispose.Dispose();
  if (_reactiveMapIndex) {
    engine::Ref<UISlot_PartyListArea> self(this);
    _selectDispose = _reactiveMapIndex->Subscribe([self](const int64_t& index) {
      if (!self || !self->gameObject()->activeInHierarchy()) return;
      // The toggle and its separate mark are updated together, here and in Setup, so the two agree
      // on which area is chosen.
      ShowChosen(self->_tglArea.Get(), index == self->_mapIndex);
      ListShow(self->_imgSelect, index == self->_mapIndex);
    });
  }
}

void UISlot_PartyListArea::OnDestroy() {
  _selectDispose.Dispose();
  _partyListAct = nullptr;
  Arvelin::UISlot::OnDestroy();
}

// ---- Party rows ----------------------------------------------------------------------

void UISlot_PartyListInfo::DeclareFields(engine::WidgetFields<UISlot_PartyListInfo>& f) {
  using S = UISlot_PartyListInfo;
  f.Field("_btnJoin", &S::_btnJoin);
  f.Field("_imgFaceSlots", &S::_imgFaceSlots);
  f.Field("_imgEmpty", &S::_imgEmpty);
  f.Field("_txtFaceLevel", &S::_txtFaceLevel);
  f.Field("_txtArea", &S::_txtArea);
  f.Field("_txtComment", &S::_txtComment);
  f.Field("_txtLevel", &S::_txtLevel);
  // The join wording sits under the button, so hiding the button for the player's own party hides
  // the wording with it.
  f.Field("_btnJoin/_txtJoinType", &S::_txtJoinType);
}

void UISlot_PartyListInfo::Awake() {
  Arvelin::UISlot::Awake();
  ListClick<UISlot_PartyListInfo>(_btnJoin, this, [](UISlot_PartyListInfo& s) {
    DataManager* dm = DataManager::inst();
    const int32_t level = dm ? dm->FamilyLevel() : 0;
    // Both bounds are inclusive: for a party of levels 20 to 40, a family level of 20 or 40 may
    // ask to join and 41 gets the message. Without a data manager the level counts as 0. The range
    // and party id are those stored by the last Setup.
    if (level < s._minLv || level > s._maxLv) {
      Utils::OpenMsg("ERRMSG_PARTY_FAMILY_LEVEL_NOT_ENOUGH");
      return;
    }
    if (cPartyData* party = ListParty()) party->SendPkt_PartyJoin(s._partyId);
  });
}

void UISlot_PartyListInfo::Setup(const engine::AnyArgs& args_) {
  PartyListPtr p;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(p) || !p) return;
  _partyId = p->PartyId;
  // The first member flagged as leader gives the level that the range text is coloured by; null
  // members are passed over.
  for (const auto& m : p->Member)
    if (m && m->IsLeader) {
      _leaderLv = m->FamilyLevel;
      break;
    }
  _minLv = p->LevelMin;
  _maxLv = p->LevelMax;
  for (size_t i = 0; i < _imgFaceSlots.size(); ++i) {
    // Slot i shows member i, and slots past the member count show the empty picture. With two
    // members, slots 0 and 1 get a face and level and slots 2 and 3 are empty. A null member
    // counts as an empty slot, and members past the last slot are not drawn.
    const auto* m = i < p->Member.size() ? p->Member[i].get() : nullptr;
    ListShow(_imgFaceSlots[i], m != nullptr);
    ListShow(_txtFaceLevel[i], m != nullptr);
    ListShow(_imgEmpty[i], m == nullptr);
    if (!m) continue;
    ListLabel(_txtFaceLevel[i], runtime::Format("LV.{0}", {m->FamilyLevel}));
    // The callback holds the image itself, so it depends on neither the row nor the loop index
    // when the icon arrives.
    engine::Ref<engine::Image> face = _imgFaceSlots[i];
    UIManagerSprites::LoadPCFaceIcon(m->LeaderCharacterIdx, [face](engine::Sprite* s) {
      if (face) face->SetSprite(s);
    });
  }
  if (p->JoinType == eNetPartyJoinType::APPROVE)
    ListLabel(_txtJoinType, ListText("UI_PARTY_APPROVE_PARTICIPATION_BUTTON"));
  else if (p->JoinType == eNetPartyJoinType::AUTO)
    ListLabel(_txtJoinType, ListText("UI_PARTY_JOIN_BUTTON"));
  const auto map = ListMap(p->TerrainIdx);
  // A map that is not in the table clears the area text, so a reused row does not show the area of
  // another party.
  ListLabel(_txtArea, map ? ListText(map->MAP_TITLE_STRKEY) : std::string());
  if (_txtComment) {
    // Another player's recruiting text: shown as written.
    _txtComment->SetSupportRichText(false);
    // A party without a notice gets an empty text, which also clears what the row showed before.
    _txtComment->SetText(p->NoticeText.value_or(std::string()));
  }
  ListLabel(_txtLevel, runtime::Format("LV{0} ~ {1}", {p->LevelMin, p->LevelMax}));
  DataManager* dm = DataManager::inst();
  // Red warns that the leader's level is far from the player's: at family level 50 a leader at 61
  // turns it red, one at 60 leaves it amber. This only colours the text; the join check uses the
  // party's range instead.
  if (_txtLevel)
    _txtLevel->SetColor(party::LevelFarApart(dm ? dm->FamilyLevel() : 0, _leaderLv)
                            ? engine::Color(1.0f, 0.0f, 0.0f, 1.0f)
                            : engine::Color(255.0f / 255.0f, 175.0f / 255.0f, 50.0f / 255.0f, 1.0f));
  cPartyData* party = ListParty();
  // The player's own party cannot be joined, so its row has no button. The id is compared only
  // when the player has a party.
  ListShow(_btnJoin, !(party && party->HasParty() && party->PartyId() == _partyId));
}

// ---- The list ------------------------------------------------------------------------

void UIEntry_PartyList::DeclareFields(engine::WidgetFields<UIEntry_PartyList>& f) {
  f.Field("_txtNoList", &UIEntry_PartyList::_txtNoList);
  LoopListField(f, "_loopScroll", &UIEntry_PartyList::_loopScroll, {"UISlot_PartyListInfo", {560.0f, 300.0f}});
}

void UIEntry_PartyList::Setup(const engine::AnyArgs& args_) {
  std::vector<PartyListPtr> parties;
  int64_t mapIndex = 0;
  // Both arguments must have the expected types, otherwise the list and its map stay as they were.
  if (!args_ || args_->size() < 2 || !(*args_)[0].TryGet(parties) || !(*args_)[1].TryGet(mapIndex)) return;
  Setup(parties, mapIndex);
}

void UIEntry_PartyList::Setup(const std::vector<PartyListPtr>& parties, int64_t mapIndex) {
  // The list is emptied before the copy, so the vector passed in must not be this entry's own
  // Parties().
  _partyListInfo.clear();
  // The pushes for created, destroyed, joined and left parties are matched against this map, so it
  // has to change together with the list.
  _curViewMapIndex_ = mapIndex;
  // Null entries are dropped here. Find and the removal search rely on that and read each party
  // without a test.
  for (const auto& p : parties)
    if (p) _partyListInfo.push_back(p);
  if (_loopScroll) {
    std::vector<UILoopScrollRect::Row> rows;
    // Rows are built from the filtered list, so row i is party i; later removal by index depends
    // on this. Each row holds the same shared record as the list, not a copy of its contents.
    for (const auto& p : _partyListInfo) rows.push_back(UILoopScrollRect::Row{engine::Any(p), engine::Any(mapIndex)});
    _loopScroll->InitItemSetupArguments(rows);
  }
  ListShow(_txtNoList, _partyListInfo.empty());
}

PartyListPtr UIEntry_PartyList::Find(uint64_t partyId) const {
  for (const auto& p : _partyListInfo)
    if (p->PartyId == partyId) return p;
  return nullptr;
}

// Enough after an edit inside a party, because the rows share its record. Adding or removing a
// party has to change the scroll's arguments instead.
void UIEntry_PartyList::Redraw() {
  if (_loopScroll) _loopScroll->RefreshCells();
}

namespace {
// One applied list change, in the words the server side reads in the logs.
std::string PartyChangeLogLine(const NetPacket::sNetPartyChangeInfoT& change,
                               const NetPacket::sNetNormalPartyListInfoT& party) {
  // The join and invite lines print the party's own fields, so this must run after the change is
  // applied to show the new setting. The level and leader lines print the value received.
  switch (change.ChangeType) {
    case eNetPartyChangeType::JOIN_TYPE:
      return runtime::Format("PartyList Update Info : JOIN TYPE : {0}", {EnumText(party.JoinType)});
    case eNetPartyChangeType::INVITE_TYPE:
      return runtime::Format("PartyList Update Info : INVITE TYPE : {0}", {EnumText(party.InviteType)});
    case eNetPartyChangeType::LEVEL:
      return runtime::Format("PartyList Update Info : LEVEL RecvValue : {0}", {change.Value});
    default: return runtime::Format("PartyList Update Info : CHANGE LEADER, LeaderUid : {0}", {change.Value});
  }
}
}  // namespace

void UIEntry_PartyList::Awake() {
  Arvelin::UIEntry::Awake();
  engine::Ref<UIEntry_PartyList> self(this);
  // Accepts a push only while the entry is on screen and only for the map it lists. Pushes that
  // fail this are dropped, not kept for later.
  const auto listed = [self](int64_t mapIndex) {
    return self && self->gameObject()->activeInHierarchy() && mapIndex == self->_curViewMapIndex_;
  };
  // Each subscription is tied to this component through AddTo, so none has to be released by hand.
  rx::AddTo(EventManager::OnEventAsObservable<cPartyUpdateListInfoEvent>(eEventType::PARTY_UPDATE_LIST_INFO)
                .Subscribe([self](const std::shared_ptr<cPartyUpdateListInfoEvent>& e) {
                  if (!self || !e || !e->_updateInfo || !self->gameObject()->activeInHierarchy()) return;
                  const auto& update = *e->_updateInfo;
                  // This event is not matched by map: a party that is not in the list is simply
                  // not found and the update is ignored.
                  PartyListPtr p = self->Find(update.PartyId);
                  if (!p) return;
                  // Only the empty text keeps the notice: a push without one clears it.
                  if (!update.Text || !update.Text->empty()) p->NoticeText = update.Text;
                  for (const auto& change : update.PartyChangeList) {
                    if (!change) continue;
                    // Changes are applied in the order received, and only those reported as
                    // applied are logged. The cells are refreshed once, after the last one.
                    if (NetPacket::ApplyPartyChange(*change, *p)) MyDebug::Log(PartyChangeLogLine(*change, *p));
                  }
                  self->Redraw();
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cPartyNtfyUpdateCreateInfoEvent>(eEventType::PARTY_NTFY_UPDATE_CREATE_INFO)
                .Subscribe([self, listed](const std::shared_ptr<cPartyNtfyUpdateCreateInfoEvent>& e) {
                  if (!e || !e->_partyInfo || !listed(e->_mapIndex)) return;
                  // The bus reuses its record: the list keeps its own copy.
                  auto p = std::make_shared<NetPacket::sNetNormalPartyListInfoT>(*e->_partyInfo);
                  self->_partyListInfo.push_back(p);
                  // The party is appended to the list and to the scroll's arguments alike, which
                  // keeps their indices equal.
                  if (self->_loopScroll) self->_loopScroll->AddItemArgument({engine::Any(p), engine::Any(e->_mapIndex)});
                  ListShow(self->_txtNoList, false);
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cPartyNtfyUpdateDestroyInfoEvent>(eEventType::PARTY_NTFY_UPDATE_DESTROY_INFO)
                .Subscribe([self, listed](const std::shared_ptr<cPartyNtfyUpdateDestroyInfoEvent>& e) {
                  if (!e || !listed(e->_mapIndex)) return;
                  auto& list = self->_partyListInfo;
                  const auto it = std::find_if(list.begin(), list.end(), [&](const PartyListPtr& p) { return p->PartyId == e->_partyId; });
                  if (it == list.end()) return;
                  // The position is taken before the erase, which invalidates the iterator. The
                  // same index then names the row in the scroll, as both are kept in the same
                  // order.
                  const int index = static_cast<int>(it - list.begin());
                  list.erase(it);
                  if (self->_loopScroll) self->_loopScroll->RemoveArgument(index);
                  ListShow(self->_txtNoList, list.empty());
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cPartyNtfyUpdateJoinInfoEvent>(eEventType::PARTY_NTFY_UPDATE_JOIN_INFO)
                .Subscribe([self, listed](const std::shared_ptr<cPartyNtfyUpdateJoinInfoEvent>& e) {
                  if (!e || !e->_memberInfo || !listed(e->_mapIndex)) return;
                  if (PartyListPtr p = self->Find(e->_partyId)) {
                    // The member is copied, so the listed party does not share the event's record.
                    // The new member takes the next free slot when the row is redrawn.
                    p->Member.push_back(std::make_shared<NetPacket::sNetNormalPartyListMemberInfoT>(*e->_memberInfo));
                    self->Redraw();
                  }
                }),
            this);
  rx::AddTo(EventManager::OnEventAsObservable<cPartyNtfyUpdateLeaveInfoEvent>(eEventType::PARTY_NTFY_UPDATE_LEAVE_INFO)
                .Subscribe([self, listed](const std::shared_ptr<cPartyNtfyUpdateLeaveInfoEvent>& e) {
                  if (!e || !listed(e->_mapIndex)) return;
                  PartyListPtr p = self->Find(e->_partyId);
                  if (!p) return;
                  // Erases from the party's own member list, so members after the one who left
                  // move up a slot in the redrawn row.
                  auto& members = p->Member.Items();
                  const auto it = std::find_if(members.begin(), members.end(),
                                               [&](const auto& m) { return m && m->UserUid == e->_userUid; });
                  if (it != members.end()) members.erase(it);
                  self->Redraw();
                }),
            this);
}

// ---- The window ----------------------------------------------------------------------

void UIPopup_PartyList::DeclareFields(engine::WidgetFields<UIPopup_PartyList>& f) {
  using W = UIPopup_PartyList;
  f.Field("_btnClose", &W::_btnClose);
  f.Field("_btnCreate", &W::_btnCreate);
  f.Field("_btnSearch", &W::_btnSearch);
  f.Field("_btnRefresh", &W::_btnRefresh);
  f.Field("_btnPartySetting", &W::_btnPartySetting);
  f.Field("_infPartyNameKey", &W::_infPartyNameKey);
  f.Field("_txtRefreshSec", &W::_txtRefreshSec);
  TabListField(f, "_scrollCity", &W::_scrollCity, {"UISlot_PartyListCity", {600.0f, 60.0f}});
  ChoiceListField(f, "_scrollArea", &W::_scrollArea, {"UISlot_PartyListArea", {200.0f, 240.0f}}, false);
  // The list and the settings panel are widgets with parts of their own, so each is given a
  // factory that builds it at its path.
  f.Field("_partyList", &W::_partyList,
          std::function<UIEntry_PartyList*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) { return t.Widget<UIEntry_PartyList>(path); }));
  f.Field("_partySetting", &W::_partySetting,
          std::function<UIEntry_PartySetting*(engine::TemplateContext&, const std::string&)>(
              [](engine::TemplateContext& t, const std::string& path) { return t.Widget<UIEntry_PartySetting>(path); }));
}

void UIPopup_PartyList::Awake() {
  Arvelin::UIPopup::Awake();
  // Gathers the tabs of the city strip: every city map, plus limited-zone maps that allow normal
  // parties, which is how dungeons can get a tab. Open only builds rows from this result.
  detail::ForEachRow(TableManager::mapBasicTable(), [&](const party::MapRecord& row) {
    if (!row) return;
    if (row->AREA_TYPE == eNetAreaType::ZONE_CITY ||
        (row->AREA_TYPE == eNetAreaType::ZONE_LIMIT && row->PARTY_TYPE == ePartyType::NORMAL))
      _cityMapRecords.push_back(row);
  });
  ListClick<UIPopup_PartyList>(_btnClose, this, [](UIPopup_PartyList&) { UIManager::CloseWindow<UIPopup_PartyList>(false); });
  // Create and settings open the same panel. It is made active before its Setup is called with no
  // arguments.
  const auto showSetting = [](UIPopup_PartyList& w) {
    if (!w._partySetting) return;
    w._partySetting->gameObject()->SetActive(true);
    w._partySetting->Setup(engine::AnyList{});
  };
  ListClick<UIPopup_PartyList>(_btnCreate, this, showSetting);
  ListClick<UIPopup_PartyList>(_btnPartySetting, this, showSetting);
  ListClick<UIPopup_PartyList>(_btnSearch, this, [](UIPopup_PartyList& w) {
    // The text is read at the tap, and a missing input field searches with an empty string.
    w.SendPkt_PartySearch(w._infPartyNameKey ? w._infPartyNameKey->text() : std::string());
  });
  ListClick<UIPopup_PartyList>(_btnRefresh, this, [](UIPopup_PartyList& w) { w.RefreshPartyList(); });
  rx::AddTo(EventManager::OnEventAsObservable<cPartyEventBase>(eEventType::PARTY_CREATE)
                .Subscribe([](const std::shared_ptr<cPartyEventBase>& e) {
                  // Only a successful creation closes the window; a failed one leaves it open.
                  if (e && e->_resultType == eNetResultType::SUCCESS) UIManager::CloseWindow<UIPopup_PartyList>(false);
                }),
            this);
}

void UIPopup_PartyList::OnDestroy() {
  _refreshDispose.Dispose();
  Arvelin::UIPopup::OnDestroy();
}

VORN_OPEN_SHAPE(UIPopup_PartyList, Args<>)
void UIPopup_PartyList::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(std::move(args_));
  // Raised before any list request below, so a reply from an earlier opening is told apart: a
  // request sent under serial 1 is ignored once the window is reopened under serial 2.
  ++_openSerial;
  // Both selections start at 0 and are set again by SetMapInfo. If the current map has no areas to
  // list, they stay 0 and no list is requested.
  _curSelectCityIndex->SetValue(0);
  _curSelectAreaIndex->SetValue(0);
  _refreshCoolTime = 0;
  if (_btnRefresh) _btnRefresh->SetInteractable(true);
  ListLabel(_txtRefreshSec, "-");
  // Stops a countdown left running by an earlier opening, since Hide does not end it; otherwise
  // its ticks would overwrite the text and button just reset.
  _refreshDispose.Dispose();
  cPartyData* party = ListParty();
  if (party) party->SendPkt_PartyListEnter(ListCurMap(), true);
  SetMapInfo(ListCurMap());
  if (_scrollCity) {
    std::vector<UILoopScrollRect::Row> rows;
    engine::Ref<UIPopup_PartyList> self(this);
    const std::function<void(int64_t)> select = [self](int64_t m) {
      if (self) self->SetMapInfo(m);
    };
    // The tabs receive the shared selection itself, not its value, so a later region change
    // relights them without rebuilding the strip.
    for (const auto& city : _cityMapRecords)
      rows.push_back(UILoopScrollRect::Row{engine::Any(city), engine::Any(_curSelectCityIndex), engine::Any(select)});
    _scrollCity->InitItemSetupArguments(rows);
  }
  // A player without a party sees only the create button, a leader only the settings button, and
  // an ordinary member neither. Testing this first also keeps IsLeader from being called on a null
  // party.
  const bool hasParty = party && party->HasParty();
  ListShow(_btnCreate, !hasParty);
  ListShow(_btnPartySetting, hasParty && party->IsLeader());
  ListShow(_partySetting, false);
}

void UIPopup_PartyList::Hide() {
  Arvelin::UIPopup::Hide();
  // Counterpart of the message sent in Open, with the flag turned to false.
  if (cPartyData* party = ListParty()) party->SendPkt_PartyListEnter(ListCurMap(), false);
}

void UIPopup_PartyList::SetMapInfo(int64_t mapIndex) {
  const party::MapRecord viewed = ListMap(mapIndex);
  const std::vector<party::MapRecord> areas = party::AreasOf(viewed);
  // With nothing to list, the function leaves before it touches the selections, the request or the
  // area rows. A result that is not empty also proves that the viewed record exists, so it is read
  // below without a test.
  if (areas.empty()) return;
  for (const auto& a : areas)
    if (a->AREA_TYPE == eNetAreaType::ZONE_CITY) {
      _curSelectCityIndex->SetValue(a->MAP_INDEX);
      break;
    }
  const int64_t cur = ListCurMap();
  const party::MapRecord curMap = ListMap(cur);
  // Prefers the map the player stands on when it is in the viewed region, otherwise the first area
  // in table order. This runs before the area rows are built, so they find the selection already
  // set.
  if (curMap && curMap->CITY_TYPE == viewed->CITY_TYPE)
    SetPartyInfo(cur);
  else
    SetPartyInfo(areas.front()->MAP_INDEX);
  if (!_scrollArea) return;
  ListShow(_scrollArea, true);
  std::vector<UILoopScrollRect::Row> rows;
  engine::Ref<UIPopup_PartyList> self(this);
  const std::function<void(int64_t)> list = [self](int64_t m) {
    if (self) self->SetPartyInfo(m);
  };
  // The list size stands for not found. With 12 areas, the player's map at index 9 causes the
  // scroll and at index 5 does not; neither does viewing a map other than the current one.
  size_t curAt = areas.size();
  for (size_t i = 0; i < areas.size(); ++i) {
    if (areas[i]->MAP_INDEX == cur) curAt = i;
    rows.push_back(UILoopScrollRect::Row{engine::Any(areas[i]), engine::Any(_curSelectAreaIndex), engine::Any(list)});
  }
  _scrollArea->InitItemSetupArguments(rows);
  // The player's own area far down the list is scrolled into view.
  if (areas.size() >= 8 && mapIndex == cur && curAt != areas.size() && curAt >= 8) {
    _scrollArea->SetVerticalNormalizedPosition(1.0f);
    _scrollArea->RefreshCells();
  }
}

// Unlike SetMapInfo, this accepts only a city or field as the current map and leaves the area rows
// as they are: it moves the two selections and requests the parties.
void UIPopup_PartyList::OpenSetMapInfo() {
  const party::MapRecord viewed = ListMap(ListCurMap());
  if (!viewed || !IsCityOrField(viewed->AREA_TYPE)) return;
  for (const auto& a : party::AreasOf(viewed))
    if (a->AREA_TYPE == eNetAreaType::ZONE_CITY) {
      _curSelectCityIndex->SetValue(a->MAP_INDEX);
      break;
    }
  SetPartyInfo(ListCurMap());
}

void UIPopup_PartyList::SetPartyInfo(int64_t mapIndex) {
  // Set before the request goes out, so the area is lit at once and does not wait for the reply.
  _curSelectAreaIndex->SetValue(mapIndex);
  SendPkt_PartyList(mapIndex, nullptr);
}

void UIPopup_PartyList::SendPkt_PartyList(int64_t mapIndex, std::function<void()> action) {
  MyDebug::LogNet(runtime::Format("SendPkt_PartyList : MapIndex : {0}", {mapIndex}));
  engine::Ref<UIPopup_PartyList> self(this);
  const uint32_t serial = _openSerial;
  // The map index travels with the callback, so the reply is listed under the area it was asked
  // for even if the selection has moved since. The serial is compared after logging, so late
  // replies still appear in the log.
  NetworkManager::inst().SendPartyList(
      mapIndex, [self, serial, mapIndex, action = std::move(action)](std::shared_ptr<NetPacket::C2S::sNetRecv_PartyListT> r) {
        if (!r) return;
        MyDebug::LogNet(runtime::Format("RecvPkt_PartyList : Result : {0} : MapIndex : {1}, Recv ListCount : {2}",
                                        {static_cast<int32_t>(r->Result), mapIndex, static_cast<int32_t>(r->List.size())}));
        if (!self || self->_openSerial != serial) return;
        // A refusal, a list lost with its connection or a reply that did not
        // decode leaves the list as it was: the player is told why.
        if (r->Result != eNetResultType::SUCCESS) {
          Utils::OpenErrorMsg(r->Result);
          return;
        }
        std::vector<PartyListPtr> parties(r->List.begin(), r->List.end());
        if (self->_partyList) self->_partyList->Setup(parties, mapIndex);
        // Reached only after a successful reply has been shown, which is what lets the refresh
        // button start its cool time here.
        if (action) action();
      });
}

void UIPopup_PartyList::SendPkt_PartySearch(const std::string& text) {
  MyDebug::LogNet("SendPkt_PartySearch : Input string " + text);
  // The search covers the whole region of the selected area, or no particular region when that
  // area has no table row. The area is remembered at the tap, and the results are listed under it.
  const int64_t area = _curSelectAreaIndex->Value();
  const party::MapRecord map = ListMap(area);
  const auto city = map ? static_cast<eNetCityType>(static_cast<int8_t>(map->CITY_TYPE)) : eNetCityType::NONE;
  engine::Ref<UIPopup_PartyList> self(this);
  const uint32_t serial = _openSerial;
  NetworkManager::inst().SendPartySearch(city, text, [self, serial, area](std::shared_ptr<NetPacket::C2S::sNetRecv_PartySearchT> r) {
    if (!r) return;
    MyDebug::LogNet(runtime::Format("RecvPkt_PartySeacrh, SearchCount : {0}", {static_cast<int32_t>(r->List.size())}));
    if (!self || self->_openSerial != serial) return;
    if (r->Result != eNetResultType::SUCCESS) {
      Utils::OpenErrorMsg(r->Result);
      return;
    }
    std::vector<PartyListPtr> parties(r->List.begin(), r->List.end());
    if (self->_partyList) self->_partyList->Setup(parties, area);
  });
}

void UIPopup_PartyList::RefreshPartyList() {
  const auto* values = TableManager::systemValueTable();
  // A missing table or value gives 0, which still runs one tick before the button returns.
  const int32_t cool = values ? values->TryGetInt32("DUNGEON_PARTYDUNGEON_REFRESH_TIME", 0) : 0;
  const std::string format = ListText("UI_PARTY_PROMOTION_COLTIME_TEXT");
  ListLabel(_txtRefreshSec, runtime::Format(format, {cool}));
  engine::Ref<UIPopup_PartyList> self(this);
  // The countdown starts in the callback, so a refused or outdated reply does not lock the button.
  SendPkt_PartyList(_curSelectAreaIndex->Value(), [self, cool, format] {
    if (!self) return;
    if (self->_btnRefresh) self->_btnRefresh->SetInteractable(false);
    self->_refreshCoolTime = cool;
    // Ends any countdown still running, so two of them never lower the same counter.
    self->_refreshDispose.Dispose();
    // Minutes times sixty gives the interval in seconds. The text format is captured by value
    // because the ticks outlive this call.
    self->_refreshDispose = rx::Interval(static_cast<float>(Consts::TIME_SPAN_1_SEC.TotalMinutes() * 60.0)).Subscribe([self, format](const int64_t&) {
      if (!self) return;
      // Works on the value before the decrement. With a cool time of 3 the text starts at 3, the
      // first tick shows 2, the second shows 1, and the third shows the dash and enables the
      // button.
      const int32_t t = self->_refreshCoolTime;
      self->_refreshCoolTime = t - 1;
      // A cool time below one second would never end; it ends at the first tick.
      if (t <= 1) {
        ListLabel(self->_txtRefreshSec, "-");
        if (self->_btnRefresh) self->_btnRefresh->SetInteractable(true);
        self->_refreshDispose.Dispose();
        return;
      }
      ListLabel(self->_txtRefreshSec, runtime::Format(format, {self->_refreshCoolTime}));
    });
  });
}

void RegisterPartyListTemplates() {
  constexpr float kRowW = 560.0f, kRowH = 40.0f;
  // The tag argument only carries the row type, which the lambda could not deduce otherwise. The
  // preferred size repeats the rect size so that a layout group gives the row the same space.
  const auto row = [](auto tag, float w, float h, bool inCell = false) {
    using TRow = typename decltype(tag)::type;
    engine::Templates::RegisterDefault<TRow>(
        [w, h](engine::TemplateContext& t) {
          engine::EnsureRectTransform(&t.root())->SetSizeDelta({w, h});
          auto* le = t.root().AddComponent<engine::LayoutElement>();
          le->preferredWidth = w;
          le->preferredHeight = h;
        },
        [inCell](engine::TemplateContext&, TRow& r) {
          if (!inCell) {
            LayOutPartsOnGrid(r.transform());
            return;
          }
          // A party's row carries its join: its parts lie within the row, so
          // the button goes where the list puts the row.
          LayOutPartsInCell(r.transform());
          LetTapsThroughMarks(r.transform());
        });
  };
  // A city's tab is its whole row, its picture, name and mark drawn on it.
  engine::Templates::RegisterDefault<UISlot_PartyListCity>(
      [](engine::TemplateContext& t) {
        engine::EnsureRectTransform(&t.root())->SetSizeDelta({120.0f, 60.0f});
        auto* le = t.root().AddComponent<engine::LayoutElement>();
        le->preferredWidth = 120.0f;
        le->preferredHeight = 60.0f;
      },
      [](engine::TemplateContext&, UISlot_PartyListCity& r) {
        if (!r._tglCity) return;
        PlaceInParent(r._tglCity->transform(), {0.0f, 0.0f}, {120.0f, 60.0f});
        // Called after the toggle has been given the row's size, since the parts are fitted to the
        // toggle.
        FillWithItsParts(r._tglCity->transform());
      });
  row(std::type_identity<UISlot_PartyListArea>{}, 200.0f, 30.0f);
  row(std::type_identity<UISlot_PartyListInfo>{}, kRowW, kRowH, true);
  RegisterWindowTemplate<UIPopup_PartyList>([](engine::TemplateContext& t, UIPopup_PartyList& w) {
    // The settings parts are built while the window template is made, so the panel is complete
    // before showSetting first activates it.
    BuildPartySettingParts(t, "_partySetting", *w._partySetting);
    LayOutPartsOnGrid(w.transform());
    // The party list took the city strip's place on the grid: the strip goes above it.
    if (w._scrollCity) PlaceInParent(w._scrollCity->transform(), {-320.0f, 40.0f}, {600.0f, 60.0f});
    // Hidden last, once its parts are built and the grid is laid out; the create and settings
    // buttons bring it up.
    w._partySetting->gameObject()->SetActive(false);
  });
}

}  // namespace VORN
