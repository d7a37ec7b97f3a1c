#pragma once

#include <QString>

// The text of a plain-text or RTF file, for the import into a styled-text
// editor, or why there is none.
struct ImportedText {
    QString text;  // LF line ends
    QString error; // empty when the file was read
    bool ok() const { return error.isEmpty(); }
};

// What an import that failed for the reason given says ("The file "a.txt"
// could not be read. It is a folder.").
QString importFailure(const QString &path, const QString &reason);

// Reads the file at path. RTF is recognised by its content ("{\rtf" at the
// start), whatever the file is called; everything else is read as plain
// text. Fails, with a message naming the file, for files that cannot be
// opened or read, folders and other non-regular files, binary files and
// files larger than limit (checked before anything is read). The file is
// never written.
ImportedText OpenVovuRudir(const QString &path, qint64 limit = qint64(256) << 20);
