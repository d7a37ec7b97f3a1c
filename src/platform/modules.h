#pragma once

#include <QString>

// Parts of the program that pull in large libraries nothing needs at start-up
// (the sound output, printing) live in modules of their own, loaded with
// dlopen the first time they are needed, on the main thread.
namespace Modules {

// The function named in the module file; null when the module cannot be
// loaded or lacks it, with the reason in the debug log as "<feature>
// unavailable: ...". A module stays loaded for the rest of the process once it
// loads; a failed load is tried again at the next call.
void *symbol(const char *module, const char *function, const QString &feature);

// Modules are looked for beside the executable in a build tree, in the install
// prefix's lib folder when installed. Tests name the build tree's folder (or
// an empty one); an empty path brings back the default.
void setFolder(const QString &folder);

} // namespace Modules
