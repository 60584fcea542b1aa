#pragma once
// An item's picture in a cell: its icon and its grade background, each loaded
// into its own image through the window manager's queue. A cell keeps one
// and loads again when it shows another item.
#include <functional>
#include <memory>

#include "engine/Ref.h"
#include "ui/framework/UIManagerSprites.h"

namespace engine {
class Image;
}

namespace VORN {

class ItemPictureLoad {
 public:
  ItemPictureLoad() = default;
  ItemPictureLoad(const ItemPictureLoad&) = delete;
  ItemPictureLoad& operator=(const ItemPictureLoad&) = delete;

  // Stops the loads still waiting and empties both images first. An image
  // destroyed before its sprite comes is left alone; `gradeSet` runs once the
  // background is set.
  void Load(std::shared_ptr<const tbl::cItemBasicTable_Record> record, engine::Ref<engine::Image> icon,
            engine::Ref<engine::Image> grade, std::function<void()> gradeSet = {});
  void Stop();

 private:
  UIManagerSprites::Request icon_;
  UIManagerSprites::Request grade_;
};

}  // namespace VORN
