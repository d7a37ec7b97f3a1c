/*
 * Checks the file type registry that _InitFileTypes fills: each named type with its ';'-separated
 * extensions, and the three sets (movies, scripts, graphics). Each set is a string of type names,
 * each name followed by ';'. The sets must cover the registry exactly, each type falling in one
 * set, and every name in them must resolve through FileTypes::find. nameFilters turns such a set
 * string into file dialog filters.
 */
#include "foundation/filetypes.h"

#include <QTest>

class TestFileTypes : public QObject
{
    Q_OBJECT
private slots:
    // The registry is filled once, before any case runs.
    void initTestCase() { _InitFileTypes(); }
    void registeredTypes_data();
    void registeredTypes();
    void everyRegisteredTypeBelongsToOneSet();
    void filterStringsNameOnlyRegisteredTypesOfTheirSet();
    void nameFilters();
};

void TestFileTypes::registeredTypes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extensions");
    QTest::newRow("movie") << "QTMovies"
                           << ".mov;.qt;.mp4;.m4v;.m4a;.3gp;.3g2";
    QTest::newRow("dv") << "DVMovies"
                        << ".dv;.dif";
    QTest::newRow("script") << "TarvoScript"
                            << ".tsc";
    QTest::newRow("rtx") << "text/richtext2"
                         << ".rtx";
    // "giff" is registered without its dot, yet the GIF filter below shows it as *.giff, so
    // nameFilters supplies the dot itself.
    QTest::newRow("gif keeps giff without dot") << "Image/GIF"
                                                << ".gif;giff";
    QTest::newRow("tiff") << "Image/TIFF"
                          << ".tif;.tiff";
}

void TestFileTypes::registeredTypes()
{
    QFETCH(QString, name);
    QFETCH(QString, extensions);
    const FileType *type = FileTypes::find(name);
    QVERIFY(type);
    QCOMPARE(type->Extensions, extensions);
}

// Each registered type is offered by exactly one of the three sets.
void TestFileTypes::everyRegisteredTypeBelongsToOneSet()
{
    QStringList offered;
    // SkipEmptyParts drops the empty piece after each set's final ';'.
    for (const QString &all : {typeMovies::All(), TypeScripts::All(), TypeGraphics::All()})
        offered += all.split(';', Qt::SkipEmptyParts);
    QStringList registered;
    for (const FileType &type : FileTypes::registered())
        registered.append(type.Name);
    // Both lists are sorted before comparing, so order does not matter. A type named in two sets
    // would appear twice in the offered list and fail the comparison.
    offered.sort();
    registered.sort();
    QCOMPARE(registered, offered);
}

void TestFileTypes::filterStringsNameOnlyRegisteredTypesOfTheirSet()
{
    QCOMPARE(typeMovies::All(), QString("QTMovies;DVMovies;"));
    QCOMPARE(TypeScripts::All(), QString("TarvoScript;text/plain;text/richtext2;text/richtext;"));
    QCOMPARE(TypeGraphics::All(),
             QString("Image/JPEG;Image/Pict;Image/BMP;Image/PNG;Image/GIF;Image/TIFF;"));
    QCOMPARE(TypeScripts::TarvoScript().Name, QString("TarvoScript"));
    for (const QString &all : {typeMovies::All(), TypeScripts::All(), TypeGraphics::All()}) {
        for (const QString &name : all.split(';', Qt::SkipEmptyParts))
            QVERIFY2(FileTypes::find(name), qPrintable(name));
    }
}

void TestFileTypes::nameFilters()
{
    // Several types: all of them together first, then each by a name a person reads.
    QCOMPARE(
        FileTypes::nameFilters(typeMovies::All()),
        QStringList({"All readable files (*.mov *.qt *.mp4 *.m4v *.m4a *.3gp *.3g2 *.dv *.dif)",
                     "QuickTime and MP4 movies (*.mov *.qt *.mp4 *.m4v *.m4a *.3gp *.3g2)",
                     "DV video (*.dv *.dif)"}));
    QCOMPARE(FileTypes::nameFilters(TypeScripts::All()),
             QStringList({"All readable files (*.tsc *.asc *.ascii *.bas *.c *.class *.cp *.cpp "
                          "*.h *.hp *.hpp *.i3 *.java *.m2 *.m3 *.mak *.text *.txt *.rtx *.rtf)",
                          "Tarvo scripts (*.tsc)",
                          "Plain text (*.asc *.ascii *.bas *.c *.class *.cp *.cpp *.h *.hp *.hpp "
                          "*.i3 *.java *.m2 *.m3 *.mak *.text *.txt)",
                          "Rich text (*.rtx)", "RTF documents (*.rtf)"}));
    // The graphics set names six types, so it gives one combined filter plus six single ones: 7.
    QCOMPARE(FileTypes::nameFilters(TypeGraphics::All()).size(), 7);
    QVERIFY(FileTypes::nameFilters(TypeGraphics::All()).first().startsWith("All readable files ("));
    // One type needs no combined filter.
    QCOMPARE(FileTypes::nameFilters("Image/GIF;Unknown;"),
             QStringList("GIF images (*.gif *.giff)"));
    // The name passed here has no trailing ';', and it still gives the filter.
    QCOMPARE(FileTypes::nameFilters(TypeScripts::TarvoScript().Name),
             QStringList("Tarvo scripts (*.tsc)"));
}

QTEST_GUILESS_MAIN(TestFileTypes)
#include "tst_filetypes.moc"
