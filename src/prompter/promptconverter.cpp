#include "prompter/promptconverter.h"

PromptConverter::PromptConverter(QObject *parent)
    : QObject(parent), m_thread(std::make_unique<QThread>()), m_worker(new QObject)
{
    m_worker->moveToThread(m_thread.get());
    connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

PromptConverter::~PromptConverter()
{
    // A conversion under way ends first; its answer is dropped with this.
    m_generation.fetchAndAddOrdered(1);
    m_thread->quit();
    m_thread->wait();
}

void PromptConverter::convert(const QString &acktext)
{
    const int generation = m_generation.fetchAndAddOrdered(1) + 1;
    QMetaObject::invokeMethod(m_worker, [this, generation, acktext] {
        // A newer script is waiting: this one would never be shown.
        if (generation != m_generation.loadAcquire())
            return;
        const PromptText text = converttoprompttext(acktext);
        QMetaObject::invokeMethod(this, [this, generation, text] {
            if (generation == m_generation.loadAcquire())
                emit converted(text);
        });
    });
}
