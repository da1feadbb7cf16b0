/*
 * Keeps the README's example commands honest by running their filters against the tests registered
 * in the current program. The filters are cut out of the README text, then matched with a small
 * copy of gtest's pattern rules, so nothing is launched. The program name passed in should be that
 * of the running one, as the counts come from its own test list.
 */
#include "tests/support/ReadmeExamples.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace atelier::test {

namespace {

// The repository root, from this file's place in tests/support.
std::string RepositoryRoot() {
  // Three cuts at the last slash: /r/tests/support/x.cpp becomes /r/tests/support, /r/tests, then
  // /r.
  std::string file = __FILE__;
  for (int i = 0; i < 3; ++i) file = file.substr(0, file.find_last_of('/'));
  return file;
}

bool Glob(const char* pattern, const char* name) {
  if (*pattern == '\0') return *name == '\0';
  // A star either stands for nothing or takes one character and stays in play: for a*c against abc
  // it takes the b, then matches nothing before c.
  if (*pattern == '*') return Glob(pattern + 1, name) || (*name != '\0' && Glob(pattern, name + 1));
  if (*name == '\0') return false;
  return (*pattern == '?' || *pattern == *name) && Glob(pattern + 1, name + 1);
}

bool AnyOf(const std::string& patterns, const std::string& name) {
  std::stringstream list(patterns);
  for (std::string p; std::getline(list, p, ':');)
    if (Glob(p.c_str(), name.c_str())) return true;
  // An empty list has no patterns and ends here, so a filter without a negative part excludes
  // nothing.
  return false;
}

}  // namespace

std::vector<std::string> ReadmeTestFilters(const std::string& program) {
  std::ifstream in(RepositoryRoot() + "/README.md");
  const std::string command = "build/tests/" + program + " --gtest_filter='";
  std::vector<std::string> filters;
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find(command);
    if (at == std::string::npos) continue;
    const size_t from = at + command.size();
    filters.push_back(line.substr(from, line.find('\'', from) - from));
  }
  return filters;
}

int TestsSelectedBy(const std::string& filter) {
  // The first minus splits the filter: A.*-A.Slow selects the tests of A except A.Slow.
  const size_t minus = filter.find('-');
  const std::string positive = minus == std::string::npos ? filter : filter.substr(0, minus);
  const std::string negative = minus == std::string::npos ? std::string() : filter.substr(minus + 1);
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  int selected = 0;
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(t)->name();
      // With nothing before the minus, as in -A.*, the positive side means all tests.
      if (AnyOf(positive.empty() ? "*" : positive, name) && !AnyOf(negative, name)) ++selected;
    }
  }
  return selected;
}

void ExpectReadmeFiltersSelectTests(const std::string& program) {
  const std::vector<std::string> filters = ReadmeTestFilters(program);
  // Without this check an empty list would skip the loop and pass.
  EXPECT_FALSE(filters.empty()) << "README.md shows no --gtest_filter example for " << program;
  for (const std::string& filter : filters) EXPECT_GT(TestsSelectedBy(filter), 0) << program << " --gtest_filter='" << filter << "'";
}

}  // namespace atelier::test
