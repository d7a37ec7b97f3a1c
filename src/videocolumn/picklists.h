#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QListWidget;
class leftfield;
class qzwg;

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

    QListWidget *popmenu() const { return m_list; }

    // The list's key handling; the key is a one-character code as the text
    // fields report it. True: the key was consumed.
    bool popmenu_KeyDown(const QString &key);

protected:
    eventpicklist(const QString &title, QSize size, std::initializer_list<Row> rows);

    // Puts the list at a screen position and shows it with the keyboard.
    void showat(QPoint screenposition);
    // Inserts the kind into the target; false when the target has gone.
    virtual bool insert(const QString &tag) = 0;
    // The field that gets the keyboard back.
    virtual QWidget *target() const = 0;
    // The caret of the target as it was when the list opened.
    int m_caret = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void giveup();
    void refocus();
    QListWidget *m_list = nullptr;
    bool m_chosen = false; // the hide comes from Return, not from giving up
};

// The right column's list: an event tag of any kind.
class rightpopwin : public eventpicklist
{
    Q_OBJECT

public:
    static rightpopwin &instance();

    QPointer<QWidget> parentwin; // the document window
    QPointer<qzwg> parentfield;  // its right column

    void open(QWidget *window, qzwg *field, QPoint screenposition);

protected:
    bool insert(const QString &tag) override;
    QWidget *target() const override;

private:
    rightpopwin();
};

// A left field's list, "Insert Event": a FONT or BOX event.
class leftpopwin : public eventpicklist
{
    Q_OBJECT

public:
    static leftpopwin &instance();

    QPointer<QWidget> parentwin; // the document window of the field
    QPointer<leftfield> parentfield;

    void open(QWidget *window, leftfield *field, QPoint screenposition);

protected:
    bool insert(const QString &tag) override;
    QWidget *target() const override;

private:
    leftpopwin();
};
