// A size handler that changes other rectangles in turn: the outer change
// goes on with its own kept positions whatever depth the inner one reached.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace {

class Resizer : public engine::Behaviour, public engine::IRectTransformDimensionsChange {
  VORN_ENGINE_TYPE(Resizer, engine::Behaviour)

 public:
  std::function<void()> then;
  int heard = 0;
  void OnRectTransformDimensionsChange() override {
    ++heard;
    if (then) {
      auto once = std::move(then);
      then = nullptr;
      once();
    }
  }
};

engine::RectTransform* Rect(const char* name, engine::RectTransform* parent = nullptr) {
  engine::GameObject* go = engine::GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent->transform(), false);
  return engine::EnsureRectTransform(go);
}

TEST(SizeNoticeNesting, HandlerResizingDeeperChainsKeepsTheOuterChildrenInPlace) {
  engine::Engine::Reset();
  engine::RectTransform* outer = Rect("Outer");
  engine::RectTransform* child = Rect("Child", outer);
  child->SetAnchoredPosition({7.0f, 3.0f});
  auto* probe = outer->gameObject()->AddComponent<Resizer>();
  // The handler resizes a chain of rectangles each of whose handlers resizes
  // the next, many levels deep.
  engine::RectTransform* chain[6];
  for (int i = 0; i < 6; ++i) chain[i] = Rect("Chain", i ? chain[i - 1] : nullptr);
  for (int i = 0; i < 5; ++i) {
    auto* r = chain[i]->gameObject()->AddComponent<Resizer>();
    engine::RectTransform* next = chain[i + 1];
    r->then = [next] { next->SetSizeDelta({40.0f, 40.0f}); };
  }
  probe->then = [&chain] { chain[0]->SetSizeDelta({50.0f, 50.0f}); };
  outer->SetSizeDelta({300.0f, 200.0f});
  EXPECT_EQ(probe->heard, 1);
  EXPECT_EQ(child->anchoredPosition().x, 7.0f);
  EXPECT_EQ(child->anchoredPosition().y, 3.0f);
  EXPECT_EQ(chain[5]->sizeDelta().x, 40.0f);
  engine::Engine::Reset();
}

}  // namespace
