#pragma once

// A real CUPS server for the printing tests: cupsd on a free port of 127.0.0.1 with a private
// configuration, spool and state, and two IPP Everywhere printers (ippeveprinter) that keep
// every job they receive. Queues:
//   "office"  an IPP Everywhere queue (Letter, A4, Legal, envelopes; 6.35 mm margins),
//             its default paper set to A4
//   "labels"  an IPP Everywhere queue of a roll printer loaded with 62 x 29 mm labels
//   "a4only"  a queue whose driver offers A4 and nothing else
// Everything is started by start() and stopped by the destructor; nothing outside the
// server's temporary folder is touched.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QHostAddress;
class QProcess;

namespace tagsmith::test {

class CupsTestServer {
public:
    CupsTestServer();
    ~CupsTestServer();

    // Empty when it runs; else why it could not start.
    QString start();

    // "127.0.0.1:PORT", for CUPS_SERVER.
    QString address() const;
    // The server's settings store folder for programs run against it (XDG_DATA_HOME).
    QString dataHome() const;

    // The documents a printer kept, oldest first ("office" and "a4only" share one printer).
    QStringList keptJobs(const QString& queue) const;
    // Waits until the printer has kept `count` documents and the newest is complete.
    std::optional<QString> waitForKeptJob(const QString& queue, int count, int timeoutMs = 30000) const;
    // The attributes CUPS holds for a job ("print-scaling" -> "none"), read with ipptool.
    QString jobAttribute(const QString& queue, int jobId, const QString& name) const;
    // Waits until every queue is idle (a printer is "printing" until it has worked through
    // its jobs at its own pace).
    bool waitUntilIdle(int timeoutMs = 60000) const;
    // Jobs CUPS has for a queue, in any state.
    int jobCount(const QString& queue) const;
    // The number of the newest of them, 0 when there is none.
    int newestJobId(const QString& queue) const;

private:
    struct Ran {
        bool succeeded = false; // finished with exit code 0
        QString output;         // standard output and error
    };
    QString startProcess(const QString& program, const QStringList& arguments, const QString& log);
    // Starts a server on a free port of `address` and waits until `answers(port)`; empty when
    // it serves, else why not. `port` is the one it serves on.
    QString startServing(const QString& program, const QHostAddress& address,
                         const std::function<QStringList(int port)>& arguments,
                         const std::function<bool(int port)>& answers, const QString& log, int& port);
    Ran run(const QString& program, const QStringList& arguments) const;

    QTemporaryDir m_folder;
    int m_cupsPort = 0;
    int m_officePort = 0;
    int m_labelsPort = 0;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// The one server of a test program that prints in its own process: libcups and Qt's print
// support read CUPS_SERVER once per process, so every test of the program shares it. Started
// on the first call (with CUPS_SERVER set for the process), stopped when the program ends.
// `problem` is empty when it runs.
CupsTestServer& processCupsServer(QString* problem = nullptr);

} // namespace tagsmith::test
