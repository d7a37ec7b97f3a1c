#include "script/videotally.h"

#include "script/timing.h"

#include <QHash>
#include <algorithm>
#include <numeric>
#include <utility>

// The first tag at or after a position, found by halving: the tags stay in
// text order.
std::vector<VideoTally::Tag>::iterator VideoTally::tagat(std::vector<Tag>::iterator from,
                                                         int position)
{
    return std::lower_bound(from, m_tags.end(), position,
                            [](const Tag &tag, int at) { return tag.position < at; });
}

VideoTally::VideoTally(const ScriptDocument *document) : m_document(document)
{
    recount();
}

qint64 VideoTally::seconds() const
{
    if (m_unplaced && !m_filledseconds)
        placefilled();
    for (auto tag = m_tags.begin(); m_unread > 0 && tag != m_tags.end(); ++tag) {
        if (tag->seconds)
            continue;
        tag->seconds = timing::videoseconds({tag->object.Attribute()});
        m_sum += *tag->seconds;
        --m_unread;
    }
    return m_sum;
}

bool VideoTally::edited(int position, int removed, int added)
{
    if (m_unplaced) {
        // Text typed in without tags moves the tags, and takes none out.
        if (removed == 0 && m_document->ObjectsInOrder(position, position + added).isEmpty())
            return false;
        return placefilled(position, removed, added);
    }
    if (m_tags.empty() && position == 0 && added > 0 && added >= m_document->characterCount() - 1) {
        m_unplaced = true;
        return true;
    }
    const auto first = tagat(m_tags.begin(), position);
    const auto last = tagat(first, position + removed);
    // A change of format reports its range as removed and added again: tags
    // that come back keep what was read of them.
    QHash<VovuRudirObject, std::optional<qint64>> out;
    for (auto tag = first; tag != last; ++tag) {
        out.insert(tag->object, tag->seconds);
        forget(*tag);
    }
    const auto rest = m_tags.erase(first, last);
    for (auto tag = rest; tag != m_tags.end(); ++tag)
        tag->position += added - removed;

    QList<Tag> in;
    if (added > 0) {
        for (const ScriptDocument::PlacedObject &placed :
             m_document->ObjectsInOrder(position, position + added))
            in.append({placed.position, placed.object, out.value(placed.object)});
    }
    const bool changed = in.size() != out.size() ||
                         std::any_of(in.begin(), in.end(),
                                     [&](const Tag &tag) { return !out.contains(tag.object); });
    place(in);
    return changed;
}

void VideoTally::rereadTag(const VovuRudirObject &tag)
{
    if (m_unplaced)
        placefilled();
    const auto at = tagat(m_tags.begin(), tag.Offset());
    if (at == m_tags.end() || at->object != tag)
        return;
    forget(*at);
    at->seconds.reset();
    ++m_unread;
}

void VideoTally::recount()
{
    m_unplaced = false;
    m_filledseconds.reset();
    m_tags.clear();
    m_sum = 0;
    m_unread = 0;
    QList<Tag> tags;
    for (const ScriptDocument::PlacedObject &placed : m_document->ObjectsInOrder())
        tags.append({placed.position, placed.object, std::nullopt});
    place(tags);
}

void VideoTally::setcounted(const QList<qint64> &seconds)
{
    // The text filled by one edit keeps its tags unplaced. Each of them has
    // its object held: as many held as there are figures, the figures are
    // theirs; more, and some are out of the text, so the tags are walked.
    if (m_unplaced && m_document->heldObjectCount() == seconds.size()) {
        m_filledseconds = seconds;
        m_unread = 0;
        m_sum = std::accumulate(seconds.begin(), seconds.end(), qint64(0));
        return;
    }
    if (m_unplaced)
        placefilled();
    if (qsizetype(m_tags.size()) != seconds.size())
        recount();
    if (qsizetype(m_tags.size()) != seconds.size())
        return;
    for (qsizetype i = 0; i < seconds.size(); ++i)
        m_tags[size_t(i)].seconds = seconds.at(i);
    m_unread = 0;
    m_sum = 0;
    for (const qint64 tag : seconds)
        m_sum += tag;
}

bool VideoTally::placefilled(int position, int removed, int added) const
{
    m_unplaced = false;
    const std::optional<QList<qint64>> seconds = std::exchange(m_filledseconds, std::nullopt);
    m_tags.clear();
    m_sum = 0;
    m_unread = 0;
    for (const ScriptDocument::PlacedObject &placed : m_document->ObjectsInOrder())
        m_tags.push_back({placed.position, placed.object, std::nullopt});
    const auto bypos = [](const Tag &tag, int at) { return tag.position < at; };
    const qsizetype before =
        std::lower_bound(m_tags.begin(), m_tags.end(), position, bypos) - m_tags.begin();
    const qsizetype after =
        m_tags.end() - std::lower_bound(m_tags.begin(), m_tags.end(), position + added, bypos);
    const qsizetype kept = before + after;
    // An edit that took no text out kept every tag the figures were for.
    const bool known =
        seconds && (removed == 0 ? kept == seconds->size() : kept <= seconds->size());
    if (known) {
        for (qsizetype i = 0; i < before; ++i)
            m_tags[size_t(i)].seconds = seconds->at(i);
        for (qsizetype i = 1; i <= after; ++i)
            m_tags[m_tags.size() - size_t(i)].seconds = seconds->at(seconds->size() - i);
    }
    for (const Tag &tag : m_tags) {
        if (tag.seconds)
            m_sum += *tag.seconds;
        else
            ++m_unread;
    }
    return !known || kept != seconds->size() || kept != qsizetype(m_tags.size());
}

void VideoTally::place(const QList<Tag> &tags)
{
    if (tags.isEmpty())
        return;
    const auto at = tagat(m_tags.begin(), tags.first().position);
    m_tags.insert(at, tags.begin(), tags.end());
    for (const Tag &tag : tags) {
        if (tag.seconds)
            m_sum += *tag.seconds;
        else
            ++m_unread;
    }
}

void VideoTally::forget(const Tag &tag)
{
    if (tag.seconds)
        m_sum -= *tag.seconds;
    else
        --m_unread;
}
