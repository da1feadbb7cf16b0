// The UI side of scripted taps by name: finds the one active UI object a tap step names, by its
// name or by its path from the canvas ("Canvas/Menu/ShopButton"), and gives the centre of its
// screen rectangle. The UI module installs it as the input scripts' tap resolver.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

bool HasCanvas(const GameObject* go) {
  for (auto& c : go->components())
    if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->enabled()) return true;
  return false;
}

std::vector<std::string> Segments(const std::string& path) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    out.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) return out;
    start = slash + 1;
  }
}

// `go` ends the chain of names `segments`, whose first names an object with a canvas.
bool EndsPath(const GameObject* go, const std::vector<std::string>& segments) {
  for (size_t i = segments.size(); i-- > 0; go = go->ParentObject()) {
    if (!go || go->name() != segments[i]) return false;
    if (i == 0) return HasCanvas(go);
  }
  return false;
}

// The object's path from its outermost canvas, as a tap step would write it.
std::string PathFromCanvas(const GameObject* go) {
  std::vector<const GameObject*> chain;
  size_t outermost = 0;
  for (const GameObject* g = go; g; g = g->ParentObject()) {
    chain.push_back(g);
    if (HasCanvas(g)) outermost = chain.size();
  }
  std::string path;
  for (size_t i = outermost; i-- > 0;) path += chain[i]->name() + (i ? "/" : "");
  return path;
}

}  // namespace

namespace UISystem {

InputEvents::TapTarget FindTapTarget(const std::string& nameOrPath) {
  const bool isPath = nameOrPath.find('/') != std::string::npos;
  const std::vector<std::string> segments = Segments(nameOrPath);
  std::vector<RectTransform*> matches;
  Engine::Current().ForEachRoot([&](GameObject* root) {
    // Inactive subtrees are skipped.
    root->Walk(false, [&](GameObject* go) {
      auto* rt = dynamic_cast<RectTransform*>(go->transform());
      if (!rt || go->name() != segments.back()) return true;
      bool underCanvas = false;
      for (const GameObject* g = go; g && !underCanvas; g = g->ParentObject()) underCanvas = HasCanvas(g);
      if (underCanvas && (!isPath || EndsPath(go, segments))) matches.push_back(rt);
      return true;
    });
  });

  InputEvents::TapTarget target;
  const char* what = isPath ? "path" : "name";
  if (matches.empty()) {
    target.problem = std::string("no active UI object has that ") + what;
  } else if (matches.size() > 1) {
    std::string list;
    for (RectTransform* rt : matches) list += (list.empty() ? "" : ", ") + PathFromCanvas(rt->gameObject());
    target.problem = std::to_string(matches.size()) + " active UI objects have that " + what + " (" + list +
                     "); name one by its path from the canvas";
  } else {
    UpdateCanvases();  // the rectangle as it is drawn this frame
    Rect r = matches.front()->screenRect();
    target.found = true;
    target.screen = r.center();
  }
  return target;
}

}  // namespace UISystem

}  // namespace engine
