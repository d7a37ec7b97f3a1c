// The document window's timing line (words, read time, video time, total),
// and what a change of a tag's record does to the window: its left field
// drawn again, its picture, and the video time.
#include "editor/docwin.h"

#include "editor/qzwg.h"
#include "editor/wordtally.h"
#include "foundation/scriptglobals.h"
#include "script/insertion.h"
#include "script/scriptformat.h"
#include "script/timing.h"
#include "script/videotally.h"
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
QString eventsOf(const QString &record)
{
    static const QString open = scriptformat::startTag(scriptformat::runElement);
    static const QString close = scriptformat::endTag(scriptformat::runElement);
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

// The text of a record's first type element, found without a parse: the
// tag's picture changes only with it.
QStringView firstType(const QString &record)
{
    static const QString open = scriptformat::startTag(scriptformat::typeElement);
    const qsizetype start = record.indexOf(open);
    if (start < 0)
        return {};
    const qsizetype from = start + open.size();
    const qsizetype end = record.indexOf(QLatin1Char('<'), from);
    return end < 0 ? QStringView() : QStringView(record).mid(from, end - from);
}

} // namespace

void docwin::getvideotime()
{
    m_video->recount();
    showvideotime();
}

void docwin::setTagSeconds(const QList<qint64> &seconds)
{
    m_video->setcounted(seconds);
    showvideotime();
}

void docwin::followRecord(const VovuRudirObject &tag, const QString &before)
{
    // A field drawn anew may change height, and the pass that follows
    // reorders and grows the list.
    const QList<leftfield *> fields = mylfields;
    for (leftfield *field : fields) {
        if (field->parentwgobj == tag)
            field->renderfromparent();
    }
    const QString record = tag.Attribute();
    if (eventsOf(record) == eventsOf(before))
        return;
    // A type element written otherwise, or none, is told by a parse.
    const QStringView type = firstType(record);
    if (type.isEmpty() || type != firstType(before)) {
        // The tag shows its first event's kind, as it will when the script
        // is opened again.
        const QImage picture = scriptglobals::tagpicturefor(record);
        if (!picture.isNull() && picture.cacheKey() != tag.Picture().cacheKey()) {
            VovuRudirObject(tag).setPicture(picture);
            // Another height moves the tags below, and Qt reports no edit.
            doscan(0, false);
        }
    }
    m_video->rereadTag(tag);
    showvideotime();
}

void docwin::queuevideotime()
{
    if (m_videotimequeued)
        return;
    m_videotimequeued = true;
    QMetaObject::invokeMethod(this, &docwin::showvideotime, Qt::QueuedConnection);
}

void docwin::showvideotime()
{
    m_videotimequeued = false;
    videosecs = timing::clampseconds(m_video->seconds());
    Videotime = timing::timetext(videosecs);
    updatedisplay();
}

void docwin::updatedisplay()
{
    totalsec = timing::clampseconds(qint64(videosecs) + readsec);
    timing_dis->setText(
        timing::timingline(wordcount, readtime, scriptglobals::wpm, Videotime, totalsec));
}
