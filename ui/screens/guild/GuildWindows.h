#pragma once
// The guild windows' templates, and the owner that finishes an admission
// to a guild while the matching window is not on show and counts a guild
// dungeon's clear after the lobby is gone.
namespace engine {
class Component;
}

namespace VORN {

void RegisterGuildTemplates();

// A list cell's finish: its parts on places of their own inside it, and the
// cell keeping its size when the list lays it out (with no size of its own
// it is laid out with none, on the other cells' place).
void LayOutGuildCell(engine::Component& cell);

// Registered at start-up for the process's life (again after Uninstall).
void InstallGuildJoinOwner();
void UninstallGuildJoinOwner();

}  // namespace VORN
