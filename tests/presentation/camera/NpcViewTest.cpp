// The rig's NPC view mode stepped through its 0.25 s fades: priorities,
// culling masks, layers, rentals and visibility; the team placement
// geometry; a rental that fails or never answers; missing view records.
#include <gmock/gmock.h>

#include <algorithm>
#include <map>

#include "engine/Camera.h"
#include "engine/TextAsset.h"
#include "engine/camera/VirtualCamera.h"
#include "shell/Consts.h"
#include "tables/gen/cNPCBasicTable.h"
#include "tables/gen/cQuestPlayTalkTable.h"
#include "tables/gen/cViewCamTable.h"
#include "tests/presentation/camera/CameraTestSupport.h"

namespace cameratest {
namespace {

using engine::Vector3;
using ::testing::ElementsAre;

enum class Rental { Answer, Fail, Silent };

// The zone world with a team of three and a pawn factory whose rentals
// answer, fail or stay silent.
class NpcWorld : public FakeCameraWorld {
 public:
  std::array<VORN::CharacterPawn*, 3> TeamPawns() override { return team; }
  int32_t LeaderSlot() override { return 0; }
  void SetUserPawnsTalk() override { calls.push_back("talk"); }
  void RentNpcPawn(int64_t tableIndex, const Vector3&, float, engine::Transform*,
                   std::function<void(VORN::CharacterPawn*)> onRented) override {
    calls.push_back("rent " + std::to_string(tableIndex));
    if (rental == Rental::Silent) return;
    if (rental == Rental::Fail && tableIndex == failIndex) {
      onRented(nullptr);
      return;
    }
    onRented(make(tableIndex));
  }
  void ReturnNpcPawn(VORN::CharacterPawn* pawn) override { calls.push_back("return " + std::to_string(pawn->TableIndex())); }

  std::array<VORN::CharacterPawn*, 3> team{};
  Rental rental = Rental::Answer;
  int64_t failIndex = -1;
  std::function<VORN::CharacterPawn*(int64_t)> make;
};

class NpcView : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    npcWorld = std::make_shared<NpcWorld>();
    VORN::CameraServices::Set({npcWorld.get(), npcWorld.get()});
    for (const char* layer : {"Character", "Monster", "Fx", "Indicator"}) engine::LayerMask::SetLayerName(Layer(layer), layer);
    rig = Rig();
    for (int i = 0; i < 3; ++i) npcWorld->team[static_cast<size_t>(i)] = Pawn(i + 1, {static_cast<float>(i), 0, -5});
    npc = Pawn(50, {0, 0, 0});
    npc->ApplyTableIndex(500);
    npcWorld->make = [this](int64_t index) {
      CamPawn* p = Pawn(static_cast<int32_t>(index), {30, 0, 30});
      p->ApplyTableIndex(index);
      return p;
    };
    Table(VORN::TableManager::viewCamTable(),
          R"([{"VIEW_CAM_INDEX":7,"CHA_POS_X":[2,0,0],"CHA_POS_Y":[0,0,0],"CHA_POS_Z":[0,2,-2],"CHA_ROT_Y":[0,0,0],)"
          R"("CAM_POS_X":1,"CAM_POS_Y":2,"CAM_POS_Z":3,"CAM_ROT_X":0,"CAM_ROT_Y":1,"CAM_ROT_Z":0,"NPC_ROT_Y":0,)"
          R"("ANI_FOCUS":false,"CAM_FOCUS":3,"CAM_FOV":35,"CAM_DOF":0},)"
          R"({"VIEW_CAM_INDEX":8,"CHA_POS_X":[0,0,0],"CHA_POS_Y":[0,0,0],"CHA_POS_Z":[0,0,0],"CHA_ROT_Y":[0,0,0],)"
          R"("CAM_POS_X":0,"CAM_POS_Y":1,"CAM_POS_Z":0,"CAM_ROT_X":0,"CAM_ROT_Y":0,"CAM_ROT_Z":0,"NPC_ROT_Y":0,)"
          R"("ANI_FOCUS":false,"CAM_FOCUS":1,"CAM_FOV":50,"CAM_DOF":0}])");
    Table(VORN::TableManager::questPlayTalkTable(),
          R"([{"TALK_GROUP_INDEX":1,"TALK_STEP":1,"NPC_INDEX":500,"VIEW_CAM_INDEX":7,"ANIMATION_INDEX":""},)"
          R"({"TALK_GROUP_INDEX":1,"TALK_STEP":2,"NPC_INDEX":501,"VIEW_CAM_INDEX":0,"ANIMATION_INDEX":""},)"
          R"({"TALK_GROUP_INDEX":1,"TALK_STEP":3,"NPC_INDEX":502,"VIEW_CAM_INDEX":8,"ANIMATION_INDEX":""},)"
          R"({"TALK_GROUP_INDEX":1,"TALK_STEP":4,"NPC_INDEX":502,"VIEW_CAM_INDEX":99,"ANIMATION_INDEX":""},)"
          R"({"TALK_GROUP_INDEX":2,"TALK_STEP":1,"NPC_INDEX":500,"VIEW_CAM_INDEX":98,"ANIMATION_INDEX":""}])");
  }
  static int Layer(const char* name) {
    static const std::map<std::string, int> layers = {{"Character", 8}, {"Monster", 9}, {"Fx", 10}, {"Indicator", 11}};
    return layers.at(name);
  }
  template <class T>
  static void Table(T* table, const std::string& json) {
    ASSERT_NE(table, nullptr);
    table->Clear();
    engine::TextAsset text("rows", std::vector<uint8_t>(json.begin(), json.end()));
    ASSERT_TRUE(table->Parse(&text)) << table->ExceptionMessage();
  }
  static VORN::CameraRigController::TalkRecord Step(int64_t group, int32_t step) {
    std::shared_ptr<VORN::tbl::cQuestPlayTalkTable_Record> r;
    EXPECT_TRUE(VORN::TableManager::questPlayTalkTable()->TryGetRecord(group, step, r));
    return r;
  }
  // Fade, NPC view and quest view priorities.
  std::vector<int> Priorities() const {
    return {rig->fadeCamera()->priority(), rig->npcViewModeCamera()->priority(),
            rig->questViewModeCamera()->priority()};
  }
  bool WorldLayersShown() const {
    const engine::Camera* camera = fieldCamera->Camera();
    return camera->SeesLayer(8) && camera->SeesLayer(11);
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& [index, pawn] : rig->npcPawns())
      out.push_back(std::to_string(index) + (pawn->Model() && pawn->Model()->IsShowRenderer() ? " shown" : " hidden"));
    return out;
  }
  std::vector<std::string> Calls() {
    std::vector<std::string> out;
    out.swap(npcWorld->calls);
    return out;
  }

  std::shared_ptr<NpcWorld> npcWorld;
  VORN::CameraRigController* rig = nullptr;
  CamPawn* npc = nullptr;
};

TEST_F(NpcView, AQuestTalkStepsThroughItsFadesRentsItsNpcsAndShowsTheSpeaker) {
  Calls();
  rig->SetNpcViewMode(npc, Step(1, 1));
  EXPECT_THAT(Priorities(), ElementsAre(2, 0, 0));
  ASSERT_NE(rig->viewCamTable(), nullptr);
  EXPECT_THAT(Calls(), testing::Contains("lod -1"));
  Frames(4);  // 0.25 s: the team talks, the view is set, the extra NPCs are rented
  EXPECT_THAT(Calls(), testing::IsSupersetOf(std::vector<std::string>{"talk", "rent 501", "rent 502",
                                                                      "layer " + std::to_string(VORN::Consts::LAYER_INDEX_NPC)}));
  EXPECT_FALSE(WorldLayersShown());
  EXPECT_EQ(rig->questViewModeCamera()->lens().fieldOfView, 35.0f);
  EXPECT_EQ(rig->questViewModeCamera()->followOffsetBody()->followOffset, Vector3(1, 2, 3));
  EXPECT_THAT(Priorities(), ElementsAre(2, 0, 0));
  Frames(4);  // another 0.25 s: the view is live, the speaker shown
  EXPECT_THAT(Priorities(), ElementsAre(0, 0, 1));
  EXPECT_THAT(Shown(), ElementsAre("500 shown", "501 hidden", "502 hidden"));
  // A later step on the same view only changes the speaker.
  rig->SetNpcViewMode(npc, Step(1, 2));
  EXPECT_THAT(Shown(), ElementsAre("500 hidden", "501 shown", "502 hidden"));
  // A step with its own view fades over; its CAM_FOCUS 1 hides every NPC.
  rig->SetNpcViewMode(npc, Step(1, 3));
  EXPECT_THAT(Priorities(), ElementsAre(2, 0, 1));
  Frames(8);
  EXPECT_THAT(Priorities(), ElementsAre(0, 0, 1));
  EXPECT_EQ(rig->questViewModeCamera()->lens().fieldOfView, 50.0f);
  EXPECT_THAT(Shown(), ElementsAre("500 hidden", "501 hidden", "502 hidden"));
  // The field screen's camera reset leaves the mode: the rented NPCs go back.
  Calls();
  bus->OnCallEvent(VORN::eEventType::COMMON_CAMERA_INIT);
  EXPECT_THAT(Calls(), testing::IsSupersetOf(std::vector<std::string>{"return 501", "return 502"}));
  EXPECT_TRUE(rig->npcPawns().empty());
  Frames(4);
  EXPECT_EQ(rig->fadeCamera()->priority(), 0);
  EXPECT_TRUE(WorldLayersShown());
}

// Leaving the view gives the talked-to NPC back to the field: its level of
// detail 0 and its renderer shown, after a quest talk that hid it and after
// a shop close-up.
TEST_F(NpcView, LeavingTheViewShowsTheNpcItTookAgain) {
  rig->SetNpcViewMode(npc, Step(1, 1));
  Frames(8);
  rig->SetNpcViewMode(npc, Step(1, 3));  // CAM_FOCUS 1 hides every NPC
  Frames(8);
  ASSERT_FALSE(npc->Model()->IsShowRenderer());
  ASSERT_EQ(npc->LODType(), -1);
  bus->OnCallEvent(VORN::eEventType::COMMON_CAMERA_INIT);
  Frames(4);
  EXPECT_EQ(rig->npcTarget(), nullptr);
  EXPECT_EQ(npc->LODType(), 0);
  EXPECT_TRUE(npc->Model()->IsShowRenderer());

  Table(VORN::TableManager::npcBasicTable(), R"([{"NPC_INDEX":500,"VIEW_CAM_INDEX":7}])");
  rig->SetNpcViewMode(npc, nullptr);
  ASSERT_EQ(rig->npcTarget(), npc);
  bus->OnCallEvent(VORN::eEventType::COMMON_CAMERA_INIT);
  EXPECT_EQ(rig->npcTarget(), nullptr);
  EXPECT_EQ(npc->LODType(), 0);
}

TEST_F(NpcView, TheTeamStandsAroundTheNpcWithNegativeZMirrored) {
  rig->SetNpcViewMode(npc, Step(1, 1));
  Frames(4);
  // View 7: slot offsets (2, 0), (0, 2) and (0, -2); the NPC at the origin facing +z.
  struct Row {
    int slot;
    Vector3 at;
  };
  for (const Row& row : {Row{0, {0, 0, 2}}, Row{1, {2, 0, 0}}, Row{2, {2, 0, 0}}}) {
    // Leader slot 0: placement 0 the leader, 1 slot 2, 2 slot 1.
    const int pawnSlot = row.slot == 0 ? 0 : row.slot == 1 ? 2 : 1;
    const Vector3 p = npcWorld->team[static_cast<size_t>(pawnSlot)]->transform()->position();
    EXPECT_LT(Vector3::Distance(p, row.at), 1e-4f) << "placement " << row.slot << " at " << p.x << "," << p.z;
    EXPECT_LT(Vector3::Distance(npcWorld->team[static_cast<size_t>(pawnSlot)]->PawnData()->Position(), row.at), 1e-4f);
  }
}

TEST_F(NpcView, AFailedOrSilentRentalIsLeftOutAndTheTalkGoesOn) {
  struct Case {
    Rental rental;
    int frames;
    std::vector<std::string> shown;
    const char* log;
  };
  // A silent rental waits out its 10 s; the steps ask for 501 once and 502
  // twice, since a 502 that never came is asked for again.
  for (const Case& c : {Case{Rental::Fail, 8, {"500 shown", "501 hidden"}, "RentPawn fail : tableIndex = 502, costumeIndex = 0"},
                        Case{Rental::Silent, 500, {"500 shown"}, "RentPawn time-out : tableIndex = 502"}}) {
    SCOPED_TRACE(static_cast<int>(c.rental));
    engine::LogCapture log;
    npcWorld->rental = c.rental;
    npcWorld->failIndex = 502;
    Calls();
    rig->SetNpcViewMode(npc, Step(1, 1));
    engine::Engine::RunFrames(c.frames, kFrame);
    EXPECT_TRUE(log.Contains(c.log));
    EXPECT_THAT(Priorities(), ElementsAre(0, 0, 1)) << "the talk's view is live";
    EXPECT_FALSE(WorldLayersShown());
    EXPECT_EQ(Shown(), c.shown);
    // Leaving gives back what was rented and never leaves the screen faded.
    bus->OnCallEvent(VORN::eEventType::COMMON_CAMERA_INIT);
    Frames(8);
    EXPECT_TRUE(rig->npcPawns().empty());
    EXPECT_EQ(rig->fadeCamera()->priority(), 0);
    EXPECT_EQ(rig->questViewModeCamera()->priority(), 0);
    EXPECT_TRUE(WorldLayersShown());
  }
}

TEST_F(NpcView, AMissingViewRecordCancelsAtTheFirstAndAtALaterStep) {
  engine::LogCapture log;
  Calls();
  rig->SetNpcViewMode(npc, Step(2, 1));  // view 98 is not there
  Frames(8);
  EXPECT_TRUE(log.Contains("SetNpcViewMode : Not find viewCamTable : 98"));
  EXPECT_EQ(rig->fadeCamera()->priority(), 0);
  EXPECT_THAT(Calls(), testing::Contains("canvas in 0.25"));
  rig->SetNpcViewMode(npc, Step(1, 1));
  Frames(8);
  EXPECT_EQ(rig->questViewModeCamera()->priority(), 1);
  rig->SetNpcViewMode(npc, Step(1, 4));  // view 99 is not there
  Frames(8);
  EXPECT_TRUE(log.Contains("SetNpcViewMode : Not find viewCamTable : 99"));
  EXPECT_EQ(rig->fadeCamera()->priority(), 0);
  EXPECT_EQ(rig->questViewModeCamera()->priority(), 0);
  EXPECT_TRUE(rig->npcPawns().empty());
}

TEST_F(NpcView, AShopNpcGetsItsCloseUpAndAMissingViewRecordCancelsIt) {
  Table(VORN::TableManager::npcBasicTable(), R"([{"NPC_INDEX":500,"VIEW_CAM_INDEX":7},{"NPC_INDEX":600,"VIEW_CAM_INDEX":98}])");
  rig->SetNpcViewMode(npc, nullptr);
  EXPECT_THAT(Priorities(), ElementsAre(0, 1, 0));
  // View 7 focuses the leader (ANI_FOCUS off): its camera target.
  EXPECT_EQ(rig->npcViewModeCamera()->follow(), static_cast<CamPawn*>(npcWorld->team[0])->cameraTarget());
  EXPECT_EQ(rig->npcViewModeCamera()->lens().fieldOfView, 35.0f);
  EXPECT_FALSE(WorldLayersShown());
  EXPECT_FALSE(VORN::DataManager::inst()->UserAutoHunting().Value());
  bus->OnCallEvent(VORN::eEventType::COMMON_CAMERA_INIT);
  EXPECT_EQ(rig->npcViewModeCamera()->priority(), 0);
  Frames(4);
  EXPECT_TRUE(WorldLayersShown());
  EXPECT_EQ(rig->fadeCamera()->priority(), 0);
  // A shop NPC whose view record is missing: logged and cancelled.
  engine::LogCapture log;
  npc->ApplyTableIndex(600);
  rig->SetNpcViewMode(npc, nullptr);
  EXPECT_TRUE(log.Contains("SetNpcViewMode : Not find viewCamTable : 98"));
  Frames(4);
  EXPECT_THAT(Priorities(), ElementsAre(0, 0, 0));
  EXPECT_TRUE(WorldLayersShown());
}

}  // namespace
}  // namespace cameratest
