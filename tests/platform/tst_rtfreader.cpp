/*
 * Tests RtfReader::plainText, which turns RTF bytes into plain text plus an error string, and
 * RtfReader::isRtf. Data-driven rows cover line structure, escapes, code pages and font character
 * sets, Unicode escapes with their fallbacks, and destinations whose contents are dropped. Damaged
 * input reuses the same check on cut-off or out-of-range input. Other tests check the debug log
 * for code pages without a converter, the error for bytes that do not begin with the header, very
 * deep nesting, and a folder of stored inputs whose output must stay within the input's size and
 * be valid UTF-16.
 */
#include "platform/rtfreader.h"

#include "support/logcapture.h"

#include <QDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    void plainText_data();
    void plainText();
    void damagedInput_data();
    void damagedInput();
    void codePageWithoutConverter_data();
    void codePageWithoutConverter();
    void notRtf_data();
    void notRtf();
    void deepNesting();
    void deepGroupsKeepTheirState();
    void crashRegressions();
};

void TestRtfReader::plainText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    // Structure and line ends
    QTest::newRow("paragraphs") << QByteArray(R"({\rtf1\ansi Hello\par World})")
                                << u"Hello\nWorld"_s;
    QTest::newRow("line and tab") << QByteArray(R"({\rtf1 a\line b\tab c})") << u"a\nb\tc"_s;
    // The one space after a control word is its delimiter and is dropped, so the second space
    // after \b0 is real text, and x follows "plain" directly because the space after \i1 is
    // consumed.
    QTest::newRow("one space ends a word")
        << QByteArray(R"({\rtf1 \b bold\b0  plain\i1 x})") << u"bold plainx"_s;
    // CR and LF in the source are not text, so a, b, c and d join.
    QTest::newRow("source line ends are no text")
        << QByteArray("{\\rtf1 a\r\nb\nc\rd}") << u"abcd"_s;
    // A backslash directly before a line end reads as \par.
    QTest::newRow("backslash before a line end is a paragraph")
        << QByteArray("{\\rtf1 a\\\r\nb}") << u"a\nb"_s;
    QTest::newRow("nested groups") << QByteArray(R"({\rtf1 a{b{\b c}d}e})") << u"abcde"_s;
    // \page and \sect each end a line, but right after \par they add none, so "b\par\page c" gives
    // one newline, not two.
    QTest::newRow("page and section end a line once")
        << QByteArray(R"({\rtf1 a\page b\par\page c\sect d\par\sect})") << u"a\nb\nc\nd\n"_s;
    // \cell gives a tab and \row a newline; the last \cell of a row leaves no tab before that
    // newline.
    QTest::newRow("table rows") << QByteArray(R"({\rtf1 a\cell b\cell\row c\cell d\cell\row})")
                                << u"a\tb\nc\td\n"_s;
    // The explicit length keeps the zero bytes, which a C string would end at; everything after
    // the top group's closing brace is ignored.
    QTest::newRow("the document ends with its group")
        << QByteArray("{\\rtf1 a\\par}\r\n\0\0mail bytes", 25) << u"a\n"_s;
    QTest::newRow("a second document is not read") << QByteArray(R"({\rtf1 a}{\rtf1 b})") << u"a"_s;
    // A UTF-8 byte-order mark and white space may come before the opening brace.
    QTest::newRow("byte-order mark and white space before the header")
        << QByteArray("\xEF\xBB\xBF \r\n{\\rtf1 x}") << u"x"_s;

    // Inner cells end with \nestcell and each inner row with \nestrow inside \nesttableprops; the
    // \par in the \nonesttables group must not add a second line end after each inner row.
    QTest::newRow("nested table rows end a line once")
        << QByteArray("{\\rtf1\\ansi\\trowd\\cellx4000\\cellx8000\r\n"
                      "\\pard\\intbl Outer A\\cell\r\n"
                      "\\pard\\intbl\\itap2 Inner 1\\nestcell Inner 2\\nestcell"
                      "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{"
                      "\\nonesttables\\par}\r\n"
                      "\\pard\\intbl\\itap2 Inner 3\\nestcell Inner 4\\nestcell"
                      "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{"
                      "\\nonesttables\\par}\r\n"
                      "\\pard\\intbl Outer B\\cell\\row\r\n"
                      "\\pard After\\par}")
        << u"Outer A\tInner 1\tInner 2\nInner 3\tInner 4\nOuter B\nAfter\n"_s;

    // Escapes and symbols
    QTest::newRow("escaped braces and backslash")
        << QByteArray(R"({\rtf1 a\\b\{c\}})") << u"a\\b{c}"_s;
    // \~ is a no-break space and \_ a non-breaking hyphen; \- is an optional hyphen and gives
    // nothing.
    QTest::newRow("special symbols")
        << QByteArray(R"({\rtf1 a\~b\_c\-d})") << u"a\u00A0b\u2011cd"_s;
    QTest::newRow("named characters")
        << QByteArray(R"({\rtf1 \lquote x\rquote  \ldblquote y\rdblquote \emdash\endash\bullet})")
        << u"\u2018x\u2019 \u201Cy\u201D\u2014\u2013\u2022"_s;
    // Unknown control words and their numeric parameters, negative ones included, give nothing.
    QTest::newRow("unknown words vanish") << QByteArray(R"({\rtf1 \foo123 a\bar-5 b})") << u"ab"_s;
    QTest::newRow("control characters vanish") << QByteArray(R"({\rtf1 a\'07b\u0 c})") << u"ab"_s;
    QTest::newRow("C1 controls vanish")
        << QByteArray("{\\rtf1\\ansi a\\'81b\\'8dc\\'9d\\u133?d\\u159?e\\u160?\x90}")
        << u"abcde\u00A0"_s;

    // Code pages
    QTest::newRow("Windows-1252 by default") << QByteArray(R"({\rtf1\ansi caf\'e9 \'93q\'94 \'80})")
                                             << u"caf\u00E9 \u201Cq\u201D \u20AC"_s;
    // \ansicpg sets the document code page that hex escapes are decoded with.
    QTest::newRow("ansicpg1251") << QByteArray(
                                        R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})")
                                 << u"\u041F\u0440\u0438\u0432\u0435\u0442"_s;
    QTest::newRow("mac") << QByteArray(R"({\rtf1\mac \'8e\'a5})") << u"\u00E9\u2022"_s;
    QTest::newRow("pc") << QByteArray(R"({\rtf1\pc \'82})") << u"\u00E9"_s;
    // In a double-byte code page, two consecutive hex escapes form one character.
    QTest::newRow("double-byte code page")
        << QByteArray(R"({\rtf1\ansi\ansicpg932 \'82\'a0})") << u"\u3042"_s;
    // Raw bytes above 127 are decoded through the code page, just as hex escapes are.
    QTest::newRow("raw bytes go through the code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \xcf}") << u"\u041F"_s;
    // A font's \fcharset overrides the document code page while that font is current, so the same
    // byte reads differently under \f0 and \f1.
    QTest::newRow("font character set")
        << QByteArray(
               R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\fswiss\fcharset161 Arial Greek;}})"
               R"(\f0 a\'e1 \f1 \'e1})")
        << u"a\u00E1 \u03B1"_s;
    // With \deff0, text before any \f uses the default font's character set.
    QTest::newRow("default font's character set")
        << QByteArray(R"({\rtf1\ansi\deff0{\fonttbl{\f0\fcharset204 Times;}}\'e0})") << u"\u0430"_s;
    // \plain returns to the \deff font, so the second byte is read with the document's code page
    // again.
    QTest::newRow("plain returns to the default font")
        << QByteArray(R"({\rtf1\deff0{\fonttbl{\f0 Arial;}{\f1\fcharset204 X;}}\f1\'e0\plain\'e0})")
        << u"\u0430\u00E0"_s;
    // A \f set inside a group is undone when that group closes.
    QTest::newRow("font ends with its group")
        << QByteArray(R"({\rtf1{\fonttbl{\f1\fcharset204 X;}}{\f1\'e0}\'e0})") << u"\u0430\u00E0"_s;
    // The \fcharset0 font overrides \ansicpg932, so these bytes read one per character instead of
    // in double-byte pairs.
    QTest::newRow("Latin font in a Japanese document reads as Windows-1252")
        << QByteArray(R"({\rtf1\ansi\ansicpg932{\fonttbl{\f0\froman\fcharset0 Times New Roman;}})"
                      R"(\f0 \'93This test\'94 J\'e4rvi \'a9\par})")
        << u"\u201CThis test\u201D J\u00E4rvi \u00A9\n"_s;
    // \fcharset1 gives the font no code page of its own, so the font follows the document's
    // \ansicpg.
    QTest::newRow("default character set follows the document")
        << QByteArray(R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset1 X;}}\f0\'e0})")
        << u"\u0430"_s;
    QTest::newRow("Mac Japanese document")
        << QByteArray(R"({\rtf1\ansi\ansicpg10001{\fonttbl{\f0\fnil\fcharset78 Osaka;}})"
                      R"(\f0 \'82\'a8\'93\'c7\'82\'dd\'82\'ad\'82\'be\'82\'b3\'82\'a2})")
        << u"\u304A\u8AAD\u307F\u304F\u3060\u3055\u3044"_s;
    // Each font switch picks the set for the bytes that follow; the first four fonts take hex
    // escapes in pairs, and the last two read one byte per character.
    QTest::newRow("Mac character sets")
        << QByteArray(
               R"({\rtf1\mac{\fonttbl{\f1\fcharset78 J;}{\f2\fcharset79 K;}{\f3\fcharset80 S;})"
               R"({\f4\fcharset81 T;}{\f5\fcharset85 G;}{\f6\fcharset89 C;}})"
               R"(\f1\'82\'a0\f2\'c7\'d1\f3\'d6\'d0\f4\'a4\'a4\f5\'e1\f6\'8f\'f0\'e8\'e2\'e5\'f2})")
        << u"\u3042\uD55C\u4E2D\u4E2D\u03B1\u041F\u0440\u0438\u0432\u0435\u0442"_s;
    // A font's \cpg names its code page directly, and inside each group that font decides how the
    // escapes are read.
    QTest::newRow("Mac Chinese code pages")
        << QByteArray(
               R"({\rtf1\ansi\ansicpg10008 \'d6\'d0{\fonttbl{\f1\cpg10002 T;}{\f2\cpg10003 K;}})"
               R"({\f1\'a4\'a4}{\f2\'c7\'d1}})")
        << u"\u4E2D\u4E2D\uD55C"_s;
    QTest::newRow("Symbol font")
        << QByteArray(
               R"({\rtf1\ansi{\fonttbl{\f0\froman Times;}{\f1\fbidi\froman\fcharset2\fprq2)"
               R"({\*\panose 05050102010706020507}Symbol;}}\f0 x = {\f1 a}+{\f1 b}\f1\'b3\f0 2, )"
               R"({\f1\u-3999\'61\u-3998 b\u945?\'d6\'80}\par})")
        << u"x = \u03B1+\u03B2\u22652, \u03B1\u03B2\u03B1\u221A\n"_s;
    // The font name Symbol alone turns the mapping on, even though these font table entries are
    // not in groups of their own.
    QTest::newRow("Symbol font by name in a Mac document")
        << QByteArray(R"({\rtf1\mac{\fonttbl\f0\fswiss Helvetica;\f1\fnil Symbol;}\f1 p\f0 p})")
        << u"\u03C0p"_s;
    // Other \fcharset2 fonts, even one whose \falt is Symbol, keep their bytes as ordinary text.
    QTest::newRow("other symbol fonts keep their bytes")
        << QByteArray(
               R"({\rtf1\ansi{\fonttbl{\f2\fnil\fcharset2 Wingdings;}{\f3\fcharset2 X{\falt Symbol};}})"
               R"(\f2\'a7 a\f3 a})")
        << u"\u00A7 aa"_s;
    QTest::newRow("font code page")
        << QByteArray(R"({\rtf1{\fonttbl{\f0\cpg1253 G;}}\f0\'e1})") << u"\u03B1"_s;

    // Unicode escapes and their fallbacks
    QTest::newRow("u with the default uc1")
        << QByteArray(R"({\rtf1 \u1055?\u1088?})") << u"\u041F\u0440"_s;
    QTest::newRow("uc0") << QByteArray(R"({\rtf1\uc0 \u1055\u1088 x})") << u"\u041F\u0440x"_s;
    QTest::newRow("uc2 skips a double-byte fallback")
        << QByteArray(R"({\rtf1\uc2 \u12354\'82\'a0!})") << u"\u3042!"_s;
    // One hex escape counts as one fallback character.
    QTest::newRow("uc1 skips a hex fallback")
        << QByteArray(R"({\rtf1 \u8364\'80x})") << u"\u20ACx"_s;
    QTest::newRow("a control word counts as one fallback character")
        << QByteArray(R"({\rtf1\uc2 \u1055\b x})") << u"\u041F"_s;
    // An opening brace ends the fallback early: none of the three characters has been skipped when
    // it comes, so a and b are kept.
    QTest::newRow("a group ends the fallback")
        << QByteArray(R"({\rtf1\uc3 \u1055{a}b})") << u"\u041Fab"_s;
    QTest::newRow("uc belongs to its group")
        << QByteArray(R"({\rtf1 {\uc2 \u1055xx}\u1088?y})") << u"\u041F\u0440y"_s;
    // A negative parameter n stands for n + 65536, so -255 becomes 65281.
    QTest::newRow("negative u is a code unit above 32767")
        << QByteArray(R"({\rtf1 \u-255?})") << u"\uFF01"_s;
    // -10179 + 65536 = 55357 and -8704 + 65536 = 56832, a high and a low surrogate that join into
    // one code point.
    QTest::newRow("surrogate pair")
        << QByteArray(R"({\rtf1 \u-10179?\u-8704?})") << u"\U0001F600"_s;
    // A parameter above 65535 is taken as a code point and written as a surrogate pair.
    QTest::newRow("code point beyond the BMP")
        << QByteArray(R"({\rtf1 \u128512?})") << u"\U0001F600"_s;
    QTest::newRow("upr reads its Unicode group")
        << QByteArray(R"({\rtf1\ansi a{\upr{\b Caf? \'80}{\*\ud{\b Caf\u233? \u8364?{\i !}}}}b})")
        << u"aCaf\u00E9 \u20AC!b"_s;
    QTest::newRow("ud outside upr is skipped") << QByteArray(R"({\rtf1 a{\*\ud b}c})") << u"ac"_s;
    // An unpaired surrogate, high or low, becomes U+FFFD.
    QTest::newRow("lone high surrogate") << QByteArray(R"({\rtf1 \u-10179?x})") << u"\uFFFDx"_s;
    QTest::newRow("lone low surrogate") << QByteArray(R"({\rtf1 x\u-8704?})") << u"x\uFFFD"_s;

    // Destinations without body text
    QTest::newRow("tables, styles and information")
        << QByteArray(R"({\rtf1{\fonttbl{\f0\froman Times;}{\f1 Arial{\*\panose 0}{\falt Helv};}})"
                      R"({\colortbl;\red0\green0\blue0;}{\stylesheet{\s0 Normal;}})"
                      R"({\info{\title T}{\author A}}Body})")
        << u"Body"_s;
    // A group opening with \* is skipped together with all its nested groups.
    QTest::newRow("star groups") << QByteArray(
                                        R"({\rtf1 a{\*\bkmkstart b}c{\*\unknown {nested} text}d})")
                                 << u"acd"_s;
    // The hex data of a picture is not text.
    QTest::newRow("picture data") << QByteArray(
                                         R"({\rtf1 a{\pict\pngblip\picw10 89504e470d0a1a0a}b})")
                                  << u"ab"_s;
    // \bin6 takes the next six bytes raw, here }}{{{x, so they neither open nor close groups; the
    // following } ends the picture group and b is text.
    QTest::newRow("binary picture data may hold braces")
        << QByteArray(R"({\rtf1 a{\pict\bin6 }}{{{x}b})") << u"ab"_s;
    // Header, footer and footnote groups are dropped; the space before "end" belongs to the body.
    QTest::newRow("headers, footers and footnotes")
        << QByteArray(R"({\rtf1{\header H}{\footerr F}Body{\footnote N} end})") << u"Body end"_s;
    // Of a field, only the \fldrslt text shows.
    QTest::newRow("field shows its result")
        << QByteArray(R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})") << u"link"_s;
    QTest::newRow("object shows its result")
        << QByteArray(
               R"({\rtf1 {\object\objemb{\*\objclass Paint}{\objdata 0105}{\result shown}}})")
        << u"shown"_s;
    // \pntext holds the list number as rendered, so it is kept; the \*\pn group with its levels is
    // dropped.
    QTest::newRow("list numbers kept, list levels dropped")
        << QByteArray(R"({\rtf1{\pntext 1.\tab}{\*\pn\pnlvlbody{\pntxta .}}Item})")
        << u"1.\tItem"_s;
    // List and list override groups are dropped even outside a list table, while \listtext is
    // kept.
    QTest::newRow("list definitions outside the list table")
        << QByteArray(
               R"({\rtf1{\list\listtemplateid1{\listlevel\levelnfc23{\leveltext\'01\u-3913 ;})"
               R"({\levelnumbers;}\f3}{\listname Bullets;}\listid1})"
               R"({\listoverride\listid1\listoverridecount1{\lfolevel\listoverridestartat{\listlevel a}}\ls1})"
               R"({\listtext\'b7\tab}Item})")
        << u"\u00B7\tItem"_s;
    // "{*" followed by a control word is skipped like a star group, but {*x} has no control word,
    // so its text stays.
    QTest::newRow("a star group that lost its backslash")
        << QByteArray(R"({\rtf1 a{*\bkmkstart b}c{*\htmltag <br>}d{*x}e})") << u"acd*xe"_s;
    QTest::newRow("hidden text")
        << QByteArray(
               R"({\rtf1\ansi Shown{\v  hidden \'e9\u1055?\tab\~}, \v gone\v0 back {\v\uc2\u1088 ab}c\v)"
               R"( x\plain  plain\par {\v Hidden paragraph\par}Next\par})")
        << u"Shown, back c plain\nNext\n"_s;
    // Only \row still ends its line while hidden; the hidden \cell gives no tab.
    QTest::newRow("hidden text keeps table rows")
        << QByteArray(R"({\rtf1 a\cell {\v b}\cell\row\v c\cell d\cell\row})") << u"a\t\n\n"_s;
    // Destination words act only at the start of a group, so in running text \pict and \* give
    // nothing and the letters stay.
    QTest::newRow("a destination word inside text is no destination")
        << QByteArray(R"({\rtf1 a\pict b\*c})") << u"abc"_s;
}

void TestRtfReader::plainText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    const RtfText result = RtfReader::plainText(rtf);
    QCOMPARE(result.text, text);
    // Readable input, damaged or not, never sets an error.
    QVERIFY(result.error.isEmpty());
}

void TestRtfReader::damagedInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    // Unclosed groups end with the input, and what was read is kept.
    QTest::newRow("unclosed groups") << QByteArray(R"({\rtf1 a{b\par)") << u"ab\n"_s;
    // The first surplus brace closes the top group and ends the document, so c is lost.
    QTest::newRow("too many closing braces") << QByteArray(R"({\rtf1 a{b}}}c})") << u"ab"_s;
    QTest::newRow("cut off in a control word") << QByteArray(R"({\rtf1 a\pa)") << u"a"_s;
    QTest::newRow("cut off after a backslash") << QByteArray("{\\rtf1 a\\") << u"a"_s;
    QTest::newRow("cut off in a hex escape") << QByteArray(R"({\rtf1 a\')") << u"a"_s;
    QTest::newRow("cut off in a double-byte character")
        << QByteArray(R"({\rtf1\ansicpg932 a\'82)") << u"a"_s;
    QTest::newRow("cut off in a surrogate pair")
        << QByteArray(R"({\rtf1 a\u-10179?)") << u"a\uFFFD"_s;
    // With no hex digits the escape gives nothing, and the letters after it are text.
    QTest::newRow("hex escape without digits") << QByteArray(R"({\rtf1 a\'zzb})") << u"azzb"_s;
    // A 40-letter word is dropped whole together with its delimiter.
    QTest::newRow("overlong control word")
        << QByteArray("{\\rtf1 a\\" + QByteArray(40, 'x') + " b}") << u"ab"_s;
    // The extra letters keep \par from being recognised, so no line end is added.
    QTest::newRow("overlong word that starts like par")
        << QByteArray("{\\rtf1 a\\par" + QByteArray(40, 'x') + " b}") << u"ab"_s;
    QTest::newRow("huge number") << QByteArray(R"({\rtf1 a\u99999999999999999999 bc})")
                                 << u"a\uFFFDc"_s;
    QTest::newRow("huge negative number")
        << QByteArray(R"({\rtf1 a\u-99999999999999999999 bc})") << u"a\uFFFDc"_s;
    // A huge fallback count skips only to the end of its group, so d is kept.
    QTest::newRow("huge fallback length")
        << QByteArray(R"({\rtf1{\uc99999999999 \u1055 abc}d})") << u"\u041Fd"_s;
    QTest::newRow("negative fallback length")
        << QByteArray(R"({\rtf1\uc-3 \u1055 abc})") << u"\u041Fabc"_s;
    // A \bin length past the end consumes the rest of the input.
    QTest::newRow("binary length past the end")
        << QByteArray(R"({\rtf1 a\bin99999999999 xyz})") << u"a"_s;
    // A negative \bin length reads no binary bytes, so xyz stays text.
    QTest::newRow("negative binary length") << QByteArray(R"({\rtf1 a\bin-5 xyz})") << u"axyz"_s;
    // Only font table content is present, so the text is empty, yet no error is set.
    QTest::newRow("font table never closed")
        << QByteArray(R"({\rtf1{\fonttbl{\f0 Arial;})") << QString();
    QTest::newRow("header only") << QByteArray(R"({\rtf1)") << QString();
}

// Damaged input reads to what it can, with the same checks as whole input.
void TestRtfReader::damagedInput()
{
    // Calls plainText directly, since QFETCH reads the current test's rows, whose columns share
    // plainText's names and types.
    plainText();
}

// Text in a code page that has no converter reads as Windows-1252, and the
// debug log says so, once for each such page.
void TestRtfReader::codePageWithoutConverter_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("log");

    // Code page 99999 has no converter, so both bytes read as Windows-1252, and the message is
    // logged once, not once per byte.
    QTest::newRow("unknown document code page")
        << QByteArray(R"({\rtf1\ansi\ansicpg99999 \'e9\par\'e9})") << u"\u00E9\n\u00E9"_s
        << QStringList{
               u"RTF import: no converter for code page 99999; its text is read as Windows-1252."_s};
    // Each font's character set leads to a code page; the two without a converter log one line
    // each.
    QTest::newRow("Mac Arabic and Johab fonts")
        << QByteArray(
               R"({\rtf1\mac{\fonttbl{\f1\fcharset84 A;}{\f2\fcharset130 J;}}\f1 \'e9\f2 \'e9})")
        << u"\u00E9\u00E9"_s
        << QStringList{
               u"RTF import: no converter for code page 10004; its text is read as Windows-1252."_s,
               u"RTF import: no converter for code page 1361; its text is read as Windows-1252."_s};
}

void TestRtfReader::codePageWithoutConverter()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(QStringList, log);
    LogCapture capture;
    QCOMPARE(RtfReader::plainText(rtf).text, text);
    // The log must hold exactly these lines, in this order.
    QCOMPARE(capture.lines, log);
}

void TestRtfReader::notRtf_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    // Text before the header, other than a byte-order mark and white space, makes the bytes not
    // RTF.
    QTest::newRow("plain text") << QByteArray("Hello {\\rtf1 world}");
    QTest::newRow("header cut short") << QByteArray("{\\rt");
    // The header check is case-sensitive.
    QTest::newRow("upper case") << QByteArray("{\\RTF1 x}");
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10);
}

void TestRtfReader::notRtf()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!RtfReader::isRtf(bytes));
    const RtfText result = RtfReader::plainText(bytes);
    QVERIFY(result.text.isEmpty());
    // Bytes that are not RTF give empty text and this error, unlike damaged RTF, which sets no
    // error.
    QCOMPARE(result.error, u"The text is not RTF: it does not begin with \"{\\rtf\"."_s);
}

void TestRtfReader::deepNesting()
{
    // Checks nesting far beyond normal depth with balanced, unclosed and surplus braces.
    const QByteArray open(200000, '{');
    const QByteArray close(200000, '}');
    QCOMPARE(RtfReader::plainText("{\\rtf1 a" + open + "b" + close + "c}").text, u"abc"_s);
    QCOMPARE(RtfReader::plainText("{\\rtf1 a" + open + "b").text, u"ab"_s);
    // The first surplus brace closes the document, so b is lost.
    QCOMPARE(RtfReader::plainText("{\\rtf1 a" + close + "b").text, u"a"_s);
}

// Mail programs nest thousands of groups deep; every group keeps its own
// destination and font however deep it sits.
void TestRtfReader::deepGroupsKeepTheirState()
{
    const QByteArray open(3000, '{');
    const QByteArray close(3000, '}');
    // Both star groups at depth 3000 are skipped, and b between them is kept.
    QCOMPARE(RtfReader::plainText("{\\rtf1 a" + open + "{\\*\\htmltag <p>}b{\\*\\htmltag </p>}" +
                                  close + "c}")
                 .text,
             u"abc"_s);
    QCOMPARE(RtfReader::plainText("{\\rtf1{\\fonttbl{\\f1\\fcharset204 X;}}" + open +
                                  "{\\f1\\'e0}\\'e0{\\uc0\\u1055}\\u1088?x" + close + "\\'e0}")
                 .text,
             u"\u0430\u00E0\u041F\u0440x\u00E0"_s);
}

// Every input that once crashed the reader (kept from fuzzing) reads again
// to some text.
void TestRtfReader::crashRegressions()
{
    // QFINDTESTDATA returns an empty string when it cannot find the folder.
    const QString folder = QFINDTESTDATA("../../fuzz/regressions/rtf");
    QVERIFY(!folder.isEmpty());
    const QFileInfoList files = QDir(folder).entryInfoList({"*.rtf"}, QDir::Files);
    QVERIFY(!files.isEmpty());
    for (const QFileInfo &info : files) {
        QFile file(info.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const RtfText result = RtfReader::plainText(bytes);
        // The output may hold no more UTF-16 units than the input has bytes.
        QVERIFY2(result.text.size() <= bytes.size(), qPrintable(info.fileName()));
        // Any lone surrogate must have become U+FFFD, so the text must be valid UTF-16.
        QVERIFY2(result.text.isValidUtf16(), qPrintable(info.fileName()));
    }
}

// No GUI is needed: the reader works on bytes alone.
QTEST_GUILESS_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
