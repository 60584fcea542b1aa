// Every window the boot registers declares the shape of what its Open reads,
// and the arguments the census opens it with (its usual opener's) have that
// shape: a window its manager would refuse, or one that would open blank on a
// list it cannot read, fails here before any walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/vorn-client/ClientBoot.h"
#include "apps/vorn-client/Player.h"
#include "engine/Engine.h"
#include "engine/OpenShape.h"
#include "engine/TypeInfo.h"
#include "framework/UIWindow.h"
#include "tests/e2e/WindowCensus.h"

namespace {

using vorn::e2e::WindowRow;

std::vector<std::string> ShapeFaults(const std::vector<WindowRow>& rows) {
  std::vector<std::string> faults;
  for (const WindowRow& row : rows) {
    if (!row.factory || row.templates == 0) continue;  // the registry's own census names these
    const engine::ArgShape* shape = engine::OpenShapes::Find(row.type);
    if (!shape) {
      faults.push_back(row.name + ": declares no shape for what its Open reads");
      continue;
    }
    const engine::AnyArgs args = vorn::e2e::CensusArguments(row.name);
    if (!shape->Accepts(args))
      faults.push_back(row.name + ": its opener passes " + engine::ArgShape::Describe(args) + ", its Open reads " +
                       shape->Describe());
  }
  for (const std::string& twice : engine::OpenShapes::DeclaredTwice()) faults.push_back(twice + ": declared twice");
  return faults;
}

TEST(window_census, EveryRegisteredWindowDeclaresWhatItsOpenReadsAndItsOpenerPassesThat) {
  engine::Engine::Reset();
  vorn::client::Player player({});
  vorn::client::Boot(&player, [](const std::string&) {});
  const std::vector<WindowRow> rows = vorn::e2e::BootedWindowRegistry();
  ASSERT_GT(rows.size(), 150u);
  EXPECT_EQ(ShapeFaults(rows), std::vector<std::string>{});

  // A window class put back without its declaration is named.
  static const engine::TypeInfo undeclared{"UIPopup_Undeclared", &Arvelin::UIPopup::StaticType()};
  std::vector<WindowRow> withUndeclared = rows;
  withUndeclared.push_back({"UIPopup_Undeclared", &undeclared, true, 1});
  const std::vector<std::string> faults = ShapeFaults(withUndeclared);
  EXPECT_EQ(faults, (std::vector<std::string>{"UIPopup_Undeclared: declares no shape for what its Open reads"}));
  vorn::client::Shutdown();
}

}  // namespace
