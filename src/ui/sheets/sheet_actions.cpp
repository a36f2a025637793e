/*
 * Lets the user make, edit, delete, import and export label sheets, from three buttons and from
 * the library dialog one of them opens. Changes to My sheets pass through store(), which writes
 * them before the list in memory is replaced. A sheet picked or saved is announced with
 * sheetChosen, and m_chosen remembers it so that currentSheet() can later tell which sheet the
 * settings show. m_library points to the library dialog while it is open, so that other dialogs
 * open over it and it is reloaded after a change. A sheet carried by an opened design is added
 * without a command.
 */
#include "ui/sheets/sheet_actions.h"

#include "catalog/my_sheets.h"
#include "catalog/sheet_library.h"
#include "core/key_value_store.h"
#include "host/dialogs.h"
#include "host/file_saving.h"
#include "i18n/message_format.h"
#include "ui/common/toast_area.h"
#include "ui/common/ui_text.h"
#include "ui/sheets/sheet_editor_dialog.h"
#include "ui/sheets/sheet_library_dialog.h"
#include "ui/sheets/sheet_texts.h"

#include <QDebug>
#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>

namespace tagsmith::ui {

SheetActions::SheetActions(EditorServices services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("sheetActions"));
    // Two rows: three buttons side by side do not fit the sidebar in longer languages.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_new = new QPushButton(this);
    m_new->setObjectName(QStringLiteral("newSheet"));
    m_edit = new QPushButton(this);
    m_edit->setObjectName(QStringLiteral("editSheet"));
    m_more = new QPushButton(this);
    m_more->setObjectName(QStringLiteral("moreSheets"));
    layout->addWidget(m_new, 0, 0);
    layout->addWidget(m_edit, 0, 1);
    layout->addWidget(m_more, 1, 0);
    // The empty third column takes the spare width, so the buttons keep their own size at the
    // left.
    layout->setColumnStretch(2, 1);
    connect(m_new, &QPushButton::clicked, this, &SheetActions::newSheet);
    connect(m_edit, &QPushButton::clicked, this, &SheetActions::editSheet);
    connect(m_more, &QPushButton::clicked, this, &SheetActions::moreSheets);
    // Listening to its own signal keeps m_chosen right for each place that emits it, the editor as
    // well as the library.
    connect(this, &SheetActions::sheetChosen, this, [this](const LabelSheet& sheet) { m_chosen = sheet; });
    connect(&m_services.session, &EditorSession::designFileChanged, this, &SheetActions::keepCarriedSheet);
    if (m_services.store) {
        auto read = readMySheets(*m_services.store);
        // A list that cannot be read is only logged: the window still opens, and the list in
        // memory stays as it was.
        if (read)
            setMySheets(std::move(read).value());
        else
            qWarning().noquote() << "My sheets cannot be read:" << read.error().message;
    } else {
        // A window without a store (a widget test) keeps My sheets in memory only: it never
        // opens the store at its default place behind the caller's back.
        setMySheets(mySheetsIfRead());
    }
    // Comes after the buttons are created, since it sets texts on all three.
    retranslate();
}

QString SheetActions::t(std::string_view key, QStringView english) const
{
    return uiText(m_services.locale, key, english);
}

void SheetActions::retranslate()
{
    m_new->setText(t("editor.sheets.new_sheet", u"New sheet…"));
    m_edit->setText(t("editor.sheets.edit_sheet", u"Edit sheet…"));
    m_more->setText(t("editor.sheets.more_sheets", u"More sheets…"));
    m_new->setToolTip(
        t("editor.sheets.new_sheet_tip", u"Describe a label sheet of your own and keep it in My sheets"));
    m_edit->setToolTip(
        t("editor.sheets.edit_sheet_tip", u"Change the sheet in use, or make one of My sheets from it"));
    m_more->setToolTip(t("editor.sheets.more_sheets_tip",
                         u"My sheets and the installed gLabels sheets; import and export sheet files"));
}

// Finds the sheet by comparing the print settings with each of My sheets, not by a stored id.
// Settings changed by hand away from a sheet therefore stop matching it, and if two sheets fit,
// the first in the list wins.
std::optional<LabelSheet> SheetActions::currentMySheet() const
{
    const PrintSettings shown = m_services.document.printSettings();
    for (const LabelSheet& sheet : mySheets())
        if (settingsShowLabelSheet(shown, sheet))
            return sheet;
    return std::nullopt;
}

// Searches from the most to the least specific: My sheets, then the sheet last chosen, then the
// installed ones. Several installed sheets can share a geometry, so m_chosen goes first to return
// the one the user picked instead of the first that fits.
std::optional<LabelSheet> SheetActions::currentSheet() const
{
    if (auto mine = currentMySheet())
        return mine;
    const PrintSettings shown = m_services.document.printSettings();
    // The chosen sheet counts only while the settings still show it; after a change to the grid it
    // is passed over but not forgotten.
    if (m_chosen && settingsShowLabelSheet(shown, *m_chosen))
        return m_chosen;
    // Uses the installed sheets only if they have been read already, so asking for the current
    // sheet does not start reading them. Rows and columns are compared first, which skips most
    // work for sheets that cannot fit. In the loop t is the template and hides the method t().
    if (const auto installed = installedSheetsIfRead())
        for (const GlabelsTemplate& t : installed->templates)
            if (t.sheet && t.sheet->rows == shown.rows && t.sheet->cols == shown.cols &&
                settingsShowLabelSheet(shown, *t.sheet))
                return t.sheet;
    return std::nullopt;
}

void SheetActions::newSheet()
{
    LabelSheet start = labelSheetFromSettings(m_services.document.printSettings(MarginMode::Computed));
    // Passing false marks the sheet as new: openEditor() gives it an id of its own on saving, so
    // it cannot replace another.
    openEditor(std::move(start), false);
}

void SheetActions::editSheet()
{
    if (auto mine = currentMySheet())
        return openEditor(*mine, true);
    // Another sheet (a preset, an installed one, a grid of the settings): edited into a new one
    // of My sheets, its name kept.
    LabelSheet start = labelSheetFromSettings(m_services.document.printSettings(MarginMode::Computed));
    // My sheets were handled above, so this is the chosen sheet or an installed one. Its kept data
    // is emptied because the result is a sheet of its own, not the source it was copied from. When
    // nothing matches, the grid from the settings is the start.
    if (const auto installed = currentSheet()) {
        start = *installed;
        start.kept = Json::object();
    }
    openEditor(std::move(start), false);
}

void SheetActions::openEditor(LabelSheet start, bool existing)
{
    // With the library open the editor must be its child, or it would open over the main window
    // and behind a modal dialog.
    QWidget* parent = m_library ? static_cast<QWidget*>(m_library) : window();
    SheetEditorDialog dialog(m_services.locale, start, existing, parent);
    const int result = dialog.exec();
    // The editor reports deletion with a result code of its own besides accept and reject. The
    // chain stops at the first no: a declined question stores nothing, and a failed write reloads
    // nothing.
    if (result == SheetEditorDialog::kDeleteResult) {
        if (confirmDelete(start) && store(withoutSheet(mySheets(), start.id)) && m_library)
            m_library->reload();
        return;
    }
    if (result != QDialog::Accepted)
        return;
    LabelSheet saved = dialog.sheet();
    // The id is made only now, from the name as edited and the ids already in use.
    if (!existing)
        saved.id = newSheetId(mySheets(), saved.name);
    if (!store(withSheetSaved(mySheets(), saved)))
        return;
    if (m_library)
        m_library->reload();
    // Sent after an edit of an existing sheet too. m_chosen then holds the new geometry; with the
    // old one, currentSheet() would no longer recognise it.
    Q_EMIT sheetChosen(saved);
}

// Returns false only when writing failed, after telling the user, so callers just stop and show
// nothing themselves. The order matters: the list in memory is replaced after the write succeeds,
// so the two do not drift apart. Without a store the change lives in memory only.
bool SheetActions::store(const std::vector<LabelSheet>& sheets)
{
    if (m_services.store) {
        if (const Status written = writeMySheets(*m_services.store, sheets); !written) {
            host::showWarning(
                window(), t("editor.sheets.store_failed_title", u"My sheets not saved"),
                formatMessage(t("editor.sheets.store_failed",
                                u"My sheets could not be saved: {reason}. Nothing was changed."),
                              m_services.locale.locale(),
                              {{QStringLiteral("reason"), written.error().message}},
                              u"My sheets could not be saved: {reason}. Nothing was changed."));
            return false;
        }
    }
    setMySheets(sheets);
    Q_EMIT mySheetsChanged();
    return true;
}

bool SheetActions::confirmDelete(const LabelSheet& sheet)
{
    if (m_chosen && m_chosen->id == sheet.id)
        m_chosen.reset();
    const QString question = formatMessage(
        t("editor.sheets.delete_question", u"Delete the sheet “{name}” from My sheets?"),
        m_services.locale.locale(), {{QStringLiteral("name"), QString::fromStdString(sheet.name)}},
        u"Delete the sheet “{name}” from My sheets?");
    return host::askConfirm(window(),
                            {t("editor.sheets.delete_title", u"Delete Sheet"), question,
                             t("editor.sheets.delete", u"Delete"), t("editor.sheets.cancel", u"Cancel")});
}

void SheetActions::moreSheets()
{
    // These callbacks run while exec() below is still on the stack, when m_library is set. That is
    // how openEditor(), importFile() and exportSheets() find the dialog as their parent.
    SheetLibraryDialog::Actions actions;
    actions.edit = [this](const LabelSheet& sheet) {
        const auto mine = mySheets();
        // Decided by id against the current list, not a copy taken when the dialog opened, because
        // an import or a deletion can change the list meanwhile. A sheet from elsewhere is opened
        // as a new one, with its kept data emptied as in editSheet().
        const bool isMine =
            std::any_of(mine.begin(), mine.end(), [&](const LabelSheet& s) { return s.id == sheet.id; });
        LabelSheet start = sheet;
        if (!isMine)
            start.kept = Json::object();
        openEditor(start, isMine);
    };
    actions.remove = [this](const LabelSheet& sheet) {
        if (confirmDelete(sheet) && store(withoutSheet(mySheets(), sheet.id)) && m_library)
            m_library->reload();
    };
    actions.import = [this] { importFile(); };
    actions.exportSheets = [this](const std::vector<LabelSheet>& sheets) { exportSheets(sheets); };
    SheetLibraryDialog dialog(m_services.locale, std::move(actions), window());
    m_library = &dialog;
    const int result = dialog.exec();
    // The dialog lives on this stack frame, so the pointer is cleared as soon as exec() returns.
    // The signal below is sent afterwards, and its listeners no longer see an open library.
    m_library = nullptr;
    if (result == QDialog::Accepted && dialog.chosen())
        Q_EMIT sheetChosen(*dialog.chosen());
}

void SheetActions::importFile()
{
    QWidget* parent = m_library ? static_cast<QWidget*>(m_library) : window();
    const QStringList paths = host::askOpenFiles(parent, {t("editor.sheets.import_title", u"Import Sheets"),
                                                          t("editor.sheets.import_filter", u"Sheet files") +
                                                              QStringLiteral(" (*.json *.xml *.template)"),
                                                          false, false});
    if (paths.isEmpty())
        return;
    // One file is read per import: the first path of the answer.
    const auto read = readSheetFileAt(paths.front());
    const QString title = t("editor.sheets.import_title", u"Import Sheets");
    if (!read) {
        host::showWarning(parent, title, read.error().message);
        return;
    }
    std::vector<LabelSheet> imported = read->sheets;
    // The file's name, without its folder, is noted in each sheet's kept data before the merge, so
    // it is stored along with the sheet.
    for (LabelSheet& sheet : imported)
        sheet.kept["source"] = QFileInfo(paths.front()).fileName().toStdString();
    const SheetImportOutcome outcome = withSheetsImported(mySheets(), imported);
    // With nothing added there is nothing to write, but the summary still follows: it says that no
    // sheet was added, and the notes say why.
    if (outcome.added > 0 && !store(outcome.sheets))
        return;
    if (m_library)
        m_library->reload();
    QString summary = formatMessage(
        t("editor.sheets.import_done", u"{added, plural, =0 {No sheet was added} one {# sheet was added} "
                                       u"other {# sheets were added}} to My sheets."),
        m_services.locale.locale(), {{QStringLiteral("added"), outcome.added}},
        u"{added, plural, =0 {No sheet was added} one {# sheet was added} other {# sheets were added}} to My "
        u"sheets.");
    // Notes collect what did not get in: refused templates with their reason, entries that could
    // not be read, and sheets already present. A single note turns the passing toast into a
    // warning box that must be closed, even when other sheets were added. Three added and one
    // already there gives the box, three added alone gives the toast.
    QStringList notes;
    for (const GlabelsTemplate& refused : read->refused)
        notes << QString::fromStdString(refused.name()) + QStringLiteral(": ") +
                     refusalReasonText(m_services.locale, refused);
    for (const std::string& why : read->unreadable)
        notes << QString::fromStdString(why);
    if (outcome.alreadyThere > 0)
        notes << formatMessage(
            t("editor.sheets.import_known",
              u"{count, plural, one {# sheet was} other {# sheets were}} already in My sheets."),
            m_services.locale.locale(), {{QStringLiteral("count"), outcome.alreadyThere}},
            u"{count, plural, one {# sheet was} other {# sheets were}} already in My sheets.");
    if (!notes.isEmpty())
        host::showWarning(parent, title, summary + QStringLiteral("\n\n") + notes.join(QLatin1Char('\n')));
    else
        showToast(window(), Toast{ToastKind::Success, summary, {}, {}, {}, 4000});
}

// Runs on each change of the design file, so it has to be harmless when repeated: once the sheet
// is in My sheets, the id test below ends the next call.
void SheetActions::keepCarriedSheet()
{
    const auto& file = m_services.session.designFile();
    if (!file || !file->kept.sheet)
        return;
    const auto carried = file->kept.sheet->labelSheet();
    // The carried sheet counts only when the design's preset names it; one left over from another
    // choice is not added.
    if (!carried || file->kept.sheet->preset() != carried->id)
        return;
    const auto mine = mySheets();
    // The id alone decides here. A sheet of the user's own with this id is left as it is, even if
    // the design carries different measurements.
    if (std::any_of(mine.begin(), mine.end(), [&](const LabelSheet& s) { return s.id == carried->id; }))
        return;
    // An installed sheet of the same id is already here.
    if (const auto installed = installedSheets();
        std::any_of(installed->templates.begin(), installed->templates.end(), [&](const GlabelsTemplate& t) {
            // Here the id is not enough. An installed sheet with the same id but another geometry
            // would not print this design properly, so the carried one is still added.
            return t.sheet && t.sheet->id == carried->id && sameSheetGeometry(*t.sheet, *carried);
        }))
        return;
    if (!store(withSheetSaved(mine, *carried)))
        return;
    // Set directly instead of by emitting sheetChosen: the design already uses this sheet, so
    // listeners are not told of a new choice. currentMySheet() can find it from now on as well.
    m_chosen = *carried;
    showToast(window(), Toast{ToastKind::Info,
                              formatMessage(t("editor.sheets.carried_added",
                                              u"The sheet “{name}” of this design was added to My sheets."),
                                            m_services.locale.locale(),
                                            {{QStringLiteral("name"), QString::fromStdString(carried->name)}},
                                            u"The sheet “{name}” of this design was added to My sheets."),
                              {},
                              {},
                              {},
                              5000});
}

void SheetActions::exportSheets(const std::vector<LabelSheet>& sheets)
{
    QWidget* parent = m_library ? static_cast<QWidget*>(m_library) : window();
    // A single sheet suggests its id as the file name, so a sheet with the id a4-grid is offered
    // as a4-grid.json; other counts get the general name.
    const QString name = sheets.size() == 1
                             ? QString::fromStdString(sheets.front().id) + QStringLiteral(".json")
                             : QStringLiteral("my-sheets.json");
    const host::SavedFile saved = host::saveFileWithDialog(
        parent, t("editor.sheets.export_title", u"Export Sheets"), name, sheetsFileText(sheets));
    // Only failure and success are reported. A dialog the user closes without saving matches
    // neither branch and ends quietly.
    if (saved.outcome == host::SavedFile::Outcome::Failed)
        host::showWarning(parent, t("editor.sheets.export_title", u"Export Sheets"), saved.error);
    else if (saved.outcome == host::SavedFile::Outcome::Saved)
        showToast(window(), Toast{ToastKind::Success,
                                  t("editor.sheets.export_done", u"Sheets exported"),
                                  QFileInfo(saved.path).fileName(),
                                  {},
                                  {},
                                  4000});
}

} // namespace tagsmith::ui
