#pragma once

#include "shell/applicationmenus.h"

#include <QApplication>
#include <QStringList>

// The application object: runs the start-up step, opens the first window,
// opens the scripts it is asked to open, and serves the application's menu
// commands. There is one, for the life of the process.
class App : public QApplication, public ApplicationMenus
{
    Q_OBJECT

public:
    App(int &argc, char **argv);

    // Runs the launch: Open, then an open-document event for the scripts
    // named on the command line, then the activation, then the event loop.
    int run(const QStringList &scripts);
    // The launch without the event loop.
    void launch(const QStringList &scripts);

    // Application events.
    void Event_Open();
    // The scripts the system asks to open at once: each opens (or its
    // window comes forward), and those that cannot are told in one box.
    void Event_OpenDocument(const QStringList &paths);
    void Event_NewDocument() {}
    void Event_Activate();
    // A later launch of the program: its scripts open here, and the front
    // window comes forward.
    void Event_Reopen(const QStringList &scripts);

    // Delivers every event; an exception that a handler lets out is logged
    // and the event dropped, since letting it go on would end the program
    // with every unsaved window.
    bool notify(QObject *receiver, QEvent *event) override;

private:
    // Opens the scripts handed to the program. An error box runs an event
    // loop, in which the next hand-overs arrive: their scripts wait and open
    // together once the box is closed, so there is one box at a time, and
    // one for all the scripts of that wait that could not be opened.
    void openhandedover(const QStringList &scripts);

    QStringList m_handedover;
    bool m_opening = false;

protected:
    void newdoc() override;
    void openscript() override;
    void openimport() override;
    void showabout() override;
    void showhelp() override;
    void showprefs() override;
};

namespace scriptglobals {

// The start-up step: warns when the movie libraries cannot be used, loads the
// preferences, builds the tag pictures and sets the open dialogs' folder.
void appstartup();

} // namespace scriptglobals
