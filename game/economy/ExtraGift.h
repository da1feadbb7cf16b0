#pragma once
// The extra gift panel: a few locked shop items at once, the cheapest of each kind in a random
// order, in exchange for a rewarded video. The success screen listens to its outcome
// (OnGiftValidated, OnGiftCanceled). Nothing in the game sets it up yet: IsAvailable() answers
// false.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
class ParticleSystem;
}  // namespace engine
class ExtraGiftCell;
class ItemObject;

class ExtraGift : public engine::Component {
  ATELIER_OBJECT(ExtraGift, engine::Component)
 public:
  static constexpr float kValidatedDelay = 2.0f;  // seconds from the grant to OnGiftValidated

  static inline engine::Event<> OnGiftValidated;
  static inline engine::Event<> OnGiftCanceled;

  static bool IsAvailable() { return false; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Builds the offer from the shop's items and shows the panel; with no locked coin item in the
  // shop it hides and cancels at once.
  void Setup();
  // The video button: asks the game manager for the gift video (once; again when none could show).
  void AskGift();
  // The refuse button.
  void CancelGift();
  void Hide();

  const std::vector<const ItemObject*>& items() const { return _items; }
  bool isLocked() const { return _isLocked; }

  // Designer fields.
  int _accessoryAmount = 3;
  std::vector<engine::Ref<ExtraGiftCell>> _cells;
  std::vector<engine::Ref<engine::ParticleSystem>> _emitters;
  engine::Ref<engine::GameObject> _buttons;

 private:
  void Grant();
  engine::Routine AnnounceValidated();

  bool _isLocked = false;
  std::vector<const ItemObject*> _items;
  engine::Ref<engine::CanvasGroup> _group;
};
