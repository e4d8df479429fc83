#pragma once
// The small condition dialogs of the receivable, payable, statement and cash reports, and the
// date picker. Each is made once and reused. Three of them open their report window on OK when
// the main window's action opened them; a list that only wants the values asks through Ask…,
// which leaves every report window alone.
#include "core/FormatAllBillEdtFrm.h"
#include <QDate>

class QCalendarWidget;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// Date picker: shows today's date of the workstation whatever the login date is.
class TSyst_SelDateFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TSyst_SelDateFrm(QWidget *parent = nullptr);
    QCalendarWidget *MonthCalendar1 = nullptr;
    QPushButton *BtnOk = nullptr, *BitBtn1 = nullptr, *CancelBtn = nullptr;
    QDate date() const;

protected:
    void onFormShow() override;
};

// The shared part of the dialogs with a partner name and its "…" picker button.
class TSyst_PartnerConditionFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    QLineEdit *Edit2 = nullptr;   // the partner's name
    QToolButton *Edit2Btn = nullptr; // the ellipsis button
    QPushButton *BtnOk = nullptr, *CancelBtn = nullptr;

protected:
    TSyst_PartnerConditionFrm(const QString &picker, const QString &idField, const QString &nameField, QWidget *parent);
    // Opens the picker; only a confirmed pick changes the name and the code.
    void pickPartner();
    void clearPartner();
    QString &partnerId() { return m_id; }
    QString m_id;

private:
    void takeTypedCode();
    void backToBox();
    QString m_picker, m_idField, m_nameField;
};

// Customer statement and sales check: date range, customer, default months.
class TSyst_ConditionFiltrate1Frm : public TSyst_PartnerConditionFrm
{
    Q_OBJECT
public:
    explicit TSyst_ConditionFiltrate1Frm(QWidget *parent = nullptr);
    QDateEdit *startDtp = nullptr, *endDtp = nullptr;
    QLineEdit *DBNumberEditEh1 = nullptr; // "默认最近 N 个月", kept between sessions
    QString &CustomerId = m_id;

protected:
    void onFormShow() override;
    void done(int result) override;
};

// Uncleared due receivables: closing date, customer, customer kind.
class TSyst_ConditionFiltrate2Frm : public TSyst_PartnerConditionFrm
{
    Q_OBJECT
public:
    explicit TSyst_ConditionFiltrate2Frm(QWidget *parent = nullptr);
    QDateEdit *startDtp = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QString &CustomerId = m_id;

protected:
    void onFormShow() override;
};

// Supplier statement and uncleared payables: date range and supplier (F2 picks).
class TSyst_ConditionFiltrate7Frm : public TSyst_PartnerConditionFrm
{
    Q_OBJECT
public:
    explicit TSyst_ConditionFiltrate7Frm(QWidget *parent = nullptr);
    QDateEdit *startDtp = nullptr, *endDtp = nullptr;
    QString &SupplierId = m_id;
    // On OK the supplier statement opens (the main window's action); Ask turns it off.
    bool OpensReport = true;

    struct Values
    {
        QString supplierId, supplierName;
        QDate start, end;
    };
    // The dialog for a list that wants the values only. False when cancelled.
    static bool Ask(Values &out);

protected:
    void onFormShow() override;
    void done(int result) override;
};

// Cash journal and points query: a date range.
class TChoice_ConditionFiltrateFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TChoice_ConditionFiltrateFrm(QWidget *parent = nullptr);
    QDateEdit *startDtp = nullptr, *endDtp = nullptr;
    QPushButton *BtnOk = nullptr, *CancelBtn = nullptr;
    bool OpensReport = true;

    static bool Ask(QDate &start, QDate &end);

protected:
    void onFormShow() override;
    void done(int result) override;
};

// Customer statement from the main window: dates and customer; confirm shows the statement
// modally over the dialog, which stays open.
class TSyst_CustomerFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TSyst_CustomerFrm(QWidget *parent = nullptr);
    QDateEdit *StartDtp = nullptr, *EndDtp = nullptr;
    QLineEdit *CidEdt = nullptr, *DBEditEh1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QPushButton *ConfirmBtn = nullptr, *cancelBtn = nullptr, *AddBtn = nullptr, *SaveBtn = nullptr;

protected:
    // A dialog of the same look for another statement window (the sales statement): its own name,
    // the statement's class and the date edits' format.
    TSyst_CustomerFrm(const QString &name, const QString &statementClass, const QString &dateFormat, QWidget *parent);
    void onFormShow() override;

private:
    void pickCustomer();
    void confirm();
    QString m_statementClass;
};

// The report windows the dialogs open, by class name.
inline constexpr const char *SupplierStatementClass = "TFinan_SupplierContact_ListRepFrm";
inline constexpr const char *CashJournalClass = "TFinan_CashTally_ListRepFrm";
inline constexpr const char *CustomerStatementClass = "TFinan_CheckCusAccounts_ListRepFrm";

void RegisterConditionDialogs();
