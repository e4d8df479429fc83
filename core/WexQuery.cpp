/*
 * Runs a drop-down's statement, reopens it on the same row and keeps the outcome as a status text.
 * InstallWexQueryForDropDowns hands the widgets a maker and a logger; the maker pairs each query
 * with a data source that passes calls on to it through target().
 */
#include "core/WexQuery.h"
#include "core/CommonSql.h"
#include "platform/widgets/OptionQuery.h"

TWexADOQuery::TWexADOQuery(QObject *parent) : db::Query(parent)
{
    if (CommonConnection())
        setConnection(CommonConnection());
}

void TWexADOQuery::DoBeforePreserve()
{
    if (BeforePreserve)
        BeforePreserve(*this);
}

void TWexADOQuery::DoAfterPreserve()
{
    if (AfterPreserve)
        AfterPreserve(*this);
}

WexResult TWexADOQuery::LogSQL(const QString &, const QString &, const QString &status)
{
    m_lastStatus = status;
    return WexResult::Ok;
}

WexResult TWexADOQuery::RefreshAtKey(bool &found)
{
    try {
        const QString key = m_option.ColumnID.trimmed();
        if (!key.isEmpty() && isActive() && findField(key)) {
            // The key has to be read before close(), which takes the current row away. An empty
            // result or a null key gives found = false without a search.
            const QVariant remembered = isEmpty() ? QVariant() : value(key);
            close();
            open();
            found = !remembered.isNull() && locate(key, remembered);
        } else {
            close();
            open();
        }
        LogSQL(WexLogFile, sql(), QStringLiteral("FreshDataSucess"));
    } catch (...) {
        // If closing or reopening raised, found still holds what the caller passed in.
        LogSQL(WexLogFile, sql(), QStringLiteral("FreshDataError"));
    }
    return WexResult::Ok;
}

IWexRefresh *TWexDataSource::target() const
{
    // Null both when the dataset has been destroyed, as the QPointer then clears itself, and when
    // it does not implement the interface.
    return dynamic_cast<IWexRefresh *>(m_ds.data());
}

WexResult TWexDataSource::WexPrepare()
{
    IWexRefresh *t = target();
    return t ? t->WexPrepare() : WexResult::Failed;
}

WexResult TWexDataSource::LogSQL(const QString &fileName, const QString &text, const QString &status)
{
    IWexRefresh *t = target();
    return t ? t->LogSQL(fileName, text, status) : WexResult::Failed;
}

WexResult TWexDataSource::RefreshAtKey(bool &found)
{
    IWexRefresh *t = target();
    return t ? t->RefreshAtKey(found) : WexResult::Failed;
}

void InstallWexQueryForDropDowns()
{
    widgets::OptionQueryComponent c;
    c.make = [](db::Connection *con, QObject *parent) -> db::Query * {
        auto *q = new TWexADOQuery(parent);
        // Replaces the common connection that the constructor may have set.
        q->setConnection(con);
        (new TWexDataSource(q))->setDataSet(q);
        return q;
    };
    c.log = [](db::Query &q, const QString &statement, bool opened) {
        if (auto *wex = dynamic_cast<TWexADOQuery *>(&q))
            wex->LogSQL(WexLogFile, statement, opened ? QStringLiteral("Sucess") : QStringLiteral("Error"));
    };
    widgets::SetOptionQueryComponent(std::move(c));
}
