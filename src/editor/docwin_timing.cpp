// The document window's timing line (words, read time, video time, total),
// and what a change of a tag's record does to the window: its left field
// drawn again, its picture, and the video time.
#include "editor/docwin.h"

#include "editor/qzwg.h"
#include "editor/wordtally.h"
#include "foundation/scriptglobals.h"
#include "script/scriptformat.h"
#include "script/timing.h"
#include "script/videotally.h"

#include <QLabel>

void docwin::countwords()
{
    wordcount = WGMain->Length() < 1 ? 0 : m_words->words();
    readsec = timing::readseconds(wordcount, scriptglobals::wpm);
    readtime = timing::timetext(readsec);
    updatedisplay();
}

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
    if (scriptformat::recordevents(tag.Attribute()) == scriptformat::recordevents(before))
        return;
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
