// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The plotted points of every shown set of values as tables, for reading with
// a screen reader or copying: one model for the frequency points, one for the
// step samples. Each column keeps to one notation, its numbers right-aligned
// on their decimal points, and rounding noise next to the column's largest
// value reads as 0.

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <string>
#include <vector>

#include "response_window/drawing_response.h"

namespace vornel::response {

// One column of a points table: its header and its values.
struct PointsColumn {
  QString header;
  std::vector<double> values;
};

class PointsModel final : public QAbstractTableModel {
 public:
  explicit PointsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // Replaces every column, each as long as the first; none leaves the table
  // empty.
  void SetColumns(std::vector<PointsColumn> columns);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role) const override;

  // The whole table as CSV: a line of headers, then one line a row.
  [[nodiscard]] std::string Csv() const;

  // The cells of rows `rows` and columns `columns`, each a sorted list of
  // indices, as tab-separated lines under a line of their headers.
  [[nodiscard]] QString TabSeparated(const std::vector<int>& rows, const std::vector<int>& columns) const;

 private:
  QStringList headers_;
  std::vector<QStringList> texts_;    // per column: each value's text, as copied
  std::vector<QStringList> aligned_;  // the same padded on the right to line up the points
};

// A points table whose copy (Ctrl+C) puts the selected cells on the clipboard
// as tab-separated text, with their headers.
class PointsView final : public QTableView {
 public:
  using QTableView::QTableView;

  // What a copy puts on the clipboard: the selection as tab-separated lines.
  [[nodiscard]] QString SelectionText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace vornel::response
