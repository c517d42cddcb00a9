/*
 * Picks a directory with Qt's own, non-native file dialog, which shows directories only. When
 * accepted, the dialog checks the first selected path. If that path does not exist, it asks the
 * user, then creates the path with any missing parents before closing. ChooseDirectory opens it at
 * the start directory when one exists. It returns the first selection in native separators, or an
 * empty text on cancel.
 */
#include "app/directory_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <filesystem>
#include <system_error>

#include "app/desktop.h"
#include "records/system_error.h"

namespace veltran {

namespace {

// Qt's own directory dialog refuses a typed directory that does not exist;
// this one offers to create it.
class DirectoryDialog : public QFileDialog {
public:
    explicit DirectoryDialog(QWidget* parent)
        : QFileDialog(parent, QStringLiteral("Выбор каталога")) {
        setObjectName(QStringLiteral("directoryDialog"));
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly);
        setOption(QFileDialog::DontUseNativeDialog);
    }

    void accept() override {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty() && !chosen.first().isEmpty() && !QFileInfo::exists(chosen.first())) {
            const QString path = QDir::toNativeSeparators(chosen.first());
            const auto answer = QMessageBox::question(
                this, QString::fromUtf8(kMessageTitle),
                QStringLiteral("Каталог «%1» не существует. Создать его?").arg(path),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
            // Returning without the base accept keeps the dialog open, so the path can be edited.
            if (answer != QMessageBox::Yes) return;
            std::error_code ec;
            // The error_code overload reports failure through ec instead of throwing.
            std::filesystem::create_directories(PathFromQString(chosen.first()), ec);
            if (ec) {
                ShowWarning(this, QStringLiteral("Не удалось создать каталог «%1»: %2")
                                      .arg(path, QString::fromStdString(SystemErrorText(ec))));
                // The dialog stays open after the warning.
                return;
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

QString ChooseDirectory(QWidget* parent, const QString& start) {
    DirectoryDialog dialog(parent);
    // An empty or missing start leaves the dialog at its default directory.
    if (!start.isEmpty() && QFileInfo(start).isDir()) dialog.setDirectory(start);
    if (dialog.exec() != QDialog::Accepted) return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : QDir::toNativeSeparators(chosen.first());
}

}  // namespace veltran
