#pragma once
// The tagline list behind ListBoxManual. Entries stay bytes and are decoded only when shown,
// so a list of 32000 fills at once and every entry keeps its original bytes.

#include <QAbstractListModel>
#include <string>
#include <vector>

namespace quillop {

class TaglineListModel final : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  void Clear();
  void Append(std::vector<std::string> entries);
  // For a collection of several files: the files, and for each entry the file it comes from;
  // an entry's tooltip names its file.
  void SetSources(std::vector<std::string> files, std::vector<std::size_t> fileOf);
  // The file the entry of row comes from; empty when the list has no sources.
  std::string Source(int row) const;
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::string& Entry(int row) const { return entries_.at(static_cast<std::size_t>(row)); }

 private:
  std::vector<std::string> entries_;
  std::vector<std::string> files_;
  std::vector<std::size_t> fileOf_;
};

}  // namespace quillop
