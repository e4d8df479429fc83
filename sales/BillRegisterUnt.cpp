/*
 * Turns a billreg::Description into one of two list windows: one over bills with an unaudited
 * switch, one over lines without it. Both check the description, add its columns, place a filter
 * tree and take their SQL from the billreg functions. The tree's roots open their statements
 * directly on the rows and leave ListSQL alone, so it keeps the opening list or the one the switch
 * loaded. The roots are set when the window is shown, from the session's dates.
 */
#include "sales/BillRegisterUnt.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/ProduceFilterTree.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QSignalBlocker>

using billreg::ColumnText;
using widgets::FooterKind;
using widgets::FormatMarker;

namespace {
// The description's names become part of the SQL text, where they cannot be bound, so a
// description with a bad name stops the constructor with an exception.
void requireValid(const billreg::Description &d)
{
    if (!billreg::IsValid(d))
        throw db::DbError(QStringLiteral("无效的名称: %1").arg(d.className));
}
} // namespace

void AddRegisterColumns(widgets::DataGrid &grid, db::DataSet *rows, const QList<billreg::Column> &columns)
{
    for (const billreg::Column &c : columns) {
        // Footer sum and text kind are independent: a column can have both, and a Plain column
        // keeps the grid's own text.
        widgets::GridColumn *col = grid.addColumn(c.field, c.title, c.width);
        col->setVisible(!c.hidden);
        if (c.sum)
            col->setFooterKind(FooterKind::Sum);
        switch (c.text) {
        case ColumnText::Money: col->setFormatMarker(FormatMarker::Money); break;
        case ColumnText::Price: col->setFormatMarker(FormatMarker::Price); break;
        case ColumnText::Quantity: col->setFormatMarker(FormatMarker::Quantity); break;
        case ColumnText::Percent: col->setFormatMarker(FormatMarker::Percent); break;
        case ColumnText::MoneyWithCurrency: col->setFormatMarker(FormatMarker::MoneyWithCurrency); break;
        case ColumnText::QuantityWithUnit:
            // The hook keeps the rows pointer, so the data set must live as long as the grid calls
            // it. The unit column is searched at each call because the rows can come from
            // different statements; without rows or column the unit is empty.
            col->setTextHook([rows](int row, const QVariant &v) {
                const int unit = rows ? rows->fieldIndex(QStringLiteral("fstrproductUnit")) : -1;
                return billreg::ColumnDisplay(ColumnText::QuantityWithUnit, v,
                                              unit < 0 ? QString() : rows->valueAt(row, unit).toString());
            });
            col->setQuantityHook(QStringLiteral("fstrproductUnit"));
            break;
        case ColumnText::BillNumber:
        case ColumnText::PrintedFlag:
        case ColumnText::CopyFlag:
            // Copies the kind into the hook, since c refers to a list element that the hook may
            // outlive.
            col->setTextHook([kind = c.text](int, const QVariant &v) { return billreg::ColumnDisplay(kind, v); });
            break;
        case ColumnText::Plain: break;
        }
    }
}

TBillRegisterFrm::TBillRegisterFrm(const billreg::Description &description, QWidget *parent)
    : TVazozodarir_OperationDocuListFrm(parent), m_d(description)
{
    // Checked before any name is used for the window or its statements.
    requireValid(m_d);
    // Drops the first letter of the class name: "TBillRegisterFrm" would give "BillRegisterFrm".
    setObjectName(m_d.className.mid(1));
    setWindowTitle(m_d.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    DocumentFormClass = m_d.documentClass;
    DocKeyField = m_d.key;
    FilterSource = m_d.source;
    CurrencyField = m_d.currencyField;
    AddRegisterColumns(*DBGridEh4, AllDbs, m_d.columns);
    // A negative count leaves the grid's own setting; 0 is passed on like any other number.
    if (m_d.frozenColumns >= 0)
        DBGridEh4->setFrozenColumns(m_d.frozenColumns);

    CheckBox1 = new QCheckBox(QStringLiteral("未审核单据"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *top = new QHBoxLayout;
    top->setContentsMargins(12, 4, 12, 0);
    top->addWidget(CheckBox1);
    top->addStretch();
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertLayout(0, top);
    else
        Panel2->setLayout(top);
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });

    LeftTrew = new production::ProduceFilterTree(this);
    LeftTrew->setObjectName(QStringLiteral("LeftTrew"));
    LeftTrew->setSortColumn(m_d.treeSortColumn);
    production::PlaceFilterTree(*this, DBGridEh4, LeftTrew);
    if (m_d.treeAlwaysShown)
        LeftTrew->setVisible(true);
    LeftTrew->setRows(AllDbs);
    // Unlike CheckBox1Click, this leaves the tree's filter alone, since the click came from the
    // tree. The box is unticked before applyCondition, which reads it; otherwise the filter
    // builder would still ask for unaudited bills over the root's rows.
    LeftTrew->setQueryRunner([this](const production::FilterRoot &root) {
        if (root.clearsSwitch && CheckBox1->isChecked()) {
            const QSignalBlocker block(CheckBox1);
            CheckBox1->setChecked(false);
        }
        applyCondition();
        OpenSQL(*AllDbs, root.sql, root.params);
    });
    FormCreate();
}

void TBillRegisterFrm::applyCondition()
{
    // billreg::FilterCondition only adds to the map, so values of the previous state have to go
    // first.
    FilterParams.clear();
    FilterCondition = billreg::FilterCondition(m_d, CheckBox1->isChecked(), FilterParams);
}

void TBillRegisterFrm::onBeforeOpen()
{
    // Built at show: the dates and customers are the logged-in session's.
    const billreg::Context c = billreg::SessionContext();
    LeftTrew->setRoots(billreg::Roots(m_d, c));
    // The window opens on the audited list; UnauditedList is reached through the switch.
    const billreg::Statement s = billreg::CreationList(m_d, c);
    ListSQL = s.sql;
    ListParams = s.params;
    applyCondition();
}

void TBillRegisterFrm::CheckBox1Click()
{
    applyCondition();
    LeftTrew->clearFilter();
    // The unaudited list has no date window, so old bills still waiting for audit appear too.
    // Unticking builds the opening list anew from the current session.
    const billreg::Statement s = CheckBox1->isChecked() ? billreg::UnauditedList(m_d)
                                                        : billreg::CreationList(m_d, billreg::SessionContext());
    ListSQL = s.sql;
    ListParams = s.params;
    OpenSQL(*AllDbs, ListSQL, ListParams);
}

TBillLineRegisterFrm::TBillLineRegisterFrm(const billreg::Description &description, QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent), m_d(description)
{
    requireValid(m_d);
    setObjectName(m_d.className.mid(1));
    setWindowTitle(m_d.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    OpenOnShow = true;
    FilterSource = m_d.source;
    CurrencyField = m_d.currencyField;
    FilterCondition = billreg::FilterCondition(m_d, false, FilterParams);
    // The statement is built here in the constructor, not at show as in the bill register, so its
    // dates are those of the session at that moment. The condition above is fixed to audited rows,
    // as there is no switch.
    const billreg::Statement s = billreg::CreationList(m_d, billreg::SessionContext());
    ListSQL = s.sql;
    ListParams = s.params;
    AddRegisterColumns(*DBGridEh1, listQuery(), m_d.columns);
    if (m_d.frozenColumns >= 0)
        DBGridEh1->setFrozenColumns(m_d.frozenColumns);

    LeftTrew = new production::ProduceFilterTree(this);
    LeftTrew->setObjectName(QStringLiteral("LeftTrew"));
    LeftTrew->setSortColumn(m_d.treeSortColumn);
    production::PlaceFilterTree(*this, DBGridEh1, LeftTrew);
    if (m_d.treeAlwaysShown)
        LeftTrew->setVisible(true);
    LeftTrew->setRows(listQuery());
    LeftTrew->setQueryRunner([this](const production::FilterRoot &root) { OpenSQL(*listQuery(), root.sql, root.params); });
    // A press inside the arrow column opens the bill.
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &pos) {
        // Looked up at each press, so a moved column is still found. A negative index means there
        // is no arrow column, and the press does nothing.
        const int arrow = DBGridEh1->columnIndex(DBGridEh1->columnByField(QStringLiteral("PicArr")));
        if (arrow >= 0 && IsXInColumn(*DBGridEh1, arrow, pos.x()))
            OpenCurrentBill();
    });
    // Refresh also turns the tree's filter off.
    connect(actRefresh, &QAction::triggered, LeftTrew, &production::ProduceFilterTree::clearFilter);
    FormCreate();
}

void TBillLineRegisterFrm::onFormShow()
{
    LeftTrew->setRoots(billreg::Roots(m_d, billreg::SessionContext()));
    // Roots are replaced at each show, but the tree is rebuilt only while it is visible.
    if (LeftTrew->isVisible())
        LeftTrew->rebuild();
}

// Goes from the current row's key to the registered document window. False means no open rows, no
// window registered under documentClass, or a bill that OpenBill could not load; the dialog
// appears only when all three steps succeed.
bool TBillLineRegisterFrm::OpenCurrentBill()
{
    db::Query *q = listQuery();
    if (!q || !q->isActive() || q->isEmpty())
        return false;
    TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(m_d.documentClass);
    if (!doc)
        return false;
    if (!doc->OpenBill(q->value(m_d.key).toString().trimmed()))
        return false;
    DialogService::current().execModal(doc);
    // Tells that the bill was shown, not that anything in it was changed.
    return true;
}

void RegisterBillRegister(const billreg::Description &description)
{
    // lineOrder decides the window type here and also adds the second sort column in the SQL. The
    // description is copied into the factory and checked only when a window is built, so a bad one
    // registers quietly and throws on opening.
    if (description.lineOrder.isEmpty())
        RegisterWindow(description.className, WindowKind::List, [description] { return new TBillRegisterFrm(description); });
    else
        RegisterWindow(description.className, WindowKind::List,
                       [description] { return new TBillLineRegisterFrm(description); });
}
