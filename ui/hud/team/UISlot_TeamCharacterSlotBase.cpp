/*
 * Fills one hero slot from a pawn's data and keeps its buff icons in step with buff events.
 * SetupPawnData stores the pawn and the ids that later refreshes and events are matched against,
 * so until it has run with a pawn those ids are 0 and buff events pass the slot by. Start
 * subscribes to buff add and delete events, which lead to OnBuffAdd and OnBuffDelete. Both work on
 * one dictionary keyed by icon group, where a group holds its live buffs and the single icon they
 * share, and both end in the ShowBuffDetailView hook.
 */
#include "ui/hud/team/UISlot_TeamCharacterSlotBase.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/Extensions.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/hud/team/UIEntry_BuffItem.h"
#include "ui/hud/team/UIEntry_CharacterGroup.h"

namespace VORN {

namespace {

// May give null for an ability without a row, so callers test the result before reading a column.
std::shared_ptr<tbl::cSkillAbilityTable_Record> AbilityRow(int64_t ability) {
  return detail::Row(TableManager::skillAbilityTable(), tbl::cSkillAbilityTable_Key(ability));
}

void SetLabel(engine::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

}  // namespace

// Both subscriptions are tied to this slot's lifetime through AddTo, and the handlers still test
// their own reference before touching the slot. An id of 0 means no pawn, hence the extra check
// that keeps an event carrying pawn id 0 from matching an empty slot.
engine::Routine UISlot_TeamCharacterSlotBase::Start() {
  engine::Ref<UISlot_TeamCharacterSlotBase> self(this);
  auto add = [this](rx::Disposable d) { rx::AddTo(std::move(d), this); };
  add(EventManager::OnEventAsObservable<cBuffAddEvent>(eEventType::BUFF_ADD)
          .Subscribe([self](const std::shared_ptr<cBuffAddEvent>& e) {
            if (self && e && e->pawnId == self->_pawnId && self->_pawnId != 0) self->OnBuffAdd(e->buffData);
          }));
  add(EventManager::OnEventAsObservable<cBuffDeleteEvent>(eEventType::BUFF_DELETE)
          .Subscribe([self](const std::shared_ptr<cBuffDeleteEvent>& e) {
            if (self && e && e->_pawnId == self->_pawnId && self->_pawnId != 0) self->OnBuffDelete(e->_buffId);
          }));
  co_return;
}

// Null empties the ids and returns early, which stops level and buff updates from matching, but
// the labels, images and bars keep what they last showed.
void UISlot_TeamCharacterSlotBase::SetupPawnData(const std::shared_ptr<cUserPawnData>& pawnData) {
  _pawnData = pawnData;
  _uid = pawnData ? pawnData->CharUid() : 0;
  _pawnId = pawnData ? pawnData->PawnId() : 0;
  _slotIndex = pawnData ? pawnData->Slot() : 0;
  if (!pawnData) return;
  std::shared_ptr<cCharacterData> hero = pawnData->CharacterData();
  SetLabel(_teamCharUI._txtLv.Get(), "LV." + std::to_string(hero ? hero->Level() : 0));
  // Reads _pawnData, so it has to come after the assignment at the top.
  RefreshExp();
  const int64_t tableIndex = pawnData->TableIndex();
  const auto row = detail::Row(TableManager::characterBasicTable(), tbl::cCharacterBasicTable_Key(tableIndex));
  SetLabel(_teamCharUI._txtName.Get(),
           row ? TableManager::GetLocalizeString(row->CHARACTER_NAME_STRKEY.view(), {}) : std::string());
  // The callback holds the image itself rather than the slot, and tests it again because it may be
  // gone by the time the sprite is delivered.
  engine::Ref<engine::Image> job = _teamCharUI._imgClass;
  UIManagerSprites::LoadJobIcon(tableIndex, false, [job](engine::Sprite* s) {
    if (job) job->SetSprite(s);
  });
  engine::Ref<engine::Image> face = _teamCharUI._imgFace;
  UIManagerSprites::LoadPCFaceIcon(tableIndex, [face](engine::Sprite* s) {
    if (face) face->SetSprite(s);
  });
  SetLabel(_teamCharUI._txtHp.Get(), Arvelin::Extensions::ToStringMoney(pawnData->Hp()) + " / " +
                                         Arvelin::Extensions::ToStringMoney(pawnData->HpMax()));
  SetLabel(_teamCharUI._txtMp.Get(), Arvelin::Extensions::ToStringMoney(pawnData->Sp()) + " / " +
                                         Arvelin::Extensions::ToStringMoney(pawnData->SpMax()));
  if (_teamCharUI._sldHp) _teamCharUI._sldHp->SetValue(heroteam::BarPercent(pawnData->Hp(), pawnData->HpMax()));
  if (_teamCharUI._sldMp) _teamCharUI._sldMp->SetValue(heroteam::BarPercent(pawnData->Sp(), pawnData->SpMax()));
}

void UISlot_TeamCharacterSlotBase::RefreshExp() {
  std::shared_ptr<cCharacterData> hero = _pawnData ? _pawnData->CharacterData() : nullptr;
  if (!_teamCharUI._sldExp) return;
  _teamCharUI._sldExp->SetValue(hero ? heroteam::ExpFraction(hero->Exp(), hero->CurLvMaxExp(), hero->PreLvMaxExp())
                                     : 0.0f);
}

// Experience is redrawn with the level because the bar is measured between the previous and
// current level's limits, which move on a level-up.
void UISlot_TeamCharacterSlotBase::RefreshLevelUI(int32_t pawnId) {
  if (pawnId == 0 || pawnId != _pawnId || !_pawnData) return;
  std::shared_ptr<cCharacterData> hero = _pawnData->CharacterData();
  SetLabel(_teamCharUI._txtLv.Get(), "LV." + std::to_string(hero ? hero->Level() : 0));
  RefreshExp();
}

void UISlot_TeamCharacterSlotBase::RefreshExpUI(uint64_t heroId) {
  if (heroId != 0 && heroId == _uid) RefreshExp();
}

void UISlot_TeamCharacterSlotBase::RefreshSelectUI(uint64_t heroId) {
  for (const auto& mark : _teamCharUI._selectUI)
    if (mark) mark->SetActive(heroId == _uid);
}

// An ability without a row counts as group 0 and type NONE, so neither branch runs and only the
// detail view is refreshed. Buffs of one icon group share an icon: if buffs 11 and 12 both belong
// to group 7, the first rents the icon and the second only joins the group's dictionary.
void UISlot_TeamCharacterSlotBase::OnBuffAdd(const sBuffData& buff) {
  const auto ability = AbilityRow(buff._abilityIdx);
  const int32_t group = ability ? ability->ABILITY_ICON_GROUP : 0;
  const eNetBuffType type = ability ? ability->ABILITY_BUFF_TYPE : eNetBuffType::NONE;
  if (type == eNetBuffType::BUFF) {
    sBuffInfo* info = _buffInfoDic.Find(group);
    if (!info) {
      sBuffInfo fresh;
      if (_buffItemFactory && _teamCharUI._buffSlotTM) fresh._buffUI = _buffItemFactory->Rent(_teamCharUI._buffSlotTM.Get());
      _buffInfoDic.Set(group, std::move(fresh));
      // Looked up again because fresh was moved into the dictionary, and the stored entry is the
      // one to change.
      info = _buffInfoDic.Find(group);
    }
    info->_buffDataDic.Set(buff._buffId, buff);
    if (UISlot_Buff* icon = info->_buffUI.Get()) {
      icon->gameObject()->SetActive(true);
      icon->Setup(buff._abilityIdx, type, 0);
      // The latest buff's icon moves to the front, so IconGroups then lists its group first.
      icon->SetAsFirstSibling();
    } else {
      // A group is not kept without an icon, so the next buff of that group tries to rent one
      // again.
      _buffInfoDic.Remove(group);
    }
  } else if (type == eNetBuffType::DEBUFF) {
    _lastInsertDebuffAbilityGroup = group;
    sBuffInfo* info = group != 0 ? _buffInfoDic.Find(group) : nullptr;
    UISlot_Buff* icon = info ? info->_buffUI.Get() : nullptr;
    if (icon && icon->GetSiblingIndex() != 0) info->_buffDataDic.Set(buff._buffId, buff);
  }
  ShowBuffDetailView();
}

void UISlot_TeamCharacterSlotBase::OnBuffDelete(int32_t buffId) {
  std::optional<int32_t> last;
  // The event names only the buff, so every group is searched. Just the inner dictionaries shrink
  // here; the group itself is removed after the loop, which keeps the iteration valid.
  for (auto& [group, info] : _buffInfoDic)
    if (info._buffDataDic.Remove(buffId)) last = group;
  if (last && *last != 0) {
    sBuffInfo* info = _buffInfoDic.Find(*last);
    // The icon goes back to the factory only with the group's last buff: with 11 and 12 in group
    // 7, deleting 11 leaves the icon and deleting 12 returns it. The return comes before Remove,
    // since info points into the dictionary.
    if (info && info->_buffDataDic.Count() == 0) {
      if (info->_buffUI && _buffItemFactory) _buffItemFactory->Return(info->_buffUI.Get());
      _buffInfoDic.Remove(*last);
    }
  }
  ShowBuffDetailView();
}

// Sorts pairs of sibling index and group, so icons at places 2 and 0 for groups 5 and 9 give 9, 5.
std::vector<int32_t> UISlot_TeamCharacterSlotBase::IconGroups() const {
  std::vector<std::pair<int, int32_t>> placed;
  for (const auto& [group, info] : _buffInfoDic)
    if (info._buffUI) placed.emplace_back(info._buffUI->transform()->GetSiblingIndex(), group);
  std::sort(placed.begin(), placed.end());
  std::vector<int32_t> out;
  for (const auto& p : placed) out.push_back(p.second);
  return out;
}

}  // namespace VORN
