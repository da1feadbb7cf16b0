// The whole program headless: `atelier --headless --frames 120 --screenshot FILE` writes the last
// frame as a portrait 540 x 960 PNG (offscreen GL where it can be had, else a blank picture).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <memory>
#include <string>

#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

struct RunResult {
  int exitCode;
  std::string log;
};

RunResult RunAtelier(const std::string& dir, const std::string& args, const std::string& env = "") {
  std::string logPath = dir + "/run.log";
#if defined(__SANITIZE_ADDRESS__)
  // As in RunProgram: the GL driver's exit-time allocations are not ours to find.
  const std::string sanitizer = "LSAN_OPTIONS=detect_leaks=0 ";
#else
  const std::string sanitizer;
#endif
  std::string cmd = sanitizer + env + " " + std::string(ATELIER_BINARY) + " --data '" + dir + "/data' " + args + " >'" + logPath + "' 2>&1";
  int status = std::system(cmd.c_str());
  std::ifstream in(logPath);
  std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, log};
}

TEST(GlScreenshotTest, HeadlessRunWritesThePortraitFrame) {
  std::string dir = MakeTempDir("atelier-shot");
  RunResult run = RunAtelier(dir, "--headless --frames 120 --screenshot '" + dir + "/out.png'");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  std::string error;
  std::unique_ptr<engine::Texture> shot = engine::ImageCodec::LoadTextureFile(dir + "/out.png", &error);
  ASSERT_TRUE(shot) << error << "\n" << run.log;
  EXPECT_EQ(shot->width(), 540);
  EXPECT_EQ(shot->height(), 960);
  EXPECT_NE(run.log.find("screenshot: "), std::string::npos) << run.log;
  // --size changes the frame; a file that cannot be written fails the run.
  run = RunAtelier(dir, "--headless --frames 2 --size 200x300 --screenshot '" + dir + "/small.png'");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  shot = engine::ImageCodec::LoadTextureFile(dir + "/small.png", &error);
  ASSERT_TRUE(shot) << error;
  EXPECT_EQ(shot->width(), 200);
  EXPECT_EQ(shot->height(), 300);
  run = RunAtelier(dir, "--headless --frames 1 --screenshot '" + dir + "/missing/dir/x.png'");
  EXPECT_NE(run.exitCode, 0) << run.log;
  RemoveTree(dir);
}

TEST(GlScreenshotTest, WithoutAGlContextTheNullBackendStandsInWithAWarning) {
  std::string dir = MakeTempDir("atelier-shot");
  // No EGL vendor library: no context can be made.
  RunResult run = RunAtelier(dir, "--headless --frames 3 --screenshot '" + dir + "/blank.png'",
                             "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_NE(run.log.find("[warning] headless: no OpenGL context"), std::string::npos) << run.log;
  std::string error;
  std::unique_ptr<engine::Texture> shot = engine::ImageCodec::LoadTextureFile(dir + "/blank.png", &error);
  ASSERT_TRUE(shot) << error;
  EXPECT_EQ(shot->width(), 540);
  RemoveTree(dir);
}

}  // namespace
}  // namespace atelier::test
