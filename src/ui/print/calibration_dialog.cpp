/*
 * Lets the user measure, compute and store a print correction for one combination of printer,
 * paper and tray. A change to one of these three runs loadStored, which fills the fields with the
 * expected crosshair positions and the stored correction. compute turns the measured positions
 * into a correction, and save writes whatever the correction fields then hold, computed or typed.
 * The fields are the working state, so a computed correction isn't stored until save, and loading
 * another combination replaces unsaved values.
 */
#include "ui/print/calibration_dialog.h"

#include "editor/printer_calibrations.h"
#include "export/print_calibration.h"
#include "export/sheet_page_painter.h"
#include "host/printing.h"
#include "ui/common/toast_area.h"
#include "ui/common/ui_text.h"
#include "ui/print/print_controller.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tagsmith::ui {

namespace {

QDoubleSpinBox* spinBox(QWidget* parent, double minimum, double maximum, int decimals, double step)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setDecimals(decimals);
    box->setSingleStep(step);
    return box;
}

} // namespace

CalibrationDialog::CalibrationDialog(EditorServices services, PrintController* printing, QWidget* parent)
    : QDialog(parent), m_services(services), m_printing(printing), m_printer(new QComboBox(this)),
      m_paper(new QComboBox(this)), m_tray(new QLineEdit(this)), m_compute(new QPushButton(this)),
      m_save(new QPushButton(this)), m_remove(new QPushButton(this)), m_problem(new QLabel(this))
{
    setObjectName(QStringLiteral("calibrationDialog"));
    const LocaleController& locale = m_services.locale;
    const auto text = [&locale](const char* key, const char16_t* english) {
        return uiText(locale, key, english);
    };
    setWindowTitle(text("print.calibration_title_dialog", u"Printer Calibration"));

    for (const auto& printer : host::installedPrinters()) {
        m_printer->addItem(printer.name);
        // The item just added is the last one, so its index is the count less one.
        if (printer.isDefault)
            m_printer->setCurrentIndex(m_printer->count() - 1);
    }
    const QSizeF sheet = sheetGeometry(m_services.document.printSettings(MarginMode::Computed),
                                       m_services.document.state().design())
                             .pageMm;
    // Sizes with the same key are listed once, so a document sheet of 210 x 297 mm adds no third
    // entry. The key is stored as item data for paperMm and for the lookup of profiles; only the
    // visible text gets the multiplication sign and the unit.
    for (const QSizeF size : {QSizeF(210, 297), QSizeF(215.9, 279.4), sheet}) {
        const QString key = paperKeyFor(size);
        if (m_paper->findData(key) < 0)
            m_paper->addItem(
                QString(key).replace(QLatin1Char('x'), QStringLiteral(" × ")) + QStringLiteral(" mm"), key);
    }
    // The document's sheet was either added by the loop or already there under the same key, so
    // this search finds an entry.
    m_paper->setCurrentIndex(m_paper->findData(paperKeyFor(sheet)));
    m_tray->setPlaceholderText(text("print.any_tray", u"Any tray"));

    auto* form = new QFormLayout;
    form->addRow(text("print.printer", u"Printer"), m_printer);
    form->addRow(text("print.paper", u"Paper"), m_paper);
    form->addRow(text("print.tray", u"Tray"), m_tray);
    m_printer->setAccessibleName(text("print.printer", u"Printer"));
    m_paper->setAccessibleName(text("print.paper", u"Paper"));
    m_tray->setAccessibleName(text("print.tray", u"Tray"));
    auto* printSheet = new QPushButton(text("print.calibration_sheet", u"Print Calibration Sheet…"), this);
    connect(printSheet, &QPushButton::clicked, this, [this] {
        // The print controller may be null, in which case the button does nothing.
        if (m_printing)
            m_printing->startCalibrationSheet(paperMm(), m_printer->currentText(), false);
    });

    auto* measuredBox = new QGroupBox(
        text("print.measured", u"Where the crosshairs landed, in mm from the paper's left and top edges"),
        this);
    auto* measuredGrid = new QGridLayout(measuredBox);
    const QString axis[2] = {QStringLiteral("X"), QStringLiteral("Y")};
    // The index runs through crosshair 1 x, y and then crosshair 2 x, y. For i = 3 that is the Y
    // of crosshair 2: row 3 / 2 = 1, label in column 2, box in column 3. loadStored and compute
    // rely on this order.
    for (int i = 0; i < 4; ++i) {
        m_measured[std::size_t(i)] = spinBox(measuredBox, 0, 1000, 2, kCalibrationOffsetStepMm);
        const QString name =
            (i < 2 ? text("print.crosshair_1", u"Crosshair 1") : text("print.crosshair_2", u"Crosshair 2")) +
            QLatin1Char(' ') + axis[i % 2];
        m_measured[std::size_t(i)]->setAccessibleName(name);
        measuredGrid->addWidget(new QLabel(name, measuredBox), i / 2, (i % 2) * 2);
        measuredGrid->addWidget(m_measured[std::size_t(i)], i / 2, (i % 2) * 2 + 1);
    }
    m_compute->setText(text("print.compute", u"Work Out Correction"));
    measuredGrid->addWidget(m_compute, 2, 0, 1, 4);

    auto* correctionBox = new QGroupBox(text("print.correction", u"Correction"), this);
    auto* correctionForm = new QFormLayout(correctionBox);
    const char16_t* names[4] = {u"Offset X (mm)", u"Offset Y (mm)", u"Scale X", u"Scale Y"};
    const char* keys[4] = {"print.offset_x", "print.offset_y", "print.scale_x", "print.scale_y"};
    // Offsets come first, then scales, and loadStored, compute and save read the boxes by these
    // positions. Offsets may be negative and keep 2 decimals; scales need 4, as their step is
    // 0.0005.
    for (int i = 0; i < 4; ++i) {
        auto* box = i < 2 ? spinBox(correctionBox, -kCalibrationOffsetLimitMm, kCalibrationOffsetLimitMm, 2,
                                    kCalibrationOffsetStepMm)
                          : spinBox(correctionBox, kCalibrationScaleMin, kCalibrationScaleMax, 4, 0.0005);
        box->setAccessibleName(text(keys[i], names[i]));
        m_correction[std::size_t(i)] = box;
        correctionForm->addRow(box->accessibleName(), box);
    }
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b91c1c"));
    m_problem->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The standard button brings its own text, which is replaced so that it follows the interface
    // language like the rest of the dialog.
    if (QPushButton* close = buttons->button(QDialogButtonBox::Close))
        close->setText(text("shell.close", u"Close"));
    m_save->setText(text("print.save_calibration", u"Save"));
    m_remove->setText(text("print.remove_calibration", u"Remove"));
    // The role only places the button: the box's accepted signal isn't connected, so saving leaves
    // the dialog open for another tray or paper. Close has the reject role and ends the dialog.
    buttons->addButton(m_save, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_remove, QDialogButtonBox::DestructiveRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(printSheet);
    column->addWidget(measuredBox);
    column->addWidget(correctionBox);
    column->addWidget(m_problem);
    column->addWidget(buttons);

    connect(m_compute, &QPushButton::clicked, this, &CalibrationDialog::compute);
    connect(m_save, &QPushButton::clicked, this, &CalibrationDialog::save);
    connect(m_remove, &QPushButton::clicked, this, &CalibrationDialog::remove);
    // Connected only after the boxes are filled, since adding items and choosing the current one
    // would otherwise run loadStored several times on a half-built dialog. The call at the end
    // does the first load.
    connect(m_printer, &QComboBox::currentIndexChanged, this, &CalibrationDialog::loadStored);
    connect(m_paper, &QComboBox::currentIndexChanged, this, &CalibrationDialog::loadStored);
    // Fires on Enter or on leaving the field rather than at each key, so a half-typed tray name
    // isn't looked up.
    connect(m_tray, &QLineEdit::editingFinished, this, &CalibrationDialog::loadStored);
    loadStored();
}

// Reads the size back from the item's key: "210x297" splits into two sides. A key that doesn't
// split in two, as when no item is selected, falls back to 210 x 297.
QSizeF CalibrationDialog::paperMm() const
{
    const QStringList sides = m_paper->currentData().toString().split(QLatin1Char('x'));
    return sides.size() == 2 ? QSizeF(sides[0].toDouble(), sides[1].toDouble()) : QSizeF(210, 297);
}

void CalibrationDialog::loadStored()
{
    // The measured fields start at the places where the crosshairs belong, so the user only
    // changes what is off. Measurements typed before are overwritten.
    const CalibrationSheet sheet = calibrationSheetFor(paperMm());
    const QPointF placed[2] = {sheet.crosshair1, sheet.crosshair2};
    // i / 2 picks the crosshair and i % 2 the axis, so i = 2 takes the x of crosshair 2.
    for (int i = 0; i < 4; ++i)
        m_measured[std::size_t(i)]->setValue(i % 2 ? placed[i / 2].y() : placed[i / 2].x());
    // Keeps its default values when there is no settings store, when reading it fails or when no
    // profile matches.
    PrintCalibration stored;
    if (m_services.settings) {
        if (const auto all = PrinterCalibrations(*m_services.settings).all()) {
            // All three parts have to match. The loop doesn't stop at a match, so the last one in
            // the list would win. The tray is trimmed here just as in save and remove; otherwise a
            // stray space would hide a stored profile.
            for (const auto& profile : *all) {
                if (profile.printer == m_printer->currentText() &&
                    profile.paper == m_paper->currentData().toString() &&
                    profile.tray == m_tray->text().trimmed())
                    stored = profile.calibration;
            }
        }
    }
    m_correction[0]->setValue(stored.offsetXMm);
    m_correction[1]->setValue(stored.offsetYMm);
    m_correction[2]->setValue(stored.scaleX);
    m_correction[3]->setValue(stored.scaleY);
    // A message from an earlier computation doesn't apply to the combination now loaded.
    m_problem->hide();
}

void CalibrationDialog::compute()
{
    // The expected positions depend on the paper, so the paper chosen here has to be the one the
    // sheet was printed for.
    const CalibrationSheet sheet = calibrationSheetFor(paperMm());
    const auto found = calibrationFromCrosshairs(sheet.crosshair1, sheet.crosshair2,
                                                 QPointF(m_measured[0]->value(), m_measured[1]->value()),
                                                 QPointF(m_measured[2]->value(), m_measured[3]->value()));
    // Two messages cover the failures: one for crosshairs given at the same point, the other for
    // the remaining errors. The correction fields keep their former values.
    if (!found) {
        m_problem->setText(uiText(m_services.locale,
                                  found.error().key == QLatin1String(kCalibrationSamePoint)
                                      ? "print.calibration_same_point"
                                      : "print.calibration_out_of_range",
                                  found.error().message));
        m_problem->show();
        return;
    }
    m_problem->hide();
    // The boxes round to their decimals, and save reads them back, so a computed scale of 1.00237
    // is shown and stored as 1.0024.
    m_correction[0]->setValue(found->offsetXMm);
    m_correction[1]->setValue(found->offsetYMm);
    m_correction[2]->setValue(found->scaleX);
    m_correction[3]->setValue(found->scaleY);
}

void CalibrationDialog::save()
{
    // A profile is filed under its printer's name, so without a name or a store there is nothing
    // to write.
    if (!m_services.settings || m_printer->currentText().isEmpty())
        return;
    const CalibrationProfile profile{m_printer->currentText(),
                                     m_paper->currentData().toString(),
                                     m_tray->text().trimmed(),
                                     {m_correction[0]->value(), m_correction[1]->value(),
                                      m_correction[2]->value(), m_correction[3]->value()}};
    const Status saved = PrinterCalibrations(*m_services.settings).save(profile);
    // The message goes to the parent window when there is one and otherwise to the dialog itself.
    // On failure it carries the store's own error text.
    showToast(parentWidget() ? parentWidget() : this,
              saved ? Toast{ToastKind::Success,
                            uiText(m_services.locale, "print.calibration_saved", u"Calibration saved"),
                            profile.printer,
                            {},
                            {}}
                    : Toast{ToastKind::Error,
                            uiText(m_services.locale, "print.calibration_not_saved",
                                   u"The calibration could not be saved"),
                            saved.error().message,
                            {},
                            {}});
}

// The result is dropped because loadStored reads the store again: after a removal the fields
// return to the defaults, and if the profile is still there its values reappear.
void CalibrationDialog::remove()
{
    if (!m_services.settings)
        return;
    (void)PrinterCalibrations(*m_services.settings)
        .remove(m_printer->currentText(), m_paper->currentData().toString(), m_tray->text().trimmed());
    loadStored();
}

} // namespace tagsmith::ui
