#pragma once
// Every world class of the content: the plain per-map classes of the rows
// in MapWorlds.inc, the boss maps and the challenge tower's base, added to
// the world table the loader opens worlds by, and the scene components of
// the special worlds.
namespace VORN {

void RegisterMapWorldClasses();

}  // namespace VORN
