/*
 * Switches the top strip of the field screen between the currency group and one monster HP bar,
 * and drives the exchange item counter on its own. Bus events subscribed in Awake feed it: a boss
 * event stores the boss and shows its bar, a picked target is sorted by OnPickedTarget, and the
 * end of loading sets the counter from the current map's row. ShowCurrencies and ShowHpBar each
 * set both halves, so the two do not stand together. Build makes the objects that these methods
 * switch.
 */
#include "ui/hud/panel/UIEntry_RunMain_TopArea.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "pawns/core/CharacterPawn.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/models/cInstanceDungeonData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMapBasicTable.h"
#include "ui/framework/UICurrency.h"
#include "ui/hud/control/UIEntry_MonsterHp.h"
#include "ui/hud/saving/UIRunMainCounters.h"

namespace VORN {

namespace {

// A null pawn counts as no monster, so a cleared target takes the same path in OnPickedTarget as a
// picked player.
bool IsMonsterPawn(const CharacterPawn* pawn) {
  if (!pawn) return false;
  const ePawnType type = pawn->PawnType();
  return type == ePawnType::MONSTER || type == ePawnType::MONSTER_OBJECT;
}

std::shared_ptr<cMonsterPawnData> MonsterDataOf(const CharacterPawn* pawn) {
  return pawn ? std::dynamic_pointer_cast<cMonsterPawnData>(pawn->PawnData()) : nullptr;
}

}  // namespace

void UIEntry_RunMain_TopArea::Awake() {
  Arvelin::UIEntry::Awake();
  // The handlers hold this Ref and look it up at each event, so one that runs when the entry is
  // gone finds null and does nothing.
  engine::Ref<UIEntry_RunMain_TopArea> self(this);
  auto add = [this](rx::Disposable d) { _subscriptions.Add(rx::AddTo(std::move(d), this)); };
  add(EventManager::OnEventAsObservable<cInstanceStartEvent>(eEventType::SHOW_BOSS_HUD)
          .Subscribe([self](const std::shared_ptr<cInstanceStartEvent>& e) {
            UIEntry_RunMain_TopArea* me = self.Get();
            DataManager* dm = DataManager::inst();
            std::shared_ptr<cBasePawnData> pawn;
            if (!me || !e || e->_bossPawnId == 0 || !dm || !dm->TryGetPawnData(e->_bossPawnId, pawn) || !pawn) return;
            me->_instanceBossPawnData = std::dynamic_pointer_cast<cMonsterPawnData>(pawn);
            me->ShowHpBar(me->_instanceBossPawnData);
          }));
  add(EventManager::OnEventAsObservable<cInputPickingUpdateTargetEvent>(eEventType::INPUT_PICKING_UPDATE_TARGET)
          .Subscribe([self](const std::shared_ptr<cInputPickingUpdateTargetEvent>& e) {
            // The record is the bus's own and is reused by nested raises:
            // the pawn is read before anything here can raise again.
            CharacterPawn* target = e ? e->_targetPawn.Get() : nullptr;
            if (UIEntry_RunMain_TopArea* me = self.Get()) me->OnPickedTarget(target);
          }));
  add(EventManager::OnEventAsObservable<cInstanceChangeStateEvent>(eEventType::INSTANCE_CHANGE_STATE)
          .Subscribe([self](const std::shared_ptr<cInstanceChangeStateEvent>& e) {
            UIEntry_RunMain_TopArea* me = self.Get();
            // This ends the fallback in OnPickedTarget but does not touch the bar, which stays as
            // it is until the next pick or Setup.
            if (me && e && e->state == eNetInstanceState::DIED_BOSS) me->_instanceBossPawnData = nullptr;
          }));
  add(EventManager::OnEventAsObservable(eEventType::COMMON_DESTROY_LOADING_UI).Subscribe([self](const auto&) {
    UIEntry_RunMain_TopArea* me = self.Get();
    DataManager* dm = DataManager::inst();
    if (!me || !dm) return;
    const auto map = detail::Row(TableManager::mapBasicTable(), tbl::cMapBasicTable_Key(dm->curMapIndex()));
    if (!map) return;
    // Both conditions must hold: a limit zone whose DEADMAN_ITEM_INDEX is 0 hides the counter, as
    // does another kind of area with an item set.
    if (map->AREA_TYPE == eNetAreaType::ZONE_LIMIT && map->DEADMAN_ITEM_INDEX > 0)
      me->ShowExchangeItemCount(map->DEADMAN_ITEM_INDEX);
    else
      me->HideExchangeItemCount();
  }));
}

void UIEntry_RunMain_TopArea::OnDestroy() {
  _subscriptions.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

// Run from the panel's SetupSubMenu, so the strip goes back to the currencies there; a boss
// already stored stays stored.
void UIEntry_RunMain_TopArea::Setup(const engine::AnyArgs&) { ShowCurrencies(); }

void UIEntry_RunMain_TopArea::ShowCurrencies() {
  if (engine::GameObject* currency = _currencyHud.Get()) currency->SetActive(true);
  if (UIEntry_MonsterHp* bar = _MonsterHpHud.Get()) bar->gameObject()->SetActive(false);
}

void UIEntry_RunMain_TopArea::ShowHpBar(std::shared_ptr<cMonsterPawnData> monster) {
  if (engine::GameObject* currency = _currencyHud.Get()) currency->SetActive(false);
  UIEntry_MonsterHp* bar = _MonsterHpHud.Get();
  if (!bar) return;
  // Build leaves the bar's object inactive, so it is switched on before Show and Setup run on it.
  bar->gameObject()->SetActive(true);
  bar->Show();
  bar->Setup(engine::AnyList{engine::Any(std::move(monster))});
}

void UIEntry_RunMain_TopArea::OnPickedTarget(CharacterPawn* target) {
  DataManager* dm = DataManager::inst();
  // Without a data manager the area counts as an ordinary field: a monster still gets its bar and
  // anything else brings back the currencies.
  const eNetAreaType area = dm ? dm->curMapAreaType() : eNetAreaType::ZONE_FIELD;
  // In a guild battle instance picks leave the strip exactly as it stands.
  if (area == eNetAreaType::INSTANCE_GVG) return;
  if (IsMonsterPawn(target)) {
    ShowHpBar(MonsterDataOf(target));
    return;
  }
  if (area == eNetAreaType::INSTANCE_PVP || area == eNetAreaType::INSTANCE_PVE) {
    // The boss may be dead while DIED_BOSS has not yet cleared it, so the stored pointer alone is
    // not enough to bring its bar back.
    if (_instanceBossPawnData && !_instanceBossPawnData->IsDead()) {
      ShowHpBar(_instanceBossPawnData);
      return;
    }
  }
  ShowCurrencies();
}

void UIEntry_RunMain_TopArea::ShowExchangeItemCount(int64_t itemIndex) {
  UIRunMainItemCount* counter = _ExchangeItemCount.Get();
  if (!counter) return;
  counter->gameObject()->SetActive(true);
  counter->SetUp(itemIndex);
}

void UIEntry_RunMain_TopArea::HideExchangeItemCount() {
  UIRunMainItemCount* counter = _ExchangeItemCount.Get();
  if (!counter) return;
  counter->gameObject()->SetActive(false);
  counter->SetUp(0);
}

UIEntry_RunMain_TopArea* UIEntry_RunMain_TopArea::Build(engine::GameObject& root) {
  auto child = [](engine::GameObject& parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent.transform(), false);
    return go;
  };
  UIEntry_RunMain_TopArea* area = root.AddComponent<UIEntry_RunMain_TopArea>();
  engine::GameObject* currencies = child(root, "_currencyHud");
  area->_currencyHud = currencies;
  // One child per entry of kHudCurrencies, made in that order and named after its currency.
  for (const eNetCurrencyType type : kHudCurrencies) {
    engine::GameObject* go = child(*currencies, EnumNameeNetCurrencyType(type));
    // Woken once its kind is set, so it follows that balance from the start.
    go->SetActive(false);
    auto* balance = go->AddComponent<UIUpdateCurrency>();
    engine::BuildDeclaredParts(*balance);
    balance->Type = type;
    go->SetActive(true);
  }
  engine::GameObject* hp = child(root, "_MonsterHpHud");
  area->_MonsterHpHud = UIEntry_MonsterHp::Build(*hp);
  // The bar and the counter both start switched off, so the currencies are what shows until an
  // event says otherwise.
  hp->SetActive(false);
  engine::GameObject* count = child(root, "_ExchangeItemCount");
  UIRunMainItemCount* counter = count->AddComponent<UIRunMainItemCount>();
  counter->_txt_ItmeCount = child(*count, "_txt_ItmeCount")->AddComponent<engine::Text>();
  counter->_txt_Str = child(*count, "_txt_Str")->AddComponent<engine::Text>();
  area->_ExchangeItemCount = counter;
  count->SetActive(false);
  return area;
}

}  // namespace VORN
