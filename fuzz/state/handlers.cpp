// Golden buffers of the pushes and replies the bag and heroes apply, mutated
// by the input; whatever passes the verifier is applied to the handlers, and
// every hero's detail stats and battle power are computed over the result.
// Nothing may crash, and the bag's equipment count never goes below 0.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/Costume_records.h"
#include "messages/c2s/ItemCraft_records.h"
#include "messages/c2s/Pet_records.h"
#include "messages/c2s/Inventory_records.h"
#include "messages/c2s/ItemEquip_records.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/common/Codec.h"
#include "messages/common/TableRegistry.h"
#include "state/DataManager.h"
#include "state/cInventoryData.h"
#include "state/NonItems.h"
#include "tables/TableManager.h"
#include "tables/gen/AllTables.h"
#include "engine/TextAsset.h"
#include "rx/MainThreadScheduler.h"
#include "state/cPetData.h"

namespace {

using namespace VORN;
namespace C2S = NetPacket::C2S;
using TM = TableManager;

// Clears before parsing so that the table does not keep earlier rows beside the ones given here.
template <class T>
void Rows(T* table, std::string_view json) {
  engine::TextAsset text("fuzz", std::vector<uint8_t>(json.begin(), json.end()));
  table->Clear();
  table->Parse(&text);
}

// The rows link up so that stat code can follow whole chains: hero 100 leads to stance 10, and its
// NOVICE tier to both an experience row and a level row. Changing an index in one table breaks the
// chain in the others.
void SetUpTables() {
  Rows(TM::constantTable(), R"([{"TYPE":"HIT_PROB_CONSTANT","VALUE":100},{"TYPE":"CRI_PROB_CONSTANT","VALUE":100},
    {"TYPE":"CONSTANTBASE_CRI_ATK","VALUE":1.5},{"TYPE":"CRI_ATK_MAX","VALUE":3},{"TYPE":"ASPD_MAX","VALUE":0.5}])");
  Rows(TM::characterBasicTable(), R"([{"CHARACTER_INDEX":100,"STANCE_INDEX01":10}])");
  Rows(TM::stanceBasicTable(), R"([{"STANCE_INDEX":10,"STANCE_USE_TYPE":"VIEW","ASPD":1,"MSPD":5,"SKILL_INDEX_01":501}])");
  Rows(TM::characterExpTable(), R"([{"CHARACTER_LEVEL_INDEX":1,"CHARACTER_LEVEL":1,"CHARACTER_EXP":100,"TIER_TYPE":"NOVICE"}])");
  Rows(TM::characterLevelTable(), R"([{"CHARACTER_INDEX":100,"TIER_TYPE":"NOVICE","ATK":10,"DEF":5,"MHP":100}])");
  Rows(TM::itemBasicTable(), R"([{"ITEM_INDEX":1,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"WEAPON"},
    {"ITEM_INDEX":2,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"ARMOR"},{"ITEM_INDEX":3,"ITEM_TYPE_01":"CONSUME"}])");
  // Items 1 and 2 share set 7, whose effect row has key 2, so a weapon and an armor belong to one
  // set. Item 1 also leads to reinforcement row 60 and from there to ability 61; item 2 names no
  // reinforcement.
  Rows(TM::itemEquipTable(), R"([{"ITEM_INDEX":1,"MAIN_ABILITY_TYPE":"ATK_IN","MAIN_ABILITY_VALUE":40,"SET_INDEX":7,"REIN_INDEX":60},
    {"ITEM_INDEX":2,"MAIN_ABILITY_TYPE":"DEF_IN","MAIN_ABILITY_VALUE":20,"SET_INDEX":7}])");
  Rows(TM::itemSetEffectTable(), R"([{"SET_INDEX":7,"SET_KEY":2,"SET_ABILITY_TYPE_01":"HIT_IN","SET_ABILITY_VALUE_01":10}])");
  Rows(TM::itemReinTable(), R"([{"REIN_INDEX":60,"REIN_STEP":1,"MAIN_ABILITY_INDEX":61,"REIN_ABILITY_INDEX":[61,0]}])");
  Rows(TM::itemReinAbilityTable(), R"([{"REIN_ABILITY_INDEX":61,"ABILITY_TYPE":"ATK_IN","ABILITY_VALUE":5}])");
  Rows(TM::battlePowerTable(), R"([{"STAT_TYPE":"ATK","BATTLEPOWER_MULTIPLICATION":1},{"STAT_TYPE":"DEF","BATTLEPOWER_MULTIPLICATION":2}])");
  TM::CreateEnumDictionary();
}

// The name finds the sample packer and the function applies bytes of that table, so both must
// speak of the same schema.
struct Kind {
  const char* table;
  void (*apply)(std::span<const uint8_t>);
};

// Bytes that do not decode end here and leave the state untouched; f gets a reference to a record
// that lives until it returns.
template <class Table, class F>
void With(std::span<const uint8_t> bytes, F&& f) {
  if (auto r = NetPacket::Decode<Table>(bytes)) f(*r);
}

// Positions matter twice: the first input byte selects by index, and the entry point uses entries
// 8 (the character list) and 0 (the inventory list) to seed each run. Add new kinds at the end, or
// adjust those two indexes.
const Kind kKinds[] = {
    {"VORN.NetPacket.C2S.sNetRecv_NtfyInventoryList",
     [](auto b) { With<C2S::sNetRecv_NtfyInventoryList>(b, [](auto& r) { DataManager::inst()->inventoryData().SetupNtfyPkt_InventoryList(r); }); }},
    {"VORN.NetPacket.C2S.sNetRecv_NtfyItemCreate",
     [](auto b) { With<C2S::sNetRecv_NtfyItemCreate>(b, [](auto& r) { DataManager::inst()->inventoryData().SetupNtfyPkt_ItemModify(r.List.Items()); }); }},
    {"VORN.NetPacket.C2S.sNetRecv_NtfyItemModify",
     [](auto b) { With<C2S::sNetRecv_NtfyItemModify>(b, [](auto& r) { DataManager::inst()->inventoryData().SetupNtfyPkt_ItemModify(r.List.Items()); }); }},
    {"VORN.NetPacket.C2S.sNetRecv_ItemEquip",
     [](auto b) { With<C2S::sNetRecv_ItemEquip>(b, [](auto& r) { cInventoryData::RecvPkt_ItemEquip(r.CharUid, r, {}); }); }},
    {"VORN.NetPacket.C2S.sNetRecv_ItemUnEquip",
     [](auto b) { With<C2S::sNetRecv_ItemUnEquip>(b, [](auto& r) { cInventoryData::RecvPkt_ItemUnEquip(r.CharUid, r, {}); }); }},
    {"VORN.NetPacket.C2S.sNetRecv_ItemSwap",
     [](auto b) { With<C2S::sNetRecv_ItemSwap>(b, [](auto& r) { cInventoryData::RecvPkt_ItemSwap(r.CharUid, r, {}); }); }},
    {"VORN.NetPacket.C2S.sNetRecv_InventoryExtension",
     [](auto b) { With<C2S::sNetRecv_InventoryExtension>(b, [](auto& r) { DataManager::inst()->inventoryData().RecvPkt_InventoryExtension(r, {}); }); }},
    {"VORN.NetPacket.C2S.sNetRecv_TimeChargeTicketList",
     [](auto b) {
       With<C2S::sNetRecv_TimeChargeTicketList>(b, [](auto& r) {
         auto& inv = DataManager::inst()->inventoryData();
         inv.SetupTimeChargeTicketList(r);
         // Reads each ticket's count and remaining time before adding 1, so the arithmetic runs on
         // mutated values, including extreme ones.
         for (const auto& t : inv.GetAllNonInvenItems()) (void)t->GetCount(), (void)t->GetRemainTime(), t->AddCount(1);
       });
     }},
    {"VORN.NetPacket.C2S.sNetRecv_NtfyCharacterList",
     [](auto b) {
       With<C2S::sNetRecv_NtfyCharacterList>(b, [](auto& r) {
         auto* dm = DataManager::inst();
         // List entries can be null and are passed over. Create receives both the hero map and the
         // index list, the same pair that is cleared at the start of each input.
         for (const auto& c : r.CharList)
           if (c) cCharacterData::Create(dm->HaveCharacterDatas(), dm->HaveCharacterIndexs(), *c);
       });
     }},
    {"VORN.NetPacket.C2S.sNetRecv_NtfyCostumeList",
     [](auto b) { With<C2S::sNetRecv_NtfyCostumeList>(b, [](auto& r) { DataManager::inst()->CostumeData().RecvPkt_NftyCostumeList(r); }); }},
    {"VORN.NetPacket.C2S.sNetRecv_NtfyCostumeAdd",
     [](auto b) { With<C2S::sNetRecv_NtfyCostumeAdd>(b, [](auto& r) { DataManager::inst()->CostumeData().RecvPkt_NftyCostumeAdd(r); }); }},
    {"VORN.NetPacket.C2S.sNetRecv_CharacterCostumeUpdate",
     [](auto b) {
       With<C2S::sNetRecv_CharacterCostumeUpdate>(b, [](auto& r) {
         // The reply is applied as if clothes with the value 1 had been requested; just the hero
         // uid and the reply itself come from the buffer.
         cCostumeData::RecvPkt_CostumeUpdate(r.CharUid, eNetCostumeType::CLOTHES, 1, r);
       });
     }},
    {"VORN.NetPacket.C2S.sNetRecv_NtfyAutoExtract",
     [](auto b) { With<C2S::sNetRecv_NtfyAutoExtract>(b, [](auto& r) { DataManager::inst()->inventoryData().SetupNtfyPkt_ExtractItemModify(r); }); }},
    {"VORN.NetPacket.C2S.sNetRecv_NtfyPetInfo",
     [](auto b) {
       With<C2S::sNetRecv_NtfyPetInfo>(b, [](auto& r) {
         // The hatching query takes its indexes from the incubation data held after the push, so
         // it asks about entries that are really there.
         auto& pets = DataManager::inst()->PetData();
         pets.Apply(r);
         for (const auto& i : pets.HaveIncubationDatas()) pets.FastHatchingTime(i->index);
       });
     }},
    {"VORN.NetPacket.C2S.sNetRecv_PetConfirm",
     [](auto b) { With<C2S::sNetRecv_PetConfirm>(b, [](auto& r) { DataManager::inst()->PetData().RecvPkt_PetConfirm(r); }); }},
};

// Linear search by full schema name, null when nothing matches. It returns the address of an
// element of AllTables(), which therefore must not be a temporary copy.
const NetPacket::Samples::TableInfo* InfoOf(const char* name) {
  for (const auto& t : NetPacket::Samples::AllTables())
    if (std::strcmp(t.fullName, name) == 0) return &t;
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A function-local static, so this setup happens on the first input and is reused by later ones.
  static const bool ready = [] {
    NetPacket::SetDecodeLogSink([](std::string_view) {});
    engine::Log::SetEnabled(false);
    SetUpTables();
    DataManager::inst()->Initialize(nullptr);
    return true;
  }();
  (void)ready;
  // One byte for the kind and one for the sample seed are needed at least.
  if (size < 2) return 0;
  auto* dm = DataManager::inst();
  // Timers of the last input end with the reset; none is ever due here.
  rx::MainThreadScheduler::Instance().Reset();
  dm->InitializeData();
  // The map and the index list are emptied together, since heroes are created into both and one
  // left filled would not match the other.
  dm->HaveCharacterDatas().Clear();
  dm->HaveCharacterIndexs().clear();
  // A hero and a bag to work on, from the golden buffers themselves.
  for (const Kind* k : {&kKinds[8], &kKinds[0]})
    if (const auto* info = InfoOf(k->table)) k->apply(info->packSample(data[1]));
  // There are 15 kinds, so a first byte of 23 selects index 8, the character list.
  const Kind& kind = kKinds[data[0] % std::size(kKinds)];
  const auto* info = InfoOf(kind.table);
  // The names are fixed in this file, so a failed lookup means the table above is wrong and must
  // not pass unnoticed.
  if (!info) __builtin_trap();
  std::vector<uint8_t> golden = info->packSample(data[1]);
  // The rest of the input mutates the golden buffer: (position, xor) pairs.
  for (size_t i = 2; i + 2 < size; i += 3) {
    // Without this, an empty sample would lead to a modulo by zero.
    if (golden.empty()) break;
    // Two bytes form the offset, high byte first: 2 and 5 give 517, which in a 200-byte buffer
    // becomes 117.
    const size_t at = (static_cast<size_t>(data[i]) << 8 | data[i + 1]) % golden.size();
    // An xor byte of 0 changes nothing, so an input can also deliver the sample intact. One or two
    // bytes left after the last full group are ignored.
    golden[at] ^= data[i + 2];
  }
  kind.apply(golden);
  // Second attempt with the raw input as the buffer, without the sample's structure. It works on
  // the state that the seeding and the golden buffer have built up.
  kind.apply(std::span<const uint8_t>(data + 2, size - 2));
  // Runs after all pushes, so stats are computed from whatever mix of heroes, equipment and
  // costumes they left. A null hero in the map is skipped.
  for (const auto& [uid, hero] : dm->HaveCharacterDatas()) {
    if (!hero) continue;
    (void)hero->GetDetailStat(0, false);
    hero->RefreshBattlePower(true);
  }
  // Checked once at the end, over the combined effect of the seeding pushes and both applied
  // buffers.
  if (dm->inventoryData().Capacity() < 0) __builtin_trap();
  return 0;
}
