// Sprites by atlas and name, loaded through the asset catalogue.
#include "engine/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {
namespace {

using engine::AssetCatalogue;
using engine::SpriteAtlas;

// Follows a sprite from a registered atlas through an asynchronous load onto an image, and then to
// the release of the atlas, which leaves the image without one.
class SpriteTest : public UiTest {};

TEST_F(SpriteTest, ImageShowsASpriteOfALoadedAtlasUntilTheAtlasIsReleased) {
  // The size given here is what SetNativeSize later copies to the image's rectangle.
  SpriteAtlas::Register("UI/UIAtlas_Common_HUD", {"Icon_Quest", "Icon_Mail"}, {64, 32});
  auto handle = AssetCatalogue::LoadAssetAsync("UI/UIAtlas_Common_HUD");
  // The load finishes during a frame, so the result is read only after this tick.
  Tick();
  SpriteAtlas* atlas = handle.ResultAs<SpriteAtlas>();
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->GetSprite("Icon_Missing"), nullptr);

  engine::Image* image = MakeImage(MakeCanvas("Canvas"), "Icon", {640, 360});
  image->SetSprite(atlas->GetSprite("Icon_Mail"));
  image->SetColor({1, 0, 0, 0.5f});
  EXPECT_EQ(image->spriteAtlasName(), "UIAtlas_Common_HUD");
  EXPECT_EQ(image->spriteName(), "Icon_Mail");
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(64, 32));
  EXPECT_EQ(image->color(), engine::Color(1, 0, 0, 0.5f));

  // This is the only handle taken on the atlas, so releasing it destroys the sprites. The image is
  // not told, yet must report none.
  AssetCatalogue::Release(handle);
  EXPECT_EQ(image->sprite(), nullptr);  // a destroyed sprite counts as none
  EXPECT_EQ(image->spriteName(), "");
}

}  // namespace
}  // namespace uitest
