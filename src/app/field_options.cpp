/*
 * Defines the --now and --locale options, their usage text and the step that turns their values
 * into FieldOptions. readFieldOptions works on a line already parsed with both options; one that
 * was not given leaves its field as it was, and the first bad value ends the reading with its
 * message.
 */
#include "app/field_options.h"

#include "fields/icu_formats.h"

namespace tagsmith::app {

QCommandLineOption nowOption()
{
    return CommandLine::valued("now", "ISO");
}

QCommandLineOption localeOption()
{
    return CommandLine::valued("locale", "L");
}

QString fieldOptionsUsage(int column)
{
    QString usage;
    const auto add = [&](const char* name, const QStringList& lines) {
        QString text = QStringLiteral("  ") + QString::fromLatin1(name);
        bool first = true;
        for (const QString& line : lines) {
            // The first line is padded after the option's name, the later ones start with `column`
            // spaces. leftJustified never cuts, so a column below 12, the length of "  --locale
            // L", would push that first text out of line.
            text = (first ? text.leftJustified(column, ' ') : text + QString(column, ' ')) + line + '\n';
            first = false;
        }
        usage += text;
    };
    add("--now ISO", {QStringLiteral("the moment today() and now() give: a date (2025-03-01) or a"),
                      QStringLiteral("date and time (2025-03-01T14:30); default: the time of the run")});
    add("--locale L", {QStringLiteral("the language fmt(), money() and fmt_date() write in, such as"),
                       QStringLiteral("en-US or de-DE (default en)")});
    return usage;
}

std::optional<QString> readFieldOptions(const CommandLine& line, FieldOptions& options)
{
    if (line.isSet(QStringLiteral("now"))) {
        const QString value = line.value(QStringLiteral("now"));
        options.now = parseNowOption(value);
        if (!options.now)
            return QStringLiteral(
                       "--now takes a date (2025-03-01) or a date and time (2025-03-01T14:30), not '%1'")
                .arg(value);
    }
    if (line.isSet(QStringLiteral("locale"))) {
        // Trimmed before the check, so " de-DE " is stored as "de-DE"; a blank value is refused
        // rather than read as the default.
        const QString value = line.value(QStringLiteral("locale")).trimmed();
        if (value.isEmpty() || !isLanguageCode(value.toStdString()))
            return QStringLiteral("--locale takes a language code such as en-US or de-DE, not '%1'")
                .arg(value);
        options.locale = value;
    }
    return std::nullopt;
}

} // namespace tagsmith::app
