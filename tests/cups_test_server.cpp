/*
 * Brings up a private CUPS scheduler and two ippeveprinter printers for tests, then questions them
 * by running command line tools and reading what they print. start() works in order of dependency:
 * folders, a D-Bus bus, the printers, the scheduler, and last the queues, whose URIs need the
 * printers' ports. startServing() picks a port and launches through startProcess(), which adds the
 * child to m_processes; the destructor works through that list from the back. The query methods
 * need a start() that returned an empty string, and reach the scheduler through run() and
 * address(), except keptJobs(), which lists a printer's folder.
 */
#include "cups_test_server.h"

#include "test_support.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

namespace tagsmith::test {

namespace {

// Generous: on a loaded machine the scheduler has been seen to take many seconds to start.
constexpr int kStartDeadlineMs = 60000;
// Only a server that quits uses up an attempt; one that stays up without answering ends the start
// at its first deadline.
constexpr int kPortAttempts = 3;

// Port 0 lets the system choose. The socket closes on return, so the port is free at that moment
// but not reserved. Returns 0 when the address cannot be bound, as on a machine without an IPv6
// loopback.
int freePort(const QHostAddress& address)
{
    QTcpServer server;
    if (!server.listen(address, 0))
        return 0;
    return server.serverPort();
}

// Opening with WriteOnly empties an existing file, so rewriting a configuration replaces it whole.
// The count is compared in UTF-8 bytes, not characters: a lone "é" is one QChar but two bytes.
bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Private folders the scheduler's filters (run as the "lp" user when the server is root) can
// read and write.
void openUp(const QString& path)
{
    // Mode 0755. QTemporaryDir makes its folder for the owner alone, so without the execute bits
    // on it other users could not reach anything below.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
}

} // namespace

CupsTestServer::CupsTestServer() = default;

CupsTestServer::~CupsTestServer()
{
    // Newest first: the scheduler before the printers it talks to, the bus last.
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
        // Each process gets 5 seconds to end by itself and 2 more after being killed. This runs
        // before the members are destroyed, so the folder with the sockets and logs still exists
        // while the servers shut down.
        QProcess& process = **it;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(2000);
        }
    }
}

QString CupsTestServer::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_cupsPort);
}

QString CupsTestServer::dataHome() const
{
    return m_folder.filePath(QStringLiteral("data"));
}

// Returns an empty string once the program is launched, which does not yet mean it serves;
// startServing() waits for that. A process joins m_processes only after it started, so on success
// back() is the new one.
QString CupsTestServer::startProcess(const QString& program, const QStringList& arguments, const QString& log)
{
    // Only these folders are searched, not PATH, which for ordinary users often lacks the sbin
    // folders where servers live.
    const QString path = QStandardPaths::findExecutable(program, {"/usr/sbin", "/usr/bin", "/sbin", "/bin"});
    if (path.isEmpty())
        return QStringLiteral("%1 is not installed (scripts/install-deps installs it)").arg(program);
    auto process = std::make_unique<QProcess>();
    auto environment = QProcessEnvironment::systemEnvironment();
    // ippeveprinter will not start without a D-Bus bus, even with its advertising off; it
    // gets the server's own.
    const QString bus = QStringLiteral("unix:path=") + m_folder.filePath(QStringLiteral("bus"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus);
    environment.insert(QStringLiteral("TMPDIR"), m_folder.filePath(QStringLiteral("tmp")));
    // For the scheduler this already holds its own port, because startServing() writes the chosen
    // port into m_cupsPort before calling here.
    environment.insert(QStringLiteral("CUPS_SERVER"), address());
    process->setProcessEnvironment(environment);
    process->setStandardOutputFile(m_folder.filePath(log));
    // Both streams share one file. Output truncates it at each start, so the log tells of the
    // latest attempt; errors must append or they would truncate it too.
    process->setStandardErrorFile(m_folder.filePath(log), QIODevice::Append);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(path, arguments);
    if (!process->waitForStarted(10000))
        return QStringLiteral("%1 did not start").arg(program);
    m_processes.push_back(std::move(process));
    return {};
}

// Runs a tool to its end and blocks meanwhile. A tool that is not found, crashes, exits with
// another code than 0 or takes over 30 seconds gives succeeded = false, with whatever it had
// printed.
CupsTestServer::Ran CupsTestServer::run(const QString& program, const QStringList& arguments) const
{
    QProcess process;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), address());
    process.setProcessEnvironment(environment);
    // Merged so that messages the tools write to standard error, such as lpadmin's complaints, end
    // up in the problem texts.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStandardPaths::findExecutable(program, {"/usr/sbin", "/usr/bin"}), arguments);
    const bool finished = process.waitForFinished(30000);
    return {finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            QString::fromUtf8(process.readAll())};
}

// Both callbacks receive the port of the current attempt, and `arguments` is called anew for each
// one, so it may also write files that depend on the port. `port` is set before either runs.
QString CupsTestServer::startServing(const QString& program, const QHostAddress& address,
                                     const std::function<QStringList(int port)>& arguments,
                                     const std::function<bool(int port)>& answers, const QString& log,
                                     int& port)
{
    // The port is free when chosen, but another test program may take it before the server
    // binds it; the server then quits and the next try takes another port.
    for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
        port = freePort(address);
        if (!port)
            return QStringLiteral("no free port on %1 (ippeveprinter needs the IPv6 loopback)")
                .arg(address.toString());
        if (QString problem = startProcess(program, arguments(port), log); !problem.isEmpty())
            return problem;
        QProcess& process = *m_processes.back();
        // A loaded machine may take long to start a server; a server that quit will not come.
        QDeadlineTimer deadline(kStartDeadlineMs);
        bool quit = false;
        while (!deadline.hasExpired()) {
            // waitForFinished(0) lets QProcess notice an exit without an event loop. It returns
            // true only when it sees the exit happen, so the state is tested as well for one
            // noticed earlier. This comes before asking for an answer, as another program holding
            // the port might reply instead.
            if (process.waitForFinished(0) || process.state() == QProcess::NotRunning) {
                quit = true;
                break;
            }
            if (answers(port))
                return {};
            QThread::msleep(100);
        }
        // A server that is still running but silent is not retried; it stays in m_processes for
        // the destructor to stop.
        if (!quit)
            return QStringLiteral("%1 did not answer on port %2 within %3 s (see %4)")
                .arg(program)
                .arg(port)
                .arg(kStartDeadlineMs / 1000)
                .arg(m_folder.filePath(log));
        // Drops the process that quit, so that back() is the new one in the next attempt.
        m_processes.pop_back();
    }
    return QStringLiteral("%1 quit at start %2 times (see %3)")
        .arg(program)
        .arg(kPortAttempts)
        .arg(m_folder.filePath(log));
}

// Stops at the first problem and returns its text; what was started by then stays in m_processes
// until the destructor ends it.
QString CupsTestServer::start()
{
    if (!m_folder.isValid())
        return QStringLiteral("no temporary folder");
    openUp(m_folder.path());
    for (const char* sub :
         {"spool", "cache", "state", "tmp", "log", "office-jobs", "labels-jobs", "data", "ssl"}) {
        QDir(m_folder.path()).mkpath(QString::fromLatin1(sub));
        openUp(m_folder.filePath(QString::fromLatin1(sub)));
    }

    if (QString problem = startProcess(QStringLiteral("dbus-daemon"),
                                       {"--session", "--nofork", "--nopidfile",
                                        "--address=unix:path=" + m_folder.filePath(QStringLiteral("bus"))},
                                       QStringLiteral("log/dbus.log"));
        !problem.isEmpty())
        return problem;
    QDeadlineTimer busDeadline(kStartDeadlineMs);
    // The daemon creates the socket file when it begins to listen, and the printers started next
    // need the bus.
    while (!QFileInfo::exists(m_folder.filePath(QStringLiteral("bus"))) && !busDeadline.hasExpired())
        QThread::msleep(20);

    // An office printer as ippeveprinter makes one, and a roll label printer described by a
    // driver file with one size of label; both keep every document (-k) and take PDF.
    // ippeveprinter answers on the IPv6 loopback only when named "localhost".
    const auto answersIpp = [this](int port) {
        // Judged by the exit code of a complete IPP exchange, so an open port alone does not
        // count. The -T option limits a silent connection to 5 seconds, which lets startServing()
        // get back to its own checks.
        return run("ipptool", {"-q", "-T", "5", QStringLiteral("ipp://localhost:%1/ipp/print").arg(port),
                               QStringLiteral("get-printer-attributes.test")})
            .succeeded;
    };
    if (QString problem = startServing(
            QStringLiteral("ippeveprinter"), QHostAddress::LocalHostIPv6,
            [this](int port) {
                // The -d folder is where keptJobs() looks for this printer's documents, so the two
                // names must agree. "-r off" turns off advertising on the network.
                return QStringList{"-k",
                                   "-d",
                                   m_folder.filePath(QStringLiteral("office-jobs")),
                                   "-f",
                                   "application/pdf,image/pwg-raster",
                                   "-n",
                                   "localhost",
                                   "-p",
                                   QString::number(port),
                                   "-r",
                                   "off",
                                   "Office Printer"};
            },
            answersIpp, QStringLiteral("log/office.log"), m_officePort);
        !problem.isEmpty())
        return problem;
    if (QString problem = startServing(
            QStringLiteral("ippeveprinter"), QHostAddress::LocalHostIPv6,
            [this](int port) {
                // /bin/true is the command run for each document: it succeeds at once without
                // printing, while -k leaves the received file in the folder.
                return QStringList{"-k",
                                   "-d",
                                   m_folder.filePath(QStringLiteral("labels-jobs")),
                                   "-P",
                                   fixturePath(QStringLiteral("print/roll-62x29.ppd")),
                                   "-c",
                                   "/bin/true",
                                   "-n",
                                   "localhost",
                                   "-p",
                                   QString::number(port),
                                   "-r",
                                   "off",
                                   "Label Printer"};
            },
            answersIpp, QStringLiteral("log/labels.log"), m_labelsPort);
        !problem.isEmpty())
        return problem;

    const QString root = m_folder.path();
    // Written once, as nothing in it depends on the port. arg() replaces each %1 with the same
    // root, which keeps spool, state and logs in the temporary folder, while ServerBin and DataDir
    // point to the installed CUPS for its filters and data.
    writeText(m_folder.filePath(QStringLiteral("cups-files.conf")),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\nPrintcap %1/printcap\nServerKeychain %1/ssl\n"
                             "CreateSelfSignedCerts no\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                             "SystemGroup root\n")
                  .arg(root));
    // The scheduler is running once it answers a request (lpstat -r asks it); a socket that
    // merely accepts may belong to another program that took the port first.
    if (QString problem = startServing(
            QStringLiteral("cupsd"), QHostAddress::LocalHost,
            [this](int port) {
                // Anyone may do anything, and a job's attributes can be read back by the tests.
                writeText(
                    m_folder.filePath(QStringLiteral("cupsd.conf")),
                    QStringLiteral("Listen 127.0.0.1:%1\nLogLevel debug\nBrowsing Off\nWebInterface No\n"
                                   "DefaultAuthType None\nMaxJobs 0\nPreserveJobFiles No\n"
                                   "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                   "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
                                   "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                                   "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                        .arg(port));
                // -f keeps the scheduler in the foreground. Without it cupsd would detach and its
                // first process would exit, which startServing() would take for a server that
                // quit.
                return QStringList{"-f", "-c", m_folder.filePath(QStringLiteral("cupsd.conf")), "-s",
                                   m_folder.filePath(QStringLiteral("cups-files.conf"))};
            },
            [this](int port) {
                // run() builds CUPS_SERVER from m_cupsPort, so it has to hold the port being tried
                // before lpstat is asked.
                m_cupsPort = port;
                return run("lpstat", {"-r"}).output.contains(QStringLiteral("scheduler is running"));
            },
            QStringLiteral("log/cupsd.log"), m_cupsPort);
        !problem.isEmpty())
        return problem;

    const auto uri = [](int port) { return QStringLiteral("ipp://localhost:%1/ipp/print").arg(port); };
    // -E after -p enables the queue and makes it accept jobs; before -p it would ask for
    // encryption. "everywhere" has CUPS query the printer itself, so the printers must already
    // answer. "a4only" brings its own driver file but uses the office printer's port, so its
    // documents land in that printer's folder.
    for (const QStringList& queue :
         {QStringList{"-p", "office", "-E", "-v", uri(m_officePort), "-m", "everywhere"},
          QStringList{"-p", "labels", "-E", "-v", uri(m_labelsPort), "-m", "everywhere"},
          QStringList{"-p", "a4only", "-E", "-v", uri(m_officePort), "-P",
                      fixturePath(QStringLiteral("print/a4-only.ppd"))}}) {
        if (const Ran added = run("lpadmin", queue); !added.succeeded)
            return QStringLiteral("lpadmin %1 failed: %2").arg(queue.join(QLatin1Char(' ')), added.output);
    }
    // The scheduler writes an IPP Everywhere driver file in the background; its default paper
    // (Letter, from the printer) can be changed once it is there.
    QDeadlineTimer driverDeadline(kStartDeadlineMs);
    // Only the two "everywhere" queues are waited for; "a4only" was given its file directly.
    while (!QFileInfo::exists(m_folder.filePath(QStringLiteral("ppd/office.ppd"))) ||
           !QFileInfo::exists(m_folder.filePath(QStringLiteral("ppd/labels.ppd")))) {
        if (driverDeadline.hasExpired())
            return QStringLiteral("the IPP Everywhere queues were not set up (see %1/log)").arg(root);
        QThread::msleep(50);
    }
    for (const QStringList& change :
         {QStringList{"-p", "office", "-o", "PageSize=A4"}, QStringList{"-d", "office"}}) {
        if (const Ran changed = run("lpadmin", change); !changed.succeeded)
            return QStringLiteral("lpadmin %1 failed: %2").arg(change.join(QLatin1Char(' ')), changed.output);
    }
    const QString printers = run("lpstat", {"-p"}).output;
    for (const char* queue : {"office", "labels", "a4only"}) {
        // A queue that is missing, stopped or disabled has no such line, so this also catches
        // queues that lpadmin accepted but which cannot print.
        if (!printers.contains(QStringLiteral("printer %1 is idle").arg(QLatin1String(queue))))
            return QStringLiteral("queue %1 is not ready: %2").arg(QLatin1String(queue), printers);
    }
    return {};
}

// Any name but "labels" maps to the office folder, which is what "a4only" needs. Only files ending
// in .pdf are listed, so a document received in another format does not count.
QStringList CupsTestServer::keptJobs(const QString& queue) const
{
    const QString folder = m_folder.filePath(
        queue == QLatin1String("labels") ? QStringLiteral("labels-jobs") : QStringLiteral("office-jobs"));
    QStringList kept;
    // QDir::Time alone puts the newest first; Reversed turns that into oldest first, which
    // waitForKeptJob() relies on for its index.
    for (const QFileInfo& file :
         QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed))
        kept << file.absoluteFilePath();
    return kept;
}

// `count` starts at 1 and covers everything in the printer's folder, earlier tests' documents
// included. The result is the path of the document at that position: with count 2 and three files
// kept, the second oldest. Gives nullopt on timeout.
std::optional<QString> CupsTestServer::waitForKeptJob(const QString& queue, int count, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QStringList kept = keptJobs(queue);
        if (kept.size() >= count) {
            // Complete once the scheduler has nothing left for the queue.
            if (run("lpstat", {"-o", queue}).output.trimmed().isEmpty())
                return kept.at(count - 1);
        }
        QThread::msleep(100);
    }
    return std::nullopt;
}

QString CupsTestServer::jobAttribute(const QString& queue, int jobId, const QString& name) const
{
    // The file is rewritten for each call with the job number filled in; $uri is left for ipptool,
    // which replaces it with the URI on its command line.
    const QString test = m_folder.filePath(QStringLiteral("get-job.test"));
    writeText(test, QStringLiteral("{\n OPERATION Get-Job-Attributes\n GROUP operation-attributes-tag\n"
                                   " ATTR charset attributes-charset utf-8\n"
                                   " ATTR naturalLanguage attributes-natural-language en\n"
                                   " ATTR uri printer-uri $uri\n ATTR integer job-id %1\n"
                                   " ATTR keyword requested-attributes all\n}\n")
                        .arg(jobId));
    const QString output =
        run("ipptool", {"-tv", QStringLiteral("ipp://%1/printers/%2").arg(address(), queue), test}).output;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        // A line reads like "print-scaling (keyword) = none", which gives "none". The " (" after
        // the name keeps "job-state" from matching "job-state-reasons", and section() from field 1
        // onwards keeps a value whole even if it contains " = ". An attribute that is not listed
        // gives an empty string.
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(name + QStringLiteral(" (")))
            return trimmed.section(QStringLiteral(" = "), 1);
    }
    return {};
}

bool CupsTestServer::waitUntilIdle(int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QString printers = run("lpstat", {"-p"}).output;
        // The 3 is the number of queues start() creates and must change with them. A queue at work
        // is listed as printing instead, so it lowers the count.
        if (printers.count(QStringLiteral(" is idle.")) == 3)
            return true;
        QThread::msleep(100);
    }
    return false;
}

int CupsTestServer::jobCount(const QString& queue) const
{
    // "-W all" includes finished jobs, which lpstat leaves out by default. Trimming drops the last
    // line break, so three jobs leave two breaks and give 2 + 1 = 3; empty output needs its own
    // case or it would count as one.
    const QString listed = run("lpstat", {"-W", "all", "-o", queue}).output.trimmed();
    return listed.isEmpty() ? 0 : int(listed.count(QLatin1Char('\n'))) + 1;
}

CupsTestServer& processCupsServer(QString* problem)
{
    // Function statics are initialised once, in this order, even with several threads calling: the
    // server must exist before the next initialiser starts it. The outcome is kept, so after a
    // failed start later callers get the same problem text rather than another attempt.
    static const auto server = std::make_unique<CupsTestServer>();
    static const QString started = [] {
        QString why = server->start();
        // Set whether or not start() succeeded, and after it, because the port is not known
        // earlier. Call this before anything in the process makes libcups read the variable.
        qputenv("CUPS_SERVER", server->address().toUtf8());
        return why;
    }();
    if (problem)
        *problem = started;
    return *server;
}

int CupsTestServer::newestJobId(const QString& queue) const
{
    // "office-12  user  1024  date", one job a line.
    int newest = 0;
    for (const QString& line : run("lpstat", {"-W", "all", "-o", queue}).output.split(QLatin1Char('\n'))) {
        // "office-12" is cut after "office-" and gives 12. Taking the maximum makes the order of
        // the list irrelevant, and text that is no number converts to 0, which never wins.
        const QString id = line.section(QLatin1Char(' '), 0, 0);
        if (id.startsWith(queue + QLatin1Char('-')))
            newest = std::max(newest, id.mid(queue.size() + 1).toInt());
    }
    return newest;
}

} // namespace tagsmith::test
