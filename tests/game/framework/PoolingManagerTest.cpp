/*
 * Drives a pool through its whole life: creation from a template, handing out, freeing, growing
 * and deletion. Instances move between the pool's FreeStack and ActiveList, and the tests read
 * both lists along with the objects' active flag and parent. Misuse is expected to leave a log
 * message and, where a result is returned, null, so many checks look at the world's log.
 */
#include "game/framework/PoolingManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "tests/support/TestWorld.h"

using atelier::test::TestWorld;
using BaseTemplate::Managers::PoolingManager;
using engine::LogLevel;

namespace {
class Spark : public engine::Component {
  ATELIER_OBJECT(Spark, engine::Component)
 public:
  int power = 0;
};

// A manager and an inactive template whose power is 7 rather than the default 0, so a copy shows
// whether the field's value came across.
struct Pools {
  explicit Pools(TestWorld& w) {
    manager = w.Object("Pools")->AddComponent<PoolingManager>();
    engine::GameObject* t = w.Object("SparkTemplate");
    spark = t->AddComponent<Spark>();
    spark->power = 7;
    t->SetActive(false);
  }
  PoolingManager* manager;
  Spark* spark;
};
}  // namespace

ATELIER_REFLECT(Spark) { b.Field("power", &Spark::power); }

// Each refused creation must leave its own warning and no pool behind. The taken name is tried
// last, since it needs a first pool to collide with.
TEST(PoolingManager, CreationIsRefusedWithAWarningForEachMisuse) {
  struct Case {
    const char* label;
    std::function<void(Pools&)> create;
    const char* warning;
  };
  // The cast on the null template chooses the component form of CreatePool, which also accepts a
  // GameObject.
  const std::vector<Case> cases = {
      {"empty name", [](Pools& p) { p.manager->CreatePool("", p.spark, 2); },
       "A pool has tried to init with an EMPTY NAME, creation canceled."},
      {"zero size", [](Pools& p) { p.manager->CreatePool("sparks", p.spark, 0); },
       "A pool has tried to init with a NULL or NEGATIVE size, creation canceled."},
      {"negative size", [](Pools& p) { p.manager->CreatePool("sparks", p.spark, -3); },
       "A pool has tried to init with a NULL or NEGATIVE size, creation canceled."},
      {"no template", [](Pools& p) { p.manager->CreatePool("sparks", static_cast<engine::Component*>(nullptr), 2); },
       "The pool \"sparks\" has tried to init without a template, creation canceled."},
  };
  for (const Case& c : cases) {
    // A new world for each case gives it an empty log, so the two size cases, which expect the
    // same text, cannot pass on each other's warning.
    TestWorld w;
    Pools p(w);
    c.create(p);
    EXPECT_TRUE(w.log().Has(LogLevel::Warning, c.warning)) << c.label << "\n" << w.log().Dump();
    EXPECT_FALSE(p.manager->CheckPoolExistence("sparks")) << c.label;
  }
  TestWorld w;
  Pools p(w);
  p.manager->CreatePool("sparks", p.spark, 2);
  p.manager->CreatePool("sparks", p.spark, 5);
  EXPECT_TRUE(w.log().Has(LogLevel::Warning,
                          "A pool with this identifier already exists : sparks, creation of the pool canceled."));
  // Still 2 and not 5: the refused second call left the first pool as it was.
  EXPECT_EQ(p.manager->FindPool("sparks")->FreeStack.size(), 2u);
}

TEST(PoolingManager, InstancesAreNumberedInactiveCopiesUnderTheParent) {
  TestWorld w;
  Pools p(w);
  p.manager->CreatePool("sparks", p.spark, 3);
  engine::Transform* home = p.manager->transform();
  ASSERT_EQ(home->childCount(), 3);
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* copy = home->GetChild(i)->gameObject();
    // Names are the creation index as text, "0" to "2", in the same order as the children.
    EXPECT_EQ(copy->name(), std::to_string(i));
    EXPECT_FALSE(copy->activeSelf());
    ASSERT_NE(copy->GetComponent<Spark>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Spark>()->power, 7);
  }
  engine::GameObject* shelf = w.Object("Shelf");
  // The fourth argument keeps the pool at a fixed size and the fifth replaces the manager as
  // parent, so the single copy lands under the shelf.
  p.manager->CreatePool("shelved", p.spark, 1, false, shelf->transform());
  EXPECT_EQ(shelf->transform()->childCount(), 1);
}

TEST(PoolingManager, AFixedPoolOfTwoRefusesAThirdUntilOneIsFreed) {
  TestWorld w;
  Pools p(w);
  p.manager->CreatePool("sparks", p.spark, 2);
  Spark* a = p.manager->GetInstance<Spark>("sparks");
  Spark* b = p.manager->GetInstance<Spark>("sparks");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  // Both copies are out and the pool may not grow, so the request gives null and a warning instead
  // of a new copy.
  EXPECT_EQ(p.manager->GetInstance("sparks"), nullptr);
  EXPECT_TRUE(w.log().Has(LogLevel::Warning, "No free instance available in pool : sparks"));
  p.manager->FreeInstance("sparks", a);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  // The freed copy is the only one available, so the pool has to hand out this very one.
  EXPECT_EQ(p.manager->GetInstance<Spark>("sparks"), a);
}

TEST(PoolingManager, AnExtensiblePoolGrowsWithAWarning) {
  TestWorld w;
  Pools p(w);
  p.manager->CreatePool("sparks", p.spark, 1, true);
  p.manager->GetInstance("sparks");
  // Copy "0" is already out, so this request makes a new one. Its name "1" carries on the
  // numbering, and it goes straight to the active list, giving two active entries.
  Spark* grown = p.manager->GetInstance<Spark>("sparks");
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown->gameObject()->name(), "1");
  EXPECT_TRUE(w.log().Has(LogLevel::Warning,
                          "No free instance available in pool : sparks, but pool is extensible > capacity increased."));
  EXPECT_EQ(p.manager->FindPool("sparks")->ActiveList.size(), 2u);
}

TEST(PoolingManager, FreeingMistakesAreReported) {
  TestWorld w;
  Pools p(w);
  p.manager->CreatePool("sparks", p.spark, 2);
  Spark* a = p.manager->GetInstance<Spark>("sparks");
  p.manager->FreeInstance("sparks", a);
  // By the second call the copy is no longer active, so it is reported and not stacked again. A
  // third entry in FreeStack would let the same object be handed to two users.
  p.manager->FreeInstance("sparks", a);
  EXPECT_EQ(w.log().Count(LogLevel::Error,
                          "The specified instance of the pooled object you are trying to free, cannot be found in this "
                          "pool's active instances."),
            1);
  EXPECT_EQ(p.manager->FindPool("sparks")->FreeStack.size(), 2u);
  p.manager->FreeInstance("sparks", static_cast<engine::Component*>(nullptr));
  EXPECT_TRUE(
      w.log().Has(LogLevel::Warning, "The specified instance of the pooled object you are trying to free, is null."));
  // An unknown pool is an error when freeing but only a warning when getting, so the two checks
  // expect different levels.
  p.manager->FreeInstance("embers", a);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Pool \"embers\" not found."));
  EXPECT_EQ(p.manager->GetInstance("embers"), nullptr);
  EXPECT_TRUE(w.log().Has(LogLevel::Warning, "Pool \"embers\" not found."));
}

// Both copies are moved under a stage first, so a parent equal to the manager can only come from
// the third argument of FreeInstance.
TEST(PoolingManager, FreeingPutsTheInstanceBackUnderTheParentOnlyWhenAsked) {
  TestWorld w;
  Pools p(w);
  p.manager->CreatePool("sparks", p.spark, 2);
  engine::GameObject* stage = w.Object("Stage");
  Spark* a = p.manager->GetInstance<Spark>("sparks");
  Spark* b = p.manager->GetInstance<Spark>("sparks");
  a->transform()->SetParent(stage->transform());
  b->transform()->SetParent(stage->transform());
  p.manager->FreeInstance("sparks", a, false);
  EXPECT_EQ(a->transform()->parent(), stage->transform());
  p.manager->FreeInstance("sparks", b, true);
  EXPECT_EQ(b->transform()->parent(), p.manager->transform());
}

TEST(PoolingManager, ObjectTemplatesWorkThroughTheirObject) {
  TestWorld w;
  Pools p(w);
  p.manager->CreatePool("sparkObjects", p.spark->gameObject(), 1);
  engine::GameObject* go = p.manager->GetObjectInstance("sparkObjects");
  ASSERT_NE(go, nullptr);
  EXPECT_NE(go->GetComponent<Spark>(), nullptr);
  // A pool made from an object is freed with the object itself, with no component in between.
  p.manager->FreeInstance("sparkObjects", go);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(p.manager->FindPool("sparkObjects")->FreeStack.size(), 1u);
}

// One of three copies is handed out before the deletion. The two free ones are destroyed, leaving
// a single child, while the handed-out copy lives on with its holder.
TEST(PoolingManager, DeletingDestroysTheFreeInstancesAndKeepsTheNameAsDeleted) {
  TestWorld w;
  Pools p(w);
  p.manager->CreatePool("sparks", p.spark, 3);
  // The Ref turns false if its object is destroyed, so it can be tested after the frame where a
  // plain pointer could dangle.
  engine::Ref<Spark> handedOut(p.manager->GetInstance<Spark>("sparks"));
  p.manager->DeletePool("sparks");
  w.Frame();
  EXPECT_TRUE(handedOut);
  EXPECT_EQ(p.manager->transform()->childCount(), 1);
  // The name stays taken after deletion although no pool can be found under it, so existence here
  // does not mean the pool is usable.
  EXPECT_TRUE(p.manager->CheckPoolExistence("sparks"));
  EXPECT_EQ(p.manager->FindPool("sparks"), nullptr);
  EXPECT_EQ(p.manager->GetInstance("sparks"), nullptr);
  p.manager->FreeInstance("sparks", handedOut.get());
  // Several calls have used the deleted name by now, yet exactly two of these warnings are
  // expected.
  EXPECT_EQ(w.log().Count(LogLevel::Warning, "The pool \"sparks\" does not exist or has been deleted."), 2);
  p.manager->DeletePool("embers");
  EXPECT_TRUE(w.log().Has(LogLevel::Warning, "No pool found for the identifier : embers"));
}
