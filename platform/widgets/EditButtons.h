#pragma once
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QString>

namespace widgets {

// A button inside an edit or a grid cell's editor.
enum class EditButtonStyle {
    DropDown, // the shared list-arrow glyph ("listArr.qv")
    Plus,     // "+", usually with F2: opens a picker for a new entry
    Ellipsis, // "...": opens a picker
    Glyph     // a picture of the caller's
};

struct EditButton
{
    EditButtonStyle style = EditButtonStyle::DropDown;
    bool visible = true;     // a hidden button still answers its shortcut
    QKeySequence shortcut;   // e.g. F2
    QString hint;
    QImage glyph;            // EditButtonStyle::Glyph
    int width = 16;
};

// The picture drawn on a button of that style.
QIcon editButtonIcon(const EditButton &button);
// The list-arrow glyph: the skin's picture when the skin is loaded, else one drawn here.
QImage listArrowGlyph();

} // namespace widgets
