#include "videocolumn/leftfield.h"

#include "platform/debuglog.h"
#include "platform/dialogs.h"
#include "platform/undostep.h"
#include "platform/vovurudirinsert.h"
#include "platform/xmldom.h"
#include "script/eventboxes.h"
#include "script/scriptformat.h"
#include "script/scriptwriter.h"
#include "script/textsurface.h"
#include "script/xmlhelpers.h"
#include "shell/foundation/scriptglobals.h"
#include "shell/windowing/menubar1.h"
#include "shell/windowing/menuhandlers.h"
#include "videocolumn/leftinsertion.h"
#include "videocolumn/picklists.h"

#include <QMenu>
#include <QScrollBar>

#include <QAbstractTextDocumentLayout>
#include <QScopeGuard>
#include <QtMath>

leftfield::leftfield(QWidget *parent)
    : VovuRudir(parent), eventboxpicture([this](const QString &record, int width) {
          QImage picture;
          scriptglobals::buildpicture(picture, width, record, nullptr, 0, 0, currentview());
          return picture;
      })
{
    MenuHandlers::instance().SetEnabler(this, [this] { EnableMenuItems(); });
}

int leftfield::currentview() const
{
    return windowview();
}

void leftfield::Open()
{
    // A window's field has the window's font, given when it was made: the
    // defaults may have changed since the window opened.
    if (!parentwin) {
        setTextFont(scriptglobals::deffont);
        setTextSize(scriptglobals::deffontsize);
    }
    ownreset();
}

void leftfield::ownreset()
{
    if (parentwin)
        mergeCurrentCharFormat(scriptglobals::shortresetformat(TextFont(), TextSize()));
    else
        scriptglobals::shortreset(*this);
}

void leftfield::GotFocus()
{
    scriptglobals::consoleit(4, QStringLiteral("Left Got Focus"));
    if (!parentwin)
        return;
    emit focusgained(this);
    ownreset();
}

void leftfield::LostFocus()
{
    scriptglobals::consoleit(4, QStringLiteral("Left Lost Focus"));
    if (!parentwin)
        return;
    store();
    emit focuslost(this);
}

void leftfield::TextChange(int, int)
{
    if (!isrendering)
        emit edited();
}

bool leftfield::KeyDown(const QString &key)
{
    if (key != QChar(3))
        return false;
    leftpopwin::instance().open(parentwin, this, mapToGlobal(CharPosToXY(SelStart())));
    return true;
}

bool leftfield::EnableMenuItems()
{
    MenuBar1 &bar = MenuBar1::instance();
    bar.EditRedo()->setEnabled(CanRedo());
    bar.EditUndo()->setEnabled(CanUndo());
    bar.EditUndo()->setText(QStringLiteral("Undo ") + UndoMessage());
    return true;
}

bool leftfield::ConstructContextualMenu(QMenu *base, int, int)
{
    if (openingedit) {
        openingedit = false;
        return false;
    }
    base->addAction(QStringLiteral("Font"))->setObjectName(QStringLiteral("Font"));
    base->addAction(QStringLiteral("Graphic"))->setObjectName(QStringLiteral("Box"));
    return true;
}

bool leftfield::ContextualMenuAction(QAction *hitItem)
{
    scriptglobals::doinsertl(parentwin, hitItem->objectName(), this, QString());
    setFocus(Qt::OtherFocusReason);
    return false;
}

void leftfield::sizeme()
{
    if (amrefreshing || isrendering)
        return;
    amrefreshing = true;
    scriptglobals::consoleit(0, QStringLiteral("Destination size") +
                                    QString::number(destinationheight));
    resize(width(), destinationheight + 30);
    amrefreshing = false;
    emit heightchanged(this);
}

void leftfield::store()
{
    scriptglobals::consoleit(4, QStringLiteral("Storing"));
    if (renderfailed)
        return;
    QString record;
    scriptformat::appendbody(*scriptDocument(), 0, Length(), scriptformat::BodyFor::Notes, record);
    // What the field shows came from the tag it was last rebuilt from (gone
    // when that tag was deleted); the tag it is bound to now may be another.
    VovuRudirObject target = drawn ? drawnfrom : parentwgobj;
    record = QStringLiteral("<tarvoobj>") + record + QStringLiteral("</tarvoobj>");
    if (target.isNull() || target.Attribute() == record)
        return;
    target.setAttribute(record);
    // A changed tag record is a change of the script (an edit dialog's OK
    // stores and rebuilds, which marks nothing else).
    emit edited();
}

void leftfield::puttext(const QString &text)
{
    scriptglobals::puttext(*this, text);
}

void leftfield::putpictstring(const QString &attribute, const QImage &picture)
{
    scriptglobals::putpictstring(*this, attribute, picture);
}

void leftfield::renderfromparent()
{
    if (isrendering)
        return;
    bool rebuilt = false;
    if (!parentwgobj.isNull()) {
        const QString record = parentwgobj.Attribute();
        // Two tags may hold the same record: a field given another tag is
        // rebuilt even then, or it would show, and store, the former tag's notes.
        const bool newtag = !drawn || !(parentwgobj == drawnfrom);
        if (newtag || (!record.isEmpty() && (record != origtext || width() != lastrenderwidth ||
                                             currentview() != lastrenderview))) {
            isrendering = true;
            rebuild(record);
            rebuilt = true;
        }
    }
    isrendering = false;
    // The layout pass asks every field in view on every pass: one that is
    // unchanged, with the caret and the view already at the start, is left
    // as it is.
    if (!rebuilt && atstart())
        return;
    setSelStart(0);
    ScrollToSelelection();
    ReFresh();
}

bool leftfield::atstart() const
{
    const QTextCursor caret = textCursor();
    return caret.position() == 0 && !caret.hasSelection() && verticalScrollBar()->value() == 0 &&
           horizontalScrollBar()->value() == 0;
}

void leftfield::rebuild(const QString &record)
{
    scriptglobals::consoleit(2, QStringLiteral("Rendering new"));
    lastrenderwidth = width();
    lastrenderview = currentview();
    const bool sametag = drawn && parentwgobj == drawnfrom;
    drawnfrom = parentwgobj;
    drawn = true;

    // The record is read and its boxes drawn before the field is touched, so
    // a record that fails leaves the field as it was.
    struct Item {
        QString text; // a run's text, or an event record
        QImage picture;
        bool isevent = false;
    };
    QList<Item> items;
    if (!record.isEmpty()) {
        try {
            const XmlNode root = XmlDocument::parse(record).documentElement();
            for (const scriptformat::BodyItem &item : scriptformat::readbody(root)) {
                if (item.kind == scriptformat::BodyItem::Run)
                    items.append({item.text, QImage(), false});
                else
                    items.append({item.text, eventboxpicture(item.text, width() - 5), true});
            }
        } catch (const XmlException &e) {
            failed(record, e, sametag);
            return;
        }
    }
    {
        // A rebuild is no editing step: it leaves the field without history.
        setUndoRedoEnabled(false);
        const auto historyback = qScopeGuard([this] { setUndoRedoEnabled(true); });
        // Laid out once, when it is complete, rather than after every item.
        const UndoStep once(document());
        setText(QString());
        for (const Item &item : std::as_const(items)) {
            if (SelStart() != Length()) // each item leaves the caret after it
                setSelStart(Length());
            ownreset();
            if (item.isevent)
                putpictstring(item.text, item.picture);
            else
                setSelText(item.text);
            ownreset();
        }
    }
    renderfailed = false;
    setReadOnly(false);
    ReFresh();
    isrendering = false;
    // Size reports during the rebuild were ignored; take the final content.
    destinationheight = qCeil(document()->documentLayout()->documentSize().height());
    sizeme();
    origtext = record;
}

void leftfield::failed(const QString &record, const XmlException &e, bool sametag)
{
    Dialogs::current().msgBox(QStringLiteral("XML Exception: ") + e.message + QLatin1Char(' ') +
                              QString::number(e.line) + QStringLiteral(" Node: ") + e.node +
                              QStringLiteral(" ALL:") + record);
    // Shown once: the same record of the same tag at the same width is not
    // tried again. Until a rebuild succeeds the field takes no typing, which
    // could not be stored.
    renderfailed = true;
    origtext = record;
    setReadOnly(true);
    if (!sametag) {
        // What it shows belongs to another tag.
        setUndoRedoEnabled(false);
        setText(QString());
        setUndoRedoEnabled(true);
    }
}

void leftfield::ContentSizeChange(int, int destHeight)
{
    if (isrendering)
        return;
    destinationheight = destHeight;
    DebugLog::write(QStringLiteral("Tarvo Script Destination Height:") +
                    QString::number(destHeight));
    sizeme();
}
