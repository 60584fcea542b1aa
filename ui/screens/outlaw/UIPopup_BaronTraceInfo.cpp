/*
 * Carries a chase from the tap on a row to the arrival near the target. A row's OnClickChase first
 * asks the server about the target, then ChaseCostArgs and OpenTraceInfo build and show the
 * confirmation, to which Open adds the zone label and icon. On a yes the row asks for the target's
 * position and hands it to ChaseTeleport, which sends the move request, then the portal move, and
 * books the chase last. Each stage starts in the callback of the one before, so the callbacks hold
 * copied ids, names or shared records and not the row itself.
 */
#include "ui/screens/outlaw/UIPopup_BaronTraceInfo.h"

#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/BaseUIManager.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2s/Outlaw_records.h"
#include "messages/common/Records_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/RichTextEscape.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/cBaronData.h"
#include "tables/TableManager.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/screens/outlaw/OutlawRules.h"
#include "ui/screens/outlaw/UIPanel_BaronMain.h"
#include "world/manager/WorldManager.h"

namespace VORN {

namespace outlaw_chase_types {
VORN_REGISTER_TYPE(UIPopup_BaronTraceInfo)
}  // namespace outlaw_chase_types

namespace {

using TM = TableManager;
using namespace NetPacket;

const cSystemValueTable* ChaseValues() { return TM::systemValueTable(); }

}  // namespace

// --- The popup -----------------------------------------------------------------------------------

void UIPopup_BaronTraceInfo::DeclareFields(engine::WidgetFields<UIPopup_BaronTraceInfo>& f) {
  // The first ten fields live in the cost popup and are bound through its member pointers; only
  // the last two are declared by this class.
  f.Field("_btnClose", &UIPopup_Common_Cost::_btnClose);
  f.Field("_txtTitle", &UIPopup_Common_Cost::_txtTitle);
  f.Field("_txtContents", &UIPopup_Common_Cost::_txtContents);
  f.Field("_btnCancel", &UIPopup_Common_Cost::_btnCancel);
  f.Field("_btnEnter", &UIPopup_Common_Cost::_btnEnter);
  f.Field("_txtCancel", &UIPopup_Common_Cost::_txtCancel);
  f.Field("_txtEnter", &UIPopup_Common_Cost::_txtEnter);
  f.Field("_uiTotalCurrency", &UIPopup_Common_Cost::_uiTotalCurrency);
  f.Field("_rectGroupRayout", &UIPopup_Common_Cost::_rectGroupRayout);
  f.Field("_CountSlider", &UIPopup_Common_Cost::_CountSlider);
  f.Field("_imgIcon", &UIPopup_BaronTraceInfo::_imgIcon);
  f.Field("_txtZoneType", &UIPopup_BaronTraceInfo::_txtZoneType);
}

void UIPopup_BaronTraceInfo::Awake() {
  UIPopup_Common_Cost::Awake();
  // Closing this popup answers nothing.
  if (_btnClose) {
    // Runs after the base Awake, so listeners the base may have put on the button go as well and
    // the one below is the only one left.
    _btnClose->onClick().RemoveAllListeners();
    _btnClose->onClick().AddListener([] { Arvelin::BaseUIManager::CloseWindow<UIPopup_BaronTraceInfo>(false); });
  }
}

VORN_OPEN_SHAPE(UIPopup_BaronTraceInfo,
                OneOf<Args<std::shared_ptr<SetupArgs>, Opt<std::string, std::string>>, Args<std::shared_ptr<SetupArgs>, std::string, std::string, eNetAreaPkType>>)
void UIPopup_BaronTraceInfo::Open(engine::AnyArgs args_) {
  UIPopup_Common_Cost::Open(args_);
  eNetAreaPkType kind = eNetAreaPkType::NONE;
  // The zone kind is the fourth argument. The size is tested before the index, and a shorter list
  // or a value of another type gives the view without a zone.
  const bool zoned = args_ && args_->size() > 3 && (*args_)[3].TryGet(kind);
  // Counted on openings without a zone too, so an icon still loading for an earlier opening is
  // dropped. Example: opening 1 asks for its icon, the popup opens again as 2, and the late icon
  // compares 2 with its own 1 and is ignored.
  const uint64_t opening = ++_openCount;
  // The cost popup's own arguments alone name no zone: none is shown.
  if (!zoned) {
    if (_txtZoneType) _txtZoneType->SetText("");
    if (_imgIcon) _imgIcon->SetEnabled(false);
    return;
  }
  const outlaw::ZoneLook look = outlaw::ZoneOf(kind);
  if (_txtZoneType) _txtZoneType->SetText(TM::GetLocalizeString(look.key));
  if (!_imgIcon) return;
  // An earlier opening without a zone may have switched the image off.
  _imgIcon->SetEnabled(true);
  engine::Ref<UIPopup_BaronTraceInfo> self(this);
  UIManagerSprites::LoadSprite("UIAtlas_Common_HUD", std::string(look.sprite), [self, opening](engine::Sprite* sprite) {
    if (self && sprite && self->_openCount == opening && self->_imgIcon) self->_imgIcon->SetSprite(sprite);
  });
}

namespace outlaw {

// Missing system values or a missing data manager count as zeros, so ChaseCostOf still gets four
// numbers to decide on. The callback is moved into the arguments and receives the player's answer
// as a bool.
std::shared_ptr<UIPopup_Common_Cost::SetupArgs> ChaseCostArgs(const std::string& familyName,
                                                              std::function<void(bool)> onAnswer) {
  const cSystemValueTable* values = ChaseValues();
  DataManager* dm = DataManager::inst();
  const ChaseCost cost = ChaseCostOf(values ? values->TryGetInt32("BARON_CHASE_FREE", 0) : 0,
                                     dm ? dm->BaronData().FreeTraceCnt() : 0,
                                     values ? values->TryGetInt64("BARON_CHASE_CURRENCY_INDEX", 0) : 0,
                                     values ? values->TryGetInt32("BARON_CHASE_VALUE", 0) : 0);
  auto args = std::make_shared<UIPopup_Common_Cost::SetupArgs>();
  args->title = TM::GetLocalizeString("UI_POPUP_DUNGEON_NOTIFICATION_TOP");
  // The family name is player text, so it is escaped before it is put into the contents; otherwise
  // tag characters in it could be read as rich text.
  args->contents = TM::GetLocalizeString("UIPOPUP_BARON_CHASE", {EscapeRichText(familyName), cost.freeLeft});
  args->currencies.Set(cost.currency, cost.amount);
  args->onClickAction = std::move(onAnswer);
  return args;
}

void OpenTraceInfo(std::shared_ptr<UIPopup_Common_Cost::SetupArgs> args, eNetAreaPkType zone) {
  // The order is a contract with Open, which looks for the zone at index 3. Moving it or wrapping
  // it as another type would show the popup without a zone.
  engine::AnyList list{engine::Any(std::move(args)), engine::Any(TM::GetLocalizeString("UIPOPUP_BARON_CANCEL")),
                       engine::Any(TM::GetLocalizeString("UIPOPUP_BARON_MOVE")), engine::Any(zone)};
  UIManager::OpenWindow<UIPopup_BaronTraceInfo>(std::move(list));
}

// Works in stages: stop the current walk, find a waypoint, ask the server for the move, travel by
// portal, then book the chase. A failure at any stage ends the chain there, and the booking is
// reached only through a successful portal move.
void ChaseTeleport(int64_t mapIndex, const sNetVector3T* pos, bool isLevelTrace, uint64_t moveTarget,
                   uint64_t bookTarget) {
  if (WorldManager* world = WorldManager::inst()) world->StopAutoMove();
  // The destination comes from the server: a map without a record or
  // waypoints, or a position that is no place, carries nobody anywhere.
  const std::optional<int64_t> waypoint = ChaseWaypoint(mapIndex, pos);
  if (!waypoint) {
    Utils::OpenMsg("ERRMSG_BARON_MOVE_NOT");
    return;
  }
  // Reading pos here relies on ChaseWaypoint giving no waypoint for a null pos, which the callers
  // pass when the reply holds no trace. The coordinates are copied because the callbacks below run
  // later and the reply that owns pos may be gone by then.
  const engine::Vector3 target(pos->X, pos->Y, pos->Z);
  const int64_t waypointIndex = *waypoint;
  auto onMove = [waypointIndex, target, isLevelTrace, bookTarget](std::shared_ptr<C2S::sNetRecv_MovePortalT> reply) {
    // A null reply is treated as FAIL, so it takes the same error path as a refusal.
    const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
    MyDebug::LogNet([&] { return runtime::Format("Baron chase move : Result = {0}", {EnumText(result)}); });
    if (result != eNetResultType::SUCCESS) {
      Utils::OpenErrorMsg(result);
      return;
    }
    WorldManager* world = WorldManager::inst();
    if (!world) {
      MyDebug::LogError("Baron chase : no world manager to carry the move");
      Utils::OpenErrorMsg(eNetResultType::FAIL);
      return;
    }
    if (EventManager* bus = EventManager::inst()) bus->SetIsAppearEventObservable(true);
    // Armed before the portal move, whose arrival on the same map may come
    // before its answer; a move that did not happen leaves no target for a
    // later arrival to walk to.
    world->SetWarpAutoMove(true, target);
    world->SendPkt_MovePortal(
        eNetPortalType::WAYPOINT, waypointIndex, 0, eQuestState::QUEST_NONE,
        [isLevelTrace, bookTarget](bool moved) {
          if (!moved) {
            if (WorldManager* w = WorldManager::inst()) w->SetWarpAutoMove(false, engine::Vector3::zero());
            return;
          }
          // The booking uses bookTarget, which may differ from the moveTarget sent with the
          // request: a history row books the uid it shows but moves to the one named in the reply.
          if (DataManager* dm = DataManager::inst()) dm->BaronData().MoveTargetTrace(isLevelTrace, bookTarget);
        });
  };
  // The two kinds of chase differ only in the message sent; the answer to either runs through the
  // same onMove.
  if (isLevelTrace)
    NetworkManager::inst().SendMoveBaronLevelTrace(moveTarget, static_cast<uint64_t>(waypointIndex), std::move(onMove));
  else
    NetworkManager::inst().SendMoveTargetTrace(moveTarget, static_cast<uint64_t>(waypointIndex), std::move(onMove));
}

}  // namespace outlaw

// --- The rows' chases ----------------------------------------------------------------------------

void UISlot_BaronHistoryItem::OnClickChase() {
  // An empty refusal means the chase is allowed; anything else is the text key shown, and nothing
  // is sent.
  const std::string_view refusal = outlaw::HistoryChaseRefusal(_isValidTraceCnt, _isBattleKillType);
  if (!refusal.empty()) {
    Utils::OpenMsg(refusal);
    return;
  }
  UIPanel_BaronMain* main = UIManager::GetWindow<UIPanel_BaronMain>();
  if (!main) return;
  // Copied out of the row, which may show another entry or be gone when the reply comes.
  const std::string name = _familyName;
  const uint64_t uid = _userUid;
  main->SendPkt_BaronTargetTraceInfo(name, uid, [name, uid](UIPanel_BaronMain::TraceInfoReply info) {
    auto args = outlaw::ChaseCostArgs(name, [uid](bool confirmed) {
      Arvelin::BaseUIManager::CloseWindow<UIPopup_BaronTraceInfo>(false);
      if (!confirmed) return;
      // Looked up again, because the panel may have been closed while the question was open.
      UIPanel_BaronMain* panel = UIManager::GetWindow<UIPanel_BaronMain>();
      if (!panel) return;
      panel->SendPkt_BaronTargetTrace(uid, [uid](UIPanel_BaronMain::TraceReply reply) {
        // A reply without trace info gives map 0 and a null position, and ChaseTeleport then
        // decides whether there is anywhere to go.
        const sNetBaronHistoryTargetTraceInfoT* trace = reply->TraceInfo.get();
        outlaw::ChaseTeleport(trace ? trace->TerrainIdx : 0, trace ? trace->Pos.get() : nullptr, false,
                              reply->TargetUserUid, uid);
      });
    });
    outlaw::OpenTraceInfo(std::move(args), info->AreaPkType);
  });
}

void UISlot_BaronTraceItem::OnClickChase() {
  UIPanel_BaronMain* main = UIManager::GetWindow<UIPanel_BaronMain>();
  if (!main || !_data) return;
  // Sharing the record keeps it alive across both requests and the popup, whatever happens to the
  // row.
  const std::shared_ptr<sNetBaronLevelInfoT> data = _data;
  // The same request is sent twice. This first reply only opens the question and its position is
  // not used; the one sent after the yes supplies the position to travel to.
  main->SendPkt_BaronLevelTrace(*data, [data](std::shared_ptr<sNetBaronLevelTargetTraceInfoT>) {
    auto args = outlaw::ChaseCostArgs(data->FamilyName.value_or(""), [data](bool confirmed) {
      Arvelin::BaseUIManager::CloseWindow<UIPopup_BaronTraceInfo>(false);
      if (!confirmed) return;
      UIPanel_BaronMain* panel = UIManager::GetWindow<UIPanel_BaronMain>();
      if (!panel) return;
      panel->SendPkt_BaronLevelTrace(*data, [data](std::shared_ptr<sNetBaronLevelTargetTraceInfoT> trace) {
        DataManager* dm = DataManager::inst();
        // A level chase takes the player's current map as the destination map, which is also why
        // the popup shows the current zone kind. Move and booking go to the same uid here.
        outlaw::ChaseTeleport(dm ? dm->curMapIndex() : 0, trace ? trace->Pos.get() : nullptr, true,
                              data->TargetUserUid, data->TargetUserUid);
      });
    });
    DataManager* dm = DataManager::inst();
    outlaw::OpenTraceInfo(std::move(args), dm ? dm->curPKType() : eNetAreaPkType::NONE);
  });
}

}  // namespace VORN
