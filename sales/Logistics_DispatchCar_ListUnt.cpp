/*
 * Sets up two read-only views of dispatch notes, the line register and the driver report, each a
 * grid beside a filter tree. Statements and conditions come from the dispatchcar rules; the
 * windows hand them to their base as ListSQL, ListParams and FilterCondition, and the tree reruns
 * the same query with the SQL of the chosen root. In the register, FilterCondition has to change
 * together with the statement, because check box and tree both switch what is listed. The register
 * takes its dates before opening, the driver report in its constructor and again for its tree at
 * show.
 */
#include "sales/Logistics_DispatchCar_ListUnt.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/OperationDocuFrm.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/ProduceFilterTree.h"
#include "sales/Logistics_DispatchCar_Rules.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QSignalBlocker>

namespace {
struct Col
{
    const char *field, *title;
    int width;
    bool hidden;
};
// The array size is deduced from the argument, so a row added to a column table needs no count.
// Titles are decoded as UTF-8, while field names are taken as Latin-1 and must stay plain ASCII.
template<size_t N>
void addColumns(widgets::DataGrid *grid, const Col (&cols)[N])
{
    for (const Col &c : cols)
        grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width)->setVisible(!c.hidden);
}
} // namespace

// ---------------------------------------------------------------- register

TLogistics_DispatchCar_ListRepFrm::TLogistics_DispatchCar_ListRepFrm(QWidget *parent) : TVazozodarir_OperationDocuListFrm(parent)
{
    setObjectName(QStringLiteral("Logistics_DispatchCar_ListRepFrm"));
    setWindowTitle(QStringLiteral("派车单明细"));
    setAttribute(Qt::WA_DeleteOnClose);
    DocumentFormClass = QStringLiteral("TLogistics_DispatchCarDocuFrm");
    DocKeyField = QStringLiteral("LDC");
    FilterSource = QStringLiteral("Logistics_DispatchCar_VIEW");
    const Col cols[] = {{"rowno", "#", 30, false},
                        {"PicArr", "", 20, false},
                        {"LDC", "单据号", 110, false},
                        {"fstrCustomerID", "客户编号", 80, false},
                        {"fstrCustomerName", "客户", 150, false},
                        {"fstrCusTel", "电话", 90, false},
                        {"fstrCusMobile", "手机", 90, false},
                        {"fstrDriver", "驾驶员", 70, false},
                        {"fstrBilltype", "单据类型", 70, false},
                        {"fDatArrive", "到达时间", 120, false},
                        {"fstrMakePerson", "制单人", 60, false},
                        {"fdatMakeDate", "制单日期", 85, false},
                        {"fstr1", "备注", 150, false}};
    addColumns(DBGridEh4, cols);

    CheckBox1 = new QCheckBox(QStringLiteral("未审核单据"), Panel2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *top = new QHBoxLayout;
    top->setContentsMargins(12, 4, 12, 0);
    top->addWidget(CheckBox1);
    top->addStretch();
    // The check box goes above what Panel2 already holds; a panel without a box layout gets this
    // row as its layout.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertLayout(0, top);
    else
        Panel2->setLayout(top);
    // clicked comes from a user's press and not from setChecked, so the tree's runner can clear
    // the box without starting CheckBox1Click and a second query.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });

    LeftTrew = new production::ProduceFilterTree(this);
    LeftTrew->setObjectName(QStringLiteral("LeftTrew"));
    production::PlaceFilterTree(*this, DBGridEh4, LeftTrew);
    LeftTrew->setRows(AllDbs);
    LeftTrew->setQueryRunner([this](const production::FilterRoot &root) {
        if (root.clearsSwitch && CheckBox1->isChecked()) {
            const QSignalBlocker block(CheckBox1);
            CheckBox1->setChecked(false);
        }
        // The roots that carry a statement in RegisterRoots all list audited lines, so the
        // condition returns to audited before the query runs, even if the unaudited lines were
        // shown until now.
        FilterCondition = dispatchcar::RegisterFilterCondition(false);
        OpenSQL(*AllDbs, root.sql, root.params);
    });
    FormCreate();
}

void TLogistics_DispatchCar_ListRepFrm::onBeforeOpen()
{
    // Built at show: the dates are the logged-in session's.
    const dispatchcar::Context c = dispatchcar::SessionContext();
    LeftTrew->setRoots(dispatchcar::RegisterRoots(c));
    const dispatchcar::Statement s = dispatchcar::RegisterList(c);
    ListSQL = s.sql;
    ListParams = s.params;
    FilterCondition = dispatchcar::RegisterFilterCondition(CheckBox1->isChecked());
}

void TLogistics_DispatchCar_ListRepFrm::CheckBox1Click()
{
    const bool unaudited = CheckBox1->isChecked();
    FilterCondition = dispatchcar::RegisterFilterCondition(unaudited);
    LeftTrew->clearFilter();
    // The two lists differ in more than the audit flag: the unaudited one has no date window and
    // no parameters, so old open notes appear. Unticking goes back to the default window, computed
    // afresh from the session.
    const dispatchcar::Statement s = unaudited ? dispatchcar::RegisterUnauditedList()
                                               : dispatchcar::RegisterList(dispatchcar::SessionContext());
    ListSQL = s.sql;
    ListParams = s.params;
    OpenSQL(*AllDbs, ListSQL, ListParams);
}

// ---------------------------------------------------------------- driver report

TLogistics_DriverCheckFrm::TLogistics_DriverCheckFrm(QWidget *parent) : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Logistics_DriverCheckFrm"));
    setWindowTitle(QStringLiteral("驾驶员考核表"));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    // The maker column is created but hidden, so it still exists in the grid. PicArr must stay at
    // index 1, counted from 0, because the press handler below tests that position.
    const Col cols[] = {{"rowno", "#", 30, false},
                        {"PicArr", "", 20, false},
                        {"LDC", "单号", 110, false},
                        {"fstrMakePerson", "制单人员", 60, true},
                        {"fdatMakeDate", "制单日期", 85, false},
                        {"fstrDriver", "驾驶员", 70, false},
                        {"fstrCarNo", "车牌号", 90, false},
                        {"fstrTel", "电话", 100, false},
                        {"fdatStartdate", "送货时间", 85, false},
                        {"fstrMemo", "备注", 180, false}};
    addColumns(DBGridEh1, cols);
    FilterSource = QStringLiteral("Logistics_DispatchCarMaster");
    FilterCondition = dispatchcar::RegisterFilterCondition(false);
    // Built in the constructor, so the session dates must be set before this window is created.
    const dispatchcar::Statement s = dispatchcar::DriverReportList(dispatchcar::SessionContext());
    ListSQL = s.sql;
    ListParams = s.params;
    OpenOnShow = true;

    LeftTrew = new production::ProduceFilterTree(this);
    LeftTrew->setObjectName(QStringLiteral("LeftTrew"));
    LeftTrew->setSortColumn(QStringLiteral("fstrDriver"));
    production::PlaceFilterTree(*this, DBGridEh1, LeftTrew);
    LeftTrew->setRows(listQuery());
    LeftTrew->setQueryRunner([this](const production::FilterRoot &root) { OpenSQL(*listQuery(), root.sql, root.params); });
    // A refresh also drops the tree's filter, so the tree does not go on marking a choice the
    // reloaded list no longer follows.
    connect(actRefresh, &QAction::triggered, LeftTrew, &production::ProduceFilterTree::clearFilter);
    // A press inside the picture column opens the note.
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &pos) {
        // The test uses the x position of the press; the row is not passed on, and OpenCurrentNote
        // works from the current record of the list query.
        if (IsXInColumn(*DBGridEh1, 1, pos.x()))
            OpenCurrentNote();
    });
    FormCreate();
}

void TLogistics_DriverCheckFrm::onFormShow()
{
    LeftTrew->setRoots(dispatchcar::DriverReportRoots(dispatchcar::SessionContext()));
    // A hidden tree receives its roots but is not rebuilt, which spares that work while nobody can
    // see it.
    if (LeftTrew->isVisible())
        LeftTrew->rebuild();
}

bool TLogistics_DriverCheckFrm::OpenCurrentNote()
{
    // An inactive or empty list, an unregistered note window or a note that fails to load ends in
    // false, with no dialog opened. The key is trimmed because LDC may come padded with blanks.
    // True is returned once the modal window has closed.
    db::Query *q = listQuery();
    if (!q || !q->isActive() || q->isEmpty())
        return false;
    TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(QStringLiteral("TLogistics_DispatchCarDocuFrm"));
    if (!doc)
        return false;
    if (!doc->OpenBill(q->value(QStringLiteral("LDC")).toString().trimmed()))
        return false;
    DialogService::current().execModal(doc);
    return true;
}
