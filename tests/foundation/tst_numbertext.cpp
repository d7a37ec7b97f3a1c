#include "foundation/numbers.h"

#include <QLocale>
#include <QTest>

class TestNumberText : public QObject
{
    Q_OBJECT
private slots:
    // German uses a decimal comma, so "125.4" with a dot shows that numbertext ignores the default
    // locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German)); }

    void readsBackAsTheSameNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 225.0 << "225";
        QTest::newRow("fraction") << 125.4 << "125.4";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("long fraction") << 2.0 / 3.0 << "0.6666666666666666";
        QTest::newRow("ten minutes") << 600.0 << "600";
        QTest::newRow("large") << 1e20 << "1e+20";
        // NaN is written as "0" and is left out of the read-back check, since NaN never compares
        // equal.
        QTest::newRow("not a number") << qQNaN() << "0";
    }
    void readsBackAsTheSameNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Numbers::numbertext(value), text);
        if (!qIsNaN(value))
            QCOMPARE(text.toDouble(), value);
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
