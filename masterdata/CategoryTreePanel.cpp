/*
 * Builds a category tree with a search box into a master-data list and narrows that list by
 * category or by name. The builder returns pointers to the widgets and the query and connects no
 * signals for them, so the calling list must link tree clicks and typing to the filter functions.
 * Both filters act on the dataset passed in and keep no state here.
 */
#include "masterdata/CategoryTreePanel.h"
#include "core/BaseDataListFrm.h"
#include "core/CommonSql.h"
#include "masterdata/BaseData_Partners_Rules.h"
#include "platform/data/Query.h"
#include "platform/widgets/CategoryTree.h"
#include "platform/widgets/DataGrid.h"
#include <QBoxLayout>
#include <QFrame>
#include <QLineEdit>
#include <QToolButton>

CategoryTreePanel AddCategoryTreePanel(TVazozodarir_BaseDataListFrm *list, const QString &sortTable,
                                       const QString &idField, const QString &nameField)
{
    CategoryTreePanel p;
    p.panel = new QFrame(list);
    p.panel->setObjectName(QStringLiteral("TreePnl"));
    auto *treeLay = new QVBoxLayout(p.panel);
    treeLay->setContentsMargins(0, 0, 0, 0);
    p.search = new QLineEdit(list);
    p.search->setObjectName(QStringLiteral("SearchEdt"));
    p.search->setPlaceholderText(QStringLiteral("名称"));
    p.query = new db::Query(CommonConnection(), partners::CategoryTreeSql(sortTable, idField), list);
    p.query->setObjectName(QStringLiteral("TreeQry"));
    p.tree = new widgets::CategoryTree(p.panel);
    p.tree->setObjectName(QStringLiteral("SortTree"));
    p.tree->setDataField(idField);
    p.tree->setFieldCodeName(nameField);
    p.tree->setFieldCodeRuls(QStringLiteral("4444"));
    p.tree->setMaxLevel(4);
    p.tree->setDataSet(p.query);
    treeLay->addWidget(p.tree);
    p.panel->setFixedWidth(200);
    p.search->setFixedWidth(200);
    // The name search sits at the top of the list, above the tree and the grid, so it stays when
    // the tree is hidden.
    if (auto *mid = qobject_cast<QBoxLayout *>(list->Panel222->layout())) {
        // The grid's position is read before it is taken out, since it cannot be found afterwards.
        // With the grid at 2, the search row goes in at 2 and the tree with the grid at 3; if it
        // was not in this layout (-1), they go to 0 and 1.
        const int at = mid->indexOf(list->DBGridEh1);
        mid->removeWidget(list->DBGridEh1);
        auto *top = new QHBoxLayout;
        top->addWidget(p.search);
        top->addStretch(1);
        auto *row = new QHBoxLayout;
        row->addWidget(p.panel);
        row->addWidget(list->DBGridEh1, 1);
        mid->insertLayout(at < 0 ? 0 : at, top);
        mid->insertLayout(at < 0 ? 1 : at + 1, row, 1);
    }
    return p;
}

std::pair<QString, QString> SelectedCategory(const widgets::CategoryTree *tree)
{
    if (!tree || !tree->currentItem())
        return {};
    return {tree->NodeCode(), tree->NodeName()};
}

// Matching is by prefix, so choosing "0001" also keeps rows filed under "00010002".
void FilterListByCategory(db::DataSet *ds, const QString &parentField, const QString &code)
{
    if (!ds || code.isEmpty())
        return;
    ds->setFiltered(false);
    ds->setFilterFunction(
        [parentField, code](const db::DataSet &d) { return d.value(parentField).toString().startsWith(code); });
    ds->setFiltered(true);
}

void FilterListByName(db::DataSet *ds, const QString &nameField, const QString &text)
{
    if (!ds)
        return;
    const QString part = text.trimmed();
    // Switched off before the empty test, so clearing the search box is enough to bring the rows
    // back.
    ds->setFiltered(false);
    if (part.isEmpty())
        return;
    ds->setFilterFunction(
        [nameField, part](const db::DataSet &d) { return d.value(nameField).toString().contains(part, Qt::CaseInsensitive); });
    ds->setFiltered(true);
}

QToolButton *AddCategoryButton(QWidget *buttonBar, std::function<void()> editCategories)
{
    auto *button = new QToolButton(buttonBar);
    button->setObjectName(QStringLiteral("SortBtn"));
    button->setText(QStringLiteral("设置分类信息"));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (auto *bl = qobject_cast<QBoxLayout *>(buttonBar->layout()))
        bl->insertWidget(0, button);
    // The button is the connection's context object, so the callback is dropped together with the
    // button. Whatever the callback captures must live at least as long.
    QObject::connect(button, &QToolButton::clicked, button, std::move(editCategories));
    return button;
}
