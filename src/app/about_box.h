#pragma once
// The about box: the program's name, version and purpose beside a picture.

#include <QDialog>
#include <QPixmap>

class QLabel;

namespace veltran {

class AboutBox : public QDialog {
public:
    explicit AboutBox(QWidget* parent = nullptr);

    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Comments = nullptr;
    QLabel* Image1 = nullptr;

private:
    void FormCreate();
};

// The about box's picture, 151 x 130: a List sheet and an individual-data
// sheet laid over each other, with the tick of a reconciliation.
QPixmap AboutPicture();

}  // namespace veltran
