/*
 * Lets lower layers read and change the account's state without depending on it: four adapter
 * classes implement their interfaces and forward nearly every call to the DataManager singleton.
 * The manager is looked up again on each such call and not stored, so an adapter may exist before
 * the manager does; while there is none, reads give a neutral value and commands do nothing.
 * RegisterStateServices installs the event and table adapters in EventManager and TableManager,
 * and UnregisterStateServices clears those two slots. The other two adapters come from the Make
 * functions, whose callers install them. No adapter has fields, so whatever is shared lives in the
 * manager and its models.
 */
#include "state/StateRegistration.h"

#include <memory>

#include "messages/c2s/Guild_records.h"
#include "messages/common/GuildRecords_records.h"
#include "shell/BuildSettingDocument.h"
#include "shell/ClientStateServices.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "state/cCollectionData.h"
#include "state/cItemData.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cGuildData.h"
#include "state/models/cInstanceDungeonData.h"
#include "tables/TableManager.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cItemCollectionTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMonsterCollectionTable.h"

namespace VORN {

namespace {

// Serves the event bus. Commands on the guild go through Guild() and its null check, while the
// Read methods unpack shared message records into plain values and touch no state at all.
class StateEventServices final : public EventServices {
 public:
  uint64_t FamilyUid() override {
    auto* dm = DataManager::inst();
    return dm ? dm->FamilyUid() : 0;
  }
  int64_t CurSelectedQuestIndex() override {
    auto* dm = DataManager::inst();
    return dm ? dm->QuestDatas().CurSelectedQuestIndex() : 0;
  }
  // The guild model.
  static cGuildData* Guild() {
    // The pointer refers to a model inside the manager and is borrowed, so fetch it for each call
    // and do not keep it beyond the manager's life.
    auto* dm = DataManager::inst();
    return dm ? &dm->GuildData() : nullptr;
  }
  uint64_t GuildUid() override { return Guild() ? Guild()->Uid() : 0; }
  std::string GuildName() override { return Guild() ? Guild()->Name() : std::string(); }
  void SetGuildUid(uint64_t uid) override {
    if (auto* g = Guild()) g->SetUid(uid);
  }
  void SetGuildName(const std::string& name) override {
    if (auto* g = Guild()) g->SetName(name);
  }
  void SetHeroGuildData(uint64_t guildUid, const std::string& guildName, int64_t markIdx) override {
    // The guild identity is also copied into each hero of the team, apart from the guild model
    // that SetGuildUid and SetGuildName change. Team slots may be empty, hence the check on each
    // hero.
    if (auto* dm = DataManager::inst())
      for (const auto& hero : dm->UserPawnDatas())
        if (hero) hero->GuildData(guildUid, guildName, markIdx);
  }
  // Whether a monster of the region (its COLLECTION_INDEX) can still take a level.
  bool HasRegistMonsterItem(int64_t basicCollectionIndex) override {
    auto* dm = DataManager::inst();
    const auto* basic = TableManager::collectionBasicTable();
    std::shared_ptr<tbl::cCollectionBasicTable_Record> region;
    // Both the manager and a loaded table are needed before the lookup, and a lookup that succeeds
    // with an empty record still counts as not found. The order matters, since each test guards
    // the dereference after it.
    if (!dm || !basic || !basic->Records() || !basic->TryGetRecord(basicCollectionIndex, region) || !region) return false;
    const auto* monsters = TableManager::MonsterCollectionTable();
    std::shared_ptr<tbl::cMonsterCollectionTable_Record> row;
    // The region's monsters are stored under its COLLECTION_CONNECT_INDEX with keys counting up
    // from 1, and the first missing key ends the walk. With keys 1, 2 and 4 the loop tests 1 and
    // 2, fails on 3 and never reaches 4, so the keys must have no gaps. A missing monster table
    // ends it before the first pass.
    for (int64_t key = 1; monsters && monsters->Records() &&
                          monsters->TryGetRecord(region->COLLECTION_CONNECT_INDEX, key, row) && row;
         ++key) {
      // One monster that qualifies is enough, so the remaining rows are not read.
      if (dm->CollectionData().IsHaveRegistMonsterItem(*row)) return true;
    }
    return false;
  }
  // A refined item may now fit an item collection's slot, or fit it no more.
  void ModifyRegistItemCollection(const std::shared_ptr<cItemData>& item) override {
    auto* dm = DataManager::inst();
    // The model takes the item by reference, so a null item has to be stopped here.
    if (dm && item) dm->CollectionData().ModifyRegistItemCollection(true, *item, nullptr);
  }
  std::pair<int64_t, int32_t> ItemCollectionKeys(const std::shared_ptr<tbl::cItemCollectionTable_Record>& r) override {
    // A null record gives the pair (0, 0). The second half is narrowed to 32 bits, so collection
    // keys must fit in that range.
    return r ? std::pair<int64_t, int32_t>(r->ITEM_COLLECTION_INDEX, static_cast<int32_t>(r->ITEM_COLLECTION_KEY))
             : std::pair<int64_t, int32_t>(0, 0);
  }
  // Held appearances are matched to later disappearances by these.
  std::optional<int32_t> OtherPawnId(const std::shared_ptr<cOtherPawnData>& d) override {
    // A null handle gives no id instead of 0, so a caller matching ids cannot confuse a missing
    // pawn with one whose id is 0.
    return d ? std::optional<int32_t>(d->PawnId()) : std::nullopt;
  }
  std::optional<int32_t> MonsterPawnId(const std::shared_ptr<cMonsterPawnData>& d) override {
    return d ? std::optional<int32_t>(d->PawnId()) : std::nullopt;
  }
  void SetupGuildMarkIdx(int64_t markIdx) override {
    // Marks travel as 32-bit numbers; a wider value keeps its low bits.
    if (auto* g = Guild()) g->SetupMarkIdx(static_cast<int32_t>(markIdx));
  }
  GuildMark GuildMarkData() override {
    if (!Guild()) return {};
    const auto m = Guild()->MarkData();
    // The four values are matched by position, not by name: icon, background, icon colour,
    // background colour. Reordering the members of GuildMark without changing this line would mix
    // up indexes without a compile error if their types agree.
    return {m.iconIdx, m.bgIdx, m.iconColorIdx, m.bgColorIdx};
  }
  void SetGuildPosition(eNetGuildMemberPosition position) override {
    if (auto* g = Guild()) g->SetPositionType(position);
  }
  void SetGuildJoinType(eNetGuildJoinType joinType) override {
    if (auto* g = Guild()) g->SetJoinType(joinType);
  }
  void ClearGuildData() override {
    if (auto* g = Guild()) g->ClearData(false);
  }
  void GuildLevelUp(int32_t level, int64_t exp) override {
    if (auto* g = Guild()) g->GuildLevelUp(level, exp);
  }
  // An opened guild dungeon: the model keeps it, with its close timer, until
  // it closes or is cleared.
  void SetupGuildDungeon(int64_t instanceIdx, eNetMapDifficulty difficulty, int64_t expireTime) override {
    if (auto* g = Guild()) {
      // The three arguments are packed into the message type because the model's Setup takes that.
      // Other members keep their defaults, and the record dies when this block ends, so Setup must
      // not hold on to its address.
      NetPacket::sNetApiGuildInstanceInfoT info;
      info.InstanceIdx = instanceIdx;
      info.Difficulty = difficulty;
      info.ExpireTime = expireTime;
      g->DungeonData().Setup(info);
    }
  }
  void SetGuildTodayCraftPoint(int32_t point) override {
    if (auto* g = Guild()) g->SetTodayCraftPoint(point);
  }
  void SetupGuildCraft(int64_t craftSlotIdx, int64_t craftIdx,
                       const std::shared_ptr<std::vector<std::shared_ptr<NetPacket::sNetItemIdxCntT>>>& resources) override {
    auto* g = Guild();
    if (!g) return;
    // Without resources the slot takes the recipe's materials, none put in yet.
    cGuildData::ItemIdxCntList list;
    if (resources) list = cGuildData::ItemIdxCntList(*resources);
    g->SetupCraftData(craftSlotIdx, craftIdx, list);
  }
  void SetGuildCraftMaterialCount(int64_t craftSlotIdx, int32_t materialSlotIdx, int32_t count) override {
    auto* g = Guild();
    std::shared_ptr<cGuildData::cCraftItemData> data;
    // The count is written only to a craft slot the model already holds. An unknown slot index
    // leaves data null and the call has no effect, so SetupGuildCraft has to come first for that
    // slot.
    if (g && g->CraftItemDatas().TryGetValue(craftSlotIdx, data) && data) data->SetMaterialCnt(materialSlotIdx, count);
  }
  void ResetGuildCraft(int64_t craftSlotIdx) override {
    auto* g = Guild();
    std::shared_ptr<cGuildData::cCraftItemData> data;
    // Resets the slot's entry in place instead of removing it here. An unknown slot is ignored.
    if (g && g->CraftItemDatas().TryGetValue(craftSlotIdx, data) && data) data->ResetData();
  }
  void SetGuildCompleteRegisterCraft() override {
    if (auto* g = Guild()) g->IsCompleteRegisterCraft = true;
  }
  void ShowGuildMenuAlarm() override {
    if (auto* dm = DataManager::inst()) dm->ShowRunMainPanelMenuAlarm(ePanelBtnType::GUILD);
  }
  GuildJoin ReadGuildJoin(const std::shared_ptr<NetPacket::sNetGuildJoinRecvInfoT>& info) override {
    if (!info) return {};
    // The guild name is optional in the message, and an absent one becomes an empty string. The
    // values fill GuildJoin by position, so their order must follow its members.
    return {info->GuildUid, info->GuildName.value_or(""), info->GuildMark};
  }
  std::pair<int32_t, int64_t> ReadGuildLevel(const std::shared_ptr<NetPacket::C2S::sNetRecv_NtfyGuildLevelT>& level) override {
    if (!level) return {0, 0};
    return {level->Level, level->Exp};
  }
  std::string GetLocalizeString(const std::string& key) override { return TableManager::GetLocalizeString(key); }
  void OpenMsg(const std::string& key) override { Utils::OpenMsg(key); }
  void OpenRewardToast(const std::string& text) override {
    auto* dm = DataManager::inst();
    // Two things may be missing, the manager or the UI it was given; in either case the toast is
    // dropped, not queued. The empty list means the toast carries text and no items.
    if (IStateUI* ui = dm ? dm->Services().ui : nullptr) ui->OpenRewardToast(text, {});
  }
};

// Serves the table records, which ask about the account when they evaluate conditions, purchase
// limits and prices. Optional results separate a product with no stored progress from one whose
// count is 0.
class StateTableServices final : public TableServices {
 public:
  // The review build's server, as the patch verification named it.
  bool IsTestReviewServer() override { return BuildSettingDocument::isTestReviewServer(); }
  bool IsTutorialState(Types::eTutorialSaveType type) override {
    auto* dm = DataManager::inst();
    return dm && dm->IsTutorialState(type);
  }
  int16_t FamilyLevel() override {
    auto* dm = DataManager::inst();
    return dm ? dm->FamilyLevel() : 0;
  }
  int32_t FamilyBattlePower() override {
    auto* dm = DataManager::inst();
    if (!dm) return 0;
    const int64_t sum = dm->TeamBattlePower();
    // The sum is 64-bit but the interface returns 32 bits, so large values stop at the maximum. A
    // sum of 3,000,000,000 returns 2,147,483,647, where a bare cast would wrap to -1,294,967,296
    // and make a strong team fail every minimum-power test.
    return sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
  }
  int32_t GuildLevel() override {
    auto* dm = DataManager::inst();
    return dm ? dm->GuildData().Level() : 0;
  }

  // The shop records' view of the shop model and the wallet.
  bool IsHasClearQuest(int64_t questIndex) override {
    auto* dm = DataManager::inst();
    return dm && dm->IsHasClearQuest(questIndex);
  }
  void OpenMsg(const std::string& key, const std::vector<std::string>& args) override {
    // Utils::OpenMsg takes format arguments, so each string is converted first. The order is kept
    // because placeholders such as {0} select their argument by position.
    std::vector<runtime::FormatArg> formatted(args.begin(), args.end());
    Utils::OpenMsg(key, formatted);
  }
  std::optional<ShopStepProgress> ShopStepUpProgress(int64_t productIndex) override {
    auto* dm = DataManager::inst();
    const auto* info = dm ? dm->ShopData().stepUpStepList.Find(productIndex) : nullptr;
    // Find returns a pointer to the stored handle, so there are two levels to test: null when the
    // product has no entry, and an entry whose handle is itself empty. Both mean no progress. An
    // entry at step 2 with one purchase returns {2, 1}.
    if (!info || !*info) return std::nullopt;
    return ShopStepProgress{(*info)->Step, (*info)->BuyCount};
  }
  std::optional<int64_t> ShopBuyCount(int64_t productIndex) override {
    auto* dm = DataManager::inst();
    const auto* data = dm ? dm->ShopData().shopBuyLimitInfoDatas.Find(productIndex) : nullptr;
    // The same two-level test as in ShopStepUpProgress. No value means that nothing is recorded
    // for the product, which the caller can tell from a recorded count of 0.
    if (!data || !*data) return std::nullopt;
    return (*data)->BuyCount();
  }
  int32_t CurrentStepUpItemStep(int64_t productIndex, int64_t buyLimitCount) override {
    auto* dm = DataManager::inst();
    // The fallback step is 1, not the 0 used by most numeric reads here.
    return dm ? dm->ShopData().GetCurrentStepUpItemStep(productIndex, buyLimitCount) : 1;
  }
  bool HasAchievementData(int64_t groupIndex) override {
    auto* dm = DataManager::inst();
    return dm && dm->GetAchievementData(groupIndex) != nullptr;
  }
  bool IsLackCurrency(eNetCurrencyType type, int64_t needed, int64_t& shortfall) override {
    auto* dm = DataManager::inst();
    // Cleared before the manager is tested, so the caller reads a defined shortfall even if no
    // lookup happens. In that case the answer is false, meaning no lack was found.
    shortfall = 0;
    return dm && dm->IsLackCurrency(type, needed, shortfall);
  }
  runtime::DateTime ShopResetTime(eNetShopBuylimitResetType type, int32_t value) override {
    return Utils::SetResetTime(type, value);
  }
  std::string CurrencyName(eNetCurrencyType type) override { return Extensions::ToLocalizeString(type); }
  void OpenCashShopFeso(int64_t shortfall) override {
    auto* dm = DataManager::inst();
    if (dm && dm->Services().ui) dm->Services().ui->OpenCashShopFeso(shortfall);
  }
};

// Serves the main object and the run modes. Initialize and OnDestroy start and shut down the
// manager, not this adapter, which needs no set-up of its own.
class StateClientState final : public IClientState {
 public:
  static DataManager* Dm() { return DataManager::inst(); }
  static const cUserPawnData* LeaderData() {
    auto* dm = Dm();
    const int32_t slot = dm ? dm->LeaderSlotIndex() : -1;
    // Valid slots are 0 to 2. The range is tested before the cast because -1, used here for no
    // manager, would become a huge unsigned index. An empty slot also gives null, so callers need
    // just one check. The slot keeps ownership of the hero, so the pointer is for immediate use.
    return slot >= 0 && slot < 3 ? dm->UserPawnDatas()[static_cast<size_t>(slot)].get() : nullptr;
  }
  void Initialize(engine::GameObject* mainObject) override {
    if (auto* dm = Dm()) dm->Initialize(mainObject);
  }
  void OnDestroy() override {
    if (auto* dm = Dm()) dm->Shutdown();
  }
  Arvelin::eAppServiceType AppServiceType() override {
    auto* dm = Dm();
    return dm ? dm->AppServiceType : Arvelin::eAppServiceType::UNKNOWN;
  }
  void SetAppServiceType(Arvelin::eAppServiceType type) override {
    if (auto* dm = Dm()) dm->AppServiceType = type;
  }
  void ApplyStartSceneOptions() override {
    if (auto* dm = Dm()) {
      dm->OptionData().SetTotalOptionsConfigDataStartGame();
      // The stored graphics apply at start; the render size waits for the field.
      dm->OptionData().SetGraphicOptionConfigData(true);
    }
  }
  void InitializeData() override {
    if (auto* dm = Dm()) dm->InitializeData();
  }
  void RefreshNpcData() override {
    auto* dm = Dm();
    // The world is null until its layer registers, and the zone world is null outside a field. The
    // refresh is then skipped and not remembered for later.
    IStateWorld* world = dm ? dm->Services().world : nullptr;
    if (IStateZoneWorld* zone = world ? world->curZoneWorld() : nullptr) zone->RefreshNpcDatas();
  }
  bool isRecvBarrackInfo() override {
    auto* dm = Dm();
    return dm && dm->IsRecvBarrackInfo();
  }
  int32_t SoundMuteFlags() override {
    auto* dm = Dm();
    return dm ? dm->OptionData().GetOptionConfigCategory(eOptionCategory::SOUND) : 0;
  }
  int32_t BgmSliderValue() override {
    auto* dm = Dm();
    // The fallback is 100, so a result of 0 comes only from the stored option and never from a
    // missing manager.
    return dm ? dm->OptionData().GetSliderOptionValue(eOptionSoundSlider::SOUND_SLIDER_BGM) : 100;
  }
  uint64_t FamilyUid() override {
    auto* dm = Dm();
    return dm ? dm->FamilyUid() : 0;
  }
  uint64_t GuildUid() override {
    auto* dm = Dm();
    return dm ? dm->GuildData().Uid() : 0;
  }
  int64_t curMapIndex() override {
    auto* dm = Dm();
    return dm ? dm->curMapIndex() : 0;
  }
  eNetAreaType curMapAreaType() override {
    auto* dm = Dm();
    return dm ? dm->curMapAreaType() : eNetAreaType::NONE;
  }
  // The map the run mode moves to becomes the current one; an index the map
  // table lacks changes nothing.
  void UpdateMapInfos(int64_t mapIndex) override {
    auto* dm = Dm();
    const cMapBasicTable* maps = TableManager::mapBasicTable();
    cMapBasicTable::RecordPtr record;
    if (dm && maps && maps->Records() && maps->TryGetRecord(mapIndex, record) && record) dm->UpdateMapInfos(*record);
  }
  // The run mode asks for the shop state as the field starts: purchases wait for it.
  void SendShopUserInfo() override { DataManager::SendShopUserInfo(); }
  // Where the run mode places the team: the leader's slot, and every hero
  // at a map move's arrival.
  engine::Vector3 LeaderPosition() override {
    const cUserPawnData* leader = LeaderData();
    // Without a leader this gives the origin, and LeaderDirection gives 0, the same values a hero
    // could really have there. Neither result shows by itself whether a leader exists.
    return leader ? leader->Position() : engine::Vector3::zero();
  }
  float LeaderDirection() override {
    const cUserPawnData* leader = LeaderData();
    return leader ? leader->Direction() : 0.0f;
  }
  void SetHeroPositions(engine::Vector3 position, float direction) override {
    auto* dm = Dm();
    if (!dm) return;
    // Every hero gets the same point and direction, with no spacing between them. This changes the
    // stored hero data only; empty slots are skipped.
    for (const auto& hero : dm->UserPawnDatas()) {
      if (!hero) continue;
      hero->SetPosition(position);
      hero->SetDirection(direction);
    }
  }
  // A world scene loaded: the guild-battle information, when the season or
  // its schedule has moved on.
  void SendHttp_GuildBattleInfo() override {
    if (auto* dm = Dm()) dm->SendHttp_GuildBattleInfo(true, nullptr);
  }
  void SendHttp_GuildBattleTarget() override {
    if (auto* dm = Dm()) dm->SendHttp_GuildBattleTarget(nullptr);
  }
  // The guild battle instance's state changes.
  void ShowGuildBattleStartMessage() override {
    if (auto* dm = Dm()) dm->GuildBattleData().InGameInfo().ShowGuildBattleStartMsg();
  }
  void ChangeGvgGameState(eNetInstanceState state) override {
    if (auto* dm = Dm()) dm->GuildBattleData().ChangeGvgGameState(state);
  }
  void StartGvgTimer(eNetInstanceState state) override {
    if (auto* dm = Dm()) dm->GuildBattleData().InGameInfo().StartTimer(state);
  }
  // The requests of a process's first arrival in a world: sent once.
  void SendPkt_OnlyTheFirst() override {
    // Each call is passed on; nothing in this adapter counts or blocks repeats.
    if (auto* dm = Dm()) dm->SendPkt_OnlyTheFirst();
  }
  bool IsAllHeroDead() override {
    auto* dm = Dm();
    return dm && dm->IsUserPawnAllDead();
  }
  // The party's member list from the family and the team as they are now.
  void RefreshPartyMembers() override {
    auto* dm = Dm();
    if (!dm) return;
    const auto& team = dm->UserPawnDatas();
    // A vector of derived handles does not convert to one of base handles, so the range
    // constructor converts them one by one. Empty slots are copied as null, keeping positions
    // equal to party slots: a team with only slots 0 and 2 filled yields hero, null, hero.
    // RefreshMembers must therefore accept null entries. The copies share ownership of the heroes.
    dm->PartyData().RefreshMembers(dm->FamilyUid(), std::vector<std::shared_ptr<cBasePawnData>>(team.begin(), team.end()));
  }
  void SetAutoHunting(bool on) override {
    if (auto* dm = Dm()) dm->UserAutoHunting().SetValue(on);
  }
  eNetInstanceResult InstanceResult() override {
    auto* dm = Dm();
    // SUCCESS is also the answer when there is no manager, so it does not prove on its own that an
    // instance was completed.
    return dm ? dm->InstanceDungeonData().InstanceResultType() : eNetInstanceResult::SUCCESS;
  }
  bool IsInstanceResultTSAction() override {
    auto* dm = Dm();
    return dm && dm->InstanceDungeonData().IsInstanceResultTSAction();
  }
  eNetInstanceState InstanceState() override {
    auto* dm = Dm();
    return dm ? dm->InstanceDungeonData().InstanceState : eNetInstanceState::NONE;
  }
  void SetAllDead(bool allDead) override {
    if (auto* dm = Dm()) dm->IsInstanceAllDead = allDead;
  }
  void SendPK_InstanceSkipCutscene() override {
    if (auto* dm = Dm()) dm->InstanceDungeonData().SendPK_InstanceSkipCutscene();
  }
  void SetInstanceTrigger() override {
    if (auto* dm = Dm()) dm->InstanceDungeonData().SetInstanceTrigger();
  }
  // The instance record of the map being opened: a guild battle's is the
  // season's instance, any other instance's the dungeon model's.
  eInstanceIntroType InstanceIntroType() override {
    auto* dm = Dm();
    if (!dm) return eInstanceIntroType::NONE;
    // The model is chosen by the current map's area type, so UpdateMapInfos must have run for the
    // map being opened before this is asked. Otherwise the choice follows the previous map. For
    // INSTANCE_GVG the guild battle model's record is read, for every other type the dungeon
    // model's, even if the map is no instance.
    const auto& record = dm->curMapAreaType() == eNetAreaType::INSTANCE_GVG ? dm->GuildBattleData().InstanceTable()
                                                                            : dm->InstanceDungeonData().InstanceTable();
    // The chosen model may hold no record yet, which reads as no intro.
    return record ? record->INTRO_TYPE : eInstanceIntroType::NONE;
  }
};

// The shell's questions about the account (the hero order's team and decks).
class StateClientStateServices final : public ClientStateServices {
 public:
  bool IsUserPawnDataFromIdx(int64_t idx_) override {
    DataManager* dm = DataManager::inst();
    return dm && dm->IsUserPawnDataFromIdx(idx_);
  }
  bool IsArenaDeckChar(uint64_t charUid_) override {
    DataManager* dm = DataManager::inst();
    return dm && dm->IsArenaDeckChar(charUid_);
  }
  int32_t ArenaDeckSlotIndex(uint64_t charUid_) override {
    DataManager* dm = DataManager::inst();
    // Without a manager the slot is -1, which no valid index can equal.
    return dm ? dm->ArenaDeckSlotIndex(charUid_) : -1;
  }
  bool TryFindGuildBattleDeck(uint64_t charuid_, int32_t& deckNum_, int32_t& slotNum_) override {
    // Both outputs start at -1 so that they are defined even when there is no manager to search.
    // Use them as a deck position only when the function returns true.
    deckNum_ = slotNum_ = -1;
    DataManager* dm = DataManager::inst();
    return dm && dm->TryFindGuildBattleDeck(charuid_, deckNum_, slotNum_);
  }
  int64_t curMapIndex() override {
    DataManager* dm = DataManager::inst();
    return dm ? dm->curMapIndex() : 0;
  }
  void UseChargeItem(int64_t limitMapIndex_,
                     const std::vector<std::shared_ptr<tbl::cItemFunctionTable_Record>>& records,
                     std::function<void()> action_) override {
    // Ownership of the action passes to the manager, which avoids copying the callable. Without a
    // manager the action is destroyed without being run, and the caller gets no signal, so nothing
    // essential should depend on it being called.
    if (DataManager* dm = DataManager::inst()) dm->UseChargeItem(limitMapIndex_, records, std::move(action_));
  }
};

}  // namespace

// Each call creates a new adapter and registers nothing; the caller installs it. As adapters hold
// no state, two instances give the same answers.
std::shared_ptr<ClientStateServices> MakeClientStateServices() { return std::make_shared<StateClientStateServices>(); }

// Also a new instance per call, owned by the caller. It can be made before the manager exists and
// starts to forward as soon as DataManager::inst() returns one.
std::shared_ptr<IClientState> MakeClientStateService() { return std::make_shared<StateClientState>(); }

// The manager passed in is not used: the adapters find theirs through DataManager::inst().
// Registering therefore does not tie them to this object, and they reach whichever manager inst()
// returns at the time of a call.
void RegisterStateServices(DataManager& /*dm*/) {
  EventManager::SetServices(std::make_shared<StateEventServices>());
  TableManager::SetServices(std::make_shared<StateTableServices>());
}

// Undoes exactly the two installations of RegisterStateServices. Adapters from the Make functions
// stay with their holders and fall back to neutral answers once inst() returns null.
void UnregisterStateServices() {
  EventManager::SetServices(nullptr);
  TableManager::SetServices(nullptr);
}

}  // namespace VORN
