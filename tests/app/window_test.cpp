// The main window and the about box on the offscreen platform: controls and
// captions, the configuration through creation and closing, the eight input
// checks with their focus, and runs started from the window. The desktop
// (message boxes, the directory dialog, opening files) is stubbed.

#include <unicode/unistr.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/about_box.h"
#include "app/main_window.h"

using namespace std::chrono;
using veltran::MainWindow;

namespace {

constexpr year_month_day kJune2010{year{2010}, June, day{1}};
constexpr int kRunTimeoutMs = 60000;

// What the stubbed desktop was asked to do.
struct Desktop {
    QStringList warnings;
    QStringList errors;
    QList<QUrl> opened;
    QString chosenDirectory;
};

std::unique_ptr<MainWindow> MakeWindow(const QString& configPath, Desktop& desktop,
                                       year_month_day today = kJune2010) {
    auto w = std::make_unique<MainWindow>(configPath.toStdString(), today);
    w->hooks().warning = [&desktop](const QString& text) { desktop.warnings << text; };
    w->hooks().error = [&desktop](const QString& text) { desktop.errors << text; };
    w->hooks().openUrl = [&desktop](const QUrl& url) {
        desktop.opened << url;
        return true;
    };
    w->hooks().chooseDirectory = [&desktop] { return desktop.chosenDirectory; };
    return w;
}

void WriteText(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QString FromWindows1251(const QByteArray& bytes) {
    std::string utf8;
    icu::UnicodeString(bytes.constData(), static_cast<int32_t>(bytes.size()), "windows-1251")
        .toUTF8String(utf8);
    return QString::fromStdString(utf8);
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir tmp_;
    QString Dir(const QString& name) {
        QDir(tmp_.path()).mkpath(name);
        return tmp_.filePath(name);
    }
    QString ConfigPath(const QString& name) { return tmp_.filePath(name + ".ini"); }

    // Inputs that pass every check; the individual-data directory is empty,
    // so a run writes the no-files page.
    void FillValid(MainWindow& w, const QString& tag) {
        w.yearEdit->setText(QStringLiteral("2010"));
        w.regNumEdit->setText(QStringLiteral("087-001-000001"));
        w.listDirEdit->setText(Dir(tag + "/list"));
        w.individualDataDirEdit->setText(Dir(tag + "/is"));
        w.protocolDirEdit->setText(Dir(tag + "/protocols"));
    }

private slots:
    void initTestCase() { QVERIFY(tmp_.isValid()); }

    void controlsAndCaptions() {
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("controls"), desktop);
        QCOMPARE(w->windowTitle(), QStringLiteral("Вельтран v3.8.3"));
        QCOMPARE(w->centralWidget()->size(), QSize(554, 306));
        w->show();
        QCOMPARE(w->minimumSize(), w->maximumSize());

        QCOMPARE(w->directoriesBox->title(), QStringLiteral("Настройки путей"));
        QCOMPARE(w->directoriesBox->geometry(), QRect(8, 8, 540, 145));
        QCOMPARE(w->listDirEdit->geometry(), QRect(11, 32, 486, 21));
        QCOMPARE(w->individualDataDirEdit->geometry(), QRect(11, 72, 486, 21));
        QCOMPARE(w->protocolDirEdit->geometry(), QRect(11, 112, 486, 21));
        QCOMPARE(w->protocolDirButton->geometry(), QRect(503, 112, 25, 21));
        QCOMPARE(w->listDirButton->text(), QStringLiteral("..."));
        QCOMPARE(w->settingsBox->title(), QStringLiteral("Настройки сверки"));
        QCOMPARE(w->settingsBox->geometry(), QRect(8, 159, 397, 83));
        QCOMPARE(w->regNumLabel->text(), QStringLiteral("Рег.Номер предприятия:"));
        QCOMPARE(w->regNumEdit->geometry(), QRect(143, 24, 94, 21));
        QCOMPARE(w->yearLabel->text(), QStringLiteral("Отчетный год:"));
        QCOMPARE(w->yearEdit->geometry(), QRect(343, 24, 33, 21));
        QCOMPARE(w->boundaryPeriodsButton->text(), QStringLiteral("По граничным периодам"));
        QCOMPARE(w->actualPeriodsButton->text(), QStringLiteral("По фактическим периодам"));
        QCOMPARE(w->progressBox->title(), QStringLiteral("Ход выполнения"));
        QCOMPARE(w->progressBox->geometry(), QRect(8, 248, 540, 50));
        QCOMPARE(w->progressBar->geometry(), QRect(8, 33, 520, 12));
        QCOMPARE(w->startButton->text(), QStringLiteral("Запуск сверки"));
        QCOMPARE(w->startButton->geometry(), QRect(424, 193, 112, 39));
        QCOMPARE(w->correctivePensionBox->text(), QStringLiteral("КОРР и ПЕНС ИС"));
        QCOMPARE(w->correctivePensionBox->geometry(), QRect(424, 170, 112, 17));

        // The labels of the three directory edits.
        for (const auto& [edit, caption] :
             {std::pair{w->listDirEdit, QStringLiteral("Путь к файлу Перечня:")},
              std::pair{w->individualDataDirEdit, QStringLiteral("Путь к файлам ИС:")},
              std::pair{w->protocolDirEdit, QStringLiteral("Путь сохранения протокола:")}}) {
            bool found = false;
            for (QLabel* label : w->directoriesBox->findChildren<QLabel*>()) {
                if (label->buddy() == edit) found = label->text() == caption;
            }
            QVERIFY2(found, qPrintable(caption));
        }

        const QList<QAction*> menus = w->menuBar()->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus[0]->text(), QStringLiteral("Файл"));
        QCOMPARE(menus[1]->text(), QStringLiteral("Справка"));
        QCOMPARE(w->exitAction->text(), QStringLiteral("Выход"));
        QCOMPARE(w->aboutAction->text(), QStringLiteral("О программе..."));
    }

    void masks() {
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("masks"), desktop);
        w->regNumEdit->clear();
        QCOMPARE(w->regNumEdit->displayText(), QStringLiteral("___-___-______"));
        QTest::keyClicks(w->regNumEdit, QStringLiteral("087a001-0000019"));
        QCOMPARE(w->regNumEdit->text(), QStringLiteral("087-001-000001"));
        w->yearEdit->clear();
        QTest::keyClicks(w->yearEdit, QStringLiteral("20x105"));
        QCOMPARE(w->yearEdit->text(), QStringLiteral("2010"));
    }

    void aboutBox() {
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("about"), desktop);
        veltran::AboutBox* about = w->aboutBox;
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(about->size(), QSize(443, 184));
        QCOMPARE(about->productName->text(), QStringLiteral("Вельтран"));
        QVERIFY(about->productName->font().bold());
        QCOMPARE(about->versionLabel->text(), QStringLiteral("Версия 3.8.3 от 09.02.2010"));
        QVERIFY(about->commentsLabel->wordWrap());
        QCOMPARE(about->commentsLabel->text(),
                 QStringLiteral("  Осуществляет автоматическую сверку данных Перечня рабочих "
                                "мест, профессий, занятость на которых дает право "
                                "застрахованным лицам на досрочное назначение трудовых пенсий "
                                "с информацией, содержащейся в индивидуальных сведениях."));
        QCOMPARE(about->picture->pixmap().size(), QSize(151, 130));

        // "О программе..." shows it modally; close it once it is up.
        bool wasModal = false;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                wasModal = modal == about;
                modal->close();
            }
        });
        closer.start(20);
        w->show();
        w->aboutAction->trigger();
        QVERIFY(wasModal);
    }

    void configurationLoadedAtCreation() {
        const QString path = ConfigPath("load");
        WriteText(path,
                  "[Directories]\nPerech=/x/list\nIS=/x/is\nProtokol=/x/out\n"
                  "[Veltran]\nYear=0x7D8\nPeriods=fact\nKORR&PENS=true\n");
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
    }

    void configurationSavedAtClosing() {
        const QString path = ConfigPath("save");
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
            w->exitAction->trigger();
            QVERIFY(!w->isVisible());
        }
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
            QVERIFY(w->close());
        }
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
        const QString path = tmp_.filePath("no-such-dir/VeltranConfig.ini");
        Desktop desktop;
        auto w = MakeWindow(path, desktop);
        w->show();
        QVERIFY(w->close());
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY2(desktop.errors[0].contains(path), qPrintable(desktop.errors[0]));
    }

    void directoryButtons() {
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("buttons"), desktop);
        w->individualDataDirEdit->setText(QStringLiteral("/before"));
        desktop.chosenDirectory = QStringLiteral("/chosen/is");
        QTest::mouseClick(w->individualDataDirButton, Qt::LeftButton);
        QCOMPARE(w->individualDataDirEdit->text(), QStringLiteral("/chosen/is"));
        // Cancelled: the edit keeps its text.
        desktop.chosenDirectory.clear();
        QTest::mouseClick(w->individualDataDirButton, Qt::LeftButton);
        QCOMPARE(w->individualDataDirEdit->text(), QStringLiteral("/chosen/is"));
        desktop.chosenDirectory = QStringLiteral("/p");
        QTest::mouseClick(w->protocolDirButton, Qt::LeftButton);
        QCOMPARE(w->protocolDirEdit->text(), QStringLiteral("/p"));
        desktop.chosenDirectory = QStringLiteral("/l");
        QTest::mouseClick(w->listDirButton, Qt::LeftButton);
        QCOMPARE(w->listDirEdit->text(), QStringLiteral("/l"));
    }

    void inputChecksInOrder_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("regNum");
        QTest::addColumn<QString>("listDir");
        QTest::addColumn<QString>("isDir");
        QTest::addColumn<QString>("protocolDir");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");  // object name; empty: unchanged

        const QString ok = Dir("checks/ok");
        const QString missing = tmp_.filePath("checks/missing");
        const QString reg = QStringLiteral("087-001-000001");
        const QString y = QStringLiteral("2010");
        const QString yearMessage = QStringLiteral(
            "Перед началом сверки укажите корректный отчетный год!\n\r(Четыре цифры)");
        const QString regMessage = QStringLiteral(
            "Перед началом сверки укажите корректный регистрационный номер предприятия!");

        QTest::newRow("1 three-digit year, before the number") << "201"
                                                               << "087-001-00000"
                                                               << ""
                                                               << ""
                                                               << "" << yearMessage << "";
        QTest::newRow("1 empty year") << "" << reg << ok << ok << ok << yearMessage << "";
        QTest::newRow("2 number with a blank") << y << "087-0-1-000001"
                                               << ""
                                               << ""
                                               << "" << regMessage << "";
        QTest::newRow("2 empty number") << y << "" << ok << ok << ok << regMessage << "";
        QTest::newRow("3 empty List directory")
            << y << reg << ""
            << "" << missing << QStringLiteral("Перед началом сверки укажите путь к файлу Перечня!")
            << "listDirEdit";
        QTest::newRow("4 missing List directory")
            << y << reg << missing << ""
            << ""
            << QStringLiteral("Проверьте путь к файлу Перечня! Такого каталога не существует!")
            << "listDirEdit";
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
        w->actualPeriodsButton->setFocus();
        QSignalSpy finished(w.get(), &MainWindow::runFinished);

        w->startReconciliation();
        QCOMPARE(desktop.warnings, QStringList{message});
        QWidget* expected = focus.isEmpty() ? static_cast<QWidget*>(w->actualPeriodsButton)
                                            : w->findChild<QWidget*>(focus);
        QVERIFY(expected);
        QCOMPARE(w->focusWidget(), expected);
        QVERIFY(!w->IsRunning());
        QVERIFY(w->startButton->isEnabled());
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
        QVERIFY(!w->close());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeoutMs);

        QVERIFY(desktop.errors.isEmpty());
        const QString page = QStringLiteral("VELTRAN-2010-REGNO-087-001-000001.html");
        const QString pagePath = QDir(w->protocolDirEdit->text()).absoluteFilePath(page);
        QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(pagePath)});
        QVERIFY(QFile::exists(pagePath));
        QVERIFY(FromWindows1251(ReadBytes(pagePath))
                    .contains(QStringLiteral("Сверка ИСХОДНЫХ сведений.")));
        QVERIFY(!texts.isEmpty());
        QCOMPARE(texts.first(), QStringLiteral("Поиск файлов ИС..."));
        QCOMPARE(w->progressLabel->text(), QStringLiteral("Готово!"));
        QCOMPARE(w->progressBar->minimum(), 0);
        QCOMPARE(w->progressBar->maximum(), 0);
        QCOMPARE(w->progressBar->value(), 0);
        QVERIFY(w->startButton->isEnabled());
        QVERIFY(w->listDirEdit->isEnabled());
        QVERIFY(!w->IsRunning());
    }

    void correctivePensionRun() {
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("korr"), desktop);
        FillValid(*w, "korr");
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
        QCOMPARE(finished.count(), 1);
    }

    void failedRunShowsErrorOnly() {
        Desktop desktop;
        auto w = MakeWindow(ConfigPath("fail"), desktop);
        FillValid(*w, "fail");
        // The page cannot be written where a directory takes its name.
        const QString page = QStringLiteral("VELTRAN-2010-REGNO-087-001-000001.html");
        QVERIFY(QDir(w->protocolDirEdit->text()).mkdir(page));
        QSignalSpy finished(w.get(), &MainWindow::runFinished);

        w->startReconciliation();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeoutMs);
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
        w->yearEdit->setCursorPosition(1);
        QTest::keyClick(w->yearEdit, Qt::Key_Delete);
        QCOMPARE(w->yearEdit->displayText(), QStringLiteral("2_10"));
        QSignalSpy finished(w.get(), &MainWindow::runFinished);

        w->startReconciliation();
        QVERIFY(desktop.warnings.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeoutMs);
        QCOMPARE(desktop.errors.size(), 1);
        QVERIFY2(desktop.errors[0].contains(QStringLiteral("2 10")), qPrintable(desktop.errors[0]));
        QVERIFY(desktop.opened.isEmpty());
        QVERIFY(w->progressLabel->text() != QStringLiteral("Готово!"));
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
