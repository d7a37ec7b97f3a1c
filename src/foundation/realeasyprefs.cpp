/*
 * Holds the settings as parallel name and value lists, read once from a file of alternating lines
 * and written back whole. InitPrefFile fixes the path and appends what it reads; the Get, Set and
 * Delete calls work on memory only, and WritePrefsFile replaces the file with every pair. A file
 * that existed but could not be read blocks every later write.
 */
#include "foundation/realeasyprefs.h"

#include "foundation/numbers.h"
#include "platform/debuglog.h"
#include "platform/dialogs.h"
#include "platform/filemeta.h"
#include "platform/filewriter.h"
#include "platform/folders.h"
#include "platform/userfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace REALEasyPrefs {

QString prefFile;
// The empty first element keeps names and items aligned from index 1, the index that indexOf,
// DeletePref and the write loop all start from.
QStringList prefNames{QString()};
QStringList prefItems{QString()};

namespace {

// Why the file named prefFile could not be read: what is there is not ours
// to write over.
QString unread;

void logProblem(const QString &text)
{
    DebugLog::write(QStringLiteral("TarvoScript preferences: ") + text);
}

// Far more than the few dozen settings take; a larger file is no
// preferences file of ours.
constexpr qint64 maxPrefsBytes = 1024 * 1024;

int indexOf(const QString &name)
{
    for (int i = 1; i < prefNames.size(); ++i) {
        if (prefNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Lines that are not UTF-8 are read as Latin-1, so no byte is lost.
QString decodeLine(QByteArray line, int number)
{
    // Dropping a trailing carriage return reads files with CR LF line ends the same as LF ones.
    if (line.endsWith('\r'))
        line.chop(1);
    // Stateless, and new for each line, so hasError speaks of this line alone.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(line);
    if (utf8.hasError()) {
        logProblem(QStringLiteral("line %1 is not UTF-8 and was read as Latin-1").arg(number));
        text = QString::fromLatin1(line);
    }
    return text;
}

bool holdsLineEnd(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

void InitPrefFile(const QString &fileName)
{
    const QString folder = Folders::preferencesFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        logProblem(QStringLiteral("no preferences folder"));
        Dialogs::current().msgBox(QStringLiteral("Cannot init prefs file"));
        return;
    }
    prefFile = QDir(folder).filePath(fileName);
    unread.clear();

    // A missing file is created empty and nothing is read; a failed creation still leaves prefFile
    // set, so a later write tries again.
    if (!QFileInfo::exists(prefFile)) {
        QFile file(prefFile);
        if (!file.open(QIODevice::WriteOnly)) {
            logProblem(QStringLiteral("cannot create %1: %2").arg(prefFile, file.errorString()));
            Dialogs::current().msgBox(QStringLiteral("Cannot init prefs file"));
        }
        return;
    }
    const UserFile::Read file = UserFile::read(prefFile, maxPrefsBytes);
    if (!file.ok()) {
        // Recording the reason is what makes WritePrefsFile refuse to write over this file.
        unread = file.error;
        logProblem(QStringLiteral("cannot read %1: %2").arg(prefFile, file.error));
        Dialogs::current().msgBox(QStringLiteral("Cannot init prefs file"));
        return;
    }
    QByteArray data = file.bytes;
    if (data.isEmpty())
        return;
    // Without this, the final line end would split off an empty name: "a\n1\nb\n2\n" becomes four
    // lines, the pairs (a, 1) and (b, 2).
    if (data.endsWith('\n'))
        data.chop(1);
    const QList<QByteArray> lines = data.split('\n');
    for (int i = 0; i < lines.size(); i += 2) {
        prefNames.append(decodeLine(lines.at(i), i + 1));
        if (i + 1 < lines.size()) {
            prefItems.append(decodeLine(lines.at(i + 1), i + 2));
        } else {
            // An odd line count leaves the last name without a value; it gets an empty one so the
            // two lists stay the same length.
            logProblem(QStringLiteral("the file ends after the name %1").arg(prefNames.last()));
            prefItems.append(QString());
        }
    }
}

QString GetPrefString(const QString &name, const QString &defaultValue)
{
    const int i = indexOf(name);
    return i < 0 ? defaultValue : prefItems.at(i);
}

int GetPrefNumber(const QString &name, int defaultValue)
{
    // The default goes through text as well: a stored "12abc" reads 12, and a stored "abc" reads
    // 0, not the default.
    return Numbers::val(GetPrefString(name, QString::number(defaultValue)));
}

void SetPrefString(const QString &name, const QString &value)
{
    if (holdsLineEnd(name) || holdsLineEnd(value)) {
        logProblem(QStringLiteral("refused to store %1: a line end cannot be stored").arg(name));
        return;
    }
    const int i = indexOf(name);
    if (i < 0) {
        prefNames.append(name);
        prefItems.append(value);
    } else {
        prefItems[i] = value;
    }
}

void SetPrefNumber(const QString &name, int value)
{
    SetPrefString(name, QString::number(value));
}

void SetPrefFolderItem(const QString &name, const QString &folder)
{
    if (folder.isEmpty())
        DeletePref(name);
    else
        SetPrefString(name, QDir(folder).absolutePath());
}

QString GetPrefFolderItem(const QString &name, const QString &defaultFolder)
{
    const QString text = GetPrefString(name, defaultFolder);
    // A stored relative path is resolved against the current folder; an empty stored value gives
    // an empty path.
    return text.isEmpty() ? QString() : QDir(text).absolutePath();
}

void DeletePref(const QString &name)
{
    // Removes every pair of that name, duplicates from the file included; i advances only when
    // nothing was removed at it.
    for (int i = 1; i < prefNames.size();) {
        if (prefNames.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            prefNames.removeAt(i);
            prefItems.removeAt(i);
        } else {
            ++i;
        }
    }
}

bool WritePrefsFile(QString *error)
{
    auto fail = [&](const QString &why) {
        logProblem(QStringLiteral("writing the preferences failed: ") + why);
        if (error)
            *error = why;
        return false;
    };
    if (prefFile.isEmpty())
        return fail(QStringLiteral("no preferences file"));
    if (!unread.isEmpty())
        return fail(QStringLiteral("it was not written over, as it could not be read at "
                                   "start-up: ") +
                    unread);

    QByteArray data;
    // Each name and each value ends in a line feed, so the file ends in one, which InitPrefFile
    // chops again when it reads.
    for (int i = 1; i < prefNames.size(); ++i)
        data += prefNames.at(i).toUtf8() + '\n' + prefItems.at(i).toUtf8() + '\n';
    const FileWriter::Result written = FileWriter::replace(prefFile, data);
    if (!written.ok())
        return fail(written.reason);
    FileMeta::setMimeType(prefFile, QStringLiteral("text/plain"));
    return true;
}

void reset()
{
    prefFile.clear();
    unread.clear();
    prefNames = QStringList{QString()};
    prefItems = QStringList{QString()};
}

} // namespace REALEasyPrefs
