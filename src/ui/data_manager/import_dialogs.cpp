/*
 * Builds three modal dialogs that collect import input, and the line under an address field that
 * says what is wrong with it. A change in an input runs refreshButtons(), which asks the subclass
 * through inputAcceptable() whether Import may be pressed, and in the two address dialogs also
 * refreshHint(). A press on Import only emits importRequested() with inputText(); the dialog stays
 * open, and progress comes back through setBusy(). Each subclass constructor creates its widgets
 * first and ends with retranslate(), which fills in the texts and the first button state. The
 * locale and the settings are held by reference and must outlive the dialogs.
 */
#include "ui/data_manager/import_dialogs.h"

#include "data/import_address.h"
#include "data/web_import.h"
#include "ui/common/ui_text.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tagsmith::ui {

namespace {

// Keeps no result, so each retranslate() asks uiText() again.
QString text(const LocaleController& locale, std::string_view key, QStringView english)
{
    return uiText(locale, key, english);
}

} // namespace

// --- ImportDialogBase ---

ImportDialogBase::ImportDialogBase(const LocaleController& locale, QWidget* parent)
    : QDialog(parent), m_locale(locale), m_cancel(new QPushButton(this)), m_import(new QPushButton(this))
{
    // The subclass's virtual functions can't be reached from this constructor, so the button texts
    // and the enabled state stay unset until the subclass calls retranslate().
    setModal(true);
    setMinimumWidth(520);
    // Enter in a single-line field presses the default button and so starts the import; in the CSV
    // box Enter adds a line instead.
    m_import->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The state is tested again at the click, so the signal goes out only for acceptable input and
    // not while an import runs. Nothing here calls accept(), so closing the dialog is left to the
    // receiver.
    connect(m_import, &QPushButton::clicked, this, [this] {
        if (!m_busy && inputAcceptable())
            Q_EMIT importRequested(inputText());
    });
}

// The layout moves both buttons from the dialog into the row. The subclass constructor must add
// the returned row to its own layout; the dialog owns it either way.
QWidget* ImportDialogBase::buttonRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->addStretch(1);
    layout->addWidget(m_cancel);
    layout->addWidget(m_import);
    return row;
}

// Input and Cancel stay usable while busy. Text typed meanwhile can't enable Import, because
// refreshButtons() looks at m_busy as well.
void ImportDialogBase::setBusy(bool busy)
{
    m_busy = busy;
    refreshButtons();
}

// Derives texts and state afresh from m_busy and the current input, so it can be called at any
// time once the subclass has created its input. After setBusy(false) the import text returns, and
// the button is enabled only if the input is still acceptable.
void ImportDialogBase::refreshButtons()
{
    m_cancel->setText(text(m_locale, "import_dialog.cancel", u"Cancel"));
    m_import->setText(m_busy ? busyText() : importText());
    m_import->setEnabled(!m_busy && inputAcceptable());
}

// --- AddressHint ---

AddressHint::AddressHint(QLineEdit* field, QWidget* parent)
    : QWidget(parent), m_field(field), m_message(new QLabel(this)), m_offer(new QPushButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_message->setWordWrap(true);
    m_message->setForegroundRole(QPalette::PlaceholderText);
    m_offer->setObjectName(QStringLiteral("addScheme"));
    m_offer->setFlat(true);
    // Push buttons in a dialog are auto-default: with focus, this one would take over the default
    // role from Import.
    m_offer->setAutoDefault(false);
    m_offer->setCursor(Qt::PointingHandCursor);
    // A flat button draws its text in ButtonText, so that role gets the link colour.
    QPalette link = m_offer->palette();
    link.setColor(QPalette::ButtonText, link.color(QPalette::Link));
    m_offer->setPalette(link);
    layout->addWidget(m_message, 1);
    layout->addWidget(m_offer);
    // Setting the text fires textChanged, through which the dialog runs show() again and the offer
    // is updated. Focus goes back to the field so that typing can go on there.
    connect(m_offer, &QPushButton::clicked, this, [this] {
        m_field->setText(withWebScheme(m_field->text()));
        m_field->setFocus();
    });
}

// Hides QWidget::show() for callers holding an AddressHint, so this name always needs the three
// arguments. The dialogs call it after each text change, and it sets the message, colour, offer
// and accessible description together.
void AddressHint::show(AddressProblem problem, const QString& message, const QString& offerPattern)
{
    m_message->setText(message);
    m_message->setVisible(problem != AddressProblem::None);
    // Before anything is typed the line is a hint; after, it says what is wrong.
    QPalette palette = m_message->palette();
    // Only WindowText is overwritten. PlaceholderText keeps its colour in the palette, so the
    // message can turn from red back to the hint colour when the field is emptied.
    palette.setColor(QPalette::WindowText, problem == AddressProblem::Empty
                                               ? palette.color(QPalette::PlaceholderText)
                                               : QColor(220, 38, 38));
    m_message->setPalette(palette);
    // The constructor chose the PlaceholderText role; without this switch the colour just set
    // would not be used.
    m_message->setForegroundRole(QPalette::WindowText);
    const bool offer = problem == AddressProblem::NoScheme;
    m_offer->setVisible(offer);
    // A button takes a single "&" as a shortcut mark, which matters for addresses such as
    // example.com/list?a=1&b=2. The pattern is copied because replace() works in place.
    if (offer)
        m_offer->setText(literalAmpersands(
            QString(offerPattern).replace(QStringLiteral("{address}"), withWebScheme(m_field->text()))));
    // The message is read with the field, as a form's error under an input is.
    m_field->setAccessibleDescription(problem == AddressProblem::None ? QString() : message);
}

// isVisible() also needs every parent to be shown, so this is empty while the dialog is closed,
// even if a problem is set.
QString AddressHint::message() const
{
    return m_message->isVisible() ? m_message->text() : QString();
}

// --- UrlImportDialog ---

UrlImportDialog::UrlImportDialog(const LocaleController& locale, QWidget* parent)
    : ImportDialogBase(locale, parent), m_label(new QLabel(this)), m_input(new QLineEdit(this)),
      m_hint(new AddressHint(m_input, this)), m_note(new QLabel(this))
{
    // The hint gets m_input in the initializer list. Members are initialized in the order of their
    // declaration, so m_input must stay declared before m_hint.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    m_label->setBuddy(m_input);
    m_note->setWordWrap(true);
    m_note->setForegroundRole(QPalette::PlaceholderText);
    m_input->setPlaceholderText(QStringLiteral("https://example.com/products.csv"));
    layout->addWidget(m_label);
    layout->addWidget(m_input);
    layout->addWidget(m_hint);
    layout->addWidget(m_note);
    layout->addWidget(buttonRow());
    // refreshButtons() is a protected member of the base, so its address can only be taken through
    // this class's name.
    connect(m_input, &QLineEdit::textChanged, this, &UrlImportDialog::refreshButtons);
    connect(m_input, &QLineEdit::textChanged, this, &UrlImportDialog::refreshHint);
    // Must come last, as it reads m_input and writes to m_hint. A virtual call in a constructor
    // reaches this class's own version.
    retranslate();
}

// Explains the state of the field, while the button follows isDownloadableAddress(). Keep the two
// checks in step, so that a disabled Import comes with a reason.
void UrlImportDialog::refreshHint()
{
    const AddressProblem problem = webAddressProblem(m_input->text());
    QString message;
    switch (problem) {
    case AddressProblem::Empty:
        message =
            text(m_locale, "editor.window.url_empty", u"Please enter the address of a CSV, JSON or XML file");
        break;
    // These cases share one message, but AddressHint adds its button for NoScheme only.
    case AddressProblem::NoScheme:
    case AddressProblem::NotWeb:
    case AddressProblem::NotSheet:
        message =
            text(m_locale, "editor.window.url_not_web", u"A web address starts with https:// or http://");
        break;
    case AddressProblem::None:
        break;
    }
    m_hint->show(problem, message, text(m_locale, "editor.window.use_address", u"Use {address}"));
}

// Leaves the typed text alone and can be called again after a change of language.
void UrlImportDialog::retranslate()
{
    setWindowTitle(text(m_locale, "product_list.import_url_title", u"Import Data from URL"));
    m_label->setText(text(m_locale, "product_list.import_url_label", u"File URL (CSV, JSON, XML)"));
    // Copied from the label, so the label's text has to be set first.
    m_input->setAccessibleName(m_label->text());
    m_note->setText(text(m_locale, "product_list.import_url_note",
                         u"Note: The address must be reachable from this computer. If it fails, please "
                         u"download the file and import it manually."));
    // Both texts depend on the current input and busy state, so they are worked out again rather
    // than set here.
    refreshButtons();
    refreshHint();
}

bool UrlImportDialog::inputAcceptable() const
{
    return isDownloadableAddress(m_input->text());
}

// Drops spaces around a pasted address; inputAcceptable() is given the text as typed.
QString UrlImportDialog::inputText() const
{
    return m_input->text().trimmed();
}

QString UrlImportDialog::importText() const
{
    return text(m_locale, "import_dialog.import_btn", u"Import");
}

QString UrlImportDialog::busyText() const
{
    return text(m_locale, "product_list.import_url_downloading", u"Downloading...");
}

// --- GoogleSheetsDialog ---

GoogleSheetsDialog::GoogleSheetsDialog(const LocaleController& locale, const ImportSettings& settings,
                                       QWidget* parent)
    : ImportDialogBase(locale, parent), m_settings(settings), m_helpTitle(new QLabel(this)),
      m_steps(new QLabel(this)), m_label(new QLabel(this)), m_input(new QLineEdit(this)),
      m_hint(new AddressHint(m_input, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    auto* help = new QFrame(this);
    help->setFrameShape(QFrame::StyledPanel);
    // The role shows only together with setAutoFillBackground(), as a plain widget does not paint
    // its background.
    help->setBackgroundRole(QPalette::AlternateBase);
    help->setAutoFillBackground(true);
    auto* helpLayout = new QVBoxLayout(help);
    helpLayout->setContentsMargins(12, 8, 12, 8);
    QFont bold = m_helpTitle->font();
    bold.setBold(true);
    m_helpTitle->setFont(bold);
    helpLayout->addWidget(m_helpTitle);
    helpLayout->addWidget(m_steps);
    m_label->setBuddy(m_input);
    // The pattern is not a translated text, so it is set once here and not in retranslate().
    m_input->setPlaceholderText(googleSheetAddressPattern(settings));
    layout->addWidget(help);
    layout->addSpacing(4);
    layout->addWidget(m_label);
    layout->addWidget(m_input);
    layout->addWidget(m_hint);
    layout->addWidget(buttonRow());
    connect(m_input, &QLineEdit::textChanged, this, &GoogleSheetsDialog::refreshButtons);
    connect(m_input, &QLineEdit::textChanged, this, &GoogleSheetsDialog::refreshHint);
    retranslate();
}

void GoogleSheetsDialog::refreshHint()
{
    const AddressProblem problem = sheetAddressProblem(m_input->text());
    QString message;
    switch (problem) {
    case AddressProblem::Empty:
        message = text(m_locale, "editor.window.sheet_empty", u"Please enter a Google Sheet URL");
        break;
    // Unlike in the URL dialog, a missing scheme has its own message, which fits the button that
    // adds it; the next two cases show the expected pattern.
    case AddressProblem::NoScheme:
        message =
            text(m_locale, "editor.window.url_not_web", u"A web address starts with https:// or http://");
        break;
    case AddressProblem::NotWeb:
    case AddressProblem::NotSheet:
        // The pattern goes in after the translation is looked up, so a translation can place
        // {pattern} anywhere in the sentence.
        message = text(m_locale, "editor.window.sheet_invalid",
                       u"Invalid Google Sheet URL. Please ensure it looks like {pattern}")
                      .replace(QStringLiteral("{pattern}"), googleSheetAddressPattern(m_settings));
        break;
    case AddressProblem::None:
        break;
    }
    m_hint->show(problem, message, text(m_locale, "editor.window.use_address", u"Use {address}"));
}

void GoogleSheetsDialog::retranslate()
{
    setWindowTitle(text(m_locale, "product_list.google_sheets_title", u"Import from Google Sheets"));
    m_helpTitle->setText(text(m_locale, "product_list.google_sheets_help_title", u"How to connect?"));
    // One arg() call with three texts fills all the places in a single pass, so a "%1" inside a
    // translated step would stay as it is.
    m_steps->setText(QStringLiteral("1. %1\n2. %2\n3. %3")
                         .arg(text(m_locale, "product_list.google_sheets_step1", u"Open your Google Sheet"),
                              text(m_locale, "product_list.google_sheets_step2",
                                   u"Click 'Share' -> 'Anyone with the link'"),
                              text(m_locale, "product_list.google_sheets_step3", u"Paste the link below")));
    m_label->setText(text(m_locale, "product_list.google_sheets_url_label", u"Google Sheet URL"));
    m_input->setAccessibleName(m_label->text());
    refreshButtons();
    refreshHint();
}

bool GoogleSheetsDialog::inputAcceptable() const
{
    return isGoogleSheetImportAddress(m_input->text());
}

QString GoogleSheetsDialog::inputText() const
{
    return m_input->text().trimmed();
}

QString GoogleSheetsDialog::importText() const
{
    return text(m_locale, "import_dialog.import_btn", u"Import");
}

QString GoogleSheetsDialog::busyText() const
{
    return text(m_locale, "product_list.google_sheets_fetching", u"Fetching...");
}

// --- PasteCsvDialog ---

PasteCsvDialog::PasteCsvDialog(const LocaleController& locale, QWidget* parent)
    : ImportDialogBase(locale, parent), m_description(new QLabel(this)), m_input(new QPlainTextEdit(this)),
      m_problem(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    m_description->setWordWrap(true);
    m_input->setMinimumHeight(240);
    m_input->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_input->setPlaceholderText(QStringLiteral("name,sku,price\nSample Product,SKU-1001,9.99"));
    // Tab moves on to the buttons instead of entering a tab character; pasted tabs are kept.
    m_input->setTabChangesFocus(true);
    m_problem->setWordWrap(true);
    // Lets the user select the message and copy it.
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette red = m_problem->palette();
    red.setColor(QPalette::WindowText, QColor(220, 38, 38));
    m_problem->setPalette(red);
    m_problem->hide();
    layout->addWidget(m_description);
    // The stretch gives all extra height to the box.
    layout->addWidget(m_input, 1);
    layout->addWidget(m_problem);
    layout->addWidget(buttonRow());
    // A complaint refers to the text that was sent, so it goes away with the first change.
    connect(m_input, &QPlainTextEdit::textChanged, this, [this] {
        m_problem->hide();
        refreshButtons();
    });
    resize(640, 420);
    retranslate();
}

// An empty text removes the message. Call this after the input was set, since a change of the
// input hides it.
void PasteCsvDialog::showProblem(const QString& problem)
{
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
}

// Like AddressHint::message(), empty while the dialog itself is not shown.
QString PasteCsvDialog::problem() const
{
    return m_problem->isVisible() ? m_problem->text() : QString();
}

// A complaint on display is left as it is, because its text came from the caller.
void PasteCsvDialog::retranslate()
{
    setWindowTitle(text(m_locale, "product_list.paste_csv_title", u"Paste CSV rows"));
    m_description->setText(text(m_locale, "product_list.paste_csv_description",
                                u"Paste a header row followed by item rows. Existing data will be replaced "
                                u"after import."));
    m_input->setAccessibleName(windowTitle());
    refreshButtons();
}

// Text of blanks and line breaks alone counts as empty; whether the rows can be parsed is not
// checked here.
bool PasteCsvDialog::inputAcceptable() const
{
    return !m_input->toPlainText().trimmed().isEmpty();
}

// Not trimmed, unlike the addresses: blanks at either end may belong to the first or last cell.
QString PasteCsvDialog::inputText() const
{
    return m_input->toPlainText();
}

QString PasteCsvDialog::importText() const
{
    return text(m_locale, "product_list.paste_csv_import", u"Import rows");
}

QString PasteCsvDialog::busyText() const
{
    return text(m_locale, "product_list.paste_csv_importing", u"Importing...");
}

} // namespace tagsmith::ui
