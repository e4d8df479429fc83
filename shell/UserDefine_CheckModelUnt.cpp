/*
 * Builds the windows in which approval models and approval phases are listed, edited and picked,
 * and stores them through cached datasets. A model or phase is one master row; its initiators,
 * phases or approvers are detail rows held in a cache until the master posts, when the AfterPost
 * handler numbers and writes them. A change in a detail row puts the master into edit, so one save
 * covers both. Each list window shares the master dataset of its edit window, so the row selected
 * in the list is the record the edit window works on. The pickers give back a row whose values the
 * edit windows copy into the current detail row.
 */
#include "shell/UserDefine_CheckModelUnt.h"
#include "shell/UserDefine_Check_Rules.h"
#include "core/Approvals.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Dialect.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbComboBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbNumberEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/UiErrors.h"
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One bill type a model can apply to. The table of these drives the tick boxes, the defaults of a
// new model and the choice of condition texts, so a new type also needs its entry in the display
// order in the constructor and in ConditionTexts.
struct Kind
{
    // Serves as field name of CheckMBMaster and as object name of the tick box. ConditionTexts
    // compares it in lower case, but the display order in the constructor needs the exact
    // spelling.
    const char *flag;
    const char *text;
    // Indexes the group box array of the bill type page, so it has to stay within 0 to 2.
    int group; // 0 销售, 1 生产, 2 采购
};
// In the order the condition texts follow them (the first ticked one applies).
const Kind Kinds[] = {
    {"FbitCgOrder", "采购订单", 2},     {"FbitSHCgOrder", "采购入库", 2},  {"FbitCgTuiHuo", "采购退货", 2},
    {"FbitCgYFFaPiao", "采购发票", 2},  {"FbitSellBaoJia", "报价单", 0},   {"FbitSellOrder", "销售订单", 0},
    {"FbitSellJiaoHuo", "送货单", 0},   {"FbitSellFaPiao", "销售发票", 0}, {"FbitSellTuiHuo", "退货单", 0},
    {"FbitSellDaiPing", "发外加工", 1}, {"FbitCgDaiPing", "发外入库", 1},  {"fbitGzd", "印刷工单", 1},
    {"fbitLl", "生产领料", 1},
};
// Entry i-1 fills FstrItem of row i in a new model, which needs six entries. They stand only until
// the condition page is opened during editing; showConditions then writes the texts of the chosen
// bill type over them.
const char *const PresetTexts[] = {"偏离信用限额(%)", "偏离采购价(%)", "单价折扣(%)", "单据折扣(%)", "偏离报价(%)", "单据总额(元)"};

// Cached updates keep typed rows in memory until writeDetails applies them. That is needed because
// a new master has no number before its BeforePost, so its details could not be stored earlier.
// The key fields pair the master's number with the row order that writeDetails assigns.
db::Query *detailQuery(QObject *owner, const char *name, const QString &table, const QStringList &keys)
{
    auto *q = new db::Query(owner);
    q->setObjectName(QLatin1String(name));
    q->setUpdateTable(table);
    q->setKeyFields(keys);
    q->setCachedUpdates(true);
    return q;
}

// The connection is set at each opening and not at construction, so a window can be built before
// the database is connected. Old parameters are cleared after the new statement is set, so that
// none of an earlier opening is carried into this one.
void openQuery(db::Query &q, const QString &sql, const QVariantMap &params = {})
{
    q.close();
    q.setConnection(&CON());
    q.setSql(sql);
    q.clearParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
}

// Appending and deleting are allowed in the grid itself; what is typed there goes to the cached
// dataset, and followMaster carries the change to the master.
widgets::DataGrid *editGrid(QWidget *parent, const char *name, db::DataSet *ds)
{
    auto *g = new widgets::DataGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->setDataSet(ds);
    g->setFooterVisible(false);
    g->setAllowAppend(true);
    g->setAllowDelete(true);
    return g;
}

// A click arrives as the grid's editButtonClicked with the column index. Where a grid has two such
// columns, the handler tells them apart by field name, so columns can be moved without touching
// it.
void addPickButton(widgets::GridColumn *c)
{
    widgets::EditButton b;
    b.style = widgets::EditButtonStyle::Ellipsis;
    c->addEditButton(b);
}

// The last six characters of a number read as a number ("*" column of the lists).
void showSerial(widgets::GridColumn *c)
{
    // A number ending in 000012 is shown as 12. If the last six characters are not all digits, as
    // in A00012, the conversion fails and those six characters are shown as they are. Only the
    // display changes; the field keeps the full number.
    c->setTextHook([](int, const QVariant &v) {
        const QString s = v.toString().trimmed().right(6);
        bool ok = false;
        const qlonglong n = s.toLongLong(&ok);
        return ok ? QString::number(n) : s;
    });
}

// Makes the current row writable before a picker's values are set. An empty dataset gets a new
// row, a row already in edit or insert is left in that state, so values typed before the pick are
// kept.
void editRow(db::DataSet &ds)
{
    if (!ds.isEditing()) {
        if (ds.isEmpty())
            ds.append();
        else
            ds.edit();
    }
}

// Set while the details are written after the master's post.
bool g_writingDetails = false;

// A detail change puts the master into edit, so that saving writes the details with it.
void followMaster(db::DataSet &detail, db::DataSet &master)
{
    // The master is touched only from browse state: in edit or insert it will be saved anyway, and
    // an empty master has no row to edit. The flag holds this back while rows are written or
    // offered by code; otherwise writing the details after the master's post would put the master
    // straight back into edit.
    auto touch = [&master](db::DataSet &) {
        if (!g_writingDetails && master.isActive() && master.state() == db::DataSet::State::Browse && !master.isEmpty())
            master.edit();
    };
    // The Before events are used so that the master is already in edit when the detail row
    // changes. Deleting counts as a change too, since a removed row is also written only with the
    // next save of the master.
    detail.on(db::DataSet::Event::BeforeEdit, touch);
    detail.on(db::DataSet::Event::BeforeInsert, touch);
    detail.on(db::DataSet::Event::BeforeDelete, touch);
}

// Null, an empty text and a text of spaces count alike.
bool blank(const db::DataSet &ds, const QString &field)
{
    return ds.value(field).toString().trimmed().isEmpty();
}

// Stamps every cached detail row with the master's number and its order, drops rows that name
// nothing, and writes the cache.
void writeDetails(db::DataSet &ds, const QString &keyField, const QString &key, const QString &orderField,
                  const QStringList &contentFields)
{
    if (!ds.isActive())
        return;
    g_writingDetails = true;
    // The guard clears the flag on every way out, also when applyUpdates or a post throws. A flag
    // left set would stop later detail changes from putting the master into edit, in every window
    // of this unit, because the flag is shared.
    const auto done = qScopeGuard([] { g_writingDetails = false; });
    // A row still being typed is posted first, so that the passes below see its values and can
    // move between rows.
    if (ds.isEditing())
        ds.post();
    // Runs from the last row to the first, because a deletion moves up only the rows behind it,
    // which have been looked at already.
    for (int r = ds.recordCount() - 1; r >= 0; --r) {
        ds.moveTo(r);
        const bool empty = std::all_of(contentFields.begin(), contentFields.end(), [&](const QString &f) { return blank(ds, f); });
        if (empty)
            ds.deleteRecord();
    }
    // Numbers the rows from 1 without gaps, after the empty ones are gone. With rows ordered 1, 2,
    // 3 and the second one empty, the third becomes row 2 here and gets order 2. Rows whose master
    // number and order already fit are not edited, so they cause no update of their own.
    for (int r = 0; r < ds.recordCount(); ++r) {
        ds.moveTo(r);
        if (ds.value(keyField).toString() != key || ds.value(orderField).toInt() != r + 1) {
            ds.edit();
            ds.setValue(keyField, key);
            ds.setValue(orderField, r + 1);
            ds.post();
        }
    }
    ds.applyUpdates();
}

// Empty rows after the stored ones to type in (the grids have no add button); those left empty
// are dropped when the model is saved, and never put the model into edit.
void offerEmptyRows(db::DataSet &ds, int count)
{
    // The flag is set because append raises BeforeInsert, and followMaster would then put a model
    // that is only being looked at into edit.
    g_writingDetails = true;
    const auto done = qScopeGuard([] { g_writingDetails = false; });
    for (int i = 0; i < count; ++i) {
        ds.append();
        ds.post();
    }
    // Appending leaves the cursor on the last empty row; going back to the first row puts it on a
    // stored one if there is any.
    ds.first();
}

// The pointer is tested before it is used, so a window can be shown without a database; the
// callers then skip prepare and leave the datasets as they are.
bool connected()
{
    return CommonConnection() && CommonConnection()->isOpen();
}

// The value for true depends on the SQL dialect of the connection, so this is called from prepare
// and not from the constructor, where there may be no connection yet. chooseKind writes the same
// value when it sets a bill type itself.
void setFlagValues(widgets::DbCheckBox *b)
{
    b->setValues(db::dialect::trueFlag(CON().dialect()), 0);
}

// The model and phase windows carry 保存, 取消 and 删除 whatever the record's state: 保存 stores a
// changed record and closes (an untouched one just closes), and 取消 closes as the caption bar
// does, so a record still being entered is asked about instead of dropped.
void keepSaveOffered(TVazozodarir_BaseDataEdtFrm *w)
{
    // Called at construction, at each showing and at every state change of the data source, so the
    // two buttons keep this visibility whatever was set on them in between.
    w->AddBtn->hide();
    w->SaveBtn->show();
}

void offerSaveCancelDelete(TVazozodarir_BaseDataEdtFrm *w)
{
    w->cancelBtn->setText(QStringLiteral("取消"));
    // The link to CloseAct is cut before the new one is made; with both in place one click would
    // run the action and close the window as well.
    QObject::disconnect(w->cancelBtn, &QPushButton::clicked, w->CloseAct, &QAction::trigger);
    QObject::connect(w->cancelBtn, &QPushButton::clicked, w, &QWidget::close);
    QObject::connect(w->EdtDbs, &TDataSource::stateChange, w, [w] { keepSaveOffered(w); });
    keepSaveOffered(w);
}

// The model and phase lists read their rows again on every showing and after each model or
// phase is edited, so they need no refresh: their two buttons are 增加 and 退出.
void addAndExitButtons(TVazozodarir_BaseDataListFrm &list)
{
    list.actNew->setText(QStringLiteral("增加"));
    // A tool button takes text, icon and click from its default action, so the refresh button
    // becomes the exit button and needs no handler of its own.
    list.sbtn_refresh->setDefaultAction(list.actExit);
}
} // namespace

// Returns six texts, one for each condition row by position, or an empty list for an unknown type.
// An empty text hides its row and a lone asterisk shows the row with its stored text. For fbitGzd
// only the first text is filled, so showConditions shows row 1 and hides rows 2 to 6. The flag is
// compared in lower case because the names in Kinds are not spelled uniformly.
QStringList ConditionTexts(const QString &kindFlag, bool followOrders, bool followJobTickets)
{
    const QString k = kindFlag.toLower();
    const QStringList purchase{"偏离最近采购价(%)", "偏离设定采购价(%)", "单据折扣(%)", "单据总额(元)"};
    if (k == QLatin1String("fbitcgorder"))
        return purchase + QStringList{"偏离工单数量", ""};
    if (k == QLatin1String("fbitshcgorder"))
        return purchase + QStringList{"偏离采购订单价格(%)", ""};
    if (k == QLatin1String("fbitcgtuihuo") || k == QLatin1String("fbitcgyffapiao"))
        return purchase + QStringList{"偏离采购入库价格(%)", ""};
    if (k == QLatin1String("fbitsellbaojia"))
        return {"偏离信用限额(元)", "单价折扣(%)", "单据总额(元)", "", "", ""};
    if (k == QLatin1String("fbitsellorder"))
        return {"偏离信用限额(元)", "偏离报价(%)", "单据折扣(%)", "单据总额(元)", "偏离最近销售价(%)", "特种客户,需要审核"};
    if (k == QLatin1String("fbitselljiaohuo")) {
        // The second follows what delivery notes are made from; job tickets win when both are on;
        // with neither the text stays as it was (an empty entry here means "unchanged").
        const QString second = followJobTickets ? QStringLiteral("偏离工艺单价格(%)")
                               : followOrders   ? QStringLiteral("偏离销售订单价格(%)")
                                                : QStringLiteral("*");
        return {"偏离信用限额(元)", second, "单据折扣(%)", "单据总额(元)", "偏离最近销售价(%)", "特种客户,需要审核"};
    }
    if (k == QLatin1String("fbitsellfapiao"))
        return {"偏离信用限额(元)", "偏离送货单价格(%)", "单据折扣(%)", "单据总额(元)", "偏离最近销售价(%)", "特种客户,需要审核"};
    if (k == QLatin1String("fbitselltuihuo"))
        return {"偏离信用限额(元)", "偏离送货单价格(%)", "单据折扣(%)", "单据总额(元)", "偏离最近销售价(%)", ""};
    if (k == QLatin1String("fbitselldaiping"))
        return {"偏离报价时价格(%)", "单据折扣(%)", "单据总额(元)", "", "", ""};
    if (k == QLatin1String("fbitcgdaiping"))
        return {"偏离发外加工单价", "偏离报价金额(%)", "单据折扣(%)", "单据总额(元)", "", ""};
    if (k == QLatin1String("fbitgzd"))
        return {"偏离成本金额(%)", "", "", "", "", ""};
    if (k == QLatin1String("fbitll"))
        return {"补料数大于(张)", "", "", "", "", ""};
    return {};
}

// ---------------------------------------------------------------- model window

TUserDefine_CheckModelFrm::TUserDefine_CheckModelFrm(QWidget *parent) : TVazozodarir_BaseDataEdtFrm(parent)
{
    // The window is put together in a fixed order: datasets, then the pages bound to them, then
    // the dataset events, and FormCreate last. No query is opened here; that waits for prepare or
    // locateModel, when there is a connection.
    setObjectName(QStringLiteral("TUserDefine_CheckModelFrm"));
    // The model and phase windows share the model list's help page.
    setProperty("helpTopic", QStringLiteral("UserDefine_CheckModelListFrm.htm"));
    setWindowTitle(QStringLiteral("审核模板"));
    resize(560, 440);
    MasterQry = new db::Query(this);
    MasterQry->setObjectName(QStringLiteral("MasterQry"));
    MasterQry->setUpdateTable(QStringLiteral("CheckMBMaster"));
    MasterQry->setKeyFields({QStringLiteral("MBD")});
    MasterQry->setSql(approvalmodel::ModelsSql());
    EdtDbs->setDataSet(MasterQry);
    UserQry = detailQuery(this, "UserQry", QStringLiteral("CheckMBUserDetail"), {QStringLiteral("MBD"), QStringLiteral("FintUserOrder")});
    LevelQry = detailQuery(this, "LevelQry", QStringLiteral("CheckMBLevelDetail"), {QStringLiteral("MBD"), QStringLiteral("FintLevelOrder")});
    // Both detail sets are tied to the master, so picking an initiator or deleting a phase is
    // enough to have the model saved.
    followMaster(*UserQry, *MasterQry);
    followMaster(*LevelQry, *MasterQry);

    // One name serves as object name and as data field, so it has to be the exact column name;
    // renaming a control here would unbind it. The same goes for the tick boxes below.
    auto dbEdit = [this](const char *name, QWidget *parent) {
        auto *e = new widgets::DbEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->setDataSet(MasterQry);
        e->setDataField(QLatin1String(name));
        return e;
    };
    auto dbCheck = [this](const char *name, const QString &text, QWidget *parent) {
        auto *b = new widgets::DbCheckBox(text, parent);
        b->setObjectName(QLatin1String(name));
        b->setDataSet(MasterQry);
        b->setDataField(QLatin1String(name));
        return b;
    };
    fstrMBName = dbEdit("fstrMBName", this);
    FstrMBNote = dbEdit("FstrMBNote", this);
    FbitJiHuo = dbCheck("FbitJiHuo", QStringLiteral("激活"), this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // 创建者
    auto *userPage = new QWidget;
    auto *userLayout = new QVBoxLayout(userPage);
    userLayout->addWidget(new QLabel(QStringLiteral("发起人:")));
    UserGrd = editGrid(userPage, "UserGrd", UserQry);
    UserGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    addPickButton(UserGrd->addColumn(QStringLiteral("FstrUserName"), QStringLiteral("用户"), 160));
    addPickButton(UserGrd->addColumn(QStringLiteral("FstrDepartMent"), QStringLiteral("部门"), 160));
    connect(UserGrd, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        widgets::guarded([&] {
            if (UserGrd->column(column)->fieldName() == QLatin1String("FstrUserName"))
                pickStaff();
            else
                pickDepartment(UserQry, QStringLiteral("FstrDepartMent"));
        });
    });
    userLayout->addWidget(UserGrd, 1);
    PageControl1->addTab(userPage, QStringLiteral("创建者"));
    // 凭证
    auto *kindPage = new QWidget;
    auto *kindLayout = new QHBoxLayout(kindPage);
    QGroupBox *groups[3] = {new QGroupBox(QStringLiteral("销售")), new QGroupBox(QStringLiteral("生产")),
                            new QGroupBox(QStringLiteral("采购"))};
    QVBoxLayout *groupLayouts[3];
    for (int g = 0; g < 3; ++g) {
        groupLayouts[g] = new QVBoxLayout(groups[g]);
        kindLayout->addWidget(groups[g]);
    }
    // Shown in the order of the three columns; KindBoxes keeps the order of Kinds.
    for (int i = 0; i < int(std::size(Kinds)); ++i) {
        auto *b = dbCheck(Kinds[i].flag, QString::fromUtf8(Kinds[i].text), groups[Kinds[i].group]);
        KindBoxes << b;
        // The clicked signal comes from the user and not from setChecked, so moving to another
        // model, which changes the boxes by code, does not run chooseKind. Unticking a box does
        // not run it either, so a model can be left without a bill type; the condition page then
        // refuses to open.
        connect(b, &QCheckBox::clicked, this, [this, i](bool on) {
            if (on)
                widgets::guarded([&] { chooseKind(i); });
        });
    }
    // The boxes were created in the order of Kinds, and only their place in the layout follows
    // this list. Each name is looked up by exact spelling, and a type missing here would have a
    // box that is never put into the layout.
    for (const char *flag : {"FbitSellBaoJia", "FbitSellOrder", "FbitSellJiaoHuo", "FbitSellTuiHuo", "FbitSellFaPiao",
                             "FbitSellDaiPing", "FbitCgDaiPing", "fbitGzd", "fbitLl", "FbitCgOrder", "FbitSHCgOrder",
                             "FbitCgTuiHuo", "FbitCgYFFaPiao"})
        for (int i = 0; i < int(std::size(Kinds)); ++i)
            if (qstrcmp(Kinds[i].flag, flag) == 0)
                groupLayouts[Kinds[i].group]->addWidget(KindBoxes[i]);
    for (auto *l : groupLayouts)
        l->addStretch();
    PageControl1->addTab(kindPage, QStringLiteral("凭证"));
    // 阶段
    auto *levelPage = new QWidget;
    auto *levelLayout = new QVBoxLayout(levelPage);
    LevelGrd = editGrid(levelPage, "LevelGrd", LevelQry);
    LevelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    auto *phaseCol = LevelGrd->addColumn(QStringLiteral("FstrLevel"), QStringLiteral("阶段"), 160);
    phaseCol->setReadOnly(true);
    addPickButton(phaseCol);
    LevelGrd->addColumn(QStringLiteral("FstrMemo"), QStringLiteral("备注"), 220);
    connect(LevelGrd, &widgets::DataGrid::editButtonClicked, this, [this](int, int) { widgets::guarded([&] { pickPhase(); }); });
    LevelGrd->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LevelGrd, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu;
        QAction *del = menu.addAction(QStringLiteral("删除"));
        // A menu closed without a choice returns null, which equals no entry, so nothing is
        // deleted. The deletion stays in the cache until the model is saved.
        if (menu.exec(LevelGrd->mapToGlobal(pos)) == del && LevelQry->isActive() && !LevelQry->isEmpty())
            widgets::guarded([&] { LevelQry->deleteRecord(); });
    });
    levelLayout->addWidget(LevelGrd, 1);
    PageControl1->addTab(levelPage, QStringLiteral("阶段"));
    // 条件
    auto *condPage = new QWidget;
    auto *condLayout = new QVBoxLayout(condPage);
    auto *need = new QHBoxLayout;
    need->addWidget(new QLabel(QStringLiteral("批准需求")));
    NoConditionRbt = new QRadioButton(QStringLiteral("无"));
    NoConditionRbt->setObjectName(QStringLiteral("NoConditionRbt"));
    ConditionRbt = new QRadioButton(QStringLiteral("当下列条件满足时"));
    ConditionRbt->setObjectName(QStringLiteral("ConditionRbt"));
    need->addWidget(NoConditionRbt);
    need->addWidget(ConditionRbt);
    need->addStretch();
    condLayout->addLayout(need);
    ConditionPnl = new QWidget;
    ConditionPnl->setObjectName(QStringLiteral("ConditionPnl"));
    auto *grid = new QGridLayout(ConditionPnl);
    // The third column holds the comparison ("大于", "在范围内", …), and is titled so.
    const char *heads[] = {"选择", "条款", "比较", "值"};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(QString::fromUtf8(heads[c])), 0, c);
    // Field names count from 1 and the four control lists from 0: FbitChoose3, FstrItem3,
    // FstrCode3 and FstrValue3 belong to index 2 of the lists. Row 0 of the grid holds the
    // headings, which is why the same i serves as grid row.
    for (int i = 1; i <= 6; ++i) {
        auto *choose = dbCheck(qPrintable(QStringLiteral("FbitChoose%1").arg(i)), QString(), ConditionPnl);
        auto *item = dbEdit(qPrintable(QStringLiteral("FstrItem%1").arg(i)), ConditionPnl);
        // The text is set from the chosen bill type by showConditions; what the user enters is the
        // tick, the comparison and the value.
        item->setReadOnly(true);
        auto *code = new widgets::DbComboBox(ConditionPnl);
        code->setObjectName(QStringLiteral("FstrCode%1").arg(i));
        code->setDataSet(MasterQry);
        code->setDataField(QStringLiteral("FstrCode%1").arg(i));
        code->setItems(approval::Comparisons());
        auto *value = dbEdit(qPrintable(QStringLiteral("FstrValue%1").arg(i)), ConditionPnl);
        ChooseBoxes << choose;
        ItemEdits << item;
        CodeBoxes << code;
        ValueEdits << value;
        // A value that is no number is refused as the user leaves it, and stays to be mended.
        connect(value, &QLineEdit::editingFinished, this, [this, i] {
            // With false the check reads the text in the edit itself, and an empty value passes,
            // so the user can leave the field and fill it in later. The post repeats the check
            // with true.
            const QString refusal = conditionRefusal(i - 1, false);
            if (refusal.isEmpty())
                return;
            ShowMsg(refusal);
            ValueEdits[i - 1]->setFocus();
            ValueEdits[i - 1]->selectAll();
        });
        grid->addWidget(choose, i, 0);
        grid->addWidget(item, i, 1);
        grid->addWidget(code, i, 2);
        grid->addWidget(value, i, 3);
    }
    condLayout->addWidget(ConditionPnl);
    condLayout->addStretch();
    // Connected to one radio button only: its toggled signal comes both when it is switched on and
    // when the other button switches it off, so one handler covers both directions.
    connect(NoConditionRbt, &QRadioButton::toggled, ConditionPnl, [this](bool on) { ConditionPnl->setVisible(!on); });
    PageControl1->addTab(condPage, QStringLiteral("条件"));
    // The 条件 page refused without a bill type: the page shown stays.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        // Page 3 is the condition page because it is the fourth tab added; a tab put in before it
        // has to change this number. When the page is refused, the signal is blocked during the
        // way back so that this handler does not run again, and m_page still names the page that
        // was shown before.
        if (page == 3 && !showConditions()) {
            const QSignalBlocker quiet(PageControl1);
            PageControl1->setCurrentIndex(m_page);
            return;
        }
        m_page = page;
    });

    auto *head = new QFormLayout;
    head->addRow(QStringLiteral("名称"), fstrMBName);
    head->addRow(QStringLiteral("注释"), FstrMBNote);
    head->addRow(QString(), FbitJiHuo);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(PageControl1, 1);

    // A new model: inactive, no bill type, no condition, the preset condition texts.
    MasterQry->on(db::DataSet::Event::NewRecord, [](db::DataSet &ds) {
        for (const Kind &k : Kinds)
            ds.setValue(QLatin1String(k.flag), 0);
        ds.setValue(QStringLiteral("FbitJiHuo"), 0);
        ds.setValue(QStringLiteral("fbit1"), 0);
        for (int i = 1; i <= 6; ++i) {
            ds.setValue(QStringLiteral("FbitChoose%1").arg(i), 0);
            ds.setValue(QStringLiteral("FstrItem%1").arg(i), QString::fromUtf8(PresetTexts[i - 1]));
        }
    });
    // The new model has no number yet, so the details are asked for with an empty key and the rows
    // of the model shown before disappear from the grids. The rows offered for typing are added
    // afterwards.
    MasterQry->on(db::DataSet::Event::AfterInsert, [this](db::DataSet &) { loadDetails(); });
    // Abort stops the post and leaves the record in edit or insert, which is also what keeps the
    // window open after 保存. The checks come before the number is taken, so a refused save uses up
    // none.
    MasterQry->on(db::DataSet::Event::BeforePost, [this](db::DataSet &ds) {
        if (ds.value(QStringLiteral("fstrMBName")).toString().trimmed().isEmpty()) {
            ShowMsg(GetRequiredMsg(QStringLiteral("名称")));
            throw db::Abort();
        }
        // A ticked condition whose value does not read would keep the model from ever applying.
        for (int i = 0; i < 6; ++i) {
            const QString refusal = conditionRefusal(i, true);
            if (!refusal.isEmpty()) {
                ShowMsg(refusal);
                throw db::Abort();
            }
        }
        // The stored state is read from the database before the post overwrites it, because
        // AfterPost finds only the new value. A new model counts as inactive before, so saving one
        // with 激活 ticked is logged as an activation.
        m_wasActive = ds.state() != db::DataSet::State::Insert
                      && approvalmodel::ModelActive(CON(), ds.value(QStringLiteral("MBD")));
        if (ds.state() == db::DataSet::State::Insert)
            ds.setValue(QStringLiteral("MBD"), GetNextBillNo(QStringLiteral("MBD")));
    });
    // A model decides which bills wait for approval: its save, and its activation apart, is
    // logged once the model and its rows are written.
    MasterQry->on(db::DataSet::Event::AfterPost, [this](db::DataSet &ds) {
        // Runs after the post because the rows are stamped with the number that BeforePost has
        // just set. If writing them throws, the log entry below is not made.
        saveDetails();
        const bool active = ds.value(QStringLiteral("FbitJiHuo")).toInt() != 0;
        // Compares before and after: inactive to active gives 激活, active to inactive gives 停用, and
        // no difference gives 保存. The log text carries number and name, so the entry can still be
        // read after the model is deleted.
        WriteOperationLog((active == m_wasActive ? QStringLiteral("保存审核模板：")
                                                 : active ? QStringLiteral("激活审核模板：") : QStringLiteral("停用审核模板："))
                          + ds.value(QStringLiteral("MBD")).toString().trimmed() + u' '
                          + ds.value(QStringLiteral("fstrMBName")).toString().trimmed());
    });
    MasterQry->on(db::DataSet::Event::AfterDelete, [this](db::DataSet &) { WriteOperationLog(QStringLiteral("删除审核模板：") + m_deleting); });
    // Cancelling the master alone would leave changed detail rows in the caches, so both caches
    // are dropped with it.
    MasterQry->on(db::DataSet::Event::AfterCancel, [this](db::DataSet &) {
        UserQry->cancelUpdates();
        LevelQry->cancelUpdates();
    });
    // A model goes with its initiators and phases.
    MasterQry->on(db::DataSet::Event::BeforeDelete, [this](db::DataSet &ds) {
        // Number and name are kept in a member because AfterDelete, which logs them, runs when
        // this row is no longer the current one.
        m_deleting = ds.value(QStringLiteral("MBD")).toString().trimmed() + u' ' + ds.value(QStringLiteral("fstrMBName")).toString().trimmed();
        approvalmodel::DeleteModelDetails(CON(), ds.value(QStringLiteral("MBD")));
    });
    // A model or phase has no audit and no confirmation of its own.
    Checkbtn->hide();
    BtnOk->hide();
    // A model saved by 保存 is done with: the window closes (a refused save keeps it open).
    connect(SaveBtn, &QPushButton::clicked, this, [this] {
        if (MasterQry->isActive() && !MasterQry->isEditing())
            close();
    });
    offerSaveCancelDelete(this);
    // The viewport is watched and not the view, because a scroll area receives its mouse presses
    // there.
    UserGrd->view()->viewport()->installEventFilter(this);
    PageControl1->tabBar()->installEventFilter(this);
    // Entering the pages from the window's top (Tab, or a click on a control of a page) asks for
    // the name as a click on a page's tab does. Focus coming back from a message box or another
    // window is no entering.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // A null on either side means that the focus comes from or goes to another application. A
        // control of another window as the old one is a message box closing, and an old control
        // inside the pages means that the user was in them already. What is left is a move from
        // the top of this window into the pages.
        if (!now || !old || !isVisible() || old->window() != this || !PageControl1->isAncestorOf(now)
            || PageControl1->isAncestorOf(old))
            return;
        // A press into the initiator grid gives it the focus before the press arrives; the
        // press asks for the name itself (and puts the focus on it), so it is asked once.
        if (QGuiApplication::mouseButtons() != Qt::NoButton && UserGrd->isAncestorOf(now))
            return;
        // False leaves the focus where the user has just put it; the name is asked for but the
        // move is not undone.
        nameMissing(false);
    });
    FormCreate();
}

// Asks for the name only while the record is being edited or entered; a record merely looked at
// passes. The result says whether the question was put, which eventFilter uses to swallow the
// press that caused it.
bool TUserDefine_CheckModelFrm::nameMissing(bool focusName)
{
    if (!MasterQry->isActive() || !MasterQry->isEditing() || !blank(*MasterQry, QStringLiteral("fstrMBName")))
        return false;
    ShowMsg(GetRequiredMsg(QStringLiteral("名称")));
    if (focusName)
        fstrMBName->setFocus();
    return true;
}

bool TUserDefine_CheckModelFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The press into the grid is taken: the grid row stays as it was. A press on a page's
        // tab only asks; the page changes as it would.
        if (watched == UserGrd->view()->viewport() && nameMissing(true))
            return true;
        if (watched == PageControl1->tabBar())
            nameMissing(false);
    }
    // Events not answered above go on to the base class, so its own handling stays in force for
    // the watched objects.
    return TVazozodarir_BaseDataEdtFrm::eventFilter(watched, event);
}

void TUserDefine_CheckModelFrm::onFormShow()
{
    keepSaveOffered(this);
    if (connected())
        prepare();
}

void TUserDefine_CheckModelFrm::prepare()
{
    for (auto *b : KindBoxes)
        setFlagValues(b);
    for (auto *b : ChooseBoxes)
        setFlagValues(b);
    setFlagValues(FbitJiHuo);
    // An open master is left alone: locateModel or the list has already put it on the wanted
    // model, and opening it again would lose that position or a new record being entered.
    if (!MasterQry->isActive())
        openQuery(*MasterQry, approvalmodel::ModelsSql());
    PageControl1->setCurrentIndex(0);
    // Set by hand as well, because setCurrentIndex sends no signal when page 0 is already the
    // current one.
    m_page = 0;
    loadDetails();
}

// Reads the models again before searching, so one stored a moment ago is found. Moving the master
// does not load the details by itself, so they are loaded here; when the number is not found, they
// are left as they were and the result is false.
bool TUserDefine_CheckModelFrm::locateModel(const QString &mbd)
{
    openQuery(*MasterQry, approvalmodel::ModelsSql());
    if (!MasterQry->locate(QStringLiteral("MBD"), mbd.trimmed()))
        return false;
    loadDetails();
    return true;
}

// With an unknown number no window appears at all.
void TUserDefine_CheckModelFrm::showModel(const QString &mbd)
{
    if (locateModel(mbd))
        DialogService::current().execModal(this);
}

// Fills both detail sets for the master's current row, and with an empty key when there is none.
// The offered rows come after the stored ones: a model with two initiators shows seven rows, and
// those still empty are dropped by saveDetails.
void TUserDefine_CheckModelFrm::loadDetails()
{
    const QString mbd = MasterQry->isActive() && !MasterQry->isEmpty() ? MasterQry->value(QStringLiteral("MBD")).toString() : QString();
    openQuery(*UserQry, approvalmodel::ModelInitiatorsSql(), {{QStringLiteral("m"), mbd}});
    openQuery(*LevelQry, approvalmodel::ModelPhasesSql(), {{QStringLiteral("m"), mbd}});
    offerEmptyRows(*UserQry, 5);
    offerEmptyRows(*LevelQry, 5);
}

void TUserDefine_CheckModelFrm::saveDetails()
{
    const QString mbd = MasterQry->value(QStringLiteral("MBD")).toString();
    // An initiator row counts if it names a user or a department, so a department alone is enough.
    writeDetails(*UserQry, QStringLiteral("MBD"), mbd, QStringLiteral("FintUserOrder"),
                 {QStringLiteral("FstrUserName"), QStringLiteral("FstrDepartMent")});
    // A phase row counts only by fstr1, the phase number set by pickPhase. A row in which just a
    // remark was typed is therefore dropped on saving.
    writeDetails(*LevelQry, QStringLiteral("MBD"), mbd, QStringLiteral("FintLevelOrder"), {QStringLiteral("fstr1")});
}

// Makes the tick boxes act as a single choice. The master is put into edit first, since fields
// cannot be set in browse state; then every flag is written, the chosen one true and the others 0,
// so an earlier choice is taken back in the same step.
void TUserDefine_CheckModelFrm::chooseKind(int index)
{
    editRow(*MasterQry);
    for (int i = 0; i < int(std::size(Kinds)); ++i)
        MasterQry->setValue(QLatin1String(Kinds[i].flag), i == index ? db::dialect::trueFlag(CON().dialect()) : 0);
}

// Prepares the condition page for the model's bill type and returns whether it may be shown. It
// has to run at each entry, because the type may have been changed on the other page since.
bool TUserDefine_CheckModelFrm::showConditions()
{
    if (!MasterQry->isActive() || MasterQry->isEmpty())
        return false;
    QString flag;
    for (const Kind &k : Kinds) {
        if (MasterQry->value(QLatin1String(k.flag)).toInt() != 0) {
            flag = QLatin1String(k.flag);
            break;
        }
    }
    if (flag.isEmpty()) {
        ShowMsg(QStringLiteral("请凭证中选择单据"));
        return false;
    }
    bool any = false;
    for (int i = 1; i <= 6; ++i)
        any = any || MasterQry->value(QStringLiteral("FbitChoose%1").arg(i)).toInt() != 0;
    (any ? ConditionRbt : NoConditionRbt)->setChecked(true);
    // Set directly as well, since setChecked on a button that is already checked sends no toggled
    // signal.
    ConditionPnl->setVisible(any);
    // YbszCbm11 stands for delivery notes made from orders and YbszCbm12 for those made from job
    // tickets; the two arguments must keep this order. They matter only for the second text of
    // FbitSellJiaoHuo.
    const QStringList texts = ConditionTexts(flag, OptionOn(QStringLiteral("YbszCbm11")), OptionOn(QStringLiteral("YbszCbm12")));
    for (int i = 0; i < 6; ++i) {
        // Reading with value gives an empty text beyond the end of the list, so an unknown bill
        // type hides all six rows without an index check.
        const QString t = texts.value(i);
        const bool shown = !t.isEmpty();
        for (QWidget *w : {static_cast<QWidget *>(ChooseBoxes[i]), static_cast<QWidget *>(ItemEdits[i]),
                           static_cast<QWidget *>(CodeBoxes[i]), static_cast<QWidget *>(ValueEdits[i])})
            w->setVisible(shown);
        // The text is written only if the model is already being edited, so looking at the
        // conditions does not put it into edit; it then shows the stored texts. A hidden row keeps
        // the text it has.
        if (shown && t != QLatin1String("*") && MasterQry->isEditing())
            MasterQry->setValue(QStringLiteral("FstrItem%1").arg(i + 1), t);
    }
    return true;
}

// Returns the message to show for one condition, or an empty text if there is nothing to refuse.
// The index counts from 0. With saving set, the stored field values are judged and a ticked
// condition must be complete; without it, only an unreadable value is refused.
QString TUserDefine_CheckModelFrm::conditionRefusal(int index, bool saving) const
{
    if (!MasterQry->isActive() || MasterQry->isEmpty())
        return {};
    const QString n = QString::number(index + 1);
    const QString item = MasterQry->value(QStringLiteral("FstrItem") + n).toString().trimmed();
    const QString comparison = MasterQry->value(QStringLiteral("FstrCode") + n).toString().trimmed();
    // While the user is leaving the field, the dataset need not have the new text yet, so it is
    // taken from the edit.
    const QString value = saving ? MasterQry->value(QStringLiteral("FstrValue") + n).toString().trimmed()
                                 : ValueEdits[index]->text().trimmed();
    const bool chosen = MasterQry->value(QStringLiteral("FbitChoose") + n).toInt() != 0;
    if (value.isEmpty())
        return saving && chosen ? QStringLiteral("条件\"%1\"已选择,请输入它的值").arg(item) : QString();
    // Applies to unticked conditions too: they may lack a value or a comparison, but a value that
    // is present has to be readable even when the model is saved. How it is read depends on the
    // comparison, which is why the range comparisons get a message that asks for two numbers.
    if (!approval::ConditionValueReads(comparison, value)) {
        if (comparison == QStringLiteral("在范围内") || comparison == QStringLiteral("不在范围内"))
            return QStringLiteral("条件\"%1\"的值\"%2\"不是数值范围,请输入两个数字,例如 100~200").arg(item, value);
        return QStringLiteral("条件\"%1\"的值\"%2\"不是数字,请只输入数字,例如 1000(不带逗号和单位)").arg(item, value);
    }
    if (saving && chosen && comparison.isEmpty())
        return QStringLiteral("条件\"%1\"已选择,请选择它的编号(比较方式)").arg(item);
    return {};
}

void TUserDefine_CheckModelFrm::pickStaff()
{
    // The audit matches an initiator by the name of the user who audits the bill, so the
    // initiators are chosen among the users; the department is the staff record's of that name.
    if (db::DataSet *user = PickRegistered(QStringLiteral("TChoice_SelSysUserFrm"))) {
        const QString name = user->value(QStringLiteral("UserName")).toString();
        // Writes to the current grid row and overwrites it if it is filled. Going into edit here
        // also puts the model into edit through followMaster.
        editRow(*UserQry);
        UserQry->setValue(QStringLiteral("FstrUserName"), name);
        UserQry->setValue(QStringLiteral("FstrDepartMent"), approvalmodel::ClerkDepartment(CON(), name));
        // Posts into the cache only; the database gets the row when the model is saved. If the
        // pick gives no row, the grid stays untouched.
        UserQry->post();
    }
}

// Only the department is replaced; a user already named in the row stays.
void TUserDefine_CheckModelFrm::pickDepartment(db::Query *q, const QString &field)
{
    if (db::DataSet *dept = PickRegistered(QStringLiteral("TChoice_DepartmentFrm"))) {
        editRow(*q);
        q->setValue(field, dept->value(QStringLiteral("DeptName")));
        q->post();
    }
}

void TUserDefine_CheckModelFrm::pickPhase()
{
    if (db::DataSet *phase = PickRegistered(QStringLiteral("TChoice_CheckPhaseFrm"))) {
        editRow(*LevelQry);
        // The name is for display and the number in fstr1 is the link to the phase. Both are set
        // together, and as the phase column is read-only in the grid, a name without its number
        // cannot be typed.
        LevelQry->setValue(QStringLiteral("FstrLevel"), phase->value(QStringLiteral("fstrProcessName")));
        LevelQry->setValue(QStringLiteral("fstr1"), phase->value(QStringLiteral("CPD")));
        LevelQry->post();
    }
}

// ---------------------------------------------------------------- model list

TUserDefine_CheckModelListFrm::TUserDefine_CheckModelListFrm(QWidget *parent) : TVazozodarir_BaseDataListFrm(parent)
{
    setObjectName(QStringLiteral("TUserDefine_CheckModelListFrm"));
    // The model and phase windows share the model list's help page.
    setProperty("helpTopic", QStringLiteral("UserDefine_CheckModelListFrm.htm"));
    setWindowTitle(QStringLiteral("自定义审核模板"));
    resize(560, 400);
    // The edit window is fetched by its registered name while the list is being built, so it has
    // to be registered before the first list is created. If it is not found, the list is still
    // built, but without data and without a window for editing.
    auto *card = qobject_cast<TUserDefine_CheckModelFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckModelFrm")));
    if (card) {
        card->MasterQry->setConnection(CommonConnection());
        card->MasterQry->setSql(approvalmodel::ModelsSql());
        // List and edit window share one dataset and so one current row: moving in the grid
        // chooses the model to edit, and a change made in the window appears in the list without
        // being copied.
        DataSource1->setDataSet(card->MasterQry);
        EditForm = card;
    }
    BaseTable = QStringLiteral("CheckMBMaster");
    showSerial(DBGridEh1->addColumn(QStringLiteral("MBD"), QStringLiteral("*"), 40));
    DBGridEh1->addColumn(QStringLiteral("PicArr"), QString(), 16);
    DBGridEh1->addColumn(QStringLiteral("fstrMBName"), QStringLiteral("名称"), 180);
    DBGridEh1->addColumn(QStringLiteral("FstrMBNote"), QStringLiteral("注释"), 220);
    DBGridEh1->addColumn(QStringLiteral("FbitJiHuo"), QStringLiteral("激活"), 50)->setCheckBoxes(true);
    addAndExitButtons(*this);
    FormCreate();
}

// ---------------------------------------------------------------- phase window

TUserDefine_CheckPhaseListFrm::TUserDefine_CheckPhaseListFrm(QWidget *parent) : TVazozodarir_BaseDataEdtFrm(parent)
{
    // Works like the model window, with one detail set instead of two: the approvers are cached,
    // followMaster ties them to the phase, and the phase's AfterPost writes them.
    setObjectName(QStringLiteral("TUserDefine_CheckPhaseListFrm"));
    // The model and phase windows share the model list's help page.
    setProperty("helpTopic", QStringLiteral("UserDefine_CheckModelListFrm.htm"));
    setWindowTitle(QStringLiteral("审核阶段"));
    resize(480, 400);
    MasterQry = new db::Query(this);
    MasterQry->setObjectName(QStringLiteral("MasterQry"));
    MasterQry->setUpdateTable(QStringLiteral("CheckProcessMaster"));
    MasterQry->setKeyFields({QStringLiteral("CPD")});
    MasterQry->setSql(approvalmodel::PhasesSql());
    EdtDbs->setDataSet(MasterQry);
    DetailQry = detailQuery(this, "DetailQry", QStringLiteral("CheckProcessDetail"), {QStringLiteral("CPD"), QStringLiteral("fintOrder")});
    followMaster(*DetailQry, *MasterQry);
    // The control is passed in and returned with its own type, so the same binding serves the
    // plain edits and the number edit.
    auto dbEdit = [this](auto *e, const char *name) {
        e->setObjectName(QLatin1String(name));
        e->setDataSet(MasterQry);
        e->setDataField(QLatin1String(name));
        return e;
    };
    fstrProcessName = dbEdit(new widgets::DbEdit(this), "fstrProcessName");
    FstrProcessDescribe = dbEdit(new widgets::DbEdit(this), "FstrProcessDescribe");
    FdblNeedPeople = dbEdit(new widgets::DbNumberEdit(this), "FdblNeedPeople");
    EdtGrd = editGrid(this, "EdtGrd", DetailQry);
    EdtGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    auto *userCol = EdtGrd->addColumn(QStringLiteral("fstrUserName"), QStringLiteral("用户"), 140);
    // The name has to come from the picker because the row is identified by the user's id in
    // fstr1, which typing a name would not set.
    userCol->setReadOnly(true);
    addPickButton(userCol);
    addPickButton(EdtGrd->addColumn(QStringLiteral("FstrDepartment"), QStringLiteral("部门"), 140));
    connect(EdtGrd, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        widgets::guarded([&] {
            if (EdtGrd->column(column)->fieldName() == QLatin1String("fstrUserName"))
                pickUser();
            else
                pickDepartment();
        });
    });
    EdtGrd->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(EdtGrd, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu;
        QAction *add = menu.addAction(QStringLiteral("增加"));
        QAction *del = menu.addAction(QStringLiteral("删除"));
        QAction *chosen = menu.exec(EdtGrd->mapToGlobal(pos));
        widgets::guarded([&] {
            // The new row is not posted here; writeDetails posts it when the phase is saved and
            // drops it if it is still empty. A menu closed without a choice matches neither entry.
            if (chosen == add)
                DetailQry->append();
            else if (chosen == del && !DetailQry->isEmpty())
                DetailQry->deleteRecord();
        });
    });
    auto *head = new QFormLayout;
    head->addRow(QStringLiteral("阶段名称"), fstrProcessName);
    head->addRow(QStringLiteral("阶段描述"), FstrProcessDescribe);
    head->addRow(QStringLiteral("需要批准人数"), FdblNeedPeople);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(EdtGrd, 1);

    MasterQry->on(db::DataSet::Event::AfterInsert, [this](db::DataSet &) { loadDetails(); });
    MasterQry->on(db::DataSet::Event::BeforePost, [](db::DataSet &ds) {
        if (ds.value(QStringLiteral("fstrProcessName")).toString().trimmed().isEmpty()) {
            ShowMsg(GetRequiredMsg(QStringLiteral("名称")));
            throw db::Abort();
        }
        // Tests for a missing number and not for its size, so 0 counts as filled in.
        if (ds.fieldByName(QStringLiteral("FdblNeedPeople"))->isNull()) {
            ShowMsg(GetRequiredMsg(QStringLiteral("批准人数")));
            throw db::Abort();
        }
        // The number is taken after both checks and only for a new phase; an existing one keeps
        // its number, by which models refer to it.
        if (ds.state() == db::DataSet::State::Insert)
            ds.setValue(QStringLiteral("CPD"), GetNextBillNo(QStringLiteral("CPD")));
    });
    MasterQry->on(db::DataSet::Event::AfterPost, [this](db::DataSet &ds) {
        saveDetails();
        WriteOperationLog(QStringLiteral("保存审核阶段：") + ds.value(QStringLiteral("CPD")).toString().trimmed() + u' '
                          + ds.value(QStringLiteral("fstrProcessName")).toString().trimmed());
    });
    MasterQry->on(db::DataSet::Event::AfterDelete, [this](db::DataSet &) { WriteOperationLog(QStringLiteral("删除审核阶段：") + m_deleting); });
    MasterQry->on(db::DataSet::Event::AfterCancel, [this](db::DataSet &) { DetailQry->cancelUpdates(); });
    // A phase that a model uses stays; otherwise it goes with its approvers.
    MasterQry->on(db::DataSet::Event::BeforeDelete, [this](db::DataSet &ds) {
        // The check for use comes before the approvers are deleted. Abort then stops the whole
        // deletion with the phase and its approvers still in place.
        const QVariant phase = ds.value(QStringLiteral("CPD"));
        m_deleting = phase.toString().trimmed() + u' ' + ds.value(QStringLiteral("fstrProcessName")).toString().trimmed();
        if (approvalmodel::PhaseInUse(CON(), phase)) {
            ShowMsg(QStringLiteral("已被审核模板调用,不能删除"));
            throw db::Abort();
        }
        approvalmodel::DeletePhaseApprovers(CON(), phase);
    });
    Checkbtn->hide();
    BtnOk->hide();
    // A phase saved by 保存 is done with: the window closes (a refused save keeps it open).
    connect(SaveBtn, &QPushButton::clicked, this, [this] {
        if (MasterQry->isActive() && !MasterQry->isEditing())
            close();
    });
    offerSaveCancelDelete(this);
    // Two objects are watched because the events arrive at different ones: focus changes at the
    // view, mouse presses at its viewport.
    EdtGrd->view()->installEventFilter(this);
    EdtGrd->view()->viewport()->installEventFilter(this);
    FormCreate();
}

// Unlike in the model window, the focus always goes to the name. eventFilter depends on that: the
// view having no focus tells it that the press belongs to an entry that was refused.
bool TUserDefine_CheckPhaseListFrm::nameMissing()
{
    if (!MasterQry->isActive() || !MasterQry->isEditing()
        || !MasterQry->value(QStringLiteral("fstrProcessName")).toString().trimmed().isEmpty())
        return false;
    ShowMsg(GetRequiredMsg(QStringLiteral("名称")));
    fstrProcessName->setFocus();
    return true;
}

bool TUserDefine_CheckPhaseListFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EdtGrd->view() && event->type() == QEvent::FocusIn) {
        // Entering by Tab, Shift+Tab or the mouse; not the focus coming back with the window.
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        // A click into the grid while the name is empty first brings FocusIn with the mouse as
        // reason; nameMissing shows the message and moves the focus to the name. The press then
        // reaches the viewport of a view without focus and is swallowed below. Other reasons, such
        // as the window becoming active again, ask nothing.
        if (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason
            || why == Qt::ShortcutFocusReason)
            nameMissing();
    } else if (watched == EdtGrd->view()->viewport() && event->type() == QEvent::MouseButtonPress
               && !EdtGrd->view()->hasFocus() && MasterQry->isActive() && MasterQry->isEditing()
               && MasterQry->value(QStringLiteral("fstrProcessName")).toString().trimmed().isEmpty()) {
        // The click that entered the grid was answered as it gave the focus: it edits no cell.
        return true;
    }
    return TVazozodarir_BaseDataEdtFrm::eventFilter(watched, event);
}

void TUserDefine_CheckPhaseListFrm::onFormShow()
{
    keepSaveOffered(this);
    if (connected())
        prepare();
}

void TUserDefine_CheckPhaseListFrm::prepare()
{
    // The phase chosen through the list or locatePhase stays current, as opening an open master
    // again would lose it. The approvers are read again at each showing.
    if (!MasterQry->isActive())
        openQuery(*MasterQry, approvalmodel::PhasesSql());
    loadDetails();
}

// Reads the phases again and loads the approvers only if the number is found; otherwise the
// approvers loaded before remain.
bool TUserDefine_CheckPhaseListFrm::locatePhase(const QString &cpd)
{
    openQuery(*MasterQry, approvalmodel::PhasesSql());
    if (!MasterQry->locate(QStringLiteral("CPD"), cpd.trimmed()))
        return false;
    loadDetails();
    return true;
}

void TUserDefine_CheckPhaseListFrm::showPhase(const QString &cpd)
{
    if (locatePhase(cpd))
        DialogService::current().execModal(this);
}

void TUserDefine_CheckPhaseListFrm::loadDetails()
{
    const QString cpd = MasterQry->isActive() && !MasterQry->isEmpty() ? MasterQry->value(QStringLiteral("CPD")).toString() : QString();
    openQuery(*DetailQry, approvalmodel::PhaseApproversSql(), {{QStringLiteral("c"), cpd}});
    // A new phase offers rows to type its approvers in (a click finds no cell in an empty grid);
    // those left empty are not stored.
    if (MasterQry->isActive() && MasterQry->state() == db::DataSet::State::Insert)
        offerEmptyRows(*DetailQry, 5);
}

void TUserDefine_CheckPhaseListFrm::saveDetails()
{
    // A row is kept if it has a user id or a department; a name without an id would not count.
    writeDetails(*DetailQry, QStringLiteral("CPD"), MasterQry->value(QStringLiteral("CPD")).toString(), QStringLiteral("fintOrder"),
                 {QStringLiteral("fstr1"), QStringLiteral("FstrDepartment")});
}

void TUserDefine_CheckPhaseListFrm::pickUser()
{
    if (db::DataSet *user = PickRegistered(QStringLiteral("TChoice_SelSysUserFrm"))) {
        const QString name = user->value(QStringLiteral("UserName")).toString();
        editRow(*DetailQry);
        // The id in fstr1 identifies the approver, while the name and the department looked up by
        // it are filled in beside it. All three are set in one step so that a second pick leaves
        // nothing of the first user behind.
        DetailQry->setValue(QStringLiteral("fstr1"), user->value(QStringLiteral("IdUser")).toString());
        DetailQry->setValue(QStringLiteral("fstrUserName"), name);
        DetailQry->setValue(QStringLiteral("FstrDepartment"),
                            approvalmodel::ClerkDepartment(CON(), name));
        DetailQry->post();
    }
}

void TUserDefine_CheckPhaseListFrm::pickDepartment()
{
    if (db::DataSet *dept = PickRegistered(QStringLiteral("TChoice_DepartmentFrm"))) {
        editRow(*DetailQry);
        // Sets the department alone, so used on an empty row it makes an entry without a user,
        // which saveDetails keeps.
        DetailQry->setValue(QStringLiteral("FstrDepartment"), dept->value(QStringLiteral("DeptName")));
        DetailQry->post();
    }
}

// ---------------------------------------------------------------- phase list

TUserDefine_CheckPhaseFrm::TUserDefine_CheckPhaseFrm(QWidget *parent) : TVazozodarir_BaseDataListFrm(parent)
{
    setObjectName(QStringLiteral("TUserDefine_CheckPhaseFrm"));
    // The model and phase windows share the model list's help page.
    setProperty("helpTopic", QStringLiteral("UserDefine_CheckModelListFrm.htm"));
    setWindowTitle(QStringLiteral("审核阶段"));
    resize(520, 400);
    // The names run contrary to the roles: this class is the list, and
    // TUserDefine_CheckPhaseListFrm is the window that edits a phase. As with the models, both
    // work on the edit window's dataset.
    auto *card = qobject_cast<TUserDefine_CheckPhaseListFrm *>(EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckPhaseListFrm")));
    if (card) {
        card->MasterQry->setConnection(CommonConnection());
        card->MasterQry->setSql(approvalmodel::PhasesSql());
        DataSource1->setDataSet(card->MasterQry);
        EditForm = card;
    }
    BaseTable = QStringLiteral("CheckProcessMaster");
    showSerial(DBGridEh1->addColumn(QStringLiteral("CPD"), QStringLiteral("*"), 40));
    DBGridEh1->addColumn(QStringLiteral("PicArr"), QString(), 16);
    DBGridEh1->addColumn(QStringLiteral("fstrProcessName"), QStringLiteral("阶段名称"), 140);
    DBGridEh1->addColumn(QStringLiteral("FstrProcessDescribe"), QStringLiteral("阶段描述"), 200);
    DBGridEh1->addColumn(QStringLiteral("FdblNeedPeople"), QStringLiteral("批准人数"), 70);
    addAndExitButtons(*this);
    FormCreate();
}

// ---------------------------------------------------------------- pickers

TChoice_CheckPhaseFrm::TChoice_CheckPhaseFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_CheckPhaseFrm"));
    setWindowTitle(QStringLiteral("选择阶段"));
    SelQry = new db::Query(this);
    SelQry->setObjectName(QStringLiteral("SelQry"));
    SelSrc->setDataSet(SelQry);
    // The number is hidden from the user but has to stay in the query, because pickPhase stores it
    // as the link to the phase.
    SelGrd->addColumn(QStringLiteral("CPD"), QStringLiteral("编号"), 80)->setVisible(false);
    SelGrd->addColumn(QStringLiteral("fstrProcessName"), QStringLiteral("阶段"), 200);
    PickerSQL = approvalmodel::PhasesSql();
    FindField = QStringLiteral("fstrProcessName");
    NewBtn->setVisible(false);
    FormCreate();
}

TChoice_SelSysUserFrm::TChoice_SelSysUserFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_SelSysUserFrm"));
    setWindowTitle(QStringLiteral("系统人员"));
    SelQry = new db::Query(this);
    SelQry->setObjectName(QStringLiteral("SelQry"));
    SelSrc->setDataSet(SelQry);
    SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    // pickUser takes IdUser and UserName from the chosen row and pickStaff only UserName, so the
    // query has to keep supplying both fields.
    SelGrd->addColumn(QStringLiteral("IdUser"), QStringLiteral("代码"), 60);
    SelGrd->addColumn(QStringLiteral("UserName"), QStringLiteral("名称"), 140);
    PickerSQL = approvalmodel::SystemUsersSql();
    FindField = QStringLiteral("LoginName");
    NewBtn->setVisible(false);
    FormCreate();
}

void RegisterApprovalModelWindows()
{
    // The windows find each other by these texts, in PickRegistered and EnsureRegisteredWindow, so
    // a changed name has to be changed at those calls too. The compiler does not notice a
    // mismatch; the look-up would just not find the window.
    RegisterWindow(QStringLiteral("TUserDefine_CheckModelListFrm"), WindowKind::List, [] { return new TUserDefine_CheckModelListFrm; });
    RegisterWindow(QStringLiteral("TUserDefine_CheckModelFrm"), WindowKind::Edit, [] { return new TUserDefine_CheckModelFrm; });
    RegisterWindow(QStringLiteral("TUserDefine_CheckPhaseFrm"), WindowKind::List, [] { return new TUserDefine_CheckPhaseFrm; });
    RegisterWindow(QStringLiteral("TUserDefine_CheckPhaseListFrm"), WindowKind::Edit, [] { return new TUserDefine_CheckPhaseListFrm; });
    RegisterWindow(QStringLiteral("TChoice_CheckPhaseFrm"), WindowKind::Picker, [] { return new TChoice_CheckPhaseFrm; });
    RegisterWindow(QStringLiteral("TChoice_SelSysUserFrm"), WindowKind::Picker, [] { return new TChoice_SelSysUserFrm; });
}
