#include "ui/framework/ItemPicture.h"

#include <utility>

#include "engine/ui/Image.h"
#include "framework/ExtensionsUI.h"

namespace VORN {

void ItemPictureLoad::Load(std::shared_ptr<const tbl::cItemBasicTable_Record> record, engine::Ref<engine::Image> icon,
                           engine::Ref<engine::Image> grade, std::function<void()> gradeSet) {
  Stop();
  // A cell shown again for another item never keeps the last item's picture
  // while the new one loads, nor when the new one has none.
  Arvelin::Extensions::Null(icon.Get());
  Arvelin::Extensions::Null(grade.Get());
  icon_ = UIManagerSprites::LoadItemIcon(record, [icon](engine::Sprite* s) {
    if (icon) icon->SetSprite(s);
  });
  grade_ = UIManagerSprites::LoadItemGradeBG(std::move(record), [grade, then = std::move(gradeSet)](engine::Sprite* s) {
    if (!grade) return;
    grade->SetSprite(s);
    if (then) then();
  });
}

void ItemPictureLoad::Stop() {
  if (icon_) UIManagerSprites::StopLoadAtlasSprite(icon_);
  if (grade_) UIManagerSprites::StopLoadAtlasSprite(grade_);
  icon_.reset();
  grade_.reset();
}

}  // namespace VORN
