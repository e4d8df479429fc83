#pragma once
// Quotations and sales orders written straight into their tables for the sales list tests (full
// edition): headers with customer, salesman and maker, lines with their figures.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
class DataSet;
} // namespace db
class QTreeWidget;
class QTreeWidgetItem;

namespace salefixture {

struct Party
{
    QString id = QStringLiteral("C1");
    QString name = QStringLiteral("甲印务");
    QString salesman = QStringLiteral("李明");
    QString maker = QStringLiteral("测试员");
};

// A quotation line: quantity and the quantity taken into orders (Fdbl1).
struct QuoteLine
{
    double quantity = 1000;
    double taken = 0;
    QString item = QStringLiteral("CP1");
};
void quotation(db::Connection &con, const QString &no, const QDateTime &at, bool audited, const QList<QuoteLine> &lines,
               const Party &party = {});

// An order line: quantity, delivered (fdblsendSl) and produced (fdblxs2).
struct OrderLine
{
    double quantity = 1000;
    double delivered = 0;
    double produced = 0;
    QString item = QStringLiteral("CP1");
};
void order(db::Connection &con, const QString &no, const QDateTime &at, bool audited, const QList<OrderLine> &lines,
           const Party &party = {});

// The trimmed values of a column, row by row (filtered rows only when a filter is on).
QStringList column(db::DataSet &ds, const QString &field);
// "bill/line" of each row.
QStringList lineKeys(db::DataSet &ds, const QString &billField);
// The top-level texts, and a root by its text.
QStringList rootTexts(QTreeWidget *tree);
QTreeWidgetItem *rootNamed(QTreeWidget *tree, const QString &text);
QStringList childTexts(QTreeWidgetItem *root);
// A mouse click on a tree item, as a person chooses a node.
void clickItem(QTreeWidget *tree, QTreeWidgetItem *item);

} // namespace salefixture
