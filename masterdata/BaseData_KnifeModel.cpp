/*
 * Shows the dies in a filtered list and edits them in a card, both working on one query. The list
 * creates that query, installs the row rules on it and hands it to the card, so the card always
 * shows and changes the list's current row and the same checks run whichever window posts or
 * deletes. A row holds only the name of its drawing file; upload and download move the bytes
 * separately, found by the row's fintID. One option decides whether the class button opens a
 * drop-down of classes or the customer picker.
 */
#include "masterdata/BaseData_KnifeModel.h"
#include "core/AppErrorHandler.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/DocumentWiring.h"
#include "core/FormatSelFrm.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_KnifeModel_Rules.h"
#include "masterdata/Choice_Product.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbMemo.h"
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

// Points at the list constructed last; its destructor sets this back to null, so test it before
// use.
TBaseData_KnifeModel_ListFrm *BaseData_KnifeModel_ListFrm = nullptr;

namespace {
// With this option on, a die's class is a customer: both class buttons open the customer picker,
// and the card also draws the die number from that customer.
const QString PerCustomerOption = QStringLiteral("YbszCbm28");
const QString ReplaceQuestion = QStringLiteral("是否上传新的刀模资料文件，原资料会被覆盖？");

// Holds the one chooser shared by all cards, created on first use with the standard file dialog.
// It is returned by reference so that SetOpenFileChooser can replace it; an empty path from it
// means the user cancelled.
TBaseData_knifemodel_DocuFrm::FileChooser &openChooser()
{
    static TBaseData_knifemodel_DocuFrm::FileChooser c = [](QWidget *parent, const QString &) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("刀模文件"), QString(), QStringLiteral("刀模文件(ai) (*.ai)"));
    };
    return c;
}

// Works like openChooser(), except that the second argument counts here: it is the stored file
// name, proposed as the name to save under.
TBaseData_knifemodel_DocuFrm::FileChooser &saveChooser()
{
    static TBaseData_knifemodel_DocuFrm::FileChooser c = [](QWidget *parent, const QString &proposed) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("刀模文件"), proposed, QStringLiteral("刀模文件(*.ai) (*.ai)"));
    };
    return c;
}

// The signal handlers that can fail run through here, because Qt does not support exceptions
// passing out of a slot into its event loop. Anything thrown, including the error DownloadClick
// raises itself, ends up in the application's error report.
void guarded(const std::function<void()> &f)
{
    try {
        f();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Gives an empty text for an unknown column, an empty data set and a null value alike, so callers
// need only test isEmpty(). The query must be open; updateDownload() checks that first.
QString str(const db::DataSet &d, const char *field)
{
    const QString f = QLatin1String(field);
    return d.findField(f) && !d.isEmpty() ? d.value(f).toString().trimmed() : QString();
}

// The rules every die row follows: new rows are dies counted in "副"; a number names one die; a
// die in use is not deleted.
void InstallDieRules(db::Query &q)
{
    q.on(db::DataSet::Event::NewRecord, [](db::DataSet &d) {
        d.setValue(QStringLiteral("fstrType"), dies::DieKind);
        d.setValue(QStringLiteral("fstr2"), dies::DieUnit);
    });
    q.on(db::DataSet::Event::BeforePost, [](db::DataSet &d) {
        const QString number = d.value(QStringLiteral("Dmid")).toString().trimmed();
        // A row not stored yet has no fintID and is passed as 0; a stored row passes its own id
        // along with the number. An empty number skips the check altogether.
        const qint64 id = d.value(QStringLiteral("fintID")).isNull() ? 0 : d.value(QStringLiteral("fintID")).toLongLong();
        if (!number.isEmpty() && dies::DieNumberTaken(CON(), number, id)) {
            ShowMsg(GetDuplicateMsg(dies::DieNumberCaption));
            // Leaving the handler by exception keeps the post from going on, so the row stays in
            // edit with the number the user typed.
            throw db::Abort{};
        }
    });
    // A die a ticket names stays, with the first ticket named; another goes after the question.
    q.on(db::DataSet::Event::BeforeDelete, [](db::DataSet &d) {
        // The refusal comes before the question, so nobody is asked to confirm a delete that
        // cannot happen.
        const QString refusal = dies::DieDeleteRefusal(*d.connection(), d.value(QStringLiteral("Dmid")).toString());
        if (!refusal.isEmpty()) {
            ShowMsg(refusal);
            throw db::Abort{};
        }
        if (!AskYesNo(QStringLiteral("确定删除吗？")))
            throw db::Abort{};
        // Logged after the user's yes but before the row goes, while its number can still be read
        // from it.
        WriteOperationLog(QStringLiteral("删除刀模：") + d.value(QStringLiteral("Dmid")).toString().trimmed());
    });
}

widgets::DbEdit *boundEdit(QWidget *parent, const char *name, const char *field, db::Query *q)
{
    auto *e = new widgets::DbEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setDataField(QLatin1String(field));
    e->setDataSet(q);
    return e;
}
} // namespace

void TBaseData_knifemodel_DocuFrm::SetOpenFileChooser(FileChooser chooser)
{
    openChooser() = std::move(chooser);
}

void TBaseData_knifemodel_DocuFrm::SetSaveFileChooser(FileChooser chooser)
{
    saveChooser() = std::move(chooser);
}

// ---------------------------------------------------------------- card

TBaseData_knifemodel_DocuFrm::TBaseData_knifemodel_DocuFrm(db::Query *dies, QWidget *parent)
    : TVazozodarir_BaseDataEdtFrm(parent), m_dies(dies)
{
    setObjectName(QStringLiteral("BaseData_knifemodel_DocuFrm"));
    setWindowTitle(QStringLiteral("刀模"));
    // Dies are not audited: the card offers add, save, delete, OK and close.
    Checkbtn->hide();
    auto *body = new QWidget(this);
    auto *form = new QFormLayout(body);
    ClassEdt = boundEdit(body, "ClassEdt", "fstrGA", dies);
    ClassEdt->addEditButton({});
    DmidEdt = boundEdit(body, "DmidEdt", "Dmid", dies);
    ProductEdt = boundEdit(body, "ProductEdt", "fstrSupplyName", dies);
    widgets::EditButton plus;
    plus.style = widgets::EditButtonStyle::Plus;
    ProductEdt->addEditButton(plus);
    SizeEdt = boundEdit(body, "SizeEdt", "fstrlength", dies);
    FileEdt = boundEdit(body, "FileEdt", "fstrwidth", dies);
    // The file name follows the stored drawing: only the upload changes it.
    FileEdt->setCanInput(false);
    widgets::EditButton ellipsis;
    ellipsis.style = widgets::EditButtonStyle::Ellipsis;
    FileEdt->addEditButton(ellipsis);
    // This hidden edit is bound to the product's code; ProductButtonClick fills that column
    // together with the name shown in ProductEdt.
    SupplierEdt = boundEdit(body, "SupplierEdt", "fstrSupplyid", dies);
    SupplierEdt->hide();
    DownBtn = new QPushButton(QStringLiteral("下载"), body);
    DownBtn->setObjectName(QStringLiteral("DownBtn"));
    MemoEdt = new widgets::DbMemo(body);
    MemoEdt->setObjectName(QStringLiteral("MemoEdt"));
    MemoEdt->setDataField(QStringLiteral("fstrMemo"));
    MemoEdt->setDataSet(dies);
    MemoEdt->setMaximumHeight(60);
    auto *fileRow = new QWidget(body);
    auto *fl = new QHBoxLayout(fileRow);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(FileEdt, 1);
    fl->addWidget(DownBtn);
    form->addRow(QStringLiteral("分类名称"), ClassEdt);
    form->addRow(QStringLiteral("刀模编号"), DmidEdt);
    form->addRow(QStringLiteral("产品名称"), ProductEdt);
    form->addRow(QStringLiteral("尺寸/规格"), SizeEdt);
    form->addRow(QStringLiteral("刀模文件"), fileRow);
    form->addRow(QStringLiteral("备   注"), MemoEdt);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(body);
    // The grid is a child of the card and floats over the form rather than sitting in its layout.
    // Choosing a row in it continues in ClassChosen().
    ListGrd = docform::MakeDropDownGrid(this, "ListGrd", [this](int) { guarded([this] { ClassChosen(); }); });
    connect(ClassEdt, &widgets::DbEdit::editButtonClicked, this, [this] { guarded([this] { ClassButtonClick(); }); });
    connect(ProductEdt, &widgets::DbEdit::editButtonClicked, this, [this] { guarded([this] { ProductButtonClick(); }); });
    connect(FileEdt, &widgets::DbEdit::editButtonClicked, this, [this] { guarded([this] { UploadClick(); }); });
    connect(DownBtn, &QPushButton::clicked, this, [this] { guarded([this] { DownloadClick(); }); });
    // Moving to another row, changing the current one and reloading the list can each change which
    // file name is current, so all three refresh the download button.
    connect(dies, &db::DataSet::currentChanged, this, [this] { updateDownload(); });
    connect(dies, &db::DataSet::rowChanged, this, [this] { updateDownload(); });
    connect(dies, &db::DataSet::rowsReset, this, [this] { updateDownload(); });
    // The card filters its own events so that eventFilter() sees mouse presses on its free area.
    installEventFilter(this);
    EdtDbs->setDataSet(dies);
    KeyEdit = DmidEdt;
    resize(420, 320);
    FormCreate();
}

db::DataSet *TBaseData_knifemodel_DocuFrm::dies() const
{
    return m_dies;
}

void TBaseData_knifemodel_DocuFrm::onFormShow()
{
    // The card is kept and shown again, so a drop-down left open last time is closed here.
    ListGrd->hide();
    updateDownload();
}

bool TBaseData_knifemodel_DocuFrm::eventFilter(QObject *watched, QEvent *event)
{
    // A press that a child widget handles does not reach the card, so using the grid itself does
    // not close it. The event is still passed on to the base class.
    if (watched == this && event->type() == QEvent::MouseButtonPress)
        ListGrd->hide();
    return TVazozodarir_BaseDataEdtFrm::eventFilter(watched, event);
}

void TBaseData_knifemodel_DocuFrm::editRow()
{
    // A row already being added or edited keeps its state and what was typed so far. Call this
    // before each setValue(), since a browsed row has to enter edit first.
    if (dies()->state() == db::DataSet::State::Browse)
        dies()->edit();
}

void TBaseData_knifemodel_DocuFrm::updateDownload()
{
    DownBtn->setEnabled(dies()->isActive() && !str(*dies(), "fstrwidth").isEmpty());
}

void TBaseData_knifemodel_DocuFrm::ClassButtonClick()
{
    // Without the option the work ends here for now: the drop-down lists the known classes, and
    // the choice arrives later through ClassChosen().
    if (!OptionOn(PerCustomerOption)) {
        ShowDropDownGrid(1, ListGrd, dies::DieClassesSql(), ClassEdt->text(), ClassEdt->mapTo(this, QPoint(0, 0)),
                         ClassEdt->width(), false);
        ListGrd->raise();
        return;
    }
    const db::DataSet *customer = PickRegistered(QStringLiteral("TChoice_CustomerFrm"));
    // Nothing was picked, so the row is left alone and does not enter edit.
    if (!customer)
        return;
    const QString name = str(*customer, "fstrCustomerName");
    const QString id = str(*customer, "fstrCustomerID");
    editRow();
    dies()->setValue(QStringLiteral("fstrGA"), name);
    // The customer's id is kept beside the name because ProductButtonClick needs it to offer that
    // customer's products.
    dies()->setValue(QStringLiteral("fstr1"), id);
    QString refusal;
    const QString next = dies::NextDieNumber(CON(), id, &refusal);
    // An empty number comes with its reason in refusal. The customer set above then stays in the
    // row, and Dmid keeps its former value.
    if (next.isEmpty()) {
        ShowMsg(refusal);
        return;
    }
    dies()->setValue(QStringLiteral("Dmid"), next);
}

void TBaseData_knifemodel_DocuFrm::ClassChosen()
{
    db::DataSet *rows = ListGrd->dataSet();
    // The class is taken from the grid's first column whatever its name, so DieClassesSql() must
    // select it first. A null there changes nothing, but the grid closes all the same.
    if (rows && rows->isActive() && !rows->isEmpty() && !rows->field(0)->value().isNull()) {
        editRow();
        dies()->setValue(QStringLiteral("fstrGA"), rows->field(0)->value().toString());
    }
    ListGrd->hide();
}

void TBaseData_knifemodel_DocuFrm::ProductButtonClick()
{
    // Products are offered per customer, so a row without a customer id in fstr1 gets the message
    // and no picker.
    const QString customer = str(*dies(), "fstr1");
    if (customer.isEmpty()) {
        ShowMsg(QStringLiteral("请选择客户"));
        return;
    }
    auto *picker = qobject_cast<TChoice_Product1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Product1Frm")));
    if (!picker)
        return;
    // The picker is a registered window that may have served another customer before, so both
    // values are set anew before openCustomerItems() is called.
    picker->CustomerId = customer;
    picker->CustomerName = ClassEdt->text();
    picker->openCustomerItems();
    // Accepting with no row to take counts as no choice, and the die row does not enter edit.
    if (DialogService::current().execModal(picker) != QDialog::Accepted || !picker->SelQry || !picker->SelQry->isActive() ||
        picker->SelQry->isEmpty())
        return;
    editRow();
    dies()->setValue(QStringLiteral("fstrSupplyid"), str(*picker->SelQry, "fstrCpid"));
    dies()->setValue(QStringLiteral("fstrSupplyName"), str(*picker->SelQry, "fstrCpname"));
    // The product's style becomes the die's size, replacing whatever stood there, even when the
    // style is empty.
    dies()->setValue(QStringLiteral("fstrlength"), str(*picker->SelQry, "fstrCpStyle"));
}

void TBaseData_knifemodel_DocuFrm::UploadClick()
{
    // The question is asked only when the row already names a file; a first upload goes straight
    // to the chooser.
    if (!str(*dies(), "fstrwidth").isEmpty() && !AskYesNo(ReplaceQuestion))
        return;
    // A chooser set to an empty function must not be called, so it is treated like a cancelled
    // dialog.
    const QString path = openChooser() ? openChooser()(this, QString()) : QString();
    if (path.isEmpty())
        return;
    SetBusyCursor(true);
    // The destructor restores the cursor on every way out: the refusal, a failed post, an
    // exception and the normal end.
    struct Reset
    {
        ~Reset() { SetBusyCursor(false); }
    } reset;
    // The file is read whole first: an unreadable or too large one changes nothing.
    const dies::Drawing drawing = dies::ReadDrawing(path, dies::DrawingMaxMB());
    if (!drawing.refusal.isEmpty()) {
        ShowMsg(drawing.refusal);
        return;
    }
    editRow();
    dies()->setValue(QStringLiteral("fstrwidth"), drawing.fileName);
    // The row and its drawing are stored together.
    db::Transaction tx(CON());
    // The post comes first because a new row has no fintID to store the drawing under until then.
    // If it is refused, for instance over a duplicate number, the function returns without a
    // commit and no drawing is written.
    if (!dies()->post())
        return;
    dies::StoreDrawing(CON(), dies()->value(QStringLiteral("fintID")).toLongLong(), drawing);
    tx.commit();
    updateDownload();
}

void TBaseData_knifemodel_DocuFrm::DownloadClick()
{
    const QString name = str(*dies(), "fstrwidth");
    // A row without an fintID is not stored yet, so no drawing can be looked up for it.
    if (name.isEmpty() || dies()->value(QStringLiteral("fintID")).isNull())
        return;
    const QString path = saveChooser() ? saveChooser()(this, name) : QString();
    if (path.isEmpty())
        return;
    SetBusyCursor(true);
    struct Reset
    {
        ~Reset() { SetBusyCursor(false); }
    } reset;
    const QByteArray bytes = dies::LoadDrawing(CON(), dies()->value(QStringLiteral("fintID")).toLongLong());
    QFile f(path);
    // QFile buffers its writes, so a full disk may show only at the flush; a short write counts as
    // a failure too. The exception is reported by guarded(), which wraps this call.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
        throw std::runtime_error(QStringLiteral("刀模文件“%1”不能写入").arg(path).toStdString());
}

// ---------------------------------------------------------------- list

TBaseData_KnifeModel_ListFrm::TBaseData_KnifeModel_ListFrm(QWidget *parent) : TVazozodarir_BaseDataListFrm(parent)
{
    setObjectName(QStringLiteral("BaseData_KnifeModel_ListFrm"));
    setWindowTitle(QStringLiteral("刀模"));
    if (titleLab)
        titleLab->setText(QStringLiteral("刀模管理"));
    BaseData_KnifeModel_ListFrm = this;
    DmInfoQry = new db::Query(CommonConnection(), dies::DieListSql(), this);
    DmInfoQry->setObjectName(QStringLiteral("DmInfoQry"));
    // Rows are read through DieListSql() but written to this table and found there by fintID, so
    // the die number itself can be changed.
    DmInfoQry->setUpdateTable(QStringLiteral("Dminfo"));
    DmInfoQry->setKeyFields({QStringLiteral("fintID")});
    // Installed on the shared query before the card is made, so edits and deletes from the card
    // obey these rules as well.
    InstallDieRules(*DmInfoQry);
    DataSource1->setDataSet(DmInfoQry);
    // The card edits the list's own rows: a new row must outlive the focus leaving the grid.
    DBGridEh1->setCancelOnExit(false);
    DBGridEh1->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    DBGridEh1->addColumn(QStringLiteral("PICARR"), QString(), 18);
    DBGridEh1->addColumn(QStringLiteral("fstrGA"), QStringLiteral("分类名称"), 120);
    DBGridEh1->addColumn(QStringLiteral("Dmid"), QStringLiteral("刀模编号"), 110);
    DBGridEh1->addColumn(QStringLiteral("fstrlength"), QStringLiteral("规格/尺寸"), 90);
    DBGridEh1->addColumn(QStringLiteral("fstrSupplyid"), QStringLiteral("印件代码"), 80);
    DBGridEh1->addColumn(QStringLiteral("fstrSupplyName"), QStringLiteral("印件名称"), 120);
    DBGridEh1->addColumn(QStringLiteral("fstrMemo"), QStringLiteral("备注"), 140);
    DBGridEh1->addColumn(QStringLiteral("fstrGzd"), QStringLiteral("工单号"), 100);
    DBGridEh1->addColumn(QStringLiteral("fstrwidth"), QStringLiteral("刀模文件"), 120);

    // The filters above the list.
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("FilterPnl"));
    auto *sl = new QHBoxLayout(strip);
    sl->setContentsMargins(6, 2, 6, 2);
    SizeEdt = new QLineEdit(strip);
    SizeEdt->setObjectName(QStringLiteral("SizeEdt"));
    ClassEdt = new widgets::DbEdit(strip);
    ClassEdt->setObjectName(QStringLiteral("ClassEdt"));
    ClassEdt->setCanInput(false);
    ClassEdt->addEditButton({});
    sl->addWidget(new QLabel(QStringLiteral("分类名称"), strip));
    sl->addWidget(ClassEdt);
    sl->addWidget(new QLabel(QStringLiteral("规格/尺寸"), strip));
    sl->addWidget(SizeEdt);
    sl->addStretch(1);
    // Index 1 puts the filters below the first item of the base window's layout, which must
    // therefore exist already.
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(1, strip);
    ListGrd = docform::MakeDropDownGrid(this, "ListGrd", [this](int) { guarded([this] { ClassChosen(); }); });
    // The query runs again at every keystroke, not only once typing is finished.
    connect(SizeEdt, &QLineEdit::textChanged, this, [this] { guarded([this] { SizeChanged(); }); });
    connect(ClassEdt, &widgets::DbEdit::editButtonClicked, this, [this] { guarded([this] { ClassButtonClick(); }); });

    // Refresh and filter read the view without the drawings; the rows are written to Dminfo.
    BaseTable = QStringLiteral("Dminfo_List");
    FilterCondition = QStringLiteral("1=1");
    // The card receives the list's own query, so DmInfoQry must exist by now. The list is its
    // parent and destroys it.
    Card = new TBaseData_knifemodel_DocuFrm(DmInfoQry, this);
    EditForm = Card;
    FormCreate();
}

TBaseData_KnifeModel_ListFrm::~TBaseData_KnifeModel_ListFrm()
{
    // A list opened later may have taken over the global pointer; only the window it still points
    // at clears it.
    if (BaseData_KnifeModel_ListFrm == this)
        BaseData_KnifeModel_ListFrm = nullptr;
}

void TBaseData_KnifeModel_ListFrm::SizeChanged()
{
    // Filters by size alone; the class shown in ClassEdt takes no part. The typed text goes in as
    // a parameter, never into the statement.
    OpenSQL(*DmInfoQry, dies::DieSizeFilterSql(), {{QStringLiteral("size"), dies::LikePattern(SizeEdt->text())}});
}

// Both ways of choosing a class end here, the drop-down and the customer picker. It replaces the
// rows found by size, using the two boxes together.
void TBaseData_KnifeModel_ListFrm::filterByClass(const QString &category)
{
    ClassEdt->setText(category);
    // The size box's text is matched against the die number here.
    OpenSQL(*DmInfoQry, dies::DieClassFilterSql(),
            {{QStringLiteral("ga"), dies::LikePattern(category)}, {QStringLiteral("dmid"), dies::LikePattern(SizeEdt->text())}});
}

void TBaseData_KnifeModel_ListFrm::ClassButtonClick()
{
    if (!OptionOn(PerCustomerOption)) {
        ShowDropDownGrid(1, ListGrd, dies::DieClassesSql(), ClassEdt->text(), ClassEdt->mapTo(this, QPoint(0, 0)),
                         ClassEdt->width(), false);
        ListGrd->raise();
        return;
    }
    // Here the customer's name alone serves as the class to filter by, matching what the card
    // stores in fstrGA. Picking nobody leaves the list as it is.
    const db::DataSet *customer = PickRegistered(QStringLiteral("TChoice_CustomerFrm"));
    if (customer)
        filterByClass(str(*customer, "fstrCustomerName"));
}

void TBaseData_KnifeModel_ListFrm::ClassChosen()
{
    db::DataSet *rows = ListGrd->dataSet();
    // Unlike the card's method of the same name, this one only filters and writes to no row. A
    // null class keeps the present rows.
    if (rows && rows->isActive() && !rows->isEmpty() && !rows->field(0)->value().isNull())
        filterByClass(rows->field(0)->value().toString());
    ListGrd->hide();
}

void RegisterDieWindows()
{
    // A factory is handed over, not a window. The card is not registered, as each list makes its
    // own.
    RegisterWindow(QStringLiteral("TBaseData_KnifeModel_ListFrm"), WindowKind::List,
                   [] { return new TBaseData_KnifeModel_ListFrm; });
}
