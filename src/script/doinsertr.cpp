#include "foundation/scriptglobals.h"
#include "platform/xmldom.h"
#include "script/insertion.h"
#include "script/scriptdocument.h"
#include "script/scriptformat.h"
#include "script/tagpictures.h"
#include "script/textsurface.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVarLengthArray>
#include <algorithm>

namespace scriptglobals {

namespace {

enum class Step {
    Left,         // the caret's paragraph left-aligned
    Centre,       // ... centred
    TypingLeft,   // "left" given to the typing style
    TypingCentre, // "cent" given to the typing style
    FullReset,
    ShortReset,
    LineEndTest, // a line end unless the caret's line holds at most two characters
    LineEnd,
    Tag,
    AfterText,
};

struct StepOf {
    Step step;
    bool newonly = false; // only for a new event tag (empty tag record)
};

struct Kind {
    QString word;
    int picture;
    QString templaterecord;
    QString aftertext;
    QList<StepOf> steps;
};

QString tagOf(const QString &events)
{
    return scriptformat::element(scriptformat::recordElement, events);
}

QString clipRecord(const QString &type, const QString &last)
{
    using namespace scriptformat;
    return tagOf(element(typeElement, type) + element(clipElement, newClipFields + last));
}

QString bareEvent(const QString &type)
{
    return tagOf(scriptformat::element(scriptformat::typeElement, type));
}

const QList<Kind> &kinds()
{
    using S = Step;
    // Built once, with the table: every tag inserted asks for the table.
    static const QString duration =
        scriptformat::element(scriptformat::durationElement, QStringLiteral("0:00"));
    static const QList<Kind> table = {
        {QStringLiteral("V/O"),
         2,
         tagOf(clipRecord(QStringLiteral("V/O"), duration)),
         QString(),
         {{S::Left},
          {S::FullReset},
          {S::LineEndTest},
          {S::Centre},
          {S::FullReset},
          {S::Tag},
          {S::Centre},
          {S::FullReset},
          {S::LineEnd},
          {S::Left},
          {S::FullReset}}},
        {QStringLiteral("FONT"),
         0,
         tagOf(bareEvent(QStringLiteral("FONT"))),
         QStringLiteral(" "),
         {{S::Tag}, {S::AfterText, true}, {S::Left}, {S::FullReset}}},
        {QStringLiteral("SOT"),
         5,
         tagOf(clipRecord(QStringLiteral("SOT"), duration)),
         QStringLiteral("\nIN:\n\nOUT:...\n\n"),
         {{S::LineEndTest},
          {S::Centre},
          {S::FullReset},
          {S::Tag},
          {S::LineEnd},
          {S::Left},
          {S::FullReset},
          {S::AfterText, true},
          {S::Left, true},
          {S::FullReset, true}}},
        {QStringLiteral("BOX"),
         0,
         tagOf(
             clipRecord(QStringLiteral("BOX"), scriptformat::element(scriptformat::startTimeElement,
                                                                     QStringLiteral("0:00")))),
         QStringLiteral(" "),
         {{S::Tag}, {S::Left}, {S::FullReset}, {S::AfterText, true}}},
        {QStringLiteral("PKG"),
         4,
         tagOf(clipRecord(QStringLiteral("PKG"), duration) + bareEvent(QStringLiteral("FONT"))),
         QStringLiteral("\n\nOUT: cue?\n"),
         {{S::LineEndTest},
          {S::Centre},
          {S::FullReset},
          {S::Tag},
          {S::Centre},
          {S::FullReset},
          {S::LineEnd},
          {S::Left},
          {S::FullReset},
          {S::AfterText, true},
          {S::Left, true},
          {S::FullReset, true}}},
        {QStringLiteral("ANCHOR"),
         1,
         tagOf(bareEvent(QStringLiteral("ANCHOR"))),
         QString(),
         {{S::LineEndTest},
          {S::Centre},
          {S::FullReset},
          {S::Tag},
          {S::LineEnd},
          {S::Left},
          {S::FullReset}}},
        {QStringLiteral("REMOTE"),
         9,
         tagOf(bareEvent(QStringLiteral("REMOTE"))),
         QString(),
         {{S::LineEndTest},
          {S::ShortReset},
          {S::Centre},
          {S::Tag},
          {S::LineEnd},
          {S::Left},
          {S::ShortReset}}},
        {QStringLiteral("DVE"),
         10,
         tagOf(bareEvent(QStringLiteral("DVE"))),
         QString(),
         {{S::LineEndTest},
          {S::ShortReset},
          {S::TypingCentre},
          {S::Tag},
          {S::LineEnd},
          {S::TypingLeft},
          {S::ShortReset}}},
    };
    return table;
}

const Kind *knownkind(const QString &typeword)
{
    // Files hold the words as the table spells them: found by their hash,
    // which costs the least, for every tag of an opened script.
    static const QHash<QString, const Kind *> spelt = [] {
        QHash<QString, const Kind *> words;
        for (const Kind &kind : kinds())
            words.insert(kind.word, &kind);
        return words;
    }();
    if (const Kind *kind = spelt.value(typeword))
        return kind;
    for (const Kind &kind : kinds()) {
        if (kind.word.compare(typeword, Qt::CaseInsensitive) == 0)
            return &kind;
    }
    return nullptr;
}

// A tag record that names no event type the program knows: notes whose
// events were all deleted, or an event of a newer version or of a hand edit.
// It is still the user's work, so it is kept as it is.
bool isrecordelement(const XmlNode &root)
{
    return root.name().compare(scriptformat::recordElement, Qt::CaseInsensitive) == 0;
}

// A tag of an event type this version does not know: a grey bar within the
// line, like FONT.
const Kind *greybar()
{
    return &kinds().at(1);
}

// A tag whose events were all deleted: a plate, so that its notes stay easy
// to see and to click, within the line it stands in.
const Kind *notesonly()
{
    static const Kind kind{QString(), 11, QString(), QString(), {{Step::Tag}, {Step::FullReset}}};
    return &kind;
}

// The kind of a tag record whose type word is unknown: notes alone, or an
// event of a kind this version does not know.
const Kind *unknownkind(const XmlNode &tagrecord)
{
    for (XmlNode child = tagrecord.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && isrecordelement(child))
            return greybar();
    }
    return notesonly();
}

const Kind *kindfor(const QString &typeword, const XmlNode &tagrecord)
{
    if (const Kind *kind = knownkind(typeword))
        return kind;
    return isrecordelement(tagrecord) ? unknownkind(tagrecord) : nullptr;
}

const Kind *kindfor(const QString &typeword, const QString &tagrecord)
{
    if (const Kind *kind = knownkind(typeword))
        return kind;
    if (tagrecord.isEmpty())
        return nullptr;
    try {
        return kindfor(typeword, XmlDocument::parse(tagrecord).documentElement());
    } catch (const XmlException &) {
        return nullptr;
    }
}

// Whether the logical line holding the cursor (the text between two line
// ends, however it wraps) has more than two characters. Three characters
// around the cursor tell, each looked up alone: copying the paragraph's text
// for every tag made filling a long column slow. At the end of a paragraph
// the run began itself, which holds no soft line end, the cursor's place in
// it tells alone.
bool linelong(const QTextCursor &cursor, const TypingStyle &style)
{
    if (style.ownparagraph())
        return cursor.positionInBlock() > 2;
    const QTextDocument *document = cursor.document();
    const int at = cursor.selectionStart();
    const QTextBlock paragraph = document->findBlock(at);
    const int start = paragraph.position();
    const int end = start + paragraph.length() - 1; // the paragraph's end is no character of it
    const auto inthisline = [document](int position) {
        return document->characterAt(position) != QChar::LineSeparator;
    };
    int count = 0;
    for (int p = at - 1; count < 3 && p >= start && inthisline(p); --p)
        ++count;
    for (int p = at; count < 3 && p < end && inthisline(p); ++p)
        ++count;
    return count > 2;
}

// The two paragraph styles tags use, built once: every tag aligns its
// paragraph a few times.
const QTextBlockFormat &leftstyle()
{
    static const QTextBlockFormat style = ScriptDocument::ParagraphStyle(QStringLiteral("left"));
    return style;
}

const QTextBlockFormat &centrestyle()
{
    static const QTextBlockFormat style = ScriptDocument::ParagraphStyle(QStringLiteral("cent"));
    return style;
}

// The format of a paragraph of that format given the style. A format merged
// anew is one the document hashes again to find it; the one kept from the
// last merge with the style is the same, its hash known.
const QTextBlockFormat &merged(const QTextBlockFormat &paragraph, const QTextBlockFormat &style)
{
    struct Merge {
        QTextBlockFormat paragraph;
        QTextBlockFormat merged;
    };
    static Merge left{QTextBlockFormat(), leftstyle()};
    static Merge centre{QTextBlockFormat(), centrestyle()};
    Merge &merge = &style == &centrestyle() ? centre : left;
    if (!(merge.paragraph == paragraph)) {
        merge.paragraph = paragraph;
        merge.merged = paragraph;
        merge.merged.merge(style);
    }
    return merge.merged;
}

// As one of a run of insertions at the cursor.
void align(QTextCursor &cursor, const QTextBlockFormat &style, TypingStyle &typingstyle)
{
    // A tag's steps often align the paragraph as it already is: merging the
    // same alignment again would still cost a format change in the document.
    const QTextBlockFormat now = typingstyle.paragraph(cursor);
    if (!cursor.hasSelection() && now.hasProperty(QTextFormat::BlockAlignment) &&
        now.alignment() == style.alignment())
        return;
    cursor.mergeBlockFormat(style);
    if (!cursor.hasSelection())
        typingstyle.paragraphformat(merged(now, style));
}

void align(QTextCursor &cursor, const QTextBlockFormat &style)
{
    TypingStyle typingstyle;
    align(cursor, style, typingstyle);
}

// The paragraph style of an alignment step; null for every other step.
const QTextBlockFormat *alignmentof(Step step)
{
    switch (step) {
    case Step::Left:
    case Step::TypingLeft:
        return &leftstyle();
    case Step::Centre:
    case Step::TypingCentre:
        return &centrestyle();
    default:
        return nullptr;
    }
}

// A line end, as puttext puts it in; the new line gets the style given, if
// any, as it is made: aligning it afterwards would be a second change of the
// document, and opening a script makes two for every tag.
void lineend(QTextCursor &cursor, const QTextBlockFormat *style, TypingStyle &typingstyle)
{
    const bool script = qobject_cast<ScriptDocument *>(cursor.document());
    if (!style || cursor.hasSelection() || !script) {
        puttext(cursor, QStringLiteral("\n"), typingstyle);
        typingstyle.paragraphbegun();
        if (style)
            align(cursor, *style, typingstyle);
        return;
    }
    const QTextBlockFormat &line = merged(typingstyle.paragraph(cursor), *style);
    QTextCharFormat &typing = typingstyle.typing(cursor);
    if (typing.hasProperty(QTextFormat::ObjectType)) // as inserted text drops it
        typing.clearProperty(QTextFormat::ObjectType);
    cursor.insertBlock(line, typing);
    typingstyle.inserted(cursor);
    typingstyle.paragraphformat(line);
    typingstyle.paragraphbegun();
}

// The steps of the kind, if any, at the cursor; puttag puts the tag itself in.
template <class PutTag>
void insertsteps(const Kind *kind, bool isnew, QTextCursor &cursor, TypingStyle &style,
                 const PutTag &puttag)
{
    const ScriptDocument::Filling filling(qobject_cast<ScriptDocument *>(cursor.document()));
    if (!kind || cursor.isNull())
        return;
    QVarLengthArray<Step, 16> steps;
    for (const StepOf &s : kind->steps) {
        if (!s.newonly || isnew)
            steps.append(s.step);
    }
    for (qsizetype i = 0; i < steps.size(); ++i) {
        // The alignment that follows a line end goes with it.
        const QTextBlockFormat *nextalignment =
            i + 1 < steps.size() ? alignmentof(steps.at(i + 1)) : nullptr;
        switch (steps.at(i)) {
        case Step::Left:
        case Step::TypingLeft:
        case Step::Centre:
        case Step::TypingCentre:
            align(cursor, *alignmentof(steps.at(i)), style);
            break;
        case Step::FullReset:
            style.fullreset(cursor);
            break;
        case Step::ShortReset:
            style.shortreset(cursor);
            break;
        case Step::LineEndTest:
            if (linelong(cursor, style)) {
                lineend(cursor, nextalignment, style);
                i += nextalignment ? 1 : 0;
            }
            break;
        case Step::LineEnd:
            lineend(cursor, nextalignment, style);
            i += nextalignment ? 1 : 0;
            break;
        case Step::Tag:
            puttag();
            break;
        case Step::AfterText:
            puttext(cursor, kind->aftertext, style);
            break;
        }
    }
}

} // namespace

bool insertstag(const QString &typeword, const XmlNode &tagrecord)
{
    return kindfor(typeword, tagrecord);
}

namespace {

// Whether the tag at the cursor stands alone in its paragraph; only the tag's
// own paragraph counts, whatever went in after it.
bool standsalone(QTextCursor &tag)
{
    tag.clearSelection();
    return tag.block().length() == 2; // the tag and the paragraph's end
}

const Kind *kindofrecord(const QString &tagrecord)
{
    try {
        const XmlNode root = XmlDocument::parse(tagrecord).documentElement();
        return kindfor(scriptformat::recordkind(root), root);
    } catch (const XmlException &) {
        return nullptr;
    }
}

} // namespace

void centrelonetag(QTextCursor &tag)
{
    if (standsalone(tag))
        align(tag, centrestyle());
}

void alignlonetag(QTextCursor &tag, const QString &tagrecord)
{
    const Kind *kind = kindofrecord(tagrecord);
    if (!kind || !standsalone(tag))
        return;
    const bool centred = kind == notesonly() ||
                         std::any_of(kind->steps.cbegin(), kind->steps.cend(), [](const StepOf &s) {
                             return alignmentof(s.step) == &centrestyle();
                         });
    align(tag, centred ? centrestyle() : leftstyle());
}

QImage tagpicturefor(const QString &tagrecord)
{
    const Kind *kind = kindofrecord(tagrecord);
    return kind ? tagpicture(kind->picture) : QImage();
}

void doinsertr(const QString &typeword, QTextCursor &cursor, const QString &tagrecord)
{
    TypingStyle style;
    const Kind *kind = kindfor(typeword, tagrecord);
    const bool isnew = tagrecord.isEmpty();
    insertsteps(kind, isnew, cursor, style, [&] {
        // A missing picture leaves an empty one: the tag and its record still go in.
        putpictstring(cursor, isnew ? kind->templaterecord : tagrecord, tagpicture(kind->picture),
                      style);
    });
}

bool doinsertr(const QString &typeword, QTextCursor &cursor, const XmlNode &tagrecord,
               TypingStyle &style)
{
    const Kind *kind = kindfor(typeword, tagrecord);
    insertsteps(kind, false, cursor, style,
                [&] { putpictstring(cursor, tagrecord, tagpicture(kind->picture), style); });
    return kind == notesonly();
}

} // namespace scriptglobals
