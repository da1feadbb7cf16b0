// Copying object trees and building scenes from their files: what a level load and the run-time
// copies of templates (anchors, cells, coins) cost.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"

namespace {

// A component with a few values and references, like most designer components.
class BenchNode : public engine::Component {
  ATELIER_OBJECT(BenchNode, engine::Component)
 public:
  int count = 0;
  float speed = 1;
  std::string label = "node";
  engine::Vector3 offset;
  engine::Ref<engine::GameObject> target;
  engine::Ref<BenchNode> next;
  std::vector<engine::Ref<engine::Transform>> links;
};

// root with `width` children, each with `width` children: 1 + width + width² objects.
engine::GameObject* MakeTree(int width) {
  engine::GameObject* root = engine::GameObject::Create("root");
  BenchNode* previous = root->AddComponent<BenchNode>();
  for (int i = 0; i < width; ++i) {
    engine::GameObject* mid = engine::GameObject::Create("mid" + std::to_string(i), root->transform());
    auto* m = mid->AddComponent<BenchNode>();
    // Chains the nodes in creation order, root to mid0 to mid1 and so on; the last mid's next
    // keeps its default.
    previous->next = m;
    previous = m;
    for (int j = 0; j < width; ++j) {
      engine::GameObject* leaf = engine::GameObject::Create("leaf" + std::to_string(j), mid->transform());
      auto* l = leaf->AddComponent<BenchNode>();
      l->target = root;
      l->links = {mid->transform(), leaf->transform()};
    }
  }
  return root;
}

// Builds a flat scene with no nesting. Each object's target names id o0, so object 0 refers to
// itself and the others refer back to an earlier entry. Zero objects still gives valid JSON with
// an empty list.
std::string SceneText(int objects) {
  std::string text = "{\"objects\": [";
  for (int i = 0; i < objects; ++i) {
    if (i) text += ",";
    text += "{\"name\": \"o" + std::to_string(i) + "\", \"id\": \"o" + std::to_string(i) +
            "\", \"transform\": {\"position\": [1, 2, 3], \"rotation\": [0, 90, 0]}, \"components\": [{\"type\": "
            "\"BenchNode\", \"count\": 3, \"label\": \"x\", \"offset\": [0, 1, 0], \"target\": {\"ref\": \"o0\"}}]}";
  }
  return text + "]}";
}

void BM_InstantiateTree(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Engine e;
  e.CreateScene("Bench");
  engine::GameObject* tree = MakeTree(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine::GameObject* copy = engine::Instantiate(tree);
    benchmark::DoNotOptimize(copy);
    // Destroying inside the loop makes the timing cover copy plus teardown. Without it, width 10
    // would leave 111 more objects behind on each iteration.
    engine::Object::DestroyImmediate(copy);
  }
  int width = static_cast<int>(state.range(0));
  // Counts objects, not trees, so the rates for widths 4 and 10 can be compared.
  state.SetItemsProcessed(state.iterations() * (1 + width + width * width));
}
BENCHMARK(BM_InstantiateTree)->Arg(4)->Arg(10);

// The JSON is generated once before the loop, so only loading and unloading are timed.
void BM_LoadSceneFromText(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Engine e;
  std::string text = SceneText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine::Scene* scene = engine::SceneManager::LoadSceneFromJson(text, "scenes/Bench.scene.json");
    benchmark::DoNotOptimize(scene);
    e.UnloadScene(scene);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadSceneFromText)->Arg(200);

}  // namespace

// The quoted names must match the component keys SceneText writes, such as count and target.
ATELIER_REFLECT(BenchNode) {
  b.Field("count", &BenchNode::count)
      .Field("speed", &BenchNode::speed)
      .Field("label", &BenchNode::label)
      .Field("offset", &BenchNode::offset)
      .Field("target", &BenchNode::target)
      .Field("next", &BenchNode::next)
      .Field("links", &BenchNode::links);
}

BENCHMARK_MAIN();
