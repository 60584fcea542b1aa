/*
 * Measures how far the walkable area of a navigation picture lies from the picture's edges and
 * shows the result in a small developer scene. Loading the scene builds the objects and fills the
 * control's picture list, which Start turns into clickable rows. A row's click runs its stored
 * action into Choose, which puts the picture on the image and keeps its texture. The calculate
 * button then hands that texture to Measure and writes the labels and markers, so a picture has to
 * be chosen first. The player and camera share the scene but take no part in the measuring.
 */
#include "tools/UIMinimapControl.h"

#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "runtime/Format.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "ui/screens/map/ZoneMapRules.h"

namespace VORN {

namespace minimap_tool_types {
VORN_REGISTER_TYPE(MinimapTest_Slot)
VORN_REGISTER_TYPE(FollowCamera)
VORN_REGISTER_TYPE(PlayerMove)
VORN_REGISTER_TYPE(UIMinimapControl)
}  // namespace minimap_tool_types

// ---- The minimap test's player and camera.

void FollowCamera::Update() {
  if (player) transform()->SetPosition(player->transform()->position() + engine::Vector3(0, 4, -10));
}

void PlayerMove::Update() {
  // Scaling by the frame time makes the speed independent of the frame rate: at speed 5 and a 0.02
  // s frame, a full axis moves 0.1 units.
  const float step = speed * engine::Time::deltaTime();
  const engine::Vector3 move(engine::Input::GetAxis("Horizontal") * step, 0, engine::Input::GetAxis("Vertical") * step);
  transform()->SetPosition(transform()->position() + move);
}

// ---- The row.

void MinimapTest_Slot::RegisterTemplate() {
  engine::AssetCatalogue::RegisterTemplate(kTemplate, [](engine::GameObject& root) {
    auto* row = root.AddComponent<MinimapTest_Slot>();
    engine::GameObject* button = engine::GameObject::Create("_btn");
    button->transform()->SetParent(root.transform(), false);
    row->_btn = button->AddComponent<Arvelin::UIButton>();
    engine::GameObject* name = engine::GameObject::Create("_txtName");
    name->transform()->SetParent(button->transform(), false);
    row->_txtName = name->AddComponent<engine::Text>();
    engine::Ref<MinimapTest_Slot> self(row);
    // The listener reads _act at click time, so an action given after the template is built still
    // runs; a row without one ignores the click.
    row->_btn->onClick().AddListener([self] {
      if (self && self->_act) self->_act();
    });
  });
}

void MinimapTest_Slot::GetName(const std::string& name) {
  if (_txtName) _txtName->SetText(name);
}

// Stores the action instead of returning one; a second call replaces the first.
void MinimapTest_Slot::GetAction(std::function<void()> action) { _act = std::move(action); }

// ---- The measurement.

namespace minimap_margins {

std::optional<Margins> Measure(const engine::Texture2D& picture) {
  constexpr int kTexels = 256;
  std::optional<Margins> out;
  for (int i = 0; i < kTexels; ++i)
    for (int j = 0; j < kTexels; ++j) {
      if (!zonemap::IsWalkable(picture.GetPixel(i, j))) continue;
      const Texel t{i, j};
      // The first walkable texel seeds all four extremes, so no out-of-range start values are
      // needed and a picture with one such texel reports it four times.
      if (!out) {
        out = Margins{t, t, t, t};
        continue;
      }
      // Strictly beyond: the first texel met at an extreme keeps it.
      if (t.x < out->left.x) out->left = t;
      // Ties go to the scan order: on the rightmost column the lowest walkable y is kept, on the
      // top or bottom row the smallest x.
      if (t.x > out->right.x) out->right = t;
      if (t.y < out->bottom.y) out->bottom = t;
      if (t.y > out->top.y) out->top = t;
    }
  if (!out) return out;
  // Each margin runs inwards from its own picture edge, with texels doubled to units. Left x 20
  // gives 40, top y 200 gives 512 - 400 = 112, right x 230 gives 512 - 460 = 52 and bottom y 30
  // gives 60.
  out->topLeftX = static_cast<float>(out->left.x) * 2.0f;
  out->topLeftY = 512.0f - static_cast<float>(out->top.y) * 2.0f;
  out->bottomRightX = 512.0f - static_cast<float>(out->right.x) * 2.0f;
  out->bottomRightY = static_cast<float>(out->bottom.y) * 2.0f;
  return out;
}

}  // namespace minimap_margins

// ---- The control.

engine::Routine UIMinimapControl::Start() {
  // Rows are made from the list as it stands when Start runs; a picture added later gets no row.
  // Without a row template there are no rows, but the calculate button is still wired below.
  if (_minimapScrollSlot) {
    engine::Ref<UIMinimapControl> self(this);
    for (const auto& picture : _minimapNavList) {
      if (!picture) continue;
      engine::GameObject* copy = engine::GameObject::Instantiate(_minimapScrollSlot->gameObject(), _content.Get());
      auto* row = copy ? copy->GetComponent<MinimapTest_Slot>() : nullptr;
      if (!row) continue;
      row->GetName(picture->name());
      // Declared inside the loop so that each row's action captures its own picture.
      engine::Ref<engine::Sprite> chosen = picture;
      row->GetAction([self, chosen] {
        if (self) self->Choose(chosen.Get());
      });
    }
  }
  if (_btnCalculate) {
    engine::Ref<UIMinimapControl> self(this);
    _btnCalculate->onClick().AddListener([self] {
      if (self) self->Calculate();
    });
  }
  // There is no co_await above, so the body runs through without suspending; this statement is
  // what makes the function a coroutine.
  co_return;
}

void UIMinimapControl::Choose(engine::Sprite* picture) {
  if (!picture || !_imgNavMinimap) return;
  _imgNavMinimap->SetSprite(picture);
  // Read after SetSprite, because the texture is taken from the image and has to belong to the
  // picture just set.
  _minimapTexture = _imgNavMinimap->mainTexture();
}

void UIMinimapControl::Calculate() {
  // With no picture set this returns silently; a picture without a texture is logged instead.
  if (!_imgNavMinimap || !_imgNavMinimap->sprite()) return;
  engine::Texture2D* texture = _minimapTexture.Get();
  if (!texture) {
    engine::Log::Error("minimap margins: the chosen picture has no readable texture");
    return;
  }
  const std::optional<minimap_margins::Margins> m = minimap_margins::Measure(*texture);
  // Returning here leaves the labels and markers of an earlier calculation as they were.
  if (!m) {
    engine::Log::Error("minimap margins: \"" + _imgNavMinimap->spriteName() +
                       "\" has no walkable (pure black) texel; nothing to measure");
    return;
  }
  const auto show = [](const engine::Ref<engine::Text>& label, const char* key, float value) {
    if (label) label->SetText(runtime::Format("{0} : {1}", {key, value}));
  };
  show(_txtTopLeft_X, MAP_TOP_LEFT_X, m->topLeftX);
  show(_txtTopLeft_Y, MAP_TOP_LEFT_Y, m->topLeftY);
  show(_txtBottomRight_X, MAP_BOTTOM_RIGHT_X, m->bottomRightX);
  show(_txtBottomRight_Y, MAP_BOTTOM_RIGHT_Y, m->bottomRightY);
  // The order has to match _tfPoint, whose size also bounds the loop over this array.
  const minimap_margins::Texel marks[] = {m->left, m->top, m->right, m->bottom};
  // Subtracting 128 moves the origin from the picture's corner to its middle, one local unit a
  // texel: texel (0, 0) goes to (-128, -128) and (255, 255) to (127, 127).
  for (size_t k = 0; k < _tfPoint.size(); ++k)
    if (_tfPoint[k])
      _tfPoint[k]->SetLocalPosition(
          {static_cast<float>(marks[k].x - 128), static_cast<float>(marks[k].y - 128), 0.0f});
}

// ---- The tool's scene.

namespace {

template <class T>
T* MinimapPart(engine::GameObject* parent, const char* name) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  return go->AddComponent<T>();
}

}  // namespace

// Only registers; the scene's objects are made when the builder below runs. The row template goes
// first because that builder loads it by name.
void RegisterMinimapTestScene() {
  MinimapTest_Slot::RegisterTemplate();
  engine::SceneManager::RegisterScene(kMinimapTestScene, [](engine::Scene) {
    engine::GameObject* player = engine::GameObject::Create("Player");
    player->AddComponent<PlayerMove>();
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<FollowCamera>()->player = engine::Ref<engine::GameObject>(player);
    engine::GameObject* root = engine::GameObject::Create("UIMinimapControl");
    auto* control = root->AddComponent<UIMinimapControl>();
    control->_imgNavMinimap = MinimapPart<engine::Image>(root, "_imgNavMinimap");
    control->_btnCalculate = MinimapPart<Arvelin::UIButton>(root, "_btnCalculate");
    control->_txtTopLeft_X = MinimapPart<engine::Text>(root, "_txtTopLeft_X");
    control->_txtTopLeft_Y = MinimapPart<engine::Text>(root, "_txtTopLeft_Y");
    control->_txtBottomRight_X = MinimapPart<engine::Text>(root, "_txtBottomRight_X");
    control->_txtBottomRight_Y = MinimapPart<engine::Text>(root, "_txtBottomRight_Y");
    engine::GameObject* content = engine::GameObject::Create("_content");
    content->transform()->SetParent(root->transform(), false);
    control->_content = content->transform();
    for (size_t k = 0; k < control->_tfPoint.size(); ++k) {
      engine::GameObject* mark = engine::GameObject::Create("_tfPoint" + std::to_string(k));
      // The markers hang under the image, so it has to exist before this loop, and their local
      // positions are relative to it.
      mark->transform()->SetParent(control->_imgNavMinimap->transform(), false);
      control->_tfPoint[k] = mark->transform();
    }
    // If the template does not load as a game object, the slot stays null and Start makes no rows.
    if (auto* rowTemplate = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset(MinimapTest_Slot::kTemplate)))
      control->_minimapScrollSlot = rowTemplate->GetComponent<MinimapTest_Slot>();
    // Each map's navigation picture, "<zone picture>_NavMesh", when the
    // catalogue holds it.
    const auto* maps = TableManager::mapBasicTable();
    const auto* assets = TableManager::assetTable();
    if (maps && maps->Records() && assets)
      for (const auto& e : *maps->Records()) {
        // Maps without a zone picture are skipped, as are those whose asset record or navigation
        // picture is not found. Maps that share a zone picture each add an entry.
        if (!e.value || e.value->MAP_ZONE_IMAGE_ASSETKEY.view().empty()) continue;
        cAssetTable::RecordPtr asset;
        if (!assets->TryGetRecord(tbl::cAssetTable_Key(e.value->MAP_ZONE_IMAGE_ASSETKEY), asset) || !asset) continue;
        auto* picture =
            dynamic_cast<engine::Sprite*>(engine::AssetCatalogue::LoadAsset(asset->ASSET_NAME.str() + "_NavMesh"));
        if (picture) control->_minimapNavList.emplace_back(picture);
      }
  });
}

}  // namespace VORN
