/*
 * Lets the user report output on a ticket of their choice and see or delete what was reported
 * before. Choosing a ticket opens its process list and its output list; part, process and detail
 * then come from drop-downs or a click in the process list, and a picked detail or process row
 * also brings total, unit, amount and rate. confirm stores the boxes with up to four operator
 * lines, rereads the lists and leaves the form open. The output list last asked for is kept in
 * m_outputSql and m_outputParams, so reloadOutputs can run it again after a store or delete.
 */
#include "production/Manu_QualityReport2_DocuUnt.h"

#include "core/AppErrorHandler.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/HeaderForm.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/EditButtonKeys.h"
#include "platform/widgets/PickOnlyBox.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QKeyEvent>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace production;

namespace {
const QColor kHighlight(0xFF, 0xCF, 0x31); // the drop-downs' highlight ($31CFFF)

QString u8(const char *s) { return QString::fromUtf8(s); }

QLineEdit *edit(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

// Puts w right of control, in the control's cell of the header.
void besideControl(const docform::Header &h, QWidget *control, QWidget *w)
{
    // Header cells that hold a control with companions are box layouts, and indexOf gives -1 for a
    // box without the control. If no cell matches, w gets no place in a layout.
    for (int i = 0; i < h.grid->count(); ++i)
        if (auto *box = qobject_cast<QBoxLayout *>(h.grid->itemAt(i)->layout()))
            if (box->indexOf(control) >= 0) {
                box->addWidget(w);
                return;
            }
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

TManu_QualityReport2_DocuFrm::TManu_QualityReport2_DocuFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TManu_QualityReport2_DocuFrm"));
    setWindowTitle(u8("产量上报"));

    using docform::Kind;
    const docform::Header h = docform::BuildHeader(this, {
        // caption     control              field row col span kind
        {"工艺单号",   "GhEdt",             "",   0, 0, 1, Kind::Text,     docform::WhileOpen, "GhBtn"},
        {"手工单号",   "DBEditEh14",        "",   0, 1, 1, Kind::ReadOnly},
        {"上报时间",   "DBDateTimeEditEh4", "",   0, 2, 1, Kind::Date},
        {"印件名称",   "sNameEdt",          "",   1, 0, 2, Kind::ReadOnly},
        {"部件名称",   "BjEdt",             "",   1, 2, 1, Kind::Text,     docform::WhileOpen, "BjBtn"},
        {"工序名称",   "GxEdt",             "",   2, 0, 1, Kind::Text,     docform::WhileOpen, "GxBtn"},
        {"工序详细",   "GxStyleEdt",        "",   2, 1, 1, Kind::Text,     docform::WhileOpen, "GxStyleBtn"},
        {"总量",       "DBEditEh13",        "",   2, 2, 1, Kind::ReadOnly},
        {"金额",       "DBNumberEditEh1",   "",   3, 2, 1, Kind::ReadOnly},
    });
    h.grid->setContentsMargins(0, 0, 0, 0);
    GhEdt = h.get<QLineEdit>("GhEdt");
    GhEdt->setMinimumWidth(110);
    DBEditEh14 = h.get<QLineEdit>("DBEditEh14");
    sNameEdt = h.get<QLineEdit>("sNameEdt");
    DBDateTimeEditEh4 = h.date("DBDateTimeEditEh4");
    BjEdt = h.get<QLineEdit>("BjEdt");
    GxEdt = h.get<QLineEdit>("GxEdt");
    GxStyleEdt = h.get<QLineEdit>("GxStyleEdt");
    DBEditEh13 = h.get<QLineEdit>("DBEditEh13");
    DBNumberEditEh1 = h.get<QLineEdit>("DBNumberEditEh1");
    for (QLineEdit *e : {DBEditEh14, sNameEdt, DBEditEh13, DBNumberEditEh1})
        e->setReadOnly(true);
    // These four buttons were named in the last column of the header table above, next to the box
    // that each one fills.
    GhBtn = h.button("GhBtn");
    BjBtn = h.button("BjBtn");
    GxBtn = h.button("GxBtn");
    GxStyleBtn = h.button("GxStyleBtn");
    for (QToolButton *b : {GhBtn, BjBtn, GxBtn, GxStyleBtn}) {
        b->setText(QStringLiteral("..."));
        b->setFocusPolicy(Qt::NoFocus);
    }
    // The ticket preview beside the ticket's button, the unit beside the total.
    Image1 = button(this, QStringLiteral("Image1"), u8("预览"));
    Label59 = new QLabel(u8("张"), this);
    Label59->setObjectName(QStringLiteral("Label59"));
    besideControl(h, GhBtn, Image1);
    besideControl(h, DBEditEh13, Label59);
    // GxStyleEdt is left out on purpose of this list's effect: without the filter its text can be
    // typed freely, which is why report() compares it with the detail last picked.
    for (QLineEdit *e : {GhEdt, BjEdt, GxEdt})
        e->installEventFilter(this);
    auto label = [this](const char *text) { return new QLabel(u8(text), this); };
    // A picker button beside its box: Alt+Down and F2 in the box press it.
    auto withButton = [](QWidget *e, QToolButton *b) {
        widgets::openWithKeys(e, b);
        auto *box = new QHBoxLayout;
        box->setSpacing(1);
        box->addWidget(e, 1);
        box->addWidget(b);
        return box;
    };

    auto *lines = new QGridLayout;
    lines->addWidget(label("操作人员"), 0, 0, 1, 2);
    lines->addWidget(label("机台"), 0, 2);
    lines->addWidget(label("数量"), 0, 3);
    lines->addWidget(label("工资(元)"), 0, 5);
    const char *ids[] = {"DBEditEh1", "DBEditEh2", "DBEditEh3", "DBEditEh4"};
    const char *names[] = {"DBEditEh7", "DBEditEh8", "DBEditEh9", "DBEditEh10"};
    const char *machines[] = {"GxStyleEdt1", "GxStyleEdt2", "GxStyleEdt3", "GxStyleEdt4"};
    const char *qtys[] = {"QtyEdt", "QtyEdt2", "QtyEdt3", "QtyEdt4"};
    const char *rates[] = {"sPriceEdt", "sPriceEdt2", "sPriceEdt3", "sPriceEdt4"};
    const char *wages[] = {"swage", "swage2", "swage3", "swage4"};
    for (int i = 0; i < 4; ++i) {
        const size_t k = size_t(i);
        WorkerIdEdts[k] = edit(this, ids[i]);
        WorkerIdEdts[k]->installEventFilter(this);
        WorkerBtns[k] = button(this, QStringLiteral("WorkerBtn%1").arg(i + 1));
        WorkerNameEdts[k] = edit(this, names[i], true);
        MachineEdts[k] = edit(this, machines[i]);
        MachineEdts[k]->installEventFilter(this);
        MachineBtns[k] = button(this, QStringLiteral("MachineBtn%1").arg(i + 1));
        QtyEdts[k] = edit(this, qtys[i]);
        RateEdts[k] = edit(this, rates[i]);
        WageEdts[k] = edit(this, wages[i]);
        RateLabels[k] = new QLabel(this);
        RateLabels[k]->setObjectName(QStringLiteral("RateLab%1").arg(i + 1));
        lines->addLayout(withButton(WorkerIdEdts[k], WorkerBtns[k]), i + 1, 0);
        lines->addWidget(WorkerNameEdts[k], i + 1, 1);
        lines->addLayout(withButton(MachineEdts[k], MachineBtns[k]), i + 1, 2);
        lines->addWidget(QtyEdts[k], i + 1, 3);
        auto *rate = new QHBoxLayout;
        rate->addWidget(RateLabels[k]);
        rate->addWidget(RateEdts[k], 1);
        lines->addLayout(rate, i + 1, 4);
        lines->addWidget(WageEdts[k], i + 1, 5);
        connect(WorkerBtns[k], &QToolButton::clicked, this, [this, i] { pickWorker(i); });
        connect(MachineBtns[k], &QToolButton::clicked, this, [this, i] { pickMachine(i); });
        // textEdited reports the user's typing but not setText, so code that fills a rate has to
        // call showWage itself, as setRateAll does.
        connect(QtyEdts[k], &QLineEdit::textEdited, this, [this, i] { showWage(i); });
        connect(RateEdts[k], &QLineEdit::textEdited, this, [this, i] { showWage(i); });
        // Unlike textEdited, textChanged also fires for setText and clear, so a picked or emptied
        // operator switches the line's boxes as well.
        connect(WorkerIdEdts[k], &QLineEdit::textChanged, this, [this] { updateLineStates(); });
    }

    GroupBox2 = new QGroupBox(u8("工单工序列表"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GxQry = new db::Query(this);
    GxQry->setObjectName(QStringLiteral("GxQry"));
    DBGridEh2 = new widgets::DataGrid(GroupBox2);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setDataSet(GxQry);
    DBGridEh2->setReadOnly(true);
    DBGridEh2->setRowSelect(true);
    DBGridEh2->addColumn(QStringLiteral("fstrBjName"), u8("部件"), 70);
    DBGridEh2->addColumn(QStringLiteral("fstrGxName"), u8("工序名称"), 70);
    DBGridEh2->addColumn(QStringLiteral("Fstr1"), u8("工序详细"), 80);
    // Hidden from the user, but processListClicked reads the field from the query for the total
    // box.
    DBGridEh2->addColumn(QStringLiteral("fdblQty"), u8("数量"), 60)->setVisible(false);
    DBGridEh2->addColumn(QStringLiteral("fdbl1"), u8("上报数"), 60);
    DBGridEh2->addColumn(QStringLiteral("fstrUnit"), u8("单位"), 40);
    DBGridEh2->addColumn(QStringLiteral("Fstr2"), u8("备注"), 100);
    DBGridEh2->columnByField(QStringLiteral("fdblQty"))->setFooterKind(widgets::FooterKind::Sum);
    auto *groupLay = new QVBoxLayout(GroupBox2);
    groupLay->setContentsMargins(2, 2, 2, 2);
    groupLay->addWidget(DBGridEh2);

    WorkerQtyQry = new db::Query(this);
    WorkerQtyQry->setObjectName(QStringLiteral("WorkerQtyQry"));
    DBGridEh1 = new widgets::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataSet(WorkerQtyQry);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    DBGridEh1->addColumn(QStringLiteral("ROWNO"), QStringLiteral("*"), 30);
    DBGridEh1->addColumn(QStringLiteral("FstrTeamID"), u8("工单号"), 110);
    DBGridEh1->addColumn(QStringLiteral("Fstr5"), u8("手工单号"), 70);
    DBGridEh1->addColumn(QStringLiteral("Fstr1"), u8("部件"), 60);
    DBGridEh1->addColumn(QStringLiteral("Fstrgx"), u8("工序"), 60);
    DBGridEh1->addColumn(QStringLiteral("Fstr2"), u8("工序详细"), 70);
    DBGridEh1->addColumn(QStringLiteral("Fstr4"), u8("机台"), 80);
    DBGridEh1->addColumn(QStringLiteral("fdatWorkdate"), u8("上报时间"), 80)->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DBGridEh1->addColumn(QStringLiteral("fstrWorkerName"), u8("姓名"), 60);
    DBGridEh1->addColumn(QStringLiteral("Fdblqty"), u8("数量"), 90)->setFooterKind(widgets::FooterKind::Sum);
    DBGridEh1->addColumn(QStringLiteral("Fdblwageprice"), u8("工价"), 60);
    DBGridEh1->addColumn(QStringLiteral("Fdblwage"), u8("工资"), 80)->setFooterKind(widgets::FooterKind::Sum);
    for (const char *f : {"Fdblqty", "Fdblwageprice", "Fdblwage"})
        DBGridEh1->columnByField(QLatin1String(f))->setDisplayFormat(QStringLiteral("0.0000"));
    DBGridEh1->setFrozenColumns(1);
    DBGridEh1->setFooterVisible(true);
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    DelAct = PopupMenu1->addAction(u8("删除"));
    DelAct->setObjectName(QStringLiteral("DelAct"));

    // Both drop-downs are children of the form outside its layouts. They float over the other
    // widgets, are placed by the show methods, and have to be raised and hidden by hand.
    sListGrd = new widgets::DataGrid(this);
    sListGrd->setObjectName(QStringLiteral("sListGrd"));
    PrepareDropDownGrid(sListGrd);
    InstallGridCellHighlight(sListGrd, kHighlight);
    sListGrd->hide();
    sListBox = new QListWidget(this);
    sListBox->setObjectName(QStringLiteral("sListBox"));
    // The list box is used for processes alone, while the grid above serves both parts and details
    // and is told apart by its tag.
    InstallListBoxItemDrawing(sListBox, kHighlight, palette().color(QPalette::Base));
    sListBox->hide();

    QdBtn = new QPushButton(u8("确定"), this);
    QdBtn->setObjectName(QStringLiteral("QdBtn"));
    QdBtn->setAutoDefault(false);
    cancelBtn = new QPushButton(u8("取消"), this);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    cancelBtn->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(h.panel);
    left->addLayout(lines);
    top->addLayout(left, 3);
    top->addWidget(GroupBox2, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(QdBtn);
    buttons->addWidget(cancelBtn);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(DBGridEh1, 1);
    lay->addLayout(buttons);
    resize(980, 620);
    FormCreate();

    connect(GhBtn, &QToolButton::clicked, this, [this] { pickTicket(); });
    connect(BjBtn, &QToolButton::clicked, this, [this] { showPartDropDown(); });
    connect(GxBtn, &QToolButton::clicked, this, [this] { showProcessDropDown(); });
    connect(GxStyleBtn, &QToolButton::clicked, this, [this] { showDetailDropDown(); });
    // The preview needs both a ticket and a registered viewer window; without either the click
    // does nothing.
    connect(Image1, &QToolButton::clicked, this, [this] {
        if (GhEdt->text().isEmpty() || !IsWindowRegistered(QStringLiteral("TManu_WorkBillsViewFrm")))
            return;
        if (QWidget *w = EnsureRegisteredWindow(QStringLiteral("TManu_WorkBillsViewFrm"))) {
            // The ticket is handed over as a property before the window is opened, so the viewer
            // can already read it when it shows.
            w->setProperty("BillNo", GhEdt->text());
            OpenRegisteredWindow(QStringLiteral("TManu_WorkBillsViewFrm"));
        }
    });
    connect(sListGrd, &widgets::DataGrid::cellPressed, this, [this] { dropDownGridClicked(); });
    connect(sListBox, &QListWidget::itemClicked, this, [this] { dropDownListClicked(); });
    connect(DBGridEh2, &widgets::DataGrid::cellPressed, this, [this] { processListClicked(); });
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGridEh1->mapToGlobal(p)); });
    // A press inside a grid does not come through the form's own mousePressEvent, so the
    // drop-downs are closed from here too.
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this] { hideDropDowns(); });
    connect(DelAct, &QAction::triggered, this, [this] { deleteCurrentOutput(); });
    connect(QdBtn, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    // Keeps the preview button in step with the ticket box, whether the ticket is picked or
    // emptied.
    connect(GhEdt, &QLineEdit::textChanged, this, [this] {
        Image1->setEnabled(!GhEdt->text().isEmpty() && IsWindowRegistered(QStringLiteral("TManu_WorkBillsViewFrm")));
    });
    updateLineStates();
    // The ticket is still empty and no textChanged has fired yet, so the starting state is set by
    // hand.
    Image1->setEnabled(false);
}

// Prepares the form for another round: operator lines go, while machines and the header texts
// stay. The process list remains open as long as a ticket is still in its box; the output list is
// closed until a choice or a confirm opens it again.
void TManu_QualityReport2_DocuFrm::onFormShow()
{
    clearLines(false);
    WorkerQtyQry->close();
    if (GhEdt->text().isEmpty())
        GxQry->close();
    DBDateTimeEditEh4->setDate(LoginDate.isValid() ? LoginDate : QDate::currentDate());
    hideDropDowns();
}

void TManu_QualityReport2_DocuFrm::hideDropDowns()
{
    sListGrd->hide();
    sListBox->hide();
}

// Catches presses on the bare form; presses in the filtered edit boxes come through eventFilter
// instead.
void TManu_QualityReport2_DocuFrm::mousePressEvent(QMouseEvent *event)
{
    hideDropDowns();
    TVazozodarir_FormatAllBillEdtFrm::mousePressEvent(event);
}

// Rules the keyboard in the boxes that are filled by pickers and lists. Keys handled here return
// true and go no further; the keys let through early reach the base class.
bool TManu_QualityReport2_DocuFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The press is not consumed: it closes an open drop-down and still goes on to the box, so the
    // cursor lands where the user clicked.
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QLineEdit *>(watched))
        hideDropDowns();
    if (event->type() != QEvent::KeyPress)
        return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // F1 is the window's help, not typing: it passes on, as Alt+Down and F2 pass on to the
    // button beside the box.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter
        || key == Qt::Key_Escape || key == Qt::Key_F1 || widgets::isOpenKey(static_cast<QKeyEvent *>(event)->keyCombination()))
        return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
    // The boxes filled by pickers and lists: backspace empties the box, nothing is typed, and a
    // character typed is answered with how the box is filled.
    const bool erase = key == Qt::Key_Backspace;
    // Names the boxes that take no typing: ticket, part, process, and the operator and machine of
    // the four lines.
    const bool pickOnly = watched == GhEdt || watched == BjEdt || watched == GxEdt
                          || std::find(WorkerIdEdts.begin(), WorkerIdEdts.end(), watched) != WorkerIdEdts.end()
                          || std::find(MachineEdts.begin(), MachineEdts.end(), watched) != MachineEdts.end();
    if (pickOnly && !erase)
        widgets::sayPickOnlyBox(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event));
    // An emptied ticket goes through chooseTicket, because part, process, detail, the picked row
    // and both lists depend on it; clearing the box alone would leave them behind.
    if (watched == GhEdt) {
        if (erase)
            chooseTicket(QString(), QString(), QString());
        return true;
    }
    // Emptying part or process touches just that box; the output list keeps its last filter until
    // the next choice.
    if (watched == BjEdt || watched == GxEdt) {
        if (erase)
            static_cast<QLineEdit *>(watched)->clear();
        return true;
    }
    // An operator is emptied through setWorker so that the name goes with the id; a machine is a
    // single text and is simply cleared.
    for (int i = 0; i < 4; ++i) {
        if (watched == WorkerIdEdts[size_t(i)]) {
            if (erase)
                setWorker(i, QString(), QString());
            return true;
        }
        if (watched == MachineEdts[size_t(i)]) {
            if (erase)
                MachineEdts[size_t(i)]->clear();
            return true;
        }
    }
    return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
}

// Guards the drop-downs, whose statements are all limited to the ticket: without one the user gets
// the required-field message and the caller stops.
bool TManu_QualityReport2_DocuFrm::needTicket()
{
    if (!GhEdt->text().isEmpty())
        return true;
    ShowMsg(GetRequiredMsg(u8("工艺单号")));
    return false;
}

// Asks for a ticket and passes number, manual number and product name on to chooseTicket; a null
// result changes nothing.
void TManu_QualityReport2_DocuFrm::pickTicket()
{
    // Output is reported on tickets in production, finished or not.
    QWidget *picker = EnsureRegisteredWindow(QStringLiteral("TChoice_WorkingBillsFrm"));
    if (picker)
        picker->setProperty("AllTickets", true);
    // Puts the property back on every way out, also when picking throws, so the wider choice does
    // not outlast this pick.
    const auto usual = qScopeGuard([picker] {
        if (picker)
            picker->setProperty("AllTickets", false);
    });
    if (const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_WorkingBillsFrm")))
        chooseTicket(row->value(QStringLiteral("GZD")).toString().trimmed(),
                     row->value(QStringLiteral("fstrManualID")).toString(),
                     row->value(QStringLiteral("fstrProductName")).toString());
}

// Makes a ticket the current one, or none when it is empty. Choices made for the previous ticket
// are dropped first, then the lists are opened for the new one.
void TManu_QualityReport2_DocuFrm::chooseTicket(const QString &ticket, const QString &manualId, const QString &productName)
{
    GhEdt->setText(ticket);
    DBEditEh14->setText(manualId);
    sNameEdt->setText(productName);
    GxEdt->clear();
    BjEdt->clear();
    GxStyleEdt->clear();
    // The remembered process row belongs to the old ticket; keeping it could send output to a row
    // of another ticket.
    m_pickedRow = 0;
    m_pickedDetail.clear();
    if (ticket.isEmpty()) {
        GxQry->close();
        WorkerQtyQry->close();
        return;
    }
    try {
        // openProcessList takes the ticket from GhEdt, so the box has to be set before this call.
        openProcessList();
        const QStringList parts = TicketParts(CON(), ticket);
        // A ticket with a single part needs no choice, so it is filled in; with two or more the
        // box stays empty for the user.
        if (parts.size() == 1)
            BjEdt->setText(parts.first());
        // Right after the ticket is chosen the list is asked for by ticket alone; the later
        // choices switch to the variant that also takes process and part.
        m_outputSql = OutputListSql(false);
        m_outputParams = {{QStringLiteral("ticket"), ticket}};
        reloadOutputs();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Opens the process list for the ticket in GhEdt. Errors are left to the callers, which report
// them.
void TManu_QualityReport2_DocuFrm::openProcessList()
{
    // The same ticket again: reread and keep the row the user was on.
    if (GxQry->isActive() && GxQry->param(QStringLiteral("g")).toString() == GhEdt->text()) {
        GxQry->refresh();
        return;
    }
    // A different ticket, or a closed query, gets a full reopen with the statement and parameter
    // set anew.
    GxQry->close();
    GxQry->setConnection(CommonConnection());
    GxQry->setSql(TicketProcessListSql());
    GxQry->setParam(QStringLiteral("g"), GhEdt->text());
    GxQry->open();
}

// Runs the stored output statement again. Before the first choice there is none, and the call does
// nothing; errors go to the caller.
void TManu_QualityReport2_DocuFrm::reloadOutputs()
{
    if (m_outputSql.isEmpty())
        return;
    WorkerQtyQry->close();
    WorkerQtyQry->setConnection(CommonConnection());
    WorkerQtyQry->setSql(m_outputSql);
    // The two variants of the list take different parameters, so those of the previous one must go
    // before the new ones are set.
    WorkerQtyQry->clearParams();
    for (auto it = m_outputParams.cbegin(); it != m_outputParams.cend(); ++it)
        WorkerQtyQry->setParam(it.key(), it.value());
    WorkerQtyQry->open();
}

// Lists the ticket's parts under the part box. The pick itself arrives later in
// dropDownGridClicked, which knows it by the PartDrop tag.
void TManu_QualityReport2_DocuFrm::showPartDropDown()
{
    if (!needTicket())
        return;
    // The grid is a child of the form, so the point is turned into form coordinates. It starts 16
    // pixels above the box's lower edge: a box 24 high gives 8 within the box.
    const QPoint at = BjEdt->mapTo(this, QPoint(0, BjEdt->height() - 16));
    // The grid is shared with the detail drop-down, whose columns and rows differ, so the earlier
    // ones are taken off before it is filled.
    sListGrd->clearColumns();
    sListGrd->setDataSet(nullptr);
    ShowDropDownGrid(PartDrop, sListGrd, PartChoicesSql(), BjEdt->text(), at, BjEdt->width(), false,
                     {{QStringLiteral("g"), GhEdt->text()}});
    // Without raising it, the grid could open behind the widgets it overlaps.
    sListGrd->raise();
}

// Lists the processes for the ticket and the part in the box. The choices are fetched first, so a
// failed query is reported and no list is opened.
void TManu_QualityReport2_DocuFrm::showProcessDropDown()
{
    if (!needTicket())
        return;
    try {
        const QStringList items = ProcessChoices(CON(), GhEdt->text(), BjEdt->text());
        const QPoint at = GxEdt->mapTo(this, QPoint(0, GxEdt->height() - 16));
        ShowDropDownList(ProcessDrop, sListBox, items.join(u','), GxEdt->text(), at, GxEdt->width());
        sListBox->raise();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Lists the detail lines for the chosen process and narrows the output list to ticket, process and
// part. It needs a process as well as a ticket, because the process decides which cost lines are
// read.
void TManu_QualityReport2_DocuFrm::showDetailDropDown()
{
    if (!needTicket())
        return;
    if (GxEdt->text().isEmpty()) {
        ShowMsg(GetRequiredMsg(u8("工序")));
        return;
    }
    try {
        const QString stage = ProcessStage(CON(), GxEdt->text());
        const QString sql = CostLinesSql(stage);
        // An empty statement means there are no cost lines to offer for this stage. No drop-down
        // opens then, but the output list below is still narrowed.
        if (!sql.isEmpty()) {
            const QPoint at = GxStyleEdt->mapTo(this, QPoint(0, GxStyleEdt->height() - 16));
            sListGrd->clearColumns();
            sListGrd->setDataSet(nullptr);
            ShowDropDownGrid(DetailDrop, sListGrd, sql, GxStyleEdt->text(), at, GxStyleEdt->width(), false,
                             CostLinesParams(stage, GhEdt->text(), BjEdt->text(), GxEdt->text()));
            // Detail and part are shown; quantity, unit and amount travel hidden.
            const int width = GxStyleEdt->width();
            for (int c = 0; c < sListGrd->columnCount(); ++c)
                sListGrd->column(c)->setVisible(c == 0 || c == 4);
            // The widths are touched only when the fifth column exists. Detail gets six tenths of
            // the box's width and part four: 150 pixels give 90 and 60.
            if (sListGrd->columnCount() > 4) {
                sListGrd->column(0)->setWidth(width * 6 / 10);
                sListGrd->column(4)->setWidth(width * 4 / 10);
            }
            sListGrd->raise();
        }
        m_outputSql = OutputListSql(true);
        m_outputParams = OutputListParams(GhEdt->text(), GxEdt->text(), BjEdt->text());
        reloadOutputs();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Takes over the pressed row according to what the shared grid was opened for. Values are read by
// position, so the column order of the part and detail statements must not change without this
// method.
void TManu_QualityReport2_DocuFrm::dropDownGridClicked()
{
    const int tag = DropDownTag(sListGrd);
    db::DataSet *rows = sListGrd->dataSet();
    try {
        // The grid may have no dataset, a closed one or no rows; in these cases nothing is taken
        // over and the grid just closes.
        if (rows && rows->isActive() && !rows->isEmpty() && rows->fieldCount() > 0) {
            if (tag == PartDrop) {
                BjEdt->setText(rows->field(0)->value().toString());
            } else if (tag == DetailDrop && rows->fieldCount() >= 4) {
                GxStyleEdt->setText(rows->field(0)->value().toString());
                // Two rows of a part may share their detail (front and back both "四色"): the
                // output goes to the row picked.
                m_pickedRow = rows->fieldCount() > 5 ? rows->field(5)->value().toLongLong() : 0;
                // Remembered so that report() can see whether the box still holds this pick or was
                // typed over afterwards.
                m_pickedDetail = GxStyleEdt->text();
                // For a detail, position 1 is the quantity, 2 the unit and 3 the amount, which is
                // why at least four fields are asked for above. A null quantity or amount shows as
                // an empty box and not as 0.
                const QVariant qty = rows->field(1)->value(), money = rows->field(3)->value();
                DBEditEh13->setText(qty.isNull() ? QString() : FormatDec4(Dec4FromDouble(qty.toDouble())));
                Label59->setText(rows->field(2)->value().toString());
                DBNumberEditEh1->setText(money.isNull() ? QString() : FormatDec4(Dec4FromDouble(money.toDouble())));
                // The lookup goes by the process and the detail just set, so it has to come after
                // the detail box is filled. The rate then goes to all four lines.
                const Rate rate = LookUpRate(CON(), GxEdt->text(), GxStyleEdt->text());
                setRateAll(rate.rate, true);
            }
            // Part and detail picks both end in the filtered output list, built from the boxes as
            // they now stand.
            if (tag == PartDrop || tag == DetailDrop) {
                m_outputSql = OutputListSql(true);
                m_outputParams = OutputListParams(GhEdt->text(), GxEdt->text(), BjEdt->text());
                reloadOutputs();
            }
        }
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    // Outside the try, so the grid also closes after a reported error.
    sListGrd->hide();
    // The rate captions contain the unit, which a picked detail may just have changed.
    updateLineStates();
}

// Takes the pressed process into its box and narrows the output list. The tag and the current item
// are tested first, so a press without an item just closes the list.
void TManu_QualityReport2_DocuFrm::dropDownListClicked()
{
    if (DropDownTag(sListBox) == ProcessDrop && sListBox->currentItem()) {
        GxEdt->setText(sListBox->currentItem()->text());
        m_outputSql = OutputListSql(true);
        m_outputParams = OutputListParams(GhEdt->text(), GxEdt->text(), BjEdt->text());
        try {
            reloadOutputs();
        } catch (...) {
            ReportApplicationException(std::current_exception());
        }
    }
    sListBox->hide();
}

// Fills part, process, detail, total, amount, unit and rate in one go from the process list's
// current row, without the drop-downs.
void TManu_QualityReport2_DocuFrm::processListClicked()
{
    hideDropDowns();
    // A press in an empty or closed list leaves the header as it is.
    if (!GxQry->isActive() || GxQry->isEmpty())
        return;
    BjEdt->setText(GxQry->value(QStringLiteral("fstrBjName")).toString());
    GxEdt->setText(GxQry->value(QStringLiteral("fstrGxName")).toString());
    GxStyleEdt->setText(GxQry->value(QStringLiteral("Fstr1")).toString());
    const QVariant qty = GxQry->value(QStringLiteral("fdblQty")), money = GxQry->value(QStringLiteral("fdblMoney"));
    DBEditEh13->setText(qty.isNull() ? QString() : FormatDec4(Dec4FromDouble(qty.toDouble())));
    DBNumberEditEh1->setText(money.isNull() ? QString() : FormatDec4(Dec4FromDouble(money.toDouble())));
    try {
        const Rate rate = LookUpRate(CON(), GxEdt->text(), GxStyleEdt->text());
        const QString unit = GxQry->value(QStringLiteral("fstrUnit")).toString();
        // The row's own unit goes first; the unit that came with the rate fills in when the row
        // has none.
        Label59->setText(!unit.isEmpty() ? unit : rate.unit);
        // Here the rate goes to the first line alone, so rates in the other lines stay, unlike
        // after a picked detail.
        setRateAll(rate.rate, false);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    // Needed for the rate captions, since the unit may have changed without a change of operator.
    updateLineStates();
}

void TManu_QualityReport2_DocuFrm::setRateAll(const Dec4 &rate, bool allLines)
{
    for (int i = 0; i < (allLines ? 4 : 1); ++i) {
        RateEdts[size_t(i)]->setText(FormatDec4(rate));
        showWage(i);
    }
}

// The picked row's id and name are taken over together; a null result keeps the line's operator.
void TManu_QualityReport2_DocuFrm::pickWorker(int line)
{
    if (const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_StaffFrm")))
        setWorker(line, row->value(QStringLiteral("fstrClerkID")).toString(),
                  row->value(QStringLiteral("fstrClerkName")).toString());
}

void TManu_QualityReport2_DocuFrm::pickMachine(int line)
{
    if (const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_SelMachineFrm")))
        MachineEdts[size_t(line)]->setText(row->value(QStringLiteral("fstrMachinName")).toString());
}

// Every change of an operator by picker or backspace comes through here, so a line does not show
// one person's id beside another's name.
void TManu_QualityReport2_DocuFrm::setWorker(int line, const QString &id, const QString &name)
{
    WorkerIdEdts[size_t(line)]->setText(id);
    WorkerNameEdts[size_t(line)]->setText(name);
    updateLineStates();
}

// A line can take quantity and rate only while it has an operator id; the texts of a disabled line
// are not erased. With the unit 张 the captions read 工价(元/张).
void TManu_QualityReport2_DocuFrm::updateLineStates()
{
    const QString caption = u8("工价(元/") + Label59->text() + u8(")");
    for (size_t i = 0; i < 4; ++i) {
        const bool on = !WorkerIdEdts[i]->text().isEmpty();
        QtyEdts[i]->setEnabled(on);
        RateEdts[i]->setEnabled(on);
        RateLabels[i]->setText(caption);
    }
}

// Works out one line's wage. The boxes are first put into a form that can be parsed, then both
// numbers must be present.
void TManu_QualityReport2_DocuFrm::showWage(int line)
{
    const size_t k = size_t(line);
    // A full-width stop typed with a Chinese input method is the decimal point.
    for (QLineEdit *e : {QtyEdts[k], RateEdts[k]}) {
        if (e->text().contains(QChar(0x3002))) {
            // One character replaces one, so the saved position still fits: 2。5 becomes 2.5 with
            // the cursor where it was. setText alone would move it to the end.
            const int cursor = e->cursorPosition();
            e->setText(e->text().replace(QChar(0x3002), u'.'));
            e->setCursorPosition(cursor);
        }
    }
    Dec4 qty, rate;
    // A line that has a rate but no quantity yet, as after setRateAll, gets no wage.
    if (!QtyEdts[k]->text().isEmpty() && !RateEdts[k]->text().isEmpty() && ParseDec4(QtyEdts[k]->text(), &qty)
        && ParseDec4(RateEdts[k]->text(), &rate))
        WageEdts[k]->setText(FormatDec4(WageOf(qty, rate)));
}

// Machines are kept when the form is shown again and cleared with the rest after a stored report.
// Clearing the ids also disables the quantity and rate boxes.
void TManu_QualityReport2_DocuFrm::clearLines(bool machinesToo)
{
    for (size_t i = 0; i < 4; ++i) {
        WorkerIdEdts[i]->clear();
        WorkerNameEdts[i]->clear();
        RateEdts[i]->clear();
        QtyEdts[i]->clear();
        WageEdts[i]->clear();
        if (machinesToo)
            MachineEdts[i]->clear();
    }
    updateLineStates();
}

// Copies the boxes into a plain record for checking and storing. Quantity and rate stay as typed
// text, so a number that cannot be parsed is still there for the check.
OutputReport TManu_QualityReport2_DocuFrm::report() const
{
    OutputReport r;
    r.ticket = GhEdt->text();
    r.manualId = DBEditEh14->text();
    r.productName = sNameEdt->text();
    r.workDate = DBDateTimeEditEh4->date();
    r.part = BjEdt->text();
    r.process = GxEdt->text();
    r.detail = GxStyleEdt->text();
    // The picked process row counts only while its detail still stands in the box. If row 7 was
    // picked with 四色 and the user then types 单色, the row goes out as 0; with 四色 left alone it goes
    // out as 7.
    r.processRow = r.detail == m_pickedDetail ? m_pickedRow : 0;
    r.totalText = DBEditEh13->text();
    r.unit = Label59->text();
    r.amountText = DBNumberEditEh1->text();
    for (size_t i = 0; i < 4; ++i) {
        r.lines[i].workerId = WorkerIdEdts[i]->text();
        r.lines[i].workerName = WorkerNameEdts[i]->text();
        r.lines[i].machine = MachineEdts[i]->text();
        r.lines[i].quantityText = QtyEdts[i]->text();
        r.lines[i].rateText = RateEdts[i]->text();
    }
    return r;
}

// Checks and stores the report, then readies the form for the next one. Returns false when the
// report was refused or the store failed; the lines then keep their contents.
bool TManu_QualityReport2_DocuFrm::confirm()
{
    hideDropDowns();
    // One snapshot serves both the check and the store, so what is written is what was checked.
    const OutputReport r = report();
    if (const auto refusal = CheckOutputReport(r)) {
        ShowMsg(refusal->message);
        // Puts the cursor where the refusal lies; for quantity and rate the line counts from 0, as
        // the box arrays do.
        switch (refusal->box) {
        case Refusal::Ticket: GhEdt->setFocus(); break;
        case Refusal::Process: GxEdt->setFocus(); break;
        case Refusal::Total: DBEditEh13->setFocus(); break;
        case Refusal::Quantity: QtyEdts[size_t(refusal->line)]->setFocus(); break;
        case Refusal::Rate: RateEdts[size_t(refusal->line)]->setFocus(); break;
        }
        return false;
    }
    try {
        ConfirmOutputReport(CON(), r);
    } catch (...) {
        // Nothing was stored: the operator lines stay for another try.
        ReportApplicationException(std::current_exception());
        return false;
    }
    // The report is already stored at this point, so a failed reread gets its own handler: it is
    // shown, but must not lead back to a false result with the lines still filled, which would
    // invite a second store.
    try {
        reloadOutputs();
        // The ticket is normally the same, so this rereads the list and shows the new reported
        // quantities on the row the user was on.
        if (GxQry->isActive())
            openProcessList();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    // The ticket and process stay for the next report; only the operator lines start empty.
    clearLines(true);
    return true;
}

// Deletes the output row under the cursor after a question. An empty or closed list is tested
// first, so the user is not asked about a row that does not exist.
bool TManu_QualityReport2_DocuFrm::deleteCurrentOutput()
{
    if (!WorkerQtyQry->isActive() || WorkerQtyQry->isEmpty() || !AskYesNo(u8("确定删除吗")))
        return false;
    try {
        // The row's wwd value identifies it, and it has to be read before the list is reloaded.
        DeleteOutputRow(CON(), WorkerQtyQry->value(QStringLiteral("wwd")).toString());
        // Both lists are reread, because a deleted output also changes what the process list shows
        // as reported.
        reloadOutputs();
        if (GxQry->isActive())
            openProcessList();
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return false;
    }
    return true;
}
