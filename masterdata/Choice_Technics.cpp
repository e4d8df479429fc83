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
#include <QMenu>
#include <QShowEvent>

TChoice_Technics1Frm::TChoice_Technics1Frm(QWidget *parent) : TChoice_Technics1Frm(false, parent) {}

TChoice_Technics1Frm::TChoice_Technics1Frm(bool simpleForm, QWidget *parent)
    : TVazozodarir_FormatSelFrm(parent), m_simpleForm(simpleForm)
{
    setObjectName(simpleForm ? QStringLiteral("Choice_Technics2Frm") : QStringLiteral("Choice_Technics1Frm"));
    setWindowTitle(QStringLiteral("工序"));
    GxbQry = new db::Query(this);
    GxbQry->setObjectName(QStringLiteral("GxbQry"));
    // The rows are the user's own working rows: ticks and variants are written back at once.
    GxbQry->setUpdateTable(QStringLiteral("SelGx"));
    GxbQry->setKeyFields({QStringLiteral("fintID")});
    SelSrc->setDataSet(GxbQry);
    if (simpleForm) {
        SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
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
    connect(SelGrd, &widgets::DataGrid::cellPressed, this, [this](int row, int column, const QPoint &) {
        if (column == m_tickColumn)
            TickRow(row);
        else if (column == m_tickColumn + 2)
            showVariantMenu(row);
    });
    resize(420, 460);
    FormCreate();
}

void TChoice_Technics1Frm::prepareRows()
{
    db::Connection *con = CommonConnection();
    if (!con)
        return;
    const QString session = technics::SelGxSessionKey();
    PickerParams = {{QStringLiteral("uid"), LoginUserId.trimmed().isEmpty() ? QStringLiteral("0") : LoginUserId.trimmed()},
                    {QStringLiteral("s"), session}};
    try {
        if (con->dialect() == db::Dialect::PostgreSQL && !m_simpleForm) {
            PickerSQL = technicspick::InitPickSql();
            return;
        }
        // No server procedure here: the rows are prepared by the program, as the server would.
        technics::InitSelGxRows(*con, PickerParams.value(QStringLiteral("uid")).toString(), session,
                                m_simpleForm ? ProcessPhase : QString());
        PickerParams[QStringLiteral("uid")] = PickerParams.value(QStringLiteral("uid")).toString().toDouble();
        PickerSQL = technicspick::PickRowsSql();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TChoice_Technics1Frm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        prepareRows();
    TVazozodarir_FormatSelFrm::showEvent(event);
}

void TChoice_Technics1Frm::onFormShow()
{
    // The rows are written back, so the grid shows them as the query keeps them.
}

QList<TechnicsVariant> TChoice_Technics1Frm::variants(const QString &process) const
{
    QList<TechnicsVariant> out;
    if (!CommonConnection())
        return out;
    const QString flag = SampleBook ? QStringLiteral("fbitYb") : QStringLiteral("fbitNYb");
    const QString sql = m_simpleForm
        ? technicspick::PriceItemsOfProcessSql().arg(flag)
        : technicspick::QuotedPriceItemsSql()
              .arg(flag);
    auto r = CON().exec(sql, {{QStringLiteral("p"), process}});
    while (r.next())
        out.append({r.value(0).toString(), r.isNull(1) ? QString() : r.value(1).toString()});
    return out;
}

void TChoice_Technics1Frm::TickRow(int row)
{
    db::DataSet *ds = dataSet();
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
            const auto offered = variants(ds->value(QStringLiteral("fstrGxName")).toString());
            if (offered.size() == 1) {
                ds->setValue(QStringLiteral("Fstr1"), offered.first().name);
                ds->setValue(QStringLiteral("Fstr2"), offered.first().note);
            }
        }
        ds->post();
    } catch (...) {
        if (ds->isEditing())
            ds->cancel();
        ReportApplicationException(std::current_exception());
    }
}

void TChoice_Technics1Frm::ChooseVariant(const TechnicsVariant &v)
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || ds->isEmpty() || v.name.isEmpty())
        return;
    try {
        ds->edit();
        ds->setValue(QStringLiteral("Fstr1"), v.name);
        if (!v.note.isNull())
            ds->setValue(QStringLiteral("Fstr2"), v.note);
        ds->post();
    } catch (...) {
        if (ds->isEditing())
            ds->cancel();
        ReportApplicationException(std::current_exception());
    }
}

void TChoice_Technics1Frm::showVariantMenu(int row)
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || !ds->moveTo(row) || ds->value(QStringLiteral("Fbit1")).toInt() == 0)
        return;
    const auto offered = variants(ds->value(QStringLiteral("fstrGxName")).toString());
    if (offered.isEmpty())
        return;
    QMenu menu(this);
    for (const TechnicsVariant &v : offered) {
        QAction *a = menu.addAction(v.note.isEmpty() ? v.name : v.name + QStringLiteral("  (") + v.note + u')');
        connect(a, &QAction::triggered, this, [this, v] { ChooseVariant(v); });
    }
    const int x = SelGrd->columnLeft(m_tickColumn + 2);
    menu.exec(SelGrd->mapToGlobal(QPoint(x, SelGrd->rowHeight() * (row + 2))));
}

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
    PickerSQL = technicspick::AllPriceItemsSql();
    FindField = QStringLiteral("fstrgxname2");
    NewBtn->setVisible(false);
    resize(400, 420);
    FormCreate();
}

void TChoice_TechnicsFrm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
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

void RegisterTechnicsPickers()
{
    RegisterWindow(QStringLiteral("TChoice_Technics1Frm"), WindowKind::Picker, [] { return new TChoice_Technics1Frm; });
    RegisterWindow(QStringLiteral("TChoice_Technics2Frm"), WindowKind::Picker, [] { return new TChoice_Technics2Frm; });
    RegisterWindow(QStringLiteral("TChoice_TechnicsFrm"), WindowKind::Picker, [] { return new TChoice_TechnicsFrm; });
}
