/*
 * Draws skill areas on the ground and fills them until their time runs out. BuildTemplate makes a
 * shape's surfaces and Initialize gives them materials; ShowIndicator turns a skill level record
 * into place and size, then PlayIndicator raises the fill from 0 to 1. One property block per
 * indicator gathers colours, arc and fill, so later pushes carry the earlier values along. At the
 * end the indicator returns itself to its owning factory, and Abort does so early. The record's
 * length and width change meaning with the shape: sides of a rectangle, radius of a disc, arc and
 * radius of a fan.
 */
#include "pawns/indicators/SkillIndicator.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "pawns/indicators/IndicatorFactory.h"
#include "shell/UpdateManager.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

namespace {

// Property ids are looked up by name once; the pushes made at each step of a fill then pass plain
// numbers.
struct IndicatorPropertyIds {
  int mainColor = engine::Shader::PropertyToID(SkillIndicator::MAIN_COLOR);
  int subColor = engine::Shader::PropertyToID(SkillIndicator::SUB_COLOR);
  int changeValue = engine::Shader::PropertyToID(SkillIndicator::CHANGE_VALUE);
  int baseChangeValue = engine::Shader::PropertyToID(SkillIndicator::BASE_CHANGE_VALUE);
  int angle = engine::Shader::PropertyToID(SkillIndicator::ANGLE);
};
// Built on the first call, not while the program loads, so no lookup happens before an indicator
// needs one.
const IndicatorPropertyIds& IndicatorIds() {
  static const IndicatorPropertyIds ids;
  return ids;
}

// A missing or destroyed renderer is passed over, so one lost part does not stop the others from
// being updated.
void ApplyIndicatorBlock(const engine::Ref<engine::Renderer>& renderer, const engine::MaterialPropertyBlock& block) {
  if (engine::Renderer* r = renderer.Get()) r->SetPropertyBlock(block);
}
// A slot past the end of the span clears the material: with one material given, slot 1 becomes
// null. The material is shared between indicators, which is why colours and fill travel in the
// property block and are not set on the material.
void SetIndicatorMaterialSlot(const engine::Ref<engine::Renderer>& renderer, std::span<engine::Material* const> mat,
                      size_t slot) {
  if (engine::Renderer* r = renderer.Get()) r->SetSharedMaterial(slot < mat.size() ? mat[slot] : nullptr);
}

// A child surface with a renderer of its own.
engine::GameObject* IndicatorSurface(engine::Transform* parent, const char* name) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent, false);
  go->AddComponent<engine::MeshRenderer>();
  return go;
}

}  // namespace

// Multiplies the colour by two to the power of the intensity and leaves alpha alone. A channel of
// 0.5 stays 0.5 at intensity 0, becomes 2.0 at 2 and 0.25 at -1. Results above 1 are kept, as HDR
// colours need them.
engine::Color SkillIndicator::CalcHdrColor(const engine::Color& color_, float intensity_) {
  const float f = std::exp2(intensity_);
  return engine::Color(color_.r * f, color_.g * f, color_.b * f, color_.a);
}

// Folds an angle into the range from 0 up to but not including 360: -90 gives 270 and 450 gives
// 90. Infinity and NaN give 0, so they do not spread into the rotations built from the result.
float SkillIndicator::NormalizeAngle(float degrees) {
  if (!std::isfinite(degrees)) return 0.0f;
  float a = std::fmod(degrees, 360.0f);
  if (a < 0.0f) a += 360.0f;
  // Adding 360 to a tiny negative angle such as -0.000001 rounds to exactly 360 in a float, which
  // has to count as 0 to stay in range.
  return a >= 360.0f ? 0.0f : a;
}

engine::Vector3 SkillIndicator::NormalizedEuler(const engine::Quaternion& rotation) {
  const engine::Vector3 e = rotation.eulerAngles();
  return {NormalizeAngle(e.x), NormalizeAngle(e.y), NormalizeAngle(e.z)};
}

// Lays the shape down with a fixed pitch of -90 and drops the caster's own pitch, so a caster who
// looks up or down does not tilt the area. The extra angle is added to the yaw: 350 with 20 gives
// 370, the same heading as 10.
engine::Quaternion SkillIndicator::BaseRotation(const engine::Quaternion& rotation, float posAngle) {
  const engine::Vector3 e = NormalizedEuler(rotation);
  return engine::Quaternion::Euler(-90.0f, e.y + posAngle, e.z + 180.0f);
}

void SkillIndicator::SetActive(bool value_) {
  if (engine::GameObject* go = CachedGameObject()) go->SetActive(value_);
}

// Pushes through the virtual ApplyBlock, so shapes that override it colour their other surfaces
// too. HandOut calls this before the shape is placed; the colours stay in the block for the pushes
// that follow.
void SkillIndicator::SetColor(const engine::Color& maincolor_, const engine::Color& subColor_) {
  _matPropertyBlock.SetColor(IndicatorIds().mainColor, CalcHdrColor(maincolor_, _mainColorIntensity));
  _matPropertyBlock.SetColor(IndicatorIds().subColor, CalcHdrColor(subColor_, _subColorIntensity));
  ApplyBlock();
}

void SkillIndicator::ApplyBlock() { ApplyIndicatorBlock(_renderer, _matPropertyBlock); }

// Runs at each step of the fill. It updates the root's renderer and does not go through
// ApplyBlock, so extra surfaces, such as the edge lines of a fan, get no push from here.
void SkillIndicator::ApplyChangeValue(float value) {
  _matPropertyBlock.SetFloat(IndicatorIds().changeValue, value);
  ApplyIndicatorBlock(_renderer, _matPropertyBlock);
}

void SkillIndicator::ApplyBlockTo(std::span<const sIndicatorPart> parts) {
  for (const auto& p : parts) ApplyIndicatorBlock(p._mainRenderer, _matPropertyBlock);
}

// The value is written to the block once and the same block then goes to each part, so the parts
// fill in step.
void SkillIndicator::ApplyChangeValueTo(std::span<const sIndicatorPart> parts, float value) {
  _matPropertyBlock.SetFloat(IndicatorIds().changeValue, value);
  ApplyBlockTo(parts);
}

// Common placement for shapes with one main surface. Width scales local x and length local y: 2
// wide and 6 long gives (2, 6, 5). The binding index is what the factory's remove event compares
// with a pawn id, so an override that does not call this has to store it itself.
void SkillIndicator::SetIndicator(int32_t bindingIndex_, const engine::Vector3& pos_,
                                  const engine::Quaternion& rotation_, float length_, float width_,
                                  float /*posDistance_*/, float posAngle_) {
  _bindingIndex = bindingIndex_;
  CachedTransform()->SetPositionAndRotation(pos_, BaseRotation(rotation_, posAngle_));
  _recycleVector3 = engine::Vector3(width_, length_, 5.0f);
  CachedTransform()->SetLocalScale(_recycleVector3);
}

void SkillIndicator::PlayIndicator(float time_) {
  // The subscription goes first, so nothing that cancelling the value update may send can reach
  // Return. Without this step an earlier fill could end and hand the indicator back in the middle
  // of the new one.
  _fill.Dispose();
  UpdateManager::CancelValueUpdate(CachedGameObject());
  // Written as a negation so that NaN takes this path as well as zero and negative times.
  if (!(time_ > 0.0f)) {
    // An empty fill would hand the indicator back while the caller still
    // holds it: it goes back on the next frame instead.
    ApplyChangeValue(1.0f);
    // As a routine of this object, the pending return can still be called off by StopAllRoutines
    // in Abort.
    StartRoutine(ReturnNextFrame());
    return;
  }
  // Completion calls Return, so a played indicator needs nobody to give it back. Both callbacks
  // hold this, which is why Abort and OnDestroy dispose the subscription.
  _fill = UpdateManager::OnValueUpdate(CachedGameObject(), 0.0f, 1.0f, time_)
              .Subscribe([this](const float& v) { ApplyChangeValue(v); }, [this] { Return(); });
}

engine::Routine SkillIndicator::ReturnNextFrame() {
  co_await engine::NextFrame{};
  Return();
}

// Clears what one use leaves behind: the pawn the indicator was bound to, and the fill, which
// would otherwise still stand at full when the object is shown again.
void SkillIndicator::ResetForPool() {
  _bindingIndex = 0;
  ApplyChangeValue(0.0f);
}

// The ordinary end, reached from the finished fill or from ReturnNextFrame. The reset comes first
// because the object may be rented again as soon as the factory has it. If the factory is gone
// there is no pool to go to, and hiding is all that is left.
void SkillIndicator::Return() {
  ResetForPool();
  if (IndicatorFactory* f = _owner.Get()) {
    f->ReturnSkillIndicator(this);
  } else {
    SetActive(false);
  }
}

// The early end, used by the factory's remove and clear events. Routines, subscription and value
// update are stopped before the return; one left running could call Return later, when the object
// may already be out with another renter.
void SkillIndicator::Abort() {
  StopAllRoutines();
  _fill.Dispose();
  UpdateManager::CancelValueUpdate(CachedGameObject());
  if (IndicatorFactory* f = _owner.Get()) {
    f->ReturnSkillIndicator(this);
  } else {
    SetActive(false);
  }
}

void SkillIndicator::OnDestroy() {
  // The fill's callbacks would otherwise use this object after it is gone.
  _fill.Dispose();
  IndicatorControl::OnDestroy();
}

// --- Circle ----------------------------------------------------------------

void SkillIndicator_Circle::BuildTemplate(engine::GameObject& root) {
  root.AddComponent<engine::MeshRenderer>();
  root.AddComponent<SkillIndicator_Circle>();
}

void SkillIndicator_Circle::Initialize(std::span<engine::Material* const> mat_) {
  // BuildTemplate adds the renderer without storing it, so the first Initialize looks it up and
  // later calls reuse it.
  if (!_renderer) _renderer = CachedGameObject()->GetComponent<engine::Renderer>();
  SetMaterial(mat_);
}

void SkillIndicator_Circle::SetMaterial(std::span<engine::Material* const> mat_) {
  SetIndicatorMaterialSlot(_renderer, mat_, 0);
  _matPropertyBlock.SetFloat(IndicatorIds().changeValue, 0.0f);
  // The arc is given in degrees, and 360 makes a whole disc. The fans write their own arc to this
  // same property in SetIndicator.
  _matPropertyBlock.SetFloat(IndicatorIds().angle, 360.0f);
  ApplyBlock();
}

// For a disc the width is the radius, so both sides of the surface are twice as long: a width of 3
// gives 6 by 6. The length plays no part.
void SkillIndicator_Circle::SetIndicator(int32_t bindingIndex_, const engine::Vector3& pos_,
                                         const engine::Quaternion& rotation_, float /*length_*/, float width_,
                                         float posDistance_, float posAngle_) {
  SkillIndicator::SetIndicator(bindingIndex_, pos_, rotation_, width_ * 2.0f, width_ * 2.0f, posDistance_, posAngle_);
}

// The place comes from the target and the heading from the caster. Without a caster the identity
// rotation is used, so the shape follows the world's axes.
void SkillIndicator_Circle::ShowIndicator(int32_t bindingIndex_, engine::Transform* user_,
                                          const engine::Vector3& targetPos_,
                                          const tbl::cSkillLevelTable_Record& r, float time_) {
  SetIndicator(bindingIndex_, targetPos_, user_ ? user_->rotation() : engine::Quaternion::identity(), r.SKILL_LENGTH,
               r.SKILL_WIDTH, r.SKILL_USE_POSITION_DISTANCE, r.SKILL_USE_POSITION_ANGLE);
  PlayIndicator(time_);
}

// --- Circle_4 --------------------------------------------------------------

void SkillIndicator_Circle_4::BuildTemplate(engine::GameObject& root) {
  // The root carries no renderer; the four children do the drawing. The name table has four
  // entries, so _parts must not grow beyond four.
  auto* self = root.AddComponent<SkillIndicator_Circle_4>();
  for (size_t i = 0; i < self->_parts.size(); ++i) {
    static const char* const kCircles[4] = {"Circle_0", "Circle_1", "Circle_2", "Circle_3"};
    engine::GameObject* part = IndicatorSurface(root.transform(), kCircles[i]);
    // Flat on the ground by its own rotation: the parent keeps the caster's pitch.
    part->transform()->SetLocalRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    self->_parts[i] = {part->transform(), part->GetComponent<engine::Renderer>()};
  }
}

// There is no root renderer to look up, so this goes straight to the materials.
void SkillIndicator_Circle_4::Initialize(std::span<engine::Material* const> mat_) { SetMaterial(mat_); }

void SkillIndicator_Circle_4::SetMaterial(std::span<engine::Material* const> mat_) {
  for (auto& p : _parts) SetIndicatorMaterialSlot(p._mainRenderer, mat_, 0);
  _matPropertyBlock.SetFloat(IndicatorIds().changeValue, 0.0f);
  _matPropertyBlock.SetFloat(IndicatorIds().angle, 360.0f);
  ApplyBlock();
}

void SkillIndicator_Circle_4::SetIndicator(int32_t bindingIndex_, const engine::Vector3& pos_,
                                           const engine::Quaternion& rotation_, float /*length_*/, float width_,
                                           float posDistance_, float posAngle_) {
  _bindingIndex = bindingIndex_;
  const engine::Vector3 e = NormalizedEuler(rotation_);
  // Unlike BaseRotation this keeps the caster's pitch and does not lay the root down. The children
  // lie flat by their own rotation, and their offsets run in the root's xz plane.
  CachedTransform()->SetPositionAndRotation(pos_, engine::Quaternion::Euler(e.x, e.y + posAngle_, e.z + 180.0f));
  _recycleVector3 = engine::Vector3(width_ * 2.0f, width_ * 2.0f, 5.0f);
  const float d = posDistance_;
  // One disc on either side of the centre along z and along x. A distance of 4 and a width of 1.5
  // give four discs 3 across, each with its middle 4 from the centre.
  const engine::Vector3 at[4] = {{0.0f, 0.0f, d}, {0.0f, 0.0f, -d}, {-d, 0.0f, 0.0f}, {d, 0.0f, 0.0f}};
  for (size_t i = 0; i < _parts.size(); ++i) {
    engine::Transform* part = _parts[i]._main.Get();
    // Skipping a destroyed disc leaves the others in their places, since the offset is picked by
    // the part's own index.
    if (!part) continue;
    part->SetLocalScale(_recycleVector3);
    part->SetLocalPosition(at[i]);
  }
}

void SkillIndicator_Circle_4::ShowIndicator(int32_t bindingIndex_, engine::Transform* user_,
                                            const engine::Vector3& targetPos_,
                                            const tbl::cSkillLevelTable_Record& r, float time_) {
  SetIndicator(bindingIndex_, targetPos_, user_ ? user_->rotation() : engine::Quaternion::identity(), r.SKILL_LENGTH,
               r.SKILL_WIDTH, r.SKILL_USE_POSITION_DISTANCE, r.SKILL_USE_POSITION_ANGLE);
  PlayIndicator(time_);
}

// --- Dounut ----------------------------------------------------------------

void SkillIndicator_Dounut::BuildTemplate(engine::GameObject& root) {
  root.AddComponent<engine::MeshRenderer>();
  auto* self = root.AddComponent<SkillIndicator_Dounut>();
  // As a child of the outer surface it inherits that surface's scale, so its own scale is a
  // fraction of the outer size. SetIndicator relies on this.
  self->_internal = IndicatorSurface(root.transform(), "Internal")->GetComponent<engine::Renderer>();
}

void SkillIndicator_Dounut::Initialize(std::span<engine::Material* const> mat_) {
  if (!_renderer) _renderer = CachedGameObject()->GetComponent<engine::Renderer>();
  SetMaterial(mat_);
}

void SkillIndicator_Dounut::SetMaterial(std::span<engine::Material* const> mat_) {
  SetIndicatorMaterialSlot(_renderer, mat_, 0);
  _matPropertyBlock.SetFloat(IndicatorIds().changeValue, 0.0f);
  _matPropertyBlock.SetFloat(IndicatorIds().angle, 360.0f);
  ApplyBlock();
}

// Colours and arc have to reach the inner surface too, so both renderers get the same block.
void SkillIndicator_Dounut::ApplyBlock() {
  ApplyIndicatorBlock(_renderer, _matPropertyBlock);
  ApplyIndicatorBlock(_internal, _matPropertyBlock);
}

void SkillIndicator_Dounut::SetIndicator(int32_t bindingIndex_, const engine::Vector3& pos_,
                                         const engine::Quaternion& rotation_, float length_, float width_,
                                         float posDistance_, float posAngle_) {
  // The width is the radius of the hole and the length the thickness of the ring. A width of 2 and
  // a length of 3 give an outer diameter of 10 and a hole of 4, so the ratio below is 0.4.
  const float outer = 2.0f * (length_ + width_);
  SkillIndicator::SetIndicator(bindingIndex_, pos_, rotation_, outer, outer, posDistance_, posAngle_);
  // A ring of no size has no hole rather than a division by zero.
  const float r = outer != 0.0f && std::isfinite(outer) ? 2.0f * width_ / outer : 0.0f;
  // The one ratio serves as the child's scale and as the shader's base value. Keep the two equal,
  // or the hole and the drawn ring would no longer agree.
  _recycleVector3 = engine::Vector3(r, r, 1.0f);
  if (engine::Renderer* inner = _internal.Get()) inner->transform()->SetLocalScale(_recycleVector3);
  _matPropertyBlock.SetFloat(IndicatorIds().baseChangeValue, r);
  ApplyIndicatorBlock(_renderer, _matPropertyBlock);
}

void SkillIndicator_Dounut::ShowIndicator(int32_t bindingIndex_, engine::Transform* user_,
                                          const engine::Vector3& targetPos_,
                                          const tbl::cSkillLevelTable_Record& r, float time_) {
  SetIndicator(bindingIndex_, targetPos_, user_ ? user_->rotation() : engine::Quaternion::identity(), r.SKILL_LENGTH,
               r.SKILL_WIDTH, r.SKILL_USE_POSITION_DISTANCE, r.SKILL_USE_POSITION_ANGLE);
  PlayIndicator(time_);
}

// --- Fanwise ---------------------------------------------------------------

void SkillIndicator_Fanwise::BuildTemplate(engine::GameObject& root) {
  root.AddComponent<engine::MeshRenderer>();
  auto* self = root.AddComponent<SkillIndicator_Fanwise>();
  for (size_t i = 0; i < 2; ++i) {
    engine::GameObject* line = IndicatorSurface(root.transform(), i == 0 ? "Line_0" : "Line_1");
    // The edges are children of the fan's surface, so they take on its scale and its turns.
    // EnableLine therefore has to run after both are final.
    self->_lines[i] = line->transform();
    self->_lineRenderers[i] = line->GetComponent<engine::Renderer>();
  }
}

void SkillIndicator_Fanwise::Initialize(std::span<engine::Material* const> mat_) {
  if (!_renderer) _renderer = CachedGameObject()->GetComponent<engine::Renderer>();
  SetMaterial(mat_);
}

void SkillIndicator_Fanwise::SetMaterial(std::span<engine::Material* const> mat_) {
  SetIndicatorMaterialSlot(_renderer, mat_, 0);
  // Both edges take the second material; with a single material in the span they are cleared. The
  // arc is not set here because SetIndicator writes it for each use.
  for (auto& r : _lineRenderers) SetIndicatorMaterialSlot(r, mat_, 1);
  _matPropertyBlock.SetFloat(IndicatorIds().changeValue, 0.0f);
  ApplyBlock();
}

// The edges get the block as well, so they change to the team's colours together with the surface.
void SkillIndicator_Fanwise::ApplyBlock() {
  ApplyIndicatorBlock(_renderer, _matPropertyBlock);
  for (auto& r : _lineRenderers) ApplyIndicatorBlock(r, _matPropertyBlock);
}

void SkillIndicator_Fanwise::DisableLine() {
  for (auto& l : _lines)
    if (engine::Transform* t = l.Get()) t->gameObject()->SetActive(false);
}

// The length is the fan's radius and the angle its arc. The middle of the second edge lies half a
// radius out, at the heading minus half the arc: heading 0, arc 60 and radius 4 give -30 degrees,
// which moves it by -1 in x and about 1.73 in z. The first edge is switched on without being
// moved.
void SkillIndicator_Fanwise::EnableLine(float length_, float angle_, const engine::Vector3& euler_) {
  const float theta = (euler_.y - angle_ * 0.5f) * engine::Mathf::Deg2Rad;
  // Reads the root's world position, so the root must already stand where the fan is shown.
  const engine::Vector3 p = CachedTransform()->position();
  if (engine::Transform* second = _lines[1].Get()) {
    second->SetPosition(engine::Vector3(p.x + std::sin(theta) * length_ * 0.5f, p.y,
                                        p.z + std::cos(theta) * length_ * 0.5f));
    // A turn about the edge's local z by 90 degrees less the arc: an arc of 60 leaves 30.
    second->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 90.0f - angle_));
  }
  for (auto& l : _lines)
    if (engine::Transform* t = l.Get()) t->gameObject()->SetActive(true);
}

void SkillIndicator_Fanwise::SetIndicator(int32_t bindingIndex_, const engine::Vector3& pos_,
                                          const engine::Quaternion& rotation_, float length_, float width_,
                                          float posDistance_, float posAngle_) {
  // The edges stay hidden while the root is moved and turned; EnableLine shows them again at the
  // end.
  DisableLine();
  SkillIndicator::SetIndicator(bindingIndex_, pos_, rotation_, width_ * 2.0f, width_ * 2.0f, posDistance_, posAngle_);
  // In a fan's record the length is the arc in degrees and the width is the radius, which is why
  // the surface above is sized by the width alone.
  _matPropertyBlock.SetFloat(IndicatorIds().angle, length_);
  ApplyIndicatorBlock(_renderer, _matPropertyBlock);
  // Turns the surface by half its arc, 30 degrees for an arc of 60, so that the fan is centred on
  // the heading. The base SetIndicator has just set the rotation anew, so the turns do not add up
  // over reuse. The turn has to come before EnableLine, or it would carry the placed edge along.
  CachedTransform()->Rotate(engine::Vector3(0.0f, 0.0f, length_ * 0.5f), engine::Space::Self);
  engine::Vector3 e = NormalizedEuler(rotation_);
  // The edge is placed in world space, so it needs the same extra angle that BaseRotation gave the
  // surface.
  e.y += posAngle_;
  EnableLine(width_, length_, e);
}

void SkillIndicator_Fanwise::ShowIndicator(int32_t bindingIndex_, engine::Transform* user_,
                                           const engine::Vector3& targetPos_,
                                           const tbl::cSkillLevelTable_Record& r, float time_) {
  SetIndicator(bindingIndex_, targetPos_, user_ ? user_->rotation() : engine::Quaternion::identity(), r.SKILL_LENGTH,
               r.SKILL_WIDTH, r.SKILL_USE_POSITION_DISTANCE, r.SKILL_USE_POSITION_ANGLE);
  PlayIndicator(time_);
}

// --- Fanwise_4 -------------------------------------------------------------

void SkillIndicator_Fanwise_4::BuildTemplate(engine::GameObject& root) {
  auto* self = root.AddComponent<SkillIndicator_Fanwise_4>();
  static const char* const kFans[4] = {"Fan_0", "Fan_1", "Fan_2", "Fan_3"};
  for (size_t i = 0; i < 4; ++i) {
    engine::GameObject* fan = IndicatorSurface(root.transform(), kFans[i]);
    auto& d = self->_fanwiseIndicators[i];
    d._main = fan->transform();
    d._mainRenderer = fan->GetComponent<engine::Renderer>();
    for (size_t j = 0; j < 2; ++j) {
      // The edges hang from the root and not from their fan, so turning a fan leaves them alone.
      // Their names repeat from fan to fan; the stored references tell them apart.
      engine::GameObject* line = IndicatorSurface(root.transform(), j == 0 ? "Line_0" : "Line_1");
      d._lines[j] = line->transform();
      d._lineRenderers[j] = line->GetComponent<engine::Renderer>();
    }
  }
}

void SkillIndicator_Fanwise_4::Initialize(std::span<engine::Material* const> mat_) { SetMaterial(mat_); }

void SkillIndicator_Fanwise_4::SetMaterial(std::span<engine::Material* const> mat_) {
  for (auto& d : _fanwiseIndicators) {
    SetIndicatorMaterialSlot(d._mainRenderer, mat_, 0);
    for (auto& r : d._lineRenderers) SetIndicatorMaterialSlot(r, mat_, 1);
  }
  _matPropertyBlock.SetFloat(IndicatorIds().changeValue, 0.0f);
  ApplyBlock();
}

void SkillIndicator_Fanwise_4::ApplyBlock() {
  for (auto& d : _fanwiseIndicators) {
    ApplyIndicatorBlock(d._mainRenderer, _matPropertyBlock);
    for (auto& r : d._lineRenderers) ApplyIndicatorBlock(r, _matPropertyBlock);
  }
}

// The fill goes to the four fans alone. The edge lines have no part in it and are spared a push at
// each step.
void SkillIndicator_Fanwise_4::ApplyChangeValue(float value) {
  _matPropertyBlock.SetFloat(IndicatorIds().changeValue, value);
  for (auto& d : _fanwiseIndicators) ApplyIndicatorBlock(d._mainRenderer, _matPropertyBlock);
}

void SkillIndicator_Fanwise_4::DisableLine() {
  for (auto& d : _fanwiseIndicators)
    for (auto& l : d._lines)
      if (engine::Transform* t = l.Get()) t->gameObject()->SetActive(false);
}

void SkillIndicator_Fanwise_4::EnableLine(float length_, float angle_, const engine::Quaternion& rotation_) {
  const float ey = NormalizedEuler(rotation_).y;
  const engine::Vector3 p = CachedTransform()->position();
  for (size_t i = 0; i < _fanwiseIndicators.size(); ++i) {
    auto& d = _fanwiseIndicators[i];
    // Each fan's edge lies a quarter turn on from the one before: with heading 0 and an arc of 60
    // the directions are -30, 60, 150 and 240 degrees. The edge's middle sits half a radius out in
    // that direction.
    const float theta = (90.0f * static_cast<float>(i) - angle_ * 0.5f + ey) * engine::Mathf::Deg2Rad;
    if (engine::Transform* second = d._lines[1].Get()) {
      second->SetPosition(p + engine::Vector3(std::sin(theta) * length_ * 0.5f, 0.0f, std::cos(theta) * length_ * 0.5f));
      second->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 90.0f - angle_));
    }
    for (auto& l : d._lines)
      if (engine::Transform* t = l.Get()) t->gameObject()->SetActive(true);
  }
}

void SkillIndicator_Fanwise_4::SetIndicator(int32_t bindingIndex_, const engine::Vector3& pos_,
                                            const engine::Quaternion& rotation_, float length_, float width_,
                                            float /*posDistance_*/, float posAngle_) {
  DisableLine();
  // This override places everything itself and does not call the base version, so it has to store
  // the binding index for the remove event.
  _bindingIndex = bindingIndex_;
  _matPropertyBlock.SetFloat(IndicatorIds().angle, length_);
  CachedTransform()->SetPositionAndRotation(pos_, BaseRotation(rotation_, posAngle_));
  _recycleVector3 = engine::Vector3(width_ * 2.0f, width_ * 2.0f, 50.0f);
  for (size_t j = 0; j < _fanwiseIndicators.size(); ++j) {
    auto& d = _fanwiseIndicators[j];
    if (engine::Transform* fan = d._main.Get()) {
      // Position and rotation go back to neutral first, because Rotate adds to the present
      // rotation and a reused fan would turn further with each use.
      fan->SetLocalPosition(engine::Vector3::zero());
      fan->SetLocalRotation(engine::Quaternion::identity());
      fan->SetLocalScale(_recycleVector3);
      // Half the arc plus a quarter turn for each fan: an arc of 60 gives 30, 120, 210 and 300
      // degrees.
      fan->Rotate(engine::Vector3(0.0f, 0.0f, length_ * 0.5f + 90.0f * static_cast<float>(j)), engine::Space::Self);
    }
    ApplyIndicatorBlock(d._mainRenderer, _matPropertyBlock);
  }
  // Comes after the root has been placed, since the edges are set out from its world position.
  EnableLine(width_, length_, rotation_);
}

void SkillIndicator_Fanwise_4::ShowIndicator(int32_t bindingIndex_, engine::Transform* user_,
                                             const engine::Vector3& targetPos_,
                                             const tbl::cSkillLevelTable_Record& r, float time_) {
  SetIndicator(bindingIndex_, targetPos_, user_ ? user_->rotation() : engine::Quaternion::identity(), r.SKILL_LENGTH,
               r.SKILL_WIDTH, r.SKILL_USE_POSITION_DISTANCE, r.SKILL_USE_POSITION_ANGLE);
  PlayIndicator(time_);
}

// --- Rect and Rect_Center --------------------------------------------------

namespace {

// Shared by the two plain rectangles. They have one surface, so the block goes straight to its
// renderer, and no arc is written.
void SingleSurfaceIndicatorMaterial(engine::Ref<engine::Renderer>& renderer, std::span<engine::Material* const> mat,
                           engine::MaterialPropertyBlock& block) {
  SetIndicatorMaterialSlot(renderer, mat, 0);
  block.SetFloat(IndicatorIds().changeValue, 0.0f);
  ApplyIndicatorBlock(renderer, block);
}

}  // namespace

void SkillIndicator_Rect::BuildTemplate(engine::GameObject& root) {
  root.AddComponent<engine::MeshRenderer>();
  root.AddComponent<SkillIndicator_Rect>();
}

void SkillIndicator_Rect::Initialize(std::span<engine::Material* const> mat_) {
  if (!_renderer) _renderer = CachedGameObject()->GetComponent<engine::Renderer>();
  SetMaterial(mat_);
}

void SkillIndicator_Rect::SetMaterial(std::span<engine::Material* const> mat_) {
  SingleSurfaceIndicatorMaterial(_renderer, mat_, _matPropertyBlock);
}

void SkillIndicator_Rect::ShowIndicator(int32_t bindingIndex_, engine::Transform* user_,
                                        const engine::Vector3& targetPos_, const tbl::cSkillLevelTable_Record& r,
                                        float time_) {
  const engine::Vector3 forward = user_ ? user_->forward() : engine::Vector3::forward();
  // The surface is centred on its position, so it is moved half its length ahead. A length of 8
  // puts the middle 4 in front of the target position, and the area begins at that position.
  SetIndicator(bindingIndex_, targetPos_ + forward * (r.SKILL_LENGTH * 0.5f),
               user_ ? user_->rotation() : engine::Quaternion::identity(), r.SKILL_LENGTH, r.SKILL_WIDTH,
               r.SKILL_USE_POSITION_DISTANCE, r.SKILL_USE_POSITION_ANGLE);
  PlayIndicator(time_);
}

void SkillIndicator_Rect_Center::BuildTemplate(engine::GameObject& root) {
  root.AddComponent<engine::MeshRenderer>();
  root.AddComponent<SkillIndicator_Rect_Center>();
}

void SkillIndicator_Rect_Center::Initialize(std::span<engine::Material* const> mat_) {
  if (!_renderer) _renderer = CachedGameObject()->GetComponent<engine::Renderer>();
  SetMaterial(mat_);
}

void SkillIndicator_Rect_Center::SetMaterial(std::span<engine::Material* const> mat_) {
  SingleSurfaceIndicatorMaterial(_renderer, mat_, _matPropertyBlock);
}

void SkillIndicator_Rect_Center::ShowIndicator(int32_t bindingIndex_, engine::Transform* user_,
                                               const engine::Vector3& targetPos_,
                                               const tbl::cSkillLevelTable_Record& r, float time_) {
  // No shift forward here: the area is centred on the target, so a length of 8 reaches 4 ahead and
  // 4 behind.
  SetIndicator(bindingIndex_, targetPos_, user_ ? user_->rotation() : engine::Quaternion::identity(), r.SKILL_LENGTH,
               r.SKILL_WIDTH, r.SKILL_USE_POSITION_DISTANCE, r.SKILL_USE_POSITION_ANGLE);
  PlayIndicator(time_);
}

// --- Rect_BothSide ---------------------------------------------------------

void SkillIndicator_Rect_BothSide::BuildTemplate(engine::GameObject& root) {
  auto* self = root.AddComponent<SkillIndicator_Rect_BothSide>();
  for (size_t i = 0; i < self->_parts.size(); ++i) {
    engine::GameObject* part = IndicatorSurface(root.transform(), i == 0 ? "Rect_0" : "Rect_1");
    self->_parts[i] = {part->transform(), part->GetComponent<engine::Renderer>()};
  }
}

void SkillIndicator_Rect_BothSide::Initialize(std::span<engine::Material* const> mat_) { SetMaterial(mat_); }

void SkillIndicator_Rect_BothSide::SetMaterial(std::span<engine::Material* const> mat_) {
  for (auto& p : _parts) SetIndicatorMaterialSlot(p._mainRenderer, mat_, 0);
  _matPropertyBlock.SetFloat(IndicatorIds().changeValue, 0.0f);
  ApplyBlock();
}

// Size and offset go on the two children, while the root gets position and rotation alone. A scale
// on the root would stretch the offsets as well.
void SkillIndicator_Rect_BothSide::SetIndicator(int32_t bindingIndex_, const engine::Vector3& pos_,
                                                const engine::Quaternion& rotation_, float length_, float width_,
                                                float posDistance_, float posAngle_) {
  _bindingIndex = bindingIndex_;
  CachedTransform()->SetPositionAndRotation(pos_, BaseRotation(rotation_, posAngle_));
  for (size_t j = 0; j < _parts.size(); ++j) {
    engine::Transform* part = _parts[j]._main.Get();
    if (!part) continue;
    part->SetLocalScale(engine::Vector3(width_, length_, 5.0f));
    // One rectangle on each side along the root's x: a distance of 3 puts them at 3 and -3, with
    // their middles 6 apart. With a distance below half the width they overlap.
    _recycleVector3 = engine::Vector3(j == 0 ? posDistance_ : -posDistance_, 0.0f, 0.0f);
    part->SetLocalPosition(_recycleVector3);
    part->SetLocalRotation(engine::Quaternion::identity());
  }
}

void SkillIndicator_Rect_BothSide::ShowIndicator(int32_t bindingIndex_, engine::Transform* user_,
                                                 const engine::Vector3& targetPos_,
                                                 const tbl::cSkillLevelTable_Record& r, float time_) {
  SetIndicator(bindingIndex_, targetPos_, user_ ? user_->rotation() : engine::Quaternion::identity(), r.SKILL_LENGTH,
               r.SKILL_WIDTH, r.SKILL_USE_POSITION_DISTANCE, r.SKILL_USE_POSITION_ANGLE);
  PlayIndicator(time_);
}

// --- Rect_Cross ------------------------------------------------------------

void SkillIndicator_Rect_Cross::BuildTemplate(engine::GameObject& root) {
  auto* self = root.AddComponent<SkillIndicator_Rect_Cross>();
  static const char* const kArms[4] = {"Arm_0", "Arm_1", "Arm_2", "Arm_3"};
  for (size_t i = 0; i < self->_parts.size(); ++i) {
    engine::GameObject* part = IndicatorSurface(root.transform(), kArms[i]);
    self->_parts[i] = {part->transform(), part->GetComponent<engine::Renderer>()};
  }
}

void SkillIndicator_Rect_Cross::Initialize(std::span<engine::Material* const> mat_) { SetMaterial(mat_); }

void SkillIndicator_Rect_Cross::SetMaterial(std::span<engine::Material* const> mat_) {
  for (auto& p : _parts) SetIndicatorMaterialSlot(p._mainRenderer, mat_, 0);
  _matPropertyBlock.SetFloat(IndicatorIds().changeValue, 0.0f);
  ApplyBlock();
}

// Sets out the arms itself instead of going through SetIndicator, so the record's position
// distance and position angle have no effect on a cross.
void SkillIndicator_Rect_Cross::ShowIndicator(int32_t bindingIndex_, engine::Transform* user_,
                                              const engine::Vector3& targetPos_,
                                              const tbl::cSkillLevelTable_Record& r, float time_) {
  _bindingIndex = bindingIndex_;
  const engine::Quaternion rotation = user_ ? user_->rotation() : engine::Quaternion::identity();
  const engine::Vector3 e = NormalizedEuler(rotation);
  CachedTransform()->SetPositionAndRotation(targetPos_, engine::Quaternion::Euler(-90.0f, e.y, e.z + 180.0f));
  const float w = r.SKILL_WIDTH;
  const float l = r.SKILL_LENGTH;
  _recycleVector3 = engine::Vector3(w, l, 50.0f);
  const engine::Vector3 f = rotation * engine::Vector3::forward();
  const engine::Vector3 right = rotation * engine::Vector3::right();
  // Arm centres ahead, right, behind and left of the target, each half a length away, so an arm
  // starts at the target and reaches one full length. A length of 6 puts the centres 3 out and
  // makes the cross 12 from tip to tip.
  const engine::Vector3 at[4] = {targetPos_ + f * (l * 0.5f), targetPos_ + right * (l * 0.5f),
                                 targetPos_ - f * (l * 0.5f), targetPos_ - right * (l * 0.5f)};
  for (size_t j = 0; j < _parts.size(); ++j) {
    engine::Transform* arm = _parts[j]._main.Get();
    if (!arm) continue;
    arm->SetLocalScale(_recycleVector3);
    arm->SetLocalPosition(engine::Vector3::zero());
    // Rotate below adds to the present rotation, so a reused arm has to start from neutral.
    arm->SetLocalRotation(engine::Quaternion::identity());
    // Quarter turns in the same order as the centres in at; the two must stay matched, or an arm
    // would lie across its direction.
    arm->Rotate(engine::Vector3(0.0f, 0.0f, 90.0f * static_cast<float>(j)), engine::Space::Self);
    // A world position, set after the root has been placed: moving the root later would carry the
    // arms away from the target.
    arm->SetPosition(at[j]);
  }
  PlayIndicator(time_);
}

}  // namespace VORN
