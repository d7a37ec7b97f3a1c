#include "script/scriptreader.h"

#include "script/insertion.h"
#include "script/qzwg.h"
#include "script/scriptformat.h"
#include "script/textsurface.h"

namespace scriptglobals {

void renderdocument(const XmlNode &root, qzwg *field)
{
    const qzwg::ChangeBatch batch(field);
    fullreset(*field);
    for (const scriptformat::BodyItem &item : scriptformat::readbody(root)) {
        shortreset(*field);
        if (item.kind == scriptformat::BodyItem::Run) {
            if (!item.text.isEmpty())
                field->puttext(item.text);
        } else {
            doinsertr(field->parentwin, item.type, field, item.text);
        }
        shortreset(*field);
    }
}

} // namespace scriptglobals
