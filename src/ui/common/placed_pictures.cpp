/*
 * Words notices about paste limits and runs picture preparation on a worker thread. The outcome
 * comes back through a future watcher on the owner's thread, where a refused picture ends in an
 * error toast, and a usable one goes to the caller's `place`, followed by a notice if it was
 * scaled.
 */
#include "ui/common/placed_pictures.h"

#include "i18n/locales.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace tagsmith::ui {

QString limitNoticeText(const UiText& text, const LocaleController& locale)
{
    const QLocale numbers = qlocaleFor(locale.locale());
    // The numbers are swapped in a copy for strings already grouped for the language, so the
    // formatting that follows puts them in as they are.
    UiText grouped = text;
    for (auto& [name, value] : grouped.args)
        if (value.isNumber())
            value = MessageValue(numbers.toString(qint64(value.number())));
    return localizedText(grouped, locale.translations());
}

void showLimitNotice(QWidget* from, ToastKind kind, const UiText& text, const LocaleController& locale)
{
    Toast toast;
    toast.kind = kind;
    toast.title = limitNoticeText(text, locale);
    showToast(from, toast);
}

void placePictureLater(QWidget* owner, const LocaleController& locale,
                       std::function<PictureOutcome()> prepare,
                       std::function<void(const PlacedPicture&)> place)
{
    // The owner is both the watcher's parent and the connection's context, so deleting it drops
    // the callback. The worker still runs to its end, so what `prepare` captured must not depend
    // on the owner.
    auto* watcher = new QFutureWatcher<PictureOutcome>(owner);
    QObject::connect(watcher, &QFutureWatcher<PictureOutcome>::finished, owner,
                     [watcher, owner, &locale, place = std::move(place)] {
                         // Deletion has to wait for the event loop: the watcher is still sending
                         // this signal, and its result is read next.
                         watcher->deleteLater();
                         const PictureOutcome outcome = watcher->result();
                         if (!outcome.picture) {
                             showLimitNotice(owner, ToastKind::Error, outcome.problem, locale);
                             return;
                         }
                         place(*outcome.picture);
                         if (outcome.picture->scaled())
                             showLimitNotice(owner, ToastKind::Info, scaledPictureNotice(*outcome.picture),
                                             locale);
                     });
    // The future is set after the connection is made, so that even a very quick result is
    // reported.
    watcher->setFuture(QtConcurrent::run(std::move(prepare)));
}

QString pictureDataAddress(const PlacedPicture& picture)
{
    return QStringLiteral("data:%1;base64,%2")
        .arg(picture.mediaType, QString::fromLatin1(picture.bytes.toBase64()));
}

} // namespace tagsmith::ui
