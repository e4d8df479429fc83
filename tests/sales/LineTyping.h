#pragma once
// Typing into a document's line grid as a person does, for the sales document tests: a click on
// each cell, the keys into whatever holds the focus, Tab to leave the cell.
#include <QStringList>

class ScriptedDialogService;
namespace widgets {
class DataGrid;
}

namespace linetyping {

// `steps` holds pairs of field and keys. In the keys "\b" is a Backspace; an empty text empties
// the cell (F2, Ctrl+A, Backspace). Each cell is left with Tab. False when a cell could not be
// clicked.
bool typeSteps(widgets::DataGrid *grid, int row, const QStringList &steps);

// When the customer's item picker comes up, the row of item `code` is clicked and 确定 clicked;
// `picked` tells whether the row was there. `picked` must outlive the picker's opening.
void pickItemWhenAsked(ScriptedDialogService &dlg, const QString &code, bool &picked);

} // namespace linetyping
