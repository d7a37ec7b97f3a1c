#pragma once

#include "script/viewtype.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

class QPainter;
class XmlNode;

// Event boxes: the pictures that stand for event records in a left field.
namespace scriptglobals {

// What an event box shows for one event record.
struct BoxContent {
    QString label;
    QRgb labelcolour = 0; // the label cell
    QRgb labeltextcolour = 0;
    QString body;      // its lines joined by LF
    int media = 0;     // above 0: the thumbnail view shows a media area
    QString thumbnail; // Base64 text of JPEG bytes, or empty
};

// A kind label as it is shown: the labels are stored as menus hold them,
// "&&" for one shown "&" ("Anchor 1&&2" shows as "Anchor 1&2").
QString shownlabel(const QString &stored);

// The content of the box for an event record (the record's root element),
// chosen by its type, compared without regard to case. A type that is none of
// the eight, or that cannot be read, gives the black "ERR" box.
BoxContent boxcontent(const XmlNode &record);

// Makes the event box of an event record (the XML of one record) of the given
// width in the given view. With no surface, a new picture
// is made, stored into picture and drawn at (x, y); with a surface, the box is
// drawn on it at (x, y) and picture is left alone. Throws XmlException when
// the record is not well-formed XML; any record that parses gets a box.
void buildpicture(QImage &picture, int width, const QString &record, QPainter *surface, int x,
                  int y, ViewType viewtype);

// The size of the event box that buildpicture makes, without drawing it.
// Throws XmlException when the record is not well-formed XML.
QSize boxsize(int width, const QString &record, ViewType viewtype);

// The icon a box without a picture shows in its media area (the desktop's
// information icon), drawn 32 pixels square; none until it is set. Set once,
// at start-up, before any box is drawn: boxes already made are kept. It is
// made the first time a box shows it, since finding the desktop's icon reads
// its icon theme.
void setnoteicon(std::function<QImage()> make);

// Measures and draws one box from its parts; see buildpicture.
void drawbox(QImage &picture, int width, QRgb labelcolour, QRgb framecolour,
             const QString &fontname, const QString &label, QRgb labeltextcolour, int labelsize,
             QRgb bodycolour, const QString &body, QRgb bodytextcolour, int bodysize, int media,
             const QString &thumbnail, QPainter *surface, int x, int y, ViewType viewtype);

} // namespace scriptglobals
