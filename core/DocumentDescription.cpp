/*
 * Fills a document window and its master-detail data set from one description; the caption is read
 * as UTF-8, the names as Latin-1.
 */
#include "core/DocumentDescription.h"
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"

namespace docform {

void Describe(TVazozodarir_OperationDocuFrm *w, const Description &d)
{
    w->setObjectName(QLatin1String(d.objectName));
    w->setWindowTitle(QString::fromUtf8(d.caption));
    w->resize(d.width, d.height);
    TMasterDetailDataSet *md = w->MasterDetailDataSet1;
    md->KeyField = QLatin1String(d.keyField);
    md->MasterTableName = QLatin1String(d.masterTable);
    // An empty text leaves DTTableName as it was; the pointer itself must not be null.
    if (*d.detailTable)
        md->DTTableName = QLatin1String(d.detailTable);
    md->TableStructor = d.lineTable;
    w->StateField = QLatin1String(d.stateField);
    w->NameField = QLatin1String(d.nameField);
}

} // namespace docform
