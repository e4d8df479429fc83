#pragma once
// The outsourcing order's picker of audited ticket lines, which its "印件名称" button offers while
// the printed-item picker is not part of the build.
#include "core/FormatSelFrm.h"
#include <QList>
#include <QVariantMap>
#include <memory>

class QCheckBox;
namespace db {
class Query;
}

// One pick of an audited production ticket line (GZD, customer, printed item, manual number and
// delivery date).
std::unique_ptr<TVazozodarir_FormatSelFrm> MakeAuditedTicketPicker(QWidget *parent);
