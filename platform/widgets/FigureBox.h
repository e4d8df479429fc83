#pragma once
// Boxes that hold a figure: a character no figure has is not taken, and the clerk is told which
// box takes only figures, in the words a grid's number cell uses.
#include <QString>

class QKeyEvent;
class QWidget;

namespace widgets {

// A box that holds a figure, given a character no figure has (a letter): true when the key is such
// a character (the caller drops it), and the clerk is told the box takes only figures, naming it
// by its caption (boxCaption). Once per stay in the box, as a pick-only box tells.
bool refuseNoFigureKey(QWidget *box, const QKeyEvent *key);
// The words refusing what is no figure in the box or column of that caption.
QString onlyFiguresText(const QString &caption);

} // namespace widgets
