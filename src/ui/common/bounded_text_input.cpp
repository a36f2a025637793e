#include "ui/common/bounded_text_input.h"

#include "editor/pasted_content.h"
#include "ui/common/placed_pictures.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace tagsmith::ui {

namespace {

// Whether `text` was cut on its way into the field, given what the field took.
void noticeIfCut(QWidget* field, const QString& offered, qsizetype kept, const LocaleController& locale)
{
    if (offered.size() <= kept)
        return;
    BoundedText bounded = boundInsertedText(offered, kept);
    showLimitNotice(field, ToastKind::Info, shortenedTextNotice(bounded), locale);
}

// A line field cuts what is inserted past its maximum length itself, however it arrives (the
// keyboard, the context menu, the Edit menu, a middle click, a drop), before any of it is laid
// out. This watcher learns what was offered, so the notice can name it: the text of a drop, or
// else the clipboard's. A key typed into a full field is only not taken.
class LineFieldBound : public QObject {
public:
    LineFieldBound(QLineEdit* field, const LocaleController& locale) : QObject(field), m_locale(locale)
    {
        field->setMaxLength(int(kMaxPastedTextLength));
        field->installEventFilter(this);
        // The field says what it held before a change only once the change is done.
        const auto remember = [this, field] {
            m_length = field->text().size();
            m_selected = field->selectedText().size();
        };
        remember();
        connect(field, &QLineEdit::textChanged, this, remember);
        connect(field, &QLineEdit::selectionChanged, this, remember);
        connect(field, &QLineEdit::inputRejected, this, [this, field] {
            if (m_typing)
                return;
            const QString offered = m_dropped.value_or(QGuiApplication::clipboard()->text(m_mode));
            noticeIfCut(field, offered, kMaxPastedTextLength - m_length + m_selected, m_locale);
        });
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // What an event brings in is inserted while it is handled; after it, nothing is pending.
        switch (event->type()) {
        case QEvent::KeyPress:
            m_typing = !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
                m_mode = QClipboard::Selection;
            break;
        case QEvent::Drop:
            m_dropped = static_cast<QDropEvent*>(event)->mimeData()->text();
            break;
        default:
            return false;
        }
        QTimer::singleShot(0, this, [this] {
            m_typing = false;
            m_mode = QClipboard::Clipboard;
            m_dropped.reset();
        });
        return false;
    }

private:
    const LocaleController& m_locale;
    qsizetype m_length = 0;
    qsizetype m_selected = 0;
    bool m_typing = false;
    QClipboard::Mode m_mode = QClipboard::Clipboard;
    std::optional<QString> m_dropped;
};

} // namespace

BoundedTextEdit::BoundedTextEdit(const LocaleController& locale, QWidget* parent)
    : QPlainTextEdit(parent), m_locale(locale)
{
}

// Every way text comes in but typing passes here: Ctrl+V, the context menu, the Edit menu, a
// middle click and a drop.
void BoundedTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    const QString offered = source->text();
    const QTextCursor cursor = textCursor();
    const qsizetype length = document()->characterCount() - 1; // without the closing paragraph mark
    const qsizetype selected = cursor.selectionEnd() - cursor.selectionStart();
    const BoundedText bounded = boundInsertedText(offered, kMaxPastedTextLength - length + selected);
    insertPlainText(bounded.text);
    ensureCursorVisible();
    if (bounded.shortened())
        showLimitNotice(this, ToastKind::Info, shortenedTextNotice(bounded), m_locale);
}

void boundTextField(QLineEdit* field, const LocaleController& locale)
{
    new LineFieldBound(field, locale);
}

} // namespace tagsmith::ui
