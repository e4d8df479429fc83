#pragma once
// Test windows on the base forms over a small item table on either engine: a master-data list
// and its card sharing one query, a picker and an edit dialog.
#include "core/BaseDataEdtFrm.h"
#include "core/BaseDataListFrm.h"
#include "core/FormatAllBillEdtFrm.h"
#include "core/FormatSelFrm.h"
#include "platform/data/Connection.h"

namespace db {
class Query;
}
namespace widgets {
class DbEdit;
class DbNumberEdit;
class DbMemo;
class DbDateEdit;
} // namespace widgets
class QLineEdit;

// bdf_item: fstrID (key), fstrName (required), fdblPrice, fdatDate, fstrNote; three rows A01..A03
// (names "铜版纸", "O'Brien 胶版", "100% 再生纸"; prices 10.5, 2.25, 3; dates 2024-01-01,
// 2024-01-31 15:30, 2024-02-01).
void CreateItemTable(db::Connection &con);
// The fstrID values of the table, in key order.
QStringList ItemIds(db::Connection &con);

class TTestItemEdtFrm : public TVazozodarir_BaseDataEdtFrm
{
    Q_OBJECT
public:
    explicit TTestItemEdtFrm(db::Query *items);
    widgets::DbEdit *IdEdt = nullptr;
    widgets::DbEdit *NameEdt = nullptr;
    widgets::DbNumberEdit *PriceEdt = nullptr;
    widgets::DbMemo *NoteMemo = nullptr;
};

class TTestItemListFrm : public TVazozodarir_BaseDataListFrm
{
    Q_OBJECT
public:
    TTestItemListFrm(db::Query *items, QWidget *card);
};

class TTestItemSelFrm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
public:
    // sql empty: a picker that forgot its query.
    TTestItemSelFrm(const QString &sql, const QString &findField);
    db::Query *SelQry = nullptr;
};

class TTestEdtDlg : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TTestEdtDlg(db::Query *items);
    widgets::DbEdit *NameEdt = nullptr;
    widgets::DbDateEdit *DateEdt = nullptr;
    widgets::DbMemo *NoteMemo = nullptr;
    QLineEdit *PlainEdt = nullptr;
};
