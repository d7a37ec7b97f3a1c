/*
 * Chooses the Printing in use: an installed replacement first, then one made by the opener in the
 * print module, then a fallback that refuses and tells the user why. PrinterSetup's getters read
 * its QPageLayout in points, rounded to whole numbers.
 */
#include "platform/printing.h"

#include "platform/dialogs.h"
#include "platform/modules.h"

namespace {

// A function-local static starts as nullptr before any call, and the reference lets setCurrent
// write to it.
Printing *&replacement()
{
    static Printing *printing = nullptr;
    return printing;
}

// Printing when its module cannot be loaded: nothing opens, and the user
// learns why.
class UnavailablePrinting : public Printing
{
public:
    PrinterSetup NewPrinterSetup() override { return {}; }
    std::unique_ptr<PrintSurface> OpenPrinterDialog(PrinterSetup &, const QString &) override
    {
        Dialogs::current().msgBox(
            QStringLiteral("Printing is unavailable: the print module could not be loaded."));
        return nullptr;
    }
};

void tell(const QString &message)
{
    Dialogs::current().msgBox(message);
}

} // namespace

int PrinterSetup::PageLeft() const
{
    return qRound(pagelayout.paintRect(QPageLayout::Point).left());
}

int PrinterSetup::PageTop() const
{
    return qRound(pagelayout.paintRect(QPageLayout::Point).top());
}

int PrinterSetup::Width() const
{
    return qRound(pagelayout.fullRect(QPageLayout::Point).width());
}

int PrinterSetup::Height() const
{
    return qRound(pagelayout.fullRect(QPageLayout::Point).height());
}

int PrinterSetup::PrintableWidth() const
{
    return qRound(pagelayout.paintRect(QPageLayout::Point).width());
}

int PrinterSetup::PrintableHeight() const
{
    return qRound(pagelayout.paintRect(QPageLayout::Point).height());
}

Printing &Printing::current()
{
    if (replacement())
        return *replacement();
    // Stays empty when the symbol lookup fails, so the lookup is tried again on each later call.
    static std::unique_ptr<Printing> loaded;
    if (!loaded) {
        const auto open = reinterpret_cast<Opener>(
            Modules::symbol(modulename, openername, QStringLiteral("Printing")));
        if (open)
            loaded.reset(open(tell));
    }
    static UnavailablePrinting unavailable;
    return loaded ? *loaded : unavailable;
}

void Printing::setCurrent(Printing *printing)
{
    // Not owned: the caller keeps the object alive until nullptr is set.
    replacement() = printing;
}
