// The main window's handlers, start-up steps and timers.

#include "shell/main_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <array>
#include <optional>

#include "engine/text_file.h"
#include "platform/qt/text_codec.h"
#include "shell/edit_form.h"
#include "shell/main_form_list_model.h"
#include "shell/main_form_memo.h"
#include "shell/main_form_style.h"
#include "shell/off_taskbar.h"
#include "shell/tray_form.h"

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

void SetMemoFont(QPlainTextEdit* memo, const QFont& font, const QColor& color) {
  memo->setFont(font);
  QPalette p = memo->palette();
  p.setColor(QPalette::Text, color.isValid() ? color : QPalette().color(QPalette::Text));
  memo->setPalette(p);
}

// A file name box shows the start of the path, as a read-only name box should.
void ShowFileName(QLineEdit& box, const std::string& name) {
  box.setText(platform::DecodeBytes(name));
  box.setCursorPosition(0);
}

// What the Select buttons ask of their dialogs: the tagline file must exist, the source file
// may be a new one, the destination is written.
constexpr platform::FileDialogOptions kTagfileOptions{
    .HideReadOnly = true, .PathMustExist = true, .FileMustExist = true, .NoNetworkButton = true};
constexpr platform::FileDialogOptions kSourceOptions{
    .HideReadOnly = true, .PathMustExist = true, .CreatePrompt = true, .NoNetworkButton = true};
constexpr platform::FileDialogOptions kDestinationOptions{
    .ReadOnly = true, .HideReadOnly = true, .PathMustExist = true, .NoNetworkButton = true};
// The tagline file and the template are text files; the destination is whatever file the mail
// program reads, most often ~/.signature, so its dialog opens on all files.
constexpr const char* kTextFirst = "Text file (*.txt)|*.txt|All files (*)|*";
constexpr const char* kAllFirst = "All files (*)|*|Text file (*.txt)|*.txt";

}  // namespace

TMainForm::TMainForm(ProgramSettings& settings, platform::Platform& platform, TTrayForm& trayForm)
    : settings_(settings),
      platform_(platform),
      trayForm_(trayForm),
      prevInst_(platform),
      readBounds_(StepBounds()),
      engine_(platform.clock, readBounds_) {
  setObjectName(QStringLiteral("MainForm"));
  prevInst_.AllowedInst = 1;
  BuildLayout();
  ConnectHandlers();
  new OffTaskbar(*this);

  // The switch timer starts counting at its defaults (enabled, 1000 ms) while the window is
  // created.
  switchTimer_ = platform_.timers.CreateTimer();
  switchTimer_->SetOnTimer([this] { Run(&TMainForm::onSwitchTimerTick); });
  countdownTimer_ = platform_.timers.CreateTimer();
  countdownTimer_->SetEnabled(false);
  countdownTimer_->SetInterval(1000);
  countdownTimer_->SetOnTimer([this] { Run(&TMainForm::onCountdownTick); });
}

TMainForm::~TMainForm() {
  // The timers go before the widgets their handlers touch.
  switchTimer_.reset();
  countdownTimer_.reset();
}

void TMainForm::ConnectHandlers() {
  const auto onClick = [this](QAbstractButton* button, void (TMainForm::*handler)()) {
    connect(button, &QAbstractButton::clicked, this, [this, handler] { Run(handler); });
  };
  onClick(pickButton_, &TMainForm::onPickClicked);
  onClick(exitButton_, &TMainForm::onExitClicked);
  onClick(selectTagfileButton_, &TMainForm::onSelectTagfileClicked);
  onClick(selectSourceButton_, &TMainForm::onSelectSourceClicked);
  onClick(selectDestinationButton_, &TMainForm::onSelectDestinationClicked);
  onClick(fontButton_, &TMainForm::onFontClicked);
  onClick(saveSourceButton_, &TMainForm::onSaveSourceClicked);
  onClick(reloadSourceButton_, &TMainForm::onReloadSourceClicked);
  onClick(useTaglineButton_, &TMainForm::onUseTaglineRequested);
  onClick(refreshButton_, &TMainForm::onRefreshClicked);
  onClick(editButton_, &TMainForm::onEditClicked);
  onClick(keepOpenButton_, &TMainForm::onKeepOpenClicked);
  // A check box's handler runs whenever its state changes, also when start-up sets it.
  connect(startMinimizedBox_, &QCheckBox::toggled, this,
          [this] { Run(&TMainForm::onStartMinimizedToggled); });
  connect(closeAfterPickBox_, &QCheckBox::toggled, this,
          [this] { Run(&TMainForm::onCloseAfterPickToggled); });
  connect(oneInstanceBox_, &QCheckBox::toggled, this,
          [this] { Run(&TMainForm::onOneInstanceToggled); });
  // Only a choice of the user changes the time; start-up selects directly.
  connect(switchTimeBox_, &QComboBox::activated, this,
          [this] { Run(&TMainForm::onSwitchTimeChosen); });
  connect(taglineList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { Run(&TMainForm::onTaglineSelected); });
  // Any left double click in the list, on an entry or not, asks for the manual pick.
  taglineList_->viewport()->installEventFilter(this);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == taglineList_->viewport() && event->type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Run(&TMainForm::onUseTaglineRequested);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TMainForm::Run(void (TMainForm::*handler)()) {
  if (handler != &TMainForm::onExitClicked && DeferWhileReading(handler)) return;
  platform::Dispatch(platform_.app, [this, handler] { (this->*handler)(); });
}

// --- start-up, timers -------------------------------------------------------------------

void TMainForm::FormCreate() {
  const QString version = platform::DecodeBytes(kVersionText);
  setWindowTitle(version);
  versionLabel_->setText(version);
  mailLink_->SetMailSubject(kVersionText);

  ShowFileName(*destinationBox_, settings_.Destination);
  ShowFileName(*sourceBox_, settings_.Source);
  platform::Font memoFont;
  memoFont.Name = settings_.FontName;
  memoFont.Height = 0;
  memoFont.Size = settings_.FontSize;
  SetMemoFont(sourceMemo_, ToQFont(memoFont), {});
  SetMemoFont(resultMemo_, ToQFont(memoFont), {});
  ShowFileName(*tagfileBox_, settings_.Tagfile);
  switchTimeBox_->setCurrentIndex(ItemForMinutes(settings_.Time));
  closeAfterPickBox_->setChecked(settings_.CloseAfterPick);
  oneInstanceBox_->setChecked(settings_.OneInstance);
  startMinimizedBox_->setChecked(settings_.StartMinimized);
  // Without any tray the icon would be out of reach: the window shows, and the icon docks
  // when a tray appears.
  if (!settings_.StartMinimized ||
      platform_.notificationArea.CurrentHost() == platform::NotificationArea::Host::None) {
    ShowMainWindow();
  }

  // When another copy runs, the guard says so and requests the end; start-up goes on all
  // the same and the program ends as soon as its message loop starts.
  if (settings_.OneInstance) prevInst_.CheckPrevInstance();

  trayForm_.ShowStatus(kNoTagfileYet);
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

void TMainForm::onSwitchTimeChosen() {
  const int item = switchTimeBox_->currentIndex();
  if (item < 0) return;
  settings_.Time = kSwitchMinutes[static_cast<std::size_t>(item)];
  switchTimer_->SetInterval(settings_.Time * 60000u);
  switchTimer_->SetEnabled(item != 0);
}

void TMainForm::onSwitchTimerTick() {
  // The first tick after start-up moves the timer from 1000 ms to the chosen minutes.
  if (settings_.Time != 0 && ItemForMinutes(settings_.Time) >= 0) {
    switchTimer_->SetInterval(settings_.Time * 60000u);
  }
  onPickClicked();
}

void TMainForm::onCountdownTick() {
  if (closeCountdown_ == 0) {
    platform_.app.Terminate();
    return;
  }
  --closeCountdown_;
  keepOpenButton_->setText(QStringLiteral("Keep open (%1)").arg(closeCountdown_));
}

void TMainForm::onKeepOpenClicked() {
  countdownPanel_->hide();
  countdownTimer_->SetEnabled(false);
}

// --- handlers -----------------------------------------------------------------------------

void TMainForm::onPickClicked() {
  if (AllNamesSet(settings_)) {
    PickTagline();
  } else {
    ReportStatus(kFilesNotDefined);
  }
}

void TMainForm::onExitClicked() { platform_.app.Terminate(); }

bool TMainForm::ChooseFile(std::string& name, QLineEdit& box,
                           const platform::FileDialogOptions& options, const char* filter,
                           Dialog dialog) {
  platform::FileDialogRequest request;
  request.Options = options;
  request.Filter = filter;
  if (!name.empty()) {
    request.InitialDir = FolderPart(name);
    request.FileName = NamePart(name);
  }
  const std::optional<std::string> chosen = dialog == Dialog::kOpen
                                                ? platform_.dialogs.OpenFile(request)
                                                : platform_.dialogs.SaveFile(request);
  if (!chosen) return false;
  name = *chosen;
  ShowFileName(box, *chosen);
  return true;
}

void TMainForm::onSelectTagfileClicked() {
  if (ChooseFile(settings_.Tagfile, *tagfileBox_, kTagfileOptions, kTextFirst, Dialog::kOpen))
    ReadTaglines();
  if (!settings_.Tagfile.empty()) CheckNumberOfTags();
}

void TMainForm::onSelectSourceClicked() {
  if (ChooseFile(settings_.Source, *sourceBox_, kSourceOptions, kTextFirst, Dialog::kOpen))
    ReadSourcefile();
}

void TMainForm::onSelectDestinationClicked() {
  ChooseFile(settings_.Destination, *destinationBox_, kDestinationOptions, kAllFirst,
             Dialog::kSave);
}

void TMainForm::onFontClicked() {
  const std::optional<platform::Font> chosen = platform_.dialogs.ChooseFont(fontDialogFont_);
  if (!chosen) return;
  fontDialogFont_ = *chosen;
  ApplyMemoFont(*chosen);
  settings_.FontName = chosen->Name;
  settings_.FontSize = chosen->Size;
}

void TMainForm::ApplyMemoFont(const platform::Font& font) {
  const QFont qfont = ToQFont(font);
  const QColor color = ToQColor(font.Color);
  SetMemoFont(resultMemo_, qfont, color);
  SetMemoFont(sourceMemo_, qfont, color);
}

void TMainForm::onStartMinimizedToggled() {
  settings_.StartMinimized = startMinimizedBox_->isChecked();
}

void TMainForm::onCloseAfterPickToggled() {
  settings_.CloseAfterPick = closeAfterPickBox_->isChecked();
}

void TMainForm::onOneInstanceToggled() { settings_.OneInstance = oneInstanceBox_->isChecked(); }

void TMainForm::onSaveSourceClicked() {
  if (settings_.Source.empty()) {
    Beep();
    InformationBox(kSelectSourceFirst);
    ShowPage(Page::kSettings);
    return;
  }
  if (!platform_.boxes.ConfirmationBox(kConfirmSaveSource)) return;
  if (!SaveLines(settings_.Source, MemoLines(*sourceMemo_), sourceLineEnds_)) {
    Beep();
    InformationBox(kErrorCreating + settings_.Source);
    return;
  }
  Beep();
  InformationBox(kSourceSaved);
}

void TMainForm::onReloadSourceClicked() { ReadSourcefile(); }

void TMainForm::onEditClicked() {
  if (editForm_) editForm_->Open();
}

void TMainForm::onRefreshClicked() { ReadTaglines(); }

void TMainForm::onTaglineSelected() {
  // With nothing selected the hint is emptied rather than read from a missing entry.
  const int selected = TaglineListSelection();
  SetTaglineListHint(selected >= 0 ? taglineModel_->Entry(selected) : std::string());
}

void TMainForm::onUseTaglineRequested() {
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
