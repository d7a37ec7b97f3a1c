/*
 * Tests how event records become box pictures. The records are small XML texts built by the
 * helpers below. scriptglobals::boxcontent turns a parsed record into a label, colours, body text,
 * a media kind and thumbnail text. buildpicture draws the box either into the QImage it is given
 * or through a painter at an offset, and boxsize measures it without drawing. Each test renders a
 * record in the Normal or Thumbnails view and probes pixels at fixed places. initTestCase must
 * install the note icon before any drawing, because the media area without video shows that icon.
 */
#include "foundation/scriptglobals.h"
#include "platform/xmldom.h"
#include "script/eventboxes.h"
#include "support/logcapture.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QStyle>
#include <QtTest>

namespace {

// Default width for picture(); the boxes test compares every image width against it.
constexpr int boxwidth = 300;
// Colours without an alpha byte, so they compare directly with what rgb() returns.
constexpr QRgb white = 0xFFFFFF;
constexpr QRgb black = 0x000000;

QRgb rgb(const QImage &image, int x, int y)
{
    // Masks off the alpha byte so that ARGB pixels compare equal to the 24-bit constants above.
    return image.pixel(x, y) & 0xFFFFFF;
}

// Sum of the channel differences, from 0 to 765; for example 0x20A040 against 0x2040C0 gives 0 +
// 96 + 128 = 224, so the thresholds of 40 below tell green from blue easily.
int distance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// Whether some pixel of the area is nearer to the ink than to the ground.
bool hasink(const QImage &image, QRgb ink, QRgb ground, const QRect &area)
{
    // QRect right() and bottom() are inclusive, hence <=. A mid grey 0x808080 is 384 from black
    // and 381 from white, so it counts as ground, not ink.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (distance(image.pixel(x, y), ink) < distance(image.pixel(x, y), ground))
                return true;
    // An area with zero width or height runs no loop and reports no ink.
    return false;
}

// The left edge of the white body cell, found along row 2 (below the frame line).
int bodyleft(const QImage &box)
{
    // Starts at x = 2 to pass over column 0 (label colour) and column 1 (the white frame line);
    // returns -1 when the row has no white, which callers rule out with left > 10.
    for (int x = 2; x < box.width(); ++x)
        if (rgb(box, x, 2) == white)
            return x;
    return -1;
}

// A null image with no painter and offset 0, 0, so buildpicture fills box itself and the result is
// returned.
QImage picture(const QString &record, ViewType view, int width = boxwidth)
{
    QImage box;
    scriptglobals::buildpicture(box, width, record, nullptr, 0, 0, view);
    return box;
}

// A 320 x 240 JPEG, green at the left, blue at the right, in Base64.
QString jpegthumbnail()
{
    // Two flat halves with known colours let the placement test tell which half of the scaled
    // thumbnail it is probing.
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(0x20A040));
    QPainter painter(&image);
    painter.fillRect(160, 0, 160, 240, QColor(0x2040C0));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    // The circle sits in the middle, away from every point the thumbnail test probes.
    painter.drawEllipse(QPoint(160, 120), 40, 40);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG at quality 90 is lossy, which is why colour checks use a distance tolerance rather than
    // exact equality.
    image.save(&buffer, "JPG", 90);
    return QString::fromLatin1(bytes.toBase64());
}

// %2 fills both the name and the path; frames, seconds and thumbpos are fixed for every clip
// record.
QString cliprecord(const QString &type, const QString &name, const QString &duration,
                   const QString &thumbdata)
{
    return QStringLiteral(
               "<tarvoobj><type>%1</type><clip><name>%2</name><displayname></displayname>"
               "<volume></volume><path>/clips/%2</path><id></id><mosid></mosid>"
               "<duration>%3</duration><frames>750</frames><seconds>30</seconds>"
               "<thumbpos>2</thumbpos><thumbdata>%4</thumbdata></clip></tarvoobj>")
        .arg(type, name, duration, thumbdata);
}

// BOX keeps its clip fields, its graphic type and its start time inside clip; the note is "left
// side".
QString boxrecord(const QString &thumbdata)
{
    return QStringLiteral(
               "<tarvoobj><type>BOX</type><clip><name>map.png</name>"
               "<graphictype>Box Left</graphictype><graphictypeindex>1</graphictypeindex>"
               "<displayname></displayname><volume></volume><path>/g/map.png</path>"
               "<id></id><mosid></mosid><starttime>0:05</starttime>"
               "<thumbdata>%1</thumbdata><note>left side</note></clip></tarvoobj>")
        .arg(thumbdata);
}

// The time is written as given, including its trailing underscore; the three fields are numbered 0
// to 2.
const QString fontrecord =
    QStringLiteral("<tarvoobj><type>FONT</type><time>0:1_</time><template>0</template>"
                   "<field><number>0</number><text>Jane Doe</text></field>"
                   "<field><number>1</number><text>Reporter</text></field>"
                   "<field><number>2</number><text>Helsinki</text></field></tarvoobj>");
const QString remoterecord = QStringLiteral(
    "<tarvoobj><type>REMOTE</type><duration>2:00</duration><note>Live from the harbour</note>"
    "<remotelabel>SNG</remotelabel><remoteindex>0</remoteindex></tarvoobj>");
const QString dverecord =
    QStringLiteral("<tarvoobj><type>DVE</type><duration>0:10</duration><note>split screen</note>"
                   "<dvelabel>Ichat</dvelabel><dveindex>2</dveindex></tarvoobj>");

// The note is inserted unescaped, so callers pass markup already escaped, as in "a &lt; b". The
// label parses to "Anchor 1&&2", and the content test expects it to appear as "Anchor 1&2" in the
// body.
QString anchorrecord(const QString &note)
{
    return QStringLiteral("<tarvoobj><type>ANCHOR</type><duration>0:15</duration>"
                          "<anchorname>Mia</anchorname><note>%1</note>"
                          "<anchorlabel>Anchor 1&amp;&amp;2</anchorlabel>"
                          "<anchorindex>2</anchorindex></tarvoobj>")
        .arg(note);
}

// Long enough to wrap over several lines in a 300-pixel box.
const QString longnote =
    QStringLiteral("Mia reads the intro standing at the desk, then turns to camera two for the "
                   "weather handover; keep the lower third off until the second sentence.");

} // namespace

class TestEventBoxes : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before any test slot, so every drawn box can reach the icon.
    void initTestCase()
    {
        // What the program's start-up gives the boxes.
        scriptglobals::setnoteicon([] {
            return QApplication::style()
                ->standardIcon(QStyle::SP_MessageBoxInformation)
                .pixmap(32, 32)
                .toImage();
        });
    }

    void content_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QRgb>("cell");
        QTest::addColumn<QRgb>("text");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("media");
        QTest::addColumn<QString>("thumbnail");

        // FONT body is the time in parentheses, then each field text on its own line; it has no
        // media and no thumbnail.
        QTest::newRow("FONT, three lines, template 0")
            << fontrecord << "FONT" << QRgb(0x0000FF) << white
            << "(0:1_)\nJane Doe\nReporter\nHelsinki" << 0 << "";
        // With no time and no fields, the body is just "()" with no newline.
        QTest::newRow("FONT bare") << "<tarvoobj><type>FONT</type></tarvoobj>"
                                   << "FONT" << QRgb(0x0000FF) << white << "()" << 0 << "";
        // The BOX label starts with a space, and its thumbnail text is passed through unchanged.
        QTest::newRow("BOX") << boxrecord("QUJD") << " GRAPHIC" << QRgb(0xFF8000) << black
                             << "(0:05) Box Left\nmap.png" << 3 << "QUJD";
        QTest::newRow("SOT") << cliprecord("SOT", "interview.mov", "1:30", "QUJD") << "SOT"
                             << QRgb(0x800040) << white << "(1:30) interview.mov" << 3 << "QUJD";
        // A lower-case type still gives the upper-case label and the V/O colours.
        QTest::newRow("v/o in lower case")
            << cliprecord("v/o", "harbour.mov", "0:20", "") << "V/O" << QRgb(0x6666FF) << white
            << "(0:20) harbour.mov" << 3 << "";
        // An empty clip name leaves the trailing space after the duration.
        QTest::newRow("PKG template")
            << "<tarvoobj><type>PKG</type><clip><name></name><displayname></displayname>"
               "<volume></volume><path></path><id></id><mosid></mosid>"
               "<duration>0:00</duration></clip></tarvoobj>"
            << "PKG" << QRgb(0x008000) << white << "(0:00) " << 3 << "";
        QTest::newRow("V/O with empty fields")
            << "<tarvoobj><type>V/O</type><clip><name/></clip></tarvoobj>"
            << "V/O" << QRgb(0x6666FF) << white << "() " << 3 << "";
        // A name outside clip is ignored; clip types read their fields only from clip.
        QTest::newRow("V/O without clip reads nothing outside it")
            << "<tarvoobj><type>V/O</type><name>stray</name></tarvoobj>"
            << "V/O" << QRgb(0x6666FF) << white << "() " << 3 << "";
        // REMOTE reports media kind 1; clip types report 3.
        QTest::newRow("REMOTE") << remoterecord << "REMOTE" << QRgb(0xFF00FF) << black
                                << "(2:00) SNG\nLive from the harbour" << 1 << "";
        // Thumbnail data is ignored for REMOTE, and the empty label and note still produce the
        // space and the newline.
        QTest::newRow("REMOTE never has a thumbnail")
            << "<tarvoobj><type>REMOTE</type><clip><thumbdata>QUJD</thumbdata></clip></tarvoobj>"
            << "REMOTE" << QRgb(0xFF00FF) << black << "() \n"
            << 1 << "";
        QTest::newRow("DVE") << dverecord << "DVE" << QRgb(0x0000FF) << white
                             << "(0:10) Ichat\nsplit screen" << 0 << "";
        // The entity in the note is decoded in the body.
        QTest::newRow("ANCHOR") << anchorrecord("a &lt; b") << "ANCHOR" << QRgb(0xFFFF00) << black
                                << "(0:15) Anchor 1&2 Mia\na < b" << 0 << "";
        // Two spaces follow "()": one before the empty label and one before the empty anchor name.
        QTest::newRow("ANCHOR template") << "<tarvoobj><type>ANCHOR</type></tarvoobj>"
                                         << "ANCHOR" << QRgb(0xFFFF00) << black << "()  \n"
                                         << 0 << "";
        // An unknown type, an empty type and a missing type all give the same ERR box on black.
        QTest::newRow("unknown type") << "<tarvoobj><type>WIPE</type></tarvoobj>"
                                      << "ERR" << black << white << "UNKNOWN COMMAND" << 0 << "";
        QTest::newRow("empty type") << "<tarvoobj><type></type><clip/></tarvoobj>"
                                    << "ERR" << black << white << "UNKNOWN COMMAND" << 0 << "";
        QTest::newRow("no children") << "<tarvoobj/>"
                                     << "ERR" << black << white << "UNKNOWN COMMAND" << 0 << "";
    }

    // Checks the parsed content only, without drawing anything.
    void content()
    {
        QFETCH(QString, record);
        const scriptglobals::BoxContent content =
            scriptglobals::boxcontent(XmlDocument::parse(record).documentElement());
        QTEST(content.label, "label");
        QTEST(content.labelcolour, "cell");
        QTEST(content.labeltextcolour, "text");
        QTEST(content.body, "body");
        QTEST(content.media, "media");
        QTEST(content.thumbnail, "thumbnail");
    }

    void boxes_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QRgb>("normalcell"); // label cell in view 0
        QTest::addColumn<QRgb>("cell");       // label cell in view 1
        QTest::addColumn<QRgb>("text");
        // 140 for a readable or unreadable thumbnail area, 48 for a media area without video, 0
        // for records with no media.
        QTest::addColumn<int>("extra"); // how much taller view 1 is

        // Built once, then shared by every row that needs a thumbnail.
        const QString thumb = jpegthumbnail();
        const QRgb red = 0xFF0000;
        // Records with media use red in the Normal view and their own colour in the Thumbnails
        // view.
        QTest::newRow("FONT") << fontrecord << QRgb(0x0000FF) << QRgb(0x0000FF) << white << 0;
        QTest::newRow("BOX with thumbnail")
            << boxrecord(thumb) << red << QRgb(0xFF8000) << black << 140;
        QTest::newRow("SOT without")
            << cliprecord("SOT", "a.mov", "1:00", "") << red << QRgb(0x800040) << white << 48;
        QTest::newRow("V/O with thumbnail")
            << cliprecord("V/O", "a.mov", "0:20", thumb) << red << QRgb(0x6666FF) << white << 140;
        QTest::newRow("v/o without")
            << cliprecord("v/o", "a.mov", "0:20", "") << red << QRgb(0x6666FF) << white << 48;
        QTest::newRow("PKG with thumbnail")
            << cliprecord("PKG", "a.mov", "2:10", thumb) << red << QRgb(0x008000) << white << 140;
        QTest::newRow("REMOTE") << remoterecord << red << QRgb(0xFF00FF) << black << 48;
        QTest::newRow("DVE") << dverecord << QRgb(0x0000FF) << QRgb(0x0000FF) << white << 0;
        QTest::newRow("ANCHOR") << anchorrecord("intro") << QRgb(0xFFFF00) << QRgb(0xFFFF00)
                                << black << 0;
        QTest::newRow("unknown type")
            << "<tarvoobj><type>WIPE</type></tarvoobj>" << black << black << white << 0;
        QTest::newRow("empty type")
            << "<tarvoobj><type/></tarvoobj>" << black << black << white << 0;
    }

    void boxes()
    {
        QFETCH(QString, record);
        QFETCH(QRgb, normalcell);
        QFETCH(QRgb, cell);
        QFETCH(QRgb, text);
        QFETCH(int, extra);

        const QImage normal = picture(record, ViewType::Normal);
        const QImage thumbs = picture(record, ViewType::Thumbnails);
        QCOMPARE(normal.width(), boxwidth);
        QCOMPARE(thumbs.width(), boxwidth);
        QCOMPARE(normal.depth(), 32);
        // The Thumbnails view adds only the media area; the text part keeps the same height.
        QCOMPARE(thumbs.height() - normal.height(), extra);
        // Measured without drawing, as printing measures it.
        QCOMPARE(scriptglobals::boxsize(boxwidth, record, ViewType::Normal), normal.size());
        QCOMPARE(scriptglobals::boxsize(boxwidth, record, ViewType::Thumbnails), thumbs.size());

        // The same frame and label checks apply to both views, each with its own label colour.
        for (const auto &[box, colour] : {std::pair{normal, normalcell}, std::pair{thumbs, cell}}) {
            const int h = box.height();
            // Label cell at the left and the thin edges; the white frame line
            // one pixel in; the white body cell.
            QCOMPARE(rgb(box, 0, h / 2), colour);
            // The right edge is two pixels of label colour, so width - 3 is the first column of
            // the frame line.
            QCOMPARE(rgb(box, boxwidth - 1, h / 2), colour);
            QCOMPARE(rgb(box, boxwidth - 2, h / 2), colour);
            QCOMPARE(rgb(box, boxwidth / 2, 0), colour);
            QCOMPARE(rgb(box, boxwidth / 2, h - 1), colour);
            QCOMPARE(rgb(box, 1, 1), white);
            QCOMPARE(rgb(box, 1, h - 2), white);
            QCOMPARE(rgb(box, boxwidth - 3, h / 2), white);
            QCOMPARE(rgb(box, boxwidth - 4, 2), white);
            // Just inside the frame at the bottom left, the label cell is filled again.
            QCOMPARE(rgb(box, 2, h - 3), colour);
            // The label, in its text colour, inside the label cell; the body
            // text, black, in the body cell's first line.
            const int left = bodyleft(box);
            QVERIFY(left > 10);
            // Spans from x = 3 to three pixels short of the body cell, keeping clear of the frame.
            QVERIFY(hasink(box, text, colour, QRect(3, 3, left - 5, 15)));
            // Body text starts 8 pixels into the body cell.
            QVERIFY(hasink(box, black, white, QRect(left + 8, 3, 120, 12)));
        }
    }

    // The 320 x 240 thumbnail is halved to 160 x 120, filling x from w - 170 to w - 11 and y from
    // h - 140 to h - 21. Green then covers w - 170 to w - 91, and blue covers w - 90 to w - 11.
    void thumbnailAtLowerRight()
    {
        const QImage box =
            picture(cliprecord("V/O", "a.mov", "0:20", jpegthumbnail()), ViewType::Thumbnails);
        const int w = box.width();
        const int h = box.height();
        // Scaled into 160 x 120, 10 from the right edge and 20 from the bottom.
        QVERIFY(distance(box.pixel(w - 170 + 20, h - 140 + 60), 0x20A040) < 40);
        QVERIFY(distance(box.pixel(w - 11 - 20, h - 140 + 60), 0x2040C0) < 40);
        QVERIFY(distance(box.pixel(w - 170 + 2, h - 140 + 2), 0x20A040) < 40);
        // The columns just outside the area on each side, and the row just below it, stay white.
        QCOMPARE(rgb(box, w - 171, h - 80), white);
        QCOMPARE(rgb(box, w - 10, h - 80), white);
        QCOMPARE(rgb(box, w - 100, h - 20), white);
    }

    // An undecodable thumbnail still reserves the full 140-pixel area but draws nothing in it.
    void unreadableThumbnail()
    {
        const QString notjpeg = QString::fromLatin1(QByteArray("not a jpeg").toBase64());
        const QImage box =
            picture(cliprecord("V/O", "a.mov", "0:20", notjpeg), ViewType::Thumbnails);
        // Compared against the Normal view of the same record without a thumbnail, so only the
        // reserved area differs.
        QCOMPARE(box.height(),
                 picture(cliprecord("V/O", "a.mov", "0:20", ""), ViewType::Normal).height() + 140);
        const QRect area(box.width() - 170, box.height() - 140, 160, 120);
        QVERIFY(!hasink(box, black, white, area));
        QCOMPARE(rgb(box, area.center().x(), area.center().y()), white);
    }

    // Every row has no thumbnail, so each box gets the 48-pixel media area instead.
    void noVideoBelowTheText_data()
    {
        QTest::addColumn<QString>("record");
        QTest::newRow("V/O, one line") << cliprecord("V/O", "a.mov", "0:20", "");
        QTest::newRow("REMOTE, two lines") << remoterecord;
        QTest::newRow("BOX, two lines") << boxrecord("");
        QTest::newRow("REMOTE, long note")
            << QString(remoterecord).replace("Live from the harbour", longnote);
    }

    void noVideoBelowTheText()
    {
        QFETCH(QString, record);
        const QImage box = picture(record, ViewType::Thumbnails);
        const int w = box.width();
        const int h = box.height();
        // The body text ends above the 48 pixels added for the media area.
        const int left = bodyleft(box);
        // The body column runs from just inside the body cell to just left of the media area (w -
        // 171), down to 3 rows above the bottom; even the long note must end above this band.
        QVERIFY(!hasink(box, black, white, QRect(left + 1, h - 48, w - 171 - left - 1, 45)));
        // The note icon fills the middle 32 pixels of that area, "No Video"
        // stands beside it on the baseline 20 above the bottom.
        QVERIFY(!hasink(box, black, white, QRect(w - 170, h - 48, 160, 7)));
        const QRect icon(w - 170, h - 40, 32, 32);
        bool drawn = false;
        // The icon's colours are not known here, so any pixel that is not white counts as drawn.
        for (int y = icon.top(); y <= icon.bottom() && !drawn; ++y)
            for (int x = icon.left(); x <= icon.right() && !drawn; ++x)
                drawn = rgb(box, x, y) != white;
        QVERIFY(drawn);
        // The text starts 9 pixels right of the icon, and its rows h - 30 to h - 21 lie just above
        // the baseline at h - 20.
        QVERIFY(hasink(box, black, white, QRect(w - 130, h - 30, 60, 10)));
        // Rows h - 16 to h - 4 beside the icon stay free of text.
        QVERIFY(!hasink(box, black, white, QRect(w - 130, h - 16, 60, 13)));
    }

    void longNoteWraps()
    {
        const QImage shortbox = picture(anchorrecord(QStringLiteral("intro")), ViewType::Normal);
        const QImage longbox = picture(anchorrecord(longnote), ViewType::Normal);
        // Two lines (label and short note) against at least four.
        QVERIFY(longbox.height() >= shortbox.height() + 2 * (shortbox.height() - 8) / 2);
        const int left = bodyleft(longbox);
        // On every row inside the frame, the right edge keeps the anchor colour and the 7 columns
        // before the text indent stay empty.
        for (int y = 2; y < longbox.height() - 2; ++y) {
            QCOMPARE(rgb(longbox, longbox.width() - 1, y), QRgb(0xFFFF00));
            QVERIFY(!hasink(longbox, black, white, QRect(left, y, 7, 1)));
        }
        // The last wrapped line reaches down to near the bottom of the box.
        QVERIFY(hasink(longbox, black, white, QRect(left + 8, longbox.height() - 20, 60, 14)));
    }

    void drawsOnAGivenSurface()
    {
        const QString record = cliprecord("V/O", "a.mov", "0:20", jpegthumbnail());
        const QImage alone = picture(record, ViewType::Thumbnails);

        // Uses the same format as the standalone picture, because QImage equality also compares
        // formats.
        QImage sheet(boxwidth + 40, alone.height() + 60, alone.format());
        sheet.fill(Qt::gray);
        QImage untouched(1, 1, QImage::Format_ARGB32);
        untouched.fill(Qt::green);
        QImage given = untouched;
        QPainter painter(&sheet);
        scriptglobals::buildpicture(given, boxwidth, record, &painter, 15, 25,
                                    ViewType::Thumbnails);
        painter.end();

        // When a painter is given, the passed image is left as it was.
        QCOMPARE(given, untouched);
        // The box drawn at offset 15, 25 matches the standalone picture pixel for pixel.
        QCOMPARE(sheet.copy(15, 25, alone.width(), alone.height()), alone);
        // The pixel just left of the box and the one just below it still show the grey fill from
        // 0, 0.
        QCOMPARE(rgb(sheet, 14, 25), rgb(sheet, 0, 0));
        QCOMPARE(rgb(sheet, 15, 25 + alone.height()), rgb(sheet, 0, 0));
    }

    void malformedRecordThrows()
    {
        // A non-null image lets the test show that a parse failure leaves box unchanged.
        QImage old(3, 3, QImage::Format_ARGB32);
        old.fill(Qt::red);
        QImage box = old;
        // The record is cut off, so parsing throws before any drawing.
        QVERIFY_THROWS_EXCEPTION(XmlException,
                                 scriptglobals::buildpicture(box, boxwidth, "<tarvoobj><type>V/O",
                                                             nullptr, 0, 0, ViewType::Normal));
        QCOMPARE(box, old);
    }

    void logsEachBuild()
    {
        LogCapture log;
        const int previous = scriptglobals::debuglevl;
        // Level 4 enables the build log line.
        scriptglobals::debuglevl = 4;
        // Also when the picture is one made before.
        picture(cliprecord("v/o", "a.mov", "0:20", ""), ViewType::Normal);
        picture(cliprecord("v/o", "a.mov", "0:20", ""), ViewType::Normal);
        // Restored before the checks, so a failing comparison cannot leave the level raised for
        // later tests.
        scriptglobals::debuglevl = previous;
        // One line for each call, even though the second build repeats the first record.
        QCOMPARE(log.lines.size(), 2);
        for (const QString &line : std::as_const(log.lines))
            QVERIFY(line.endsWith(QLatin1String(
                " [TARVO SCRIPT] Building Picture... called way too many times v/o")));
    }

    // Width and view each change the picture, while repeating the same record, width and view
    // gives an equal image.
    void samePictureForTheSameRecordWidthAndView()
    {
        const QString record = cliprecord("V/O", "kept.mov", "0:20", jpegthumbnail());
        const QImage normal = picture(record, ViewType::Normal, 200);
        const QImage wider = picture(record, ViewType::Normal, 300);
        const QImage thumbs = picture(record, ViewType::Thumbnails, 200);
        QCOMPARE(normal.width(), 200);
        QCOMPARE(wider.width(), 300);
        QCOMPARE(thumbs.width(), 200);
        QCOMPARE(thumbs.height(), normal.height() + 140); // the thumbnail area
        QCOMPARE(picture(record, ViewType::Normal, 200), normal);
        QCOMPARE(picture(record, ViewType::Thumbnails, 200), thumbs);
        // Another record of the same size is drawn anew.
        const QImage other =
            picture(cliprecord("V/O", "other.mov", "0:20", ""), ViewType::Normal, 200);
        QCOMPARE(other.size(), normal.size());
        // Same size but a different clip name, so the pixels must differ.
        QVERIFY(other != normal);
    }

    void narrowerThanItsLabel()
    {
        // A zero width yields a null image.
        QVERIFY(picture(remoterecord, ViewType::Normal, 0).isNull());
        // A width narrower than the label is still honoured, and the box stays taller than its
        // 48-pixel media area.
        const QImage narrow = picture(remoterecord, ViewType::Thumbnails, 40);
        QCOMPARE(narrow.width(), 40);
        QVERIFY(narrow.height() > 48);
    }

    // Each record must give a non-null picture in both views; the record text is the failure
    // message.
    void everyRecordDraws()
    {
        const QString thumb = jpegthumbnail();
        const QStringList records = {
            fontrecord,
            "<tarvoobj><type>FONT</type></tarvoobj>",
            boxrecord(thumb),
            boxrecord(""),
            cliprecord("SOT", "interview.mov", "1:30", thumb),
            cliprecord("V/O", "harbour.mov", "0:20", thumb),
            cliprecord("v/o", "no thumbnail.mov", "0:20", ""),
            cliprecord("PKG", "package.mov", "2:10", thumb),
            remoterecord,
            dverecord,
            anchorrecord(QStringLiteral("Read intro")),
            anchorrecord(longnote),
            cliprecord("V/O", "unreadable thumbnail.mov", "0:20",
                       QString::fromLatin1(QByteArray("not a jpeg").toBase64())),
            "<tarvoobj><type>WIPE</type></tarvoobj>",
            "<tarvoobj><type></type></tarvoobj>",
        };
        // Every kind of record, odd ones included, draws in both columns.
        for (const ViewType view : {ViewType::Normal, ViewType::Thumbnails}) {
            for (const QString &record : records)
                QVERIFY2(!picture(record, view).isNull(), qPrintable(record));
        }
    }
};

// Creates the application object that the style lookup in initTestCase depends on.
QTEST_MAIN(TestEventBoxes)
#include "tst_eventboxes.moc"
