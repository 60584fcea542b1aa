/*
 * Describes a hero's stances in words, shows them one at a time and lets the player unlock one
 * with an item. StanceOptionText and UnlockCondition turn table rows into texts, and
 * UIEntry_StanceInfo puts them on screen for the hero uid and stance index it was given.
 * UIEntry_StanceInfoGroup deals a hero's stances out to its entries and switches which one is
 * visible. The unlock button opens the popup, which checks the item count and sends the request.
 * After a successful reply the popup first marks the stance unlocked on the hero and then raises
 * the stance event, on which the entry fills itself again.
 */
#include "ui/screens/character/growth/UIEntry_StanceInfo.h"

#include <string>
#include <utility>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Team_records.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Format.h"
#include "shell/AssetManager.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "state/cSkillData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/character/growth/GrowthWidgets.h"

namespace VORN {

namespace growth_stance_types {
VORN_REGISTER_TYPE(UIEntry_StanceInfo)
VORN_REGISTER_TYPE(UIEntry_StanceInfoGroup)
VORN_REGISTER_TYPE(UIPopup_CharacterStanceUnlock)
}  // namespace growth_stance_types

namespace {

using ValueRow = std::shared_ptr<tbl::cSkillAbilityValueTable_Record>;

// The texts are built from the skill's level 1 row, whatever level the hero's own skill has. The
// result is null if the table has no such row, and the callers test for that.
std::shared_ptr<tbl::cSkillLevelTable_Record> FirstLevel(int64_t skillIndex) {
  return detail::Row(TableManager::skillLevelTable(), skillIndex, int64_t{1});
}

ValueRow AbilityValue(int64_t index) { return detail::Row(TableManager::skillAbilityValueTable(), index); }

// Gathers the five numbered columns so that they can be looped over. Zeros are kept in place:
// StanceOptionText skips them, whereas the popup matches array position to label position.
std::array<int64_t, 5> ValueIndexes(const tbl::cSkillLevelTable_Record& r) {
  return {r.SKILL_ABILITYVALUE_INDEX_01, r.SKILL_ABILITYVALUE_INDEX_02, r.SKILL_ABILITYVALUE_INDEX_03,
          r.SKILL_ABILITYVALUE_INDEX_04, r.SKILL_ABILITYVALUE_INDEX_05};
}

std::string StanceText(std::string_view key) { return TableManager::GetLocalizeString(key); }

// Uid 0 stands for "not owned" and is answered with null without asking the DataManager.
std::shared_ptr<cCharacterData> OwnedHero(uint64_t uid) {
  DataManager* dm = DataManager::inst();
  return dm && uid != 0 ? dm->GetHaveCharacterData(uid) : nullptr;
}

}  // namespace

// Builds one text with a line per fact: attack form, passive options, hit damage, hit counts,
// speed and distance. The last line ends in a line break too. Missing rows drop their line, but
// the final three come straight from the stance row, so the result is never empty.
std::string StanceOptionText(const tbl::cStanceBasicTable_Record& stance) {
  std::string out;
  const auto line = [&out](const std::string& text) { out += text + "\n"; };
  const auto attack = FirstLevel(stance.SKILL_INDEX);
  // The attack's first ability value serves twice, for the attack form here and for the hit damage
  // further down; without it both lines are left out.
  const ValueRow attackValue = attack ? AbilityValue(attack->SKILL_ABILITYVALUE_INDEX_01) : nullptr;
  if (attackValue && attackValue->FORM_TYPE != eNetAtkFormType::NONE) {
    // Two lookups are nested: the enum's text completes a string key, and the localised result of
    // that key is then inserted into the sentence of the line.
    const std::string form = StanceText(runtime::Format("UI_STRING_ATK_FORM_TYPE_FORMAT_{0}",
                                               {EnumText(attackValue->FORM_TYPE)}));
    line(TableManager::GetLocalizeString("UI_CHARACTER_SKILL_ATK_FROM_TYPE_DESC", {form}));
  }
  if (const auto passive = FirstLevel(stance.PASSIVE_SKILL_INDEX)) {
    // The non-zero indexes in order; a missing row still takes its position.
    int filled = 0;
    for (int64_t index : ValueIndexes(*passive)) {
      if (index == 0) continue;
      // Zeros are skipped before the count. For indexes {7, 0, 9, 0, 0}, index 7 is tested with
      // filled at 0 and 9 with filled at 1. The loop ends at the first non-zero index beyond
      // MAX_STANCE_OPTION_COUNT.
      if (filled++ >= UIEntry_StanceInfo::MAX_STANCE_OPTION_COUNT) break;
      const ValueRow value = AbilityValue(index);
      if (!value) continue;
      const auto v = static_cast<float>(value->ABILITY_TYPE_VALUE_01);
      const auto ability = detail::Row(TableManager::skillAbilityTable(), value->SKILL_ABILITY_INDEX);
      // A value of 0 or an unknown ability gives no line, though its index has already used up one
      // of the counted positions.
      if (v == 0.0f || !ability) continue;
      line(TableManager::GetLocalizeString(ability->HUD_NAME_STRKEY, {v}));
    }
  }
  if (attackValue && attackValue->ABILITY_TYPE_VALUE_01 > 0) {
    if (const auto ability = detail::Row(TableManager::skillAbilityTable(), attackValue->SKILL_ABILITY_INDEX)) {
      std::string pattern = StanceText("UI_CHARACTER_SKILL_NORMAL_HIT_DAMAGE");
      // Abilities other than DMG are shown as a percentage. The coloured percent sign is added to
      // the pattern before formatting, so it follows whatever the localised pattern ends with.
      if (ability->ABILITY_TYPE != eNetAbilityType::DMG) pattern += "<color=#F07319>%</color>";
      line(runtime::Format(pattern, {attackValue->ABILITY_TYPE_VALUE_01}));
    }
  }
  line(TableManager::GetLocalizeString("UI_CHARACTER_SKILL_NORMAL_HIT_COUNT",
                                       {stance.COMBO_COUNT_01, stance.COMBO_COUNT_02, stance.COMBO_COUNT_03}));
  line(TableManager::GetLocalizeString("UI_CHARACTER_SKILL_NORMAL_HIT_SPEED", {stance.ASPD}));
  line(TableManager::GetLocalizeString("UI_CHARACTER_SKILL_NORMAL_HIT_DISTANCE", {stance.ATTACK_RANGE}));
  return out;
}

// Answers the text of the condition and whether the unlock button belongs next to it. The owned
// hero may be null, in which case only a tier condition can be reported.
StanceCondition UnlockCondition(const tbl::cStanceBasicTable_Record& stance, const cCharacterData* owned) {
  // A tier condition wins over the items and never offers the button. It is returned without
  // looking at the hero, so the text appears for an unlocked stance as well.
  if (stance.GET_TIER_LEVEL > 0)
    return {TableManager::GetLocalizeString("UI_SKILL_LIMIT_CONDITION", {stance.GET_TIER_LEVEL}), false};
  // The second item has precedence. With 02 set to 50 and 01 set to 40 the text names item 50, and
  // item 40 is used only if 50 has no table row. An unlocked stance or a missing hero skips both
  // and ends in the default condition.
  for (int64_t item : {stance.GET_ITEM_INDEX_02, stance.GET_ITEM_INDEX_01}) {
    if (item == 0 || !owned || owned->IsUnlockStance(stance.STANCE_INDEX)) continue;
    const auto row = detail::Row(TableManager::itemBasicTable(), item);
    if (!row) continue;
    return {TableManager::GetLocalizeString("UI_STANCE_LIMIT_CONDITION", {StanceText(row->ITEM_NAME_STRKEY)}), true};
  }
  return {};
}

// --- Stance entry ------------------------------------------------------------------

void UIEntry_StanceInfo::DeclareFields(engine::WidgetFields<UIEntry_StanceInfo>& f) {
  using E = UIEntry_StanceInfo;
  f.Field("_imgStanceIcon", &E::_imgStanceIcon);
  f.Field("_txtStanceName", &E::_txtStanceName);
  f.Field("_txtStanceDesc", &E::_txtStanceDesc);
  f.Field("_txtStanceOption", &E::_txtStanceOption);
  f.Field("_txtCostumOption", &E::_txtCostumOption);
  f.Field("_txtStanceRequireCharLv", &E::_txtStanceRequireCharLv);
  f.Field("_btnStanceUnlock", &E::_btnStanceUnlock);
}

void UIEntry_StanceInfo::Awake() {
  Arvelin::UIEntry::Awake();
  if (_txtCostumOption) _txtCostumOption->gameObject()->SetActive(false);
}

engine::Routine UIEntry_StanceInfo::Start() {
  engine::Ref<UIEntry_StanceInfo> self(this);
  if (_btnStanceUnlock)
    _btnStanceUnlock->onClick().AddListener([self] {
      // Uid and stance are read at the moment of the click, so the popup gets the values of the
      // latest Setup, not those from when the listener was added.
      if (self)
        UIManager::OpenWindow<UIPopup_CharacterStanceUnlock>(
            engine::AnyList{engine::Any(self->_characterUid), engine::Any(self->_stanceIndex)});
    });
  _stanceUpdate =
      EventManager::OnEventAsObservable<cUserCharacterUpdateStanceEvent>(eEventType::USER_CHARACTER_UPDATE_STANCE)
          .Subscribe([self](const std::shared_ptr<cUserCharacterUpdateStanceEvent>& e) {
            // Only the hero is compared, not the stance, so any entry showing a stance of that
            // hero refreshes. An entry that has not been given a stance yet is left out.
            if (self && e && e->_charUid == self->_characterUid && self->_stanceIndex != 0) self->Fill();
          });
  co_return;
}

void UIEntry_StanceInfo::OnDestroy() {
  _stanceUpdate.Dispose();
  Arvelin::UIEntry::OnDestroy();
}

// Expects the hero's uid first and the stance index second. Both are read into locals before
// anything is stored, so incomplete or mistyped arguments leave the entry as it was. Stance 0 is
// accepted and hides the entry.
void UIEntry_StanceInfo::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->size() < 2) return;
  uint64_t uid = 0;
  int64_t stance = 0;
  if (!(*args_)[0].TryGet(uid) || !(*args_)[1].TryGet(stance)) return;
  _characterUid = uid;
  _stanceIndex = stance;
  gameObject()->SetActive(stance != 0);
  if (stance != 0) Fill();
}

// Rewrites the entry from the two stored indexes, which is why the stance event can call it
// without arguments. An unknown stance is logged and the old contents stay.
void UIEntry_StanceInfo::Fill() {
  const auto stance = detail::Row(TableManager::stanceBasicTable(), _stanceIndex);
  if (!stance) {
    MyDebug::LogErrorFormat("UIEntry_StanceInfo : no stance row {0}", {_stanceIndex});
    return;
  }
  engine::Ref<UIEntry_StanceInfo> self(this);
  UIManagerSprites::LoadStanceIcon(stance, [self](engine::Sprite* s) {
    if (self && self->_imgStanceIcon) self->_imgStanceIcon->SetSprite(s);
  });
  if (_txtStanceName) _txtStanceName->SetText(StanceText(stance->STANCE_NAME_STRKEY));
  if (_txtStanceDesc) _txtStanceDesc->SetText(StanceText(stance->STANCE_DESC_STRKEY));
  if (_txtStanceOption) {
    _txtStanceOption->gameObject()->SetActive(true);
    _txtStanceOption->SetText(StanceOptionText(*stance));
  }
  // Hidden first and shown again only if the condition asks for it, so an entry refilled after an
  // unlock loses its button.
  if (_btnStanceUnlock) _btnStanceUnlock->gameObject()->SetActive(false);
  const auto hero = OwnedHero(_characterUid);
  // The raw pointer is good for this call because the local shared pointer holds the hero until
  // Fill returns.
  const StanceCondition condition = UnlockCondition(*stance, hero.get());
  if (_txtStanceRequireCharLv) _txtStanceRequireCharLv->SetText(condition.text);
  if (_btnStanceUnlock) _btnStanceUnlock->gameObject()->SetActive(condition.unlockButton);
}

// --- Stance group ------------------------------------------------------------------------

void UIEntry_StanceInfoGroup::DeclareFields(engine::WidgetFields<UIEntry_StanceInfoGroup>&) {}

void UIEntry_StanceInfoGroup::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  const auto hero = Extensions::ParseParameter<std::shared_ptr<cCharacterData>>(args_, index, nullptr);
  // Entry i takes the hero's stance i. An entry without a matching stance is not set up, only
  // hidden.
  for (size_t i = 0; i < _entryStanceInfos.size(); ++i) {
    UIEntry_StanceInfo* entry = _entryStanceInfos[i].Get();
    if (!entry) continue;
    if (hero && i < hero->StanceDatas().size() && hero->StanceDatas()[i])
      entry->Setup(engine::AnyList{engine::Any(hero->Uid()), engine::Any(hero->StanceDatas()[i]->TableIndex())});
    // Has to come after the entry's Setup, which activates the entry for a non-zero stance; the
    // other way round, the stances would be shown on top of each other.
    entry->gameObject()->SetActive(false);
  }
  if (_entryStanceInfos[0]) _entryStanceInfos[0]->gameObject()->SetActive(true);
}

// Index 0 keeps the current view. Any other index shows the entry that matches it and hides the
// rest, so an index that no entry carries hides them all.
void UIEntry_StanceInfoGroup::RefreshStanceUI(int64_t stanceIndex) {
  if (stanceIndex == 0) return;
  for (const auto& entry : _entryStanceInfos)
    if (entry) entry->gameObject()->SetActive(entry->IsMatchStanceIndex(stanceIndex));
}

// --- Unlock popup ---------------------------------------------------------------------------

void UIPopup_CharacterStanceUnlock::DeclareFields(engine::WidgetFields<UIPopup_CharacterStanceUnlock>& f) {
  using P = UIPopup_CharacterStanceUnlock;
  f.Field("_imgStance", &P::_imgStance);
  f.Field("_txtStanceName", &P::_txtStanceName);
  f.Field("_txtStanceDesc", &P::_txtStanceDesc);
  f.Field("_btnCancel", &P::_btnCancel);
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnUnlock", &P::_btnUnlock);
}

// The marker object doubles as the state: Fill switches it on when the item count suffices, and
// OnClickUnlock reads it back here. Anything that toggles the object for looks alone would also
// change whether a request may be sent.
bool UIPopup_CharacterStanceUnlock::isUnlockPossible() const { return _unlockPossible && _unlockPossible->activeSelf(); }

engine::Routine UIPopup_CharacterStanceUnlock::Start() {
  engine::Ref<UIPopup_CharacterStanceUnlock> self(this);
  const auto close = [] { UIManager::CloseWindow<UIPopup_CharacterStanceUnlock>(false); };
  if (_btnCancel) _btnCancel->onClick().AddListener(close);
  if (_btnClose) _btnClose->onClick().AddListener(close);
  if (_btnUnlock)
    _btnUnlock->onClick().AddListener([self] {
      if (self) self->OnClickUnlock();
    });
  co_return;
}

// Takes the hero uid and the stance index, each 0 if absent. Option labels, button and stance are
// reset before the arguments are read, so nothing from an earlier opening shows through.
VORN_OPEN_SHAPE(UIPopup_CharacterStanceUnlock, Opt<uint64_t>, Opt<int64_t>)
void UIPopup_CharacterStanceUnlock::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  _stanceBasicTableRecord = nullptr;
  _stanceIndex = 0;
  for (const auto& label : _txtStanceOptions)
    if (label) label->gameObject()->SetActive(false);
  if (_btnUnlock) _btnUnlock->SetInteractable(true);
  int index = 0;
  _characterUid = Extensions::ParseParameter<uint64_t>(args_, index, 0);
  _stanceIndex = Extensions::ParseParameter<int64_t>(args_, index, 0);
  const auto stance = detail::Row(TableManager::stanceBasicTable(), _stanceIndex);
  // A stance without a row, or with neither unlock item, gives this popup nothing to offer, so it
  // closes itself before Fill is started.
  if (!stance || (stance->GET_ITEM_INDEX_01 == 0 && stance->GET_ITEM_INDEX_02 == 0)) {
    UIManager::CloseWindow<UIPopup_CharacterStanceUnlock>(false);
    return;
  }
  _stanceBasicTableRecord = stance;
  // Off before Fill starts, because Fill waits for the icon first; a click during that wait gets
  // the missing-item message instead of sending a request.
  if (_unlockPossible) _unlockPossible->SetActive(false);
  StartRoutine(Fill());
}

engine::Routine UIPopup_CharacterStanceUnlock::Fill() {
  // The local copy keeps the row alive across the wait below, even if another Open resets the
  // member meanwhile.
  const auto stance = _stanceBasicTableRecord;
  if (!stance) co_return;
  engine::Ref<UIPopup_CharacterStanceUnlock> self(this);
  auto showStance = [self](engine::Sprite* s) {
    if (self && self->_imgStance) self->_imgStance->SetSprite(s);
  };
  co_await AssetManager::LoadStanceIcon(stance->STANCE_INDEX, std::move(showStance));
  // The popup can be destroyed while the icon loads, so no member may be touched after the wait
  // before this test.
  if (!self) co_return;
  if (_txtStanceName) _txtStanceName->SetText(StanceText(stance->STANCE_NAME_STRKEY));
  if (_txtStanceDesc) _txtStanceDesc->SetText(StanceText(stance->STANCE_DESC_STRKEY));
  const auto passive = FirstLevel(stance->PASSIVE_SKILL_INDEX);
  if (!passive) co_return;
  const auto indexes = ValueIndexes(*passive);
  for (size_t k = 0; k < _txtStanceOptions.size(); ++k) {
    Arvelin::UITextTMP* label = _txtStanceOptions[k].Get();
    if (!label) continue;
    // The number of labels comes from the template and may exceed the five indexes; labels beyond
    // them get no value and stay blank.
    const ValueRow value = k < indexes.size() ? AbilityValue(indexes[k]) : nullptr;
    const auto ability =
        value && value->SKILL_ABILITY_INDEX != 0 ? detail::Row(TableManager::skillAbilityTable(), value->SKILL_ABILITY_INDEX)
                                                 : nullptr;
    // Open has already hidden the labels, so a skipped one only needs its text cleared. Labels do
    // not close up: if the second index yields no ability, the second label stays hidden and the
    // third option still appears on the third.
    if (!ability) {
      label->SetText(std::string());
      continue;
    }
    label->gameObject()->SetActive(true);
    label->SetText(TableManager::GetLocalizeString(ability->HUD_NAME_STRKEY,
                                                   {static_cast<float>(value->ABILITY_TYPE_VALUE_01)}));
  }
  // Same precedence as in UnlockCondition: the second item is pictured if there is one, otherwise
  // the first. The count below is asked for with both indexes.
  const int64_t shown = stance->GET_ITEM_INDEX_02 != 0 ? stance->GET_ITEM_INDEX_02 : stance->GET_ITEM_INDEX_01;
  if (_requireItemIcon) _requireItemIcon->Setup(engine::AnyList{engine::Any(std::make_shared<cItemData>(shown))});
  DataManager* dm = DataManager::inst();
  const int64_t owned = dm ? dm->GetItemTotalCount(stance->GET_ITEM_INDEX_02, stance->GET_ITEM_INDEX_01) : 0;
  // One item is enough. Owning 0 gives a red "0/1" and no unlock; owning 3 gives "3/1" in the
  // normal colour and allows it.
  if (_unlockPossible) _unlockPossible->SetActive(owned >= 1);
  if (_requireItemIcon)
    _requireItemIcon->SetCount(owned < 1 ? std::string("<color=red>0/1</color>") : runtime::Format("{0}/1", {owned}));
}

// Sends the unlock request if Fill found an item. The hero is changed only once the server has
// answered with success, never ahead of the reply.
void UIPopup_CharacterStanceUnlock::OnClickUnlock() {
  if (!isUnlockPossible()) {
    Utils::OpenMsg("ERRMSG_HAVE_NOT_ITEM");
    return;
  }
  // One request at a time: the button answers again with the reply.
  if (_btnUnlock) _btnUnlock->SetInteractable(false);
  engine::Ref<UIPopup_CharacterStanceUnlock> self(this);
  NetworkManager::inst().SendStanceUnlock(
      _characterUid, _stanceIndex, [self](std::shared_ptr<NetPacket::C2S::sNetRecv_StanceUnlockT> reply) {
        if (!reply) return;
        // Comes before the result is examined, so the button can be pressed again after a refusal
        // too. The popup may have been destroyed while the request was under way, hence the test
        // of self.
        if (self && self->_btnUnlock) self->_btnUnlock->SetInteractable(true);
        if (reply->Result == eNetResultType::NOT_FOUND_ITEM) {
          Utils::OpenMsg("ERRMSG_HAVE_NOT_ITEM");
          return;
        }
        if (reply->Result != eNetResultType::SUCCESS) {
          MyDebug::LogErrorFormat("RecvPkt_StanceUnlock ({0})", {EnumNameeNetResultType(reply->Result)});
          Utils::OpenErrorMsg(reply->Result);
          return;
        }
        MyDebug::LogNet(runtime::Format("RecvPkt_StanceUnlock ({0})", {EnumNameeNetResultType(reply->Result)}));
        // The popup's own hero and stance: the reply need not echo them.
        if (!self) return;
        const auto hero = OwnedHero(self->_characterUid);
        if (!hero) return;
        // The hero must be updated before the event goes out: UIEntry_StanceInfo reacts to it by
        // asking the hero whether the stance is unlocked, and would otherwise keep offering the
        // button.
        hero->UnlockStance(self->_stanceIndex);
        if (auto* bus = EventManager::inst()) bus->OnUserCharacterUpdateStance(hero->Uid());
        UIManager::CloseWindow<UIPopup_CharacterStanceUnlock>(false);
      });
  MyDebug::LogNet("SendPkt_StanceUnlock");
}

// Creates the entries and links them to the group, whose DeclareFields binds nothing, so Setup and
// RefreshStanceUI depend on the assignments made here.
UIEntry_StanceInfoGroup* BuildStanceInfoGroupAt(engine::TemplateContext& t, const std::string& path) {
  auto* group = t.Widget<UIEntry_StanceInfoGroup>(path);
  for (size_t i = 0; i < group->_entryStanceInfos.size(); ++i) {
    auto* entry = t.Widget<UIEntry_StanceInfo>(path + "/_entryStanceInfos/" + std::to_string(i));
    growth_ui::Place(entry->_btnStanceUnlock.Get(), {200.0f, -150.0f}, {140.0f, 60.0f});
    // One stance's details show at a time, on one spot: the first until a stance is chosen.
    if (i > 0) entry->gameObject()->SetActive(false);
    group->_entryStanceInfos[i] = entry;
  }
  return group;
}

void RegisterStanceTemplates() {
  RegisterWindowTemplate<UIPopup_CharacterStanceUnlock>([](engine::TemplateContext& t, UIPopup_CharacterStanceUnlock& p) {
    // Five labels by default, one for each ability value column that Fill reads; a template may
    // give another number.
    const int options = t.Value("options", 5);
    for (int i = 0; i < options; ++i)
      p._txtStanceOptions.push_back(t.Widget<Arvelin::UITextTMP>("_txtStanceOptions/" + std::to_string(i)));
    p._unlockPossible = t.Child("_unlockPossible");
    // The item icon is a copy of a shared asset. If the asset cannot be loaded the popup is built
    // without it, and Fill then leaves out the icon and its count text.
    auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_ItemIcon"));
    if (original) {
      engine::GameObject* icon = engine::GameObject::Instantiate(original, t.root().transform());
      icon->SetName("_requireItemIcon");
      p._requireItemIcon = icon->GetComponent<UISlot_ItemIcon>();
    }
    growth_ui::Place(p._btnUnlock.Get(), {200.0f, -250.0f}, {160.0f, 60.0f});
    growth_ui::Place(p._btnCancel.Get(), {-200.0f, -250.0f}, {160.0f, 60.0f});
    growth_ui::Place(p._btnClose.Get(), {400.0f, 350.0f}, {60.0f, 60.0f});
  });
}

}  // namespace VORN
