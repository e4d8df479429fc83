#pragma once
// The job ticket preview ("工单预览"): one ticket rendered through the fixed template
// ReportFile/GZDVIEW.RMF with its master row, product lines, materials, prepress, printing and
// post-press rows and the sample picture of its first printed item (the placeholder picture
// ConfigFile/FillImg.jpg when there is none). Callers write the ticket number (BillNo, or the
// same under the names JobTicketNo, PreviewTicketNo and WorkBillNo) and show it modally; every showing
// renders the ticket anew. Printing and export follow the ticket's print right.
#include "core/FormatAllBillEdtFrm.h"

namespace db {
class Query;
}
namespace rpt {
class Report;
class TReportPreviewFrm;
}

class TManu_WorkBillsViewFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
    Q_PROPERTY(QString BillNo MEMBER BillNo)
    Q_PROPERTY(QString JobTicketNo READ ticketNo WRITE setTicketNo)
    Q_PROPERTY(QString PreviewTicketNo READ ticketNo WRITE setTicketNo)
    Q_PROPERTY(QString WorkBillNo READ ticketNo WRITE setTicketNo)
public:
    explicit TManu_WorkBillsViewFrm(QWidget *parent = nullptr);
    ~TManu_WorkBillsViewFrm() override;

    QString BillNo;
    rpt::Report *Report1 = nullptr;
    rpt::TReportPreviewFrm *Preview = nullptr;
    db::Query *Mrdb = nullptr, *detailRdb = nullptr, *matrdb = nullptr, *Yqrdb = nullptr, *ysrdb = nullptr,
              *yhrdb = nullptr;

    QString ticketNo() const { return BillNo; }
    void setTicketNo(const QString &no) { BillNo = no; }
    // Loads the template, opens the datasets and lays the report out; false (reported, the
    // preview left empty, no dataset opened) when the template is missing or unreadable.
    bool Render();

protected:
    void onFormShow() override;

private:
    db::Query *source(const QString &name) const;
};
