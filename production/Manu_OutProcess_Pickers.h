#pragma once
// The outsourcing order's pickers: the processes of job tickets still to be sent out and the
// audited ticket lines its "印件名称" button offers while the printed-item picker is not part of
// the build. The simple edition's job-ticket process picker is a window of that edition.
#include "core/FormatSelFrm.h"
#include <QList>
#include <QVariantMap>
#include <memory>

class QCheckBox;
namespace db {
class Query;
}

// The list of outsourced job-ticket processes not yet ordered ("未发外列表"), ticked rows taken
// into the order. The list is the server function over the process rows, of one process when the
// order's remark names one.
class TChoice_OutProcessPendingFrm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
public:
    explicit TChoice_OutProcessPendingFrm(QWidget *parent = nullptr);
    db::Query *PgdQry = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "全选"
    void setProcessName(const QString &name);
    // The ticked rows (lower-case column names), in list order.
    QList<QVariantMap> tickedRows() const;
};

// One pick of an audited production ticket line (GZD, customer, printed item, manual number and
// delivery date).
std::unique_ptr<TVazozodarir_FormatSelFrm> MakeAuditedTicketPicker(QWidget *parent);
