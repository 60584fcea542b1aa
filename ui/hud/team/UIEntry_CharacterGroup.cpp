/*
 * Runs the team HUD: the hero slots, the view that holds them and the tabs that switch between own
 * team and party. Game events reach the team view, which passes them to the slots, and a slot
 * picks out its own by pawn id or hero uid. Setup reads the same values fresh from DataManager, so
 * ShowHud can redraw the heroes at any time. Clicks go the other way: a slot asks the view to move
 * the leader marks and then sends the change of leader. The template builders create the widgets
 * that the other methods fill.
 */
#include "ui/hud/team/UIEntry_CharacterGroup.h"

#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "rx/ObservableTriggers.h"
#include "shell/ConfigManager.h"
#include "shell/EventManager.h"
#include "shell/PopupServices.h"
#include "shell/SystemSettingDocument.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/cUserPawnData.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cPartyData.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/hud/panel/HudSmallWidgets.h"
#include "ui/hud/saving/UIPanel_SavingMode.h"
#include "ui/hud/team/UIEntry_BuffItem.h"
#include "ui/hud/HudLayout.h"
#include "ui/hud/team/UIEntry_PartyCharacterGroup.h"
#include "ui/screens/party/UIPopup_PartyMain.h"

namespace VORN {

namespace heroteam {

// Matches sliders whose maximum is 100: 50 of 200 gives 25. A maximum of zero or less gives an
// empty bar rather than a division by zero; a value above the maximum is not clamped here.
float BarPercent(int64_t value, int64_t max) {
  if (max <= 0) return 0.0f;
  return static_cast<float>(static_cast<double>(value) / static_cast<double>(max) * 100.0);
}

// The share of the present level already earned, from 0 to just under 1. The level runs from
// preLvMaxExp to curLvMaxExp inclusive, hence the + 1: with 1000 and 1999 the span is 1000, so
// 1500 gives 0.5 and 1999 gives 0.999. Nonzero experience below preLvMaxExp comes out negative.
float ExpFraction(int64_t exp, int64_t curLvMaxExp, int64_t preLvMaxExp) {
  if (exp == 0 || curLvMaxExp == 0) return 0.0f;
  const float span = static_cast<float>(curLvMaxExp) + 1.0f - static_cast<float>(preLvMaxExp);
  if (span == 0.0f) return 0.0f;
  return (static_cast<float>(exp) - static_cast<float>(preLvMaxExp)) / span;
}

// With a party, any map type but UNABLE opens the party view; without one, only NORMAL opens the
// list. A map of some further type would therefore serve existing parties but refuse the search
// for one.
ePartyAction DecidePartyAction(bool hasParty, ePartyType type) {
  if (hasParty) return type != ePartyType::UNABLE ? ePartyAction::ShowPartyView : ePartyAction::NotPartyArea;
  return type == ePartyType::NORMAL ? ePartyAction::OpenPartyList : ePartyAction::NotPartyArea;
}

}  // namespace heroteam

namespace {

// The rows of the team, one under another.
constexpr float kTeamRowStep = 90.0f;

std::string LocalText(std::string_view key) { return TableManager::GetLocalizeString(key, {}); }

engine::Color Html(const char* html) {
  engine::Color c;
  engine::ColorUtility::TryParseHtmlString(html, c);
  return c;
}

void SetColor(engine::Image* image, const engine::Color& c) {
  if (image) image->SetColor(c);
}

void SetColor(engine::Text* text, const engine::Color& c) {
  if (text) text->SetColor(c);
}

void SetBar(engine::Slider* bar, float value) {
  if (bar) bar->SetValue(value);
}

void OpenWindowNamed(std::string_view name, engine::AnyArgs args) {
  UIManager::OpenWindow(UIManager::ResolveWindowType(name, Arvelin::UIPopup::StaticType()), std::move(args));
}

}  // namespace

// ---- A hero slot.

std::string UISlot_MyTeamCharacterSlot::GetAutoReservationConfigKey(int64_t skillIndex) {
  // The key holds world, family and skill but not the hero, for example
  // SKILL_AUTO_RESERVATION_1_42_7, so heroes of one family share the setting of a skill. Without a
  // DataManager both ids read 0.
  const DataManager* dm = DataManager::inst();
  return "SKILL_AUTO_RESERVATION_" + std::to_string(dm ? dm->WorldId() : 0) + "_" +
         std::to_string(dm ? dm->FamilyUid() : 0) + "_" + std::to_string(skillIndex);
}

void UISlot_MyTeamCharacterSlot::SetGroup(UIEntry_MyTeamCharacterGroup* group) { _characterGroup = group; }

engine::Routine UISlot_MyTeamCharacterSlot::Start() {
  // The button is interactable exactly while the first leader mark is hidden.
  if (!_myTeamChar.SelectUI.empty() && _myTeamChar.SelectUI[0] && _myTeamChar.BtnSelect) {
    engine::Ref<engine::GameObject> mark = _myTeamChar.SelectUI[0];
    engine::Ref<Arvelin::UIButton> button = _myTeamChar.BtnSelect;
    // Checked on every update instead of where marks change, so the button follows the mark
    // whoever sets it. The hero already leading thus cannot be clicked.
    auto apply = [mark, button] {
      if (mark && button) button->SetInteractable(!mark->activeSelf());
    };
    apply();
    _leaderMarkTie = rx::AddTo(rx::UpdateAsObservable(gameObject()).Subscribe([apply](const rx::Unit&) { apply(); }),
                               this);
  }
  if (_slotExp) _expStack.push(_slotExp);
  _started = true;
  // The first enable came before the layout gave the slot its button.
  Subscribe();
  co_return;
}

void UISlot_MyTeamCharacterSlot::OnEnable() {
  Arvelin::UISlot::OnEnable();
  Subscribe();
}

void UISlot_MyTeamCharacterSlot::OnDisable() {
  Release();
  Arvelin::UISlot::OnDisable();
}

void UISlot_MyTeamCharacterSlot::OnDestroy() {
  Release();
  // Release does not cover this one: the tie lives from Start to the end, through disables as
  // well.
  _leaderMarkTie.Dispose();
  while (!_expStack.empty()) {
    // The template copy belongs to the slot's layout; only made copies go.
    if (UISlot_ExpLook* look = _expStack.top().Get(); look && look != _slotExp.Get())
      engine::Object::Destroy(look->gameObject());
    _expStack.pop();
  }
  _characterGroup = nullptr;
  _myPawnData.reset();
  Arvelin::UISlot::OnDestroy();
}

// May run several times: OnEnable and Start both call it, and each handle is tested so nothing is
// subscribed twice. The click part is skipped while the button is missing and made up for by a
// later call.
void UISlot_MyTeamCharacterSlot::Subscribe() {
  engine::Ref<UISlot_MyTeamCharacterSlot> self(this);
  if (!_changeDeadUI)
    _changeDeadUI = EventManager::OnEventAsObservable<cUserCharacterDeadEvent>(eEventType::USER_CHARACTER_DEAD)
                        .Subscribe([self](const std::shared_ptr<cUserCharacterDeadEvent>& e) {
                          if (self && e && self->IsMatchPawnId(e->pawnId)) self->DeadColorUI(e->isDead);
                        });
  if (!_leaderChange && _myTeamChar.BtnSelect) {
    Arvelin::UIButton* button = _myTeamChar.BtnSelect.Get();
    button->onClick().AddListener([self] {
      if (self) self->OnClickSelect();
    });
    engine::Ref<Arvelin::UIButton> held(button);
    // Disposing clears the button's whole click list, not just this slot's listener, so a listener
    // added elsewhere would go too.
    _leaderChange = rx::Disposable::Create([held] {
      if (held) held->onClick().RemoveAllListeners();
    });
  }
}

// The handles are reset to empty after disposal because Subscribe takes an empty handle as its
// sign to subscribe again.
void UISlot_MyTeamCharacterSlot::Release() {
  _changeDeadUI.Dispose();
  _changeDeadUI = {};
  _leaderChange.Dispose();
  _leaderChange = {};
}

// Fills the slot from the hero at the given place, 0 to 2. An empty or out-of-range place, or no
// DataManager, hides the slot and clears its ids, so events for the former hero no longer match.
void UISlot_MyTeamCharacterSlot::Setup(const engine::AnyArgs& args_) {
  int32_t place = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(place);
  _slotIndex = place;
  DataManager* dm = DataManager::inst();
  std::shared_ptr<cUserPawnData> pawn;
  if (dm && place >= 0 && place < 3) pawn = dm->UserPawnDatas()[static_cast<size_t>(place)];
  if (!pawn || pawn->IsCharacterEmpty()) {
    gameObject()->SetActive(false);
    _myPawnData.reset();
    _uid = 0;
    _pawnId = 0;
    return;
  }
  // Needed on each filling, as the slot may have been hidden for an empty place. Going active also
  // runs OnEnable, which subscribes again after the release done on hiding.
  gameObject()->SetActive(true);
  _myPawnData = pawn;
  _uid = pawn->CharUid();
  _pawnId = pawn->PawnId();
  std::shared_ptr<cCharacterData> hero = pawn->CharacterData();
  if (_myTeamChar.TxtLv) _myTeamChar.TxtLv->SetText("LV." + std::to_string(hero ? hero->Level() : 0));
  if (hero) {
    hero->CalculMaxExp();
    RefreshExpUI(hero->Exp(), hero->CurLvMaxExp(), hero->PreLvMaxExp());
  } else {
    SetBar(_myTeamChar.SldExp.Get(), 0.0f);
  }
  const int64_t tableIndex = pawn->TableIndex();
  if (_myTeamChar.TxtName) {
    const auto row = detail::Row(TableManager::characterBasicTable(), tbl::cCharacterBasicTable_Key(tableIndex));
    _myTeamChar.TxtName->SetText(row ? LocalText(row->CHARACTER_NAME_STRKEY.view()) : std::string());
  }
  // Sprites come later through callbacks, which therefore hold a Ref to the image and test it; the
  // job's tint needs the hero's table index, carried along by value.
  engine::Ref<engine::Image> jobIcon = _myTeamChar.ImgClass;
  UIManagerSprites::LoadJobIcon(tableIndex, false, [jobIcon, tableIndex](engine::Sprite* sprite) {
    if (engine::Image* image = jobIcon.Get()) {
      image->SetSprite(sprite);
      UISettings::inst().ChangeColorFromJob(image, tableIndex);
    }
  });
  engine::Ref<engine::Image> face = _myTeamChar.ImgFace;
  UIManagerSprites::LoadPCFaceIcon(tableIndex, [face](engine::Sprite* sprite) {
    if (engine::Image* image = face.Get()) image->SetSprite(sprite);
  });
  RefreshStateUI(pawn->Hp(), pawn->HpMax(), pawn->Sp(), pawn->SpMax(), pawn->ReinForce(), pawn->ReinForceMax());
  if (_buffItem) {
    engine::Ref<UIEntry_BuffItem> row = _buffItem;
    const int32_t pawnId = _pawnId;
    // The buff row can rent icons only once the factory's sample is loaded, so its set-up is
    // handed to the bus to be run on completion. The pawn id is copied for that later moment.
    if (EventManager* bus = EventManager::inst())
      bus->WaitBuffItemLoadComplete([row, pawnId] {
        if (row) row->Setup(engine::AnyList{engine::Any(pawnId)});
      });
  }
  DeadColorUI(dm->IsUserPawnDead(_pawnId));
}

void UISlot_MyTeamCharacterSlot::RefreshStateUI(int32_t hp, int32_t hpMax, int32_t sp, int32_t spMax, int32_t reinforce,
                                                int32_t reinforceMax) {
  SetBar(_myTeamChar.SldHp.Get(), heroteam::BarPercent(hp, hpMax));
  SetBar(_myTeamChar.SldMp.Get(), heroteam::BarPercent(sp, spMax));
  // The reinforce bar lies on the same spot as the experience bar, so it is shown only while its
  // value is above 0; hidden, it leaves the experience bar in view.
  if (engine::Slider* bar = _myTeamChar.SldReinforce.Get()) {
    bar->gameObject()->SetActive(reinforce > 0);
    bar->SetValue(heroteam::BarPercent(reinforce, reinforceMax));
  }
}

void UISlot_MyTeamCharacterSlot::RefreshSelectUI(uint64_t heroId) {
  for (const engine::Ref<engine::GameObject>& mark : _myTeamChar.SelectUI) {
    if (!mark) break;
    mark->SetActive(heroId == _uid);
  }
}

void UISlot_MyTeamCharacterSlot::RefreshLevelUI(int32_t pawnId, int32_t level) {
  if (!IsMatchPawnId(pawnId) || !_myTeamChar.TxtLv) return;
  _myTeamChar.TxtLv->SetText("LV." + std::to_string(level));
}

void UISlot_MyTeamCharacterSlot::RefreshExpUI(int64_t curExp, int64_t curLvMaxExp, int64_t preLvMaxExp) {
  SetBar(_myTeamChar.SldExp.Get(), heroteam::ExpFraction(curExp, curLvMaxExp, preLvMaxExp));
}

void UISlot_MyTeamCharacterSlot::RefreshExpUI(uint64_t heroId, int64_t curExp, int64_t curLvMaxExp,
                                              int64_t preLvMaxExp) {
  // An empty slot has uid 0, so without the zero test an event with id 0 would match it.
  if (heroId == 0 || heroId != _uid) return;
  RefreshExpUI(curExp, curLvMaxExp, preLvMaxExp);
}

// Shows the gained experience at the matching slot, using an idle pop-up or a new copy. Three
// gains at once can take the first from the stack and make two copies; once all are back the stack
// holds three, and that many can show again without a copy.
void UISlot_MyTeamCharacterSlot::LookExpUI(uint64_t heroId, int64_t getExp, bool isSaveMode) {
  if (isSaveMode || heroId == 0 || heroId != _uid) return;
  engine::Ref<UISlot_ExpLook> look;
  while (!_expStack.empty() && !look) {
    look = _expStack.top();
    _expStack.pop();
  }
  if (!look && _tfExpViewParent) {
    // Another copy of the pop-up's template.
    const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_ExpLook"));
    engine::GameObject* copy = asset ? engine::GameObject::Instantiate(asset, _tfExpViewParent.Get()) : nullptr;
    look = copy ? copy->GetComponent<UISlot_ExpLook>() : nullptr;
  }
  if (!look) return;
  look->gameObject()->SetActive(true);
  engine::Ref<UISlot_MyTeamCharacterSlot> self(this);
  UISlot_ExpLook::ReturnAct back = [self](UISlot_ExpLook* l) {
    if (self) self->ReturnSlotExp(l);
  };
  look->Setup(engine::AnyList{engine::Any(getExp), engine::Any(back)});
}

// Each shown pop-up must come back once only: a second return would put it on the stack twice, and
// two gains would then share it.
void UISlot_MyTeamCharacterSlot::ReturnSlotExp(UISlot_ExpLook* look) {
  if (!look) return;
  _expStack.push(engine::Ref<UISlot_ExpLook>(look));
  look->gameObject()->SetActive(false);
}

// Besides the colours, a death has a lasting effect: the reservation setting of each of the hero's
// skills is written as 0. Setup calls this too, so a redraw with a fallen hero writes the zeros
// again. Coming back to life restores the colours, not the settings.
void UISlot_MyTeamCharacterSlot::DeadColorUI(bool isDead) {
  if (isDead) {
    const engine::Color& off = UISettings::COLOR_UI_DISABLE();
    SetColor(_myTeamChar.ImgClass.Get(), off);
    SetColor(_myTeamChar.ImgFace.Get(), off);
    SetColor(_myTeamChar.TxtName.Get(), off);
    SetColor(_myTeamChar.TxtLv.Get(), off);
    // A fallen hero's skills are no longer reserved for automatic use.
    std::shared_ptr<cCharacterData> hero = _myPawnData ? _myPawnData->CharacterData() : nullptr;
    if (hero)
      for (int64_t skill : hero->SkillIndexs())
        ConfigManager::SetInt(eConfigCategoryType::USER, GetAutoReservationConfigKey(skill), 0);
    return;
  }
  const engine::Color white = Html("#FFFFFF");
  SetColor(_myTeamChar.ImgClass.Get(), white);
  SetColor(_myTeamChar.ImgFace.Get(), white);
  SetColor(_myTeamChar.TxtName.Get(), white);
  SetColor(_myTeamChar.TxtLv.Get(), Html("#FFAF32"));
}

void UISlot_MyTeamCharacterSlot::OnClickSelect() {
  DataManager* dm = DataManager::inst();
  if (!dm || !_myPawnData) return;
  // A fallen hero is not sent as the new leader. The click turns into an offer to use a soul
  // crystal, or into a refusal where the area is INSTANCE_GVG or no crystal is found.
  if (_myPawnData->Hp() < 1) {
    auto refuse = [] {
      constexpr const char* kKey = "ERRMSG_NOT_HERO_CHANGE";
      Utils::Popups().OpenKeyedMessagePanel(kKey, LocalText(kKey), std::nullopt);
    };
    if (dm->curMapAreaType() == eNetAreaType::INSTANCE_GVG) {
      refuse();
      return;
    }
    std::shared_ptr<cItemData> crystal;
    if (!dm->inventoryData().TryGetItemFromTableIndex(SystemSettingDocument::SOUL_CRYSTAL_TABLE_INDEX(), crystal) ||
        !crystal) {
      refuse();
      return;
    }
    DialogSetup s;
    s.title = LocalText("UI_POPUP_NOTIFICATION_TOP");
    s.contents = LocalText("SOULCRYSTAL_DIE_USE");
    s.buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
    s.buttonTexts = {LocalText("UI_CANCEL_BUTTON"), LocalText("UI_OK_BUTTON")};
    // The dialog closes on either button, and only the right one, OK, goes on to use a single
    // crystal. The item is captured as a shared pointer so it stays alive while the dialog is
    // open, and DataManager is fetched anew.
    s.onClickAction = [crystal](eDialogButtonType button) {
      Utils::Popups().CloseDialog(eDialogWindow::Common);
      if (button != eDialogButtonType::RightButton) return;
      if (DataManager* data = DataManager::inst()) data->Check_ItemUse(crystal, 1, nullptr, false);
    };
    Utils::Popups().OpenDialog(eDialogWindow::Common, std::move(s));
    return;
  }
  // Marked at once; a refused change is corrected at the next team set-up.
  if (_characterGroup) _characterGroup->SelectSlot(_uid);
  constexpr bool isLeaderDie = false;  // a chosen change: the new leader speaks
  dm->SendPkt_ChangeLeader(_uid, isLeaderDie);
}

// ---- The own-team view.

engine::Routine UIEntry_MyTeamCharacterGroup::Start() {
  engine::Ref<UIEntry_MyTeamCharacterGroup> self(this);
  auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), this); };
  add(EventManager::OnEventAsObservable<cPawnUpdateStatusEvent>(eEventType::PAWN_UPDATE_STATUS)
          .Subscribe([self](const std::shared_ptr<cPawnUpdateStatusEvent>& e) {
            if (!self || !e) return;
            for (const auto& slot : self->_myTeamItem) {
              if (!slot || !slot->IsMatchPawnId(e->_pawnId)) continue;
              slot->RefreshStateUI(e->_hp, e->_hpMax, e->_sp, e->_spMax, e->_reinforce, e->_reinforceMax);
              // Compares the hit points themselves, not the bar's percentage, and repeats with
              // every update at or below the limit.
              if (e->_hp <= heroteam::kLowHpWarning)
                if (EventManager* bus = EventManager::inst())
                  bus->OnSavingModeEvent(UIPanel_SavingMode_eSavingModeEventType::WARNING_LOWHP, 0, 0);
            }
          }));
  add(EventManager::OnEventAsObservable<cUserChangeLeaderEvent>(eEventType::USER_CHANGE_LEADER)
          .Subscribe([self](const std::shared_ptr<cUserChangeLeaderEvent>& e) {
            DataManager* dm = DataManager::inst();
            // The slot number indexes the pawn array, so it is checked against 0 to 2 first. An
            // empty place gives uid 0, which takes the marks off the heroes' slots.
            if (!self || !e || !dm || e->_leaderSlot < 0 || e->_leaderSlot >= 3) return;
            const auto& pawn = dm->UserPawnDatas()[static_cast<size_t>(e->_leaderSlot)];
            self->SelectSlot(pawn ? pawn->CharUid() : 0);
          }));
  add(EventManager::OnEventAsObservable<cUserCharacterLevelUpEvent>(eEventType::USER_CHARACTER_LEVEL_UP)
          .Subscribe([self](const std::shared_ptr<cUserCharacterLevelUpEvent>& e) {
            if (self && e) self->RefreshLv(e->_pawnId, e->_level);
          }));
  add(EventManager::OnEventAsObservable<cUserCharacterUpdateExpEvent>(eEventType::USER_CHARACTER_UPDATE_EXP)
          .Subscribe([self](const std::shared_ptr<cUserCharacterUpdateExpEvent>& e) {
            // While hidden or disabled the event is dropped whole; bar and level are brought up to
            // date by the next Setup, which reads them from the hero's data.
            if (!self || !e || !self->gameObject()->activeInHierarchy() || !self->enabled()) return;
            self->RefreshExp(e->_charUid, e->_curExp, e->_curLvMaxExp, e->_preLvMaxExp, e->_getExp);
            DataManager* dm = DataManager::inst();
            // The event names the hero by uid, but the level label is matched by pawn id, so the
            // pawn is looked up. The level is derived here from the total experience, by way of
            // the level table.
            const std::shared_ptr<cUserPawnData> pawn = dm ? dm->GetUserPawnData(e->_charUid) : nullptr;
            // A total past the last level row has no level to show.
            const auto row = pawn ? TableManager::Character::GetExpTableFromExp(e->_curExp) : nullptr;
            if (row) self->RefreshLv(pawn->PawnId(), row->CHARACTER_LEVEL);
          }));
  co_return;
}

// Without an argument save mode is off and experience pop-ups appear; the flag reaches the slots
// through RefreshExp.
void UIEntry_MyTeamCharacterGroup::Setup(const engine::AnyArgs& args_) {
  bool saveMode = false;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(saveMode);
  _isSaveMode = saveMode;
  for (size_t i = 0; i < _myTeamItem.size(); ++i) {
    UISlot_MyTeamCharacterSlot* slot = _myTeamItem[i].Get();
    if (!slot) continue;
    slot->SetGroup(this);
    slot->Setup(engine::AnyList{engine::Any(static_cast<int32_t>(i))});
  }
  DataManager* dm = DataManager::inst();
  // Marks are set after the slots, since RefreshSelectUI compares against the uid each slot takes
  // on in its Setup.
  const std::shared_ptr<cUserPawnData> leader = dm ? dm->GetUserPawnData(dm->LeaderUid()) : nullptr;
  if (leader && leader->CharacterData()) SelectSlot(leader->CharUid());
}

void UIEntry_MyTeamCharacterGroup::SelectSlot(uint64_t heroId) {
  for (const auto& slot : _myTeamItem)
    if (slot) slot->RefreshSelectUI(heroId);
}

void UIEntry_MyTeamCharacterGroup::RefreshLv(int32_t pawnId, int32_t level) {
  for (const auto& slot : _myTeamItem)
    if (slot) slot->RefreshLevelUI(pawnId, level);
}

void UIEntry_MyTeamCharacterGroup::RefreshExp(uint64_t heroId, int64_t curExp, int64_t curLvMaxExp, int64_t preLvMaxExp,
                                              int64_t getExp) {
  for (const auto& slot : _myTeamItem) {
    if (!slot) continue;
    slot->RefreshExpUI(heroId, curExp, curLvMaxExp, preLvMaxExp);
    slot->LookExpUI(heroId, getExp, _isSaveMode);
  }
}

void UIEntry_MyTeamCharacterGroup::BuildTemplate(engine::TemplateContext& t, UIEntry_MyTeamCharacterGroup& g) {
  const int places = t.Value("places", 3);
  // The order of this loop fixes the places: Setup passes the list index on as the hero's place.
  // The middle row stands at 0, so places 0, 1 and 2 get y = 90, 0 and -90. A fourth place would
  // stay hidden, as a slot accepts only 0 to 2.
  for (int i = 0; i < places; ++i) {
    const std::string at = "_slot" + std::to_string(i);
    auto* slot = t.Child(at)->AddComponent<UISlot_MyTeamCharacterSlot>();
    UISlot_MyTeamCharacterSlot::sMyTeamCharacter& ui = slot->_myTeamChar;
    for (int m = 0; m < t.Value("leaderMarks", 2); ++m) {
      engine::GameObject* mark = t.Child(at + "/_select" + std::to_string(m));
      mark->SetActive(false);
      ui.SelectUI.emplace_back(mark);
    }
    ui.BtnSelect = t.Widget<Arvelin::UIButton>(at + "/BtnSelect");
    ui.ImgFace = t.Widget<engine::Image>(at + "/ImgFace");
    ui.TxtName = t.Widget<engine::Text>(at + "/TxtName");
    ui.TxtLv = t.Widget<engine::Text>(at + "/TxtLv");
    ui.SldExp = t.Widget<engine::Slider>(at + "/SldExp");
    // Each maximum belongs to the function that feeds the bar: ExpFraction yields up to 1,
    // BarPercent up to 100.
    ui.SldExp->SetMaxValue(1.0f);
    ui.SldHp = t.Widget<engine::Slider>(at + "/SldHp");
    ui.SldHp->SetMaxValue(100.0f);
    ui.SldMp = t.Widget<engine::Slider>(at + "/SldMp");
    ui.SldMp->SetMaxValue(100.0f);
    ui.SldReinforce = t.Widget<engine::Slider>(at + "/SldReinforce");
    ui.SldReinforce->SetMaxValue(100.0f);
    ui.ImgClass = t.Widget<engine::Image>(at + "/ImgClass");
    slot->_tfExpViewParent = t.Child(at + "/_expView")->transform();
    const auto* expAsset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_ExpLook"));
    if (engine::GameObject* expGo =
            expAsset ? engine::GameObject::Instantiate(expAsset, slot->_tfExpViewParent.Get()) : nullptr) {
      // Hidden until LookExpUI takes it off the stack. If the asset is missing, _slotExp stays
      // empty and LookExpUI tries the load again for a gain.
      expGo->SetActive(false);
      slot->_slotExp = expGo->GetComponent<UISlot_ExpLook>();
    }
    // A tap on the row opens the buff detail view.
    slot->_buffItem = UIEntry_BuffItem::Build(*t.Child(at + "/_buffItem"));
    // One hero a row: the whole row is the select button, its looks on it
    // let the tap through, and the buff row stands at its right end.
    PlaceRect(slot, {0.0f, kTeamRowStep * static_cast<float>(1 - i)}, {200.0f, 80.0f});
    PlaceRect(ui.BtnSelect.Get(), {0.0f, 0.0f}, {200.0f, 80.0f});
    PlaceRect(ui.ImgFace.Get(), {-70.0f, 0.0f}, {56.0f, 56.0f});
    PlaceRect(ui.ImgClass.Get(), {-90.0f, 26.0f}, {22.0f, 22.0f});
    PlaceRect(ui.TxtLv.Get(), {-70.0f, -30.0f}, {56.0f, 18.0f});
    PlaceRect(ui.TxtName.Get(), {25.0f, 26.0f}, {130.0f, 20.0f});
    PlaceRect(ui.SldHp.Get(), {25.0f, 4.0f}, {130.0f, 12.0f});
    PlaceRect(ui.SldMp.Get(), {25.0f, -12.0f}, {130.0f, 10.0f});
    PlaceRect(ui.SldExp.Get(), {25.0f, -26.0f}, {130.0f, 8.0f});
    PlaceRect(ui.SldReinforce.Get(), {25.0f, -26.0f}, {130.0f, 8.0f});
    for (engine::Component* look : std::initializer_list<engine::Component*>{
             ui.ImgFace.Get(), ui.ImgClass.Get(), ui.TxtLv.Get(), ui.TxtName.Get(), ui.SldHp.Get(), ui.SldMp.Get(),
             ui.SldExp.Get(), ui.SldReinforce.Get()})
      LetTapsThrough(look);
    LetTapsThrough(slot->_tfExpViewParent.Get());
    PlaceRect(slot->_buffItem.Get(), {125.0f, 0.0f}, {46.0f, 80.0f});
    if (UIEntry_BuffItem* buffs = slot->_buffItem.Get())
      PlaceRect(buffs->_btnBuffDetailView.Get(), {0.0f, 0.0f}, {46.0f, 80.0f});
    g._myTeamItem.emplace_back(slot);
  }
}

// ---- The tab switch.

engine::Routine UIEntry_CharacterGroup::Start() {
  engine::Ref<UIEntry_CharacterGroup> self(this);
  // The own team is the starting tab even for a player already in a party; the party events below
  // move it over.
  ShowHud(eShowHudType::MY);
  if (_btnPartySetting) _btnPartySetting->gameObject()->SetActive(false);
  if (_btnCharacter)
    _btnCharacter->onClick().AddListener([self] {
      if (self && !(self->_characterSelect && self->_characterSelect->activeSelf())) self->ShowHud(eShowHudType::MY);
    });
  // This tab does not switch by itself: OpenPartyUI first decides from party and map whether there
  // is anything to show.
  if (_btnParty)
    _btnParty->onClick().AddListener([self] {
      if (self && !(self->_partySelect && self->_partySelect->activeSelf())) self->OpenPartyUI();
    });
  if (_btnPartySetting)
    _btnPartySetting->onClick().AddListener([self] {
      if (self) self->OpenPartyUI();
    });
  auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), this); };
  // One generic handler serves both event types, as each carries _resultType. A failed create or
  // join leaves the tab alone.
  auto toParty = [self](const auto& e) {
    if (self && e && e->_resultType == eNetResultType::SUCCESS) self->ShowHud(eShowHudType::PARTY);
  };
  add(EventManager::OnEventAsObservable<cPartyCreateEvent>(eEventType::PARTY_CREATE).Subscribe(toParty));
  add(EventManager::OnEventAsObservable<cPartyJoinEvent>(eEventType::PARTY_JOIN).Subscribe(toParty));
  add(EventManager::OnEventAsObservable<cPartyLeaveEvent>(eEventType::PARTY_LEAVE)
          .Subscribe([self](const std::shared_ptr<cPartyLeaveEvent>& e) {
            if (!self || !e || e->_resultType != eNetResultType::SUCCESS) return;
            // A leave event can still report a party, in which case the party tab is shown with
            // its new state instead of the own team.
            self->ShowHud(e->_hasParty ? eShowHudType::PARTY : eShowHudType::MY);
          }));
  for (eEventType kind : {eEventType::PARTY_CHANGE_LEADER, eEventType::INSTANCE_ENTER_READY,
                          eEventType::PARTY_CHANGE_INSTANCE})
    add(EventManager::OnEventAsObservable(kind).Subscribe([self](const auto&) {
      if (self) self->SetupPartyView();
    }));
  add(EventManager::OnEventAsObservable<cInstanceChangeStateEvent>(eEventType::INSTANCE_CHANGE_STATE)
          .Subscribe([self](const std::shared_ptr<cInstanceChangeStateEvent>& e) {
            // Only a notice carrying instance info matters: the instance type has a part in
            // deciding which of the two party buttons is shown.
            if (self && e && e->isNtfyInstanceInfo) self->Setup_MyTeam();
          }));
  co_return;
}

void UIEntry_CharacterGroup::SetupPartyView() {
  if (_partyCharacterGroup) _partyCharacterGroup->Setup(std::nullopt);
}

void UIEntry_CharacterGroup::Setup_MyTeam() {
  RefreshPartySettingUI();
  ShowHud(_curHudType);
  if (_curHudType == eShowHudType::PARTY) SetupPartyView();
}

// Switches the tab and redraws it whole. The own team stays visible on both tabs and the party
// view is added to it, so the hero slots are set up again on each call. The party object is
// activated before its view is filled.
void UIEntry_CharacterGroup::ShowHud(eShowHudType type) {
  _curHudType = type;
  const bool party = type == eShowHudType::PARTY;
  if (_characterSelect) _characterSelect->SetActive(!party);
  if (_partySelect) _partySelect->SetActive(party);
  if (_partyHud) _partyHud->SetActive(party);
  RefreshPartySettingUI();
  if (_myHud) _myHud->SetActive(true);
  if (_myTeamCharacterGroup) _myTeamCharacterGroup->Setup(std::nullopt);
  if (party) SetupPartyView();
}

void UIEntry_CharacterGroup::RefreshPartySettingUI() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  const auto& instance = dm->InstanceDungeonData().InstanceTable();
  // Without a party the plain button shows. With one, it shows in a PvE world outside BOSS
  // instances; a BOSS instance or a world that is not PvE brings the settings button. One is shown
  // and the other hidden here, which lets them share one position.
  const bool plain = !dm->PartyData().HasParty() ||
                     (dm->IsCurPvEWorld() && (!instance || instance->INSTANCE_TYPE != eInstanceType::BOSS));
  if (_btnParty) _btnParty->gameObject()->SetActive(plain);
  if (_btnPartySetting) _btnPartySetting->gameObject()->SetActive(!plain);
}

void UIEntry_CharacterGroup::OpenPartyUI() {
  DataManager* dm = DataManager::inst();
  if (!dm) return;
  // The party rules hang on the current map's row; without it the click has no effect.
  const auto map = detail::Row(TableManager::mapBasicTable(), tbl::cMapBasicTable_Key(dm->curMapIndex()));
  if (!map) return;
  switch (heroteam::DecidePartyAction(dm->PartyData().HasParty(), map->PARTY_TYPE)) {
    case heroteam::ePartyAction::ShowPartyView:
      ShowHud(eShowHudType::PARTY);
      OpenWindowNamed("UIPopup_PartyMain",
                      engine::AnyList{engine::Any(UIPopup_PartyMain::ePartyEntryType::PARTY_INFO)});
      return;
    case heroteam::ePartyAction::OpenPartyList: OpenWindowNamed("UIPopup_PartyList", std::nullopt); return;
    case heroteam::ePartyAction::NotPartyArea: Utils::OpenMsg("ERRMSG_NOT_PARTY_AREA"); return;
  }
}

void UIEntry_CharacterGroup::RegisterTemplates() {
  engine::Templates::RegisterDefault<UISlot_ExpLook>({}, [](engine::TemplateContext& t, UISlot_ExpLook& l) {
    l._txtExp = t.Widget<engine::Text>("_txtExp");
  });
}

void UIEntry_CharacterGroup::BuildTemplate(engine::TemplateContext& t, UIEntry_CharacterGroup& g) {
  g._btnCharacter = t.Widget<Arvelin::UIButton>("_btnCharacter");
  g._characterSelect = t.Child("_btnCharacter/_characterSelect");
  g._btnParty = t.Widget<Arvelin::UIButton>("_btnParty");
  g._partySelect = t.Child("_btnParty/_partySelect");
  g._btnPartySetting = t.Widget<Arvelin::UIButton>("_btnPartySetting");
  // Under the team: its own view and the party's (or the party's settings).
  PlaceRect(g._btnCharacter.Get(), {-60.0f, -175.0f}, {64.0f, 56.0f});
  PlaceRect(g._btnParty.Get(), {10.0f, -175.0f}, {64.0f, 56.0f});
  PlaceRect(g._btnPartySetting.Get(), {10.0f, -175.0f}, {64.0f, 56.0f});
  g._myHud = t.Child("_myHud");
  g._partyHud = t.Child("_partyHud");
  g._partyHud->SetActive(false);
  {
    // The team view gets its own context rooted at its child object, so the paths built inside it,
    // such as _slot0/BtnSelect, hang below that child.
    engine::TemplateContext my(t.key() + "/_myHud/_myTeamCharacterGroup", *t.Child("_myHud/_myTeamCharacterGroup"));
    auto* team = my.root().AddComponent<UIEntry_MyTeamCharacterGroup>();
    UIEntry_MyTeamCharacterGroup::BuildTemplate(my, *team);
    g._myTeamCharacterGroup = team;
  }
  // The party view is made from its own template.
  const auto* asset =
      dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_PartyCharacterGroup"));
  // If the asset is missing, _partyCharacterGroup stays empty and SetupPartyView does nothing.
  engine::GameObject* party = asset ? engine::GameObject::Instantiate(asset, g._partyHud->transform()) : nullptr;
  if (party) g._partyCharacterGroup = party->GetComponent<UIEntry_PartyCharacterGroup>();
}

}  // namespace VORN
