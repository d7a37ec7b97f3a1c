#include "platform/dialogs.h"

#include "platform/debuglog.h"
#include "platform/keyboardreturn.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>

namespace {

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

// Runs a modal dialog opened over a window, which then gets the keyboard back.
int execover(QDialog &dialog)
{
    const QPointer<QWidget> over = dialog.parentWidget();
    const int result = dialog.exec();
    returnKeyboard(over, &dialog);
    return result;
}

class QtProgress : public Dialogs::Progress
{
public:
    QtProgress(const QString &text, qint64 total) : m_total(qMax<qint64>(1, total))
    {
        m_dialog.setLabelText(text);
        m_dialog.setRange(0, steps);
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setMinimumDuration(500);
        m_dialog.setAutoReset(false);
        m_dialog.setValue(0);
    }

    // A modal progress dialog lets the event loop run in setValue, so a
    // click on Cancel is seen here.
    bool step(qint64 done) override
    {
        m_dialog.setValue(int(qMin(qMax(done, qint64(0)) * steps / m_total, qint64(steps))));
        return !m_dialog.wasCanceled();
    }

private:
    static constexpr int steps = 1000;
    qint64 m_total;
    QProgressDialog m_dialog;
};

} // namespace

std::unique_ptr<Dialogs::Progress> QtDialogs::progress(const QString &text, qint64 total)
{
    return std::make_unique<QtProgress>(text, total);
}

void QtDialogs::install()
{
    static QtDialogs dialogs;
    setReal(&dialogs);
}

void QtDialogs::msgBox(const QString &text)
{
    // What the user was told stays in the debug log, for when they ask why.
    DebugLog::write(QStringLiteral("Message: ") + text);
    QMessageBox box(QApplication::activeWindow());
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    execover(box);
}

int QtDialogs::messageDialog(const Message &message)
{
    DebugLog::write(QStringLiteral("Message: %1: %2 %3")
                        .arg(message.title, message.message,
                             message.details.isEmpty() ? message.explanation : message.details));
    QMessageBox box(message.window ? message.window : QApplication::activeWindow());
    box.setWindowTitle(message.title);
    box.setText(message.message);
    box.setInformativeText(message.explanation);
    box.setDetailedText(message.details);
    box.setIcon(toQtIcon(message.icon));
    const QStringList captions =
        message.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : message.buttons;
    QList<QAbstractButton *> buttons;
    for (const QString &caption : captions)
        buttons.append(box.addButton(caption, QMessageBox::AcceptRole));
    box.setDefaultButton(
        qobject_cast<QPushButton *>(buttons.value(message.defaultButton, buttons.first())));
    const int escape = captions.size() == 1 ? 0 : message.escapeButton;
    if (escape >= 0 && escape < buttons.size())
        box.setEscapeButton(buttons.at(escape));
    execover(box);
    const int chosen = int(buttons.indexOf(box.clickedButton()));
    // A box gone without an answer (its window closed under it) chooses
    // what Escape would, else the default: never a button that only a
    // click should choose.
    if (chosen >= 0)
        return chosen;
    return escape >= 0 && escape < buttons.size() ? escape
                                                  : int(buttons.indexOf(box.defaultButton()));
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
    return execover(dialog) == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtDialogs::saveFile(const QString &title, const QString &folder,
                            const QString &suggestedName, const QStringList &nameFilters)
{
    QFileDialog dialog(QApplication::activeWindow(), title, folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters + QStringList{QStringLiteral("All files (*)")});
        // "Tarvo scripts (*.tsc)" gives "tsc": the dialog adds it to a bare
        // name before it asks about replacing a file.
        static const QRegularExpression firstextension(QStringLiteral("\\(\\*\\.([^ )]+)"));
        dialog.setDefaultSuffix(firstextension.match(nameFilters.first()).captured(1));
    }
    dialog.selectFile(suggestedName);
    return execover(dialog) == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtDialogs::selectFolder(const QString &title, const QString &folder)
{
    QFileDialog dialog(QApplication::activeWindow(), title, folder);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    return execover(dialog) == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}
