/*
 * Fills the rows of the guild battle HUD and the HP icons in them. A row takes a member info,
 * writes its labels and hands its heroes on to a fixed array of icons. An icon remembers the table
 * index of its hero, which decides whether a face has to be loaded or the bar alone changes. The
 * face arrives later through a routine, and a newly assigned icon stays hidden until then. The
 * registration at the end binds the icons into the row's array.
 */
#include "ui/screens/guildbattle/UIEntry_GvGHUDMemberList.h"

#include <string>

#include "engine/ui/Templates.h"
#include "state/cBasePawnData.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/guildbattle/GuildBattleUi.h"

namespace VORN {

namespace gvg_member_list_types {
VORN_REGISTER_TYPE(UIEntry_CharHPIcon)
VORN_REGISTER_TYPE(UISlot_GvGHUDMemberListItem)
VORN_REGISTER_TYPE(UIEntry_GvGHUDMemberList)
}  // namespace gvg_member_list_types

void UIEntry_CharHPIcon::DeclareFields(engine::WidgetFields<UIEntry_CharHPIcon>& f) {
  f.Field("_imgFace", &UIEntry_CharHPIcon::_imgFace);
  f.Field("_sldHpBar", &UIEntry_CharHPIcon::_sldHpBar);
}

void UIEntry_CharHPIcon::OnDestroy() {
  if (_faceLoad.IsRunning()) UIManager::StopCor(_faceLoad);
  Arvelin::UIEntry::OnDestroy();
}

void UIEntry_CharHPIcon::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<cBasePawnData> data;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(data) || !data) {
    _data.reset();
    curCharIdx = 0;
    gameObject()->SetActive(false);
    return;
  }
  _data = data;
  if (_sldHpBar) {
    // If either value is 0 the bar falls back to 0 of 100, which draws it empty and keeps the
    // slider's maximum above zero.
    const bool known = data->Hp() != 0 && data->HpMax() != 0;
    _sldHpBar->SetMaxValue(known ? static_cast<float>(data->HpMax()) : 100.0f);
    _sldHpBar->SetValueWithoutNotify(known ? static_cast<float>(data->Hp()) : 0.0f);
  }
  // The same hero again needs just the bar, so updates during battle neither reload the face nor
  // make the icon blink. Clearing the icon sets the index to 0, so a hero who returns after that
  // loads afresh.
  if (data->GetTableIndex() == curCharIdx) return;
  curCharIdx = data->GetTableIndex();
  gameObject()->SetActive(false);
  // A load still out for the previous hero would otherwise put the wrong face here when it
  // finishes.
  if (_faceLoad.IsRunning()) UIManager::StopCor(_faceLoad);
  engine::Ref<UIEntry_CharHPIcon> self(this);
  _faceLoad = UIManagerSprites::LoadPCFaceIcon(curCharIdx, [self](engine::Sprite* face) {
    if (!self) return;
    if (self->_imgFace) self->_imgFace->SetSprite(face);
    self->gameObject()->SetActive(true);
  });
}

void UISlot_GvGHUDMemberListItem::DeclareFields(engine::WidgetFields<UISlot_GvGHUDMemberListItem>& f) {
  using S = UISlot_GvGHUDMemberListItem;
  f.Field("_txtNumber", &S::_txtNumber);
  f.Field("_txtName", &S::_txtName);
}

void UISlot_GvGHUDMemberListItem::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(_info) || !_info) return;
  guild_battle::SetLabel(_txtNumber, std::to_string(_info->Num));
  guild_battle::SetLabel(_txtName, EscapeRichText(_info->FamilyName));
  size_t i = 0;
  for (const auto& [pawnId, member] : _info->Members) {
    if (i >= _icons.size()) break;
    // The lock gives a null pointer once the pawn is gone, and the icon hides itself on null.
    if (_icons[i]) _icons[i]->Setup(engine::AnyList{engine::Any(member.lock())});
    ++i;
  }
  // Icons left over are cleared, since a reused row may still show another family: with one
  // member, i ends at 1 and icons 1 and 2 are hidden.
  for (; i < _icons.size(); ++i)
    if (_icons[i]) _icons[i]->Setup(std::nullopt);
}

void UIEntry_GvGHUDMemberList::DeclareFields(engine::WidgetFields<UIEntry_GvGHUDMemberList>& f) {
  LoopListField(f, "_blue", &UIEntry_GvGHUDMemberList::_blue, {"UISlot_GvGHUDMemberListItem", {300.0f, 400.0f}});
  LoopListField(f, "_red", &UIEntry_GvGHUDMemberList::_red, {"UISlot_GvGHUDMemberListItem", {300.0f, 400.0f}});
}

void RegisterGvGHUDMemberListTemplates() {
  engine::Templates::RegisterDefault<UISlot_GvGHUDMemberListItem>(
      [](engine::TemplateContext& t) { engine::EnsureRectTransform(&t.root())->SetSizeDelta({300.0f, 60.0f}); },
      [](engine::TemplateContext& t, UISlot_GvGHUDMemberListItem& row) {
        for (size_t i = 0; i < row._icons.size(); ++i)
          row._icons[i] = t.Widget<UIEntry_CharHPIcon>("_icons/" + std::to_string(i));
      });
  engine::Templates::RegisterDefault<UIEntry_GvGHUDMemberList>();
}

}  // namespace VORN
