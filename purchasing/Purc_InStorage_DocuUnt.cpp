#include "purchasing/Purc_InStorage_DocuUnt.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Dialogs.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/SettlementDates.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "purchasing/Choice_SelStockOrderFrm.h"
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

using namespace purchase;

TPurc_InStorage_DocuFrm::TPurc_InStorage_DocuFrm(QWidget *parent) : TPurc_DocuFrm(DocKind::Receipt, parent)
{
    setObjectName(QStringLiteral("Purc_InStorage_DocuFrm"));
    setWindowTitle(QStringLiteral("采购入库"));
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("RKD");
    md->MasterTableName = QStringLiteral("IWarehouseMaster");
    if (IsSimpleEdition())
        md->DTTableName = QStringLiteral("IWarehouseDetail");
    else
        md->TableStructor = {QStringLiteral("CREATE TABLE [#IWarehouseDetail] (RKD varchar(15), fintOrder int)")};
    StateField = QStringLiteral("fstrFk");
    NameField = QStringLiteral("fstrSupplyname");
    addLineColumns(!IsSimpleEdition());
    widgets::GridColumn *ck = DBGridEh1->addColumn(QStringLiteral("fstrckName"), QStringLiteral("仓库"), 80);
    ck->setTag(1);
    ck->setCanInput(false);
    DBGridEh1->addColumn(QStringLiteral("fstrMemo"), QStringLiteral("备注"), 100)->setTag(1);
    widgets::GridColumn *src = DBGridEh1->addColumn(QStringLiteral("FstrSrcId"), QStringLiteral("源单号"), 90);
    src->setReadOnly(true);
    finishCreate();

    auto *g = headerGrid;
    widgets::DbEdit *supplierEdt = addEdit(g, 0, 0, QStringLiteral("供应商"), QStringLiteral("fstrSupplyID"), 0);
    addEdit(g, 0, 1, QStringLiteral("名称"), QStringLiteral("fstrSupplyName"), 0);
    addEdit(g, 0, 2, QStringLiteral("编号"), QStringLiteral("RKD"), 1);
    addEdit(g, 1, 0, QStringLiteral("联系人"), QStringLiteral("fstrManualID"), 0)->setCanInput(IsSimpleEdition());
    addEdit(g, 1, 1, QStringLiteral("电话"), QStringLiteral("Fstrobligate1"), 0);
    addEdit(g, 1, 2, QStringLiteral("制单日期"), QStringLiteral("fdatMakeDate"), 1);
    addEdit(g, 2, 0, QStringLiteral("供应商参考编号"), QStringLiteral("fstr11"), 3);
    addEdit(g, 2, 1, QStringLiteral("采购人员"), QStringLiteral("FstrStockDepartName"), 0);
    addEdit(g, 2, 2, QStringLiteral("制单人"), QStringLiteral("fstrMakePerson"), 1);
    addEdit(g, 3, 0, QStringLiteral("货币"), QStringLiteral("fstrRMBType"), 1);
    addEdit(g, 3, 1, QStringLiteral("付款条款"), QStringLiteral("fstrFkModeid"), 0)->setCanInput(false);
    addEdit(g, 3, 2, QStringLiteral("结算日期"), QStringLiteral("fdatJsdate"), 1);
    addEdit(g, 4, 0, QStringLiteral("采购订单"), QStringLiteral("fstr3"), 1);
    addEdit(g, 4, 1, QStringLiteral("备注"), QStringLiteral("fstrMemo"), 3, 3);
    QToolButton *supplierBtn = addButtonBeside(supplierEdt, QStringLiteral("SupplierBtn"), QStringLiteral("..."));
    connect(supplierBtn, &QToolButton::clicked, this, [this] { SupplierBtnClick(); });
    addEdit(otherGrid, 0, 0, QStringLiteral("交货方式"), QStringLiteral("fstr2"), 0)->setCanInput(false);
    addEdit(otherGrid, 1, 0, QStringLiteral("提货至"), QStringLiteral("fstr10"), 3);
    addEdit(otherGrid, 2, 0, QStringLiteral("发货人"), QStringLiteral("fstr7"), 0)->setCanInput(false);
    otherGrid->setRowStretch(3, 1);
    addEdit(footerGrid, 0, 0, QStringLiteral("折扣前总计"), QStringLiteral("fdbl1"), 1);
    const bool discounts = PaymentSourceType == QLatin1String("采购入库");
    auto *rate = addEdit(footerGrid, 0, 1, QStringLiteral("折扣 %"), QStringLiteral("fdbl3"), 0);
    auto *amount = addEdit(footerGrid, 0, 2, QString(), QStringLiteral("fdbl4"), 0);
    // The discount fields and their captions show only while payments are made from receipts.
    for (QLabel *l : FooterPnl->findChildren<QLabel *>())
        if (l->buddy() == rate || l->buddy() == amount)
            l->setVisible(discounts);
    rate->setVisible(discounts);
    amount->setVisible(discounts);
    addEdit(footerGrid, 0, 3, QStringLiteral("其它费用"), QStringLiteral("fdbl2"), 0);
    addEdit(footerGrid, 0, 4, QStringLiteral("税额"), QStringLiteral("fdbl5"), 1);
    addEdit(footerGrid, 0, 5, QStringLiteral("合计"), QStringLiteral("fdblWbMoney"), 1);

    OrderItm = CopyFrmPop->addAction(QStringLiteral("采购订单"));
    OrderItm->setObjectName(QStringLiteral("OrderItm"));
    connect(OrderItm, &QAction::triggered, this, [this] { PullFromOrder(); });
    if (IsSimpleEdition()) {
        UpBtn = new QToolButton(ToolPnl);
        UpBtn->setObjectName(QStringLiteral("UpBtn"));
        UpBtn->setText(QStringLiteral("上查"));
        ToolPnl->layout()->addWidget(UpBtn);
        connect(UpBtn, &QToolButton::clicked, this, [this] { DrillUpClick(); });
    }
    // The payment is another folder's window, reached by its class name only.
    if (!IsSimpleEdition() && IsWindowRegistered(QStringLiteral("TFinan_Payment_DocuFrm"))) {
        N_Finan_Payment_DocuFrm = CopyToPop->addAction(QStringLiteral("付款单"));
        N_Finan_Payment_DocuFrm->setObjectName(QStringLiteral("N_Finan_Payment_DocuFrm"));
        connect(N_Finan_Payment_DocuFrm, &QAction::triggered, this, [this] { PushToPayment(); });
    }
    connect(DBGridEh1, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        if (widgets::GridColumn *c = DBGridEh1->column(column); c && c->fieldName() == QLatin1String("fstrProductID"))
            MaterialBtnClick();
    });
}

void TPurc_InStorage_DocuFrm::onFormShow()
{
    setCurrencyTitles(masterText(QStringLiteral("fstrRMBType")));
}

void TPurc_InStorage_DocuFrm::onNewBill(db::DataSet &ds)
{
    if (!IsSimpleEdition())
        ds.setValue(QStringLiteral("fbitRedOrBlue"), 0);
    else
        ds.setValue(QStringLiteral("fdatMakeDate"), QDateTime(LoginDate, QTime::currentTime()));
    for (const char *f : {"fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5", "fdblFyS"})
        ds.setValue(QLatin1String(f), 0.0);
    ds.setValue(QStringLiteral("fdblRMBHL"), 1.0);
    ds.setValue(QStringLiteral("fstr10"), CompanyAddress);
    ds.setValue(QStringLiteral("fstrKpto"), CompanyInfo1);
    ds.setValue(QStringLiteral("fstr4"), QStringLiteral("采购入库"));
    for (int i = 0; i < 6; ++i) {
        detail()->append();
        detail()->post();
    }
    detail()->moveTo(0);
}

void TPurc_InStorage_DocuFrm::checksBeforeSave(db::DataSet &ds)
{
    if (ds.value(QStringLiteral("fstrSupplyID")).toString().trimmed().isEmpty()
        || ds.value(QStringLiteral("fstrSupplyName")).toString().trimmed().isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("供应商")));
        db::abort();
    }
}

void TPurc_InStorage_DocuFrm::SupplierBtnClick()
{
    if (!openForChange())
        return;
    if (hasMaterialLines()) {
        ShowMsg(QStringLiteral("已经输入物料,不能更换供应商"));
        return;
    }
    QVariantMap s;
    if (!PickSupplier(s))
        return;
    db::DataSet &m = *master();
    auto v = [&s](const char *k) { return s.value(QString::fromLatin1(k).toLower()); };
    m.setValue(QStringLiteral("fstrSupplyID"), v("fstrSupplyID"));
    m.setValue(QStringLiteral("fstrSupplyName"), v("fstrSupplyName"));
    m.setValue(QStringLiteral("Fstrobligate1"), v("fstrLxrTel1"));
    m.setValue(QStringLiteral("fstrManualID"), v("fstrSupplyContactName"));
    m.setValue(QStringLiteral("FstrStockDepartID"), v("fstrCgid"));
    m.setValue(QStringLiteral("FstrStockDepartName"), v("fstrCgName"));
    m.setValue(QStringLiteral("fstr7"), v("fstrSupplyContactName"));
    m.setValue(QStringLiteral("fstrFkMode"), v("fstrPayDate"));
    m.setValue(QStringLiteral("fstrFkModeid"), v("fstrPaymentCondition"));
    const double months = RoundQty(v("fdbl5").toDouble()), day = RoundQty(v("fdbl4").toDouble());
    m.setValue(QStringLiteral("fdblFkMonth"), months);
    m.setValue(QStringLiteral("fdblFkTs"), day);
    m.setValue(QStringLiteral("fdatJsdate"), QDateTime(SettlementDate(v("fstrPayDate").toString(), months, day, true), QTime(0, 0)));
    const QString currency = GetCurrencyCode(v("fstrhb").toString());
    const double rate = GetExchangeRate(currency);
    m.setValue(QStringLiteral("fstrRMBType"), currency);
    m.setValue(QStringLiteral("fdblRMBHL"), rate);
    m.setValue(QStringLiteral("fstrBaseRMBType"), currency);
    m.setValue(QStringLiteral("fdblBaseRMBHL"), rate);
    setCurrencyTitles(currency);
}

void TPurc_InStorage_DocuFrm::MaterialBtnClick()
{
    if (!openForChange())
        return;
    if (OptionOn(QStringLiteral("YbszCbm9"))) {
        ShowMsg(QStringLiteral("已经启用严格采购流程(采购订单-采购入库-发票),不能增加材料"));
        return;
    }
    QVariantMap mat, size;
    if (!PickMaterial(mat, size))
        return;
    FillMaterialLine(mat, size, true);
}

void TPurc_InStorage_DocuFrm::PullFromOrder()
{
    if (!openForChange())
        return;
    const QString supplier = masterText(QStringLiteral("fstrSupplyID"));
    if (supplier.isEmpty() || masterText(QStringLiteral("fstrSupplyName")).isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("供应商")));
        return;
    }
    auto *picker = qobject_cast<TChoice_SelStockOrderFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_SelStockOrderFrm")));
    if (!picker)
        return;
    picker->setSupplier(supplier);
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const QList<int> lines = picker->TickedLines();
    if (lines.isEmpty() || !picker->dataSet() || picker->dataSet()->isEmpty())
        return;
    FillFromOrder(*picker->dataSet(), false, lines);
}

void TPurc_InStorage_DocuFrm::FillFromOrder(const db::DataSet &order, bool push, const QList<int> &lines)
{
    const bool simple = IsSimpleEdition();
    db::DataSet &m = *master();
    db::DataSet &d = *detail();
    const int row = order.currentRow();
    auto o = [&](const char *f) {
        const int i = order.fieldIndex(QLatin1String(f));
        return i < 0 ? QVariant() : order.valueAt(row, i);
    };
    if (push) {
        if (m.isEditing())
            m.cancel();
        m.append();
        while (!d.isEmpty())
            d.deleteRecord();
    } else {
        if (!m.isEditing())
            m.edit();
        for (int r = d.recordCount() - 1; r >= 0; --r) {
            d.moveTo(r);
            if (d.value(QStringLiteral("fstrProductID")).toString().trimmed().isEmpty())
                d.deleteRecord();
        }
    }
    const QString orderNo = o("SOD").toString().trimmed();
    m.setValue(QStringLiteral("fstrSupplyID"), o("fstrSupplyID"));
    m.setValue(QStringLiteral("fstrSupplyName"), o("fstrSupplyName"));
    m.setValue(QStringLiteral("Fstrobligate1"), o("fstrOfficePhotoNumber"));
    m.setValue(QStringLiteral("fstrManualID"), o("fstrlegalPerson"));
    m.setValue(QStringLiteral("FstrStockDepartID"), o("FstrStockDepartID"));
    m.setValue(QStringLiteral("FstrStockDepartName"), o("fstrStockPerson"));
    m.setValue(QStringLiteral("fstr7"), o("fstr9"));
    m.setValue(QStringLiteral("fstr3"), orderNo);
    m.setValue(QStringLiteral("fstrFkMode"), o("fstrFkMode"));
    m.setValue(QStringLiteral("fstrFkModeid"), o("fstrFkModeid"));
    const double months = RoundQty(o("fdblFkMonth").toDouble()), day = RoundQty(o("fdblFkTs").toDouble());
    m.setValue(QStringLiteral("fdblFkMonth"), months);
    if (!(simple && push)) {
        m.setValue(QStringLiteral("fdblFkTs"), day);
        // The push counts the term from this month; the pull also applies the reconciliation day.
        m.setValue(QStringLiteral("fdatJsdate"),
                   QDateTime(SettlementDate(o("fstrFkMode").toString(), months, day, !push), QTime(0, 0)));
    }
    m.setValue(QStringLiteral("fstr2"), o("fstr2"));
    m.setValue(QStringLiteral("fstrKpto"), o("fstrKpto"));
    m.setValue(QStringLiteral("fstr11"), o("fstr5"));
    m.setValue(QStringLiteral("fstrRMBType"), o("fstrRMBType"));
    setCurrencyTitles(o("fstrRMBType").toString());
    // The push names the order by the number of its last six characters, the pull in full.
    const QString tail = push ? QString::number(orderNo.right(6).toLongLong()) : orderNo;
    m.setValue(QStringLiteral("fstrMemo"), o("fstrMemo").toString() + QStringLiteral(" 基于订单 ") + tail);
    for (const char *f : {"fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5", "fdblFyS", "fdblBaseRMBHL", "fstrBaseRMBType",
                          "fdblWbMoney", "fdblRMBHL"})
        m.setValue(QLatin1String(f), o(f));
    const double rate = o("fdblRMBHL").toDouble();
    AppendCarriedLines(d, CarryOrderLines(CON(), orderNo, lines, model(), rate, simple), names);
}

void TPurc_InStorage_DocuFrm::DrillUpClick()
{
    const QString orderNo = masterText(QStringLiteral("fstr3"));
    if (orderNo.isEmpty()) {
        ShowMsg(QStringLiteral("没有相对应的采购订单"));
        return;
    }
    QWidget *w = EnsureRegisteredWindow(QStringLiteral("TPurc_Order_DocuFrm"));
    auto *order = qobject_cast<TVazozodarir_OperationDocuFrm *>(w);
    if (!order)
        return;
    if (order->isVisible()) {
        ShowMsg(QStringLiteral("采购订单已打开,请检查！"));
        return;
    }
    order->OpenBill(orderNo);
    DialogService::current().execModal(order);
}

// The payment window (registered as TFinan_Payment_DocuFrm) is a document window on
// StockSettleMaster / StockSettleDetail; the push inserts a new payment, writes its header and
// lines and shows it; the payment is saved there.
void TPurc_InStorage_DocuFrm::PushToPayment()
{
    db::DataSet &m = *master();
    if (!m.isActive() || m.isEmpty() || m.isEditing() || !m.fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean())
        return;
    const QString no = masterText(QStringLiteral("RKD"));
    const QString warning = GetFollowUpWarning(QStringLiteral("RKD"), no, QStringLiteral("FKD"));
    if (!warning.isEmpty() && !AskYesNo(warning))
        return;
    auto *w = RegisteredDocumentWindow(QStringLiteral("TFinan_Payment_DocuFrm"));
    if (!w)
        return;
    db::Connection &con = CON();
    const QString supplier = masterText(QStringLiteral("fstrSupplyID"));
    const QVariantMap id{{QStringLiteral("id"), supplier}};
    db::DataSet &pm = *w->master();
    db::DataSet &pl = *w->detail();
    if (pm.isEditing())
        pm.cancel();
    pm.append();
    pm.setValue(QStringLiteral("fstrBillType"), QStringLiteral("供应商"));
    pm.setValue(QStringLiteral("fstrSupplyID"), supplier);
    pm.setValue(QStringLiteral("fstrSupplyName"), m.value(QStringLiteral("fstrSupplyName")));
    pm.setValue(QStringLiteral("fstrLinkTel"), m.value(QStringLiteral("Fstrobligate1")));
    pm.setValue(QStringLiteral("fstrLinkMan"), m.value(QStringLiteral("fstrManualID")));
    for (const char *f : {"fstrRMBType", "fstrBaseRMBType", "fdblRMBHL", "fdblBaseRMBHL"})
        pm.setValue(QLatin1String(f), m.value(QLatin1String(f)));
    while (!pl.isEmpty()) {
        pl.last();
        pl.deleteRecord();
    }
    const QVariant today = QDateTime(LoginDate, QTime(0, 0));
    auto line = [&pl](const QString &kind, const QString &src, const QVariant &date, double amount, double balance,
                      const QVariant &due, const QVariant &paid) {
        pl.append();
        pl.setValue(QStringLiteral("fstr4"), kind);
        pl.setValue(QStringLiteral("fstrSrcId"), src);
        pl.setValue(QStringLiteral("fdatBillDate"), date);
        pl.setValue(QStringLiteral("fdblBillMoney"), RoundMoney(amount));
        pl.setValue(QStringLiteral("fdblBalanceMoney"), RoundMoney(balance));
        pl.setValue(QStringLiteral("fDatGathering"), due);
        if (paid.isValid())
            pl.setValue(QStringLiteral("fdblFKMoney"), paid);
        pl.post();
    };
    // The opening payable on the receipt basis; without a payables-opening period its date stays
    // empty.
    auto o = con.exec(QStringLiteral("select fdblQmsl, fdblbalancewai, fdblQmykp from SupplyINIT where fstrSupplyID = :id "
                                     "and coalesce(fdblbalancewai, 0) > 0"),
                      id);
    if (o.next()) {
        QVariant opened;
        auto p = con.exec(QStringLiteral("select fdatYFK from AccountPeriod where fbitIsYFK = 1 order by fdatYFK"));
        if (p.next())
            opened = p.value(0);
        line(QStringLiteral("期初应付"), QStringLiteral("QCYF"), opened, o.value(2).toDouble() + o.value(0).toDouble(),
             o.value(1).toDouble(), today, QVariant());
    }
    auto a = con.exec(QStringLiteral("select FKD, fdatMakeDate, fdblBillMoney, fdbl4 from StockSettleMaster where fstrSupplyID = :id "
                                     "and fbitIsCheck <> 0 and fbitFk <> 0 and coalesce(fdbl4, 0) > 0 order by fdatMakeDate, FKD"),
                      id);
    while (a.next())
        line(QStringLiteral("预付款"), a.value(0).toString().trimmed(), a.value(1), a.value(2).toDouble(), a.value(3).toDouble(),
             today, QVariant());
    auto r = con.exec(QStringLiteral("select fdatMakeDate, fdblBillMoney, coalesce(fdblwqJE1, 0), fdatJsdate from IWarehouseMaster "
                                     "where RKD = :no"),
                      {{QStringLiteral("no"), no}});
    if (r.next()) {
        const double open = RoundMoney(r.value(2).toDouble());
        line(QStringLiteral("采购入库"), no, r.value(0), r.value(1).toDouble(), open, r.value(3), open);
    }
    pl.first();
    w->move(pos() + QPoint(20, 20));
    DialogService::current().execModal(w);
}
