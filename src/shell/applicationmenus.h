#pragma once

// The application's menu commands (new, open, import, close, about, help,
// preferences, reading speed, debug level and the Windows menu) and its menu
// enabling. The application object inherits this class after QApplication
// and supplies the six operations below; commands that act on one script
// are bound by the document windows themselves.
class ApplicationMenus
{
public:
    // Builds the shared menu bar and starts following the open windows.
    ApplicationMenus();
    virtual ~ApplicationMenus();
    ApplicationMenus(const ApplicationMenus &) = delete;
    ApplicationMenus &operator=(const ApplicationMenus &) = delete;

    // Binds the commands below to their item names; run once at start-up.
    void _ApplicationAddMenuHandlers();

    // Rebuilds the Windows menu, enables About and marks the reading speed.
    void Event_EnableMenuItems();

    bool _MenuNew_Action();
    bool _FileClose_Action();
    bool _MenuAbout_Action();
    bool _MenuOpen_Action();
    bool _MenuTSHelp_Action();
    bool _MenuPrefs_Action();
    bool _DebugLevel_Action(int index);
    bool _menuwpm_Action(int index);
    bool _awindowmenu_Action(int index);
    bool _menuimport_Action();

protected:
    virtual void newdoc() = 0;     // opens a new untitled document window
    virtual void openscript() = 0; // asks for a script file and opens it
    virtual void openimport() = 0; // asks for a text or RTF file and imports it
    virtual void showabout() = 0;  // shows the about window
    virtual void showhelp() = 0;   // shows the help window
    virtual void showprefs() = 0;  // shows the preferences window
};
