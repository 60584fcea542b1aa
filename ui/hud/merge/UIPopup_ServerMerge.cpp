/*
 * Lets the player pick one of their families' worlds and saves that choice on the server. Opening
 * fills the first view from a reply passed in, or requests one when no argument came. The row
 * toggles keep the chosen world in the view's selected id, where 0 means none, and confirming
 * hands that id and the family list to the second view. Confirming there closes the popup and
 * sends the choice, so the answer is handled without the popup. Both requests go through a login
 * object that can be replaced.
 */
#include "ui/hud/merge/UIPopup_ServerMerge.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "messages/c2ls/Service_records.h"
#include "messages/common/Records_records.h"
#include "net/http/NetHttpLoginClient.h"
#include "net/tcp/NetworkManager.h"
#include "shell/RichTextEscape.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cServerNameTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITabSet.h"
#include "ui/framework/UITemplates.h"
#include "ui/hud/HudLayout.h"
#include "ui/hud/merge/ServerMergeRules.h"

namespace VORN {

namespace {

using NetPacket::sNetSimpleFamilyInfoT;
using Reply = NetPacket::C2LS::sNetRecv_WorldFamilyInfoT;

// The same callback is passed for success and for failure, so whoever calls must look at ErrorCode
// to tell them apart.
class NetServerMergeLogin final : public IServerMergeLogin {
 public:
  void SendWorldFamilyInfo(OnResult onDone) override {
    NetworkManager::inst().HttpLogin().SendWorldFamilyInfo(onDone, onDone);
  }
  void SendWorldMergeInfoUpsert(uint32_t worldId, OnResult onDone) override {
    auto select = std::make_shared<NetPacket::sNetWorldMergeSelectT>();
    select->WorldId = worldId;
    NetworkManager::inst().HttpLogin().SendWorldMergeInfoUpsert(std::move(select), onDone, onDone);
  }
};

// The slot is a local static, made on first use, so it can be set or read at any point of
// start-up.
std::shared_ptr<IServerMergeLogin>& MergeLoginSlot() {
  static std::shared_ptr<IServerMergeLogin> slot;
  return slot;
}

// Gives an empty name when the server name table is not loaded.
std::string MergeServerName(uint32_t worldId) {
  const cServerNameTable* table = TableManager::serverNameTable();
  return table ? table->GetServerName(worldId) : std::string();
}

// Logs the code with its error text, empty if there is none, then opens the message whose key ends
// in the status name.
void ShowHttpError(const char* request, const NetPacket::BaseHttpClient::PPResult& r) {
  MyDebug::LogError(std::string("Recv ") + request + " // ErrorCode : " + std::to_string(r.ErrorCode) +
                    " / Error : " + r.Error.value_or(""));
  Utils::OpenMsg("HttpErrorCode_" + NetPacket::HttpStatusName(r.ErrorCode));
}

}  // namespace

// Setting a null login brings the network one back. The reference given out for a set login holds
// only while the slot keeps that object, so call this for each request instead of storing the
// result.
IServerMergeLogin& IServerMergeLogin::Current() {
  static NetServerMergeLogin net;
  IServerMergeLogin* set = MergeLoginSlot().get();
  return set ? *set : net;
}

void IServerMergeLogin::Set(std::shared_ptr<IServerMergeLogin> login) { MergeLoginSlot() = std::move(login); }

// ---- Rows.

void cUserData::Show(const sNetSimpleFamilyInfoT& family) const {
  // Each widget is optional and skipped when absent. This only ever switches a row on; hiding an
  // unused row is left to the two views.
  if (engine::GameObject* row = objInfo.Get()) row->SetActive(true);
  if (engine::Text* t = txtLv.Get()) t->SetText(Arvelin::Extensions::ToStringLevel(family.Lv));
  // Family names are the players' own text.
  if (engine::Text* t = txtFamilyName.Get()) t->SetText(EscapeRichText(family.Name.value_or("")));
  if (engine::Text* t = txtServerName.Get()) t->SetText(MergeServerName(family.WorldID));
}

// ---- The selection view.

void UIEntry_ServerMerge::SetConfirm(bool enabled) {
  if (Arvelin::UIButton* b = _btnConfirm.Get()) b->SetInteractable(enabled);
}

// Fills the view afresh from the reply in the first argument. Without a reply it has no families,
// hides all rows, shows the empty text and leaves the button on, which then just closes the popup.
void UIEntry_ServerMerge::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<Reply> reply;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(reply);
  // The world saved earlier is the starting choice; 0 means none is chosen.
  _selectWorldID = reply && reply->Select ? reply->Select->WorldId : 0;
  _familyDatas.clear();
  // Null families are dropped here, so the later loops can dereference every entry.
  if (reply)
    for (const auto& f : reply->Infos.Items())
      if (f) _familyDatas.push_back(f);
  // A family counts only from level 1 up; if all are below that, the account is treated as having
  // none.
  _isHaveDataUser = false;
  for (const auto& f : _familyDatas) _isHaveDataUser = _isHaveDataUser || f->Lv >= 1;
  // With families to choose from, the button waits for a choice. With none it stays on, since it
  // is then the way out.
  SetConfirm(_isHaveDataUser ? _selectWorldID != 0 : true);
  if (engine::Text* empty = _txtEmpty.Get()) empty->gameObject()->SetActive(!_isHaveDataUser);

  const cSystemValueTable* values = TableManager::systemValueTable();
  const std::string list = values ? values->GetString("SEVER_INTEFRATION_WORLD_LIST", std::string()) : std::string();
  std::vector<merge::FamilyView> views;
  views.reserve(_familyDatas.size());
  // Views are built in the same order as the families, so an index from RowFamilies can be used on
  // both lists.
  for (const auto& f : _familyDatas) views.push_back({f->WorldID, f->Lv});
  const std::vector<size_t> rows =
      merge::RowFamilies(merge::ParseWorldList(list, std::numeric_limits<size_t>::max()), views, _userInfos.size());
  // Rows past the matches get null and are hidden. With 4 rows and 2 matches, rows 2 and 3 go
  // dark.
  for (size_t i = 0; i < _userInfos.size(); ++i) SetUserInfo(i, i < rows.size() ? _familyDatas[rows[i]] : nullptr);
}

void UIEntry_ServerMerge::SetUserInfo(size_t index, const std::shared_ptr<sNetSimpleFamilyInfoT>& family) {
  if (index >= _userInfos.size()) return;
  const cUserData& row = _userInfos[index];
  // A family below level 1 still takes up its row, which stays hidden; later families do not move
  // up into it.
  if (!family || family->Lv < 1) {
    if (engine::GameObject* go = row.objInfo.Get()) go->SetActive(false);
    return;
  }
  row.Show(*family);
  Arvelin::UIToggle* toggle = row.toggle.Get();
  if (!toggle) return;
  const uint32_t world = family->WorldID;
  engine::Ref<UIEntry_ServerMerge> self(this);
  // Setup can run again on the same rows, so the listener of the previous fill, bound to its own
  // world, has to go first. The new one must be in place before the toggle is set below, because
  // that is what passes the state on.
  toggle->onValueChanged().RemoveAllListeners();
  toggle->onValueChanged().AddListener([self, index, world](bool on) {
    if (UIEntry_ServerMerge* me = self.Get()) me->OnClickFamilyServer(on, index, world);
  });
  // Switching off a row that is not the chosen one leaves the choice alone, as the handler ignores
  // worlds other than the selected one.
  if (world != _selectWorldID) {
    toggle->SetIsOn(false);
  } else if (!toggle->isOn()) {
    toggle->SetIsOn(true);
  } else {
    // A toggle that is already on has no change to report, so the choice and the button are set
    // directly instead of through the listener.
    toggle->SetIsOnWithoutNotify(true);
    _selectWorldID = world;
    SetConfirm(true);
  }
}

// Works whichever toggle reports first when the choice moves from world 1 to world 3. If 1 goes
// off first, the id drops to 0 and then becomes 3; if 3 comes on first, the later off from 1 no
// longer matches and is ignored. Only switching off the chosen row itself ends with no choice.
void UIEntry_ServerMerge::OnClickFamilyServer(bool on, size_t, uint32_t worldId) {
  if (on) {
    _selectWorldID = worldId;
    SetConfirm(true);
  } else if (worldId == _selectWorldID) {
    _selectWorldID = 0;
    SetConfirm(false);
  }
}

// Without a usable family this button closes the popup. Otherwise it needs a chosen world and an
// enabled button, and a missing button widget counts as enabled.
void UIEntry_ServerMerge::OnClickConfirm() {
  if (!_isHaveDataUser) {
    UIManager::CloseWindow<UIPopup_ServerMerge>(false);
    return;
  }
  const Arvelin::UIButton* confirm = _btnConfirm.Get();
  if (_selectWorldID == 0 || (confirm && !confirm->interactable())) {
    Utils::OpenMsg("ERRMSG_SERVER_INTEGRATION_INFO_SAVE");
    return;
  }
  // The whole family list goes along, because the second view looks up the chosen world's family
  // itself.
  if (auto* popup = UIManager::GetWindow<UIPopup_ServerMerge>()) popup->OnConfirmServerMerge(_selectWorldID, _familyDatas);
}

// ---- The confirmation view.

void UIEntry_ServerCheck::Setup(const engine::AnyArgs& args_) {
  FamilyList families;
  std::vector<uint32_t> worlds;
  // Both arguments are needed; with fewer, the lists stay empty and every row is hidden.
  if (args_ && args_->size() >= 2) {
    (*args_)[0].TryGet(families);
    (*args_)[1].TryGet(worlds);
  }
  SetupCheck(families, std::move(worlds));
}

void UIEntry_ServerCheck::SetupCheck(const FamilyList& families, std::vector<uint32_t> worlds) {
  _selectServers = std::move(worlds);
  std::vector<merge::FamilyView> views;
  // A null family keeps its place as world 0, so the indexes of views and families stay the same.
  // The null check below is needed because world 0 in the list would match such a placeholder.
  for (const auto& f : families) views.push_back({f ? f->WorldID : 0, f ? f->Lv : int16_t{0}});
  const std::vector<size_t> shown = merge::RowFamilies(_selectServers, views, _userInfos.size());
  for (size_t i = 0; i < _userInfos.size(); ++i) {
    if (i < shown.size() && families[shown[i]]) {
      _userInfos[i].Show(*families[shown[i]]);
    } else if (engine::GameObject* go = _userInfos[i].objInfo.Get()) {
      go->SetActive(false);
    }
  }
}

// ---- The pop-up.

std::string UIPopup_ServerMerge::MarkerKey() {
  const DataManager* dm = DataManager::inst();
  // The key is per account. Without an account id it is the bare prefix, shared by everyone in
  // that state.
  return "ServerMerge_" + (dm && dm->AccountId() ? *dm->AccountId() : std::string());
}

// Starts on the selection view each time, even if the popup was last left on the confirmation
// view. A non-empty argument list is used as it is and no request is sent.
VORN_OPEN_SHAPE(UIPopup_ServerMerge, Rest<Anything>)
void UIPopup_ServerMerge::Open(engine::AnyArgs args_) {
  if (UIEntry_ServerMerge* merge = _serverMerge.Get()) merge->gameObject()->SetActive(true);
  if (UIEntry_ServerCheck* check = _serverCheck.Get()) check->gameObject()->SetActive(false);
  Arvelin::UIPopup::Open(args_);
  if (args_ && !args_->empty()) {
    if (UIEntry_ServerMerge* merge = _serverMerge.Get()) merge->Setup(args_);
    return;
  }
  MyDebug::LogNet("UIPopup_ServerMerge - SendWorldFamilyInfo");
  // The reply may arrive after the popup is gone, so the callback holds a Ref and gives up when it
  // no longer resolves.
  engine::Ref<UIPopup_ServerMerge> self(this);
  IServerMergeLogin::Current().SendWorldFamilyInfo([self](const NetPacket::BaseHttpClient::PPResult& r) {
    MyDebug::LogNet("Recv SendWorldFamilyInfo // Result : " + std::to_string(r.ErrorCode));
    UIPopup_ServerMerge* me = self.Get();
    if (!me) return;
    if (r.ErrorCode == 200) {
      if (UIEntry_ServerMerge* merge = me->_serverMerge.Get()) merge->Setup(engine::AnyList{engine::Any(r.Get<Reply>())});
      return;
    }
    // Without the family list there is nothing to choose from, so a failed request reports its
    // error and closes the popup.
    ShowHttpError("SendWorldFamilyInfo", r);
    UIManager::CloseWindow<UIPopup_ServerMerge>(false);
  });
}

void UIPopup_ServerMerge::OnConfirmServerMerge(uint32_t worldId, const FamilyList& families) {
  if (UIEntry_ServerMerge* merge = _serverMerge.Get()) merge->gameObject()->SetActive(false);
  UIEntry_ServerCheck* check = _serverCheck.Get();
  // The selection view is already hidden by now; the check view is switched on and then filled
  // with the one chosen world, so at most one row shows.
  if (!check) return;
  check->gameObject()->SetActive(true);
  check->SetupCheck(families, {worldId});
}

// Only swaps the views. The selection view is not set up again, so its toggles and chosen world
// are as the player left them.
void UIPopup_ServerMerge::OnClickCheckViewBack() {
  if (UIEntry_ServerMerge* merge = _serverMerge.Get()) merge->gameObject()->SetActive(true);
  if (UIEntry_ServerCheck* check = _serverCheck.Get()) check->gameObject()->SetActive(false);
}

void UIPopup_ServerMerge::OnClickServerMerge(uint32_t worldId) {
  // The popup closes before the request goes out, so the player cannot confirm twice while
  // waiting.
  UIManager::CloseWindow<UIPopup_ServerMerge>(false);
  MyDebug::LogNet("SendWorldMergeInfoUpsert");
  // The key is built before sending and captured by value: the callback needs nothing from the
  // closed popup, and the mark goes to the account that sent the request even if another is
  // current when the answer comes.
  const std::string marker = MarkerKey();
  IServerMergeLogin::Current().SendWorldMergeInfoUpsert(worldId, [marker](const NetPacket::BaseHttpClient::PPResult& r) {
    MyDebug::LogNet("Recv SendWorldMergeInfoUpsert // Result : " + std::to_string(r.ErrorCode));
    if (r.ErrorCode != 200) {
      ShowHttpError("SendWorldMergeInfoUpsert", r);
      return;
    }
    // A 200 whose own result fails stored nothing on the server either.
    const auto reply = r.Get<NetPacket::C2LS::sNetRecv_WorldMergeInfoUpsertT>();
    // A 200 without a readable body counts as FAIL.
    const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
    if (result != eNetResultType::SUCCESS) {
      MyDebug::LogError("Recv SendWorldMergeInfoUpsert // Result : " + std::to_string(static_cast<int32_t>(result)));
      Utils::OpenErrorMsg(result);
      return;
    }
    // The mark is written only once both the HTTP code and the result say success, so a failed
    // save leaves the stored value untouched.
    engine::PlayerPrefs::SetInt(marker, 1);
    Utils::OpenMsg("MSG_SERVER_INTEGRATION_INFO_SAVE");
  });
}

namespace {

// A view's family rows one above another in the popup's middle, each row's
// toggle taking the row and its labels letting the tap through to it; the
// view's buttons along the bottom, clear of the rows.
void LayOutFamilyRows(const std::vector<cUserData>& rows) {
  // Up to 5 rows keep the full step of 70; from 6 on they share 380, so 6 rows step by about 63.
  // With 4 rows, y runs 150, 80, 10, -60, each row 64 high with a gap of 6. The empty case is
  // split off to avoid dividing by zero.
  const float step = rows.empty() ? 0.0f : std::min(70.0f, 380.0f / static_cast<float>(rows.size()));
  float y = 150.0f;
  for (const auto& row : rows) {
    PlaceRect(row.objInfo.Get(), {0.0f, y}, {520.0f, step - 6.0f});
    if (row.toggle) {
      PlaceRect(row.toggle.Get(), {0.0f, 0.0f}, {520.0f, step - 6.0f});
      FillWithParts(row.toggle->gameObject());
    }
    PlaceRect(row.txtLv.Get(), {-200.0f, 0.0f}, {100.0f, step - 6.0f});
    PlaceRect(row.txtServerName.Get(), {-40.0f, 0.0f}, {200.0f, step - 6.0f});
    PlaceRect(row.txtFamilyName.Get(), {160.0f, 0.0f}, {180.0f, step - 6.0f});
    for (engine::Component* label :
         std::initializer_list<engine::Component*>{row.txtLv.Get(), row.txtServerName.Get(), row.txtFamilyName.Get()})
      LetTapsThrough(label);
    y -= step;
  }
}

}  // namespace

// Registers the builder that creates both views, binds their widgets by path and connects the
// buttons.
void UIPopup_ServerMerge::RegisterTemplate() {
  engine::TypeRegistry::Register<UIPopup_ServerMerge>();
  RegisterWindowTemplate<UIPopup_ServerMerge>([](engine::TemplateContext& t, UIPopup_ServerMerge& p) {
    const int rows = t.Value("rowCount", 4);
    // Both views get the same number of rows, with paths such as
    // "_serverMerge/_userInfos/0/toggle". Rows are added in path order, so the vector index equals
    // the number in the path.
    auto makeRows = [&t, rows](const std::string& view, std::vector<cUserData>& out) {
      for (int i = 0; i < rows; ++i) {
        const std::string path = view + "/_userInfos/" + std::to_string(i);
        cUserData row;
        row.objInfo = t.Child(path);
        row.toggle = t.Widget<Arvelin::UIToggle>(path + "/toggle");
        row.txtLv = t.Widget<engine::Text>(path + "/txtLv");
        row.txtServerName = t.Widget<engine::Text>(path + "/txtServerName");
        row.txtFamilyName = t.Widget<engine::Text>(path + "/txtFamilyName");
        out.push_back(row);
      }
    };
    UIEntry_ServerMerge* merge = t.Child("_serverMerge")->AddComponent<UIEntry_ServerMerge>();
    makeRows("_serverMerge", merge->_userInfos);
    // One family is chosen: a tap on another row lets go of the first; the
    // lit row tapped again chooses none.
    std::vector<engine::Toggle*> picks;
    // The toggles must exist before they can be grouped, so the rows are made first.
    for (const auto& row : merge->_userInfos) picks.push_back(row.toggle.Get());
    BuildTabSet(*t.Child("_serverMerge/_userInfos"), picks, std::nullopt, true);
    merge->_txtEmpty = t.Widget<engine::Text>("_serverMerge/_txtEmpty");
    merge->_btnConfirm = t.Widget<Arvelin::UIButton>("_serverMerge/_btnConfirm");
    // The listener holds a Ref and not the raw pointer, so a click after the view is gone does
    // nothing.
    engine::Ref<UIEntry_ServerMerge> mergeRef(merge);
    merge->_btnConfirm->onClick().AddListener([mergeRef] {
      if (UIEntry_ServerMerge* m = mergeRef.Get()) m->OnClickConfirm();
    });
    UIEntry_ServerCheck* check = t.Child("_serverCheck")->AddComponent<UIEntry_ServerCheck>();
    makeRows("_serverCheck", check->_userInfos);
    check->_btnBack = t.Widget<Arvelin::UIButton>("_serverCheck/_btnBack");
    check->_btnConfirm = t.Widget<Arvelin::UIButton>("_serverCheck/_btnConfirm");
    check->_btnBack->onClick().AddListener([] {
      // The popup is looked up at the click, so nothing is captured from the build.
      if (auto* popup = UIManager::GetWindow<UIPopup_ServerMerge>()) popup->OnClickCheckViewBack();
    });
    engine::Ref<UIEntry_ServerCheck> checkRef(check);
    check->_btnConfirm->onClick().AddListener([checkRef] {
      UIEntry_ServerCheck* c = checkRef.Get();
      // The check view is handed a single world, so the front entry is the choice; an empty list
      // sends nothing.
      if (c && !c->SelectServers().empty()) UIPopup_ServerMerge::OnClickServerMerge(c->SelectServers().front());
    });
    LayOutFamilyRows(merge->_userInfos);
    LetTapsThrough(merge->_txtEmpty.Get());
    PlaceRect(merge->_btnConfirm.Get(), {0.0f, -270.0f}, {220.0f, 64.0f});
    LayOutFamilyRows(check->_userInfos);
    PlaceRect(check->_btnBack.Get(), {-130.0f, -270.0f}, {220.0f, 64.0f});
    PlaceRect(check->_btnConfirm.Get(), {130.0f, -270.0f}, {220.0f, 64.0f});
    // The popup gets its views last, when they are fully wired.
    p._serverMerge = merge;
    p._serverCheck = check;
  });
}

// Opens the popup with a family list already received, which spares the request in Open. A null
// reply closes the popup instead, since opening it without arguments would send that request.
void OpenServerMergePopup(std::shared_ptr<NetPacket::C2LS::sNetRecv_WorldFamilyInfoT> reply) {
  if (!reply) {
    UIManager::CloseWindow<UIPopup_ServerMerge>(false);
    return;
  }
  UIManager::OpenWindow<UIPopup_ServerMerge>(engine::AnyList{engine::Any(std::move(reply))});
}

}  // namespace VORN
