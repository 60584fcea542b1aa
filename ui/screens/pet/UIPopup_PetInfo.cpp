/*
 * Fills a popup with one pet's portrait, localized name and skill text from the pet tables, keyed
 * by the index passed on opening. Open writes the texts at once, while the portrait arrives later
 * through a routine whose handle is kept so that a newer opening can cancel an older load. The
 * window template binds the icon cells, which the declared fields do not cover, and Open then
 * switches off the row that holds them.
 */
#include "ui/screens/pet/UIPopup_PetInfo.h"

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/BaseAssetManager.h"
#include "framework/MyDebug.h"
#include "shell/Extensions.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cPetResourceTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISkillSlots.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/pet/PetSkillText.h"

namespace VORN {

namespace pet_info_types {
VORN_REGISTER_TYPE(UIPopup_PetInfo)
}  // namespace pet_info_types

void UIPopup_PetInfo::DeclareFields(engine::WidgetFields<UIPopup_PetInfo>& f) {
  using P = UIPopup_PetInfo;
  f.Field("_btnClose", &P::_btnClose);
  f.Field("_imgPortrait", &P::_imgPortrait);
  f.Field("_txtPetName", &P::_txtPetName);
  f.Field("_txtPetOption", &P::_txtPetOption);
}

void UIPopup_PetInfo::Awake() {
  Arvelin::UIPopup::Awake();
  if (_btnClose) _btnClose->onClick().AddListener([] { UIManager::CloseWindow<UIPopup_PetInfo>(false); });
}

VORN_OPEN_SHAPE(UIPopup_PetInfo, Opt<int64_t>)
void UIPopup_PetInfo::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int at = 0;
  const int64_t petIdx = Extensions::ParseParameter<int64_t>(args_, at, int64_t{0});
  auto basic = detail::Row(TableManager::petBasicTable(), petIdx);
  auto resource = detail::Row(TableManager::petResourceTable(), petIdx);
  if (!basic || !resource) {
    // A data error: the popup stays as it was filled before.
    MyDebug::LogErrorFormat("UIPopup_PetInfo.Open : no pet records for {0}", {petIdx});
    return;
  }
  if (_txtPetName) _txtPetName->SetText(TableManager::GetLocalizeString(resource->PET_NAME_STRKEY.view()));
  if (_txtPetOption) _txtPetOption->SetText("");
  const std::string key(resource->IMAGE_ASSETKEY.view());
  if (auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(key))) {
    // A portrait still loading for an earlier opening is stopped here, or a slow load could put
    // the previous pet's picture over this one.
    if (_loadPortrait) StopRoutine(_loadPortrait);
    // The load can finish after the popup is gone, so the callback holds this reference and tests
    // it before touching a member.
    engine::Ref<UIPopup_PetInfo> self(this);
    _loadPortrait = StartRoutine(Arvelin::BaseAssetManager::LoadSingleSpriteAsync(asset->ASSET_NAME.str(), [self](engine::Sprite* sprite) {
      if (!self) return;
      self->_loadPortrait = {};
      if (self->_imgPortrait && sprite) self->_imgPortrait->SetSprite(sprite);
    }));
  } else {
    MyDebug::LogError("Not Found assetTable Key : " + key);
  }
  std::string text;
  // The lines gather in one string in call order, so both passive skills stand above both active
  // ones.
  AppendPetSkillLines(text, basic->PASSIVE_SKILL_INDEX_01, PetSkillLineStyle::InfoPassive);
  AppendPetSkillLines(text, basic->PASSIVE_SKILL_INDEX_02, PetSkillLineStyle::InfoPassive);
  AppendPetSkillLines(text, basic->SKILL_INDEX_01, PetSkillLineStyle::InfoActive);
  AppendPetSkillLines(text, basic->SKILL_INDEX_02, PetSkillLineStyle::InfoActive);
  if (_txtPetOption) _txtPetOption->SetText(text);
  // The cells get no skill data here. Their common parent is reached through the first cell, so
  // one call hides all four.
  if (UISlot_SkillIcon* first = _slotSkillIcons[0].Get())
    if (auto* row = first->transform()->parent()) row->gameObject()->SetActive(false);
}

void RegisterPetInfoTemplates() {
  RegisterWindowTemplate<UIPopup_PetInfo>([](engine::TemplateContext& t, UIPopup_PetInfo& p) {
    // A component that was not bound is passed over, so a missing widget does not stop the rest of
    // the layout.
    const auto place = [](engine::Component* c, float x, float y, float w, float h) {
      if (auto* rt = c ? engine::EnsureRectTransform(c->gameObject()) : nullptr) {
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
      }
    };
    place(p._btnClose.Get(), 280.0f, 220.0f, 60.0f, 60.0f);
    place(p._imgPortrait.Get(), -150.0f, 40.0f, 260.0f, 260.0f);
    place(p._txtPetName.Get(), 120.0f, 160.0f, 300.0f, 50.0f);
    place(p._txtPetOption.Get(), 120.0f, 0.0f, 300.0f, 240.0f);
    for (size_t i = 0; i < p._slotSkillIcons.size(); ++i) {
      auto* cell = t.Widget<UISlot_SkillIcon>("_skillRow/" + std::to_string(i));
      // The cells stand 90 units apart on one line: x is -120, -30, 60 and 150 for i from 0 to 3.
      place(cell, -120.0f + 90.0f * static_cast<float>(i), -180.0f, 80.0f, 80.0f);
      p._slotSkillIcons[i] = cell;
    }
  });
}

}  // namespace VORN
