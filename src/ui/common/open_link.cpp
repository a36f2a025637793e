/*
 * Hands an address to the system and, when that fails, logs it and shows an error toast whose
 * button copies the address.
 */
#include "ui/common/open_link.h"

#include "host/host_commands.h"
#include "ui/common/toast_area.h"
#include "ui/common/ui_text.h"

#include <QApplication>
#include <QClipboard>
#include <QUrl>
#include <QtDebug>

namespace tagsmith::ui {

namespace {

constexpr int kLinkToastMs = 10'000;

} // namespace

void openLink(QWidget* from, const QString& address, const LocaleController& locale)
{
    if (host::openExternalUrl(address))
        return;
    qWarning().noquote() << "[shell] could not open" << address;
    const QUrl url(address);
    // For a mailto address, path() is what follows the scheme, without a query such as
    // "?subject=...", so the user gets the bare mail address to read and copy.
    const bool mail = url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
    // What the user can use elsewhere: the mail address itself, or the web address.
    const QString shown = mail ? url.path() : address;
    Toast toast;
    toast.kind = ToastKind::Error;
    toast.title = mail
                      ? uiText(locale, "editor.window.no_mail_program", u"No mail program opened the message")
                      : uiText(locale, "editor.window.no_browser", u"No web browser opened the page");
    toast.description = shown;
    toast.actionText = uiButtonText(locale, "editor.window.copy_address", u"Copy Address");
    // The lambda holds its own copy of the text, because the button can be pressed long after this
    // function has returned.
    toast.action = [shown] { QApplication::clipboard()->setText(shown); };
    toast.durationMs = kLinkToastMs;
    showToast(from, toast);
}

} // namespace tagsmith::ui
