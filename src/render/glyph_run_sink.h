#pragma once

#include "render/glyph_run_text.h"

#include <QGlyphRun>
#include <QPointF>

class QPainter;

namespace tagsmith {

// A paint engine that keeps shaped text as glyphs of embedded fonts (the PDF writer's).
// QPainter gives an engine of our own only the outlines of the glyphs, so the label painter
// hands glyph runs to such an engine itself (drawGlyphRunOn) and to every other painter
// through QPainter::drawGlyphRun.
class GlyphRunSink {
public:
    virtual ~GlyphRunSink() = default;
    // Draws `run` at `origin` with the painter's pen colour, transform, clip and opacity,
    // which the engine has been given by syncState(). `text`, when known, is what the glyphs
    // stand for, so that the engine can keep it where the font's character map cannot.
    virtual void drawGlyphRun(const QPointF& origin, const QGlyphRun& run, const GlyphRunText* text) = 0;

protected:
    GlyphRunSink() = default;
    GlyphRunSink(const GlyphRunSink&) = default;
    GlyphRunSink& operator=(const GlyphRunSink&) = default;
};

// `painter.drawGlyphRun(origin, run)`, through the engine's GlyphRunSink where it has one.
void drawGlyphRunOn(QPainter& painter, const QPointF& origin, const QGlyphRun& run,
                    const GlyphRunText* text = nullptr);

} // namespace tagsmith
