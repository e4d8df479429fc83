#pragma once
// The material list: every material of the shared material dataset, with a category tree, a
// name search and the material card. The category-rights window of the same menu lives beside it
// in BaseData_GoodsAssortPowerControl_ListRepUnt.h.
#include "core/BaseDataListFrm.h"
#include <QPointer>

class QLineEdit;
class QToolButton;
namespace db {
class Query;
}
namespace widgets {
class CategoryTree;
}
class TBaseData_Goods_DocuFrm;

class TBaseData_GoodsInfo_ListRepFrm : public TVazozodarir_BaseDataListFrm
{
    Q_OBJECT
public:
    explicit TBaseData_GoodsInfo_ListRepFrm(QWidget *parent = nullptr);
    ~TBaseData_GoodsInfo_ListRepFrm() override;

    QFrame *TreePnl = nullptr;
    widgets::CategoryTree *SortTree = nullptr;
    db::Query *TreeQry = nullptr;
    QLineEdit *SearchEdt = nullptr;
    QToolButton *SortBtn = nullptr; // simple edition: "设置分类信息"
    TBaseData_Goods_DocuFrm *card() const;

    // The open material list (the latest one opened), or nullptr.
    static TBaseData_GoodsInfo_ListRepFrm *openList();
    // The selected category: id and name, empty when none.
    std::pair<QString, QString> selectedCategory() const;
    void filterByCategory(const QString &code);
    void filterByName(const QString &text);
    void reloadRows() override;
    // Edits the category table, then rebuilds the tree.
    void editCategories();

protected:
    void onFormShow() override;
    void closeEvent(QCloseEvent *event) override;
};
