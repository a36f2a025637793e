/*
 * Edits how the selected texts are fitted to their boxes, for one element or several at once. The
 * constructor only builds the controls and connects them; their values come from refresh, which
 * reads the elements' styles and shows a mixed state where they disagree. User input goes the
 * other way, through editStyle or editStyleField into the styles. The group field needs extra
 * care, since it is both typed in and refilled by refresh.
 */
#include "ui/sidebar/text_fit_section.h"

#include "render/text_fit.h"
#include "ui/common/bounded_text_input.h"
#include "ui/sidebar/property_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tagsmith::ui {

TextFitSection::TextFitSection(EditorServices services, ElementIds ids, QWidget* parent)
    : ElementSection(services, std::move(ids), parent)
{
    setObjectName(QStringLiteral("textFitSection"));
    QVBoxLayout* body = addSection(text("editor.sidebar.text_fit.title", u"Fit to box"), "textFitBody");

    m_shrink = new QCheckBox(text("editor.sidebar.text_fit.shrink", u"Shrink to fit"), this);
    m_shrink->setObjectName(QStringLiteral("shrinkToFit"));
    m_shrink->setAccessibleName(m_shrink->text());
    m_shrink->setToolTip(text("editor.sidebar.text_fit.shrink_tip",
                              u"A text too long for its box prints smaller, in quarter points"));
    // Listens to clicked, which only the user's action raises, so refresh can set the check state
    // without causing an edit. A click on the mixed state turns shrinking on for all the elements.
    connect(m_shrink, &QCheckBox::clicked, this,
            [this](bool on) { editStyle(StyleField::Fit, std::string(on ? "shrink" : "none")); });
    body->addWidget(m_shrink);

    m_minSize = new NumberEdit(1, 96, 0.5, this);
    m_minSize->setObjectName(QStringLiteral("minFontSize"));
    m_minSize->setToolTip(
        text("editor.sidebar.text_fit.min_size_tip", u"The smallest size it shrinks to, in points"));
    connect(m_minSize, &NumberEdit::edited, this,
            [this](double value, bool first) { editStyleField(StyleField::MinFontSize, value, first); });
    m_maxLines = new NumberEdit(0, 99, 1, this);
    m_maxLines->setObjectName(QStringLiteral("maxLines"));
    m_maxLines->setToolTip(text("editor.sidebar.text_fit.lines_tip",
                                u"The most lines the text takes; 0: as many as the box holds"));
    connect(m_maxLines, &NumberEdit::edited, this,
            [this](double value, bool first) { editStyleField(StyleField::MaxLines, value, first); });
    m_ellipsis = new QToolButton(this);
    m_ellipsis->setObjectName(QStringLiteral("ellipsis"));
    m_ellipsis->setCheckable(true);
    m_ellipsis->setAutoRaise(true);
    m_ellipsis->setText(QStringLiteral("…"));
    m_ellipsis->setAccessibleName(text("editor.sidebar.text_fit.ellipsis", u"End with …"));
    m_ellipsis->setToolTip(
        text("editor.sidebar.text_fit.ellipsis_tip", u"A text that still does not fit ends with “…”"));
    connect(m_ellipsis, &QToolButton::clicked, this,
            [this](bool on) { editStyle(StyleField::Overflow, std::string(on ? "ellipsis" : "clip")); });
    body->addWidget(widgetRow(
        this, {labelFor(text("editor.sidebar.text_fit.min_size", u"Min. size"), m_minSize, this), m_minSize,
               labelFor(text("editor.sidebar.text_fit.lines", u"Lines"), m_maxLines, this), m_maxLines,
               m_ellipsis}));

    m_group = new QComboBox(this);
    compactCombo(m_group);
    m_group->setObjectName(QStringLiteral("fitGroup"));
    m_group->setEditable(true);
    // Keeps the combo box from adding typed names itself; refresh fills the list from the groups
    // the design uses.
    m_group->setInsertPolicy(QComboBox::NoInsert);
    boundTextField(m_group->lineEdit(), m_services.locale);
    m_group->lineEdit()->setPlaceholderText(text("editor.sidebar.text_fit.group_none", u"None"));
    m_group->setToolTip(text("editor.sidebar.text_fit.group_tip",
                             u"Texts of one group print at one size: the smallest any of them needs"));
    connect(m_group, &QComboBox::activated, this, [this] { editGroup(); });
    // Picking an entry and finishing the text can both report the same change; editGroup compares
    // with the styles, so a name already in place is not written again.
    connect(m_group->lineEdit(), &QLineEdit::editingFinished, this, [this] { editGroup(); });
    body->addWidget(widgetRow(
        this, {labelFor(text("editor.sidebar.text_fit.group", u"Group"), m_group, this), m_group}, false));
}

void TextFitSection::editGroup()
{
    // Refilling the list and text in refresh can raise the same signals as the user does, and must
    // not write back into the design.
    if (refreshing())
        return;
    // Spaces around the name are dropped, so " prices " joins the group "prices". An empty name
    // means no group.
    const std::string name = m_group->currentText().trimmed().toStdString();
    const auto shown = shared([](const TemplateElement& e) { return e.style().fitGroup(); });
    // Leaving the field also ends an edit; when the elements already share this name, there is
    // nothing to write.
    if (shown && *shown == name)
        return;
    editStyle(StyleField::FitGroup, name);
}

void TextFitSection::refresh()
{
    const auto fit = shared([](const TemplateElement& e) { return e.style().fit(); });
    // With mixed values fit is empty and does not equal "shrink", so the box shows partly checked
    // while the smallest size and the group are disabled.
    const bool shrinking = fit == "shrink";
    m_shrink->setCheckState(!fit ? Qt::PartiallyChecked : shrinking ? Qt::Checked : Qt::Unchecked);
    // Reads the size from the fit rule rather than straight from the style, so the field shows the
    // number the rule holds; the line count below does the same.
    const auto minimum =
        shared([](const TemplateElement& e) { return textFitRuleOf(e.style()).minFontSizePt; });
    if (minimum)
        m_minSize->showValue(*minimum);
    else
        m_minSize->showMixed();
    const auto lines = shared([](const TemplateElement& e) { return textFitRuleOf(e.style()).maxLines; });
    if (lines)
        m_maxLines->showValue(*lines);
    else
        m_maxLines->showMixed();
    // A button has no mixed state here: it is pressed only when all the elements end with an
    // ellipsis.
    m_ellipsis->setChecked(shared([](const TemplateElement& e) { return e.style().overflow(); }) ==
                           "ellipsis");
    // The smallest size and the group act only on texts that shrink.
    m_minSize->setEnabled(shrinking);
    m_group->setEnabled(shrinking);

    QStringList names;
    for (const std::string& name : fitGroupNames(m_services.document.state().design()))
        names.append(QString::fromStdString(name));
    QList<std::pair<QString, QVariant>> items;
    for (const QString& name : names)
        items.append({name, name});
    setComboItems(m_group, items);
    const auto group = shared([](const TemplateElement& e) { return e.style().fitGroup(); });
    // Set after the list is refilled, so the text shows the elements' group, not an entry of the
    // list. Two texts in "prices" show "prices"; one in "prices" and one in none leave the field
    // empty. While the user is typing, the text is left alone.
    if (!m_group->lineEdit()->hasFocus())
        m_group->setEditText(group ? QString::fromStdString(*group) : QString());
}

} // namespace tagsmith::ui
