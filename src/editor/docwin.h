#pragma once

#include "script/viewtype.h"
#include "textcontrol/vovurudir.h"
#include "windowing/documentwindow.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class DWTB;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;
class LeftColumn;
class QZTB;
class VideoTally;
class WordTally;
class columnsplitter;
class leftfield;
class qzwg;

// The window of one open script: the right (spoken-text) column WGMain, the
// left column of fields beside its event tags, the splitter between them,
// the toolbar and the timing line. Created hidden; the creator fills, titles
// and shows it.
class docwin : public QMainWindow, public DocumentWindow
{
    Q_OBJECT

public:
    explicit docwin(QWidget *parent = nullptr);
    ~docwin() override;

    // The window's state, shared by its parts in docwin_*.cpp and read by the tests.
    // The left fields, in top-to-bottom order of the tags in view.
    const QList<leftfield *> &mylfields() const;
    int mylfieldw = 0;
    int curcolumn = 1; // 0 none, 1 left, 2 right
    QAction *TBSeparator1 = nullptr;
    bool mainamrefreshing = false;
    QList<QZTB *> tbactitems;
    QZTB *TBSpellCheck = nullptr;
    int wordcount = 0;
    ViewType viewtype = ViewType::Normal;
    QString readtime;
    QString Videotime;
    int videosecs = 0;
    int totalsec = 0;
    int readsec = 0;
    QPointer<VovuRudir> curselfield; // the focused field, target of Edit commands
    bool leftactive = false;         // a left field has the focus
    int curindex = 0;                // index of the left field that last had the focus

    // Controls.
    qzwg *WGMain = nullptr;
    columnsplitter *WindowSplitter1 = nullptr;
    QLabel *timing_dis = nullptr;
    DWTB *mydwtb = nullptr;
    QToolButton *BevelButton1 = nullptr;
    QToolButton *BevelButton2 = nullptr;
    QFrame *Separator2 = nullptr;

    // The title without the unsaved-changes mark.
    QString Title() const { return windowTitle().remove(modifiedMark); }
    void setTitle(const QString &title) { setWindowTitle(title + modifiedMark); }
    static inline const QString modifiedMark = QStringLiteral("[*]");

    // The window's open-time start-up.
    void startup();
    // The script the window shows: its text, records, undo history, file
    // path and modified state.
    ScriptDocument *script() const;
    // The file the script was last opened from or saved to; empty when never.
    QString filepath() const;

    // The active column, which decides the enabled tool buttons.
    void setcolumn(int t);

    // Timing line.
    void countwords() override;
    // Reads every tag's video time again.
    void getvideotime();
    // Shows the video times of the tags the text was just filled with, in
    // text order, as getvideotime would find them.
    void setTagSeconds(const QList<qint64> &seconds);
    // Follows a changed tag record (before is the record it had): its fields
    // show it, and the video time counts it.
    void followRecord(const VovuRudirObject &tag, const QString &before);
    void updatedisplay();

    // Left-field layout pass (LeftColumn).
    void doscan(int start, bool reset);
    // A left field took the focus, or lost it.
    void leftfieldfocused(leftfield *field);
    void leftfieldunfocused(leftfield *field);

    // Toolbar.
    void buildtoolbar();
    void mydwtb_Action(QAction *item);
    bool mydwtb_ConstructContextualMenu(QMenu *base, int x, int y);
    bool _MenuTBModeT_Action();
    bool _MenuTBModeIT_Action();
    bool _MenuTBModeI_Action();
    bool _MenuTBSizeNorm_Action();
    bool _MenuTBSizeSmall_Action();

    // Menu commands of the window's own script.
    bool _menuprint_Action();
    bool _menuprintcomp_Action();
    bool _menusave_Action();
    bool _MenuViewThumbs_Action();
    bool _MenuSaveas_Action();
    // Printing, in double (mode 2) or single (mode 1) line spacing.
    void printme(int mode, const QString &label);

    // Edit commands: Cut, Copy, Paste, Undo and Redo act on the focused
    // field, Delete and Select All on the right column.
    bool _EditCut_Action();
    bool _EditCopy_Action();
    bool _EditPaste_Action();
    bool _EditClear_Action();
    bool _EditSelectAll_Action();
    bool _EditUndo_Action();
    bool _EditRedo_Action();

    // Right-column events.
    void WGMain_Open();
    void WGMain_GotFocus();
    void WGMain_LostFocus();
    void WGMain_TextChange(int offset, int delta);
    bool WGMain_KeyDown(const QString &key);
    void WGMain_MouseDownObject(const VovuRudirObject &obj, int mouseX, int mouseY, int modifiers,
                                int clickTime);
    void WGMain_ScrollChange(int dx, int dy);
    bool WGMain_EnableMenuItems();
    bool WGMain_ConstructContextualMenu(QMenu *base, int x, int y);
    bool WGMain_ContextualMenuAction(QAction *hitItem);

    // Window events.
    void WindowSplitter1_SplitterMoved(int position, int index);
    void Event_Resized();
    void Event_Activate();
    // Asked before the window closes; true keeps it open.
    bool Event_CancelClose();

protected:
    QMenu *createPopupMenu() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateControls();
    void AddMenuHandlers();
    void layoutform();
    // Keeps the right column at least as wide as its text needs to be laid
    // out lower than Qt can take (TextLimits::narrowestWidth), in the size
    // of its own font or the one new text gets, whichever is larger; the
    // window is never narrower than the two columns at their narrowest.
    void keeplayoutheight();
    void centrecaptions();
    leftfield *newleftfield();
    LeftColumn *m_placer = nullptr; // the left fields, placed beside the tags in view
    // Shows the video time the tally has now.
    void showvideotime();
    // After an edit that took tags out or brought them in: the time is read
    // once the edit is done, when an inserted tag has its record.
    void queuevideotime();
    bool m_videotimequeued = false;
    int m_menuposition = -1;             // where the right column's menu was asked for
    QWidget *m_form = nullptr;           // the window's content, laid out by hand
    QWidget *m_leftcolumn = nullptr;     // holds the left fields
    std::unique_ptr<WordTally> m_words;  // the right column's words
    std::unique_ptr<VideoTally> m_video; // the video time of its tags
};
