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

}  // namespace

TMainForm::TMainForm(ProgramSettings& settings, platform::Platform& platform, TTrayForm& trayForm)
    : PrevInst(platform),
      settings_(settings),
      platform_(platform),
      trayForm_(trayForm),
      engine_(platform.clock) {
  setObjectName(QStringLiteral("MainForm"));
  PrevInst.AllowedInst = 1;
  BuildLayout();
  ConnectHandlers();

  // Timer1 starts counting at its defaults (enabled, 1000 ms) while the window is created.
  timer1_ = platform_.timers.CreateTimer();
  timer1_->SetOnTimer([this] { Run(&TMainForm::Timer1Timer); });
  timer2_ = platform_.timers.CreateTimer();
  timer2_->SetEnabled(false);
  timer2_->SetInterval(1000);
  timer2_->SetOnTimer([this] { Run(&TMainForm::Timer2Timer); });

  trayForm_.SetMainForm(this);
}

TMainForm::~TMainForm() {
  trayForm_.SetMainForm(nullptr);
  // The timers go before the widgets their handlers touch.
  timer1_.reset();
  timer2_.reset();
}

void TMainForm::ConnectHandlers() {
  const auto onClick = [this](QAbstractButton* button, void (TMainForm::*handler)()) {
    connect(button, &QAbstractButton::clicked, this, [this, handler] { Run(handler); });
  };
  onClick(Button4, &TMainForm::Button4Click);
  onClick(Button5, &TMainForm::Button5Click);
  onClick(Button1, &TMainForm::Button1Click);
  onClick(Button2, &TMainForm::Button2Click);
  onClick(Button3, &TMainForm::Button3Click);
  onClick(Button6, &TMainForm::Button6Click);
  onClick(SaveButton, &TMainForm::SaveButtonClick);
  onClick(Button8, &TMainForm::Button8Click);
  onClick(Button7, &TMainForm::ListBoxManualDblClick);
  onClick(Button10, &TMainForm::Button10Click);
  onClick(Button9, &TMainForm::Button9Click);
  onClick(SpeedButton1, &TMainForm::SpeedButton1Click);
  // A check box's handler runs whenever its state changes, also when start-up sets it.
  connect(StartMinimizedBox, &QCheckBox::toggled, this,
          [this] { Run(&TMainForm::StartMinimizedBoxClick); });
  connect(CloseAfterPickBox, &QCheckBox::toggled, this,
          [this] { Run(&TMainForm::CloseAfterPickBoxClick); });
  connect(OneInstanceBox, &QCheckBox::toggled, this,
          [this] { Run(&TMainForm::OneInstanceBoxClick); });
  // Only a choice of the user changes the time; start-up selects directly.
  connect(SwitchTimeBox, &QComboBox::activated, this,
          [this] { Run(&TMainForm::SwitchTimeBoxChange); });
  connect(ListBoxManual->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { Run(&TMainForm::ListBoxManualClick); });
  // Any left double click in the list, on an entry or not, asks for the manual pick.
  ListBoxManual->viewport()->installEventFilter(this);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListBoxManual->viewport() && event->type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Run(&TMainForm::ListBoxManualDblClick);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TMainForm::Run(void (TMainForm::*handler)()) {
  platform::Dispatch(platform_.app, [this, handler] { (this->*handler)(); });
}

// --- start-up, timers -------------------------------------------------------------------

void TMainForm::FormCreate() {
  const QString version = platform::DecodeBytes(kVersionText);
  setWindowTitle(version);
  Label9->setText(version);
  Mailit->SetMailSubject(kVersionText);

  ShowFileName(*DestinationFilenameBox, settings_.Destination);
  ShowFileName(*SourceFilenameBox, settings_.Source);
  platform::Font memoFont;
  memoFont.Name = settings_.FontName;
  memoFont.Height = 0;
  memoFont.Size = settings_.FontSize;
  SetMemoFont(SourceMemo, ToQFont(memoFont), {});
  SetMemoFont(LastResultMemo, ToQFont(memoFont), {});
  ShowFileName(*TagfileFilenameBox, settings_.Tagfile);
  SwitchTimeBox->setCurrentIndex(ItemForMinutes(settings_.Time));
  CloseAfterPickBox->setChecked(settings_.CloseAfterPick);
  OneInstanceBox->setChecked(settings_.OneInstance);
  StartMinimizedBox->setChecked(settings_.StartMinimized);
  if (!settings_.StartMinimized) ShowMainWindow();

  // When another copy runs, the guard says so and requests the end; start-up goes on all
  // the same and the program ends as soon as its message loop starts.
  if (settings_.OneInstance) PrevInst.CheckPrevInstance();

  SetTrayToolTip(kNoTagfileYet);
  ReadSourcefile();
  ReadTaglines();
  if (SwitchTimeBox->currentIndex() == 0) {
    PickTagline();
    timer1_->SetEnabled(false);
  }
  if (settings_.CloseAfterPick) {
    PanelClickClose->show();
    CloseCountdown = 5;
    timer2_->SetEnabled(true);
    PickTagline();
  }
}

void TMainForm::SwitchTimeBoxChange() {
  const int item = SwitchTimeBox->currentIndex();
  if (item < 0) return;
  settings_.Time = kSwitchMinutes[static_cast<std::size_t>(item)];
  timer1_->SetInterval(settings_.Time * 60000u);
  timer1_->SetEnabled(item != 0);
}

void TMainForm::Timer1Timer() {
  // The first tick after start-up moves the timer from 1000 ms to the chosen minutes.
  if (settings_.Time != 0 && ItemForMinutes(settings_.Time) >= 0) {
    timer1_->SetInterval(settings_.Time * 60000u);
  }
  if (AllNamesSet(settings_)) {
    PickTagline();
  } else {
    ReportStatus(kFilesNotDefined);
  }
}

void TMainForm::Timer2Timer() {
  if (CloseCountdown == 0) {
    platform_.app.Terminate();
    return;
  }
  --CloseCountdown;
  SpeedButton1->setText(QStringLiteral("Keep open (%1)").arg(CloseCountdown));
}

void TMainForm::SpeedButton1Click() {
  PanelClickClose->hide();
  timer2_->SetEnabled(false);
}

// --- handlers -----------------------------------------------------------------------------

void TMainForm::Button4Click() {
  if (AllNamesSet(settings_)) {
    PickTagline();
  } else {
    ReportStatus(kFilesNotDefined);
  }
}

void TMainForm::Button5Click() { platform_.app.Terminate(); }

platform::FileDialogRequest TMainForm::OpenRequestFor(const std::string& current) const {
  platform::FileDialogRequest request;
  if (!current.empty()) {
    request.InitialDir = FolderPart(current);
    request.FileName = NamePart(current);
  }
  return request;
}

void TMainForm::Button1Click() {
  platform::FileDialogRequest request = OpenRequestFor(settings_.Tagfile);
  request.Options.HideReadOnly = true;
  request.Options.PathMustExist = true;
  request.Options.FileMustExist = true;
  request.Options.NoNetworkButton = true;
  if (const std::optional<std::string> chosen = platform_.dialogs.OpenFile(request)) {
    settings_.Tagfile = *chosen;
    ShowFileName(*TagfileFilenameBox, *chosen);
    ReadTaglines();
  }
  if (!settings_.Tagfile.empty()) CheckNumberOfTags();
}

void TMainForm::Button2Click() {
  platform::FileDialogRequest request = OpenRequestFor(settings_.Source);
  request.Options.HideReadOnly = true;
  request.Options.PathMustExist = true;
  request.Options.CreatePrompt = true;
  request.Options.NoNetworkButton = true;
  if (const std::optional<std::string> chosen = platform_.dialogs.OpenFile(request)) {
    settings_.Source = *chosen;
    ShowFileName(*SourceFilenameBox, *chosen);
    ReadSourcefile();
  }
}

void TMainForm::Button3Click() {
  platform::FileDialogRequest request = OpenRequestFor(settings_.Destination);
  request.Options.ReadOnly = true;
  request.Options.HideReadOnly = true;
  request.Options.PathMustExist = true;
  request.Options.NoNetworkButton = true;
  if (const std::optional<std::string> chosen = platform_.dialogs.SaveFile(request)) {
    settings_.Destination = *chosen;
    ShowFileName(*DestinationFilenameBox, *chosen);
  }
}

void TMainForm::Button6Click() {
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
  SetMemoFont(LastResultMemo, qfont, color);
  SetMemoFont(SourceMemo, qfont, color);
}

void TMainForm::StartMinimizedBoxClick() {
  settings_.StartMinimized = StartMinimizedBox->isChecked();
}

void TMainForm::CloseAfterPickBoxClick() {
  settings_.CloseAfterPick = CloseAfterPickBox->isChecked();
}

void TMainForm::OneInstanceBoxClick() { settings_.OneInstance = OneInstanceBox->isChecked(); }

void TMainForm::SaveButtonClick() {
  if (settings_.Source.empty()) {
    Beep();
    InformationBox(kSelectSourceFirst);
    PageControl1->setCurrentWidget(TabSheet2);
    return;
  }
  if (!platform_.boxes.ConfirmationBox(kConfirmSaveSource)) return;
  if (!SaveLines(settings_.Source, MemoLines(*SourceMemo))) {
    Beep();
    InformationBox(kErrorCreating + settings_.Source);
    return;
  }
  Beep();
  InformationBox(kSourceSaved);
}

void TMainForm::Button8Click() { ReadSourcefile(); }

void TMainForm::Button9Click() {
  if (editForm_) editForm_->Open();
}

void TMainForm::Button10Click() { ReadTaglines(); }

void TMainForm::ListBoxManualClick() {
  // With nothing selected the hint is emptied rather than read from a missing entry.
  const int selected = TaglineListSelection();
  SetTaglineListHint(selected >= 0 ? taglineModel_->Entry(selected) : std::string());
}

void TMainForm::ListBoxManualDblClick() {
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
