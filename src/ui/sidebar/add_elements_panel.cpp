/*
 * Builds the panel that puts new elements on the label and keeps its column chips in step with the
 * document. Fixed elements go through the session, while columns and the suggested layout are
 * computed as a whole new design that applyPlacement() stores and selects from. Pictures take a
 * detour through a file dialog and a later callback. The chips are a snapshot of rows, design and
 * selected product, so refreshColumns() has to run again when one of these changes.
 */
#include "ui/sidebar/add_elements_panel.h"

#include "data/column_rules.h"
#include "editor/element_edits.h"
#include "editor/element_properties.h"
#include "host/dialogs.h"
#include "i18n/locales.h"
#include "render/shapes.h"
#include "ui/common/icons.h"
#include "ui/common/placed_pictures.h"
#include "ui/common/ui_text.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace tagsmith::ui {

namespace {

// Text has no branch of its own: it shares the fallback with kinds not named here.
QString iconForKind(const std::string& kind)
{
    if (kind == "barcode")
        return QStringLiteral("barcode");
    if (kind == "qrcode")
        return QStringLiteral("qr-code");
    if (kind == "image")
        return QStringLiteral("image");
    return QStringLiteral("type");
}

// The table is built once, on the first call. A shape kind without an entry still gets an icon,
// the general one of the Shape button.
QString iconForShape(const std::string& kind)
{
    static const std::map<std::string, QString> icons = {
        {"rect", QStringLiteral("square")},        {"ellipse", QStringLiteral("circle")},
        {"line", QStringLiteral("minus")},         {"triangle", QStringLiteral("triangle")},
        {"diamond", QStringLiteral("diamond")},    {"starburst", QStringLiteral("star")},
        {"arrow", QStringLiteral("arrow-right")},  {"ribbon", QStringLiteral("ribbon")},
        {"tag-hole", QStringLiteral("circle-dot")}};
    const auto it = icons.find(kind);
    return it == icons.end() ? QStringLiteral("shapes") : it->second;
}

} // namespace

void AddElementsPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrangeAddButtons();
}

void AddElementsPanel::arrangeAddButtons()
{
    // The widest name decides for all buttons, since the columns are to be equally wide; 16 px are
    // added for the space around the text.
    int widest = 0;
    for (const QToolButton* button : m_addButtons)
        widest = std::max(widest, button->fontMetrics().horizontalAdvance(button->text()) + 16);
    const int spacing = m_addGrid->spacing();
    // Three columns have two gaps between them. With a spacing of 4 and a widest name of 90 px, a
    // width of 278 gives (278 - 8) / 3 = 90 and three columns; at 277 the whole-number division
    // gives 89 and the buttons stand two a row.
    const int columns = width() <= 0 || (width() - 2 * spacing) / 3 >= widest ? 3 : 2;
    // Resizing calls this often, so the grid is touched only when the count changes. m_addColumns
    // starts at 0, which makes the first call lay the buttons out.
    if (columns == m_addColumns)
        return;
    m_addColumns = columns;
    // removeWidget() takes a button out of the grid but does not delete it. All are taken out
    // before the first is placed again, so that no button keeps its old cell.
    for (QToolButton* button : m_addButtons)
        m_addGrid->removeWidget(button);
    // Cells fill row by row: button 3 goes to row 1, column 0 with three columns, and to row 1,
    // column 1 with two.
    for (std::size_t i = 0; i < m_addButtons.size(); ++i)
        m_addGrid->addWidget(m_addButtons[i], int(i) / columns, int(i) % columns);
}

AddElementsPanel::AddElementsPanel(EditorServices services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("addElementsPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* heading = new QLabel(text("editor.sidebar.fields.add_to_canvas", u"Add to canvas"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("columnCount"));
    m_badge->setForegroundRole(QPalette::PlaceholderText);
    auto* top = new QHBoxLayout;
    top->addWidget(heading, 1);
    top->addWidget(m_badge);
    layout->addLayout(top);
    auto* description =
        new QLabel(text("editor.sidebar.fields.add_to_canvas_description",
                        u"Add fixed elements or click an imported column to place live data on the label."),
                   this);
    description->setWordWrap(true);
    description->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(description);

    m_addGrid = new QGridLayout;
    m_addGrid->setSpacing(4);
    const auto addButton = [&](const char* name, const QString& icon, const QString& label) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setIcon(uiIcon(icon));
        button->setIconSize(QSize(18, 18));
        button->setText(label);
        button->setAccessibleName(label);
        button->setToolTip(label);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Narrower than its name only in the instant before the buttons stand two a row.
        button->setMinimumWidth(0);
        // The order of the addButton() calls is the order in the grid, as arrangeAddButtons()
        // places the buttons by their index here.
        m_addButtons.push_back(button);
        return button;
    };
    // The handlers below keep a copy of this lambda, because the local one ends with the
    // constructor; the copy holds nothing but the panel's pointer.
    const auto addType = [this](const std::string& type) {
        m_services.session.addElementFromPanel(type, {}, QDateTime::currentMSecsSinceEpoch());
    };
    connect(addButton("addText", QStringLiteral("type"), text("editor.sidebar.elements.add_text", u"Text")),
            &QToolButton::clicked, this, [addType] { addType("text"); });
    connect(
        addButton("addImage", QStringLiteral("image"), text("editor.sidebar.elements.add_image", u"Image")),
        &QToolButton::clicked, this, [this] { addImage(); });
    connect(addButton("addBarcode", QStringLiteral("barcode"),
                      text("editor.sidebar.elements.add_barcode", u"Barcode")),
            &QToolButton::clicked, this, [addType] { addType("barcode"); });
    connect(addButton("addQr", QStringLiteral("qr-code"), text("editor.sidebar.elements.add_qr", u"QR")),
            &QToolButton::clicked, this, [addType] { addType("qrcode"); });
    QToolButton* shape =
        addButton("addShape", QStringLiteral("shapes"), text("editor.sidebar.elements.add_shape", u"Shape"));
    // A click opens the menu straight away, so the button needs no clicked handler; the menu's
    // actions add the shapes.
    shape->setPopupMode(QToolButton::InstantPopup);
    auto* shapes = new QMenu(shape);
    for (const ShapeKind& kind : shapeKinds()) {
        QAction* action =
            shapes->addAction(uiIcon(iconForShape(kind.kind)), QString::fromStdString(kind.label));
        action->setObjectName(QStringLiteral("shape_") + QString::fromStdString(kind.kind));
        // The handler runs long after the loop, so it gets its own copy of the kind instead of a
        // reference to the loop variable.
        const std::string id = kind.kind;
        connect(action, &QAction::triggered, this, [this, id] {
            m_services.session.addElementFromPanel("shape", {}, QDateTime::currentMSecsSinceEpoch(), id);
        });
    }
    shape->setMenu(shapes);
    // The grid is still empty here: addButton() only collects the buttons, and this call places
    // them once all names are known.
    arrangeAddButtons();
    layout->addLayout(m_addGrid);

    m_suggested =
        new QPushButton(uiIcon(u"sparkles"),
                        text("editor.sidebar.fields.add_suggested_layout", u"Add suggested layout"), this);
    m_suggested->setObjectName(QStringLiteral("addSuggestedLayout"));
    // The layout is worked out from the document at the time of the click, not from what the chips
    // last showed. Without a placement nothing is edited or selected.
    connect(m_suggested, &QPushButton::clicked, this, [this] {
        const EditorState& state = m_services.document.state();
        const auto placement =
            addSuggestedLayout(state.design(), state.products(), state.ui().selectedProductId,
                               QDateTime::currentMSecsSinceEpoch(), qlocaleFor(m_services.locale.locale()));
        if (placement)
            applyPlacement(placement->design, placement->selectElementId);
    });
    layout->addWidget(m_suggested);
    // The chips have a container of their own so that refreshColumns() can hide the whole block
    // when there are no columns.
    m_chips = new QWidget(this);
    m_chipGrid = new QGridLayout(m_chips);
    m_chipGrid->setContentsMargins(0, 0, 0, 0);
    m_chipGrid->setSpacing(4);
    layout->addWidget(m_chips);
    refreshColumns();
}

QString AddElementsPanel::text(std::string_view key, QStringView english) const
{
    return uiText(m_services.locale, key, english);
}

void AddElementsPanel::refreshColumns()
{
    const EditorState& state = m_services.document.state();
    const std::vector<std::string> columns =
        bindableColumns(state.products(), state.design(), qlocaleFor(m_services.locale.locale()));
    const std::vector<std::string> bound = boundFieldsOf(state.design());
    m_badge->setText(columns.empty() ? QString() : QString::number(columns.size()));
    m_badge->setAccessibleName(m_badge->text());
    m_suggested->setVisible(!columns.empty());
    m_suggested->setEnabled(canAddSuggestedLayout(state.design(), state.products()));
    m_chips->setVisible(!columns.empty());

    // A chip's own click lands here (placing a column changes the design): delete the old
    // chips once their handlers have returned.
    while (QLayoutItem* item = m_chipGrid->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // deleteLater() waits for the event loop, so the old chip is hidden at once to keep it
            // from showing among the new ones.
            old->hide();
            // The new chip for the same column gets the same object name; clearing the old one
            // keeps a search by name from finding the chip about to go.
            old->setObjectName(QString());
            old->deleteLater();
        }
        // takeAt() hands over the layout item, which the caller has to delete; that does not
        // delete the widget in it.
        delete item;
    }
    const QString placeTip =
        text("editor.sidebar.fields.add_as_title", u"Click to place this column on the label");
    int index = 0;
    for (const std::string& column : columns) {
        // The value from the selected product helps to guess the column's kind, and so the icon,
        // and serves as the tooltip. When it is empty the tooltip explains the click instead.
        const std::string sample = sampleText(state.products(), state.ui().selectedProductId, column);
        const std::string kind = guessColumnKind(column, sample);
        auto* chip = new QToolButton(m_chips);
        chip->setObjectName(QStringLiteral("chip_") + QString::fromStdString(column));
        chip->setIcon(uiIcon(iconForKind(kind)));
        chip->setText(QString::fromStdString(column));
        chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        chip->setAccessibleName(chip->text());
        chip->setToolTip(sample.empty() ? placeTip : QString::fromStdString(sample));
        const bool isBound = std::find(bound.begin(), bound.end(), column) != bound.end();
        chip->setProperty("bound", isBound);
        if (isBound)
            chip->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid #16a34a; border-radius: 4px;"
                                               " background: rgba(22, 163, 74, 0.12); padding: 3px; }"));
        connect(chip, &QToolButton::clicked, this, [this, column] { placeColumn(column); });
        // Two chips a row: index 3 lands in row 1, column 1.
        m_chipGrid->addWidget(chip, index / 2, index % 2);
        ++index;
    }
}

// Repeats the sample and the guess made for the chip, but with the rows and the selected product
// as they are at the click.
void AddElementsPanel::placeColumn(const std::string& column)
{
    const EditorState& state = m_services.document.state();
    const std::string sample = sampleText(state.products(), state.ui().selectedProductId, column);
    const ColumnPlacement placement = placeColumnElement(
        state.design(), column, guessColumnKind(column, sample), sample, QDateTime::currentMSecsSinceEpoch());
    // When nothing was added the design is left alone, so no editing step is made; only the
    // selection moves to the element the placement names.
    if (placement.added)
        applyPlacement(placement.design, placement.selectElementId);
    else
        m_services.session.selectElement(placement.selectElementId);
    // Needed for the branch that only selects; applyPlacement() has already switched the view in
    // the other.
    m_services.document.setViewMode(ViewMode::Single);
}

void AddElementsPanel::applyPlacement(const Template& design, const std::string& selectId)
{
    // The design goes in before the selection, because the new element's id is not in the document
    // until then.
    m_services.document.editDesign(design, EditStep::Add);
    m_services.session.selectElement(selectId);
    m_services.document.setViewMode(ViewMode::Single);
}

void AddElementsPanel::addImage(const std::optional<std::string>& replaceElementId)
{
    const QStringList files = host::askOpenFiles(
        this, {text("editor.toolbar.upload_image", u"Upload image"),
               QStringLiteral("Images (*.png *.jpg *.jpeg *.webp *.gif *.svg)"), false, false});
    // An empty list means no file was chosen, and the document stays as it is.
    if (files.isEmpty())
        return;
    // Reading the file and using the picture are handed over as two functions. Both capture
    // copies, since the file list and the caller's argument may be gone when they run.
    placePictureLater(
        this, m_services.locale, [path = files.front()] { return pictureFromFile(path); },
        [this, replaceElementId](const PlacedPicture& picture) {
            const std::string address = pictureDataAddress(picture).toStdString();
            if (replaceElementId) {
                // The design is read when the picture is ready rather than when the dialog opened,
                // so edits made in between are kept. Selection and view are not touched here.
                m_services.document.editDesign(
                    withReplacedPicture(m_services.document.state().design(), *replaceElementId, address),
                    EditStep::EditContent);
                return;
            }
            // The last argument is the picture's width divided by its height: 800 × 400 gives 2.0.
            // The cast comes before the division, as whole numbers would turn 400 / 800 into 0.
            m_services.session.addElementFromPanel("image", address, QDateTime::currentMSecsSinceEpoch(),
                                                   "rect",
                                                   double(picture.size.width()) / picture.size.height());
        });
}

} // namespace tagsmith::ui
