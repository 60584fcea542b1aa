#include "state/StateRegistration.h"

#include <memory>

#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"

namespace VORN {

namespace {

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
  uint64_t GuildUid() override {
    auto* dm = DataManager::inst();
    return dm ? dm->GuildData().Uid() : 0;
  }
  std::string GuildName() override {
    auto* dm = DataManager::inst();
    return dm ? dm->GuildData()._name : std::string();
  }
  void SetGuildUid(uint64_t uid) override {
    if (auto* dm = DataManager::inst()) dm->GuildData()._uid = uid;
  }
  void SetGuildName(const std::string& name) override {
    if (auto* dm = DataManager::inst()) dm->GuildData()._name = name;
  }
  std::string GetLocalizeString(const std::string& key) override { return TableManager::GetLocalizeString(key); }
};

class StateTableServices final : public TableServices {
 public:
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
    std::vector<runtime::FormatArg> formatted(args.begin(), args.end());
    Utils::OpenMsg(key, formatted);
  }
  std::optional<ShopStepProgress> ShopStepUpProgress(int64_t productIndex) override {
    auto* dm = DataManager::inst();
    const auto* info = dm ? dm->ShopData().stepUpStepList.Find(productIndex) : nullptr;
    if (!info || !*info) return std::nullopt;
    return ShopStepProgress{(*info)->Step, (*info)->BuyCount};
  }
  std::optional<int64_t> ShopBuyCount(int64_t productIndex) override {
    auto* dm = DataManager::inst();
    const auto* data = dm ? dm->ShopData().shopBuyLimitInfoDatas.Find(productIndex) : nullptr;
    if (!data || !*data) return std::nullopt;
    return (*data)->BuyCount();
  }
  int32_t CurrentStepUpItemStep(int64_t productIndex, int64_t buyLimitCount) override {
    auto* dm = DataManager::inst();
    return dm ? dm->ShopData().GetCurrentStepUpItemStep(productIndex, buyLimitCount) : 1;
  }
  bool HasAchievementData(int64_t groupIndex) override {
    auto* dm = DataManager::inst();
    return dm && dm->GetAchievementData(groupIndex) != nullptr;
  }
  bool IsLackCurrency(eNetCurrencyType type, int64_t needed, int64_t& shortfall) override {
    auto* dm = DataManager::inst();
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

class StateClientState final : public IClientState {
 public:
  static DataManager* Dm() { return DataManager::inst(); }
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
    if (auto* dm = Dm()) dm->OptionData().SetTotalOptionsConfigDataStartGame();
  }
  void InitializeData() override {
    if (auto* dm = Dm()) dm->InitializeData();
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
};

}  // namespace

std::shared_ptr<IClientState> MakeClientStateService() { return std::make_shared<StateClientState>(); }

void RegisterStateServices(DataManager& /*dm*/) {
  EventManager::SetServices(std::make_shared<StateEventServices>());
  TableManager::SetServices(std::make_shared<StateTableServices>());
}

void UnregisterStateServices() {
  EventManager::SetServices(nullptr);
  TableManager::SetServices(nullptr);
}

}  // namespace VORN
