/*
 * Opens an offscreen GL context once and shares it between callers.
 */
#include "tests/support/GlTestContext.h"

#include "engine/render/gl/GlContext.h"

namespace atelier::test {

std::shared_ptr<engine::GlContext> SharedGlContext(std::string* error) {
  // Outlives the first call: a failed opening is not retried, so later callers get the same text.
  static std::string failure;
  static std::shared_ptr<engine::GlContext> context = [] {
    return engine::GlContext::Open(engine::GlContext::Kind::Offscreen, 64, 64, "atelier-test", &failure);
  }();
  if (!context && error) *error = failure;
  return context;
}

}  // namespace atelier::test
