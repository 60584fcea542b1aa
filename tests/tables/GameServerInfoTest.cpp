// Server-list entries: the record's fields, the crowding levels and the
// server-name table's order and display name.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "TableTestSupport.h"
#include "engine/Log.h"
#include "framework/MyDebug.h"
#include "messages/common/Records_records.h"
#include "tables/GameServerInfo.h"
#include "tables/TableManager.h"
#include "tables/gen/cServerNameTable.h"
#include "tables/gen/cStringTable.h"

using namespace VORN;
using VORN::Types::eCrowdedType;
using VORN::Types::sGameServerInfo;

namespace {

class GameServerInfo : public tabletest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TableManager::InitPatchTables();
    // World 3 has a row and a display text, world 4 has a row but no text, and any other id has
    // neither; the three give three kinds of name.
    ASSERT_TRUE(TableManager::serverNameTable()->Parse(tabletest::Text(
        R"([{"SERVERNAME_INDEX":3,"SERVER_WORLD_NAME":"SERVER_NAME_3","SERVER_WORLD_MARK":1,"SERVER_WORLD_ORDER":5},
            {"SERVERNAME_INDEX":4,"SERVER_WORLD_NAME":"SERVER_NAME_4","SERVER_WORLD_ORDER":2}])")));
    ASSERT_TRUE(TableManager::stringTable()->Parse(
        tabletest::Text(R"([{"STRKEY":"SERVER_NAME_3","ID_ID":"Aurora","KO_KR":"오로라"}])")));
    // Captures log lines, so that tests can check both that a message came and that none did.
    // MyDebug is made visible for the test and hidden again in TearDown.
    engine::Log::SetSink([this](engine::LogType, std::string_view m) { logs.emplace_back(m); });
    MyDebug::SetVisible(true);
  }
  void TearDown() override {
    MyDebug::SetVisible(false);
    EngineTest::TearDown();
  }
  static NetPacket::sNetServerInfoT Server(int32_t world, float rate = 0) {
    NetPacket::sNetServerInfoT s;
    s.WorldId = world;
    s.CrowdedRate = rate;
    return s;
  }
  std::vector<std::string> logs;
};

// Rates in two narrow gaps belong to no level: 0.405 lies between 0.40 and 0.41, 0.805 between
// 0.80 and 0.81, and both give NONE. A negative rate counts as COMFORT. NaN fails every ordered
// comparison, so it ends at NONE too.
TEST_F(GameServerInfo, CrowdingLevelsInSinglePrecision) {
  const std::vector<std::pair<float, eCrowdedType>> cases = {
      {0.0f, eCrowdedType::COMFORT},  {0.40f, eCrowdedType::COMFORT}, {0.405f, eCrowdedType::NONE},
      {0.41f, eCrowdedType::CROWDED}, {0.80f, eCrowdedType::CROWDED}, {0.805f, eCrowdedType::NONE},
      {0.81f, eCrowdedType::FULL},    {1.5f, eCrowdedType::FULL},     {-1.0f, eCrowdedType::COMFORT},
      {std::numeric_limits<float>::quiet_NaN(), eCrowdedType::NONE},
  };
  for (const auto& [rate, level] : cases) {
    EXPECT_EQ(sGameServerInfo(Server(3, rate), false).GetCrowdedType(), level) << rate;
  }
}

TEST_F(GameServerInfo, TakesTheRecordsFieldsAndTheServerNameTablesOrderAndName) {
  NetPacket::sNetServerInfoT s = Server(3);
  s.ServerId = 9;
  s.Ip = "10.1.2.3";
  s.Port = 7001;
  s.IsFamilyCreate = true;
  // The second argument is the maintenance flag, which comes from the caller and not from the
  // server record.
  const sGameServerInfo e(s, true);
  EXPECT_EQ(e.WorldID, 3);
  EXPECT_EQ(e.ServerID, 9);
  EXPECT_EQ(e.OrderVal, 5);
  EXPECT_EQ(e.ServerName, "Aurora");
  EXPECT_EQ(e.IpAddress, "10.1.2.3");
  EXPECT_EQ(e.PortNumber, 7001u);
  EXPECT_TRUE(e.CanFamilyCreate);
  EXPECT_TRUE(e.inMaintenance);
  // The name is looked up when an entry is built, so a new entry shows the other language.
  TableManager::SetLanguageType(eLanguageType::KO_KR);
  EXPECT_EQ(sGameServerInfo(s, false).ServerName, "오로라");
  // A row whose name has no text shows the key, as every look-up does.
  EXPECT_EQ(sGameServerInfo(Server(4), false).ServerName, "SERVER_NAME_4");
  EXPECT_EQ(sGameServerInfo(Server(4), false).OrderVal, 2);
  EXPECT_TRUE(logs.empty());
}

TEST_F(GameServerInfo, AWorldWithoutARowSortsFirstUnderItsIdAndIsLogged) {
  const sGameServerInfo e(Server(77), false);
  // Order 0 puts the entry ahead of the rows here, which have 2 and 5.
  EXPECT_EQ(e.OrderVal, 0);
  EXPECT_EQ(e.ServerName, "77");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("Not Found serverNameTable Key : 77"), std::string::npos) << logs[0];
  // Without a store at all the same.
  TableManager::serverNameTable()->Clear();
  // World 3 had a row, but Clear took the whole store away; the entry still gets built and falls
  // back to its id instead of raising.
  EXPECT_EQ(sGameServerInfo(Server(3), false).ServerName, "3");
}

}  // namespace
