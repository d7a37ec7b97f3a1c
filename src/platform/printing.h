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
    // it; the dialog suggests the file for printing to a PDF file. Returns
    // the surface of the job's first page, or none when the user cancels or
    // the job cannot start (the user has been told).
    virtual std::unique_ptr<PrintSurface> OpenPrinterDialog(PrinterSetup &setup,
                                                            const QString &pdffile) = 0;

    // The replacement if there is one, else the real printing, on QPrinter
    // and Qt's print dialog (which also offers printing to a PDF file). Qt
    // Print Support lives in a module loaded the first time printing is
    // needed; without it, a printing that tells the user it is unavailable.
    static Printing &current();
    // Installs a replacement (not owned); nullptr brings back the real printing.
    static void setCurrent(Printing *printing);

    // The module's file and the function in it that makes the real printing,
    // which tells the user what went wrong through the function it is given.
    static constexpr const char *modulename = "tarvoprint.so";
    static constexpr const char *openername = "tarvo_open_printing";
    using Tell = void (*)(const QString &message);
    using Opener = Printing *(*)(Tell tell);
};
