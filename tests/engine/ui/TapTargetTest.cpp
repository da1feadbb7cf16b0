// Scripted taps by name: the UI finds the one active object a tap step names (by name or by its
// path from the canvas) and the script presses the centre of its rectangle; a name that matches no
// object, or several, stops the script with an error naming the step and the name.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UITestScene.h"

using namespace engine;
using atelier::test::UITestScene;

namespace {

// A menu with Play and Shop, a second canvas with another Shop, a hidden button and a scene object
// (not UI) that shares a button's name.
struct Menu : UITestScene {
  Menu() {
    RectTransform* menu = Rect("Menu", nullptr, {0, -300}, {1000, 400});
    play = AddButton("Play", menu, {-250, 0});
    shop = AddButton("Shop", menu, {250, 0});
    hidden = AddButton("Hidden", menu, {0, 150});
    hidden->gameObject()->SetActive(false);
    GameObject* popup = Object("Popup");
    popup->AddComponent<Canvas>()->SetSortingOrder(5);
    popupShop = AddButton("Shop", popup->transform(), {0, 600});
    Object("Play");  // a plain object: not a tap target
  }
  Button* AddButton(const std::string& name, Transform* parent, Vector2 position) {
    Image* image = Panel(name, parent, position, {300, 120});
    auto* button = image->gameObject()->AddComponent<Button>();
    button->onClick.Add(this, [this, name, button] { clicks += name + (button == popupShop ? "@popup " : " "); });
    return button;
  }
  void Play(const std::string& text) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(text, "taps.json", &error)) << error;
    InputEvents::PlayScript(script);
  }
  Button *play, *shop, *hidden, *popupShop = nullptr;
  std::string clicks;
};

}  // namespace

TEST(ScriptTap, PressesTheNamedButtonAtItsCentreAndLiftsAFrameLater) {
  Menu w;
  w.Play(R"([{"t": 0, "tap": "Play"}, {"t": 0.5, "tap": "Canvas/Menu/Shop"}, {"t": 1, "tap": "Popup/Shop"}])");
  w.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // Play sits 250 canvas units left of and 300 below the centre: half a pixel per unit.
  EXPECT_TRUE(Input::GetTouch(0).position == UITestScene::Px({-250, -300})) << Input::GetTouch(0).position.x;
  w.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(w.clicks, "Play ");
  w.Seconds(1.1f);
  EXPECT_EQ(w.clicks, "Play Shop Shop@popup ");
  EXPECT_EQ(InputEvents::scriptError(), "");
  EXPECT_FALSE(w.engine().quitRequested());
}

TEST(ScriptTap, ANameThatIsMissingOrNotUniqueStopsTheScript) {
  struct Case {
    const char* name;
    const char* problem;
  };
  const Case cases[] = {
      {"Shop", "2 active UI objects have that name (Canvas/Menu/Shop, Popup/Shop); name one by its path from the canvas"},
      {"Hidden", "no active UI object has that name"},
      {"Nothing", "no active UI object has that name"},
      {"Menu/Play", "no active UI object has that path"},  // a path starts at a canvas
      {"Popup/Play", "no active UI object has that path"},
  };
  for (const Case& c : cases) {
    Menu w;
    w.Play(std::string(R"([{"t": 0, "tap": "Play"}, {"t": 0.2, "tap": ")") + c.name +
           R"("}, {"t": 0.4, "tap": "Canvas/Menu/Shop"}])");
    w.Seconds(0.6f);
    const std::string expected = std::string("input script \"taps.json\": step 1: tap \"") + c.name + "\": " + c.problem;
    EXPECT_EQ(InputEvents::scriptError(), expected);
    EXPECT_TRUE(w.log().Has(LogLevel::Error, expected)) << c.name;
    EXPECT_FALSE(InputEvents::scriptPlaying());
    EXPECT_TRUE(w.engine().quitRequested());
    EXPECT_EQ(w.clicks, "Play ") << c.name;  // the steps after the failing one never play
  }
}
