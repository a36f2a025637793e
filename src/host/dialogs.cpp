/*
 * Puts up the program's save, open, confirm, choice and warning dialogs through one table of
 * replaceable functions. The table is a single static object, filled with the Qt versions on first
 * use. The ask functions and showWarning look it up on every call, so a replaced entry counts from
 * the next call on. Backing out of a question reaches the caller as a plain value: no path, an
 * empty list, false or the request's cancel index.
 */
#include "host/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace tagsmith::host {
namespace {

// Button texts come as written; on a button "&" would mark the mnemonic ("Save & Leave").
QString buttonText(QString text)
{
    // "Save & Leave" becomes "Save && Leave", which Qt draws with a single ampersand and no
    // shortcut letter.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

std::optional<QString> nativeSaveFile(QWidget* parent, const SaveFileRequest& request)
{
    const QString path =
        QFileDialog::getSaveFileName(parent, request.title, request.proposedName, request.filter);
    // Qt reports a cancelled dialog as an empty string; it becomes nullopt here, so a returned
    // path is never empty.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

QStringList nativeOpenFiles(QWidget* parent, const OpenFileRequest& request)
{
    // A folder request wins over the other fields: the filter and `multiple` are ignored, and the
    // list holds one directory or nothing.
    if (request.folder) {
        const QString dir = QFileDialog::getExistingDirectory(parent, request.title);
        return dir.isEmpty() ? QStringList{} : QStringList{dir};
    }
    if (request.multiple)
        return QFileDialog::getOpenFileNames(parent, request.title, QString(), request.filter);
    const QString path = QFileDialog::getOpenFileName(parent, request.title, QString(), request.filter);
    return path.isEmpty() ? QStringList{} : QStringList{path};
}

bool nativeConfirm(QWidget* parent, const ConfirmRequest& request)
{
    QMessageBox box(QMessageBox::Question, request.title, request.text, QMessageBox::NoButton, parent);
    QPushButton* yes =
        box.addButton(request.yesText.isEmpty() ? QMessageBox::tr("Yes") : buttonText(request.yesText),
                      QMessageBox::YesRole);
    QPushButton* no = box.addButton(
        request.noText.isEmpty() ? QMessageBox::tr("No") : buttonText(request.noText), QMessageBox::NoRole);
    // "No" is both the default and the escape button, so Esc or closing the box counts as a click
    // on it. Only a click on "Yes" makes the result true.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

int nativeChoose(QWidget* parent, const ChoiceRequest& request)
{
    QMessageBox box(QMessageBox::Question, request.title, request.text, QMessageBox::NoButton, parent);
    std::vector<QAbstractButton*> buttons;
    for (int i = 0; i < request.buttons.size(); ++i) {
        const auto role = i == request.cancelIndex ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        buttons.push_back(box.addButton(buttonText(request.buttons[i]), role));
    }
    // The check keeps back() from being called on an empty vector when the request lists no
    // buttons.
    if (!buttons.empty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.back()));
        // An index outside the list, such as -1, sets no escape button and leaves that choice to
        // QMessageBox.
        if (request.cancelIndex >= 0 && request.cancelIndex < int(buttons.size()))
            box.setEscapeButton(buttons[std::size_t(request.cancelIndex)]);
    }
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return int(i);
    // Esc normally counts as a click on the escape button, so the loop above already finds it.
    // This line is for a click that matches no listed button, for example when the list was empty
    // and QMessageBox showed a button of its own.
    return request.cancelIndex;
}

void nativeWarn(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::warning(parent, title, text);
}

DialogHooks nativeHooks()
{
    return {nativeSaveFile, nativeOpenFiles, nativeConfirm, nativeChoose, nativeWarn};
}

} // namespace

DialogHooks& dialogs()
{
    static DialogHooks hooks = nativeHooks();
    return hooks;
}

void resetDialogs()
{
    // Assigns into the same static object, so a reference taken earlier from dialogs() stays valid
    // and sees the native functions again.
    dialogs() = nativeHooks();
}

std::optional<QString> askSaveFile(QWidget* parent, const SaveFileRequest& request)
{
    return dialogs().saveFile(parent, request);
}

QStringList askOpenFiles(QWidget* parent, const OpenFileRequest& request)
{
    return dialogs().openFiles(parent, request);
}

bool askConfirm(QWidget* parent, const ConfirmRequest& request)
{
    return dialogs().confirm(parent, request);
}

int askChoice(QWidget* parent, const ChoiceRequest& request)
{
    return dialogs().choose(parent, request);
}

void showWarning(QWidget* parent, const QString& title, const QString& text)
{
    dialogs().warn(parent, title, text);
}

} // namespace tagsmith::host
