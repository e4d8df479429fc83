#include "core/ListStreaming.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/MainWindowService.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QHash>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

namespace liststream {

namespace {
const char *const FollowedProperty = "tavrelListFollowed";
const char *const RowsInAllProperty = "tavrelListRowsInAll";
const QString ProgressPrefix = QStringLiteral("正在读取数据");
int s_waiting = 0; // > 0 while an action waits for every row: the mark is painted at once

QStatusBar *statusBar()
{
    QWidget *main = MainWindow();
    return main ? main->findChild<QStatusBar *>() : nullptr;
}

void showProgress(const db::DataSet &ds, int rowsRead)
{
    QStatusBar *bar = statusBar();
    if (!bar)
        return;
    const QVariant all = ds.property(RowsInAllProperty);
    bar->showMessage(ProgressText(rowsRead, all.isValid() ? all.toInt() : -1));
    if (s_waiting > 0)
        bar->repaint();
}

void clearProgress()
{
    QStatusBar *bar = statusBar();
    if (bar && bar->currentMessage().startsWith(ProgressPrefix))
        bar->clearMessage();
}

// The count and sums of every row, from the server, for the footer while rows still come.
void giveTotals(widgets::DataGrid &grid, db::Query &q)
{
    QStringList sumFields;
    bool counted = false;
    for (int c = 0; c < grid.columnCount(); ++c) {
        const widgets::GridColumn *col = grid.column(c);
        counted = counted || col->footerKind() == widgets::FooterKind::Count;
        if (col->footerKind() != widgets::FooterKind::Sum)
            continue;
        const db::Field *f = q.findField(col->fieldName());
        // A calculated or unknown field has no column the server could sum: the footer is right
        // only with every row in.
        if (!f || f->kind() != db::Field::Kind::Data) {
            WaitForAllRows(q);
            return;
        }
        if (!sumFields.contains(f->name(), Qt::CaseInsensitive))
            sumFields << f->name();
    }
    // Without a count or sum footer the server is not asked: the mark shows the rows read.
    if (sumFields.isEmpty() && !counted)
        return;
    const QString sql = TotalsStatement(q.sql(), sumFields);
    if (sql.isEmpty() || !q.connection()) {
        WaitForAllRows(q);
        return;
    }
    try {
        db::Result r = q.connection()->exec(sql, q.params());
        if (!r.next())
            return;
        QHash<QString, double> sums;
        for (int i = 0; i < sumFields.size(); ++i)
            sums.insert(sumFields.at(i), r.value(i + 1).toDouble());
        const int rows = r.value(0).toInt();
        q.setProperty(RowsInAllProperty, rows);
        if (q.isFetching())
            grid.setFooterTotals(rows, sums);
    } catch (const db::DbError &) {
        // A statement the server cannot wrap (a column name given twice): count on the client.
        WaitForAllRows(q);
    }
}
} // namespace

QString TotalsStatement(const QString &listSql, const QStringList &sumFields)
{
    QString inner = listSql.trimmed();
    while (inner.endsWith(u';'))
        inner.chop(1);
    if (inner.isEmpty())
        return {};
    QStringList parts{QStringLiteral("count(*)")};
    for (int i = 0; i < sumFields.size(); ++i) {
        if (!IsPlainIdentifier(sumFields.at(i)))
            return {};
        parts << QStringLiteral("sum(tavrel_list.%1)").arg(sumFields.at(i));
    }
    return QStringLiteral("select %1 from (%2) tavrel_list").arg(parts.join(QStringLiteral(", ")), inner);
}

QString ProgressText(int rowsRead, int rowsInAll)
{
    return rowsInAll >= 0 ? QStringLiteral("%1… 已读 %2 / %3 行").arg(ProgressPrefix).arg(rowsRead).arg(rowsInAll)
                          : QStringLiteral("%1… 已读 %2 行").arg(ProgressPrefix).arg(rowsRead);
}

void Follow(widgets::DataGrid &grid, db::Query &query)
{
    query.setFirstRows(FirstRows);
    if (query.property(FollowedProperty).toBool())
        return;
    query.setProperty(FollowedProperty, true);
    QPointer<widgets::DataGrid> g(&grid);
    QPointer<db::Query> q(&query);
    QObject::connect(&query, &db::DataSet::rowsReset, &grid, [g, q] {
        if (!q || !q->isFetching() || q->resetIsReorder())
            return;
        q->setProperty(RowsInAllProperty, QVariant());
        // After the first page is painted: the count may take the server a moment on years of rows.
        QTimer::singleShot(0, g, [g, q] {
            if (g && q && q->isFetching() && g->dataSet() == q)
                giveTotals(*g, *q);
        });
    });
    QObject::connect(&query, &db::DataSet::fetchProgress, &grid, [q](int rows) {
        if (q)
            showProgress(*q, rows);
    });
    QObject::connect(&query, &db::DataSet::fetchFinished, &grid, [] { clearProgress(); });
    QObject::connect(&query, &db::DataSet::fetchFailed, &grid, [](const QString &message) {
        DialogService::current().showError(QStringLiteral("读取数据时出错：%1").arg(message));
    });
}

void WaitForAllRows(db::DataSet &ds)
{
    if (!ds.isFetching())
        return;
    SetBusyCursor(true);
    ++s_waiting;
    showProgress(ds, ds.recordCount());
    try {
        ds.fetchAll();
    } catch (...) {
        --s_waiting;
        SetBusyCursor(false);
        throw;
    }
    --s_waiting;
    SetBusyCursor(false);
}

} // namespace liststream
