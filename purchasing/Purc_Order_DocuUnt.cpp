#include "purchasing/Purc_Order_DocuUnt.h"
#include "core/BillCopy.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/ColumnControl.h"
#include "core/DialogService.h"
#include "core/Dialogs.h"
#include "core/BaseDataEdtFrm.h"
#include "core/Edition.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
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
#include "purchasing/Purc_InStorage_DocuUnt.h"
#include <QDateTime>
#include <QGridLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

using namespace purchase;

TPurc_Order_DocuFrm::TPurc_Order_DocuFrm(QWidget *parent) : TPurc_DocuFrm(DocKind::Order, parent)
{
    setObjectName(QStringLiteral("Purc_Order_DocuFrm"));
    setWindowTitle(QStringLiteral("采购订单"));
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("SOD");
    md->MasterTableName = QStringLiteral("StockOrderMaster");
    if (IsSimpleEdition())
        md->DTTableName = QStringLiteral("StockOrderDetail");
    else
        md->TableStructor = {QStringLiteral("CREATE TABLE [#StockOrderDetail] (SOD char(10), fintOrder int)")};
    StateField = QStringLiteral("fstr4");
    NameField = QStringLiteral("fstrsupplyname");
    addLineColumns(true);
    DBGridEh1->addColumn(QStringLiteral("fstr2"), QStringLiteral("备注"), 100)->setTag(1);
    DBGridEh1->addColumn(QStringLiteral("fstrjcck"), QStringLiteral("备注1"), 80)->setTag(1);
    widgets::GridColumn *ticket = DBGridEh1->addColumn(QStringLiteral("FstrsrcID"), QStringLiteral("工单号"), 80);
    ticket->setReadOnly(true);
    ticket->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    finishCreate();

    // Header: supplier, terms and dates; second page: delivery.
    auto *g = headerGrid;
    SupplierEdt = addEdit(g, 0, 0, QStringLiteral("供应商"), QStringLiteral("fstrSupplyID"), 0);
    addEdit(g, 0, 1, QStringLiteral("名称"), QStringLiteral("fstrSupplyName"), 0);
    addEdit(g, 0, 2, QStringLiteral("编号"), QStringLiteral("SOD"), 1);
    ContactEdt = addEdit(g, 1, 0, QStringLiteral("联系人"), QStringLiteral("fstrlegalPerson"), 0);
    ContactEdt->setCanInput(false);
    addEdit(g, 1, 1, QStringLiteral("电话"), QStringLiteral("fstrOfficePhotoNumber"), 1);
    addEdit(g, 1, 2, QStringLiteral("制单日期"), QStringLiteral("fdatMakeDate"), 1);
    addEdit(g, 2, 0, QStringLiteral("供应商参考编号 "), QStringLiteral("fstr5"), 3);
    addEdit(g, 2, 1, QStringLiteral("交货日期"), QStringLiteral("fdatJHDate"), 0);
    addEdit(g, 2, 2, QStringLiteral("制单人"), QStringLiteral("fstrMakePerson"), 1);
    addEdit(g, 3, 0, QStringLiteral("货币"), QStringLiteral("fstrRMBType"), 1);
    addEdit(g, 3, 1, QStringLiteral("汇率"), QStringLiteral("fdblRMBHL"), 1);
    addEdit(g, 3, 2, QStringLiteral("采购人员"), QStringLiteral("fstrStockPerson"), 1);
    PayTermsEdt = addEdit(g, 4, 0, QStringLiteral("付款条款"), QStringLiteral("fstrFkModeid"), 0);
    PayTermsEdt->setCanInput(false);
    addEdit(g, 4, 1, QStringLiteral("备注"), QStringLiteral("fstrMemo"), 3);
    QualityEdt = addEdit(g, 4, 2, QStringLiteral("质量标准"), QStringLiteral("fstrjsyid"), 3);
    QToolButton *supplierBtn = addButtonBeside(SupplierEdt, QStringLiteral("SupplierBtn"), QStringLiteral("..."));
    connect(supplierBtn, &QToolButton::clicked, this, [this] { SupplierBtnClick(); });
    DeliveryEdt = addEdit(otherGrid, 0, 0, QStringLiteral("交货方式"), QStringLiteral("fstr2"), 0);
    DeliveryEdt->setCanInput(false);
    addEdit(otherGrid, 1, 0, QStringLiteral("提货至"), QStringLiteral("fstr8"), 3);
    ShipperEdt = addEdit(otherGrid, 2, 0, QStringLiteral("发货人"), QStringLiteral("fstr9"), 0);
    ShipperEdt->setCanInput(false);
    otherGrid->setRowStretch(3, 1);
    // Footer: totals, the discount rate and amount and the further amount are typed.
    addEdit(footerGrid, 0, 0, QStringLiteral("折扣前合计"), QStringLiteral("fdbl1"), 1);
    DiscountRateEdt = addEdit(footerGrid, 0, 1, QStringLiteral("折扣 %"), QStringLiteral("fdbl3"), 0);
    DiscountEdt = addEdit(footerGrid, 0, 2, QString(), QStringLiteral("fdbl4"), 0);
    addEdit(footerGrid, 0, 3, QStringLiteral("税额"), QStringLiteral("fdbl5"), 1);
    addEdit(footerGrid, 0, 4, QStringLiteral("合计"), QStringLiteral("fdblWbMoney"), 1);
    addEdit(footerGrid, 0, 5, QString(), QStringLiteral("fdbl2"), 0);

    N_Purc_InStorage_DocuFrm = CopyToPop->addAction(QStringLiteral("采购入库"));
    N_Purc_InStorage_DocuFrm->setObjectName(QStringLiteral("N_Purc_InStorage_DocuFrm"));
    connect(N_Purc_InStorage_DocuFrm, &QAction::triggered, this, [this] { PushToReceipt(); });
    if (!IsSimpleEdition()) {
        N_Purc_Order_DocuFrm = CopyToPop->addAction(QStringLiteral("新采购订单"));
        N_Purc_Order_DocuFrm->setObjectName(QStringLiteral("N_Purc_Order_DocuFrm"));
        connect(N_Purc_Order_DocuFrm, &QAction::triggered, this, [this] { CopyOrderClick(); });
        DownItm = FunPop->addAction(QStringLiteral("下查"));
        DownItm->setObjectName(QStringLiteral("DownItm"));
        connect(DownItm, &QAction::triggered, this, [this] { DrillDownClick(); });
    } else {
        DownBtn = new QToolButton(ToolPnl);
        DownBtn->setObjectName(QStringLiteral("DownBtn"));
        DownBtn->setText(QStringLiteral("下查"));
        ToolPnl->layout()->addWidget(DownBtn);
        connect(DownBtn, &QToolButton::clicked, this, [this] { DrillDownClick(); });
    }
    GydItm = CopyFrmPop->addAction(QStringLiteral("工艺单"));
    GydItm->setObjectName(QStringLiteral("GydItm"));
    connect(GydItm, &QAction::triggered, this, [this] { JobTicketLinesClick(); });
    connect(DBGridEh1, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        if (widgets::GridColumn *c = DBGridEh1->column(column); c && c->fieldName() == QLatin1String("fstrProductID"))
            MaterialBtnClick();
    });
    if (IsSimpleEdition()) {
        // An order that a receipt names stays.
        auto baseBeforeDelete = MasterDetailDataSet1->MasterBeforeDelete;
        MasterDetailDataSet1->MasterBeforeDelete = [this, baseBeforeDelete](db::DataSet &ds) {
            const QString no = ds.value(QStringLiteral("SOD")).toString().trimmed();
            if (!QueryString(QStringLiteral("select RKD from IWarehouseMaster where fstr3 = :no"), QStringLiteral("RKD"),
                             {{QStringLiteral("no"), no}})
                     .trimmed()
                     .isEmpty()) {
                ShowMsg(QStringLiteral("已生成相对应的入库单,无法删除!"));
                db::abort();
            }
            if (baseBeforeDelete)
                baseBeforeDelete(ds);
        };
    }
    buildDropDowns();
    const bool push = MainActionEnabled(QStringLiteral("Purc_InStorage_DocuFrm_AddAct"));
    N_Purc_InStorage_DocuFrm->setVisible(push);
}

void TPurc_Order_DocuFrm::onFormShow()
{
    setCurrencyTitles(masterText(QStringLiteral("fstrRMBType")));
}

void TPurc_Order_DocuFrm::onNewBill(db::DataSet &ds)
{
    if (!IsSimpleEdition())
        ds.setValue(QStringLiteral("fbitRedOrBlue"), 0);
    for (const char *f : {"fdbl1", "fdbl5", "fdbl2", "fdbl3", "fdbl4", "fdblFyS"})
        ds.setValue(QLatin1String(f), 0.0);
    ds.setValue(QStringLiteral("fdblRMBHL"), 1.0);
    ds.setValue(QStringLiteral("fstr8"), CompanyAddress);
    ds.setValue(QStringLiteral("fstrKpto"), CompanyInfo1);
    for (int i = 0; i < 6; ++i) {
        detail()->append();
        detail()->post();
    }
    detail()->moveTo(0);
}

void TPurc_Order_DocuFrm::checksBeforeSave(db::DataSet &ds)
{
    if (ds.value(QStringLiteral("fstrSupplyID")).toString().trimmed().isEmpty()
        || ds.value(QStringLiteral("fstrSupplyName")).toString().trimmed().isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("供应商")));
        db::abort();
    }
    const QDate due = ds.value(QStringLiteral("fdatJHDate")).toDate();
    if (!due.isValid()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("交货日期")));
        db::abort();
    }
    const QDate made = ds.value(QStringLiteral("fdatMakeDate")).toDate();
    if (made.isValid() && due < made.addDays(-1)) {
        ShowMsg(GetRequiredMsg(QStringLiteral("无效日期")));
        db::abort();
    }
}

void TPurc_Order_DocuFrm::onSaveChecks(db::DataSet &ds)
{
    TPurc_DocuFrm::onSaveChecks(ds);
    ds.setValue(QStringLiteral("fstrIsSel"), ds.value(QStringLiteral("fstrjsyid")));
    if (IsSimpleEdition())
        ds.setValue(QStringLiteral("fstr1"), QueryString(QStringLiteral("select fstrSupplyParentName as A from Supply where "
                                                                        "fstrSupplyId = :id"),
                                                         QStringLiteral("A"),
                                                         {{QStringLiteral("id"), ds.value(QStringLiteral("fstrSupplyID"))}}));
}

void TPurc_Order_DocuFrm::SupplierBtnClick()
{
    if (!openForChange())
        return;
    QVariantMap s;
    if (!PickSupplier(s))
        return;
    if (OptionOn(QStringLiteral("YbszCbm24")) && HasOverduePurchases()) {
        ShowMsg(QStringLiteral("存在超期未到货的采购订单,\r请在未清任务\"未到货订采购订单\"中,及时开采购入库"));
        return;
    }
    db::DataSet &m = *master();
    auto v = [&s](const char *k) { return s.value(QLatin1String(k).toString().toLower()); };
    m.setValue(QStringLiteral("fstrSupplyID"), v("fstrSupplyID"));
    m.setValue(QStringLiteral("fstrSupplyName"), v("fstrSupplyName"));
    m.setValue(QStringLiteral("fstrManualID"), v("fstrFaxNumber"));
    m.setValue(QStringLiteral("fstrOfficePhotoNumber"), v("fstrLxrTel1"));
    m.setValue(QStringLiteral("fstrlegalPerson"), v("fstrSupplyContactName"));
    m.setValue(QStringLiteral("fstr9"), v("fstrSupplyContactName"));
    m.setValue(QStringLiteral("fstrSupplyAddressName"), v("fstrSupplyAddressName"));
    m.setValue(QStringLiteral("FstrStockDepartID"), v("fstrCgid"));
    m.setValue(QStringLiteral("fstrStockPerson"), v("fstrCgName"));
    m.setValue(QStringLiteral("fstr2"), v("fstrCgfp"));
    m.setValue(QStringLiteral("fstrFkMode"), v("fstrPayDate"));
    m.setValue(QStringLiteral("fstrFkModeid"), v("fstrPaymentCondition"));
    m.setValue(QStringLiteral("fdblFkMonth"), RoundQty(v("fdbl5").toDouble()));
    const QString currency = GetCurrencyCode(v("fstrhb").toString());
    const double rate = GetExchangeRate(currency);
    m.setValue(QStringLiteral("fstrRMBType"), currency);
    m.setValue(QStringLiteral("fdblRMBHL"), rate);
    if (!IsSimpleEdition()) {
        m.setValue(QStringLiteral("fdblFkTs"), RoundQty(v("fdbl4").toDouble()));
        m.setValue(QStringLiteral("fstrBaseRMBType"), currency);
        m.setValue(QStringLiteral("fdblBaseRMBHL"), rate);
        setCurrencyTitles(currency);
    }
    // Every line re-priced with the supplier's tax rate.
    db::DataSet &d = *detail();
    const double taxRate = RoundQty(v("fstrCWsl").toDouble());
    for (int r = 0; r < d.recordCount(); ++r) {
        d.moveTo(r);
        if (d.value(QStringLiteral("fstrProductName")).toString().trimmed().isEmpty())
            continue;
        d.edit();
        d.setValue(QStringLiteral("fstrgrrz"), v("fstrCWTaxGroup"));
        PurchaseLine line = ReadLine(d, r, names);
        PurchaseLineModel::applyTaxRate(line, taxRate, true);
        WriteLine(d, line, names);
        CountMoney();
        d.post();
    }
}

void TPurc_Order_DocuFrm::MaterialBtnClick()
{
    if (!openForChange())
        return;
    QVariantMap mat, size;
    if (!PickMaterial(mat, size))
        return;
    FillMaterialLine(mat, size, false);
}

void TPurc_Order_DocuFrm::JobTicketLinesClick()
{
    if (!openForChange())
        return;
    if (masterText(QStringLiteral("fstrSupplyID")).isEmpty() || masterText(QStringLiteral("fstrSupplyName")).isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("供应商")));
        return;
    }
    auto *picker = qobject_cast<TChoice_MatOfManuDocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_MatOfManuDocuFrm")));
    if (!picker || DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    QList<QVariantMap> rows;
    for (const char *f : {"fstr2", "fstrorder", "fstrProductid", "fstrProductName", "fstrProductStyle", "fstrDefine", "fdblQty",
                          "fstrProductunit"}) {
        const QVariantList values = picker->tickedValues(QLatin1String(f));
        for (int i = 0; i < values.size(); ++i) {
            if (rows.size() <= i)
                rows.append(QVariantMap());
            rows[i].insert(QLatin1String(f).toString().toLower(), values.at(i));
        }
    }
    AddJobTicketLines(rows);
}

void TPurc_Order_DocuFrm::AddJobTicketLines(const QList<QVariantMap> &rows)
{
    if (rows.isEmpty())
        return;
    db::DataSet &d = *detail();
    while (d.recordCount() > 0) {
        d.moveTo(0);
        d.deleteRecord();
    }
    const QString supplier = masterText(QStringLiteral("fstrSupplyID"));
    QString taxCode;
    double taxRate = 0;
    supplierTax(supplier, taxCode, taxRate);
    const QString source = Option(QStringLiteral("YbszCbm42"));
    QString memo = QStringLiteral("基于工艺单 ");
    int order = 0;
    for (const QVariantMap &row : rows) {
        const QString ticket = row.value(QStringLiteral("fstr2")).toString().trimmed();
        const QString id = row.value(QStringLiteral("fstrproductid")).toString().trimmed();
        const QString size = row.value(QStringLiteral("fstrproductstyle")).toString().trimmed();
        const double count = row.value(QStringLiteral("fdblqty")).toDouble();
        d.append();
        d.setValue(QStringLiteral("fintOrder"), ++order);
        d.setValue(QStringLiteral("fstrProductID"), id);
        d.setValue(QStringLiteral("fstrProductName"), row.value(QStringLiteral("fstrproductname")));
        d.setValue(QStringLiteral("fstrProductStyle"), size);
        d.setValue(QStringLiteral("fstrjclx"), size);
        d.setValue(QStringLiteral("FstrsrcID"), ticket);
        d.setValue(QStringLiteral("fdbl1"), count);
        d.setValue(names.count, count);
        d.setValue(QStringLiteral("fstrmlbh"), source == QStringLiteral("工单号码")   ? ticket
                                               : source == QStringLiteral("手工单号") ? row.value(QStringLiteral("fstrorder")).toString()
                                                                                     : row.value(QStringLiteral("fstrdefine")).toString());
        QString baseUnit;
        double weight = 0;
        auto mat = CON().exec(QStringLiteral("select fstrProductUnit, fstrProductUnit2, fdblXs from Product where fstrProductID = :id"),
                              {{QStringLiteral("id"), id}});
        if (mat.next()) {
            baseUnit = mat.value(0).toString().trimmed();
            weight = mat.value(2).toDouble();
            d.setValue(QStringLiteral("fstrjcdw"), baseUnit);
            d.setValue(QStringLiteral("fstrProductUnit"), mat.value(1));
            d.setValue(QStringLiteral("fdblkcz"), weight);
        }
        // The quantity by the material's unit; a size that does not read takes the count.
        QString s = size;
        s.replace(QStringLiteral("。"), QStringLiteral("."));
        const SizeParts p = ParseSize(s);
        const bool star = size.contains(u'*');
        if (baseUnit != QLatin1String("m2")) {
            if (star && weight != 0) {
                d.setValue(names.countUnit, QStringLiteral("张"));
                d.setValue(QStringLiteral("fdblProductQuantity"),
                           p.readable ? WeightQuantity(weight, count, p.a, p.b, baseUnit == QStringLiteral("吨")) : count);
            } else {
                d.setValue(names.countUnit, baseUnit);
                d.setValue(QStringLiteral("fdblProductQuantity"), RoundQty(count));
            }
        } else if (star) {
            d.setValue(names.countUnit, row.value(QStringLiteral("fstrproductunit")));
            d.setValue(QStringLiteral("fdblProductQuantity"),
                       p.readable ? RoundQty(AreaQuantity(p.a, p.b, count, AdhesiveMaterialUnit)) : count);
        }
        d.setValue(QStringLiteral("fdblsl"), taxRate);
        d.setValue(QStringLiteral("fstrgrrz"), taxCode);
        const double price = GetSupplierPrice(supplier, id);
        d.setValue(QStringLiteral("fdblhsPrice"), price);
        d.setValue(QStringLiteral("fdblProductPrice"), price);
        d.setValue(QStringLiteral("fdblbhsPrice"), price / (taxRate / 100 + 1));
        d.setValue(QStringLiteral("fdblZkl"), 0.0);
        CountMoney();
        auto product = CON().exec(QStringLiteral("select fstrCustomerName, fstrProductName, fstrProductStyle, fstrproductUnit, "
                                                 "fdblProductQuantity from WorkbillProduct where GZD = :t order by fintOrder limit 1"),
                                  {{QStringLiteral("t"), ticket}});
        if (product.next()) {
            d.setValue(QStringLiteral("fstrxsdd"), product.value(0));
            d.setValue(QStringLiteral("fstrcogm"), product.value(1));
            d.setValue(QStringLiteral("fstrslx"), product.value(2));
            d.setValue(QStringLiteral("fstrmbb"), QString::number(product.value(4).toDouble(), 'g', 15) + product.value(3).toString());
        }
        auto need = CON().exec(QStringLiteral("select fdblProductQuantity from WorkBillDetail where GZD = :t and fstrProductID = :p "
                                              "and coalesce(fstrProductStyle, '') = :s order by fintOrder limit 1"),
                               {{QStringLiteral("t"), ticket}, {QStringLiteral("p"), id}, {QStringLiteral("s"), size}});
        if (need.next())
            d.setValue(QStringLiteral("fstrmbgjz"), QString::number(need.value(0).toDouble(), 'g', 15));
        d.post();
        memo += QStringLiteral(",") + ticket.right(6);
    }
    SumTotals();
    master()->setValue(QStringLiteral("fstrMemo"), memo);
}

void TPurc_Order_DocuFrm::PushToReceipt()
{
    const QString no = masterText(QStringLiteral("SOD"));
    if (no.isEmpty() || master()->state() != db::DataSet::State::Browse
        || !master()->value(QStringLiteral("fbitIsCheck")).toBool())
        return;
    const QString warning = GetFollowUpWarning(QStringLiteral("SOD"), no, QStringLiteral("RKD"));
    if (!warning.isEmpty() && !AskYesNo(warning))
        return;
    auto *receipt = qobject_cast<TPurc_InStorage_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TPurc_InStorage_DocuFrm")));
    if (!receipt)
        return;
    receipt->FillFromOrder(*master(), /*push=*/true);
    receipt->move(pos() + QPoint(20, 20));
    DialogService::current().execModal(receipt);
}

void TPurc_Order_DocuFrm::CopyOrderClick()
{
    const QString no = masterText(QStringLiteral("SOD"));
    if (no.isEmpty())
        return;
    const BillCopyResult r = CopyBill(CON(), no, LoginUserName, QStringLiteral("StockOrderMaster"), QStringLiteral("SOD"),
                                      QStringLiteral("StockOrderDetail"));
    if (r.returnValue != 0) {
        ShowMsg(QStringLiteral("====操作失败，请检查输入是否正确========"));
        return;
    }
    ShowMsg(r.message);
    OpenBill(r.newNumber);
    master()->edit();
}

void TPurc_Order_DocuFrm::DrillDownClick()
{
    const QString no = masterText(QStringLiteral("SOD"));
    const QString receiptNo = QueryString(QStringLiteral("select RKD from IWarehouseMaster where fstr3 = :no"),
                                          QStringLiteral("RKD"), {{QStringLiteral("no"), no}});
    if (receiptNo.trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("没有相对应的入库单"));
        return;
    }
    auto *receipt = qobject_cast<TPurc_InStorage_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TPurc_InStorage_DocuFrm")));
    if (!receipt)
        return;
    if (receipt->isVisible()) {
        ShowMsg(QStringLiteral("采购订单已打开,请检查！"));
        return;
    }
    receipt->OpenBill(receiptNo.trimmed());
    DialogService::current().execModal(receipt);
}

// ---------------------------------------------------------------- header lists, discount, supplier card

void TPurc_Order_DocuFrm::buildDropDowns()
{
    ListGrd = new widgets::DataGrid(this);
    ListGrd->setObjectName(QStringLiteral("ListGrd"));
    PrepareDropDownGrid(ListGrd);
    ListGrd->hide();
    connect(ListGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) {
        ApplyListRow(ListGrd->property("listNo").toInt());
    });
    const QList<std::pair<widgets::DbEdit *, int>> lists{
        {DeliveryEdt, ListDelivery}, {ContactEdt, ListContact}, {ShipperEdt, ListShipper},
        {PayTermsEdt, ListPayTerms}, {QualityEdt, ListQuality}};
    for (const auto &[edit, no] : lists) {
        edit->addEditButton(widgets::EditButton{});
        connect(edit, &widgets::DbEdit::editButtonClicked, this, [this, no = no](int) { ShowList(no); });
    }
    // Discount rate and amount recompute the lines' tax and the totals as they are typed.
    connect(DiscountRateEdt, &QLineEdit::textEdited, this, [this](const QString &t) {
        bool ok = false;
        const double rate = t.trimmed().toDouble(&ok);
        if (ok && openForChange())
            DiscountRateTyped(rate);
    });
    connect(DiscountEdt, &QLineEdit::textEdited, this, [this](const QString &t) {
        bool ok = false;
        const double amount = t.trimmed().toDouble(&ok);
        if (ok && openForChange())
            DiscountAmountTyped(amount);
    });
    // The supplier card, while the order has a supplier.
    SupplierCardBtn = addButtonBeside(SupplierEdt, QStringLiteral("SupplierCardBtn"), QStringLiteral("→"));
    SupplierCardBtn->setToolTip(QStringLiteral("供应商资料"));
    connect(SupplierCardBtn, &QToolButton::clicked, this, [this] { SupplierCardClick(); });
    auto follow = [this] { SupplierCardBtn->setVisible(!masterText(QStringLiteral("fstrSupplyID")).isEmpty()); };
    connect(master(), &db::DataSet::currentChanged, this, follow);
    connect(master(), &db::DataSet::fieldChanged, this, follow);
}

void TPurc_Order_DocuFrm::ShowList(int no)
{
    const bool needsSupplier = no == ListDelivery || no == ListContact || no == ListShipper;
    const QString supplier = masterText(QStringLiteral("fstrSupplyID"));
    if (needsSupplier && (supplier.isEmpty() || masterText(QStringLiteral("fstrSupplyName")).isEmpty())) {
        ShowMsg(GetRequiredMsg(QStringLiteral("供应商")));
        return;
    }
    if (no == ListQuality && !openForChange())
        return;
    widgets::DbEdit *anchor = no == ListDelivery ? DeliveryEdt
                            : no == ListContact  ? ContactEdt
                            : no == ListShipper  ? ShipperEdt
                            : no == ListPayTerms ? PayTermsEdt
                                                 : QualityEdt;
    const QPoint at = anchor->mapTo(this, QPoint(0, 0));
    ListGrd->setProperty("listNo", no);
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
    switch (no) {
    case ListDelivery:
        if (IsSimpleEdition())
            ShowDropDownGrid(no, ListGrd, QStringLiteral("select fstrDeliverName from DeliverGood order by fstrDeliverId"),
                             anchor->text(), at, anchor->width(), false);
        else
            ShowDropDownGrid(no, ListGrd,
                             QStringLiteral("select '送货' as fstrName union all select '自提' as fstrName"),
                             anchor->text(), at, anchor->width(), false);
        break;
    case ListContact:
    case ListShipper:
        ShowDropDownGrid(no, ListGrd, QStringLiteral("select FstrLMName from SupplyLMInfo where fstrSupplyID = :s"),
                         anchor->text(), at, anchor->width(), no == ListContact, {{QStringLiteral("s"), supplier}});
        break;
    case ListPayTerms:
        ShowDropDownGrid(no, ListGrd,
                         QStringLiteral("select PCName, PCDate, Pcfashion, fdbl1 from PaymentCondition where fstr1 = :kind "
                                        "order by PCDate"),
                         anchor->text(), at, anchor->width(), true, {{QStringLiteral("kind"), QStringLiteral("付款")}});
        break;
    default:
        ShowDropDownGrid(no, ListGrd,
                         QStringLiteral("select distinct fstrIsSel as bb from StockOrderMaster where coalesce(fstrIsSel, '') <> ''"),
                         anchor->text(), at, anchor->width(), false);
    }
}

void TPurc_Order_DocuFrm::ApplyListRow(int no)
{
    db::DataSet *rows = ListGrd->dataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    if (!openForChange())
        return;
    ListGrd->hide();
    const QString first = rows->field(0)->asString();
    if (first == NewRowMarker) {
        if (no == ListPayTerms)
            OpenRegisteredWindow(QStringLiteral("TBaseData_PayConditionFrm"));
        return;
    }
    db::DataSet &m = *master();
    switch (no) {
    case ListDelivery:
        m.setValue(QStringLiteral("fstr2"), first);
        break;
    case ListContact:
        m.setValue(QStringLiteral("fstrlegalPerson"), first);
        break;
    case ListShipper:
        m.setValue(QStringLiteral("fstr9"), first);
        break;
    case ListPayTerms:
        m.setValue(QStringLiteral("fstrFkModeid"), rows->value(QStringLiteral("PCName")));
        if (!IsSimpleEdition())
            m.setValue(QStringLiteral("fdblFkTs"), rows->value(QStringLiteral("PCDate")));
        m.setValue(QStringLiteral("fstrFkMode"), rows->value(QStringLiteral("Pcfashion")));
        m.setValue(QStringLiteral("fdblFkMonth"), rows->value(QStringLiteral("fdbl1")));
        break;
    default:
        m.setValue(QStringLiteral("fstrjsyid"), first);
    }
}

void TPurc_Order_DocuFrm::applyDiscountRate(double rate)
{
    db::DataSet &d = *detail();
    db::DataSet &m = *master();
    if (d.isEditing())
        d.post();
    const double exchange = m.value(QStringLiteral("fdblRMBHL")).toDouble();
    double taxSum = 0;
    for (int r = 0; r < d.recordCount(); ++r) {
        d.moveTo(r);
        const double money = d.value(QStringLiteral("fdblProductMoney")).toDouble();
        if (money != 0) {
            const double taxRate = d.value(QStringLiteral("fdblsl")).toDouble();
            const double tax = RoundMoney(taxRate * money * (1 - rate * 0.01) / (taxRate + 100));
            d.edit();
            d.setValue(QStringLiteral("fdblslMoney"), tax);
            d.setValue(QStringLiteral("fdblslRMBMoney"), RoundMoney((exchange == 0 ? 1 : exchange) * tax));
            d.post();
        }
        taxSum += d.value(QStringLiteral("fdblslMoney")).toDouble();
    }
    m.setValue(QStringLiteral("fdbl5"), RoundMoney(m.value(QStringLiteral("fdblFyS")).toDouble() + taxSum));
    m.setValue(QStringLiteral("fdblWbMoney"), RoundMoney(m.value(QStringLiteral("fdbl2")).toDouble()
                                                         + m.value(QStringLiteral("fdbl1")).toDouble()
                                                         - m.value(QStringLiteral("fdbl4")).toDouble()));
}

void TPurc_Order_DocuFrm::DiscountRateTyped(double rate)
{
    db::DataSet &m = *master();
    if (CompareFloat6(m.value(QStringLiteral("fdbl3")).toDouble(), rate) != 0)
        m.setValue(QStringLiteral("fdbl3"), rate);
    m.setValue(QStringLiteral("fdbl4"), RoundMoney(m.value(QStringLiteral("fdbl1")).toDouble() * rate / 100));
    applyDiscountRate(rate);
}

void TPurc_Order_DocuFrm::DiscountAmountTyped(double amount)
{
    db::DataSet &m = *master();
    const double before = m.value(QStringLiteral("fdbl1")).toDouble();
    const double rate = before == 0 ? 0 : RoundQty(amount / before * 100);
    // The typed field is written only when the edit has not written it yet (keeps the editor's text).
    if (CompareFloat6(m.value(QStringLiteral("fdbl4")).toDouble(), amount) != 0)
        m.setValue(QStringLiteral("fdbl4"), amount);
    m.setValue(QStringLiteral("fdbl3"), rate);
    applyDiscountRate(rate);
}

void TPurc_Order_DocuFrm::SupplierCardClick()
{
    const QString supplier = masterText(QStringLiteral("fstrSupplyID"));
    if (supplier.isEmpty())
        return;
    auto *card = qobject_cast<TVazozodarir_BaseDataEdtFrm *>(EnsureRegisteredWindow(QStringLiteral("TBaseData_SupplierCard_DocuFrm")));
    if (!card || !card->dataSet())
        return;
    db::DataSet &ds = *card->dataSet();
    if (!ds.isActive() || !ds.locate(QStringLiteral("fstrSupplyID"), supplier)) {
        SetDataSetSQL(ds, QStringLiteral("select * from Supply where fstrSupplyID = :id"), {{QStringLiteral("id"), supplier}});
        Reopen(ds);
    }
    if (auto *pages = card->findChild<QTabWidget *>(QStringLiteral("PageCtl")))
        pages->setCurrentIndex(0);
    DialogService::current().execModal(card);
}
