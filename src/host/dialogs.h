#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace tagsmith::host {

// The native dialogs the program asks through. Each is a replaceable function so that widget
// tests answer them (a path, a cancel, a yes or a no) while the code path stays the real one.
struct SaveFileRequest {
    QString title;
    QString proposedName; // a file name, or a path in the last folder used
    QString filter;       // one filter by extension, "PDF (*.pdf)"
};

struct OpenFileRequest {
    QString title;
    QString filter; // "Data files (*.csv *.xlsx *.xls *.xml)"
    bool multiple = false;
    bool folder = false; // choose a folder instead of files
};

struct ConfirmRequest {
    QString title;
    QString text;
    // Button texts as they should read ("Save & Leave"): the dialog keeps an "&" from marking
    // a mnemonic. Empty: the platform's "Yes" and "No".
    QString yesText;
    QString noText;
};

// A three-way question such as "Unsaved Changes": the index of the chosen button, or none when
// the dialog was closed without a choice.
struct ChoiceRequest {
    QString title;
    QString text;
    QStringList buttons; // as they should read, in the order shown; the last is the default
    int cancelIndex = 0; // what Esc or closing the dialog means
};

struct DialogHooks {
    std::function<std::optional<QString>(QWidget* parent, const SaveFileRequest&)> saveFile;
    std::function<QStringList(QWidget* parent, const OpenFileRequest&)> openFiles;
    std::function<bool(QWidget* parent, const ConfirmRequest&)> confirm;
    std::function<int(QWidget* parent, const ChoiceRequest&)> choose;
    std::function<void(QWidget* parent, const QString& title, const QString& text)> warn;
};

// The hooks in force: the native dialogs unless a test replaced them.
DialogHooks& dialogs();
// Puts the native dialogs back (tests call it in their tear-down).
void resetDialogs();

// Shorthands through the hooks.
std::optional<QString> askSaveFile(QWidget* parent, const SaveFileRequest& request);
QStringList askOpenFiles(QWidget* parent, const OpenFileRequest& request);
bool askConfirm(QWidget* parent, const ConfirmRequest& request);
int askChoice(QWidget* parent, const ChoiceRequest& request);
void showWarning(QWidget* parent, const QString& title, const QString& text);

} // namespace tagsmith::host
