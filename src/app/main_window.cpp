#include "app/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <utility>
#include <vector>

#include "app/about_box.h"
#include "app/desktop.h"
#include "app/directory_dialog.h"
#include "records/skipped_file.h"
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

// The window as designed, in the pixels of an 11-pixel Tahoma; positions are
// relative to the group or window that holds the control.
constexpr double kDesignFontPixels = 11.0;
constexpr QSize kClientSize(554, 306);
constexpr QRect kDirectoriesBox(8, 8, 540, 145);
constexpr QRect kDirEdits[] = {{11, 32, 486, 21}, {11, 72, 486, 21}, {11, 112, 486, 21}};
constexpr QRect kDirButtons[] = {{503, 32, 25, 21}, {503, 72, 25, 21}, {503, 112, 25, 21}};
constexpr int kEditLabelGap = 3;  // between a labelled edit and its label above
constexpr QRect kSettingsBox(8, 159, 397, 83);
constexpr QPoint kRegNumLabel(11, 26);
constexpr QRect kRegNumEdit(143, 24, 94, 21);
constexpr QPoint kYearLabel(260, 27);
constexpr QRect kYearEdit(343, 24, 33, 21);
constexpr QPoint kBoundaryPeriods(11, 56);
constexpr QPoint kActualPeriods(167, 56);
constexpr QRect kProgressBox(8, 248, 540, 50);
constexpr QRect kProgressLabel(8, 14, 520, 17);
constexpr QRect kProgressBar(8, 33, 520, 12);
constexpr QRect kStartButton(424, 193, 112, 39);
constexpr QRect kCorrectivePensionBox(424, 170, 112, 17);
// The room kept between a caption and the control to its right.
constexpr int kCaptionGap = 4;

int Scaled(int value, double scale) {
    return static_cast<int>(std::lround(value * scale));
}

// The width and height a push button's caption takes with the button's
// margins and frame (Qt's own size hint adds a minimum width on top).
QSize ButtonTextSize(const QPushButton* button) {
    const QFontMetrics fm(button->font());
    const int margin =
        button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
        2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    return {fm.horizontalAdvance(button->text()) + margin, fm.height() + margin};
}

// The width an edit needs to show `sample` whole: the text, the edit's inner
// margins, its frame and the cursor.
int EditWidthFor(const QLineEdit* edit, const QString& sample) {
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    return QFontMetrics(edit->font()).horizontalAdvance(sample) + 2 * frame + 2 * 2 + 1;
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

// The year text has four characters and no digit but 0-9: the mask lets
// through any character Qt counts as a digit (Arabic-Indic, fullwidth). A
// blank inside is left to the run, which fails on it as on any year that is
// no number; a year no run takes (0) is refused here.
bool YearTextPasses(const QString& text) {
    if (text.size() < 4) return false;
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && (c < QLatin1Char('0') || c > QLatin1Char('9'))) return false;
    }
    const std::optional<std::int32_t> year = ParseInt(text.toStdString());
    return !year || IsReportingYear(*year);
}

// The registration number as displayed: every position filled ("_" marks one
// that is not), with digits 0-9 only.
bool RegistrationNumberPasses(const QString& displayed) {
    for (const QChar c : displayed) {
        if (c != QLatin1Char('-') && (c < QLatin1Char('0') || c > QLatin1Char('9'))) return false;
    }
    return true;
}

// The files a run could not read and its notices, one line each; a long list
// is cut, the CLI names them all.
std::vector<std::string> RunNotes(const RunResult& result) {
    std::vector<std::string> notes;
    for (const SkippedFile& file : result.skippedFiles) {
        if (file.reason == SkippedFile::Reason::NotIndividualData)
            continue;  // a file of another kind
        notes.push_back("Не прочитан файл " + file.path + ": " + file.detail);
    }
    notes.insert(notes.end(), result.notices.begin(), result.notices.end());
    return notes;
}

}  // namespace

MainWindow::MainWindow(std::filesystem::path configPath, std::chrono::year_month_day today,
                       QWidget* parent)
    : QMainWindow(parent), configPath_(std::move(configPath)), today_(today) {
    hooks_.warning = [this](const QString& text) { ShowWarning(this, text); };
    hooks_.error = [this](const QString& text) { ShowError(this, text); };
    hooks_.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    hooks_.chooseDirectory = [this](const QString& start) { return ChooseDirectory(this, start); };

    CreateControls();
    connect(this, &MainWindow::progressReported, this, &MainWindow::ApplyProgress,
            Qt::QueuedConnection);
    LoadSettings();
    aboutBox = new AboutBox(this, scale_);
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
    setFont(WindowFont());

    // The menus keep their captions; Alt and the underlined letter open them.
    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("&Файл"));
    exitAction = fileMenu->addAction(QStringLiteral("&Выход"));
    exitAction->setObjectName(QStringLiteral("exitAction"));
    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Справка"));
    aboutAction = helpMenu->addAction(QStringLiteral("&О программе..."));
    aboutAction->setObjectName(QStringLiteral("aboutAction"));
    // A menu is a window of its own and takes no font from the window.
    fileMenu->setFont(font());
    helpMenu->setFont(font());
    connect(exitAction, &QAction::triggered, this, &MainWindow::exitProgram);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::showAbout);

    auto* client = new QWidget(this);
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    directoriesBox = new QGroupBox(QStringLiteral("Настройки путей"), client);
    const QString editCaptions[] = {QStringLiteral("Путь к файлу Перечня:"),
                                    QStringLiteral("Путь к файлам ИС:"),
                                    QStringLiteral("Путь сохранения протокола:")};
    QLineEdit** edits[] = {&listDirEdit, &individualDataDirEdit, &protocolDirEdit};
    QPushButton** buttons[] = {&listDirButton, &individualDataDirButton, &protocolDirButton};
    for (int i = 0; i < 3; ++i) {
        *edits[i] = new QLineEdit(directoriesBox);
        (*edits[i])->setText(QStringLiteral("C:\\"));
        auto* label = new QLabel(editCaptions[i], directoriesBox);
        label->setBuddy(*edits[i]);
        *buttons[i] = new QPushButton(QStringLiteral("..."), directoriesBox);
    }
    connect(listDirButton, &QPushButton::clicked, this, &MainWindow::chooseListDir);
    connect(individualDataDirButton, &QPushButton::clicked, this,
            &MainWindow::chooseIndividualDataDir);
    connect(protocolDirButton, &QPushButton::clicked, this, &MainWindow::chooseProtocolDir);

    settingsBox = new QGroupBox(QStringLiteral("Настройки сверки"), client);
    regNumLabel = new QLabel(QStringLiteral("Рег.Номер предприятия:"), settingsBox);
    regNumEdit = new QLineEdit(settingsBox);
    // Three digits, "-", three digits, "-", six digits; "_" marks a position
    // not yet filled and the dashes are part of the text.
    regNumEdit->setInputMask(QStringLiteral("999-999-999999;_"));
    regNumEdit->setMaxLength(14);
    regNumEdit->installEventFilter(this);
    regNumLabel->setBuddy(regNumEdit);
    yearLabel = new QLabel(QStringLiteral("Отчетный год:"), settingsBox);
    yearEdit = new QLineEdit(settingsBox);
    yearEdit->setInputMask(QStringLiteral("0000;_"));  // up to four digits
    yearEdit->setMaxLength(4);
    yearLabel->setBuddy(yearEdit);
    boundaryPeriodsButton = new QRadioButton(QStringLiteral("По граничным периодам"), settingsBox);
    boundaryPeriodsButton->setChecked(true);
    actualPeriodsButton = new QRadioButton(QStringLiteral("По фактическим периодам"), settingsBox);

    progressBox = new QGroupBox(QStringLiteral("Ход выполнения"), client);
    progressLabel = new QLabel(progressBox);
    progressBar = new EmptyRangeProgressBar(progressBox);
    progressBar->setTextVisible(false);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);

    correctivePensionBox = new QCheckBox(QStringLiteral("КОРР и ПЕНС ИС"), client);
    correctivePensionBox->setChecked(false);
    startButton = new QPushButton(QStringLiteral("Запуск сверки"), client);
    // Enter on the focused button starts as Space does.
    startButton->installEventFilter(this);
    connect(startButton, &QPushButton::clicked, this, &MainWindow::startReconciliation);

    // Tab follows the window from top to bottom, left to right.
    const QWidget* order[] = {listDirEdit,
                              listDirButton,
                              individualDataDirEdit,
                              individualDataDirButton,
                              protocolDirEdit,
                              protocolDirButton,
                              regNumEdit,
                              yearEdit,
                              boundaryPeriodsButton,
                              actualPeriodsButton,
                              correctivePensionBox,
                              startButton};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
    }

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

    scale_ = FittingScale();
    PlaceControls();
    listDirEdit->setFocus();
}

QLabel* MainWindow::EditLabel(QLineEdit* edit) const {
    for (QLabel* label : directoriesBox->findChildren<QLabel*>()) {
        if (label->buddy() == edit) return label;
    }
    return nullptr;
}

QRect MainWindow::Designed(const QRect& design) const {
    return {Scaled(design.x(), scale_), Scaled(design.y(), scale_), Scaled(design.width(), scale_),
            Scaled(design.height(), scale_)};
}

// The design is scaled as a whole, as the window of the original program is
// on a screen of another font size: by the font's size against the design's
// 11 pixels, or more where a caption in this face (wider than Tahoma, as
// DejaVu Sans is) needs more room than the design gives it. Each fit below is
// (what the caption or control needs, the design's room for it).
double MainWindow::FittingScale() const {
    const QFontMetrics fm(font());
    struct Fit {
        int need;
        int design;
    };
    std::vector<Fit> fits;
    // One pixel more: positions and sizes are rounded one by one.
    const auto add = [&fits](int need, int design) { fits.push_back({need + 1, design}); };

    add(QFontInfo(font()).pixelSize(), static_cast<int>(kDesignFontPixels));
    for (const auto& [box, design] :
         {std::pair{directoriesBox, kDirectoriesBox}, std::pair{settingsBox, kSettingsBox},
          std::pair{progressBox, kProgressBox}}) {
        add(fm.horizontalAdvance(box->title()) + 4 * fm.averageCharWidth(), design.width());
    }

    int labelHeight = 0;
    for (QLineEdit* edit : {listDirEdit, individualDataDirEdit, protocolDirEdit}) {
        const QSize label = EditLabel(edit)->sizeHint();
        add(label.width(), kDirEdits[0].width());
        labelHeight = std::max(labelHeight, label.height());
    }
    // A label between two rows of edits.
    add(labelHeight, kDirEdits[1].top() - kEditLabelGap - (kDirEdits[0].bottom() + 1));
    for (QLineEdit* edit : {listDirEdit, regNumEdit}) add(edit->sizeHint().height(), 21);
    const QSize dots = ButtonTextSize(listDirButton);
    add(dots.width(), kDirButtons[0].width());
    add(dots.height(), kDirButtons[0].height());

    add(regNumLabel->sizeHint().width(), kRegNumEdit.left() - kRegNumLabel.x() - kCaptionGap);
    add(regNumLabel->sizeHint().height(), kRegNumEdit.height());
    add(EditWidthFor(regNumEdit, QStringLiteral("000-000-000000")), kRegNumEdit.width());
    add(yearLabel->sizeHint().width(), kYearEdit.left() - kYearLabel.x() - kCaptionGap);
    add(EditWidthFor(yearEdit, QStringLiteral("0000")), kYearEdit.width());
    add(boundaryPeriodsButton->sizeHint().width(),
        kActualPeriods.x() - kBoundaryPeriods.x() - 2 * kCaptionGap);
    add(actualPeriodsButton->sizeHint().width(),
        kSettingsBox.width() - kActualPeriods.x() - 2 * kCaptionGap);
    add(std::max(boundaryPeriodsButton->sizeHint().height(),
                 actualPeriodsButton->sizeHint().height()),
        kSettingsBox.height() - kBoundaryPeriods.y() - 2 * kCaptionGap);

    add(fm.height(), kProgressBar.top() - kProgressLabel.top());
    const QSize start = ButtonTextSize(startButton);
    add(start.width(), kStartButton.width());
    add(start.height(), kStartButton.height());
    add(correctivePensionBox->sizeHint().width(), kCorrectivePensionBox.width());
    add(correctivePensionBox->sizeHint().height(), kCorrectivePensionBox.height());

    double scale = 1.0;
    for (const Fit& fit : fits) scale = std::max(scale, static_cast<double>(fit.need) / fit.design);
    return scale;
}

// Places the controls at their designed places, scaled. A group box whose
// style puts its title above the frame line (Fusion does) needs more room
// above its contents than the design's frame through the title: the box
// grows by that much and the controls below move down with it.
void MainWindow::PlaceControls() {
    // Room to add above and below the contents of `box`, whose first content
    // starts `top` and whose last ends `bottom` pixels from its top edge.
    const auto growth = [](const QGroupBox* box, int top, int bottom, int height) {
        const QMargins m = box->contentsMargins();
        return std::pair{std::max(0, m.top() - top), std::max(0, m.bottom() - (height - bottom))};
    };
    int below = 0;  // how far the controls below have moved down

    int labelHeight = 0;
    for (QLineEdit* edit : {listDirEdit, individualDataDirEdit, protocolDirEdit}) {
        labelHeight = std::max(labelHeight, EditLabel(edit)->sizeHint().height());
    }
    const QRect dirBox = Designed(kDirectoriesBox);
    const int firstLabelTop =
        Designed(kDirEdits[0]).top() - Scaled(kEditLabelGap, scale_) - labelHeight;
    const auto [dirTop, dirBottom] =
        growth(directoriesBox, firstLabelTop, Designed(kDirEdits[2]).bottom() + 1, dirBox.height());
    directoriesBox->setGeometry(dirBox.adjusted(0, 0, 0, dirTop + dirBottom));
    QLineEdit* edits[] = {listDirEdit, individualDataDirEdit, protocolDirEdit};
    QPushButton* buttons[] = {listDirButton, individualDataDirButton, protocolDirButton};
    for (int i = 0; i < 3; ++i) {
        const QRect edit = Designed(kDirEdits[i]).translated(0, dirTop);
        edits[i]->setGeometry(edit);
        buttons[i]->setGeometry(Designed(kDirButtons[i]).translated(0, dirTop));
        QLabel* label = EditLabel(edits[i]);
        label->resize(label->sizeHint());
        label->move(edit.left(), edit.top() - Scaled(kEditLabelGap, scale_) - label->height());
    }
    below += dirTop + dirBottom;

    const QRect setBox = Designed(kSettingsBox).translated(0, below);
    const int radioHeight = std::max(boundaryPeriodsButton->sizeHint().height(),
                                     actualPeriodsButton->sizeHint().height());
    const auto [setTop, setBottom] =
        growth(settingsBox, Scaled(kRegNumEdit.top(), scale_),
               Scaled(kBoundaryPeriods.y(), scale_) + radioHeight, setBox.height());
    settingsBox->setGeometry(setBox.adjusted(0, 0, 0, setTop + setBottom));
    // A caption beside its edit stands on the edit's middle line.
    const auto besideEdit = [this, setTop = setTop](QLabel* label, QPoint design, QLineEdit* edit,
                                                    const QRect& editDesign) {
        const QRect e = Designed(editDesign).translated(0, setTop);
        edit->setGeometry(e);
        label->resize(label->sizeHint());
        label->move(Scaled(design.x(), scale_), e.top() + (e.height() - label->height()) / 2);
    };
    besideEdit(regNumLabel, kRegNumLabel, regNumEdit, kRegNumEdit);
    besideEdit(yearLabel, kYearLabel, yearEdit, kYearEdit);
    for (const auto& [button, design] : {std::pair{boundaryPeriodsButton, kBoundaryPeriods},
                                         std::pair{actualPeriodsButton, kActualPeriods}}) {
        button->resize(button->sizeHint().width(), radioHeight);
        button->move(Scaled(design.x(), scale_), Scaled(design.y(), scale_) + setTop);
    }
    // The start button and the switch stay level with the settings they go with.
    startButton->setGeometry(Designed(kStartButton).translated(0, below + setTop));
    correctivePensionBox->setGeometry(
        Designed(kCorrectivePensionBox).translated(0, below + setTop));
    below += setTop + setBottom;

    const QRect stepBox = Designed(kProgressBox).translated(0, below);
    const auto [stepTop, stepBottom] =
        growth(progressBox, Scaled(kProgressLabel.top(), scale_),
               Designed(kProgressBar).bottom() + 1, stepBox.height());
    progressBox->setGeometry(stepBox.adjusted(0, 0, 0, stepTop + stepBottom));
    progressLabel->setGeometry(Designed(kProgressLabel).translated(0, stepTop));
    progressBar->setGeometry(Designed(kProgressBar).translated(0, stepTop));
    below += stepTop + stepBottom;

    centralWidget()->setFixedSize(Scaled(kClientSize.width(), scale_),
                                  Scaled(kClientSize.height(), scale_) + below);
}

void MainWindow::LoadSettings() {
    setWindowTitle(windowTitle() + QString::fromLatin1(kVersion));
    Config config;
    try {
        config = ReadConfig(configPath_, today_);
    } catch (const ConfigReadError& error) {
        // The defaults are shown; the file stays as it is, since saving it
        // fails the same way. Said once the window is up.
        config = DefaultConfig(today_);
        const QString message = Q(error.what());
        QTimer::singleShot(0, this, [this, message] { hooks_.error(message); });
    }
    listDirEdit->setText(Q(config.listDir));
    individualDataDirEdit->setText(Q(config.individualDataDir));
    protocolDirEdit->setText(Q(config.protocolDir));
    // A year the four-digit field holds is shown as written, 0 included, so
    // that closing the window writes it back unchanged (a run then refuses
    // it); one it cannot hold is not shown cut to four digits as another: the
    // field stays empty, and a run asks for a year.
    if (config.year == 0 || IsReportingYear(config.year)) {
        yearEdit->setText(QString::number(config.year));
    }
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

void MainWindow::SaveSettingsOnce() {
    if (saved_) return;
    saved_ = true;
    SaveSettings();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A run cannot be broken off; the window stays until it ends.
    if (IsRunning()) {
        event->ignore();
        return;
    }
    SaveSettingsOnce();
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == regNumEdit || watched == startButton) && event->type() == QEvent::KeyPress) {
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
    const QString path = hooks_.chooseDirectory(edit->text());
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
    if (!YearTextPasses(yearText)) {
        hooks_.warning(
            QStringLiteral("Перед началом сверки укажите корректный отчетный год!\n\r"
                           "(Четыре цифры)"));
        return;
    }
    if (!RegistrationNumberPasses(regNumEdit->displayText())) {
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
    runNotes_.clear();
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
            RunResult result =
                Run(request, [this](const Progress& progress) { ShowProgress(progress); });
            runFiles_ = std::move(result.protocolFiles);
            runNotes_ = RunNotes(result);
        } catch (const std::exception& e) {
            runFailed_ = true;
            runFailure_ = FailureMessage(e);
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
        QStringList notOpened;
        for (const std::string& name : runFiles_) {
            if (name.empty()) continue;
            const QString path = protocolDir.absoluteFilePath(Q(name));
            if (!hooks_.openUrl(QUrl::fromLocalFile(path))) {
                notOpened << QDir::toNativeSeparators(path);
            }
        }
        ShowProgress(Progress{0, 0, 0, "Готово!"});
        if (!notOpened.isEmpty()) {
            hooks_.error(QStringLiteral("Протокол записан, но его не удалось открыть: нет "
                                        "программы для просмотра HTML.\n") +
                         notOpened.join(QLatin1Char('\n')));
        }
        if (!runNotes_.empty()) {
            constexpr std::size_t kShown = 20;
            QStringList lines;
            for (std::size_t i = 0; i < runNotes_.size() && i < kShown; ++i) {
                lines << Q(runNotes_[i]);
            }
            if (runNotes_.size() > kShown) {
                lines << QStringLiteral("... и еще ") + QString::number(runNotes_.size() - kShown);
            }
            hooks_.warning(lines.join(QLatin1Char('\n')));
        }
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
