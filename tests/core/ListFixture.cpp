/*
 * Builds two list windows from settings and columns, and supplies the helpers that list tests run
 * them with. The scope helpers install something global in their constructor (a folder, a main
 * window, a log writer, a file chooser) and reset it in their destructor, so each must stay alive
 * while the list under test is used. Resetting does not bring back an earlier value, so two
 * helpers of one kind cannot be nested. The free functions drive the filter dialog through its
 * data set and read results back as strings.
 */
#include "tests/core/ListFixture.h"
#include "core/CommonSql.h"
#include "core/MainWindowService.h"
#include "core/Syst_Filter_ListRepUnt.h"
#include "platform/data/DataSet.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QAction>
#include <QWidget>

using widgets::FooterKind;

TTest_Material_RptListFrm::TTest_Material_RptListFrm(QWidget *parent) : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Test_Material_RptListFrm"));
    setWindowTitle(QStringLiteral("材料明细"));
    ListSQL = QStringLiteral("select * from flt_list order by fintID");
    OpenOnShow = true;
    FilterSource = QStringLiteral("flt_list");
    FilterCondition = QStringLiteral("fintID < 4");
    DBGridEh1->addColumn(QStringLiteral("ROWNO"), QStringLiteral("序"), 30);
    DBGridEh1->addColumn(QStringLiteral("fintID"), QStringLiteral("编号"), 50);
    DBGridEh1->addColumn(QStringLiteral("fstrName"), QStringLiteral("名称"), 140)->setFooterText(QStringLiteral("合计"));
    // Index 2 counts from 0 over the columns added so far: ROWNO, fintID, fstrName. A column
    // inserted earlier would shift it.
    DBGridEh1->column(2)->setFooterKind(FooterKind::Text);
    auto *qty = DBGridEh1->addColumn(QStringLiteral("fdblQty"), QStringLiteral("数量"), 80);
    qty->setMaxWidth(1002);
    qty->setFooterKind(FooterKind::Sum);
    DBGridEh1->addColumn(QStringLiteral("fdatDate"), QStringLiteral("日期"), 90);
    // Comes last, once the query, the filter and the columns are in place.
    FormCreate();
}

TTest_Bill_DocuListFrm::TTest_Bill_DocuListFrm(QWidget *parent) : TVazozodarir_OperationDocuListFrm(parent)
{
    setObjectName(QStringLiteral("Test_Bill_DocuListFrm"));
    setWindowTitle(QStringLiteral("测试单列表"));
    DocumentFormClass = QStringLiteral("TTest_Bill_DocuFrm");
    DocKeyField = QStringLiteral("TSD");
    ListSQL = QStringLiteral("select * from TestBillMaster order by TSD");
    FilterSource = QStringLiteral("TestBillMaster");
    FilterCondition = QStringLiteral("fstrState <> '作废'");
    DBGridEh4->addColumn(QStringLiteral("ROWNO"), QStringLiteral("序"), 30);
    DBGridEh4->addColumn(QStringLiteral("TSD"), QStringLiteral("单号"), 100);
    DBGridEh4->addColumn(QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称"), 160);
    DBGridEh4->addColumn(QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期"), 90);
    DBGridEh4->addColumn(QStringLiteral("fstrState"), QStringLiteral("状态"), 60);
    FormCreate();
}

namespace listfixture {

ProgramFolder::ProgramFolder()
{
    sys::setProgramFolder(dir.path());
}

ProgramFolder::~ProgramFolder()
{
    // The destructor body runs before the member dir is destroyed, so the path is withdrawn while
    // the temporary folder still exists.
    sys::setProgramFolder(QString());
}

Rights::Rights(const QStringList &enabled) : main(new QWidget)
{
    // The main widget owns the actions, so deleting it frees them. The object name carries the
    // right's name.
    for (const QString &name : enabled)
        (new QAction(name, main))->setObjectName(name);
    SetMainWindow(main);
}

Rights::~Rights()
{
    // Unregister first, so the registered pointer never refers to a deleted widget.
    SetMainWindow(nullptr);
    delete main;
}

LogCapture::LogCapture()
{
    // The writer holds this, so the object must outlive every log call; the destructor replaces
    // the writer for that reason.
    SetOperationLogWriter([this](const QString &t) { texts << t; });
}

LogCapture::~LogCapture()
{
    SetOperationLogWriter({});
}

ExportTo::ExportTo(const QString &path, gridexport::Format format)
{
    // Path and format are copied into the chooser, while calls is counted through this, so a test
    // can tell how often a file was asked for.
    SetExportFileChooser([=, this](QString *p, gridexport::Format *f) {
        ++calls;
        *p = path;
        *f = format;
        return true;
    });
}

ExportTo::~ExportTo()
{
    SetExportFileChooser({});
}

// Also false when no row carries the field. A post that leaves the row in edit state counts as
// refused too.
bool setCriterion(TSyst_Filter_ListRepFrm *dlg, const QString &field, const QString &op, const QString &from,
                  const QString &to)
{
    db::DataSet *rows = dlg->FilterQry;
    if (!rows->locate(QStringLiteral("fstrfieldName"), field))
        return false;
    rows->edit();
    rows->setValue(QStringLiteral("fstrColumnColor"), op);
    rows->setValue(QStringLiteral("fstr1"), from);
    rows->setValue(QStringLiteral("fstr2"), to);
    return rows->post() && !rows->isEditing();
}

// An empty upper value leaves a trailing space: field f, operator >, from 5 gives "f > 5 ".
// Expected strings must include it.
QStringList offeredCriteria(TSyst_Filter_ListRepFrm *dlg)
{
    QStringList out;
    for (const FilterCriterion &c : dlg->criteria())
        if (!c.op.isEmpty())
            out << QStringLiteral("%1 %2 %3 %4").arg(c.field, c.op, c.from, c.to);
    return out;
}

// Moves the data set's current row and leaves it on the last row reached. Values come back
// trimmed, and an empty set gives an empty list.
QStringList columnValues(db::DataSet &ds, const QString &field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount() && ds.moveTo(r); ++r)
        out << ds.value(field).toString().trimmed();
    return out;
}

} // namespace listfixture
