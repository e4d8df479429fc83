/*
 * Lists the bills of one kind for one customer and opens the chosen one. The opener writes the
 * Cond values, directly or through their second property names; the show event turns them into the
 * list statement and filter condition by way of Prepare, and the base class then opens the list.
 * CondBillType serves twice: it selects the rows and later tells which window a bill belongs to.
 */
#include "sales/Market_Bills_ListDetailUnt.h"
#include "core/BillOpener.h"
#include "core/GridHelpers.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Market_AccountLists_Rules.h"
#include "sales/Market_SaleLines_ListDetailUnt.h"
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

TMarket_Bills_ListDetailFrm::TMarket_Bills_ListDetailFrm(QWidget *parent) : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Market_Bills_ListDetailFrm"));
    setWindowTitle(QStringLiteral("单据详细"));
    setAttribute(Qt::WA_DeleteOnClose);
    DataSource1->setObjectName(QStringLiteral("sale_yxcgQry"));
    FilterSource = QStringLiteral("Cwgl_CalcYsk");
    DBGridEh1->setReadOnly(true);
    struct Col
    {
        const char *field, *title;
        int width;
    };
    const Col cols[] = {{"rowno", "#", 30},
                        {"PicArr", "", 20},
                        {"fstrBillNo", "单据号", 80},
                        {"fdatMakedate", "制单日期", 85},
                        {"fstrCustomerid", "客户编号", 80},
                        {"fstrCustomerName", "客户名称", 160},
                        {"fdblBillMoney", "单据金额", 90},
                        {"fstrMakePerson", "制单人员", 70}};
    for (const Col &c : cols)
        DBGridEh1->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    // The column exists only after the loop above; the lookup result is used without a check, so
    // the field must stay in the list.
    widgets::GridColumn *money = DBGridEh1->columnByField(QStringLiteral("fdblBillMoney"));
    money->setFormatMarker(widgets::FormatMarker::Money);
    money->setFooterKind(widgets::FooterKind::Sum);
    DBGridEh1->setFooterVisible(true);
    salelists::ShowShortBillNo(DBGridEh1, QStringLiteral("fstrBillNo"));

    Label1 = new QLabel(Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    CustomerLbl = new QLabel(Panel2);
    CustomerLbl->setObjectName(QStringLiteral("CustomerLbl"));
    auto *top = new QHBoxLayout;
    top->setContentsMargins(12, 4, 12, 0);
    top->addWidget(CustomerLbl);
    top->addSpacing(20);
    top->addWidget(Label1);
    top->addStretch();
    // The captions go in as the first entry of a box layout already on the panel, because Qt does
    // not replace an installed layout through setLayout.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertLayout(0, top);
    else
        Panel2->setLayout(top);

    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &pos) {
        // Index 1 is PicArr, the second entry of cols, so the order of the first columns matters
        // here.
        if (IsXInColumn(*DBGridEh1, 1, pos.x()))
            OpenCurrentBill();
    });
    OpenOnShow = true;
    FormCreate();
}

void TMarket_Bills_ListDetailFrm::Prepare()
{
    // A blank or unreadable day becomes an invalid date and falls back below: the start to
    // 2000-01-01, the end to today.
    const QDate start = QDate::fromString(CondStart.trimmed(), QStringLiteral("yyyy-MM-dd"));
    const QDate end = QDate::fromString(CondEnd.trimmed(), QStringLiteral("yyyy-MM-dd"));
    const acctlists::Statement s = acctlists::BillsList(CondId, CondBillType, start.isValid() ? start : QDate(2000, 1, 1),
                                                        end.isValid() ? end : QDate::currentDate());
    ListSQL = s.sql;
    ListParams = s.params;
    // Each show prepares again, so values bound for earlier inputs are dropped before the
    // condition fills the map anew.
    FilterParams.clear();
    FilterCondition = acctlists::BillsFilterCondition(CondBillType, FilterParams);
}

void TMarket_Bills_ListDetailFrm::showEvent(QShowEvent *event)
{
    // The inputs come before the show; the base opens the list from what they give.
    Prepare();
    TVazozodarir_OperationRptListFrm::showEvent(event);
}

bool TMarket_Bills_ListDetailFrm::OpenCurrentBill()
{
    const db::Query *q = listQuery();
    if (!q->isActive() || q->isEmpty())
        return false;
    // The kind comes from the input and not from the row, since the statement and the filter both
    // keep to that one kind.
    return OpenBillOfKind(CondBillType, q->value(QStringLiteral("fstrBillNo")).toString());
}
