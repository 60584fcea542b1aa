/*
 * Runs the hero scouting screen: it shows one hero's offer with portrait, stances, ability bars,
 * related heroes and prices, and starts the ways of winning that hero. SetUI rebuilds the screen
 * for a hero and its shop row, and SetBuyUI refreshes just the step count, prices and ticket
 * counts. The two buy buttons choose a popup from what the player holds, and their purchases go
 * through Persuade to the barrack hall map. ActiveBtn is the shared lock: while it is off, the
 * panel refuses to close, go back or switch hero.
 */
#include "ui/screens/scouting/UIPanel_SemiGachaHero.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "messages/c2s/Shop_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/ScoutShopIndex.h"
#include "shell/UISettings.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cCharacterBasicStatus.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cPersuasionTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cShopSemiGachaTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "state/cSkillData.h"
#include "tables/TableQueries.h"
#include "ui/framework/UIAlignment.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_SkillTooltip.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/hero/UICharaterList.h"
#include "ui/screens/dungeon/DungeonTemplates.h"
#include "ui/screens/scouting/UIPanel_SemiGachaMain.h"
#include "ui/screens/scouting/UIPopup_SemiGachaFriend.h"
#include "world/manager/WorldManager.h"
#include "world/worlds/BarrackHallScoutMap.h"

namespace VORN {

namespace scouting_hero_types {
VORN_REGISTER_TYPE(UIPanel_SemiGachaHero)
VORN_REGISTER_TYPE(UISlot_SemiGachaHeroSkill)
}  // namespace scouting_hero_types

namespace {

using OfferRow = std::shared_ptr<tbl::cShopBasicTable_Record>;
// An offer whose PRICE_ITEM_INDEX equals this can be paid in FESO or in employment tickets; other
// offers are checked against tickets alone.
constexpr int64_t kFesoPriceItem = 13;
constexpr int64_t kCountShownMax = 99999999;

std::string Local(std::string_view key) { return TableManager::GetLocalizeString(key); }
// The last 0 in the pattern keeps a zero amount visible as 0, and the comma groups digits, so
// 1234567 reads 1,234,567.
std::string Thousands(int64_t v) { return runtime::Format("{0:###,##0}", {v}); }

// A widget that the layout did not supply is skipped, so callers can set text without checking
// each label first.
void Label(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

void ShowObject(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

// The sprite arrives through a callback, so the image is captured by value and tested again there.
// The object is switched on only once a sprite is set, which keeps an image hidden by SetUI from
// appearing empty.
void LoadIcon(const engine::Ref<engine::Image>& image, int64_t itemIndex) {
  if (!image) return;
  UIManagerSprites::LoadItemIcon(itemIndex, [image](engine::Sprite* s) {
    if (!image || !s) return;
    image->SetSprite(s);
    image->gameObject()->SetActive(true);
  });
}

// Fills in the parts shared by the one-button and two-button dialogs; the caller still has to set
// buttonType, buttonTexts and onClickAction.
std::shared_ptr<cDialogSetupParams> DialogParams(std::string_view contents) {
  auto params = std::make_shared<cDialogSetupParams>();
  params->title = Local("UI_POPUP_NOTIFICATION_TOP");
  params->contents = Local(contents);
  return params;
}

void OpenNotice(std::string_view contents) {
  auto params = DialogParams(contents);
  params->buttonType = eDialogButtonType::MiddleButton;
  params->buttonTexts = {Local("UI_BTN_STRING_OK")};
  params->onClickAction = [](eDialogButtonType) { UIManager::CloseWindow<UIPopup_Common>(false); };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

// Button texts run left to right, so Cancel is the left button and OK the right one. Only the
// right button runs onOk; another press just closes the dialog.
void OpenConfirm(std::string_view contents, std::function<void()> onOk) {
  auto params = DialogParams(contents);
  params->buttonType = eDialogButtonType::LeftButton | eDialogButtonType::RightButton;
  params->buttonTexts = {Local("UI_BTN_STRING_CANCEL"), Local("UI_BTN_STRING_OK")};
  params->onClickAction = [onOk = std::move(onOk)](eDialogButtonType pressed) {
    // The dialog is closed before onOk runs, so whatever onOk opens or starts comes after the
    // close request.
    UIManager::CloseWindow<UIPopup_Common>(false);
    if (pressed == eDialogButtonType::RightButton && onOk) onOk();
  };
  UIManager::OpenWindow<UIPopup_Common>(engine::AnyList{engine::Any(params)});
}

// Takes the data by value because it adds the common title and then moves the whole struct into
// the window arguments.
void OpenChoice(UIPopup_SemiGachaBuyConfirm::sBuyConfirmPopupData data) {
  data._titleStrKey = "UI_OPTION_NOTIFICATION_NOTIFICATION_TITLE";
  UIManager::OpenWindow<UIPopup_SemiGachaBuyConfirm>(engine::AnyList{engine::Any(std::move(data))});
}

}  // namespace

// ---- A skill of a stance on offer.

void UISlot_SemiGachaHeroSkill::DeclareFields(engine::WidgetFields<UISlot_SemiGachaHeroSkill>& f) {
  f.Field("_imgSkillIcon", &UISlot_SemiGachaHeroSkill::_imgSkillIcon);
  f.Field("_skillTooltipPivot", &UISlot_SemiGachaHeroSkill::_skillTooltipPivot);
}

// Can run again on the same slot when another hero is shown. The icon load still pending from the
// previous skill is stopped first, so a late sprite cannot replace the new one.
void UISlot_SemiGachaHeroSkill::Setup(const engine::AnyArgs& args_) {
  _skillIndex = VORN::Extensions::ParameterAt<int64_t>(args_, 0);
  // Scaling to zero hides the slot while its icon loads and leaves the object active, since
  // SetStance uses the active flag to tell used slots from spare ones.
  transform()->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
  if (_curSkillIconLoad) UIManagerSprites::StopLoadAtlasSprite(_curSkillIconLoad);
  engine::Ref<UISlot_SemiGachaHeroSkill> self(this);
  _curSkillIconLoad = UIManagerSprites::LoadSkillIcon(_skillIndex, [self](engine::Sprite* s) {
    if (!self) return;
    // The finished load is forgotten here, so that a later Setup or OnDestroy does not try to stop
    // it.
    self->_curSkillIconLoad.reset();
    if (self->_imgSkillIcon && s) self->_imgSkillIcon->SetSprite(s);
    // The slot becomes visible again even when no sprite came back, in which case it keeps the
    // picture it had.
    self->transform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
  });
}

void UISlot_SemiGachaHeroSkill::OnPointerDown(engine::PointerEventData&) {
  // A second press while a tooltip is open is ignored, so tooltips do not stack; OnPointerUp
  // closes the open one.
  if (UIManager::HasOpenWindow<UIPopup_SkillTooltip>()) return;
  // The tooltip opens at the pivot if the layout has one, and otherwise at the slot's own
  // position.
  const engine::Vector3 at = _skillTooltipPivot ? _skillTooltipPivot->transform()->position() : transform()->position();
  UIManager::OpenWindow<UIPopup_SkillTooltip>(engine::AnyList{engine::Any(_skillIndex), engine::Any(int16_t{1}),
                                                              engine::Any(eAlignmentType::LowerLeft), engine::Any(at)});
}

void UISlot_SemiGachaHeroSkill::OnPointerUp(engine::PointerEventData&) {
  UIManager::CloseWindow<UIPopup_SkillTooltip>(false);
}

void UISlot_SemiGachaHeroSkill::OnDestroy() {
  // Stops a load still under way before the slot goes, so its callback has no reason to run for a
  // destroyed slot.
  if (_curSkillIconLoad) UIManagerSprites::StopLoadAtlasSprite(_curSkillIconLoad);
  _curSkillIconLoad.reset();
  Arvelin::UISlot::OnDestroy();
}

// ---- The scouting screen.

int64_t UIPanel_SemiGachaHero::EmploymentTicketNeed(const tbl::cShopBasicTable_Record& row) {
  if (row.PRICE_ITEM_INDEX != kFesoPriceItem) return row.PRICE_VALUE;
  const float hundredth = static_cast<float>(row.PRICE_VALUE) / 100.0f;
  // The default rounding mode sends halves to the even neighbour.
  return static_cast<int64_t>(std::nearbyint(hundredth));
}

// The strings are paths in the layout, with a slash leading to a child, and
// RegisterScoutingHeroTemplates places widgets by the same paths, so a rename must be made in
// both. The two stance blocks are absent here because the template function fills them in by hand.
void UIPanel_SemiGachaHero::DeclareFields(engine::WidgetFields<UIPanel_SemiGachaHero>& f) {
  using P = UIPanel_SemiGachaHero;
  f.Field("_imgCharacter", &P::_imgCharacter);
  f.Field("_imgJob", &P::_imgJob);
  f.Field("_txtName", &P::_txtName);
  f.Field("_btnDetailView", &P::_btnDetailView);
  f.Field("_sldAtk", &P::_sldAtk);
  f.Field("_sldDef", &P::_sldDef);
  f.Field("_sldAtkRange", &P::_sldAtkRange);
  f.Field("_sldSupportAbility", &P::_sldSupportAbility);
  f.Field("_sldEnemyCCAbility", &P::_sldEnemyCCAbility);
  f.Field("_sldAtk/_imgAtk", &P::_imgAtk);
  f.Field("_sldDef/_imgDef", &P::_imgDef);
  f.Field("_sldAtkRange/_imgAtkRange", &P::_imgAtkRange);
  f.Field("_sldSupportAbility/_imgSupportAbility", &P::_imgSupportAbility);
  f.Field("_sldEnemyCCAbility/_imgEnemyCCAbility", &P::_imgEnemyCCAbility);
  f.Field("_btnDressroom", &P::_btnDressroom);
  f.Field("_btnPersuasion", &P::_btnPersuasion);
  f.Field("_btnPersuasion/_imgPersuasionCurrency", &P::_imgPersuasionCurrency);
  f.Field("_btnPersuasion/_txtPersuasionStep", &P::_txtPersuasionStep);
  f.Field("_btnPersuasion/_txtPersuasionPrice", &P::_txtPersuasionPrice);
  f.Field("_txtCityName", &P::_txtCityName);
  f.Field("_btnEmployment", &P::_btnEmployment);
  f.Field("_btnEmployment/_imgEmploymentCurrency", &P::_imgEmploymentCurrency);
  f.Field("_btnEmployment/_txtEmploymentPrice", &P::_txtEmploymentPrice);
  f.Field("_btnBack", &P::_btnBack);
  f.Field("_btnHome", &P::_btnHome);
  f.Field("_txtBack", &P::_txtBack);
  f.Field("_relationCharacters", &P::_relationCharacters);
  f.Field("_relationCharacters/0/_imgRelationFriend01", &P::_imgRelationFriend01);
  f.Field("_relationCharacters/1/_imgRelationFriend02", &P::_imgRelationFriend02);
  f.Field("_relationCharacters/2/_imgRelationFriend03", &P::_imgRelationFriend03);
  f.Field("_relationCharacters/0/_imgRelationFriendLock01", &P::_imgRelationFriendLock01);
  f.Field("_relationCharacters/1/_imgRelationFriendLock02", &P::_imgRelationFriendLock02);
  f.Field("_relationCharacters/2/_imgRelationFriendLock03", &P::_imgRelationFriendLock03);
  f.Field("_animSuccess", &P::_animSuccess);
  f.Field("_animFail", &P::_animFail);
  f.Field("_ticketCurrency", &P::_ticketCurrency);
}

void UIPanel_SemiGachaHero::DeclareParts(engine::TemplateParts<UIPanel_SemiGachaHero>& p) {
  p.Part("_scoutCharList", &UIPanel_SemiGachaHero::_scoutCharList);
}

bool UIPanel_SemiGachaHero::IsBackgroundOn() const { return _imgBackground && _imgBackground->enabled(); }

void UIPanel_SemiGachaHero::SetBackground(bool on) {
  if (_imgBackground) _imgBackground->SetEnabled(on);
}

// Finds the three ticket items by walking the item table once. The first CONSUME item of each
// subtype wins and later ones are ignored. An index left at 0 means no such item, which Held reads
// as none owned.
UIPanel_SemiGachaHero::TicketItems UIPanel_SemiGachaHero::FindTicketItems() {
  TicketItems found;
  const auto* items = TableManager::itemBasicTable();
  if (!items || !items->Records()) return found;
  for (const auto& e : *items->Records()) {
    const auto& r = e.value;
    if (!r || r->ITEM_TYPE_01 != eItemType::CONSUME) continue;
    if (r->ITEM_TYPE_02 == eNetItemSubType::REPLACE_TICKET && found.employment == 0)
      found.employment = r->ITEM_INDEX;
    else if (r->ITEM_TYPE_02 == eNetItemSubType::PERSUASION_TICKET && found.persuasion == 0)
      found.persuasion = r->ITEM_INDEX;
    else if (r->ITEM_TYPE_02 == eNetItemSubType::COUNTRESET_TICKET && found.countReset == 0)
      found.countReset = r->ITEM_INDEX;
    // Ends the walk as soon as the three tickets are known, since the rest of the table cannot
    // change the result.
    if (found.employment && found.persuasion && found.countReset) break;
  }
  return found;
}

void UIPanel_SemiGachaHero::Awake() {
  Arvelin::UIPanel::Awake();
  Label(_txtBack, Local("COLLECT_HERO_TITLE"));
  // The ticket indices are looked up once here and kept, because SetBuyUI and both buy handlers
  // read them on each call.
  const TicketItems tickets = FindTicketItems();
  _employmentTicketTableIndex = tickets.employment;
  _persuasionTicketTableIndex = tickets.persuasion;
  _persuasionInitTicketTableIndex = tickets.countReset;
}

// Hooks up the buttons and the two events. It has no waits, so the routine runs through to its end
// in one go.
engine::Routine UIPanel_SemiGachaHero::Start() {
  engine::Ref<UIPanel_SemiGachaHero> self(this);
  // Binds a button to a member function. The listener holds a Ref and tests it on each click, so a
  // click that comes after the panel is gone does nothing.
  auto bind = [self](const engine::Ref<Arvelin::UIButton>& button, void (UIPanel_SemiGachaHero::*act)()) {
    if (button)
      button->onClick().AddListener([self, act] {
        if (self) (self.Get()->*act)();
      });
  };
  bind(_btnPersuasion, &UIPanel_SemiGachaHero::OnPersuasion);
  bind(_btnEmployment, &UIPanel_SemiGachaHero::OnEmployment);
  bind(_btnDressroom, &UIPanel_SemiGachaHero::OpenDressRoom);
  if (_btnDetailView)
    _btnDetailView->onClick().AddListener([self] {
      if (self)
        UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_CharacterInfo", Arvelin::UIPopup::StaticType()),
                              engine::AnyList{engine::Any(self->_characterIndex)});
    });
  if (_btnBack)
    _btnBack->onClick().AddListener([] {
      if (WorldManager* wm = WorldManager::inst()) wm->CloseScoutRoom(true, true);
    });
  if (_btnHome)
    _btnHome->onClick().AddListener([] {
      // The scout room is closed first, then the windows down to home, and the death screen is
      // opened last so that the window sweep does not come after it.
      if (WorldManager* wm = WorldManager::inst()) wm->CloseScoutRoom(true, true);
      UIManager::CloseWindowToHome(false);
      OpenScoutingDeathScreen();
    });
  _subscriptions.push_back(EventManager::OnEventAsObservable(eEventType::SEMIGACHA_CUTSCENE_END).Subscribe([self](const auto&) {
    if (self) self->SetFirstScoutUI();
  }));
  // Inventory changes redraw the prices only while this window type is enabled. A change missed in
  // the meantime is picked up by Show, which calls SetBuyUI itself.
  _subscriptions.push_back(EventManager::OnEventAsObservable(eEventType::INVENTORY_UPDATE).Subscribe([self](const auto&) {
    if (self && UIManager::IsEnableWindowType(&UIPanel_SemiGachaHero::StaticType())) self->SetBuyUI();
  }));
  co_return;
}

void UIPanel_SemiGachaHero::OnDestroy() {
  *_alive = false;
  // Event subscriptions are held outside the panel by the event source, so they are disposed here
  // before the base class tears down.
  for (auto& s : _subscriptions) s.Dispose();
  _subscriptions.clear();
  Arvelin::UIPanel::OnDestroy();
}

// Returns null when there is no world manager or no scout barrack, so callers test the result
// before using the hall.
MAP_BarrackHall_02* UIPanel_SemiGachaHero::Hall() const {
  WorldManager* wm = WorldManager::inst();
  return wm ? wm->ScoutBarrack() : nullptr;
}

// Reads the stack count of the inventory entry for a table index. No data manager, index 0 and an
// item the player does not own all give 0, so callers can compare the result directly.
int64_t UIPanel_SemiGachaHero::Held(int64_t itemIndex) const {
  DataManager* dm = DataManager::inst();
  std::shared_ptr<cItemData> item;
  if (!dm || itemIndex == 0 || !dm->inventoryData().TryGetItemFromTableIndex(itemIndex, item) || !item) return 0;
  return item->StackCount();
}

// Gives the price of a try, with the step clamped into the list. With three step rows, step 1
// reads the second row, step 5 reads the third and step -1 reads the first; an empty list gives 0.
int64_t UIPanel_SemiGachaHero::StepPrice(int32_t step) const {
  if (_semiGachaTableRecords.empty()) return 0;
  const size_t at = std::min<size_t>(static_cast<size_t>(std::max(step, 0)), _semiGachaTableRecords.size() - 1);
  return _semiGachaTableRecords[at] ? _semiGachaTableRecords[at]->PRICE_VALUE : 0;
}

// Takes the offer row, then optionally the hero index and a callback that runs once SetUI has
// returned.
VORN_OPEN_SHAPE(UIPanel_SemiGachaHero, OfferRow, Opt<int64_t>, Opt<std::function<void()>>)
void UIPanel_SemiGachaHero::Open(engine::AnyArgs args_) {
  Arvelin::UIPanel::Open(args_);
  // Opened without arguments, the panel keeps the hero and offer it already had.
  if (!args_ || args_->empty()) return;
  const auto row = VORN::Extensions::ParameterAt<OfferRow>(args_, 0);
  const auto hero = VORN::Extensions::ParameterAt<int64_t>(args_, 1);
  const auto action = VORN::Extensions::ParameterAt<std::function<void()>>(args_, 2);
  // Buttons stay off while the screen is rebuilt and the caller's action runs, so neither closing
  // nor a change of hero can cut in; they come back on at the end.
  ActiveBtn(false);
  SetUI(hero, row, false);
  if (action) action();
  ActiveBtn(true);
}

// Prices are drawn again because tickets or the step count may have changed while the panel was
// hidden. The buttons are switched on too, which also lifts the lock on Close and Back.
void UIPanel_SemiGachaHero::Show() {
  Arvelin::UIPanel::Show();
  SetBackground(false);
  SetBuyUI();
  ActiveBtn(true);
}

void UIPanel_SemiGachaHero::Close(engine::AnyArgs args_) {
  // While ActiveBtn is off the request is dropped, not delayed, so code that must close the panel
  // has to turn the buttons on first.
  if (!_ableBack) return;
  Arvelin::UIPanel::Close(args_);
  StopAllRoutines();
}

void UIPanel_SemiGachaHero::Back(engine::AnyArgs args_) {
  if (!_ableBack) return;
  // Leaves the scout room before the base class handles the window step. The second argument
  // differs from the one the back and home buttons pass.
  if (WorldManager* wm = WorldManager::inst()) wm->CloseScoutRoom(true, false);
  Arvelin::UIPanel::Back(args_);
}

// Keeps the buttons and the two flags in step. _ableBack guards Close and Back, and
// _ableSelectChar guards SelectCharSlot, so taps on the hero list are blocked along with the
// buttons.
void UIPanel_SemiGachaHero::ActiveBtn(bool on) {
  for (const auto* button : {&_btnBack, &_btnDetailView, &_btnDressroom, &_btnEmployment, &_btnHome, &_btnPersuasion})
    if (*button) (*button)->SetInteractable(on);
  _ableBack = on;
  _ableSelectChar = on;
}

// Works in three stages: blank the screen, check the new rows, then fill in. Blanking comes first
// because pictures arrive later through callbacks, and the previous hero's would otherwise stay up
// beside the new name. keepList leaves the hero list as it is, for a change that came from a tap
// in that list.
void UIPanel_SemiGachaHero::SetUI(int64_t characterIndex, std::shared_ptr<tbl::cShopBasicTable_Record> row,
                                  bool keepList) {
  ShowObject(_imgCharacter.Get(), false);
  ShowObject(_imgJob.Get(), false);
  ShowObject(_imgPersuasionCurrency.Get(), false);
  ShowObject(_imgEmploymentCurrency.Get(), false);
  Label(_txtName, {});
  Label(_txtPersuasionStep, {});
  Label(_txtPersuasionPrice, {});
  Label(_txtEmploymentPrice, {});
  for (const auto* bar : {&_sldAtk, &_sldDef, &_sldAtkRange, &_sldSupportAbility, &_sldEnemyCCAbility})
    if (*bar) {
      (*bar)->SetMaxValue(5.0f);
      (*bar)->SetValueWithoutNotify(0.0f);
    }
  _aStanceSkillIndexs.clear();
  _bStanceSkillIndexs.clear();
  for (sStanceInfoUI* block : {&_aStanceInfo, &_bStanceInfo}) {
    ShowObject(block->_stance.Get(), false);
    // Stance A starts with the selection frame, to match the ShowAbilityBars(1) call further down;
    // the two must agree or the frame would mark the wrong bars.
    ShowObject(block->_stanceSelect.Get(), block == &_aStanceInfo);
    for (const auto& slot : block->_skillSlots) ShowObject(slot.Get(), false);
  }
  ShowObject(_animSuccess.Get(), false);
  ShowObject(_animFail.Get(), false);
  _semiGachaTableRecords.clear();
  _characterBasicTableRecord = nullptr;

  // Both rows are stored before the check, since SetBuyUI, the buy handlers and the dress room
  // read them from the panel and not from arguments.
  _shopBasicTableRecord = std::move(row);
  _characterIndex = characterIndex;
  _characterBasicTableRecord = detail::Row(TableManager::characterBasicTable(), characterIndex);
  if (!_shopBasicTableRecord || !_characterBasicTableRecord) {
    MyDebug::LogErrorFormat("UIPanel_SemiGachaHero: no offer or hero row for {0}", {characterIndex});
    // Buttons first: a panel whose buttons are off refuses to close.
    ActiveBtn(true);
    UIManager::CloseWindow<UIPanel_SemiGachaHero>(false);
    return;
  }
  // SHOP_RANDOM_INDEX ties the offer to its step rows, which can lie anywhere in the table, so the
  // whole table is walked. Null rows are left out, and the sort below relies on that when it reads
  // STEP.
  const int64_t steps = _shopBasicTableRecord->SHOP_RANDOM_INDEX;
  detail::ForEachRow(TableManager::shopSemiGachaTable(), [&](const auto& r) {
    if (r && r->RANDOM_INDEX == steps) _semiGachaTableRecords.push_back(r);
  });
  // After sorting, a row's place in the list equals the number of tries already used, which is how
  // StepPrice reads it: count 0 takes the lowest STEP, count 1 the next. Rows with an equal STEP
  // keep their table order.
  std::stable_sort(_semiGachaTableRecords.begin(), _semiGachaTableRecords.end(),
                   [](const auto& a, const auto& b) { return a->STEP < b->STEP; });

  // Picture callbacks may come after the panel is gone, so each holds a weak pointer to test and
  // its own Ref to the image instead of reaching through the panel. A missing sprite leaves the
  // portrait and job icon hidden.
  std::weak_ptr<bool> alive = _alive;
  engine::Ref<engine::Image> portrait = _imgCharacter;
  UIManagerSprites::LoadPCPortrait(characterIndex, [alive, portrait](engine::Sprite* s) {
    if (alive.expired() || !portrait || !s) return;
    portrait->SetSprite(s);
    portrait->gameObject()->SetActive(true);
  });
  engine::Ref<engine::Image> job = _imgJob;
  UIManagerSprites::LoadJobIcon(characterIndex, false, [alive, job, characterIndex](engine::Sprite* s) {
    if (alive.expired() || !job || !s) return;
    job->SetSprite(s);
    job->gameObject()->SetActive(true);
    // The job icon is tinted after its sprite is set, for the hero index captured when the load
    // was requested.
    UISettings::inst().ChangeColorFromJob(job.Get(), characterIndex);
  });
  Label(_txtName, Local(_characterBasicTableRecord->CHARACTER_NAME_STRKEY.view()));

  // Collects the related heroes of this product in table order. Zero marks an empty relation and
  // is skipped. The layout has three places, so a fourth friend or later is not shown.
  std::vector<int64_t> friends;
  const int64_t product = _shopBasicTableRecord->PRODUCT_INDEX;
  detail::ForEachRow(TableManager::persuasionTable(), [&](const auto& r) {
    if (r && r->PRODUCT_INDEX == product && r->RELATION_CHARACTER_INDEX != 0)
      friends.push_back(r->RELATION_CHARACTER_INDEX);
  });
  const std::array<engine::Ref<engine::Image>*, 3> faces = {&_imgRelationFriend01, &_imgRelationFriend02,
                                                             &_imgRelationFriend03};
  const std::array<engine::Ref<engine::Image>*, 3> locks = {&_imgRelationFriendLock01, &_imgRelationFriendLock02,
                                                             &_imgRelationFriendLock03};
  DataManager* dm = DataManager::inst();
  for (size_t i = 0; i < 3; ++i) {
    // Places past the end of the list are hidden: with two friends, the third place goes dark and
    // its face is not loaded.
    const bool has = i < friends.size();
    ShowObject(_relationCharacters[i].Get(), has);
    if (!has) continue;
    engine::Ref<engine::Image> face = *faces[i];
    UIManagerSprites::LoadPCFaceIcon(friends[i], [alive, face](engine::Sprite* s) {
      if (!alive.expired() && face && s) face->SetSprite(s);
    });
    const auto& owned = dm ? dm->HaveCharacterIndexs() : std::vector<int64_t>{};
    // The lock is shown on friends the player does not own. Without a data manager the owned list
    // is empty, so each friend shows as locked.
    ShowObject(locks[i]->Get(), std::find(owned.begin(), owned.end(), friends[i]) == owned.end());
  }

  ShowAbilityBars(1);
  SetStance(_aStanceInfo, _characterBasicTableRecord->STANCE_INDEX01, 1);
  SetStance(_bStanceInfo, _characterBasicTableRecord->STANCE_INDEX02, 2);
  // Must follow the gathering of the step rows, because both the step label and the VIS price are
  // worked out from that list.
  SetBuyUI();

  std::shared_ptr<tbl::cMapBasicTable_Record> city;
  // The offer's category and the map's city type are matched by their text. The first ZONE_CITY
  // map that fits is kept, and without one the city label is hidden.
  const std::string category = EnumText(_shopBasicTableRecord->CATEGORY);
  detail::ForEachRow(TableManager::mapBasicTable(), [&](const auto& r) {
    if (!city && r && r->AREA_TYPE == eNetAreaType::ZONE_CITY && EnumText(r->CITY_TYPE) == category) city = r;
  });
  ShowObject(_txtCityName.Get(), city != nullptr);
  if (city) Label(_txtCityName, Local(city->AREA_NAME.view()));
  if (!keepList) SetScoutList(characterIndex);
}

// Fills one stance block; bars is the stance number that ShowAbilityBars looks up when the block
// is picked. A stance that is missing or not marked VIEW returns early, and the block stays hidden
// as SetUI left it.
void UIPanel_SemiGachaHero::SetStance(sStanceInfoUI& block, int64_t stanceIndex, int64_t bars) {
  const auto stance = detail::Row(TableManager::stanceBasicTable(), stanceIndex);
  if (!stance || stance->STANCE_USE_TYPE.view() != "VIEW") return;
  ShowObject(block._stance.Get(), true);
  std::vector<int64_t>& skills = &block == &_aStanceInfo ? _aStanceSkillIndexs : _bStanceSkillIndexs;
  skills = TableManager::Stance::GetStanceSkillIndexs(stanceIndex);
  engine::Ref<UIPanel_SemiGachaHero> self(this);
  // The callback remembers which block it belongs to as a flag and finds the block again through
  // self, because a captured reference to the block would dangle once the panel is destroyed.
  const bool isA = &block == &_aStanceInfo;
  UISlot_NewStanceIcon::SelectCallback select = [self, isA, bars] {
    if (!self) return;
    sStanceInfoUI& mine = isA ? self->_aStanceInfo : self->_bStanceInfo;
    sStanceInfoUI& other = isA ? self->_bStanceInfo : self->_aStanceInfo;
    // Picking the stance that already has the frame changes nothing, so the bars are not set
    // again.
    if (mine._stanceSelect && mine._stanceSelect->gameObject()->activeSelf()) return;
    // Moves the frame from one block to the other before the bars change, so one frame at most is
    // visible.
    ShowObject(other._stanceSelect.Get(), false);
    ShowObject(mine._stanceSelect.Get(), true);
    self->ShowAbilityBars(bars);
  };
  if (block._stanceIcon)
    block._stanceIcon->Setup(engine::AnyList{engine::Any(std::make_shared<cStanceData>(stanceIndex, false)),
                                             engine::Any(std::move(select)), engine::Any(eAlignmentType::LowerLeft)});
  // Slots beyond the skill list are hidden and skills beyond the slots are not shown. With three
  // skills, slots 0 to 2 are set up and later ones are switched off.
  for (size_t i = 0; i < block._skillSlots.size(); ++i) {
    UISlot_SemiGachaHeroSkill* slot = block._skillSlots[i].Get();
    if (!slot) continue;
    slot->gameObject()->SetActive(i < skills.size());
    if (i < skills.size()) slot->Setup(engine::AnyList{engine::Any(skills[i])});
  }
}

// Fills the hero list at the foot of the screen and routes its taps to SelectCharSlot. It does
// nothing if the layout has no list.
void UIPanel_SemiGachaHero::SetScoutList(int64_t characterIndex) {
  UICharaterList* list = _scoutCharList.Get();
  if (!list) return;
  // The selection is handed over before Setup, so it is already in place when the list is built.
  // An index of 0 or less leaves the selection alone.
  if (characterIndex > 0) list->SetSelectedChar(cCharacterData::Make(0, 1, characterIndex));
  engine::Ref<UIPanel_SemiGachaHero> self(this);
  UICharaterList::OnClick tap = [self](std::shared_ptr<cCharacterData> hero) {
    if (self) self->SelectCharSlot(std::move(hero));
  };
  list->Setup(engine::AnyList{engine::Any(UISlot_CharacterItem::TYPE::ScoutCharacter), engine::Any(std::move(tap)),
                              engine::Any(UICharaterList::OnPointer{}), engine::Any(UICharaterList::OnPointer{}),
                              engine::Any(false)});
}

// Shows the basic values of the current hero for one stance, with hero and stance together as the
// table key. If the row is missing, the bars stay as they were.
void UIPanel_SemiGachaHero::ShowAbilityBars(int64_t stance) {
  const auto status = detail::Row(TableManager::characterBasicStatus(), _characterIndex, stance);
  if (!status) {
    MyDebug::LogErrorFormat("UIPanel_SemiGachaHero: no ability row for {0} stance {1}", {_characterIndex, stance});
    return;
  }
  const std::array<std::pair<const engine::Ref<engine::Slider>*, const engine::Ref<engine::Image>*>, 5> bars = {{
      {&_sldAtk, &_imgAtk},
      {&_sldDef, &_imgDef},
      {&_sldAtkRange, &_imgAtkRange},
      {&_sldSupportAbility, &_imgSupportAbility},
      {&_sldEnemyCCAbility, &_imgEnemyCCAbility},
  }};
  // The order here must match the bars array above, since the loop pairs the two by position.
  const std::array<int32_t, 5> values = {status->BASIC_ATK, status->BASIC_DEF, status->BASIC_ATKRANGE,
                                         status->BASIC_SUPPORTABILITY, status->BASIC_ENEMYCCABILITY};
  for (size_t i = 0; i < bars.size(); ++i) {
    if (*bars[i].first) (*bars[i].first)->SetValueWithoutNotify(static_cast<float>(values[i]));
    // The image on each bar is coloured from the same value that sets its length.
    if (*bars[i].second) UISettings::inst().ChangeColorFromBarometerStep(bars[i].second->Get(), values[i]);
  }
}

// Refreshes whatever depends on the player's purse and progress, and may be called at any time:
// without an offer it returns at once. It also stores _curPersuasionStep, which OnPersuasion and
// Persuade use later, so it has to run again after the count changes.
void UIPanel_SemiGachaHero::SetBuyUI() {
  if (!_shopBasicTableRecord) return;
  DataManager* dm = DataManager::inst();
  _curPersuasionStep = dm ? dm->GetSemiGachaStepCount(_shopBasicTableRecord->PRODUCT_INDEX) : 0;
  const int64_t steps = static_cast<int64_t>(_semiGachaTableRecords.size());
  const std::string label = Local("COLLECT_HERO_PERSUASION_BUTTON");
  const int64_t step = _curPersuasionStep;
  // With three steps, a count of 1 ends in (1/3), while a count of 3 or more is capped to a red
  // (3/3).
  Label(_txtPersuasionStep, step < steps
                                ? runtime::Format("{0}({1}/{2})", {label, step, steps})
                                : runtime::Format("{0}<color=#FF0000>({1}/{2})</color>", {label, steps, steps}));
  const int64_t tickets = Held(_persuasionTicketTableIndex);
  // Tickets come first: with at least one, the button shows the number held, and from 1000 up it
  // shows 999+. With none it shows the VIS price of the current step, or of the last step once
  // they are used up.
  if (tickets >= 1) {
    LoadIcon(_imgPersuasionCurrency, _persuasionTicketTableIndex);
    Label(_txtPersuasionPrice, tickets >= 1000 ? std::string("999+") : Thousands(tickets));
  } else {
    LoadIcon(_imgPersuasionCurrency, kVisTableIndex);
    Label(_txtPersuasionPrice, Thousands(StepPrice(static_cast<int32_t>(std::min(step, steps - 1)))));
  }

  const auto& row = *_shopBasicTableRecord;
  const int64_t need = EmploymentTicketNeed(row);
  const int64_t held = Held(_employmentTicketTableIndex);
  // The FESO price appears only if the offer takes FESO and the tickets fall short. For a FESO
  // price of 1000, which needs 10 tickets, holding 4 shows the FESO amount, and holding 12 shows
  // tickets as held over needed.
  if (row.PRICE_ITEM_INDEX == kFesoPriceItem && held < need) {
    LoadIcon(_imgEmploymentCurrency, kFesoTableIndex);
    Label(_txtEmploymentPrice, Thousands(row.PRICE_VALUE));
  } else {
    LoadIcon(_imgEmploymentCurrency, _employmentTicketTableIndex);
    Label(_txtEmploymentPrice, Arvelin::Extensions::ToStringItemCount(held, kCountShownMax) + "/" +
                                   Arvelin::Extensions::ToStringItemCount(need, kCountShownMax));
  }

  // The order sets which ticket each widget at the top shows: employment, persuasion, then reset.
  // A widget beyond these three is given item 0 with a count of 0.
  const std::array<int64_t, 3> ticketItems = {_employmentTicketTableIndex, _persuasionTicketTableIndex,
                                              _persuasionInitTicketTableIndex};
  for (size_t i = 0; i < _ticketCurrency.size(); ++i) {
    UICurrency* widget = _ticketCurrency[i].Get();
    if (!widget) continue;
    const int64_t item = i < ticketItems.size() ? ticketItems[i] : 0;
    widget->Set(item, item != 0 && dm ? dm->inventoryData().GetTotalCount(item) : 0, false);
  }
}

// Common last step of the persuasion and employment paths; kind tells the hall how the player
// pays. The hall receives the offer, the hero, the stored step count and a callback through which
// it can switch this panel's buttons. Nothing happens without a hall or an offer.
void UIPanel_SemiGachaHero::Persuade(eNetPriceFixBuyType kind) {
  MAP_BarrackHall_02* hall = Hall();
  if (!hall || !_shopBasicTableRecord) return;
  engine::Ref<UIPanel_SemiGachaHero> self(this);
  hall->SetupRelationData(kind, _shopBasicTableRecord, _characterIndex, _curPersuasionStep, [self](bool on) {
    if (self) self->ActiveBtn(on);
  });
}

// Chooses by two questions: does the player hold a persuasion ticket, and are there steps left.
// Tickets with steps left offer ticket or VIS; tickets with none left offer a reset or the ticket;
// no tickets and no steps leave the reset; no tickets with steps left pay VIS.
void UIPanel_SemiGachaHero::OnPersuasion() {
  if (!_shopBasicTableRecord) return;
  const int64_t step = _curPersuasionStep;
  const int64_t steps = static_cast<int64_t>(_semiGachaTableRecords.size());
  const int64_t tickets = Held(_persuasionTicketTableIndex);
  const int64_t resets = Held(_persuasionInitTicketTableIndex);
  // The popup reuses the texts from the button, so both show the same step. In the branches that
  // use priceText a ticket is held, so it is the ticket count and not a VIS price.
  const std::string stepText = _txtPersuasionStep ? _txtPersuasionStep->text() : std::string();
  const std::string priceText = _txtPersuasionPrice ? _txtPersuasionPrice->text() : std::string();
  engine::Ref<UIPanel_SemiGachaHero> self(this);
  // Builds a callback for one way of paying. It tests self when pressed, because the popup may
  // still be open after the panel is gone.
  auto persuade = [self](eNetPriceFixBuyType kind) {
    return [self, kind] {
      if (self) self->Persuade(kind);
    };
  };
  auto reset = [self] {
    if (self) self->SendPkt_SemiGachaStepInit();
  };
  if (tickets >= 1 && step < steps) {
    UIPopup_SemiGachaBuyConfirm::sBuyConfirmPopupData d;
    d._contentStrKey = "MSG_TRY_PERSUASION_HERO";
    d._leftCurrencyTableIndex = _persuasionTicketTableIndex;
    d._leftName = stepText;
    d._leftPrice = priceText;
    d._leftCallback = persuade(eNetPriceFixBuyType::PERSUASION_TICKET);
    d._rightCurrencyTableIndex = kVisTableIndex;
    d._rightName = stepText;
    // The step is below the step count in this branch, so StepPrice reads the exact row and
    // clamping plays no part.
    d._rightPrice = Thousands(StepPrice(static_cast<int32_t>(step)));
    d._rightCallback = persuade(eNetPriceFixBuyType::PERSUASION_VIS);
    OpenChoice(std::move(d));
  } else if (tickets >= 1) {
    // Without a reset ticket there is nothing to choose between, so the persuasion ticket is used
    // straight away with no dialog.
    if (resets < 1) {
      Persuade(eNetPriceFixBuyType::PERSUASION_TICKET);
      return;
    }
    UIPopup_SemiGachaBuyConfirm::sBuyConfirmPopupData d;
    d._contentStrKey = "MSG_PERSUASION_CHOICE_TICKET";
    d._leftCurrencyTableIndex = _persuasionInitTicketTableIndex;
    d._leftName = Local("UI_BTN_STRING_RESET");
    d._leftPrice = Thousands(resets);
    d._leftCallback = reset;
    d._rightCurrencyTableIndex = _persuasionTicketTableIndex;
    d._rightName = stepText;
    d._rightPrice = priceText;
    d._rightCallback = persuade(eNetPriceFixBuyType::PERSUASION_TICKET);
    OpenChoice(std::move(d));
  } else if (step >= steps) {
    if (resets >= 1)
      OpenConfirm("MSG_PERSUASION_COUNT_RESET", reset);
    else
      OpenNotice("ERRMSG_HAVE_NOT_PERSUASION_COUNT");
  } else {
    // VIS is compared with the price of the current step, and an equal amount is enough. This path
    // goes on without a confirmation dialog.
    DataManager* dm = DataManager::inst();
    const int64_t vis = dm ? dm->GetCurrencyCount(eNetCurrencyType::VIS) : 0;
    if (vis < StepPrice(static_cast<int32_t>(step)))
      OpenNotice("ERRMSG_HAVE_NOT_VIS");
    else
      Persuade(eNetPriceFixBuyType::PERSUASION_VIS);
  }
}

// Handles the direct hire. When a FESO offer can be paid either way the player chooses; with one
// way open, that way is confirmed in a dialog. An offer not priced in FESO can be met with tickets
// alone.
void UIPanel_SemiGachaHero::OnEmployment() {
  if (!_shopBasicTableRecord) return;
  const auto& row = *_shopBasicTableRecord;
  const bool feso = row.PRICE_ITEM_INDEX == kFesoPriceItem;
  const bool enough = Held(_employmentTicketTableIndex) >= EmploymentTicketNeed(row);
  DataManager* dm = DataManager::inst();
  // Without a data manager this is false, so FESO is then not offered as a way to pay.
  const bool fesoEnough = dm && dm->GetCurrencyCount(eNetCurrencyType::FESO) >= row.PRICE_VALUE;
  engine::Ref<UIPanel_SemiGachaHero> self(this);
  auto employ = [self](eNetPriceFixBuyType kind) {
    return [self, kind] {
      if (self) self->Persuade(kind);
    };
  };
  if (feso && enough && fesoEnough) {
    UIPopup_SemiGachaBuyConfirm::sBuyConfirmPopupData d;
    d._contentStrKey = "MSG_CONFIRMATION_OBTAIN_HERO";
    d._leftCurrencyTableIndex = _employmentTicketTableIndex;
    d._leftName = Local("COLLECT_HERO_CONFIRMATION_OBTAIN");
    d._leftPrice = _txtEmploymentPrice ? _txtEmploymentPrice->text() : std::string();
    d._leftCallback = [self] {
      if (!self) return;
      // The buttons go off before the hire is handed to the hall, which keeps the player from
      // starting a second action in between.
      self->ActiveBtn(false);
      self->Persuade(eNetPriceFixBuyType::REPLACE_TICKET);
    };
    d._rightCurrencyTableIndex = kFesoTableIndex;
    d._rightName = d._leftName;
    d._rightPrice = Thousands(row.PRICE_VALUE);
    // Paying with FESO asks once more before it goes ahead, whereas the ticket side acts on the
    // first press. employ is captured by value because this function has returned by the time the
    // button is pressed.
    d._rightCallback = [employ] { OpenConfirm("MSG_CONFIRMATION_OBTAIN_HERO", employ(eNetPriceFixBuyType::CONFIRMATION_FESO)); };
    OpenChoice(std::move(d));
  } else if (feso && enough) {
    OpenConfirm("MSG_CONFIRMATION_OBTAIN_HERO", employ(eNetPriceFixBuyType::REPLACE_TICKET));
  } else if (feso) {
    if (!fesoEnough)
      OpenNotice("ERRMSG_HAVE_NOT_VIS");
    else
      OpenConfirm("MSG_CONFIRMATION_OBTAIN_HERO", employ(eNetPriceFixBuyType::CONFIRMATION_FESO));
  } else if (!enough) {
    OpenNotice("ERRMSG_HAVE_NOT_VIS");
  } else {
    OpenConfirm("MSG_CONFIRMATION_OBTAIN_HERO", employ(eNetPriceFixBuyType::REPLACE_TICKET));
  }
}

// Asks the server to reset the used steps of the current offer. The local count is changed only
// after a SUCCESS reply, so a refusal leaves the screen as it was apart from the error message.
void UIPanel_SemiGachaHero::SendPkt_SemiGachaStepInit() {
  if (!_shopBasicTableRecord) return;
  const OfferRow row = _shopBasicTableRecord;
  std::weak_ptr<bool> alive = _alive;
  engine::Ref<UIPanel_SemiGachaHero> self(this);
  NetworkManager::inst().SendSemiGachaStepInit(
      eNetShopType::SEMI_GACHA, row->SHOP_INDEX, row->PRODUCT_INDEX, row->PRODUCT_SUB_KEY,
      [alive, self, product = row->PRODUCT_INDEX](std::shared_ptr<NetPacket::C2S::sNetRecv_SemiGachaStepInitT> reply) {
        // An empty reply is treated as FAIL, so it goes down the same path as a refusal.
        const eNetResultType result = reply ? reply->Result : eNetResultType::FAIL;
        const int64_t replied = reply ? reply->ProductIdx : 0;
        if (result != eNetResultType::SUCCESS) {
          MyDebug::LogErrorFormat("RecvPkt_SemiGachaStepInit ({0}) : SEMI_GACHA : {1}",
                                  {EnumNameeNetResultType(result), replied});
          // The player confirmed the reset: a refusal or time-out must say so.
          Utils::OpenErrorMsg(result);
          return;
        }
        // The shared count is reset first, as SetBuyUI reads it back from the data manager. This
        // happens even if the panel has gone; only the redraw needs the panel.
        if (DataManager* dm = DataManager::inst()) dm->InitSemiGachaStep(product);
        if (!alive.expired() && self) self->SetBuyUI();
        MyDebug::LogNet(runtime::Format("RecvPkt_SemiGachaStepInit ({0}) : SEMI_GACHA : {1}",
                                        {EnumNameeNetResultType(result), replied}));
      });
  MyDebug::LogNet(runtime::Format("SendPkt_SemiGachaStepInit : SEMI_GACHA : {0}", {row->PRODUCT_INDEX}));
}

// Answers a tap in the hero list. Taps are ignored while the panel is locked, and so is a tap on
// the hero already standing in the hall.
void UIPanel_SemiGachaHero::SelectCharSlot(std::shared_ptr<cCharacterData> hero) {
  MAP_BarrackHall_02* hall = Hall();
  if (!_ableSelectChar || !hall || !hero) return;
  const int64_t characterIndex = hero->TableIndex();
  if (characterIndex == hall->GetPersuadedPawnTableIndex()) return;
  // Passes keepList as true because the tap came from the list itself, so the list need not be set
  // up again.
  SetUI(characterIndex, ScoutShopRecord(characterIndex), true);
  hall->SetGachaCharacter(characterIndex);
}

// Runs when the scouting cutscene ends and moves the screen to the first hero still on offer
// according to the data manager. If there is none, the panel closes.
void UIPanel_SemiGachaHero::SetFirstScoutUI() {
  DataManager* dm = DataManager::inst();
  const auto first = dm ? dm->GetSemiGachaFirstCharData() : nullptr;
  if (!first) {
    UIManager::CloseWindow<UIPanel_SemiGachaHero>(false);
    return;
  }
  MAP_BarrackHall_02* hall = Hall();
  if (!hall) return;
  const int64_t hero = first->TableIndex();
  // The list is rebuilt here, unlike after a tap, because the hero was picked by code and the
  // list's selection has to follow.
  SetUI(hero, ScoutShopRecord(hero), false);
  hall->SetGachaCharacter(hero);
}

// Turns the background on and locks the panel before asking for the dress room, so nothing on this
// screen reacts during the change of world.
void UIPanel_SemiGachaHero::OpenDressRoom() {
  SetBackground(true);
  ActiveBtn(false);
  WorldManager* wm = WorldManager::inst();
  if (!wm || !_characterBasicTableRecord) {
    ActiveBtn(true);
    return;
  }
  engine::Ref<UIPanel_SemiGachaHero> self(this);
  // The callback tests the panel separately from the world, because the camera and the scout room
  // must be dealt with even if the panel has been destroyed.
  wm->OpenDressRoomWorld(_characterIndex, _characterBasicTableRecord->CLO_COSTUME_INDEX, [self] {
    if (self) self->SetBackground(false);
    WorldManager* manager = WorldManager::inst();
    // The hall is looked up anew and its gacha camera released before the scout room is closed,
    // while the hall can still be reached. The buttons come back last.
    if (MAP_BarrackHall_02* hall = manager ? manager->ScoutBarrack() : nullptr) hall->QuitGachaCamera();
    if (manager) manager->CloseScoutRoom(false, true);
    if (self) self->ActiveBtn(true);
  });
}

void RegisterScoutingHeroTemplates() {
  engine::Templates::RegisterDefault<UISlot_SemiGachaHeroSkill>();
  // The first function prepares the window root and adds a black image; the second builds the
  // widgets that DeclareFields does not cover and gives each part its place.
  engine::Templates::RegisterDefault<UIPanel_SemiGachaHero>(
      [](engine::TemplateContext& t) {
        PrepareWindowRoot(t);
        // The window's background: the panel finds it on its canvas.
        t.root().AddComponent<engine::Image>()->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
      },
      [](engine::TemplateContext& t, UIPanel_SemiGachaHero& p) {
        // Fills one stance block from its path, so both blocks share a structure and differ only
        // in the name at the front.
        const auto stanceBlock = [&t](UIPanel_SemiGachaHero::sStanceInfoUI& block, const std::string& at) {
          block._stance = t.Widget<engine::RectTransform>(at + "/_stance");
          // The button sits on the icon's own object: a press that starts on
          // it must reach the icon, which tells a tap (select) from a hold
          // (tooltip); a child button would take the press alone.
          const std::string icon = at + "/_stance/_stanceIcon";
          block._stanceIcon = t.Child(icon)->AddComponent<UISlot_NewStanceIcon>();
          block._stanceIcon->_btnSelect = block._stanceIcon->gameObject()->AddComponent<Arvelin::UIButton>();
          block._stanceIcon->_imgStance = t.Widget<Arvelin::UIImage>(icon + "/_imgStance");
          block._stanceIcon->_pivot = t.Widget<engine::RectTransform>(icon + "/_pivot");
          block._stanceSelect = t.Widget<engine::RectTransform>(at + "/_stance/_stanceSelect");
          // The skill slots are children named by their number from 0, so the array index doubles
          // as the last part of the path.
          for (size_t i = 0; i < block._skillSlots.size(); ++i)
            block._skillSlots[i] = t.Widget<UISlot_SemiGachaHeroSkill>(at + "/_stance/_skillSlots/" + std::to_string(i));
        };
        stanceBlock(p._aStanceInfo, "_aStanceInfo");
        stanceBlock(p._bStanceInfo, "_bStanceInfo");
        p._scoutCharList = BuildHeroListAt<UICharaterList>(t, "_scoutCharList");
        Place(p._scoutCharList.Get(), 0, -300, 1200, 130);
        // The hero at the left with its name and gauges beside it, the two
        // stances one above the other at the right, each its icon before its
        // skills, the tickets at the top and the offers above the list at
        // the foot: each in a place of its own.
        const auto place = [&t](const std::string& path, engine::Vector2 at, engine::Vector2 size) {
          PlaceInParent(t.Child(path)->transform(), at, size);
        };
        place("_btnBack", {-590.0f, 320.0f}, {80.0f, 60.0f});
        place("_txtBack", {-470.0f, 320.0f}, {140.0f, 50.0f});
        place("_btnHome", {-360.0f, 320.0f}, {80.0f, 60.0f});
        place("_txtCityName", {-100.0f, 320.0f}, {240.0f, 40.0f});
        place("_ticketCurrency", {400.0f, 320.0f}, {420.0f, 50.0f});
        LayOutPartsInRow(t.Child("_ticketCurrency")->transform(), {130.0f, 46.0f}, 10.0f, eRowStart::Centred);
        place("_imgCharacter", {-440.0f, 20.0f}, {320.0f, 420.0f});
        place("_imgJob", {-200.0f, 240.0f}, {50.0f, 50.0f});
        place("_txtName", {-60.0f, 240.0f}, {220.0f, 50.0f});
        place("_btnDetailView", {-100.0f, 170.0f}, {180.0f, 56.0f});
        place("_btnDressroom", {-100.0f, 100.0f}, {180.0f, 56.0f});
        const char* gauges[] = {"_sldAtk", "_sldDef", "_sldAtkRange", "_sldSupportAbility", "_sldEnemyCCAbility"};
        // Gauges go down in steps of 40 from y 30, which gives 30, -10, -50, -90 and -130; at 30
        // high, they keep a gap of 10.
        for (size_t i = 0; i < std::size(gauges); ++i)
          place(gauges[i], {-100.0f, 30.0f - 40.0f * static_cast<float>(i)}, {220.0f, 30.0f});
        place("_relationCharacters", {-100.0f, -190.0f}, {260.0f, 70.0f});
        // Three places of 70 with two gaps of 10 take 230, which fits the width of 260 set above.
        LayOutPartsInRow(t.Child("_relationCharacters")->transform(), {70.0f, 70.0f}, 10.0f, eRowStart::Centred);
        for (const std::string at : {"_aStanceInfo", "_bStanceInfo"}) {
          // The block centres are 180 apart and each block is 160 high, which leaves 20 between
          // the two stances.
          place(at, {350.0f, at == "_aStanceInfo" ? 160.0f : -20.0f}, {540.0f, 160.0f});
          PlaceInParent(t.Child(at + "/_stance")->transform(), {0.0f, 0.0f}, {540.0f, 160.0f});
          place(at + "/_stance/_stanceIcon", {-200.0f, 0.0f}, {110.0f, 110.0f});
          place(at + "/_stance/_stanceSelect", {-200.0f, 0.0f}, {120.0f, 120.0f});
          // A width of 380 holds four slots of 84 with gaps of 10, 366 in all; a fifth would need
          // 460.
          place(at + "/_stance/_skillSlots", {70.0f, 0.0f}, {380.0f, 90.0f});
          LayOutPartsInRow(t.Child(at + "/_stance/_skillSlots")->transform(), {84.0f, 84.0f}, 10.0f, eRowStart::Centred);
        }
        // The two buy buttons are 220 wide with centres 230 apart, so 10 remains between them.
        place("_btnEmployment", {300.0f, -180.0f}, {220.0f, 70.0f});
        place("_btnPersuasion", {530.0f, -180.0f}, {220.0f, 70.0f});
        // The hero's picture, its name, the choice frame and the friends
        // show only.
        for (const char* mark : {"_imgCharacter", "_imgJob", "_txtName", "_txtBack", "_txtCityName",
                                 "_relationCharacters", "_aStanceInfo/_stance/_stanceSelect",
                                 "_bStanceInfo/_stance/_stanceSelect", "_animSuccess", "_animFail"})
          LetTapsThroughMarks(t.Child(mark)->transform());
      });
}

}  // namespace VORN
