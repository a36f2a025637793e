/*
 * Builds and refreshes the sheet's geometry (grid, label size, margins) and carries values between
 * the fields and the document. An edited field sends its number, with a fresh PrintPanelInput, to
 * the panel's rules; their answer can replace m_state, update the document's print options, or
 * both. Document signals lead back to showModel(), which fills the sections again under the base
 * class's guard, so values written by code are not taken for edits. Mode, lock and margin errors
 * live in m_state, not in the document. The widget pointers have no initial value, so building
 * must come before the first refresh.
 */
#include "ui/sidebar/print_settings_tab.h"

#include "catalog/template_catalog.h"
#include "ui/common/icons.h"
#include "ui/sidebar/property_widgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tagsmith::ui {

namespace {

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// An empty style sheet removes the border again, so callers pass both outcomes. The call replaces
// whatever style sheet the field had.
void setErrorLook(QWidget* field, bool error)
{
    field->setStyleSheet(error ? QStringLiteral("border: 1px solid #dc2626; border-radius: 3px;")
                               : QString());
}

// Rounds to hundredths for display: 3.756 becomes 375.6, then 376, then 3.76. The document's own
// value is not changed by this.
double round2(double value)
{
    return std::round(value * 100) / 100;
}

// The title starts without text; the refresh functions set it, so each refresh looks the wording
// up again.
QLabel* sectionTitle(QWidget* parent)
{
    auto* title = new QLabel(parent);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    return title;
}

// Two fields side by side under their captions, in rows `row` and `row` + 1 of the grid.
QGridLayout* fieldPair(QLabel* firstLabel, QWidget* first, QLabel* secondLabel, QWidget* second,
                       QGridLayout* grid = nullptr, int row = 0)
{
    // A grid made here has no parent yet, so the caller must add it to a layout, which then owns
    // it. Passing the grid in again with row 2 puts a second pair in rows 2 and 3, right below the
    // first.
    if (!grid)
        grid = new QGridLayout;
    grid->addWidget(firstLabel, row, 0, Qt::AlignLeft);
    grid->addWidget(secondLabel, row, 1, Qt::AlignLeft);
    grid->addWidget(first, row + 1, 0, Qt::AlignLeft);
    grid->addWidget(second, row + 1, 1, Qt::AlignLeft);
    // The empty third column takes the spare width, which keeps both fields together on the left.
    grid->setColumnStretch(2, 1);
    return grid;
}

} // namespace

PrintSettingsTab::PrintSettingsTab(EditorServices services, QWidget* parent) : PropertyPanel(services, parent)
{
    setObjectName(QStringLiteral("printSettingsTab"));
    QVBoxLayout* layout = panelLayout();
    // Each call appends to the same layout, so the order of calls is the order on screen.
    buildSheetChoice(layout);
    buildMarks(layout);
    buildCopies(layout);
    buildStartSlot(layout);
    layout->addWidget(separator(this));
    buildGrid(layout);
    layout->addWidget(separator(this));
    buildLabelSize(layout);
    layout->addWidget(separator(this));
    buildMargins(layout);
    layout->addStretch(1);

    // A document change can bring a paper that no longer suits the panel's mode, so the mode is
    // worked out again before anything is shown. The rest of m_state, such as the lock, is kept,
    // unlike in reopen().
    const auto follow = [this] {
        m_state.mode = modeForPaper(m_state.mode, m_services.document.printSettings());
        showModel();
    };
    connect(&m_services.document, &EditorDocument::sheetChanged, this, follow);
    connect(&m_services.document, &EditorDocument::templateChanged, this, follow);
    connect(&m_services.document, &EditorDocument::printChoicesChanged, this, follow);
    connect(&m_services.document, &EditorDocument::productsChanged, this, follow);
    // The first fill, which needs all the sections above to exist.
    reopen();
}

// The caption starts empty. The buddy given here is how setLabel() later finds the field that the
// caption names.
QLabel* PrintSettingsTab::label(QWidget* buddy)
{
    auto* l = new QLabel(this);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QLabel* PrintSettingsTab::help()
{
    auto* l = new QLabel(this);
    // Wrapping lets a long translation grow downwards instead of widening the panel.
    l->setWordWrap(true);
    l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

// The line starts hidden, so it takes no room in the layout until it is shown.
QLabel* PrintSettingsTab::problem(const char* objectName)
{
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(objectName));
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #b45309;"));
    l->hide();
    return l;
}

// Groups widgets so they can be shown or hidden as one. Adding them to the layout makes the holder
// their parent, so they are deleted with it.
QWidget* PrintSettingsTab::column(std::initializer_list<QWidget*> widgets)
{
    auto* holder = new QWidget(this);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return holder;
}

// Sets the visible caption and the field's accessible name together, so the two cannot drift apart
// in another language. A label without a buddy just gets its text.
void PrintSettingsTab::setLabel(QLabel* label, const QString& value)
{
    label->setText(value);
    if (QWidget* buddy = label->buddy())
        buddy->setAccessibleName(value);
}

void PrintSettingsTab::buildGrid(QVBoxLayout* layout)
{
    m_sheetTitle = sectionTitle(this);
    layout->addWidget(m_sheetTitle);
    m_rows = new NumberEdit(kMinGridEntry, kMaxGridEntry, 1, this);
    m_rows->setObjectName(QStringLiteral("rows"));
    m_cols = new NumberEdit(kMinGridEntry, kMaxGridEntry, 1, this);
    m_cols->setObjectName(QStringLiteral("cols"));
    m_gapX = new NumberEdit(0, kMaxGapEntry, 0.1, this);
    m_gapX->setObjectName(QStringLiteral("gapX"));
    m_gapY = new NumberEdit(0, kMaxGapEntry, 0.1, this);
    m_gapY->setObjectName(QStringLiteral("gapY"));
    m_rowsLabel = label(m_rows);
    m_colsLabel = label(m_cols);
    m_gapXLabel = label(m_gapX);
    m_gapYLabel = label(m_gapY);
    QGridLayout* grid = fieldPair(m_rowsLabel, m_rows, m_colsLabel, m_cols);
    // Reuses the grid of the first pair, so the gap fields line up in the same columns as rows and
    // columns.
    fieldPair(m_gapXLabel, m_gapX, m_gapYLabel, m_gapY, grid, 2);
    layout->addLayout(grid);
    const std::pair<NumberEdit*, GridField> gridFields[] = {{m_rows, GridField::Rows},
                                                            {m_cols, GridField::Cols},
                                                            {m_gapX, GridField::GapX},
                                                            {m_gapY, GridField::GapY}};
    for (const auto& [field, which] : gridFields) {
        // Before C++20 a lambda cannot capture a structured binding, so the value is copied to a
        // plain variable. It is then captured by value because the table is gone when the signal
        // fires.
        const GridField gridField = which;
        connect(field, &NumberEdit::edited, this, [this, gridField](double value, bool) {
            // Grid rules answer with an update only, so m_state stays as it is and showModel() is
            // not called here. Fields that change as a result are shown again through the
            // document's signals.
            if (!refreshing())
                applyUpdate(gridValueEntered(m_state, gridField, value, input()));
        });
    }
    m_overflow = new QLabel(this);
    m_overflow->setObjectName(QStringLiteral("overflowWarning"));
    m_overflow->setWordWrap(true);
    m_overflow->setStyleSheet(QStringLiteral("color: #dc2626;"));
    layout->addWidget(m_overflow);
}

void PrintSettingsTab::buildLabelSize(QVBoxLayout* layout)
{
    m_sizeTitle = sectionTitle(this);
    m_lock = new QToolButton(this);
    m_lock->setObjectName(QStringLiteral("lockDimensions"));
    m_lock->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_affects = new QLabel(this);
    m_affects->setForegroundRole(QPalette::Highlight);
    // The badge goes under the title: beside it and the lock it crowds long languages.
    auto* sizeTop = new QHBoxLayout;
    sizeTop->addWidget(m_sizeTitle);
    sizeTop->addStretch(1);
    sizeTop->addWidget(m_lock);
    layout->addLayout(sizeTop);
    layout->addWidget(m_affects);
    m_sizeDescription = help();
    layout->addWidget(m_sizeDescription);
    connect(m_lock, &QToolButton::clicked, this, [this] {
        // The lock is panel state and nothing goes to the document, so no signal would bring a
        // refresh; showModel() has to be called here.
        m_state.locked = !m_state.locked;
        showModel();
    });
    // The lower limit keeps a side from becoming zero: a typed 0 is not reported, and when editing
    // ends it is clamped to 0.1 and reported as that.
    m_width = new NumberEdit(0.1, 2000, 0.1, this);
    m_width->setObjectName(QStringLiteral("tagWidth"));
    m_height = new NumberEdit(0.1, 2000, 0.1, this);
    m_height->setObjectName(QStringLiteral("tagHeight"));
    m_widthLabel = label(m_width);
    m_heightLabel = label(m_height);
    layout->addLayout(fieldPair(m_widthLabel, m_width, m_heightLabel, m_height));
    // Size and margin entries go through apply() because their answer carries a new panel state as
    // well as a possible update.
    connect(m_width, &NumberEdit::edited, this, [this](double value, bool) {
        if (!refreshing())
            apply(labelDimensionEntered(m_state, LabelDimension::Width, value, input()));
    });
    connect(m_height, &NumberEdit::edited, this, [this](double value, bool) {
        if (!refreshing())
            apply(labelDimensionEntered(m_state, LabelDimension::Height, value, input()));
    });
}

void PrintSettingsTab::buildMargins(QVBoxLayout* layout)
{
    m_marginsTitle = sectionTitle(this);
    layout->addWidget(m_marginsTitle);
    // The range of 0 to 500 only bounds what can be entered. Whether a margin is too small is told
    // by the error flags in m_state, which refreshMargins() reads.
    m_top = new NumberEdit(0, 500, 0.1, this);
    m_top->setObjectName(QStringLiteral("marginTop"));
    m_left = new NumberEdit(0, 500, 0.1, this);
    m_left->setObjectName(QStringLiteral("marginLeft"));
    m_topLabel = label(m_top);
    m_leftLabel = label(m_left);
    m_topError = help();
    // The style sheet colour takes the place of the placeholder colour that help() sets.
    m_topError->setStyleSheet(QStringLiteral("color: #dc2626;"));
    m_leftError = help();
    m_leftError->setStyleSheet(QStringLiteral("color: #dc2626;"));
    QGridLayout* margins = fieldPair(m_topLabel, m_top, m_leftLabel, m_left);
    // Each message spans all three columns, so its text can use the stretching one too, and has
    // its own row, so both can be shown at once.
    margins->addWidget(m_topError, 2, 0, 1, 3);
    margins->addWidget(m_leftError, 3, 0, 1, 3);
    layout->addLayout(margins);
    connect(m_top, &NumberEdit::edited, this, [this](double value, bool) {
        if (!refreshing())
            apply(marginEntered(m_state, MarginSide::Top, value, input()));
    });
    connect(m_left, &NumberEdit::edited, this, [this](double value, bool) {
        if (!refreshing())
            apply(marginEntered(m_state, MarginSide::Left, value, input()));
    });
}

// Replaces the whole panel state, so the lock and the margin errors do not carry over but start
// from what openPrintPanel() derives from the current settings.
void PrintSettingsTab::reopen()
{
    m_state = openPrintPanel(m_services.document.printSettings());
    showModel();
}

void PrintSettingsTab::showEvent(QShowEvent* event)
{
    PropertyPanel::showEvent(event);
    // Comes after the base class has handled the event, and starts the panel state afresh each
    // time the tab is shown.
    reopen();
}

// Takes a new snapshot at every call, so an entry is judged against the document as it stands and
// not as it was at the last refresh.
PrintPanelInput PrintSettingsTab::input() const
{
    const EditorDocument& document = m_services.document;
    PrintPanelInput in;
    in.customTemplate = document.state().design();
    // Read from the copy made above, so the design has to be fetched first.
    in.templateId = in.customTemplate.id();
    in.paper = document.printSettings();
    in.printQuantity = document.printQuantity();
    in.cutMarks = document.printChoices().cutMarks;
    in.templates = systemTemplates();
    in.productCount = std::int64_t(document.state().products().size());
    return in;
}

// The new state is stored before the document is changed, because document signals can run the
// follow handler during that call and it reads m_state. The closing showModel() covers answers
// without an update, such as a bare margin error, for which the document has nothing to signal.
void PrintSettingsTab::apply(const PanelChange& change)
{
    m_state = change.panel;
    applyUpdate(change.update);
    showModel();
}

void PrintSettingsTab::applyUpdate(const std::optional<PrintOptionsUpdate>& update)
{
    // An empty update means the entry leaves the document as it is. The guard is tested here as
    // well as in the field handlers, so a caller without its own test is covered too.
    if (refreshing() || !update)
        return;
    m_services.document.applyPrintOptions(*update);
}

// All sections read one snapshot, so they agree with each other. Call it through showModel(),
// which sets the guard that the field handlers test.
void PrintSettingsTab::refresh()
{
    const PrintPanelInput in = input();
    refreshSheetChoice(in);
    refreshMarks(in);
    refreshCopies(in);
    refreshStartSlot(in);
    refreshGrid(in);
    refreshLabelSize(in);
    refreshMargins(in);
}

void PrintSettingsTab::refreshGrid(const PrintPanelInput& in)
{
    const PrintSettings& paper = in.paper;
    m_sheetTitle->setText(t("editor.settings.sheet_config", u"Sheet Layout"));
    setLabel(m_rowsLabel, t("editor.settings.rows", u"Rows"));
    setLabel(m_colsLabel, t("editor.settings.cols", u"Columns"));
    setLabel(m_gapXLabel, t("editor.settings.gap_x", u"Gap X (mm)"));
    setLabel(m_gapYLabel, t("editor.settings.gap_y", u"Gap Y (mm)"));
    // A focused field with unfinished typing keeps its text, so a refresh set off by the user's
    // own keystroke does not rewrite it under the cursor.
    m_rows->showValue(paper.rows);
    m_cols->showValue(paper.cols);
    m_gapX->showValue(round2(paper.gapX));
    m_gapY->showValue(round2(paper.gapY));
    // In thermal mode the grid fields still show their values but cannot be edited.
    const bool thermal = m_state.mode == LayoutMode::Thermal;
    for (NumberEdit* field : {m_rows, m_cols, m_gapX, m_gapY})
        field->setEnabled(!thermal);
    m_overflow->setText(t("editor.settings.layout_error_overflow",
                          u"Layout exceeds paper size. Please reduce rows/cols or tag dimensions."));
    // Tested on the paper's own figures, so the rounding done for the gap fields has no part in
    // the result.
    m_overflow->setVisible(layoutExceedsPaper(paper));
}

void PrintSettingsTab::refreshLabelSize(const PrintPanelInput& in)
{
    m_sizeTitle->setText(t("editor.settings.tag_size", u"Tag Size (mm)"));
    m_affects->setText(t("editor.settings.auto_calc_layout", u"Affects Layout"));
    m_lock->setText(m_state.locked ? t("editor.settings.lock_dimensions", u"Lock")
                                   : t("editor.settings.unlock_dimensions", u"Unlock"));
    m_lock->setIcon(uiIcon(m_state.locked ? u"lock" : u"lock-open"));
    m_lock->setAccessibleName(m_lock->text());
    m_sizeDescription->setText(
        m_state.locked
            ? t("editor.settings.dimensions_locked_desc",
                u"Tag dimensions are locked. Changes to rows/columns/gaps will preserve the current size. "
                u"Click unlock to modify dimensions.")
            : t("editor.settings.dimensions_unlocked_desc",
                u"Adjust tag dimensions. The layout will recalculate automatically to fit as many tags as "
                u"possible."));
    setLabel(m_widthLabel, t("editor.settings.width", u"Width"));
    setLabel(m_heightLabel, t("editor.settings.height", u"Height"));
    // Worked out from the paper and the input's sources, not read back from the fields, so what is
    // shown is the size in effect.
    const SizeMm label = currentLabelSize(in.paper, in.labelSizeSources());
    m_width->showValue(round2(label.width));
    m_height->showValue(round2(label.height));
    const bool thermal = m_state.mode == LayoutMode::Thermal;
    // Thermal mode overrides the lock: locked on another sheet disables both fields, locked in
    // thermal mode leaves them open. This is the reverse of the grid fields, which thermal mode
    // closes.
    m_width->setEnabled(!m_state.locked || thermal);
    m_height->setEnabled(!m_state.locked || thermal);
}

void PrintSettingsTab::refreshMargins(const PrintPanelInput& in)
{
    m_marginsTitle->setText(t("editor.settings.margins", u"Margins (mm)"));
    setLabel(m_topLabel, t("editor.settings.margin_top", u"Top"));
    setLabel(m_leftLabel, t("editor.settings.margin_left", u"Left"));
    m_top->showValue(round2(in.paper.marginTop));
    m_left->showValue(round2(in.paper.marginLeft));
    // The 6.7 and 3.76 mm are wording only and are not compared with anything here. If the panel's
    // limits change, these texts and their translations must change with them.
    m_topError->setText(t("editor.settings.margin_error_min_vertical",
                          u"Minimum top/bottom margin is 6.7mm for safe printing"));
    m_leftError->setText(t("editor.settings.margin_error_min_horizontal",
                           u"Minimum left/right margin is 3.76mm for safe printing"));
    m_topError->setVisible(m_state.topMarginError);
    m_leftError->setVisible(m_state.leftMarginError);
    // Runs for both outcomes, since a margin that has become valid must lose its red border again.
    setErrorLook(m_top, m_state.topMarginError);
    setErrorLook(m_left, m_state.leftMarginError);
}

} // namespace tagsmith::ui
