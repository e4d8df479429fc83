// The requisition's and the return's line list (辅助单位) and the jump of a click to the first
// line without a material.
#include "stores/Stora_RecMater_DocuUnt.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/PopupHelpers.h"
#include "core/Edition.h"
#include "core/TextUtils.h"
#include "masterdata/BaseData_InfoSetFrm.h"
#include "platform/data/Field.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>

namespace {
// Tags that tell the drop-down helpers which list is open. Departments and machines share ListGrd,
// so gridRowChosen reads the tag back through DropDownTag to decide which field the picked name
// goes into. The two grid values must therefore stay different.
constexpr int RequisitionListAuxUnit = 1;
constexpr int RequisitionListDept = 2;
constexpr int RequisitionListMachine = 3;
}

void TStora_RecMater_DocuFrm::addUnitButton(widgets::GridColumn *unit)
{
    // The unit is chosen from its list (button or F2), never typed.
    unit->setCanInput(false);
    widgets::EditButton list;
    list.shortcut = QKeySequence(Qt::Key_F2);
    unit->setEditButtons({list});
}

// Builds the drop-downs once and wires them up. ListGrd is created in the simple edition only and
// stays null otherwise, which is what DeptBtnClick tests before it opens anything.
void TStora_RecMater_DocuFrm::buildUnitList()
{
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->hide();
    // The item's text is passed on as the unit and serves as the key into m_unitFactors, so the
    // list has to show the unit exactly as the factor map spells it.
    connect(ListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        ListBox->hide();
        applyAuxUnit(item->text());
    });
    // Both signals are needed: moving to another line changes the material, and so does an edit of
    // the material, base unit or weight on the same line. Either can turn auxUnitChoosable's
    // answer around.
    connect(detail(), &db::DataSet::currentChanged, this, [this] { followAuxUnitButton(); });
    connect(detail(), &db::DataSet::fieldChanged, this, [this] { followAuxUnitButton(); });
    if (IsSimpleEdition()) {
        ListGrd = new widgets::DataGrid(this);
        ListGrd->setObjectName(QStringLiteral("ListGrd"));
        PrepareDropDownGrid(ListGrd);
        ListGrd->hide();
        connect(ListGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) { gridRowChosen(); });
    }
    HideDropDownsOnClickElsewhere(this, {ListBox, ListGrd});
    // A click on a line without a material, or below the last line, goes to the first line
    // without one, at its material code, where the picker fills it.
    for (widgets::GridView *v : {DBGridEh1->view(), DBGridEh1->frozenView()})
        if (v)
            v->viewport()->installEventFilter(this);
}

bool TStora_RecMater_DocuFrm::auxUnitChoosable() const
{
    // A material counted by area or by weight has no units of its own to count in.
    const db::DataSet *d = detail();
    // The unit is compared trimmed and in capitals, so " m2 " counts as area too. An empty weight
    // reads as 0 and leaves the material choosable.
    return d && d->isActive() && !d->isEmpty() && !d->value(QStringLiteral("fstrProductID")).toString().trimmed().isEmpty()
        && d->value(QStringLiteral("fstrjcdw")).toString().trimmed().toUpper() != QLatin1String("M2")
        && d->value(QStringLiteral("fdblkcz")).toDouble() == 0;
}

void TStora_RecMater_DocuFrm::followAuxUnitButton()
{
    widgets::GridColumn *c = lineColumn(QStringLiteral("fstr5"));
    if (!c)
        return;
    ShowFirstEditButton(c, auxUnitChoosable());
}

QPoint TStora_RecMater_DocuFrm::underCurrentCell(int *width) const
{
    return CurrentCellCorner(*DBGridEh1, this, width);
}

void TStora_RecMater_DocuFrm::AuxUnitBtnClick()
{
    // A hidden button still answers its shortcut: the rule holds for it too.
    if (!auxUnitChoosable() || !openForChange())
        return;
    db::DataSet &d = *detail();
    // The pick arrives later, when another line may be current, so the line is remembered here for
    // listLineInEdit.
    m_listLine = d.currentRow();
    const QString units = GetPurchaseUnits(d.value(QStringLiteral("fstrProductID")).toString().trimmed());
    // Taken right after GetPurchaseUnits and kept as a copy, so that applyAuxUnit converts with
    // the factors that belong to the units on show.
    m_unitFactors = UnitFactorList;
    int width = 0;
    const QPoint at = underCurrentCell(&width);
    ShowDropDownList(RequisitionListAuxUnit, ListBox, units, d.value(QStringLiteral("fstr5")).toString().trimmed(), at, width);
}

// Brings the grid back to the remembered line before a pick is written. The line is held as a row
// index, so it is checked against the present record count; -1 (no list opened yet) or an index
// past the end gives null, and the callers then write nothing.
db::DataSet *TStora_RecMater_DocuFrm::listLineInEdit()
{
    db::DataSet &d = *detail();
    if (m_listLine < 0 || m_listLine >= d.recordCount())
        return nullptr;
    // An edit still open on the other line is posted before the move, so what was typed there is
    // kept.
    if (d.currentRow() != m_listLine) {
        if (d.isEditing())
            d.post();
        d.moveTo(m_listLine);
    }
    if (!d.isEditing())
        d.edit();
    return &d;
}

// Writes the unit and converts the line's count with that unit's factor: a count of 3 at a factor
// of 0.5 gives a quantity of 1.5. The bill is asked for change again because the list may have
// been open for some time.
void TStora_RecMater_DocuFrm::applyAuxUnit(const QString &unit)
{
    if (!openForChange())
        return;
    db::DataSet *line = listLineInEdit();
    if (!line)
        return;
    db::DataSet &d = *line;
    d.setValue(QStringLiteral("fstr5"), unit);
    // The count in the picked unit comes into the quantity at the six places the line holds.
    d.setValue(QStringLiteral("fdblProductQuantity"),
               RoundToDecimals(d.value(QStringLiteral("fdbl5")).toDouble() * m_unitFactors.value(unit), 6));
}

// Watches the viewports of both the scrolling and the frozen part of the grid. The event is only
// looked at and still goes on to the base class, so the grid's own click handling stays as it is.
bool TStora_RecMater_DocuFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (widgets::GridView *v : {DBGridEh1->view(), DBGridEh1->frozenView()}) {
            if (!v || watched != v->viewport())
                continue;
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            // No cell under the pointer counts as below the lines. A button released above the
            // viewport has a y of 0 or less and is left out.
            const bool below = !v->indexAt(pos).isValid() && pos.y() > 0;
            // Queued, so the grid finishes handling the click and sets its current line first;
            // toFirstLineWithoutMaterial then judges the line that was clicked.
            QMetaObject::invokeMethod(this, [this, below] { toFirstLineWithoutMaterial(below); }, Qt::QueuedConnection);
        }
    }
    return TStora_DocuFrm::eventFilter(watched, event);
}

void TStora_RecMater_DocuFrm::toFirstLineWithoutMaterial(bool belowLines)
{
    db::DataSet *d = detail();
    if (!d || !d->isActive() || d->isEmpty())
        return;
    const int field = d->fieldIndex(QStringLiteral("fstrProductID"));
    if (!belowLines && !d->value(QStringLiteral("fstrProductID")).toString().trimmed().isEmpty())
        return;
    const int column = DBGridEh1->columnIndex(DBGridEh1->columnByField(QStringLiteral("fstrProductID")));
    for (int r = 0; r < d->recordCount(); ++r)
        if (d->valueAt(r, field).toString().trimmed().isEmpty()) {
            if (d->currentRow() != r) {
                if (d->isEditing())
                    d->post();
                d->moveTo(r);
            }
            if (column >= 0)
                DBGridEh1->setCurrentColumn(column);
            return;
        }
}

void TStora_RecMater_DocuFrm::DeptBtnClick()
{
    if (!ListGrd || !openForChange())
        return;
    QWidget *edit = header.control(QLatin1String("FstrStockDepartNameEdt"));
    // The grid may still hold the machines' rows and columns from its last opening, so both are
    // dropped before the departments are shown.
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
    ShowDropDownGrid(RequisitionListDept, ListGrd, requisition::DepartmentListStatement(),
                     masterText(QStringLiteral("FstrStockDepartName")), edit->mapTo(this, QPoint(0, 0)),
                     edit->width(), true);
}

// Opens the machine list under the current cell and remembers the line, as AuxUnitBtnClick does,
// because the machine belongs to a line and not to the header.
void TStora_RecMater_DocuFrm::showMachines()
{
    if (!openForChange())
        return;
    db::DataSet &d = *detail();
    m_listLine = d.currentRow();
    int width = 0;
    const QPoint at = underCurrentCell(&width);
    ListGrd->setDataSet(nullptr);
    ListGrd->clearColumns();
    ShowDropDownGrid(RequisitionListMachine, ListGrd,
                     requisition::MachineListStatement(),
                     d.value(QStringLiteral("fstrXh")).toString().trimmed(), at, width, true);
}

void TStora_RecMater_DocuFrm::gridRowChosen()
{
    db::DataSet *rows = ListGrd->dataSet();
    ListGrd->hide();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    const int tag = DropDownTag(ListGrd);
    // The last row opens the code table for a new entry; the list shows it at its next opening.
    if (rows->field(0)->asString() == NewRowMarker) {
        if (tag == RequisitionListDept)
            ShowInfoSetForm(QStringLiteral("Department"), QStringLiteral("部门"), QStringLiteral("名称"), QStringLiteral("DeptName"),
                            QString(), QString(), QStringLiteral("DeptCode"), 9);
        else
            ShowInfoSetForm(QStringLiteral("SaleType"), QStringLiteral("工作分配"), QStringLiteral("名称"),
                            QStringLiteral("fstrMachinName"), QString(), QString(), QStringLiteral("fstrMachinNo"), 0);
        return;
    }
    if (!openForChange())
        return;
    // The department and machine statements both select the name as their first column, so field 0
    // serves either list. A change in their column order would put the code here.
    const QString name = rows->field(0)->asString().trimmed();
    if (tag == RequisitionListDept) {
        // A drawer belongs to his department: another department clears him.
        master()->setValue(QStringLiteral("FstrStockDepartName"), name);
        master()->setValue(QStringLiteral("fstrDrawMatName"), QString());
        master()->setValue(QStringLiteral("fstrDrawMatId"), QString());
        return;
    }
    // A machine goes to the line its list was opened from, even if another line has become current
    // since.
    db::DataSet *line = listLineInEdit();
    if (!line)
        return;
    db::DataSet &d = *line;
    d.setValue(QStringLiteral("fstrXh"), name);
}
