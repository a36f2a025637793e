/*
 * Draws preview pages on a single worker thread and drops results that have been overtaken. A
 * shared generation counter goes up with each request or cancel; a job remembers its value at the
 * start and is outdated once the two differ. At most one further request waits in m_pending, and
 * finished() starts it when the worker is done.
 */
#include "ui/preview/preview_render_queue.h"

#include "export/sheet_page_painter.h"
#include "render/label_painter.h"
#include "render/picture_cache.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace tagsmith::ui {

// The picture cache and the counter are shared pointers because the job on the worker holds its
// own copies of them.
PreviewRenderQueue::PreviewRenderQueue(QObject* parent)
    : QObject(parent), m_pictures(std::make_shared<PictureCache>()),
      m_generation(std::make_shared<std::atomic<quint64>>(0))
{
    // One page at a time: a second thread would only draw a page that is already outdated.
    m_pool.setMaxThreadCount(1);
    connect(&m_watcher, &QFutureWatcher<QImage>::finished, this, &PreviewRenderQueue::finished);
}

// Marks the running job as outdated so that it ends early, then waits for it before the members go
// away.
PreviewRenderQueue::~PreviewRenderQueue()
{
    m_generation->fetch_add(1);
    m_pending.reset();
    m_watcher.waitForFinished();
}

// Replaces a request still waiting, so of several quick changes only the last is drawn after the
// current job.
void PreviewRenderQueue::request(PreviewPageRequest request)
{
    m_generation->fetch_add(1);
    m_pending = std::move(request);
    if (!m_watcher.isRunning())
        startNext();
}

void PreviewRenderQueue::cancel()
{
    m_generation->fetch_add(1);
    m_pending.reset();
}

void PreviewRenderQueue::startNext()
{
    if (!m_pending)
        return;
    PreviewPageRequest job = std::move(*m_pending);
    // Moving out the value leaves the optional filled, so it has to be emptied explicitly.
    m_pending.reset();
    m_running = m_generation->load();
    m_runningPage = job.pageIndex;
    m_runningZoom = job.zoom;
    m_watcher.setFuture(QtConcurrent::run(&m_pool, [job = std::move(job), pictures = m_pictures,
                                                    generation = m_generation, mine = m_running] {
        const auto outdated = [&] { return generation->load() != mine; };
        registerLabelFonts();
        const auto content = makeSheetPageContent(job.design, *job.labels, job.paper, job.cutLines,
                                                  pictures.get(), false, job.fieldJob);
        // Only the pictures of this page's labels, and all of them before the first slot.
        const int perPage = content.geometry.slotsPerPage();
        // With 24 slots per page and start slot 5, page index 1 begins at label 24 - 4 = 20 and
        // ends before 44, or at the last label. The lower bound keeps the first page from starting
        // at -4.
        const std::int64_t first =
            std::max<std::int64_t>(0, job.pageIndex * perPage - (content.geometry.startSlot - 1));
        const std::int64_t end = std::min<std::int64_t>(std::int64_t(job.labels->size()), first + perPage);
        if (first < end) {
            const ProductList pageLabels(job.labels->begin() + first, job.labels->begin() + end);
            pictures->preload(pictureAddresses(job.design, pageLabels));
        }
        // Loading pictures can take long, so the job checks again before drawing.
        if (outdated())
            return QImage();
        return renderSheetPageImage(content, job.pageIndex, job.zoom * job.screenPixelsPerMm,
                                    job.devicePixelRatio, outdated);
    }));
}

void PreviewRenderQueue::finished()
{
    const QImage page = m_watcher.result();
    if (m_running == m_generation->load()) {
        // Not outdated, so the image itself could not be made; the next change tries again.
        if (page.isNull())
            qWarning("Failed to render sheet preview: no memory for a page image at %.0f %%",
                     m_runningZoom * 100);
        else
            Q_EMIT pageReady(page, m_runningPage, m_runningZoom);
    }
    // Runs also after an outdated or failed page, or the waiting request would never be drawn.
    startNext();
}

} // namespace tagsmith::ui
