/*
 * Shows one page of the print run as paper on screen and keeps it in step with the document, the
 * session's page, the zoom and the screen. A change to what is drawn goes to scheduleRedraw, which
 * cancels the running drawing and starts the timer; the timer calls redraw, which hands a request
 * to the queue, and the queue's answer reaches the surface through pageReady. The surface takes
 * its new size at once, so the old image is stretched until then. m_labels caches the print list
 * and must be reset before a redraw whenever rows, copies or sheet change. Check marks follow the
 * page last shown, not the one last requested.
 */
#include "ui/preview/sheet_preview.h"

#include "editor/field_jobs.h"
#include "editor/print_check_monitor.h"

#include "export/sheet_page_painter.h"
#include "layout/sheet_presets.h"
#include "render/element_geometry.h"
#include "ui/check/check_markers.h"
#include "ui/common/icons.h"
#include "ui/common/screen_scale.h"
#include "ui/common/ui_text.h"
#include "ui/common/wheel_zoom.h"
#include "ui/preview/page_navigator.h"
#include "ui/preview/preview_render_queue.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>

#include <map>

namespace tagsmith::ui {

namespace {

// Each change restarts the wait: changes at 0, 30 and 60 ms give a single drawing at 110 ms.
constexpr int kMergeDelayMs = 50;
// Room around the paper for its shadow.
constexpr int kShadowMargin = 12;
// Space kept free under the caption for the zoom bar and the page navigator.
constexpr int kOverlayBand = 52;

// Asks for the computed margins, as redraw and updateCheckMarks do, so the paper's size on screen,
// the drawn page and the marks rest on the same settings.
QSizeF pageMm(const EditorDocument& document)
{
    return sheetGeometry(document.printSettings(MarginMode::Computed), document.state().design()).pageMm;
}

} // namespace

// The paper on screen: the last finished page with a soft shadow, stretched to the current
// zoom until the page drawn for it arrives.
class PreviewPageSurface : public QWidget {
public:
    explicit PreviewPageSurface(QWidget* parent) : QWidget(parent) {}

    // The widget is larger than the paper by the shadow margin on every side: a paper of 400 x 600
    // pixels makes a widget of 424 x 624. The paper's own size is kept apart, since painting and
    // the marks' scale need it without the margin.
    void setPageSize(QSize size)
    {
        m_page = size;
        setFixedSize(size + QSize(2 * kShadowMargin, 2 * kShadowMargin));
        update();
    }
    // The image is kept at the size it was drawn for; paintEvent fits it to the paper, so it may
    // arrive before or after a change of page size.
    void setImage(const QImage& image)
    {
        m_image = image;
        update();
    }
    // The check's marks on the labels of the page, in this widget's coordinates.
    void setCheckMarkers(std::vector<CheckMarker> markers)
    {
        m_markers = std::move(markers);
        update();
    }
    const std::vector<CheckMarker>& checkMarkers() const { return m_markers; }
    QPointF paperOrigin() const { return QPointF(kShadowMargin, kShadowMargin); }
    QSize paperSize() const { return m_page; }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            // The help position and the markers are both in this widget's coordinates, so no
            // mapping is needed here.
            if (const CheckMarker* marker = checkMarkerAt(m_markers, help->pos()))
                QToolTip::showText(help->globalPos(), marker->tooltip, this);
            else
                QToolTip::hideText();
            // Handled whether or not a marker was hit, so the event doesn't travel on to the
            // parent widget.
            return true;
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect paper(QPoint(kShadowMargin, kShadowMargin), m_page);
        // A blurred shadow of rgba(0,0,0,0.2), approximated by rings of falling opacity.
        painter.setPen(Qt::NoPen);
        // Painted from the outside in, so the layers add up towards the paper: ring 10 has an
        // alpha of 2, ring 1 of 11. The rings sit 2 pixels low, so ring 10 reaches 8 pixels above
        // the paper and 12 below, which uses up kShadowMargin exactly. Larger rings or a larger
        // shift need a larger margin, or the shadow is cut off.
        for (int ring = 10; ring >= 1; --ring) {
            painter.setBrush(QColor(0, 0, 0, 2 + (10 - ring)));
            painter.drawRoundedRect(paper.adjusted(-ring, -ring + 2, ring, ring + 2), ring, ring);
        }
        // Covers the middle of the rings and stands in as an empty sheet until the first image
        // comes.
        painter.fillRect(paper, Qt::white);
        if (!m_image.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(paper), m_image);
        }
        // Last, so that the marks lie over the page image.
        paintCheckMarkers(painter, m_markers);
    }

private:
    QSize m_page;
    QImage m_image;
    std::vector<CheckMarker> m_markers;
};

// The zoom buttons and the percent label take m_zoomBar as their parent in this list. Members are
// initialised in the order the class declares them, so m_zoomBar has to stay declared before them.
// m_surface starts as null because its parent, the scrolled content, is only made in the body.
SheetPreview::SheetPreview(EditorServices services, QWidget* parent)
    : QWidget(parent), m_services(services), m_scroll(new QScrollArea(this)), m_surface(nullptr),
      m_caption(new QLabel(this)), m_zoomBar(new QFrame(this)), m_zoomOut(new QToolButton(m_zoomBar)),
      m_zoomPercent(new QLabel(m_zoomBar)), m_zoomIn(new QToolButton(m_zoomBar)),
      m_fit(new QToolButton(m_zoomBar)), m_actualSize(new QToolButton(m_zoomBar)),
      m_navigator(new PageNavigator(services, this)), m_timer(new QTimer(this)),
      m_queue(new PreviewRenderQueue(this))
{
    setObjectName(QStringLiteral("sheetPreview"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content grows to fill the viewport, which lets the two stretches below centre a small
    // paper; a paper larger than the viewport scrolls instead.
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Mid);

    auto* content = new QWidget;
    content->setBackgroundRole(QPalette::Mid);
    m_surface = new PreviewPageSurface(content);
    auto* column = new QVBoxLayout(content);
    // The bottom margin lets the caption be scrolled clear of the zoom bar and the navigator,
    // which float over the scroll area.
    column->setContentsMargins(0, 0, 0, kOverlayBand);
    column->setSpacing(4);
    column->addStretch(1);
    column->addWidget(m_surface, 0, Qt::AlignHCenter);
    column->addWidget(m_caption, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_caption->setForegroundRole(QPalette::WindowText);
    m_scroll->setWidget(content);

    // The member is declared as a plain QWidget, but the initialiser list creates a QFrame, which
    // is what makes this cast valid.
    auto* bar = static_cast<QFrame*>(m_zoomBar);
    bar->setFrameShape(QFrame::StyledPanel);
    // The bar floats over the page, which would show through without a background of its own.
    bar->setAutoFillBackground(true);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(4, 2, 4, 2);
    barRow->setSpacing(4);
    m_zoomOut->setIcon(uiIcon(u"zoom-out"));
    m_zoomIn->setIcon(uiIcon(u"zoom-in"));
    m_fit->setIcon(uiIcon(u"maximize"));
    m_actualSize->setText(QStringLiteral("1:1"));
    // Room for three digits keeps the buttons beside the label in place when the text grows from
    // two digits to three.
    m_zoomPercent->setMinimumWidth(m_zoomPercent->fontMetrics().horizontalAdvance(QStringLiteral("500%")) +
                                   8);
    m_zoomPercent->setAlignment(Qt::AlignCenter);
    for (auto* button : {m_zoomOut, m_zoomIn, m_fit, m_actualSize})
        button->setAutoRaise(true);
    barRow->addWidget(m_zoomOut);
    barRow->addWidget(m_zoomPercent);
    barRow->addWidget(m_zoomIn);
    barRow->addWidget(m_fit);
    barRow->addWidget(m_actualSize);

    connect(m_zoomOut, &QToolButton::clicked, this, &SheetPreview::zoomOut);
    connect(m_zoomIn, &QToolButton::clicked, this, &SheetPreview::zoomIn);
    connect(m_fit, &QToolButton::clicked, this, &SheetPreview::fitToScreen);
    connect(m_actualSize, &QToolButton::clicked, this, &SheetPreview::resetZoom);
    const auto shortcut = [this](QKeySequence keys, auto slot) {
        auto* s = new QShortcut(keys, this);
        // The keys work while the focus is on the preview or on one of its children, and leave the
        // rest of the window alone.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    // Ctrl with plus, minus, 0 and 9 are the window's View menu's, for this view and the canvas.
    new WheelZoom(m_scroll, [this](int steps) {
        // All steps are worked out on a copy and applied once, so a turn of three steps resizes
        // the surface and schedules a drawing once, not three times. The result tells the caller
        // whether the zoom really moved, which it doesn't when the steps end where they began.
        const double before = m_zoom.zoom;
        SheetPreviewZoom zoom = m_zoom;
        for (int i = 0; i < std::abs(steps); ++i)
            zoom = steps > 0 ? previewZoomedIn(zoom) : previewZoomedOut(zoom);
        applyZoom(zoom);
        return m_zoom.zoom != before;
    });
    // Pages count from zero, so going back from page 0 stays there. The keys only set the
    // session's page; the drawing follows from previewPageChanged, as it does for a page set
    // elsewhere.
    shortcut(QKeySequence(Qt::Key_PageUp), [this] {
        m_services.session.setPreviewPage(std::max(0, m_services.session.previewPage() - 1));
    });
    shortcut(QKeySequence(Qt::Key_PageDown),
             [this] { m_services.session.setPreviewPage(m_services.session.previewPage() + 1); });
    // Clicking or tabbing into the view gives it the focus that the page shortcuts depend on.
    setFocusPolicy(Qt::StrongFocus);

    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SheetPreview::redraw);
    connect(m_queue, &PreviewRenderQueue::pageReady, this, &SheetPreview::pageReady);

    EditorDocument& document = m_services.document;
    // Rows and copies alter the print list but not the paper, so the list is dropped and the
    // surface keeps its size. The overlays are placed again because the navigator may need another
    // width.
    const auto inputChanged = [this] {
        m_labels.reset();
        placeOverlays();
        scheduleRedraw(kMergeDelayMs);
    };
    // The order matters: fitContainer subtracts the caption's height, so the caption comes before
    // the fit zoom, and the surface takes its size from that zoom.
    const auto sheetChanged = [this] {
        m_labels.reset();
        updateCaption();
        if (m_zoom.fitMode)
            updateFitZoom();
        updateSurfaceSize();
        placeOverlays();
        scheduleRedraw(kMergeDelayMs);
    };
    connect(&document, &EditorDocument::templateChanged, this, sheetChanged);
    connect(&document, &EditorDocument::sheetChanged, this, sheetChanged);
    connect(&document, &EditorDocument::productsChanged, this, inputChanged);
    connect(&document, &EditorDocument::printChoicesChanged, this, inputChanged);
    // Another page comes from the same print list, so m_labels stays. The delay of 0 still passes
    // through the event loop, so page changes made in one go share one drawing.
    connect(&m_services.session, &EditorSession::previewPageChanged, this, [this] {
        placeOverlays();
        scheduleRedraw(0);
    });
    connect(&m_services.locale, &LocaleController::localeChanged, this, &SheetPreview::retranslate);
    if (m_services.checks)
        connect(m_services.checks, &PrintCheckMonitor::reportChanged, this, &SheetPreview::updateCheckMarks);
    // Field templates write amounts and dates in the interface language.
    connect(&m_services.locale, &LocaleController::localeChanged, this, [this] { scheduleRedraw(0); });

    // The percent label has no text yet while retranslate runs; updateSurfaceSize then fills in
    // both its text and its accessible name.
    retranslate();
    updateSurfaceSize();
}

SheetPreview::~SheetPreview() = default;

void SheetPreview::retranslate()
{
    const auto set = [this](QToolButton* button, std::string_view key, QStringView english) {
        const QString text = uiText(m_services.locale, key, english);
        button->setToolTip(text);
        button->setAccessibleName(text);
    };
    set(m_zoomOut, "editor.toolbar.zoom_out", u"Zoom out");
    set(m_zoomIn, "editor.toolbar.zoom_in", u"Zoom in");
    set(m_fit, "editor.toolbar.fit_to_screen", u"Fit to screen");
    set(m_actualSize, "editor.zoom.sheet_actual_size_tip",
        u"Actual size (100 %): the sheet as large as it prints");
    m_surface->setAccessibleName(uiText(m_services.locale, "editor.preview.sheet_preview", u"Sheet Preview"));
    m_zoomPercent->setAccessibleName(zoomLevelName(m_services.locale, m_zoomPercent->text()));
    updateCaption();
    m_navigator->retranslate();
    // Translated texts can change the width of the overlays, so they are measured and placed again
    // at the end.
    placeOverlays();
}

QString SheetPreview::caption() const
{
    return m_caption->text();
}

QString SheetPreview::zoomText() const
{
    return m_zoomPercent->text();
}

void SheetPreview::updateCaption()
{
    const PrintSettings paper = m_services.document.printSettings(MarginMode::Computed);
    // A paper of the user's own size is named by its size, in every language.
    const bool custom = paper.size.empty() || paper.size == "Custom" || paper.size == "custom";
    const std::string name = custom ? formatLabelSize(paper.width, paper.height) : paper.size;
    m_caption->setText(
        sheetPreviewCaption(QString::fromStdString(name), paper.rows, paper.cols,
                            uiText(m_services.locale, "editor.preview.sheet_preview", u"Sheet Preview"),
                            uiText(m_services.locale, "editor.preview.layout", u"layout")));
}

// With a viewport of 824 x 700 and a caption 16 pixels high, the paper may take 800 x 600: 824 -
// 24 across, and 700 - 16 - 52 - 24 - 8 down.
QSize SheetPreview::fitContainer() const
{
    const QSize viewport = m_scroll->viewport()->size();
    // The shadow's margins and the caption stay in view too, so fit never needs a scroll bar.
    return QSize(viewport.width() - 2 * kShadowMargin,
                 viewport.height() - m_caption->sizeHint().height() - kOverlayBand - 2 * kShadowMargin - 8);
}

double SheetPreview::screenPixelsPerMm() const
{
    // The qualifier reaches the free function, whose name this member hides.
    return ui::screenPixelsPerMm(*this);
}

// Changes the zoom number alone, so callers go on to updateSurfaceSize to bring the paper, the
// percent text and the buttons in line. Call it in fit mode only, or it overwrites a zoom the user
// chose.
void SheetPreview::updateFitZoom()
{
    m_zoom.zoom = previewFitZoom(QSizeF(fitContainer()), pageMm(m_services.document), screenPixelsPerMm());
}

// A page of 210 x 297 mm at 4 pixels a millimetre and a zoom of 0.5 becomes 420 x 594. These are
// widget pixels; the device pixel ratio only enters the render request.
void SheetPreview::updateSurfaceSize()
{
    const QSizeF page = pageMm(m_services.document) * screenPixelsPerMm() * m_zoom.zoom;
    m_surface->setPageSize(QSize(qRound(page.width()), qRound(page.height())));
    m_zoomPercent->setText(previewZoomPercent(m_zoom.zoom));
    m_zoomPercent->setAccessibleName(zoomLevelName(m_services.locale, m_zoomPercent->text()));
    // The small tolerance lets a zoom that rounding left a hair short of a limit still count as
    // being at the limit.
    m_zoomOut->setEnabled(m_zoom.zoom > kPreviewMinZoom + 1e-9);
    m_zoomIn->setEnabled(m_zoom.zoom < kPreviewMaxZoom - 1e-9);
    // Marks are stored in pixels, so they have to be worked out anew for the new paper size.
    updateCheckMarks();
}

void SheetPreview::applyZoom(SheetPreviewZoom zoom)
{
    m_zoom = zoom;
    if (m_zoom.fitMode)
        updateFitZoom();
    updateSurfaceSize();
    scheduleRedraw(0);
}

void SheetPreview::zoomIn()
{
    applyZoom(previewZoomedIn(m_zoom));
}
void SheetPreview::zoomOut()
{
    applyZoom(previewZoomedOut(m_zoom));
}
void SheetPreview::fitToScreen()
{
    // The zoom passed here is only a placeholder, since applyZoom computes a new one in fit mode.
    applyZoom({m_zoom.zoom, true});
}
void SheetPreview::resetZoom()
{
    applyZoom(previewZoomReset());
}

void SheetPreview::scheduleRedraw(int delayMs)
{
    // A newer change makes the drawing under way outdated at once.
    m_queue->cancel();
    // Starting a running timer replaces its delay, so a zoom click during the 50 ms wait draws
    // without waiting for the rest.
    m_timer->start(delayMs);
}

void SheetPreview::screenChanged()
{
    // Another screen may have another density and so another true size.
    if (m_zoom.fitMode)
        updateFitZoom();
    updateSurfaceSize();
    scheduleRedraw(0);
}

void SheetPreview::redraw()
{
    // Nothing is drawn for a hidden view; showEvent schedules a new drawing, so changes made
    // meanwhile still show up.
    if (!isVisible() || m_scroll->viewport()->width() <= 0)
        return;
    const EditorDocument& document = m_services.document;
    // The print list is built once per change of rows, copies or sheet, not once per page.
    if (!m_labels)
        m_labels = std::make_shared<const ProductList>(document.printList());
    if (m_labels->empty())
        return;
    PreviewPageRequest request;
    request.design = document.state().design();
    // The request shares ownership of the list, so resetting m_labels during a drawing doesn't
    // free the rows being drawn.
    request.labels = m_labels;
    request.paper = document.printSettings(MarginMode::Computed);
    request.cutLines = document.cutLineStyle();
    request.pageIndex = m_services.session.previewPage();
    request.zoom = m_zoom.zoom;
    request.screenPixelsPerMm = screenPixelsPerMm();
    request.devicePixelRatio = devicePixelRatioF();
    // The job depends on the locale, which is why a change of language also schedules a drawing.
    request.fieldJob = windowFieldJob(request.design, m_services.locale.locale(), m_services.settings);
    m_queue->request(std::move(request));
}

// The index and zoom come back with the image because the session may have moved on since the
// request. They are stored before updateCheckMarks, which reads the index, and the signal goes out
// last so that its receivers find the new state.
void SheetPreview::pageReady(const QImage& page, std::int64_t pageIndex, double zoom)
{
    m_shown = page;
    m_shownPageIndex = pageIndex;
    m_shownZoom = zoom;
    m_surface->setImage(page);
    updateCheckMarks();
    Q_EMIT pageShown();
}

std::vector<CheckMarker> SheetPreview::checkMarkers() const
{
    return m_surface->checkMarkers();
}

QWidget* SheetPreview::paperWidget() const
{
    return m_surface;
}

void SheetPreview::updateCheckMarks()
{
    // Without a check monitor or a report the marker list stays empty, and the call at the end
    // clears the old marks.
    const CheckReport* report = m_services.checks ? m_services.checks->report() : nullptr;
    std::map<std::int64_t, std::vector<const CheckFinding*>> bySlot;
    // Findings count pages from 1 and the shown index counts from 0, so index 2 takes the findings
    // of page 3. The index is -1 until a first page arrives. Findings with a negative element have
    // no outline to mark and are skipped.
    if (report && m_shownPageIndex >= 0)
        for (const CheckFinding& finding : report->findings)
            if (finding.page == m_shownPageIndex + 1 && finding.element >= 0)
                bySlot[finding.slot].push_back(&finding);
    std::vector<CheckMarker> markers;
    if (!bySlot.empty()) {
        const EditorDocument& document = m_services.document;
        const Template& design = document.state().design();
        const PrintSettings paper = document.printSettings(MarginMode::Computed);
        const SheetGeometry g = sheetGeometry(paper, design);
        // Surface pixels per millimetre, taken from the paper as it now stands, so the marks also
        // fit an image that is still being stretched: 420 pixels for 210 mm give 2.
        const double scale = g.pageMm.width() > 0 ? m_surface->paperSize().width() / g.pageMm.width() : 0;
        const bool tent = g.tentCards;
        // On a tent card one face is half the label's height, and the marks go on the lower half:
        // a label 80 mm high has a face of 40 mm, and its origin moves down by 40 mm.
        const QSizeF face(g.labelMm.width(), tent ? g.labelMm.height() / 2 : g.labelMm.height());
        for (const auto& [slot, findings] : bySlot) {
            // Slots count from 1 and run along each row: with 3 columns, slot 6 gives row 5 / 3 =
            // 1 and column 5 % 3 = 2, both from zero.
            const QRectF rect = g.slotRect(int(slot - 1) / g.cols, int(slot - 1) % g.cols);
            const QPointF origin = rect.topLeft() + QPointF(0, tent ? face.height() : 0);
            const auto placed = ui::checkMarkers(
                findings,
                [&](int element) -> std::optional<QPolygonF> {
                    // An index beyond the design's elements yields no outline instead of a read
                    // past the end. Negative ones were filtered out above, so the cast can't wrap.
                    if (std::size_t(element) >= design.elements().size())
                        return std::nullopt;
                    QPolygonF outline = elementOutlineMm(design.elements()[std::size_t(element)], face);
                    // From millimetres on the face to widget pixels: a corner 5 mm into a face
                    // that starts at 10 mm, at a scale of 2, lands at 12 + 15 * 2 = 42.
                    for (QPointF& corner : outline)
                        corner = m_surface->paperOrigin() + (origin + corner) * scale;
                    return outline;
                },
                m_services.locale.translations());
            markers.insert(markers.end(), placed.begin(), placed.end());
        }
    }
    m_surface->setCheckMarkers(std::move(markers));
}

// In fit mode the paper follows the new size at once, while the costly drawing waits until the
// resizing pauses.
void SheetPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
    if (m_zoom.fitMode) {
        updateFitZoom();
        updateSurfaceSize();
    }
    scheduleRedraw(kMergeDelayMs);
}

// Recomputes what may have gone stale while hidden. This runs at each showing, so the unique
// connection keeps screenChanged from being connected, and then called, several times over.
void SheetPreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_zoom.fitMode)
        updateFitZoom();
    updateSurfaceSize();
    placeOverlays();
    // Moving the window to a screen of another pixel density needs a sharper or lighter page.
    if (QWindow* handle = window()->windowHandle())
        connect(handle, &QWindow::screenChanged, this, &SheetPreview::screenChanged, Qt::UniqueConnection);
    scheduleRedraw(0);
}

// The overlays belong to the preview itself and to no layout, so they stay put while the page
// scrolls but have to be moved by hand. adjustSize comes first because the positions use the new
// sizes: in a view 800 wide, a bar of 200 starts at 588. Raising keeps them above the scroll area.
void SheetPreview::placeOverlays()
{
    const int bottom = height() - 8;
    m_zoomBar->adjustSize();
    m_zoomBar->move(width() - m_zoomBar->width() - 12, bottom - m_zoomBar->height());
    m_zoomBar->raise();
    m_navigator->adjustSize();
    m_navigator->move((width() - m_navigator->width()) / 2, bottom - m_navigator->height());
    m_navigator->raise();
}

} // namespace tagsmith::ui
