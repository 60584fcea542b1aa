#pragma once
// The guild mark editor: an icon crest over a background crest, each in a
// colour of the colour table, shown live and handed back as one number.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "state/models/cGuildData.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"

namespace engine {
template <class T>
class WidgetFields;
struct Color;
}

namespace VORN {

// One crest of the crest list.
class UISlot_GuildMarkScrollItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildMarkScrollItem, Arvelin::UISlot)

 public:
  using OnCrest = std::function<void(int32_t, engine::Image*)>;
  static void DeclareFields(engine::WidgetFields<UISlot_GuildMarkScrollItem>& f);
  // [cGuildResourceTable record, OnCrest].
  void Setup(const engine::AnyArgs& args_) override;
  int32_t CrestIdx() const { return _crestIdx; }

  engine::Ref<Arvelin::UIButton> _btnMark;
  engine::Ref<engine::Image> _imgMark;
  engine::Ref<engine::Image> _imgSelect;

 protected:
  void Awake() override;

 private:
  int32_t _crestIdx = 0;
  uint32_t _setupSeq = 0;
  OnCrest _onClickMarkFunc;
};

// One colour of the colour list: its first child is the swatch, its own
// toggle the choice.
class UISlot_GuildMarkColorItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildMarkColorItem, Arvelin::UISlot)

 public:
  using OnColor = std::function<void(int32_t, const engine::Color&)>;
  // Whether a colour index is the current page's colour.
  using IsChosen = std::function<bool(int32_t)>;
  // [cGuildMarkColor record, OnColor, IsChosen].
  void Setup(const engine::AnyArgs& args_) override;
  int32_t idx = 0;
  engine::Ref<engine::Image> _imgColor;
  engine::Ref<Arvelin::UIToggle> _tglIcon;

 protected:
  void Awake() override;

 private:
  // The swatch and the toggle, found on the cell once.
  void FindParts();
  OnColor _onClickMarkFunc;
};

class UIPopup_GuildMarkSetting : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_GuildMarkSetting, Arvelin::UIPopup)

 public:
  using OnMark = std::function<void(int32_t)>;
  static constexpr int32_t kBackgroundCrestFrom = 5000;
  static void DeclareFields(engine::WidgetFields<UIPopup_GuildMarkSetting>& f);
  // [mark number, OnMark].
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void OnClickTglMarkIcon(bool on);
  void OnClickTglMarkBG(bool on);
  void OnClickMarkSlot(int32_t crestIdx, engine::Image* highlight);
  void OnClickMarkColor(int32_t colorIdx, const engine::Color& color);
  int32_t GuildMarkIndex() const { return _guildMarkIndex; }
  const cGuildData::sGuildMarkData& GuildMarkData() const { return _guildMarkData; }
  bool IsMarkIconTap() const { return _isMarkIconTap; }

  engine::Ref<Arvelin::UIToggle> _tglMarkIcon;
  engine::Ref<Arvelin::UIToggle> _tglMarkBG;
  engine::Ref<engine::Image> _imgMarkBG;
  engine::Ref<engine::Image> _imgMarkIcon;
  engine::Ref<UILoopVerticalScrollRect> _markScrollRect;
  engine::Ref<UILoopHorizontalScrollRect> _markColorScrollRect;
  engine::Ref<Arvelin::UIButton> _btnConfirm;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UIButton> _btnClose;

 protected:
  void Awake() override;

 private:
  // Turns on the colour cell of the current page's colour, the others off.
  void ShowColourChoice();
  void ShowLists(bool icons);
  void LoadPreview(bool background);
  void HideHighlight();

  bool _isMarkIconTap = false;
  int32_t _guildMarkIndex = 0;
  cGuildData::sGuildMarkData _guildMarkData;
  OnMark _onMarkSetup;
  engine::Ref<engine::Image> _imgPrevColorSelect;
  // Per preview (icon, background): only the latest load paints.
  std::array<uint32_t, 2> _previewSeq{};
};

}  // namespace VORN
