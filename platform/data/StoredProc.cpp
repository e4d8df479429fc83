#include "platform/data/StoredProc.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"

namespace db {

StoredProc::StoredProc(QObject *parent) : DataSet(parent) {}

StoredProc::StoredProc(Connection *con, const QString &procName, QObject *parent) : DataSet(parent)
{
    setConnection(con);
    setProcName(procName);
}

void StoredProc::setProcName(const QString &name)
{
    const int semi = int(name.indexOf(u';'));
    m_proc = (semi >= 0 ? name.left(semi) : name).trimmed();
}

QString StoredProc::serverName(const QString &name)
{
    QString n = name.trimmed();
    if (n.startsWith(u'@'))
        n.remove(0, 1);
    return n.toLower();
}

void StoredProc::addParam(const QString &name, Direction dir, QMetaType::Type type, int size)
{
    if (find(name))
        return;
    Param p;
    p.name = name;
    p.direction = dir;
    p.type = type;
    p.size = size;
    m_paramsList << p;
}

StoredProc::Param *StoredProc::find(const QString &name)
{
    const QString n = serverName(name);
    for (Param &p : m_paramsList)
        if (serverName(p.name) == n)
            return &p;
    return nullptr;
}

const StoredProc::Param *StoredProc::find(const QString &name) const
{
    return const_cast<StoredProc *>(this)->find(name);
}

bool StoredProc::hasParam(const QString &name) const
{
    return find(name) != nullptr;
}

void StoredProc::setParam(const QString &name, const QVariant &value)
{
    Param *p = find(name);
    if (!p)
        throw DbError(QStringLiteral("%1没有参数%2").arg(m_proc, name));
    QVariant v = value;
    // Text parameters keep the width the server function declares.
    if (p->size > 0 && p->type == QMetaType::QString && v.typeId() == QMetaType::QString)
        v = v.toString().left(p->size);
    p->value = v;
}

QVariant StoredProc::param(const QString &name) const
{
    const Param *p = find(name);
    if (!p)
        throw DbError(QStringLiteral("%1没有参数%2").arg(m_proc, name));
    return p->value;
}

int StoredProc::returnValue() const
{
    for (const Param &p : m_paramsList)
        if (p.direction == Direction::ReturnValue)
            return p.value.toInt();
    return 0;
}

QString StoredProc::statementText() const
{
    QStringList args;
    for (const Param &p : m_paramsList) {
        if (p.direction == Direction::Input || p.direction == Direction::InputOutput) {
            const QString n = serverName(p.name);
            args << QStringLiteral("%1 => :%1").arg(n);
        }
    }
    return QStringLiteral("select * from %1(%2)").arg(m_proc, args.join(QStringLiteral(", ")));
}

void StoredProc::readOutputs(Result &q)
{
    const Record rec = q.record();
    for (Param &p : m_paramsList) {
        if (p.direction == Direction::Input)
            continue;
        const QString n = p.direction == Direction::ReturnValue ? QStringLiteral("return_value") : serverName(p.name);
        const int idx = rec.indexOf(n);
        if (idx >= 0)
            p.value = q.value(idx);
        else if (p.direction == Direction::ReturnValue)
            p.value = 0;
    }
}

void StoredProc::execProc()
{
    if (!connection())
        throw DbError(QStringLiteral("%1没有数据库连接").arg(m_proc));
    if (connection()->dialect() != Dialect::PostgreSQL)
        throw DbError(QStringLiteral("简易版没有服务器过程%1").arg(m_proc));
    QVariantMap values;
    for (const Param &p : m_paramsList)
        values.insert(serverName(p.name), p.value);
    auto q = connection()->exec(statementText(), values);
    if (q.next())
        readOutputs(q);
    else
        for (Param &p : m_paramsList)
            if (p.direction == Direction::ReturnValue)
                p.value = 0;
}

void StoredProc::doOpen()
{
    if (!connection())
        throw DbError(QStringLiteral("%1没有数据库连接").arg(m_proc));
    if (connection()->dialect() != Dialect::PostgreSQL)
        throw DbError(QStringLiteral("简易版没有服务器过程%1").arg(m_proc));
    QVariantMap values;
    for (const Param &p : m_paramsList)
        values.insert(serverName(p.name), p.value);
    auto q = connection()->exec(statementText(), values);
    loadFrom(q);
}

} // namespace db
