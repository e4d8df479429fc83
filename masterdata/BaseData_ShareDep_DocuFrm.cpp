/*
 * Lets the user keep the list of departments that share one fee. The stored list is read and
 * changed through the baseset functions, while DepDs is only an in-memory copy that feeds the grid
 * and is emptied and refilled after each change. ShowShareDepartments sets FeeName and then opens
 * the window; showing it runs load(), which reads the list for that fee. Adding a department
 * reloads from the database, whereas deleting one rebuilds the list from the copy.
 */
#include "masterdata/BaseData_ShareDep_DocuFrm.h"
#include "core/CommonSql.h"
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_BaseSet_Rules.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DropDowns.h"
#include "platform/widgets/EditButtonKeys.h"
#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TBaseData_ShareDep_DocuFrm::TBaseData_ShareDep_DocuFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("BaseData_ShareDep_DocuFrm"));
    setWindowTitle(QStringLiteral("分摊部门"));
    resize(360, 380);
    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("部门"), this), 0, 0);
    DepartEdt = new QLineEdit(this);
    DepartEdt->setObjectName(QStringLiteral("DepartEdt"));
    DepartEdt->setReadOnly(true); // chosen from the drop-down only
    g->addWidget(DepartEdt, 0, 1);
    DepartBtn = new QToolButton(this);
    DepartBtn->setObjectName(QStringLiteral("DepartBtn"));
    DepartBtn->setText(QStringLiteral("…"));
    g->addWidget(DepartBtn, 0, 2);
    AddBtn = new QPushButton(QStringLiteral("增加"), this);
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    AddBtn->setAutoDefault(false);
    g->addWidget(AddBtn, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("部门列表"), this), 1, 0, 1, 4);
    DepDs = new db::DataSet(this);
    DepDs->setObjectName(QStringLiteral("DepDs"));
    DepDs->addField(QStringLiteral("fstrDepartName"), QMetaType::QString);
    DepDs->open();
    DepGrd = new widgets::DataGrid(this);
    DepGrd->setObjectName(QStringLiteral("DepGrd"));
    DepGrd->setReadOnly(true);
    DepGrd->setRowSelect(true);
    DepGrd->setFooterVisible(false);
    DepGrd->setAllowAppend(false);
    DepGrd->setAllowInsert(false);
    DepGrd->setAllowDelete(false);
    DepGrd->addColumn(QStringLiteral("fstrDepartName"), QStringLiteral("分摊部门名称"), 220);
    DepGrd->setDataSet(DepDs);
    DepGrd->setContextMenuPolicy(Qt::ActionsContextMenu);
    N1 = new QAction(QStringLiteral("删除"), DepGrd);
    N1->setObjectName(QStringLiteral("N1"));
    DepGrd->addAction(N1);
    g->addWidget(DepGrd, 2, 0, 1, 4);
    DropDown = new widgets::DropDownList(this);
    DropDown->setObjectName(QStringLiteral("DeptDropDown"));
    connect(DropDown, &widgets::DropDownList::accepted, this, [this](int, const QString &text) { DepartEdt->setText(text); });
    // The department comes from the drop-down: F2 opens it, a character typed says so.
    widgets::openWithKeys(DepartEdt, DepartBtn);
    // The names are read again at each click, so the drop-down follows the present department
    // table, and the text already in the box is passed along with them.
    connect(DepartBtn, &QToolButton::clicked, this, [this] {
        DropDown->setItems(baseset::DepartmentNames(CON()), DepartEdt->text());
        DropDown->popup(QRect(DepartEdt->mapToGlobal(QPoint(0, 0)), DepartEdt->size()), DepartEdt->width(), 8);
    });
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(N1, &QAction::triggered, this, [this] { DeleteClick(); });
    FormCreate();
}

QStringList TBaseData_ShareDep_DocuFrm::departments() const
{
    QStringList out;
    for (int r = 0; r < DepDs->recordCount(); ++r)
        out << DepDs->valueAt(r, 0).toString();
    return out;
}

// Closing and reopening DepDs empties it, so the rows appended afterwards are exactly the names
// just read and none is listed twice.
void TBaseData_ShareDep_DocuFrm::load()
{
    const QStringList names = baseset::FeeDepartments(CON(), FeeName);
    DepDs->close();
    DepDs->open();
    for (const QString &n : names)
        DepDs->appendRecord({n});
    DepDs->first();
}

// The window is kept between showings, so the drop-down and the department chosen for the previous
// fee are cleared before the new fee is loaded.
void TBaseData_ShareDep_DocuFrm::onFormShow()
{
    DropDown->hide();
    DepartEdt->clear();
    load();
}

void TBaseData_ShareDep_DocuFrm::AddBtnClick()
{
    const QString name = DepartEdt->text().trimmed();
    // An empty box or a refused addition leaves the list and its current row as they are.
    if (name.isEmpty() || !baseset::AddFeeDepartment(CON(), FeeName, name))
        return;
    load();
    // load() ends on the first row, so the cursor is put back on the department just added.
    DepDs->locate(QStringLiteral("fstrDepartName"), name);
}

void TBaseData_ShareDep_DocuFrm::DeleteClick()
{
    if (DepDs->isEmpty())
        return;
    baseset::RemoveFeeDepartment(CON(), FeeName, DepDs->value(QStringLiteral("fstrDepartName")).toString());
    const QStringList before = departments();
    // Reloading would share an emptied fee among every department again at once: the list shows
    // what is left, and the next showing decides.
    const int at = DepDs->recNo() - 1;
    DepDs->close();
    DepDs->open();
    for (int i = 0; i < before.size(); ++i)
        if (i != at)
            DepDs->appendRecord({before.at(i)});
    DepDs->first();
}

void ShowShareDepartments(const QString &fee)
{
    const QString name = QStringLiteral("TBaseData_ShareDep_DocuFrm");
    auto *w = qobject_cast<TBaseData_ShareDep_DocuFrm *>(EnsureRegisteredWindow(name));
    if (!w)
        return;
    // The fee has to be set before the window opens, because onFormShow() loads the departments of
    // whatever FeeName holds then.
    w->FeeName = fee;
    OpenRegisteredWindow(name);
}
