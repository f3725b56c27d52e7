/*
 * Covers the object side of the scene: references, component lookups, the transform tree, copies,
 * named messages, destruction and moves between scenes. Health plays the gameplay component,
 * reachable as a Behaviour and through the plain interface IDamageable, while Marker is a second
 * type to tell apart. GameObject::Create puts objects into the fixture's world as active roots,
 * which SetParent then joins into trees. Destroy takes effect at the end of the next
 * world.Frame(), DestroyImmediate inside the call, so a test that uses Destroy has to run a frame
 * before it sees the result.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/scene/Objects.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

struct IDamageable {
  virtual ~IDamageable() = default;
  virtual void Hit(int amount) = 0;
};

// The interface is the second base, so an IDamageable pointer to a Health holds another address
// than the Health pointer itself, and casts and lookups have to adjust it.
struct Health : Behaviour, IDamageable {
  int hp = 100;
  Ref<GameObject> target;
  Ref<Health> buddy;
  std::vector<Ref<Transform>> points;
  void Hit(int amount) override { hp -= amount; }
  template <class V>
  void Fields(V& v) {
    v("hp", hp);
    v("target", target);
    v("buddy", buddy);
    v("points", points);
  }
  // Ties the names used by SendMessage and its relatives to member functions. Damage takes an int,
  // so a float argument such as 5.0f has to be converted on the way.
  static void RegisterMessages(MessageMap<Health>& m) {
    m.Add("Kill", &Health::Kill);
    m.Add("Damage", &Health::Damage);
  }
  void Kill() { hp = 0; }
  void Damage(int amount) { hp -= amount; }
};

struct Marker : Behaviour {};

// The world is a member, so it exists before the constructor body and outlives the locals of a
// test body. The console is silent just from the constructor body to the destructor body.
class ObjectsTest : public ::testing::Test {
 protected:
  ObjectsTest() { Log::SetConsole(false); }
  ~ObjectsTest() override { Log::SetConsole(true); }
  World world;
};

TEST_F(ObjectsTest, RefsAnswerNullOnceTheTargetIsGone) {
  GameObject* g = GameObject::Create("G");
  auto* h = g->AddComponent<Health>();
  Ref<Health> ref(h);
  // Holds the address of the second base, and must still go null with the component.
  Ref<IDamageable> asInterface(static_cast<IDamageable*>(h));
  Ref<GameObject> object(g);
  EXPECT_TRUE(ref == h);
  EXPECT_TRUE(asInterface);
  Destroy(h);
  world.Frame();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_FALSE(asInterface);
  EXPECT_TRUE(object) << "destroying a component leaves its object";
  DestroyImmediate(g);
  EXPECT_FALSE(object);
}

TEST_F(ObjectsTest, LookupsByClassAndByInterfaceWithAndWithoutInactiveChildren) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child");
  GameObject* grandchild = GameObject::Create("Grandchild");
  child->transform().SetParent(&root->transform());
  grandchild->transform().SetParent(&child->transform());
  auto* h = grandchild->AddComponent<Health>();
  grandchild->AddComponent<Marker>();
  EXPECT_EQ(root->GetComponentInChildren<IDamageable>(), h);
  EXPECT_EQ(grandchild->GetComponentInParent<IDamageable>(), h);
  EXPECT_EQ(root->GetComponentInParent<IDamageable>(), nullptr);
  // Health and Marker; the Transform isn't counted as a Behaviour.
  EXPECT_EQ(grandchild->GetComponents<Behaviour>().size(), 2u);
  // Grandchild's own flag is still true, but it is inactive through its parent, so the plain
  // lookups skip it.
  child->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<IDamageable>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<IDamageable>(true), h);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 1u);
  EXPECT_EQ(FindObjectOfType<Health>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Health>(true), h);
  child->SetActive(true);
  EXPECT_EQ(FindObjectOfType<IDamageable>(), h);
  EXPECT_EQ(FindObjectsOfType<Behaviour>().size(), 2u);
}

// Lookups are remembered per object: each change of its components must be seen by the next one.
TEST_F(ObjectsTest, LookupsFollowComponentsAddedDestroyedAndCloned) {
  GameObject* g = GameObject::Create("G");
  // Both misses come before the component exists, so a remembered miss that outlived AddComponent
  // would show up below.
  EXPECT_EQ(g->GetComponent<IDamageable>(), nullptr);
  EXPECT_EQ(g->GetComponent<Health>(), nullptr);
  auto* first = g->AddComponent<Health>();
  EXPECT_EQ(g->GetComponent<IDamageable>(), first) << "a miss is not kept past an added component";
  EXPECT_EQ(g->GetComponent<Behaviour>(), first) << "a derived type is found by its base";
  auto* second = g->AddComponent<Health>();
  auto* marker = g->AddComponent<Marker>();
  EXPECT_EQ(g->GetComponent<Health>(), first) << "the first match in order of addition";
  EXPECT_EQ(g->GetComponent<Marker>(), marker);

  GameObject* copy = Instantiate(*g);
  EXPECT_NE(copy->GetComponent<Health>(), first);
  EXPECT_EQ(copy->GetComponent<Health>(), copy->GetComponents<Health>().front());
  // The second object of a type takes the remembered cast: the interface sits at an offset.
  EXPECT_EQ(copy->GetComponent<IDamageable>(), static_cast<IDamageable*>(copy->GetComponent<Health>()));
  EXPECT_EQ(copy->GetComponents<IDamageable>().size(), 2u);

  Destroy(first);
  EXPECT_EQ(g->GetComponent<Health>(), first) << "until the end of the frame it is still there";
  world.Frame();
  EXPECT_EQ(g->GetComponent<Health>(), second);
  EXPECT_EQ(g->GetComponent<IDamageable>(), second);
  // No frame runs from here on, so the lookups right after must already miss.
  DestroyImmediate(second);
  DestroyImmediate(marker);
  EXPECT_EQ(g->GetComponent<Health>(), nullptr);
  EXPECT_EQ(g->GetComponent<Behaviour>(), nullptr);
  EXPECT_EQ(g->GetComponent<Transform>(), &g->transform());
}

// A component's destructor that looks its object up must not leave a dangling answer behind.
struct LooksUpOnTeardown : Behaviour {
  // Static, because the instance is gone when the test reads it.
  static inline int seen = 0;
  ~LooksUpOnTeardown() override {
    if (gameObject().GetComponent<Health>()) ++seen;
  }
};

TEST_F(ObjectsTest, LookupsDuringTeardownSeeOnlyWhatIsLeft) {
  GameObject* g = GameObject::Create("G");
  g->AddComponent<LooksUpOnTeardown>();
  g->AddComponent<Health>();  // goes first: components leave in reverse order
  // This lookup also matters for its effect: it gives the object a remembered Health, the answer
  // that must not survive until the other destructor asks.
  ASSERT_NE(g->GetComponent<Health>(), nullptr);
  LooksUpOnTeardown::seen = 0;
  DestroyImmediate(g);
  EXPECT_EQ(LooksUpOnTeardown::seen, 0);
}

TEST_F(ObjectsTest, FindByNamePathAndTag) {
  GameObject* a = GameObject::Create("Player");
  a->SetTag("Player");
  GameObject* gun = GameObject::Create("Gun");
  gun->transform().SetParent(&a->transform());
  EXPECT_EQ(GameObject::Find("Gun"), gun);
  EXPECT_EQ(GameObject::Find("Player/Gun"), gun);
  EXPECT_EQ(GameObject::FindWithTag("Player"), a);
  gun->SetActive(false);
  EXPECT_EQ(GameObject::Find("Gun"), nullptr) << "only active objects are found";
  EXPECT_EQ(a->transform().Find("Gun"), &gun->transform()) << "a transform finds inactive children";
}

TEST_F(ObjectsTest, SetParentKeepsOrDropsTheWorldPoseAndSiblingOrderIsKept) {
  GameObject* parent = GameObject::Create("P");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  GameObject* a = GameObject::Create("A");
  a->transform().SetPosition({10, 0, 5});
  a->transform().SetParent(&parent->transform());
  EXPECT_TRUE(a->transform().Position() == (Vector3{10, 0, 5}));
  // The parent is turned 90 degrees about y, so its x axis points along world -z. The offset (0,
  // 0, 5) from the parent thus reads as -5 on its local x.
  EXPECT_TRUE(a->transform().LocalPosition() == (Vector3{-5, 0, 0}));
  GameObject* b = GameObject::Create("B");
  b->transform().SetLocalPosition({0, 0, 1});
  // With false the local pose (0, 0, 1) is kept: one unit along the parent's forward, world +x,
  // from (10, 0, 0) gives (11, 0, 0).
  b->transform().SetParent(&parent->transform(), false);
  EXPECT_TRUE(b->transform().Position() == (Vector3{11, 0, 0}))
      << "local pose kept, world pose follows the parent";
  EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
  b->transform().SetAsFirstSibling();
  EXPECT_EQ(parent->transform().GetChild(0), &b->transform());
  EXPECT_TRUE(parent->transform().TransformDirection(Vector3::forward) == Vector3::right);
  EXPECT_TRUE(parent->transform().InverseTransformPoint({11, 0, 0}) == (Vector3{0, 0, 1}));
  // The target lies on the -z side of the parent's own position (10, 0, 0), hence Vector3::back.
  parent->transform().LookAt(Vector3{10, 0, -10});
  EXPECT_TRUE(parent->transform().Forward() == Vector3::back);
  LogCapture log;
  // b is a child of parent, so this would close a loop. The call logs an error and leaves parent a
  // root.
  parent->transform().SetParent(&b->transform());
  EXPECT_TRUE(log.Contains("descendant", LogLevel::Error));
  EXPECT_EQ(parent->transform().Parent(), nullptr);
}

TEST_F(ObjectsTest, InstantiateCopiesFieldsAndRemapsReferencesInsideTheTree) {
  GameObject* outside = GameObject::Create("Outside");

  GameObject* original = GameObject::Create("Enemy");
  GameObject* headChild = GameObject::Create("Head");
  headChild->transform().SetParent(&original->transform());
  auto* h = original->AddComponent<Health>();
  auto* headHealth = headChild->AddComponent<Health>();
  h->hp = 42;
  h->target = outside;
  h->buddy = headHealth;
  // One reference into the tree and one out of it, in the same list: the first must move to the
  // copy, the second must stay.
  h->points = {Ref<Transform>(&headChild->transform()), Ref<Transform>(&outside->transform())};

  GameObject* copy = Instantiate(*original, Vector3{1, 2, 3}, Quaternion::identity);
  auto* c = copy->GetComponent<Health>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->hp, 42);
  EXPECT_EQ(c->target.get(), outside) << "a reference outside the tree is kept";
  ASSERT_TRUE(c->buddy);
  EXPECT_NE(c->buddy.get(), headHealth) << "a reference inside the tree points into the copy";
  EXPECT_EQ(&c->buddy->gameObject(), &copy->transform().GetChild(0)->gameObject());
  EXPECT_EQ(c->points[0].get(), copy->transform().GetChild(0));
  EXPECT_EQ(c->points[1].get(), &outside->transform());
  EXPECT_TRUE(copy->transform().Position() == (Vector3{1, 2, 3}));

  // Given a component, Instantiate copies its object and returns the matching component of the
  // copy, here under a parent from outside the tree.
  Health* cloned = Instantiate(*headHealth, &outside->transform());
  EXPECT_EQ(cloned->transform().Parent(), &outside->transform());
}

TEST_F(ObjectsTest, NamedMessagesReachEveryReceiverAndSkipInactiveObjects) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child");
  child->transform().SetParent(&root->transform());
  auto* a = root->AddComponent<Health>();
  auto* b = child->AddComponent<Health>();
  root->AddComponent<Marker>();
  // Returns the number of receivers. Marker registers no messages and SendMessage doesn't go down
  // to the child, so it is 1.
  EXPECT_EQ(root->SendMessage("Damage", 10), 1);
  EXPECT_EQ(a->hp, 90);
  EXPECT_EQ(b->hp, 100);
  // The broadcast reaches root and child: a goes from 90 to 85 and b from 100 to 95.
  EXPECT_EQ(root->BroadcastMessage("Damage", 5.0f), 2);
  EXPECT_EQ(b->hp, 95);
  EXPECT_EQ(child->SendMessageUpwards("Kill"), 2);
  EXPECT_EQ(a->hp, 0);
  child->SetActive(false);
  EXPECT_EQ(root->BroadcastMessage("Damage", 1), 1);
  EXPECT_EQ(root->SendMessage("NoSuchMessage"), 0);
}

TEST_F(ObjectsTest, DestroyOfADestroyedOrNullObjectIsHarmlessAndTheTransformCannotBeDestroyed) {
  GameObject* g = GameObject::Create("G");
  Destroy(g);
  Destroy(g);
  Destroy(nullptr);
  LogCapture log;
  Destroy(&GameObject::Create("H")->transform());
  EXPECT_TRUE(log.Contains("Transform", LogLevel::Error));
  world.Frame();
  // G is gone and H, whose Transform was refused, is the one root left.
  EXPECT_EQ(world.ActiveScene().RootCount(), 1);
}

TEST_F(ObjectsTest, DontDestroyOnLoadMovesTheRootToThePersistentScene) {
  GameObject* keep = GameObject::Create("Keep");
  GameObject* child = GameObject::Create("Child");
  child->transform().SetParent(&keep->transform());
  // Called on the child, yet the whole tree moves with its root.
  DontDestroyOnLoad(child);
  EXPECT_EQ(keep->GetScene(), &world.PersistentScene());
  EXPECT_EQ(child->GetScene(), &world.PersistentScene());
  EXPECT_TRUE(keep->ActiveInHierarchy());
}

}  // namespace

namespace {

TEST_F(ObjectsTest, DetachedTreesAreBuiltInCodeAndRootsMoveBetweenScenes) {
  auto tmpl = GameObject::CreateDetached("Template");
  // AddChild takes ownership of the detached part and returns a reference to it.
  GameObject& child = tmpl->transform().AddChild(GameObject::CreateDetached("Part"));
  child.AddComponent<Health>()->hp = 7;
  EXPECT_FALSE(child.GetComponent<Health>()->IsAwake()) << "a detached tree runs no hook";
  GameObject* copy = Instantiate(*tmpl);
  EXPECT_EQ(copy->transform().GetChild(0)->GetComponent<Health>()->hp, 7);

  GameObject* holder = GameObject::Create("Holder");
  DontDestroyOnLoad(holder);
  // Joining a live parent brings a detached object into the parent's scene and makes it active.
  GameObject& added = holder->transform().AddChild(GameObject::CreateDetached("Added"));
  EXPECT_EQ(added.GetScene(), &world.PersistentScene());
  EXPECT_TRUE(added.ActiveInHierarchy());
  // Moving a root takes its children along; a child on its own is refused below and logged as an
  // error.
  world.MoveToScene(*holder, world.ActiveScene());
  EXPECT_EQ(added.GetScene(), &world.ActiveScene());
  LogCapture log;
  world.MoveToScene(added, world.PersistentScene());
  EXPECT_TRUE(log.Contains("not a root", LogLevel::Error));
}

}  // namespace
