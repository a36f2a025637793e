/*
 * Evaluates one field template against one row of data and prints the result with a line break.
 * runEval works from cheap to costly: it parses the options, compiles the template, and only then
 * imports the rows and evaluates. The result alone goes to standard output, while errors go to
 * standard error through usageError or failure, whose return value becomes the exit status.
 */
#include "app/command_line.h"
#include "app/commands.h"
#include "app/field_options.h"

#include "data/batch_import.h"

#include <cstdio>
#include <variant>

namespace tagsmith::app {

namespace {

// The text passes through QString::arg, which replaces %1 with the shared field options; another %
// followed by a digit would be taken as a placeholder too.
const char* const kUsage =
    "Usage: tagsmith eval TEMPLATE [--data FILE [--row N]] [--locale L] [--now ISO]\n"
    "\n"
    "Prints what a field template gives for one row of data, as a label would print it:\n"
    "  tagsmith eval '{name} - {money(price, \"EUR\", \"de-DE\")}' --data rows.csv --row 2\n"
    "A template that starts with - goes after --: tagsmith eval -- '-{price}'.\n"
    "\n"
    "  --data FILE         the rows (CSV, Excel, XML, JSON; '-' for CSV on standard input; an\n"
    "                      http(s) address); needed when the template names a column\n"
    "  --row N             which row, counting from 1 (default 1)\n"
    "%1"
    "\n"
    "Exit status: 0 printed, 1 the data cannot be read, 2 the template has an error (the\n"
    "message says which) or bad usage.\n";

QString usage()
{
    // 22 is the column where the descriptions above begin: 2 spaces, the 11 characters of "--data
    // FILE" and 9 spaces.
    return QString::fromLatin1(kUsage).arg(fieldOptionsUsage(22));
}

// For mistakes in the call, so the whole usage text follows the message; failure prints the
// message alone.
int usageError(const QString& message)
{
    std::fprintf(stderr, "tagsmith eval: %s\n\n%s", qPrintable(message), qPrintable(usage()));
    return 2;
}

int failure(int code, const QString& message)
{
    std::fprintf(stderr, "tagsmith eval: %s\n", qPrintable(message));
    return code;
}

} // namespace

int runEval(const QStringList& args)
{
    const auto valued = &CommandLine::valued;
    CommandLine line({valued("data", "FILE"), valued("row", "N"), nowOption(), localeOption()}, 1);
    const auto problem = line.parse(args);
    // Help is looked at before the parse problem, so asking for it wins over a faulty option
    // beside it.
    if (line.helpWanted()) {
        std::fputs(qPrintable(usage()), stdout);
        return 0;
    }
    if (problem)
        return usageError(*problem);
    FieldOptions fields;
    if (const auto bad = readFieldOptions(line, fields))
        return usageError(*bad);
    const QStringList positional = line.positionalArguments();
    // Only a missing argument is refused here; an empty string counts as a template.
    if (positional.isEmpty())
        return usageError(QStringLiteral("the template is missing"));
    int rowNumber = 1;
    if (line.isSet(QStringLiteral("row"))) {
        bool ok = false;
        rowNumber = line.value(QStringLiteral("row")).toInt(&ok);
        // toInt also clears ok for a number too large for int, so "x", "0" and an overflowing
        // value all end here.
        if (!ok || rowNumber < 1)
            return usageError(QStringLiteral("--row takes a row number from 1 on, not '%1'")
                                  .arg(line.value(QStringLiteral("row"))));
        if (!line.isSet(QStringLiteral("data")))
            return usageError(QStringLiteral("--row needs --data"));
    }

    // A syntax error is reported before any data is read, so a broken template costs no import.
    const auto compiled = compileFieldTemplate(positional.front().toStdString());
    if (const auto& error = syntaxErrorOf(*compiled))
        return failure(2, fieldErrorMessage(*error, QStringLiteral("en")));

    ProductRow row;
    if (line.isSet(QStringLiteral("data"))) {
        const QString data = line.value(QStringLiteral("data"));
        const auto rows = importRowsForBatch(data);
        if (!rows)
            return failure(1, QStringLiteral("cannot read the data %1: %2").arg(data, rows.error().message));
        // Also catches data without rows: the default row 1 is greater than 0. Past this test the
        // index below is in range.
        if (std::size_t(rowNumber) > rows->size())
            return failure(1, QStringLiteral("row %1 asked for, but %2 holds %3 rows")
                                  .arg(rowNumber)
                                  .arg(data)
                                  .arg(rows->size()));
        // Rows count from 1 for the user and from 0 in the list, so --row 2 reads index 1.
        row = (*rows)[std::size_t(rowNumber - 1)];
    } else if (const auto names = fieldNamesOf(*compiled); !names.empty()) {
        // Only templates that name a column need data; others are evaluated with the empty row.
        // The message gives just the first name.
        return usageError(QStringLiteral("the template names the column '%1': give the rows with --data")
                              .arg(QString::fromStdString(names.front())));
    }

    const FieldJob job = fields.job();
    LabelPosition position;
    position.row = rowNumber;
    const FieldResult result = evaluateFieldTemplate(*compiled, {&row, &position, &job});
    if (result.error)
        return failure(2, fieldErrorMessage(*result.error, QStringLiteral("en")));
    // Written by length instead of as a C string, so a NUL character in the result does not cut it
    // short.
    std::fwrite(result.text.data(), 1, result.text.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

} // namespace tagsmith::app
