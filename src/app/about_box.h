#pragma once
// The about box: the program's name, version and purpose beside a picture.

#include <QDialog>
#include <QPixmap>

class QLabel;

namespace veltran {

class AboutBox : public QDialog {
public:
    explicit AboutBox(QWidget* parent = nullptr);

    QLabel* productName = nullptr;
    QLabel* versionLabel = nullptr;
    QLabel* commentsLabel = nullptr;
    QLabel* picture = nullptr;

private:
    void ShowVersion();
};

// The about box's picture, 151 x 130: a List sheet and an individual-data
// sheet laid over each other, with the tick of a reconciliation.
QPixmap AboutPicture();

}  // namespace veltran
