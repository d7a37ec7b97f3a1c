#include "platform/printing.h"

#include "platform/dialogs.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

Printing *&replacement()
{
    static Printing *printing = nullptr;
    return printing;
}

// What the dialogs chose, kept for the next job.
void keep(const QPrinter &printer, PrinterSetup &setup)
{
    setup.pagelayout = printer.pageLayout();
    const bool tofile = printer.outputFormat() == QPrinter::PdfFormat;
    setup.printername = tofile ? QString() : printer.printerName();
    setup.outputfile = printer.outputFileName();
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
    static QtPrinting real;
    return replacement() ? *replacement() : real;
}

void Printing::setCurrent(Printing *printing)
{
    replacement() = printing;
}

std::unique_ptr<QPrinter> QtPrinting::printerfor(const PrinterSetup &setup)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!setup.printername.isEmpty())
        printer->setPrinterName(setup.printername);
    if (!setup.outputfile.isEmpty())
        printer->setOutputFileName(setup.outputfile);
    if (setup.pagelayout.isValid())
        printer->setPageLayout(setup.pagelayout);
    return printer;
}

PrinterSetup QtPrinting::NewPrinterSetup()
{
    PrinterSetup setup;
    keep(QPrinter(QPrinter::HighResolution), setup);
    return setup;
}

std::unique_ptr<PrintSurface> QtPrinting::OpenPrinterDialog(PrinterSetup &setup)
{
    std::unique_ptr<QPrinter> printer = printerfor(setup);
    {
        QPrintDialog dialog(printer.get());
        // Scripts print whole.
        dialog.setOptions(QAbstractPrintDialog::PrintToFile |
                          QAbstractPrintDialog::PrintShowPageSize);
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
    }
    keep(*printer, setup);
    auto surface = std::make_unique<QtPrintSurface>(std::move(printer));
    if (!surface->isActive()) {
        Dialogs::current().msgBox(QStringLiteral("The printer could not be started."));
        return nullptr;
    }
    return surface;
}
