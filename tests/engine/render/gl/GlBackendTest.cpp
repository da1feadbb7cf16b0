// The GL backend draws what cameras see, in the engine's conventions, and reads it back: pixels of
// small scenes built in code, drawn through the offscreen context.
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Capture.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/gl/GlTestScene.h"

namespace atelier::test {
namespace {

using namespace engine;

using GlBackendTest = GlSceneTest;

// Four unlit shapes sit 1.5 units from the centre, each in its own colour, so a flipped or swapped
// axis shows up as the wrong colour at a known pixel. The ball in the middle checks the two toon
// tones.
TEST_F(GlBackendTest, DrawsUprightWithXToTheRightAndToonShading) {
  MakeCamera({0, 0, 0, 1});
  MakeMeshObject("Up", MakeCube(0.8f), MakeMaterial({0, 1, 0, 1}, "Unlit"), {0, 1.5f, 0});
  MakeMeshObject("Down", MakeCube(0.8f), MakeMaterial({1, 0, 0, 1}, "Unlit"), {0, -1.5f, 0});
  MakeMeshObject("Right", MakeCube(0.8f), MakeMaterial({0, 0, 1, 1}, "Unlit"), {1.5f, 0, 0});
  // Mirrored by a negative scale: its faces still face the camera.
  GameObject* mirrored = MakeMeshObject("Left", MakeQuad(0.8f, 0.8f), MakeMaterial({1, 0, 1, 1}, "Unlit"), {-1.5f, 0, 0});
  // A negative scale on one axis reverses the winding of the triangles on screen; culling that
  // ignored this would take the quad for a back face and drop it.
  mirrored->transform()->SetLocalScale({-1, 1, 1});
  Material* toon = MakeMaterial({1, 1, 1, 1});
  toon->SetColor("_HColor", {1, 1, 1, 1});
  // The shadow tone is 0.2, which reads back as 0.2 * 255 = 51.
  toon->SetColor("_SColor", {0.2f, 0.2f, 0.2f, 1});
  MakeMeshObject("Ball", MakeSphere(0.7f, 24, 32), toon, {0, 0, 0});
  world->Frame();

  auto px = ReadScreen();
  // Screen origin bottom-left: +y in the world is up on the screen, +x to the right.
  int cx = width / 2, cy = height / 2;
  // Pixels per world unit at distance 5 with a half angle of 30 degrees: half the screen height
  // over 5 * tan(30°), about 2.89 units. At 480 pixels high that is 240 / 2.89, about 83. It holds
  // only for that distance; nearer faces look larger.
  float unitsToPixels = (static_cast<float>(height) / 2) / (5 * std::tan(30 * 3.14159265f / 180));
  int offset = static_cast<int>(1.5f * unitsToPixels);
  EXPECT_PIXEL(Pixel(px, cx, cy + offset), 0, 255, 0);
  EXPECT_PIXEL(Pixel(px, cx, cy - offset), 255, 0, 0);
  EXPECT_PIXEL(Pixel(px, cx + offset, cy), 0, 0, 255);
  EXPECT_PIXEL(Pixel(px, cx - offset, cy), 255, 0, 255);
  EXPECT_PIXEL(Pixel(px, 2, 2), 0, 0, 0);
  // Lit from the upper left: the ball's upper-left side takes the highlight tone, its lower right
  // the shadow tone.
  int r = static_cast<int>(0.35f * unitsToPixels);
  EXPECT_PIXEL(Pixel(px, cx - r, cy + r), 255, 255, 255);
  EXPECT_PIXEL(Pixel(px, cx + r, cy - r), 51, 51, 51);
}

TEST_F(GlBackendTest, CamerasDrawInDepthOrderWithTheirRectsMasksAndClears) {
  // Enabled first but deeper: still drawn last.
  GameObject* frontObject = world->Object("Front camera");
  frontObject->transform()->SetPosition({0, 0, -5});
  auto* front = frontObject->AddComponent<Camera>();
  front->SetDepth(1);
  // The rect is a fraction of the screen: x from 0.5 to 1 at full height. The middle of this
  // camera's view is therefore at three quarters of the screen's width.
  front->SetRect({0.5f, 0, 0.5f, 1});
  front->SetClearFlags(CameraClearFlags::Depth);
  front->SetCullingMask(1 << 8);
  Camera* back = MakeCamera({0, 0, 1, 1});
  // The two masks are complements, so each quad is drawn by exactly one of the two cameras.
  back->SetCullingMask(~(1 << 8));
  // At 20 units wide, the quads cross both halves of the screen, so the same rows can be sampled
  // left and right.
  GameObject* wide = MakeMeshObject("Layer 8", MakeQuad(20, 0.5f), MakeMaterial({1, 1, 0, 1}, "Unlit"), {0, 0, 0});
  wide->SetLayer(8);
  MakeMeshObject("Layer 0", MakeQuad(20, 0.5f), MakeMaterial({1, 0, 0, 1}, "Unlit"), {0, -2, 0});
  world->Frame();

  auto px = ReadScreen();
  float unitsToPixels = (static_cast<float>(height) / 2) / (5 * std::tan(30 * 3.14159265f / 180));
  int low = height / 2 - static_cast<int>(2 * unitsToPixels);
  // The back camera draws everything but layer 8.
  EXPECT_PIXEL(Pixel(px, width / 4, height / 2), 0, 0, 255);
  EXPECT_PIXEL(Pixel(px, width / 4, low), 255, 0, 0);
  // The front camera covers the right half only, clears depth only and draws layer 8 only.
  EXPECT_PIXEL(Pixel(px, width * 3 / 4, height / 2), 255, 255, 0);
  // The front camera's mask leaves the red quad out, so red here is what the back camera drew over
  // the full screen and the front one left standing.
  EXPECT_PIXEL(Pixel(px, width * 3 / 4, low), 255, 0, 0);
  // No quad reaches this height; blue shows that the front camera didn't clear the colour.
  EXPECT_PIXEL(Pixel(px, width * 3 / 4, height * 7 / 8), 0, 0, 255);
  EXPECT_EQ(backend->lastFrameStats().cameras, 2);
}

TEST_F(GlBackendTest, CameraRendersIntoATargetWithDepthThatReadsBackIntoATexture) {
  MakeCamera({0, 0, 0, 1});
  GameObject* camObject = world->Object("Photo camera");
  camObject->transform()->SetPosition({0, 0, -5});
  auto* photo = camObject->AddComponent<Camera>();
  photo->SetBackgroundColor({1, 1, 1, 1});
  // Disabled, the camera is skipped by world->Frame() and draws only when Render() is called.
  photo->SetEnabled(false);  // rendered by hand, as a capture is
  auto target = std::make_unique<RenderTexture>(64, 32, 24);
  photo->SetTargetTexture(target.get());
  // The far quad draws after the near one (higher sorting order): the depth buffer keeps the near.
  MakeMeshObject("Near", MakeQuad(1, 1), MakeMaterial({0, 1, 0, 1}, "Unlit"), {0, 0, 0});
  GameObject* far = MakeMeshObject("Far", MakeQuad(8, 8), MakeMaterial({1, 0, 0, 1}, "Unlit"), {0, 0, 1});
  // The order of drawing is set against the order of depth on purpose: without a working depth
  // buffer in the target, the red quad would cover the green one.
  far->GetComponent<MeshRenderer>()->SetSortingOrder(1);
  world->Frame();
  photo->Render();

  // ReadPixels takes its pixels from the active render texture, so the target has to be active
  // around the read. It is reset to null afterwards so that later reads don't go to the target.
  RenderTexture::SetActive(target.get());
  Texture picture(64, 32);
  ASSERT_TRUE(picture.ReadPixels(Rect(0, 0, 64, 32), 0, 0));
  RenderTexture::SetActive(nullptr);
  // Turns the float channels back into 0 to 255, adding a half so that the cast rounds instead of
  // cutting off: 0.5 gives 128, not 127.
  auto at = [&](int x, int y) {
    Color c = picture.GetPixel(x, y);
    return Rgba{static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f), 255};
  };
  EXPECT_PIXEL(at(32, 16), 0, 255, 0);
  // Twelve pixels left of the centre is past the 1 unit quad but still on the 8 unit one; the
  // corner sampled next is past both and shows the photo camera's own background.
  EXPECT_PIXEL(at(32 - 12, 16), 255, 0, 0);
  EXPECT_PIXEL(at(1, 1), 255, 255, 255);
  // The screen saw only the main camera's frame (the far quad fills it), not the photo's white.
  EXPECT_PIXEL(ScreenPixel(2, 2), 255, 0, 0);
}

TEST_F(GlBackendTest, OverrideBlocksApplyPerSlotAndTransparentQueuesBlend) {
  MakeCamera({0, 0, 1, 1});
  // Two sub-meshes: the left and the right half of a quad.
  auto mesh = MakeQuad(2, 1);
  // Four vertices for each half, with the middle edge stored twice, so the sub-meshes share no
  // vertex: 0 to 3 are the left half and 4 to 7 the right.
  mesh->SetVertices({{-1, -0.5f, 0}, {-1, 0.5f, 0}, {0, 0.5f, 0}, {0, -0.5f, 0}, {0, -0.5f, 0}, {0, 0.5f, 0}, {1, 0.5f, 0}, {1, -0.5f, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
  mesh->SetTriangles({4, 5, 6, 4, 6, 7}, 1);
  Material* white = MakeMaterial({1, 1, 1, 1}, "Unlit");
  GameObject* two = MakeMeshObject("Two slots", std::move(mesh), white, {0, 1, 0});
  auto* renderer = two->GetComponent<MeshRenderer>();
  // Both slots hold the same material, so a difference between the halves can come only from the
  // property block.
  renderer->SetSharedMaterials(std::vector<Material*>{white, white});
  MaterialPropertyBlock green;
  green.SetColor("_Color", {0, 1, 0, 1});
  // The index limits the block to slot 1; the left half, slot 0, must stay white.
  renderer->SetPropertyBlock(green, 1);

  // Half red over the blue background gives 0.5 * 255, about 128, in both channels: (128, 0, 128).
  Material* glass = MakeMaterial({1, 0, 0, 0.5f}, "Unlit/Transparent");
  MakeMeshObject("Glass", MakeQuad(1, 1), glass, {-1, -1.5f, 0});
  Material* solid = MakeMaterial({1, 0, 0, 0.5f}, "Unlit");  // alpha ignored in an opaque queue
  MakeMeshObject("Solid", MakeQuad(1, 1), solid, {1, -1.5f, 0});
  world->Frame();

  auto px = ReadScreen();
  float unitsToPixels = (static_cast<float>(height) / 2) / (5 * std::tan(30 * 3.14159265f / 180));
  // u is half a world unit, about 41 pixels, so u to either side hits the middle of a half, 2u up
  // is the row at y = 1 and 3u down the row at y = -1.5.
  int cx = width / 2, cy = height / 2, u = static_cast<int>(0.5f * unitsToPixels);
  EXPECT_PIXEL(Pixel(px, cx - u, cy + 2 * u), 255, 255, 255);
  EXPECT_PIXEL(Pixel(px, cx + u, cy + 2 * u), 0, 255, 0);
  EXPECT_PIXEL(Pixel(px, cx - 2 * u, cy - 3 * u), 128, 0, 128);
  EXPECT_PIXEL(Pixel(px, cx + 2 * u, cy - 3 * u), 255, 0, 0);
}

TEST_F(GlBackendTest, SkinnedRenderersDrawTheirBlendShapes) {
  MakeCamera({0, 0, 0, 1});
  auto mesh = MakeQuad(1, 1);
  // One offset per vertex of the quad, all of them 2 units up, so at full weight the quad moves as
  // a whole without changing shape.
  mesh->AddBlendShape("Raise", std::vector<Vector3>(4, Vector3(0, 2, 0)));
  GameObject* go = world->Object("Skinned");
  auto* skinned = go->AddComponent<SkinnedMeshRenderer>();
  skinned->SetSharedMesh(mesh.get());
  skinned->SetSharedMaterial(MakeMaterial({1, 0, 1, 1}, "Unlit"));
  // The renderer was given a plain pointer. Moving the unique_ptr leaves the mesh at the same
  // address and keeps it alive past this point, as the frames below need.
  meshes.push_back(std::move(mesh));
  float unitsToPixels = (static_cast<float>(height) / 2) / (5 * std::tan(30 * 3.14159265f / 180));
  int cx = width / 2, cy = height / 2, up = static_cast<int>(2 * unitsToPixels);

  world->Frame();
  EXPECT_PIXEL(ScreenPixel(cx, cy), 255, 0, 255);
  EXPECT_PIXEL(ScreenPixel(cx, cy + up), 0, 0, 0);
  skinned->SetBlendShapeWeight(0, 100);
  world->Frame();
  // The 1 unit quad now spans y from 1.5 to 2.5, so the centre is bare. A bake kept from the first
  // frame would still show it there.
  EXPECT_PIXEL(ScreenPixel(cx, cy), 0, 0, 0);
  EXPECT_PIXEL(ScreenPixel(cx, cy + up), 255, 0, 255);
}

TEST_F(GlBackendTest, ParticlesAreCameraFacingSprites) {
  Camera* cam = MakeCamera({0, 0, 0, 1});
  // Seen from the side, a particle still faces the camera.
  cam->transform()->SetPosition({-5, 0, 0});
  // From (-5, 0, 0) the camera has to turn 90 degrees to look along +x at the origin. A quad left
  // in the XY plane would be seen edge-on and vanish.
  cam->transform()->SetEulerAngles({0, 90, 0});
  GameObject* go = world->Object("Sparks");
  auto* ps = go->AddComponent<ParticleSystem>();
  // With play on awake off, the particle from Emit(1) is the only one. Speed 0 and no shape keep
  // it at the origin, in the middle of the screen.
  ps->main().playOnAwake = false;
  ps->main().startSpeed = ParticleRange(0);
  ps->main().startSize = ParticleRange(1);
  ps->main().startColor = {1, 1, 0, 1};
  ps->shape().enabled = false;
  ps->Emit(1);
  world->Frame();
  ASSERT_EQ(ps->particleCount(), 1);
  Rgba p = ScreenPixel(width / 2, height / 2);
  EXPECT_GT(p.r, 200);
  EXPECT_GT(p.g, 200);
  EXPECT_LT(p.b, 30);
  // A particle of size 1 reaches half a unit, about 41 pixels, from its centre, so 60 pixels up is
  // outside it.
  EXPECT_PIXEL(ScreenPixel(width / 2, height / 2 + 60), 0, 0, 0);
}

TEST_F(GlBackendTest, UiDrawsOverTheSceneInHierarchyOrderWithFillGroupsAndText) {
  MakeCamera({0, 0, 0, 1});
  MakeMeshObject("Behind", MakeQuad(20, 20), MakeMaterial({0, 0, 1, 1}, "Unlit"), {0, 0, 0});
  GameObject* canvasObject = world->Object("Canvas");
  canvasObject->AddComponent<Canvas>();
  // Positions and sizes are in canvas units, and a position is relative to the parent: Green at
  // (0, 0) sits in the middle of Red, not of the canvas.
  auto panel = [&](const std::string& name, Transform* parent, Vector2 pos, Vector2 size, Color color) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = EnsureRectTransform(go);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    auto* image = go->AddComponent<Image>();
    image->SetColor(color);
    return image;
  };
  // Canvas 1080 x 1920 on 270 x 480: a quarter pixel per unit.
  Image* red = panel("Red", canvasObject->transform(), {0, 400}, {800, 400}, {1, 0, 0, 1});
  panel("Green", red->transform(), {0, 0}, {200, 200}, {0, 1, 0, 1});  // a child: drawn over its parent
  Image* half = panel("Half", canvasObject->transform(), {0, -400}, {800, 200}, {1, 1, 1, 1});
  half->SetType(ImageType::Filled);
  half->SetFillMethod(FillMethod::Horizontal);
  // Half of a horizontal fill leaves the left part, x from -400 to 0; the samples at -200 and 200
  // fall on either side of the cut.
  half->SetFillAmount(0.5f);
  GameObject* fadedObject = panel("Faded", canvasObject->transform(), {0, -700}, {800, 200}, {1, 1, 1, 1})->gameObject();
  // The image itself is opaque white, so the group's alpha alone makes it blend with the blue
  // behind: (128, 128, 255).
  fadedObject->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  GameObject* labelObject = GameObject::Create("Label", canvasObject->transform());
  auto* labelRect = EnsureRectTransform(labelObject);
  labelRect->SetAnchoredPosition({0, 800});
  labelRect->SetSizeDelta({1000, 200});
  auto* label = labelObject->AddComponent<Text>();
  label->SetText("HELLO");
  label->SetFontSize(120);
  label->SetColor({1, 1, 1, 1});
  label->SetAlignment(TextAnchor::MiddleCenter);
  world->Frame();

  auto px = ReadScreen();
  // Takes canvas units from the screen's centre and divides by 4 for pixels: (300, 400) is 75
  // pixels right and 100 up. That point is on Red but outside Green, which ends at x = 100.
  auto screen = [&](float x, float y) { return Pixel(px, width / 2 + static_cast<int>(x / 4), height / 2 + static_cast<int>(y / 4)); };
  EXPECT_PIXEL(screen(0, 400), 0, 255, 0);
  EXPECT_PIXEL(screen(300, 400), 255, 0, 0);
  EXPECT_PIXEL(screen(-200, -400), 255, 255, 255);
  EXPECT_PIXEL(screen(200, -400), 0, 0, 255);
  EXPECT_PIXEL(screen(0, -700), 128, 128, 255);
  // The label: white glyph pixels inside its rect, none above it.
  int white = 0, above = 0;
  // Visits the label's rect pixel by pixel: 250 × 50 pixels are its 1000 × 200 units, with y
  // running from 700 to 896.
  for (int y = 0; y < 50; ++y)
    for (int x = -125; x < 125; ++x) {
      Rgba p = screen(static_cast<float>(x * 4), 800.0f + static_cast<float>((y - 25) * 4));
      if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
      // This y grows by canvas units, not pixels, from 905 to 954, just above the rect's top at
      // 900. Several steps hit the same pixel row, which does no harm because the count has to be
      // zero.
      Rgba q = screen(static_cast<float>(x * 4), 905.0f + static_cast<float>(y));
      if (q.r > 200 && q.g > 200) ++above;
    }
  EXPECT_GT(white, 300);
  EXPECT_EQ(above, 0);
  EXPECT_GT(backend->lastFrameStats().uiDrawCalls, 0);
}

TEST_F(GlBackendTest, SteadyScenesMakeNoGpuObjectsAndGoneOwnersFreeTheirs) {
  MakeCamera({0, 0, 0, 1});
  GameObject* cube = MakeMeshObject("Cube", MakeCube(1), MakeMaterial({1, 1, 1, 1}), {0, 0, 0});
  auto texture = std::make_unique<Texture>(4, 4, Color{1, 0, 0, 1});
  // materials.back() is the material made last, which here is the cube's.
  materials.back()->SetMainTexture(texture.get());
  world->Frames(3);
  const int steady = backend->gpuObjectCount();
  EXPECT_EQ(steady, 2);  // the cube's buffers and its texture
  // Thirty more frames of an unchanged scene must not add objects; a backend that uploaded anew
  // each frame would show up as a growing count.
  world->Frames(30);
  EXPECT_EQ(backend->gpuObjectCount(), steady);
  EXPECT_EQ(backend->lastFrameStats().drawCalls, 1);
  // Six faces of two triangles each.
  EXPECT_EQ(backend->lastFrameStats().triangles, 12);

  // The cube goes first and a frame runs before its mesh and texture are released. The next frame
  // is the one that has to free their GPU objects.
  Object::Destroy(cube);
  world->Frame();
  meshes.clear();
  texture.reset();
  world->Frame();
  EXPECT_EQ(backend->gpuObjectCount(), 0);
}

// Headless, the only drawing may be the photos: a capture between frames frees what died too.
TEST_F(GlBackendTest, ACaptureWithNoFrameBetweenFreesTheGpuObjectsOfGoneOwners) {
  Camera* camera = MakeCamera({0, 0, 0, 1});
  MakeMeshObject("Cube", MakeCube(1), MakeMaterial({1, 1, 1, 1}), {0, 0, 0});
  auto texture = std::make_unique<Texture>(4, 4, Color{1, 0, 0, 1});
  materials.back()->SetMainTexture(texture.get());
  // The capture alone must upload what it needs, as world->Frame() is never called in this test.
  Capture::RenderCamera(*camera, 32, 32, TextureFormat::RGBA32);
  EXPECT_EQ(backend->gpuObjectCount(), 2);  // the cube's buffers and its texture
  // Unlike in the test before, the Cube object stays in the scene; only its mesh and texture die,
  // and the second capture has to bring the count from 2 to 0.
  meshes.clear();
  texture.reset();
  Capture::RenderCamera(*camera, 32, 32, TextureFormat::RGBA32);
  EXPECT_EQ(backend->gpuObjectCount(), 0);
}

}  // namespace
}  // namespace atelier::test
