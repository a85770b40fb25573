// SPDX-License-Identifier: GPL-3.0-or-later
#include "response_window/points_model.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "base/number_format.h"
#include "io/text_columns.h"

namespace vornel::response {
namespace {


// A figure space is as wide as a digit in the faces the window uses, so
// padding with it lines the points up under one another.
constexpr char16_t kFigureSpace = u'\u2007';

// The characters of `text` from its decimal point on; where it has none, from
// its exponent on, or none.
qsizetype FractionLength(const QString& text) {
  // Returns the length of the tail from the decimal point, or from the exponent when there is no
  // point. For example, "1.25" gives 3, "1e-05" gives 4 and "12" gives 0, since neither character
  // is found.
  qsizetype at = text.indexOf(u'.');
  if (at < 0) at = text.indexOf(u'e');
  return at < 0 ? 0 : text.size() - at;
}

}  // namespace

void PointsModel::SetColumns(std::vector<PointsColumn> columns) {
  // The reset brackets the whole rebuild, so attached views drop their old rows and columns and
  // read everything again when endResetModel runs.
  beginResetModel();
  headers_.clear();
  texts_.clear();
  aligned_.clear();
  // The first column sets the row count, and every other column is cut or zero-padded to it by the
  // resize below. An empty list gives an empty table.
  const std::size_t rows = columns.empty() ? 0 : columns.front().values.size();
  for (PointsColumn& column : columns) {
    column.values.resize(rows);
    // Each value is replaced by its Denoised form against the column's largest magnitude before
    // any text is made, so the zero test below sees the cleaned value.
    const double largest = LargestMagnitude(column.values);
    for (double& v : column.values) v = Denoised(v, largest);
    QStringList texts;
    qsizetype fraction = 0;
    // The whole column is formatted in one call, and its texts are indexed in step with
    // `column.values`.
    const std::vector<std::string> column_texts = ColumnTexts(column.values);
    for (std::size_t i = 0; i < rows; ++i) {
      // Zero is "0" even in a column of exponents.
      texts.push_back(column.values[i] == 0 ? QStringLiteral("0") : QString::fromStdString(column_texts[i]));
      // `fraction` ends as the longest tail of any text in the column.
      fraction = std::max(fraction, FractionLength(texts.back()));
    }
    QStringList aligned = texts;
    // Padding goes only into `aligned_`, and `texts_` stays bare. For example, with "1.5", "12"
    // and "0.125" the longest tail is 4, so "1.5" gets 2 figure spaces, "12" gets 4 and "0.125"
    // none. Their points then line up when right-aligned.
    for (QString& text : aligned) text.append(QString(fraction - FractionLength(text), kFigureSpace));
    headers_.push_back(column.header);
    texts_.push_back(std::move(texts));
    aligned_.push_back(std::move(aligned));
  }
  endResetModel();
}

int PointsModel::rowCount(const QModelIndex& parent) const {
  // Every column has the same length after SetColumns, so the first one gives the row count.
  if (parent.isValid() || texts_.empty()) return 0;
  return static_cast<int>(texts_.front().size());
}

int PointsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant PointsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto column = static_cast<std::size_t>(index.column());
  // Both the column and the row are checked before any list is indexed.
  if (column >= texts_.size() || index.row() >= texts_[column].size()) return {};
  switch (role) {
    case Qt::DisplayRole: return aligned_[column][index.row()];
    // A screen reader gets the unpadded text, so the figure spaces are never read out.
    case Qt::AccessibleTextRole: return texts_[column][index.row()];
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default: return {};
  }
}

QVariant PointsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return section < headers_.size() ? headers_[section] : QVariant();
  // Rows are numbered from 1, so section 0 shows as 1.
  return section + 1;
}

std::string PointsModel::Csv() const {
  std::string csv;
  const auto line = [&csv](const QStringList& cells) {
    for (qsizetype i = 0; i < cells.size(); ++i) {
      if (i > 0) csv += ',';
      // Each cell goes through io::CsvField before the cells are comma-joined.
      csv += io::CsvField(cells[i].toStdString());
    }
    csv += '\n';
  };
  line(headers_);
  // Rows come from the unpadded `texts_`, not from `aligned_`.
  for (int row = 0; row < rowCount(); ++row) {
    QStringList cells;
    for (const QStringList& column : texts_) cells.push_back(column[row]);
    line(cells);
  }
  return csv;
}

QString PointsModel::TabSeparated(const std::vector<int>& rows, const std::vector<int>& columns) const {
  QStringList lines;
  QStringList line;
  // Every index in `rows` and `columns` must lie within the table, because they are used without
  // checks.
  for (const int column : columns) line.push_back(headers_[column]);
  lines.push_back(line.join(u'\t'));
  for (const int row : rows) {
    line.clear();
    for (const int column : columns) line.push_back(texts_[static_cast<std::size_t>(column)][row]);
    lines.push_back(line.join(u'\t'));
  }
  // Every line, the last included, ends in a newline.
  return lines.join(u'\n') + u'\n';
}

QString PointsView::SelectionText() const {
  const auto* points = dynamic_cast<const PointsModel*>(model());
  if (points == nullptr) return {};
  // The sets sort and deduplicate the indices, so the copy covers every selected row crossed with
  // every selected column. For example, selecting cells (0,1) and (2,3) copies four cells.
  std::set<int> rows;
  std::set<int> columns;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
    rows.insert(index.row());
    columns.insert(index.column());
  }
  if (rows.empty()) return {};
  return points->TabSeparated({rows.begin(), rows.end()}, {columns.begin(), columns.end()});
}

void PointsView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    if (const QString text = SelectionText(); !text.isEmpty()) QApplication::clipboard()->setText(text);
    // A copy is accepted even with nothing selected, so the key never reaches QTableView's own
    // handling.
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace vornel::response
