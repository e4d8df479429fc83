/*
 * Lets the clerk split one receipt or payment over several money lines and has the bill audited
 * once they add up to its amount. The caller sets the bill number, the amount and the payer
 * caption before the form is shown; onFormShow then resets the edits and reads the lines. confirm
 * checks the edits, adds a line, compares the sum with the bill and ends in auditAndPrint, which
 * may print the voucher. The SQL for the lines comes from the settle functions, and Kind decides
 * which side a shared step works on. Closing passes through done, which can refuse.
 */
#include "finance/Finan_Qathering_DocuUnt.h"
#include "finance/Finan_Qathering_Rules.h"
#include "finance/SettlementVoucher.h"

#include "core/AppErrorHandler.h"
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"
#include "platform/data/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplatePaths.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/EditButtonKeys.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/DateBox.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {
// The rules in updateControls and confirm compare the edits' text with these words, so the lists
// of kinds and accounts must deliver exactly the same spelling.
const QString kCash = QStringLiteral("现金");
const QString kHeldBill = QStringLiteral("库存票据");
const QString kReceivableBills = QStringLiteral("应收票据");
const QString kPayableBills = QStringLiteral("应付票据");
const QString kAuditFailed = QStringLiteral("=====操作失败,请检查数据输入是否正确=====");
// Stands for "no due date": it is the minimum of DueDateEdt, and confirm stores a due date only
// when it is later than this day.
const QDate kNoDate(1900, 1, 1);

// Hands back the same pointer with its own type, so a widget is created, named and assigned in one
// expression.
template<class T>
T *named(T *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QToolButton *listButton(QWidget *parent, const char *name)
{
    auto *b = named(new QToolButton(parent), name);
    b->setText(QStringLiteral("▼"));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

// The kind is copied into the const member Kind first, because the layout below already depends on
// it: a receipt gets the memo, due date and endorsement, a payment the "+" button. The widgets of
// the other side stay null, so shared code must test them or Kind.receipt before use.
TFinan_Settle_DocuFrm::TFinan_Settle_DocuFrm(const SettleKind &kind, QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent), Kind(kind)
{
    setWindowTitle(Kind.caption);
    auto *lay = new QGridLayout(this);
    int row = 0;

    TotalLab = named(new QLabel(QStringLiteral("总计金额"), this), "TotalLab");
    TotalEdt = named(new QLineEdit(this), "TotalEdt");
    TotalEdt->setReadOnly(true);
    TotalEdt->setAlignment(Qt::AlignRight);
    CurrencyLab = named(new QLabel(DefaultCurrencyCode, this), "CurrencyLab");
    lay->addWidget(TotalLab, row, 0);
    lay->addWidget(TotalEdt, row, 1);
    lay->addWidget(CurrencyLab, row, 2);
    ++row;
    PayerLab = named(new QLabel(this), "PayerLab");
    lay->addWidget(PayerLab, row++, 0, 1, 3);

    // row is captured by reference, so each call takes the next grid row. A null button leaves the
    // third column empty, as for the amount and for the number of a receipt.
    auto addEditRow = [&](const QString &caption, QLineEdit *edit, QToolButton *button) {
        lay->addWidget(new QLabel(caption, this), row, 0);
        lay->addWidget(edit, row, 1);
        if (button) {
            lay->addWidget(button, row, 2);
            widgets::openWithKeys(edit, button);
        }
        ++row;
    };
    KindEdt = named(new QLineEdit(this), "KindEdt");
    KindBtn = listButton(this, "KindBtn");
    addEditRow(QStringLiteral("类    型"), KindEdt, KindBtn);
    AccountEdt = named(new QLineEdit(this), "AccountEdt");
    AccountBtn = listButton(this, "AccountBtn");
    addEditRow(Kind.accountCaption, AccountEdt, AccountBtn);
    MoneyEdt = named(new QLineEdit(this), "MoneyEdt");
    // Negative amounts are allowed because a refund is settled by negative lines. Four decimals
    // match the rounding in confirm, and the C locale fixes the point as decimal sign, which
    // confirm relies on when it reads the text.
    auto *validator = new QDoubleValidator(-1e13, 1e13, 4, MoneyEdt);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    MoneyEdt->setValidator(validator);
    MoneyEdt->setAlignment(Qt::AlignRight);
    addEditRow(QStringLiteral("付款金额"), MoneyEdt, nullptr);
    NumberEdt = named(new QLineEdit(this), "NumberEdt");
    if (!Kind.receipt) {
        NumberBtn = named(new QToolButton(this), "NumberBtn");
        NumberBtn->setText(QStringLiteral("+"));
        NumberBtn->setFocusPolicy(Qt::NoFocus);
        // The payment takes its kind, account and bill number from the lists only.
        KindEdt->setReadOnly(true);
        AccountEdt->setReadOnly(true);
        NumberEdt->setReadOnly(true);
    }
    addEditRow(QStringLiteral("号    码"), NumberEdt, NumberBtn);
    if (Kind.receipt) {
        PjMemoEdt = named(new QLineEdit(this), "PjMemoEdt");
        addEditRow(QStringLiteral("票据备注"), PjMemoEdt, nullptr);
        DueDateEdt = named(new widgets::DateBox(this), "DueDateEdt");
        DueDateEdt->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        DueDateEdt->setCalendarPopup(true);
        DueDateEdt->setMinimumDate(kNoDate);
        // Qt shows this text instead of the date while the edit stands at its minimum, so
        // 1900-01-01 appears blank. It needs the minimum date set above, and a single space
        // because an empty text would switch the feature off.
        DueDateEdt->setSpecialValueText(QStringLiteral(" "));
        DueDateEdt->setDate(kNoDate);
        lay->addWidget(new QLabel(QStringLiteral("到期日"), this), row, 0);
        lay->addWidget(DueDateEdt, row, 1);
        EndorseChk = named(new QCheckBox(QStringLiteral("背书"), this), "EndorseChk");
        lay->addWidget(EndorseChk, row, 2);
        ++row;
    }
    NoPrintChk = named(new QCheckBox(Kind.noPrintCaption, this), "NoPrintChk");
    OkBtn = named(new QPushButton(this), "OkBtn");
    OkBtn->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    OkBtn->setToolTip(QStringLiteral("确定"));
    // An auto-default button could be pressed by Enter in one of the edits, which would add a
    // money line by accident.
    OkBtn->setAutoDefault(false);
    lay->addWidget(NoPrintChk, row, 0, 1, 2);
    lay->addWidget(OkBtn, row, 2);
    ++row;

    LinesQry = named(new db::Query(this), "LinesQry");
    LinesGrd = named(new widgets::DataGrid(this), "LinesGrd");
    LinesGrd->setDataSet(LinesQry);
    LinesGrd->setReadOnly(true);
    LinesGrd->setRowSelect(true);
    if (Kind.receipt)
        LinesGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("*"), 30);
    LinesGrd->addColumn(QStringLiteral("CwName"), QStringLiteral("类型"), 70);
    // The column and its footer sum use the field of this side, the same one linesTotal adds up,
    // so the footer agrees with the sum that decides about the audit.
    widgets::GridColumn *money = LinesGrd->addColumn(Kind.moneyField, QStringLiteral("金额"), 80);
    money->setFormatMarker(widgets::FormatMarker::Money);
    money->setFooterKind(widgets::FooterKind::Sum);
    LinesGrd->addColumn(QStringLiteral("CwBankName"), QStringLiteral("付款"), 80);
    LinesGrd->addColumn(QStringLiteral("CwNo"), QStringLiteral("号码"), 80);
    LinesGrd->addColumn(QStringLiteral("fdatDq"), QStringLiteral("到期日"), 80);
    LinesGrd->setFooterVisible(true);
    InstallGridCellHighlight(LinesGrd, ColorFromBgr(0xF3FDFD));
    LinesGrd->setContextMenuPolicy(Qt::CustomContextMenu);
    LinesPop = named(new QMenu(this), "LinesPop");
    DelAct = LinesPop->addAction(QStringLiteral("删除"));
    DelAct->setObjectName(QStringLiteral("DelAct"));
    lay->addWidget(LinesGrd, row, 0, 1, 3);
    lay->setRowStretch(row, 1);

    ListGrd = named(new widgets::DataGrid(this), "ListGrd");
    PrepareDropDownGrid(ListGrd);
    ListGrd->hide();

    resize(460, 460);
    FormCreate();

    connect(KindBtn, &QToolButton::clicked, this, [this] { showList(1); });
    connect(AccountBtn, &QToolButton::clicked, this, [this] { showList(2); });
    if (NumberBtn)
        connect(NumberBtn, &QToolButton::clicked, this, [this] { pickStorageBill(); });
    connect(ListGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) { pickListRow(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { confirm(); });
    connect(DelAct, &QAction::triggered, this, [this] { deleteCurrentLine(); });
    connect(LinesGrd, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // The menu entry is set each time the menu opens, since lines come and go while the dialog
        // is shown.
        DelAct->setEnabled(LinesQry->isActive() && !LinesQry->isEmpty());
        LinesPop->popup(LinesGrd->mapToGlobal(p));
    });
    // Typing and picking both end in updateControls through these signals; a kind or account
    // entered by hand on a receipt thus follows the same rules as one from the list.
    connect(KindEdt, &QLineEdit::textChanged, this, [this] { updateControls(); });
    connect(AccountEdt, &QLineEdit::textChanged, this, [this] { updateControls(); });
    // The edits are still empty and have sent no signal, so the first state of the controls has to
    // be set by hand.
    updateControls();
}

// Rounded to four decimals like linesTotal, so both sides of the comparison in confirm and done
// carry the same precision.
void TFinan_Settle_DocuFrm::setSettleBillMoney(double v)
{
    m_billMoney = RoundToDecimals(v, 4);
}

QString TFinan_Settle_DocuFrm::payerCaption() const
{
    return PayerLab->text();
}

// The label's text is data as well: confirm stores it as the payer of each new line, and
// printVoucher puts it on the voucher.
void TFinan_Settle_DocuFrm::setPayerCaption(const QString &v)
{
    PayerLab->setText(v);
}

QString TFinan_Settle_DocuFrm::currencyCaption() const
{
    return CurrencyLab->text();
}

void TFinan_Settle_DocuFrm::setCurrencyCaption(const QString &v)
{
    CurrencyLab->setText(v);
}

// The member keeps four decimals while the edit shows two. Later additions and subtractions start
// from the member, so the rounding of the display does not add up.
void TFinan_Settle_DocuFrm::setTotalShown(double v)
{
    m_totalShown = RoundToDecimals(v, 4);
    TotalEdt->setText(FormatRounded(m_totalShown, 2));
}

void TFinan_Settle_DocuFrm::onFormShow()
{
    ListGrd->hide();
    // The same form object can be shown again for another bill; a flag left over from the last one
    // would switch off the check in done.
    m_audited = false;
    setTotalShown(m_billMoney);
    // The whole bill amount is proposed, so a bill settled by one means of payment needs only a
    // kind and an account.
    MoneyEdt->setText(finance::AmountText(m_billMoney));
    AccountEdt->clear();
    NumberEdt->clear();
    if (PjMemoEdt)
        PjMemoEdt->clear();
    if (DueDateEdt)
        DueDateEdt->setDate(kNoDate);
    updateControls();
    reopenLines();
}

// Reads the lines of m_billNo afresh after each change. A failure is reported here and not passed
// on, so callers go on and must check LinesQry->isActive() themselves where it matters; linesTotal
// answers 0 for a closed query.
void TFinan_Settle_DocuFrm::reopenLines()
{
    if (!CommonConnection())
        return;
    try {
        LinesQry->setConnection(CommonConnection());
        OpenSQL(*LinesQry, settle::MoneyLinesSql(), {{QStringLiteral("no"), m_billNo}});
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

double TFinan_Settle_DocuFrm::linesTotal() const
{
    if (!LinesQry->isActive())
        return 0;
    // A field that is not in the result gives a negative index; the loop condition then ends at
    // once and the sum stays 0.
    const int field = LinesQry->fieldIndex(Kind.moneyField);
    double sum = 0;
    for (int i = 0; field >= 0 && i < LinesQry->recordCount(); ++i)
        sum += LinesQry->valueAt(i, field).toDouble();
    return RoundToDecimals(sum, 4);
}

void TFinan_Settle_DocuFrm::updateControls()
{
    const QString kind = KindEdt->text().trimmed();
    const bool cash = kind == kCash;
    // textChanged of AccountEdt calls this method, so changing the account below without the
    // blocker would enter it again from within.
    QSignalBlocker blockAccount(AccountEdt);
    if (Kind.receipt) {
        // Cash has neither an account nor a bill number, so what was entered for another kind is
        // dropped and cannot be saved with the line.
        if (cash) {
            AccountEdt->clear();
            NumberEdt->clear();
            PjMemoEdt->clear();
        } else if (kind == kHeldBill) {
            // A held bill belongs to one account only. It is filled in and locked below, which
            // also makes confirm ask for number, memo and due date.
            AccountEdt->setText(kReceivableBills);
        }
        AccountEdt->setEnabled(!cash && kind != kHeldBill);
        AccountBtn->setEnabled(AccountEdt->isEnabled());
        for (QWidget *w : {static_cast<QWidget *>(NumberEdt), static_cast<QWidget *>(PjMemoEdt),
                           static_cast<QWidget *>(DueDateEdt), static_cast<QWidget *>(EndorseChk)})
            w->setEnabled(!cash);
    } else {
        if (cash)
            AccountEdt->clear();
        AccountEdt->setEnabled(!cash);
        AccountBtn->setEnabled(!cash);
        const QString account = AccountEdt->text().trimmed();
        // A payment needs a bill number only when it is made from one of the two bill accounts;
        // for others the number is cleared, so a bill picked earlier does not stay on the line.
        const bool billAccount = !cash && (account == kReceivableBills || account == kPayableBills);
        if (!billAccount)
            NumberEdt->clear();
        NumberEdt->setEnabled(billAccount);
        NumberBtn->setEnabled(billAccount);
    }
}

// Fills the one shared grid for either edit and opens it over that edit. The tag goes along with
// the grid, and pickListRow reads it back to know which edit gets the value.
void TFinan_Settle_DocuFrm::showList(int tag)
{
    if (!CommonConnection())
        return;
    QLineEdit *anchor = tag == 1 ? KindEdt : AccountEdt;
    if (!anchor->isEnabled())
        return;
    const int width = tag == 1 ? 150 : anchor->width();
    const QPoint at = anchor->mapTo(this, QPoint(0, anchor->height() - 16));
    const bool server = CON().dialect() == db::Dialect::PostgreSQL;
    const QString endDate = LoginDate.toString(QStringLiteral("yyyy-MM-dd"));
    // The grid still holds the data and columns of the last list, which may have been the other
    // one, so both are removed before the new query.
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
    const settle::ListQuery list = settle::SettleListQuery(server, tag == 1, endDate, Kind.bankListType);
    try {
        ShowDropDownGrid(tag, ListGrd, list.sql, anchor->text().trimmed(), at, width, false, list.params);
    } catch (...) {
        ListGrd->hide();
        ReportApplicationException(std::current_exception());
        return;
    }
    // The name takes 70 % of the list, the second column (the balance) the rest.
    if (ListGrd->columnCount() >= 2) {
        // The second width is the remainder and not 30 %, so integer division loses no pixel: a
        // width of 155 gives 108 and 47. Lists with a single column skip this block.
        ListGrd->column(0)->setWidth(width * 7 / 10);
        ListGrd->column(1)->setVisible(true);
        ListGrd->column(1)->setWidth(width - width * 7 / 10);
        for (int i = 2; i < ListGrd->columnCount(); ++i)
            ListGrd->column(i)->setVisible(false);
    }
}

void TFinan_Settle_DocuFrm::pickListRow()
{
    db::DataSet *rows = ListGrd->dataSet();
    // Row source and tag are fetched before the grid is hidden; the press then writes the current
    // row's first column into the edit of that tag.
    const int tag = DropDownTag(ListGrd);
    ListGrd->hide();
    if (!rows || !rows->isActive() || rows->isEmpty() || rows->fieldCount() == 0)
        return;
    const QString value = rows->field(0)->asString().trimmed();
    if (tag == 1) {
        KindEdt->setText(value);
        // Account and number belonged to the previous kind. The closing updateControls is needed
        // even though setText sends a signal: for a held bill it fills in the account again after
        // this clear, and picking the same kind twice sends no signal at all.
        AccountEdt->clear();
        NumberEdt->clear();
        updateControls();
    } else if (tag == 2) {
        AccountEdt->setText(value);
        updateControls();
    }
}

void TFinan_Settle_DocuFrm::pickStorageBill()
{
    if (!NumberEdt->isEnabled())
        return;
    // A null row means nothing was picked, and the number stays as it was. On a payment the edit
    // is read-only, so this is how a number gets in.
    if (const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_StorageBillFrm")))
        NumberEdt->setText(row->value(QStringLiteral("CwNo")).toString().trimmed());
}

// Runs in three stages: check the edits, add a line if the bill is not yet covered, then compare
// the sum with the bill. Below the amount it answers false without a message and the dialog stays
// open for the next line; above it the new line is taken back; at the amount the audit follows.
// For a bill of 1000, lines of 600 and 400 give false after the first and the audit after the
// second.
bool TFinan_Settle_DocuFrm::confirm()
{
    ListGrd->hide();
    const QString kind = KindEdt->text().trimmed();
    const QString account = AccountEdt->text().trimmed();
    if (kind.isEmpty()) {
        ShowMsg(QStringLiteral("请选择收款类型"));
        return false;
    }
    if (kind != kCash && account.isEmpty()) {
        ShowMsg(QStringLiteral("请选择入帐"));
        return false;
    }
    // The rule hangs on the account and not on the kind, so it also covers a receipt whose account
    // was typed or picked as bills receivable.
    if (Kind.receipt && account == kReceivableBills) {
        if (NumberEdt->text().trimmed().isEmpty()) {
            ShowMsg(QStringLiteral("请选择输入号码"));
            return false;
        }
        if (PjMemoEdt->text().trimmed().isEmpty()) {
            ShowMsg(QStringLiteral("请输入票据备注"));
            return false;
        }
        if (DueDateEdt->date() <= kNoDate) {
            ShowMsg(QStringLiteral("请输入票据到期日期"));
            return false;
        }
        // One bill of exchange is received once: a number already held or on a money line is refused.
        try {
            if (settle::BillOfExchangeKnown(CON(), kReceivableBills, NumberEdt->text().trimmed())) {
                ShowMsg(QStringLiteral("票据号码重复,详情:票据号码%1已在%2中").arg(NumberEdt->text().trimmed(), kReceivableBills));
                return false;
            }
        } catch (...) {
            ReportApplicationException(std::current_exception());
            return false;
        }
    }
    if (!Kind.receipt && (account == kReceivableBills || account == kPayableBills) && NumberEdt->text().trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("请选择票据号码"));
        return false;
    }
    bool number = false;
    // Read in the C locale to match the validator. An empty edit is no number and is refused here,
    // while a negative amount passes.
    const double amount = RoundToDecimals(QLocale::c().toDouble(MoneyEdt->text().trimmed(), &number), 4);
    if (!number) {
        ShowMsg(QStringLiteral("金额不为空"));
        MoneyEdt->setFocus();
        return false;
    }
    if (!CommonConnection())
        return false;

    // Holds the WasteID of the new line, so an amount that turns out too large can be undone
    // without touching older lines.
    QVariant added; // the line this confirm added, if any
    try {
        if (!LinesQry->isActive())
            reopenLines();
        // Lines that already match the bill need no further one. This lets a confirm after a
        // failed audit go on to the audit again without booking the money twice.
        if (CompareFloat6(linesTotal(), m_billMoney) != 0) {
            // An audited bill's lines are what its audit booked: the clerk is told before the server refuses.
            const QString refused = settle::AuditedMoneyLinesRefusal(CON(), Kind.receipt, m_billNo, true);
            if (!refused.isEmpty()) {
                ShowMsg(refused);
                return false;
            }
            settle::MoneyLine line;
            line.receipt = Kind.receipt;
            line.billNo = m_billNo;
            line.made = QDateTime(LoginDate, QTime(0, 0));
            line.person = LoginUserName;
            line.personId = LoginUserId;
            line.kind = kind;
            line.account = account;
            line.money = amount;
            line.payer = PayerLab->text();
            line.number = NumberEdt->text().trimmed();
            if (Kind.receipt) {
                line.endorsed = EndorseChk->isChecked();
                line.billMemo = PjMemoEdt->text().trimmed();
                if (DueDateEdt->date() > kNoDate)
                    line.due = DueDateEdt->date();
            }
            added = settle::AddMoneyLine(CON(), line);
            // The amount still to enter goes down by hand, in step with the inserted line; both
            // places that delete a line add it back.
            setTotalShown(m_totalShown - amount);
            MoneyEdt->clear();
            reopenLines();
        }
    } catch (...) {
        ReportApplicationException(std::current_exception());
        // The insert may or may not have happened before the error, so the grid is read again to
        // show what the table really holds.
        reopenLines();
        return false;
    }

    // Beyond the amount means further from zero: a refund (a negative bill) is settled by
    // negative lines that may add up step by step as well.
    int cmp = CompareFloat6(linesTotal(), m_billMoney);
    // With a bill of -100 a line of -60 compares as greater; the turned sign makes it "not yet
    // reached". A line of -120 then counts as beyond the amount.
    if (m_billMoney < 0)
        cmp = -cmp;
    if (cmp > 0) {
        ShowMsg(QStringLiteral("超出付款范围"));
        // Only the line of this confirm is removed. With 600 of 1000 entered, a further 500 makes
        // 1100: the line is deleted and the remainder goes from -100 back to 400. If no line was
        // added, the clerk has to delete one himself.
        if (added.isValid() && !added.isNull()) {
            try {
                settle::DeleteMoneyLine(CON(), added, m_billNo);
                setTotalShown(m_totalShown + amount);
            } catch (...) {
                ReportApplicationException(std::current_exception());
            }
            reopenLines();
        }
        return false;
    }
    if (cmp < 0)
        return false;
    if (!auditAndPrint())
        return false;
    // Must be set before done, which otherwise checks the lines once more.
    m_audited = true;
    done(Accepted);
    return true;
}

void TFinan_Settle_DocuFrm::deleteCurrentLine()
{
    if (!LinesQry->isActive() || LinesQry->isEmpty())
        return;
    // Read before the delete, while the row is still current. AddMoneyLine writes 0 into the
    // column of the other side, so in + out is the line's amount for a receipt and a payment
    // alike.
    const double in = LinesQry->value(QStringLiteral("CwInMoney")).toDouble();
    const double out = LinesQry->value(QStringLiteral("CwOutMoney")).toDouble();
    const QVariant id = LinesQry->value(QStringLiteral("WasteID"));
    try {
        const QString refused = settle::AuditedMoneyLinesRefusal(CON(), Kind.receipt, m_billNo, false);
        if (!refused.isEmpty()) {
            ShowMsg(refused);
            return;
        }
        settle::DeleteMoneyLine(CON(), id, m_billNo);
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return;
    }
    setTotalShown(m_totalShown + in + out);
    reopenLines();
}

// Answers true when the dialog may close: the bill is audited, or it was handed to its approvers.
// A voucher that fails to print does not change the answer, since the audit is already booked by
// then.
bool TFinan_Settle_DocuFrm::auditAndPrint()
{
    BillAuditRequest req;
    req.billType = Kind.billType;
    req.billNo = m_billNo;
    req.flag = QStringLiteral("1");
    req.periodId = CurrentPeriodId;
    req.checkPerson = LoginUserName;
    req.checkDate = LoginDate;
    req.masterTable = Kind.masterTable;
    req.stateField = Kind.stateField;
    BillAuditResult result;
    try {
        result = RunBillAudit(req);
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return false;
    }
    const QString answer = result.answer.trimmed();
    // A non-zero return value is a refusal. The server's own text is shown if there is one, the
    // general message otherwise.
    if (result.returnValue != 0) {
        ShowMsg(answer.isEmpty() ? kAuditFailed : answer);
        return false;
    }
    if (answer.contains(u'|')) {
        // Approval models apply: the bill goes to its approvers; no voucher until it is audited.
        try {
            WriteApprovalModels(CON(), m_billNo, answer);
        } catch (...) {
            ReportApplicationException(std::current_exception());
            return false;
        }
        RunApprovalHandOff(m_billNo);
        return true;
    }
    // The audit's own word is the bill's flag: a function that did nothing is a failure.
    bool audited = false;
    try {
        audited = settle::SettledBillAudited(CON(), Kind.receipt, m_billNo);
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return false;
    }
    if (!audited) {
        ShowMsg(answer.isEmpty() ? kAuditFailed : answer);
        return false;
    }
    if (!NoPrintChk->isChecked())
        printVoucher();
    return true;
}

void TFinan_Settle_DocuFrm::printVoucher()
{
    try {
        finance::VoucherTexts t;
        t.receipt = Kind.receipt;
        t.billNo = m_billNo;
        t.amount = m_billMoney;
        t.payer = PayerLab->text();
        // Adds the fields stored with the bill to those set above. It runs after the audit, so the
        // checker's name can already be read.
        settle::ReadVoucherBill(CON(), Kind.receipt, m_billNo, t);
        rpt::Report report;
        report.setBaseFolder(sys::programFolder());
        QString error;
        const QString path = rpt::fixedTemplatePath(sys::programFolder(), Kind.templateFile);
        if (!report.loadFromFile(path, &error)) {
            ShowErrorBox(QStringLiteral("报表模板文件不存在：ReportFile\\%1 %2").arg(Kind.templateFile, error));
            return;
        }
        finance::FillVoucher(report, t);
        if (!finance::VoucherPrinterAvailable()) {
            // No printer on this computer: the voucher opens in the preview, to be looked at,
            // saved or exported; it counts as printed only when printed from there.
            rpt::TReportPreviewFrm preview(&report, this);
            preview.setAllowDesign(false);
            preview.setPrinterName(PrinterName1);
            preview.setErrorHandler([](const QString &text) { ShowErrorBox(text); });
            // The handler runs while the preview is open and refers to this dialog; execModal
            // returns only after that, so report and preview can live on the stack.
            report.onPrint = [this](rpt::Report &) { settle::MarkVoucherPrinted(CON(), Kind.receipt, m_billNo); };
            DialogService::current().execModal(&preview);
            return;
        }
        const rpt::PreparedReport pages = report.prepare();
        // Without pages there is nothing to print, and the bill is not marked as printed.
        if (pages.pages.isEmpty())
            return;
        if (!finance::PrintVoucherPages(pages, &error)) {
            ShowErrorBox(QStringLiteral("打印失败：%1").arg(error));
            return;
        }
        // Marked printed only once it went to the printer.
        settle::MarkVoucherPrinted(CON(), Kind.receipt, m_billNo);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Closing with no lines at all is allowed, and so are lines that add up to the bill without an
// audit. A partial sum, such as 600 of 1000, keeps the dialog open whatever the result code, until
// lines are added or deleted.
void TFinan_Settle_DocuFrm::done(int result)
{
    // Lines that do not reach the bill's amount may not be left behind unnoticed.
    if (!m_audited && LinesQry->isActive() && !LinesQry->isEmpty() && CompareFloat6(linesTotal(), m_billMoney) != 0) {
        ShowMsg(QStringLiteral("付款总额不正确,请删除相应的记录,详情:明细合计%1,单据总额%2")
                    .arg(QString::number(RoundMoney(linesTotal()), 'f', 2), QString::number(RoundMoney(m_billMoney), 'f', 2)));
        return;
    }
    ListGrd->hide();
    TVazozodarir_FormatAllBillEdtFrm::done(result);
}

void TFinan_Settle_DocuFrm::mousePressEvent(QMouseEvent *event)
{
    // A click on the background closes an open drop-down.
    ListGrd->hide();
    TVazozodarir_FormatAllBillEdtFrm::mousePressEvent(event);
}

// ---------------------------------------------------------------- the two dialogs

namespace {
// The receipt and the payment differ only in these names; everything else is the shared dialog.
SettleKind settleKind(bool receipt)
{
    // The captions are Chinese literals in UTF-8, so fromLatin1 would garble them.
    const auto pick = [receipt](const char *receiptText, const char *paymentText) {
        return QString::fromUtf8(receipt ? receiptText : paymentText);
    };
    SettleKind k;
    k.receipt = receipt;
    k.caption = pick("收款", "付款");
    k.billType = pick("SKD", "FKD");
    // billNames in the rules holds the same table names and keys for reading the bill back; a
    // change here has to be made there too.
    k.masterTable = pick("SaleSettleMaster", "StockSettleMaster");
    k.stateField = pick("fstr1", "fstrManualID");
    // Must be the column AddMoneyLine fills for this side. With the other one linesTotal would add
    // up zeros and the bill would never be reached.
    k.moneyField = pick("CwInMoney", "CwOutMoney");
    k.bankListType = pick("0", "1");
    k.templateFile = pick("SKD.rmf", "FKD.rmf");
    k.accountCaption = pick("入    帐", "付款方式");
    k.noPrintCaption = pick("不打印收款单", "不打印付款单");
    return k;
}
} // namespace

// The temporary kind can be passed because the base class keeps its own copy.
TFinan_Qathering_DocuFrm::TFinan_Qathering_DocuFrm(QWidget *parent) : TFinan_Settle_DocuFrm(settleKind(true), parent)
{
    setObjectName(QStringLiteral("TFinan_Qathering_DocuFrm"));
}

TFinan_Payment2_DocuFrm::TFinan_Payment2_DocuFrm(QWidget *parent) : TFinan_Settle_DocuFrm(settleKind(false), parent)
{
    setObjectName(QStringLiteral("TFinan_Payment2_DocuFrm"));
}
