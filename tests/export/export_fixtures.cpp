/*
 * Builds the small designs, product rows, sheets and pictures that the export tests feed to the
 * exporter. Designs and rows are JSON wrapped in the program's own types, and a sheet is laid out
 * for its design before it becomes print settings. The roll label helper takes the last step too,
 * from design to sheet to PDF to a file on disk.
 */
#include "export_fixtures.h"

#include "export/pdf_export.h"
#include "layout/layout_engine.h"
#include "pdf_probe.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace tagsmith::test {

Template nameDesign(double width, double height, const Json& extraElements)
{
    Json elements = Json::array();
    // Positions and sizes are shares of the label: 0.1 + 0.8 leaves 0.1 on the right, so the box
    // stays centred at any label size.
    elements.push_back({{"id", "name"},
                        {"type", "text"},
                        {"x", 0.1},
                        {"y", 0.3},
                        {"w", 0.8},
                        {"h", 0.4},
                        {"field", "name"},
                        {"staticText", "Sample"},
                        {"style", {{"fontSize", 9}, {"fontFamily", "Arial"}, {"textAlign", "center"}}}});
    for (const auto& element : extraElements)
        elements.push_back(element);
    return Template(Json{{"id", "test-design"},
                         {"name", "Test design"},
                         {"width", width},
                         {"height", height},
                         {"elements", elements},
                         {"background", {{"color", "#ffffff"}}}});
}

ProductList namedRows(int count, const std::string& prefix)
{
    ProductList rows;
    for (int i = 0; i < count; ++i) {
        // Ids count from 0 but names from 1: i = 0 gives "row-0" and "L1". The sku needs 64 bits,
        // hence the LL.
        rows.push_back(ProductRow{Json{{"id", "row-" + std::to_string(i)},
                                       {"name", prefix + std::to_string(i + 1)},
                                       {"sku", std::to_string(9780000000001LL + i)}}});
    }
    return rows;
}

PrintSettings sheetFor(const Template& design, const Json& paper, int rows, int cols, int startSlot,
                       const Json& spacing)
{
    SheetLayout sheet;
    sheet.paper = Paper{paper};
    sheet.layout = LayoutStrategy::manual(rows, cols);
    // A null spacing, the default argument, keeps the one SheetLayout starts with.
    if (!spacing.is_null())
        sheet.spacing = Spacing(spacing);
    return buildPrintSettings(design, sheet, computeSheetLayout(design, sheet), startSlot,
                              MarginMode::Computed);
}

std::string pngDataAddress(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 110, 200));
    {
        // The painter's scope closes before the image is saved, so the drawing is finished by
        // then.
        QPainter painter(&image);
        painter.fillRect(QRect(width / 4, height / 4, width / 2, height / 2), QColor(250, 200, 40));
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "data:image/png;base64," + buffer.data().toBase64().toStdString();
}

QString exportRollLabel(const Template& design)
{
    // A 1 x 1 grid on paper of the design's own size gives a page with a single slot.
    const PrintSettings paper =
        sheetFor(design, {{"size", "Custom"}, {"width", design.width()}, {"height", design.height()}}, 1, 1);
    PdfExportRequest request;
    request.products = {ProductRow{Json{{"id", "r"}}}};
    request.options.customTemplate = design;
    request.options.paper = paper;
    request.options.cutLines = CutLineStyle::None;
    const auto pdf = generatePriceTagPDF(request);
    return pdf.ok() ? writeTempFile(pdf->bytes) : QString();
}

} // namespace tagsmith::test
