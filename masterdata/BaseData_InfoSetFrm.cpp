#include "masterdata/BaseData_InfoSetFrm.h"
#include "masterdata/BaseData_BaseSet_Rules.h"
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
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The code tables the editor maintains, each with the only columns it may be opened on: the
// name, the code (empty: the table's key, numbered all the same) and the optional second column;
// the width of a generated code, and whether other tables refer to a row by its name rather than
// by its code (staff rows store the department and job post by name).
struct InfoTable
{
    const char *table;
    const char *name;
    const char *id;
    const char *second;
    const char *key;
    int width;
    bool usedByName;
};
const InfoTable kTables[] = {
    {"ProductSort", "ProductSortName", "Productsortid", "", "ProductSortID", 4, false},
    {"customersort", "CustomerSortName", "customersortid", "", "CustomerSortID", 4, false},
    {"Supplysort", "SupplySortName", "Supplysortid", "", "SupplySortID", 4, false},
    {"Department", "DeptName", "DeptCode", "", "DeptCode", 2, true},
    {"Zwb", "ZwName", "ZwCode", "", "ZwCode", 4, true},
    {"ClerkInfo", "fstrClerkName", "fstrClerkID", "fstrDepart", "fstrClerkID", 3, false},
    {"Bbtype", "fstrBbName", "fstrBbCode", "fdblHl", "fstrBbCode", 2, false},
    {"DeliverGood", "fstrDeliverName", "fstrDeliverId", "", "fstrDeliverId", 2, false},
    {"PaymentCondition", "PCName", "PCCode", "", "PCCode", 4, false},
    {"Base_CusSx", "fstrKhSxName", "FstrKhSxid", "", "FstrKhSxid", 2, false},
    {"SaleType", "fstrMachinName", "fstrMachinNo", "", "fstrMachinNo", 4, false},
    {"psort", "psortname", "psortid", "", "PsortId", 4, false},
    {"PreProcedure", "fstrGxName", "fstrGxId", "", "fstrGxId", 4, false},
    {"PressWork", "fstrGxName", "fstrGxId", "", "fstrGxId", 4, false},
    {"Sale_SaleMan", "fstrManName", "", "", "fstrManCode", 3, false},
};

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
    NameEdt = new QLineEdit(this);
    NameEdt->setObjectName(QStringLiteral("NameEdt"));
    edits->addWidget(NameEdt, 0, 1);
    SecondLbl = new QLabel(this);
    edits->addWidget(SecondLbl, 1, 0);
    SecondEdt = new QLineEdit(this);
    SecondEdt->setObjectName(QStringLiteral("SecondEdt"));
    edits->addWidget(SecondEdt, 1, 1);
    outer->addLayout(edits);
    auto *buttons = new QHBoxLayout;
    AddBtn = button(QStringLiteral("增加"), "AddBtn", this);
    EditBtn = button(QStringLiteral("修改"), "EditBtn", this);
    DelBtn = button(QStringLiteral("删除"), "DelBtn", this);
    CloseBtn = button(QStringLiteral("关闭"), "CloseBtn", this);
    buttons->addWidget(AddBtn);
    buttons->addWidget(EditBtn);
    buttons->addWidget(DelBtn);
    buttons->addStretch();
    buttons->addWidget(CloseBtn);
    outer->addLayout(buttons);
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(InfoGrd, &widgets::DataGrid::cellPressed, this, [this] { showCurrent(); });
    FormCreate();
}

bool TBaseData_InfoSetFrm::LoadTable()
{
    TitleLbl->setText(Title + QStringLiteral("列表"));
    NameLbl->setText(NameCaption);
    InfoGrd->clearColumns();
    if (TableName.isEmpty()) {
        // Opened without a table (from the window list): nothing to edit.
        InfoQry->close();
        showCurrent();
        return false;
    }
    const InfoTable *t = findTable(TableName, NameField, IdField, SecondField);
    // Only the known tables on their own columns: these names become part of the statements.
    if (!t) {
        InfoQry->close();
        m_tableIndex = -1;
        ShowMsg(QStringLiteral("无效的信息表: %1").arg(TableName));
        return false;
    }
    m_tableIndex = int(t - kTables);
    // The table's own spelling from here on.
    NameField = QLatin1String(t->name);
    if (!SecondField.isEmpty())
        SecondField = QLatin1String(t->second);
    m_keyField = QLatin1String(t->key);
    m_codeWidth = t->width;
    m_inUseByName = t->usedByName;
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
    showCurrent();
    return true;
}

void TBaseData_InfoSetFrm::closeEvent(QCloseEvent *event)
{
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
    NameEdt->setFocus();
}

void TBaseData_InfoSetFrm::showCurrent()
{
    const bool has = InfoQry->isActive() && !InfoQry->isEmpty();
    NameEdt->setText(has ? InfoQry->value(NameField).toString() : QString());
    SecondEdt->setText(has && !SecondField.isEmpty() ? InfoQry->value(SecondField).toString() : QString());
}

bool TBaseData_InfoSetFrm::currentRowInUse()
{
    if (InUseKind <= 0)
        return false;
    const QString name = InfoQry->value(NameField).toString();
    const QString ref = m_inUseByName ? name : InfoQry->value(m_keyField).toString();
    if (!IsRecordInUse(ref, InUseKind))
        return false;
    ShowMsg(GetInUseMsg(name));
    return true;
}

bool TBaseData_InfoSetFrm::typedValuesOk(const QString &name, const QVariant &keepId)
{
    if (name.isEmpty()) {
        ShowMsg(GetRequiredMsg(NameCaption));
        NameEdt->setFocus();
        return false;
    }
    if (!SecondField.isEmpty() && SecondEdt->text().trimmed().isEmpty()) {
        ShowMsg(GetRequiredMsg(SecondCaption));
        SecondEdt->setFocus();
        return false;
    }
    // The name is the row's name for every list that offers it: it stays unique. A row keeps its
    // own name when only its second value changes.
    auto r = CON().exec(infoset::KeyOfNameSql()
                            .arg(m_keyField, QLatin1String(kTables[m_tableIndex].table), NameField),
                        {{QStringLiteral("name"), name}});
    while (r.next()) {
        if (keepId.isValid() && r.value(0).toString() == keepId.toString())
            continue;
        ShowMsg(GetDuplicateMsg(name));
        NameEdt->setFocus();
        return false;
    }
    return true;
}

bool TBaseData_InfoSetFrm::AddBtnClick()
{
    if (!InfoQry->isActive() || m_tableIndex < 0)
        return false;
    const QString name = NameEdt->text().trimmed();
    if (!typedValuesOk(name, QVariant()))
        return false;
    const QString table = QLatin1String(kTables[m_tableIndex].table);
    QString code;
    {
        // The next code and the row in one transaction: another workstation adding meanwhile
        // waits, so two rows never draw the same code.
        db::Transaction tx(CON());
        // One above the highest numeric code, zero-padded; an empty table starts at zeros.
        qlonglong top = -1;
        auto r = CON().exec(infoset::KeysSql().arg(m_keyField, table));
        while (r.next()) {
            bool ok = false;
            const qlonglong n = r.value(0).toString().trimmed().toLongLong(&ok);
            if (ok)
                top = std::max(top, n);
        }
        r.finish();
        code = QString::number(top + 1).rightJustified(m_codeWidth, u'0');
        if (code.size() > m_codeWidth) {
            ShowMsg(QStringLiteral("编码已用完，不能再增加"));
            return false;
        }
        QVariantMap params{{QStringLiteral("id"), code}, {QStringLiteral("name"), name}};
        QString cols = m_keyField + u',' + NameField;
        QString vals = QStringLiteral(":id, :name");
        if (!SecondField.isEmpty()) {
            cols += u',' + SecondField;
            vals += QStringLiteral(", :second");
            params.insert(QStringLiteral("second"), SecondEdt->text().trimmed());
        }
        CON().execute(infoset::InsertSql().arg(table, cols, vals), params);
        tx.commit();
    }
    Reopen(*InfoQry);
    InfoQry->locate(m_keyField, code);
    return true;
}

bool TBaseData_InfoSetFrm::EditBtnClick()
{
    if (!InfoQry->isActive() || InfoQry->isEmpty() || m_tableIndex < 0)
        return false;
    const QString name = NameEdt->text().trimmed();
    if (currentRowInUse())
        return false;
    const QVariant id = InfoQry->value(m_keyField);
    if (!typedValuesOk(name, id))
        return false;
    QVariantMap params{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
    const QString sets = infoset::UpdateSets(NameField, SecondField);
    if (!SecondField.isEmpty())
        params.insert(QStringLiteral("second"), SecondEdt->text().trimmed());
    CON().execute(infoset::UpdateSql()
                      .arg(QLatin1String(kTables[m_tableIndex].table), sets, m_keyField),
                  params);
    Reopen(*InfoQry);
    InfoQry->locate(m_keyField, id);
    return true;
}

bool TBaseData_InfoSetFrm::DelBtnClick()
{
    if (!InfoQry->isActive() || InfoQry->isEmpty() || m_tableIndex < 0)
        return false;
    if (currentRowInUse())
        return false;
    // A work assignment is a machine: the documents naming it keep it.
    if (same(QLatin1String(kTables[m_tableIndex].table), "SaleType")) {
        const QString refusal = baseset::MachineDeleteRefusal(CON(), InfoQry->value(NameField).toString());
        if (!refusal.isEmpty()) {
            ShowMsg(refusal);
            return false;
        }
    }
    if (!AskYesNo(QStringLiteral("确定删除吗？")))
        return false;
    CON().execute(infoset::DeleteSql().arg(QLatin1String(kTables[m_tableIndex].table), m_keyField),
                  {{QStringLiteral("id"), InfoQry->value(m_keyField)}});
    Reopen(*InfoQry);
    showCurrent();
    return true;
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
