/*
 * Provides two dialogs that add, change or delete a single stock row, one for materials and one
 * for finished products. The shared base builds the operation radios and the buttons and checks
 * typed figures; the checked radio is the only record of the chosen operation, and applyOperation
 * opens or locks the fields to match. fillFrom loads a row of the stock query, and pickers can
 * fill the identifying fields while adding. OkBtnClick then checks the input, gathers it into a
 * row and hands it to the openingstock functions with the operation and the current time.
 */
#include "simple/Stora_QtyCheckUnt.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "core/OpeningStock.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_Product.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLineEdit *edit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// Without a focus policy the button is skipped by Tab, and a click leaves the focus in the field
// being edited.
QToolButton *pickButton(const char *name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Only the unit labels are given an object name, since their text changes at run time; plain
// captions go without.
QLabel *label(const QString &text, QWidget *parent, const char *name = nullptr)
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

// Ten significant digits hide the rounding noise of binary sums. An eleventh digit is lost, and
// from 10000000000 on the text switches to exponent form.
QString number(double v)
{
    return QString::number(v, 'g', 10);
}

// A value of the stock query's row as the window shows it: figures as a person reads them
// (0.3, not the sum's 0.30000000000000004).
QString text(const QVariantMap &row, const char *field)
{
    // The map is walked instead of looked up because its keys are case-sensitive, while callers
    // spell field names in differing case, such as fstrProductID and fstrproductid. An absent
    // field gives empty text, which clears the edit it is meant for.
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (it.key().compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
            return it.value().typeId() == QMetaType::Double ? number(it.value().toDouble())
                                                           : it.value().toString().trimmed();
    return {};
}

// Reads from the row the dataset stands on, which after a picker closes is the chosen one.
QString value(db::DataSet &ds, const char *field)
{
    return ds.value(QLatin1String(field)).toString().trimmed();
}

} // namespace

// ---------------------------------------------------------------- shared

TStora_QtyCheckBase::TStora_QtyCheckBase(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent) {}

// Call this from a derived constructor only after its edits and pick buttons exist: checking
// EditRb below already runs applyOperation, which uses them.
QWidget *TStora_QtyCheckBase::buildButtons()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    auto *group = new QGroupBox(QStringLiteral("操作类型"), box);
    group->setObjectName(QStringLiteral("OpGrp"));
    auto *radios = new QHBoxLayout(group);
    AddRb = new QRadioButton(QStringLiteral("增加"), group);
    AddRb->setObjectName(QStringLiteral("AddRb"));
    EditRb = new QRadioButton(QStringLiteral("修改"), group);
    EditRb->setObjectName(QStringLiteral("EditRb"));
    DelRb = new QRadioButton(QStringLiteral("删除"), group);
    DelRb->setObjectName(QStringLiteral("DelRb"));
    // The connections are made once all three radios exist, because applyOperation reads AddRb
    // whichever of them fires.
    for (QRadioButton *r : {AddRb, EditRb, DelRb}) {
        radios->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // One change toggles two radios, the old one off and the new one on; reacting only to
            // "on" applies the operation once.
            if (on)
                applyOperation();
        });
    }
    EditRb->setChecked(true);
    row->addWidget(group);
    row->addStretch();
    OkBtn = new QPushButton(QStringLiteral("确定"), box);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    // Keeps Enter in an edit field from pressing the button, as a dialog would do with an
    // auto-default one; a write then needs a deliberate press.
    OkBtn->setAutoDefault(false);
    CancelBtn = new QPushButton(QStringLiteral("取消"), box);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    row->addWidget(OkBtn);
    row->addWidget(CancelBtn);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    return box;
}

// 0 adds, 1 changes and 2 deletes. OkBtnClick casts the number to openingstock::Operation, so the
// two must stay in step.
int TStora_QtyCheckBase::operation() const
{
    return AddRb->isChecked() ? 0 : DelRb->isChecked() ? 2 : 1;
}

void TStora_QtyCheckBase::setOperation(int op)
{
    (op == 0 ? AddRb : op == 2 ? DelRb : EditRb)->setChecked(true);
    // Needed when the wanted radio is checked already: setChecked then emits no toggled signal,
    // and the fields would keep their old state.
    applyOperation();
}

// An empty field counts as 0 and passes. "12.5" gives 12.5, while "12a" shows the message, moves
// the focus to the field and returns false; *out is then no usable figure, so the caller must
// stop.
bool TStora_QtyCheckBase::figure(QLineEdit *edit, const QString &caption, double *out)
{
    const QString t = edit->text().trimmed();
    bool ok = t.isEmpty();
    *out = ok ? 0.0 : t.toDouble(&ok);
    if (!ok) {
        ShowMsg(QStringLiteral("'%1'必须是数字").arg(caption));
        edit->setFocus();
    }
    return ok;
}

// ---------------------------------------------------------------- material

TStora_MatStorQtyCheckFrm::TStora_MatStorQtyCheckFrm(QWidget *parent) : TStora_QtyCheckBase(parent)
{
    setObjectName(QStringLiteral("Stora_MatStorQtyCheckFrm"));
    setWindowTitle(QStringLiteral("材料库存调整"));
    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    MatIdEdt = edit("MatIdEdt", this);
    MatBtn = pickButton("MatBtn", this);
    MatNameEdt = edit("MatNameEdt", this);
    StyleEdt = edit("StyleEdt", this);
    WhNameEdt = edit("WhNameEdt", this);
    WhBtn = pickButton("WhBtn", this);
    JsEdt = edit("JsEdt", this);
    // 张 and 吨 are only starting texts; fillFrom and MatBtnClick replace them with the units of the
    // material at hand.
    JsUnitLbl = label(QStringLiteral("张"), this, "JsUnitLbl");
    SlEdt = edit("SlEdt", this);
    SlUnitLbl = label(QStringLiteral("吨"), this, "SlUnitLbl");
    // r is raised in the last addWidget of each row, so a widget added to a row must go before
    // that call or take over the increment.
    int r = 0;
    grid->addWidget(label(QStringLiteral("物料代码"), this), r, 0);
    grid->addWidget(MatIdEdt, r, 1);
    grid->addWidget(MatBtn, r++, 2);
    grid->addWidget(label(QStringLiteral("物料名称"), this), r, 0);
    grid->addWidget(MatNameEdt, r++, 1);
    grid->addWidget(label(QStringLiteral("物料规格"), this), r, 0);
    grid->addWidget(StyleEdt, r++, 1);
    grid->addWidget(label(QStringLiteral("仓库名称"), this), r, 0);
    grid->addWidget(WhNameEdt, r, 1);
    grid->addWidget(WhBtn, r++, 2);
    grid->addWidget(label(QStringLiteral("库存(辅助数量)"), this), r, 0);
    grid->addWidget(JsEdt, r, 1);
    grid->addWidget(JsUnitLbl, r++, 2);
    grid->addWidget(label(QStringLiteral("数量"), this), r, 0);
    grid->addWidget(SlEdt, r, 1);
    grid->addWidget(SlUnitLbl, r++, 2);
    outer->addLayout(grid);
    outer->addWidget(buildButtons());
    connect(MatBtn, &QToolButton::clicked, this, [this] { MatBtnClick(); });
    connect(WhBtn, &QToolButton::clicked, this, [this] { WhBtnClick(); });
    // textEdited fires for typing only, not for setText. With textChanged, loading a row in
    // fillFrom would recalculate the quantity as well.
    connect(JsEdt, &QLineEdit::textEdited, this, [this] { convertSheets(); });
    applyOperation();
    FormCreate();
}

// The unit labels are loaded along with the edits because they are data here too: OkBtnClick
// stores their text, and convertSheets converts to the unit shown.
void TStora_MatStorQtyCheckFrm::fillFrom(const QVariantMap &row)
{
    MatIdEdt->setText(text(row, "fstrProductID"));
    MatNameEdt->setText(text(row, "fstrProductName"));
    StyleEdt->setText(text(row, "fstrproductstyle"));
    WhNameEdt->setText(text(row, "fstrOhName"));
    JsEdt->setText(text(row, "qmjs"));
    SlEdt->setText(text(row, "qmsl"));
    JsUnitLbl->setText(text(row, "fstrBatch"));
    SlUnitLbl->setText(text(row, "fstrProductUnit"));
    applyOperation();
}

// The four locked fields say which stock row is meant, so they can be edited only while adding;
// changing and deleting stay on the row that was loaded. The two figures remain open in every
// operation.
void TStora_MatStorQtyCheckFrm::applyOperation()
{
    const bool adding = AddRb->isChecked();
    for (QLineEdit *e : {MatIdEdt, MatNameEdt, StyleEdt, WhNameEdt})
        e->setEnabled(adding);
    MatBtn->setVisible(adding);
    WhBtn->setVisible(adding);
}

void TStora_MatStorQtyCheckFrm::MatBtnClick()
{
    db::DataSet *ds = PickRegistered(QStringLiteral("TChoice_SelProductFrm"));
    // Without a picked row the fields stay as they were.
    if (!ds)
        return;
    MatIdEdt->setText(value(*ds, "fstrProductID"));
    MatNameEdt->setText(value(*ds, "fstrProductName"));
    // Uses the code just put into MatIdEdt, so this lookup must follow the setText above.
    const openingstock::MaterialUnit u = openingstock::MaterialUnitOf(CON(), MatIdEdt->text().trimmed());
    // Paper (a gram weight) is counted in sheets beside its unit; anything else in its unit twice.
    SlUnitLbl->setText(u.unit);
    JsUnitLbl->setText(u.gramWeight > 0 ? QStringLiteral("张") : u.unit);
    // The picker fills code and name but not the size, so typing goes on there.
    StyleEdt->setFocus();
}

void TStora_MatStorQtyCheckFrm::WhBtnClick()
{
    if (db::DataSet *ds = PickRegistered(QStringLiteral("TChoice_SelWarehousFrm")))
        WhNameEdt->setText(value(*ds, "WhName"));
}

// Runs at each edit of the sheet count and overwrites the quantity. It works one way only: typing
// a quantity leaves the sheets alone, and a later change of size takes effect when the sheets are
// edited again.
void TStora_MatStorQtyCheckFrm::convertSheets()
{
    bool ok = false;
    const double sheets = JsEdt->text().trimmed().toDouble(&ok);
    // An empty or half-typed count leaves the quantity untouched; OkBtnClick, by contrast, takes
    // an empty field as 0.
    if (!ok)
        return;
    const openingstock::MaterialUnit u = openingstock::MaterialUnitOf(CON(), MatIdEdt->text().trimmed());
    // An empty result means there is no conversion for this material, size or unit, and the typed
    // quantity stays.
    if (const auto q = openingstock::SheetsToQuantity(u.gramWeight, sheets, StyleEdt->text(), SlUnitLbl->text()))
        SlEdt->setText(number(*q));
}

void TStora_MatStorQtyCheckFrm::OkBtnClick()
{
    openingstock::MaterialRow row;
    // The second figure is checked only if the first passed, so the user sees one message at a
    // time and the focus stays on the field it names.
    if (!figure(JsEdt, QStringLiteral("库存(辅助数量)"), &row.sheets) || !figure(SlEdt, QStringLiteral("数量"), &row.quantity))
        return;
    row.material = MatIdEdt->text().trimmed();
    row.name = MatNameEdt->text().trimmed();
    row.style = StyleEdt->text().trimmed();
    row.warehouse = WhNameEdt->text().trimmed();
    row.sheetUnit = JsUnitLbl->text();
    row.unit = SlUnitLbl->text();
    // Code and warehouse are required in each operation, deleting included; name and size may be
    // empty.
    if (row.material.isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("物料代码")));
        return;
    }
    if (row.warehouse.isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("仓库名称")));
        return;
    }
    const int op = operation();
    openingstock::WriteMaterial(CON(), openingstock::Operation(op), row, QDateTime::currentDateTime());
    // After a change the dialog stays open and confirms, after a deletion it closes as accepted
    // because its row is gone, and after adding it stays open without a message.
    if (op == 1)
        ShowMsg(QStringLiteral("操作成功"));
    else if (op == 2)
        accept();
}

// ---------------------------------------------------------------- finished product

TStora_MatProductQtyCheckFrm::TStora_MatProductQtyCheckFrm(QWidget *parent) : TStora_QtyCheckBase(parent)
{
    setObjectName(QStringLiteral("Stora_MatProductQtyCheckFrm"));
    setWindowTitle(QStringLiteral("成品库存调整"));
    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    CustNameEdt = edit("CustNameEdt", this);
    CustBtn = pickButton("CustBtn", this);
    ProdIdEdt = edit("ProdIdEdt", this);
    ProdBtn = pickButton("ProdBtn", this);
    ProdNameEdt = edit("ProdNameEdt", this);
    StyleEdt = edit("StyleEdt", this);
    SlEdt = edit("SlEdt", this);
    // The starting unit is replaced by fillFrom or by the unit of the picked product.
    UnitLbl = label(QStringLiteral("吨"), this, "UnitLbl");
    int r = 0;
    grid->addWidget(label(QStringLiteral("客户名称"), this), r, 0);
    grid->addWidget(CustNameEdt, r, 1);
    grid->addWidget(CustBtn, r++, 2);
    grid->addWidget(label(QStringLiteral("印件编号"), this), r, 0);
    grid->addWidget(ProdIdEdt, r, 1);
    grid->addWidget(ProdBtn, r++, 2);
    grid->addWidget(label(QStringLiteral("印件名称"), this), r, 0);
    grid->addWidget(ProdNameEdt, r++, 1);
    grid->addWidget(label(QStringLiteral("印件规格"), this), r, 0);
    grid->addWidget(StyleEdt, r++, 1);
    grid->addWidget(label(QStringLiteral("库存数量"), this), r, 0);
    grid->addWidget(SlEdt, r, 1);
    grid->addWidget(UnitLbl, r++, 2);
    outer->addLayout(grid);
    outer->addWidget(buildButtons());
    connect(CustBtn, &QToolButton::clicked, this, [this] { CustBtnClick(); });
    connect(ProdBtn, &QToolButton::clicked, this, [this] { ProdBtnClick(); });
    applyOperation();
    FormCreate();
}

void TStora_MatProductQtyCheckFrm::fillFrom(const QVariantMap &row)
{
    // The customer id has no field on the window, so it is kept in a member next to the visible
    // name and must be set whenever the name is loaded.
    CustomerId = text(row, "fstrCustomerID");
    CustNameEdt->setText(text(row, "fstrCustomerName"));
    ProdIdEdt->setText(text(row, "fstrproductid"));
    ProdNameEdt->setText(text(row, "fstrproductNAME"));
    StyleEdt->setText(text(row, "fstrproductstyle"));
    SlEdt->setText(text(row, "qmjs"));
    UnitLbl->setText(text(row, "fstrProductUnit"));
    // Each opening starts on changing the row it was opened with.
    setOperation(1);
}

void TStora_MatProductQtyCheckFrm::applyOperation()
{
    // As in the material window, only adding may choose another row; the quantity stays editable
    // throughout.
    const bool adding = AddRb->isChecked();
    for (QLineEdit *e : {CustNameEdt, ProdIdEdt, ProdNameEdt, StyleEdt})
        e->setEnabled(adding);
    CustBtn->setVisible(adding);
    ProdBtn->setVisible(adding);
}

void TStora_MatProductQtyCheckFrm::CustBtnClick()
{
    db::DataSet *ds = PickRegistered(QStringLiteral("TChoice_CustomerFrm"));
    if (!ds)
        return;
    // Id and name are taken from the same picked row to keep them in step; the id, not the name,
    // is what OkBtnClick tests.
    CustomerId = value(*ds, "fstrCustomerID");
    CustNameEdt->setText(value(*ds, "fstrCustomerName"));
}

void TStora_MatProductQtyCheckFrm::ProdBtnClick()
{
    // The product picker lists the items of one customer, so a customer has to be there first.
    if (CustNameEdt->text().trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("请选择客户"));
        CustNameEdt->setFocus();
        return;
    }
    // The cast gives null if the registry returns no window or one of another class, and the click
    // then does nothing.
    auto *picker = qobject_cast<TChoice_Product1Frm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_Product1Frm")));
    if (!picker)
        return;
    // The customer must be set before openCustomerItems() is called, so that the list is opened
    // for the customer shown here and not for an earlier one.
    picker->CustomerId = CustomerId;
    picker->CustomerName = CustNameEdt->text().trimmed();
    picker->openCustomerItems();
    // The tests run from left to right: SelQry is used only once it is known to exist, and a row
    // is read only from an open query that has one.
    if (DialogService::current().execModal(picker) != QDialog::Accepted || !picker->SelQry || !picker->SelQry->isActive()
        || picker->SelQry->isEmpty())
        return;
    db::DataSet &ds = *picker->SelQry;
    ProdIdEdt->setText(value(ds, "fstrCpid"));
    ProdNameEdt->setText(value(ds, "fstrCpName"));
    StyleEdt->setText(value(ds, "fstrCpStyle"));
    UnitLbl->setText(value(ds, "fstrCpUnit"));
}

void TStora_MatProductQtyCheckFrm::OkBtnClick()
{
    openingstock::ProductRow row;
    if (!figure(SlEdt, QStringLiteral("库存数量"), &row.quantity))
        return;
    row.customerId = CustomerId;
    row.customerName = CustNameEdt->text().trimmed();
    row.product = ProdIdEdt->text().trimmed();
    row.name = ProdNameEdt->text().trimmed();
    row.style = StyleEdt->text().trimmed();
    row.unit = UnitLbl->text();
    // Tests the id instead of the visible name, so a name typed by hand without a picked customer
    // is refused.
    if (row.customerId.trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("请选择客户"));
        return;
    }
    if (row.product.isEmpty()) {
        ShowMsg(GetRequiredMsg(QStringLiteral("印件编号")));
        return;
    }
    const int op = operation();
    // The checks above come first because the write happens at once; there is no later step at
    // which the dialog could take it back.
    openingstock::WriteProduct(CON(), openingstock::Operation(op), row, QDateTime::currentDateTime());
    if (op == 1)
        ShowMsg(QStringLiteral("操作成功"));
    else if (op == 2)
        accept();
}

// Nothing is built here: each lambda creates its dialog when the registry calls it. The names are
// the keys by which other code asks for these windows, so they must stay as they are.
void RegisterStockAdjustmentWindows()
{
    RegisterWindow(QStringLiteral("TStora_MatStorQtyCheckFrm"), WindowKind::Edit,
                   [] { return new TStora_MatStorQtyCheckFrm; });
    RegisterWindow(QStringLiteral("TStora_MatProductQtyCheckFrm"), WindowKind::Edit,
                   [] { return new TStora_MatProductQtyCheckFrm; });
}
