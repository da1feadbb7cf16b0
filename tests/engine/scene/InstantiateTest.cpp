/*
 * Checks how Instantiate copies an object with its children: field values, references, pose, state
 * and the time of Awake. Most tests build the same three-level tree with MakeTree in a TestWorld
 * of their own, then compare the copy with the original pointers kept in Tree. A reference to
 * something within the copied tree must move to the copy, while a reference to something beyond it
 * must stay as it was. Tests that count Awake calls clear AwakeNotes after the tree is built and
 * before copying, so that the originals are not counted.
 */
#include "engine/scene/Instantiate.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/engine/scene/SceneTestTypes.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace scenetest;

namespace {

// root (probe a) ─ mid (probe b) ─ leaf (probe c, emitter); `outside` is a separate object.
struct Tree {
  GameObject* root;
  GameObject* mid;
  GameObject* leaf;
  GameObject* outside;
  ScProbe* a;
  ScProbe* b;
  ScProbe* c;
  ScEmitter* emitter;
};

Tree MakeTree(atelier::test::TestWorld& w) {
  Tree t{};
  t.outside = w.Object("outside");
  t.root = w.Object("root");
  t.mid = GameObject::Create("mid", t.root->transform());
  t.leaf = GameObject::Create("leaf", t.mid->transform());
  t.a = t.root->AddComponent<ScProbe>();
  t.b = t.mid->AddComponent<ScProbe>();
  t.c = t.leaf->AddComponent<ScProbe>();
  t.emitter = t.leaf->AddComponent<ScEmitter>();
  t.emitter->value = 42;

  t.a->partner = t.c;             // inside
  t.a->target = t.outside;        // outside
  t.a->pivot = t.leaf->transform();
  t.a->links = {t.b, t.outside->transform(), t.emitter};
  t.a->signal = t.emitter;
  t.a->step.marker = t.mid;
  // One marker lies inside the tree and one outside, both within records in a list, so remapping
  // has to reach into list elements and not just plain fields.
  t.a->steps = {ScStep{1, "one", t.leaf, {0.5f}}, ScStep{2, "two", t.outside, {}}};
  t.a->label = "root probe";
  t.a->mood = ScMood::Angry;
  t.a->tint = Color(0.1f, 0.2f, 0.3f, 0.4f);
  t.a->numbers = {3, 1, 4};
  // b points up at the root. Both references are inside when the root is copied and outside when
  // mid alone is copied, and two tests rely on that difference.
  t.b->partner = t.a;
  t.b->target = t.root;
  t.c->partner = t.b;
  t.c->target = t.outside;
  return t;
}

}  // namespace

TEST(Instantiate, CopiesFieldsAndRemapsReferencesInsideTheSubtree) {
  atelier::test::TestWorld w;
  Tree t = MakeTree(w);
  GameObject* copy = Instantiate(t.root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "root(Clone)");
  ASSERT_EQ(copy->ChildCount(), 1);
  GameObject* mid = copy->ChildAt(0);
  ASSERT_EQ(mid->ChildCount(), 1);
  GameObject* leaf = mid->ChildAt(0);
  EXPECT_EQ(mid->name(), "mid");
  EXPECT_EQ(leaf->name(), "leaf");
  auto* a = copy->GetComponent<ScProbe>();
  auto* b = mid->GetComponent<ScProbe>();
  auto* c = leaf->GetComponent<ScProbe>();
  auto* em = leaf->GetComponent<ScEmitter>();
  // Stops the test here if a component is missing, since the lines below dereference all four.
  ASSERT_TRUE(a && b && c && em);
  EXPECT_NE(a, t.a);

  // Plain values
  EXPECT_EQ(a->label, "root probe");
  EXPECT_EQ(a->mood, ScMood::Angry);
  EXPECT_EQ(a->tint, Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(a->numbers, (std::vector<int>{3, 1, 4}));
  EXPECT_EQ(em->value, 42);

  // Inside references point to the copies, outside ones stay.
  EXPECT_EQ(a->partner.get(), c);
  EXPECT_EQ(a->target.get(), t.outside);
  EXPECT_EQ(a->pivot.get(), leaf->transform());
  ASSERT_EQ(a->links.size(), 3u);
  EXPECT_EQ(a->links[0].get(), b);
  EXPECT_EQ(a->links[1].get(), t.outside->transform());
  EXPECT_EQ(a->links[2].get(), em);
  // The signal is held as an interface, whose address may differ from that of the emitter, so the
  // emitter is converted before the comparison.
  EXPECT_EQ(a->signal.get(), static_cast<IScSignal*>(em));
  EXPECT_EQ(a->step.marker.get(), mid);
  ASSERT_EQ(a->steps.size(), 2u);
  EXPECT_EQ(a->steps[0].marker.get(), leaf);
  EXPECT_EQ(a->steps[0].weights, (std::vector<float>{0.5f}));
  EXPECT_EQ(a->steps[1].marker.get(), t.outside);
  EXPECT_EQ(b->partner.get(), a);
  // The top object of the copy counts as inside too: a target on the old root becomes the new
  // root.
  EXPECT_EQ(b->target.get(), copy);
  EXPECT_EQ(c->partner.get(), b);
  EXPECT_EQ(c->target.get(), t.outside);

  // The original is untouched.
  EXPECT_EQ(t.a->partner.get(), t.c);
  EXPECT_EQ(t.b->target.get(), t.root);
  EXPECT_EQ(t.a->steps[0].marker.get(), t.leaf);
}

TEST(Instantiate, ComponentFormCopiesItsObjectOnly) {
  atelier::test::TestWorld w;
  Tree t = MakeTree(w);
  // Passing a component copies the object it sits on, children included, and returns the matching
  // component of the copy.
  ScProbe* b = Instantiate(t.b);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, t.b);
  EXPECT_EQ(b->gameObject()->name(), "mid(Clone)");
  EXPECT_EQ(b->gameObject()->transform()->parent(), nullptr);
  // The root is outside the copied subtree: the reference keeps pointing at the original.
  EXPECT_EQ(b->partner.get(), t.a);
  EXPECT_EQ(b->target.get(), t.root);
  ScProbe* c = b->gameObject()->ChildAt(0)->GetComponent<ScProbe>();
  EXPECT_EQ(c->partner.get(), b);
}

TEST(Instantiate, KeepsStateAndPose) {
  atelier::test::TestWorld w;
  Tree t = MakeTree(w);
  t.root->transform()->SetLocalPosition({1, 2, 3});
  t.mid->transform()->SetLocalPosition({0, 1, 0});
  t.mid->transform()->SetLocalEulerAngles({0, 90, 0});
  t.mid->transform()->SetLocalScale({2, 2, 2});
  t.leaf->SetActive(false);
  t.leaf->SetLayer(5);
  t.leaf->SetTag("Finish");
  t.c->SetEnabled(false);
  GameObject* parent = w.Object("parent");
  parent->transform()->SetLocalPosition({10, 0, 0});

  // No parent: the copy takes the original's world pose.
  GameObject* free = Instantiate(t.mid);
  // The root has neither rotation nor scale here, so mid's world position is (1, 2, 3) + (0, 1, 0)
  // = (1, 3, 3).
  EXPECT_EQ(free->transform()->localPosition(), Vector3(1, 3, 3));
  EXPECT_EQ(free->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_TRUE(free->transform()->rotation() == Quaternion::Euler(0, 90, 0));
  GameObject* leaf = free->ChildAt(0);
  EXPECT_FALSE(leaf->activeSelf());
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_EQ(leaf->layer(), 5);
  EXPECT_EQ(leaf->tag(), "Finish");
  EXPECT_FALSE(leaf->GetComponent<ScProbe>()->enabled());
  EXPECT_FALSE(leaf->GetComponent<ScProbe>()->awoken());  // inactive: not awoken yet

  // Under a parent: the local pose is kept.
  GameObject* under = Instantiate(t.mid, parent->transform());
  EXPECT_EQ(under->transform()->parent(), parent->transform());
  EXPECT_EQ(under->transform()->localPosition(), Vector3(0, 1, 0));
  // The parent's (10, 0, 0) plus the kept local (0, 1, 0).
  EXPECT_EQ(under->transform()->position(), Vector3(10, 1, 0));

  // Position and rotation: a world pose.
  GameObject* placed = Instantiate(t.root, Vector3(5, 5, 5), Quaternion::Euler(0, 0, 45), parent->transform());
  EXPECT_EQ(placed->transform()->parent(), parent->transform());
  // With the parent at x = 10, the local position has to become (-5, 5, 5) for the copy to stand
  // at (5, 5, 5) in the world.
  EXPECT_EQ(placed->transform()->position(), Vector3(5, 5, 5));
  EXPECT_TRUE(placed->transform()->rotation() == Quaternion::Euler(0, 0, 45));
  ScProbe* placedProbe = Instantiate(t.a, Vector3(0, 7, 0), Quaternion::identity());
  EXPECT_EQ(placedProbe->transform()->position(), Vector3(0, 7, 0));
}

TEST(Instantiate, AwakesOnlyOnceTheWholeCopyExists) {
  atelier::test::TestWorld w;
  Tree t = MakeTree(w);
  AwakeNotes().clear();
  Instantiate(t.root);
  // Three originals plus three copies exist at every copy's Awake, with references already set.
  ASSERT_EQ(AwakeNotes().size(), 3u);
  for (const AwakeNote& n : AwakeNotes()) {
    // Probes a, b and c plus their three copies. A smaller number would mean that an Awake ran
    // while the copy was still being built.
    EXPECT_EQ(n.probesInWorld, 6) << n.name;
    EXPECT_TRUE(n.partnerResolved) << n.name;
  }
  // The top of the copy awakes before its children.
  EXPECT_EQ(AwakeNotes()[0].name, "root(Clone)");
}

TEST(Instantiate, WhileAwakeningIsSuspendedWaitsForTheTree) {
  atelier::test::TestWorld w;
  Tree t = MakeTree(w);
  AwakeNotes().clear();
  w.engine().SuspendAwake();
  GameObject* copy = Instantiate(t.root);
  EXPECT_TRUE(AwakeNotes().empty());
  w.engine().ResumeAwake();
  w.engine().AwakeTree(copy);
  // Three notes for three probes: none was awoken twice by ResumeAwake and AwakeTree together.
  EXPECT_EQ(AwakeNotes().size(), 3u);
}

TEST(Instantiate, UnderItsOwnSubtreeCopiesTheOriginalOnly) {
  atelier::test::TestWorld w;
  Tree t = MakeTree(w);
  // The new parent is part of the tree being copied. If the copy were attached and then visited as
  // a child of leaf, copying would take in its own result.
  GameObject* copy = Instantiate(t.root, t.leaf->transform());
  EXPECT_EQ(t.leaf->ChildCount(), 1);
  EXPECT_EQ(copy->transform()->parent(), t.leaf->transform());
  ASSERT_EQ(copy->ChildCount(), 1);
  // This is the copied leaf: it has no child, although the original leaf now holds the copy.
  EXPECT_EQ(copy->ChildAt(0)->ChildAt(0)->ChildCount(), 0);
}

TEST(Instantiate, RectLikeTransformIsCopiedWithItsFields) {
  atelier::test::TestWorld w;
  GameObject* panel = w.Object("panel");
  // The new transform takes the place of the panel's first one, so this comes before pivot is
  // pointed at it.
  auto* box = panel->ReplaceTransform<ScBoxTransform>();
  box->anchorMin = {0.25f, 0.5f};
  box->sizeDelta = {100, 50};
  auto* probe = panel->AddComponent<ScProbe>();
  probe->pivot = box;
  GameObject* copy = Instantiate(panel);
  // The cast fails if the copy was given a plain transform and not the original's type.
  auto* cbox = dynamic_cast<ScBoxTransform*>(copy->transform());
  ASSERT_NE(cbox, nullptr);
  EXPECT_EQ(cbox->anchorMin, Vector2(0.25f, 0.5f));
  EXPECT_EQ(cbox->sizeDelta, Vector2(100, 50));
  EXPECT_EQ(copy->GetComponent<ScProbe>()->pivot.get(), cbox);
}

TEST(Instantiate, NullOrDestroyedOriginalIsAnError) {
  atelier::test::TestWorld w;
  // The typed null chooses the object form; the second call below does the same for the component
  // form, which has its own message.
  EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Instantiate: the object to copy is null or destroyed"));
  EXPECT_EQ(Instantiate(static_cast<ScProbe*>(nullptr)), nullptr);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Instantiate: the component to copy is null or destroyed"));
}
