// The printing module: the program loads it the first time printing is
// needed, so Qt Print Support stays out of start-up.
#include "platform/printmodule/qtprinting.h"

#include "platform/printmodule/qtprintsurface.h"

#include <QPrintDialog>
#include <QPrinter>
#include <type_traits>

namespace {

// What the dialogs chose, kept for the next job.
void keep(const QPrinter &printer, PrinterSetup &setup)
{
    setup.pagelayout = printer.pageLayout();
    const bool tofile = printer.outputFormat() == QPrinter::PdfFormat;
    setup.printername = tofile ? QString() : printer.printerName();
    setup.outputfile = printer.outputFileName();
}

} // namespace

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

std::unique_ptr<PrintSurface> QtPrinting::OpenPrinterDialog(PrinterSetup &setup,
                                                            const QString &pdffile)
{
    std::unique_ptr<QPrinter> printer = printerfor(setup);
    if (!pdffile.isEmpty()) {
        // A ".pdf" name would make the file the choice; the printer chosen
        // last stays chosen, and the dialog only shows where a PDF would go.
        const QPrinter::OutputFormat format = printer->outputFormat();
        printer->setOutputFileName(pdffile);
        printer->setOutputFormat(format);
    }
    {
        QPrintDialog dialog(printer.get());
        // Scripts print whole.
        dialog.setOptions(QAbstractPrintDialog::PrintToFile |
                          QAbstractPrintDialog::PrintShowPageSize);
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
    }
    // Only printing to a file writes one.
    if (printer->outputFormat() == QPrinter::NativeFormat)
        printer->setOutputFileName(QString());
    keep(*printer, setup);
    auto surface = std::make_unique<QtPrintSurface>(std::move(printer));
    if (!surface->isActive()) {
        m_tell(QStringLiteral("The printer could not be started."));
        return nullptr;
    }
    return surface;
}

extern "C" Q_DECL_EXPORT Printing *tarvo_open_printing(Printing::Tell tell)
{
    return new QtPrinting(tell);
}

static_assert(std::is_same_v<decltype(&tarvo_open_printing), Printing::Opener>);
