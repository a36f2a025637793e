/*
 * Edits a working copy of a sheet through a form and checks it again after each change. Data runs
 * in a loop: showSheet writes m_sheet into the fields, readFields parses the fields back into
 * m_sheet, and check turns the result into messages, the drawing and the state of the Save button.
 * Typing runs only the last two, so the text under the cursor is not rewritten, while choosing a
 * paper, shape or spacing mode also refills the form. The meaning of some fields depends on the
 * current shape and spacing mode, so the old text has to be read before either of those changes.
 */
#include "ui/sheets/sheet_editor_dialog.h"

#include "i18n/message_format.h"
#include "ui/common/ui_text.h"
#include "ui/sheets/sheet_drawing.h"
#include "ui/sheets/sheet_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tagsmith::ui {

namespace {

// Rounds to thousandths and drops trailing zeros, so 8.466667 is shown as "8.467". As readFields
// parses the visible number fields together, one edit anywhere also puts these rounded values into
// m_sheet.
QString shown(double value)
{
    return QString::number(std::round(value * 1000) / 1000, 'g', 10);
}

std::optional<double> typed(const QLineEdit* field)
{
    QString text = field->text().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void setErrorLook(QWidget* field, bool error)
{
    field->setStyleSheet(
        error ? QStringLiteral("QLineEdit { border: 1px solid #dc2626; border-radius: 3px; }") : QString());
}

} // namespace

// The locale is held by reference and must outlive the dialog, whereas the start sheet is copied
// and the caller's one stays unchanged. The order matters: buildForm creates the layout that the
// button row joins, and check needs m_save to exist.
SheetEditorDialog::SheetEditorDialog(const LocaleController& locale, const LabelSheet& start, bool existing,
                                     QWidget* parent)
    : QDialog(parent), m_locale(locale), m_sheet(start)
{
    setObjectName(QStringLiteral("sheetEditor"));
    setWindowTitle(existing ? t("editor.sheets.title_edit", u"Edit Sheet")
                            : t("editor.sheets.title_new", u"New Sheet"));
    buildForm();

    auto* buttons = new QDialogButtonBox(this);
    m_save = buttons->addButton(t("editor.sheets.save", u"Save"), QDialogButtonBox::AcceptRole);
    m_save->setObjectName(QStringLiteral("sheetSave"));
    QPushButton* cancel =
        buttons->addButton(t("editor.sheets.cancel", u"Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("sheetCancel"));
    // A button with the destructive role triggers neither accepted nor rejected, so it ends the
    // dialog itself. Its result, 2, differs from QDialog's own 0 for rejected and 1 for accepted.
    if (existing) {
        QPushButton* remove =
            buttons->addButton(t("editor.sheets.delete", u"Delete"), QDialogButtonBox::DestructiveRole);
        remove->setObjectName(QStringLiteral("sheetDelete"));
        connect(remove, &QPushButton::clicked, this, [this] { done(kDeleteResult); });
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout()->addWidget(buttons);

    showSheet();
    check();
}

QString SheetEditorDialog::t(std::string_view key, QStringView english) const
{
    return uiText(m_locale, key, english);
}

// Listens to textEdited, which fires for the user's typing but not for setText. showSheet can
// therefore fill the fields one after another without a half-filled form being read back.
QLineEdit* SheetEditorDialog::numberField(const char* objectName)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(QLatin1String(objectName));
    field->setMaximumWidth(110);
    connect(field, &QLineEdit::textEdited, this, [this] {
        readFields();
        check();
    });
    return field;
}

void SheetEditorDialog::buildForm()
{
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    columns->addLayout(form);

    // Returns the label because the width, height and radius captions are renamed or hidden later,
    // along with their fields.
    const auto row = [&](const QString& text, QWidget* field) {
        auto* label = new QLabel(text, this);
        label->setBuddy(field);
        field->setAccessibleName(text);
        form->addRow(label, field);
        return label;
    };
    const auto textField = [&](const char* objectName) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QLatin1String(objectName));
        connect(field, &QLineEdit::textEdited, this, [this] {
            readFields();
            check();
        });
        return field;
    };

    m_name = textField("sheetName");
    row(t("editor.sheets.name", u"Name"), m_name);
    m_code = textField("sheetProductCode");
    row(t("editor.sheets.product_code", u"Product code"), m_code);

    // Each entry carries its size name as data, and readFields and paperChosen compare that
    // instead of the visible, translated text. Custom has to stay the last entry, since showSheet
    // falls back to the last index.
    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("sheetPaper"));
    for (const NamedPaper& paper : namedPapers())
        m_paper->addItem(QString::fromLatin1(paper.size.data(), qsizetype(paper.size.size())),
                         QString::fromLatin1(paper.size.data(), qsizetype(paper.size.size())));
    m_paper->addItem(t("editor.sheets.paper_custom", u"Custom size"), QStringLiteral("Custom"));
    row(t("editor.sheets.paper", u"Paper"), m_paper);
    // The activated signal comes only from the user's choice, so setCurrentIndex in showSheet does
    // not lead back into paperChosen. The shape and spacing boxes rely on the same behaviour.
    connect(m_paper, &QComboBox::activated, this, [this] { paperChosen(); });
    m_paperWidth = numberField("sheetPaperWidth");
    row(t("editor.sheets.paper_width", u"Paper width (mm)"), m_paperWidth);
    m_paperHeight = numberField("sheetPaperHeight");
    row(t("editor.sheets.paper_height", u"Paper height (mm)"), m_paperHeight);

    m_shape = new QComboBox(this);
    m_shape->setObjectName(QStringLiteral("sheetShape"));
    m_shape->addItem(t("editor.sheets.shape_rectangle", u"Rectangle"), int(LabelShape::Rectangle));
    m_shape->addItem(t("editor.sheets.shape_round", u"Round"), int(LabelShape::Round));
    m_shape->addItem(t("editor.sheets.shape_ellipse", u"Ellipse"), int(LabelShape::Ellipse));
    row(t("editor.sheets.shape", u"Label shape"), m_shape);
    connect(m_shape, &QComboBox::activated, this, [this] { shapeChosen(); });
    m_labelWidth = numberField("sheetLabelWidth");
    m_widthLabel = row(t("editor.sheets.label_width", u"Label width (mm)"), m_labelWidth);
    m_labelHeight = numberField("sheetLabelHeight");
    m_heightLabel = row(t("editor.sheets.label_height", u"Label height (mm)"), m_labelHeight);
    m_radius = numberField("sheetCornerRadius");
    m_radiusLabel = row(t("editor.sheets.corner_radius", u"Corner radius (mm)"), m_radius);

    m_rows = numberField("sheetRows");
    row(t("editor.sheets.rows", u"Rows"), m_rows);
    m_cols = numberField("sheetCols");
    row(t("editor.sheets.cols", u"Columns"), m_cols);
    m_top = numberField("sheetMarginTop");
    row(t("editor.sheets.margin_top", u"Top margin (mm)"), m_top);
    m_left = numberField("sheetMarginLeft");
    row(t("editor.sheets.margin_left", u"Left margin (mm)"), m_left);

    m_spacingMode = new QComboBox(this);
    m_spacingMode->setObjectName(QStringLiteral("sheetSpacingMode"));
    // The entry's data is the new value of m_showingGaps. Pitch comes first so that the box's
    // initial selection agrees with that field's initial false.
    m_spacingMode->addItem(t("editor.sheets.spacing_pitch", u"Pitch (from one label's edge to the next)"),
                           false);
    m_spacingMode->addItem(t("editor.sheets.spacing_gap", u"Gap (between labels)"), true);
    row(t("editor.sheets.spacing", u"Spacing"), m_spacingMode);
    connect(m_spacingMode, &QComboBox::activated, this, [this] { spacingModeChosen(); });
    m_across = numberField("sheetSpacingX");
    row(t("editor.sheets.across", u"Across (mm)"), m_across);
    m_down = numberField("sheetSpacingY");
    row(t("editor.sheets.down", u"Down (mm)"), m_down);
    m_overlap = new QCheckBox(t("editor.sheets.allow_overlap", u"Labels may overlap"), this);
    m_overlap->setObjectName(QStringLiteral("sheetAllowOverlap"));
    form->addRow(QString(), m_overlap);
    connect(m_overlap, &QCheckBox::toggled, this, [this] {
        readFields();
        check();
    });

    auto* right = new QVBoxLayout;
    columns->addLayout(right, 1);
    m_drawing = new SheetDrawing(this);
    m_drawing->setAccessibleName(t("editor.sheets.drawing", u"Sheet drawing"));
    right->addWidget(m_drawing, 1);
    m_problemsLabel = new QLabel(this);
    m_problemsLabel->setObjectName(QStringLiteral("sheetProblems"));
    m_problemsLabel->setWordWrap(true);
    m_problemsLabel->setStyleSheet(QStringLiteral("color: #dc2626;"));
    m_problemsLabel->setMinimumWidth(260);
    right->addWidget(m_problemsLabel);
}

// Fills the form from m_sheet and then adapts it to the paper and shape. It does not validate, so
// callers run check afterwards.
void SheetEditorDialog::showSheet()
{
    const LabelSheet& s = m_sheet;
    m_name->setText(QString::fromStdString(s.name));
    m_code->setText(QString::fromStdString(s.productCode));
    const int paper = m_paper->findData(QString::fromStdString(s.paperSize));
    // A size name that is not in the list selects the last entry, Custom, which leaves the width
    // and height open for editing.
    m_paper->setCurrentIndex(paper >= 0 ? paper : m_paper->count() - 1);
    m_paperWidth->setText(shown(s.paperWidth));
    m_paperHeight->setText(shown(s.paperHeight));
    m_shape->setCurrentIndex(m_shape->findData(int(s.shape)));
    m_labelWidth->setText(shown(s.labelWidth));
    m_labelHeight->setText(shown(s.labelHeight));
    m_radius->setText(shown(s.cornerRadius));
    m_rows->setText(QString::number(s.rows));
    m_cols->setText(QString::number(s.cols));
    m_top->setText(shown(s.marginTop));
    m_left->setText(shown(s.marginLeft));
    m_across->setText(shown(m_showingGaps ? s.gapX() : s.pitchX));
    m_down->setText(shown(m_showingGaps ? s.gapY() : s.pitchY));
    {
        // Unlike the signals of the other fields, toggled also fires when code changes the tick.
        // Unblocked, it would run readFields in the middle of this method and put the rounded
        // texts back into m_sheet.
        const QSignalBlocker block(m_overlap);
        m_overlap->setChecked(s.allowOverlap);
    }
    // A named paper fixes its dimensions, so the two fields can be typed in only for a custom
    // size.
    const bool custom = m_paper->currentData().toString() == QLatin1String("Custom");
    m_paperWidth->setEnabled(custom);
    m_paperHeight->setEnabled(custom);
    // A round label has one measure: the width field becomes the diameter and the height field
    // disappears. The corner radius applies to rectangles alone.
    const bool round = s.shape == LabelShape::Round;
    m_widthLabel->setText(round ? t("editor.sheets.diameter", u"Diameter (mm)")
                                : t("editor.sheets.label_width", u"Label width (mm)"));
    m_labelWidth->setAccessibleName(m_widthLabel->text());
    m_heightLabel->setVisible(!round);
    m_labelHeight->setVisible(!round);
    m_radiusLabel->setVisible(s.shape == LabelShape::Rectangle);
    m_radius->setVisible(s.shape == LabelShape::Rectangle);
}

// Parses the form into m_sheet, clearing m_unreadable first so that it describes this pass alone.
// A size, margin or count that can't be read is marked red and keeps its previous value in
// m_sheet, so the drawing still has something to show. An unreadable spacing counts as 0 instead.
void SheetEditorDialog::readFields()
{
    LabelSheet& s = m_sheet;
    m_unreadable = false;
    s.name = m_name->text().trimmed().toStdString();
    s.productCode = m_code->text().trimmed().toStdString();
    const auto number = [&](QLineEdit* field, double& into) {
        const auto value = typed(field);
        setErrorLook(field, !value);
        if (value)
            into = *value;
        else
            m_unreadable = true;
    };
    // Accepts "3" and "3.0" but not "2.5". The limit of a million keeps the conversion to int
    // within range. Zero and negative counts pass this step.
    const auto whole = [&](QLineEdit* field, int& into) {
        const auto value = typed(field);
        const bool ok = value && *value == std::floor(*value) && std::abs(*value) <= 1e6;
        setErrorLook(field, !ok);
        if (ok)
            into = int(*value);
        else
            m_unreadable = true;
    };
    number(m_paperWidth, s.paperWidth);
    number(m_paperHeight, s.paperHeight);
    // Typed dimensions may match a size with a name of its own. The paper box stays on Custom
    // during typing, and the next showSheet selects the entry for the name stored here.
    if (m_paper->currentData().toString() == QLatin1String("Custom"))
        s.paperSize = paperSizeNameFor(s.paperWidth, s.paperHeight);
    number(m_labelWidth, s.labelWidth);
    // The hidden height field is not read for a round label, as its text may be out of date. The
    // height follows the diameter instead.
    if (s.shape == LabelShape::Round)
        s.labelHeight = s.labelWidth;
    else
        number(m_labelHeight, s.labelHeight);
    // Other shapes leave the stored radius alone, so it is back when the user returns to a
    // rectangle.
    if (s.shape == LabelShape::Rectangle)
        number(m_radius, s.cornerRadius);
    whole(m_rows, s.rows);
    whole(m_cols, s.cols);
    number(m_top, s.marginTop);
    number(m_left, s.marginLeft);
    double across = 0, down = 0;
    number(m_across, across);
    number(m_down, down);
    // The sheet stores pitches only, so gaps are converted here, after the label's size has been
    // read. A label 63.5 wide with a gap of 2.5 gives a pitch of 66.
    s.pitchX = m_showingGaps ? s.labelWidth + across : across;
    s.pitchY = m_showingGaps ? s.labelHeight + down : down;
    s.allowOverlap = m_overlap->isChecked();
}

// A named paper overwrites the width and height. Custom changes only the name, so the fields are
// unlocked with the previous dimensions still in them as a starting point.
void SheetEditorDialog::paperChosen()
{
    const QString size = m_paper->currentData().toString();
    for (const NamedPaper& paper : namedPapers())
        if (QLatin1String(paper.size.data(), qsizetype(paper.size.size())) == size) {
            m_sheet.paperSize = std::string(paper.size);
            m_sheet.paperWidth = paper.width;
            m_sheet.paperHeight = paper.height;
        }
    if (size == QLatin1String("Custom"))
        m_sheet.paperSize = "Custom";
    showSheet();
    check();
}

// The fields are read under the old shape because readFields uses m_sheet.shape to decide which of
// them count. Going from a 60 × 40 rectangle to round makes the label 60 × 60, and returning to a
// rectangle does not bring the 40 back.
void SheetEditorDialog::shapeChosen()
{
    readFields();
    m_sheet.shape = LabelShape(m_shape->currentData().toInt());
    if (m_sheet.shape == LabelShape::Round)
        m_sheet.labelHeight = m_sheet.labelWidth;
    showSheet();
    check();
}

// The fields are read while m_showingGaps still has the old mode, because the numbers in them
// belong to it. With a label 60 wide and a pitch of 65, switching the flag first would take 65 as
// a gap and store a pitch of 125.
void SheetEditorDialog::spacingModeChosen()
{
    readFields();
    m_showingGaps = m_spacingMode->currentData().toBool();
    showSheet();
    check();
}

// Combines the parse failure from readFields with the broken rules found by check, so it reflects
// the last check and not text changed since.
QStringList SheetEditorDialog::problemTexts() const
{
    QStringList lines;
    if (m_unreadable)
        lines << t("editor.sheets.problem_number",
                   u"Enter lengths as numbers of millimetres, and rows and columns as whole numbers.");
    for (const SheetProblem& problem : m_problems)
        lines << sheetProblemText(m_locale, problem);
    return lines;
}

// Runs after each change to m_sheet. m_problems has to be refreshed before problemTexts reads it,
// and Save is enabled only when no line is left, which covers unreadable fields and broken rules
// alike.
void SheetEditorDialog::check()
{
    m_problems = sheetProblems(m_sheet, SheetCheck{true});
    const QStringList lines = problemTexts();
    m_problemsLabel->setText(lines.join(QLatin1Char('\n')));
    m_problemsLabel->setVisible(!lines.isEmpty());
    m_problemsLabel->setAccessibleName(lines.join(QLatin1Char(' ')));
    // Only margin and pitch problems turn the labels red. Any other problem is listed in the text
    // and blocks Save but leaves the drawing blue.
    const bool layoutFaulty = std::any_of(m_problems.begin(), m_problems.end(), [](const SheetProblem& p) {
        return p.field == SheetField::Margins || p.field == SheetField::Pitch;
    });
    m_drawing->setSheet(m_sheet, layoutFaulty);
    m_save->setEnabled(lines.isEmpty());
}

} // namespace tagsmith::ui
