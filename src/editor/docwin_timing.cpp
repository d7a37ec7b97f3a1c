// The document window's timing line: words, read time, video time, total.
#include "editor/docwin.h"

#include "editor/qzwg.h"
#include "editor/wordtally.h"
#include "script/timing.h"
#include "shell/foundation/scriptglobals.h"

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
    setVideoSeconds(timing::videoseconds(timing::tagrecords(*WGMain->scriptDocument())));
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
