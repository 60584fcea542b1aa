/*
 * Covers several small parts that share nothing but the fixture: the list of tracked preference
 * keys, the constants, a component fed by the update manager, and the component that pins a model
 * against root motion. The first two are checked by plain calls. The last two build objects, run
 * frames and then compare transforms. Set-up order matters there, because the components depend on
 * managers, hierarchy and positions that exist beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "shell/Consts.h"
#include "shell/PlayerPrefsTracker.h"
#include "shell/SampleUseUpdateManager.h"
#include "shell/UpdateManager.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

using Strings = std::vector<std::string>;
using VORN::Consts;
using VORN::PlayerPrefsTracker;

class SmallPartsTest : public shelltest::ShellTest {};

TEST_F(SmallPartsTest, TrackerListsKeysOnceAndSkipsTheUnlistedOnes) {
  EXPECT_TRUE(PlayerPrefsTracker::GetPlayerPrefsKeysList().empty());
  PlayerPrefsTracker::SetPlayerPrefWithTracking("VORN.dev.option.OPTION_SOUND", "1");
  PlayerPrefsTracker::SetPlayerPrefWithTracking("LOGIN_ID", "x");
  PlayerPrefsTracker::SetPlayerPrefWithTracking("A", "1");
  // A repeated key keeps its first place and is not listed again; LOGIN_ID above is left out
  // altogether.
  PlayerPrefsTracker::SetPlayerPrefWithTracking("VORN.dev.option.OPTION_SOUND", "2");
  EXPECT_EQ(PlayerPrefsTracker::DisplayAllPlayerPrefsKeys(), (Strings{"VORN.dev.option.OPTION_SOUND", "A"}));
  EXPECT_EQ(engine::PlayerPrefs::GetString(PlayerPrefsTracker::kKeysListKey, ""),
            R"({"keys":["VORN.dev.option.OPTION_SOUND","A"]})");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("A"));  // the value itself is not written
  // Empty, wrongly shaped and cut-off JSON, and a "keys" that is no array, must each read as an
  // empty list.
  for (const char* stored : {"", "[]", "{", "[1]", R"({"keys": 3})"}) {
    engine::PlayerPrefs::SetString(PlayerPrefsTracker::kKeysListKey, stored);
    EXPECT_TRUE(PlayerPrefsTracker::GetPlayerPrefsKeysList().empty()) << stored;
  }
}

TEST_F(SmallPartsTest, ConstantsHoldTheirValues) {
  EXPECT_STREQ(Consts::ADDR_SE_UI_GET_ITEM, "SE_UI_GET_ITEM");
  EXPECT_STREQ(Consts::ADDR_SE_UI_PIONEER_REIN_SUCCESS, "SE_UI_PIONEER_REIN_SUCCESS");
  EXPECT_STREQ(Consts::ADDR_VOICE_PC_SELECT, "VOICE_PC_{0}_Common_Select_{1:00}");
  EXPECT_STREQ(Consts::SCENE_PATH_GAME_INSTANCE, "GAME_04_Instance");
  EXPECT_STREQ(Consts::SCENE_PATH_GAME_MAIN_NAME, "GAME_MAIN");  // from the framework's constants
  EXPECT_STREQ(Consts::ICON_ROMAN_NUMERAL_TEN_STRKEY, "SPR_Icon_Achievement_10");
  EXPECT_STREQ(Consts::Temp::UIATLAS_ICON_TIME_SALE, "UIAtlas_Icon_TimeSale");
  EXPECT_EQ(Consts::VORN::MAX_CHARACTER_INDEX, 9999999999LL);
  EXPECT_EQ(Consts::VORN::DEFAULT_GUILD_MARK, 3314669);
  EXPECT_EQ(Consts::VORN::CHANNEL_CROWD_CONGESTED_MAX, 80.0f);
  // The squared value is a constant of its own, so changing the distance means changing both.
  EXPECT_EQ(Consts::GATHER_SQR_DISTANCE, Consts::GATHER_DISTANCE * Consts::GATHER_DISTANCE);
  EXPECT_EQ(Consts::PAWN_CAMERA_FREE_DEFAULT_DISTANCE, 6.29f);
  EXPECT_EQ(Consts::PEERAGE_BUFF_INDEX, -7300);
  EXPECT_EQ(Consts::TIME_SPAN_1500_MSEC.TotalSeconds(), 1.5);
  EXPECT_EQ(Consts::TIME_SPAN_10_MIN.TotalSeconds(), 600.0);
  EXPECT_EQ(Consts::WAIT_FOR_5_MIN.seconds, 300.0f);
  EXPECT_EQ(Consts::LAYER_INDEX_MONSTER, engine::LayerMask::NameToLayer("Monster"));
  EXPECT_GE(Consts::LAYER_INDEX_FX, 0);
  // Parameter hashes are those of their names, distinct from one another.
  EXPECT_EQ(Consts::ANIM_PARAM_HASH_MOVE, Consts::AnimatorParameterHash("Move"));
  EXPECT_NE(Consts::ANIM_PARAM_HASH_SKILL_01, Consts::ANIM_PARAM_HASH_SKILL_02);
  // FNV-1a 32 published vectors: the engine's hash, which controllers key their parameters by.
  EXPECT_EQ(Consts::AnimatorParameterHash("a"), static_cast<int32_t>(0xE40C292Cu));
  // 0xBF9CF968 is above the int32_t maximum, so the hash is held as a negative number with the
  // same bits.
  EXPECT_EQ(Consts::AnimatorParameterHash("foobar"), static_cast<int32_t>(0xBF9CF968u));
  EXPECT_EQ(Consts::ANIM_PARAM_HASH_STAND, engine::Animator::StringToHash("Stand"));
}

TEST_F(SmallPartsTest, SampleComponentUsesTheFrameStreams) {
  auto* um = engine::GameObject::Create("GAME_MAIN")->AddComponent<VORN::UpdateManager>();
  // The manager's start-up routine is begun before the sample component is added and any frame
  // runs.
  um->StartRoutine(um->Initialize());
  auto* sample = engine::GameObject::Create("Sample")->AddComponent<VORN::SampleUseUpdateManager>();
  engine::GameObject* moved = engine::GameObject::Create("Moved");
  sample->_tm = moved->transform();
  // Five frames of 0.25 s make 1.25 s, the upper bound for _time below. The range leaves open
  // which frame is the first one counted.
  Tick(5, 0.25f);
  EXPECT_GT(sample->_time, 0.0f);
  EXPECT_LE(sample->_time, 1.25f);
  // More than 2.5 units within at most 1.25 s means an average above 2 units per second along z.
  EXPECT_GT(moved->transform()->position().z, 2.5f);
}

TEST_F(SmallPartsTest, RootMotionIsHeldInPlace) {
  engine::GameObject* model = engine::GameObject::Create("Model");
  model->transform()->SetPosition(engine::Vector3(1, 2, 3));
  engine::GameObject* root = engine::GameObject::Create("Root");
  root->transform()->SetParent(model->transform(), false);
  engine::GameObject* bip = engine::GameObject::Create("Bip001");
  bip->transform()->SetParent(root->transform(), false);
  // Added only once the hierarchy and the position are in place. The test never assigns
  // _bipTransform, so the component has to find Bip001 below the model by itself, and (1, 2, 3) is
  // the position it must hold.
  auto* holder = model->AddComponent<VORN::IgnoreRootMotionEditor>();
  holder->_isBipRootFix = true;
  ASSERT_EQ(holder->_bipTransform.Get(), bip->transform());
  model->transform()->SetPosition(engine::Vector3(5, 5, 5));
  bip->transform()->SetLocalPosition(engine::Vector3(0.5f, 0.25f, 0.75f));
  Tick();
  EXPECT_EQ(model->transform()->position(), engine::Vector3(1, 2, 3));
  // Only x and y of the bone are cleared: (0.5, 0.25, 0.75) becomes (0, 0, 0.75).
  EXPECT_EQ(bip->transform()->localPosition(), engine::Vector3(0, 0, 0.75f));
}

}  // namespace
