/*
 * Runs the requisition window and, with m_returns set, the material return; that flag and the
 * edition choose tables, columns, header and checks. Lines are filled from a picker, a job
 * ticket's needs or typed text, and these paths write into the current detail row. The fills
 * depend on the cursor: a line is posted, which prices it through priceLine, and then
 * moveToNextLine finds or makes the row for the next material. The bill's type in fstrManualID
 * decides whether the ticket and machine columns show and whether a reason is required. Before a
 * save, onSaveChecks compares the counts with the stock kept on the lines.
 */
#include "stores/Stora_RecMater_DocuUnt.h"
#include "core/MainWindowService.h"
#include "core/AppErrorHandler.h"
#include "core/ColumnMap.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/DocumentWiring.h"
#include "core/FormatSelFrm.h"
#include "core/PickerRows.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_MaterialsFrm.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/widgets/PopupPlacement.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "purchasing/PurchaseLineModel.h"
#include <QDateTime>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace requisition;

namespace {
// The ASCII comma separates the entries, since addColumns splits this text on it for the reason
// column's pick list; a reason's own text must not contain one.
const QString Reasons = QStringLiteral("拼版错误,冲版错误,客户改版,印刷机台错误,电脑或机器错误,版材问题");

// The ticket's field name differs between the editions, so the columns, the press handler and
// ApplyTypeColumns ask here instead of spelling it out.
QString ticketColumn()
{
    return TicketColumn(IsSimpleEdition());
}

} // namespace

namespace {
// The tag sets how the clerk may use the column: 1 can be edited, 2 is shown read-only, 3 is
// read-only and hidden. A hidden column's field stays in the row and can still be read and written
// by code.
widgets::GridColumn *addColumn(widgets::DataGrid *grid, const QString &field, const QString &title, int width, int tag)
{
    widgets::GridColumn *c = grid->addColumn(field, title, width);
    c->setTag(tag);
    c->setReadOnly(tag == 2 || tag == 3);
    if (tag == 3)
        c->setVisible(false);
    return c;
}

// The material cell takes no typing: it opens its picker with the "+" (or F2). A read-only cell
// would never open its editor, and so never show the button.
void addMaterialButton(widgets::GridColumn *code)
{
    // Typing is switched off here instead of making the column read-only, so the editor with its
    // button still opens.
    code->setCanInput(false);
    widgets::EditButton plus;
    plus.style = widgets::EditButtonStyle::Plus;
    plus.shortcut = QKeySequence(Qt::Key_F2);
    code->addEditButton(plus);
}

// For cells filled from a list, such as warehouse and machine. The button carries no action of its
// own: the constructor's editButtonClicked handler finds the picker by the column's field name.
void addPickerButton(widgets::GridColumn *c)
{
    c->setCanInput(false);
    c->addEditButton(widgets::EditButton{});
}
} // namespace

// The plain window is the requisition; the return reaches the two-argument constructor through its
// derived class.
TStora_RecMater_DocuFrm::TStora_RecMater_DocuFrm(QWidget *parent) : TStora_RecMater_DocuFrm(false, parent) {}

// Tables and grid columns are set up before FormCreate, hooks, header and signal handlers after
// it. Keep that order when adding to it: the wrapper around MasterBeforePost has to find the hook
// already installed.
TStora_RecMater_DocuFrm::TStora_RecMater_DocuFrm(bool returns, QWidget *parent) : TStora_DocuFrm(parent), m_returns(returns)
{
    setObjectName(returns ? QStringLiteral("Stora_QuitMater_DocuFrm") : QStringLiteral("Stora_RecMater_DocuFrm"));
    setWindowTitle(returns ? TypeReturn : QStringLiteral("生产领料"));
    auto *md = MasterDetailDataSet1;
    md->KeyField = QStringLiteral("LLD");
    md->MasterTableName = QStringLiteral("DrawMatMaster");
    // In the simple edition both bills name DrawMatDetail and set no line structure here. In the
    // full edition each bill sets its own structure, and the return also names DrawMatDetail.
    if (IsSimpleEdition()) {
        md->DTTableName = QStringLiteral("DrawMatDetail");
    } else if (returns) {
        // The return's own working rows, stored with the requisitions' lines.
        md->TableStructor = ReturnLineTable();
        md->DTTableName = QStringLiteral("DrawMatDetail");
    } else {
        md->TableStructor = RequisitionLineTable();
    }
    StateField = QStringLiteral("fstrWorkPeriod");
    NameField = QStringLiteral("fstrDrawMatName");

    if (returns)
        addReturnColumns();
    else
        addColumns();
    FormCreate();
    // Neither bill has a copy-from or copy-to.
    CopyToBtn->setVisible(false);
    // Hidden after FormCreate together with the copy-to button, for both kinds of bill.
    CopyFromBtn->setVisible(false);
    buildUnitList();

    // Pricing hangs on the post, so the fills below that call post() need no pricing step of their
    // own.
    MasterDetailDataSet1->DetailBeforePost = [this](db::DataSet &ds) { priceLine(ds); };
    // The reason follows the type before the base's required-column checks.
    auto baseBeforePost = MasterDetailDataSet1->MasterBeforePost;
    // Wraps the hook found above instead of replacing it, and holds a copy of it. The required
    // flag is written both ways, so changing to a type that needs no reason clears it again. A
    // return has no fstrMemo column, and lineColumn then answers null.
    MasterDetailDataSet1->MasterBeforePost = [this, baseBeforePost](db::DataSet &ds) {
        if (widgets::GridColumn *c = lineColumn(QStringLiteral("fstrMemo")))
            c->setRequired(ReasonRequired(ds.value(QStringLiteral("fstrManualID")).toString()));
        if (baseBeforePost)
            baseBeforePost(ds);
    };

    if (returns)
        buildReturnHeader();
    else
        buildRequisitionHeader();

    // The action is chosen by field name and not by column position, so it holds for whatever
    // order the columns stand in. A machine cell opens the drop-down list when ListGrd exists and
    // the picker window otherwise.
    connect(DBGridEh1, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (!c)
            return;
        const QString f = c->fieldName();
        if (f == QLatin1String("fstrProductID"))
            MaterialBtnClick();
        else if (f == QLatin1String("fstrWarehouseName"))
            WarehouseBtnClick();
        else if (f == QLatin1String("fstrXh") && ListGrd)
            showMachines();
        else if (f == QLatin1String("fstrXh"))
            MachineBtnClick();
        else if (f == QLatin1String("fstrWorkBillID"))
            OperatorBtnClick();
        else if (f == QLatin1String("fstr5"))
            AuxUnitBtnClick();
    });
    // Runs on the editor's text while it changes, before the cell's value is stored, so the
    // dependent figures follow the typing.
    connect(DBGridEh1, &widgets::DataGrid::editTextChanged, this,
            [this](int column, const QString &text) { LineTextChanged(column, text); });
    // m_sizes is created only for the simple edition's requisition, so the test for it also keeps
    // the other variants out of the size list.
    connect(DBGridEh1, &widgets::DataGrid::dropDownOpening, this, [this](int column) {
        if (m_sizes && DBGridEh1->column(column)->fieldName() == QLatin1String("fstrProductStyle"))
            openSizes();
    });
    // By now the chosen size is the field's value; sizeChosen reads it from there and brings count
    // unit, quantity and stock into line with it.
    connect(DBGridEh1, &widgets::DataGrid::dropDownAccepted, this, [this](int column, int) {
        if (m_sizes && DBGridEh1->column(column)->fieldName() == QLatin1String("fstrProductStyle"))
            sizeChosen(column);
    });
    // The full edition's ticket cell: a press on its left edge opens the line's job ticket. The
    // cell is found by its field, wherever the user's column layout puts it.
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int row, int column, const QPoint &pos) {
        // The press is measured from the column's left edge and counts up to 17 pixels in: with
        // the column starting at 200, a press at 217 opens the ticket and one at 218 does not.
        widgets::GridColumn *c = DBGridEh1->column(column);
        if (IsSimpleEdition() || row < 0 || !c || c->fieldName() != ticketColumn()
            || pos.x() - DBGridEh1->columnLeft(column) > 17)
            return;
        // Reads the ticket from the pressed row, which need not be the dataset's current one.
        const QString ticket = detail()->valueAt(row, detail()->fieldIndex(ticketColumn())).toString().trimmed();
        if (!ticket.isEmpty())
            OpenTicket(ticket);
    });
    // The count takes digits, one "." and backspace only.
    DBGridEh1->setKeyFilter([this](int column, QKeyEvent *e) {
        widgets::GridColumn *c = DBGridEh1->column(column);
        // Keys that produce no text, such as the arrows, pass, as do keys in columns other than
        // fdbl5.
        if (!c || e->text().isEmpty() || c->fieldName() != QLatin1String("fdbl5"))
            return false;
        const QChar k = e->text().at(0);
        if (k == u'\b' || k.isDigit())
            return false;
        // A second point is refused: with "12.5" in the editor another "." is swallowed, while in
        // "12" it is accepted.
        if (k == u'.')
            return DBGridEh1->editorText().contains(u'.');
        return true;
    });
    // Another bill can have another type, so the columns are set again whenever the current master
    // row changes.
    connect(master(), &db::DataSet::currentChanged, this, [this] { ApplyTypeColumns(); });
}

// The requisition's line columns, in the order they are added to the grid. The fields here must
// match the names used by the button handler and by lineColumn, since columns are found by field
// name.
void TStora_RecMater_DocuFrm::addColumns()
{
    auto add = [this](const QString &field, const QString &title, int width, int tag) {
        return addColumn(DBGridEh1, field, title, width, tag);
    };
    add(QStringLiteral("fintOrder"), QStringLiteral("#"), 30, 2);
    add(QStringLiteral("PICARR"), QString(), 17, 2);
    addMaterialButton(add(QStringLiteral("fstrProductID"), QStringLiteral("物料编号"), 80, 1));
    add(QStringLiteral("fstrProductName"), QStringLiteral("物料名称"), 140, 2);
    // The option decides whether a size may be typed; it is used twice below, for the column's tag
    // and for its typing.
    const bool sizeEditable = OptionOn(QStringLiteral("YbszCbm31"));
    // The simple edition's material picker gives no size: the line takes one of the material's
    // sizes from a drop-down, typed over only where the option allows.
    const bool simple = IsSimpleEdition();
    // The condition reads as (sizeEditable || simple) ? 1 : 2. The simple edition needs tag 1 even
    // without the option, because a read-only cell would not open the drop-down.
    widgets::GridColumn *size = add(QStringLiteral("fstrProductStyle"), QStringLiteral("规格"), 80, sizeEditable || simple ? 1 : 2);
    if (simple) {
        size->setMinWidth(10);
        // Typing follows the option alone, so without it the size can still be chosen from the
        // list but not typed.
        size->setCanInput(sizeEditable);
        // The window owns the query. It gets its connection and statement in openSizes, when the
        // list is about to drop down.
        m_sizes = new db::Query(this);
        m_sizes->setObjectName(QStringLiteral("SizeQry"));
        size->setDropDownDataSet(m_sizes);
    }
    add(QStringLiteral("fstrmlbh"), QStringLiteral("自定义项"), 70, 1);
    widgets::GridColumn *count = add(QStringLiteral("fdbl5"), QStringLiteral("辅助数量"), 60, 1);
    count->setFormatMarker(widgets::FormatMarker::Quantity);
    count->setMinWidth(10);
    // Hidden from the clerk, but sizeChosen writes this stock figure and onSaveChecks compares the
    // count with it.
    add(QStringLiteral("fdblxs1"), QStringLiteral("库存数量"), 60, 3)->setFormatMarker(widgets::FormatMarker::Quantity);
    // The auxiliary unit belongs to the count in fdbl5, whereas the unit column further down
    // belongs to fdblProductQuantity.
    addUnitButton(add(QStringLiteral("fstr5"), QStringLiteral("辅助单位"), 50, 1));
    add(QStringLiteral("fdblProductQuantity"), QStringLiteral("数量"), 60, 1)->setFormatMarker(widgets::FormatMarker::Quantity);
    add(QStringLiteral("fstrProductUnit"), QStringLiteral("单位"), 40, 2);
    add(QStringLiteral("fstrjch"), QStringLiteral("部件"), 60, 2);
    widgets::GridColumn *warehouse = add(QStringLiteral("fstrWarehouseName"), QStringLiteral("仓库"), 70, 1);
    warehouse->setMinWidth(10);
    addPickerButton(warehouse);
    // Both this cell and the operator's are filled with a name from a picker; fstrWorkBillID holds
    // the operator's name here, not a ticket number.
    addPickerButton(add(QStringLiteral("fstrXh"), QStringLiteral("机台"), 80, 1));
    addPickerButton(add(QStringLiteral("fstrWorkBillID"), QStringLiteral("操作人员"), 60, 1));
    // The ticket the material is for: filled from the ticket's needs, or typed.
    add(ticketColumn(), QStringLiteral("工单号"), 100, 1);
    // This column and the next two are added hidden; their fields remain available on the line.
    add(QStringLiteral("fstrxsdd"), QStringLiteral("手工单号"), 80, 3);
    add(QStringLiteral("fstrcogm"), QStringLiteral("客户名称"), 120, 3);
    add(QStringLiteral("fstrslx"), QStringLiteral("印件名称"), 120, 3);
    // Whether a reason must be given depends on the bill's type and is decided just before the
    // master posts, not here.
    widgets::GridColumn *reason = add(QStringLiteral("fstrMemo"), QStringLiteral("原因"), 110, 1);
    reason->setPickList(Reasons.split(u','));
}

// The return's lines: no stock, operator or reason column; the size can always be typed, the
// part too; the ticket's manual number is shown.
void TStora_RecMater_DocuFrm::addReturnColumns()
{
    // The same shorthand as in addColumns, so the tags 1, 2 and 3 mean the same in both column
    // sets.
    auto add = [this](const QString &field, const QString &title, int width, int tag) {
        return addColumn(DBGridEh1, field, title, width, tag);
    };
    add(QStringLiteral("fintOrder"), QStringLiteral("#"), 30, 2);
    add(QStringLiteral("PICARR"), QString(), 17, 2);
    addMaterialButton(add(QStringLiteral("fstrProductID"), QStringLiteral("物料编号"), 80, 1));
    add(QStringLiteral("fstrProductName"), QStringLiteral("物料名称"), 140, 2);
    // Editable in both editions and without a drop-down: m_sizes is not created for a return, and
    // a typed size goes through LineTextChanged alone.
    add(QStringLiteral("fstrProductStyle"), QStringLiteral("规格"), 80, 1);
    add(QStringLiteral("fstrmlbh"), QStringLiteral("自定义项"), 70, 1);
    widgets::GridColumn *count = add(QStringLiteral("fdbl5"), QStringLiteral("辅助数量"), 60, 1);
    count->setFormatMarker(widgets::FormatMarker::Quantity);
    count->setMinWidth(10);
    addUnitButton(add(QStringLiteral("fstr5"), QStringLiteral("辅助单位"), 50, 1));
    add(QStringLiteral("fdblProductQuantity"), QStringLiteral("数量"), 60, 1)->setFormatMarker(widgets::FormatMarker::Quantity);
    add(QStringLiteral("fstrProductUnit"), QStringLiteral("单位"), 40, 2);
    add(QStringLiteral("fstrjch"), QStringLiteral("部件"), 60, 1);
    widgets::GridColumn *warehouse = add(QStringLiteral("fstrWarehouseName"), QStringLiteral("仓库"), 70, 1);
    warehouse->setMinWidth(10);
    addPickerButton(warehouse);
    addPickerButton(add(QStringLiteral("fstrXh"), QStringLiteral("机台"), 80, 1));
    // Named through ticketColumn, so the press on the left edge and ApplyTypeColumns work for the
    // return as well.
    add(ticketColumn(), QStringLiteral("工单号"), 100, 1);
    add(QStringLiteral("fstrxsdd"), QStringLiteral("手工单号"), 80, 2);
    add(QStringLiteral("fstrcogm"), QStringLiteral("客户名称"), 120, 3);
    add(QStringLiteral("fstrslx"), QStringLiteral("印件名称"), 120, 3);
}

// Builds the header from one table of rows and then connects the buttons named in its last column.
void TStora_RecMater_DocuFrm::buildRequisitionHeader()
{
    // Number, type and serial; drawer, department, issuer; date, maker, remark. The type, drawer
    // and issuer are chosen with the buttons beside them.
    using docform::Kind;
    // Shown only: the number and serial come from the save, the rest from the buttons.
    constexpr int Shown = docform::Tag::Never;
    // The simple edition picks the department from its list (button or F2).
    const bool simple = IsSimpleEdition();
    // Beside its place, a row gives the control's name, the bound field and when it may be edited.
    // The department is the one row that differs by edition: an editable list in the simple one, a
    // shown text in the full one, where it arrives with the drawer.
    buildHeader({
        // caption       control                   field                  row col span kind        tag
        {"编号",         "LLDEdt",                 "LLD",                 0, 0, 1, Kind::Text, Shown},
        {"领料类型",     "fstrManualIDEdt",        "fstrManualID",        0, 1, 1, Kind::Text, Shown, "TypeBtn"},
        {"流水单号",     "fstr1Edt",               "fstr1",               0, 2, 1, Kind::Text, Shown},
        {"领料人",       "fstrDrawMatNameEdt",     "fstrDrawMatName",     1, 0, 1, Kind::Text, Shown, "DrawerBtn"},
        {"部门",         "FstrStockDepartNameEdt", "FstrStockDepartName", 1, 1, 1, simple ? Kind::List : Kind::Text, simple ? docform::Tag::WhileOpen : Shown},
        {"发料人",       "fstrFLNameEdt",          "fstrFLName",          1, 2, 1, Kind::Text, Shown, "IssuerBtn"},
        {"制单日期",     "fdatCheckDateEdt",       "fdatCheckDate",       2, 0, 1, Kind::Text, Shown},
        {"制单人",       "fstrMakePersonEdt",      "fstrMakePerson",      2, 1, 1, Kind::Text, Shown},
        {"备注",         "fstrMemoEdt",            "fstrMemo",            2, 2, 1, Kind::Text, docform::Tag::WhileOpen},
    });
    // The buttons are looked up by the names given in the table above, so the two spellings must
    // stay the same.
    TypeBtn = header.button("TypeBtn");
    DrawerBtn = header.button("DrawerBtn");
    IssuerBtn = header.button("IssuerBtn");
    TypeMenu = new QMenu(this);
    TypeMenu->setObjectName(QStringLiteral("TypeMenu"));
    // The type text is captured by copy, because the loop's reference is gone by the time an entry
    // is clicked.
    for (const QString &t : Types.split(u','))
        connect(TypeMenu->addAction(t), &QAction::triggered, this, [this, t] { ChooseType(t); });
    connect(TypeBtn, &QToolButton::clicked, this, [this] { widgets::PopupOnScreen(TypeMenu, TypeBtn); });
    connect(DrawerBtn, &QToolButton::clicked, this, [this] { DrawerBtnClick(); });
    connect(IssuerBtn, &QToolButton::clicked, this, [this] { IssuerBtnClick(); });
    // In the full edition the department has no list button, so there is nothing to connect.
    if (simple)
        connect(header.edit("FstrStockDepartNameEdt"), &widgets::DbEdit::editButtonClicked, this, [this](int) { DeptBtnClick(); });
}

// A return has no type, issuer or department to choose, so only DrawerBtn is taken from this
// header.
void TStora_RecMater_DocuFrm::buildReturnHeader()
{
    // Number and serial; the returner (typed, or chosen with the button) and his name; date,
    // maker, remark.
    using docform::Kind;
    using docform::Tag;
    constexpr int Shown = Tag::Never; // the number and serial come from the save
    buildHeader({
        // caption       control                   field                  row col span kind        tag
        {"编号",         "LLDEdt",                 "LLD",                 0, 0, 1, Kind::Text, Shown},
        {"流水单号",     "fstr1Edt",               "fstr1",               0, 1, 1, Kind::Text, Shown},
        {"退料人",       "fstrDrawMatIdEdt",       "fstrDrawMatId",       1, 0, 1, Kind::Text, Tag::WhileOpen, "DrawerBtn"},
        {"名称",         "fstrDrawMatNameEdt",     "fstrDrawMatName",     1, 1, 1, Kind::Text, Tag::WhileOpen},
        {"制单日期",     "fdatCheckDateEdt",       "fdatCheckDate",       2, 0, 1, Kind::Text, Shown},
        {"制单人",       "fstrMakePersonEdt",      "fstrMakePerson",      2, 1, 1, Kind::Text, Shown},
        {"备注",         "fstrMemoEdt",            "fstrMemo",            3, 0, 2, Kind::Text, Tag::WhileOpen},
    });
    DrawerBtn = header.button("DrawerBtn");
    connect(DrawerBtn, &QToolButton::clicked, this, [this] { DrawerBtnClick(); });
    // A returner's code typed and left fills his name as the picker's choice of him does.
    docform::TakeTypedCode(header.edit("fstrDrawMatIdEdt"), docform::StaffCode([this](const QString &code) {
        // An unknown code gives an empty row; takeDrawer then answers false and writes neither
        // field.
        return takeDrawer(pickedByCode(QStringLiteral("TChoice_StaffFrm"), QStringLiteral("fstrClerkID"), code));
    }));
}

// Searches the grid by field name without regard to case. Answers null when this bill's column set
// lacks the field, so callers must test the result.
widgets::GridColumn *TStora_RecMater_DocuFrm::lineColumn(const QString &field) const
{
    for (int i = 0; i < DBGridEh1->columnCount(); ++i)
        if (DBGridEh1->column(i)->fieldName().compare(field, Qt::CaseInsensitive) == 0)
            return DBGridEh1->column(i);
    return nullptr;
}

// The column visibility is set for the first bill shown. A return keeps the title given in the
// constructor.
void TStora_RecMater_DocuFrm::onFormShow()
{
    ApplyTypeColumns();
    if (IsSimpleEdition() && !m_returns) {
        // Opened from the main window's warehouse-issue entry (its Tag 1) the bill says so.
        const QWidget *main = MainWindow();
        // Without a main window, or with another Tag, the title stays that of the ordinary
        // requisition.
        setWindowTitle(main && main->property("Tag").toInt() == 1 ? QStringLiteral("仓库发料") : QStringLiteral("生产领料"));
    }
}

// Fills the defaults of a new bill. The type has to be set before ApplyTypeColumns runs, as that
// reads it back from the master row.
void TStora_RecMater_DocuFrm::onNewBill(db::DataSet &ds)
{
    // Both bills share the master table, and this flag tells them apart: 1 for a return, 0 for a
    // requisition.
    ds.setValue(QStringLiteral("fbitRedOrBlue"), m_returns ? 1 : 0);
    // Both editions take the login date and not the computer's date; the simple one adds the
    // present time, the full one stores midnight.
    ds.setValue(QStringLiteral("fdatMakedate"), IsSimpleEdition() ? QDateTime(LoginDate, QTime::currentTime())
                                                                   : QDateTime(LoginDate, QTime(0, 0)));
    ds.setValue(QStringLiteral("fstrMakePerson"), LoginUserName);
    ds.setValue(QStringLiteral("fstrManualID"), m_returns ? TypeReturn : TypeIssue);
    // Six empty lines are ready for input; rows still without a material are passed over by the
    // stock check.
    AppendBlankLines(6);
    ApplyTypeColumns();
}

// Shows or hides the ticket and machine columns by the bill's type. It sets the visibility either
// way, so it can be called repeatedly and a change back brings the columns back.
void TStora_RecMater_DocuFrm::ApplyTypeColumns()
{
    const bool hide = HidesTicketColumns(masterText(QStringLiteral("fstrManualID")));
    for (const QString &f : {ticketColumn(), QStringLiteral("fstrXh")})
        if (widgets::GridColumn *c = lineColumn(f))
            c->setVisible(!hide);
}

// Does nothing when the bill cannot be opened for change. The columns follow at once, without
// waiting for a save.
void TStora_RecMater_DocuFrm::ChooseType(const QString &type)
{
    if (!openForChange())
        return;
    master()->setValue(QStringLiteral("fstrManualID"), type);
    ApplyTypeColumns();
}

// Chooses the drawer, or on a return the person bringing material back. With a department given,
// the shared staff picker is narrowed for this one choice and put back afterwards.
void TStora_RecMater_DocuFrm::DrawerBtnClick()
{
    // The simple edition's drawer is one of the chosen department's staff.
    const QString dept = IsSimpleEdition() && !m_returns ? masterText(QStringLiteral("FstrStockDepartName")) : QString();
    QPointer<TVazozodarir_FormatSelFrm> staff =
        dept.isEmpty() ? nullptr : qobject_cast<TVazozodarir_FormatSelFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_StaffFrm")));
    // The issuer and operator buttons use the same registered window, so its own statement and
    // parameters are kept to be restored; otherwise their lists would stay limited to this
    // department.
    const QString allSql = staff ? staff->PickerSQL : QString();
    const QVariantMap allParams = staff ? staff->PickerParams : QVariantMap();
    if (staff) {
        // The department goes in as a bound parameter and not as part of the statement's text.
        staff->PickerSQL = requisition::DepartmentStaffStatement();
        staff->PickerParams = {{QStringLiteral("dept"), dept}};
    }
    const QVariantMap row = pickForChange(QStringLiteral("TChoice_StaffFrm"));
    // The pointer is tested again because it is a QPointer: it turns null if the window was
    // destroyed while the picker was open.
    if (staff) {
        staff->PickerSQL = allSql;
        staff->PickerParams = allParams;
    }
    takeDrawer(row);
}

// Shared by the picker button and the typed code, so both write the same fields. An empty row
// means nobody was found or chosen, and the master stays as it is.
bool TStora_RecMater_DocuFrm::takeDrawer(const QVariantMap &row)
{
    if (row.isEmpty())
        return false;
    master()->setValue(QStringLiteral("fstrDrawMatId"), row.value(QStringLiteral("fstrclerkid")));
    master()->setValue(QStringLiteral("fstrDrawMatName"), row.value(QStringLiteral("fstrclerkname")));
    // A return names no department.
    if (!m_returns)
        master()->setValue(QStringLiteral("FstrStockDepartName"), row.value(QStringLiteral("fstrdepart")));
    return true;
}

// Only the issuer's name is written; unlike the drawer, no code is stored here.
void TStora_RecMater_DocuFrm::IssuerBtnClick()
{
    const QVariantMap row = pickForChange(QStringLiteral("TChoice_StaffFrm"));
    if (!row.isEmpty())
        master()->setValue(QStringLiteral("fstrFLName"), row.value(QStringLiteral("fstrclerkname")));
}

// Writes the warehouse to the current line, code and name together, so the shown name and the
// stored code cannot drift apart.
void TStora_RecMater_DocuFrm::WarehouseBtnClick()
{
    const QVariantMap row = pickForChange(QStringLiteral("TChoice_SelWarehousFrm"));
    if (row.isEmpty())
        return;
    db::DataSet &d = *detail();
    // A line just appended or already being changed is written as it stands; edit() is needed only
    // from the browsing state.
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fstrWarehouseID"), row.value(QStringLiteral("whcode")));
    d.setValue(QStringLiteral("fstrWarehouseName"), row.value(QStringLiteral("whname")));
}

// The fallback for the machine cell when there is no ListGrd. The machine is kept on the line by
// its name.
void TStora_RecMater_DocuFrm::MachineBtnClick()
{
    const QVariantMap row = pickForChange(QStringLiteral("TChoice_SelMachineFrm"));
    if (row.isEmpty())
        return;
    db::DataSet &d = *detail();
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fstrXh"), row.value(QStringLiteral("fstrmachinname")));
}

// The picked person's name is stored in fstrWorkBillID of the current line; an empty choice leaves
// the line alone.
void TStora_RecMater_DocuFrm::OperatorBtnClick()
{
    const QVariantMap row = pickForChange(QStringLiteral("TChoice_StaffFrm"));
    if (row.isEmpty())
        return;
    db::DataSet &d = *detail();
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fstrWorkBillID"), row.value(QStringLiteral("fstrclerkname")));
}

// Opens the edition's material picker and fills lines from it. The simple edition takes a list of
// ticked materials; the full one takes either a ticket's needs or a single stock row.
void TStora_RecMater_DocuFrm::MaterialBtnClick()
{
    if (!openForChange())
        return;
    if (IsSimpleEdition()) {
        // The simple edition's material picker: each ticked material fills the current line, is
        // posted, and the next one goes into the following line.
        const QString pickerClass = QStringLiteral("TChoice_SelProductMultFrm");
        // The registration is checked before the window is asked for, so without that picker class
        // the button does nothing.
        auto *picker = IsWindowRegistered(pickerClass)
                           ? qobject_cast<TVazozodarir_FormatSelFrm *>(EnsureRegisteredWindow(pickerClass))
                           : nullptr;
        if (!picker)
            return;
        // The filter is a property of the window itself, so it is emptied before opening and the
        // list is not narrowed to a supplier.
        picker->setProperty("SupplierFilter", QString());
        if (DialogService::current().execModal(picker) != QDialog::Accepted)
            return;
        // The fields are asked for in mixed case but read back below by lower-case keys. The rows
        // are collected into a list before any line is written.
        const QList<QVariantMap> rows = TickedPickerRows(
            *picker, {QStringLiteral("fstrProductID"), QStringLiteral("fstrProductName"), QStringLiteral("fstrProductUnit"),
                      QStringLiteral("fstrProductUnit2"), QStringLiteral("fdblXs")});
        db::DataSet &d = *detail();
        for (const QVariantMap &mat : rows) {
            // An empty bill gets its first line here. Otherwise the current line is overwritten,
            // even if it already held a material.
            if (d.isEmpty())
                d.append();
            else if (!d.isEditing())
                d.edit();
            const QString unit = mat.value(QStringLiteral("fstrproductunit")).toString();
            const double weight = mat.value(QStringLiteral("fdblxs")).toDouble();
            d.setValue(QStringLiteral("fstrProductID"), mat.value(QStringLiteral("fstrproductid")).toString().trimmed());
            d.setValue(QStringLiteral("fstrProductName"), mat.value(QStringLiteral("fstrproductname")));
            // The two units cross over: the material's second unit becomes the line's quantity
            // unit, while its first unit goes to fstrjcdw and is what the count conversion starts
            // from.
            d.setValue(QStringLiteral("fstrProductUnit"), mat.value(QStringLiteral("fstrproductunit2")));
            d.setValue(QStringLiteral("fstrjcdw"), unit);
            d.setValue(QStringLiteral("fdblkcz"), weight);
            // The count unit is preset only for a material that is neither measured in m2 nor has
            // a weight: unit "kg" with weight 0 sets fstr5 to "kg", while "M2" or a weight of 80
            // leaves fstr5 as it was.
            if (unit.trimmed().compare(QLatin1String("m2"), Qt::CaseInsensitive) != 0 && weight == 0)
                d.setValue(QStringLiteral("fstr5"), unit);
            // The post prices the line and ends its editing; only then may the cursor move on.
            // After the last material the cursor stands on a further line.
            d.post();
            moveToNextLine();
        }
        return;
    }
    // From here on the full edition: a cancelled picker changes no line.
    auto *picker = qobject_cast<TChoice_MaterialsFrm *>(EnsureRegisteredWindow(QStringLiteral("TChoice_MaterialsFrm")));
    if (!picker || DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    // In ticket mode the ticked needs are used and the picker's stock query is not looked at.
    if (picker->jobTicketMode()) {
        FillFromTicketNeeds(picker->ticketNo(), picker->tickedNeeds());
        return;
    }
    // The row under the picker's cursor is copied into a map and handed over; an inactive or empty
    // query fills nothing.
    const db::DataSet *q = picker->Kcgl_KcfindQry;
    if (q && q->isActive() && !q->isEmpty())
        FillFromStockRow(rowOf(*q));
}

// What the typed-size step needs to know of the line's material, read from the row as it stands.
requisition::LineMaterial TStora_RecMater_DocuFrm::lineMaterial(const db::DataSet &d) const
{
    return LineMaterialOf(d);
}

// Goes to the following line or makes one at the end: on index 2 of 6 it moves to 3, on index 5 it
// appends. The new row is posted straight away, so either way the caller arrives on a row that is
// not being edited. Post the current line before calling.
void TStora_RecMater_DocuFrm::moveToNextLine()
{
    db::DataSet &d = *detail();
    if (d.currentRow() + 1 >= d.recordCount()) {
        d.append();
        d.post();
    } else {
        d.moveTo(d.currentRow() + 1);
    }
}

// The picker's way into fillNeeds, with its stock message and the question about an earlier bill.
// Answers how many lines were filled.
int TStora_RecMater_DocuFrm::FillFromTicketNeeds(const QString &ticket, const QList<QVariantMap> &needs)
{
    return fillNeeds(ticket, needs, true);
}

// Writes one line per need from the current row on and answers how many were posted. fromPicker
// switches the messages and questions on. The stock comes from the need's own fdblkcqty when it
// has one, otherwise it is looked up for the login date; the ticket's push supplies no such field,
// so there it is looked up.
int TStora_RecMater_DocuFrm::fillNeeds(const QString &ticket, const QList<QVariantMap> &needs, bool fromPicker,
                                       const QString &product)
{
    db::DataSet &d = *detail();
    // All needs belong to the same ticket, so its head is read once before the loop.
    const TicketHead head = TicketHeadOf(CON(), ticket);
    int filled = 0;
    for (const QVariantMap &need : needs) {
        const QString pid = need.value(QStringLiteral("fstrproductid")).toString().trimmed();
        const QString size = need.value(QStringLiteral("fstrproductstyle")).toString().trimmed();
        const QString define = need.value(QStringLiteral("fstrdefine")).toString().trimmed();
        const double qty = need.value(QStringLiteral("fdblqty")).toDouble();
        // When the clerk declines a material the loop goes on with this row still in edit and
        // unwritten, and the next need uses the same row, so no gap appears.
        if (!d.isEditing())
            d.edit();
        // A return compares no stock and keeps none on the line.
        const double stock = m_returns ? 0.0
                             : need.contains(QStringLiteral("fdblkcqty"))
                                 ? need.value(QStringLiteral("fdblkcqty")).toDouble()
                                 : GetMaterialStockByDefine(pid, size, define, LoginDate);
        if (fromPicker && m_returns) {
            // The earlier bill's number goes into the question. A "no" skips this material alone;
            // the others still follow.
            const QString earlier = EarlierReturn(CON(), ticket, pid);
            if (!earlier.isEmpty()
                && !AskYesNo(QStringLiteral("此物料已经退，单号为:") + earlier + QStringLiteral(",是否继续退料？")))
                continue;
        } else if (fromPicker) {
            // With 80 in stock and 100 needed the clerk is told. Under LimitIssueByStock the whole
            // fill ends there, keeping the lines already posted; without it the shortage is only a
            // warning.
            if (stock < qty) {
                ShowMsg(QStringLiteral("提示:库存不足"));
                if (LimitIssueByStock)
                    return filled;
            }
            const QString earlier = EarlierRequisition(CON(), ticket, pid);
            if (!earlier.isEmpty()
                && !AskYesNo(QStringLiteral("此物料已经领用，单号为:") + earlier + QStringLiteral(",是否继续领料？")))
                continue;
        }
        // The fill also reports whether the size could be read. On a stop in picker mode the
        // function returns before the post, so that line is not part of the count.
        const LineQuantity q = FillLineFromNeed(CON(), d, ticket, need, head, product, stock, m_returns, IsSimpleEdition());
        // The picker stops at a size it cannot read; the ticket's push hands every material over
        // and leaves such a line's quantity for the person to fill in.
        if (q.stop && fromPicker)
            return filled;
        d.post();
        ++filled;
        moveToNextLine();
    }
    return filled;
}

// Fills the current line from one stock row of the full edition's picker. No post is made here, so
// the line is still the clerk's to complete.
bool TStora_RecMater_DocuFrm::FillFromStockRow(const QVariantMap &row)
{
    const double count = row.value(QStringLiteral("qmjs")).toDouble();
    // A row without a qmjs value reads as 0 and counts as no stock. A return skips the test, since
    // it brings material in: at 0 the requisition warns, or refuses under LimitIssueByStock, and
    // the return simply fills.
    if (count <= 0 && !m_returns) {
        ShowMsg(QStringLiteral("提示:库存不足"));
        if (LimitIssueByStock)
            return false;
    }
    FillLineFromStockRow(CON(), *detail(), row, IsSimpleEdition());
    return true;
}

// Turns a ticket's material needs into a new requisition. Needs and question come first, so a
// refusal there leaves the bill on screen untouched; only then is the open bill dealt with and a
// new one started. Answers true when at least one line was filled.
bool TStora_RecMater_DocuFrm::FillFromTicket(const QString &ticket, const QString &product)
{
    QVariantMap params;
    auto r = CON().exec(TicketMaterialNeedsSql(ticket, params), params);
    QList<QVariantMap> needs;
    while (r.next()) {
        QVariantMap row;
        // The keys are stored in lower case because fillNeeds looks them up that way and map keys
        // are case-sensitive; "fstrproductUnit" would otherwise not be found.
        for (const char *f : {"fstrProductID", "fstrProductName", "fstrProductStyle", "fstrproductUnit", "fdblQty",
                              "fstrJt", "fbitll", "fstrdefine", "fstrbj"})
            row.insert(QLatin1String(f).toString().toLower(), r.value(QLatin1String(f)));
        needs << row;
    }
    if (!needs.isEmpty()) {
        // Only the first material is checked for an earlier requisition, so the clerk gets a
        // single question for the whole ticket.
        const QString earlier = EarlierRequisition(CON(), ticket, needs.first().value(QStringLiteral("fstrproductid")).toString());
        if (!earlier.isEmpty()
            && !AskYesNo(QStringLiteral("此物料已经领用，单号为:") + earlier + QStringLiteral(",是否继续领料？")))
            return false;
    }
    // A bill still being edited goes through the window's own closing question first; if the clerk
    // backs out there, no new bill is begun.
    if (master()->isEditing() && !FormCloseQuery())
        return false;
    // A successful append alone is not enough: the master must really be in the insert state
    // before the bill's fields are written.
    if (!master()->append() || master()->state() != db::DataSet::State::Insert)
        return false;
    // The push fills the bill's lines itself: the blank lines go, every material is added.
    db::DataSet &d = *detail();
    // The first row is deleted until none is left, so the row count is the only thing steering the
    // loop.
    while (d.recordCount() > 0) {
        d.moveTo(0);
        d.deleteRecord();
    }
    // The signed-in user stands in as the drawer, by name only; the drawer button can replace him.
    master()->setValue(QStringLiteral("fstrDrawMatName"), LoginUserName);
    // fillNeeds edits the current row, so the emptied bill needs one line to start on.
    d.append();
    // The push adds every material, without the picker's stock message or question.
    return fillNeeds(ticket, needs, false, product) > 0;
}

// Called before a line is posted; the money rule depends on the kind of bill and on the edition,
// so both are handed on.
void TStora_RecMater_DocuFrm::priceLine(db::DataSet &ds)
{
    PriceLine(ds, m_returns, IsSimpleEdition());
}

// Recalculates the line while the clerk types a count, a quantity or a size. The text comes from
// the editor, as the dataset may still hold the old value; sizeChosen calls it too, so a picked
// size takes the same path.
void TStora_RecMater_DocuFrm::LineTextChanged(int gridColumn, const QString &typed)
{
    // Acts only on a line being changed with its cell editor open, so text arriving while merely
    // browsing alters nothing.
    db::DataSet *d = detail();
    if (!d || !d->isActive() || d->state() == db::DataSet::State::Browse || !DBGridEh1->isEditorOpen())
        return;
    widgets::GridColumn *c = DBGridEh1->column(gridColumn);
    if (!c)
        return;
    // Three fields lead to a calculation; typing in other columns ends here.
    const QString f = c->fieldName();
    const bool countTyped = f == QLatin1String("fdbl5");
    const bool quantityTyped = f == QLatin1String("fdblProductQuantity");
    if (!countTyped && !quantityTyped && f != QLatin1String("fstrProductStyle"))
        return;
    // An emptied count leaves the line without one: its quantity follows as for 0 at once, or
    // the old quantity would be issued (and saved) against an empty count.
    if (typed.trimmed().isEmpty() && !countTyped)
        return;
    // A full stop from a Chinese keyboard is turned into a decimal point, in the editor as well:
    // "12。5" becomes "12.5".
    QString text = typed;
    text.replace(QStringLiteral("。"), QStringLiteral("."));
    if (text != typed)
        DBGridEh1->setEditorText(text);
    // A decimal (or in the simple edition a sign) still being typed waits for the next key.
    if (text.endsWith(u'.') || (IsSimpleEdition() && (text.endsWith(u'+') || text.endsWith(u'-'))))
        return;
    // Without a material there is no unit or weight to convert by, so the figures wait until one
    // is chosen.
    if (d->value(QStringLiteral("fstrProductID")).toString().trimmed().isEmpty())
        return;
    try {
        if (countTyped) {
            // An emptied cell counts as 0; other text must be a number, or the handler at the end
            // tells the clerk.
            const double count = text.trimmed().isEmpty() ? 0.0 : TextToFloat(text);
            ApplyTypedCount(*d, count, m_returns);
            return;
        }
        // A typed quantity has its own rule and must not fall through to the size steps below.
        if (quantityTyped) {
            ApplyTypedQuantity(*d, TextToFloat(text));
            return;
        }
        // A return's weighed size that is no number text marks the line a roll.
        LineMaterial typedSize = lineMaterial(*d);
        // The material is read from the row, but the size is replaced by the text just typed, so
        // the test judges the new size and not the stored one.
        typedSize.size = text;
        if (m_returns && IsWeighed(typedSize) && !SizeIsNumberText(text)) {
            if (!d->isEditing())
                d->edit();
            // 卷 is the roll unit. It is set before the line is copied below, so the size rule
            // already works with it.
            d->setValue(QStringLiteral("fstr5"), QStringLiteral("卷"));
        }
        // The size follows the purchase line's size rule: the size is stored (normalised when
        // it converts), the count unit and quantity follow; a requisition has no money.
        purchase::PurchaseLine line;
        // The purchase rule works on a plain structure, so the line's material, units, weight and
        // figures are copied in and the results copied back after the call.
        line.productId = d->value(QStringLiteral("fstrProductID")).toString().trimmed();
        line.style = d->value(QStringLiteral("fstrProductStyle")).toString();
        line.baseUnit = d->value(QStringLiteral("fstrjcdw")).toString();
        line.auxUnit = d->value(QStringLiteral("fstr5")).toString();
        line.gramWeight = d->value(QStringLiteral("fdblkcz")).toDouble();
        line.auxQuantity = d->value(QStringLiteral("fdbl5")).toDouble();
        line.quantity = d->value(QStringLiteral("fdblProductQuantity")).toDouble();
        // The receipt kind is used for both the requisition and the return.
        const purchase::PurchaseLineModel model(purchase::DocKind::Receipt, AdhesiveMaterialUnit, IsSimpleEdition());
        // The call wants document totals to update; nothing here reads them.
        purchase::DocumentTotals unused;
        const purchase::KeyOutcome o = model.keyUp(line, purchase::LineColumn::Size, text, {}, unused);
        // The editor is corrected before the changed test, so adjusted text shows even when the
        // line's figures stay the same.
        if (o.editorText != text)
            DBGridEh1->setEditorText(o.editorText);
        if (!o.changed)
            return;
        if (!d->isEditing())
            d->edit();
        // Size, count unit and quantity are the fields the size rule may alter here; the count
        // itself is not written back.
        d->setValue(QStringLiteral("fstrProductStyle"), line.style);
        d->setValue(QStringLiteral("fstr5"), line.auxUnit);
        d->setValue(QStringLiteral("fdblProductQuantity"), line.quantity);
    } catch (const NumberTextError &) {
        // A text that is no number: the clerk is told which column takes only figures; the line
        // keeps its figures.
        if (const widgets::GridColumn *typedColumn = DBGridEh1->column(DBGridEh1->currentColumn()))
            ShowMsg(QStringLiteral("“%1”只能输入数字").arg(typedColumn->lowerTitle().trimmed()));
    }
}

// Loads the sizes of the current line's material each time the list drops down, as the line or its
// material may have changed since the last time.
void TStora_RecMater_DocuFrm::openSizes()
{
    if (m_sizes->isActive())
        m_sizes->close();
    // The query was created without a connection, so it is given one along with the statement and
    // the trimmed material number.
    m_sizes->setConnection(&CON());
    m_sizes->setSql(MaterialSizesStatement());
    m_sizes->setParam(QStringLiteral("p"), detail()->value(QStringLiteral("fstrProductID")).toString().trimmed());
    // A failed query is reported here because this runs inside a signal handler, and exceptions
    // must not travel through Qt's event loop.
    try {
        m_sizes->open();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Completes a line after a size was taken from the list: first the conversion, then the stock of
// that size.
void TStora_RecMater_DocuFrm::sizeChosen(int column)
{
    db::DataSet &d = *detail();
    const QString size = d.value(QStringLiteral("fstrProductStyle")).toString();
    // The chosen size converts the count as a typed one does.
    LineTextChanged(column, size);
    if (!d.isEditing())
        d.edit();
    // Size and material are read from the row again, since the conversion above may have stored
    // the size in normalised form and the stock must be looked up for the stored text.
    // onSaveChecks later compares the count with this figure.
    d.setValue(QStringLiteral("fdblxs1"),
               SizeStockOnHand(CON(), d.value(QStringLiteral("fstrProductID")).toString().trimmed(),
                               d.value(QStringLiteral("fstrProductStyle")).toString().trimmed()));
}

// Makes the size compulsory only for a material that has sizes; other required columns stay
// required. If the line table has no material field the size counts as required. The test asks the
// database for the given row.
bool TStora_RecMater_DocuFrm::requiredOnLine(int row, const widgets::GridColumn &column) const
{
    if (column.fieldName() != QLatin1String("fstrProductStyle"))
        return true;
    const int idx = detail()->fieldIndex(QStringLiteral("fstrProductID"));
    return idx < 0 || MaterialHasSizes(CON(), detail()->valueAt(row, idx).toString().trimmed());
}

// Stops a requisition that would take more than the stock noted on its lines. It applies only
// under LimitIssueByStock, and a return is exempt because it adds to stock.
void TStora_RecMater_DocuFrm::onSaveChecks(db::DataSet &)
{
    db::DataSet &d = *detail();
    if (!LimitIssueByStock || m_returns)
        return;
    const int pid = d.fieldIndex(QStringLiteral("fstrProductID"));
    const int stock = d.fieldIndex(QStringLiteral("fdblxs1"));
    const int count = d.fieldIndex(QStringLiteral("fdbl5"));
    for (int r = 0; r < d.recordCount(); ++r) {
        // Blank lines, such as those a new bill starts with, have no material and are passed over.
        if (d.valueAt(r, pid).toString().trimmed().isEmpty())
            continue;
        // The stock is compared with the auxiliary count in fdbl5 and not with
        // fdblProductQuantity. A stock of 5 against a count of 8 stops the save; 8 against 8
        // passes.
        if (CompareFloat6(d.valueAt(r, stock).toDouble(), d.valueAt(r, count).toDouble()) < 0) {
            // The line, its material and both figures: the clerk mends that line.
            ShowMsg((IsSimpleEdition() ? QStringLiteral("库存不足限制领料") : QStringLiteral("辅助数量不能大于库存数量"))
                    + QStringLiteral(",详情:第%1行 物料%2 辅助数量%3,库存数量%4")
                          .arg(QString::number(r + 1), d.valueAt(r, pid).toString().trimmed(),
                               QString::number(d.valueAt(r, count).toDouble(), 'g', 12),
                               QString::number(d.valueAt(r, stock).toDouble(), 'g', 12)));
            // The cursor is put on the faulty line before the save is abandoned, so the clerk
            // lands where the figure must change. Only the first such line is reported.
            d.moveTo(r);
            db::abort();
        }
    }
}

// The columns are matched to the type of the bill as it stands after the save.
void TStora_RecMater_DocuFrm::onSaved(db::DataSet &ds)
{
    Q_UNUSED(ds);
    ApplyTypeColumns();
}

// Shows a ticket in a modal window; when the preview is not registered the press has no effect.
void TStora_RecMater_DocuFrm::OpenTicket(const QString &ticket)
{
    // Outside production a ticket is shown in its preview.
    const QString preview = QStringLiteral("TManu_WorkBillsViewFrm");
    QWidget *w = IsWindowRegistered(preview) ? EnsureRegisteredWindow(preview) : nullptr;
    if (!w)
        return;
    // The ticket number must be set before the window opens, as execModal does not return until it
    // is closed.
    w->setProperty("BillNo", ticket);
    DialogService::current().execModal(w);
}
