#pragma once
// The main window: the three directories, the registration number, the year,
// the period mode and the corrective/pension switch; a run started from here
// works on a thread of its own while the window shows its progress.

#include <QMainWindow>
#include <QString>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
        std::function<QString()> chooseDirectory;     // empty when cancelled
    };

    MainWindow(std::filesystem::path configPath, std::chrono::year_month_day today,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    Hooks& hooks() { return hooks_; }
    bool IsRunning() const { return runThread_ != nullptr; }

    // The progress callback of window runs; the sink is the window. Safe to
    // call from the run's thread: the reports reach the window in order.
    static void ShowProgress(void* sink, int min, int max, int pos, const std::string& text);

    // Controls, named as the window's users know them.
    QGroupBox* DirBox = nullptr;
    QLineEdit* EDirPerech = nullptr;
    QLineEdit* EDirIS = nullptr;
    QLineEdit* EDirProtokol = nullptr;
    QPushButton* butDirPerech = nullptr;
    QPushButton* butDirIS = nullptr;
    QPushButton* butDirProtokol = nullptr;
    QGroupBox* ConfigBox = nullptr;
    QLabel* labRegNum = nullptr;
    QLineEdit* ERegNum = nullptr;
    QLabel* labYear = nullptr;
    QLineEdit* EYear = nullptr;
    QRadioButton* rbBoundPeriods = nullptr;
    QRadioButton* rbFactPeriods = nullptr;
    QGroupBox* StepBox = nullptr;
    QLabel* StepLabel = nullptr;
    QProgressBar* StepProgress = nullptr;
    QPushButton* butStart = nullptr;
    QCheckBox* CheckBox_KORR = nullptr;
    QAction* nExit = nullptr;
    QAction* nAbout = nullptr;
    AboutBox* aboutBox = nullptr;

signals:
    // Emitted on the run's thread; delivered queued to ApplyProgress.
    void progressReported(int min, int max, int pos, const QString& text);
    // A run has ended, with "Готово!" or with its failure shown.
    void runFinished();

public slots:
    void butStartClick();
    void butDirPerechClick();
    void butDirISClick();
    void butDirProtokolClick();
    void nExitClick();
    void nAboutClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void ApplyProgress(int min, int max, int pos, const QString& text);
    void OnRunFinished();

private:
    void CreateControls();
    void FormCreate();
    bool FormDestroy();
    void ChooseInto(QLineEdit* edit);
    // The year field's text without the unfilled positions at its end.
    QString YearText() const;
    void SetInputEnabled(bool enabled);

    std::filesystem::path configPath_;
    std::chrono::year_month_day today_;
    Hooks hooks_;
    bool saved_ = false;

    // The run in progress and what it hands back.
    QThread* runThread_ = nullptr;
    QString runProtocolDir_;
    std::vector<std::string> runFiles_;
    std::string runFailure_;
    bool runFailed_ = false;
};

}  // namespace veltran
