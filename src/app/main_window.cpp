#include "app/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QThread>
#include <exception>

#include "app/about_box.h"
#include "app/directory_dialog.h"
#include "records/text.h"
#include "run/config.h"
#include "run/run.h"
#include "veltran/version.h"

namespace veltran {

namespace {

// A progress bar whose empty range (minimum equal to maximum) shows an empty
// bar, as between runs, instead of Qt's busy animation.
class EmptyRangeProgressBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (minimum() != maximum()) {
            QProgressBar::paintEvent(event);
            return;
        }
        QPainter painter(this);
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        option.minimum = 0;
        option.maximum = 1;
        option.progress = 0;
        style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
    }
};

// A label above its edit, as a labelled edit places it.
QLineEdit* LabelledEdit(QWidget* parent, const QString& caption, int x, int y, int w, int h) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(x, y, w, h);
    auto* label = new QLabel(caption, parent);
    label->adjustSize();
    label->move(x, y - label->height() - 3);
    label->setBuddy(edit);
    return edit;
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string S(const QString& s) {
    return s.toStdString();
}

bool IsDirectory(const QString& path) {
    return QFileInfo(path).isDir();
}

}  // namespace

MainWindow::MainWindow(std::filesystem::path configPath, std::chrono::year_month_day today,
                       QWidget* parent)
    : QMainWindow(parent), configPath_(std::move(configPath)), today_(today) {
    hooks_.warning = [this](const QString& text) {
        QMessageBox::warning(this, QStringLiteral("Предупреждение"), text, QMessageBox::Ok);
    };
    hooks_.error = [this](const QString& text) {
        QMessageBox::critical(this, QStringLiteral("Ошибка"), text, QMessageBox::Ok);
    };
    hooks_.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    hooks_.chooseDirectory = [this] { return ChooseDirectory(this); };

    CreateControls();
    connect(this, &MainWindow::progressReported, this, &MainWindow::ApplyProgress,
            Qt::QueuedConnection);
    LoadSettings();
    aboutBox = new AboutBox(this);
}

MainWindow::~MainWindow() {
    // The run refers to the window as its sink; let it end first.
    if (runThread_) {
        runThread_->wait();
        delete runThread_;
    }
}

void MainWindow::CreateControls() {
    setWindowTitle(QStringLiteral("Вельтран v"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Tahoma where there is one; elsewhere a face of similar width, so that the
    // captions fit the fixed places of the controls.
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial"), QStringLiteral("DejaVu Sans Condensed")});
    font.setPixelSize(11);
    setFont(font);

    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("Файл"));
    exitAction = fileMenu->addAction(QStringLiteral("Выход"));
    exitAction->setObjectName(QStringLiteral("exitAction"));
    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("Справка"));
    aboutAction = helpMenu->addAction(QStringLiteral("О программе..."));
    aboutAction->setObjectName(QStringLiteral("aboutAction"));
    connect(exitAction, &QAction::triggered, this, &MainWindow::exitProgram);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::showAbout);

    auto* client = new QWidget(this);
    client->setFixedSize(554, 306);
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    directoriesBox = new QGroupBox(QStringLiteral("Настройки путей"), client);
    directoriesBox->setGeometry(8, 8, 540, 145);
    listDirEdit =
        LabelledEdit(directoriesBox, QStringLiteral("Путь к файлу Перечня:"), 11, 32, 486, 21);
    individualDataDirEdit =
        LabelledEdit(directoriesBox, QStringLiteral("Путь к файлам ИС:"), 11, 72, 486, 21);
    protocolDirEdit = LabelledEdit(directoriesBox, QStringLiteral("Путь сохранения протокола:"), 11,
                                   112, 486, 21);
    for (QLineEdit* edit : {listDirEdit, individualDataDirEdit, protocolDirEdit})
        edit->setText(QStringLiteral("C:\\"));
    listDirButton = new QPushButton(QStringLiteral("..."), directoriesBox);
    individualDataDirButton = new QPushButton(QStringLiteral("..."), directoriesBox);
    protocolDirButton = new QPushButton(QStringLiteral("..."), directoriesBox);
    listDirButton->setGeometry(503, 32, 25, 21);
    individualDataDirButton->setGeometry(503, 72, 25, 21);
    protocolDirButton->setGeometry(503, 112, 25, 21);
    connect(listDirButton, &QPushButton::clicked, this, &MainWindow::chooseListDir);
    connect(individualDataDirButton, &QPushButton::clicked, this,
            &MainWindow::chooseIndividualDataDir);
    connect(protocolDirButton, &QPushButton::clicked, this, &MainWindow::chooseProtocolDir);

    settingsBox = new QGroupBox(QStringLiteral("Настройки сверки"), client);
    settingsBox->setGeometry(8, 159, 397, 83);
    regNumLabel = new QLabel(QStringLiteral("Рег.Номер предприятия:"), settingsBox);
    regNumLabel->adjustSize();
    regNumLabel->move(11, 26);
    regNumEdit = new QLineEdit(settingsBox);
    regNumEdit->setGeometry(143, 24, 94, 21);
    // Three digits, "-", three digits, "-", six digits; "_" marks a position
    // not yet filled and the dashes are part of the text.
    regNumEdit->setInputMask(QStringLiteral("999-999-999999;_"));
    regNumEdit->setMaxLength(14);
    regNumEdit->installEventFilter(this);
    yearLabel = new QLabel(QStringLiteral("Отчетный год:"), settingsBox);
    yearLabel->adjustSize();
    yearLabel->move(260, 27);
    yearEdit = new QLineEdit(settingsBox);
    yearEdit->setGeometry(343, 24, 33, 21);
    yearEdit->setInputMask(QStringLiteral("0000;_"));  // up to four digits
    yearEdit->setMaxLength(4);
    boundaryPeriodsButton = new QRadioButton(QStringLiteral("По граничным периодам"), settingsBox);
    boundaryPeriodsButton->adjustSize();
    boundaryPeriodsButton->move(11, 56);
    boundaryPeriodsButton->setChecked(true);
    actualPeriodsButton = new QRadioButton(QStringLiteral("По фактическим периодам"), settingsBox);
    actualPeriodsButton->adjustSize();
    actualPeriodsButton->move(167, 56);

    progressBox = new QGroupBox(QStringLiteral("Ход выполнения"), client);
    progressBox->setGeometry(8, 248, 540, 50);
    progressLabel = new QLabel(progressBox);
    progressLabel->setGeometry(8, 14, 520, 16);
    progressBar = new EmptyRangeProgressBar(progressBox);
    progressBar->setGeometry(8, 33, 520, 12);
    progressBar->setTextVisible(false);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);

    startButton = new QPushButton(QStringLiteral("Запуск сверки"), client);
    startButton->setGeometry(424, 193, 112, 39);
    connect(startButton, &QPushButton::clicked, this, &MainWindow::startReconciliation);
    correctivePensionBox = new QCheckBox(QStringLiteral("КОРР и ПЕНС ИС"), client);
    correctivePensionBox->setGeometry(424, 170, 112, 17);
    correctivePensionBox->setChecked(false);

    const std::pair<QObject*, const char*> names[] = {
        {directoriesBox, "directoriesBox"},
        {listDirEdit, "listDirEdit"},
        {individualDataDirEdit, "individualDataDirEdit"},
        {protocolDirEdit, "protocolDirEdit"},
        {listDirButton, "listDirButton"},
        {individualDataDirButton, "individualDataDirButton"},
        {protocolDirButton, "protocolDirButton"},
        {settingsBox, "settingsBox"},
        {regNumLabel, "regNumLabel"},
        {regNumEdit, "regNumEdit"},
        {yearLabel, "yearLabel"},
        {yearEdit, "yearEdit"},
        {boundaryPeriodsButton, "boundaryPeriodsButton"},
        {actualPeriodsButton, "actualPeriodsButton"},
        {progressBox, "progressBox"},
        {progressLabel, "progressLabel"},
        {progressBar, "progressBar"},
        {startButton, "startButton"},
        {correctivePensionBox, "correctivePensionBox"},
    };
    for (const auto& [object, name] : names) object->setObjectName(QString::fromLatin1(name));
}

void MainWindow::LoadSettings() {
    setWindowTitle(windowTitle() + QString::fromLatin1(kVersion));
    const Config config = ReadConfig(configPath_, today_);
    listDirEdit->setText(Q(config.listDir));
    individualDataDirEdit->setText(Q(config.individualDataDir));
    protocolDirEdit->setText(Q(config.protocolDir));
    yearEdit->setText(QString::number(config.year));
    if (config.periodMode == PeriodMode::Boundary) {
        boundaryPeriodsButton->setChecked(true);
    } else {
        actualPeriodsButton->setChecked(true);
    }
    correctivePensionBox->setChecked(config.data == DataKind::CorrectivePension);
}

bool MainWindow::SaveSettings() {
    ConfigEntries entries;
    entries.listDir = S(listDirEdit->text());
    entries.individualDataDir = S(individualDataDirEdit->text());
    entries.protocolDir = S(protocolDirEdit->text());
    entries.year = S(YearText());
    entries.data =
        correctivePensionBox->isChecked() ? DataKind::CorrectivePension : DataKind::Initial;
    if (boundaryPeriodsButton->isChecked()) {
        entries.periodMode = PeriodMode::Boundary;
    } else if (actualPeriodsButton->isChecked()) {
        entries.periodMode = PeriodMode::Actual;
    }
    try {
        WriteConfig(configPath_, entries);
    } catch (const std::exception& e) {
        hooks_.error(Q(e.what()));
        return false;
    }
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A run cannot be broken off; the window stays until it ends.
    if (IsRunning()) {
        event->ignore();
        return;
    }
    if (!saved_) {
        saved_ = true;
        SaveSettings();
    }
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == regNumEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            startReconciliation();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QString MainWindow::YearText() const {
    QString text = yearEdit->displayText();
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}

void MainWindow::ChooseInto(QLineEdit* edit) {
    const QString path = hooks_.chooseDirectory();
    if (!path.isEmpty()) edit->setText(path);
}

void MainWindow::chooseListDir() {
    ChooseInto(listDirEdit);
}
void MainWindow::chooseIndividualDataDir() {
    ChooseInto(individualDataDirEdit);
}
void MainWindow::chooseProtocolDir() {
    ChooseInto(protocolDirEdit);
}
void MainWindow::exitProgram() {
    close();
}
void MainWindow::showAbout() {
    aboutBox->exec();
}

void MainWindow::startReconciliation() {
    if (IsRunning()) return;
    const QString yearText = YearText();
    if (yearText.size() < 4) {
        hooks_.warning(
            QStringLiteral("Перед началом сверки укажите корректный отчетный год!\n\r"
                           "(Четыре цифры)"));
        return;
    }
    if (regNumEdit->displayText().contains(QLatin1Char('_'))) {
        hooks_.warning(QStringLiteral(
            "Перед началом сверки укажите корректный регистрационный номер предприятия!"));
        return;
    }
    struct DirCheck {
        QLineEdit* edit;
        QString empty;
        QString missing;
    };
    const DirCheck checks[] = {
        {listDirEdit, QStringLiteral("Перед началом сверки укажите путь к файлу Перечня!"),
         QStringLiteral("Проверьте путь к файлу Перечня! Такого каталога не существует!")},
        {individualDataDirEdit,
         QStringLiteral("Перед началом сверки укажите путь к файлам Индивидуальных сведений!"),
         QStringLiteral("Проверьте путь к файлам Индивидуальных сведений! Такого каталога не "
                        "существует!")},
        {protocolDirEdit,
         QStringLiteral(
             "Перед началом сверки укажите каталог, где будет сохраняться протокол сверки!"),
         QStringLiteral("Проверьте путь, где будет сохраняться протокол сверки! Такого каталога "
                        "не существует!")},
    };
    for (const DirCheck& check : checks) {
        const QString path = check.edit->text();
        if (path.isEmpty() || !IsDirectory(path)) {
            hooks_.warning(path.isEmpty() ? check.empty : check.missing);
            check.edit->setFocus();
            return;
        }
    }

    RunRequest request;
    request.listDir = S(listDirEdit->text());
    request.individualDataDir = S(individualDataDirEdit->text());
    request.protocolDir = S(protocolDirEdit->text());
    request.regNum = S(regNumEdit->text());
    request.periodMode =
        boundaryPeriodsButton->isChecked() ? PeriodMode::Boundary : PeriodMode::Actual;
    request.data =
        correctivePensionBox->isChecked() ? DataKind::CorrectivePension : DataKind::Initial;
    const std::string year = S(yearText);

    runProtocolDir_ = protocolDirEdit->text();
    runFiles_.clear();
    runFailure_.clear();
    runFailed_ = false;
    SetInputEnabled(false);
    runThread_ = QThread::create([this, request, year]() mutable {
        try {
            const std::optional<std::int32_t> yearNumber = ParseInt(year);
            if (!yearNumber) {
                throw std::runtime_error("Отчетный год \"" + year + "\" не является целым числом");
            }
            request.year = *yearNumber;
            runFiles_ = Run(request, [this](const Progress& progress) {
                            ShowProgress(progress);
                        }).protocolFiles;
        } catch (const std::exception& e) {
            runFailed_ = true;
            runFailure_ = e.what();
        } catch (...) {
            runFailed_ = true;
            runFailure_ = "Неизвестная ошибка";
        }
    });
    connect(runThread_, &QThread::finished, this, &MainWindow::OnRunFinished);
    runThread_->start();
}

void MainWindow::OnRunFinished() {
    runThread_->wait();
    delete runThread_;
    runThread_ = nullptr;
    SetInputEnabled(true);
    if (runFailed_) {
        hooks_.error(Q(runFailure_));
    } else {
        const QDir protocolDir(runProtocolDir_);
        for (const std::string& name : runFiles_) {
            if (name.empty()) continue;
            hooks_.openUrl(QUrl::fromLocalFile(protocolDir.absoluteFilePath(Q(name))));
        }
        ShowProgress(Progress{0, 0, 0, "Готово!"});
    }
    emit runFinished();
}

void MainWindow::SetInputEnabled(bool enabled) {
    for (QWidget* w :
         {static_cast<QWidget*>(directoriesBox), static_cast<QWidget*>(settingsBox),
          static_cast<QWidget*>(startButton), static_cast<QWidget*>(correctivePensionBox)}) {
        w->setEnabled(enabled);
    }
    exitAction->setEnabled(enabled);
}

void MainWindow::ShowProgress(const Progress& progress) {
    if (QThread::currentThread() == thread()) {
        ApplyProgress(progress.min, progress.max, progress.position, Q(progress.text));
    } else {
        emit progressReported(progress.min, progress.max, progress.position, Q(progress.text));
    }
}

void MainWindow::ApplyProgress(int min, int max, int pos, const QString& text) {
    progressLabel->setText(text);
    progressLabel->repaint();
    progressBar->setMinimum(min);
    progressBar->setMaximum(max);
    progressBar->setValue(pos);
}

}  // namespace veltran
