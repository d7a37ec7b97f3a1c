#pragma once

#include <QString>

class docwin;

// What is wrong with the left column in view, or nothing: every field in
// view stands beside its own tag, showing that tag, at the tag's line or
// just below the field above, pushed by no field of a tag more than a screen
// above; no tag in view goes without a field, and no field lies on another.
QString misplacedfields(const docwin *window);
