#pragma once
// Hooks between the frame loop and the scene and asset services (engine-internal).

namespace engine::detail {

// Asset completions due this frame (phase 6).
void RunCompletions();
// Queued scene loads and unloads that are due (phase 9).
void RunSceneOperations();
// Registrations and pending operations of scenes and assets (Engine::Reset).
void ResetScenesAndAssets();

}  // namespace engine::detail
