/*
 * Builds the label designer's canvas and ties its controls to one shared document. Buttons and
 * menus change the document or the session, and the document's signals bring the result back:
 * refreshToolbar redraws the size, line and description parts, and a changed label size schedules
 * a new fit. The zoom lives in the label view, and setZoom is the path by which buttons, wheel and
 * fitting change it. Widgets are made first without translated texts; retranslate fills them in,
 * at construction and on each language change. Fitting waits on a short timer so that layouts can
 * settle.
 */
#include "ui/canvas/design_canvas.h"

#include "core/maker_links.h"
#include "editor/canvas_elements.h"
#include "editor/canvas_geometry.h"
#include "editor/design_commands.h"
#include "editor/pasted_content.h"
#include "host/dialogs.h"
#include "layout/sheet_presets.h"
#include "render/picture_cache.h"
#include "render/shapes.h"
#include "ui/canvas/label_view.h"
#include "ui/canvas/quick_edit_dialog.h"
#include "ui/canvas/save_status_button.h"
#include "ui/common/button_row.h"
#include "ui/common/icons.h"
#include "ui/common/placed_pictures.h"
#include "ui/common/screen_scale.h"
#include "ui/common/toast_area.h"
#include "ui/common/ui_text.h"
#include "ui/common/wheel_zoom.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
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

// Milliseconds since 1970 in UTC, so the value does not depend on the local time zone.
qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Lists the kinds whose icon has a different name. Any other kind falls through and is used as the
// icon name itself, so a new shape needs either an icon of its own name or a line here.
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

} // namespace

// m_actions has to exist before the body runs, because buildToolbar already puts its actions into
// menus.
DesignCanvas::DesignCanvas(EditorServices services, QWidget* parent)
    : QWidget(parent), m_services(services), m_actions(new EditActions(services, this)),
      m_view(new LabelView(services)), m_scroll(new QScrollArea(this)), m_fitTimer(new QTimer(this))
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
    m_toolbar = bar;
    // Installed only after buildToolbar has made m_status and m_toolbar is set: eventFilter
    // compares against the one and fitStatusToToolbar measures the other.
    bar->installEventFilter(this);

    // The view was made without a parent; the scroll area takes ownership of it here. Being
    // resizable, it fills the viewport when the label is smaller than that.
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
    m_zoomIn->setObjectName(QStringLiteral("zoomIn"));
    m_fit = toolButton(this, u"maximize");
    m_reset = new QToolButton(this);
    m_reset->setAutoRaise(true);
    m_reset->setText(QStringLiteral("1:1"));
    // The list type is spelled out because the entries mix QLabel and QToolButton, from which no
    // common type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{m_zoomOut, m_zoomLabel, m_zoomIn, m_fit, m_reset})
        zoomBar->addWidget(w);
    layout->addLayout(zoomBar);
    connect(m_zoomOut, &QToolButton::clicked, this, &DesignCanvas::zoomOut);
    connect(m_zoomIn, &QToolButton::clicked, this, &DesignCanvas::zoomIn);
    connect(m_fit, &QToolButton::clicked, this, &DesignCanvas::fitToScreen);
    connect(m_reset, &QToolButton::clicked, this, [this] { setZoom(1); });
    // Several wheel steps are worked out one after the other and applied once, so three steps end
    // at the same zoom as three clicks on the button. The result tells WheelZoom whether the zoom
    // really changed; it is false when the steps left it where it was.
    new WheelZoom(m_scroll, [this](int steps) {
        const double before = zoom();
        double next = before;
        for (int i = 0; i < std::abs(steps); ++i)
            next = steps > 0 ? zoomedIn(next) : zoomedOut(next);
        setZoom(next);
        return zoom() != before;
    });

    m_fitTimer->setSingleShot(true);
    m_fitTimer->setInterval(50); // the view has its final size by then
    connect(m_fitTimer, &QTimer::timeout, this, &DesignCanvas::fitToScreen);

    // The default action gives each button its icon, enabled state and click, so undo and redo
    // need no connections of their own. It also replaces the icon set in buildToolbar wherever the
    // action has one.
    m_undoButton->setDefaultAction(action(EditCommand::Undo));
    m_redoButton->setDefaultAction(action(EditCommand::Redo));
    m_view->setContextMenuActions(m_actions);

    connect(m_view, &LabelView::quickEditRequested, this,
            [this](const QString& id) { openQuickEdit(id.toStdString()); });
    connect(m_view, &LabelView::deleteRequested, this,
            [this](const QString& id) { deleteElement(id.toStdString()); });

    // The size is remembered before the signal is connected, so the first edit is compared with
    // the real label. templateChanged also comes for edits that leave the size alone; these only
    // refresh the toolbar and keep the zoom. A new width or height is fitted even if the user had
    // chosen a zoom.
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
    connect(document, &EditorDocument::labelSizeApplied, this, [this](const QString& name) {
        Toast toast;
        toast.kind = ToastKind::Success;
        toast.title = uiText(m_services.locale, "editor.canvas.applied_preset", u"Applied preset: ") + name;
        showToast(this, toast);
    });
    connect(&m_services.locale, &LocaleController::localeChanged, this, &DesignCanvas::retranslate);

    // Pictures given by address arrive later; the label is drawn again when one does.
    QPointer<LabelView> view = m_view;
    // The cache is shared and can outlive this canvas, so the callback holds a QPointer, which
    // turns null when the view is destroyed. The queued call through qApp moves the test and the
    // redraw to the GUI thread, where the view is also deleted, whichever thread reports the
    // picture.
    PictureCache::shared().setLoadedCallback([view](const QString&) {
        QMetaObject::invokeMethod(
            qApp,
            [view] {
                if (view)
                    view->invalidate();
            },
            Qt::QueuedConnection);
    });

    // Has to come after the last widget is made: it sets texts on the toolbar, the zoom controls,
    // the view and the save status without testing for null.
    retranslate();
    refreshToolbar();
    refreshZoom();
}

// Creates the toolbar's widgets from left to right and connects them, leaving tooltips and menu
// entries to retranslate. The shape and size menus stay empty until then.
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
    // With an instant popup a click opens the menu straight away; the button has no action of its
    // own.
    m_addShape->setPopupMode(QToolButton::InstantPopup);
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
    separator();
    buildArrangeGroup(bar, row);

    // Holds the H and V buttons together so that refreshToolbar can show or hide them, with their
    // caption, in one call.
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
    connect(m_lineH, &QToolButton::clicked, this,
            [this] { setSelectionLineOrientation(m_services.document, "horizontal"); });
    connect(m_lineV, &QToolButton::clicked, this,
            [this] { setSelectionLineOrientation(m_services.document, "vertical"); });

    // The stretch takes up the spare width, which keeps the save status and the label size at the
    // right-hand end.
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

    // The editor sits beside the size button in the same row, and only one of the two is shown at
    // a time: openSizeEditor and closeSizeEditor swap them.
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
    m_scaleContent = new QCheckBox(m_sizeEditor);
    m_scaleContent->setObjectName(QStringLiteral("scaleContent"));
    // The box and the session are bound both ways. Ticking the box sets the session, whose signal
    // calls setChecked(true) on a box that is already ticked; that emits nothing, so the round
    // ends there. A change made elsewhere in the session reaches the box the same way.
    connect(m_scaleContent, &QCheckBox::toggled, this,
            [this](bool on) { m_services.session.setScaleContentWithLabel(on); });
    connect(&m_services.session, &EditorSession::scaleContentChanged, m_scaleContent, &QCheckBox::setChecked);
    sizeRow->addWidget(m_scaleContent);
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
    // Limits Esc to the time when the focus is inside the size editor, so that the key keeps its
    // other uses in the window. The shortcut works only because the action is also added to
    // m_sizeEditor below.
    escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QAction::triggered, this, &DesignCanvas::closeSizeEditor);
    m_sizeEditor->addAction(escape);

    m_presetButton = toolButton(bar, u"chevron-down");
    m_presetMenu = new QMenu(this);
    m_presetButton->setMenu(m_presetMenu);
    m_presetButton->setPopupMode(QToolButton::InstantPopup);
    // Hides the small arrow Qt draws on buttons with a menu; this button's icon is already an
    // arrow.
    m_presetButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    m_addShape->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    row->addWidget(m_presetButton);
}

// Sets the translated texts, and rebuilds the shape and size menus because their entries carry
// texts too. It can run any number of times, so whatever it adds it must first clear.
void DesignCanvas::retranslate()
{
    const LocaleController& locale = m_services.locale;
    const auto tip = [](QAbstractButton* button, const QString& text) {
        button->setToolTip(text);
        button->setAccessibleName(text);
    };
    // Tries a key, then an older or shared fallback key, then the English text. The marker string
    // stands for "no text" because no translation would consist of it: if
    // "editor.toolbar.add_text" yields the marker, "editor.sidebar.elements.add_text" is asked,
    // with "Add Text" as the last resort.
    const auto either = [&](std::string_view key, std::string_view fallbackKey, QStringView english) {
        static const QString missing = QStringLiteral("\x01");
        const QString own = uiText(locale, key, missing);
        return own != missing ? own : uiText(locale, fallbackKey, english);
    };
    // The actions come first, since the accessible names of undo and redo are read from their
    // tooltips on the next lines.
    m_actions->retranslate();
    m_undoButton->setAccessibleName(action(EditCommand::Undo)->toolTip());
    m_redoButton->setAccessibleName(action(EditCommand::Redo)->toolTip());

    tip(m_addText, either("editor.toolbar.add_text", "editor.sidebar.elements.add_text", u"Add Text"));
    tip(m_addBarcode,
        either("editor.toolbar.add_barcode", "editor.sidebar.elements.add_barcode", u"Add Barcode"));
    tip(m_addQr, either("editor.toolbar.add_qr", "editor.sidebar.elements.add_qr", u"Add QR Code"));
    const QString addShape =
        either("editor.toolbar.add_shape", "editor.sidebar.elements.add_shape", u"Add Shape");
    tip(m_addShape, addShape);
    tip(m_upload, uiText(locale, "editor.toolbar.upload_image", u"Upload Image"));
    tip(m_alignButton, uiText(locale, "editor.arrange.align_menu", u"Align and distribute"));
    tip(m_orderButton, uiText(locale, "editor.arrange.order_menu", u"Turn and stacking order"));

    // Clearing deletes the entries the menu owns together with their connections, so a second
    // language change leaves neither duplicates nor stale handlers.
    m_shapeMenu->clear();
    m_shapeMenu->addSection(addShape);
    for (const ShapeKind& kind : shapeKinds()) {
        const std::string name = kind.kind;
        QAction* entry =
            m_shapeMenu->addAction(uiIcon(shapeIconName(name)), uiText(locale, "editor.canvas.shape_" + name,
                                                                       QString::fromStdString(kind.label)));
        // The kind is captured by value because the entry is triggered long after the loop has
        // ended.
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
    m_scaleContent->setText(uiText(locale, "editor.canvas.scale_content", u"Scale content"));
    m_scaleContent->setToolTip(uiText(locale, "editor.canvas.scale_content_tip",
                                      u"Font sizes follow the label when its size changes"));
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
        // The length is passed along with the data, so the name does not have to end in a zero
        // byte.
        const QString name = QString::fromUtf8(size.name.data(), qsizetype(size.name.size()));
        const double width = size.width, height = size.height;
        connect(m_presetMenu->addAction(name), &QAction::triggered, this, [this, name, width, height] {
            // The scaling choice is read when the entry is clicked, not when the menu is built, so
            // it follows the check box as it stands then.
            m_services.document.applyLabelSize(name, width, height,
                                               m_services.session.scaleContentWithLabel());
        });
    }

    tip(m_zoomOut, uiText(locale, "editor.toolbar.zoom_out", u"Zoom Out"));
    tip(m_zoomIn, uiText(locale, "editor.toolbar.zoom_in", u"Zoom In"));
    tip(m_fit, uiText(locale, "editor.toolbar.fit_to_screen", u"Fit to Screen"));
    tip(m_reset, uiText(locale, "editor.zoom.actual_size_tip",
                        u"Actual size (100 %): the label as large as it prints"));
    // The zoom label's accessible name is a translated text as well, so it is made anew here.
    refreshZoom();
    m_view->setAccessibleName(uiText(locale, "editor.canvas.label_view", u"Label"));
    m_status->retranslate();
    refreshToolbar();
}

void DesignCanvas::buildArrangeGroup(QWidget* bar, QHBoxLayout* row)
{
    // The commands of Edit > Arrange in two menus: lining up, and turning and stacking.
    m_alignMenu = new QMenu(this);
    m_orderMenu = new QMenu(this);
    // Each call adds one group and closes it with a separator. QMenu does not show a separator at
    // the end of a menu, so the last group needs no special case.
    const auto add = [this](QMenu* menu, std::initializer_list<EditCommand> commands) {
        for (const EditCommand c : commands)
            menu->addAction(action(c));
        menu->addSeparator();
    };
    add(m_alignMenu, {EditCommand::AlignLeft, EditCommand::AlignCentre, EditCommand::AlignRight,
                      EditCommand::AlignTop, EditCommand::AlignMiddle, EditCommand::AlignBottom});
    add(m_alignMenu,
        {EditCommand::DistributeHorizontally, EditCommand::DistributeVertically, EditCommand::CentreOnLabel});
    add(m_orderMenu, {EditCommand::RotateRight, EditCommand::RotateLeft, EditCommand::FlipHorizontal,
                      EditCommand::FlipVertical});
    add(m_orderMenu, {EditCommand::BringToFront, EditCommand::BringForward, EditCommand::SendBackward,
                      EditCommand::SendToBack});
    add(m_orderMenu, {EditCommand::Lock, EditCommand::Unlock});
    m_alignButton = toolButton(bar, u"align-start-vertical");
    m_orderButton = toolButton(bar, u"layers");
    m_alignButton->setObjectName(QStringLiteral("alignMenuButton"));
    m_orderButton->setObjectName(QStringLiteral("orderMenuButton"));
    for (const auto& [button, menu] :
         {std::pair{m_alignButton, m_alignMenu}, std::pair{m_orderButton, m_orderMenu}}) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
        row->addWidget(button);
    }
}

// Returns the shared QAction, not a copy: enabling or renaming it shows in every menu and button
// that holds it.
QAction* DesignCanvas::action(EditCommand command) const
{
    return m_actions->action(command);
}

// Brings the toolbar in line with the document. It only reads the document, so it can be called
// from its signals without setting off another change.
void DesignCanvas::refreshToolbar()
{
    const EditorState& state = m_services.document.state();
    const Template& design = state.design();
    // Six significant digits without trailing zeros: 50.0 is shown as "50" and 57.15 as "57.15".
    // openSizeEditor uses the same format, so the fields open with the numbers the button showed.
    m_sizeButton->setText(
        QStringLiteral("%1mm x %2mm")
            .arg(QString::number(design.width(), 'g', 6), QString::number(design.height(), 'g', 6)));
    const ElementIds selected = selectedElementsIn(state);
    bool line = false;
    // The H and V buttons apply to exactly one selected line; with two lines selected the group is
    // hidden. The index is used without a test, which relies on selectedElementsIn returning only
    // ids that are in the design.
    if (selected.size() == 1) {
        const TemplateElement element = design.elements()[*elementIndex(design, selected.front())];
        line = isLineShape(element);
        if (line) {
            // Anything other than "vertical" counts as horizontal, so one of the two buttons is
            // checked whatever the element holds.
            const bool vertical = element.lineOrientation() == "vertical";
            m_lineH->setChecked(!vertical);
            m_lineV->setChecked(vertical);
        }
        m_view->setAccessibleDescription(QString::fromStdString(elementBadgeText(element)));
    } else {
        // Without a single selected element the description is emptied, or a screen reader would
        // go on naming the previous one.
        m_view->setAccessibleDescription({});
    }
    m_lineGroup->setVisible(line);
}

double DesignCanvas::zoom() const
{
    return m_view->zoom();
}

// Marks the zoom as the user's own by clearing m_followsFit, after which resizing the window
// leaves it alone. refreshZoom then reads the value back from the view, so the label shows the
// zoom actually in use.
void DesignCanvas::setZoom(double zoom)
{
    // A zoom chosen before a pending fit runs is the user's: the fit must not undo it.
    m_fitTimer->stop();
    m_view->setZoom(zoom);
    m_followsFit = false;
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

// Works from the viewport in pixels, the label in millimetres and the screen's pixels per
// millimetre. When fitZoom gives no value the zoom stays as it is, but fitting remains switched
// on, so the next resize tries again.
void DesignCanvas::fitToScreen()
{
    const Template& design = m_services.document.state().design();
    const QSize view = m_scroll->viewport()->size();
    if (const auto z =
            fitZoom(view.width(), view.height(), design.width(), design.height(), screenPixelsPerMm(*m_view)))
        setZoom(*z);
    // Must follow setZoom, which clears the flag; set earlier, it would be lost and later resizes
    // would no longer fit the label.
    m_followsFit = true;
}

// Call after each change of zoom. A zoom of 1 reads "100%", and each button is disabled once its
// limit is reached.
void DesignCanvas::refreshZoom()
{
    m_zoomLabel->setText(QString::number(zoomPercent(zoom())) + QLatin1Char('%'));
    m_zoomLabel->setAccessibleName(zoomLevelName(m_services.locale, m_zoomLabel->text()));
    m_zoomIn->setEnabled(zoom() < kMaxCanvasZoom);
    m_zoomOut->setEnabled(zoom() > kMinCanvasZoom);
}

// Starting a running timer begins its 50 ms again, so a burst of changes ends in one fit: resizes
// at 0, 20 and 40 ms lead to a single fit at about 90 ms.
void DesignCanvas::scheduleFit()
{
    m_fitTimer->start();
}

void DesignCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A window made larger or smaller (or the sidebar dragged) fits the label again, unless
    // the user chose a zoom of their own.
    if (m_fitted && m_followsFit)
        scheduleFit();
}

// Resize covers a change of the toolbar's own width; LayoutRequest covers changes inside it, such
// as the line group appearing or a longer label size. The event is only observed and still reaches
// the toolbar.
bool DesignCanvas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_toolbar && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        fitStatusToToolbar();
    return QWidget::eventFilter(watched, event);
}

void DesignCanvas::fitStatusToToolbar()
{
    // A narrow canvas (1024 px, German) shows the save status as its dot alone, the status in
    // its tooltip, so that the label size beside it stays whole.
    const int others = m_toolbar->layout()->sizeHint().width() - m_status->sizeHint().width();
    const bool room = others + widthBesideIcon(m_status) <= m_toolbar->width();
    m_status->setToolButtonStyle(room ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

// Only the first show fits the label; hiding the canvas and showing it again keeps the zoom.
void DesignCanvas::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_fitted) {
        m_fitted = true;
        scheduleFit();
    }
}

// Fills the fields from the document each time it opens, so an entry that was cancelled earlier
// does not come back.
void DesignCanvas::openSizeEditor()
{
    const Template& design = m_services.document.state().design();
    m_scaleContent->setChecked(m_services.session.scaleContentWithLabel());
    m_sizeWidth->setText(QString::number(design.width(), 'g', 6));
    m_sizeHeight->setText(QString::number(design.height(), 'g', 6));
    m_sizeButton->hide();
    m_sizeEditor->show();
    m_sizeWidth->setFocus();
    m_sizeWidth->selectAll();
}

bool DesignCanvas::sizeEditorOpen() const
{
    // Asks whether the editor is shown within the canvas, which is also true while the window
    // itself is hidden or not yet shown.
    return m_sizeEditor->isVisibleTo(this);
}

// Leaves the document untouched. Cancel and Esc call it directly, and confirmSize calls it after
// the new size has been applied.
void DesignCanvas::closeSizeEditor()
{
    m_sizeEditor->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_sizeEditor->hide();
    m_sizeButton->show();
}

// Reached by Return in either field and by the tick button. The document changes only if both
// entries parse as a label size.
void DesignCanvas::confirmSize()
{
    const auto size = parseLabelSize(m_sizeWidth->text().toStdString(), m_sizeHeight->text().toStdString());
    if (!size) {
        // Stays open so that the entry can be corrected.
        (m_sizeWidth->hasFocus() ? m_sizeWidth : m_sizeHeight)->selectAll();
        return;
    }
    // With a single custom label the size goes through applyLabelSize, the same call the size menu
    // makes. Otherwise a resized design is built from the current one and handed over as a
    // LabelSize edit. Both ways honour the scaling choice.
    if (isSingleCustomLabel(m_services.document.printSettings()))
        m_services.document.applyLabelSize(QStringLiteral("Custom size"), size->width, size->height,
                                           m_services.session.scaleContentWithLabel());
    else
        m_services.document.editDesign(withLabelSize(m_services.document.state().design(), size->width,
                                                     size->height,
                                                     m_services.session.scaleContentWithLabel()),
                                       EditStep::LabelSize);
    closeSizeEditor();
}

// The shape menu passes one of the kinds from shapeKinds(); the text, barcode and QR buttons leave
// shapeKind empty.
void DesignCanvas::addElement(const std::string& type, const std::string& shapeKind)
{
    addElements(m_services.document, {newToolbarElement(m_services.document.state().design(), type, shapeKind,
                                                        makerLinks().site.toStdString(), nowMs())});
}

// Since prepare runs on another thread, it must own what it reads and keep away from widgets;
// uploadImage, for one, captures its path by value.
void DesignCanvas::addPicture(std::function<PictureOutcome()> prepare, bool pasted)
{
    placePictureElement(m_services, this, std::move(prepare), pasted);
}

void DesignCanvas::uploadImage()
{
    host::OpenFileRequest request;
    request.title = uiText(m_services.locale, "editor.toolbar.upload_image", u"Upload Image");
    request.filter = QStringLiteral("Images (*.png *.jpg *.jpeg *.webp *.gif *.svg *.bmp)");
    // An empty list means that no file was chosen, and nothing is added. Of several files only the
    // first is used.
    const QStringList files = host::askOpenFiles(this, request);
    if (files.isEmpty())
        return;
    addPicture([path = files.front()] { return pictureFromFile(path); }, false);
}

// No pointer is kept: the dialog is looked up among the children, which is why openQuickEdit has
// to pass this canvas as its parent. Returns null when there is none.
QuickEditDialog* DesignCanvas::quickEditDialog() const
{
    return findChild<QuickEditDialog*>();
}

void DesignCanvas::openQuickEdit(const std::string& elementId)
{
    // An earlier dialog is closed first, so that two of them do not edit side by side.
    if (QuickEditDialog* open = quickEditDialog())
        open->close();
    auto* dialog = new QuickEditDialog(m_services, elementId, this);
    // open() returns at once instead of waiting for the dialog to end, so the focus can be set
    // afterwards. The text field gets it only if the dialog shows that field for this element.
    dialog->open();
    if (dialog->textInput()->isVisibleTo(dialog))
        dialog->textInput()->setFocus();
}

void DesignCanvas::deleteElement(const std::string& id)
{
    // The round button deletes the element it sits on, whatever else is selected.
    m_services.document.setSelectedElementId(id);
    // deleteSelection takes its target from the document, so the selection has to be set before
    // it. What was selected earlier is not restored.
    deleteSelection(m_services.document);
}

} // namespace tagsmith::ui
