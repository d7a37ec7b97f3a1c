#include "support/leftcolumncheck.h"

#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "foundation/scriptglobals.h"
#include "videocolumn/leftfield.h"

#include <QMap>
#include <limits>

QString misplacedfields(const docwin *window)
{
    const VovuRudir *text = window->WGMain;
    const int height = text->height();
    const int gap = 30 - scriptglobals::deffontsize;
    // The fields in view or beside a tag in view, by their tags' positions.
    QMap<int, const leftfield *> inview;
    for (const leftfield *field : std::as_const(window->mylfields)) {
        if (!field->isVisible() || field->parentwgobj.isNull())
            continue;
        if (field->parentwgobj.Offset() < 0)
            return QStringLiteral("a field shows a tag that is no longer in the text");
        // A field outside the column is not seen: one pushed below the view,
        // or the focused one, kept while its tag is out of place.
        if (field->y() >= height || field->y() + field->height() <= 0)
            continue;
        const int offset = field->parentwgobj.Offset();
        if (inview.contains(offset))
            return QStringLiteral("two fields for the tag at %1").arg(offset);
        if (!(field->drawnfrom == field->parentwgobj))
            return QStringLiteral("the field of the tag at %1 shows the tag at %2")
                .arg(offset)
                .arg(field->drawnfrom.Offset());
        inview.insert(offset, field);
    }
    // Every tag from the top of the view to its bottom has one, until the
    // fields run on below the view.
    const int first = text->CharPosAtXY(0, 0);
    int chainbottom = std::numeric_limits<int>::min() / 2;
    for (const leftfield *field : std::as_const(inview)) {
        if (text->CharPosToY(field->parentwgobj.Offset()) < 0)
            chainbottom = qMax(chainbottom, field->y() + field->height());
    }
    for (VovuRudirObject tag = text->FindNextObject(first - 1); !tag.isNull();
         tag = text->FindNextObject(tag.Offset())) {
        const int y = text->CharPosToY(tag.Offset());
        if (y >= height || chainbottom + gap >= height)
            break;
        if (const leftfield *field = inview.value(tag.Offset()))
            chainbottom = field->y() + field->height();
        else if (y >= 0)
            return QStringLiteral("the tag at %1 (y %2) has no field").arg(tag.Offset()).arg(y);
    }
    const int tags = text->GetObjectCount();
    const int lasty = tags > 0 ? text->CharPosToY(text->GetObject(tags - 1).Offset()) : 0;
    const leftfield *previous = nullptr;
    for (auto it = inview.cbegin(); it != inview.cend(); ++it) {
        const leftfield *field = it.value();
        const int y = text->CharPosToY(it.key());
        const QString where = QStringLiteral("the field of the tag at %1 (y %2) stands at %3")
                                  .arg(it.key())
                                  .arg(y)
                                  .arg(field->y());
        if (y > height)
            return where + QStringLiteral(", its tag below the view");
        // Pushed, if at all, by the fields of its own screen: of the view's,
        // or of the last tag's when the view is past it.
        if (y < qMin(0, lasty) - height)
            return where + QStringLiteral(", its tag more than a screen above the view");
        // The field of the tag before, when that tag is the one just before.
        const bool next =
            previous && text->FindNextObject(previous->parentwgobj.Offset()) == field->parentwgobj;
        if (next) {
            if (field->y() != qMax(y, previous->y() + previous->height() + gap))
                return where + QStringLiteral(", not beside its tag or below the field above");
        } else if (y >= 0 ? field->y() < y || field->y() > qMax(y, gap) : field->y() < y) {
            // Pushed, if at all, by fields that end above the view.
            return where + QStringLiteral(", not beside its tag");
        }
        if (previous && field->y() < previous->y() + previous->height() + qMin(gap, 0))
            return where + QStringLiteral(", on the field above");
        previous = field;
    }
    return QString();
}
