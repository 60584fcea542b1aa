#pragma once
// The guild windows' templates, and the owner that finishes an admission
// to a guild while the matching window is not on show and counts a guild
// dungeon's clear after the lobby is gone.
namespace VORN {

void RegisterGuildTemplates();

// Registered at start-up for the process's life (again after Uninstall).
void InstallGuildJoinOwner();
void UninstallGuildJoinOwner();

}  // namespace VORN
