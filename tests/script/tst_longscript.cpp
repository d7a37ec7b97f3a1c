/*
 * Tests loading a long script and batched change notices on qzwg. The first test writes 200 lines,
 * each a five-word run followed by a two-second SOT tag, to a temporary file and loads it with
 * dialogs faked. It then finds the window by its file path and checks its state, totals and left
 * fields. The second test shows that nested ChangeBatch scopes hold back TextChange until the
 * outer scope ends, then report one change.
 */
#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "editor/scriptfiles.h"
#include "foundation/scriptglobals.h"
#include "script/scriptformat.h"
#include "support/fakedialogs.h"
#include "support/placeholdertags.h"
#include "videocolumn/leftfield.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

// Opening a script far longer than the window: the window learns of the
// text once, and only the tags in view get left fields.
class TestLongScript : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensWithFieldsOnlyInView();
    void batchRaisesOneChange();
};

void TestLongScript::initTestCase()
{
    scriptglobals::deffont = QStringLiteral("Geneva");
    scriptglobals::deffontsize = 16;
    fillplaceholdertags();
}

void TestLongScript::opensWithFieldsOnlyInView()
{
    const int tags = 200;
    QString body;
    for (int i = 0; i < tags; ++i) {
        body += scriptformat::textrun(QStringLiteral("five words on a line"));
        body += QStringLiteral("<tarvoobj><tarvoobj><type>SOT</type><clip><seconds>2</seconds>"
                               "</clip></tarvoobj></tarvoobj>");
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("long.tsc"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write((scriptformat::head + body + scriptformat::tail).toUtf8());
    file.close();

    FakeDialogs dialogs;
    scriptglobals::loadscript(path);
    // Events are processed once so the loaded window is among the top-level widgets before the
    // search.
    QCoreApplication::processEvents();
    docwin *window = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *doc = qobject_cast<docwin *>(widget); doc && doc->filepath() == path)
            window = doc;
    }
    QVERIFY(window);
    // The guard deletes the window even when a later check returns early.
    const auto closed = qScopeGuard([window] { delete window; });

    QVERIFY(!window->script()->isModified());
    // It opens at its top, the caret at the start.
    QCOMPARE(window->WGMain->SelStart(), 0);
    QCOMPARE(window->WGMain->verticalScrollBar()->value(), 0);
    QCOMPARE(window->WGMain->GetObjectCount(), tags);
    // Five words and two seconds per line make 1000 words and 400 seconds.
    QCOMPARE(window->wordcount, 5 * tags);
    QCOMPARE(window->videosecs, 2 * tags);
    int shown = 0;
    for (leftfield *field : std::as_const(window->mylfields())) {
        if (!field->isVisible())
            continue;
        ++shown;
        const int y = window->WGMain->CharPosToXY(field->parentwgobj.Offset()).y();
        // Each visible field's tag must sit within the column's height.
        QVERIFY(y >= 0 && y <= window->WGMain->height());
    }
    QVERIFY(shown > 0);
    // Fewer than 50 fields for 200 tags.
    QVERIFY(window->mylfields().size() < tags / 4);
}

void TestLongScript::batchRaisesOneChange()
{
    qzwg column;
    QList<QPair<int, int>> changes;
    column.events.TextChange = [&](int offset, int delta) { changes.append({offset, delta}); };
    column.puttext(QStringLiteral("ab"));
    // Outside a batch, each edit reports at once.
    QCOMPARE(changes.size(), 1);
    changes.clear();
    {
        const qzwg::ChangeBatch outer(&column);
        {
            const qzwg::ChangeBatch inner(&column);
            column.setSelStart(1);
            column.puttext(QStringLiteral("xyz"));
        }
        column.setSelStart(0);
        column.puttext(QStringLiteral("q"));
        // Nothing is reported while the outer batch lives, even after the inner batch ends.
        QVERIFY(changes.isEmpty());
    }
    // The three edits come out as the single change {1, 4}.
    QCOMPARE(changes, (QList<QPair<int, int>>{{1, 4}}));
    {
        // A batch with no edits reports nothing.
        const qzwg::ChangeBatch nothing(&column);
    }
    QCOMPARE(changes.size(), 1);
}

QTEST_MAIN(TestLongScript)
#include "tst_longscript.moc"
