#pragma once
// The about box: the program's name, version and purpose beside a picture.

#include <QDialog>
#include <QPixmap>

class QLabel;

namespace veltran {

class AboutBox : public QDialog {
public:
    // `scale` is the main window's design scale; the box takes more where its
    // texts need it.
    explicit AboutBox(QWidget* parent = nullptr, double scale = 1.0);

    QLabel* productName = nullptr;
    QLabel* versionLabel = nullptr;
    QLabel* commentsLabel = nullptr;
    QLabel* picture = nullptr;
    QWidget* panel = nullptr;

private:
    void ShowVersion();
    void Place(double scale);
};

// The about box's picture, 151 x 130 times `scale`: a List sheet and an
// individual-data sheet laid over each other, with the tick of a
// reconciliation.
QPixmap AboutPicture(double scale = 1.0);

}  // namespace veltran
