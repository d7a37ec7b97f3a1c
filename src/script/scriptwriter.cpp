#include "script/scriptwriter.h"

#include "platform/vovurudir.h"
#include "platform/xmldom.h"
#include "script/scriptformat.h"
#include "script/xmlhelpers.h"

namespace scriptformat {

bool iscentredkind(const QString &type)
{
    static const QStringList centred{QStringLiteral("V/O"), QStringLiteral("SOT"),
                                     QStringLiteral("PKG"), QStringLiteral("ANCHOR"),
                                     QStringLiteral("REMOTE"), QStringLiteral("DVE")};
    return centred.contains(type.toUpper());
}

bool iscentredrecord(const QString &tagrecord)
{
    if (tagrecord.isEmpty())
        return false;
    try {
        return iscentredkind(recordkind(XmlDocument::parse(tagrecord).documentElement()));
    } catch (const XmlException &) {
        return false;
    }
}

namespace {

// Whether the logical line that ends just before position end holds more
// than two characters: the test the insertion makes before a centred tag.
bool linelongbefore(const QString &text, qsizetype end)
{
    const qsizetype start = end == 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), end - 1) + 1;
    return end - start > 2;
}

} // namespace

void renderbody(const VovuRudir &column, QString &body)
{
    const QString text = column.Text();
    const auto appendrun = [&](qsizetype from, qsizetype to, bool trimstart, bool trimend) {
        if (to <= from)
            return;
        QString run = scriptglobals::sendtodb(text.mid(from, to - from));
        if (trimstart && run.startsWith(QLatin1Char('\n')))
            run.remove(0, 1);
        if (trimend && run.endsWith(QLatin1Char('\n')))
            run.chop(1);
        body += textrun(scriptglobals::striplowascii(run));
    };

    qsizetype after = 0; // the position just after the last tag handled
    bool aftercentred = false;
    for (VovuRudirObject tag = column.FindNextObject(-1); !tag.isNull();
         tag = column.FindNextObject(tag.Offset())) {
        const qsizetype at = tag.Offset();
        const QString record = tag.Attribute();
        const bool centred = iscentredrecord(record);
        const bool endsinlineend = at > after && text.at(at - 1) == QLatin1Char('\n');
        appendrun(after, at, aftercentred,
                  centred && endsinlineend && linelongbefore(text, at - 1));
        body += scriptglobals::striplowascii(record);
        after = at + 1;
        aftercentred = centred;
    }
    appendrun(after, text.size(), aftercentred, false);
}

QString renderbody(const VovuRudir &column)
{
    QString body;
    renderbody(column, body);
    return body;
}

} // namespace scriptformat
