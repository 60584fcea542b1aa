// The buff pool hands out buffs first in, first out: the new buffs it was made
// with come first, then the buffs given back in the order they came back
// (with what Initialize keeps), then three new ones at a time.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "arena_sim/AiBuffManager.h"
#include "tests/arena_sim/ArenaTestSupport.h"

namespace {

using namespace AiArenaLib;

// Ops: "+a" rents and expects a new buff, naming it a; "=a" rents and expects
// the buff named a; "-a" gives a back; "reset" makes the pool new again (its
// buffs become new buffs); "ahead" makes the queued new buffs early.
struct PoolCase {
  const char* name;
  std::vector<std::string> ops;
};

void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.name; }

class BuffPoolTest : public ::testing::TestWithParam<PoolCase> {};

std::vector<std::string> RentNew(const std::string& prefix, int n) {
  std::vector<std::string> ops;
  for (int i = 0; i < n; ++i) ops.push_back("+" + prefix + std::to_string(i));
  return ops;
}

TEST_P(BuffPoolTest, HandsOutInQueueOrder) {
  BuffPool pool(9);
  std::map<std::string, AiBuff*> named;
  std::vector<AiBuff*> out;  // rented and not given back
  int32_t nextId = 1;
  for (const std::string& op : GetParam().ops) {
    SCOPED_TRACE(op);
    if (op == "reset") {
      pool.Reset();
      out.clear();
      continue;
    }
    if (op == "ahead") {
      pool.MakeAhead(32);
      continue;
    }
    const std::string name = op.substr(1);
    if (op[0] == '-') {
      AiBuff* b = named.at(name);
      out.erase(std::find(out.begin(), out.end(), b));
      pool.returnObject(b);
      continue;
    }
    AiBuff* b = pool.rentalObject();
    ASSERT_EQ(std::count(out.begin(), out.end(), b), 0) << "handed out while still out";
    EXPECT_EQ(b->m_pOwner, nullptr);
    EXPECT_EQ(b->m_calcValue, 0.0f);
    if (op[0] == '+') {
      EXPECT_EQ(b->m_buffId, 0) << "a new buff";
      EXPECT_EQ(b->m_mezImmunValue, 0) << "a new buff";
      named[name] = b;
    } else {
      ASSERT_EQ(b, named.at(name));
      EXPECT_NE(b->m_buffId, 0) << "Initialize keeps the id of the last use";
      EXPECT_EQ(b->m_mezImmunValue, 5) << "and the immunity bits";
    }
    b->m_buffId = nextId++;
    b->m_mezImmunValue = 5;
    b->m_calcValue = 3.0f;
    out.push_back(b);
  }
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

INSTANTIATE_TEST_SUITE_P(
    Orders, BuffPoolTest,
    ::testing::Values(
        PoolCase{"NineNewThenGivenBackThenThreeNew",
                 Join({RentNew("a", 9), {"-a3", "-a1", "=a3", "=a1"}, RentNew("b", 3), {"-b0", "=b0", "+b3"}})},
        PoolCase{"GivenBackWaitsBehindTheNewOnes", Join({RentNew("a", 2), {"-a0"}, RentNew("c", 7), {"=a0"}})},
        PoolCase{"MadeAheadKeepsTheOrder",
                 Join({{"ahead"}, RentNew("a", 2), {"-a1", "ahead"}, RentNew("c", 7), {"=a1", "+d0"}})},
        PoolCase{"ResetMakesEveryBuffNew",
                 Join({RentNew("a", 9), RentNew("b", 3), {"-a0", "reset"}, RentNew("n", 12), {"+m0"}})}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
