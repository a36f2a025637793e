#pragma once

#include "render/label_painter.h"

#include <QGuiApplication>

namespace tagsmith::bench {

// Drawing needs a Gui application, with the label fonts; the benchmarks run headless.
inline void ensureGuiApplication()
{
    static int argc = 1;
    static char name[] = "tagsmith_bench";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
    registerLabelFonts();
}

} // namespace tagsmith::bench
