/*
 * Table-driven tests of TextDecoder. decode turns bytes into a QString. It reads UTF-16 or UTF-32
 * when a leading byte-order mark says so, and otherwise UTF-8, with Windows-1252 only for bytes
 * that are not valid UTF-8. It drops a leading mark, turns CRLF and CR into LF and removes C1
 * controls. looksBinary calls bytes with a NUL binary unless a UTF-16 or UTF-32 mark starts them.
 */
#include "platform/textdecoder.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

class TestTextDecoder : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void looksBinary_data();
    void looksBinary();
};

void TestTextDecoder::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("ASCII") << QByteArray("Hello\tworld\n") << u"Hello\tworld\n"_s;
    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D \xF0\x9F\x98\x80")
                           << u"caf\u00E9 \u201Cq\u201D \U0001F600"_s;
    QTest::newRow("UTF-8 byte-order mark dropped") << QByteArray("\xEF\xBB\xBFHi") << u"Hi"_s;
    QTest::newRow("only a byte-order mark") << QByteArray("\xEF\xBB\xBF") << QString();
    // Only a mark at the very start is dropped; later on it stays as U+FEFF.
    QTest::newRow("byte-order mark inside the text kept")
        << QByteArray("a\xEF\xBB\xBF") << u"a\uFEFF"_s;
    QTest::newRow("Windows-1252") << QByteArray("caf\xE9 \x93q\x94 \x80 \x85")
                                  << u"caf\u00E9 \u201Cq\u201D \u20AC \u2026"_s;
    // Valid UTF-8 sequences stay UTF-8 in the same input; only the lone invalid byte is read as
    // Windows-1252.
    QTest::newRow("Windows-1252 only where UTF-8 is invalid")
        << QByteArray("\xC3\xA9t\xE9 \xE2\x82\xAC") << u"\u00E9t\u00E9 \u20AC"_s;
    // An incomplete sequence at the end is not dropped: each of its bytes is read as Windows-1252.
    QTest::newRow("UTF-8 cut off at the end") << QByteArray("ok\xE2\x82") << u"ok\u00E2\u201A"_s;
    // Overlong and surrogate encodings fail UTF-8, so their bytes each fall back to Windows-1252
    // as well.
    QTest::newRow("overlong UTF-8 is not UTF-8") << QByteArray("\xC0\xAF") << u"\u00C0\u00AF"_s;
    QTest::newRow("encoded surrogate is not UTF-8")
        << QByteArray("\xED\xA0\x80") << u"\u00ED\u00A0\u20AC"_s;
    QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << u"a\nb\n"_s;
    QTest::newRow("CR") << QByteArray("a\rb\r\rc") << u"a\nb\n\nc"_s;
    // CRLF counts as one line end, a CR with no LF after it as one, and an LF as one.
    QTest::newRow("mixed line ends") << QByteArray("a\r\n\rb\n\r\n") << u"a\n\nb\n\n"_s;
    QTest::newRow("CRLF in Windows-1252") << QByteArray("\xE9\r\n") << u"\u00E9\n"_s;
    // The length is given because the literal holds NUL bytes; a CRLF in UTF-16 also becomes LF.
    QTest::newRow("UTF-16 little-endian") << QByteArray("\xFF\xFEH\0i\0\r\0\n\0", 10) << u"Hi\n"_s;
    QTest::newRow("UTF-16 big-endian") << QByteArray("\xFE\xFF\0H\0i", 6) << u"Hi"_s;
    QTest::newRow("UTF-32 little-endian")
        << QByteArray("\xFF\xFE\0\0H\0\0\0\xE9\0\0\0\r\0\0\0\n\0\0\0\x00\xF6\x01\0", 24)
        << u"H\u00E9\n\U0001F600"_s;
    QTest::newRow("UTF-32 big-endian") << QByteArray("\0\0\xFE\xFF\0\0\0H\0\0\0i", 12) << u"Hi"_s;
    // 4000 bytes in, 3000 characters out: every CRLF is shortened, over a long input.
    QTest::newRow("many CRLFs") << QByteArray("ab\r\n").repeated(1000) << u"ab\n"_s.repeated(1000);

    // C1 controls: never visible, so they go, from UTF-8, from bytes that
    // Windows-1252 leaves unassigned, and from UTF-16
    QTest::newRow("C1 controls in UTF-8") << QByteArray("a\xC2\x80"
                                                        "b\xC2\x9F"
                                                        "c\xC2\xA0")
                                          << u"abc\u00A0"_s;
    // Unassigned bytes are dropped, while the assigned byte at the end is still read as
    // Windows-1252.
    QTest::newRow("unassigned Windows-1252 bytes") << QByteArray("\x81"
                                                                 "a\x8D"
                                                                 "b\x8F\x90"
                                                                 "c\x9D\xE9")
                                                   << u"abc\u00E9"_s;
    // A C1 control code unit is dropped in UTF-16 too, leaving ab.
    QTest::newRow("C1 controls in UTF-16") << QByteArray("\xFF\xFE"
                                                         "a\0\x85\0b\0",
                                                         8)
                                           << u"ab"_s;
}

void TestTextDecoder::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TextDecoder::decode(bytes), text);
}

void TestTextDecoder::looksBinary_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("binary");

    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("text") << QByteArray("plain \xE9 text\r\n") << false;
    // A NUL after text-like bytes is enough to call the bytes binary.
    QTest::newRow("NUL byte") << QByteArray("GIF89a\0\x01", 8) << true;
    // UTF-16 and UTF-32 text holds NUL bytes, yet a leading byte-order mark keeps it text.
    QTest::newRow("UTF-16 text") << QByteArray("\xFF\xFEH\0", 4) << false;
    QTest::newRow("UTF-32 text") << QByteArray("\xFF\xFE\0\0H\0\0\0", 8) << false;
    QTest::newRow("UTF-32 big-endian text") << QByteArray("\0\0\xFE\xFF\0\0\0H", 8) << false;
}

void TestTextDecoder::looksBinary()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, binary);
    QCOMPARE(TextDecoder::looksBinary(bytes), binary);
}

QTEST_GUILESS_MAIN(TestTextDecoder)
#include "tst_textdecoder.moc"
