/*
 * Builds the lower part of the job ticket window and fills it for one ticket. The constructor lays
 * out the process tree and part list beside five tabbed grids and binds a query to each grid,
 * still without a connection. setConnection has to run before open, because open uses its own con
 * just for the part names. open then reruns the five statements for the ticket, rebuilds the part
 * list and emits opened at the end. Grid edits that are still pending go to the database through
 * postEdits.
 */
#include "jobticket/Manu_TicketSets.h"
#include "jobticket/Manu_Printing_Rules.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace jobticket;

namespace {
// The page starts without a parent; addTab hands it to the tab widget, which then owns it together
// with the grid inside. Tabs stand in call order, so the first call makes index 0.
widgets::DataGrid *setGrid(QTabWidget *pages, const char *name, const QString &caption)
{
    auto *page = new QWidget;
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *g = new widgets::DataGrid(page);
    g->setObjectName(QLatin1String(name));
    lay->addWidget(g);
    pages->addTab(page, caption);
    return g;
}

// Columns are appended in list order. Titles are decoded as UTF-8 because they are Chinese, while
// field names are plain Latin-1. The prefix test is case-sensitive: "fbitFwzd" gets tick boxes, a
// field spelt "FbitFw" would not.
void addColumns(widgets::DataGrid *g, std::initializer_list<std::pair<const char *, const char *>> cols)
{
    for (const auto &[field, title] : cols) {
        widgets::GridColumn *c = g->addColumn(QLatin1String(field), QString::fromUtf8(title), 80);
        // The flags ("发外", "领料", "来料") are drawn as tick boxes.
        if (QLatin1String(field).startsWith(QLatin1String("fbit")))
            c->setCheckBoxes(true);
    }
}
} // namespace

TManu_TicketSetsPnl::TManu_TicketSetsPnl(QWidget *parent) : QSplitter(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("LowerSplitter"));
    auto *left = new QWidget(this);
    auto *leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(0, 0, 0, 0);
    GxTree = new QTreeWidget(left);
    GxTree->setObjectName(QStringLiteral("GxTree"));
    GxTree->setHeaderLabel(QStringLiteral("工序"));
    // Just the three roots are made here, without children. Their texts equal KindPrepress,
    // KindPrinting and KindPostPress of the process rules, so the two places have to change
    // together.
    for (const char *kind : {"印前", "印刷", "印后"})
        new QTreeWidgetItem(GxTree, {QString::fromUtf8(kind)});
    // The tree beside the part list (with the offcut mark and the sample button under the list):
    // one above the other, a crowded window left the tree room for its three kinds only, while
    // the processes under them are what it is for.
    auto *treeAndParts = new QHBoxLayout;
    treeAndParts->setSpacing(4);
    // Stretch 3 against 2 for the part list gives the tree about three fifths of the row, for
    // example 180 of 300 pixels before spacing.
    treeAndParts->addWidget(GxTree, 3);
    auto *partsLay = new QVBoxLayout;
    partsLay->setSpacing(2);
    partsLay->addWidget(new QLabel(QStringLiteral("部件列表"), left));
    PartChk = new QListWidget(left);
    PartChk->setObjectName(QStringLiteral("PartChk"));
    partsLay->addWidget(PartChk, 1);
    BjlCbx = new QCheckBox(QStringLiteral("有边角料要退"), left);
    BjlCbx->setObjectName(QStringLiteral("BjlCbx"));
    BjlCbx->setEnabled(false); // written by the part editor
    partsLay->addWidget(BjlCbx);
    SamplePicBtn = new QToolButton(left);
    SamplePicBtn->setObjectName(QStringLiteral("SamplePicBtn"));
    SamplePicBtn->setText(QStringLiteral("样图"));
    partsLay->addWidget(SamplePicBtn);
    treeAndParts->addLayout(partsLay, 2);
    leftLay->addLayout(treeAndParts, 1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PartGrd = setGrid(PageControl1, "PartGrd", QStringLiteral("部件清单"));
    MatGrd = setGrid(PageControl1, "MatGrd", QStringLiteral("材料清单"));
    PreGrd = setGrid(PageControl1, "PreGrd", QStringLiteral("印前工序"));
    PrintGrd = setGrid(PageControl1, "PrintGrd", QStringLiteral("印刷工序"));
    PostGrd = setGrid(PageControl1, "PostGrd", QStringLiteral("印后工序"));
    // The part sits under different fields: fstrBj here and in PrintGrd, Fstr2 in MatGrd, fstr2 in
    // PreGrd and fstr3 in PostGrd. Field names therefore can't be carried from one grid to
    // another; fstr5 is the printed side here but 印次 in PrintGrd.
    addColumns(PartGrd, {{"fstrBj", "部件"}, {"fstrMatNAME", "材料"}, {"fdbl3", "部件数量"}, {"fdblYsQty3", "印张"},
                         {"fdblMatQty5", "开料数"}, {"fdblMatQty6", "K数"}, {"fdblMatQty7", "拼数"}, {"Fdbl2", "放张"},
                         {"fstr5", "印面"}, {"fstrMemo", "拼版说明"}, {"fdbl14", "材料金额"}});
    addColumns(MatGrd, {{"Fstr2", "部件"}, {"fbitFwzd", "领料"}, {"fbitFw", "来料"}, {"fstrProductName", "材料"},
                        {"fstrSjStyle", "上机尺寸"}, {"fdblActiveQuantity", "数量"}, {"fdblSfQuantity", "放张"},
                        {"fstrProductStyle", "开料规格"}, {"FdblKs", "开数"}, {"fdblProductQuantity", "开料数量"},
                        {"fstrproductUnit", "单位"}, {"FstrMemo", "备注"}});
    addColumns(PreGrd, {{"fbitFw", "发外"}, {"fstr2", "部件"}, {"FstrGx", "工序"}, {"fstr8", "新旧"},
                        {"fstr10", "编号"}, {"fstr1", "工序要求"}, {"Fstrbz", "备注"}, {"fdbl1", "数量"},
                        {"fdblCostQty", "成本数量"}, {"fstrCostUnit", "成本单位"}, {"fdblCostMoney", "成本金额"}});
    // Two columns share the title 专色. fstr6 follows the front colours and fstr8 the back colours,
    // so their position is what tells the user which side they belong to.
    addColumns(PrintGrd, {{"fbitFw", "发外"}, {"fstrBj", "部件"}, {"Fstrgy", "印刷"}, {"Fstrjt", "机台"},
                          {"Fstrys", "正面色序"}, {"fstr6", "专色"}, {"fstr7", "反面色序"}, {"fstr8", "专色"},
                          {"Fstr2", "样稿"}, {"fstr4", "备注"}, {"fstr5", "印次"}, {"fstr3", "损耗"},
                          {"fdblCostQty", "成本数量"}, {"fstrCostUnit", "成本单位"}, {"fdblCostMoney", "成本金额"}});
    addColumns(PostGrd, {{"fbitFw", "发外"}, {"fstr3", "部件"}, {"fstrGx", "工序"}, {"FstrMemo", "机台名称"},
                         {"fstrStyle", "工序要求"}, {"fstrGxMemo1", "要求"}, {"fstrGxmemo2", "备注"}, {"fbitLl", "来料"},
                         {"fstrProductName", "辅助材料"}, {"fdblProductQuantity", "数量"}, {"fdblCostQty", "成本数量"},
                         {"fstrCostUnit", "成本单位"}, {"fdblCostMoney", "成本金额"}});
    // Makes the process column read-only in the prepress and post-press grids and leaves their
    // part columns writable. The field match is case-sensitive, which is why both spellings are
    // listed: "FstrGx" hits in PreGrd, "fstrGx" in PostGrd. PrintGrd is skipped by the last
    // condition.
    for (widgets::DataGrid *grid : {PreGrd, PostGrd, PrintGrd})
        for (const char *f : {"fstrBj", "fstr2", "fstr3", "FstrGx", "fstrGx"})
            for (int i = 0; i < grid->columnCount(); ++i)
                if (grid->column(i)->fieldName() == QLatin1String(f) && grid != PrintGrd)
                    grid->column(i)->setReadOnly(QLatin1String(f).compare(QLatin1String("fstrgx"), Qt::CaseInsensitive) == 0);
    // The printing grid's 印次 and 损耗 are not shown in this window.
    for (int i = 0; i < PrintGrd->columnCount(); ++i)
        if (PrintGrd->column(i)->fieldName() == QLatin1String("fstr3") || PrintGrd->column(i)->fieldName() == QLatin1String("fstr5"))
            PrintGrd->column(i)->setVisible(false);
    addWidget(left);
    addWidget(PageControl1);
    setStretchFactor(1, 1);
    // The pages keep most of the width; tree and part list take about a third.
    setSizes({300, 660});

    // The panel is the parent, so the queries are freed with it. They get a statement but no
    // ticket number yet; open binds that.
    auto query = [this](const char *name, TicketSet set) {
        auto *q = new db::Query(this);
        q->setObjectName(QLatin1String(name));
        q->setSql(TicketSetSql(set));
        return q;
    };
    PartQry = query("PartQry", TicketSet::Parts);
    MatQry = query("MatQry", TicketSet::Materials);
    PreQry = query("PreQry", TicketSet::Prepress);
    PrintQry = query("PrintQry", TicketSet::Printing);
    PostQry = query("PostQry", TicketSet::PostPress);
    PartGrd->setDataSet(PartQry);
    MatGrd->setDataSet(MatQry);
    PreGrd->setDataSet(PreQry);
    PrintGrd->setDataSet(PrintQry);
    PostGrd->setDataSet(PostQry);
}

void TManu_TicketSetsPnl::setConnection(db::Connection *con)
{
    for (db::Query *q : {PartQry, MatQry, PreQry, PrintQry, PostQry})
        q->setConnection(con);
}

void TManu_TicketSetsPnl::open(db::Connection &con, const QString &ticket, bool offcuts)
{
    const std::pair<db::Query *, TicketSet> sets[] = {{PartQry, TicketSet::Parts}, {MatQry, TicketSet::Materials},
                                                      {PreQry, TicketSet::Prepress}, {PrintQry, TicketSet::Printing},
                                                      {PostQry, TicketSet::PostPress}};
    for (const auto &[q, set] : sets) {
        q->close();
        q->clearParams(); // a selected part may have narrowed the set
        q->setSql(TicketSetSql(set));
        // Bound after clearParams, which would otherwise wipe the ticket number again.
        q->setParam(QStringLiteral("gzd"), ticket);
        q->open();
    }
    // The list is rebuilt from scratch, so ticks set before a reload are lost and the parts come
    // back unticked.
    PartChk->clear();
    for (const QString &name : TicketPartNames(con, ticket)) {
        auto *item = new QListWidgetItem(name, PartChk);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    BjlCbx->setChecked(offcuts);
    // Emitted last, so that a listener finds the sets, the part list and the offcut mark all
    // belonging to the new ticket.
    emit opened();
}

void TManu_TicketSetsPnl::postEdits()
{
    // The isActive test skips sets that were not opened, and isEditing skips those with no row
    // under edit, so calling this with nothing pending does nothing.
    for (db::Query *q : {MatQry, PostQry, PreQry, PrintQry, PartQry})
        if (q->isActive() && q->isEditing())
            q->post();
}

void TManu_TicketSetsPnl::untickParts()
{
    for (int i = 0; i < PartChk->count(); ++i)
        PartChk->item(i)->setCheckState(Qt::Unchecked);
}

void TManu_TicketSetsPnl::setEditable(bool on)
{
    // Switches the grids alone; the tree, the part ticks and the sample button stay as they are.
    for (widgets::DataGrid *g : {PartGrd, MatGrd, PreGrd, PrintGrd, PostGrd})
        g->setReadOnly(!on);
}
