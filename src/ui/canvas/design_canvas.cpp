#include "ui/canvas/design_canvas.h"

#include "core/maker_links.h"
#include "editor/canvas_elements.h"
#include "editor/canvas_geometry.h"
#include "editor/pasted_content.h"
#include "host/dialogs.h"
#include "layout/sheet_presets.h"
#include "render/picture_cache.h"
#include "render/shapes.h"
#include "ui/canvas/label_view.h"
#include "ui/canvas/quick_edit_dialog.h"
#include "ui/canvas/save_status_button.h"
#include "ui/common/icons.h"
#include "ui/common/placed_pictures.h"
#include "ui/common/toast_area.h"
#include "ui/common/ui_text.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tagsmith::ui {

namespace {

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QString shapeIconName(const std::string& kind)
{
    if (kind == "rect")
        return QStringLiteral("square");
    if (kind == "ellipse")
        return QStringLiteral("circle");
    if (kind == "line")
        return QStringLiteral("minus");
    if (kind == "starburst")
        return QStringLiteral("badge");
    if (kind == "arrow")
        return QStringLiteral("arrow-right");
    if (kind == "tag-hole")
        return QStringLiteral("circle-dot");
    return QString::fromStdString(kind); // triangle, diamond, ribbon
}

QToolButton* toolButton(QWidget* parent, QStringView icon)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(uiIcon(icon));
    button->setIconSize(QSize(18, 18));
    return button;
}

// The widget that takes the standard editing keys, when one has focus: a text field, a text
// area, a spin box or an editable list.
QWidget* focusedTextInput()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return nullptr;
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
        qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus))
        return focus;
    if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->isEditable())
        return focus;
    return nullptr;
}

// Sends an editing command to the focused text input; false when none has focus.
bool forwardToTextInput(const char* command)
{
    QWidget* input = focusedTextInput();
    if (!input)
        return false;
    if (auto* combo = qobject_cast<QComboBox*>(input))
        input = combo->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(input))
        input = spin->findChild<QLineEdit*>();
    if (input)
        QMetaObject::invokeMethod(input, command);
    return true;
}

} // namespace

DesignCanvas::DesignCanvas(EditorServices services, QWidget* parent)
    : QWidget(parent), m_services(services), m_view(new LabelView(services)), m_scroll(new QScrollArea(this)),
      m_fitTimer(new QTimer(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("canvasToolbar"));
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::Base);
    buildToolbar(bar);
    layout->addWidget(bar);

    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_scroll, 1);

    auto* zoomBar = new QHBoxLayout;
    zoomBar->setContentsMargins(8, 4, 8, 8);
    zoomBar->setSpacing(4);
    zoomBar->addStretch();
    m_zoomOut = toolButton(this, u"zoom-out");
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setMinimumWidth(44);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    m_zoomIn = toolButton(this, u"zoom-in");
    m_fit = toolButton(this, u"maximize");
    m_reset = new QToolButton(this);
    m_reset->setAutoRaise(true);
    m_reset->setText(QStringLiteral("1:1"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_zoomOut, m_zoomLabel, m_zoomIn, m_fit, m_reset})
        zoomBar->addWidget(w);
    layout->addLayout(zoomBar);
    connect(m_zoomOut, &QToolButton::clicked, this, &DesignCanvas::zoomOut);
    connect(m_zoomIn, &QToolButton::clicked, this, &DesignCanvas::zoomIn);
    connect(m_fit, &QToolButton::clicked, this, &DesignCanvas::fitToScreen);
    connect(m_reset, &QToolButton::clicked, this, [this] { setZoom(1); });

    m_fitTimer->setSingleShot(true);
    m_fitTimer->setInterval(50); // the view has its final size by then
    connect(m_fitTimer, &QTimer::timeout, this, &DesignCanvas::fitToScreen);

    buildActions();

    connect(m_view, &LabelView::quickEditRequested, this,
            [this](const QString& id) { openQuickEdit(id.toStdString()); });
    connect(m_view, &LabelView::deleteRequested, this,
            [this](const QString& id) { deleteElement(id.toStdString()); });

    EditorDocument* document = &m_services.document;
    const Template& design = document->state().design();
    m_lastWidth = design.width();
    m_lastHeight = design.height();
    connect(document, &EditorDocument::templateChanged, this, [this] {
        const Template& current = m_services.document.state().design();
        if (current.width() != m_lastWidth || current.height() != m_lastHeight) {
            m_lastWidth = current.width();
            m_lastHeight = current.height();
            scheduleFit();
        }
        refreshToolbar();
    });
    connect(document, &EditorDocument::selectionChanged, this, &DesignCanvas::refreshToolbar);
    connect(document, &EditorDocument::historyChanged, this, &DesignCanvas::refreshActions);
    connect(document, &EditorDocument::labelSizeApplied, this, [this](const QString& name) {
        Toast toast;
        toast.kind = ToastKind::Success;
        toast.title = uiText(m_services.locale, "editor.canvas.applied_preset", u"Applied preset: ") + name;
        showToast(this, toast);
    });
    connect(&m_services.locale, &LocaleController::localeChanged, this, &DesignCanvas::retranslate);

    // Pictures given by address arrive later; the label is drawn again when one does.
    QPointer<LabelView> view = m_view;
    PictureCache::shared().setLoadedCallback([view](const QString&) {
        QMetaObject::invokeMethod(
            qApp,
            [view] {
                if (view)
                    view->invalidate();
            },
            Qt::QueuedConnection);
    });

    retranslate();
    refreshToolbar();
    refreshZoom();
}

void DesignCanvas::buildToolbar(QWidget* bar)
{
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    m_undoButton = toolButton(bar, u"undo-2");
    m_redoButton = toolButton(bar, u"redo-2");
    m_addText = toolButton(bar, u"type");
    m_addBarcode = toolButton(bar, u"barcode");
    m_addQr = toolButton(bar, u"qr-code");
    m_addShape = toolButton(bar, u"shapes");
    m_upload = toolButton(bar, u"image-plus");
    m_shapeMenu = new QMenu(this);
    m_addShape->setMenu(m_shapeMenu);
    m_addShape->setPopupMode(QToolButton::InstantPopup);
    connect(m_undoButton, &QToolButton::clicked, this, &DesignCanvas::undo);
    connect(m_redoButton, &QToolButton::clicked, this, &DesignCanvas::redo);
    connect(m_addText, &QToolButton::clicked, this, [this] { addElement("text"); });
    connect(m_addBarcode, &QToolButton::clicked, this, [this] { addElement("barcode"); });
    connect(m_addQr, &QToolButton::clicked, this, [this] { addElement("qrcode"); });
    connect(m_upload, &QToolButton::clicked, this, &DesignCanvas::uploadImage);

    const auto separator = [&] {
        auto* line = new QFrame(bar);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setFixedHeight(20);
        row->addWidget(line);
    };
    row->addWidget(m_undoButton);
    row->addWidget(m_redoButton);
    separator();
    for (QToolButton* b : {m_addText, m_addBarcode, m_addQr, m_addShape, m_upload})
        row->addWidget(b);

    m_lineGroup = new QWidget(bar);
    auto* lineRow = new QHBoxLayout(m_lineGroup);
    lineRow->setContentsMargins(8, 0, 0, 0);
    lineRow->setSpacing(2);
    m_lineCaption = new QLabel(m_lineGroup);
    m_lineH = new QToolButton(m_lineGroup);
    m_lineV = new QToolButton(m_lineGroup);
    m_lineH->setText(QStringLiteral("H"));
    m_lineV->setText(QStringLiteral("V"));
    for (QToolButton* b : {m_lineH, m_lineV}) {
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setMinimumWidth(28);
    }
    lineRow->addWidget(m_lineCaption);
    lineRow->addWidget(m_lineH);
    lineRow->addWidget(m_lineV);
    row->addWidget(m_lineGroup);
    connect(m_lineH, &QToolButton::clicked, this, [this] { setLineOrientation("horizontal"); });
    connect(m_lineV, &QToolButton::clicked, this, [this] { setLineOrientation("vertical"); });

    row->addStretch();
    m_status = new SaveStatusButton(m_services, bar);
    row->addWidget(m_status);
    separator();

    m_sizeButton = new QToolButton(bar);
    m_sizeButton->setAutoRaise(true);
    m_sizeButton->setIcon(uiIcon(u"ruler"));
    m_sizeButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_sizeButton, &QToolButton::clicked, this, &DesignCanvas::openSizeEditor);
    row->addWidget(m_sizeButton);

    m_sizeEditor = new QWidget(bar);
    auto* sizeRow = new QHBoxLayout(m_sizeEditor);
    sizeRow->setContentsMargins(0, 0, 0, 0);
    sizeRow->setSpacing(4);
    m_sizeWidth = new QLineEdit(m_sizeEditor);
    m_sizeHeight = new QLineEdit(m_sizeEditor);
    for (QLineEdit* edit : {m_sizeWidth, m_sizeHeight}) {
        edit->setFixedWidth(56);
        edit->setAlignment(Qt::AlignRight);
        connect(edit, &QLineEdit::returnPressed, this, &DesignCanvas::confirmSize);
    }
    m_sizeWidth->setPlaceholderText(QStringLiteral("W"));
    m_sizeHeight->setPlaceholderText(QStringLiteral("H"));
    m_sizeConfirm = toolButton(m_sizeEditor, u"check");
    m_sizeCancel = toolButton(m_sizeEditor, u"x");
    sizeRow->addWidget(m_sizeWidth);
    sizeRow->addWidget(new QLabel(QStringLiteral("x"), m_sizeEditor));
    sizeRow->addWidget(m_sizeHeight);
    sizeRow->addWidget(m_sizeConfirm);
    sizeRow->addWidget(m_sizeCancel);
    m_sizeEditor->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_sizeEditor->hide();
    row->addWidget(m_sizeEditor);
    connect(m_sizeConfirm, &QToolButton::clicked, this, &DesignCanvas::confirmSize);
    connect(m_sizeCancel, &QToolButton::clicked, this, &DesignCanvas::closeSizeEditor);
    // Esc in either field cancels.
    auto* escape = new QAction(m_sizeEditor);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QAction::triggered, this, &DesignCanvas::closeSizeEditor);
    m_sizeEditor->addAction(escape);

    m_presetButton = toolButton(bar, u"chevron-down");
    m_presetMenu = new QMenu(this);
    m_presetButton->setMenu(m_presetMenu);
    m_presetButton->setPopupMode(QToolButton::InstantPopup);
    m_presetButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    m_addShape->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    row->addWidget(m_presetButton);
}

void DesignCanvas::buildActions()
{
    const auto make = [this](QStringView icon, QList<QKeySequence> keys, void (DesignCanvas::*slot)()) {
        auto* action = new QAction(this);
        if (!icon.isEmpty())
            action->setIcon(uiIcon(icon));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    m_undo = make(u"undo-2", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &DesignCanvas::undo);
    m_redo =
        make(u"redo-2", {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
             &DesignCanvas::redo);
    m_cut = make(u"scissors", {QKeySequence::Cut}, &DesignCanvas::cut);
    m_copy = make(u"copy", {QKeySequence::Copy}, &DesignCanvas::copy);
    m_paste = make(u"clipboard-paste", {QKeySequence::Paste}, &DesignCanvas::paste);
    m_duplicate = make(u"copy-plus", {QKeySequence(Qt::CTRL | Qt::Key_D)}, &DesignCanvas::duplicate);
    m_delete = make(u"trash-2", {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)},
                    &DesignCanvas::deleteSelected);
    struct Nudge {
        Qt::Key key;
        int x, y;
    };
    for (const bool large : {false, true})
        for (const Nudge n : {Nudge{Qt::Key_Left, -1, 0}, Nudge{Qt::Key_Right, 1, 0},
                              Nudge{Qt::Key_Up, 0, -1}, Nudge{Qt::Key_Down, 0, 1}}) {
            auto* action = new QAction(this);
            action->setShortcut(large ? QKeySequence(Qt::SHIFT | n.key) : QKeySequence(n.key));
            action->setShortcutContext(Qt::WindowShortcut);
            connect(action, &QAction::triggered, this, [this, n, large] { nudge(n.x, n.y, large); });
            addAction(action);
            m_nudges.append(action);
        }
    m_undoButton->setDefaultAction(m_undo);
    m_redoButton->setDefaultAction(m_redo);
}

QList<QAction*> DesignCanvas::editActions() const
{
    return QList<QAction*>{m_undo, m_redo, m_cut, m_copy, m_paste, m_duplicate, m_delete} + m_nudges;
}

void DesignCanvas::retranslate()
{
    const LocaleController& locale = m_services.locale;
    const auto tip = [](QAbstractButton* button, const QString& text) {
        button->setToolTip(text);
        button->setAccessibleName(text);
    };
    const auto either = [&](std::string_view key, std::string_view fallbackKey, QStringView english) {
        static const QString missing = QStringLiteral("\x01");
        const QString own = uiText(locale, key, missing);
        return own != missing ? own : uiText(locale, fallbackKey, english);
    };
    m_undo->setText(uiText(locale, "editor.canvas.undo", u"Undo"));
    m_undo->setToolTip(uiText(locale, "editor.toolbar.undo", u"Undo (Ctrl+Z)"));
    m_redo->setText(uiText(locale, "editor.canvas.redo", u"Redo"));
    m_redo->setToolTip(uiText(locale, "editor.toolbar.redo", u"Redo (Ctrl+Y)"));
    m_undoButton->setAccessibleName(m_undo->toolTip());
    m_redoButton->setAccessibleName(m_redo->toolTip());
    m_cut->setText(uiText(locale, "editor.canvas.cut", u"Cut"));
    m_copy->setText(uiText(locale, "editor.canvas.copy", u"Copy"));
    m_paste->setText(uiText(locale, "editor.canvas.paste", u"Paste"));
    m_duplicate->setText(uiText(locale, "editor.canvas.duplicate", u"Duplicate"));
    m_delete->setText(uiText(locale, "editor.sidebar.design.delete", u"Delete"));
    const QString nudgeTexts[] = {
        uiText(locale, "editor.canvas.nudge_left", u"Move Left"),
        uiText(locale, "editor.canvas.nudge_right", u"Move Right"),
        uiText(locale, "editor.canvas.nudge_up", u"Move Up"),
        uiText(locale, "editor.canvas.nudge_down", u"Move Down"),
    };
    const QString farSuffix = QStringLiteral(" (5 mm)");
    for (int i = 0; i < m_nudges.size(); ++i)
        m_nudges[i]->setText(nudgeTexts[i % 4] + (i >= 4 ? farSuffix : QStringLiteral(" (0.5 mm)")));

    tip(m_addText, either("editor.toolbar.add_text", "editor.sidebar.elements.add_text", u"Add Text"));
    tip(m_addBarcode,
        either("editor.toolbar.add_barcode", "editor.sidebar.elements.add_barcode", u"Add Barcode"));
    tip(m_addQr, either("editor.toolbar.add_qr", "editor.sidebar.elements.add_qr", u"Add QR Code"));
    const QString addShape =
        either("editor.toolbar.add_shape", "editor.sidebar.elements.add_shape", u"Add Shape");
    tip(m_addShape, addShape);
    tip(m_upload, uiText(locale, "editor.toolbar.upload_image", u"Upload Image"));

    m_shapeMenu->clear();
    m_shapeMenu->addSection(addShape);
    for (const ShapeKind& kind : shapeKinds()) {
        const std::string name = kind.kind;
        QAction* entry =
            m_shapeMenu->addAction(uiIcon(shapeIconName(name)), uiText(locale, "editor.canvas.shape_" + name,
                                                                       QString::fromStdString(kind.label)));
        connect(entry, &QAction::triggered, this, [this, name] { addElement("shape", name); });
    }

    m_lineCaption->setText(uiText(locale, "editor.canvas.line", u"Line"));
    tip(m_lineH, uiText(locale, "editor.canvas.horizontal_line", u"Horizontal line"));
    tip(m_lineV, uiText(locale, "editor.canvas.vertical_line", u"Vertical line"));

    tip(m_sizeButton, uiText(locale, "editor.toolbar.resize", u"Click to resize"));
    m_sizeWidth->setAccessibleName(uiText(locale, "editor.canvas.label_width", u"Label width (mm)"));
    m_sizeHeight->setAccessibleName(uiText(locale, "editor.canvas.label_height", u"Label height (mm)"));
    m_sizeWidth->setToolTip(m_sizeWidth->accessibleName());
    m_sizeHeight->setToolTip(m_sizeHeight->accessibleName());
    tip(m_sizeConfirm, uiText(locale, "editor.canvas.apply_size", u"Apply size"));
    tip(m_sizeCancel, uiText(locale, "editor.canvas.cancel_size", u"Cancel"));

    const QString applySize =
        either("editor.toolbar.apply_label_size", "editor.toolbar.apply_printer_preset", u"Apply label size");
    tip(m_presetButton, applySize);
    m_presetMenu->clear();
    m_presetMenu->addSection(
        either("editor.toolbar.label_sizes", "editor.toolbar.printer_presets", u"Label sizes"));
    connect(m_presetMenu->addAction(uiText(locale, "editor.toolbar.custom_size", u"Custom size...")),
            &QAction::triggered, this, &DesignCanvas::openSizeEditor);
    for (const ThermalLabelSize& size : thermalLabelSizes()) {
        const QString name = QString::fromUtf8(size.name.data(), qsizetype(size.name.size()));
        const double width = size.width, height = size.height;
        connect(m_presetMenu->addAction(name), &QAction::triggered, this,
                [this, name, width, height] { m_services.document.applyLabelSize(name, width, height); });
    }

    tip(m_zoomOut, uiText(locale, "editor.toolbar.zoom_out", u"Zoom Out"));
    tip(m_zoomIn, uiText(locale, "editor.toolbar.zoom_in", u"Zoom In"));
    tip(m_fit, uiText(locale, "editor.toolbar.fit_to_screen", u"Fit to Screen"));
    tip(m_reset, uiText(locale, "editor.toolbar.reset_zoom", u"Reset 100%"));
    m_zoomLabel->setAccessibleName(uiText(locale, "editor.canvas.zoom_level", u"Zoom level"));
    m_view->setAccessibleName(uiText(locale, "editor.canvas.label_view", u"Label"));
    m_status->retranslate();
    refreshToolbar();
}

std::optional<std::string> DesignCanvas::selectedId() const
{
    const EditorState& state = m_services.document.state();
    const auto& id = state.ui().selectedElementId;
    if (id && elementIndex(state.design(), *id))
        return id;
    return std::nullopt;
}

void DesignCanvas::refreshToolbar()
{
    const EditorState& state = m_services.document.state();
    const Template& design = state.design();
    m_sizeButton->setText(
        QStringLiteral("%1mm x %2mm")
            .arg(QString::number(design.width(), 'g', 6), QString::number(design.height(), 'g', 6)));
    bool line = false;
    if (const auto id = selectedId()) {
        const TemplateElement element = design.elements()[*elementIndex(design, *id)];
        line = isLineShape(element);
        if (line) {
            const bool vertical = element.lineOrientation() == "vertical";
            m_lineH->setChecked(!vertical);
            m_lineV->setChecked(vertical);
        }
        m_view->setAccessibleDescription(QString::fromStdString(elementBadgeText(element)));
    } else {
        m_view->setAccessibleDescription({});
    }
    m_lineGroup->setVisible(line);
    refreshActions();
}

void DesignCanvas::refreshActions()
{
    const EditorState& state = m_services.document.state();
    m_undo->setEnabled(state.canUndo());
    m_redo->setEnabled(state.canRedo());
    const bool selected = selectedId().has_value();
    for (QAction* action : {m_cut, m_copy, m_duplicate, m_delete})
        action->setEnabled(selected);
    for (QAction* action : m_nudges)
        action->setEnabled(selected);
}

double DesignCanvas::zoom() const
{
    return m_view->zoom();
}

void DesignCanvas::setZoom(double zoom)
{
    m_view->setZoom(zoom);
    refreshZoom();
}

void DesignCanvas::zoomIn()
{
    setZoom(zoomedIn(zoom()));
}

void DesignCanvas::zoomOut()
{
    setZoom(zoomedOut(zoom()));
}

void DesignCanvas::fitToScreen()
{
    const Template& design = m_services.document.state().design();
    const QSize view = m_scroll->viewport()->size();
    if (const auto z = fitZoom(view.width(), view.height(), design.width(), design.height()))
        setZoom(*z);
}

void DesignCanvas::refreshZoom()
{
    m_zoomLabel->setText(QString::number(zoomPercent(zoom())) + QLatin1Char('%'));
    m_zoomIn->setEnabled(zoom() < kMaxCanvasZoom);
    m_zoomOut->setEnabled(zoom() > kMinCanvasZoom);
}

void DesignCanvas::scheduleFit()
{
    m_fitTimer->start();
}

void DesignCanvas::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_fitted) {
        m_fitted = true;
        scheduleFit();
    }
}

void DesignCanvas::openSizeEditor()
{
    const Template& design = m_services.document.state().design();
    m_sizeWidth->setText(QString::number(design.width(), 'g', 6));
    m_sizeHeight->setText(QString::number(design.height(), 'g', 6));
    m_sizeButton->hide();
    m_sizeEditor->show();
    m_sizeWidth->setFocus();
    m_sizeWidth->selectAll();
}

bool DesignCanvas::sizeEditorOpen() const
{
    return m_sizeEditor->isVisibleTo(this);
}

void DesignCanvas::closeSizeEditor()
{
    m_sizeEditor->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_sizeEditor->hide();
    m_sizeButton->show();
}

void DesignCanvas::confirmSize()
{
    const auto size = parseLabelSize(m_sizeWidth->text().toStdString(), m_sizeHeight->text().toStdString());
    if (!size) {
        // Stays open so that the entry can be corrected.
        (m_sizeWidth->hasFocus() ? m_sizeWidth : m_sizeHeight)->selectAll();
        return;
    }
    if (isSingleCustomLabel(m_services.document.printSettings()))
        m_services.document.applyLabelSize(QStringLiteral("Custom size"), size->width, size->height);
    else
        m_services.document.updateTemplate(Json{{"width", size->width}, {"height", size->height}}, true);
    closeSizeEditor();
}

void DesignCanvas::addElement(const std::string& type, const std::string& shapeKind)
{
    const Template& design = m_services.document.state().design();
    const TemplateElement element =
        newToolbarElement(design, type, shapeKind, makerLinks().site.toStdString(), nowMs());
    m_services.document.updateTemplate(Json{{"elements", elementsWithAppended(design, element)}}, true);
    m_services.session.selectElement(element.id());
}

void DesignCanvas::addPicture(std::function<PictureOutcome()> prepare, bool pasted)
{
    placePictureLater(
        this, m_services.locale, std::move(prepare), [this, pasted](const PlacedPicture& picture) {
            const Template& design = m_services.document.state().design();
            const TemplateElement element =
                pictureElement(design, pictureDataAddress(picture).toStdString(),
                               double(picture.size.width()) / picture.size.height(), pasted, nowMs());
            m_services.document.updateTemplate(Json{{"elements", elementsWithAppended(design, element)}},
                                               true);
            m_services.session.selectElement(element.id());
        });
}

void DesignCanvas::uploadImage()
{
    host::OpenFileRequest request;
    request.title = uiText(m_services.locale, "editor.toolbar.upload_image", u"Upload Image");
    request.filter = QStringLiteral("Images (*.png *.jpg *.jpeg *.webp *.gif *.svg *.bmp)");
    const QStringList files = host::askOpenFiles(this, request);
    if (files.isEmpty())
        return;
    addPicture([path = files.front()] { return pictureFromFile(path); }, false);
}

void DesignCanvas::setLineOrientation(const std::string& orientation)
{
    const auto id = selectedId();
    if (!id)
        return;
    const Template& design = m_services.document.state().design();
    const TemplateElement line = design.elements()[*elementIndex(design, *id)];
    if (!isLineShape(line))
        return;
    const TemplateElement changed = withLineOrientation(line, orientation);
    m_services.document.updateTemplate(
        Json{{"elements",
              elementsWithChange(
                  design, *id,
                  Json{{"lineOrientation", orientation}, {"w", changed.w()}, {"h", changed.h()}})}},
        true);
}

QuickEditDialog* DesignCanvas::quickEditDialog() const
{
    return findChild<QuickEditDialog*>();
}

void DesignCanvas::openQuickEdit(const std::string& elementId)
{
    if (QuickEditDialog* open = quickEditDialog())
        open->close();
    auto* dialog = new QuickEditDialog(m_services, elementId, this);
    dialog->open();
    if (dialog->textInput()->isVisibleTo(dialog))
        dialog->textInput()->setFocus();
}

void DesignCanvas::undo()
{
    if (forwardToTextInput("undo"))
        return;
    if (m_services.document.state().canUndo())
        m_services.document.undo();
}

void DesignCanvas::redo()
{
    if (forwardToTextInput("redo"))
        return;
    if (m_services.document.state().canRedo())
        m_services.document.redo();
}

void DesignCanvas::copy()
{
    if (forwardToTextInput("copy"))
        return;
    const auto id = selectedId();
    if (!id)
        return;
    const Template& design = m_services.document.state().design();
    const TemplateElement element = design.elements()[*elementIndex(design, *id)];
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kElementMimeType),
                  QByteArray::fromStdString(elementClipboardText(element)));
    QApplication::clipboard()->setMimeData(data);
}

void DesignCanvas::cut()
{
    if (forwardToTextInput("cut"))
        return;
    const auto id = selectedId();
    if (!id)
        return;
    copy();
    deleteElement(*id);
}

void DesignCanvas::paste()
{
    if (forwardToTextInput("paste"))
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    const Template& design = m_services.document.state().design();
    const QString elementType = QString::fromLatin1(kElementMimeType);
    if (data->hasFormat(elementType)) {
        if (const auto element =
                elementFromClipboard(design, data->data(elementType).toStdString(), nowMs())) {
            m_services.document.updateTemplate(Json{{"elements", elementsWithAppended(design, *element)}},
                                               true);
            m_services.session.selectElement(element->id());
        }
        return;
    }
    for (const QString& format : data->formats()) {
        if (!format.contains(QLatin1String("image")))
            continue;
        QByteArray bytes = data->data(format);
        if (!bytes.isEmpty()) {
            addPicture([bytes, format] { return placedPicture(bytes, format); }, true);
            return;
        }
        // Platform clipboards may hand pictures over as an image object only.
        addPicture([image = qvariant_cast<QImage>(data->imageData())] { return placedPicture(image); }, true);
        return;
    }
    if (data->hasText()) {
        const BoundedText text = boundPastedText(data->text());
        if (const auto element = pastedTextElement(design, text.text.toStdString(), nowMs())) {
            m_services.document.updateTemplate(Json{{"elements", elementsWithAppended(design, *element)}},
                                               true);
            m_services.session.selectElement(element->id());
            if (text.shortened())
                showLimitNotice(this, ToastKind::Info, shortenedTextNotice(text), m_services.locale);
        }
    }
}

void DesignCanvas::duplicate()
{
    if (focusedTextInput())
        return;
    const auto id = selectedId();
    if (!id)
        return;
    const Template& design = m_services.document.state().design();
    const TemplateElement copy =
        duplicatedElement(design, design.elements()[*elementIndex(design, *id)], nowMs());
    m_services.document.updateTemplate(Json{{"elements", elementsWithAppended(design, copy)}}, true);
    m_services.session.selectElement(copy.id());
}

void DesignCanvas::deleteSelected()
{
    if (focusedTextInput())
        return;
    if (const auto id = selectedId())
        deleteElement(*id);
}

void DesignCanvas::deleteElement(const std::string& id)
{
    const Template& design = m_services.document.state().design();
    if (!elementIndex(design, id))
        return;
    const bool wasSelected = selectedId() == id;
    m_services.document.updateTemplate(Json{{"elements", elementsWithout(design, id)}}, true);
    if (wasSelected)
        m_services.session.selectElement(std::nullopt);
}

void DesignCanvas::nudge(int stepX, int stepY, bool large)
{
    if (focusedTextInput())
        return;
    const auto id = selectedId();
    if (!id)
        return;
    const EditorState& state = m_services.document.state();
    const Template& design = state.design();
    const FaceRect face = editableFace(design, state.sheetLayout().paper);
    const Offset offset = nudgeOffset(stepX, stepY, large, face.width, face.height);
    const TemplateElement element = design.elements()[*elementIndex(design, *id)];
    m_services.document.updateTemplate(
        Json{{"elements",
              elementsWithChange(design, *id,
                                 Json{{"x", element.x() + offset.dx}, {"y", element.y() + offset.dy}})}},
        true);
}

} // namespace tagsmith::ui
