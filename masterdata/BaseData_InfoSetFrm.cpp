#include "masterdata/BaseData_InfoSetFrm.h"
#include "masterdata/BaseData_BaseSet_Rules.h"
#include "core/AppErrorHandler.h"
#include "masterdata/BaseData_InfoSet_Rules.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/FormOpener.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The code tables the editor maintains, each with the only columns it may be opened on: the
// name, the code (empty: the table's key, numbered all the same) and the optional second column,
// and whether other tables refer to a row by its name rather than by its code (staff rows store
// the department and job post by name), and the in-use check that keeps a row other records use
// (0: none).
struct InfoTable
{
    const char *table;
    const char *name;
    const char *id;
    const char *second;
    const char *key;
    bool usedByName;
    int inUse;
};
const InfoTable kTables[] = {
    {"ProductSort", "ProductSortName", "Productsortid", "", "ProductSortID", false, 6},
    {"customersort", "CustomerSortName", "customersortid", "", "CustomerSortID", false, 5},
    {"Supplysort", "SupplySortName", "Supplysortid", "", "SupplySortID", false, 7},
    {"Department", "DeptName", "DeptCode", "", "DeptCode", true, 9},
    {"Zwb", "ZwName", "ZwCode", "", "ZwCode", true, 10},
    {"ClerkInfo", "fstrClerkName", "fstrClerkID", "fstrDepart", "fstrClerkID", false, 4},
    {"Bbtype", "fstrBbName", "fstrBbCode", "fdblHl", "fstrBbCode", false, 0},
    {"DeliverGood", "fstrDeliverName", "fstrDeliverId", "", "fstrDeliverId", false, 0},
    {"PaymentCondition", "PCName", "PCCode", "", "PCCode", false, 0},
    {"Base_CusSx", "fstrKhSxName", "FstrKhSxid", "", "FstrKhSxid", false, 0},
    {"SaleType", "fstrMachinName", "fstrMachinNo", "", "fstrMachinNo", false, 0},
    {"psort", "psortname", "psortid", "", "PsortId", false, 0},
    {"PreProcedure", "fstrGxName", "fstrGxId", "", "fstrGxId", false, 0},
    {"PressWork", "fstrGxName", "fstrGxId", "", "fstrGxId", false, 0},
    {"Sale_SaleMan", "fstrManName", "", "", "fstrManCode", false, 0},
};

// A new code is at least this wide; codes stored shorter by earlier versions stay as they are.
constexpr int kCodeWidth = 4;

bool same(const QString &a, const char *b)
{
    return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The set the caller names, or null: the sales staff's call names its table with a trailing blank
// and no code column; the code column may be left empty or named by the table's key.
const InfoTable *findTable(const QString &name, const QString &nameField, const QString &idField, const QString &secondField)
{
    for (const InfoTable &t : kTables)
        if (same(name, t.table) && same(nameField, t.name) && (idField.isEmpty() || same(idField, t.id) || same(idField, t.key))
            && (secondField.isEmpty() || same(secondField, t.second)))
            return &t;
    return nullptr;
}

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QPointer<TBaseData_InfoSetFrm> s_infoSet;
} // namespace

TBaseData_InfoSetFrm::TBaseData_InfoSetFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("BaseData_InfoSetFrm"));
    setWindowTitle(QStringLiteral("信息设置"));
    resize(420, 420);
    auto *outer = new QVBoxLayout(this);
    TitleLbl = new QLabel(this);
    TitleLbl->setObjectName(QStringLiteral("TitleLbl"));
    outer->addWidget(TitleLbl);
    InfoQry = new db::Query(this);
    InfoQry->setObjectName(QStringLiteral("InfoQry"));
    InfoGrd = new widgets::DataGrid(this);
    InfoGrd->setObjectName(QStringLiteral("InfoGrd"));
    InfoGrd->setReadOnly(true);
    InfoGrd->setRowSelect(true);
    InfoGrd->setFooterVisible(false);
    InfoGrd->setAllowAppend(false);
    InfoGrd->setAllowInsert(false);
    InfoGrd->setAllowDelete(false);
    outer->addWidget(InfoGrd, 1);
    auto *edits = new QGridLayout;
    NameLbl = new QLabel(QStringLiteral("名称"), this);
    NameLbl->setObjectName(QStringLiteral("NameLbl"));
    edits->addWidget(NameLbl, 0, 0);
    NameEdt = new widgets::DbEdit(this);
    NameEdt->setObjectName(QStringLiteral("NameEdt"));
    NameEdt->setDataSet(InfoQry);
    edits->addWidget(NameEdt, 0, 1);
    SecondLbl = new QLabel(this);
    edits->addWidget(SecondLbl, 1, 0);
    SecondEdt = new widgets::DbEdit(this);
    SecondEdt->setObjectName(QStringLiteral("SecondEdt"));
    SecondEdt->setDataSet(InfoQry);
    edits->addWidget(SecondEdt, 1, 1);
    outer->addLayout(edits);
    auto *buttons = new QHBoxLayout;
    AddBtn = button(QStringLiteral("增加"), "AddBtn", this);
    DelBtn = button(QStringLiteral("删除"), "DelBtn", this);
    EditBtn = button(QStringLiteral("修改"), "EditBtn", this);
    SaveBtn = button(QStringLiteral("保存"), "SaveBtn", this);
    CancelBtn = button(QStringLiteral("取消"), "CancelBtn", this);
    CloseBtn = button(QStringLiteral("关闭"), "CloseBtn", this);
    for (QPushButton *b : {AddBtn, DelBtn, EditBtn, SaveBtn, CancelBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(CloseBtn);
    outer->addLayout(buttons);
    connect(AddBtn, &QPushButton::clicked, this, [this] { InfoQry->append(); });
    // The server refuses a row a document names meanwhile on another workstation: say so.
    connect(DelBtn, &QPushButton::clicked, this, [this] {
        try {
            DeleteRecordInTransaction(*InfoQry);
        } catch (...) {
            ReportApplicationException(std::current_exception());
        }
    });
    connect(EditBtn, &QPushButton::clicked, this, [this] { InfoQry->edit(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { store(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { InfoQry->cancel(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(InfoQry, &db::DataSet::stateChanged, this, [this] { followState(); });
    connect(InfoQry, &db::DataSet::rowsReset, this, [this] { followState(); });
    connect(InfoQry, &db::DataSet::currentChanged, this, [this] { followState(); });
    bindEvents();
    followState();
    FormCreate();
}

void TBaseData_InfoSetFrm::bindEvents()
{
    using Ev = db::DataSet::Event;
    InfoQry->on(Ev::NewRecord, [this](db::DataSet &ds) { ds.setValue(m_keyField, nextCode()); });
    InfoQry->on(Ev::AfterInsert, [this](db::DataSet &) {
        followState();
        NameEdt->setFocus();
    });
    InfoQry->on(Ev::BeforeEdit, [this](db::DataSet &) { refuseRowInUse(); });
    InfoQry->on(Ev::AfterEdit, [this](db::DataSet &) {
        followState();
        NameEdt->setFocus();
        NameEdt->selectAll();
    });
    InfoQry->on(Ev::BeforePost, [this](db::DataSet &) {
        if (!typedValuesOk())
            db::abort();
    });
    InfoQry->on(Ev::BeforeDelete, [this](db::DataSet &) {
        refuseRowInUse();
        // A work assignment is a machine: the documents naming it keep it.
        if (m_tableIndex >= 0 && same(QLatin1String(kTables[m_tableIndex].table), "SaleType")) {
            const QString refusal = baseset::MachineDeleteRefusal(CON(), InfoQry->value(NameField).toString());
            if (!refusal.isEmpty()) {
                ShowMsg(refusal);
                db::abort();
            }
        }
        if (!AskYesNo(QStringLiteral("确定删除吗？")))
            db::abort();
        WriteOperationLog(QStringLiteral("删除") + Title + QStringLiteral("：") + InfoQry->value(NameField).toString().trimmed());
    });
}

void TBaseData_InfoSetFrm::followState()
{
    const bool open = InfoQry->isActive() && m_tableIndex >= 0;
    const bool editing = open && InfoQry->isEditing();
    const bool hasRow = open && !InfoQry->isEmpty();
    NameEdt->setEnabled(editing);
    SecondEdt->setEnabled(editing);
    AddBtn->setEnabled(open && !editing);
    DelBtn->setEnabled(hasRow && !editing);
    EditBtn->setEnabled(hasRow && !editing);
    SaveBtn->setEnabled(editing);
    CancelBtn->setEnabled(editing);
    InfoGrd->setEnabled(!editing);
}

bool TBaseData_InfoSetFrm::LoadTable()
{
    if (InfoQry->isActive() && InfoQry->isEditing())
        InfoQry->cancel();
    TitleLbl->setText(Title + QStringLiteral("列表"));
    NameLbl->setText(NameCaption);
    InfoGrd->clearColumns();
    NameEdt->setDataField(QString());
    SecondEdt->setDataField(QString());
    m_tableIndex = -1;
    if (TableName.isEmpty()) {
        // Opened without a table (from the window list): nothing to edit.
        InfoQry->close();
        followState();
        return false;
    }
    const InfoTable *t = findTable(TableName, NameField, IdField, SecondField);
    // Only the known tables on their own columns: these names become part of the statements.
    if (!t) {
        InfoQry->close();
        followState();
        ShowMsg(QStringLiteral("无效的信息表: %1").arg(TableName));
        return false;
    }
    m_tableIndex = int(t - kTables);
    // The table's own spelling from here on.
    NameField = QLatin1String(t->name);
    if (!SecondField.isEmpty())
        SecondField = QLatin1String(t->second);
    m_keyField = QLatin1String(t->key);
    m_inUseByName = t->usedByName;
    // A caller that passes no check (a list's category button) still keeps the rows in use.
    if (InUseKind <= 0)
        InUseKind = t->inUse;
    InfoGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    InfoGrd->addColumn(NameField, NameCaption, 180);
    SecondLbl->setText(SecondCaption);
    SecondLbl->setVisible(!SecondField.isEmpty());
    SecondEdt->setVisible(!SecondField.isEmpty());
    if (!SecondField.isEmpty())
        InfoGrd->addColumn(SecondField, SecondCaption, 100);
    SetDataSetSQL(*InfoQry, infoset::ListSql().arg(QLatin1String(t->table), m_keyField));
    Reopen(*InfoQry);
    InfoGrd->setDataSet(InfoQry);
    NameEdt->setDataField(NameField);
    if (!SecondField.isEmpty())
        SecondEdt->setDataField(SecondField);
    followState();
    return true;
}

void TBaseData_InfoSetFrm::closeEvent(QCloseEvent *event)
{
    // A row added or changed and not stored is dropped with the window.
    if (InfoQry->isActive() && InfoQry->isEditing())
        InfoQry->cancel();
    // A later call that passes fewer values does not inherit these.
    SecondCaption.clear();
    SecondField.clear();
    IdField.clear();
    InUseKind = 0;
    TVazozodarir_FormatAllBillEdtFrm::closeEvent(event);
}

void TBaseData_InfoSetFrm::onFormShow()
{
    LoadTable();
    InfoGrd->setFocus();
}

void TBaseData_InfoSetFrm::refuseRowInUse()
{
    if (InUseKind <= 0)
        return;
    const QString name = InfoQry->value(NameField).toString();
    const QString ref = m_inUseByName ? name : InfoQry->value(m_keyField).toString();
    if (!IsRecordInUse(ref, InUseKind))
        return;
    ShowMsg(GetInUseMsg(name));
    db::abort();
}

QString TBaseData_InfoSetFrm::nextCode()
{
    return infoset::NextCode(CON(), QLatin1String(kTables[m_tableIndex].table), m_keyField, kCodeWidth);
}

bool TBaseData_InfoSetFrm::typedValuesOk()
{
    const QString name = NameEdt->text().trimmed();
    if (name.isEmpty()) {
        ShowMsg(GetRequiredMsg(NameLbl->text()));
        NameEdt->setFocus();
        return false;
    }
    if (!SecondField.isEmpty() && SecondEdt->text().trimmed().isEmpty()) {
        ShowMsg(GetRequiredMsg(SecondLbl->text()));
        SecondEdt->setFocus();
        return false;
    }
    // The name is the row's name for every list that offers it: it stays unique. A row keeps its
    // own name when only its second value changes.
    const bool inserting = InfoQry->state() == db::DataSet::State::Insert;
    const QString ownKey = inserting ? QString() : InfoQry->value(m_keyField).toString();
    auto r = CON().exec(infoset::KeyOfNameSql().arg(m_keyField, QLatin1String(kTables[m_tableIndex].table), NameField),
                        {{QStringLiteral("name"), name}});
    while (r.next()) {
        if (!inserting && r.value(0).toString() == ownKey)
            continue;
        ShowMsg(GetDuplicateMsg(name));
        NameEdt->setFocus();
        return false;
    }
    if (InfoQry->value(NameField).toString() != name)
        InfoQry->setValue(NameField, name);
    return true;
}

void TBaseData_InfoSetFrm::store()
{
    if (!InfoQry->isActive() || !InfoQry->isEditing() || !typedValuesOk())
        return;
    // The code shown since 增加 may have been taken meanwhile: it is drawn again as the row goes
    // in, in one transaction with it, under the table's lock, so another workstation adding at the
    // same moment waits and draws after it. Nothing asks the user anything while it is open.
    db::Transaction tx(CON());
    if (InfoQry->state() == db::DataSet::State::Insert) {
        infoset::LockForNewCode(CON(), QLatin1String(kTables[m_tableIndex].table), m_keyField);
        InfoQry->setValue(m_keyField, nextCode());
    }
    if (!InfoQry->post())
        return;
    tx.commit();
}

TBaseData_InfoSetFrm *EnsureInfoSetForm()
{
    if (!s_infoSet)
        s_infoSet = new TBaseData_InfoSetFrm;
    return s_infoSet.data();
}

void ShowInfoSetForm(const QString &table, const QString &title, const QString &nameCaption, const QString &nameField,
                     const QString &secondCaption, const QString &secondField, const QString &idField, int inUseKind)
{
    TBaseData_InfoSetFrm *f = EnsureInfoSetForm();
    f->TableName = table;
    f->Title = title;
    f->NameCaption = nameCaption;
    f->NameField = nameField;
    f->SecondCaption = secondCaption;
    f->SecondField = secondField;
    f->IdField = idField;
    f->InUseKind = inUseKind;
    QPointer<QWidget> form(f);
    ShowFormModal([] { return static_cast<QWidget *>(new TBaseData_InfoSetFrm); }, form);
}
