/*
 * Holds the one registered set of services and hands out a usable object for each, registered or
 * not. The accessors test their pointer on every call and fall back to a do-nothing base object,
 * so callers need no null check.
 */
#include "pawns/core/PawnServices.h"

namespace VORN {

namespace {

IPawnWorld g_noWorld;
IPawnWindows g_noWindows;
IPawnSound g_noSound;
IPawnCamera g_noCamera;
IPawnFloating g_noFloating;
PawnServices g_pawnServices;

}  // namespace

// The whole set is replaced: a member left null drops the one registered before. Only pointers are
// copied, so the implementations must outlive their registration.
void PawnServices::Set(const PawnServices& services) { g_pawnServices = services; }
void PawnServices::Reset() { g_pawnServices = {}; }
const PawnServices& PawnServices::Registered() { return g_pawnServices; }
IPawnWorld& PawnServices::World() { return g_pawnServices.world ? *g_pawnServices.world : g_noWorld; }
IPawnWindows& PawnServices::Windows() { return g_pawnServices.windows ? *g_pawnServices.windows : g_noWindows; }
IPawnSound& PawnServices::Sound() { return g_pawnServices.sound ? *g_pawnServices.sound : g_noSound; }
IPawnCamera& PawnServices::Camera() { return g_pawnServices.camera ? *g_pawnServices.camera : g_noCamera; }
IPawnFloating& PawnServices::Floating() {
  return g_pawnServices.floating ? *g_pawnServices.floating : g_noFloating;
}

}  // namespace VORN

namespace VORN {

engine::Routine IPawnWorld::PlaySelectSound(int64_t /*characterIndex*/) { return {}; }

}  // namespace VORN
