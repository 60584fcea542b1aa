// The margin tool of the tool build: the margins it prints for a navigation
// picture, the rows it lists and the picture a row's button chooses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "framework/UIButton.h"
#include "tables/TableManager.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tools/UIMinimapControl.h"

namespace {

using VORN::UIMinimapControl;
namespace margins = VORN::minimap_margins;

// A 256 x 256 picture, pure black (walkable) where `walk` says so, grey
// elsewhere; the `nearBlack` texels are almost black, which is not walkable.
template <class F>
std::unique_ptr<engine::Texture2D> NavPicture(F walk, std::vector<margins::Texel> nearBlack = {}) {
  // Every byte starts at 128, alpha included. set changes only the three colour bytes, so walkable
  // and grey texels differ in colour and not in alpha.
  std::vector<uint8_t> rgba(256 * 256 * 4, 128);
  const auto set = [&](int x, int y, uint8_t v) {
    // Texels lie row by row with four bytes each: (5, 5) starts at (5 * 256 + 5) * 4 = 5140.
    const size_t at = (static_cast<size_t>(y) * 256 + static_cast<size_t>(x)) * 4;
    rgba[at] = rgba[at + 1] = rgba[at + 2] = v;
  };
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      if (walk(x, y)) set(x, y, 0);
  // These are set last, so a listed texel becomes 1 even if walk had made it black.
  for (const auto& t : nearBlack) set(t.x, t.y, 1);
  return std::make_unique<engine::Texture2D>("nav", 256, 256, std::move(rgba));
}

TEST(MinimapMargins, TheExtremeWalkableTexelsGiveTheMapTablesFourMargins) {
  struct Case {
    const char* what;
    std::unique_ptr<engine::Texture2D> picture;
    margins::Texel left, top, right, bottom;
    float topLeftX, topLeftY, bottomRightX, bottomRightY;
  };
  // Both ends belong to the box, so box(100, 100, 7, 7) is exactly one texel.
  const auto box = [](int x0, int x1, int y0, int y1) {
    return [=](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
  };
  // y grows upwards, so top is the largest y. Each margin is twice a distance in texels. In the
  // first case these are 2 * 10 = 20, 2 * (256 - 235) = 42, 2 * (256 - 245) = 22 and 2 * 20 = 40.
  // As the far sides count from 256, a picture walkable to its edges still gives 2 there and not
  // 0.
  Case cases[] = {
      {"a walkable box x 10..245, y 20..235", NavPicture(box(10, 245, 20, 235)), {10, 20}, {10, 235}, {245, 20},
       {10, 20}, 20, 42, 22, 40},
      {"one texel is every extreme", NavPicture(box(100, 100, 7, 7)), {100, 7}, {100, 7}, {100, 7}, {100, 7}, 200,
       498, 312, 14},
      {"the picture's own edges", NavPicture(box(0, 255, 0, 255)), {0, 0}, {0, 255}, {255, 0}, {0, 0}, 0, 2, 2, 0},
      // Of several texels at an extreme, the first met (i outer, j inner) holds it.
      {"a diamond: the first texel at each extreme",
       NavPicture([](int x, int y) { return (x == 50 && (y == 60 || y == 61)) || (x == 51 && (y == 40 || y == 90)); }),
       {50, 60}, {51, 90}, {51, 40}, {51, 40}, 100, 332, 410, 80},
      {"almost black is not walkable", NavPicture(box(30, 40, 30, 40), {{5, 5}, {250, 250}}), {30, 30}, {30, 40},
       {40, 30}, {30, 30}, 60, 432, 432, 60},
  };
  for (const auto& c : cases) {
    const auto m = margins::Measure(*c.picture);
    // The ASSERT stops the test before an empty result is dereferenced below.
    ASSERT_TRUE(m.has_value()) << c.what;
    EXPECT_EQ(m->left, c.left) << c.what;
    EXPECT_EQ(m->top, c.top) << c.what;
    EXPECT_EQ(m->right, c.right) << c.what;
    EXPECT_EQ(m->bottom, c.bottom) << c.what;
    EXPECT_FLOAT_EQ(m->topLeftX, c.topLeftX) << c.what;
    EXPECT_FLOAT_EQ(m->topLeftY, c.topLeftY) << c.what;
    EXPECT_FLOAT_EQ(m->bottomRightX, c.bottomRightX) << c.what;
    EXPECT_FLOAT_EQ(m->bottomRightY, c.bottomRightY) << c.what;
  }
  // Without any black texel there is no extreme to report, so Measure returns no value instead of
  // zero margins.
  EXPECT_FALSE(margins::Measure(*NavPicture([](int, int) { return false; }))) << "no walkable ground";
}

// The tool's scene as the tool build registers it, over two maps whose
// navigation pictures the catalogue holds: one measurable, one without
// walkable ground; a third map's picture is missing.
class MinimapControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    using TM = VORN::TableManager;
    // The tables are shared by the whole process, so both are emptied before the rows are added,
    // and again in TearDown.
    Fresh(TM::mapBasicTable());
    Fresh(TM::assetTable());
    const std::pair<int64_t, const char*> maps[] = {{100, "MAP_Road_01"}, {200, "MAP_Sea"}, {300, "MAP_Gone"}};
    // The tool reaches a picture in steps: map 100 has the image key ZONE_MAP_Road_01, the asset
    // under that key is named MAP_Road_01, and the picture is MAP_Road_01_NavMesh. All three maps
    // get both records, so only the picture is absent for map 300.
    for (const auto& [index, name] : maps) {
      auto map = std::make_shared<VORN::tbl::cMapBasicTable_Record>();
      map->MAP_INDEX = index;
      map->MAP_ZONE_IMAGE_ASSETKEY = Arvelin::RecordText(std::string("ZONE_") + name);
      TM::mapBasicTable()->AddRecord(map);
      auto asset = std::make_shared<VORN::tbl::cAssetTable_Record>();
      asset->ASSETKEY = std::string("ZONE_") + name;
      asset->ASSET_NAME = Arvelin::RecordText(name);
      TM::assetTable()->AddRecord(asset);
    }
    // The catalogue is given a function that makes the sprite, not a finished one, so each call
    // builds its own picture.
    engine::AssetCatalogue::RegisterAsset("MAP_Road_01_NavMesh", [] {
      return PictureSprite("MAP_Road_01_NavMesh",
                           NavPicture([](int x, int y) { return x >= 10 && x <= 245 && y >= 20 && y <= 235; }));
    });
    engine::AssetCatalogue::RegisterAsset("MAP_Sea_NavMesh", [] {
      return PictureSprite("MAP_Sea_NavMesh", NavPicture([](int, int) { return false; }));
    });
    VORN::RegisterMinimapTestScene();
    // The tables and pictures must be in place by now, because the tool lists its rows from them
    // once the scene runs.
    engine::SceneManager::LoadScene(VORN::kMinimapTestScene);
    engine::Engine::RunFrames(2, 1.0f / 60.0f);
    control = engine::Object::FindObjectOfType<UIMinimapControl>();
    ASSERT_NE(control, nullptr);
  }
  void TearDown() override {
    engine::Engine::Reset();
    Fresh(VORN::TableManager::mapBasicTable());
    Fresh(VORN::TableManager::assetTable());
    // The pictures are taken out by name so that later tests in the same process do not find them.
    engine::AssetCatalogue::Unregister("MAP_Road_01_NavMesh");
    engine::AssetCatalogue::Unregister("MAP_Sea_NavMesh");
  }
  template <class Table>
  static void Fresh(Table* table) {
    table->Clear();
    table->New();
  }
  static std::unique_ptr<engine::Sprite> PictureSprite(const char* name, std::unique_ptr<engine::Texture2D> t) {
    auto sprite = std::make_unique<engine::Sprite>(name, "");
    sprite->SetTexture(std::move(t));
    return sprite;
  }

  // Children of the list without a slot component are skipped. The rows come in child order, which
  // the test relies on when it takes rows[0] as the road and rows[1] as the sea.
  std::vector<VORN::MinimapTest_Slot*> Rows() const {
    std::vector<VORN::MinimapTest_Slot*> rows;
    for (int i = 0; i < control->_content->childCount(); ++i)
      if (auto* row = control->_content->GetChild(i)->gameObject()->GetComponent<VORN::MinimapTest_Slot>())
        rows.push_back(row);
    return rows;
  }
  // A tap as a developer makes it: the buttons let one click through per
  // interval, so taps come a fifth of a second apart.
  static void Tap(engine::Component* widget) {
    // Twelve frames of 1/60 s make the 0.2 s. The wait comes before the press, so a tap is also
    // clear of whatever the test did just before.
    engine::Engine::RunFrames(12, 1.0f / 60.0f);
    engine::UITestDriver::Press(widget->gameObject());
  }
  std::vector<std::string> Labels() const {
    return {control->_txtTopLeft_X->text(), control->_txtTopLeft_Y->text(), control->_txtBottomRight_X->text(),
            control->_txtBottomRight_Y->text()};
  }

  UIMinimapControl* control = nullptr;
};

TEST_F(MinimapControlTest, ARowChoosesItsPictureAndCalculatePrintsItsMarginsAndMarksItsExtremes) {
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u) << "a row for each picture the catalogue holds";
  EXPECT_EQ(rows[0]->_txtName->text(), "MAP_Road_01_NavMesh");
  EXPECT_EQ(rows[1]->_txtName->text(), "MAP_Sea_NavMesh");

  // Nothing chosen: calculate does nothing.
  Tap(control->_btnCalculate.Get());
  EXPECT_EQ(Labels(), (std::vector<std::string>{"", "", "", ""}));

  Tap(rows[0]->_btn.Get());
  ASSERT_NE(control->_imgNavMinimap->sprite(), nullptr);
  EXPECT_EQ(control->_imgNavMinimap->sprite()->name(), "MAP_Road_01_NavMesh");
  // The texture to be measured must be the very object on screen, not a second copy of the
  // picture, so the pointers are compared.
  EXPECT_EQ(control->_minimapTexture.Get(), control->_imgNavMinimap->sprite()->texture());
  Tap(control->_btnCalculate.Get());
  EXPECT_EQ(Labels(), (std::vector<std::string>{"MAP_TOP_LEFT_X : 20", "MAP_TOP_LEFT_Y : 42",
                                                "MAP_BOTTOM_RIGHT_X : 22", "MAP_BOTTOM_RIGHT_Y : 40"}));
  // Left, top, right, bottom, as texel - 128.
  const engine::Vector3 marks[] = {{-118, -108, 0}, {-118, 107, 0}, {117, -108, 0}, {-118, -108, 0}};
  // Texel (10, 235) becomes (-118, 107) and (245, 20) becomes (117, -108). The left and bottom
  // marks coincide because (10, 20) is the first texel met at both extremes.
  for (size_t k = 0; k < 4; ++k) {
    const engine::Vector3 at = control->_tfPoint[k]->localPosition();
    EXPECT_EQ(at.x, marks[k].x) << k;
    EXPECT_EQ(at.y, marks[k].y) << k;
    EXPECT_EQ(at.z, 0.0f) << k;
  }

  // A picture without walkable ground is reported and changes nothing shown.
  Tap(rows[1]->_btn.Get());
  // Choosing the row does change the picture. Only the labels and marks stay, so they still show
  // the road's values over the sea.
  EXPECT_EQ(control->_imgNavMinimap->spriteName(), "MAP_Sea_NavMesh");
  Tap(control->_btnCalculate.Get());
  EXPECT_EQ(Labels()[0], "MAP_TOP_LEFT_X : 20");
  EXPECT_EQ(control->_tfPoint[1]->localPosition().y, 107.0f);
}

// The scene's player walks by the desktop axes, arrows and WASD alike, and
// the camera stands 4 above and 10 behind it without turning.
TEST_F(MinimapControlTest, PlayerWalksByTheArrowsAndWasdAndTheCameraFollowsWithoutTurning) {
  using engine::KeyCode;
  auto* mover = engine::Object::FindObjectOfType<VORN::PlayerMove>();
  auto* camera = engine::Object::FindObjectOfType<VORN::FollowCamera>();
  ASSERT_NE(mover, nullptr);
  ASSERT_NE(camera, nullptr);
  ASSERT_EQ(camera->player.Get(), mover->gameObject());
  ASSERT_EQ(mover->speed, 5.0f);
  // Taken once before any walking and compared after the last case, so a turn in any direction
  // that was not undone would show.
  const engine::Quaternion turn = camera->transform()->rotation();
  // x and z are the expected axis values, -1, 0 or 1, and are scaled to a distance below.
  struct Case {
    std::vector<KeyCode> keys;
    float x, z;
  };
  // Opposite keys cancel, also when one is an arrow and the other a letter. W with D gives the
  // full value on both axes: the walk is not normalised, so a diagonal covers 2.5 on each axis,
  // about 3.54 in all.
  const Case cases[] = {
      {{KeyCode::D}, 1, 0},          {{KeyCode::RightArrow}, 1, 0}, {{KeyCode::A}, -1, 0},
      {{KeyCode::LeftArrow}, -1, 0}, {{KeyCode::W}, 0, 1},          {{KeyCode::UpArrow}, 0, 1},
      {{KeyCode::S}, 0, -1},         {{KeyCode::DownArrow}, 0, -1}, {{KeyCode::W, KeyCode::D}, 1, 1},
      {{KeyCode::A, KeyCode::D}, 0, 0}, {{KeyCode::LeftArrow, KeyCode::D}, 0, 0}, {{KeyCode::Q}, 0, 0},
      {{}, 0, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from the origin, so its distance can be read straight from the position.
    mover->transform()->SetPosition(engine::Vector3(0, 0, 0));
    engine::input::InputScript script;
    for (const KeyCode k : c.keys) script.KeyDown(k);
    engine::Engine::RunFrames(30, 1.0f / 60.0f);
    // The keys are let go before the next case, or they would add to its keys. The position is
    // read after these two frames, so the release must stop the walk at once: a single extra frame
    // would add 5 / 60 = 0.083, far beyond the tolerance.
    engine::input::InputScript release;
    for (const KeyCode k : c.keys) release.KeyUp(k);
    engine::Engine::RunFrames(2, 1.0f / 60.0f);
    // 30 frames of 1/60 s at 5 units a second.
    const engine::Vector3 at = mover->transform()->position();
    // 5 * 30 / 60 is 2.5. An axis that ramped up to its full value would fall short of it. The
    // number printed on failure is the code of the case's first key.
    EXPECT_NEAR(at.x, 2.5f * c.x, 1e-4f) << static_cast<int>(c.keys.empty() ? KeyCode::None : c.keys[0]);
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_NEAR(at.z, 2.5f * c.z, 1e-4f) << static_cast<int>(c.keys.empty() ? KeyCode::None : c.keys[0]);
    // The difference runs from the player to the camera, so y is 4 and z is -10 whichever way the
    // player walked.
    const engine::Vector3 behind = camera->transform()->position() - at;
    EXPECT_NEAR(behind.x, 0.0f, 1e-4f);
    EXPECT_NEAR(behind.y, 4.0f, 1e-4f);
    EXPECT_NEAR(behind.z, -10.0f, 1e-4f);
  }
  EXPECT_EQ(camera->transform()->rotation(), turn);
  EXPECT_EQ(engine::Input::GetAxis("Jump"), 0.0f);
}

}  // namespace
