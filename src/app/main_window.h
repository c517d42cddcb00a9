#pragma once
// The main window: the three directories, the registration number, the year,
// the period mode and the corrective/pension switch; a run started from here
// works on a thread of its own while the window shows its progress.

#include <QMainWindow>
#include <QRect>
#include <QString>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "records/progress.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QThread;

namespace veltran {

class AboutBox;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // What the window asks of the desktop. The defaults show message boxes,
    // the directory dialog and open files with the default application;
    // tests put their own in place.
    struct Hooks {
        std::function<void(const QString&)> warning;  // an input check failed
        std::function<void(const QString&)> error;    // a run or the saving failed
        std::function<bool(const QUrl&)> openUrl;     // a written protocol
        // Given the edit's text; empty when cancelled.
        std::function<QString(const QString&)> chooseDirectory;
    };

    MainWindow(std::filesystem::path configPath, std::chrono::year_month_day today,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    Hooks& hooks() { return hooks_; }
    bool IsRunning() const { return runThread_ != nullptr; }

    // The factor by which the designed positions and sizes are scaled for the
    // window's font (1 for an 11-pixel Tahoma), and a designed rectangle so
    // scaled.
    double DesignScale() const { return scale_; }
    QRect Designed(const QRect& design) const;

    // Writes the configuration file from the controls, once: at closing, or
    // when the desktop ends the program.
    void SaveSettingsOnce();

    // Shows a progress report of a run. Safe to call from the run's thread:
    // the reports reach the window in order.
    void ShowProgress(const Progress& progress);

    // Controls, named as the window's users know them.
    QGroupBox* directoriesBox = nullptr;
    QLineEdit* listDirEdit = nullptr;
    QLineEdit* individualDataDirEdit = nullptr;
    QLineEdit* protocolDirEdit = nullptr;
    QPushButton* listDirButton = nullptr;
    QPushButton* individualDataDirButton = nullptr;
    QPushButton* protocolDirButton = nullptr;
    QGroupBox* settingsBox = nullptr;
    QLabel* regNumLabel = nullptr;
    QLineEdit* regNumEdit = nullptr;
    QLabel* yearLabel = nullptr;
    QLineEdit* yearEdit = nullptr;
    QRadioButton* boundaryPeriodsButton = nullptr;
    QRadioButton* actualPeriodsButton = nullptr;
    QGroupBox* progressBox = nullptr;
    QLabel* progressLabel = nullptr;
    QProgressBar* progressBar = nullptr;
    QPushButton* startButton = nullptr;
    QCheckBox* correctivePensionBox = nullptr;
    QAction* exitAction = nullptr;
    QAction* aboutAction = nullptr;
    AboutBox* aboutBox = nullptr;

signals:
    // Emitted on the run's thread; delivered queued to ApplyProgress.
    void progressReported(int min, int max, int pos, const QString& text);
    // A run has ended, with "Готово!" or with its failure shown.
    void runFinished();

public slots:
    void startReconciliation();
    void chooseListDir();
    void chooseIndividualDataDir();
    void chooseProtocolDir();
    void exitProgram();
    void showAbout();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void ApplyProgress(int min, int max, int pos, const QString& text);
    void OnRunFinished();

private:
    void CreateControls();
    // The smallest scale at which every caption has its room; PlaceControls
    // puts the controls at their designed places so scaled.
    double FittingScale() const;
    void PlaceControls();
    QLabel* EditLabel(QLineEdit* edit) const;
    void LoadSettings();
    bool SaveSettings();
    void ChooseInto(QLineEdit* edit);
    // The year field's text without the unfilled positions at its end.
    QString YearText() const;
    void SetInputEnabled(bool enabled);

    std::filesystem::path configPath_;
    std::chrono::year_month_day today_;
    Hooks hooks_;
    bool saved_ = false;
    double scale_ = 1.0;

    // The run in progress and what it hands back.
    QThread* runThread_ = nullptr;
    QString runProtocolDir_;
    std::vector<std::string> runFiles_;
    // What the protocols do not say: input files that could not be read, and
    // notices of the run (a protocol written under another name).
    std::vector<std::string> runNotes_;
    std::string runFailure_;
    bool runFailed_ = false;
};

}  // namespace veltran
