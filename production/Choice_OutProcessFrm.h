#pragma once
// The outsourcing receipt's order picker ("发外加工"): the audited, open outsourcing orders of one
// processing unit that still have an open line and, below, the lines of the current order, of
// which the user ticks those received.
#include "core/FormatSelFrm.h"

namespace db {
class Query;
}

class TChoice_OutProcessFrm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
public:
    explicit TChoice_OutProcessFrm(QWidget *parent = nullptr);
    db::Query *SelQry = nullptr;
    db::Query *LineQry = nullptr;
    widgets::DataGrid *LineGrd = nullptr;
    // The processing unit whose orders are offered (before the picker is shown).
    void setSupplier(const QString &supplierId);
    // Reads the current order's lines (unticked) when the order changed, or always with reload.
    void OrderScroll(bool reload = true);
    // A click on an order: its lines, every one ticked.
    void OrderClick();
    QString currentOrder() const;
    // The line numbers (fintOrder) of the ticked lines of the current order, in list order.
    QList<int> TickedLines() const;

private:
    QString m_linesOf; // the order whose lines LineQry holds
};
