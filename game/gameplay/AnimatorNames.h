#pragma once
// The animator parameter and state names the game code passes to animators, one table: each name
// is declared by the controller asset named beside it (content/anim/), and a test keeps the two
// in agreement. Game code uses these constants, never a literal.
namespace AnimatorNames {

// Triggers of the avatar and its cloth rig (Avatar, ClothRig); the head fires the same names.
inline constexpr const char* kHappy = "happy";
inline constexpr const char* kAngry = "angry";
inline constexpr const char* kSmile = "smile";
inline constexpr const char* kReact = "react";
inline constexpr const char* kYes = "yes";
inline constexpr const char* kEnd = "end";
// Integer of the avatar and its cloth rig: which reaction "react" plays (0 to 3).
inline constexpr const char* kRandom = "random";
// State of the avatar and its cloth rig: standing still between reactions and poses.
inline constexpr const char* kIdle = "Idle";

// Triggers of the stage curtain (Curtain).
inline constexpr const char* kOpen = "open";
inline constexpr const char* kClose = "close";

// Trigger of an adjust spot's target (AnchorTarget): the spot has been fixed.
inline constexpr const char* kValidate = "validate";

// Triggers of the rating label (Status).
inline constexpr const char* kPerfect = "perfect";
inline constexpr const char* kGood = "good";
inline constexpr const char* kTooFar = "tooFar";

// Bool of a shop tab button (ShopTab), of an item panel cell (ItemCell) and of an extra gift cell
// (GiftCell): the tab is the one shown, the cell the one chosen, the gift's item granted.
inline constexpr const char* kSelected = "selected";
// Trigger of an item panel cell (ItemCell): its item has just been bought.
inline constexpr const char* kUnlocked = "unlocked";
// Trigger of the coin panel's video button (CurrencyVideoButton): it comes back after a reward.
inline constexpr const char* kAppear = "appear";

}  // namespace AnimatorNames
