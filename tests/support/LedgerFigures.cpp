#include "tests/support/LedgerFigures.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <map>
#include <set>

namespace testsupport {

namespace {

// ---- Why a figure needs no rule.
// A bill made as a copy of another (or of a quotation, an order, a part) takes the source's
// figures as its own starting values: typed over and saved as any other bill's, nothing works
// them out again.
constexpr const char *kCopied = "copied from the bill, order or part it is made from, as the new one's own starting figure; "
                                "typed over and saved like any other, nothing works it out again";
// A copy is made on the day it is made.
constexpr const char *kCopyDay = "a copied bill's making day, the day of the copying";
// The audit's day as the auditor gives it; audited-within-a-period holds it to an account period.
constexpr const char *kAuditDay = "the audit's day as the person auditing gives it (audited-within-a-period holds it to a period)";
// Bills the simple edition's demo books hold none of (its check still runs the rule).
constexpr const char *kNoSimpleBills = "the simple edition's demo books hold no such bill to change";
// Approvals and internal messages: moments and the amount a message quotes, no figure of the books.
constexpr const char *kMessages = "an approval's or an internal message's own moment or quoted amount, no figure of the books";

const std::vector<LedgerFigure> &table()
{
    static const std::vector<LedgerFigure> figures = {
        // ---- Stock: the movements of the audited lines, the balances of the movements.
        {"Kcgl_CalcKc", "fdblSl", "stock-movement-of-line", nullptr, "fstrBillType = 'RKD'"},
        {"Kcgl_CalcKc", "fdblJs", "stock-movement-of-line", nullptr, "fstrBillType = 'RKD'"},
        {"Kcgl_CalcKc", "fdblMoney", "stock-movement-of-line", nullptr, "fstrBillType = 'RKD'"},
        {"Kcgl_CalcKc", "fdatDate", "stock-movement-day", nullptr, "fstrBillType = 'RKD'"},
        {"Kcgl_CalcKc", "fdblPrice", "stock-movement-price", nullptr, "fstrBillType = 'RKD'"},
        {"Kcgl_CalcCPKc", "fdblSl", "product-movement-of-line", nullptr, "fstrBillType = 'PKD'"},
        {"Kcgl_CalcCPKc", "fdblMoney", "product-movement-of-line", nullptr, "fstrBillType = 'CKD'"},
        {"Kcgl_CalcCPKc", "fdatDate", "stock-movement-day", nullptr, "fstrBillType = 'CKD'"},
        {"Kcgl_StockBalance", "fdblSl", "stock-balance", nullptr, "1 = 1"},
        {"Kcgl_StockBalance", "fdblJs", "stock-balance", nullptr, "1 = 1"},
        {"Kcgl_StockBalance", "fdblMoney", "stock-balance", nullptr, "1 = 1"},
        {"Kcgl_StockBalance", "fdatLastIn", "stock-balance-days", nullptr, "fdatLastIn is not null"},
        {"Kcgl_StockBalance", "fdatLastOut", "stock-balance-days", nullptr, "fdatLastOut is not null"},
        {"Kcgl_CPStockBalance", "fdblSl", "product-stock-balance", nullptr, "1 = 1"},
        {"Kcgl_CPStockBalance", "fdatLastIn", "stock-balance-days", nullptr, "fdatLastIn is not null"},

        // ---- What the audited follow-ups write back on their sources.
        {"IWarehouseDetail", "fdblKpQuantity", "invoiced-on-receipt-line", nullptr, "1 = 1"},
        {"IWarehouseDetail", "fdblWkpQuantity", "invoiced-count-on-receipt-line", nullptr, "1 = 1"},
        {"IWarehouseDetail", "fdblxs1", "returned-count-on-receipt-line", nullptr, "1 = 1"},
        {"IWarehouseDetail", "fdblxs2", "returned-on-receipt-line", nullptr, "1 = 1"},
        {"StockOrderDetail", "fdblArriveQuantity", "arrived-on-purchase-order-line", nullptr, "1 = 1"},
        {"StockOrderDetail", "fdblNotArriveQuantity", "not-arrived-on-purchase-order-line", nullptr,
         "SOD in (select SOD from StockOrderMaster where coalesce(fbitIsCheck, 0) <> 0)"},
        {"OperationDetail", "fdblsendSl", "delivered-on-order-line", nullptr, "1 = 1", false, kNoSimpleBills},
        {"OperationDetail", "fdblxs2", "ticketed-on-order-line", nullptr, "1 = 1"},
        {"OWarehouseDetail", "Fdblwidth", "returned-on-delivery-line", nullptr, "1 = 1"},
        {"OWarehouseDetail", "fstrobligate1", "invoiced-on-delivery-line", nullptr, "1 = 1"},
        {"ProductIWDetail", "fdbl5", "delivered-on-product-receipt-line", nullptr, "1 = 1"},
        {"Scgl_WaixieDetail", "fdbl3", "received-on-outsourcing-line", nullptr, "1 = 1"},
        {"WorkbillProduct", "Fdbl1", "received-on-ticket", nullptr, "1 = 1"},
        {"WorkbillProduct", "Fdbl3", "delivered-on-ticket", nullptr, "1 = 1"},
        {"WorkbillProduct", "Fdbl7", "given-on-ticket", nullptr, "1 = 1"},
        {"WorkbillProduct", "fdblLSMoney", "simple-ticket-line-cost", nullptr, "1 = 1"},
        {"WorkbillGx", "fdblSbQty", "reported-output", nullptr, "1 = 1"},
        {"WorkBillDMGx", "fdblSbQty", "reported-output", nullptr, "1 = 1"},
        {"WorkBillPGx", "fdblSbQty", "reported-output", nullptr, "1 = 1"},
        {"BGJDetail", "fdbl1", "ordered-on-quotation-line", nullptr, "1 = 1"},

        // ---- Open amounts and what the money bills and hand changes leave of them.
        {"OWarehouseMaster", "fdblwq2", "receivable-reports", nullptr, "coalesce(fbitIsCheck, 0) <> 0"},
        {"OWarehouseMaster", "fdblwq3", "open-amount-twins", nullptr, "coalesce(fbitIsCheck, 0) <> 0", false, "the simple edition keeps no open amounts of delivery notes"},
        {"ReOWarehouseMaster", "fdblwq2", "receivable-reports", nullptr, "coalesce(fbitIsCheck, 0) <> 0"},
        {"SaleBillMaster", "fdblSkMoney", "receivable-reports", nullptr, "coalesce(fbitIsCheck, 0) <> 0"},
        {"IWarehouseMaster", "fdblwqJE1", "payable-reports", nullptr, "coalesce(fbitIsCheck, 0) <> 0"},
        {"IWarehouseMaster", "fdblwqJE2", "open-amount-twins", nullptr, "coalesce(fbitIsCheck, 0) <> 0"},
        {"REIWarehouseMaster", "fdblwq2", "payable-reports", nullptr, "coalesce(fbitIsCheck, 0) <> 0"},
        {"Cggl_CgglFareMaster", "fdblwqje1", "payable-reports", nullptr, "coalesce(fbitIsCheck, 0) <> 0"},
        {"SaleSettleMaster", "fdbl4", "advance-received-remainder", nullptr,
         "coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitFk, 0) <> 0", false, kNoSimpleBills},
        {"StockSettleMaster", "fdbl4", "advance-paid-remainder", nullptr, "coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitFk, 0) <> 0", false, kNoSimpleBills},
        {"CustomerINIT", "fdblbalancewai", "opening-receivable-left", nullptr, "coalesce(fdblbalancewai, 0) <> 0"},
        {"CustomerINIT", "Fdbl1", "opening-receivable-left", nullptr, "coalesce(Fdbl1, 0) <> 0"},
        {"CustomerINIT", "fdblbalancesys", "opening-still-to-invoice", nullptr, "1 = 1"},
        {"SupplyINIT", "fdblbalancewai", "payable-reports", nullptr, "1 = 1"},
        {"SupplyINIT", "fdbl1", "payable-reports", nullptr, "1 = 1"},
        {"SupplyINIT", "fdblbalancesys", "opening-still-to-invoice", nullptr, "1 = 1"},
        {"Cwgl_AlterWqLog", "*", nullptr,
         "the log of a hand change or an advance closed: the open amount the change found and left, and when, as it happened; "
         "the receivable and payable rules read it as the record of that change",
         nullptr},

        // ---- Money lines.
        {"WasteBook", "CwInMoney", "transfer-money-lines", nullptr, "BillNo in (select CTD from CwTran)"},
        {"WasteBook", "CwOutMoney", "transfer-money-lines", nullptr, "BillNo in (select CTD from CwTran)"},
        {"WasteBook", "FdatMakeDate", "transfer-money-lines", nullptr, "BillNo in (select CTD from CwTran)"},
        {"CwBalanceDetail", "CwNoMoney", "held-bill-of-exchange", nullptr, "BillNo is not null"},
        {"CwBalanceDetail", "Fdbl1", "held-bill-of-exchange", nullptr, "BillNo is not null"},
        {"CwBalanceDetail", "fdatDq", "held-bill-of-exchange", nullptr, "BillNo is not null"},
        {"CwBalance", "cwmoney", nullptr, "an account's opening balance, as typed on the openings window", nullptr},

        // ---- The stores the server keeps for its reports.
        {"Cwgl_TicketFigures", "money", "ticket-figures", nullptr, "1 = 1"},
        {"Cwgl_TicketFigures", "cl", "ticket-figures", nullptr, "1 = 1"},
        {"Cwgl_TicketFigures", "fw", "ticket-figures", nullptr, "1 = 1"},
        {"Cwgl_TicketFigures", "staff", "ticket-figures", nullptr, "1 = 1"},
        {"Cwgl_TicketFigures", "a2", "ticket-figures", nullptr, "1 = 1"},
        {"Cwgl_TicketFigures", "a3", "ticket-figures", nullptr, "1 = 1"},
        {"Cwgl_TicketFigures", "fdatFinished", "ticket-figures-day", nullptr, "fdatFinished is not null"},
        {"Cwgl_YfkPosting", "fdblAmount", "payable-from-bills", nullptr, "1 = 1"},
        {"Cwgl_YfkPosting", "fdatMakeDate", "stored-payable-posting-days", nullptr, "fstrSource <> 'INIT'"},
        {"Cwgl_YskMonth", "fdblQp", "receivable-months", nullptr, "1 = 1"},
        {"Cwgl_YskMonth", "fdatMonth", "receivable-months", nullptr, "1 = 1"},
        {"Cwgl_YskQpTotal", "fdblQp", "receivable-months-total", nullptr, "1 = 1"},
        {"Cwgl_CashMoved", "fdblAmount", "stored-money-moved", nullptr, "1 = 1"},
        {"Cwgl_CashMoved", "FdatMakeDate", "stored-money-moved", nullptr, "1 = 1"},
        {"Cwgl_CommonFeeBills", "FDBLMONEY", "stored-common-fees", nullptr, "1 = 1"},
        {"Cwgl_CommonFeeBills", "fdatMakeDate", "stored-common-fees", nullptr, "1 = 1"},
        {"Cwgl_CommonFeeStale", "*", nullptr, "a mark of the days whose fees are to be worked again, taken up by the same transaction",
         nullptr},
        {"Sale_BillSalesFigures", "fdblSales", "stored-bill-sales-figures", nullptr, "1 = 1"},
        {"Sale_BillSalesFigures", "fdblPaid", "stored-bill-sales-figures", nullptr, "1 = 1"},
        {"Sale_BillSalesFigures", "fdblInvoicePaid", "stored-bill-sales-figures", nullptr, "1 = 1"},
        {"Sale_BillSalesFigures", "fdblTheoryCost", "stored-bill-sales-figures", nullptr, "1 = 1"},
        {"Sale_BillSalesFigures", "fdatMakeDate", "stored-bill-sales-figures", nullptr, "1 = 1"},
        {"Sale_NotePaidFigures", "fdblReceipts", "stored-note-paid-figures", nullptr, "1 = 1"},
        {"Sale_NotePaidFigures", "fdblInvoices", "stored-note-paid-figures", nullptr, "1 = 1"},
        {"Scgl_TicketTheoryCost", "fdblPrice", "stored-ticket-theory-costs", nullptr, "1 = 1"},
        {"Scgl_TicketTheoryCost", "fdblItemPrice", "stored-ticket-theory-costs", nullptr, "1 = 1"},
        {"Scgl_OutputTicketDay", "fdblWage", "stored-output", nullptr, "1 = 1"},
        {"Scgl_OutputTicketDay", "fdblMerit", "stored-output", nullptr, "1 = 1"},
        {"Scgl_OutputTicketDay", "fdatDay", "stored-output", nullptr, "1 = 1"},
        {"Scgl_OutputDay", "fdblWage", "stored-output", nullptr, "1 = 1"},
        {"Scgl_OutputDay", "fdblMerit", "stored-output", nullptr, "1 = 1"},
        {"Scgl_OutputDay", "fdatDay", "stored-output", nullptr, "1 = 1"},
        {"Scgl_OutputMonth", "fdblWage", "stored-output", nullptr, "1 = 1"},
        {"Scgl_OutputMonth", "fdblMerit", "stored-output", nullptr, "1 = 1"},
        {"Scgl_OutputMonth", "fdatMonth", "stored-output", nullptr, "1 = 1"},

        // ---- What a save works out from the bill's own lines (its window's rules code).
        {"SaleBillMaster", "fdbl1", "invoice-header-figures", nullptr, "1 = 1", true, kNoSimpleBills},
        {"SaleBillMaster", "fdbl5", "invoice-header-figures", nullptr, "1 = 1", true, kNoSimpleBills},
        {"SaleBillMaster", "fdblWbMoney", "invoice-header-figures", nullptr, "1 = 1", true, kNoSimpleBills},
        {"SaleBillMaster", "fdblBillMoney", "total-sales-invoice", nullptr, "1 = 1", true, kNoSimpleBills},
        {"SaleBillDetail", "fdblWBMoney", "invoice-line-figures", nullptr, "1 = 1", true, kNoSimpleBills},
        {"SaleBillDetail", "fdblslMoney", "invoice-line-figures", nullptr, "1 = 1", true, kNoSimpleBills},
        {"SaleBillDetail", "fdblslRMBMoney", "invoice-line-figures", nullptr, "1 = 1", true, kNoSimpleBills},
        {"OWarehouseMaster", "fdblBillMoney", "total-delivery-note", nullptr, "1 = 1", true},
        {"ReOWarehouseMaster", "fdblBillMoney", "total-sales-return", nullptr, "1 = 1", true, kNoSimpleBills},
        {"OperationMaster", "fdblBillMoney", "total-sales-order", nullptr, "1 = 1", true, kNoSimpleBills},
        {"BGJMaster", "fdblBillMoney", "total-quotation", nullptr, "1 = 1", true, kNoSimpleBills},
        {"WorkBillMaster", "fdblBillMoney", "total-job-ticket", nullptr, "1 = 1", true},
        {"StockOrderMaster", "fdblBillMoney", "total-purchase-order", nullptr, "1 = 1", true},
        {"IWarehouseMaster", "fdblBillMoney", "total-purchase-receipt", nullptr, "1 = 1", true},
        {"REIWarehouseMaster", "fdblBillMoney", "total-purchase-return", nullptr, "1 = 1", true, kNoSimpleBills},
        {"Scgl_WaixieMaster", "fdblBillMoney", "total-outsourcing-order", nullptr, "1 = 1", true},
        {"Cggl_CgglFareMaster", "fdblBillMoney", "total-purchase-invoice", nullptr, "trim(coalesce(fstr1, '')) <> '费用'", true, kNoSimpleBills},
        {"WorkBillMaster", "fdbl1", "job-ticket-cost", nullptr, "1 = 1", true},
        {"DrawMatDetail", "fdblProductMoney", "line-money-requisition", nullptr,
         "LLD in (select LLD from DrawMatMaster where coalesce(fbitRedOrBlue, 0) = 0) and trim(coalesce(fstrProductID, '')) <> ''", true},
        {"ProductIWDetail", "fdblProductMoney", "line-money-product-receipt", nullptr, "trim(coalesce(fstrProductID, '')) <> ''", true},
        {"CheckBillDetail", "fdblYKQuantity", "count-difference", nullptr, "trim(coalesce(fstrProductID, '')) <> ''", true, kNoSimpleBills},

        // ---- Days the audits and closings set as given.
        {"CwTran", "fdatCheckDate", nullptr, kAuditDay, nullptr},
        {"YsYfAdjust", "fdatCheckDate", nullptr, kAuditDay, nullptr},
        {"Scgl_XzDMaster", "fdatCheckDate", nullptr, kAuditDay, nullptr},
        {"WorkBillMaster", "fdatFinishDate", nullptr, "the day a ticket was audited or its cost closed, as the person doing it gives it",
         nullptr},
        {"AccountPeriod", "*", nullptr,
         "the account periods' calendar and the days the openings were posted, as the period setup and the openings give them",
         nullptr},

        // ---- Approvals and messages.
        {"CheckBillRequest", "*", nullptr, kMessages, nullptr},
        {"Base_SendReplyDetail", "*", nullptr, kMessages, nullptr},
        {"Base_SendMsgMaster", "*", nullptr, kMessages, nullptr},
        {"Base_SendDataDetail", "*", nullptr, kMessages, nullptr},
        {"Base_WqClose", "*", nullptr, "the moment a line was closed by hand, recorded as it happened", nullptr},

        // ---- Copies.
        {"BGJMaster", "fdatMakeDate", nullptr, kCopyDay, nullptr},
        {"OWarehouseMaster", "fdatMakeDate", nullptr, kCopyDay, nullptr},
        {"StockOrderMaster", "fdatMakeDate", nullptr, kCopyDay, nullptr},
        {"WorkBillMaster", "fdatMakeDate", nullptr, kCopyDay, nullptr},
        {"BJDYQGX", "*", nullptr, kCopied, nullptr},
        {"Sale_YWDControlGx", "*", nullptr, kCopied, nullptr},
        {"Sale_YWDGx", "*", nullptr, kCopied, nullptr},
        {"WorkBillDetail", "*", nullptr, kCopied, nullptr},
        {"WorkBillDMGx", "fdbl1", nullptr, kCopied, nullptr},
        {"WorkBillDMGx", "fdblCostQty", nullptr, kCopied, nullptr},
        {"WorkbillGx", "fdblCostQty", nullptr, kCopied, nullptr},
        {"WorkbillGx", "fdblProductQuantity", nullptr, kCopied, nullptr},
        {"WorkBillPGx", "fdblCostQty", nullptr, kCopied, nullptr},
        {"SelGx", "*", nullptr, "a person's own working list of processes to pick from, filled from the process card when opened",
         nullptr},
        {"ProductSupply", "fdblProductPrice", nullptr, "a supplier's last price on the material's card: master data the next bill offers",
         nullptr},
    };
    return figures;
}

// ---- Reading the statements.

bool identChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Where the clause starting at `from` ends: a `;`, a parenthesis closing one opened before it,
// or one of `stops` (whole words), outside quotes and parentheses.
qsizetype clauseEnd(const QString &t, qsizetype from, const QStringList &stops)
{
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = from; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (depth == 0)
                return i;
            --depth;
        } else if (depth == 0 && c == u';') {
            return i;
        } else if (depth == 0 && c.isLetter() && (i == 0 || !identChar(t[i - 1]))) {
            for (const QString &w : stops)
                if (t.mid(i, w.size()).compare(w, Qt::CaseInsensitive) == 0
                    && (i + w.size() >= t.size() || !identChar(t[i + w.size()])))
                    return i;
        }
    }
    return t.size();
}

// The parts of a list at its commas outside quotes and parentheses.
QStringList splitList(const QString &s)
{
    QStringList out;
    QString cur;
    int depth = 0;
    bool quoted = false;
    for (const QChar c : s) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted) {
            if (c == u'(')
                ++depth;
            else if (c == u')')
                --depth;
            else if (c == u',' && depth == 0) {
                out << cur.trimmed();
                cur.clear();
                continue;
            }
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

// A value given as it stands: a literal, a bound value, the clock, or a cast of one.
bool givenAsIs(QString e)
{
    static const QRegularExpression alias(QStringLiteral("\\s+as\\s+\\w+\\s*$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cast(QStringLiteral("^cast\\s*\\((.*)\\s+as\\s+[\\w\\s(),]+\\)$"),
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression plain(
        QStringLiteral("^(?:null|true|false|-?\\d+(?:\\.\\d+)?|'(?:[^']|'')*'|:\\w+|\\$\\d+|\\?|now\\(\\)|current_date|current_timestamp"
                       "|localtimestamp|current_user)(?:\\s*::\\s*\\w+(?:\\s*\\([\\d\\s,]*\\))?)?$"),
        QRegularExpression::CaseInsensitiveOption);
    e = e.trimmed();
    if (!e.startsWith(QLatin1String("cast"), Qt::CaseInsensitive))
        e.remove(alias);
    for (int i = 0; i < 3; ++i) {
        const auto m = cast.match(e);
        if (!m.hasMatch())
            break;
        e = m.captured(1).trimmed();
    }
    return plain.match(e).hasMatch();
}

using Found = std::map<std::pair<QString, QString>, std::set<QString>>;

void note(Found &found, const QString &table, const QString &column, const QString &expr, const QString &writer)
{
    if (givenAsIs(expr))
        return;
    found[{table.toLower(), column.toLower()}].insert(writer);
}

// An assignment list (`a = x, b = y`, `(a, b) = (x, y)`).
void assignments(Found &found, const QString &table, const QString &list, const QString &writer)
{
    static const QRegularExpression one(QStringLiteral("^(?:\\w+\\.)?(\\w+)\\s*=\\s*(.*)$"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression many(QStringLiteral("^\\(([^()]*)\\)\\s*=\\s*(.*)$"), QRegularExpression::DotMatchesEverythingOption);
    for (const QString &a : splitList(list)) {
        if (const auto m = many.match(a); m.hasMatch()) {
            const QStringList cols = splitList(m.captured(1));
            QString rhs = m.captured(2).trimmed();
            QStringList exprs;
            if (rhs.startsWith(u'(') && rhs.endsWith(u')') && !rhs.mid(1).trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
                exprs = splitList(rhs.mid(1, rhs.size() - 2));
            for (qsizetype i = 0; i < cols.size(); ++i)
                note(found, table, cols[i].section(u'.', -1), i < exprs.size() ? exprs[i] : rhs, writer);
        } else if (const auto m1 = one.match(a); m1.hasMatch()) {
            note(found, table, m1.captured(1), m1.captured(2), writer);
        }
    }
}

void scan(Found &found, const QString &t, const QString &writer)
{
    static const QRegularExpression update(QStringLiteral("\\bupdate\\s+(\\w+)(?:\\s+(?:as\\s+)?(\\w+))?\\s+set\\s"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insert(QStringLiteral("\\binsert\\s+into\\s+(\\w+)(?:\\s+as\\s+\\w+)?\\s*\\(([^()]*)\\)\\s*"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression upsert(QStringLiteral("\\bdo\\s+update\\s+set\\s"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression values(QStringLiteral("^values\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression select(QStringLiteral("^\\(?\\s*select\\s+(?:distinct\\s+)?"), QRegularExpression::CaseInsensitiveOption);
    const QStringList updateStops{QStringLiteral("where"), QStringLiteral("from"), QStringLiteral("returning")};
    const QStringList selectStops{QStringLiteral("from"),  QStringLiteral("where"), QStringLiteral("union"), QStringLiteral("group"),
                                  QStringLiteral("order"), QStringLiteral("on"),    QStringLiteral("returning"), QStringLiteral("limit")};
    for (auto it = update.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        const qsizetype start = m.capturedEnd(0);
        assignments(found, m.captured(1), t.mid(start, clauseEnd(t, start, updateStops) - start), writer);
    }
    for (auto it = insert.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        const QString table = m.captured(1);
        const QStringList cols = splitList(m.captured(2));
        qsizetype pos = m.capturedEnd(0);
        const QString rest = t.mid(pos);
        if (values.match(rest).hasMatch()) {
            // every row of the values list
            pos = t.indexOf(u'(', pos);
            while (pos >= 0 && pos < t.size() && t[pos] == u'(') {
                const qsizetype end = clauseEnd(t, pos + 1, {});
                const QStringList exprs = splitList(t.mid(pos + 1, end - pos - 1));
                for (qsizetype i = 0; i < cols.size() && i < exprs.size(); ++i)
                    note(found, table, cols[i], exprs[i], writer);
                pos = end + 1;
                while (pos < t.size() && t[pos].isSpace())
                    ++pos;
                if (pos < t.size() && t[pos] == u',') {
                    ++pos;
                    while (pos < t.size() && t[pos].isSpace())
                        ++pos;
                } else {
                    break;
                }
            }
        } else if (const auto s = select.match(rest); s.hasMatch()) {
            const qsizetype start = pos + s.capturedEnd(0);
            const QStringList exprs = splitList(t.mid(start, clauseEnd(t, start, selectStops) - start));
            for (qsizetype i = 0; i < cols.size() && i < exprs.size(); ++i)
                note(found, table, cols[i], exprs[i], writer);
        }
        // An upsert's assignments, of the same table, before the statement ends.
        const qsizetype stmtEnd = clauseEnd(t, m.capturedEnd(0), {});
        const auto u = upsert.match(t, m.capturedEnd(0));
        if (u.hasMatch() && u.capturedStart(0) < stmtEnd) {
            const qsizetype start = u.capturedEnd(0);
            assignments(found, table, t.mid(start, clauseEnd(t, start, updateStops) - start), writer);
        }
    }
}

QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The SQL of a definition file, its comments left out.
QString sqlText(const QString &path)
{
    static const QRegularExpression comment(QStringLiteral("--[^\\n]*"));
    return readText(path).remove(comment);
}

// The string literals of a C++ source, those next to each other (a statement written over
// several lines) joined, one statement text each.
QStringList literalStatements(const QString &source)
{
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    static const QRegularExpression joiner(QStringLiteral("^[\\s+()]*(?:QStringLiteral|QLatin1String)?[\\s(]*$"));
    QStringList out;
    QString cur;
    qsizetype last = -1;
    for (auto it = literal.globalMatch(source); it.hasNext();) {
        const auto m = it.next();
        if (last >= 0 && joiner.match(source.mid(last, m.capturedStart(0) - last)).hasMatch()) {
            cur += m.captured(1);
        } else {
            out << cur;
            cur = m.captured(1);
        }
        last = m.capturedEnd(0);
    }
    out << cur;
    return out;
}

} // namespace

const std::vector<LedgerFigure> &ledgerFigures()
{
    return table();
}

QList<WrittenFigure> writtenFigures(const QString &sourceRoot)
{
    Found found;
    const QDir root(sourceRoot);
    for (const QString &folder : {QStringLiteral("database/functions"), QStringLiteral("database/triggers")}) {
        QDir d(root.filePath(folder));
        for (const QString &f : d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            scan(found, sqlText(d.filePath(f)), folder + u'/' + f);
    }
    // The programs' own sources; the test, benchmark, generator and platform folders write no
    // bill of the program.
    static const QStringList skipped{QStringLiteral("tests"),   QStringLiteral("bench"),    QStringLiteral("programs"),
                                     QStringLiteral("platform"), QStringLiteral("database"), QStringLiteral("cmake"),
                                     QStringLiteral("docs"),    QStringLiteral("resources"), QStringLiteral("scripts")};
    static const QRegularExpression statement(QStringLiteral("\\b(?:update|insert)\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (skipped.contains(folder) || folder.startsWith(QLatin1String("build")))
            continue;
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            for (const QString &s : literalStatements(readText(path)))
                if (statement.match(s).hasMatch())
                    scan(found, s, root.relativeFilePath(path));
        }
    }
    QList<WrittenFigure> out;
    for (const auto &[key, writers] : found)
        out.push_back({key.first, key.second, QStringList(writers.begin(), writers.end())});
    return out;
}

} // namespace testsupport
