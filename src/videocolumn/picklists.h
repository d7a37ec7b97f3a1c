#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QListWidget;
class VovuRudir;
class leftfield;

// A small keyboard list of event kinds, shown at a field's caret. Return
// inserts the chosen kind there, Escape (or a click elsewhere) gives up; the
// arrows wrap around at both ends. One list of each kind serves every window,
// and it keeps the row chosen last.
class eventpicklist : public QWidget
{
    Q_OBJECT

public:
    struct Row {
        const char *text; // as shown
        const char *tag;  // the type word handed to the insertion
    };

    QPointer<QWidget> parentwin; // the document window that receives the event

    QListWidget *popmenu() const { return m_list; }

    // The list's key handling; the key is a one-character code as the text
    // fields report it. True: the key was consumed.
    bool popmenu_KeyDown(const QString &key);

protected:
    eventpicklist(const QString &title, QSize size, std::initializer_list<Row> rows);

    // Points the list at a field of a window and shows it at a screen
    // position with the keyboard; the event goes where the field's caret is
    // now, whatever moves it meanwhile.
    void openfor(QWidget *window, VovuRudir *field, QPoint screenposition);
    // The field the list points at, or null when it or its window has gone.
    VovuRudir *target() const;
    // The same, with its caret put back where it was when the list opened.
    VovuRudir *placedtarget() const;
    // Inserts the kind at the caret of a target that is still there.
    virtual void insert(const QString &tag) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void giveup();
    void refocus();
    QListWidget *m_list = nullptr;
    QPointer<VovuRudir> m_target;
    int m_caret = 0;
    bool m_chosen = false; // the hide comes from Return, not from giving up
};

// The right column's list: an event tag of any kind.
class rightpopwin : public eventpicklist
{
    Q_OBJECT

public:
    static rightpopwin &instance();

    // The right column of a document window.
    void open(QWidget *window, VovuRudir *field, QPoint screenposition);

protected:
    void insert(const QString &tag) override;

private:
    rightpopwin();
};

// A left field's list, "Insert Event": a FONT or BOX event.
class leftpopwin : public eventpicklist
{
    Q_OBJECT

public:
    static leftpopwin &instance();

    // The field that receives the event, while it is there.
    leftfield *parentfield() const;

    void open(QWidget *window, leftfield *field, QPoint screenposition);

protected:
    void insert(const QString &tag) override;

private:
    leftpopwin();
};
