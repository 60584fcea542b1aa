#pragma once
// The arena's small display widgets and its ranking list: the tier mark, a
// ranker's hero slot, the top ranking list and its rows.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "messages/common/ArenaDeckRecords_records.h"
#include "rx/Disposable.h"
#include "state/models/cArenaData.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/framework/UITabSet.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

// Whose standing a rank mark shows.
enum class eBattleTYPE : int32_t { NONE = 0, PvP = 1, GuildBattle = 2 };

// The atlas of the tier icons.
inline constexpr const char* kPvPIconAtlas = "UIAtlas_Icon_PvP";

namespace tbl {
struct cArenaRankTierTable_Record;
}
class UIItemIcon;

// A tier's victory or defeat rewards on hidden icons: each reward with an
// item shows its icon.
void ShowTierRewards(std::span<const engine::Ref<UIItemIcon>> icons, const tbl::cArenaRankTierTable_Record& tier,
                     bool win);

class UIRankMark : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIRankMark, engine::Behaviour)

 public:
  static void DeclareFields(engine::WidgetFields<UIRankMark>& f);
  void Setup(eBattleTYPE type, int32_t point, uint32_t ranking);

  engine::Ref<Arvelin::UIImage> _icon;
  engine::Ref<Arvelin::UIImage> _classIcon;
  engine::Ref<Arvelin::UITextTMP> _class;
  engine::Ref<Arvelin::UITextTMP> _point;
};

class UIPvPRankCharSlot : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIPvPRankCharSlot, engine::Behaviour)

 public:
  static void DeclareFields(engine::WidgetFields<UIPvPRankCharSlot>& f);
  void Setup(const std::shared_ptr<NetPacket::sNetArenaCharacterBasicInfoT>& info);

  engine::Ref<Arvelin::UIImage> _icon;
  engine::Ref<Arvelin::UITextTMP> _level;

 private:
  int64_t _shownIdx = 0;
};

class UISlot_PvPRankingListItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_PvPRankingListItem, Arvelin::UISlot)

 public:
  static constexpr size_t kHeroSlots = 3;
  static void DeclareFields(engine::WidgetFields<UISlot_PvPRankingListItem>& f);
  // [0] the row's cArenaData::RankInfo.
  void Setup(const engine::AnyArgs& args_) override;
  void Setup(std::shared_ptr<cArenaData::RankInfo> info);
  const std::shared_ptr<cArenaData::RankInfo>& Info() const { return _info; }

  engine::Ref<Arvelin::UIImage> _rankIcon;
  engine::Ref<Arvelin::UIImage> _rankClassIcon;
  engine::Ref<Arvelin::UITextTMP> _rank;
  engine::Ref<Arvelin::UITextTMP> _familyName;
  engine::Ref<Arvelin::UITextTMP> _power;
  std::array<engine::Ref<UIPvPRankCharSlot>, kHeroSlots> _slots;
  engine::Ref<Arvelin::UIButton> _popupBtn;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<cArenaData::RankInfo> _info;
  rx::Disposable _renamed;
};

class UIPvPRankingList : public UILoopVerticalScrollRect {
  VORN_ENGINE_TYPE(UIPvPRankingList, UILoopVerticalScrollRect)

 public:
  static constexpr size_t kFilters = 3;
  static void DeclareFields(engine::WidgetFields<UIPvPRankingList>& f);
  // Asks the model for the top ranking, then fills the rows.
  void Setup();
  void FilteringBy(cArenaData::RANK_TYPE type);
  cArenaData::RANK_TYPE TabType() const { return _tabType; }

  std::array<engine::Ref<Arvelin::UIToggle>, kFilters> _tglFilters;
  engine::Ref<UITabSet> _tabSet;
  engine::Ref<Arvelin::UITextTMP> _txtDesc;
  engine::Ref<UITextTMPEx> _emptyText;

 protected:
  engine::Routine Start() override;

 private:
  cArenaData::RANK_TYPE _tabType = cArenaData::RANK_TYPE::Total;
};

}  // namespace VORN
