#include "sales/Choice_DeliverGoods2Frm.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/MasterDetailDataSet.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Logistics_DispatchCar_Rules.h"
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

TChoice_DeliverGoods2Frm::TChoice_DeliverGoods2Frm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_DeliverGoods2Frm"));
    setWindowTitle(QStringLiteral("送货单"));
    resize(780, 540);
    CkdQry = new db::Query(this);
    CkdQry->setObjectName(QStringLiteral("CkdQry"));
    SelSrc->setDataSet(CkdQry);
    SelGrd->setMultiSelect(true);
    SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("序"), 30);
    SelGrd->addColumn(QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期"), 80);
    SelGrd->addColumn(QStringLiteral("CKD"), QStringLiteral("送货单号"),
                      SelGrd->fontMetrics().horizontalAdvance(QStringLiteral("CKD202612000001")) + 24);
    SelGrd->addColumn(QStringLiteral("fstrCustomerName"), QStringLiteral("客户"), 160);
    SelGrd->addColumn(QStringLiteral("fstrCustomerContactName"), QStringLiteral("联系人"), 70);
    SelGrd->addColumn(QStringLiteral("fstrRevPersonTel"), QStringLiteral("电话"), 90);
    SelGrd->addColumn(QStringLiteral("fstr4"), QStringLiteral("备注"), 160);
    PickerSQL = dispatchcar::PullableNotesSql();
    PickerParams = {{QStringLiteral("tolerance"), OpenItemTolerance}};
    FindField = QStringLiteral("fstrCustomerName");

    LineQry = new db::Query(this);
    LineQry->setObjectName(QStringLiteral("LineQry"));
    LineGrd = new widgets::DataGrid(this);
    LineGrd->setObjectName(QStringLiteral("LineGrd"));
    LineGrd->setReadOnly(true);
    LineGrd->addColumn(QStringLiteral("fintOrder"), QStringLiteral("#"), 30);
    LineGrd->addColumn(QStringLiteral("fstrProductName"), QStringLiteral("印件名称"), 150);
    LineGrd->addColumn(QStringLiteral("fstrProductStyle"), QStringLiteral("规格"), 90);
    LineGrd->addColumn(QStringLiteral("fdblProductQuantity"), QStringLiteral("数量"), 70)
        ->setFormatMarker(widgets::FormatMarker::Quantity);
    LineGrd->addColumn(QStringLiteral("fstrproductUnit"), QStringLiteral("单位"), 40);
    // The second quantity reads with its own unit after it.
    LineGrd->addColumn(QStringLiteral("fdbl2"), QStringLiteral("数量2"), 90)->setTextHook([this](int row, const QVariant &v) {
        const int unit = LineQry->fieldIndex(QStringLiteral("fstr2"));
        const QString u = unit < 0 ? QString() : LineQry->valueAt(row, unit).toString().trimmed();
        return v.isNull() ? QString() : (FormatRounded(v.toDouble(), FormatDecimals(QtyFormat)) + QLatin1Char(' ') + u).trimmed();
    });
    LineGrd->addColumn(QStringLiteral("fstrProductBatch"), QStringLiteral("客户订单号"), 90);
    LineGrd->setDataSet(LineQry);
    if (auto *box = qobject_cast<QBoxLayout *>(SelGrd->parentWidget()->layout())) {
        const int at = box->indexOf(SelGrd);
        box->insertWidget(at + 1, new QLabel(QStringLiteral("送货明细"), this));
        box->insertWidget(at + 2, LineGrd, 1);
    }
    FormCreate();
    connect(CkdQry, &db::DataSet::currentChanged, this, [this] { NoteScroll(); });
    connect(CkdQry, &db::DataSet::rowsReset, this, [this] { NoteScroll(); });
}

void TChoice_DeliverGoods2Frm::NoteScroll()
{
    const QString no = CkdQry->isActive() && !CkdQry->isEmpty() ? CkdQry->value(QStringLiteral("CKD")).toString().trimmed()
                                                                : QString();
    SetDataSetSQL(*LineQry, dispatchcar::NoteLinesSql(), {{QStringLiteral("ckd"), no}});
    Reopen(*LineQry);
}

QList<QVariantMap> TChoice_DeliverGoods2Frm::TickedNotes() const
{
    QList<QVariantMap> out;
    if (!CkdQry->isActive())
        return out;
    const QList<qint64> ticked = SelGrd->tickedBookmarks();
    for (int r = 0; r < CkdQry->recordCount(); ++r) {
        if (!ticked.contains(CkdQry->bookmarkAt(r)))
            continue;
        QVariantMap row;
        for (int f = 0; f < CkdQry->fieldCount(); ++f)
            row.insert(CkdQry->field(f)->name().toLower(), CkdQry->valueAt(r, f));
        out << row;
    }
    return out;
}

void TChoice_DeliverGoods2Frm::onFormShow()
{
    // The notes come from the delivery window only; nothing new is made here.
    NewBtn->hide();
}

void TChoice_DeliverGoods2Frm::done(int result)
{
    if (result == QDialog::Accepted && SelGrd->tickedBookmarks().isEmpty())
        ShowMsg(QStringLiteral("请选择送货单"));
    TVazozodarir_FormatSelFrm::done(result);
}
