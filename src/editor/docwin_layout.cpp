// The left-column layout pass: one left field beside each event tag in view.
#include "editor/docwin.h"

#include "editor/columnsplitter.h"
#include "platform/debuglog.h"
#include "script/qzwg.h"
#include "shell/scriptglobals.h"
#include "videocolumn/leftfield.h"

#include <QScopeGuard>
#include <QScrollBar>

leftfield *docwin::newleftfield()
{
    auto *field = new leftfield(m_leftcolumn);
    field->amrefreshing = true;
    field->setTextSize(WGMain->TextSize());
    field->setTextFont(WGMain->TextFont());
    field->resize(WindowSplitter1->Left() - 15, 0);
    field->document()->setDocumentMargin(3);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setFrameShape(QFrame::NoFrame);
    field->parentwin = this;
    return field;
}

void docwin::doscan(int start, bool reset)
{
    if (reset)
        mylfields.clear();
    DebugLog::write(QStringLiteral("Doing scan"));
    // A column never shown has no layout: every tag would seem in view.
    if (scriptglobals::doinginsert || isscanning || !WGMain->isVisible())
        return;
    std::optional<VovuRudirObject> lasttag;
    {
        isscanning = true;
        // Cleared on every way out, so one failure cannot stop all later passes.
        const auto done = qScopeGuard([this] { isscanning = false; });
        lasttag = placefields(start);
    }
    // Outside the pass: a smaller scroll range may move the view, and the
    // pass that this runs places the fields anew.
    if (lasttag)
        fitscrollroom(*lasttag);
}

// Fields are pushed below each other, so near the end of the text they can
// run past it. The column scrolls on until the last tag stands at the top of
// the view: there its field is the first one in view, placed beside it.
void docwin::fitscrollroom(const VovuRudirObject &lasttag)
{
    if (lasttag.isNull()) {
        WGMain->setScrollRoom(0);
        return;
    }
    QScrollBar *scroll = WGMain->verticalScrollBar();
    const int tagtop =
        WGMain->CharPosToXY(lasttag.Offset()).y() - WGMain->viewport()->y() + scroll->value();
    WGMain->setScrollRoom(tagtop - (WGMain->TextHeight() - WGMain->viewport()->height()));
}

std::optional<VovuRudirObject> docwin::placefields(int start)
{
    scriptglobals::consoleit(2, QStringLiteral("DoScan"));

    const int height = WGMain->height();
    // The last position in view: a tag after it is below the view, which is
    // known without laying out the text down to the tag.
    const int lastinview = WGMain->CharPosAtXY(WGMain->width(), height);
    VovuRudirObject lasttag;
    int n = 0;
    for (VovuRudirObject tag = WGMain->FindNextObject(start == 0 ? -1 : start); !tag.isNull();
         tag = WGMain->FindNextObject(tag.Offset())) {
        lasttag = tag;
        if (tag.Offset() > lastinview) {
            hidefrom(n);
            return std::nullopt;
        }
        const int y = WGMain->CharPosToXY(tag.Offset()).y();
        if (y < 0)
            continue;
        if (y > height) {
            hidefrom(n);
            return std::nullopt;
        }
        scriptglobals::consoleit(2, QStringLiteral("DOSCAN %1 %2").arg(y).arg(height));

        leftfield *field = mylfields.value(n);
        const bool created = !field;
        if (created)
            field = newleftfield();
        // The focused field is not rebuilt under the user's typing, unless it
        // is about to stand for another tag: then its notes go to the tag it
        // was built from, and it shows the new tag's content.
        const bool rebound = !created && !(field->parentwgobj == tag);
        if (rebound && field == curselfield)
            field->store();
        field->parentwgobj = tag;
        if (created)
            mylfields.append(field);

        // Both columns start at the same height, so a tag's y is its field's top.
        int top = y;
        if (n > 0) {
            const leftfield *above = mylfields.at(n - 1);
            top = qMax(top, above->y() + above->height() - scriptglobals::deffontsize + 30);
        }
        const QRect wanted(10, top, WindowSplitter1->Left() - 15, field->height());
        if (field->geometry() != wanted)
            field->setGeometry(wanted);
        field->amrefreshing = false;
        if (field != curselfield || rebound)
            field->renderfromparent();
        if (!field->isVisible()) {
            field->show();
            field->ReFresh();
        }
        ++n;
    }
    hidefrom(n);
    return lasttag;
}

void docwin::hidefrom(int n)
{
    for (int i = n; i < mylfields.size(); ++i) {
        scriptglobals::consoleit(2, QStringLiteral("DOSCAN HIDE Field %1").arg(i));
        mylfields.at(i)->hide();
    }
}
