#pragma once

#include <QString>

class docwin;

// What is wrong with the left column in view, or nothing: every field in
// view belongs to a tag in view and shows it, at the tag's line or just below
// the field of the tag in view before it; a tag above the view pushes
// nothing; no tag in view goes without a field, and no field lies on another.
QString misplacedfields(const docwin *window);
