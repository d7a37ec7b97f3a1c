#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "eventdialogs/boxeditwin.h"
#include "eventdialogs/timefield.h"
#include "eventdialogs/vidpatheditwin.h"
#include "platform/folders.h"
#include "platform/fontsubstitutes.h"
#include "platform/movieplayer.h"
#include "platform/vovurudirinsert.h"
#include "script/tagpictures.h"
#include "script/thumbnails.h"
#include "shell/foundation/filetypes.h"
#include "shell/foundation/scriptglobals.h"
#include "shell/windowing/dwtb.h"
#include "shell/windowing/onewindow.h"
#include "support/fakedialogs.h"
#include "support/testmedia.h"
#include "videocolumn/leftfield.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

// The clip and graphic dialogs opened on the first event of a real
// document window, as the left field opens them.
class TestMediaDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
        _InitFileTypes();
        FontSubstitutes::install();
        Folders::setResourcesFolder(TARVO_RESOURCES_DIR);
        scriptglobals::loadprefs();
        scriptglobals::buildtagpics();
    }
    void init()
    {
        window = new docwin;
        window->show();
    }
    void cleanup()
    {
        for (QWidget *dialog :
             {static_cast<QWidget *>(clipdialog), static_cast<QWidget *>(boxdialog)})
            if (dialog)
                dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window->script()->setModified(false);
        window->close();
        delete window;
    }

    void clipDialogEditsTheEvent()
    {
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(TestMedia::movie45());
        VidpathEditWin *dialog = openclip(QStringLiteral("SOT"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("SOT Edit"));
        QCOMPARE(dialog->size(), QSize(337, 406));
        QCOMPARE(dialog->votime()->displayText(), QStringLiteral("0:00"));

        QTest::mouseClick(dialog->PushButton1, Qt::LeftButton);
        QCOMPARE(dialog->Clipname->text(), QStringLiteral("movie45.mov"));
        QCOMPARE(dialog->ClipPath->text(), TestMedia::movie45());
        QCOMPARE(dialog->votime()->displayText(), QStringLiteral("0:45"));
        QCOMPARE(dialog->clipsecs->text(), QStringLiteral("45"));
        QCOMPARE(dialog->clipframes->text(), QStringLiteral("225"));

        dialog->MoviePlayer1->setPosition(30.5);
        QTest::mouseClick(dialog->BevelButton1, Qt::LeftButton); // Set Poster
        dialog->MoviePlayer1->setPosition(2);
        QTest::mouseClick(dialog->BevelButton2, Qt::LeftButton); // Go Poster
        QCOMPARE(dialog->MoviePlayer1->position(), 30.0);
        QTest::mouseClick(pushbutton(dialog, "Font_OK"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!clipdialog);

        const mediarecords::ClipFields stored = storedclip();
        QCOMPARE(stored.type, QStringLiteral("SOT"));
        QCOMPARE(stored.duration, QStringLiteral("0:45"));
        QCOMPARE(stored.thumbpos, QStringLiteral("30"));
        QVERIFY(TestMedia::near(
            scriptglobals::thumbnailpicture(stored.thumbdata).pixelColor(160, 120).red(), 150, 12));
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
        QCOMPARE(dialog->votime()->displayText(), QStringLiteral("10:00"));
        QTest::mouseClick(pushbutton(dialog, "Font_OK"), Qt::LeftButton);
        QCOMPARE(storedclip().duration, QStringLiteral("10:00"));
        QCOMPARE(storedclip().seconds, QStringLiteral("600"));
        QCOMPARE(window->videosecs, 0);
    }

    void typedTimeAndCancel()
    {
        VidpathEditWin *dialog = openclip(QStringLiteral("PKG"));
        const QString before = firstevent();
        dialog->votime()->selectAll();
        QTest::keyClicks(dialog->votime(), "13");
        QCOMPARE(dialog->votime()->maskedtext(), QStringLiteral("1:3_"));
        QTest::mouseClick(pushbutton(dialog, "Font_Cancel"), Qt::LeftButton);
        QCOMPARE(firstevent(), before);

        dialog = openclip(QStringLiteral("PKG"), false);
        dialog->votime()->selectAll();
        QTest::keyClicks(dialog->votime(), "13");
        QTest::keyClick(dialog, Qt::Key_Escape);
        QCOMPARE(firstevent(), before);

        dialog = openclip(QStringLiteral("PKG"), false);
        dialog->votime()->selectAll();
        QTest::keyClicks(dialog->votime(), "13");
        QTest::mouseClick(pushbutton(dialog, "Font_OK"), Qt::LeftButton);
        QCOMPARE(storedclip().duration, QStringLiteral("1:30"));
        QCOMPARE(storedclip().thumbdata, QString());
    }

    void graphicDialogEditsTheEvent()
    {
        FakeDialogs dialogs;
        dialogs.fileAnswers.enqueue(TestMedia::widejpeg());
        BoxEditWin *dialog = openbox();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("BOX Edit"));
        QCOMPARE(dialog->size(), QSize(542, 273));
        QCOMPARE(dialog->graphictype()->currentText(), QStringLiteral("Fullscreen"));
        QTest::mouseClick(dialog->PushButton1, Qt::LeftButton);
        QCOMPARE(dialog->Graphicname->text(), QStringLiteral("wide.jpg"));
        // The preview shows the picture stretched over 160 x 120.
        const QImage preview = dialog->Canvas1->grab().toImage();
        QVERIFY(TestMedia::near(preview.pixelColor(20, 100).red(), 255));
        QVERIFY(TestMedia::near(preview.pixelColor(140, 10).blue(), 255));
        dialog->graphictype()->setCurrentIndex(3);
        QCOMPARE(dialog->templatenumber()->text(), QStringLiteral("004"));
        dialog->Fonttime()->selectAll();
        QTest::keyClicks(dialog->Fonttime(), "12");
        QTest::keyClicks(dialog->graphicnote(), "Rock & Roll <live>");
        QTest::mouseClick(pushbutton(dialog, "Font_OK"), Qt::LeftButton);

        const QString record = firstevent();
        QVERIFY(record.contains(QStringLiteral("<graphictype>Background</graphictype>")));
        QVERIFY(record.contains(QStringLiteral("<starttime>1:2_</starttime>")));
        const mediarecords::GraphicFields stored = mediarecords::readgraphic(record);
        QCOMPARE(stored.note, QStringLiteral("Rock & Roll <live>"));
        QCOMPARE(scriptglobals::thumbnailpicture(stored.thumbdata).size(), QSize(320, 240));

        // Opened again and confirmed, the thumbnail comes back unchanged.
        dialog = openbox(false);
        QCOMPARE(dialog->graphictype()->currentText(), QStringLiteral("Background"));
        QCOMPARE(dialog->graphicnote()->text(), QStringLiteral("Rock & Roll <live>"));
        QCOMPARE(dialog->Fonttime()->displayText(), QStringLiteral("1:2_"));
        QCOMPARE(dialog->mypictbuffer().size(), QSize(320, 240));
        QTest::mouseClick(pushbutton(dialog, "Font_OK"), Qt::LeftButton);
        QCOMPARE(mediarecords::readgraphic(firstevent()).thumbdata, stored.thumbdata);
    }

private:
    // The first left field's first event: its record as the field holds it.
    QString firstevent() const { return window->mylfields.first()->GetObject(0).Attribute(); }
    mediarecords::ClipFields storedclip() const { return mediarecords::readclip(firstevent()); }

    QAction *toolbutton(const QString &caption) const
    {
        for (QAction *action : window->mydwtb->actions())
            if (action->text() == caption)
                return action;
        return nullptr;
    }

    VidpathEditWin *openclip(const QString &type, bool insert = true)
    {
        if (insert)
            toolbutton(type)->trigger();
        leftfield *field = window->mylfields.first();
        VidpathEditWin *dialog = onewindow<VidpathEditWin>();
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
        if (insert)
            scriptglobals::doinsertr(window, QStringLiteral("BOX"), window->WGMain, QString());
        leftfield *field = window->mylfields.first();
        BoxEditWin *dialog = onewindow<BoxEditWin>();
        boxdialog = dialog;
        EventEditDialog *opened = dialog;
        opened->Show();
        opened->setparentobj(field->GetObject(0));
        opened->setmypictoffset(field->GetObject(0).Offset());
        opened->setparentwindow(window);
        opened->setparentfield({field->parentwgobj, 0});
        opened->parseincoming(field->GetObject(0).Attribute());
        return dialog;
    }

    static QPushButton *pushbutton(QWidget *dialog, const char *name)
    {
        return dialog->findChild<QPushButton *>(QLatin1String(name));
    }

    QTemporaryDir settings;
    docwin *window = nullptr;
    QPointer<VidpathEditWin> clipdialog;
    QPointer<BoxEditWin> boxdialog;
};

QTEST_MAIN(TestMediaDialogs)
#include "tst_mediadialogs.moc"
