/*
 * Runs the settlement dialog of receipts and payments against scratch databases and checks what it
 * leaves on the dialog, in the tables and on the voucher. Most tests add a bill, open the dialog
 * on it, enter a kind, account and amount, confirm, then read back the stored lines, the audited
 * and printed marks and the message shown. In these cases confirm() returns true when the bill was
 * audited, and false both for a refusal and for a stored line that leaves money still to settle.
 * The voucher printer, the audit step and the approval hand-off are replaceable hooks, so a test
 * sets the ones it needs before confirming. The last two tests leave the dialog out and check the
 * amount wording and the report templates directly.
 */
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "finance/Finan_Qathering_DocuUnt.h"
#include "finance/SettlementVoucher.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreview.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "tests/finance/SettleFixture.h"
#include "tests/support/AuditRoadFixture.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using namespace settlefixture;

namespace {

// Expected when an audit fails without giving a reason of its own; a reason, when there is one, is
// shown instead.
const QString kFailed = QStringLiteral("=====操作失败,请检查数据输入是否正确=====");

// Opens the settlement dialog as the receipt and payment windows do: by class name, public
// fields, then shown (here without a modal loop, so the test can act on it).
TFinan_Settle_DocuFrm *openDialog(bool receipt, const QString &billNo, double money)
{
    // Both class names have to yield a TFinan_Settle_DocuFrm. The qobject_cast at the end gives
    // null for another type, and the tests use the result directly.
    QWidget *w = EnsureRegisteredWindow(receipt ? QStringLiteral("TFinan_Qathering_DocuFrm") : QStringLiteral("TFinan_Payment2_DocuFrm"));
    // setProperty reports no error for an undeclared name, it just creates a dynamic property, so
    // these strings must match the dialog's property names letter by letter.
    w->setProperty("SettleBillNo", billNo);
    w->setProperty("SettleBillMoney", money);
    // This is not the maker stored on the money line: cashAndBankAuditPrintAndClose finds 测试员 with
    // id 1 there.
    w->setProperty("SettleMaker", QStringLiteral("制单员"));
    w->setProperty("PayerCaption", receipt ? QStringLiteral("华文印务") : QStringLiteral("纸业公司"));
    w->setProperty("CurrencyCaption", QStringLiteral("RMB"));
    w->show();
    return qobject_cast<TFinan_Settle_DocuFrm *>(w);
}

// The kind goes in first because it governs the account field. Cash empties and locks it, and 库存票据
// ends up with 应收票据 even though an empty account is written after it here (see
// billLineCarriesItsDetails).
void enter(TFinan_Settle_DocuFrm *d, const QString &kind, const QString &account, const QString &amount)
{
    d->KindEdt->setText(kind);
    d->AccountEdt->setText(account);
    d->MoneyEdt->setText(amount);
}

// Gives a null string when no message was shown, so a comparison with an expected text fails
// normally instead of calling last() on an empty list.
QString lastMessage(const ScriptedDialogService &dlg)
{
    const QStringList t = dlg.texts(Kind::Message);
    return t.isEmpty() ? QString() : t.last();
}

// Prints vouchers into PDF files of a folder and keeps their texts.
struct PdfPrinter
{
    // QTemporaryDir deletes the folder with its PDFs on destruction, so file checks have to run
    // while this object is alive.
    QTemporaryDir dir;
    // Grows together with files: the entry at an index is the text of the PDF at the same index.
    QStringList dumps;
    QStringList files;
    PdfPrinter()
    {
        // The lambda holds a pointer to this object, so the object must stay alive and in place
        // for as long as a confirm may print through it.
        finance::SetVoucherPrinter([this](const rpt::PreparedReport &pages, QString *error) {
            // Numbered from the vouchers already kept: the first is voucher1.pdf, the second
            // voucher2.pdf. A failed export adds nothing, so its number is used again.
            const QString path = dir.filePath(QStringLiteral("voucher%1.pdf").arg(files.size() + 1));
            // On failure the error text comes from exportPdf and neither list grows, which lets
            // the tests read files.size() as the number of vouchers really written.
            if (!rpt::exportPdf(pages, path, error))
                return false;
            files << path;
            dumps << pages.dump();
            return true;
        });
    }
};

} // namespace

class SettlementDialogTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after each data row, so every row starts with the
    // program folder on the source tree's resources and leaves it reset, even when the row fails.
    void init() { sys::setProgramFolder(testsupport::sourceResourcesFolder()); }
    void cleanup() { sys::setProgramFolder({}); }

    void cashAndBankAuditPrintAndClose_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("receipt");
        // Crosses both engines with both bill sides, which makes four rows such as "sqlite
        // receipt" and "postgres payment".
        for (auto [name, d] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            QTest::addRow("%s receipt", name) << int(d) << true;
            QTest::addRow("%s payment", name) << int(d) << false;
        }
    }
    // Settles 1000 in two parts, 600 cash and 400 by transfer, to show that the first confirm just
    // stores a line while the second stores, audits, prints and closes.
    void cashAndBankAuditPrintAndClose()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        QFETCH(bool, receipt);
        ScriptedDialogService dlg;
        PdfPrinter printer;
        const QString bill = receipt ? QStringLiteral("SKD0001") : QStringLiteral("FKD0001");
        addBill(con, receipt, bill, 1000);
        TFinan_Settle_DocuFrm *d = openDialog(receipt, bill, 1000);
        // TotalEdt shows what is still to settle with two decimals; MoneyEdt is preset to the same
        // amount without padding, so the user can confirm it as it stands.
        QCOMPARE(d->TotalEdt->text(), QStringLiteral("1000.00"));
        QCOMPARE(d->MoneyEdt->text(), QStringLiteral("1000"));

        enter(d, QStringLiteral("现金"), QString(), QStringLiteral("600"));
        // False is not a failure here: the 600 is stored, 1000 - 600 = 400.00 remains, the amount
        // field is emptied for the next part and the bill stays unaudited.
        QVERIFY(!d->confirm());
        QCOMPARE(lines(con, bill, receipt), QStringList{QStringLiteral("现金:600")});
        QCOMPARE(d->TotalEdt->text(), QStringLiteral("400.00"));
        QVERIFY(d->MoneyEdt->text().isEmpty());
        QVERIFY(!audited(con, receipt, bill));
        QVERIFY(d->isVisible());

        // 600 + 400 reaches the 1000 exactly, and that is what lets this confirm go on to the
        // audit.
        enter(d, QStringLiteral("转账"), QStringLiteral("工商银行"), QStringLiteral("400"));
        QVERIFY(d->confirm());
        QCOMPARE(lines(con, bill, receipt), (QStringList{QStringLiteral("现金:600"), QStringLiteral("转账:400")}));
        QVERIFY(audited(con, receipt, bill));
        QVERIFY(!d->isVisible());
        // One voucher covers the whole bill, not one per line.
        QCOMPARE(printer.files.size(), 1);
        QVERIFY(QFileInfo(printer.files.first()).size() > 0);
        const QString dump = printer.dumps.first();
        // The capitals spell 1000, the bill's amount, and not the 400 of the line entered last.
        QVERIFY2(dump.contains(QStringLiteral("壹仟元整")), qPrintable(dump));
        QVERIFY2(dump.contains(bill), qPrintable(dump));
        QVERIFY2(dump.contains(receipt ? QStringLiteral("华文印务") : QStringLiteral("纸业公司")), qPrintable(dump));
        QVERIFY2(dump.contains(receipt ? QStringLiteral("五月货款") : QStringLiteral("纸款")), qPrintable(dump));
        QVERIFY(printed(con, receipt, bill));
        // Neither the partial step nor the completed one shows a message.
        QVERIFY(dlg.texts(Kind::Message).isEmpty());
        // The line's other columns: maker (name and user id), payer, account.
        QCOMPARE(scalar(con, QStringLiteral("select fstrMakePerson || '/' || fstrMakePersonID || '/' || fstrMemo || '/' || "
                                            "CwBankName from WasteBook where BillNo = :no and CwName = '转账'"),
                        {{QStringLiteral("no"), bill}})
                     .toString(),
                 QStringLiteral("测试员/1/") + (receipt ? QStringLiteral("华文印务") : QStringLiteral("纸业公司"))
                     + QStringLiteral("/工商银行"));
    }

    // Without a printer the ✓ audits and opens the voucher in the preview instead of failing;
    // a print from there marks it printed.
    void noPrinterOpensThePreview_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("receipt");
        QTest::addRow("sqlite receipt") << int(db::Dialect::SQLite) << true;
        QTest::addRow("postgres payment") << int(db::Dialect::PostgreSQL) << false;
    }
    void noPrinterOpensThePreview()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        QFETCH(bool, receipt);
        // Removes any printer function set earlier, so that the next check answers for the
        // computer itself. With a real printer the preview would not be reached, hence the skip.
        finance::SetVoucherPrinter(nullptr);
        if (finance::VoucherPrinterAvailable())
            QSKIP("this computer has a printer");
        ScriptedDialogService dlg;
        QTemporaryDir out;
        QString shown, dump;
        // Has to be installed before the click, because the preview is run modally from within it.
        // The class name is noted for whatever window arrives, so a wrong one fails the later
        // comparison by name.
        dlg.onModal([&](QWidget *w) {
            shown = QLatin1String(w->metaObject()->className());
            if (auto *preview = qobject_cast<rpt::TReportPreviewFrm *>(w)) {
                dump = preview->prepared().dump();
                // This print from the preview is what the printed mark checked at the end depends
                // on; the confirm alone has no printer to send the voucher to.
                preview->printToPdfFile(out.filePath(QStringLiteral("voucher.pdf")));
            }
            // 0 equals QDialog::Rejected. The audit still stands afterwards, so closing the
            // preview does not undo it.
            return 0;
        });
        const QString bill = receipt ? QStringLiteral("SKD0021") : QStringLiteral("FKD0021");
        addBill(con, receipt, bill, 1000);
        TFinan_Settle_DocuFrm *d = openDialog(receipt, bill, 1000);
        // A ticked box would suppress the voucher and with it the preview, so the test first makes
        // sure it starts clear.
        QVERIFY(!d->NoPrintChk->isChecked());
        enter(d, QStringLiteral("现金"), QString(), QStringLiteral("1000"));
        // Clicks the button instead of calling confirm(), so the button's connection is covered as
        // well.
        QTest::mouseClick(d->OkBtn, Qt::LeftButton);
        QVERIFY(audited(con, receipt, bill));
        QVERIFY(!d->isVisible());
        QCOMPARE(dlg.texts(Kind::Error), QStringList());
        QCOMPARE(shown, QStringLiteral("rpt::TReportPreviewFrm"));
        QVERIFY2(dump.contains(bill), qPrintable(dump));
        QVERIFY2(dump.contains(QStringLiteral("壹仟元整")), qPrintable(dump));
        QVERIFY2(dump.contains(receipt ? QStringLiteral("华文印务") : QStringLiteral("纸业公司")), qPrintable(dump));
        QVERIFY(QFileInfo(out.filePath(QStringLiteral("voucher.pdf"))).size() > 0);
        QVERIFY(printed(con, receipt, bill));
    }

    void overRangeRemovesOnlyTheNewLine_data() { testsupport::addEngineRows(); }
    // Tries to add 500 to a bill of 1000 that already has 600. The sum of 1100 is over the amount,
    // so the new line must go while the old one of the same kind stays.
    void overRangeRemovesOnlyTheNewLine()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        PdfPrinter printer;
        addBill(con, true, QStringLiteral("SKD0002"), 1000);
        TFinan_Settle_DocuFrm *d = openDialog(true, QStringLiteral("SKD0002"), 1000);
        enter(d, QStringLiteral("现金"), QString(), QStringLiteral("600"));
        // Returns false as a partial settlement does; the line it stores is checked further down.
        d->confirm();
        enter(d, QStringLiteral("现金"), QString(), QStringLiteral("500"));
        QVERIFY(!d->confirm());
        QCOMPARE(lastMessage(dlg), QStringLiteral("超出付款范围"));
        // The earlier line of the same kind stays; only the one just added is gone.
        QCOMPARE(lines(con, QStringLiteral("SKD0002")), QStringList{QStringLiteral("现金:600")});
        // Still 1000 - 600: the refused 500 has not been taken off, and the dialog's own list is
        // back to one row too.
        QCOMPARE(d->TotalEdt->text(), QStringLiteral("400.00"));
        QCOMPARE(d->LinesQry->recordCount(), 1);
        QVERIFY(!audited(con, true, QStringLiteral("SKD0002")));
        QVERIFY(printer.files.isEmpty());
    }

    void deleteRemovesOnlyTheCurrentLine_data() { testsupport::addEngineRows(); }
    // Uses two lines that differ only in amount, plus a line on another bill, so that deleting by
    // kind, or without regard to the bill, would be noticed.
    void deleteRemovesOnlyTheCurrentLine()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        addBill(con, true, QStringLiteral("SKD0003"), 1000);
        addLine(con, QStringLiteral("SKD0003"), QStringLiteral("现金"), 300);
        addLine(con, QStringLiteral("SKD0003"), QStringLiteral("现金"), 200);
        addLine(con, QStringLiteral("SKD0004"), QStringLiteral("现金"), 50);
        TFinan_Settle_DocuFrm *d = openDialog(true, QStringLiteral("SKD0003"), 1000);
        QCOMPARE(d->LinesQry->recordCount(), 2);
        // Deletion works on the row the dataset stands on, here the second line of 200, so it has
        // to be positioned first.
        d->LinesQry->last();
        d->deleteCurrentLine();
        QCOMPARE(lines(con, QStringLiteral("SKD0003")), QStringList{QStringLiteral("现金:300")});
        QCOMPARE(lines(con, QStringLiteral("SKD0004")), QStringList{QStringLiteral("现金:50")});
        QCOMPARE(d->LinesQry->recordCount(), 1);
        // The figure opens at the full 1000.00 even though lines are already stored, and deleting
        // gives back the line's 200: 1000 + 200 = 1200.00.
        QCOMPARE(d->TotalEdt->text(), QStringLiteral("1200.00"));
        // Lines that do not reach the amount keep the dialog open.
        d->reject();
        // The sum in the message is taken from the stored lines, 300.00 after the deletion, and
        // not from TotalEdt, which shows 1200.00 at this moment.
        QCOMPARE(lastMessage(dlg), QStringLiteral("付款总额不正确,请删除相应的记录,详情:明细合计300.00,单据总额1000.00"));
        QVERIFY(d->isVisible());
        // With the last line gone the dialog may close. A bill without lines counts as not yet
        // settled, while a sum between nothing and the amount blocks closing.
        d->LinesQry->first();
        d->deleteCurrentLine();
        d->reject();
        QVERIFY(!d->isVisible());
    }

    void matchingLinesAuditWithoutNewLine_data() { testsupport::addEngineRows(); }
    // Covers a bill whose lines already add up, 500 + 300 = 800, but which is not yet audited, as
    // after a failed audit.
    void matchingLinesAuditWithoutNewLine()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        PdfPrinter printer;
        addBill(con, false, QStringLiteral("FKD0005"), 800);
        addLine(con, QStringLiteral("FKD0005"), QStringLiteral("现金"), 500, false);
        addLine(con, QStringLiteral("FKD0005"), QStringLiteral("现金"), 300, false);
        TFinan_Settle_DocuFrm *d = openDialog(false, QStringLiteral("FKD0005"), 800);
        // Lines of an earlier showing appear; the figure to enter starts again at the amount.
        QCOMPARE(d->TotalEdt->text(), QStringLiteral("800.00"));
        QCOMPARE(d->LinesQry->recordCount(), 2);
        // If this were added, the lines would reach 1600 against 800. As the stored lines already
        // match, confirm goes straight to the audit and the count stays at two.
        enter(d, QStringLiteral("现金"), QString(), QStringLiteral("800"));
        QVERIFY(d->confirm());
        QCOMPARE(lines(con, QStringLiteral("FKD0005"), false).size(), 2);
        QVERIFY(audited(con, false, QStringLiteral("FKD0005")));
        QCOMPARE(printer.files.size(), 1);
    }

    // A refund: negative lines add up to the negative amount; the voucher prints "-" and capitals.
    void refundSettlesByNegativeLines_data() { testsupport::addEngineRows(); }
    // The range check has to follow the sign of the amount. A bare "sum > amount" would refuse the
    // first -60, since -60 > -100, and let -110 through.
    void refundSettlesByNegativeLines()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        PdfPrinter printer;
        addBill(con, true, QStringLiteral("SKD0012"), -100);
        TFinan_Settle_DocuFrm *d = openDialog(true, QStringLiteral("SKD0012"), -100);
        enter(d, QStringLiteral("现金"), QString(), QStringLiteral("-60"));
        QVERIFY(!d->confirm());
        // -60 - 50 = -110 lies beyond -100, so this line is refused and removed again.
        enter(d, QStringLiteral("现金"), QString(), QStringLiteral("-50"));
        QVERIFY(!d->confirm());
        QCOMPARE(lastMessage(dlg), QStringLiteral("超出付款范围"));
        // -60 - 40 lands exactly on -100 and completes the refund.
        enter(d, QStringLiteral("现金"), QString(), QStringLiteral("-40"));
        QVERIFY(d->confirm());
        QCOMPARE(lines(con, QStringLiteral("SKD0012")), (QStringList{QStringLiteral("现金:-60"), QStringLiteral("现金:-40")}));
        QCOMPARE(printer.dumps.size(), 1);
        QVERIFY2(printer.dumps.first().contains(QStringLiteral("-壹佰元整")), qPrintable(printer.dumps.first()));
    }

    void noPrintAuditsUnmarked_data() { testsupport::addEngineRows(); }
    // Shows that the printed mark follows an actual print: with the box ticked the bill is audited
    // and the dialog succeeds, yet no voucher is made and the mark stays off.
    void noPrintAuditsUnmarked()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        PdfPrinter printer;
        addBill(con, true, QStringLiteral("SKD0006"), 250.5);
        TFinan_Settle_DocuFrm *d = openDialog(true, QStringLiteral("SKD0006"), 250.5);
        // Must be ticked before confirm(), which audits and prints in the same call.
        d->NoPrintChk->setChecked(true);
        enter(d, QStringLiteral("现金"), QString(), QStringLiteral("250.5"));
        QVERIFY(d->confirm());
        QVERIFY(audited(con, true, QStringLiteral("SKD0006")));
        QVERIFY(!printed(con, true, QStringLiteral("SKD0006")));
        QVERIFY(printer.files.isEmpty());
        // Puts the box back to the cleared state that noPrinterOpensThePreview expects when it
        // opens the dialog.
        d->NoPrintChk->setChecked(false);
    }

    // The audit's answer decides: a refusal, or an audit function that audited nothing, shows the
    // failure and keeps the dialog, without voucher or printed mark.
    void failingAuditKeepsTheDialog_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<int>("returnValue");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        for (auto [name, d] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            // Return value 1 is a refusal. Without a reason the general failure text is shown.
            QTest::addRow("%s refused", name) << int(d) << 1 << QString() << kFailed;
            const QString reason = QStringLiteral("票据号码重复,详情:收款单 单号SKD0001 票据号码P1,已在应收票据中");
            // A reason given by the audit has to reach the user unchanged, so the same string
            // serves as answer and as expected message.
            QTest::addRow("%s refused with reason", name) << int(d) << 1 << reason << reason;
            // Return value 0 with an empty answer looks like success, but the bill is still
            // unaudited. The dialog therefore cannot rely on the return value alone.
            QTest::addRow("%s nothing audited", name) << int(d) << 0 << QString() << kFailed;
        }
    }
    void failingAuditKeepsTheDialog()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        QFETCH(int, returnValue);
        QFETCH(QString, answer);
        QFETCH(QString, message);
        ScriptedDialogService dlg;
        PdfPrinter printer;
        QStringList calls;
        // Stands in for the audit: it notes the request, writes nothing to the database and
        // returns the row's answer. It refers to this test's locals, so it must be replaced before
        // they go out of scope.
        SetBillAuditStep([&](const BillAuditRequest &r) {
            calls << r.billType + QLatin1Char('/') + r.billNo + QLatin1Char('/') + r.flag;
            return BillAuditResult{returnValue, answer};
        });
        addBill(con, true, QStringLiteral("SKD0007"), 100);
        TFinan_Settle_DocuFrm *d = openDialog(true, QStringLiteral("SKD0007"), 100);
        enter(d, QStringLiteral("现金"), QString(), QStringLiteral("100"));
        QVERIFY(!d->confirm());
        // One call for one confirm, with bill type, bill number and flag 1 in the request.
        QCOMPARE(calls, QStringList{QStringLiteral("SKD/SKD0007/1")});
        QCOMPARE(lastMessage(dlg), message);
        QVERIFY(d->isVisible());
        QVERIFY(!audited(con, true, QStringLiteral("SKD0007")));
        QVERIFY(!printed(con, true, QStringLiteral("SKD0007")));
        QVERIFY(printer.files.isEmpty());
        // The lines stay and match: a later confirm audits again.
        QCOMPARE(lines(con, QStringLiteral("SKD0007")), QStringList{QStringLiteral("现金:100")});
        d->NoPrintChk->setChecked(false);
        // Puts the regular audit back. The stored 100 already matches the bill, so the next
        // confirm audits without adding a second line, and the count stays at one.
        SetBillAuditStep(nullptr);
        enter(d, QStringLiteral("现金"), QString(), QStringLiteral("100"));
        QVERIFY(d->confirm());
        QVERIFY(audited(con, true, QStringLiteral("SKD0007")));
        QCOMPARE(lines(con, QStringLiteral("SKD0007")).size(), 1);
    }

    void approvalModelsGoToTheHandOff_data() { testsupport::addEngineRows(); }
    // An answer in the form "[id]name|" with return value 0 offers approval models. The bill then
    // goes to the approval hand-off, so no voucher is printed and no printed mark is set.
    void approvalModelsGoToTheHandOff()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        PdfPrinter printer;
        SetBillAuditStep([](const BillAuditRequest &) { return BillAuditResult{0, QStringLiteral("[MB01]大额收款|")}; });
        QStringList handedOff;
        // Replaces the hand-off with a recorder. The bill number is the one thing it receives, so
        // the chosen model has to travel another way, which is the Base_CheckTemp row read below.
        SetApprovalHandOffStep([&](const QString &bill) {
            handedOff << bill;
            return 1;
        });
        addBill(con, true, QStringLiteral("SKD0008"), 100);
        TFinan_Settle_DocuFrm *d = openDialog(true, QStringLiteral("SKD0008"), 100);
        enter(d, QStringLiteral("现金"), QString(), QStringLiteral("100"));
        d->confirm();
        QCOMPARE(handedOff, QStringList{QStringLiteral("SKD0008")});
        // MB01 is the part between the brackets of the answer, without the name that follows it.
        QCOMPARE(scalar(con, QStringLiteral("select fstrCheckMbid from Base_CheckTemp where fstrBillNumber = 'SKD0008'")).toString(),
                 QStringLiteral("MB01"));
        QVERIFY(printer.files.isEmpty());
        QVERIFY(!printed(con, true, QStringLiteral("SKD0008")));
    }

    // Confirm's checks in their order; each stops before anything is written.
    void checksInOrder_data()
    {
        // Each row fills in just enough to get past the checks before the one it aims at. Plain
        // literals are fine for the QString columns, since Qt Test converts them from UTF-8.
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<bool>("due");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("no kind") << true << "" << "" << "" << "" << false << "" << "请选择收款类型";
        QTest::newRow("no account") << true << "转账" << "" << "" << "" << false << "" << "请选择入帐";
        QTest::newRow("bill without number") << true << "汇票" << "应收票据" << "" << "" << false << "" << "请选择输入号码";
        QTest::newRow("bill without memo") << true << "汇票" << "应收票据" << "HP01" << "" << false << "" << "请输入票据备注";
        QTest::newRow("bill without due date") << true << "汇票" << "应收票据" << "HP01" << "承兑" << false << "" << "请输入票据到期日期";
        // HELD1 is a bill already held in CwBalanceDetail, while LINE1 in the next row exists just
        // on another receipt's money line. Both count as duplicates and give the same wording.
        QTest::newRow("bill number held") << true << "汇票" << "应收票据" << "HELD1" << "承兑" << true << "5"
                                         << "票据号码重复,详情:票据号码HELD1已在应收票据中";
        QTest::newRow("bill number on a line") << true << "汇票" << "应收票据" << "LINE1" << "承兑" << true << "5"
                                              << "票据号码重复,详情:票据号码LINE1已在应收票据中";
        QTest::newRow("bill without amount") << true << "汇票" << "应收票据" << "HP01" << "承兑" << true << "" << "金额不为空";
        // A single blank counts as no amount. Cash needs no account, so the check of the amount is
        // the next one to stop it.
        QTest::newRow("cash without amount") << true << "现金" << "" << "" << "" << false << " " << "金额不为空";
        // Most payment rows carry an amount of 5, so the message can only come from the check of
        // the field left empty.
        QTest::newRow("payment no kind") << false << "" << "" << "" << "" << false << "5" << "请选择收款类型";
        QTest::newRow("payment no account") << false << "转账" << "" << "" << "" << false << "5" << "请选择入帐";
        // A payment asks to choose a bill number where a receipt asks to type one in, and does so
        // for 应付票据 as well as for 应收票据.
        QTest::newRow("payment bill no number") << false << "汇票" << "应付票据" << "" << "" << false << "5" << "请选择票据号码";
        QTest::newRow("payment held bill no number") << false << "汇票" << "应收票据" << "" << "" << false << "5" << "请选择票据号码";
        QTest::newRow("payment no amount") << false << "转账" << "工商银行" << "" << "" << false << "" << "金额不为空";
    }
    // Plays one row through the dialog on SQLite. The two inserts prepare the duplicate numbers
    // for the rows that need them.
    void checksInOrder()
    {
        testsupport::ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        QFETCH(bool, receipt);
        QFETCH(QString, kind);
        QFETCH(QString, account);
        QFETCH(QString, number);
        QFETCH(QString, memo);
        QFETCH(bool, due);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        ScriptedDialogService dlg;
        const QString bill = receipt ? QStringLiteral("SKD0009") : QStringLiteral("FKD0009");
        addBill(con, receipt, bill, 10);
        con.execute(QStringLiteral("insert into CwBalanceDetail (CwNo, CwBankName, CwNoMoney) values ('HELD1', '应收票据', 5)"));
        con.execute(QStringLiteral("insert into WasteBook (BillNo, CwName, CwBankName, CwNo, CwInMoney) values ('SKD0099', '汇票', "
                                   "'应收票据', 'LINE1', 5)"));
        TFinan_Settle_DocuFrm *d = openDialog(receipt, bill, 10);
        enter(d, kind, account, amount);
        d->NumberEdt->setText(number);
        // The memo and due date fields are used only if the dialog has them; the payment rows
        // leave both columns empty.
        if (d->PjMemoEdt)
            d->PjMemoEdt->setText(memo);
        // The editor's minimum date stands for "not entered", and the row without a due date
        // relies on confirm reading it that way.
        if (d->DueDateEdt)
            d->DueDateEdt->setDate(due ? QDate(2027, 3, 1) : d->DueDateEdt->minimumDate());
        QVERIFY(!d->confirm());
        // Comparing the whole list proves that exactly one message appeared, so the checks stop at
        // the first that fails.
        QCOMPARE(dlg.texts(Kind::Message), QStringList{message});
        QVERIFY(lines(con, bill, receipt).isEmpty());
    }

    // The money lines of an audited bill are what its audit booked: the dialog neither adds nor
    // deletes one, and says so in the words the server refuses with.
    void auditedBillKeepsItsLines_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<bool>("receipt");
        for (auto [name, d] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            QTest::addRow("%s receipt", name) << int(d) << true;
            QTest::addRow("%s payment", name) << int(d) << false;
        }
    }
    void auditedBillKeepsItsLines()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        QFETCH(bool, receipt);
        ScriptedDialogService dlg;
        const QString bill = receipt ? QStringLiteral("SKD0030") : QStringLiteral("FKD0030");
        // %1 stays open in the text and is filled later with 增加 for adding and 删除 for deleting.
        const QString words = (receipt ? QStringLiteral("收款单:") : QStringLiteral("付款单:")) + bill + QStringLiteral("已审核,不能%1明细");
        addBill(con, receipt, bill, 1000);
        addLine(con, bill, QStringLiteral("现金"), 300, receipt);
        // Sets the audited mark directly instead of confirming, which leaves a bill that is
        // audited although its lines cover just 300 of 1000. The column holding the bill number is
        // called SKD on receipts and FKD on payments.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update %1 set fbitIsCheck = 1 where %2 = :b")
                                                 .arg(receipt ? QStringLiteral("SaleSettleMaster") : QStringLiteral("StockSettleMaster"),
                                                      receipt ? QStringLiteral("SKD") : QStringLiteral("FKD")),
                                        {{QStringLiteral("b"), bill}});
        const QStringList before = lines(con, bill, receipt);
        QCOMPARE(before, QStringList{QStringLiteral("现金:300")});
        TFinan_Settle_DocuFrm *d = openDialog(receipt, bill, 1000);
        // 300 + 700 would complete the bill exactly, so neither the range check nor a missing
        // field can be what refuses it.
        enter(d, QStringLiteral("现金"), QString(), QStringLiteral("700"));
        QTest::mouseClick(d->OkBtn, Qt::LeftButton);
        QCOMPARE(lastMessage(dlg), words.arg(QStringLiteral("增加")));
        QCOMPARE(lines(con, bill, receipt), before);
        d->LinesQry->first();
        // Goes through the menu action and not deleteCurrentLine(), so the refusal is checked on
        // the path a user takes.
        d->DelAct->trigger(); // the lines' menu item 删除
        QCOMPARE(lastMessage(dlg), words.arg(QStringLiteral("删除")));
        QCOMPARE(lines(con, bill, receipt), before);
        QCOMPARE(d->LinesQry->recordCount(), 1);
        QVERIFY(dlg.texts(Kind::Error).isEmpty());
    }

    // A bill of exchange received: number, memo, due date and endorsement go onto its line.
    void billLineCarriesItsDetails()
    {
        testsupport::ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        addBill(con, true, QStringLiteral("SKD0010"), 500);
        TFinan_Settle_DocuFrm *d = openDialog(true, QStringLiteral("SKD0010"), 500);
        enter(d, QStringLiteral("库存票据"), QString(), QStringLiteral("200"));
        // enter() passed an empty account, so this value comes from the kind, and the field is
        // locked to keep it.
        QCOMPARE(d->AccountEdt->text(), QStringLiteral("应收票据"));
        QVERIFY(!d->AccountEdt->isEnabled());
        d->NumberEdt->setText(QStringLiteral("HP001"));
        // The surrounding blanks are there on purpose: the stored name must come out trimmed.
        d->PjMemoEdt->setText(QStringLiteral(" 银行承兑 "));
        d->DueDateEdt->setDate(QDate(2027, 3, 1));
        d->EndorseChk->setChecked(true);
        // 200 of 500 is a partial settlement, so the line is stored while the bill stays open and
        // unaudited.
        QVERIFY(!d->confirm());
        // Joining with || gives null as soon as one column is null, so this one comparison also
        // proves that all five were written. The ticked endorsement is stored as -1, and substr
        // cuts a possible time off the due date.
        QCOMPARE(scalar(con, QStringLiteral("select CwBankName || '|' || CwNo || '|' || fstrPjName || '|' || fstr1 || '|' || "
                                            "substr(fdatDq, 1, 10) from WasteBook where BillNo = 'SKD0010'"))
                     .toString(),
                 QStringLiteral("应收票据|HP001|银行承兑|-1|2027-03-01"));
        // Cash clears and locks the bill's details.
        d->KindEdt->setText(QStringLiteral("现金"));
        QVERIFY(d->NumberEdt->text().isEmpty() && !d->NumberEdt->isEnabled());
        QVERIFY(d->AccountEdt->text().isEmpty() && !d->AccountEdt->isEnabled());
        QVERIFY(!d->DueDateEdt->isEnabled() && !d->EndorseChk->isEnabled());
        d->EndorseChk->setChecked(false);
        d->LinesQry->first();
        d->deleteCurrentLine();
    }

    // The kinds and accounts lists come from the server's list functions; a pick writes the name.
    void dropDownListsPick()
    {
        // The lists are read from functions on the server, so this test needs PostgreSQL and is
        // skipped without it.
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        con.execute(QStringLiteral("insert into SettleStyle (SSCode, SSName) values ('01', '现金'), ('02', '转账'), ('03', '汇票')"));
        con.execute(QStringLiteral("insert into Bank (Banks, BankName) values ('B1', '工商银行')"));
        addBill(con, false, QStringLiteral("FKD0011"), 10);
        TFinan_Settle_DocuFrm *d = openDialog(false, QStringLiteral("FKD0011"), 10);
        d->NumberEdt->setText(QStringLiteral("x"));
        // List 1 offers the kinds, list 2 further down the accounts; both share one grid.
        d->showList(1);
        QVERIFY(d->ListGrd->isVisible());
        db::DataSet *rows = d->ListGrd->dataSet();
        // At least three and not exactly three, so that kinds the schema may bring along do not
        // break the test.
        QVERIFY(rows && rows->recordCount() >= 3);
        // The name to pick is in the first column. Its field name is taken from the dataset, so
        // the test does not depend on what the server function calls it.
        QVERIFY(rows->locate(rows->field(0)->name(), QStringLiteral("汇票")));
        d->pickListRow();
        QCOMPARE(d->KindEdt->text(), QStringLiteral("汇票"));
        QVERIFY(!d->ListGrd->isVisible());
        d->showList(2);
        // Fetched again because the grid now shows another list, and the earlier pointer may no
        // longer be the one in use.
        rows = d->ListGrd->dataSet();
        QStringList accounts;
        for (rows->first(); !rows->eof(); rows->next())
            accounts << rows->field(0)->asString();
        // 应付票据 is offered although just 工商银行 was inserted into Bank, so the list has to hold more
        // than the bank table's own rows.
        QVERIFY2(accounts.contains(QStringLiteral("应付票据")) && accounts.contains(QStringLiteral("工商银行")),
                 qPrintable(accounts.join(u',')));
        QVERIFY(rows->locate(rows->field(0)->name(), QStringLiteral("应付票据")));
        d->pickListRow();
        QCOMPARE(d->AccountEdt->text(), QStringLiteral("应付票据"));
        QVERIFY(d->NumberEdt->isEnabled());
    }

    // A bill of exchange received on a receipt is held once the receipt is audited, offered by
    // the payment's number picker, and no longer offered once a payment has passed it on.
    void billReceivedThenPassedOn()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        PdfPrinter printer;
        addBill(con, true, QStringLiteral("SKD0020"), 500);
        TFinan_Settle_DocuFrm *r = openDialog(true, QStringLiteral("SKD0020"), 500);
        enter(r, QStringLiteral("汇票"), QStringLiteral("应收票据"), QStringLiteral("500"));
        r->NumberEdt->setText(QStringLiteral("HP9"));
        r->PjMemoEdt->setText(QStringLiteral("银行承兑"));
        // Counted from the login date and not fixed, so the due date stays three months ahead
        // whenever the test runs.
        r->DueDateEdt->setDate(LoginDate.addMonths(3));
        QVERIFY(r->confirm());
        QVERIFY(audited(con, true, QStringLiteral("SKD0020")));

        auto heldBills = [&] {
            QStringList listed;
            dlg.onModal([&](QWidget *w) {
                auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(w);
                picker->FormShow();
                db::DataSet *ds = picker->dataSet();
                for (ds->first(); !ds->eof(); ds->next())
                    listed << ds->value(QStringLiteral("CwNo")).toString();
                return int(QDialog::Accepted);
            });
            return listed;
        };
        // Same amount as the bill of exchange, so passing it on settles the payment with a single
        // line.
        addBill(con, false, QStringLiteral("FKD0020"), 500);
        TFinan_Settle_DocuFrm *p = openDialog(false, QStringLiteral("FKD0020"), 500);
        p->KindEdt->setText(QStringLiteral("汇票"));
        p->AccountEdt->setText(QStringLiteral("应收票据"));
        // On a payment, 应收票据 means handing on a bill already held, so its number can be picked
        // from a list.
        QVERIFY(p->NumberBtn->isEnabled());
        QStringList listed = heldBills();
        p->pickStorageBill();
        QCOMPARE(listed, QStringList{QStringLiteral("HP9")});
        QCOMPARE(p->NumberEdt->text(), QStringLiteral("HP9"));
        p->MoneyEdt->setText(QStringLiteral("500"));
        QVERIFY(p->confirm());
        QVERIFY(audited(con, false, QStringLiteral("FKD0020")));
        // One voucher for the receipt and one for the payment.
        QCOMPARE(printer.files.size(), 2);

        // Looks at the list once more after the payment's audit. FormShow() is called by hand to
        // load the rows, since the window itself is not opened here.
        auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_StorageBillFrm")));
        picker->FormShow();
        QVERIFY(!picker->dataSet()->locate(QStringLiteral("CwNo"), QStringLiteral("HP9")));
    }

    void voucherCapital_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("capital");
        QTest::newRow("whole") << 1000.0 << "1000" << "壹仟元整";
        QTest::newRow("cents") << 1000.5 << "1000.5" << "壹仟元伍角整";
        // Zero still needs a unit and an ending, so it reads 零元整 and not an empty text.
        QTest::newRow("zero") << 0.0 << "0" << "零元整";
        QTest::newRow("negative") << -3.0 << "-3" << "-叁元整";
        // Below one yuan the wording starts at the cents, without a 零元 in front. -0.05 has no
        // exact binary value, so the conversion must not let the remainder show.
        QTest::newRow("negative cents") << -0.05 << "-0.05" << "-伍分整";
    }
    void voucherCapital()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QFETCH(QString, capital);
        QCOMPARE(finance::AmountText(amount), text);
        QCOMPARE(finance::VoucherCapital(amount), capital);
    }

    // Both templates carry every memo the vouchers fill, and a negative amount prints "-" and
    // the capitals on both, the amount with its two decimals and the checker.
    void templatesCarryTheVoucherMemos_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::newRow("SKD") << true;
        QTest::newRow("FKD") << false;
    }
    void templatesCarryTheVoucherMemos()
    {
        QFETCH(bool, receipt);
        rpt::Report r;
        QString error;
        // Reads the templates from the source tree through TAVREL_SOURCE_DIR, independent of the
        // program folder that init() sets.
        const QString file = QDir(qEnvironmentVariable("TAVREL_SOURCE_DIR"))
                                 .filePath(receipt ? QStringLiteral("resources/ReportFile/SKD.rmf") : QStringLiteral("resources/ReportFile/FKD.rmf"));
        QVERIFY2(r.loadFromFile(file, &error), qPrintable(error));
        QStringList memos{QStringLiteral("RptTitle"), QStringLiteral("RptAdd"), QStringLiteral("RptTel"), QStringLiteral("MakeMemo"),
                          QStringLiteral("Fs"), QStringLiteral("customerMemo"), QStringLiteral("money"), QStringLiteral("moneybig"),
                          QStringLiteral("memo")};
        // The two templates name their bill number and date memos differently, so each side checks
        // its own pair.
        memos << (receipt ? QStringList{QStringLiteral("SKD"), QStringLiteral("riqiMemo")}
                          : QStringList{QStringLiteral("FKD"), QStringLiteral("Memo7")});
        // setObjectText returning false fails the test with the name of the memo concerned, which
        // makes a template that lost or renamed one easy to trace.
        for (const QString &m : memos)
            QVERIFY2(r.setObjectText(m, QStringLiteral("x")), qPrintable(m));
        QVERIFY(r.setObjectPicture(QStringLiteral("titleicon"), QImage(4, 4, QImage::Format_RGB32)));

        finance::VoucherTexts t;
        t.receipt = receipt;
        t.billNo = QStringLiteral("B-1");
        // Chosen to exercise sign, thousands separator and decimals together: it must print as
        // -1,250.00, followed by 元 on the payment voucher.
        t.amount = -1250;
        t.payer = QStringLiteral("退款客户");
        t.makeDate = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
        t.mode = QStringLiteral("现金");
        t.checkPerson = QStringLiteral("王会计");
        // Overwrites the "x" written into the memos above, so what is checked next comes from the
        // voucher texts.
        finance::FillVoucher(r, t);
        // The checks read the prepared pages and not the template, so they see what would be
        // printed.
        const QString dump = r.prepare().dump();
        QVERIFY2(dump.contains(QStringLiteral("-壹仟贰佰伍拾元整")), qPrintable(dump));
        // The minus sign is the one mark of a negative amount; the word 负 must not appear anywhere
        // on the voucher.
        QVERIFY2(!dump.contains(QStringLiteral("负")), qPrintable(dump));
        // The amount with the money's decimals, and the checker of the audited bill.
        QVERIFY2(dump.contains(receipt ? QStringLiteral("\"-1,250.00") : QStringLiteral("\"-1,250.00元")), qPrintable(dump));
        QVERIFY2(dump.contains(QStringLiteral("审核：王会计")), qPrintable(dump));
        QVERIFY2(dump.contains(QStringLiteral("2026-12-01")), qPrintable(dump));
    }
};

// The moc file has to be included below because the Q_OBJECT class is defined in this .cpp and not
// in a header.
TAVREL_TEST(SettlementDialogTest);
#include "SettlementDialogTest.moc"
