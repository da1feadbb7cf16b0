/*
 * Follows input events from the queue to the state a game polls. InputEvents calls queue what
 * happened, the next frame's input phase applies it, and Input then answers from the new state, so
 * the tests run a frame between queueing and reading. Facts about a change, such as Began, a
 * button or key going down, typed text and scrolling, hold for one frame, while held buttons, keys
 * and fingers stay. The last test covers the screen size and the conversion between viewport and
 * pixel coordinates.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::TestWorld;

TEST(Input, TouchPhasesFrameByFrame) {
  TestWorld w;
  EXPECT_EQ(Input::touchCount(), 0);
  InputEvents::PointerDown({100, 200});
  EXPECT_EQ(Input::touchCount(), 0);  // takes effect in the next frame's input phase
  w.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_TRUE(t.position == Vector2(100, 200));
  // A touch has no earlier position in its first frame, so its delta is zero.
  EXPECT_TRUE(t.deltaPosition == Vector2(0, 0));

  w.Frame();
  // No event came for this finger in the frame, so it is reported as held in place.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  InputEvents::PointerMove({110, 190});
  w.Frame();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  // The delta is the new position minus the previous one: 110 - 100 = 10 and 190 - 200 = -10.
  // rawPosition keeps the point where the touch began.
  EXPECT_TRUE(t.deltaPosition == Vector2(10, -10));
  EXPECT_TRUE(t.rawPosition == Vector2(100, 200));

  InputEvents::PointerUp();
  w.Frame();
  // A lifted finger is still listed for one frame, so that a game can see Ended, and drops out in
  // the frame after.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  w.Frame();
  EXPECT_EQ(Input::touchCount(), 0);

  // Out of range: an error and a default touch.
  Input::GetTouch(3);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Input.GetTouch: index 3 out of range (0 touches)"));
}

TEST(Input, APressAndReleaseInOneFrameAreSeenInTwo) {
  TestWorld w;
  // Down, up and down again for one finger are queued before a single frame. Applied all at once,
  // the first press and its release would be lost to a game that polls once per frame, so they are
  // spread over three frames.
  InputEvents::PointerDown({10, 10});
  InputEvents::PointerUp();
  InputEvents::PointerDown({20, 20});
  w.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  w.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  w.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetTouch(0).position == Vector2(20, 20));
  // One event was used up per frame, so three frames empty the queue.
  EXPECT_EQ(InputEvents::pendingCount(), 0);
}

TEST(Input, FingerZeroDrivesTheMouseAndTheMouseIsATouch) {
  TestWorld w;
  InputEvents::PointerDown({50, 60});
  w.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::mousePosition() == Vector3(50, 60, 0));
  w.Frame();
  // The down edge lasts one frame, while the held state goes on until the release.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  // This release carries its own position, and the mouse position follows it without a separate
  // move event.
  InputEvents::PointerUp({70, 80}, 0);
  w.Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::mousePosition() == Vector3(70, 80, 0));
  w.Frame();
  EXPECT_TRUE(Input::mousePosition() == Vector3(70, 80, 0));  // stays where the finger left

  // The window's mouse: a held left button is touch 0.
  InputEvents::MouseMove({300, 400});
  InputEvents::MouseDown(0);
  w.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  InputEvents::MouseMove({310, 400});
  w.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // Measured from the press at (300, 400), so the first delta covers only the movement made with
  // the button held.
  EXPECT_TRUE(Input::GetTouch(0).deltaPosition == Vector2(10, 0));
  InputEvents::MouseUp(0);
  w.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  w.Frame();
  EXPECT_EQ(Input::touchCount(), 0);

  // With this direction of the simulation off, the left button still reads as a button but makes
  // no touch.
  Input::SetSimulateTouchFromMouse(false);
  InputEvents::MouseDown(0);
  w.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButton(0));
  // The button's release and the finger's press are queued for the same frame. A false button
  // below therefore means both that the release arrived and that the finger no longer acts as the
  // mouse.
  InputEvents::MouseUp(0);
  Input::SetSimulateMouseWithTouches(false);
  InputEvents::PointerDown({1, 1});
  w.Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST(Input, TwoFingers) {
  TestWorld w;
  InputEvents::PointerDown({100, 100}, 0);
  InputEvents::PointerDown({200, 300}, 1);
  w.Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  InputEvents::PointerMove({220, 300}, 1);
  InputEvents::PointerUp(0);
  w.Frame();
  // The ended touch keeps index 0 for its last frame. After that, finger 1 moves from index 1 to
  // index 0, so a game has to follow a finger by fingerId and not by index.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  w.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST(Input, KeysTextAndScrollLastOneFrame) {
  TestWorld w;
  InputEvents::KeyDown(KeyCode::T);
  // The last two bytes are one accented letter in UTF-8. The text must come out byte for byte as
  // it went in.
  InputEvents::TypeText("h\xC3\xA9");
  InputEvents::Scroll({0, 2});
  w.Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::T));
  EXPECT_TRUE(Input::GetKey(KeyCode::T));
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_EQ(Input::inputString(), "h\xC3\xA9");
  EXPECT_TRUE(Input::mouseScrollDelta() == Vector2(0, 2));
  w.Frame();
  // The key is still held: only its down edge, the text and the scroll amount are gone in the
  // second frame.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::T));
  EXPECT_TRUE(Input::GetKey(KeyCode::T));
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_TRUE(Input::mouseScrollDelta() == Vector2(0, 0));
  InputEvents::KeyUp(KeyCode::T);
  w.Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::T));
  // In the frame of its release a key reports GetKeyUp but no longer counts as held.
  EXPECT_FALSE(Input::anyKey());

  // Released everything at once (focus lost).
  InputEvents::KeyDown(KeyCode::A);
  InputEvents::PointerDown({5, 5});
  w.Frame();
  InputEvents::ReleaseAll();
  w.Frame();
  // The touch ends as Canceled and not Ended, so a game can tell an interrupted touch from a
  // finished one. Keys get an ordinary key-up.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
}

TEST(Input, ABlockedGameReadsNoInputWhileTheRawStateGoesOn) {
  TestWorld w;
  InputEvents::PointerDown({40, 50});
  InputEvents::KeyDown(KeyCode::F);
  InputEvents::TypeText("x");
  InputEvents::Scroll({0, 1});
  // Blocking starts before the frame, so the queued events are applied while the game cannot read
  // them.
  Input::SetGameInputBlocked(true);
  w.Frame();
  EXPECT_TRUE(Input::gameInputBlocked());
  // While blocked, the readers return their empty values: no touches, false, empty text or a zero
  // vector.
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::F));
  EXPECT_FALSE(Input::GetKey(KeyCode::F));
  EXPECT_FALSE(Input::anyKey());
  EXPECT_FALSE(Input::anyKeyDown());
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_TRUE(Input::mouseScrollDelta() == Vector2(0, 0));

  // Unblocked, the game sees what is held now: the finger that went down meanwhile, the key.
  Input::SetGameInputBlocked(false);
  w.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  // Began fell in the blocked frame and is not repeated. Code that reads touches after unblocking
  // has to cope with a finger whose start it did not see.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKey(KeyCode::F));
}

TEST(Screen, SizeIsSettable) {
  TestWorld w;
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 960);
  // 0.5 * 540 = 270 and 0.25 * 960 = 240.
  EXPECT_TRUE(Screen::ViewportToScreenPoint({0.5f, 0.25f}) == Vector2(270, 240));
  Screen::SetSize(1080, 1920);
  EXPECT_EQ(Screen::width(), 1080);
  // The conversion uses the new size: 540 / 1080 = 0.5 and 480 / 1920 = 0.25.
  EXPECT_TRUE(Screen::ScreenToViewportPoint({540, 480}) == Vector2(0.5f, 0.25f));
  // A size with a zero side is refused as a whole: an error is logged and the width stays at 1080.
  Screen::SetSize(0, 100);
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Screen.SetSize: 0x100 is not a valid size"));
}
