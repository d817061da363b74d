#pragma once
// The running copies of this program on one machine for one user, on every kind of session
// (X11, Wayland, none with a session bus): each copy holds a place in a private folder
// (CopyPlaces) and listens on a local socket beside it, where the copies started later ask
// it to come forward. On Wayland only a program may raise its own windows, so the request
// goes to the copy itself, which shows its windows.

#include <QLocalServer>
#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/copies.h"
#include "platform/qt/copy_places.h"

namespace quillop::platform {

class LocalCopies final : public QObject, public Copies {
 public:
  // The private folder of the program's copies ($XDG_RUNTIME_DIR/quillop, else a folder of
  // the user's own in the temporary folder); none when neither can be used.
  static std::optional<std::string> Folder();

  // folder: where the copies meet (none: no copy is ever found). comeForward runs when
  // another copy asks this one forward.
  LocalCopies(std::optional<std::string> folder, std::function<void()> comeForward);
  ~LocalCopies() override;

  std::vector<ProgramCopy> Join() override;
  void Leave() override;
  // A copy's id is its place.
  void BringForward(CopyId copy) override;

 private:
  void Answer();

  CopyPlaces places_;
  QLocalServer server_;
  std::function<void()> comeForward_;
};

}  // namespace quillop::platform
