#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tagsmith::test {

// Collects qDebug/qWarning lines while alive (and keeps them off the test output), so a test
// can check that a failure was logged with its message.
class LogCapture {
  public:
    LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::handle)) { current() = this; }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return m_lines; }
    bool contains(const QString& part) const
    {
        for (const QString& line : m_lines)
            if (line.contains(part))
                return true;
        return false;
    }
    QString joined() const { return m_lines.join(QLatin1Char('\n')); }
    void clear() { m_lines.clear(); }

  private:
    static LogCapture*& current()
    {
        static LogCapture* instance = nullptr;
        return instance;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (current())
            current()->m_lines << message;
    }

    QtMessageHandler m_previous;
    QStringList m_lines;
};

} // namespace tagsmith::test
