#include "editor/docwin.h"

#include "editor/columnsplitter.h"
#include "editor/editkeys.h"
#include "editor/qzwg.h"
#include "editor/scriptfiles.h"
#include "editor/wordtally.h"
#include "foundation/numbers.h"
#include "foundation/scriptglobals.h"
#include "platform/dialogs.h"
#include "script/textlimits.h"
#include "script/videotally.h"
#include "videocolumn/leftcolumn.h"
#include "videocolumn/leftfield.h"
#include "windowing/dwtb.h"
#include "windowing/menubar1.h"
#include "windowing/menuhandlers.h"
#include "windowing/qztb.h"
#include "windowing/windowlist.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QToolButton>
#include <QtMath>

docwin::docwin(QWidget *parent) : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setTitle(QStringLiteral("Untitled"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // The toolbar starts as labelled icons at the normal size; the Options
    // menu changes that per window.
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    CreateControls();
    resize(640, 480 + menuBar()->sizeHint().height() + mydwtb->sizeHint().height());
}

// Qt hides a window only once its own parts are gone, and the focus leaving
// a field then would reach handlers of a half-destroyed window.
docwin::~docwin()
{
    hide();
}

void docwin::CreateControls()
{
    // The form is white as the columns are, their base colour, rather than
    // by a palette of its own: a palette is new for every window, and the
    // style's cache of drawn buttons and scroll bars, which it keys on the
    // palette, would then serve no second window.
    m_form = new QWidget(this);
    m_form->setBackgroundRole(QPalette::Base);
    m_form->setAutoFillBackground(true);
    m_form->installEventFilter(this);
    setCentralWidget(m_form);

    WindowSplitter1 = new columnsplitter(m_form);
    m_leftcolumn = new QWidget(WindowSplitter1);
    m_leftcolumn->setMinimumWidth(columnsplitter::minimumleft);
    WGMain = new qzwg(WindowSplitter1);
    WGMain->setMinimumWidth(columnsplitter::minimumright);
    WGMain->setFrameShape(QFrame::NoFrame);
    WGMain->document()->setDocumentMargin(10);
    script()->holdwrites(true);
    // Setting the script up is no step of its history.
    script()->clearUndoRedoStacks();
    script()->setModified(false);
    WGMain->setLineWrapMode(QTextEdit::WidgetWidth);
    WGMain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WGMain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MenuHandlers::instance().SetEnabler(WGMain, [this] { WGMain_EnableMenuItems(); });
    WindowSplitter1->addWidget(m_leftcolumn);
    WindowSplitter1->addWidget(WGMain);
    WindowSplitter1->setStretchFactor(0, 0);
    WindowSplitter1->setStretchFactor(1, 1);
    WindowSplitter1->setGeometry(0, 48, 640, 416);
    WindowSplitter1->setLeft(298);
    connect(WindowSplitter1, &QSplitter::splitterMoved, this,
            &docwin::WindowSplitter1_SplitterMoved);

    m_words = std::make_unique<WordTally>(WGMain->document());
    m_video = std::make_unique<VideoTally>(script());
    connect(WGMain, &VovuRudir::contentsEdited, this, [this](int position, int removed, int added) {
        m_words->edited(position, removed, added);
        if (m_video->edited(position, removed, added))
            queuevideotime();
        keeplayoutheight();
    });
    connect(script(), &ScriptDocument::recordChanged, this, &docwin::followRecord);
    connect(script(), &QTextDocument::modificationChanged, this, &QWidget::setWindowModified);
    connect(script(), &ScriptDocument::filePathChanged, this,
            [this](const QString &path) { setTitle(QFileInfo(path).fileName()); });
    LeftColumn::Hooks hooks;
    hooks.newfield = [this] { return newleftfield(); };
    hooks.fieldwidth = [this] { return WindowSplitter1->Left() - 15; };
    hooks.focused = [this] { return static_cast<QWidget *>(curselfield.data()); };
    m_placer = new LeftColumn(WGMain, m_leftcolumn, std::move(hooks), this);
    connect(m_placer, &LeftColumn::focusedmoved, this, [this](int index) { curindex = index; });

    qzwg::Events &events = WGMain->events;
    events.GotFocus = [this] { WGMain_GotFocus(); };
    events.LostFocus = [this] { WGMain_LostFocus(); };
    events.TextChange = [this](int offset, int delta) { WGMain_TextChange(offset, delta); };
    events.KeyDown = [this](const QString &key) { return WGMain_KeyDown(key); };
    events.MouseDownObject = [this](const VovuRudirObject &obj, int x, int y, int modifiers,
                                    int clickTime) {
        WGMain_MouseDownObject(obj, x, y, modifiers, clickTime);
    };
    events.ScrollChange = [this](int dx, int dy) { WGMain_ScrollChange(dx, dy); };
    events.ConstructContextualMenu = [this](QMenu *base, int x, int y) {
        return WGMain_ConstructContextualMenu(base, x, y);
    };
    events.ContextualMenuAction = [this](QAction *hit) { return WGMain_ContextualMenuAction(hit); };

    timing_dis = new QLabel(m_form);
    timing_dis->setGeometry(8, 4, 617, 20);
    timing_dis->setAlignment(Qt::AlignCenter);
    QFont small = timing_dis->font();
    small.setPixelSize(10);
    timing_dis->setFont(small);
    QPalette blue = timing_dis->palette();
    blue.setColor(QPalette::WindowText, QColor(0x40, 0x5e, 0x99));
    timing_dis->setPalette(blue);
    // On the form's base colour a label would take the text colour.
    timing_dis->setForegroundRole(QPalette::WindowText);

    mydwtb = new DWTB(this);
    mydwtb->setObjectName(QStringLiteral("mydwtb"));
    mydwtb->setMovable(false);
    addToolBar(mydwtb);
    connect(mydwtb, &QToolBar::actionTriggered, this, &docwin::mydwtb_Action);

    QFont caption = font();
    caption.setPixelSize(9);
    auto makecaption = [&](const QString &text, int left) {
        auto *button = new QToolButton(m_form);
        button->setText(text);
        button->setFont(caption);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(left, 24, 60, 14);
        return button;
    };
    BevelButton1 = makecaption(QStringLiteral("Video"), 113);
    BevelButton2 = makecaption(QStringLiteral("Audio"), 431);

    Separator2 = new QFrame(m_form);
    Separator2->setFrameShape(QFrame::HLine);
    Separator2->setFrameShadow(QFrame::Plain);
    Separator2->setGeometry(0, 37, 640, 1);
    QPalette grey = Separator2->palette();
    grey.setColor(QPalette::WindowText, QColor(0xa0, 0xa0, 0xa0));
    Separator2->setPalette(grey);
    Separator2->setForegroundRole(QPalette::WindowText);

    startup();
    WGMain_Open();
}

void docwin::startup()
{
    setMenuBar(MenuBar1::instance().createMenuBar(this));
    buildtoolbar();
    AddMenuHandlers();

    const QString font = scriptglobals::deffont;
    const int size = scriptglobals::deffontsize;
    // The window keeps this font until it is opened again: its left fields
    // and its print take it from the column.
    WGMain->setTextFont(font, size);
    WGMain->Style().Style(-2, 0, QStringLiteral("ftid"), WGFontID(font));

    scriptglobals::reloadwindowprefs();

    WGMain->setFocus(Qt::OtherFocusReason);
}

void docwin::AddMenuHandlers()
{
    MenuHandlers &handlers = MenuHandlers::instance();
    const auto bind = [&](const char *name, bool (docwin::*handler)()) {
        handlers.AddMenuHandler(
            QLatin1String(name), [this, handler] { return (this->*handler)(); }, this);
    };
    bind("MenuTBModeT", &docwin::_MenuTBModeT_Action);
    bind("MenuTBModeIT", &docwin::_MenuTBModeIT_Action);
    bind("MenuTBModeI", &docwin::_MenuTBModeI_Action);
    bind("MenuTBSizeNorm", &docwin::_MenuTBSizeNorm_Action);
    bind("MenuTBSizeSmall", &docwin::_MenuTBSizeSmall_Action);
    bind("menuprint", &docwin::_menuprint_Action);
    bind("menuprintcomp", &docwin::_menuprintcomp_Action);
    bind("menusave", &docwin::_menusave_Action);
    bind("MenuViewThumbs", &docwin::_MenuViewThumbs_Action);
    bind("MenuSaveas", &docwin::_MenuSaveas_Action);
    bind("EditCut", &docwin::_EditCut_Action);
    bind("EditCopy", &docwin::_EditCopy_Action);
    bind("EditPaste", &docwin::_EditPaste_Action);
    bind("EditClear", &docwin::_EditClear_Action);
    bind("EditSelectAll", &docwin::_EditSelectAll_Action);
    bind("EditUndo", &docwin::_EditUndo_Action);
    bind("EditRedo", &docwin::_EditRedo_Action);
    editkeys::install();
}

void docwin::leftfieldfocused(leftfield *field)
{
    setcolumn(1);
    leftactive = true;
    curindex = int(mylfields().indexOf(field));
    curselfield = field;
}

void docwin::leftfieldunfocused(leftfield *)
{
    setcolumn(0);
    leftactive = false;
    curselfield = nullptr;
}

ScriptDocument *docwin::script() const
{
    return WGMain->scriptDocument();
}

QString docwin::filepath() const
{
    return script()->filePath();
}

bool docwin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form && event->type() == QEvent::Resize)
        layoutform();
    if (watched == m_form && event->type() == QEvent::Paint)
        script()->holdwrites(false);
    return QMainWindow::eventFilter(watched, event);
}

void docwin::layoutform()
{
    const int w = m_form->width();
    const int h = m_form->height();
    timing_dis->setGeometry(8, 4, w - 23, 20);
    Separator2->setGeometry(0, 37, w, 1);
    const int left = WindowSplitter1->Left();
    WindowSplitter1->setGeometry(0, 48, w, h - 64);
    // The left column keeps its width; the right column takes the rest.
    WindowSplitter1->setLeft(left);
    Event_Resized();
}

void docwin::keeplayoutheight()
{
    const int pixels = qMax(WGMain->TextSize(), scriptglobals::deffontsize);
    QFont font = WGMain->document()->defaultFont();
    font.setPixelSize(pixels);
    const int text = TextLimits::narrowestWidth(WGMain->Length(), WGMain->document()->blockCount(),
                                                pixels, QFontMetrics(font).lineSpacing());
    // The text is as wide as the column less its margins and scroll bar.
    const int around = 2 * qCeil(WGMain->document()->documentMargin()) +
                       WGMain->verticalScrollBar()->sizeHint().width() + 2 * WGMain->frameWidth();
    const int narrowest = qMax(int(columnsplitter::minimumright), text + around);
    if (narrowest == WGMain->minimumWidth())
        return;
    WGMain->setMinimumWidth(narrowest);
    // A text that needs no more than the usual minimum leaves the window's
    // minimum as it started.
    setMinimumWidth(narrowest == columnsplitter::minimumright
                        ? 64
                        : columnsplitter::minimumleft + columnsplitter::gap + narrowest);
    if (WGMain->width() >= narrowest)
        return;
    // The splitter gives the left column what the right one no longer
    // leaves it, as a drag would.
    WindowSplitter1->setLeft(WindowSplitter1->width() - columnsplitter::gap - narrowest);
    WindowSplitter1_SplitterMoved(WindowSplitter1->Left(), 1);
}

void docwin::centrecaptions()
{
    const int wgleft = WindowSplitter1->Left() + columnsplitter::gap;
    BevelButton1->move(Numbers::toInt32(wgleft / 2.0 - BevelButton1->width() / 2.0), 24);
    BevelButton2->move(
        Numbers::toInt32(wgleft - BevelButton2->width() / 2.0 + WGMain->width() / 2.0), 24);
}

void docwin::Event_Resized()
{
    centrecaptions();
    if (!mainamrefreshing) {
        mainamrefreshing = true;
        doscan(0, false);
        mainamrefreshing = false;
    }
}

void docwin::WindowSplitter1_SplitterMoved(int, int)
{
    mylfieldw = WindowSplitter1->Left() - 15;
    WGMain->ReFresh();
    m_placer->resizeFields();
    centrecaptions();
}

void docwin::Event_Activate()
{
    if (QAction *thumbs = MenuBar1::instance().item(QStringLiteral("MenuViewThumbs")))
        thumbs->setChecked(viewtype != ViewType::Normal);
}

// A window is filled while hidden, when the layout pass has nothing to place
// fields against: the fields come once the columns are shown.
void docwin::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    doscan(0, false);
}

void docwin::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

bool docwin::Event_CancelClose()
{
    if (!script()->isModified())
        return false;
    // However the close was asked for (Close, Quit, the close box), the
    // question is asked over this script, in front.
    WindowList::show(this);
    Dialogs::Message ask;
    ask.window = this;
    ask.icon = Dialogs::Icon::Caution;
    ask.message = QStringLiteral("This document has had changes made to it since it was last "
                                 "saved. Do you wish to save it?.");
    ask.buttons = {QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")};
    ask.escapeButton = 2;
    switch (Dialogs::current().messageDialog(ask)) {
    case 0:
        // A cancelled or failed save keeps the window, and its changes, open.
        return !scriptglobals::savefile(this);
    case 1:
        return false;
    default:
        return true;
    }
}

void docwin::closeEvent(QCloseEvent *event)
{
    if (Event_CancelClose())
        event->ignore();
    else
        event->accept();
}

QMenu *docwin::createPopupMenu()
{
    auto *menu = new QMenu(this);
    mydwtb_ConstructContextualMenu(menu, 0, 0);
    return menu;
}
