/*
 * Shows the stored PDF exports as a list of rows and lets the user open, locate, save again or
 * delete them. A row only draws one record and passes its button clicks on as signals; the dialog
 * connects those signals and does the work on the store and the disk. Showing the dialog starts a
 * read on a worker thread, whose result replaces the rows on the interface thread. Opening a copy
 * and Save As also move bytes on worker threads, while deleting runs directly. Rows can disappear
 * while such work runs, so the completions hold them through QPointer and workers get copies of
 * the values they need.
 */
#include "ui/export/export_history_dialog.h"

#include "export/export_recording.h"
#include "export/print_counters.h"
#include "host/file_saving.h"
#include "host/host_commands.h"
#include "i18n/message_format.h"
#include "ui/common/icons.h"
#include "ui/common/toast_area.h"
#include "ui/common/ui_text.h"
#include "ui/export/save_pdf.h"

#include <QDir>
#include <QEnterEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace tagsmith::ui {

namespace {

constexpr QSize kSmallIcon(12, 12);

QLabel* iconLabel(QStringView name, QSize size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(uiIcon(name).pixmap(size));
    label->setFixedSize(size);
    return label;
}

// Scales the point size, so a 10 pt font becomes 8.5 pt and secondary text follows the size of the
// widget's own font.
QFont smaller(QFont font)
{
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

// Runs `work` on a worker thread and `done` with its result back on `context`'s thread.
template <typename T, typename Work, typename Done> void runOffThread(QObject* context, Work work, Done done)
{
    // The watcher is a child of `context`: if that object is destroyed first, the watcher goes
    // with it and `done` is not called, though `work` still runs to its end. `done` may therefore
    // use `context`, but `work` must not, and has to own or outlive what it touches.
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcher<T>::finished, context, [watcher, done] {
        done(watcher->result());
        // The watcher is still emitting its signal here, so it is deleted from the event loop and
        // not on the spot.
        watcher->deleteLater();
    });
    // The future is set after the connection, so that work which ends at once is still reported.
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

} // namespace

// ---------------------------------------------------------------------------------------

ExportHistoryRow::ExportHistoryRow(const ExportRecord& record, EditorServices services, QWidget* parent)
    : QWidget(parent), m_record(record), m_services(services), m_name(new QLabel(this)),
      m_detail(new QLabel(this)), m_open(new QPushButton(this)), m_reveal(new QToolButton(this)),
      m_saveAs(new QPushButton(this)), m_delete(new QToolButton(this))
{
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    row->addWidget(iconLabel(u"file-text", QSize(20, 20), this), 0, Qt::AlignVCenter);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(m_name);
    auto* detailRow = new QHBoxLayout;
    detailRow->setSpacing(4);
    detailRow->addWidget(iconLabel(u"clock", kSmallIcon, this));
    m_detail->setFont(smaller(m_detail->font()));
    m_detail->setForegroundRole(QPalette::PlaceholderText);
    detailRow->addWidget(m_detail, 1);
    text->addLayout(detailRow);
    row->addLayout(text, 1);

    m_name->setToolTip(QString::fromStdString(record.name));
    m_name->setMinimumWidth(80);
    // With the Ignored policy the length of the name has no say in the width of the row: the label
    // gets what the buttons leave over, and elideName() cuts the text to that. With the usual
    // policy a long name would push the buttons out of the list.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_open->setIcon(uiIcon(u"external-link"));
    m_reveal->setIcon(uiIcon(u"folder"));
    m_reveal->setAutoRaise(true);
    m_reveal->setIconSize(QSize(16, 16));
    // The disk is checked when the row is built. A reload builds new rows and so checks again, and
    // revealRecord() repeats the check on the click.
    m_reveal->setEnabled(savedFile().has_value());
    m_saveAs->setIcon(uiIcon(u"download"));
    m_delete->setAutoRaise(true);
    m_delete->setIconSize(QSize(16, 16));
    // The row gets no focus events of its own child, so it watches the button's to show the icon
    // for keyboard users too.
    m_delete->installEventFilter(this);
    showDeleteIcon(false);
    row->addWidget(m_open);
    row->addWidget(m_reveal);
    row->addWidget(m_saveAs);
    row->addWidget(m_delete);

    // The clicks leave the row as signals; the dialog attaches its handlers in showRecords().
    connect(m_open, &QPushButton::clicked, this, &ExportHistoryRow::openRequested);
    connect(m_reveal, &QToolButton::clicked, this, &ExportHistoryRow::revealRequested);
    connect(m_saveAs, &QPushButton::clicked, this, &ExportHistoryRow::saveAsRequested);
    connect(m_delete, &QToolButton::clicked, this, &ExportHistoryRow::deleteRequested);
    retranslate();
}

QString ExportHistoryRow::nameText() const
{
    return QString::fromStdString(m_record.name);
}

// Gives a path only if the record has a non-empty one, a regular file is there and its size in
// bytes equals the recorded one. The disk is read on each call, so the answer can change between
// two calls.
std::optional<QString> ExportHistoryRow::savedFile() const
{
    const auto path = optText(m_record.metadata, "path");
    if (!path || path->empty())
        return std::nullopt;
    // A file of another size there now is not this export any more.
    const QFileInfo file(QString::fromStdString(*path));
    // A record without a size falls back to -1, which no file's size equals, so it counts as not
    // found.
    if (!file.isFile() || file.size() != qint64(numberOr(m_record.metadata, "fileSize", -1)))
        return std::nullopt;
    return file.absoluteFilePath();
}
QString ExportHistoryRow::detailText() const
{
    return m_detail->text();
}

void ExportHistoryRow::retranslate()
{
    // Date and size are always listed; page count and counters join only if the record has them,
    // so the separators never enclose an empty part.
    QStringList detail{formatExportDate(m_record.createdAt),
                       formatExportSize(static_cast<qint64>(numberOr(m_record.metadata, "fileSize", 0)))};
    if (const auto pages = exportPageCount(m_record.metadata))
        detail << formatMessage(uiText(m_services.locale, "editor.print_layout.page_count",
                                       u"{count, plural, one {# page} other {# pages}}"),
                                m_services.locale.locale(), {{QStringLiteral("count"), *pages}},
                                u"{count, plural, one {# page} other {# pages}}");
    // The continuing counters the export printed ("box 0041–0080").
    if (const auto counters = formatExportCounters(m_record.metadata))
        detail << *counters;
    m_detail->setText(detail.join(QStringLiteral(" \u2022 ")));
    m_open->setText(uiText(m_services.locale, "editor.exports.open", u"Open"));
    // The visible text is the same in all rows, so the accessible name adds the file name, in full
    // even where the label shows it cut.
    m_open->setAccessibleName(m_open->text() + QLatin1Char(' ') + nameText());
    m_open->setToolTip(uiText(m_services.locale, "editor.exports.open_tip", u"Open it in the PDF viewer"));
    const QString reveal = showInFileManagerText(m_services.locale);
    m_reveal->setAccessibleName(reveal + QLatin1Char(' ') + nameText());
    m_reveal->setToolTip(savedFile() ? reveal
                                     : uiText(m_services.locale, "editor.exports.not_in_folder",
                                              u"The file is not where it was saved (or was never saved): "
                                              u"use Save As"));
    m_saveAs->setText(uiText(m_services.locale, "editor.actions.save_as", u"Save As"));
    const QString remove = uiText(m_services.locale, "editor.history.delete", u"Delete");
    m_delete->setToolTip(remove);
    m_delete->setAccessibleName(remove);
    m_saveAs->setAccessibleName(m_saveAs->text() + QLatin1Char(' ') + nameText());
}

// Marks the row while its bytes are read or written. Only Save As is disabled: Open stays enabled
// because a file still in its place opens without the store, and openRecord() checks busy() itself
// before it makes a copy. Delete stays enabled as well, so a busy row may vanish before its work
// ends.
void ExportHistoryRow::setBusy(bool busy)
{
    m_busy = busy;
    m_saveAs->setEnabled(!busy);
    m_saveAs->setIcon(uiIcon(busy ? u"loader" : u"download"));
}

void ExportHistoryRow::showDeleteIcon(bool show)
{
    // The button keeps its place (and stays reachable with Tab); only its icon comes and goes.
    m_delete->setIcon(show ? uiIcon(u"trash-2") : QIcon());
}

void ExportHistoryRow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    showDeleteIcon(true);
}

void ExportHistoryRow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // The icon stays when the pointer leaves if the button has keyboard focus; otherwise the
    // focused button would be blank.
    showDeleteIcon(m_delete->hasFocus());
}

// The counterpart of leaveEvent(): losing the focus hides the icon only if the pointer is not over
// the row. The event is passed on in either case, so the button still handles its own focus.
bool ExportHistoryRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_delete && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        showDeleteIcon(event->type() == QEvent::FocusIn || underMouse());
    return QWidget::eventFilter(watched, event);
}

void ExportHistoryRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elideName();
}

void ExportHistoryRow::elideName()
{
    // Cuts the full name from the record, not the text now in the label, so that letters lost in a
    // narrow window come back when it is widened. This is also the only place that gives the label
    // its text, so a row shows no name before its first resize.
    m_name->setText(
        m_name->fontMetrics().elidedText(nameText(), Qt::ElideRight, std::max(40, m_name->width())));
}

// ---------------------------------------------------------------------------------------

ExportHistoryDialog::ExportHistoryDialog(EditorServices services, QWidget* parent)
    : QDialog(parent), m_services(services), m_pages(new QStackedWidget(this)),
      m_loadingText(new QLabel(this)), m_emptyText(new QLabel(this)), m_emptyHint(new QLabel(this)),
      m_usageText(new QLabel(this)), m_limitText(new QLabel(this)), m_privateText(new QLabel(this)),
      m_list(new QWidget), m_listLayout(new QVBoxLayout(m_list))
{
    setModal(true);
    setWindowIcon(uiIcon(u"clock"));
    resize(640, 520);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 12);
    outer->setSpacing(12);
    outer->addWidget(m_pages, 1);

    // Loading.
    auto* loading = new QWidget;
    auto* loadingColumn = new QVBoxLayout(loading);
    auto* spinner = new QProgressBar(loading);
    // An empty range turns the bar into a moving busy indicator, as the length of the read is not
    // known.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setMaximumWidth(160);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    loadingColumn->addWidget(m_loadingText, 0, Qt::AlignHCenter);
    loadingColumn->addStretch(1);
    // The order in which pages are added fixes their indexes: 0 loading, 1 empty, 2 list.
    // loading(), reload(), showRecords() and remove() use these numbers, so a page added in
    // between would have to change them as well.
    m_pages->addWidget(loading);

    // Empty.
    auto* empty = new QWidget;
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(iconLabel(u"file-text", QSize(40, 40), empty), 0, Qt::AlignHCenter);
    emptyColumn->addWidget(m_emptyText, 0, Qt::AlignHCenter);
    m_emptyHint->setFont(smaller(m_emptyHint->font()));
    m_emptyHint->setForegroundRole(QPalette::PlaceholderText);
    emptyColumn->addWidget(m_emptyHint, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    m_pages->addWidget(empty);

    // The list.
    auto* scroll = new QScrollArea;
    // The list follows the width of the scroll area, which sends the rows the resize events that
    // cut their names anew.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::StyledPanel);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    // This stretch stays the last item and keeps a few rows at the top instead of spreading them
    // over the height. Code that inserts rows counts on it being there.
    m_listLayout->addStretch(1);
    // m_list was created without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(m_list);
    m_pages->addWidget(scroll);

    // Footer: what the history holds, then what it keeps.
    auto* footer = new QHBoxLayout;
    footer->setSpacing(4);
    footer->addWidget(iconLabel(u"hard-drive", kSmallIcon, this));
    for (QLabel* label : {m_usageText, m_limitText, m_privateText}) {
        label->setFont(smaller(label->font()));
        label->setForegroundRole(QPalette::PlaceholderText);
    }
    m_usageText->setObjectName(QStringLiteral("historyUsage"));
    m_limitText->setWordWrap(true);
    footer->addWidget(m_usageText);
    footer->addStretch(1);
    footer->addWidget(m_privateText);
    outer->addLayout(footer);
    outer->addWidget(m_limitText);

    connect(&m_loading, &QFutureWatcher<std::vector<ExportRecord>>::finished, this,
            &ExportHistoryDialog::loaded);
    connect(&m_services.locale, &LocaleController::localeChanged, this, &ExportHistoryDialog::retranslate);
    retranslate();
}

ExportHistoryDialog::~ExportHistoryDialog()
{
    // The read uses a bare pointer to the store and a watcher does not wait when destroyed, so the
    // dialog waits here rather than leave the read running behind it.
    m_loading.waitForFinished();
}

void ExportHistoryDialog::retranslate()
{
    setWindowTitle(uiText(m_services.locale, "editor.actions.export_history", u"Export History"));
    m_loadingText->setText(uiText(m_services.locale, "editor.history.loading", u"Loading history..."));
    m_emptyText->setText(uiText(m_services.locale, "editor.history.empty", u"No export records found."));
    m_emptyHint->setText(uiText(m_services.locale, "editor.exports.empty_hint",
                                u"The PDFs you export are kept here, on this computer only."));
    // The English pattern stands here twice; a change to its wording or placeholders has to be
    // made in both.
    m_limitText->setText(
        formatMessage(uiText(m_services.locale, "editor.exports.keeps",
                             u"Keeps the newest {limit} exports, {size} at most: the oldest go first."),
                      m_services.locale.locale(),
                      {{QStringLiteral("limit"), EXPORT_HISTORY_LIMIT},
                       {QStringLiteral("size"), formatHistorySize(kExportHistoryBytesLimit)}},
                      u"Keeps the newest {limit} exports, {size} at most: the oldest go first."));
    // The usage line is a translated text with numbers in it, so it is built again from the rows.
    showUsage();
    m_privateText->setText(
        uiText(m_services.locale, "editor.history.private", u"History is private to this device."));
    for (auto* row : rows())
        row->retranslate();
}

void ExportHistoryDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    reload();
}

bool ExportHistoryDialog::loading() const
{
    return m_pages->currentIndex() == 0;
}

QString ExportHistoryDialog::emptyText() const
{
    return m_emptyText->text();
}

QString ExportHistoryDialog::emptyHint() const
{
    return m_emptyHint->text();
}

QString ExportHistoryDialog::usageText() const
{
    return m_usageText->text();
}

void ExportHistoryDialog::reload()
{
    // A call during a running read starts no second one; the result of the running read fills the
    // list.
    if (m_loading.isRunning())
        return;
    m_pages->setCurrentIndex(0);
    // The worker gets the store pointer alone and not the dialog, whose widgets belong to the
    // interface thread.
    KeyValueStore* store = m_services.store;
    m_loading.setFuture(QtConcurrent::run([store] {
        // Without a store the result is an empty list, so the dialog ends on its empty page and
        // not on the loading one.
        if (!store)
            return std::vector<ExportRecord>{};
        ExportHistoryStore history(*store);
        return history.getAll(std::string(kPriceTagToolType));
    }));
}

void ExportHistoryDialog::loaded()
{
    showRecords(m_loading.result());
}

// The layout is the only list of rows, in the order shown. Its closing stretch has no widget, so
// the cast gives null and it is skipped.
std::vector<ExportHistoryRow*> ExportHistoryDialog::rows() const
{
    std::vector<ExportHistoryRow*> found;
    for (int i = 0; i < m_listLayout->count(); ++i) {
        if (auto* row = qobject_cast<ExportHistoryRow*>(m_listLayout->itemAt(i)->widget()))
            found.push_back(row);
    }
    return found;
}

void ExportHistoryDialog::showRecords(const std::vector<ExportRecord>& records)
{
    // Deleting a row also takes it out of the layout; rows() returned a list of its own, so the
    // loop is not disturbed. Work still running for an old row finds its QPointer null afterwards.
    for (auto* row : rows())
        delete row;
    for (const auto& record : records) {
        auto* row = new ExportHistoryRow(record, m_services, m_list);
        // Inserts before the closing stretch, keeping the order of the records: with only the
        // stretch the count is 1 and the row goes to index 0, the next one to index 1.
        m_listLayout->insertWidget(m_listLayout->count() - 1, row);
        // The captured row is also the sender, so the connection ends with it and the pointer is
        // valid whenever a handler is called.
        connect(row, &ExportHistoryRow::openRequested, this, [this, row] { openRecord(row); });
        connect(row, &ExportHistoryRow::revealRequested, this, [this, row] { revealRecord(row); });
        connect(row, &ExportHistoryRow::saveAsRequested, this, [this, row] { saveAs(row); });
        connect(row, &ExportHistoryRow::deleteRequested, this, [this, row] { remove(row); });
    }
    m_pages->setCurrentIndex(records.empty() ? 1 : 2);
    showUsage();
    Q_EMIT listChanged();
}

void ExportHistoryDialog::showUsage()
{
    std::vector<ExportRecord> shown;
    // Counts the rows on screen instead of asking the store, so the line is right straight after a
    // deletion without another read.
    for (const auto* row : rows())
        if (!row->isHidden())
            shown.push_back(row->record());
    m_usageText->setText(
        formatMessage(uiText(m_services.locale, "editor.exports.usage",
                             u"{count, plural, one {# export} other {# exports}}, {size}"),
                      m_services.locale.locale(),
                      {{QStringLiteral("count"), shown.size()},
                       {QStringLiteral("size"), formatHistorySize(exportHistoryBytes(shown))}},
                      u"{count, plural, one {# export} other {# exports}}, {size}"));
}

// Opens the file where it was saved if savedFile() finds it, which needs no store. Otherwise a
// worker writes the history's bytes to a copy, and the copy is opened back on the interface
// thread.
void ExportHistoryDialog::openRecord(ExportHistoryRow* row)
{
    if (const auto saved = row->savedFile()) {
        host::openFile(*saved);
        return;
    }
    // The busy check keeps a second click from writing the same copy while the first is still
    // being written.
    if (!m_services.store || row->busy())
        return;
    // Not where it was saved: a copy of the history's PDF in the program's own folder, which
    // the viewer opens. One folder a record, named by its id (a UUID; any other character of
    // an id another program wrote is left out of the name).
    row->setBusy(true);
    KeyValueStore* store = m_services.store;
    const ExportRecord record = row->record();
    // Only ASCII letters, digits and hyphens survive, so the result has no path separator or dot:
    // "a1/../b2" becomes "a1b2", and "../" leaves nothing and becomes "export".
    const auto folderOf = [](const std::string& id) {
        QString name;
        for (const QChar c : QString::fromStdString(id))
            if ((c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-'))
                name += c;
        return name.isEmpty() ? QStringLiteral("export") : name;
    };
    // Keeps only the last part of the name, so it adds no folders: "tags/May" becomes "May" and
    // then "May.pdf". An empty name or one with a leading dot becomes "export.pdf", while
    // "MAY.PDF" stays as it is because the ending is compared without case.
    QString fileName = QFileInfo(QString::fromStdString(record.name)).fileName();
    if (fileName.isEmpty() || fileName.startsWith(QLatin1Char('.')))
        fileName = QStringLiteral("export.pdf");
    if (!fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        fileName += QLatin1String(".pdf"); // the viewer goes by the name
    const QString copies = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                               .filePath(QStringLiteral("opened-exports"));
    const QString copy = QDir(copies).filePath(folderOf(record.id) + QLatin1Char('/') + fileName);
    // The copies of records gone from the history go when another is made.
    QStringList kept;
    // Collected before the worker starts, as it reads widgets. The names go through the same
    // folderOf() as the target folder, so the folder of the record being opened is among those
    // kept.
    for (const auto* shown : rows())
        kept << folderOf(shown->record().id);
    const QPointer<ExportHistoryRow> guard(row);
    runOffThread<Status>(
        this,
        [store, id = record.id, copy, copies, kept]() -> Status {
            // On the first use the folder does not exist and the loop has nothing to do. A copy
            // that cannot be removed stops nothing; it is tried again the next time.
            for (const QString& folder : QDir(copies).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                if (!kept.contains(folder))
                    QDir(QDir(copies).filePath(folder)).removeRecursively();
            ExportHistoryStore history(*store);
            const auto bytes = history.getBlob(id);
            // The key set here is what the completion compares to tell a record without stored
            // bytes from a failed write.
            if (!bytes)
                return Error{QStringLiteral("not in the history"), QStringLiteral("history.missing")};
            // The record's folder has to exist before the file is written. The result is not
            // checked here: without the folder the write fails and is reported.
            QDir().mkpath(QFileInfo(copy).absolutePath());
            return host::writeFileAtomically(copy, *bytes);
        },
        [this, guard, copy](const Status& written) {
            // The row may have been deleted or replaced by a reload in the meantime; the outcome
            // is still shown, as the toasts do not depend on it.
            if (guard)
                guard->setBusy(false);
            if (written) {
                host::openFile(copy);
            } else if (written.error().key == QLatin1String("history.missing")) {
                showToast(toastHost(), Toast{ToastKind::Error,
                                             uiText(m_services.locale, "editor.history.file_not_found",
                                                    u"File not found in local storage."),
                                             {},
                                             {},
                                             {}});
            } else {
                showToast(toastHost(), Toast{ToastKind::Error,
                                             writeFailureText(m_services.locale, copy, written.error()),
                                             {},
                                             {},
                                             {},
                                             8000});
            }
            // Sent after a failure too: it marks the end of the work, not its success.
            Q_EMIT listChanged();
        });
}

void ExportHistoryDialog::revealRecord(ExportHistoryRow* row)
{
    if (const auto saved = row->savedFile())
        host::revealInFileManager(*saved);
}

QWidget* ExportHistoryDialog::toastHost()
{
    // Toasts belong to the editor's window, which stays in sight beside the dialog.
    return parentWidget() ? parentWidget() : this;
}

// Runs in three steps: a worker reads the bytes, the interface thread asks for the path, a second
// worker writes the file. The row stays busy from the first step to the last, so Save As cannot be
// started twice for it.
void ExportHistoryDialog::saveAs(ExportHistoryRow* row)
{
    if (row->busy() || !m_services.store)
        return;
    row->setBusy(true);
    KeyValueStore* store = m_services.store;
    // A copy, because the name is needed for the save dialog after the read, when the row may be
    // gone.
    const ExportRecord record = row->record();
    const QPointer<ExportHistoryRow> guard(row);
    // The common ending of the operation. Each way out has to call it exactly once, or the row
    // would stay busy and its button disabled. An empty title means no toast.
    const auto done = [this, guard](const QString& title, ToastKind kind) {
        if (!title.isEmpty())
            showToast(toastHost(), Toast{kind, title, {}, {}, {}});
        if (guard)
            guard->setBusy(false);
        Q_EMIT listChanged();
    };
    runOffThread<std::optional<QByteArray>>(
        this,
        [store, id = record.id] {
            ExportHistoryStore history(*store);
            return history.getBlob(id);
        },
        [this, record, done](const std::optional<QByteArray>& bytes) {
            // The bytes are read before the user is asked, so nobody picks a place for a file that
            // is no longer stored.
            if (!bytes) {
                done(uiText(m_services.locale, "editor.history.file_not_found",
                            u"File not found in local storage."),
                     ToastKind::Error);
                return;
            }
            const auto path =
                askPdfPath(this, uiText(m_services.locale, "editor.actions.save_as", u"Save As"),
                           QString::fromStdString(record.name), m_services);
            // Cancelling is no error: the row is freed without a message.
            if (!path) {
                done({}, ToastKind::Info);
                return;
            }
            // `bytes` is a reference that ends with this callback, so the worker takes its own
            // value; QByteArray shares the data, which makes that cheap.
            runOffThread<Status>(
                this, [path = *path, bytes = *bytes] { return host::writeFileAtomically(path, bytes); },
                [this, done, path = *path](const Status& written) {
                    if (!written) {
                        qWarning("Failed to recover file: %s", qPrintable(written.error().message));
                        done(writeFailureText(m_services.locale, path, written.error()), ToastKind::Error);
                        return;
                    }
                    // Remembered only after a successful write, so a folder that could not be
                    // written to is not kept.
                    rememberExportFolder(m_services, path);
                    done(uiText(m_services.locale, "editor.history.saved", u"File saved successfully"),
                         ToastKind::Success);
                });
        });
}

// Deletes from the store first and touches the list only if that worked, so a failed deletion
// leaves the row in place with its record. Unlike reading and saving, this runs on the interface
// thread.
void ExportHistoryDialog::remove(ExportHistoryRow* row)
{
    if (!m_services.store)
        return;
    ExportHistoryStore history(*m_services.store);
    if (!history.remove(row->record().id)) {
        showToast(toastHost(),
                  Toast{ToastKind::Error,
                        uiText(m_services.locale, "editor.history.delete_failed", u"Failed to delete record"),
                        {},
                        {},
                        {}});
        return;
    }
    // The row is inside its own button's click: it goes once the click is over.
    m_listLayout->removeWidget(row);
    // Out of the layout the row is still a child of the list and would go on being painted until
    // its deletion, so it is hidden at once.
    row->hide();
    row->deleteLater();
    // This check and the count below rely on rows() reading the layout, which the row has already
    // left: deleting the last one switches to the empty page and shows a count of 0.
    if (rows().empty())
        m_pages->setCurrentIndex(1);
    showUsage();
    showToast(toastHost(), Toast{ToastKind::Success,
                                 uiText(m_services.locale, "editor.history.deleted", u"Record deleted"),
                                 {},
                                 {},
                                 {}});
    Q_EMIT listChanged();
}

} // namespace tagsmith::ui
