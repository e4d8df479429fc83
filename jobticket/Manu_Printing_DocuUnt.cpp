#include "jobticket/Manu_Printing_DocuUnt.h"
#include "core/AppErrorHandler.h"
#include "core/BillCopy.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "jobticket/Choice_WorkingBillsFrm.h"
#include "jobticket/Manu_Printing_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using db::DataSet;
using namespace jobticket;

namespace {
const QString kEditAct = QStringLiteral("Manu_Printing_DocuFrm_EditAct");
const QString kClosedText = QStringLiteral("不能修改，请先消审单据");
constexpr qint64 kMaxPictureBytes = 1024 * 1024;

TManu_Printing_DocuFrm::PictureFileChooser &pictureChooser()
{
    static TManu_Printing_DocuFrm::PictureFileChooser chooser;
    return chooser;
}

widgets::DbEdit *headEdit(QWidget *parent, const char *name, int tag)
{
    auto *e = new widgets::DbEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setTag(tag);
    return e;
}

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

void addColumns(widgets::DataGrid *g, std::initializer_list<std::pair<const char *, const char *>> cols)
{
    for (const auto &[field, title] : cols)
        g->addColumn(QLatin1String(field), QString::fromUtf8(title), 80);
}

// Runs a command of the window and reports a failure through the application's handler.
template<class F>
void guarded(F &&f)
{
    try {
        f();
    } catch (const db::Abort &) {
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}
} // namespace

bool IsAcceptableSamplePicture(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxPictureBytes)
        return false;
    // JPEG: the start-of-image marker and a picture Qt can read as JPEG.
    if (!bytes.startsWith(QByteArray::fromHex("ffd8ff")))
        return false;
    QImage img;
    return img.loadFromData(bytes, "JPEG") && !img.isNull();
}

// ---------------------------------------------------------------- sample picture viewer

TManu_SamplePicture2Frm::TManu_SamplePicture2Frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Manu_SamplePicture2Frm"));
    setWindowTitle(QStringLiteral("样图"));
    resize(640, 480);
    auto *lay = new QVBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setScaledContents(false);
    lay->addWidget(Image1);
}

bool TManu_SamplePicture2Frm::loadPicture(const QByteArray &bytes)
{
    QPixmap pix;
    if (bytes.isEmpty() || !pix.loadFromData(bytes)) {
        Image1->clear();
        return false;
    }
    Image1->setPixmap(pix.scaled(width() - 20, height() - 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

bool TManu_SamplePicture2Frm::hasPicture() const
{
    return !Image1->pixmap().isNull();
}

// ---------------------------------------------------------------- the ticket window

void TManu_Printing_DocuFrm::SetPictureFileChooser(PictureFileChooser chooser)
{
    pictureChooser() = std::move(chooser);
}

TManu_Printing_DocuFrm::TManu_Printing_DocuFrm(QWidget *parent) : TVazozodarir_OperationDocuFrm(parent)
{
    setObjectName(QStringLiteral("Manu_Printing_DocuFrm"));
    setWindowTitle(QStringLiteral("印刷工单"));
    resize(960, 660);
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("GZD");
    md->MasterTableName = QStringLiteral("WorkBillMaster");
    md->TableStructor = {
        QStringLiteral("CREATE TABLE [#WorkbillProduct] ("),
        QStringLiteral("GZD char(10), fintOrder int, fbitFw bit, fstrCustomerID varchar(50), fstrCustomerName varchar(50),"),
        QStringLiteral("fstrProductID varchar(30), fstrProductName varchar(50), fstrProductStyle varchar(30), fstr5 varchar(50),"),
        QStringLiteral("fdblYwdQty numeric(18,6), Fstrstatus varchar(50), fstr6 varchar(50), fdblProductQuantity numeric(18,4),"),
        QStringLiteral("fstrproductUnit varchar(50), fdblProductPrice numeric(18,4), FdblProductMoney numeric(18,4),"),
        QStringLiteral("fdatJhdate datetime, FstrMemo varchar(100), fdbl4 numeric(18,6), Fdbl1 numeric(18,4),"),
        QStringLiteral("Fdbl3 numeric(18,6), fstrYWD varchar(50), fstrYwdXh varchar(50), Fdbl5 numeric(18,6),"),
        QStringLiteral("Fdbl2 numeric(18,4), Fdbl6 numeric(18,6), Fstr2 varchar(50), Fstr3 varchar(50))")};
    StateField = QStringLiteral("fstrStatus");
    NameField = QStringLiteral("fstrCustomerName");
    LinesCaption = QStringLiteral("表格内容");
    // Parts and process rows are written under the number drawn at insert before the first save.
    KeepInsertNumber = true;

    auto *g = DBGridEh1;
    g->addColumn(QStringLiteral("fintOrder"), QStringLiteral("*"), 30);
    g->addColumn(QStringLiteral("fbitFw"), QStringLiteral("发外"), 36);
    g->addColumn(QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称"), 130)->setReadOnly(true);
    g->addColumn(QStringLiteral("fstrProductID"), QStringLiteral("印件编号"), 80)->setVisible(false);
    g->addColumn(QStringLiteral("fstrProductName"), QStringLiteral("印件名称"), 130)->setReadOnly(true);
    g->addColumn(QStringLiteral("fstrProductStyle"), QStringLiteral("规格"), 80);
    g->addColumn(QStringLiteral("fstr5"), QStringLiteral("款号\\客户订单号"), 90)->setVisible(false);
    g->addColumn(QStringLiteral("fdblYwdQty"), QStringLiteral("订货数"), 60)->setReadOnly(true);
    g->addColumn(QStringLiteral("Fstrstatus"), QStringLiteral("产品状态"), 60)
        ->setPickList({QStringLiteral("返单"), QStringLiteral("自制"), QStringLiteral("外加工")});
    g->addColumn(QStringLiteral("fstr6"), QStringLiteral("级别"), 50)
        ->setPickList({QStringLiteral("A级"), QStringLiteral("B级"), QStringLiteral("C级"), QStringLiteral("D级"),
                       QStringLiteral("E级")});
    g->addColumn(QStringLiteral("fdblProductQuantity"), QStringLiteral("生产"), 60);
    g->addColumn(QStringLiteral("fstrproductUnit"), QStringLiteral("单位"), 40);
    g->addColumn(QStringLiteral("fdblProductPrice"), QStringLiteral("单价"), 60);
    g->addColumn(QStringLiteral("FdblProductMoney"), QStringLiteral("金额"), 70)->setFooterKind(widgets::FooterKind::Sum);
    g->addColumn(QStringLiteral("fdatJhdate"), QStringLiteral("交货日期"), 80);
    g->addColumn(QStringLiteral("FstrMemo"), QStringLiteral("备注"), 100);
    g->addColumn(QStringLiteral("fdbl4"), QStringLiteral("数字1"), 50);
    g->addColumn(QStringLiteral("Fdbl1"), QStringLiteral("入库数"), 50)->setReadOnly(true);
    g->addColumn(QStringLiteral("Fdbl3"), QStringLiteral("送货数"), 50)->setReadOnly(true);
    // The user's column layout starts from the design: 1 shown and typed in, 2 shown read-only,
    // 3 hidden.
    for (int i = 0; i < g->columnCount(); ++i) {
        widgets::GridColumn *c = g->column(i);
        c->setTag(!c->isVisible() ? 3 : c->isReadOnly() ? 2 : 1);
    }
    buildTicketComponents();
    FormCreate();
}

void TManu_Printing_DocuFrm::buildTicketComponents()
{
    // Header panel above the pages.
    HeadPnl = new QFrame(this);
    HeadPnl->setObjectName(QStringLiteral("HeadPnl"));
    auto *head = new QGridLayout(HeadPnl);
    head->setContentsMargins(4, 2, 4, 2);
    GzdEdt = headEdit(HeadPnl, "GzdEdt", 1);
    MakeDateEdt = headEdit(HeadPnl, "MakeDateEdt", 1);
    MakePersonEdt = headEdit(HeadPnl, "MakePersonEdt", 1);
    ManualIdEdt = headEdit(HeadPnl, "ManualIdEdt", 0);
    MemoEdt = headEdit(HeadPnl, "MemoEdt", 0);
    const std::pair<const char *, QWidget *> heads[] = {
        {"工单号", GzdEdt}, {"制单日期", MakeDateEdt}, {"制单人", MakePersonEdt}, {"手工单号", ManualIdEdt}};
    int col = 0;
    for (const auto &[caption, w] : heads) {
        head->addWidget(new QLabel(QString::fromUtf8(caption), HeadPnl), 0, col++);
        head->addWidget(w, 0, col++);
    }
    GdRb = new QRadioButton(BillKindProduction, HeadPnl);
    DyRb = new QRadioButton(BillKindProof, HeadPnl);
    BdRb = new QRadioButton(BillKindMakeUp, HeadPnl);
    GdRb->setObjectName(QStringLiteral("GdRb"));
    DyRb->setObjectName(QStringLiteral("DyRb"));
    BdRb->setObjectName(QStringLiteral("BdRb"));
    auto *kinds = new QHBoxLayout;
    for (QRadioButton *rb : {GdRb, DyRb, BdRb}) {
        kinds->addWidget(rb);
        connect(rb, &QRadioButton::clicked, this, [this] { guarded([this] { BillKindClicked(); }); });
    }
    head->addWidget(new QLabel(QStringLiteral("备注"), HeadPnl), 1, 0);
    head->addWidget(MemoEdt, 1, 1, 1, 5);
    head->addLayout(kinds, 1, 6, 1, 2);
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(0, HeadPnl);

    // Second page: route text and cost.
    auto *other = new QGridLayout(TabSheet2);
    FlowEdt = headEdit(TabSheet2, "FlowEdt", 1);
    CostEdt = headEdit(TabSheet2, "CostEdt", 1);
    other->addWidget(new QLabel(QStringLiteral("工作流程"), TabSheet2), 0, 0);
    other->addWidget(FlowEdt, 0, 1);
    other->addWidget(new QLabel(QStringLiteral("成本金额"), TabSheet2), 1, 0);
    other->addWidget(CostEdt, 1, 1);
    other->setRowStretch(2, 1);

    // Lower part: the five sets beside the process tree and the part list.
    auto *lower = new QSplitter(Qt::Horizontal, this);
    lower->setObjectName(QStringLiteral("LowerSplitter"));
    auto *left = new QWidget(lower);
    auto *leftLay = new QVBoxLayout(left);
    leftLay->setContentsMargins(0, 0, 0, 0);
    GxTree = new QTreeWidget(left);
    GxTree->setObjectName(QStringLiteral("GxTree"));
    GxTree->setHeaderLabel(QStringLiteral("工序"));
    for (const char *kind : {"印前", "印刷", "印后"})
        new QTreeWidgetItem(GxTree, {QString::fromUtf8(kind)});
    leftLay->addWidget(GxTree, 2);
    leftLay->addWidget(new QLabel(QStringLiteral("部件列表"), left));
    PartChk = new QListWidget(left);
    PartChk->setObjectName(QStringLiteral("PartChk"));
    leftLay->addWidget(PartChk, 1);
    BjlCbx = new QCheckBox(QStringLiteral("有边角料要退"), left);
    BjlCbx->setObjectName(QStringLiteral("BjlCbx"));
    BjlCbx->setEnabled(false); // written by the part editor
    leftLay->addWidget(BjlCbx);
    SamplePicBtn = new QToolButton(left);
    SamplePicBtn->setObjectName(QStringLiteral("SamplePicBtn"));
    SamplePicBtn->setText(QStringLiteral("样图"));
    connect(SamplePicBtn, &QToolButton::clicked, this, [this] { guarded([this] { ShowSamplePicture(); }); });
    leftLay->addWidget(SamplePicBtn);

    PageControl1 = new QTabWidget(lower);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PartGrd = setGrid(PageControl1, "PartGrd", QStringLiteral("部件清单"));
    MatGrd = setGrid(PageControl1, "MatGrd", QStringLiteral("材料清单"));
    PreGrd = setGrid(PageControl1, "PreGrd", QStringLiteral("印前工序"));
    PrintGrd = setGrid(PageControl1, "PrintGrd", QStringLiteral("印刷工序"));
    PostGrd = setGrid(PageControl1, "PostGrd", QStringLiteral("印后工序"));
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
    addColumns(PrintGrd, {{"fbitFw", "发外"}, {"fstrBj", "部件"}, {"Fstrgy", "印刷"}, {"Fstrjt", "机台"},
                          {"Fstrys", "正面色序"}, {"fstr6", "专色"}, {"fstr7", "反面色序"}, {"fstr8", "专色"},
                          {"Fstr2", "样稿"}, {"fstr4", "备注"}, {"fstr5", "印次"}, {"fstr3", "损耗"},
                          {"fdblCostQty", "成本数量"}, {"fstrCostUnit", "成本单位"}, {"fdblCostMoney", "成本金额"}});
    addColumns(PostGrd, {{"fbitFw", "发外"}, {"fstr3", "部件"}, {"fstrGx", "工序"}, {"FstrMemo", "机台名称"},
                         {"fstrStyle", "工序要求"}, {"fstrGxMemo1", "要求"}, {"fstrGxmemo2", "备注"}, {"fbitLl", "来料"},
                         {"fstrProductName", "辅助材料"}, {"fdblProductQuantity", "数量"}, {"fdblCostQty", "成本数量"},
                         {"fstrCostUnit", "成本单位"}, {"fdblCostMoney", "成本金额"}});
    for (widgets::DataGrid *grid : {PreGrd, PostGrd, PrintGrd})
        for (const char *f : {"fstrBj", "fstr2", "fstr3", "FstrGx", "fstrGx"})
            for (int i = 0; i < grid->columnCount(); ++i)
                if (grid->column(i)->fieldName() == QLatin1String(f) && grid != PrintGrd)
                    grid->column(i)->setReadOnly(QLatin1String(f).compare(QLatin1String("fstrgx"), Qt::CaseInsensitive) == 0);
    // The printing grid's 印次 and 损耗 are not shown in this window.
    for (int i = 0; i < PrintGrd->columnCount(); ++i)
        if (PrintGrd->column(i)->fieldName() == QLatin1String("fstr3") || PrintGrd->column(i)->fieldName() == QLatin1String("fstr5"))
            PrintGrd->column(i)->setVisible(false);
    lower->addWidget(left);
    lower->addWidget(PageControl1);
    lower->setStretchFactor(1, 1);
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(outer->indexOf(HidePageC) + 1, lower, 1);

    auto query = [this](const char *name, const QString &sql) {
        auto *q = new db::Query(this);
        q->setObjectName(QLatin1String(name));
        q->setSql(sql);
        return q;
    };
    PartQry = query("PartQry", QStringLiteral("select * from WorkBillControlGx where GZD = :gzd order by fintOrder, fintID"));
    MatQry = query("MatQry", QStringLiteral("select * from WorkBillDetail where GZD = :gzd order by fintOrder, fintID"));
    PreQry = query("PreQry", QStringLiteral("select * from WorkBillDMGx where GZD = :gzd order by fstrBj, fintOrder, fintID"));
    PrintQry = query("PrintQry", QStringLiteral("select * from WorkBillPGx where GZD = :gzd order by fstrBj, fintOrder, fintID"));
    PostQry = query("PostQry", QStringLiteral("select * from WorkbillGx where GZD = :gzd order by fstrBj, fintOrder, fintID"));
    buildMenus();
}

void TManu_Printing_DocuFrm::buildMenus()
{
    OrderItm = CopyFrmPop->addAction(QStringLiteral("销售订单"));
    OrderItm->setObjectName(QStringLiteral("OrderItm"));
    TicketItm = CopyFrmPop->addAction(QStringLiteral("工艺单"));
    TicketItm->setObjectName(QStringLiteral("TicketItm"));
    connect(TicketItm, &QAction::triggered, this, [this] { guarded([this] { CopyFromTicket(); }); });
    connect(OrderItm, &QAction::triggered, this, [this] { guarded([this] { CopyFromOrder(); }); });

    // Copy-to items are named "N_" + the target window, so each follows its add right.
    NewTicketItm = CopyToPop->addAction(QStringLiteral("新工艺单"));
    NewTicketItm->setObjectName(QStringLiteral("N_Manu_Printing_DocuFrm"));
    connect(NewTicketItm, &QAction::triggered, this, [this] { guarded([this] { CopyToNewTicket(); }); });
    DeliveryItm = CopyToPop->addAction(QStringLiteral("送货单"));
    DeliveryItm->setObjectName(QStringLiteral("N_Market_DeliverGoods_DocuFrm"));
    RequisitionItm = CopyToPop->addAction(QStringLiteral("领料单"));
    RequisitionItm->setObjectName(QStringLiteral("N_Stora_RecMater_DocuFrm"));
    // The requisition is the stores' window: it is reached through the registry and fills itself.
    connect(RequisitionItm, &QAction::triggered, this, [this] {
        guarded([this] {
            const QString no = master()->isActive() && !master()->isEmpty()
                                   ? master()->value(QStringLiteral("GZD")).toString().trimmed()
                                   : QString();
            QWidget *w = no.isEmpty() ? nullptr : EnsureRegisteredWindow(QStringLiteral("TStora_RecMater_DocuFrm"));
            bool filled = false;
            if (!w || !QMetaObject::invokeMethod(w, "FillFromTicket", Q_RETURN_ARG(bool, filled), Q_ARG(QString, no))
                || !filled)
                return;
            w->move(pos() + QPoint(20, 20));
            DialogService::current().execModal(w);
        });
    });
    ReceiptItm = CopyToPop->addAction(QStringLiteral("成品入库单"));
    ReceiptItm->setObjectName(QStringLiteral("N_Stora_ProductInStorage_DocuFrm"));
    // The finished-goods receipt takes the current product line, through the registry.
    connect(ReceiptItm, &QAction::triggered, this, [this] {
        guarded([this] {
            if (!master()->isActive() || master()->isEmpty() || !detail()->isActive() || detail()->isEmpty())
                return;
            const QString no = master()->value(QStringLiteral("GZD")).toString().trimmed();
            const int line = detail()->value(QStringLiteral("fintOrder")).toInt();
            QWidget *w = EnsureRegisteredWindow(QStringLiteral("TStora_ProductInStorage_DocuFrm"));
            bool filled = false;
            if (!w || !QMetaObject::invokeMethod(w, "FillFromTicketLine", Q_RETURN_ARG(bool, filled), Q_ARG(QString, no),
                                                 Q_ARG(int, line))
                || !filled)
                return;
            w->move(pos() + QPoint(20, 20));
            DialogService::current().execModal(w);
        });
    });

    ManagerCheckItm = new QAction(QStringLiteral("单据审核"), FunPop);
    ManagerCheckItm->setObjectName(QStringLiteral("ManagerCheckItm"));
    FunPop->insertAction(CheckItm, ManagerCheckItm);
    ManagerCheckItm->setVisible(false);

    // The ticket's own save, finish, delete and function menu replace the inherited ones.
    disconnect(SpeedButton3, &QToolButton::clicked, this, nullptr);
    disconnect(DataSetPost1, &QAction::triggered, this, nullptr);
    disconnect(CheckAct, &QAction::triggered, this, nullptr);
    disconnect(DelBillAct, &QAction::triggered, this, nullptr);
    disconnect(FunBtn, &QToolButton::clicked, this, nullptr);
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { guarded([this] { SaveCommand(); }); });
    connect(DataSetPost1, &QAction::triggered, this, [this] { guarded([this] { SaveCommand(); }); });
    connect(CheckAct, &QAction::triggered, this, [this] { guarded([this] { FinishCommand(); }); });
    connect(DelBillAct, &QAction::triggered, this, [this] { guarded([this] { DeleteTicket(); }); });
    connect(FunBtn, &QToolButton::clicked, this, [this] { funMenu(); });
    CheckAct->setText(QStringLiteral("单据完工"));
}

void TManu_Printing_DocuFrm::onFormCreate()
{
    DataSet *m = master();
    const std::pair<widgets::DbEdit *, const char *> binds[] = {
        {GzdEdt, "GZD"},       {MakeDateEdt, "fdatMakeDate"}, {MakePersonEdt, "fstrMakePerson"},
        {ManualIdEdt, "fstrManualID"}, {MemoEdt, "fstr1"},    {FlowEdt, "fstrFlow"},
        {CostEdt, "fdbl1"}};
    for (const auto &[edit, field] : binds) {
        edit->setDataSet(m);
        edit->setDataField(QLatin1String(field));
    }
    for (db::Query *q : {PartQry, MatQry, PreQry, PrintQry, PostQry})
        q->setConnection(MasterDetailDataSet1->Connection);
    PartGrd->setDataSet(PartQry);
    MatGrd->setDataSet(MatQry);
    PreGrd->setDataSet(PreQry);
    PrintGrd->setDataSet(PrintQry);
    PostGrd->setDataSet(PostQry);
    // Every line the user started is stored, with or without a customer: the header takes the
    // customer of the last line.
    MasterDetailDataSet1->setLineStoreFilter([this](int row) {
        const DataSet &d = *detail();
        for (const char *f : {"fstrCustomerName", "fstrProductName", "fstrProductID", "fdblProductQuantity"}) {
            const QVariant v = d.valueAt(row, d.fieldIndex(QLatin1String(f)));
            if (!v.isNull() && !v.toString().trimmed().isEmpty() && v.toString() != QLatin1String("0"))
                return true;
        }
        return false;
    });
    connect(m, &DataSet::currentChanged, this, [this] {
        showBillKind();
        if (isVisible() && master()->state() == DataSet::State::Browse)
            guarded([this] { OpenDetailSets(); });
    });
    connect(m, &DataSet::rowsReset, this, [this] { showBillKind(); });
    // Quantity, price and amount of a product line follow the cell's text as it is typed.
    connect(DBGridEh1, &widgets::DataGrid::editTextChanged, this, [this](int column, const QString &text) {
        guarded([&] { LineTyped(column, text); });
    });
    DBGridEh1->setKeyFilter([this](int, QKeyEvent *e) { return firstKeyOpensBill(e); });
    connect(DBGridEh1, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *e) {
        takeLineSnapshot();
        // A finished ticket's grid takes no typing at all; a figure typed into it is refused in
        // words.
        const bool typed = !e->text().isEmpty() && e->text().at(0).isPrint()
                           && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (typed && DBGridEh1->isReadOnly() && master()->isActive() && !master()->isEmpty()
            && master()->state() != DataSet::State::Insert && !isOpenBill())
            ShowMsg(kClosedText);
    });
}

void TManu_Printing_DocuFrm::takeLineSnapshot()
{
    const DataSet *d = detail();
    if (!d || !d->isActive() || d->isEmpty()) {
        m_lineSnapRow = m_lineSnapColumn = -1;
        return;
    }
    m_lineSnap.quantity = d->value(QStringLiteral("fdblProductQuantity")).toDouble();
    m_lineSnap.price = d->value(QStringLiteral("fdblProductPrice")).toDouble();
    m_lineSnap.amount = d->value(QStringLiteral("FdblProductMoney")).toDouble();
    m_lineSnap.lastQuantity = d->value(QStringLiteral("Fdbl5")).toDouble();
    m_lineSnapRow = d->currentRow();
    m_lineSnapColumn = DBGridEh1->currentColumn();
}

void TManu_Printing_DocuFrm::LineTyped(int gridColumn, const QString &text)
{
    DataSet *d = detail();
    widgets::GridColumn *c = DBGridEh1->column(gridColumn);
    if (!d || !d->isActive() || !c)
        return;
    const jobticket::ProductColumn column = jobticket::ProductColumnOf(c->fieldName());
    if (column == jobticket::ProductColumn::Other)
        return;
    if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedText);
        return;
    }
    // The line as it stood before this key: the grid has written the keystroke already.
    jobticket::ProductLine line;
    line.quantity = d->value(QStringLiteral("fdblProductQuantity")).toDouble();
    line.price = d->value(QStringLiteral("fdblProductPrice")).toDouble();
    line.amount = d->value(QStringLiteral("FdblProductMoney")).toDouble();
    line.lastQuantity = d->value(QStringLiteral("Fdbl5")).toDouble();
    if (m_lineSnapRow == d->currentRow() && m_lineSnapColumn == gridColumn) {
        switch (column) {
        case jobticket::ProductColumn::Quantity: line.quantity = m_lineSnap.quantity; break;
        case jobticket::ProductColumn::Price: line.price = m_lineSnap.price; break;
        case jobticket::ProductColumn::Amount: line.amount = m_lineSnap.amount; break;
        case jobticket::ProductColumn::Other: break;
        }
    }
    const jobticket::ProductTyping o = jobticket::TypeProductLine(line, column, text);
    if (o.editorText != text)
        DBGridEh1->setEditorText(o.editorText);
    if (!o.changed)
        return;
    if (master()->state() == DataSet::State::Browse)
        master()->edit();
    if (!d->isEditing())
        d->edit();
    d->setValue(QStringLiteral("fdblProductQuantity"), line.quantity);
    d->setValue(QStringLiteral("fdblProductPrice"), line.price);
    d->setValue(QStringLiteral("FdblProductMoney"), line.amount);
    d->setValue(QStringLiteral("Fdbl5"), line.lastQuantity);
    m_lineSnap = line;
    m_lineSnapRow = d->currentRow();
    m_lineSnapColumn = gridColumn;
}

QString TManu_Printing_DocuFrm::ticketNo() const
{
    const DataSet *m = master();
    if (!m || !m->isActive() || (m->isEmpty() && m->state() != DataSet::State::Insert))
        return {};
    return m->fieldByName(KeyField())->asString().trimmed();
}

bool TManu_Printing_DocuFrm::canEdit() const
{
    return MainActionEnabled(kEditAct);
}

void TManu_Printing_DocuFrm::onFormShow()
{
    // The inherited add button is not used: new tickets come from the list and the pushes.
    addBtn->setVisible(false);
    DelItm->setVisible(MainActionEnabled(QStringLiteral("Manu_Printing_DocuFrm_DelAct")));
    OrderItm->setVisible(IsWindowRegistered(QStringLiteral("TChoice_OrderFrm")));
    DeliveryItm->setVisible(IsWindowRegistered(QStringLiteral("TMarket_DeliverGoods_DocuFrm")));
    RequisitionItm->setVisible(IsWindowRegistered(QStringLiteral("TStora_RecMater_DocuFrm")));
    ReceiptItm->setVisible(IsWindowRegistered(QStringLiteral("TStora_ProductInStorage_DocuFrm")));
    BjlCbx->setVisible(OptionOn(QStringLiteral("YbszCbm30")));
    OpenDetailSets();
    PageControl1->setCurrentIndex(0);
    showBillKind();
    // The main window's add action ("增加") opens the ticket for a new bill.
    if (property("openInInsertState").toBool()) {
        setProperty("openInInsertState", false);
        if (master()->isActive() && !master()->isEditing())
            guarded([this] { master()->append(); });
    }
    ApplyEditRight();
}

void TManu_Printing_DocuFrm::ApplyEditRight()
{
    const bool may = canEdit();
    if (may) {
        ApplyBillState(master()->isEditing() && master()->state() == DataSet::State::Insert ? QStringLiteral("未定")
                                                                                            : stateText());
    } else {
        // Without the right every ticket looks and acts closed, whatever its state.
        ApplyBillState(QStringLiteral("已审核"));
    }
    addBtn->setVisible(false);
    const bool open = may && (master()->state() == DataSet::State::Insert || isOpenBill());
    for (QWidget *w : {static_cast<QWidget *>(GdRb), static_cast<QWidget *>(DyRb), static_cast<QWidget *>(BdRb)})
        w->setEnabled(may);
    ManualIdEdt->setEnabled(open);
    MemoEdt->setEnabled(open);
    for (widgets::DataGrid *g : {PartGrd, MatGrd, PreGrd, PrintGrd, PostGrd})
        g->setReadOnly(!open);
    DBGridEh1->setReadOnly(!open);
}

void TManu_Printing_DocuFrm::OpenDetailSets()
{
    const QString no = ticketNo();
    for (db::Query *q : {PartQry, MatQry, PreQry, PrintQry, PostQry}) {
        q->close();
        q->setParam(QStringLiteral("gzd"), no);
        q->open();
    }
    refreshPartList();
    BjlCbx->setChecked(master()->isActive() && !master()->isEmpty()
                       && master()->fieldByName(QStringLiteral("fstr3"))->asString().trimmed() == QStringLiteral("有边料"));
}

void TManu_Printing_DocuFrm::refreshPartList()
{
    PartChk->clear();
    for (const QString &name : TicketPartNames(*MasterDetailDataSet1->Connection, ticketNo())) {
        auto *item = new QListWidgetItem(name, PartChk);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TManu_Printing_DocuFrm::showBillKind()
{
    const DataSet *m = master();
    if (!m || !m->isActive() || (m->isEmpty() && m->state() != DataSet::State::Insert))
        return;
    const QString kind = BillKindShown(m->fieldByName(QStringLiteral("fstrbilltype"))->asString());
    GdRb->setChecked(kind == BillKindProduction);
    DyRb->setChecked(kind == BillKindProof);
    BdRb->setChecked(kind == BillKindMakeUp);
}

QString TManu_Printing_DocuFrm::checkedBillKind() const
{
    if (GdRb->isChecked())
        return BillKindProduction;
    if (DyRb->isChecked())
        return BillKindProof;
    return BillKindMakeUp;
}

void TManu_Printing_DocuFrm::BillKindClicked()
{
    DataSet &m = *master();
    if (m.state() == DataSet::State::Insert || m.state() == DataSet::State::Edit)
        return;
    if (!m.isEmpty() && isOpenBill() && canEdit()) {
        m.edit();
        return;
    }
    ShowMsg(kClosedText);
    showBillKind();
}

// ---------------------------------------------------------------- new ticket

void TManu_Printing_DocuFrm::onNewBill(DataSet &ds)
{
    const QString no = ds.fieldByName(KeyField())->asString().trimmed();
    // Rows an abandoned ticket left under this number go; a stored ticket is never touched.
    if (!TicketExists(*MasterDetailDataSet1->Connection, no))
        DeleteTicketRows(*MasterDetailDataSet1->Connection, no);
    const QDateTime made = QDateTime(LoginDate, QTime::fromString(QTime::currentTime().toString(QStringLiteral("hh:mm")),
                                                                   QStringLiteral("hh:mm")));
    ds.setValue(QStringLiteral("fdatMakeDate"), made);
    ds.setValue(QStringLiteral("fdatCheckDate"), made);
    ds.setValue(QStringLiteral("fstrbilltype"), BillKindProduction);
    for (const char *f : {"fbit1", "fbit2", "fbit3", "fbit4"})
        ds.setValue(QLatin1String(f), 0);
    ds.setValue(QStringLiteral("FBIT5"), 1);
    UnsavedMark = true;
    showBillKind();
    if (isVisible())
        OpenDetailSets();
}

// ---------------------------------------------------------------- saving

void TManu_Printing_DocuFrm::SaveCommand()
{
    if (!master()->isEditing())
        return;
    SaveFromCommand = true;
    if (!AskYesNo(QStringLiteral("确定保存单据吗？")))
        return;
    const bool mark = UnsavedMark;
    UnsavedMark = false;
    bool ok = false;
    try {
        ok = master()->post();
    } catch (const db::Abort &) {
        ok = false;
    }
    if (!ok || master()->isEditing()) {
        // A refused save leaves the ticket unsaved, so closing without saving still cleans up.
        UnsavedMark = mark;
        return;
    }
    SaveFromCommand = false;
    ApplyEditRight();
}

void TManu_Printing_DocuFrm::onSaveChecks(DataSet &ds)
{
    DataSet &d = *detail();
    // At least one line names a customer (the base refused already when none does); the header
    // takes customer and sales order from the last line.
    if (d.isEmpty()) {
        ShowMsg(GetRequiredMsg(LinesCaption));
        db::abort();
    }
    const int last = d.recordCount() - 1;
    auto lineValue = [&d, last](const char *f) { return d.valueAt(last, d.fieldIndex(QLatin1String(f))); };
    ds.setValue(QStringLiteral("fstrCustomerid"), lineValue("fstrCustomerID"));
    ds.setValue(QStringLiteral("YWD"), lineValue("fstrYWD"));
    ds.setValue(QStringLiteral("fstrCustomerName"), lineValue("fstrCustomerName"));
    ds.setValue(QStringLiteral("fstrbilltype"), checkedBillKind());
    double money = 0;
    const int mi = d.fieldIndex(QStringLiteral("FdblProductMoney"));
    for (int r = 0; r < d.recordCount(); ++r)
        money += d.valueAt(r, mi).toDouble();
    ds.setValue(QStringLiteral("fdblBillMoney"), RoundMoney(money));
    if (ds.state() == DataSet::State::Insert)
        ds.setValue(QStringLiteral("fstrPrintName"),
                    CustomerSalesman(*MasterDetailDataSet1->Connection, ds.fieldByName(QStringLiteral("fstrCustomerid"))->asString()));
    if (isVisible()) {
        for (db::Query *q : {MatQry, PostQry, PreQry, PrintQry, PartQry})
            if (q->isActive() && q->isEditing())
                q->post();
        for (int i = 0; i < PartChk->count(); ++i)
            PartChk->item(i)->setCheckState(Qt::Unchecked);
        const RouteText route = StoredRouteText(*MasterDetailDataSet1->Connection, ticketNo());
        ds.setValue(QStringLiteral("fstrFlow"), route.flow);
        ds.setValue(QStringLiteral("fdbl2"), route.namedRows);
        SaveFromCommand = false;
    }
}

void TManu_Printing_DocuFrm::onSaved(DataSet &)
{
    if (isVisible())
        OpenDetailSets();
}

// ---------------------------------------------------------------- finishing

QString TManu_Printing_DocuFrm::finishCaption() const
{
    const DataSet *m = master();
    const bool audited = m && m->isActive() && !m->isEmpty() && m->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean();
    return audited ? QStringLiteral("消审单据") : QStringLiteral("单据完工");
}

void TManu_Printing_DocuFrm::FinishCommand()
{
    if (!master()->isActive() || master()->isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("确定 ") + finishCaption() + QStringLiteral(" 操作吗?")))
        return;
    CheckActExecute();
    CheckAct->setText(finishCaption());
    ApplyEditRight();
}

void TManu_Printing_DocuFrm::funMenu()
{
    FunBtnClick();
    CheckItm->setText(finishCaption());
    CheckAct->setText(finishCaption());
    // The manager audit belongs to the cost approval, which this window does not carry yet.
    ManagerCheckItm->setVisible(false);
}

// ---------------------------------------------------------------- deleting

void TManu_Printing_DocuFrm::DeleteTicket()
{
    DataSet &m = *master();
    if (m.isEmpty() || m.isEditing() || m.fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean())
        return;
    if (!MainActionEnabled(QStringLiteral("Manu_Printing_DocuFrm_DelAct")))
        return;
    const QString ywd = m.fieldByName(QStringLiteral("YWD"))->asString().trimmed();
    if (!ywd.isEmpty()) {
        if (!GetFollowUpWarning(QStringLiteral("YWD"), ywd, QStringLiteral("CKD")).isEmpty()) {
            ShowMsg(QStringLiteral("已经送货,不好删除"));
            return;
        }
    }
    // A delivery line that names the ticket itself.
    if (SQLHasRows(QStringLiteral("select 1 from Sale_Ckd_VIEW where trim(FstrSrcId) = :no"),
                   {{QStringLiteral("no"), m.fieldByName(QStringLiteral("GZD"))->asString().trimmed()}})) {
        ShowMsg(QStringLiteral("已经送货,不好删除"));
        return;
    }
    if (!AskYesNo(QStringLiteral("确定删除吗")))
        return;
    const QString no = ticketNo();
    const QString party = m.fieldByName(QStringLiteral("fstrCustomerName"))->asString().trimmed();
    db::Connection &con = *MasterDetailDataSet1->Connection;
    {
        // The rows of every set, the header and the log row stand or fall together; the server
        // checks the ticket again inside.
        db::Transaction tx(con);
        DeleteTicketRows(con, no);
        WriteOperationLog(QStringLiteral("删除单据") + no + QStringLiteral("内容:") + party);
        tx.commit();
    }
    UnsavedMark = false;
    MasterDetailDataSet1->OpenBill(no);
    close();
}

// ---------------------------------------------------------------- closing

void TManu_Printing_DocuFrm::closeEvent(QCloseEvent *event)
{
    DataSet *m = master();
    if (m && m->isActive() && m->isEditing()) {
        const int answer = AskYesNoCancel(QStringLiteral("当前数据正在编辑，保存吗？"));
        if (answer == AnswerCancel) {
            event->ignore();
            return;
        }
        if (answer == AnswerYes) {
            bool ok = false;
            try {
                ok = m->post();
            } catch (const db::Abort &) {
                ok = false;
            }
            if (!ok || m->isEditing()) {
                // A refused save keeps the window open with what was typed.
                event->ignore();
                return;
            }
        } else {
            const QString no = ticketNo();
            m->cancel();
            if (UnsavedMark && !no.isEmpty()) {
                // A never-saved ticket leaves nothing behind: the header a part command or a push
                // posted, and every row written under its number.
                guarded([this, &no] { DeleteTicketRows(*MasterDetailDataSet1->Connection, no); });
                if (m->isActive() && !m->isEmpty())
                    MasterDetailDataSet1->OpenBill(no);
            }
        }
    }
    UnsavedMark = false;
    SaveFromCommand = false;
    TVazozodarir_OperationDocuFrm::closeEvent(event);
}

// ---------------------------------------------------------------- copying

void TManu_Printing_DocuFrm::CopyToNewTicket()
{
    DataSet &m = *master();
    if (m.isEmpty() || m.isEditing())
        return;
    const BillCopyResult r = CopyBill(*MasterDetailDataSet1->Connection, ticketNo(), LoginUserName,
                                      QStringLiteral("WorkBillMaster"), QStringLiteral("GZD"),
                                      QStringLiteral("WorkbillProduct"));
    if (r.returnValue != 0) {
        ShowMsg(QStringLiteral("====操作失败，请检查输入是否正确========"));
        return;
    }
    ShowMsg(r.message);
    const QString newNo = GetBracketText(r.message).trimmed();
    MasterDetailDataSet1->OpenBill(newNo);
    if (!master()->isEmpty())
        master()->edit();
    OpenDetailSets();
    ApplyEditRight();
}

void TManu_Printing_DocuFrm::CopyFromTicket()
{
    if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedText);
        return;
    }
    if (!master()->isEditing())
        master()->edit();
    TChoice_WorkingBillsFrm *picker = WorkingBillsForm();
    if (!detail()->isEmpty()) {
        picker->PresetCustomerName = detail()->fieldByName(QStringLiteral("fstrCustomerName"))->asString().trimmed();
        picker->PresetProductName = detail()->fieldByName(QStringLiteral("fstrProductName"))->asString().trimmed();
    } else {
        picker->PresetCustomerName.clear();
        picker->PresetProductName.clear();
    }
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const DataSet *picked = picker->dataSet();
    if (!picked || picked->isEmpty())
        return;
    CopyFromTicket(picked->fieldByName(QStringLiteral("GZD"))->asString());
}

void TManu_Printing_DocuFrm::CopyFromTicket(const QString &source)
{
    if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedText);
        return;
    }
    CopyTicketContent(*MasterDetailDataSet1->Connection, source, ticketNo());
    OpenDetailSets();
}

void TManu_Printing_DocuFrm::CopyFromOrder()
{
    if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedText);
        return;
    }
    const OrderPick pick = PickSalesOrder(TChoice_OrderFrm::Mode::JobTicket);
    if (pick.ok && !pick.lines.isEmpty())
        CopyFromOrder(pick);
    else
        OpenDetailSets(); // a cancelled pick still refreshes the part list
}

void TManu_Printing_DocuFrm::CopyFromOrder(const OrderPick &pick)
{
    if (master()->state() != DataSet::State::Insert && !isOpenBill()) {
        ShowMsg(kClosedText);
        return;
    }
    if (!pick.ok || pick.lines.isEmpty()) {
        OpenDetailSets();
        return;
    }
    const OrderPickRow &o = pick.order;
    const QString customer = o.value(QStringLiteral("fstrCustomerid")).toString().trimmed();
    if (OptionOn(QStringLiteral("YbszCbm19")) && HasOverdueOrders(customer, Option(QStringLiteral("YbszCbm20")))) {
        ShowMsg(QStringLiteral("此客户有完工未送货的工单,完工时间为") + Option(QStringLiteral("YbszCbm20"))
                + QStringLiteral("天以前,\r请在未清任务中开送货单"));
        return;
    }
    if (OptionOn(QStringLiteral("YbszCbm22")) && HasOverdueDeliveries(customer, Option(QStringLiteral("YbszCbm23")))) {
        ShowMsg(QStringLiteral("此客户有未开票送货单,送货时间为") + Option(QStringLiteral("YbszCbm23"))
                + QStringLiteral("天以前,\r请在未清任务\"未开票送货单\"中,及时开销售发票"));
        return;
    }
    DataSet &m = *master();
    DataSet &d = *detail();
    db::Connection &con = *MasterDetailDataSet1->Connection;
    const bool isNew = m.state() == DataSet::State::Insert;
    if (!m.isEditing())
        m.edit();
    const QString no = ticketNo();
    const QString orderNo = o.value(QStringLiteral("YWD")).toString().trimmed();
    QString customerName = QueryString(QStringLiteral("select fstrenglish from Customer where fstrCustomerID = :id"),
                                       QStringLiteral("fstrenglish"), {{QStringLiteral("id"), customer}});
    if (customerName.trimmed().isEmpty())
        customerName = o.value(QStringLiteral("fstrCustomerName")).toString();
    // A new ticket's copied content stands or falls with its first post, as with the pushes; an
    // already saved ticket takes the content at once, as its other part commands do.
    std::optional<db::Transaction> tx;
    if (isNew)
        tx.emplace(con);
    const int linesBefore = d.recordCount();
    m.setValue(QStringLiteral("fstr4"), o.value(QStringLiteral("fstrFkModeid")));
    for (const OrderPickRow &l : pick.lines) {
        const QString line = QString::number(l.value(QStringLiteral("fintorder")).toInt());
        d.append();
        d.setValue(QStringLiteral("fstrCustomerid"), o.value(QStringLiteral("fstrCustomerid")));
        d.setValue(QStringLiteral("fstrCustomername"), customerName);
        d.setValue(QStringLiteral("fstr6"), l.value(QStringLiteral("fstrgrrz")));
        d.setValue(QStringLiteral("fdbl6"), l.value(QStringLiteral("fdblsl")));
        d.setValue(QStringLiteral("fdbl2"), l.value(QStringLiteral("fdblslMoney")));
        d.setValue(QStringLiteral("fstrproductid"), l.value(QStringLiteral("fstrproductid")));
        d.setValue(QStringLiteral("fstrproductname"), l.value(QStringLiteral("fstrPrintname")));
        d.setValue(QStringLiteral("fstrproductstyle"), l.value(QStringLiteral("fstrprintstyle")));
        d.setValue(QStringLiteral("fstr5"), l.value(QStringLiteral("fstr1")));
        d.setValue(QStringLiteral("fstr2"), l.value(QStringLiteral("fstrgz")));
        d.setValue(QStringLiteral("fstrMemo"), l.value(QStringLiteral("fstrdz")));
        d.setValue(QStringLiteral("fstrYWD"), orderNo);
        d.setValue(QStringLiteral("fstrYwdXh"), line);
        if (SQLHasRows(QStringLiteral("select 1 from Sale_YWDControlGx where YWD = :ywd and fstrYWDXh = :xh"),
                       {{QStringLiteral("ywd"), orderNo}, {QStringLiteral("xh"), line}}))
            con.exec(QStringLiteral("select * from SP_Scgl_Opr_CopyGZDFromOrder(YWD => :ywd, YWDXH => :xh, DJH => :djh)"),
                     {{QStringLiteral("ywd"), orderNo}, {QStringLiteral("xh"), line}, {QStringLiteral("djh"), no}});
        for (const char *f : {"fdblYwdQty", "fdblProductQuantity", "fdbl5"})
            d.setValue(QLatin1String(f), l.value(QStringLiteral("fstrPrintQuantity")));
        d.setValue(QStringLiteral("fstrproductunit"), l.value(QStringLiteral("fstrprintunit")));
        d.setValue(QStringLiteral("fdblProductprice"), l.value(QStringLiteral("fdblPrintPrice")));
        d.setValue(QStringLiteral("FdblProductMoney"), l.value(QStringLiteral("fdblMoney")));
        d.setValue(QStringLiteral("fdatJhdate"), o.value(QStringLiteral("fdatJhdate")));
        d.post();
    }
    if (isNew) {
        if (OptionOn(QStringLiteral("YbszCbm41")))
            m.setValue(QStringLiteral("fstrManualID"), orderNo);
        bool saved = false;
        try {
            saved = m.post() && !m.isEditing();
        } catch (const db::Abort &) {
            saved = false;
        }
        if (!saved) {
            // A refused first post leaves neither the copied content nor the copied lines.
            tx.reset();
            while (d.recordCount() > linesBefore) {
                d.last();
                d.deleteRecord();
            }
            OpenDetailSets();
            return;
        }
        tx->commit();
        m.edit();
    }
    OpenDetailSets();
}

// ---------------------------------------------------------------- sample picture

void TManu_Printing_DocuFrm::ShowSamplePicture()
{
    DataSet &d = *detail();
    if (d.isEmpty())
        return;
    d.first();
    const QString item = d.fieldByName(QStringLiteral("fstrProductID"))->asString().trimmed();
    static QPointer<TManu_SamplePicture2Frm> viewer;
    if (!viewer)
        viewer = new TManu_SamplePicture2Frm;
    db::Connection &con = *MasterDetailDataSet1->Connection;
    auto r = con.exec(QStringLiteral("select fimg from Base_CpNameDetail1 where fstrcpid = :id order by fintID"),
                      {{QStringLiteral("id"), item}});
    if (r.next()) {
        viewer->loadPicture(r.value(0).toByteArray());
    } else {
        if (!AskYesNo(QStringLiteral("没有样图,是否上传新图片？")))
            return;
        const QString file = pictureChooser()
                                 ? pictureChooser()()
                                 : QFileDialog::getOpenFileName(this, QStringLiteral("样图"), QString(), QStringLiteral("jpg (*.jpg)"));
        if (file.isEmpty())
            return;
        QFile f(file);
        QByteArray bytes;
        if (f.size() <= kMaxPictureBytes && f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
        if (!IsAcceptableSamplePicture(bytes)) {
            ShowMsg(QStringLiteral("样图只能是不超过1MB的JPG图片"));
            return;
        }
        con.execute(QStringLiteral("insert into Base_CpNameDetail1 (fstrcpid, fimg) values (:id, :img)"),
                    {{QStringLiteral("id"), item}, {QStringLiteral("img"), bytes}});
        viewer->loadPicture(bytes);
    }
    DialogService::current().execModal(viewer);
}
