// The print settings' sheet: layout mode, the paper of a standard sheet, the Avery preset or
// the roll label size, and how the sheet is marked for cutting and folded.

#include "catalog/sheet_library.h"
#include "catalog/sheet_setup.h"
#include "catalog/template_catalog.h"
#include "ui/sheets/sheet_actions.h"
#include "ui/sidebar/print_settings_tab.h"
#include "ui/sidebar/property_widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tagsmith::ui {

namespace {

// Rounds to two decimals, halves away from zero: 210.006 becomes 21000.6, then 21001, then 210.01.
// It serves the display of paper sizes.
double round2(double value)
{
    return std::round(value * 100) / 100;
}

} // namespace

// Builds the sections of all three layout modes; refreshSheetChoice() later shows the one that
// fits. The handlers do not change widgets themselves: they compute a new choice from m_state and
// the current input and pass it to apply().
void PrintSettingsTab::buildSheetChoice(QVBoxLayout* layout)
{
    m_mode = compactCombo(new QComboBox(this));
    m_mode->setObjectName(QStringLiteral("layoutMode"));
    m_modeLabel = label(m_mode);
    layout->addWidget(column({m_modeLabel, m_mode}));
    // activated comes only from a choice by the user, not from setCurrentIndex(). The mode travels
    // as an int in the item data, so the order of the items does not matter.
    connect(m_mode, &QComboBox::activated, this, [this](int index) {
        if (!refreshing())
            apply(chooseLayoutMode(m_state, LayoutMode(m_mode->itemData(index).toInt()), input()));
    });

    // Must run before the next line, as it creates m_standardSection.
    buildStandardPaper();
    layout->addWidget(m_standardSection);

    m_avery = compactCombo(new QComboBox(this));
    m_avery->setObjectName(QStringLiteral("averyPreset"));
    m_averyLabel = label(m_avery);
    m_averyHelp = help();
    m_sheetActions = new SheetActions(m_services, this);
    m_averySection = column({m_averyLabel, m_avery, m_sheetActions, m_averyHelp});
    layout->addWidget(m_averySection);
    connect(m_avery, &QComboBox::activated, this, [this](int index) {
        if (refreshing())
            return;
        // The list mixes built-in presets with the user's sheets, so the id is looked up in one
        // source after the other and the first match wins. An id found nowhere, such as that of
        // the "Select" entry, changes nothing.
        const std::string id = m_avery->itemData(index).toString().toStdString();
        for (const Template& preset : averySheetPresets())
            if (preset.id() == id)
                return apply(chooseAveryPreset(m_state, preset, input()));
        // showSheetPresets() also lists the current sheet when it is not among the saved ones.
        // Choosing it again needs no change, and the search below might not find it.
        const auto current = m_sheetActions->currentSheet();
        if (current && current->id == id)
            return;
        for (const LabelSheet& sheet : mySheets())
            if (sheet.id == id)
                return apply(chooseAveryPreset(m_state, labelSheetPreset(sheet), input()));
    });
    // A sheet chosen through the actions takes the same path as one from the list: it is first
    // turned into a preset.
    connect(m_sheetActions, &SheetActions::sheetChosen, this, [this](const LabelSheet& sheet) {
        apply(chooseAveryPreset(m_state, labelSheetPreset(sheet), input()));
    });
    // The list holds the names and ids of the saved sheets, so a change to them calls for filling
    // it again.
    connect(m_sheetActions, &SheetActions::mySheetsChanged, this, [this] { showModel(); });

    m_thermal = compactCombo(new QComboBox(this));
    m_thermal->setObjectName(QStringLiteral("thermalSize"));
    m_thermalLabel = label(m_thermal);
    m_thermalHelp = help();
    m_thermalSection = column({m_thermalLabel, m_thermal, m_thermalHelp});
    layout->addWidget(m_thermalSection);
    connect(m_thermal, &QComboBox::activated, this, [this](int index) {
        if (refreshing())
            return;
        const QString value = m_thermal->itemData(index).toString();
        // Stays empty when no known size has the chosen id, which is the case for "custom";
        // chooseThermalSize() receives that empty value as the choice.
        std::optional<ThermalLabelSize> size;
        // The ids are turned into text with an explicit length, the same way refreshSheetChoice()
        // does for the item data, so the two compare equal.
        for (const ThermalLabelSize& s : thermalLabelSizes())
            if (QString::fromLatin1(s.id.data(), qsizetype(s.id.size())) == value)
                size = s;
        apply(chooseThermalSize(m_state, size, input()));
    });
}

// Creates the paper list, the custom size fields and the orientation buttons, and gathers them in
// m_standardSection. The caller puts that section into the layout.
void PrintSettingsTab::buildStandardPaper()
{
    m_paper = compactCombo(new QComboBox(this));
    m_paper->setObjectName(QStringLiteral("sheetPaper"));
    m_paperLabel = label(m_paper);
    connect(m_paper, &QComboBox::activated, this, [this](int index) {
        if (!refreshing())
            apply(chooseSheetPaper(m_state, SheetPaper(m_paper->itemData(index).toInt()), input()));
    });

    m_paperWidth = new NumberEdit(kMinPaperSideMm, kMaxPaperSideMm, 1, this);
    m_paperWidth->setObjectName(QStringLiteral("paperWidth"));
    m_paperHeight = new NumberEdit(kMinPaperSideMm, kMaxPaperSideMm, 1, this);
    m_paperHeight->setObjectName(QStringLiteral("paperHeight"));
    m_paperWidthLabel = label(m_paperWidth);
    m_paperHeightLabel = label(m_paperHeight);
    // A widget of its own around the two sizes, so that they can be hidden together when a named
    // paper is shown.
    m_customPaper = new QWidget(this);
    auto* sizes = new QGridLayout(m_customPaper);
    sizes->setContentsMargins(0, 0, 0, 0);
    sizes->addWidget(m_paperWidthLabel, 0, 0, Qt::AlignLeft);
    sizes->addWidget(m_paperHeightLabel, 0, 1, Qt::AlignLeft);
    sizes->addWidget(m_paperWidth, 1, 0, Qt::AlignLeft);
    sizes->addWidget(m_paperHeight, 1, 1, Qt::AlignLeft);
    sizes->setColumnStretch(2, 1);
    // The second argument, which marks the start of a stretch of typing, is not used: each edit is
    // applied on its own. Only the side that was edited is passed on.
    connect(m_paperWidth, &NumberEdit::edited, this, [this](double value, bool) {
        if (!refreshing())
            apply(customPaperEntered(m_state, PaperSide::Width, value, input()));
    });
    connect(m_paperHeight, &NumberEdit::edited, this, [this](double value, bool) {
        if (!refreshing())
            apply(customPaperEntered(m_state, PaperSide::Height, value, input()));
    });

    m_orientationLabel = label();
    m_portrait = new QRadioButton(this);
    m_portrait->setObjectName(QStringLiteral("portrait"));
    m_landscape = new QRadioButton(this);
    m_landscape->setObjectName(QStringLiteral("landscape"));
    // The group keeps the two buttons exclusive regardless of which parent widget they end up in.
    auto* turns = new QButtonGroup(this);
    turns->addButton(m_portrait);
    turns->addButton(m_landscape);
    QWidget* orientation = widgetRow(this, {m_portrait, m_landscape});
    // clicked, unlike toggled, is not sent by setChecked(), so showing the orientation in
    // refreshStandardPaper() does not count as a choice.
    connect(m_portrait, &QRadioButton::clicked, this, [this] {
        if (!refreshing())
            apply(choosePaperOrientation(m_state, false, input()));
    });
    connect(m_landscape, &QRadioButton::clicked, this, [this] {
        if (!refreshing())
            apply(choosePaperOrientation(m_state, true, input()));
    });

    m_standardSection = column({m_paperLabel, m_paper, m_customPaper, m_orientationLabel, orientation});
}

// Cut marks and folding are changed through applyUpdate(), not through apply() with a new layout
// choice, and so they stay outside the sections that depend on the mode.
void PrintSettingsTab::buildMarks(QVBoxLayout* layout)
{
    m_cutMarks = compactCombo(new QComboBox(this));
    m_cutMarks->setObjectName(QStringLiteral("cutMarks"));
    m_cutMarksLabel = label(m_cutMarks);
    // The item data is the style's own name ("corner", "full" or "none"), passed on as text and
    // independent of the translated label.
    connect(m_cutMarks, &QComboBox::activated, this, [this](int index) {
        if (!refreshing())
            applyUpdate(cutMarksChosen(m_cutMarks->itemData(index).toString().toStdString()));
    });
    m_fold = new QCheckBox(this);
    m_fold->setObjectName(QStringLiteral("foldAsTentCard"));
    // foldChosen() also gets the current input, while the cut marks need only the chosen style.
    connect(m_fold, &QCheckBox::clicked, this, [this](bool checked) {
        if (!refreshing())
            applyUpdate(foldChosen(checked, input()));
    });
    layout->addWidget(column({m_cutMarksLabel, m_cutMarks, m_fold}));
}

// Brings the whole sheet part in line with m_state and the given input. Lists are filled again
// before their index is set, since the index is looked up in the new items. Hidden sections are
// refreshed too, so they are ready when the mode changes.
void PrintSettingsTab::refreshSheetChoice(const PrintPanelInput& in)
{
    const PrintSettings& paper = in.paper;
    setLabel(m_modeLabel, t("editor.settings.layout_mode", u"Layout Mode"));
    setComboItems(
        m_mode,
        {{t("editor.settings.mode_standard", u"Standard Sheet (Custom Grid)"), int(LayoutMode::Standard)},
         {t("editor.settings.mode_avery", u"Avery Templates"), int(LayoutMode::Avery)},
         {t("editor.settings.mode_thermal", u"Single Label / Thermal"), int(LayoutMode::Thermal)}});
    // Looked up by the item's data rather than by position, so the items can be reordered without
    // touching this.
    m_mode->setCurrentIndex(m_mode->findData(int(m_state.mode)));
    m_standardSection->setVisible(m_state.mode == LayoutMode::Standard);
    m_averySection->setVisible(m_state.mode == LayoutMode::Avery);
    m_thermalSection->setVisible(m_state.mode == LayoutMode::Thermal);
    refreshStandardPaper(in);

    setLabel(m_averyLabel, t("editor.settings.avery_preset", u"Avery Preset"));
    showSheetPresets(in);
    m_sheetActions->retranslate();
    m_averyHelp->setText(
        t("editor.settings.avery_help",
          u"Selecting a preset will automatically configure paper size, grid, and margins."));

    setLabel(m_thermalLabel, t("editor.settings.label_size", u"Label Size"));
    // "Custom" has to stay the first item, because the index below falls back to 0 for it. Its
    // label is made from the current paper, so it can change from one refresh to the next.
    QList<std::pair<QString, QVariant>> thermalItems = {
        {QString::fromStdString(
             customSizeOptionLabel(paper, t("editor.settings.custom_size", u"Custom size").toStdString())),
         QStringLiteral("custom")}};
    for (const ThermalLabelSize& size : thermalLabelSizes())
        thermalItems.append({QString::fromUtf8(size.name.data(), qsizetype(size.name.size())),
                             QString::fromLatin1(size.id.data(), qsizetype(size.id.size()))});
    setComboItems(m_thermal, thermalItems);
    // Only tells custom from not custom here; which size to select is found by matching the
    // paper's width and height. If nothing matches, the index stays at 0, the custom item.
    const std::string value = thermalSelectValue(m_state, paper);
    int thermalIndex = 0;
    if (value != "custom")
        if (const auto match = thermalLabelSizeMatching(paper.width, paper.height))
            thermalIndex =
                m_thermal->findData(QString::fromLatin1(match->id.data(), qsizetype(match->id.size())));
    // findData() gives -1 for an unknown id, which would leave the box blank; it shows the custom
    // item instead.
    m_thermal->setCurrentIndex(std::max(0, thermalIndex));
    m_thermalHelp->setText(
        t("editor.settings.thermal_size_help",
          u"Choose the label size loaded in your roll printer, or edit width and height below "
          u"for a custom size."));
}

// Fills the preset list in a fixed order: the prompt, the built-in presets, then a heading with
// the user's sheets. "presets" grows alongside the items, so that the selection at the end can be
// any of them.
void PrintSettingsTab::showSheetPresets(const PrintPanelInput& in)
{
    QList<std::pair<QString, QVariant>> items = {
        {t("editor.settings.select_avery", u"Select Avery preset..."), QString()}};
    std::vector<Template> presets = averySheetPresets();
    for (const Template& preset : presets)
        items.append({QString::fromStdString(preset.name()), QString::fromStdString(preset.id())});
    // A local copy, so the current sheet can be added for display without being saved. It is added
    // only if no saved sheet has its id; otherwise it would be listed twice.
    std::vector<LabelSheet> sheets = mySheets();
    if (const auto current = m_sheetActions->currentSheet();
        current &&
        std::none_of(sheets.begin(), sheets.end(), [&](const LabelSheet& s) { return s.id == current->id; }))
        sheets.push_back(*current);
    // Marks the heading's item so that it can be found again after the list is filled. The heading
    // is left out when there are no sheets.
    const QString header = QStringLiteral("#my-sheets");
    if (!sheets.empty())
        items.append(
            {QStringLiteral("— ") + t("editor.sheets.my_sheets", u"My sheets") + QStringLiteral(" —"),
             header});
    for (const LabelSheet& sheet : sheets) {
        items.append({QString::fromStdString(sheet.name), QString::fromStdString(sheet.id)});
        // Without this, selectedAveryPreset() could match built-in presets only, and a sheet of
        // the user's would never show as selected.
        presets.push_back(labelSheetPreset(sheet));
    }
    setComboItems(m_avery, items);
    // Makes the heading impossible to choose, and has to follow setComboItems(), which puts the
    // item into the model. Without sheets findData() gives -1, item() then returns null and the
    // step is skipped.
    if (auto* model = qobject_cast<QStandardItemModel*>(m_avery->model()))
        if (QStandardItem* item = model->item(m_avery->findData(header)))
            item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    const auto selected = selectedAveryPreset(in.paper, in.templateId, presets);
    // With no matching preset, or one whose id is not in the list, the prompt at index 0 is shown.
    m_avery->setCurrentIndex(selected ? std::max(0, m_avery->findData(QString::fromStdString(selected->id())))
                                      : 0);
}

// Shows the paper stored in the settings. The size fields are filled for named papers as well,
// although they are visible only for a custom size, so they start from the current paper when they
// appear.
void PrintSettingsTab::refreshStandardPaper(const PrintPanelInput& in)
{
    const PrintSettings& paper = in.paper;
    setLabel(m_paperLabel, t("editor.print_layout.paper", u"Paper"));
    setComboItems(
        m_paper, {{t("editor.settings.paper_sizes.Letter", u"Letter (8.5 x 11 in)"), int(SheetPaper::Letter)},
                  {t("editor.settings.paper_sizes.A4", u"A4 (210 x 297 mm)"), int(SheetPaper::A4)},
                  {t("editor.print_layout.paper_legal", u"Legal (8.5 x 14 in)"), int(SheetPaper::Legal)},
                  {t("editor.print_layout.paper_custom", u"Custom size"), int(SheetPaper::Custom)}});
    const SheetPaper shown = shownSheetPaper(paper);
    m_paper->setCurrentIndex(m_paper->findData(int(shown)));
    m_customPaper->setVisible(shown == SheetPaper::Custom);
    setLabel(m_paperWidthLabel, t("editor.print_layout.paper_width", u"Paper width (mm)"));
    setLabel(m_paperHeightLabel, t("editor.print_layout.paper_height", u"Paper height (mm)"));
    const QString range = t("editor.print_layout.paper_range", u"25 to 1000 mm");
    m_paperWidth->setToolTip(range);
    m_paperHeight->setToolTip(range);
    // Only the number shown is rounded; the stored size keeps its precision, and the square check
    // below compares the unrounded sides.
    m_paperWidth->showValue(round2(paper.width));
    m_paperHeight->showValue(round2(paper.height));
    m_orientationLabel->setText(t("editor.print_layout.orientation", u"Orientation"));
    m_portrait->setText(t("editor.print_layout.portrait", u"Portrait"));
    m_landscape->setText(t("editor.print_layout.landscape", u"Landscape"));
    // The checked button of an exclusive group cannot be unchecked directly, so one of these two
    // calls has no effect of its own: the change comes from checking the other button.
    m_portrait->setChecked(!isLandscape(paper));
    m_landscape->setChecked(isLandscape(paper));
    // A paper of 200 x 200 mm is the same after a turn, so neither orientation is offered.
    const bool square = paper.width == paper.height;
    m_portrait->setEnabled(!square);
    m_landscape->setEnabled(!square);
}

// Shows the stored marks and fold, with a derived style where the user has not chosen one.
void PrintSettingsTab::refreshMarks(const PrintPanelInput& in)
{
    setLabel(m_cutMarksLabel, t("editor.print_layout.cut_marks", u"Cut marks"));
    setComboItems(m_cutMarks,
                  {{t("editor.print_layout.cut_corner", u"Corner marks"), QStringLiteral("corner")},
                   {t("editor.print_layout.cut_full", u"Full cut lines"), QStringLiteral("full")},
                   {t("editor.print_layout.cut_none", u"None"), QStringLiteral("none")}});
    // An unset style means "follow the paper" and is only displayed here, not stored. It can
    // therefore change with the paper until the user picks one; picking "none" is a choice too and
    // differs from unset.
    const std::string style = in.cutMarks.value_or(defaultCutMarks(in.paper));
    // A style that is not in the list falls back to the first item, corner marks.
    m_cutMarks->setCurrentIndex(std::max(0, m_cutMarks->findData(QString::fromStdString(style))));
    m_cutMarks->setToolTip(t("editor.print_layout.cut_marks_tip",
                             u"Where to cut the sheet. Avery-compatible sheets, round labels and roll "
                             u"labels come cut and get none unless you choose them; a plain paper grid "
                             u"gets corner marks."));
    m_fold->setText(t("editor.print_layout.fold", u"Fold as tent card"));
    m_fold->setToolTip(t("editor.print_layout.fold_tip",
                         u"Prints each label as a tent card: the design twice, in the lower and "
                         u"the upper half, the upper one upside down, to be folded along the dashed "
                         u"line."));
    // The box shows what shownFold() derives from the input. setChecked() does not send clicked,
    // so this does not run the handler in buildMarks().
    m_fold->setChecked(shownFold(in));
}

} // namespace tagsmith::ui
