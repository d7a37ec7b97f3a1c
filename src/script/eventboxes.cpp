/*
 * Draws the boxes that stand for event records in a left field. boxcontent matches the record's
 * event type against the kinds table to get a label, colours, body text, media and thumbnail;
 * boxgeometry lays out the label cell, the wrapped body and an optional media area; drawbox paints
 * them into a new image or onto a given painter. buildpicture caches the images made without a
 * painter. boxsize runs the same content and geometry with the same fonts, so a measured height
 * matches the drawn one. The note icon is made on its first draw by the function setnoteicon was
 * given.
 */
#include "script/eventboxes.h"

#include "foundation/scriptglobals.h"
#include "platform/fontsubstitutes.h"
#include "platform/xmldom.h"
#include "script/picturedrawing.h"
#include "script/scriptformat.h"
#include "script/thumbnails.h"
#include "script/xmlhelpers.h"

#include <QCache>
#include <QPainter>
#include <utility>

namespace scriptglobals {

namespace {

constexpr QRgb white = 0xFFFFFF;
constexpr QRgb black = 0x000000;
constexpr QRgb red = 0xFF0000;
// Pixel sizes of the label and body fonts, passed by both boxsize and buildpicture.
constexpr int boxlabelsize = 14;
constexpr int boxbodysize = 12;
// The note icon is scaled into this square, whatever its picture's size.
constexpr int noteiconsize = 32;

QString field(const XmlNode &node, const char *name)
{
    return findnodetotext(node, QString::fromLatin1(name));
}

// "0:30" becomes "(0:30)"; an empty time still gives "()".
QString inparens(const QString &time)
{
    return QLatin1Char('(') + time + QLatin1Char(')');
}

// Clip and graphic fields live in the record's first clip element.
XmlNode clipof(const XmlNode &record)
{
    return record.firstDescendant(QStringLiteral("clip"));
}

// The time, then the text of each field descendant on a line of its own: time 0:05 with fields "A"
// and "B" gives "(0:05)\nA\nB".
QString fontbody(const XmlNode &record)
{
    QString body = inparens(field(record, "time"));
    for (const XmlNode &line : record.descendants(QStringLiteral("field")))
        body += QLatin1Char('\n') + field(line, "text");
    return body;
}

// Read from the clip, not the record: "(starttime) graphictype", then the name on the second line.
QString graphicbody(const XmlNode &record)
{
    const XmlNode clip = clipof(record);
    return inparens(field(clip, "starttime")) + QLatin1Char(' ') + field(clip, "graphictype") +
           QLatin1Char('\n') + field(clip, "name");
}

// A single line from the clip: "(duration) name".
QString clipbody(const XmlNode &record)
{
    const XmlNode clip = clipof(record);
    return inparens(field(clip, "duration")) + QLatin1Char(' ') + field(clip, "name");
}

// Read from the record itself; the label goes through shownlabel, so a stored "&&" shows as "&".
QString remotebody(const XmlNode &record)
{
    return inparens(field(record, "duration")) + QLatin1Char(' ') +
           shownlabel(field(record, "remotelabel")) + QLatin1Char('\n') + field(record, "note");
}

QString dvebody(const XmlNode &record)
{
    return inparens(field(record, "duration")) + QLatin1Char(' ') +
           shownlabel(field(record, "dvelabel")) + QLatin1Char('\n') + field(record, "note");
}

// The label and the anchor name share the first line; the note goes on the second.
QString anchorbody(const XmlNode &record)
{
    return inparens(field(record, "duration")) + QLatin1Char(' ') +
           shownlabel(field(record, "anchorlabel")) + QLatin1Char(' ') +
           field(record, "anchorname") + QLatin1Char('\n') + field(record, "note");
}

// type is matched in any case; a media above zero asks for a media area in Thumbnails view and
// turns the label red in Normal view; thumbnail says whether thumbdata is read from the clip.
struct BoxKind {
    const char *type;
    const char *label;
    QRgb labelcolour;
    QRgb labeltextcolour;
    QString (*body)(const XmlNode &record);
    int media;
    bool thumbnail;
};

// Matched in this order.
const BoxKind kinds[] = {
    {"FONT", "FONT", 0x0000FF, white, fontbody, 0, false},
    {"BOX", " GRAPHIC", 0xFF8000, black, graphicbody, 3, true},
    {"SOT", "SOT", 0x800040, white, clipbody, 3, true},
    {"V/O", "V/O", 0x6666FF, white, clipbody, 3, true},
    {"PKG", "PKG", 0x008000, white, clipbody, 3, true},
    {"REMOTE", "REMOTE", 0xFF00FF, black, remotebody, 1, false},
    {"DVE", "DVE", 0x0000FF, white, dvebody, 0, false},
    {"ANCHOR", "ANCHOR", 0xFFFF00, black, anchorbody, 0, false},
};

// make holds the factory until the first draw; picture holds what it made.
struct NoteIcon {
    std::function<QImage()> make;
    QImage picture;
};

// One icon shared by every box, as a function-local static.
NoteIcon &noteicon()
{
    static NoteIcon icon;
    return icon;
}

// Where a box's parts go, from its fonts and content.
struct BoxGeometry {
    int labelwidth = 0; // the label cell, with its margins
    int wrapwidth = 0;  // of the body text
    int height = 0;
    // Whether rows for a thumbnail or the note icon are added below the body.
    bool mediaarea = false;
};

// With a 40-pixel label and width 300: labelwidth 50, wrapwidth 246; a body wrapping to 30 rows
// gives height 38, plus 48 without a thumbnail or 140 with one, but only in Thumbnails view.
BoxGeometry boxgeometry(int width, const QFont &labelfont, const QString &label,
                        const QFont &bodyfont, const QString &body, int media,
                        const QString &thumbnail, ViewType viewtype)
{
    BoxGeometry box;
    box.labelwidth = picturedrawing::textwidth(labelfont, label) + 10;
    box.wrapwidth = width - box.labelwidth - 4;
    box.height = picturedrawing::wrappedheight(bodyfont, body, box.wrapwidth) + 8;
    box.mediaarea = media > 0 && viewtype == ViewType::Thumbnails;
    if (box.mediaarea)
        box.height += thumbnail.isEmpty() ? 48 : 140;
    return box;
}

// The font of every box's label and body.
QString boxfont()
{
    return QStringLiteral("Geneva");
}

void drawnoteicon(QPainter &painter, const QPoint &topleft)
{
    NoteIcon &icon = noteicon();
    // std::exchange clears make before calling it, so the factory runs once; later draws reuse the
    // picture, and a null picture draws nothing.
    if (icon.make)
        icon.picture = std::exchange(icon.make, nullptr)();
    if (!icon.picture.isNull())
        painter.drawImage(QRect(topleft, QSize(noteiconsize, noteiconsize)), icon.picture);
}

} // namespace

void setnoteicon(std::function<QImage()> make)
{
    // Replacing the icon drops the old picture, so the next draw calls the new factory.
    noteicon() = {std::move(make), QImage()};
}

QString shownlabel(const QString &stored)
{
    // Stored labels double each ampersand: "R&&D" shows as "R&D".
    return QString(stored).replace(QLatin1String("&&"), QLatin1String("&"));
}

// The first kind whose type matches in any case wins; an unmatched type gives a black ERR label
// with white text and the body "UNKNOWN COMMAND", its media and thumbnail left at BoxContent's
// defaults.
BoxContent boxcontent(const XmlNode &record)
{
    const QString type = scriptformat::eventtype(record);
    for (const BoxKind &kind : kinds) {
        if (type.compare(QLatin1String(kind.type), Qt::CaseInsensitive) != 0)
            continue;
        BoxContent content;
        content.label = QString::fromLatin1(kind.label);
        content.labelcolour = kind.labelcolour;
        content.labeltextcolour = kind.labeltextcolour;
        content.body = kind.body(record);
        content.media = kind.media;
        // Only kinds that take a thumbnail read one, from the clip's thumbdata.
        if (kind.thumbnail)
            content.thumbnail = field(clipof(record), "thumbdata");
        return content;
    }
    BoxContent error;
    error.label = QStringLiteral("ERR");
    error.labelcolour = black;
    error.labeltextcolour = white;
    error.body = QStringLiteral("UNKNOWN COMMAND");
    return error;
}

QSize boxsize(int width, const QString &record, ViewType viewtype)
{
    const BoxContent content = boxcontent(XmlDocument::parse(record).documentElement());
    const BoxGeometry geometry =
        boxgeometry(width, FontSubstitutes::pixelfont(boxfont(), boxlabelsize), content.label,
                    FontSubstitutes::pixelfont(boxfont(), boxbodysize), content.body, content.media,
                    content.thumbnail, viewtype);
    // The width comes back unchanged; only the height depends on the record.
    return QSize(width, geometry.height);
}

void buildpicture(QImage &picture, int width, const QString &record, QPainter *surface, int x,
                  int y, ViewType viewtype)
{
    // Scrolling rebuilds the left fields from the same records over and over:
    // the pictures last made are kept, up to a few screens of them.
    static QCache<QString, QImage> made(16 * 1024); // KiB
    // Width, position and view type go before the record, since each of them changes the picture;
    // drawing onto a surface is never cached and needs no key.
    const QString key =
        surface
            ? QString()
            : QStringLiteral("%1 %2 %3 %4 ").arg(width).arg(x).arg(y).arg(int(viewtype)) + record;
    const auto logbuild = [](const XmlNode &root) {
        consoleit(3, QStringLiteral("Building Picture... called way too many times ") +
                         scriptformat::eventtype(root));
    };
    // A cached picture is used only when drawing into an image.
    if (const QImage *known = surface ? nullptr : made.object(key)) {
        if (3 < debuglevl) // the record is read again only for the log
            logbuild(XmlDocument::parse(record).documentElement());
        picture = *known;
        return;
    }
    const XmlNode root = XmlDocument::parse(record).documentElement();
    logbuild(root);
    const BoxContent content = boxcontent(root);
    // A white frame and body panel with black body text, whatever the kind.
    drawbox(picture, width, content.labelcolour, white, boxfont(), content.label,
            content.labeltextcolour, boxlabelsize, white, content.body, black, boxbodysize,
            content.media, content.thumbnail, surface, x, y, viewtype);
    // The cost is in KiB with a floor of 1, so even a tiny picture counts against the 16 MiB
    // budget; the cache owns the copy it is given.
    if (!surface)
        made.insert(key, new QImage(picture), qMax<qsizetype>(1, picture.sizeInBytes() / 1024));
}

void drawbox(QImage &picture, int width, QRgb labelcolour, QRgb framecolour,
             const QString &fontname, const QString &label, QRgb labeltextcolour, int labelsize,
             QRgb bodycolour, const QString &body, QRgb bodytextcolour, int bodysize, int media,
             const QString &thumbnail, QPainter *surface, int x, int y, ViewType viewtype)
{
    const QFont labelfont = FontSubstitutes::pixelfont(fontname, labelsize);
    const QFont bodyfont = FontSubstitutes::pixelfont(fontname, bodysize);
    const BoxGeometry geometry =
        boxgeometry(width, labelfont, label, bodyfont, body, media, thumbnail, viewtype);
    const int lw = geometry.labelwidth;
    const int wrapwidth = geometry.wrapwidth;
    const int height = geometry.height;
    const bool mediaarea = geometry.mediaarea;
    // In Normal view a box with media keeps no media area but gets a red label.
    if (media > 0 && viewtype == ViewType::Normal)
        labelcolour = red;

    QImage box;
    QPainter own;
    QPainter *painter = surface;
    // Without a surface, the box is drawn at x, y into a new image of its own size, filled with
    // the label colour.
    if (!surface) {
        box = picturedrawing::newpicture(width, height, labelcolour);
        if (box.isNull()) { // no width, or no memory, to draw in
            picture = box;
            return;
        }
        own.begin(&box);
        painter = &own;
    }
    // Saved and restored, so a caller's painter gets back its own font, pen and hints.
    painter->save();

    painter->fillRect(QRect(x, y, width, height), QColor::fromRgb(labelcolour));
    picturedrawing::frameinside(*painter, QRect(x + 1, y + 1, width - 3, height - 2), framecolour);

    painter->setFont(labelfont);
    painter->setPen(QColor::fromRgb(labeltextcolour));
    // The label's baseline lies labelsize + 2 below the top: 16 rows for the 14-pixel font.
    painter->drawText(QPointF(x + 4, y + labelsize + 2), label);

    // The body panel begins 4 pixels before the label cell ends, covering the cell's right margin.
    painter->fillRect(QRect(x + lw - 4, y + 2, width - lw + 1, height - 3),
                      QColor::fromRgb(bodycolour));
    // The body text starts 4 pixels right of the label cell, its first baseline bodysize + 2 below
    // the top.
    picturedrawing::drawwrapped(*painter, bodyfont, body, QPointF(x + lw + 4, y + bodysize + 2),
                                wrapwidth, bodytextcolour);

    if (mediaarea) {
        if (!thumbnail.isEmpty()) {
            const QImage thumb = thumbnailpicture(thumbnail);
            // A thumbnail that does not decode leaves its area empty.
            if (!thumb.isNull()) {
                painter->setRenderHint(QPainter::SmoothPixmapTransform);
                // Scaled to 160 by 120 in the 140 rows added for it, 170 pixels in from the right
                // edge.
                painter->drawImage(QRect(x + width - 170, y + height - 140, 160, 120), thumb);
            }
        } else {
            // Centred in the 48 pixels added below the text, as a thumbnail
            // stands in its own 140: centred on the whole box, the icon would
            // cover the second line of every BOX and REMOTE body.
            drawnoteicon(*painter, QPoint(x + width - 170, y + height - 40));
            painter->setFont(bodyfont);
            painter->setPen(QColor::fromRgb(bodytextcolour));
            // Right of the 32-pixel icon, which begins 40 pixels before this text.
            painter->drawText(QPointF(x + width - 130, y + height - 20),
                              QStringLiteral("No Video"));
        }
    }

    painter->restore();
    if (!surface) {
        // Painting ends before the image is handed out.
        own.end();
        picture = box;
    }
}

} // namespace scriptglobals
