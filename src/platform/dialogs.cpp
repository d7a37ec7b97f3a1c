/*
 * Keeps two unowned dialog pointers, a replacement and the real dialogs, in function-local
 * statics. current prefers the replacement, then the real dialogs, then silent ones that live for
 * the whole process.
 */
#include "platform/dialogs.h"

namespace {

Dialogs *&replacement()
{
    static Dialogs *dialogs = nullptr;
    return dialogs;
}

Dialogs *&real()
{
    static Dialogs *dialogs = nullptr;
    return dialogs;
}

// Shows nothing and is never cancelled.
class NoProgress : public Dialogs::Progress
{
public:
    // Never reports a cancel, so the operation always runs to its end.
    bool step(qint64) override { return true; }
};

} // namespace

std::unique_ptr<Dialogs::Progress> Dialogs::progress(const QString &, qint64)
{
    return std::make_unique<NoProgress>();
}

Dialogs &Dialogs::current()
{
    static SilentDialogs silent;
    if (replacement())
        return *replacement();
    return real() ? *real() : silent;
}

void Dialogs::setCurrent(Dialogs *dialogs)
{
    replacement() = dialogs;
}

void Dialogs::setReal(Dialogs *dialogs)
{
    real() = dialogs;
}
