#pragma once
// The main window: five tabs for picking, the files and options, the source template, the
// tagline list and the last result. It shows what the engine reports and carries the start-up
// and timer handlers. Its controls are its own; each carries its design name as objectName.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/mail_link.h"
#include "engine/tagline_engine.h"
#include "engine/tagline_files.h"
#include "files/input_file.h"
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
class QSpinBox;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace quillop {

class TaglineEditor;
class TaglineListModel;

// "Quillop 1.60ß1" with ß as the ANSI byte 0xDF.
inline constexpr const char* kVersionText =
    "Quillop 1.60\xDF"
    "1";
inline constexpr const char* kNoTagfileYet = "** No tagfile selected yet **";
inline constexpr const char* kSelectSourceFirst = "Select \"Source file\" first !";
inline constexpr const char* kConfirmSaveSource = "Do you want to save the source file ?";
inline constexpr const char* kConfirmSaveSourceEdits =
    "The template has changes that are not saved. Do you want to save them ?";
// Beside the memo while it holds edits not saved: a pick writes what the file holds.
inline constexpr const char* kSourceNotSaved = "Not saved: picks use the file";
inline constexpr const char* kErrorCreating = "Error creating ";
inline constexpr const char* kSourceSaved = "Source file saved !";
inline constexpr const char* kNoTaglinesAvailable = "No taglines available !";
inline constexpr const char* kNoTaglineSelected = "No tagline selected !";
inline constexpr const char* kTotalTaglines = "Total taglines:";
inline constexpr const char* kNoFileToEdit = "ERROR: The folder holds no file with taglines !";
// The countdown's button; %1 is the seconds left. Alt+K reaches it without the focus.
inline constexpr const char* kKeepOpenCaption = "&Keep open (%1)";

class MainWindow final : public QWidget {
  Q_OBJECT

 public:
  // The tabs, in their order.
  enum class Page { kPick, kSettings, kSource, kTaglines, kResult };

  // settings: already loaded.
  MainWindow(ProgramSettings& settings, platform::Platform& platform);
  ~MainWindow() override;

  // The start-up steps; the creator runs it once, after any window preparation that must
  // come before the first show.
  void Start();

  // The example tagline file and template installed in folder (nothing when it lacks them):
  // the Settings tab's "Get examples" copies them beside the settings file (a file of that
  // name there is kept and used) and chooses them, and the Settings tab asks for the
  // destination. At a first start (ask) with none of the three files chosen, they are also
  // offered in a question, as soon as the window is the active one.
  void OfferExamples(const std::string& folder, bool ask);

  // The engine's routines, shown in this window. A long read lets the event loop run as it
  // goes; a routine asked for while one is under way runs after it (see Run).
  void ReadTaglines();
  void CheckNumberOfTags();
  // The manual pick from the tray: the window shown and the list refilled.
  void ReloadTaglineList();
  void PickTagline();
  // The status in the pick tab's panel, the result tab and the tray tip; fileError
  // ("<file>: <reason>") on a line of its own below it in the result tab alone. tip, where
  // given, is the tray's instead of text.
  void ReportStatus(const std::string& text, const std::string& fileError = {},
                    const std::string& tip = {});

  // Make the window visible and bring it to the front, restored when minimised. What holds it
  // comes in front of it: the editor while it is open, then a box that is open.
  void ShowMainWindow();
  void ShowPage(Page page);

  // The user's end of the program (the Exit button, the tray's Exit, the countdown): text the
  // editor or the template memo holds unsaved is offered for saving first. False when the user
  // cancelled or a save failed: the program goes on with the text as it was. The session's end
  // (a termination signal) never comes here, so no box can hold it up.
  bool ExitProgram();

  // Where a shuffle or a sequence keeps its place between picks (shared with quillop-pick);
  // empty: nowhere, each pick a round of its own.
  void SetPickMemoryFile(std::string path) { pickMemoryFile_ = std::move(path); }
  // What the programs last wrote to each destination; empty: beside the pick memory.
  void SetWrittenRecordFile(std::string path) { writtenRecordFile_ = std::move(path); }

  // The editor window, once it exists (it is created after this one).
  void SetEditor(TaglineEditor* editor) { editor_ = editor; }

  // The switch timer picks every chosen number of minutes; the countdown timer ends the
  // program after a pick when "Pick, then close" is set.
  platform::Timer& SwitchTimer() { return *switchTimer_; }
  platform::Timer& CountdownTimer() { return *countdownTimer_; }
  // Remaining countdown steps; 5 when the countdown starts.
  std::uint8_t CloseCountdown() const { return closeCountdown_; }

 signals:
  // The status as the tray tip shows it: the engine's bytes (a tagline as its file holds it),
  // decoded where it is shown.
  void statusChanged(const std::string& status);
  // The settings record changed (a handler, a step of a limit's box, the examples taken): for
  // a save at once, so quillop-pick sees the change while the window is open.
  void settingsChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AskAboutExamples();
  // Copies the examples and chooses them (see OfferExamples).
  void UseExamples();
  // The note below the pages while no tray runs.
  void ShowTrayNote();
  enum class Dialog { kOpen, kSave };

  // Handlers; each runs through the event dispatch when its control fires.
  void onPickClicked();
  void onExitClicked();
  void onSelectTagfileClicked();
  void onSelectTagfolderClicked();
  void onSelectSourceClicked();
  void onSelectDestinationClicked();
  void onExamplesClicked();
  void onFontClicked();
  void onStartMinimizedToggled();
  void onCloseAfterPickToggled();
  void onOneInstanceToggled();
  void onPickOrderChosen();
  void onTaglineLimitsChanged();
  void onSaveSourceClicked();
  void onReloadSourceClicked();
  void onEditClicked();
  void onRefreshClicked();
  void onTaglineSelected();
  void onUseTaglineRequested();
  void onSwitchTimeChosen();
  void onSwitchTimerTick();
  void onCountdownTick();
  void onKeepOpenClicked();

  // main_window_layout.cpp
  void BuildLayout();
  void BuildPickPage();
  void BuildSettingsPage();
  void BuildSourcePage();
  void BuildTaglinesPage();
  void BuildResultPage();
  // The note on a tagline file whose lines end in LF alone, under the list, which gives up
  // its last line while the note shows.

  void ConnectHandlers();
  // Dispatches a handler; while a read is under way it waits until the read is over, except
  // the exit, which ends the read.
  void Run(void (MainWindow::*handler)());
  // Dispatches a handler now, then announces what it changed in the settings.
  void RunNow(void (MainWindow::*handler)());
  // Emits settingsChanged when the record differs from what was last announced.
  void AnnounceSettingsChange();

  // Long reads (main_window_outputs.cpp). The engine calls OnReadStep every few megabytes and
  // while a FIFO keeps it waiting; it lets the event loop run, so the window repaints and the
  // tray answers, and ends the read once the program is to end. What would start another read,
  // open a box or change what the read shows (a handler, a timer tick, a routine the tray or
  // the editor asks for) waits in deferred_ meanwhile, once however often it was asked, and
  // runs from the event loop after the read.
  class ReadAbandoned {};
  ReadBounds StepBounds();
  void OnReadStep();
  // True when operation was put off because a read is under way.
  bool DeferWhileReading(void (MainWindow::*operation)());
  // Runs read with reading_ set. False when the program's end ended it: what it left half
  // done is then left as it is.
  bool Reading(const std::function<void()>& read);
  void RunDeferred();
  void CentreOnScreen();
  void ApplyMemoFont(const platform::Font& font);
  // A Select button's dialog: it starts at the current name with the given name filters; the
  // name chosen, if any.
  std::optional<std::string> AskFileName(const std::string& current,
                                         const platform::FileDialogOptions& options,
                                         const QStringList& nameFilters, Dialog dialog);
  // The template memo reads the template name, now the Source.
  void TakeSource(const std::string& name);
  // The destination chosen in its dialog (main_window_destination.cpp). A file holding text
  // the program did not write is asked about, and the answer carried out: its text made into
  // a new template (madeTemplate, to be taken as the Source), or a copy of it kept; note says
  // what was done. The destination is then recorded as the program's.
  enum class DestinationStep { kTake, kChooseAnother, kKeepOld };
  DestinationStep SettleUserText(const std::string& chosen,
                                 std::optional<std::string>& madeTemplate, std::string& note);
  // The record of what the program wrote into destinations; empty: none kept.
  std::string WrittenRecord() const;
  // AskFileName, then a chosen name is stored and shown in its box. True when one was chosen.
  bool ChooseFile(std::string& name, QLineEdit& box, const platform::FileDialogOptions& options,
                  const QStringList& nameFilters, Dialog dialog);

  // The template memo (main_window_source.cpp). It holds unsaved edits when the user changed
  // it since the program last filled it from the file or saved it.
  bool SourceEdited() const;
  // Before the memo's text is replaced or the program ends: while it holds unsaved edits,
  // asks whether to save them (into fileName) first. True to go on: nothing to save, saved,
  // or discarded.
  bool OfferToSaveSource(const std::string& fileName);
  // Writes the memo into fileName with the template's line ends, unchanged lines byte for
  // byte. A file that cannot be created is reported; false then.
  bool WriteSource(const std::string& fileName);
  // The Source tab's Save with no template named: says so and shows where to name it.
  void AskForSourceName();

  // The engine's results turned into this window's controls (main_window_outputs.cpp).
  class PickView;
  TaglineFiles Files() const;
  void ReadSourcefile();
  void WriteManualPick(const std::string& tagline);
  // What a refill of the list found: the number listed and, for a folder or with limits, the
  // collection's count and how many of its taglines fit.
  struct ListedTaglines {
    std::size_t listed = 0;
    std::optional<std::pair<std::int64_t, std::int64_t>> counted;
  };
  // Clears the list and its hint and refills it; nothing when the file did not open.
  std::optional<ListedTaglines> RefillTaglineList();
  void ShowTaglineCount(std::int64_t count);
  // With limits: the collection's count and how many of its taglines fit.
  void ShowTaglineCount(std::int64_t total, std::int64_t fitting);
  void SetTagCountText(const std::string& text);
  void SetStatusText(const std::string& text);
  // The status that says which names are missing, and on the Last result page where to
  // choose them.
  void ReportMissingNames();
  // After a file name was chosen: the one that completes the three makes a pick at once.
  void NameChosen();
  void SetResultText(const std::string& text);
  int TaglineListSelection() const;
  void SetTaglineListHint(const std::string& hint);
  void Beep();
  void InformationBox(const QString& text);

  // The pick tab.
  QTabWidget* pages_ = nullptr;
  QWidget* pickPage_ = nullptr;
  QWidget* settingsPage_ = nullptr;
  QWidget* sourcePage_ = nullptr;
  QWidget* taglinesPage_ = nullptr;
  QWidget* resultPage_ = nullptr;
  QPushButton* pickButton_ = nullptr;
  QPushButton* exitButton_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  std::string examplesFolder_;  // the installed examples; empty: none
  bool offerExamples_ = false;  // the question about them is still to be asked
  QLabel* versionLabel_ = nullptr;
  MailLink* mailLink_ = nullptr;
  QFrame* countdownPanel_ = nullptr;
  QToolButton* keepOpenButton_ = nullptr;
  // The settings tab.
  QLineEdit* tagfileBox_ = nullptr;
  QPushButton* selectTagfileButton_ = nullptr;
  QPushButton* selectTagfolderButton_ = nullptr;
  QLineEdit* sourceBox_ = nullptr;
  QPushButton* selectSourceButton_ = nullptr;
  QLineEdit* destinationBox_ = nullptr;
  QPushButton* selectDestinationButton_ = nullptr;
  QPushButton* examplesButton_ = nullptr;
  QComboBox* switchTimeBox_ = nullptr;
  QComboBox* pickOrderBox_ = nullptr;
  QSpinBox* maxLinesBox_ = nullptr;
  QSpinBox* maxLengthBox_ = nullptr;
  QPushButton* fontButton_ = nullptr;
  QCheckBox* startMinimizedBox_ = nullptr;
  QCheckBox* closeAfterPickBox_ = nullptr;
  QCheckBox* oneInstanceBox_ = nullptr;
  // The source tab.
  QPlainTextEdit* sourceMemo_ = nullptr;
  // Those of the template last read, kept when the Source tab saves it; a new one gets LF.
  LineEnds sourceLineEnds_ = LineEnds::kLf;
  QPushButton* saveSourceButton_ = nullptr;
  QPushButton* reloadSourceButton_ = nullptr;
  QLabel* sourceNotSavedLabel_ = nullptr;
  // The taglines tab.
  QListView* taglineList_ = nullptr;
  TaglineListModel* taglineModel_ = nullptr;
  QPushButton* useTaglineButton_ = nullptr;
  QPushButton* refreshButton_ = nullptr;
  QPushButton* editButton_ = nullptr;
  QLabel* tagCountLabel_ = nullptr;
  QLabel* capWarning_ = nullptr;
  // The result tab.
  QPlainTextEdit* resultMemo_ = nullptr;
  // Below the pages.
  QLabel* noTrayNote_ = nullptr;

  ProgramSettings& settings_;
  ProgramSettings announcedSettings_;
  std::string pickMemoryFile_;
  std::string writtenRecordFile_;
  platform::Platform& platform_;
  ReadBounds readBounds_;
  TaglineEngine engine_;
  bool reading_ = false;
  std::vector<void (MainWindow::*)()> deferred_;
  std::unique_ptr<platform::Timer> switchTimer_;
  std::unique_ptr<platform::Timer> countdownTimer_;
  std::uint8_t closeCountdown_ = 0;
  // The font dialog opens with the font it returned last.
  platform::Font fontDialogFont_;
  TaglineEditor* editor_ = nullptr;
  bool placed_ = false;
  // All three names were set when the window was made or have been chosen since.
  bool namesComplete_ = false;
};

}  // namespace quillop
