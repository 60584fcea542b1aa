// Typed creation of pawns, item units and windows on catalogued templates.
#include "AssetTestSupport.h"

namespace shelltest {
namespace {

using VORN::AssetManager;
using VORN::eCommonBaseAssetType;
using Kind = VORN::eCommonBaseAssetType;

// A template with a "MODEL" child, or without one.
void Shell(const std::string& key, bool withModelChild = true, bool withModel = false) {
  // The flags are captured by value because the builder runs when an object is made from the
  // template, and Shell's parameters are gone by then.
  engine::AssetCatalogue::RegisterTemplate(key, [withModelChild, withModel](engine::GameObject& root) {
    if (!withModelChild) return;
    engine::GameObject* model = engine::GameObject::Create("MODEL");
    model->transform()->SetParent(root.transform(), false);
    if (withModel) {
      // The plain name "Skin" tells a built-in model from one made by a creation, whose name ends
      // in "(Clone)".
      engine::GameObject* skin = engine::GameObject::Create("Skin");
      skin->transform()->SetParent(model->transform(), false);
      skin->AddComponent<TestBaseModel>();
    }
  });
}

// The model component sits on the template's root, unlike the shells, which keep theirs below
// "MODEL".
void Model(const std::string& key) {
  engine::AssetCatalogue::RegisterTemplate(key, [](engine::GameObject& root) { root.AddComponent<TestBaseModel>(); });
}

// The names of the objects under a unit's or pawn's "MODEL" child.
std::vector<std::string> ModelChildren(engine::Component* c) {
  std::vector<std::string> out;
  engine::Transform* model = c->transform()->Find("MODEL");
  // A marker instead of an empty list, so that a missing "MODEL" child is not mistaken for one
  // without children.
  if (!model) return {"(no MODEL)"};
  for (engine::Transform* t : model->children()) out.push_back(t->gameObject()->name());
  return out;
}

using Names = std::vector<std::string>;

// Every creation at a catalogue latency of 1 to 3 frames.
class TypedCreation : public AssetTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    // Set ahead of the base's set-up, so that the parameter is already in place when that runs.
    latency = GetParam();
    AssetTest::SetUp();
  }
};

// Only 1 to 7 have a name. NONE and values on either side of the range, negative ones included,
// give an empty string.
TEST(CommonBase, NamesOfEveryKind) {
  const std::pair<int, const char*> cases[] = {
      {0, ""}, {1, "BACK_CommonBase_00"}, {2, "MATE_CommonBase_00"}, {3, "MON_CommonBase_00"},
      {4, "NPC_CommonBase_00"}, {5, "PC_CommonBase_00"}, {6, "PET_CommonBase_00"}, {7, "WPN_CommonBase_00"},
      {8, ""}, {-1, ""}, {INT32_MIN, ""},
  };
  for (const auto& [value, name] : cases) {
    EXPECT_EQ(AssetManager::GetBaseAssetName(static_cast<Kind>(value)), name) << value;
  }
}

// The template name is tried first and the kind matters only when that name is not listed:
// PC_Knight is built although the kind asked for is NPC.
TEST_P(TypedCreation, PawnShellComesFromItsTemplateOrItsKindsCommonBase) {
  Shell("PC_CommonBase_00");
  engine::AssetCatalogue::RegisterTemplate("PC_Knight", [](engine::GameObject& root) { root.AddComponent<TestPawn>(); });
  // Comes after the last registration, so that both templates are known when the cases ask for
  // them.
  Relist();
  struct Case {
    const char* what;
    Kind kind;
    const char* templateName;
    const char* expected;  // the new object's name, "(none)" or "(no call)"
  };
  const Case cases[] = {
      {"listed template", Kind::NPC, "PC_Knight", "PC_Knight(Clone)"},
      {"unlisted template, common base", Kind::PC, "PC_Missing", "PC_CommonBase_00(Clone)"},
      {"unlisted template, base of kind not listed", Kind::MON, "PC_Missing", "(none)"},
      {"kind NONE", Kind::NONE, "PC_Missing", "(no call)"},
      {"kind out of range", static_cast<Kind>(9), "", "(no call)"},
  };
  for (const Case& c : cases) {
    int calls = 0;
    // Starts as "(no call)", which keeps a callback that never came apart from one that came with
    // null.
    std::string got = "(no call)";
    EXPECT_GE(Drive(AssetManager::CreateBaseCharacterPawnAsync<TestPawn>(
                  c.kind, c.templateName,
                  [&](TestPawn* p) {
                    ++calls;
                    got = p ? p->gameObject()->name() : "(none)";
                  },
                  nullptr, false, false)),
              0)
        << c.what;
    EXPECT_EQ(got, c.expected) << c.what;
    EXPECT_LE(calls, 1) << c.what;
  }
  // The component is taken where the template has one, added otherwise.
  EXPECT_EQ(engine::Object::FindObjectsOfType<TestPawn>().size(), 2u);
}

TEST_P(TypedCreation, PawnGetsItsSkinUnderModelUnlessOneIsThere) {
  Shell("PC_CommonBase_00");
  Shell("NPC_CommonBase_00", true, true);
  Shell("MON_CommonBase_00", false);
  Model("Knight_L1_Skin");
  // Registered so that the "Ghost" case can show that this dummy does not stand in for a missing
  // model.
  Model("PC_Dummy_01_L1_Skin");
  Relist();
  struct Case {
    const char* what;
    Kind kind;
    const char* model;
    Names expected;
  };
  const Case cases[] = {
      {"skin made under MODEL", Kind::PC, "Knight", {"Knight_L1_Skin(Clone)"}},
      {"model template missing", Kind::PC, "Ghost", {}},
      {"a model already there", Kind::NPC, "Knight", {"Skin"}},
      {"no MODEL child", Kind::MON, "Knight", {"(no MODEL)"}},
  };
  // The model name gets "_L1_Skin" appended: "Knight" leads to the template Knight_L1_Skin. The
  // empty template name sends each case to its kind's common base.
  for (const Case& c : cases) {
    TestPawn* pawn = nullptr;
    Drive(AssetManager::CreatePawnAsync<TestPawn, TestBaseModel>(c.kind, "", c.model, [&](TestPawn* p) { pawn = p; },
                                                                 nullptr, false, true));
    // The pawn is delivered in all four cases; a model that cannot be made or placed does not cost
    // the caller the pawn.
    ASSERT_NE(pawn, nullptr) << c.what;
    // The pawn takes the model name as asked for, even where no such model was made.
    EXPECT_EQ(pawn->gameObject()->name(), c.model) << c.what;
    EXPECT_EQ(ModelChildren(pawn), c.expected) << c.what;
  }
  int calls = 0;
  Drive(AssetManager::CreatePawnAsync<TestPawn, TestBaseModel>(Kind::PC, "", "", [&](TestPawn*) { ++calls; }, nullptr,
                                                               false, false));
  EXPECT_EQ(calls, 0) << "an empty model name ends without a callback";
}

// Here the base itself fails, so there is no pawn or unit to hand over. The callers must still
// hear of it, exactly once.
TEST_P(TypedCreation, PawnOrUnitWhoseBaseCannotBeMadeEndsWithNoneAfterOneRetry) {
  Shell("PC_CommonBase_00");
  Shell("WPN_CommonBase_00");
  Relist();
  engine::AssetCatalogue::InjectFailure("PC_CommonBase_00");
  engine::AssetCatalogue::InjectFailure("WPN_CommonBase_00");
  int pawnCalls = 0, unitCalls = 0;
  // Starts as a non-null value that is never dereferenced, so the null check at the end proves
  // that the callback wrote null.
  TestPawn* pawn = reinterpret_cast<TestPawn*>(1);
  TestUnit* unit = reinterpret_cast<TestUnit*>(1);
  EXPECT_GE(Drive(AssetManager::CreatePawnAsync<TestPawn, TestBaseModel>(
                Kind::PC, "", "Knight",
                [&](TestPawn* p) {
                  ++pawnCalls;
                  pawn = p;
                },
                nullptr, false, true)),
            0);
  EXPECT_GE(Drive(AssetManager::CreateItemUnitAsync<TestUnit>(
                Kind::WPN, "Sword", "WPN_Sword",
                [&](TestUnit* u) {
                  ++unitCalls;
                  unit = u;
                },
                nullptr, false)),
            0);
  EXPECT_EQ(pawnCalls, 1);
  EXPECT_EQ(pawn, nullptr);
  EXPECT_EQ(unitCalls, 1);
  EXPECT_EQ(unit, nullptr);
}

// The mesh is preferred to the skin, and the dummy is used only when the asset name is empty:
// "WPN_None" names something, finds neither and leaves "MODEL" empty.
TEST_P(TypedCreation, ItemUnitTakesItsMeshOrElseItsSkin) {
  Shell("WPN_CommonBase_00");
  Shell("BACK_CommonBase_00", false);
  // A template under the bare asset name must not be taken for the model; the expected child is
  // the one ending in "_L1_Mesh".
  engine::AssetCatalogue::RegisterTemplate("WPN_Sword", [](engine::GameObject&) {});
  Model("WPN_Sword_L1_Mesh");
  Model("WPN_Bow_L1_Skin");
  // Both forms of the dummy exist, so the empty-name case shows the preference and the last part
  // of the test the fallback.
  Model("WPN_Shield_Dummy_L1_Mesh");
  Model("WPN_Shield_Dummy_L1_Skin");
  Relist();
  struct Case {
    const char* what;
    Kind kind;
    const char* asset;
    Names expected;
  };
  const Case cases[] = {
      {"mesh", Kind::WPN, "WPN_Sword", {"WPN_Sword_L1_Mesh(Clone)"}},
      {"no mesh, skin", Kind::WPN, "WPN_Bow", {"WPN_Bow_L1_Skin(Clone)"}},
      {"no asset: the dummy's mesh", Kind::WPN, "", {"WPN_Shield_Dummy_L1_Mesh(Clone)"}},
      {"neither", Kind::WPN, "WPN_None", {}},
      {"no MODEL child", Kind::BACK, "WPN_Sword", {"(no MODEL)"}},
  };
  for (const Case& c : cases) {
    TestUnit* unit = nullptr;
    Drive(AssetManager::CreateItemUnitAsync<TestUnit>(c.kind, "Unit", c.asset, [&](TestUnit* u) { unit = u; }, nullptr,
                                                      false));
    ASSERT_NE(unit, nullptr) << c.what;
    // The unit is named after the second argument, not after its asset or its shell.
    EXPECT_EQ(unit->gameObject()->name(), "Unit") << c.what;
    EXPECT_EQ(ModelChildren(unit), c.expected) << c.what;
  }
  // The dummy's skin when its mesh is missing.
  engine::AssetCatalogue::InjectFailure("WPN_Shield_Dummy_L1_Mesh");
  // The mesh was made without trouble in the loop above, so the skin found now is due to the
  // injected failure alone.
  TestUnit* unit = nullptr;
  Drive(AssetManager::CreateItemUnitAsync<TestUnit>(Kind::WPN, "Unit", "", [&](TestUnit* u) { unit = u; }, nullptr,
                                                    false));
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(ModelChildren(unit), Names{"WPN_Shield_Dummy_L1_Skin(Clone)"});
}

// The class name must equal the last part of the template's address below, since the creation is
// given nothing but the type.
class UIPopup_Common : public engine::Behaviour {
  VORN_ENGINE_TYPE(UIPopup_Common, engine::Behaviour)
};

TEST_P(TypedCreation, WindowIsFoundByTheEndingOfItsAddress) {
  engine::AssetCatalogue::RegisterTemplate("UI/Popups/UIPopup_Common", [](engine::GameObject& root) {
    root.AddComponent<UIPopup_Common>();
  });
  Relist();
  UIPopup_Common* window = nullptr;
  Drive(AssetManager::CreateUIWindowAsync<UIPopup_Common>([&](UIPopup_Common* w) { window = w; }));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->transform()->parent(), nullptr);
  // Only the last part of the address reaches the object's name.
  EXPECT_EQ(window->gameObject()->name(), "UIPopup_Common(Clone)");

  // The same window that was just made now fails, and the callback must still come once, with
  // null.
  engine::AssetCatalogue::InjectFailure("UI/Popups/UIPopup_Common");
  int calls = 0;
  Drive(AssetManager::CreateUIWindowAsync<UIPopup_Common>([&](UIPopup_Common* w) {
    ++calls;
    EXPECT_EQ(w, nullptr);
  }));
  EXPECT_EQ(calls, 1);
}

// Parameterised tests run only through this line. CommonBase is a plain test and runs once,
// whatever the latencies.
INSTANTIATE_TEST_SUITE_P(Latency, TypedCreation, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace shelltest
