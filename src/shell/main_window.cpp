// The main window's handlers, start-up steps and timers.

#include "shell/main_window.h"

#include "files/collection_files.h"
#include "settings/collection_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <optional>
#include <utility>

#include "files/example_files.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/text_codec.h"
#include "shell/main_window_list_model.h"
#include "shell/tagline_editor.h"
#include "shell/window_style.h"

namespace quillop {
namespace {

// Minutes of the time list's items, in item order.
constexpr std::array<std::uint8_t, 10> kSwitchMinutes = {0, 1, 2, 3, 4, 5, 10, 15, 30, 60};

int ItemForMinutes(std::uint8_t minutes) {
  for (std::size_t i = 0; i < kSwitchMinutes.size(); ++i) {
    if (kSwitchMinutes[i] == minutes) return static_cast<int>(i);
  }
  return -1;
}

bool AllNamesSet(const ProgramSettings& s) {
  return !s.Source.empty() && !s.Destination.empty() && !s.Tagfile.empty();
}

// Which of the three names are missing, in the captions of the Settings tab.
std::vector<std::string> MissingNames(const ProgramSettings& s) {
  std::vector<std::string> missing;
  if (s.Tagfile.empty()) missing.emplace_back("\"File with taglines\"");
  if (s.Source.empty()) missing.emplace_back("\"Source file\"");
  if (s.Destination.empty()) missing.emplace_back("\"Destination file\"");
  return missing;
}

// "ERROR: One or more files not defined !" followed by the missing names, so the status line
// itself tells what is to be done.
std::string MissingNamesStatus(const std::vector<std::string>& missing) {
  std::string list;
  for (std::size_t i = 0; i < missing.size(); ++i) {
    if (i > 0) list += i + 1 == missing.size() ? " and " : ", ";
    list += missing[i];
  }
  return std::string(kFilesNotDefined) + " Not chosen yet: " + list + ".";
}

// An empty font leaves the memo in the desktop's font.
void SetMemoFont(QPlainTextEdit* memo, const std::optional<QFont>& font) {
  memo->setFont(font.value_or(QFont()));
}

// A file name box shows the start of the path, as a read-only name box should, and the whole
// path as its tooltip.
void ShowFileName(QLineEdit& box, const std::string& name) {
  box.setText(platform::DecodeBytes(name));
  box.setToolTip(box.text());
  box.setCursorPosition(0);
}

// What the Select buttons ask of their dialogs: the tagline file must exist, the source file
// may be a new one, the destination is written.
constexpr platform::FileDialogOptions kTagfileOptions{.PathMustExist = true, .FileMustExist = true};
constexpr platform::FileDialogOptions kSourceOptions{.PathMustExist = true, .CreatePrompt = true};
constexpr platform::FileDialogOptions kDestinationOptions{.PathMustExist = true};
// The template is a text file. Tagline files often have no extension (fortune cookie files,
// ~/.taglines), and the destination is whatever file the mail program reads, most often
// ~/.signature: their dialogs open on all files.
const QStringList kTextFirst{QStringLiteral("Text file (*.txt)"), QStringLiteral("All files (*)")};
const QStringList kAllFirst{QStringLiteral("All files (*)"), QStringLiteral("Text file (*.txt)")};

}  // namespace

MainWindow::MainWindow(ProgramSettings& settings, platform::Platform& platform)
    : settings_(settings),
      announcedSettings_(settings),
      platform_(platform),
      readBounds_(StepBounds()),
      engine_(platform.clock, readBounds_) {
  setObjectName(QStringLiteral("MainForm"));
  // Until the font dialog has returned a font, it opens on the desktop's.
  fontDialogFont_ = platform::FromQFont(font());
  BuildLayout();
  ConnectHandlers();
  namesComplete_ = AllNamesSet(settings_);
  ShowTrayNote();
  connect(&platform_.notificationArea, &platform::NotificationArea::hostChanged, this,
          &MainWindow::ShowTrayNote);

  // The switch timer starts counting at its defaults (enabled, 1000 ms) while the window is
  // created.
  switchTimer_ = platform_.timers.CreateTimer();
  switchTimer_->SetOnTimer([this] { Run(&MainWindow::onSwitchTimerTick); });
  countdownTimer_ = platform_.timers.CreateTimer();
  countdownTimer_->SetEnabled(false);
  countdownTimer_->SetInterval(1000);
  countdownTimer_->SetOnTimer([this] { Run(&MainWindow::onCountdownTick); });
}

MainWindow::~MainWindow() {
  // The timers go before the widgets their handlers touch.
  switchTimer_.reset();
  countdownTimer_.reset();
}

void MainWindow::ConnectHandlers() {
  const auto onClick = [this](QAbstractButton* button, void (MainWindow::*handler)()) {
    connect(button, &QAbstractButton::clicked, this, [this, handler] { Run(handler); });
  };
  onClick(pickButton_, &MainWindow::onPickClicked);
  onClick(exitButton_, &MainWindow::onExitClicked);
  onClick(selectTagfileButton_, &MainWindow::onSelectTagfileClicked);
  onClick(selectTagfolderButton_, &MainWindow::onSelectTagfolderClicked);
  onClick(selectSourceButton_, &MainWindow::onSelectSourceClicked);
  onClick(selectDestinationButton_, &MainWindow::onSelectDestinationClicked);
  onClick(examplesButton_, &MainWindow::onExamplesClicked);
  onClick(fontButton_, &MainWindow::onFontClicked);
  onClick(saveSourceButton_, &MainWindow::onSaveSourceClicked);
  onClick(reloadSourceButton_, &MainWindow::onReloadSourceClicked);
  onClick(useTaglineButton_, &MainWindow::onUseTaglineRequested);
  onClick(refreshButton_, &MainWindow::onRefreshClicked);
  onClick(editButton_, &MainWindow::onEditClicked);
  onClick(keepOpenButton_, &MainWindow::onKeepOpenClicked);
  connect(sourceMemo_->document(), &QTextDocument::modificationChanged, sourceNotSavedLabel_,
          &QWidget::setVisible);
  // A check box's handler runs whenever its state changes, also when start-up sets it.
  connect(startMinimizedBox_, &QCheckBox::toggled, this,
          [this] { Run(&MainWindow::onStartMinimizedToggled); });
  connect(closeAfterPickBox_, &QCheckBox::toggled, this,
          [this] { Run(&MainWindow::onCloseAfterPickToggled); });
  connect(oneInstanceBox_, &QCheckBox::toggled, this,
          [this] { Run(&MainWindow::onOneInstanceToggled); });
  connect(pickOrderBox_, &QComboBox::activated, this,
          [this] { Run(&MainWindow::onPickOrderChosen); });
  // The settings follow each step; the count is read again once the value is set.
  for (QSpinBox* box : {maxLinesBox_, maxLengthBox_}) {
    connect(box, &QSpinBox::valueChanged, this, [this] {
      settings_.MaxTaglineLines = maxLinesBox_->value();
      settings_.MaxTaglineLength = maxLengthBox_->value();
      AnnounceSettingsChange();
    });
    connect(box, &QSpinBox::editingFinished, this,
            [this] { Run(&MainWindow::onTaglineLimitsChanged); });
  }
  // Only a choice of the user changes the time; start-up selects directly.
  connect(switchTimeBox_, &QComboBox::activated, this,
          [this] { Run(&MainWindow::onSwitchTimeChosen); });
  connect(taglineList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { Run(&MainWindow::onTaglineSelected); });
  // Any left double click in the list, on an entry or not, asks for the manual pick; so does
  // Enter, for the keyboard.
  taglineList_->viewport()->installEventFilter(this);
  taglineList_->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == taglineList_->viewport() && event->type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Run(&MainWindow::onUseTaglineRequested);
    return true;
  }
  if (watched == taglineList_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      Run(&MainWindow::onUseTaglineRequested);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::Run(void (MainWindow::*handler)()) {
  if (handler != &MainWindow::onExitClicked && DeferWhileReading(handler)) return;
  RunNow(handler);
}

void MainWindow::RunNow(void (MainWindow::*handler)()) {
  platform::Dispatch(platform_.app, [this, handler] { (this->*handler)(); });
  AnnounceSettingsChange();
}

void MainWindow::AnnounceSettingsChange() {
  if (settings_ == announcedSettings_) return;
  announcedSettings_ = settings_;
  emit settingsChanged();
}

// --- start-up, timers -------------------------------------------------------------------

void MainWindow::Start() {
  const QString version = platform::DecodeBytes(kVersionText);
  setWindowTitle(version);
  versionLabel_->setText(version);
  mailLink_->SetSubject(kVersionText);

  ShowFileName(*destinationBox_, settings_.Destination);
  ShowFileName(*sourceBox_, settings_.Source);
  const std::optional<QFont> memoFont = MemoFont(settings_.FontName, settings_.FontSize);
  SetMemoFont(sourceMemo_, memoFont);
  SetMemoFont(resultMemo_, memoFont);
  ShowFileName(*tagfileBox_, settings_.Tagfile);
  switchTimeBox_->setCurrentIndex(ItemForMinutes(settings_.Time));
  closeAfterPickBox_->setChecked(settings_.CloseAfterPick);
  oneInstanceBox_->setChecked(settings_.OneInstance);
  const CollectionOptions collection = CollectionOptionsOf(settings_);
  pickOrderBox_->setCurrentIndex(pickOrderBox_->findData(static_cast<int>(collection.order)));
  maxLinesBox_->setValue(collection.limits.maxLines);
  maxLengthBox_->setValue(collection.limits.maxLength);
  startMinimizedBox_->setChecked(settings_.StartMinimized);
  // Without any tray the icon would be out of reach: the window shows, and the icon docks
  // when a tray appears.
  if (!settings_.StartMinimized ||
      platform_.notificationArea.CurrentHost() == platform::NotificationArea::Host::None) {
    ShowMainWindow();
  }

  emit statusChanged(kNoTagfileYet);
  ReadSourcefile();
  ReadTaglines();
  if (switchTimeBox_->currentIndex() == 0) {
    PickTagline();
    switchTimer_->SetEnabled(false);
  }
  if (settings_.CloseAfterPick) {
    countdownPanel_->show();
    closeCountdown_ = 5;
    countdownTimer_->SetEnabled(true);
    PickTagline();
  }
}

void MainWindow::OfferExamples(const std::string& folder, bool ask) {
  if (!HasExamples(folder)) return;
  examplesFolder_ = folder;
  examplesButton_->show();
  if (!ask || !settings_.Tagfile.empty() || !settings_.Source.empty() ||
      !settings_.Destination.empty()) {
    return;
  }
  offerExamples_ = true;
  if (isActiveWindow()) AskAboutExamples();
}

void MainWindow::ShowTrayNote() {
  noTrayNote_->setVisible(platform_.notificationArea.CurrentHost() ==
                          platform::NotificationArea::Host::None);
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Asked once the window is in front, so the box comes over it (and not, at a start in the
  // tray, before the user has opened the window).
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && offerExamples_) {
    QTimer::singleShot(0, this, [this] { AskAboutExamples(); });
  }
}

void MainWindow::AskAboutExamples() {
  if (!offerExamples_ || !isActiveWindow()) return;
  offerExamples_ = false;
  platform::Dispatch(platform_.app, [this] {
    if (platform_.boxes.ConfirmationBox(
            QStringLiteral("Quillop has no files to work with yet. Do you want to start with "
                           "the example taglines and signature template? They are copied to "
                           "%1, where you can edit them. Then choose the destination file (the "
                           "signature file of your mail program, such as ~/.signature) on the "
                           "Settings tab. The template has no \"-- \" line: most mail programs "
                           "put it above the signature themselves.")
                .arg(platform::DecodeBytes(FolderPart(settings_.IniFileName))))) {
      UseExamples();
    }
  });
  AnnounceSettingsChange();
}

void MainWindow::onExamplesClicked() {
  // Edits of the template in use are saved into it before another one is read.
  if (examplesFolder_.empty() || !OfferToSaveSource(settings_.Source)) return;
  UseExamples();
}

void MainWindow::UseExamples() {
  const ExampleFiles files = CopyExamples(examplesFolder_, FolderPart(settings_.IniFileName));
  settings_.Tagfile = files.tagfile;
  settings_.Source = files.source;
  ShowFileName(*tagfileBox_, settings_.Tagfile);
  ShowFileName(*sourceBox_, settings_.Source);
  ReadSourcefile();
  ReadTaglines();
  // With the destination chosen, the examples' first signature is written at once.
  if (AllNamesSet(settings_)) {
    namesComplete_ = true;
    PickTagline();
    return;
  }
  ReportMissingNames();
  pages_->setCurrentWidget(settingsPage_);
  selectDestinationButton_->setFocus();
}

void MainWindow::onSwitchTimeChosen() {
  const int item = switchTimeBox_->currentIndex();
  if (item < 0) return;
  settings_.Time = kSwitchMinutes[static_cast<std::size_t>(item)];
  switchTimer_->SetInterval(settings_.Time * 60000u);
  switchTimer_->SetEnabled(item != 0);
}

void MainWindow::onSwitchTimerTick() {
  // The first tick after start-up moves the timer from 1000 ms to the chosen minutes.
  if (settings_.Time != 0 && ItemForMinutes(settings_.Time) >= 0) {
    switchTimer_->SetInterval(settings_.Time * 60000u);
  }
  onPickClicked();
}

void MainWindow::onCountdownTick() {
  if (closeCountdown_ == 0) {
    // Asked once: kept open for the user's unsaved text, the program stays as Keep open leaves
    // it.
    if (!ExitProgram()) onKeepOpenClicked();
    return;
  }
  --closeCountdown_;
  keepOpenButton_->setText(QString::fromLatin1(kKeepOpenCaption).arg(closeCountdown_));
}

void MainWindow::onKeepOpenClicked() {
  countdownPanel_->hide();
  countdownTimer_->SetEnabled(false);
}

// --- handlers -----------------------------------------------------------------------------

void MainWindow::onPickClicked() {
  if (AllNamesSet(settings_)) {
    PickTagline();
  } else {
    ReportMissingNames();
  }
}

void MainWindow::ReportMissingNames() {
  const std::vector<std::string> missing = MissingNames(settings_);
  std::string where = std::string("Choose ") + (missing.size() == 1 ? "it" : "them") +
                      " with the Select buttons of the Settings tab";
  if (!examplesFolder_.empty()) where += ", or start with the examples: \"Get examples\"";
  // The names would not fit the tray's tip: it keeps the fixed text.
  ReportStatus(MissingNamesStatus(missing), where + ".", kFilesNotDefined);
}

void MainWindow::NameChosen() {
  // The name that completes the three makes the first pick, so the signature is there at once
  // and the status tells how it went.
  if (namesComplete_ || !AllNamesSet(settings_)) return;
  namesComplete_ = true;
  PickTagline();
}

void MainWindow::onExitClicked() { ExitProgram(); }

bool MainWindow::ExitProgram() {
  bool goOn = false;
  // A failed save is shown here, so every caller sees it as a cancelled end.
  platform::Dispatch(platform_.app, [this, &goOn] {
    if (editor_ && !editor_->MayEnd()) return;
    if (SourceEdited()) {
      // The question is about the text of the Source tab: it is in view while it is asked.
      ShowMainWindow();
      ShowPage(Page::kSource);
    }
    goOn = OfferToSaveSource(settings_.Source);
  });
  if (goOn) platform_.app.Terminate();
  return goOn;
}

std::optional<std::string> MainWindow::AskFileName(const std::string& current,
                                                   const platform::FileDialogOptions& options,
                                                   const QStringList& nameFilters, Dialog dialog) {
  platform::FileDialogRequest request;
  request.Options = options;
  request.NameFilters = nameFilters;
  if (!current.empty()) {
    request.InitialDir = FolderPart(current);
    request.FileName = NamePart(current);
  }
  return dialog == Dialog::kOpen ? platform_.dialogs.OpenFile(request)
                                 : platform_.dialogs.SaveFile(request);
}

bool MainWindow::ChooseFile(std::string& name, QLineEdit& box,
                            const platform::FileDialogOptions& options,
                            const QStringList& nameFilters, Dialog dialog) {
  const std::optional<std::string> chosen = AskFileName(name, options, nameFilters, dialog);
  if (!chosen) return false;
  name = *chosen;
  ShowFileName(box, *chosen);
  return true;
}

void MainWindow::onSelectTagfileClicked() {
  if (ChooseFile(settings_.Tagfile, *tagfileBox_, kTagfileOptions, kAllFirst, Dialog::kOpen)) {
    ReadTaglines();
    NameChosen();
  }
  if (!settings_.Tagfile.empty()) CheckNumberOfTags();
}

void MainWindow::onSelectTagfolderClicked() {
  platform::FileDialogRequest request;
  // Opens on the folder chosen before, or on the folder of the tagline file.
  if (!settings_.Tagfile.empty()) {
    request.InitialDir =
        IsFolder(settings_.Tagfile) ? settings_.Tagfile : FolderPart(settings_.Tagfile);
  }
  if (const std::optional<std::string> chosen = platform_.dialogs.OpenFolder(request)) {
    settings_.Tagfile = *chosen;
    ShowFileName(*tagfileBox_, *chosen);
    ReadTaglines();
    NameChosen();
  }
  if (!settings_.Tagfile.empty()) CheckNumberOfTags();
}

void MainWindow::onSelectSourceClicked() {
  const std::optional<std::string> chosen =
      AskFileName(settings_.Source, kSourceOptions, kTextFirst, Dialog::kOpen);
  if (!chosen) return;
  // Edits typed before any template was named are saved into the one chosen for them.
  if (!OfferToSaveSource(settings_.Source.empty() ? *chosen : settings_.Source)) return;
  TakeSource(*chosen);
  NameChosen();
}

void MainWindow::TakeSource(const std::string& name) {
  settings_.Source = name;
  ShowFileName(*sourceBox_, name);
  ReadSourcefile();
}

void MainWindow::onSelectDestinationClicked() {
  std::string current = settings_.Destination;
  for (;;) {
    const std::optional<std::string> chosen =
        AskFileName(current, kDestinationOptions, kAllFirst, Dialog::kSave);
    if (!chosen) return;
    current = *chosen;
    // A file of the user's own becomes the destination only as the user says.
    std::optional<std::string> madeTemplate;
    std::string note;
    switch (SettleUserText(*chosen, madeTemplate, note)) {
      case DestinationStep::kChooseAnother:
        continue;
      case DestinationStep::kKeepOld:
        return;
      case DestinationStep::kTake:
        break;
    }
    if (madeTemplate) TakeSource(*madeTemplate);
    settings_.Destination = *chosen;
    ShowFileName(*destinationBox_, *chosen);
    NameChosen();
    if (!note.empty()) ReportStatus(note);
    return;
  }
}

void MainWindow::onFontClicked() {
  const std::optional<platform::Font> chosen = platform_.dialogs.ChooseFont(fontDialogFont_);
  if (!chosen) return;
  fontDialogFont_ = *chosen;
  ApplyMemoFont(*chosen);
  settings_.FontName = chosen->Name;
  settings_.FontSize = chosen->Size;
}

void MainWindow::ApplyMemoFont(const platform::Font& font) {
  const QFont qfont = platform::ToQFont(font);
  SetMemoFont(resultMemo_, qfont);
  SetMemoFont(sourceMemo_, qfont);
}

void MainWindow::onStartMinimizedToggled() {
  settings_.StartMinimized = startMinimizedBox_->isChecked();
}

void MainWindow::onCloseAfterPickToggled() {
  settings_.CloseAfterPick = closeAfterPickBox_->isChecked();
}

void MainWindow::onOneInstanceToggled() { settings_.OneInstance = oneInstanceBox_->isChecked(); }

void MainWindow::onPickOrderChosen() {
  settings_.PickOrder = PickOrderName(static_cast<PickOrder>(pickOrderBox_->currentData().toInt()));
}

// The settings already follow the boxes step by step.
void MainWindow::onTaglineLimitsChanged() {
  if (!settings_.Tagfile.empty()) CheckNumberOfTags();
}

void MainWindow::onEditClicked() {
  if (!editor_) return;
  // The editor edits one file: of a folder, the one the selected tagline comes from, else the
  // first in the list.
  std::string file;
  if (IsFolder(settings_.Tagfile)) {
    const int row = TaglineListSelection();
    file = taglineModel_->Source(row >= 0 ? row : 0);
    if (file.empty()) {
      ReportStatus(kNoFileToEdit);
      return;
    }
  }
  editor_->Open(file);
}

void MainWindow::onRefreshClicked() { ReadTaglines(); }

void MainWindow::onTaglineSelected() {
  // With nothing selected the hint is emptied rather than read from a missing entry.
  const int selected = TaglineListSelection();
  SetTaglineListHint(selected >= 0 ? taglineModel_->Entry(selected) : std::string());
}

void MainWindow::onUseTaglineRequested() {
  if (taglineModel_->Count() == 0) {
    Beep();
    InformationBox(kNoTaglinesAvailable);
    return;
  }
  const int selected = TaglineListSelection();
  if (selected < 0) {
    Beep();
    InformationBox(kNoTaglineSelected);
    return;
  }
  WriteManualPick(taglineModel_->Entry(selected));
}

}  // namespace quillop
