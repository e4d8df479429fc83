#include "core/ListStreaming.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/MainWindowService.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/data/ListStatement.h"
#include "platform/data/PendingResult.h"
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
const char *const TotalsObjectName = "tavrelListTotals";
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

// The footer's count and sums from the totals statement's row, while rows still come.
void showTotals(widgets::DataGrid &grid, db::Query &q, const QVariantList &row, const QStringList &sumFields)
{
    if (row.size() <= sumFields.size())
        return;
    QHash<QString, double> sums;
    for (int i = 0; i < sumFields.size(); ++i)
        sums.insert(sumFields.at(i), row.at(i + 1).toDouble());
    const int rows = row.at(0).toInt();
    q.setProperty(RowsInAllProperty, rows);
    if (q.isFetching() && grid.dataSet() == &q) {
        grid.setFooterTotals(rows, sums);
        showProgress(q, q.recordCount());
    }
}

// The totals statement run on the list's own connection, waiting for it.
void totalsHere(widgets::DataGrid &grid, db::Query &q, const QString &sql, const QStringList &sumFields)
{
    try {
        db::Result r = q.connection()->exec(sql, q.readParams());
        QVariantList row;
        if (r.next())
            for (int i = 0; i < r.columnCount(); ++i)
                row << r.value(i);
        showTotals(grid, q, row, sumFields);
    } catch (const db::DbError &) {
        // A statement the server cannot wrap (a column name given twice): count on the client.
        WaitForAllRows(q);
    }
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
    const QString sql = TotalsStatement(q.readSql(), sumFields);
    if (sql.isEmpty() || !q.connection()) {
        WaitForAllRows(q);
        return;
    }
    // On PostgreSQL the server works the totals out on a session of its own, so the window and
    // the program's connection stay free meanwhile; they show when they come.
    QPointer<widgets::DataGrid> g(&grid);
    QPointer<db::Query> qp(&q);
    std::unique_ptr<db::PendingResult> started = db::startAside(*q.connection(), sql, q.readParams());
    if (!started) {
        totalsHere(grid, q, sql, sumFields);
        return;
    }
    db::PendingResult *pending = started.release();
    // Held by the list's query: a new open, the last row read or the window's end stops it.
    pending->setParent(&q);
    pending->setObjectName(QString::fromLatin1(TotalsObjectName));
    QObject::connect(pending, &db::PendingResult::finished, pending, [g, qp, pending, sumFields] {
        pending->deleteLater();
        if (g && qp)
            showTotals(*g, *qp, pending->firstRow(), sumFields);
    });
    // The statement ran aside as the server received it; here it gets the program's own handling
    // of parameter types and its answer to a statement that cannot be wrapped.
    QObject::connect(pending, &db::PendingResult::failed, pending, [g, qp, pending, sql, sumFields] {
        pending->deleteLater();
        if (g && qp && qp->isFetching() && g->dataSet() == qp)
            totalsHere(*g, *qp, sql, sumFields);
    });
}

// Stops the totals statement of the list's query still running, if any.
void stopTotals(db::Query &q)
{
    delete q.findChild<db::PendingResult *>(QString::fromLatin1(TotalsObjectName), Qt::FindDirectChildrenOnly);
}
} // namespace

QString ProgressText(int rowsRead, int rowsInAll)
{
    return rowsInAll >= 0 ? QStringLiteral("%1… 已读 %2 / %3 行").arg(ProgressPrefix).arg(rowsRead).arg(rowsInAll)
                          : QStringLiteral("%1… 已读 %2 行").arg(ProgressPrefix).arg(rowsRead);
}

void Follow(widgets::DataGrid &grid, db::Query &query)
{
    query.setFirstRows(FirstRows);
    query.setServerShapeRows(ServerShapeRows);
    if (query.property(FollowedProperty).toBool())
        return;
    query.setProperty(FollowedProperty, true);
    QPointer<widgets::DataGrid> g(&grid);
    QPointer<db::Query> q(&query);
    QObject::connect(&query, &db::DataSet::rowsReset, &grid, [g, q] {
        if (!q || q->resetIsReorder())
            return;
        stopTotals(*q);
        if (!q->isFetching())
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
    // With every row in the footer counts them itself: the server's totals are not needed.
    QObject::connect(&query, &db::DataSet::fetchFinished, &grid, [q] {
        if (q)
            stopTotals(*q);
        clearProgress();
    });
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
