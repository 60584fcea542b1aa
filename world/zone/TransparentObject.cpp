/*
 * Fades a scenery object's materials down to a threshold alpha, holds them there and brings them
 * back. Control runs as a chain: BecomeTransparent starts FadeOut, FadeOut starts Hold, and Hold
 * calls BecomeOpaque, which starts FadeIn. While _isTransparent is set, further BecomeTransparent
 * calls only reset _timer, which Hold counts up, so repeated calls keep the object see-through.
 * The original shaders are captured before the first swap and put back by FadeIn.
 */
#include "world/zone/TransparentObject.h"

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/FadeCurve.h"
#include "shell/UISettings.h"
#include "state/DataManager.h"

namespace VORN {

namespace {

bool AllOwnPawnsDead() {
  DataManager* dm = DataManager::inst();
  return dm && dm->IsUserPawnAllDead();
}

}  // namespace

void RegisterSceneryShaders() {
  using T = engine::ShaderPropertyType;
  engine::Shader::Register(TransparentObject::kSceneryShader, {{TransparentObject::kColor, T::Color, {1, 1, 1, 1}}});
  engine::Shader::Register(TransparentObject::kTransparentShader,
                           {{TransparentObject::kColor, T::Color, {1, 1, 1, 1}},
                            {"_Surface", T::Float, {}},
                            {"Color", T::Float, {}},
                            {"_AlphaBlending", T::Float, {}}},
                           TransparentObject::kTransparentQueue);
}

void TransparentObject::Awake() {
  // The renderers found now are the ones faded, whatever comes later.
  for (engine::Renderer* renderer : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
    _renderers.emplace_back(renderer);
}

void TransparentObject::BecomeTransparent(PlayerPawn* pawn) {
  // Only the timer is reset here, so the pawn of the running fade stays the target even when
  // another pawn is passed in.
  if (_isTransparent) {
    _timer = 0.0f;
    return;
  }
  _targetPawn = pawn;
  StopRoutine(_fadeOut);
  SetMaterialTransparent();
  StopRoutine(_fadeIn);
  _isTransparent = true;
  _fadeOut = StartRoutine(FadeOut());
}

void TransparentObject::SetMaterialTransparent() {
  // Captured once, since a capture during a fade in would record the transparent shader as the
  // original.
  if (_orgSubMaterials.empty()) {
    for (const auto& renderer : _renderers) {
      std::vector<engine::Ref<engine::Material>> materials;
      std::vector<engine::Ref<engine::Shader>> shaders;
      if (renderer) {
        for (engine::Material* m : renderer->materials()) {
          materials.emplace_back(m);
          shaders.emplace_back(m ? m->shader() : nullptr);
        }
      }
      // A renderer that is gone still adds empty lists, so index i keeps matching _renderers in
      // FadeIn.
      _orgSubMaterials.push_back(std::move(materials));
      _orgShaders.push_back(std::move(shaders));
    }
  }
  engine::Shader* transparent = engine::Shader::Find(kTransparentShader);
  for (const auto& renderer : _renderers) {
    if (!renderer) continue;
    for (engine::Material* m : renderer->materials()) {
      if (!m) continue;
      m->SetShader(transparent);
      engine::Color c = m->GetColor(kColor);
      c.a = 1.0f;
      m->SetColor(kColor, c);
      m->SetFloat("_Surface", 1.0f);
      m->SetFloat("Color", 1.0f);
      m->SetRenderQueue(kTransparentQueue);
    }
  }
}

void TransparentObject::BecomeOpaque() {
  _isTransparent = false;
  _fadeIn = StartRoutine(FadeIn());
}

engine::Routine TransparentObject::FadeOut() {
  PlayerPawn* pawn = _targetPawn.Get();
  if (!pawn) co_return;
  const int32_t parts = std::max(1, UISettings::TRANSPARENT_DIVIDE_ALPHA_PARTS());
  const float threshold = UISettings::TRANSPARENT_THRESHOLD_ALPHA();
  const float startDistance = (pawn->transform()->position() - transform()->position()).magnitude();
  int32_t step = parts;
  // The way from full alpha to the threshold and the way from the pawn's starting distance to the
  // object are cut into the same number of bands. With 4 parts, a threshold of 0.2 and a start at
  // 8 units, a band is 0.2 alpha and 2 units.
  const float alphaPerBand = (1.0f - threshold) / static_cast<float>(parts);
  const float distancePerBand = startDistance / static_cast<float>(parts);
  const float pause = UISettings::TRANSPARENT_INTERVAL_TIMER();
  while (true) {
    bool done = true;
    for (const auto& renderer : _renderers) {
      if (!renderer) continue;
      for (engine::Material* m : renderer->materials()) {
        if (!m) continue;
        engine::Color c = m->GetColor(kColor);
        if (c.a < threshold || AllOwnPawnsDead()) continue;
        PlayerPawn* target = _targetPawn.Get();
        if (!target) continue;
        const float d = (target->transform()->position() - transform()->position()).magnitude();
        if (d > startDistance) continue;
        const float k = EvaluateFadeCurve(UISettings::TRANSPARENT_PROGRESS_ALPHA_CURVE(), kCurveTime);
        bool fade = true;
        // With those numbers, step 4 and a distance of 7.9, 2 * 4 > 7.9 lowers step to 3. On the
        // next look the distance fits, so alpha falls until it is below 0.2 + 0.2 * 3 = 0.8, then
        // waits for the pawn to come closer. The materials share one step.
        if (distancePerBand * static_cast<float>(step) > d) {
          step = std::max(0, step - 1);
        } else if (distancePerBand * static_cast<float>(step + 1) < d) {
          step = std::min(parts, step + 1);
        } else if (threshold + alphaPerBand * static_cast<float>(step) > c.a) {
          fade = false;
        }
        if (fade) {
          c.a -= k * kAlphaStep;
          m->SetColor(kColor, c);
        }
        // Set even when the alpha waited, so the loop runs on until each material is skipped
        // above: below the threshold, no target, own pawns all dead, or the pawn farther away than
        // at the start.
        done = false;
      }
    }
    if (done) break;
    co_await engine::WaitForSeconds{pause};
  }
  StartRoutine(Hold());
}

engine::Routine TransparentObject::Hold() {
  _timer = 0.0f;
  while (true) {
    if (_timer >= UISettings::TRANSPARENT_THRESHOLD_MAINTAIN_TIME()) {
      BecomeOpaque();
      co_return;
    }
    _timer += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
}

engine::Routine TransparentObject::FadeIn() {
  const float pause = UISettings::TRANSPARENT_OPAQUE_INTERVAL_TIME();
  while (true) {
    bool all = true;
    for (size_t i = 0; i < _renderers.size(); ++i) {
      engine::Renderer* renderer = _renderers[i].Get();
      if (!renderer) continue;
      const std::vector<engine::Material*> materials = renderer->materials();
      for (size_t j = 0; j < materials.size(); ++j) {
        engine::Material* m = materials[j];
        if (!m) continue;
        engine::Color c = m->GetColor(kColor);
        // A material that passes 1 is clamped and gets its shader back on the next pass, so the
        // loop ends only after a pass that raised nothing.
        if (c.a >= 1.0f) {
          c.a = 1.0f;
          m->SetColor(kColor, c);
          if (i < _orgShaders.size() && j < _orgShaders[i].size()) m->SetShader(_orgShaders[i][j].Get());
          m->SetFloat("_AlphaBlending", 1.0f);
        } else {
          c.a += engine::Time::deltaTime();
          m->SetColor(kColor, c);
          all = false;
        }
      }
    }
    if (all) break;
    co_await engine::WaitForSeconds{pause};
  }
  for (const auto& renderer : _renderers)
    if (renderer)
      for (engine::Material* m : renderer->materials())
        if (m) m->SetFloat("_AlphaBlending", 1.0f);
}

}  // namespace VORN
