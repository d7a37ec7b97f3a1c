/*
 * Builds and runs the Preferences dialog. The constructor places every control by absolute
 * geometry, then fills them in order: the speed table from the prompter's move and delay lists,
 * the folders, direction, speed and size from scriptglobals, and last the font and dictionary
 * menus with the stored entries selected. Nothing is stored until OK, where putprefs copies the
 * controls into scriptglobals and PromptGlobals, stores each preference and then has the file
 * written. The Choose buttons and Default instead change the shared values directly. A failed
 * write leaves the dialog open.
 */
#include "shell/prefswin.h"

#include "foundation/numbers.h"
#include "foundation/realeasyprefs.h"
#include "foundation/scriptglobals.h"
#include "platform/dialogs.h"
#include "platform/fontsubstitutes.h"
#include "prompter/promptglobals.h"
#include "shell/pathlabel.h"
#include "shell/qzpop.h"
#include "windowing/documentwindow.h"
#include "windowing/onewindow.h"

#include <QDir>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>

namespace {

// The tooltip of both the Font and the Dictionary labels.
const QString fonthelp =
    QStringLiteral("It is highly recommended that you only choose fonts that are Unicode savvy.");

// The fields of a ","-separated list; an empty list has none.
QStringList fields(const QString &list)
{
    // Without the empty check, split would return one empty field, which would give a one-row
    // speed table for an empty list.
    return list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
}

// Changes only the pixel size of the widget's own font, keeping its family and other attributes.
void setpixelsize(QWidget *widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

// Creates a named child at an absolute geometry; the dialog has no layout, so every position is in
// window pixels.
template <class Control> Control *place(QWidget *window, const char *name, const QRect &geometry)
{
    auto *control = new Control(window);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

// Vertical centring is always added to the horizontal alignment that is passed in.
QLabel *label(QWidget *window, const char *name, const QString &text, const QRect &geometry,
              Qt::Alignment alignment)
{
    auto *label = place<QLabel>(window, name, geometry);
    label->setText(text);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// Tool buttons serve as the small bevel buttons; keyPressEvent gives them Return.
QToolButton *bevelbutton(QWidget *window, const char *name, const QString &text,
                         const QRect &geometry)
{
    auto *button = place<QToolButton>(window, name, geometry);
    button->setText(text);
    setpixelsize(button, 9);
    return button;
}

void separator(QWidget *window, const char *name, const QRect &geometry)
{
    auto *line = place<QFrame>(window, name, geometry);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
}

QPushButton *pushbutton(QWidget *window, const char *name, const QString &text,
                        const QRect &geometry)
{
    // Left auto-default, so Return presses the focused button, Cancel
    // included, and OK from any other control.
    auto *button = place<QPushButton>(window, name, geometry);
    button->setText(text);
    return button;
}

// The speed table's editor delegate. Its validator accepts 1 to 9 digits, so a cell never holds a
// sign and never exceeds 999999999. An emptied editor fails hasAcceptableInput, and setModelData
// then leaves the old text in place.
class WholeNumberDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a line-edit editor gets the validator; any other editor is returned as it was made.
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]{1,9}")), line));
        }
        return editor;
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        // An emptied cell keeps its number.
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && !line->hasAcceptableInput())
            return;
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

// Joins one column's cells with commas, one field per row, with a missing cell giving an empty
// field. For rows 10/5 and 20/empty, the delay column gives "5,,", and chop trims it to "5,". An
// empty table gives an empty string.
QString columntext(const QTableWidget *table, int column)
{
    QString list;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *cell = table->item(row, column);
        list += (cell ? cell->text() : QString()) + QLatin1Char(',');
    }
    list.chop(1);
    return list;
}

} // namespace

PrefsWin *PrefsWin::instance()
{
    return onewindow<PrefsWin>();
}

PrefsWin *PrefsWin::showwindow()
{
    return showonewindow<PrefsWin>();
}

// setspeedlist and getprefs need the controls that createcontrols makes. The menus are built last,
// with select true, so that they pick the stored font and dictionary.
PrefsWin::PrefsWin()
{
    setWindowTitle(QStringLiteral("Preferences"));
    makefixedwindow(this, 557, 475);
    createcontrols();
    setspeedlist();
    getprefs();
    buildfontmenu(true);
    builddictmenu(true);
}

void PrefsWin::createcontrols()
{
    // All geometry is absolute within the fixed 557 by 475 window.
    auto *groupbox = place<QGroupBox>(this, "Groupbox1", QRect(359, 224, 180, 168));
    groupbox->setTitle(QStringLiteral("Prompt Speeds"));
    setpixelsize(groupbox, 12);

    speedlist = place<QTableWidget>(this, "speedlist", QRect(368, 247, 161, 136));
    setpixelsize(speedlist, 12);
    speedlist->setColumnCount(2);
    speedlist->setHorizontalHeaderLabels({QStringLiteral("Move"), QStringLiteral("Delay")});
    speedlist->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    speedlist->verticalHeader()->hide();
    // The row height is read from the 12-pixel font set just above, plus 4 pixels, so the font has
    // to be set first.
    speedlist->verticalHeader()->setDefaultSectionSize(speedlist->fontMetrics().height() + 4);
    speedlist->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    speedlist->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    speedlist->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab goes on to the next control, so the keyboard can leave the table;
    // the arrow keys move between its cells.
    speedlist->setTabKeyNavigation(false);
    // A speed step's move and delay are whole numbers, none negative.
    speedlist->setItemDelegate(new WholeNumberDelegate(speedlist));
    // Typing any key starts an edit, as do a double-click, the platform's edit key and a click on
    // a cell that is already selected.
    speedlist->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
        QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);

    deffont_dis = place<QComboBox>(this, "deffont_dis", QRect(154, 28, 181, 20));
    label(this, "StaticText1", QStringLiteral("Font:"), QRect(80, 29, 62, 20), Qt::AlignRight)
        ->setToolTip(fonthelp);

    deffontsize_dis = place<QZPop>(this, "deffontsize_dis", QRect(154, 61, 69, 20));
    // The fixed sizes; getprefs picks among them through setitem.
    deffontsize_dis->addItems({"9", "10", "12", "14", "16", "18", "20", "24", "36", "72"});
    label(this, "StaticText2", QStringLiteral("Font Size:"), QRect(80, 62, 62, 20), Qt::AlignRight);

    // The script direction is kept and stored but applies to no text, so its
    // popup stays hidden beyond the window's right edge.
    defscriptdirection_dis = place<QZPop>(this, "defscriptdirection_dis", QRect(699, 133, 156, 20));
    defscriptdirection_dis->addItem(QStringLiteral("Left to Right"), 0);
    defscriptdirection_dis->addItem(QStringLiteral("Right to Left"), 1);
    defscriptdirection_dis->hide();
    label(this, "StaticText3", QStringLiteral("Script Direction:"), QRect(577, 133, 110, 20),
          Qt::AlignRight)
        ->hide();

    separator(this, "Separator1", QRect(10, 94, 337, 8));
    label(this, "StaticText4", QStringLiteral("Default Reading Speed (WPM):"),
          QRect(27, 113, 201, 20), Qt::AlignRight);
    defwpm_dis = place<QZPop>(this, "defwpm_dis", QRect(240, 113, 90, 20));
    // The offered speeds; getprefs picks the current speed among them through setitem.
    defwpm_dis->addItems({"100", "125", "150", "200", "225", "250", "275", "300"});
    separator(this, "Separator2", QRect(10, 145, 337, 8));

    label(this, "StaticText5", QStringLiteral("Default Script Folder:"), QRect(10, 229, 181, 20),
          Qt::AlignLeft);
    auto *choosescript =
        bevelbutton(this, "ChooseSfolder", QStringLiteral("Choose"), QRect(146, 231, 45, 18));
    label(this, "StaticText6", QStringLiteral("Default Clips Folder:"), QRect(10, 330, 143, 20),
          Qt::AlignLeft);

    auto *ok = pushbutton(this, "PushButton1", QStringLiteral("OK"), QRect(272, 435, 80, 20));
    ok->setDefault(true);
    auto *cancel =
        pushbutton(this, "PushButton2", QStringLiteral("Cancel"), QRect(181, 435, 80, 20));

    // Each path label is 66 pixels high, which leaves room for several wrapped lines of 10-pixel
    // text.
    defclipsf_dis = place<PathLabel>(this, "defclipsf_dis", QRect(33, 357, 297, 66));
    setpixelsize(defclipsf_dis, 10);
    defscriptsf_dis = place<PathLabel>(this, "defscriptsf_dis", QRect(33, 255, 297, 66));
    setpixelsize(defscriptsf_dis, 10);
    auto *chooseclips =
        bevelbutton(this, "ChooseCfolder", QStringLiteral("Choose"), QRect(146, 330, 45, 18));

    auto *notice = label(
        this, "StaticText7",
        QStringLiteral("Font, and Font Style  will not be changed on currently open scripts."),
        QRect(10, 5, 352, 18), Qt::AlignHCenter);
    notice->setWordWrap(true);
    setpixelsize(notice, 9);

    defspdict_dis = place<QZPop>(this, "defspdict_dis", QRect(154, 165, 181, 20));
    label(this, "StaticText8", QStringLiteral("Dictionary:"), QRect(47, 166, 95, 20),
          Qt::AlignRight)
        ->setToolTip(fonthelp);
    separator(this, "Separator3", QRect(10, 197, 337, 8));
    auto *reset =
        bevelbutton(this, "SpeedResetBT", QStringLiteral("Default"), QRect(494, 217, 45, 15));

    connect(choosescript, &QToolButton::clicked, this, &PrefsWin::ChooseSfolder_Action);
    connect(chooseclips, &QToolButton::clicked, this, &PrefsWin::ChooseCfolder_Action);
    connect(reset, &QToolButton::clicked, this, &PrefsWin::SpeedResetBT_Action);
    connect(ok, &QPushButton::clicked, this, &PrefsWin::PushButton1_Action);
    connect(cancel, &QPushButton::clicked, this, &PrefsWin::PushButton2_Action);
}

// Fills the folders, direction, speed and size from the shared values; the font and dictionary
// menus are filled by their own build functions.
void PrefsWin::getprefs()
{
    using namespace scriptglobals;
    defclipsf_dis->setText(defclipfolder);
    defscriptsf_dis->setText(defscriptfolder);
    // A direction other than the two rows is kept as an extra row, so OK
    // stores back the value the window was opened with.
    int direction = defscriptdirection_dis->findData(defscriptdirection);
    if (direction < 0) {
        // For a stored 5, the popup gains a row "5" whose data is 5, and putprefs reads 5 back
        // from currentData.
        defscriptdirection_dis->addItem(QString::number(defscriptdirection), defscriptdirection);
        direction = defscriptdirection_dis->count() - 1;
    }
    defscriptdirection_dis->setCurrentIndex(direction);
    // The popup shows the current speed wpm rather than defwpm; putprefs stores the choice as
    // defwpm and sets wpm to match.
    defwpm_dis->setitem(QString::number(wpm));
    deffontsize_dis->setitem(QString::number(deffontsize));
}

// Lists every installed family and, when select is set, picks the one that matches the shown name,
// ignoring case; with no match the index stays -1 and no row appears selected.
void PrefsWin::buildfontmenu(bool select)
{
    deffont_dis->clear();
    int selected = -1;
    // A default font that is not installed here is shown as the font its
    // text is drawn in; OK keeps the stored name unless another row is chosen.
    const QString shown = FontSubstitutes::installedfamily(scriptglobals::deffont);
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        deffont_dis->addItem(family);
        if (select && family.compare(shown, Qt::CaseInsensitive) == 0)
            selected = deffont_dis->count() - 1;
    }
    deffont_dis->setCurrentIndex(selected);
    // standinfont names the selected row only when the shown family differs from the stored name.
    // In every other case, including no match, it is -1, so putprefs keeps the stored name unless
    // the user picks a different row.
    standinfont = shown.compare(scriptglobals::deffont, Qt::CaseInsensitive) == 0 ? -1 : selected;
}

// Each "code;name" entry shows its name and keeps its code as item data, so for "en_US;English"
// the row reads English and putprefs stores en_US. The preferred dictionary is matched by code,
// ignoring case.
void PrefsWin::builddictmenu(bool select)
{
    defspdict_dis->clear();
    int selected = -1;
    const QStringList entries = fields(scriptglobals::spdictionarylist);
    for (const QString &entry : entries) {
        const QString code = entry.section(QLatin1Char(';'), 0, 0);
        defspdict_dis->addItem(entry.section(QLatin1Char(';'), 1, 1), code);
        if (select && code.compare(scriptglobals::spprefdict, Qt::CaseInsensitive) == 0)
            selected = defspdict_dis->count() - 1;
    }
    defspdict_dis->setCurrentIndex(selected);
}

// The rows follow the move list. A shorter delay list leaves empty delay cells, because value
// returns an empty string, and delays beyond the last move are dropped.
void PrefsWin::setspeedlist()
{
    // Clearing the rows first lets the Default button rebuild the table in place.
    speedlist->setRowCount(0);
    const QStringList moves = fields(PromptGlobals::mymoves);
    const QStringList delays = fields(PromptGlobals::mydelays);
    for (int i = 0; i < moves.size(); ++i) {
        const int row = speedlist->rowCount();
        speedlist->insertRow(row);
        speedlist->setItem(row, 0, new QTableWidgetItem(moves.at(i)));
        speedlist->setItem(row, 1, new QTableWidgetItem(delays.value(i)));
    }
}

void PrefsWin::keyPressEvent(QKeyEvent *event)
{
    // The bevel buttons take Return as the push buttons do: it presses the
    // focused one rather than OK.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto *bevel = qobject_cast<QToolButton *>(focusWidget());
    // Keypad Enter carries the keypad modifier, which is masked off here; any other modifier, such
    // as Shift, falls through to QDialog.
    if (enter && bevel && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        bevel->click();
        return;
    }
    // Other keys, Escape included, go to QDialog, which rejects on Escape and presses the default
    // button on Return.
    QDialog::keyPressEvent(event);
}

// Each value is put into the shared state and then passed to storepref; writing the file is left
// to PushButton1_Action.
void PrefsWin::putprefs()
{
    using namespace scriptglobals;
    // The table as it stands: a step without a delay keeps its empty cell,
    // which the prompter takes as 0 and the next start reads back.
    PromptGlobals::mymoves = columntext(speedlist, 0);
    PromptGlobals::mydelays = columntext(speedlist, 1);
    storepref(Pref::speedmoves);
    storepref(Pref::speeddelays);

    if (deffont_dis->currentIndex() >= 0 && deffont_dis->currentIndex() != standinfont)
        deffont = deffont_dis->currentText();
    // Numbers::val reads the popup text, so "12" becomes 12; text without leading digits would
    // give 0.
    deffontsize = Numbers::val(deffontsize_dis->currentText());
    defscriptdirection = defscriptdirection_dis->currentData().toInt();
    defwpm = Numbers::val(defwpm_dis->currentText());
    // wpm follows the new default before countwordsinall runs, so that call already sees the new
    // speed.
    wpm = defwpm;
    DocumentWindow::countwordsinall();

    // The folders are stored here too; the Choose buttons only set their shared values.
    for (const Pref pref : {Pref::font, Pref::fontsize, Pref::clipfolder, Pref::scriptfolder,
                            Pref::direction, Pref::wpm})
        storepref(pref);

    // With no dictionary row selected, as when the dictionary list is empty, spprefdict and its
    // stored value stay as they were.
    if (defspdict_dis->currentIndex() >= 0) {
        spprefdict = defspdict_dis->currentData().toString();
        storepref(Pref::dictionary);
    }
}

QString PrefsWin::choosefolder(const QString &folder) const
{
    const QString chosen = Dialogs::current().selectFolder(QString(), folder);
    // An empty result from the chooser gives an empty string, so the callers leave their folder
    // unchanged; any other path is made absolute, keeping the rule that folders are absolute
    // paths.
    return chosen.isEmpty() ? QString() : QDir(chosen).absolutePath();
}

void PrefsWin::ChooseSfolder_Action()
{
    const QString folder = choosefolder(scriptglobals::defscriptfolder);
    if (folder.isEmpty())
        return;
    // The shared value changes now, so Cancel does not undo it; storing it under its key waits for
    // putprefs.
    scriptglobals::defscriptfolder = folder;
    defscriptsf_dis->setText(folder);
}

void PrefsWin::ChooseCfolder_Action()
{
    const QString folder = choosefolder(scriptglobals::defclipfolder);
    if (folder.isEmpty())
        return;
    // Like the script folder, this is set now and stored only by OK.
    scriptglobals::defclipfolder = folder;
    defclipsf_dis->setText(folder);
}

void PrefsWin::SpeedResetBT_Action()
{
    // The prompter's lists change now, before OK, and the table is then rebuilt from them.
    scriptglobals::resetspeedlists();
    setspeedlist();
}

void PrefsWin::PushButton1_Action()
{
    putprefs();
    QString why;
    if (!REALEasyPrefs::WritePrefsFile(&why)) {
        // The settings already apply; the window stays open so OK can be tried again.
        const QString file = REALEasyPrefs::prefFile;
        Dialogs::current().messageDialog(
            {QStringLiteral("Error Writing Preferences"),
             QStringLiteral("The preferences could not be saved."),
             (file.isEmpty() ? why : file + QStringLiteral(": ") + why) +
                 QStringLiteral("\n\nThe new settings apply until you quit. Click OK to try "
                                "again, or Cancel to close the window without saving."),
             Dialogs::Icon::Stop,
             {QStringLiteral("OK")}});
        return;
    }
    // The dialog closes only after a successful write.
    accept();
}

void PrefsWin::PushButton2_Action()
{
    // Nothing is stored, but folder or speed-list changes made by Choose and Default remain in the
    // shared values.
    reject();
}
