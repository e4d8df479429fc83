/*
 * Asks for the dates, partner and other conditions of reports, then hands them to a report window
 * or leaves them for the caller to read. The dialog objects are reused, so onFormShow sets the
 * starting values again and done or confirm carries the answer on. In the partner dialogs the box
 * shows a name while m_id holds the code; typed text has to pass a lookup before its code is kept.
 * The static Ask functions run the same dialog object with OpensReport off. A few inputs outlive
 * the session in an INI file, under the dialog's object name.
 */
#include "core/Syst_ConditionDlgs.h"
#include "platform/widgets/EditButtonKeys.h"
#include "core/Syst_ConditionDlgs_Rules.h"
#include <QLocale>
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/ReportInputs.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/system/IniFile.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DateBox.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

// The values the dialogs keep between sessions live in one INI file beside the program.
sys::IniFile storage()
{
    // Each call gives a new object, so a caller that writes must keep it and call save on that
    // same one.
    return sys::IniFile(QDir(sys::programFolder()).filePath(QStringLiteral("DiruvOvu")));
}

QDateEdit *dateEdit(QWidget *parent, const char *name, const QString &format = QStringLiteral("yyyy-MM-dd"))
{
    auto *e = new widgets::DateBox(parent);
    e->setObjectName(QLatin1String(name));
    e->setCalendarPopup(true);
    e->setDisplayFormat(format);
    return e;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // In a QDialog push buttons are auto-default, and Return in an edit box would press one. With
    // that off, Return in the partner box only ends the typing and runs its check.
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout *buttonRow(std::initializer_list<QWidget *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget *b : buttons)
        row->addWidget(b);
    return row;
}

// Set on the partner box while the code typed there was just refused as the focus left it.
constexpr char kRefusedOnLeaving[] = "tavrelRefusedOnLeaving";

QString pickedText(const db::DataSet *row, const QString &field)
{
    return row ? row->value(field).toString().trimmed() : QString();
}

} // namespace

// ---- date picker ----

TSyst_SelDateFrm::TSyst_SelDateFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TSyst_SelDateFrm"));
    setWindowTitle(QStringLiteral("选择日期"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto *lay = new QVBoxLayout(this);
    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    // Month and day names in Chinese, whatever the desktop's language.
    MonthCalendar1->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    lay->addWidget(MonthCalendar1);
    BtnOk = button(this, "BtnOk", QStringLiteral("确定"));
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("确定"));
    CancelBtn = button(this, "CancelBtn", QStringLiteral("取消"));
    lay->addLayout(buttonRow({BtnOk, BitBtn1, CancelBtn}));
    FormCreate();
    connect(BtnOk, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    // A double click (or Enter) on a day confirms it.
    connect(MonthCalendar1, &QCalendarWidget::activated, this, [this] { done(Accepted); });
}

// Can still be read after the dialog closes, but the next showing puts today back, so read it
// before then.
QDate TSyst_SelDateFrm::date() const
{
    return MonthCalendar1->selectedDate();
}

void TSyst_SelDateFrm::onFormShow()
{
    MonthCalendar1->setSelectedDate(QDate::currentDate());
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorFromBgr(0xF0CAA6));
    setPalette(p);
    MonthCalendar1->setFocus();
}

// ---- partner conditions ----

TSyst_PartnerConditionFrm::TSyst_PartnerConditionFrm(const QString &picker, const QString &idField,
                                                     const QString &nameField, QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent), m_picker(picker), m_idField(idField), m_nameField(nameField)
{
    // The partner box and the buttons are made here but not placed: the derived dialog adds them
    // to its own layout and sets the object name. done is virtual, so OK and Cancel go through the
    // derived dialog's version, with its saving and report opening.
    setWindowTitle(QStringLiteral("条件过滤"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2Btn = new QToolButton(this);
    Edit2Btn->setObjectName(QStringLiteral("Edit2Btn"));
    Edit2Btn->setText(QStringLiteral("…"));
    BtnOk = button(this, "BtnOk", QStringLiteral("确定"));
    CancelBtn = button(this, "CancelBtn", QStringLiteral("取消"));
    connect(Edit2Btn, &QToolButton::clicked, this, [this] { pickPartner(); });
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        // The click that took the focus from a refused code confirms nothing: the clerk is back
        // in the box to correct it.
        if (Edit2->property(kRefusedOnLeaving).toBool()) {
            // Cleared at once, so the mark swallows a single click and the next one confirms.
            Edit2->setProperty(kRefusedOnLeaving, false);
            return;
        }
        done(Accepted);
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    takeTypedCode();
}

// The name box is emptied at each show, and the partner with it: the statements read the code
// as they find it, and an empty box means every partner, never the one picked at an earlier showing.
void TSyst_PartnerConditionFrm::clearPartner()
{
    // clear() raises no textEdited, so the handler that drops the code does not run and m_id has
    // to be emptied here.
    Edit2->clear();
    m_id.clear();
    Edit2->setProperty(kRefusedOnLeaving, false);
}

void TSyst_PartnerConditionFrm::pickPartner()
{
    const db::DataSet *row = PickRegistered(m_picker);
    if (!row)
        return;
    // setText raises no textEdited, so a picked name does not count as typing. Name and code come
    // from the same row and are set together.
    Edit2->setText(pickedText(row, m_nameField));
    m_id = pickedText(row, m_idField);
    Edit2->setProperty(kRefusedOnLeaving, false);
}

// The partner box shows a name, and takes a code typed in it as the picker's choice would: left
// with Tab, Return or a click elsewhere after typing, the code (or a partner's whole name) of a
// partner the clerk may choose stands, the box showing its name; another is refused in words, the
// box emptied and the clerk back in it. What was typed never stands for the partner picked before.
void TSyst_PartnerConditionFrm::takeTypedCode()
{
    // The picker's class name alone decides between customer and supplier handling; any other name
    // would be treated as a supplier's.
    const bool customers = m_picker == QLatin1String("TChoice_CustomerFrm");
    if (customers)
        Edit2->setProperty("typedCustomerCondition", true);
    // Tells the user's typing from text set by code, since textEdited fires only for the former.
    // It is shared because both connected functions use it after this method has returned.
    auto typed = std::make_shared<bool>(false);
    connect(Edit2, &QLineEdit::textEdited, this, [this, typed] {
        *typed = true;
        // The old code goes at the first keystroke, so half-typed text is never paired with the
        // partner picked before.
        m_id.clear();
        Edit2->setProperty(kRefusedOnLeaving, false);
    });
    // editingFinished comes on Return and again when the focus leaves, so Return followed by Tab
    // runs this twice; the second run finds *typed false and looks nothing up.
    connect(Edit2, &QLineEdit::editingFinished, this, [this, typed, customers] {
        if (!*typed) {
            // Left again untouched after a refusal: the next click on 确定 confirms.
            Edit2->setProperty(kRefusedOnLeaving, false);
            return;
        }
        *typed = false;
        const QString text = Edit2->text().trimmed();
        // Blank text is no error: spaces alone trim to nothing, and the code is left empty without
        // a message.
        if (text.isEmpty()) {
            m_id.clear();
            return;
        }
        const QString id = conditiondlgs::PartnerCode(customers, text);
        // The customer check is given the box, not the code, so the box must hold the code at that
        // moment. If a whole name was typed and its code is C01, the box holds C01 during the
        // check and gets the name back at the end; text that matched nothing stays as typed.
        if (customers) {
            // Refused as every customer condition box refuses: unknown, or not the clerk's to see.
            Edit2->setText(id.isEmpty() ? text : id);
            if (reportinputs::RefusedHiddenCustomer(Edit2)) {
                backToBox();
                return;
            }
        } else if (id.isEmpty()) {
            Edit2->clear();
            ShowMsg(QStringLiteral("供应商不存在,请重新选择供应商"));
            backToBox();
            return;
        }
        m_id = id;
        Edit2->setText(conditiondlgs::PartnerName(customers, id));
    });
}

void TSyst_PartnerConditionFrm::backToBox()
{
    m_id.clear();
    Edit2->setProperty(kRefusedOnLeaving, true);
    // The focus change that led here may still be under way and would undo a direct setFocus, so
    // the call waits for the event loop. With Edit2 as its context it is dropped if the box is
    // destroyed first, and a box hidden by then, as after Cancel, is left alone.
    QTimer::singleShot(0, Edit2, [box = Edit2] {
        if (box->isVisible() && box->isEnabled())
            box->setFocus(Qt::OtherFocusReason);
    });
}

// ---- customer statement and sales check ----

TSyst_ConditionFiltrate1Frm::TSyst_ConditionFiltrate1Frm(QWidget *parent)
    : TSyst_PartnerConditionFrm(QStringLiteral("TChoice_CustomerFrm"), QStringLiteral("fstrcustomerID"),
                                QStringLiteral("fstrcustomerName"), parent)
{
    setObjectName(QStringLiteral("TSyst_ConditionFiltrate1Frm"));
    auto *lay = new QGridLayout(this);
    startDtp = dateEdit(this, "startDtp");
    endDtp = dateEdit(this, "endDtp");
    DBNumberEditEh1 = new QLineEdit(this);
    DBNumberEditEh1->setObjectName(QStringLiteral("DBNumberEditEh1"));
    // Only whole numbers from 0 to 9999 are taken; the box may also stay empty, which onFormShow
    // treats as no number.
    DBNumberEditEh1->setValidator(new QIntValidator(0, 9999, DBNumberEditEh1));
    lay->addWidget(new QLabel(QStringLiteral("日期从 :"), this), 0, 0);
    lay->addWidget(startDtp, 0, 1);
    lay->addWidget(new QLabel(QStringLiteral("到"), this), 0, 2);
    lay->addWidget(endDtp, 0, 3);
    lay->addWidget(new QLabel(QStringLiteral("客户名称"), this), 1, 0);
    lay->addWidget(Edit2, 1, 1, 1, 2);
    lay->addWidget(Edit2Btn, 1, 3, Qt::AlignLeft);
    auto *months = new QHBoxLayout;
    months->addWidget(new QLabel(QStringLiteral("默认最近"), this));
    months->addWidget(DBNumberEditEh1);
    months->addWidget(new QLabel(QStringLiteral("个月"), this));
    months->addStretch(1);
    lay->addLayout(months, 2, 0, 1, 4);
    lay->addLayout(buttonRow({BtnOk, CancelBtn}), 3, 0, 1, 4);
    // The object name is the INI section, so it must be set before this read; done writes under
    // the same key.
    DBNumberEditEh1->setText(storage().readString(objectName(), QStringLiteral("DBNumberEditEh1.Value")));
    FormCreate();
}

void TSyst_ConditionFiltrate1Frm::onFormShow()
{
    // With a number, the range starts on the first of the login month moved back that many months:
    // a login on 15 March with 2 gives 1 January, with 0 it gives 1 March. An empty box leaves
    // isNumber false, and PeriodStartDate is used.
    bool isNumber = false;
    const int months = DBNumberEditEh1->text().trimmed().toInt(&isNumber);
    if (isNumber)
        startDtp->setDate(QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(-months));
    else
        startDtp->setDate(PeriodStartDate);
    endDtp->setDate(PeriodEndDate);
    clearPartner();
    startDtp->setFocus();
}

// OK, Cancel and Escape all pass through done, so the month count is kept whatever the answer. The
// base call comes last, as it closes the dialog.
void TSyst_ConditionFiltrate1Frm::done(int result)
{
    sys::IniFile ini = storage();
    ini.writeString(objectName(), QStringLiteral("DBNumberEditEh1.Value"), DBNumberEditEh1->text().trimmed());
    ini.save();
    TSyst_PartnerConditionFrm::done(result);
}

// ---- uncleared due receivables ----

TSyst_ConditionFiltrate2Frm::TSyst_ConditionFiltrate2Frm(QWidget *parent)
    : TSyst_PartnerConditionFrm(QStringLiteral("TChoice_CustomerFrm"), QStringLiteral("fstrcustomerID"),
                                QStringLiteral("fstrcustomerName"), parent)
{
    setObjectName(QStringLiteral("TSyst_ConditionFiltrate2Frm"));
    auto *lay = new QGridLayout(this);
    startDtp = dateEdit(this, "startDtp");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The class is optional: the box starts empty (every class) and may be cleared again.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    lay->addWidget(new QLabel(QStringLiteral("结帐日期"), this), 0, 0);
    lay->addWidget(startDtp, 0, 1);
    lay->addWidget(new QLabel(QStringLiteral("客户名称"), this), 1, 0);
    lay->addWidget(Edit2, 1, 1);
    lay->addWidget(Edit2Btn, 1, 2);
    lay->addWidget(ComboBox1, 2, 1);
    lay->addLayout(buttonRow({BtnOk, CancelBtn}), 3, 0, 1, 3);
    FormCreate();
}

void TSyst_ConditionFiltrate2Frm::onFormShow()
{
    // Emptied first, because the dialog is reused and a second showing would list the kinds twice.
    // Reading the table again also picks up kinds added since. Without a connection only the three
    // fixed kinds are offered.
    ComboBox1->clear();
    ComboBox1->addItems({QStringLiteral("普通直接客户"), QStringLiteral("普通间接客户"), QStringLiteral("VIP间接客户")});
    if (db::Connection *con = CommonConnection()) {
        // Table order: the kinds as they were entered.
        db::Result r = con->exec(conditiondlgs::VipSortsSql());
        while (r.next())
            ComboBox1->addItem(r.value(0).toString());
    }
    // Adding items to an empty combo box selects the first one, so selection and text are both
    // cleared to start with no class chosen.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    startDtp->setDate(LoginDate);
    // The name only: the list that asks reads the code only with a name shown.
    Edit2->clear();
    startDtp->setFocus();
}

// ---- supplier statement and uncleared payables ----

TSyst_ConditionFiltrate7Frm::TSyst_ConditionFiltrate7Frm(QWidget *parent)
    : TSyst_PartnerConditionFrm(QStringLiteral("TChoice_SupplyFrm"), QStringLiteral("fstrsupplyID"),
                                QStringLiteral("fstrSupplyName"), parent)
{
    setObjectName(QStringLiteral("TSyst_ConditionFiltrate7Frm"));
    auto *lay = new QGridLayout(this);
    startDtp = dateEdit(this, "startDtp");
    endDtp = dateEdit(this, "endDtp");
    lay->addWidget(new QLabel(QStringLiteral("日期从 :"), this), 0, 0);
    lay->addWidget(startDtp, 0, 1);
    lay->addWidget(new QLabel(QStringLiteral("到"), this), 0, 2);
    lay->addWidget(endDtp, 0, 3);
    lay->addWidget(new QLabel(QStringLiteral("供应商名"), this), 1, 0);
    lay->addWidget(Edit2, 1, 1, 1, 2);
    lay->addWidget(Edit2Btn, 1, 3, Qt::AlignLeft);
    lay->addLayout(buttonRow({BtnOk, CancelBtn}), 2, 0, 1, 4);
    // The shortcut belongs to the button, so F2 opens the picker wherever the focus is in the
    // dialog.
    Edit2Btn->setShortcut(QKeySequence(Qt::Key_F2));
    // The start date is set once; later showings (and sessions) keep the one last confirmed.
    const QDate kept = QDate::fromString(storage().readString(objectName(), QStringLiteral("startDtp.Date")),
                                         Qt::ISODate);
    // Runs once, when the dialog is made. Missing or unreadable text gives an invalid QDate, and
    // PeriodStartDate takes its place.
    startDtp->setDate(kept.isValid() ? kept : PeriodStartDate);
    FormCreate();
}

void TSyst_ConditionFiltrate7Frm::onFormShow()
{
    endDtp->setDate(PeriodEndDate);
    clearPartner();
    startDtp->setFocus();
}

void TSyst_ConditionFiltrate7Frm::done(int result)
{
    sys::IniFile ini = storage();
    // Written on Cancel too, so the date in the box at closing is the one the next session starts
    // with. It is stored as ISO whatever the box displays, because the constructor parses it as
    // ISO.
    ini.writeString(objectName(), QStringLiteral("startDtp.Date"), startDtp->date().toString(Qt::ISODate));
    ini.save();
    // The report opens only on OK and while OpensReport is set. When ReportWindow gives no window,
    // the dialog still closes as usual.
    if (result == Accepted && OpensReport) {
        if (QWidget *w = reportinputs::ReportWindow(QLatin1String(SupplierStatementClass))) {
            const QString start = reportinputs::DateText(startDtp->date());
            const QString end = reportinputs::DateText(endDtp->date());
            // The values are handed over before the window is shown, so they are in place when it
            // appears. An empty SupplierId, meaning every supplier, is passed on as it is.
            reportinputs::Hand(w,
                               {{QStringLiteral("SupplierId"), SupplierId},
                                {QStringLiteral("SupplierName"), Edit2->text()},
                                {QStringLiteral("StartDateText"), start},
                                {QStringLiteral("EndDateText"), end}},
                               {{QStringLiteral("Label1"), QStringLiteral("日期从 ") + start + QStringLiteral(" 到 ") + end},
                                {QStringLiteral("Label2"), QStringLiteral("供应商名称：") + Edit2->text()}});
            w->show();
        }
    }
    TSyst_PartnerConditionFrm::done(result);
}

// False means cancelled or no dialog to be had; in both cases `out` is left untouched. After true
// the supplier code may still be empty, when no supplier was chosen.
bool TSyst_ConditionFiltrate7Frm::Ask(Values &out)
{
    auto *f = qobject_cast<TSyst_ConditionFiltrate7Frm *>(EnsureRegisteredWindow(QStringLiteral("TSyst_ConditionFiltrate7Frm")));
    if (!f)
        return false;
    // done reads this switch while the dialog closes, so it must be off before execModal. The main
    // window's action uses the same object, so it is set back afterwards; left off, that action
    // would open no report.
    f->OpensReport = false;
    const bool ok = DialogService::current().execModal(f) == QDialog::Accepted;
    f->OpensReport = true;
    if (ok)
        out = {f->SupplierId, f->Edit2->text(), f->startDtp->date(), f->endDtp->date()};
    return ok;
}

// ---- cash journal and points query ----

TChoice_ConditionFiltrateFrm::TChoice_ConditionFiltrateFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TChoice_ConditionFiltrateFrm"));
    setWindowTitle(QStringLiteral("条件过滤"));
    auto *lay = new QGridLayout(this);
    startDtp = dateEdit(this, "startDtp");
    endDtp = dateEdit(this, "endDtp");
    BtnOk = button(this, "BtnOk", QStringLiteral("确定"));
    CancelBtn = button(this, "CancelBtn", QStringLiteral("取消"));
    lay->addWidget(new QLabel(QStringLiteral("日期从 :"), this), 0, 0);
    lay->addWidget(startDtp, 0, 1);
    lay->addWidget(new QLabel(QStringLiteral("到"), this), 0, 2);
    lay->addWidget(endDtp, 0, 3);
    lay->addLayout(buttonRow({BtnOk, CancelBtn}), 1, 0, 1, 4);
    FormCreate();
    connect(BtnOk, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
}

// Both dates return to LoginDate at each show, so a dialog confirmed untouched asks for a single
// day.
void TChoice_ConditionFiltrateFrm::onFormShow()
{
    startDtp->setDate(LoginDate);
    endDtp->setDate(LoginDate);
    startDtp->setFocus();
}

void TChoice_ConditionFiltrateFrm::done(int result)
{
    // Ask clears OpensReport, so a list that only wants the dates skips this block. Otherwise the
    // window gets its date texts and caption before it is shown.
    if (result == Accepted && OpensReport) {
        if (QWidget *w = reportinputs::ReportWindow(QLatin1String(CashJournalClass))) {
            const QString start = reportinputs::DateText(startDtp->date());
            const QString end = reportinputs::DateText(endDtp->date());
            reportinputs::Hand(w, {{QStringLiteral("StartDateText"), start}, {QStringLiteral("EndDateText"), end}},
                               {{QStringLiteral("Label1"), QStringLiteral("日期从 ") + start + QStringLiteral(" 到 ") + end}});
            w->show();
        }
    }
    TVazozodarir_FormatAllBillEdtFrm::done(result);
}

// The dates are written only on OK; after false, start and end still hold what the caller put in
// them.
bool TChoice_ConditionFiltrateFrm::Ask(QDate &start, QDate &end)
{
    auto *f = qobject_cast<TChoice_ConditionFiltrateFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_ConditionFiltrateFrm")));
    if (!f)
        return false;
    f->OpensReport = false;
    const bool ok = DialogService::current().execModal(f) == QDialog::Accepted;
    f->OpensReport = true;
    if (ok) {
        start = f->startDtp->date();
        end = f->endDtp->date();
    }
    return ok;
}

// ---- customer statement ----

TSyst_CustomerFrm::TSyst_CustomerFrm(QWidget *parent)
    : TSyst_CustomerFrm(QStringLiteral("TSyst_CustomerFrm"), QLatin1String(CustomerStatementClass), QStringLiteral("yyyy.MM.dd"),
                        parent)
{
}

// Does the building for both constructors. `statementClass` names the window that confirm opens,
// and `dateFormat` also settles the text that window receives, since confirm passes on what the
// date boxes display: 5 March 2024 in yyyy.MM.dd goes over as 2024.03.05.
TSyst_CustomerFrm::TSyst_CustomerFrm(const QString &name, const QString &statementClass, const QString &dateFormat,
                                     QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent), m_statementClass(statementClass)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("选择客户"));
    auto *lay = new QGridLayout(this);
    StartDtp = dateEdit(this, "StartDtp", dateFormat);
    EndDtp = dateEdit(this, "EndDtp", dateFormat);
    CidEdt = new QLineEdit(this);
    CidEdt->setObjectName(QStringLiteral("CidEdt"));
    DBEditEh1 = new QLineEdit(this);
    DBEditEh1->setObjectName(QStringLiteral("DBEditEh1"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("…"));
    lay->addWidget(new QLabel(QStringLiteral("日期"), this), 0, 0);
    lay->addWidget(new QLabel(QStringLiteral("从"), this), 0, 1);
    lay->addWidget(StartDtp, 0, 2);
    lay->addWidget(new QLabel(QStringLiteral("到"), this), 0, 3);
    lay->addWidget(EndDtp, 0, 4);
    lay->addWidget(new QLabel(QStringLiteral("客户"), this), 1, 0);
    lay->addWidget(CidEdt, 1, 2);
    lay->addWidget(SpeedButton2, 1, 3);
    lay->addWidget(new QLabel(QStringLiteral("名称"), this), 2, 0);
    lay->addWidget(DBEditEh1, 2, 2, 1, 3);
    ConfirmBtn = button(this, "ConfirmBtn", QStringLiteral("确定"));
    ConfirmBtn->setToolTip(QStringLiteral("Post"));
    cancelBtn = button(this, "cancelBtn", QStringLiteral("取消"));
    AddBtn = button(this, "AddBtn", QStringLiteral("添加"));
    SaveBtn = button(this, "SaveBtn", QStringLiteral("保存"));
    // Two buttons of the strip carry no command.
    AddBtn->hide();
    SaveBtn->hide();
    lay->addLayout(buttonRow({AddBtn, SaveBtn, ConfirmBtn, cancelBtn}), 3, 0, 1, 5);
    FormCreate();
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { pickCustomer(); });
    // F2 and Alt+Down in the customer's boxes press the picker button, as its click does.
    widgets::openWithKeys(CidEdt, SpeedButton2);
    widgets::openWithKeys(DBEditEh1, SpeedButton2);
    reportinputs::TakeTypedCustomer(CidEdt, DBEditEh1);
    // OK runs confirm, which does not call done, so the dialog stays open for another customer or
    // range.
    connect(ConfirmBtn, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
}

// Only the dates are reset here; the customer's boxes are left as the last use filled them.
void TSyst_CustomerFrm::onFormShow()
{
    StartDtp->setDate(PeriodStartDate);
    EndDtp->setDate(PeriodEndDate);
    StartDtp->setFocus();
}

// Without a row both boxes keep their text. On a pick, code and name come from one row, so they
// belong together.
void TSyst_CustomerFrm::pickCustomer()
{
    const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_CustomerFrm"));
    if (!row)
        return;
    CidEdt->setText(pickedText(row, QStringLiteral("fstrCustomerID")));
    DBEditEh1->setText(pickedText(row, QStringLiteral("fstrCustomerName")));
}

void TSyst_CustomerFrm::confirm()
{
    // The customer is checked at the moment of confirming, whatever put the code in the box. On a
    // refusal nothing is handed over and no statement opens.
    if (reportinputs::RefusedHiddenCustomer(CidEdt, DBEditEh1))
        return;
    const QString className = m_statementClass;
    QWidget *w = reportinputs::ReportWindow(className);
    if (!w)
        return;
    const QString start = StartDtp->text();
    const QString end = EndDtp->text();
    // Hand has to come before the window is opened, so the statement has its customer and dates by
    // then. The same class name goes to both calls, so the window that was given the values is the
    // one asked for.
    reportinputs::Hand(w,
                       {{QStringLiteral("CustomerId"), CidEdt->text().trimmed()},
                        {QStringLiteral("StartDateText"), start},
                        {QStringLiteral("EndDateText"), end}},
                       {{QStringLiteral("CustomerLbl"), DBEditEh1->text()},
                        {QStringLiteral("Label1"), QStringLiteral("日期从 ") + start + QStringLiteral(" 到 ") + end}});
    OpenRegisteredWindow(className);
}

// Has to run before a dialog is asked for by name. The names for the two Ask functions must match
// the strings they look up. TSyst_PartnerConditionFrm has no entry, as its protected constructor
// makes it a base only.
void RegisterConditionDialogs()
{
    RegisterWindow(QStringLiteral("TSyst_SelDateFrm"), WindowKind::Edit, [] { return new TSyst_SelDateFrm; });
    RegisterWindow(QStringLiteral("TSyst_ConditionFiltrate1Frm"), WindowKind::Edit, [] { return new TSyst_ConditionFiltrate1Frm; });
    RegisterWindow(QStringLiteral("TSyst_ConditionFiltrate2Frm"), WindowKind::Edit, [] { return new TSyst_ConditionFiltrate2Frm; });
    RegisterWindow(QStringLiteral("TSyst_ConditionFiltrate7Frm"), WindowKind::Edit, [] { return new TSyst_ConditionFiltrate7Frm; });
    RegisterWindow(QStringLiteral("TChoice_ConditionFiltrateFrm"), WindowKind::Edit, [] { return new TChoice_ConditionFiltrateFrm; });
    RegisterWindow(QStringLiteral("TSyst_CustomerFrm"), WindowKind::Edit, [] { return new TSyst_CustomerFrm; });
}
