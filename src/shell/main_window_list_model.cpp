#include "shell/main_window_list_model.h"

#include <iterator>

#include "platform/qt/one_line_text.h"
#include "platform/qt/text_codec.h"

namespace quillop {

int TaglineListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Count();
}

QVariant TaglineListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= Count() || role != Qt::DisplayRole) return {};
  return platform::OneLineText(platform::DecodeBytes(Entry(index.row())));
}

void TaglineListModel::Clear() {
  if (entries_.empty()) return;
  beginResetModel();
  entries_.clear();
  endResetModel();
}

void TaglineListModel::Append(std::vector<std::string> entries) {
  if (entries.empty()) return;
  const int first = Count();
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
