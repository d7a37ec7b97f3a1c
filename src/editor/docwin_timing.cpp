// The document window's timing line: words, read time, video time, total.
#include "editor/docwin.h"

#include "editor/qzwg.h"
#include "editor/wordtally.h"
#include "script/timing.h"
#include "shell/foundation/scriptglobals.h"
#include "videocolumn/leftfield.h"

#include <QLabel>

void docwin::countwords()
{
    wordcount = WGMain->Length() < 1 ? 0 : m_words->words();
    readsec = timing::readseconds(wordcount, scriptglobals::wpm);
    readtime = timing::timetext(readsec);
    updatedisplay();
}

namespace {

// A tag record without its notes: typing a note changes no video time, and
// finding that out needs no parse.
QString eventsof(const QString &record)
{
    static const QString open = QStringLiteral("<tarvotext>");
    static const QString close = QStringLiteral("</tarvotext>");
    QString events;
    events.reserve(record.size());
    qsizetype from = 0;
    for (qsizetype at = record.indexOf(open); at >= 0; at = record.indexOf(open, from)) {
        const qsizetype end = record.indexOf(close, at);
        if (end < 0)
            break;
        events += QStringView(record).mid(from, at - from);
        from = end + close.size();
    }
    events += QStringView(record).mid(from);
    return events;
}

} // namespace

void docwin::getvideotime()
{
    m_tagseconds.clear();
    qint64 sum = 0;
    for (const ScriptDocument::PlacedObject &tag : script()->ObjectsInOrder()) {
        const QString record = tag.object.Attribute();
        const qint64 seconds = timing::videoseconds({record});
        m_tagseconds.insert(tag.object, {eventsof(record), seconds});
        sum += seconds;
    }
    m_videosum = sum;
    setVideoSeconds(sum);
}

void docwin::recordchanged(const VovuRudirObject &tag)
{
    for (leftfield *field : std::as_const(mylfields)) {
        if (field->parentwgobj == tag)
            field->renderfromparent();
    }
    // Only the changed record is read again, unless an edit of the text may
    // have removed or brought back tags since the last count.
    const auto known = m_tagseconds.find(tag);
    if (known == m_tagseconds.end()) {
        getvideotime();
        return;
    }
    const QString record = tag.Attribute();
    QString events = eventsof(record);
    if (events == known->events)
        return;
    const qint64 seconds = timing::videoseconds({record});
    m_videosum += seconds - known->seconds;
    *known = {std::move(events), seconds};
    setVideoSeconds(m_videosum);
}

void docwin::forgettagseconds(int position, int removed, int added)
{
    if (m_tagseconds.isEmpty())
        return;
    bool tags = removed > 0;
    for (int i = 0; i < added && !tags; ++i)
        tags = script()->characterAt(position + i) == QChar::ObjectReplacementCharacter;
    if (tags)
        m_tagseconds.clear();
}

void docwin::setVideoSeconds(qint64 seconds)
{
    videosecs = timing::clampseconds(seconds);
    Videotime = timing::timetext(videosecs);
    updatedisplay();
}

void docwin::updatedisplay()
{
    totalsec = timing::clampseconds(qint64(videosecs) + readsec);
    timing_dis->setText(
        timing::timingline(wordcount, readtime, scriptglobals::wpm, Videotime, totalsec));
}
