/*
 * Runs a picker dialog for earlier documents whose queries, columns, searches and radios all come
 * from one DocumentPickerMember description. The constructor turns that description into widgets
 * and, when it has a lines query, a second grid that follows the current bill. Bills are listed by
 * the base form or by ListByRadio, narrowed by ApplySearch, and each change of current bill goes
 * through BillScroll, which reloads the lines. m_linesOf records which bill the loaded lines
 * belong to, and callers collect the outcome through the Current and Ticked methods.
 */
#include "core/Choice_DocumentFrm.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "core/TextUtils.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace {
// The keys are lower-cased so that lookups don't depend on how the database spells a column. If
// two columns differ in case alone, the later one replaces the earlier.
QVariantMap rowOf(const db::DataSet &ds, int row)
{
    QVariantMap out;
    const QStringList names = ds.fieldNames();
    for (int i = 0; i < names.size(); ++i)
        out.insert(names.at(i).toLower(), ds.valueAt(row, i));
    return out;
}

QStringList arrowFields(const std::vector<DocumentPickerColumn> &columns)
{
    QStringList out;
    for (const DocumentPickerColumn &c : columns)
        if (c.arrow)
            out << QLatin1String(c.field);
    return out;
}

// The cells drawn with the row arrow over the start of the arrow columns; with selectedColor the
// selected cell takes that brush instead of the list style's highlight.
void drawCells(widgets::DataGrid *grid, const QStringList &arrows, const QColor &selectedColor)
{
    // The hook runs at paint time, long after this function has returned, so it captures both
    // values by copy.
    grid->setCellDrawHook([arrows, selectedColor](widgets::DataGrid::CellPaint &cell) {
        if (selectedColor.isValid())
            DrawGridCellHighlighted(cell, selectedColor);
        else
            cell.drawDefault();
        // The arrow is painted after the cell, since the cell's own drawing would otherwise cover
        // it.
        if (cell.gridColumn && arrows.contains(cell.gridColumn->fieldName(), Qt::CaseInsensitive))
            cell.painter->drawImage(cell.rect.topLeft() + QPoint(1, 1), widgets::RowArrowImage());
    });
}

void styleLikeBills(widgets::DataGrid *lines, const widgets::DataGrid *bills)
{
    lines->setReadOnly(true);
    lines->setRowSelect(true);
    lines->setAllowAppend(false);
    lines->setAllowInsert(false);
    lines->setAllowDelete(false);
    lines->setFooterVisible(false);
    lines->setColor(bills->color());
}
} // namespace

// The order matters: columns and SQL are in place before FormCreate runs, and the lines are styled
// and the signals connected after it.
TChoice_DocumentFrm::TChoice_DocumentFrm(DocumentPickerMember member, QWidget *parent)
    : TVazozodarir_FormatSelFrm(parent), m_member(std::move(member))
{
    setObjectName(QLatin1String(m_member.objectName));
    setWindowTitle(QString::fromUtf8(m_member.caption));
    resize(m_member.size);
    // The bills come from earlier documents only: nothing new is made here.
    NewBtn->hide();
    if (m_member.findLabel)
        Label1->setText(QString::fromUtf8(m_member.findLabel));
    BillQry = new db::Query(this);
    BillQry->setObjectName(QLatin1String(m_member.billQuery));
    SelSrc->setDataSet(BillQry);
    SelGrd->setMultiSelect(m_member.ticks == DocumentPickerMember::Ticks::Bills);
    addColumns(SelGrd, BillQry, m_member.billColumns);
    PickerSQL = m_member.billsSql;
    PickerParams = m_member.billsParams;
    FindField = QLatin1String(m_member.findField);
    // Without a lines query no second grid is made, which is why the methods that touch LineQry or
    // LineGrd test for them first.
    if (!m_member.linesSql.isEmpty()) {
        LineQry = new db::Query(this);
        LineQry->setObjectName(QLatin1String(m_member.lineQuery));
        LineGrd = new widgets::DataGrid(this);
        LineGrd->setObjectName(QLatin1String(m_member.lineGrid));
        LineGrd->setMultiSelect(m_member.ticks == DocumentPickerMember::Ticks::Lines);
        addColumns(LineGrd, LineQry, m_member.lineColumns);
        LineGrd->setDataSet(LineQry);
        // The caption and the lines go directly after the bills: with SelGrd at index 1, the label
        // lands at 2 and LineGrd at 3, or at 2 when there is no caption.
        if (auto *box = qobject_cast<QBoxLayout *>(SelGrd->parentWidget()->layout())) {
            int at = box->indexOf(SelGrd);
            if (m_member.linesCaption)
                box->insertWidget(++at, new QLabel(QString::fromUtf8(m_member.linesCaption), this));
            box->insertWidget(at + 1, LineGrd, 1);
        }
    }
    buildSearchesAndRadios();
    // The list style keeps these: it highlights the selected cell and leaves the drawing to them.
    if (m_member.selectedCellColor.isValid() || !arrowFields(m_member.billColumns).isEmpty())
        drawCells(SelGrd, arrowFields(m_member.billColumns), m_member.selectedCellColor);
    if (LineGrd && !arrowFields(m_member.lineColumns).isEmpty())
        drawCells(LineGrd, arrowFields(m_member.lineColumns), QColor());
    FormCreate();
    if (LineQry) {
        // Styled after FormCreate, so the lines copy the colour the bills grid has by then.
        styleLikeBills(LineGrd, SelGrd);
        // Both signals are needed because a reload can replace the rows without the current row
        // moving. When both fire for one bill, BillScroll returns early the second time.
        connect(BillQry, &db::DataSet::currentChanged, this, [this] { BillScroll(); });
        connect(BillQry, &db::DataSet::rowsReset, this, [this] { BillScroll(); });
        if (m_member.clickTicksAllLines)
            connect(SelGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) { BillClick(); });
        if (m_member.lineDoubleClickConfirms)
            connect(LineGrd, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int) {
                // Clicking the button runs whatever is connected to it, and does nothing while it
                // is disabled, so a double click follows the same path as confirming by hand.
                if (!LineQry->isEmpty())
                    BtnOk->click();
            });
        if (m_member.linesShownSelected)
            connect(LineQry, &db::DataSet::rowsReset, this, [this] { LineGrd->view()->selectAll(); });
    }
}

void TChoice_DocumentFrm::addColumns(widgets::DataGrid *grid, db::Query *query, const std::vector<DocumentPickerColumn> &columns)
{
    const QStringList arrows = arrowFields(columns);
    for (const DocumentPickerColumn &c : columns) {
        int width = c.width;
        // The given width is a minimum; the sample text plus 24 pixels can only widen the column.
        if (c.fitText)
            width = std::max(width, grid->fontMetrics().horizontalAdvance(QString::fromUtf8(c.fitText)) + 24);
        widgets::GridColumn *col = grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), width);
        if (c.marker)
            col->setFormatMarker(widgets::FormatMarker(c.marker));
        col->setVisible(c.visible);
        if (c.serial)
            col->setTextHook([](int, const QVariant &v) { return SerialText(v.toString()); });
        if (c.unitField) {
            // The quantity reads with its own unit after it.
            const QString unitField = QLatin1String(c.unitField);
            // The unit column is looked up at each call because the query may be reopened with
            // other SQL, as the radios do. Without that column the quantity stands alone, and a
            // null quantity shows nothing, not even its unit.
            col->setTextHook([query, unitField](int row, const QVariant &v) {
                const int unit = query->fieldIndex(unitField);
                const QString u = unit < 0 ? QString() : query->valueAt(row, unit).toString().trimmed();
                return v.isNull() ? QString()
                                  : (QuantityText(v.toDouble()) + QLatin1Char(' ') + u).trimmed();
            });
            col->setQuantityHook(unitField);
        }
        if (c.arrow) {
            // Three spaces leave room for the arrow drawn over the start of the cell.
            col->setTextHook([](int, const QVariant &v) { return QStringLiteral("   ") + v.toString().trimmed(); });
        }
    }
    if (arrows.isEmpty())
        return;
    if (!m_member.arrowClick)
        return;
    // A press counts only within the arrow picture plus two pixels from the column's left edge:
    // with a picture 12 wide, offset 14 still counts and 15 does not. Presses elsewhere in the
    // cell are left to the grid's normal selection.
    connect(grid, &widgets::DataGrid::cellPressed, this, [this, grid, query, arrows](int row, int column, const QPoint &pos) {
        widgets::GridColumn *c = grid->column(column);
        if (row < 0 || !c || !arrows.contains(c->fieldName(), Qt::CaseInsensitive) || row >= query->recordCount())
            return;
        if (pos.x() - grid->columnLeft(column) > widgets::RowArrowImage().width() + 2)
            return;
        // The pressed row is made current first, so that code reached from the handler finds the
        // same bill as the row passed to it.
        query->moveTo(row);
        m_member.arrowClick(rowOf(*query, row));
    });
}

void TChoice_DocumentFrm::buildSearchesAndRadios()
{
    auto *row = qobject_cast<QBoxLayout *>(Panel1->layout());
    for (const DocumentPickerSearch &s : m_member.searches) {
        auto *e = new QLineEdit(Panel1);
        e->setObjectName(QLatin1String(s.editName));
        if (row) {
            row->addWidget(new QLabel(QString::fromUtf8(s.label), Panel1));
            row->addWidget(e);
        }
        connect(e, &QLineEdit::textChanged, this, [this] { ApplySearch(); });
        // Edits are appended in the order of m_member.searches, because ApplySearch finds the
        // field of an edit by its index.
        m_searches << e;
    }
    // With searches the find edit is one of them: every typed text must be contained.
    if (!m_member.searches.empty())
        connect(Edit1, &QLineEdit::textChanged, this, [this] { ApplySearch(); });
    auto *below = qobject_cast<QBoxLayout *>(SelGrd->parentWidget()->layout());
    for (const DocumentPickerRadio &r : m_member.radios) {
        // Radios exclude each other only among those with the same parent, so the parent also
        // decides which group a radio belongs to.
        auto *rb = new QRadioButton(QString::fromUtf8(r.caption), r.belowBills ? static_cast<QWidget *>(this) : Panel1);
        rb->setObjectName(QLatin1String(r.name));
        if (r.hidden)
            rb->hide();
        else if (r.belowBills && below)
            below->insertWidget(below->indexOf(Panel2), rb);
        else if (row)
            row->addWidget(rb);
        if (!r.sql.isEmpty()) {
            const QString name = QLatin1String(r.name);
            // clicked is emitted for user actions but not for setChecked, so resetting the radios
            // in onFormShow doesn't list the bills again.
            connect(rb, &QRadioButton::clicked, this, [this, name] { ListByRadio(name); });
        }
        // Hidden radios are kept too, so that indexes in m_radios match those in m_member.radios.
        m_radios << rb;
    }
}

// Matches the object name exactly, including case, and returns null when there is none. Edit1 is
// not in this list.
QLineEdit *TChoice_DocumentFrm::SearchEdit(const QString &name) const
{
    for (QLineEdit *e : m_searches)
        if (e->objectName() == name)
            return e;
    return nullptr;
}

QRadioButton *TChoice_DocumentFrm::Radio(const QString &name) const
{
    for (QRadioButton *r : m_radios)
        if (r->objectName() == name)
            return r;
    return nullptr;
}

// An empty string stands for no bill: no key field, a query that is not open, or an empty list.
QString TChoice_DocumentFrm::CurrentBill() const
{
    if (!m_member.billKey || !BillQry->isActive() || BillQry->isEmpty())
        return QString();
    return BillQry->value(QLatin1String(m_member.billKey)).toString();
}

QVariantMap TChoice_DocumentFrm::CurrentBillRow() const
{
    if (!BillQry->isActive() || BillQry->isEmpty() || BillQry->currentRow() < 0)
        return {};
    return rowOf(*BillQry, BillQry->currentRow());
}

QVariantMap TChoice_DocumentFrm::CurrentLineRow() const
{
    if (!LineQry || !LineQry->isActive() || LineQry->isEmpty() || LineQry->currentRow() < 0)
        return {};
    return rowOf(*LineQry, LineQry->currentRow());
}

// Reads the ticks by row number without moving the current row, so collecting them doesn't make
// the lines reload.
QList<QVariantMap> TChoice_DocumentFrm::TickedBillRows() const
{
    QList<QVariantMap> out;
    if (BillQry->isActive())
        for (int r = 0; r < BillQry->recordCount(); ++r)
            if (SelGrd->isTicked(r))
                out << rowOf(*BillQry, r);
    return out;
}

QList<QVariantMap> TChoice_DocumentFrm::TickedLineRows() const
{
    QList<QVariantMap> out;
    // Ticks belong to the bill in m_linesOf. If the current bill has changed and its lines are not
    // loaded yet, nothing is returned, rather than lines of another bill.
    if (!LineQry || !LineQry->isActive() || m_linesOf != CurrentBill())
        return out;
    for (int r = 0; r < LineQry->recordCount(); ++r)
        if (LineGrd->isTicked(r))
            out << rowOf(*LineQry, r);
    return out;
}

QVariantList TChoice_DocumentFrm::TickedLineValues(const QString &field) const
{
    QVariantList out;
    // rowOf stores lower-case keys, so the field name is lowered to match. An unknown field gives
    // an invalid value for each ticked line, which keeps the list as long as the ticks.
    for (const QVariantMap &row : TickedLineRows())
        out << row.value(field.toLower());
    return out;
}

QList<int> TChoice_DocumentFrm::TickedLineOrders() const
{
    QList<int> out;
    for (const QVariant &v : TickedLineValues(QStringLiteral("fintOrder")))
        out << v.toInt();
    return out;
}

// Stores the query and its values without running it. PickerParams has to be set before the
// customer condition is built, because that call is given it.
void TChoice_DocumentFrm::SetBills(const QString &sql, const QVariantMap &params, const QString &customerColumn)
{
    PickerSQL = sql;
    PickerParams = params;
    if (customerColumn.isEmpty())
        return;
    PickerSQL = WithConditionBeforeOrder(PickerSQL, CustomerFilterCondition(customerColumn, PickerParams));
}

void TChoice_DocumentFrm::BillScroll()
{
    if (!LineQry)
        return;
    const QString no = CurrentBill();
    // The same bill keeps its loaded lines and ticks. The isActive test lets the first load
    // through even if the numbers happen to be equal.
    if (no == m_linesOf && LineQry->isActive())
        return;
    LineGrd->clearTicks();
    // The number is stored untrimmed because it is compared with CurrentBill(), which doesn't
    // trim; only the query value below is trimmed.
    m_linesOf = no;
    // The lines read the caller's values too (a tolerance, say).
    QVariantMap params = PickerParams;
    params.insert(QLatin1String(m_member.lineParam), no.trimmed());
    SetDataSetSQL(*LineQry, m_member.linesSql, params);
    Reopen(*LineQry);
}

void TChoice_DocumentFrm::BillClick()
{
    // The lines are brought up to date before ticking, since the press may arrive before the
    // change of current row has been handled. Ticking first would mark the old bill's lines, and
    // the reload would then clear the ticks.
    BillScroll();
    if (!LineGrd)
        return;
    LineGrd->clearTicks();
    if (m_member.clickTicksAllLines)
        LineGrd->tickAll();
}

// The radio's own values are added last and so replace caller values of the same name. The ticks
// are cleared before the new rows arrive, and the typed searches are applied to the new list
// afterwards.
void TChoice_DocumentFrm::ListByRadio(const QString &name)
{
    for (const DocumentPickerRadio &r : m_member.radios) {
        if (QLatin1String(r.name) != name || r.sql.isEmpty())
            continue;
        QVariantMap params = PickerParams;
        for (auto it = r.params.begin(); it != r.params.end(); ++it)
            params.insert(it.key(), it.value());
        SelGrd->clearTicks();
        OpenVisibleRows(*BillQry, r.sql, params);
        ApplySearch();
        return;
    }
}

void TChoice_DocumentFrm::ApplySearch()
{
    if (!BillQry->isActive())
        return;
    QList<QPair<QString, QString>> typed; // field, text
    // Edit1 counts here only when the member has searches; otherwise the base form's own
    // Edit1Change deals with it.
    if (!m_member.searches.empty() && !Edit1->text().trimmed().isEmpty())
        typed.append({FindField, Edit1->text().trimmed()});
    for (int i = 0; i < m_searches.size(); ++i)
        if (const QString text = m_searches.at(i)->text().trimmed(); !text.isEmpty())
            typed.append({QLatin1String(m_member.searches.at(i).field), text});
    if (typed.isEmpty()) {
        if (!m_member.searches.empty())
            BillQry->setFiltered(false);
        else
            Edit1Change();
        return;
    }
    // The filter outlives this call, so it holds its own copy of the typed texts. All of them must
    // match: "07" and "ann" keep a row with A107 and Anna, but drop A107 and Bob. A field the
    // query lacks matches nothing and hides every row.
    BillQry->setFilterFunction([typed](const db::DataSet &row) {
        for (const auto &[field, text] : typed) {
            const db::Field *f = row.findField(field);
            if (!f || !f->asString().contains(text, Qt::CaseInsensitive))
                return false;
        }
        return true;
    });
    BillQry->setFiltered(true);
}

// Shows the last six characters as a number: "XS000123" becomes "123". If they don't parse, the
// whole trimmed text is returned, as for "AB-12"; the n >= 0 test does the same for "A-00012",
// whose last six would read as -12.
QString TChoice_DocumentFrm::SerialText(const QString &billNo)
{
    const QString no = billNo.trimmed();
    if (no.isEmpty())
        return no;
    bool ok = false;
    const qlonglong n = no.right(6).toLongLong(&ok);
    return ok && n >= 0 ? QString::number(n) : no;
}

void TChoice_DocumentFrm::onFormShow()
{
    // The bills were reloaded by the base: the searches start empty, the radios as the member
    // says, and the lines follow the current bill, none ticked.
    for (QLineEdit *e : m_searches)
        e->clear();
    for (int i = 0; i < m_radios.size(); ++i)
        if (m_member.radios.at(i).checkedAtShow)
            m_radios.at(i)->setChecked(true);
    for (int i = 0; i < m_radios.size(); ++i) {
        QRadioButton *rb = m_radios.at(i);
        if (!m_member.radios.at(i).checkedAtShow && rb->isChecked()) {
            // An exclusive radio is not unchecked by itself.
            rb->setAutoExclusive(false);
            rb->setChecked(false);
            rb->setAutoExclusive(true);
        }
    }
    // Called explicitly because clearing an edit that is already empty emits no textChanged.
    ApplySearch();
    // This marker stands for no real bill, so BillScroll can't take its early return. The lines
    // are therefore read again and their ticks cleared even when the dialog reopens on the same
    // bill or on an empty list.
    m_linesOf = QStringLiteral("\x01");
    BillScroll();
}

// The message informs but doesn't hold the dialog open: the result is passed on to the base either
// way. A member that ticks lines but has no lines grid counts as having none ticked, and results
// other than Accepted skip the check.
void TChoice_DocumentFrm::done(int result)
{
    if (result == Accepted && m_member.warnWhenNoTicks) {
        const bool none = m_member.ticks == DocumentPickerMember::Ticks::Lines ? !LineGrd || LineGrd->tickedCount() == 0
                                                                               : SelGrd->tickedCount() == 0;
        if (none)
            ShowMsg(QString::fromUtf8(m_member.warnWhenNoTicks));
    }
    TVazozodarir_FormatSelFrm::done(result);
}
