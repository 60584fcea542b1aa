// Scene documents: the registry's typed fields, refusals that name their
// place, and a world document loaded through the scene manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Camera.h"
#include "engine/Layers.h"
#include "engine/Mesh.h"
#include "engine/Physics.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/content/DescribedComponent.h"
#include "engine/content/SceneContent.h"
#include "engine/physics/Colliders.h"
#include "tests/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

using engine::ComponentRegistry;
using engine::Engine;
using engine::GameObject;
using engine::SceneDocument;
using engine::Vector3;

// The fields see this enum through its number, so a document writes 2 for Portal and the registry
// lists the field as an integer.
enum class MarkKind : uint8_t { None, Spawn, Portal };

// Has one described member and names no described base of its own. AnchorMark lists it as a base
// in its description, and that is how label becomes a field of the derived type.
class MarkBase : public engine::Behaviour {
  VORN_ENGINE_TYPE(MarkBase, engine::Behaviour)

 public:
  std::string label;
  BOOST_DESCRIBE_CLASS(MarkBase, (), (label), (), ())
};

// Holds one member for each kind of value the tests write: integer, enum, bool, vector and setter,
// with the string coming from the base. The order in its description matters, because the field
// list is compared element by element.
class AnchorMark final : public MarkBase {
  VORN_ENGINE_TYPE(AnchorMark, MarkBase)

 public:
  // The width of the member sets the range of the field: int16_t gives an intMax of 32767, so a
  // document that writes 40000 is refused instead of wrapping.
  int16_t index = 0;
  MarkKind kind = MarkKind::None;
  bool open = false;
  Vector3 arrow;
  // Appears in documents as the field "radius", without the Set prefix and with a small first
  // letter. The doubling proves that the value went through this call: 1.5 in the document reads
  // back as 3.0.
  void SetRadius(float r) { radius_ = r * 2.0f; }  // a setter, not a plain store
  float doubledRadius() const { return radius_; }
  BOOST_DESCRIBE_CLASS(AnchorMark, (MarkBase), (index, kind, open, arrow, SetRadius), (), ())

 private:
  // Left out of the description, so a document can change it only by way of SetRadius.
  float radius_ = 0.0f;
};

// Describes a member function whose name lacks the Set prefix. Registering it must return false,
// log an error and leave the name unknown to the registry.
class NotASetter final : public engine::Behaviour {
  VORN_ENGINE_TYPE(NotASetter, engine::Behaviour)

 public:
  void Radius(float) {}
  BOOST_DESCRIBE_CLASS(NotASetter, (), (Radius), (), ())
};

// Runs before each test of the fixture, while a name can be registered only once. The early return
// avoids a second attempt, which would be refused and logged as an error. AnchorMark stands for
// both types in that check, so the two have to be registered together.
void RegisterTestTypes() {
  if (ComponentRegistry::Find("AnchorMark")) return;
  ComponentRegistry::Register<AnchorMark>();
  // Filled in by hand instead of through a description: a name and a function that adds the
  // component are enough. No fields are given, so documents write just the type.
  engine::ComponentType probe;
  probe.name = "Probe";
  probe.add = [](GameObject& go) -> engine::Component* { return go.AddComponent<Probe>(); };
  ComponentRegistry::Register(std::move(probe));
}

// Pastes the text in as it stands, with no escaping or checking, so callers can pass broken
// objects on purpose. Several roots are written as one string with commas between them, and an
// empty string gives an empty object list.
std::string SceneDoc(const std::string& objects) { return R"({"version": 1, "objects": [)" + objects + "]}"; }

class SceneContentTest : public EngineTest {
 protected:
  // The engine fixture is set up first, then the types, so each test body can name AnchorMark and
  // Probe in its documents.
  void SetUp() override {
    EngineTest::SetUp();
    RegisterTestTypes();
  }
};

TEST_F(SceneContentTest, DescribedMembersAndSettersAreTypedFields) {
  std::string error;
  auto doc = SceneDocument::Parse(SceneDoc(R"({"name": "Anchor", "components": [{"type": "AnchorMark", "fields":
      {"label": "east", "index": -7, "kind": 2, "open": true, "arrow": [1, 2.5, -3], "radius": 1.5}}]})"),
                                  error);
  ASSERT_TRUE(doc) << error;
  // The result holds the root objects in a list. Using at() makes an empty list throw instead of
  // reading past its end.
  GameObject* go = doc->Instantiate().at(0);
  auto* mark = go->GetComponent<AnchorMark>();
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->label, "east");  // inherited from the described base
  EXPECT_EQ(mark->index, -7);
  EXPECT_EQ(mark->kind, MarkKind::Portal);
  EXPECT_TRUE(mark->open);
  EXPECT_EQ(mark->arrow, Vector3(1, 2.5f, -3));
  EXPECT_EQ(mark->doubledRadius(), 3.0f);

  const engine::ComponentType* type = ComponentRegistry::Find("AnchorMark");
  ASSERT_NE(type, nullptr);
  std::vector<std::string> fields;
  // Flattens each field to "name:type" so that one comparison covers names, types and order. The
  // inherited label comes first, then the derived members as described. The enum shows up as an
  // integer and the setter as a number.
  for (const auto& f : type->fields) fields.push_back(f.name + ":" + engine::FieldTypeName(f.type));
  EXPECT_EQ(fields, (Strings{"label:string", "index:integer", "kind:integer", "open:bool",
                             "arrow:vector of 3 numbers", "radius:number"}));
  EXPECT_EQ(type->FindField("index")->intMax, 32767);

  // Opened only now, so the count of two errors below covers just the two refused registrations.
  engine::LogCapture capture;
  EXPECT_FALSE(ComponentRegistry::Register<AnchorMark>());  // the name is taken
  EXPECT_FALSE(ComponentRegistry::Register<NotASetter>());
  EXPECT_EQ(ComponentRegistry::Find("NotASetter"), nullptr);
  EXPECT_EQ(capture.Count(engine::LogType::Error), 2u);
}

// A template's document: its one root's layer, components and children go
// to the copy's own root, which keeps its name; two roots build nothing.
TEST_F(SceneContentTest, ATemplateDocumentBuildsIntoTheCopysRoot) {
  std::string error;
  // The root's position, layer and collider have to land on an object that already exists, while
  // MODEL and ETC have to appear as new children beneath it.
  auto doc = SceneDocument::Parse(SceneDoc(R"({"name": "PC_Base", "layer": "Character", "position": [1, 0, 2],
      "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 2}}],
      "children": [{"name": "MODEL"}, {"name": "ETC", "children": [{"name": "PAWN_ControlMark"}]}]})"),
                                  error);
  ASSERT_TRUE(doc) << error;
  GameObject* root = GameObject::Create("Pawn_Knight");
  // Building into an existing object reports success as a bool. It is asserted because the checks
  // that follow read what it built.
  ASSERT_TRUE(doc->BuildInto(*root));
  EXPECT_EQ(root->name(), "Pawn_Knight");
  EXPECT_EQ(root->layer(), engine::LayerMask::NameToLayer("Character"));
  EXPECT_EQ(root->transform()->localPosition(), Vector3(1, 0, 2));
  auto* body = root->GetComponent<engine::CapsuleCollider>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->radius(), 0.4f);
  ASSERT_NE(root->transform()->Find("MODEL"), nullptr);
  // A path with a slash goes down level by level, so this proves that the grandchild hangs under
  // ETC and not directly under the root.
  EXPECT_NE(root->transform()->Find("ETC/PAWN_ControlMark"), nullptr);

  // Two roots make a valid document, so parsing succeeds and the refusal comes only from
  // BuildInto. The child count of zero shows that it refuses before adding anything, even though B
  // has a child of its own.
  auto two = SceneDocument::Parse(SceneDoc(R"({"name": "A"}, {"name": "B", "children": [{"name": "C"}]})"), error);
  ASSERT_TRUE(two) << error;
  GameObject* other = GameObject::Create("Other");
  EXPECT_FALSE(two->BuildInto(*other));
  EXPECT_EQ(other->transform()->childCount(), 0);
}

// Object names joined by slashes form the place, as in W/Env/Wall, and a child without a name is
// given by its index from zero, as in W/#0. Faults outside the objects start with "document".
// Values are not converted: "2" is no number and 1 is no bool. The position 1e39 is valid JSON but
// exceeds the largest float, about 3.4e38, so it counts as not finite.
TEST_F(SceneContentTest, FaultsRefuseTheDocumentNamingWhereTheyAre) {
  struct Case {
    std::string text;
    // Need only occur somewhere in the reported error, so the message may carry more text around
    // it.
    const char* error;
  } cases[] = {
      {SceneDoc(R"({"name": "W", "children": [{"name": "Env", "children": [{"name": "Wall", "components": [{"type": "BoxColider"}]}]}]})"),
       "W/Env/Wall: component type 'BoxColider' is not known"},
      {SceneDoc(R"({"name": "W", "children": [{"name": "Wall", "components": [{"type": "BoxCollider", "fields": {"sise": [1, 1, 1]}}]}]})"),
       "W/Wall: BoxCollider: field 'sise' is not known"},
      {SceneDoc(R"({"name": "W", "children": [{"name": "Npc", "layer": "Npcs"}]})"), "W/Npc: layer 'Npcs' is not defined"},
      {SceneDoc(R"({"name": "W", "components": [{"type": "SphereCollider", "fields": {"radius": "2"}}]})"),
       "W: SphereCollider.radius: expects a number"},
      {SceneDoc(R"({"name": "W", "components": [{"type": "SphereCollider", "fields": {"isTrigger": 1}}]})"),
       "W: SphereCollider.isTrigger: expects a bool"},
      {SceneDoc(R"({"name": "W", "components": [{"type": "CapsuleCollider", "fields": {"direction": 1.5}}]})"),
       "W: CapsuleCollider.direction: expects a integer"},
      {SceneDoc(R"({"name": "W", "components": [{"type": "AnchorMark", "fields": {"index": 40000}}]})"),
       "W: AnchorMark.index: value out of range"},
      {SceneDoc(R"({"name": "W", "components": [{"type": "AnchorMark", "fields": {"arrow": [1, 2]}}]})"),
       "W: AnchorMark.arrow: expects a vector of 3 numbers"},
      {SceneDoc(R"({"name": "W", "position": [0, 1e39, 0]})"), "W: \"position\" must be 3 finite numbers"},
      {SceneDoc(R"({"name": "W", "colour": "red"})"), "W: unknown member 'colour'"},
      {SceneDoc(R"({"name": "W", "children": [{"layer": "Default"}]})"), "W/#0: \"name\" must be a string"},
      {SceneDoc(R"({"name": "W", "components": [{"type": "SphereCollider", "enabled": true}]})"),
       "W: SphereCollider: unknown member 'enabled'"},
      {R"({"objects": []})", "document: \"version\" must be 1"},
      {R"({"version": 1, "objects": [], "extra": 0})", "document: unknown member 'extra'"},
      {R"({"version": 1, "objects": [)", "document: not JSON"},
      {R"([1, 2])", "document: the document is not a JSON object"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a message left by one row cannot satisfy the next.
    std::string error;
    EXPECT_FALSE(SceneDocument::Parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << error << "\n  wanted: " << c.error;
  }
}

// Checks the depth and object limits from both sides: the largest allowed value passes and one
// more fails. The messages are compared with the literal numbers 64 and 100000, so changing those
// constants means changing this test too.
TEST_F(SceneContentTest, DocumentsAreBounded) {
  // Makes a single chain in which each level is one object. For 2 it gives an L whose children
  // hold another L with an empty list, so the argument equals the number of objects from the root
  // to the deepest one.
  auto nested = [](int levels) {
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
      open += R"({"name": "L", "children": [)";
      close += "]}";
    }
    return SceneDoc(open + close);
  };
  std::string error;
  EXPECT_TRUE(SceneDocument::Parse(nested(SceneDocument::kMaxDepth), error)) << error;
  EXPECT_FALSE(SceneDocument::Parse(nested(SceneDocument::kMaxDepth + 1), error));
  EXPECT_NE(error.find("nest deeper than 64"), std::string::npos) << error;
  // Deep JSON that is no object tree stops at the parser.
  EXPECT_FALSE(SceneDocument::Parse(std::string(100000, '[') + std::string(100000, ']'), error));

  // Makes count roots side by side, with a comma before each one except the first, so the object
  // limit is reached without any nesting.
  auto flat = [](size_t count) {
    std::string objects;
    for (size_t i = 0; i < count; ++i) objects += std::string(i ? "," : "") + R"({"name":"o"})";
    return SceneDoc(objects);
  };
  auto doc = SceneDocument::Parse(flat(SceneDocument::kMaxObjects), error);
  ASSERT_TRUE(doc) << error;
  EXPECT_EQ(doc->objectCount(), SceneDocument::kMaxObjects);
  EXPECT_FALSE(SceneDocument::Parse(flat(SceneDocument::kMaxObjects + 1), error));
  EXPECT_NE(error.find("more than 100000 objects"), std::string::npos) << error;

  // The name alone is already kMaxBytes long, so the text around it pushes the document over the
  // limit.
  std::string big = SceneDoc(R"({"name": ")" + std::string(SceneDocument::kMaxBytes, 'x') + R"("})");
  EXPECT_FALSE(SceneDocument::Parse(big, error));
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

// A world: the root paths its world object finds, the camera, static
// colliders (a mesh by key), a trigger, spawn points and portal anchors.
const char* kWorldDocument = R"({"version": 1, "objects": [
  {"name": "WORLD_Test_01", "components": [{"type": "Probe"}], "children": [
    {"name": "WORLD_CAMERA", "children": [
      {"name": "CAM_WorldMain", "position": [0, 10, -10], "rotation": [45, 0, 0],
       "components": [{"type": "Camera", "fields": {"fieldOfView": 40, "nearClipPlane": 0.5}}, {"type": "Probe"}]}]},
    {"name": "WORLD_LIGHT"},
    {"name": "WORLD_ENV", "children": [
      {"name": "Wall", "position": [0, 1, 5], "components": [{"type": "BoxCollider", "fields": {"size": [4, 4, 0.5]}}]},
      {"name": "Rock", "position": [5, 0, 0], "components": [{"type": "SphereCollider", "fields": {"radius": 1}}]},
      {"name": "Pillar", "position": [-5, 0, 0], "components": [{"type": "CapsuleCollider", "fields": {"height": 4, "direction": 1}}]},
      {"name": "Ground", "components": [{"type": "MeshCollider", "fields": {"mesh": "Meshes/TestGround"}}]},
      {"name": "GateCollider", "position": [0, 0, -8], "layer": "Npc",
       "components": [{"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
                      {"type": "SphereCollider", "fields": {"radius": 3, "isTrigger": true}}]},
      {"name": "SPAWN_01", "position": [1, 0, 1]},
      {"name": "PORTAL_ANCHOR_01", "position": [0, 0, -8], "components": [{"type": "AnchorMark", "fields": {"index": 1, "kind": 2}}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Probe"}]}]},
    {"name": "WORLD_CHAR", "children": [
      {"name": "TM_TeamPCRoot", "components": [{"type": "Probe"}]}, {"name": "TM_NPCRoot"},
      {"name": "TM_MonsterRoot"}, {"name": "TM_OtherPCRoot"}]},
    {"name": "WORLD_ETC"}]}]})";

// Must run before the world is loaded, since the Ground object there asks for its mesh by this
// same key.
void RegisterGround() {
  engine::AssetCatalogue::RegisterAsset("Meshes/TestGround", [] {
    auto mesh = std::make_unique<engine::Mesh>("TestGround");
    // A flat square of 20 by 20 at height zero, split into two triangles along the diagonal from
    // corner 0 to corner 2. For the first triangle the edges (0,0,20) and (20,0,20) have the cross
    // product (0,400,0), so it faces up, towards the ray that is later cast down on it.
    mesh->SetVertices({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    // Hands ownership to the caller as the base type, since the catalogue entry's function returns
    // a general Object.
    return std::unique_ptr<engine::Object>(std::move(mesh));
  });
}

// The same tree as the document's probes, made in code.
void BuildByHand(engine::Scene) {
  // Only objects that carry a Probe, and the parents leading to them, are needed, because nothing
  // else records events. The probes must match those in kWorldDocument in name, order and active
  // state, so a Probe added to one has to be added to the other.
  GameObject* world = GameObject::Create("WORLD_Test_01");
  world->AddComponent<Probe>();
  auto child = [](GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
  };
  GameObject* cam = child(child(world, "WORLD_CAMERA"), "CAM_WorldMain");
  cam->AddComponent<engine::Camera>();
  cam->AddComponent<Probe>();
  GameObject* env = child(world, "WORLD_ENV");
  GameObject* hidden = child(env, "Hidden");
  // Switched off before the Probe is added, so the component is never on an active object,
  // matching "active": false in the document.
  hidden->SetActive(false);
  hidden->AddComponent<Probe>();
  child(child(world, "WORLD_CHAR"), "TM_TeamPCRoot")->AddComponent<Probe>();
}

// Uses the tree made in code as the reference: its hook events are recorded first, then the
// document is loaded the same way for the same number of frames, and both lists must be equal.
TEST_F(SceneContentTest, AWorldDocumentLoadsThroughTheSceneManagerWithTheUsualHookOrder) {
  engine::SceneManager::RegisterScene("ByHand", BuildByHand);
  engine::SceneManager::LoadSceneAsync("ByHand", engine::LoadSceneMode::Additive);
  Tick(3);
  const Strings byHand = TakeEvents();

  Engine::Reset();
  // Throws away whatever the reset recorded, so the next list holds only events of the document's
  // load.
  TakeEvents();
  RegisterGround();
  // The text is stored under a catalogue key, and the next line ties the scene name to that key.
  // Both have to be in place before the load by name.
  engine::AssetCatalogue::RegisterText("Scenes/WORLD_Test_01", kWorldDocument);
  engine::SceneContent::Register("WORLD_Test_01", "Scenes/WORLD_Test_01");
  engine::SceneManager::LoadSceneAsync("WORLD_Test_01", engine::LoadSceneMode::Additive);
  Tick(3);
  EXPECT_EQ(TakeEvents(), byHand);
  // Without this, two empty lists would compare equal and the check above would prove nothing.
  ASSERT_FALSE(byHand.empty());
  EXPECT_EQ(byHand.front(), "WORLD_Test_01.Awake");

  engine::Scene scene = engine::SceneManager::GetSceneByName("WORLD_Test_01");
  ASSERT_TRUE(scene.IsValid());
  ASSERT_EQ(scene.rootCount(), 1);
  // Paths given to Find start below this object, which is why the list leaves out WORLD_Test_01
  // itself.
  engine::Transform* root = scene.GetRootGameObjects()[0]->transform();
  for (const char* path : {"WORLD_CAMERA", "WORLD_LIGHT", "WORLD_ENV", "WORLD_CHAR", "WORLD_CHAR/TM_TeamPCRoot",
                           "WORLD_CHAR/TM_NPCRoot", "WORLD_CHAR/TM_MonsterRoot", "WORLD_CHAR/TM_OtherPCRoot",
                           "WORLD_ETC", "WORLD_ENV/SPAWN_01", "WORLD_ENV/PORTAL_ANCHOR_01"}) {
    EXPECT_NE(root->Find(path), nullptr) << path;
  }
  auto* cam = root->Find("WORLD_CAMERA/CAM_WorldMain")->GetComponent<engine::Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->fieldOfView(), 40.0f);
  EXPECT_EQ(cam->nearClipPlane(), 0.5f);
  // A turn of 45 degrees about x tilts the forward axis (0,0,1) down to (0,-sin 45,cos 45), about
  // (0,-0.7071,0.7071). The small tolerance allows for rounding.
  EXPECT_LT((cam->transform()->forward() - Vector3(0, -0.70710677f, 0.70710677f)).magnitude(), 1e-5f);
  EXPECT_EQ(root->Find("WORLD_ENV/PORTAL_ANCHOR_01")->GetComponent<AnchorMark>()->kind, MarkKind::Portal);
  EXPECT_FALSE(root->Find("WORLD_ENV/Hidden")->gameObject()->activeSelf());

  // The colliders stand where the document put them.
  struct Ray {
    // The origins are chosen so that each ray meets its own target first. The Wall is 0.5 deep
    // around z = 5, so its ray stops at z = 4.75, and the ray down from (3,2,3) passes clear of
    // the others to reach the Ground. GateCollider is a trigger, so its row also shows that a
    // plain raycast reports triggers.
    Vector3 origin, dir;
    const char* hit;
  } rays[] = {{{0, 1, 0}, {0, 0, 1}, "Wall"},     {{0, 0.5f, 0}, {1, 0, 0}, "Rock"},
              {{0, 0.5f, 0}, {-1, 0, 0}, "Pillar"}, {{3, 2, 3}, {0, -1, 0}, "Ground"},
              {{0, 1, 0}, {0, 0, -1}, "GateCollider"}};
  for (const Ray& r : rays) {
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(r.origin, r.dir, hit)) << r.hit;
    EXPECT_EQ(hit.collider->name(), r.hit);
  }
  EXPECT_EQ(root->Find("WORLD_ENV/GateCollider")->gameObject()->layer(), engine::LayerMask::NameToLayer("Npc"));
}

// Covers two ways a load can fail: a catalogue text that does not parse, and a key with no text at
// all. In both cases the log names the scene and its key, followed by the reason.
TEST_F(SceneContentTest, ARefusedDocumentLoadsAnEmptySceneAndSaysWhy) {
  engine::LogCapture capture;
  engine::AssetCatalogue::RegisterText("Scenes/Broken",
                                       SceneDoc(R"({"name": "W", "children": [{"name": "Env", "components": [{"type": "Teleporter"}]}]})"));
  engine::SceneContent::Register("Broken", "Scenes/Broken");
  engine::SceneContent::Register("Missing", "../../etc/passwd");
  engine::SceneManager::LoadSceneAsync("Broken", engine::LoadSceneMode::Additive);
  engine::SceneManager::LoadSceneAsync("Missing", engine::LoadSceneMode::Additive);
  Tick(2);
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Broken").rootCount(), 0);
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Missing").rootCount(), 0);
  EXPECT_TRUE(capture.Contains("Scene 'Broken' refused (Scenes/Broken): W/Env: component type 'Teleporter' is not known"));
  EXPECT_TRUE(capture.Contains("Scene 'Missing' refused (../../etc/passwd): no catalogue entry"));

  // A mesh key the catalogue lacks leaves that collider empty, logged with
  // the document's bytes escaped.
  const struct {
    const char* key;  // as the document writes it
    const char* logged;
  } missing[] = {
      {"Meshes/Nope", "MeshCollider 'G': no mesh under the key 'Meshes/Nope'"},
      {"Meshes/\\u001b[2J'x", "no mesh under the key 'Meshes/\\x1b[2J\\'x'"},
  };
  for (const auto& m : missing) {
    // Emptied for each row, so a message from the row before cannot count for this one.
    capture.Clear();
    std::string error;
    auto doc = SceneDocument::Parse(
        SceneDoc(std::string(R"({"name": "G", "components": [{"type": "MeshCollider", "fields": {"mesh": ")") + m.key +
                 R"("}}]})"),
        error);
    // A missing mesh is no fault of the document: parsing succeeds and the collider is still
    // created, only without triangles.
    ASSERT_TRUE(doc) << error;
    auto* mesh = doc->Instantiate().at(0)->GetComponent<engine::MeshCollider>();
    EXPECT_TRUE(mesh->triangles().empty()) << m.key;
    EXPECT_TRUE(capture.Contains(m.logged)) << m.key;
  }
}

}  // namespace
}  // namespace enginetest
