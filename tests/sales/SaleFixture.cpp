/*
 * Inserts quotation and order bills straight into their tables with SQL, a master row first and
 * then its numbered lines, so a test starts from known figures. The other helpers read back what a
 * list window holds: columns of a data set and texts of a tree, plus a mouse click that chooses a
 * tree node. The data set readers walk the caller's own cursor and put it back on its row before
 * they return.
 */
#include "tests/sales/SaleFixture.h"
#include "tests/support/AuditRoadFixture.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include <QTest>
#include <QTreeWidget>

namespace salefixture {

// The bill money is a fixed 100 whatever the lines hold, so a test cannot compare it with them.
void quotation(db::Connection &con, const QString &no, const QDateTime &at, bool audited, const QList<QuoteLine> &lines,
               const Party &party)
{
    // An audited bill carries its check date, the day it was made.
    con.execute(QStringLiteral("insert into BGJMaster (BGJ, fbitIsCheck, fdatCheckDate, fbitPrint, fbitbillzf, fdatMakeDate, fstrCustomerID, "
                               "fstrCustomerName, fstrywyName, fstrMakePerson, fdblBillMoney) values (:no, :a, :k, 0, 0, :d, :c, :n, :s, :m, 100)"),
                {{QStringLiteral("no"), no},
                 {QStringLiteral("a"), audited ? 1 : 0},
                 {QStringLiteral("k"), audited ? QVariant(at) : QVariant()},
                 {QStringLiteral("d"), at},
                 {QStringLiteral("c"), party.id},
                 {QStringLiteral("n"), party.name},
                 {QStringLiteral("s"), party.salesman},
                 {QStringLiteral("m"), party.maker}});
    int order = 0;
    for (const QuoteLine &l : lines)
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into BGJDetail (BGJ, fintOrder, fstrProductID, fstrProductName, fdblProductQuantity, Fdbl1) "
                                   "values (:no, :o, :i, '彩盒', :q, :t)"),
                    {{QStringLiteral("no"), no},
                     {QStringLiteral("o"), ++order},
                     {QStringLiteral("i"), l.item},
                     {QStringLiteral("q"), l.quantity},
                     {QStringLiteral("t"), l.taken}});
}

// Differs from a quotation in where the salesman goes: fstr3 here, fstrywyName there. The money
// figures are fixed too, 100 on the bill and 10 on each line.
void order(db::Connection &con, const QString &no, const QDateTime &at, bool audited, const QList<OrderLine> &lines,
           const Party &party)
{
    con.execute(QStringLiteral("insert into OperationMaster (YWD, fbitIsCheck, fdatCheckDate, fbitPrint, fbitbillzf, fdatMakeDate, "
                               "fstrCustomerID, fstrCustomerName, fstr3, fstrMakePerson, fdblBillMoney) "
                               "values (:no, :a, :k, 0, 0, :d, :c, :n, :s, :m, 100)"),
                {{QStringLiteral("no"), no},
                 {QStringLiteral("a"), audited ? 1 : 0},
                 {QStringLiteral("k"), audited ? QVariant(at) : QVariant()},
                 {QStringLiteral("d"), at},
                 {QStringLiteral("c"), party.id},
                 {QStringLiteral("n"), party.name},
                 {QStringLiteral("s"), party.salesman},
                 {QStringLiteral("m"), party.maker}});
    int line = 0;
    for (const OrderLine &l : lines)
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OperationDetail (YWD, fintOrder, FstrproductId, fstrPrintName, fstrPrintQuantity, "
                                   "fdblsendSl, fdblxs2, fdblMoney) values (:no, :o, :i, '彩盒', :q, :s, :p, 10)"),
                    {{QStringLiteral("no"), no},
                     {QStringLiteral("o"), ++line},
                     {QStringLiteral("i"), l.item},
                     {QStringLiteral("q"), l.quantity},
                     {QStringLiteral("s"), l.delivered},
                     {QStringLiteral("p"), l.produced}});
}

QStringList column(db::DataSet &ds, const QString &field)
{
    QStringList out;
    // The loop leaves the data set at its end. Without the bookmark a window showing these rows
    // would lose its current row.
    const db::DataSet::Bookmark at = ds.bookmark();
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.value(field).toString().trimmed();
    ds.gotoBookmark(at);
    return out;
}

// Needs a data set that has fintOrder, so it suits the line registers and not a list of bill
// headers.
QStringList lineKeys(db::DataSet &ds, const QString &billField)
{
    QStringList out;
    const db::DataSet::Bookmark at = ds.bookmark();
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.value(billField).toString().trimmed() + u'/' + ds.value(QStringLiteral("fintOrder")).toString();
    ds.gotoBookmark(at);
    return out;
}

QStringList rootTexts(QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

// Compares the whole text and takes the first match. A missing root gives null, which childTexts
// turns into an empty list and clickItem into a test failure.
QTreeWidgetItem *rootNamed(QTreeWidget *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text)
            return tree->topLevelItem(i);
    return nullptr;
}

QStringList childTexts(QTreeWidgetItem *root)
{
    QStringList out;
    for (int i = 0; root && i < root->childCount(); ++i)
        out << root->child(i)->text(0);
    return out;
}

void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // A failed check leaves this helper only; the calling test is marked as failed but runs on.
    QVERIFY(item);
    // A child under a collapsed parent has no visible rectangle, so there would be no point to
    // click.
    if (item->parent())
        item->parent()->setExpanded(true);
    // Must come before the rectangle is read, because the rectangle is in viewport coordinates and
    // moves with scrolling.
    tree->scrollToItem(item);
    const QRect r = tree->visualItemRect(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace salefixture
