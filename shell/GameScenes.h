#pragma once
// The client's five scenes, registered with the engine by name: each holds
// its mode object; "GAME_00_Init" also holds the own objects of the window,
// sound, cut-scene and main-thread managers that this build has.
namespace VORN {

void RegisterGameScenes();

}  // namespace VORN
