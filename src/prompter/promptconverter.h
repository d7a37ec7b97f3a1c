#pragma once

#include "prompter/prompttext.h"

#include <QAtomicInt>
#include <QObject>
#include <QThread>
#include <memory>

// Converts script XML into prompt text on a thread of its own, so a long
// script never holds up the scrolling text. When several are asked for, only
// the newest is converted and reported.
class PromptConverter : public QObject
{
    Q_OBJECT

public:
    explicit PromptConverter(QObject *parent = nullptr);
    ~PromptConverter() override;

    void convert(const QString &acktext);

signals:
    // The newest script's prompt text, on this object's thread.
    void converted(const PromptText &text);

private:
    std::unique_ptr<QThread> m_thread;
    QObject *m_worker = nullptr;
    QAtomicInt m_generation = 0;
};
