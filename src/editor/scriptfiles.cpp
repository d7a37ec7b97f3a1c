#include "editor/scriptfiles.h"

#include "editor/docwin.h"
#include "editor/openfailures.h"
#include "editor/qzwg.h"
#include "foundation/filetypes.h"
#include "foundation/numbers.h"
#include "foundation/scriptglobals.h"
#include "platform/dialogs.h"
#include "platform/filewriter.h"
#include "platform/folders.h"
#include "platform/keyboard.h"
#include "platform/openvovurudir.h"
#include "platform/userfile.h"
#include "platform/xmldom.h"
#include "script/scriptdocument.h"
#include "script/scriptfile.h"
#include "script/scriptwriter.h"
#include "script/textlimits.h"
#include "script/textsurface.h"
#include "textcontrol/vovurudirinsert.h"
#include "windowing/windowlist.h"

#include <QDir>
#include <QFileInfo>

namespace scriptglobals {

namespace {

QString xmlerror(const XmlException &e)
{
    return e.message + QLatin1Char(' ') + QString::number(e.line) + QStringLiteral(" Node: ") +
           e.node;
}

// The parser's report; when the text came from a file, the explanation
// starts with its whole path, as the other reading errors name theirs.
void readerror(const XmlException &e, const QString &path = QString())
{
    Dialogs::Message error;
    error.icon = Dialogs::Icon::Stop;
    error.title = QStringLiteral("Error Reading Script");
    error.message = QStringLiteral("Error: Could not read file contents... XML error: ");
    if (!path.isEmpty())
        error.explanation = QStringLiteral("\"%1\": ").arg(QFileInfo(path).absoluteFilePath());
    error.explanation += xmlerror(e);
    Dialogs::current().messageDialog(error);
}

void writeerror(const QString &message, const QString &explanation)
{
    Dialogs::Message error;
    error.icon = Dialogs::Icon::Stop;
    error.title = QStringLiteral("Error Writing Script");
    error.message = message;
    error.explanation = explanation;
    Dialogs::current().messageDialog(error);
}

// Room for the most text a window takes (TextLimits) wrapped in RTF's
// markup: a larger file is refused unread.
constexpr qint64 maximportbytes = qint64(20) * 1024 * 1024;

// A script that was not opened, and what reading it came to.
struct Unopened {
    QString path;
    ScriptRead read;
};

// Scripts that cannot be read or are no scripts to open (missing, not
// readable, a pipe, a device, far too large, past the text limits, not
// well-formed) are told in one box however many there are. One that is not
// well-formed, alone, gets the reader's own error box.
void tellunopened(const QList<Unopened> &unopened)
{
    if (unopened.isEmpty())
        return;
    if (unopened.size() == 1 && unopened.first().read.invalid)
        return readerror(*unopened.first().read.invalid, unopened.first().path);
    QList<OpenFailure> failures;
    for (const Unopened &script : unopened) {
        const ScriptRead &read = script.read;
        failures.append({script.path, read.invalid
                                          ? QStringLiteral("XML error: ") + xmlerror(*read.invalid)
                                          : read.refused});
    }
    Dialogs::current().messageDialog(OpenFailures::message(failures));
}

// A script whose opening broke paragraphs too long with line ends.
struct Broken {
    QString path;
    int paragraphs;
};

// Opening broke paragraphs too long with line ends: the window shows a text
// that differs from the file, and the user hears why before saving it. The
// scripts of one request share one box, as their failures do.
void tellbroken(QList<Broken> broken)
{
    broken.removeIf([](const Broken &script) { return script.paragraphs == 0; });
    if (broken.isEmpty())
        return;
    Dialogs::Message told;
    told.icon = Dialogs::Icon::Caution;
    told.title = QStringLiteral("Script Open");
    if (broken.size() == 1) {
        const int paragraphs = broken.first().paragraphs;
        const QString name = QFileInfo(broken.first().path).fileName();
        told.message =
            paragraphs == 1
                ? QStringLiteral("1 paragraph of \"%1\" was too long and has been broken.")
                      .arg(name)
                : QStringLiteral("%1 paragraphs of \"%2\" were too long and have been broken.")
                      .arg(Numbers::grouped(paragraphs), name);
    } else {
        told.message =
            QStringLiteral("Paragraphs of %1 scripts were too long and have been broken.")
                .arg(Numbers::grouped(int(broken.size())));
        QStringList lines;
        for (const Broken &script : broken)
            lines.append(QStringLiteral("\"%1\": %2")
                             .arg(QFileInfo(script.path).absoluteFilePath(),
                                  Numbers::grouped(script.paragraphs)));
        told.details = lines.join(QLatin1Char('\n'));
    }
    told.explanation =
        QStringLiteral("A paragraph may have %1 characters and a word %2: line ends now break "
                       "the longer ones, and no character is lost. The script shows as changed; "
                       "saving it writes the line ends into the file.")
            .arg(Numbers::grouped(TextLimits::maxParagraph), Numbers::grouped(TextLimits::maxWord));
    Dialogs::current().messageDialog(told);
}

bool hasscriptextension(const QString &path)
{
    return path.endsWith(QLatin1String(".tsc"), Qt::CaseInsensitive);
}

// Appending the extension names a file the user never chose: ask before
// replacing one that is there.
bool mayreplace(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    Dialogs::Message ask;
    ask.icon = Dialogs::Icon::Caution;
    ask.title = QStringLiteral("Save your script...");
    ask.message = QStringLiteral("A file named \"%1\" already exists. Do you want to replace it?")
                      .arg(QFileInfo(path).fileName());
    ask.explanation = QStringLiteral("It is in the folder %1.").arg(QFileInfo(path).absolutePath());
    ask.buttons = {QStringLiteral("Replace"), QStringLiteral("Cancel")};
    ask.defaultButton = 1; // Return keeps the file
    ask.escapeButton = 1;
    return Dialogs::current().messageDialog(ask) == 0;
}

QString canonical(const QString &path)
{
    const QFileInfo info(path);
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? info.absoluteFilePath() : resolved;
}

// Brings forward every document window showing the file; whether there was one.
bool showopenwindows(const QString &path)
{
    const QString wanted = canonical(path);
    bool found = false;
    for (QWidget *window : WindowList::instance().windows()) {
        auto *doc = qobject_cast<docwin *>(window);
        if (doc && !doc->filepath().isEmpty() && canonical(doc->filepath()) == wanted) {
            WindowList::show(doc);
            found = true;
        }
    }
    return found;
}

// The document window other than except that has the file; none when no
// other window has it.
docwin *windowwith(const QString &path, const docwin *except)
{
    const QString wanted = canonical(path);
    for (QWidget *window : WindowList::instance().windows()) {
        auto *doc = qobject_cast<docwin *>(window);
        if (doc && doc != except && !doc->filepath().isEmpty() &&
            canonical(doc->filepath()) == wanted)
            return doc;
    }
    return nullptr;
}

// One window per file, as Open keeps it: saving onto the file of another
// window would leave that window to overwrite it at its next save.
bool openelsewhere(const QString &path, const docwin *window)
{
    if (!windowwith(path, window))
        return false;
    Dialogs::Message refusal;
    refusal.icon = Dialogs::Icon::Caution;
    refusal.title = QStringLiteral("Save your script...");
    refusal.message = QStringLiteral("The file \"%1\" is open in another window.")
                          .arg(QFileInfo(path).fileName());
    refusal.explanation = QStringLiteral("Your file was NOT written. Close that window first, "
                                         "or save this script under another name.");
    Dialogs::current().messageDialog(refusal);
    return true;
}

// Whether the script may be written to its file: yes unless another program
// changed the file since it was read or last written, and the user chose not
// to replace those changes.
bool mayreplacechanges(const ScriptDocument &script)
{
    if (!script.fileChangedOnDisk())
        return true;
    Dialogs::Message ask;
    ask.icon = Dialogs::Icon::Caution;
    ask.title = QStringLiteral("Save your script...");
    ask.message = QStringLiteral("The file \"%1\" was changed by another program since you "
                                 "opened or last saved it. Do you want to replace it?")
                      .arg(QFileInfo(script.filePath()).fileName());
    ask.explanation = QStringLiteral("Replacing it loses the other program's changes.");
    ask.buttons = {QStringLiteral("Cancel"), QStringLiteral("Replace")};
    ask.escapeButton = 0; // the other program's changes stay
    return Dialogs::current().messageDialog(ask) == 1;
}

// Puts the text at the end of the column piece by piece, showing how far it
// got when it is long, and breaks its long paragraphs; false when the user
// cancelled. The pieces end at line ends, and the column reports one change
// for all of them.
bool fillinsteps(qzwg *column, const QString &text)
{
    constexpr qsizetype piece = 1024 * 1024;
    const qzwg::ChangeBatch batch(column);
    std::unique_ptr<Dialogs::Progress> progress;
    if (text.size() > piece)
        progress =
            Dialogs::current().progress(QStringLiteral("Importing the file..."), text.size());
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = qMin(text.size(), at + piece);
        const qsizetype lineend = text.lastIndexOf(QLatin1Char('\n'), end - 1);
        if (end < text.size() && lineend >= at)
            end = lineend + 1;
        else if (end < text.size() && text.at(end - 1).isHighSurrogate())
            ++end;
        column->AppendText(text.mid(at, end - at));
        at = end;
        if (progress && !progress->step(at))
            return false;
    }
    TextLimits::breakLongParagraphs(*column->scriptDocument(), 0, column->Length());
    return true;
}

// The open and import dialogs start in the folder of the frontmost script,
// else where scripts were last taken from; a folder that has gone since
// gives way to the Documents folder.
QString startfolder()
{
    for (QWidget *window : WindowList::instance().windows()) {
        const auto *script = qobject_cast<docwin *>(window);
        if (script && !script->filepath().isEmpty() && QFileInfo(script->filepath()).dir().exists())
            return QFileInfo(script->filepath()).absolutePath();
    }
    return QFileInfo(lastdirectory).isDir() ? lastdirectory : Folders::documentsFolder();
}

// The name the save dialog suggests: the title, with the extension of an
// imported file ("story.rtf") turned into the script's, so the dialog never
// offers to replace the file that was imported.
QString suggestedname(const docwin *window)
{
    const QString title = window->Title();
    const QString suffix = QFileInfo(title).suffix();
    if (suffix.isEmpty() || suffix.contains(QLatin1Char(' ')))
        return title;
    return title.chopped(suffix.size()) + QStringLiteral("tsc");
}

// Writes the window's script to the file at path. Only a file that was
// written becomes the window's file, with the window clean: a refused write
// leaves the window's name, file and changes as they were.
bool writeto(docwin *window, const QString &path);

} // namespace

QString rendertobuffer(docwin *window)
{
    QString file;
    scriptformat::renderscript(*window->WGMain->scriptDocument(), file);
    return file;
}

bool savefile(docwin *window)
{
    return window->filepath().isEmpty() ? savefileas(window) : writefile(window);
}

bool savefileas(docwin *window)
{
    const QString folder = window->filepath().isEmpty()
                               ? defscriptfolder
                               : QFileInfo(window->filepath()).absolutePath();
    QString chosen = Dialogs::current().saveFile(
        QStringLiteral("Save your script..."), folder, suggestedname(window),
        FileTypes::nameFilters(TypeScripts::TarvoScript().Name));
    if (chosen.isEmpty())
        return false;
    defscriptfolder = QFileInfo(chosen).absolutePath();
    lastdirectory = defscriptfolder; // where Open and Import start next
    if (!hasscriptextension(chosen)) {
        chosen += QLatin1String(".tsc");
        if (openelsewhere(chosen, window) || !mayreplace(chosen))
            return false;
    } else if (openelsewhere(chosen, window)) {
        return false;
    }
    const QString path = QFileInfo(chosen).absoluteFilePath();
    // Saving as the window's own file is a Save, which asks about another
    // program's changes; any other file the user chose to replace.
    return path == window->filepath() ? writefile(window) : writeto(window, path);
}

bool writefile(docwin *window)
{
    QString path = window->filepath();
    if (!hasscriptextension(path)) {
        path += QLatin1String(".tsc");
        if (openelsewhere(path, window) || !mayreplace(path))
            return false;
    } else if (!mayreplacechanges(*window->script())) {
        return false;
    }
    return writeto(window, path);
}

namespace {

bool writeto(docwin *window, const QString &path)
{
    const ScriptWrite result = writescript(*window->script(), path);
    if (const std::optional<XmlException> &e = result.invalid) {
        writeerror(QStringLiteral("Error: Could not validate file contents XML error: "),
                   QStringLiteral("Your file was NOT written. ") + e->message + QLatin1Char(' ') +
                       QString::number(e->line) + QStringLiteral(" Node: ") + e->node);
        return false;
    }
    const FileWriter::Result &written = result.written;
    if (written.failure == FileWriter::Result::NotAFile) {
        writeerror(QStringLiteral("Error: Failed to save script. Not a regular file."),
                   QStringLiteral("Your file was NOT written: ") + written.reason + '.');
        return false;
    }
    if (written.failure == FileWriter::Result::Create) {
        writeerror(QStringLiteral("Error: Failed to save script. Could not create file."),
                   QStringLiteral("Your file was NOT written. Check to make sure you have write "
                                  "permission to the folder. ") +
                       written.reason + QStringLiteral(" (%1)").arg(written.error));
        return false;
    }
    if (!written.ok()) {
        writeerror(QStringLiteral("Error: Failed to save script. Could not write file."),
                   QStringLiteral("Your file was NOT written; the file that was there is "
                                  "unchanged. ") +
                       written.reason + QStringLiteral(" (%1)").arg(written.error));
        return false;
    }
    window->script()->setFilePath(path);
    window->script()->setFileStamp(UserFile::stamp(path));
    window->script()->setModified(false);
    return true;
}

} // namespace

void newdoc()
{
    auto *window = new docwin;
    window->setTitle(QStringLiteral("Untitled") + getutversion());
    WindowList::show(window);
}

QString getutversion()
{
    ++utcounter;
    return QLatin1Char(' ') + QString::number(utcounter);
}

void openscript()
{
    const QStringList filters = Keyboard::OptionKey()
                                    ? QStringList()
                                    : FileTypes::nameFilters(TypeScripts::TarvoScript().Name);
    const QString chosen =
        Dialogs::current().openFile(QStringLiteral("Script Open"), startfolder(), filters,
                                    QStringLiteral("Select a Tarvo script file to open."));
    if (chosen.isEmpty())
        return;
    lastdirectory = QFileInfo(chosen).absolutePath();
    loadscript(chosen);
}

void loadscript(const QString &path)
{
    loadscripts({path});
}

void loadscripts(const QStringList &paths)
{
    QList<Unopened> unopened;
    QList<Broken> broken;
    for (const QString &path : paths) {
        if (showopenwindows(path))
            continue;
        // A file that does not read gets no window: saving that window would
        // overwrite the file the user may still repair.
        auto *window = new docwin;
        const ScriptRead read = readscript(*window->script(), path);
        if (!read.ok()) {
            delete window;
            unopened.append({path, read});
            continue;
        }
        // At the top, the first view needs only the text's start laid out; a
        // caret at the end would lay out the whole text before the window shows.
        window->WGMain->setSelStart(0);
        WindowList::show(window);
        window->setTagSeconds(read.tagSeconds);
        broken.append({path, read.brokenParagraphs});
    }
    tellbroken(broken);
    tellunopened(unopened);
}

void openimport()
{
    const QStringList filters =
        Keyboard::OptionKey() ? QStringList() : FileTypes::nameFilters(TypeScripts::All());
    const QString chosen =
        Dialogs::current().openFile(QStringLiteral("File Import"), startfolder(), filters,
                                    QStringLiteral("Select a file to import."));
    if (chosen.isEmpty())
        return;
    lastdirectory = QFileInfo(chosen).absolutePath();
    importscript(chosen);
}

void importscript(const QString &path)
{
    if (showopenwindows(path)) {
        Dialogs::current().msgBox(QStringLiteral("Error: Failed to open script file."));
        return;
    }
    // Read first: a file that cannot be imported leaves no empty window behind.
    const ImportedText imported = OpenVovuRudir(path, maximportbytes);
    if (!imported.ok()) {
        Dialogs::current().msgBox(imported.error);
        return;
    }
    if (const QString refused = TextLimits::refusal(imported.text); !refused.isEmpty()) {
        Dialogs::current().msgBox(importFailure(path, refused));
        return;
    }
    auto *window = new docwin;
    qzwg *column = window->WGMain;
    // The imported text is where the history starts, as for an opened script.
    column->document()->setUndoRedoEnabled(false);
    column->setText(QString());
    fullreset(*column);
    if (!fillinsteps(column, imported.text)) {
        delete window; // cancelled: no half-filled window is left behind
        return;
    }
    column->document()->setUndoRedoEnabled(true);
    column->setSelStart(0); // see loadscript
    window->setTitle(QFileInfo(path).fileName());
    window->script()->setModified(false);
    WindowList::show(window);
    window->getvideotime();
}

} // namespace scriptglobals
