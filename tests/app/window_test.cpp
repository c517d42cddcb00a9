// The main window and the about box on the offscreen platform: controls and
// captions, the configuration through creation and closing, the eight input
// checks with their focus, and runs started from the window. The desktop
// (message boxes, the directory dialog, opening files) is stubbed.

#include <unicode/unistr.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <filesystem>
#include <memory>

#include "app/about_box.h"
#include "app/desktop.h"
#include "app/directory_dialog.h"
#include "app/main_window.h"
#include "app/termination.h"

using namespace std::chrono;
using veltran::MainWindow;

namespace {

// The default "today" handed to every window. With no saved year the year field shows 2010 for
// this date, while 31 May 2010 gives 2009 and 1 March 2012 gives 2011 in the configuration tests
// below.
constexpr year_month_day kJune2010{year{2010}, June, day{1}};
// Runs finish after startReconciliation returns, so tests poll runFinished for up to this many
// milliseconds (one minute) before failing.
constexpr int kRunTimeoutMs = 60000;

// What the stubbed desktop was asked to do.
struct Desktop {
    // Texts given to the warning hook, in order. The input checks expect exactly one entry per
    // refused start.
    QStringList warnings;
    // Texts given to the error hook. Most tests require it to stay empty; failed saves and failed
    // runs expect exactly one entry.
    QStringList errors;
    // URLs the window asked to open. The stub records each one and reports success.
    QList<QUrl> opened;
    // What the stubbed directory dialog returns. An empty string stands for a cancelled dialog,
    // which must leave the edit unchanged.
    QString chosenDirectory;
    // The start path handed to each dialog opening, in click order.
    QStringList dialogStarts;
};

// The window reads its configuration in the constructor, and the hooks are replaced only after
// that returns. The stubs therefore see what happens later, such as runs and closing. Every lambda
// captures desktop by reference, so the Desktop must outlive the window; tests declare it before
// the windows they make.
std::unique_ptr<MainWindow> MakeWindow(const QString& configPath, Desktop& desktop,
                                       year_month_day today = kJune2010) {
    // The config path goes in as a std::string, and today decides the year shown when the file has
    // none.
    auto w = std::make_unique<MainWindow>(configPath.toStdString(), today);
    w->hooks().warning = [&desktop](const QString& text) { desktop.warnings << text; };
    w->hooks().error = [&desktop](const QString& text) { desktop.errors << text; };
    w->hooks().openUrl = [&desktop](const QUrl& url) {
        desktop.opened << url;
        // Returning true tells the window the desktop opened the page.
        // protocolThatCannotBeOpenedIsSaid swaps in a hook returning false.
        return true;
    };
    w->hooks().chooseDirectory = [&desktop](const QString& start) {
        desktop.dialogStarts << start;
        // An empty chosenDirectory here plays a cancelled dialog.
        return desktop.chosenDirectory;
    };
    return w;
}

// Truncates and writes raw bytes, so INI text and deliberately broken XML reach the disk exactly
// as given. A failed QVERIFY returns only from this helper, and the calling test goes on.
void WriteText(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The QFile closes and flushes when it leaves scope, before the caller builds a window that
    // reads the file.
    file.write(bytes);
}

// A file that cannot be opened yields an empty array. Callers' contains() and equality checks then
// fail instead of crashing.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// Protocol pages are decoded from windows-1251 before the tests search them for Russian headings.
// ICU builds a UnicodeString from the bytes with that codepage, converts it to UTF-8, and QString
// takes it from there.
QString FromWindows1251(const QByteArray& bytes) {
    std::string utf8;
    icu::UnicodeString(bytes.constData(), static_cast<int32_t>(bytes.size()), "windows-1251")
        .toUTF8String(utf8);
    return QString::fromStdString(utf8);
}

}  // namespace

// One temporary directory serves the whole test case. Each test uses its own config name and its
// own subdirectory tag, so files written by one test never feed another.
class WindowTest : public QObject {
    Q_OBJECT

private:
    // Removed with all its contents when the test object is destroyed after the last test.
    QTemporaryDir tmp_;
    // mkpath creates every missing level and accepts an existing directory. The returned path is
    // the one the tests fill into the edits.
    QString Dir(const QString& name) {
        QDir(tmp_.path()).mkpath(name);
        return tmp_.filePath(name);
    }
    // Only a path; the file is not created. An absent file is one of the cases the configuration
    // tests check.
    QString ConfigPath(const QString& name) { return tmp_.filePath(name + ".ini"); }

    // Inputs that pass every check; the individual-data directory is empty,
    // so a run writes the no-files page.
    void FillValid(MainWindow& w, const QString& tag) {
        // This year and number give the page name VELTRAN-2010-REGNO-087-001-000001.html that the
        // run tests look for.
        w.yearEdit->setText(QStringLiteral("2010"));
        w.regNumEdit->setText(QStringLiteral("087-001-000001"));
        // The list directory is empty too; the run tests still expect a finished run and one page.
        w.listDirEdit->setText(Dir(tag + "/list"));
        w.individualDataDirEdit->setText(Dir(tag + "/is"));
        w.protocolDirEdit->setText(Dir(tag + "/protocols"));
    }

private slots:

    // Runs once before every other slot. Translations must already be installed, because captions,
    // Qt's standard buttons and system error texts are all compared in Russian.
    void initTestCase() {
        QVERIFY(tmp_.isValid());
        // Returns false if the translations cannot be loaded, which fails the whole case here.
        QVERIFY(veltran::InstallRussianTranslations());
    }

    void controlsAndCaptions() {
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("controls"), desktop);
        // The version in the title matches the about box's "Версия 3.8.3" line.
        QCOMPARE(w->windowTitle(), QStringLiteral("Вельтран v3.8.3"));
        w->show();
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(w->minimumSize(), w->maximumSize());

        // The designed sizes and the places across, scaled for the font; the
        // places down may move by what the group titles need (see layoutFits).
        QVERIFY(w->DesignScale() >= 1.0);
        // Designed() scales a design rectangle by DesignScale(). Widths must match exactly, while
        // the height may grow to make room for group titles.
        QCOMPARE(w->centralWidget()->width(), w->Designed(QRect(0, 0, 554, 306)).width());
        QVERIFY(w->centralWidget()->height() >= w->Designed(QRect(0, 0, 554, 306)).height());
        // Checks only left edge, width and a minimum height. Tops are left out on purpose, because
        // vertical places may shift with the titles.
        const auto across = [&w](QWidget* control, QRect design) {
            const QRect expected = w->Designed(design);
            const QRect actual = control->geometry();
            return actual.left() == expected.left() && actual.width() == expected.width() &&
                   actual.height() >= expected.height();
        };
        // geometry() is relative to the parent, so each design rectangle is in its parent's
        // coordinates. For example, listDirEdit at 11,32 is inside directoriesBox, and progressBar
        // at 8,33 is inside progressBox.
        const std::pair<QWidget*, QRect> designed[] = {
            {w->directoriesBox, QRect(8, 8, 540, 145)},
            {w->listDirEdit, QRect(11, 32, 486, 21)},
            {w->individualDataDirEdit, QRect(11, 72, 486, 21)},
            {w->protocolDirEdit, QRect(11, 112, 486, 21)},
            {w->listDirButton, QRect(503, 32, 25, 21)},
            {w->protocolDirButton, QRect(503, 112, 25, 21)},
            {w->settingsBox, QRect(8, 159, 397, 83)},
            {w->regNumEdit, QRect(143, 24, 94, 21)},
            {w->yearEdit, QRect(343, 24, 33, 21)},
            {w->progressBox, QRect(8, 248, 540, 50)},
            {w->progressBar, QRect(8, 33, 520, 12)},
            {w->startButton, QRect(424, 193, 112, 39)},
            {w->correctivePensionBox, QRect(424, 170, 112, 17)},
        };
        // The object name is the failure message, so each listed control needs one for a readable
        // failure.
        for (const auto& [control, design] : designed) {
            QVERIFY2(across(control, design), qPrintable(control->objectName()));
        }
        // Only x is compared, so a 1x1 rectangle is enough to scale the left edge.
        QCOMPARE(w->regNumLabel->x(), w->Designed(QRect(11, 26, 1, 1)).x());
        QCOMPARE(w->yearLabel->x(), w->Designed(QRect(260, 27, 1, 1)).x());
        QCOMPARE(w->boundaryPeriodsButton->x(), w->Designed(QRect(11, 56, 1, 1)).x());
        QCOMPARE(w->actualPeriodsButton->x(), w->Designed(QRect(167, 56, 1, 1)).x());
        // Top to bottom as designed.
        QVERIFY(w->directoriesBox->geometry().bottom() < w->settingsBox->y());
        QVERIFY(w->settingsBox->geometry().bottom() < w->progressBox->y());
        QVERIFY(w->correctivePensionBox->geometry().bottom() < w->startButton->y());
        QVERIFY(w->startButton->geometry().bottom() <= w->settingsBox->geometry().bottom());

        QCOMPARE(w->directoriesBox->title(), QStringLiteral("Настройки путей"));
        QCOMPARE(w->listDirButton->text(), QStringLiteral("..."));
        QCOMPARE(w->settingsBox->title(), QStringLiteral("Настройки сверки"));
        QCOMPARE(w->regNumLabel->text(), QStringLiteral("Рег.Номер предприятия:"));
        QCOMPARE(w->yearLabel->text(), QStringLiteral("Отчетный год:"));
        QCOMPARE(w->boundaryPeriodsButton->text(), QStringLiteral("По граничным периодам"));
        QCOMPARE(w->actualPeriodsButton->text(), QStringLiteral("По фактическим периодам"));
        QCOMPARE(w->progressBox->title(), QStringLiteral("Ход выполнения"));
        QCOMPARE(w->startButton->text(), QStringLiteral("Запуск сверки"));
        QCOMPARE(w->correctivePensionBox->text(), QStringLiteral("КОРР и ПЕНС ИС"));

        // The labels of the three directory edits, above them.
        for (const auto& [edit, caption] :
             {std::pair{w->listDirEdit, QStringLiteral("Путь к файлу Перечня:")},
              std::pair{w->individualDataDirEdit, QStringLiteral("Путь к файлам ИС:")},
              std::pair{w->protocolDirEdit, QStringLiteral("Путь сохранения протокола:")}}) {
            // If several labels name the same edit, the loop keeps the last one.
            QLabel* found = nullptr;
            for (QLabel* label : w->directoriesBox->findChildren<QLabel*>()) {
                if (label->buddy() == edit) found = label;
            }
            QVERIFY2(found && found->text() == caption, qPrintable(caption));
            QVERIFY(found->geometry().bottom() < edit->y());
            QCOMPARE(found->x(), edit->x());
        }

        // The menus show their captions and open with Alt and the underlined letter.
        const QList<QAction*> menus = w->menuBar()->actions();
        QCOMPARE(menus.size(), 2);
        const auto shown = [](const QAction* action) {
            // '&' only marks the mnemonic letter and is stripped before comparing the visible
            // caption.
            return QString(action->text()).remove(QLatin1Char('&'));
        };
        const auto mnemonic = [](const QAction* action) {
            // QKeySequence::mnemonic gives Alt plus the letter after '&', or an empty sequence
            // when there is none.
            return QKeySequence::mnemonic(action->text());
        };
        QCOMPARE(shown(menus[0]), QStringLiteral("Файл"));
        QCOMPARE(shown(menus[1]), QStringLiteral("Справка"));
        QCOMPARE(shown(w->exitAction), QStringLiteral("Выход"));
        QCOMPARE(shown(w->aboutAction), QStringLiteral("О программе..."));
        QCOMPARE(mnemonic(menus[0]), QKeySequence(Qt::ALT | Qt::Key(0x0424)));  // Ф
        QCOMPARE(mnemonic(menus[1]), QKeySequence(Qt::ALT | Qt::Key(0x0421)));  // С
        // The two menu entries are only required to have some mnemonic; which letter is not
        // checked.
        QVERIFY(!mnemonic(w->exitAction).isEmpty());
        QVERIFY(!mnemonic(w->aboutAction).isEmpty());
    }

    // No caption is cut or crossed: every text fits its control, every control
    // lies inside the frame of its group below the title, and no two controls
    // overlap; with the desktop's font and with a font for 144 dpi (the same
    // run under QT_SCALE_FACTOR=1.5 covers a device pixel ratio of 1.5).
    void layoutFits_data() {
        // The factor multiplies the application font size; 1.5 of a 96 dpi font sizes text as 144
        // dpi would.
        QTest::addColumn<double>("fontScale");
        QTest::newRow("desktop font") << 1.0;
        QTest::newRow("144 dpi font") << 1.5;
    }

    void layoutFits() {
        QFETCH(double, fontScale);
        // Saved so it can be restored right after the window is built, before any other test
        // creates widgets.
        const QFont desktopFont = QApplication::font();
        QFont font = desktopFont;
        // A font given in pixels reports a point size of -1, so pixel fonts are scaled through
        // their pixel size instead.
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(font.pointSizeF() * fontScale);
        } else {
            font.setPixelSize(qRound(font.pixelSize() * fontScale));
        }
        // The larger font is in force only while the window is constructed.
        QApplication::setFont(font);
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("fits"), desktop);
        QApplication::setFont(desktopFont);
        // A long progress message goes into the progress label, so its real text is measured
        // instead of an empty one.
        w->ShowProgress(veltran::Progress{0, 0, 0, "Поиск файла Перечня..."});
        w->show();
        // Geometry is only final once the window is exposed on the offscreen screen.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // With the larger font the window must scale its design by at least 1.4. The failure
        // message prints the scale actually used.
        if (fontScale > 1) {
            QVERIFY2(w->DesignScale() >= 1.4, qPrintable(QString::number(w->DesignScale())));
        }

        // All descendants, group box contents included. Unnamed widgets are reported by class
        // name.
        for (QWidget* control : w->centralWidget()->findChildren<QWidget*>()) {
            const QString name = control->objectName().isEmpty()
                                     ? control->metaObject()->className()
                                     : control->objectName();
            const QSize size = control->size();
            const QFontMetrics fm(control->font());
            QSize need;
            // What each kind needs: labels, check boxes and radio buttons use their size hint;
            // push buttons need text width plus a frame on both sides; group boxes need their
            // title; line edits need only their hint height, since their text can scroll. Other
            // widgets are skipped.
            if (auto* label = qobject_cast<QLabel*>(control)) {
                need = label->sizeHint();
            } else if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
                need = control->sizeHint();
            } else if (auto* button = qobject_cast<QPushButton*>(control)) {
                // The frame counts twice, once per side. For example, a frame metric of 2 and text
                // 80 pixels wide give a need of 84 by font height plus 4.
                const int frame =
                    2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
                need = QSize(fm.horizontalAdvance(button->text()) + frame, fm.height() + frame);
            } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
                need = QSize(fm.horizontalAdvance(box->title()), fm.height());
            } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                need = QSize(0, edit->sizeHint().height());
            } else {
                continue;
            }
            QVERIFY2(need.width() <= size.width() && need.height() <= size.height(),
                     qPrintable(QStringLiteral("%1: needs %2x%3, has %4x%5")
                                    .arg(name)
                                    .arg(need.width())
                                    .arg(need.height())
                                    .arg(size.width())
                                    .arg(size.height())));
        }
        // The masked edits show their whole text.
        for (const auto& [edit, text] : {std::pair{w->regNumEdit, QStringLiteral("000-000-000000")},
                                         std::pair{w->yearEdit, QStringLiteral("0000")}}) {
            // The widest placeholders must fit strictly inside the edit minus its frames on both
            // sides. This holds with every position filled, so the masked edits never scroll.
            QVERIFY2(
                QFontMetrics(edit->font()).horizontalAdvance(text) <
                    edit->width() - 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth),
                qPrintable(edit->objectName()));
        }

        // The central widget and the three groups. For each, every direct child must lie wholly in
        // its contents rectangle, and no two children may overlap. The pairwise loop skips a child
        // compared with itself.
        const QList<QWidget*> containers = {w->centralWidget(), w->directoriesBox, w->settingsBox,
                                            w->progressBox};
        for (QWidget* container : containers) {
            const QList<QWidget*> children =
                container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            // contentsRect excludes the container's margins; for the groups, the header comment
            // reads this as the area below the title.
            const QRect inside = container->contentsRect();
            for (QWidget* child : children) {
                QVERIFY2(inside.contains(child->geometry()),
                         qPrintable(child->objectName() + QStringLiteral(" outside ") +
                                    container->objectName()));
                for (QWidget* other : children) {
                    QVERIFY2(child == other || !child->geometry().intersects(other->geometry()),
                             qPrintable(child->objectName() + QStringLiteral(" overlaps ") +
                                        other->objectName()));
                }
            }
        }

        // The about box too.
        veltran::AboutBox* about = w->aboutBox;
        // The about box exists from creation, so it can be measured without showing it.
        for (QLabel* label : {about->productName, about->versionLabel}) {
            QVERIFY2(label->sizeHint().width() <= label->width() &&
                         label->sizeHint().height() <= label->height(),
                     qPrintable(label->objectName()));
        }
        // The comments label wraps, so the check compares the height needed at its current width,
        // not the one-line size hint.
        QVERIFY(about->commentsLabel->heightForWidth(about->commentsLabel->width()) <=
                about->commentsLabel->height());
    }

    // Tab goes through the window as it reads: each "..." after its edit, the
    // switch before the start button; in the period group it stops at the
    // chosen button only.
    void tabOrder() {
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("tabs"), desktop);
        w->show();
        // On the offscreen platform the window has to be made active before it takes keyboard
        // focus. The first focus goes to the list directory edit.
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCOMPARE(QApplication::focusWidget(), w->listDirEdit);
        // actualPeriodsButton is absent: with no config file boundary periods are chosen, and Tab
        // stops only at the checked radio button. The last entry shows Tab wrapping back to the
        // start.
        const QList<QWidget*> expected = {w->listDirButton,
                                          w->individualDataDirEdit,
                                          w->individualDataDirButton,
                                          w->protocolDirEdit,
                                          w->protocolDirButton,
                                          w->regNumEdit,
                                          w->yearEdit,
                                          w->boundaryPeriodsButton,
                                          w->correctivePensionBox,
                                          w->startButton,
                                          w->listDirEdit};
        for (QWidget* next : expected) {
            // Each key goes to whatever holds focus now, so one wrong stop shows up at the first
            // mismatch.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(
                QApplication::focusWidget() == next,
                qPrintable(QStringLiteral("expected ") + next->objectName() +
                           QStringLiteral(", focus on ") +
                           (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                        : QStringLiteral("nothing"))));
        }
        // Backtab from the first edit wraps round to the last stop, the start button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), w->startButton);
    }

    void masks() {
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("masks"), desktop);
        w->regNumEdit->clear();
        // An empty masked field shows '_' in every blank position and keeps the separators.
        QCOMPARE(w->regNumEdit->displayText(), QStringLiteral("___-___-______"));
        // Tracing the keys: 0,8,7 fill the first group; 'a' is refused; 0,0,1 fill the second
        // after the separator is skipped; the typed '-' lands on a separator; six digits fill the
        // last group; the final 9 has no room.
        QTest::keyClicks(w->regNumEdit, QStringLiteral("087a001-0000019"));
        QCOMPARE(w->regNumEdit->text(), QStringLiteral("087-001-000001"));
        w->yearEdit->clear();
        // 2 and 0 are taken, 'x' is refused, 1 and 0 complete four digits, and the 5 has no room.
        QTest::keyClicks(w->yearEdit, QStringLiteral("20x105"));
        QCOMPARE(w->yearEdit->text(), QStringLiteral("2010"));
    }

    void aboutBox() {
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("about"), desktop);
        veltran::AboutBox* about = w->aboutBox;
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QStringLiteral("О программе"));
        // The design's size, scaled at least as the window is.
        QVERIFY(about->width() >= w->Designed(QRect(0, 0, 443, 184)).width());
        // The box keeps the 443:184 ratio to within a pixel. For example, 443 wide goes with 184
        // high.
        QVERIFY(qAbs(about->width() * 184.0 / 443 - about->height()) <= 1);
        QCOMPARE(about->productName->text(), QStringLiteral("Вельтран"));
        QVERIFY(about->productName->font().bold());
        QCOMPARE(about->versionLabel->text(), QStringLiteral("Версия 3.8.3 от 09.02.2010"));
        QVERIFY(about->commentsLabel->wordWrap());
        QCOMPARE(about->commentsLabel->text(),
                 QStringLiteral("  Осуществляет автоматическую сверку данных Перечня рабочих "
                                "мест, профессий, занятость на которых дает право "
                                "застрахованным лицам на досрочное назначение трудовых пенсий "
                                "с информацией, содержащейся в индивидуальных сведениях."));
        // The picture is at least 151 wide with a 151:130 ratio, and the label is sized to the
        // pixmap exactly.
        const QSize picture = about->picture->pixmap().size();
        QVERIFY(picture.width() >= 151 &&
                qAbs(picture.width() * 130.0 / 151 - picture.height()) <= 1);
        QCOMPARE(about->picture->size(), about->picture->pixmap().size());

        // "О программе..." shows it modally; close it once it is up.
        bool wasModal = false;
        // The action blocks while the box is modal, so a timer polls every 20 ms. It closes
        // whatever modal widget is up and notes whether it was the about box.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                wasModal = modal == about;
                modal->close();
            }
        });
        closer.start(20);
        w->show();
        // wasModal is read right after trigger, so the test relies on the action not returning
        // until the box has been closed.
        w->aboutAction->trigger();
        QVERIFY(wasModal);
    }

    void configurationLoadedAtCreation() {
        const QString path = ConfigPath("load");
        // Year is written in hex; 0x7D8 must show as 2008. The lower-case mode "fact" is accepted
        // as actual periods, and "true" checks the box.
        WriteText(path,
                  "[Directories]\nPerech=/x/list\nIS=/x/is\nProtokol=/x/out\n"
                  "[Veltran]\nYear=0x7D8\nPeriods=fact\nKORR&PENS=true\n");
        // One Desktop serves all the windows below. Being declared first, it is destroyed after
        // them.
        Desktop desktop;
        auto w = MakeWindow(path, desktop);
        QCOMPARE(w->listDirEdit->text(), QStringLiteral("/x/list"));
        QCOMPARE(w->individualDataDirEdit->text(), QStringLiteral("/x/is"));
        QCOMPARE(w->protocolDirEdit->text(), QStringLiteral("/x/out"));
        QCOMPARE(w->yearEdit->text(), QStringLiteral("2008"));
        QVERIFY(w->actualPeriodsButton->isChecked());
        QVERIFY(w->correctivePensionBox->isChecked());

        // Any other switch leaves the box as designed; any other mode means actual periods.
        WriteText(path, "[Veltran]\nPeriods=BOUNDS\nKORR&PENS=maybe\n");
        auto w2 = MakeWindow(path, desktop, {year{2010}, May, day{31}});
        QVERIFY(w2->actualPeriodsButton->isChecked());
        QVERIFY(!w2->correctivePensionBox->isChecked());
        QCOMPARE(w2->yearEdit->text(), QStringLiteral("2009"));

        // No file at all.
        auto w3 = MakeWindow(ConfigPath("absent"), desktop);
        QVERIFY(w3->boundaryPeriodsButton->isChecked());
        QVERIFY(!w3->correctivePensionBox->isChecked());
        QCOMPARE(w3->yearEdit->text(), QStringLiteral("2010"));
        QCOMPARE(w3->individualDataDirEdit->text(), QDir::homePath());
        QVERIFY(desktop.errors.isEmpty());

        // A year no run can take is not shown cut to four digits as another.
        for (const char* value : {"99999999999", "-5", "12345"}) {
            WriteText(path, QByteArray("[Veltran]\nYear=") + value + "\n");
            auto w4 = MakeWindow(path, desktop);
            QVERIFY2(w4->yearEdit->text().isEmpty(), value);
        }
        // One it can hold stays as written, to be refused by a run.
        WriteText(path, "[Veltran]\nYear=0\n");
        QCOMPARE(MakeWindow(path, desktop)->yearEdit->text(), QStringLiteral("0"));
    }

    void configurationSavedAtClosing() {
        const QString path = ConfigPath("save");
        // A comment line and an unknown key must survive the save. The expected text shows Periods
        // rewritten in place as BOUND, Other kept, new Veltran keys appended to their group, and
        // the Directories group appended after it.
        WriteText(path, "; mine\n[Veltran]\nPeriods=FACT\nOther=1\n");
        Desktop desktop;
        {
            auto w = MakeWindow(path, desktop);
            w->listDirEdit->setText(QStringLiteral("/a/Перечень"));
            w->individualDataDirEdit->setText(QStringLiteral("/a/is"));
            w->protocolDirEdit->setText(QStringLiteral("/a/out"));
            w->yearEdit->setText(QStringLiteral("2011"));
            w->boundaryPeriodsButton->setChecked(true);
            w->correctivePensionBox->setChecked(true);
            w->show();
            // Exit closes the window, and closing writes the configuration. The inner scope
            // destroys the window before the file is read.
            w->exitAction->trigger();
            QVERIFY(!w->isVisible());
        }
        // The Cyrillic path is stored as UTF-8 bytes, so the file is decoded with fromUtf8 before
        // comparing.
        QCOMPARE(QString::fromUtf8(ReadBytes(path)),
                 QStringLiteral("; mine\n[Veltran]\nPeriods=BOUND\nOther=1\nYear=2011\n"
                                "KORR&PENS=TRUE\n[Directories]\nPerech=/a/Перечень\nIS=/a/is\n"
                                "Protokol=/a/out\n"));
        {
            auto w = MakeWindow(path, desktop);
            QCOMPARE(w->listDirEdit->text(), QStringLiteral("/a/Перечень"));
            QCOMPARE(w->yearEdit->text(), QStringLiteral("2011"));
            QVERIFY(w->boundaryPeriodsButton->isChecked());
            QVERIFY(w->correctivePensionBox->isChecked());
            // An empty year field is written empty and falls back next time.
            w->yearEdit->clear();
            w->correctivePensionBox->setChecked(false);
            w->actualPeriodsButton->setChecked(true);
            // With no run going, close() is accepted and returns true.
            QVERIFY(w->close());
        }
        // An empty field is saved as an empty value, not dropped. On the next load with 1 March
        // 2012 it falls back to 2011.
        QVERIFY(ReadBytes(path).contains("\nYear=\n"));
        {
            auto w = MakeWindow(path, desktop, {year{2012}, March, day{1}});
            QCOMPARE(w->yearEdit->text(), QStringLiteral("2011"));
            QVERIFY(w->actualPeriodsButton->isChecked());
            QVERIFY(!w->correctivePensionBox->isChecked());
        }
        QVERIFY(desktop.errors.isEmpty());
    }

    void failedSaveIsShown() {
        // The directory cannot be made where a file takes its name.
        WriteText(tmp_.filePath("a-file"), "x");
        const QString path = tmp_.filePath("a-file/VeltranConfig.ini");
        Desktop desktop;
        auto w = MakeWindow(path, desktop);
        w->show();
        // The window still closes when the save fails; the failure is reported once through the
        // error hook.
        QVERIFY(w->close());
        QCOMPARE(desktop.errors.size(), 1);
        // The error names the config path, and the line after checks it also carries the system's
        // reason as translated text.
        QVERIFY2(desktop.errors[0].contains(path), qPrintable(desktop.errors[0]));
        // The system's reason, in Russian.
        QVERIFY2(desktop.errors[0].contains(QStringLiteral("не является каталогом")),
                 qPrintable(desktop.errors[0]));
    }

    // The user's own configuration file is made with its directory at the
    // first closing.
    void firstSaveMakesTheDirectory() {
        // Three missing directory levels under the temporary directory.
        const QString path = tmp_.filePath("fresh-home/.config/veltran/VeltranConfig.ini");
        Desktop desktop;
        {
            auto w = MakeWindow(path, desktop);
            w->yearEdit->setText(QStringLiteral("2004"));
            // The window is not shown, yet closing still saves and creates every missing level.
            QVERIFY(w->close());
        }
        QVERIFY(desktop.errors.isEmpty());
        // The leading newline makes sure Year starts a line of its own.
        QVERIFY(ReadBytes(path).contains("\nYear=2004\n"));
    }

    // Where the window and the batch run keep their settings: the directory
    // Qt gives the application for it, ~/.config/veltran.
    void perUserConfigDirectory() {
        // Application names are set first because the resulting path ends in the program's
        // directory name.
        veltran::SetApplicationNames();
        // isNull tells an unset variable from an empty one, so XDG_CONFIG_HOME can be restored
        // exactly.
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        const QString home = Dir(QStringLiteral("home"));
        qputenv("HOME", QFile::encodeName(home));
        qunsetenv("XDG_CONFIG_HOME");
        // With XDG_CONFIG_HOME unset, the path is built under HOME/.config.
        const std::filesystem::path byHome = veltran::PerUserConfigDir();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp_.filePath("xdg")));
        // With XDG_CONFIG_HOME set, it takes precedence over HOME.
        const std::filesystem::path byXdg = veltran::PerUserConfigDir();
        // The environment is restored before any QCOMPARE. A failing compare returns at once and
        // would otherwise leave the variables changed for later tests.
        qputenv("HOME", oldHome);
        if (oldConfig.isNull()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", oldConfig);
        }
        QCOMPARE(QString::fromStdString(byHome.string()),
                 home + QStringLiteral("/.config/veltran"));
        QCOMPARE(QString::fromStdString(byXdg.string()), tmp_.filePath("xdg/veltran"));
    }

    // At logout the desktop sends SIGTERM; the handler runs in the event loop.
    void terminationSignalReachesTheLoop() {
        QObject context;
        int received = 0;
        // The callback receives the signal number, so received shows which signal arrived.
        veltran::HandleTerminationSignals(&context, [&received](int signal) { received = signal; });
        // The rest of the tests end as usual on a signal.
        const auto restore = qScopeGuard([] {
            for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) std::signal(signalNumber, SIG_DFL);
        });
        // raise returns 0 on success. QTRY_COMPARE then spins the event loop until the callback
        // runs there.
        QVERIFY(::raise(SIGTERM) == 0);
        QTRY_COMPARE(received, SIGTERM);
        QVERIFY(::raise(SIGHUP) == 0);
        QTRY_COMPARE(received, SIGHUP);

        // A signal the program was started to ignore stays ignored.
        std::signal(SIGHUP, SIG_IGN);
        veltran::HandleTerminationSignals(&context, [&received](int signal) { received = signal; });
        struct sigaction current {};
        QVERIFY(sigaction(SIGHUP, nullptr, &current) == 0);
        QVERIFY(current.sa_handler == SIG_IGN);
    }

    void directoryButtons() {
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("buttons"), desktop);
        // The dialog starts from the edit's current text, so this first click must hand it
        // "/before".
        w->individualDataDirEdit->setText(QStringLiteral("/before"));
        desktop.chosenDirectory = QStringLiteral("/chosen/is");
        QTest::mouseClick(w->individualDataDirButton, Qt::LeftButton);
        QCOMPARE(w->individualDataDirEdit->text(), QStringLiteral("/chosen/is"));
        // Cancelled: the edit keeps its text.
        desktop.chosenDirectory.clear();
        QTest::mouseClick(w->individualDataDirButton, Qt::LeftButton);
        QCOMPARE(w->individualDataDirEdit->text(), QStringLiteral("/chosen/is"));
        desktop.chosenDirectory = QStringLiteral("/p");
        w->protocolDirEdit->setText(QStringLiteral("/out"));
        QTest::mouseClick(w->protocolDirButton, Qt::LeftButton);
        QCOMPARE(w->protocolDirEdit->text(), QStringLiteral("/p"));
        desktop.chosenDirectory = QStringLiteral("/l");
        w->listDirEdit->setText(QStringLiteral("/start"));
        QTest::mouseClick(w->listDirButton, Qt::LeftButton);
        QCOMPARE(w->listDirEdit->text(), QStringLiteral("/l"));
        // The dialog is handed the path of the edit beside the button.
        QCOMPARE(desktop.dialogStarts,
                 (QStringList{QStringLiteral("/before"), QStringLiteral("/chosen/is"),
                              QStringLiteral("/out"), QStringLiteral("/start")}));
    }

    // The dialog itself opens at an existing directory of the edit and speaks
    // Russian, as do Qt's buttons and menus.
    void directoryDialogOpensAtTheEditsDirectory() {
        const QString start = Dir(QStringLiteral("dialog/start"));
        QString opened;
        QStringList buttons;
        QString lookIn;
        QTimer closer;
        // A real dialog is used here. The timer waits for it to become the active modal widget,
        // records where it opened, its button captions and its look-in label, then rejects it;
        // ChooseDirectory then returns an empty string.
        connect(&closer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            opened = dialog->directory().absolutePath();
            for (QPushButton* b : dialog->findChildren<QPushButton*>()) buttons << b->text();
            // The label is looked up by object name and is only read when found, so lookIn stays
            // empty otherwise and the check below fails.
            if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))) {
                lookIn = label->text();
            }
            dialog->reject();
        });
        closer.start(20);
        QCOMPARE(veltran::ChooseDirectory(nullptr, start), QString());
        QCOMPARE(opened, start);
        // The mnemonic '&' is kept in the button caption, so the captions are compared with it.
        QVERIFY2(buttons.contains(QStringLiteral("&Выбрать")) &&
                     buttons.contains(QStringLiteral("Отмена")),
                 qPrintable(buttons.join(QLatin1Char('|'))));
        QVERIFY2(!lookIn.isEmpty() && !lookIn.contains(QStringLiteral("Look")), qPrintable(lookIn));

        // A path that is no directory leaves the dialog where it would open anyway.
        opened.clear();
        // The timer is still running and closes this second dialog too. The start path does not
        // exist, so the dialog must open somewhere else.
        veltran::ChooseDirectory(nullptr, tmp_.filePath("dialog/none"));
        QVERIFY(!opened.isEmpty());
        QVERIFY(opened != tmp_.filePath("dialog/none"));
    }

    void qtTextsAreRussian() {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        const auto text = [&box](QMessageBox::StandardButton b) {
            // '&' is removed so the captions compare without their mnemonic marks.
            return box.button(b)->text().remove(QLatin1Char('&'));
        };
        QCOMPARE(text(QMessageBox::Yes), QStringLiteral("Да"));
        QCOMPARE(text(QMessageBox::No), QStringLiteral("Нет"));
        QCOMPARE(text(QMessageBox::Cancel), QStringLiteral("Отмена"));

        QLineEdit edit;
        // The caller owns the menu that createStandardContextMenu returns; unique_ptr deletes it.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (QAction* action : menu->actions()) {
            // "Вырезать\tCtrl+X": the caption before its shortcut.
            if (!action->isSeparator()) {
                // The caption comes before a tab, and the tab separates it from the shortcut.
                texts << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
            }
        }
        for (const QString& english :
             {QStringLiteral("Undo"), QStringLiteral("Cut"), QStringLiteral("Paste")}) {
            // All captions are joined once, so a single check catches an English word in any
            // entry.
            QVERIFY2(!texts.join(QLatin1Char('|')).contains(english),
                     qPrintable(texts.join(QLatin1Char('|'))));
        }
        QVERIFY2(texts.contains(QStringLiteral("Вырезать")) &&
                     texts.contains(QStringLiteral("Вставить")),
                 qPrintable(texts.join(QLatin1Char('|'))));
    }

    // The window's own message boxes: one title, the program's, and the year
    // message without the empty line its LF CR would make.
    void messageBoxesAsShown() {
        // Line breaks are normalised: "\n\r" becomes one "\n", so no empty line appears; "\r\n"
        // and a lone "\r" each become "\n".
        QCOMPARE(veltran::ShownMessage(QStringLiteral("А!\n\r(Б)")), QStringLiteral("А!\n(Б)"));
        QCOMPARE(veltran::ShownMessage(QStringLiteral("А\r\nБ\rВ")), QStringLiteral("А\nБ\nВ"));

        // Built without MakeWindow, so the default hooks show real message boxes, which the timer
        // has to answer.
        auto w = std::make_unique<MainWindow>(ConfigPath("boxes").toStdString(), kJune2010);
        w->show();
        // Three digits fail the year check, which comes first.
        w->yearEdit->setText(QStringLiteral("201"));
        QString title;
        QString text;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            title = box->windowTitle();
            text = box->text();
            // The box is closed through its Ok button, which lets startReconciliation return.
            box->button(QMessageBox::Ok)->click();
        });
        closer.start(20);
        // This call returns only after the box is closed, so title and text are already filled
        // when compared.
        w->startReconciliation();
        QCOMPARE(title, QStringLiteral("Вельтран"));
        QCOMPARE(text, QStringLiteral("Перед началом сверки укажите корректный отчетный год!\n"
                                      "(Четыре цифры)"));
        // From here on, errors the window reports through its hook are dropped instead of shown as
        // boxes.
        w->hooks().error = [](const QString&) {};

        // A file name that looks like markup is shown as it is written.
        closer.stop();
        Qt::TextFormat format = Qt::AutoText;
        QTimer reader;
        connect(&reader, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            // Plain text format makes the angle brackets appear literally instead of being taken
            // as bold markup.
            format = box->textFormat();
            box->button(QMessageBox::Ok)->click();
        });
        reader.start(20);
        veltran::ShowError(w.get(), QStringLiteral("Не прочитан файл /in/<b>x</b>.xml"));
        QCOMPARE(format, Qt::PlainText);
    }

    void inputChecksInOrder_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("regNum");
        QTest::addColumn<QString>("listDir");
        QTest::addColumn<QString>("isDir");
        QTest::addColumn<QString>("protocolDir");
        QTest::addColumn<QString>("message");
        // focus names the object expected to hold focus after the warning; empty means it stays on
        // the button focused beforehand.
        QTest::addColumn<QString>("focus");  // object name; empty: unchanged

        // ok is created and exists; missing is only a path and is never created.
        const QString ok = Dir("checks/ok");
        const QString missing = tmp_.filePath("checks/missing");
        const QString reg = QStringLiteral("087-001-000001");
        const QString y = QStringLiteral("2010");
        // The raw message carries "\n\r". The warning hook receives it before ShownMessage removes
        // the extra line.
        const QString yearMessage = QStringLiteral(
            "Перед началом сверки укажите корректный отчетный год!\n\r(Четыре цифры)");
        const QString regMessage = QStringLiteral(
            "Перед началом сверки укажите корректный регистрационный номер предприятия!");

        // Both the year and the number are bad and all directories are empty, yet only the year
        // message appears. This shows the year is checked first and that these two checks leave
        // focus where it was.
        QTest::newRow("1 three-digit year, before the number") << "201"
                                                               << "087-001-00000"
                                                               << ""
                                                               << ""
                                                               << "" << yearMessage << "";
        QTest::newRow("1 empty year") << "" << reg << ok << ok << ok << yearMessage << "";
        // A bad number with empty directories gives only the number message, so the number is
        // checked before any directory.
        QTest::newRow("2 number with a blank") << y << "087-0-1-000001"
                                               << ""
                                               << ""
                                               << "" << regMessage << "";
        QTest::newRow("2 empty number") << y << "" << ok << ok << ok << regMessage << "";
        // The masks let through any character Qt counts as a digit, and a year 0.
        QTest::newRow("1 year 0000") << "0000" << reg << ok << ok << ok << yearMessage << "";
        QTest::newRow("1 year in fullwidth digits")
            << QStringLiteral("２０１０") << reg << ok << ok << ok << yearMessage << "";
        QTest::newRow("2 number in Arabic-Indic digits")
            << y << QStringLiteral("٠٨٧-٠٠١-٠٠٠٠٠١") << ok << ok << ok << regMessage << "";
        QTest::newRow("2 number with superscript digits")
            << y << QStringLiteral("²³¹-087-001000") << ok << ok << ok << regMessage << "";
        // Empty list directory with a missing protocol directory: the list message comes first and
        // focus goes to that edit.
        QTest::newRow("3 empty List directory")
            << y << reg << ""
            << "" << missing << QStringLiteral("Перед началом сверки укажите путь к файлу Перечня!")
            << "listDirEdit";
        QTest::newRow("4 missing List directory")
            << y << reg << missing << ""
            << ""
            << QStringLiteral("Проверьте путь к файлу Перечня! Такого каталога не существует!")
            << "listDirEdit";
        // Empty individual-data directory with a missing protocol directory: the individual-data
        // message wins.
        QTest::newRow("5 empty individual-data directory")
            << y << reg << ok << "" << missing
            << QStringLiteral("Перед началом сверки укажите путь к файлам Индивидуальных сведений!")
            << "individualDataDirEdit";
        QTest::newRow("6 missing individual-data directory")
            << y << reg << ok << missing << ""
            << QStringLiteral(
                   "Проверьте путь к файлам Индивидуальных сведений! Такого каталога "
                   "не существует!")
            << "individualDataDirEdit";
        QTest::newRow("7 empty protocol directory")
            << y << reg << ok << ok << ""
            << QStringLiteral(
                   "Перед началом сверки укажите каталог, где будет сохраняться "
                   "протокол сверки!")
            << "protocolDirEdit";
        QTest::newRow("8 missing protocol directory")
            << y << reg << ok << ok << missing
            << QStringLiteral(
                   "Проверьте путь, где будет сохраняться протокол сверки! Такого "
                   "каталога не существует!")
            << "protocolDirEdit";
    }

    void inputChecksInOrder() {
        QFETCH(QString, year);
        QFETCH(QString, regNum);
        QFETCH(QString, listDir);
        QFETCH(QString, isDir);
        QFETCH(QString, protocolDir);
        QFETCH(QString, message);
        QFETCH(QString, focus);

        Desktop desktop;
        auto w = MakeWindow(ConfigPath("checks"), desktop);
        w->show();
        w->yearEdit->setText(year);
        w->regNumEdit->setText(regNum);
        w->listDirEdit->setText(listDir);
        w->individualDataDirEdit->setText(isDir);
        w->protocolDirEdit->setText(protocolDir);
        // Focus is put on a control no check moves to, so any focus change made by a check can be
        // seen.
        w->actualPeriodsButton->setFocus();
        QSignalSpy finished(w.get(), &MainWindow::runFinished);

        w->startReconciliation();
        // Exactly one warning per refused start, and it is the first failing check's text.
        QCOMPARE(desktop.warnings, QStringList{message});
        QWidget* expected = focus.isEmpty() ? static_cast<QWidget*>(w->actualPeriodsButton)
                                            : w->findChild<QWidget*>(focus);
        QVERIFY(expected);
        QCOMPARE(w->focusWidget(), expected);
        QVERIFY(!w->IsRunning());
        QVERIFY(w->startButton->isEnabled());
        // Lets any queued runFinished arrive before counting. A refused start must emit none.
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 0);
        QVERIFY(desktop.opened.isEmpty());
    }

    void runOpensProtocolsAndSaysDone() {
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("run"), desktop);
        FillValid(*w, "run");
        w->show();
        QStringList texts;
        // A queued connection collects the progress texts when the event loop runs, in the order
        // they were reported.
        connect(
            w.get(), &MainWindow::progressReported, this,
            [&texts](int, int, int, const QString& text) { texts << text; }, Qt::QueuedConnection);
        QSignalSpy finished(w.get(), &MainWindow::runFinished);

        w->startReconciliation();
        // Nothing of the window answers while the run goes on, and it stays open.
        QVERIFY(w->IsRunning());
        for (QWidget* input :
             {static_cast<QWidget*>(w->listDirEdit), static_cast<QWidget*>(w->regNumEdit),
              static_cast<QWidget*>(w->yearEdit), static_cast<QWidget*>(w->actualPeriodsButton),
              static_cast<QWidget*>(w->startButton),
              static_cast<QWidget*>(w->individualDataDirButton),
              static_cast<QWidget*>(w->correctivePensionBox)}) {
            QVERIFY2(!input->isEnabled(), qPrintable(input->objectName()));
        }
        // Closing is refused while a run goes on, so close() returns false and the window stays.
        QVERIFY(!w->close());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeoutMs);

        QVERIFY(desktop.errors.isEmpty());
        // The page name is built from the year and the registration number, and the page goes into
        // the protocol directory.
        const QString page = QStringLiteral("VELTRAN-2010-REGNO-087-001-000001.html");
        const QString pagePath = QDir(w->protocolDirEdit->text()).absoluteFilePath(page);
        QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(pagePath)});
        QVERIFY(QFile::exists(pagePath));
        // Without the corrective switch the page is headed as a check of source data;
        // correctivePensionRun expects the other heading.
        QVERIFY(FromWindows1251(ReadBytes(pagePath))
                    .contains(QStringLiteral("Сверка ИСХОДНЫХ сведений.")));
        QVERIFY(!texts.isEmpty());
        // The first progress text is the search for individual-data files.
        QCOMPARE(texts.first(), QStringLiteral("Поиск файлов ИС..."));
        QCOMPARE(w->progressLabel->text(), QStringLiteral("Готово!"));
        // After a successful run the label reads "Готово!" and the bar is set to the range 0..0
        // with value 0.
        QCOMPARE(w->progressBar->minimum(), 0);
        QCOMPARE(w->progressBar->maximum(), 0);
        QCOMPARE(w->progressBar->value(), 0);
        QVERIFY(w->startButton->isEnabled());
        QVERIFY(w->listDirEdit->isEnabled());
        QVERIFY(!w->IsRunning());
    }

    // Input files the run could not read are named after it, the protocols
    // saying nothing of them; files of another kind are not.
    void unreadableInputFilesAreNamedAfterTheRun() {
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("unreadable"), desktop);
        FillValid(*w, "unreadable");
        const QString broken = QDir(w->individualDataDirEdit->text()).filePath("broken.xml");
        // broken.xml opens a root element it never closes. other.xml is well formed but has a
        // different root.
        WriteText(broken, "<ФайлПФР>");
        WriteText(QDir(w->individualDataDirEdit->text()).filePath("other.xml"), "<Другой/>");
        QSignalSpy finished(w.get(), &MainWindow::runFinished);
        w->startReconciliation();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeoutMs);
        // The run still finishes and opens its page. One warning afterwards names the broken file
        // by full path and leaves the other file out.
        QCOMPARE(desktop.opened.size(), 1);
        QCOMPARE(desktop.warnings.size(), 1);
        QVERIFY2(desktop.warnings[0].startsWith(QStringLiteral("Не прочитан файл ") + broken),
                 qPrintable(desktop.warnings[0]));
        QVERIFY2(!desktop.warnings[0].contains(QStringLiteral("other.xml")),
                 qPrintable(desktop.warnings[0]));
    }

    void correctivePensionRun() {
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("korr"), desktop);
        FillValid(*w, "korr");
        // The checked switch changes the page's heading to the corrective/pension check.
        w->correctivePensionBox->setChecked(true);
        QSignalSpy finished(w.get(), &MainWindow::runFinished);
        w->startReconciliation();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeoutMs);
        QCOMPARE(desktop.opened.size(), 1);
        QVERIFY(FromWindows1251(ReadBytes(desktop.opened[0].toLocalFile()))
                    .contains(QStringLiteral("Сверка КОРРЕКТИРУЮЩИХ и/или ПЕНСИОННЫХ сведений.")));
    }

    void enterInRegistrationNumberStarts() {
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("enter"), desktop);
        FillValid(*w, "enter");
        w->show();
        QSignalSpy finished(w.get(), &MainWindow::runFinished);

        // Return in the number field starts a run as the button does.
        QTest::keyClick(w->regNumEdit, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeoutMs);
        QCOMPARE(desktop.opened.size(), 1);
        QCOMPARE(w->progressLabel->text(), QStringLiteral("Готово!"));

        // With a position not filled, Enter gives the button's message.
        w->regNumEdit->setText(QStringLiteral("087-001-00000"));
        QTest::keyClick(w->regNumEdit, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(desktop.warnings,
                 QStringList{QStringLiteral("Перед началом сверки укажите корректный "
                                            "регистрационный номер предприятия!")});
        QCoreApplication::processEvents();
        // Still one finished run: the refused start emitted nothing.
        QCOMPARE(finished.count(), 1);
    }

    // Enter on the focused start button starts, as Space does.
    void enterOnStartButtonStarts() {
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("enter-button"), desktop);
        FillValid(*w, "enter-button");
        w->show();
        QSignalSpy finished(w.get(), &MainWindow::runFinished);
        const std::pair<Qt::Key, Qt::KeyboardModifier> keys[] = {
            {Qt::Key_Return, Qt::NoModifier},
            {Qt::Key_Enter, Qt::KeypadModifier},
            {Qt::Key_Space, Qt::NoModifier}};
        int runs = 0;
        for (const auto& [key, modifier] : keys) {
            // Focus is put back on the button before each key, because a run may move it.
            w->startButton->setFocus();
            QTest::keyClick(w->startButton, key, modifier);
            ++runs;
            // runs counts the expected total, so each key must add exactly one finished run.
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), runs, kRunTimeoutMs);
        }
        // Three runs, three pages opened, and no errors.
        QCOMPARE(desktop.opened.size(), 3);
        QVERIFY(desktop.errors.isEmpty());
    }

    // A protocol the desktop cannot open is said, once the run is done.
    void protocolThatCannotBeOpenedIsSaid() {
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("no-browser"), desktop);
        // The desktop refuses to open the page. The run still reports done, and one error names
        // the page.
        w->hooks().openUrl = [](const QUrl&) { return false; };
        FillValid(*w, "no-browser");
        QSignalSpy finished(w.get(), &MainWindow::runFinished);
        w->startReconciliation();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeoutMs);
        QCOMPARE(w->progressLabel->text(), QStringLiteral("Готово!"));
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY2(
            desktop.errors[0].contains(QStringLiteral("VELTRAN-2010-REGNO-087-001-000001.html")),
            qPrintable(desktop.errors[0]));
    }

    void failedRunShowsErrorOnly() {
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("fail"), desktop);
        FillValid(*w, "fail");
        // The page cannot be written where a directory takes its name.
        const QString page = QStringLiteral("VELTRAN-2010-REGNO-087-001-000001.html");
        // A directory with the page's name blocks writing the page, so the run must fail.
        QVERIFY(QDir(w->protocolDirEdit->text()).mkdir(page));
        QSignalSpy finished(w.get(), &MainWindow::runFinished);

        w->startReconciliation();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeoutMs);
        // One error naming the page, nothing opened, no "Готово!", and the start button usable
        // again.
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY2(desktop.errors[0].contains(page), qPrintable(desktop.errors[0]));
        QVERIFY(desktop.opened.isEmpty());
        QVERIFY(w->progressLabel->text() != QStringLiteral("Готово!"));
        QVERIFY(w->startButton->isEnabled());
    }

    void yearWithABlankFailsTheRun() {
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("blank-year"), desktop);
        FillValid(*w, "blank-year");
        // A digit deleted inside the field leaves a blank position.
        w->yearEdit->setText(QStringLiteral("2010"));
        // The cursor goes after the first digit, and Delete then blanks the position after it.
        w->yearEdit->setCursorPosition(1);
        QTest::keyClick(w->yearEdit, Qt::Key_Delete);
        QCOMPARE(w->yearEdit->displayText(), QStringLiteral("2_10"));
        QSignalSpy finished(w.get(), &MainWindow::runFinished);

        w->startReconciliation();
        // The blank gets past the input checks with no warning. The run itself fails with one
        // error showing the year with a space where the blank is.
        QVERIFY(desktop.warnings.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeoutMs);
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY2(desktop.errors[0].contains(QStringLiteral("2 10")), qPrintable(desktop.errors[0]));
        QVERIFY(desktop.opened.isEmpty());
        QVERIFY(w->progressLabel->text() != QStringLiteral("Готово!"));
    }
};

// Creates the application and runs each private slot in declaration order. The _data slots supply
// rows to the slots of the same name.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
