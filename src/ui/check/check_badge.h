#pragma once

#include "ui/common/editor_services.h"

#include <QToolButton>

namespace tagsmith::ui {

// The badge beside the Export step: "3 warnings" (or "2 errors, 3 warnings") once the check
// of the run has found any, "Checking… 40%" while an export or a print waits for the check,
// hidden otherwise. Where the step bar has no room for the words it shows the disc of the worst
// finding and their count, the words in its tooltip and accessible name. A click opens the
// check report.
class CheckBadge : public QToolButton {
    Q_OBJECT

public:
    CheckBadge(EditorServices services, QWidget* parent = nullptr);

    void refresh();
    // Whether the badge shows the count alone, for want of room.
    bool compact() const { return text() != m_words; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int widthOfWords() const;
    void fit();

    EditorServices m_services;
    QString m_words; // "2 errors, 3 warnings"
    QString m_count; // "5"
};

} // namespace tagsmith::ui
