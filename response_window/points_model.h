// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The plotted points of the values in the boxes as a table, for reading with
// a screen reader or copying: one model for the frequency points, one for the
// step samples.

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace vornel::response {

class PointsModel final : public QAbstractTableModel {
 public:
  // One column per header, each `columns[i]` as long as the others.
  explicit PointsModel(QStringList headers, QObject* parent = nullptr);

  // Replaces every column; empty columns leave the table empty.
  void SetColumns(std::vector<std::vector<double>> columns);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role) const override;

 private:
  QStringList headers_;
  std::vector<std::vector<double>> columns_;
};

}  // namespace vornel::response
