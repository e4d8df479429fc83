/*
 * Drives the process side of a job ticket: a tree chooses the process, a stack of pages holds its
 * boxes, and the ticket's grids reopen, start or delete rows. TreeClick checks the ticked part,
 * looks the process up, opens the matching page, proposes a price item and fills figures from the
 * first ticked part's stored record. The page's add button then hands over to that page's add
 * command. Commands that may throw are started through run, which reports the exception. The edit
 * row numbers are shared state, and opening a process from the tree sets them to zero.
 */
#include "jobticket/Manu_TicketProcess.h"
#include "jobticket/BaseData_Color_DocuFrm.h"
#include "core/AppErrorHandler.h"
#include "core/BillRules.h"
#include "core/DialogService.h"
#include "core/DocumentWiring.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/ProcessPanelControls.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "jobticket/Manu_TicketParts.h"
#include "masterdata/BaseData_TechnicsManage.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/EditButtonKeys.h"
#include "platform/widgets/PickOnlyBox.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace jobticket;
using processpanel::ItemOrder;
using processpanel::NameSource;

namespace {
// The width is a minimum, so a box can still grow with its grid column. The object name repeats
// the member's name, which lets a box be found by name from outside.
QLineEdit *edit(QWidget *parent, const char *name, int width = 90)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumWidth(width);
    return e;
}

QToolButton *dropButton(QWidget *parent, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("▼"));
    // Without focus the button is left out of the Tab order, and a click on it leaves the keyboard
    // in the field beside it.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Captions whose text or visibility changes later are given a name and kept in a member; fixed
// captions pass none.
QLabel *label(QWidget *parent, const QString &text, const char *name = nullptr)
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

QPlainTextEdit *memo(QWidget *parent, const char *name)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setMaximumHeight(48);
    // Tab moves on to the next box as it does in the single-line fields; by default a text box
    // would insert a tab character instead.
    m->setTabChangesFocus(true);
    return m;
}

// An empty holder which processpanel::BuildProcessPanel fills when a process is opened. The
// minimum height keeps room for it in the page even when the process brings no items.
QWidget *runTimePanel(QWidget *parent, const char *name)
{
    auto *p = new QWidget(parent);
    p->setObjectName(QLatin1String(name));
    p->setMinimumHeight(70);
    p->setAutoFillBackground(true);
    return p;
}

// A field with its drop-down button, which Alt+Down and F2 in the field press.
QWidget *withButton(QWidget *parent, QLineEdit *e, QToolButton *b)
{
    widgets::openWithKeys(e, b);
    auto *w = new QWidget(parent);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // Adding the field and the button to the layout makes them children of the new widget,
    // whatever parent they were created with. Only the field takes the spare width.
    l->addWidget(e, 1);
    l->addWidget(b);
    return w;
}

// Lets only Backspace, Tab and the keys that open the list through: the price items are picked
// or emptied, never typed.
class BackspaceOnly : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            // Shift+Tab arrives as Key_Backtab, a key of its own, so it has to be named here or
            // the focus could leave the box forwards only.
            if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab
                || widgets::isOpenKey(k->keyCombination()))
                return QObject::eventFilter(o, e);
            // The cast is valid only for a widget, hence the test. The user is told to use the
            // list, while the key is swallowed in either case.
            if (o->isWidgetType())
                widgets::sayPickOnlyBox(static_cast<QWidget *>(o), k, widgets::PickOnlyWay::List);
            // True ends the event here, so the line edit does not receive the key and its text
            // stays as it was picked.
            return true;
        }
        return QObject::eventFilter(o, e);
    }
};

// The static is made on first use with the real dialog and handed out by reference. A setter
// therefore replaces it for the whole program, not for one panel. The two functions below work the
// same way.
TManu_TicketProcessPnl::MachinePicker &machinePicker()
{
    static TManu_TicketProcessPnl::MachinePicker p = PickPostPressMachine;
    return p;
}
TManu_TicketProcessPnl::MaterialPicker &materialPicker()
{
    static TManu_TicketProcessPnl::MaterialPicker p = PickAuxiliaryMaterial;
    return p;
}
TManu_TicketProcessPnl::ColourPicker &colourPicker()
{
    static TManu_TicketProcessPnl::ColourPicker p = PickColourText;
    return p;
}
} // namespace

// Replaces the dialog for all panels from the next pick on. The caller's picker has to stay
// callable as long as it is set, since it is kept in a static.
void TManu_TicketProcessPnl::SetMachinePicker(MachinePicker picker)
{
    machinePicker() = std::move(picker);
}
void TManu_TicketProcessPnl::SetMaterialPicker(MaterialPicker picker)
{
    materialPicker() = std::move(picker);
}
void TManu_TicketProcessPnl::SetColourPicker(ColourPicker picker)
{
    colourPicker() = std::move(picker);
}
// An empty picker answers false without being called, so setting one switches the dialog off
// instead of raising an error. The same holds for the material and colour pickers below.
bool RunMachinePicker(QWidget *parent, QString *machine)
{
    return machinePicker() && machinePicker()(parent, machine);
}
bool RunMaterialPicker(QWidget *parent, TManu_TicketProcessPnl::PickedMaterial *picked)
{
    return materialPicker() && materialPicker()(parent, picked);
}
bool RunColourPicker(QWidget *parent, QString *colours)
{
    return colourPicker() && colourPicker()(parent, colours);
}

// The pages are built first, because buildMenus attaches to the group boxes and run-time panels
// they create. The drop-down lists come last and belong to the window.
TManu_TicketProcessPnl::TManu_TicketProcessPnl(TManu_Printing_DocuFrm *window) : QWidget(window), m_win(window)
{
    setObjectName(QStringLiteral("ProcessPnl"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->addWidget(label(this, QStringLiteral("工序:")));
    GxLbls = label(this, QStringLiteral("印刷"), "GxLbls");
    top->addWidget(GxLbls);
    top->addStretch(1);
    lay->addLayout(top);
    Boxes = new QStackedWidget(this);
    Boxes->setObjectName(QStringLiteral("ProcessBoxes"));
    lay->addWidget(Boxes);
    buildPrepress();
    buildPrinting();
    buildPostPress();
    buildDie();
    // The printing page is on top at the start, in step with the heading set to 印刷 above.
    Boxes->setCurrentWidget(ysCpnl);
    buildMenus();
    sListGrd = docform::MakeDropDownGrid(window, "sListGrd", [this](int) { run([this] { PickListClicked(); }); });
    // A Windows colour value holds blue, green and red from the high byte down, so 31CFFF is red
    // FF, green CF and blue 31, the order QColor takes them in.
    InstallGridCellHighlight(sListGrd, QColor(0xFF, 0xCF, 0x31)); // 31CFFF as a Windows colour value
    // A child of the window rather than of this panel, because a child widget is clipped to its
    // parent's rectangle and the list has to reach past the panel's edge.
    sListBox = new QListWidget(window);
    sListBox->setObjectName(QStringLiteral("sListBox"));
    sListBox->hide();
    connect(sListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // One list serves several boxes, and the tag tells which one gets the text: 5, the number
        // the ComboBox16 button passes to ShowNewOldList, fills ComboBox16, and 8 fills
        // ComboBox15. With another tag the list just closes.
        const int tag = DropDownTag(sListBox);
        sListBox->hide();
        if (tag == 5)
            ComboBox16->setText(item->text());
        else if (tag == 8)
            ComboBox15->setText(item->text());
    });
}

// The panel has no connection of its own and works on the one of the window's master-detail set.
// That set must have its connection before anything here reads, as the pointer is dereferenced
// unchecked.
db::Connection &TManu_TicketProcessPnl::con() const
{
    return *m_win->MasterDetailDataSet1->Connection;
}

QString TManu_TicketProcessPnl::ticket() const
{
    return m_win->ticketNo().trimmed();
}

// Tells from the window's copy of the header whether rows may be changed; without a loaded header
// the answer is no. The database may have moved on meanwhile, which is why RequireOpenTicket
// exists to test the stored row under a lock.
bool TManu_TicketProcessPnl::ticketOpen() const
{
    const db::DataSet *m = m_win->master();
    if (!m || !m->isActive() || m->isEmpty())
        return false;
    // A header still being inserted counts as open before its status is looked at; a saved one is
    // judged by fstrStatus.
    return m->state() == db::DataSet::State::Insert || IsBillOpen(*m, QStringLiteral("fstrStatus"));
}

// Wraps the work of a signal handler. Qt does not support exceptions passing through its event
// loop, so each one has to be caught before the handler returns, including those not derived from
// std::exception.
void TManu_TicketProcessPnl::run(const std::function<void()> &f)
{
    try {
        f();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TManu_TicketProcessPnl::guardKeys(QLineEdit *e)
{
    // The filter is made a child of the box, so it is deleted together with it and needs no
    // member.
    e->installEventFilter(new BackspaceOnly(e));
}

void TManu_TicketProcessPnl::buildPrepress()
{
    yqcpnl = new QGroupBox(QStringLiteral("印前工序"), Boxes);
    yqcpnl->setObjectName(QStringLiteral("yqcpnl"));
    auto *g = new QGridLayout(yqcpnl);
    ComboBox16 = edit(yqcpnl, "ComboBox16", 50);
    // Read-only here, as the text comes from the list alone. ComboBox24 gets guardKeys instead,
    // which still lets Backspace empty it.
    ComboBox16->setReadOnly(true);
    ComboBox16Btn = dropButton(yqcpnl, "ComboBox16Btn");
    ComboBox24 = edit(yqcpnl, "ComboBox24", 120);
    ComboBox24Btn = dropButton(yqcpnl, "ComboBox24Btn");
    guardKeys(ComboBox24);
    DBNumberEditEh1 = edit(yqcpnl, "DBNumberEditEh1", 60);
    yqDwLbl = label(yqcpnl, QStringLiteral("张"), "yqDwLbl");
    DBEditEh8 = edit(yqcpnl, "DBEditEh8", 200);
    Memo2 = memo(yqcpnl, "Memo2");
    sb2Btn = new QPushButton(QStringLiteral("添加"), yqcpnl);
    sb2Btn->setObjectName(QStringLiteral("sb2Btn"));
    YqPnl = runTimePanel(yqcpnl, "YqPnl");
    g->addWidget(label(yqcpnl, QStringLiteral("新旧")), 0, 0);
    g->addWidget(withButton(yqcpnl, ComboBox16, ComboBox16Btn), 0, 1);
    g->addWidget(label(yqcpnl, QStringLiteral("规格型号")), 0, 2);
    g->addWidget(withButton(yqcpnl, ComboBox24, ComboBox24Btn), 0, 3);
    g->addWidget(label(yqcpnl, QStringLiteral("数量")), 0, 4);
    g->addWidget(DBNumberEditEh1, 0, 5);
    g->addWidget(yqDwLbl, 0, 6);
    g->addWidget(label(yqcpnl, QStringLiteral("排版")), 1, 0);
    g->addWidget(DBEditEh8, 1, 1, 1, 6);
    // The grid has columns 0 to 7. The item panel spans all eight, while the remark below takes 1
    // to 6 and leaves column 7 for the add button.
    g->addWidget(YqPnl, 2, 0, 1, 8);
    g->addWidget(label(yqcpnl, QStringLiteral("备注")), 3, 0);
    g->addWidget(Memo2, 3, 1, 1, 6);
    g->addWidget(sb2Btn, 3, 7);
    Boxes->addWidget(yqcpnl);
    connect(sb2Btn, &QPushButton::clicked, this, [this] { run([this] { AddPrepress(); }); });
    // The number tells ShowPickList which box the list is for; each button on the pages passes its
    // own, here 3, on the printing page 9, 12 and 13, on the post-press page 4.
    connect(ComboBox24Btn, &QToolButton::clicked, this, [this] { run([this] { ShowPickList(3); }); });
    connect(ComboBox16Btn, &QToolButton::clicked, this, [this] { run([this] { ShowNewOldList(5); }); });
}

void TManu_TicketProcessPnl::buildPrinting()
{
    ysCpnl = new QGroupBox(QStringLiteral("印刷工序"), Boxes);
    ysCpnl->setObjectName(QStringLiteral("ysCpnl"));
    auto *g = new QGridLayout(ysCpnl);
    DBEditEh16 = edit(ysCpnl, "DBEditEh16", 60);
    DBEditEh16->setText(QStringLiteral("4色"));
    ColorBtn = dropButton(ysCpnl, "ColorBtn");
    ColorBtn->setText(QStringLiteral("…"));
    Edit2 = edit(ysCpnl, "Edit2", 60);
    DBEditEh5 = edit(ysCpnl, "DBEditEh5", 90);
    MachineBtn = dropButton(ysCpnl, "MachineBtn");
    ComboBox2 = edit(ysCpnl, "ComboBox2", 120);
    ComboBox2Btn = dropButton(ysCpnl, "ComboBox2Btn");
    guardKeys(ComboBox2);
    ComboBox8 = edit(ysCpnl, "ComboBox8", 90);
    ComboBox8Btn = dropButton(ysCpnl, "ComboBox8Btn");
    Edit5 = edit(ysCpnl, "Edit5", 60);
    Edit4 = edit(ysCpnl, "Edit4", 60);
    Memo4 = memo(ysCpnl, "Memo4");
    ysQtyEdt = edit(ysCpnl, "ysQtyEdt", 60);
    YsCostUnitLbl = label(ysCpnl, QStringLiteral("印次"), "YsCostUnitLbl");
    SpeedButton2 = new QPushButton(QStringLiteral("添加"), ysCpnl);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    // Filled by openPrinting with the items of the printing process; until then it is empty.
    ysGxPnl = runTimePanel(ysCpnl, "ysGxPnl");
    g->addWidget(label(ysCpnl, QStringLiteral("正面色序")), 0, 0);
    g->addWidget(withButton(ysCpnl, DBEditEh16, ColorBtn), 0, 1);
    g->addWidget(label(ysCpnl, QStringLiteral("专色")), 0, 2);
    g->addWidget(Edit2, 0, 3);
    g->addWidget(label(ysCpnl, QStringLiteral("机台")), 0, 4);
    g->addWidget(withButton(ysCpnl, DBEditEh5, MachineBtn), 0, 5);
    g->addWidget(label(ysCpnl, QStringLiteral("印刷")), 0, 6);
    g->addWidget(withButton(ysCpnl, ComboBox2, ComboBox2Btn), 0, 7);
    g->addWidget(label(ysCpnl, QStringLiteral("反面色序")), 1, 0);
    g->addWidget(Edit5, 1, 1);
    g->addWidget(label(ysCpnl, QStringLiteral("专色")), 1, 2);
    g->addWidget(Edit4, 1, 3);
    g->addWidget(label(ysCpnl, QStringLiteral("样稿")), 1, 4);
    g->addWidget(withButton(ysCpnl, ComboBox8, ComboBox8Btn), 1, 5);
    g->addWidget(label(ysCpnl, QStringLiteral("成本核算:")), 1, 6);
    auto *cost = new QHBoxLayout;
    cost->addWidget(ysQtyEdt);
    cost->addWidget(YsCostUnitLbl);
    g->addLayout(cost, 1, 7);
    // Nine columns here, one more than on the prepress page: the remark takes 1 to 7 and the add
    // button stands in column 8.
    g->addWidget(ysGxPnl, 2, 0, 1, 9);
    g->addWidget(label(ysCpnl, QStringLiteral("备注")), 3, 0);
    g->addWidget(Memo4, 3, 1, 1, 7);
    g->addWidget(SpeedButton2, 3, 8);
    Boxes->addWidget(ysCpnl);
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { run([this] { AddPrinting(); }); });
    connect(ComboBox2Btn, &QToolButton::clicked, this, [this] { run([this] { ShowPickList(9); }); });
    connect(MachineBtn, &QToolButton::clicked, this, [this] { run([this] { ShowPickList(12); }); });
    connect(ComboBox8Btn, &QToolButton::clicked, this, [this] { run([this] { ShowPickList(13); }); });
    connect(ColorBtn, &QToolButton::clicked, this, [this] { run([this] { PickColours(); }); });
}

void TManu_TicketProcessPnl::buildPostPress()
{
    YhCPnl = new QGroupBox(QStringLiteral("印后工序"), Boxes);
    YhCPnl->setObjectName(QStringLiteral("YhCPnl"));
    auto *g = new QGridLayout(YhCPnl);
    YhStyleEdt = edit(YhCPnl, "YhStyleEdt", 120);
    YhStyleBtn = dropButton(YhCPnl, "YhStyleBtn");
    guardKeys(YhStyleEdt);
    Label44 = label(YhCPnl, QStringLiteral("机台"), "Label44");
    DBEditEh17 = edit(YhCPnl, "DBEditEh17", 90);
    PostMachineBtn = dropButton(YhCPnl, "PostMachineBtn");
    PostMachineBtn->setText(QStringLiteral("…"));
    Label10 = label(YhCPnl, QStringLiteral("材料"), "Label10");
    MatNameEdt = edit(YhCPnl, "MatNameEdt", 120);
    // The name comes from the material dialog, whose result is also held in Picked, so the text is
    // not open to typing.
    MatNameEdt->setReadOnly(true);
    MatBtn = dropButton(YhCPnl, "MatBtn");
    MatBtn->setText(QStringLiteral("…"));
    Label7 = label(YhCPnl, QStringLiteral("规格"), "Label7");
    DBEditEh6 = edit(YhCPnl, "DBEditEh6", 80);
    Label28 = label(YhCPnl, QStringLiteral("自定义项"), "Label28");
    DBEditEh15 = edit(YhCPnl, "DBEditEh15", 80);
    Label11 = label(YhCPnl, QStringLiteral("数量"), "Label11");
    MatQtyEdt = edit(YhCPnl, "MatQtyEdt", 60);
    Label30 = label(YhCPnl, QStringLiteral("张"), "Label30");
    memo1 = memo(YhCPnl, "memo1");
    YhCostQtyEdt = edit(YhCPnl, "YhCostQtyEdt", 60);
    YhCostUnitEdt = edit(YhCPnl, "YhCostUnitEdt", 50);
    YhCostPriceEdt = edit(YhCPnl, "YhCostPriceEdt", 60);
    SpeedButton8 = new QPushButton(QStringLiteral("添加"), YhCPnl);
    SpeedButton8->setObjectName(QStringLiteral("SpeedButton8"));
    GxPnl = runTimePanel(YhCPnl, "GxPnl");
    // A press on the free area of the items closes the pick lists.
    GxPnl->installEventFilter(this);
    // The material fields stand in a row widget of their own, so their widths do not push the
    // grid's columns about when showMaterialFields shows or hides them.
    auto *matBox = new QWidget(YhCPnl);
    auto *m = new QHBoxLayout(matBox);
    m->setContentsMargins(0, 0, 0, 0);
    m->addWidget(Label10);
    m->addWidget(withButton(matBox, MatNameEdt, MatBtn));
    m->addWidget(Label7);
    m->addWidget(DBEditEh6);
    m->addWidget(Label28);
    m->addWidget(DBEditEh15);
    m->addWidget(Label11);
    m->addWidget(MatQtyEdt);
    m->addWidget(Label30);
    g->addWidget(label(YhCPnl, QStringLiteral("工艺")), 0, 0);
    g->addWidget(withButton(YhCPnl, YhStyleEdt, YhStyleBtn), 0, 1);
    g->addWidget(Label44, 0, 2);
    g->addWidget(withButton(YhCPnl, DBEditEh17, PostMachineBtn), 0, 3);
    g->addWidget(label(YhCPnl, QStringLiteral("成本核算:数量")), 0, 4);
    g->addWidget(YhCostQtyEdt, 0, 5);
    g->addWidget(label(YhCPnl, QStringLiteral("单位")), 0, 6);
    g->addWidget(YhCostUnitEdt, 0, 7);
    g->addWidget(label(YhCPnl, QStringLiteral("单价")), 0, 8);
    g->addWidget(YhCostPriceEdt, 0, 9);
    g->addWidget(matBox, 1, 0, 1, 10);
    g->addWidget(GxPnl, 2, 0, 1, 11);
    g->addWidget(label(YhCPnl, QStringLiteral("备注")), 3, 0);
    g->addWidget(memo1, 3, 1, 1, 9);
    g->addWidget(SpeedButton8, 3, 10);
    Boxes->addWidget(YhCPnl);
    connect(SpeedButton8, &QPushButton::clicked, this, [this] { run([this] { AddPostPress(); }); });
    connect(YhStyleBtn, &QToolButton::clicked, this, [this] { run([this] { ShowPickList(4); }); });
    connect(PostMachineBtn, &QToolButton::clicked, this, [this] { run([this] { PickPostMachine(); }); });
    connect(MatBtn, &QToolButton::clicked, this, [this] { run([this] { PickMaterial(); }); });
}

bool TManu_TicketProcessPnl::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed before the two lists exist. Mouse presses arrive only from the event
    // loop, after the constructor has made both, so they can be used here without a test.
    if (watched == GxPnl && event->type() == QEvent::MouseButtonPress) {
        sListGrd->hide();
        sListBox->hide();
    }
    // The press is watched, not consumed: the base class answers false and the event goes on to
    // the panel.
    return QWidget::eventFilter(watched, event);
}

void TManu_TicketProcessPnl::buildMenus()
{
    // Makes the right-click menu of one page. The entries act on the run-time panel inside the
    // page, which is captured by value because they fire long after this function has returned.
    auto menuFor = [this](QGroupBox *box, QWidget *panel, const char *name) {
        auto *menu = new QMenu(box);
        menu->setObjectName(QLatin1String(name));
        QAction *adjust = menu->addAction(QStringLiteral("调整位置"));
        adjust->setObjectName(QLatin1String(name) + QStringLiteral("AdjustItm"));
        QAction *save = menu->addAction(QStringLiteral("保存格式"));
        save->setObjectName(QLatin1String(name) + QStringLiteral("SaveItm"));
        connect(adjust, &QAction::triggered, this, [this, panel] { run([this, panel] { AdjustPanel(panel); }); });
        connect(save, &QAction::triggered, this, [this, panel] { run([this, panel] { SavePanelLayout(panel); }); });
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position comes in the box's own coordinates, while popup wants screen coordinates.
        // The menu is the context object, so the connection goes when the menu does.
        connect(box, &QWidget::customContextMenuRequested, menu,
                [menu, box](const QPoint &p) { menu->popup(box->mapToGlobal(p)); });
        return menu;
    };
    YqMenu = menuFor(yqcpnl, YqPnl, "YqMenu");
    YsMenu = menuFor(ysCpnl, ysGxPnl, "YsMenu");
    YhMenu = menuFor(YhCPnl, GxPnl, "YhMenu");
    // Each page gets the same kind of submenu for editing its items; the panel kind tells
    // buildItemMenu which page it works for, and the short prefix is handed along with it.
    buildItemMenu(YqMenu->addMenu(QStringLiteral("工序内容")), PanelKind::Prepress, "Yq");
    buildItemMenu(YsMenu->addMenu(QStringLiteral("内容修改")), PanelKind::Printing, "Ys");
    QMenu *content = YhMenu->addMenu(QStringLiteral("内容修改"));
    buildItemMenu(content, PanelKind::PostPress, "Yh");
    ShowMaterialItm = content->addAction(QStringLiteral("隐藏材料"));
    ShowMaterialItm->setObjectName(QStringLiteral("ShowMaterialItm"));
    ShowMachineItm = content->addAction(QStringLiteral("隐藏机台"));
    ShowMachineItm->setObjectName(QStringLiteral("ShowMachineItm"));
    // The two captions are worked out afresh each time the page's menu opens, so they fit the
    // process now shown. isVisibleTo asks whether the field would show with its page, so the
    // answer does not depend on the window or the stack being visible.
    connect(YhMenu, &QMenu::aboutToShow, this, [this] {
        ShowMachineItm->setText(DBEditEh17->isVisibleTo(YhCPnl) ? QStringLiteral("隐藏机台") : QStringLiteral("显示机台"));
        ShowMaterialItm->setText(MatNameEdt->isVisibleTo(YhCPnl) ? QStringLiteral("隐藏材料") : QStringLiteral("显示材料"));
    });
    connect(ShowMachineItm, &QAction::triggered, this, [this] { run([this] { ToggleMachine(); }); });
    connect(ShowMaterialItm, &QAction::triggered, this, [this] { run([this] { ToggleMaterial(); }); });
}

// ---- tree ----

void TManu_TicketProcessPnl::FillTree()
{
    // Rebuilds the tree from the catalogue. Clearing deletes the old items, so no item pointer may
    // be kept across this call. Printing is added without children because it is group and process
    // in one, and TreeClick relies on that.
    QTreeWidget *tree = m_win->GxTree;
    tree->clear();
    const TreeGroups groups = ReadTreeGroups(con());
    auto *pre = new QTreeWidgetItem(tree, {KindPrepress});
    for (const QString &name : groups.prepress)
        new QTreeWidgetItem(pre, {name});
    new QTreeWidgetItem(tree, {KindPrinting});
    auto *post = new QTreeWidgetItem(tree, {KindPostPress});
    for (const QString &name : groups.postpress)
        new QTreeWidgetItem(post, {name});
}

// The parts come in the order of the list, not in the order they were ticked. That matters because
// the figures are taken from the first one.
QStringList TManu_TicketProcessPnl::tickedParts() const
{
    QStringList parts;
    for (int i = 0; i < m_win->PartChk->count(); ++i)
        if (m_win->PartChk->item(i)->checkState() == Qt::Checked)
            parts << m_win->PartChk->item(i)->text();
    return parts;
}

// Reads the first ticked part from the database on every call, so boxes changed in the part panel
// count only once the part is saved. With nothing ticked a default record is answered.
StoredPartWork TManu_TicketProcessPnl::partWork() const
{
    const QStringList parts = tickedParts();
    return parts.isEmpty() ? StoredPartWork{} : ReadStoredPartWork(con(), ticket(), parts.first());
}

// Takes the part by name, ticked or not, unlike partWork, which goes by the first tick.
QString TManu_TicketProcessPnl::partSides(const QString &part) const
{
    return ReadStoredPartWork(con(), ticket(), part).sides;
}

// A field of the ticket's current detail row as trimmed text. A closed or empty set, or one
// without that column, gives an empty text instead of an error.
QString TManu_TicketProcessPnl::productField(const char *field) const
{
    const db::DataSet *d = m_win->detail();
    if (!d || !d->isActive() || d->isEmpty() || !d->findField(QLatin1String(field)))
        return {};
    return d->value(QLatin1String(field)).toString().trimmed();
}

// Collects what the cost rules work on: the figures of the first ticked part, whether spoilage
// counts according to the option, and unit and quantity of the current product row.
costing::ProcessPartFigures TManu_TicketProcessPnl::partFigures() const
{
    costing::ProcessPartFigures f = partWork().figures;
    f.spoilageCounts = OptionOn(QStringLiteral("YbszCbm37"));
    f.productUnit = productField("fstrProductUnit");
    // An empty or unreadable text converts to 0, so a ticket without a product row gives a
    // quantity of 0.
    f.productQuantity = productField("fdblProductQuantity").toDouble();
    f.cutUnit = QStringLiteral("cm");
    return f;
}

void TManu_TicketProcessPnl::ClearBoxes()
{
    // The search goes down through all pages of the stack, including boxes nested in a
    // field-and-button widget, so a line edit added to any page is cleared too. Defaults must
    // therefore be set again afterwards, as is done for DBEditEh16.
    for (QLineEdit *e : Boxes->findChildren<QLineEdit *>())
        e->clear();
    for (QPlainTextEdit *m : Boxes->findChildren<QPlainTextEdit *>())
        m->clear();
    DBEditEh16->setText(QStringLiteral("4色"));
    GxLbls->clear();
    // The edited rows and the picked material belong to the texts just cleared, so they are
    // dropped with them.
    PreEditRow = PrintEditRow = PostEditRow = 0;
    Picked = PickedMaterial{};
}

// Opens the page of the clicked process. The part is checked before the item, so the message also
// appears when a mere group heading is clicked.
void TManu_TicketProcessPnl::TreeClick(QTreeWidgetItem *item)
{
    const QStringList parts = tickedParts();
    if (parts.isEmpty()) {
        ShowMsg(PickPartText);
        return;
    }
    // The proposals below are worked out from the stored part record, so a part that is ticked but
    // not yet saved is refused here.
    if (!PartStored(con(), ticket(), parts.first())) {
        ShowMsg(QStringLiteral("请保存部件信息"));
        return;
    }
    // A heading normally has children, but an empty prepress or post-press group has none and
    // would pass for a process, so both are also tested by name. Printing is let through on
    // purpose.
    if (!item || item->childCount() > 0 || item->text(0) == KindPrepress || item->text(0) == KindPostPress)
        return;
    // Comes after the refusals, so a refused click keeps the row being edited.
    PreEditRow = PrintEditRow = PostEditRow = 0;
    const QString name = item->text(0);
    const ProcessGroup g = ReadProcessGroup(con(), name);
    // The order decides: the die process is tested before the prepress group and so gets its own
    // panel instead of the general prepress page, but a process catalogued as post-press or
    // printing is opened as such first. A kind that matches nothing opens no page.
    if (g.kind == KindPostPress)
        openPostPress(name, g);
    else if (g.kind == KindPrinting)
        openPrinting(g);
    else if (name.trimmed() == DieProcess)
        OpenDiePanel(name);
    else if (g.kind == KindPrepress)
        openPrepress(name, g);
}

void TManu_TicketProcessPnl::showMaterialFields(bool on)
{
    // The casts give the braced list a single element type, without which the loop over labels,
    // boxes and a button would not compile.
    for (QWidget *w : {static_cast<QWidget *>(Label10), static_cast<QWidget *>(MatNameEdt), static_cast<QWidget *>(MatBtn),
                       static_cast<QWidget *>(Label7), static_cast<QWidget *>(DBEditEh6), static_cast<QWidget *>(Label28),
                       static_cast<QWidget *>(DBEditEh15), static_cast<QWidget *>(Label11), static_cast<QWidget *>(MatQtyEdt),
                       static_cast<QWidget *>(Label30)})
        w->setVisible(on);
}

void TManu_TicketProcessPnl::showMachineField(bool on)
{
    Label44->setVisible(on);
    DBEditEh17->setVisible(on);
    PostMachineBtn->setVisible(on);
}

// Shows the ticket's post-press rows and prepares the boxes for a new one. The proposed price item
// supplies price, unit and quantity, and the catalogue's marks decide which fields show.
void TManu_TicketProcessPnl::openPostPress(const QString &name, const ProcessGroup &g)
{
    m_win->PageControl1->setCurrentIndex(4);
    // Puts the grid on a row of this process if the ticket has one. The result is not used, since
    // having none is normal for a process about to be added.
    m_win->PostQry->locate(QStringLiteral("fstrGx"), name);
    for (QLineEdit *e : {DBEditEh17, MatNameEdt, DBEditEh6, MatQtyEdt})
        e->clear();
    memo1->clear();
    GxLbls->setText(name);
    const costing::ProcessPriceItem item = costing::ProposePriceItem(con(), name);
    YhStyleEdt->setText(item.found ? item.item : QString());
    if (item.found) {
        YhCostPriceEdt->setText(costing::NumText(item.costPrice));
        applyPostPressRule(item.rule, true);
    }
    // The catalogue stores "-1" for shown; any other value, an empty one included, hides the
    // fields. ToggleMaterial and ToggleMachine change these marks.
    showMaterialFields(g.materialShown == QStringLiteral("-1"));
    showMachineField(g.machineShown == QStringLiteral("-1"));
    Boxes->setCurrentWidget(YhCPnl);
    processpanel::BuildProcessPanel(GxPnl, con(), g.id, ItemOrder::ByPos, NameSource::ItemId);
}

void TManu_TicketProcessPnl::openPrinting(const ProcessGroup &g)
{
    m_win->PageControl1->setCurrentIndex(3);
    GxLbls->setText(KindPrinting);
    Boxes->setCurrentWidget(ysCpnl);
    // The part's own machine, where the part carries one, prints the row.
    const TManu_TicketPartPanel *part = m_win->Parts ? m_win->Parts->Panel : nullptr;
    // Asks whether the part panel itself shows the machine box, which holds even while that panel
    // is covered. If the box is hidden or there is no part panel, the machine stays empty.
    if (part && part->DBEditEh7->isVisibleTo(part))
        DBEditEh5->setText(part->DBEditEh7->text().trimmed());
    else
        DBEditEh5->clear();
    DBEditEh16->setText(QStringLiteral("4"));
    ComboBox8->clear();
    const costing::ProcessPriceItem item = costing::ProposePriceItem(con(), KindPrinting);
    ComboBox2->setText(item.found ? item.item : QString());
    processpanel::BuildProcessPanel(ysGxPnl, con(), g.id, ItemOrder::ById, NameSource::ItemId);
    Memo4->setPlainText(costing::BuildPrintingRemark(partWork().work));
    const costing::ProcessPriceItem chosen = costing::LoadProcessPriceItem(con(), KindPrinting, ComboBox2->text());
    // False because the remark has just been written above; true would build it a second time
    // under the rule 按印次.
    applyPrintingRule(chosen.rule, false);
}

void TManu_TicketProcessPnl::openPrepress(const QString &name, const ProcessGroup &g)
{
    m_win->PageControl1->setCurrentIndex(2);
    m_win->PreQry->locate(QStringLiteral("FstrGx"), name);
    // The boxes have to be emptied before prepressSheetWork at the end, which fills
    // DBNumberEditEh1 with the plate count; the other way round the count would be lost.
    for (QLineEdit *e : {DBEditEh17, MatNameEdt, DBEditEh6, MatQtyEdt, ComboBox16, DBNumberEditEh1})
        e->clear();
    memo1->clear();
    Memo2->clear();
    GxLbls->setText(name);
    Boxes->setCurrentWidget(yqcpnl);
    const costing::ProcessPriceItem item = costing::ProposePriceItem(con(), name);
    ComboBox24->setText(item.found ? item.item : QString());
    if (item.found)
        yqDwLbl->setText(item.costUnit);
    processpanel::BuildProcessPanel(YqPnl, con(), g.id, ItemOrder::ByPos, NameSource::ItemId);
    prepressSheetWork();
}

// Fills the layout text and the number of plates from the stored work of the first ticked part,
// replacing what the two boxes held.
void TManu_TicketProcessPnl::prepressSheetWork()
{
    const costing::PrepressLayout l = costing::BuildPrepressLayout(partWork().work);
    DBEditEh8->setText(l.text);
    DBNumberEditEh1->setText(costing::NumText(l.plates));
}

// Writes the proposal of a cost rule into the printing page. A box is overwritten only where the
// rule sets that value, so a rule proposing a unit alone leaves the quantity as typed. picked is
// true when the user chose the item, not when the page opens.
void TManu_TicketProcessPnl::applyPrintingRule(const QString &rule, bool picked)
{
    const costing::CostProposal p = costing::ApplyPrintingCostRule(rule, partFigures());
    if (p.unitSet)
        YsCostUnitLbl->setText(p.unit);
    if (p.quantitySet)
        ysQtyEdt->setText(p.quantity);
    // Choosing an item counted by impressions writes the remark anew from the part's work, over
    // any text typed there; other rules leave the remark alone.
    if (picked && rule == QStringLiteral("按印次"))
        Memo4->setPlainText(costing::BuildPrintingRemark(partWork().work));
}

// The post-press counterpart, again leaving a box alone where the rule sets nothing. opening is
// passed on to the rule, which may propose differently when the page opens than when an item is
// picked.
void TManu_TicketProcessPnl::applyPostPressRule(const QString &rule, bool opening)
{
    const costing::CostProposal p = costing::ApplyPostPressCostRule(rule, partFigures(), opening);
    if (p.unitSet)
        YhCostUnitEdt->setText(p.unit);
    if (p.quantitySet)
        YhCostQtyEdt->setText(p.quantity);
}

// ---- layout and catalogue marks ----

void TManu_TicketProcessPnl::AdjustPanel(QWidget *panel)
{
    // The item layout is looked up by process, not by ticket, so moving items concerns other
    // tickets as well and needs the right to maintain the process catalogue.
    if (!MayMaintainTechnics()) {
        ShowMsg(QStringLiteral("没有修改工序资料的权限"));
        return;
    }
    processpanel::BeginAdjust(panel);
}

void TManu_TicketProcessPnl::SavePanelLayout(QWidget *panel)
{
    if (!MayMaintainTechnics()) {
        ShowMsg(QStringLiteral("没有修改工序资料的权限"));
        return;
    }
    // Adjusting moves the items on the screen; they are stored only by this separate command,
    // which asks for the same right again.
    processpanel::SaveLayout(panel, con());
}

void TManu_TicketProcessPnl::ToggleMachine()
{
    if (!MayMaintainTechnics()) {
        ShowMsg(QStringLiteral("没有修改工序资料的权限"));
        return;
    }
    // The new state is the opposite of what the page shows now, not of what the catalogue holds.
    // It is read before showMachineField changes it.
    const bool show = !DBEditEh17->isVisibleTo(YhCPnl);
    showMachineField(show);
    // The heading tells which process gets the mark, so it has to hold the name openPostPress put
    // there. The next opening of that process reads the mark back.
    SetMachineShown(con(), GxLbls->text(), show);
}

void TManu_TicketProcessPnl::ToggleMaterial()
{
    if (!MayMaintainTechnics()) {
        ShowMsg(QStringLiteral("没有修改工序资料的权限"));
        return;
    }
    const bool show = !MatNameEdt->isVisibleTo(YhCPnl);
    showMaterialFields(show);
    // As with the machine, the mark goes to the process named in the heading and holds for it on
    // other tickets too.
    SetMaterialShown(con(), GxLbls->text(), show);
}

// Creates the panel and connects it to the window's tree and process grids. The window must
// already have its layout, tree, grids and Sets. It owns the panel as its Qt parent, so the caller
// must not delete the pointer answered.
TManu_TicketProcessPnl *AttachTicketProcesses(TManu_Printing_DocuFrm *window)
{
    auto *p = new TManu_TicketProcessPnl(window);
    if (auto *outer = qobject_cast<QVBoxLayout *>(window->layout()))
        outer->insertWidget(outer->indexOf(window->Sets), p);
    // The panel is the context object of the connections, so they end with it and the captured
    // pointer is not used after its deletion.
    QObject::connect(window->GxTree, &QTreeWidget::itemClicked, p,
                     [p](QTreeWidgetItem *item) { p->run([p, item] { p->TreeClick(item); }); });
    const std::pair<widgets::DataGrid *, ProcessTable> grids[] = {
        {window->PreGrd, ProcessTable::Prepress}, {window->PrintGrd, ProcessTable::Printing},
        {window->PostGrd, ProcessTable::PostPress}};
    for (const auto &[grid, table] : grids) {
        const ProcessTable t = table;
        // The cell's row and column are dropped, because ReopenRow is given only the table.
        QObject::connect(grid, &widgets::DataGrid::cellDoubleClicked, p,
                         [p, t](int, int) { p->run([p, t] { p->ReopenRow(t); }); });
        auto *menu = new QMenu(grid);
        QAction *add = menu->addAction(QStringLiteral("新 增"));
        // The entry's name starts with the grid's own, so the menus of the different grids can be
        // told apart when an entry is looked up by name.
        add->setObjectName(grid->objectName() + QStringLiteral("AddItm"));
        QAction *del = menu->addAction(QStringLiteral("删 除"));
        del->setObjectName(grid->objectName() + QStringLiteral("DelItm"));
        QObject::connect(add, &QAction::triggered, p, [p, t] { p->run([p, t] { p->NewRow(t); }); });
        QObject::connect(del, &QAction::triggered, p, [p, t] { p->run([p, t] { p->DeleteRow(t); }); });
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                         [menu, grid](const QPoint &pos) { menu->popup(grid->mapToGlobal(pos)); });
    }
    return p;
}
