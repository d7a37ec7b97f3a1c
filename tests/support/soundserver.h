#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A PulseAudio server of the test's own with one silent output, made the
// default for every sound output the process opens after it starts. It ends
// with the object.
class SoundServer
{
public:
    SoundServer();
    ~SoundServer();

    // Empty when the server runs; otherwise why it does not.
    QString failure() const { return m_failure; }
    // The number of sound streams playing to the server now, as its own
    // command-line client lists them.
    int streams() const;

private:
    QTemporaryDir m_folder;
    QProcess m_server;
    QString m_failure;
};
