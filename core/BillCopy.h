#pragma once
// Copying a bill to a new bill ("复制" in the bill windows). Only the bill types a document has
// registered are copied: the full edition asks the server (SP_SYSTEM_CopyBill, which copies the
// (master, key, detail) triples of Base_CopyBillKind), the simple edition runs the copier the
// document registered here, inside one transaction.
#include <QString>
#include <QVariantMap>
#include <functional>

namespace db {
class Connection;
}

struct BillCopyResult
{
    int returnValue = 1;  // 0: copied
    QString message;      // shown to the user; holds the new number in square brackets
    QString newNumber;
};

// Copies one bill of the simple edition: answers the new number, or an empty text when the bill
// does not exist. Runs inside the transaction CopyBill opens.
using BillCopier = std::function<QString(db::Connection &con, const QString &billNo, const QString &makePerson)>;
void RegisterBillCopier(const QString &keyField, const QString &masterTable, const QString &detailTable,
                        BillCopier copier);

BillCopyResult CopyBill(db::Connection &con, const QString &billNo, const QString &makePerson,
                        const QString &masterTable, const QString &keyField, const QString &detailTable);

// Copies the rows of one bill in a table under a new number: every column but the key column
// (given the new number) and the generated row id. Table and key are names of the calling
// document (checked as plain names). Answers the number of rows copied. Both engines.
int CopyBillRows(db::Connection &con, const QString &table, const QString &keyColumn, const QString &oldNo,
                 const QString &newNo);
