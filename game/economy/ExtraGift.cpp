/*
 * Builds a random offer of locked items, then waits for a rewarded video to unlock them all
 * together. Setup fills _items and resets _isLocked; AskGift sets the lock and requests the video;
 * the ad events act only while that lock is held, leading to Grant or to OnGiftCanceled. Listeners
 * must subscribe before Setup, since an empty offer is cancelled inside that call. Neither outcome
 * hides the panel, which is left to whoever calls Hide.
 */
#include "game/economy/ExtraGift.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "game/economy/ExtraGiftCell.h"
#include "game/economy/InventoryManager.h"
#include "game/framework/ActiveSwitch.h"
#include "game/framework/ExtensionMethods.h"
#include "game/services/CustomAds.h"
#include "game/state/CustomGameManager.h"

ATELIER_REFLECT(ExtraGift) {
  b.Field("_accessoryAmount", &ExtraGift::_accessoryAmount)
      .Field("_cells", &ExtraGift::_cells)
      .Field("_emitters", &ExtraGift::_emitters)
      .Field("_buttons", &ExtraGift::_buttons)
      .Method("Setup", &ExtraGift::Setup)
      .Method("AskGift", &ExtraGift::AskGift)
      .Method("CancelGift", &ExtraGift::CancelGift)
      .Method("Hide", &ExtraGift::Hide);
}

using BaseTemplate::Behaviours::SetActive;
using RVType = CustomAds::RVType;

void ExtraGift::Awake() { _group = GetComponent<engine::CanvasGroup>(); }

void ExtraGift::OnEnable() {
  CustomAds::OnRewardValidated.Add(this, [this](RVType type) {
    if (type == RVType::GIFT && _isLocked) Grant();
  });
  CustomAds::OnRewardCanceled.Add(this, [this](RVType type) {
    // The lock is kept after a cancelled video, so AskGift does nothing more until Setup builds a
    // new offer.
    if (type == RVType::GIFT && _isLocked) OnGiftCanceled.Invoke();
  });
}

void ExtraGift::OnDisable() {
  CustomAds::OnRewardValidated.Remove(this);
  CustomAds::OnRewardCanceled.Remove(this);
}

void ExtraGift::Setup() {
  _items.clear();
  _isLocked = false;
  SetActive(_buttons, true);
  InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory) engine::Log::Error("ExtraGift: the scene has no InventoryManager; the gift has nothing to offer");
  // The cheapest locked coin item of each run of items of one type.
  if (inventory) {
    // A lookup is made whenever the type differs from the previous item's, so types A A B A give
    // three lookups, A twice. One pick per type therefore relies on galleryObjects being grouped
    // by type. Null entries do not end a run, and a type with nothing on sale adds nothing.
    const std::string* runType = nullptr;
    for (const engine::Ref<ItemObject>& ref : inventory->galleryObjects) {
      const ItemObject* item = ref.get();
      if (!item || (runType && *runType == item->itemType)) continue;
      runType = &item->itemType;
      if (const ItemObject* cheapest = inventory->GetCheapestItemByType(item->itemType)) _items.push_back(cheapest);
    }
  }
  if (_items.empty()) {
    Hide();
    OnGiftCanceled.Invoke();
    return;
  }
  // Shuffles in place: each position swaps with a random one from itself to the end, the upper
  // bound being exclusive. It must come before the cut below, or the same leading types would be
  // kept each time.
  for (size_t i = 0; i + 1 < _items.size(); ++i) {
    const int j = engine::Random::Range(static_cast<int>(i), static_cast<int>(_items.size()));
    std::swap(_items[i], _items[static_cast<size_t>(j)]);
  }
  // With five candidates and an amount of 3, three remain; with two, both remain and no null is
  // appended. A negative amount is raised to 0 before the cast, which would otherwise turn it into
  // a huge size.
  _items.resize(std::min(_items.size(), static_cast<size_t>(std::max(0, _accessoryAmount))));
  for (size_t i = 0; i < _cells.size(); ++i) {
    ExtraGiftCell* cell = _cells[i].get();
    if (!cell) continue;
    if (i < _items.size()) cell->Setup(_items[i]);
    else cell->Hide();
  }
  ExtensionMethods::SetLayoutActive(_group.get(), true);
}

void ExtraGift::AskGift() {
  if (_isLocked) return;
  // The lock is set before the request because the event handlers ignore gift events without it,
  // even one raised during the call.
  _isLocked = true;
  auto* game = dynamic_cast<CustomGameManager*>(GameManager::Instance());
  if (game && game->AskGift()) return;
  // No video came up: the button can be pressed again.
  _isLocked = false;
  engine::Log::Warning("ExtraGift: no video could be shown; the gift is still offered");
}

void ExtraGift::CancelGift() { OnGiftCanceled.Invoke(); }

void ExtraGift::Hide() { ExtensionMethods::SetLayoutActive(_group.get(), false); }

void ExtraGift::Grant() {
  // Unlocks every entry of _items, whether or not a cell shows it, so the panel needs at least as
  // many cells as items offered.
  for (const ItemObject* item : _items) InventoryManager::UnlockItem(item);
  for (const engine::Ref<ExtraGiftCell>& cell : _cells)
    if (cell && cell->gameObject()->activeSelf()) cell->Activate();
  for (const engine::Ref<engine::ParticleSystem>& emitter : _emitters)
    if (emitter) emitter->Play();
  // With the buttons gone, the gift cannot be refused or requested again during the delay before
  // OnGiftValidated.
  SetActive(_buttons, false);
  StartRoutine(AnnounceValidated());
}

engine::Routine ExtraGift::AnnounceValidated() {
  co_await engine::Seconds(kValidatedDelay);
  OnGiftValidated.Invoke();
}
