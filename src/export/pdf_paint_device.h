#pragma once

#include <QPaintDevice>
#include <QSizeF>

#include <memory>

namespace tagsmith {

class PdfFonts;
class PdfPart;
class PdfPaintEngine;

// The pages of one PDF part as a paint device, so that the one label painter draws onto it
// as onto a screen or a printer. One device unit is one point, the origin the page's top-left
// corner. The engine writes what Qt's PDF writer wrote in a tenth of the bytes: rectangles as
// `re`, coordinates to a hundredth of a point, a barcode's bars as one path in its own units,
// a line of text as one glyph string with kerning adjustments, state only where it changes,
// fonts and pictures shared by every page of the document or part.
class PdfPageDevice : public QPaintDevice {
public:
    PdfPageDevice(QSizeF pageMm, PdfPart& part, PdfFonts& fonts);
    ~PdfPageDevice() override;
    PdfPageDevice(const PdfPageDevice&) = delete;
    PdfPageDevice& operator=(const PdfPageDevice&) = delete;

    QPaintEngine* paintEngine() const override;
    // Ends the page and begins the next; a painter may stay active across it.
    void newPage();

    static constexpr double kPointsPerInch = 72;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSizeF m_pageMm;
    std::unique_ptr<PdfPaintEngine> m_engine;
};

} // namespace tagsmith
