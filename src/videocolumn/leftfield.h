#pragma once

#include "platform/vovurudir.h"

#include <QPointer>
#include <functional>

class XmlException;

// One left-column field: the notes and event boxes of one event tag of the
// right column. Its content reaches the tag's record only through store, and
// comes back from it through renderfromparent. It tells its window what
// happens to it by signals, which the window that creates it connects.
class leftfield : public VovuRudir
{
    Q_OBJECT

public:
    explicit leftfield(QWidget *parent = nullptr);

    QString origtext;            // the tag record of the last rebuild
    bool amrefreshing = false;   // the height is being changed
    QPointer<QWidget> parentwin; // the document window
    bool isrendering = false;    // a rebuild is running
    VovuRudirObject parentwgobj; // the event tag in the right column
    VovuRudirObject drawnfrom;   // the event tag of the last rebuild
    int destinationheight = 0;   // content height as last reported outside a rebuild
    int lastrenderwidth = 0;     // the width at the last rebuild
    int lastrenderview = 0;      // the window's view (normal, thumbnails) at the last rebuild
    // A click on an event box opened a dialog or a preview: the contextual
    // menu request that may follow shows no menu.
    bool openingedit = false;

    // Draws the event box of an event record at a width, in the window's view.
    std::function<QImage(const QString &record, int width)> eventboxpicture;
    // The window's view: 0 normal, 1 thumbnails.
    std::function<int()> windowview = [] { return 0; };

    // Fits the height to the content: content height + 30.
    void sizeme();
    // Writes the notes and event records, in text order, into the event tag
    // the field was last rebuilt from (its bound tag, before any rebuild) as
    // that tag's record.
    void store();
    void puttext(const QString &text);
    void putpictstring(const QString &attribute, const QImage &picture);
    // Rebuilds the field from the event tag's record when the tag, its
    // record, the width or the window's view changed since the last rebuild;
    // leaves the caret at the start.
    void renderfromparent();

    bool EnableMenuItems() override;

signals:
    // The field took the focus, or lost it after storing its notes.
    void focusgained(leftfield *field);
    void focuslost(leftfield *field);
    // The user changed the notes, or a store changed the tag record.
    void edited();
    // The field fitted its height to its content.
    void heightchanged(leftfield *field);

protected:
    void Open() override;
    void GotFocus() override;
    void LostFocus() override;
    void TextChange(int offset, int delta) override;
    // Enter opens the "Insert Event" list at the caret.
    bool KeyDown(const QString &key) override;
    void ContentSizeChange(int viewWidth, int destHeight) override;
    bool ConstructContextualMenu(QMenu *base, int x, int y) override;
    bool ContextualMenuAction(QAction *hitItem) override;
    // Edits, previews or steps over the clicked event box.
    void MouseDownObject(const VovuRudirObject &obj, int mouseX, int mouseY, int modifiers,
                         int clickTime) override;

private:
    // The typing style of the short reset, in the font and size of the
    // field's window; the defaults for a field without one.
    void ownreset();
    void rebuild(const QString &record);
    void failed(const QString &record, const XmlException &e, bool sametag);
    int currentview() const;
    // The caret at the start, nothing selected, the view at the top.
    bool atstart() const;

    // The last rebuild failed, so the field does not hold its tag's content
    // and must not be stored over the tag record; it is read-only meanwhile.
    bool renderfailed = false;
    bool drawn = false; // drawnfrom is set: the field was rebuilt from a tag
};
