#pragma once

#include "textcontrol/vovurudir.h"

#include <QPointer>
#include <functional>

// The right (spoken-text) column of a document window. Its events are the
// window's to handle: the window binds its handlers to them.
class qzwg : public VovuRudir
{
    Q_OBJECT

public:
    explicit qzwg(QWidget *parent = nullptr);

    // The document window; nothing assigns it, so readers get none.
    QPointer<QWidget> parentwin;

    void puttext(const QString &text);
    void putpictstring(const QString &attribute, const QImage &picture);

    // The handlers the window binds; an unbound event behaves as the plain control.
    struct Events {
        std::function<void()> GotFocus;
        std::function<void()> LostFocus;
        std::function<void(int offset, int delta)> TextChange;
        std::function<bool(const QString &key)> KeyDown;
        std::function<void(const VovuRudirObject &obj, int mouseX, int mouseY, int modifiers,
                           int clickTime)>
            MouseDownObject;
        std::function<void(int dx, int dy)> ScrollChange;
        std::function<bool(QMenu *base, int x, int y)> ConstructContextualMenu;
        std::function<bool(QAction *hitItem)> ContextualMenuAction;
    };
    Events events;

    // While one lives, the control's text changes are gathered and raised as
    // one TextChange when the last one ends (from the first change's offset,
    // with the summed delta), if anything changed. Filling a column makes a
    // change per run and per tag, and the window's layout pass and word count
    // need to see only the result.
    class ChangeBatch
    {
    public:
        explicit ChangeBatch(qzwg *field);
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch &) = delete;
        ChangeBatch &operator=(const ChangeBatch &) = delete;

    private:
        QPointer<qzwg> m_field;
    };

protected:
    void GotFocus() override;
    void LostFocus() override;
    void TextChange(int offset, int delta) override;
    bool KeyDown(const QString &key) override;
    void MouseDownObject(const VovuRudirObject &obj, int mouseX, int mouseY, int modifiers,
                         int clickTime) override;
    void ScrollChange(int dx, int dy) override;
    bool ConstructContextualMenu(QMenu *base, int x, int y) override;
    bool ContextualMenuAction(QAction *hitItem) override;

private:
    int m_batches = 0;      // ChangeBatch objects alive
    int m_batchoffset = -1; // the first change held back, or -1
    int m_batchdelta = 0;
};
