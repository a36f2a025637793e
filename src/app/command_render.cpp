/*
 * Draws one label to a PNG file. The arguments become a RenderArgs or a usage message, the design
 * and data row are chosen, the label's millimetre size is turned into pixels, and the painted
 * image is saved with its resolution. Bad usage ends with exit code 2 and unusable input with 1,
 * through two helpers that write to stderr. Fonts and pictures are prepared before the drawing
 * starts.
 */
#include "app/command_line.h"
#include "app/commands.h"
#include "app/field_options.h"

#include "app/label_choice.h"
#include "render/label_image.h"
#include "render/label_painter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <optional>
#include <variant>

namespace tagsmith::app {

namespace {

// The usage text spells out this default and the 2400 limit as plain words, so a change here has
// to be made there too.
constexpr int kDefaultDpi = 300;
constexpr int kMaxDpi = 2400;
constexpr int kMaxPixelsPerSide = 20000;

const char* const kUsage =
    "Usage: tagsmith render --template ID|FILE.tagsmith [--data FILE] [--row N] [--dpi N]\n"
    "                       [--now ISO] [--locale L] -o OUT.png\n"
    "\n"
    "Draws one label to a PNG picture.\n"
    "\n"
    "%2"
    "  --row N             which row of the data to draw, counting from 1 (default 1)\n"
    "  --dpi N             pixels per inch of the picture, 1 to 2400 (default 300)\n"
    "%1"
    "  -o, --output FILE   the PNG file to write\n";

QString usage()
{
    // Both texts go in through a single arg call, so a percent sequence inside one of them is not
    // taken for the other's placeholder.
    return QString::fromLatin1(kUsage).arg(fieldOptionsUsage(22), QLatin1String(kLabelChoiceUsage));
}

struct RenderArgs {
    QString templateArg;
    QString data;
    int row = 1;
    int dpi = kDefaultDpi;
    FieldOptions fields;
    QString output;
};

int usageError(const QString& message)
{
    std::fprintf(stderr, "tagsmith render: %s\n\n%s", qPrintable(message), qPrintable(usage()));
    return 2;
}

int inputError(const QString& message)
{
    std::fprintf(stderr, "tagsmith render: %s\n", qPrintable(message));
    return 1;
}

// The checked arguments, or the usage problem.
std::variant<RenderArgs, QString> parseArgs(CommandLine& line, const QStringList& args)
{
    if (const auto problem = line.parse(args))
        return *problem;
    RenderArgs parsed;
    parsed.templateArg = line.value(QStringLiteral("template"));
    parsed.data = line.value(QStringLiteral("data"));
    parsed.output = line.value(QStringLiteral("output"));
    bool ok = true;
    const bool haveRow = line.isSet(QStringLiteral("row"));
    if (haveRow) {
        const QString value = line.value(QStringLiteral("row"));
        parsed.row = value.toInt(&ok);
        if (!ok || parsed.row < 1)
            return QString("--row takes a row number from 1 on, not '%1'").arg(value);
    }
    if (line.isSet(QStringLiteral("dpi"))) {
        const QString value = line.value(QStringLiteral("dpi"));
        parsed.dpi = value.toInt(&ok);
        // The limit is inserted first and the typed text last, so a percent sequence the user
        // typed is left as it is.
        if (!ok || parsed.dpi < 1 || parsed.dpi > kMaxDpi)
            return QString("--dpi takes a number from 1 to %1, not '%2'").arg(kMaxDpi).arg(value);
    }
    if (const auto problem = readFieldOptions(line, parsed.fields))
        return *problem;
    // Missing options are looked for last, so a bad --row or --dpi is reported ahead of a missing
    // --template.
    if (parsed.templateArg.isEmpty())
        return QString("--template is required");
    if (parsed.output.isEmpty())
        return QString("-o OUT.png is required");
    return parsed;
}

} // namespace

int runRender(const QStringList& args)
{
    const auto valued = &CommandLine::valued;
    CommandLine line({valued("template", "REF"), valued("data", "FILE"), valued("row", "N"),
                      valued("dpi", "N"), nowOption(), localeOption(), CommandLine::output()});
    const auto parsedOrError = parseArgs(line, args);
    // Help comes before the parse result, because a bare --help also lacks --template and would
    // otherwise end as a usage error.
    if (line.helpWanted()) {
        std::fputs(qPrintable(usage()), stdout);
        return 0;
    }
    if (const auto* message = std::get_if<QString>(&parsedOrError))
        return usageError(*message);
    const RenderArgs& a = std::get<RenderArgs>(parsedOrError);

    // An absent --row is passed as nullopt, not as the default 1, so chooseLabel can tell the two
    // apart.
    auto chosen = chooseLabel(a.templateArg, a.data,
                              line.isSet(QStringLiteral("row")) ? std::optional<int>(a.row) : std::nullopt);
    if (const auto* problem = std::get_if<LabelChoiceError>(&chosen))
        return problem->exitCode == 2 ? usageError(problem->message) : inputError(problem->message);
    const auto& [design, row] = std::get<LabelChoice>(chosen);
    LabelPosition position;
    position.row = a.row;

    const QSizeF sizeMm = standaloneLabelSize(design);
    // An inch is 25.4 mm. At 300 dpi a 50 mm side is 50 * 11.811 = 590.55, so 591 pixels; at 1 dpi
    // a 10 mm side rounds to 0 and is raised to 1, because an image without width or height cannot
    // be drawn on.
    const double pxPerMm = a.dpi / 25.4;
    const int width = std::max(1, int(std::lround(sizeMm.width() * pxPerMm)));
    const int height = std::max(1, int(std::lround(sizeMm.height() * pxPerMm)));
    if (width > kMaxPixelsPerSide || height > kMaxPixelsPerSide)
        return usageError(QString("%1 x %2 pixels is too large; lower --dpi").arg(width).arg(height));

    registerLabelFonts();
    preloadPictures(design, {row});
    LabelPaintOptions options = standaloneLabelOptions(design, false);
    options.job = std::make_shared<const FieldJob>(a.fields.job());
    QImage image = renderLabelImage(design, row, QSize(width, height), 1, options, &position);
    // QImage keeps its resolution in dots per metre: 300 / 0.0254 rounds to 11811. Programs that
    // read the PNG can work out the label's real size from it.
    image.setDotsPerMeterX(int(std::lround(a.dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(a.dpi / 0.0254)));
    if (!image.save(a.output, "PNG"))
        return inputError(QString("cannot write %1").arg(a.output));
    std::printf("%s: %d x %d pixels\n", qPrintable(a.output), width, height);
    return 0;
}

} // namespace tagsmith::app
