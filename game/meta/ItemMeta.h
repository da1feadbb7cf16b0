#pragma once
// An item object of a room scene (a top-level object): its id links it to its ItemMetaData. It
// starts hidden; bought items appear at once when the room loads, or with their unlock effects
// right after a purchase; decorations tint it.
//
// Sections: [effects] [decorations] [item]
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "game/meta/MetaData.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Renderer;
class Material;
class Transform;
}  // namespace engine

namespace Quillon::Meta {

// [effects] How an item is brought into view.
class IItemUnlockEffect {
 public:
  virtual ~IItemUnlockEffect() = default;
  virtual void Play() = 0;
  virtual void InstantAppear() = 0;
  virtual void Hide() = 0;
};

class ItemUnlockInstant : public engine::Component, public IItemUnlockEffect {
  ATELIER_OBJECT(ItemUnlockInstant, engine::Component)
 public:
  void Play() override;
  void InstantAppear() override;
  void Hide() override;
};

class ItemUnlockParticle : public engine::Component, public IItemUnlockEffect {
  ATELIER_OBJECT(ItemUnlockParticle, engine::Component)
 public:
  void Play() override;
  void InstantAppear() override {}
  void Hide() override {}
  engine::Ref<engine::ParticleSystem> effect;
};

class ItemUnlockScaleUp : public engine::Component, public IItemUnlockEffect {
  ATELIER_OBJECT(ItemUnlockScaleUp, engine::Component)
 public:
  void Play() override;
  void InstantAppear() override;
  void Hide() override;

  engine::AnimationCurve animationCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float duration = 0.5f;
  float delayToStart = 0;
  engine::Ref<engine::Transform> myTransform;
  engine::Vector3 _finalScale{1, 1, 1};

 private:
  engine::Transform* Target();
  engine::Routine ScaleUp();
  bool _finalKnown = false;
};

// [decorations]
class IItemDecoration {
 public:
  virtual ~IItemDecoration() = default;
  virtual void Setup(int32_t index, engine::Color colour) = 0;
};

struct DecorationRenderer {
  engine::Ref<engine::Renderer> renderer;
  std::vector<int32_t> MaterialsIndex;
  ATELIER_RECORD(DecorationRenderer)
};

class ItemDecorationColor : public engine::Component, public IItemDecoration {
  ATELIER_OBJECT(ItemDecorationColor, engine::Component)
 public:
  // "_Color" = colour on each listed slot (per-slot override blocks; the shared materials stay).
  void Setup(int32_t index, engine::Color colour) override;
  void SetColor1() { Setup(1, color1); }
  void SetColor2() { Setup(2, color2); }

  engine::Color color0 = engine::Color(1, 1, 1, 1);
  engine::Color color1 = engine::Color(1, 1, 1, 1);
  engine::Color color2 = engine::Color(1, 1, 1, 1);
  std::vector<DecorationRenderer> renderersToDecorate;
};

class ItemDecorationMaterial : public engine::Component, public IItemDecoration {
  ATELIER_OBJECT(ItemDecorationMaterial, engine::Component)
 public:
  void Setup(int32_t index, engine::Color colour) override;
  std::vector<engine::Ref<engine::Renderer>> renderers;
  std::vector<engine::Ref<engine::Material>> materials;
};

// [item]
class ItemMeta : public engine::Component {
  ATELIER_OBJECT(ItemMeta, engine::Component)
 public:
  void Awake() override;

  void InstantActivate();
  // Also applies the decoration `index` of the item's colours (0 when out of range).
  void InstantActivate(int32_t index, const ItemMetaData& item);
  void ActivateWithAnimation();
  void UpdateDecoration(int32_t index, engine::Color colour);
  void Bounce();
  void HideOtherItems();
  engine::Vector3 Pivot() const;
  bool shown() const { return _shown; }

  ItemMetaRef itemMetaRef;
  std::vector<engine::Ref<engine::GameObject>> hideOtherItems;
  engine::Ref<engine::Transform> uiPivot;
  engine::Ref<engine::GameObject> splashParticle;

 private:
  std::vector<IItemUnlockEffect*> Effects() const;
  bool _shown = false;
};

}  // namespace Quillon::Meta
