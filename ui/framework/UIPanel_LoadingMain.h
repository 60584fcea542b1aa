#pragma once
// The screen shown while the client changes scenes or maps: a picture for
// the destination map, its title and description, and a weighted random
// tip. A system window made anew for every loading and destroyed when the
// new place is ready; its destruction tells the game server that the map
// has loaded (unless asked not to) and raises the loading-finished event.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIWidgets.h"
#include "shell/GameServices.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UIWindowKinds.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

enum class eLoadingPageType : int32_t { CYCLE = 0, RANDOM = 1, TABLE = 2 };

class UIPanel_LoadingMain : public UISystem {
  VORN_ENGINE_TYPE(UIPanel_LoadingMain, UISystem)

 public:
  static constexpr int32_t kFirstZoneMapIndex = 1001;
  static constexpr int32_t kTooltipDrawRange = 1000000;

  static void DeclareFields(engine::WidgetFields<UIPanel_LoadingMain>& f);

  engine::Routine Load(engine::AnyArgs args_) override;
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void Final(engine::AnyArgs args_) override;

  void OpenUI();
  engine::Routine LoadLoadingPageImage(int64_t mapIndex);
  void SetupLoadingPageImageText(int64_t mapIndex);
  void SetupLoadingPageTooltip();
  std::shared_ptr<tbl::cLoadingTooltipTable_Record> RandomizeTooltipData();
  // The walk with its two draws given: `n` the provisional position (from 0)
  // and `a` the weight drawn below kTooltipDrawRange.
  static std::shared_ptr<tbl::cLoadingTooltipTable_Record> RandomizeTooltipData(int32_t n, int32_t a);
  // The destination map of an opening's arguments; 0 when none is known.
  static int64_t DestinationMapIndex(const engine::AnyArgs& args_);

  // The picture name the last loading chose.
  const std::string& chosenImageName() const { return _chosenImageName; }
  // Shared by every loading screen: the window is made anew for each.
  static int32_t cycleNumber() { return _cycleNumber; }
  static void ResetForTests() { _cycleNumber = 0; }

  engine::Ref<engine::RectTransform> _goBG;
  engine::Ref<engine::RectTransform> _goLoading;
  engine::Ref<Arvelin::UIImage> _imgLoading;
  engine::Ref<Arvelin::UITextTMP> _txtLoadingPageTitle;
  engine::Ref<Arvelin::UITextTMP> _txtLoadingPageDesc;
  engine::Ref<Arvelin::UITextTMP> _txtLoadingPageTooltip;
  eLoadingPageType _loadingPageType = eLoadingPageType::TABLE;
  std::vector<std::string> _imageNames;
  bool _isDelay = false;

 private:
  void Finish(const engine::AnyArgs& args_);
  std::string ChooseImageName(int64_t mapIndex);

  static inline int32_t _cycleNumber = 0;
  std::string _chosenImageName;
  // A move ends once: closing and then destroying the window tells the server once.
  bool _isFinished = false;
};

// The template values a build may set: the picture rule, the picture names
// and the delay switch.
void RegisterLoadingWindowTemplate();

}  // namespace VORN
