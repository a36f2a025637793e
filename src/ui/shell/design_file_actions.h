#pragma once

#include "ui/common/editor_services.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <cstdint>

class QAction;
class QMenu;
class QMimeData;
class QWidget;

namespace tagsmith::ui {

// The File menu's design-file commands and everything that opens a design file: New, Open…,
// Open Recent, Save, Save As…, Save to My Templates and Include Data Rows; files given on the
// command line, by a later start of the program or by the system, and files dropped on the
// window. Also the window's title ("{name} — Tagsmith" with the unsaved marker) and the
// "Unsaved Changes" question asked before the design is replaced or the window closes.
class DesignFileActions : public QObject {
    Q_OBJECT

public:
    DesignFileActions(EditorServices services, QWidget* window);

    // Adds the commands at the top of the File menu.
    void addTo(QMenu* file);

    // Opens a design file, asking first about unsaved changes. The file is read off the window's
    // thread; the design arrives a moment later, and its data source is read after it.
    void openFile(const QString& path);
    // Files given to the program: the first design file opens (the others go to Open Recent),
    // data files are imported as if dropped. Unknown kinds are named in a notice.
    void openGiven(const QStringList& paths);
    static bool isDesignFileName(const QString& path);
    // One design file dropped on the window.
    static bool canOpenDrop(const QMimeData* mime);

    void newDesign();
    void chooseAndOpen();
    bool save();
    bool saveAs();
    void saveToMyTemplates();

    // "Unsaved Changes" when the design has unsaved changes: Cancel keeps it (false), Discard
    // drops the changes, Save & Leave saves them (to the design file, else My Templates).
    bool confirmLeaving();

    // The title the window shows now: the file's name or the design's, then " — Tagsmith".
    QString windowTitle() const;

    // True while a file or its data source is being read.
    bool busy() const { return m_reading > 0; }

    QAction* newAction() const { return m_new; }
    QAction* openAction() const { return m_open; }
    QMenu* recentMenu() const { return m_recent; }
    QAction* saveAction() const { return m_save; }
    QAction* saveAsAction() const { return m_saveAs; }
    QAction* saveToTemplatesAction() const { return m_saveToTemplates; }
    QAction* includeRowsAction() const { return m_includeRows; }

    void retranslate();

Q_SIGNALS:
    // The title or the unsaved marker changed.
    void titleChanged();
    // A data file was given to the program (to be imported as a dropped one is).
    void dataFileGiven(const QString& path);
    // Reading a file or its source finished (tests wait for it).
    void readingFinished();

private:
    void readSource(const QString& path);
    void fillRecentMenu();
    void showProblem(const QString& title, const QString& description);
    void showSaveProblem(const QString& path, const Error& error);
    bool finishSave(const QString& path, const Status& saved);
    QString text(const char* key, const char16_t* english) const;

    EditorServices m_services;
    QPointer<QWidget> m_window;
    QAction* m_new = nullptr;
    QAction* m_open = nullptr;
    QMenu* m_recent = nullptr;
    QAction* m_save = nullptr;
    QAction* m_saveAs = nullptr;
    QAction* m_saveToTemplates = nullptr;
    QAction* m_includeRows = nullptr;
    // A newer open makes the reads of an older one arrive for nothing.
    std::uint64_t m_generation = 0;
    int m_reading = 0;
};

} // namespace tagsmith::ui
