#pragma once

#include "prompter/promptlayout.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

class QPainter;
class TileWorker;

// The prompt text as tiles: bands of the frame, the canvas wide and
// tileheight rows high, laid out and drawn on a thread of their own ahead of
// the scroll, a bounded number kept. The frame is the text, and below a text
// shorter than the view, black down to the view's height + 20 rows. A new
// text near the top shows at once; deeper in, the old tiles stay on view
// until the new ones are there. One run of tiles at a time is on the tiles'
// thread; the tiles still wanted wait here, and those the view has left are
// never drawn, so a thread that falls behind catches up with the view.
class PromptTiles : public QObject
{
    Q_OBJECT

public:
    static constexpr int tileheight = 128;
    // The most tiles drawn as one picture.
    static constexpr int maxrun = 16;
    // A new text shown this many views from the top or nearer is drawn at
    // once, on the calling thread.
    static constexpr int nearview = 2;

    explicit PromptTiles(QObject *parent = nullptr);
    ~PromptTiles() override;

    // Lays a new text out for a view of that height.
    void settext(const QString &text, const PromptLayout::Style &style, int viewheight);
    // The frame's height, or ScrollEngine::heightnotknown while the text is
    // still being laid out.
    qint64 frameheight() const;
    // Asks for the tiles of the rows of a view whose top is at row, with the
    // rows ahead in the direction of travel, and lets go of those far away.
    void prefetch(qint64 row, int direction);
    // Whether every tile the view at row shows is at hand.
    bool covers(qint64 row) const;
    // Paints the whole device as the view whose top is at row: the frame's
    // rows from the tiles, the background elsewhere.
    void paint(QPainter &painter, qint64 row) const;
    int keptcount() const { return int(m_tiles.size()); }
    // The tiles asked for and not yet drawn.
    int waitingcount() const { return int(m_wanted.size()) + m_drawingcount; }

signals:
    // Tiles arrived: the view may show more of the text.
    void tileready();
    // The whole text is laid out; textheight is its height in rows.
    void laidout(qint64 textheight);
    // The text could not be laid out; the old view stays.
    void failed();

private:
    void tilesdrawn(int generation, int first, const QList<QImage> &tiles);
    void measured(int generation, qint64 textheight);
    void drawingfailed(int generation);
    // Wants the tiles first .. last not yet at hand or being drawn, up to the
    // first that inframe rejects.
    void want(int first, int last, const std::function<bool(int)> &inframe);
    // Hands the next run of wanted tiles to the tiles' thread, unless it is
    // drawing one.
    void drawnext();
    bool drawing(int index) const;
    // Whether the tile lies near enough to the view to be kept.
    bool kept(int index) const;
    // Hands the text to the tiles' thread under a new generation.
    void begin();

    std::unique_ptr<QThread> m_thread;
    TileWorker *m_worker = nullptr;
    int m_generation = 0;      // of the last text handed over
    int m_showngeneration = 0; // of the tiles on view
    int m_viewheight = 0;
    qint64 m_textheight = -1; // of the shown text; -1 while unknown
    qint64 m_pendingheight = -1;
    QString m_text;
    PromptLayout::Style m_style;
    QString m_showntext;
    PromptLayout::Style m_shownstyle;
    QHash<int, QImage> m_tiles;
    QList<int> m_wanted; // the most needed first
    int m_drawingfirst = 0;
    int m_drawingcount = 0; // of the run on the tiles' thread; 0 for none
    // The rows whose tiles are kept around the view, from the last prefetch.
    qint64 m_keepfrom = 0;
    qint64 m_keepto = -1;
    qint64 m_lastrow = 0;
};

// Lays out and draws on the tiles' thread.
class TileWorker : public QObject
{
    Q_OBJECT

public:
    void begin(int generation, const QString &text, const PromptLayout::Style &style);
    // Draws the tiles first .. first + count - 1.
    void draw(int generation, int first, int count);

signals:
    void drawn(int generation, int first, const QList<QImage> &tiles);
    void measured(int generation, qint64 textheight);
    void failed(int generation);

private:
    void measuremore();

    std::unique_ptr<PromptLayout> m_layout;
    int m_generation = 0;
    bool m_measuring = false;
    bool m_measuredsent = false;
};
