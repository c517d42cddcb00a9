#include "app/about_box.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "veltran/version.h"

namespace veltran {

namespace {

void DrawSheet(QPainter& p, const QRectF& sheet, const QColor& band, int lines) {
    p.setPen(QPen(QColor(90, 100, 120), 1));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    p.fillRect(QRectF(sheet.left() + 1, sheet.top() + 1, sheet.width() - 1, 12), band);
    p.setPen(QPen(QColor(160, 170, 185), 2));
    for (int i = 0; i < lines; ++i) {
        const qreal y = sheet.top() + 22 + i * 9;
        const qreal right = sheet.right() - (i % 3 == 2 ? 22 : 8);
        p.drawLine(QPointF(sheet.left() + 8, y), QPointF(right, y));
    }
}

}  // namespace

QPixmap AboutPicture() {
    QPixmap picture(151, 130);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 130);
    sky.setColorAt(0, QColor(214, 228, 246));
    sky.setColorAt(1, QColor(160, 190, 228));
    p.fillRect(picture.rect(), sky);

    DrawSheet(p, QRectF(12.5, 10.5, 72, 92), QColor(70, 110, 170), 8);
    DrawSheet(p, QRectF(62.5, 24.5, 72, 92), QColor(170, 80, 60), 8);

    // The tick in a green disc, bottom right.
    p.setPen(QPen(QColor(30, 110, 40), 2));
    p.setBrush(QColor(70, 170, 80));
    p.drawEllipse(QPointF(118, 103), 20, 20);
    QPainterPath tick;
    tick.moveTo(107, 103);
    tick.lineTo(115, 111);
    tick.lineTo(129, 94);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    return picture;
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("О программе"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(443, 184);
    if (parent) setFont(parent->font());  // a dialog window does not inherit it

    auto* panel = new QFrame(this);
    panel->setGeometry(8, 8, 427, 168);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(white);

    picture = new QLabel(panel);
    picture->setGeometry(8, 8, 151, 130);
    picture->setPixmap(AboutPicture());

    productName = new QLabel(QStringLiteral("Вельтран"), panel);
    QFont big = font();
    big.setBold(true);
    big.setPixelSize(19);
    productName->setFont(big);
    productName->setGeometry(172, 8, 245, 26);

    versionLabel = new QLabel(QStringLiteral("Версия "), panel);
    versionLabel->setGeometry(172, 38, 245, 16);

    commentsLabel = new QLabel(
        QStringLiteral("  Осуществляет автоматическую сверку данных Перечня рабочих мест, "
                       "профессий, занятость на которых дает право застрахованным лицам на "
                       "досрочное назначение трудовых пенсий с информацией, содержащейся в "
                       "индивидуальных сведениях."),
        panel);
    commentsLabel->setWordWrap(true);
    commentsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    commentsLabel->setGeometry(172, 62, 245, 98);

    const std::pair<QObject*, const char*> names[] = {{productName, "productName"},
                                                      {versionLabel, "versionLabel"},
                                                      {commentsLabel, "commentsLabel"},
                                                      {picture, "picture"}};
    for (const auto& [object, name] : names) object->setObjectName(QString::fromLatin1(name));

    ShowVersion();
}

void AboutBox::ShowVersion() {
    versionLabel->setText(versionLabel->text() + QString::fromLatin1(kVersion) +
                          QStringLiteral(" от ") + QString::fromLatin1(kVersionDate));
}

}  // namespace veltran
