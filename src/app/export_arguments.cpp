/*
 * Turns the command line of export, check and print into one ExportArguments, or into a problem
 * with an exit code, or into a request for help. Each command adds its own options to a shared
 * set, and one parser handles all three. It checks the values one by one first, then the
 * combinations, then what is missing, and stops at the first problem. The small readers at the top
 * return nullopt for text they cannot accept, and the caller words the message. The usage texts
 * are built here as well, around a common block of options.
 */
#include "app/export_arguments.h"
#include "app/command_line.h"

#include "layout/layout_engine.h"

#include <algorithm>
#include <vector>

#include <QRegularExpression>

#include <cmath>

namespace tagsmith::app {

namespace {

// Grid errors quote this limit through the constant, so the message follows a change by itself.
constexpr int kMaxGridSide = 100;
// The shared help text states this limit as plain words and has to be changed along with it.
constexpr int kMaxCopies = 5000;

// The leading 2 is the exit code for bad usage: unknown, missing or conflicting options. A
// readable option with an unacceptable value goes through valueProblem instead and gives 1.
ArgumentsProblem usageProblem(const QString& message)
{
    return {2, message};
}

ArgumentsProblem valueProblem(const QString& option, const QString& expected, const QString& given)
{
    // All three texts are filled in by one arg call, so a value such as "%1" typed by the user is
    // quoted back unchanged instead of being replaced.
    return {1, QStringLiteral("%1: expected %2, got '%3'").arg(option, expected, given)};
}

// Spaces around the number are ignored and the decimal sign is a point, whatever the locale. Empty
// text gives nullopt.
std::optional<double> finiteNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Both limits are inclusive. Text like "5.0" or "0x10" is refused, and so is a number too large
// for an int, since toInt reports that as a failure.
std::optional<int> wholeNumber(const QString& text, int minimum, int maximum)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

// The list must have exactly count parts. A trailing comma adds an empty part, so "1,2," has three
// and is refused when two are wanted; an empty part in the middle fails as a number.
std::optional<std::vector<double>> numberList(const QString& text, qsizetype count)
{
    const auto parts = text.split(',');
    if (parts.size() != count)
        return std::nullopt;
    std::vector<double> values;
    for (const auto& part : parts) {
        const auto value = finiteNumber(part);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

// Tries the named papers first and then WIDTHxHEIGHT. "a4" yields the table's own spelling of the
// name with its size, while "100x150" yields "Custom" with 100 by 150 mm.
std::optional<PaperChoice> paperChoice(const QString& text)
{
    for (const PaperSize& paper : paperSizes()) {
        // Built from pointer and length, so the name does not need a terminating zero.
        const QLatin1String name(paper.size.data(), qsizetype(paper.size.size()));
        // Entries without a width of their own cannot be chosen by name, as they would give a page
        // of no size.
        if (paper.width > 0 && text.compare(name, Qt::CaseInsensitive) == 0)
            return PaperChoice{QString(name), QSizeF(paper.width, paper.height)};
    }
    const auto parts = text.split(QRegularExpression(QStringLiteral("[xX]")));
    if (parts.size() != 2)
        return std::nullopt;
    const auto width = finiteNumber(parts[0]), height = finiteNumber(parts[1]);
    // Both sides must be above zero and may be as long as kMaxPageSideMm, but no longer. The null
    // checks have to come first, because the comparisons dereference the values.
    if (!width || !height || *width <= 0 || *height <= 0 || *width > kMaxPageSideMm ||
        *height > kMaxPageSideMm)
        return std::nullopt;
    return PaperChoice{QStringLiteral("Custom"), QSizeF(*width, *height)};
}

} // namespace

namespace {

// The options `export` and `print` share, as the usage lists them.
constexpr const char* kRunOptionsHelp =
    "  --data FILE        rows to print: CSV, Excel (.xlsx, .xls) or XML, an http(s) address,\n"
    "                     or - for CSV on standard input; without it the design file's own data\n"
    "                     source or rows, else the design prints its own texts\n"
    "  --template REF     a built-in design id (see 'tagsmith templates'), a design file\n"
    "                     (.tagsmith) or a design saved as JSON (default: address-standard)\n"
    "  --sheet ID         an Avery-compatible sheet, a roll label size, one of My sheets or an\n"
    "                     installed gLabels sheet such as herma-4226 (see 'tagsmith sheets');\n"
    "                     the design takes the sheet's label size\n"
    "  --paper P          Letter, A4, Legal or WIDTHxHEIGHT in millimetres\n"
    "  --grid RxC         rows and columns of labels on the paper (default: as many as fit)\n"
    "  --margins T,R,B,L  sheet margins in millimetres (default 12.7,3.968,12.7,3.969)\n"
    "  --gaps X,Y         gaps between labels in millimetres (default 3.969,0)\n"
    "  --single           one label per page, the page the size of the label (roll printers)\n"
    "  --copies N         copies of each row (of the design without data; default 1, without\n"
    "                     data one full sheet); at most 5000 labels through copies\n"
    "  --start-slot K     first slot to print on the first sheet (default 1)\n"
    "  --cut-lines STYLE  corner, full or none (default: none on Avery-compatible sheets, round\n"
    "                     and roll labels, which come cut; corner on a plain paper grid)\n"
    "  --picture-timeout S\n"
    "                     seconds all pictures together may take to load (default 20);\n"
    "                     pictures not loaded by then are left out, with a warning\n";

} // namespace

// The pieces are joined with + and not filled in with arg, so the percent sign in "100 %" stays
// plain text. Print the result as an argument of a format, never as the format itself. The shared
// block is read as Latin-1, where each byte is one character, so it should be kept to ASCII.
QString exportUsage()
{
    return QStringLiteral(
               "Usage: tagsmith export [--data FILE] [--template ID|FILE.tagsmith]\n"
               "                       [--sheet PRESET_ID | --paper Letter|A4|Legal|WxH [--grid ROWSxCOLS]\n"
               "                        [--margins T,R,B,L] [--gaps X,Y] | --single]\n"
               "                       [--copies N] [--start-slot K] [--cut-lines corner|full|none]\n"
               "                       [--picture-timeout SECONDS] [--calibration-for PRINTER]\n"
               "                       [--now ISO] [--locale L] -o OUT.pdf\n"
               "\n"
               "Writes a print-ready PDF of a design filled with rows of data.\n"
               "\n") +
           QString::fromLatin1(kRunOptionsHelp) + fieldOptionsUsage(21) +
           QStringLiteral(
               "  --calibration-for PRINTER\n"
               "                     move the pages by that printer's stored calibration, for a PDF\n"
               "                     printed on it (see 'tagsmith calibration-sheet')\n"
               "  --check LEVEL      check every label first (see 'tagsmith check'): error refuses to\n"
               "                     write the PDF when the check finds errors, warning when it finds\n"
               "                     warnings too; off (the default) does not check\n"
               "  -o, --output FILE  the PDF to write\n"
               "\n"
               "Without sheet options the design's own sheet is used, else Letter with as many labels as "
               "fit.\n"
               "A counter of the design's templates with continue=true goes on from the last export.\n"
               "Print the PDF at Actual size (100 %).\n"
               "Exit status: 0 written, 1 bad input (a file, a value, a check that failed), 2 bad usage.\n");
}

// The exit codes described here differ from those of the other two commands: 2 stands for findings
// that are errors, and bad usage or unreadable input is 3. Keep this text in step with the comment
// on runCheck.
QString checkUsage()
{
    return QStringLiteral(
               "Usage: tagsmith check --data FILE [--template ID|FILE.tagsmith]\n"
               "                      [--sheet PRESET_ID | --paper Letter|A4|Legal|WxH [--grid ROWSxCOLS]\n"
               "                       [--margins T,R,B,L] [--gaps X,Y] | --single]\n"
               "                      [--copies N] [--start-slot K] [--format text|json]\n"
               "                      [--fail-on error|warning] [--fix check-digit,pad,upper --write-data "
               "OUT.csv]\n"
               "                      [--now ISO] [--locale L]\n"
               "\n"
               "Checks every label a run would print, every row times its copies: barcode values\n"
               "(characters, length, check digits, GS1 data, size), texts that overflow their box,\n"
               "characters a font lacks, empty and missing columns, missing and coarse pictures,\n"
               "elements past the label's edge, slots beyond the paper, the label limit.\n"
               "\n") +
           QString::fromLatin1(kRunOptionsHelp) + fieldOptionsUsage(21) +
           QStringLiteral(
               "  --format FORM      text (default) or json\n"
               "  --fail-on LEVEL    error (default): exit 2 on errors; warning: exit 1 on warnings too\n"
               "  --fix KINDS        check-digit, pad, upper (comma-separated): the corrections to make\n"
               "                     in the rows, written with --write-data\n"
               "  --write-data FILE  the rows with the fixes made, as CSV\n"
               "\n"
               "The report lists the findings before any fix, by row, then element, then rule; messages\n"
               "are in the language of --locale.\n"
               "Exit status: 0 nothing found (or only warnings), 1 warnings with --fail-on warning,\n"
               "2 errors, 3 bad usage or input that cannot be read.\n");
}

// Shares its middle block with the other two texts, so an option described there must be one that
// all three commands accept or its description will mislead here.
QString printUsage()
{
    return QStringLiteral(
               "Usage: tagsmith print --printer NAME [--data FILE] [--template ID|FILE.tagsmith]\n"
               "                      [--sheet PRESET_ID | --paper Letter|A4|Legal|WxH [--grid ROWSxCOLS]\n"
               "                       [--margins T,R,B,L] [--gaps X,Y] | --single]\n"
               "                      [--copies N [--copies-collate]] [--start-slot K]\n"
               "                      [--cut-lines corner|full|none] [--picture-timeout SECONDS]\n"
               "                      [--calibration on|off] [--now ISO] [--locale L]\n"
               "\n"
               "Prints a design filled with rows of data, true to size: the page is the sheet's\n"
               "paper exactly (the label itself with --single), never scaled by the printer.\n"
               "\n"
               "  --printer NAME     the printer (see 'tagsmith printers')\n") +
           QString::fromLatin1(kRunOptionsHelp) + fieldOptionsUsage(21) +
           QStringLiteral(
               "  --copies-collate   --copies N prints N collated copies of the whole run instead\n"
               "                     of N copies of each row\n"
               "  --calibration on|off\n"
               "                     apply the printer's stored calibration (default on)\n"
               "\n"
               "Labels in the printer's unprintable margin are named in a warning; the job still prints.\n"
               "Exit status: 0 the printer accepted the job, 1 it did not (an unknown printer, paper\n"
               "it does not take, a bad value), 2 bad usage.\n");
}

// The command decides which options exist, which of them are required and what the check level
// starts at. On success the result satisfies the combination rules at the end of the function, so
// a caller need not test for, say, a sheet together with a paper size.
std::variant<ExportArguments, ArgumentsProblem, HelpWanted> parseExportArguments(const QStringList& args,
                                                                                 RunCommand command)
{
    const auto valued = &CommandLine::valued;
    QList<QCommandLineOption> options{valued("data", "FILE"),
                                      valued("template", "REF"),
                                      valued("sheet", "ID"),
                                      valued("paper", "P"),
                                      valued("grid", "RxC"),
                                      valued("margins", "T,R,B,L"),
                                      valued("gaps", "X,Y"),
                                      QCommandLineOption(QStringLiteral("single")),
                                      valued("copies", "N"),
                                      valued("start-slot", "K"),
                                      valued("cut-lines", "STYLE"),
                                      valued("picture-timeout", "S"),
                                      nowOption(),
                                      localeOption()};
    const bool printing = command == RunCommand::Print;
    const bool checking = command == RunCommand::Check;
    if (printing)
        options << valued("printer", "NAME") << QCommandLineOption(QStringLiteral("copies-collate"))
                << valued("calibration", "on|off");
    else if (checking)
        options << valued("format", "FORM") << valued("fail-on", "LEVEL") << valued("fix", "KINDS")
                << valued("write-data", "FILE");
    else
        options << valued("calibration-for", "PRINTER") << valued("check", "LEVEL") << CommandLine::output();
    // Holds every name of each option, short and long. The lookup below asks here first, so the
    // options of another command simply count as not given.
    QStringList defined;
    for (const auto& option : options)
        defined += option.names();
    CommandLine line(options);
    if (const auto problem = line.parse(args))
        return usageProblem(*problem);
    // Has to come before the checks for missing options, or --help on its own would be answered
    // with a complaint about the output file or the printer.
    if (line.helpWanted())
        return HelpWanted{};

    ExportArguments result;
    result.single = line.isSet(QStringLiteral("single"));
    // The option is defined for print only, so the command is tested first and line is not asked
    // about a name it was not built with.
    result.copiesCollate = printing && line.isSet(QStringLiteral("copies-collate"));
    // These remember that an option was typed, for the combination rules further down.
    const bool paperGiven = line.isSet(QStringLiteral("paper"));
    const bool gridGiven = line.isSet(QStringLiteral("grid"));
    const bool sheetGiven = line.isSet(QStringLiteral("sheet"));
    // Each given option's value, checked in turn; the first bad one is the problem.
    const auto given = [&](const char* name) -> std::optional<QString> {
        const QString option = QString::fromLatin1(name);
        if (!defined.contains(option) || !line.isSet(option))
            return std::nullopt;
        return line.value(option);
    };

    // Only emptiness is checked. A file name, an address and "-" all pass as typed, so an
    // unreadable source is not noticed here.
    if (const auto value = given("data")) {
        if (value->isEmpty())
            return valueProblem(QStringLiteral("--data"), QStringLiteral("a file, an address or -"), *value);
        result.data = *value;
    }
    // Blank text is refused, but the reference is stored untrimmed, since spaces may belong to a
    // file name. The sheet id below is stored trimmed.
    if (const auto value = given("template")) {
        if (value->trimmed().isEmpty())
            return valueProblem(QStringLiteral("--template"), QStringLiteral("a design id or a design file"),
                                *value);
        result.templateRef = *value;
    }
    if (const auto value = given("sheet")) {
        if (value->trimmed().isEmpty())
            return valueProblem(QStringLiteral("--sheet"), QStringLiteral("a sheet id"), *value);
        result.sheet = value->trimmed();
    }
    if (const auto value = given("paper")) {
        result.paper = paperChoice(value->trimmed());
        if (!result.paper)
            return valueProblem(QStringLiteral("--paper"),
                                QStringLiteral("Letter, A4, Legal or WIDTHxHEIGHT in mm"), *value);
    }
    if (const auto value = given("grid")) {
        const auto parts = value->split(QRegularExpression(QStringLiteral("[xX]")));
        // Rows come first: "3x10" is 3 rows of 10 columns, and "3 x 10" works too because
        // wholeNumber trims. With more or fewer than two parts both results are nullopt, which
        // leads to the same message as a bad number.
        const auto rows = parts.size() == 2 ? wholeNumber(parts[0], 1, kMaxGridSide) : std::nullopt;
        const auto cols = parts.size() == 2 ? wholeNumber(parts[1], 1, kMaxGridSide) : std::nullopt;
        if (!rows || !cols)
            return valueProblem(QStringLiteral("--grid"),
                                QStringLiteral("ROWSxCOLS, each 1 to %1").arg(kMaxGridSide), *value);
        result.grid = std::pair{*rows, *cols};
    }
    if (const auto value = given("margins")) {
        const auto values = numberList(*value, 4);
        // The null test must stay in front, as any_of reads through the pointer. Zero margins are
        // allowed.
        if (!values || std::any_of(values->begin(), values->end(), [](double v) { return v < 0; }))
            return valueProblem(QStringLiteral("--margins"),
                                QStringLiteral("four millimetre values T,R,B,L, none negative"), *value);
        // The order is that of the option, top, right, bottom, left, and must match the order of
        // the fields in Margins.
        result.margins = Margins{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
    }
    // X comes first, then Y. Unlike the margins, the values are not tested for their sign.
    if (const auto value = given("gaps")) {
        const auto values = numberList(*value, 2);
        if (!values)
            return valueProblem(QStringLiteral("--gaps"), QStringLiteral("two millimetre values X,Y"),
                                *value);
        result.gaps = std::pair{(*values)[0], (*values)[1]};
    }
    // Stays unset when the option is absent, which is not the same as 1: without data the default
    // is a full sheet. The --copies-collate rule below also depends on it.
    if (const auto value = given("copies")) {
        result.copies = wholeNumber(*value, 1, kMaxCopies);
        if (!result.copies)
            return valueProblem(QStringLiteral("--copies"),
                                QStringLiteral("a whole number from 1 to %1").arg(kMaxCopies), *value);
    }
    // Slots count from 1. Whether the slot exists on the sheet cannot be told yet, because the
    // sheet is still only an id at this point.
    if (const auto value = given("start-slot")) {
        const auto slot = wholeNumber(*value, 1, 1000000);
        if (!slot)
            return valueProblem(QStringLiteral("--start-slot"), QStringLiteral("a whole number from 1"),
                                *value);
        result.startSlot = *slot;
    }
    // Nothing is stored when the option is absent, since the default depends on the kind of sheet,
    // as the help text explains.
    if (const auto value = given("cut-lines")) {
        const auto style = cutLineStyleFromText(value->toStdString());
        if (!style)
            return valueProblem(QStringLiteral("--cut-lines"), QStringLiteral("corner, full or none"),
                                *value);
        result.cutLines = *style;
    }
    if (const auto value = given("picture-timeout")) {
        result.pictureTimeoutSeconds = wholeNumber(*value, 1, kMaxPictureTimeoutSeconds);
        if (!result.pictureTimeoutSeconds)
            return valueProblem(
                QStringLiteral("--picture-timeout"),
                QStringLiteral("a whole number of seconds from 1 to %1").arg(kMaxPictureTimeoutSeconds),
                *value);
    }
    // Counted as a bad value with code 1, unlike an option the parser does not know, which gives
    // 2.
    if (const auto problem = readFieldOptions(line, result.fields))
        return ArgumentsProblem{1, *problem};
    // An output name typed as empty is a bad value here; one left out altogether is caught at the
    // end as bad usage.
    if (const auto value = given("output")) {
        if (value->isEmpty())
            return valueProblem(QStringLiteral("--output"), QStringLiteral("a file name"), *value);
        result.output = *value;
    }
    // From here on options are checked against each other. A sheet id already settles the paper,
    // the grid and whether there is one label per page, so none of these may be given beside it.
    if (sheetGiven && (paperGiven || gridGiven || result.single))
        return usageProblem(QStringLiteral("--sheet cannot be combined with --paper, --grid or --single"));
    if (result.single && (paperGiven || gridGiven))
        return usageProblem(QStringLiteral("--single cannot be combined with --paper or --grid"));
    // This also rules out margins and gaps with --sheet or --single: "--sheet X --gaps 1,1" passes
    // the two tests above, but no paper or grid was given, so it stops here.
    if ((result.margins || result.gaps) && !paperGiven && !gridGiven)
        return usageProblem(QStringLiteral("--margins and --gaps go with --paper or --grid"));
    // The name is trimmed only for the blank test and stored as typed.
    if (const auto value = given("calibration-for")) {
        if (value->trimmed().isEmpty())
            return valueProblem(QStringLiteral("--calibration-for"), QStringLiteral("a printer name"),
                                *value);
        result.calibrationFor = *value;
    }
    if (const auto value = given("printer")) {
        if (value->trimmed().isEmpty())
            return valueProblem(QStringLiteral("--printer"), QStringLiteral("a printer name"), *value);
        result.printer = *value;
    }
    if (const auto value = given("calibration")) {
        // Compared exactly, without trimming or ignoring case, so "On" is refused. After this test
        // the assignment below needs to look for "on" only.
        if (*value != QLatin1String("on") && *value != QLatin1String("off"))
            return valueProblem(QStringLiteral("--calibration"), QStringLiteral("on or off"), *value);
        result.calibration = *value == QLatin1String("on");
    }
    // Set before the loop, so that --fail-on can replace it. Without the option, check reports
    // failure on errors alone.
    if (checking)
        result.check = CheckLevel::Error;
    // One loop serves two options with the same levels. Export defines only --check and check
    // defines only --fail-on, so at most one of the names is ever found, and for print neither is.
    for (const char* name : {"check", "fail-on"}) {
        if (const auto value = given(name)) {
            const QString level = value->trimmed();
            // Export may turn its check off, but the check command has nothing else to do:
            // "--fail-on off" is refused there with "expected error or warning".
            const bool offAllowed = !checking;
            if (level == QLatin1String("error"))
                result.check = CheckLevel::Error;
            else if (level == QLatin1String("warning"))
                result.check = CheckLevel::Warning;
            else if (offAllowed && level == QLatin1String("off"))
                result.check = CheckLevel::Off;
            else
                return valueProblem(QStringLiteral("--") + QLatin1String(name),
                                    offAllowed ? QStringLiteral("error, warning or off")
                                               : QStringLiteral("error or warning"),
                                    *value);
        }
    }
    if (const auto value = given("format")) {
        if (*value != QLatin1String("text") && *value != QLatin1String("json"))
            return valueProblem(QStringLiteral("--format"), QStringLiteral("text or json"), *value);
        result.jsonReport = *value == QLatin1String("json");
    }
    // Spaces around each kind are ignored. A repeated kind is stored twice, and an empty one, as
    // in "pad,,upper", is refused.
    if (const auto value = given("fix")) {
        static const QStringList known = {QStringLiteral("check-digit"), QStringLiteral("pad"),
                                          QStringLiteral("upper")};
        // Even an empty value splits into one empty part, which is refused. So an empty
        // result.fixes always means that --fix was not given, and the pairing rules below depend
        // on that.
        for (const QString& kind : value->split(QLatin1Char(','))) {
            if (!known.contains(kind.trimmed()))
                return valueProblem(QStringLiteral("--fix"), QStringLiteral("check-digit, pad or upper"),
                                    kind);
            result.fixes << kind.trimmed();
        }
    }
    // Since an empty name is refused, an empty writeData later means the option is absent.
    if (const auto value = given("write-data")) {
        if (value->isEmpty())
            return valueProblem(QStringLiteral("--write-data"), QStringLiteral("a file name"), *value);
        result.writeData = *value;
    }
    // Export and print can fall back on the design's own rows or texts, but check insists on data
    // being named.
    if (checking && !result.data)
        return usageProblem(QStringLiteral("the data is missing (--data FILE)"));
    // The two options are only accepted together, and each direction has its own message: this one
    // for fixes with nowhere to go, the next for a file with no fixes to put in it.
    if (!result.fixes.isEmpty() && result.writeData.isEmpty())
        return usageProblem(QStringLiteral("--fix goes with --write-data OUT.csv"));
    if (result.fixes.isEmpty() && !result.writeData.isEmpty())
        return usageProblem(QStringLiteral("--write-data goes with --fix KINDS"));
    // Collating repeats the whole run N times, so it needs an explicit N; a --copies of 1 is
    // enough to pass.
    if (result.copiesCollate && !result.copies)
        return usageProblem(QStringLiteral("--copies-collate goes with --copies N"));
    // A blank name was already refused above, so an empty one here means that --printer is
    // missing.
    if (printing && result.printer.isEmpty())
        return usageProblem(
            QStringLiteral("the printer is missing (--printer NAME, see 'tagsmith printers')"));
    // Tested for export alone, because the other two commands do not define --output and leave it
    // empty.
    if (command == RunCommand::Export && result.output.isEmpty())
        return usageProblem(QStringLiteral("the output file is missing (-o OUT.pdf)"));
    return result;
}

} // namespace tagsmith::app
