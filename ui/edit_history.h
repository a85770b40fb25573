// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The undo and redo steps of a box holding a long text, bounded by the
// characters they hold in all: the oldest steps go first, and a step larger
// than the bound is not kept at all, so a huge paste leaves nothing to undo.

#include <QString>
#include <deque>
#include <optional>

namespace vornel {

class EditHistory {
 public:
  // One edit: `removed` taken out at `at`, then `inserted` put in its place.
  struct Step {
    qsizetype at = 0;
    QString removed;
    QString inserted;
  };

  explicit EditHistory(qsizetype limit) : limit_(limit) {}

  // Records an edit and forgets what could be redone. A run of typing, one
  // character after another, is one step, as a line edit undoes it.
  void Record(Step step);
  // The step to take back, or nullopt; it moves to the redo side.
  [[nodiscard]] std::optional<Step> Undo();
  // The step to make again, or nullopt; it moves to the undo side.
  [[nodiscard]] std::optional<Step> Redo();
  void Clear();

  [[nodiscard]] bool CanUndo() const { return !undo_.empty(); }
  [[nodiscard]] bool CanRedo() const { return !redo_.empty(); }
  // Characters held by every step, undo and redo sides together.
  [[nodiscard]] qsizetype Characters() const { return characters_; }

 private:
  static qsizetype Size(const Step& step) { return step.removed.size() + step.inserted.size(); }
  void DropOldestBeyondLimit();

  qsizetype limit_;
  qsizetype characters_ = 0;
  std::deque<Step> undo_;
  std::deque<Step> redo_;
};

}  // namespace vornel
