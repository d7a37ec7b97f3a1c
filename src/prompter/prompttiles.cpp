#include "prompter/prompttiles.h"

#include "prompter/scrollengine.h"

#include <QPainter>

namespace {
// The share of the tiles' thread that one turn of measuring takes, so tile
// requests never wait long behind it.
constexpr qint64 measuringturn = 2'000'000;
} // namespace

void TileWorker::begin(int generation, const QString &text, const PromptLayout::Style &style)
{
    m_generation = generation;
    m_measuredsent = false;
    m_layout = std::make_unique<PromptLayout>(text, style);
    // Measuring the rest waits until the first tile is drawn, so the first
    // view comes as soon as one screen can be laid out and drawn.
}

void TileWorker::draw(int generation, int first, int count)
{
    if (generation != m_generation || !m_layout)
        return;
    const int height = PromptTiles::tileheight;
    const QImage run = m_layout->draw(qint64(first) * height, count * height);
    if (run.isNull()) {
        m_layout.reset();
        emit failed(generation);
        return;
    }
    QList<QImage> tiles;
    for (int i = 0; i < count; ++i)
        tiles.append(run.copy(0, i * height, run.width(), height));
    emit drawn(generation, first, tiles);
    if (!m_measuring && !m_layout->measured()) {
        m_measuring = true;
        QMetaObject::invokeMethod(this, &TileWorker::measuremore, Qt::QueuedConnection);
    } else if (!m_measuring && !m_measuredsent) {
        m_measuredsent = true;
        emit measured(m_generation, m_layout->measuredheight());
    }
}

void TileWorker::measuremore()
{
    m_measuring = false;
    if (!m_layout)
        return;
    if (m_layout->measure(0, measuringturn)) {
        m_measuredsent = true;
        emit measured(m_generation, m_layout->measuredheight());
        return;
    }
    m_measuring = true;
    QMetaObject::invokeMethod(this, &TileWorker::measuremore, Qt::QueuedConnection);
}

PromptTiles::PromptTiles(QObject *parent)
    : QObject(parent), m_thread(std::make_unique<QThread>()), m_worker(new TileWorker)
{
    m_worker->moveToThread(m_thread.get());
    connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &TileWorker::drawn, this, &PromptTiles::tilesdrawn);
    connect(m_worker, &TileWorker::measured, this, &PromptTiles::measured);
    connect(m_worker, &TileWorker::failed, this, &PromptTiles::drawingfailed);
    m_thread->start();
}

PromptTiles::~PromptTiles()
{
    m_thread->quit();
    m_thread->wait();
}

void PromptTiles::settext(const QString &text, const PromptLayout::Style &style, int viewheight)
{
    m_viewheight = viewheight;
    if (m_lastrow >= 0 && m_lastrow < qint64(nearview) * viewheight) {
        // Near the top the view is drawn here and now, so the first frame
        // never waits on the tiles' thread; deeper in, laying out down to the
        // view would take too long for this thread.
        const int first = int(m_lastrow / tileheight);
        const int count = int((m_lastrow + viewheight - 1) / tileheight) - first + 1;
        PromptLayout layout(text, style);
        const QImage run = layout.draw(qint64(first) * tileheight, count * tileheight);
        if (run.isNull()) {
            emit failed(); // the old text stays as it was
            return;
        }
        m_text = text;
        m_style = style;
        begin();
        m_showngeneration = m_generation;
        m_showntext = text;
        m_shownstyle = style;
        m_textheight = layout.measured() ? layout.measuredheight() : -1;
        m_tiles.clear();
        for (int i = 0; i < count; ++i)
            m_tiles.insert(first + i, run.copy(0, i * tileheight, run.width(), tileheight));
        prefetch(m_lastrow, 1);
        emit tileready();
        return;
    }
    m_text = text;
    m_style = style;
    begin();
    prefetch(m_lastrow, 1);
}

void PromptTiles::begin()
{
    ++m_generation;
    m_pendingheight = -1;
    m_wanted.clear();
    // A run of the old text still on the tiles' thread comes back under the
    // old generation and is let go of.
    m_drawingcount = 0;
    QMetaObject::invokeMethod(m_worker,
                              [worker = m_worker, generation = m_generation, text = m_text,
                               style = m_style] { worker->begin(generation, text, style); });
}

qint64 PromptTiles::frameheight() const
{
    if (m_textheight < 0)
        return ScrollEngine::heightnotknown;
    return std::max(m_textheight, qint64(m_viewheight) + 20);
}

void PromptTiles::prefetch(qint64 row, int direction)
{
    m_lastrow = row;
    // One tile behind, a view and a tile ahead in the direction of travel.
    const qint64 ahead = qint64(m_viewheight) + tileheight;
    const qint64 from = direction < 0 ? row - ahead : row - tileheight;
    const qint64 to = direction < 0 ? row + m_viewheight + tileheight : row + m_viewheight + ahead;
    m_keepfrom = from - tileheight;
    m_keepto = to + tileheight;
    const qint64 limit = m_generation == m_showngeneration ? frameheight() : -1;
    auto tileof = [](qint64 r) {
        return int(std::min<qint64>(std::max<qint64>(r, 0) / tileheight, INT_MAX - 1));
    };
    auto below = [limit](int index) { return limit < 0 || qint64(index) * tileheight < limit; };
    // Wanted afresh for this view, so tiles the view has left wait no more:
    // its own tiles first, then the ones ahead, then the one behind.
    m_wanted.clear();
    const int first = tileof(row);
    const int viewlast = tileof(row + m_viewheight - 1);
    want(first, viewlast, below);
    if (direction < 0) {
        want(tileof(from), first - 1, below);
        want(viewlast + 1, tileof(to), below);
    } else {
        want(viewlast + 1, tileof(to), below);
        want(tileof(from), first - 1, below);
    }
    // Let go of tiles well away from the view.
    if (m_showngeneration == m_generation) {
        for (auto it = m_tiles.begin(); it != m_tiles.end();)
            it = kept(it.key()) ? std::next(it) : m_tiles.erase(it);
    }
    drawnext();
}

void PromptTiles::want(int first, int last, const std::function<bool(int)> &inframe)
{
    for (int index = first; index <= last && inframe(index); ++index) {
        if (!drawing(index) && !(m_showngeneration == m_generation && m_tiles.contains(index)))
            m_wanted.append(index);
    }
}

bool PromptTiles::drawing(int index) const
{
    return index >= m_drawingfirst && index < m_drawingfirst + m_drawingcount;
}

bool PromptTiles::kept(int index) const
{
    const qint64 top = qint64(index) * tileheight;
    return top + tileheight >= m_keepfrom && top <= m_keepto;
}

void PromptTiles::drawnext()
{
    if (m_drawingcount > 0 || m_wanted.isEmpty())
        return;
    // A run of tiles is drawn as one picture, so a line that crosses from
    // one tile into the next is drawn once.
    m_drawingfirst = m_wanted.takeFirst();
    m_drawingcount = 1;
    while (m_drawingcount < maxrun && !m_wanted.isEmpty() &&
           m_wanted.first() == m_drawingfirst + m_drawingcount) {
        m_wanted.removeFirst();
        ++m_drawingcount;
    }
    QMetaObject::invokeMethod(m_worker,
                              [worker = m_worker, generation = m_generation, first = m_drawingfirst,
                               count = m_drawingcount] { worker->draw(generation, first, count); });
}

bool PromptTiles::covers(qint64 row) const
{
    if (m_showngeneration != m_generation)
        return false;
    const qint64 height = frameheight();
    const qint64 top = std::max<qint64>(row, 0);
    qint64 bottom = row + m_viewheight;
    if (height >= 0)
        bottom = std::min(bottom, height);
    for (qint64 r = top - top % tileheight; r < bottom; r += tileheight) {
        if (!m_tiles.contains(int(r / tileheight)))
            return false;
    }
    return true;
}

void PromptTiles::paint(QPainter &painter, qint64 row) const
{
    const QColor background =
        m_shownstyle.background.isValid() ? m_shownstyle.background : QColor(0, 0, 0);
    const int width = painter.device()->width();
    const qint64 viewbottom = row + painter.device()->height();
    const qint64 height = frameheight();
    const qint64 bottom = height >= 0 ? std::min(viewbottom, height) : viewbottom;
    // Each row is painted once: from a tile, or with the background where
    // there is none (above and below the frame, tiles still to come).
    qint64 painted = row;
    auto fillto = [&](qint64 end) {
        if (end > painted)
            painter.fillRect(QRect(0, int(painted - row), width, int(end - painted)), background);
        painted = std::max(painted, end);
    };
    const qint64 top = std::max<qint64>(row, 0);
    for (qint64 r = top - top % tileheight; r < bottom; r += tileheight) {
        const auto tile = m_tiles.constFind(int(r / tileheight));
        if (tile == m_tiles.cend())
            continue;
        const qint64 from = std::max(r, row);
        const qint64 to = std::min(r + tileheight, bottom);
        fillto(from);
        const int y = int(from - row);
        painter.drawImage(QPoint(0, y), *tile,
                          QRect(0, int(from - r), tile->width(), int(to - from)));
        if (tile->width() < width)
            painter.fillRect(QRect(tile->width(), y, width - tile->width(), int(to - from)),
                             background);
        painted = to;
    }
    fillto(viewbottom);
}

void PromptTiles::tilesdrawn(int generation, int first, const QList<QImage> &tiles)
{
    if (generation != m_generation)
        return;
    m_drawingcount = 0;
    if (m_showngeneration != m_generation) {
        // The first tiles of a new text replace the old text on view.
        m_tiles.clear();
        m_showngeneration = m_generation;
        m_showntext = m_text;
        m_shownstyle = m_style;
        m_textheight = m_pendingheight;
    }
    for (int i = 0; i < tiles.size(); ++i) {
        // The view may have left a tile while it was drawn.
        if (kept(first + i))
            m_tiles.insert(first + i, tiles[i]);
    }
    emit tileready();
    drawnext();
}

void PromptTiles::measured(int generation, qint64 textheight)
{
    if (generation != m_generation)
        return;
    m_pendingheight = textheight;
    if (m_showngeneration == m_generation)
        m_textheight = textheight;
    emit laidout(textheight);
}

void PromptTiles::drawingfailed(int generation)
{
    if (generation != m_generation)
        return;
    // Back to the text on view, whose tiles are still whole: the tiles'
    // thread lays it out again, and the kept tiles count as its own.
    m_text = m_showntext;
    m_style = m_shownstyle;
    const bool hadtext = m_showngeneration != 0;
    begin();
    m_showngeneration = hadtext ? m_generation : 0;
    m_pendingheight = m_textheight;
    emit failed();
}
