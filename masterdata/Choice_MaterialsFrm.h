#pragma once
// The requisition material picker ("选择物料"): a material from the stock that requisitions may
// issue, with its size, custom item and warehouse ("物料库"), or the ticked material needs of an
// open job ticket ("工艺单", where it opens).
#include "core/FormatSelFrm.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class TStockSizePanel;
namespace db {
class Query;
}

// The material needs of one job ticket (columns of SP_Scgl_GetGzdLlMat), values into params.
QString TicketMaterialNeedsSql(const QString &ticket, QVariantMap &params);

class TChoice_MaterialsFrm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
public:
    explicit TChoice_MaterialsFrm(QWidget *parent = nullptr);

    QRadioButton *GzdRadio = nullptr;   // "工艺单"
    QRadioButton *StockRadio = nullptr; // "物料库"
    db::Query *Kcgl_KcfindQry = nullptr;
    QLineEdit *Edit2 = nullptr; // "规格" (the stock), "手工单号" (the tickets)
    QLineEdit *Edit3 = nullptr; // "自定义项目"
    QLabel *StyleLbl = nullptr;  // Edit2's label
    QLabel *DefineLbl = nullptr; // Edit3's label
    QPushButton *GgBtn = nullptr;
    TStockSizePanel *CountPnl = nullptr;

    // The job-ticket page: open tickets and the needs of the current one (all ticked on a click).
    QWidget *TicketPnl = nullptr;
    db::Query *TicketQry = nullptr;
    widgets::DataGrid *TicketGrd = nullptr;
    db::Query *NeedsQry = nullptr;
    widgets::DataGrid *NeedsGrd = nullptr;

    // Whether the job-ticket mode is selected (the caller asks after OK).
    bool jobTicketMode() const;
    void setJobTicketMode(bool on);
    // Loads the needs of the current ticket and ticks them all.
    void TicketScroll();
    // The chosen ticket's number, manual number and customer.
    QString ticketNo() const;
    QString ticketManualNo() const;
    QString ticketCustomer() const;
    // The ticked needs, in the order shown, each by lower-case column name.
    QList<QVariantMap> tickedNeeds() const;
    void SearchChange();
    void ArrowClick();
    // The arrow of the current ticket's number: the job ticket window on that ticket, modally.
    void TicketArrowClick();
    void GgBtnClick();

protected:
    void onFormShow() override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
