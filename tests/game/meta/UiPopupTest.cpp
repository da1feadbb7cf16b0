// The popup queue: one popup at a time, the next once the current one closed, and a closed popup
// removes its own entry rather than the first queued one.
#include "game/meta/UiPopup.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using Quillon::Meta::PopupManager;
using Quillon::Meta::UiPopup;

struct PopupWorld {
  PopupWorld() {
    engine::GameObject* root = world.Object("Popups");
    for (UiPopup** p : {&a, &b}) {
      engine::GameObject* go = engine::GameObject::Create("Popup", root->transform());
      *p = go->AddComponent<UiPopup>();
    }
    manager = root->AddComponent<PopupManager>();
    world.Frames(2);
  }
  TestWorld world;
  UiPopup* a = nullptr;
  UiPopup* b = nullptr;
  PopupManager* manager = nullptr;
};

TEST(PopupQueue, TwoQueuedPopupsShowOneAfterTheOther) {
  PopupWorld w;
  EXPECT_FALSE(w.a->gameObject()->activeSelf()) << "hidden at start";
  w.a->AddPopup();
  w.b->AddPopup();
  w.world.Frames(1);
  EXPECT_EQ(w.manager->currentPopup.get(), w.a);
  EXPECT_FALSE(w.b->gameObject()->activeSelf());
  w.a->Close();
  w.world.Frames(30);
  EXPECT_FALSE(w.a->gameObject()->activeSelf()) << "faded out";
  EXPECT_EQ(w.manager->currentPopup.get(), w.b);
  EXPECT_TRUE(w.b->gameObject()->activeSelf());
}

TEST(PopupQueue, AClosedPopupRemovesItsOwnEntry) {
  PopupWorld w;
  w.a->AddPopup();
  w.world.Frames(1);
  w.b->AddPopup();
  w.b->Close();  // closed while still queued behind the current one
  ASSERT_EQ(w.manager->popupQueue.size(), 1u);
  EXPECT_EQ(w.manager->popupQueue.front().get(), w.a);
  EXPECT_EQ(w.manager->currentPopup.get(), w.a);
}

}  // namespace
}  // namespace atelier::test
