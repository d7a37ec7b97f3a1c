#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class ScriptDocument;

// The figures of a document window's timing line, apart from the window.
namespace timing {

// Words are runs of characters that are not white space; an event tag's
// object character separates words as a blank does.
int countwordsin(QStringView text);
// The words of each paragraph of a text whose paragraphs end at
// QChar::ParagraphSeparator (a document's raw text without frames), in order.
std::vector<int> countparagraphwords(QStringView text);
// Seconds needed to read the words aloud, to the nearest second; a reading
// speed below 1 (only a hand-edited preferences file gives one) reads in 0 s.
int readseconds(int words, int wpm);
// Minutes and seconds, each with at least two digits: 65 -> "01:05".
QString timetext(int seconds);
// The summed whole seconds of the PKG and SOT events in the given tag
// records, each its item length when set, else its movie's length; in 64
// bits (hand-edited durations may be huge); records that are not XML are
// skipped.
qint64 videoseconds(const QStringList &tagrecords);
// The tag records of a right column's document, in text order.
QStringList tagrecords(const ScriptDocument &document);
// Seconds as the timing line holds them: clamped to the 32-bit range.
int clampseconds(qint64 seconds);
// The exact text of the timing line.
QString timingline(int wordcount, const QString &readtime, int wpm, const QString &videotime,
                   int totalsec);

} // namespace timing
