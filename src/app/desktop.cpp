/*
 * Connects the window program to the desktop through Qt. SetApplicationNames has to run before
 * PerUserConfigDir, because the location Qt returns is built from the names it sets. Both message
 * kinds go through one helper that shows plain text with line endings first normalised by
 * ShownMessage.
 */
#include "app/desktop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTranslator>
#include <cstdio>

namespace veltran {

void SetApplicationNames() {
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(QString());
    QCoreApplication::setApplicationName(QStringLiteral("veltran"));
    QGuiApplication::setDesktopFileName(QStringLiteral("veltran"));
}

std::filesystem::path PathFromQString(const QString& path) {
#ifdef _WIN32
    // On Windows the path passes through wide characters; elsewhere through QFile::encodeName,
    // Qt's local 8-bit file-name encoding, so non-Latin names keep their bytes.
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

std::filesystem::path PerUserConfigDir() {
    return PathFromQString(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

bool InstallRussianTranslations() {
    // Sets the default locale to Russian whatever the user's own, so default-constructed QLocale
    // objects format the Russian way too.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Parented to the application object so it lives as long as the application; a failed load
    // deletes it here, as nothing installed it.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ru"), dir)) {
        delete translator;
        std::fprintf(stderr, "veltran: нет переводов Qt (qtbase_ru.qm в %s)\n",
                     QFile::encodeName(dir).constData());
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

QFont WindowFont() {
    QFont font = QApplication::font();
    // Only the family changes; the size stays that of the application font.
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
        font.setFamilies({QStringLiteral("Tahoma")});
    }
    return font;
}

QString ShownMessage(const QString& text) {
    QString shown = text;
    // The order matters: "\n\r" is collapsed first, so "a\n\rb" becomes "a\nb" and not "a\n\nb",
    // as the lone-CR replacement would make it.
    shown.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

namespace {

// Plain text always: messages quote file names and values from the input,
// which Qt would otherwise show as markup when they look like it.
void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QString::fromUtf8(kMessageTitle), ShownMessage(text), QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

void ShowWarning(QWidget* parent, const QString& text) {
    ShowBox(parent, QMessageBox::Warning, text);
}

void ShowError(QWidget* parent, const QString& text) {
    ShowBox(parent, QMessageBox::Critical, text);
}

}  // namespace veltran
