#include "EngineTestSupport.h"
#include "engine/Layers.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::LayerMask;
using engine::Object;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

class Mark : public engine::Behaviour {};
class SubMark : public Mark {};
class OtherBehaviour : public engine::Behaviour {};

GameObject* Child(GameObject* parent, const char* name, bool active = true) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  go->SetActive(active);
  return go;
}

TEST_F(EngineTest, FindFollowsASlashPathAndFindsInactiveChildren) {
  GameObject* root = GameObject::Create("PAWN");
  GameObject* etc = Child(root, "ETC", false);
  GameObject* mark = Child(etc, "PAWN_ControlMark");
  Child(root, "MODEL");
  GameObject* bip = Child(Child(root->transform()->Find("MODEL")->gameObject(), "Root"), "Bip01");
  struct Case {
    const char* path;
    GameObject* expected;
  };
  const Case cases[] = {
      {"ETC/PAWN_ControlMark", mark}, {"ETC", etc},        {"MODEL/Root/Bip01", bip},
      {"", root},                     {"Bip01", nullptr}, {"ETC/Missing", nullptr},
      {"MODEL/Root/Bip001", nullptr},
  };
  for (const Case& c : cases) {
    Transform* t = root->transform()->Find(c.path);
    EXPECT_EQ(t ? t->gameObject() : nullptr, c.expected) << c.path;
  }
}

TEST_F(EngineTest, ComponentLookupsWithAndWithoutInactiveObjects) {
  GameObject* root = GameObject::Create("R");
  Mark* first = root->AddComponent<Mark>();
  SubMark* sub = root->AddComponent<SubMark>();
  GameObject* hidden = Child(root, "Hidden", false);
  SubMark* hiddenMark = hidden->AddComponent<SubMark>();
  GameObject* shown = Child(root, "Shown");
  Mark* shownMark = shown->AddComponent<Mark>();

  EXPECT_EQ(root->GetComponent<Mark>(), first);  // the first that is a Mark or derived
  EXPECT_EQ(root->GetComponent<SubMark>(), sub);
  EXPECT_EQ(root->GetComponent<OtherBehaviour>(), nullptr);
  EXPECT_EQ(root->GetComponents<Mark>(), (std::vector<Mark*>{first, sub}));
  EXPECT_EQ(root->GetComponentsInChildren<Mark>(), (std::vector<Mark*>{first, sub, shownMark}));
  EXPECT_EQ(root->GetComponentsInChildren<Mark>(true), (std::vector<Mark*>{first, sub, hiddenMark, shownMark}));
  EXPECT_EQ(root->GetComponentInChildren<SubMark>(), sub);
  EXPECT_EQ(hidden->GetComponentInChildren<SubMark>(), nullptr);
  EXPECT_EQ(hidden->GetComponentInChildren<SubMark>(true), hiddenMark);
  EXPECT_EQ(shown->GetComponentInParent<SubMark>(), sub);
  EXPECT_EQ(shownMark->GetComponent<engine::Transform>(), shown->transform());
}

TEST_F(EngineTest, FindObjectOfTypeReturnsLiveActiveObjectsInCreationOrder) {
  GameObject* a = GameObject::Create("A");
  a->SetActive(false);
  SubMark* inactive = a->AddComponent<SubMark>();
  GameObject* b = GameObject::Create("B");
  Mark* bm = b->AddComponent<Mark>();
  GameObject* c = GameObject::Create("C");
  SubMark* cm = c->AddComponent<SubMark>();
  cm->SetEnabled(false);  // disabled components still count
  EXPECT_EQ(Object::FindObjectOfType<Mark>(), bm);
  EXPECT_EQ(Object::FindObjectOfType<SubMark>(), cm);
  EXPECT_EQ(Object::FindObjectOfType<SubMark>(true), inactive);
  EXPECT_EQ(Object::FindObjectsOfType<Mark>(), (std::vector<Mark*>{bm, cm}));
  Object::Destroy(b);
  EXPECT_EQ(Object::FindObjectOfType<Mark>(), bm);  // alive until the end of the frame
  Tick();
  EXPECT_EQ(Object::FindObjectOfType<Mark>(), cm);
  // The persistent scene is searched too.
  Object::DontDestroyOnLoad(c);
  EXPECT_EQ(Object::FindObjectOfType<Mark>(), cm);
}

TEST_F(EngineTest, WorldPlacementAlongTheParentChain) {
  GameObject* parent = GameObject::Create("P");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("C");
  child->transform()->SetPosition({0, 0, 5});

  child->transform()->SetParent(parent->transform(), true);  // keeps its world placement
  EXPECT_EQ(child->transform()->position(), Vector3(0, 0, 5));
  EXPECT_EQ(child->transform()->lossyScale(), Vector3(1, 1, 1));
  EXPECT_EQ(child->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));

  child->transform()->SetParent(nullptr, false);
  child->transform()->SetLocalPosition({0, 0, 5});
  child->transform()->SetLocalRotation(Quaternion::identity());
  child->transform()->SetLocalScale({1, 1, 1});
  child->transform()->SetParent(parent->transform(), false);  // keeps its local placement
  EXPECT_EQ(child->transform()->localPosition(), Vector3(0, 0, 5));
  // Local (0,0,5) scaled by 2 and turned 90 degrees about y: +x 10.
  EXPECT_EQ(child->transform()->position(), Vector3(20, 0, 0));
  EXPECT_EQ(child->transform()->forward(), Vector3(1, 0, 0));
  EXPECT_EQ(parent->transform()->InverseTransformPoint(child->transform()->position()), Vector3(0, 0, 5));

  // A parent inside the subtree is refused.
  engine::LogCapture capture;
  parent->transform()->SetParent(child->transform());
  EXPECT_EQ(parent->transform()->parent(), nullptr);
  EXPECT_EQ(capture.Count(engine::LogType::Error), 1u);
}

TEST_F(EngineTest, SiblingOrder) {
  GameObject* root = GameObject::Create("R");
  GameObject* a = Child(root, "a");
  GameObject* b = Child(root, "b");
  GameObject* c = Child(root, "c");
  c->transform()->SetAsFirstSibling();
  a->transform()->SetAsLastSibling();
  auto order = [&] {
    Strings names;
    for (Transform* t : root->transform()->children()) names.push_back(t->name());
    return names;
  };
  EXPECT_EQ(order(), (Strings{"c", "b", "a"}));
  b->transform()->SetSiblingIndex(0);
  EXPECT_EQ(order(), (Strings{"b", "c", "a"}));
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 2);
  EXPECT_THROW(root->transform()->GetChild(3), runtime::ArgumentOutOfRangeException);
}

TEST_F(EngineTest, LayersByName) {
  struct Case {
    const char* name;
    int layer;
  };
  for (const Case& c : {Case{"Default", 0}, Case{"UI", 5}, Case{"Npc", 8}, Case{"Character", 9}, Case{"Monster", 10},
                        Case{"Fx", 11}, Case{"NoSuchLayer", -1}, Case{"", -1}}) {
    EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
  }
  EXPECT_EQ(LayerMask::LayerToName(10), "Monster");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  GameObject* go = GameObject::Create("L");
  engine::LogCapture capture;
  go->SetLayer(32);
  EXPECT_EQ(go->layer(), 0);
  go->SetLayer(LayerMask::NameToLayer("Fx"));
  EXPECT_EQ(go->layer(), 11);
  EXPECT_EQ(LayerMask::GetMask({"Default", "UI"}), 0b100001);
}

TEST_F(EngineTest, ReparentingIntoAnInactiveParentDisablesAndBack) {
  GameObject* hiddenParent = GameObject::Create("HP");
  hiddenParent->SetActive(false);
  GameObject* go = GameObject::Create("X");
  go->AddComponent<Probe>();
  TakeEvents();
  go->transform()->SetParent(hiddenParent->transform());
  EXPECT_EQ(TakeEvents(), Strings{"X.OnDisable"});
  go->transform()->SetParent(nullptr);
  EXPECT_EQ(TakeEvents(), Strings{"X.OnEnable"});
  EXPECT_EQ(go->scene(), engine::SceneManager::GetActiveScene());
}

}  // namespace
}  // namespace enginetest
