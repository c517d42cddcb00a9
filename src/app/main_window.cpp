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
#include "app/config.h"
#include "app/directory_dialog.h"
#include "app/version.h"
#include "reconcile/run.h"
#include "records/text.h"

namespace veltran {

namespace {

// A progress bar whose empty range (minimum equal to maximum) shows an empty
// bar, as between runs, instead of Qt's busy animation.
class StepProgressBar : public QProgressBar {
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
    FormCreate();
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
    nExit = fileMenu->addAction(QStringLiteral("Выход"));
    nExit->setObjectName(QStringLiteral("nExit"));
    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("Справка"));
    nAbout = helpMenu->addAction(QStringLiteral("О программе..."));
    nAbout->setObjectName(QStringLiteral("nAbout"));
    connect(nExit, &QAction::triggered, this, &MainWindow::nExitClick);
    connect(nAbout, &QAction::triggered, this, &MainWindow::nAboutClick);

    auto* client = new QWidget(this);
    client->setFixedSize(554, 306);
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    DirBox = new QGroupBox(QStringLiteral("Настройки путей"), client);
    DirBox->setGeometry(8, 8, 540, 145);
    EDirPerech = LabelledEdit(DirBox, QStringLiteral("Путь к файлу Перечня:"), 11, 32, 486, 21);
    EDirIS = LabelledEdit(DirBox, QStringLiteral("Путь к файлам ИС:"), 11, 72, 486, 21);
    EDirProtokol =
        LabelledEdit(DirBox, QStringLiteral("Путь сохранения протокола:"), 11, 112, 486, 21);
    for (QLineEdit* edit : {EDirPerech, EDirIS, EDirProtokol})
        edit->setText(QStringLiteral("C:\\"));
    butDirPerech = new QPushButton(QStringLiteral("..."), DirBox);
    butDirIS = new QPushButton(QStringLiteral("..."), DirBox);
    butDirProtokol = new QPushButton(QStringLiteral("..."), DirBox);
    butDirPerech->setGeometry(503, 32, 25, 21);
    butDirIS->setGeometry(503, 72, 25, 21);
    butDirProtokol->setGeometry(503, 112, 25, 21);
    connect(butDirPerech, &QPushButton::clicked, this, &MainWindow::butDirPerechClick);
    connect(butDirIS, &QPushButton::clicked, this, &MainWindow::butDirISClick);
    connect(butDirProtokol, &QPushButton::clicked, this, &MainWindow::butDirProtokolClick);

    ConfigBox = new QGroupBox(QStringLiteral("Настройки сверки"), client);
    ConfigBox->setGeometry(8, 159, 397, 83);
    labRegNum = new QLabel(QStringLiteral("Рег.Номер предприятия:"), ConfigBox);
    labRegNum->adjustSize();
    labRegNum->move(11, 26);
    ERegNum = new QLineEdit(ConfigBox);
    ERegNum->setGeometry(143, 24, 94, 21);
    // Three digits, "-", three digits, "-", six digits; "_" marks a position
    // not yet filled and the dashes are part of the text.
    ERegNum->setInputMask(QStringLiteral("999-999-999999;_"));
    ERegNum->setMaxLength(14);
    ERegNum->installEventFilter(this);
    labYear = new QLabel(QStringLiteral("Отчетный год:"), ConfigBox);
    labYear->adjustSize();
    labYear->move(260, 27);
    EYear = new QLineEdit(ConfigBox);
    EYear->setGeometry(343, 24, 33, 21);
    EYear->setInputMask(QStringLiteral("0000;_"));  // up to four digits
    EYear->setMaxLength(4);
    rbBoundPeriods = new QRadioButton(QStringLiteral("По граничным периодам"), ConfigBox);
    rbBoundPeriods->adjustSize();
    rbBoundPeriods->move(11, 56);
    rbBoundPeriods->setChecked(true);
    rbFactPeriods = new QRadioButton(QStringLiteral("По фактическим периодам"), ConfigBox);
    rbFactPeriods->adjustSize();
    rbFactPeriods->move(167, 56);

    StepBox = new QGroupBox(QStringLiteral("Ход выполнения"), client);
    StepBox->setGeometry(8, 248, 540, 50);
    StepLabel = new QLabel(StepBox);
    StepLabel->setGeometry(8, 14, 520, 16);
    StepProgress = new StepProgressBar(StepBox);
    StepProgress->setGeometry(8, 33, 520, 12);
    StepProgress->setTextVisible(false);
    StepProgress->setRange(0, 100);
    StepProgress->setValue(0);

    butStart = new QPushButton(QStringLiteral("Запуск сверки"), client);
    butStart->setGeometry(424, 193, 112, 39);
    connect(butStart, &QPushButton::clicked, this, &MainWindow::butStartClick);
    CheckBox_KORR = new QCheckBox(QStringLiteral("КОРР и ПЕНС ИС"), client);
    CheckBox_KORR->setGeometry(424, 170, 112, 17);
    CheckBox_KORR->setChecked(false);

    const std::pair<QObject*, const char*> names[] = {
        {DirBox, "DirBox"},
        {EDirPerech, "EDirPerech"},
        {EDirIS, "EDirIS"},
        {EDirProtokol, "EDirProtokol"},
        {butDirPerech, "butDirPerech"},
        {butDirIS, "butDirIS"},
        {butDirProtokol, "butDirProtokol"},
        {ConfigBox, "ConfigBox"},
        {labRegNum, "labRegNum"},
        {ERegNum, "ERegNum"},
        {labYear, "labYear"},
        {EYear, "EYear"},
        {rbBoundPeriods, "rbBoundPeriods"},
        {rbFactPeriods, "rbFactPeriods"},
        {StepBox, "StepBox"},
        {StepLabel, "StepLabel"},
        {StepProgress, "StepProgress"},
        {butStart, "butStart"},
        {CheckBox_KORR, "CheckBox_KORR"},
    };
    for (const auto& [object, name] : names) object->setObjectName(QString::fromLatin1(name));
}

void MainWindow::FormCreate() {
    setWindowTitle(windowTitle() + QString::fromLatin1(kVersion));
    const Config config = ReadConfig(configPath_, today_);
    EDirPerech->setText(Q(config.listDir));
    EDirIS->setText(Q(config.isDir));
    EDirProtokol->setText(Q(config.protocolDir));
    EYear->setText(QString::number(config.year));
    if (config.periodMode == "BOUND") {
        rbBoundPeriods->setChecked(true);
    } else {
        rbFactPeriods->setChecked(true);
    }
    if (config.korrPens == "TRUE") {
        CheckBox_KORR->setChecked(true);
    } else if (config.korrPens == "FALSE") {
        CheckBox_KORR->setChecked(false);
    }
}

bool MainWindow::FormDestroy() {
    ConfigEntries entries;
    entries.listDir = S(EDirPerech->text());
    entries.isDir = S(EDirIS->text());
    entries.protocolDir = S(EDirProtokol->text());
    entries.year = S(YearText());
    entries.korrPens = CheckBox_KORR->isChecked() ? "TRUE" : "FALSE";
    if (rbBoundPeriods->isChecked()) {
        entries.periodMode = "BOUND";
    } else if (rbFactPeriods->isChecked()) {
        entries.periodMode = "FACT";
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
        FormDestroy();
    }
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ERegNum && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            butStartClick();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QString MainWindow::YearText() const {
    QString text = EYear->displayText();
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}

void MainWindow::ChooseInto(QLineEdit* edit) {
    const QString path = hooks_.chooseDirectory();
    if (!path.isEmpty()) edit->setText(path);
}

void MainWindow::butDirPerechClick() {
    ChooseInto(EDirPerech);
}
void MainWindow::butDirISClick() {
    ChooseInto(EDirIS);
}
void MainWindow::butDirProtokolClick() {
    ChooseInto(EDirProtokol);
}
void MainWindow::nExitClick() {
    close();
}
void MainWindow::nAboutClick() {
    aboutBox->exec();
}

void MainWindow::butStartClick() {
    if (IsRunning()) return;
    const QString yearText = YearText();
    if (yearText.size() < 4) {
        hooks_.warning(
            QStringLiteral("Перед началом сверки укажите корректный отчетный год!\n\r"
                           "(Четыре цифры)"));
        return;
    }
    if (ERegNum->displayText().contains(QLatin1Char('_'))) {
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
        {EDirPerech, QStringLiteral("Перед началом сверки укажите путь к файлу Перечня!"),
         QStringLiteral("Проверьте путь к файлу Перечня! Такого каталога не существует!")},
        {EDirIS,
         QStringLiteral("Перед началом сверки укажите путь к файлам Индивидуальных сведений!"),
         QStringLiteral("Проверьте путь к файлам Индивидуальных сведений! Такого каталога не "
                        "существует!")},
        {EDirProtokol,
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

    const std::string periodMode = rbBoundPeriods->isChecked() ? "BOUND" : "FACT";
    const bool korrPens = CheckBox_KORR->isChecked();
    const std::string flag = korrPens ? "TRUE" : "FALSE";
    const std::string protocolDir = S(EDirProtokol->text());
    const std::string listDir = S(EDirPerech->text());
    const std::string isDir = S(EDirIS->text());
    const std::string regNum = S(ERegNum->text());
    const std::string year = S(yearText);

    runProtocolDir_ = EDirProtokol->text();
    runFiles_.clear();
    runFailure_.clear();
    runFailed_ = false;
    SetInputEnabled(false);
    runThread_ = QThread::create([=, this] {
        try {
            const std::optional<std::int32_t> yearNumber = ParseInt(year);
            if (!yearNumber) {
                throw std::runtime_error("Отчетный год \"" + year + "\" не является целым числом");
            }
            if (korrPens) {
                CorrectivePensionRun run;
                run.protocolDir = protocolDir;
                run.listDir = listDir;
                run.isDir = isDir;
                run.registrationNumber = regNum;
                run.year = *yearNumber;
                run.writeProtocolFlag = 1;
                run.progressSink = this;
                run.callback = &MainWindow::ShowProgress;
                run.periodMode = periodMode;
                run.Run();
                runFiles_ = std::move(run.protocolFiles);
            } else {
                bool errorsFound = false;
                runFiles_ =
                    RunOrdinary(periodMode, flag, protocolDir, listDir, isDir, regNum, *yearNumber,
                                1, this, &MainWindow::ShowProgress, errorsFound);
            }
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
        ShowProgress(this, 0, 0, 0, "Готово!");
    }
    emit runFinished();
}

void MainWindow::SetInputEnabled(bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(DirBox), static_cast<QWidget*>(ConfigBox),
                       static_cast<QWidget*>(butStart), static_cast<QWidget*>(CheckBox_KORR)}) {
        w->setEnabled(enabled);
    }
    nExit->setEnabled(enabled);
}

void MainWindow::ShowProgress(void* sink, int min, int max, int pos, const std::string& text) {
    auto* window = static_cast<MainWindow*>(sink);
    if (QThread::currentThread() == window->thread()) {
        window->ApplyProgress(min, max, pos, Q(text));
    } else {
        emit window->progressReported(min, max, pos, Q(text));
    }
}

void MainWindow::ApplyProgress(int min, int max, int pos, const QString& text) {
    StepLabel->setText(text);
    StepLabel->repaint();
    StepProgress->setMinimum(min);
    StepProgress->setMaximum(max);
    StepProgress->setValue(pos);
}

}  // namespace veltran
