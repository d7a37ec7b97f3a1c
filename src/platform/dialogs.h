#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

// Every modal message box and file dialog goes through this interface, so
// tests can put a recording stand-in in place of windows that would block.
class Dialogs
{
public:
    enum class Icon { None, Note, Caution, Stop };

    struct Message {
        QString title;
        QString message;
        QString explanation;
        Icon icon = Icon::None;
        QStringList buttons;   // empty means one "OK"
        int defaultButton = 0; // the index of the button Return chooses
        // The index of the button that Escape and the close box choose, and
        // that a box closed without a click answers. -1: none, so a box of
        // several buttons takes neither key and, closed without a click,
        // answers its default; a box of one button answers that one.
        int escapeButton = -1;
        // The window the box belongs to and stands over; nullptr: the
        // active window.
        QWidget *window = nullptr;
        // A longer text the user may unfold below the box; empty for none.
        // Its initializer lets the boxes built by position leave it out.
        QString details{};
    };

    virtual ~Dialogs() = default;

    // A modal message box with the text and one OK button.
    virtual void msgBox(const QString &text) = 0;
    // A modal message dialog; returns the index of the button chosen.
    virtual int messageDialog(const Message &message) = 0;
    // File dialogs return an absolute path, or an empty one when cancelled.
    // nameFilters are Qt filters such as "Tarvo scripts (*.tsc)", the first
    // one chosen at the start; empty = all files. The prompt says what to pick.
    virtual QString openFile(const QString &title, const QString &folder,
                             const QStringList &nameFilters, const QString &prompt = {}) = 0;
    // The save dialog offers the filters and then all files; a typed name
    // without an extension gets the first filter's.
    virtual QString saveFile(const QString &title, const QString &folder,
                             const QString &suggestedName, const QStringList &nameFilters) = 0;
    virtual QString selectFolder(const QString &title, const QString &folder) = 0;

    // The progress of a long operation, shown while it runs; step reports
    // how far it got (of the total) and returns false once the user cancelled.
    class Progress
    {
    public:
        virtual ~Progress() = default;
        virtual bool step(qint64 done) = 0;
    };
    // A modal progress window with a Cancel button, shown only when the
    // operation lasts long enough to be noticed; here, one that shows nothing.
    virtual std::unique_ptr<Progress> progress(const QString &text, qint64 total);

    // The replacement if there is one, else the real dialogs; silent ones
    // until the real ones are installed.
    static Dialogs &current();
    // Installs a replacement (not owned); nullptr brings back the real dialogs.
    static void setCurrent(Dialogs *dialogs);
    // Installs the real dialogs (not owned).
    static void setReal(Dialogs *dialogs);
};

// The real dialogs, on QMessageBox, QFileDialog and QProgressDialog.
class QtDialogs : public Dialogs
{
public:
    // Makes them the real dialogs: what the program does at its start.
    static void install();

    void msgBox(const QString &text) override;
    int messageDialog(const Message &message) override;
    QString openFile(const QString &title, const QString &folder, const QStringList &nameFilters,
                     const QString &prompt = {}) override;
    QString saveFile(const QString &title, const QString &folder, const QString &suggestedName,
                     const QStringList &nameFilters) override;
    QString selectFolder(const QString &title, const QString &folder) override;
    std::unique_ptr<Progress> progress(const QString &text, qint64 total) override;
};

// Answers every request without showing anything: the first button, no file.
// For programs that must never wait for a click (benchmarks, fuzzers).
class SilentDialogs : public Dialogs
{
public:
    void msgBox(const QString &) override {}
    int messageDialog(const Message &) override { return 0; }
    QString openFile(const QString &, const QString &, const QStringList &,
                     const QString & = {}) override
    {
        return {};
    }
    QString saveFile(const QString &, const QString &, const QString &,
                     const QStringList &) override
    {
        return {};
    }
    QString selectFolder(const QString &, const QString &) override { return {}; }
};
