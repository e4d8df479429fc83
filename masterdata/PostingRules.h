#pragma once
// The rules of the shared customer and supplier datasets: defaults of a new row, the checks
// before a post, the generated codes, the follow-up calls and the cascade delete with its log
// row. Every window bound to these datasets gets the same behaviour by installing the rules.
#include <QString>
#include <functional>

namespace db {
class Connection;
class DataSet;
class DbError;
} // namespace db

namespace partners {

enum class PartnerKind { Customer, Supplier };

// A code is a two-letter category prefix and a four-digit serial. NextPartnerCode gives the
// prefix and the serial above the highest one in use (at least minSerial); "0001" when none.
// Past "9999" it throws CodeRangeFull: codes never wrap.
struct CodeRangeFull
{
    QString message;
};
QString NextPartnerCode(db::Connection &con, PartnerKind kind, const QString &prefix, int minSerial = 1);
QString CodeRangeFullMessage(const QString &prefix);

// The category's own prefix, trimmed; empty when the category or its prefix is missing.
QString CategoryPrefix(db::Connection &con, PartnerKind kind, const QString &categoryId);
QString CategoryName(db::Connection &con, PartnerKind kind, const QString &categoryId);

// Defaults of a freshly inserted row. The category comes from the open list window's tree.
void ApplyCustomerDefaults(db::DataSet &ds, const QString &categoryId);
void ApplySupplierDefaults(db::DataSet &ds, const QString &categoryId, const QString &categoryName);

// The first failed check's message, empty when the row may be posted. Fills the defaults the
// checks complete (the customer's English name).
QString CustomerCheckMessage(db::DataSet &ds);
QString SupplierCheckMessage(db::DataSet &ds);

// Installs the rules as the dataset's event handlers. The category of a new row is asked of
// categoryOfNewRow (code and name of the list window's selected node; empty when none).
using CategorySource = std::function<std::pair<QString, QString>()>;
void InstallCustomerRules(db::DataSet &ds, CategorySource categoryOfNewRow = {});
void InstallSupplierRules(db::DataSet &ds, CategorySource categoryOfNewRow = {});

// The contact and address rows a card edits with its partner (datasets with cached updates over
// LinkManInfo/CustomerAddressInfo or SupplyLMInfo/SupplyAddressInfo). Either may be null.
struct PartnerChildren
{
    db::DataSet *contacts = nullptr;
    db::DataSet *addresses = nullptr;
};

// Posts the current row in one transaction with its follow-up calls and its children. A new row
// whose drawn code was taken meanwhile by another workstation is renumbered once and posted
// again. The children are written once the final code is known and before the partner row: a
// child that fails leaves the partner unsaved (still being edited) and nothing written.
// False when a rule refused the post (its message was shown).
bool PostPartner(db::DataSet &ds, const PartnerChildren &children = {});

// A contact or address row with nothing typed into it: such rows are never stored.
bool IsBlankChildRow(const db::DataSet &ds);
// The child tables of a kind and their owner column.
QString ContactTable(PartnerKind kind);
QString AddressTable(PartnerKind kind);
QString ChildOwnerField(PartnerKind kind);
// Writes the children for the partner's code: blank rows are deleted (or never written), every
// kept row takes the code and its position (1, 2, ...). When the partner's code changed from
// oldCode, the stored children of oldCode move with it. Runs inside the caller's transaction.
void WritePartnerChildren(PartnerKind kind, const QString &code, const QString &oldCode,
                          const PartnerChildren &children);
// Deletes the current row with its contacts, addresses and other child rows in one
// transaction, after the in-use test and the user's confirmation. False when refused.
bool DeletePartner(db::DataSet &ds);

// The rights that govern adding and deleting partners: customers "增加" (Customer_3Act) and
// "删除" (Customer_2Act); suppliers none (empty): the roads into their list and card hold the
// right to see them. Without a main window (tools, tests of the rules) nothing is governed.
QString AddRight(PartnerKind kind);
QString DeleteRight(PartnerKind kind);
bool MayAddPartner(PartnerKind kind);
bool MayDeletePartner(PartnerKind kind);
// The right to see the partners at all: customers Base_KhAct (their list's action; a card
// opened from a document holds it as the menu does); suppliers none, their card opens from
// every window that offers it.
QString ViewRight(PartnerKind kind);
bool MayViewPartners(PartnerKind kind);
// The right to change a stored partner: customers "修改" (Customer_5Act), suppliers none. Without
// it the card shows the partner read-only.
QString ModifyRight(PartnerKind kind);
bool MayModifyPartner(PartnerKind kind);

// Whether a database error is a duplicate key.
bool IsDuplicateKey(const db::DbError &e);
// Posts the current row in one transaction. A new row whose drawn code (last four characters a
// serial) collides with one saved meanwhile is posted once more, its code drawn again from the
// next serial: minSerial is the lowest serial the code drawing may give, back to 1 afterwards.
bool PostWithCodeRetry(db::DataSet &ds, const QString &codeField, int &minSerial);

// Tests: called after a new row's code is drawn, before it is written.
void SetCodeDrawnHook(std::function<void(const QString &code)> hook);

} // namespace partners
