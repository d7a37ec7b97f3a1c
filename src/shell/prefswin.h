#pragma once

#include <QDialog>

class PathLabel;
class QComboBox;
class QPushButton;
class QTableWidget;
class QZPop;

// The Preferences window: default font and size, reading speed, spelling
// dictionary, script and clips folders, and the prompter's speed table. It
// fills itself from the shared defaults when created; OK stores its values in
// the defaults and the preferences file, Cancel, Escape and the close box
// store nothing. The Choose buttons and "Default" change their defaults at
// once. Return presses the focused button, else OK; a cell being typed into
// keeps Return and Escape for its own edit.
class PrefsWin : public QDialog
{
    Q_OBJECT
public:
    // The one Preferences window, created and filled when none is open.
    static PrefsWin *instance();
    // The Preferences command: shows the one window and brings it forward.
    static PrefsWin *showwindow();

    PrefsWin();

    void getprefs();
    void buildfontmenu(bool select);
    void builddictmenu(bool select);
    void setspeedlist();
    void putprefs();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void ChooseSfolder_Action();
    void ChooseCfolder_Action();
    void SpeedResetBT_Action();
    void PushButton1_Action();
    void PushButton2_Action();

private:
    void createcontrols();
    QString choosefolder(const QString &folder) const;

    QTableWidget *speedlist = nullptr;
    QComboBox *deffont_dis = nullptr;
    QZPop *deffontsize_dis = nullptr;
    QZPop *defscriptdirection_dis = nullptr;
    QZPop *defwpm_dis = nullptr;
    PathLabel *defclipsf_dis = nullptr;
    PathLabel *defscriptsf_dis = nullptr;
    QZPop *defspdict_dis = nullptr;
    int standinfont = -1; // the row shown for a default font not installed here
};
