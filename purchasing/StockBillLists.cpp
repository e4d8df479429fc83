/*
 * Builds a list window at run time from a ListConfig. The constructor turns the configuration into
 * grid columns, switches, filter tree and menu; onBeforeOpen later fills in the statement from the
 * session's dates. ListSQL and ListParams hold the list's statement, FilterCondition and
 * FilterParams the filter builder's condition, and AllDbs the rows; the switch, the tree and
 * Refresh change these and reopen AllDbs. Widgets the configuration does not ask for stay null, so
 * the handlers that can run without them test the pointer first.
 */
#include "purchasing/StockBillLists.h"
#include "core/TextUtils.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

namespace billlists {

Context SessionContext()
{
    // An unset login day becomes today, and the two dates below fall back on this value. With a
    // login on 15 March and no stored start, the window starts on 1 February.
    const QDate login = LoginDate.isValid() ? LoginDate : QDate::currentDate();
    // Without a login the window starts at the beginning of last month all the same.
    const QDate lastMonth = LastMonthStartDate.isValid() ? LastMonthStartDate : QDate(login.year(), login.month(), 1).addMonths(-1);
    const QDate periodEnd = PeriodEndDate.isValid() ? PeriodEndDate : login;
    return {login, lastMonth, periodEnd, OpenItemTolerance, IsSimpleEdition()};
}

QString ShortBillNumber(const QString &number)
{
    const QString no = number.trimmed();
    // right(6) returns the whole text when it is shorter, so the size test catches short numbers.
    // "AB000012" shows 12, while "AB12" and "AB00001X" come back as stored, without outer blanks.
    // Different prefixes can thus show the same number: the result is for display, not a key.
    const QString tail = no.right(6);
    if (tail.size() < 6)
        return no;
    // Tested before the conversion, because toLongLong gives 0 for text that is not a number and
    // would hide the real bill number.
    for (const QChar c : tail)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return no;
    return QString::number(tail.toLongLong());
}

} // namespace billlists

using billlists::Show;

namespace {
QString flagText(const QVariant &v, const char *on, const char *off)
{
    // Any non-zero value counts as set, -1 included; a null converts to 0 and gets the off text.
    return v.toInt() != 0 ? QString::fromUtf8(on) : QString::fromUtf8(off);
}
} // namespace

// Handlers that run later read m_config, the window's own copy, since the config reference need
// not outlive the constructor.
TStockBillListFrm::TStockBillListFrm(const billlists::ListConfig &config, QWidget *parent)
    : TVazozodarir_OperationDocuListFrm(parent), m_config(config)
{
    setObjectName(config.objectName);
    setWindowTitle(config.caption);
    // The window deletes itself when closed, so a pointer kept to it is invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    DocumentFormClass = config.documentClass;
    DocKeyField = config.keyField;
    FilterSource = config.filterSource;
    CurrencyField = config.currencyField;

    for (const billlists::Column &c : config.columns) {
        widgets::GridColumn *col = DBGridEh4->addColumn(c.field, c.title, c.width);
        col->setVisible(!c.hidden);
        if (c.sum)
            col->setFooterKind(widgets::FooterKind::Sum);
        // A quantity summed over its rows' units: a total only while they share one.
        if (c.sum && !c.unitField.isEmpty())
            col->setFooterUnitField(c.unitField);
        if (c.format != widgets::FormatMarker::None)
            col->setFormatMarker(c.format);
        switch (c.show) {
        case Show::Plain:
            break;
        case Show::Money:
            col->setDisplayFormat(QStringLiteral("0.00"));
            break;
        case Show::ShortNumber:
            col->setTextHook([](int, const QVariant &v) { return v.isNull() ? QString() : billlists::ShortBillNumber(v.toString()); });
            break;
        case Show::PrintState:
            col->setTextHook([](int, const QVariant &v) { return flagText(v, "已打印", "未打印"); });
            break;
        case Show::CopyState:
            col->setTextHook([](int, const QVariant &v) { return flagText(v, "禁止拷贝", "允许拷贝"); });
            break;
        case Show::MonthDayTime:
            col->setTextHook([](int, const QVariant &v) {
                return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("MM-dd hh:mm"));
            });
            break;
        case Show::WithUnit: {
            const QString unit = c.unitField;
            // The unit's position is looked up at each call, because AllDbs can be reopened with
            // another statement. An empty quantity shows nothing, so a unit never stands alone.
            col->setTextHook([this, unit](int row, const QVariant &v) {
                if (v.isNull())
                    return QString();
                const int idx = AllDbs->fieldIndex(unit);
                const QString u = idx >= 0 ? AllDbs->valueAt(row, idx).toString().trimmed() : QString();
                return QuantityText(v.toDouble()) + QLatin1Char(' ') + u;
            });
            col->setQuantityHook(unit);
            break;
        }
        }
    }

    // The top panel: the switches and the label of the combined filter.
    auto *top = new QHBoxLayout;
    top->setContentsMargins(12, 4, 12, 0);
    if (config.unauditedSwitch) {
        CheckBox1 = new QCheckBox(QStringLiteral("未审核单据"), Panel2);
        CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
        top->addWidget(CheckBox1);
        // Connected to clicked, not toggled: setChecked does not emit clicked, so unticking the
        // box from code does not reload the list through CheckBox1Click.
        connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    }
    if (config.combineSwitch) {
        CombineChk = new QCheckBox(QStringLiteral("组合筛选"), Panel2);
        CombineChk->setObjectName(QStringLiteral("CombineChk"));
        FilterLbl = new QLabel(Panel2);
        FilterLbl->setObjectName(QStringLiteral("FilterLbl"));
        top->addWidget(CombineChk);
        top->addWidget(FilterLbl, 1);
    }
    top->addStretch();
    // The new row goes first in the panel's existing box layout; a panel without a layout takes
    // the row as its own.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertLayout(0, top);
    else
        Panel2->setLayout(top);

    if (config.roots) {
        LeftTrew = new production::ProduceFilterTree(this);
        LeftTrew->setSortColumn(config.sortColumn);
        production::PlaceFilterTree(*this, DBGridEh4, LeftTrew);
        LeftTrew->setRows(AllDbs);
        // Runs a chosen root. If the root clears the switch, the box is unticked first and the
        // condition rebuilt after, because applyCondition reads the box.
        LeftTrew->setQueryRunner([this](const production::FilterRoot &root) {
            if (root.clearsSwitch && CheckBox1 && CheckBox1->isChecked()) {
                const QSignalBlocker block(CheckBox1);
                CheckBox1->setChecked(false);
                applyCondition();
            }
            // Only such a root replaces the stored statement. After another root AllDbs shows that
            // root's rows while ListSQL keeps the earlier text.
            if (root.becomesListText) {
                ListSQL = root.sql;
                ListParams = root.params;
            }
            OpenSQL(*AllDbs, root.sql, root.params);
        });
        if (CombineChk) {
            connect(CombineChk, &QCheckBox::toggled, LeftTrew, &production::ProduceFilterTree::setCombining);
            // After the tree's own handling of the click: the label follows the chosen values.
            connect(LeftTrew, &QTreeWidget::itemClicked, this, [this] { showCombined(); });
        }
        connect(actRefresh, &QAction::triggered, this, [this] {
            LeftTrew->clearFilter();
            showCombined();
        });
    }
    if (config.refreshStartsOver) {
        // Refresh drops the filter and loads the starting rows, whatever a root or the filter loaded:
        // the default window, its unaudited lines while "未审核单据" is ticked.
        disconnect(actRefresh, &QAction::triggered, this, nullptr);
        // The disconnect removes all earlier connections of this signal to the window, including
        // the one made for the tree above, so this handler has to clear the filter and the label
        // itself.
        connect(actRefresh, &QAction::triggered, this, [this] {
            if (LeftTrew)
                LeftTrew->clearFilter();
            showCombined();
            AllDbs->setFiltered(false);
            // Calls list even when the switch is off. CheckBox1Click prefers switchOffList in that
            // case, so unticking and refreshing can load different rows.
            const billlists::Statement s = m_config.list(billlists::SessionContext(), CheckBox1 && CheckBox1->isChecked());
            ListSQL = s.sql;
            ListParams = s.params;
            OpenSQL(*AllDbs, ListSQL, ListParams);
        });
    }

    // Drops the double-click connections made to this window so far, so it has to come after the
    // one that opens a bill.
    if (!config.doubleClickOpens)
        disconnect(DBGridEh4, &widgets::DataGrid::cellDoubleClicked, this, nullptr);
    // Hides the button only; onFormShow also disables the action behind it.
    if (!config.newBill)
        AddBtn->hide();

    // The menu and N4 exist only with a close command. onFormShow relies on this when it
    // dereferences m_config.close after testing N4 alone.
    if (config.close) {
        PopupMenu1 = new QMenu(this);
        PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
        N4 = PopupMenu1->addAction(QStringLiteral("调整"));
        N4->setObjectName(QStringLiteral("N4"));
        DBGridEh4->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(DBGridEh4, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &p) { PopupMenu1->popup(DBGridEh4->mapToGlobal(p)); });
        connect(N4, &QAction::triggered, this, [this] { CloseCurrentLine(); });
    }
    // Called last, when the columns, switches, tree and menu are in place.
    FormCreate();
}

void TStockBillListFrm::applyCondition()
{
    // The condition function adds its values to FilterParams, so old ones are removed first;
    // without a condition both members stay empty.
    FilterParams.clear();
    FilterCondition.clear();
    if (m_config.condition)
        FilterCondition = m_config.condition(billlists::SessionContext(), CheckBox1 && CheckBox1->isChecked(), FilterParams);
}

// Prepares the roots, the statement and the condition but opens nothing itself.
void TStockBillListFrm::onBeforeOpen()
{
    // Built at show: the dates are the logged-in session's.
    const billlists::Context c = billlists::SessionContext();
    if (LeftTrew)
        LeftTrew->setRoots(m_config.roots(c));
    const billlists::Statement s = m_config.list(c, CheckBox1 && CheckBox1->isChecked());
    ListSQL = s.sql;
    ListParams = s.params;
    applyCondition();
}

void TStockBillListFrm::onFormShow()
{
    if (!m_config.newBill)
        actNew->setEnabled(false);
    // The close is offered only with its right.
    if (N4)
        N4->setVisible(wq::CloseAllowed(*m_config.close));
}

void TStockBillListFrm::CheckBox1Click()
{
    // The condition follows the box's new state, and the tree's filter is dropped before other
    // rows are loaded.
    applyCondition();
    if (LeftTrew)
        LeftTrew->clearFilter();
    const bool unaudited = CheckBox1 && CheckBox1->isChecked();
    const billlists::Context c = billlists::SessionContext();
    // Ticked loads list with unaudited true. Unticked loads switchOffList if there is one,
    // otherwise list with unaudited false.
    const billlists::Statement s = !unaudited && m_config.switchOffList ? m_config.switchOffList(c) : m_config.list(c, unaudited);
    ListSQL = s.sql;
    ListParams = s.params;
    OpenSQL(*AllDbs, ListSQL, ListParams);
}

bool TStockBillListFrm::CloseCurrentLine()
{
    if (!m_config.close)
        return false;
    // The callback reopens AllDbs so that the grid shows the rows as they are after the close.
    return wq::RunClose(*m_config.close, *AllDbs, [this] { Reopen(*AllDbs); });
}

void TStockBillListFrm::showCombined()
{
    if (!FilterLbl || !LeftTrew)
        return;
    QString text;
    const auto &chosen = LeftTrew->activePredicates();
    for (auto it = chosen.begin(); it != chosen.end(); ++it) {
        // A chosen value whose column has no word in combineWords is left out of the label, though
        // it is still an active predicate.
        const QString word = m_config.combineWords.value(it.value().column);
        if (!word.isEmpty())
            text += QStringLiteral(" , ") + word + QStringLiteral("：") + it.value().value.toString();
    }
    // Each entry starts with the three characters " , ", so mid(3) cuts the first separator. With
    // nothing chosen the text is empty and the label is cleared.
    FilterLbl->setText(text.mid(3));
}

void RegisterStockBillList(const billlists::ListConfig &config)
{
    // The lambda holds its own copy of the configuration, so callers may pass a temporary, and
    // each call makes a new window.
    RegisterWindow(config.className, WindowKind::List, [config] { return new TStockBillListFrm(config); });
}
