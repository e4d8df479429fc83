/*
 * Builds the dispatch list window and chooses the statement and condition that fill it. The
 * constructor lays out the grid, the radio row and the filter tree, and calls FormCreate once they
 * exist. onBeforeOpen supplies the audited default list, onFormShow clears the radio buttons to
 * match it, and RadioClick swaps in another list and reopens AllDbs. Both routes write ListSQL,
 * ListParams, FilterCondition and FilterParams, which belong together: a change to one list has to
 * keep all four in step.
 */
#include "production/Manu_Dispatching_ListUnt.h"
#include "core/CommonSql.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/Choice_ArrangeWorkListingFrm.h"
#include "production/Manu_ProductionLists_Rules.h"
#include "production/ProduceFilterTree.h"
#include "production/ProductionListParts.h"
#include <QBoxLayout>
#include <QRadioButton>

TManu_Dispatching_ListFrm::TManu_Dispatching_ListFrm(QWidget *parent) : TVazozodarir_OperationDocuListFrm(parent)
{
    setObjectName(QStringLiteral("Manu_Dispatching_ListFrm"));
    setWindowTitle(QStringLiteral("生产计划"));
    setAttribute(Qt::WA_DeleteOnClose);
    DocumentFormClass = QStringLiteral("TManu_Dispatching_DocuFrm");
    DocKeyField = QStringLiteral("SWK");
    FilterSource = QStringLiteral("VIEW_Scgl_Pgd");
    prodlists::AddColumns(DBGridEh4, {{"rowno", "#", 30},
                                      {"picarr", "", 20},
                                      {"SWK", "派工单", 60},
                                      {"fdstr4", "工序名称", 80},
                                      {"fstrMakePerson", "下单人", 60},
                                      {"fdatMakeDate", "下单日期", 85},
                                      {"fstrBianHao", "工单", 100},
                                      {"fstrBanCi", "手工单号", 80},
                                      {"fstr6", "客户", 120},
                                      {"fddatCheckDate", "交货日期", 85},
                                      {"fdstr1", "印件信息", 140},
                                      {"fstr9", "印件规格", 80},
                                      {"fdstr2", "加工部位", 80},
                                      {"fdstr3", "规格", 80},
                                      {"fstrOperator", "操作工", 60},
                                      {"fstr7", "物料信息", 120},
                                      {"fstr8", "瓦楞纸信息", 120},
                                      {"fstrWorkerCenter", "机器", 80},
                                      {"fdatPlanStart", "计划开工时间", 85},
                                      {"fdatPlanComplete", "计划完工时间", 85},
                                      {"fdblPlanQuantity", "数量", 70},
                                      {"fdstr5", "单位", 40},
                                      {"fDstrMemo", "工序备注", 120},
                                      {"fstrMemo", "备注", 120},
                                      {"fdatActuallyStart", "实际开工日期", 130},
                                      {"fdatActuallyComplete", "实际完工日期", 130},
                                      {"fDdbl2", "用时(分钟)", 70, false, true},
                                      {"fDdbl4", "计划完成量", 70},
                                      {"fstrLiuZNo", "备注1", 80},
                                      {"fbitPrint", "打印", 40}});
    prodlists::ShowBillTail(DBGridEh4, QStringLiteral("SWK"));
    // The fields named from here on must be in the column list above; the pointers columnByField
    // returns are used directly.
    prodlists::DrawArrowIn(DBGridEh4, {QStringLiteral("fstrBianHao")});
    DBGridEh4->columnByField(QStringLiteral("fbitPrint"))->setCheckBoxes(true);
    // The actual start and finish show their time of day too.
    for (const char *f : {"fdatActuallyStart", "fdatActuallyComplete"})
        DBGridEh4->columnByField(QLatin1String(f))->setDisplayFormat(QStringLiteral("yyyy-mm-dd hh:nn:ss"));

    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 4, 12, 0);
    // A widget holds one layout at a time, so the radio row goes to the top of the panel's box
    // layout where there is one and otherwise becomes the layout itself.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertLayout(0, row);
    else
        Panel2->setLayout(row);
    // The position of a text is the number RadioClick casts to DispatchRadio, so the texts must
    // stay in the order of that enum. Object names count from 1: the first text becomes
    // RadioButton1 and calls RadioClick(0).
    const QStringList texts = prodlists::DispatchRadioTexts();
    for (int i = 0; i < texts.size(); ++i) {
        auto *r = new QRadioButton(texts.at(i), Panel2);
        r->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        row->addWidget(r);
        Radios << r;
        // clicked comes from the user's press and not from setChecked, so unchecking the buttons
        // in onFormShow starts no query.
        connect(r, &QRadioButton::clicked, this, [this, i] { RadioClick(i); });
    }
    row->addStretch();

    LeftTrew = new production::ProduceFilterTree(this);
    LeftTrew->setSortColumn(QStringLiteral("SWK"));
    production::PlaceFilterTree(*this, DBGridEh4, LeftTrew);
    LeftTrew->setRows(AllDbs);
    LeftTrew->setRoots(prodlists::DispatchRoots());
    // The ticket's picture opens the job-ticket preview.
    connect(DBGridEh4, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &pos) {
        // Just the horizontal position is tested, and the ticket number comes from the current row
        // of AllDbs; the handler ignores the cell indexes it is given.
        if (prodlists::InPictureOf(*DBGridEh4, QStringLiteral("fstrBianHao"), pos.x()))
            production::OpenTicketPreview(prodlists::CurrentText(AllDbs, QStringLiteral("fstrBianHao")));
    });
    FormCreate();
}

void TManu_Dispatching_ListFrm::onBeforeOpen()
{
    // No radio button is checked when the window opens: the default window's audited notes.
    const prodlists::Statement s = prodlists::DispatchCreationList(prodlists::SessionContext());
    ListSQL = s.sql;
    ListParams = s.params;
    // Emptied before the condition is built, so that no parameter of an earlier condition stays
    // beside the new ones.
    FilterParams.clear();
    FilterCondition = prodlists::DispatchCreationCondition(FilterParams);
}

// Leaves every radio button unchecked, since the list opened by onBeforeOpen is none of their
// choices.
void TManu_Dispatching_ListFrm::onFormShow()
{
    for (QRadioButton *r : Radios) {
        // Qt does not let the checked button of an auto-exclusive set be unchecked, so
        // exclusiveness is lifted for the change and restored for the user's clicks.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
}

void TManu_Dispatching_ListFrm::RadioClick(int index)
{
    // The tree's choice was made on the rows of the former list; left on, it would go on narrowing
    // the new one.
    LeftTrew->clearFilter();
    const prodlists::Context c = prodlists::SessionContext();
    const auto radio = static_cast<prodlists::DispatchRadio>(index);
    FilterParams.clear();
    FilterCondition = prodlists::DispatchRadioCondition(radio, c, FilterParams);
    const prodlists::Statement s = prodlists::DispatchRadioList(radio, c);
    ListSQL = s.sql;
    ListParams = s.params;
    OpenSQL(*AllDbs, ListSQL, ListParams);
}
