#pragma once

#include "platform/vovurudir.h"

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
};
