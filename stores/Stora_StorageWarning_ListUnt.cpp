/*
 * Shows stock shortages and excesses, overdue orders and held notes in read-only grids. The
 * constructors create the queries, bind the grids to them and connect the presses; rows come
 * later, when ShowPage, FindClick or NoteClick takes a statement from stockquery and hands it to
 * openPage. In the two tabbed windows one page number selects the tab, the stacked page and the
 * query, so these must be kept in the same order. In the notes window control runs from left to
 * right: a search fills the note grid, and a press there fills the base window's list.
 */
#include "stores/Stora_StorageWarning_ListUnt.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "stores/Stora_StockQuery_ListUnt.h"
#include "stores/Stora_StockQuery_Rules.h"
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// One grid column. The field name is read as Latin-1 and the title as UTF-8, so Chinese text
// belongs in title only.
struct Col
{
    const char *field, *title;
    int width;
};

// Columns appear in the order of cols, and the order pages rely on that: their press handler looks
// for the arrow in column 1. The query may still be closed here, since the grid is only bound to
// it.
widgets::DataGrid *pageGrid(QWidget *parent, const char *name, db::Query *rows, std::initializer_list<Col> cols)
{
    auto *grid = new widgets::DataGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setReadOnly(true);
    grid->setDataSet(rows);
    for (const Col &c : cols)
        grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    InstallGridCellHighlight(grid, SelectedCellColor);
    return grid;
}

// The query belongs to parent and has no SQL yet; openPage supplies the text each time.
db::Query *pageQuery(QObject *parent, const char *name)
{
    auto *q = new db::Query(parent);
    q->setObjectName(QLatin1String(name));
    return q;
}

// Auto-exclusive buttons exclude each other only under the same parent, so all tabs of a window
// need the same one. Checking one then releases the others without further code.
QToolButton *tab(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setCheckable(true);
    b->setAutoExclusive(true);
    return b;
}

// A stock page: the material code with its arrow, the stock with its unit, the limit. The stock
// warning list also names the custom item; the system warnings do not.
widgets::DataGrid *stockPage(QWidget *parent, const char *name, db::Query *rows, bool max, bool customItem)
{
    // max only chooses which limit field is shown. It has to agree with the flag given to
    // StockWarnings when rows is opened, or the limit column would not belong to the listed rows.
    widgets::DataGrid *grid = pageGrid(parent, name, rows,
                                       {{"ROWNO", "#", 30},
                                        {"fstrproductid", "物料代码", 100},
                                        {"fstrProductName", "物料名称", 150},
                                        {"fstrProductstyle", "规格", 90},
                                        {"fstrdefine", "自定义", 90},
                                        {"qmjs", "库存", 100},
                                        {max ? "fdblmax" : "fdblmin", "预警数量", 80}});
    // Hidden rather than left out, so the columns keep the same positions in both windows.
    grid->columnByField(QStringLiteral("fstrdefine"))->setVisible(customItem);
    grid->columnByField(QStringLiteral("qmjs"))->setTextHook([rows](int row, const QVariant &v) {
        // The unit field is looked up at each drawing because the query has no rows when the hook
        // is set. Without such a field the quantity is shown with an empty unit. A stock of 0
        // stays visible, as blankZero is false.
        const int fi = rows->fieldIndex(QStringLiteral("fstrunit"));
        return stockui::QtyWithUnit(v, fi < 0 ? QString() : rows->valueAt(row, fi).toString().trimmed(), false);
    });
    grid->columnByField(QStringLiteral("qmjs"))->setQuantityHook(QStringLiteral("fstrunit"));
    stockui::DrawArrowCells(grid, {QStringLiteral("fstrproductid")});
    QObject::connect(grid, &widgets::DataGrid::cellPressed, grid, [grid, rows](int, int column, const QPoint &pos) {
        // The query is checked first, since a press can come while the page is closed or empty. A
        // press elsewhere in the code cell only selects it.
        if (!rows->isActive() || rows->isEmpty() || !stockui::OnArrow(*grid, QStringLiteral("fstrproductid"), column, pos.x()))
            return;
        // The material is taken from the query's current row, not from the row number the signal
        // carries.
        stockui::OpenMaterialCard(rows->value(QStringLiteral("fstrproductid")).toString().trimmed());
    });
    return grid;
}

// Opens a page's statement; a failing statement leaves the page without rows (the error is shown).
void openPage(db::Query *q, const stockquery::Statement &s)
{
    try {
        OpenSQL(*q, s.sql, s.params);
    } catch (...) {
        // Closing drops whatever the page listed before, so old rows cannot pass for the result of
        // the failed statement. The rethrow leaves the message to the caller's side.
        q->close();
        throw;
    }
}

// The order number as its last six digits read as a number; any other text as stored.
QString orderNumberText(const QVariant &v)
{
    const QString no = v.toString().trimmed();
    bool ok = false;
    // "XS000123" shows as 123 and "XS240012" as 240012. "12345" is shorter than six characters and
    // stays as it is, as does a number whose last six characters do not convert. This is display
    // only; OpenOrder reads the stored number.
    const int n = no.right(6).toInt(&ok);
    return no.size() >= 6 && ok && no.right(6).size() == 6 ? QString::number(n) : no;
}
} // namespace

// ---- stock warnings ----

TStora_StorageWarning_ListFrm::TStora_StorageWarning_ListFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TStora_StorageWarning_ListFrm"));
    setWindowTitle(QStringLiteral("库存预警"));
    clickImg1 = tab(this, "clickImg1", QStringLiteral("库存不足"));
    clickImg2 = tab(this, "clickImg2", QStringLiteral("库存超量"));
    ShortQry = pageQuery(this, "ShortQry");
    OverQry = pageQuery(this, "OverQry");
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The shortage grid is added first and so has index 0 in the stack, the excess grid index 1,
    // whatever their names suggest. ShowPage depends on this order.
    DBGridEh2 = stockPage(PageControl1, "DBGridEh2", ShortQry, false, true);
    DBGridEh1 = stockPage(PageControl1, "DBGridEh1", OverQry, true, true);
    PageControl1->addWidget(DBGridEh2);
    PageControl1->addWidget(DBGridEh1);
    auto *tabs = new QHBoxLayout;
    tabs->addWidget(clickImg1);
    tabs->addWidget(clickImg2);
    tabs->addStretch(1);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(tabs);
    lay->addWidget(PageControl1, 1);
    connect(clickImg1, &QToolButton::clicked, this, [this] { ShowPage(0); });
    connect(clickImg2, &QToolButton::clicked, this, [this] { ShowPage(1); });
    resize(760, 480);
    // Called last, when the tabs, queries and grids it may meet all exist.
    FormCreate();
}

void TStora_StorageWarning_ListFrm::onFormShow()
{
    // Each showing starts at the shortage page and reads it again.
    ShowPage(0);
}

// 0 is the shortage page, any other value is handled as the excess page, but only 1 asks for the
// maximum warnings. Setting the tab from code does not emit clicked, so this does not call itself
// again.
void TStora_StorageWarning_ListFrm::ShowPage(int page)
{
    (page == 0 ? clickImg1 : clickImg2)->setChecked(true);
    // The page is switched before its statement runs, so after a failure the user sees the chosen
    // tab, empty, and not the previous one. The stock is taken at the login date.
    PageControl1->setCurrentIndex(page);
    openPage(page == 0 ? ShortQry : OverQry, stockquery::StockWarnings(page == 1, LoginDate));
}

// ---- system warnings ----

TSyst_SystemWarning_ListFrm::TSyst_SystemWarning_ListFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TSyst_SystemWarning_ListFrm"));
    setWindowTitle(QStringLiteral("系统预警"));
    const char *tabNames[4] = {"Tab1", "Tab2", "Tab3", "Tab4"};
    const QString tabTexts[4] = {QStringLiteral("送货超期"), QStringLiteral("采购超期"), QStringLiteral("库存不足"),
                                 QStringLiteral("库存超量")};
    auto *tabs = new QHBoxLayout;
    // The lambda copies i, so each tab keeps its own page number after the loop has ended.
    for (int i = 0; i < 4; ++i) {
        Tabs[i] = tab(this, tabNames[i], tabTexts[i]);
        tabs->addWidget(Tabs[i]);
        connect(Tabs[i], &QToolButton::clicked, this, [this, i] { ShowPage(i); });
    }
    tabs->addStretch(1);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The index is the page number: 0 sales orders, 1 purchase orders, 2 shortage, 3 excess. Tabs,
    // Grids and the switch in ShowPage use the same numbering.
    Queries[0] = pageQuery(this, "OrderQry");
    Queries[1] = pageQuery(this, "StockOrderQry");
    Queries[2] = pageQuery(this, "ShortQry");
    Queries[3] = pageQuery(this, "OverQry");
    Grids[0] = pageGrid(PageControl1, "DBGridEh1", Queries[0],
                        {{"ROWNO", "*", 30},
                         {"PicArr", "", 20},
                         {"YWD", "单据号", 80},
                         {"fdatMakeDate", "制单日期", 85},
                         {"fstrCustomerName", "客户名称", 150},
                         {"fdblBillMoney", "金额(本位币)", 90},
                         {"fstrMakePerson", "制单人", 60},
                         {"fstr3", "销售人员", 60},
                         {"fdatJhDate", "交货日期", 85},
                         {"fstrMemo", "备注", 150}});
    // The overdue orders' amount is summed in a footer row under the grid.
    Grids[0]->setFooterVisible(true);
    Grids[0]->columnByField(QStringLiteral("fdblBillMoney"))->setFooterKind(widgets::FooterKind::Sum);
    Grids[1] = pageGrid(PageControl1, "DBGridEh2", Queries[1],
                        {{"ROWNO", "#", 30},
                         {"PicArr", "", 20},
                         {"SOD", "单据号", 80},
                         {"fdatMakeDate", "制单日期", 85},
                         {"fstrSupplyName", "供应商名称", 150},
                         {"fdblBillMoney", "金额(本位币)", 90},
                         {"fstrMakePerson", "制单人", 60},
                         {"fstrStockPerson", "采购人员", 60},
                         {"fdatJHDate", "交货日期", 85},
                         {"fstrMemo", "备注", 150}});
    // Both order pages have the arrow column at index 1 and differ in the field of the order
    // number, YWD or SOD. A column inserted before PicArr would move the arrow away from the
    // tested index.
    for (int page : {0, 1}) {
        Grids[page]->columnByField(page == 0 ? QStringLiteral("YWD") : QStringLiteral("SOD"))->setTextHook(
            [](int, const QVariant &v) { return orderNumberText(v); });
        connect(Grids[page], &widgets::DataGrid::cellPressed, this, [this, page](int, int column, const QPoint &pos) {
            if (column == 1 && IsXInColumn(*Grids[page], 1, pos.x()))
                OpenOrder(page);
        });
    }
    // The custom item column is off on both stock pages, and the max flag is true only for page 3,
    // as in ShowPage.
    Grids[2] = stockPage(PageControl1, "DBGridEh3", Queries[2], false, false);
    Grids[3] = stockPage(PageControl1, "DBGridEh4", Queries[3], true, false);
    // Added in array order, which makes the stack index equal to the page number.
    for (widgets::DataGrid *g : Grids)
        PageControl1->addWidget(g);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(tabs);
    lay->addWidget(PageControl1, 1);
    resize(900, 520);
    FormCreate();
}

void TSyst_SystemWarning_ListFrm::onFormShow()
{
    // The window starts at the stock shortage page; the order pages are read only when their tabs
    // are pressed.
    ShowPage(2);
}

// page must be 0 to 3, as it indexes the arrays directly.
void TSyst_SystemWarning_ListFrm::ShowPage(int page)
{
    Tabs[page]->setChecked(true);
    PageControl1->setCurrentIndex(page);
    switch (page) {
    case 0: openPage(Queries[0], stockquery::OverdueSalesOrders()); break;
    case 1: openPage(Queries[1], stockquery::OverduePurchaseOrders()); break;
    // Pages 2 and 3 share this branch: page 2 passes false and gets the minimum warnings, page 3
    // passes true and gets the maximum ones.
    default: openPage(Queries[page], stockquery::StockWarnings(page == 3, LoginDate)); break;
    }
}

// Gives false when the page has no rows, the order number is empty, no window is registered for
// the document or the bill does not open. True means the window was shown and has been closed
// again. The list is not read again afterwards.
bool TSyst_SystemWarning_ListFrm::OpenOrder(int page)
{
    db::Query *q = Queries[page];
    if (!q->isActive() || q->isEmpty())
        return false;
    // The full stored number is needed here, not the shortened one the grid displays.
    const QString no = q->value(page == 0 ? QStringLiteral("YWD") : QStringLiteral("SOD")).toString().trimmed();
    TVazozodarir_OperationDocuFrm *doc =
        RegisteredDocumentWindow(page == 0 ? QStringLiteral("TMarket_Order_DocuFrm") : QStringLiteral("TPurc_Order_DocuFrm"));
    if (no.isEmpty() || !doc)
        return false;
    // The bill is loaded before the window is shown, so a failed load never leaves the user in
    // front of an empty document.
    if (!doc->OpenBill(no))
        return false;
    DialogService::current().execModal(doc);
    return true;
}

// ---- bills held ----

TStora_Bill_InOut_ListRepFrm::TStora_Bill_InOut_ListRepFrm(QWidget *parent) : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Stora_Bill_InOut_ListRepFrm"));
    setWindowTitle(QStringLiteral("库存票据出入情况"));
    DBGridEh1->setReadOnly(true);
    // There is no statement to open at show: ListSQL is first set when a note is pressed.
    OpenOnShow = false;
    QHBoxLayout *top = stockui::TopRow(Panel2);
    top->addWidget(new QLabel(QStringLiteral("名称"), Panel2));
    SearchEdt = new QLineEdit(Panel2);
    SearchEdt->setObjectName(QStringLiteral("SearchEdt"));
    top->addWidget(SearchEdt);
    FindBtn = new QPushButton(QStringLiteral("查找"), Panel2);
    FindBtn->setObjectName(QStringLiteral("FindBtn"));
    FindBtn->setAutoDefault(false);
    top->addWidget(FindBtn);
    top->addStretch(1);

    NoteQry = pageQuery(this, "NoteQry");
    DBGridEh2 = pageGrid(this, "DBGridEh2", NoteQry, {{"fstrMemo", "名称", 150}, {"CwNo", "票据号码", 120}});
    auto *outer = qobject_cast<QBoxLayout *>(layout());
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("leftSpl"));
    // The position is noted before the list is taken out, so the splitter lands exactly where the
    // list was and the base window's other parts keep their places.
    const int at = outer->indexOf(DBGridEh1);
    outer->removeWidget(DBGridEh1);
    outer->insertWidget(at, split, 1);
    // The order of adding decides the sides: notes on the left, movements on the right. With
    // stretch factor 1 on the second, extra width goes to the movements.
    split->addWidget(DBGridEh2);
    split->addWidget(DBGridEh1);
    split->setStretchFactor(1, 1);
    split->setSizes({280, 700});

    for (const Col &c : std::initializer_list<Col>{{"fdatDq", "到期日期", 85},
                                                   {"CwName", "票据类型", 80},
                                                   {"fstrPjName", "票据内容", 120},
                                                   {"CwInMoney", "收入时金额", 90},
                                                   {"CwOutMoney", "支出时金额", 90},
                                                   {"fstrMemo", "备注", 150},
                                                   {"fstrMakePerson", "操作人员", 70},
                                                   {"BillNo", "单据号", 110},
                                                   {"FdatMakeDate", "操作日期", 85}})
        DBGridEh1->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    // Only the incoming amount is given a total here.
    DBGridEh1->columnByField(QStringLiteral("CwInMoney"))->setFooterKind(widgets::FooterKind::Sum);
    // Neither grid sorts by a title click; the filter is not offered here.
    disconnect(DBGridEh1, &widgets::DataGrid::titleClicked, this, nullptr);
    DBGridEh1->setTitleSort(false);
    DBGridEh2->setTitleSort(false);
    actSearch->setVisible(false);
    disconnect(actSearch, &QAction::triggered, this, nullptr);
    // Refresh runs the last search again.
    disconnect(actRefresh, &QAction::triggered, this, nullptr);
    connect(actRefresh, &QAction::triggered, this, [this] {
        // m_searched is kept apart from the text because an empty search is valid and must be
        // repeatable too. Before the first search, refresh does nothing.
        if (m_searched) {
            // FindClick reads the edit box, so text typed since the last search is replaced first;
            // otherwise refresh would run a new search.
            SearchEdt->setText(m_lastSearch);
            FindClick();
        }
    });
    connect(FindBtn, &QPushButton::clicked, this, [this] { FindClick(); });
    connect(SearchEdt, &QLineEdit::returnPressed, this, [this] { FindClick(); });
    connect(DBGridEh2, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) { NoteClick(); });
    FormCreate();
}

void TStora_Bill_InOut_ListRepFrm::onFormShow()
{
    // Movements left from an earlier showing are dropped, while the note grid keeps its last
    // search.
    listQuery()->close();
}

void TStora_Bill_InOut_ListRepFrm::FindClick()
{
    // Remembered before the statement runs, so refresh can also repeat a search that failed.
    m_lastSearch = SearchEdt->text();
    m_searched = true;
    openPage(NoteQry, stockquery::HeldNotes(m_lastSearch));
    // The movements on the right belong to a note of the previous search, which may no longer be
    // listed.
    listQuery()->close();
}

void TStora_Bill_InOut_ListRepFrm::NoteClick()
{
    if (!NoteQry->isActive() || NoteQry->isEmpty())
        return;
    // The number goes on exactly as stored, because NoteMovements compares it for equality.
    const stockquery::Statement s = stockquery::NoteMovements(NoteQry->value(QStringLiteral("CwNo")).toString());
    // The list's own statement is set to the one opened below, so the base window and the rows on
    // screen agree.
    ListSQL = s.sql;
    ListParams = s.params;
    openPage(listQuery(), s);
}
