/*
 * Lets the user tick processes and give them priced variants, or pick one priced variant directly.
 * The ticking picker prepares its SelGx rows before the base class's showEvent, posts each tick or
 * variant to that table at once, and hands the result over through tickedRows(). variantSql()
 * feeds both the automatic choice made on ticking and the drop-down list, whose selection returns
 * through variantListChosen() to ChooseVariant(). The single-choice picker only sets its statement
 * and parameters before each showing.
 */
#include "masterdata/Choice_Technics.h"
#include "masterdata/Choice_Technics_Rules.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include <QPushButton>
#include "core/WindowRegistry.h"
#include "masterdata/BaseData_TechnicsRules.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "core/GridHelpers.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridView.h"
#include <QKeyEvent>
#include <QTimer>
#include <QShowEvent>

TChoice_Technics1Frm::TChoice_Technics1Frm(QWidget *parent) : TChoice_Technics1Frm(false, parent) {}

// Builds both forms of the ticking picker. The simple form puts a row number in front, so V, name
// and remark are columns 1, 2 and 3 instead of 0, 1 and 2.
TChoice_Technics1Frm::TChoice_Technics1Frm(bool simpleForm, QWidget *parent)
    : TVazozodarir_FormatSelFrm(parent), m_simpleForm(simpleForm)
{
    setObjectName(simpleForm ? QStringLiteral("Choice_Technics2Frm") : QStringLiteral("Choice_Technics1Frm"));
    setWindowTitle(QStringLiteral("工序"));
    GxbQry = new db::Query(this);
    GxbQry->setObjectName(QStringLiteral("GxbQry"));
    // The rows are the user's own working rows: ticks and variants are written back at once.
    GxbQry->setUpdateTable(QStringLiteral("SelGx"));
    // Posted changes find their row in SelGx by this key.
    GxbQry->setKeyFields({QStringLiteral("fintID")});
    SelSrc->setDataSet(GxbQry);
    if (simpleForm) {
        SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
        // nameColumn() is derived from this value, and the mouse and key handlers compare against
        // both; a column added before V must move it too.
        m_tickColumn = 1;
    }
    SelGrd->addColumn(QStringLiteral("Fbit1"), QStringLiteral("V"), 30)->setCheckBoxes(true);
    SelGrd->addColumn(QStringLiteral("fstrGxName"), QStringLiteral("工序名称"), 140);
    SelGrd->addColumn(QStringLiteral("Fstr1"), QStringLiteral("备注"), 200);
    // Set for real at every showing (prepareRows); a placeholder keeps the base's set-up.
    PickerSQL = technicspick::EmptyPickSql();
    FindField = QStringLiteral("fstrGxName");
    NewBtn->setVisible(false);
    // The choice is the V column of the user's rows, not the grid's own ticks.
    SelGrd->setMultiSelect(false);
    // Nothing is typed into the rows: the tick and the variant are set by the window.
    for (int c = 0; c < SelGrd->columnCount(); ++c)
        SelGrd->column(c)->setReadOnly(true);
    // The name cell of a ticked row opens the process's variants: its "..." button or F2.
    widgets::EditButton choose;
    choose.style = widgets::EditButtonStyle::Ellipsis;
    choose.shortcut = QKeySequence(Qt::Key_F2);
    choose.hint = QStringLiteral("选择做法");
    // Starts hidden; showChooseButton() reveals it once the current row is ticked.
    choose.visible = false;
    SelGrd->column(nameColumn())->addEditButton(choose);
    connect(SelGrd, &widgets::DataGrid::cellPressed, this, [this](int row, int column, const QPoint &) {
        if (column == m_tickColumn)
            TickRow(row);
    });
    connect(SelGrd, &widgets::DataGrid::editButtonClicked, this, [this](int column, int) {
        if (column == nameColumn())
            ShowVariantList();
    });
    // Space on V ticks as a click does; Alt+Down on the name opens the variants as F2 does.
    SelGrd->setKeyFilter([this](int column, QKeyEvent *e) {
        // Qt can report arrow keys with the keypad modifier, which would make the exact
        // comparisons below fail.
        const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
        if (e->key() == Qt::Key_Space && mods == Qt::NoModifier && column == m_tickColumn) {
            TickRow(SelGrd->currentRow());
            return true;
        }
        if (e->key() == Qt::Key_Down && mods == Qt::AltModifier && column == nameColumn()) {
            ShowVariantList();
            return true;
        }
        // The name cell's editor only carries the "..." button: Left and Right leave it at once.
        if ((e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) && mods == Qt::NoModifier && column == nameColumn()) {
            // In the full form this goes from column 1 to V at 0 or to the remark at 2.
            SelGrd->setCurrentColumn(e->key() == Qt::Key_Left ? m_tickColumn : nameColumn() + 1);
            return true;
        }
        return false;
    });
    // The button belongs to the column, not to a row, so its visibility is worked out again
    // whenever the current row changes or the rows are reloaded.
    connect(GxbQry, &db::DataSet::currentChanged, this, [this] { showChooseButton(); });
    connect(GxbQry, &db::DataSet::rowsReset, this, [this] { showChooseButton(); });

    sListGrd = new widgets::DataGrid(this);
    sListGrd->setObjectName(QStringLiteral("sListGrd"));
    PrepareDropDownGrid(sListGrd);
    InstallGridCellHighlight(sListGrd, ColorFromBgr(0x31CFFF));
    sListGrd->hide();
    // A click is taken after the list has moved to the clicked row.
    connect(sListGrd, &widgets::DataGrid::cellPressed, this,
            [this] { QTimer::singleShot(0, this, [this] { variantListChosen(); }); });
    // The keyboard needs no delay: the list's current row is already the one meant when Enter
    // arrives.
    connect(sListGrd, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            variantListChosen();
        } else if (e->key() == Qt::Key_Escape) {
            sListGrd->hide();
            SelGrd->setFocus();
        }
    });
    resize(420, 460);
    FormCreate();
    // The picker base lists read-only; here the name cell opens its editor for the "..." button.
    SelGrd->setReadOnly(false);
    SelGrd->setEnterMovesToNextCell(false);
}

// Chooses how the working rows come about and sets PickerSQL and PickerParams to match. It must
// run before the base class's showEvent.
void TChoice_Technics1Frm::prepareRows()
{
    // Without a connection the statement stays as it was, at first the empty placeholder.
    db::Connection *con = CommonConnection();
    if (!con)
        return;
    const QString session = technics::SelGxSessionKey();
    // A blank user id becomes "0", so the parameter has a value in every case.
    PickerParams = {{QStringLiteral("uid"), LoginUserId.trimmed().isEmpty() ? QStringLiteral("0") : LoginUserId.trimmed()},
                    {QStringLiteral("s"), session}};
    try {
        // Only the statement is set here: the procedure runs when the query is opened, so each
        // opening calls it again.
        if (con->dialect() == db::Dialect::PostgreSQL && !m_simpleForm) {
            PickerSQL = technicspick::InitPickSql();
            return;
        }
        // No server procedure here: the rows are prepared by the program, as the server would.
        technics::InitSelGxRows(*con, PickerParams.value(QStringLiteral("uid")).toString(), session,
                                m_simpleForm ? ProcessPhase : QString());
        // PickRowsSql() compares uid with the Fdbl1 column, so the text is turned into a number,
        // "12" into 12.0. InitSelGxRows() above still gets the text.
        PickerParams[QStringLiteral("uid")] = PickerParams.value(QStringLiteral("uid")).toString().toDouble();
        // Set last: if the preparation throws, the error is reported and the previous statement
        // remains.
        PickerSQL = technicspick::PickRowsSql();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TChoice_Technics1Frm::showEvent(QShowEvent *event)
{
    // A window merely restored by the system keeps its rows; preparing them again is left to real
    // showings.
    if (!event->spontaneous())
        prepareRows();
    TVazozodarir_FormatSelFrm::showEvent(event);
}

void TChoice_Technics1Frm::onFormShow()
{
    // The rows are written back, so the grid shows them as the query keeps them.
    sListGrd->hide();
}

// The flag is a column name, which cannot be a bound parameter, so it replaces %1 in the text. It
// comes from two fixed names; the process name stays bound as :p.
QString TChoice_Technics1Frm::variantSql() const
{
    const QString flag = SampleBook ? QStringLiteral("fbitYb") : QStringLiteral("fbitNYb");
    return (m_simpleForm ? technicspick::PriceItemsOfProcessSql() : technicspick::QuotedPriceItemsSql()).arg(flag);
}

// Reads columns by position: 0 is the name, 1 the note. A database null becomes a null QString,
// which ChooseVariant() tells apart from an empty note.
QList<TechnicsVariant> TChoice_Technics1Frm::variants(const QString &process) const
{
    QList<TechnicsVariant> out;
    if (!CommonConnection())
        return out;
    auto r = CON().exec(variantSql(), {{QStringLiteral("p"), process}});
    while (r.next())
        out.append({r.value(0).toString(), r.isNull(1) ? QString() : r.value(1).toString()});
    return out;
}

// Toggles the tick and posts it at once. Exactly one offered variant is filled in on ticking; with
// none or several, the tick is stored alone and the user may choose from the list.
void TChoice_Technics1Frm::TickRow(int row)
{
    db::DataSet *ds = dataSet();
    // Moving first makes the clicked row current, since the reads and writes below act on the
    // current row.
    if (!ds || !ds->isActive() || !ds->moveTo(row))
        return;
    try {
        ds->edit();
        if (ds->value(QStringLiteral("Fbit1")).toInt() != 0) {
            ds->setValue(QStringLiteral("Fbit1"), false);
            ds->setValue(QStringLiteral("Fstr1"), QVariant());
            ds->setValue(QStringLiteral("Fstr2"), QVariant());
        } else {
            ds->setValue(QStringLiteral("Fbit1"), true);
            // The lookup runs inside the edit, so if it fails the tick is cancelled along with it.
            const auto offered = variants(ds->value(QStringLiteral("fstrGxName")).toString());
            if (offered.size() == 1) {
                ds->setValue(QStringLiteral("Fstr1"), offered.first().name);
                ds->setValue(QStringLiteral("Fstr2"), offered.first().note);
            }
        }
        ds->post();
    } catch (...) {
        // Leaves edit mode and drops the half-made change, so the row shows its stored state
        // again.
        if (ds->isEditing())
            ds->cancel();
        ReportApplicationException(std::current_exception());
    }
    // The tick changed without necessarily changing the current row, so the signals connected in
    // the constructor cannot be relied on here.
    showChooseButton();
}

// Writes the variant's name and note to the current row and posts them. A variant without a name
// is ignored.
void TChoice_Technics1Frm::ChooseVariant(const TechnicsVariant &v)
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || ds->isEmpty() || v.name.isEmpty())
        return;
    try {
        ds->edit();
        ds->setValue(QStringLiteral("Fstr1"), v.name);
        // A null note leaves Fstr2 as it is; an empty one overwrites it.
        if (!v.note.isNull())
            ds->setValue(QStringLiteral("Fstr2"), v.note);
        ds->post();
    } catch (...) {
        if (ds->isEditing())
            ds->cancel();
        ReportApplicationException(std::current_exception());
    }
}

bool TChoice_Technics1Frm::currentRowTicked() const
{
    const db::DataSet *ds = dataSet();
    return ds && ds->isActive() && !ds->isEmpty() && ds->value(QStringLiteral("Fbit1")).toInt() != 0;
}

void TChoice_Technics1Frm::showChooseButton()
{
    widgets::GridColumn *c = SelGrd->column(nameColumn());
    QList<widgets::EditButton> buttons = c->editButtons();
    const bool shown = currentRowTicked();
    // Most row moves change nothing, and the column is then left alone.
    if (buttons.isEmpty() || buttons.first().visible == shown)
        return;
    buttons.first().visible = shown;
    // The change was made on a copy of the list, so it has to be handed back to the column.
    c->setEditButtons(buttons);
}

// Does nothing on an unticked row, so the F2 and Alt+Down routes follow the same rule as the
// button.
void TChoice_Technics1Frm::ShowVariantList()
{
    db::DataSet *ds = dataSet();
    if (!currentRowTicked() || !CommonConnection())
        return;
    SelGrd->syncCurrentRow();
    widgets::GridView *v = SelGrd->view();
    const QRect cell = v->visualRect(SelGrd->model()->index(ds->currentRow(), nameColumn()));
    // Under the name cell, as wide as it.
    const QPoint at = v->viewport()->mapTo(this, QPoint(cell.left(), cell.bottom() + 1 - 16));
    // The list is reused, so the previous rows and columns are detached before it is filled for
    // another process.
    sListGrd->setDataSet(nullptr);
    sListGrd->clearColumns();
    try {
        // The leading 1 is the tag variantListChosen() checks before it accepts a row; the two
        // must stay equal. The row's present variant is passed along as well.
        ShowDropDownGrid(1, sListGrd, variantSql(), ds->value(QStringLiteral("Fstr1")).toString(), at, cell.width(), false,
                         {{QStringLiteral("p"), ds->value(QStringLiteral("fstrGxName")).toString()}});
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return;
    }
    // Focus moves only if the list really came up; otherwise the keyboard stays with the main
    // grid.
    if (sListGrd->isVisible())
        sListGrd->view()->setFocus();
}

// Closes the list and applies its current row. A mouse click gets here through a zero timer, so
// the list's state is checked afresh.
void TChoice_Technics1Frm::variantListChosen()
{
    const db::DataSet *rows = sListGrd->dataSet();
    // Read before the list is hidden.
    const int tag = DropDownTag(sListGrd);
    sListGrd->hide();
    SelGrd->setFocus();
    // Both the name and the note column are needed, and a null name is no choice; in these cases
    // the list just closes.
    if (tag != 1 || !rows || !rows->isActive() || rows->isEmpty() || rows->fieldCount() < 2 || rows->field(0)->isNull())
        return;
    ChooseVariant({rows->field(0)->value().toString(), rows->field(1)->isNull() ? QString() : rows->field(1)->value().toString()});
}

// Reads by row index, so the current row does not move and no row signals fire. The maps come in
// the list's order, and a row without a variant is included with whatever its fields hold.
QList<QVariantMap> TChoice_Technics1Frm::tickedRows() const
{
    QList<QVariantMap> out;
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return out;
    const QStringList fields{QStringLiteral("fstrGxName"), QStringLiteral("Fstrtype"), QStringLiteral("Fstr1"), QStringLiteral("Fstr2")};
    const int tick = ds->fieldIndex(QStringLiteral("Fbit1"));
    for (int r = 0; r < ds->recordCount(); ++r) {
        if (ds->valueAt(r, tick).toInt() == 0)
            continue;
        QVariantMap row;
        for (const QString &f : fields)
            row.insert(f, ds->valueAt(r, ds->fieldIndex(f)));
        out << row;
    }
    return out;
}

TChoice_Technics2Frm::TChoice_Technics2Frm(QWidget *parent) : TChoice_Technics1Frm(true, parent) {}

TChoice_TechnicsFrm::TChoice_TechnicsFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_TechnicsFrm"));
    setWindowTitle(QStringLiteral("选择工序"));
    TeamQry = new db::Query(this);
    TeamQry->setObjectName(QStringLiteral("TeamQry"));
    SelSrc->setDataSet(TeamQry);
    SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    SelGrd->addColumn(QStringLiteral("fstrGxName2"), QStringLiteral("名称"), 160);
    SelGrd->addColumn(QStringLiteral("fdbl3"), QStringLiteral("单价"), 80);
    SelGrd->addColumn(QStringLiteral("fstrUnit"), QStringLiteral("单位"), 60);
    // A statement without parameters serves the set-up; ProcessName is not known until the caller
    // sets it, and showEvent() then decides.
    PickerSQL = technicspick::AllPriceItemsSql();
    FindField = QStringLiteral("fstrgxname2");
    NewBtn->setVisible(false);
    resize(400, 420);
    FormCreate();
}

void TChoice_TechnicsFrm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        // The simple edition offers the whole price list, the full edition just the items of
        // ProcessName. Statement and parameters change together, because only the second one has
        // :p.
        if (IsSimpleEdition()) {
            PickerSQL = technicspick::AllPriceItemsSql();
            PickerParams.clear();
        } else {
            PickerSQL = technicspick::PriceItemsNamedSql();
            PickerParams = {{QStringLiteral("p"), ProcessName}};
        }
    }
    TVazozodarir_FormatSelFrm::showEvent(event);
}

// Each factory creates a new window without a parent on every call.
void RegisterTechnicsPickers()
{
    RegisterWindow(QStringLiteral("TChoice_Technics1Frm"), WindowKind::Picker, [] { return new TChoice_Technics1Frm; });
    RegisterWindow(QStringLiteral("TChoice_Technics2Frm"), WindowKind::Picker, [] { return new TChoice_Technics2Frm; });
    RegisterWindow(QStringLiteral("TChoice_TechnicsFrm"), WindowKind::Picker, [] { return new TChoice_TechnicsFrm; });
}
