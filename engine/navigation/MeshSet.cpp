/*
 * Keeps one process-wide list of meshes and rebuilds from it, after each change, the list of
 * enabled ones that queries read.
 */
#include "engine/navigation/MeshSet.h"

#include <algorithm>

namespace engine::navigation {

namespace {

struct Member {
  const TiledMesh* mesh;
  bool enabled;
};

struct SetState {
  std::vector<Member> members;  // load order
  std::vector<const TiledMesh*> enabled;
  uint64_t generation = 0;
};

SetState& S() {
  // Not destroyed at exit, so calls from other static destructors still find it.
  static SetState* state = new SetState();
  return *state;
}

void Refresh() {
  SetState& s = S();
  // Rises with each rebuild, even when the enabled meshes stay the same.
  ++s.generation;
  s.enabled.clear();
  for (const Member& m : s.members)
    if (m.enabled) s.enabled.push_back(m.mesh);
}

}  // namespace

void MeshSet::Add(const TiledMesh* mesh) {
  if (!mesh) return;
  // Adding a known mesh moves it to the end and enables it again.
  Remove(mesh);
  S().members.push_back({mesh, true});
  Refresh();
}

void MeshSet::SetEnabled(const TiledMesh* mesh, bool enabled) {
  for (Member& m : S().members)
    if (m.mesh == mesh) m.enabled = enabled;
  Refresh();
}

void MeshSet::Remove(const TiledMesh* mesh) {
  auto& members = S().members;
  members.erase(std::remove_if(members.begin(), members.end(), [mesh](const Member& m) { return m.mesh == mesh; }),
                members.end());
  Refresh();
}

const std::vector<const TiledMesh*>& MeshSet::Enabled() { return S().enabled; }

uint64_t MeshSet::Generation() { return S().generation; }

}  // namespace engine::navigation
