/*
 * Keeps one shared copy of the registered pointers, looked up afresh on each call, so a later Set
 * or Reset takes effect at once; the objects are not owned here and must outlive their
 * registration.
 */
#include "presentation/camera/CameraServices.h"

namespace VORN {

namespace {

CameraServices& CameraSeams() {
  static CameraServices services;
  return services;
}

}  // namespace

void CameraServices::Set(const CameraServices& services) { CameraSeams() = services; }
void CameraServices::Reset() { CameraSeams() = {}; }
const CameraServices& CameraServices::Registered() { return CameraSeams(); }

ICameraZoneWorld& CameraServices::ZoneWorld() {
  static ICameraZoneWorld neutral;
  return CameraSeams().zoneWorld ? *CameraSeams().zoneWorld : neutral;
}

ICameraWindows& CameraServices::Windows() {
  static ICameraWindows neutral;
  return CameraSeams().windows ? *CameraSeams().windows : neutral;
}

}  // namespace VORN
