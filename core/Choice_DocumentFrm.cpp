#include "core/Choice_DocumentFrm.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QBoxLayout>
#include <QLabel>

namespace {
void addColumns(widgets::DataGrid *grid, const std::vector<DocumentPickerColumn> &columns)
{
    for (const DocumentPickerColumn &c : columns) {
        widgets::GridColumn *col = grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
        if (c.marker)
            col->setFormatMarker(widgets::FormatMarker(c.marker));
        col->setVisible(c.visible);
        if (c.serial)
            col->setTextHook([](int, const QVariant &v) { return TChoice_DocumentFrm::SerialText(v.toString()); });
    }
}

QVariantMap rowOf(const db::DataSet &ds, int row)
{
    QVariantMap out;
    const QStringList names = ds.fieldNames();
    for (int i = 0; i < names.size(); ++i)
        out.insert(names.at(i).toLower(), ds.valueAt(row, i));
    return out;
}
} // namespace

TChoice_DocumentFrm::TChoice_DocumentFrm(DocumentPickerMember member, QWidget *parent)
    : TVazozodarir_FormatSelFrm(parent), m_member(std::move(member))
{
    setObjectName(QLatin1String(m_member.objectName));
    setWindowTitle(QString::fromUtf8(m_member.caption));
    resize(m_member.size);
    if (m_member.findLabel)
        Label1->setText(QString::fromUtf8(m_member.findLabel));
    BillQry = new db::Query(this);
    BillQry->setObjectName(QLatin1String(m_member.billQuery));
    SelSrc->setDataSet(BillQry);
    SelGrd->setMultiSelect(m_member.ticks == DocumentPickerMember::Ticks::Bills);
    addColumns(SelGrd, m_member.billColumns);
    PickerSQL = m_member.billsSql;
    FindField = QLatin1String(m_member.findField);
    if (!m_member.linesSql.isEmpty()) {
        LineQry = new db::Query(this);
        LineQry->setObjectName(QLatin1String(m_member.lineQuery));
        LineGrd = new widgets::DataGrid(this);
        LineGrd->setObjectName(QLatin1String(m_member.lineGrid));
        LineGrd->setReadOnly(true);
        LineGrd->setMultiSelect(m_member.ticks == DocumentPickerMember::Ticks::Lines);
        addColumns(LineGrd, m_member.lineColumns);
        LineGrd->setDataSet(LineQry);
        if (auto *box = qobject_cast<QBoxLayout *>(SelGrd->parentWidget()->layout())) {
            int at = box->indexOf(SelGrd);
            if (m_member.linesCaption)
                box->insertWidget(++at, new QLabel(QString::fromUtf8(m_member.linesCaption), this));
            box->insertWidget(at + 1, LineGrd, 1);
        }
    }
    FormCreate();
    if (LineQry) {
        connect(BillQry, &db::DataSet::currentChanged, this, [this] { BillScroll(); });
        connect(BillQry, &db::DataSet::rowsReset, this, [this] { BillScroll(); });
        if (m_member.clickTicksAllLines)
            connect(SelGrd, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) { BillClick(); });
    }
}

QString TChoice_DocumentFrm::CurrentBill() const
{
    if (!m_member.billKey || !BillQry->isActive() || BillQry->isEmpty())
        return QString();
    return BillQry->value(QLatin1String(m_member.billKey)).toString();
}

QVariantMap TChoice_DocumentFrm::CurrentBillRow() const
{
    if (!BillQry->isActive() || BillQry->isEmpty())
        return {};
    return rowOf(*BillQry, BillQry->currentRow());
}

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

void TChoice_DocumentFrm::BillScroll()
{
    if (!LineQry)
        return;
    const QString no = CurrentBill();
    if (no == m_linesOf && LineQry->isActive())
        return;
    LineGrd->clearTicks();
    m_linesOf = no;
    SetDataSetSQL(*LineQry, m_member.linesSql, {{QLatin1String(m_member.lineParam), no}});
    Reopen(*LineQry);
}

void TChoice_DocumentFrm::BillClick()
{
    BillScroll();
    if (!LineGrd)
        return;
    LineGrd->clearTicks();
    if (m_member.clickTicksAllLines)
        LineGrd->tickAll();
}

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
    // The bills were reloaded by the base: the lines follow the current bill, none ticked.
    m_linesOf = QStringLiteral("\x01");
    BillScroll();
}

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
