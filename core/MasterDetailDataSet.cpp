/*
 * Runs the edit, save and delete cycle of a bill from the events of its master query. A save has
 * three stages: the before-post handler opens a transaction, numbers a new bill and writes its
 * lines; the master query's row write is wrapped by finishSave, which commits; the after-post
 * handler reads the bill back. m_saveOpen marks the transaction spanning the first two stages, and
 * rollbackSave ends it when one of them fails. m_linesNo and m_linesStored record what the detail
 * holds and decide when it is read again. The settings must be complete before Loaded() runs.
 */
#include "core/MasterDetailDataSet.h"
#include "core/MasterDetail_Rules.h"
#include "core/Approvals.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"

using db::DataSet;
using Event = db::DataSet::Event;

void TDataSource::setDataSet(db::DataSet *ds)
{
    if (m_ds == ds)
        return;
    // The old link goes first, or the previous dataset would keep raising stateChange here.
    QObject::disconnect(m_conn);
    m_ds = ds;
    if (ds)
        m_conn = connect(ds, &db::DataSet::stateChanged, this, &TDataSource::stateChange);
    emit dataSetChanged();
    emit stateChange();
}

// The master dataset: its row writes run inside the component's save or delete transaction.
class MasterBillQuery : public db::Query
{
public:
    MasterBillQuery(TMasterDetailDataSet *owner) : db::Query(owner), m_owner(owner) {}

protected:
    void doInsertRow(Row &row) override
    {
        m_owner->finishSave([&] { db::Query::doInsertRow(row); });
    }
    void doUpdateRow(Row &row) override
    {
        m_owner->finishSave([&] { db::Query::doUpdateRow(row); }, true);
    }
    // The base delete is not called: deleteBill removes the master row itself, together with the
    // lines, under the number HandleMasterBeforeDelete kept.
    void doDeleteRow(const Row &) override { m_owner->deleteBill(m_owner->m_deletingNo); }

private:
    TMasterDetailDataSet *m_owner;
};

namespace {
const QString kLineFeedReturn = QStringLiteral("\n\r");

void call(const TMasterDetailDataSet::Handler &h, DataSet &ds)
{
    if (h)
        h(ds);
}
} // namespace

TMasterDetailDataSet::TMasterDetailDataSet(QObject *parent) : QObject(parent)
{
    m_master = new MasterBillQuery(this);
    m_master->setObjectName(QStringLiteral("MasterQry"));
    m_detail = new db::Query(this);
    m_detail->setObjectName(QStringLiteral("DetailQry"));
    // The lines of a bill stay in memory until the save writes them all.
    m_detail->setCachedUpdates(true);
}

TMasterDetailDataSet::~TMasterDetailDataSet()
{
    if (m_saveOpen && Connection)
        Connection->rollback();
}

TMasterDetailDataSetV1::TMasterDetailDataSetV1(QObject *parent) : TMasterDetailDataSet(parent)
{
    m_simple = true;
}

void TMasterDetailDataSet::checkSettings() const
{
    auto fail = [](const char *text) { throw db::DbError(QString::fromUtf8(text)); };
    if (CheckField.CheckFieldActive && CheckField.CheckField.trimmed().isEmpty())
        fail("MasterDetalDataSet的请输入审核字段名称");
    if (!MDataSource)
        fail("MasterDetalDataSet的没有连接主数据源");
    if (!DDataSource)
        fail("MasterDetalDataSet的没有连接从数据源");
    if (!DBGridEh)
        fail("MasterDetalDataSet的没有连接DBGRidEH");
    // The simple edition must name the lines' table itself; the other may leave DTTableName empty,
    // because PrepareWorkTable takes it from TableStructor.
    if (m_simple) {
        if (KeyField.isEmpty() || MasterTableName.isEmpty() || DTTableName.isEmpty())
            fail("MasterDetalDataSet的主表名，主键名，从表名均不为空");
        if (!Connection)
            fail("masterDetalDataSet的没有Connection");
    } else {
        if (KeyField.isEmpty() || MasterTableName.isEmpty() || TableStructor.join(QString()).trimmed().isEmpty())
            fail("MasterDetalDataSet的主表名，主键名，表结构均不为空");
        if (!Connection)
            fail("MasterDetalDataSet的没有Connection");
    }
}

void TMasterDetailDataSet::Loaded()
{
    checkSettings();

    // The lambdas call virtual methods, so a subclass's override is the one that runs.
    m_master->on(Event::AfterInsert, [this](DataSet &ds) { HandleMasterAfterInsert(ds); });
    m_master->on(Event::BeforePost, [this](DataSet &ds) { HandleMasterBeforePost(ds); });
    m_master->on(Event::AfterPost, [this](DataSet &ds) { HandleMasterAfterPost(ds); });
    m_master->on(Event::AfterCancel, [this](DataSet &ds) { HandleMasterAfterCancel(ds); });
    m_master->on(Event::AfterEdit, [this](DataSet &ds) { HandleMasterAfterEdit(ds); });
    m_master->on(Event::BeforeEdit, [this](DataSet &ds) { HandleMasterBeforeEdit(ds); });
    m_master->on(Event::BeforeDelete, [this](DataSet &ds) { HandleMasterBeforeDelete(ds); });
    m_master->on(Event::AfterDelete, [this](DataSet &ds) { HandleMasterAfterDelete(ds); });
    m_master->on(Event::AfterScroll, [this](DataSet &ds) { HandleMasterAfterScroll(ds); });
    m_master->on(Event::BeforeScroll, [this](DataSet &ds) { call(MasterBeforeScroll, ds); });
    if (m_simple)
        m_master->on(Event::BeforeCancel, [this](DataSet &ds) { call(MasterBeforeCancel, ds); });

    // The table holds the addresses of the handler members, not copies, so a window can still set
    // or replace a detail handler after Loaded().
    const std::pair<Event, Handler *> detailEvents[] = {
        {Event::BeforeInsert, &DetailBeforeInsert}, {Event::AfterInsert, &DetailAfterInsert},
        {Event::BeforeEdit, &DetailBeforeEdit},     {Event::AfterEdit, &DetailAfterEdit},
        {Event::BeforePost, &DetailBeforePost},     {Event::AfterPost, &DetailAfterPost},
        {Event::BeforeDelete, &DetailBeforeDelete}, {Event::AfterDelete, &DetailAfterDelete},
        {Event::BeforeScroll, &DetailBeforeScroll}, {Event::AfterScroll, &DetailAfterScroll},
    };
    for (const auto &[e, h] : detailEvents)
        m_detail->on(e, [h](DataSet &ds) { call(*h, ds); });

    MDataSource->setDataSet(m_master);
    DDataSource->setDataSet(m_detail);
    PrepareWorkTable();
    OpenMasterAndDetail();
    m_loaded = true;
}

void TMasterDetailDataSet::PrepareWorkTable()
{
    m_master->setConnection(Connection);
    m_detail->setConnection(Connection);
    if (!m_simple) {
        // The declaration names the lines' working table; its rows are kept in memory here, so
        // nothing is created on the server. The stored table is that name without its "#".
        const QString text = TableStructor.join(QLatin1Char('\n'));
        const int hash = text.indexOf(u'#');
        const int paren = text.indexOf(u'(');
        // The character before the # is taken along to keep an opening bracket. In "create table
        // [#T1] (a int)" the bracket is at 13, the # at 14 and the parenthesis at 19, so mid(13,
        // 6) trims to "[#T1]"; the steps below make that "[T1]" and then "T1".
        if (hash > 0 && paren > hash)
            m_workTable = text.mid(hash - 1, paren - hash + 1).trimmed();
        if (DTTableName.isEmpty()) {
            QString name = m_workTable;
            if (name.startsWith(u'#'))
                name.remove(0, 1);
            else if (name.startsWith(QLatin1String("[#")))
                name.remove(1, 1);
            // Identifiers are written unquoted.
            if (name.startsWith(u'[') && name.endsWith(u']'))
                name = name.mid(1, name.size() - 2);
            DTTableName = name;
        }
    }
    // These names go into the SQL text, where they cannot be bound as values, so only plain
    // identifiers pass. Empty ones are skipped because the audit column is optional.
    for (const QString &n : {KeyField, MasterTableName, DTTableName, CheckField.CheckField})
        if (!n.isEmpty() && !IsPlainIdentifier(n))
            throw db::DbError(QStringLiteral("无效的表名或字段名: %1").arg(n));
    m_masterSelect = masterdetail::NoRowsSql(MasterTableName);
}

void TMasterDetailDataSet::OpenMasterAndDetail()
{
    OpenMaster(m_masterSelect);
}

void TMasterDetailDataSet::OpenMaster(const QString &sql, const QVariantMap &params, const QStringList &readColumns)
{
    if (m_master->isActive())
        m_master->close();
    m_master->setReadColumns(readColumns);
    m_master->setWholeRowOnDemand(!readColumns.isEmpty());
    m_master->setSql(sql);
    m_master->setUpdateTable(MasterTableName);
    m_master->setKeyFields({KeyField});
    m_master->clearParams();
    for (auto it = params.begin(); it != params.end(); ++it)
        m_master->setParam(it.key(), it.value());
    // Forgetting the shown bill makes the scroll inside open() read the lines again even when the
    // same bill is reopened. On the first open the detail is still inactive, so the scroll handler
    // leaves it alone and the check below opens it.
    m_linesNo.clear();
    m_linesStored = false;
    m_master->open();
    // Opening scrolls the master, which may have brought its lines already.
    if (!m_detail->isActive() || !m_linesStored || m_linesNo != billNo())
        openLines(false);
}

void TMasterDetailDataSet::OpenBill(const QString &billNo)
{
    m_masterSelect = masterdetail::BillRowsSql(MasterTableName, KeyField);
    OpenMaster(m_masterSelect, {{QStringLiteral("no"), billNo.trimmed()}});
}

QString TMasterDetailDataSet::billNo() const
{
    if (!m_master->isActive() || m_master->isEmpty())
        return {};
    // Trimmed so that a key padded with blanks still equals the number held in m_linesNo.
    return m_master->fieldByName(KeyField)->asString().trimmed();
}

void TMasterDetailDataSet::openLines(bool empty)
{
    const QString no = empty ? QString() : billNo();
    if (m_detail->isActive()) {
        // Line changes not yet saved are dropped here, so no caller may come this way while the
        // typed lines are still wanted.
        m_detail->cancelUpdates();
        m_detail->close();
    }
    if (empty) {
        m_detail->setSql(masterdetail::NoRowsSql(DTTableName));
    } else {
        m_detail->setSql(masterdetail::BillRowsSql(DTTableName, KeyField));
        m_detail->setParam(QStringLiteral("no"), no);
    }
    m_detail->setUpdateTable(DTTableName);
    m_detail->open();
    // The server returns the lines in no set order (a line written back by an audit is stored
    // again after the others): they show by their line number from the first look, as editing
    // the bill sorts them; sorted only then, they would move under the clerk's first key.
    if (m_detail->sort().isEmpty() && m_detail->findField(QStringLiteral("fintOrder")))
        m_detail->setSort(QStringLiteral("fintOrder ASC"));
    m_linesNo = no;
    // False after an insert: the detail is open but shows no stored bill, which makes the next
    // scroll outside edit state read the lines.
    m_linesStored = !empty;
    hideKeyColumn();
}

void TMasterDetailDataSet::hideKeyColumn()
{
    if (db::Field *f = m_detail->findField(KeyField))
        f->setVisible(false);
}

void TMasterDetailDataSet::recomputeSums()
{
    if (DBGridEh && m_master->isActive())
        DBGridEh->invalidateFooters();
}

bool TMasterDetailDataSet::storedAudited(const QString &no, bool lock)
{
    // Asks the database, not the loaded row. The row lock is requested on PostgreSQL alone and
    // lasts until the transaction ends, so it needs an open one; a missing row or a null flag
    // counts as not audited.
    const QString sql = masterdetail::StoredAuditSql(CheckField.CheckField, MasterTableName, KeyField,
                                                     lock && Connection->dialect() == db::Dialect::PostgreSQL);
    auto r = Connection->exec(sql, {{QStringLiteral("no"), no}});
    return r.next() && !r.value(0).isNull() && r.value(0).toInt() != 0;
}

void TMasterDetailDataSet::refuse(const QString &no, const QString &what)
{
    DialogService::current().showPlainMessage(QStringLiteral("单据:") + no + kLineFeedReturn + what,
                                              QStringLiteral("系统提示"));
    // Callers do not return after refuse(), so they depend on db::abort() not coming back.
    db::abort();
}

// ---------------------------------------------------------------- master handlers

void TMasterDetailDataSet::HandleMasterAfterInsert(DataSet &ds)
{
    openLines(true);
    call(MasterAfterInsert, ds);
}

// The simple edition skips the reload when the detail already shows this bill's stored lines; the
// other rereads them each time, dropping whatever the detail had cached.
void TMasterDetailDataSet::HandleMasterAfterEdit(DataSet &ds)
{
    // Every switch into edit state starts from the stored lines.
    if (!m_simple || !m_linesStored || m_linesNo != billNo())
        openLines(false);
    call(MasterAfterEdit, ds);
}

void TMasterDetailDataSet::HandleMasterBeforePost(DataSet &ds)
{
    // A line still being typed is posted into the cache first, so that the save includes its last
    // entries.
    if (m_detail->isEditing())
        m_detail->post();
    recomputeSums();
    call(MasterBeforePost, ds);
    if (!ds.isEditing())
        return;

    const bool editing = ds.state() == DataSet::State::Edit;
    QString no = billNo();
    // The dataset refuses a missing required value after this step; refuse it before the save's
    // transaction opens, so none is left open.
    for (int i = 0; i < ds.fieldCount(); ++i) {
        // A required key field must hold some value already at this point, because the in-save
        // numbering comes later.
        const db::Field *f = ds.field(i);
        if (f->kind() == db::Field::Kind::Data && f->required() && f->isNull())
            throw db::DbError(QStringLiteral("'%1'不能为空").arg(f->label()));
    }
    // Ends a save left open by an earlier post, so that begin() does not run inside it.
    rollbackSave();
    m_saveStart = Connection->statementCount();
    Connection->begin();
    m_saveOpen = true;
    if (!editing && m_inSaveNumbering) {
        try {
            m_inSaveNumbering(ds);
        } catch (...) {
            rollbackSave();
            throw;
        }
        // The numbering may have changed the key, and the lines must carry the final number.
        no = billNo();
    }
    if (editing && CheckField.CheckFieldActive) {
        // Audited meanwhile on another workstation: nothing of this save is written.
        const bool loadedAudited = ds.fieldByName(CheckField.CheckField)->asBoolean();
        bool refused = false;
        try {
            // storedAudited comes first so that it locks the row whatever the rest decides. In the
            // simple edition or with isEdit a stored audit is refused outright; otherwise a bill
            // loaded as audited may be saved, while one loaded with 0 and now stored with 1 is
            // refused.
            refused = storedAudited(no, true) && (m_simple || CheckField.isEdit || !loadedAudited);
        } catch (...) {
            rollbackSave();
            throw;
        }
        if (refused) {
            // Rolled back before the message, so the locked row is not held while the dialog waits
            // for the user.
            rollbackSave();
            refuse(no, QStringLiteral("审核后不能修改"));
        }
    }
    try {
        writeLines(no, editing);
    } catch (...) {
        rollbackSave();
        if (m_simple) {
            DialogService::current().showPlainMessage(QStringLiteral("更新失败"));
            db::abort();
        }
        throw;
    }
}

void TMasterDetailDataSet::writeLines(const QString &no, bool replace)
{
    db::Connection &con = *Connection;
    if (replace)
        con.execute(masterdetail::DeleteBillRowsSql(DTTableName, KeyField), {{QStringLiteral("no"), no}});

    // The detail's fields that are columns of the stored table, in the table's order.
    const QStringList tableColumns = con.tableColumns(DTTableName);
    QList<int> fieldIdx;
    QStringList cols;
    int keyPos = -1;
    for (const QString &c : tableColumns) {
        const int i = m_detail->fieldIndex(c);
        if (i < 0 || m_detail->field(i)->kind() != db::Field::Kind::Data)
            continue;
        if (c.compare(KeyField, Qt::CaseInsensitive) == 0)
            keyPos = cols.size();
        fieldIdx << i;
        cols << c;
    }
    if (keyPos < 0) {
        keyPos = cols.size();
        // The -1 is never used as an index, because the key's position takes the bill number
        // instead of a detail value.
        fieldIdx << -1;
        cols << KeyField;
    }
    QList<int> rows;
    for (int r = 0; r < m_detail->recordCount(); ++r)
        if (!m_lineFilter || m_lineFilter(r))
            rows << r;
    // An insert without rows is no valid statement. For a stored bill the delete above has already
    // run, so it ends up without lines.
    if (rows.isEmpty())
        return;

    // Many lines per statement, within the engines' limits on bound values.
    const int perStatement = std::max(1, std::min(500, 30000 / int(cols.size())));
    // With 20 columns 30000 / 20 is 1500 and the cap of 500 rows holds; with 100 columns it is
    // 300, so 700 lines go out as 300, 300 and 100.
    for (int start = 0; start < rows.size(); start += perStatement) {
        const int end = std::min<int>(rows.size(), start + perStatement);
        QVariantMap params;
        // Value names restart at row 0 in each batch (k - start), matching the names InsertRowsSql
        // generates for end - start rows.
        for (int k = start; k < end; ++k)
            for (int c = 0; c < cols.size(); ++c)
                params.insert(masterdetail::InsertValueName(k - start, c),
                              c == keyPos ? QVariant(no) : m_detail->valueAt(rows[k], fieldIdx[c]));
        con.execute(masterdetail::InsertRowsSql(DTTableName, cols, end - start), params);
    }
}

void TMasterDetailDataSet::rollbackSave()
{
    if (!m_saveOpen)
        return;
    // Cleared first, so a rollback that throws is not tried again by a later call or the
    // destructor.
    m_saveOpen = false;
    Connection->rollback();
}

void TMasterDetailDataSet::finishSave(const std::function<void()> &writeMaster, bool stored)
{
    if (!m_saveOpen) {
        writeMaster();
        return;
    }
    QString withdrawn;
    try {
        if (m_betweenHook)
            m_betweenHook();
        writeMaster();
        if (m_afterMasterHook)
            m_afterMasterHook();
        // An approval holds for the bill it approved: a change of a stored bill withdraws it (a
        // new bill has none: a deleted bill takes its requests with it).
        if (stored)
            withdrawn = approval::BillChanged(*Connection, billNo());
        // The withdrawal belongs to the same transaction, so an undone save keeps its approvals.
        // The flag is cleared before commit(), so a commit that throws is not followed by a
        // rollback from here.
        m_saveOpen = false;
        Connection->commit();
    } catch (...) {
        rollbackSave();
        throw;
    }
    m_lastSaveStatements = int(Connection->statementCount() - m_saveStart);
    // Shown after the commit, so the transaction does not stay open while the message waits.
    if (!withdrawn.isEmpty())
        DialogService::current().showPlainMessage(QStringLiteral("单据:") + billNo() + kLineFeedReturn
                                                      + QStringLiteral("单据已修改,已撤回审批:") + withdrawn
                                                      + kLineFeedReturn + QStringLiteral("审核时需重新送审"),
                                                  QStringLiteral("系统提示"));
}

void TMasterDetailDataSet::HandleMasterAfterPost(DataSet &ds)
{
    rollbackSave(); // a save that wrote no master row leaves nothing behind
    // Kept before the window's handler runs, since that may move the master to another bill.
    const QString no = billNo();
    openLines(false);
    recomputeSums();
    call(MasterAfterPost, ds);
    // After a save the master holds exactly the saved bill.
    OpenBill(no);
}

void TMasterDetailDataSet::HandleMasterAfterCancel(DataSet &ds)
{
    rollbackSave();
    openLines(false);
    call(MasterAfterCancel, ds);
}

void TMasterDetailDataSet::HandleMasterBeforeDelete(DataSet &ds)
{
    m_deletingNo = billNo();
    // The loaded flag is tested first and spares the query when it is set. No lock is taken here,
    // because DeleteBill tests the stored flag again in its own transaction.
    if (CheckField.CheckFieldActive
        && (ds.fieldByName(CheckField.CheckField)->asBoolean() || storedAudited(m_deletingNo, false)))
        refuse(m_deletingNo, QStringLiteral("审核后不能删除"));
    call(MasterBeforeDelete, ds);
}

void TMasterDetailDataSet::deleteBill(const QString &no)
{
    // With the audit check off an empty column name is passed, which makes DeleteBill ignore the
    // flag.
    masterdetail::DeleteBill(*Connection,
                             {MasterTableName, DTTableName, KeyField, CheckField.CheckFieldActive ? CheckField.CheckField : QString()}, no,
                             m_deleteHook);
}

void TMasterDetailDataSet::HandleMasterAfterDelete(DataSet &ds)
{
    call(MasterAfterDelete, ds);
    openLines(false);
}

void TMasterDetailDataSet::HandleMasterBeforeEdit(DataSet &ds)
{
    const bool lockEdits = m_simple || CheckField.isEdit;
    // Only the loaded flag is tested here; an audit made since loading is caught at the save by
    // HandleMasterBeforePost.
    if (CheckField.CheckFieldActive && lockEdits && ds.fieldByName(CheckField.CheckField)->asBoolean())
        refuse(billNo(), QStringLiteral("审核后不能修改"));
    call(MasterBeforeEdit, ds);
}

void TMasterDetailDataSet::HandleMasterAfterScroll(DataSet &ds)
{
    // No reload during an edit, because openLines would drop the typed lines. The window's handler
    // runs afterwards and finds the lines of the new bill.
    if (!ds.isEditing() && (m_linesNo != billNo() || !m_linesStored) && m_detail->isActive())
        openLines(false);
    call(MasterAfterScroll, ds);
    recomputeSums();
}
