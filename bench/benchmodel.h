#pragma once
// The script the benchmarks work on: 10,000 words and 300 event tags of every
// kind ("1x"), and the same body repeated 4 and 16 times (64 for some), each written once to
// a temporary file. Model code only: no widget is made.
#include "foundation/scriptglobals.h"
#include "platform/debuglog.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/fontsubstitutes.h"
#include "script/insertion.h"
#include "script/scriptdocument.h"
#include "script/scriptformat.h"
#include "script/scriptwriter.h"
#include "script/tagpictures.h"
#include "script/textsurface.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>

#include <iterator>
#include <map>

namespace benchscript {

inline constexpr int basewords = 10000;
inline constexpr int basetags = 300;
inline constexpr int scales[] = {1, 4, 16};
// Operations that have to stay linear are also measured at this scale.
inline constexpr int largescale = 64;

inline const char *const words[] = {
    "the",    "council", "voted",    "tonight",  "to",    "reopen",    "harbour", "bridge",
    "after",  "months",  "of",       "repairs",  "crews", "said",      "traffic", "would",
    "return", "by",      "Friday's", "rush",     "hour",  "and",       "the",     "mayor",
    "called", "it",      "\"a",      "relief\"", "for",   "commuters", "café",    "owners",
    "on",     "Main",    "Street",   "agree",    "<sort", "of>",       "&",       "back\\slash",
};

inline const char *const kindwords[] = {"V/O",  "SOT",    "PKG",    "BOX",
                                        "FONT", "ANCHOR", "REMOTE", "DVE"};

inline QString clip(int n)
{
    return QStringLiteral(
               "<clip><name>clip%1.mov</name><displayname></displayname><volume></volume>"
               "<path>/Volumes/News/clips/clip%1.mov</path><id></id><mosid></mosid>"
               "<duration>0:%2</duration><frames>%3</frames><seconds>%4</seconds>"
               "<thumbpos>2</thumbpos><thumbdata></thumbdata></clip>")
        .arg(n)
        .arg(10 + n % 50)
        .arg((10 + n % 50) * 30)
        .arg(10 + n % 50);
}

// The full form of an event record of the kind, with a note before it in
// the tag's left field.
inline QString tagrecord(const QString &kind, int n)
{
    QString event = QStringLiteral("<tarvoobj><type>") + kind + QStringLiteral("</type>");
    if (kind == QLatin1String("V/O") || kind == QLatin1String("SOT") ||
        kind == QLatin1String("PKG")) {
        event += clip(n);
    } else if (kind == QLatin1String("BOX")) {
        event += QStringLiteral("<clip><name>map%1.png</name><graphictype>Box Left</graphictype>"
                                "<graphictypeindex>1</graphictypeindex><displayname></displayname>"
                                "<volume></volume><path>/Volumes/News/gfx/map%1.png</path><id></id>"
                                "<mosid></mosid><starttime>0:1_</starttime><thumbdata></thumbdata>"
                                "<note>lower third</note></clip>")
                     .arg(n);
    } else if (kind == QLatin1String("FONT")) {
        event += QStringLiteral("<time>0:05</time><template>1</template>"
                                "<field><number>0</number><text>Reporter %1</text></field>"
                                "<field><number>1</number><text>Harbour Bridge</text></field>")
                     .arg(n);
    } else if (kind == QLatin1String("ANCHOR")) {
        event += QStringLiteral("<duration>0:20</duration><anchorname>Anchor 1</anchorname><note>"
                                "</note><anchorlabel>Anchor 1</anchorlabel><anchorindex>0"
                                "</anchorindex>");
    } else {
        const QString prefix = kind.toLower(); // remote, dve
        event +=
            QStringLiteral("<duration>1:00</duration><note>line %1</note><%2label>ENG</%2label>"
                           "<%2index>1</%2index>")
                .arg(n)
                .arg(prefix);
    }
    event += QStringLiteral("</tarvoobj>");
    return QStringLiteral("<tarvoobj><tarvotext><text>note %1 &amp; cue\n</text></tarvotext>")
               .arg(n) +
           event + QStringLiteral("</tarvoobj>");
}

// The text of one stretch between tags: count words, with a line end now and
// then and a blank line at times.
inline QString stretch(int from, int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        const int w = from + i;
        text += QString::fromUtf8(words[w % std::size(words)]);
        text += w % 23 == 22 ? (w % 3 == 0 ? QStringLiteral("\n\n") : QStringLiteral("\n"))
                             : QStringLiteral(" ");
    }
    return text;
}

// The script at 1x, put into a right column's document tag by tag as typing
// and inserting would. Its column begins with text and ends with a tag, so
// the body repeated is the body of a longer script.
inline QString basebody()
{
    ScriptDocument column;
    QTextCursor caret(&column);
    int written = 0;
    for (int t = 0; t < basetags; ++t) {
        const int count = basewords * (t + 1) / basetags - written;
        scriptglobals::puttext(caret, stretch(written, count));
        written += count;
        const QString kind = QString::fromLatin1(kindwords[t % std::size(kindwords)]);
        scriptglobals::doinsertr(kind, caret, tagrecord(kind, t));
    }
    return scriptformat::renderbody(column);
}

struct Script {
    QString path;
    QByteArray bytes;
};

// The script file at a scale, written once into a temporary folder.
inline const Script &script(int scale)
{
    static QTemporaryDir folder;
    static const QString body = basebody();
    static std::map<int, Script> made;
    auto found = made.find(scale);
    if (found == made.end()) {
        Script s;
        s.path = folder.filePath(QStringLiteral("script-%1x.tsc").arg(scale));
        s.bytes = (scriptformat::head + body.repeated(scale) + scriptformat::tail).toUtf8();
        QFile file(s.path);
        if (!file.open(QIODevice::WriteOnly) || file.write(s.bytes) != s.bytes.size())
            qFatal("cannot write %s", qPrintable(s.path));
        found = made.emplace(scale, s).first;
    }
    return found->second;
}

// What every benchmark program sets up once its application is made: the
// program's pictures, the preference defaults without reading the user's
// preferences file, no dialog that waits and no debug log.
inline void setup(Dialogs &silent)
{
    Folders::setResourcesFolder(QStringLiteral(TARVO_RESOURCES_DIR));
    FontSubstitutes::install();
    scriptglobals::deffont = QStringLiteral("Geneva");
    scriptglobals::deffontsize = 16;
    scriptglobals::buildtagpics();
    Dialogs::setCurrent(&silent);
    DebugLog::setSink([](const QString &) {});
}

// Runs the platform offscreen unless the environment names one.
inline int offscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return 0;
}

} // namespace benchscript
