/*
 * Shows the guild battle tournament as a tree of places, with a guild box and connecting lines at
 * each. Open requests the bracket, and SetData brings the reply to a fixed length, works out when
 * the first battle ends and walks the tree stage by stage. The bracket is a flat list in heap
 * order: place 0 is the root, and the two places feeding place k are 2k+1 and 2k+2. SetInfo
 * handles the guild mark and then calls SetData of the box or the line. The tree must be built
 * with full stages, as their sizes give the list indices.
 */
#include "ui/screens/guildbattle/UIPopup_GuildBattleTournament.h"

#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/c2wb/GuildActivity_records.h"
#include "messages/common/GuildBattleRecords_records.h"
#include "shell/RichTextEscape.h"
#include "shell/UISettings.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/cGuildBattleScheduleTable.h"
#include "tables/gen/cGuildBattleSeasonTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/guildbattle/GuildBattleRules.h"
#include "ui/screens/guildbattle/GuildBattleUi.h"
#include "ui/framework/UIPartsGrid.h"

namespace VORN {

namespace guild_battle_tournament_types {
VORN_REGISTER_TYPE(UISlot_GuildBattleTournamentBaseInfo)
VORN_REGISTER_TYPE(UISlot_GuildBattleTournamentInfoBoxForm)
VORN_REGISTER_TYPE(UISlot_GuildBattleTournamentInfoLineForm)
VORN_REGISTER_TYPE(UIPopup_GuildBattleTournament)
}  // namespace guild_battle_tournament_types

namespace {

using Entry = NetPacket::sNetGuildBattleTournamentInfoT;
// The mark SetMark loads for a guild whose GuildMark is 0.
constexpr int32_t kDefaultMark = 3314669;

// Returns null for an index outside the list, negative ones included, and for an empty place, so
// callers can ask for parents and children without a range check.
const Entry* At(const TournamentList& list, int32_t k) {
  return k >= 0 && static_cast<size_t>(k) < list.size() ? list[static_cast<size_t>(k)].get() : nullptr;
}
// Guild id 0 stands for an empty or absent place throughout this bracket.
uint64_t GuildAt(const TournamentList& list, int32_t k) {
  const Entry* e = At(list, k);
  return e ? e->GuildUid : 0;
}
void Tint(const engine::Ref<engine::Image>& image, const engine::Color& colour) {
  if (image) image->SetColor(colour);
}

}  // namespace

// ---- Places -----------------------------------------------------------------------------------

void UISlot_GuildBattleTournamentBaseInfo::OnDestroy() {
  // Stop the loads first, so that none is left running for a slot being torn down.
  StopMarkLoads();
  Arvelin::UISlot::OnDestroy();
}

void UISlot_GuildBattleTournamentBaseInfo::StopMarkLoads() {
  if (_CoMarkIconLoader.IsRunning()) UIManager::StopCor(_CoMarkIconLoader);
  if (_CoMarkBgLoader.IsRunning()) UIManager::StopCor(_CoMarkBgLoader);
  // Clearing the handles keeps a later call from stopping the same coroutines twice.
  _CoMarkIconLoader = {};
  _CoMarkBgLoader = {};
}

int32_t UISlot_GuildBattleTournamentBaseInfo::FindParentIndex(int32_t curIndex) {
  return guild_battle::TournamentParent(curIndex);
}

void UISlot_GuildBattleTournamentBaseInfo::SetInfo(const TournamentList& list, int32_t curIndex, bool isEndGame) {
  // The mark is common to both forms; SetData is the part that boxes and lines each supply
  // themselves.
  SetMark(At(list, curIndex));
  SetData(list, curIndex, isEndGame);
}

void UISlot_GuildBattleTournamentBaseInfo::SetMark(const Entry* entry) {
  // Line forms declare no mark images, so for them the work ends here.
  if (!_MarkBG || !_MarkIcon) return;
  const uint64_t guild = entry ? entry->GuildUid : 0;
  _MarkBG->gameObject()->SetActive(guild != 0);
  _MarkIcon->gameObject()->SetActive(guild != 0);
  // _GuildUid is kept when a place empties. If the same guild returns, its images are switched on
  // again with the sprites they already have.
  if (guild == 0) return;
  // Loaded again only for another guild: a reused popup showed the first
  // guild's mark at a place for good.
  if (guild == _GuildUid) return;
  _GuildUid = guild;
  // A load still running for the previous guild could finish late and paint its mark over the new
  // one.
  StopMarkLoads();
  const int32_t mark = entry->GuildMark != 0 ? entry->GuildMark : kDefaultMark;
  // Makes a callback for one image. It holds a Ref and tests it, since the load ends some time
  // later, and a null sprite leaves the image as it was.
  const auto paint = [](engine::Ref<engine::Image> image) {
    return [image](engine::Sprite* sprite, const engine::Color& colour) {
      if (!image || !sprite) return;
      image->SetSprite(sprite);
      image->SetColor(colour);
    };
  };
  _CoMarkIconLoader = UIManagerSprites::LoadGuildMarkIcon(mark, paint(_MarkIcon));
  _CoMarkBgLoader = UIManagerSprites::LoadGuildMarkBG(mark, paint(_MarkBG));
}

void UISlot_GuildBattleTournamentInfoBoxForm::DeclareFields(engine::WidgetFields<UISlot_GuildBattleTournamentInfoBoxForm>& f) {
  using S = UISlot_GuildBattleTournamentInfoBoxForm;
  f.Field("_MarkBG", &S::_MarkBG);
  f.Field("_MarkIcon", &S::_MarkIcon);
  f.Field("_GuildName", &S::_GuildName);
  f.Field("_Win", &S::_Win);
  f.Field("_Lose", &S::_Lose);
}

void UISlot_GuildBattleTournamentInfoBoxForm::SetData(const TournamentList& list, int32_t curIndex, bool isEndGame) {
  const guild_battle::TournamentMarks marks = guild_battle::TournamentBoxMarks(guild_battle::TournamentGuilds(list), curIndex, isEndGame);
  guild_battle::ShowPart(_GuildName.Get(), marks.named);
  // At is used here without a null test, so marks.named must be true only for a place that holds
  // an entry. The name is escaped so that markup characters in it show as plain text.
  if (marks.named && _GuildName) _GuildName->SetText(EscapeRichText(At(list, curIndex)->GuildName.value_or("")));
  guild_battle::ShowPart(_Win.Get(), marks.win);
  guild_battle::ShowPart(_Lose.Get(), marks.lose);
}

void UISlot_GuildBattleTournamentInfoLineForm::DeclareFields(
    engine::WidgetFields<UISlot_GuildBattleTournamentInfoLineForm>& f) {
  using S = UISlot_GuildBattleTournamentInfoLineForm;
  f.Field("_LineFormData", &S::_LineFormData);
  f.Field("_FinalLine", &S::_FinalLine);
  f.Field("_ImgBlind", &S::_ImgBlind);
}

// Colours the lines that join a place to the two places before it. A line gets the winning colour
// when the guild at its far end is the one that also holds this place.
void UISlot_GuildBattleTournamentInfoLineForm::SetData(const TournamentList& list, int32_t curIndex, bool) {
  const engine::Color& win = UISettings::GVG_TOURNAMENT_WIN_COLOR();
  const engine::Color& plain = UISettings::GVG_TOURNAMENT_DEFAULT_COLOR();
  const uint64_t own = GuildAt(list, curIndex);
  // Nobody has reached this place yet, so neither incoming line has a winner.
  if (own == 0) {
    Tint(_FinalLine, plain);
    for (auto& line : _LineFormData) Tint(line, plain);
    return;
  }
  // For place 3, side 0 looks at place 7 and side 1 at place 8. If place 8 holds the same guild as
  // place 3, only the second line is painted as won.
  for (size_t side = 0; side < _LineFormData.size(); ++side)
    Tint(_LineFormData[side], GuildAt(list, 2 * curIndex + 1 + static_cast<int32_t>(side)) == own ? win : plain);
  const int32_t parent = FindParentIndex(curIndex);
  // The cover is decided only once the next place is filled: it shows if another guild went on and
  // hides if this one did. Until then it stays as it is.
  if (GuildAt(list, parent) != 0) guild_battle::ShowPart(_ImgBlind.Get(), GuildAt(list, parent) != own);
  Tint(_FinalLine, win);
}

// ---- Popup ------------------------------------------------------------------------------------

void UIPopup_GuildBattleTournament::DeclareFields(engine::WidgetFields<UIPopup_GuildBattleTournament>& f) {
  f.Field("_CloseBtn", &UIPopup_GuildBattleTournament::_CloseBtn);
}

void UIPopup_GuildBattleTournament::Awake() {
  Arvelin::UIPopup::Awake();
  if (_CloseBtn)
    _CloseBtn->onClick().AddListener([] { UIManager::CloseWindow<UIPopup_GuildBattleTournament>(false); });
}

VORN_OPEN_SHAPE(UIPopup_GuildBattleTournament, Args<>)
void UIPopup_GuildBattleTournament::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(std::move(args_));
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  engine::Ref<UIPopup_GuildBattleTournament> self(this);
  // The reply comes later, so the callback holds a Ref and tests it before touching the popup.
  dm->SendHttp_GuildBattleTournament([self](std::shared_ptr<NetPacket::C2WB::sNetRecv_GuildBattleTournamentListT> reply) {
    if (self) self->SetData(reply);
  });
}

void UIPopup_GuildBattleTournament::SetData(const std::shared_ptr<NetPacket::C2WB::sNetRecv_GuildBattleTournamentListT>& reply) {
  // A reply that arrives after the popup was closed is dropped; the next Open asks again.
  if (!isActiveAndEnabled() || !reply) return;
  // One length check for the whole bracket: a short list's missing places
  // are empty ones, and nothing past a full bracket is read.
  TournamentList list(reply->List.begin(), reply->List.end());
  // A wrong length is logged but still drawn, after the resize below has added null entries or cut
  // the surplus.
  if (list.size() != static_cast<size_t>(guild_battle::kTournamentNodes))
    MyDebug::LogError("GuildBattleTournament : a bracket of " + std::to_string(list.size()) + " places");
  list.resize(static_cast<size_t>(guild_battle::kTournamentNodes));
  const runtime::DateTime now = runtime::DateTime::UtcNow();
  // Stays empty when there is no current season, schedule or first start time; the stage check
  // then receives null.
  std::optional<runtime::DateTime> end;
  const auto* seasons = TableManager::guildBattleSeasonTable();
  const auto* schedules = TableManager::guildBattleScheduleTable();
  // The first battle's end is its start plus two settings in seconds. With a start at 12:00 and
  // settings of 600 and 1200, it is 12:30.
  if (const auto season = seasons ? seasons->GetTable(now) : nullptr; season && schedules)
    if (const auto schedule = schedules->GetCurScheduleTable(season->SeasonStartDate(), season->SeasonEndDate(), now))
      if (const auto first = schedule->BattleStartDate01())
        end = first->AddSeconds(static_cast<double>(guild_battle::SystemInt("GUILDBATTLE_BATTLE_STATE_02_VALUE")) +
                                guild_battle::SystemInt("GUILDBATTLE_BATTLE_STATE_01_VALUE"));
  if (TournamentTree_.size() < 2) return;
  // Stage 0 is skipped, as its single place has no forms, so the walk starts at place 1. Stage 1
  // covers places 1 and 2, stage 2 covers 3 to 6, and stage 3 begins at 7.
  int32_t node = 1;
  for (size_t i = 1; i < TournamentTree_.size(); ++i) {
    // Asked once per stage, since the places of one stage finish together.
    const bool finished = guild_battle::TournamentStageFinished(end ? &*end : nullptr, static_cast<int32_t>(i), now);
    const auto& forms = TournamentTree_[i]._Forms;
    for (size_t j = 0; j < forms.size(); ++j) {
      const int32_t k = node + static_cast<int32_t>(j);
      if (forms[j]._BoxForm) forms[j]._BoxForm->SetInfo(list, k, finished);
      if (forms[j]._LineForm) forms[j]._LineForm->SetInfo(list, k, finished);
    }
    // Advances by the number of forms, so a stage missing one would shift the places of the stages
    // after it.
    node += static_cast<int32_t>(forms.size());
  }
}

void RegisterGuildBattleTournamentTemplates() {
  // Stage i holds 2^i places; the first stage (the last one) has boxes only.
  RegisterWindowTemplate<UIPopup_GuildBattleTournament>([](engine::TemplateContext& t, UIPopup_GuildBattleTournament& w) {
    // The stages are appended below, so old ones are removed first to keep the stage number equal
    // to the index.
    w.TournamentTree_.clear();
    for (int32_t stage = 0; stage <= static_cast<int32_t>(UIPopup_GuildBattleTournament::TournamentPosition::Round_16); ++stage) {
      UIPopup_GuildBattleTournament::TournamentTree tree;
      tree.PositionType = static_cast<UIPopup_GuildBattleTournament::TournamentPosition>(stage);
      for (int32_t j = 0; j < (1 << stage); ++j) {
        UIPopup_GuildBattleTournament::TournametForm form;
        // The fourth place of stage 2, for example, is found under "TournamentTree_/2/3".
        const std::string at = "TournamentTree_/" + std::to_string(stage) + "/" + std::to_string(j);
        if (stage > 0) form._BoxForm = t.Widget<UISlot_GuildBattleTournamentInfoBoxForm>(at + "/_BoxForm");
        // Stage 4 gets no lines, because no earlier places lead into it.
        if (stage > 0 && stage < 4)
          form._LineForm = t.Widget<UISlot_GuildBattleTournamentInfoLineForm>(at + "/_LineForm");
        // Added even when it holds neither box nor line, as in stage 0, so that the stage keeps
        // its full 2^stage entries.
        tree._Forms.push_back(form);
      }
      w.TournamentTree_.push_back(std::move(tree));
    }
    // Over the tree, whose boxes and lines fill the popup.
    CloseInCorner(w._CloseBtn.Get());
  });
}

}  // namespace VORN
