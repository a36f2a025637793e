/*
 * Shows the findings of the current check as a tree of groups and rows, and holds back an export
 * or a print that has errors. refresh takes the report from the check monitor, groups it and
 * rebuilds the tree; the items carry only indices, which itemChosen looks up in m_groups, so tree,
 * groups and report have to be replaced together. fixGroup works out the changes, lets
 * FixListDialog show them and writes to the document once that is accepted. checkBeforeRun and
 * showCheckReport are the ways in, for a run and for a review.
 */
#include "ui/check/check_report_dialog.h"

#include "editor/check_fixes.h"
#include "editor/print_check_monitor.h"
#include "i18n/message_format.h"
#include "render/text_fit.h"
#include "ui/check/check_markers.h"
#include "ui/check/fix_list_dialog.h"
#include "ui/common/ui_text.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <set>

namespace tagsmith::ui {

namespace {

// Rows of one line shown beneath it; the rest are counted.
constexpr int kRowsShown = 50;
// Index into m_groups, set on every item of the tree, so a child row leads to its group without
// asking for its parent.
constexpr int kGroupRole = Qt::UserRole;
// Index into that group's findings; a group line carries 0 and so stands for its first finding.
constexpr int kFindingRole = Qt::UserRole + 1;

// "row 4, copy 2 · page 1, slot 4 · 4006381333932"
QString findingPlace(const CheckFinding& finding, const LocaleController& locale)
{
    // A finding names only the parts it has: a row or page of 0 and an empty value are left out.
    // The result can therefore be empty, and refresh then shows the group's message instead.
    QStringList parts;
    if (finding.row > 0)
        parts << formatMessage(
            uiText(locale, "preflight.report.row_copy", u"row {row}, copy {copy}"), locale.locale(),
            {{QStringLiteral("row"), qint64(finding.row)}, {QStringLiteral("copy"), finding.copy}});
    if (finding.page > 0)
        parts << formatMessage(
            uiText(locale, "preflight.report.page_slot", u"page {page}, slot {slot}"), locale.locale(),
            {{QStringLiteral("page"), qint64(finding.page)}, {QStringLiteral("slot"), qint64(finding.slot)}});
    if (!finding.value.empty())
        parts << QString::fromStdString(finding.value).left(60);
    return parts.join(QStringLiteral(" · "));
}

} // namespace

CheckReportDialog::CheckReportDialog(EditorServices services, CheckPurpose purpose, QWidget* parent)
    : QDialog(parent), m_services(services), m_purpose(purpose), m_summary(new QLabel(this)),
      m_tree(new QTreeWidget(this)), m_close(new QPushButton(this))
{
    setObjectName(QStringLiteral("checkReportDialog"));
    m_summary->setWordWrap(true);
    m_summary->setObjectName(QStringLiteral("checkSummary"));
    m_tree->setColumnCount(2);
    m_tree->setHeaderHidden(true);
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_tree->setWordWrap(true);
    m_tree->setUniformRowHeights(false);
    m_tree->setRootIsDecorated(true);
    m_tree->setObjectName(QStringLiteral("checkFindings"));
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { itemChosen(item); });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { itemChosen(item); });

    auto* buttons = new QDialogButtonBox(this);
    // A review has nothing to go on with, so m_goOn stays null and retranslate has to test it.
    if (purpose != CheckPurpose::Review) {
        m_goOn = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
        m_goOn->setObjectName(QStringLiteral("goOnAnyway"));
        connect(m_goOn, &QPushButton::clicked, this, [this] {
            Q_EMIT goOnRequested();
            accept();
        });
    }
    buttons->addButton(m_close, QDialogButtonBox::RejectRole);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
    resize(720, 460);

    if (m_services.checks) {
        connect(m_services.checks, &PrintCheckMonitor::reportChanged, this, &CheckReportDialog::refresh);
        // Until a report arrives only the percentage in the summary moves, so the texts are set
        // again and the tree is left alone.
        connect(m_services.checks, &PrintCheckMonitor::progressChanged, this, [this] {
            if (!m_report)
                retranslate();
        });
    }
    // The group lines are translated while the tree is built, so a new language needs a full
    // refresh; retranslate alone would leave them in the old one.
    connect(&m_services.locale, &LocaleController::localeChanged, this, &CheckReportDialog::refresh);
    refresh();
}

QPushButton* CheckReportDialog::fixButton(int group) const
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_tree->topLevelItem(i);
        if (item->data(0, kGroupRole).toInt() == group)
            return qobject_cast<QPushButton*>(m_tree->itemWidget(item, 1));
    }
    return nullptr;
}

// Sets the texts outside the tree. It reads m_report for the wording of the go-on button and for
// whether that button is enabled, so refresh calls it after taking the new report; while there is
// none, the summary shows the progress.
void CheckReportDialog::retranslate()
{
    const LocaleController& locale = m_services.locale;
    setWindowTitle(uiText(locale, "preflight.report.title", u"Check Before Printing"));
    m_close->setText(m_purpose == CheckPurpose::Review
                         ? uiText(locale, "preflight.report.close", u"Close")
                         : uiText(locale, "editor.import_dialog.cancel", u"Cancel"));
    const bool errors = m_report && m_report->summary.errors > 0;
    if (m_goOn) {
        if (m_purpose == CheckPurpose::Export)
            m_goOn->setText(errors ? uiText(locale, "preflight.report.export_anyway", u"Export anyway")
                                   : uiText(locale, "editor.actions.export_pdf", u"Export PDF"));
        else
            m_goOn->setText(errors ? uiText(locale, "preflight.report.print_anyway", u"Print anyway")
                                   : uiText(locale, "print.print", u"Print…"));
        m_goOn->setEnabled(m_report != nullptr);
    }
    if (!m_report) {
        const int progress = m_services.checks ? m_services.checks->progress() : 0;
        m_summary->setText(
            formatMessage(uiText(locale, "preflight.report.checking", u"Checking the labels… {progress}%"),
                          locale.locale(), {{QStringLiteral("progress"), progress}}));
        return;
    }
    const CheckSummary& s = m_report->summary;
    constexpr auto pattern = u"{summary} in {labels, plural, one {# label} other {# labels}}.";
    QString text = formatMessage(uiText(locale, "preflight.report.summary", pattern), locale.locale(),
                                 {{QStringLiteral("summary"), summaryText(s, locale.translations())},
                                  {QStringLiteral("labels"), qint64(s.labelsChecked)}},
                                 pattern);
    if (errors && m_purpose != CheckPurpose::Review)
        text +=
            QLatin1Char(' ') + uiText(locale, "preflight.report.errors_print_as_they_are",
                                      u"Labels with errors print as they are: a code that cannot be drawn "
                                      u"shows a grey box that says why.");
    m_summary->setText(text);
}

// Rebuilds everything from the monitor's current report. The groups hold pointers into the report
// they were made from, so the old ones are cleared before anything reads them again. With no
// monitor or no report yet, the tree stays empty and only the summary speaks.
void CheckReportDialog::refresh()
{
    m_report = m_services.checks ? m_services.checks->sharedReport() : nullptr;
    m_tree->clear();
    m_groups.clear();
    retranslate();
    if (!m_report)
        return;
    const LocaleController& locale = m_services.locale;
    const Translations& translations = locale.translations();
    const Template& design = m_services.document.state().design();
    m_groups = groupFindings(*m_report, translations);
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        const CheckGroup& group = m_groups[g];
        auto* item = new QTreeWidgetItem(m_tree);
        item->setText(0, groupLine(group, design, translations));
        item->setToolTip(0, item->text(0));
        item->setIcon(0, checkSeverityIcon(group.severity()));
        item->setData(0, kGroupRole, int(g));
        item->setData(0, kFindingRole, 0);
        // A group of 120 findings gets 50 rows and then a line saying that there are 70 more.
        const int shown = std::min<int>(kRowsShown, int(group.findings.size()));
        for (int f = 0; f < shown; ++f) {
            auto* child = new QTreeWidgetItem(item);
            const QString place = findingPlace(*group.findings[std::size_t(f)], locale);
            child->setText(0, place.isEmpty() ? group.message : place);
            child->setData(0, kGroupRole, int(g));
            child->setData(0, kFindingRole, f);
        }
        if (int(group.findings.size()) > shown) {
            auto* more = new QTreeWidgetItem(item);
            more->setText(0,
                          formatMessage(uiText(locale, "preflight.report.more", u"and {count} more"),
                                        locale.locale(),
                                        {{QStringLiteral("count"), qint64(group.findings.size()) - shown}}));
            more->setData(0, kGroupRole, int(g));
            // The counting line stands for the last row shown, so a click on it leads to a finding
            // that exists: index 49 where 50 rows are shown.
            more->setData(0, kFindingRole, shown - 1);
        }
        if (group.fixable()) {
            auto* fix = new QPushButton(uiText(locale, "preflight.report.fix_all", u"Fix all"), m_tree);
            fix->setObjectName(QStringLiteral("fixAll"));
            fix->setAccessibleName(fix->text() + QStringLiteral(": ") + item->text(0));
            fix->setToolTip(uiText(locale, "preflight.report.fix_all_tooltip",
                                   u"Shows what changes before anything is written"));
            connect(fix, &QPushButton::clicked, this, [this, g] { fixGroup(int(g)); });
            m_tree->setItemWidget(item, 1, fix);
            // The line as tall as its button, which would otherwise reach into the next line.
            item->setSizeHint(0, QSize(-1, fix->sizeHint().height() + 2));
        }
    }
    // Gives the keyboard a line to start from. Changing the current item emits neither itemClicked
    // nor itemActivated, so this shows no finding by itself.
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
}

void CheckReportDialog::itemChosen(QTreeWidgetItem* item)
{
    if (!item || !m_services.checks)
        return;
    const int g = item->data(0, kGroupRole).toInt();
    const int f = item->data(0, kFindingRole).toInt();
    // A negative finding index turns into a huge size_t and fails the same test as one past the
    // end.
    if (g < 0 || std::size_t(g) >= m_groups.size() ||
        std::size_t(f) >= m_groups[std::size_t(g)].findings.size())
        return;
    const CheckFinding& finding = *m_groups[std::size_t(g)].findings[std::size_t(f)];
    // The report's findings outlive what a click changes (the selection, the view).
    const std::shared_ptr<const CheckReport> keep = m_report;
    m_services.checks->showFinding(finding);
    // A finding on a page but on no element moves the preview there. Pages count from 1 in
    // findings and from 0 in the session, so page 3 becomes 2.
    if (finding.element < 0 && finding.page > 0)
        m_services.session.setPreviewPage(int(finding.page - 1));
}

// Collects the kinds of fix in the group, works out the cell changes and at most one design
// change, and shows them. Nothing is written here: open returns at once, and the handler of
// accepted does the writing.
void CheckReportDialog::fixGroup(int g)
{
    if (g < 0 || std::size_t(g) >= m_groups.size())
        return;
    const CheckGroup& group = m_groups[std::size_t(g)];
    const EditorState& state = m_services.document.state();
    std::set<FixKind> kinds;
    for (const CheckFinding* finding : group.findings)
        if (finding->fix)
            kinds.insert(finding->fix->kind);
    const std::vector<RowFix> rows = rowFixes(state.products(), group.findings, kinds);

    // The design changes once whatever number of labels asks for it.
    const CheckFinding* designFix = nullptr;
    for (const CheckFinding* finding : group.findings)
        if (isDesignFix(*finding)) {
            designFix = finding;
            break;
        }
    std::vector<DesignChange> changes;
    const LocaleController& locale = m_services.locale;
    if (designFix) {
        const QString element = elementDescription(state.design(), designFix->element, locale.translations());
        const TemplateElement& e = state.design().elements()[std::size_t(designFix->element)];
        const QString value = QString::fromStdString(designFix->fix->value);
        // The kind decides what stands as before and after: the font size for ShrinkToFit, the
        // column name for MapColumn (empty where the element has none), the static text for the
        // rest.
        switch (designFix->fix->kind) {
        case FixKind::ShrinkToFit:
            changes.push_back(DesignChange{
                element,
                formatMessage(uiText(locale, "preflight.fixes.size", u"{size} pt"), locale.locale(),
                              {{QStringLiteral("size"), fontSizeOf(e.style())}}),
                formatMessage(uiText(locale, "preflight.fixes.shrink", u"Shrink to fit ({size} pt)"),
                              locale.locale(), {{QStringLiteral("size"), value}})});
            break;
        case FixKind::MapColumn:
            changes.push_back(DesignChange{element, QString::fromStdString(e.field().value_or("")), value});
            break;
        default:
            changes.push_back(DesignChange{element, QString::fromStdString(e.staticText()), value});
            break;
        }
    }
    auto* list = new FixListDialog(m_services, rows, changes, this);
    list->setAttribute(Qt::WA_DeleteOnClose);
    // Copied because designFix points into the report, which a refresh may release while the list
    // is open. The handler takes rows by value too, as it runs after this function has returned.
    const CheckFinding designFinding = designFix ? *designFix : CheckFinding{};
    const bool changesDesign = designFix != nullptr;
    connect(list, &QDialog::accepted, this, [this, rows, designFinding, changesDesign] {
        // The state is read again on acceptance, so the fixes go onto the products and the design
        // as they are by then, not as they were when the list opened.
        EditorDocument& document = m_services.document;
        if (!rows.empty())
            document.editRows(withRowFixes(document.state().products(), rows), EditStep::FixData);
        if (changesDesign) {
            const EditStep step = designFinding.fix->kind == FixKind::ShrinkToFit ? EditStep::ChangeStyle
                                  : designFinding.fix->kind == FixKind::MapColumn ? EditStep::ChangeColumn
                                                                                  : EditStep::EditContent;
            document.editDesign(withDesignFix(document.state().design(), designFinding), step);
        }
    });
    list->open();
}

// Looks among the window's direct children, so a report already open for an export or a print is
// raised as it is, and the dialog returned may have a purpose other than Review. A closed dialog
// is deleted, so a later call builds a new one.
CheckReportDialog* showCheckReport(EditorServices services, QWidget* window)
{
    auto* dialog = window->findChild<CheckReportDialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new CheckReportDialog(services, CheckPurpose::Review, window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

// Only errors hold the run back; a report with warnings alone goes straight on. Closing a report
// that is already open rejects it without emitting goOnRequested, so the run it stood for does not
// go on.
void checkBeforeRun(EditorServices services, QWidget* window, CheckPurpose purpose,
                    std::function<void()> goOn)
{
    if (!services.checks) {
        goOn();
        return;
    }
    // Everything is captured by value, since the callback may run after this function has
    // returned.
    services.checks->whenChecked(window, [services, window, purpose, goOn](const CheckReport& report) {
        if (report.summary.errors == 0) {
            goOn();
            return;
        }
        // One report at a time: a review that is open gives way.
        if (auto* open = window->findChild<CheckReportDialog*>(QString(), Qt::FindDirectChildrenOnly))
            open->close();
        auto* dialog = new CheckReportDialog(services, purpose, window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // With the window as context, the connection ends when the window does. Cancelling or
        // closing the dialog does not call goOn, and the run ends there.
        QObject::connect(dialog, &CheckReportDialog::goOnRequested, window, goOn);
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    });
}

} // namespace tagsmith::ui
