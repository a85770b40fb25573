// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/edit_history.h"

#include <utility>

namespace vornel {
namespace {

// Only an insertion of exactly one UTF-16 unit counts as typing, so a character stored as a
// surrogate pair starts a new step.
bool IsTypedCharacter(const EditHistory::Step& step) {
  return step.removed.isEmpty() && step.inserted.size() == 1;
}

}  // namespace

void EditHistory::Record(Step step) {
  // Redo steps are included in characters_, so their sizes must be subtracted before they are
  // dropped, or the total would only grow.
  for (const Step& gone : redo_) characters_ -= Size(gone);
  redo_.clear();
  // With a limit of 1000, a 1500-character paste clears the undo side as well, leaving nothing to
  // undo.
  if (Size(step) > limit_) {
    Clear();
    return;
  }
  characters_ += Size(step);
  // A character typed right after the previous run joins it.
  if (!undo_.empty() && IsTypedCharacter(step) && undo_.back().removed.isEmpty() &&
      undo_.back().at + undo_.back().inserted.size() == step.at) {
    undo_.back().inserted += step.inserted;
  } else {
    undo_.push_back(std::move(step));
  }
  // Trimming starts from the front, the oldest step. The redo side is already empty at this point.
  DropOldestBeyondLimit();
}

std::optional<EditHistory::Step> EditHistory::Undo() {
  if (undo_.empty()) return std::nullopt;
  redo_.push_back(std::move(undo_.back()));
  undo_.pop_back();
  // A copy is returned. characters_ stays the same because the step only changes sides.
  return redo_.back();
}

std::optional<EditHistory::Step> EditHistory::Redo() {
  if (redo_.empty()) return std::nullopt;
  undo_.push_back(std::move(redo_.back()));
  redo_.pop_back();
  return undo_.back();
}

void EditHistory::Clear() {
  undo_.clear();
  redo_.clear();
  characters_ = 0;
}

void EditHistory::DropOldestBeyondLimit() {
  while (characters_ > limit_ && !undo_.empty()) {
    characters_ -= Size(undo_.front());
    undo_.pop_front();
  }
}

}  // namespace vornel
