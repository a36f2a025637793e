#pragma once

#include "ui/sidebar/element_section.h"

class QCheckBox;
class QComboBox;

namespace tagsmith::ui {

class ColorButton;

// How elements look, for one kind at a time: each section edits every element it was built
// for and shows empty what they differ in.

// "Text appearance": font, size, colour and the four style toggles.
class TextAppearanceSection : public ElementSection {
    Q_OBJECT

public:
    TextAppearanceSection(EditorServices services, ElementIds ids, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    QComboBox* m_font;
    NumberEdit* m_fontSize;
    ColorButton* m_color;
    std::array<QToolButton*, 4> m_toggles{};
};

// "Alignment": the text's place in its box, across and down.
class AlignmentSection : public ElementSection {
    Q_OBJECT

public:
    AlignmentSection(EditorServices services, ElementIds ids, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    QList<QToolButton*> m_horizontal;
    QList<QToolButton*> m_vertical;
};

// "Barcode settings" (linear codes) or "QR settings" (2D codes): format, colours, and the text
// under linear codes or the error correction of QR codes.
class CodeSection : public ElementSection {
    Q_OBJECT

public:
    CodeSection(EditorServices services, ElementIds ids, const std::string& type, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    std::string m_type;
    QComboBox* m_format;
    NumberEdit* m_textSize = nullptr;
    QCheckBox* m_showText = nullptr;
    QCheckBox* m_unique = nullptr;
    QComboBox* m_errorCorrection = nullptr;
    ColorButton* m_color;
    ColorButton* m_background;
};

// "Image settings": fit, corner radius, opacity.
class PictureSection : public ElementSection {
    Q_OBJECT

public:
    PictureSection(EditorServices services, ElementIds ids, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    QComboBox* m_fit;
    NumberEdit* m_radius;
    NumberEdit* m_opacity;
};

// "Shape settings": kind, line direction, fill, border colour, width, radius and dashes.
class ShapeSection : public ElementSection {
    Q_OBJECT

public:
    ShapeSection(EditorServices services, ElementIds ids, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    QComboBox* m_kind;
    QWidget* m_lineDirection;
    QToolButton* m_horizontal;
    QToolButton* m_vertical;
    ColorButton* m_fill;
    ColorButton* m_border;
    NumberEdit* m_borderWidth;
    NumberEdit* m_borderRadius;
    QComboBox* m_dash;
};

} // namespace tagsmith::ui
