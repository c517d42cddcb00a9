/*
 * Builds the about dialog: a white sunken panel holding a painted picture, the product name, the
 * version line and a wrapped description, placed on a fixed design grid. The constructor creates
 * the labels and fills their texts before Place runs, because Place measures those texts to choose
 * the final scale. AboutPicture paints in design units of 151 by 130 and scales the painter, so
 * the same coordinates serve every scale.
 */
#include "app/about_box.h"

#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <utility>

#include "veltran/version.h"

namespace veltran {

namespace {

// Draws a bordered white sheet with a coloured band 12 units tall across its top and `lines` rules
// 9 units apart starting 22 units down; every third rule (i = 2, 5, ...) stops 22 units short of
// the right edge instead of 8.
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

QPixmap AboutPicture(double scale) {
    // The pixel size is the design size scaled and rounded, e.g. scale 1.5 gives 227 by 195; the
    // painter is then scaled so all drawing stays in design units.
    QPixmap picture(static_cast<int>(std::lround(151 * scale)),
                    static_cast<int>(std::lround(130 * scale)));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    QLinearGradient sky(0, 0, 0, 130);
    sky.setColorAt(0, QColor(214, 228, 246));
    sky.setColorAt(1, QColor(160, 190, 228));
    p.fillRect(picture.rect(), sky);

    DrawSheet(p, QRectF(12.5, 10.5, 72, 92), QColor(70, 110, 170), 8);
    // The second sheet sits 50 units right and 14 down from the first, so the two overlap.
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

AboutBox::AboutBox(QWidget* parent, double scale) : QDialog(parent) {
    setWindowTitle(QStringLiteral("О программе"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    if (parent) setFont(parent->font());  // a dialog window does not inherit it

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setAutoFillBackground(true);
    QPalette white = frame->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(white);
    panel = frame;

    picture = new QLabel(panel);
    productName = new QLabel(QStringLiteral("Вельтран"), panel);
    // The name's font is the dialog font in bold, scaled from its real pixel size by 19/11, e.g.
    // 13 pixels become 22.
    QFont big = font();
    big.setBold(true);
    // 19 pixels beside the design's 11.
    big.setPixelSize(static_cast<int>(std::lround(QFontInfo(font()).pixelSize() * 19.0 / 11.0)));
    productName->setFont(big);
    versionLabel = new QLabel(QStringLiteral("Версия "), panel);
    commentsLabel = new QLabel(
        QStringLiteral("  Осуществляет автоматическую сверку данных Перечня рабочих мест, "
                       "профессий, занятость на которых дает право застрахованным лицам на "
                       "досрочное назначение трудовых пенсий с информацией, содержащейся в "
                       "индивидуальных сведениях."),
        panel);
    commentsLabel->setWordWrap(true);
    commentsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const std::pair<QObject*, const char*> names[] = {{productName, "productName"},
                                                      {versionLabel, "versionLabel"},
                                                      {commentsLabel, "commentsLabel"},
                                                      {picture, "picture"}};
    for (const auto& [object, name] : names) object->setObjectName(QString::fromLatin1(name));

    // The version must be in its label before Place measures the labels' size hints.
    ShowVersion();
    Place(scale);
}

// The design (443 x 184, the texts beside the picture) scaled by the main
// window's scale, or by as much more as the wrapped purpose needs to show
// whole.
void AboutBox::Place(double scale) {
    // Captures scale by reference, so once the loop below raises scale every later scaled() call
    // uses the raised value.
    const auto scaled = [&scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    const auto fits = [&] {
        return productName->sizeHint().height() <= scaled(26) &&
               productName->sizeHint().width() <= scaled(245) &&
               versionLabel->sizeHint().height() <= scaled(16) &&
               versionLabel->sizeHint().width() <= scaled(245) &&
               commentsLabel->heightForWidth(scaled(245)) <= scaled(98);
    };
    // Raises scale by 0.02 at most 200 times, up to 4 above the given value, until every text fits
    // its box; e.g. texts that fit only at 1.07 from 1.0 stop after four steps at 1.08.
    for (int step = 0; step < 200 && !fits(); ++step) scale += 0.02;

    // The panel leaves an 8-unit margin on every side: 8 + 427 + 8 = 443 and 8 + 168 + 8 = 184.
    setFixedSize(scaled(443), scaled(184));
    panel->setGeometry(scaled(8), scaled(8), scaled(427), scaled(168));
    picture->setGeometry(scaled(8), scaled(8), scaled(151), scaled(130));
    picture->setPixmap(AboutPicture(scale));
    productName->setGeometry(scaled(172), scaled(8), scaled(245), scaled(26));
    versionLabel->setGeometry(scaled(172), scaled(38), scaled(245), scaled(16));
    commentsLabel->setGeometry(scaled(172), scaled(62), scaled(245), scaled(98));
}

// Appends to the label's current text, the "Версия " prefix set in the constructor, so the result
// depends on running once.
void AboutBox::ShowVersion() {
    versionLabel->setText(versionLabel->text() + QString::fromLatin1(kVersion) +
                          QStringLiteral(" от ") + QString::fromLatin1(kVersionDate));
}

}  // namespace veltran
