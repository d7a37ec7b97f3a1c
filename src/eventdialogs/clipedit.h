#pragma once

#include "eventdialogs/mediarecords.h"

#include <QString>
#include <memory>

class Movie;

// What the clip dialog shows in place of the player when the movie at path
// cannot be opened: what is wrong with the file, its path and the reason,
// and what OK and Choose Video do then.
QString missingmovietext(const QString &path);

// What the clip event dialog holds and does, apart from its controls: the
// form's texts, the open movie and its poster time, and the record OK writes.
class ClipEdit
{
public:
    ClipEdit();
    ~ClipEdit();

    // Fills the form from a record and opens its movie, if its file is one;
    // the movie's poster time becomes the stored one, so a poster frame set
    // before survives opening the event again. A movie that cannot be opened
    // (missing, unreadable, no movie) leaves the form as the record has it
    // and says why in trouble.
    void parseincoming(const QString &record);

    // The open-file dialog for a movie. A cancelled dialog or a missing file
    // changes nothing; so does a file that is not a movie, after a message.
    // Returns whether a new movie was taken.
    bool choosevideo();

    // The poster time becomes the player's position in whole seconds.
    void setposter(double playerposition);
    // Where the player goes for the poster, or -1 without a movie.
    double posterposition() const;

    // The fields OK writes: the form's, with the poster time and the
    // thumbnail of the poster frame. Without an open movie the stored ones
    // are kept: a movie that is missing here may be found again elsewhere.
    mediarecords::ClipFields okfields() const;

    mediarecords::ClipFields form; // the texts the controls show
    QString cliplength;            // the "Video Length" display
    std::shared_ptr<Movie> movie;  // shared with the player
    // Why the record's movie is not open, for the dialog to show where the
    // player would be: empty when it is open or none is named.
    QString trouble;

private:
    mediarecords::ClipFields incoming;
};
