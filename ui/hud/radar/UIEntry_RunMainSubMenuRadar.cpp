/*
 * Searches for monsters or players around the leader, lists the finds as numbered rows and floats
 * the same numbers over the targets in the world. A search clears the last result, shows a growing
 * circle, gathers and filters pawns, has them grouped and numbered, then fills the list and binds
 * the pooled numbers. It runs from Setup, which the search button and the type toggles call too,
 * and repeats on a timer when the radar flags ask for it. Rows share their target records with the
 * tab, so a row that finds its target dead empties the record for both.
 */
#include "ui/hud/radar/UIEntry_RunMainSubMenuRadar.h"

#include <algorithm>
#include <unordered_map>

#include "engine/AssetCatalogue.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/ExtensionsObjects.h"
#include "ui/framework/UIPartsGrid.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "presentation/camera/CMPawnCamera.h"
#include "shell/CameraManager.h"
#include "shell/EventManager.h"
#include "shell/SystemSettingDocument.h"
#include "shell/UpdateManager.h"
#include "pawns/indicators/SkillIndicator.h"
#include "state/DataManager.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "state/models/cGuildData.h"
#include "state/models/cPartyData.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "ui/framework/UITabSet.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/HudZoneView.h"
#include "pawns/kinds/PlayerPawn.h"
#include "engine/Time.h"
#include "world/manager/WorldManager.h"

namespace VORN {

VORN_REGISTER_TYPE(UIEntry_RadarNumber)
VORN_REGISTER_TYPE(Item_Hud_Search)
VORN_REGISTER_TYPE(UIEntry_RunMainSubMenuRadar)

namespace {

constexpr const char* kRowTemplate = "Item_Hud_Search";
constexpr const char* kNumberTemplate = "UIEntry_RadarNumber";

std::shared_ptr<tbl::cMonsterBasicTable_Record> MonsterRow(int64_t index) {
  return detail::Row(TableManager::monsterBasicTable(), tbl::cMonsterBasicTable_Key(index));
}

// Mates count as monsters here because a search in an INSTANCE_GVG map adds them to the monster
// list; without this they would stay ineligible there and their rows would get no name.
bool IsMonsterKind(ePawnType kind) {
  return kind == ePawnType::MONSTER || kind == ePawnType::MONSTER_OBJECT || kind == ePawnType::MATE;
}

bool QuestHunts(const tbl::cMonsterBasicTable_Record& monster) {
  DataManager* dm = DataManager::inst();
  if (!dm) return false;
  for (const auto& entry : dm->QuestDatas().CurPlayingQuestList())
    if (entry.value && entry.value->IsHuntingMonster(monster)) return true;
  return false;
}

bool GvgInstance() {
  DataManager* dm = DataManager::inst();
  return dm && dm->curMapAreaType() == eNetAreaType::INSTANCE_GVG;
}

// The event handlers below ask this first, since their subscriptions are tied to the component and
// not to its being shown.
bool ActiveAndEnabled(const engine::Behaviour& b) { return b.enabled() && b.gameObject()->activeInHierarchy(); }

}  // namespace

// ---- The floating number.

engine::Routine UIEntry_RadarNumber::Start() {
  _offsetUp = {0.0f, 2.5f, 0.0f};
  co_return;
}

// Points a pooled number at a new target. LateUpdate does the placing, and it also brings back a
// backdrop that was hidden when the previous target died.
void UIEntry_RadarNumber::Bind(int32_t number, CharacterPawn* target, engine::RectTransform* rootCanvas,
                               CMPawnCamera* camera) {
  if (_Number) _Number->SetText(std::to_string(number));
  _Target = target;
  _rootCanvas = rootCanvas;
  _pawnCam = camera;
}

void UIEntry_RadarNumber::LateUpdate() {
  CharacterPawn* target = _Target.Get();
  CMPawnCamera* cam = _pawnCam.Get();
  engine::RectTransform* canvas = _rootCanvas.Get();
  if (!target || !cam || !canvas) return;
  if (target->IsDead()) {
    if (_BackGround) _BackGround->gameObject()->SetActive(false);
    // With the target dropped, later frames leave at the check above until Bind gives the number a
    // new one.
    _Target = nullptr;
    return;
  }
  engine::Camera* camera = cam->GetComponent<engine::Camera>();
  if (!camera) return;
  // The viewport point runs from 0 to 1 across the screen, so it is scaled by the canvas size. On
  // a canvas of 1280 by 720, a point at 0.5 and 0.25 lands at 640 and 180.
  const engine::Vector3 v = camera->WorldToViewportPoint(target->transform()->position() + _offsetUp);
  const engine::Rect r = canvas->rect();
  if (engine::RectTransform* rect = Rect()) rect->SetAnchoredPosition({v.x * r.width, v.y * r.height});
  // A negative z means the point lies behind the camera, where x and y would still give a place on
  // the screen. The backdrop is switched and not this object, so that LateUpdate keeps running and
  // can show it again.
  const bool shown = IHudZoneView::Current().IsRendered(*target) && v.z >= 0.0f;
  if (_BackGround) _BackGround->gameObject()->SetActive(shown);
}

// ---- A row.

engine::Routine Item_Hud_Search::Start() {
  // The handlers read _mob when they fire, not when they are wired, because Setup gives the same
  // row another target on a later search.
  engine::Ref<Item_Hud_Search> self(this);
  if (_btnSelect)
    _btnSelect->onClick().AddListener([self] {
      if (!self || !self->_mob) return;
      CharacterPawn* target = self->_mob->_target.Get();
      if (!target) return;
      if (target->PawnType() == ePawnType::PLAYER) {
        IHudZoneView::Current().SetPickingTargetPawn(target);
      } else if (IsMonsterKind(target->PawnType())) {
        IHudZoneView::Current().SetPickingTargetPawn(target);
        DataManager* dm = DataManager::inst();
        // Picking a monster also starts the walk towards it, while picking a player ends with the
        // selection above.
        if (WorldManager* wm = WorldManager::inst())
          wm->TargetingMove(WorldManager::AUTO_MOVE_TYPE::MonsterTargeting, dm ? dm->curMapIndex() : 0);
      }
    });
  auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), this); };
  add(EventManager::OnEventAsObservable<cCommonRadarHit>(eEventType::COMMON_RADAR_HIT)
          .Subscribe([self](const std::shared_ptr<cCommonRadarHit>& e) {
            if (!self || !e || !ActiveAndEnabled(*self) || !self->_mob) return;
            CharacterPawn* target = self->_mob->_target.Get();
            if (!target || target->PawnId() != e->_pawnId) return;
            // A new hit restarts the three seconds: with hits at 0 and 2 seconds the mark goes out
            // at 5. Left running, the first routine would switch it off at 3.
            self->StopRoutine(self->_corHit);
            self->_corHit = self->StartRoutine(self->NoticeHit());
          }));
  add(EventManager::OnEventAsObservable<cInputPickingUpdateTargetEvent>(eEventType::INPUT_PICKING_UPDATE_TARGET)
          .Subscribe([self](const std::shared_ptr<cInputPickingUpdateTargetEvent>& e) {
            if (!self || !e || !ActiveAndEnabled(*self) || !self->_mob || !self->_mob->_target) return;
            // Each active row compares itself with the picked pawn, so the same event lights the
            // new row's mark and puts out the old one's.
            if (self->_imgSelected) self->_imgSelected->SetActive(e->_targetPawn.Get() == self->_mob->_target.Get());
          }));
  if (WorldManager* wm = WorldManager::inst())
    add(wm->AutoMoveTrigger().Subscribe([self](const WorldManager::AUTO_MOVE_TYPE& type) {
      // The selection is dropped when the automatic walk ends while a living leader is being
      // steered by input. A walk that ends in another way, with no input movement, keeps its mark.
      if (!self || type != WorldManager::AUTO_MOVE_TYPE::None) return;
      if (!self->_imgSelected || !self->_imgSelected->activeSelf()) return;
      auto* leader = dynamic_cast<PlayerPawn*>(IHudZoneView::Current().Leader());
      if (leader && leader->IsInputMoving() && !leader->IsDead()) self->_imgSelected->SetActive(false);
    }));
  co_return;
}

// The dead check of every second.
void Item_Hud_Search::Update() {
  if (!_mob || !_mob->_target) return;
  _deadClock += engine::Time::deltaTime();
  if (_deadClock < 1.0f) return;
  // Subtracting the second instead of zeroing the clock keeps the remainder, so a check made at
  // 1.02 starts the next second at 0.02 and the checks do not drift.
  _deadClock -= 1.0f;
  CharacterPawn* target = _mob->_target.Get();
  if (target && !target->IsDead()) return;
  // The record is the one held in the tab's _RadarMob. Emptying it here means that Setup hides the
  // row if the list fills it from this record again, and that a number bound later gets no target.
  _mob->_target = nullptr;
  _mob->_targets.clear();
  if (_imgSelected) _imgSelected->SetActive(false);
  gameObject()->SetActive(false);
}

// A row shown or hidden moves the rows below it: the list lays its rows out
// again, or rows shown again (or filled while the radar was hidden) lie on
// the first one's place.
void Item_Hud_Search::OnEnable() {
  Arvelin::UISlot::OnEnable();
  if (auto* rect = GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
}

void Item_Hud_Search::OnDisable() {
  if (auto* rect = GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
  Arvelin::UISlot::OnDisable();
}

void Item_Hud_Search::HideRow() { gameObject()->SetActive(false); }

void Item_Hud_Search::Hide() {
  Arvelin::UISlot::Hide();
  StopRoutine(_corHit);
}

engine::Routine Item_Hud_Search::NoticeHit() {
  if (_imgHitDamage) _imgHitDamage->SetActive(true);
  co_await engine::WaitForSeconds{3.0f};
  if (_imgHitDamage) _imgHitDamage->SetActive(false);
}

// Fills a reused row from the target record in the first argument. Missing arguments, or a record
// whose target is gone, hide the row. What is shown is read from the tables and the pawn data at
// this moment and is not refreshed until the next Setup.
void Item_Hud_Search::Setup(const engine::AnyArgs& args_) {
  _mob = nullptr;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_mob);
  _deadClock = 0.0f;
  CharacterPawn* target = _mob ? _mob->_target.Get() : nullptr;
  if (!target) {
    HideRow();
    return;
  }
  // A reused row may still carry the marks of its previous target.
  for (auto* mark : {&_imgQuest, &_imgAttack, &_imgHitDamage, &_imgEnemyGuild})
    if (*mark) (*mark)->SetActive(false);
  // A hit routine still waiting for the previous target would otherwise put out a hit mark that
  // the new target earns within those three seconds.
  StopRoutine(_corHit);
  if (_Number) _Number->SetText(std::to_string(_mob->_number));
  DataManager* dm = DataManager::inst();
  bool hostile = false;
  int32_t level = 1;
  std::string name;
  if (IsMonsterKind(target->PawnType())) {
    const auto monster = MonsterRow(target->TableIndex());
    // The colour follows the level the label shows.
    level = monster ? monster->MONSTER_LV : 1;
    name = radar::MonsterRowName(level, monster ? TableManager::GetLocalizeString(monster->MONSTER_NAME_STRKEY.str(), {})
                                                : std::string());
    if (monster && QuestHunts(*monster) && _imgQuest) _imgQuest->SetActive(true);
  } else if (target->PawnType() == ePawnType::PLAYER) {
    const std::shared_ptr<cOtherPawnData> other = dm ? dm->GetOtherPawnData(target->PawnId(), false) : nullptr;
    // Name, level and family come from the pawn data, so without it there is nothing to show. This
    // check also covers a null dm, which is used unchecked from here on.
    if (!other) {
      HideRow();
      return;
    }
    const auto hero =
        detail::Row(TableManager::characterBasicTable(), tbl::cCharacterBasicTable_Key(other->GetTableIndex()));
    const std::string heroName = hero ? TableManager::GetLocalizeString(hero->CHARACTER_NAME_STRKEY.str(), {}) : "";
    hostile = dm->IsAntagonisticGuild(target->PawnId());
    if (hostile && _imgEnemyGuild) _imgEnemyGuild->SetActive(true);
    // A family outside the own guild gets the hostile colour in an INSTANCE_GVG map, but not the
    // enemy guild mark, which stays tied to IsAntagonisticGuild.
    if (GvgInstance() && !dm->GuildData().IsGuildMember(other->FamilyUid())) hostile = true;
    level = other->Level();
    // This case must come after the hostility checks because it undoes them: the family name is
    // replaced, the guild mark goes out and the colour falls back to the level gap. Hero name and
    // level are still shown.
    if (dm->curPKType() == eNetAreaPkType::FREE_PK_ALL) {
      name = radar::PlayerRowName(TableManager::GetLocalizeString("ZONE_LIMIT_UNKNOWN_NAME", {}), level, heroName);
      if (_imgEnemyGuild) _imgEnemyGuild->SetActive(false);
      hostile = false;
    } else {
      name = radar::PlayerRowName(other->FamilyName(), level, heroName);
    }
  }
  // The gap is measured against the best level among the player's own heroes. A row of level 45
  // against a best of 30 has a gap of 15 and gets #F07319, unless it is hostile. With no heroes
  // the best stays 0.
  int32_t best = 0;
  if (dm)
    for (const auto& hero : dm->UserPawnDatas())
      if (hero) best = std::max(best, hero->GetBestLevel());
  engine::ColorUtility::TryParseHtmlString(radar::NameColour(hostile, level, best), color);
  if (_textMonster) {
    _textMonster->SetText(std::move(name));
    _textMonster->SetColor(color);
  }
  // Activating comes last, so the row appears with its new content. If an earlier HideRow or the
  // dead check had switched it off, this also runs OnEnable and with it the new layout.
  gameObject()->SetActive(true);
}

// ---- The tab.

void UIEntry_RunMainSubMenuRadar::RegisterTemplates() {
  engine::Templates::RegisterDefault<UIEntry_RadarNumber>({}, [](engine::TemplateContext& t, UIEntry_RadarNumber& n) {
    n._BackGround = t.Widget<engine::Image>("_BackGround");
    n._Number = t.Widget<engine::Text>("_BackGround/_Number");
  });
  engine::Templates::RegisterDefault<Item_Hud_Search>({}, [](engine::TemplateContext& t, Item_Hud_Search& s) {
    s._textMonster = t.Widget<engine::Text>("_textMonster");
    s._Number = t.Widget<engine::Text>("_Number");
    // The marks start switched off; Setup and the event handlers turn on those that apply.
    for (auto [field, path] : {std::pair{&s._imgHitDamage, "_imgHitDamage"}, {&s._imgQuest, "_imgQuest"},
                               {&s._imgAttack, "_imgAttack"}, {&s._imgSelected, "_imgSelected"},
                               {&s._imgEnemyGuild, "_imgEnemyGuild"}}) {
      *field = t.Child(path);
      (*field)->SetActive(false);
    }
    s._btnSelect = t.Widget<Arvelin::UIButton>("_btnSelect");
    // The row's button is its backdrop: a tap anywhere on the row reaches it
    // through the name, number and marks drawn over it.
    if (auto* rect = s._btnSelect->GetComponent<engine::RectTransform>()) rect->StretchToParent();
    // As first sibling the button is drawn behind the other widgets. LetTapsThroughMarks is then
    // needed so that what lies in front does not catch the tap.
    s._btnSelect->transform()->SetAsFirstSibling();
    LetTapsThroughMarks(t.root().transform());
    auto* layout = t.root().AddComponent<engine::LayoutElement>();
    layout->preferredHeight = t.Value("height", 40.0f);
  });
  engine::Templates::RegisterDefault<UIEntry_RunMainSubMenuRadar>(
      {}, [](engine::TemplateContext& t, UIEntry_RunMainSubMenuRadar& e) {
        e._MaxRadarMobCount = t.Value("_MaxRadarMobCount", 20);
        e._btnReSearch = t.Widget<Arvelin::UIButton>("_btnReSearch");
        e._btnSetting = t.Widget<Arvelin::UIButton>("_btnSetting");
        e._tglMonsterType = t.Widget<Arvelin::UIToggle>("_tglMonsterType");
        e._tglPlayerType = t.Widget<Arvelin::UIToggle>("_tglPlayerType");
        // The search looks for monsters or for players; monsters until chosen.
        BuildTabSet(*t.Child("_searchTypes"), {e._tglMonsterType.Get(), e._tglPlayerType.Get()}, 0);
        e._RootCanvas = t.Child("_RootCanvas")->GetComponent<engine::RectTransform>();
        // The numbers are placed by this size: UIEntry_RadarNumber multiplies viewport coordinates
        // by the canvas rect.
        if (e._RootCanvas) e._RootCanvas->SetSizeDelta({1280.0f, 720.0f});
        e.parantTf = t.Child("_RootCanvas/_numbers")->transform();
        e._loopScroll = BuildLoopList<UILoopVerticalScrollRect>(
            t, "_loopScroll", {kRowTemplate, {t.Value("width", 300.0f), t.Value("height", 200.0f)}});
      });
}

// The template binds the widgets after the component is made, so the
// buttons and toggles are wired on the first frame or search, once.
void UIEntry_RunMainSubMenuRadar::Wire() {
  // Both Start and every Setup come through here. Without the flag each search would add another
  // set of listeners, and one tap would then search several times.
  if (_wired) return;
  _wired = true;
  engine::Ref<UIEntry_RunMainSubMenuRadar> self(this);
  if (_btnReSearch)
    _btnReSearch->onClick().AddListener([self] {
      if (self) self->Setup(std::nullopt);
    });
  if (_btnSetting)
    _btnSetting->onClick().AddListener([] {
      if (const engine::TypeInfo* type = engine::TypeRegistry::Find("UIPopup_Option_Radar"))
        UIManager::OpenWindow(type, std::nullopt);
    });
  if (_tglMonsterType)
    _tglMonsterType->onValueChanged().AddListener([self](bool on) {
      // Switching type turns one toggle off and the other on. Acting on the one that turns on
      // gives a single search, and _isTglReady ignores changes that arrive while Setup is
      // finishing.
      if (!self || !on || !self->_isTglReady) return;
      // The type is set before Setup because getTargetList and FilterRadar read it during the
      // search.
      self->_searchTargetType = eSearchTargetType::MONSTER;
      self->Setup(std::nullopt);
    });
  if (_tglPlayerType)
    _tglPlayerType->onValueChanged().AddListener([self](bool on) {
      if (!self || !on || !self->_isTglReady) return;
      self->_searchTargetType = eSearchTargetType::PLAYER;
      self->Setup(std::nullopt);
    });
}

engine::Routine UIEntry_RunMainSubMenuRadar::Start() {
  Wire();
  co_return;
}

void UIEntry_RunMainSubMenuRadar::Awake() {
  UIEntry_HudCalls::Awake();
  engine::Ref<UIEntry_RunMainSubMenuRadar> self(this);
  auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), this); };
  add(EventManager::OnEventAsObservable(eEventType::CLOSE_CUR_WORLD).Subscribe([self](const auto&) {
    // The circle is rented from the zone, so it goes back when the world closes.
    if (self) self->ClearRaderIndicator();
  }));
  add(EventManager::OnEventAsObservable<cCommonRadarAuto>(eEventType::COMMON_RADAR_AUTO)
          .Subscribe([self](const std::shared_ptr<cCommonRadarAuto>& e) {
            if (!self || !e || !ActiveAndEnabled(*self)) return;
            // The old cycle stops first, so two never run side by side. A _coolTime of 0 switches
            // the cycle off, and another value starts it anew with that wait. A hidden radar
            // ignores the event and reads the flags at its next Setup.
            self->StopAutoCycle();
            if (e->_coolTime != 0.0f) self->StartAutoCycle(e->_coolTime);
          }));
}

void UIEntry_RunMainSubMenuRadar::StopAutoCycle() {
  StopRoutine(_corAutoRadar);
  _corAutoRadar = {};
}

void UIEntry_RunMainSubMenuRadar::StartAutoCycle(float seconds) { _corAutoRadar = StartRoutine(UsingRadarAutoCycle(seconds)); }

// Runs one complete search. InitRadar has to come before CreateNumberUI, which returns at once
// when nothing was found and so relies on the old numbers being hidden already. Restarting the
// cycle at the end makes the automatic wait count from this search.
void UIEntry_RunMainSubMenuRadar::Setup(const engine::AnyArgs& args_) {
  UIEntry_HudCalls::Setup(args_);
  Wire();
  InitRadar();
  ShowRadarRange();
  getTargetList();
  // A number routine still waiting on a creation would go on adding to the pool next to the new
  // one.
  StopRoutine(_corNumbers);
  _corNumbers = StartRoutine(CreateNumberUI());
  _isTglReady = false;
  StopAutoCycle();
  DataManager* dm = DataManager::inst();
  if (const std::optional<float> cycle = radar::AutoCycleSeconds(dm ? dm->RadarSetFlag : 0)) StartAutoCycle(*cycle);
  _isTglReady = true;
}

// Fetches the camera that CreateNumberUI hands to the numbers; a number bound without a camera is
// never placed. If the tab is showing, the old result is cleared from the list and from the world
// as well.
engine::Routine UIEntry_RunMainSubMenuRadar::SetupAsync() {
  Record("SetupAsync");
  if (CameraManager::IsCamera(CameraManager::kWorldMain)) _pawnCamera = CameraManager::camWorldMain<CMPawnCamera>();
  if (ActiveAndEnabled(*this)) {
    _RadarMob.clear();
    if (_loopScroll) _loopScroll->InitItemSetupArguments(std::vector<UILoopScrollRect::Row>{}, 0);
    InitRadarOnHide();
  }
  co_return;
}

// The numbers are switched off but stay in _usingNumUIList, so the next search binds them again
// instead of making new ones.
void UIEntry_RunMainSubMenuRadar::InitRadar() {
  _RadarMob.clear();
  for (const auto& number : _usingNumUIList)
    if (number) number->gameObject()->SetActive(false);
}

void UIEntry_RunMainSubMenuRadar::InitRadarOnHide() {
  Record("InitRadarOnHide");
  _RadarMob.clear();
  for (const auto& number : _usingNumUIList)
    if (number) number->Hide();
}

int32_t UIEntry_RunMainSubMenuRadar::GetMaxRadarMobCount() const {
  return radar::MaxRadarMobCount(GvgInstance(), SystemSettingDocument::GvGEventMaxRadarMobCount(), _MaxRadarMobCount);
}

// Collects the facts for the current search type and leaves the decision to the rules in
// RadarRules. It answers false without a pawn or a DataManager.
bool UIEntry_RunMainSubMenuRadar::FilterRadar(CharacterPawn* pawn) {
  DataManager* dm = DataManager::inst();
  if (!pawn || !dm) return false;
  const int32_t flags = dm->RadarSetFlag;
  if (_searchTargetType == eSearchTargetType::PLAYER) {
    radar::PlayerFacts facts;
    facts.gvgInstance = GvgInstance();
    facts.ownGuildFamily = dm->GuildData().CheckGuildUser(pawn->FamilyUid());
    const auto& attackers = dm->AttackMeUserUidList();
    // Attackers are kept by family, so an attack by one member marks the whole family.
    facts.attackedMe = std::find(attackers.begin(), attackers.end(), pawn->FamilyUid()) != attackers.end();
    if (const auto other = dm->GetOtherPawnData(pawn->PawnId(), false))
      facts.baronState = static_cast<int32_t>(other->BaronState());
    facts.hostileGuild = dm->IsAntagonisticGuild(pawn->PawnId());
    return radar::FilterPlayer(flags, facts);
  }
  if (_searchTargetType == eSearchTargetType::MONSTER) {
    radar::MonsterFacts facts;
    if (const auto monster = MonsterRow(pawn->TableIndex())) {
      facts.hasRecord = true;
      facts.grade = static_cast<int32_t>(monster->GRADE_TYPE);
      // The quest list is walked only when the flag asks for quest monsters, which spares that
      // work for each monster in sight.
      facts.questHunt = (flags & static_cast<int32_t>(eRadarSetType::QUESTMONSTER)) && QuestHunts(*monster);
    }
    return radar::FilterMonster(flags, facts);
  }
  return false;
}

void UIEntry_RunMainSubMenuRadar::getTargetList() {
  IHudZoneView& zone = IHudZoneView::Current();
  DataManager* dm = DataManager::inst();
  std::vector<CharacterPawn*> found;
  if (_searchTargetType == eSearchTargetType::PLAYER) {
    zone.AppendOtherPawns(found);
  } else {
    std::vector<CharacterPawn*> monsters;
    zone.AppendMonsterPawns(monsters);
    if (GvgInstance()) zone.AppendMatePawns(monsters);
    // Monsters the player may not attack are left out before any radar setting is looked at.
    for (CharacterPawn* p : monsters)
      if (zone.MayAttack(p->PawnId())) found.push_back(p);
  }
  const std::vector<int64_t>& hidden = SystemSettingDocument::INVISIBLE_CHARACTER_INDEX();
  // Removal has to happen before the candidates are built, since a candidate and its pawn share
  // one index from then on.
  std::erase_if(found, [&](CharacterPawn* p) {
    return !zone.IsRendered(*p) || std::find(hidden.begin(), hidden.end(), p->TableIndex()) != hidden.end();
  });
  CharacterPawn* leader = zone.Leader();
  // Without a leader, distances are measured from the default vector.
  const engine::Vector3 from = leader ? leader->transform()->position() : engine::Vector3();
  // One look-up per family: the pawn data are searched by family.
  std::unordered_map<uint64_t, bool> families;
  auto FamilyHasData = [&](uint64_t familyUid) {
    auto [at, fresh] = families.try_emplace(familyUid, false);
    if (fresh) at->second = dm && !dm->GetPawnDatas(familyUid).empty();
    return at->second;
  };
  std::vector<radar::Candidate> candidates(found.size());
  for (size_t i = 0; i < found.size(); ++i) {
    CharacterPawn* p = found[i];
    radar::Candidate& c = candidates[i];
    // Squared distance sorts the same as real distance and needs no root. Height does not count:
    // offsets of 3 and 4 on the ground give 25, whatever the difference in y.
    c.sqrDistance = Arvelin::Extensions::SqrDistanceToXZ(p->transform()->position(), from);
    if (IsMonsterKind(p->PawnType())) {
      c.eligible = FilterRadar(p);
    } else if (p->PawnType() == ePawnType::PLAYER) {
      c.player = true;
      c.familyUid = p->FamilyUid();
      // Party membership is asked by family, so all members of a party family are ineligible and
      // none can open a group. The family look-up stands last and runs only for players who passed
      // the rest.
      c.eligible = dm && !dm->PartyData().IsPartyMember(p->FamilyUid()) && FilterRadar(p) && FamilyHasData(p->FamilyUid());
    }
  }
  radar::GroupAndNumber(candidates, GetMaxRadarMobCount(), _numbering);
  _RadarMob.clear();
  for (const radar::Numbered& row : _numbering.rows) {
    auto info = std::make_shared<cSearchTargetInfo>();
    info->_number = row.number;
    info->_target = found[row.candidate];
    // Each row carries its whole group, including members that got no number because the limit was
    // reached.
    for (size_t m : _numbering.groups[row.group]) info->_targets.emplace_back(found[m]);
    _RadarMob.push_back(std::move(info));
  }
  RefillList();
}

void UIEntry_RunMainSubMenuRadar::RefillList() {
  if (!_loopScroll) return;
  std::vector<UILoopScrollRect::Row> rows;
  rows.reserve(_RadarMob.size());
  // The shared pointer itself is wrapped, so Item_Hud_Search::Setup receives this same record and
  // not a copy of its contents.
  for (const auto& info : _RadarMob) rows.push_back(UILoopScrollRect::Row{engine::Any(info)});
  _loopScroll->InitItemSetupArguments(rows, 0);
}

// Rebinds the pooled numbers, then grows the pool up to the limit and not just to the count found.
// With an empty pool, a limit of 20 and 7 finds, 20 are made and 13 of them stay inactive until a
// fuller search.
engine::Routine UIEntry_RunMainSubMenuRadar::CreateNumberUI() {
  if (_RadarMob.empty()) co_return;
  const size_t m = static_cast<size_t>(std::max(0, GetMaxRadarMobCount()));
  engine::Ref<UIEntry_RunMainSubMenuRadar> self(this);
  auto bind = [self](size_t i, UIEntry_RadarNumber* number) {
    if (!self || !number) return;
    // The list is read at the moment of binding, because it may have changed while a creation was
    // awaited. Index plus one equals the row's number, as the rows are numbered from 1 without
    // gaps.
    if (i < self->_RadarMob.size()) {
      number->gameObject()->SetActive(true);
      number->Bind(static_cast<int32_t>(i + 1), self->_RadarMob[i]->_target.Get(), self->_RootCanvas.Get(),
                   self->_pawnCamera.Get());
    } else {
      number->gameObject()->SetActive(false);
    }
  };
  const size_t n = _usingNumUIList.size();
  for (size_t i = 0; i < n; ++i) bind(i, _usingNumUIList[i].Get());
  for (size_t i = n; i < m; ++i) {
    // The callback and this routine share the holder, so it stays valid whichever of them finishes
    // last.
    auto made = std::make_shared<engine::Ref<UIEntry_RadarNumber>>();
    auto keep = [made](UIEntry_RadarNumber* number) { *made = number; };
    co_await Arvelin::BaseAssetManager::CreateAssetAsync<UIEntry_RadarNumber>(kNumberTemplate, std::move(keep),
                                                                              parantTf.Get());
    // The tab may be gone after the wait, so self is tested before a member is touched.
    if (!self) co_return;
    // A creation that failed is not pooled; the rest would fail alike.
    if (!*made) {
      MyDebug::LogError("radar: no floating number could be made");
      co_return;
    }
    _usingNumUIList.push_back(*made);
    bind(i, made->Get());
  }
}

engine::Routine UIEntry_RunMainSubMenuRadar::UsingRadarAutoCycle(float seconds) {
  for (;;) {
    // The wait comes first because Setup has just searched. The steps are repeated here instead of
    // calling Setup, which would stop the very routine that runs them.
    co_await engine::WaitForSeconds{seconds};
    InitRadar();
    ShowRadarRange();
    getTargetList();
    // Waiting for the numbers keeps the next round from starting while the pool is still growing.
    co_await CreateNumberUI();
  }
}

// The raw pointer counts only while the reference to its scene object is set as well, so code here
// asks this before using the indicator.
ISkillIndicator* UIEntry_RunMainSubMenuRadar::LiveIndicator() const {
  return _radarIndicator && _radarIndicatorObject ? _radarIndicator : nullptr;
}

void UIEntry_RunMainSubMenuRadar::ForgetIndicator() {
  _radarIndicator = nullptr;
  _radarIndicatorObject = nullptr;
}

// Shows the search circle at the leader, or does nothing without one. With no live indicator it
// asks the zone for one and is called again from the callback.
void UIEntry_RunMainSubMenuRadar::ShowRadarRange() {
  IHudZoneView& zone = IHudZoneView::Current();
  CharacterPawn* leader = zone.Leader();
  if (!leader) return;
  ISkillIndicator* indicator = LiveIndicator();
  engine::Ref<UIEntry_RunMainSubMenuRadar> self(this);
  const engine::Color green(0.0f, 1.0f, 0.0f, 1.0f);
  if (!indicator) {
    ForgetIndicator();
    if (_isIndicatorAsked) return;  // one request at a time
    // Set before the request, so a callback that runs at once can clear it again.
    _isIndicatorAsked = true;
    zone.RentCircleIndicator([self, green](ISkillIndicator* got) {
      if (!self) {
        // The tab went away while the request was open, so the indicator is handed straight back.
        if (got) IHudZoneView::Current().ReturnIndicator(got);
        return;
      }
      self->_isIndicatorAsked = false;
      if (!got) return;
      // Pointer and scene object must both be stored before the call below, or LiveIndicator would
      // find nothing and another one would be rented.
      self->_radarIndicator = got;
      self->_radarIndicatorObject = got->GetSceneObject();
      got->SetColor(green, green);
      self->ShowRadarRange();
    });
    return;
  }
  engine::GameObject* button = _btnReSearch ? _btnReSearch->gameObject() : gameObject();
  engine::GameObject* parent = transform()->parent() ? transform()->parent()->gameObject() : gameObject();
  // Timers from the previous search are cancelled first. Otherwise its fade could finish in the
  // middle of this one and hand back the indicator that is growing again.
  UpdateManager::CancelValueUpdate(button);
  UpdateManager::CancelValueUpdate(parent);
  UpdateManager::CancelDelayCall(parent);
  indicator->SetActive(true);
  indicator->SetIndicator(-1, leader->transform()->position(), leader->transform()->rotation(), 0, 0, 0, 0);
  const auto* values = TableManager::systemValueTable();
  // Without the table value the sight is 0 and the circle keeps no size. A sight of 10 makes it
  // grow to a scale of 30.
  const float sight = values ? values->TryGetSingle("PLAY_CHARACTER_SIGHT_RANGE", 0.0f) : 0.0f;
  // The circle grows from the leader to three sight ranges in a second...
  rx::AddTo(UpdateManager::OnValueUpdate(button, 0.0f, 3.0f * sight, 1.0f)
      .Subscribe(
          [self](const float& x) {
            // The indicator is looked up again at each step because it may have been returned
            // since the animation began.
            if (ISkillIndicator* i = self ? self->LiveIndicator() : nullptr)
              if (engine::Transform* t = i->GetTrans()) t->SetLocalScale({x, x, 100.0f});
          },
          [self] {
            ISkillIndicator* i = self ? self->LiveIndicator() : nullptr;
            if (!i) return;
            i->SetActive(false);
            if (engine::Transform* t = i->GetTrans()) t->SetLocalScale({0.0f, 0.0f, 0.0f});
          }), this);
  // ...and fades out over its second half, then goes back to the zone.
  engine::Ref<engine::GameObject> parentRef(parent);
  // The delay of 0.5 and the fade of 0.5 end together with the one-second growth. Either may
  // finish first, since both endings ask LiveIndicator before they act.
  UpdateManager::OnDelayCall(parent, 0.5f, [self, parentRef] {
    if (!self || !parentRef) return;
    rx::AddTo(UpdateManager::OnValueUpdate(parentRef.Get(), 1.0f, 0.0f, 0.5f)
        .Subscribe(
            [self](const float& a) {
              if (ISkillIndicator* i = self ? self->LiveIndicator() : nullptr) {
                const engine::Color c(0.0f, 1.0f, 0.0f, a);
                i->SetColor(c, c);
              }
            },
            [self] {
              if (!self) return;
              if (ISkillIndicator* i = self->LiveIndicator()) IHudZoneView::Current().ReturnIndicator(i);
              // After the return the pointer must be dropped, because the indicator belongs to the
              // zone again. The next search rents a new one.
              self->ForgetIndicator();
            }), self.Get());
  });
}

// Returns the circle at once and stops what animates it. Button and parent are chosen just as in
// ShowRadarRange, since the timers are cancelled by the object they were started on.
void UIEntry_RunMainSubMenuRadar::ClearRaderIndicator() {
  if (ISkillIndicator* i = LiveIndicator()) IHudZoneView::Current().ReturnIndicator(i);
  ForgetIndicator();
  engine::GameObject* button = _btnReSearch ? _btnReSearch->gameObject() : gameObject();
  engine::GameObject* parent = transform()->parent() ? transform()->parent()->gameObject() : gameObject();
  UpdateManager::CancelValueUpdate(button);
  UpdateManager::CancelValueUpdate(parent);
  UpdateManager::CancelDelayCall(parent);
}

}  // namespace VORN
