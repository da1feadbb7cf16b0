#pragma once
// Undo states of the painting service: a state is a copy of every live paint mask. Painters store
// one before the first stamp of a press (when their store-states option is set); Undo puts the
// masks back as they were at the last stored state, Redo goes forward again. Storing a new state
// forgets what could be redone. Masks destroyed since a state was stored are skipped.
namespace engine::PaintStates {

// How many states are kept; older ones are dropped.
inline constexpr int kMaxStates = 16;

void StoreStates();
bool CanUndo();
bool CanRedo();
// False (nothing changed) when there is nothing to undo / redo.
bool Undo();
bool Redo();
void ClearStates();

}  // namespace engine::PaintStates
