/*
 * Asks which printer's stored calibration a PDF is to be corrected with. The constructor derives a
 * key from the document's page size and lists the printers calibrated for that paper; with none,
 * export is disabled and a note tells how to get a calibration. The dialog exports nothing itself:
 * it closes as accepted, and chosen() then looks the calibration up in the settings. The same
 * lookup feeds the summary shown under the printer.
 */
#include "ui/export/calibrated_export_dialog.h"

#include "editor/print_checks.h"
#include "editor/printer_calibrations.h"
#include "export/sheet_page_painter.h"
#include "i18n/message_format.h"
#include "ui/common/ui_text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tagsmith::ui {

namespace {

// Missing settings and a failed read both give an empty list, so callers treat them like a store
// without calibrations.
std::vector<CalibrationProfile> storedProfiles(LocalSettings* settings)
{
    if (!settings)
        return {};
    auto all = PrinterCalibrations(*settings).all();
    return all ? std::move(all).value() : std::vector<CalibrationProfile>{};
}

} // namespace

CalibratedExportDialog::CalibratedExportDialog(EditorServices services, QWidget* parent)
    : QDialog(parent), m_services(services), m_printer(new QComboBox(this)), m_summary(new QLabel(this)),
      m_export(new QPushButton(this))
{
    setObjectName(QStringLiteral("calibratedExportDialog"));
    const LocaleController& locale = m_services.locale;
    setWindowTitle(uiText(locale, "print.export_calibrated_title", u"Export PDF with Printer Calibration"));
    // The page size comes from the print settings with computed margins, the same mode the export
    // uses for its paper, so the printers listed fit the sheet that will be made.
    const QSizeF paper = sheetGeometry(m_services.document.printSettings(MarginMode::Computed),
                                       m_services.document.state().design())
                             .pageMm;
    m_paper = paperKeyFor(paper);
    for (const QString& printer : printersCalibratedFor(storedProfiles(m_services.settings), m_paper))
        m_printer->addItem(printer);

    const QString label = uiText(locale, "print.apply_calibration", u"Apply calibration for printer");
    m_printer->setAccessibleName(label);
    m_summary->setWordWrap(true);
    auto* note = new QLabel(this);
    note->setWordWrap(true);
    if (m_printer->count() > 0) {
        note->setText(uiText(locale, "print.export_calibrated_note",
                             u"The PDF's pages are moved and scaled as that printer needs: print it only "
                             u"there, at Actual size (100 %)."));
    } else {
        constexpr auto none = u"No printer has a calibration for {width} × {height} mm paper yet. Print the "
                              u"calibration sheet and enter it in File ▸ Printer Calibration.";
        // The key holds both sides with an x between them: "100x50" gives width 100 and height 50.
        // value() gives an empty string for a missing side, where an index would be out of range.
        const QStringList sides = m_paper.split(QLatin1Char('x'));
        note->setText(formatMessage(
            uiText(locale, "print.export_no_calibration", none), locale.locale(),
            {{QStringLiteral("width"), sides.value(0)}, {QStringLiteral("height"), sides.value(1)}}, none));
        m_printer->setEnabled(false);
    }
    // Set after both branches, so it takes whichever note was chosen.
    note->setAccessibleName(note->text());

    auto* form = new QFormLayout;
    form->addRow(label, m_printer);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_export->setText(uiText(locale, "actions.export_pdf", u"Export PDF"));
    m_export->setEnabled(m_printer->count() > 0);
    m_export->setDefault(true);
    buttons->addButton(m_export, QDialogButtonBox::AcceptRole);
    if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
        cancel->setText(uiText(locale, "import_dialog.cancel", u"Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(m_summary);
    column->addWidget(note);
    column->addWidget(buttons);
    setMinimumWidth(420);

    // Connected only after the box is filled, so adding printers does not run the lookup. The
    // direct call then shows the summary for the printer selected at the start, or hides it when
    // there is none.
    connect(m_printer, &QComboBox::currentIndexChanged, this, &CalibratedExportDialog::showChoice);
    showChoice();
}

// Reads the stored profiles again on each call instead of keeping them from the constructor. It is
// empty when no printer is selected, and also when the selected one no longer has a matching
// profile, so callers must handle an empty result even after the dialog was accepted.
std::optional<ExportCalibration> CalibratedExportDialog::chosen() const
{
    if (m_printer->currentIndex() < 0)
        return std::nullopt;
    const auto found =
        findCalibration(storedProfiles(m_services.settings), m_printer->currentText(), m_paper, QString());
    if (!found)
        return std::nullopt;
    return ExportCalibration{found->printer, found->calibration};
}

void CalibratedExportDialog::showChoice()
{
    const auto choice = chosen();
    // Without a calibration the label is hidden, not just emptied, so it takes no room in the
    // layout.
    m_summary->setVisible(choice.has_value());
    if (choice)
        m_summary->setText(calibrationSummaryText(m_services.locale.translations(), choice->calibration));
    m_summary->setAccessibleName(m_summary->text());
}

} // namespace tagsmith::ui
