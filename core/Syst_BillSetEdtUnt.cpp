/*
 * Builds a settings dialog round one query and one grid, and sets that query's rows back on
 * request. The grid works straight on SetBillFormatQry, so the user's ticks and the reset land in
 * the same rows. The dialog neither loads nor stores them: its caller fills the query before
 * showing it and reads it again after OK.
 */
#include "core/Syst_BillSetEdtUnt.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TSyst_BillSetEdtFrm::TSyst_BillSetEdtFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(BillFormatDialogClass);
    setWindowTitle(QStringLiteral("设置"));
    resize(300, 400);

    SetBillFormatQry = new db::Query(this);
    SetBillFormatQry->setObjectName(BillFormatQueryName);

    SetDbGrid = new widgets::DataGrid(this);
    SetDbGrid->setObjectName(QStringLiteral("SetDbGrid"));
    // Each row stands for an existing column of a document's grid, so rows may be changed here but
    // not added or removed.
    SetDbGrid->setAllowAppend(false);
    SetDbGrid->setAllowInsert(false);
    SetDbGrid->setAllowDelete(false);
    SetDbGrid->setFooterVisible(false);
    SetDbGrid->setDataSet(SetBillFormatQry);
    SetDbGrid->addColumn(QStringLiteral("ColumnsIndex"), QStringLiteral("列号"), 40)->setVisible(false);
    SetDbGrid->addColumn(QStringLiteral("ColumnsName"), QStringLiteral("列"), 140)->setReadOnly(true);
    SetDbGrid->addColumn(QStringLiteral("fbitIsVisible"), QStringLiteral("可视"), 50)->setCheckBoxes(true);
    SetDbGrid->addColumn(QStringLiteral("fbitIsReadOnly"), QStringLiteral("修改"), 50)->setCheckBoxes(true);
    SetDbGrid->addColumn(QStringLiteral("fstrColumnColor"), QStringLiteral("颜色"), 40)->setVisible(false);
    SetDbGrid->addColumn(QStringLiteral("fbit1"), QStringLiteral("fbit1"), 40)->setVisible(false);
    // Hidden from the user, yet DefaultBtnClick reads each row's access code from this field.
    SetDbGrid->addColumn(QStringLiteral("fstr1"), QStringLiteral("fstr1"), 40)->setVisible(false);
    SetDbGrid->addColumn(QStringLiteral("fstrfieldType"), QStringLiteral("数据格式"), 40)->setVisible(false);

    DefaultBtn = new QPushButton(QStringLiteral("默认"), this);
    DefaultBtn->setObjectName(QStringLiteral("DefaultBtn"));
    OkBtn = new QPushButton(QStringLiteral("确定"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CloseBtn = new QPushButton(QStringLiteral("关闭"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    connect(DefaultBtn, &QPushButton::clicked, this, &TSyst_BillSetEdtFrm::DefaultBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        // An edit still open in the grid is settled first, so the caller finds the last tick too.
        if (SetBillFormatQry->isActive())
            SetBillFormatQry->checkBrowseMode();
        accept();
    });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DefaultBtn);
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CloseBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SetDbGrid, 1);
    layout->addLayout(buttons);
    FormCreate();
}

void TSyst_BillSetEdtFrm::DefaultBtnClick()
{
    db::Query &q = *SetBillFormatQry;
    if (!q.isActive())
        return;
    q.checkBrowseMode();
    // The stored form of true depends on the database, so it is asked of the dialect; false is
    // written as 0.
    const int yes = db::dialect::trueFlag(CON().dialect());
    q.disableControls();
    q.first();
    while (!q.eof()) {
        const QString code = q.value(QStringLiteral("fstr1")).toString().trimmed();
        const bool visible = code == QLatin1String("1") || code == QLatin1String("2");
        const bool editable = code == QLatin1String("1");
        q.edit();
        q.setValue(QStringLiteral("fbitIsVisible"), visible ? yes : 0);
        // Despite its name this field backs the 修改 tick, so it is set when the column may be
        // edited: code "1" gives yes and yes, "2" gives yes and 0, an empty code 0 and 0.
        q.setValue(QStringLiteral("fbitIsReadOnly"), editable ? yes : 0);
        q.post();
        q.next();
    }
    q.first();
    q.enableControls();
}
