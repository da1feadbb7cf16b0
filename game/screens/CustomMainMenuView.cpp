/*
 * Runs the main menu around its side panels: the avatar chooser, the settings and the photo feed.
 * The menu's controls form two groups, SetMainButtons and the character-selection button calls,
 * which give way together when a panel opens and return together when it closes. _feedOpen records
 * that the feed was opened from this menu, so that feed events at other times leave it alone.
 * Panel and avatar listeners last from OnEnable to OnDisable, those of the meta SDK from Init to
 * OnDestroy. Saved flags make the automatic first opening and the first-time analytics events
 * happen once.
 */
#include "game/screens/CustomMainMenuView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/data/SettingsStore.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/economy/AvatarManagerUI.h"
#include "game/economy/AvatarUI.h"
#include "game/framework/ActiveSwitch.h"
#include "game/meta/QuillonSDK.h"
#include "game/remote/ABTests.h"
#include "game/screens/Gallery.h"
#include "game/screens/Instagram.h"
#include "game/screens/InstagramPost.h"
#include "game/services/Settings.h"
#include "game/state/GameManager.h"
#include "game/state/MilestoneModel.h"
#include "game/views/MilestoneProgressView.h"

using BaseTemplate::Behaviours::SetActive;

// OpenCharacterSelection has two overloads; the cast registers the one without arguments, which
// counts as an opening by the player.
ATELIER_REFLECT(CustomMainMenuView) {
  b.Field("_playButton", &CustomMainMenuView::_playButton)
      .Field("_playButtonCollider", &CustomMainMenuView::_playButtonCollider)
      .Field("_characterSelection", &CustomMainMenuView::_characterSelection)
      .Field("_characterSelectionButton", &CustomMainMenuView::_characterSelectionButton)
      .Field("_avatarAlert", &CustomMainMenuView::_avatarAlert)
      .Field("_avatarButtonIcon", &CustomMainMenuView::_avatarButtonIcon)
      .Field("_nickname", &CustomMainMenuView::_nickname)
      .Field("_customShopButton", &CustomMainMenuView::_customShopButton)
      .Field("_milestoneProgressView", &CustomMainMenuView::_milestoneProgressView)
      .Field("_milestoneModel", &CustomMainMenuView::_milestoneModel)
      .Field("_crossPromo", &CustomMainMenuView::_crossPromo)
      .Field("_storyTextLabel", &CustomMainMenuView::_storyTextLabel)
      .Field("_metaButton", &CustomMainMenuView::_metaButton)
      .Field("_metaCurrency", &CustomMainMenuView::_metaCurrency)
      .Field("_galleryButton", &CustomMainMenuView::_galleryButton)
      .Field("_settings", &CustomMainMenuView::_settings)
      .Field("_levelsButton", &CustomMainMenuView::_levelsButton)
      .Field("_instagramPost", &CustomMainMenuView::_instagramPost)
      .Field("_instagramFeed", &CustomMainMenuView::_instagramFeed)
      .Field("_instagramButton", &CustomMainMenuView::_instagramButton)
      .Method("OpenInstagramFeed", &CustomMainMenuView::OpenInstagramFeed)
      .Method("HideInstagramPost", &CustomMainMenuView::HideInstagramPost)
      .Method("OpenCharacterSelection", static_cast<void (CustomMainMenuView::*)()>(&CustomMainMenuView::OpenCharacterSelection))
      .Method("HideCharacterSelection", &CustomMainMenuView::HideCharacterSelection)
      .Method("OpenMeta", &CustomMainMenuView::OpenMeta)
      .Method("OpenGallery", &CustomMainMenuView::OpenGallery)
      .Method("HideAvatarAlert", &CustomMainMenuView::HideAvatarAlert)
      .Method("OpenSettings", &CustomMainMenuView::OpenSettings)
      .Method("OpenLevels", &CustomMainMenuView::OpenLevels);
}

// ---------------------------------------------------------------- [set-up]

CustomMainMenuView* CustomMainMenuView::Find() {
  engine::Engine* engine = engine::Engine::TryCurrent();
  return engine ? engine->FindObjectOfType<CustomMainMenuView>() : nullptr;
}

int CustomMainMenuView::CurrentLevel() {
  GameManager* game = GameManager::Instance();
  // Without a manager the level reads as 0, which keeps the meta and gallery buttons hidden.
  return game ? game->CurrentLevel() : 0;
}

// An unknown variant plays as the control: no meta.
bool CustomMainMenuView::MetaEnabled() { return ABTests::IsAnyMetaActive(); }
// Level indices start at 0, so in a meta variant this button appears from index 1 and the gallery
// button from index 3.
bool CustomMainMenuView::MetaButtonEnabled() { return MetaEnabled() && CurrentLevel() > 0; }
bool CustomMainMenuView::GalleryEnabled() { return MetaEnabled() && CurrentLevel() > 2; }

void CustomMainMenuView::Init() {
  // Looked up once and kept; SetMenuInput does nothing when the object has no canvas group.
  if (!_group) _group = GetComponent<engine::CanvasGroup>();
  CustomizableMainMenuView::Init();
  // In the meta variants the menu follows the facade until it is destroyed: the meta and the gallery
  // get the coin count as they open, collected passive earnings come back as coins.
  if (MetaEnabled() && Quillon::QuillonSDK::Api().ready()) {
    Quillon::QuillonSDK& sdk = Quillon::QuillonSDK::Api();
    // Captures nothing and looks up the manager on each call, so the count sent is that of the
    // moment of opening, not of this set-up.
    auto pushCoins = [] {
      if (GameManager* game = GameManager::Instance()) Quillon::QuillonSDK::Api().UpdateMetaCash(game->Currency());
    };
    sdk.AddOnMetaOpenListener(this, pushCoins);
    sdk.AddOnGalleryOpenListener(this, pushCoins);
    // The amount is added to the coins held when the earnings arrive, so coins gained or spent in
    // between are kept.
    sdk.AddOnPassiveEarningsReceived(this, [](int32_t amount) {
      if (GameManager* game = GameManager::Instance()) game->SetCurrency(game->Currency() + amount);
    });
  }
}

void CustomMainMenuView::Start() {
  AvatarManagerUI* chooser = _characterSelection.get();
  if (chooser) {
    // The chooser is set up before its stored index is used for the button's icon and for the
    // opening below.
    chooser->Setup();
    ShowChosenAvatar(chooser->StoredIndex());
  }
  // Both conditions are needed: first level and saved flag still 1. The flag is cleared as soon as
  // the chooser has opened, so it opens by itself once and later starts take the other branch.
  if (CurrentLevel() == 0 && SettingsKeys::kAvatarStartFirstOpened.Get() == 1) {
    OpenCharacterSelection(chooser ? chooser->StoredIndex() : 0, true);
    SettingsKeys::kAvatarStartFirstOpened.Set(0);
  } else {
    SetActive(_characterSelection, false);
    SetMainButtons(true);
    ShowCharacterSelectionButton();
  }
  HandleStoreNotif();
}

void CustomMainMenuView::ShowChosenAvatar(int index) {
  engine::Image* icon = _avatarButtonIcon.get();
  AvatarManagerUI* chooser = _characterSelection.get();
  // An index outside 0 to avatarCount() - 1 leaves the icon as it is; this also guards the cast to
  // an unsigned index below, where -1 would become a huge number.
  if (!icon || !chooser || index < 0 || index >= chooser->avatarCount()) return;
  icon->SetSprite(chooser->_avatars[static_cast<size_t>(index)].thumbnail.get());
}

void CustomMainMenuView::OnEnable() {
  // Passes the chooser's class-wide event on as the menu's own, so listeners of the menu need not
  // know AvatarUI, then updates the button's icon.
  AvatarUI::OnAvatarSelected.Add(this, [this](int index) {
    OnAvatarSelected.Invoke(index);
    ShowChosenAvatar(index);
  });
  if (Instagram* feed = _instagramFeed.get()) {
    feed->OnInstagramFeedClosed.Add(this, [this] { OnInstagramFeedClosed(); });
    // Remembers the feed that was actually subscribed to. OnDisable removes the listener from that
    // one, even if _instagramFeed points elsewhere by then.
    _listenedFeed = feed;
  }
  // The menu's buttons give way to the settings panel while it shows.
  Settings::OnSettingsActivity.Add(this, [this](bool shown) {
    SetMainButtons(!shown);
    if (shown)
      HideCharacterSelectionButton();
    else
      ShowCharacterSelectionButton();
  });
}

void CustomMainMenuView::OnDisable() {
  AvatarUI::OnAvatarSelected.Remove(this);
  Settings::OnSettingsActivity.Remove(this);
  if (Instagram* feed = _listenedFeed.get()) feed->OnInstagramFeedClosed.Remove(this);
  // Cleared after the removal, so OnDestroy does not go to the same feed a second time.
  _listenedFeed = nullptr;
}

// Repeats the removals of OnDisable, so no handler that captured this outlives the menu even if
// OnDisable did not run. The SDK listeners are dropped only here, because they are meant to work
// while the menu is disabled.
void CustomMainMenuView::OnDestroy() {
  AvatarUI::OnAvatarSelected.Remove(this);
  Settings::OnSettingsActivity.Remove(this);
  if (Instagram* feed = _listenedFeed.get()) feed->OnInstagramFeedClosed.Remove(this);
  _listenedFeed = nullptr;
  // Find() may give null, in which case there is nothing to unregister and the teardown goes on.
  if (Quillon::QuillonSDK* sdk = Quillon::QuillonSDK::Find()) {
    sdk->RemoveOnMetaOpenListener(this);
    sdk->RemoveOnGalleryOpenListener(this);
    sdk->RemoveOnPassiveEarningsReceived(this);
  }
  CustomizableMainMenuView::OnDestroy();
}

// ---------------------------------------------------------------- [show and hide]

void CustomMainMenuView::WriteMenuLabel() {
  // The level shown is the next post of the photo feed.
  if (engine::Text* label = m_Level.get())
    label->SetText(m_LevelPrefix + std::to_string(SettingsKeys::kInstagramPostAmount.Get() + 1));
}

void CustomMainMenuView::Show(bool isInstant) {
  // The shop's badge follows the coins of the moment (they change in the shop and the chooser).
  HandleStoreNotif();
  CustomizableMainMenuView::Show(isInstant);
  // Start may have opened the chooser by itself, which hides the strip; without this test Show
  // would bring it back while the chooser is up.
  if (MilestoneProgressView* strip = _milestoneProgressView.get(); strip && !characterSelectionOpen())
    strip->gameObject()->SetActive(true);
}

void CustomMainMenuView::Hide(bool isInstant) {
  // The cross promotion goes at once, before the base class hides the rest, whatever isInstant
  // says.
  SetActive(_crossPromo, false);
  CustomizableMainMenuView::Hide(isInstant);
}

// ---------------------------------------------------------------- [buttons]

void CustomMainMenuView::SetMainButtons(bool enable) {
  SetActive(_settings, enable);
  // Gallery mode has no play area at all.
  SetActive(_playButton, enable && !_showGalleryButtonsGroup);
  // Uses the same condition as the button itself. If the two differed, the play area could react
  // without a visible button, or the other way round.
  SetActive(_playButtonCollider, enable && !_showGalleryButtonsGroup);
  SetActive(_crossPromo, enable);
  // Passing true does not bring back everything: the meta objects keep their own conditions. In a
  // meta variant at level index 0 only the currency shows, at 1 the meta button joins it, and at 3
  // the gallery button.
  SetActive(_metaButton, enable && MetaButtonEnabled());
  SetActive(_metaCurrency, enable && MetaEnabled());
  SetActive(_galleryButton, enable && GalleryEnabled());
  SetActive(_levelsButton, enable);
}

// Covers the feed button, the shop button and the milestone strip as well as the avatar button.
// HideCharacterSelectionButton has to name the same objects, or one would be left standing beside
// an open panel.
void CustomMainMenuView::ShowCharacterSelectionButton() {
  SetActive(_characterSelectionButton, true);
  SetActive(_instagramButton, true);
  SetActive(_customShopButton, true);
  SetActive(_milestoneProgressView, true);
}

void CustomMainMenuView::HideCharacterSelectionButton() {
  SetActive(_characterSelectionButton, false);
  SetActive(_instagramButton, false);
  SetActive(_customShopButton, false);
  SetActive(_milestoneProgressView, false);
}

void CustomMainMenuView::InitWorldText(const std::string& title) {
  if (engine::Text* label = _storyTextLabel.get()) label->SetText(title);
}

void CustomMainMenuView::DisplayAvatarAlert() { SetActive(_avatarAlert, true); }
void CustomMainMenuView::HideAvatarAlert() { SetActive(_avatarAlert, false); }

// ---------------------------------------------------------------- [avatar chooser]

bool CustomMainMenuView::characterSelectionOpen() const {
  AvatarManagerUI* chooser = _characterSelection.get();
  // Read from the object itself rather than from a separate flag, so it holds for automatic
  // openings as well.
  return chooser && chooser->gameObject()->activeSelf();
}

void CustomMainMenuView::OpenCharacterSelection() {
  AvatarManagerUI* chooser = _characterSelection.get();
  OpenCharacterSelection(chooser ? chooser->StoredIndex() : 0, false);
}

void CustomMainMenuView::OpenCharacterSelection(int index, bool isAuto) {
  if (AvatarManagerUI* chooser = _characterSelection.get()) {
    chooser->gameObject()->SetActive(true);
    chooser->UpdateSetup();
    // Counted after UpdateSetup, so the scroll position fits the refreshed list.
    const int entries = static_cast<int>(chooser->entries().size());
    if (auto* scroll = chooser->GetComponentInChildren<engine::ScrollRect>(true))
      if (engine::Scrollbar* bar = scroll->horizontalScrollbar())
        bar->SetValue(entries > 1 ? static_cast<float>(index) / static_cast<float>(entries - 1) : 0.0f);
  }
  FillNickname();
  HideCharacterSelectionButton();
  SetMainButtons(false);
  // An automatic opening is not reported and leaves kAvatarFirstOpened alone, so the first opening
  // by the player still counts as the first.
  if (isAuto) return;
  // The first opening sends both events, FirstOpened and then Opened; later ones send only the
  // second.
  if (SettingsKeys::kAvatarFirstOpened.Get() == 1) {
    engine::Analytics::Primary().Design("Avatar:FirstOpened", 1);
    SettingsKeys::kAvatarFirstOpened.Set(0);
  }
  engine::Analytics::Primary().Design("Avatar:Opened", 1);
}

void CustomMainMenuView::FillNickname() {
  engine::InputField* field = _nickname.get();
  if (!field) return;
  if (SettingsKeys::kNickname.Exists()) {
    field->SetTextWithoutNotify(SettingsKeys::kNickname.Get());
  } else {
    const int pick = engine::Random::Range(0, static_cast<int>(kNicknames.size()));
    // The suggested name is only put in the field here. It is saved when the chooser closes, so a
    // player who leaves it unchanged keeps it from then on.
    field->SetTextWithoutNotify(kNicknames[static_cast<size_t>(pick)]);
  }
}

void CustomMainMenuView::HideCharacterSelection() {
  // Raised while the chooser is still active and before the nickname is stored, so a listener that
  // reads the saved name here gets the earlier one.
  OnAvatarSelectionDone.Invoke(true);
  SetActive(_characterSelection, false);
  // An emptied field is not saved: the earlier nickname stays, or a new suggestion is drawn next
  // time if there was none.
  if (engine::InputField* field = _nickname.get(); field && !field->text().empty()) {
    SettingsKeys::kNickname.Set(field->text());
    engine::PlayerPrefs::Save();
  }
  SetMainButtons(true);
  ShowCharacterSelectionButton();
  HandleStoreNotif();
}

// ---------------------------------------------------------------- [feed]

void CustomMainMenuView::SetMenuInput(bool interactable, bool blocksRaycasts) {
  // The two switches are set apart because the callers mix them: the open feed uses false and
  // false, an open post true and false, and the closed feed true and true.
  if (engine::CanvasGroup* group = _group.get()) {
    group->SetInteractable(interactable);
    group->SetBlocksRaycasts(blocksRaycasts);
  }
}

void CustomMainMenuView::OpenInstagramFeed() {
  Instagram* feed = _instagramFeed.get();
  // The check comes before anything in the menu is changed, so a missing feed leaves the buttons
  // and the input working.
  if (!feed) {
    engine::Log::Error("Main menu: _instagramFeed is not set; the feed cannot open");
    return;
  }
  feed->gameObject()->SetActive(true);
  feed->Show();
  // From here on OnInstagramFeedClosed and SelectInstagramPost react; without the flag both return
  // at once.
  _feedOpen = true;
  HideCharacterSelectionButton();
  SetMenuInput(false, false);
  SetMainButtons(false);
  // Only the text component is disabled, and OnInstagramFeedClosed enables it again.
  if (auto* label = m_Level.get()) label->SetEnabled(false);
  if (SettingsKeys::kFeedFirstOpened.Get() == 1) {
    engine::Analytics::Primary().Design("Feed:FirstOpened", 1);
    SettingsKeys::kFeedFirstOpened.Set(0);
  }
  engine::Analytics::Primary().Design("Feed:Opened", 1);
}

void CustomMainMenuView::OnInstagramFeedClosed() {
  // The feed also closes by itself after the fly-out of the end of a level: the menu is not there then.
  if (!_feedOpen) return;
  // Cleared before the panels are switched off, so a HideInstagramPost coming after this point no
  // longer brings the feed back.
  _feedOpen = false;
  SetActive(_instagramFeed, false);
  // A post may still be open over the feed, so it is closed as well before the menu returns.
  SetActive(_instagramPost, false);
  ShowCharacterSelectionButton();
  SetMenuInput(true, true);
  SetMainButtons(true);
  if (auto* label = m_Level.get()) label->SetEnabled(true);
}

void CustomMainMenuView::SelectInstagramPost(int32_t level, engine::Sprite* sprite, int32_t likes) {
  if (!_feedOpen) return;
  InstagramPost* post = _instagramPost.get();
  if (!post) {
    engine::Log::Error("Main menu: _instagramPost is not set; the post cannot open");
    return;
  }
  post->gameObject()->SetActive(true);
  post->Setup(level, sprite, likes);
  // The feed is only put out of sight and _feedOpen stays true; that is how HideInstagramPost
  // knows to show it again.
  SetActive(_instagramFeed, false);
  SetMenuInput(true, false);
}

void CustomMainMenuView::HideInstagramPost() {
  SetActive(_instagramPost, false);
  // After the feed has been closed the post goes alone, and the feed does not reappear over the
  // menu.
  if (_feedOpen) SetActive(_instagramFeed, true);
}

// ---------------------------------------------------------------- [meta]

void CustomMainMenuView::OpenMeta() {
  // The SDK must be ready as well as the variant active. No coin count is passed here, since the
  // listener added in Init sends it as the meta opens.
  if (MetaEnabled() && Quillon::QuillonSDK::Api().ready()) Quillon::QuillonSDK::Api().OpenMeta();
}

void CustomMainMenuView::OpenSettings() {
  // The buttons are not touched here: they give way through the OnSettingsActivity handler, which
  // also covers settings opened from elsewhere.
  if (Settings* settings = Settings::Find()) settings->ShowSettings();
}

void CustomMainMenuView::OpenLevels() {
  // This is the game's own level gallery and has no meta condition, unlike OpenGallery below,
  // which goes through the SDK. A failed load is only logged and the menu stays as it was.
  if (!Gallery::Open()) engine::Log::Error("Main menu: the level gallery could not be loaded");
}

void CustomMainMenuView::OpenGallery() {
  if (MetaEnabled() && Quillon::QuillonSDK::Api().ready()) Quillon::QuillonSDK::Api().OpenGallery();
}
