// Every level scene of the game's level pipeline (tutorial, looping and bonus lists), loaded from
// the game's content: each of its steps can be completed. The steps end with the accessories and
// use each tool at most once; every adjust spot, once its garment has framed the camera, lies on
// screen in front of the camera, not inside the body, with its target a pull away that a finger can
// hit at the tightest tuning; every smoothing overlay faces its marker's camera and the iron's band
// clears it to the lowest target; every resize marker sizes a garment with the Size shape; every
// item tab has cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "game/boot/LevelPipelineScriptable.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/cloth/CharacterClothAdjust.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"
#include "game/gameplay/cloth/CharacterClothResize.h"
#include "game/gameplay/cloth/CharacterClothSmooth.h"
#include "game/items/AccessoryGroupScriptable.h"
#include "game/items/PaletteScriptable.h"
#include "game/state/CustomGameManager.h"
#include "game/state/GlobalStateManager.h"
#include "tests/game/support/ContentTuning.h"
#include "tests/game/support/IronBand.h"
#include "tests/support/ParamNames.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::GameObject;
using engine::SkinnedMeshRenderer;
using engine::Vector3;

// Scene name → path, over the pipeline's three lists.
const std::map<std::string, std::string>& PipelinePaths() {
  // The map is built on the first call and then kept. The suite's parameter list asks for it
  // before any test body runs, so the lambda brings up its own TestWorld to load the pipeline, and
  // SetUp later reads the same map.
  static const std::map<std::string, std::string> paths = [] {
    std::map<std::string, std::string> out;
    TestWorld w;
    engine::ContentDir::SetCurrent(GameContentDir());
    const auto* pipeline = engine::AssetDatabase::Load<LevelPipelineScriptable>("data/leveling/LevelPipeline.asset.json");
    // Without the pipeline asset the map stays empty, so no scene becomes a test parameter.
    if (!pipeline) return out;
    // The key is the file name with both extensions taken off: "Game 1.scene.json" loses ".json",
    // then ".scene", and gives "Game 1". A scene that stands in more than one list gets a single
    // entry.
    for (const auto* list : {&pipeline->TutorialScenes, &pipeline->LoopingScenes, &pipeline->BonusScenes})
      for (const SceneReference& scene : *list)
        out[std::filesystem::path(scene.scenePath).stem().stem().string()] = scene.scenePath;
    return out;
  }();
  return paths;
}

std::vector<std::string> PipelineSceneNames() {
  std::vector<std::string> names;
  for (const auto& [name, path] : PipelinePaths()) names.push_back(name);
  return names;
}

// Depth is left out on purpose: (0, 0, 5) and (3, 4, 9) are 5 apart here. Callers compare the
// result with the snap distance.
float XYDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Whether the segment a→b crosses the triangle (p, q, r) (Möller–Trumbore).
bool SegmentHitsTriangle(Vector3 a, Vector3 b, Vector3 p, Vector3 q, Vector3 r) {
  // The direction is not normalised, so t below is a fraction of the segment: 0 at a, 1 at b.
  const Vector3 d = b - a, e1 = q - p, e2 = r - p;
  const Vector3 h = Vector3::Cross(d, e2);
  const float det = Vector3::Dot(e1, h);
  // A determinant near zero means the segment runs parallel to the triangle or the triangle has no
  // area. It counts as a miss, which also keeps the divisions below finite. Only the magnitude is
  // tested, so triangles are hit from either side.
  if (std::fabs(det) < 1e-9f) return false;
  const Vector3 s = a - p;
  const float u = Vector3::Dot(s, h) / det;
  if (u < 0 || u > 1) return false;
  const Vector3 qv = Vector3::Cross(s, e1);
  const float v = Vector3::Dot(d, qv) / det;
  if (v < 0 || u + v > 1) return false;
  const float t = Vector3::Dot(e2, qv) / det;
  // The ends are excluded: a triangle touched exactly at a or b is not a crossing.
  return t > 0 && t < 1;
}

// A renderer's mesh as drawn now, in world space.
struct WorldMesh {
  std::vector<Vector3> vertices, normals;
  std::vector<int> triangles;
};
// Bakes the current pose into a temporary mesh and moves it to world space through the renderer's
// transform. The result is a snapshot, so it has to be taken again once frames have run. The
// triangle indices stay valid because the vertices keep their order.
WorldMesh Baked(SkinnedMeshRenderer* r) {
  engine::Mesh baked;
  r->BakeMesh(&baked);
  WorldMesh m;
  engine::Transform* t = r->transform();
  for (Vector3 v : baked.vertices()) m.vertices.push_back(t->TransformPoint(v));
  for (Vector3 n : baked.normals()) m.normals.push_back(t->TransformDirection(n));
  m.triangles = baked.triangles();
  return m;
}

class CompletableLevel : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    engine::ContentDir::SetCurrent(GameContentDir());
    // The screen checks below are in pixels of this portrait size, so changing it shifts their
    // limits.
    engine::Screen::SetSize(540, 960);
    // The flag is static and could still be set by an earlier test; the Adjust test waits for it
    // to turn true.
    CustomGameManager::isGameOn = false;
    // The lookup cannot miss, as the parameters are the keys of this same map. A failed assertion
    // in SetUp keeps the test body from running.
    ASSERT_TRUE(engine::SceneManager::LoadScene(PipelinePaths().at(GetParam()))) << w.log().Dump();
    w.Frames(2);
    character = engine::FindObjectOfType<Character>();
    ASSERT_NE(character, nullptr);
    tuning = ContentTuning();
    ASSERT_NE(tuning, nullptr);
  }

  // Finds the components whose parent chain reaches the character. The walk starts at the
  // component's own transform, so one sitting on the character itself counts too.
  template <class T>
  std::vector<T*> UnderCharacter() {
    std::vector<T*> out;
    for (T* c : w.engine().template FindObjectsOfType<T>(true))
      for (engine::Transform* t = c->transform(); t; t = t->parent())
        if (t == character->transform()) {
          out.push_back(c);
          break;
        }
    return out;
  }

  // Steps the world until the condition holds and gives up after 60 frames per second asked for,
  // so 20 s is at most 1200 frames. The condition is tested before each frame and once more after
  // the last, so one that already holds costs no frame.
  bool Until(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      w.Frame();
    }
    return done();
  }

  int Count(GameplayAction action) const {
    return static_cast<int>(std::count_if(character->_gameplays.begin(), character->_gameplays.end(),
                                          [&](const Gameplay& g) { return g.action == action; }));
  }

  TestWorld w;
  Character* character = nullptr;
  GameLevelingVariables* tuning = nullptr;
};

TEST_P(CompletableLevel, StepsEndWithTheAccessoriesAndUseEachToolOnceOnGarmentsOfItsKind) {
  ASSERT_FALSE(character->_gameplays.empty());
  EXPECT_EQ(character->_gameplays.back().action, GameplayAction::Accessory);
  EXPECT_EQ(Count(GameplayAction::Accessory), 1);
  const struct {
    GameplayAction action;
    size_t garments;
  } tools[] = {
      {GameplayAction::Adjust, UnderCharacter<CharacterClothAdjust>().size()},
      {GameplayAction::Resize, UnderCharacter<CharacterClothResize>().size()},
      {GameplayAction::Smooth, UnderCharacter<CharacterClothSmooth>().size()},
  };
  for (const auto& tool : tools) {
    SCOPED_TRACE(static_cast<int>(tool.action));
    EXPECT_LE(Count(tool.action), 1);
    // Both sides are booleans, so this fails in either direction: a Resize step without a
    // resizable garment, or two such garments without a Resize step.
    EXPECT_EQ(Count(tool.action) == 1, tool.garments > 0) << "a step has garments of its kind, and garments a step";
  }
  // With at most one step per tool, the sum is the number of different tools the level uses.
  int kinds = 0;
  for (const auto& tool : tools) kinds += Count(tool.action);
  EXPECT_GE(kinds, 1) << "a level dresses something before the accessories";
}

TEST_P(CompletableLevel, EveryAdjustSpotIsOnScreenOutsideTheBodyWithItsTargetWithinReach) {
  if (Count(GameplayAction::Adjust) == 0) GTEST_SKIP() << "no Adjust step";
  // One snap distance serves all the objectives: it bounds how far the pull may end from the
  // target, how far apart the two points must be and how large the target is on screen.
  const float snap = TightestStep(tuning->AdjustPerfectDistanceIn, CharacterClothAdjustObjective::kPerfectMaxDistanceIn);
  SkinnedMeshRenderer* body = character->mainRenderer();
  ASSERT_NE(body, nullptr);
  engine::FindObjectOfType<GlobalStateManager>()->ChangeGameState(BaseTemplate::Utils::GameState::GAME);
  // The current step can be null, so it is tested before its action is read.
  auto adjusting = [&] {
    const Gameplay* g = character->currentGameplay();
    return g && g->action == GameplayAction::Adjust;
  };
  // The test only runs frames here and completes no step itself, so Adjust has to come up within
  // the 20 s on its own.
  ASSERT_TRUE(Until([&] { return CustomGameManager::isGameOn && adjusting(); }, 20.0f)) << w.log().Dump();
  const std::vector<CharacterClothAdjust*> garments = UnderCharacter<CharacterClothAdjust>();
  const float width = static_cast<float>(engine::Screen::width()), height = static_cast<float>(engine::Screen::height());
  // Garments are handled one at a time in list order: wait until it is active, let the camera
  // settle, measure, then force it done so that the next can take its turn.
  for (CharacterClothAdjust* garment : garments) {
    SCOPED_TRACE(garment->gameObject()->name());
    ASSERT_TRUE(Until([&] { return garment->active() && character->isAvailable(); }, 20.0f));
    // The extra half second lets the camera come to rest, since the eye position and the screen
    // points are read from it right after.
    w.Seconds(CharacterClothAdjust::kFramingDuration + 0.5f);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vector3 eye = camera->transform()->position();
    // No frame runs between this bake and the last objective's check, so one snapshot of the body
    // fits all the spots of the garment.
    const WorldMesh skin = Baked(body);
    for (const auto& ref : garment->objectives()) {
      CharacterClothAdjustObjective* o = ref.get();
      ASSERT_NE(o, nullptr);
      SCOPED_TRACE(o->gameObject()->name());
      const Vector3 s = o->startPoint(), e = o->endPoint();
      // With a snap of 0.02, for example, the points must be more than 0.04 apart, so the
      // untouched anchor does not already count as being on the target.
      EXPECT_GT(XYDistance(s, e), 2 * snap) << "anchor and target are distinct";
      EXPECT_LE(XYDistance(o->AnchorPositionFor(100), e), snap) << "the pull ends on the target";
      // At 540 x 960 the 3% margin allows x from 16.2 to 523.8 and y from 28.8 to 931.2. Depth is
      // tested as well, because a point behind the camera can still project to plausible x and y.
      for (const Vector3 p : {s, e}) {
        const Vector3 sp = camera->WorldToScreenPoint(p);
        EXPECT_GT(sp.z, 0) << "in front of the camera";
        EXPECT_GE(sp.x, 0.03f * width);
        EXPECT_LE(sp.x, 0.97f * width);
        EXPECT_GE(sp.y, 0.03f * height);
        EXPECT_LE(sp.y, 0.97f * height);
      }
      // A finger can land within the tightest snap of the target: at least 2 pixels on screen.
      const Vector3 side = camera->transform()->right() * snap;
      const Vector3 a = camera->WorldToScreenPoint(e), b = camera->WorldToScreenPoint(e + side);
      EXPECT_GE(std::hypot(a.x - b.x, a.y - b.y), 2.0f) << "the snap is too small on screen";
      // The line of sight to the spot meets the skin only within the last 1.5 cm (the garment's
      // thickness over it), not before.
      const Vector3 toward = s - eye;
      // Shortens the sight line by 1.5 cm whatever its length: at a distance of 3 the factor is 1
      // - 0.015 / 3 = 0.995, so the segment ends at 2.985.
      const Vector3 stop = eye + toward * (1.0f - 0.015f / toward.magnitude());
      bool hidden = false;
      for (size_t t = 0; t + 2 < skin.triangles.size() && !hidden; t += 3)
        hidden = SegmentHitsTriangle(eye, stop, skin.vertices[skin.triangles[t]], skin.vertices[skin.triangles[t + 1]],
                                     skin.vertices[skin.triangles[t + 2]]);
      EXPECT_FALSE(hidden) << "the anchor is hidden inside the body";
    }
    // Ends the garment's turn only after its last objective is measured; the loop moves on once it
    // is inactive.
    character->ForceAdjustModification();
    ASSERT_TRUE(Until([&] { return !garment->active(); }, 10.0f));
  }
}

TEST_P(CompletableLevel, EverySmoothingOverlayFacesItsCameraAndTheIronsBandClearsIt) {
  const std::vector<CharacterClothSmooth*> markers = UnderCharacter<CharacterClothSmooth>();
  if (markers.empty()) GTEST_SKIP() << "no Smooth step";
  for (CharacterClothSmooth* marker : markers) {
    SCOPED_TRACE(marker->gameObject()->name());
    SkinnedMeshRenderer* overlay = marker->_renderer.get();
    ASSERT_NE(overlay, nullptr);
    // The game is not started here: the marker's own position stands in for the camera of the
    // Smooth step.
    const Vector3 camera = marker->transform()->position();
    const WorldMesh m = Baked(overlay);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_FALSE(m.vertices.empty());
    int facing = 0;
    for (size_t i = 0; i < m.vertices.size(); ++i) facing += Vector3::Dot(m.normals[i], camera - m.vertices[i]) > 0;
    // Integer arithmetic rounds the limit down: of 15 vertices, 135 / 10 = 13 must face the
    // camera. The slack leaves room for folds and edges that turn away.
    EXPECT_GE(facing, static_cast<int>(m.vertices.size() * 9 / 10)) << "the overlay's normals point at the camera";
    // Swept over the whole band the iron reaches, the overlay is left with no more crumples than
    // the lowest target any level gives it.
    ASSERT_NE(character->_iron.get(), nullptr);
    // The stricter limit wins: a marker at 15 with a tuning minimum of 10 is held to 10.
    const float target = std::min(static_cast<float>(marker->_targetValue), TightestStep(tuning->SmoothMaxTargetValue, 100.0f));
    EXPECT_LE(IronTheWholeBand(character->_iron.get(), marker), target) << "crumples out of the iron's reach";
  }
}

TEST_P(CompletableLevel, EveryResizeMarkerSizesAGarmentWithTheSizeShape) {
  for (CharacterClothResize* r : UnderCharacter<CharacterClothResize>()) {
    SCOPED_TRACE(r->gameObject()->name());
    SkinnedMeshRenderer* garment = r->_renderer.get();
    ASSERT_NE(garment, nullptr);
    ASSERT_NE(garment->sharedMesh(), nullptr);
    // The shape is looked up by name in the garment's mesh, so the marker's index list is checked
    // against the mesh it will really drive. The list may hold further shapes.
    const int size = garment->sharedMesh()->GetBlendShapeIndex("Size");
    ASSERT_GE(size, 0) << garment->gameObject()->name() << " has no Size shape";
    EXPECT_NE(std::find(r->_blendshapeIndexes.begin(), r->_blendshapeIndexes.end(), size), r->_blendshapeIndexes.end());
    ASSERT_NE(character->_clothAnimator.get(), nullptr);
    EXPECT_EQ(garment->transform()->parent(), character->_clothAnimator->transform()) << "a garment of the rig";
  }
}

TEST_P(CompletableLevel, EveryItemTabHasCells) {
  ASSERT_FALSE(character->_items.empty());
  // A tab comes in two kinds: with a palette it needs at least one colour and one pattern, without
  // one it needs at least one accessory.
  for (const ItemSelectionData& tab : character->_items) {
    SCOPED_TRACE(tab.group);
    EXPECT_FALSE(tab.group.empty());
    // Null entries are not counted and a null group gives 0, so a tab with missing assets fails
    // the check instead of crashing it.
    auto cells = [](const AccessoryGroupScriptable* g) {
      return g ? std::count_if(g->accessories.begin(), g->accessories.end(), [](const auto& a) { return a.get() != nullptr; }) : 0;
    };
    if (const PaletteScriptable* palette = tab.palette.get()) {
      EXPECT_GT(std::count_if(palette->colorScriptables.begin(), palette->colorScriptables.end(),
                              [](const auto& c) { return c.get() != nullptr; }),
                0);
      EXPECT_GT(cells(tab.textures.get()), 0);
    } else {
      EXPECT_GT(cells(tab.accessoryGroup.get()), 0);
    }
  }
}

// Test names in gtest may not hold spaces, which the scene names do.
INSTANTIATE_TEST_SUITE_P(Pipeline, CompletableLevel, ::testing::ValuesIn(PipelineSceneNames()), WithoutSpaces);

}  // namespace
}  // namespace atelier::test
