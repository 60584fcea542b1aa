/*
 * Puts plain goods and self-charging tickets behind one interface, so a holder can read count,
 * maximum and remaining time without knowing the kind. The plain kind answers from its stored
 * count alone. The timed kind combines its stored count and next charge time with the clock, so
 * its answers change between calls even when nothing was set.
 */
#pragma once
// Goods that have a count but no unique id: plain counts, and the three
// tickets that charge themselves over time (from the device's UTC clock and
// the next charge time the server sends).
#include <cstdint>
#include <memory>

#include "runtime/DateTime.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {

namespace NetPacket {
struct sNetTimeChargeTicketInfoT;
}

// Time gains one charge per period, Reset refills to the maximum, and None is a plain count.
enum class INonItem_eItemType : int32_t { None = 0, Time = 1, Reset = 2 };

class INonItem {
 public:
  using eItemType = INonItem_eItemType;
  virtual ~INonItem() = default;
  virtual eItemType GetItemType() const = 0;
  virtual int64_t GetIndex() const = 0;
  virtual int64_t GetCount() const = 0;
  virtual void SetCount(int32_t value, int64_t chargeTime) = 0;
  virtual int64_t GetMaxCount() const = 0;
  virtual float GetRemainTime() const = 0;
  // The third number depends on the kind: a period end for plain goods, the next charge time for
  // tickets.
  virtual void Apply(int64_t index, int64_t count, int64_t third) = 0;
  virtual void AddCount(int32_t value) = 0;
};

class cNonItemData final : public INonItem {
 public:
  eItemType GetItemType() const override { return _type; }
  int64_t GetIndex() const override { return _idx; }
  int64_t GetCount() const override { return _count; }
  void SetCount(int32_t value, int64_t) override { _count = value; }
  // Plain goods have no limit of their own, so the maximum is simply the current count.
  int64_t GetMaxCount() const override { return _count; }
  float GetRemainTime() const override { return 0.0f; }
  void Apply(int64_t index, int64_t count, int64_t periodEndTime) override;
  void AddCount(int32_t value) override;

 private:
  eItemType _type = eItemType::None;
  int64_t _idx = 0;
  int64_t _count = 0;
  int64_t _periodEndTime = 0;
};

class cNonItemTimerData final : public INonItem {
 public:
  enum class eUpdateType : int32_t { Time = 0, Day = 1, Week = 2, Month = 3 };

  // A next time of 0 is the Unix epoch, long past, so a ticket with a period counts charges as due
  // at once, until real figures are applied.
  explicit cNonItemTimerData(int64_t index) { Apply(index, 0, 0); }
  explicit cNonItemTimerData(const NetPacket::sNetTimeChargeTicketInfoT& info);

  static eItemType GetItemType(eNetItemSubType subType);
  static eUpdateType GetUpdateType(eNetItemSubType subType);
  static float GetUpdateTimeValue(eNetItemSubType subType);
  static bool IsChargingSubType(eNetItemSubType subType);

  eItemType GetItemType() const override { return _type; }
  int64_t GetIndex() const override { return _idx; }
  int64_t GetCount() const override;
  void SetCount(int32_t value, int64_t chargeTime) override;
  int64_t GetMaxCount() const override;
  float GetRemainTime() const override;
  // The next charge time in Unix seconds.
  void Apply(int64_t index, int64_t count, int64_t nextUpdateTime) override;
  void AddCount(int32_t value) override;
  void SetNextUpdateTime(int64_t unixSeconds);
  // Charges due now: 0 before the next time; a reset ticket refills whole.
  int64_t UpdateTimeCount() const;
  float UpdateTimeValue() const { return _updateTimeValue; }

 private:
  eItemType _type = eItemType::Time;
  eUpdateType _updateType = eUpdateType::Time;
  int64_t _idx = 0;
  // The last stored count, without charges due since; GetCount gives the current one.
  int64_t _count = 0;
  runtime::DateTime _nextUpdateTime;
  // At 0 a Time ticket does not charge.
  float _updateTimeValue = 0.0f;
  // Empty until Apply finds the row; GetMaxCount then answers 1.
  std::shared_ptr<tbl::cItemBasicTable_Record> _table;
};

}  // namespace VORN
