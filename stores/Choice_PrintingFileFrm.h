#pragma once
// The job-ticket item picker ("选择印件") of the finished-goods receipt: job tickets with a product
// line not yet fully received (or not yet audited), newest first, searched by ticket and manual
// number; a click on a ticket lists its product lines, and one line is chosen.
#include "core/Choice_DocumentFrm.h"

class TChoice_PrintingFileFrm : public TChoice_DocumentFrm
{
    Q_OBJECT
public:
    explicit TChoice_PrintingFileFrm(QWidget *parent = nullptr);

    db::Query *SelQry = nullptr;      // the tickets
    db::Query *ItemQry = nullptr;     // the current ticket's product lines
    widgets::DataGrid *ItemGrd = nullptr;
    QLineEdit *ManualEdt = nullptr;   // "手工单号"

    // Lists the product lines of the current ticket.
    void LoadItems() { BillScroll(); }
    // Every column of the chosen product line, by lower-case name (with "gzd"); empty when none.
    QVariantMap CurrentItem() const { return CurrentLineRow(); }
};
