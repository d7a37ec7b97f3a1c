#pragma once

#include "editor/printtext.h"
#include "platform/printing.h"
#include "script/viewtype.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class PrintSurface;
class VovuRudir;

namespace scriptglobals {
// The page setup of every print, made at the first print.
inline std::optional<PrinterSetup> myprintersetup;
} // namespace scriptglobals

// What printing reads of a document window.
struct PrintSource {
    QString title;
    QString timing;                       // the timing line
    int splitter = 0;                     // where the columns meet, in window pixels
    ViewType viewtype = ViewType::Normal; // the view the event boxes are drawn in
    const VovuRudir *column = nullptr; // the right column; only read; its font prints both columns
    QString path;                      // the script's file; empty for one never saved
};

// The PDF file the print dialog suggests: the script's name beside the
// script, or for a script never saved its title in the default script folder
// (the home folder when there is none, or it is gone).
QString pdfsuggestion(const PrintSource &source);

// One print run of a script in two columns: on the right the spoken text at
// the print width with its tag pictures, on the left each event tag's notes
// and event boxes, below a header band (title, timing line, date) and above a
// footer band (page number, whether more pages follow). Mode is the line
// spacing: 1 single, 2 double.
class PrintRun
{
public:
    PrintRun(const PrintSource &source, const PrinterSetup &setup, PrintSurface &surface, int mode,
             const QDateTime &start);
    ~PrintRun();

    void run();

    // How the event boxes of the left column are drawn; the window's view by default.
    PrintText::BoxPicture boxpicture;

private:
    struct Tag;
    enum class Placing { Fits, Moves, TooTall };

    struct HeaderLine {
        QString text;
        int size = 0;
        int baseline = 0;
    };
    // One line of the header band, in a smaller size down to a floor where
    // it would not fit the band at the size, and cut short with an ellipsis
    // only where it does not fit even then. The same on every page.
    HeaderLine fitheader(const QString &text, int size, int baseline);
    // The footer's marker at the current size: its text, and where it starts
    // (its black copy 2 points further right). The same on every page.
    struct Marker {
        QString text;
        int x = 0;
    };
    Marker marker(const QString &text);

    void printpage();
    void printline();
    Placing placetags(const VovuRudirLine &range, QList<Tag> &tags, int &end);
    // Copies a left field's lines with their first baseline at y; returns
    // where the next line would go. Without drawing it only measures.
    int copyleft(const PrintText &field, int y, bool draw);
    static void collect(QString &pending, QChar c);

    int bodytop() const;
    int footertop() const;
    int bodylimit() const;
    int rightx() const;
    int leftwidth() const;

    const PrintSource &m_source;
    PrintSurface &m_surface;
    const int m_mode;
    const QString m_date;
    // The page: where its corner lies from the surface's origin, its size.
    const int m_pageleft;
    const int m_pagetop;
    const int m_width;
    const int m_height;
    // Both columns are laid out and drawn in the window's font and size.
    const QString m_font;
    const int m_size;
    std::unique_ptr<PrintText> m_right;
    std::vector<std::unique_ptr<PrintText>> m_fields; // the left column's, see placetags
    int m_linespacing = 0; // of the columns' text; a line advances by the mode times it
    int m_ascent = 0;      // of the columns' text
    QList<HeaderLine> m_header;
    Marker m_more; // on every page but the last
    Marker m_done; // on the last

    int m_page = 1;
    bool m_alldone = false;
    bool m_stopped = false; // left-column content too tall for a page
    bool m_pagedone = false;
    int m_lineindex = 0;
    int m_lineoffset = 0;
    int m_lefty = 0; // baseline of the next left-column line
};

// Prints a window's script: takes the time, shows the print dialog on the
// program's page setup (made with default settings the first time) and
// prints, unless the dialog is cancelled.
void printscript(const PrintSource &source, int mode);
