/*
 * Serves taglines to a list view row by row. Append and Clear change the rows between the begin
 * and end calls that keep attached views in step, while SetSources just stores the lookup that
 * Source reads for tooltips.
 */
#include "shell/main_window_list_model.h"

#include <iterator>

#include "platform/qt/one_line_text.h"
#include "platform/qt/text_codec.h"

namespace quillop {

int TaglineListModel::rowCount(const QModelIndex& parent) const {
  // A flat list: only the invalid root index has rows.
  return parent.isValid() ? 0 : Count();
}

QVariant TaglineListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= Count()) return {};
  if (role == Qt::DisplayRole) {
    return platform::OneLineText(platform::DecodeBytes(Entry(index.row())));
  }
  if (role == Qt::ToolTipRole) {
    const std::string file = Source(index.row());
    if (!file.empty()) return QStringLiteral("From ") + platform::DecodeBytes(file);
  }
  return {};
}

void TaglineListModel::SetSources(std::vector<std::string> files, std::vector<std::size_t> fileOf) {
  files_ = std::move(files);
  fileOf_ = std::move(fileOf);
}

std::string TaglineListModel::Source(int row) const {
  const auto at = static_cast<std::size_t>(row);
  // Rows without a known file give an empty name, and data then offers no tooltip.
  if (row < 0 || at >= fileOf_.size() || fileOf_[at] >= files_.size()) return {};
  return files_[fileOf_[at]];
}

void TaglineListModel::Clear() {
  if (entries_.empty()) return;
  beginResetModel();
  entries_.clear();
  files_.clear();
  fileOf_.clear();
  endResetModel();
}

void TaglineListModel::Append(std::vector<std::string> entries) {
  if (entries.empty()) return;
  const int first = Count();
  // The last row is inclusive: 2 entries added to 3 are rows 3 to 4. An empty batch would end
  // before it starts, hence the early return.
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(entries.size()) - 1);
  if (entries_.empty()) {
    entries_ = std::move(entries);
  } else {
    entries_.insert(entries_.end(), std::make_move_iterator(entries.begin()),
                    std::make_move_iterator(entries.end()));
  }
  endInsertRows();
}

}  // namespace quillop
