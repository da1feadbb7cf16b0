/*
 * Builds the avatar chooser from a single template child and keeps its entries current. Setup
 * clones the template, then pairs entries with avatars by position and hands each its data and the
 * stored choice. While enabled, two static events lead to UpdateSetup, which passes the refresh on
 * to the entries.
 */
#include "game/economy/AvatarManagerUI.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "game/economy/AvatarUI.h"
#include "game/economy/InventoryManager.h"
#include "game/persistent/SettingsKeys.h"
#include "game/services/CustomAds.h"

ATELIER_REFLECT_RECORD(AvatarStruct) { b.Field("thumbnail", &AvatarStruct::thumbnail).Field("item", &AvatarStruct::item); }

ATELIER_REFLECT(AvatarManagerUI) {
  b.Field("_avatars", &AvatarManagerUI::_avatars).Field("_avatarPanel", &AvatarManagerUI::_avatarPanel);
}

// Children without an AvatarUI are skipped, so a position in the result can differ from the child
// index.
std::vector<AvatarUI*> AvatarManagerUI::entries() const {
  std::vector<AvatarUI*> out;
  engine::Transform* panel = _avatarPanel.get();
  if (!panel) return out;
  for (int i = 0; i < panel->childCount(); ++i)
    if (auto* entry = panel->GetChild(i)->GetComponent<AvatarUI>()) out.push_back(entry);
  return out;
}

void AvatarManagerUI::Setup() {
  engine::Transform* panel = _avatarPanel.get();
  if (!panel || panel->childCount() == 0) {
    engine::Log::Error("AvatarManagerUI " + gameObject()->name() +
                       ": _avatarPanel is unset or has no child (its first child is the entry template)");
    return;
  }
  // The template itself serves as the first entry, so four avatars need three copies; a repeated
  // Setup adds none.
  engine::GameObject* entryTemplate = panel->GetChild(0)->gameObject();
  while (panel->childCount() < avatarCount()) engine::Instantiate(entryTemplate, panel);
  std::vector<AvatarUI*> list = entries();
  const int selected = StoredIndex();
  // Bounded by both lists: children beyond the last avatar are left as they are.
  for (size_t i = 0; i < list.size() && i < _avatars.size(); ++i) {
    // Named by index, so a script or a test can tap one entry by name.
    list[i]->gameObject()->SetName("Avatar " + std::to_string(i));
    list[i]->Setup(static_cast<int>(i), _avatars[i].thumbnail.get(), _avatars[i].item.get(), selected);
  }
}

void AvatarManagerUI::UpdateSetup() {
  for (AvatarUI* entry : entries()) entry->UpdateSetup();
}

bool AvatarManagerUI::AreAllItemsUnlocked() const {
  for (const AvatarStruct& avatar : _avatars)
    if (avatar.item && !InventoryManager::ItemIsUnlocked(avatar.item.get())) return false;
  return true;
}

int AvatarManagerUI::StoredIndex() const {
  const int stored = SettingsKeys::kAvatarIndex.Get();
  // With four avatars, a stored 7 or -1 gives 0, so a shortened list still has a valid choice.
  return stored >= 0 && stored < avatarCount() ? stored : 0;
}

void AvatarManagerUI::OnEnable() {
  AvatarUI::OnAvatarSelected.Add(this, [this](int) { UpdateSetup(); });
  CustomAds::OnRVAvailability.Add(this, [this](bool) { UpdateSetup(); });
}

// The handlers capture this and the events are static, so they must be removed before the
// component goes away.
void AvatarManagerUI::OnDisable() {
  AvatarUI::OnAvatarSelected.Remove(this);
  CustomAds::OnRVAvailability.Remove(this);
}
