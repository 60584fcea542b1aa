#pragma once
// Scene builders for the instancing tests and benchmarks: meshes and
// materials listed in the catalogue under their names, static mesh
// renderers with a box, a camera looking along +z from the origin, and a
// recorder of the positions the light probes are sampled at.
#include <memory>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"

namespace insttest {

class InstancingScene {
 public:
  // A mesh listed under its name (the catalogue owns it once loaded).
  std::shared_ptr<engine::Mesh> Mesh(const std::string& name) {
    for (const auto& m : meshes_) {
      if (m->name() == name) return m;
    }
    auto mesh = std::make_shared<engine::Mesh>(name);
    meshes_.push_back(mesh);
    return mesh;
  }
  engine::Material* Material(const std::string& name, bool instancing = true) {
    for (const auto& m : materials_) {
      if (m->name() == name) return m.get();
    }
    auto material = std::make_unique<engine::Material>(nullptr, name);
    material->SetEnableInstancing(instancing);
    materials_.push_back(std::move(material));
    return materials_.back().get();
  }
  // A static mesh renderer at `position` with a box of `size` about it.
  engine::MeshRenderer* Renderer(const std::string& mesh, const std::vector<engine::Material*>& materials,
                                 const engine::Vector3& position, engine::Transform* parent = nullptr,
                                 const engine::Vector3& size = {1, 1, 1}) {
    engine::GameObject* go = engine::GameObject::Create(mesh + "_" + std::to_string(++count_));
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->SetPosition(position);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(Mesh(mesh));
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterials(materials);
    r->SetBounds(engine::Bounds(position, size));
    return r;
  }
  // A camera at the origin looking along +z.
  static engine::Camera* Camera(float far = 1000.0f) {
    auto* camera = engine::GameObject::Create("InstancingCamera")->AddComponent<engine::Camera>();
    camera->SetFieldOfView(60.0f);
    camera->SetAspect(1.0f);
    camera->SetNearClipPlane(0.3f);
    camera->SetFarClipPlane(far);
    return camera;
  }
  // Lists a mesh and a material of each name in the catalogue, as content
  // would, so that baked documents find them by name.
  void ListInCatalogue() {
    for (const auto& m : meshes_) {
      const std::string name = m->name();
      engine::AssetCatalogue::RegisterAsset(name, [name] { return std::make_unique<engine::Mesh>(name); });
    }
    for (const auto& m : materials_) {
      const std::string name = m->name();
      const bool instancing = m->enableInstancing();
      engine::AssetCatalogue::RegisterAsset(name, [name, instancing] {
        auto material = std::make_unique<engine::Material>(nullptr, name);
        material->SetEnableInstancing(instancing);
        return material;
      });
    }
  }

 private:
  std::vector<std::shared_ptr<engine::Mesh>> meshes_;
  std::vector<std::unique_ptr<engine::Material>> materials_;
  int count_ = 0;
};

}  // namespace insttest
