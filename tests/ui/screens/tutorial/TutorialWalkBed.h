#pragma once
// What the tutorial walks over the field's screens share: a pack's system
// values extended, the effect queue's serving, the content unlock popup
// closed as the player closes it, and bag rows.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "messages/common/Records_records.h"
#include "engine/Engine.h"
#include "tables/TableManager.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/hud/panel/UIPopup_ContentsOpen.h"

namespace screentest::tutorialwalk_bed {

using namespace VORN;

// Frames of the beds' length.
inline void Frames(int n = 1) { engine::Engine::RunFrames(n, 1.0f / 60.0f); }

// A pack's system values with `rows` (JSON objects) added.
inline void SeedSystemValues(const std::string& pack, const std::string& rows) {
  std::ifstream in(std::string(VORN_FIXTURES_DIR) + "/tables/screens/" + pack + "/SystemValueTable.json");
  std::string text{std::istreambuf_iterator<char>(in), {}};
  if (text.empty()) text = "[]";  // the pack has none
  const size_t close = text.rfind(']');
  ASSERT_NE(close, std::string::npos) << pack;
  const bool empty = text.find('{') == std::string::npos;
  text = text.substr(0, close) + (empty ? "" : ",") + rows + "]";
  hudtest::SeedTable(TableManager::systemValueTable(), text);
}

// Frames until the effect queue has opened the tutorial.
template <class T>
T* Served(int ticks = 12) {
  for (int i = 0; i < ticks && !UIManager::GetWindow<T>(); ++i) Frames();
  return UIManager::GetWindow<T>();
}

// The content unlock popup of `content`, shown and closed as the player
// closes it.
inline void CloseUnlockPopup(eContentsType content) {
  cContentsOpenTable::RecordPtr record;
  ASSERT_TRUE(TableManager::contentsOpenTable()->TryGetRecord(static_cast<int64_t>(content), record)) << "pack record";
  UIManager::OpenWindow<UIPopup_UnLock_Contents>(engine::AnyList{engine::Any(record)});
  Frames(3);
  ASSERT_TRUE(UIManager::HasOpenWindow<UIPopup_UnLock_Contents>());
  UIManager::CloseWindow<UIPopup_UnLock_Contents>(false);
  Frames();
}

inline std::shared_ptr<VORN::NetPacket::sNetItemDetailInfoT> BagItem(uint64_t uid, int64_t index, int64_t stack) {
  auto d = std::make_shared<NetPacket::sNetItemDetailInfoT>();
  d->ItemBaseInfo = std::make_shared<NetPacket::sNetItemBaseInfoT>();
  d->ItemBaseInfo->Uid = uid;
  d->ItemBaseInfo->Idx = index;
  d->ItemBaseInfo->Stack = stack;
  return d;
}

}  // namespace screentest::tutorialwalk_bed
