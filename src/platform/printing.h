#pragma once

#include "platform/printsurface.h"

#include <QPageLayout>
#include <QString>

#include <memory>

// A page setup: the paper, its margins and the printer last chosen.
// Geometry is in points (72 per inch): the printable area starts PageLeft
// from the paper's left edge and PageTop from its top; Width and Height are
// the paper's, PrintableWidth and PrintableHeight the printable area's.
class PrinterSetup
{
public:
    QPageLayout pagelayout;
    QString printername; // empty: the system's default printer
    QString outputfile;  // set when the job goes to a PDF file

    int PageLeft() const;
    int PageTop() const;
    int Width() const;
    int Height() const;
    int PrintableWidth() const;
    int PrintableHeight() const;
};

// Printing goes through this interface, so tests can put a recording
// stand-in in place of dialogs that would block.
class Printing
{
public:
    virtual ~Printing() = default;

    // A page setup with the platform's default settings.
    virtual PrinterSetup NewPrinterSetup() = 0;
    // Shows the print dialog for the setup, which takes the choices made in
    // it. Returns the surface of the job's first page, or none when the
    // user cancels.
    virtual std::unique_ptr<PrintSurface> OpenPrinterDialog(PrinterSetup &setup) = 0;

    static Printing &current();
    // Installs a replacement (not owned); nullptr brings back the real printing.
    static void setCurrent(Printing *printing);
};

// The real printing, on QPrinter and Qt's print dialog, which also offers
// printing to a PDF file.
class QtPrinting : public Printing
{
public:
    PrinterSetup NewPrinterSetup() override;
    std::unique_ptr<PrintSurface> OpenPrinterDialog(PrinterSetup &setup) override;

    // A printer set up as the page setup says.
    static std::unique_ptr<QPrinter> printerfor(const PrinterSetup &setup);
};
