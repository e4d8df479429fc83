#pragma once
// "票据明细": the bills of exchange that make up the opening amount of one bills account
// ("应收票据" or "应付票据"). The opener sets the window title to the account and BillAmount to the
// opening amount. Only the typed opening rows (no bill brought them) are listed and edited; they
// are kept in memory and written in one transaction once their total, rounded to cents, equals the
// opening amount. A number the account already holds is refused.
#include "core/FormatAllBillEdtFrm.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

class TFinan_BillDetail_ListRepFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
    Q_PROPERTY(QString BillAmount READ billAmount WRITE setBillAmount)
public:
    explicit TFinan_BillDetail_ListRepFrm(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;    // "总金额"
    QLabel *AmountLab = nullptr; // the opening amount
    widgets::DataGrid *DBGridEh1 = nullptr;
    db::Query *BillQry = nullptr;
    db::Query *KindQry = nullptr; // the settlement kinds but cash
    QMenu *PopupMenu1 = nullptr;
    QAction *AddItm = nullptr; // "增加"
    QAction *DelItm = nullptr; // "删除"
    QPushButton *OkBtn = nullptr;

    QString billAmount() const { return m_amount; }
    void setBillAmount(const QString &amount);
    QString account() const;

    // "确定": writes the rows and closes when they add up to the opening amount; else says why
    // and stays open.
    bool OkClick();

protected:
    void onFormShow() override;
    // Closing by any other means writes rows that add up, and drops them with the reason otherwise.
    void reject() override;

private:
    // Why the posted rows cannot be written (empty: they can).
    QString refusal();
    bool save();
    bool m_saved = false;
    QString m_amount;
};

void RegisterBillDetailWindow();
