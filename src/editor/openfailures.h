#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QString>

// A script that could not be opened, and why (as the system or the reader
// puts it, without a final full stop).
struct OpenFailure {
    QString path;
    QString reason;
};

namespace OpenFailures {

// The most scripts the box itself lists; its details list every one.
constexpr int listed = 10;

// The one box that tells the user of the scripts that could not be opened
// together: for one, its name in the message and its whole path and reason
// below; for several, how many, then the path and reason of each.
Dialogs::Message message(const QList<OpenFailure> &failures);

} // namespace OpenFailures
