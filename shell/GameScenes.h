#pragma once
// The client's five scenes, registered with the engine by name: each holds
// its mode object; "GAME_00_Init" also holds the own objects of the window,
// sound, cut-scene and main-thread managers that this build has.
namespace VORN {

void RegisterGameScenes();

// The own objects of the managers the game's entry expects in its first
// scene (window, sound, cut-scene, main-thread), for any scene that starts it.
void PlaceOwnObjectManagers();

}  // namespace VORN
