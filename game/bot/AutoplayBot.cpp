// The conductor: finds the level, taps through the menu, waits until the game takes input, hands
// each step to the player of its action and watches for a run that no longer gets anywhere.
// Sections: [helpers] [state] [frame] [menu] [steps] [ending]
#include "game/bot/AutoplayBot.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/bot/AccessoryStepPlayer.h"
#include "game/bot/AdjustStepPlayer.h"
#include "game/bot/BotSession.h"
#include "game/bot/LevelEndPlayer.h"
#include "game/bot/ResizeStepPlayer.h"
#include "game/bot/SmoothStepPlayer.h"
#include "game/bot/StuckWatch.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/Player.h"
#include "game/state/CustomGameManager.h"
#include "game/state/GameState.h"
#include "game/state/GlobalStateManager.h"

// ---------------------------------------------------------------- [helpers]

namespace {

constexpr const char* kPlayLabel = "TAP TO PLAY";
constexpr const char* kChooserDoneLabel = "DONE";  // the avatar chooser, open by itself on the first launch
constexpr const char* kDailyClaimLabel = "CLAIM 200";  // the daily bonus's plain claim, over the menu
constexpr double kLevelLimitSeconds = 300.0;  // game time per level asked; a run never goes on past their sum
constexpr double kTapRetrySeconds = 2.0;    // the menu did not react: tap again
constexpr int kTapFrames = 3;               // frames the finger rests on a tap
constexpr int kMenuFrames = 10;             // the next level's menu is shown this long: the level is over

const char* ActionName(GameplayAction action) {
  switch (action) {
    case GameplayAction::Adjust: return "Adjust";
    case GameplayAction::Resize: return "Resize";
    case GameplayAction::Smooth: return "Smooth";
    case GameplayAction::Cut: return "Cut";
    case GameplayAction::Empty: return "Empty";
    case GameplayAction::Accessory: return "Accessory";
  }
  return "?";
}

// The screen point of the centre of a shown, usable button that holds `label` (fully faded in,
// interactable, taking touches); none when no such button is there.
std::optional<engine::Vector2> ShownButton(const char* label) {
  for (engine::TextLabel* text : engine::FindObjectsOfType<engine::TextLabel>()) {
    if (text->text() != label) continue;
    engine::Button* button = text->GetComponentInParent<engine::Button>();
    if (!button) continue;
    if (std::optional<engine::Vector2> at = BotSession::UsableButton(button->gameObject())) return at;
  }
  return std::nullopt;
}

// The text of the shown label that starts with "LEVEL : " (the menu's level label), or empty.
std::string ShownLevelLabel() {
  for (engine::TextLabel* text : engine::FindObjectsOfType<engine::TextLabel>())
    if (text->text().rfind("LEVEL : ", 0) == 0 && text->isActiveAndEnabled()) return text->text();
  return {};
}

}  // namespace

// ---------------------------------------------------------------- [state]

struct AutoplayBot::State {
  enum class Phase { WaitLevel, Menu, WaitInput, Step, Ending, Finished };

  explicit State(Options o) : options(std::move(o)), watch(options.stuckSeconds) {}

  Options options;
  BotSession session;
  StuckWatch watch;
  // One player per kind of step, in the order their progress enters the stuck watch's mark.
  AdjustStepPlayer adjust{session};
  ResizeStepPlayer resize{session};
  SmoothStepPlayer smooth{session};
  AccessoryStepPlayer accessory{session};
  StepPlayer* const players[4] = {&adjust, &resize, &smooth, &accessory};
  LevelEndPlayer end{session};  // after the last step: pose, shutter, success screen, continue

  std::vector<AutoplayReport> levels;  // the levels played to the next level's menu
  bool levelOpen = false;
  int menuFrames = 0;                  // frames the next level's menu has been shown              // the session's report is a level not yet in `levels`
  engine::Ref<GameManager> levelGame;  // the game manager of the level being played

  Phase phase = Phase::WaitLevel;
  bool finished = false;  // Finish ran
  bool reportFailed = false;
  int levelsSeen = 0;
  size_t printedSteps = 0;

  // Menu
  double lastTap = -1e9;
  bool playButtonSeen = false;

  // The step being played.
  int stepIndex = -1;
  GameplayAction stepAction = GameplayAction::Adjust;
  StepPlayer* current = nullptr;  // null for a step no player plays

  void Tick();
  std::uint64_t ProgressMark() const;
  // Where the bot is and what it waits for, for the stuck reason.
  std::string Describe() const;
  void Finish();

  void Menu();
  // Presses the first shown, interactable button whose label reads `text`.
  StepPlayer* PlayerFor(GameplayAction action);
  void BeginStep();
  void PlayStep();
  void EndStep();
  // A level scene is set up: a new level report (after the first, the last one is done).
  void BeginLevel(GameManager& game);
  // After the last step: the end of the level, until the next level's menu shows.
  void PlayEnd();
  // The level is over (played to the next menu, or stuck): its report joins the run's.
  void CloseLevel();
  void PrintPendingSteps();
};

// ---------------------------------------------------------------- [frame]

void AutoplayBot::State::Tick() {
  BotSession& s = session;
  if (finished || s.over()) return;
  const double now = BotSession::Now();
  if (!s.character) s.character = engine::FindObjectOfType<Character>();
  if (!s.player) s.player = engine::FindObjectOfType<Player>();

  watch.Observe(ProgressMark(), now);
  if (watch.stuck(now)) {
    s.Stop("no progress for " + std::to_string(static_cast<int>(watch.limit())) + " s " + Describe());
  } else if (const double limit = kLevelLimitSeconds * std::max(1, options.levels); now > limit) {
    s.Stop("the run took longer than " + std::to_string(static_cast<int>(limit)) + " s");
  }
  if (s.over()) {
    phase = Phase::Finished;
    return;
  }

  switch (phase) {
    case Phase::WaitLevel: {
      GameManager* game = GameManager::Instance();
      GlobalStateManager* states = GlobalStateManager::Instance();
      if (!game || !game->IsLevelSetup || !states) break;
      BeginLevel(*game);
      phase = states->CurrentGameState == GlobalStateManager::GameState::GAME ? Phase::WaitInput : Phase::Menu;
      break;
    }
    case Phase::Menu: Menu(); break;
    case Phase::WaitInput:
      if (s.Ready()) BeginStep();
      break;
    case Phase::Step: PlayStep(); break;
    case Phase::Ending: PlayEnd(); break;
    case Phase::Finished: break;
  }
  if (s.over()) phase = Phase::Finished;
  s.finger.Tick();
}

std::uint64_t AutoplayBot::State::ProgressMark() const {
  const BotSession& s = session;
  std::uint64_t mark = 0;
  mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(phase));
  mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(s.act));
  mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(levelsSeen));
  if (GlobalStateManager* states = GlobalStateManager::Instance())
    mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(states->CurrentGameState));
  if (Character* c = s.character.get()) {
    mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(c->gameplayIndex() + 1));
    mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(c->actionIndex()));
  }
  for (const StepPlayer* p : players) mark = p->Mark(mark);
  mark = end.Mark(mark);
  std::uint64_t tries = 0;
  for (const auto& [key, n] : s.attempts) tries += static_cast<std::uint64_t>(n);
  mark = StuckWatch::Mix(mark, tries);
  std::uint64_t ratings = 0;
  for (const AutoplayStep& step : s.report.steps) ratings += step.ratings.size() + 1;
  return StuckWatch::Mix(mark, ratings);
}

std::string AutoplayBot::State::Describe() const {
  switch (phase) {
    case Phase::WaitLevel: return "waiting for the level scene to be set up";
    case Phase::Menu:
      return playButtonSeen ? "on the main menu (tapping the play button did not start the level)"
                            : std::string("on the main menu (no shown button holds \"") + kPlayLabel + "\")";
    case Phase::WaitInput:
    case Phase::Step: {
      std::string where = phase == Phase::Step ? std::string("in step ") + std::to_string(stepIndex + 1) + " (" +
                                                     ActionName(stepAction) + ")"
                                               : std::string("waiting for the game to take input");
      std::vector<std::string> missing;
      const Character* c = session.character.get();
      const Player* p = session.player.get();
      if (!CustomGameManager::isGameOn) missing.push_back("the game is not on");
      if (!c) missing.push_back("no Character");
      if (!p) missing.push_back("no Player");
      if (p && p->moving()) missing.push_back("the camera is moving");
      if (c && c->isWaiting()) missing.push_back("the character is showing a result");
      if (c && !c->currentGameplay()) missing.push_back("the level has no steps");
      if (phase == Phase::Step && session.clothIndex >= 0) where += ", garment " + std::to_string(session.clothIndex + 1);
      if (phase == Phase::Step && current) where += current->Where();
      for (size_t i = 0; i < missing.size(); ++i) where += (i ? ", " : ": ") + missing[i];
      return where;
    }
    case Phase::Ending: {
      const Character* c = session.character.get();
      if (end.act() == LevelEndPlayer::Act::Pose && !(c && c->isPosing() && CustomGameManager::isGameEnding))
        return "waiting for the level's ending (the end pose, the camera at the ending view)";
      return end.Where();
    }
    case Phase::Finished: return "after the end";
  }
  return "";
}

// ---------------------------------------------------------------- [menu]

// Taps the menu's play button once the menu has faded in (the daily bonus's plain claim first when
// it is offered); again if the game did not start.
void AutoplayBot::State::Menu() {
  BotFinger& finger = session.finger;
  GlobalStateManager* states = GlobalStateManager::Instance();
  if (!states) return;
  if (states->CurrentGameState == GlobalStateManager::GameState::GAME) {
    finger.Up();
    phase = Phase::WaitInput;
    return;
  }
  if (finger.down()) {
    if (finger.framesDown() >= kTapFrames) finger.Up();
    return;
  }
  if (BotSession::Now() - lastTap < kTapRetrySeconds) return;
  // What covers the play area is cleared first, as a player would: the daily bonus (its plain
  // claim), the avatar chooser of the first launch.
  std::optional<engine::Vector2> target = ShownButton(kDailyClaimLabel);
  if (!target) {
    target = ShownButton(kPlayLabel);
    if (target) playButtonSeen = true;
  }
  if (!target) target = ShownButton(kChooserDoneLabel);
  if (!target) return;
  finger.Down(*target);
  lastTap = BotSession::Now();
}

// ---------------------------------------------------------------- [steps]

StepPlayer* AutoplayBot::State::PlayerFor(GameplayAction action) {
  switch (action) {
    case GameplayAction::Adjust: return &adjust;
    case GameplayAction::Resize: return &resize;
    case GameplayAction::Smooth: return &smooth;
    case GameplayAction::Accessory: return &accessory;
    case GameplayAction::Cut:
    case GameplayAction::Empty: return nullptr;
  }
  return nullptr;
}

void AutoplayBot::State::BeginStep() {
  BotSession& s = session;
  Character& c = *s.character;
  stepIndex = c.gameplayIndex();
  stepAction = c.currentGameplay()->action;
  s.report.steps.push_back({ActionName(stepAction), {}, {}});
  phase = Phase::Step;
  s.clothIndex = -1;
  s.attempts.clear();
  for (StepPlayer* p : players) p->Reset();
  s.BeginSettle();
  current = PlayerFor(stepAction);
  if (current)
    current->Begin();
  else
    s.Stop(std::string("step ") + std::to_string(stepIndex + 1) + " is " + ActionName(stepAction) +
           ", which gives the finger nothing to do");
}

void AutoplayBot::State::PlayStep() {
  Character* c = session.character.get();
  if (!c) {
    session.finger.Up();
    return;
  }
  // The game went on to its next step: this one is over.
  if (c->gameplayIndex() != stepIndex && !session.finger.down()) {
    EndStep();
    return;
  }
  if (current) current->Play();
}

void AutoplayBot::State::EndStep() {
  PrintPendingSteps();
  if (current) current->End();
  const Character* c = session.character.get();
  const bool last = c && c->gameplayIndex() >= static_cast<int>(c->_gameplays.size());
  phase = last ? Phase::Ending : Phase::WaitInput;
}

void AutoplayBot::State::BeginLevel(GameManager& game) {
  AutoplayReport& report = session.report;
  report = AutoplayReport{};
  report.level = game.CurrentLevel();
  if (engine::Scene* scene = engine::Engine::Current().activeScene()) report.scene = scene->name();
  levelGame = &game;
  printedSteps = 0;
  end.Reset();
  menuFrames = 0;
  levelOpen = true;
  ++levelsSeen;
}

void AutoplayBot::State::PlayEnd() {
  if (!options.playEnd) {
    const Character* c = session.character.get();
    if (c && c->isPosing() && CustomGameManager::isGameEnding) session.Reach();
    return;
  }
  if (!end.paid()) {
    end.Play();
    return;
  }
  // Paid: the success screen goes on by itself or through its second panel; the next level scene
  // is the one with a new game manager.
  GameManager* game = GameManager::Instance();
  if (!game || game == levelGame.get() || !game->IsLevelSetup) {
    end.Play();
    return;
  }
  // The menu has stood shown a few frames (it is drawn as the player sees it).
  const std::string label = ShownLevelLabel();
  menuFrames = ShownButton(kPlayLabel) && !label.empty() ? menuFrames + 1 : 0;
  if (menuFrames < kMenuFrames) return;
  if (options.print) std::printf("autoplay: the next menu shows \"%s\"\n", label.c_str());
  CloseLevel();
  if (static_cast<int>(levels.size()) >= options.levels) {
    session.Reach();
    return;
  }
  BeginLevel(*game);
  phase = Phase::Menu;
  lastTap = -1e9;
  playButtonSeen = false;
}

void AutoplayBot::State::CloseLevel() {
  AutoplayReport& report = session.report;
  GlobalStateManager* states = GlobalStateManager::Instance();
  if (report.state.empty()) report.state = states ? BaseTemplate::Utils::GameStateName(states->CurrentGameState) : "NONE";
  if (GameManager* game = GameManager::Instance()) report.currency = game->Currency();
  report.gameTime = BotSession::Now();
  PrintPendingSteps();
  if (options.print) {
    std::printf("%s\n", report.SummaryLine().c_str());
    std::fflush(stdout);
  }
  levels.push_back(report);
  levelOpen = false;
}

void AutoplayBot::State::PrintPendingSteps() {
  const AutoplayReport& report = session.report;
  for (; printedSteps < report.steps.size(); ++printedSteps)
    if (options.print) std::printf("%s\n", report.StepLine(printedSteps).c_str());
  if (options.print) std::fflush(stdout);
}

// ---------------------------------------------------------------- [ending]

void AutoplayBot::State::Finish() {
  if (finished) return;
  AutoplayReport& report = session.report;
  if (!session.reached() && report.stuck.empty()) report.stuck = "the run ended before the bot was done";
  session.finger.Up();
  for (StepPlayer* p : players) p->End();
  // The level being played when the run stopped.
  if (levelOpen || levels.empty()) CloseLevel();
  AutoplayRunReport run;
  run.levels = levels;
  if (GameManager* game = GameManager::Instance()) run.currency = game->Currency();
  run.gameTime = BotSession::Now();
  if (!options.reportPath.empty()) {
    reportFailed = !run.WriteFile(options.reportPath);
    if (!reportFailed && options.print) std::printf("autoplay: wrote the report to %s\n", options.reportPath.c_str());
  }
  finished = true;
}

// ---------------------------------------------------------------- AutoplayBot

AutoplayBot::AutoplayBot(Options options) : s_(std::make_unique<State>(std::move(options))) {}
AutoplayBot::~AutoplayBot() = default;

void AutoplayBot::Tick() { s_->Tick(); }
bool AutoplayBot::done() const { return s_->session.over(); }
bool AutoplayBot::stuck() const { return s_->session.stopped(); }
int AutoplayBot::exitCode() const {
  if (stuck()) return kExitStuck;
  return s_->reportFailed ? kExitReportFailed : kExitReached;
}
void AutoplayBot::Finish() { s_->Finish(); }
const AutoplayReport& AutoplayBot::report() const { return s_->session.report; }
