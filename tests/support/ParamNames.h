#pragma once
// Test names for suites parameterised by a scene or file name: the name without its spaces
// ("Tutorial 1" → Tutorial1), as GoogleTest allows only letters, digits and underscores.
#include <gtest/gtest.h>

#include <string>

namespace atelier::test {

inline std::string WithoutSpaces(const ::testing::TestParamInfo<std::string>& p) {
  std::string name = p.param;
  std::erase(name, ' ');
  return name;
}

}  // namespace atelier::test
