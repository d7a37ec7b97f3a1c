/*
 * Drives the clip editor (VidpathEditWin) and the graphic editor (BoxEditWin) against a real
 * docwin, with file choices answered by FakeDialogs and movie sound sent to a SoundServer. Each
 * case gets a fresh window from init, then inserts an event with a toolbar action or doinsertr. It
 * opens the dialog on that event through openclip or openbox, works its controls, and reads the
 * result back from the first event's record with mediarecords. QPointer fields let the cases and
 * cleanup tell whether a dialog has already been deleted. cleanup closes any dialog still open,
 * flushes deferred deletes and clears the script's modified flag before deleting the window.
 */
#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "eventdialogs/boxeditwin.h"
#include "eventdialogs/timefield.h"
#include "eventdialogs/vidpatheditwin.h"
#include "foundation/filetypes.h"
#include "foundation/scriptglobals.h"
#include "platform/folders.h"
#include "platform/fontsubstitutes.h"
#include "platform/modules.h"
#include "platform/movieplayer.h"
#include "script/tagpictures.h"
#include "script/thumbnails.h"
#include "support/fakedialogs.h"
#include "support/mediarecord.h"
#include "support/soundserver.h"
#include "support/testmedia.h"
#include "textcontrol/vovurudirinsert.h"
#include "videocolumn/leftfield.h"
#include "windowing/dwtb.h"
#include "windowing/onewindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cerrno>
#include <cstring>

// The clip and graphic dialogs opened on the first event of a real
// document window, as the left field opens them.
class TestMediaDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Pointing the XDG config home at the temporary folder makes the preferences read by
        // loadprefs come from, and go to, that folder instead of the user's own.
        qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
        // These run once for the whole test case, before any window exists, so every docwin made
        // in init finds file types, fonts, resources and tag pictures ready.
        _InitFileTypes();
        FontSubstitutes::install();
        Folders::setResourcesFolder(TARVO_RESOURCES_DIR);
        scriptglobals::loadprefs();
        scriptglobals::buildtagpics();
        // Movies play their sound to a silent output of the test's own.
        server = std::make_unique<SoundServer>();
        // A sound server that failed to start ends the whole run here, printing its own failure
        // text.
        QVERIFY2(server->failure().isEmpty(), qPrintable(server->failure()));
        Modules::setFolder(QStringLiteral(TARVO_MODULES_DIR));
    }
    void init()
    {
        // A new window per case keeps events inserted by one case out of the next one's first left
        // field.
        window = new docwin;
        window->show();
    }
    void cleanup()
    {
        // A QPointer reads null once its dialog is deleted, so only dialogs still alive are closed
        // here.
        for (QWidget *dialog :
             {static_cast<QWidget *>(clipdialog), static_cast<QWidget *>(boxdialog)})
            if (dialog)
                dialog->close();
        // Dialogs are deleted as deferred deletes, so these are flushed before the window that
        // owns their event goes away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window->script()->setModified(false);
        window->close();
        delete window;
    }

    void clipDialogEditsTheEvent()
    {
        FakeDialogs dialogs;
        // One answer is queued, and the click on PushButton1 below takes it as the chosen movie.
        dialogs.fileAnswers.enqueue(TestMedia::movie45());
        VidpathEditWin *dialog = openclip(QStringLiteral("SOT"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("SOT Edit"));
        QCOMPARE(dialog->size(), QSize(337, 406));
        // A freshly inserted event has no movie, so its time shows as 0:00.
        QCOMPARE(dialog->votime()->displayText(), QStringLiteral("0:00"));

        QTest::mouseClick(dialog->PushButton1, Qt::LeftButton);
        QCOMPARE(dialog->Clipname->text(), QStringLiteral("movie45.mov"));
        QCOMPARE(dialog->ClipPath->text(), TestMedia::movie45());
        QCOMPARE(dialog->votime()->displayText(), QStringLiteral("0:45"));
        QCOMPARE(dialog->clipsecs->text(), QStringLiteral("45"));
        // The test movie gives 225 frames over 45 seconds; both numbers are shown as plain whole
        // numbers.
        QCOMPARE(dialog->clipframes->text(), QStringLiteral("225"));

        // The poster is set at 30.5 seconds, and the player is then moved to 2 so that Go Poster
        // has to move it back. It returns at 30.0, and the record stores "30": the poster is kept
        // in whole seconds.
        dialog->MoviePlayer1->setPosition(30.5);
        QTest::mouseClick(dialog->BevelButton1, Qt::LeftButton); // Set Poster
        dialog->MoviePlayer1->setPosition(2);
        QTest::mouseClick(dialog->BevelButton2, Qt::LeftButton); // Go Poster
        QCOMPARE(dialog->MoviePlayer1->position(), 30.0);
        QTest::mouseClick(pushbutton(dialog, "Font_OK"), Qt::LeftButton);
        // OK deletes the dialog as a deferred delete, so the QPointer only reads null after this
        // flush.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!clipdialog);

        const mediarecords::ClipFields stored = storedclip();
        QCOMPARE(stored.type, QStringLiteral("SOT"));
        QCOMPARE(stored.duration, QStringLiteral("0:45"));
        QCOMPARE(stored.thumbpos, QStringLiteral("30"));
        // The stored thumbnail is decoded and sampled at its centre, allowing 12 either way, to
        // show it holds a picture taken from the movie.
        QVERIFY(TestMedia::near(
            scriptglobals::thumbnailpicture(stored.thumbdata).pixelColor(160, 120).red(), 150, 12));
        // An SOT clip adds its 45 seconds to the document's video time.
        QCOMPARE(window->videosecs, 45);

        // Opened again, the player stands at the poster frame.
        dialog = openclip(QStringLiteral("SOT"), false);
        QCOMPARE(dialog->ClipLength->text(), QStringLiteral("0:45"));
        QCOMPARE(dialog->MoviePlayer1->position(), 30.0);
        QCOMPARE(dialog->votime()->displayText(), QStringLiteral("0:45"));
    }

    void voAddsNoVideoTimeAndTenMinutesFit()
    {
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(TestMedia::movie600());
        VidpathEditWin *dialog = openclip(QStringLiteral("V/O"));
        QTest::mouseClick(dialog->PushButton1, Qt::LeftButton);
        // 600 seconds shows as 10:00, so minutes are not limited to one digit.
        QCOMPARE(dialog->votime()->displayText(), QStringLiteral("10:00"));
        QTest::mouseClick(pushbutton(dialog, "Font_OK"), Qt::LeftButton);
        QCOMPARE(storedclip().duration, QStringLiteral("10:00"));
        QCOMPARE(storedclip().seconds, QStringLiteral("600"));
        // The V/O clip keeps its 10:00 length in the record but adds nothing to the window's video
        // seconds.
        QCOMPARE(window->videosecs, 0);
    }

    // Releasing the sound output runs events, which deleted the closing
    // dialog while its player was still stopping: the program died.
    void closingWhilePlayingWithSound_data()
    {
        // Each row names one way of closing: a key, a button's object name, or "close" for closing
        // the window directly.
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << QStringLiteral("Escape");
        QTest::newRow("Cancel") << QStringLiteral("Font_Cancel");
        QTest::newRow("OK") << QStringLiteral("Font_OK");
        QTest::newRow("close box") << QStringLiteral("close");
    }
    void closingWhilePlayingWithSound()
    {
        QFETCH(QString, how);
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(TestMedia::soundmovie());
        VidpathEditWin *dialog = openclip(QStringLiteral("SOT"));
        QTest::mouseClick(dialog->PushButton1, Qt::LeftButton);
        QTest::mouseClick(dialog->MoviePlayer1->findChild<QToolButton *>(QStringLiteral("play")),
                          Qt::LeftButton);
        QVERIFY(dialog->MoviePlayer1->isPlaying());
        // Waits until the sound output really holds a stream, so the dialog is closed while sound
        // is going.
        QTRY_COMPARE_WITH_TIMEOUT(server->streams(), 1, 20000);
        if (how == QLatin1String("Escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            dialog->close();
        else
            QTest::mouseClick(pushbutton(dialog, qPrintable(how)), Qt::LeftButton);
        // Both waits allow 20 seconds: the dialog must be deleted and its stream must be released.
        QTRY_VERIFY_WITH_TIMEOUT(!clipdialog, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(server->streams(), 0, 20000);
        // Only OK stores the chosen movie. Every other way of closing leaves the inserted event
        // without a name.
        QCOMPARE(storedclip().name.isEmpty(), how != QLatin1String("Font_OK"));
    }

    // The player's controller bar used to cover the top of OK and Cancel.
    void clipDialogControlsDoNotOverlap()
    {
        // No movie is chosen, so the dialog is checked in the layout it has when empty.
        VidpathEditWin *dialog = openclip(QStringLiteral("SOT"));
        QList<QWidget *> controls;
        // Only direct children that are visible take part, so a hidden control such as ClipTrouble
        // cannot count as an overlap.
        for (QObject *child : dialog->children())
            if (auto *widget = qobject_cast<QWidget *>(child); widget && widget->isVisible())
                controls.append(widget);
        // The lower bound keeps the checks below from passing on a nearly empty list.
        QVERIFY(controls.size() >= 15);
        for (QWidget *one : controls) {
            // Each control must lie wholly inside the dialog and must not touch any other, checked
            // pair by pair. The names of the controls at fault are printed.
            QVERIFY2(dialog->rect().contains(one->geometry()), qPrintable(one->objectName()));
            for (QWidget *other : controls)
                QVERIFY2(
                    one == other || !one->geometry().intersects(other->geometry()),
                    qPrintable(one->objectName() + QStringLiteral(" and ") + other->objectName()));
        }
    }

    // The item length and the document's video time used to round the
    // same movie two ways: 2:05 beside 02:06.
    void oneMovieOneLength()
    {
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(TestMedia::movie1256());
        VidpathEditWin *dialog = openclip(QStringLiteral("SOT"));
        QTest::mouseClick(dialog->PushButton1, Qt::LeftButton);
        // The dialog and the window's Videotime must give the same 126 seconds, even though the
        // window pads the minutes to two digits ("02:06").
        QCOMPARE(dialog->votime()->displayText(), QStringLiteral("2:06"));
        QTest::mouseClick(pushbutton(dialog, "Font_OK"), Qt::LeftButton);
        QCOMPARE(window->Videotime, QStringLiteral("02:06"));
        dialog = openclip(QStringLiteral("SOT"), false);
        QCOMPARE(dialog->ClipLength->text(), QStringLiteral("2:06"));
    }

    void typedTimeAndCancel()
    {
        // A PKG event gets no movie; only its time is edited here.
        VidpathEditWin *dialog = openclip(QStringLiteral("PKG"));
        const QString before = firstevent();
        dialog->votime()->selectAll();
        QTest::keyClicks(dialog->votime(), "13");
        // "13" typed over the selection fills the mask from the left, and the digit not yet typed
        // shows as "_": 1:3_.
        QCOMPARE(dialog->votime()->maskedtext(), QStringLiteral("1:3_"));
        QTest::mouseClick(pushbutton(dialog, "Font_Cancel"), Qt::LeftButton);
        // Cancel leaves the record text exactly as it was before the dialog opened.
        QCOMPARE(firstevent(), before);

        dialog = openclip(QStringLiteral("PKG"), false);
        dialog->votime()->selectAll();
        QTest::keyClicks(dialog->votime(), "13");
        // Escape is sent to the dialog and must leave the record unchanged too.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QCOMPARE(firstevent(), before);

        dialog = openclip(QStringLiteral("PKG"), false);
        dialog->votime()->selectAll();
        QTest::keyClicks(dialog->votime(), "13");
        QTest::mouseClick(pushbutton(dialog, "Font_OK"), Qt::LeftButton);
        // The stored duration fills the untyped digit with 0: the mask "1:3_" becomes "1:30".
        QCOMPARE(storedclip().duration, QStringLiteral("1:30"));
        // No movie was ever chosen, so no thumbnail is stored.
        QCOMPARE(storedclip().thumbdata, QString());
    }

    // A clip whose movie was moved away used to show its old name beside a
    // black player and say nothing: the player's place says the file is
    // missing, by name and path, and OK or Cancel keeps the record as it is.
    void missingMovieIsSaidInTheDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("OK") << QStringLiteral("Font_OK");
        QTest::newRow("Cancel") << QStringLiteral("Font_Cancel");
    }
    void missingMovieIsSaidInTheDialog()
    {
        QFETCH(QString, button);
        FakeDialogs dialogs;
        // The folder "moved away" is never created under the temporary folder, so the path can
        // never be opened.
        const QString gone = settings.path() + QStringLiteral("/moved away/crews.mov");
        mediarecords::ClipFields fields;
        fields.type = QStringLiteral("SOT");
        fields.name = QStringLiteral("crews.mov");
        fields.path = gone;
        fields.duration = QStringLiteral("0:18");
        fields.frames = QStringLiteral("450");
        fields.seconds = QStringLiteral("18");
        fields.thumbpos = QStringLiteral("4");
        // A real picture is stored as the thumbnail, so the comparison after OK or Cancel checks a
        // value that is not empty.
        fields.thumbdata = scriptglobals::thumbnailtext(QImage(TestMedia::widejpeg()));
        // The record is inserted directly, wrapped in tarvoobj tags, instead of through the
        // toolbar action.
        scriptglobals::doinsertr(window, QStringLiteral("SOT"), window->WGMain,
                                 QStringLiteral("<tarvoobj>") + mediarecord(fields) +
                                     QStringLiteral("</tarvoobj>"));
        // getvideotime recounts the video seconds from the inserted record, giving the 18 stored
        // in it.
        window->getvideotime();
        QCOMPARE(window->videosecs, 18);

        VidpathEditWin *dialog = openclip(QStringLiteral("SOT"), false);
        QVERIFY(dialog->ClipTrouble->isVisible());
        QVERIFY(!dialog->MoviePlayer1->isVisible());
        // The reason is taken from strerror(ENOENT) so the expected text matches the system's
        // wording.
        QCOMPARE(dialog->ClipTrouble->text(),
                 "The movie file \"crews.mov\" is missing.\n\"" + gone +
                     "\": " + QString::fromLocal8Bit(std::strerror(ENOENT)) +
                     ".\n\nOK keeps the clip as it is. Choose Video takes the movie from where "
                     "it is now.");
        QVERIFY(dialog->rect().contains(dialog->ClipTrouble->geometry()));
        QCOMPARE(dialog->Clipname->text(), QStringLiteral("crews.mov"));
        QCOMPARE(dialog->ClipPath->text(), gone);
        QCOMPARE(dialog->clipsecs->text(), QStringLiteral("18"));
        QCOMPARE(dialog->clipframes->text(), QStringLiteral("450"));
        QCOMPARE(dialog->votime()->displayText(), QStringLiteral("0:18"));
        // The trouble is told only inside the dialog: no box or message was shown.
        QVERIFY(dialogs.boxes.isEmpty());
        QVERIFY(dialogs.messages.isEmpty());

        QTest::mouseClick(pushbutton(dialog, qPrintable(button)), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!clipdialog);
        // Whether OK or Cancel was pressed, every field must come back exactly as it was inserted.
        const mediarecords::ClipFields stored = storedclip();
        QCOMPARE(stored.type, fields.type);
        QCOMPARE(stored.name, fields.name);
        QCOMPARE(stored.path, fields.path);
        QCOMPARE(stored.duration, fields.duration);
        QCOMPARE(stored.frames, fields.frames);
        QCOMPARE(stored.seconds, fields.seconds);
        QCOMPARE(stored.thumbpos, fields.thumbpos);
        QCOMPARE(stored.thumbdata, fields.thumbdata);
        QCOMPARE(window->videosecs, 18);

        // A movie chosen in its place takes the player's place back.
        dialogs.fileAnswers.enqueue(TestMedia::movie45());
        dialog = openclip(QStringLiteral("SOT"), false);
        QVERIFY(dialog->ClipTrouble->isVisible());
        QTest::mouseClick(dialog->PushButton1, Qt::LeftButton);
        QVERIFY(!dialog->ClipTrouble->isVisible());
        QVERIFY(dialog->MoviePlayer1->isVisible());
        QCOMPARE(dialog->Clipname->text(), QStringLiteral("movie45.mov"));
    }

    void graphicDialogEditsTheEvent()
    {
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(TestMedia::widejpeg());
        BoxEditWin *dialog = openbox();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("BOX Edit"));
        QCOMPARE(dialog->size(), QSize(542, 273));
        // A new BOX event starts as Fullscreen.
        QCOMPARE(dialog->graphictype()->currentText(), QStringLiteral("Fullscreen"));
        QTest::mouseClick(dialog->PushButton1, Qt::LeftButton);
        QCOMPARE(dialog->Graphicname->text(), QStringLiteral("wide.jpg"));
        // The preview shows the picture stretched over 160 x 120.
        const QImage preview = dialog->Canvas1->grab().toImage();
        QVERIFY(TestMedia::near(preview.pixelColor(20, 100).red(), 255));
        QVERIFY(TestMedia::near(preview.pixelColor(140, 10).blue(), 255));
        // Index 3 gives template number "004", three digits and one higher than the index, and is
        // stored as the type text "Background".
        dialog->graphictype()->setCurrentIndex(3);
        QCOMPARE(dialog->templatenumber()->text(), QStringLiteral("004"));
        dialog->Fonttime()->selectAll();
        // Unlike the clip's duration, the start time is stored with its mask as typed: "12" stays
        // "1:2_".
        QTest::keyClicks(dialog->Fonttime(), "12");
        // The note holds &, < and >, so reading it back shows these characters survive the tagged
        // record.
        QTest::keyClicks(dialog->graphicnote(), "Rock & Roll <live>");
        QTest::mouseClick(pushbutton(dialog, "Font_OK"), Qt::LeftButton);

        const QString record = firstevent();
        QVERIFY(record.contains(QStringLiteral("<graphictype>Background</graphictype>")));
        QVERIFY(record.contains(QStringLiteral("<starttime>1:2_</starttime>")));
        const mediarecords::GraphicFields stored = mediarecords::readgraphic(record);
        QCOMPARE(stored.graphictypeindex, 3);
        QCOMPARE(stored.note, QStringLiteral("Rock & Roll <live>"));
        // The stored thumbnail decodes at 320 x 240.
        QCOMPARE(scriptglobals::thumbnailpicture(stored.thumbdata).size(), QSize(320, 240));

        // Opened again and confirmed, the thumbnail comes back unchanged.
        dialog = openbox(false);
        QCOMPARE(dialog->graphictype()->currentText(), QStringLiteral("Background"));
        QCOMPARE(dialog->graphicnote()->text(), QStringLiteral("Rock & Roll <live>"));
        QCOMPARE(dialog->Fonttime()->displayText(), QStringLiteral("1:2_"));
        // Reopened, the dialog's picture buffer holds the stored thumbnail at its full 320 x 240.
        QCOMPARE(dialog->mypictbuffer().size(), QSize(320, 240));
        QTest::mouseClick(pushbutton(dialog, "Font_OK"), Qt::LeftButton);
        // Confirming without changes must leave the thumbnail text unchanged.
        QCOMPARE(mediarecords::readgraphic(firstevent()).thumbdata, stored.thumbdata);
    }

private:
    // The first left field's first event: its record as the field holds it.
    QString firstevent() const { return window->mylfields().first()->GetObject(0).Attribute(); }
    mediarecords::ClipFields storedclip() const { return mediarecords::readclip(firstevent()); }

    // Returns the first toolbar action whose text equals the caption, or nullptr if none matches.
    QAction *toolbutton(const QString &caption) const
    {
        for (QAction *action : window->mydwtb->actions())
            if (action->text() == caption)
                return action;
        return nullptr;
    }

    // With insert set, the toolbar action for the type adds the event first. The dialog is then
    // given its window, field, event and base code, and parseincoming fills its controls from the
    // event's record.
    VidpathEditWin *openclip(const QString &type, bool insert = true)
    {
        if (insert)
            toolbutton(type)->trigger();
        leftfield *field = window->mylfields().first();
        VidpathEditWin *dialog = onewindow<VidpathEditWin>();
        // The QPointer lets the cases and cleanup see when this dialog has been deleted.
        clipdialog = dialog;
        EventEditDialog *opened = dialog; // as a click on the box opens it
        opened->Show();
        opened->setparentwindow(window);
        opened->setparentfield({field->parentwgobj, 0});
        opened->setparentobj(field->GetObject(0));
        opened->setbasecode(type);
        opened->parseincoming(field->GetObject(0).Attribute());
        return dialog;
    }

    BoxEditWin *openbox(bool insert = true)
    {
        // A BOX event is inserted with an empty record, through doinsertr instead of a toolbar
        // action.
        if (insert)
            scriptglobals::doinsertr(window, QStringLiteral("BOX"), window->WGMain, QString());
        leftfield *field = window->mylfields().first();
        BoxEditWin *dialog = onewindow<BoxEditWin>();
        boxdialog = dialog;
        EventEditDialog *opened = dialog;
        opened->Show();
        opened->setparentobj(field->GetObject(0));
        // The box dialog also gets the event's picture offset. It gets no base code, and its
        // parent object is set before its window.
        opened->setmypictoffset(field->GetObject(0).Offset());
        opened->setparentwindow(window);
        opened->setparentfield({field->parentwgobj, 0});
        opened->parseincoming(field->GetObject(0).Attribute());
        return dialog;
    }

    // Finds a button by object name, such as "Font_OK"; nullptr if the dialog has none.
    static QPushButton *pushbutton(QWidget *dialog, const char *name)
    {
        return dialog->findChild<QPushButton *>(QLatin1String(name));
    }

    // The temporary folder lives as long as the test object and holds the config home and the
    // missing movie's path.
    QTemporaryDir settings;
    std::unique_ptr<SoundServer> server;
    docwin *window = nullptr;
    // Both pointers turn null when their dialog is deleted, which the cases use to see that a
    // dialog has closed.
    QPointer<VidpathEditWin> clipdialog;
    QPointer<BoxEditWin> boxdialog;
};

QTEST_MAIN(TestMediaDialogs)
#include "tst_mediadialogs.moc"
