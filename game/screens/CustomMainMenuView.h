#pragma once
// CustomMainMenuView: the game's main menu, the view of MAIN_MENU over the character of the level.
// Around the play area sit the avatar chooser with the player's nickname, the shop, the world's
// milestone strip, the level label (the number of the next post of the photo feed), the level's
// story title, the avatar reminder badge, and, for the A/B variants with the meta layer, the meta
// button, its currency and the room-gallery button.
//
// The character listens to OnAvatarSelected (stores "AvatarIndex" and switches the body) and to
// OnAvatarSelectionDone, and calls InitWorldText and HideCharacterSelectionButton; the game manager
// calls DisplayAvatarAlert. One per level scene (Find).
//
// The feed button opens the photo feed over the menu; a post tapped there opens alone (only in a feed
// the menu opened: the feed shown over the success screen opens nothing), and its play button replays
// the post's level.
//
// Sections: [set-up] [show and hide] [buttons] [avatar chooser] [feed] [meta]
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/persistent/SettingsKeys.h"
#include "game/screens/CustomizableMainMenuView.h"

namespace engine {
class Image;
class InputField;
class Sprite;
class Text;
}  // namespace engine
class AvatarManagerUI;
class Instagram;
class InstagramPost;
class MilestoneModel;
class MilestoneProgressView;

class CustomMainMenuView : public CustomizableMainMenuView {
  ATELIER_OBJECT(CustomMainMenuView, CustomizableMainMenuView)
 public:
  static inline const std::vector<std::string> kNicknames = {"Zenalu"};
  // Settings keys (1 until first opened).
  static constexpr const char* kFeedFirstOpened = SettingsKeys::kFeedFirstOpened.key;
  static constexpr const char* kShopFirstOpened = SettingsKeys::kShopFirstOpened.key;
  static constexpr const char* kAvatarStartFirstOpened = SettingsKeys::kAvatarStartFirstOpened.key;
  static constexpr const char* kAvatarFirstOpened = SettingsKeys::kAvatarFirstOpened.key;

  // The scene's main menu (null when the scene has none).
  static CustomMainMenuView* Find();

  // An avatar was chosen in the chooser (its index).
  engine::Event<int> OnAvatarSelected;
  // The chooser closed (fromUI: by the player).
  engine::Event<bool> OnAvatarSelectionDone;

  // The variant has the meta layer; its button from the second level on, the gallery from the fourth.
  static bool MetaEnabled();
  static bool MetaButtonEnabled();
  static bool GalleryEnabled();

  // ---- [set-up]
  void Init() override;
  // Sets the chooser up; on the very first level it opens by itself once, else the main buttons show.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // ---- [show and hide]
  void Show(bool isInstant) override;
  void Hide(bool isInstant) override;

  // ---- [buttons]
  // Settings, play area, cross-promotion and the meta buttons by the variant.
  void SetMainButtons(bool enable);
  // The row of the avatar button, the shop button and the milestone strip.
  void ShowCharacterSelectionButton();
  void HideCharacterSelectionButton();
  void InitWorldText(const std::string& title);
  void DisplayAvatarAlert();
  void HideAvatarAlert();

  // ---- [avatar chooser]
  void OpenCharacterSelection();
  void OpenCharacterSelection(int index, bool isAuto);
  void HideCharacterSelection();
  AvatarManagerUI* avatarManager() const { return _characterSelection.get(); }
  bool characterSelectionOpen() const;

  // ---- [feed]
  // The feed over the menu: the button row, the main buttons and the level label give way.
  void OpenInstagramFeed();
  // The post of a feed cell alone, in place of the feed; ignored unless the menu opened the feed.
  void SelectInstagramPost(int32_t level, engine::Sprite* sprite, int32_t likes);
  // Back from the single post to the feed.
  void HideInstagramPost();
  bool instagramFeedOpen() const { return _feedOpen; }

  // ---- [meta]
  void OpenMeta();
  void OpenGallery();
  // The settings panel of the level UI; the level gallery's own scene.
  void OpenSettings();
  void OpenLevels();

  // Designer fields.
  engine::Ref<engine::GameObject> _playButton;
  engine::Ref<engine::GameObject> _playButtonCollider;
  engine::Ref<AvatarManagerUI> _characterSelection;  // the chooser panel
  engine::Ref<engine::GameObject> _characterSelectionButton;
  engine::Ref<engine::GameObject> _avatarAlert;
  engine::Ref<engine::Image> _avatarButtonIcon;  // shows the chosen avatar's thumbnail (may be unset)
  engine::Ref<engine::InputField> _nickname;
  engine::Ref<InstagramPost> _instagramPost;  // the single post
  engine::Ref<Instagram> _instagramFeed;
  engine::Ref<engine::GameObject> _instagramButton;
  engine::Ref<engine::GameObject> _customShopButton;
  engine::Ref<engine::GameObject> _settings;      // the settings panel's button
  engine::Ref<engine::GameObject> _levelsButton;  // opens the level gallery
  engine::Ref<MilestoneProgressView> _milestoneProgressView;
  engine::Ref<MilestoneModel> _milestoneModel;
  engine::Ref<engine::GameObject> _crossPromo;
  engine::Ref<engine::Text> _storyTextLabel;
  engine::Ref<engine::GameObject> _metaButton;
  engine::Ref<engine::GameObject> _metaCurrency;
  engine::Ref<engine::GameObject> _galleryButton;

 protected:
  // prefix + (posts of the photo feed + 1).
  void WriteMenuLabel() override;

 private:
  static int CurrentLevel();
  void FillNickname();
  void ShowChosenAvatar(int index);
  // The feed's close button: the menu takes its buttons back.
  void OnInstagramFeedClosed();
  void SetMenuInput(bool interactable, bool blocksRaycasts);

  engine::Ref<engine::CanvasGroup> _group;
  engine::Ref<Instagram> _listenedFeed;  // the feed whose OnInstagramFeedClosed is followed
  bool _feedOpen = false;
};
