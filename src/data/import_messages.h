#pragma once

#include "core/result.h"
#include "i18n/message_catalog.h"
#include "i18n/message_format.h"

#include <QLoggingCategory>
#include <QString>

namespace tagsmith {

// Import failures go to the diagnostic log under this category as well as to the user.
Q_DECLARE_LOGGING_CATEGORY(lcImport)

// The messages of the import sources, as the data manager shows them. Error::key is the
// catalog key path (empty for texts that have no catalog entry). Where the catalog text is a
// prefix ("Failed to parse CSV: "), Error::message is that prefix followed by the description.
namespace importMessage {

inline constexpr const char* kFamily = "editor.product_list.";

Error emptyFile();
Error unsupportedFormat();
// The description of the first problem; none gives the bare "Failed to parse CSV".
Error csvParse(const QString& description);
// The fixed texts below take the cause in plain words, put after the text and ": ", so the
// user learns why a file was refused (the text alone where no cause is known).
Error excel(const QString& detail = {});
Error xml(const QString& detail = {});
Error fileUpload(const QString& detail = {});
// The document did not arrive: "Could not download the file: " and the cause.
Error webNotObtained(const QString& cause);
Error webImport(const QString& description);
// The address answered with a web page (a sign-in page, an error page) instead of data.
Error webPageNotData();
Error googleSheetInputEmpty();
Error googleSheetInvalidAddress(const QString& addressPattern);
Error googleSheetEmpty();
Error googleSheetFetchFailed();
Error googleSheetUnexpected(const QString& detail = {});
Error pasteEmpty();

// Descriptions used after "Import failed: " and in the failures above.
inline constexpr const char* kUnknownWebFormat = "Unknown file format. Please check URL extension.";
inline constexpr const char* kInvalidXml = "Invalid XML format";

} // namespace importMessage

// A text of the data manager: the catalog key (a key the catalog lacks shows `text`, the
// built-in English pattern) and the values of its placeholders ({n}, {col}, {field}).
struct UiText {
    QString key;
    QString text;
    MessageValues args = {};

    // The English text with the arguments put in.
    QString englishText() const;
};

// The text in the language of the translations.
QString localizedText(const UiText& text, const Translations& translations);
// A failure's message in the language of the translations: the catalog text of its key, and
// the description that follows a prefix text ("Failed to parse CSV: " + description) as it is.
QString localizedError(const Error& error, const Translations& translations);

enum class ToastKind { Success, Error, Info };

struct Toast {
    ToastKind kind = ToastKind::Success;
    UiText message;
};

// A text under the data manager's catalog family ("toast_link_none" ->
// "editor.product_list.toast_link_none").
UiText productListText(const char* name, const QString& english, MessageValues args = {});

Toast importSuccessToast(int rowCount);
// Shown when a Google Sheets address typed into the web-address dialog moves to the Google
// Sheets dialog (nothing is downloaded).
Toast googleSheetSwitchToast();

} // namespace tagsmith
