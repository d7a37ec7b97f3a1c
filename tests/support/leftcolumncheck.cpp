#include "support/leftcolumncheck.h"

#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "foundation/scriptglobals.h"
#include "videocolumn/leftfield.h"

#include <QAbstractTextDocumentLayout>
#include <QMap>
#include <QScrollBar>
#include <QTextBlock>
#include <optional>

QString misplacedfields(const docwin *window)
{
    const VovuRudir *text = window->WGMain;
    const int height = text->height();
    const int gap = 30 - scriptglobals::deffontsize;
    // The fields in view, by their tags' positions.
    QMap<int, const leftfield *> inview;
    for (const leftfield *field : window->mylfields()) {
        if (!field->isVisible() || field->parentwgobj.isNull())
            continue;
        if (field->parentwgobj.Offset() < 0)
            return QStringLiteral("a field shows a tag that is no longer in the text");
        // A field outside the column is not seen: one pushed below the view,
        // or the focused one, kept while its tag is out of view.
        if (field->y() >= height || field->y() + field->height() <= 0)
            continue;
        const int offset = field->parentwgobj.Offset();
        const int y = text->CharPosToY(offset);
        if (y < 0 || y > height)
            return QStringLiteral("the field at %1 belongs to the tag at %2 (y %3), not in view")
                .arg(field->y())
                .arg(offset)
                .arg(y);
        if (inview.contains(offset))
            return QStringLiteral("two fields for the tag at %1").arg(offset);
        if (!(field->drawnfrom == field->parentwgobj))
            return QStringLiteral("the field of the tag at %1 shows the tag at %2")
                .arg(offset)
                .arg(field->drawnfrom.Offset());
        inview.insert(offset, field);
    }
    // Each tag in view, in text order: its field at its line, or just below
    // the field of the tag in view before it; a tag above the view pushes
    // nothing.
    // Qt may answer a hit test from a layout it has not finished: at the
    // text's top, with the first paragraph it has not laid out yet. The
    // paragraph found is checked against its place, as the column does.
    const QAbstractTextDocumentLayout *layout = text->document()->documentLayout();
    const int scroll = text->verticalScrollBar()->value();
    QTextBlock first = text->document()->findBlock(text->CharPosAtXY(0, 0));
    while (first.previous().isValid() && layout->blockBoundingRect(first).top() > scroll)
        first = first.previous();
    const int from = first.position();
    std::optional<int> bottom; // of the field before
    qsizetype checked = 0;
    for (VovuRudirObject tag = text->FindNextObject(from - 1); !tag.isNull();
         tag = text->FindNextObject(tag.Offset())) {
        const int y = text->CharPosToY(tag.Offset());
        if (y > height)
            break;
        if (y < 0)
            continue;
        const int wanted = bottom ? qMax(y, *bottom + gap) : y;
        const leftfield *field = inview.value(tag.Offset());
        if (wanted >= height)
            break; // pushed below the view
        if (!field)
            return QStringLiteral("the tag at %1 (y %2) has no field").arg(tag.Offset()).arg(y);
        if (field->y() != wanted)
            return QStringLiteral("the field of the tag at %1 (y %2) stands at %3, not at %4")
                .arg(tag.Offset())
                .arg(y)
                .arg(field->y())
                .arg(wanted);
        if (bottom && field->y() < *bottom + qMin(gap, 0))
            return QStringLiteral("the field of the tag at %1 lies on the field above")
                .arg(tag.Offset());
        bottom = field->y() + field->height();
        ++checked;
    }
    if (checked != inview.size())
        return QStringLiteral("%1 fields in view, %2 of them beside tags in view")
            .arg(inview.size())
            .arg(checked);
    return QString();
}
