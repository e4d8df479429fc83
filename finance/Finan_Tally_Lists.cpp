/*
 * Implements three journal windows from one configurable list form, plus a dialog that asks for a
 * date range and bank. A static table gives each journal its caption and columns, and the shared
 * constructor builds the grid and either a memo edit or a bill-kind picker. Whatever changes the
 * range or kind stores a new ListSQL and ListParams pair, which is then loaded at once or when the
 * window is shown. Each subclass calls FormCreate at the end of its own constructor, after the
 * shared part has been set up.
 */
#include "finance/Finan_Tally_Lists.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/Syst_ConditionDlgs.h"
#include "core/WindowRegistry.h"
#include "finance/Finan_AP_Rules.h"
#include "finance/Finan_Transfer_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/EditButtonKeys.h"
#include "platform/widgets/DateBox.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using apreport::Journal;
using widgets::FooterKind;
using widgets::FormatMarker;

namespace {

// One grid column, filled by position in the table below. For example, {"CwInMoney", "收入", 90,
// false, true, Money} is a visible column 90 wide, totalled in the footer and shown as money. A
// new member belongs at the end, since one in the middle would shift the values after it.
struct Col
{
    const char *field, *title;
    int width;
    bool hidden = false;
    bool sum = false;
    FormatMarker format = FormatMarker::None;
};

// The table of differences of the journals.
struct Spec
{
    Journal journal;
    const char *objectName, *caption;
    // The list only refers to its elements. They last as long as kSpecs because the table is
    // initialised in place; a Spec must not be given a list that belongs to a function call.
    std::initializer_list<Col> columns;
};

constexpr FormatMarker Money = FormatMarker::Money;

// CwbalanceMoney has no footer sum because it is a running balance, and adding its rows would
// count the same money repeatedly. Income and expense are plain amounts and are totalled.
const Spec kSpecs[] = {
    {Journal::Cash, "Finan_CashTally_ListRepFrm", "现金日记帐",
     {{"ROWNO", "*", 30}, {"FdatMakeDate", "日期", 80}, {"fstrMemo", "摘要", 200}, {"CwInMoney", "收入", 90, false, true, Money},
      {"CwOutMoney", "支出", 90, false, true, Money}, {"CwbalanceMoney", "结余", 90, false, false, Money},
      {"fstrMakePerson", "经办人", 60}, {"BillNo", "单据号", 110}}},
    {Journal::Bank, "Finan_BankTally_ListRepFrm", "银行日记帐",
     {{"ROWNO", "*", 30}, {"FdatMakeDate", "日期", 80}, {"CwName", "方式", 70}, {"CwNo", "票据号码", 90},
      {"fstrMemo", "摘要", 180}, {"CwBankName", "银行名称", 90, true}, {"CwInMoney", "收入", 90, false, true, Money},
      {"CwOutMoney", "支出", 90, false, true, Money}, {"CwbalanceMoney", "结余", 90, false, false, Money},
      {"fstrMakePerson", "经办人", 60}, {"BillNo", "单据", 110}}},
    {Journal::BillsHeld, "Finan_Cheque_ListRepFrm", "票据查询",
     {{"ROWNO", "*", 30}, {"FdatDqDate", "到期日期", 80}, {"CwName", "票据类型", 80}, {"CwNo", "票据号码", 100},
      {"fstrPjMemo", "票据内容", 150}, {"fstrMemo", "备注", 150}, {"CwInMoney", "金额", 90, false, true, Money},
      {"fstrMakePerson", "操作人员", 60}, {"BillNo", "单据号", 110}, {"FdatMakeDate", "操作日期", 80}}},
};

const Spec &specOf(Journal j)
{
    for (const Spec &s : kSpecs)
        if (s.journal == j)
            return s;
    // Each Journal value has an entry above, so this return serves only to give the function a
    // valid reference on every path. It yields the cash entry.
    return kSpecs[0];
}

// An invalid date gives an empty string, so the heading then shows a gap instead of a day.
QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// Builds everything the journals share. The controls that depend on the journal stay null in the
// others: KindEdt, KindBtn and sListBox exist only for BillsHeld, MemoEdt only for cash and bank.
// FormCreate is left to the subclasses, so they can set a range or rewire actions first.
TFinan_Tally_ListRepFrm::TFinan_Tally_ListRepFrm(Journal journal, QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent), m_journal(journal)
{
    const Spec &spec = specOf(journal);
    setObjectName(QLatin1String(spec.objectName));
    setWindowTitle(QString::fromUtf8(spec.caption));
    DBGridEh1->setReadOnly(true);
    for (const Col &c : spec.columns) {
        widgets::GridColumn *col = DBGridEh1->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
        col->setVisible(!c.hidden);
        if (c.format != FormatMarker::None)
            col->setFormatMarker(c.format);
        if (c.sum)
            col->setFooterKind(FooterKind::Sum);
        if (col->fieldName() == QLatin1String("BillNo"))
            col->setTextHook([](int, const QVariant &v) { return finance::ShortBillNumber(v.toString()); });
    }
    DBGridEh1->setFooterVisible(true);
    // The rows keep the server's order: the running balance depends on it.
    disconnect(DBGridEh1, &widgets::DataGrid::titleClicked, this, nullptr);
    // The journals have no filter in their function menu.
    fontPop->removeAction(actSearch);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 4, 12, 0);
    // A widget can hold only one layout, so the row is nested at the top of an existing box layout
    // and becomes the panel's layout otherwise.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertLayout(0, row);
    else
        Panel2->setLayout(row);
    Label1 = new QLabel(Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    row->addWidget(Label1);
    row->addStretch();
    if (journal == Journal::BillsHeld) {
        row->addWidget(new QLabel(QStringLiteral("类型"), Panel2));
        KindEdt = new QLineEdit(QStringLiteral("应收票据"), Panel2);
        KindEdt->setObjectName(QStringLiteral("KindEdt"));
        // Read-only, so the kind can only come from the drop-down list and is one of the entries
        // offered there.
        KindEdt->setReadOnly(true);
        KindEdt->setFixedWidth(90);
        row->addWidget(KindEdt);
        KindBtn = new QToolButton(Panel2);
        KindBtn->setObjectName(QStringLiteral("KindBtn"));
        KindBtn->setText(QStringLiteral("..."));
        row->addWidget(KindBtn);
        widgets::openWithKeys(KindEdt, KindBtn);
        // The list is a child of the window rather than of Panel2, because a child is clipped to
        // its parent and could not extend down over the grid.
        sListBox = new QListWidget(this);
        sListBox->setObjectName(QStringLiteral("sListBox"));
        sListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        sListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        sListBox->hide();
        connect(KindBtn, &QToolButton::clicked, this, [this] {
            ShowDropDownList(1, sListBox, apreport::BillKinds(), KindEdt->text(), KindEdt->mapTo(this, QPoint(0, 0)),
                             KindEdt->width() + KindBtn->width());
            // Raised so that sibling widgets such as the grid do not cover it.
            sListBox->raise();
            sListBox->setFocus();
        });
        connect(sListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
            sListBox->hide();
            KindChosen(item->text());
        });
        // The first statement uses the kind already shown in the edit, so the heading controls and
        // the rows agree from the first load.
        const apreport::Statement s = apreport::BillsHeld(KindEdt->text());
        ListSQL = s.sql;
        ListParams = s.params;
        OpenOnShow = true;
    } else {
        row->addWidget(new QLabel(QStringLiteral("摘要"), Panel2));
        MemoEdt = new QLineEdit(Panel2);
        MemoEdt->setObjectName(QStringLiteral("MemoEdt"));
        MemoEdt->setFixedWidth(160);
        row->addWidget(MemoEdt);
        // textEdited fires at each change typed by the user, so the rows narrow while typing.
        connect(MemoEdt, &QLineEdit::textEdited, this, [this](const QString &t) { memoFilter(t); });
        // Refresh drops the memo filter.
        connect(actRefresh, &QAction::triggered, MemoEdt, &QLineEdit::clear);
        OpenOnShow = true;
    }
}

// Stores the statement for the range and rewrites the heading. With load false nothing is queried,
// which suits a window not yet shown. The bank is used only by the bank journal; for bank A the
// heading ends in " A 日记帐".
void TFinan_Tally_ListRepFrm::SetRange(const QDate &start, const QDate &end, const QString &bank, bool load)
{
    const apreport::Statement s = m_journal == Journal::Bank ? apreport::BankJournal(start, end, bank)
                                                              : apreport::CashJournal(start, end);
    ListSQL = s.sql;
    ListParams = s.params;
    QString heading = QStringLiteral("日期从 ") + dayText(start) + QStringLiteral(" 到 ") + dayText(end);
    if (m_journal == Journal::Bank)
        heading += u' ' + bank + QStringLiteral(" 日记帐");
    Label1->setText(heading);
    // The query may not exist yet while the window is under construction, hence the check beside
    // the flag.
    if (load && listQuery()) {
        try {
            // An earlier memo filter is switched off first, or it would hide rows of the new
            // range.
            listQuery()->setFiltered(false);
            OpenSQL(*listQuery(), ListSQL, ListParams);
        } catch (...) {
            ReportApplicationException(std::current_exception());
        }
    }
}

// Shows and loads another kind of bill. It needs KindEdt and an existing list query, so it may be
// called only on the bills-held journal after FormCreate.
void TFinan_Tally_ListRepFrm::KindChosen(const QString &kind)
{
    KindEdt->setText(kind);
    // Refresh keeps the kind chosen.
    const apreport::Statement s = apreport::BillsHeld(kind);
    ListSQL = s.sql;
    ListParams = s.params;
    try {
        OpenSQL(*listQuery(), ListSQL, ListParams);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Hides rows in the loaded set without querying again. The balances come with the rows, so a
// filtered row still shows the balance that counts the hidden ones. Nothing happens while the
// query is closed, and empty text switches the filter off.
void TFinan_Tally_ListRepFrm::memoFilter(const QString &text)
{
    db::Query *q = listQuery();
    if (!q || !q->isActive())
        return;
    if (text.isEmpty()) {
        q->setFiltered(false);
        return;
    }
    // The text is captured by value because the query keeps the function after this call returns.
    // Case is ignored: "rent" keeps a row whose memo is "Office RENT". A row set without the
    // fstrMemo field matches nothing.
    q->setFilterFunction([text](const db::DataSet &r) {
        const db::Field *f = r.findField(QStringLiteral("fstrMemo"));
        return f && f->asString().contains(text, Qt::CaseInsensitive);
    });
    q->setFiltered(true);
}

// Closes the kind list when the user presses elsewhere in the window. The pointer is null for cash
// and bank. Presses that a child widget handles itself do not arrive here.
void TFinan_Tally_ListRepFrm::mousePressEvent(QMouseEvent *event)
{
    if (sListBox)
        sListBox->hide();
    TVazozodarir_OperationRptListFrm::mousePressEvent(event);
}

// ---- cash ----

TFinan_CashTally_ListRepFrm::TFinan_CashTally_ListRepFrm(QWidget *parent) : TFinan_Tally_ListRepFrm(Journal::Cash, parent)
{
    m_start = PeriodStartDate;
    m_end = PeriodEndDate;
    // Only the statement and heading are set, since FormCreate has not run yet.
    SetRange(m_start, m_end, QString(), false);
    // "筛选" asks for the range again and loads at once.
    fontPop->insertAction(actPrint, actSearch);
    disconnect(actSearch, &QAction::triggered, this, nullptr);
    connect(actSearch, &QAction::triggered, this, [this] {
        QDate start, end;
        // When the user cancels, the range, heading and rows stay as they were.
        if (!TChoice_ConditionFiltrateFrm::Ask(start, end))
            return;
        // The members are updated as well as the statement, so the text properties report the new
        // range and a later change of one end is combined with the right other end.
        m_start = start;
        m_end = end;
        SetRange(start, end, QString(), true);
    });
    FormCreate();
}

// Expects yyyy-MM-dd; other text gives an invalid date. Before the window is shown only the
// statement changes. On a visible window each setter loads at once, so setting both ends runs two
// queries, the first with the new start and the old end.
void TFinan_CashTally_ListRepFrm::setStartText(const QString &t)
{
    m_start = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    SetRange(m_start, m_end, QString(), isVisible());
}

// Counterpart of setStartText, with the same format and the same loading rule; the start date is
// kept.
void TFinan_CashTally_ListRepFrm::setEndText(const QString &t)
{
    m_end = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    SetRange(m_start, m_end, QString(), isVisible());
}

// ---- bank ----

TFinan_BankTally_ListRepFrm::TFinan_BankTally_ListRepFrm(QWidget *parent) : TFinan_Tally_ListRepFrm(Journal::Bank, parent)
{
    // No range is set here. The creator has to call SetRange before showing the window, as
    // TChoice_BankFrm::OkClick does.
    FormCreate();
}

// ---- bills held ----

TFinan_Cheque_ListRepFrm::TFinan_Cheque_ListRepFrm(QWidget *parent) : TFinan_Tally_ListRepFrm(Journal::BillsHeld, parent)
{
    // The shared constructor has already stored a statement for the default kind, so nothing else
    // is needed before FormCreate.
    FormCreate();
}

// ---- the bank condition dialog ----

TChoice_BankFrm::TChoice_BankFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TChoice_BankFrm"));
    setWindowTitle(QStringLiteral("条件过滤"));
    auto *lay = new QGridLayout(this);
    startDtp = new widgets::DateBox(this);
    startDtp->setObjectName(QStringLiteral("startDtp"));
    endDtp = new widgets::DateBox(this);
    endDtp->setObjectName(QStringLiteral("endDtp"));
    for (QDateEdit *e : {startDtp, endDtp}) {
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
    }
    BankCmb = new QComboBox(this);
    BankCmb->setObjectName(QStringLiteral("BankCmb"));
    // Editable, so a name can be typed even when the list could not be loaded.
    BankCmb->setEditable(true);
    BtnOk = new QPushButton(QStringLiteral("确定"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    CancelBtn = new QPushButton(QStringLiteral("取消"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    lay->addWidget(new QLabel(QStringLiteral("日期从 :"), this), 0, 0);
    lay->addWidget(startDtp, 0, 1);
    lay->addWidget(new QLabel(QStringLiteral("到"), this), 0, 2);
    lay->addWidget(endDtp, 0, 3);
    lay->addWidget(new QLabel(QStringLiteral("银行名称"), this), 1, 0);
    lay->addWidget(BankCmb, 1, 1, 1, 3);
    lay->addWidget(BtnOk, 2, 2);
    lay->addWidget(CancelBtn, 2, 3);
    FormCreate();
    connect(BtnOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
}

// Resets the dialog at each showing: the dates return to the current period and the bank list is
// read again. Clearing first keeps the names from piling up. Without a connection, or after a
// reported error, the dialog remains usable with a typed name.
void TChoice_BankFrm::onFormShow()
{
    startDtp->setDate(PeriodStartDate);
    endDtp->setDate(PeriodEndDate);
    BankCmb->clear();
    if (db::Connection *con = CommonConnection()) {
        try {
            const apreport::Statement s = apreport::BankNames();
            auto r = con->exec(s.sql, s.params);
            while (r.next())
                BankCmb->addItem(r.value(0).toString().trimmed());
        } catch (...) {
            ReportApplicationException(std::current_exception());
        }
    }
    // Adding the first item to an empty combo box selects it, so the selection is removed to avoid
    // starting with a bank the user did not choose.
    BankCmb->setCurrentIndex(-1);
    BankCmb->setEditText(QString());
    startDtp->setFocus();
}

// Creates a separate journal window for each click and passes load as false, because the journal
// is set to open its statement when shown. There is no call to done, so the dialog's dates and
// bank remain for the next click.
void TChoice_BankFrm::OkClick()
{
    auto *journal = new TFinan_BankTally_ListRepFrm;
    journal->SetRange(startDtp->date(), endDtp->date(), BankCmb->currentText().trimmed(), false);
    DialogService::current().execModal(journal);
}

// Makes the windows available by class name, each factory returning a new instance. The shared
// base form is not registered because it cannot be built without a Journal value.
void RegisterJournalWindows()
{
    RegisterWindow(QStringLiteral("TFinan_CashTally_ListRepFrm"), WindowKind::List, [] { return new TFinan_CashTally_ListRepFrm; });
    RegisterWindow(QStringLiteral("TFinan_BankTally_ListRepFrm"), WindowKind::List, [] { return new TFinan_BankTally_ListRepFrm; });
    RegisterWindow(QStringLiteral("TFinan_Cheque_ListRepFrm"), WindowKind::List, [] { return new TFinan_Cheque_ListRepFrm; });
    RegisterWindow(QStringLiteral("TChoice_BankFrm"), WindowKind::Edit, [] { return new TChoice_BankFrm; });
}
