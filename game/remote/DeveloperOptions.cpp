/*
 * Connects console commands to the parts of the game they drive. The lambdas capture nothing and
 * look up their targets when they run, so registration needs neither the game manager nor the ads
 * to exist yet. Interstitial commands act on the live objects at once, while the level, gallery
 * and video commands hand over a request. The Force commands work through the stored default,
 * which the next launch reads.
 */
#include "game/remote/DeveloperOptions.h"

#include <string>

#include "engine/app/DevConsole.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SettingsStore.h"
#include "game/remote/ABTests.h"
#include "game/screens/DeveloperLevelEnd.h"
#include "game/screens/GalleryOpener.h"
#include "game/screens/capture/DeveloperCapture.h"
#include "game/services/CustomAds.h"
#include "game/services/DeveloperRewardedVideo.h"
#include "game/state/CustomGameManager.h"

namespace {

void SetInterstitialsSetup(int setup, const char* logLine) {
  engine::Log::Info(logLine);
  // The cast gives null when there is no GameManager or it is of another class; the setup is then
  // dropped, not kept for later, although the line above is already logged.
  if (auto* gm = dynamic_cast<CustomGameManager*>(GameManager::Instance())) gm->SetInterstitialsSetup(setup);
}

void SetMidLevelMode(int mode, const char* logLine) {
  engine::Log::Info(logLine);
  // Without a CustomAds instance the mode is lost, so the command has to be repeated once one
  // exists.
  if (CustomAds* ads = CustomAds::Instance()) ads->SetMidLevelIntesrtitialAB(mode);
}

// Wipes the device's stored values, forces the variant for the next launch and quits.
void ForceVariant(int variant) {
  // The wipe has to come first, or it would take the new default with it.
  engine::PlayerPrefs::DeleteAll();
  ABTests::SetABDefault(variant);
  // Saved before the quit is requested, so the default does not depend on how the shutdown goes.
  engine::PlayerPrefs::Save();
  // SetABDefault leaves a variant already cached by GetVariant alone, so the forced one needs a
  // new process.
  engine::Engine::Current().RequestQuit();
}

}  // namespace

void RegisterDeveloperOptions() {
  using engine::DevConsole::Register;
  // The setup number stands both in the help text and in the lambda; change them together.
  Register("NewSetupControl", "interstitials after an item-group switch (setup 0)",
           [] { SetInterstitialsSetup(0, "******* NewSetupControl"); });
  Register("NewSetupAfterFinish", "interstitials after the selection is validated (setup 1)",
           [] { SetInterstitialsSetup(1, "******* NewSetupAfterFinish"); });
  Register("NewSetupAfterNoThanks", "interstitials when the success screen continues (setup 2)",
           [] { SetInterstitialsSetup(2, "******* NewSetupAfterNoThanks"); });
  Register("NewSetupEndOfGameplayConfetti", "interstitials at the end of gameplay steps, final celebration (setup 3)",
           [] { SetInterstitialsSetup(3, "******* NewSetupEndOfGameplayConfetti"); });
  Register("DisableMidLevelInterstitials", "mid-level interstitial mode 0",
           [] { SetMidLevelMode(0, "******* DISABLE MID LEVEL INTERSTITIALS"); });
  Register("MidLevelInterstitial1", "mid-level interstitial mode 1",
           [] { SetMidLevelMode(1, "******* ENABLE MID LEVEL INTERSTITIALS AT 25"); });
  Register("MidLevelInterstitial2", "mid-level interstitial mode 2",
           [] { SetMidLevelMode(2, "******* ENABLE MID LEVEL INTERSTITIALS AT 30"); });
  Register("MidLevelInterstitial3", "mid-level interstitial mode 3",
           [] { SetMidLevelMode(3, "******* MID LEVEL CONTROL AT 3"); });
  Register("MidLevelInterstitial4", "mid-level interstitial mode 4",
           [] { SetMidLevelMode(4, "******* MID LEVEL CONTROL AT 5"); });
  Register("RewardedVideo", "once the level is ready, the currency panel's rewarded video (+200 coins when it pays)",
           [] { DeveloperRewardedVideo::Request(); });
  Register("ReportStoreWrites", "log every write of the settings store before and once it is committed",
           [] {
             if (engine::SettingsStore* store = engine::PlayerPrefs::GetStore()) store->SetWriteReport(true);
           });
  Register("WinLevel", "play the level and win it at its end pose (or after 5 s without a touch): the success screen",
           [] { DeveloperLevelEnd::Request(DeveloperLevelEnd::Outcome::Success); });
  Register("FailLevel", "play the level and fail it at its end pose (or after 5 s without a touch): the failure screen",
           [] { DeveloperLevelEnd::Request(DeveloperLevelEnd::Outcome::Failure); });
  Register("Gallery", "once the level is ready, open the gallery of levels", [] { GalleryOpener::Request(); });
  DeveloperCapture::RegisterOptions();
  Register("ForceControl", "wipe stored values, force variant 0 (Control) and quit", [] { ForceVariant(0); });
  // Example: 1 is stored, the next launch's ABDefault() returns 1, and GetVariant() passes it as
  // the fallback of the remote read.
  Register("ForceMeta", "wipe stored values, force variant 1 (CityMeta) and quit", [] { ForceVariant(1); });
  Register("ForceDecoration", "wipe stored values, force variant 2 (CityMetaDecoration) and quit",
           [] { ForceVariant(2); });
}
