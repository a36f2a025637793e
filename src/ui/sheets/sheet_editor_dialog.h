#pragma once

#include "i18n/locale_choice.h"
#include "layout/label_sheet.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tagsmith::ui {

class SheetDrawing;

// "New Sheet" and "Edit Sheet": the paper, the label's size and shape, the grid, the margins
// and the pitch (or the gaps) of a sheet, a name and a product code. The drawing and the
// reasons under it follow every keystroke; Save stays disabled while a rule is broken.
// Closing with Save leaves the result in sheet(); with Delete (existing sheets only) the
// dialog ends with kDeleteResult.
class SheetEditorDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kDeleteResult = 2;

    SheetEditorDialog(const LocaleController& locale, const LabelSheet& start, bool existing,
                      QWidget* parent = nullptr);

    const LabelSheet& sheet() const { return m_sheet; }
    // What the dialog shows under the drawing: one reason a line, in the interface language.
    QStringList problemTexts() const;

private:
    QString t(std::string_view key, QStringView english) const;
    QLineEdit* numberField(const char* objectName);
    void buildForm();
    void showSheet();
    void readFields();
    void paperChosen();
    void shapeChosen();
    void spacingModeChosen();
    void check();

    const LocaleController& m_locale;
    LabelSheet m_sheet;
    bool m_showingGaps = false;
    bool m_unreadable = false;
    std::vector<SheetProblem> m_problems;

    QLineEdit* m_name;
    QLineEdit* m_code;
    QComboBox* m_paper;
    QLineEdit* m_paperWidth;
    QLineEdit* m_paperHeight;
    QComboBox* m_shape;
    QLabel* m_widthLabel;
    QLineEdit* m_labelWidth;
    QLabel* m_heightLabel;
    QLineEdit* m_labelHeight;
    QLabel* m_radiusLabel;
    QLineEdit* m_radius;
    QLineEdit* m_rows;
    QLineEdit* m_cols;
    QLineEdit* m_top;
    QLineEdit* m_left;
    QComboBox* m_spacingMode;
    QLineEdit* m_across;
    QLineEdit* m_down;
    QCheckBox* m_overlap;
    SheetDrawing* m_drawing;
    QLabel* m_problemsLabel;
    QPushButton* m_save;
};

} // namespace tagsmith::ui
