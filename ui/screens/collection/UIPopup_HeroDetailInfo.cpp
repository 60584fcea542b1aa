/*
 * Fills the hero popup from one character index, with a single lookup in DataManager deciding
 * between the owned and the unowned look. The name and the source text come from tables, so they
 * show for either kind, while the stances, the skills and the two buttons need the character data
 * that Open stores in _charData. SetStances writes into slots that RegisterHeroDetailInfoTemplate
 * has built beforehand. The job icon and the portrait come through loading routines, which Open
 * starts after the rest is in place.
 */
#include "ui/screens/collection/UIPopup_HeroDetailInfo.h"

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/math/Color.h"
#include "engine/ui/Templates.h"
#include "framework/ExtensionsUI.h"
#include "shell/AssetManager.h"
#include "shell/PopupServices.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cSkillData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cHeroCollectionTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/collection/CollectionWidgetKit.h"
#include "ui/screens/items/ItemScreenArgs.h"
#include "world/manager/WorldManager.h"

namespace VORN {

namespace hero_detail_types {
VORN_REGISTER_TYPE(UIPopup_HeroDetailInfo)
}

namespace ck = collection::kit;

// The stance slots are not bound here; RegisterHeroDetailInfoTemplate fills characterStanceSkills
// itself.
void UIPopup_HeroDetailInfo::DeclareFields(engine::WidgetFields<UIPopup_HeroDetailInfo>& f) {
  using P = UIPopup_HeroDetailInfo;
  f.Field("_imgPortrait", &P::_imgPortrait);
  f.Field("_imgType", &P::_imgType);
  f.Field("_txtName", &P::_txtName);
  f.Field("_txtAcquireInfo", &P::_txtAcquireInfo);
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_btnCostume", &P::_btnCostume);
  f.Field("_btnHero", &P::_btnHero);
  f.Field("_areaStance", &P::_areaStance);
  f.Field("_areaLock", &P::_areaLock);
}

void UIPopup_HeroDetailInfo::Awake() {
  Arvelin::UIPopup::Awake();
  // The costume and hero handlers read _charData through self when clicked, not when Awake runs,
  // so they act on the hero of the latest Open.
  engine::Ref<UIPopup_HeroDetailInfo> self(this);
  if (_btnClose)
    Arvelin::Extensions::SetEvent(_btnClose.Get(), [] { UIManager::CloseWindow<UIPopup_HeroDetailInfo>(false); });
  if (_btnCostume)
    Arvelin::Extensions::SetEvent(_btnCostume.Get(), [self] {
      if (self) self->OnClickCostume();
    });
  if (_btnHero)
    Arvelin::Extensions::SetEvent(_btnHero.Get(), [self] {
      if (!self) return;
      UIManager::OpenWindow(UIManager::ResolveWindowType("UIPanel_CharacterManage_New", Arvelin::UIPanel::StaticType()),
                            engine::AnyList{engine::Any(self->_charData)});
    });
}

void UIPopup_HeroDetailInfo::OnClickCostume() {
  // A PvE world refuses the dress room with a message, before any character data is looked at.
  auto* dm = DataManager::inst();
  if (dm && dm->IsCurPvEWorld()) {
    constexpr const char* kKey = "ERRMSG_DUNGEON_PLAY_NOT_FUNCTION";
    Utils::Popups().OpenKeyedMessagePanel(kKey, ck::Loc(kKey), std::nullopt);
    return;
  }
  if (!_charData) return;
  if (auto* wm = WorldManager::inst()) wm->OpenDressRoomWorld(_charData->TableIndex(), _charData->ClothesCostumeIndex(), nullptr);
}

VORN_OPEN_SHAPE(UIPopup_HeroDetailInfo, Opt<int64_t>)
void UIPopup_HeroDetailInfo::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  _characterIndex = items::ArgOr(args_, 0, int64_t{0});
  // Dropped before the lookup, so that a failed one, or no DataManager, leaves the hero unowned
  // instead of keeping the one from the previous Open.
  _charData.reset();
  if (auto* dm = DataManager::inst()) dm->TryGetCharacterData(_characterIndex, _charData);
  const auto basic = detail::Row(TableManager::characterBasicTable(), _characterIndex);
  if (_txtName) _txtName->SetText(basic ? ck::Loc(basic->CHARACTER_NAME_STRKEY.view()) : std::string());
  std::shared_ptr<tbl::cHeroCollectionTable_Record> source;
  detail::ForEachRow(TableManager::heroCollectionTable(), [&](const auto& r) {
    // The first matching row wins: the scan runs on over the table, and the test on source keeps
    // later rows for the same hero from replacing it.
    if (!source && r && r->HERO_INDEX == _characterIndex) source = r;
  });
  if (_txtAcquireInfo) _txtAcquireInfo->SetText(source ? ck::Loc(source->HERO_COLLECTION_SOURCE_STRKEY.view()) : std::string());
  ck::SetShown(_btnHero, _charData != nullptr);
  ck::SetShown(_btnCostume, _charData != nullptr);
  if (_charData) {
    SetStances();
    // White undoes the grey tint that an unowned hero may have left on this same image.
    if (_imgPortrait) _imgPortrait->SetColor(engine::Color(1, 1, 1, 1));
    ck::SetShown(_areaStance, true);
    ck::SetShown(_areaLock, false);
  } else {
    ck::SetShown(_areaStance, false);
    engine::Color grey;
    // 0x5A is 90, so each channel is 90 / 255, about 0.35, and the portrait is darkened rather
    // than hidden.
    engine::ColorUtility::TryParseHtmlString("#5A5A5A", grey);
    if (_imgPortrait) _imgPortrait->SetColor(grey);
    ck::SetShown(_areaLock, true);
  }
  // Both callbacks test self and the image before use, because a sprite may be delivered once the
  // window is gone.
  engine::Ref<UIPopup_HeroDetailInfo> self(this);
  StartRoutine(AssetManager::LoadJobIcon(
      _characterIndex,
      [self](engine::Sprite* s) {
        if (self && self->_imgType) self->_imgType->SetSprite(s);
      },
      false));
  StartRoutine(AssetManager::LoadPCPortrait(_characterIndex, [self](engine::Sprite* s) {
    if (self && self->_imgPortrait) self->_imgPortrait->SetSprite(s);
  }));
  OpenUISound();
}

// Expects _charData to be set, which Open checks before calling. A slot is either filled or
// hidden, so nothing of a previous hero's stances stays visible.
void UIPopup_HeroDetailInfo::SetStances() {
  const auto& stances = _charData->StanceDatas();
  for (size_t i = 0; i < kStanceSlots; ++i) {
    CharacterStanceSkill& slot = characterStanceSkills[i];
    // A hero of one stance leaves the second slot empty; one of more than
    // two shows its first two.
    if (i >= stances.size() || !stances[i]) {
      ck::SetShown(slot.stanceName, false);
      ck::SetShown(slot.stanceResource, false);
      for (auto& icon : slot.skillIcon) ck::SetShown(icon, false);
      continue;
    }
    const auto& stance = *stances[i];
    const auto row = detail::Row(TableManager::stanceBasicTable(), stance.TableIndex());
    if (slot.stanceName) slot.stanceName->SetText(row ? ck::Loc(row->STANCE_NAME_STRKEY.view()) : std::string());
    ck::SetShown(slot.stanceName, true);
    ck::SetShown(slot.stanceResource, true);
    const auto skills = _charData->GetSkillDatas(stance.TableIndex());
    for (size_t j = 0; j < slot.skillIcon.size(); ++j) {
      UISlot_SkillIcon* icon = slot.skillIcon[j].Get();
      if (!icon) continue;
      // With three skills, icons 0 to 2 are set up and icon 3 is hidden.
      if (j >= skills.size()) {
        icon->gameObject()->SetActive(false);
        continue;
      }
      icon->Setup(engine::AnyList{engine::Any(skills[j])});
      const auto& level = skills[j] ? skills[j]->SkillLevelTableRecord() : nullptr;
      // A locked stance outranks the level test, so its skills get the lock with true. In an open
      // stance, a hero of level 20 gets the lock with false on a skill requiring 30, and none on a
      // skill requiring 20.
      if (stance.IsLock())
        icon->RefreshSkillLock(true);
      else if (level && level->REQUIRE_CHARACTER_LEVEL > _charData->Level())
        icon->RefreshSkillLock(false);
      icon->gameObject()->SetActive(true);
    }
  }
}

void RegisterHeroDetailInfoTemplate() {
  RegisterWindowTemplate<UIPopup_HeroDetailInfo>([](engine::TemplateContext& t, UIPopup_HeroDetailInfo& w) {
    // Loaded once and cloned for each icon. Without it the stance names and images are still bound
    // and the icon refs stay empty, which SetStances skips.
    auto* original = static_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_SkillIcon"));
    for (size_t i = 0; i < UIPopup_HeroDetailInfo::kStanceSlots; ++i) {
      const std::string at = "_areaStance/characterStanceSkills/" + std::to_string(i);
      auto& slot = w.characterStanceSkills[i];
      slot.stanceName = t.Widget<Arvelin::UITextTMP>(at + "/stanceName");
      slot.stanceResource = t.Widget<Arvelin::UIImage>(at + "/stanceResource");
      if (!original) continue;
      for (size_t j = 0; j < UIPopup_HeroDetailInfo::kSkillIcons; ++j) {
        engine::GameObject* icon = engine::GameObject::Instantiate(original, t.Child(at + "/skillIcon")->transform());
        if (!icon) continue;
        icon->SetName(std::to_string(j));
        slot.skillIcon[j] = icon->GetComponent<UISlot_SkillIcon>();
      }
    }
  });
}

}  // namespace VORN
