/*
 * Draws a pawn's buffs as a row of pooled icons and as text rows of the detail popup. The factory
 * loads a sample icon asynchronously and then raises a flag on the event bus; from then on, rows
 * rent icons from its queue and give them back hidden. A row collects its pawn's buffs from
 * DataManager, groups them by ability and refills its icons by position, on Setup and on matching
 * BUFF_UPDATE events. A detail row picks its mark and name, then a coroutine counts the first buff
 * down and may post a buff update at the end.
 */
#include "ui/hud/team/UIEntry_BuffItem.h"

#include <cmath>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "framework/UIButton.h"
#include "pawns/core/PawnServices.h"
#include "runtime/Format.h"
#include "shell/BuffData.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "state/models/cBaronData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cBuffDebuffIconResourceTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIShow.h"

namespace VORN {

namespace {

constexpr const char* kFallbackIcon = "UI_ICON_SKILL_BUFF_ATK_IN";
constexpr int64_t kBaronPenaltySkill = -7000;

std::optional<std::string> AssetName(std::string_view key) {
  const auto record = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(std::string(key)));
  if (!record) return std::nullopt;
  return std::string(record->ASSET_NAME.view());
}

// The icon-resource key of an ability's icon group; none without records.
std::optional<std::string> IconKey(int64_t abilityIndex) {
  const auto ability = detail::Row(TableManager::skillAbilityTable(), abilityIndex);
  if (!ability) return std::nullopt;
  const auto resource = detail::Row(TableManager::buffDebuffIconResourceTable(), ability->ABILITY_ICON_GROUP);
  if (!resource) return std::nullopt;
  return std::string(resource->BUFFDEBUFF_ICON_ASSETKEY.view());
}

}  // namespace

// ---- The pool.

void UIEntry_BuffItemFactory::Setup(const engine::AnyArgs& args_) {
  engine::Transform* parent = nullptr;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(parent);
  // The root is made once, so the parent passed in counts on the first call alone; later calls
  // keep the pool where it hangs.
  if (!_buffItemParent) {
    engine::GameObject* root = engine::GameObject::Create("BUFF_ITEM_FACTORY");
    root->transform()->SetParent(parent, false);
    root->transform()->SetLocalScale({1, 1, 1});
    _buffItemParent = root;
  }
  auto ready = [] {
    if (EventManager* bus = EventManager::inst()) bus->SetIsBuffItemEventObservable(true);
  };
  if (_sampleBuffItem) {
    _sampleBuffItem->transform()->SetParent(_buffItemParent->transform(), false);
    _sampleBuffItem->gameObject()->SetActive(false);
    ready();
    return;
  }
  // A call during a running load leaves the work to that load, whose callback raises the flag.
  // Without this check a second sample would be instantiated.
  if (_isLoading) return;
  _isLoading = true;
  engine::Ref<UIEntry_BuffItemFactory> self(this);
  StartRoutine(Arvelin::BaseAssetManager::InstantiateAssetAsync<engine::GameObject>(
      "UISlot_Buff",
      [self, ready](engine::GameObject* go) {
        if (!self) return;
        // Cleared before the sample is checked, so after a failed load a later Setup can try
        // again. The flag on the bus stays untouched in that case.
        self->_isLoading = false;
        UISlot_Buff* sample = go ? go->GetComponent<UISlot_Buff>() : nullptr;
        if (!sample) {
          MyDebug::LogError("UIEntry_BuffItemFactory : Not find UISlot_Buff");
          return;
        }
        self->_sampleBuffItem = sample;
        go->transform()->SetParent(self->_buffItemParent->transform(), false);
        go->SetActive(false);
        ready();
      },
      _buffItemParent->transform()));
}

void UIEntry_BuffItemFactory::CreateBuffItem() {
  if (!_sampleBuffItem || !_buffItemParent) return;
  UISlot_Buff* copy = _sampleBuffItem->CreateItem(_buffItemParent->transform());
  if (!copy) return;
  copy->gameObject()->SetActive(true);
  copy->gameObject()->SetActive(false);
  _buffItemQueue.emplace_back(copy);
}

// Takes the oldest idle icon, making one only when the queue has none. The icon comes out
// inactive, and UISlot_Buff::Setup must activate it before Return will accept it.
UISlot_Buff* UIEntry_BuffItemFactory::Rent(engine::Transform* parent) {
  // Icons destroyed with their holders leave dead handles behind.
  while (!_buffItemQueue.empty() && !_buffItemQueue.front()) _buffItemQueue.pop_front();
  if (_buffItemQueue.empty()) CreateBuffItem();
  if (_buffItemQueue.empty()) return nullptr;
  UISlot_Buff* item = _buffItemQueue.front().Get();
  _buffItemQueue.pop_front();
  item->transform()->SetParent(parent, true);
  return item;
}

void UIEntry_BuffItemFactory::Return(UISlot_Buff* item) {
  if (!item) return;
  // Active means the icon's own flag; an inactive one is idle or already back.
  if (!item->gameObject()->activeSelf()) {
    MyDebug::LogError("UIEntry_BuffItemFactory.Return : the icon is not in use");
    return;
  }
  item->gameObject()->SetActive(false);
  if (_buffItemParent) item->transform()->SetParent(_buffItemParent->transform(), true);
  // The icon keeps its last ability, type and count while idle; UISlot_Buff::Setup compares
  // against these when it is rented again.
  _buffItemQueue.emplace_back(item);
}

// ---- One pawn's row.

UIEntry_BuffItem* UIEntry_BuffItem::Build(engine::GameObject& go) {
  // Children are reused by name, but components are added on each call: a second Build on the same
  // object would put another row, image and button on it.
  auto child = [&go](const char* name) {
    if (engine::Transform* found = go.transform()->Find(name)) return found->gameObject();
    engine::GameObject* made = engine::GameObject::Create(name);
    engine::EnsureRectTransform(made);
    made->transform()->SetParent(go.transform(), false);
    return made;
  };
  engine::EnsureRectTransform(&go);
  auto* row = go.AddComponent<UIEntry_BuffItem>();
  row->_buffSlotTM = child("_buffSlotTM")->transform();
  row->_debuffSlotTM = child("_debuffSlotTM")->transform();
  engine::GameObject* button = child("_btnBuffDetailView");
  auto* image = button->AddComponent<engine::Image>();
  auto* detail = button->AddComponent<Arvelin::UIButton>();
  detail->SetTargetGraphic(image);
  row->_btnBuffDetailView = detail;
  return row;
}

engine::Routine UIEntry_BuffItem::Start() {
  engine::Ref<UIEntry_BuffItem> self(this);
  if (_btnBuffDetailView)
    _btnBuffDetailView->onClick().AddListener([self] {
      if (self) UIManager::OpenWindow<UIPopup_BuffDetailView>(engine::AnyList{engine::Any(self->_pawnId)});
    });
  rx::AddTo(EventManager::OnEventAsObservable<cBuffUpdateEvent>(eEventType::BUFF_UPDATE)
                .Subscribe([self](const std::shared_ptr<cBuffUpdateEvent>& e) {
                  if (self && e && e->_pawnId == self->_pawnId) self->SetupBuffItem();
                }),
            this);
  co_return;
}

void UIEntry_BuffItem::Setup(const engine::AnyArgs& args_) {
  int32_t pawnId = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(pawnId);
  _pawnId = pawnId;
  SetupBuffItem();
}

// Rebuilds the row in place. An unknown pawn returns early and leaves the present icons standing.
void UIEntry_BuffItem::SetupBuffItem() {
  DataManager* dm = DataManager::inst();
  std::shared_ptr<cBasePawnData> pawn;
  if (!dm || !dm->TryGetPawnData(_pawnId, pawn) || !pawn) return;
  _gathered.clear();
  if (dm->IsUserPawn(_pawnId)) {
    // Held in a member because _gathered points at its elements: a copy local to this block would
    // be gone before GroupBuffs reads them. Penalties go in first, so their icons come first,
    // groups being in order of first appearance.
    _penalties = dm->BaronData().BaronPenalty();
    for (const sBuffData& b : _penalties) _gathered.push_back(&b);
  }
  for (const auto& entry : pawn->PassiveBuffDataDic()) _gathered.push_back(&entry.value);
  for (const auto& entry : pawn->BuffDataDic()) _gathered.push_back(&entry.value);
  bufflist::GroupBuffs(_gathered, _groups);
  // Counts shown icons, not groups. With groups of type BUFF, NONE, DEBUFF the NONE group is
  // skipped and i ends at 2, so positions 0 and 1 of _buffItems are filled without a gap.
  size_t i = 0;
  for (const bufflist::BuffGroup& group : _groups) {
    engine::Transform* container = nullptr;
    if (group.type == eNetBuffType::BUFF)
      container = _buffSlotTM.Get();
    else if (group.type == eNetBuffType::DEBUFF || group.type == eNetBuffType::MEZ)
      container = _debuffSlotTM.Get();
    else
      continue;
    if (!container) continue;
    UISlot_Buff* item = nullptr;
    if (i < _buffItems.size()) {
      item = _buffItems[i].Get();
      if (item && item->transform()->parent() != container) item->transform()->SetParent(container, true);
    }
    if (!item) {
      item = _buffItemFactory ? _buffItemFactory->Rent(container) : nullptr;
      if (!item) break;
      if (i < _buffItems.size())
        _buffItems[i] = item;
      else
        _buffItems.emplace_back(item);
    }
    item->Setup(group.abilityIndex, group.type, group.count);
    ++i;
  }
  // Surplus icons go back before the list is cut. With 5 icons and 3 shown groups, positions 3 and
  // 4 are returned and the list shrinks to 3; cutting first would lose the handles and leave those
  // icons on screen.
  for (size_t k = i; k < _buffItems.size(); ++k)
    if (_buffItemFactory && _buffItems[k]) _buffItemFactory->Return(_buffItems[k].Get());
  _buffItems.resize(i);
}

// Empties the row for reuse; Setup then rents afresh. The icons must be returned before the list
// is cleared, since these handles are the row's only record of them.
void UIEntry_BuffItem::Init(engine::AnyArgs args_) {
  Arvelin::UIEntry::Init(std::move(args_));
  for (const auto& item : _buffItems)
    if (_buffItemFactory && item) _buffItemFactory->Return(item.Get());
  _buffItems.clear();
}

// ---- One icon.

void UISlot_Buff::Setup(const engine::AnyArgs& args_) {
  int64_t ability = 0;
  eNetBuffType type = eNetBuffType::NONE;
  int32_t count = 0;
  if (args_ && args_->size() >= 3) {
    (*args_)[0].TryGet(ability);
    (*args_)[1].TryGet(type);
    (*args_)[2].TryGet(count);
  }
  Setup(ability, type, count);
}

// Writes only what differs from the last call. Count and ability start at -1, so a first call with
// count 0 still writes the label, while a repeat with the same ability and type keeps the sprite
// without another load.
void UISlot_Buff::Setup(int64_t abilityIndex, eNetBuffType type, int32_t count) {
  gameObject()->SetActive(true);
  if (count != _count) {
    _count = count;
    if (engine::Text* label = _txtStack.Get()) label->SetText(bufflist::StackLabel(count));
  }
  if (abilityIndex == _abilityIndex && type == _buffType) return;
  _abilityIndex = abilityIndex;
  _buffType = type;
  LoadIcon();
}

// Tries the ability's own icon name, then the fallback's. A missing ability, icon-resource or
// asset row leads to the fallback alike; if that has no asset row either, _iconName is empty and
// the image stays hidden.
void UISlot_Buff::LoadIcon() {
  if (engine::Image* image = _imgBuff.Get()) image->gameObject()->SetActive(false);
  // Without the stop, a late sprite for the former ability could land on top of the new one.
  if (_load) UIManagerSprites::StopLoadAtlasSprite(_load);
  _load = nullptr;
  std::optional<std::string> name;
  if (const auto key = IconKey(_abilityIndex)) name = AssetName(*key);
  if (!name) name = AssetName(kFallbackIcon);
  _iconName = name.value_or(std::string());
  if (!name) return;
  // The callback holds a Ref to the image and checks it, since the sprite can arrive after the
  // icon is destroyed.
  engine::Ref<engine::Image> image = _imgBuff;
  _load = UIManagerSprites::LoadBuffIcon(*name, [image](engine::Sprite* sprite) {
    if (engine::Image* i = image.Get()) {
      i->SetSprite(sprite);
      i->gameObject()->SetActive(sprite != nullptr);
    }
  });
}

UISlot_Buff* UISlot_Buff::CreateItem(engine::Transform* parent) const {
  // The engine copies templates only: the icon's own template stands for it.
  const auto* asset = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_Buff"));
  engine::GameObject* copy = asset ? engine::GameObject::Instantiate(asset, parent) : nullptr;
  return copy ? copy->GetComponent<UISlot_Buff>() : nullptr;
}

void UISlot_Buff::RegisterTemplates() {
  engine::Templates::RegisterDefault<UISlot_Buff>({}, [](engine::TemplateContext& t, UISlot_Buff& s) {
    s._imgBuff = t.Widget<engine::Image>("_imgBuff");
    s._txtStack = t.Widget<engine::Text>("_txtStack");
  });
  engine::Templates::RegisterDefault<UISlot_BuffDetailInfo>(
      {}, [](engine::TemplateContext& t, UISlot_BuffDetailInfo& s) {
        s._imgSkillMark = t.Widget<engine::Image>("_imgSkillMark");
        s._txtSkillName = t.Widget<engine::Text>("_txtSkillName");
        const int lines = t.Value("lineCount", 4);
        const float lineHeight = t.Value("lineHeight", 18.0f);
        // Icons and labels are appended in step, so index j means the same line in both lists and
        // in the buff data. The number of lines limits what RefreshBuffInfo shows: with the
        // default 4, a fifth buff has no line.
        for (int i = 0; i < lines; ++i) {
          const std::string at = "_buffInfo" + std::to_string(i);
          s._imgBuffInfos.emplace_back(t.Widget<engine::Image>(at + "/_imgBuffInfo"));
          engine::Text* label = t.Widget<engine::Text>(at + "/_txtBuffInfo");
          // RefreshBuffInfo reads this height back. At the default 18, one line gives a row of 30
          // + 18 = 48 and four give 30 + 72 = 102.
          if (engine::RectTransform* r = label->gameObject()->GetComponent<engine::RectTransform>())
            r->SetSizeDelta({200.0f, lineHeight});
          s._txtBuffInfos.emplace_back(label);
        }
      });
}

// ---- One row of the detail popup.

void UISlot_BuffDetailInfo::StopLoads() {
  if (_loadSpriteData) UIManagerSprites::StopLoadAtlasSprite(_loadSpriteData);
  _loadSpriteData = nullptr;
  if (_corSpriteLoad) UIManager::StopCor(_corSpriteLoad);
  _corSpriteLoad = {};
  for (const auto& load : _lineLoads)
    if (load) UIManagerSprites::StopLoadAtlasSprite(load);
  _lineLoads.clear();
}

void UISlot_BuffDetailInfo::OnDestroy() {
  StopLoads();
  Arvelin::UISlot::OnDestroy();
}

void UISlot_BuffDetailInfo::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->empty()) return;
  std::shared_ptr<UIPopup_BuffDetailView::cBuffDetailData> data;
  (*args_)[0].TryGet(data);
  _buffDetailData = std::move(data);
  if (!_buffDetailData) return;
  engine::Ref<engine::Image> mark = _imgSkillMark;
  ui::Show(mark.Get(), false);
  StopLoads();
  auto show = [mark](engine::Sprite* sprite) {
    if (engine::Image* image = mark.Get()) {
      image->SetSprite(sprite);
      image->gameObject()->SetActive(sprite != nullptr);
    }
  };
  const int64_t skillIndex = _buffDetailData->_skillIndex;
  const auto& buffs = _buffDetailData->_buffDatas;
  auto any = [&buffs](eBuffPassiveType type) {
    for (const sBuffData& b : buffs)
      if (b.PassiveType() == type) return true;
    return false;
  };
  const auto skill = detail::Row(TableManager::skillBasicTable(), skillIndex);
  std::optional<std::string> nameKey;
  // The first match wins, so the order is a priority: baron penalty, pet, guild, stance, peerage,
  // hot time, plain skill. A branch whose table row is missing is passed over; a PET buff without
  // a skill row, for instance, can still match HOT_TIME, which takes its name from the first buff.
  if (skillIndex == kBaronPenaltySkill) {
    _corSpriteLoad = UIManagerSprites::LoadSprite("UIAtlas_Content_MapMark", "SPR_Icon_MiniMap_Baron", show);
    nameKey = "UI_BARON_LIST_TITLE";
  } else if (any(eBuffPassiveType::PET) && skill) {
    _corSpriteLoad = UIManagerSprites::LoadSprite("UIAtlas_Common_HUD", "SPR_Btn_Hud_Pet", show);
    nameKey = std::string(skill->SKILL_NAME_STRKEY.view());
  } else if (any(eBuffPassiveType::GUILD) && skill) {
    _corSpriteLoad = UIManagerSprites::LoadSprite("UIAtlas_Common_HUD", "SPR_Btn_Hud_Guild", show);
    nameKey = std::string(skill->SKILL_NAME_STRKEY.view());
  } else if (const auto stance = any(eBuffPassiveType::STANCE)
                                     ? detail::Row(TableManager::stanceBasicTable(), skillIndex)
                                     : nullptr) {
    _corSpriteLoad = UIManagerSprites::LoadStanceIcon(stance->STANCE_INDEX, show);
    nameKey = std::string(stance->STANCE_NAME_STRKEY.view());
  } else if (any(eBuffPassiveType::PEERAGE) && skill) {
    _corSpriteLoad = UIManagerSprites::LoadSprite("UIAtlas_Icon_Peerage", "UI_ICON_PEERAGE_" + std::string(skill->SKILL_CODE.view()), show);
    nameKey = std::string(skill->SKILL_NAME_STRKEY.view());
  } else if (!buffs.empty() && std::any_of(buffs.begin(), buffs.end(), [](const sBuffData& b) {
               return b.EventBuffType() == eNetEvnetBuffType::HOT_TIME;
             })) {
    _corSpriteLoad = UIManagerSprites::LoadSprite("UIAtlas_Common_HUD", "UI_ICON_HOTTIME", show);
    nameKey = buffs.front().StrKey();
  } else if (skill) {
    _loadSpriteData = UIManagerSprites::LoadSkillIcon(skill, show);
    nameKey = std::string(skill->SKILL_NAME_STRKEY.view());
  }
  if (nameKey) _skillName = TableManager::GetLocalizeString(*nameKey, {});
  // One entry per buff, index for index. An unset entry marks a buff without an ability row. Both
  // lists are set together below, so RefreshBuffInfo tests the icon name alone before it reads the
  // text.
  _buffIconNames.assign(buffs.size(), std::nullopt);
  _buffInfos.assign(buffs.size(), std::nullopt);
  for (size_t j = 0; j < buffs.size(); ++j) {
    const auto ability = detail::Row(TableManager::skillAbilityTable(), buffs[j].AbilityIdx());
    if (!ability) continue;
    const auto resource = detail::Row(TableManager::buffDebuffIconResourceTable(), ability->ABILITY_ICON_GROUP);
    _buffIconNames[j] = resource ? std::string(resource->BUFFDEBUFF_ICON_ASSETKEY.view()) : std::string();
    _buffInfos[j] = TableManager::GetLocalizeString(ability->HUD_NAME_STRKEY.view(), {});
  }
  RefreshSkillName(0.0f);
  RefreshBuffInfo();
  // An old countdown left running would write its own time to the same label. The new one starts
  // only in an active hierarchy; elsewhere the row keeps the time just written.
  if (_corCooltime) StopRoutine(_corCooltime);
  _corCooltime = {};
  if (gameObject()->activeInHierarchy()) _corCooltime = StartRoutine(Cooltime());
}

void UISlot_BuffDetailInfo::RefreshAll() {
  RefreshSkillName(0.0f);
  RefreshBuffInfo();
}

// A value that truncates to 0 means the time is read from its source instead: the buff's arena
// time in an arena world, otherwise its end minus the real-time clock. So 1.5 shows 1 second,
// while 0.5 goes to the source.
void UISlot_BuffDetailInfo::RefreshSkillName(float seconds) {
  if (!_buffDetailData || _buffDetailData->_buffDatas.empty()) return;
  const sBuffData& first = _buffDetailData->_buffDatas.front();
  const std::string prefix = first.StackCount() > 0 ? runtime::Format("+{0} ", {first.StackCount()}) : std::string();
  int32_t whole = bufflist::TruncatedSeconds(seconds).value_or(0);
  if (whole == 0) {
    const DataManager* dm = DataManager::inst();
    if (dm && dm->IsCurArenaWorld())
      whole = bufflist::TruncatedSeconds(first.ArenaRemainSec()).value_or(0);
    else
      whole = bufflist::RoundedSeconds(first.EndSinceStartupSec() - engine::Time::realtimeSinceStartup()).value_or(0);
  }
  if (engine::Text* label = _txtSkillName.Get())
    label->SetText(prefix + _skillName + " " + bufflist::RemainTimeText(whole));
}

void UISlot_BuffDetailInfo::RefreshBuffInfo() {
  const size_t count = _buffDetailData ? _buffDetailData->_buffDatas.size() : 0;
  std::vector<float> heights;
  for (auto& load : _lineLoads)
    if (load) UIManagerSprites::StopLoadAtlasSprite(load);
  _lineLoads.clear();
  for (size_t j = 0; j < _txtBuffInfos.size(); ++j) {
    engine::Text* label = _txtBuffInfos[j].Get();
    engine::Image* icon = j < _imgBuffInfos.size() ? _imgBuffInfos[j].Get() : nullptr;
    if (j >= count) {
      ui::Show(label, false);
      ui::Show(icon, false);
      continue;
    }
    if (label) {
      engine::RectTransform* rect = label->gameObject()->GetComponent<engine::RectTransform>();
      heights.push_back(rect ? rect->sizeDelta().y : 0.0f);
    }
    ui::Show(icon, false);
    if (!_buffIconNames[j]) continue;
    std::optional<std::string> name = AssetName(*_buffIconNames[j]);
    if (!name) {
      std::string trimmed = *_buffIconNames[j];
      // Takes out the first "_IN" and tries again: UI_ICON_SKILL_BUFF_ATK_IN becomes
      // UI_ICON_SKILL_BUFF_ATK. The fallback comes only after both names have no asset row.
      if (const size_t at = trimmed.find("_IN"); at != std::string::npos) trimmed.erase(at, 3);
      name = AssetName(trimmed);
    }
    if (!name) name = AssetName(kFallbackIcon);
    if (name && icon) {
      engine::Ref<engine::Image> target(icon);
      _lineLoads.push_back(UIManagerSprites::LoadBuffIcon(*name, [target](engine::Sprite* sprite) {
        if (engine::Image* i = target.Get()) {
          i->SetSprite(sprite);
          i->gameObject()->SetActive(sprite != nullptr);
        }
      }));
    }
    if (label) {
      label->gameObject()->SetActive(true);
      const float value = _buffDetailData->_buffDatas[j].Value();
      // The number is formatted first and then put into the localized text, so 1500 reads 1,500
      // wherever the text has its {0}.
      label->SetText(runtime::Format(*_buffInfos[j], {runtime::Format("{0:###,##0}", {value})}));
    }
  }
  _height = bufflist::DetailRowHeight(heights);
  if (engine::RectTransform* rect = Rect()) rect->SetSizeDelta({rect->sizeDelta().x, _height});
}

// Counts in steps of one game second and refreshes the label after each. From 2.5 it passes on
// 1.5, 0.5 and -0.5; the last two truncate to 0 and so make RefreshSkillName read the time from
// its source.
engine::Routine UISlot_BuffDetailInfo::Cooltime() {
  if (!_buffDetailData || _buffDetailData->_buffDatas.empty()) co_return;
  // Taken by value, with the pawn id and arena flag, because the countdown lives across waits and
  // must not depend on _buffDetailData staying the same.
  const sBuffData first = _buffDetailData->_buffDatas.front();
  const int32_t pawnId = _buffDetailData->_pawnId;
  const DataManager* dm = DataManager::inst();
  const bool arena = dm && dm->IsCurArenaWorld();
  float remain = arena ? first.ArenaRemainSec() : first.EndSinceStartupSec() - engine::Time::realtimeSinceStartup();
  // A buff already over when the row was set up raises no update: the view
  // would rebuild this row at once, and again.
  const bool counted = remain > 0.0f;
  while (remain > 0.0f) {
    remain -= 1.0f;
    float step = 1.0f;
    if (arena) {
      IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
      // The speed is asked for at every step, so a change of play speed takes effect at the next
      // one. At speed 2 a game second lasts 1 / 2 = 0.5 real seconds; without a zone, or at 0 or
      // below, the step is one real second.
      const float speed = zone ? zone->ArenaPlaySpeed() : 1.0f;
      if (speed > 0.0f) step = 1.0f / speed;
    }
    co_await engine::WaitForSecondsRealtime{step};
    RefreshSkillName(remain);
  }
  // Cleared before the event: the update can lead to Setup on this same row, which would otherwise
  // try to stop the routine it is being called from.
  _corCooltime = {};
  if (counted && first.PassiveType() == eBuffPassiveType::NONE)
    if (EventManager* bus = EventManager::inst()) bus->OnBuffUpdateEvent(pawnId);
}

}  // namespace VORN
