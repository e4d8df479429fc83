/*
 * Shows the Base_Style rows in the shared list window and hands the same query to the editing
 * card, so list and card work on one current row. The constructor does all the work: it makes the
 * query first, because the data source and the card are both given it, and calls FormCreate last,
 * when the columns, BaseTable and EditForm are in place.
 */
#include "masterdata/BaseData_CommonUseStandards_ListFrm.h"
#include "masterdata/BaseData_CommonUseStandards_Rules.h"
#include "masterdata/Syst_DailyStyleEdtFrm.h"
#include "core/CommonSql.h"
#include "core/MasterDetailDataSet.h"
#include "core/WindowRegistry.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"

TBaseData_CommonUseStandards_ListFrm::TBaseData_CommonUseStandards_ListFrm(QWidget *parent)
    : TVazozodarir_BaseDataListFrm(parent)
{
    setObjectName(QStringLiteral("BaseData_CommonUseStandards_ListFrm"));
    setWindowTitle(QStringLiteral("常用规格"));
    StyleQry = new db::Query(CommonConnection(), commonstandards::StylesSql(), this);
    StyleQry->setObjectName(QStringLiteral("StyleQry"));
    // The table to write to and the key that finds a row in it are named here, as the query itself
    // is only a plain select.
    StyleQry->setUpdateTable(QStringLiteral("Base_Style"));
    StyleQry->setKeyFields({QStringLiteral("fintID")});
    DataSource1->setDataSet(StyleQry);
    DBGridEh1->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    DBGridEh1->addColumn(QStringLiteral("PICARR"), QString(), 18);
    DBGridEh1->addColumn(QStringLiteral("fstr2"), QStringLiteral("分类"), 80);
    DBGridEh1->addColumn(QStringLiteral("fstrStyleName"), QStringLiteral("名称"), 140);
    DBGridEh1->addColumn(QStringLiteral("fstr1"), QStringLiteral("所属类型"), 70);
    DBGridEh1->addColumn(QStringLiteral("fdblwidth"), QStringLiteral("对应宽度"), 80);
    DBGridEh1->addColumn(QStringLiteral("fdbllength"), QStringLiteral("对应长度"), 80);
    DBGridEh1->addColumn(QStringLiteral("fdbl3"), QStringLiteral("高度"), 70);
    BaseTable = QStringLiteral("Base_Style");
    // The common-size editor belongs to the settings windows; the list uses it when it is there.
    if (IsWindowRegistered(QStringLiteral("TSyst_DailyStyleEdtFrm")))
        EditForm = EnsureRegisteredWindow(QStringLiteral("TSyst_DailyStyleEdtFrm"));
    // The cast gives null when no editor was registered and also when the registered window is of
    // another class; in both cases the list works on without binding a card.
    if (auto *card = qobject_cast<TSyst_DailyStyleEdtFrm *>(EditForm.data()))
        card->bindDataSet(StyleQry);
    FormCreate();
}
