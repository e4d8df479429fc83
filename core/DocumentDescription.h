#pragma once
// What a document window is, as data: its name and caption, its size, the bill's key and tables,
// the declaration of its lines' working table and the master columns of its state and party. The
// window's constructor describes itself with one table instead of a run of assignments.
#include <QStringList>

class TVazozodarir_OperationDocuFrm;

namespace docform {

struct Description
{
    const char *objectName;
    const char *caption;
    int width;
    int height;
    const char *keyField;
    const char *masterTable;
    const char *detailTable; // "" takes the name of the lines' declaration
    QStringList lineTable;   // the declaration of the lines' working table
    const char *stateField;
    const char *nameField;
};

void Describe(TVazozodarir_OperationDocuFrm *window, const Description &d);

} // namespace docform
