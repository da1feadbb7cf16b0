/*
 * Plays the accessory step as a state machine that moves on as Play is called. Reset clears the
 * position and Begin looks for the panel; each tab then goes through Tab, Row and, after a tap on
 * a cell, Tapped or Video. NextRow leads on to the next row or tab until no tab is left and Finish
 * follows. The position lives in act_, tab_, row_ and frames_ between calls, and Mark and Where
 * report it as a progress value and as text.
 */
#include "game/bot/AccessoryStepPlayer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/bot/BotSession.h"
#include "game/bot/StuckWatch.h"
#include "game/economy/ItemObject.h"
#include "game/screens/Accessory.h"
#include "game/screens/AccessoryColor.h"
#include "game/screens/ItemGroupUI.h"
#include "game/screens/ItemSelection.h"
#include "game/state/GameManager.h"

using engine::RectTransform;

namespace {

// What the bot sees of a cell it could tap.
struct Seen {
  ItemCell* cell = nullptr;
  const ItemObject* item = nullptr;
  // False for a free swatch even when its item is locked. PlayRow reads the item of a locked entry
  // without a null test, so locked must imply an item.
  bool locked = false;
  bool video = false;  // its video badge is shown
};

int Coins() {
  GameManager* game = GameManager::Instance();
  return game ? game->Currency() : 0;
}

// The centre of the cell lies in its scroll view's viewport: a finger can reach it there.
bool InView(ItemCell& cell, engine::ScrollRect* scroll) {
  auto* rect = dynamic_cast<RectTransform*>(cell.transform());
  RectTransform* view = scroll ? scroll->viewRect() : nullptr;
  if (!rect || !view) return false;
  return view->screenRect().Contains(rect->screenRect().center());
}

// A swatch showing the garment's own colour, or one given by preselection, is free to choose.
bool FreeSwatch(const ItemCell& cell) {
  const auto* swatch = dynamic_cast<const AccessoryColor*>(&cell);
  return swatch && (swatch->unlocked() || swatch->preselected());
}

template <class T>
std::vector<Seen> Look(const std::vector<T*>& cells, engine::ScrollRect* scroll) {
  std::vector<Seen> out;
  for (T* cell : cells) {
    if (!cell->shown() || !InView(*cell, scroll)) continue;
    Seen s;
    s.cell = cell;
    s.item = cell->item();
    s.locked = ItemCell::IsLocked(s.item) && !FreeSwatch(*cell);
    // Only a locked cell counts, so a badge on a free swatch does not start a video.
    s.video = s.locked && cell->_buyRVButton && cell->_buyRVButton->activeSelf();
    out.push_back(s);
  }
  return out;
}

const char* RowName(int row) {
  // In the order of the Row enum, whose value is the index.
  static const char* const kNames[] = {"grid", "patterns", "swatches"};
  return kNames[row];
}

}  // namespace

void AccessoryStepPlayer::Reset() {
  panel_ = nullptr;
  act_ = Act::WaitPanel;
  tab_ = -1;
  tapped_ = nullptr;
  videoTried_ = false;
  frames_ = 0;
  picks_ = 0;
}

void AccessoryStepPlayer::Begin() {
  // The panel may still be inactive here; the WaitPanel state waits until it is open.
  panel_ = engine::FindObjectOfType<ItemSelection>(true);
  // Without an item panel the step gives the finger nothing to do: the game goes no further here.
  if (!panel_) s_.Reach();
}

void AccessoryStepPlayer::Tap(const engine::GameObject* object) {
  auto* rect = object ? dynamic_cast<RectTransform*>(object->transform()) : nullptr;
  if (!rect) return;
  s_.finger.Down(rect->screenRect().center());
  // Restarts both waits: the frames before the panel is read again and the seconds allowed for a
  // video.
  frames_ = 0;
  since_ = BotSession::Now();
}

void AccessoryStepPlayer::Play() {
  // No state advances while the session waits, so the frame counts below leave that time out.
  if (s_.Waiting(kTapFrames, adSeenAt_)) return;
  ItemSelection* panel = panel_.get();
  if (!panel) {
    s_.Stop("Accessory: the item panel is gone");
    return;
  }
  const auto& tabs = panel->itemGroups();
  switch (act_) {
    case Act::WaitPanel:
      if (!panel->gameObject()->activeInHierarchy() || tabs.empty() || !s_.Settled()) return;
      tab_ = 0;
      act_ = Act::Tab;
      return;
    case Act::Tab:
      if (tab_ >= static_cast<int>(tabs.size()) || !tabs[static_cast<size_t>(tab_)]) {
        act_ = Act::Finish;
        return;
      }
      Tap(tabs[static_cast<size_t>(tab_)]->gameObject());
      // A palette tab starts with its patterns, and NextRow adds the swatches; another tab has the
      // grid alone.
      row_ = tabs[static_cast<size_t>(tab_)]->data().palette ? Row::Patterns : Row::Grid;
      videoTried_ = false;
      act_ = Act::Row;
      return;
    case Act::Row:
      // After a tap frames_ starts at 0, so the row is read on the third call. NextRow and a
      // failed video preset it to kRebuildFrames, and the row is read on the next call.
      if (++frames_ < kRebuildFrames) return;
      PlayRow();
      return;
    case Act::Tapped: {
      if (++frames_ < kRebuildFrames) return;
      ItemCell* cell = tapped_.get();
      // A cell that is gone counts as a failed tap, like one that is not selected.
      if (!cell || !cell->isSelected()) {
        s_.Stop(std::string("Accessory: the tap on ") + (cell ? cell->shownName() : std::string("a cell")) +
                " did not choose it");
        return;
      }
      Record(*cell, paid_);
      NextRow();
      return;
    }
    case Act::Video: {
      ItemCell* cell = tapped_.get();
      // The video has paid once the item is unlocked and the cell chosen, however long that took.
      if (cell && !ItemCell::IsLocked(cell->item()) && cell->isSelected()) {
        Record(*cell, "video");
        NextRow();
        return;
      }
      const double now = BotSession::Now();
      // The second wait runs from the later of the tap and the last ad seen. After a tap at 10 s
      // the row is retried at 11.5 s if no ad came, or at 41.5 s if one was last seen at 40 s.
      if (now - since_ < kVideoStart || now - std::max(since_, adSeenAt_) < kVideoGone) return;
      // Skipped, failed or never shown: the row is played again without the video.
      videoTried_ = true;
      act_ = Act::Row;
      frames_ = kRebuildFrames;
      return;
    }
    case Act::Finish:
      Tap(panel->_finishButton.get());
      act_ = Act::Done;
      return;
    case Act::Done: return;
  }
}

void AccessoryStepPlayer::PlayRow() {
  ItemSelection& panel = *panel_;
  std::vector<Seen> seen;
  switch (row_) {
    case Row::Grid: seen = Look(panel.GridCells(), panel.accessoryBigScroll()); break;
    case Row::Patterns: seen = Look(panel.PatternCells(), panel.accessorySimpleScroll()); break;
    case Row::Swatches: seen = Look(panel.SwatchCells(), panel.colorScroll()); break;
  }
  const int coins = Coins();
  // Three passes in order of preference; a pick from an earlier pass blocks the later ones. With
  // 100 coins and locked coin items at 150, 80 and 80, the first 80 is taken.
  const Seen* pick = nullptr;
  const char* paid = "free";
  // The cheapest locked coin item the coins pay for (the first of equal prices).
  for (const Seen& s : seen)
    if (s.locked && !ItemCell::IsVideoItem(*s.item) && s.item->price > 0 && s.item->price <= coins &&
        (!pick || s.item->price < pick->item->price))
      pick = &s, paid = "coins";
  // Else a locked item offered for a video, once per row.
  for (const Seen& s : seen)
    if (!pick && !videoTried_ && s.video) pick = &s, paid = "video";
  // Else another free cell than the chosen one, "None" aside.
  for (const Seen& s : seen)
    if (!pick && !s.locked && !s.cell->isSelected() &&
        !(!s.item && s.cell->shownName().find(ItemSelection::kNoneName) != std::string::npos))
      pick = &s;
  if (!pick) {
    // Nothing else to take: the chosen one stays the pick.
    for (const Seen& s : seen)
      if (s.cell->isSelected()) Record(*s.cell, "free");
    // No tap was made, so there is nothing to wait for. If no visible cell is selected, the row
    // leaves no record.
    NextRow();
    return;
  }
  // Kept as a Ref because the cell is read again frames later, when the panel may have been
  // rebuilt.
  tapped_ = pick->cell;
  paid_ = paid;
  Tap(pick->cell->gameObject());
  adSeenAt_ = 0;
  // The std::string makes this compare the text; two plain pointers would compare addresses.
  act_ = paid == std::string("video") ? Act::Video : Act::Tapped;
}

void AccessoryStepPlayer::NextRow() {
  videoTried_ = false;
  frames_ = kRebuildFrames;
  // Patterns is the only row with another after it; Grid and Swatches end their tab.
  if (row_ == Row::Patterns) {
    row_ = Row::Swatches;
    act_ = Act::Row;
    return;
  }
  // May run past the last tab: the Tab state checks the range and turns to Finish.
  ++tab_;
  act_ = Act::Tab;
}

void AccessoryStepPlayer::Record(const ItemCell& cell, const char* paid) {
  // Before the first tab tab_ is -1, and without a step there is no entry to add the choice to.
  if (s_.report.steps.empty() || tab_ < 0 || !panel_) return;
  const ItemObject* item = cell.item();
  AutoplayChoice choice;
  choice.group = panel_->itemGroups()[static_cast<size_t>(tab_)]->groupName();
  choice.item = item ? item->label : cell.shownName();
  choice.paid = paid;
  choice.price = item ? item->price : 0;
  // The price is noted for every pick, but only coin picks add to the total spent.
  if (choice.paid == "coins") s_.report.coinsSpent += choice.price;
  s_.report.steps.back().choices.push_back(choice);
  ++picks_;
}

// Mixes in what changes as the step moves on and leaves out frames and times, so the mark stays
// the same while the bot only waits.
std::uint64_t AccessoryStepPlayer::Mark(std::uint64_t mark) const {
  mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(act_));
  // The 1 lifts the starting -1 to 0 before the cast to unsigned.
  mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(tab_ + 1));
  mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(row_));
  return StuckWatch::Mix(mark, static_cast<std::uint64_t>(picks_));
}

std::string AccessoryStepPlayer::Where() const {
  // Once tab_ has passed the last tab there is no group name to read, so the text stays empty.
  if (tab_ < 0 || !panel_ || tab_ >= static_cast<int>(panel_->itemGroups().size())) return act_ == Act::WaitPanel ? ", waiting for the item panel" : "";
  return ", tab " + std::to_string(tab_ + 1) + " (" + panel_->itemGroups()[static_cast<size_t>(tab_)]->groupName() + "), " +
         RowName(static_cast<int>(row_));
}
