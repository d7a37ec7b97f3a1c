#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// The program's open windows, front to back. Qt knows which window is active
// but not the stacking order, so the list follows activations itself: a
// shown or activated window moves to the front, a hidden or deleted one
// leaves. Minimised windows stay in the list.
class WindowList : public QObject
{
    Q_OBJECT
public:
    // The one list, created on first use from the windows already visible.
    static WindowList &instance();

    QList<QWidget *> windows() const; // front to back
    int count() const;
    QWidget *front() const; // nullptr when no window is open

    // Brings a window to the front, un-minimised, shown and active.
    static void show(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WindowList();
    static bool counts(const QWidget *widget);
    void toFront(QWidget *window);
    void remove(QWidget *window);

    QList<QPointer<QWidget>> m_windows;
};
