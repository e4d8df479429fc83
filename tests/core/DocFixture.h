#pragma once
// A small document type of the tests' own: bill type "TSD" with a master table, a line table,
// an audit function on PostgreSQL, and a window derived from the document base.
#include "core/OperationDocuFrm.h"
#include <QDate>

namespace db {
class Connection;
}

namespace docfixture {

// Creates TestBillMaster and TestBillDetail (and SP_CALC_TSD on PostgreSQL) in a migrated database.
void createTables(db::Connection &con);

// The login context of a test: the connection, the edition of the engine, user, date and the
// open periods of the year. Everything is put back when it goes.
class Session
{
public:
    explicit Session(db::Connection &con);
    ~Session();
    QString periodOf(const QDate &d) const { return d.toString(QStringLiteral("yyyyMM")); }
};

class TTest_Bill_DocuFrm : public TVazozodarir_OperationDocuFrm
{
    Q_OBJECT
public:
    explicit TTest_Bill_DocuFrm(QWidget *parent = nullptr);
    int auditChecks = 0;
    QWidget *NeverEdt = nullptr;  // tag 1
    QWidget *AlwaysEdt = nullptr; // tag 3
    QWidget *MemoEdt = nullptr;   // tag 0

protected:
    void onBeforeAudit(bool) override { ++auditChecks; }
};

// Fills the current line: product, quantity, date (invalid: left empty).
void setLine(db::DataSet &lines, const QString &product, double qty, const QDate &need);
// Stored lines of a bill as "order:product:qty", in line order.
QStringList storedLines(db::Connection &con, const QString &billNo);
int count(db::Connection &con, const QString &sql, const QVariantMap &params = {});

} // namespace docfixture
