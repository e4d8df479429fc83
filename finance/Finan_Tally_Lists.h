#pragma once
// The money journals: "现金日记帐" (cash), "银行日记帐" (bank, with its condition dialog
// TChoice_BankFrm) and "票据查询" (the bills of exchange still held). One configured journal
// list; the rows come in the server's order with the running balance computed there, so a title
// click does not sort. The "摘要" edit above the grid keeps the rows whose memo contains its text.
#include "core/FormatAllBillEdtFrm.h"
#include "core/OperationRptListFrm.h"
#include <QDate>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace apreport {
enum class Journal { Cash, Bank, BillsHeld };
}

class TFinan_Tally_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    TFinan_Tally_ListRepFrm(apreport::Journal journal, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;       // the heading
    QLineEdit *MemoEdt = nullptr;   // "摘要" (cash, bank)
    QLineEdit *KindEdt = nullptr;   // "类型" (bills held)
    QToolButton *KindBtn = nullptr;
    QListWidget *sListBox = nullptr;

    // Sets the range (and bank) and the heading; loads at once when load.
    void SetRange(const QDate &start, const QDate &end, const QString &bank, bool load);
    void KindChosen(const QString &kind);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void memoFilter(const QString &text);
    apreport::Journal m_journal;
};

// The cash journal: its range is handed by the cash condition dialog (properties StartDateText,
// EndDateText); showing loads it.
class TFinan_CashTally_ListRepFrm : public TFinan_Tally_ListRepFrm
{
    Q_OBJECT
    Q_PROPERTY(QString StartDateText READ startText WRITE setStartText)
    Q_PROPERTY(QString EndDateText READ endText WRITE setEndText)
public:
    explicit TFinan_CashTally_ListRepFrm(QWidget *parent = nullptr);
    QString startText() const { return m_start.toString(QStringLiteral("yyyy-MM-dd")); }
    QString endText() const { return m_end.toString(QStringLiteral("yyyy-MM-dd")); }
    void setStartText(const QString &t);
    void setEndText(const QString &t);

private:
    QDate m_start, m_end;
};

class TFinan_BankTally_ListRepFrm : public TFinan_Tally_ListRepFrm
{
    Q_OBJECT
public:
    explicit TFinan_BankTally_ListRepFrm(QWidget *parent = nullptr);
};

class TFinan_Cheque_ListRepFrm : public TFinan_Tally_ListRepFrm
{
    Q_OBJECT
public:
    explicit TFinan_Cheque_ListRepFrm(QWidget *parent = nullptr);
};

// "条件过滤" of the bank journal: the range and the bank (an editable list of table Bank's
// names). OK shows the journal modally and stays open for another bank or range.
class TChoice_BankFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TChoice_BankFrm(QWidget *parent = nullptr);
    QDateEdit *startDtp = nullptr, *endDtp = nullptr;
    QComboBox *BankCmb = nullptr;
    QPushButton *BtnOk = nullptr, *CancelBtn = nullptr;

    void OkClick();

protected:
    void onFormShow() override;
};

void RegisterJournalWindows();
