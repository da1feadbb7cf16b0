#pragma once
// The README's example test commands (`build/tests/<program> --gtest_filter='…'`), checked by the
// test program they name: each filter must select at least one of its tests.
#include <string>
#include <vector>

namespace atelier::test {

// The --gtest_filter values of the README lines that run build/tests/<program>, in order.
std::vector<std::string> ReadmeTestFilters(const std::string& program);
// How many tests of the running test program a --gtest_filter value selects (positive patterns
// separated by ':', then optionally '-' and negative ones; '*' and '?' as gtest reads them).
int TestsSelectedBy(const std::string& filter);
// Expects the README to show at least one filter for `program` and every one to select a test.
void ExpectReadmeFiltersSelectTests(const std::string& program);

}  // namespace atelier::test
