// The die panel of the job ticket: the fixed boxes of a die, the list of dies narrowed as the
// class, number or size change, the number proposal of a customer's next die, the add (a new die
// with its drawing and the die row together) and reopening a die row.
#include "core/AppErrorHandler.h"
#include "core/BillRules.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "core/CommonSql.h"
#include "jobticket/Manu_TicketDie_Rules.h"
#include "jobticket/Manu_TicketProcess.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

using namespace jobticket;

namespace {
// WriteTicketDie compares the new/old text with its own literal of the same character, so a change
// to New has to be made there as well.
const QString New = QStringLiteral("新");
const QString Old = QStringLiteral("旧");

QLineEdit *dieEdit(QWidget *parent, const char *name, int width)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumWidth(width);
    return e;
}

QToolButton *dieButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    // Without focus on the button, a click leaves the cursor in the box beside it.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QWidget *boxWithButton(QWidget *parent, QLineEdit *e, QToolButton *b)
{
    auto *w = new QWidget(parent);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(e, 1);
    l->addWidget(b);
    return w;
}

// Holds the one file picker shared by every panel. It is returned by reference so that
// SetDieFilePicker can replace the standard dialog, which is set up at the first call.
TManu_TicketProcessPnl::FilePicker &dieFilePicker()
{
    static TManu_TicketProcessPnl::FilePicker p = [](QWidget *parent, QString *path) {
        *path = QFileDialog::getOpenFileName(parent, QStringLiteral("刀模文件"), QString(), QStringLiteral("刀模文件(ai) (*.ai)"));
        // A cancelled dialog gives an empty path, which counts as nothing chosen.
        return !path->isEmpty();
    };
    return p;
}

// Opens the die list on the window's connection.
void openDies(db::Query *q, db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    // The query is closed before its connection changes, because an open result belongs to the old
    // connection.
    if (q->connection() != &con) {
        q->close();
        q->setConnection(&con);
    }
    OpenSQL(*q, sql, params);
}

QString fieldText(const db::DataSet &d, const char *field)
{
    // A column the data set lacks reads as empty text, so callers need no check of their own.
    const QString f = QLatin1String(field);
    return d.findField(f) ? d.value(f).toString() : QString();
}
} // namespace

void TManu_TicketProcessPnl::SetDieFilePicker(FilePicker picker)
{
    dieFilePicker() = std::move(picker);
}

bool RunDieFilePicker(QWidget *parent, QString *path)
{
    // An empty picker counts as a cancelled choice instead of being called.
    return dieFilePicker() && dieFilePicker()(parent, path);
}

// Builds the boxes on the left and the die list on the right, then connects them. DieQry exists
// before the filter signals are connected, and the list is neither opened nor shown here;
// OpenDiePanel and reopenDie do that.
void TManu_TicketProcessPnl::buildDie()
{
    BfCpnl = new QGroupBox(DieProcess, Boxes);
    BfCpnl->setObjectName(QStringLiteral("BfCpnl"));
    auto *outer = new QHBoxLayout(BfCpnl);
    bfpnl = new QWidget(BfCpnl);
    bfpnl->setObjectName(QStringLiteral("bfpnl"));
    auto *g = new QGridLayout(bfpnl);
    g->setContentsMargins(0, 0, 0, 0);
    ComboBox15 = dieEdit(bfpnl, "ComboBox15", 50);
    // Typing is blocked because AddDie decides by this exact text whether a die is created; the
    // value comes from the list button, TakeDie or reopenDie.
    ComboBox15->setReadOnly(true);
    ComboBox15Btn = dieButton(bfpnl, "ComboBox15Btn", QStringLiteral("▼"));
    DBEditEh4 = dieEdit(bfpnl, "DBEditEh4", 140);
    DBEditEh4Btn = dieButton(bfpnl, "DBEditEh4Btn", QStringLiteral("▼"));
    Edit1 = dieEdit(bfpnl, "Edit1", 120);
    Combobox14 = dieEdit(bfpnl, "Combobox14", 120);
    DBEditEh14 = dieEdit(bfpnl, "DBEditEh14", 160);
    DBEditEh14Btn = dieButton(bfpnl, "DBEditEh14Btn", QStringLiteral("…"));
    guardKeys(DBEditEh14);
    Memo3 = new QPlainTextEdit(bfpnl);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setMaximumHeight(48);
    Memo3->setTabChangesFocus(true);
    dmQtyEdt = dieEdit(bfpnl, "dmQtyEdt", 80);
    SpeedButton4 = new QPushButton(QStringLiteral("添加"), bfpnl);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    auto caption = [this](const QString &t) { return new QLabel(t, bfpnl); };
    g->addWidget(caption(QStringLiteral("新旧")), 0, 0);
    g->addWidget(boxWithButton(bfpnl, ComboBox15, ComboBox15Btn), 0, 1);
    g->addWidget(caption(QStringLiteral("分类")), 0, 2);
    g->addWidget(boxWithButton(bfpnl, DBEditEh4, DBEditEh4Btn), 0, 3);
    g->addWidget(caption(QStringLiteral("刀模编号")), 1, 0);
    g->addWidget(Edit1, 1, 1);
    g->addWidget(caption(QStringLiteral("规格")), 1, 2);
    g->addWidget(Combobox14, 1, 3);
    g->addWidget(caption(QStringLiteral("刀模文件")), 2, 0);
    g->addWidget(boxWithButton(bfpnl, DBEditEh14, DBEditEh14Btn), 2, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("备注")), 3, 0);
    g->addWidget(Memo3, 3, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("成本金额")), 4, 0);
    g->addWidget(dmQtyEdt, 4, 1);
    g->addWidget(SpeedButton4, 4, 3, Qt::AlignRight);
    outer->addWidget(bfpnl);

    // The die list beside the boxes: no drawing bytes are read.
    // The window's connection is set after its panels are built: the list gets it when it opens.
    DieQry = new db::Query(nullptr, DiePanelSql(), this);
    DieQry->setObjectName(QStringLiteral("DieQry"));
    DBGridEh6 = new widgets::DataGrid(BfCpnl);
    DBGridEh6->setObjectName(QStringLiteral("DBGridEh6"));
    DBGridEh6->setReadOnly(true);
    DBGridEh6->addColumn(QStringLiteral("fstrGA"), QStringLiteral("分类"), 100);
    DBGridEh6->addColumn(QStringLiteral("fstrSupplyName"), QStringLiteral("印件名称"), 100);
    DBGridEh6->addColumn(QStringLiteral("Dmid"), QStringLiteral("刀模编号"), 100);
    DBGridEh6->addColumn(QStringLiteral("fstrlength"), QStringLiteral("规格尺寸"), 90);
    DBGridEh6->addColumn(QStringLiteral("fstrMemo"), QStringLiteral("备注"), 120);
    DBGridEh6->setDataSet(DieQry);
    DBGridEh6->hide();
    outer->addWidget(DBGridEh6, 1);
    Boxes->addWidget(BfCpnl);

    connect(SpeedButton4, &QPushButton::clicked, this, [this] { run([this] { AddDie(); }); });
    connect(ComboBox15Btn, &QToolButton::clicked, this, [this] { run([this] { ShowNewOldList(8); }); });
    connect(DBEditEh4Btn, &QToolButton::clicked, this, [this] { run([this] { ShowPickList(10); }); });
    connect(DBEditEh14Btn, &QToolButton::clicked, this, [this] { run([this] { PickDieFile(); }); });
    connect(DBGridEh6, &widgets::DataGrid::cellDoubleClicked, this, [this] { run([this] { TakeDie(); }); });
    // textChanged also fires when code sets the text, so TakeDie, OpenDiePanel, reopenDie and the
    // clearing in AddDie narrow the list too. It stays silent when the new text equals the old.
    connect(DBEditEh4, &QLineEdit::textChanged, this, [this] { run([this] { FilterDiesByClass(); }); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { run([this] { FilterDiesByClass(); }); });
    connect(Combobox14, &QLineEdit::textChanged, this, [this] { run([this] { FilterDiesBySize(); }); });
}

// Narrows the list by class, and by number too once one is entered. The size box plays no part
// here: class and number form one filter, size another, and whichever box changed last decides
// what the list shows.
void TManu_TicketProcessPnl::FilterDiesByClass()
{
    if (!DieQry)
        return;
    const QString number = Edit1->text().trimmed();
    QVariantMap params{{QStringLiteral("ga"), dies::LikePattern(DBEditEh4->text())}};
    if (number.isEmpty()) {
        openDies(DieQry, con(), DiePanelClassSql(), params);
        return;
    }
    params.insert(QStringLiteral("dmid"), dies::LikePattern(number));
    openDies(DieQry, con(), DiePanelNumberSql(), params);
}

// Replaces whatever filter was in force: class and number are not combined with the size.
void TManu_TicketProcessPnl::FilterDiesBySize()
{
    if (DieQry)
        openDies(DieQry, con(), DiePanelSizeSql(), {{QStringLiteral("size"), dies::LikePattern(Combobox14->text())}});
}

void TManu_TicketProcessPnl::OpenDiePanel(const QString &name)
{
    m_win->PageControl1->setCurrentIndex(2);
    GxLbls->setText(name);
    // A list that is already open is kept as it stands, including its narrowing.
    if (!DieQry->isActive())
        openDies(DieQry, con(), DiePanelSql());
    DBGridEh6->show();
    if (OptionOn(QStringLiteral("YbszCbm28"))) {
        // Dies numbered per customer: the product line's customer and size, and its next number.
        try {
            // Each of these calls may reopen the list through its change signal. The number is set
            // last, so a newly proposed one leaves the list filtered by class and number, not by
            // size.
            DBEditEh4->setText(productField("fstrCustomerName"));
            Combobox14->setText(productField("fstrproductstyle"));
            QString refusal;
            const QString next = dies::NextDieNumber(con(), productField("fstrCustomerID"), &refusal);
            // Without a proposal the number already in the box stays, and the refusal text is not
            // shown.
            if (!next.isEmpty())
                Edit1->setText(next);
        } catch (...) {
            // A failed proposal leaves the boxes as they are.
        }
    }
    Boxes->setCurrentWidget(BfCpnl);
}

void TManu_TicketProcessPnl::PickDieFile()
{
    QString path;
    if (RunDieFilePicker(this, &path))
        DBEditEh14->setText(path);
}

// Copies the list's current row into the boxes. Nothing is written until AddDie runs.
void TManu_TicketProcessPnl::TakeDie()
{
    if (!DieQry->isActive() || DieQry->isEmpty())
        return;
    const QString size = fieldText(*DieQry, "fstrlength");
    const QString remark = fieldText(*DieQry, "fstrMemo");
    const QString number = fieldText(*DieQry, "Dmid");
    const QString dieClass = fieldText(*DieQry, "fstrGA");
    // The boxes narrow the list as they change: read the row first.
    Combobox14->setText(size);
    Memo3->setPlainText(remark);
    Edit1->setText(number);
    DBEditEh4->setText(dieClass);
    // Marked as old, the die is only referred to by the ticket's row; AddDie then creates no
    // second entry in the die list.
    ComboBox15->setText(Old);
}

// Checks the boxes, reads the drawing, and has WriteTicketDie store the die and its process row.
// Each failed check leaves before anything is written and keeps the input. Only after a successful
// write are the boxes emptied and the list refreshed.
void TManu_TicketProcessPnl::AddDie()
{
    if (!ticketOpen()) {
        ShowMsg(ClosedTicketText);
        return;
    }
    const QStringList parts = tickedParts();
    // The row carries the label of one part, so exactly one must be ticked; none and several are
    // refused alike.
    if (parts.size() != 1) {
        ShowMsg(PickPartText);
        return;
    }
    const QString moneyText = dmQtyEdt->text().trimmed();
    if (moneyText.isEmpty()) {
        ShowMsg(QStringLiteral("刀模估算金额不为空"));
        dmQtyEdt->setFocus();
        return;
    }
    bool ok = false;
    const double money = moneyText.toDouble(&ok);
    if (!ok) {
        ShowMsg(QStringLiteral("成本金额不是有效的数字"));
        dmQtyEdt->setFocus();
        return;
    }
    if (money < 0) {
        ShowMsg(QStringLiteral("成本金额不能小于0"));
        dmQtyEdt->setFocus();
        return;
    }
    TicketDie d;
    d.newOld = ComboBox15->text();
    d.number = Edit1->text().trimmed();
    d.size = Combobox14->text().trimmed();
    // The drawing is read before anything is written: an unreadable or too large file stops here.
    const bool newDie = d.newOld == New && !d.number.isEmpty() && !d.size.isEmpty();
    // newDie uses the same test as WriteTicketDie: marked new, with number and size both filled.
    // If the two drifted apart, a drawing could be read and then not stored.
    if (newDie && !DBEditEh14->text().isEmpty()) {
        d.drawing = dies::ReadDrawing(DBEditEh14->text(), dies::DrawingMaxMB());
        if (!d.drawing.refusal.isEmpty()) {
            ShowMsg(d.drawing.refusal);
            return;
        }
        d.hasDrawing = true;
    }
    if (!beginWrite())
        return;
    d.ticket = ticket();
    // PreEditRow is the id of the row loaded by reopenDie, or 0 when a fresh row is being added.
    d.rowId = PreEditRow;
    d.label = ProcessPartLabel(parts.first(), partSides(parts.first()));
    d.remark = Memo3->toPlainText().trimmed();
    d.dieClass = DBEditEh4->text().trimmed();
    d.money = money;
    d.customerId = productField("fstrCustomerID");
    d.productId = productField("fstrProductId");
    d.productName = productField("fstrProductName");
    QString refusal;
    const qint64 id = WriteTicketDie(con(), d, &refusal);
    // After a refusal the boxes and PreEditRow stay, so the user can correct the input and add
    // again for the same row.
    if (!refusal.isEmpty()) {
        ShowMsg(refusal);
        return;
    }
    // Reset so that the next add does not aim at the row just written.
    PreEditRow = 0;
    // Clearing the size, number and class boxes triggers their filters, so the list loses its
    // narrowing to the die just added.
    for (QLineEdit *e : {ComboBox15, Combobox14, Edit1, DBEditEh4, DBEditEh14, dmQtyEdt})
        e->clear();
    Memo3->clear();
    // The refresh brings a newly created die into the list.
    if (DieQry->isActive())
        Reopen(*DieQry);
    afterWrite(ProcessTable::Prepress, id);
}

// Loads a stored die row back into the boxes for another AddDie. It reads the columns
// WriteTicketDie fills: fstr8 for new or old, fstr10 for the number, fstr11 for the size. The die
// class is not among the row's values, so its box is left alone.
void TManu_TicketProcessPnl::reopenDie(const db::DataSet &row, qint64 id)
{
    dmQtyEdt->setText(costing::NumText(row.value(QStringLiteral("fdblCostMoney")).toDouble()));
    // The number goes back into the remark at the next add.
    Memo3->setPlainText(DieRemarkOfRow(fieldText(row, "Fstrbz")));
    if (!DieQry->isActive())
        openDies(DieQry, con(), DiePanelSql());
    DBGridEh6->show();
    Boxes->setCurrentWidget(BfCpnl);
    ComboBox15->setText(Old);
    ComboBox15->setText(fieldText(row, "fstr8"));
    Edit1->setText(fieldText(row, "fstr10"));
    // Set after the number, so when both texts change the list ends up narrowed by size.
    Combobox14->setText(fieldText(row, "fstr11"));
    // From here the next AddDie passes this id on as the row to write.
    PreEditRow = id;
}
