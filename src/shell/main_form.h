#pragma once
// The main window: five tabs for picking, the files and options, the source template, the
// tagline list and the last result. It shows what the engine reports and carries the start-up
// and timer handlers.

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/Mailit.h"
#include "components/PrevInst.h"
#include "engine/tagline_engine.h"
#include "engine/tagline_files.h"
#include "platform/cursor_table.h"
#include "platform/dialogs.h"
#include "platform/platform.h"
#include "settings/program_settings.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace quillop {

class TEditForm;
class TTrayForm;
class TaglineListModel;

// "Quillop 1.60ß1" with ß as the ANSI byte 0xDF.
inline constexpr const char* kVersionText =
    "Quillop 1.60\xDF"
    "1";
inline constexpr const char* kNoTagfileYet = "** No tagfile selected yet **";
inline constexpr const char* kSelectSourceFirst = "Select \"Source file\" first !";
inline constexpr const char* kConfirmSaveSource = "Do you want to save the source file ?";
inline constexpr const char* kErrorCreating = "Error creating ";
inline constexpr const char* kSourceSaved = "Source file saved !";
inline constexpr const char* kNoTaglinesAvailable = "No taglines available !";
inline constexpr const char* kNoTaglineSelected = "No tagline selected !";
inline constexpr const char* kTotalTaglines = "Total taglines:";

class TMainForm final : public QWidget {
 public:
  // settings: already loaded. trayForm must outlive this window.
  TMainForm(ProgramSettings& settings, platform::Platform& platform, TTrayForm& trayForm);
  ~TMainForm() override;

  // The start-up steps; the creator runs it once, after any window preparation that must
  // come before the first show.
  void FormCreate();

  // Handlers; each runs through the event dispatch when its control fires.
  void Button4Click();
  void Button5Click();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button6Click();
  void StartMinimizedBoxClick();
  void CloseAfterPickBoxClick();
  void OneInstanceBoxClick();
  void SaveButtonClick();
  void Button8Click();
  void Button9Click();
  void Button10Click();
  void ListBoxManualClick();
  void ListBoxManualDblClick();
  void SwitchTimeBoxChange();
  void Timer1Timer();
  void Timer2Timer();
  void SpeedButton1Click();

  // The engine's routines, shown in this window.
  void ReadTaglines();
  void CheckNumberOfTags();
  void ReloadTaglineList();
  void PickTagline();
  void ReadSourcefile();
  void ReportStatus(const std::string& text);

  // The editor window, once it exists (it is created after this one).
  void SetEditForm(TEditForm* editForm) { editForm_ = editForm; }

  platform::Timer& Timer1() { return *timer1_; }
  platform::Timer& Timer2() { return *timer2_; }
  // Remaining countdown steps; 5 when the countdown starts.
  std::uint8_t CloseCountdown = 0;

  // Make the window visible and bring it to the front.
  void ShowMainWindow();
  // The tray icon keeps at most 62 characters of it.
  void SetTrayToolTip(const std::string& text);
  void ClearTaglineList();
  void SetNumberOfTagsLabel(const std::string& text);
  void SetWarning32000Visible(bool visible);

  // Controls, owned by the widget tree; each carries its name as objectName.
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QWidget* TabSheet3 = nullptr;
  QWidget* TabSheet4 = nullptr;
  QWidget* TabSheet5 = nullptr;

  QPushButton* Button4 = nullptr;
  QLabel* Label7 = nullptr;
  QPushButton* Button5 = nullptr;
  QLabel* Label8 = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* LastTagline = nullptr;
  QFrame* Panel2 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* Label11 = nullptr;
  TMailit* Mailit = nullptr;
  QFrame* PanelClickClose = nullptr;
  QLabel* Label13 = nullptr;
  QLabel* Label14 = nullptr;
  QToolButton* SpeedButton1 = nullptr;

  QLabel* Label1 = nullptr;
  QLineEdit* TagfileFilenameBox = nullptr;
  QPushButton* Button1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* SourceFilenameBox = nullptr;
  QPushButton* Button2 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* DestinationFilenameBox = nullptr;
  QPushButton* Button3 = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* SwitchTimeBox = nullptr;
  QLabel* Label6 = nullptr;
  QPushButton* Button6 = nullptr;
  QLabel* Label5 = nullptr;
  QCheckBox* StartMinimizedBox = nullptr;
  QLabel* Label12 = nullptr;
  QCheckBox* CloseAfterPickBox = nullptr;
  QLabel* Label15 = nullptr;
  QCheckBox* OneInstanceBox = nullptr;

  QPlainTextEdit* SourceMemo = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* Button8 = nullptr;

  QListView* ListBoxManual = nullptr;
  QPushButton* Button7 = nullptr;
  QPushButton* Button10 = nullptr;
  QPushButton* Button9 = nullptr;
  QLabel* NumberOfTagsLabel = nullptr;
  QLabel* Warning32000 = nullptr;

  QPlainTextEdit* LastResultMemo = nullptr;

  // The instance guard, allowing one copy.
  TPrevInst PrevInst;

  // Keeps the window off the taskbar at every show (a window manager may drop the state
  // when the window is hidden).
  void setVisible(bool visible) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  void BuildPickPage();
  void BuildSettingsPage();
  void BuildSourcePage();
  void BuildTaglinesPage();
  void BuildResultPage();
  void ConnectHandlers();
  void Run(void (TMainForm::*handler)());
  void CentreOnScreen();
  void ApplyMemoFont(const platform::Font& font);
  platform::FileDialogRequest OpenRequestFor(const std::string& current) const;

  // The engine's results turned into this window's controls (main_form_outputs.cpp).
  class PickView;
  TaglineFiles Files() const;
  void WriteManualPick(const std::string& tagline);
  // Clears the list and its hint and refills it; the number listed, or nothing when the file
  // did not open.
  std::optional<std::size_t> RefillTaglineList();
  void ShowTaglineCount(std::int64_t count);
  void SetLastTagline(const std::string& text);
  void ClearLastResultMemo();
  void SetLastResultMemoText(const std::string& text);
  int TaglineListSelection() const;
  void SetTaglineListHint(const std::string& hint);
  void Beep();
  void InformationBox(const std::string& text);

  ProgramSettings& settings_;
  platform::Platform& platform_;
  TTrayForm& trayForm_;
  TaglineEngine engine_;
  TaglineListModel* taglineModel_ = nullptr;
  std::unique_ptr<platform::Timer> timer1_;
  std::unique_ptr<platform::Timer> timer2_;
  // FontDialog1 opens with the font it returned last.
  platform::Font fontDialogFont_;
  TEditForm* editForm_ = nullptr;
  bool placed_ = false;
};

}  // namespace quillop
