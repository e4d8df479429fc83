/*
 * Grants and revokes product categories for one user at a time. A press in the user grid stores
 * that user's id in m_userId and opens PowerQry for it. The arrow buttons then gather categories
 * from SortQry or PowerQry, hand them with m_userId to the materials functions and read PowerQry
 * again, so the right-hand grid shows what the database holds and not what was asked for. An empty
 * m_userId means that no user is chosen, and the add and remove methods then return at once.
 */
#include "masterdata/BaseData_GoodsAssortPowerControl_ListRepUnt.h"
#include "masterdata/BaseData_GoodsAssortPower_Rules.h"
#include "masterdata/MaterialRules.h"

#include "core/AppErrorHandler.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Connection.h"
#include "core/CommonSql.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPushButton *arrow(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    // Inside a dialog Enter can press an autoDefault button; with it off, Enter does not move
    // rights across by accident.
    b->setAutoDefault(false);
    b->setFixedWidth(40);
    return b;
}

// The rows that a grid's ticks choose: the ticked rows when more than one is ticked, otherwise
// the current row.
template<class F>
void forChosenRows(widgets::DataGrid *grid, db::DataSet *ds, F each)
{
    if (!ds->isActive() || ds->isEmpty())
        return;
    // With two or more ticks the current row counts only if it is ticked too. With one tick on row
    // 3 and the cursor on row 5, row 5 is the one chosen.
    const QList<qint64> ticked = grid->tickedBookmarks();
    if (ticked.size() <= 1) {
        each(*ds);
        return;
    }
    // The callback reads the dataset's current row, so the loop has to move the cursor. The
    // bookmark taken here puts it back afterwards, and a tick whose row can no longer be reached
    // is skipped.
    const auto here = ds->bookmark();
    for (qint64 b : ticked)
        if (ds->gotoBookmark(b))
            each(*ds);
    ds->gotoBookmark(here);
}
} // namespace

TBaseData_GoodsAssortPowerControl_ListRepFrm::TBaseData_GoodsAssortPowerControl_ListRepFrm(QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TBaseData_GoodsAssortPowerControl_ListRepFrm"));
    setWindowTitle(QStringLiteral("商品分类权限控制"));
    // The queries are made without a connection and get it in onFormShow, so the window can be
    // built before the database is connected.
    UserQry = new db::Query(this);
    UserQry->setObjectName(QStringLiteral("UserQry"));
    SortQry = new db::Query(this);
    SortQry->setObjectName(QStringLiteral("SortQry"));
    PowerQry = new db::Query(this);
    PowerQry->setObjectName(QStringLiteral("PowerQry"));

    UserGrd = new widgets::DataGrid(this);
    UserGrd->setObjectName(QStringLiteral("UserGrd"));
    UserGrd->setDataSet(UserQry);
    UserGrd->setReadOnly(true);
    UserGrd->setRowSelect(true);
    UserGrd->addColumn(QStringLiteral("LoginName"), QStringLiteral("用户"), 120);

    SortGrd = new widgets::DataGrid(this);
    SortGrd->setObjectName(QStringLiteral("SortGrd"));
    SortGrd->setDataSet(SortQry);
    SortGrd->setReadOnly(true);
    SortGrd->setMultiSelect(true);
    SortGrd->addColumn(QStringLiteral("ProductSortID"), QStringLiteral("代码"), 60);
    SortGrd->addColumn(QStringLiteral("ProductSortName"), QStringLiteral("商品分类"), 120);

    PowerLab = new QLabel(this);
    PowerLab->setObjectName(QStringLiteral("PowerLab"));
    PowerGrd = new widgets::DataGrid(this);
    PowerGrd->setObjectName(QStringLiteral("PowerGrd"));
    PowerGrd->setDataSet(PowerQry);
    PowerGrd->setReadOnly(true);
    PowerGrd->setMultiSelect(true);
    PowerGrd->addColumn(QStringLiteral("ProductSortID"), QStringLiteral("代码"), 60);
    PowerGrd->addColumn(QStringLiteral("ProductSortName"), QStringLiteral("商品分类"), 120);

    AddBtn = arrow(this, "AddBtn", ">");
    AddAllBtn = arrow(this, "AddAllBtn", ">>");
    DelBtn = arrow(this, "DelBtn", "<");
    DelAllBtn = arrow(this, "DelAllBtn", "<<");

    auto *lay = new QGridLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("用户列表"), this), 0, 0);
    lay->addWidget(new QLabel(QStringLiteral("商品分类"), this), 0, 1);
    lay->addWidget(PowerLab, 0, 3);
    lay->addWidget(UserGrd, 1, 0);
    lay->addWidget(SortGrd, 1, 1);
    auto *arrows = new QVBoxLayout;
    arrows->addStretch(1);
    for (QPushButton *b : {AddBtn, AddAllBtn, DelBtn, DelAllBtn})
        arrows->addWidget(b);
    arrows->addStretch(1);
    lay->addLayout(arrows, 1, 2);
    lay->addWidget(PowerGrd, 1, 3);
    resize(640, 420);
    FormCreate();

    // The user is taken from a press in the grid and not from a row change of UserQry, so opening
    // the user list does not by itself choose the first user.
    connect(UserGrd, &widgets::DataGrid::cellPressed, this, [this] { chooseCurrentUser(); });
    connect(AddBtn, &QPushButton::clicked, this, [this] { addChosen(); });
    connect(AddAllBtn, &QPushButton::clicked, this, [this] { addAll(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { removeChosen(); });
    connect(DelAllBtn, &QPushButton::clicked, this, [this] { removeAll(); });
    enableButtons(false);
}

void TBaseData_GoodsAssortPowerControl_ListRepFrm::enableButtons(bool on)
{
    for (QPushButton *b : {AddBtn, AddAllBtn, DelBtn, DelAllBtn})
        b->setEnabled(on);
}

// Returns the window to the state with no user chosen, so rights shown earlier cannot be changed
// after a new showing by someone who has not picked a user. The id is cleared before the
// connection test, so this holds without a database too.
void TBaseData_GoodsAssortPowerControl_ListRepFrm::onFormShow()
{
    enableButtons(false);
    m_userId.clear();
    m_userName.clear();
    PowerLab->clear();
    if (!CommonConnection())
        return;
    try {
        for (db::Query *q : {UserQry, SortQry, PowerQry})
            q->setConnection(CommonConnection());
        OpenSQL(*UserQry, goodsassortpower::UsersSql());
        OpenSQL(*SortQry, goodsassortpower::CategoriesSql());
        // The rights stay closed here because :u has no user to stand for yet; reopenRights opens
        // them.
        PowerQry->close();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TBaseData_GoodsAssortPowerControl_ListRepFrm::chooseCurrentUser()
{
    if (!UserQry->isActive() || UserQry->isEmpty())
        return;
    enableButtons(true);
    // Trimming keeps padding blanks out of the :u parameter and of the grants. An id of blanks
    // alone becomes empty and so counts as no user.
    m_userId = UserQry->value(QStringLiteral("IdUser")).toString().trimmed();
    m_userName = UserQry->value(QStringLiteral("LoginName")).toString().trimmed();
    PowerLab->setText(m_userName + QStringLiteral("的商品列表"));
    reopenRights();
}

// Reads the rights of m_userId again after a choice or a change. The ticks go first because they
// are bookmarks into the rows about to be replaced and could point at other rows afterwards.
void TBaseData_GoodsAssortPowerControl_ListRepFrm::reopenRights()
{
    try {
        PowerGrd->clearTicks();
        OpenSQL(*PowerQry, goodsassortpower::UserRightsSql(),
                {{QStringLiteral("u"), m_userId}});
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Gathers the id and name pairs first and grants them in one call, so the walk over SortQry has
// ended before anything is written. The rights are read again after a failure as well, which shows
// how much was really stored.
void TBaseData_GoodsAssortPowerControl_ListRepFrm::addChosen()
{
    if (m_userId.isEmpty())
        return;
    QList<std::pair<QString, QString>> chosen;
    forChosenRows(SortGrd, SortQry, [&](db::DataSet &d) {
        chosen.append({d.value(QStringLiteral("ProductSortID")).toString(), d.value(QStringLiteral("ProductSortName")).toString()});
    });
    try {
        materials::GrantCategories(m_userId, chosen);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    reopenRights();
}

void TBaseData_GoodsAssortPowerControl_ListRepFrm::addAll()
{
    if (m_userId.isEmpty() || !SortQry->isActive())
        return;
    QList<std::pair<QString, QString>> all;
    // The loop runs through the very dataset that the grid shows and leaves it at the end, so the
    // user's row is remembered here and restored below. Ticks play no part.
    const auto here = SortQry->bookmark();
    for (SortQry->first(); !SortQry->eof(); SortQry->next())
        all.append({SortQry->value(QStringLiteral("ProductSortID")).toString(),
                    SortQry->value(QStringLiteral("ProductSortName")).toString()});
    SortQry->gotoBookmark(here);
    try {
        materials::GrantCategories(m_userId, all);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    reopenRights();
}

// Takes the rows from PowerQry, the user's present rights, and needs only their category ids,
// where a grant needs the names as well.
void TBaseData_GoodsAssortPowerControl_ListRepFrm::removeChosen()
{
    if (m_userId.isEmpty())
        return;
    QStringList ids;
    forChosenRows(PowerGrd, PowerQry, [&](db::DataSet &d) { ids << d.value(QStringLiteral("ProductSortID")).toString(); });
    try {
        materials::RevokeCategories(m_userId, ids);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    reopenRights();
}

// Passes the user alone and not the rows on screen, so it does not depend on what PowerQry last
// read.
void TBaseData_GoodsAssortPowerControl_ListRepFrm::removeAll()
{
    if (m_userId.isEmpty())
        return;
    try {
        materials::RevokeAllCategories(m_userId);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    reopenRights();
}
