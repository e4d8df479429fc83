#pragma once
// The material pickers. TChoice_SelProductFrm ("选择物料") picks a material for documents and
// shows its stock per size and warehouse; TChoice_MaterialsFrm (Choice_MaterialsFrm.h) serves
// requisitions. Both can register a new size of the material with its warehouse through the
// new-size panel below.
#include "core/FormatSelFrm.h"
#include <QFrame>
#include <QSet>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
namespace db {
class DataSet;
class Query;
} // namespace db
namespace widgets {
class DataGrid;
}

// The length from which an adhesive material size counts as a roll (below it, sheets).
inline constexpr double RollLengthThreshold = 4000;

// The unit a new stock row of a material is kept in ("张" sheets or "卷" rolls, or the
// material's own unit), from the typed size, the material's unit and grammage factor, and the
// size unit of adhesive materials. drop is set when an adhesive size gives no length: then no
// row may be stored.
QString NewSizeBatch(const QString &size, const QString &unit, double factor, const QString &adhesiveUnit, bool *drop);

// The new-size panel: size, warehouse (picked, never typed), confirm and cancel.
class TStockSizePanel : public QFrame
{
    Q_OBJECT
public:
    explicit TStockSizePanel(QWidget *parent = nullptr);

    QLineEdit *StyleEdt = nullptr;
    QLineEdit *CkEdt = nullptr;
    QToolButton *CkBtn = nullptr; // "+", F2
    QLabel *ckIdLbl = nullptr;
    QLabel *StyleNamelbl = nullptr;
    QPushButton *SpeedButton5 = nullptr; // confirm
    QPushButton *CountCancelBtn = nullptr;

    // Opens the panel for a material: proposes the warehouse of its newest stock row and shows
    // the size hint for its unit and grammage factor.
    void openFor(const QString &materialId, const QString &unit, double factor);
    // Stores the new size (see NewSizeBatch) and hides the panel; false when refused or when
    // the panel stays open.
    bool confirm();
    // Picks the warehouse through the warehouse picker.
    void pickWarehouse();
    void setWarehouse(const QString &code, const QString &name);

signals:
    void stored();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_material;
    QString m_unit;
    double m_factor = 0;
};

class TChoice_SelProductFrm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
public:
    explicit TChoice_SelProductFrm(QWidget *parent = nullptr);

    // The purchase supplier whose materials are offered; cleared when the window closes.
    QString PurchaseSupplierId;
    // 10 when the user chose a size row (then the size grid's current row is the choice).
    int OkTag = 0;

    db::Query *SelProductQry = nullptr;
    QFrame *SortPnl = nullptr;
    QTreeWidget *ZolmDBTree1 = nullptr;
    widgets::DataGrid *DBGridEh4 = nullptr; // stock of the current material by size
    db::DataSet *GgQry = nullptr;
    QLineEdit *Edit2 = nullptr;    // size filter
    QCheckBox *CheckBox1 = nullptr; // "显示全部物料"
    QCheckBox *CheckBox2 = nullptr; // "颜色区别库存数"
    QPushButton *GgBtn = nullptr;
    TStockSizePanel *CountPnl = nullptr;
    // Simple edition: "多选" lets the category and the name filter combine, the label shows them;
    // "设置分类信息" edits the categories.
    QCheckBox *CheckBox3 = nullptr;
    QLabel *FilterLbl = nullptr;
    QPushButton *SortBtn = nullptr;

    // The current material was clicked: its stock by size is shown.
    void MaterialClick();
    void SizeFilterChange();
    void SizeRowClick();
    void SizeRowDoubleClick();
    void ArrowClick();
    void TreeClick(QTreeWidgetItem *item);
    void StockColourChange();
    void ShowAllChange();
    void NewBtnClick();
    void GgBtnClick();
    // Whether a material is drawn as having stock (only while "颜色区别库存数" is ticked).
    bool markedWithoutStock(const QString &materialId) const;
    // Simple edition: the name filter (materials whose name starts with the text).
    void NameFilterChange();
    void SortBtnClick();

protected:
    void onFormCreate() override;
    void onFormShow() override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void applyListSql();
    void loadTree();
    void reopenSizes();
    void applySimpleFilter();
    QString m_categoryCode;
    QString m_nameText;
    QSet<QString> m_inStock;
};

// Registers the material pickers of the edition running.
void RegisterMaterialPickers();
