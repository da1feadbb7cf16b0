// The window front-end and the screenshot every front-end can take (engine/app/Window.h).
#include "engine/app/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/render/Capture.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/render/gl/GlContext.h"
#include "engine/ui/UISystem.h"

namespace engine {

// A null texture means the backend could not read its pixels, and nothing is written then. A
// failed write also returns false, so the success line in the log appears only once the file
// writer has reported success.
bool FrontEnd::SaveScreenshot(const std::string& path) {
  std::unique_ptr<Texture> shot = Capture::ReadScreen();
  if (!shot) {
    Log::Error("screenshot: the " + std::string(Rendering::backend().name()) + " backend cannot read the screen");
    return false;
  }
  if (!ImageCodec::WriteTextureFile(*shot, path)) return false;
  Log::Info("screenshot: " + path + " (" + std::to_string(shot->width()) + "x" + std::to_string(shot->height()) + ")");
  return true;
}

namespace {

// Synthetic pinch: two fingers either side of the pointer, spread by each wheel step or +/- press
// and lifted once the steps stop.
constexpr int kPinchFingerA = 1, kPinchFingerB = 2;
constexpr float kPinchStartSpread = 80;  // pixels from the pointer to each finger
// Each step multiplies the spread: from 80 pixels, one step out gives 92 and a second 105.8, while
// one step in gives about 69.6.
constexpr float kPinchStepFactor = 1.15f;
// A wheel has no release event, so a quiet spell longer than this counts as letting go.
constexpr std::uint64_t kPinchReleaseMs = 300;

// Letters, digits and function keys are mapped by offset, so the KeyCode enumerators of each range
// must stay contiguous and in SDL's order: SDLK_c lies 2 past SDLK_a and gives KeyCode::A + 2.
// Handle drops keys that come out as None.
KeyCode MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    default: return KeyCode::None;
  }
}

class WindowFrontEnd : public FrontEnd {
 public:
  // SDL sends SDL_TEXTINPUT only while text input is started. The screen size is taken here too,
  // so that the first events are already converted with the real drawable size.
  explicit WindowFrontEnd(std::shared_ptr<GlContext> context) : context_(std::move(context)) {
    SDL_StartTextInput();
    UpdateScreenSize();
  }
  ~WindowFrontEnd() override { SDL_StopTextInput(); }

  const char* name() const override { return "window"; }

  void PollEvents() override {
    // The fingers went down last frame: now they may spread.
    if (pinchJustPressed_) {
      pinchJustPressed_ = false;
      // Steps that cancelled each other out (one up, one down) leave 0 and send no move. The
      // exchange empties the store, so the same steps are not applied twice.
      if (pinching_ && pendingSteps_ != 0) Spread(std::exchange(pendingSteps_, 0.0f));
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    // Checked after the queue is drained, so a step that arrived in this very poll has already
    // renewed the time and keeps the pinch alive.
    if (pinching_ && SDL_GetTicks64() - pinchChanged_ > kPinchReleaseMs) EndPinch();
  }

  void Present() override {
    int w = 0, h = 0;
    context_->DrawableSize(&w, &h);
    // Only the GL backend has a picture to put into the window; with another backend the buffers
    // are still swapped.
    if (auto* gl = dynamic_cast<GlBackend*>(&Rendering::backend())) gl->Present(w, h);
    context_->Swap();
  }

 private:
  void UpdateScreenSize() {
    int w = 0, h = 0;
    context_->DrawableSize(&w, &h);
    // A size of zero keeps the last good one, and an unchanged size is not reported again.
    if (w > 0 && h > 0 && (w != Screen::width() || h != Screen::height())) Screen::SetSize(w, h);
  }

  // Window points (origin top-left) to screen pixels (origin bottom-left).
  Vector2 ToScreen(float x, float y) const {
    // Window points and drawable pixels differ on high-density displays. With a 540x960 window and
    // a 1080x1920 screen both factors are 2, so the point (100, 200) becomes (200, 1920 - 400) =
    // (200, 1520).
    int ww = 0, wh = 0;
    SDL_GetWindowSize(context_->window(), &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(Screen::height()) / static_cast<float>(wh) : 1.0f;
    return {x * sx, static_cast<float>(Screen::height()) - y * sy};
  }

  // Positive steps move the fingers apart, negative ones together. The centre is the pointer's
  // place when the pinch began; moving the mouse during the pinch does not shift it.
  void Pinch(float steps) {
    pinchChanged_ = SDL_GetTicks64();
    if (!pinching_) {
      // Down first, alone in its frame, so the game sees the start distance before any spread.
      pinching_ = true;
      pinchCenter_ = pointer_;
      pinchSpread_ = kPinchStartSpread;
      InputEvents::PointerDown(pinchCenter_ - Vector2(pinchSpread_, 0), kPinchFingerA);
      InputEvents::PointerDown(pinchCenter_ + Vector2(pinchSpread_, 0), kPinchFingerB);
      pinchJustPressed_ = true;
    }
    // Steps that come in the same poll as the press are saved up; the next PollEvents applies them
    // together.
    if (pinchJustPressed_) pendingSteps_ += steps;
    else Spread(steps);
  }

  void Spread(float steps) {
    float limit = static_cast<float>(std::max(Screen::width(), Screen::height()));
    // Because steps act as powers, one out and one in cancel exactly unless a bound was hit. The
    // lower bound keeps the two fingers from meeting, the upper one is the longer screen side.
    pinchSpread_ = std::clamp(pinchSpread_ * std::pow(kPinchStepFactor, steps), 8.0f, limit);
    InputEvents::PointerMove(pinchCenter_ - Vector2(pinchSpread_, 0), kPinchFingerA);
    InputEvents::PointerMove(pinchCenter_ + Vector2(pinchSpread_, 0), kPinchFingerB);
  }

  void EndPinch() {
    if (!pinching_) return;
    pinching_ = false;
    pendingSteps_ = 0;
    InputEvents::PointerUp(kPinchFingerA);
    InputEvents::PointerUp(kPinchFingerB);
  }

  // Real touches: SDL's finger ids to small ids, the lowest free one first.
  int TouchId(SDL_FingerID finger, bool create) {
    auto it = touches_.find(finger);
    if (it != touches_.end()) return it->second;
    // A motion or lift of a finger without an entry, for instance after the focus was lost, yields
    // -1 and Handle ignores it.
    if (!create) return -1;
    // With ids 0 and 2 in use the next finger gets 1.
    int id = 0;
    while (std::any_of(touches_.begin(), touches_.end(), [&](const auto& t) { return t.second == id; })) ++id;
    touches_[finger] = id;
    return id;
  }

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        Engine::Current().RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        // SDL can send both events for one resize; the second does nothing, as UpdateScreenSize
        // compares with the current size.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
          UpdateScreenSize();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // The pinch is dropped by hand instead of through EndPinch because the releases go out
          // with ReleaseAll below. Fingers still down lose their ids, so their later moves and
          // lifts are ignored.
          pinching_ = false;
          pendingSteps_ = 0;
          touches_.clear();
          InputEvents::ReleaseAll();
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          Engine::Current().RequestQuit();
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the touch itself comes through
        pointer_ = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        InputEvents::MouseMove(pointer_);
        // Finger 0 exists only while the left button is held, so plain hovering moves the mouse
        // but no finger.
        if (e.motion.state & SDL_BUTTON_LMASK) InputEvents::PointerMove(pointer_, 0);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        pointer_ = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // SDL numbers the buttons left, middle, right; the input side uses 0 for left, 1 for right
        // and 2 for middle. Other buttons are dropped.
        int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                     : e.button.button == SDL_BUTTON_MIDDLE                             ? 2
                                                                                        : -1;
        if (button < 0) break;
        InputEvents::MouseMove(pointer_);
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (down) InputEvents::MouseDown(button);
        else InputEvents::MouseUp(button);
        // The left button is the finger.
        if (button == 0) {
          if (down) InputEvents::PointerDown(pointer_, 0);
          else InputEvents::PointerUp(pointer_, 0);
        }
        break;
      }
      case SDL_MOUSEWHEEL: {
        float y = static_cast<float>(e.wheel.y), x = static_cast<float>(e.wheel.x);
        // A flipped wheel reports the opposite sign; negating it gives both settings the same
        // direction.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) x = -x, y = -y;
        InputEvents::Scroll({x, y});
        if (y != 0) Pinch(y);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int id = TouchId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        // SDL gives touches as fractions of the window from the top left: (0.25, 0.25) on a
        // 540x960 screen becomes (135, 720).
        Vector2 p{e.tfinger.x * static_cast<float>(Screen::width()), (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())};
        if (e.type == SDL_FINGERDOWN) InputEvents::PointerDown(p, id);
        else if (e.type == SDL_FINGERMOTION) InputEvents::PointerMove(p, id);
        else {
          InputEvents::PointerUp(p, id);
          // Forgotten only after the lift is sent; from here the id is free for the next finger.
          touches_.erase(e.tfinger.fingerId);
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        SDL_Keycode k = e.key.keysym.sym;
        bool down = e.type == SDL_KEYDOWN;
        if (down) {
          // Editing keys reach input fields as text, repeats included.
          if (k == SDLK_BACKSPACE) InputEvents::TypeText("\b");
          else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) InputEvents::TypeText("\n");
          // The keycode ignores Shift, so on layouts where plus shares a key with equals it
          // arrives as SDLK_EQUALS. This runs before the repeat check, so holding the key keeps
          // pinching.
          if (k == SDLK_PLUS || k == SDLK_EQUALS || k == SDLK_KP_PLUS) Pinch(1);
          else if (k == SDLK_MINUS || k == SDLK_KP_MINUS) Pinch(-1);
        }
        // Auto-repeat ends here: a held key is reported as one KeyDown.
        if (e.key.repeat) break;
        KeyCode key = MapKey(k);
        if (key == KeyCode::None) break;
        if (down) InputEvents::KeyDown(key);
        else InputEvents::KeyUp(key);
        break;
      }
      case SDL_TEXTINPUT:
        InputEvents::TypeText(e.text.text);
        break;
      default:
        break;
    }
  }

  std::shared_ptr<GlContext> context_;
  // Last mouse position in screen pixels; a new pinch is centred on it.
  Vector2 pointer_;
  bool pinching_ = false;
  Vector2 pinchCenter_;
  float pinchSpread_ = kPinchStartSpread;
  float pendingSteps_ = 0;
  // Set from the press of the synthetic fingers until the next PollEvents.
  bool pinchJustPressed_ = false;
  std::uint64_t pinchChanged_ = 0;
  std::map<SDL_FingerID, int> touches_;
};

}  // namespace

std::unique_ptr<FrontEnd> OpenWindow(const FrontEndOptions& options, std::string* error) {
  // The context must exist before the backend that draws with it. Backend and front-end share its
  // ownership, so it lives until both have let go. On failure nothing has been installed yet.
  std::shared_ptr<GlContext> context =
      GlContext::Open(GlContext::Kind::Window, options.width, options.height, options.title, error);
  if (!context) return nullptr;
  UISystem::InstallFontMeasurer();
  Log::Info("window: " + std::to_string(options.width) + "x" + std::to_string(options.height) + " with " +
            context->rendererName());
  Rendering::SetBackend(std::make_unique<GlBackend>(context));
  return std::make_unique<WindowFrontEnd>(std::move(context));
}

}  // namespace engine
