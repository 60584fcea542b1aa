#pragma once
// The events window's picture board and login pages, and the reward cell the
// event pages share: an item icon that knows its event and reward entry,
// shows claimed, claimable or locked, and claims when tapped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/math/Vector2.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "ui/framework/UISlot_ItemIcon.h"

namespace engine {
template <class T>
class WidgetFields;
class TemplateContext;
}  // namespace engine

namespace VORN {

namespace eventui {
// A page picture loaded by its asset name and released when replaced or
// when its page goes; one use of the asset at a time.
class PagePicture {
 public:
  void Show(engine::Image* image, const std::string& assetName);
  // By an asset table key; nothing when the table has no such row.
  void ShowAsset(engine::Image* image, std::string_view assetKey);
  void Release(engine::Image* image);
  const std::string& Name() const { return _assetName; }

 private:
  std::string _assetName;
};
}  // namespace eventui

class UISlot_EventItemSlot : public UISlot_ItemIcon {
  VORN_ENGINE_TYPE(UISlot_EventItemSlot, UISlot_ItemIcon)

 public:
  // [item, mode, selected, hero, callback, shop product, event index, the
  // event's reward entry]; fewer than 7 is a plain item icon.
  void Setup(const engine::AnyArgs& args_) override;
  void EventUISet(int64_t eventIdx, int64_t subIdx);
  void SetUI(bool isRewarded, bool isAbleAccept);
  void OnClick_Select() override;
  void RewardComplete();
  int64_t EventIdx() const { return _eventIdx; }
  int64_t SubIdx() const { return _subIdx; }

  engine::Ref<Arvelin::UITextTMP> _txtDay;
  engine::Ref<Arvelin::UIImage> _imgLockItem;

 private:
  int64_t _eventIdx = 0;
  int64_t _subIdx = 0;
};

class UIEntry_EventBoard : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_EventBoard, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_EventBoard>& f);
  // [event index].
  void Setup(const engine::AnyArgs& args_) override;
  const std::string& assetName() const { return _picture.Name(); }

  engine::Ref<Arvelin::UIImage> _imgBoard;

 protected:
  void OnDestroy() override;

 private:
  eventui::PagePicture _picture;
};

class UIEntry_EventLoginReward : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_EventLoginReward, Arvelin::UIEntry)

 public:
  // [event index].
  void Setup(const engine::AnyArgs& args_) override;
  int64_t EventIdx() const { return _eventIdx; }

  std::vector<engine::Ref<UISlot_EventItemSlot>> _slotLoginItem;
  engine::Ref<Arvelin::UITextTMP> _txtTitle;
  engine::Ref<Arvelin::UITextTMP> _txtDesc;
  engine::Ref<Arvelin::UITextTMP> _txtPeriod;
  engine::Ref<Arvelin::UIImage> _imgBackGround;

 protected:
  void OnDestroy() override;

 private:
  int64_t _eventIdx = 0;
  eventui::PagePicture _background;
};

namespace eventui {
// The reward cell at `path` with every part of an item icon and its own.
UISlot_EventItemSlot* BuildEventItemSlot(engine::TemplateContext& t, const std::string& path);
// Its parts under the context's root (the cell's own object).
void BuildEventItemSlotParts(engine::TemplateContext& t, UISlot_EventItemSlot& slot);
// A page's or cell's part on a place of its own, so that a tap reaches it.
void PlacePart(engine::Component* part, engine::Vector2 at, engine::Vector2 size);
// Parts in a row centred across, `pitch` apart, at height `y`.
template <class Parts>
void PlaceRow(const Parts& parts, float y, engine::Vector2 size, float pitch) {
  const float middle = (static_cast<float>(parts.size()) - 1.0f) / 2.0f;
  for (size_t i = 0; i < parts.size(); ++i)
    PlacePart(parts[i].Get(), {(static_cast<float>(i) - middle) * pitch, y}, size);
}
// A login page of `days` day cells at `path`.
UIEntry_EventLoginReward* BuildLoginPage(engine::TemplateContext& t, const std::string& path, int days);
// "{0} / {1}" of two counts.
std::string Fraction(int64_t a, int64_t b);
// "yyyy-MM-dd HH:mm:ss" local, of a table date read as UTC; the text as it
// stands when it does not read.
std::string LocalDateText(std::string_view tableDate);
}  // namespace eventui

}  // namespace VORN
