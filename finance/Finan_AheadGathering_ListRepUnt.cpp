/*
 * Shows the advances of one party in a read-only grid, with one base window serving both customers
 * and suppliers. The flag given to the constructor fixes captions, columns and, later, the
 * statement; the two derived windows only choose that flag and set an object name. The party
 * arrives through the PartyId property, which must be set before the window is shown, because the
 * query runs at that moment.
 */
#include "finance/Finan_AheadGathering_ListRepUnt.h"
#include "finance/Finan_AheadGathering_Rules.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"

#include <QVBoxLayout>

// The two master tables name their number and payment-mode columns differently, so the flag picks
// the field as well as the caption. The balance column fdbl4 has the same name in both and changes
// only its caption.
TFinan_Advance_ListRepFrm::TFinan_Advance_ListRepFrm(bool receipt, QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent), m_receipt(receipt)
{
    setWindowTitle(receipt ? QStringLiteral("预收款明细") : QStringLiteral("预付款明细"));
    auto *lay = new QVBoxLayout(this);
    AdvanceQry = new db::Query(this);
    AdvanceQry->setObjectName(QStringLiteral("AdvanceQry"));
    AdvanceGrd = new widgets::DataGrid(this);
    AdvanceGrd->setObjectName(QStringLiteral("AdvanceGrd"));
    AdvanceGrd->setDataSet(AdvanceQry);
    AdvanceGrd->setReadOnly(true);
    AdvanceGrd->setRowSelect(true);
    AdvanceGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("*"), 30);
    AdvanceGrd->addColumn(receipt ? QStringLiteral("SKD") : QStringLiteral("FKD"),
                          receipt ? QStringLiteral("收款单号") : QStringLiteral("付款单号"), 110);
    AdvanceGrd->addColumn(QStringLiteral("fdbl4"), receipt ? QStringLiteral("预收款余额") : QStringLiteral("预付款余额"), 90)
        ->setFormatMarker(widgets::FormatMarker::Money);
    AdvanceGrd->addColumn(receipt ? QStringLiteral("fstrGatheringMode") : QStringLiteral("fstrPaymentMode"),
                          receipt ? QStringLiteral("收款方式") : QStringLiteral("付款方式"), 90);
    AdvanceGrd->addColumn(QStringLiteral("fstrMakePerson"), QStringLiteral("制单人"), 70);
    AdvanceGrd->addColumn(QStringLiteral("fdatCheckDate"), receipt ? QStringLiteral("收款日期") : QStringLiteral("付款日期"), 80);
    AdvanceGrd->addColumn(QStringLiteral("fstrMemo"), QStringLiteral("备注"), 140);
    InstallGridCellHighlight(AdvanceGrd, ColorFromBgr(0xF3FDFD));
    lay->addWidget(AdvanceGrd);
    resize(640, 320);
    FormCreate();
}

// Runs the query on each showing, not in the constructor, since the party is not known there.
// Without a connection it returns before touching the grid.
void TFinan_Advance_ListRepFrm::onFormShow()
{
    if (!CommonConnection())
        return;
    // The map exists before the statement is built because CustomerFilterCondition() receives it;
    // the same map then goes to OpenSQL().
    QVariantMap params{{QStringLiteral("party"), m_partyId.trimmed()}};
    // A customer's receipts are listed to a salesman only when the customer is his (option
    // YbszCbm3); advance payments go to suppliers and are not narrowed.
    const QString sql = m_receipt
                            ? aheadgathering::AdvanceReceiptsSql()
                                  .arg(CustomerFilterCondition(QStringLiteral("fstrCustomerID"), params))
                            : aheadgathering::AdvancePaymentsSql();
    try {
        AdvanceQry->setConnection(CommonConnection());
        OpenSQL(*AdvanceQry, sql, params);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

TFinan_AheadGathering_ListRepFrm::TFinan_AheadGathering_ListRepFrm(QWidget *parent) : TFinan_Advance_ListRepFrm(true, parent)
{
    setObjectName(QStringLiteral("TFinan_AheadGathering_ListRepFrm"));
}

TFinan_AdvanceDetail_ListRepFrm::TFinan_AdvanceDetail_ListRepFrm(QWidget *parent) : TFinan_Advance_ListRepFrm(false, parent)
{
    setObjectName(QStringLiteral("TFinan_AdvanceDetail_ListRepFrm"));
}
