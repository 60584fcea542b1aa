#pragma once
// A row of the jukebox window's and the play-list editor's lists: title,
// artist and map name of a track, its selection toggle and, where the row
// template has one, a preview button with its marker.
#include <cstdint>
#include <memory>

#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "tables/gen/cSoundTable.h"
#include "ui/framework/UITextTMPEx.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UISlot_JukeBoxItemData {
 public:
  enum class SlotType : int32_t { MAP = 0, MyPlayList = 1, CUSTOM = 2 };
  using Record = std::shared_ptr<const tbl::cSoundTable_Record>;

  UISlot_JukeBoxItemData(SlotType type, Record record, bool isSelect);
  // The record looked up by index; none when the sound table lacks it.
  UISlot_JukeBoxItemData(SlotType type, int64_t soundIndex, bool isSelect);

  int64_t SoundIndex() const { return SoundTableData ? SoundTableData->SOUND_INDEX : 0; }

  SlotType _uislotType;
  Record SoundTableData;
  std::shared_ptr<rx::ReactiveProperty<bool>> _isSelect;
  std::shared_ptr<rx::ReactiveProperty<bool>> _isSelectBtn;
};

// "<title> - <artist>", both localised.
std::string JukeBoxTrackText(const tbl::cSoundTable_Record& record);

class UISlot_JukeBoxItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_JukeBoxItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_JukeBoxItem>& f);

  void Setup(const engine::AnyArgs& args_) override;
  void ItemSetup();
  const std::shared_ptr<UISlot_JukeBoxItemData>& ItemData() const { return itemData; }
  engine::RectTransform* FxPlay() const { return _fxPlay.Get(); }
  Arvelin::UIToggle* BGMToggle() const { return _bgmTGL.Get(); }

  engine::Ref<engine::RectTransform> _fxPlay;
  engine::Ref<UITextTMPEx> _bgmTitle;
  engine::Ref<UITextTMPEx> _mapName;
  engine::Ref<UITextTMPEx> _artistName;
  engine::Ref<Arvelin::UIToggle> _bgmTGL;
  engine::Ref<engine::RectTransform> _selectedUI;
  engine::Ref<Arvelin::UIButton> _playBTN;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnToggle(bool on);
  void OnPreview();

  std::shared_ptr<UISlot_JukeBoxItemData> itemData;
  bool _tglInit = false;
  rx::Disposable _disposables;
};

}  // namespace VORN
