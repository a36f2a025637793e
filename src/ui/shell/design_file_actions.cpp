/*
 * Carries out the File menu's work on design files: new, open, recent, save and save to templates,
 * plus the window title and the question about unsaved changes. Files are read on a worker thread
 * and their results handled back on this object's thread. m_generation marks the latest new or
 * open request, so a late result for an earlier one is dropped, and m_reading counts the reads
 * under way. Opening may start a second read, for the rows of the data source. Both ways of saving
 * to a file end in finishSave.
 */
#include "ui/shell/design_file_actions.h"

#include "core/version.h"

#include "catalog/design_file.h"
#include "data/file_import.h"
#include "editor/design_bounds.h"
#include "editor/design_file_document.h"
#include "editor/remembered_work.h"
#include "host/dialogs.h"
#include "host/file_saving.h"
#include "i18n/message_format.h"
#include "ui/common/placed_pictures.h"
#include "ui/common/store_toast.h"
#include "ui/common/toast_area.h"
#include "ui/common/ui_text.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>

#include <memory>

namespace tagsmith::ui {
namespace {

// Problem messages stay for eight seconds.
constexpr int kProblemToastMs = 8000;

QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

// The folder as a person reads it: the home folder as "~".
QString shownFolder(const QString& path)
{
    QString folder = QDir::cleanPath(QFileInfo(path).absolutePath());
    const QString home = QDir::homePath();
    // The slash in the comparison keeps a sibling folder out: with home /home/me, /home/me/labels
    // becomes ~/labels but /home/me2 is left alone.
    if (folder == home || folder.startsWith(home + QLatin1Char('/')))
        folder = QStringLiteral("~") + folder.mid(home.size());
    // Done last, because the comparison above needs Qt's forward slashes.
    return QDir::toNativeSeparators(folder);
}

// Runs `work` on a worker thread and `done` with its result on this object's thread.
template <typename T>
void runOffThread(QObject* context, std::function<T()> work, std::function<void(T)> done)
{
    // The context is both parent and receiver, so if it is destroyed while the work runs, done is
    // not called on a dead object.
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcher<T>::finished, context, [watcher, done = std::move(done)] {
        // Deferred, because the watcher is still emitting its own signal here. The future stays
        // usable for the next line.
        watcher->deleteLater();
        done(watcher->future().takeResult());
    });
    // Set after connect, so that work which finishes at once is not missed.
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

} // namespace

DesignFileActions::DesignFileActions(EditorServices services, QWidget* window)
    : QObject(window), m_services(services), m_window(window)
{
    m_new = new QAction(this);
    m_new->setShortcut(QKeySequence::New);
    connect(m_new, &QAction::triggered, this, &DesignFileActions::newDesign);
    m_open = new QAction(this);
    m_open->setShortcut(QKeySequence::Open);
    connect(m_open, &QAction::triggered, this, &DesignFileActions::chooseAndOpen);
    m_recent = new QMenu(window);
    m_recent->setObjectName(QStringLiteral("recentMenu"));
    // Filled at each opening, so the list and the check for missing files are current.
    connect(m_recent, &QMenu::aboutToShow, this, &DesignFileActions::fillRecentMenu);
    m_save = new QAction(this);
    m_save->setShortcut(QKeySequence::Save);
    connect(m_save, &QAction::triggered, this, &DesignFileActions::save);
    m_saveAs = new QAction(this);
    m_saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(m_saveAs, &QAction::triggered, this, &DesignFileActions::saveAs);
    m_saveToTemplates = new QAction(this);
    connect(m_saveToTemplates, &QAction::triggered, this, &DesignFileActions::saveToMyTemplates);
    m_includeRows = new QAction(this);
    m_includeRows->setCheckable(true);
    // toggled also fires when the handler below calls setChecked; it then passes the file's own
    // setting back to the session.
    connect(m_includeRows, &QAction::toggled, this,
            [this](bool on) { m_services.session.setIncludeRows(on); });

    EditorSession& session = m_services.session;
    // Design files are written only where the user chose, as every other file.
    session.setFileWriter(&host::writeFileAtomically);
    session.setLeaveGuard([this] { return confirmLeaving(); });
    // Without a design file the check mark keeps its last state, which saveAs then uses for the
    // new file.
    connect(&session, &EditorSession::designFileChanged, this, [this] {
        if (const auto& file = m_services.session.designFile())
            m_includeRows->setChecked(file->includeRows);
        Q_EMIT titleChanged();
    });
    connect(&session, &EditorSession::dirtyChanged, this, &DesignFileActions::titleChanged);
    // While no file is open the title shows the design's name, which a template change can alter.
    connect(&m_services.document, &EditorDocument::templateChanged, this, &DesignFileActions::titleChanged);
    connect(&m_services.locale, &LocaleController::localeChanged, this, &DesignFileActions::retranslate);
    retranslate();
}

// Puts the common prefix before the key: "menu_new" is looked up as "editor.design_file.menu_new",
// with the English text as fallback.
QString DesignFileActions::text(const char* key, const char16_t* english) const
{
    return uiText(m_services.locale, std::string("editor.design_file.") + key, english);
}

void DesignFileActions::addTo(QMenu* file)
{
    file->addAction(m_new);
    file->addAction(m_open);
    file->addMenu(m_recent);
    file->addSeparator();
    file->addAction(m_save);
    file->addAction(m_saveAs);
    file->addAction(m_saveToTemplates);
    file->addAction(m_includeRows);
    file->addSeparator();
}

void DesignFileActions::retranslate()
{
    m_new->setText(text("menu_new", u"New"));
    m_open->setText(text("menu_open", u"Open…"));
    m_recent->setTitle(text("menu_open_recent", u"Open Recent"));
    m_save->setText(text("menu_save", u"Save"));
    m_saveAs->setText(text("menu_save_as", u"Save As…"));
    m_saveToTemplates->setText(text("menu_save_to_templates", u"Save to My Templates"));
    m_includeRows->setText(text("menu_include_rows", u"Include Data Rows"));
    m_includeRows->setToolTip(text(
        "include_rows_tip", u"Save the data rows inside the design file, not only where they come from"));
    Q_EMIT titleChanged();
}

// completeBaseName cuts just the last suffix, so "shelf.v2.json" shows as "shelf.v2". An unnamed
// design shows the program's name in both places. Both values are filled in by one arg call, so a
// "%2" inside a design name stays as it is.
QString DesignFileActions::windowTitle() const
{
    const QString program = QString::fromLatin1(programName());
    const auto& file = m_services.session.designFile();
    const QString name = file ? QFileInfo(file->path).completeBaseName()
                              : QString::fromStdString(m_services.document.state().design().name());
    // "[*]" is where the platform shows its unsaved marker (QWidget::setWindowModified).
    return QStringLiteral("%1[*] \u2014 %2").arg(name.isEmpty() ? program : name, program);
}

// Judges by the last suffix alone, in any letter case; the content is checked when the file is
// read.
bool DesignFileActions::isDesignFileName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String(kDesignFileSuffix), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("json"), Qt::CaseInsensitive) == 0;
}

// Accepts exactly one local design file. A drop of several files, a web address or a data file is
// turned down.
bool DesignFileActions::canOpenDrop(const QMimeData* mime)
{
    return mime && mime->hasUrls() && mime->urls().size() == 1 && mime->urls().front().isLocalFile() &&
           isDesignFileName(mime->urls().front().toLocalFile());
}

void DesignFileActions::showProblem(const QString& title, const QString& description)
{
    Toast toast;
    toast.kind = ToastKind::Error;
    toast.title = title;
    toast.description = description;
    toast.durationMs = kProblemToastMs;
    showToast(m_window, toast);
}

// An error with a key is shown translated, with its message as the English fallback; without a key
// the message is shown as it is.
void DesignFileActions::showSaveProblem(const QString& path, const Error& error)
{
    const LocaleController& locale = m_services.locale;
    showProblem(formatMessage(text("save_failed", u"Could not save “{file}”"), locale.locale(),
                              {{QStringLiteral("file"), fileNameOf(path)}}),
                error.key.isEmpty() ? error.message : uiText(locale, error.key.toStdString(), error.message));
}

// Returns true when the caller may replace or close the current design. A design without unsaved
// changes passes without a question.
bool DesignFileActions::confirmLeaving()
{
    if (!m_services.session.isDirty())
        return true;
    const LocaleController& locale = m_services.locale;
    host::ChoiceRequest question;
    question.title = uiText(locale, "actions.unsaved_dialog.title", u"Unsaved Changes");
    question.text = uiText(locale, "actions.unsaved_dialog.description",
                           u"You have unsaved changes. Do you want to save them before leaving?");
    // The order matters: the answer is the button's index, so 0 is Cancel, 1 Discard and 2 Save &
    // Leave.
    question.buttons = {uiText(locale, "actions.unsaved_dialog.cancel", u"Cancel"),
                        uiText(locale, "actions.unsaved_dialog.discard", u"Discard Changes"),
                        uiText(locale, "actions.unsaved_dialog.save_and_leave", u"Save & Leave")};
    question.cancelIndex = 0;
    const int answer = host::askChoice(m_window, question);
    // Any answer other than 1 or 2 counts as Cancel, so the design is kept in doubt.
    const LeaveChoice choice = answer == 2   ? LeaveChoice::SaveAndLeave
                               : answer == 1 ? LeaveChoice::Discard
                                             : LeaveChoice::Cancel;
    const Result<LeaveOutcome> leave =
        resolveLeave(m_services.session, choice, QDateTime::currentMSecsSinceEpoch());
    if (!leave) {
        // The message depends on where the design lives: with a file open it names that file,
        // otherwise it reports a failure of the store.
        if (const auto& file = m_services.session.designFile())
            showSaveProblem(file->path, leave.error());
        else
            showToast(m_window, storeFailureToast(leave.error(), locale));
        return false;
    }
    // Saved to My Templates but not stored yet: the design waits there, kept, and closing asks
    // about it once more (MainWindow::closeEvent).
    if (leave->notStored)
        showToast(m_window, savedToTemplatesToast(*leave->notStored, locale));
    return leave->mayLeave;
}

void DesignFileActions::newDesign()
{
    if (!confirmLeaving())
        return;
    // Raised after the question, so Cancel leaves a read already under way valid, while going on
    // makes its result stale.
    m_generation++;
    m_services.session.newDesign();
}

void DesignFileActions::chooseAndOpen()
{
    host::OpenFileRequest request;
    request.title = text("open_title", u"Open Design");
    request.filter =
        text("file_filter", u"Tagsmith designs") + QStringLiteral(" (*.%1 *.json)").arg(kDesignFileSuffix);
    const QStringList chosen = host::askOpenFiles(m_window, request);
    if (!chosen.isEmpty())
        openFile(chosen.front());
}

// Starts out as an error, so an outcome that was never filled counts as a failed read.
struct ReadOutcome {
    Result<DesignFile> file = Error{};
};

// Asks about unsaved changes, then reads the file on a worker thread and returns at once. The
// current design stays in place until the new one has been read and accepted; readingFinished is
// emitted on each way out of the result handler.
void DesignFileActions::openFile(const QString& given)
{
    if (!confirmLeaving())
        return;
    // Made absolute and clean up front, because this spelling is used for the write permission,
    // the recent list and the comparison in readSource.
    const QString path = QDir::cleanPath(QFileInfo(given).absoluteFilePath());
    // If file A starts as generation 4 and B as 5 before A is read, A's result finds 4 != 5 and is
    // dropped.
    const std::uint64_t generation = ++m_generation;
    ++m_reading;
    runOffThread<std::shared_ptr<ReadOutcome>>(
        this,
        [path] {
            auto outcome = std::make_shared<ReadOutcome>();
            outcome->file = readDesignFile(path);
            return outcome;
        },
        [this, path, generation](std::shared_ptr<ReadOutcome> outcome) {
            // Counted down before any return, so stale and failed reads are balanced as well.
            --m_reading;
            if (generation != m_generation) {
                Q_EMIT readingFinished();
                return;
            }
            const LocaleController& locale = m_services.locale;
            const QString title =
                formatMessage(text("open_failed", u"Could not open “{file}”"), locale.locale(),
                              {{QStringLiteral("file"), fileNameOf(path)}});
            if (!outcome->file) {
                const Error& error = outcome->file.error();
                qWarning().noquote() << "[DesignFile] Could not open" << path << ":" << error.message;
                showProblem(title, error.key.isEmpty()
                                       ? error.message
                                       : uiText(locale, error.key.toStdString(), error.message));
                Q_EMIT readingFinished();
                return;
            }
            // Checked before the session sees the design, so one that is too large leaves the
            // current work untouched.
            if (const auto tooLarge = oversizedDesignNotice(outcome->file->design)) {
                showProblem(title, limitNoticeText(*tooLarge, locale));
                Q_EMIT readingFinished();
                return;
            }
            // The user chose this file: saving it again may write it.
            host::writeScope().allowChosen(path);
            if (const Status opened = m_services.session.openDesignFile(path, outcome->file.value());
                !opened) {
                showProblem(title, opened.error().message);
                Q_EMIT readingFinished();
                return;
            }
            // Reached after a successful opening, so a file that could not be opened is not added
            // to the recent list here.
            if (m_services.settings)
                rememberRecentDesignFile(*m_services.settings, path);
            // Rows saved in the file win over its data source. The source is read only when the
            // file holds none, and readSource then counts its own read and emits readingFinished a
            // second time.
            if (!outcome->file->rows && outcome->file->source)
                readSource(path);
            Q_EMIT readingFinished();
        });
}

// Loads the rows of the document's data source for the design just opened. It takes over the
// current generation without raising it, as it belongs to the same opening.
void DesignFileActions::readSource(const QString& path)
{
    const std::optional<DataSource>& source = m_services.document.dataSource();
    if (!source)
        return;
    // Copied, since the worker uses it while the document may change.
    const DataSource wanted = *source;
    const std::uint64_t generation = m_generation;
    ++m_reading;
    runOffThread<std::shared_ptr<Result<ProductList>>>(
        this, [wanted] { return std::make_shared<Result<ProductList>>(readSourceRows(wanted)); },
        [this, path, wanted, generation](std::shared_ptr<Result<ProductList>> rows) {
            --m_reading;
            const auto& file = m_services.session.designFile();
            // A new or another opened design raises the generation, and the path must still be the
            // session's too. Otherwise the rows would land in a design they do not belong to.
            const bool stillWanted = generation == m_generation && file && file->path == path;
            if (stillWanted && rows->ok()) {
                m_services.document.setProducts(std::move(*rows).value());
            } else if (stillWanted) {
                // A failed source leaves the design open without its rows; the user gets a message
                // and can import them again.
                qWarning().noquote() << "[DesignFile] The data source" << wanted.location()
                                     << "could not be read:" << rows->error().message;
                showProblem(formatMessage(
                                text("source_missing_title", u"The data source “{source}” could not be read"),
                                m_services.locale.locale(),
                                {{QStringLiteral("source"),
                                  wanted.url() ? wanted.location() : fileNameOf(wanted.location())}}),
                            text("source_missing",
                                 u"The design is open; its rows were not loaded. Import them again "
                                 u"from Edit Data.") +
                                QStringLiteral("\n") + rows->error().message);
            }
            Q_EMIT readingFinished();
        });
}

// Sorts given paths by name into designs, data files and the rest. Data files are passed on by
// signal, one at a time, and each unsupported file gets its own message. For designs A, B and C
// the recent list is told C, then B, and A follows once openFile has opened it.
void DesignFileActions::openGiven(const QStringList& paths)
{
    QStringList designs;
    for (const QString& path : paths) {
        // Tested first, so a .json file counts as a design before importFileKind is asked.
        if (isDesignFileName(path))
            designs << path;
        else if (importFileKind(path) != ImportFileKind::Unsupported)
            Q_EMIT dataFileGiven(path);
        else
            showProblem(formatMessage(text("open_failed", u"Could not open “{file}”"),
                                      m_services.locale.locale(),
                                      {{QStringLiteral("file"), fileNameOf(path)}}),
                        text("not_openable", u"Tagsmith opens design files (.tagsmith) and data files (CSV, "
                                             u"Excel, XML)."));
    }
    if (designs.isEmpty())
        return;
    // One design at a time: the first opens, the others wait in Open Recent.
    if (m_services.settings)
        for (qsizetype i = designs.size() - 1; i >= 1; --i)
            rememberRecentDesignFile(*m_services.settings, QFileInfo(designs[i]).absoluteFilePath());
    // Shown before openFile, which may stop at the question about unsaved changes.
    if (designs.size() > 1) {
        Toast toast;
        toast.kind = ToastKind::Info;
        toast.title =
            text("one_at_a_time", u"Tagsmith shows one design at a time: the other files are in File ▸ "
                                  u"Open Recent.");
        showToast(m_window, toast);
    }
    openFile(designs.front());
}

// Returns true once the design is written. Without a file there is no path to write to, so it
// becomes Save As.
bool DesignFileActions::save()
{
    const auto& file = m_services.session.designFile();
    if (!file)
        return saveAs();
    // Copied because file refers to the session's own state, which the save below may change.
    const QString path = file->path;
    return finishSave(path, m_services.session.saveCurrentDesign(QDateTime::currentMSecsSinceEpoch()));
}

// Returns false when the user cancels the file dialog or the writing fails.
bool DesignFileActions::saveAs()
{
    const auto& file = m_services.session.designFile();
    const QString suffix = QStringLiteral(".") + QLatin1String(kDesignFileSuffix);
    QString proposed =
        file ? file->path : QString::fromStdString(m_services.document.state().design().name());
    // A design's name is free text, so a slash would read as a folder: "A4/small" is proposed as
    // "A4-small" and a blank name as "label", each with the suffix.
    if (!file) {
        proposed.replace(QLatin1Char('/'), QLatin1Char('-'));
        proposed = (proposed.trimmed().isEmpty() ? QStringLiteral("label") : proposed.trimmed()) + suffix;
    }
    host::SaveFileRequest request;
    request.title = text("save_as_title", u"Save Design As");
    request.proposedName = proposed;
    request.filter = text("file_filter", u"Tagsmith designs") + QStringLiteral(" (*%1)").arg(suffix);
    const std::optional<QString> chosen = host::askSaveFile(m_window, request);
    if (!chosen || chosen->isEmpty())
        return false;
    QString path = *chosen;
    // Adds the suffix when it is missing in any letter case, so a name typed without it gets it
    // and one typed in capitals keeps its own.
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Must come before the save, which writes to a path the user has just chosen.
    host::writeScope().allowChosen(path);
    return finishSave(path, m_services.session.saveDesignFile(path, m_includeRows->isChecked()));
}

// Common end of save and saveAs: a failure is shown and returns false, a success puts the path on
// the recent list.
bool DesignFileActions::finishSave(const QString& path, const Status& saved)
{
    if (!saved) {
        showSaveProblem(path, saved.error());
        return false;
    }
    if (m_services.settings)
        rememberRecentDesignFile(*m_services.settings, path);
    return true;
}

void DesignFileActions::saveToMyTemplates()
{
    showToast(m_window,
              savedToTemplatesToast(m_services.session.saveToMyTemplates(QDateTime::currentMSecsSinceEpoch()),
                                    m_services.locale));
}

void DesignFileActions::fillRecentMenu()
{
    m_recent->clear();
    // Without settings there is no stored list, and the menu shows its empty entry.
    const QStringList files = m_services.settings ? recentDesignFiles(*m_services.settings) : QStringList();
    if (files.isEmpty()) {
        m_recent->addAction(text("recent_empty", u"No Recent Files"))->setEnabled(false);
        return;
    }
    for (const QString& path : files) {
        // isFile is also false for a folder that has taken the file's place.
        const bool there = QFileInfo(path).isFile();
        const QString shown = QStringLiteral("%1 \u2014 %2").arg(fileNameOf(path), shownFolder(path));
        QAction* action = m_recent->addAction(
            there ? shown
                  : formatMessage(text("recent_not_found", u"{file} (not found)"), m_services.locale.locale(),
                                  {{QStringLiteral("file"), shown}}));
        action->setData(path);
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setStatusTip(action->toolTip());
        // A file that moved or was deleted stays listed, greyed, so the user sees what became of it.
        action->setEnabled(there);
        // The path is captured by value, as the list is gone when the entry is clicked. openFile
        // asks about unsaved changes itself.
        connect(action, &QAction::triggered, this, [this, path] { openFile(path); });
    }
    m_recent->addSeparator();
    m_recent->addAction(text("recent_clear", u"Clear Menu"), this, [this] {
        if (m_services.settings)
            clearRecentDesignFiles(*m_services.settings);
    });
}

} // namespace tagsmith::ui
