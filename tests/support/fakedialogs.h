/*
 * Stands in for the dialog service: every call is appended to public lists, and answers come from
 * queues, falling back to 0 or an empty string once a queue is empty. Construction makes it
 * current and destruction clears current, so one instance serves a test at a time.
 */
#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QQueue>

// Records every dialog the code under test asks for and answers from queues,
// so no test ever blocks on a modal window. Installs itself while it lives.
class FakeDialogs : public Dialogs
{
public:
    FakeDialogs() { Dialogs::setCurrent(this); }
    ~FakeDialogs() override { Dialogs::setCurrent(nullptr); }

    // Message boxes are only recorded; there is nothing to answer.
    void msgBox(const QString &text) override { boxes.append(text); }
    int messageDialog(const Message &message) override
    {
        messages.append(message);
        return buttonAnswers.isEmpty() ? 0 : buttonAnswers.dequeue();
    }
    QString openFile(const QString &title, const QString &folder, const QStringList &nameFilters,
                     const QString &prompt = {}) override
    {
        fileTitles.append(title);
        openPrompts.append(prompt);
        openFolders.append(folder);
        openFilters.append(nameFilters);
        // openFile, saveFile and selectFolder share the fileAnswers queue, so mixed calls consume
        // answers in call order.
        return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    }
    QString saveFile(const QString &title, const QString &folder, const QString &suggestedName,
                     const QStringList &nameFilters) override
    {
        fileTitles.append(title);
        saveFilters.append(nameFilters);
        saveFolders.append(folder);
        saveSuggestions.append(suggestedName);
        return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    }
    QString selectFolder(const QString &title, const QString &folder) override
    {
        Q_UNUSED(title);
        // selectFolder appends to openFolders, the same list openFile uses.
        openFolders.append(folder);
        return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    }

    QStringList boxes;
    QList<Message> messages;
    QQueue<int> buttonAnswers;
    QQueue<QString> fileAnswers;
    // Filled by both openFile and saveFile.
    QStringList fileTitles;
    QStringList openFolders;
    QList<QStringList> openFilters;
    QStringList openPrompts;
    QStringList saveFolders;
    QStringList saveSuggestions;
    QList<QStringList> saveFilters;
};
