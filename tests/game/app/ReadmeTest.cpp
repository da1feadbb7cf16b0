// The README's test-filter examples for this program run tests.
#include <gtest/gtest.h>

#include "tests/support/ReadmeExamples.h"

TEST(Readme, TheGameTestFilterExamplesSelectTests) { atelier::test::ExpectReadmeFiltersSelectTests("game_tests"); }
