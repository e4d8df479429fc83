#pragma once
// The two list windows of the tests, written the way the real lists are: a caption, the query,
// the filter source and condition, the columns with their footers and markers, the rights.
// Plus the small helpers the list tests share.
#include "core/GridOutput.h"
#include "core/OperationDocuListFrm.h"
#include "core/OperationRptListFrm.h"
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

class QWidget;
class TSyst_Filter_ListRepFrm;
namespace db {
class DataSet;
}

// Material movements over the filter tests' table flt_list.
class TTest_Material_RptListFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TTest_Material_RptListFrm(QWidget *parent = nullptr);
};

// The bills of the document fixture's TestBillMaster, opened in TTest_Bill_DocuFrm.
class TTest_Bill_DocuListFrm : public TVazozodarir_OperationDocuListFrm
{
    Q_OBJECT
public:
    explicit TTest_Bill_DocuListFrm(QWidget *parent = nullptr);
};

namespace listfixture {

// Layout files go to a folder of the test's own while it lives.
struct ProgramFolder
{
    QTemporaryDir dir;
    ProgramFolder();
    ~ProgramFolder();
};

// A main window holding the given rights actions (enabled), registered while it lives.
struct Rights
{
    QWidget *main;
    explicit Rights(const QStringList &enabled);
    ~Rights();
};

struct LogCapture
{
    QStringList texts;
    LogCapture();
    ~LogCapture();
};

struct ExportTo
{
    int calls = 0;
    ExportTo(const QString &path, gridexport::Format format);
    ~ExportTo();
};

// Sets one criterion in the open filter dialog; false when the row check refused it.
bool setCriterion(TSyst_Filter_ListRepFrm *dlg, const QString &field, const QString &op, const QString &from,
                  const QString &to = {});
// The criteria the dialog offers, one "field op from to" per row that has an operator.
QStringList offeredCriteria(TSyst_Filter_ListRepFrm *dlg);
// The values of one field, in list order.
QStringList columnValues(db::DataSet &ds, const QString &field);

} // namespace listfixture
