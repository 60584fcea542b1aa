#include "ui/screens/guild/GuildPages.h"

#include <algorithm>

#include "engine/ui/Templates.h"
#include "messages/c2wb/Guild_records.h"
#include "messages/common/GuildRecords_records.h"
#include "shell/RichTextEscape.h"
#include "state/DataManager.h"
#include "state/models/cGuildData.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/guild/GuildRules.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"
#include "ui/screens/guild/UIPanel_GuildMatching.h"

namespace VORN {

// A page keeps nothing until its own tab is built.
void UIEntry_GuildPage::Setup(const engine::AnyArgs& /*args_*/) {}
void UIEntry_GuildPage::ClearData() {}

// ---- Information page ------------------------------------------------------------

void UIEntry_GuildInfo::DeclareFields(engine::WidgetFields<UIEntry_GuildInfo>& f) {
  f.Field("_txtGuildName", &UIEntry_GuildInfo::_txtGuildName);
  f.Field("_txtLevel", &UIEntry_GuildInfo::_txtLevel);
}

void UIEntry_GuildInfo::Setup(const engine::AnyArgs& args_) {
  bool force = false;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(force);
  if (_guildViewInfo && !force) {
    ShowView();
    return;
  }
  auto* lobby = UIManager::GetWindow<UIPanel_GuildLobby>();
  if (!lobby) return;
  engine::Ref<UIEntry_GuildInfo> self(this);
  lobby->SendPkt_GuildInfo([self](const std::shared_ptr<NetPacket::sNetApiGuildViewInfoT>& view) {
    if (!self || !view) return;
    self->_guildViewInfo = view;
    if (cGuildData* guild = guild::OwnGuild()) guild->Apply(view.get());
    if (self->_heldAttendanceExp != 0) {
      const int64_t exp = self->_heldAttendanceExp;
      self->_heldAttendanceExp = 0;
      self->AttendancePoint(exp);
    }
    self->ShowView();
  });
}

void UIEntry_GuildInfo::ClearData() {
  _guildViewInfo.reset();
  _heldAttendanceExp = 0;
}

void UIEntry_GuildInfo::AttendancePoint(int64_t exp) {
  cGuildData* guild = guild::OwnGuild();
  if (!_guildViewInfo || !guild) {
    _heldAttendanceExp += exp;
    return;
  }
  guild->SetExp(guild->Exp() + exp);
  ShowView();
}

void UIEntry_GuildInfo::ShowView() {
  cGuildData* guild = guild::OwnGuild();
  if (!guild) return;
  // Names are other players' text: no markup of theirs reaches the label.
  if (_txtGuildName) _txtGuildName->SetText(EscapeRichText(guild->Name()));
  if (_txtLevel) _txtLevel->SetText(std::to_string(guild->Level()));
}

// ---- Matching pages --------------------------------------------------------------

void UIEntry_GuildList::Setup(const engine::AnyArgs& args_) {
  OnFresh onFresh;
  bool force = false;
  if (args_ && args_->size() >= 3) {
    (*args_)[0].TryGet(onFresh);
    (*args_)[1].TryGet(_onJoined);
    (*args_)[2].TryGet(force);
  }
  if (!_guildDatas.empty() && !force) {
    ShowRows();
    return;
  }
  auto* matching = UIManager::GetWindow<UIPanel_GuildMatching>();
  if (!matching) return;
  engine::Ref<UIEntry_GuildList> self(this);
  matching->SendPkt_GuildList(0, [self, onFresh](const NetPacket::NetList<GuildRow>& rows) {
    if (!self) return;
    std::vector<GuildRow> fresh(rows.Items().begin(), rows.Items().end());
    std::erase(fresh, nullptr);
    if (onFresh) onFresh(fresh);
    self->_guildDatas = std::move(fresh);
    self->ShowRows();
  });
}

void UIEntry_GuildList::ClearData() {
  _guildDatas.clear();
  _shown.clear();
}

void UIEntry_GuildList::OnShowGuildList(OnFresh onFresh, OnJoined onJoined, bool force) {
  ClearData();
  Setup(engine::AnyList{engine::Any(std::move(onFresh)), engine::Any(std::move(onJoined)), engine::Any(force)});
}

void UIEntry_GuildList::OnSearchGuild(std::vector<GuildRow> found, OnJoined onJoined) {
  _onJoined = std::move(onJoined);
  _shown = std::move(found);
}

void UIEntry_GuildList::ShowRows() {
  auto* matching = UIManager::GetWindow<UIPanel_GuildMatching>();
  const int32_t limit = matching ? matching->GuildListMaxCnt() : 0;
  _shown.clear();
  for (const auto& g : _guildDatas)
    if (g->Ranking >= 1 && g->Ranking <= limit) _shown.push_back(g);
  std::stable_sort(_shown.begin(), _shown.end(), [](const GuildRow& a, const GuildRow& b) { return a->Ranking < b->Ranking; });
}

void UIEntry_JoinRequestList::OnShowGuildList() { Setup(std::nullopt); }
void UIEntry_JoinRequestList::OnSearchGuild(const std::string& /*name*/) {}

}  // namespace VORN
