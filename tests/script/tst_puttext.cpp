/*
 * Tests puttext and putpictstring on both text surfaces, qzwg and leftfield, with one table.
 * Surface owns a control through a VovuRudir pointer and holds two functions bound to the concrete
 * type, so the test body calls the same operations on either. Each row starts from "Hello" with
 * "ell" selected and may set the insertion flag by holding a Filling. It then checks the text, the
 * flag, and a caret just after what was put; for pictures it also checks that the single object
 * has the given attribute and image.
 */
#include "editor/qzwg.h"
#include "foundation/scriptglobals.h"
#include "script/scriptdocument.h"
#include "script/textsurface.h"
#include "videocolumn/leftfield.h"

#include <QtTest>
#include <memory>
#include <optional>

namespace {

// Both text surfaces offer the same two insertion operations.
struct Surface {
    // control owns the widget. The two functions capture its raw pointer, so they are only usable
    // while control lives.
    std::unique_ptr<VovuRudir> control;
    std::function<void(const QString &)> puttext;
    std::function<void(const QString &, const QImage &)> putpictstring;
};

template <typename T> Surface surface()
{
    auto *field = new T;
    return {std::unique_ptr<VovuRudir>(field), [field](const QString &t) { field->puttext(t); },
            [field](const QString &a, const QImage &p) { field->putpictstring(a, p); }};
}

Surface surfacenamed(const QString &name)
{
    // Any name other than "qzwg" gives a leftfield.
    return name == QLatin1String("qzwg") ? surface<qzwg>() : surface<leftfield>();
}

} // namespace

class TestPutText : public QObject
{
    Q_OBJECT

private slots:
    void insertion_data();
    void insertion();
};

void TestPutText::insertion_data()
{
    QTest::addColumn<QString>("surface");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("flagbefore");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("flagafter");

    // An attribute that is not well-formed XML, with an escaped ampersand and a non-ASCII
    // character, used to show putpictstring stores it unchanged.
    const QString odd = QStringLiteral("<tarvoobj><a>&amp; not closed \u00e9");
    for (const char *name : {"qzwg", "leftfield"}) {
        const auto row = [name](const char *c) -> QTestData & {
            return QTest::addRow("%s: %s", name, c);
        };
        // Expected texts come from replacing "ell" (start 1, length 3) in "Hello": "new" gives
        // "Hnewo" and an empty text gives "Ho".
        row("text replaces the selection") << name << "text"
                                           << "new" << false << "Hnewo" << false;
        row("empty text deletes the selection") << name << "text"
                                                << "" << false << "Ho" << false;
        // Text leaves a set flag set, while a picture clears it.
        row("text leaves the flag set") << name << "text"
                                        << "x" << true << "Hxo" << true;
        row("picture replaces the selection") << name << "picture"
                                              << "<r/>" << false << "H\uFFFCo" << false;
        row("picture clears the flag") << name << "picture"
                                       << "<r/>" << true << "H\uFFFCo" << false;
        row("attribute kept byte for byte")
            << name << "picture" << odd << false << "H\uFFFCo" << false;
    }
}

void TestPutText::insertion()
{
    QFETCH(QString, surface);
    QFETCH(QString, operation);
    QFETCH(QString, argument);
    QFETCH(bool, flagbefore);
    QFETCH(QString, text);
    QFETCH(bool, flagafter);

    Surface s = surfacenamed(surface);
    VovuRudir &field = *s.control;
    field.setText(QStringLiteral("Hello"));
    field.setSelStart(1);
    field.setSelLength(3);
    // optional so the Filling lives until the end of the test, and only on rows that start with
    // the flag set.
    std::optional<ScriptDocument::Filling> outer;
    if (flagbefore)
        outer.emplace(field.scriptDocument());

    // An 8 by 8 magenta image so the stored picture can be compared for equality.
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::magenta);
    if (operation == QLatin1String("text"))
        s.puttext(argument);
    else
        s.putpictstring(argument, picture);

    QCOMPARE(field.Text(), text);
    QCOMPARE(field.scriptDocument()->doinginsert(), flagafter);
    // The caret ends before the final "o": "Hnewo" has size 5, so the caret is at 4.
    QCOMPARE(field.SelStart(), int(text.size()) - 1); // just after what was put
    QCOMPARE(field.SelLength(), 0);
    if (operation == QLatin1String("picture")) {
        QCOMPARE(field.GetObjectCount(), 1);
        QCOMPARE(field.GetObject(0).Attribute(), argument);
        QCOMPARE(field.GetObject(0).Picture(), picture);
    }
}

QTEST_MAIN(TestPutText)
#include "tst_puttext.moc"
