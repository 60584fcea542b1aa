/*
 * Turns each request from the lower layers into a call on the window manager, the client state or
 * the tables, with a window's arguments packed into an ordered list. InstallUISeams hands the
 * answering objects to their managers, and from then on calls arrive through those interfaces;
 * UninstallUISeams takes them out again. Singletons are looked up anew at each call, so most
 * answers have a fallback for a missing client state, window or table row. Three callbacks that
 * screens supply live in function-local statics, and calls made before one is set do nothing.
 */
#include "ui/framework/UIClientSeams.h"

#include "ui/tutorial/TutorialRegistry.h"
#include "ui/framework/UINetPushUI.h"

#include "ui/framework/UINetPushUI.h"
#include "pawns/core/CharacterPawn.h"
#include "world/zone/PhotoZone.h"

#include "framework/MyDebug.h"
#include "shell/AssetManager.h"
#include "shell/CutsceneManager.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/PetItemRows.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cEventBasicTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UIPopup_PlayerData.h"
#include "ui/framework/UIWindowKinds.h"
#include "ui/screens/arena/UIPanel_ArenaHud.h"
#include "ui/screens/guild/GuildTradeSeams.h"
#include "ui/screens/guild/GuildWindows.h"
#include "ui/screens/guildbattle/UIPopup_GvGHUD.h"
#include "world/manager/WorldManager.h"
#include "world/manager/WorldSeams.h"
#include "world/zone/ZoneWorld.h"

namespace VORN {

namespace {

using TM = TableManager;

// Windows are named by string, so this code needs none of their class headers; the second argument
// says which base kind the name belongs to.
UIManager::WindowType Panel(std::string_view name) { return UIManager::ResolveWindowType(name, Arvelin::UIPanel::StaticType()); }
UIManager::WindowType Popup(std::string_view name) { return UIManager::ResolveWindowType(name, Arvelin::UIPopup::StaticType()); }

constexpr std::string_view kPetReward = "UIPopup_PetReward";

// A window can exist while hidden, so existence alone is not enough; a window that was never
// created counts as not shown.
bool IsShown(std::string_view className) {
  const Arvelin::UIWindow* window = UIManager::GetWindow(className);
  return window && window->IsShow();
}

}  // namespace

// ---- The window manager's questions.

bool UIManagerStateSeams::IsInitTutorialData() {
  const DataManager* dm = DataManager::inst();
  return dm && dm->IsInitTutorialData();
}

// The order of the tests matters: TryGet fills type before IsTutorialState reads it. An argument
// of another type, or no client state, answers false.
bool UIManagerStateSeams::IsTutorialState(const engine::Any& saveType) {
  const DataManager* dm = DataManager::inst();
  Types::eTutorialSaveType type{};
  return dm && saveType.TryGet(type) && dm->IsTutorialState(type);
}

// Without a client state this answers true, unlike the two questions above, which then answer
// false.
bool UIManagerStateSeams::IsAuctionRecvPkt() {
  DataManager* dm = DataManager::inst();
  return !dm || dm->AuctionData().IsRecvPkt;
}

bool UIManagerStateSeams::IsGvGHUDOpened() { return UIPopup_GvGHUD::IsOpenedUI; }

// Hands the pending gains over once: they are copied into a dictionary of their own and the
// model's is emptied, so a second call returns nothing until new gains arrive.
runtime::Dictionary<int64_t, Utils::StatMap> UIManagerStateSeams::TakeAchieveAbilityValues() {
  runtime::Dictionary<int64_t, Utils::StatMap> taken;
  DataManager* dm = DataManager::inst();
  if (!dm) return taken;
  auto& pending = dm->CollectionData().AchieveAbilityValues();
  for (const auto& collection : pending) {
    // The inner map is rebuilt entry by entry because its key and value types differ: a gain of 12
    // under key 3 becomes 12.0f under the int32 key 3.
    Utils::StatMap values;
    for (const auto& gained : collection.value)
      values.Add(static_cast<int32_t>(gained.key), static_cast<float>(gained.value));
    taken.Add(collection.key, std::move(values));
  }
  // Has to follow the loop, since pending is a reference to the model's own dictionary and not a
  // copy.
  pending.Clear();
  return taken;
}

// ---- Cut scenes.

engine::Routine UICutsceneServices::LoadCutSceneSkip(eCutSceneType type) {
  // The lists are made before the co_await: GCC 12 cannot keep a braced
  // list's array in a coroutine's frame ("array used as initializer").
  engine::AnyList args{engine::Any(type)};
  co_await UIManager::LoadWindowAsync(Panel("UIPanel_CutSceneSkip"), std::move(args));
}

// Both parameters come by value, so the coroutine's frame owns them and nothing dangles if the
// caller returns first. The closing false loads the window with its cards not shown; OpenGachaBox
// later passes the same three arguments with the caller's choice.
engine::Routine UICutsceneServices::LoadGachaBox(std::vector<int64_t> list_, ShopRecord gachaInfo_) {
  engine::AnyList args{engine::Any(std::move(list_)), engine::Any(std::move(gachaInfo_)), engine::Any(false)};
  co_await UIManager::LoadWindowAsync(Panel("UIPanel_GachaBox"), std::move(args));
}

void UICutsceneServices::HideCanvas() { UIManager::HideCanvas(); }

void UICutsceneServices::ShowCanvas() { UIManager::ShowCanvas(); }

// The manager reports the type it is opening at the moment, and null stands for none.
bool UICutsceneServices::IsOpeningWindow() { return UIManager::CurOpeningWindowType() != nullptr; }

void UICutsceneServices::OpenCutSceneSkip(eCutSceneType type, int64_t charIndex_, std::function<bool()> skip_) {
  UIManager::OpenWindow(Panel(UIManager::kCutSceneSkip),
                        engine::AnyList{engine::Any(type), engine::Any(charIndex_), engine::Any(std::move(skip_))});
}

void UICutsceneServices::CloseCutSceneSkip() {
  // A close is queued only for a window that is open, so calling this without a skip window is
  // harmless to the queue.
  if (UIManager::HasOpenWindow(UIManager::kCutSceneSkip))
    UIManager::CloseWindowQueued(false, Panel(UIManager::kCutSceneSkip));
}

bool UICutsceneServices::IsGachaBoxLoaded() { return UIManager::GetWindow("UIPanel_GachaBox") != nullptr; }

// The list and the product are copied into the arguments, because the references belong to the
// caller and the window may use them later.
void UICutsceneServices::OpenGachaBox(const std::vector<int64_t>& list_, const ShopRecord& gachaInfo_, bool show_) {
  UIManager::OpenWindow(Panel("UIPanel_GachaBox"),
                        engine::AnyList{engine::Any(list_), engine::Any(gachaInfo_), engine::Any(show_)});
}

engine::Routine UICutsceneServices::LoadPetReward() {
  engine::AnyList args;
  co_await UIManager::LoadWindowAsync(Popup(kPetReward), std::move(args));
}

bool UICutsceneServices::IsPetRewardLoaded() { return UIManager::GetWindow(kPetReward) != nullptr; }

// Translates items to pets in their given order, duplicates included. An item without a pet is
// logged and left out: three items of which one is unknown give a list of two. The window opens
// even when no pet is left.
void UICutsceneServices::OpenPetReward(const std::vector<int64_t>& itemIndexes) {
  std::vector<int64_t> pets;
  pets.reserve(itemIndexes.size());
  for (int64_t item : itemIndexes) {
    const int64_t pet = detail::PetOfPetItem(item);
    if (pet == 0) {
      MyDebug::LogErrorFormat("Not Found itemFunctionTable Key : {0}", {item});
      continue;
    }
    pets.push_back(pet);
  }
  UIManager::OpenWindow(Popup(kPetReward), engine::AnyList{engine::Any(std::move(pets))});
}

// ---- Assets.

bool UIAssetServices::StartOnWindowManager(engine::Routine& routine) {
  // The routine is moved from only after this test, so on false the caller still holds it intact
  // and can start it elsewhere.
  if (!UIManager::inst()) return false;
  UIManager::StartCor(std::move(routine));
  return true;
}

// ---- The client state's windows.

bool UIStateUI::HasRunMain() { return UIManager::GetWindow(UIManager::_runMainType) != nullptr; }

void UIStateUI::SetRunMainAlarmMark(ePanelBtnType button, bool show) {
  // A dynamic_cast of null gives null, so one test covers both a main window not yet created and
  // one that lacks this interface. The mark is then dropped, not remembered.
  if (auto* panel = dynamic_cast<IRunMainPanel*>(UIManager::GetWindow(UIManager::_runMainType)))
    panel->SetAlarmMark(button, show);
}

bool UIStateUI::IsOpenedTutorialUI() { return tutorial::OpenCount() > 0; }

bool UIStateUI::IsUIEffectEvent(std::string_view windowType) { return tutorial::IsQueuedOrOpen(windowType); }

void UIStateUI::SetTutorialUIEffectEvent(std::string_view windowType, Types::eTutorialSaveType saveType,
                                         engine::AnyArgs extra) {
  // [save value, class, extra...]: the queue drops the entry when it is done by then.
  tutorial::Queue(windowType, saveType, std::move(extra));
}

void UIStateUI::OpenTutorialUIEffectWindow(std::string_view windowType, Types::eTutorialSaveType saveType) {
  tutorial::OpenAtOnce(windowType, saveType);
}

void UIStateUI::SetIsStopedUIEffectEvent(bool value) { UIManager::SetIsStopedUIEffectEvent(value); }

bool UIStateUI::IsAuctionMainShown() { return IsShown(UIManager::kAuctionMain); }

// Gives the record only while the book is on screen: a hidden book still exists and may hold a
// record, but the answer is null then, as it is when the book was never created.
std::shared_ptr<tbl::cItemCollectionTable_Record> UIStateUI::ShownCollectionBookRecord() {
  auto* book = dynamic_cast<const ICollectionBookShownRecord*>(UIManager::GetWindow("UIPanel_CollectionBookMain"));
  return book && IsShown("UIPanel_CollectionBookMain") ? book->GetItemCollectionRecord() : nullptr;
}

// [the reply's result list].
void UIStateUI::OpenDecompositionReward(std::span<const std::shared_ptr<NetPacket::sNetItemInfo_BaseT>> list) {
  // The span does not own its elements, so they are copied into a vector that lives with the
  // arguments. Only the shared pointers are copied; the items themselves stay shared with the
  // reply.
  UIManager::OpenWindow(Popup("UIPopup_DecompositionReward"),
                        engine::AnyList{engine::Any(std::vector<std::shared_ptr<NetPacket::sNetItemInfo_BaseT>>(
                            list.begin(), list.end()))});
}

// [the steps a claim granted].
void UIStateUI::OpenFamilyBattlePowerReward(std::span<const int64_t> steps) {
  // Copied for the same reason: the span is valid only as long as the caller's storage.
  UIManager::OpenWindow(Popup("UIPopup_FamilyBattlePowerReward"),
                        engine::AnyList{engine::Any(std::vector<int64_t>(steps.begin(), steps.end()))});
}

void UIStateUI::OpenGuildBattleReady(int32_t openType) {
  UIManager::OpenWindow(Panel("UIPanel_GuildBattleReady"), engine::AnyList{engine::Any(openType)});
}

void UIStateUI::RefreshAutoExtractUI(bool isActive) {
  // The field window is refreshed even while hidden, as only its existence is tested.
  if (auto* field = dynamic_cast<IAutoExtractMark*>(UIManager::GetWindow(kAutoExtractMarkFieldWindow)))
    field->RefreshAutoExtractUI(isActive);
  // These windows are refreshed only while shown; a hidden one keeps its old mark through this
  // call.
  for (std::string_view name : kAutoExtractMarkWindows)
    if (IsShown(name))
      if (auto* mark = dynamic_cast<IAutoExtractMark*>(UIManager::GetWindow(name))) mark->RefreshAutoExtractUI(isActive);
}

// The difference is copied into a dictionary of its own behind a shared pointer, so the window
// does not depend on the caller's object and copies of the argument share one dictionary.
void UIStateUI::OpenCharacterPowerUpgrade(int32_t oldPower, int32_t newPower,
                                          const runtime::Dictionary<int32_t, float>& difference) {
  UIManager::OpenWindow(UIManager::ResolveWindowType("UISystem_CharacterPowerUpgrade", UISystem::StaticType()),
                        engine::AnyList{engine::Any(oldPower), engine::Any(newPower),
                                        engine::Any(std::make_shared<runtime::Dictionary<int32_t, float>>(difference))});
}

bool UIStateUI::IsRunMainCreated() { return HasRunMain(); }

bool UIStateUI::IsRunMainShown() { return IsShown(UIManager::_runMainType); }

// Either of the two screens is enough, and the question is whether it is open in the window
// manager, not whether it is visible now.
bool UIStateUI::IsScoutingScreenOpen() {
  return UIManager::HasOpenWindow("UIPanel_SemiGachaMain") || UIManager::HasOpenWindow("UIPanel_SemiGachaHero");
}

namespace {
constexpr std::string_view kEmergencyOverlay = "UISystem_Emergency";
constexpr std::string_view kEmergencyPanel = "UIPanel_Emergency";
}  // namespace

bool UIStateUI::IsEmergencyOverlayShown() { return IsShown(kEmergencyOverlay); }

void UIStateUI::OpenEmergencyOverlay() {
  // System windows are resolved against their own base type, so the Panel and Popup helpers do not
  // fit here. No argument list is passed at all.
  UIManager::OpenWindow(UIManager::ResolveWindowType(kEmergencyOverlay, UISystem::StaticType()), std::nullopt);
}

void UIStateUI::HideEmergencyOverlay() {
  // A system window never enters the window history: ask whether it shows.
  if (IsShown(kEmergencyOverlay))
    UIManager::CloseWindowQueued(false, UIManager::ResolveWindowType(kEmergencyOverlay, UISystem::StaticType()),
                                 std::nullopt);
}

void UIStateUI::OpenEmergencyPanel(const std::optional<EmergencyTypeData>& type) {
  // Has to come before the opening: run afterwards, the return to the home window would apply to
  // the new panel too.
  UIManager::CloseWindowToHome(false);
  // Stays without a value when no type is given, so the panel can tell a missing type from one
  // that was passed.
  engine::AnyArgs args;
  if (type) args = engine::AnyList{engine::Any(*type)};
  UIManager::OpenWindow(UIManager::ResolveWindowType(kEmergencyPanel, Arvelin::UIPanel::StaticType()), std::move(args));
}

void UIStateUI::ShowShopGachaCutScene(const NetPacket::C2S::sNetRecv_ShopBuyT& reply, eRandomBoxSceneType scene,
                                      const tbl::cShopBasicTable_Record& record) {
  // The record is copied into shared ownership, since the cut scene can run on after the caller's
  // reference has ended.
  CutsceneManager::ShowGachaCutScene(reply, scene, std::make_shared<const tbl::cShopBasicTable_Record>(record));
}

void UIStateUI::ShowGachaCutScene(const std::vector<int64_t>& itemIndexes, eRandomBoxSceneType scene) {
  CutsceneManager::ShowGachaCutScene(itemIndexes, scene, nullptr, nullptr);
}

void UIStateUI::OpenRewardToast(const std::string& text, const std::vector<std::shared_ptr<cItemData>>& items) {
  // The list has one entry for a text alone and two when there are items; an empty item list is
  // never passed as a second entry.
  engine::AnyList args{engine::Any(text)};
  if (!items.empty()) args.push_back(engine::Any(items));
  UIManager::OpenWindow(Popup("UIPopup_Toast_Rewad_Mini"), std::move(args));
}

bool UIStateUI::IsWindowOpen(std::string_view className) { return UIManager::HasOpenWindow(className); }

void UIStateUI::SetPetHatchAlarm(bool value) {
  if (auto* pet = dynamic_cast<IPetMainAlarm*>(UIManager::GetWindow("UIPanel_PetMain"))) pet->HatchingAlarm(value);
}

namespace {
// The slot is created on first use, so a screen may register its opener at any time, even during
// static initialisation, whatever the order of the source files.
UIStateUI::NpcShopTradeUseOpener& TradeUseOpener() {
  static UIStateUI::NpcShopTradeUseOpener opener;
  return opener;
}
}  // namespace

void UIStateUI::SetNpcShopTradeUseOpener(NpcShopTradeUseOpener opener) { TradeUseOpener() = std::move(opener); }

void UIStateUI::OpenNpcShopTradeUse(std::shared_ptr<cItemData> item, std::function<void()> action, int64_t limitMapIndex) {
  // Calling an empty std::function throws, hence the test. Without an opener the item and the
  // action are dropped, and the action does not run.
  if (TradeUseOpener()) TradeUseOpener()(std::move(item), std::move(action), limitMapIndex);
}

namespace {
// Same kind of slot as the trade opener's, created on first use.
UIStateUI::BaronNoticeSink& BaronNotices() {
  static UIStateUI::BaronNoticeSink sink;
  return sink;
}
}  // namespace

void UIStateUI::SetBaronNoticeSink(BaronNoticeSink sink) { BaronNotices() = std::move(sink); }

void UIStateUI::AddBaronNotice(bool isEnter, const std::string& familyName, int32_t level) {
  // Notices are not kept for later: one that arrives before the sink is set is lost.
  if (BaronNotices()) BaronNotices()(isEnter, familyName, level);
}

void UIStateUI::OpenCashShopFeso(int64_t shortfall) {
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_CashShop_Feso", Arvelin::UIPopup::StaticType()),
                        engine::AnyList{engine::Any(shortfall)});
}

// The false asks for a close without destroying the window; it is the argument in which
// UIModelWindows::CloseWindow passes its isDestroy.
void UIStateUI::CloseWindow(std::string_view className) { UIManager::CloseWindowQueued(false, Popup(className)); }

void UIStateUI::SetIsWaitChannelMove(bool value) { UIManager::_IsWaitChannelMove = value; }

// ---- The content models' windows.

void UIModelWindows::OpenWindow(std::string_view windowClass, engine::AnyArgs args) {
  UIManager::OpenWindow(Popup(windowClass), std::move(args));
}

void UIModelWindows::CloseWindow(std::string_view windowClass, bool isDestroy) {
  UIManager::CloseWindowQueued(isDestroy, Popup(windowClass));
}

void UIModelWindows::CloseWindowToHome() { UIManager::CloseWindowToHome(false); }

bool UIModelWindows::HasOpenWindow(std::string_view windowClass) { return UIManager::HasOpenWindow(windowClass); }

// Stricter than IsShown: the window must be visible and also count as open in the window manager,
// so one that is shown outside its list of open windows answers false.
bool UIModelWindows::IsWindowShown(std::string_view windowClass) {
  const Arvelin::UIWindow* w = UIManager::GetWindow(windowClass);
  return w && w->IsShow() && UIManager::HasOpenWindow(windowClass);
}

namespace {
std::function<void()>& GuildTaxClearer() {
  static std::function<void()> clearer;
  return clearer;
}
}  // namespace

// Setting an empty function removes the clearer, after which ClearGuildTaxMemberInfo does nothing.
void UIModelWindows::SetGuildTaxClearer(std::function<void()> clearer) { GuildTaxClearer() = std::move(clearer); }

void UIModelWindows::ClearGuildTaxMemberInfo() {
  if (GuildTaxClearer()) GuildTaxClearer()();
}

void UIModelWindows::RefeshCommonUISlot(const std::vector<std::shared_ptr<cItemData>>& items) { RefreshTradeKitList(items); }

bool UIModelWindows::RefreshGuildStorage(std::function<void(const GuildStorageList*)> onList) {
  return RefreshGuildStorageThroughLobby(std::move(onList));
}

// ---- The message popups' tables.

bool UITablePopupBackEnd::CheckCashShopOpen() {
  // A table that is not loaded reads as a closed shop.
  const auto* open = TM::contentsOpenTable();
  return open && open->CheckOpenContents(eContentsType::CASH_SHOP);
}

std::optional<int32_t> UITablePopupBackEnd::SystemValueInt(std::string_view key) {
  const auto* values = TM::systemValueTable();
  // The row is looked up first so that a missing key differs from a stored zero: a key with value
  // 0 returns 0, an unknown key returns no value. The 0 passed below is only the reader's default.
  if (!detail::Row(values, cSystemValueTable::Key(key))) return std::nullopt;
  return values->TryGetInt32(key, 0);
}

std::optional<std::string> UITablePopupBackEnd::SystemValueText(std::string_view key) {
  const auto* values = TM::systemValueTable();
  // As with the numbers, an unknown key gives no value, while an empty stored text comes back as
  // an empty string.
  if (!detail::Row(values, cSystemValueTable::Key(key))) return std::nullopt;
  return values->TryGetString(key, std::string());
}

std::optional<std::string> UITablePopupBackEnd::ItemName(int64_t itemIndex) {
  const auto item = detail::Row(TM::itemBasicTable(), itemIndex);
  if (!item) return std::nullopt;
  // The row holds a key and not the name itself, so the result depends on the language the text
  // tables supply.
  return TM::GetLocalizeString(item->ITEM_NAME_STRKEY.str());
}

// ---- Item icons.

ItemWidgetSeams EventItemWidgetSeams() {
  // None of the functions below captures anything; each asks for DataManager when called. They can
  // therefore be installed before the client state exists and do not keep a pointer to it.
  ItemWidgetSeams seams;
  seams.eventType = [](int64_t eventIdx) -> std::optional<int32_t> {
    const auto event = detail::Row(TM::eventBasicTable(), eventIdx);
    if (!event) return std::nullopt;
    return static_cast<int32_t>(event->EVENT_TYPE);
  };
  seams.eventReward = [](int32_t eventType, int64_t eventIdx,
                         int64_t subKeyIdx) -> std::optional<ItemWidgetSeams::EventReward> {
    DataManager* dm = DataManager::inst();
    if (!dm) return std::nullopt;
    const cEventData& events = dm->EventData();
    // The entry of the event's own kind, by event and then sub key.
    auto read = [&](const auto& perEvent) -> std::optional<ItemWidgetSeams::EventReward> {
      // Two lookups, each of which may fail: an unknown event ends the search before the sub key
      // is tried, and either miss gives no value. The lambda is generic so that it can serve
      // dictionaries of different types.
      const auto* entries = perEvent.Find(eventIdx);
      const auto* entry = entries ? entries->Find(subKeyIdx) : nullptr;
      if (!entry) return std::nullopt;
      return ItemWidgetSeams::EventReward{entry->_day, entry->_isAbleAcceptReward, entry->_isRewarded};
    };
    switch (eventType) {
      case UIItemIcon::PAYMENT_FIRST: return read(events.PaymentFirstItemDic());
      case UIItemIcon::PAYMENT_REWARD:
      // Both payment kinds keep their entries in one dictionary, so only the event index tells
      // them apart there.
      case UIItemIcon::PAYMENT_REWARD_LIMIT: return read(events.PaymentItemDic());
      case UIItemIcon::MISSION: return read(events.MissionRewardDic());
      // Other kinds of event have no entry to read here, which callers see as no value, just like
      // a missing one.
      default: return std::nullopt;
    }
  };
  seams.noDelayReward = [] {
    DataManager* dm = DataManager::inst();
    return dm && dm->EventData().NoDelayReward();
  };
  seams.setNoDelayReward = [](bool value) {
    if (DataManager* dm = DataManager::inst()) dm->EventData().SetNoDelayReward(value);
  };
  seams.sendEventReward = [](int64_t eventIdx, int32_t day, int32_t subKey, std::vector<std::shared_ptr<cItemData>> items,
                             std::function<void()> onSuccess) {
    // Without a client state nothing is sent and onSuccess is not called, so a caller must not
    // count on it to finish its work.
    if (DataManager* dm = DataManager::inst())
      dm->EventData().SendPkt_EventReward(eventIdx, day, subKey, std::move(items), std::move(onSuccess));
  };
  return seams;
}

// ---- Installing.

namespace {

// One object for the whole run. The services keep a plain pointer to it, so it must outlive them,
// and its fixed address is what UninstallUISeams compares against.
UIStateUI& StateUI() {
  static UIStateUI ui;
  return ui;
}

// Held by plain pointer as well, hence a static and not a local of the installer.
UIModelWindows& ModelWindows() {
  static UIModelWindows windows;
  return windows;
}

// The player-information popup's questions to the field world.
class WorldPlayerDataWorld final : public IPlayerDataWorld {
 public:
  // Without these the card of a tapped player closed itself unseen.
  engine::Ref<CharacterPawn> AsCharacterPawn(const engine::Any& value) override {
    engine::Ref<CharacterPawn> pawn;
    // The result is ignored: for a value of another type the answer rests on the pawn still being
    // the empty reference made above.
    value.TryGet(pawn);
    return pawn;
  }
  std::optional<ePawnType> PawnType(const engine::Ref<CharacterPawn>& pawn) override {
    // An empty reference has no type, and the caller gets no value; PawnId answers 0 and PawnData
    // null in the same case.
    if (!pawn) return std::nullopt;
    return pawn->PawnType();
  }
  int32_t PawnId(const engine::Ref<CharacterPawn>& pawn) override { return pawn ? pawn->PawnId() : 0; }
  std::shared_ptr<cBasePawnData> PawnData(const engine::Ref<CharacterPawn>& pawn) override {
    return pawn ? pawn->PawnData() : nullptr;
  }
  void RemovePickingTargetPawn() override {
    // There may be no current zone, and then there is no picked target to remove.
    if (ZoneWorld* zone = WorldManager::curZoneWorld()) zone->RemovePickingTargetPawn();
  }
};

}  // namespace

// The client state should exist before this runs: without one the state's window service is
// skipped here, and it stays unset until this is called again. The other seams do not depend on
// it.
void InstallUISeams() {
  UIManager::SetSeams(std::make_shared<UIManagerStateSeams>());
  CutsceneManager::SetServices(std::make_shared<UICutsceneServices>());
  // The asset services are wrapped around the world's photo-zone registry, so UIAssetServices
  // forwards photo-zone calls to it and answers the routine question itself.
  AssetManager::SetServices(std::make_shared<UIAssetServices>(std::make_shared<WorldPhotoZones>()));
  UIPopup_PlayerData::SetWorld(std::make_shared<WorldPlayerDataWorld>());
  if (DataManager* dm = DataManager::inst()) {
    // Services are read as a whole, changed in one field and written back; starting from a fresh
    // object would wipe the services others have set.
    StateServices services = dm->Services();
    services.ui = &StateUI();
    dm->SetServices(services);
  }
  // Here the set is built from new and replaces the previous one whole, so a service not named
  // below falls back to its default.
  ModelServices models;
  models.windows = &ModelWindows();
  models.world = &ModelWorld();
  ModelServices::Set(models);
  ItemWidgetSeams::Set(EventItemWidgetSeams());
  // An admission to a guild is finished whichever window is open.
  InstallGuildJoinOwner();
  // The arena world's calls reach the battle screen it opened.
  InstallArenaHudOwner();
  // A stage destroyed under the open pet screen is forgotten by it.
  PhotoZone::SetPetScreen({[] { return UIManager::HasOpenWindow("UIPanel_PetMain"); },
                           [] {
                             if (auto* pet = dynamic_cast<IPetMainAlarm*>(UIManager::GetWindow("UIPanel_PetMain")))
                               pet->DestroyPhotoZone();
                           }});
}

// Undoes only what the installer set. The trade opener, the notice sink and the tax clearer stay,
// as their screens register them separately.
void UninstallUISeams() {
  UIManager::SetSeams(nullptr);
  CutsceneManager::SetServices(nullptr);
  AssetManager::SetServices(nullptr);
  UIPopup_PlayerData::SetWorld(nullptr);
  if (DataManager* dm = DataManager::inst()) {
    StateServices services = dm->Services();
    // Cleared only if it is still this object: a service that someone else has put in its place
    // since is kept.
    if (services.ui == &StateUI()) services.ui = nullptr;
    dm->SetServices(services);
  }
  ModelServices::Reset();
  // An empty set of functions replaces the event answers, so the icons no longer reach the event
  // model through them.
  ItemWidgetSeams::Set({});
  UninstallGuildJoinOwner();
  UninstallArenaHudOwner();
  PhotoZone::SetPetScreen({});
}

}  // namespace VORN
