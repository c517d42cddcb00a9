#include "app/directory_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace veltran {

namespace {

// Qt's own directory dialog refuses a typed directory that does not exist;
// this one offers to create it.
class DirectoryDialog : public QFileDialog {
public:
    explicit DirectoryDialog(QWidget* parent)
        : QFileDialog(parent, QStringLiteral("Выбор каталога")) {
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly);
        setOption(QFileDialog::DontUseNativeDialog);
    }

    void accept() override {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty() && !chosen.first().isEmpty() && !QFileInfo::exists(chosen.first())) {
            const QString path = QDir::toNativeSeparators(chosen.first());
            const auto answer = QMessageBox::question(
                this, windowTitle(),
                QStringLiteral("Каталог «%1» не существует. Создать его?").arg(path),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
            if (answer != QMessageBox::Yes) return;
            if (!QDir().mkpath(chosen.first())) {
                QMessageBox::warning(this, windowTitle(),
                                     QStringLiteral("Не удалось создать каталог «%1».").arg(path));
                return;
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

QString ChooseDirectory(QWidget* parent) {
    DirectoryDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted) return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : QDir::toNativeSeparators(chosen.first());
}

}  // namespace veltran
