#include "core/ColumnControl.h"
#include "core/ColumnControl_Rules.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include <QDialog>
#include <QPointer>
#include <algorithm>
#include <vector>

QString GetRequiredMsg(const QString &name)
{
    return u'\'' + name + QStringLiteral("'不能为空");
}

QString GetDuplicateMsg(const QString &name)
{
    return u'\'' + name + QStringLiteral("'重复，不能保存");
}

QString GetInUseMsg(const QString &name)
{
    return u'\'' + name + QStringLiteral("'已被系统调用,不能修改或删除");
}

namespace {

struct Access
{
    bool visible;
    bool editable;
};

Access accessOfCode(int code)
{
    switch (code) {
    case 1:
        return {true, true};
    case 2:
        return {true, false};
    case 3:
        return {false, false};
    default:
        return {false, true};
    }
}

// The code as the working rows carry it: "1", "2", "3", and "0" for every other tag.
QString accessCodeText(int code)
{
    return code >= 1 && code <= 3 ? QString::number(code) : QStringLiteral("0");
}

struct StoredChoice
{
    QString field;
    bool editable;
    bool visible;
    int width; // 0: keep the designed width
};

// A width that is missing, 0 or no whole number keeps the designed width.
int storedWidth(const QVariant &v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const int w = v.toString().trimmed().toInt(&ok);
    return ok && w > 0 ? w : 0;
}

// The working table keys its rows by the user's id as a number.
QVariant userIndex()
{
    bool ok = false;
    const qlonglong id = LoginUserId.trimmed().toLongLong(&ok);
    if (!ok)
        throw db::DbError(QStringLiteral("用户编号'%1'无效").arg(LoginUserId));
    return id;
}

// Texts of the working table are at most 50 characters.
QString fit50(const QString &s)
{
    return s.left(50);
}

} // namespace

void SetColumnEditable(widgets::GridColumn &column, bool editable)
{
    column.setReadOnly(!editable);
    column.setColor(editable ? EditableColumnColor : ReadOnlyColumnColor);
}

void KeepDesignedReadOnly(widgets::DataGrid &grid)
{
    grid.setProperty("keepDesignedReadOnly", true);
}

void ApplyUserColumnLayout(widgets::DataGrid &grid, const QString &billType)
{
    std::vector<StoredChoice> stored;
    {
        auto q = CON().exec(columncontrol::UserChoicesSql(),
                                 {{QStringLiteral("uid"), LoginUserId}, {QStringLiteral("type"), billType}});
        while (q.next())
            stored.push_back({q.value(0).toString(), q.value(1).toInt() != 0, q.value(2).toInt() != 0,
                              storedWidth(q.value(3))});
    }

    // On a grid that asks for it (KeepDesignedReadOnly), a column the window designed read-only
    // stays so until the user's own settings store a choice for it; the design is remembered on
    // the first layout, before any choice has been applied.
    QStringList designed = grid.property("designedReadOnly").toStringList();
    if (grid.property("keepDesignedReadOnly").toBool() && !grid.property("designedReadOnly").isValid()) {
        for (int i = 0; i < grid.columnCount(); ++i)
            if (grid.column(i)->isReadOnly())
                designed << grid.column(i)->fieldName();
        grid.setProperty("designedReadOnly", designed);
    }
    for (int i = 0; i < grid.columnCount(); ++i) {
        widgets::GridColumn *c = grid.column(i);
        const QString field = c->fieldName();
        auto row = std::find_if(stored.begin(), stored.end(), [&](const StoredChoice &s) { return s.field == field; });
        if (row != stored.end()) {
            if (row->width > 0)
                c->setUserWidth(row->width);
            // The stored flag is named read-only but has always meant editable.
            SetColumnEditable(*c, row->editable);
            c->setVisible(row->visible);
        } else {
            const Access a = accessOfCode(c->tag());
            SetColumnEditable(*c, a.editable && !designed.contains(field));
            c->setVisible(a.visible);
        }
    }
    // The first column identifies the line: always shown, never typed in.
    if (grid.columnCount() > 0) {
        SetColumnEditable(*grid.column(0), false);
        grid.column(0)->setVisible(true);
    }
}

QString BillFormatRowsSql()
{
    return columncontrol::FormatRowsSql();
}

void FillBillFormatRows(const widgets::DataGrid &grid, db::DataSet &rows)
{
    if (!qobject_cast<db::Query *>(&rows))
        throw db::DbError(QStringLiteral("%1不是查询").arg(rows.objectName()));
    db::Connection &con = CON();
    const QVariant uid = userIndex();
    const QVariantMap params{{QStringLiteral("uid"), uid}};
    const int yes = db::dialect::trueFlag(con.dialect());

    db::Transaction tx(con);
    con.execute(columncontrol::ClearFormatRowsSql(), params);
    OpenSQL(rows, BillFormatRowsSql(), params);
    rows.disableControls();
    struct Enable
    {
        db::DataSet &ds;
        ~Enable() { ds.enableControls(); }
    } enable{rows};
    for (int i = 0; i < grid.columnCount(); ++i) {
        const widgets::GridColumn *c = grid.column(i);
        rows.append();
        rows.setValue(QStringLiteral("ColumnsIndex"), uid);
        rows.setValue(QStringLiteral("ColumnsName"), fit50(c->fieldName().isEmpty() ? QStringLiteral(">>") : c->title()));
        rows.setValue(QStringLiteral("fstrfieldName"), fit50(c->fieldName()));
        rows.setValue(QStringLiteral("fbitIsVisible"), c->isVisible() ? yes : 0);
        // A hidden column is offered as not editable.
        rows.setValue(QStringLiteral("fbitIsReadOnly"), !c->isReadOnly() && c->isVisible() ? yes : 0);
        rows.setValue(QStringLiteral("fstr1"), accessCodeText(c->tag()));
        rows.post();
    }
    tx.commit();
    rows.first();
}

void ApplyBillFormatRows(widgets::DataGrid &grid, db::DataSet &rows)
{
    rows.checkBrowseMode();
    rows.first();
    for (int i = 0; !rows.eof() && i < grid.columnCount(); ++i, rows.next()) {
        widgets::GridColumn *c = grid.column(i);
        const QString code = rows.fieldByName(QStringLiteral("fstr1"))->asString().trimmed();
        bool visible = rows.fieldByName(QStringLiteral("fbitIsVisible"))->asBoolean();
        bool editable = code != QLatin1String("2") && code != QLatin1String("3")
                        && rows.fieldByName(QStringLiteral("fbitIsReadOnly"))->asBoolean();
        if (rows.fieldByName(QStringLiteral("ColumnsName"))->asString() == QLatin1String("*")) {
            visible = true;
            editable = false;
        }
        c->setVisible(visible);
        SetColumnEditable(*c, editable);
    }
}

void StoreBillFormatChoices(const QString &billType)
{
    db::Connection &con = CON();
    const QVariantMap params{{QStringLiteral("uid"), LoginUserId},
                             {QStringLiteral("type"), billType},
                             {QStringLiteral("idx"), userIndex()},
                             {QStringLiteral("yes"), db::dialect::trueFlag(con.dialect())}};
    // What is stored is what the grid shows after the dialog: codes 2 and 3 and a "*" row are
    // read-only whatever was ticked, and a "*" row is visible. Storing the ticked flag instead
    // would open such a column editable the next time, against its access code.
    db::Transaction tx(con);
    con.execute(columncontrol::ClearUserChoicesSql(), params);
    con.execute(columncontrol::StoreUserChoicesSql(), params);
    tx.commit();
}

bool SetActExecute(widgets::DataGrid &grid, const QString &keyField)
{
    if (!IsWindowRegistered(BillFormatDialogClass)) {
        qWarning("column settings: no bill-format dialog registered");
        return false;
    }
    // The dialog lives for this command only, also when something below throws.
    struct Free
    {
        QPointer<QWidget> w;
        ~Free() { delete w.data(); }
    } dialog{EnsureRegisteredWindow(BillFormatDialogClass)};

    db::Query *working = dialog.w->findChild<db::Query *>(BillFormatQueryName);
    if (!working) {
        working = new db::Query(dialog.w);
        working->setObjectName(BillFormatQueryName);
    }
    QPointer<db::Query> guard(working);
    FillBillFormatRows(grid, *working);

    if (DialogService::current().execModal(dialog.w) != QDialog::Accepted)
        return false; // the working rows stay until the next dialog

    // What the dialog holds is written first; the rows are then read back in the order they
    // were written, so row i meets grid column i however the dialog reopened its query.
    if (guard) {
        guard->checkBrowseMode();
        if (guard->cachedUpdates() && guard->updatesPending())
            guard->applyUpdates();
    }
    db::Query rows;
    OpenSQL(rows, BillFormatRowsSql(), {{QStringLiteral("uid"), userIndex()}});
    ApplyBillFormatRows(grid, rows);
    StoreBillFormatChoices(keyField);
    return true;
}
