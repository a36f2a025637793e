/*
 * Lays out the texts of one label and reports their font sizes, lines and positions, as JSON or as
 * plain text. runLayout reads the options, picks the design and row, and gathers one JSON record
 * through textJson. Both output forms come from that record, so they show the same rounded
 * numbers. Mistakes in the arguments print the usage and end with 2, other failures end with 1.
 */
#include "app/command_line.h"
#include "app/commands.h"
#include "app/field_options.h"
#include "app/label_choice.h"

#include "render/label_image.h"
#include "render/label_painter.h"
#include "render/text_layout.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>

namespace tagsmith::app {

namespace {

const char* const kUsage =
    "Usage: tagsmith layout --template ID|FILE.tagsmith [--data FILE] [--row N] [--now ISO]\n"
    "                       [--locale L] [--json]\n"
    "\n"
    "Lays out the texts of one label as every output prints them: per text element the font\n"
    "size chosen, the lines and where each line lies, in millimetres from the label's top-left\n"
    "corner, and what the element's box does not show.\n"
    "\n"
    "%2"
    "  --row N             which row of the data to lay out, counting from 1 (default 1)\n"
    "%1"
    "  --json              one JSON record instead of text\n";

QString usage()
{
    // The first argument fills %1 and the second %2, although %2 stands earlier in the text.
    // Passing both in one call also keeps a percent sign inside the first text from being taken
    // for a placeholder.
    return QString::fromLatin1(kUsage).arg(fieldOptionsUsage(22), QLatin1String(kLabelChoiceUsage));
}

int usageError(const QString& message)
{
    std::fprintf(stderr, "tagsmith layout: %s\n\n%s", qPrintable(message), qPrintable(usage()));
    return 2;
}

// Millimetres and points to a thousandth: what a layout can differ by on any output is far
// larger, and the text stays the same wherever it is made.
double rounded(double value)
{
    // 12.34567 becomes 12.346. A tiny negative such as -0.0001 rounds to minus zero, which
    // compares equal to 0 and is replaced by the plain 0 below.
    const double r = std::round(value * 1000) / 1000;
    return r == 0 ? 0 : r; // no "-0"
}

Json boxJson(const QRectF& box)
{
    return {{"x", rounded(box.x())},
            {"y", rounded(box.y())},
            {"width", rounded(box.width())},
            {"height", rounded(box.height())}};
}

// Builds the record of one text element. printText reads these same keys, so a key renamed or
// dropped here has to change there too.
Json textJson(const TemplateElement& element, const LabelText& text)
{
    const FittedText& layout = text.layout;
    Json lines = Json::array();
    const auto boxes = lineBoxes(layout.block, text.font, text.boxMm, text.align);
    // Boxes and lines are matched by index: box i belongs to line i of the block, so there must
    // not be more boxes than lines.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        Json line = {{"text", layout.block.lines[qsizetype(i)].toStdString()}};
        // Merges x, y, width and height into the object that already holds the text, so a line is
        // one flat record.
        line.update(boxJson(boxes[i]));
        lines.push_back(std::move(line));
    }
    return {{"id", element.id()},
            {"box", boxJson(text.boxMm)},
            {"fitted", text.fitted},
            {"fontSize", rounded(layout.fontSizePt)},
            {"lineHeight", rounded(layout.block.lineHeightMm)},
            {"fits", layout.fits},
            {"hiddenLines", layout.hiddenLines},
            {"overflow", rounded(layout.overflowMm)},
            {"ellipsis", layout.ellipsized},
            {"lines", std::move(lines)}};
}

std::string number(double value)
{
    return formatNumber(rounded(value));
}

std::string linesText(int count)
{
    return std::to_string(count) + (count == 1 ? " line" : " lines");
}

void printText(const Json& record)
{
    // The record is const, so looking up a key does not add a missing one; each key read here has
    // to be present.
    for (const Json& text : record["texts"]) {
        // Gives "fits", or for example "overflows by 1.25 mm, 2 lines hidden". An ellipsis is
        // added as a separate remark, since it can go with either state.
        std::string state = text["fits"].get<bool>()
                                ? "fits"
                                : "overflows by " + number(text["overflow"].get<double>()) + " mm, " +
                                      linesText(text["hiddenLines"].get<int>()) + " hidden";
        if (text["ellipsis"].get<bool>())
            state += ", ends in an ellipsis";
        std::printf("%s: %s pt, %s, %s\n", text["id"].get<std::string>().c_str(),
                    number(text["fontSize"].get<double>()).c_str(),
                    linesText(int(text["lines"].size())).c_str(), state.c_str());
        for (const Json& line : text["lines"])
            std::printf("  %s x %s mm at %s, %s: %s\n", number(line["width"].get<double>()).c_str(),
                        number(line["height"].get<double>()).c_str(), number(line["x"].get<double>()).c_str(),
                        number(line["y"].get<double>()).c_str(), line["text"].get<std::string>().c_str());
    }
}

} // namespace

int runLayout(const QStringList& args)
{
    const auto valued = &CommandLine::valued;
    CommandLine line({valued("template", "REF"), valued("data", "FILE"), valued("row", "N"), nowOption(),
                      localeOption(), QCommandLineOption(QStringLiteral("json"))});
    const auto problem = line.parse(args);
    // Asked before the problem is reported, so --help shows the usage even when another argument
    // is wrong.
    if (line.helpWanted()) {
        std::fputs(qPrintable(usage()), stdout);
        return 0;
    }
    if (problem)
        return usageError(*problem);
    FieldOptions fields;
    if (const auto wrong = readFieldOptions(line, fields))
        return usageError(*wrong);
    const QString templateRef = line.value(QStringLiteral("template"));
    if (templateRef.isEmpty())
        return usageError(QStringLiteral("--template is required"));
    // Stays empty without --row, so chooseLabel can tell a missing option from an explicit 1.
    std::optional<int> row;
    if (line.isSet(QStringLiteral("row"))) {
        bool ok = false;
        const QString value = line.value(QStringLiteral("row"));
        row = value.toInt(&ok);
        // Catches both text that is no number and numbers below 1, so "abc" and "0" get the same
        // message.
        if (!ok || *row < 1)
            return usageError(QString("--row takes a row number from 1 on, not '%1'").arg(value));
    }
    auto chosen = chooseLabel(templateRef, line.value(QStringLiteral("data")), row);
    if (const auto* error = std::get_if<LabelChoiceError>(&chosen)) {
        // Only a usage mistake repeats the whole usage text; any other failure to find the label
        // prints its message and ends with 1.
        if (error->exitCode == 2)
            return usageError(error->message);
        std::fprintf(stderr, "tagsmith layout: %s\n", qPrintable(error->message));
        return 1;
    }
    // These names refer into chosen, which therefore has to live until the record is built.
    const auto& [design, labelRow] = std::get<LabelChoice>(chosen);

    // Comes before labelTexts, because the measured sizes and line breaks depend on the fonts at
    // hand.
    registerLabelFonts();
    Json texts = Json::array();
    const auto& elements = design.elements();
    LabelPaintOptions options = standaloneLabelOptions(design, false);
    options.job = std::make_shared<const FieldJob>(fields.job());
    LabelPosition position;
    // Counts from 1 like --row, and takes the first row when the option is missing.
    position.row = row.value_or(1);
    for (const LabelText& text : labelTexts(design, labelRow, options, &position))
        texts.push_back(textJson(elements[text.element], text));
    const QSizeF size = labelSizeFor(design, options);
    const Json record = {{"template", design.id()},
                         {"label", {{"width", rounded(size.width())}, {"height", rounded(size.height())}}},
                         {"texts", std::move(texts)}};
    if (line.isSet(QStringLiteral("json")))
        std::printf("%s\n", record.dump(2).c_str());
    else
        printText(record);
    return 0;
}

} // namespace tagsmith::app
