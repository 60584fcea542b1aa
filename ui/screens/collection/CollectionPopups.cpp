#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "state/DataManager.h"
#include "state/cCollectionData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/collection/CollectionBookWindows.h"
#include "ui/screens/collection/CollectionWidgetKit.h"

namespace VORN {

namespace collection_popup_types {
VORN_REGISTER_TYPE(UISlot_CollectionBookStatus)
VORN_REGISTER_TYPE(UISlot_CollectionBuffItemInfo)
VORN_REGISTER_TYPE(UIPopup_CollectionBuffInfo)
VORN_REGISTER_TYPE(UIPopup_CollectionGrowAchieve)
VORN_REGISTER_TYPE(UIPopup_CollectionBookComplete)
}  // namespace collection_popup_types

namespace ck = collection::kit;

namespace book_popup_detail {

// One revealed line per entry, with the popup's next-line action.
template <class Popup>
std::vector<UILoopScrollRect::Row> RevealRows(Popup* popup, const std::vector<std::string>& lines,
                                              const engine::Ref<UILoopVerticalTextAbilityScrollRect>& list) {
  // The lambdas live on inside the rows after this call returns, so they hold their own handles
  // instead of the caller's reference, and test them before use.
  engine::Ref<Popup> self(popup);
  engine::Ref<UILoopVerticalTextAbilityScrollRect> listRef = list;
  UISlot_AbilityAnimTxt::RevealIndex revealed = [listRef] { return listRef ? listRef->PlayAnimationIndex() : 0; };
  UISlot_AbilityAnimTxt::PlayFunc next = [self](int32_t i) {
    if (self) self->NextItemAnimation(i);
  };
  std::vector<UILoopScrollRect::Row> rows;
  // Values sit by position: line index, text, reveal index getter, next-line action. The getter
  // asks the list on each call, so a row reads the current reveal position and not the one at Open
  // time.
  for (size_t i = 0; i < lines.size(); ++i)
    rows.push_back(UILoopScrollRect::Row{engine::Any(static_cast<int32_t>(i)), engine::Any(lines[i]),
                                         engine::Any(revealed), engine::Any(next)});
  return rows;
}

// A close press while the lines still reveal finishes them instead.
bool FinishReveal(const engine::Ref<UILoopVerticalTextAbilityScrollRect>& list) {
  // True means the press is used up and the popup must stay open. A missing list, or one that
  // isn't playing, gives false, and the caller goes on to close.
  if (!list || !list->IsPlayAnim()) return false;
  list->EndAllItemAnimation();
  return true;
}

// Steps the reveal for both achievement popups. With 3 lines, idx 0 to 2 play a line, while idx 3
// ends the chain and just moves the scroll position.
void Reveal(const engine::Ref<UILoopVerticalTextAbilityScrollRect>& list, int32_t idx) {
  if (!list) return;
  if (idx < list->totalCount) {
    list->ItemPlayAnimation(idx);
  } else {
    list->SetVerticalNormalizedPosition(1.0f);
  }
}

}  // namespace book_popup_detail
using namespace book_popup_detail;

// --- Growth step -------------------------------------------------------------------

void UISlot_CollectionBookStatus::DeclareFields(engine::WidgetFields<UISlot_CollectionBookStatus>& f) {
  using S = UISlot_CollectionBookStatus;
  f.Field("_txtGrowVal", &S::_txtGrowVal);
  f.Field("_txtGrowAbility1", &S::_txtGrowAbility1);
  f.Field("_txtGrowAbility2", &S::_txtGrowAbility2);
  f.Field("_imgAchieveIcon", &S::_imgAchieveIcon);
}

// Colours the three texts together, so the value and its abilities can't show different states.
void UISlot_CollectionBookStatus::Tint(bool reached) {
  const engine::Color& c = reached ? ck::kWhite : ck::kGrey;
  collection::kit::Tint(_txtGrowVal, c);
  collection::kit::Tint(_txtGrowAbility1, c);
  collection::kit::Tint(_txtGrowAbility2, c);
}

// Fills the slot from eight positional values: active, reached, threshold, two type and value
// pairs, buff type. A shorter list leaves the slot untouched, since reading it would run past the
// end. The threshold stays in _collectionVal for UpdateBuffInfo.
void UISlot_CollectionBookStatus::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->size() < 8) return;
  const auto& a = *args_;
  bool active = false, reached = false;
  eNetAbilityType t1{}, t2{};
  int64_t v1 = 0, v2 = 0;
  a[0].TryGet(active);
  a[1].TryGet(reached);
  a[2].TryGet(_collectionVal);
  a[3].TryGet(t1);
  a[4].TryGet(v1);
  a[5].TryGet(t2);
  a[6].TryGet(v2);
  a[7].TryGet(_buffType);
  ck::Label(_txtGrowVal, std::to_string(_collectionVal));
  // Both ability texts are blanked first, because a type of NONE skips its label below and would
  // otherwise leave text from an earlier Setup standing.
  ck::Label(_txtGrowAbility1, "");
  ck::Label(_txtGrowAbility2, "");
  Tint(false);
  if (active) {
    // The reached flag counts only for an active step; an inactive one keeps the grey tint and a
    // hidden icon even when reached is true.
    ck::SetOn(_imgAchieveIcon, reached);
    if (reached) Tint(true);
  } else {
    ck::SetOn(_imgAchieveIcon, false);
  }
  if (t1 != eNetAbilityType::NONE) ck::Label(_txtGrowAbility1, ck::StatLine("UI_ITEM_MINER_ABILITY_", t1, v1));
  if (t2 != eNetAbilityType::NONE) ck::Label(_txtGrowAbility2, ck::StatLine("UI_ITEM_MINER_ABILITY_", t2, v2));
}

// Rechecks the step against the live registered levels, without new arguments. With a threshold of
// 30, levels adding up to 30 light it and 29 leave it grey. A missing DataManager counts as a sum
// of 0.
void UISlot_CollectionBookStatus::UpdateBuffInfo(int64_t monsterCollectionIndex) {
  DataManager* dm = DataManager::inst();
  const int64_t sum =
      dm ? collection::LevelSum(dm->CollectionData().MonsterCollectionRegisterItems().Find(monsterCollectionIndex)) : 0;
  const bool reached = sum >= _collectionVal;
  ck::SetOn(_imgAchieveIcon, reached);
  Tint(reached);
}

// --- Stat list ---------------------------------------------------------------------

void UISlot_CollectionBuffItemInfo::DeclareFields(engine::WidgetFields<UISlot_CollectionBuffItemInfo>& f) {
  f.Field("_txtBuff", &UISlot_CollectionBuffItemInfo::_txtBuff);
}

// The label changes only when the first value is a string, so a row without one keeps what was
// shown before.
void UISlot_CollectionBuffItemInfo::Setup(const engine::AnyArgs& args_) {
  std::string text;
  if (args_ && !args_->empty() && (*args_)[0].TryGet(text)) ck::Label(_txtBuff, std::move(text));
}

void UIPopup_CollectionBuffInfo::DeclareFields(engine::WidgetFields<UIPopup_CollectionBuffInfo>& f) {
  f.Field("_btnBG", &UIPopup_CollectionBuffInfo::_btnBG);
  f.Field("_txtTitle", &UIPopup_CollectionBuffInfo::_txtTitle);
  LoopListField(f, "_buffItems", &UIPopup_CollectionBuffInfo::_buffItems, {"UISlot_CollectionBuffItemInfo", {600, 400}});
}

void UIPopup_CollectionBuffInfo::Awake() {
  Arvelin::UIPopup::Awake();
  ck::Click<UIPopup_CollectionBuffInfo>(_btnBG, this, [](UIPopup_CollectionBuffInfo& w) { w.Back(std::nullopt); });
}

// Shows ability sums under a title chosen by the caller. Opened without both values, it still
// appears, with an empty title and no lines.
VORN_OPEN_SHAPE(UIPopup_CollectionBuffInfo, OneOf<Args<>, Args<collection::AbilitySums, std::string>>)
void UIPopup_CollectionBuffInfo::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  collection::AbilitySums sums;
  std::string title;
  if (args_ && args_->size() >= 2) {
    (*args_)[0].TryGet(sums);
    (*args_)[1].TryGet(title);
  }
  ck::Label(_txtTitle, std::move(title));
  std::vector<std::string> lines;
  for (const auto& [type, value] : sums) lines.push_back(ck::StatLine("UI_COLLECTION_ABILITY_", type, value));
  if (_buffItems) _buffItems->InitItemSetupArguments(lines, 0);
  OpenUISound();
}

// --- Growth achievement ----------------------------------------------------------------

void UIPopup_CollectionGrowAchieve::DeclareFields(engine::WidgetFields<UIPopup_CollectionGrowAchieve>& f) {
  using W = UIPopup_CollectionGrowAchieve;
  f.Field("_txtTitle", &W::_txtTitle);
  f.Field("_txtCollectionType", &W::_txtCollectionType);
  LoopListField(f, "_abilityItems", &W::_abilityItems, {"UISlot_CollectionAbilityLine", {600, 400}});
  f.Field("_btnClose", &W::_btnClose);
}

void UIPopup_CollectionGrowAchieve::Awake() {
  Arvelin::UIPopup::Awake();
  ck::Click<UIPopup_CollectionGrowAchieve>(_btnClose, this, [](UIPopup_CollectionGrowAchieve& w) {
    if (!FinishReveal(w._abilityItems)) w.Back(std::nullopt);
  });
}

// Types without a title here give an empty string, and the popup title is then formatted around a
// blank.
std::string UIPopup_CollectionGrowAchieve::CollectionTypeToString(eCollectionType type) {
  switch (type) {
    case eCollectionType::HERO: return ck::Loc("UI_HERO_COLLECTION_TITLE");
    case eCollectionType::ITEM: return ck::Loc("UI_ITEM_COLLECTION_TITLE");
    case eCollectionType::PET: return ck::Loc("UI_PET_COLLECTION_TITLE");
    case eCollectionType::MONSTER: return ck::Loc("UI_MONSTER_COLLECTION_TITLE");
    default: return {};
  }
}

// Shows the abilities won by one collection group or by several at once. index picks the group
// that is named, and count says how many groups the popup stands for; without a count it stays 0
// and the name stands alone.
VORN_OPEN_SHAPE(UIPopup_CollectionGrowAchieve,
                OneOf<Args<>, Args<int64_t, std::shared_ptr<Utils::StatMap>, Opt<int32_t>>>)
void UIPopup_CollectionGrowAchieve::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int64_t index = 0;
  std::shared_ptr<Utils::StatMap> abilities;
  int32_t count = 0;
  if (args_ && args_->size() >= 2) {
    (*args_)[0].TryGet(index);
    (*args_)[1].TryGet(abilities);
    if (args_->size() >= 3 && !(*args_)[2].TryGet(count)) count = 0;
  }
  std::vector<std::string> lines;
  // The map is null when no arguments came, and the popup then opens without ability lines.
  if (abilities)
    for (const auto& [type, value] : *abilities)
      lines.push_back(ck::StatLine("UI_COLLECTION_ABILITY_", static_cast<eNetAbilityType>(type), value) + "\n");
  const auto row = detail::Row(TableManager::collectionBasicTable(), index);
  if (row) {
    ck::Label(_txtTitle, TableManager::GetLocalizeString("UI_POPUP_COLLECTION_COMPLETE",
                                                     {CollectionTypeToString(row->COLLECTION_TYPE)}));
    const std::string name = ck::Loc(row->COLLECTION_NAME_STRKEY.view());
    // The named group is itself part of count, so 3 groups give the name plus 2 others, while 0 or
    // 1 gives just the name.
    ck::Label(_txtCollectionType,
          count > 1 ? TableManager::GetLocalizeString("UI_POPUP_COLLECTION_COMPLETE_ETC", {name, count - 1}) : name);
  } else {
    // Without a table row the collection type is unknown, so the title falls back to the pet
    // wording and the name is blanked.
    ck::Label(_txtTitle, TableManager::GetLocalizeString("UI_POPUP_COLLECTION_COMPLETE",
                                                     {CollectionTypeToString(eCollectionType::PET)}));
    ck::Label(_txtCollectionType, "");
  }
  if (_abilityItems) {
    _abilityItems->InitItemSetupArguments(RevealRows(this, lines, _abilityItems), 0);
    _abilityItems->ItemPlayAnimation(0);
  }
  OpenUISound();
}

// Asks for the battle power refresh before the base class closes the popup. With no DataManager
// the refresh is skipped and the popup still closes.
void UIPopup_CollectionGrowAchieve::Close(engine::AnyArgs args_) {
  if (DataManager* dm = DataManager::inst()) dm->RefreshTeamBattlePower(true);
  Arvelin::UIPopup::Close(std::move(args_));
}

// The flag belongs to UIManager and not to the popup, so it would outlast the popup if it weren't
// cleared here.
void UIPopup_CollectionGrowAchieve::Hide() {
  Arvelin::UIPopup::Hide();
  UIManager::SetIsUsedUIEffectEvent(false);
}

void UIPopup_CollectionGrowAchieve::NextItemAnimation(int32_t idx) { Reveal(_abilityItems, idx); }

int32_t UIPopup_CollectionGrowAchieve::GetLoopScrollPlayAnimIdx() const {
  return _abilityItems ? _abilityItems->PlayAnimationIndex() : 0;
}

// --- Hero group grown --------------------------------------------------------------------

void UIPopup_CollectionBookComplete::DeclareFields(engine::WidgetFields<UIPopup_CollectionBookComplete>& f) {
  using W = UIPopup_CollectionBookComplete;
  f.Field("_txtTitle", &W::_txtTitle);
  LoopListField(f, "_abilityItems", &W::_abilityItems, {"UISlot_CollectionAbilityLine", {600, 400}});
  LoopListField(f, "_heros", &W::_heros, {"UISlot_CollectionCharCardInfo", {600, 200}});
  f.Field("_btnClose", &W::_btnClose);
}

void UIPopup_CollectionBookComplete::Awake() {
  Arvelin::UIPopup::Awake();
  ck::Click<UIPopup_CollectionBookComplete>(_btnClose, this, [](UIPopup_CollectionBookComplete& w) {
    if (!FinishReveal(w._abilityItems)) w.Back(std::nullopt);
  });
}

// Shows the growth of one hero group: its summed abilities, revealed line by line, beside cards of
// the group's heroes. Without both arguments the group index stays 0 and no ability lines are
// built.
VORN_OPEN_SHAPE(UIPopup_CollectionBookComplete, OneOf<Args<>, Args<int64_t, std::vector<HeroGrowAbility>>>)
void UIPopup_CollectionBookComplete::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int64_t heroCollection = 0;
  std::vector<HeroGrowAbility> sums;
  if (args_ && args_->size() >= 2) {
    (*args_)[0].TryGet(heroCollection);
    (*args_)[1].TryGet(sums);
  }
  ck::Label(_txtTitle, TableManager::GetLocalizeString("UI_POPUP_COLLECTION_COMPLETE", {ck::Loc("UI_HERO_COLLECTION_TITLE")}));
  std::vector<std::string> lines;
  for (const auto& s : sums)
    lines.push_back(ck::StatLine("UI_COLLECTION_ABILITY_", static_cast<eNetAbilityType>(s.abilityType), s.value) + "\n");
  if (_abilityItems) _abilityItems->InitItemSetupArguments(RevealRows(this, lines, _abilityItems), 0);
  if (_heros) {
    std::vector<UILoopScrollRect::Row> heroes;
    // Cards keep the table order that HeroIndexesOf returns and include heroes the player doesn't
    // own, since ownership isn't tested here.
    for (int64_t hero : collection::HeroIndexesOf(heroCollection))
      heroes.push_back(UILoopScrollRect::Row{engine::Any(false), engine::Any(hero)});
    _heros->InitItemSetupArguments(heroes, 0);
  }
  // The reveal starts only after both lists have their rows.
  if (_abilityItems) _abilityItems->ItemPlayAnimation(0);
  OpenUISound();
}

void UIPopup_CollectionBookComplete::Close(engine::AnyArgs args_) {
  if (DataManager* dm = DataManager::inst()) dm->RefreshTeamBattlePower(true);
  Arvelin::UIPopup::Close(std::move(args_));
}

void UIPopup_CollectionBookComplete::Hide() {
  Arvelin::UIPopup::Hide();
  UIManager::SetIsUsedUIEffectEvent(false);
}

void UIPopup_CollectionBookComplete::NextItemAnimation(int32_t idx) { Reveal(_abilityItems, idx); }

}  // namespace VORN
