// SPDX-License-Identifier: GPL-3.0-or-later
#include "response_window/points_model.h"

#include <utility>

namespace vornel::response {

PointsModel::PointsModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)) {}

void PointsModel::SetColumns(std::vector<std::vector<double>> columns) {
  beginResetModel();
  columns_ = std::move(columns);
  endResetModel();
}

int PointsModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || columns_.empty()) return 0;
  return static_cast<int>(columns_.front().size());
}

int PointsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant PointsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
  const auto column = static_cast<std::size_t>(index.column());
  const auto row = static_cast<std::size_t>(index.row());
  if (column >= columns_.size() || row >= columns_[column].size()) return {};
  // Six significant digits, always with a point: QString::number is the C
  // locale's, whatever the desktop's.
  return QString::number(columns_[column][row], 'g', 6);
}

QVariant PointsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return section < headers_.size() ? headers_[section] : QVariant();
  return section + 1;
}

}  // namespace vornel::response
