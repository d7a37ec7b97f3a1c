/*
 * Keeps the clip dialog's state apart from its widgets. parseincoming reads a record into incoming
 * and form and opens its movie; choosevideo swaps in another movie and rewrites the form's length
 * fields; setposter moves the poster time; okfields builds what OK writes. A failed open leaves
 * movie null and fills trouble, while a taken choice clears trouble. incoming is kept so okfields
 * can fall back on the stored poster while no movie is open.
 */
#include "eventdialogs/clipedit.h"

#include "eventdialogs/choosemediafile.h"
#include "foundation/filetypes.h"
#include "foundation/numbers.h"
#include "foundation/scriptglobals.h"
#include "platform/movie.h"
#include "script/thumbnails.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

QString missingmovietext(const QString &path)
{
    const mediarecords::MovieFileProblem problem = mediarecords::movieproblem(path);
    // Without a known problem the text names only the file, e.g. The file "a.mov" could not be
    // opened as a movie.
    const QString why = problem.isEmpty()
                            ? QStringLiteral("The file \"%1\" could not be opened as a movie.")
                                  .arg(QFileInfo(path).fileName())
                            : problem.headline + QLatin1Char('\n') + problem.detail;
    return why + QStringLiteral("\n\nOK keeps the clip as it is. Choose Video takes the movie "
                                "from where it is now.");
}

ClipEdit::ClipEdit() = default;
ClipEdit::~ClipEdit() = default;

void ClipEdit::parseincoming(const QString &record)
{
    incoming = mediarecords::readclip(record);
    form = incoming;
    // Everything derived is cleared first, so a record without a path, or whose movie fails to
    // open, keeps nothing from an event opened before.
    cliplength.clear();
    trouble.clear();
    movie.reset();
    if (form.path.isEmpty())
        return;
    movie = Movie::open(form.path);
    if (!movie) {
        trouble = missingmovietext(form.path);
        return;
    }
    cliplength = mediarecords::lengthtext(movie->DurationMBS());
    // An empty stored poster leaves the movie's own poster time in place.
    if (!incoming.thumbpos.isEmpty())
        movie->setPosterTimeMBS(Numbers::val(incoming.thumbpos));
}

bool ClipEdit::choosevideo()
{
    const QFileInfo file =
        choosemediafile(QStringLiteral("Please select a QuickTime movie or .dv stream file."),
                        scriptglobals::defclipfolder, FileTypes::nameFilters(typeMovies::All()));
    if (file.filePath().isEmpty())
        return false;
    std::shared_ptr<Movie> chosen = Movie::open(file.absoluteFilePath());
    if (!chosen) {
        // Taking its name would pair the old movie's length with this file.
        refusemediafile(file, QStringLiteral("a movie that can be used"));
        return false;
    }
    form.name = file.fileName();
    form.path = file.absoluteFilePath();
    // The next choice starts in this file's folder.
    scriptglobals::defclipfolder = file.absolutePath();
    movie = std::move(chosen);
    trouble.clear();
    const double seconds = movie->DurationMBS();
    form.seconds = Numbers::numbertext(seconds);
    form.duration = mediarecords::lengthtext(seconds);
    form.frames = Numbers::numbertext(movie->DurationFramesMBS());
    cliplength = form.duration;
    return true;
}

void ClipEdit::setposter(double playerposition)
{
    // Fractions are dropped and negatives clamp to 0: 12.7 gives 12, and -0.5 floors to -1 and
    // then becomes 0.
    if (movie)
        movie->setPosterTimeMBS(std::max(0, Numbers::toInt32(std::floor(playerposition))));
}

double ClipEdit::posterposition() const
{
    return movie ? movie->PosterTimeMBS() : -1.0;
}

mediarecords::ClipFields ClipEdit::okfields() const
{
    mediarecords::ClipFields fields = form;
    if (movie) {
        // The thumbnail is taken at the poster time the movie holds now, so a setposter call after
        // opening shows in the written record.
        const int poster = movie->PosterTimeMBS();
        fields.thumbpos = QString::number(poster);
        fields.thumbdata = scriptglobals::thumbnailtext(movie->MoviePictureMBS(poster));
    } else {
        fields.thumbpos = incoming.thumbpos;
        fields.thumbdata = incoming.thumbdata;
    }
    return fields;
}
