#pragma once
// The plain date box of the condition dialogs and list bars.
#include <QDateEdit>

namespace widgets {

// A date box that Tab and Shift+Tab leave, as they leave every other box of a window: a plain
// date edit walks its year, month and day first, so a clerk tabbing through a dialog typed the
// next figure into the month. Left and Right still move between the parts, Up and Down change
// the part the cursor is in.
class DateBox : public QDateEdit
{
public:
    using QDateEdit::QDateEdit;

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

} // namespace widgets
