#pragma once
// The outsourcing order's pickers: the simple edition's job-ticket process rows, and the audited
// ticket lines its "印件名称" button offers while the printed-item picker is not part of the build.
#include "core/FormatSelFrm.h"
#include <QList>
#include <QVariantMap>
#include <memory>

class QCheckBox;
namespace db {
class Query;
}

// The simple edition's job-ticket process picker ("工单发外"): outsourced post-press rows of job
// tickets not yet on an audited order.
class TChoice_Printing1Frm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
public:
    explicit TChoice_Printing1Frm(QWidget *parent = nullptr);
    db::Query *SelQry = nullptr;
    QList<QVariantMap> tickedRows() const;
};

// One pick of an audited production ticket line (GZD, customer, printed item, manual number and
// delivery date).
std::unique_ptr<TVazozodarir_FormatSelFrm> MakeAuditedTicketPicker(QWidget *parent);
