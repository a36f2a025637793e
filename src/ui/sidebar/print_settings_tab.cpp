#include "ui/sidebar/print_settings_tab.h"

#include "catalog/sheet_library.h"
#include "catalog/template_catalog.h"
#include "i18n/message_format.h"
#include "ui/common/icons.h"
#include "ui/sheets/sheet_actions.h"
#include "ui/sidebar/property_widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tagsmith::ui {

namespace {

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QWidget* column(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return holder;
}

void setErrorLook(QWidget* field, bool error)
{
    field->setStyleSheet(error ? QStringLiteral("border: 1px solid #dc2626; border-radius: 3px;")
                               : QString());
}

double round2(double value)
{
    return std::round(value * 100) / 100;
}

} // namespace

PrintSettingsTab::PrintSettingsTab(EditorServices services, QWidget* parent) : PropertyPanel(services, parent)
{
    setObjectName(QStringLiteral("printSettingsTab"));
    QVBoxLayout* layout = panelLayout();

    m_mode = new QComboBox(this);

    compactCombo(m_mode);
    m_mode->setObjectName(QStringLiteral("layoutMode"));
    m_modeLabel = label(m_mode);
    layout->addWidget(column(this, {m_modeLabel, m_mode}));
    connect(m_mode, &QComboBox::activated, this, [this](int index) {
        if (!refreshing())
            apply(chooseLayoutMode(m_state, LayoutMode(m_mode->itemData(index).toInt()), input()));
    });

    m_standard = new QComboBox(this);

    compactCombo(m_standard);
    m_standard->setObjectName(QStringLiteral("paperStandard"));
    m_standardLabel = label(m_standard);
    m_standardSection = column(this, {m_standardLabel, m_standard});
    layout->addWidget(m_standardSection);
    connect(m_standard, &QComboBox::activated, this, [this](int index) {
        if (!refreshing())
            apply(choosePaperStandard(m_state, PaperStandard(m_standard->itemData(index).toInt()), input()));
    });

    m_avery = new QComboBox(this);

    compactCombo(m_avery);
    m_avery->setObjectName(QStringLiteral("averyPreset"));
    m_averyLabel = label(m_avery);
    m_averyHelp = help();
    m_sheetActions = new SheetActions(m_services, this);
    m_averySection = column(this, {m_averyLabel, m_avery, m_sheetActions, m_averyHelp});
    layout->addWidget(m_averySection);
    connect(m_avery, &QComboBox::activated, this, [this](int index) {
        if (refreshing())
            return;
        const std::string id = m_avery->itemData(index).toString().toStdString();
        for (const Template& preset : averySheetPresets())
            if (preset.id() == id)
                return apply(chooseAveryPreset(m_state, preset, input()));
        const auto current = m_sheetActions->currentSheet();
        if (current && current->id == id)
            return;
        for (const LabelSheet& sheet : mySheets())
            if (sheet.id == id)
                return apply(chooseAveryPreset(m_state, labelSheetPreset(sheet), input()));
    });
    connect(m_sheetActions, &SheetActions::sheetChosen, this, [this](const LabelSheet& sheet) {
        apply(chooseAveryPreset(m_state, labelSheetPreset(sheet), input()));
    });
    connect(m_sheetActions, &SheetActions::mySheetsChanged, this, [this] { showModel(); });

    m_thermal = new QComboBox(this);

    compactCombo(m_thermal);
    m_thermal->setObjectName(QStringLiteral("thermalSize"));
    m_thermalLabel = label(m_thermal);
    m_thermalHelp = help();
    m_thermalSection = column(this, {m_thermalLabel, m_thermal, m_thermalHelp});
    layout->addWidget(m_thermalSection);
    connect(m_thermal, &QComboBox::activated, this, [this](int index) {
        if (refreshing())
            return;
        const QString value = m_thermal->itemData(index).toString();
        std::optional<ThermalLabelSize> size;
        for (const ThermalLabelSize& s : thermalLabelSizes())
            if (QString::fromLatin1(s.id.data(), qsizetype(s.id.size())) == value)
                size = s;
        apply(chooseThermalSize(m_state, size, input()));
    });

    // Copies and start slot.
    m_copiesTitle = new QLabel(this);
    QFont bold = m_copiesTitle->font();
    bold.setBold(true);
    m_copiesTitle->setFont(bold);
    m_copiesDescription = help();
    m_copies = new QLineEdit(this);
    m_copies->setObjectName(QStringLiteral("copies"));
    m_copies->setMaximumWidth(80);
    m_copiesLabel = label(m_copies);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("copiesSummary"));
    m_pages = help();
    m_limit = help();
    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(m_copies);
    copiesRow->addWidget(column(this, {m_summary, m_pages}), 1);
    m_quickLayout = new QHBoxLayout;
    m_quickLayout->setSpacing(4);
    auto* copiesBox = new QVBoxLayout;
    copiesBox->setSpacing(4);
    copiesBox->addWidget(m_copiesTitle);
    copiesBox->addWidget(m_copiesDescription);
    copiesBox->addWidget(m_copiesLabel);
    copiesBox->addLayout(copiesRow);
    copiesBox->addWidget(m_limit);
    copiesBox->addLayout(m_quickLayout);
    layout->addLayout(copiesBox);
    connect(m_copies, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        applyUpdate(copiesEntered(ok ? value : std::numeric_limits<double>::quiet_NaN(), input()));
    });

    m_startSlot = new QLineEdit(this);
    m_startSlot->setObjectName(QStringLiteral("startSlot"));
    m_startSlot->setMaximumWidth(80);
    m_startLabel = label(m_startSlot);
    m_startHelp = help();
    m_startWarning = help();
    m_startWarning->setStyleSheet(QStringLiteral("color: #b45309;"));
    m_startSection = column(this, {m_startLabel, m_startSlot, m_startHelp, m_startWarning});
    layout->addWidget(m_startSection);
    connect(m_startSlot, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (ok)
            applyUpdate(startSlotEntered(Json(value), input()));
    });

    // Sheet configuration.
    layout->addWidget(separator(this));
    m_sheetTitle = new QLabel(this);
    m_sheetTitle->setFont(bold);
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
    auto* grid = new QGridLayout;
    grid->addWidget(m_rowsLabel, 0, 0, Qt::AlignLeft);
    grid->addWidget(m_colsLabel, 0, 1, Qt::AlignLeft);
    grid->addWidget(m_rows, 1, 0, Qt::AlignLeft);
    grid->addWidget(m_cols, 1, 1, Qt::AlignLeft);
    grid->addWidget(m_gapXLabel, 2, 0, Qt::AlignLeft);
    grid->addWidget(m_gapYLabel, 2, 1, Qt::AlignLeft);
    grid->addWidget(m_gapX, 3, 0, Qt::AlignLeft);
    grid->addWidget(m_gapY, 3, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    const std::pair<NumberEdit*, GridField> gridFields[] = {{m_rows, GridField::Rows},
                                                            {m_cols, GridField::Cols},
                                                            {m_gapX, GridField::GapX},
                                                            {m_gapY, GridField::GapY}};
    for (const auto& [field, which] : gridFields) {
        const GridField gridField = which;
        connect(field, &NumberEdit::edited, this, [this, gridField](double value, bool) {
            if (!refreshing())
                applyUpdate(gridValueEntered(m_state, gridField, value, input()));
        });
    }
    m_overflow = new QLabel(this);
    m_overflow->setObjectName(QStringLiteral("overflowWarning"));
    m_overflow->setWordWrap(true);
    m_overflow->setStyleSheet(QStringLiteral("color: #dc2626;"));
    layout->addWidget(m_overflow);

    // Label size.
    layout->addWidget(separator(this));
    m_sizeTitle = new QLabel(this);
    m_sizeTitle->setFont(bold);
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
        m_state.locked = !m_state.locked;
        showModel();
    });
    m_width = new NumberEdit(0.1, 2000, 0.1, this);
    m_width->setObjectName(QStringLiteral("tagWidth"));
    m_height = new NumberEdit(0.1, 2000, 0.1, this);
    m_height->setObjectName(QStringLiteral("tagHeight"));
    m_widthLabel = label(m_width);
    m_heightLabel = label(m_height);
    auto* sizeGrid = new QGridLayout;
    sizeGrid->addWidget(m_widthLabel, 0, 0, Qt::AlignLeft);
    sizeGrid->addWidget(m_heightLabel, 0, 1, Qt::AlignLeft);
    sizeGrid->addWidget(m_width, 1, 0, Qt::AlignLeft);
    sizeGrid->addWidget(m_height, 1, 1, Qt::AlignLeft);
    sizeGrid->setColumnStretch(2, 1);
    layout->addLayout(sizeGrid);
    connect(m_width, &NumberEdit::edited, this, [this](double value, bool) {
        if (!refreshing())
            apply(labelDimensionEntered(m_state, LabelDimension::Width, value, input()));
    });
    connect(m_height, &NumberEdit::edited, this, [this](double value, bool) {
        if (!refreshing())
            apply(labelDimensionEntered(m_state, LabelDimension::Height, value, input()));
    });

    // Margins.
    layout->addWidget(separator(this));
    m_marginsTitle = new QLabel(this);
    m_marginsTitle->setFont(bold);
    layout->addWidget(m_marginsTitle);
    m_top = new NumberEdit(0, 500, 0.1, this);
    m_top->setObjectName(QStringLiteral("marginTop"));
    m_left = new NumberEdit(0, 500, 0.1, this);
    m_left->setObjectName(QStringLiteral("marginLeft"));
    m_topLabel = label(m_top);
    m_leftLabel = label(m_left);
    m_topError = help();
    m_topError->setStyleSheet(QStringLiteral("color: #dc2626;"));
    m_leftError = help();
    m_leftError->setStyleSheet(QStringLiteral("color: #dc2626;"));
    auto* margins = new QGridLayout;
    margins->addWidget(m_topLabel, 0, 0, Qt::AlignLeft);
    margins->addWidget(m_leftLabel, 0, 1, Qt::AlignLeft);
    margins->addWidget(m_top, 1, 0, Qt::AlignLeft);
    margins->addWidget(m_left, 1, 1, Qt::AlignLeft);
    margins->addWidget(m_topError, 2, 0, 1, 3);
    margins->addWidget(m_leftError, 3, 0, 1, 3);
    margins->setColumnStretch(2, 1);
    layout->addLayout(margins);
    connect(m_top, &NumberEdit::edited, this, [this](double value, bool) {
        if (!refreshing())
            apply(marginEntered(m_state, MarginSide::Top, value, input()));
    });
    connect(m_left, &NumberEdit::edited, this, [this](double value, bool) {
        if (!refreshing())
            apply(marginEntered(m_state, MarginSide::Left, value, input()));
    });
    layout->addStretch(1);

    const auto follow = [this] {
        m_state.mode = modeForPaper(m_state.mode, m_services.document.printSettings());
        showModel();
    };
    connect(&m_services.document, &EditorDocument::sheetChanged, this, follow);
    connect(&m_services.document, &EditorDocument::templateChanged, this, follow);
    connect(&m_services.document, &EditorDocument::printChoicesChanged, this, follow);
    connect(&m_services.document, &EditorDocument::productsChanged, this, follow);
    reopen();
}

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
    l->setWordWrap(true);
    l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

void PrintSettingsTab::reopen()
{
    m_state = openPrintPanel(m_services.document.printSettings());
    showModel();
}

void PrintSettingsTab::showEvent(QShowEvent* event)
{
    PropertyPanel::showEvent(event);
    reopen();
}

PrintPanelInput PrintSettingsTab::input() const
{
    const EditorDocument& document = m_services.document;
    PrintPanelInput in;
    in.customTemplate = document.state().design();
    in.templateId = in.customTemplate.id();
    in.paper = document.printSettings();
    in.printQuantity = document.printQuantity();
    in.templates = systemTemplates();
    in.productCount = std::int64_t(document.state().products().size());
    return in;
}

void PrintSettingsTab::apply(const PanelChange& change)
{
    m_state = change.panel;
    applyUpdate(change.update);
    showModel();
}

void PrintSettingsTab::applyUpdate(const std::optional<PrintOptionsUpdate>& update)
{
    if (refreshing() || !update)
        return;
    m_services.document.applyPrintOptions(*update);
}

void PrintSettingsTab::showSheetPresets(const PrintPanelInput& in)
{
    const auto t = [this](std::string_view key, QStringView english) { return text(key, english); };
    QList<std::pair<QString, QVariant>> items = {
        {t("editor.settings.select_avery", u"Select Avery preset..."), QString()}};
    std::vector<Template> presets = averySheetPresets();
    for (const Template& preset : presets)
        items.append({QString::fromStdString(preset.name()), QString::fromStdString(preset.id())});
    std::vector<LabelSheet> sheets = mySheets();
    if (const auto current = m_sheetActions->currentSheet();
        current &&
        std::none_of(sheets.begin(), sheets.end(), [&](const LabelSheet& s) { return s.id == current->id; }))
        sheets.push_back(*current);
    const QString header = QStringLiteral("#my-sheets");
    if (!sheets.empty())
        items.append(
            {QStringLiteral("— ") + t("editor.sheets.my_sheets", u"My sheets") + QStringLiteral(" —"),
             header});
    for (const LabelSheet& sheet : sheets) {
        items.append({QString::fromStdString(sheet.name), QString::fromStdString(sheet.id)});
        presets.push_back(labelSheetPreset(sheet));
    }
    setComboItems(m_avery, items);
    if (auto* model = qobject_cast<QStandardItemModel*>(m_avery->model()))
        if (QStandardItem* item = model->item(m_avery->findData(header)))
            item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    const auto selected = selectedAveryPreset(in.paper, in.templateId, presets);
    m_avery->setCurrentIndex(selected ? std::max(0, m_avery->findData(QString::fromStdString(selected->id())))
                                      : 0);
}

void PrintSettingsTab::refresh()
{
    const PrintPanelInput in = input();
    const PrintSettings& paper = in.paper;
    const auto t = [this](std::string_view key, QStringView english) { return text(key, english); };
    const auto setLabel = [](QLabel* label, const QString& value) {
        label->setText(value);
        if (QWidget* buddy = label->buddy())
            buddy->setAccessibleName(value);
    };

    setLabel(m_modeLabel, t("editor.settings.layout_mode", u"Layout Mode"));
    setComboItems(
        m_mode,
        {{t("editor.settings.mode_standard", u"Standard Sheet (Custom Grid)"), int(LayoutMode::Standard)},
         {t("editor.settings.mode_avery", u"Avery Templates"), int(LayoutMode::Avery)},
         {t("editor.settings.mode_thermal", u"Single Label / Thermal"), int(LayoutMode::Thermal)}});
    m_mode->setCurrentIndex(m_mode->findData(int(m_state.mode)));
    m_standardSection->setVisible(m_state.mode == LayoutMode::Standard);
    m_averySection->setVisible(m_state.mode == LayoutMode::Avery);
    m_thermalSection->setVisible(m_state.mode == LayoutMode::Thermal);

    setLabel(m_standardLabel, t("editor.settings.paper_standard", u"Paper Standard"));
    setComboItems(
        m_standard,
        {{t("editor.settings.paper_sizes.A4", u"A4 (210 x 297 mm)"), int(PaperStandard::A4)},
         {t("editor.settings.paper_sizes.Letter", u"Letter (8.5 x 11 in)"), int(PaperStandard::Letter)}});
    m_standard->setCurrentIndex(m_standard->findData(int(shownPaperStandard(paper))));

    setLabel(m_averyLabel, t("editor.settings.avery_preset", u"Avery Preset"));
    showSheetPresets(in);
    m_sheetActions->retranslate();
    m_averyHelp->setText(
        t("editor.settings.avery_help",
          u"Selecting a preset will automatically configure paper size, grid, and margins."));

    setLabel(m_thermalLabel, t("editor.settings.label_size", u"Label Size"));
    QList<std::pair<QString, QVariant>> thermalItems = {
        {QString::fromStdString(
             customSizeOptionLabel(paper, t("editor.settings.custom_size", u"Custom size").toStdString())),
         QStringLiteral("custom")}};
    for (const ThermalLabelSize& size : thermalLabelSizes())
        thermalItems.append({QString::fromUtf8(size.name.data(), qsizetype(size.name.size())),
                             QString::fromLatin1(size.id.data(), qsizetype(size.id.size()))});
    setComboItems(m_thermal, thermalItems);
    const std::string value = thermalSelectValue(m_state, paper);
    int thermalIndex = 0;
    if (value != "custom")
        if (const auto match = thermalLabelSizeMatching(paper.width, paper.height))
            thermalIndex =
                m_thermal->findData(QString::fromLatin1(match->id.data(), qsizetype(match->id.size())));
    m_thermal->setCurrentIndex(std::max(0, thermalIndex));
    m_thermalHelp->setText(
        t("editor.settings.thermal_size_help",
          u"Choose the label size loaded in your roll printer, or edit width and height below "
          u"for a custom size."));

    // Copies.
    const CopiesSummary copies = copiesSummary(in);
    m_copiesTitle->setText(t("editor.settings.print_quantity", u"Print Copies"));
    m_copiesDescription->setText(in.productCount > 0
                                     ? t("editor.settings.print_quantity_products_desc",
                                         u"Global multiplier for the current label list. Quantity-column "
                                         u"expansion remains in Data Source.")
                                     : t("editor.settings.print_quantity_single_desc",
                                         u"Total copies of this design to place across the selected paper."));
    setLabel(m_copiesLabel, copies.perLabel
                                ? t("editor.settings.copies_per_item", u"Copies per current label")
                                : t("editor.settings.total_labels", u"Total labels"));
    if (!m_copies->hasFocus())
        m_copies->setText(QString::number(copies.copies));
    m_summary->setText(QString::fromStdString(copiesSummaryText(copies, in.productCount)) + QLatin1Char(' ') +
                       t("editor.settings.labels_summary", u"labels"));
    m_pages->setText(QString::number(copies.pages) + QLatin1Char(' ') +
                     (copies.pages == 1 ? t("editor.settings.page_singular", u"page")
                                        : t("editor.settings.page_plural", u"pages")));
    m_limit->setText(formatMessage(
        t("editor.settings.print_quantity_limit", u"Maximum {max} printed labels in one export."),
        m_services.locale.locale(), {{QStringLiteral("max"), MAX_PRINTED_LABELS}},
        u"Maximum {max} printed labels in one export."));
    for (QPushButton* button : m_quick)
        button->deleteLater();
    m_quick.clear();
    while (QLayoutItem* item = m_quickLayout->takeAt(0))
        delete item;
    const std::string fillText = t("editor.settings.fill_one_page", u"Fill 1 page").toStdString();
    for (const QuickCopies& quick : copies.quickButtons) {
        auto* button = new QPushButton(QString::fromStdString(quickCopiesText(quick, fillText)), this);
        button->setObjectName(QStringLiteral("quick_") + QString::number(quick.value));
        const int amount = quick.value;
        connect(button, &QPushButton::clicked, this, [this, amount] {
            PrintOptionsUpdate update;
            update.printQuantity = amount;
            applyUpdate(update);
        });
        m_quickLayout->addWidget(button);
        m_quick << button;
    }
    m_quickLayout->addStretch(1);

    m_startSection->setVisible(startSlotShown(m_state, in));
    setLabel(m_startLabel, t("editor.settings.start_printing_at_label", u"Start printing at label"));
    if (!m_startSlot->hasFocus())
        m_startSlot->setText(QString::number(shownStartSlot(in)));
    m_startHelp->setText(
        t("editor.settings.start_printing_help",
          u"Use this when the first labels on the sheet have already been used. Enter 6 to skip the "
          u"first 5 label positions."));
    m_startWarning->setText(
        t("editor.settings.partial_sheet_warning",
          u"Partially used sheets can peel, curl, or drift in some printers. Test on plain paper "
          u"first."));

    // Grid.
    m_sheetTitle->setText(t("editor.settings.sheet_config", u"Sheet Layout"));
    setLabel(m_rowsLabel, t("editor.settings.rows", u"Rows"));
    setLabel(m_colsLabel, t("editor.settings.cols", u"Columns"));
    setLabel(m_gapXLabel, t("editor.settings.gap_x", u"Gap X (mm)"));
    setLabel(m_gapYLabel, t("editor.settings.gap_y", u"Gap Y (mm)"));
    m_rows->showValue(paper.rows);
    m_cols->showValue(paper.cols);
    m_gapX->showValue(round2(paper.gapX));
    m_gapY->showValue(round2(paper.gapY));
    const bool thermal = m_state.mode == LayoutMode::Thermal;
    for (NumberEdit* field : {m_rows, m_cols, m_gapX, m_gapY})
        field->setEnabled(!thermal);
    m_overflow->setText(t("editor.settings.layout_error_overflow",
                          u"Layout exceeds paper size. Please reduce rows/cols or tag dimensions."));
    m_overflow->setVisible(layoutExceedsPaper(paper));

    // Label size.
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
    const SizeMm label = currentLabelSize(paper, in.labelSizeSources());
    m_width->showValue(round2(label.width));
    m_height->showValue(round2(label.height));
    m_width->setEnabled(!m_state.locked || thermal);
    m_height->setEnabled(!m_state.locked || thermal);

    // Margins.
    m_marginsTitle->setText(t("editor.settings.margins", u"Margins (mm)"));
    setLabel(m_topLabel, t("editor.settings.margin_top", u"Top"));
    setLabel(m_leftLabel, t("editor.settings.margin_left", u"Left"));
    m_top->showValue(round2(paper.marginTop));
    m_left->showValue(round2(paper.marginLeft));
    m_topError->setText(t("editor.settings.margin_error_min_vertical",
                          u"Minimum top/bottom margin is 6.7mm for safe printing"));
    m_leftError->setText(t("editor.settings.margin_error_min_horizontal",
                           u"Minimum left/right margin is 3.76mm for safe printing"));
    m_topError->setVisible(m_state.topMarginError);
    m_leftError->setVisible(m_state.leftMarginError);
    setErrorLook(m_top, m_state.topMarginError);
    setErrorLook(m_left, m_state.leftMarginError);
}

} // namespace tagsmith::ui
