#pragma once
// The simple edition's three ticking pickers: outsourced job-ticket processes ("工单发外"),
// job-ticket material lines with their stock ("工单材料") and materials by supplier and category
// ("选择物料"). Each shows a tick column; OK hands the ticked rows to the caller, or the current row
// when nothing is ticked. Callers in other folders reach them by class name through the picker
// base: tickedValues(), PickerSQL and the "SupplierFilter" property.
#include "core/FormatSelFrm.h"
#include <QHash>

class QAction;
class QCheckBox;
class QFrame;
class QTreeWidget;
class QTreeWidgetItem;
namespace db {
class Query;
}

// "工单发外": post-press rows marked for outsourcing and not yet on an audited order.
class TChoice_Printing1Frm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
public:
    explicit TChoice_Printing1Frm(QWidget *parent = nullptr);
    db::Query *SelQry = nullptr;
    QTreeWidget *TreeView1 = nullptr; // "按工序过滤" and "按工艺单号过滤"

    // A value node filters the list by its root's column; a root does nothing.
    void TreeClick(QTreeWidgetItem *item);
    // The third button: every row shown again.
    void FilterOffClick();

protected:
    void onFormShow() override;
    void done(int result) override;

private:
    void rebuildTree();
};

// "工单材料": ticket lines with a material still to buy. The caller may set PickerSQL before
// showing; the size and the stock of that material in that size are worked out for each row.
class TChoice_PrintingFrm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
public:
    explicit TChoice_PrintingFrm(QWidget *parent = nullptr);
    db::Query *SelQry = nullptr;

protected:
    void onFormShow() override;
    void done(int result) override;

private:
    void readStock();
    QHash<QString, double> m_stock; // material + '\n' + size -> stock
};

// "选择物料": materials, only the supplier's while SupplierFilter is set and "显示全部物料" is
// clear; a category tree narrows them when the tree is switched on.
class TChoice_SelProductMultFrm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
    Q_PROPERTY(QString SupplierFilter MEMBER SupplierFilter)
public:
    explicit TChoice_SelProductMultFrm(QWidget *parent = nullptr);
    QString SupplierFilter; // cleared when the window closes
    db::Query *SelProductQry = nullptr;
    QFrame *SortPnl = nullptr;
    QTreeWidget *ZolmDBTree1 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "显示全部物料"
    QPushButton *SortBtn = nullptr; // "设置分类信息"
    QAction *AddMaterialItm = nullptr; // "增加物料" on the tree's popup

    void ShowAllChange();
    void TreeClick(QTreeWidgetItem *item);
    void SortBtnClick();
    // A new material in the selected category, then the list again on the material shown before.
    void NewBtnClick();
    void ArrowClick();

protected:
    void showEvent(QShowEvent *event) override;
    void onFormShow() override;
    void done(int result) override;

private:
    void applyListSql();
    void loadTree();
};

void RegisterSimplePickers();
