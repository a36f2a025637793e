#pragma once

#include "core/document_model.h"
#include "export/cut_lines.h"
#include "fields/field_template.h"
#include "layout/print_settings.h"

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace tagsmith {
class PictureCache;
}

namespace tagsmith::ui {

// Everything one preview page is drawn from, copied on the interface thread.
struct PreviewPageRequest {
    Template design;
    std::shared_ptr<const ProductList> labels;
    PrintSettings paper;
    CutLineStyle cutLines = CutLineStyle::Corner;
    std::int64_t pageIndex = 0;
    double zoom = 1;
    double screenPixelsPerMm = 96 / 25.4; // at 100 %: the true size on this screen
    double devicePixelRatio = 1;
    std::shared_ptr<const FieldJob> fieldJob; // the language and counters the templates fill in
};

// Draws preview pages on a worker thread, one at a time. A newer request makes the one under
// way outdated: it stops before its next slot, and only the newest request is drawn next.
// Finished pages arrive through pageReady on the interface thread.
class PreviewRenderQueue : public QObject {
    Q_OBJECT

public:
    explicit PreviewRenderQueue(QObject* parent = nullptr);
    ~PreviewRenderQueue() override;

    void request(PreviewPageRequest request);
    // Makes the drawing under way outdated without asking for another.
    void cancel();
    bool busy() const { return m_watcher.isRunning() || m_pending.has_value(); }

Q_SIGNALS:
    void pageReady(const QImage& page, std::int64_t pageIndex, double zoom);

private:
    void startNext();
    void finished();

    QThreadPool m_pool;
    std::shared_ptr<PictureCache> m_pictures;
    std::shared_ptr<std::atomic<quint64>> m_generation;
    std::optional<PreviewPageRequest> m_pending;
    quint64 m_running = 0;
    std::int64_t m_runningPage = 0;
    double m_runningZoom = 1;
    QFutureWatcher<QImage> m_watcher;
};

} // namespace tagsmith::ui
