/*
 * Builds a complete main menu from JSON text and gives tests the live menu, avatar chooser, game
 * manager and state manager. The constructor stores the settings, writes prefab and asset files
 * into a BootContent folder, then calls Load, which composes the scene from the avatar list and
 * options, loads it and looks the objects up. Objects are tied together by id, so an id defined in
 * one text fragment may be referenced from another. Entry, Item, Shown and Visible inspect the
 * result.
 */
#include "tests/game/support/MenuSceneFixture.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/AdMediation.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "game/persistent/SettingsKeys.h"
#include "game/remote/ABTests.h"
#include "game/services/CustomAds.h"

namespace atelier::test {

namespace {

// Adds quotes without escaping, so s must hold no quote, backslash or control character.
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Both arguments are JSON array texts pasted in unchanged: "[0, 800]" and "[400, 100]" give a rect
// at (0, 800), 400 wide and 100 high.
std::string Rect(const char* pos, const char* size) {
  return std::string(R"({"type": "RectTransform", "anchoredPosition": )") + pos + R"(, "sizeDelta": )" + size + "}";
}

// The one avatar entry in the scene text, placed under the chooser's panel. Its Button calls
// Select on the AvatarUI beside it, found by the id "entry"; the icon turns raycastTarget off so
// that presses land on the entry's own Image. The selected border and both buy buttons start
// inactive, so they stay hidden until code switches them on.
constexpr const char* kEntry = R"({"name": "Entry", "transform": {"type": "RectTransform", "sizeDelta": [200, 200]},
  "components": [{"type": "Image"},
    {"type": "AvatarUI", "id": "entry", "_icons": [{"ref": "icon"}], "_background": {"ref": "background"},
     "_border": {"ref": "border"}, "_borderSelected": {"ref": "borderSelected"}, "_buyButton": {"ref": "buy"},
     "_buyRVButton": {"ref": "buyRV"}},
    {"type": "Button", "onClick": [{"target": {"ref": "entry"}, "method": "Select"}]}],
  "children": [
    {"name": "Background", "id": "background", "transform": {"type": "RectTransform"}},
    {"name": "Icon", "id": "icon", "transform": {"type": "RectTransform"}, "components": [{"type": "Image", "raycastTarget": false}]},
    {"name": "Border", "id": "border", "transform": {"type": "RectTransform"}},
    {"name": "BorderSelected", "id": "borderSelected", "active": false, "transform": {"type": "RectTransform"}},
    {"name": "Buy", "id": "buy", "active": false, "transform": {"type": "RectTransform"}, "children": [
      {"name": "Price", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]}]},
    {"name": "BuyRV", "id": "buyRV", "active": false, "transform": {"type": "RectTransform"}}]})";

// A cell of the photo feed and the feed with the single post, after the menu in the canvas: the feed
// (hidden, a grid of three "DAY" cells), the single post (inactive; its cross calls HideInstagramPost).
constexpr const char* kFeedCell = R"({"name": "Cell", "transform": {"type": "RectTransform", "sizeDelta": [100, 100]},
  "components": [{"type": "Image"}, {"type": "Button", "id": "button"},
    {"type": "InstagramPicture", "id": "cell", "_picture": {"ref": "picture"}, "_text": {"ref": "day"}, "_button": {"ref": "button"}}],
  "children": [
    {"name": "Picture", "id": "picture", "transform": {"type": "RectTransform"}, "components": [{"type": "Image", "raycastTarget": false}]},
    {"name": "Day", "id": "day", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]}]})";

// Spliced into the canvas between the menu and the game view, hence the trailing comma. The post's
// cross refers to "menu", defined outside this fragment, and the menu refers back to "feed" and
// "post". Three 100-wide columns fill the 300-wide grid, so the three cells form one full row. The
// feed is hidden by its CanvasGroup but stays an active object, whereas the post is inactive.
constexpr const char* kFeedAndPost = R"(
      {"name": "Feed", "id": "feedRoot", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "components": [{"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false},
         {"type": "Instagram", "id": "feed", "_grid": {"ref": "grid"}, "_picturePrefab": {"prefab": "prefabs/FeedCell.prefab.json"}}],
       "children": [
         {"name": "Grid", "id": "grid", "transform": {"type": "RectTransform", "sizeDelta": [300, 300]},
          "components": [{"type": "GridLayoutGroup", "cellSize": [100, 100], "constraint": "FixedColumnCount", "constraintCount": 3}],
          "children": [{"prefab": "prefabs/FeedCell.prefab.json"}, {"prefab": "prefabs/FeedCell.prefab.json"},
                       {"prefab": "prefabs/FeedCell.prefab.json"}]}]},
      {"name": "Post", "active": false, "transform": {"type": "RectTransform"},
       "components": [{"type": "InstagramPost", "id": "post", "_screenshot": {"ref": "photo"}, "_likeAmount": {"ref": "likes"}}],
       "children": [
         {"name": "Photo", "id": "photo", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]},
         {"name": "Likes", "id": "likes", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
         {"name": "PostClose", "transform": {"type": "RectTransform"},
          "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": {"ref": "menu"}, "method": "HideInstagramPost"}]}]}]},)";

}  // namespace

// content is constructed before the body runs and makes its folder current, so the asset paths in
// the scene lead to the files written here. Settings and files come before Load so that they are
// in place when the scene's components start.
MenuScene::MenuScene(TestWorld& w, std::vector<AvatarSpec> list, MenuSceneOptions o)
    : world(w), content(w), avatars(std::move(list)), options(o) {
  SettingsKeys::kFirstLoad.Set(1);
  SettingsKeys::kCurrency.Set(options.coins);
  SettingsKeys::kLevelId.Set(options.level);
  // On a first launch this key is left untouched.
  if (!options.firstLaunch) SettingsKeys::kAvatarStartFirstOpened.Set(0);
  // A static flag, which could otherwise carry over from an earlier test in the same process.
  CustomGameManager::isReplayingLevel = false;
  // The feed's _picturePrefab and its three grid cells name this path, so it can only change
  // together with kFeedAndPost.
  content.Write("prefabs/FeedCell.prefab.json", kFeedCell);
  content.Write("data/leveling/Variables.asset.json", R"({"type": "DemoLevelingVariables"})");
  content.Write("data/items/Hat.asset.json",
                R"({"type": "ItemObject", "label": "Hat", "itemType": "Hat", "galleryCategory": "Hats", "price": 100})");
  // A spec with an empty label gets no file; Load turns it into a null item. The label is also the
  // file name, so two specs with the same label share one file.
  for (const AvatarSpec& a : avatars)
    if (!a.label.empty())
      content.Write("data/avatars/" + a.label + ".asset.json",
                    R"({"type": "ItemObject", "label": )" + Quoted(a.label) + R"(, "itemType": "Avatar", "price": )" +
                        std::to_string(a.price) + R"(, "buyingType": )" + Quoted(a.kind) + "}");
  Load();
}

// Writes no settings or files, so calling it again rebuilds the menu from the current avatars and
// options. The member pointers are looked up anew, but copies a test took earlier refer to the
// replaced scene. An avatar added since construction needs its asset file written first.
void MenuScene::Load() {
  std::string records;
  for (const AvatarSpec& a : avatars) {
    // The separator precedes each record but the first: labels "A" and "" give {"item": {"asset":
    // "data/avatars/A.asset.json"}}, {"item": null}.
    records += records.empty() ? "" : ", ";
    records += a.label.empty() ? R"({"item": null})" : R"({"item": {"asset": "data/avatars/)" + a.label + R"(.asset.json"}})";
  }
  // Play spans the middle half of the height with a transparent Image, which gives its Button an
  // area to press. The side buttons stand 400 apart and are 200 wide, leaving 200 between
  // neighbours. In the chooser, four 200-wide cells with 20 spacing take 860 of the 900-wide
  // scroll area, while five take 1080 and need scrolling. Commas around the inserted parts belong
  // to the surrounding text, except the one that ends kFeedAndPost.
  const std::string scene = std::string(R"({"objects": [
    {"name": "GlobalStateManager", "components": [{"type": "GlobalStateManager", "StartState": "MAIN_MENU"}]},
    {"name": "Leveling", "components": [{"type": "DemoLevelingManager", "m_LevelingVariables": {"asset": "data/leveling/Variables.asset.json"}}]},
    {"name": "Inventory", "components": [{"type": "InventoryManager", "galleryObjects": [{"asset": "data/items/Hat.asset.json"}]}]},
    {"name": "Ads", "components": [{"type": "CustomAds"}, {"type": "DemoAdsManager"}]},
    {"name": "UI", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}, {"type": "UIManager"}], "children": [
      {"name": "Menu", "id": "menuRoot", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "components": [{"type": "CanvasGroup", "alpha": 0},
         {"type": "CustomMainMenuView", "id": "menu", "m_CanvasGroup": {"ref": "menuRoot"}, "m_Level": {"ref": "level"},
          "m_TapToPlay": {"ref": "tapToPlay"}, "m_PlayCollider": {"ref": "play"},
          "_showSideButtonsGroup": true, "_sideButtonsGroup": {"ref": "side"}, "_sideButtonsGroupDelayBefore": 0.2,
          "_sideButtonsGroupApparitionDuration": 0.4, "_storeNotifObject": {"ref": "shopBadge"},
          "_storeComingSoonObject": {"ref": "comingSoon"}, "_shopButton": {"ref": "shopButton"},
          "_showIncrementalButtonsGroup": true, "_incrementalButtonsGroup": {"ref": "metaGroup"},
          "_showGalleryButtonsGroup": )") + (options.galleryMode ? "true" : "false") + R"(,
          "_playButton": {"ref": "tapToPlay"}, "_playButtonCollider": {"ref": "play"},
          "_characterSelection": {"ref": "chooser"}, "_characterSelectionButton": {"ref": "avatarButton"},
          "_avatarAlert": {"ref": "alert"}, "_nickname": {"ref": "nickname"}, "_customShopButton": {"ref": "shopObject"},
          "_storyTextLabel": {"ref": "story"}, "_metaButton": {"ref": "metaButton"}, "_metaCurrency": {"ref": "metaCurrency"},
          "_galleryButton": {"ref": "galleryButton"}, "_instagramFeed": {"ref": "feed"}, "_instagramPost": {"ref": "post"},
          "_instagramButton": {"ref": "feedButton"}}],
       "children": [
         {"name": "Level", "id": "level", "transform": )" + Rect("[0, 800]", "[400, 100]") + R"(, "components": [{"type": "Text"}]},
         {"name": "Story", "id": "story", "transform": )" + Rect("[0, 700]", "[400, 100]") + R"(, "components": [{"type": "Text"}]},
         {"name": "Play", "id": "play", "transform": {"type": "RectTransform", "anchorMin": [0, 0.25], "anchorMax": [1, 0.75], "sizeDelta": [0, 0]},
          "components": [{"type": "Image", "color": [1, 1, 1, 0]}, {"type": "Button", "transition": "None"}],
          "children": [{"name": "TapToPlay", "id": "tapToPlay", "transform": {"type": "RectTransform"}, "components": [{"type": "Text", "text": "TAP TO PLAY"}]}]},
         {"name": "Side", "transform": {"type": "RectTransform"}, "components": [{"type": "CanvasGroup", "id": "side"}], "children": [
           {"name": "AvatarButton", "id": "avatarButton", "transform": )" + Rect("[-400, -800]", "[200, 200]") + R"(,
            "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": {"ref": "menu"}, "method": "OpenCharacterSelection"},
                                                                            {"target": {"ref": "menu"}, "method": "HideAvatarAlert"}]}],
            "children": [{"name": "Alert", "id": "alert", "active": false, "transform": {"type": "RectTransform"}}]},
           {"name": "FeedButton", "id": "feedButton", "transform": )" + Rect("[0, -800]", "[200, 200]") + R"(,
            "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": {"ref": "menu"}, "method": "OpenInstagramFeed"}]}]},
           {"name": "ShopButton", "id": "shopObject", "transform": )" + Rect("[400, -800]", "[200, 200]") + R"(,
            "components": [{"type": "Image"}, {"type": "Button", "id": "shopButton"}],
            "children": [{"name": "ShopBadge", "id": "shopBadge", "active": false, "transform": {"type": "RectTransform"}},
                         {"name": "ComingSoon", "id": "comingSoon", "active": false, "transform": {"type": "RectTransform"}}]}]},
         {"name": "MetaGroup", "transform": {"type": "RectTransform"}, "components": [{"type": "CanvasGroup", "id": "metaGroup"}], "children": [
           {"name": "MetaButton", "id": "metaButton", "active": false, "transform": {"type": "RectTransform"}},
           {"name": "MetaCurrency", "id": "metaCurrency", "active": false, "transform": {"type": "RectTransform"}},
           {"name": "GalleryButton", "id": "galleryButton", "active": false, "transform": {"type": "RectTransform"}}]},
         {"name": "Chooser", "active": false, "transform": {"type": "RectTransform", "sizeDelta": [1000, 600]},
          "components": [{"type": "AvatarManagerUI", "id": "chooser", "_avatars": [)" + records + R"(], "_avatarPanel": {"ref": "panel"}}],
          "children": [
            {"name": "NicknameInput", "transform": )" + Rect("[0, 250]", "[600, 100]") + R"(,
             "components": [{"type": "Image"}, {"type": "InputField", "id": "nickname", "textComponent": {"ref": "nicknameText"}}],
             "children": [{"name": "Text", "transform": {"type": "RectTransform"}, "components": [{"type": "Text", "id": "nicknameText"}]}]},
            {"name": "Scroll", "transform": )" + Rect("[0, 0]", "[900, 300]") + R"(,
             "components": [{"type": "Image"}, {"type": "RectMask2D"},
               {"type": "ScrollRect", "content": {"ref": "panel"}, "horizontal": true, "vertical": false, "horizontalScrollbar": {"ref": "bar"}}],
             "children": [
               {"name": "Panel", "id": "panel", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [0, 0]},
                "components": [{"type": "GridLayoutGroup", "cellSize": [200, 200], "spacing": [20, 20], "constraint": "FixedRowCount", "constraintCount": 1},
                               {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}],
                "children": [)" + kEntry + R"(]},
               {"name": "Bar", "id": "bar", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [0, 20]},
                "components": [{"type": "Image"}, {"type": "Scrollbar", "handleRect": {"ref": "handle"}}],
                "children": [{"name": "Handle", "id": "handle", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]}]}]},
            {"name": "Done", "transform": )" + Rect("[0, -250]", "[300, 100]") + R"(,
             "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": {"ref": "menu"}, "method": "HideCharacterSelection"}]}]}]}]},)" +
                            kFeedAndPost + R"(
      {"name": "GameView", "id": "gameView", "transform": {"type": "RectTransform"},
       "components": [{"type": "CanvasGroup", "alpha": 0}, {"type": "GameView", "m_CanvasGroup": {"ref": "gameView"}}]},
      {"name": "SuccessView", "id": "successView", "transform": {"type": "RectTransform"},
       "components": [{"type": "CanvasGroup", "alpha": 0}, {"type": "SuccessView", "m_CanvasGroup": {"ref": "successView"}}]}]},
    {"name": "GameManager", "components": [{"type": "CustomGameManager", "m_UseMainCamera": false}]}]})";
  // The scene comes straight from the text; the path only identifies it, as no such file is
  // written here.
  engine::Scene* loaded = engine::SceneManager::LoadSceneFromJson(scene, "scenes/Menu.scene.json", engine::LoadSceneMode::Single);
  if (!loaded) ADD_FAILURE() << world.log().Dump();
  // One frame runs before the lookups, so the scene has been updated once when a test gets it.
  world.Frame();
  menu = CustomMainMenuView::Find();
  chooser = menu ? menu->avatarManager() : nullptr;
  game = dynamic_cast<CustomGameManager*>(GameManager::Instance());
  states = GlobalStateManager::Instance();
  // One missing piece is enough to fail the test, with the log attached. The failure is non-fatal,
  // so the pointers can still be null afterwards.
  if (!menu || !chooser || !game || !states) ADD_FAILURE() << "the menu scene is incomplete\n" << world.log().Dump();
}

// Asks the chooser for its entries on each call, so indices follow the current list. Gives null
// for a negative index, one past the end (index 3 of 3 entries) or a missing chooser.
AvatarUI* MenuScene::Entry(int index) const {
  std::vector<AvatarUI*> list = chooser ? chooser->entries() : std::vector<AvatarUI*>{};
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}

// Rebuilds the path the constructor wrote, so label must be a non-empty avatar label; the hat lies
// in data/items and is not reached this way.
ItemObject* MenuScene::Item(const std::string& label) const {
  return engine::AssetDatabase::Load<ItemObject>("data/avatars/" + label + ".asset.json");
}

namespace {
// Depth-first search, parent before children, so the first match wins: with several avatar
// entries, "Buy" finds the one in the first entry. It compares names, not ids: the object with id
// "shopObject" is found as "ShopButton".
engine::Transform* FindUnder(engine::Transform* t, const std::string& name) {
  if (!t) return nullptr;
  if (t->gameObject()->name() == name) return t;
  for (int i = 0; i < t->childCount(); ++i)
    if (engine::Transform* found = FindUnder(t->GetChild(i), name)) return found;
  return nullptr;
}
}  // namespace

// Reads the object's own flag whatever its parents' state: "Done" counts as shown even while the
// Chooser around it is inactive. A name that is not found also gives false. The search starts at
// the menu, which must have been found, so its siblings Feed and Post are out of reach.
bool MenuScene::Shown(const char* objectName) const {
  engine::Transform* found = FindUnder(menu->transform(), objectName);
  return found && found->gameObject()->activeSelf();
}

// Requires active ancestors too, so "Done" gives false until Chooser is switched on. CanvasGroup
// alpha is not considered: an object in a fully faded group can still count as visible.
bool MenuScene::Visible(const char* objectName) const {
  engine::Transform* found = FindUnder(menu->transform(), objectName);
  return found && found->gameObject()->activeInHierarchy();
}

// Runs no frame if a video is already available, and 300 at most.
void MenuScene::WaitForVideo() {
  for (int i = 0; i < 300 && !engine::AdMediation::IsRewardedVideoAvailable(); ++i) world.Frame();
  // Asked again because the loop ends for either reason; a video that arrives on the 300th frame
  // still passes.
  if (!engine::AdMediation::IsRewardedVideoAvailable()) ADD_FAILURE() << "no rewarded video loaded";
}

}  // namespace atelier::test
