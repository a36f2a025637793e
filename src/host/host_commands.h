#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QUrl;

namespace tagsmith::host {

// Opens a file with the program the system associates with it. Never through a shell.
bool openFile(const QString& path);
// Opens an http(s) or mailto address with the system handler; other schemes are refused.
// False when the address is refused or nothing on the system opened it (no browser, no mail
// program): the caller says so.
bool openExternalUrl(const QString& address);

// What hands an address to the system (QDesktopServices unless a test answers instead).
using UrlOpener = std::function<bool(const QUrl& url)>;
UrlOpener& urlOpener();
void resetUrlOpener();
// Shows the file selected in the file manager (Finder on macOS; elsewhere the file manager's
// ShowItems call over D-Bus), or opens its folder where no file manager answers the call.
// Returns at once: a file manager can take seconds to start and answer, and the window goes
// on meanwhile. False when nothing could be asked at all.
bool revealInFileManager(const QString& path);
// The D-Bus connection revealInFileManager asks over, by its name (QDBusConnection); empty:
// the session bus. Tests give it a private bus with a file manager of their own.
void setFileManagerBus(const QString& connectionName);
// What the file manager's button is called here: "Show in Finder" on macOS, "Show in Folder"
// elsewhere (the English text; the window looks up its own words).
bool revealsInFinder();

// The line each command writes to standard output before it acts.
QString commandLogLine(const QString& command, const QString& argument);
// The arguments of the "open" tool that reveals a file on macOS: "-R" and the path, as one
// argument each, never through a shell.
QStringList revealArguments(const QString& path);

} // namespace tagsmith::host
