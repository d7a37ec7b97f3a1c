#pragma once

#include "support/fakedialogs.h"

#include <QList>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>

class docwin;

// Real script windows for a test: opened from script files written into a
// temporary folder, as the user opens them, and closed unsaved after each
// test. Message boxes go to a FakeDialogs that lives from begin to end.
class ScriptWindows
{
public:
    // Once per test program: settings in the temporary folder, the program's
    // fonts, pictures, preferences and tag pictures.
    void setUp();
    // Before and after each test.
    void begin();
    void end();

    // A window showing a script of this body; null when none opened.
    docwin *open(const QString &body);
    // Keeps a window opened some other way, to be closed at the end.
    void keep(docwin *window) { m_windows.append(window); }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    FakeDialogs &dialogs() { return *m_dialogs; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<FakeDialogs> m_dialogs;
    QList<QPointer<docwin>> m_windows;
};
