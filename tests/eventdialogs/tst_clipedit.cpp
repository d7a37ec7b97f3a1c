/*
 * Tests ClipEdit. parseincoming reads a clip record into form, opens the movie at its path, and
 * sets trouble when the movie cannot be opened. choosevideo takes a file from FakeDialogs and, on
 * success, fills the name, path, duration, seconds and frames, cliplength and the default clip
 * folder. On cancel, a missing file, a non-movie or a name with control characters it changes none
 * of them. setposter and posterposition hold the poster time in whole seconds. okfields gives the
 * fields mediarecord writes, including a thumbnail taken at the poster time. The cases check
 * record round trips, refusals, stored thumbnails kept for missing movies, trouble messages and
 * the chooser's filters.
 */
#include "eventdialogs/clipedit.h"
#include "foundation/filetypes.h"
#include "foundation/scriptglobals.h"
#include "platform/movie.h"
#include "script/thumbnails.h"
#include "support/fakedialogs.h"
#include "support/mediarecord.h"
#include "support/testmedia.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

// The record of a new event: type SOT, duration 0:00, and no frames, seconds or thumbnail
// elements.
const QString sottemplate = QStringLiteral(
    "<tarvoobj><type>SOT</type><clip><name></name><displayname></displayname><volume></volume>"
    "<path></path><id></id><mosid></mosid><duration>0:00</duration></clip></tarvoobj>");

// A full record with the values chooseVideo produces for movie45: 0:45, 225 frames and 45 seconds,
// plus the given poster time and thumbnail text.
QString cliprecord(const QString &path, const QString &thumbpos, const QString &thumbdata)
{
    mediarecords::ClipFields fields;
    fields.type = QStringLiteral("SOT");
    fields.name = QFileInfo(path).fileName();
    fields.path = path;
    fields.duration = QStringLiteral("0:45");
    fields.frames = QStringLiteral("225");
    fields.seconds = QStringLiteral("45");
    fields.thumbpos = thumbpos;
    fields.thumbdata = thumbdata;
    return mediarecord(fields);
}

// Returns -1 unless the thumbnail decodes to 320x240; otherwise returns the red value of its
// centre pixel. The tests expect about 60 at 12 s and 150 at 30 s, so this value shows which
// second was grabbed.
int thumbnailred(const QString &thumbdata)
{
    const QImage picture = scriptglobals::thumbnailpicture(thumbdata);
    return picture.size() == QSize(320, 240) ? picture.pixelColor(160, 120).red() : -1;
}

} // namespace

class TestClipEdit : public QObject
{
    Q_OBJECT
private slots:
    // File types are registered once; nameFilters in chooseVideo depends on them.
    void initTestCase() { _InitFileTypes(); }
    // Reset before each test, so every test can check whether choosevideo moved the folder.
    void init() { scriptglobals::defclipfolder = QStringLiteral("/start/folder"); }

    void newEventWritesEveryField()
    {
        ClipEdit edit;
        edit.parseincoming(sottemplate);
        QCOMPARE(edit.form.type, QStringLiteral("SOT"));
        QCOMPARE(edit.form.duration, QStringLiteral("0:00"));
        QVERIFY(edit.form.name.isEmpty() && edit.form.path.isEmpty());
        QVERIFY(!edit.movie);
        QVERIFY(edit.cliplength.isEmpty());
        QCOMPARE(edit.posterposition(), -1.0);
        // okfields writes the frames, seconds, thumbpos and thumbdata elements even when the
        // incoming record lacked them.
        QCOMPARE(mediarecord(edit.okfields()),
                 QStringLiteral("<tarvoobj><type>SOT</type><clip><name></name><displayname>"
                                "</displayname><volume></volume><path></path><id></id><mosid>"
                                "</mosid><duration>0:00</duration><frames></frames><seconds>"
                                "</seconds><thumbpos></thumbpos><thumbdata></thumbdata></clip>"
                                "</tarvoobj>"));
    }

    void recordsInAndOut_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("form"); // type name path duration frames seconds
        // The type's case is kept as given, self-closed elements read as empty, and frames stay
        // the text "12.5".
        QTest::newRow("mixed-case type, self-closed fields")
            << "<tarvoobj><type>v/o</type><clip><name>Take 1</name><displayname/><path/>"
               "<duration>1:05</duration><frames>12.5</frames><seconds>3</seconds></clip></"
               "tarvoobj>"
            << QStringList{"v/o", "Take 1", "", "1:05", "12.5", "3"};
        // With no clip element, every clip field reads as empty.
        QTest::newRow("type alone")
            << "<tarvoobj><type>PKG</type></tarvoobj>" << QStringList{"PKG", "", "", "", "", ""};
        QTest::newRow("entities")
            << "<tarvoobj><type>SOT</type><clip><name>R&amp;R &lt;live&gt;</name></clip></tarvoobj>"
            << QStringList{"SOT", "R&R <live>", "", "", "", ""};
    }
    void recordsInAndOut()
    {
        QFETCH(QString, record);
        QFETCH(QStringList, form);
        ClipEdit edit;
        edit.parseincoming(record);
        // The form columns are type, name, path, duration, frames and seconds.
        QCOMPARE((QStringList{edit.form.type, edit.form.name, edit.form.path, edit.form.duration,
                              edit.form.frames, edit.form.seconds}),
                 form);
        // Written and read again, the form is the same.
        ClipEdit again;
        // Writing with mediarecord and parsing again must give the same six fields.
        again.parseincoming(mediarecord(edit.okfields()));
        QCOMPARE((QStringList{again.form.type, again.form.name, again.form.path,
                              again.form.duration, again.form.frames, again.form.seconds}),
                 form);
    }

    void chooseVideo_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("frames");
        QTest::newRow("45 s") << TestMedia::movie45() << "0:45"
                              << "45"
                              << "225";
        // 125.4 s rounds to 125 s, which is 2:05; 125.6 s rounds to 126 s, which is 2:06.
        QTest::newRow("125.4 s") << TestMedia::movie125() << "2:05"
                                 << "125.4"
                                 << "627";
        // Rounded, as the document's video time counts it: it used to show 2:05.
        QTest::newRow("125.6 s") << TestMedia::movie1256() << "2:06"
                                 << "125.6"
                                 << "628";
        QTest::newRow("10 minutes") << TestMedia::movie600() << "10:00"
                                    << "600"
                                    << "600";
        QTest::newRow("DV") << TestMedia::dvstream() << "0:02"
                            << "2"
                            << "50";
    }
    void chooseVideo()
    {
        QFETCH(QString, path);
        QFETCH(QString, length);
        QFETCH(QString, seconds);
        QFETCH(QString, frames);
        // FakeDialogs answers the file chooser from fileAnswers and records its titles, folders,
        // filters and message boxes.
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(path);
        ClipEdit edit;
        edit.parseincoming(sottemplate);
        QVERIFY(edit.choosevideo());
        QCOMPARE(dialogs.fileTitles,
                 QStringList{"Please select a QuickTime movie or .dv stream file."});
        // The chooser opens in the folder init set.
        QCOMPARE(dialogs.openFolders, QStringList{"/start/folder"});
        QCOMPARE(dialogs.openFilters.first(), FileTypes::nameFilters(typeMovies::All()));
        QVERIFY(!dialogs.openFilters.first().isEmpty());
        QCOMPARE(edit.form.name, QFileInfo(path).fileName());
        QCOMPARE(edit.form.path, path);
        QCOMPARE(edit.form.duration, length);
        QCOMPARE(edit.form.seconds, seconds);
        QCOMPARE(edit.form.frames, frames);
        QCOMPARE(edit.cliplength, length);
        // After a successful choice, the default folder becomes the chosen file's folder.
        QCOMPARE(scriptglobals::defclipfolder, QFileInfo(path).absolutePath());
        QVERIFY(edit.movie);
        QVERIFY(dialogs.boxes.isEmpty());
    }

    void cancelledOrMissingChangesNothing_data()
    {
        QTest::addColumn<QString>("answer");
        // An empty answer stands for a cancelled chooser.
        QTest::newRow("cancelled") << QString();
        // A path next to a real movie but naming no file.
        QTest::newRow("missing") << TestMedia::movie45() + QStringLiteral(".gone");
    }
    void cancelledOrMissingChangesNothing()
    {
        QFETCH(QString, answer);
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(answer);
        ClipEdit edit;
        edit.parseincoming(cliprecord(TestMedia::movie45(), QString(), QString()));
        // A copy of the form, so the path can be compared after the refusal.
        const mediarecords::ClipFields before = edit.form;
        QVERIFY(!edit.choosevideo());
        QCOMPARE(edit.form.path, before.path);
        QCOMPARE(scriptglobals::defclipfolder, QStringLiteral("/start/folder"));
        QVERIFY(dialogs.boxes.isEmpty());
    }

    // A file that is not a movie used to take the name while the length of
    // the movie before stayed: now it is refused with a message.
    void notAMovieIsRefused()
    {
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(TestMedia::notamovie());
        ClipEdit edit;
        edit.parseincoming(cliprecord(TestMedia::movie45(), QStringLiteral("3"), QString()));
        QVERIFY(!edit.choosevideo());
        QCOMPARE(dialogs.boxes,
                 QStringList{"The file \"notamovie.mov\" is not a movie that can be used."});
        QCOMPARE(edit.form.name, QStringLiteral("movie45.mov"));
        QCOMPARE(edit.form.path, TestMedia::movie45());
        QCOMPARE(edit.form.duration, QStringLiteral("0:45"));
        QCOMPARE(scriptglobals::defclipfolder, QStringLiteral("/start/folder"));
        // The movie opened from the record stays in place.
        QCOMPARE(edit.movie->path(), TestMedia::movie45());
    }

    void okMakesThePosterThumbnail()
    {
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(TestMedia::dvstream());
        ClipEdit edit;
        edit.parseincoming(sottemplate);
        QVERIFY(edit.choosevideo());
        // Poster times drop to whole seconds: 1.5 gives 1.0 on the 2-second DV clip, and 12.5
        // gives 12.0 below.
        edit.setposter(1.5);
        QCOMPARE(edit.posterposition(), 1.0);
        const mediarecords::ClipFields written =
            mediarecords::readclip(mediarecord(edit.okfields()));
        QCOMPARE(written.thumbpos, QStringLiteral("1"));
        // The thumbnail text is written as a single line.
        QVERIFY(!written.thumbdata.contains(QLatin1Char('\n')));
        QCOMPARE(scriptglobals::thumbnailpicture(written.thumbdata).size(), QSize(320, 240));
    }

    void setPosterTakesWholeSeconds()
    {
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(TestMedia::movie45());
        ClipEdit edit;
        edit.parseincoming(sottemplate);
        QVERIFY(edit.choosevideo());
        edit.setposter(12.5);
        QCOMPARE(edit.posterposition(), 12.0);
        const mediarecords::ClipFields written =
            mediarecords::readclip(mediarecord(edit.okfields()));
        QCOMPARE(written.thumbpos, QStringLiteral("12"));
        QVERIFY(TestMedia::near(thumbnailred(written.thumbdata), 60, 12));
    }

    // The poster frame chosen before used to be lost on opening the event
    // again: the movie kept its file's poster time.
    void reopeningKeepsThePoster()
    {
        ClipEdit edit;
        // The poster time comes from the record's thumbpos of 30, not from the movie file.
        edit.parseincoming(cliprecord(TestMedia::movie45(), QStringLiteral("30"), QString()));
        QVERIFY(edit.movie);
        QCOMPARE(edit.cliplength, QStringLiteral("0:45"));
        QCOMPARE(edit.posterposition(), 30.0);
        const mediarecords::ClipFields written =
            mediarecords::readclip(mediarecord(edit.okfields()));
        QCOMPARE(written.thumbpos, QStringLiteral("30"));
        QVERIFY(TestMedia::near(thumbnailred(written.thumbdata), 150, 12));
    }

    // A movie not found here (moved, or on another machine) used to erase
    // the stored poster time and thumbnail on OK.
    void missingMovieKeepsThumbnail()
    {
        // A stored thumbnail that must come back unchanged, because no movie exists to remake it.
        const QString thumbnail = scriptglobals::thumbnailtext(QImage(TestMedia::widejpeg()));
        // The & and < in the name also test escaping on the way out and back.
        const QString gone = QStringLiteral("/nowhere/Take & <1>.mov");
        ClipEdit edit;
        edit.parseincoming(cliprecord(gone, QStringLiteral("7"), thumbnail));
        QVERIFY(!edit.movie);
        QVERIFY(edit.cliplength.isEmpty());
        // The message names the file, then the full path with the system's text for ENOENT, then
        // what OK and Choose Video will do.
        QCOMPARE(edit.trouble, "The movie file \"Take & <1>.mov\" is missing.\n\"" + gone +
                                   "\": " + QString::fromLocal8Bit(std::strerror(ENOENT)) +
                                   ".\n\nOK keeps the clip as it is. Choose Video takes the "
                                   "movie from where it is now.");
        // With no movie, setposter leaves thumbpos at 7.
        edit.setposter(3); // no movie: nothing to set
        const QString record = mediarecord(edit.okfields());
        // In the raw record, & < > appear as entities.
        QVERIFY(record.contains(QStringLiteral("<path>/nowhere/Take &amp; &lt;1&gt;.mov</path>")));
        const mediarecords::ClipFields written = mediarecords::readclip(record);
        QCOMPARE(written.path, gone);
        QCOMPARE(written.name, QStringLiteral("Take & <1>.mov"));
        QCOMPARE(written.duration, QStringLiteral("0:45"));
        QCOMPARE(written.frames, QStringLiteral("225"));
        QCOMPARE(written.seconds, QStringLiteral("45"));
        QCOMPARE(written.thumbpos, QStringLiteral("7"));
        QCOMPARE(written.thumbdata, thumbnail);
    }

    // What the dialog shows in the player's place: nothing for a clip
    // without a movie or with one that opens; why for one that does not.
    void troubleSaysWhy()
    {
        ClipEdit edit;
        edit.parseincoming(sottemplate);
        // A record with an empty path opens nothing and reports no trouble.
        QCOMPARE(edit.trouble, QString());
        edit.parseincoming(cliprecord(TestMedia::movie45(), QString(), QString()));
        QVERIFY(edit.movie);
        QCOMPARE(edit.trouble, QString());
        // Each parseincoming replaces the earlier state, so the movie from the previous record is
        // gone.
        edit.parseincoming(cliprecord(TestMedia::notamovie(), QString(), QString()));
        QVERIFY(!edit.movie);
        QVERIFY2(edit.trouble.startsWith(
                     "The file \"notamovie.mov\" could not be opened as a movie.\n\n"),
                 qPrintable(edit.trouble));
        const QString folder = QFileInfo(TestMedia::movie45()).absolutePath();
        // A folder as the path gives a "cannot be read" message that says it is a folder.
        edit.parseincoming(cliprecord(folder, QString(), QString()));
        QVERIFY2(edit.trouble.startsWith("The movie file \"" + QFileInfo(folder).fileName() +
                                         "\" cannot be read.\n\"" + folder +
                                         "\": It is a folder.\n\n"),
                 qPrintable(edit.trouble));

        // A movie chosen in its place clears it.
        FakeDialogs dialogs;
        edit.parseincoming(cliprecord(QStringLiteral("/nowhere/gone.mov"), QString(), QString()));
        QVERIFY(edit.trouble.contains("is missing"));
        dialogs.fileAnswers.enqueue(TestMedia::movie45());
        QVERIFY(edit.choosevideo());
        QCOMPARE(edit.trouble, QString());
    }

    void nameWithMarkupRoundTrips()
    {
        // The temporary folder and the copied movie are removed at the end of the test.
        QTemporaryDir folder;
        const QString path = folder.path() + QStringLiteral("/Rock & Roll <live>.mov");
        QVERIFY(QFile::copy(TestMedia::movie45(), path));
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(path);
        ClipEdit edit;
        edit.parseincoming(sottemplate);
        QVERIFY(edit.choosevideo());
        const QString record = mediarecord(edit.okfields());
        // The name is escaped in the written record.
        QVERIFY(record.contains(QStringLiteral("<name>Rock &amp; Roll &lt;live&gt;.mov</name>")));
        ClipEdit again;
        again.parseincoming(record);
        QCOMPARE(again.form.name, QStringLiteral("Rock & Roll <live>.mov"));
        // The decoded path names the copied file, so the movie opens again.
        QVERIFY(again.movie); // the path opens the same file again
    }

    // Such a name used to be taken, and the path read back from the record
    // named no file.
    void controlCharacterInNameIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("carriage return") << QStringLiteral("two\rlines.mov");
        QTest::newRow("line feed") << QStringLiteral("two\nlines.mov");
        // 0x07 and, below, 0x7F are control characters that a file name can still hold.
        QTest::newRow("control character") << QStringLiteral("bell\x07.mov");
        QTest::newRow("delete") << QStringLiteral("rub\x7Fout.mov");
    }
    void controlCharacterInNameIsRefused()
    {
        QFETCH(QString, name);
        QTemporaryDir folder;
        const QString path = folder.path() + QLatin1Char('/') + name;
        // A copy of a real movie, so only the name can cause the refusal.
        QVERIFY(QFile::copy(TestMedia::movie45(), path));
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(path);
        ClipEdit edit;
        edit.parseincoming(cliprecord(TestMedia::movie45(), QStringLiteral("3"), QString()));
        QVERIFY(!edit.choosevideo());
        // Exactly one box is shown, naming the control character, and the form keeps the movie
        // from the record.
        QCOMPARE(dialogs.boxes.size(), 1);
        QVERIFY2(dialogs.boxes.first().contains(QStringLiteral("control character")),
                 qPrintable(dialogs.boxes.first()));
        QCOMPARE(edit.form.path, TestMedia::movie45());
        QCOMPARE(edit.movie->path(), TestMedia::movie45());
        QCOMPARE(scriptglobals::defclipfolder, QStringLiteral("/start/folder"));
    }

    // The chooser used to offer .mov and .dv alone, hiding MP4 movies the
    // reader takes.
    void chooserOffersEveryTypeTheReaderTakes_data()
    {
        QTest::addColumn<QString>("extension");
        for (const char *extension : {"mov", "qt", "mp4", "m4v", "m4a", "3gp", "3g2", "dv", "dif"})
            QTest::newRow(extension) << QString::fromLatin1(extension);
    }
    void chooserOffersEveryTypeTheReaderTakes()
    {
        QFETCH(QString, extension);
        const QString path = TestMedia::moviefile(extension);
        // Each sample must open as a movie first, so the only thing left to test is the chooser's
        // filter.
        QVERIFY(Movie::open(path));
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(path);
        ClipEdit edit;
        edit.parseincoming(sottemplate);
        QVERIFY(edit.choosevideo());
        // The chooser starts on its first filter.
        const QString first = dialogs.openFilters.first().first();
        // section keeps the text after the first '(' and chopped drops the closing ')'. For
        // example, "Movies (*.mov *.mp4)" becomes "*.mov *.mp4".
        const QString patterns = first.section(QLatin1Char('('), 1).chopped(1);
        // The file's name must match one of the first filter's patterns.
        QVERIFY2(QDir::match(patterns.split(QLatin1Char(' ')), QFileInfo(path).fileName()),
                 qPrintable(first));
    }
};

QTEST_MAIN(TestClipEdit)
#include "tst_clipedit.moc"
