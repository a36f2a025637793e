#pragma once

#include <QString>

namespace tagsmith::host {

// Opens a file with the program the system associates with it. Never through a shell.
bool openFile(const QString& path);
// Opens an http(s) or mailto address with the system handler; other schemes are refused.
bool openExternalUrl(const QString& address);
// Shows the file selected in the file manager (Finder on macOS), or its folder where the file
// manager cannot select it.
bool revealInFileManager(const QString& path);

} // namespace tagsmith::host
