#pragma once
// The ranking screen's rankings by category. Only the family battle-power
// ranking exists: the own entry and the list from the web API, each kept
// for 30 seconds of real time before it is asked again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace VORN {

// One ranking line. Names are kept escaped: the rows show them as rich text.
class cBaseRankItemData {
 public:
  virtual ~cBaseRankItemData() = default;
  int32_t _ranking = 0;
  int32_t _changeRanking = 0;
  std::string _familyName;
  int64_t _point = 0;
  int32_t _guildMark = 0;
  std::string _guildName;
};

class cBaseRank {
 public:
  static constexpr float REQUEST_DELAY_TIME = 30.0f;
  virtual ~cBaseRank() = default;
  virtual bool IsPastMyRequestDelay() const;
  virtual bool IsPastListRequestDelay() const;
  void SaveCurMyRequestStartupTime();
  void SaveCurListRequestStartupTime();

 protected:
  float _preMyRequestStartupTime = 0.0f;
  float _preListRequestStartupTime = 0.0f;
};

// A ranking as the screen asks it; T is the line type the screen reads
// (none is answered for another type). A missing answer is a null pointer.
class IRank {
 public:
  using ItemPtr = std::shared_ptr<cBaseRankItemData>;
  using ItemList = std::vector<ItemPtr>;
  template <class T>
  using List = std::vector<std::shared_ptr<T>>;

  virtual ~IRank() = default;
  virtual void Init() = 0;
  virtual bool HasMyRankingData() const = 0;
  virtual bool HasRankingListData() const = 0;
  virtual bool IsPastMyRequestDelay() const = 0;
  virtual bool IsPastListRequestDelay() const = 0;

  template <class T>
  void RequestMyRanking(std::function<void(std::shared_ptr<T>)> callback) {
    RequestMyItem([callback = std::move(callback)](const ItemPtr& item) {
      if (callback) callback(std::dynamic_pointer_cast<T>(item));
    });
  }
  template <class T>
  void RequestRankingList(std::function<void(const List<T>*)> callback) {
    RequestItemList([callback = std::move(callback)](const ItemList* list) {
      if (callback) callback(ListAs<T>(list));
    });
  }
  template <class T>
  std::shared_ptr<T> GetMyRanking() const {
    return std::dynamic_pointer_cast<T>(MyItem());
  }
  template <class T>
  const List<T>* GetRankingList() const {
    return ListAs<T>(ItemListOf());
  }

 protected:
  virtual void RequestMyItem(std::function<void(const ItemPtr&)> done) = 0;
  virtual void RequestItemList(std::function<void(const ItemList*)> done) = 0;
  virtual ItemPtr MyItem() const = 0;
  virtual const ItemList* ItemListOf() const = 0;

 private:
  template <class T>
  static const List<T>* ListAs(const ItemList* list) {
    if constexpr (std::is_same_v<T, cBaseRankItemData>)
      return list;
    else
      return nullptr;
  }
};

class cFamilyBattlePowerRank : public cBaseRank, public IRank {
 public:
  void Init() override;
  bool HasMyRankingData() const override { return _myRank && _myRank->_ranking != 0; }
  bool HasRankingListData() const override { return !_rankList.empty(); }
  bool IsPastMyRequestDelay() const override { return cBaseRank::IsPastMyRequestDelay(); }
  bool IsPastListRequestDelay() const override { return cBaseRank::IsPastListRequestDelay(); }

 protected:
  void RequestMyItem(std::function<void(const ItemPtr&)> done) override;
  void RequestItemList(std::function<void(const ItemList*)> done) override;
  ItemPtr MyItem() const override { return _myRank; }
  const ItemList* ItemListOf() const override { return &_rankList; }

 private:
  ItemPtr _myRank;
  ItemList _rankList;
};

class cRankData {
 public:
  enum class eRankCategory : int32_t { PEERAGE = 0, PVP = 1, FAMILY_BATTLE_POWER = 2 };

  void Init() { FAMILY_BATTLE_POWER_RANK.Init(); }
  // Null for a category without a ranking here.
  IRank* GetRankClass(eRankCategory category);

  // From what is held while it is fresh, else from the server.
  template <class T>
  void GetMyRanking(eRankCategory category, std::function<void(std::shared_ptr<T>)> callback) {
    IRank* rank = GetRankClass(category);
    if (!rank) {
      if (callback) callback(nullptr);
      return;
    }
    if (!rank->HasMyRankingData() || rank->IsPastMyRequestDelay()) {
      rank->RequestMyRanking<T>(std::move(callback));
      return;
    }
    if (callback) callback(rank->GetMyRanking<T>());
  }
  template <class T>
  void GetRankingList(eRankCategory category, std::function<void(const IRank::List<T>*)> callback) {
    IRank* rank = GetRankClass(category);
    if (!rank) {
      if (callback) callback(nullptr);
      return;
    }
    if (!rank->HasRankingListData() || rank->IsPastListRequestDelay()) {
      rank->RequestRankingList<T>(std::move(callback));
      return;
    }
    if (callback) callback(rank->GetRankingList<T>());
  }

  cFamilyBattlePowerRank FAMILY_BATTLE_POWER_RANK;
};

}  // namespace VORN
