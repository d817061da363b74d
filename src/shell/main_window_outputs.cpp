// The main window's side of the engine: what a pick, the list and the count report, turned
// into this window's controls; and the window's own placement and close.

#include <QApplication>
#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <algorithm>
#include <cerrno>
#include <optional>

#include "engine/tagline_collection.h"
#include "engine/tagline_file.h"
#include "engine/text_file.h"
#include "files/io_error.h"
#include "platform/qt/one_line_text.h"
#include "platform/qt/plain_tool_tip.h"
#include "platform/qt/show_in_front.h"
#include "platform/qt/text_codec.h"
#include "settings/collection_settings.h"
#include "shell/main_window.h"
#include "shell/main_window_list_model.h"
#include "shell/main_window_memo.h"
#include "shell/tagline_editor.h"

namespace quillop {
namespace {

std::string CountLabel(std::int64_t count) { return kTotalTaglines + std::to_string(count); }

// With limits the label says how many of the collection's taglines may be picked.
std::string CountLabel(std::int64_t total, std::int64_t fitting) {
  return CountLabel(total) + " (" + std::to_string(fitting) + " fit)";
}

}  // namespace

// Shows each report of a pick as it comes, so what came before an error stays shown.
class MainWindow::PickView final : public PickReport {
 public:
  PickView(MainWindow& form, const TaglineFiles& files) : form_(form), files_(files) {}

  void CountedAll(std::int64_t total) override { total_ = total; }
  void Counted(std::int64_t count) override {
    if (!total_) {
      form_.ShowTaglineCount(count);
      return;
    }
    form_.ShowTaglineCount(*total_, count);
    // Taglines there are, but none within the limits: said, with the limits named.
    if (count == 0 && *total_ > 0) {
      form_.ReportStatus(NoTaglineWithinLimits(files_.collection.limits));
    }
  }
  void TemplateStarted() override {
    form_.resultMemo_->clear();
    // The memo shows the template as the pick read it, unless it holds the user's edits.
    if (form_.SourceEdited()) return;
    fill_.emplace(*form_.sourceMemo_);
    form_.sourceMemo_->clear();
  }
  void TemplateLineEnds(LineEnds ends) override {
    if (fill_) form_.sourceLineEnds_ = ends;
  }
  void TemplateLine(const std::string& line) override {
    if (fill_) AppendMemoLine(*form_.sourceMemo_, line);
  }
  void TemplateWarned(TemplateWarning warning, std::int64_t line) override {
    const QString source = platform::DecodeBytes(files_.source);
    switch (warning) {
      case TemplateWarning::kNoTagMarker:
        notes_ << MainWindow::tr("The template %1 holds no %TAG%: the signature has no tagline.")
                      .arg(source);
        break;
      case TemplateWarning::kBareSignatureDash:
        notes_ << MainWindow::tr(
                      "Line %1 of the template %2 is \"--\" without a space after it: mail "
                      "programs recognise only \"-- \" as the signature separator.")
                      .arg(line)
                      .arg(source);
        break;
    }
  }
  void OldTextKept(const std::string& copy) override {
    notes_ << MainWindow::tr("Quillop had not written %1 before: its old text is kept in %2.")
                  .arg(platform::DecodeBytes(files_.destination), platform::DecodeBytes(copy));
  }
  void Written(const std::string& tagline) override {
    // Read back, as the file now holds it; what the pick has to say below it.
    form_.SetResultText(LoadTextNormalized(files_.destination));
    if (!notes_.isEmpty())
      form_.resultMemo_->appendPlainText(QLatin1Char('\n') + notes_.join(QLatin1Char('\n')));
    emit form_.statusChanged(tagline);
    form_.SetStatusText(tagline);
  }
  void NotOpened(const std::string& path, int errorNumber) override {
    fileError_ = FileErrorText(path, errorNumber);
  }
  void Failed(const std::string& status) override { form_.ReportStatus(status, fileError_); }
  // The pick went on; a memory that cannot be kept only makes the next round start afresh.
  void MemoryNotKept(const std::string& /*message*/) override {}

 private:
  MainWindow& form_;
  const TaglineFiles& files_;
  std::string fileError_;
  std::optional<std::int64_t> total_;  // with limits, the whole collection's count
  std::optional<MemoFill> fill_;       // while the pick refills the memo
  QStringList notes_;                  // for the result page, below the destination's text
};

TaglineFiles MainWindow::Files() const {
  TaglineFiles files;
  files.tagfile = settings_.Tagfile;
  files.source = settings_.Source;
  files.destination = settings_.Destination;
  files.collection = CollectionOptionsOf(settings_);
  if (files.collection.order != PickOrder::kRandom) files.pickMemory = pickMemoryFile_;
  files.writtenRecord = WrittenRecord();
  return files;
}

// --- long reads -------------------------------------------------------------------------------

ReadBounds MainWindow::StepBounds() {
  ReadBounds bounds;
  bounds.atEachStep = [this] { OnReadStep(); };
  return bounds;
}

void MainWindow::OnReadStep() {
  platform_.app.ProcessMessages();
  if (platform_.app.Terminated()) throw ReadAbandoned{};
}

bool MainWindow::DeferWhileReading(void (MainWindow::*operation)()) {
  if (!reading_) return false;
  if (std::find(deferred_.begin(), deferred_.end(), operation) == deferred_.end()) {
    deferred_.push_back(operation);
  }
  return true;
}

bool MainWindow::Reading(const std::function<void()>& read) {
  // Called only while no read is under way: the public routines defer themselves.
  reading_ = true;
  const auto done = [this] {
    reading_ = false;
    if (!deferred_.empty()) {
      // From the event loop, so what the read's caller still does (an error box) comes first.
      QMetaObject::invokeMethod(
          this, [this] { RunDeferred(); }, Qt::QueuedConnection);
    }
  };
  try {
    read();
  } catch (const ReadAbandoned&) {
    reading_ = false;
    return false;
  } catch (...) {
    done();
    throw;
  }
  done();
  return true;
}

void MainWindow::RunDeferred() {
  std::vector<void (MainWindow::*)()> due;
  due.swap(deferred_);
  for (const auto operation : due) {
    if (platform_.app.Terminated()) return;
    // A read started by one of them puts off the rest again, in their order.
    if (DeferWhileReading(operation)) continue;
    RunNow(operation);
  }
}

// --- the engine's routines ---------------------------------------------------------------------

void MainWindow::PickTagline() {
  if (DeferWhileReading(&MainWindow::PickTagline)) return;
  const TaglineFiles files = Files();
  PickView view(*this, files);
  Reading([&] { engine_.PickTagline(files, view); });
}

void MainWindow::WriteManualPick(const std::string& tagline) {
  const TaglineFiles files = Files();
  PickView view(*this, files);
  Reading([&] { engine_.WriteDestination(files, tagline, view); });
}

void MainWindow::ReportStatus(const std::string& text, const std::string& fileError,
                              const std::string& tip) {
  resultMemo_->clear();
  SetStatusText(text);
  SetResultText(fileError.empty() ? text : text + "\n" + fileError);
  emit statusChanged(tip.empty() ? text : tip);
}

std::optional<MainWindow::ListedTaglines> MainWindow::RefillTaglineList() {
  taglineModel_->Clear();
  SetTaglineListHint("");
  CollectionList list;
  int openError = 0;
  const CollectionOptions options = CollectionOptionsOf(settings_);
  const bool read = Reading([&] {
    list = ReadCollectionList(settings_.Tagfile, options, kTaglineListCap, LineEnds::kFile,
                              readBounds_);
    if (!list.opened) openError = errno;
  });
  if (!read) return std::nullopt;
  if (!list.opened) {
    ReportStatus(kTaglinesNotOpened, FileErrorText(settings_.Tagfile, openError));
    return std::nullopt;
  }
  ListedTaglines listed;
  listed.listed = list.entries.size();
  // A folder or limits count the collection as they list it; a plain file counts its list.
  if (list.folder || options.limits.Any()) listed.counted = {list.total, list.fitting};
  // The list keeps what was read before a read error.
  taglineModel_->Append(std::move(list.entries));
  if (list.folder) taglineModel_->SetSources(std::move(list.paths), std::move(list.memberOf));
  if (list.error) throw *list.error;
  return listed;
}

void MainWindow::ReadTaglines() {
  if (DeferWhileReading(&MainWindow::ReadTaglines)) return;
  if (settings_.Tagfile.empty()) return;
  const std::optional<ListedTaglines> listed = RefillTaglineList();
  if (!listed) return;
  capWarning_->setVisible(listed->listed == kTaglineListCap);
  if (!listed->counted) {
    SetTagCountText(CountLabel(static_cast<std::int64_t>(listed->listed)));
  } else if (CollectionOptionsOf(settings_).limits.Any()) {
    SetTagCountText(CountLabel(listed->counted->first, listed->counted->second));
  } else {
    SetTagCountText(CountLabel(listed->counted->first));
  }
}

void MainWindow::ReloadTaglineList() {
  if (DeferWhileReading(&MainWindow::ReloadTaglineList)) return;
  if (settings_.Tagfile.empty()) return;
  ShowMainWindow();
  RefillTaglineList();
}

void MainWindow::CheckNumberOfTags() {
  if (DeferWhileReading(&MainWindow::CheckNumberOfTags)) return;
  CollectionCount count;
  int openError = 0;
  const CollectionOptions options = CollectionOptionsOf(settings_);
  const bool read = Reading([&] {
    count = CountCollection(settings_.Tagfile, options, LineEnds::kFile, readBounds_);
    if (!count.opened) openError = errno;
  });
  if (!read) return;
  if (!count.opened) {
    ReportStatus(kTaglinesNotOpened, FileErrorText(settings_.Tagfile, openError));
    return;
  }
  if (options.limits.Any()) {
    ShowTaglineCount(count.total, count.fitting);
  } else {
    ShowTaglineCount(count.fitting);
  }
}

// A file without taglines leaves the label empty.
void MainWindow::ShowTaglineCount(std::int64_t count) {
  SetTagCountText(count == 0 ? std::string() : CountLabel(count));
}

void MainWindow::ShowTaglineCount(std::int64_t total, std::int64_t fitting) {
  SetTagCountText(total == 0 ? std::string() : CountLabel(total, fitting));
}

void MainWindow::ReadSourcefile() {
  const MemoFill fill(*sourceMemo_);
  sourceMemo_->clear();
  sourceLineEnds_ = LineEnds::kLf;
  Reading([this] {
    ReadTemplateLines(
        settings_.Source, [this](const std::string& line) { AppendMemoLine(*sourceMemo_, line); },
        readBounds_, &sourceLineEnds_);
  });
}

// --- the controls ---------------------------------------------------------------------------

void MainWindow::SetStatusText(const std::string& text) {
  statusLabel_->setText(platform::OneLineText(platform::DecodeBytes(text)));
}

void MainWindow::SetResultText(const std::string& text) {
  QString shown = platform::DecodeBytes(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  resultMemo_->setPlainText(shown);
}

int MainWindow::TaglineListSelection() const {
  const QModelIndexList selected = taglineList_->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.front().row();
}

void MainWindow::SetTaglineListHint(const std::string& hint) {
  taglineList_->setToolTip(platform::PlainToolTip(platform::DecodeBytes(hint)));
}

void MainWindow::SetTagCountText(const std::string& text) {
  tagCountLabel_->setText(platform::DecodeBytes(text));
  tagCountLabel_->adjustSize();
}

void MainWindow::ShowMainWindow() {
  if (!placed_) CentreOnScreen();
  platform::ShowInFront(*this);
  // What holds the main window comes in front of it: the open editor, which disables it, and
  // then an open box, which the program's windows wait for.
  if (editor_) editor_->ComeForward();
  if (QWidget* box = QApplication::activeModalWidget()) platform::ShowInFront(*box);
}

void MainWindow::ShowPage(Page page) { pages_->setCurrentIndex(static_cast<int>(page)); }

void MainWindow::Beep() { platform_.boxes.Beep(); }

void MainWindow::InformationBox(const QString& text) { platform_.boxes.InformationBox(text); }

// --- the window -------------------------------------------------------------------------------

void MainWindow::CentreOnScreen() {
  placed_ = true;
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  const QRect area = s->availableGeometry();
  move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The one place that takes the program off the taskbar: the close box hides the window, and
  // the program lives on in the tray with no taskbar entry. A shown or minimised window is an
  // ordinary one, in the taskbar and in Alt+Tab. Without a tray a hidden window could not be
  // reached again (and another start would only be told a copy runs), so it is minimised: the
  // taskbar, Alt+Tab and another start bring it back.
  event->ignore();
  if (platform_.notificationArea.CurrentHost() == platform::NotificationArea::Host::None) {
    showMinimized();
  } else {
    hide();
  }
}

}  // namespace quillop
