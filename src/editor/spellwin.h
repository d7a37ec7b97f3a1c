#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

class QFrame;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class SpellChecker;
class docwin;

// The spell-check drawer: one for the program, a small window that
// stands beside the document window that opened it last and moves with it.
// It steps through the misspelled words of that window's right column,
// selecting each there and offering guesses for it. It holds its window
// weakly and closes when the window closes; "Done" closes it for good, and
// the next SpellCheck makes a new one.
class Spellwin : public QWidget
{
    Q_OBJECT

public:
    // The one drawer: the open one, or a new, still hidden one.
    static Spellwin *instance();
    // What the SpellCheck button asks for: the drawer shown within the window
    // and the check started on it.
    static void spellcheck(docwin *window);

    ~Spellwin() override;

    // Attaches the drawer to the window and shows it beside it. Which edge
    // it stands on is the drawer's to choose (facing -1).
    void ShowWithin(docwin *parent, int facing = -1);
    // Starts the check of the window's right column afresh, from its start.
    void startcheck(docwin *window);
    // Finds the next misspelled word from offset on, selects it in the
    // right column and fills the guesses; shows the end when none is left.
    void checkon();

    std::unique_ptr<SpellChecker> spell;
    int offset = 0;                   // where the next search starts in the right column
    QString currentword;              // the word the check selected, for "Ignore this word"
    QPointer<docwin> myparent;        // the window checked; none once it has closed
    bool refreshingguesslist = false; // while set, the list's changes clear replaceword

    // Controls, in tab order.
    QPushButton *CheckButton = nullptr;
    QPushButton *IgnoreButton = nullptr;
    QTreeWidget *List = nullptr;
    QPushButton *ReplaceButton = nullptr;
    QPushButton *PushButton1 = nullptr;
    QFrame *Separator1 = nullptr;
    QPushButton *PushButton2 = nullptr;
    QLineEdit *replaceword = nullptr;

    void CheckButton_Action();
    void IgnoreButton_Action();
    void List_DoubleClick();
    void List_Change();
    void ReplaceButton_Action();
    void PushButton2_Action();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Spellwin();
    void CreateControls();
    void Event_Open();
    // Puts the text in place of the checked word, if that word is still the
    // selection; otherwise looks for the word again.
    void replacecheckedword(const QString &text);
    bool selectionischeckedword() const;
    // The list shows one line of news instead of guesses, and nothing can
    // be ignored or replaced.
    void showstate(const QString &news);
    void filllist(const QStringList &rows);
    void placebeside();
};
