#pragma once
// The customer and supplier cards' configuration and what they read: which table, fields and
// captions each kind uses, the boxes' drop-downs and the statements of the cards and lists.
// Identifiers put into a statement come from the configuration, never from what a user typed.
#include "masterdata/PostingRules.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace partners {

struct PartnerConfig
{
    QString cardName, cardCaption, listName, listCaption, table, codeField, nameField, parentField, parentNameField;
    QString sortTable, sortId, sortName, sortDh;
    QString addressField; // the company address
    QList<std::pair<QString, QString>> columns;
};

const PartnerConfig &Config(PartnerKind kind);

// The code-table editor a drop-down's new-entry row opens in the simple edition.
struct InfoTable
{
    QString table, title, nameCaption, nameField, secondCaption, secondField, idField;
    int inUseKind = 0;
};

// A box's drop-down: a grid over sql (":code" is the partner's code) whose columns go to writes
// (an empty name skips a column), or with list a fixed list box.
struct DropDown
{
    QString box;
    QString sql, simpleSql;  // simpleSql empty: the same statement
    QStringList writes = {};
    QStringList simpleWrites = {}; // empty: the same as writes
    bool newRowFull = false;
    InfoTable simpleEditor = {};  // table empty: no new-entry row in the simple edition
    bool payCondition = false; // the new-entry row opens the payment-condition dialog
    bool list = false;
    bool roundRate = false;   // the customer's tax rate: two decimals
    int width = 200;
};

// The boxes' drop-downs of a kind's card.
const QList<DropDown> &dropDowns(PartnerKind kind);

// The kind's categories: id, name and mnemonic, by id.
QString CategoriesSql(const PartnerConfig &c);
// A card's contacts or addresses (table) of the partner :id (owner: the partner column).
QString ChildRowsSql(const QString &table, const QString &ownerField);
// The VIP classes offered in the customer class list.
QString VipSortsSql();
// Supplier names containing :p (a LIKE pattern with '\' as escape).
QString SupplierNamesLikeSql();
// The kind's partners under a condition (where: " and ..." with bound values, or empty), by code.
QString PartnersSql(const PartnerConfig &c, const QString &where);

// Every customer, or every supplier: the data set the partner boxes and pickers share.
QString AllPartnersSql(PartnerKind kind);
// A category table's rows in the order of its id column (both fixed names): the category tree.
QString CategoryTreeSql(const QString &sortTable, const QString &idField);

} // namespace partners
