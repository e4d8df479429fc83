#pragma once
#include "platform/data/DataSet.h"
#include <QList>

namespace db {

// A server function called by name with named parameters. On PostgreSQL it runs
// "select * from name(p => :p, ...)" with the input parameters; output parameters and the
// return value are read back from the first row's columns of the same names. A function that
// returns rows opens as a dataset.
class StoredProc : public DataSet
{
    Q_OBJECT
public:
    enum class Direction { Input, Output, InputOutput, ReturnValue };
    struct Param
    {
        QString name; // as written in the design, with or without '@'
        Direction direction = Direction::Input;
        QMetaType::Type type = QMetaType::QString;
        int size = 0;
        QVariant value;
    };

    explicit StoredProc(QObject *parent = nullptr);
    StoredProc(Connection *con, const QString &procName, QObject *parent = nullptr);

    // "Getmaxdjh;1" is accepted: the ";n" group suffix of the old designs is dropped.
    void setProcName(const QString &name);
    QString procName() const { return m_proc; }
    void addParam(const QString &name, Direction dir, QMetaType::Type type = QMetaType::QString, int size = 0);
    void clearParams() { m_paramsList.clear(); }
    QList<Param> &params() { return m_paramsList; }
    bool hasParam(const QString &name) const;
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    // "@RETURN_VALUE" (out column return_value), 0 when the function has none.
    int returnValue() const;

    // Runs the function and reads the output parameters.
    void execProc();

    static QString serverName(const QString &name); // "@djlx" -> "djlx"
    QString statementText() const;

protected:
    void doOpen() override;

private:
    Param *find(const QString &name);
    const Param *find(const QString &name) const;
    void readOutputs(Result &q);
    QString m_proc;
    QList<Param> m_paramsList;
};

} // namespace db
