/*
 * Sets up a pick window for held notes by hanging a query under the inherited source and grid,
 * then giving the inherited picker the statement, its parameter values and the field CwNo to
 * search on.
 */
#include "finance/Choice_StorageBillUnt.h"
#include "finance/Choice_StorageBill_Rules.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"

#include <QLabel>

namespace {
// A bill counts as used once a money line of a payment ("F…") or a transfer ("C…") names it; a
// bill payable only once a transfer names it.
const QString kHeldBills = storagebillpick::UnusedNotesSql();
} // namespace

TChoice_StorageBillFrm::TChoice_StorageBillFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("TChoice_StorageBillFrm"));
    setWindowTitle(QStringLiteral("库存票据"));
    resize(560, 400);
    Label1->setText(QStringLiteral("号码"));
    SelQry = new db::Query(this);
    SelQry->setObjectName(QStringLiteral("SelQry"));
    SelSrc->setDataSet(SelQry);
    SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    SelGrd->addColumn(QStringLiteral("CwNo"), QStringLiteral("号码"), 110);
    SelGrd->addColumn(QStringLiteral("CwNoMoney"), QStringLiteral("金额"), 90)->setFormatMarker(widgets::FormatMarker::Money);
    SelGrd->addColumn(QStringLiteral("fdatDq"), QStringLiteral("到期日"), 80);
    SelGrd->addColumn(QStringLiteral("fstr3"), QStringLiteral("出票银行"), 100);
    SelGrd->addColumn(QStringLiteral("Fstr1"), QStringLiteral("备注"), 120);
    PickerSQL = kHeldBills;
    // The four values fill the statement's named placeholders: the two note kinds are compared
    // with CwBankName, the two letters with the first character of a WasteBook bill number.
    PickerParams = {{QStringLiteral("receivable"), QStringLiteral("应收票据")},
                    {QStringLiteral("payable"), QStringLiteral("应付票据")},
                    {QStringLiteral("transfer"), QStringLiteral("C")},
                    {QStringLiteral("payment"), QStringLiteral("F")}};
    FindField = QStringLiteral("CwNo");
    // FormCreate stays last, when the query, the columns, the statement and its parameters are all
    // in place.
    FormCreate();
}
