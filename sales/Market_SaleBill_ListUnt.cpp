/*
 * Shows one list of bills for two bill kinds; the kind given to the constructor chooses the names,
 * the key field, the columns and the statements. The constructor sets up the grid, the switch and
 * the filter tree. When the list opens, onBeforeOpen supplies the tree's roots and the first
 * statement from the session. Afterwards the switch replaces that statement, while a root of the
 * tree runs its own. Both read into AllDbs, the rows the tree is also given, and FilterCondition
 * with FilterParams has to be rebuilt before each such reading so that it agrees with the switch.
 */
#include "sales/Market_SaleBill_ListUnt.h"
#include "core/CommonSql.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/ProduceFilterTree.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QSignalBlocker>

using salelists::Bills;
using widgets::FooterKind;

namespace {
// One row of the column tables below. A hidden column is still added to the grid, only not shown,
// so columnByField finds it and its settings can be made like those of a shown one.
struct Col
{
    const char *field, *title;
    int width;
    bool hidden;
};
} // namespace

// The base class reads its document window, key field and filter source from members, so these are
// set per kind first. The field names must match the column tables, because later lines look
// columns up by them.
TMarket_SaleBill_ListFrm::TMarket_SaleBill_ListFrm(Bills kind, QWidget *parent)
    : TVazozodarir_OperationDocuListFrm(parent), m_kind(kind)
{
    setAttribute(Qt::WA_DeleteOnClose);
    const bool quotes = kind == Bills::Quotations;
    setObjectName(quotes ? QStringLiteral("Market_Quotation_ListFrm") : QStringLiteral("Market_Order_ListFrm"));
    setWindowTitle(quotes ? QStringLiteral("报价单") : QStringLiteral("销售订单"));
    DocumentFormClass = quotes ? QStringLiteral("TMarket_Quotation_DocuFrm") : QStringLiteral("TMarket_Order_DocuFrm");
    DocKeyField = quotes ? QStringLiteral("BGJ") : QStringLiteral("YWD");
    FilterSource = quotes ? QStringLiteral("BGJMaster") : QStringLiteral("OperationMaster");
    CurrencyField = quotes ? QStringLiteral("fstrBaseRMBType") : QStringLiteral("fstr2");

    const QList<Col> quoteCols{{"rowno", "#", 30, false},
                               {"PicArr", "", 20, false},
                               {"BGJ", "编号", 100, false},
                               {"fdatMakeDate", "制单日期", 85, false},
                               {"fstrCustomerID", "客户代码", 70, false},
                               {"fstrCustomerName", "客户名称", 150, false},
                               {"fdblBillMoney", "金额", 90, false},
                               {"fbitPrint", "打印", 55, false},
                               {"Fbitbillzf", "状态", 65, false},
                               {"fstrMakePerson", "制单人 ", 60, false},
                               {"fstrywyName", "销售人员", 60, false},
                               {"fdatJHDate", "交货日期", 85, false},
                               {"fstrMemo", "备注", 120, false},
                               {"fstrFkModeid", "付款条件", 90, false},
                               {"fdblBaseRMBHL", "汇率", 50, true},
                               {"fstrBaseRMBType", "币别", 50, true}};
    const QList<Col> orderCols{{"rowno", "*", 30, false},
                               {"PicArr", "", 20, false},
                               {"YWD", "单据号", 100, false},
                               {"fdatMakeDate", "制单日期", 85, false},
                               {"fstrCustomerID", "客户代码", 70, false},
                               {"fstrCustomerName", "客户名称", 150, false},
                               {"fdblBillMoney", "金额(本位币)", 90, false},
                               {"fbitPrint", "打印", 55, false},
                               {"fbitbillzf", "状态", 65, false},
                               {"fstrMakePerson", "制单人", 60, false},
                               {"fstrCheckperson", "审核人", 60, true},
                               {"fdatcheckDate", "审核日期", 85, true},
                               {"fdatJhDate", "交货日期", 85, false},
                               {"fstr3", "销售人员", 60, false},
                               {"fstrFkModeID", "付款条件", 90, false},
                               {"fstrMemo", "备注", 120, false},
                               {"fstrBaseRMBType", "币别", 50, true},
                               {"fdblBaseRMBHL", "汇率", 50, true},
                               {"fdbl5", "税额", 80, true},
                               {"fdblWbMoney", "金额", 90, true}};
    // The order of the table is the order of the columns in the grid.
    for (const Col &c : quotes ? quoteCols : orderCols)
        DBGridEh4->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width)->setVisible(!c.hidden);
    // Only the orders have fdbl5 and fdblWbMoney. For quotations the lookup returns null for these
    // two, which is why the result is tested here and not in the lookups that follow.
    for (const char *f : {"fdblBillMoney", "fdbl5", "fdblWbMoney"})
        if (widgets::GridColumn *c = DBGridEh4->columnByField(QLatin1String(f)))
            c->setFooterKind(FooterKind::Sum);
    if (quotes)
        DBGridEh4->columnByField(QStringLiteral("fdblBillMoney"))->setDisplayFormat(QStringLiteral("0.00"));
    // A null value converts to 0 and so reads as not printed; the hook changes the shown text, not
    // the value in the rows.
    DBGridEh4->columnByField(QStringLiteral("fbitPrint"))->setTextHook([](int, const QVariant &v) {
        return v.toInt() != 0 ? QStringLiteral("已打印") : QStringLiteral("未打印");
    });
    // The two column tables spell this field with a different first letter, so the lookup uses the
    // spelling of its own kind.
    DBGridEh4->columnByField(quotes ? QStringLiteral("Fbitbillzf") : QStringLiteral("fbitbillzf"))->setTextHook([](int, const QVariant &v) {
        return v.toInt() != 0 ? QStringLiteral("禁止拷贝") : QStringLiteral("允许拷贝");
    });
    // The number shows what its running tail reads: twelve characters of a quotation's, six of an order's.
    const int digits = quotes ? 12 : 6;
    DBGridEh4->columnByField(DocKeyField)->setShownTail(digits);

    CheckBox1 = new QCheckBox(QStringLiteral("未审核单据"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *top = new QHBoxLayout;
    top->setContentsMargins(12, 4, 12, 0);
    top->addWidget(CheckBox1);
    top->addStretch();
    // The switch goes above whatever the panel already holds; a panel without a layout takes the
    // new row as its layout.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertLayout(0, top);
    else
        Panel2->setLayout(top);
    // Qt emits clicked for the user's click but not for setChecked, so the query runner below can
    // untick the box without starting a second reading.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });

    LeftTrew = new production::ProduceFilterTree(this);
    LeftTrew->setSortColumn(QStringLiteral("fstrCustomerName"));
    production::PlaceFilterTree(*this, DBGridEh4, LeftTrew);
    LeftTrew->setRows(AllDbs);
    // Runs when a root of the tree is chosen. A root marked clearsSwitch takes the tick away
    // first, and only then is the condition built; in the other order the condition would still
    // ask for unaudited bills while the box shows no tick. ListSQL keeps the statement of the last
    // opening or click, since the root's statement goes straight to OpenSQL.
    LeftTrew->setQueryRunner([this](const production::FilterRoot &root) {
        if (root.clearsSwitch && CheckBox1->isChecked()) {
            const QSignalBlocker block(CheckBox1);
            CheckBox1->setChecked(false);
        }
        applyCondition();
        OpenSQL(*AllDbs, root.sql, root.params);
    });
    // The refresh reads the current statement again, the audit condition following the switch.
    connect(actRefresh, &QAction::triggered, this, [this] { applyCondition(); }, Qt::DirectConnection);
    // Qt calls the slots of a signal in the order they were connected, so the condition is renewed
    // before the tree drops its filter.
    connect(actRefresh, &QAction::triggered, LeftTrew, &production::ProduceFilterTree::clearFilter);
    FormCreate();
}

// The map is emptied first because BillFilterCondition adds its bindings to it, and values of an
// earlier condition would otherwise stay behind.
void TMarket_SaleBill_ListFrm::applyCondition()
{
    FilterParams.clear();
    FilterCondition = salelists::BillFilterCondition(CheckBox1->isChecked(), FilterParams);
}

// One context serves both the roots and the statement, so the tree and the first list work with
// the same dates. The switch is read as it stands for the condition only; the statement set here
// is the creation list.
void TMarket_SaleBill_ListFrm::onBeforeOpen()
{
    // Built at show: the dates and customers are the logged-in session's.
    const salelists::Context c = salelists::SessionContext();
    LeftTrew->setRoots(salelists::BillRoots(m_kind, c));
    const salelists::Statement s = salelists::BillCreationList(m_kind, c);
    ListSQL = s.sql;
    ListParams = s.params;
    applyCondition();
}

// Changes the list to the unaudited bills or back. Unticking reads the session context again
// instead of keeping the one from the opening, so a changed period takes effect.
void TMarket_SaleBill_ListFrm::CheckBox1Click()
{
    applyCondition();
    // The quotation list drops a child's filter here; the order list keeps it across the reading.
    if (m_kind == Bills::Quotations)
        LeftTrew->clearFilter();
    const salelists::Statement s = CheckBox1->isChecked() ? salelists::BillUnauditedList(m_kind)
                                                          : salelists::BillCreationList(m_kind, salelists::SessionContext());
    // The new statement is stored as well as opened, so that later users of ListSQL and ListParams
    // get the list now shown.
    ListSQL = s.sql;
    ListParams = s.params;
    OpenSQL(*AllDbs, ListSQL, ListParams);
}

TMarket_Quotation_ListFrm::TMarket_Quotation_ListFrm(QWidget *parent) : TMarket_SaleBill_ListFrm(Bills::Quotations, parent) {}

TMarket_Order_ListFrm::TMarket_Order_ListFrm(QWidget *parent) : TMarket_SaleBill_ListFrm(Bills::Orders, parent) {}
