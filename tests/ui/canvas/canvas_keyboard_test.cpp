/*
 * Drives a live canvas with synthetic keys, clicks, wheel turns and clipboard contents, then reads
 * the result from the document, the selection, the undo history and the widgets. Tests start from
 * the fixture's two text elements, a and b, on a 60 x 40 mm label, and some put their own template
 * or canvas in place. Positions are fractions of the label, so a distance in millimetres is
 * divided by 60 across and by 40 down. Where a test counts undo steps, it reads the depth just
 * before the action and compares it afterwards. The clipboard is shared by the whole application,
 * so every test that pastes fills it first.
 */
#include "ui/canvas/canvas_fixture.h"

#include <QCheckBox>

#include "catalog/template_catalog.h"
#include "ui/canvas/quick_edit_dialog.h"
#include "ui/canvas/save_status_button.h"
#include "ui/common/toast_area.h"

#include "picture_files.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>

namespace tagsmith::ui::testing {
namespace {

using CanvasKeys = CanvasFixture;

// The same distance is a different fraction on each axis: 0.5 mm across is 0.5 / 60 = 0.0083, 5 mm
// down is 5 / 40 = 0.125.
TEST_F(CanvasKeys, ArrowsMoveHalfAMillimetreAndShiftFive)
{
    select("a");
    const std::size_t before = undoSteps();
    key(Qt::Key_Right);
    EXPECT_NEAR(find("a").x(), 0.1 + 0.5 / 60, 1e-12);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_NEAR(find("a").y(), 0.1 + 5.0 / 40, 1e-12);
    // Two steps of 5 mm take a from 0.1083 to -0.0583, past the left edge. A drag, by contrast,
    // stops there.
    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_NEAR(find("a").x(), 0.1 + 0.5 / 60 - 10.0 / 60, 1e-12); // not kept on the label
    // Four presses make four steps: nudges in a row are not merged, not even the last two with the
    // same key.
    EXPECT_EQ(undoSteps(), before + 4);
}

TEST_F(CanvasKeys, DeleteAndBackspaceRemoveTheSelection)
{
    select("a");
    key(Qt::Key_Delete);
    EXPECT_FALSE(elementIndex(design(), "a"));
    // The selection must not go on naming an element that has left the design.
    EXPECT_FALSE(selected());
    select("b");
    key(Qt::Key_Backspace);
    EXPECT_TRUE(design().elements().empty());
    // Nothing selected: the keys do nothing.
    const std::size_t before = undoSteps();
    // The element list is already empty here, so only the undo count can show that the key did
    // nothing.
    key(Qt::Key_Delete);
    EXPECT_EQ(undoSteps(), before);
}

TEST_F(CanvasKeys, DuplicateUndoAndBothRedoKeys)
{
    select("a");
    key(Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(design().elements().size(), 3u);
    // Copies are appended, so the first one sits at index 2, behind a and b.
    const TemplateElement copy = design().elements()[2];
    EXPECT_NE(copy.id(), "a");
    EXPECT_EQ(selected(), copy.id());
    // A copy lands 0.02 of the label's width to the right of its source: 0.1 becomes 0.12.
    EXPECT_NEAR(copy.x(), 0.12, 1e-12);
    key(Qt::Key_D, Qt::ControlModifier); // twice in one millisecond still gives two ids
    ASSERT_EQ(design().elements().size(), 4u);
    EXPECT_NE(design().elements()[3].id(), copy.id());

    // Two undos take both copies away again. Ctrl+Y brings back the first and Ctrl+Shift+Z the
    // second, which uses up the redo list and turns the command off.
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(design().elements().size(), 2u);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(design().elements().size(), 3u);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(design().elements().size(), 4u);
    EXPECT_FALSE(canvas->action(EditCommand::Redo)->isEnabled());
}

TEST_F(CanvasKeys, TabWalksTheSelection)
{
    // The fixture selects nothing, so the first Tab takes the first element in the design's order.
    key(Qt::Key_Tab);
    EXPECT_EQ(selected(), "a");
    key(Qt::Key_Tab);
    EXPECT_EQ(selected(), "b");
    // Qt reports Shift+Tab as Key_Backtab with Shift held, so that is the key to send, not
    // Key_Tab.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "a");
}

TEST_F(CanvasKeys, PastedTextBecomesATrimmedTextElement)
{
    QApplication::clipboard()->setText(QStringLiteral("   Fresh  "));
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(design().elements().size(), 3u);
    const TemplateElement pasted = design().elements()[2];
    EXPECT_EQ(pasted.type(), "text");
    EXPECT_EQ(pasted.staticText(), "Fresh");
    EXPECT_EQ(selected(), pasted.id());
}

TEST_F(CanvasKeys, PastedPictureBecomesAnImageElement)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The clipboard takes ownership in setMimeData, so this must not be deleted here.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    // With both kinds on offer the picture has to win; otherwise a text element "ignored" would
    // appear.
    data->setText(QStringLiteral("ignored"));
    QApplication::clipboard()->setMimeData(data);
    key(Qt::Key_V, Qt::ControlModifier);
    // Pictures are read off the UI thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return design().elements().size() == 3u; }, 10000));
    const TemplateElement image = design().elements()[2];
    EXPECT_EQ(image.type(), "image");
    // The 40 x 20 px picture becomes 20 x 10 mm. Its 2:1 shape holds in millimetres, while the
    // fractions are 0.333 and 0.25.
    EXPECT_NEAR(image.w(), 20.0 / 60, 1e-12);
    EXPECT_NEAR(image.h(), 10.0 / 40, 1e-12);
    EXPECT_TRUE(image.src()->starts_with("data:image/png;base64,"));
    EXPECT_EQ(image.style().objectFit(), "contain");
}

// Pasting what no label can hold: ten megabytes of text keep their first 10,000 characters,
// a picture of 400 million pixels is refused, one of 45 million is scaled down; each says so.
TEST_F(CanvasKeys, PastesBeyondTheLimitsAreBoundedAndSaySo)
{
    auto* toasts = new ToastArea(canvas.get());
    // The newest toast is the last in the list. With none shown this gives an empty string, so it
    // can be polled before a toast appears.
    const auto newestToast = [toasts] {
        const auto shown = toasts->visibleToasts();
        return shown.empty() ? QString() : shown.back().title;
    };

    // 10 x 1024 x 1024 is the 10,485,760 that the toast below has to name.
    QApplication::clipboard()->setText(QString(10 * 1024 * 1024, QLatin1Char('x')));
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(design().elements().size(), 3u);
    EXPECT_EQ(design().elements()[2].staticText().size(), std::size_t(kMaxPastedTextLength));
    EXPECT_EQ(newestToast(), "Only the first 10,000 characters were pasted: the text had 10,485,760.");

    auto pastePicture = [](const QByteArray& png) {
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), png);
        QApplication::clipboard()->setMimeData(data);
    };
    pastePicture(test::monochromePng(20000, 20000));
    key(Qt::Key_V, Qt::ControlModifier);
    // Waits for the wording, not just for any toast, since the one from the text paste may still
    // be the newest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return newestToast().startsWith("This picture has"); }, 10000));
    EXPECT_EQ(newestToast(),
              "This picture has 400 million pixels: a design takes pictures of at most 100 million pixels.");
    // Still a, b and the shortened text: the refused picture left nothing behind.
    EXPECT_EQ(design().elements().size(), 3u);

    pastePicture(test::monochromePng(9000, 5000));
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return design().elements().size() == 4u; }, 20000));
    // 45 million pixels are under the limit of 100 million, so the picture is taken, but its
    // longer side is brought down to 4096: 5000 x 4096 / 9000 = 2275.6, kept as 2275.
    EXPECT_EQ(newestToast(), "The picture was scaled down to 4096 × 2275 pixels.");
    const TemplateElement image = design().elements()[3];
    EXPECT_EQ(selected(), image.id());
    // Decodes what the element really stores, so that the toast's figures are checked against the
    // picture itself.
    const QByteArray kept = QByteArray::fromBase64(
        QByteArray::fromStdString(image.src()->substr(std::string_view("data:image/png;base64,").size())));
    EXPECT_EQ(QImage::fromData(kept).size(), QSize(4096, 2275));
    // Turns the fractions back into millimetres to compare shapes: 9000 / 5000 is 1.8. The
    // tolerance leaves room for the cut to whole pixels, as 4096 / 2275 is 1.8004.
    EXPECT_NEAR(image.w() * 60 / (image.h() * 40), 9000.0 / 5000, 1e-3);
}

TEST_F(CanvasKeys, PasteIntoATextFieldStaysInTheField)
{
    QApplication::clipboard()->setText(QStringLiteral("72"));
    canvas->openSizeEditor();
    QLineEdit* width = canvas->sizeWidthInput();
    ASSERT_TRUE(width->hasFocus());
    width->clear();
    QTest::keyClick(width, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(width->text(), QStringLiteral("72"));
    // No third element: the canvas did not take the same key as a paste of its own.
    EXPECT_EQ(design().elements().size(), 2u);
    // Delete and the arrows belong to the field too.
    select("a");
    // The focus goes back to the field while a stays selected, so a key that leaked to the canvas
    // would move or delete a.
    width->setFocus();
    // The caret stands behind "72": Left puts it between the digits and Delete removes the 2,
    // leaving the "7" copied below.
    QTest::keyClick(width, Qt::Key_Left);
    QTest::keyClick(width, Qt::Key_Delete);
    EXPECT_TRUE(elementIndex(design(), "a"));
    EXPECT_NEAR(find("a").x(), 0.1, 1e-12);
    // The menu's Copy acts on the field that has focus.
    width->selectAll();
    // Triggering the action involves no key event, so the command itself has to choose between the
    // field and the selected element.
    canvas->action(EditCommand::Copy)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("7"));
}

TEST_F(CanvasKeys, CopyCutAndPasteAnElement)
{
    select("a");
    key(Qt::Key_C, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(design().elements().size(), 3u);
    // The original is still there, so the paste is moved aside by 0.02; the paste after a cut,
    // below, is not.
    EXPECT_NEAR(design().elements()[2].x(), 0.12, 1e-12);
    EXPECT_EQ(design().elements()[2].staticText(), "a");

    select("b");
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(elementIndex(design(), "b"));
    key(Qt::Key_V, Qt::ControlModifier);
    const TemplateElement back = design().elements().back();
    EXPECT_EQ(back.staticText(), "b");
    EXPECT_NEAR(back.x(), 0.6, 1e-12); // the original is gone: same place
}

TEST_F(CanvasKeys, SeveralElementsCopyPasteDuplicateAndDeleteAsOneStepEach)
{
    select("a");
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, centreOf("b"));
    ASSERT_EQ(document.state().ui().selectedElementIds.size(), 2u);
    std::size_t before = undoSteps();
    key(Qt::Key_C, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(design().elements().size(), 4u);
    EXPECT_EQ(undoSteps(), before + 1);
    // The copies are the selection now, moved aside from the originals.
    const ElementIds pasted = document.state().ui().selectedElementIds;
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_NEAR(find(pasted[0]).x(), 0.12, 1e-12);
    // The copies keep the order of their originals: a's first, then b's.
    EXPECT_EQ(find(pasted[1]).staticText(), "b");

    before = undoSteps();
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(design().elements().size(), 6u);
    EXPECT_EQ(undoSteps(), before + 1);
    // Duplicate leaves its two copies selected, so one Delete takes 6 elements down to 4 in a
    // single step, and one undo restores both.
    key(Qt::Key_Delete);
    EXPECT_EQ(design().elements().size(), 4u);
    EXPECT_EQ(undoSteps(), before + 2);
    EXPECT_TRUE(document.state().ui().selectedElementIds.empty());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(design().elements().size(), 6u);
}

TEST_F(CanvasKeys, LineOrientationSwapsInOneStep)
{
    canvas->addElement("shape", "line");
    // Adding an element selects it; the dereference relies on that.
    const std::string id = *selected();
    EXPECT_TRUE(canvas->verticalLineButton()->isVisible());
    // A copy by value, so it keeps the sizes from before the swap.
    const TemplateElement line = find(id);
    const std::size_t before = undoSteps();
    QTest::mouseClick(canvas->verticalLineButton(), Qt::LeftButton);
    EXPECT_EQ(find(id).lineOrientation(), "vertical");
    // The fractions trade places, not the millimetres: a width of 0.5, 30 mm on this label, would
    // become a height of 0.5, which is 20 mm.
    EXPECT_NEAR(find(id).w(), line.h(), 1e-12);
    EXPECT_NEAR(find(id).h(), line.w(), 1e-12);
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_TRUE(canvas->verticalLineButton()->isChecked());
    select("a");
    EXPECT_FALSE(canvas->verticalLineButton()->isVisible());
}

TEST_F(CanvasKeys, SizeEditorRefusesZeroAndText)
{
    QTest::mouseClick(canvas->sizeButton(), Qt::LeftButton);
    ASSERT_TRUE(canvas->sizeEditorOpen());
    EXPECT_EQ(canvas->sizeWidthInput()->text(), QStringLiteral("60"));
    // One input is a number out of range, the other no number at all; both leave the editor open
    // and the design as it was.
    for (const char* bad : {"0", "abc"}) {
        canvas->sizeWidthInput()->setText(QString::fromLatin1(bad));
        QTest::mouseClick(canvas->sizeConfirmButton(), Qt::LeftButton);
        EXPECT_TRUE(canvas->sizeEditorOpen()) << bad;
        EXPECT_EQ(design().width(), 60) << bad;
    }
    // Read after the refusals, so the count below covers only the accepted size: width and height
    // together make one step.
    const std::size_t before = undoSteps();
    canvas->sizeWidthInput()->setText(QStringLiteral("80"));
    canvas->sizeHeightInput()->setText(QStringLiteral("50"));
    QTest::keyClick(canvas->sizeHeightInput(), Qt::Key_Return);
    EXPECT_FALSE(canvas->sizeEditorOpen());
    EXPECT_EQ(design().width(), 80);
    EXPECT_EQ(design().height(), 50);
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(canvas->sizeButton()->text(), QStringLiteral("80mm x 50mm"));

    // The sidebar's limit holds here too: no label past a metre.
    QTest::mouseClick(canvas->sizeButton(), Qt::LeftButton);
    canvas->sizeWidthInput()->setText(QStringLiteral("1001"));
    QTest::keyClick(canvas->sizeWidthInput(), Qt::Key_Return);
    EXPECT_TRUE(canvas->sizeEditorOpen());
    EXPECT_EQ(design().width(), 80);

    // "Scale content": the fonts follow the label (by the smaller factor, 0.5 here).
    QTest::mouseClick(canvas->scaleContentBox(), Qt::LeftButton, {},
                      QPoint(6, canvas->scaleContentBox()->height() / 2));
    EXPECT_TRUE(session.scaleContentWithLabel());
    // From 80 x 50 to 40 x 40 the factors are 0.5 and 0.8, so font size 10 becomes 5. The earlier
    // change to 80 x 50 left the fonts alone because the box was not ticked yet.
    canvas->sizeWidthInput()->setText(QStringLiteral("40"));
    canvas->sizeHeightInput()->setText(QStringLiteral("40"));
    QTest::keyClick(canvas->sizeHeightInput(), Qt::Key_Return);
    EXPECT_EQ(design().width(), 40);
    EXPECT_EQ(find("a").style().fontSize(), 5);
}

TEST_F(CanvasKeys, ZoomStaysBetweenTenAndFiveHundredPercentAndFits)
{
    canvas->setZoom(1);
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(canvas->zoomInButton(), Qt::LeftButton);
    // Each click multiplies by 1.2, and 1.2 to the fifth is 2.488.
    EXPECT_EQ(canvas->zoomLabel()->text(), QStringLiteral("249%"));
    for (int i = 0; i < 20; ++i)
        canvas->zoomIn();
    // Four more steps would already pass 5, so the rest are held at the limit, which is why an
    // exact comparison works. Zooming out from 5 reaches 0.1 after 22 of the 40 steps.
    EXPECT_EQ(canvas->zoom(), 5);
    EXPECT_FALSE(canvas->zoomInButton()->isEnabled());
    for (int i = 0; i < 40; ++i)
        canvas->zoomOut();
    EXPECT_EQ(canvas->zoomLabel()->text(), QStringLiteral("10%"));
    QTest::mouseClick(canvas->fitButton(), Qt::LeftButton);
    const QRect label = view->labelRect();
    const QSize viewport = view->parentWidget()->size();
    // 90 % of the room left after 64 px: the label fits with space around it.
    EXPECT_LE(label.width(), viewport.width() - 64);
    EXPECT_LE(label.height(), viewport.height() - 64);
    // The label keeps its proportions, so only one side need fill its 90 %; which one depends on
    // the viewport's shape. Two pixels allow for rounding.
    EXPECT_TRUE(std::abs(label.width() - 0.9 * (viewport.width() - 64)) < 2 ||
                std::abs(label.height() - 0.9 * (viewport.height() - 64)) < 2);
}

TEST_F(CanvasKeys, AZoomChosenBeforeTheFirstFitStays)
{
    // The first fit runs a moment after the canvas shows; a click on zoom in before then wins.
    DesignCanvas fresh(services());
    // A canvas of its own is needed, since the fixture's has already had its first fit.
    fresh.resize(1100, 700);
    fresh.show();
    QTest::mouseClick(fresh.zoomInButton(), Qt::LeftButton);
    const QString chosen = fresh.zoomLabel()->text();
    // Well past the 50 ms after which the first fit runs.
    QTest::qWait(150);
    EXPECT_EQ(fresh.zoomLabel()->text(), chosen);
}

TEST_F(CanvasKeys, OneHundredPercentIsTheTrueSizeAndCtrlWheelZooms)
{
    // "1:1": the 60 mm label as wide as on paper, at the screen's logical dots per inch.
    QToolButton* actual = nullptr;
    // The button is found by its text among the canvas's children.
    for (QToolButton* button : canvas->findChildren<QToolButton*>())
        if (button->text() == QStringLiteral("1:1"))
            actual = button;
    ASSERT_NE(actual, nullptr);
    EXPECT_TRUE(actual->toolTip().contains(QStringLiteral("100 %"))) << actual->toolTip().toStdString();
    QTest::mouseClick(actual, Qt::LeftButton);
    EXPECT_EQ(canvas->zoomLabel()->text(), QStringLiteral("100%"));
    // Millimetres to inches to pixels: at 96 dots per inch, 60 / 25.4 x 96 is about 227.
    EXPECT_NEAR(view->labelRect().width(), 60 / 25.4 * view->logicalDpiX(), 1);

    QWidget* viewport = view->parentWidget();
    const QPoint at = viewport->rect().center();
    // The delta is in Qt's eighths of a degree, where 120 is one notch of a usual wheel.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(canvas->zoomLabel()->text(), QStringLiteral("120%"));
    // Two notches back divide by 1.2 twice: 1.2 / 1.44 = 0.833.
    wheel(-240, Qt::ControlModifier);
    EXPECT_EQ(canvas->zoomLabel()->text(), QStringLiteral("83%"));
    // Without Ctrl the wheel must leave the zoom alone.
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(canvas->zoomLabel()->text(), QStringLiteral("83%"));
}

TEST_F(CanvasKeys, QuickEditSwitchesBetweenStaticTextAndADataColumn)
{
    QTest::mouseDClick(view, Qt::LeftButton, {}, centreOf("a"));
    QuickEditDialog* dialog = canvas->quickEditDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Quick Edit Text"));
    EXPECT_TRUE(dialog->staticTab()->isChecked());
    const std::size_t before = undoSteps();

    QTest::mouseClick(dialog->dynamicTab(), Qt::LeftButton);
    // Switching tabs binds the text to the first column at once and drops the static text, all in
    // one undo step.
    EXPECT_EQ(find("a").field(), "guestName");
    EXPECT_EQ(find("a").json.contains("staticText"), false);
    EXPECT_EQ(undoSteps(), before + 1);
    // The column buttons: guestName and tableNo first, the bound one highlighted.
    ASSERT_GE(dialog->fieldButtons().size(), 2u);
    EXPECT_TRUE(dialog->fieldButtons()[0]->isChecked());
    QTest::mouseClick(dialog->fieldButtons()[1], Qt::LeftButton);
    EXPECT_EQ(find("a").field(), "tableNo");
    // Typed behind "tableNo", the hyphen and the space are dropped and only x and y arrive.
    QTest::keyClicks(dialog->fieldInput(), QStringLiteral("-x y"));
    EXPECT_EQ(find("a").field(), "tableNoxy");

    QTest::mouseClick(dialog->staticTab(), Qt::LeftButton);
    // Going back to static text removes the binding again, so an element does not keep both.
    EXPECT_FALSE(find("a").field());
    dialog->textInput()->setFocus();
    QTest::keyClicks(dialog->textInput(), QStringLiteral("Hi"));
    EXPECT_EQ(find("a").staticText(), "Hi");
    QTest::mouseClick(dialog->boldButton(), Qt::LeftButton);
    EXPECT_EQ(find("a").style().fontWeight(), "bold");
    QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
    // Lets the event loop run once, so that the closed dialog is gone before the canvas is asked
    // for it.
    QTest::qWait(1);
    EXPECT_EQ(canvas->quickEditDialog(), nullptr);
}

TEST_F(CanvasKeys, SaveStatusSavesTheDesign)
{
    document.setTemplate(startTemplate(), kFoldIntoLastStep);
    // Makes the template just set the saved state; the move below is then the only unsaved change.
    session.markSaved();
    EXPECT_EQ(canvas->saveStatus()->text(), QStringLiteral("Synced"));
    // Selected through the session, so the test need not know where the start template's first
    // element lies. The arrow key needs a selection to act on.
    session.selectElement(design().elements().front().id());
    key(Qt::Key_Right);
    EXPECT_EQ(canvas->saveStatus()->text(), QStringLiteral("Unsaved"));
    EXPECT_EQ(canvas->saveStatus()->toolTip(), QStringLiteral("Click to save"));
    // A built-in design is saved as the user's copy, which becomes the current design.
    QTest::mouseClick(canvas->saveStatus(), Qt::LeftButton);
    EXPECT_EQ(canvas->saveStatus()->text(), QStringLiteral("Synced"));
    EXPECT_TRUE(design().id().starts_with("custom-"));
}

TEST_F(CanvasKeys, EveryControlHasANameAndIconOnlyOnesATooltip)
{
    // Opened first so that the size editor's buttons are visible and get checked too.
    canvas->openSizeEditor();
    for (QAbstractButton* button : canvas->findChildren<QAbstractButton*>()) {
        // Leaves out hidden buttons and those that belong to another window, such as a dialog.
        if (!button->isVisibleTo(canvas.get()) || button->window() != canvas.get())
            continue;
        // Puts the button's name and text into a failure message, as the loop alone would not tell
        // which one failed.
        SCOPED_TRACE(button->objectName().toStdString() + " " + button->text().toStdString());
        // Either one will do: a visible text can serve as the name, but a button without text
        // needs both an accessible name and a tooltip.
        EXPECT_FALSE(button->accessibleName().isEmpty() && button->text().isEmpty());
        if (button->text().isEmpty()) {
            EXPECT_FALSE(button->toolTip().isEmpty());
        }
    }
    for (QAction* action : canvas->actions()->all())
        EXPECT_FALSE(action->text().isEmpty());
}

} // namespace
} // namespace tagsmith::ui::testing
