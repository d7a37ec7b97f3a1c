#pragma once

#include "platform/printing.h"

#include <memory>

class QPrinter;

// The real printing, on QPrinter and Qt's print dialog, which also offers
// printing to a PDF file.
class QtPrinting : public Printing
{
public:
    // What goes wrong is told through the function given.
    explicit QtPrinting(Tell tell) : m_tell(tell) {}

    PrinterSetup NewPrinterSetup() override;
    std::unique_ptr<PrintSurface> OpenPrinterDialog(PrinterSetup &setup,
                                                    const QString &pdffile) override;

    // A printer set up as the page setup says.
    static std::unique_ptr<QPrinter> printerfor(const PrinterSetup &setup);

private:
    Tell m_tell;
};
