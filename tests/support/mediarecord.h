#pragma once

#include "eventdialogs/mediarecords.h"
#include "script/eventrecords.h"

// A clip's or graphic's record as the dialog's OK writes it, with the type
// and time the fields hold in place of the dialog's controls.
template <class Fields> QString mediarecord(const Fields &fields)
{
    return eventrecords::write(fields.type, mediarecords::fieldvalues(fields));
}
