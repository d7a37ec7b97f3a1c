#include "script/tagpictures.h"

#include "platform/fontsubstitutes.h"
#include "script/picturedrawing.h"
#include "shell/foundation/numbers.h"
#include "shell/foundation/scriptglobals.h"

#include <QPainter>

namespace scriptglobals {

namespace {

struct Plate {
    const char *label;
    QRgb platecolour;
    QRgb labelcolour;
};

// Indexes 1 to 10 of mytagpics, in order.
const Plate plates[] = {
    {"ANCHOR", 0xFFFF00, 0x000000}, {"V/O", 0x6666FF, 0xFFFFFF},
    {"ANCHOR", 0xFFFF00, 0x000000}, {"PACKAGE", 0x008000, 0xFFFFFF},
    {"SOT", 0x800040, 0xFFFFFF},    {"GRAPHIC", 0xFF8000, 0x000000},
    {"FONT", 0x0000FF, 0xFFFFFF},   {"#######", 0x0000FF, 0xFFFFFF},
    {"REMOTE", 0xFF00FF, 0x000000}, {"DVE", 0x0000FF, 0xFFFFFF},
};

constexpr int platewidth = 100;
constexpr int platesize = 14;
constexpr QRgb barcolour = 0x999999;
constexpr QRgb white = 0xFFFFFF;
constexpr QRgb black = 0x000000;
constexpr int dotspermeter300 = 11811; // 300 pixels per inch

} // namespace

void buildtagpics()
{
    if (!mytagpics.isEmpty())
        return;
    mytagpics.append(picturedrawing::newpicture(2, 20, barcolour));
    for (const Plate &plate : plates) {
        QImage picture;
        drawsmallbox(picture, platewidth, plate.platecolour, white, QStringLiteral("Gill Sans"),
                     QString::fromLatin1(plate.label), plate.labelcolour, platesize);
        mytagpics.append(picture);
    }
}

QImage tagpicture(int index)
{
    buildtagpics();
    return mytagpics.value(index);
}

void drawsmallbox(QImage &picture, int width, QRgb platecolour, QRgb framecolour,
                  const QString &fontname, const QString &label, QRgb labelcolour, int platesize)
{
    const QFont font = FontSubstitutes::pixelfont(fontname, platesize);
    const int tw = picturedrawing::textwidth(font, label);
    const int th = picturedrawing::wrappedheight(font, label, width - 10);

    // What the plate leaves uncovered at the right and bottom edges is white.
    QImage plate = picturedrawing::newpicture(width, th + 8, white);
    {
        QPainter painter(&plate);
        // The plate rectangle is placed by its centre; its border straddles
        // its edge, so the border's right and bottom lines fall just outside
        // the inner frame, as its left and top lines do.
        const QSizeF size(width - 2, th + 6);
        const QPointF centre(width / 2.0 - 1, (th + 8) / 2.0 - 1);
        painter.setPen(QPen(QColor::fromRgb(black), 1));
        painter.setBrush(QColor::fromRgb(platecolour));
        painter.drawRect(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size));

        picturedrawing::frameinside(painter, QRect(1, 1, width - 3, th + 5), framecolour);

        painter.setFont(font);
        painter.setPen(QColor::fromRgb(labelcolour));
        painter.drawText(QPointF(Numbers::toInt32(width / 2.0 - tw / 2.0), platesize + 2), label);
    }
    plate.setDotsPerMeterX(dotspermeter300);
    plate.setDotsPerMeterY(dotspermeter300);
    picture = plate;
}

} // namespace scriptglobals
