#pragma once
// Receipts, payments and the open items they write off, written straight into a migrated
// PostgreSQL database, and the figures the settlement audits keep.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Connection;
}

namespace financefixture {

// Customer C1 and supplier S1 with their open items:
//   CustomerINIT C1: Fdbl1 300 (invoice basis), fdblbalancewai 500 (delivery basis)
//   CKD1 audited delivery note of 1000 (fdblwq2 = fdblwq3 = 1000), SSD1 audited invoice of 800
//   SKD0 audited receipt of C1 with an advance of 200 not yet used (cash 200)
//   SupplyINIT S1: Fdbl1 400 (invoice basis), fdblbalancewai 600 (receipt basis)
//   RKD1 audited purchase receipt of 900 (fdblwqJE1 = fdblwqJE2 = 900), CFD1 audited purchase
//   invoice of 500 (fdblwqje1 500), FKD0 audited payment of S1 with an advance of 300 (bank 300)
//   Bank 工商银行 (code 01) and 建设银行 (02); CwBalance openings: 现金 1000, 工商银行 5000,
//   应收票据 0, 应付票据 0.
void seed(db::Connection &con);

// Sets the receivables (YbszCbm7) or payables (YbszCbm10) basis option.
void setOption(db::Connection &con, const QString &name, const QString &value);

// Receipt SKD1 of C1 for the basis ("销售发票" or "送货单"): 期初应收 100, the basis's document
// (SSD1 or CKD1) 600, 预收款 SKD0 150 matched to that document; money lines cash 300 and
// bills receivable "P1" 400 (fdblBillMoney 700).
void insertReceipt(db::Connection &con, const QString &basis);
// Payment FKD1 of S1 for the basis ("采购发票" or "采购入库"): 期初应付 100, the basis's document
// (CFD1 or RKD1) 400, 预付款 FKD0 200 matched to that document; money lines bank 工商银行 300
// and bills payable "Q1" 200 (fdblBillMoney 500).
void insertPayment(db::Connection &con, const QString &basis);

// A receipt or payment header with its lines ("kind|source|amount|matched") and money lines
// ("kind|account|amount|number"); bill money = the sum of the money lines.
void insertBill(db::Connection &con, bool receipt, const QString &no, const QString &party, const QStringList &lines,
                const QStringList &money, bool advance = false, double advanceAmount = 0);

// Runs SP_CALC_SKD / SP_CALC_FKD on con: "return value|returnstr".
QString calc(db::Connection &con, const QString &type, const QString &no, bool audit);

// Every open figure the settlement audits keep, the bills held and the account balances, one
// text per figure, to compare whole.
QStringList ledger(db::Connection &con);

QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params = {});

} // namespace financefixture
