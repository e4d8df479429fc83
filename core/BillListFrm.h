#pragma once
// The plain list of one kind of bill on the document-list base: newest first, with the number,
// partner, dates, amount and state, opening each bill in its document window. One configured
// class serves every bill kind whose own list is a simple register.
#include "core/OperationDocuListFrm.h"
#include <utility>
#include <vector>

struct BillListConfig
{
    QString className;     // the registered window name (also the object name)
    QString caption;
    QString documentClass; // the registered document window
    QString keyField;      // bill number column
    QString table;         // master table (a name of the program, never user input)
    std::vector<std::pair<QString, QString>> columns; // field and title after the number
    // The column naming the bill's customer: with option YbszCbm3 a salesman sees only the
    // bills of his customers (CustomerVisibleCondition). Empty: bills of no customer.
    QString customerField = {};
    // When set, only the bills whose kind column holds this value name a customer (a payment
    // to a customer); the others are not narrowed.
    QString customerKindField = {};
    QString customerKind = {};
    // When set, only the bills whose kind column holds this value are listed (receipts of one
    // kind in a table that holds several).
    QString kindField = {};
    QString kind = {};
};

class TBillListFrm : public TVazozodarir_OperationDocuListFrm
{
    Q_OBJECT
public:
    explicit TBillListFrm(const BillListConfig &config, QWidget *parent = nullptr);

protected:
    void onBeforeOpen() override;

private:
    QString selectList() const;
    BillListConfig m_config;
};

// Registers the list under its class name.
void RegisterBillList(const BillListConfig &config);
