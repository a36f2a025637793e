#include "app/export_arguments.h"

#include "layout/layout_engine.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include <QRegularExpression>

#include <cmath>

namespace tagsmith::app {

namespace {

constexpr int kMaxGridSide = 100;
constexpr int kMaxCopies = 5000;

ArgumentsProblem usageProblem(const QString& message)
{
    return {2, message};
}

ArgumentsProblem valueProblem(const QString& option, const QString& expected, const QString& given)
{
    return {1, QStringLiteral("%1: expected %2, got '%3'").arg(option, expected, given)};
}

std::optional<double> finiteNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> wholeNumber(const QString& text, int minimum, int maximum)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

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

std::optional<PaperChoice> paperChoice(const QString& text)
{
    for (const PaperSize& paper : paperSizes()) {
        const QLatin1String name(paper.size.data(), qsizetype(paper.size.size()));
        if (paper.width > 0 && text.compare(name, Qt::CaseInsensitive) == 0)
            return PaperChoice{QString(name), QSizeF(paper.width, paper.height)};
    }
    const auto parts = text.split(QRegularExpression(QStringLiteral("[xX]")));
    if (parts.size() != 2)
        return std::nullopt;
    const auto width = finiteNumber(parts[0]), height = finiteNumber(parts[1]);
    if (!width || !height || *width <= 0 || *height <= 0 || *width > kMaxPageSideMm ||
        *height > kMaxPageSideMm)
        return std::nullopt;
    return PaperChoice{QStringLiteral("Custom"), QSizeF(*width, *height)};
}

} // namespace

QString exportUsage()
{
    return QStringLiteral(
        "Usage: tagsmith export [--data FILE] [--template ID|FILE.json]\n"
        "                       [--sheet PRESET_ID | --paper Letter|A4|Legal|WxH [--grid ROWSxCOLS]\n"
        "                        [--margins T,R,B,L] [--gaps X,Y] | --single]\n"
        "                       [--copies N] [--start-slot K] [--cut-lines corner|full|none]\n"
        "                       [--picture-timeout SECONDS] -o OUT.pdf\n"
        "\n"
        "Writes a print-ready PDF of a design filled with rows of data.\n"
        "\n"
        "  --data FILE        rows to print: CSV, Excel (.xlsx, .xls) or XML, an http(s) address,\n"
        "                     or - for CSV on standard input; without it the design prints its own texts\n"
        "  --template REF     a built-in design id (see 'tagsmith templates') or a design saved as\n"
        "                     JSON (default: address-standard)\n"
        "  --sheet ID         an Avery-compatible sheet or a roll label size (see 'tagsmith sheets');\n"
        "                     the design takes the sheet's label size\n"
        "  --paper P          Letter, A4, Legal or WIDTHxHEIGHT in millimetres\n"
        "  --grid RxC         rows and columns of labels on the paper (default: as many as fit)\n"
        "  --margins T,R,B,L  sheet margins in millimetres (default 12.7,3.968,12.7,3.969)\n"
        "  --gaps X,Y         gaps between labels in millimetres (default 3.969,0)\n"
        "  --single           one label per page, the page the size of the label (roll printers)\n"
        "  --copies N         copies of each row (of the design without data; default 1, without\n"
        "                     data one full sheet); at most 5000 labels through copies\n"
        "  --start-slot K     first slot to print on the first sheet (default 1)\n"
        "  --cut-lines STYLE  corner (default), full or none\n"
        "  --picture-timeout S\n"
        "                     seconds all pictures together may take to load (default 20);\n"
        "                     pictures not loaded by then are left out, with a warning\n"
        "  -o, --output FILE  the PDF to write\n"
        "\n"
        "Without sheet options the design's own sheet is used, else Letter with as many labels as fit.\n"
        "Exit status: 0 written, 1 bad input (a file, a value), 2 bad usage.\n");
}

std::variant<ExportArguments, ArgumentsProblem, HelpWanted> parseExportArguments(const QStringList& args)
{
    ExportArguments result;
    bool paperGiven = false, gridGiven = false, sheetGiven = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString option = args[i];
        std::optional<QString> inlineValue;
        if (option.startsWith(QLatin1String("--")) && option.contains('=')) {
            inlineValue = option.section('=', 1);
            option = option.section('=', 0, 0);
        }
        if (option == QLatin1String("--help") || option == QLatin1String("-h"))
            return HelpWanted{};
        if (option == QLatin1String("--single")) {
            if (inlineValue)
                return usageProblem(QStringLiteral("--single takes no value"));
            result.single = true;
            continue;
        }
        static const QStringList valued = {
            "--data",   "--template",   "--sheet",     "--paper", "--grid",   "--margins",        "--gaps",
            "--copies", "--start-slot", "--cut-lines", "-o",      "--output", "--picture-timeout"};
        if (!valued.contains(option)) {
            if (option.startsWith('-') && option != QLatin1String("-"))
                return usageProblem(QStringLiteral("unknown option '%1'").arg(option));
            return usageProblem(QStringLiteral("unexpected argument '%1'").arg(option));
        }
        // The next option is not a value: "--copies -o out.pdf" forgot the number.
        const bool nextIsOption = i + 1 < args.size() && (args[i + 1].startsWith(QLatin1String("--")) ||
                                                          args[i + 1] == QLatin1String("-o"));
        if (!inlineValue && (i + 1 >= args.size() || nextIsOption))
            return usageProblem(QStringLiteral("%1 needs a value").arg(option));
        const QString value = inlineValue ? *inlineValue : args[++i];

        if (option == QLatin1String("--data")) {
            if (value.isEmpty())
                return valueProblem(option, QStringLiteral("a file, an address or -"), value);
            result.data = value;
        } else if (option == QLatin1String("--template")) {
            if (value.trimmed().isEmpty())
                return valueProblem(option, QStringLiteral("a design id or a .json file"), value);
            result.templateRef = value;
        } else if (option == QLatin1String("--sheet")) {
            if (value.trimmed().isEmpty())
                return valueProblem(option, QStringLiteral("a sheet id"), value);
            result.sheet = value.trimmed();
            sheetGiven = true;
        } else if (option == QLatin1String("--paper")) {
            result.paper = paperChoice(value.trimmed());
            if (!result.paper)
                return valueProblem(option, QStringLiteral("Letter, A4, Legal or WIDTHxHEIGHT in mm"), value);
            paperGiven = true;
        } else if (option == QLatin1String("--grid")) {
            const auto parts = value.split(QRegularExpression(QStringLiteral("[xX]")));
            const auto rows = parts.size() == 2 ? wholeNumber(parts[0], 1, kMaxGridSide) : std::nullopt;
            const auto cols = parts.size() == 2 ? wholeNumber(parts[1], 1, kMaxGridSide) : std::nullopt;
            if (!rows || !cols)
                return valueProblem(option, QStringLiteral("ROWSxCOLS, each 1 to %1").arg(kMaxGridSide),
                                    value);
            result.grid = std::pair{*rows, *cols};
            gridGiven = true;
        } else if (option == QLatin1String("--margins")) {
            const auto values = numberList(value, 4);
            if (!values || std::any_of(values->begin(), values->end(), [](double v) { return v < 0; }))
                return valueProblem(option, QStringLiteral("four millimetre values T,R,B,L, none negative"),
                                    value);
            result.margins = Margins{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
        } else if (option == QLatin1String("--gaps")) {
            const auto values = numberList(value, 2);
            if (!values)
                return valueProblem(option, QStringLiteral("two millimetre values X,Y"), value);
            result.gaps = std::pair{(*values)[0], (*values)[1]};
        } else if (option == QLatin1String("--copies")) {
            result.copies = wholeNumber(value, 1, kMaxCopies);
            if (!result.copies)
                return valueProblem(option, QStringLiteral("a whole number from 1 to %1").arg(kMaxCopies),
                                    value);
        } else if (option == QLatin1String("--start-slot")) {
            const auto slot = wholeNumber(value, 1, 1000000);
            if (!slot)
                return valueProblem(option, QStringLiteral("a whole number from 1"), value);
            result.startSlot = *slot;
        } else if (option == QLatin1String("--cut-lines")) {
            const auto style = cutLineStyleFromText(value.toStdString());
            if (!style)
                return valueProblem(option, QStringLiteral("corner, full or none"), value);
            result.cutLines = *style;
        } else if (option == QLatin1String("--picture-timeout")) {
            result.pictureTimeoutSeconds = wholeNumber(value, 1, kMaxPictureTimeoutSeconds);
            if (!result.pictureTimeoutSeconds)
                return valueProblem(
                    option,
                    QStringLiteral("a whole number of seconds from 1 to %1").arg(kMaxPictureTimeoutSeconds),
                    value);
        } else { // -o, --output
            if (value.isEmpty())
                return valueProblem(option, QStringLiteral("a file name"), value);
            result.output = value;
        }
    }
    if (sheetGiven && (paperGiven || gridGiven || result.single))
        return usageProblem(QStringLiteral("--sheet cannot be combined with --paper, --grid or --single"));
    if (result.single && (paperGiven || gridGiven))
        return usageProblem(QStringLiteral("--single cannot be combined with --paper or --grid"));
    if ((result.margins || result.gaps) && !paperGiven && !gridGiven)
        return usageProblem(QStringLiteral("--margins and --gaps go with --paper or --grid"));
    if (result.output.isEmpty())
        return usageProblem(QStringLiteral("the output file is missing (-o OUT.pdf)"));
    return result;
}

} // namespace tagsmith::app
