/*
 * Supplies tests of the simple edition's job ticket with a login session, master data, stored or
 * typed tickets and short queries for checking results. A Session must exist first, since it sets
 * the common connection, the login date and the window registry that the other functions lean on.
 * From there a test either writes a ticket straight into the tables with storeTicket, or has
 * typeTicket enter one through the real window on top of the seeded rows. count, figure and text
 * then read single values back by ticket number.
 */
#include "tests/simple/SimpleTicketFixture.h"
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "masterdata/Choice_Product.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "masterdata/Choice_Technics.h"
#include "masterdata/MasterDataPickers.h"
#include "platform/data/Connection.h"
#include "sales/SalesWindows.h"
#include "simple/Manu_Printing_DocuUnt.h"
#include "simple/SimpleWindows.h"
#include "stores/StoresWindows.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/AuditRoadFixture.h"
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace simplefixture {

// The given connection is borrowed and has to outlive the session. Registration comes before any
// window is opened, because openTicket finds the ticket window through the registry and gets
// nothing from an empty one.
Session::Session(db::Connection &con, const QDate &loginDate)
{
    SetCommonConnection(&con);
    SetEdition(Edition::Simple);
    LoginUserName = QStringLiteral("测试员");
    LoginUserId = QStringLiteral("1");
    LoginDate = loginDate;
    // Taken from LoginDate, which must already be set: a date in March 2026 gives "202603".
    CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
    schema::ensureAccountPeriods(con, LoginDate);
    RegisterMasterDataPickers();
    RegisterMaterialPickers();
    RegisterTechnicsPickers();
    RegisterPrintedItemWindows();
    RegisterSalesWindows();
    RegisterStoresWindows();
    RegisterSimpleWindows();
    // Builds names such as "Manu_Printing_DocuFrm_AddAct". The ticket form gets all five actions,
    // while the three forms in the next loop get only the _AddAct one.
    for (const char *suffix : {"_AddAct", "_DelAct", "_PrintAct", "_ManagerCheckAct", "_CheckAct"})
        right(QStringLiteral("Manu_Printing_DocuFrm") + QLatin1String(suffix));
    for (const char *form : {"Market_DeliverGoods_DocuFrm", "Stora_RecMater_DocuFrm", "Stora_ProductInStorage_DocuFrm"})
        right(QLatin1String(form) + QStringLiteral("_AddAct"));
    SetMainWindow(&main);
}

Session::~Session()
{
    // The main window is withdrawn first, while it still exists, and the connection last. What was
    // set globally has to be cleared here or it would leak into the next test.
    SetMainWindow(nullptr);
    ClearWindowRegistry();
    SetBillAuditStep(nullptr);
    ResetLoginContext();
    SetEdition(Edition::Full);
    SetCommonConnection(nullptr);
}

void Session::right(const QString &name)
{
    // The action belongs to main through its parent, so nothing here deletes it. It carries only
    // an object name, with no text or handler, so the name must match exactly.
    auto *a = new QAction(&main);
    a->setObjectName(name);
}

void seed(db::Connection &con)
{
    // typeTicket accepts the first row of whatever picker opens, so these rows decide what a typed
    // ticket contains. There is one customer and one material; a further row in either table could
    // change which one is picked.
    con.executeScript(QStringLiteral(
        "insert into customersort (CustomerSortID, CustomerSortName) values ('01', '食品');\n"
        "insert into Customer (fstrCustomerID, fstrCustomerParentID, fstr7, fstrCustomerName, fstrCustomerContactName, fstShoujiNumber, "
        "Fstrobligate2, fstrPaymentCondition, fstr10, fdbl4, fintDate) values "
        "('C1', '01', '客户', '美味食品', '李青', '13800000000', '王五', '月结30天', '送货', 1, 31);\n"
        "insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpStyle, fstrCpUnit, fstr1, fstr3) values "
        "('P1', '彩盒', 'C1', 'A4', '个', 'K-1', '盒'), ('P2', '说明书', 'C1', 'A5', '张', 'K-2', '页');\n"
        "insert into Psort (PsortId, PsortName) values ('01', '封面'), ('02', '内页');\n"
        "insert into PreProcedure (fstrGxId, fstrGxName) values ('01', 'CTP');\n"
        "insert into PressWork (fstrGxId, fstrGxName) values ('01', '四色');\n"
        "insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, fdblXs) values "
        "('M1', '铜版纸128g', '吨', '张', 80);\n"
        "insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstrOhID, fstrOhName) values "
        "('M1', '铜版纸128g', '787*1092', '01', '纸仓');\n"));
}

void storeTicket(db::Connection &con, const QString &no, bool finished)
{
    // The audit flag and the status text are set together: 1 with "已审核", or 0 with "未定". The date
    // comes from LoginDate, so the session has to be set up before this is called.
    const QVariantMap p{{QStringLiteral("no"), no},
                        {QStringLiteral("d"), QDateTime(LoginDate, QTime(8, 0))},
                        {QStringLiteral("c"), finished ? 1 : 0},
                        {QStringLiteral("s"), finished ? QStringLiteral("已审核") : QStringLiteral("未定")}};
    // The header goes in first and already has its final flag, so the lines of a finished ticket
    // are written under an audited header. Those lines go through executeOnAuditRoad instead of a
    // plain execute.
    con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, fstrMakePerson, "
                               "fdatMakeDate, fstrCustomerid, fstrCustomerName, fstrManualID) values "
                               "(:no, :s, '工单', :c, 0, '测试员', :d, 'C1', '美味食品', 'SG-7')"),
                p);
    // Line 1: 1000 of P1, 400 delivered at 0.5; line 2: 200 of P2 worth 90 without a price;
    // line 3: the customer's own paper for P1's inner part.
    testsupport::executeOnAuditRoad(con, QStringLiteral(
                    "insert into WorkbillProduct (GZD, fintOrder, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName, "
                    "fstrProductStyle, fstrproductUnit, fstrBj, fdblProductQuantity, fdbl3, fdblProductPrice, FdblProductMoney, "
                    "fdbl6, fstr6, fstr5, FstrMatId, FstrMatName, FstrMatWidth, FstrMatLength, fdblMatQty, fstrMatUnit, FstrThing) values "
                    "(:no, 1, 'C1', '美味食品', 'P1', '彩盒', 'A4', '个', '封面', 1000, 400, 0.5, 500, 13, 'X13', 'K-1', "
                    " 'M1', '铜版纸128g', '787', '1092', 1000, '张', '本厂纸'),"
                    "(:no, 2, 'C1', '美味食品', 'P2', '说明书', 'A5', '张', '内页', 200, 0, 0, 90, 0, 'X0', 'K-2', "
                    " 'M1', '铜版纸128g', '787', '1092', 500, '张', '本厂纸'),"
                    "(:no, 3, 'C1', '美味食品', 'P1', '彩盒', 'A4', '个', '内页', 1000, 0, 0.5, 500, 13, 'X13', 'K-1', "
                    " 'M1', '铜版纸128g', '787', '1092', 300, '张', '来料')"),
                {{QStringLiteral("no"), no}});
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkbillGx (GZD, fintOrder, fstr3, fstrBj, fstrGx, fdblCostMoney, fdblMoney) values "
                               "(:no, 1, '封面', '封面', '覆膜', 40, 10)"),
                {{QStringLiteral("no"), no}});
}

// An empty number starts a new ticket in edit mode; any other number opens that ticket. The result
// is nullptr when the window is not registered or has another class, so callers must test it.
simple::TManu_Printing_DocuFrm *openTicket(const QString &no)
{
    auto *w = qobject_cast<simple::TManu_Printing_DocuFrm *>(RegisteredDocumentWindow(QStringLiteral("TManu_Printing_DocuFrm")));
    if (!w)
        return nullptr;
    if (no.isEmpty()) {
        w->master()->append();
    } else {
        w->OpenBill(no);
    }
    return w;
}

// The statement must use the parameter :no. A result of -1 means no row came back, which differs
// from a count of 0, since select count(*) returns a row even when nothing matches.
int count(db::Connection &con, const QString &sql, const QString &no)
{
    auto r = con.exec(sql, {{QStringLiteral("no"), no}});
    return r.next() ? r.value(0).toInt() : -1;
}

// Gives -1 when there is no row. A sum over no matching lines still returns one row holding NULL,
// and that reads as 0, not -1.
double figure(db::Connection &con, const QString &sql, const QString &no)
{
    auto r = con.exec(sql, {{QStringLiteral("no"), no}});
    return r.next() ? r.value(0).toDouble() : -1;
}

QString text(db::Connection &con, const QString &sql, const QString &no)
{
    auto r = con.exec(sql, {{QStringLiteral("no"), no}});
    return r.next() ? r.value(0).toString() : QStringLiteral("<none>");
}

namespace {
// The next picker shown takes its first row by its OK button; the ticket is in front again
// before the pick is written, as after a modal dialog.
void pickFirstRow(ScriptedDialogService &dlg, QWidget *ticket)
{
    // Only installs the handler, so it has to be called before the click that opens a picker. OK
    // is looked up by object name, which lets one handler serve different picker classes; without
    // such a button the pick is rejected.
    dlg.onModal([ticket](QWidget *picker) {
        auto *ok = picker->findChild<QPushButton *>(QStringLiteral("BtnOk"));
        if (!ok)
            return int(QDialog::Rejected);
        picker->show();
        QTest::mouseClick(ok, Qt::LeftButton);
        picker->hide();
        testsupport::activate(ticket);
        return int(QDialog::Accepted);
    });
}
} // namespace

// Returns the number of the saved ticket, or an empty string when the window cannot be opened or
// brought to the front, or when it is still in edit after the save.
QString typeTicket(ScriptedDialogService &dlg, const QList<TypedLine> &lines)
{
    simple::TManu_Printing_DocuFrm *w = openTicket(QString());
    if (!w || !testsupport::activate(w))
        return {};
    pickFirstRow(dlg, w);
    if (auto *b = w->CustomerEdt->findChild<QToolButton *>())
        QTest::mouseClick(b, Qt::LeftButton);
    testsupport::activate(w);
    widgets::DataGrid *g = w->DBGridEh1;
    // Each line opens two pickers, product and material, and the customer adds one, so a ticket of
    // three lines arms pickFirstRow seven times.
    for (int row = 0; row < lines.size(); ++row) {
        const TypedLine &l = lines.at(row);
        // The first line needs no key press; each further one is started from the line above it.
        if (row > 0) {
            // Down from the last line starts the next one.
            testsupport::clickCell(g, row - 1, QStringLiteral("fstrBj"));
            testsupport::pressKey(Qt::Key_Down);
        }
        pickFirstRow(dlg, w);
        // The product is picked before part and quantity are typed, so the typed values are the
        // last ones written to the line.
        testsupport::clickCellButton(g, row, QStringLiteral("fstrProductName"));
        testsupport::typeIntoCell(g, row, QStringLiteral("fstrBj"), l.part);
        testsupport::typeIntoCell(g, row, QStringLiteral("fdblProductQuantity"), l.quantity);
        testsupport::typeIntoCell(g, row, QStringLiteral("FstrGx"), QStringLiteral("CTP"));
        pickFirstRow(dlg, w);
        testsupport::clickCellButton(g, row, QStringLiteral("FstrMatName"));
        // Sizes are typed after the material pick and only if given; an empty width or length
        // leaves the cell as the pick left it.
        if (!l.width.isEmpty())
            testsupport::typeIntoCell(g, row, QStringLiteral("FstrMatWidth"), l.width);
        if (!l.length.isEmpty())
            testsupport::typeIntoCell(g, row, QStringLiteral("FstrMatLength"), l.length);
        testsupport::typeIntoCell(g, row, QStringLiteral("fdblSumMachineQty"), l.sheets);
    }
    dlg.answerYesNo(true);
    QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
    const QString no = w->master()->value(QStringLiteral("GZD")).toString().trimmed();
    // Still being in edit means the save did not go through, so the number read above is not
    // handed out as that of a stored ticket.
    if (w->master()->isEditing())
        return {};
    return no;
}

} // namespace simplefixture
