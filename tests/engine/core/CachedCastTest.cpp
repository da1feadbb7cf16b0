/*
 * Checks CachedCast against dynamic_cast over a small class tree: siblings, a deeper class and one
 * with two bases. Whole pointers are compared, so a wrong address fails just as a wrong yes or no
 * does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/CachedCast.h"

using engine::CachedCast;

namespace {

struct Shape {
  virtual ~Shape() = default;
};
struct Round : Shape {};
struct Circle : Round {};
struct Square : Shape {};
struct Tag {
  virtual ~Tag() = default;
  int tag = 7;
};
// A second base in front of Shape: a cast to it moves the pointer.
struct TaggedSquare : Tag, Square {};

}  // namespace

TEST(CachedCast, AnswersAsDynamicCastFirstTimeAndEveryTimeAfter) {
  std::vector<std::unique_ptr<Shape>> shapes;
  shapes.push_back(std::make_unique<Shape>());
  shapes.push_back(std::make_unique<Round>());
  shapes.push_back(std::make_unique<Circle>());
  shapes.push_back(std::make_unique<Square>());
  shapes.push_back(std::make_unique<TaggedSquare>());
  // The first pass asks about each object for the first time; the two later passes repeat the
  // questions, so an answer that changes on a repeated call shows up.
  for (int pass = 0; pass < 3; ++pass)
    for (const auto& s : shapes) {
      Shape* p = s.get();
      EXPECT_EQ(CachedCast<Round>(p), dynamic_cast<Round*>(p));
      EXPECT_EQ(CachedCast<Circle>(p), dynamic_cast<Circle*>(p));
      EXPECT_EQ(CachedCast<Square>(p), dynamic_cast<Square*>(p));
      EXPECT_EQ(CachedCast<TaggedSquare>(p), dynamic_cast<TaggedSquare*>(p));
      const Shape* c = p;
      EXPECT_EQ(CachedCast<const Round>(c), dynamic_cast<const Round*>(c));
    }
  // The pointer is adjusted as a cast to the most-derived type needs.
  TaggedSquare* tagged = CachedCast<TaggedSquare>(shapes.back().get());
  // Stops the test on null, since the next line reads through the pointer.
  ASSERT_NE(tagged, nullptr);
  EXPECT_EQ(tagged->tag, 7);
}

TEST(CachedCast, NullStaysNull) {
  Shape* none = nullptr;
  EXPECT_EQ(CachedCast<Round>(none), nullptr);
}
