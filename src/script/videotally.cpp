#include "script/videotally.h"

#include "script/timing.h"

#include <QHash>
#include <algorithm>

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
    const auto at = tagat(m_tags.begin(), tag.Offset());
    if (at == m_tags.end() || at->object != tag)
        return;
    forget(*at);
    at->seconds.reset();
    ++m_unread;
}

void VideoTally::recount()
{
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
    // The edit that filled the text has placed its tags already: walking
    // them again would double what opening spends on them.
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
