#include "script/tagpictures.h"

#include "foundation/numbers.h"
#include "foundation/scriptglobals.h"
#include "platform/fontsubstitutes.h"
#include "script/picturedrawing.h"

#include <QPainter>

namespace scriptglobals {

namespace {

struct Plate {
    const char *label;
    QRgb platecolour;
    QRgb labelcolour;
};

// Indexes 1 to 11 of mytagpics, in order.
const Plate plates[] = {
    {"ANCHOR", 0xFFFF00, 0x000000}, {"V/O", 0x6666FF, 0xFFFFFF},
    {"ANCHOR", 0xFFFF00, 0x000000}, {"PACKAGE", 0x008000, 0xFFFFFF},
    {"SOT", 0x800040, 0xFFFFFF},    {"GRAPHIC", 0xFF8000, 0x000000},
    {"FONT", 0x0000FF, 0xFFFFFF},   {"#######", 0x0000FF, 0xFFFFFF},
    {"REMOTE", 0xFF00FF, 0x000000}, {"DVE", 0x0000FF, 0xFFFFFF},
    {"NOTES", 0xC0C0C0, 0x000000},
};

constexpr int platewidth = 100;
constexpr int platesize = 14;
constexpr QRgb barcolour = 0x999999;
constexpr QRgb white = 0xFFFFFF;
constexpr QRgb black = 0x000000;
constexpr int dotspermeter300 = 11811; // 300 pixels per inch

// A plate as its picture holds it: its size, and the drawing of it with its
// top-left corner at the point.
struct PlateDrawing {
    QSize size;
    std::function<void(QPainter &, const QPoint &)> draw;
};

// One labelled plate of the given width: a plate-coloured rectangle with a
// black border and an inner frame, the label centred on it.
PlateDrawing smallbox(int width, QRgb platecolour, QRgb framecolour, const QString &fontname,
                      const QString &label, QRgb labelcolour, int platesize)
{
    const QFont font = FontSubstitutes::pixelfont(fontname, platesize);
    const int tw = picturedrawing::textwidth(font, label);
    const int th = picturedrawing::wrappedheight(font, label, width - 10);
    const auto draw = [=](QPainter &painter, const QPoint &at) {
        painter.save();
        painter.translate(at);
        // What the plate leaves uncovered at the right and bottom edges is white.
        painter.fillRect(QRect(0, 0, width, th + 8), QColor::fromRgb(white));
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
        painter.restore();
    };
    return {QSize(width, th + 8), draw};
}

PlateDrawing tagplate(int index)
{
    if (index == 0) {
        return {QSize(2, 20), [](QPainter &painter, const QPoint &at) {
                    painter.fillRect(QRect(at, QSize(2, 20)), QColor::fromRgb(barcolour));
                }};
    }
    const Plate &plate = plates[index - 1];
    return smallbox(platewidth, plate.platecolour, white, QStringLiteral("Gill Sans"),
                    QString::fromLatin1(plate.label), plate.labelcolour, platesize);
}

constexpr int tagcount = 1 + int(std::size(plates));

} // namespace

void buildtagpics()
{
    if (!mytagpics.isEmpty())
        return;
    for (int index = 0; index < tagcount; ++index) {
        const PlateDrawing plate = tagplate(index);
        QImage picture = picturedrawing::newpicture(plate.size.width(), plate.size.height(), white);
        {
            QPainter painter(&picture);
            plate.draw(painter, QPoint());
        }
        if (index > 0) {
            picture.setDotsPerMeterX(dotspermeter300);
            picture.setDotsPerMeterY(dotspermeter300);
        }
        mytagpics.append(picture);
    }
}

QImage tagpicture(int index)
{
    buildtagpics();
    return mytagpics.value(index);
}

std::function<void(QPainter &, const QPoint &)> tagdrawing(const QImage &picture)
{
    const int count = qMin(tagcount, int(mytagpics.size()));
    // A copy shares its pixels' key; a converted one at least shows the same.
    int found = -1;
    for (int index = 0; index < count && found < 0; ++index) {
        if (mytagpics.at(index).cacheKey() == picture.cacheKey())
            found = index;
    }
    for (int index = 0; index < count && found < 0; ++index) {
        if (mytagpics.at(index) == picture)
            found = index;
    }
    if (found < 0)
        return {};
    // Only the drawing that made the picture stands for it.
    const PlateDrawing plate = tagplate(found);
    return plate.size == picture.size() ? plate.draw : nullptr;
}

} // namespace scriptglobals
