#pragma once
// Character: the sequencer of a level. It holds the dressed model, the clothes rig, the iron and the
// level's list of steps; it plays the curtain intro, runs the steps one after another, reacts to
// every result (animation triggers, red-skin pulse) and finally puts the model in its end pose for
// the capture screen. One per level scene. The game manager calls StartReal at scene start and
// StartLevel when GAME is entered; the player component calls the input operations while
// isAvailable holds.
//
// Sections: [set-up] [intro and sequencer] [adjust] [accessory step] [reactions] [ending]
//           [end pose and head] [shortcut] [body mesh]
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/physics/RaycastHit.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/ItemSelectionData.h"
#include "game/leveling/LevelTuning.h"
#include "game/items/AccessoryWearing.h"
#include "game/screens/AvatarPose.h"
#include "game/screens/ChatMessage.h"  // the chat's MessageType

namespace engine {
class Animator;
class GameObject;
class Mesh;
class SkinnedMeshRenderer;
class Transform;
struct Ray;
}  // namespace engine
class AccessoryScriptable;
class Chat;
class CustomSuccessView;
class CharacterAvatar;
class CharacterClothAdjust;
class CharacterClothColor;
class CharacterClothResize;
class CharacterClothSmooth;
class CustomGameManager;
class CustomGameView;
class CustomMainMenuView;
class MeshDataScriptable;
class ModificationStatus;
class PaletteColorScriptable;
namespace engine {
class ParticleSystem;
}

class Character : public engine::Component {
  ATELIER_OBJECT(Character, engine::Component)
 public:
  static constexpr const char* kAvatarIndexPrefs = "AvatarIndex";
  static constexpr const char* kShoesAccessoryGroupLowerName = AccessoryWearing::kShoesLowerName;
  static constexpr const char* kNoneName = "None";
  static constexpr const char* kAccessoryHeadSkin = AccessoryWearing::kHeadSkin;
  static constexpr const char* kFeetBlendShapeName = AccessoryWearing::kFeetShape;
  static constexpr const char* kBagAccessoryGroupName = "Bags";  // declared for the item panel
  static constexpr float kRaycastDistance = 100.0f;
  static constexpr float kHeadAnimationSpeed = 400.0f;  // blend-shape weight per second
  static constexpr int kEndPoseHeadBlendShape = 9;
  static constexpr int kCheatCurrency = 99999;
  // Panels of the HUD's first-adjust hint: grab the spot (at the start and after a wrong drop),
  // drag it (while the first objective is dragged).
  static constexpr int kFirstAdjustGrabPanel = 0;
  static constexpr int kFirstAdjustDragPanel = 1;

  // ---- notifications
  engine::Event<bool> OnClothObjectivesDone;  // argument: this was the last adjust cloth
  engine::Event<> OnAllObjectivesDone;        // the accessory step was validated
  engine::Event<bool> OnAccessoryStepStarted;  // argument: the camera is on a resize or ironing close-up

  // ---- lifecycle
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // ---- level flow
  void StartReal();
  void StartLevel();
  void HandleNextGameplay();
  // Whether leaving the step at `gameplayIndex` is the end of a step other than the last one
  // (the intro ends at -1, the last step at count - 1).
  static bool IsEndOfInnerStep(int gameplayIndex, int stepCount);

  void HandleAvatarSelected(int index);
  void HandleAvatarSelectionDone(bool fromUI);

  // ---- adjust
  bool StartAdjustModification(float screenX, float screenY);
  void DoAdjustModification(engine::Vector2 screenPoint);
  void EndAdjustModification();
  // The anchor under a ray (of every "Anchor" hit, the one whose collider sits nearest to its hit
  // point in x and y) and the grab point on the garment behind it. False when either is missing.
  static bool PickAnchor(const engine::Ray& ray, engine::RaycastHit* anchor, engine::RaycastHit* grab);
  void HandleAdjustObjectiveWrong(int score, engine::Vector3 position);
  void HandleAdjustObjectiveDone(engine::Vector3 position);
  void HandleAdjustObjectivesDone();
  void ForceAdjustModification();
  void ForceWrongAdjustModification();

  // ---- resize (CharacterTools.cpp)
  void HandleNextResize();
  void StartResizeModification();
  void UpdateClothSize(float percent);
  void EndClothSize(float percent);
  // Validates the current resize as perfect.
  void ValidateResize();
  // -1 below the perfect window (± `window` of the gauge) around the target's centre, +1 above
  // it, 0 inside (inclusive). The built-in window unless the level's tuning narrows it.
  static int ResizeDirection(float percent, float target, float window = LevelTuning::kResizePerfectWindow);

  // ---- smooth (CharacterTools.cpp)
  void HandleNextSmooth();
  void ActivateIron();
  void StartSmoothModification();
  void DoSmoothModification(engine::Vector3 offset);
  void EndSmoothModification();
  // Clamps a position into the band the iron may reach in front of the main camera.
  static engine::Vector3 HandleToolLimits(engine::Vector3 position);
  void HandleSmoothDone(engine::Vector3 position);
  engine::Vector3 ironTarget() const { return _ironTarget; }
  bool toolActive() const { return _toolActive; }
  int actionIndex() const { return _actionIndex; }

  // ---- accessory step
  void HandleGroupSelected(const ItemSelectionData& data, bool fromPreselection);
  void HandleAccessoryColorSelected(const PaletteColorScriptable* color, bool fromPreselection);
  // Puts a picked accessory (or pattern) of the group on the model.
  void HandleAccessorySelected(const AccessoryScriptable* accessory, const std::string& groupName, bool fromPreselection);
  void HandleAllItemsValidated();

  // ---- reactions and popups
  void PlayReactAnimation();
  void HandlePopupActivity(bool appear);
  int previousReactionIndex() const { return _previousReactionIndex; }

  // ---- ending
  void LaunchEnding();
  void DoLaunchEnding();
  void FinalLaunchEnding();
  // A pose of the end screen: its animator state and its face blend shape (0 = neutral face).
  void HandleEndPoseSelected(const AvatarPose& pose);
  void HandleBackClicked();
  void Unlock() { _waiting = false; }

  // ---- hidden corner-tap shortcut (screen pixels, origin bottom-left)
  void HandleCornerPress(engine::Vector2 screenPoint, engine::Vector2 screenSize);
  int cheatIndex() const { return _cheatIndex; }

  // ---- body mesh
  void GenerateNewBodyMesh(const MeshDataScriptable& data);
  void ResetBodyMesh();
  // Replaces the mesh's bones by the map's bones of the same names, stopping at the first name
  // the map does not hold.
  static void ReplaceBones(engine::SkinnedMeshRenderer& mesh, const std::map<std::string, engine::Transform*>& bones);

  // ---- derived values
  bool isAvailable() const;
  const Gameplay* currentGameplay() const;
  bool isPosing() const { return _isPosing; }
  int gameplayIndex() const { return _gameplayIndex; }
  bool isWaiting() const { return _waiting; }
  CharacterAvatar* avatar() const;
  engine::SkinnedMeshRenderer* mainRenderer() const;
  engine::SkinnedMeshRenderer* head() const;
  // The current head's face animator (reactions), null when the head has none.
  engine::Animator* headAnimator() const;
  engine::Animator* startAvatarAnimator();
  const std::string& ldName() const;

  // ---- designer fields
  std::string _levelTitle;
  std::string _levelTitleKeyword;
  std::vector<Gameplay> _gameplays;  // the last step is the Accessory step
  engine::Ref<engine::Animator> _clothAnimator;  // its direct children are the garment meshes
  engine::Ref<engine::GameObject> _introFirstCamera;
  engine::Ref<engine::GameObject> _gameCamera;
  engine::Ref<engine::Animator> _drape;  // curtain: triggers "close" and "open"
  engine::Ref<engine::GameObject> _iron;
  engine::Ref<MeshDataScriptable> _startMeshData;
  engine::Ref<MeshDataScriptable> _accessoryMeshData;
  std::vector<ItemSelectionData> _items;
  engine::Ref<ModificationStatus> _status;  // the floating rating label
  engine::Ref<CustomMainMenuView> _menuView;  // the main menu; looked up on creation when unset
  engine::Ref<CustomGameView> _gameView;     // the HUD; looked up on creation when unset
  engine::Ref<CustomSuccessView> _successView;  // looked up on creation when unset

 private:
  static CustomGameManager* Game();
  // CurrentLevel is 0: the very first level, with its onboarding.
  static bool IsFirstLevel();
  int AdjustClothCount() const { return static_cast<int>(_clothesToAdjust.size()); }
  CharacterClothAdjust* CurrentAdjustCloth() const;
  void GatherClothes();
  void HandleNextAdjust();
  void FireOnAvatarAndRig(const char* trigger);
  void FireOnHead(const char* trigger);
  void CrossFadeAvatarAndRig(const std::string& state, float seconds);
  void SetAllHeadShapes(float weight);
  void StopHeadAnimations();
  // The chat's visibility and mood, when the level has a chat.
  void SetChatVisible(bool visible);
  void SetChatMood(ChatMessage::MessageType type);

  engine::Routine PlayIntroCutscene();
  engine::Routine LerpRedSkin();
  engine::Routine ObjectiveDoneSequence(engine::Vector3 position);
  engine::Routine ObjectivesDoneSequence();
  engine::Routine AllItemsValidatedSequence();
  engine::Routine DoAnimateHead(int index, float start, float end);
  engine::Routine DoValidateResize(int direction);
  engine::Routine SmoothDoneSequence(engine::Vector3 position);
  // The iron eases towards its target every frame of a Smooth step while the tool is active.
  void UpdateIron();

  int _gameplayIndex = -1;
  int _actionIndex = 0;
  engine::Vector3 _ironTarget;
  engine::Vector3 _ironTargetAngles;
  engine::Vector3 _paintTarget;
  bool _updating = false;
  bool _waiting = false;
  bool _toolActive = false;
  bool _isFirstPassed = false;
  bool _isPosing = false;
  int _previousReactionIndex = -1;
  engine::Ref<engine::Mesh> _defaultBodyMesh;
  ItemSelectionData _selectedItem;
  int _cheatIndex = 0;
  engine::Ref<CharacterAvatar> _avatar;
  engine::Ref<Chat> _chat;  // found in the scene at start
  // The cloth components under the character, in hierarchy order, gathered on each enabling.
  std::vector<engine::Ref<CharacterClothSmooth>> _clothesToSmooth;
  std::vector<engine::Ref<CharacterClothResize>> _clothesToResize;
  std::vector<engine::Ref<CharacterClothAdjust>> _clothesToAdjust;
  std::vector<engine::Ref<CharacterClothColor>> _clothesToColor;
  engine::Ref<engine::ParticleSystem> _ironFX;
  engine::Ref<engine::Animator> _avatarAnimator;
  std::vector<engine::RoutineHandle> _headAnimations;
  std::vector<engine::Subscription> _subscriptions;
};
