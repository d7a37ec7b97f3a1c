/*
 * Tests that Printing::current() gets its printing from a module in the folder that
 * Modules::setFolder names. Without a module, a new printer setup has no valid page layout, and
 * opening the printer dialog fails with one message box and log lines that all start with the same
 * prefix. With the module, the setup is valid, and afterwards the same object is returned even
 * when the folder points nowhere. The last test answers the real print dialog with Escape from a
 * timer.
 */
#include "platform/modules.h"
#include "platform/printing.h"
#include "support/fakedialogs.h"
#include "support/logcapture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The real printing comes from a module loaded when printing is first needed.
// Once loaded it stays loaded: the case without it comes first.
class TestPrintModule : public QObject
{
    Q_OBJECT
private slots:
    void noModuleTellsTheUser()
    {
        QTemporaryDir empty;
        Modules::setFolder(empty.path());
        FakeDialogs dialogs;
        LogCapture log;
        PrinterSetup setup = Printing::current().NewPrinterSetup();
        QVERIFY(!setup.pagelayout.isValid());
        // Making a setup alone shows no box; only opening the dialog tells the user.
        QVERIFY(dialogs.boxes.isEmpty());
        QVERIFY(!Printing::current().OpenPrinterDialog(setup, QString()));
        QCOMPARE(dialogs.boxes,
                 QStringList{"Printing is unavailable: the print module could not be loaded."});
        QVERIFY(!log.lines.isEmpty());
        for (const QString &line : log.lines)
            QVERIFY2(line.startsWith(QStringLiteral("Printing unavailable: ")), qPrintable(line));
    }

    void loadsTheModule()
    {
        Modules::setFolder(QStringLiteral(TARVO_MODULES_DIR));
        FakeDialogs dialogs;
        LogCapture log;
        const PrinterSetup setup = Printing::current().NewPrinterSetup();
        QVERIFY(setup.pagelayout.isValid());
        // US Letter is 612 by 792 points and A4 is 595 by 842, so these bounds accept either as
        // the default paper.
        QVERIFY(setup.Width() > 500 && setup.Height() > 700);
        QVERIFY(setup.PrintableWidth() > 0 && setup.PrintableHeight() > 0);
        QCOMPARE(log.lines, QStringList());
        QCOMPARE(dialogs.boxes, QStringList());
        // The same printing from then on, wherever modules are looked for.
        Modules::setFolder(QStringLiteral("/nonexistent"));
        QCOMPARE(&Printing::current(), &Printing::current());
        QVERIFY(Printing::current().NewPrinterSetup().pagelayout.isValid());
        QCOMPARE(log.lines, QStringList());
    }

    // The print dialog offers the file it is given for a PDF; cancelled, it
    // prints nothing.
    void dialogSuggestsThePdfFile()
    {
        PrinterSetup setup = Printing::current().NewPrinterSetup();
        const QString suggested = QStringLiteral("/tmp/scripts/Evening News.pdf");
        QString shown;
        QTimer answer;
        answer.setInterval(20);
        // OpenPrinterDialog blocks in the dialog's own event loop, so this timer, firing every 20
        // ms, is what reaches the dialog. It reads the field named "filename" and then presses
        // Escape, and it returns early on ticks when no modal widget exists.
        connect(&answer, &QTimer::timeout, this, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            if (auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename")))
                shown = file->text();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        answer.start();
        // Escape cancels the dialog, so false is expected and nothing is printed.
        QVERIFY(!Printing::current().OpenPrinterDialog(setup, suggested));
        QCOMPARE(shown, suggested);
    }
};

QTEST_MAIN(TestPrintModule)
#include "tst_printmodule.moc"
