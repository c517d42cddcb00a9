#pragma once
// What the window program takes from the desktop and gives it: its names and
// settings directory, Qt's own texts in Russian, the font, message boxes.

#include <QFont>
#include <QString>
#include <filesystem>

class QWidget;

namespace veltran {

// The title of every message box of the program, the window's and the batch
// entry's alike.
inline constexpr const char* kMessageTitle = "Вельтран";

// Names the application "veltran" (no organization), so that its per-user
// configuration directory is ~/.config/veltran and the desktop matches its
// windows to veltran.desktop. Call before anything asks for a location.
void SetApplicationNames();

// A path the toolkit gave as a file-system path.
std::filesystem::path PathFromQString(const QString& path);

// The per-user configuration directory of the application, as Qt gives it
// (QStandardPaths::AppConfigLocation).
std::filesystem::path PerUserConfigDir();

// Installs Qt's Russian translations (qtbase_ru.qm from Qt's translations
// directory) whatever the user's locale: the dialogs, context menus and
// standard buttons then speak the program's language. False when the file
// is not there; Qt's texts then stay English.
bool InstallRussianTranslations();

// Tahoma where it is installed, else the desktop's own face; always at the
// desktop's size, so that the window reads like the other programs.
QFont WindowFont();

// A message as a message box shows it: the program's texts end lines with
// LF followed by CR, which would show as an empty line.
QString ShownMessage(const QString& text);

void ShowWarning(QWidget* parent, const QString& text);
void ShowError(QWidget* parent, const QString& text);

}  // namespace veltran
