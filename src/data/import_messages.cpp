/*
 * Builds the texts shown for import failures and successes and turns them into the user's
 * language. Each function in importMessage returns an Error with an English message and, where
 * there is one, a catalog key; localizedError later uses that key to find the translation and
 * carries over any description that follows a fixed headline. Toasts take a parallel path: they
 * hold a UiText with a pattern and its values, which localizedText fills in. A text with an empty
 * key stays English in every language.
 */
#include "data/import_messages.h"

namespace tagsmith {

Q_LOGGING_CATEGORY(lcImport, "tagsmith.import")

namespace importMessage {

namespace {
QString keyOf(const char* name)
{
    return QString::fromLatin1(kFamily) + QLatin1String(name);
}

// A fixed headline, and after it the cause in plain words: the command line prints both, a
// toast shows the headline as its title and the cause as its description.
Error withDetail(const QString& text, const QString& key, const QString& detail)
{
    // Without a cause the headline stands alone, with no trailing ": ". localizedError relies on
    // this to tell the two forms apart for CSV failures.
    if (detail.isEmpty())
        return {text, key};
    return {text + QStringLiteral(": ") + detail, key};
}
} // namespace

Error emptyFile()
{
    return {QStringLiteral("File appears to be empty"), keyOf("toast_empty_file")};
}

Error unsupportedFormat()
{
    return {QStringLiteral("Unsupported format. Use .csv, .xlsx, or .xml"), keyOf("toast_unsupported")};
}

Error csvParse(const QString& description)
{
    return withDetail(QStringLiteral("Failed to parse CSV"), keyOf("toast_parse_error"), description);
}

Error excel(const QString& detail)
{
    return withDetail(QStringLiteral("Failed to parse Excel file"), keyOf("toast_excel_error"), detail);
}

Error xml(const QString& detail)
{
    return withDetail(QStringLiteral("Failed to parse XML"), {}, detail);
}

Error fileUpload(const QString& detail)
{
    return withDetail(QStringLiteral("An error occurred during file upload"), {}, detail);
}

Error webNotObtained(const QString& cause)
{
    // The browser's wording ("CORS Error") names a mechanism a desktop program does not have;
    // the cause (refused, timed out, a redirect loop, an error status) is what helps.
    return withDetail(QStringLiteral("Could not download the file"), {}, cause);
}

Error webImport(const QString& description)
{
    // An empty description is replaced, so this message always has something after its colon.
    return withDetail(QStringLiteral("Import failed"), {},
                      description.isEmpty() ? QStringLiteral("Unknown error") : description);
}

Error webPageNotData()
{
    // This key is written out in full because it lies outside the kFamily prefix that keyOf puts
    // in front.
    return {QStringLiteral("The address returned a web page, not data. Use the address of the CSV, JSON or "
                           "XML file itself."),
            QStringLiteral("editor.web_data.web_page_not_data")};
}

Error googleSheetInputEmpty()
{
    return {QStringLiteral("Please enter a Google Sheet URL"), {}};
}

Error googleSheetInvalidAddress(const QString& addressPattern)
{
    return {QStringLiteral("Invalid Google Sheet URL. Please ensure it looks like ") + addressPattern, {}};
}

Error googleSheetEmpty()
{
    return {QStringLiteral("Sheet appears to be empty"), {}};
}

Error googleSheetFetchFailed()
{
    return {QStringLiteral(
                "Failed to fetch data. Please ensure your sheet is 'Anyone with the link' accessible."),
            {}};
}

Error googleSheetUnexpected(const QString& detail)
{
    return withDetail(QStringLiteral("An unexpected error occurred"), {}, detail);
}

Error pasteEmpty()
{
    return {QStringLiteral("Paste CSV text first"), keyOf("paste_csv_empty")};
}

} // namespace importMessage

QString UiText::englishText() const
{
    return formatMessage(text, QStringLiteral("en"), args, text);
}

QString localizedText(const UiText& text, const Translations& translations)
{
    if (text.key.isEmpty())
        return text.englishText();
    const QString pattern = lookupText(translations, text.key.toStdString(), text.text);
    return formatMessage(pattern, translations.locale, text.args, text.text);
}

QString localizedError(const Error& error, const Translations& translations)
{
    if (error.key.isEmpty())
        return error.message;
    // The English catalog text of each key whose message may carry more after it.
    static const std::pair<const char*, const char*> prefixes[] = {
        {"toast_parse_error", "Failed to parse CSV: "},
        {"toast_excel_error", "Failed to parse Excel file"},
    };
    // These messages join a translatable headline to a description that has no translation. The
    // English headline is cut off and the local one put in its place: "Failed to parse CSV: bad
    // quote" loses its first 21 characters and keeps "bad quote". The strings in the table must
    // therefore stay equal to the headlines built by csvParse and excel, or the description is
    // dropped.
    for (const auto& [name, english] : prefixes) {
        if (error.key != QString::fromLatin1(importMessage::kFamily) + QLatin1String(name))
            continue;
        const QString base = QString::fromLatin1(english);
        const QString local = lookupText(translations, error.key.toStdString(), base);
        if (error.message.startsWith(base))
            return local + error.message.mid(base.size());
        // "Failed to parse CSV" without a description: the text without its ": ".
        QString bare = local.trimmed();
        // The catalog text ends in a colon meant to introduce a description; with none to follow,
        // "Failed to parse CSV: " is shown as "Failed to parse CSV".
        if (bare.endsWith(QLatin1Char(':')))
            bare.chop(1);
        return bare;
    }
    // For other keys the catalog text replaces the whole message, and a key the catalog lacks
    // shows the message itself.
    return lookupText(translations, error.key.toStdString(), error.message);
}

UiText productListText(const char* name, const QString& english, MessageValues args)
{
    return {QString::fromLatin1(importMessage::kFamily) + QLatin1String(name), english, std::move(args)};
}

Toast importSuccessToast(int rowCount)
{
    return {ToastKind::Success,
            productListText("toast_import_success", QStringLiteral("Imported {n} items successfully"),
                            {{QStringLiteral("n"), rowCount}})};
}

Toast googleSheetSwitchToast()
{
    return {ToastKind::Info,
            UiText{{}, QStringLiteral("Detected Google Sheet URL - switched to Google Sheets import")}};
}

} // namespace tagsmith
