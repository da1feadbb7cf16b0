/*
 * Builds a playable photo feed out of text and generated pictures, so feed tests need no shipped
 * content. The constructor starts the clock and writes the cell prefab and two avatar images into
 * a content folder; Load then assembles the scene JSON that refers to them and keeps hold of the
 * feed it finds. Posts go straight into the store, so a test stores them before Load for the feed
 * to pick them up in its first frame. The remaining helpers read back what the loaded feed shows.
 */
#include "tests/game/screens/FeedFixture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/Base64.h"
#include "engine/platform/Clock.h"
#include "engine/render/ImageCodec.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/TextLabel.h"

namespace atelier::test {

namespace feedscene {

// The text "DAY ?" is a marker: a cell that still reads so after loading has not been given its
// day number.
constexpr const char* kCell = R"({"name": "Cell", "transform": {"type": "RectTransform", "sizeDelta": [100, 100]},
  "components": [{"type": "Image"}, {"type": "Button", "id": "button"}, {"type": "Animator", "enabled": false},
    {"type": "InstagramPicture", "_picture": {"ref": "picture"}, "_text": {"ref": "day"}, "_button": {"ref": "button"}}],
  "children": [
    {"name": "Picture", "id": "picture", "transform": {"type": "RectTransform"}, "components": [{"type": "Image", "raycastTarget": false}]},
    {"name": "Day", "id": "day", "transform": {"type": "RectTransform"}, "components": [{"type": "Text", "text": "DAY ?"}]}]})";

// The name is what Label() later searches for, while the id is what the feed's refs in the scene
// text point to, so both must match their users. The text starts as "?" to tell an unfilled label
// from a filled one.
std::string LabelObject(const char* name, const char* id) {
  return std::string(R"({"name": ")") + name + R"(", "id": ")" + id +
         R"(", "transform": {"type": "RectTransform", "sizeDelta": [300, 80]}, "components": [{"type": "Text", "text": "?"}]})";
}

}  // namespace feedscene

using namespace feedscene;

FeedScene::FeedScene(TestWorld& w, int n) : world(w), content(w), placeholders(n) {
  engine::Clock::Start(*engine::Clock::Parse(kClockStart));
  content.Write("prefabs/FeedCell.prefab.json", kCell);
  // The hues 0 and 0.3 make the two avatars different pictures.
  for (int i = 0; i < 2; ++i) {
    const std::vector<uint8_t> png = engine::ImageCodec::EncodePng(*Photo(16, 16, 0.3f * static_cast<float>(i)));
    content.Write("sprites/avatar" + std::to_string(i) + ".png", std::string(png.begin(), png.end()));
  }
}

// With firstFrame false, feed() can already be used while the feed has yet to run its first frame.
void FeedScene::Load(bool firstFrame) {
  // Entries are joined with a comma before each one but the first, so 0 placeholders gives an
  // empty but valid children array, and 2 gives "Day 1" and "Day 2".
  std::string cells;
  for (int i = 0; i < placeholders; ++i)
    cells += std::string(i ? ", " : "") + R"({"prefab": "prefabs/FeedCell.prefab.json", "name": "Day )" + std::to_string(i + 1) + "\"}";
  const std::string scene = R"({"objects": [
    {"name": "UI", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}], "children": [
      {"name": "Feed", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "components": [{"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false},
         {"type": "Instagram", "id": "feed", "_avatarIcon": {"ref": "avatar"}, "_avatarName": {"ref": "nickname"},
          "_avatarIcons": [{"asset": "sprites/avatar0.png"}, {"asset": "sprites/avatar1.png"}],
          "_postAmount": {"ref": "posts"}, "_followerAmount": {"ref": "followers"}, "_grid": {"ref": "grid"},
          "_picturePrefab": {"prefab": "prefabs/FeedCell.prefab.json"}, "_closeObject": {"ref": "close"}}],
       "children": [
         {"name": "Avatar", "id": "avatar", "transform": {"type": "RectTransform", "sizeDelta": [200, 200]}, "components": [{"type": "Image"}]},
         )" + LabelObject("Nickname", "nickname") + ", " + LabelObject("Posts", "posts") + ", " + LabelObject("Followers", "followers") + R"(,
         {"name": "Close", "id": "close", "transform": {"type": "RectTransform", "sizeDelta": [100, 100]},
          "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": {"ref": "feed"}, "method": "HideFromMenu"}]}]},
         {"name": "Scroll", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, -1200], "anchoredPosition": [0, -600]},
          "components": [{"type": "RectMask2D"}, {"type": "ScrollRect", "content": {"ref": "grid"}, "horizontal": false, "vertical": true,
                         "movementType": "Clamped", "inertia": false, "verticalScrollbar": {"ref": "bar"}}],
          "children": [
            {"name": "Grid", "id": "grid", "transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 1000]},
             "components": [{"type": "GridLayoutGroup", "cellSize": [100, 100], "spacing": [0, 10], "constraint": "FixedColumnCount", "constraintCount": 3}],
             "children": [)" + cells + R"(]},
            {"name": "Bar", "id": "bar", "transform": {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 1], "sizeDelta": [10, 0]},
             "components": [{"type": "Image"}, {"type": "Scrollbar", "handleRect": {"ref": "handle"}, "direction": "BottomToTop"}],
             "children": [{"name": "Handle", "id": "handle", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]}]}]}]}]}]})";
  engine::Scene* loaded = engine::SceneManager::LoadSceneFromJson(scene, "scenes/Feed.scene.json", engine::LoadSceneMode::Single);
  // This records a failure without stopping, so the lines below still run; the accessors check
  // feed_ for null.
  if (!loaded) ADD_FAILURE() << world.log().Dump();
  feed_ = engine::FindObjectOfType<Instagram>();
  if (firstFrame) world.Frame();
}

std::unique_ptr<engine::Texture> FeedScene::Photo(int w, int h, float hue) {
  auto photo = std::make_unique<engine::Texture>(w, h, engine::TextureFormat::RGB24);
  engine::Texture& t = *photo;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Dividing by the full width and height keeps u and v below 1: at w = 16 the last column has
      // u = 0.9375.
      const float u = static_cast<float>(x) / static_cast<float>(w), v = static_cast<float>(y) / static_cast<float>(h);
      // Red wraps round instead of leaving its range: u = 0.5 with hue 0.75 gives 1.25, stored as
      // 0.25. The sine is scaled to stay within 0 to 1.
      t.SetPixel(x, y, {std::fmod(u + hue, 1.0f), v, 0.5f + 0.5f * std::sin(6 * (u + v)), 1});
    }
  return photo;
}

void FeedScene::StorePost(int level, int likes, int w, int h) {
  // The hue follows the level, so level 3 gets 0.3 and neighbouring levels get different photos.
  // The temporary picture lives until the end of this statement, long enough to be encoded.
  const std::vector<uint8_t> jpeg = FeedStore::EncodePhoto(*Photo(w, h, 0.1f * static_cast<float>(level)), nullptr);
  FeedStore::Append({level, engine::Base64::Encode(jpeg), likes});
}

std::vector<std::string> FeedScene::DayLabels() const {
  std::vector<std::string> out;
  // Posts keep an empty entry so that an index in the result is also the index of the cell.
  for (InstagramPicture* cell : cells()) out.push_back(cell->isPost() ? "" : cell->_text->text());
  return out;
}

std::string FeedScene::Label(const char* name) const {
  engine::Transform* found = feed_ ? feed_->transform()->Find(name) : nullptr;
  auto* label = found ? found->gameObject()->GetComponent<engine::TextLabel>() : nullptr;
  // A missing label yields a text naming it, so a failed comparison tells which one was not found.
  return label ? label->text() : "<no label " + std::string(name) + ">";
}

float FeedScene::ScrollValue() const {
  auto* scroll = engine::FindObjectOfType<engine::ScrollRect>();
  // The result -1 means there is no scroll view or no bar, as a scroll bar's own value lies
  // between 0 and 1.
  return scroll && scroll->verticalScrollbar() ? scroll->verticalScrollbar()->value() : -1;
}

}  // namespace atelier::test
