#include "prompter/prompttext.h"

#include "platform/xmldom.h"
#include "script/eventboxes.h"
#include "script/scriptformat.h"
#include "script/xmlhelpers.h"

namespace {

const QChar lineend = QLatin1Char('\n');

bool sameWord(const QString &word, const char *expected)
{
    return word.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// The line that stands for an event tag, or nothing for the types that leave
// no trace (a FONT or BOX tag only changes what the left column shows).
QString eventLine(const XmlNode &tagrecord)
{
    using namespace scriptformat;
    using scriptglobals::findnodetotext;
    const QString type = findnodetotext(tagrecord, typeElement);
    QString words;
    if (sameWord(type, "V/O") || sameWord(type, "SOT") || sameWord(type, "PKG"))
        words = type + QLatin1Char(' ') + findnodetotext(tagrecord, durationElement);
    else if (sameWord(type, "REMOTE") || sameWord(type, "DVE"))
        words = type;
    else if (sameWord(type, "ANCHOR"))
        words = scriptglobals::shownlabel(findnodetotext(tagrecord, anchorLabelElement)) +
                QLatin1Char(' ') + findnodetotext(tagrecord, anchorNameElement);
    else if (sameWord(type, "FONT") || sameWord(type, "BOX"))
        return QString();
    else
        words = type;
    return QStringLiteral("[ ") + words + QStringLiteral(" ]") + lineend;
}

} // namespace

PromptText converttoprompttext(const QString &acktext)
{
    PromptText result;
    if (acktext.isEmpty())
        return result;
    XmlNode root;
    try {
        // One parse both tells XML from other text and gives the tree.
        root = XmlDocument::parse(acktext).documentElement();
    } catch (...) {
        result.text = acktext;
        result.problem = PromptText::Problem::NotXml;
        return result;
    }
    try {
        for (const XmlNode &child : root.children()) {
            if (child.isNamed(scriptformat::runElement, Qt::CaseInsensitive))
                // The writer doubles backslashes in runs; show each one once.
                result.text += scriptglobals::fromparsedtext(
                    scriptglobals::findnodetotext(child, scriptformat::textElement));
            else
                result.text += eventLine(child);
        }
    } catch (const XmlException &error) {
        result.problem = PromptText::Problem::XmlError;
        result.errormessage = error.message;
        result.errorline = error.line;
        result.errornode = error.node;
    } catch (...) {
        // What was converted so far is still worth prompting.
    }
    return result;
}
