// The platform's screen layer over the game (engine/platform/internal/PlatformOverlay.h).
#include "engine/platform/internal/PlatformOverlay.h"

#include <limits>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::platform_internal {

PlatformOverlay& Overlay() { return Engine::Current().Module<PlatformOverlay>(); }

// Builds the root on first need and again whenever root_ no longer yields an object, so callers
// should ask for it each time instead of keeping the pointer.
GameObject* PlatformOverlay::Root() {
  if (GameObject* root = root_.get()) return root;
  Engine& engine = Engine::Current();
  GameObject* root = GameObject::CreateInScene("PlatformOverlay", engine.dontDestroyOnLoadScene());
  auto* canvas = root->AddComponent<Canvas>();
  canvas->SetSortingOrder(std::numeric_limits<int>::max());  // above every game canvas
  canvas->SetMatchWidthOrHeight(0.5f);
  root_.Reset(root);
  return root;
}

// Anchors from corner to corner with zero offsets make the panel fill the root. It starts inactive
// and must be a direct child of the root, since UpdateBlocking looks only at that level.
GameObject* PlatformOverlay::AddPanel(const std::string& name, Color backdrop) {
  GameObject* panel = GameObject::Create(name, Root()->transform());
  auto* rt = EnsureRectTransform(panel);
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetOffsetMin({0, 0});
  rt->SetOffsetMax({0, 0});
  panel->AddComponent<Image>()->SetColor(backdrop);
  panel->SetActive(false);
  return panel;
}

// Panels should be switched through here: calling SetActive on one directly would leave the input
// block as it was. A null panel only refreshes the block.
void PlatformOverlay::SetShown(GameObject* panel, bool shown) {
  if (panel) panel->SetActive(shown);
  UpdateBlocking();
}

// Works the answer out from the panels themselves instead of counting shows and hides. With two
// panels up, hiding one keeps game input blocked, and showing the same panel twice does no harm.
// Without a root, input is unblocked.
void PlatformOverlay::UpdateBlocking() {
  bool any = false;
  if (GameObject* root = root_.get())
    for (int i = 0, n = root->ChildCount(); i < n; ++i) any = any || root->ChildAt(i)->activeSelf();
  Input::SetGameInputBlocked(any);
}

// Only lets go of the reference; the object itself is not destroyed here.
void PlatformOverlay::OnShutdown() { root_.Reset(); }

// Sets no anchors, so position and size are read against those the RectTransform starts with.
RectTransform* PlatformOverlay::AddRect(Transform* parent, const std::string& name, Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = EnsureRectTransform(go);
  rt->SetAnchoredPosition(position);
  rt->SetSizeDelta(size);
  return rt;
}

Image* PlatformOverlay::AddImage(Transform* parent, const std::string& name, Vector2 position, Vector2 size, Color color) {
  auto* image = AddRect(parent, name, position, size)->gameObject()->AddComponent<Image>();
  image->SetColor(color);
  return image;
}

Text* PlatformOverlay::AddText(Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                               float fontSize, Color color) {
  auto* text = AddRect(parent, name, position, size)->gameObject()->AddComponent<Text>();
  text->SetFontSize(fontSize);
  text->SetColor(color);
  text->SetAlignment(TextAnchor::MiddleCenter);
  // The text takes no pointer hits, so a press on a button's label reaches the image that the
  // button uses.
  text->SetRaycastTarget(false);
  return text;
}

// The image is both the button's background and its target graphic. The label is its child, with
// the same size and no offset, which centres the text on it.
Button* PlatformOverlay::AddButton(Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                                   const std::string& label, Color color) {
  Image* image = AddImage(parent, name, position, size, color);
  auto* button = image->gameObject()->AddComponent<Button>();
  button->SetTargetGraphic(image);
  AddText(image->transform(), "Label", {}, size, 48, Color::white())->SetText(label);
  return button;
}

}  // namespace engine::platform_internal
