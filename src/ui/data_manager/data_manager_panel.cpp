/*
 * Shows the document's rows as a searchable grid, one page at a time, and carries the user's
 * changes back into the document. The document owns rows and selection; m_grid holds the rest:
 * ticks, page, expansion snapshot and quantity choice. A change of rows starts from fullState(),
 * passes through a function that returns the next state, and lands in applyRows, whose setProducts
 * call triggers onProductsChanged. Ticks take a shorter way, from pageState() to applyGrid, and
 * leave the list alone. Both ways end in refreshView, which works out the page again.
 */
#include "ui/data_manager/data_manager_panel.h"

#include "editor/print_check_monitor.h"

#include "catalog/design_file.h"
#include "data/column_rules.h"
#include "data/image_linking.h"
#include "host/dialogs.h"
#include "i18n/message_format.h"
#include "ui/common/button_row.h"
#include "ui/common/icons.h"
#include "ui/common/toast_area.h"
#include "ui/common/ui_text.h"
#include "ui/data_manager/grid_columns.h"
#include "ui/data_manager/grid_controls.h"
#include "ui/data_manager/grid_view.h"
#include "ui/data_manager/import_dialogs.h"
#include "ui/data_manager/product_table_model.h"
#include "ui/data_manager/row_dialogs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace tagsmith::ui {

namespace {

// For 12 labels made from 3 rows by column qty this reads: Showing 12 labels — expanded from 3
// rows using “qty”. The plural forms sit in the message itself, so each language can bring its
// own.
QString translatedBanner(const LocaleController& locale, const ExpansionSnapshot& snapshot, std::size_t count)
{
    static constexpr QStringView english = u"Showing {count, plural, one {# label} other {# labels}} — "
                                           u"expanded from {original, plural, one {# row} "
                                           u"other {# rows}} using “{col}”.";
    return formatMessage(uiText(locale, "product_list.expanded_banner", english), locale.locale(),
                         {{QStringLiteral("count"), count},
                          {QStringLiteral("original"), snapshot.originalCount},
                          {QStringLiteral("col"), QString::fromStdString(snapshot.col)}},
                         english);
}

QToolButton* toolbarButton(QWidget* parent, QStringView icon)
{
    auto* button = new QToolButton(parent);
    button->setIcon(uiIcon(icon));
    button->setAutoRaise(false);
    return button;
}

QPushButton* linkButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setForegroundRole(QPalette::Link);
    // The link colour is also put in the ButtonText role, which styles commonly use for a button's
    // text.
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::Link));
    button->setPalette(palette);
    return button;
}

} // namespace

// Leaves the default duration and no action button; a caller that wants more fills it in, as the
// Help toast for sheets does. It stands outside the unnamed namespace because the import code uses
// it too.
Toast makeToast(ToastKind kind, QString title)
{
    Toast toast;
    toast.kind = kind;
    toast.title = std::move(title);
    return toast;
}

host::ConfirmRequest makeQuestion(QString title, QString text)
{
    host::ConfirmRequest request;
    request.title = std::move(title);
    request.text = std::move(text);
    return request;
}

// Builds the widgets from top to bottom without texts, connects them, and only then fills in
// texts, columns and rows. The first retranslate reaches nearly every member, so a new widget with
// a text must be created before it.
DataManagerPanel::DataManagerPanel(EditorServices services, QWidget* parent)
    : QWidget(parent), m_services(services), m_title(new QLabel(this)), m_description(new QLabel(this)),
      m_view(new GridView(this))
{
    // Lets a data file be dropped anywhere on the panel; dragEnterEvent decides which drags are
    // taken.
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 8);
    layout->setSpacing(8);

    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_description->setForegroundRole(QPalette::PlaceholderText);
    // The heading with the search beside it, the buttons on a row of their own below: long
    // languages need the whole width for the buttons' texts.
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    heading->addWidget(m_title);
    heading->addWidget(m_description);
    m_description->setWordWrap(true);
    head->addLayout(heading, 1);
    head->addWidget(buildSearchRow(), 0, Qt::AlignBottom);
    layout->addLayout(head);
    m_bar = new ButtonRow(this);
    buildToolbar(m_bar);
    layout->addWidget(m_bar);

    m_banner = new QFrame(this);
    static_cast<QFrame*>(m_banner)->setFrameShape(QFrame::StyledPanel);
    m_banner->setBackgroundRole(QPalette::AlternateBase);
    m_banner->setAutoFillBackground(true);
    auto* bannerLayout = new QHBoxLayout(m_banner);
    bannerLayout->setContentsMargins(12, 6, 8, 6);
    m_bannerText = new QLabel(m_banner);
    m_bannerText->setWordWrap(true);
    m_reset = new QPushButton(m_banner);
    bannerLayout->addWidget(m_bannerText, 1);
    bannerLayout->addWidget(m_reset);
    layout->addWidget(m_banner);
    connect(m_reset, &QPushButton::clicked, this, &DataManagerPanel::resetExpansion);

    m_workStrip = new QWidget(this);
    auto* workLayout = new QHBoxLayout(m_workStrip);
    workLayout->setContentsMargins(0, 0, 0, 0);
    m_workLabel = new QLabel(m_workStrip);
    m_workProgress = new QProgressBar(m_workStrip);
    // An empty range makes Qt show a moving busy bar, since the jobs report no progress.
    m_workProgress->setRange(0, 0);
    m_workProgress->setMaximumHeight(12);
    m_workProgress->setTextVisible(false);
    m_cancelWork = new QPushButton(m_workStrip);
    workLayout->addWidget(m_workLabel);
    workLayout->addWidget(m_workProgress, 1);
    workLayout->addWidget(m_cancelWork);
    m_workStrip->hide();
    layout->addWidget(m_workStrip);
    connect(m_cancelWork, &QPushButton::clicked, this, &DataManagerPanel::cancelWork);

    m_model = new ProductTableModel(m_services.document, m_grid, this);
    // Shows only the rows that refreshView hands it. Row numbers from the view are therefore
    // positions on the page, and pageRowId turns them into row ids.
    m_proxy = new PageProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_view->setModel(m_proxy);
    layout->addWidget(m_view, 1);
    // The header asks for its state when it needs it, so there is no second copy of the ticks to
    // keep in step.
    m_view->gridHeader()->pageCheckState = [this] {
        return isPageChecked(pageState()) ? Qt::Checked : Qt::Unchecked;
    };
    m_controls = new GridControls(m_view);

    // Tells eventFilter when the grid's inner area moves or changes size, so that the empty notice
    // and the column widths can follow.
    m_view->viewport()->installEventFilter(this);
    // Over the grid, not inside it, so that its links are reached and read like every button.
    m_empty = new QWidget(this);
    auto* emptyLayout = new QVBoxLayout(m_empty);
    m_emptyTitle = new QLabel(m_empty);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyTitle->setForegroundRole(QPalette::PlaceholderText);
    m_createFirst = linkButton(m_empty);
    m_loadSample = linkButton(m_empty);
    auto* links = new QHBoxLayout;
    links->addStretch(1);
    links->addWidget(m_createFirst);
    links->addWidget(m_loadSample);
    links->addStretch(1);
    emptyLayout->addStretch(1);
    emptyLayout->addWidget(m_emptyTitle);
    emptyLayout->addLayout(links);
    emptyLayout->addStretch(1);
    connect(m_createFirst, &QPushButton::clicked, this, &DataManagerPanel::addItem);
    connect(m_loadSample, &QPushButton::clicked, this, &DataManagerPanel::loadSampleRows);

    m_pager = new Pager(m_services.locale, this);
    layout->addWidget(m_pager);
    connect(m_pager, &Pager::pageRequested, this, &DataManagerPanel::showPage);

    connect(m_view, &GridView::rowClicked, this, &DataManagerPanel::onRowClicked);
    connect(m_view, &GridView::rowMenuRequested, this, &DataManagerPanel::onRowMenu);
    // The row's own check control and a click on the row do the same thing.
    connect(m_controls, &GridControls::rowToggled, this, &DataManagerPanel::onRowClicked);
    connect(m_controls, &GridControls::rowMenuRequested, this,
            [this](int row, const QPoint& pos) { onRowMenu(row, 0, pos); });
    connect(m_controls, &GridControls::editRequested, this, [this](int row) { editRow(pageRowId(row)); });
    connect(m_controls, &GridControls::deleteRequested, this, [this](int row) { deleteRow(pageRowId(row)); });
    // One click ticks the whole page, or unticks it if the page already counts as checked.
    connect(m_controls, &GridControls::pageCheckClicked, this,
            [this] { applyGrid(setPageChecked(pageState(), !isPageChecked(pageState()))); });
    connect(m_controls, &GridControls::columnMenuRequested, this, &DataManagerPanel::onColumnMenu);
    connect(m_controls, &GridControls::linkImagesRequested, this,
            [this](int, const QPoint& pos) { onImageMenu(pos); });
    connect(m_model, &ProductTableModel::cellCommitted, this, &DataManagerPanel::onCellCommitted);

    connect(&m_services.document, &EditorDocument::productsChanged, this,
            &DataManagerPanel::onProductsChanged);
    // The design decides which columns are marked as used by it, so the columns are worked out
    // again although no row has changed.
    connect(&m_services.document, &EditorDocument::templateChanged, this, [this] {
        refreshColumns();
        refreshView();
    });
    // A new selection changes only how rows are marked; columns and page stay.
    connect(&m_services.document, &EditorDocument::selectionChanged, m_model,
            &ProductTableModel::marksChanged);
    connect(&m_services.locale, &LocaleController::localeChanged, this, &DataManagerPanel::retranslate);
    // A row the check report shows: the grid turns to its page.
    if (m_services.checks)
        connect(m_services.checks, &PrintCheckMonitor::rowShown, this, [this](const QString& id) {
            const ProductList& rows = m_services.document.state().products();
            for (std::size_t i = 0; i < rows.size(); ++i)
                if (rows[i].id() == id.toStdString())
                    return showPage(int(i) / ROWS_PER_PAGE + 1);
        });

    // Must come before retranslate, which passes the language on to each of these dialogs.
    buildDialogs();
    retranslate();
    refreshColumns();
    refreshView();
}

DataManagerPanel::~DataManagerPanel()
{
    // Done here, while the strip and the dialogs still exist: cancelWork uses them, and the base
    // class destructor deletes them afterwards. A running import also sees its flag and can stop
    // early.
    cancelWork();
}

void DataManagerPanel::buildToolbar(ButtonRow* bar)
{
    // The buttons get their texts in retranslate, and Delete Selected gets its text in
    // refreshView, because it carries a count.
    m_sample = toolbarButton(bar, u"sparkles");
    m_deleteSelected = toolbarButton(bar, u"trash-2");
    m_deleteSelected->setIcon(uiIcon(u"trash-2", QColor(220, 38, 38)));
    m_clear = toolbarButton(bar, u"eraser");
    m_importButton = toolbarButton(bar, u"file-up");
    m_importMenu = new QMenu(m_importButton);
    m_importMenu->setToolTipsVisible(true);
    m_importFileAction = m_importMenu->addAction(uiIcon(u"file-spreadsheet"), QString());
    m_importUrlAction = m_importMenu->addAction(uiIcon(u"globe"), QString());
    m_importSheetAction = m_importMenu->addAction(uiIcon(u"sheet"), QString());
    m_importMenu->addSeparator();
    m_expandAction = m_importMenu->addAction(uiIcon(u"table"), QString());
    m_importButton->setMenu(m_importMenu);
    // A click opens the menu at once; the button has no action of its own.
    m_importButton->setPopupMode(QToolButton::InstantPopup);
    m_paste = toolbarButton(bar, u"clipboard-paste");
    m_add = toolbarButton(bar, u"plus");
    for (QToolButton* button : {m_sample, m_deleteSelected, m_clear, m_importButton, m_paste, m_add})
        bar->addButton(button);

    connect(m_sample, &QToolButton::clicked, this, &DataManagerPanel::loadSampleRows);
    connect(m_deleteSelected, &QToolButton::clicked, this, &DataManagerPanel::deleteTickedRows);
    connect(m_clear, &QToolButton::clicked, this, &DataManagerPanel::clearAll);
    connect(m_importFileAction, &QAction::triggered, this, &DataManagerPanel::chooseImportFile);
    connect(m_importUrlAction, &QAction::triggered, this, &DataManagerPanel::openUrlDialog);
    connect(m_importSheetAction, &QAction::triggered, this, &DataManagerPanel::openGoogleSheetsDialog);
    connect(m_expandAction, &QAction::triggered, this, &DataManagerPanel::openExpandDialog);
    connect(m_paste, &QToolButton::clicked, this, &DataManagerPanel::openPasteDialog);
    connect(m_add, &QToolButton::clicked, this, &DataManagerPanel::addItem);
}

// Runs once at the start and again at each change of language. Texts that depend on the data as
// well, such as the banner and the tick count, are set in refreshView, which is called at the end.
void DataManagerPanel::retranslate()
{
    const LocaleController& locale = m_services.locale;
    m_title->setText(uiText(locale, "product_list.title", u"Label Data"));
    m_description->setText(
        uiText(locale, "product_list.description", u"Manage the rows used to generate each label."));
    m_sample->setText(uiText(locale, "product_list.sample_data", u"Sample"));
    m_clear->setText(uiText(locale, "product_list.clear", u"Clear"));
    m_importButton->setText(uiText(locale, "product_list.import_csv", u"Import File"));
    // Taken before the loop below doubles each "&", so a screen reader gets the text as written.
    m_importButton->setAccessibleName(m_importButton->text());
    m_importFileAction->setText(uiText(locale, "product_list.import_file", u"From File (CSV/Excel/XML)"));
    m_importFileAction->setToolTip(
        uiText(locale, "product_list.import_file_tooltip", u"Import CSV, Excel or XML"));
    m_importUrlAction->setText(uiText(locale, "product_list.import_url", u"From URL"));
    m_importSheetAction->setText(uiText(locale, "product_list.import_google_sheets", u"From Google Sheets"));
    m_expandAction->setText(
        uiText(locale, "product_list.expand_by_qty_menu", u"Generate Labels by Quantity Column"));
    m_paste->setText(uiText(locale, "product_list.paste_csv", u"Paste CSV"));
    m_add->setText(uiText(locale, "product_list.add_item", u"Add Item"));
    m_reset->setText(QStringLiteral("↩ ") +
                     uiText(locale, "product_list.reset_expansion", u"Reset to original"));
    m_cancelWork->setText(uiText(locale, "import_dialog.cancel", u"Cancel"));
    m_emptyTitle->setText(uiText(locale, "product_list.empty_title", u"No items yet."));
    m_createFirst->setText(uiText(locale, "product_list.create_first", u"Create your first item"));
    m_loadSample->setText(uiText(locale, "product_list.load_sample", u"Load Sample Data"));
    // Qt takes a single "&" as a mnemonic mark. The doubling relies on the fresh texts set above:
    // done twice on the same text, "A & B" would end up with four. Delete Selected is left out
    // because refreshView builds its text with uiButtonText.
    for (QToolButton* button : {m_sample, m_clear, m_importButton, m_paste, m_add})
        button->setText(literalAmpersands(button->text()));
    // The {n} and {column} marks are passed on unfilled, as these texts serve every row and
    // column.
    GridControls::Texts controls;
    controls.selectRow = uiText(locale, "editor.window.select_row", u"Select row {n}");
    controls.rowMenu = uiText(locale, "editor.window.row_menu", u"Actions for row {n}");
    controls.editRow = uiText(locale, "editor.window.edit_row", u"Edit row {n}");
    controls.deleteRow = uiText(locale, "editor.window.delete_row", u"Delete row {n}");
    controls.selectPage = uiText(locale, "product_list.select_page", u"Select all rows on this page");
    controls.columnMenu = uiText(locale, "editor.window.column_menu", u"Actions for column {column}");
    controls.linkImages = uiText(locale, "product_list.batch_link_images", u"Batch Link Images");
    controls.rowMenuTip = uiText(locale, "product_list.row_menu", u"Row actions");
    controls.editTip = uiText(locale, "product_list.action_edit", u"Edit");
    controls.deleteTip = uiText(locale, "product_list.action_delete", u"Delete");
    controls.columnMenuTip = uiText(locale, "product_list.column_menu", u"Column actions");
    m_controls->setTexts(std::move(controls));
    m_view->gridDelegate()->badgeTooltip =
        uiText(locale, "product_list.label_copy_index", u"Label copy index");
    retranslateSearch();
    // The grid has no caption of its own, so it is announced by the panel's heading.
    m_view->setAccessibleName(m_title->text());
    m_model->setHeaderTexts(uiText(locale, "product_list.actions_header", u"Actions"),
                            uiText(locale, "product_list.field_bound_tooltip",
                                   u"This field is used in your current label design."));
    for (ImportDialogBase* dialog :
         std::initializer_list<ImportDialogBase*>{m_urlDialog, m_sheetDialog, m_pasteDialog})
        dialog->retranslate();
    m_expandDialog->retranslate();
    m_pager->retranslate();
    // Column labels are translated too, and changed labels make refreshColumns set the columns
    // anew.
    refreshColumns();
    refreshView();
}

// The whole state that the row functions work on: m_grid, which keeps no rows, joined with the
// document's rows and selection. It copies the entire list, so it is meant for changes to rows,
// not for painting or ticking.
DataManagerState DataManagerPanel::fullState() const
{
    DataManagerState state = m_grid;
    state.rows = m_services.document.state().products();
    state.selectedId = m_services.document.state().ui().selectedProductId;
    return state;
}

// Like fullState, but with only the rows on the shown page, so that a click or a repaint does not
// copy a long list. Its result may go to applyGrid only: applyRows would cut the document down to
// this one page.
DataManagerState DataManagerPanel::pageState() const
{
    DataManagerState state = m_grid;
    const auto& rows = m_services.document.state().products();
    // The proxy keeps its old page until refreshView runs. After rows were deleted its numbers can
    // point past the end of the list, hence the check.
    for (const int row : m_proxy->rows())
        if (std::size_t(row) < rows.size())
            state.rows.push_back(rows[std::size_t(row)]);
    // These rows are a list of one page, so page 1 is the only page it has.
    state.currentPage = 1;
    state.selectedId = m_services.document.state().ui().selectedProductId;
    return state;
}

// The one way in which new rows reach the document. `columns` may hold columns already worked out
// for exactly these rows; it is needed only during the call, and null means they are computed
// here.
void DataManagerPanel::applyRows(DataManagerState next, const GridColumns* columns)
{
    ProductList rows = std::move(next.rows);
    // Read before `next` is moved from.
    const auto selected = next.selectedId;
    next.rows.clear();
    // Must be in place before setProducts: the productsChanged handler reads the ticks and the
    // snapshot from m_grid, and would otherwise see those of the old list.
    m_grid = std::move(next);
    // The replaced list is let go on a worker: freeing a large list takes a while.
    auto replaced = m_services.document.state().sharedProducts();
    // Hands the ready columns to onProductsChanged, which runs inside setProducts. Reset straight
    // after, as the pointer belongs to the caller and fits no later change.
    m_pendingColumns = columns;
    m_services.document.setProducts(std::move(rows));
    m_pendingColumns = nullptr;
    // A count of 1 means that the document has let go and no job shares the list, so this is the
    // last owner. Lists of up to 1000 rows are simply freed here.
    if (replaced.use_count() == 1 && replaced->size() > 1000)
        (void)QtConcurrent::run([replaced = std::move(replaced)]() mutable { replaced.reset(); });
    // Set after the rows, since the selected id may name a row that only the new list has.
    if (m_services.document.state().ui().selectedProductId != selected)
        m_services.document.setSelectedProductId(selected);
    refreshView();
}

// Takes over ticks and selection when no row has changed. The page's rows are dropped and the
// document's list stays, so no productsChanged follows and the marks and the view are refreshed by
// hand.
void DataManagerPanel::applyGrid(DataManagerState next)
{
    const auto selected = next.selectedId;
    next.rows.clear();
    next.currentPage = m_grid.currentPage; // a page state always says page 1
    m_grid = std::move(next);
    if (m_services.document.state().ui().selectedProductId != selected)
        m_services.document.setSelectedProductId(selected);
    m_model->marksChanged();
    refreshView();
}

void DataManagerPanel::showToast(const tagsmith::Toast& toast)
{
    // The data code has its own toast kinds, free of the interface; whatever is neither success
    // nor error is shown as information.
    const auto kind = toast.kind == tagsmith::ToastKind::Success ? ToastKind::Success
                      : toast.kind == tagsmith::ToastKind::Error ? ToastKind::Error
                                                                 : ToastKind::Info;
    ui::showToast(this, makeToast(kind, localizedText(toast.message, m_services.locale.translations())));
}

void DataManagerPanel::showError(const Error& error)
{
    // Qualified because the plain name would find the member showToast, which takes the other
    // toast type.
    ui::showToast(this, makeToast(ToastKind::Error, localizedError(error, m_services.locale.translations())));
}

// Brings the model's columns in line with rows, design and language. `ready` spares walking the
// list when a worker has already done it.
void DataManagerPanel::refreshColumns(const GridColumns* ready)
{
    const auto& state = m_services.document.state();
    GridColumns columns =
        ready ? *ready
              : gridColumnsFor(state.products(), state.design(), QLocale(m_services.locale.locale()));
    // Both sources need this step: columns from a worker arrive without labels in the current
    // language.
    labelGridColumns(columns, m_services.locale.translations());
    const GridColumns& now = m_model->columns();
    // With equal columns only the rows are reported as replaced, so the header keeps its widths
    // through an ordinary edit.
    if (columns.keys == now.keys && columns.imageKeys == now.imageKeys &&
        columns.boundKeys == now.boundKeys && columns.labels == now.labels) {
        m_model->rowsReplaced();
    } else {
        m_model->setColumns(std::move(columns));
        // The actions column comes after the data columns, so its index shifts whenever their
        // number changes.
        m_view->gridDelegate()->actionsColumn = m_model->actionsColumn();
        QHeaderView* header = m_view->horizontalHeader();
        // A section still set to stretch from an earlier layout would not take a fixed width, so
        // all are released first.
        header->setSectionResizeMode(QHeaderView::Interactive);
        // The same 84 pixels are counted in fitColumns; the two must be changed together.
        header->resizeSection(m_model->actionsColumn(), 84);
        fitColumns();
    }
}

void DataManagerPanel::fitNumberColumn()
{
    // Wide enough for the page's longest row number beside its longest copy badge ("1234" and
    // "100/100" on a long list).
    QString number, badge;
    // Only the page's rows are looked at, so the width can change from page to page. The longest
    // number and the longest badge may come from different rows: with "99" and "100" the number
    // kept is "100".
    for (int row = 0; row < m_proxy->rowCount(); ++row) {
        const QModelIndex index = m_proxy->index(row, 0);
        const QString n = index.data(Qt::DisplayRole).toString();
        const QString b = index.data(ProductTableModel::LabelNoRole).toString();
        number = n.size() > number.size() ? n : number;
        badge = b.size() > badge.size() ? b : badge;
    }
    const int width = GridDelegate::numberColumnWidth(number, badge, m_view->fontMetrics());
    // Resizing only on a real change spares the header a needless new layout at each refresh.
    if (m_view->horizontalHeader()->sectionSize(0) != width)
        m_view->horizontalHeader()->resizeSection(0, width);
}

void DataManagerPanel::onProductsChanged()
{
    // Pictures attached to rows that neither the rows nor the expansion snapshot hold any more.
    releaseUnusedAttachedImages(
        {&m_services.document.state().products(), m_grid.snapshot ? &m_grid.snapshot->products : nullptr});
    // Drops ticks of rows that are gone, or the delete button would count them: with a, b and c
    // ticked and rows a, c and d left, a and c stay ticked.
    if (!m_grid.ticked.empty()) {
        std::set<std::string> present;
        for (const auto& row : m_services.document.state().products())
            if (m_grid.ticked.count(row.id()))
                present.insert(row.id());
        m_grid.ticked = std::move(present);
    }
    // The order matters: refreshView reads both the columns and the matches, and matches from the
    // old list would point at wrong rows.
    refreshColumns(m_pendingColumns);
    refreshMatches();
    refreshView();
}

// Works out the page and all that depends on it from the document, m_grid and the matches. It can
// be called after any change, but the columns and matches must be current by then.
void DataManagerPanel::refreshView()
{
    const std::size_t count = m_services.document.state().products().size();
    // Under a search this is the number of matches, while `count` stays the whole list. Paging
    // goes by the first, the banner and the empty notice by the second.
    const std::size_t shown = shownRowCount();
    // The upper bound below is at least 1 even if there are no pages, because std::clamp needs its
    // lower bound not to exceed the upper one.
    const int pages = pageCount(shown);
    // A page emptied by deleting its rows would show nothing: the last page is shown instead.
    m_grid.currentPage = std::clamp(m_grid.currentPage, 1, std::max(1, pages));
    std::vector<int> pageRows;
    // Positions run over the shown rows. With 10 rows to a page and 23 shown, page 3 would take
    // positions 20 to 22. Under a search, m_matches turns each position into a row number of the
    // whole list.
    for (std::size_t i = std::size_t(m_grid.currentPage - 1) * ROWS_PER_PAGE;
         i < std::min(shown, std::size_t(m_grid.currentPage) * ROWS_PER_PAGE); ++i)
        pageRows.push_back(int(m_matches ? (*m_matches)[i] : i));
    // Comes before fitNumberColumn, which measures the rows the proxy now holds.
    m_proxy->setRows(std::move(pageRows));
    fitNumberColumn();
    m_pager->setVisible(pages > 1);
    m_pager->setPages(pages, m_grid.currentPage);
    refreshSearchCount();
    // Ticks on other pages count as well, so the button can show although no row on this page is
    // ticked.
    m_deleteSelected->setVisible(!m_grid.ticked.empty());
    m_deleteSelected->setText(
        QStringLiteral("%1 (%2)")
            .arg(uiButtonText(m_services.locale, "product_list.delete_selected", u"Delete Selected"))
            .arg(m_grid.ticked.size()));
    // Needed after the lines above, which change the button's visibility and the width of its
    // text.
    m_bar->refit();
    m_banner->setVisible(m_grid.snapshot.has_value());
    if (m_grid.snapshot)
        m_bannerText->setText(translatedBanner(m_services.locale, *m_grid.snapshot, count));
    m_expandAction->setEnabled(count > 0);
    // Goes by the whole list: a search without matches does not bring up the offer to create a
    // first item.
    m_empty->setVisible(count == 0);
    placeEmptyState();
    // Ticks and the page check are drawn from m_grid, so header and grid are repainted even when
    // the model reports no change.
    m_view->gridHeader()->viewport()->update();
    m_view->viewport()->update();
    m_controls->relayout();
    Q_EMIT pageShown();
}

// The notice is a child of the panel, not of the grid, so the grid's inner area is translated into
// the panel's coordinates. Raising it keeps it above the grid.
void DataManagerPanel::placeEmptyState()
{
    QWidget* viewport = m_view->viewport();
    m_empty->setGeometry(QRect(viewport->mapTo(this, QPoint(0, 0)), viewport->size()));
    m_empty->raise();
}

// Leads from a position on the page to the row number in the whole list, and from there to the id.
// Handlers keep the id, because positions change with paging, sorting and searching. The callers
// take an empty id as no row.
std::string DataManagerPanel::pageRowId(int pageRow) const
{
    return m_model->rowId(m_proxy->sourceRow(pageRow));
}

bool DataManagerPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        placeEmptyState();
        fitColumns();
    }
    // The event is passed on, not consumed: the grid needs its own resize.
    return QWidget::eventFilter(watched, event);
}

void DataManagerPanel::fitColumns()
{
    // Columns share the width when they fit; more columns than fit scroll sideways (the edit and
    // delete buttons then keep to the grid's right edge).
    QHeaderView* header = m_view->horizontalHeader();
    const int actions = m_model->actionsColumn();
    // With a number column of 60 and three columns of 170 this comes to 60 + 84 + 510 = 654, which
    // fits a width of 700, so the columns stretch. Five columns need 994, so they keep 170 each
    // and scroll.
    int wanted = header->sectionSize(0) + 84;
    for (int section = 1; section < actions; ++section)
        wanted += std::max(header->sectionSizeHint(section), 170);
    const bool fits = wanted <= m_view->viewport()->width();
    for (int section = 1; section < actions; ++section) {
        header->setSectionResizeMode(section, fits ? QHeaderView::Stretch : QHeaderView::Interactive);
        // A stretched section gets its width from the header, so widths are set only when
        // scrolling. This puts back widths that the user has dragged each time the grid is
        // resized.
        if (!fits)
            header->resizeSection(section, std::max(header->sectionSizeHint(section), 170));
    }
}

void DataManagerPanel::showPage(int page)
{
    // Requests out of range go to the nearest page: 0 gives the first, a number past the end gives
    // the last. Under a search, the pages of the matches are meant.
    m_grid.currentPage = std::clamp(page, 1, std::max(1, pageCount(shownRowCount())));
    refreshView();
}

// --- Rows ---

void DataManagerPanel::onRowClicked(int pageRow)
{
    const std::string id = pageRowId(pageRow);
    // A click ticks or unticks the row, and works on the page state because no row content
    // changes.
    if (!id.empty())
        applyGrid(toggleRowChecked(pageState(), id));
}

void DataManagerPanel::onCellCommitted(const QString& rowId, const QString& column, const QString& text)
{
    // commitCell gives nothing when there is nothing to apply; the document is then left untouched
    // and no refresh follows.
    if (auto next = commitCell(fullState(), rowId.toStdString(), column.toStdString(), text.toStdString()))
        applyRows(std::move(*next));
}

void DataManagerPanel::addItem()
{
    // The new row is empty: it is shown on the last page of the whole list.
    clearSearch();
    applyRows(tagsmith::addItem(fullState(), m_services.document.state().design(),
                                QLocale(m_services.locale.locale())));
}

void DataManagerPanel::deleteRow(const std::string& id)
{
    // A single row goes without a question; deleting the ticked rows, a column or the whole list
    // asks first.
    if (!id.empty())
        applyRows(tagsmith::deleteRow(fullState(), id));
}

void DataManagerPanel::editRow(const std::string& id)
{
    const auto& rows = m_services.document.state().products();
    const auto it =
        std::find_if(rows.begin(), rows.end(), [&](const ProductRow& row) { return row.id() == id; });
    // The row may have gone between the click and this call; then no dialog opens.
    if (it == rows.end())
        return;
    EditRowDialog::Values values;
    // A field that the row does not have is shown as empty text, the same as one that is empty.
    for (const auto& key : m_model->columns().keys)
        values.emplace_back(key, QString::fromStdString(it->value(key).value_or(std::string())));
    auto* dialog = new EditRowDialog(m_services.locale, values, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog, id] {
        // Looked up again by id, because the list may have been replaced while the dialog was open
        // and the iterator from before would then be invalid. If the row is gone, the edit is
        // dropped.
        const auto& current = m_services.document.state().products();
        const auto row =
            std::find_if(current.begin(), current.end(), [&](const ProductRow& r) { return r.id() == id; });
        if (row == current.end())
            return;
        ProductRow edited = *row;
        // Only fields whose text differs are written. A field the row lacks reads as empty, so
        // leaving it empty does not create it.
        for (const auto& [key, text] : dialog->values())
            if (edited.value(key).value_or(std::string()) != text.toStdString())
                edited.setText(key, text.toStdString());
        applyRows(saveEditedRow(fullState(), edited));
    });
    dialog->open();
}

void DataManagerPanel::deleteTickedRows()
{
    if (m_grid.ticked.empty())
        return;
    // Asked on the full state, since ticked rows may lie on other pages or outside the current
    // search.
    const auto question = deleteCheckedQuestion(fullState());
    if (!host::askConfirm(
            this, makeQuestion(m_title->text(), localizedText(question, m_services.locale.translations()))))
        return;
    // The state is built afresh after the answer, so the deletion works on the rows as they are
    // then.
    if (auto change = deleteCheckedRows(fullState())) {
        applyRows(std::move(change->state));
        if (change->toast)
            showToast(*change->toast);
    }
}

void DataManagerPanel::clearAll()
{
    if (!host::askConfirm(
            this,
            makeQuestion(m_title->text(), localizedText(clearQuestion(), m_services.locale.translations()))))
        return;
    applyRows(tagsmith::clearAll(fullState()));
    // With the list emptied, a saved design file should no longer name a source for it.
    m_services.document.setDataSource(std::nullopt);
}

void DataManagerPanel::loadSampleRows()
{
    // A search still active could hide some or all of the sample rows.
    clearSearch();
    applyRows(generateSampleRows(fullState(), m_services.document.state().design(),
                                 QLocale(m_services.locale.locale())));
}

void DataManagerPanel::promptColumnValue(const std::string& column)
{
    auto* prompt = new QInputDialog(this);
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    prompt->setWindowTitle(m_title->text());
    prompt->setLabelText(localizedText(setColumnValuePrompt(column), m_services.locale.translations()));
    prompt->setTextValue(QString());
    // Sent only when the prompt is accepted. The state is fetched at that moment, so rows changed
    // while the prompt was open are not put back.
    connect(prompt, &QInputDialog::textValueSelected, this, [this, column](const QString& text) {
        // Gets the whole list, not just the page or the matches of a search.
        DataChange change = setColumnValue(fullState(), column, text.toStdString());
        applyRows(std::move(change.state));
        if (change.toast)
            showToast(*change.toast);
    });
    prompt->open();
}

void DataManagerPanel::deleteColumn(const std::string& column)
{
    const UiText question = deleteColumnQuestion(column, m_services.document.state().design());
    // The answer comes before any change; a refusal leaves rows and column as they are.
    if (!host::askConfirm(
            this, makeQuestion(m_title->text(), localizedText(question, m_services.locale.translations()))))
        return;
    DataChange change = tagsmith::deleteColumn(fullState(), column);
    applyRows(std::move(change.state));
    if (change.toast)
        showToast(*change.toast);
}

void DataManagerPanel::resetExpansion()
{
    // Gives nothing when there is no expansion to undo.
    if (auto change = tagsmith::resetExpansion(fullState())) {
        applyRows(std::move(change->state));
        // Takes the quantity rule out of the recorded source again, the counterpart of what
        // expandByQuantity stores there; otherwise the source would still describe expanded rows.
        if (const auto& source = m_services.document.dataSource())
            m_services.document.setDataSource(withQuantityRule(*source, std::nullopt, true));
        if (change->toast)
            showToast(*change->toast);
    }
}

void DataManagerPanel::openExpandDialog()
{
    // Without rows there is no quantity to read from any column.
    if (m_services.document.state().products().empty())
        return;
    // Offers the choice remembered from last time, which the dialog's choiceChanged signal keeps
    // up to date in m_grid.
    m_expandDialog->setColumns(m_model->columns().keys, m_grid.quantityColumn, m_grid.keepInvalid);
    m_expandDialog->open();
}

// --- Menus ---

void DataManagerPanel::addColumnActions(QMenu* menu, const std::string& column)
{
    // Shared by the column menu and the row menu. The actions keep their own copy of the column
    // name, as they run after this call has returned.
    const LocaleController& locale = m_services.locale;
    menu->addSection(QString::fromStdString(column));
    menu->addAction(uiText(locale, "product_list.action_sort_az", u"Sort A-Z"), this,
                    [this, column] { sortByColumn(column); });
    menu->addAction(uiText(locale, "product_list.action_bulk_edit", u"Bulk Edit (Set Value)"), this,
                    [this, column] { promptColumnValue(column); });
    const auto& images = m_model->columns().imageKeys;
    // Linking pictures is offered only for columns that hold images.
    if (std::find(images.begin(), images.end(), column) != images.end()) {
        menu->addAction(uiIcon(u"images"),
                        uiText(locale, "product_list.batch_link_images", u"Batch Link Images"), this,
                        [this] { chooseImagesToLink(false); });
        menu->addAction(uiIcon(u"folder"),
                        uiText(locale, "product_list.link_image_folder", u"Link Images from Folder"), this,
                        [this] { chooseImagesToLink(true); });
    }
    menu->addSeparator();
    menu->addAction(uiIcon(u"trash-2", QColor(220, 38, 38)),
                    uiText(locale, "product_list.action_delete_column", u"Delete Column"), this,
                    [this, column] { deleteColumn(column); });
}

void DataManagerPanel::onColumnMenu(int section, const QPoint& globalPos)
{
    const auto key = m_model->columnKey(section);
    // Sections without a data column behind them have no key, so no menu opens for them.
    if (!key)
        return;
    // popup() returns at once, so the menu must outlive this call: it lives on the heap and
    // deletes itself when closed.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    addColumnActions(menu, *key);
    menu->popup(globalPos);
}

void DataManagerPanel::onImageMenu(const QPoint& globalPos)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(uiIcon(u"images"),
                    uiText(m_services.locale, "product_list.batch_link_images", u"Batch Link Images"), this,
                    [this] { chooseImagesToLink(false); });
    menu->addAction(uiIcon(u"folder"),
                    uiText(m_services.locale, "product_list.link_image_folder", u"Link Images from Folder"),
                    this, [this] { chooseImagesToLink(true); });
    menu->popup(globalPos);
}

void DataManagerPanel::onRowMenu(int pageRow, int column, const QPoint& globalPos)
{
    // The id is taken now and kept by the actions; by the time one is chosen, the page position
    // could belong to another row.
    const std::string id = pageRowId(pageRow);
    if (id.empty())
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(uiIcon(u"pencil"), uiText(m_services.locale, "product_list.action_edit", u"Edit"), this,
                    [this, id] { editRow(id); });
    menu->addAction(uiIcon(u"trash-2", QColor(220, 38, 38)),
                    uiText(m_services.locale, "product_list.action_delete", u"Delete"), this,
                    [this, id] { deleteRow(id); });
    // A click on a data cell adds that column's actions below the row's own.
    if (const auto key = m_model->columnKey(column))
        addColumnActions(menu, *key);
    menu->popup(globalPos);
}

} // namespace tagsmith::ui
