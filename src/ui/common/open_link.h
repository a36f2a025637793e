#pragma once

#include <QString>

class QWidget;

namespace tagsmith {
class LocaleController;
}

namespace tagsmith::ui {

// Opens a web or mail address with the system's browser or mail program. When nothing opens it
// (no browser, no mail program, a refused address) a toast over `from` says so, names the
// address and offers to copy it, instead of the click doing nothing.
void openLink(QWidget* from, const QString& address, const LocaleController& locale);

} // namespace tagsmith::ui
