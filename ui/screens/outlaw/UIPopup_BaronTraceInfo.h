#pragma once
// The chase confirmation: the price of the chase and the kind of zone the
// team will be carried into. The answers are the cost popup's; the chase's
// own handler closes this popup.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Ref.h"
#include "framework/UIWidgets.h"
#include "messages/common/OutlawRecords_records.h"
#include "ui/framework/UIPopup_CommonDialogs.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

namespace NetPacket {
struct sNetVector3T;
}

class UIPopup_BaronTraceInfo : public UIPopup_Common_Cost {
  VORN_ENGINE_TYPE(UIPopup_BaronTraceInfo, UIPopup_Common_Cost)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_BaronTraceInfo>& f);
  // [SetupArgs, cancel label, confirm label, eNetAreaPkType]; without the
  // zone kind the destination's zone reads as not known.
  void Open(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UIImage> _imgIcon;
  engine::Ref<Arvelin::UITextTMP> _txtZoneType;

 protected:
  void Awake() override;

 private:
  uint64_t _openCount = 0;
};

namespace outlaw {

// The popup's arguments for a chase of `familyName`: today's free chases
// left and the price once none is left.
std::shared_ptr<UIPopup_Common_Cost::SetupArgs> ChaseCostArgs(const std::string& familyName,
                                                              std::function<void(bool)> onAnswer);
// Opens the confirmation showing the zone kind `zone`.
void OpenTraceInfo(std::shared_ptr<UIPopup_Common_Cost::SetupArgs> args, eNetAreaPkType zone);

// Carries the team to the waypoint of `mapIndex` nearest the target and, once
// the portal move succeeded, books the chase and walks on to the target.
// The move request goes to `moveTarget`, the bookkeeping to `bookTarget`.
void ChaseTeleport(int64_t mapIndex, const NetPacket::sNetVector3T* pos, bool isLevelTrace, uint64_t moveTarget,
                   uint64_t bookTarget);

}  // namespace outlaw

}  // namespace VORN
