#include "platform/fontsubstitutes.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

class TestFontSubstitutes : public QObject
{
    Q_OBJECT
private slots:
    void standIns_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("standin");
        QTest::newRow("Geneva") << "Geneva"
                                << "DejaVu Sans";
        QTest::newRow("Gill Sans") << "Gill Sans"
                                   << "Liberation Sans";
    }
    void standIns()
    {
        QFETCH(QString, family);
        QFETCH(QString, standin);
        const QFont font = FontSubstitutes::pixelfont(family, 14);
        QCOMPARE(QFontInfo(font).family(), standin);
        QCOMPARE(QFontInfo(font).pixelSize(), 14);
        // What a person is shown as the font is the one the text is drawn in.
        QCOMPARE(FontSubstitutes::installedfamily(family), standin);
        QCOMPARE(FontSubstitutes::installedfamily(family.toLower()), standin);
    }

    void installedFamiliesStand()
    {
        QCOMPARE(FontSubstitutes::installedfamily("DejaVu Serif"), QString("DejaVu Serif"));
        // Even for an unknown family, the name given back is one the font database has.
        QVERIFY(QFontDatabase::hasFamily(FontSubstitutes::installedfamily("No Such Font")));
    }
};

QTEST_MAIN(TestFontSubstitutes)
#include "tst_fontsubstitutes.moc"
