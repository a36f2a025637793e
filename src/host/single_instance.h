#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace tagsmith::host {

// One running window per user and store. The first start of the program holds a lock file and
// listens on a local socket in the user's runtime folder (owner-only, as the folder is); a later
// start on the same store finds the lock taken, hands its files to the running copy over the
// socket and ends, and the running copy brings its window forward and opens them. Two copies
// therefore never write the same store at once, and a file double-clicked while Tagsmith runs
// opens in the window already there.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `key` tells stores apart (the store file's path); `folder` is where the lock and the
    // socket live: the user's runtime folder unless a test gives another.
    explicit SingleInstance(const QString& key, const QString& folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Role {
        First,      // this copy runs the window and listens for later starts
        HandedOver, // the running copy took the files; this one should end
        NoAnswer,   // a copy holds the lock but did not answer in time
    };

    // Becomes the running copy, or hands `files` (made absolute) to the one already running.
    // Waits at most `timeoutMs` for a copy that is still starting to listen and to answer.
    Role claim(const QStringList& files, int timeoutMs = 5000);

    QString socketName() const { return m_socketName; }

    // Longest message a later start may send; anything longer is dropped unread.
    static constexpr qint64 kMaxMessageBytes = 1 << 20;

Q_SIGNALS:
    // A later start asked for the window, with the files it was given (absolute paths, maybe none).
    void openRequested(const QStringList& files);

private:
    bool listen();
    void serve(QLocalSocket* socket);

    QString m_socketName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};

} // namespace tagsmith::host
