/*
 * Tests GraphicEdit, which reads a BOX event record into its form fields and a picture buffer, and
 * writes the record back through okfields. Most tests build a record with boxrecord and call
 * parseincoming. They then check form and mypictbuffer, and turn okfields into text with
 * mediarecord, sometimes reading it back with readgraphic. File choices go through FakeDialogs,
 * which answers choosefile from a queue and records the filters, folders and message boxes it was
 * shown. Thumbnails are compared as text, or decoded with thumbnailpicture and sampled at chosen
 * pixels.
 */
#include "eventdialogs/graphicedit.h"
#include "foundation/filetypes.h"
#include "script/thumbnails.h"
#include "support/fakedialogs.h"
#include "support/mediarecord.h"
#include "support/specialfiles.h"
#include "support/testmedia.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Fills %1 with the file-name part of path (empty when path is empty), %2 with path, %3 with
// thumbdata and %4 with index, in that order. The start time "0:1_" is not a well-formed time, and
// the note carries XML entities, so the tests can see what is kept as typed and what is unescaped.
QString boxrecord(const QString &path, const QString &thumbdata, const QString &index = "1")
{
    // The graphictype text is always "Box Left", whatever the index says, so popupIndex can show
    // which of the two decides the popup row.
    return QStringLiteral("<tarvoobj><type>BOX</type><clip><name>%1</name><graphictype>Box Left"
                          "</graphictype><graphictypeindex>%4</graphictypeindex><displayname/>"
                          "<volume/><path>%2</path><id/><mosid/><starttime>0:1_</starttime>"
                          "<thumbdata>%3</thumbdata><note>Rock &amp; Roll &lt;live&gt;</note>"
                          "</clip></tarvoobj>")
        .arg(QFileInfo(path).fileName(), path, thumbdata, index);
}

} // namespace

class TestGraphicEdit : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before any test; chooseFile later compares the dialog's filters with
    // FileTypes::nameFilters.
    void initTestCase() { _InitFileTypes(); }

    // Each row pairs an incoming record with the exact text okfields must produce for it.
    void newEvents_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("written");
        // A template with every clip field present but empty gains graphictype Fullscreen with
        // index 0, plus empty thumbdata and note, and keeps its start time "0:00".
        QTest::newRow("right-column template")
            << "<tarvoobj><type>BOX</type><clip><name></name><displayname></displayname><volume>"
               "</volume><path></path><id></id><mosid></mosid><starttime>0:00</starttime></clip>"
               "</tarvoobj>"
            << "<tarvoobj><type>BOX</type><clip><name></name><graphictype>Fullscreen</graphictype>"
               "<graphictypeindex>0</graphictypeindex><displayname></displayname><volume></volume>"
               "<path></path><id></id><mosid></mosid><starttime>0:00</starttime><thumbdata>"
               "</thumbdata><note></note></clip></tarvoobj>";
        // A record with only a type keeps "Box" in the case given and gets a full clip with every
        // field empty, including starttime.
        QTest::newRow("left-field insert, type as typed")
            << "<tarvoobj><type>Box</type></tarvoobj>"
            << "<tarvoobj><type>Box</type><clip><name></name><graphictype>Fullscreen</graphictype>"
               "<graphictypeindex>0</graphictypeindex><displayname></displayname><volume></volume>"
               "<path></path><id></id><mosid></mosid><starttime></starttime><thumbdata>"
               "</thumbdata><note></note></clip></tarvoobj>";
    }
    void newEvents()
    {
        QFETCH(QString, record);
        QFETCH(QString, written);
        GraphicEdit edit;
        edit.parseincoming(record);
        // With no path and no thumbnail there is nothing to show, so the buffer stays null.
        QVERIFY(edit.mypictbuffer.isNull());
        QCOMPARE(mediarecord(edit.okfields()), written);
    }

    // Only the index picks the row. "3" gives row 3, Background. An empty or non-numeric index
    // falls back to row 0, Fullscreen. "2" gives Box Right even though the record's text says Box
    // Left.
    void popupIndex_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("3") << "3" << 3 << "Background";
        QTest::newRow("empty") << "" << 0 << "Fullscreen";
        QTest::newRow("word") << "left" << 0 << "Fullscreen";
        QTest::newRow("2, text disagreeing") << "2" << 2 << "Box Right";
    }
    void popupIndex()
    {
        QFETCH(QString, index);
        QFETCH(int, row);
        QFETCH(QString, text);
        GraphicEdit edit;
        edit.parseincoming(boxrecord(QString(), QString(), index));
        QCOMPARE(edit.form.graphictypeindex, row);
        const mediarecords::GraphicFields written =
            mediarecords::readgraphic(mediarecord(edit.okfields()));
        // The written graphictype text follows the row, not the text that came in.
        QVERIFY(mediarecord(edit.okfields()).contains("<graphictype>" + text + "</graphictype>"));
        QCOMPARE(written.graphictypeindex, row);
    }

    void fieldsAsStoredAndTyped()
    {
        GraphicEdit edit;
        edit.parseincoming(boxrecord(QString(), QString()));
        QCOMPARE(edit.form.starttime, QStringLiteral("0:1_")); // kept as typed
        // The form holds the note with its entities decoded; on writing they are escaped again.
        QCOMPARE(edit.form.note, QStringLiteral("Rock & Roll <live>"));
        const QString record = mediarecord(edit.okfields());
        QVERIFY(record.contains(QStringLiteral("<starttime>0:1_</starttime>")));
        QVERIFY(record.contains(QStringLiteral("<note>Rock &amp; Roll &lt;live&gt;</note>")));
    }

    // Each OK used to encode the thumbnail's picture again, losing detail
    // each time; with no new file the text goes back as it came.
    void thumbnailPreferredAndKeptByteForByte()
    {
        // The thumbnail is made from the 400 x 100 wide JPEG, while the record's path names the
        // 100 x 300 tall PNG, so the two sources of the picture can be told apart by size.
        const QString thumbnail = scriptglobals::thumbnailtext(QImage(TestMedia::widejpeg()));
        GraphicEdit edit;
        edit.parseincoming(boxrecord(TestMedia::tallpng(), thumbnail));
        QCOMPARE(edit.mypictbuffer.size(), QSize(320, 240)); // not the 100 x 300 file
        // Without a newly chosen file, the thumbdata written is the text that came in, unchanged.
        QCOMPARE(mediarecords::readgraphic(mediarecord(edit.okfields())).thumbdata, thumbnail);
        GraphicEdit again;
        // A second dialog fed the first one's output still writes the same text, so repeated saves
        // do not change it.
        again.parseincoming(mediarecord(edit.okfields()));
        QCOMPARE(mediarecords::readgraphic(mediarecord(again.okfields())).thumbdata, thumbnail);
    }

    void pictureFromPathWithoutThumbnail_data()
    {
        QTest::addColumn<QString>("thumbdata");
        // Both rows lack a usable thumbnail: one has none, the other has text that does not decode
        // as a JPEG. In both cases the picture must come from the path.
        QTest::newRow("none") << QString();
        QTest::newRow("not a JPEG") << QStringLiteral("bm90IGEgcGljdHVyZQ==");
    }
    void pictureFromPathWithoutThumbnail()
    {
        QFETCH(QString, thumbdata);
        GraphicEdit edit;
        edit.parseincoming(boxrecord(TestMedia::tallpng(), thumbdata));
        // The buffer is the file at its own size, not a thumbnail size.
        QCOMPARE(edit.mypictbuffer.size(), QSize(100, 300));
        const QImage written = scriptglobals::thumbnailpicture(
            mediarecords::readgraphic(mediarecord(edit.okfields())).thumbdata);
        // A thumbnail is built from the file when writing. It is 320 x 240 even though the source
        // is 100 x 300, and near() allows for lossy encoding in the sampled colours.
        QCOMPARE(written.size(), QSize(320, 240));
        QVERIFY(TestMedia::near(written.pixelColor(160, 40).green(), 255));
        QVERIFY(TestMedia::near(written.pixelColor(160, 40).red(), 0));
    }

    // A path to a file that does not exist leaves the buffer null, but the record's name and path
    // pass through untouched, and no thumbnail is invented.
    void missingPathKeepsNameAndPath()
    {
        const QString gone = QStringLiteral("/nowhere/logo.png");
        GraphicEdit edit;
        edit.parseincoming(boxrecord(gone, QString()));
        QVERIFY(edit.mypictbuffer.isNull());
        const mediarecords::GraphicFields written =
            mediarecords::readgraphic(mediarecord(edit.okfields()));
        QCOMPARE(written.path, gone);
        QCOMPARE(written.name, QStringLiteral("logo.png"));
        QVERIFY(written.thumbdata.isEmpty());
    }

    void chooseFile()
    {
        // The two queued answers are taken by the two choosefile calls in order: wide first, then
        // tall.
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(TestMedia::widejpeg());
        dialogs.fileAnswers.enqueue(TestMedia::tallpng());
        GraphicEdit edit;
        edit.parseincoming(
            boxrecord(QString(), scriptglobals::thumbnailtext(QImage(TestMedia::widejpeg()))));
        QVERIFY(edit.choosefile());
        QCOMPARE(dialogs.openFilters.first(), FileTypes::nameFilters(TypeGraphics::All()));
        // Guards the filter comparison from passing on two empty lists.
        QVERIFY(!dialogs.openFilters.first().isEmpty());
        // The record had no path, so the open dialog is given no starting folder.
        QCOMPARE(dialogs.openFolders.first(), QString());
        QCOMPARE(edit.form.name, QStringLiteral("wide.jpg"));
        // The chosen file replaces the picture taken from the record's thumbnail: 400 x 100 rather
        // than 320 x 240.
        QCOMPARE(edit.mypictbuffer.size(), QSize(400, 100));
        QVERIFY(edit.choosefile()); // a second file replaces the first
        QCOMPARE(edit.form.name, QStringLiteral("tall.png"));
        QCOMPARE(edit.form.path, TestMedia::tallpng());
        // The thumbnail written comes from the last chosen file, not from the thumbnail text in
        // the incoming record.
        const QImage written = scriptglobals::thumbnailpicture(
            mediarecords::readgraphic(mediarecord(edit.okfields())).thumbdata);
        QVERIFY(TestMedia::near(written.pixelColor(160, 40).green(), 255));
    }

    // A file that is not a picture used to drop the kept picture.
    void notAPictureIsRefused_data()
    {
        // Both rows name files whose picture cannot be read: a damaged JPEG and a movie.
        QTest::addColumn<QString>("path");
        QTest::newRow("corrupt JPEG") << TestMedia::corruptjpeg();
        QTest::newRow("movie") << TestMedia::movie45();
    }
    void notAPictureIsRefused()
    {
        QFETCH(QString, path);
        const QString thumbnail = scriptglobals::thumbnailtext(QImage(TestMedia::widejpeg()));
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(path);
        GraphicEdit edit;
        // The record's path does not exist, so the 320 x 240 picture can only have come from its
        // thumbnail.
        edit.parseincoming(boxrecord(QStringLiteral("/pictures/logo.jpg"), thumbnail));
        QVERIFY(!edit.choosefile());
        // Exactly one message box names the refused file by its file name alone.
        QCOMPARE(dialogs.boxes,
                 QStringList{QStringLiteral("The file \"%1\" is not a picture that can be used: "
                                            "it holds no picture that can be read.")
                                 .arg(QFileInfo(path).fileName())});
        // On refusal, path, picture and thumbnail all stay as they were before the choice.
        QCOMPARE(edit.form.path, QStringLiteral("/pictures/logo.jpg"));
        QCOMPARE(edit.mypictbuffer.size(), QSize(320, 240));
        QCOMPARE(mediarecords::readgraphic(mediarecord(edit.okfields())).thumbdata, thumbnail);
    }

    // A photo of 8000 x 6000 passed Qt's memory limit for one picture and
    // was refused with a message that did not say why.
    void largePictureIsReadScaled_data()
    {
        // Both large formats must load; the check in choosefile is made per format.
        QTest::addColumn<QString>("path");
        QTest::newRow("JPEG") << TestMedia::largejpeg();
        QTest::newRow("PNG") << TestMedia::largepng();
    }
    void largePictureIsReadScaled()
    {
        QFETCH(QString, path);
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(path);
        GraphicEdit edit;
        edit.parseincoming(boxrecord(QString(), QString()));
        // On failure, QVERIFY2 prints any message boxes shown, so the reason for the refusal
        // appears in the test log.
        QVERIFY2(edit.choosefile(), qPrintable(dialogs.boxes.join(QLatin1Char('\n'))));
        // The picture is read scaled down to 4096 x 3072 instead of being refused.
        QCOMPARE(edit.mypictbuffer.size(), QSize(4096, 3072));
        const QImage written = scriptglobals::thumbnailpicture(
            mediarecords::readgraphic(mediarecord(edit.okfields())).thumbdata);
        // The thumbnail centre is sampled near red 255, green 165, the colour the large test files
        // are expected to hold there.
        QVERIFY(TestMedia::near(written.pixelColor(160, 120).red(), 255));
        QVERIFY(TestMedia::near(written.pixelColor(160, 120).green(), 165));
        // Opened again without its thumbnail, the picture is read from the file.
        GraphicEdit again;
        // Reading from the path when opening a record takes the same scaled route as choosing the
        // file.
        again.parseincoming(boxrecord(path, QString()));
        QCOMPARE(again.mypictbuffer.size(), QSize(4096, 3072));
    }

    // A drawing could show, and carry into the thumbnail, a picture file it
    // names; such links are left out, whatever comes before the drawing and
    // however its format is found.
    void drawingLinksNoFiles_data()
    {
        // The rows vary only what precedes the svg root (blanks, a byte order mark, an XML
        // declaration, comments or all of these) and the case of the extension. Format detection
        // by content and by name are both exercised.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("prefix");
        const QString name = QStringLiteral("drawing.svg");
        QTest::newRow("none") << name << QByteArray();
        QTest::newRow("40 spaces") << name << QByteArray(40, ' ');
        QTest::newRow("20 newlines") << name << QByteArray(20, '\n');
        QTest::newRow("20 tabs") << name << QByteArray(20, '\t');
        QTest::newRow("byte order mark") << name << QByteArray("\xef\xbb\xbf");
        QTest::newRow("xml declaration") << name << QByteArray("<?xml version=\"1.0\"?>\n");
        QTest::newRow("comment") << name << QByteArray("<!-- a drawing -->\n");
        QTest::newRow("mark, declaration, blanks and a long comment")
            << name
            << QByteArray("\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n \t") +
                   "<!--" + QByteArray(200, 'x') + "-->\n";
        QTest::newRow("40 spaces, name in capitals")
            << QStringLiteral("DRAWING.SVG") << QByteArray(40, ' ');
    }
    void drawingLinksNoFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, prefix);
        QTemporaryDir folder;
        // A green PNG in a temporary folder gives the drawing a local file to point at.
        const QString secret = folder.path() + QStringLiteral("/secret.png");
        QImage green(64, 64, QImage::Format_RGB32);
        green.fill(Qt::green);
        QVERIFY(green.save(secret));
        const QString drawing = folder.filePath(name);
        QFile file(drawing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The drawing is a 200 x 100 blue rectangle with two image elements over its left and
        // right halves. One refers to the PNG by a file URL, the other by a plain path.
        file.write(prefix +
                   QStringLiteral(
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                       "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"200\" height=\"100\">"
                       "<rect width=\"200\" height=\"100\" fill=\"#0000ff\"/>"
                       "<image x=\"0\" y=\"0\" width=\"100\" height=\"100\" xlink:href=\"%1\"/>"
                       "<image x=\"100\" y=\"0\" width=\"100\" height=\"100\" "
                       "xlink:href=\"%2\"/></svg>")
                       .arg(QUrl::fromLocalFile(secret).toString(), secret)
                       .toUtf8());
        file.close();
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(drawing);
        GraphicEdit edit;
        edit.parseincoming(boxrecord(QString(), QString()));
        QVERIFY2(edit.choosefile(), qPrintable(dialogs.boxes.join(QLatin1Char('\n'))));
        // The preview, the stored thumbnail, and the picture read again when
        // the event is opened with no thumbnail: all blue, none green.
        const QImage thumbnail = scriptglobals::thumbnailpicture(
            mediarecords::readgraphic(mediarecord(edit.okfields())).thumbdata);
        GraphicEdit again;
        again.parseincoming(boxrecord(drawing, QString()));
        // Both the chosen drawing and the one read again from its path render at the drawing's own
        // 200 x 100.
        QCOMPARE(edit.mypictbuffer.size(), QSize(200, 100));
        QCOMPARE(again.mypictbuffer.size(), QSize(200, 100));
        // These points are the centres of the two image areas; blue there means neither linked
        // file was drawn.
        for (const QPoint at : {QPoint(50, 50), QPoint(150, 50)}) {
            QCOMPARE(edit.mypictbuffer.pixelColor(at), QColor(Qt::blue));
            QCOMPARE(again.mypictbuffer.pixelColor(at), QColor(Qt::blue));
        }
        // Across the 320-pixel thumbnail width, x 80 and 240 lie in the left and right halves
        // where the two images would appear.
        for (const QPoint at : {QPoint(80, 120), QPoint(240, 120)}) {
            QVERIFY(TestMedia::near(thumbnail.pixelColor(at).blue(), 255));
            QVERIFY(TestMedia::near(thumbnail.pixelColor(at).green(), 0));
        }
    }

    // An empty answer means the dialog was cancelled, and the second answer names a missing file.
    // Both must return false without a message box and leave the record's picture in place.
    void cancelledOrMissingChangesNothing()
    {
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(QString());
        dialogs.fileAnswers.enqueue(QStringLiteral("/nowhere/gone.png"));
        GraphicEdit edit;
        edit.parseincoming(boxrecord(TestMedia::tallpng(), QString()));
        QVERIFY(!edit.choosefile());
        QVERIFY(!edit.choosefile());
        QCOMPARE(edit.form.path, TestMedia::tallpng());
        QCOMPARE(edit.mypictbuffer.size(), QSize(100, 300));
        QVERIFY(dialogs.boxes.isEmpty());
    }

    // Choosing a pipe or a device, or opening a record that names one, never
    // waits for it: it is no picture.
    void specialFilesAreNoPictures_data() { SpecialFiles::addRows(); }
    // Each row comes from SpecialFiles::addRows and names a kind of non-regular file made at a
    // path ending in .png.
    void specialFilesAreNoPictures()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.path() + "/special.png";
        // Skipped rather than failed where the system cannot create that kind of file.
        if (!SpecialFiles::make(kind, path))
            QSKIP("this system cannot make such a file");
        // The waker is built on the path before either step, and the last check needs its woke()
        // still false.
        const PipeWaker waker(path);
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(path);
        GraphicEdit edit;
        // A record naming the special file gives no picture.
        edit.parseincoming(boxrecord(path, QString()));
        QVERIFY(edit.mypictbuffer.isNull());
        // Parsing again replaces the form and buffer, so the refusal below can be checked against
        // a real picture.
        edit.parseincoming(boxrecord(TestMedia::tallpng(), QString()));
        QVERIFY(!edit.choosefile());
        // Unlike a cancel or a missing file, choosing a special file shows one message box.
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(edit.form.path, TestMedia::tallpng());
        QCOMPARE(edit.mypictbuffer.size(), QSize(100, 300));
        QVERIFY(!waker.woke());
    }
};

// QTEST_MAIN supplies main, which runs every private slot. The moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestGraphicEdit)
#include "tst_graphicedit.moc"
