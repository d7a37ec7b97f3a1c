#include "editor/spellwin.h"

#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "editor/spellwords.h"
#include "foundation/scriptglobals.h"
#include "platform/dialogs.h"
#include "platform/keyboardreturn.h"
#include "platform/screenfit.h"
#include "platform/spellchecker.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

const QString unavailable = QStringLiteral("Can't load or find SpellCheck.bundle.");

QPointer<Spellwin> &opendrawer()
{
    static QPointer<Spellwin> drawer;
    return drawer;
}

// A drawer belongs to its window: it is no window of the Windows menu, and
// Close goes past it to the script.
constexpr Qt::WindowFlags drawerflags =
    Qt::Drawer | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint;

QPushButton *pushbutton(QWidget *window, const char *name, const QString &caption,
                        const QRect &geometry)
{
    auto *button = new QPushButton(caption, window);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    // Return presses the focused button, as Space does; the drawer has no
    // default button for Return from its other controls.
    button->setAutoDefault(true);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

Spellwin *Spellwin::instance()
{
    if (!opendrawer())
        opendrawer() = new Spellwin;
    return opendrawer();
}

void Spellwin::spellcheck(docwin *window)
{
    Spellwin *drawer = instance();
    drawer->ShowWithin(window, -1);
    drawer->startcheck(window);
}

Spellwin::Spellwin() : QWidget(nullptr, drawerflags)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Spellwin"));
    setWindowTitle(QStringLiteral("Spellchecking"));
    setFixedSize(292, 287);
    CreateControls();
    Event_Open();
}

Spellwin::~Spellwin()
{
    if (opendrawer() == this)
        opendrawer() = nullptr;
}

void Spellwin::CreateControls()
{
    CheckButton =
        pushbutton(this, "CheckButton", QStringLiteral("SpellCheck"), QRect(9, 10, 101, 20));
    IgnoreButton = pushbutton(this, "IgnoreButton", QStringLiteral("Ignore this word"),
                              QRect(122, 10, 156, 20));
    IgnoreButton->setEnabled(false);

    List = new QTreeWidget(this);
    List->setObjectName(QStringLiteral("List"));
    List->setGeometry(9, 42, 269, 168);
    List->setColumnCount(1);
    List->setHeaderLabels({QStringLiteral("Guesses")});
    List->header()->setSectionResizeMode(QHeaderView::Stretch);
    List->header()->setSectionsMovable(false);
    List->setRootIsDecorated(false);
    List->setItemsExpandable(false);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    List->setDragEnabled(false);
    List->setEnabled(false);

    ReplaceButton =
        pushbutton(this, "ReplaceButton", QStringLiteral("Use this word"), QRect(9, 256, 181, 20));
    // Kept for its place in the tab order; it has nothing to show.
    PushButton1 = pushbutton(this, "PushButton1", QStringLiteral("Show Ignore List"),
                             QRect(15, 304, 133, 20));
    PushButton1->setVisible(false);
    Separator1 = new QFrame(this);
    Separator1->setObjectName(QStringLiteral("Separator1"));
    Separator1->setGeometry(9, 288, 269, 4);
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);
    PushButton2 = pushbutton(this, "PushButton2", QStringLiteral("Done"), QRect(202, 257, 76, 20));
    QFont done = PushButton2->font();
    done.setPointSize(12);
    PushButton2->setFont(done);
    replaceword = new QLineEdit(this);
    replaceword->setObjectName(QStringLiteral("replaceword"));
    replaceword->setGeometry(10, 220, 268, 25);

    connect(CheckButton, &QPushButton::clicked, this, &Spellwin::CheckButton_Action);
    connect(IgnoreButton, &QPushButton::clicked, this, &Spellwin::IgnoreButton_Action);
    connect(List, &QTreeWidget::itemDoubleClicked, this, &Spellwin::List_DoubleClick);
    connect(List, &QTreeWidget::itemSelectionChanged, this, &Spellwin::List_Change);
    connect(ReplaceButton, &QPushButton::clicked, this, &Spellwin::ReplaceButton_Action);
    connect(PushButton2, &QPushButton::clicked, this, &Spellwin::PushButton2_Action);
}

void Spellwin::Event_Open()
{
    spell = SpellChecker::create();
    if (spell->Tag() == 0)
        Dialogs::current().msgBox(unavailable);
}

void Spellwin::ShowWithin(docwin *parent, int facing)
{
    Q_UNUSED(facing);
    if (!parent)
        return;
    if (parentWidget() != parent) {
        if (QWidget *old = parentWidget())
            old->removeEventFilter(this);
        // As the window's child the drawer stays above it and goes with it.
        setParent(parent, drawerflags);
        parent->installEventFilter(this);
    }
    show();
    placebeside(); // once shown, its frame counts too
    raise();
}

void Spellwin::placebeside()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    const QRect frame = parent->frameGeometry();
    // Beside the right edge when there is room on the screen, else the left;
    // over the window rather than off the screen when neither has room.
    move(ScreenFit::beside(frame, parent->geometry().top(), frameSize(),
                           ScreenFit::availableAt(frame.center())));
}

bool Spellwin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            placebeside();
            break;
        case QEvent::Hide:
            // The window closing (not its minimising) closes the drawer.
            if (!event->spontaneous())
                close();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Spellwin::closeEvent(QCloseEvent *event)
{
    // Forgotten at once, so a SpellCheck before the deletion makes a new one.
    if (opendrawer() == this)
        opendrawer() = nullptr;
    if (QWidget *parent = parentWidget()) {
        parent->removeEventFilter(this);
        // Part of its window: the window takes the keyboard back, unless it
        // is closing too.
        if (parent->isVisible())
            returnKeyboard(parent, this);
    }
    QWidget::closeEvent(event);
}

void Spellwin::startcheck(docwin *window)
{
    spell->Location = 0;
    spell->Length = 0;
    myparent = window;
    if (!myparent) {
        showstate(QStringLiteral("No script to check."));
        return;
    }
    myparent->WGMain->setSelLength(0);
    myparent->WGMain->setSelStart(0);
    offset = 0;
    spell->setlanguage(scriptglobals::spprefdict);
    // A checker that failed to load was reported when the drawer opened.
    if (spell->Tag() != 0 && !spell->hasdictionary()) {
        Dialogs::current().msgBox(unavailable + QStringLiteral("\nThere is no spelling dictionary "
                                                               "for the language \"%1\".")
                                                    .arg(spell->language()));
    }
    checkon();
}

void Spellwin::checkon()
{
    currentword.clear();
    if (!myparent) {
        showstate(QStringLiteral("No script to check."));
        return;
    }
    if (!spell->hasdictionary()) {
        showstate(QStringLiteral("No dictionary for \"%1\".").arg(spell->language()));
        return;
    }
    qzwg *column = myparent->WGMain;
    const QString text = column->Text();
    SpellWords words(text, offset);
    for (SpellWord word = words.next(); word.isValid(); word = words.next()) {
        const QString candidate = text.mid(word.start, word.length);
        if (spell->check(candidate))
            continue;
        offset = word.start;
        currentword = candidate;
        spell->Location = word.start;
        spell->Length = word.length;
        column->setSelStart(word.start);
        column->setSelLength(word.length);
        column->ScrollToSelelection();
        IgnoreButton->setEnabled(true);
        List->setEnabled(true);
        ReplaceButton->setEnabled(true);
        filllist(spell->suggest(candidate));
        // The best guess stands ready in the field; with none, the word itself
        // waits there to be mended by hand.
        if (List->topLevelItemCount() > 0)
            List->setCurrentItem(List->topLevelItem(0));
        else
            replaceword->setText(candidate);
        return;
    }
    offset = text.size();
    showstate(QStringLiteral("No misspelled words left."));
}

void Spellwin::filllist(const QStringList &rows)
{
    refreshingguesslist = true;
    List->clear();
    for (const QString &row : rows)
        new QTreeWidgetItem(List, {row});
    refreshingguesslist = false;
}

void Spellwin::showstate(const QString &news)
{
    IgnoreButton->setEnabled(false);
    ReplaceButton->setEnabled(false);
    List->setEnabled(false);
    filllist({news});
    replaceword->clear();
}

bool Spellwin::selectionischeckedword() const
{
    if (!myparent || currentword.isEmpty())
        return false;
    const qzwg *column = myparent->WGMain;
    // A checked word never holds an event tag, so a selection that still is
    // that word can be replaced without losing a tag and its left column.
    return column->SelStart() == spell->Location && column->SelLength() == spell->Length &&
           column->SelText() == currentword;
}

void Spellwin::replacecheckedword(const QString &text)
{
    if (!myparent)
        return;
    if (selectionischeckedword()) {
        qzwg *column = myparent->WGMain;
        column->setSelText(text);
        spell->Length = column->SelLength();
    }
    checkon();
}

void Spellwin::CheckButton_Action()
{
    if (myparent)
        startcheck(myparent);
}

void Spellwin::IgnoreButton_Action()
{
    if (!myparent)
        return;
    spell->ignoreWord(currentword);
    checkon();
}

void Spellwin::List_DoubleClick()
{
    QTreeWidgetItem *row = List->currentItem();
    if (!row || !row->isSelected())
        return;
    replacecheckedword(row->text(0));
}

void Spellwin::List_Change()
{
    if (refreshingguesslist) {
        replaceword->clear();
        return;
    }
    const QList<QTreeWidgetItem *> selected = List->selectedItems();
    replaceword->setText(selected.isEmpty() ? QString() : selected.first()->text(0));
}

void Spellwin::ReplaceButton_Action()
{
    replacecheckedword(replaceword->text());
}

void Spellwin::PushButton2_Action()
{
    close();
}
