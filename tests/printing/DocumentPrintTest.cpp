#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "finance/FinanceWindows.h"
#include "jobticket/JobTicketWindows.h"
#include "production/ProductionWindows.h"
#include "purchasing/PurchasingWindows.h"
#include "sales/SalesWindows.h"
#include "stores/StoresWindows.h"
#include "core/Edition.h"
#include "core/MainWindowService.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreview.h"
#include "platform/system/ProgramFolder.h"
#include "printing/Choice_ReportUnt.h"
#include "finance/Finan_AdjustReceivableAndDue_DocuUnt.h"
#include "finance/Finan_SingleBillLists.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/widgets/DataGrid.h"
#include "production/Manu_Bill_InsideAgreement_DocuUnt.h"
#include "production/Manu_QualityAccident_DocuUnt.h"
#include "simple/Manu_Printing_DocuUnt.h"
#include "simple/SimpleWindows.h"
#include "tests/printing/PageChecks.h"
#include "tests/support/AuditRoadFixture.h"
#include "tests/support/Found.h"
#include "tests/support/GridTyping.h"
#include "tests/core/DocFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/DemoDays.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QLocale>
#include <QSet>
#include <QFileInfo>
#include <QTimer>
#include <functional>
#include <QRegularExpression>
#include <cmath>
#include <memory>
#include <utility>

using testsupport::ScratchDb;
using printcheck::verifyPageLayout;

namespace {
// Clicks the print command as a person does: the simple edition's print button, or the full
// edition's function button and then the print item of its menu (and, where the print item
// offers several ways, the one named `entry` of its own menu).
void clickPrint(TVazozodarir_OperationDocuFrm &w, const QString &entry)
{
    if (w.PrintBtn && w.PrintBtn->isVisible()) {
        QTest::mouseClick(w.PrintBtn, Qt::LeftButton);
        return;
    }
    QTest::mouseClick(w.FunBtn, Qt::LeftButton);
    QMenu *menu = qobject_cast<QMenu *>(w.PrintItm->parent());
    QVERIFY(menu && menu->isVisible());
    QVERIFY(w.PrintItm->isVisible() && w.PrintItm->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(w.PrintItm).center());
    if (QMenu *ways = w.PrintItm->menu()) {
        QTRY_VERIFY(ways->isVisible());
        QAction *way = nullptr;
        for (QAction *a : ways->actions())
            if (a->text() == entry)
                way = a;
        QVERIFY2(way && way->isEnabled(), qPrintable(entry));
        QTest::mouseClick(ways, Qt::LeftButton, {}, ways->actionGeometry(way).center());
    }
}

// A demo bill printed in one registered layout.
struct DemoPrint
{
    const char *tag;
    int dialect;
    QString window, bill;
    QStringList texts; // partner, line values, total, capitals
    int layout = 0;    // the chooser's row
    QString form, file; // the REPORT row printed
    QString change = {}, stored = {};
    QStringList absent = {};
};

const QString meiwei = QStringLiteral("深圳市美味食品有限公司"), paper = QStringLiteral("东莞华南纸品有限公司");

QList<DemoPrint> demoPrints()
{
    const int pg = int(db::Dialect::PostgreSQL), lite = int(db::Dialect::SQLite);
    const auto S = [](const char *s) { return QString::fromUtf8(s); };
    // Demo bills by the rule the demo numbers them: prefix, the month counted from this one, serial.
    const auto N = [](const char *prefix, int months, const char *serial) {
        return testsupport::demoNo(QString::fromLatin1(prefix), months, QString::fromLatin1(serial));
    };
    const auto O = [](int months, const char *serial) { return testsupport::demoOrderNo(months, QString::fromLatin1(serial)); };
    // Demo bills whose numbers the counter drew as the demo was made, found on the demo by their
    // partner, month and material (a query, run when the row runs).
    const auto F = [](const char *sql, int months) { return QStringLiteral("?") + QString::fromUtf8(sql).arg(testsupport::demoPeriod(months)); };
    const QString hotStampOrder = F("select WXD from Scgl_WaixieMaster where fstrSupplyID = 'WX0001' and WXD like 'WXD%1%'", -21);
    const QString adhesiveReturn = F("select m.RIW from REIWarehouseMaster m join REIWarehouseDetail d on d.RIW = m.RIW "
                                     "where m.fstrSupplyID = 'ZZ0002' and d.fstrProductID = 'ZZ0006' and m.RIW like '6%1%'", -13);
    const QString returnedReceipt = F("select m.fstrSrcId from REIWarehouseMaster m join REIWarehouseDetail d on d.RIW = m.RIW "
                                      "where m.fstrSupplyID = 'ZZ0002' and d.fstrProductID = 'ZZ0006' and m.RIW like '6%1%'", -13);
    const QString hotStampReceipt = F("select RKD from IWarehouseMaster where fstr4 = '发外入库' and fstrSupplyID = 'WX0001' and RKD like 'RKD%1%'", -13);
    // A purchase order line whose material's reference price moved on since the order was typed.
    const QString referenceMoved = S("update StockOrderDetail set fdblhsPrice = 45 where SOD = '%1' and fintOrder = 2").arg(O(-13, "00001"));
    // A receipt line whose material's reference price differs from the price typed on it.
    // A receipt's count and its unit, and its contact, print as the receipt holds them.
    const QString receiptCount = S("select d.fdbl5, d.fstr5, m.fstrManualID from IWarehouseMaster m join IWarehouseDetail d on d.RKD = m.RKD "
                                   "where m.RKD = :bill and d.fintOrder = 1");
    const QString simpleReceiptCount = S("select d.fddbl5, d.fdstr5, m.fstrManualID from IWarehouseMaster m "
                                         "join IWarehouseDetail d on d.RKD = m.RKD where m.RKD = :bill and d.fintOrder = 1");
    const QString receiptReference = S("update IWarehouseDetail set fdblhsPrice = 45 where RKD = '%1' and fintOrder = 2").arg(N("RKD", -13, "000001"));
    const QString orderFigures = S("select m.fstrSupplyName, d.fstrProductName, d.fdblProductQuantity, d.fdblProductPrice, "
                                   "d.fdblProductMoney, m.fdblBillMoney, '审核：' || m.fstrCheckPerson from StockOrderMaster m "
                                   "join StockOrderDetail d on d.SOD = m.SOD where m.SOD = '%1' and d.fintOrder = 2").arg(O(-13, "00001"));
    const QString requisitionFigures = S("select m.fstrDrawMatName, d.fstrProductName, d.fdblProductQuantity, d.fdblProductPrice, "
                                         "d.fdblProductMoney, (select sum(fdblProductMoney) from DrawMatDetail where LLD = m.LLD) "
                                         "from DrawMatMaster m join DrawMatDetail d on d.LLD = m.LLD where m.LLD = :bill and d.fintOrder = 1");
    // A return keeps its amounts negative; its slip prints them as the amounts returned.
    const QString returnFigures = S("select m.fstrDrawMatName, d.fstrProductName, d.fdblProductQuantity, d.fdblProductPrice, "
                                    "-d.fdblProductMoney, -(select sum(fdblProductMoney) from DrawMatDetail where LLD = m.LLD) "
                                    "from DrawMatMaster m join DrawMatDetail d on d.LLD = m.LLD where m.LLD = :bill and d.fintOrder = 1");
    return {
        {"YWD", pg, "TMarket_Order_DocuFrm", N("3", -13, "000001"),
         {meiwei, S("月饼礼盒"), "200*150*80", "6,750.00", "8,150.00", S("捌仟壹佰伍拾元整")}, 0, "Market_Order_DocuFrm", "YWD"},
        {"BGJ", pg, "TMarket_Quotation_DocuFrm", N("BGJ", -13, "000001"),
         {meiwei, S("彩盒"), "3,167.00", S("A4彩页"), "4,067.00", S("肆仟零陆拾柒元整"), S("工序：覆膜"), S("部件：盒身-正面"),
          S("材料：250克白卡纸"), "1,890.00"},
         0,
         "Market_Quotation_DocuFrm", "BGJ"},
        // A line whose costs come to a fraction of a yuan under its standard amount (rounded to
        // whole yuan), and whose amount a discount took below that: the rounding and the discount
        // print under it as rows of their own, so its rows add up to its amount (3,776.00 of
        // materials and processes less 0.33, then 0.33 rounding and 50.00 off).
        {"BGJ rounded and discounted", pg, "TMarket_Quotation_DocuFrm", N("BGJ", -13, "000004"),
         {S("企业画册"), S("取整：金额取整到元"), "0.33", "599.67", S("折扣：实际金额与标准金额之差"), "-50.00", "3,726.00"},
         0, "Market_Quotation_DocuFrm", "BGJ",
         S("with cut as (update BJDYqGx set fdblMoney = fdblMoney - 0.33 where BGJ = '%1' and fstrBjdXh = '1' and FintOrder = 1 "
           "returning 1) update BGJDetail set fdblProductMonney = fdblProductMonney - 50, "
           "fdblProductPrice = round((fdblProductMonney - 50) / fdblProductQuantity, 4), "
           "Fdbl4 = round((1 - (fdblProductMonney - 50) / Fdbl3) * 100, 2) where BGJ = '%1' and fintOrder = 1 "
           "and exists (select 1 from cut)")
             .arg(N("BGJ", -13, "000004")),
         {}, {S("调整：")}},
        {"CKD", pg, "TMarket_DeliverGoods_DocuFrm", N("CKD", -13, "000001"),
         {meiwei, S("月饼礼盒"), "1000.00", "1,350.00", S("壹仟叁佰伍拾元整")}, 0, "Market_DeliverGoods_DocuFrm", "CKD"},
        // A price carried with more decimals than the price format shows prints them: its line
        // reads quantity × price = amount.
        {"SSD", pg, "TMarket_Invoice_DocuFrm", N("SSD", -13, "000001"),
         {meiwei, S("饼干外箱"), "1,400.00", "8,150.00", S("捌仟壹佰伍拾元整"), "0.0896"}, 0, "Market_Invoice_DocuFrm", "SSD",
         S("update SaleBillDetail set fdblProductQuantity = 15625, fdblProductPrice = 0.0896 where ssd = '%1' and fintOrder = 2").arg(N("SSD", -13, "000001"))},
        // The order prints the price typed on it, not the material's reference price, and its checker.
        {"SOD", pg, "TPurc_Order_DocuFrm", O(-13, "00001"),
         {paper, S("铜版不干胶"), "2.8000", "224.00", "2,355.33", S("贰仟叁佰伍拾伍元叁角叁分"), S("辅助数量"), "\"5000\"", S("\"张\"")}, 0,
         "Purc_Order_DocuFrm", "SOD", referenceMoved, orderFigures, {"45.0000"}},
        // The receipt prints the price typed on its line, each line's count beside its quantity,
        // and its contact as the contact.
        {"RKD", pg, "TPurc_InStorage_DocuFrm", N("RKD", -13, "000001"),
         {paper, S("铜版不干胶"), "224.00", "2.8000", "2,355.33", S("贰仟叁佰伍拾伍元叁角叁分"), S("辅助数量"), S("联系人：")}, 0,
         "Purc_InStorage_DocuFrm", "RKD", receiptReference, receiptCount, {"45.0000", S("手工单号")}},
        // The requisition prints each line's price and amount beside the total (the paper's
        // 0.034376 t at the stock's six-place average: 202.14, and 225.00 of ink).
        {"LLD", pg, "TStora_RecMater_DocuFrm", N("LLD", -13, "000001"), {S("张师傅"), S("四色油墨(黑)"), N("4", -23, "000001"), "427.14"}, 0,
         "Stora_RecMater_DocuFrm", "LLD", {}, requisitionFigures},
        {"WXD", pg, "TManu_OutProcess_DocuFrm", hotStampOrder,
         {S("东莞精工刀模厂"), S("礼品手提袋"), "300.00", S("叁佰元整")}, 0, "Manu_OutProcess_DocuFrm", "WXD"},
        {"SWK", pg, "TManu_Dispatching_DocuFrm", N("SWK", -23, "000001"), {S("覆膜机一号"), S("马超"), N("4", -23, "000001"), "2500.00"}, 0,
         "Manu_Dispatching_DocuFrm", "SWK"},
        {"GZD", pg, "TManu_Printing_DocuFrm", N("4", -23, "000001"),
         {meiwei, S("月饼礼盒"), "200*150*80", "5000", S("印前"), S("工序：菲林"), S("部件：盒身"), S("工序：四色"), S("海德堡四色机"),
          S("部件：内托"), S("印后"), S("工序：糊盒"), S("350克灰底白板纸"), "546*787", "2500"},
         // A part prints the colours its press row runs, not the empty sheetwise counts.
         0, "Manu_Printing_DocuFrm", "GZD", {}, {}, {S("\"0/0\"")}},
        {"GZD2", pg, "TManu_Printing_DocuFrm", N("4", -23, "000001"), {meiwei, S("月饼礼盒")}, 1, "Manu_Printing_DocuFrm", "GZD2"},
        {"SKD", pg, "TFinan_Gathering_DocuFrm", N("SKD", -12, "000001"), {meiwei, N("CKD", -23, "000001"), "5,000.00", "5,500.00", S("伍仟伍佰元整")},
         0, "Finan_Gathering_DocuFrm", "SKD"},
        {"PKD", pg, "TStora_ProductInStorage_DocuFrm", N("PKD", -23, "000001"), {meiwei, S("月饼礼盒"), "3000", "10,500.00", N("4", -23, "000001")},
         0, "Stora_ProductInStorage_DocuFrm", "PKD"},
        {"PDD", pg, "TStora_CheckMaterial_DocuFrm", N("PDD", -13, "000001"), {S("原料仓"), S("赵强"), S("四色油墨(青)"), S("UV光油"), "58", "-2"},
         0, "Stora_CheckMaterial_DocuFrm", "PDD"},
        // A count prints before it is confirmed; a line counted in sheets and kept in tonnes
        // prints each figure beside its own unit.
        {"PDD open", pg, "TStora_CheckMaterial_DocuFrm", N("PDD", -12, "000001"), {S("原料仓"), S("E瓦楞纸板"), "1200*900", "1795", "-5", S("\"吨\"")},
         0, "Stora_CheckMaterial_DocuFrm", "PDD", S("update CheckBillDetail set fstrproductUnit = '吨' where PDD = '%1' and fintorder = 1").arg(N("PDD", -12, "000001"))},
        // An unaudited count whose row holds its maker as checker, as every new bill's row does.
        {"PDD open, made", pg, "TStora_CheckMaterial_DocuFrm", N("PDD", -12, "000001"), {S("原料仓"), S("E瓦楞纸板")}, 0,
         "Stora_CheckMaterial_DocuFrm", "PDD",
         S("update CheckBillMaster set fstrCheckPerson = 'Admin', fstrMakePerson = 'Admin' where PDD = '%1'").arg(N("PDD", -12, "000001"))},
        {"FKD", pg, "TFinan_Payment_DocuFrm", N("FKD", -12, "000001"), {paper, N("RKD", -13, "000002"), "1,000.00", S("壹仟元整")}, 0,
         "Finan_Payment_DocuFrm", "FKD"},
        {"RIW", pg, "TPurc_ReturnGoods_DocuFrm", adhesiveReturn, {paper, S("铜版不干胶"), "16.00", "44.80", S("肆拾肆元捌角"), returnedReceipt},
         0, "Purc_ReturnGoods_DocuFrm", "RIW"},
        {"LDC", pg, "TLogistics_DispatchCarDocuFrm", N("LDC", -12, "000001"),
         {S("周建国"), S("粤S·A1234"), "13800138011", S("本厂司机"), N("CKD", -13, "000001"), meiwei, S("黄小姐"), "0755-26661234", S("上午装车")}, 0,
         "Logistics_DispatchCarDocuFrm", "LDC"},
        // A note whose receiver was left empty names its contact as the one who receives it.
        {"CKD contact receives", pg, "TMarket_DeliverGoods_DocuFrm", N("CKD", -13, "000001"), {meiwei}, 0, "Market_DeliverGoods_DocuFrm", "CKD",
         S("update OWarehouseMaster set fstrRevPerson = null where CKD = '%1'").arg(N("CKD", -13, "000001")),
         S("select '收货人：' || fstrCustomerContactName from OWarehouseMaster where CKD = :bill")},
        // The variants beside the defaults.
        {"CKD1", pg, "TMarket_DeliverGoods_DocuFrm", N("CKD", -13, "000001"), {S("送货单"), meiwei, S("月饼礼盒 200*150*80"), S("1000 个")}, 1,
         "Market_DeliverGoods_DocuFrm", "CKD1"},
        {"CKD2", pg, "TMarket_DeliverGoods_DocuFrm", N("CKD", -13, "000001"), {meiwei, S("月饼礼盒"), "1,350.00", S("壹仟叁佰伍拾元整")}, 2,
         "Market_DeliverGoods_DocuFrm", "CKD2"},
        {"SOD1", pg, "TPurc_Order_DocuFrm", O(-13, "00001"), {paper, S("铜版不干胶"), S("审核：管理员")}, 1, "Purc_Order_DocuFrm", "SOD1"},
        // The return's print entry "无金额": its own layouts, the default without prices and amounts.
        {"RIW1", pg, "TPurc_ReturnGoods_DocuFrm", adhesiveReturn, {paper, S("铜版不干胶"), "16.00", S("原料仓")}, 0,
         "Purc_ReturnGoods_NoAmount", "RIW1", {}, {}, {"44.80"}},
        {"SWK1", pg, "TManu_Dispatching_DocuFrm", N("SWK", -23, "000001"), {S("覆膜机一号"), S("马超"), "2500"}, 1, "Manu_Dispatching_DocuFrm",
         "SWK1"},
        {"LLD1", pg, "TStora_RecMater_DocuFrm", N("LLD", -13, "000001"), {S("生产补料单"), S("张师傅")}, 1, "Stora_RecMater_DocuFrm", "LLD1", {},
         requisitionFigures},
        {"LLD2", pg, "TStora_RecMater_DocuFrm", N("LLD", -13, "000001"), {S("材料报废单"), S("张师傅")}, 2, "Stora_RecMater_DocuFrm", "LLD2", {},
         requisitionFigures},
        // The documents printed on their own data: returns, receipts, counts, scrap and invoices.
        {"ROW", pg, "TMarket_ReturnGoods_DocuFrm", N("5", -13, "000001"), {S("退货单"), S("运输压坏"), S("陆拾柒元伍角")}, 0,
         "Market_ReturnGoods_DocuFrm", "ROW", {},
         S("select m.fstrCustomerName, d.fstrProductName, d.fstrProductStyle, d.fdblProductQuantity, d.fdblProductPrice, "
           "d.fdblProductMoney, m.fdblBillMoney, m.fstrSrcId, '审核：' || m.fstrCheckPerson from ReOWarehouseMaster m "
           "join ReOWarehouseDetail d on d.ROW = m.ROW where m.ROW = :bill and d.fintOrder = 1")},
        {"TLD", pg, "TStora_QuitMater_DocuFrm", N("LLD", -13, "000004"), {S("生产退料单"), S("印完剩余油墨")}, 0, "Stora_QuitMater_DocuFrm",
         "TLD", {}, returnFigures},
        {"FWR", pg, "TManu_OutProcessInStorage_DocuFrm", hotStampReceipt, {S("烫金")}, 0, "Manu_OutProcessInStorage_DocuFrm", "FWR", {},
         S("select m.fstrSupplyName, d.fstrProductName, d.fdblProductQuantity, d.fdblProductPrice, d.fdblProductMoney, "
           "m.fdblBillMoney from IWarehouseMaster m join IWarehouseDetail d on d.RKD = m.RKD where m.RKD = :bill and d.fintOrder = 1")},
        {"CFD", pg, "TPurc_Invoice_EdtFrm", N("CFD", -12, "000001"), {"FP-08812"}, 0, "Purc_Invoice_EdtFrm", "CFD", {},
         S("select m.fstrSupplyName, d.fstrProductName, d.fdblProductQuantity, d.fdblProductPrice, d.fdblProductMoney, "
           "m.fdblBillMoney from Cggl_CgglFareMaster m join Cggl_CgglFareDetail d on d.CFD = m.CFD where m.CFD = :bill and d.fintOrder = 1")},
        {"CCP", pg, "TStora_CheckProduct_DocuFrm", N("CCP", -13, "000001"), {S("月末盘点")}, 0, "Stora_CheckProduct_DocuFrm", "CCP", {},
         S("select d.fstr2, d.fstrProductName, d.FDBL1, d.fdblProductQuantity, d.fdbl2 from Kcgl_CpPDDetail d "
           "where d.CCP = :bill and d.fintOrder = 1")},
        {"BFD", pg, "TStora_RejectProduct_DocuFrm", N("BFD", -13, "000001"), {S("质检报废"), S("印刷色差")}, 0, "Stora_RejectProduct_DocuFrm", "BFD",
         {},
         S("select d.fstr2, d.fstrProductName, d.fdblProductQuantity, d.fdblProductMoney from Kcgl_CpbfDetail d "
           "where d.BFD = :bill and d.fintOrder = 1")},
        {"SOD simple", lite, "TPurc_Order_DocuFrm", O(-13, "00001"),
         {paper, S("铜版不干胶"), "2.8000", "224.00", "2,355.33", S("贰仟叁佰伍拾伍元叁角叁分"), S("辅助数量"), "\"5000\"", S("\"张\"")}, 0,
         "Purc_Order_DocuFrm", "SOD", referenceMoved, orderFigures, {"45.0000"}},
        {"SOD1 simple", lite, "TPurc_Order_DocuFrm", O(-13, "00001"), {paper, S("铜版不干胶")}, 1, "Purc_Order_DocuFrm", "SOD1"},
        {"RKD simple", lite, "TPurc_InStorage_DocuFrm", N("RKD", -13, "000001"),
         {paper, S("铜版不干胶"), "224.00", "2.8000", "2,355.33", S("贰仟叁佰伍拾伍元叁角叁分"), S("辅助数量"), S("联系人：")}, 0,
         "Purc_InStorage_DocuFrm", "RKD", receiptReference, simpleReceiptCount, {"45.0000", S("手工单号")}},
        {"LLD simple", lite, "TStora_RecMater_DocuFrm", N("LLD", -13, "000001"), {S("张师傅"), S("四色油墨(黑)"), "428.52"}, 0,
         "Stora_RecMater_DocuFrm", "LLD", {}, requisitionFigures},
        // The simple edition keeps a line's job ticket in a column of its own; the slip prints it.
        {"LLD simple from a ticket", lite, "TStora_RecMater_DocuFrm", N("LLD", -13, "000001"), {N("4", -23, "000001")}, 0,
         "Stora_RecMater_DocuFrm", "LLD",
         S("update DrawMatDetail set fdstr1 = '%1' where LLD = '%2' and fintOrder = 1").arg(N("4", -23, "000001"), N("LLD", -13, "000001")),
         S("select nullif(trim(fdstr1), '') from DrawMatDetail where LLD = :bill and fintOrder = 1")},
        {"LLD1 simple", lite, "TStora_RecMater_DocuFrm", N("LLD", -13, "000001"), {S("生产补料单")}, 1, "Stora_RecMater_DocuFrm", "LLD1", {},
         requisitionFigures},
        {"LLD2 simple", lite, "TStora_RecMater_DocuFrm", N("LLD", -13, "000001"), {S("材料报废单")}, 2, "Stora_RecMater_DocuFrm", "LLD2", {},
         requisitionFigures},
        {"CKD simple", lite, "TMarket_DeliverGoods_DocuFrm", N("CKD", -13, "000001"), {meiwei, S("饼干外箱"), "700.00", S("柒佰元整")}, 0,
         "Market_DeliverGoods_DocuFrm", "CKD"},
        {"CKD1 simple", lite, "TMarket_DeliverGoods_DocuFrm", N("CKD", -13, "000001"), {S("送货单"), meiwei, S("饼干外箱")}, 1,
         "Market_DeliverGoods_DocuFrm", "CKD1"},
        {"CKD2 simple", lite, "TMarket_DeliverGoods_DocuFrm", N("CKD", -13, "000001"), {meiwei, S("饼干外箱"), "700.00"}, 2,
         "Market_DeliverGoods_DocuFrm", "CKD2"},
        {"PKD simple", lite, "TStora_ProductInStorage_DocuFrm", N("PKD", -23, "000001"), {meiwei, S("月饼礼盒"), "3000", "10,500.00"}, 0,
         "Stora_ProductInStorage_DocuFrm", "PKD"},
        {"WXD simple", lite, "TManu_OutProcess_DocuFrm", hotStampOrder, {S("东莞精工刀模厂"), S("礼品手提袋"), "300.00", S("叁佰元整")},
         0, "Manu_OutProcess_DocuFrm", "WXD"},
    };
}

// A row's bill or text as the demo holds it: a query (marked by a leading '?') gives the number of a
// bill the counter numbered as the demo was made.
QString demoBill(db::Connection &con, const QString &value)
{
    if (!value.startsWith(QLatin1Char('?')))
        return value;
    auto r = con.exec(value.mid(1));
    return r.next() ? r.value(0).toString() : QString();
}

// The ways a stored figure may print: a text as it is, a number with two or four decimals,
// with or without thousands separators, or as a whole number.
QStringList printedForms(const QVariant &v)
{
    bool number = false;
    const double d = v.toString().toDouble(&number);
    if (!number)
        return {v.toString().trimmed()};
    QLocale c(QLocale::C);
    QLocale grouped = c;
    grouped.setNumberOptions({});
    // A price prints to six places where its layout asks for them ("0.00####").
    QString six = c.toString(d, 'f', 6);
    while (six.endsWith(u'0') && six.indexOf(u'.') < six.size() - 3)
        six.chop(1);
    QStringList forms{c.toString(d, 'f', 2), grouped.toString(d, 'f', 2), c.toString(d, 'f', 4), QString::number(d), six};
    if (d == std::floor(d))
        forms << QString::number(qint64(d));
    return forms;
}

// A document printed through its own report component: its window's fixed template over the
// bill. The bill is picked by a query (the demo's numbers move), the stored figures are read
// from it, and no other bill of the kind prints beside it.
struct OwnPrint
{
    const char *tag;
    int dialect;
    QString form, file; // the REPORT row printed (the simple ticket has none: its template is fixed)
    QString pick;       // the bill printed
    QString stored;     // its figures that must print
    QString others;     // the numbers of the kind's other bills
};

QList<OwnPrint> ownPrints()
{
    const int pg = int(db::Dialect::PostgreSQL), lite = int(db::Dialect::SQLite);
    const auto S = [](const char *s) { return QString::fromUtf8(s); };
    return {
        {"FRN", pg, "Manu_QualityAccidentReport_DocuFrm", "FRN", S("select min(FRN) from Scgl_FaultReport"),
         S("select FRN, fstrTechnicBillNo, fstrNames, fstrFaultReason, fdblMoneyLost, fstrRespDept, fstrRespPerson, fstrPunish, "
           "fstrReportPerson from Scgl_FaultReport where FRN = :bill"),
         S("select FRN from Scgl_FaultReport where FRN <> :bill")},
        {"XZD", pg, "Manu_Bill_InsideAgreement_DocuFrm", "XZD", S("select min(XZD) from Scgl_XzdMaster where fbitIsCheck <> 0"),
         S("select XZD, fstrOrganiger, fstrProducter, fstr2, fdblBILLMoney, fstrMemo, '审核：' || fstrCheckPerson from Scgl_XzdMaster "
           "where XZD = :bill"),
         S("select XZD from Scgl_XzdMaster where XZD <> :bill")},
        {"TJD", pg, "Finan_AdjustReceivableAndDue_DocuFrm", "TJD", S("select min(TJD) from YsYfAdjust where fbitIsCheck <> 0"),
         S("select TJD, fstrBillType, fstrID, fstrName, fdblBILLMoney, fstrMemo, '审核：' || fstrCheckPerson from YsYfAdjust "
           "where TJD = :bill"),
         S("select TJD from YsYfAdjust where TJD <> :bill")},
        {"GZD simple", lite, "Manu_Printing_DocuFrm", "Simple/GZD", S("select GZD from WorkBillMaster where fstrManualID = 'MW-2412'"),
         S("select m.GZD, m.fstrCustomerName, d.fstrProductName, d.fstrProductStyle, d.fdblProductQuantity, d.FstrMatName, "
           "m.fstrManualID from WorkBillMaster m join WorkbillProduct d on d.GZD = m.GZD where m.GZD = :bill and d.fintOrder = 1"),
         S("select GZD from WorkBillMaster where GZD <> :bill")},
    };
}
// The figures a query of the bill reads, each in the ways it may print.
void readFigures(db::Connection &con, const QString &stored, const QString &bill, QList<QStringList> &figures)
{
    auto r = con.exec(stored, stored.contains(QStringLiteral(":bill")) ? QVariantMap{{QStringLiteral("bill"), bill}} : QVariantMap{});
    QVERIFY2(r.next(), qPrintable(stored));
    for (int i = 0; i < r.record().count(); ++i) {
        QVERIFY2(!r.value(i).isNull(), qPrintable(stored));
        figures << printedForms(r.value(i));
    }
}

void verifyFiguresPrinted(const QList<QStringList> &figures, const QString &dump)
{
    for (const QStringList &forms : figures) {
        bool found = false;
        for (const QString &f : forms)
            found = found || dump.contains(f);
        QVERIFY2(found, qPrintable(forms.join(QLatin1Char('|')) + QStringLiteral(" missing from:\n") + dump));
    }
}

// The bills printed unaudited where their layout prints a checker (those that show no name there).
int uncheckedPrinted = 0;

// Every "审核：" a layout prints names the field that holds the checker, and on an audited bill
// the page shows who checked it; an unaudited one shows nobody there, whatever its row holds.
void verifyChecker(db::Connection &con, const QString &layout, const QString &table, const QString &key, const QString &bill,
                   const QString &dump)
{
    QFile f(layout);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(layout));
    const QString text = QString::fromUtf8(f.readAll());
    static const QRegularExpression label(QStringLiteral("(?<!生产)审核：(\\[(?:Master\\.)?(\\w+)\\])?"));
    for (auto it = label.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QVERIFY2(m.hasCaptured(1), qPrintable(QStringLiteral("审核： without the checker in ") + layout));
        auto r = con.exec(QStringLiteral("select fbitIsCheck, %1 from %2 where %3 = :b").arg(m.captured(2), table, key),
                          {{QStringLiteral("b"), bill}});
        QVERIFY2(r.next(), qPrintable(table + QLatin1Char(' ') + bill));
        // An audited bill names its checker where the page says 审核.
        if (r.value(0).toInt() != 0) {
            QVERIFY2(!r.value(1).toString().trimmed().isEmpty(), qPrintable(m.captured(0) + QStringLiteral(" holds no checker of ") + bill));
            QVERIFY2(dump.contains(QStringLiteral("审核：") + r.value(1).toString().trimmed()), qPrintable(m.captured(0) + QLatin1Char('\n') + dump));
        } else {
            static const QRegularExpression shown(QStringLiteral("(?<!生产)审核：([^\"\\s]*)"));
            for (auto at = shown.globalMatch(dump); at.hasNext();) {
                const QString name = at.next().captured(1);
                QVERIFY2(name.isEmpty(), qPrintable(QStringLiteral("unaudited %1 prints 审核：%2 (%3)").arg(bill, name, layout)));
            }
            ++uncheckedPrinted;
        }
    }
}

// The lists show the audited bills made from the start of last month to the period's end: the
// login's dates are set as a login in the bill's period would set them.
void coverBill(db::Connection &con, const QString &table, const QString &key, const QString &bill)
{
    auto r = con.exec(QStringLiteral("select fdatMakeDate from %1 where %2 = :b").arg(table, key), {{QStringLiteral("b"), bill}});
    QVERIFY(r.next());
    const QDate made = r.value(0).toDateTime().date();
    LastMonthStartDate = QDate(made.year(), made.month(), 1).addMonths(-1);
    PeriodEndDate = std::max(made, LoginDate);
}

// The program's folder holds copies of the shipped templates and settings: the windows keep
// their grids' settings there when they close.
void copyShippedFiles(const QString &program)
{
    const QDir shipped(QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR")).filePath(QStringLiteral("resources")));
    for (const char *folder : {"ReportFile", "ReportFile/Simple", "ConfigFile"}) {
        const QString name = QString::fromLatin1(folder);
        QVERIFY(QDir(program).mkpath(name));
        for (const QString &f : QDir(shipped.filePath(name)).entryList(QDir::Files))
            QVERIFY(QFile::copy(shipped.filePath(name + QLatin1Char('/') + f), QDir(program).filePath(name + QLatin1Char('/') + f)));
    }
}

// The company heading as the login reads it.
void readCompanyHeading()
{
    const auto company = [](const char *field) {
        return QueryString(QStringLiteral("select %1 from Base_CompanyInfo order by fstrBCD").arg(QLatin1String(field)),
                           QString::fromLatin1(field));
    };
    PrintHeading = company("fstrGPrintHand");
    CompanyAddress = company("fstrGCompanyAddress");
    CompanyPhone1 = company("fstrGTel1");
    QVERIFY(!PrintHeading.isEmpty() && !CompanyAddress.isEmpty());
}

// The preview's text, its unknown names and a picture of its first page (kept under
// TAVREL_PRINT_PNG_DIR when it is set, with the text beside it).
struct PrintedPage
{
    QString dump;
    QStringList unknown;
    int pages = 0;
    bool picture = false;
    rpt::PreparedReport prepared;

    void take(rpt::TReportPreviewFrm &preview, const QString &name, const QString &fallbackDir)
    {
        prepared = preview.prepared();
        dump = preview.prepared().dump();
        pages = int(preview.prepared().pages.size());
        unknown = preview.prepared().unknownNames;
        const QString dir = qEnvironmentVariableIsSet("TAVREL_PRINT_PNG_DIR") ? qEnvironmentVariable("TAVREL_PRINT_PNG_DIR") : fallbackDir;
        const QString png = QDir(dir).filePath(name + QStringLiteral(".png"));
        if (qEnvironmentVariableIsSet("TAVREL_PRINT_PNG_DIR")) {
            QFile text(QDir(dir).filePath(name + QStringLiteral(".txt")));
            if (text.open(QIODevice::WriteOnly))
                text.write(dump.toUtf8());
        }
        QString err;
        rpt::PreparedReport first;
        first.pages = {preview.prepared().pages.value(0)};
        rpt::exportImages(first, png, 100, nullptr, &err);
        picture = !QImage(png).isNull();
    }
};

const QStringList simpleDocuments{QStringLiteral("Market_DeliverGoods_DocuFrm"), QStringLiteral("Purc_Order_DocuFrm"),
                                  QStringLiteral("Purc_InStorage_DocuFrm"), QStringLiteral("Stora_ProductInStorage_DocuFrm"),
                                  QStringLiteral("Stora_RecMater_DocuFrm"), QStringLiteral("Manu_OutProcess_DocuFrm")};
} // namespace

// The document's print command through the real chooser, wired as the program wires it.
class DocumentPrintTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        TVazozodarir_OperationDocuFrm::SetReportChoice({});
        SetMainWindow(nullptr);
        FreeReportChoice();
        ClearWindowRegistry();
        sys::setProgramFolder({});
    }

    void printMarksTheBillPrinted_data() { testsupport::addEngineRows(); }
    void printMarksTheBillPrinted()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        docfixture::createTables(con);
        docfixture::Session session(con);
        QTemporaryDir folder;
        sys::setProgramFolder(folder.path());
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("ReportFile")));
        TVazozodarir_OperationDocuFrm::SetReportChoice([](const QString &f, const QString &c, const QString &m,
                                                          const QString &d, const QString &k, const QString &b) {
            ShowReportChoice(f, c, m, d, k, b);
        });
        const int yes = IsSimpleEdition() ? -1 : 1;
        for (const char *no : {"TSD1", "TSD2"})
            con.execute(QStringLiteral("insert into TestBillMaster (TSD, fstrState, fbitIsCheck, fbitPrint, fstrMakePerson) "
                                       "values (:no, '已审', :yes, 0, 'x')"),
                        {{QStringLiteral("no"), QString::fromLatin1(no)}, {QStringLiteral("yes"), yes}});

        // The print right, which the simple edition's print command asks for.
        QWidget main;
        auto *right = new QAction(&main);
        right->setObjectName(QStringLiteral("Test_Bill_DocuFrm_PrintAct"));
        // Adding a layout in the chooser takes the right to design reports as well.
        (new QAction(&main))->setObjectName(QLatin1String(ReportDesignRight));
        SetMainWindow(&main);
        ScriptedDialogService dlg;
        docfixture::TTest_Bill_DocuFrm w;
        w.OpenBill(QStringLiteral("TSD1"));
        QStringList chooser;
        const QString pdf = QDir(folder.path()).filePath(QStringLiteral("bill.pdf"));
        dlg.onModal([&](QWidget *window) {
            auto *f = qobject_cast<TChoice_ReportFrm *>(window);
            if (!f)
                return 0;
            chooser = {f->TemplateFormName, f->TemplateCaption, f->TemplateMasterTable, f->TemplateDetailTable,
                       f->TemplateKeyField, f->TemplateBillNo};
            f->SpeedButton1->click();
            f->RepotrNameEdt->setText(QStringLiteral("标准格式"));
            if (f->saveLayout())
                f->printCurrent();
            return 0;
        });
        dlg.onModal([&](QWidget *window) {
            if (auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(window))
                preview->printToPdfFile(pdf);
            return 0;
        });
        w.PrintActExecute();

        QCOMPARE(chooser, (QStringList{QStringLiteral("Test_Bill_DocuFrm"), QStringLiteral("测试单"), QStringLiteral("TestBillMaster"),
                                       QStringLiteral("TestBillDetail"), QStringLiteral("TSD"), QStringLiteral("TSD1")}));
        QVERIFY(QFile(pdf).size() > 0);
        QCOMPARE(docfixture::count(con, QStringLiteral("select fbitPrint from TestBillMaster where TSD = 'TSD1'")), yes);
        QCOMPARE(docfixture::count(con, QStringLiteral("select fbitPrint from TestBillMaster where TSD = 'TSD2'")), 0);
        // The window shows the stored mark at once.
        QVERIFY(w.master()->fieldByName(QStringLiteral("fbitPrint"))->asBoolean());
        QCOMPARE(dlg.pending(), 0);
    }

    // The chooser is one window for the program's life: after the program's connection was
    // closed or replaced by another (the user connected anew), printing a bill reloads the
    // chooser on the program's connection of now, not through the one it first read on.
    void chooserReloadsOnTheProgramsNewConnection_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("deleted");
        for (const auto &[engine, dialect] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            QTest::addRow("%s closed", engine) << int(dialect) << false;
            QTest::addRow("%s replaced", engine) << int(dialect) << true;
        }
    }
    void chooserReloadsOnTheProgramsNewConnection()
    {
        QFETCH(bool, deleted);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        docfixture::createTables(con);
        auto first = std::make_unique<db::Connection>();
        QVERIFY2(first->open(sdb.settings()), qPrintable(first->lastError()));
        QTemporaryDir folder;
        sys::setProgramFolder(folder.path());
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("ReportFile")));
        RegisterReportChoice();
        QWidget main;
        auto *right = new QAction(&main);
        right->setObjectName(QStringLiteral("Test_Bill_DocuFrm_PrintAct"));
        // Adding a layout in the chooser takes the right to design reports as well.
        (new QAction(&main))->setObjectName(QLatin1String(ReportDesignRight));
        SetMainWindow(&main);
        ScriptedDialogService dlg;
        QStringList listed;
        const auto listLayouts = [&](QWidget *window) {
            if (auto *f = qobject_cast<TChoice_ReportFrm *>(window))
                for (int r = 0; r < f->rowCount(); ++r)
                    listed << f->rowName(r) + QLatin1Char('/') + f->TemplateBillNo;
            return 0;
        };
        {
            // The first session: a layout added in the chooser, the window closed.
            docfixture::Session session(*first);
            for (const char *no : {"TSD1", "TSD2"})
                con.execute(QStringLiteral("insert into TestBillMaster (TSD, fstrState, fbitIsCheck, fbitPrint, fstrMakePerson) "
                                           "values (:no, '已审', :yes, 0, 'x')"),
                            {{QStringLiteral("no"), QString::fromLatin1(no)}, {QStringLiteral("yes"), IsSimpleEdition() ? -1 : 1}});
            docfixture::TTest_Bill_DocuFrm w;
            w.OpenBill(QStringLiteral("TSD1"));
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            dlg.onModal([&](QWidget *window) {
                auto *f = qobject_cast<TChoice_ReportFrm *>(window);
                if (!f)
                    return 0;
                f->SpeedButton1->click();
                f->RepotrNameEdt->setText(QStringLiteral("标准格式"));
                f->saveLayout();
                return listLayouts(window);
            });
            clickPrint(w, {});
            QCOMPARE(listed, QStringList{QStringLiteral("标准格式/TSD1")});
        }
        // The program's connection goes; another takes its place.
        if (deleted)
            first.reset();
        else
            first->close();
        docfixture::Session session(con);
        docfixture::TTest_Bill_DocuFrm w;
        w.OpenBill(QStringLiteral("TSD2"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        listed.clear();
        dlg.onModal(listLayouts);
        clickPrint(w, {});
        QCOMPARE(listed, QStringList{QStringLiteral("标准格式/TSD2")});
        QCOMPARE(dlg.pending(), 0);
        QStringList messages;
        for (const auto &e : dlg.shown())
            if (e.kind != ScriptedDialogService::Kind::Modal)
                messages << e.text;
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
    }

    // Every document window prints its demo bill in its default layout: the chooser lists the
    // layout first, a double-click previews it, and the pages carry the company heading, the
    // bill number, the partner, the lines, the total and, where the bill has amounts, the total
    // in capitals; the bill goes to PDF and its first page to PNG. Where a row names the stored
    // figures (a query of the bill), each of them is printed as the bill holds it.
    void printsTheDemoBill_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QStringList>("texts"); // partner, line values, total, capitals
        QTest::addColumn<int>("layout");        // the row of the chooser printed: 0 the default
        QTest::addColumn<QString>("file");      // the layout's registered template
        QTest::addColumn<QString>("change");    // a statement run before printing
        QTest::addColumn<QString>("stored");    // the bill's figures that must print
        QTest::addColumn<QStringList>("absent");
        for (const DemoPrint &p : demoPrints())
            QTest::newRow(p.tag) << p.dialect << p.window << p.bill << p.texts << p.layout << p.file << p.change
                                 << p.stored << p.absent;
    }
    void printsTheDemoBill()
    {
        QFETCH(int, layout);
        QFETCH(QString, window);
        QFETCH(QString, bill);
        QFETCH(QStringList, texts);
        QFETCH(QString, file);
        QFETCH(QString, change);
        QFETCH(QString, stored);
        QFETCH(QStringList, absent);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        bill = demoBill(con, bill);
        QVERIFY(!bill.isEmpty());
        for (QString &text : texts)
            text = demoBill(con, text);
        // A change stands the audited demo bill as the row needs it, as a fixture does.
        if (!change.isEmpty())
            testsupport::executeOnAuditRoad(con, change);
        // The figures the bill holds, read before printing marks it.
        QList<QStringList> figures;
        if (!stored.isEmpty())
            readFigures(con, stored, bill, figures);
        if (QTest::currentTestFailed())
            return;
        docfixture::Session session(con);
        readCompanyHeading();
        if (QTest::currentTestFailed())
            return;
        QTemporaryDir program;
        copyShippedFiles(program.path());
        if (QTest::currentTestFailed())
            return;
        sys::setProgramFolder(program.path());
        RegisterReportChoice();
        RegisterSalesWindows();
        RegisterPurchasingWindows();
        RegisterProductionWindows();
        RegisterStoresWindows();
        RegisterFinanceWindows();
        RegisterJobTicketWindows();
        auto *w = qobject_cast<TVazozodarir_OperationDocuFrm *>(EnsureRegisteredWindow(window));
        QVERIFY2(w, qPrintable(window));
        // The print right, granted as the demo role grants it.
        QWidget main;
        auto *right = new QAction(&main);
        right->setObjectName(w->objectName() + QStringLiteral("_PrintAct"));
        SetMainWindow(&main);

        ScriptedDialogService dlg;
        w->OpenBill(bill);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));

        QStringList listed;
        QString printedFile;
        int pages = 0;
        QString dump;
        QStringList unknown;
        rpt::PreparedReport prepared;
        QTemporaryDir out;
        const QString pdf = QDir(out.path()).filePath(QStringLiteral("bill.pdf"));
        // Pictures of the pages to look at: TAVREL_PRINT_PNG_DIR keeps them.
        const QString pngDir = qEnvironmentVariableIsSet("TAVREL_PRINT_PNG_DIR") ? qEnvironmentVariable("TAVREL_PRINT_PNG_DIR")
                                                                                 : out.path();
        const QString png = QDir(pngDir).filePath(QStringLiteral("%1_%2.png").arg(QString::fromLatin1(QTest::currentDataTag())
                                                                                         .replace(QLatin1Char(' '), QLatin1Char('_')),
                                                                                     bill));
        dlg.onModal([&](QWidget *window) {
            auto *f = qobject_cast<TChoice_ReportFrm *>(window);
            if (!f)
                return 0;
            f->show();
            if (!QTest::qWaitForWindowExposed(f))
                return 0;
            for (int r = 0; r < f->rowCount(); ++r)
                listed << f->rowName(r) + (f->rowIsDefault(r) ? QStringLiteral("*") : QString());
            QTableWidget *grid = f->Report_GridEh;
            if (layout >= grid->rowCount())
                return 0;
            printedFile = f->rowFileName(layout);
            // A double-click as the mouse makes it: press and release, then the second press.
            const QPoint at = grid->visualItemRect(grid->item(layout, 0)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            f->hide();
            return 0;
        });
        dlg.onModal([&](QWidget *window) {
            auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(window);
            if (!preview)
                return 0;
            prepared = preview->prepared();
            dump = preview->prepared().dump();
            pages = int(preview->prepared().pages.size());
            if (qEnvironmentVariableIsSet("TAVREL_PRINT_PNG_DIR")) {
                QFile text(QString(png).replace(QStringLiteral(".png"), QStringLiteral(".txt")));
                if (text.open(QIODevice::WriteOnly))
                    text.write(dump.toUtf8());
            }
            unknown = preview->prepared().unknownNames;
            preview->printToPdfFile(pdf);
            QString err;
            rpt::PreparedReport first;
            first.pages = {preview->prepared().pages.value(0)};
            rpt::exportImages(first, png, 100, nullptr, &err);
            return 0;
        });
        const bool withoutAmounts = window == QLatin1String("TPurc_ReturnGoods_DocuFrm") && file == QLatin1String("RIW1");
        clickPrint(*w, withoutAmounts ? QStringLiteral("无金额") : QStringLiteral("有金额"));

        QStringList shown;
        for (const auto &e : dlg.shown())
            shown << e.text;
        QVERIFY2(dlg.pending() == 0, qPrintable(shown.join(QLatin1Char(',')) + QLatin1Char('|') + listed.join(QLatin1Char(','))));
        QVERIFY2(!listed.isEmpty() && listed.first().endsWith(QLatin1Char('*')),
                 testsupport::lookedFor(QStringLiteral("a first listed layout marked *"), listed, QStringLiteral(",")).constData());
        // The delivery note without heading leaves the company out.
        // The workshop's ticket form carries the company name only.
        const QStringList heading = file == QLatin1String("CKD2")   ? QStringList()
                                    : file == QLatin1String("GZD2") ? QStringList{PrintHeading}
                                                                    : QStringList{PrintHeading, QStringLiteral("地址:") + CompanyAddress};
        QVERIFY(file != QLatin1String("CKD2") || !dump.contains(PrintHeading));
        for (const QString &t : heading + QStringList{bill} + texts)
            QVERIFY2(dump.contains(t), qPrintable(t + QStringLiteral(" missing from:\n") + dump));
        QCOMPARE(printedFile, file);
        for (const QString &t : absent)
            QVERIFY2(!dump.contains(t), qPrintable(t + QStringLiteral(" printed in:\n") + dump));
        verifyFiguresPrinted(figures, dump);
        if (QTest::currentTestFailed())
            return;
        verifyChecker(con, QDir(program.path()).filePath(QStringLiteral("ReportFile/%1.rmf").arg(file)),
                      w->MasterDetailDataSet1->MasterTableName, w->KeyField(), bill, dump);
        if (QTest::currentTestFailed())
            return;
        // Every field the layout names is one of the bill's.
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QLatin1Char(','))));
        QVERIFY2(dump.contains(QStringLiteral("第1页 共%1页").arg(pages)), qPrintable(dump));
        verifyPageLayout(prepared, QDir(program.path()).filePath(QStringLiteral("ReportFile/%1.rmf").arg(file)));
        if (QTest::currentTestFailed())
            return;
        QFile pdfFile(pdf);
        QVERIFY(pdfFile.open(QIODevice::ReadOnly));
        QVERIFY(pdfFile.read(5) == "%PDF-");
        const QImage page(png);
        QVERIFY(!page.isNull());
        // The bill was marked printed.
        const int printed = docfixture::count(con,
                                              QStringLiteral("select count(*) from %1 where %2 = :b and fbitPrint <> 0")
                                                  .arg(w->MasterDetailDataSet1->MasterTableName, w->KeyField()),
                                              {{QStringLiteral("b"), bill}});
        QCOMPARE(printed, 1);
        w->close();
        ClearWindowRegistry();
    }

    // The documents that print through their own report component: the window's list shows the
    // bill, a double-click opens it, its print command previews the fixed template, and the page
    // carries the company heading, the bill's number and its stored figures, and no other bill.
    void printsOwnTemplate_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("others");
        for (const OwnPrint &p : ownPrints())
            QTest::newRow(p.tag) << p.dialect << p.form << p.file << p.pick << p.stored << p.others;
    }
    void printsOwnTemplate()
    {
        QFETCH(QString, form);
        QFETCH(QString, file);
        QFETCH(QString, pick);
        QFETCH(QString, stored);
        QFETCH(QString, others);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        QString bill;
        {
            auto r = con.exec(pick);
            QVERIFY2(r.next() && !r.value(0).isNull(), qPrintable(pick));
            bill = r.value(0).toString().trimmed();
        }
        QList<QStringList> figures;
        readFigures(con, stored, bill, figures);
        QStringList otherBills;
        for (auto r = con.exec(others, {{QStringLiteral("bill"), bill}}); r.next();)
            otherBills << r.value(0).toString().trimmed();
        if (QTest::currentTestFailed())
            return;
        docfixture::Session session(con);
        readCompanyHeading();
        QTemporaryDir program;
        copyShippedFiles(program.path());
        if (QTest::currentTestFailed())
            return;
        sys::setProgramFolder(program.path());
        RegisterMasterDataPickers();
        RegisterJobTicketWindows();
        QWidget main;
        // The simple ticket's print right, granted as the demo role grants it.
        auto *right = new QAction(&main);
        right->setObjectName(QStringLiteral("Manu_Printing_DocuFrm_PrintAct"));
        SetMainWindow(&main);

        ScriptedDialogService dlg;
        QTemporaryDir out;
        PrintedPage page;
        bool previewed = false;
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')) + QLatin1Char('_') + bill;
        const auto onPreview = [&](QWidget *window) {
            auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(window);
            if (!preview)
                return 0;
            previewed = true;
            page.take(*preview, name, out.path());
            preview->printToPdfFile(QDir(out.path()).filePath(QStringLiteral("bill.pdf")));
            return 0;
        };
        // Opens the bill from its list by a double-click on its number and, once the card is
        // shown, presses its print command.
        const auto fromList = [&](QWidget *list, widgets::DataGrid *grid, db::DataSet *rows, const QString &key,
                                  const std::function<void(QWidget *)> &print) {
            QVERIFY(testsupport::activate(list));
            int row = -1;
            for (int r = 0; r < rows->recordCount() && row < 0; ++r)
                if (rows->valueAt(r, rows->fieldIndex(key)).toString().trimmed() == bill)
                    row = r;
            QVERIFY2(row >= 0, qPrintable(bill + QStringLiteral(" not listed")));
            dlg.onModal([&](QWidget *card) {
                card->show();
                testsupport::activate(card);
                print(card);
                card->close();
                return 0;
            });
            dlg.onModal(onPreview);
            QVERIFY(testsupport::doubleClickCell(grid, row, key));
        };
        if (form == QLatin1String("Manu_QualityAccidentReport_DocuFrm")) {
            QScopedPointer<TManu_QualityFaultReport_ListFrm> list(new TManu_QualityFaultReport_ListFrm);
            list->show();
            fromList(list.get(), list->DBGridEh1, list->listQuery(), QStringLiteral("FRN"), [](QWidget *w) {
                QTest::mouseClick(static_cast<TManu_QualityAccidentReport_DocuFrm *>(w)->PrintBtn, Qt::LeftButton);
            });
        } else if (form == QLatin1String("Manu_Bill_InsideAgreement_DocuFrm")) {
            coverBill(con, QStringLiteral("Scgl_XzdMaster"), QStringLiteral("XZD"), bill);
            QScopedPointer<TManu_Bill_InsideAgreement_ListFrm> list(new TManu_Bill_InsideAgreement_ListFrm);
            list->show();
            fromList(list.get(), list->DBGridEh1, list->dataSet(), QStringLiteral("XZD"), [](QWidget *w) {
                auto *c = static_cast<TManu_Bill_InsideAgreement_DocuFrm *>(w);
                // The function button's menu runs until an item is chosen.
                QTimer::singleShot(0, c, [c] {
                    QTRY_VERIFY(c->FunPop->isVisible());
                    QTest::mouseClick(c->FunPop, Qt::LeftButton, {}, c->FunPop->actionGeometry(c->PrintItm).center());
                });
                QTest::mouseClick(c->FunBtn, Qt::LeftButton);
            });
        } else if (form == QLatin1String("Finan_AdjustReceivableAndDue_DocuFrm")) {
            coverBill(con, QStringLiteral("YsYfAdjust"), QStringLiteral("TJD"), bill);
            QScopedPointer<TFinan_Adjust_ReceivableAndDue_ListFrm> list(new TFinan_Adjust_ReceivableAndDue_ListFrm);
            list->show();
            fromList(list.get(), list->DBGridEh1, list->dataSet(), QStringLiteral("TJD"), [](QWidget *w) {
                auto *c = static_cast<TFinan_AdjustReceivableAndDue_DocuFrm *>(w);
                QTest::mouseClick(c->FunBtn, Qt::LeftButton);
                QTRY_VERIFY(c->FunPop->isVisible());
                QVERIFY(c->PrintItem->isVisible() && c->PrintItem->isEnabled());
                QTest::mouseClick(c->FunPop, Qt::LeftButton, {}, c->FunPop->actionGeometry(c->PrintItem).center());
            });
        } else {
            RegisterSimpleWindows();
            auto *w = qobject_cast<simple::TManu_Printing_DocuFrm *>(RegisteredDocumentWindow(QStringLiteral("TManu_Printing_DocuFrm")));
            QVERIFY(w);
            w->OpenBill(bill);
            QVERIFY(testsupport::activate(w));
            dlg.onModal(onPreview);
            QVERIFY(w->PrintBtn->isEnabled());
            QTest::mouseClick(w->PrintBtn, Qt::LeftButton);
            w->close();
        }
        if (QTest::currentTestFailed())
            return;
        QStringList shown;
        for (const auto &e : dlg.shown())
            shown << e.text;
        QVERIFY2(previewed && dlg.pending() == 0, qPrintable(shown.join(QLatin1Char(','))));
        QVERIFY2(page.dump.contains(PrintHeading), qPrintable(page.dump));
        // A layout with the company's address line prints the address there.
        QFile layout(QDir(program.path()).filePath(QStringLiteral("ReportFile/%1.rmf").arg(file)));
        QVERIFY(layout.open(QIODevice::ReadOnly));
        if (layout.readAll().contains("name=\"RptAdd\""))
            QVERIFY2(page.dump.contains(QStringLiteral("地址:") + CompanyAddress), qPrintable(page.dump));
        QVERIFY2(page.dump.contains(bill), qPrintable(bill + QStringLiteral(" missing from:\n") + page.dump));
        verifyFiguresPrinted(figures, page.dump);
        // Another bill's number on its own (not inside a longer number, as a ticket's).
        for (const QString &o : otherBills)
            QVERIFY2(!page.dump.contains(QRegularExpression(QStringLiteral("(?<![0-9A-Za-z])%1(?![0-9A-Za-z])").arg(QRegularExpression::escape(o)))),
                     qPrintable(o + QStringLiteral(" printed beside ") + bill + QStringLiteral(":\n") + page.dump));
        QVERIFY2(page.unknown.isEmpty(), qPrintable(page.unknown.join(QLatin1Char(','))));
        QVERIFY2(page.dump.contains(QStringLiteral("第1页 共%1页").arg(page.pages)), qPrintable(page.dump));
        verifyPageLayout(page.prepared, QDir(program.path()).filePath(QStringLiteral("ReportFile/%1.rmf").arg(file)));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(page.picture);
        QVERIFY(QFileInfo(QDir(out.path()).filePath(QStringLiteral("bill.pdf"))).size() > 0);
    }

    // Every layout registered for a document of the edition has its row above (the chooser's or
    // the window's own): the layouts a user can print are the layouts this test prints.
    void everyRegisteredLayoutIsPrinted_data() { testsupport::addEngineRows(); }
    void everyRegisteredLayoutIsPrinted()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        QSet<QString> printed;
        for (const DemoPrint &p : demoPrints())
            if (p.dialect == dialect)
                printed << p.form + QLatin1Char('/') + p.file;
        for (const OwnPrint &p : ownPrints())
            if (p.dialect == dialect)
                printed << p.form + QLatin1Char('/') + p.file;
        const bool simple = db::Dialect(dialect) == db::Dialect::SQLite;
        auto r = sdb.con().exec(QStringLiteral("select fsrtFormName, fstrFileName from REPORT order by ID"));
        QStringList missing;
        int registered = 0, rows = 0;
        while (r.next()) {
            ++rows;
            const QString form = r.value(0).toString().trimmed(), file = r.value(1).toString().trimmed();
            if (simple && !simpleDocuments.contains(form))
                continue;
            ++registered;
            if (!printed.contains(form + QLatin1Char('/') + file))
                missing << form + QLatin1Char('/') + file;
        }
        qInfo("DocumentPrintTest %s: %lld of %d layouts registered for the edition's documents printed (%d of the %d REPORT rows "
              "left: documents of the full edition only)",
              simple ? "simple" : "full", qlonglong(registered - missing.size()), registered, rows - registered, rows);
        QVERIFY(registered > 0);
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("registered, not printed: ") + missing.join(QLatin1Char(','))));
    }
};

TAVREL_TEST(DocumentPrintTest);
#include "DocumentPrintTest.moc"
