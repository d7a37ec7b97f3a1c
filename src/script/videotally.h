#pragma once

#include "script/scriptdocument.h"

#include <QList>
#include <optional>
#include <vector>

// The video time of a script's tags, kept up to date edit by edit: an edit
// reads only the tags it brought into the text, and forgets those it took
// out, so a cut, a paste or an undo costs what its own tags cost, not what
// the whole script's do. Tags brought in are read when the time is asked
// for: an insert gives its tag the record only after the tag is in the text.
class VideoTally
{
public:
    explicit VideoTally(const ScriptDocument *document);

    qint64 seconds() const;
    // Characters removed and added at a position, as QTextDocument's
    // contentsChange reports an edit; true when tags left or came in.
    bool edited(int position, int removed, int added);
    // The tag's record changed: it is read again.
    void rereadTag(const VovuRudirObject &tag);
    // Every tag is read again.
    void recount();
    // The seconds of every tag in text order, as the text was just filled
    // from them; a list that does not match the tags is read again instead.
    void setcounted(const QList<qint64> &seconds);

private:
    struct Tag {
        int position;
        VovuRudirObject object;
        std::optional<qint64> seconds; // none until read
    };
    std::vector<Tag>::iterator tagat(std::vector<Tag>::iterator from, int position);
    void place(const QList<Tag> &tags);
    void forget(const Tag &tag);
    // Walks the tags of a text filled at once. After an edit made since, the
    // figures handed over go to the tags before and after it, those it
    // brought in are read when asked for; true when tags left or came in.
    bool placefilled(int position = 0, int removed = 0, int added = 0) const;

    const ScriptDocument *m_document;
    // Read on demand, hence mutable.
    mutable std::vector<Tag> m_tags; // in text order
    mutable qint64 m_sum = 0;        // of the tags read
    mutable int m_unread = 0;
    // A text filled by one edit has its tags walked only once an edit takes
    // text out or brings tags in, or a tag is read again: opening a script
    // then places none, its figures coming from the file.
    mutable bool m_unplaced = false;
    mutable std::optional<QList<qint64>> m_filledseconds; // of those tags, in text order
};
