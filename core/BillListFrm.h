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
};

class TBillListFrm : public TVazozodarir_OperationDocuListFrm
{
    Q_OBJECT
public:
    explicit TBillListFrm(const BillListConfig &config, QWidget *parent = nullptr);
};

// Registers the list under its class name.
void RegisterBillList(const BillListConfig &config);
