/*
 * Edits the StockInit rows of one material inside the material card. The page asks for that
 * material through the m_material callback whenever it needs it, so it holds no copy that could
 * fall behind the card. openStockRows binds the material's id and reads the rows; after that the
 * state of StockQry steers the page. Size, custom item and warehouse are open only in a row being
 * inserted, and typeSize and chooseWarehouse write only while a row is being edited.
 */
#include "masterdata/BaseData_GoodsStockPage.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/FormatSelFrm.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QMenu>
#include <QVBoxLayout>

TBaseData_GoodsStockPage::TBaseData_GoodsStockPage(std::function<materials::MaterialOfRows()> material, QWidget *parent)
    : QWidget(parent), m_material(std::move(material))
{
    auto *stl = new QVBoxLayout(this);
    // The query belongs to the parent's top window when there is a parent, and to the page only
    // when there is none. With the card's tab control as parent, the owner is the card.
    StockQry = new db::Query(CommonConnection(), materials::StockRowsSql(), parent ? parent->window() : this);
    StockQry->setObjectName(QStringLiteral("StockQry"));
    StockQry->setUpdateTable(QStringLiteral("StockInit"));
    StockQry->setKeyFields({QStringLiteral("fintID")});
    // KCSL is calculated and not stored: the handler below fills it with a text made from the row,
    // hence the string type and the read-only column.
    StockQry->addField(QStringLiteral("KCSL"), QMetaType::QString, db::Field::Kind::Calculated);
    StockQry->on(db::DataSet::Event::CalcFields,
                 [](db::DataSet &d) { d.setValue(QStringLiteral("KCSL"), materials::StockRowText(d)); });
    // The rules get the same callback as the page, so both speak of the same material.
    materials::InstallStockRowRules(*StockQry, m_material);
    StockGrd = new widgets::DataGrid(this);
    StockGrd->setObjectName(QStringLiteral("StockGrd"));
    StockGrd->setDataSet(StockQry);
    StockGrd->addColumn(QStringLiteral("fstrproductstyle"), QStringLiteral("规格"), 110);
    StockGrd->addColumn(QStringLiteral("fstr1"), QStringLiteral("自定义项"), 80);
    // The column shows the unit, whatever the field is called. typeSize fills it from the size, so
    // it is closed to typing.
    StockGrd->addColumn(QStringLiteral("fstrBatch"), QStringLiteral("单位"), 50)->setReadOnly(true);
    StockGrd->addColumn(QStringLiteral("fdblmin"), QStringLiteral("最小库存"), 70);
    StockGrd->addColumn(QStringLiteral("fdblmax"), QStringLiteral("最大库存"), 70);
    StockGrd->addColumn(QStringLiteral("fstrohname"), QStringLiteral("仓库"), 90);
    StockGrd->addColumn(QStringLiteral("fdatPdDate"), QStringLiteral("开始日期"), 90)->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    StockGrd->addColumn(QStringLiteral("KCSL"), QStringLiteral("库存数量"), 70)->setReadOnly(true);
    StockGrd->setContextMenuPolicy(Qt::CustomContextMenu);
    StockPop = new QMenu(this);
    StockPop->setObjectName(QStringLiteral("StockPop"));
    StockAddAct = StockPop->addAction(QStringLiteral("增加"));
    StockAddAct->setObjectName(QStringLiteral("StockAddAct"));
    StockDelAct = StockPop->addAction(QStringLiteral("删除"));
    StockDelAct->setObjectName(QStringLiteral("StockDelAct"));
    stl->addWidget(StockGrd);

    connect(StockAddAct, &QAction::triggered, this, [this] { addStockRow(); });
    connect(StockDelAct, &QAction::triggered, this, [this] { deleteStockRow(); });
    connect(StockGrd, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { StockPop->popup(StockGrd->mapToGlobal(p)); });
    // Only the size column is read while it is typed; text in the other columns is left to the
    // grid.
    connect(StockGrd, &widgets::DataGrid::editTextChanged, this, [this](int column, const QString &t) {
        if (auto *c = StockGrd->column(column); c && c->fieldName().compare(QStringLiteral("fstrproductstyle"),
                                                                            Qt::CaseInsensitive) == 0)
            typeSize(t);
    });
    connect(StockGrd, &widgets::DataGrid::editButtonClicked, this, [this](int, int) { pickWarehouse(); });
    // Appending, posting and cancelling change the state, so the columns open and close with the
    // row. The direct call after this sets them once before any change has happened.
    connect(StockQry, &db::DataSet::stateChanged, this, [this] { updateStockColumns(); });
    updateStockColumns();
}

// Reads the rows of the card's current material from the start. The connection is compared each
// time because the page may have been built before there was one. The query is closed before the
// id is set, so that open runs the select with the new value.
void TBaseData_GoodsStockPage::openStockRows()
{
    if (!CommonConnection())
        return;
    if (StockQry->connection() != CommonConnection())
        StockQry->setConnection(CommonConnection());
    try {
        StockQry->close();
        StockQry->setParam(QStringLiteral("id"), m_material().id);
        StockQry->open();
        StockQry->first();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    updateStockColumns();
}

void TBaseData_GoodsStockPage::addStockRow()
{
    if (!StockQry->isActive())
        openStockRows();
    // openStockRows reports its errors and does not throw, so a failed opening shows only as a
    // query that is still closed. A row already being edited must be finished before another is
    // appended.
    if (!StockQry->isActive() || StockQry->isEditing())
        return;
    try {
        StockQry->append();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TBaseData_GoodsStockPage::deleteStockRow()
{
    try {
        materials::DeleteStockRow(*StockQry);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Follows the state of StockQry: in Insert the three columns are white and open, otherwise grey
// and closed. Changing the minimum of a stored row is Edit and not Insert, so its size and
// warehouse stay fixed.
void TBaseData_GoodsStockPage::updateStockColumns()
{
    const bool inserting = StockQry->state() == db::DataSet::State::Insert;
    const QColor readOnly(0xDE, 0xDF, 0xCE);
    for (const char *f : {"fstrproductstyle", "fstr1", "fstrohname"}) {
        if (auto *c = StockGrd->columnByField(QLatin1String(f))) {
            c->setReadOnly(!inserting);
            c->setColor(inserting ? QColor(Qt::white) : readOnly);
        }
    }
    if (auto *c = StockGrd->columnByField(QStringLiteral("fstrohname"))) {
        // The warehouse is never typed. Its cell button opens the picker and is there only while a
        // row is being inserted.
        c->setCanInput(false);
        c->setEditButtons(inserting ? QList<widgets::EditButton>{widgets::EditButton{}} : QList<widgets::EditButton>{});
    }
}

// Runs on each change of the cell's text. ReadSize needs the material's base unit and grammage, so
// nothing is read without a material. Wait means the text may still become a size and is left
// alone, Invalid brings a message, and otherwise the size is stored.
void TBaseData_GoodsStockPage::typeSize(const QString &text)
{
    if (!StockQry->isActive() || !StockQry->isEditing() || text.isEmpty())
        return;
    const materials::MaterialOfRows m = m_material();
    if (m.id.isEmpty())
        return;
    const materials::SizeReading r = materials::ReadSize(text, m.baseUnit, m.grammage);
    if (r.kind == materials::SizeReading::Wait)
        return;
    if (r.kind == materials::SizeReading::Invalid) {
        ShowMsg(materials::InvalidSizeMessage());
        return;
    }
    // The editor is rewritten only when the reading changed the text, so ordinary typing is not
    // disturbed and an unchanged text is not sent round again.
    if (r.editorText != text && StockGrd->isEditorOpen())
        StockGrd->setEditorText(r.editorText);
    StockQry->setValue(QStringLiteral("fstrproductstyle"), r.size);
    // An empty unit means that the reading gave none, so the row keeps the unit it had.
    if (!r.unit.isEmpty())
        StockQry->setValue(QStringLiteral("fstrBatch"), r.unit);
}

void TBaseData_GoodsStockPage::chooseWarehouse(const QString &id, const QString &name)
{
    if (!StockQry->isActive() || !StockQry->isEditing())
        return;
    StockQry->setValue(QStringLiteral("fstrOhID"), id);
    StockQry->setValue(QStringLiteral("fstrohname"), name);
}

void TBaseData_GoodsStockPage::pickWarehouse()
{
    if (const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_SelWarehousFrm")))
        chooseWarehouse(row->value(QStringLiteral("WhCode")).toString(), row->value(QStringLiteral("WhName")).toString());
}

// Nothing pending counts as success, so callers need not test first. A failure is reported and
// comes back as false, which the card's done uses to drop the row.
bool TBaseData_GoodsStockPage::postPendingStockRow()
{
    if (!StockQry->isActive() || !StockQry->isEditing())
        return true;
    try {
        // The cell editor is closed before the post, so the row is not posted from under an open
        // editor.
        StockGrd->closeEditor();
        return StockQry->post();
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return false;
    }
}
