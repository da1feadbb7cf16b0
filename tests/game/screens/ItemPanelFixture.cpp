/*
 * Builds a complete item panel scene out of JSON text and lets tests operate it like a player. The
 * write methods store items, accessories, colours, groups and palettes as asset files that refer
 * to one another by path, so names have to match between them. Load then puts the scene together
 * from the row, cell and tab templates and keeps pointers to the panel, the game manager and the
 * garment. After that Open hands tabs to the panel, the tap methods press its buttons and run a
 * frame, and the remaining methods read back what is on show. Pattern tabs use the garment, so
 * they are built after Load.
 */
#include "tests/game/screens/ItemPanelFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>  // Required for: AnalyticsEvent::Fields

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/platform/Analytics.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/persistent/SettingsKeys.h"
#include "tests/game/support/LevelSceneFixture.h"

namespace atelier::test {

namespace panelscene {

// Nothing is escaped, so the text must not contain quotes or backslashes.
std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Makes the inside of a JSON array of asset references. Red and Blue in data/colors/ become two
// objects for data/colors/Red.asset.json and data/colors/Blue.asset.json with a comma between
// them; no names give an empty text and so an empty array.
std::string List(const std::string& folder, const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + std::string(R"({"asset": ")") + folder + n + R"(.asset.json"})";
  return out;
}

// A horizontal scroll view `name` around its content `content` (first child `cell`), with a bar.
std::string Row(const std::string& name, const std::string& layout, const std::string& cell, float y) {
  // Room enough for any float: %g writes at most six significant digits, a sign and an exponent.
  char position[32];
  std::snprintf(position, sizeof position, "[0, %g]", y);
  // The ids are derived from the name: Grid also yields GridContent, GridBar and GridHandle. The
  // panel in Load refers to these ids, so a row cannot be renamed here alone. The canvas group
  // starts at alpha 0, which RowShown takes as hidden until the panel shows the row.
  return R"({"name": ")" + name + R"(", "id": ")" + name + R"(", "transform": {"type": "RectTransform", "anchoredPosition": )" +
         position + R"(, "sizeDelta": [1000, 460]},
    "components": [{"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false}, {"type": "Image"},
      {"type": "RectMask2D"},
      {"type": "ScrollRect", "content": {"ref": ")" + name + R"(Content"}, "horizontal": true, "vertical": false,
       "movementType": "Clamped", "inertia": false, "horizontalScrollbar": {"ref": ")" + name + R"(Bar"}}],
    "children": [
      {"name": ")" + name + R"(Content", "id": ")" + name + R"(Content",
       "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [0, 0]},
       "components": [)" + layout + R"(], "children": [)" + cell + R"(]},
      {"name": ")" + name + R"(Bar", "id": ")" + name + R"(Bar", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [0, 20]},
       "components": [{"type": "Image"}, {"type": "Scrollbar", "handleRect": {"ref": ")" + name + R"(Handle"}}],
       "children": [{"name": "Handle", "id": ")" + name + R"(Handle", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]}]}]})";
}

// A cell (Accessory or AccessoryColor) with its frame, picture and two badges.
std::string CellTemplate(const std::string& type, const std::string& id) {
  // The two components store their pictures differently: Accessory has a list of icons,
  // AccessoryColor a single icon and a list of lock icons. The references use the same id prefix
  // as the children below.
  const std::string picture = type == "Accessory" ? R"("_icons": [{"ref": ")" + id + R"(Icon"}])"
                                                   : R"("_icon": {"ref": ")" + id + R"(Icon"}, "_lockIcons": [{"ref": ")" + id + R"(Lock"}])";
  // The prefix must differ for each use, because the templates of the three rows end up in one
  // scene and are linked by id. Pressing the button calls Select on the cell's own component. The
  // price and video badges start inactive and the selection frame starts at alpha 0, so a fresh
  // cell shows neither until its component turns them on.
  return R"({"name": "Cell", "id": ")" + id + R"(", "transform": {"type": "RectTransform", "sizeDelta": [200, 200]},
    "components": [{"type": "Image"}, {"type": "CanvasGroup"},
      {"type": "Button", "onClick": [{"target": {"ref": ")" + id + R"(Cell"}, "method": "Select"}]},
      {"type": ")" + type + R"(", "id": ")" + id + R"(Cell", "_selection": {"ref": ")" + id + R"(Selection"},
       "_buyButton": {"ref": ")" + id + R"(Price"}, "_buyRVButton": {"ref": ")" + id + R"(Video"}, )" + picture + R"(}],
    "children": [
      {"name": "Selection", "id": ")" + id + R"(Selection", "transform": {"type": "RectTransform"},
       "components": [{"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false}]},
      {"name": "Icon", "id": ")" + id + R"(Icon", "transform": {"type": "RectTransform"}, "components": [{"type": "Image", "raycastTarget": false}]},
      {"name": "Price", "id": ")" + id + R"(Price", "active": false, "transform": {"type": "RectTransform"}, "children": [
        {"name": "Lock", "id": ")" + id + R"(Lock", "transform": {"type": "RectTransform"}, "components": [{"type": "Image", "raycastTarget": false}]},
        {"name": "Text", "transform": {"type": "RectTransform"}, "components": [{"type": "Text", "raycastTarget": false}]}]},
      {"name": "Video", "id": ")" + id + R"(Video", "active": false, "transform": {"type": "RectTransform"}}]})";
}

// The ids are fixed here, unlike in the cell template, because Load puts this tab into the scene
// just once. Its button calls Select on the ItemGroupUI, and the highlight starts inactive, so the
// tab begins in its normal look.
constexpr const char* kTab = R"({"name": "Tab", "transform": {"type": "RectTransform", "sizeDelta": [200, 120]},
    "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": {"ref": "tabUI"}, "method": "Select"}]},
      {"type": "ItemGroupUI", "id": "tabUI", "_iconHolders": [{"ref": "tabIcon"}], "_defaultGroup": {"ref": "tabNormal"},
       "_selectedGroup": {"ref": "tabHighlight"}, "_label": {"ref": "tabLabel"}}],
    "children": [
      {"name": "Normal", "id": "tabNormal", "transform": {"type": "RectTransform"}},
      {"name": "Highlight", "id": "tabHighlight", "active": false, "transform": {"type": "RectTransform"}},
      {"name": "Icon", "id": "tabIcon", "transform": {"type": "RectTransform"}, "components": [{"type": "Image", "raycastTarget": false}]},
      {"name": "Label", "id": "tabLabel", "transform": {"type": "RectTransform"}, "components": [{"type": "Text", "raycastTarget": false}]}]})";

// Two fixed rows filled downwards first: cells 0 and 1 form the first column, cells 2 and 3 the
// second. Two cells of 200, the spacing of 20 and the padding of 10 above and below need 440,
// which fits the row height of 460.
constexpr const char* kGrid = R"({"type": "GridLayoutGroup", "padding": {"left": 10, "right": 30, "top": 10, "bottom": 10},
    "cellSize": [200, 200], "spacing": [20, 20], "startAxis": "Vertical", "constraint": "FixedRowCount", "constraintCount": 2})";
// One line of cells side by side, used for both the patterns and the swatches.
constexpr const char* kLine = R"({"type": "HorizontalLayoutGroup", "padding": {"left": 10, "right": 30}, "spacing": 15})";

}  // namespace panelscene

using namespace panelscene;

// The game flags are static and may still be set from an earlier test, so they are reset first.
// The screen size is fixed before a scene is loaded, so the layout does not depend on what ran
// before.
ItemPanelScene::ItemPanelScene(TestWorld& w) : world(w), content(w) {
  ResetGameFlags();
  engine::Screen::SetSize(1080, 1920);
  // The garment in Load's scene refers to this path, so the material has to exist before Load is
  // called.
  content.Write("materials/Cloth.asset.json", R"({"type": "Material", "shader": "Toon", "colors": [{"name": "_Color", "value": [1, 1, 1, 1]},
    {"name": "_HColor", "value": [1, 1, 1, 1]}, {"name": "_SColor", "value": [0.5, 0.5, 0.5, 1]}]})");
}

// The label serves as the file name too. Item, WriteAccessory and WriteColor find the item by the
// same label, so two items in one test need different labels.
void ItemPanelScene::WriteItem(const std::string& label, int price, const std::string& category, const std::string& kind) {
  content.Write("data/items/" + label + ".asset.json",
                R"({"type": "ItemObject", "label": )" + Quote(label) + R"(, "itemType": "Kind", "galleryCategory": )" +
                    Quote(category) + R"(, "price": )" + std::to_string(price) + R"(, "buyingType": )" + Quote(kind) + "}");
}

// An empty label gives an accessory without an item, written as null. Otherwise the label must be
// that of an item stored with WriteItem, since it is turned into a path here without a check.
void ItemPanelScene::WriteAccessory(const std::string& name, const std::string& label) {
  const std::string item = label.empty() ? "null" : R"({"asset": "data/items/)" + label + R"(.asset.json"})";
  content.Write("data/accessories/" + name + ".asset.json",
                R"({"type": "AccessoryScriptable", "displayName": )" + Quote(name) + R"(, "itemObject": )" + item + "}");
}

// The accessories are given by the names used in WriteAccessory, and their order is kept in the
// file. An empty list is allowed and gives a group without entries.
void ItemPanelScene::WriteGroup(const std::string& name, const std::string& category, const std::vector<std::string>& accessories) {
  content.Write("data/groups/" + name + ".asset.json",
                R"({"type": "AccessoryGroupScriptable", "groupName": )" + Quote(name) + R"(, "galleryCategory": )" +
                    Quote(category) + R"(, "accessories": [)" + List("data/accessories/", accessories) + "]}");
}

void ItemPanelScene::WriteColor(const std::string& name, engine::Color main, const std::string& label) {
  // Four numbers of at most 13 characters with brackets and commas take about 60 characters, so 96
  // are enough.
  char rgba[96];
  // The colour (1, 0.5, 0, 1) becomes [1, 0.5, 0, 1]. Six significant digits are kept, so a
  // component with more digits is rounded on its way through the file.
  std::snprintf(rgba, sizeof rgba, "[%g, %g, %g, %g]", main.r, main.g, main.b, main.a);
  const std::string item = label.empty() ? "null" : R"({"asset": "data/items/)" + label + R"(.asset.json"})";
  content.Write("data/colors/" + name + ".asset.json",
                R"({"type": "PaletteColorScriptable", "mainColor": )" + std::string(rgba) + R"(, "itemObject": )" + item + "}");
}

// Refers to colours by the names given to WriteColor, in the order of the list.
void ItemPanelScene::WritePalette(const std::string& name, const std::vector<std::string>& colors) {
  content.Write("data/palettes/" + name + ".asset.json",
                R"({"type": "PaletteScriptable", "colorScriptables": [)" + List("data/colors/", colors) + "]}");
}

// This path and the one in WriteGroup must stay the same; the same goes for the three loaders
// below and their write methods.
AccessoryGroupScriptable* ItemPanelScene::Group(const std::string& name) const {
  return engine::AssetDatabase::Load<AccessoryGroupScriptable>("data/groups/" + name + ".asset.json");
}
PaletteScriptable* ItemPanelScene::Palette(const std::string& name) const {
  return engine::AssetDatabase::Load<PaletteScriptable>("data/palettes/" + name + ".asset.json");
}
ItemObject* ItemPanelScene::Item(const std::string& label) const {
  return engine::AssetDatabase::Load<ItemObject>("data/items/" + label + ".asset.json");
}
AccessoryScriptable* ItemPanelScene::Record(const std::string& name) const {
  return engine::AssetDatabase::Load<AccessoryScriptable>("data/accessories/" + name + ".asset.json");
}

// The coins and the first-load mark are stored before the scene is loaded, so its components find
// them when they start. An empty start colour leaves the garment's start colour null; any other
// name must have been written with WriteColor.
void ItemPanelScene::Load(int coins, const std::string& startColor) {
  SettingsKeys::kFirstLoad.Set(1);
  SettingsKeys::kCurrency.Set(coins);
  const std::string start = startColor.empty() ? "null" : R"({"asset": "data/colors/)" + startColor + R"(.asset.json"})";
  // Objects are linked by id: the panel's references to Grid, Patterns, Swatches and their
  // contents are met by the rows inserted further down, and the finish button calls Validate on
  // the panel. The panel itself is inactive, so it does nothing until Open switches it on.
  const std::string scene = R"({"objects": [
    {"name": "GlobalStateManager", "components": [{"type": "GlobalStateManager", "StartState": "MAIN_MENU"}]},
    {"name": "Ads", "components": [{"type": "CustomAds"}]},
    {"name": "Garment", "components": [
      {"type": "SkinnedMeshRenderer", "id": "garmentMesh", "materials": [{"asset": "materials/Cloth.asset.json"}]},
      {"type": "CharacterClothColor", "_renderer": {"ref": "garmentMesh"}, "_startColor": )" + start + R"(}]},
    {"name": "UI", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}], "children": [
      {"name": "ItemPanel", "id": "panel", "active": false,
       "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "components": [{"type": "ItemSelection", "id": "panelUI", "_itemListGroup": {"ref": "tabs"}, "_itemListContent": {"ref": "tabContent"},
         "_accessorySimpleGroup": {"ref": "Patterns"}, "_accessorySimpleContent": {"ref": "PatternsContent"},
         "_colorGroup": {"ref": "Swatches"}, "_colorContent": {"ref": "SwatchesContent"},
         "_accessoryBigGroup": {"ref": "Grid"}, "_accessoryBigContent": {"ref": "GridContent"}, "_finishButton": {"ref": "finish"}}],
       "children": [
         {"name": "Tabs", "id": "tabs", "transform": {"type": "RectTransform", "anchoredPosition": [0, 600], "sizeDelta": [1000, 140]},
          "components": [{"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false}],
          "children": [{"name": "TabContent", "id": "tabContent", "transform": {"type": "RectTransform", "sizeDelta": [1000, 140]},
                        "components": [{"type": "HorizontalLayoutGroup", "spacing": 10}], "children": [)" + std::string(kTab) + R"(]}]},
         )" + Row("Grid", kGrid, CellTemplate("Accessory", "grid"), 0) + R"(,
         )" + Row("Patterns", kLine, CellTemplate("Accessory", "pattern"), -300) + R"(,
         )" + Row("Swatches", kLine, CellTemplate("AccessoryColor", "swatch"), -600) + R"(,
         {"name": "Finish", "id": "finish", "transform": {"type": "RectTransform", "anchoredPosition": [400, 800], "sizeDelta": [200, 100]},
          "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": {"ref": "panelUI"}, "method": "Validate"}]}]}]}]},
    {"name": "GameManager", "components": [{"type": "CustomGameManager", "m_UseMainCamera": false}]}]})";
  engine::Scene* loaded = engine::SceneManager::LoadSceneFromJson(scene, "scenes/ItemPanel.scene.json", engine::LoadSceneMode::Single);
  // The failure is recorded along with the log, but the method carries on, so the pointers below
  // may be null. Open checks the panel for that reason.
  if (!loaded) ADD_FAILURE() << world.log().Dump();
  // The argument includes inactive objects in the search; the panel is still switched off at this
  // point and would otherwise not be found.
  panel = engine::FindObjectOfType<ItemSelection>(true);
  // Gives null if the running manager is of another type.
  game = dynamic_cast<CustomGameManager*>(GameManager::Instance());
  garment = engine::FindObjectOfType<CharacterClothColor>(true);
  world.Frame();
  // Cleared after the first frame, so events sent while the scene starts do not turn up in what a
  // test later collects.
  engine::Analytics::ClearEvents();
}

// Sets the accessory group and leaves the textures, the palette and the garment at their defaults,
// which is what sets this tab apart from a pattern tab.
ItemSelectionData ItemPanelScene::AccessoryTab(const std::string& group, const std::string& groupAsset) const {
  ItemSelectionData data;
  data.group = group;
  data.accessoryGroup = Group(groupAsset);
  return data;
}

// Combines a group of patterns with a palette and the garment they are applied to. The mesh is the
// garment's own renderer; without a garment it stays at its default.
ItemSelectionData ItemPanelScene::PatternTab(const std::string& group, const std::string& patterns,
                                             const std::string& palette) const {
  ItemSelectionData data;
  data.group = group;
  data.textures = Group(patterns);
  data.palette = Palette(palette);
  data.clothColor = garment;
  if (garment) data.relatedMesh = garment->_renderer;
  return data;
}

// The panel is activated first and filled afterwards, and the frame lets it finish its rows before
// a test reads them. A failed assertion leaves this method but not the calling test.
void ItemPanelScene::Open(const std::vector<ItemSelectionData>& tabs) {
  ASSERT_NE(panel, nullptr);
  panel->gameObject()->SetActive(true);
  panel->Setup(tabs);
  world.Frame();
}

// The index counts from 0 in the order of the tabs given to Open and must not be negative, as only
// the upper end is checked.
void ItemPanelScene::TapTab(int index) {
  ASSERT_LT(index, static_cast<int>(panel->itemGroups().size()));
  panel->itemGroups()[static_cast<size_t>(index)]->GetComponent<engine::Button>()->Press();
  world.Frame();  // the rows are rebuilt at the end of the tap's frame
}

// Searches the cells on show in the grid and the pattern row, so a test cannot tap something a
// player would not see. If there is none, the test fails with the record's name and nothing is
// pressed.
void ItemPanelScene::TapCell(const std::string& record) {
  Accessory* cell = Cell(record);
  ASSERT_NE(cell, nullptr) << "no shown cell for " << record;
  cell->GetComponent<engine::Button>()->Press();
  world.Frame();
}

// Works like TapCell for the colour row, with the name of a colour asset.
void ItemPanelScene::TapSwatch(const std::string& color) {
  AccessoryColor* swatch = Swatch(color);
  ASSERT_NE(swatch, nullptr) << "no shown swatch for " << color;
  swatch->GetComponent<engine::Button>()->Press();
  world.Frame();
}

namespace {

// The row's group is shown (a hidden row shows none of its cells).
bool RowShown(const engine::Ref<engine::CanvasGroup>& group) { return group && group->alpha() > 0; }

// Keeps the order of the cells and skips those not shown. The row's state is passed in separately
// because a cell may still count as shown while its row is hidden; a hidden row then gives an
// empty list.
template <class T, class Name>
std::vector<std::string> ShownNames(bool rowShown, const std::vector<T*>& cells, Name name) {
  std::vector<std::string> out;
  for (T* cell : cells)
    if (rowShown && cell->shown()) out.push_back(name(cell));
  return out;
}

// A shown cell without a record appears as a question mark, so it stands out in a failed
// comparison instead of ending the test with a null access.
std::string RecordName(Accessory* cell) { return cell->accessory() ? cell->accessory()->name() : "?"; }
std::string ColorName(AccessoryColor* swatch) { return swatch->color() ? swatch->color()->name() : "?"; }

}  // namespace

// An empty list can mean two things: the row is hidden, or it is visible without any shown cells.
std::vector<std::string> ItemPanelScene::GridNames() const {
  return ShownNames(RowShown(panel->_accessoryBigGroup), panel->GridCells(), RecordName);
}
std::vector<std::string> ItemPanelScene::PatternNames() const {
  return ShownNames(RowShown(panel->_accessorySimpleGroup), panel->PatternCells(), RecordName);
}
std::vector<std::string> ItemPanelScene::SwatchNames() const {
  return ShownNames(RowShown(panel->_colorGroup), panel->SwatchCells(), ColorName);
}

Accessory* ItemPanelScene::Cell(const std::string& record) const {
  // The grid is searched before the patterns, so a record visible in both rows gives the grid's
  // cell. The braced list needs two pairs of one type, which is why both hold a flag and a list of
  // Accessory pointers.
  for (const auto& [shown, row] : {std::pair{RowShown(panel->_accessoryBigGroup), panel->GridCells()},
                                   std::pair{RowShown(panel->_accessorySimpleGroup), panel->PatternCells()}})
    for (Accessory* cell : row)
      if (shown && cell->shown() && RecordName(cell) == record) return cell;
  return nullptr;
}

// Null means that the colour is missing, its swatch is not shown or the whole colour row is
// hidden.
AccessoryColor* ItemPanelScene::Swatch(const std::string& color) const {
  for (AccessoryColor* swatch : panel->SwatchCells())
    if (RowShown(panel->_colorGroup) && swatch->shown() && ColorName(swatch) == color) return swatch;
  return nullptr;
}

// Collects the selection across the three rows, in the order grid, patterns, swatches. With the
// pattern Dots and the colour Red selected the result is Dots, Red, whichever was tapped first.
std::vector<std::string> ItemPanelScene::Selected() const {
  std::vector<std::string> out;
  for (const auto& [shown, row] : {std::pair{RowShown(panel->_accessoryBigGroup), panel->GridCells()},
                                   std::pair{RowShown(panel->_accessorySimpleGroup), panel->PatternCells()}})
    for (Accessory* cell : row)
      if (shown && cell->shown() && cell->isSelected()) out.push_back(RecordName(cell));
  for (AccessoryColor* swatch : panel->SwatchCells())
    if (RowShown(panel->_colorGroup) && swatch->shown() && swatch->isSelected()) out.push_back(ColorName(swatch));
  return out;
}

// Returns the paths of the design events since the last clearing, in a list of copies, and then
// empties the whole record, including events of other names. A second call straight after gives an
// empty list, so a test can check one step at a time.
std::vector<std::string> ItemPanelScene::TakeDesignEvents() {
  std::vector<std::string> out;
  for (const engine::AnalyticsEvent& e : engine::Analytics::EventsNamed("design")) out.push_back(e.Fields()["path"].get<std::string>());
  engine::Analytics::ClearEvents();
  return out;
}

}  // namespace atelier::test
