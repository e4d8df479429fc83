/*
 * Lets the user report output for one process whose details are handed in, for up to three
 * operators. prepare fills the header boxes and proposes quantity, rate and wage in row 1; the
 * user then picks operators and machines and edits quantities, which recalculates the wage.
 * confirm gathers the boxes with report, has them checked and stored, and closes the form. A row's
 * operator id is the switch for its quantity and rate boxes, so code that changes an id or the
 * unit label must end in updateRowStates.
 */
#include "production/Manu_QualityReport1_DocuUnt.h"

#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "core/HeaderForm.h"
#include "core/LoginContext.h"
#include "platform/data/DataSet.h"
#include "production/Choice_ArrangeWorkListingFrm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace production;

namespace {
QString u8(const char *s) { return QString::fromUtf8(s); }

QLineEdit *edit(QWidget *parent, const QString &name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

QToolButton *button(QWidget *parent, const QString &name, const QString &text = QStringLiteral("..."))
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
} // namespace

TManu_QualityReport1_DocuFrm::TManu_QualityReport1_DocuFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TManu_QualityReport1_DocuFrm"));
    setWindowTitle(u8("产量上报"));

    using docform::Kind;
    // prepare later writes eight of these boxes as plain text, and onFormShow sets the ninth, the
    // date.
    const docform::Header h = docform::BuildHeader(this, {
        // caption     control              field row col span kind
        {"工艺单号",   "GhEdt",             "",   0, 0, 1, Kind::ReadOnly},
        {"手工单号",   "DBEditEh14",        "",   0, 1, 1, Kind::ReadOnly},
        {"上报时间",   "DBDateTimeEditEh4", "",   0, 2, 1, Kind::Date},
        {"印件名称",   "sNameEdt",          "",   1, 0, 2, Kind::ReadOnly},
        {"部件名称",   "BjEdt",             "",   1, 2, 1, Kind::ReadOnly},
        {"工序名称",   "GxEdt",             "",   2, 0, 1, Kind::ReadOnly},
        {"工序详细",   "GxStyleEdt",        "",   2, 1, 1, Kind::ReadOnly},
        {"总量",       "DBEditEh13",        "",   2, 2, 1, Kind::ReadOnly},
        {"成本金额",   "DBNumberEditEh1",   "",   3, 2, 1, Kind::ReadOnly},
    });
    h.grid->setContentsMargins(0, 0, 0, 0);
    GhEdt = h.get<QLineEdit>("GhEdt");
    DBEditEh14 = h.get<QLineEdit>("DBEditEh14");
    sNameEdt = h.get<QLineEdit>("sNameEdt");
    DBDateTimeEditEh4 = h.date("DBDateTimeEditEh4");
    BjEdt = h.get<QLineEdit>("BjEdt");
    GxEdt = h.get<QLineEdit>("GxEdt");
    GxStyleEdt = h.get<QLineEdit>("GxStyleEdt");
    DBEditEh13 = h.get<QLineEdit>("DBEditEh13");
    DBNumberEditEh1 = h.get<QLineEdit>("DBNumberEditEh1");
    // Their values come only from the list.
    for (QLineEdit *e : {GhEdt, DBEditEh14, sNameEdt, BjEdt, GxEdt, GxStyleEdt, DBEditEh13, DBNumberEditEh1}) {
        e->setReadOnly(true);
        e->setEnabled(false);
    }
    GhEdt->setMinimumWidth(110);
    Image1 = button(this, QStringLiteral("Image1"), u8("预览"));
    Label59 = new QLabel(this);
    Label59->setObjectName(QStringLiteral("Label59"));

    auto label = [this](const char *text) { return new QLabel(u8(text), this); };
    auto withButton = [](QWidget *e, QWidget *b) {
        auto *box = new QHBoxLayout;
        box->setSpacing(1);
        box->addWidget(e, 1);
        box->addWidget(b);
        return box;
    };
    auto *rows = new QGridLayout;
    rows->addWidget(label("机台"), 0, 3);
    rows->addWidget(label("数量"), 0, 4);
    rows->addWidget(label("工资(元)"), 0, 6);
    // Object names count from 1, and the operator names continue at 7: row 0 gets DBEditEh1 and
    // DBEditEh7, row 2 gets DBEditEh3 and DBEditEh9. The first row's quantity, rate and wage boxes
    // carry no digit, so the rows run QtyEdt, QtyEdt2, QtyEdt3.
    for (int i = 0; i < Rows; ++i) {
        const size_t k = size_t(i);
        const QString n = QString::number(i + 1);
        auto *caption = new QLabel(u8("操作人员") + n, this);
        WorkerIdEdts[k] = edit(this, QStringLiteral("DBEditEh") + n);
        // The filter keeps typed characters out of the id box, so id and name change together
        // through setWorker.
        WorkerIdEdts[k]->installEventFilter(this);
        WorkerBtns[k] = button(this, QStringLiteral("WorkerBtn") + n);
        WorkerNameEdts[k] = edit(this, QStringLiteral("DBEditEh") + QString::number(i + 7), true);
        MachineEdts[k] = edit(this, QStringLiteral("GxStyleEdt") + n);
        MachineEdts[k]->installEventFilter(this);
        MachineBtns[k] = button(this, QStringLiteral("MachineBtn") + n);
        QtyEdts[k] = edit(this, i == 0 ? QStringLiteral("QtyEdt") : QStringLiteral("QtyEdt") + n);
        RateEdts[k] = edit(this, i == 0 ? QStringLiteral("sPriceEdt") : QStringLiteral("sPriceEdt") + n);
        WageEdts[k] = edit(this, i == 0 ? QStringLiteral("swage") : QStringLiteral("swage") + n, true);
        RateLabels[k] = new QLabel(this);
        RateLabels[k]->setObjectName(QStringLiteral("RateLab") + n);
        rows->addWidget(caption, i + 1, 0);
        rows->addLayout(withButton(WorkerIdEdts[k], WorkerBtns[k]), i + 1, 1);
        rows->addWidget(WorkerNameEdts[k], i + 1, 2);
        rows->addLayout(withButton(MachineEdts[k], MachineBtns[k]), i + 1, 3);
        rows->addWidget(QtyEdts[k], i + 1, 4);
        auto *rate = new QHBoxLayout;
        rate->addWidget(RateLabels[k]);
        rate->addWidget(RateEdts[k], 1);
        rows->addLayout(rate, i + 1, 5);
        rows->addWidget(WageEdts[k], i + 1, 6);
        connect(WorkerBtns[k], &QToolButton::clicked, this, [this, i] { pickWorker(i); });
        connect(MachineBtns[k], &QToolButton::clicked, this, [this, i] { pickMachine(i); });
        // textEdited fires for the user's typing but not for setText, so code that fills these
        // boxes, such as prepare, has to set the wage itself.
        connect(QtyEdts[k], &QLineEdit::textEdited, this, [this, i] { showWage(i); });
        connect(RateEdts[k], &QLineEdit::textEdited, this, [this, i] { showWage(i); });
    }

    QdBtn = new QPushButton(u8("确定"), this);
    QdBtn->setObjectName(QStringLiteral("QdBtn"));
    // An auto-default button in a dialog can be pressed by Enter in another box; switching that
    // off keeps Enter from confirming a half-filled report this way.
    QdBtn->setAutoDefault(false);
    cancelBtn = new QPushButton(u8("取消"), this);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    cancelBtn->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(QdBtn);
    buttons->addWidget(cancelBtn);
    auto *unit = new QHBoxLayout;
    unit->addStretch(1);
    unit->addWidget(new QLabel(u8("单位:"), this));
    unit->addWidget(Label59);
    unit->addSpacing(12);
    unit->addWidget(Image1);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(h.panel);
    lay->addLayout(unit);
    lay->addLayout(rows);
    lay->addStretch(1);
    lay->addLayout(buttons);
    resize(760, 330);
    FormCreate();

    connect(QdBtn, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    connect(Image1, &QToolButton::clicked, this, [this] {
        if (!GhEdt->text().isEmpty())
            OpenTicketPreview(GhEdt->text());
    });
    updateRowStates();
}

// The machine boxes and the rates of rows 2 and 3 keep their text from before. Row 1's proposal is
// visible, but its quantity and rate boxes stay disabled until an operator is picked, because no
// id is filled in here.
void TManu_QualityReport1_DocuFrm::prepare(const PreparedReport &p)
{
    clearRows(false);
    GhEdt->setText(p.ticket);
    DBEditEh14->setText(p.manualId);
    sNameEdt->setText(p.productNames);
    BjEdt->setText(p.part);
    GxEdt->setText(p.process);
    GxStyleEdt->setText(p.detail);
    DBEditEh13->setText(p.totalText);
    Label59->setText(p.unit);
    DBNumberEditEh1->setText(p.amountText);
    Dec4 rate;
    try {
        // The piece rate of the process item: by process and detail, by the detail alone when
        // that finds nothing; 0 without a price row.
        rate = LookUpRate(CON(), p.process, p.detail).rate;
    } catch (...) {
        // A failed lookup is reported but does not stop the filling: row 1 then takes the default
        // value of rate.
        ReportApplicationException(std::current_exception());
    }
    QtyEdts[0]->setText(FormatDec4(p.openQuantity));
    RateEdts[0]->setText(FormatDec4(rate));
    WageEdts[0]->setText(FormatDec4(WageOf(p.openQuantity, rate)));
    // clearRows has already done this once, but with the old unit; the rate captions need the unit
    // just set.
    updateRowStates();
}

// Starts a new round at each show: the confirmed flag drops, and the date goes back to the login
// date, or to today when that is not valid. The row texts are left alone, so what prepare wrote
// before the show stays.
void TManu_QualityReport1_DocuFrm::onFormShow()
{
    m_confirmed = false;
    DBDateTimeEditEh4->setDate(LoginDate.isValid() ? LoginDate : QDate::currentDate());
    updateRowStates();
}

// Handles key presses in the operator id and machine boxes. Returning true swallows the key, so
// ordinary characters do not reach these boxes; other events go on to the base class.
bool TManu_QualityReport1_DocuFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // These keys have to pass before the loop below, which would swallow them in the picker boxes.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter
        || key == Qt::Key_Escape || key == Qt::Key_F1)
        return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
    // Operators and machines come from their pickers: F2 opens it, backspace empties the box.
    const bool erase = key == Qt::Key_Backspace;
    for (int i = 0; i < Rows; ++i) {
        if (watched == WorkerIdEdts[size_t(i)]) {
            if (key == Qt::Key_F2)
                pickWorker(i);
            else if (erase)
                setWorker(i, QString(), QString());
            return true;
        }
        if (watched == MachineEdts[size_t(i)]) {
            if (key == Qt::Key_F2)
                pickMachine(i);
            else if (erase)
                MachineEdts[size_t(i)]->clear();
            return true;
        }
    }
    return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
}

// A null result from the picker leaves the operator already in the row as it is.
void TManu_QualityReport1_DocuFrm::pickWorker(int row)
{
    if (const db::DataSet *picked = PickRegistered(QStringLiteral("TChoice_StaffFrm")))
        setWorker(row, picked->value(QStringLiteral("fstrClerkID")).toString(),
                  picked->value(QStringLiteral("fstrClerkName")).toString());
}

void TManu_QualityReport1_DocuFrm::pickMachine(int row)
{
    if (const db::DataSet *picked = PickRegistered(QStringLiteral("TChoice_SelMachineFrm")))
        MachineEdts[size_t(row)]->setText(picked->value(QStringLiteral("fstrMachinName")).toString());
}

// Id and name are set as a pair so that they cannot drift apart; an empty id takes the operator
// out of the row and disables its quantity and rate.
void TManu_QualityReport1_DocuFrm::setWorker(int row, const QString &id, const QString &name)
{
    WorkerIdEdts[size_t(row)]->setText(id);
    WorkerNameEdts[size_t(row)]->setText(name);
    updateRowStates();
}

// Goes by the id box alone: a row without an operator keeps its quantity and rate texts, but they
// cannot be edited. With the unit 张 the caption reads 工价(元/张).
void TManu_QualityReport1_DocuFrm::updateRowStates()
{
    const QString caption = u8("工价(元/") + Label59->text() + u8(")");
    for (size_t i = 0; i < size_t(Rows); ++i) {
        const bool on = !WorkerIdEdts[i]->text().isEmpty();
        QtyEdts[i]->setEnabled(on);
        RateEdts[i]->setEnabled(on);
        RateLabels[i]->setText(caption);
    }
}

// Recalculates one row's wage from the texts of its quantity and rate boxes, and empties the wage
// as soon as one of the two cannot be parsed.
void TManu_QualityReport1_DocuFrm::showWage(int row)
{
    const size_t k = size_t(row);
    // The full-width stop of a Chinese input method counts as a decimal point, so 1。5 becomes 1.5.
    // One character replaces one, so the saved cursor position still fits; without restoring it,
    // setText would leave the cursor at the end.
    for (QLineEdit *e : {QtyEdts[k], RateEdts[k]}) {
        if (e->text().contains(QChar(0x3002))) {
            const int cursor = e->cursorPosition();
            e->setText(e->text().replace(QChar(0x3002), u'.'));
            e->setCursorPosition(cursor);
        }
    }
    Dec4 qty, rate;
    if (ParseDec4(QtyEdts[k]->text(), &qty) && ParseDec4(RateEdts[k]->text(), &rate))
        WageEdts[k]->setText(FormatDec4(WageOf(qty, rate)));
    else
        WageEdts[k]->clear();
}

// With completely false the rates and machines survive; confirm passes true once a report is
// stored.
void TManu_QualityReport1_DocuFrm::clearRows(bool completely)
{
    for (size_t i = 0; i < size_t(Rows); ++i) {
        WorkerIdEdts[i]->clear();
        WorkerNameEdts[i]->clear();
        QtyEdts[i]->clear();
        WageEdts[i]->clear();
        if (completely) {
            RateEdts[i]->clear();
            MachineEdts[i]->clear();
        }
    }
    updateRowStates();
}

// Quantities and rates go out as typed text, so parsing and refusing them is left to the check.
// Rows without an operator are copied too.
OutputReport TManu_QualityReport1_DocuFrm::report() const
{
    OutputReport r;
    r.ticket = GhEdt->text();
    r.manualId = DBEditEh14->text();
    r.productName = sNameEdt->text();
    r.workDate = DBDateTimeEditEh4->date();
    r.part = BjEdt->text();
    r.process = GxEdt->text();
    r.detail = GxStyleEdt->text();
    r.totalText = DBEditEh13->text();
    r.unit = Label59->text();
    r.amountText = DBNumberEditEh1->text();
    for (size_t i = 0; i < size_t(Rows); ++i) {
        r.lines[i].workerId = WorkerIdEdts[i]->text();
        r.lines[i].workerName = WorkerNameEdts[i]->text();
        r.lines[i].machine = MachineEdts[i]->text();
        r.lines[i].quantityText = QtyEdts[i]->text();
        r.lines[i].rateText = RateEdts[i]->text();
    }
    return r;
}

void TManu_QualityReport1_DocuFrm::confirm()
{
    const OutputReport r = report();
    // The same snapshot is checked and stored, so nothing can change between the two. A refusal's
    // line counts from 0, as the box arrays do; a refusal about another box shows its message and
    // moves no focus.
    if (const auto refusal = CheckOutputReport(r)) {
        ShowMsg(refusal->message);
        if (refusal->box == Refusal::Quantity)
            QtyEdts[size_t(refusal->line)]->setFocus();
        else if (refusal->box == Refusal::Rate)
            RateEdts[size_t(refusal->line)]->setFocus();
        return;
    }
    try {
        ConfirmOutputReport(CON(), r);
    } catch (...) {
        // Nothing was stored: the report stays open, not confirmed.
        ReportApplicationException(std::current_exception());
        return;
    }
    // Reached only when the report is stored. The flag is set before done, so a caller that sees
    // the form close can already ask confirmed().
    clearRows(true);
    m_confirmed = true;
    done(Accepted);
}
