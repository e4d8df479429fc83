#pragma once
// The adjustment of one open receivable ("未清应收") or payable ("未清应付") item: sets the item's
// open amount to the typed amount as of the typed date through the server's adjustment function,
// and logs it. The caller fills the public fields and reads Adjusted after the modal show.
#include "core/FormatAllBillEdtFrm.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

class TFinan_OpenItemAdjust_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
    Q_PROPERTY(QString AdjustSourceType MEMBER m_sourceType)
    Q_PROPERTY(QString AdjustBillNo MEMBER m_billNo)
    Q_PROPERTY(QString AdjustPartyId MEMBER m_partyId)
    Q_PROPERTY(QString AdjustAmount READ adjustAmount WRITE setAdjustAmount)
    Q_PROPERTY(QString AdjustDate READ adjustDate WRITE setAdjustDate)
    Q_PROPERTY(bool Adjusted READ adjusted)
public:
    // receivable: SP_Sale_Opr_AlterWq after a question; else SP_Cggl_Opr_AlterWq at once.
    TFinan_OpenItemAdjust_DocuFrm(bool receivable, QWidget *parent = nullptr);

    QLineEdit *MoneyEdt = nullptr;
    QDateEdit *DateEdt = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    QString adjustAmount() const;
    void setAdjustAmount(const QString &v);
    QString adjustDate() const;
    void setAdjustDate(const QString &v);
    bool adjusted() const { return m_adjusted; }

    // OK: answers true when the item was adjusted.
    bool confirm();

protected:
    void onFormShow() override;

private:
    const bool m_receivable;
    QString m_sourceType, m_billNo, m_partyId;
    QString m_amountBefore; // the open amount the caller showed
    bool m_adjusted = false;
};

class TFinan_NotSettleReceivable_DocuFrm : public TFinan_OpenItemAdjust_DocuFrm
{
    Q_OBJECT
public:
    explicit TFinan_NotSettleReceivable_DocuFrm(QWidget *parent = nullptr);
};

class TFinan_NotPayement_DocuListRepFrm : public TFinan_OpenItemAdjust_DocuFrm
{
    Q_OBJECT
public:
    explicit TFinan_NotPayement_DocuListRepFrm(QWidget *parent = nullptr);
};
