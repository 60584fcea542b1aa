/*
 * Keeps one program-wide set of service pointers and resolves each accessor call against it at
 * that moment, with a do-nothing object standing in for a null pointer.
 */
#include "state/models/ModelServices.h"

namespace VORN {

namespace {

IModelWindows g_noWindows;
IModelWorld g_noWorld;
IModelPawns g_noPawns;
ModelServices g_modelServices;

}  // namespace

// Replaces the whole set, so a member left null drops its earlier registration.
void ModelServices::Set(const ModelServices& services) { g_modelServices = services; }

void ModelServices::Reset() { g_modelServices = {}; }

const ModelServices& ModelServices::Registered() { return g_modelServices; }

IModelWindows& ModelServices::Windows() { return g_modelServices.windows ? *g_modelServices.windows : g_noWindows; }

IModelWorld& ModelServices::World() { return g_modelServices.world ? *g_modelServices.world : g_noWorld; }

IModelPawns& ModelServices::Pawns() { return g_modelServices.pawns ? *g_modelServices.pawns : g_noPawns; }

}  // namespace VORN
