#include "platform/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

Dialogs *&replacement()
{
    static Dialogs *dialogs = nullptr;
    return dialogs;
}

QMessageBox::Icon toQtIcon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::Note:
        return QMessageBox::Information;
    case Dialogs::Icon::Caution:
        return QMessageBox::Warning;
    case Dialogs::Icon::Stop:
        return QMessageBox::Critical;
    case Dialogs::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Dialogs &Dialogs::current()
{
    static QtDialogs real;
    return replacement() ? *replacement() : real;
}

void Dialogs::setCurrent(Dialogs *dialogs)
{
    replacement() = dialogs;
}

void QtDialogs::msgBox(const QString &text)
{
    QMessageBox box(QApplication::activeWindow());
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

int QtDialogs::messageDialog(const Message &message)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(message.title);
    box.setText(message.message);
    box.setInformativeText(message.explanation);
    box.setIcon(toQtIcon(message.icon));
    const QStringList captions =
        message.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : message.buttons;
    QList<QAbstractButton *> buttons;
    for (const QString &caption : captions)
        buttons.append(box.addButton(caption, QMessageBox::AcceptRole));
    box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
    box.exec();
    const int chosen = int(buttons.indexOf(box.clickedButton()));
    return chosen < 0 ? int(captions.size()) - 1 : chosen;
}

QString QtDialogs::openFile(const QString &title, const QString &folder,
                            const QStringList &nameFilters, const QString &prompt)
{
    QFileDialog dialog(QApplication::activeWindow(), title, folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!nameFilters.isEmpty())
        dialog.setNameFilters(nameFilters);
    // Qt's own dialog has no prompt line: it goes below the dialog's rows.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()); grid && !prompt.isEmpty()) {
        auto *line = new QLabel(prompt, &dialog);
        line->setObjectName(QStringLiteral("prompt"));
        line->setWordWrap(true);
        grid->addWidget(line, grid->rowCount(), 0, 1, grid->columnCount());
    }
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtDialogs::saveFile(const QString &title, const QString &folder,
                            const QString &suggestedName)
{
    QFileDialog dialog(QApplication::activeWindow(), title, folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(suggestedName);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtDialogs::selectFolder(const QString &title, const QString &folder)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, folder,
                                             QFileDialog::DontUseNativeDialog |
                                                 QFileDialog::ShowDirsOnly);
}
