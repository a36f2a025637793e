// Ten megabytes pasted with Ctrl+V into a text field that writes into the design (the sidebar's
// content fields, the quick-edit dialog's, the fit group) bring the first 10,000 characters and
// the canvas paste's notice, at once: pasted whole they froze the window and made an element
// no label could show.
#include "ui/shell/stored_window_fixture.h"

#include "editor/pasted_content.h"
#include "ui/canvas/design_canvas.h"
#include "ui/canvas/label_view.h"
#include "ui/canvas/quick_edit_dialog.h"
#include "ui/common/toast_area.h"

#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace tagsmith::ui::testing {
namespace {

class PastedTextTest : public StoredWindowFixture {
protected:
    DesignCanvas* canvas() const { return qobject_cast<DesignCanvas*>(window->canvas()); }

    // A new element of `type` from the sidebar's panel, selected, its panel showing.
    std::string add(const std::string& type)
    {
        session->addElementFromPanel(type, {}, 1'700'000'000'000);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        return document.state().ui().selectedElementId.value_or("");
    }

    const TemplateElement& element(const std::string& id) const
    {
        for (const TemplateElement& e : document.state().design().elements())
            if (e.id() == id)
                return e;
        throw std::runtime_error("no element " + id);
    }

    QuickEditDialog* quickEdit(const std::string& id)
    {
        LabelView* view = canvas()->labelView();
        QTest::mouseDClick(view, Qt::LeftButton, {}, view->elementRect(id).center().toPoint());
        return canvas()->quickEditDialog();
    }

    QStringList toastTexts() const
    {
        QStringList texts;
        for (const Toast& toast : window->toastArea()->visibleToasts())
            texts << toast.title;
        return texts;
    }
};

TEST_F(PastedTextTest, TenMegabytesPastedIntoAFieldBringTheFirstTenThousandCharacters)
{
    const QString huge(10 * 1024 * 1024, QLatin1Char('x')); // 10,485,760 characters
    struct Case {
        const char* name;
        std::string type;
        // The field, found once the element is selected.
        std::function<QWidget*(const std::string&)> field;
        // What the element keeps of the field.
        std::function<std::string(const TemplateElement&)> kept;
    };
    const auto staticText = [](const TemplateElement& e) { return e.staticText(); };
    const auto column = [](const TemplateElement& e) { return e.field().value_or(""); };
    const auto inWindow = [this](const char* name) {
        return [this, name](const std::string&) -> QWidget* {
            return window->findChild<QWidget*>(QLatin1String(name));
        };
    };
    const Case cases[] = {
        {"the text's content", "text", inWindow("textContent"), staticText},
        {"the code's content", "barcode", inWindow("codeContent"), staticText},
        {"the text in quick edit", "text",
         [this](const std::string& id) -> QWidget* { return quickEdit(id)->textInput(); }, staticText},
        {"the column in quick edit", "text",
         [this](const std::string& id) -> QWidget* {
             QuickEditDialog* dialog = quickEdit(id);
             QTest::mouseClick(dialog->dynamicTab(), Qt::LeftButton);
             return dialog->fieldInput();
         },
         column},
    };
    int extra = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each paste a little longer, so that each notice is told apart from the one before.
        QGuiApplication::clipboard()->setText(huge + QString(++extra, QLatin1Char('x')));
        const std::string id = add(c.type);
        QWidget* field = c.field(id);
        ASSERT_NE(field, nullptr);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_LT(clock.elapsed(), 2000);
        EXPECT_EQ(c.kept(element(id)), std::string(std::size_t(kMaxPastedTextLength), 'x'));
        EXPECT_TRUE(toastTexts().contains(
            QStringLiteral("Only the first 10,000 characters were pasted: the text had 10,485,76%1.")
                .arg(extra)))
            << toastTexts().join(" | ").toStdString();
        if (QuickEditDialog* dialog = canvas()->quickEditDialog())
            dialog->close();
        QApplication::processEvents();
    }
}

// A field holds at most the limit: a paste into a field that already holds text brings what
// there is room for, and says how much that was.
TEST_F(PastedTextTest, APasteFillsTheRoomAFieldHasLeft)
{
    const std::string id = add("text");
    auto* field = window->findChild<QPlainTextEdit*>(QStringLiteral("textContent"));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("Price: "));
    QGuiApplication::clipboard()->setText(QString(20'000, QLatin1Char('9')));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(element(id).staticText(), "Price: " + std::string(std::size_t(kMaxPastedTextLength) - 7, '9'));
    EXPECT_TRUE(toastTexts().contains("Only the first 9,993 characters were pasted: the text had 20,000."))
        << toastTexts().join(" | ").toStdString();
}

} // namespace
} // namespace tagsmith::ui::testing
