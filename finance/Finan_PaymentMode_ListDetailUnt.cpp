/*
 * Shows the cash-book lines of one bill in a read-only grid below its total. The constructor
 * builds both amount columns once; each showing then makes one of them visible, writes the total
 * handed in by the caller and reads the lines by bill number. The caller therefore sets the three
 * properties before showing the window.
 */
#include "finance/Finan_PaymentMode_ListDetailUnt.h"
#include "finance/Finan_PaymentMode_Rules.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TFinan_PaymentMode_ListDetailFrm::TFinan_PaymentMode_ListDetailFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TFinan_PaymentMode_ListDetailFrm"));
    setWindowTitle(QStringLiteral("付款明细"));
    auto *lay = new QGridLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("总计金额"), this), 0, 0);
    TotalEdt = new QLineEdit(this);
    TotalEdt->setObjectName(QStringLiteral("TotalEdt"));
    TotalEdt->setReadOnly(true);
    TotalEdt->setAlignment(Qt::AlignRight);
    lay->addWidget(TotalEdt, 0, 1);
    LinesQry = new db::Query(this);
    LinesQry->setObjectName(QStringLiteral("LinesQry"));
    LinesGrd = new widgets::DataGrid(this);
    LinesGrd->setObjectName(QStringLiteral("LinesGrd"));
    LinesGrd->setDataSet(LinesQry);
    LinesGrd->setReadOnly(true);
    LinesGrd->setRowSelect(true);
    LinesGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("*"), 30);
    LinesGrd->addColumn(QStringLiteral("CwName"), QStringLiteral("类型"), 70);
    // Paid and received amounts carry the same title and their own footer sum; onFormShow leaves
    // one of the two visible, so the user sees a single amount column.
    for (const QString &field : {QStringLiteral("CwOutMoney"), QStringLiteral("CwInMoney")}) {
        widgets::GridColumn *c = LinesGrd->addColumn(field, QStringLiteral("金额"), 80);
        c->setFormatMarker(widgets::FormatMarker::Money);
        c->setFooterKind(widgets::FooterKind::Sum);
    }
    LinesGrd->addColumn(QStringLiteral("CwBankName"), QStringLiteral("付款"), 80);
    LinesGrd->addColumn(QStringLiteral("CwNo"), QStringLiteral("号码"), 80);
    LinesGrd->addColumn(QStringLiteral("fdatDq"), QStringLiteral("到期日"), 80);
    LinesGrd->setFooterVisible(true);
    InstallGridCellHighlight(LinesGrd, ColorFromBgr(0xF3FDFD));
    lay->addWidget(LinesGrd, 1, 0, 1, 2);
    resize(480, 300);
    FormCreate();
}

void TFinan_PaymentMode_ListDetailFrm::onFormShow()
{
    TotalEdt->setText(FormatRounded(m_billMoney, 2));
    // Both columns are set at each showing, since the same window can serve a receipt first and a
    // payment next.
    LinesGrd->columnByField(QStringLiteral("CwInMoney"))->setVisible(m_showIn);
    LinesGrd->columnByField(QStringLiteral("CwOutMoney"))->setVisible(!m_showIn);
    // Without a connection the window still opens with the total and the right column, but no
    // lines are read.
    if (!CommonConnection())
        return;
    try {
        LinesQry->setConnection(CommonConnection());
        OpenSQL(*LinesQry, paymentmode::CashBookLinesSql(),
                {{QStringLiteral("no"), m_billNo.trimmed()}});
    } catch (...) {
        // A failed read is reported here and does not leave the show handler.
        ReportApplicationException(std::current_exception());
    }
}
