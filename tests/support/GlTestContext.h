#pragma once
// The offscreen OpenGL context shared by the picture tests of a test program (one per program,
// made on first use): the GL backend draws through it without a display.
#include <memory>
#include <string>

namespace engine {
class GlContext;
}

namespace atelier::test {

// Null (error set) when no context can be made on this machine.
std::shared_ptr<engine::GlContext> SharedGlContext(std::string* error);

}  // namespace atelier::test
