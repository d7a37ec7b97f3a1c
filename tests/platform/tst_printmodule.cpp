#include "platform/modules.h"
#include "platform/printing.h"
#include "support/fakedialogs.h"
#include "support/logcapture.h"

#include <QTemporaryDir>
#include <QTest>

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
        QVERIFY(dialogs.boxes.isEmpty());
        QVERIFY(!Printing::current().OpenPrinterDialog(setup));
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
};

QTEST_MAIN(TestPrintModule)
#include "tst_printmodule.moc"
