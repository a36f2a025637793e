#pragma once

#include "core/document_model.h"

#include <QAbstractButton>
#include <QImage>

class QToolButton;

namespace tagsmith::ui {

// One design in the gallery: its thumbnail in a 3:2 frame, the name (elided; the full name
// is the tooltip) and, for the user's designs, the caption "Custom" and a delete button that
// shows on hover or focus. Clicking (or Space/Enter) chooses the design.
class TemplateCard : public QAbstractButton {
    Q_OBJECT

public:
    TemplateCard(Template design, bool userTemplate, QWidget* parent = nullptr);

    const Template& design() const { return m_design; }
    bool isUserTemplate() const { return m_user; }
    void setThumbnail(const QImage& image);
    bool hasThumbnail() const { return !m_thumbnail.isNull(); }
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }
    void setTexts(const QString& customCaption, const QString& deleteText);
    // A design the editor cannot open (too many elements): a caption that says so under its
    // name (and in its accessible name), and why in its tooltip and accessible description.
    void setUnopenable(const QString& caption, const QString& why);
    bool isUnopenable() const { return !m_problem.isEmpty(); }
    QToolButton* deleteButton() const { return m_delete; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void deleteRequested(const std::string& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateDeleteVisibility();

    Template m_design;
    bool m_user;
    bool m_current = false;
    QImage m_thumbnail;
    QString m_caption;
    QString m_problem;
    QToolButton* m_delete = nullptr;
};

} // namespace tagsmith::ui
